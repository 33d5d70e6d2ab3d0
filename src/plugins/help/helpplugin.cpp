/*
 * Starts the help system and decides where a page is shown. A request for a page ends in the
 * viewer that viewerForLocation() picks, or in the Help mode through activateHelpMode(). Costly
 * parts are built late: initialize() leaves an empty frame, and finishSetupIfNeeded() prepares the
 * engine, builds the central widget, installs the unfiltered filter and restores the pages, in
 * that order. m_setupNeeded records whether this has happened, and aboutToShutdown() reads it to
 * decide which page list is kept. Changed documentation or filters mark the engine stale and queue
 * one set-up.
 */
#include "helpplugin.h"

#include "centralwidget.h"
#include "docsettingspage.h"
#include "filtersettingspage.h"
#include "generalsettingspage.h"
#include "helpconstants.h"
#include "helpfindsupport.h"
#include "helpindexfilter.h"
#include "helpmode.h"
#include "localhelpmanager.h"
#include "openpagesmanager.h"
#include "qhelpengine.h"
#include "remotehelpfilter.h"
#include "textbrowserhelpviewer.h"

#include <aggregation/aggregate.h>
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <core/rightpane.h>
#include <utils/orbassert.h>
#include <utils/theme.h>
#include <utils/imagecache.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using namespace Core;

namespace Help::Internal {

static const char kExternalWindowStateKey[] = "Help/ExternalWindowState";

HelpPlugin::HelpPlugin() = default;

HelpPlugin::~HelpPlugin()
{
    // Both objects got the plugin as their parent; deleting them here fixes the order, with the
    // pages manager gone before the local help manager.
    delete m_openPagesManager;
    delete m_localHelpManager;
}

HelpViewer *HelpPlugin::createHelpViewer(qreal zoom)
{
    using Factory = std::function<HelpViewer *()>;
    static const std::pair<const char *, Factory> backends[] = {
        {"textbrowser", [] { return new TextBrowserHelpViewer; }},
    };
    Factory factory = backends[0].second;
    // If the variable is unset or empty, the first backend is used. A name has to match exactly,
    // case included; one that matches no entry gives a warning and leaves the first backend in
    // place.
    const QByteArray wanted = qgetenv("ORB_HELPVIEWER_BACKEND");
    if (!wanted.isEmpty()) {
        bool found = false;
        for (const auto &backend : backends) {
            if (wanted == backend.first) {
                factory = backend.second;
                found = true;
            }
        }
        if (!found)
            qWarning("Help viewer backend \"%s\" not found, using default.", wanted.constData());
    }

    HelpViewer *viewer = factory();
    viewer->setViewerFont(LocalHelpManager::fallbackFont());
    // The viewer is the receiver, so the connection ends when the viewer is deleted. The font set
    // just before covers the time until the first change.
    QObject::connect(LocalHelpManager::instance(), &LocalHelpManager::fallbackFontChanged,
                     viewer, &HelpViewer::setViewerFont);
    viewer->setScale(zoom);

    // Ties the viewer to its find support, so that code which holds just the viewer can reach the
    // find interface through the aggregate.
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(viewer);
    aggregate->add(new HelpViewerFindSupport(viewer));
    return viewer;
}

// The order of steps matters. Translations are installed before the first tr() text of the pages
// and actions is made, and m_openPagesManager must exist before createActions() connects to it.
bool HelpPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    loadTranslations();
    m_localHelpManager = new LocalHelpManager(this);
    m_openPagesManager = new OpenPagesManager(this);
    createSettingsPages();

    HelpManager *helpManager = HelpManager::instance();
    connect(helpManager, &HelpManager::helpRequested, this, &HelpPlugin::handleHelpRequest);
    connect(helpManager, &HelpManager::documentationChanged,
            this, &HelpPlugin::setupHelpEngineIfNeeded);
    connect(helpManager, &HelpManager::collectionFileChanged,
            this, &HelpPlugin::setupHelpEngineIfNeeded);

