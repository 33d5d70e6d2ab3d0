/*
 * Compares the menus, commands and mode selector buttons of the running program with a table of
 * expected texts. initTestCase runs the program once, and lookAtCommands, called during that run,
 * writes what it sees as strings into the shared map look. The commands test then reads only that
 * map, one key per row, and touches no menu or action itself. Whatever a new row should check must
 * therefore be recorded in lookAtCommands first.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <projectexplorer/projectexploreractions.h>

#include <utils/parameteraction.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Core;

namespace {

// What the running program shows, by key: a menu's entries joined by '|' ("-"
// for a separator, "[sub]" after a submenu), a command's attributes.
QMap<QString, QString> look;

// Drops the '&' that marks the shortcut letter, so "&Build" is listed as "Build". Visibility is
// not looked at: hidden entries are listed too, and so are neighbouring separators, as in "-|-"
// before Collapse All.
QString entries(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << "-";
        else
            texts << QString(action->text()).remove('&') + (action->menu() ? "[sub]" : "");
    }
    return texts.join('|');
}

const char *const treeMenus[] = {"Project.Menu.Session", "Project.Menu.Project",
                                 "Project.Menu.SubProject", "Project.Menu.Folder",
                                 "Project.Menu.File"};

void lookAtCommands()
{
    // The id also serves as the key. A menu that does not exist gets no entry, and its row later
    // fails as "not found".
    for (const char *id : treeMenus) {
        if (ActionContainer *container = ActionManager::actionContainer(id))
            look.insert(id, entries(container->menu()));
    }
    if (ActionContainer *file = ActionManager::actionContainer("Vortane.Menu.File"))
        look.insert("Vortane.Menu.File", entries(file->menu()));
    const char *const containers[] = {"ProjectExplorer.Menu.Build", "ProjectExplorer.Menu.Debug",
                                      "ProjectExplorer.Menu.Debug.StartDebugging",
                                      "Project.RunMenu", "Project.Menu.File.OpenWith",
                                      "ProjectExplorer.Menu.Recent", "ProjectExplorer.Menu.Session",
                                      "ProjectExplorer.Menu.Unload"};
    for (const char *id : containers) {
        if (ActionContainer *container = ActionManager::actionContainer(id)) {
            // The enum value is stored as a number in text form; commands_data converts its
            // expected values the same way.
            look.insert(QString("behaviour:") + id,
                        QString::number(container->onAllDisabledBehavior()));
            look.insert(QString("icon:") + id,
                        container->menu()->icon().isNull() ? "none" : "icon");
        }
    }
    for (const QString &name : {"NewProject", "Unload", "UnloadCM", "Build", "Deploy",
                                "Rebuild", "Clean", "Run", "SetStartup", "BuildSession",
                                "DeploySession", "RebuildSession", "CleanSession",
                                "CancelBuild", "RunContextMenu", "RunWithoutDeploy"}) {
        // Needs a name of its own: constData() points into this array, which must live through
        // both lookups below.
        const QByteArray id = "ProjectExplorer." + name.toLatin1();
        Command *command = ActionManager::command(Id(id.constData()));
        QAction *action = ProjectExplorer::Internal::projectExplorerAction(id.constData());
        // A command that lacks either half is passed over here and shows up as a missing key in
        // its row.
        if (!command || !action)
            continue;
        QStringList parts;
        parts << (command->hasAttribute(Command::CA_UpdateText) ? "update-text" : "fixed-text");
        parts << command->description();
        // Only a ParameterAction has an enabling mode, so the number of parts varies: Build gives
        // "update-text, Build Project, always-enabled, icon", Run just "update-text, Run, icon".
        if (auto parameter = qobject_cast<Utils::ParameterAction *>(action)) {
            parts << (parameter->enablingMode() == Utils::ParameterAction::AlwaysEnabled
                              ? "always-enabled" : "enabled-with-parameter");
        }
        parts << (action->icon().isNull() ? "no icon" : "icon");
        look.insert("command:" + name, parts.join(", "));
    }
    // The mode selector's buttons, top to bottom.
    QStringList buttons;
    if (QWidget *window = ICore::mainWindow()) {
        QList<QToolButton *> all = window->findChildren<QToolButton *>();
        // The buttons may have different parents, so their positions are compared in window
        // coordinates.
        std::sort(all.begin(), all.end(), [](QToolButton *a, QToolButton *b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        for (QToolButton *button : all) {
            // Keeps only buttons that show one of these two commands. The order of the result
            // comes from the sorted buttons, not from this list.
            for (const char *id : {"ProjectExplorer.Build", "ProjectExplorer.Run"}) {
                Command *command = ActionManager::command(Id(id));
                if (command && button->defaultAction() == command->action())
                    buttons << QString(id).section('.', -1);
            }
        }
    }
    // Stored even without a main window or matching buttons; the row then fails on an empty text.
    look.insert("mode bar", buttons.join('|'));
}

} // namespace

// Starts the whole program and looks at the project explorer's menus and commands.
class tst_ProjectExplorerActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commands_data();
    void commands();

private:
    QTemporaryDir m_root;
};

void tst_ProjectExplorerActions::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    // Comes before the program starts, so that the run uses a runtime folder below the temporary
    // one.
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    const int exitCode = TestLib::runVortaneUntilOpened(
            "tst_projectexploreractions", m_root.filePath("settings"), [] { lookAtCommands(); });
    QCOMPARE(exitCode, 0);
    // Prints everything recorded. A failing command row shows only an empty text as its actual
    // value, so the real one has to be looked up here.
    for (auto it = look.cbegin(); it != look.cend(); ++it)
        qInfo().noquote() << it.key() << "=" << it.value();
}

void tst_ProjectExplorerActions::commands_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The key is also the row's name, so a failure tells which menu or command differs.
    const auto row = [](const QString &key, const QString &expected) {
        QTest::newRow(qPrintable(key)) << key << expected;
    };

    // The entries of the tree's menus, among what other plugins add to them.
    row("Project.Menu.Session",
        "Build All|Deploy All|-|Rebuild All|Clean All|-|New Project...|Load Project...|"
        "Close All Projects and Editors|-|-|Collapse All");
    row("Project.Menu.Project",
        "Set as Active Project|Build|Build Without Dependencies|Deploy|Run|-|Rebuild|"
        "Rebuild Without Dependencies|Clean|Clean Without Dependencies|-|Add New...|"
        "Add Existing Files...|Add Existing Directory...|New Subproject...|"
        "Find in This Directory...|Close Project|-|Collapse All");
    // "Run[sub]" and "Run" are two entries, a submenu and a plain command, and both must be there
    // in this order.
    row("Project.Menu.SubProject",
        "Run[sub]|Run|-|Add New...|Add Existing Files...|Add Existing Directory...|"
        "New Subproject...|Remove Project...|Find in This Directory...|-|Collapse All");
    row("Project.Menu.Folder",
        "Show in Explorer|Open Command Prompt Here|Add New...|Add Existing Files...|"
        "Add Existing Directory...|Find in This Directory...|-|Collapse All");
    row("Project.Menu.File",
        "Open File|Show in Explorer|Open Command Prompt Here|Open With[sub]|"
        "Find in This Directory...|Remove File...|Delete File...|Rename...|-|Collapse All");
    // Names no "-", so the separators of this menu are not compared.
    row("Vortane.Menu.File",
        "Recent Projects[sub]|Sessions[sub]|Session Manager...|Close Project|Close Project[sub]|"
        "Close All Projects and Editors");

    const QString disable = QString::number(ActionContainer::Disable);
    const QString hide = QString::number(ActionContainer::Hide);
    const QString show = QString::number(ActionContainer::Show);
    for (const char *id : {"ProjectExplorer.Menu.Build", "ProjectExplorer.Menu.Debug",
                           "ProjectExplorer.Menu.Debug.StartDebugging"}) {
        row(QString("behaviour:") + id, disable);
    }
    row("behaviour:Project.RunMenu", hide);
    for (const char *id : {"Project.Menu.File.OpenWith", "ProjectExplorer.Menu.Recent",
                           "ProjectExplorer.Menu.Session", "ProjectExplorer.Menu.Unload"}) {
        row(QString("behaviour:") + id, show);
    }
    // Icons are recorded for all the containers listed in lookAtCommands, but only this one is
    // checked.
    row("icon:Project.RunMenu", "icon");

    row("command:NewProject", "fixed-text, New Project..., no icon");
    row("command:Unload", "update-text, Close Project, always-enabled, no icon");
    row("command:UnloadCM", "update-text, Close Project, enabled-with-parameter, no icon");
    row("command:Build", "update-text, Build Project, always-enabled, icon");
    row("command:Deploy", "update-text, Deploy Project, always-enabled, no icon");
    row("command:Rebuild", "update-text, Rebuild Project, always-enabled, no icon");
    row("command:Clean", "update-text, Clean Project, always-enabled, no icon");
    row("command:Run", "update-text, Run, icon");
    row("command:RunWithoutDeploy", "fixed-text, Run Without Deployment, no icon");
    // Its text names the tree's project; the menu entry keeps its own.
    row("command:SetStartup", "fixed-text, Set as Active Project, always-enabled, no icon");
    row("command:BuildSession", "fixed-text, Build All, icon");
    row("command:DeploySession", "fixed-text, Deploy All, no icon");
    row("command:RebuildSession", "fixed-text, Rebuild All, icon");
    row("command:CleanSession", "fixed-text, Clean All, icon");
    row("command:CancelBuild", "fixed-text, Cancel Build, icon");
    row("command:RunContextMenu", "fixed-text, Run, icon");
    // Run at priority 100 above Build at 80.
    row("mode bar", "Run|Build");
}

void tst_ProjectExplorerActions::commands()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Without this check, a missing key would read as an empty text and hide the cause.
    QVERIFY2(look.contains(key), qPrintable("not found: " + key));
    // Of a menu, only the entries the row names (and separators when it has any).
    const QStringList wanted = expected.split('|');
    QStringList shown;
    // With "A|C" expected, a menu "A|B|C" passes, while "C|A" or "A|C|C" fails, since order and
    // repeats are kept. Once a row names "-", every separator of the menu counts. Command texts
    // contain no '|', so they are compared whole.
    for (const QString &entry : look.value(key).split('|')) {
        if (wanted.contains(entry))
            shown << entry;
    }
    QCOMPARE(shown.join('|'), expected);
}

// QtTest creates no application object here; only one may exist at a time, and the program run by
// initTestCase needs its own.
QTEST_APPLESS_MAIN(tst_ProjectExplorerActions)

#include "tst_projectexploreractions.moc"
