/*
 * Tests the dialog that waits for a program to start and then passes its process to an attach
 * callback. The callback used here debugs nothing: it records its arguments in m_attaches and
 * returns the run control that the test chose. Most tests put the dialog into watching, start a
 * private copy of /bin/sleep and wait for a record to appear, while the matching rules are checked
 * on hand-made process lists. Records and processes are shared members that are emptied after each
 * test, whereas the two kits stay registered for the whole run.
 */
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/unstartedappwatcherdialog.h>

#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/pathchooser.h>

#include <testlib/fakeproject.h>
#include <testlib/insidevortane.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

// A process list is a column type in the matching test, and QTest::addColumn needs a metatype for
// it. The macro has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(QList<ProjectExplorer::DeviceProcessItem>)

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// A debugging run without a debugger. It claims to be running at all times, and the test decides
// when it ends by calling stop().
class DebugRunControl : public RunControl
{
public:
    DebugRunControl() : RunControl(nullptr, Core::Id("RunConfiguration.DebugRunMode")) {}
    void start() override {}
    // The signal is emitted before stop() returns, so directly connected slots have finished by
    // then and the caller can check their effect without waiting.
    StopResult stop() override { emit finished(); return StoppedNow; }
    bool isRunning() const override { return true; }
};

// One call of the attach callback. Pid and path are copied out of the process item, which is
// passed by reference, while the kit is a borrowed pointer.
struct Attach
{
    Kit *kit;
    int pid;
    QString exe;
    bool continueAfterAttach;
};

// Found by being checkable, since its text switches between "Start Watching" and "Stop Watching".
// Null if the dialog has no such button.
QPushButton *watchButton(QDialog *dlg)
{
    for (QPushButton *b : dlg->findChildren<QPushButton *>()) {
        if (b->isCheckable())
            return b;
    }
    return nullptr;
}

// Looks for the exact visible text, so a reworded check box is no longer found and null comes
// back.
QCheckBox *checkBox(QDialog *dlg, const QString &text)
{
    for (QCheckBox *c : dlg->findChildren<QCheckBox *>()) {
        if (c->text() == text)
            return c;
    }
    return nullptr;
}

// The status label is recognised by its alignment, which must equal AlignCenter exactly. Changing
// the alignment in the dialog makes this return an empty string.
QString labelText(QDialog *dlg)
{
    for (QLabel *l : dlg->findChildren<QLabel *>()) {
        if (l->alignment() == Qt::AlignCenter)
            return l->text();
    }
    return QString();
}

} // namespace

class tst_UnstartedAppWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void states_data();
    void states();
    void matchProcess_data();
    void matchProcess();
    void findsStartedCopyAndCloses();
    void reopenWatchesAgainWithoutReattaching();
    void cdbKitDisablesContinue();
    void defaultKitForProjectWithoutTarget();
    void scanOutlivesDialog_data();
    void scanOutlivesDialog();
    void screenshot();