    // While a tool tip is shown F1 asks about the tip, even where the focused
    // widget has an action of its own for the context help command.
    connect(Utils::ToolTip::instance(), &Utils::ToolTip::shown, ICore::instance(), [] {
        ICore::addAdditionalContext(Context(Constants::C_HELP_TOOLTIP),
                                    ICore::ContextPriority::High);
    });
    connect(Utils::ToolTip::instance(), &Utils::ToolTip::hidden, ICore::instance(), [] {
        ICore::removeAdditionalContext(Context(Constants::C_HELP_TOOLTIP));
    });

    createActions();
    createLocatorFilters();

    // The handler method is found by its name when a link is opened, so renaming it in HelpManager
    // would still compile but break these links at run time.
    QDesktopServices::setUrlHandler(QLatin1String("qthelp"), helpManager, "handleHelpRequest");
    connect(ModeManager::instance(), &ModeManager::currentModeChanged,
            this, &HelpPlugin::modeChanged);

    // The central widget with its viewers and the open pages' widgets are
    // built when help is first shown; the mode starts with their frame.
    m_modeWidget = new QWidget;
    // ensureCentralWidget() adds the central widget through this layout without a check, so the
    // frame must have one from the start.
    auto layout = new QVBoxLayout(m_modeWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_helpMode = new HelpMode;
    m_helpMode->setWidget(m_modeWidget);
    addAutoReleasedObject(m_helpMode);
    return true;
}

void HelpPlugin::extensionsInitialized()
{
    HelpManager::registerDocumentation({});
}

ExtensionSystem::IPlugin::ShutdownMode HelpPlugin::aboutToShutdown()
{
    // From here on a qthelp link no longer reaches the help manager, while the widgets that would
    // show it are being deleted.
    QDesktopServices::unsetUrlHandler(QLatin1String("qthelp"));
    delete m_externalWindow;
    // Stores the open pages for the next run. A central widget built only for
    // the pane beside the editor never restored the last run's pages: those stay.
    if (m_centralWidget && m_setupNeeded) {
        // Deleting the widget stores its own pages, so the old values are read before and written
        // back after. If the last run left three pages and this run used only the pane beside the
        // editor, those three are stored again.
        const QStringList pages = LocalHelpManager::lastShownPages();
        const QList<float> zooms = LocalHelpManager::lastShownPagesZoom();
        const int tab = LocalHelpManager::lastSelectedTab();
        delete m_centralWidget;
        LocalHelpManager::setLastShownPages(pages);
        LocalHelpManager::setLastShownPagesZoom(zooms);
        LocalHelpManager::setLastSelectedTab(tab);
    } else {
        delete m_centralWidget;
    }
    m_centralWidget = nullptr;
    delete m_sideBarHelpWidget;
    m_sideBarHelpWidget = nullptr;
    return Synchronous;
}

void HelpPlugin::loadTranslations()
{
    const QString language = ICore::userInterfaceLanguage();
    if (language.isEmpty())
        return;
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const QString ownDir = ICore::resourcePath() + QLatin1String("/translations");
    // For the language "de" the names are "assistant_de" and "qt_help_de". Each is looked for in
    // Qt's own directory first, then in the program's; if neither has it, no translator is
    // installed and those texts stay as they are in the source.
    for (const char *catalogue : {"assistant_", "qt_help_"}) {
        auto translator = new QTranslator(this);
        const QString file = QLatin1String(catalogue) + language;
        if (translator->load(file, qtDir) || translator->load(file, ownDir))
            QCoreApplication::installTranslator(translator);
    }
}

void HelpPlugin::createSettingsPages()
{
    m_docSettingsPage = new DocSettingsPage;
    addAutoReleasedObject(m_docSettingsPage);
    m_filterSettingsPage = new FilterSettingsPage;
    addAutoReleasedObject(m_filterSettingsPage);
    // The page gets a function instead of a viewer, because no central widget exists yet at this
    // point. Until one is built, the function returns null.
    addAutoReleasedObject(new GeneralSettingsPage([this]() -> HelpViewer * {
        return m_centralWidget ? m_centralWidget->currentViewer() : nullptr;
    }));
    connect(m_filterSettingsPage, &FilterSettingsPage::filtersChanged,
            this, &HelpPlugin::setupHelpEngineIfNeeded);
}

void HelpPlugin::createActions()
{
    ActionContainer *helpMenu = ActionManager::actionContainer("Vortane.Menu.Help");
    const Context globalContext("Global Context");
    auto addToHelpMenu = [this, helpMenu, globalContext](const QString &text, const char *id,
                                                         const char *group,
                                                         void (HelpPlugin::*slot)(),
                                                         const Context &context) {
        auto action = new QAction(text, this);
        Command *command = ActionManager::registerAction(action, id, context);
        connect(action, &QAction::triggered, this, slot);
        // Without a Help menu the actions are still registered and connected; they just have no
        // menu entry.
        if (helpMenu)
            helpMenu->addAction(command, group);
        return std::make_pair(action, command);
    };

    const char helpGroup[] = "Vortane.Group.Help.Help";
    QAction *contents = addToHelpMenu(tr("Contents"), "Help.ContentsMenu", helpGroup,
                                      &HelpPlugin::activateContents, globalContext).first;
    // The theme's index files are read when the menu is first painted.
    contents->setIcon(Utils::ImageCache::deferredIcon(
            [] { return QIcon::fromTheme(QLatin1String("help-contents")); }));
    addToHelpMenu(tr("Index"), "Help.IndexMenu", helpGroup, &HelpPlugin::activateIndex,
                  globalContext);
    // Registered for the tool tip context as well as the global one. initialize() adds the first
    // with high priority while a tip is shown, and that is how F1 gets here ahead of a widget's
    // own action.
    Command *contextHelp = addToHelpMenu(tr("Context Help"), "Help.Context", helpGroup,
                                         &HelpPlugin::showContextHelp,
                                         Context(Constants::C_HELP_TOOLTIP, "Global Context"))
                                   .second;
    contextHelp->setDefaultKeySequence(QKeySequence(Qt::Key_F1));

    // The group's spelling is the shell's.
    const char supportGroup[] = "Vortane.Group.Help.Supprt";
    addToHelpMenu(tr("Technical Support"), "Help.TechSupport", supportGroup,
                  &HelpPlugin::slotOpenSupportPage, globalContext);
    addToHelpMenu(tr("Report Bug..."), "Help.ReportBug", supportGroup,
                  &HelpPlugin::slotReportBug, globalContext);

    // Gives the shell's Back and Forward a meaning in the Help mode, where
    // the open pages exist.
    ActionContainer *windowMenu = ActionManager::actionContainer("Vortane.Menu.Window");
    // Nothing after this return runs when there is no Window menu, so actions that do not depend
    // on that menu belong above it.
    if (!windowMenu)
        return;
    const Context modeContext(Constants::C_MODE_HELP);
    const char navigateGroup[] = "Vortane.Group.Window.Navigate";
    auto previous = new QAction(this);
    windowMenu->addAction(ActionManager::registerAction(previous, "Vortane.GotoPreviousInHistory",
                                                        modeContext),
                          navigateGroup);
    connect(previous, &QAction::triggered,
            m_openPagesManager, &OpenPagesManager::gotoPreviousPage);
    auto next = new QAction(this);
    windowMenu->addAction(ActionManager::registerAction(next, "Vortane.GotoNextInHistory",
                                                        modeContext),
                          navigateGroup);
    connect(next, &QAction::triggered, m_openPagesManager, &OpenPagesManager::gotoNextPage);
}

void HelpPlugin::createLocatorFilters()
{
    m_indexFilter = new HelpIndexFilter;
    addAutoReleasedObject(m_indexFilter);
    connect(m_indexFilter, &HelpIndexFilter::linkActivated, this, &HelpPlugin::showLinkInHelpMode);
    connect(m_indexFilter, &HelpIndexFilter::linksActivated,
            this, &HelpPlugin::showLinksInHelpMode);
    m_remoteFilter = new RemoteHelpFilter;
    addAutoReleasedObject(m_remoteFilter);
    connect(m_remoteFilter, &RemoteHelpFilter::linkActivated,
            this, &HelpPlugin::showLinkInHelpMode);
}

// May run without finishSetupIfNeeded(): newHelpWidget() calls it for the pane beside the editor.
// m_setupNeeded then stays set and the last run's pages are not restored yet.
void HelpPlugin::ensureCentralWidget()
{
    if (m_centralWidget)
        return;
    m_centralWidget = new CentralWidget(Context(Constants::C_MODE_HELP));
    m_modeWidget->layout()->addWidget(m_centralWidget);
    // At once, not from the layout's queued call: the mode is being shown.
    m_centralWidget->show();
    m_modeWidget->setFocusProxy(m_centralWidget);
    // There are two overloads, so the one taking a URL has to be named. Through it, a pane that
    // already exists follows the page shown in the Help mode.
    connect(m_centralWidget, &HelpWidget::sourceChanged,
            this, qOverload<const QUrl &>(&HelpPlugin::updateSideBarSource));
    connect(m_centralWidget, &HelpWidget::closeButtonClicked,
            m_openPagesManager, &OpenPagesManager::closeCurrentPage);
    connect(m_localHelpManager, &LocalHelpManager::returnOnCloseChanged,
            m_centralWidget, &HelpWidget::updateCloseButton);
}

// Runs each time the Help mode is entered or asked for. The engine is prepared every time, because
// it may have been marked stale since; the steps after the early return happen once.
void HelpPlugin::finishSetupIfNeeded()
{
    // Named before the engine's first set-up, which then builds the models
    // for it once.
    LocalHelpManager::prepareHelpEngine(m_setupNeeded ? tr("Unfiltered") : QString());
    ensureCentralWidget();
    if (!m_setupNeeded)
        return;
    installUnfilteredFilter();
    // Cleared before the restore, so a call that comes back here meanwhile stops at the return
    // above and does not start a second restore.
    m_setupNeeded = false;
    m_openPagesManager->restorePages();
}

void HelpPlugin::modeChanged(IMode *mode, IMode *old)
{
    Q_UNUSED(old)
    if (mode != m_helpMode)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    finishSetupIfNeeded();
    QApplication::restoreOverrideCursor();
}

void HelpPlugin::activateHelpMode()
{
    ModeManager::activateMode(Constants::ID_MODE_HELP);
    // Switching modes builds it; the mode may have been current already.
    finishSetupIfNeeded();
}

void HelpPlugin::installUnfilteredFilter()
{
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    const QString internalName = QString::fromLatin1("Orbelin %1.%2.%3").arg(3).arg(6).arg(1);
    static const QRegularExpression olderVersion(
            QRegularExpression::anchoredPattern(QLatin1String("Orbelin \\d*\\.\\d*\\.\\d*")));
    // With "Orbelin 3.6.1" as the present name, a filter called "Orbelin 3.5.2" is removed, while
    // "Orbelin 3.6.1" itself and a user's "Orbelin notes" stay. The pattern is anchored, so it has
    // to fit the whole name.
    for (const QString &filter : engine.customFilters()) {
        if (filter != internalName && olderVersion.match(filter).hasMatch())
            engine.removeCustomFilter(filter);
    }

    // The filter's name is a translated text. After a change of the interface language the old
    // filter would remain under its former name, so the name used last time is stored and removed
    // here.
    if (engine.customValue(QLatin1String("UnfilteredFilterInserted")).toInt() == 1) {
        const QString previous = engine.customValue(QLatin1String("UnfilteredFilterName"))
                                         .toString();
        if (!previous.isEmpty())
            engine.removeCustomFilter(previous);
    }

    const QString unfiltered = tr("Unfiltered");
    // A user's "Unfiltered" may have narrowed the models already built for it.
    const bool narrowed = engine.currentFilter() == unfiltered
            && !engine.filterAttributes(unfiltered).isEmpty();
    // Removing the filter first drops any attributes it had, and adding it with an empty list
    // makes it narrow nothing. That is why "narrowed" is worked out before this line: afterwards
    // the old attributes are gone.
    engine.removeCustomFilter(unfiltered);
    engine.addCustomFilter(unfiltered, {});
    engine.setCustomValue(QLatin1String("UnfilteredFilterInserted"), 1);
    engine.setCustomValue(QLatin1String("UnfilteredFilterName"), unfiltered);
    engine.setCurrentFilter(unfiltered);
    if (narrowed)
        engine.setupData();

    LocalHelpManager::rebuildFilterModel();
    // Every later set-up may bring other filters.
    static QMetaObject::Connection rebuildOnSetup;
    // The connection is kept in a static variable, so that running this method again does not add
    // a second rebuild to each set-up. The direct call above covers the set-up that came before
    // the connection.
    if (!rebuildOnSetup) {
        rebuildOnSetup = connect(&engine, &QHelpEngineCore::setupFinished,
                                 &engine, &LocalHelpManager::rebuildFilterModel);
    }
}

void HelpPlugin::activateContents()
{
    activateHelpMode();
    m_centralWidget->activateSideBarItem(QLatin1String(Constants::HELP_CONTENTS));
}

void HelpPlugin::activateIndex()
{
    activateHelpMode();
    m_centralWidget->activateSideBarItem(QLatin1String(Constants::HELP_INDEX));
}

void HelpPlugin::setupHelpEngineIfNeeded()
{
    LocalHelpManager::markEngineStale();
    // An apply sends a signal per file or filter; one set-up follows them all.
    if (m_setupQueued)
        return;
    m_setupQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the set-up starts, so a signal that arrives during it queues another one
        // and is not lost.
        m_setupQueued = false;
        // When neither condition holds, the engine just stays marked as stale, and
        // finishSetupIfNeeded() or newHelpWidget() prepares it later.
        if (ModeManager::currentMode() == m_helpMode
                || LocalHelpManager::contextHelpOption() == HelpManager::ExternalWindowAlways) {
            LocalHelpManager::prepareHelpEngine();
        }
    });
}

