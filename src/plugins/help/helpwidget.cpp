#include "helpwidget.h"

#include "contentwindow.h"
#include "helpplugin.h"
#include "helpviewer.h"
#include "indexwindow.h"
#include "localhelpmanager.h"
#include "openpagesmanager.h"
#include "topicchooser.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>
#include <core/minisplitter.h>
#include <core/sidebar.h>

#include <utils/plaintext.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/styledbar.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Help::Internal {

static const char contentsId[] = "Help.Contents";
static const char indexId[] = "Help.Index";
static const char openPagesId[] = "Help.OpenPages";

// Numbers the separate help windows for their own contexts.
static int windowCount = 0;

namespace {

// Claims the keys of the Help mode's side-bar commands in the main window
// while their context is current. Ctrl+Shift+O also loads a project, in the
// global context; with both commands enabled Qt calls the key ambiguous and
// runs neither. The window sees the shortcut override only when no widget
// took the key for itself.
class ModeKeyClaim : public QObject
{
public:
    using QObject::QObject;

    void add(Core::Command *command) { m_commands.append(command); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            m_claimedKey = 0;
            const int key = keyOf(static_cast<QKeyEvent *>(event));
            Core::Command *command = activeCommandOf(key);
            if (!command)
                return QObject::eventFilter(watched, event);
            // Now, as the shortcut map would; the key press is swallowed below.
            m_claimedKey = key;
            event->accept();
            command->action()->trigger();
            return true;
        }
        if (event->type() == QEvent::KeyPress && m_claimedKey
                && keyOf(static_cast<QKeyEvent *>(event)) == m_claimedKey) {
            m_claimedKey = 0;
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static int keyOf(const QKeyEvent *event)
    {
        return event->key() | (event->modifiers() & ~Qt::KeypadModifier);
    }

    Core::Command *activeCommandOf(int key) const
    {
        for (Core::Command *command : m_commands) {
            if (!command || !command->isActive())
                continue;
            const QKeySequence sequence = command->keySequence();
            if (sequence.count() == 1 && sequence[0] == key)
                return command;
        }
        return nullptr;
    }

    QList<QPointer<Core::Command>> m_commands;
    int m_claimedKey = 0;
};

} // namespace

static QString sideBarToggleText(bool sideBarShown)
{
    return sideBarShown ? QCoreApplication::translate("Core", "Hide Sidebar")
                        : QCoreApplication::translate("Core", "Show Sidebar");
}

HelpWidget::HelpWidget(const Core::Context &context, Style style, QWidget *parent)
    : QWidget(parent), m_style(style)
{
    m_viewerStack = new QStackedWidget;

    auto hLayout = new QHBoxLayout(this);
    hLayout->setContentsMargins(0, 0, 0, 0);
    hLayout->setSpacing(0);

    m_sideBarSplitter = new Core::MiniSplitter(this);
    m_sideBarSplitter->setOpaqueResize(false);
    hLayout->addWidget(m_sideBarSplitter);

    auto toolBar = new Utils::StyledBar;
    auto toolBarLayout = new QHBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);

    auto rightSide = new QWidget(this);
    m_sideBarSplitter->insertWidget(1, rightSide);
    auto vLayout = new QVBoxLayout(rightSide);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);
    vLayout->addWidget(toolBar);
    vLayout->addWidget(m_viewerStack);
    vLayout->addWidget(new Core::FindToolBarPlaceHolder(this));
    setFocusProxy(m_viewerStack);

    m_context = new Core::IContext(this);
    m_context->setContext(context);
    m_context->setWidget(m_sideBarSplitter);
    Core::ICore::addContextObject(m_context);

    if (style == WindowStyle) {
        ++windowCount;
        const Core::Context windowContext(
            Core::Id("Help.Window.").withSuffix(QString::number(windowCount)));
        Core::ICore::registerWindow(this, windowContext);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false);
    }

    createToolBar(toolBar, toolBarLayout);

    if (style != ModeStyle) {
        HelpViewer *viewer = HelpPlugin::createHelpViewer(0);
        addViewer(viewer);
        setCurrentViewer(viewer);
    }
}