private:
    UnstartedAppWatcherDialog *open(RunControl *answer = nullptr);
    QProcess *startSleep();
    void selectKit(UnstartedAppWatcherDialog *dlg, Kit *kit);

    QTemporaryDir m_dir;
    // A copy under a name of its own, so that a sleep started by something else on the machine
    // does not match the watched path.
    QString m_sleep;
    Kit *m_gdbKit = nullptr;
    Kit *m_cdbKit = nullptr;
    QList<Attach> m_attaches;
    // Owns the processes that startSleep hands out as plain pointers, which are valid until
    // cleanup. It is a std::vector because QList can't hold elements that can't be copied.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void tst_UnstartedAppWatcher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sleep = m_dir.filePath("watched-sleep");
    QVERIFY(QFile::copy("/bin/sleep", m_sleep));
    QVERIFY(QFile::setPermissions(m_sleep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    auto makeKit = [](const QString &name, int engine) {
        DebuggerItem item;
        item.setEngineType(DebuggerEngineType(engine));
        // The command only has to exist, because the recording callback starts no debugger.
        item.setCommand(Utils::FileName::fromString("/bin/true"));
        auto kit = new Kit;
        kit->setUnexpandedDisplayName(name);
        DeviceTypeKitInformation::setDeviceTypeId(kit, Constants::DESKTOP_DEVICE_TYPE);
        DebuggerKitInformation::setDebugger(kit, DebuggerItemManager::registerDebugger(item));
        KitManager::registerKit(kit);
        return kit;
    };
    // The kits differ only in name and engine type, so a different state of the continue box can
    // only come from the engine.
    m_gdbKit = makeKit("Watch GDB", GdbEngineType);
    m_cdbKit = makeKit("Watch CDB", CdbEngineType);
}

void tst_UnstartedAppWatcher::cleanupTestCase()
{
    KitManager::deregisterKit(m_gdbKit);
    KitManager::deregisterKit(m_cdbKit);
}

// Runs after each test, also after a failed one. Waiting for the killed processes matters: a copy
// that was still alive could be found by the scan of the next test, as all of them share one path.
void tst_UnstartedAppWatcher::cleanup()
{
    for (auto &p : m_processes) {
        p->kill();
        p->waitForFinished();
    }
    m_processes.clear();
    m_attaches.clear();
}

// The callback is called long after this function has returned, so it captures the answer by
// value. A null answer gives the dialog no run to follow; with a run control, the reopen test
// expects the dialog to come back when that run finishes.
UnstartedAppWatcherDialog *tst_UnstartedAppWatcher::open(RunControl *answer)
{
    return openUnstartedAppWatcher([this, answer](Kit *kit, const DeviceProcessItem &p, bool cont) {
        m_attaches.append({kit, p.pid, p.exe, cont});
        return answer;
    });
}

QProcess *tst_UnstartedAppWatcher::startSleep()
{
    m_processes.emplace_back(new QProcess);
    QProcess *p = m_processes.back().get();
    // The 300 seconds are far longer than the 20 second waits of the tests, so the program does
    // not end by itself while it is being looked for.
    p->start(m_sleep, {"300"});
    return p->waitForStarted() ? p : nullptr;
}

void tst_UnstartedAppWatcher::selectKit(UnstartedAppWatcherDialog *dlg, Kit *kit)
{
    auto chooser = dlg->findChild<KitChooser *>();
    chooser->setCurrentKitId(kit->id());
    // A failed comparison returns from this helper only. The failure is recorded, but the calling
    // test carries on.
    QCOMPARE(dlg->selectedKit(), kit);
}

void tst_UnstartedAppWatcher::states_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("canWatch");

    QTest::newRow("empty") << QString() << "Select valid executable." << false;
    QTest::newRow("missing") << "/nonexistent/prog" << "Select valid executable." << false;
    // A folder exists and usually has execute permission, so this row shows that the path has to
    // be a file.
    QTest::newRow("folder") << "/bin" << "Select valid executable." << false;
    QTest::newRow("file") << "/bin/sleep" << "Not watching." << true;
}

void tst_UnstartedAppWatcher::states()
{
    QFETCH(QString, path);
    QFETCH(QString, label);
    QFETCH(bool, canWatch);

    // The dialog deletes itself after closing and the guarded pointer becomes null then. The tests
    // wait for that so that no dialog is left for the next one.
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    QCOMPARE(dlg->windowTitle(), QString("Attach to Process Not Yet Started"));
    QVERIFY(dlg->isVisible());
    QPushButton *watch = watchButton(dlg);
    QVERIFY(watch);
    QCOMPARE(watch->text(), QString("Start Watching"));

    auto chooser = dlg->findChild<Utils::PathChooser *>();
    // Each row starts from an active watch on a valid path. No copy is running, so the watch can't
    // end through a match before the path changes.
    chooser->setPath(m_sleep);
    watch->click();
    QCOMPARE(labelText(dlg), QString("Waiting for process to start..."));
    QCOMPARE(watch->text(), QString("Stop Watching"));
    QVERIFY(!chooser->isEnabled());

    // A changed path stops watching, whatever it is.
    chooser->setEnabled(true);
    chooser->setPath(path);
    QCOMPARE(labelText(dlg), label);
    // The last row goes from one valid file to another, so it proves that the change itself stops
    // the watch: the button stays usable but is no longer pressed.
    QCOMPARE(watch->isEnabled(), canWatch);
    QVERIFY(!watch->isChecked());
    QVERIFY(chooser->isEnabled());

    dlg->reject();
    QTRY_VERIFY(!dlg);
}