HelpWidget *HelpPlugin::newHelpWidget(const Context &context, HelpWidget::Style style)
{
    // Links opened as new pages from any help widget go to the Help mode's.
    ensureCentralWidget();
    auto widget = new HelpWidget(context, style);
    // Connected before the caller gets the widget, so the first page loaded for a context help
    // request is already followed by its highlighting.
    connect(widget->currentViewer(), &HelpViewer::loadFinished,
            this, &HelpPlugin::highlightSearchTermsInContextHelp);
    connect(widget, &HelpWidget::openHelpMode, this, &HelpPlugin::showLinkInHelpMode);
    connect(widget, &HelpWidget::closeButtonClicked, this, &HelpPlugin::slotHideRightPane);
    connect(widget, &HelpWidget::aboutToClose, this, &HelpPlugin::saveExternalWindowSettings);
    // The Help mode may never have been shown; the engine needs its collection.
    LocalHelpManager::prepareHelpEngine();
    return widget;
}

void HelpPlugin::ensureSideBarHelpWidget()
{
    if (!m_sideBarHelpWidget)
        m_sideBarHelpWidget = newHelpWidget(Context(Constants::C_HELP_SIDEBAR),
                                            HelpWidget::SideBarStyle);
}

HelpViewer *HelpPlugin::externalWindowViewer()
{
    if (m_externalWindow)
        return m_externalWindow->currentViewer();
    // The window may be the first place where help is shown. This does the one-time work of the
    // Help mode, restoring the pages included, without switching to that mode.
    finishSetupIfNeeded();
    m_externalWindow = newHelpWidget(Context(Constants::C_HELP_EXTERNAL), HelpWidget::WindowStyle);
    // The geometry remembered during this run comes first, then the stored one. If neither exists,
    // toRect() gives a null rectangle and the window opens at 650 by 700.
    if (m_externalWindowState.isNull()) {
        m_externalWindowState = ICore::settings()->value(QLatin1String(kExternalWindowStateKey))
                                        .toRect();
    }
    if (m_externalWindowState.isNull())
        m_externalWindow->resize(650, 700);
    else
        m_externalWindow->setGeometry(m_externalWindowState);
    m_externalWindow->show();
    m_externalWindow->setFocus();
    return m_externalWindow->currentViewer();
}

