#pragma once

#include <texteditor/ioutlinewidget.h>
#include <texteditor/ioutlinewidgetfactory.h>
#include <utils/itemviews.h>

#include <QSortFilterProxyModel>

namespace CPlusPlus { class OverviewModel; }

namespace CppEditor::Internal {

class CppEditorWidget;

// The symbol tree of the outline pane; double clicks jump, they never fold.
class CppOutlineTreeView : public Utils::NavigationTreeView
{
    Q_OBJECT

public:
    explicit CppOutlineTreeView(QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// Hides the symbol selector's prompt row and the symbols a macro generated.
class CppOutlineFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    CppOutlineFilterModel(CPlusPlus::OverviewModel *sourceModel, QObject *parent);

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    CPlusPlus::OverviewModel *m_sourceModel;
};

// The outline of one C++ editor: its document's symbols, unsorted, following
// the editor's cursor while the pane synchronises.
class CppOutlineWidget : public TextEditor::IOutlineWidget
{
    Q_OBJECT

public:
    explicit CppOutlineWidget(CppEditorWidget *editor);

    QList<QAction *> filterMenuActions() const override;
    void setCursorSynchronization(bool syncWithCursor) override;
    void restoreSettings(const QVariantMap &map) override;
    QVariantMap settings() const override;

private slots:
    void modelUpdated();
    void updateSelectionInTree(const QModelIndex &index);
    void updateTextCursor(const QModelIndex &proxyIndex);
    void onItemActivated(const QModelIndex &index);

private:
    CppEditorWidget *m_editor;
    CppOutlineTreeView *m_treeView;
    CPlusPlus::OverviewModel *m_model;
    CppOutlineFilterModel *m_proxyModel;
    bool m_enableCursorSync = true;
    // Set while this widget moves the tree or the cursor itself, so that
    // neither change echoes back into the other.
    bool m_blockCursorSync = false;
};

class CppOutlineWidgetFactory : public TextEditor::IOutlineWidgetFactory
{
    Q_OBJECT

public:
    bool supportsEditor(Core::IEditor *editor) const override;
    TextEditor::IOutlineWidget *createWidget(Core::IEditor *editor) override;
};

} // namespace CppEditor::Internal