void tst_UnstartedAppWatcher::matchProcess_data()
{
    QTest::addColumn<QList<DeviceProcessItem>>("processes");
    QTest::addColumn<QList<int>>("ignored");
    QTest::addColumn<int>("found");

    const QString exe = "/opt/app/prog";
    auto item = [](int pid, const QString &cmdLine, const QString &exe) {
        DeviceProcessItem p;
        p.pid = pid;
        p.cmdLine = cmdLine;
        p.exe = exe;
        return p;
    };
    const DeviceProcessItem exact = item(10, "prog -x", exe);
    // The executable is a different one and just the command line starts with the watched path, as
    // with a script run by an interpreter. Such a prefix match is the weaker kind.
    const DeviceProcessItem prefix1 = item(11, exe + " a", "/usr/bin/other");
    const DeviceProcessItem prefix2 = item(12, exe + " b", "/usr/bin/other");
    const DeviceProcessItem unrelated = item(13, "/bin/sh", "/bin/sh");

    // The list holds pids 11, 10, 12. Both 11 and 12 match by prefix, but 10 has the very
    // executable and wins, wherever it stands.
    QTest::newRow("exact beats earlier prefix")
        << QList<DeviceProcessItem>{prefix1, exact, prefix2} << QList<int>{} << 10;
    QTest::newRow("last prefix wins")
        << QList<DeviceProcessItem>{prefix1, unrelated, prefix2} << QList<int>{} << 12;
    // Pid 0, that of an empty item, means that no process was found.
    QTest::newRow("nothing") << QList<DeviceProcessItem>{unrelated} << QList<int>{} << 0;
    QTest::newRow("case differs") << QList<DeviceProcessItem>{item(14, "x", "/opt/app/Prog")}
                                  << QList<int>{} << 0;
    QTest::newRow("pid 0 prefix") << QList<DeviceProcessItem>{item(0, exe, "")}
                                  << QList<int>{} << 0;
    // With pid 10 ignored, the exact match is passed over and the prefix match 11 is taken.
    // Watching again after a run depends on this.
    QTest::newRow("found one ignored")
        << QList<DeviceProcessItem>{exact, prefix1} << QList<int>{10} << 11;
}

void tst_UnstartedAppWatcher::matchProcess()
{
    QFETCH(QList<DeviceProcessItem>, processes);
    QFETCH(QList<int>, ignored);
    QFETCH(int, found);

    const QSet<int> ignoredSet(ignored.begin(), ignored.end());
    // Called on the class with plain lists, so these rules are tested without a dialog, a timer or
    // real processes.
    QCOMPARE(UnstartedAppWatcherDialog::matchProcess(processes, "/opt/app/prog", ignoredSet).pid,
             found);
}