void HelpPlugin::saveExternalWindowSettings()
{
    // newHelpWidget() connects this to the pane's widget as well as the window's, so there may be
    // no external window when it runs. The member serves a reopening in this run, the setting
    // serves the next run.
    if (!m_externalWindow)
        return;
    m_externalWindowState = m_externalWindow->geometry();
    ICore::settings()->setValue(QLatin1String(kExternalWindowStateKey), m_externalWindowState);
}

// There is room if a place holder exists and is already visible, or if no visible editor would
// have to shrink, or if that editor is wide enough: a width of 800 gives true, 799 gives false.
// Without a place holder the answer is no.
bool HelpPlugin::roomForSideBySide() const
{
    RightPanePlaceHolder *placeHolder = RightPanePlaceHolder::current();
    if (!placeHolder)
        return false;
    if (placeHolder->isVisible())
        return true;
    IEditor *editor = EditorManager::currentEditor();
    if (!editor)
        return true;
    ORB_ASSERT(editor->widget(), return true);
    if (!editor->widget()->isVisible())
        return true;
    return editor->widget()->width() >= 800;
}

// More than a lookup: it may build a widget, show the right pane, open the external window or
// switch to the Help mode. SideBySideIfRoom is first turned into the right pane or the Help mode,
// so the code below deals with fixed places alone.
HelpViewer *HelpPlugin::viewerForLocation(HelpManager::HelpViewerLocation location)
{
    HelpManager::HelpViewerLocation actualLocation = location;
    if (location == HelpManager::SideBySideIfRoom)
        actualLocation = roomForSideBySide() ? HelpManager::RightPaneAlways
                                             : HelpManager::HelpModeAlways;

    if (actualLocation == HelpManager::ExternalWindowAlways)
        return externalWindowViewer();

    if (actualLocation == HelpManager::RightPaneAlways) {
        ensureSideBarHelpWidget();
        RightPaneWidget::instance()->setWidget(m_sideBarHelpWidget);
        RightPaneWidget::instance()->setShown(true);
        return m_sideBarHelpWidget->currentViewer();
    }

    ORB_CHECK(actualLocation == HelpManager::HelpModeAlways);
    activateHelpMode();
    // activateHelpMode() has made sure that the central widget exists, but it may hold no page;
    // then a new one is created.
    if (HelpViewer *viewer = m_centralWidget->currentViewer())
        return viewer;
    return m_openPagesManager->createPage();
}