HelpWidget::~HelpWidget()
{
    if (m_sideBar) {
        m_sideBar->saveSettings(Core::ICore::settings(), sideBarSettingsKey());
        for (const auto &command : qAsConst(m_sideBarCommands))
            Core::ActionManager::unregisterAction(command.first, command.second);
    }
    Core::ICore::removeContextObject(m_context);
    for (const auto &command : qAsConst(m_commands))
        Core::ActionManager::unregisterAction(command.first, command.second);
}

// The tool tip of a command's button shows the command's current shortcut.
static QToolButton *toolButton(QAction *action, const char *id)
{
    return Core::Command::toolButtonWithAppendedShortcut(action,
                                                         Core::ActionManager::command(id));
}

void HelpWidget::createToolBar(QWidget *toolBar, QHBoxLayout *layout)
{
    if (m_style != SideBarStyle)
        createSideBarToggle();
    if (m_style == WindowStyle)
        layout->addWidget(toolButton(m_toggleSideBarAction, "Vortane.ToggleSidebar"));

    if (m_style != ModeStyle) {
        m_switchToHelp = registeredAction(tr("Go to Help Mode"), "Help.Context");
        connect(m_switchToHelp, &QAction::triggered, this, &HelpWidget::helpModeButtonClicked);
        layout->addWidget(toolButton(m_switchToHelp, "Help.Context"));
    }

    createNavigationButtons(toolBar, layout);

    if (m_style == ModeStyle) {
        layout->addWidget(new Utils::StyledSeparator(toolBar));
        layout->addWidget(OpenPagesManager::instance().comboBox(), 10);
    } else {
        layout->addWidget(new QLabel, 10);
    }

    if (m_style != SideBarStyle) {
        m_filterComboBox = new QComboBox;
        m_filterComboBox->setMinimumContentsLength(15);
        m_filterComboBox->setModel(LocalHelpManager::filterModel());
        m_filterComboBox->setCurrentIndex(LocalHelpManager::filterIndex());
        layout->addWidget(m_filterComboBox);
        connect(m_filterComboBox, QOverload<int>::of(&QComboBox::activated),
                LocalHelpManager::instance(), &LocalHelpManager::setFilterIndex);
        connect(LocalHelpManager::instance(), &LocalHelpManager::filterIndexChanged,
                m_filterComboBox, &QComboBox::setCurrentIndex);
    }

    layout->addStretch(0);

    createEditActions();

    if (m_style != WindowStyle) {
        m_closeAction = new QAction(Utils::ImageCache::icon(":/core/images/button_close.png"),
                                    QString(), toolBar);
        connect(m_closeAction, &QAction::triggered, this, &HelpWidget::closeButtonClicked);
        auto closeButton = new QToolButton;
        closeButton->setDefaultAction(m_closeAction);
        layout->addWidget(closeButton);
    }
}

void HelpWidget::createSideBarToggle()
{
    m_toggleSideBarAction = registeredAction(
        sideBarToggleText(false), "Vortane.ToggleSidebar",
        Utils::ImageCache::icon(":/core/images/sidebaricon.png"));
    m_toggleSideBarAction->setCheckable(true);
    m_toggleSideBarAction->setChecked(false);
    connect(m_toggleSideBarAction, &QAction::toggled, this, [this](bool checked) {
        m_toggleSideBarAction->setText(sideBarToggleText(checked));
    });
    createSideBar();
    m_toggleSideBarAction->setChecked(m_sideBar->isVisibleTo(this));
    connect(m_toggleSideBarAction, &QAction::triggered, m_sideBar, &Core::SideBar::setVisible);
    connect(m_sideBar, &Core::SideBar::sideBarClosed, m_toggleSideBarAction, [this] {
        m_toggleSideBarAction->setChecked(false);
    });
}