void tst_UnstartedAppWatcher::findsStartedCopyAndCloses()
{
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    selectKit(dlg, m_gdbKit);
    // A path with a detour still names the same file as /proc's resolved one.
    dlg->findChild<Utils::PathChooser *>()->setPath(m_dir.path() + "/./watched-sleep");
    watchButton(dlg)->click();
    // Lets the event loop run for a moment while no copy exists, to show that watching alone does
    // not attach.
    QTest::qWait(30);
    QVERIFY(m_attaches.isEmpty());

    QProcess *p = startSleep();
    QVERIFY(p);
    QTRY_COMPARE_WITH_TIMEOUT(m_attaches.size(), 1, 20000);
    QCOMPARE(m_attaches.first().pid, int(p->processId()));
    // The path reported is the resolved one, free of the "/./" typed above and of symbolic links
    // in the temporary folder, so the expected value has to be made canonical too.
    QCOMPARE(m_attaches.first().exe, QFileInfo(m_sleep).canonicalFilePath());
    QCOMPARE(m_attaches.first().kit, m_gdbKit);
    QVERIFY(m_attaches.first().continueAfterAttach);
    // Without reopen the dialog accepted itself and goes away.
    QTRY_VERIFY(!dlg);
}

void tst_UnstartedAppWatcher::reopenWatchesAgainWithoutReattaching()
{
    // Lives on the stack through the whole test, as the dialog follows this run after the attach
    // and reacts to its finished signal.
    DebugRunControl runControl;
    QPointer<UnstartedAppWatcherDialog> dlg = open(&runControl);
    selectKit(dlg, m_gdbKit);
    checkBox(dlg, "Reopen dialog when application finishes")->setChecked(true);
    checkBox(dlg, "Continue on attach")->setChecked(false);
    dlg->findChild<Utils::PathChooser *>()->setPath(m_sleep);
    watchButton(dlg)->click();

    QProcess *first = startSleep();
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(m_attaches.size(), 1, 20000);
    QCOMPARE(m_attaches.first().pid, int(first->processId()));
    QVERIFY(!m_attaches.first().continueAfterAttach);
    QVERIFY(dlg);
    // With reopen checked, the dialog just hides after the attach. It has to survive, because it
    // is what shows itself again when the run ends.
    QVERIFY(!dlg->isVisible());
    QCOMPARE(labelText(dlg), QString("Attach"));

    // The debugging run ends while the program still runs (detached):
    // watching again must not take the same process a second time.
    runControl.stop();
    // No wait is needed here, since stop() emits finished directly and the dialog reacts inside
    // that call.
    QVERIFY(dlg->isVisible());
    QCOMPARE(labelText(dlg), QString("Waiting for process to start..."));
    QCOMPARE(watchButton(dlg)->text(), QString("Stop Watching"));
    QVERIFY(watchButton(dlg)->isChecked());
    QTest::qWait(100);
    // The first process is still running under the watched path, so a count of 1 after the pause
    // means that the dialog remembers its pid and passes it over.
    QCOMPARE(m_attaches.size(), 1);

    // Same program and same path, so nothing but the new pid sets it apart from the process that
    // was already attached.
    QProcess *second = startSleep();
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(m_attaches.size(), 2, 20000);
    QCOMPARE(m_attaches.at(1).pid, int(second->processId()));
    QVERIFY(dlg);

    // Reopen is still checked, so the second attach did not close the dialog for good and the test
    // has to do it.
    dlg->reject();
    QTRY_VERIFY(!dlg);
}

void tst_UnstartedAppWatcher::cdbKitDisablesContinue()
{
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    QCheckBox *cont = checkBox(dlg, "Continue on attach");
    selectKit(dlg, m_cdbKit);
    QVERIFY(!cont->isEnabled());
    // The box is disabled but keeps its check mark, and continueRequested() still answers false.
    // The user's choice thus survives a visit to a CDB kit, and code that needs the answer must
    // ask the dialog instead of the box.
    QVERIFY(cont->isChecked());
    QVERIFY(!dlg->continueRequested());

    // Back on a GDB kit the box is usable again and stays checked.
    selectKit(dlg, m_gdbKit);
    QVERIFY(cont->isEnabled());
    QVERIFY(cont->isChecked());
    QVERIFY(dlg->continueRequested());

    // The attach gets the CDB answer too.
    selectKit(dlg, m_cdbKit);
    dlg->findChild<Utils::PathChooser *>()->setPath(m_sleep);
    watchButton(dlg)->click();
    QVERIFY(startSleep());
    QTRY_COMPARE_WITH_TIMEOUT(m_attaches.size(), 1, 20000);
    QVERIFY(!m_attaches.first().continueAfterAttach);
    QCOMPARE(m_attaches.first().kit, m_cdbKit);
    QTRY_VERIFY(!dlg);
}