static bool isQtDocumentation(const QString &authority)
{
    return authority.startsWith(QLatin1String(Constants::QT_DOC_NAMESPACE_CURRENT))
            || authority.startsWith(QLatin1String(Constants::QT_DOC_NAMESPACE_HISTORIC));
}

// Starts with the first link and replaces it with the one from the Qt help file that has the
// highest number: of "org.qt-project.qtcore.5120" and "org.qt-project.qtcore.5150" the second
// wins. On equal numbers the earlier link stays. highlightId is filled when a link wins this way;
// otherwise, and for an empty map, it ends up empty.
QUrl HelpPlugin::pickBestLink(const QMap<QString, QUrl> &links, QString *highlightId)
{
    highlightId->clear();
    if (links.isEmpty())
        return QUrl();
    static const QRegularExpression firstNumber(QLatin1String("(\\d+)"));
    QUrl best = links.first();
    int version = 0;
    for (const QUrl &link : links) {
        const QString authority = link.authority();
        if (!isQtDocumentation(authority))
            continue;
        const QRegularExpressionMatch match = firstNumber.match(authority);
        if (!match.hasMatch())
            continue;
        // Digits too long for an int are read as 0, which cannot beat the starting value.
        const int linkVersion = match.captured(1).toInt();
        if (linkVersion > version) {
            best = link;
            version = linkVersion;
            *highlightId = link.fragment();
        }
    }
    return best;
}