void HelpWidget::createNavigationButtons(QWidget *toolBar, QHBoxLayout *layout)
{
    m_homeAction = registeredAction(tr("Home"), "Help.Home",
                                    Utils::ImageCache::icon(":/help/images/home.png"));
    connect(m_homeAction, &QAction::triggered, this, [this] {
        if (HelpViewer *viewer = currentViewer())
            viewer->home();
    });
    layout->addWidget(toolButton(m_homeAction, "Help.Home"));

    // Pressing and holding a history button shows the history as a menu.
    auto historyAction = [&](const QString &text, const char *id, const char *icon,
                             QKeySequence::StandardKey key, void (HelpViewer::*operation)(),
                             void (HelpWidget::*updateMenu)(), QMenu **menu) {
        QAction *action = registeredAction(text, id,
                                           Utils::ImageCache::icon(QLatin1String(icon)));
        Core::ActionManager::command(id)->setDefaultKeySequence(QKeySequence(key));
        connect(action, &QAction::triggered, this, [this, operation] { runOnViewer(operation); });
        *menu = new QMenu(toolBar);
        connect(*menu, &QMenu::aboutToShow, this, updateMenu);
        action->setMenu(*menu);
        QToolButton *button = toolButton(action, id);
        button->setPopupMode(QToolButton::DelayedPopup);
        layout->addWidget(button);
        return action;
    };
    m_backAction = historyAction(tr("Back"), "Help.Previous", ":/help/images/previous.png",
                                 QKeySequence::Back, &HelpViewer::backward,
                                 &HelpWidget::updateBackMenu, &m_backMenu);
    m_forwardAction = historyAction(tr("Forward"), "Help.Next", ":/help/images/next.png",
                                    QKeySequence::Forward, &HelpViewer::forward,
                                    &HelpWidget::updateForwardMenu, &m_forwardMenu);

    layout->addWidget(new Utils::StyledSeparator(toolBar));

    // There is no bookmark store: the command exists for its shortcut only.
    m_addBookmarkAction = registeredAction(tr("Add Bookmark"), "Help.AddBookmark",
                                           Utils::ImageCache::icon(":/help/images/bookmark.png"));
    Core::ActionManager::command("Help.AddBookmark")->setDefaultKeySequence(
        QKeySequence(tr("Ctrl+M")));
    connect(m_addBookmarkAction, &QAction::triggered, this, [this] {
        HelpViewer *viewer = currentViewer();
        ORB_ASSERT(viewer, return);
        viewer->source();
    });
    layout->addWidget(toolButton(m_addBookmarkAction, "Help.AddBookmark"));
}

void HelpWidget::createEditActions()
{
    // Printing is not offered; the command is taken so that no other context's
    // print runs while help has the focus.
    m_printAction = registeredAction(QString(), "Vortane.Print");
    connect(m_printAction, &QAction::triggered, this, [this] {
        HelpViewer *viewer = currentViewer();
        ORB_CHECK(viewer);
    });
    m_copyAction = registeredAction(QString(), "Vortane.Copy");
    connect(m_copyAction, &QAction::triggered, this, [this] { runOnViewer(&HelpViewer::copy); });

    Core::ActionContainer *advancedMenu
        = Core::ActionManager::actionContainer("Vortane.Menu.Edit.Advanced");
    ORB_ASSERT(advancedMenu, return);
    const struct {
        QAction **action;
        QString text;
        const char *id;
        void (HelpViewer::*operation)();
    } fontActions[] = {
        {&m_scaleUp, tr("Increase Font Size"), "TextEditor.IncreaseFontSize", &HelpViewer::scaleUp},
        {&m_scaleDown, tr("Decrease Font Size"), "TextEditor.DecreaseFontSize",
         &HelpViewer::scaleDown},
        {&m_resetScale, tr("Reset Font Size"), "TextEditor.ResetFontSize", &HelpViewer::resetScale},
    };
    for (const auto &font : fontActions) {
        *font.action = registeredAction(font.text, font.id);
        const auto operation = font.operation;
        connect(*font.action, &QAction::triggered, this, [this, operation] {
            runOnViewer(operation);
        });
        advancedMenu->addAction(Core::ActionManager::command(font.id), "Vortane.Group.Edit.Font");
    }
}

