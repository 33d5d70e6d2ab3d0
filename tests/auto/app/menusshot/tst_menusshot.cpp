/*
 * Runs the whole program inside the test process with its own settings folder and records what a
 * user would find 200 ms after the core has opened. The callbacks write menus, shortcuts,
 * variables, commands, pool objects and a picture into one snapshot, then leave through the
 * program's own exit action. The comparisons wait until the run has returned, so a failed check
 * cannot cut the shutdown short. One table of commands serves both sides: it says which commands
 * to read and what they must look like. The settings file is read last, because it is checked as
 * the finished run leaves it.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// Filled inside the running program and compared after it has ended. Everything starts empty, so
// whatever lookAtMenus() does not reach fails its comparison later.
struct Look
{
    QStringList menus;
    QStringList buildEntries;
    // Keys have the form "File>New Project...". A separator without text gives "File>", and a
    // later entry with the same key replaces the earlier one.
    QMap<QString, QString> shortcuts;
    QMap<QString, QString> variables;
    // Holds the class names of the whole pool, other plugins' objects included; the test filters
    // them before comparing.
    QStringList poolOrder;
    // Keyed by CommandRow::id without the "ProjectExplorer." prefix; the values are in the form
    // commandLook() builds.
    QMap<QString, QString> commands;
};

struct CommandRow
{
    const char *id; // after "ProjectExplorer."
    const char *text;
    const char *shortcut;
    // True if the command must be registered for the project tree's context. False only asks that
    // this context is absent; other contexts are not told apart.
    bool tree;
};

// The plugin's commands in their order of registration.
const CommandRow commandRows[] = {
    {"NewProject", "New Project...", "Ctrl+Shift+N", false},
    {"Load", "Load Project...", "Ctrl+Shift+O", false},
    {"OpenFile", "Open File", "", true},
    {"SearchOnFileSystem", "Find in This Directory...", "", true},
    {"ShowInGraphicalShell", "Show in Explorer", "", true},
    {"OpenTerminalHere", "Open Command Prompt Here", "", true},
    {"NewSession", "Session Manager...", "", false},
    {"Unload", "Close Project", "", false},
    {"ClearSession", "Close All Projects and Editors", "", false},
    {"BuildSession", "Build All", "Ctrl+Shift+B", false},
    {"DeploySession", "Deploy All", "", false},
    {"RebuildSession", "Rebuild All", "", false},
    {"CleanSession", "Clean All", "", false},
    {"Build", "Build Project", "Ctrl+B", false},
    {"Deploy", "Deploy Project", "", false},
    {"Rebuild", "Rebuild Project", "", false},
    {"Clean", "Clean Project", "", false},
    {"CancelBuild", "Cancel Build", "", false},
    {"Run", "Run", "Ctrl+R", false},
    {"RunWithoutDeploy", "Run Without Deployment", "", false},
    {"BuildDependenciesCM", "Build", "", true},
    {"BuildCM", "Build Without Dependencies", "", true},
    {"RebuildDependenciesCM", "Rebuild", "", true},
    {"RebuildCM", "Rebuild Without Dependencies", "", true},
    {"CleanDependenciesCM", "Clean", "", true},
    {"CleanCM", "Clean Without Dependencies", "", true},
    {"BuildProjectOnly", "Build Without Dependencies", "", false},
    {"RebuildProjectOnly", "Rebuild Without Dependencies", "", false},
    {"DeployProjectOnly", "Deploy Without Dependencies", "", false},
    {"CleanProjectOnly", "Clean Without Dependencies", "", false},
    {"DeployCM", "Deploy", "", true},
    {"RunContextMenu", "Run", "", true},
    {"AddNewFile", "Add New...", "", true},
    {"AddExistingFiles", "Add Existing Files...", "", true},
    {"AddExistingDirectory", "Add Existing Directory...", "", true},
    {"AddNewSubproject", "New Subproject...", "", true},
    {"UnloadCM", "Close Project", "", true},
    {"RemoveFile", "Remove File...", "Del", true},
    {"RemoveProject", "Remove Project...", "", true},
    {"DeleteFile", "Delete File...", "Del", true},
    {"RenameFile", "Rename...", "", true},
    {"SetStartup", "Set as Active Project", "", true},
    {"CollapseAll", "Collapse All", "", true},
    {"SelectTarget", "Open Build and Run Kit Selector...", "", false},
    {"SelectTargetQuick", "Quick Switch Kit Selector", "Ctrl+T", false},
};

// Folds three properties into one string, so one comparison covers them and a failure prints them
// together. The row "Build" gives "Build Project|Ctrl+B|global". The recorded and the expected
// side both come through here, so their formats cannot drift apart.
QString commandLook(const QString &text, const QString &shortcut, bool tree)
{
    return text + '|' + shortcut + '|' + (tree ? "tree" : "global");
}

// Drops the mnemonic markers, so "&File" becomes "File". It takes out every ampersand, also a
// doubled one that stands for a shown "&".
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The entries of a menu as they are shown: "-" for a separator.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // Hidden actions are left out, hidden separators too, so the result depends on the state
        // at the moment of the call.
        if (action->isVisible())
            texts << (action->isSeparator() ? QString("-") : plain(action->text()));
    }
    return texts;
}

void lookAtMenus(Look *look, const QString &shotPath)
{
    auto window = qobject_cast<QMainWindow *>(ICore::mainWindow());
    // Without a main window the snapshot stays empty, and the comparison of the menu names reports
    // it.
    if (!window)
        return;
    for (QAction *action : window->menuBar()->actions()) {
        // Visibility decides only whether the name is listed; the entries of a hidden menu are
        // still read below.
        if (action->isVisible())
            look->menus << plain(action->text());
        if (!action->menu())
            continue;
        if (plain(action->text()) == "Build")
            look->buildEntries = entries(action->menu());
        // Takes direct entries only and does not descend into submenus. Hidden entries are
        // included here, unlike in buildEntries.
        for (QAction *entry : action->menu()->actions()) {
            look->shortcuts.insert(plain(action->text()) + '>' + plain(entry->text()),
                                   entry->shortcut().toString());
        }
    }
    for (const char *name : {"CurrentBuild:Type", "CurrentDevice:HostAddress",
                             "CurrentDevice:SshPort", "CurrentDevice:UserName",
                             "CurrentDevice:PrivateKeyFile", "CurrentProject:Name"}) {
        // Stored even when the value is empty, so that contains() can later tell a variable that
        // was read from one that was never reached.
        look->variables.insert(name, Utils::globalMacroExpander()->value(name));
    }
    for (const CommandRow &row : commandRows) {
        const QString id = QLatin1String("ProjectExplorer.") + QLatin1String(row.id);
        Command *command = ActionManager::command(Id::fromString(id));
        // An unregistered command leaves no entry. The test then gets an empty string, which never
        // equals a commandLook() result, as that has two bars at least.
        if (!command)
            continue;
        // The default key sequence is taken, so a shortcut changed by the user would not count.
        // registeredContexts() is reached through the internal class; the cast is unchecked and
        // relies on the command really being an Internal::Action.
        look->commands.insert(row.id, commandLook(
                command->description(), command->defaultKeySequence().toString(),
                static_cast<Internal::Action *>(command)->registeredContexts().contains(
                        "ProjectExplorer.ProjectTreeContext")));
    }
    // The meta object names the nearest class that has Q_OBJECT, so a subclass without the macro
    // appears under its base's name.
    for (QObject *object : ExtensionSystem::PluginManager::allObjects())
        look->poolOrder << QString::fromLatin1(object->metaObject()->className());
    window->grab().save(shotPath);
}

// The objects the plugin puts into the pool, in the order it creates them.
const QStringList poolSequence = {
    "ProjectExplorer::DeviceManager",
    "ProjectExplorer::Internal::WinDebugInterface",
    "ProjectExplorer::Internal::MsvcToolChainFactory",
    "ProjectExplorer::Internal::MingwToolChainFactory",
    "ProjectExplorer::Internal::GccToolChainFactory",
    "ProjectExplorer::Internal::ClangToolChainFactory",
    "ProjectExplorer::Internal::DesktopDeviceFactory",
    "ProjectExplorer::Internal::ToolChainOptionsPage",
    "ProjectExplorer::KitOptionsPage",
    "ProjectExplorer::TaskHub",
    "ProjectExplorer::Internal::ProcessStepFactory",
    "ProjectExplorer::Internal::LocalApplicationRunControlFactory",
    "ProjectExplorer::Internal::ProjectExplorerSettingsPage",
    "ProjectExplorer::Internal::DeviceSettingsPage",
    "ProjectExplorer::Internal::ProjectTreeWidgetFactory",
    "ProjectExplorer::Internal::FolderNavigationWidgetFactory",
    // Its class name is the base's.
    "ProjectExplorer::DeployConfigurationFactory",
};

} // namespace

// Starts the whole program, looks at its menus and variables and exits.
class tst_MenusShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusAfterStartUp();

private:
    // Holds the runtime folder, the settings and the picture. It is deleted with the test object,
    // so no run starts from the settings of an earlier one.
    QTemporaryDir m_root;
};

void tst_MenusShot::initTestCase()
{
    // Moves the standard locations to test folders before the program asks for them, which keeps
    // the user's own configuration out of the run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_MenusShot::menusAfterStartUp()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("menus.png");
    Look look;
    // The callbacks capture look and shotPath by reference. That holds because both locals outlive
    // this call, which returns only with the program's exit code.
    const int exitCode = TestLib::runVortaneWith(
        "tst_menusshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                // The delay lets the handlers of coreOpened return and queued start-up work run
                // before the menus are read.
                QTimer::singleShot(200, qApp, [&] {
                    lookAtMenus(&look, shotPath);
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            // Time limit: if the program has not left its event loop after 30 seconds, it ends
            // with 2 and the check of the exit code fails instead of the test hanging.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Menus picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.menus, QStringList({"File", "Edit", "Build", "Debug", "Tools", "Window",
                                      "Help"}));
    QCOMPARE(look.buildEntries,
             QStringList({"Build All", "Build Project", "Deploy All", "Deploy Project", "-",
                          "Rebuild All", "Rebuild Project", "Clean All", "Clean Project", "-",
                          "Cancel Build", "-", "Run", "Run Without Deployment",
                          "Open Build and Run Kit Selector..."}));
    const QMap<QString, QString> shortcuts = {{"File>New Project...", "Ctrl+Shift+N"},
                                              {"File>Load Project...", "Ctrl+Shift+O"},
                                              {"Build>Build All", "Ctrl+Shift+B"},
                                              {"Build>Build Project", "Ctrl+B"},
                                              {"Build>Run", "Ctrl+R"}};
    // Presence is checked first, so a missing entry is reported by its key and not as an empty
    // shortcut. The expected text passes through QKeySequence to get the same spelling as the
    // recorded one.
    for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it) {
        QVERIFY2(look.shortcuts.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(look.shortcuts.value(it.key()), QKeySequence(it.value()).toString());
    }
    QCOMPARE(look.variables.value("CurrentBuild:Type"), QString("unknown"));
    for (const QString &device : {"CurrentDevice:HostAddress", "CurrentDevice:SshPort",
                                  "CurrentDevice:UserName", "CurrentDevice:PrivateKeyFile"}) {
        QVERIFY2(look.variables.contains(device), qPrintable(device));
        // A null and an empty QString compare equal, so this accepts either; the line before makes
        // sure the variable was read at all.
        QCOMPARE(look.variables.value(device), QString());
    }
    for (const CommandRow &row : commandRows) {
        QCOMPARE(look.commands.value(row.id),
                 commandLook(row.text, QKeySequence(row.shortcut).toString(), row.tree));
    }
    QStringList created;
    // Keeps only the names in poolSequence, in pool order. Foreign objects in between do not
    // matter, but a missing, doubled or misplaced one makes the lists differ.
    for (const QString &name : qAsConst(look.poolOrder)) {
        if (poolSequence.contains(name))
            created << name;
    }
    QCOMPARE(created, poolSequence);
    QVERIFY(QFileInfo::exists(shotPath));

    QSettings settings(settingsPath + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    settings.beginGroup("ProjectExplorer/Settings");
    // childKeys() counts the keys directly in this group, not those in its subgroups. A file that
    // was not written gives 0.
    QCOMPARE(settings.childKeys().size(), 15);
    const QByteArray id = settings.value("EnvironmentId").toByteArray();
    // The braces are checked on the raw bytes; the next line checks that they enclose a readable
    // id, since QUuid turns unreadable text into a null one.
    QVERIFY2(id.startsWith('{') && id.endsWith('}'), id.constData());
    QVERIFY(!QUuid(id).isNull());
}

// Creates no application object in main(): the started program needs its own, and Qt allows one at
// a time.
QTEST_APPLESS_MAIN(tst_MenusShot)

#include "tst_menusshot.moc"