// The id is escaped, so that one like "operator<" is shown as text and does not start a tag.
QString HelpPlugin::noDocumentationPage(const QString &id)
{
    const QString color = Utils::globalTheme()->color(Utils::Theme::TextColorNormal).name();
    // One pass, so that an id with "%2" in it stays as typed.
    return tr("<html><head><title>No Documentation</title></head><body><br/><center>"
              "<font color=\"%1\"><b>%2</b></font><br/><font color=\"%3\">"
              "No documentation available.</font></center></body></html>")
            .arg(color, id.toHtmlEscaped(), color);
}

void HelpPlugin::showContextHelp()
{
    // The id of a tool tip goes before that of the current context object, which is asked only if
    // the tip gives none.
    QString id = Utils::ToolTip::contextHelpId();
    if (id.isEmpty()) {
        if (IContext *context = ICore::currentContextObject())
            id = context->contextHelpId();
    }

    // Only now: a new help window may take the focus.
    HelpViewer *viewer = viewerForLocation(LocalHelpManager::contextHelpOption());
    ORB_ASSERT(viewer, return);

    QMap<QString, QUrl> links = HelpManager::linksForIdentifier(id);
    // An id may itself be a link.
    if (links.isEmpty() && LocalHelpManager::isSupportedUrl(id))
        links.insert(id, QUrl(id, QUrl::TolerantMode));

    const QUrl source = pickBestLink(links, &m_contextHelpHighlightId);
    if (!source.isValid()) {
        // Replaces the address of the earlier page, so that a later request for that page is not
        // taken for one already on show.
        viewer->setSource(QUrl(QLatin1String("about:blank")));
        viewer->setHtml(noDocumentationPage(id));
        return;
    }
    // The comparison includes the fragment: two anchors in one page count as different and go
    // through setSource(). Only a repeated request for the very same link just scrolls.
    if (source != viewer->source()) {
        viewer->stop();
        viewer->setSource(source); // its loadFinished highlights
    } else {
        viewer->scrollToAnchor(source.fragment());
    }
    viewer->setFocus();
    ICore::raiseWindow(viewer);
}

