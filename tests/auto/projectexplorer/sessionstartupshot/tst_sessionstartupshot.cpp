/*
 * Runs the whole program to see that a session made in the session manager comes back at later
 * starts. The executable has two roles, chosen in main by an environment variable: as the test it
 * runs the program in its own process and then starts copies of itself; as such a copy it prints
 * what was restored and exits. The first test leaves a settings folder with the session "work"
 * holding the project "app". The data-driven second test needs that folder and compares the
 * copies' printed state with its rows.
 */
#include "startup.h"

#include <testlib/modalbox.h>
#include <testlib/runvortane.h>
#include <testlib/testprojectmanager.h>
#include <testlib/tooltiptext.h>

#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/iplugin.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtPlugin>
#include <QtTest>

#include <cstdio>

using namespace Core;
using ProjectExplorer::ProjectExplorerPlugin;
using ProjectExplorer::SessionManager;

// Opens "*.testproj" files as projects, known to the project explorer from
// its start on, as a project plugin's manager is.
class SessionStartupTestPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "sessionstartuptest.json")

public:
    // The type has to be known before the manager that handles it is offered to the project
    // explorer. Returning false with the error text reports that the plugin could not start.
    bool initialize(const QStringList &, QString *errorString) override
    {
        // The file is written only if the temporary folder exists. The type name must be the one
        // m_manager is built with, or "*.testproj" files would find no manager.
        if (!m_types.isValid()
                || !TestLib::addMimeTypes(m_types.filePath("types.xml"),
                                          {{"application/x-vortane-startuptest", "*.testproj"}})) {
            *errorString = QLatin1String("cannot write the project type");
            return false;
        }
        addObject(&m_manager);
        return true;
    }
    void extensionsInitialized() override {}
    ShutdownMode aboutToShutdown() override
    {
        // The manager is a member, not a heap object, so it must leave the object pool before the
        // plugin is destroyed and the pool's pointer dangles.
        removeObject(&m_manager);
        return Synchronous;
    }

private:
    QTemporaryDir m_types;
    TestLib::TestProjectManager m_manager{QLatin1String("application/x-vortane-startuptest")};
};

// Registers the statically linked plugin in this executable, so the test and the copies it starts
// can both open the test projects.
Q_IMPORT_PLUGIN(SessionStartupTestPlugin)

namespace {

// Set in the copy of this program that the test starts to see what a start
// with the given arguments restores.
const char kChildVariable[] = "VORTANE_SESSIONSTARTUP_ARGUMENTS";

// This program, for starting that copy; there is no application object between runs.
QString &programPath()
{
    // Filled once in main before the tests run, and read when a copy is started.
    static QString path;
    return path;
}

// Searches nested children too and compares labels without their mnemonic marks. The result is
// null if no label matches.
QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (TestLib::withoutMnemonic(candidate->text()) == text)
            return candidate;
    }
    return nullptr;
}

void triggerSessionManager()
{
    // The dialog is modal, so this returns only after it has closed. The code that operates it
    // must be registered beforehand.
    ActionManager::command("ProjectExplorer.NewSession")->action()->trigger();
}

bool touch(const QString &path)
{
    // Three short lines, six bytes, give the "+2" row a real second line to go to.
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
            && file.write("1\n2\n3\n") == 6;
}

// Starts the program with the arguments and, once the start-up session and
// files are open, prints the active session, the open projects and the
// current document with its line, then leaves.
int runChild(const QStringList &arguments)
{
    return TestLib::runVortaneWith("tst_sessionstartupshot", arguments, [] {
        TestLib::afterStartUp(200, [] {
            QStringList projects;
            for (ProjectExplorer::Project *project : SessionManager::projects())
                projects << project->displayName();
            IEditor *editor = EditorManager::currentEditor();
            // The wording and line breaks are repeated in restartRestores and have to change
            // together.
            std::printf("active session: %s\nprojects: %s\ndocument: %s:%d\n",
                        qPrintable(SessionManager::activeSession()),
                        qPrintable(projects.join(QLatin1Char(','))),
                        editor ? qPrintable(editor->document()->filePath().fileName()) : "",
                        editor ? editor->currentLine() : 0);
            // Output to a pipe is buffered, so it is pushed out before the exit is triggered.
            std::fflush(stdout);
            ActionManager::command("Vortane.Exit")->action()->trigger();
        });
        // A start that hangs ends with code 2 after 30 seconds, which the parent sees as a failure
        // because it expects 0.
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });
}

// Collected while the dialog is open and compared after the program has ended, when the widgets no
// longer exist.
struct ManagerLook
{
    QStringList sessions;
    QStringList italic;
    QStringList bold;
    QSize shotSize;
};

} // namespace

