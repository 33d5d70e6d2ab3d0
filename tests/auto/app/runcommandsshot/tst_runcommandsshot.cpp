/*
 * Starts the whole program inside the test process, runs a small helper twice through Ctrl+R and
 * checks what the output pane shows. The test function gives the start-up a callback; once the
 * core reports that it has opened, a timer calls look(), which drives the user interface and
 * records plain values in a Look. The checks run after the program has returned, so they read
 * those values and no widget. The test folders are set up in initTestCase(), before the program
 * starts.
 */
#include <testlib/fakeproject.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/appoutputpane.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Answers with fixed values instead of settings. The executable comes from the RUN_HELPER macro,
// which the build has to define.
class HelperRunConfiguration : public LocalApplicationRunConfiguration
{
public:
    explicit HelperRunConfiguration(Target *target)
        : LocalApplicationRunConfiguration(target, "Test.Helper")
    {
        setDisplayName(QLatin1String("helper"));
        addExtraAspects();
    }

    QWidget *createConfigurationWidget() override { return nullptr; }
    QString executable() const override { return QLatin1String(RUN_HELPER); }
    ApplicationLauncher::Mode runMode() const override { return ApplicationLauncher::Gui; }
    QString workingDirectory() const override { return QDir::tempPath(); }
    QString commandLineArguments() const override { return QLatin1String("args shown"); }
};

// Holds copies, so the checks can read them after the widgets are gone. The defaults fail the
// checks: buildEnabled starts as true because the test expects false, and an early return from
// look() therefore cannot pass.
struct Look
{
    bool buildEnabled = true;
    QString buildToolTip;
    bool paneFound = false;
    QStringList tabs;
    QString text;
    int runs = 0;
    bool firstRunDimmed = false;
    bool shot = false;
};

// The search goes by type alone, so it relies on the pane holding a single QTabWidget.
QTabWidget *tabWidget(AppOutputPane *pane)
{
    return pane->outputWidget(nullptr)->findChild<QTabWidget *>();
}

// Counts the marker in the current tab. Without a tab the cast yields null and the count is 0, so
// a wait before the first run simply goes on.
int helperLines(AppOutputPane *pane)
{
    auto window = qobject_cast<Core::OutputWindow *>(tabWidget(pane)->currentWidget());
    return window ? window->toPlainText().count(QLatin1String("[shown]")) : 0;
}

// Ctrl+R, and the wait until the helper's line is in and its run has ended.
bool runWithShortcut(AppOutputPane *pane, int expectedLines)
{
    QWidget *window = Core::ICore::mainWindow();
    // Qt matches a window's shortcuts only while that window is active, so the activation has to
    // come before the key.
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
    return QTest::qWaitFor([&] {
        const QList<RunControl *> controls = pane->runControls();
        // The line can arrive before the process ends, so both are awaited; isEmpty() guards
        // first().
        return helperLines(pane) == expectedLines && !controls.isEmpty()
                && !controls.first()->isRunning();
    }, 10000);
}

// Build Project without a project; then a project whose run configuration
// runs the helper, run twice with Ctrl+R.
Look look(const QString &shot, const QString &folder)
{
    Look look;
    // Read before the project is added below, as the test wants the state without one.
    if (Core::Command *build = Core::ActionManager::command("ProjectExplorer.Build")) {
        look.buildEnabled = build->action()->isEnabled();
        look.buildToolTip = build->action()->toolTip();
    }
    auto pane = qobject_cast<AppOutputPane *>(
                ExtensionSystem::PluginManager::objectByName(QLatin1String("AppOutputPane")));
    look.paneFound = pane != nullptr;
    if (!pane)
        return look;

    auto kit = new Kit(Core::Id("Shot.Kit"));
    kit->setUnexpandedDisplayName(QLatin1String("Shot Kit"));
    KitManager::registerKit(kit);
    const QString projectFile = folder + QLatin1String("/shot.testproj");
    auto project = new TestLib::FakeProject(QLatin1String("Shot"), {}, projectFile);
    auto target = new Target(project, kit);
    // The target needs the project and the kit, and the run configuration needs the target, which
    // fixes the order of these steps.
    target->addRunConfiguration(new HelperRunConfiguration(target));
    project->addTarget(target);
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);
    Core::ICore::mainWindow()->resize(900, 700);

    // The number is the running total in the tab, not the lines of one run: 1 now, 2 after the
    // second run into the same tab. A run that times out is not counted.
    if (runWithShortcut(pane, 1))
        ++look.runs;
    if (runWithShortcut(pane, 2))
        ++look.runs;
    QTest::qWait(200);
    QTabWidget *tabs = tabWidget(pane);
    for (int i = 0; i < tabs->count(); ++i)
        look.tabs << tabs->tabText(i);
    if (auto window = qobject_cast<Core::OutputWindow *>(tabs->currentWidget())) {
        look.text = window->toPlainText();
        QTextBlock first = window->document()->firstBlock();
        QTextBlock last = window->document()->lastBlock();
        // Walks back from the end, since other output may follow the last marker line. Without any
        // marker it ends on an invalid block.
        while (last.isValid() && !last.text().contains(QLatin1String("[shown]")))
            last = last.previous();
        // The first block stands for the first run and the last marker line for the second; one
        // and the same block would have nothing to compare.
        if (first.isValid() && last.isValid() && first != last) {
            const QColor old = first.begin().fragment().charFormat().foreground().color();
            const QColor current = last.begin().fragment().charFormat().foreground().color();
            // Any difference in colour counts; which of the two is paler is not examined.
            look.firstRunDimmed = old != current;
        }
    }
    look.shot = pane->outputWidget(nullptr)->grab().save(shot);
    SessionManager::closeAllProjects();
    return look;
}

} // namespace

class tst_RunCommandsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runTwiceWithShortcut();

private:
    // Deletes its folder, with the settings and the picture in it, when the test object is
    // destroyed.
    QTemporaryDir m_root;
};

void tst_RunCommandsShot::initTestCase()
{
    // Redirects the standard locations to test folders, so the user's own files stay out of the
    // run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_RunCommandsShot::runTwiceWithShortcut()
{
    const QString settingsPath = m_root.filePath("settings");
    QVERIFY(TestLib::writeUserSettings(settingsPath, {}));
    const QString shot = m_root.filePath("runoutput.png");

    Look result;
    const int exitCode = TestLib::runVortaneWith(
        "tst_runcommandsshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                // Leaves the signal handler first, because look() runs nested event loops while it
                // waits.
                QTimer::singleShot(200, qApp, [&] {
                    result = look(shot, m_root.path());
                    QCoreApplication::exit(0);
                });
            });
            // Ends a start that never opens the core or a look() that hangs; code 2 then fails the
            // first check. The limit leaves room for both waits of 10 seconds.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Application Output picture:" << shot;
    QCOMPARE(exitCode, 0);
    QVERIFY(!result.buildEnabled);
    // The menu's tool tip carries the shortcut after the reason.
    QVERIFY2(result.buildToolTip.startsWith("No project loaded. "),
             qPrintable(result.buildToolTip));
    QVERIFY(result.paneFound);
    QCOMPARE(result.runs, 2);
    // One tab after two runs shows that the second run reused the tab of the first.
    QCOMPARE(result.tabs, QStringList{"helper"});
    QCOMPARE(result.text.count("[shown]"), 2);
    QVERIFY(result.firstRunDimmed);
    QVERIFY(result.shot);
}

QTEST_APPLESS_MAIN(tst_RunCommandsShot)

#include "tst_runcommandsshot.moc"