// Runs after each page load in the connected viewers, but acts only while an id from
// pickBestLink() is waiting. The id is cleared after use, so pages the user goes on to from there
// are not highlighted.
void HelpPlugin::highlightSearchTermsInContextHelp()
{
    if (m_contextHelpHighlightId.isEmpty())
        return;
    HelpViewer *viewer = viewerForLocation(LocalHelpManager::contextHelpOption());
    ORB_ASSERT(viewer, return);
    viewer->highlightId(m_contextHelpHighlightId);
    m_contextHelpHighlightId.clear();
}

QString HelpPlugin::onlineAddress(const QUrl &url)
{
    const QString address = url.toString();
    const QString qthelp = QLatin1String("qthelp://");
    bool qtDocumentation = false;
    for (const char *prefix : {Constants::QT_DOC_NAMESPACE_CURRENT,
                               Constants::QT_DOC_NAMESPACE_HISTORIC,
                               Constants::QT_DOC_NAMESPACE_OLDEST}) {
        if (address.startsWith(qthelp + QLatin1String(prefix)))
            qtDocumentation = true;
    }
    if (!qtDocumentation)
        return address;
    // The manual's namespace begins with the current Qt prefix, so it has passed the test above
    // and needs its own folder here.
    const bool productManual = url.authority()
            == QLatin1String(Constants::PRODUCT_MANUAL_NAMESPACE);
    // Keeps just the part from the last slash on. The page "/qtcore/qstring.html" of
    // "org.qt-project.qtcore.5150" becomes "latest/qstring.html" under the online base, and the
    // manual's "/doc/technical-support.html" becomes "orbelin/technical-support.html".
    return QLatin1String(Constants::QT_DOC_ONLINE_BASE)
            + QLatin1String(productManual ? Constants::PRODUCT_ONLINE_FOLDER : "latest")
            + address.mid(address.lastIndexOf(QLatin1Char('/')));
}

