/*
 * Runs the real program inside the test process and checks its state after start-up and after
 * shut-down. initTestCase prepares a runtime folder, a settings file and a project folder, then
 * starts the program with lookAtPlugin as callback. That function checks nothing itself: it files
 * its findings in the shared map seen, which startUp later compares row by row. It also hooks up
 * removedProjects, which goes on collecting while the program closes and is checked last. The
 * later slots therefore depend on initTestCase having run to its end.
 */
#include "startup.h"

#include <testlib/fakeproject.h>
#include <testlib/runvortane.h>

#include <core/imode.h>
#include <core/modemanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/kitinformation.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/recentprojects.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/toolchainmanager.h>

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// What the running program showed, by key.
QMap<QString, QVariant> seen;
// The projects the session let go of, in order, also during shut-down.
QStringList removedProjects;

QString yesNo(bool value)
{
    return value ? "yes" : "no";
}

// Runs as the callback of the started program, outside the slots that judge the results, so it
// stores values under the same key texts that startUp_data lists. A key changed here must be
// changed there too.
void lookAtPlugin(const QString &folder)
{
    ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance();
    seen.insert("plugin in pool",
                yesNo(plugin && ExtensionSystem::PluginManager::allObjects().contains(plugin)));
    QStringList kinds;
    // Keeps just the classes of the ProjectExplorer namespace, so kit informations from elsewhere
    // do not disturb the expected text. "ProjectExplorer::SysRootKitInformation" becomes
    // "SysRootKitInformation", and sorting makes the result independent of registration order.
    for (KitInformation *information : KitManager::kitInformation()) {
        const QString name = QString::fromLatin1(information->metaObject()->className());
        if (name.startsWith("ProjectExplorer::"))
            kinds << name.section("::", -1);
    }
    kinds.sort();
    seen.insert("kit informations", kinds.join('|'));
    seen.insert("devices loaded", yesNo(DeviceManager::instance()->isLoaded()));
    seen.insert("desktop device",
                yesNo(!DeviceManager::instance()->find(Core::Id("Desktop Device")).isNull()));
    seen.insert("tool chains loaded", yesNo(ToolChainManager::isLoaded()));
    seen.insert("kits loaded", yesNo(KitManager::isLoaded()));

    QStringList recent;
    for (const Internal::RecentProject &entry : Internal::recentProjects())
        recent << entry.second;
    seen.insert("recent projects", recent.join('|'));

    // Only a different record is announced.
    QSignalSpy changed(plugin, &ProjectExplorerPlugin::settingsChanged);
    // The spy counts up over the whole sequence: sending the unchanged copy leaves it at 0, and
    // the flipped flag brings it to 1.
    Internal::ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    seen.insert("settingsChanged for the same record", changed.count());
    settings.showCompilerOutput = !settings.showCompilerOutput;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    seen.insert("settingsChanged for a different record", changed.count());
    // Puts the flag back to its first value. Both counts have been taken by now, so this update
    // does not affect them.
    settings.showCompilerOutput = !settings.showCompilerOutput;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);

    // A missing mode gives "no" in both lookups below, so it is the "yes" expected once a project
    // is open that proves the mode exists.
    Core::IMode *mode = Core::ModeManager::mode(Core::Id("Project"));
    seen.insert("Projects mode without projects", yesNo(mode && mode->isEnabled()));
    // Connected without a context object, so the lambda stays active after this function returns
    // and still hears removals during shut-down. It writes to a global for the same reason.
    QObject::connect(SessionManager::instance(), &SessionManager::projectRemoved,
                     [](Project *project) { removedProjects << project->displayName(); });
    // Left open for the shut-down to close.
    SessionManager::addProject(new TestLib::FakeProject("Left", {}, folder + "/Left.pro"));
    seen.insert("Projects mode with a project", yesNo(mode && mode->isEnabled()));
}

} // namespace

// Starts the whole program once and looks at what the project explorer set up.
class tst_ProjectExplorerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp_data();
    void startUp();
    void shutDownClosesProjects();

private:
    QTemporaryDir m_root;
};

void tst_ProjectExplorerPlugin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    const QString folder = m_root.filePath("projects");
    QVERIFY(QDir().mkpath(folder));
    // An empty file is enough, since the list of recent projects needs it to exist, not to have
    // content.
    QFile existing(folder + "/Kept.pro");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // A project file that is gone is dropped from the list.
    const QString settingsPath = m_root.filePath("settings");
    // The two lists belong together by position: "Gone" names Gone.pro, which is never created,
    // and "Kept" names the file made above. After start-up just "Kept" is expected.
    QVERIFY(TestLib::writeUserSettings(
            settingsPath,
            {{"ProjectExplorer/RecentProjects/FileNames",
              QStringList({folder + "/Gone.pro", existing.fileName()})},
             {"ProjectExplorer/RecentProjects/DisplayNames", QStringList({"Gone", "Kept"})}}));
    // Returns with the exit code once the program has ended, so both globals are filled before the
    // next slot runs. The folder is captured by value.
    const int exitCode = TestLib::runVortaneUntilOpened(
            "tst_projectexplorerplugin", settingsPath, [folder] { lookAtPlugin(folder); });
    QCOMPARE(exitCode, 0);
}

void tst_ProjectExplorerPlugin::startUp_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    // The key serves as row name and as lookup key, so a failing row names the value that was
    // wrong.
    const auto row = [](const QString &key, const QVariant &expected) {
        QTest::newRow(qPrintable(key)) << key << expected;
    };
    row("plugin in pool", "yes");
    row("kit informations", "DeviceKitInformation|DeviceTypeKitInformation|"
                            "EnvironmentKitInformation|SysRootKitInformation|"
                            "ToolChainKitInformation");
    row("devices loaded", "yes");
    row("desktop device", "yes");
    row("tool chains loaded", "yes");
    row("kits loaded", "yes");
    row("recent projects", "Kept");
    row("settingsChanged for the same record", 0);
    row("settingsChanged for a different record", 1);
    row("Projects mode without projects", "no");
    row("Projects mode with a project", "yes");
}

void tst_ProjectExplorerPlugin::startUp()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // Without this check a key that was never stored would yield an invalid QVariant, which
    // compares below as an empty text and hides the real cause.
    QVERIFY2(seen.contains(key), qPrintable("never looked at: " + key));
    // Compared as text because the map holds both strings and numbers: a count of 0 becomes "0" on
    // both sides.
    QCOMPARE(seen.value(key).toString(), expected.toString());
}

// The project was added in lookAtPlugin and not closed there, so its name can only come from the
// closing session.
void tst_ProjectExplorerPlugin::shutDownClosesProjects()
{
    QCOMPARE(removedProjects, QStringList({"Left"}));
}

// Creates no application object here. Qt allows one at a time, and the program is started within
// this same process.
QTEST_APPLESS_MAIN(tst_ProjectExplorerPlugin)

#include "tst_projectexplorerplugin.moc"