void tst_UnstartedAppWatcher::defaultKitForProjectWithoutTarget()
{
    // The chooser would otherwise come back on the kit used last.
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    selectKit(dlg, m_gdbKit);
    dlg->reject();
    QTRY_VERIFY(!dlg);

    Kit *previousDefault = KitManager::defaultKit();
    KitManager::setDefaultKit(m_cdbKit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The project has no target and so names no kit of its own, which leaves the default kit for
    // the dialog to fall back on.
    auto project = new TestLib::FakeProject("NoTarget", {}, dir.filePath("notarget.pro"));
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);
    // The current project does not follow the startup project at once. The dialog must not be
    // opened earlier, or it could choose its kit without this project.
    QTRY_COMPARE_WITH_TIMEOUT(ProjectTree::currentProject(), project, 20000);

    dlg = open();
    // Stored now and compared last: a failing QCOMPARE returns immediately, and the project and
    // the changed default kit would then stay behind for the next tests.
    Kit *selected = dlg->selectedKit();
    dlg->reject();
    QTRY_VERIFY(!dlg);
    SessionManager::removeProject(project);
    KitManager::setDefaultKit(previousDefault);
    QCOMPARE(selected, m_cdbKit);
}

void tst_UnstartedAppWatcher::scanOutlivesDialog_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

// The scan runs in the pool; a dialog the user closed (or that is gone) when
// its list comes back must not attach, even though the program is running.
void tst_UnstartedAppWatcher::scanOutlivesDialog()
{
    QFETCH(bool, destroy);
    // Started before the watch, so the scan really has a match to deliver. Without it the test
    // would pass with nothing to attach to.
    QProcess *p = startSleep();
    QVERIFY(p);
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    selectKit(dlg, m_gdbKit);
    dlg->findChild<Utils::PathChooser *>()->setPath(m_sleep);
    watchButton(dlg)->click();
    // Starts a scan at once. The dialog is closed or deleted right after it with no event loop in
    // between, so the result can't have been delivered yet.
    dlg->findProcess();
    if (destroy)
        delete dlg;
    else
        dlg->reject();
    // The list is ready before the event loop runs again, so it would be
    // delivered ahead of the deferred deletion.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    // Now the event loop runs and handles both the waiting scan result and, in the "closed" row,
    // the deletion of the dialog.
    QTest::qWait(100);
    QVERIFY(m_attaches.isEmpty());
    QVERIFY(!dlg);
}

void tst_UnstartedAppWatcher::screenshot()
{
    QPointer<UnstartedAppWatcherDialog> dlg = open();
    selectKit(dlg, m_gdbKit);
    dlg->findChild<Utils::PathChooser *>()->setPath(m_sleep);
    watchButton(dlg)->click();
    // The window has to be on screen before it is grabbed, so that the picture shows the finished
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    // Saved next to the test program. A picture that can't be written fails the test.
    const QString path = QDir(QCoreApplication::applicationDirPath())
            .filePath("unstartedappwatcher.png");
    QVERIFY(dlg->grab().save(path));
    qInfo("Watcher dialog screenshot: %s", qPrintable(path));
    dlg->reject();
    QTRY_VERIFY(!dlg);
}

// The kits, sessions and projects used above belong to the running application, so the test object
// is run inside it instead of through QTEST_MAIN.
int main(int argc, char **argv)
{
    tst_UnstartedAppWatcher test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_unstartedappwatcher.moc"