void HelpPlugin::handleHelpRequest(const QUrl &url, HelpManager::HelpViewerLocation location)
{
    // True means that the link has been dealt with elsewhere, so no help viewer is opened or
    // brought forward for it.
    if (HelpViewer::openExternally(url))
        return;
    QString address = url.toString();
    // A page found in the registered help files keeps its address. For one not found,
    // onlineAddress() changes just the addresses with a Qt prefix and returns others as they are.
    if (!HelpManager::findFile(url).isValid())
        address = onlineAddress(url);

    HelpViewer *viewer = viewerForLocation(location);
    ORB_ASSERT(viewer, return);
    viewer->setSource(QUrl(address));
    ICore::raiseWindow(viewer);
}

void HelpPlugin::showLinkInHelpMode(const QUrl &source)
{
    // Has to come first: it builds the central widget if there is none yet, and the lines below
    // use it without a check.
    activateHelpMode();
    ICore::raiseWindow(m_helpMode->widget());
    m_centralWidget->setSource(source);
    m_centralWidget->setFocus();
}

void HelpPlugin::showLinksInHelpMode(const QMap<QString, QUrl> &links, const QString &key)
{
    activateHelpMode();
    ICore::raiseWindow(m_helpMode->widget());
    m_centralWidget->chooseTopic(links, key, false);
}

void HelpPlugin::slotHideRightPane()
{
    RightPaneWidget::instance()->setShown(false);
}

void HelpPlugin::updateSideBarSource()
{
    if (!m_centralWidget)
        return;
    if (HelpViewer *viewer = m_centralWidget->currentViewer()) {
        if (viewer->source().isValid())
            updateSideBarSource(viewer->source());
    }
}

void HelpPlugin::updateSideBarSource(const QUrl &newUrl)
{
    // After the Help mode's own page change has finished.
    if (m_sideBarHelpWidget) {
        // The method is found by name at run time, so setSource() must remain invokable. If the
        // viewer is deleted before the queued call is delivered, Qt drops the call.
        QMetaObject::invokeMethod(m_sideBarHelpWidget->currentViewer(), "setSource",
                                  Qt::QueuedConnection, Q_ARG(QUrl, newUrl));
    }
}

void HelpPlugin::slotOpenSupportPage()
{
    // Opens in the Help mode whatever place is set for context help, because showLinkInHelpMode()
    // does not ask viewerForLocation().
    showLinkInHelpMode(QUrl(QLatin1String("qthelp://")
                            + QLatin1String(Constants::PRODUCT_MANUAL_NAMESPACE)
                            + QLatin1String("/doc/technical-support.html")));
}

void HelpPlugin::slotReportBug()
{
    // Not a qthelp address, so the handler set in initialize() does not catch it and the desktop
    // opens it.
    QDesktopServices::openUrl(QUrl(QLatin1String(Constants::PRODUCT_BUG_TRACKER)));
}

} // namespace Help::Internal
