#include "startup.h"

#include "messageboxes.h"
#include "qtsingleapplication.h"
#include "resources.h"
#include "startuprules.h"
#include "startuptexts.h"
#include "translations.h"
#include "usersettings.h"

#include <core/coreplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace ExtensionSystem;
using SharedTools::QtSingleApplication;

namespace {

const char appId[] = "Vortane";
const char pluginIID[] = "org.skelbproject.Orbelin.OrbelinPlugin";
const int forwardTimeoutMs = 5000;

// Option name to whether it takes an argument.
QMap<QString, bool> applicationOptions()
{
    return {
        {QLatin1String("-h"), false},
        {QLatin1String("-help"), false},
        {QLatin1String("/h"), false},
        {QLatin1String("--help"), false},
        {QLatin1String("-version"), false},
        {QLatin1String("-client"), false},
        {QLatin1String("-pid"), true},
        {QLatin1String("-block"), false},
    };
}

QString executableBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

PluginSpec *findCorePlugin()
{
    const QVector<PluginSpec *> plugins = PluginManager::plugins();
    const auto it = std::find_if(plugins.cbegin(), plugins.cend(), [](const PluginSpec *spec) {
        return spec->name() == QLatin1String("Core");
    });
    return it == plugins.cend() ? nullptr : *it;
}

bool wantsHelp(const QMap<QString, QString> &foundAppOptions)
{
    return foundAppOptions.contains(QLatin1String("-h"))
            || foundAppOptions.contains(QLatin1String("-help"))
            || foundAppOptions.contains(QLatin1String("/h"))
            || foundAppOptions.contains(QLatin1String("--help"));
}

qint64 targetProcessId(const QMap<QString, QString> &foundAppOptions)
{
    const auto it = foundAppOptions.constFind(QLatin1String("-pid"));
    if (it == foundAppOptions.constEnd())
        return -1;
    bool ok = false;
    const qint64 pid = it.value().toLongLong(&ok, 10);
    return ok ? pid : -1;
}

// Hands the command line to a running instance when "-client", "-pid" or
// "-block" asks for it; otherwise a second start runs as an instance of its
// own. Returns the exit code when this start ends here.
std::optional<int> forwardToRunningInstance(QtSingleApplication &app,
                                            const QMap<QString, QString> &foundAppOptions)
{
    const qint64 pid = targetProcessId(foundAppOptions);
    const bool block = foundAppOptions.contains(QLatin1String("-block"));
    if (!app.isRunning()
            || (pid == -1 && !block && !foundAppOptions.contains(QLatin1String("-client")))) {
        return std::nullopt;
    }

    app.setBlock(block);
    const QString message = PluginManager::serializedArguments();
    if (app.sendMessage(message, forwardTimeoutMs, pid))
        return 0;
    while (app.isRunning(pid)) {
        switch (askAfterForwardFailure()) {
        case QMessageBox::Retry:
            if (app.sendMessage(message, forwardTimeoutMs, pid))
                return 0;
            break;
        case QMessageBox::No:
            return -1;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A test start without a settings path gets a fresh folder, removed with the
// returned object. Fails when that folder cannot be made.
bool setUpSettingsLocations(const ArgumentScan &scan,
                            std::unique_ptr<QTemporaryDir> *temporarySettings)
{
    QString settingsPath = scan.settingsPath;
    if (settingsPath.isEmpty() && scan.testMode) {
        *temporarySettings = std::make_unique<QTemporaryDir>(
            QDir::cleanPath(QDir::tempPath() + QLatin1String("/orb-test-settings-XXXXXX")));
        if (!(*temporarySettings)->isValid())
            return false;
        settingsPath = (*temporarySettings)->path();
    }
    if (!settingsPath.isEmpty())
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, installationDataPath());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    return true;
}

// Whether the Core plugin, as read, can start; if not, why.
bool coreIsUsable(const PluginSpec *coreSpec, const QStringList &pluginPaths, QString *reason)
{
    if (!coreSpec) {
        const QString paths = QDir::toNativeSeparators(pluginPaths.join(QLatin1Char(',')));
        *reason = QCoreApplication::translate("Application", "Could not find Core plugin in %1")
                .arg(paths);
        return false;
    }
    if (!coreSpec->isEffectivelyEnabled()) {
        *reason = QCoreApplication::translate("Application", "Core plugin is disabled.");
        return false;
    }
    if (coreSpec->hasError()) {
        *reason = coreSpec->errorString();
        return false;
    }
    return true;
}

void connectRunningApplication(QtSingleApplication &app, PluginManager &pluginManager,
                               PluginSpec *coreSpec)
{
    QObject::connect(&app, &QtSingleApplication::messageReceived,
                     &pluginManager, &PluginManager::remoteArguments);
    auto core = qobject_cast<Core::Internal::CorePlugin *>(coreSpec->plugin());
    ORB_CHECK(core);
    if (core) {
        QObject::connect(&app, &QtSingleApplication::fileOpenRequest,
                         core, &Core::Internal::CorePlugin::fileOpenRequest);
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     &pluginManager, &PluginManager::shutdown);
}

// The system's fonts, which the first widget that measures text needs, are
// read in the pool while the plugins load.
void prepareFirstWindowInPool()
{
    QThreadPool::globalInstance()->start([] { QFontDatabase().families(); });
}

bool endsProcessWhenRunEnds = false;

// Everything from the resources to the end of the event loop. Its objects,
// the plugin manager with the settings it writes when deleted among them, are
// gone when it returns.
int runInApplication(QtSingleApplication &app,
                     const std::function<void()> &aboutToRunEventLoop)
{
    registerResources();
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    QStringList arguments = QCoreApplication::arguments();
    const ArgumentScan scan = scanArguments(&arguments);

    std::unique_ptr<QTemporaryDir> temporarySettings;
    if (!setUpSettingsLocations(scan, &temporarySettings))
        return 1;

    QSettings *userSettings = openUserSettingsWithMigration();
    auto installSettings = new QSettings(QSettings::IniFormat, QSettings::SystemScope,
                                         QLatin1String("SkelbProject"), QLatin1String("Vortane"));

    PluginManager pluginManager;
    PluginManager::setPluginIID(QLatin1String(pluginIID));
    PluginManager::setGlobalSettings(installSettings);
    PluginManager::setSettings(userSettings);

    // Declared after the plugin manager, so that they go first.
    QTranslator appTranslator;
    QTranslator qtTranslator;
    installTranslators(&appTranslator, &qtTranslator, userSettings);

    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const QStringList pluginPaths = defaultPluginSearchPaths() + scan.customPluginPaths;
    PluginManager::setPluginPaths(pluginPaths);

    QMap<QString, QString> foundAppOptions;
    if (arguments.size() > 1) {
        QString errorMessage;
        if (!PluginManager::parseOptions(arguments, applicationOptions(), &foundAppOptions,
                                         &errorMessage)) {
            showCriticalBox(errorMessage);
            showUsageText(executableBaseName());
            return -1;
        }
    }

    PluginSpec *coreSpec = findCorePlugin();
    QString coreProblem;
    if (!coreIsUsable(coreSpec, pluginPaths, &coreProblem)) {
        showCriticalBox(coreLoadFailureMessage(coreProblem));
        return 1;
    }

    if (foundAppOptions.contains(QLatin1String("-version"))) {
        showVersionText(coreSpec);
        return 0;
    }
    if (wantsHelp(foundAppOptions)) {
        showUsageText(executableBaseName());
        return 0;
    }

    if (const std::optional<int> exitCode = forwardToRunningInstance(app, foundAppOptions))
        return *exitCode;

    // The system's file types are read while the plugins load.
    Utils::MimeDatabase::readAhead();
    PluginManager::loadPlugins();
    if (coreSpec->hasError()) {
        showCriticalBox(coreLoadFailureMessage(coreSpec->errorString()));
        return 1;
    }
    connectRunningApplication(app, pluginManager, coreSpec);

    if (aboutToRunEventLoop)
        aboutToRunEventLoop();
    return QCoreApplication::exec();
}

} // namespace

void endProcessWhenRunEnds()
{
    endsProcessWhenRunEnds = true;
}

int runVortane(int argc, char **argv, const std::function<void()> &aboutToRunEventLoop)
{
    if (highDpiScalingWanted())
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // No widget of ours draws with OpenGL; without this every top-level
    // window would load the GL driver when it is first shown, which costs
    // more start-up time and memory than anything else before the window maps.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QLoggingCategory::setFilterRules(QLatin1String("orb.*.debug=false"));

    QtSingleApplication app(QLatin1String(appId), argc, argv);
    QApplication::setStyle(QLatin1String("fusion"));
    QThreadPool *threadPool = QThreadPool::globalInstance();
    threadPool->setMaxThreadCount(globalThreadPoolMaximum(threadPool->maxThreadCount()));
    prepareFirstWindowInPool();
    const int exitCode = runInApplication(app, aboutToRunEventLoop);
    // Pool work that asks the application for its fonts ends before it does,
    // even when it quits at once (as with -version).
    if (!endsProcessWhenRunEnds) {
        threadPool->waitForDone();
        return exitCode;
    }
    // The application's destructor would join the idle pool threads, each
    // freeing its allocator caches, and the static destructors would free
    // the rest piece by piece; the system takes it all back at once. Pool
    // work still running is not waited for either: what writes was waited
    // for by its owner when the plugins were deleted, the rest only reads
    // and is ended with the process.
    // Another start must not find this one listed, nor its socket left behind.
    app.leaveInstanceList();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
