// Restoring a session at start-up: 100 and then 300 projects, each with three
// kits of three build configurations, read back from their session and user
// files, from restoreSession until the session manager reports sessionLoaded.
// Each size runs bare and then with the Projects mode window (with the
// plugin's panels) and the kit and target selector listening, as in the
// running program; the figures are medians of a few restores. 100 projects
// should take at most 1 s either way.
// Run by hand: bench_sessionrestore [--runs N]   (N restores a row, default 5)

#include <testlib/benchreport.h>
#include <testlib/kitenvironment.h>
#include <testlib/testprojectmanager.h>

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/miniprojecttargetselector.h>
#include <projectexplorer/panelfactory.h>
#include <projectexplorer/projectconfiguration.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectsettingspanels.h>
#include <projectexplorer/projectsmode.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionrestore.h>
#include <projectexplorer/target.h>
#include <projectexplorer/targetsettingspanel.h>
#include <projectexplorer/unconfiguredprojectpanel.h>

#include <extensionsystem/iplugin.h>

#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ProjectExplorer;

namespace {

const char kMimeType[] = "application/x-vortane-benchproject";
const char kBuildConfigurationId[] = "Bench.BuildConfiguration";
const int kitCount = 3;
const QStringList configurationNames = {"Debug", "Release", "Profile"};

class BenchBuildConfiguration : public BuildConfiguration
{
public:
    explicit BenchBuildConfiguration(Target *target)
        : BuildConfiguration(target, Core::Id(kBuildConfigurationId))
    {}
    NamedWidget *createConfigWidget() override { return nullptr; }
    BuildType buildType() const override { return Debug; }
};

// Restores the build configurations the benchmark wrote.
class BenchBuildFactory : public IBuildConfigurationFactory
{
public:
    int priority(const Kit *, const QString &) const override { return 0; }
    int priority(const Target *) const override { return 0; }
    QList<BuildInfo *> availableBuilds(const Target *) const override { return {}; }
    QList<BuildInfo *> availableSetups(const Kit *, const QString &) const override { return {}; }
    BuildConfiguration *create(Target *, const BuildInfo *) const override { return nullptr; }
    bool canRestore(const Target *, const QVariantMap &map) const override
    {
        return idFromMap(map) == Core::Id(kBuildConfigurationId);
    }
    BuildConfiguration *restore(Target *parent, const QVariantMap &map) override
    {
        auto bc = new BenchBuildConfiguration(parent);
        if (bc->fromMap(map))
            return bc;
        delete bc;
        return nullptr;
    }
    bool canClone(const Target *, BuildConfiguration *) const override { return false; }
    BuildConfiguration *clone(Target *, BuildConfiguration *) override { return nullptr; }
};

// Writes the session `name` of `count` projects with their user files.
bool writeSession(const QString &folder, const QString &name, int count,
                  const QList<Kit *> &kits)
{
    if (!SessionManager::createSession(name) || !SessionManager::loadSession(name))
        return false;
    QStringList files;
    for (int p = 0; p < count; ++p) {
        const QString file = QString::fromLatin1("%1/%2/p%3.benchproj").arg(folder, name).arg(p);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile project(file);
        if (!project.open(QIODevice::WriteOnly))
            return false;
        files << file;
    }
    const ProjectExplorerPlugin::OpenProjectResult opened
            = ProjectExplorerPlugin::openProjects(files);
    if (opened.projects().size() != count)
        return false;
    for (Project *project : opened.projects()) {
        for (Kit *kit : kits) {
            auto target = new Target(project, kit);
            for (const QString &configuration : configurationNames) {
                auto bc = new BenchBuildConfiguration(target);
                bc->setDisplayName(configuration);
                target->addBuildConfiguration(bc);
            }
            project->addTarget(target);
        }
        project->saveSettings();
    }
    return SessionManager::save();
}

// Owns what the Projects mode hands to its plugin.
class BenchPlugin : public ExtensionSystem::IPlugin
{
public:
    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
};

// The Projects mode window and the kit and target selector, set up as the
// project explorer plugin does: the window is a hidden page of the mode stack
// (the session comes back in the Edit mode), the selector a hidden popup of
// the shown main window, its button action enabled while there are projects.
class ProjectUi
{
public:
    ProjectUi()
    {
        auto layout = new QVBoxLayout(&m_mainWindow);
        auto modeStack = new QStackedWidget;
        layout->addWidget(modeStack);
        modeStack->addWidget(new QWidget); // the Edit mode
        Internal::createProjectsMode(&m_plugin);
        const QList<ProjectsMode *> modes
                = ExtensionSystem::PluginManager::objectsOfType<ProjectsMode>();
        modeStack->addWidget(modes.value(0)->widget());

        auto projectAction = new QAction(&m_mainWindow);
        projectAction->setCheckable(true);
        projectAction->setEnabled(false);
        auto selector = new Internal::MiniProjectTargetSelector(projectAction, &m_mainWindow);
        QObject::connect(projectAction, &QAction::triggered, selector, &QWidget::show);
        const auto updateEnabled = [projectAction] {
            projectAction->setEnabled(SessionManager::hasProjects());
        };
        SessionManager *session = SessionManager::instance();
        QObject::connect(session, &SessionManager::projectAdded, projectAction, updateEnabled);
        QObject::connect(session, &SessionManager::projectRemoved, projectAction, updateEnabled);

        m_mainWindow.resize(1200, 800);
        m_mainWindow.show();
    }

