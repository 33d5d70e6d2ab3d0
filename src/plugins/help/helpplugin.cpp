#include "helpplugin.h"

#include "docsettingspage.h"
#include "filtersettingspage.h"
#include "generalsettingspage.h"
#include "helpconstants.h"
#include "helpfindsupport.h"
#include "helpindexfilter.h"
#include "localhelpmanager.h"
#include "qhelpengine.h"
#include "remotehelpfilter.h"
#include "textbrowserhelpviewer.h"

#include <aggregation/aggregate.h>
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <utils/imagecache.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <functional>
#include <utility>

using namespace Core;

namespace Help::Internal {

HelpPlugin::HelpPlugin() = default;

HelpPlugin::~HelpPlugin()
{
    delete m_localHelpManager;
}

HelpViewer *HelpPlugin::createHelpViewer(qreal zoom)
{
    using Factory = std::function<HelpViewer *()>;
    static const std::pair<const char *, Factory> backends[] = {
        {"textbrowser", [] { return new TextBrowserHelpViewer; }},
    };
    Factory factory = backends[0].second;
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
    QObject::connect(LocalHelpManager::instance(), &LocalHelpManager::fallbackFontChanged,
                     viewer, &HelpViewer::setViewerFont);
    viewer->setScale(zoom);

    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(viewer);
    aggregate->add(new HelpViewerFindSupport(viewer));
    return viewer;
}

bool HelpPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    loadTranslations();
    m_localHelpManager = new LocalHelpManager(this);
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

    QDesktopServices::setUrlHandler(QLatin1String("qthelp"), helpManager, "handleHelpRequest");
    return true;
}

void HelpPlugin::extensionsInitialized()
{
    HelpManager::registerDocumentation({});
}

ExtensionSystem::IPlugin::ShutdownMode HelpPlugin::aboutToShutdown()
{
    QDesktopServices::unsetUrlHandler(QLatin1String("qthelp"));
    return Synchronous;
}

void HelpPlugin::loadTranslations()
{
    const QString language = ICore::userInterfaceLanguage();
    if (language.isEmpty())
        return;
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const QString ownDir = ICore::resourcePath() + QLatin1String("/translations");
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
    addAutoReleasedObject(new GeneralSettingsPage);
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
}

void HelpPlugin::createLocatorFilters()
{
    m_indexFilter = new HelpIndexFilter;
    addAutoReleasedObject(m_indexFilter);
    m_remoteFilter = new RemoteHelpFilter;
    addAutoReleasedObject(m_remoteFilter);
}

void HelpPlugin::installUnfilteredFilter()
{
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    const QString internalName = QString::fromLatin1("Orbelin %1.%2.%3").arg(3).arg(6).arg(1);
    static const QRegularExpression olderVersion(
            QRegularExpression::anchoredPattern(QLatin1String("Orbelin \\d*\\.\\d*\\.\\d*")));
    for (const QString &filter : engine.customFilters()) {
        if (filter != internalName && olderVersion.match(filter).hasMatch())
            engine.removeCustomFilter(filter);
    }

    if (engine.customValue(QLatin1String("UnfilteredFilterInserted")).toInt() == 1) {
        const QString previous = engine.customValue(QLatin1String("UnfilteredFilterName"))
                                         .toString();
        if (!previous.isEmpty())
            engine.removeCustomFilter(previous);
    }

    const QString unfiltered = tr("Unfiltered");
    engine.removeCustomFilter(unfiltered);
    engine.addCustomFilter(unfiltered, {});
    engine.setCustomValue(QLatin1String("UnfilteredFilterInserted"), 1);
    engine.setCustomValue(QLatin1String("UnfilteredFilterName"), unfiltered);
    engine.setCurrentFilter(unfiltered);

    LocalHelpManager::rebuildFilterModel();
    // Every later set-up may bring other filters.
    static QMetaObject::Connection rebuildOnSetup;
    if (!rebuildOnSetup) {
        rebuildOnSetup = connect(&engine, &QHelpEngineCore::setupFinished,
                                 &engine, &LocalHelpManager::rebuildFilterModel);
    }
}

void HelpPlugin::showContextHelp()
{
}

void HelpPlugin::activateIndex()
{
}

void HelpPlugin::activateContents()
{
}

void HelpPlugin::setupHelpEngineIfNeeded()
{
    LocalHelpManager::markEngineStale();
    if (LocalHelpManager::contextHelpOption() == HelpManager::ExternalWindowAlways)
        LocalHelpManager::prepareHelpEngine();
}

void HelpPlugin::handleHelpRequest(const QUrl &url, HelpManager::HelpViewerLocation location)
{
    Q_UNUSED(url)
    Q_UNUSED(location)
}

void HelpPlugin::slotOpenSupportPage()
{
}

void HelpPlugin::slotReportBug()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(Constants::PRODUCT_BUG_TRACKER)));
}

} // namespace Help::Internal