// The whole program in this process: Session Manager... creates "work",
// switches to it and has the last session restored, a project opened twice is
// shown in the tree; later starts restore the session unless another is
// named, and open what the command line names.
class tst_SessionStartupShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionManagerSwitchesToNewSession();
    void restartRestores_data();
    void restartRestores();

private:
    // Shared by both tests: the settings saved below it by the first are what the second restores
    // from.
    QTemporaryDir m_root;
    QString settingsPath() const { return m_root.filePath("settings"); }
};

void tst_SessionStartupShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    QVERIFY(touch(m_root.filePath("app/app.testproj")));
    QVERIFY(touch(m_root.filePath("lib/lib.testproj")));
    QVERIFY(touch(m_root.filePath("notes.txt")));
    QVERIFY(QDir().mkpath(m_root.filePath("empty")));
}

void tst_SessionStartupShot::sessionManagerSwitchesToNewSession()
{
    const QString shotPath = m_root.filePath("sessionmanager.png");
    const QString projectFile = m_root.filePath("app/app.testproj");
    // The callbacks below write to these locals by reference. They stay valid because
    // runVortaneWith returns only once the program has left.
    ManagerLook look;
    QString activeAfterSwitch;
    bool nameDialogShown = false;
    QStringList alreadyOpen;
    QString toolTip;
    QString mode;

    const int exitCode = TestLib::runVortaneWith(
        "tst_sessionstartupshot", {"-settingspath", settingsPath()}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                // Lets the handlers of coreOpened finish and the event loop turn before a modal
                // dialog is opened.
                QTimer::singleShot(100, qApp, [&] {
                    // New..., then "work" and Switch To in the name dialog.
                    TestLib::onNextModalDialog([&](QDialog *manager) {
                        // Registered before New is clicked, because the click opens the name
                        // dialog and does not return until it is closed.
                        TestLib::onNextModalDialog([&](QDialog *nameDialog) {
                            nameDialogShown = true;
                            nameDialog->findChild<QLineEdit *>()->setText("work");
                            button(nameDialog, "Switch To")->click();
                        });
                        button(manager, "New")->click();
                    });
                    triggerSessionManager();
                    // Both dialogs are closed by now, so this is the session after the switch.
                    activeAfterSwitch = SessionManager::activeSession();

                    // Open again to see the list as the user does, and to have
                    // the last session restored from now on.
                    TestLib::onNextModalDialog([&](QDialog *manager) {
                        manager->findChild<QCheckBox *>()->setChecked(true);
                        auto list = manager->findChild<QListWidget *>();
                        // Without a list widget the loop is skipped and the comparison of the
                        // names fails, instead of a null pointer being followed.
                        for (int i = 0; list && i < list->count(); ++i) {
                            const QListWidgetItem *item = list->item(i);
                            look.sessions << item->text();
                            if (item->font().italic())
                                look.italic << item->text();
                            if (item->font().bold())
                                look.bold << item->text();
                        }
                        const QPixmap shot = manager->grab();
                        look.shotSize = shot.size();
                        shot.save(shotPath);
                        // Rejecting does not undo the check box: the stored AutoRestoreLastSession
                        // is expected to be true further down.
                        manager->reject();
                    });
                    triggerSessionManager();

                    // The first call opens the project. The second finds it open and reports it
                    // through alreadyOpen, which leads to a tool tip.
                    ProjectExplorerPlugin::openProject(projectFile);
                    const ProjectExplorerPlugin::OpenProjectResult again
                            = ProjectExplorerPlugin::openProject(projectFile);
                    for (ProjectExplorer::Project *project : again.alreadyOpen())
                        alreadyOpen << project->displayName();
                    ProjectExplorerPlugin::showOpenProjectFailure(again);
                    // Read at once, while the tip is still on screen.
                    toolTip = TestLib::visibleToolTipText();
                    if (IMode *current = ModeManager::currentMode())
                        mode = current->id().toString();
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Session manager picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(nameDialogShown);
    QCOMPARE(activeAfterSwitch, QString("work"));
    QCOMPARE(look.sessions, QStringList({"default", "work"}));
    QCOMPARE(look.italic, QStringList("default"));
    QCOMPARE(look.bold, QStringList("work"));
    QVERIFY(!look.shotSize.isEmpty());
    QVERIFY(QFile::exists(shotPath));
    QCOMPARE(alreadyOpen, QStringList("app"));
    QCOMPARE(toolTip, QString("<h3>Project already open</h3>"));
    QCOMPARE(mode, QString("Edit"));

    // Read from disk after the program has ended, so this checks what the exit really saved.
    QSettings settings(settingsPath() + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    QCOMPARE(settings.value("ProjectExplorer/StartupSession").toString(), QString("work"));
    QCOMPARE(settings.value("ProjectExplorer/Settings/AutoRestoreLastSession").toBool(), true);
    QCOMPARE(settings.value("ProjectExplorer/RecentProjects/DisplayNames").toStringList(),
             QStringList("app"));
    QVERIFY(QFile::exists(settingsPath() + "/SkelbProject/vortane/work.qws"));
}

void tst_SessionStartupShot::restartRestores_data()
{
    QTest::addColumn<bool>("autoRestore");
    QTest::addColumn<QStringList>("arguments");  // "$ROOT" is the test's folder
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("projects");
    QTest::addColumn<QString>("document");

    QTest::newRow("lastsession") << false << QStringList("-lastsession") << "work" << "app"
                                 << ":0";
    QTest::newRow("session-name") << false << QStringList("work") << "work" << "app" << ":0";
    // "work" is stored as the last session here too, but without auto-restore or an argument the
    // start stays in "default".
    QTest::newRow("no-argument") << false << QStringList() << "default" << "" << ":0";
    QTest::newRow("restored-by-default") << true << QStringList() << "work" << "app" << ":0";
    // A session named on the command line outranks auto-restore.
    QTest::newRow("other-session-named") << true << QStringList("default") << "default" << ""
                                         << ":0";
    QTest::newRow("directory-project") << false << QStringList("$ROOT/lib") << "default" << "lib"
                                       << ":0";
    QTest::newRow("directory-skipped") << false << QStringList("$ROOT/empty") << "default" << ""
                                       << ":0";
    QTest::newRow("file-and-line") << false << QStringList({"$ROOT/notes.txt", "+2"})
                                   << "default" << "" << "notes.txt:2";
}

void tst_SessionStartupShot::restartRestores()
{
    QFETCH(bool, autoRestore);
    QFETCH(QStringList, arguments);
    QFETCH(QString, session);
    QFETCH(QString, projects);
    QFETCH(QString, document);
    // Running this test by itself stops here with a clear message, since the session file comes
    // from the other test.
    QVERIFY2(QFile::exists(settingsPath() + "/SkelbProject/vortane/work.qws"),
             "needs the session of sessionManagerSwitchesToNewSession");
    // Written anew for each row, because a copy stores its own active session when it exits. After
    // "no-argument" that would be "default", and later rows would start from the wrong one.
    QVERIFY(TestLib::writeUserSettings(settingsPath(),
                                       {{"ProjectExplorer/Settings/AutoRestoreLastSession",
                                         autoRestore},
                                        {"ProjectExplorer/StartupSession", "work"}}));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    arguments.replaceInStrings("$ROOT", m_root.path());
    // One argument per line, so blanks in paths survive until main splits the value again. The
    // settings path is part of it, so the value is not empty even in rows without arguments, and
    // main takes the copy's role.
    environment.insert(kChildVariable, (QStringList({"-settingspath", settingsPath()})
                                        + arguments).join(QLatin1Char('\n')));
    // Named after the row, for example "runtime-lastsession", so no two starts share a runtime
    // folder.
    const QString runtime = m_root.filePath("runtime-" + QString(QTest::currentDataTag()));
    QVERIFY(TestLib::useOwnRuntimeFolder(runtime));
    environment.insert("XDG_RUNTIME_DIR", runtime);
    child.setProcessEnvironment(environment);
    child.start(programPath(), QStringList());
    // Longer than the 30 seconds after which a copy gives up, so a hanging copy normally reports
    // its own exit code.
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitCode(), 0);
    // For "lastsession" the text is "active session: work", "projects: app" and "document: :0" on
    // three lines. Searching for it allows other output around it.
    QVERIFY2(output.contains(QString("active session: %1\nprojects: %2\ndocument: %3\n")
                                     .arg(session, projects, document)),
             qPrintable(output));
    // Checks both directions: the warning has to appear in the skipped-directory row and must be
    // absent in the others.
    QCOMPARE(errors.contains(QString("Skipping directory '%1' passed on to command line.")
                                     .arg(QDir::toNativeSeparators(m_root.filePath("empty")))),
             QByteArray(QTest::currentDataTag()) == "directory-skipped");
}

int main(int argc, char *argv[])
{
    // Decided before a test object or an application exists. A copy never reaches the test code.
    const QByteArray childArguments = qgetenv(kChildVariable);
    if (!childArguments.isEmpty())
        return runChild(QString::fromLocal8Bit(childArguments).split(QLatin1Char('\n')));
    // Made absolute from the folder the program was started in, so a later change of directory
    // cannot break a relative path.
    programPath() = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    tst_SessionStartupShot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionstartupshot.moc"