void HelpWidget::createSideBar()
{
    const bool newPages = m_style == ModeStyle;

    auto contentWindow = new ContentWindow;
    contentWindow->setWindowTitle(tr("Contents"));
    contentWindow->setOpenInNewPageActionVisible(newPages);
    auto contentItem = new Core::SideBarItem(contentWindow, contentsId);
    connect(contentWindow, &ContentWindow::linkActivated, this, &HelpWidget::openUrl);

    auto indexWindow = new IndexWindow;
    indexWindow->setWindowTitle(tr("Index"));
    indexWindow->setOpenInNewPageActionVisible(newPages);
    auto indexItem = new Core::SideBarItem(indexWindow, indexId);
    connect(indexWindow, &IndexWindow::linkActivated, this, &HelpWidget::openUrl);
    connect(indexWindow, &IndexWindow::linksActivated, this, &HelpWidget::chooseTopic);

    QList<Core::SideBarItem *> items{contentItem, indexItem};
    Core::SideBarItem *openPagesItem = nullptr;
    if (m_style == ModeStyle) {
        QWidget *pagesWidget = OpenPagesManager::instance().pagesWidget();
        pagesWidget->setWindowTitle(tr("Open Pages"));
        openPagesItem = new Core::SideBarItem(pagesWidget, openPagesId);
        items.append(openPagesItem);
    }

    const Core::Context context = m_context->context();
    QMap<QString, Core::Command *> shortcutMap;
    auto sideBarAction = [&](const QString &text, const char *id, const QString &key) {
        auto action = new QAction(text, this);
        Core::Command *command = Core::ActionManager::registerAction(action, id, context);
        command->setDefaultKeySequence(QKeySequence(key));
        m_sideBarCommands.append({action, id});
        shortcutMap.insert(QLatin1String(id), command);
        connect(action, &QAction::triggered, this, [this, id] {
            activateSideBarItem(QLatin1String(id));
        });
        return action;
    };
    m_contentsAction = sideBarAction(tr("Contents"), contentsId, tr("Ctrl+Shift+C"));
    m_indexAction = sideBarAction(tr("Index"), indexId, tr("Ctrl+Shift+I"));
    if (openPagesItem) {
        m_openPagesAction = sideBarAction(tr("Activate Open Help Pages View"), openPagesId,
                                          tr("Ctrl+Shift+O"));
    }
    // The Help mode shares the main window with every other command.
    QWidget *mainWindow = Core::ICore::mainWindow();
    if (m_style == ModeStyle && mainWindow) {
        auto claim = new ModeKeyClaim(this);
        for (Core::Command *command : qAsConst(shortcutMap))
            claim->add(command);
        mainWindow->installEventFilter(claim);
    }

    const QList<Core::SideBarItem *> defaultVisible{contentItem,
                                                    openPagesItem ? openPagesItem : indexItem};
    m_sideBar = new Core::SideBar(items, defaultVisible);
    m_sideBar->setShortcutMap(shortcutMap);
    m_sideBar->setCloseWhenEmpty(true);
    m_sideBarSplitter->insertWidget(0, m_sideBar);
    m_sideBarSplitter->setStretchFactor(0, 0);
    m_sideBarSplitter->setStretchFactor(1, 1);
    if (m_style == WindowStyle)
        m_sideBar->setVisible(false);
    m_sideBar->resize(250, height());
    m_sideBar->readSettings(Core::ICore::settings(), sideBarSettingsKey());
    m_sideBarSplitter->setSizes({m_sideBar->width(), 300});
}

QAction *HelpWidget::registeredAction(const QString &text, const char *id, const QIcon &icon)
{
    auto action = new QAction(icon, text, this);
    Core::ActionManager::registerAction(action, id, m_context->context());
    m_commands.append({action, id});
    return action;
}

void HelpWidget::runOnViewer(void (HelpViewer::*operation)())
{
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(currentViewer(), return);
    (viewer->*operation)();
}

HelpViewer *HelpWidget::currentViewer() const
{
    return qobject_cast<HelpViewer *>(m_viewerStack->currentWidget());
}

int HelpWidget::currentIndex() const
{
    return m_viewerStack->currentIndex();
}

HelpViewer *HelpWidget::viewerAt(int index) const
{
    return qobject_cast<HelpViewer *>(m_viewerStack->widget(index));
}

int HelpWidget::viewerCount() const
{
    return m_viewerStack->count();
}

