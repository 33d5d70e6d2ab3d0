#pragma once

#include <core/context.h>

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
QT_END_NAMESPACE

namespace Core {
class IContext;
class MiniSplitter;
class SideBar;
} // namespace Core

namespace Help::Internal {

class HelpViewer;

// The frame around help viewers: side bar, tool bar, a stack of viewers and
// the find tool bar. One class for the Help mode, the pane beside the editor
// and the separate help windows; the style decides what each of them gets.
class HelpWidget : public QWidget
{
    Q_OBJECT

public:
    enum Style {
        ModeStyle = 0,
        SideBarStyle = 1,
        WindowStyle = 2
    };

    HelpWidget(const Core::Context &context, Style style, QWidget *parent = nullptr);
    ~HelpWidget() override;

    HelpViewer *currentViewer() const;
    int currentIndex() const;
    HelpViewer *viewerAt(int index) const;
    int viewerCount() const;
    // The stack becomes the viewer's parent.
    void addViewer(HelpViewer *viewer);
    // The caller disposes of the viewer.
    void removeViewerAt(int index);
    void setCurrentViewer(HelpViewer *viewer);

    void openUrl(const QUrl &url, bool newPage);
    void chooseTopic(const QMap<QString, QUrl> &links, const QString &keyword, bool newPage);
    void activateSideBarItem(const QString &id);

    QString sideBarSettingsKey() const;

public slots:
    void setSource(const QUrl &url);
    void updateCloseButton();

signals:
    void openHelpMode(const QUrl &url);
    void closeButtonClicked();
    void aboutToClose();
    void sourceChanged(const QUrl &url);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void updateBackMenu();
    void updateForwardMenu();
    void updateWindowTitle();
    void helpModeButtonClicked();

private:
    void createToolBar(QWidget *toolBar, QHBoxLayout *layout);
    void createSideBarToggle();
    void createNavigationButtons(QWidget *toolBar, QHBoxLayout *layout);
    void createEditActions();
    void createSideBar();
    QAction *registeredAction(const QString &text, const char *id, const QIcon &icon = QIcon());
    void runOnViewer(void (HelpViewer::*operation)());
    void updateHistoryActions(HelpViewer *viewer);

    Core::IContext *m_context = nullptr;
    Style m_style;
    QAction *m_toggleSideBarAction = nullptr;
    QAction *m_switchToHelp = nullptr;
    QAction *m_homeAction = nullptr;
    QMenu *m_backMenu = nullptr;
    QMenu *m_forwardMenu = nullptr;
    QAction *m_backAction = nullptr;
    QAction *m_forwardAction = nullptr;
    QAction *m_addBookmarkAction = nullptr;
    QComboBox *m_filterComboBox = nullptr;
    QAction *m_closeAction = nullptr;
    QAction *m_scaleUp = nullptr;
    QAction *m_scaleDown = nullptr;
    QAction *m_resetScale = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_copyAction = nullptr;

    QStackedWidget *m_viewerStack = nullptr;
    Core::MiniSplitter *m_sideBarSplitter = nullptr;
    Core::SideBar *m_sideBar = nullptr;
    QAction *m_contentsAction = nullptr;
    QAction *m_indexAction = nullptr;
    QAction *m_openPagesAction = nullptr;

    // Registered actions with their command ids, unregistered on destruction.
    QList<QPair<QAction *, const char *>> m_commands;
    QList<QPair<QAction *, const char *>> m_sideBarCommands;
};

} // namespace Help::Internal
