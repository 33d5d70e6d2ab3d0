#pragma once

#include <utils/styledbar.h>

#include <functional>

QT_BEGIN_NAMESPACE
class QIcon;
class QMenu;
QT_END_NAMESPACE

namespace Core {

class IDocument;
class IEditor;
struct EditorToolBarPrivate;

// The bar above every editor view. It does no work itself: each user action
// becomes a signal that the owning view turns into an editor manager call.
class EditorToolBar : public Utils::StyledBar
{
    Q_OBJECT

public:
    explicit EditorToolBar(QWidget *parent = nullptr);
    ~EditorToolBar() override;

    using MenuProvider = std::function<void(QMenu *)>;

    void addEditor(IEditor *editor);
    void removeToolbarForEditor(IEditor *editor);
    void setCurrentEditor(IEditor *editor);

    void setCanGoBack(bool canGoBack);
    void setCanGoForward(bool canGoForward);
    void setCloseSplitEnabled(bool enable);
    void setCloseSplitIcon(const QIcon &icon);

    void setMenuProvider(const MenuProvider &provider);
    void fillListContextMenu(QMenu *menu);

    bool eventFilter(QObject *obj, QEvent *event) override;

signals:
    void closeClicked();
    void goBackClicked();
    void goForwardClicked();
    void horizontalSplitClicked();
    void verticalSplitClicked();
    void splitNewWindowClicked();
    void closeSplitClicked();
    void listSelectionActivated(int row);
    // inApplication: dropped on a widget of this application, which may get
    // the document only after the drag has ended.
    void currentDocumentMoved(Core::IDocument *document, bool inApplication = false);

private slots:
    void changeActiveEditor(int row);
    void makeEditorWritable();
    void checkDocumentStatus();
    void closeEditor();
    void updateActionShortcuts();

private:
    void addCenterToolBar(QWidget *toolBar);
    void showToolBar(QWidget *toolBar);
    void updateDocumentStatus(IDocument *document);
    bool handleDragHandleEvent(QEvent *event);

    EditorToolBarPrivate *d;
};

} // namespace Core