void HelpWidget::addViewer(HelpViewer *viewer)
{
    m_viewerStack->addWidget(viewer);
    viewer->setFocus(Qt::OtherFocusReason);
    if (m_style != ModeStyle) {
        viewer->setOpenInNewPageActionVisible(false);
        // Control or middle click still opens a page of the Help mode; the
        // mode's own pages are connected by the open pages manager.
        connect(viewer, &HelpViewer::newPageRequested, this,
                [this](const QUrl &url) { openUrl(url, true); });
    }
    connect(viewer, &HelpViewer::sourceChanged, this, [this, viewer](const QUrl &url) {
        if (currentViewer() == viewer)
            emit sourceChanged(url);
    });
    connect(viewer, &HelpViewer::forwardAvailable, this, [this, viewer](bool available) {
        if (currentViewer() == viewer)
            m_forwardAction->setEnabled(available);
    });
    connect(viewer, &HelpViewer::backwardAvailable, this, [this, viewer](bool available) {
        if (currentViewer() == viewer)
            m_backAction->setEnabled(available);
    });
    if (m_style == WindowStyle)
        connect(viewer, &HelpViewer::titleChanged, this, &HelpWidget::updateWindowTitle);
    updateCloseButton();
}

void HelpWidget::removeViewerAt(int index)
{
    QWidget *viewerWidget = m_viewerStack->widget(index);
    ORB_ASSERT(viewerWidget, return);
    m_viewerStack->removeWidget(viewerWidget);
    if (HelpViewer *viewer = currentViewer())
        setCurrentViewer(viewer);
    updateCloseButton();
}

void HelpWidget::setCurrentViewer(HelpViewer *viewer)
{
    m_viewerStack->setCurrentWidget(viewer);
    updateHistoryActions(viewer);
    if (m_style == WindowStyle)
        updateWindowTitle();
    emit sourceChanged(viewer->source());
}

void HelpWidget::updateHistoryActions(HelpViewer *viewer)
{
    m_backAction->setEnabled(viewer->isBackwardAvailable());
    m_forwardAction->setEnabled(viewer->isForwardAvailable());
}

void HelpWidget::openUrl(const QUrl &url, bool newPage)
{
    if (newPage)
        OpenPagesManager::instance().createPage(url);
    else
        setSource(url);
}

void HelpWidget::chooseTopic(const QMap<QString, QUrl> &links, const QString &keyword,
                             bool newPage)
{
    TopicChooser tc(this, keyword, links);
    if (tc.exec() == QDialog::Accepted)
        openUrl(tc.link(), newPage);
}

void HelpWidget::activateSideBarItem(const QString &id)
{
    ORB_ASSERT(m_sideBar, return);
    m_sideBar->activateItem(id);
}

QString HelpWidget::sideBarSettingsKey() const
{
    switch (m_style) {
    case ModeStyle:
        return QLatin1String("Help/ModeSideBar");
    case WindowStyle:
        return QLatin1String("Help/WindowSideBar");
    case SideBarStyle:
        break;
    }
    ORB_ASSERT(false, return QString());
}

void HelpWidget::setSource(const QUrl &url)
{
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(viewer, return);
    viewer->setSource(url);
    viewer->setFocus(Qt::OtherFocusReason);
}

void HelpWidget::updateCloseButton()
{
    if (m_style != ModeStyle)
        return;
    m_closeAction->setEnabled(LocalHelpManager::returnOnClose() || viewerCount() > 1);
}

void HelpWidget::closeEvent(QCloseEvent *event)
{
    emit aboutToClose();
    QWidget::closeEvent(event);
}

void HelpWidget::updateBackMenu()
{
    m_backMenu->clear();
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(viewer, return);
    viewer->addBackHistoryItems(m_backMenu);
}

void HelpWidget::updateForwardMenu()
{
    m_forwardMenu->clear();
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(viewer, return);
    viewer->addForwardHistoryItems(m_forwardMenu);
}

void HelpWidget::updateWindowTitle()
{
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(viewer, return);
    const QString pageTitle = Utils::literalWindowTitle(viewer->title());
    setWindowTitle(pageTitle.isEmpty() ? tr("Help") : tr("Help - %1").arg(pageTitle));
}

void HelpWidget::helpModeButtonClicked()
{
    HelpViewer *viewer = currentViewer();
    ORB_ASSERT(viewer, return);
    emit openHelpMode(viewer->source());
    if (m_style == WindowStyle)
        close();
}

} // namespace Help::Internal
