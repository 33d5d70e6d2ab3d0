/*
 * Declares the widget in which a resource file is edited. Its slots take changes of alias, prefix
 * and language as well as the requests to add, remove, undo and redo, and it keeps the last known
 * values of the current item. Signals tell the surroundings when a file is activated, a context
 * menu is wanted or undo and redo become possible.
 */
#pragma once

#include <QUndoStack>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ResourceEditor::Internal {

class QrcEditorForm;
class RelativeResourceModel;
class ResourceView;

// The editor's widget: the tree, the buttons below it and the properties of
// the current item. It owns the undo history; every change goes through it.
class QrcEditor : public QWidget
{
    Q_OBJECT

public:
    explicit QrcEditor(RelativeResourceModel *model, QWidget *parent = nullptr);
    ~QrcEditor() override;

    void loaded(bool success);
    void setResourceDragEnabled(bool enabled);
    void refresh();
    void editCurrentItem();
    QString currentResourcePath() const;
    // The history is a member of the widget: the pointer is valid only while the widget lives and
    // must not be deleted.
    QUndoStack *commandHistory() { return &m_history; }
    ResourceView *treeView() const { return m_treeview; }

signals:
    void itemActivated(const QString &fileName);
    void showContextMenu(const QPoint &globalPos, const QString &fileName);
    void undoStackChanged(bool canUndo, bool canRedo);

public slots:
    void onUndo();
    void onRedo();

private slots:
    void updateCurrent();
    void updateHistoryControls();
    void onAliasChanged(const QString &alias);
    void onPrefixChanged(const QString &prefix);
    void onLanguageChanged(const QString &language);
    void onRemove();
    void onRemoveNonExisting();
    void onAddFiles();
    void onAddPrefix();

private:
    QStringList resolveLocationIssues(const QStringList &files);

    QrcEditorForm *m_form;
    QUndoStack m_history;
    ResourceView *m_treeview;
    QAction *m_addFilesAction;
    QString m_currentAlias;
    QString m_currentPrefix;
    QString m_currentLanguage;
};

} // namespace ResourceEditor::Internal