    ~ProjectUi() { Internal::shutDownProjectsMode(); }

private:
    QWidget m_mainWindow;
    BenchPlugin m_plugin; // goes first: the window leaves the mode stack
};

int runCount(const QStringList &arguments)
{
    const int index = arguments.indexOf(QLatin1String("--runs"));
    const int runs = index < 0 ? 5 : arguments.value(index + 1).toInt();
    return qMax(1, runs);
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;

    TestLib::KitEnvironment kitEnvironment(dir.path());
    kitEnvironment.startKitManager();
    kitEnvironment.loadKits();
    QList<Kit *> kits;
    for (int k = 0; k < kitCount; ++k)
        kits << TestLib::KitEnvironment::addKit(QString::fromLatin1("Kit %1").arg(k));

    if (!TestLib::addMimeTypes(dir.filePath("benchtypes.xml"), {{kMimeType, "*.benchproj"}}))
        return 2;
    TestLib::TestProjectManager manager(kMimeType);
    BenchBuildFactory factory;
    ExtensionSystem::PluginManager::addObject(&manager);
    ExtensionSystem::PluginManager::addObject(&factory);

    // The default theme, as the core installs it before the window is made.
    Q_INIT_RESOURCE(themes);
    auto theme = new Utils::Theme(QLatin1String("default"), &app);
    QSettings themeFile(QLatin1String(":/themes/default.orbelintheme"), QSettings::IniFormat);
    theme->readSettings(themeFile);
    Utils::setGlobalTheme(theme);

    // The panels the plugin registers: the window asks each whether it applies
    // to a project and makes the startup project's first one.
    Internal::registerProjectSettingsPanels();
    Internal::registerTargetSettingsPanel();
    Internal::registerConfigureProjectPanel();

    const int runs = runCount(app.arguments());
    int failures = 0;
    {
        BuildManager buildManager;
        SessionManager session;
        for (const int count : {100, 300}) {
            const QString name = QString::fromLatin1("bench%1").arg(count);
            if (!writeSession(dir.path(), name, count, kits)
                    || !SessionManager::loadSession(QLatin1String("default"))) {
                std::printf("FAIL: could not write the session of %d projects\n", count);
                return 2;
            }

            for (const bool withUi : {false, true}) {
                std::unique_ptr<ProjectUi> ui(withUi ? new ProjectUi : nullptr);
                std::vector<qint64> restores;
                std::vector<qint64> closings;
                int configurations = 0;
                for (int run = 0; run < runs; ++run) {
                    QElapsedTimer clock;
                    qint64 loadedMs = -1;
                    const QMetaObject::Connection loaded = QObject::connect(
                            &session, &SessionManager::sessionLoaded,
                            [&] { loadedMs = clock.elapsed(); });
                    clock.start();
                    Internal::restoreSession(name, {});
                    QObject::disconnect(loaded);
                    restores.push_back(loadedMs);

                    configurations = 0;
                    for (Project *project : SessionManager::projects()) {
                        for (Target *target : project->targets())
                            configurations += target->buildConfigurations().size();
                    }

                    QElapsedTimer closing;
                    closing.start();
                    SessionManager::loadSession(QLatin1String("default"));
                    closings.push_back(closing.elapsed());
                }

                const int expected = count * kitCount * configurationNames.size();
                const qint64 loadedMs = median(restores);
                const QByteArray what
                        = QString::fromLatin1("%1 projects x 3 kits x 3 configurations, %2")
                                  .arg(count)
                                  .arg(QLatin1String(withUi ? "window and selector" : "bare"))
                                  .toLatin1();
                TestLib::reportTime(what.constData(), loadedMs, count == 100 ? 1000 : 3000);
                QStringList all;
                for (const qint64 ms : restores)
                    all << QString::number(ms);
                std::printf("  median of %d restores (%s ms), %d build configurations (of %d), "
                            "closing again (switch to \"default\") %lld ms, peak memory %lld KiB\n",
                            runs, qPrintable(all.join(QLatin1Char(' '))), configurations,
                            expected, static_cast<long long>(median(closings)),
                            static_cast<long long>(TestLib::peakMemoryKiB()));
                if (configurations != expected || *std::min_element(restores.begin(),
                                                                     restores.end()) < 0
                        || (count == 100 && loadedMs > 1000)) {
                    ++failures;
                }
            }
        }
    }
    PanelFactory::destroyFactories();
    ExtensionSystem::PluginManager::removeObject(&factory);
    ExtensionSystem::PluginManager::removeObject(&manager);
    return failures ? 1 : 0;
}
