/*
 * Declares the document and the editor of a resource file. The document owns the model and
 * announces loaded() and saved(); the editor owns the document, shows the model in its widget and
 * keeps the widget's undo history in step with those signals. Undo and redo come in from the
 * plugin, and the resulting state goes back to it through onUndoStackChanged().
 */
#pragma once

#include <core/editormanager/ieditor.h>
#include <core/idocument.h>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QToolBar;
QT_END_NAMESPACE

namespace ResourceEditor::Internal {

class QrcEditor;
class RelativeResourceModel;
class ResourceEditorPlugin;

// The document of a resource editor: the file through its model.
class ResourceEditorDocument : public Core::IDocument
{
    Q_OBJECT
    Q_PROPERTY(QString plainText READ contents)

public:
    explicit ResourceEditorDocument(QObject *parent = nullptr);

    // The document takes the path fileName, while the contents come from realFileName.
    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override;
    bool save(QString *errorString, const QString &fileName, bool autoSave) override;
    bool setContents(const QByteArray &contents) override;
    void setFilePath(const Utils::FileName &newName) override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool shouldAutoSave() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;

    QString contents() const;
    RelativeResourceModel *model() const { return m_model; }
    // Set from outside because the history that knows of changes belongs to the widget.
    void setShouldAutoSave(bool save) { m_shouldAutoSave = save; }

signals:
    // Also emitted after a failed read and by setContents(); the undo history is cleared in each
    // case.
    void loaded(bool success);
    // Written to its own file; an auto-save is no save.
    void saved();

private:
    // Passes the model's signal on as changed() unless it is blocked.
    void dirtyChanged(bool dirty);

    RelativeResourceModel *m_model;
    // True only while open() or save() is at work.
    bool m_blockDirtyChanged = false;
    // Raised by steps in the history, lowered by loading and by any successful save, auto-saves
    // included.
    bool m_shouldAutoSave = false;
};

// The editor of one resource file, with its own undo history in the widget.
class ResourceEditorW : public Core::IEditor
{
    Q_OBJECT

public:
    ResourceEditorW(const Core::Context &context, ResourceEditorPlugin *plugin,
                    QWidget *parent = nullptr);
    ~ResourceEditorW() override;

    Core::IDocument *document() override;
    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    int currentLine() const override;
    int currentColumn() const override;
    void gotoLine(int line, int column = 0, bool centerLine = true) override;
    QWidget *toolBar() override;
    bool isDesignModePreferred() const override;

    void onUndo();
    void onRedo();
    QrcEditor *resourceEditor() const { return m_resourceEditor; }

public slots:
    void onUndoStackChanged(bool canUndo, bool canRedo);
    void showContextMenu(const QPoint &globalPoint, const QString &fileName);
    void openCurrentFile();
    void openFile(const QString &fileName);
    void renameCurrentFile();
    void copyCurrentResourcePath();
    void onRefresh();

private:
    QrcEditor *m_resourceEditor;
    ResourceEditorDocument *m_resourceDocument;
    // May be null; undo state is then not reported.
    ResourceEditorPlugin *m_plugin;
    QMenu *m_contextMenu;
    QMenu *m_openWithMenu;
    // The file the context menu was last opened for.
    QString m_currentFileName;
    QToolBar *m_toolBar;
    QAction *m_renameAction;
    QAction *m_copyFileNameAction;
};

} // namespace ResourceEditor::Internal
