// What a user sees of the GDB option pages and of the other ways into a gdb
// session: each page under Options > Debugger with a change that Cancel drops
// and Apply keeps, the sleeper program picked in Attach to Running
// Application's process list and stopped by the attach, and a gzipped core of
// the crash program opened through Load Core File at the crash. The pictures
// stay beside the test program for a person to look at.
#include <debugger/debuggeractions.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <core/icore.h>
#include <core/modemanager.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/kitchooser.h>
#include <utils/basetreeview.h>
#include <utils/savedaction.h>

#include <testlib/childprocesses.h>
#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::combinedLog;
using TestLib::commandAction;
using TestLib::grabMainWindow;
using TestLib::markedLine;
using TestLib::shotPath;
using TestLib::whenModal;

// sleeper.cpp: the loop around usleep(); crash.cpp: the write through null.
const int sleeperLoopLine = 10;
// Both numbers are compared with the line of a stack frame and with the line marked in the editor,
// so an edit that shifts lines in either program has to be followed here.
const int crashLine = 8;

// The result is empty both while no item exists for the expression and while the item has no value
// yet, so callers can poll for a non-empty string instead of handling two cases.
QString watcherValue(DebuggerEngine *engine, const QString &expression)
{
    const WatchItem *item = engine->watchHandler()->findByIName(
        WatchHandler::watcherIName(expression.toLatin1()));
    return item ? item->value : QString();
}

// Searches the whole tree below `parent` and returns the first match. Callers have to spell out
// the widget type, since it cannot be deduced from a lambda passed as std::function.
template <class Widget>
Widget *visibleChild(QWidget *parent, const std::function<bool(Widget *)> &matches)
{
    for (Widget *widget : parent->findChildren<Widget *>()) {
        // Widgets on hidden pages are children of the dialog too; without the visibility test a
        // match could come from a page that is not on display.
        if (widget->isVisible() && matches(widget))
            return widget;
    }
    return nullptr;
}

QAbstractButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // A dialog may hold several button boxes, so the search is for a visible one that has this
    // button, not just for the first box. Null when there is none.
    auto box = visibleChild<QDialogButtonBox>(dialog, [which](QDialogButtonBox *b) {
        return b->button(which) != nullptr;
    });
    return box ? box->button(which) : nullptr;
}

// Options at `pageId`, with `act` run on the dialog while it is shown; false
// when no dialog came up.
bool onOptionsPage(QObject *context, const char *pageId,
                   const std::function<void(QDialog *)> &act)
{
    // The handler has to be in place before the dialog opens, because its outcome is read as soon
    // as showOptionsDialog() returns. `act` has to close the dialog itself; nothing here does it.
    const auto done = whenModal(context, [act](QWidget *modal) {
        if (auto dialog = qobject_cast<QDialog *>(modal))
            act(dialog);
    });
    Core::ICore::showOptionsDialog(Core::Id(pageId));
    return done();
}

// The stack frame of the function, -1 when none shows it.
int frameOf(const StackHandler *stack, const QString &function)
{
    for (int i = 0; i < stack->stackSize(); ++i) {
        // Cutting at the first parenthesis turns "main(int, char **)" into "main". The rest must
        // match exactly, so "mainLoop" is not taken for "main". Among several frames of one
        // function the lowest index wins.
        if (stack->frameAt(i).function.section(QLatin1Char('('), 0, 0) == function)
            return i;
    }
    return -1;
}

// The session started by a menu command, once it has its run control, or
// null.
DebuggerEngine *sessionOf(DebuggerStartMode mode)
{
    // The current engine can be null, lack a run control or belong to another kind of session
    // while the new one starts. The order of the tests matters: the engine is checked before it is
    // used. The start mode keeps a different session from being mistaken for the requested one.
    const auto started = [mode] {
        DebuggerEngine *engine = currentEngine();
        return engine && engine->runControl() && engine->runParameters().startMode == mode;
    };
    return QTest::qWaitFor(started, 15000) ? currentEngine() : nullptr;
}

// Debug > Start Debugging > Attach to Running Application... with the
// process `pid` of the desktop picked in the list of `kit`; the picture is
// of the filled-in dialog. The session's engine, or null.
DebuggerEngine *attachThroughProcessDialog(QObject *context, Kit *kit, qint64 pid,
                                           const QString &shotName)
{
    QAction *attach = commandAction("Debugger.AttachToRemoteProcess");
    if (!attach) {
        qWarning("no Attach to Running Application command");
        return nullptr;
    }
    // Registered before the command is triggered, so that it can act on the dialog that comes up.
    // Each early exit for a QDialog rejects it first; otherwise it would stay open and block what
    // follows.
    const auto dialogDone = whenModal(context, [kit, pid, shotName](QWidget *modal) {
        auto dialog = qobject_cast<DeviceProcessesDialog *>(modal);
        if (!dialog) {
            qWarning("not the process list: %s", qPrintable(modal->windowTitle()));
            if (auto other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        // The kit comes first because the processes listed are those of the kit's device.
        dialog->findChild<KitChooser *>()->setCurrentKitId(kit->id());
        auto view = dialog->findChild<QTreeView *>();
        // The list fills in while events are processed, so the process is polled for up to 20
        // seconds. A negative row means that it is not listed yet.
        if (!QTest::qWaitFor([&] { return TestLib::rowOfProcess(view->model(), pid) >= 0; },
                             20000)) {
            qWarning("process %lld is not listed", pid);
            dialog->reject();
            return;
        }
        const QModelIndex row = view->model()->index(TestLib::rowOfProcess(view->model(), pid), 0);
        // An index in column 0 is enough: the Rows flag extends the selection to the whole row,
        // and ClearAndSelect drops whatever was selected before.
        view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
        view->scrollTo(row);
        // The button is found by its exact text, including the ampersand that marks its shortcut
        // key.
        auto accept = visibleChild<QPushButton>(dialog, [](QPushButton *button) {
            return button->text() == QLatin1String("&Attach to Process");
        });
        // click() does nothing on a disabled button, so without this test the dialog would stay
        // open.
        if (!accept || !accept->isEnabled()) {
            qWarning("no enabled \"Attach to Process\" button");
            dialog->reject();
            return;
        }
        dialog->resize(900, 600);
        // The picture has to be taken before the click, which ends the dialog.
        dialog->grab().save(shotPath(shotName));
        accept->click();
    });
    attach->trigger();
    if (!dialogDone()) {
        qWarning("the process list did not come up");
        return nullptr;
    }
    return sessionOf(AttachExternal);
}

// True needs a normal exit with code 0 within 30 seconds. A program that cannot be started makes
// waitForFinished() return false, and so does one that takes too long; the latter is killed when
// `process` is destroyed.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

// initTestCase() finds gdb and registers the kit that the attach and core functions debug with.
// QtTest runs cleanup() after each test function and each data row, so every one of them begins
// without a session from the one before, and cleanupTestCase() removes the kit at the end.
class tst_GdbTooltipsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void optionsPage_data();
    void optionsPage();
    void attachToRunningApplication();
    void loadCoreFile();

private:
    // Path of the gdb in use; empty when none was found, in which case the functions that need it
    // stop at their first check.
    QString m_gdb;
    TestLib::SystemGdbKit m_kit;
};

void tst_GdbTooltipsShot::initTestCase()
{
    m_gdb = TestLib::systemGdbForSession();
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    // The later functions reach the main window and the stack view through this pointer.
    QVERIFY(dd);
    QVERIFY(m_kit.registerKit(m_gdb, "GdbTooltipsShot.Desktop"));
}

// A failed function must not leave its session, or a box, to the next one.
void tst_GdbTooltipsShot::cleanup()
{
    // The engine can be deleted while the wait below processes events. QPointer then turns null,
    // where a plain pointer would dangle.
    QPointer<DebuggerEngine> engine = currentEngine();
    // An engine without a run control or one already finished has nothing to end, which is the
    // usual case after a function that passed.
    if (engine && engine->runControl() && engine->state() != DebuggerFinished) {
        engine->abortDebugger();
        if (!QTest::qWaitFor([&engine] {
                return engine.isNull() || engine->state() == DebuggerFinished;
            }, 15000)) {
            qWarning("the session left by the test did not end");
        }
    }
    // Comes last so that boxes raised while the session ends are closed as well.
    TestLib::closeBoxes();
}

void tst_GdbTooltipsShot::cleanupTestCase()
{
    m_kit.deregisterKit();
}

// One row for each page. `tab` is the title expected to be current once `pageId` is opened, and
// `checkBox` must equal the text of the box that belongs to `setting`.
void tst_GdbTooltipsShot::optionsPage_data()
{
    QTest::addColumn<QByteArray>("pageId");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("shot");

    QTest::newRow("GDB") << QByteArray("M.Gdb") << "GDB" << "Skip known frames when stepping"
                         << int(SkipKnownFrames) << "gdbvariants_options_gdb.png";
    QTest::newRow("GDB Extended") << QByteArray("M.Gdb2") << "GDB Extended"
                                  << "Debug all children" << int(MultiInferior)
                                  << "gdbvariants_options_gdbextended.png";
}

// Options > Debugger at the page: a ticked box is dropped by Cancel and kept
// by Apply.
void tst_GdbTooltipsShot::optionsPage()
{
    QFETCH(QByteArray, pageId);
    QFETCH(QString, tab);
    QFETCH(QString, checkBox);
    QFETCH(int, setting);
    QFETCH(QString, shot);

    Utils::SavedAction *action = settingAction(setting);
    QVERIFY(action);
    const bool before = action->value().toBool();
    // QVERIFY and QCOMPARE return from the function on failure. The destructor puts the user's
    // setting back on each of these paths, and also after the last check, which leaves the setting
    // changed.
    struct Restore
    {
        Utils::SavedAction *action;
        bool value;
        ~Restore() { action->setValue(value); }
    } restore{action, before};

    // The box is looked up anew for each dialog, since one found in the first must not be used
    // after that dialog has closed.
    const auto box = [&checkBox](QDialog *dialog) {
        return visibleChild<QCheckBox>(dialog, [&checkBox](QCheckBox *b) {
            return b->text() == checkBox;
        });
    };

    // The handler just records what it sees, and the checks follow once the dialog is gone. A
    // QVERIFY inside the lambda would return from the lambda alone and leave the dialog open.
    QStringList tabs;
    QString currentTab;
    bool toggled = false;
    bool shotSaved = false;
    QVERIFY(onOptionsPage(this, pageId.constData(), [&](QDialog *dialog) {
        dialog->resize(1000, 700);
        if (auto tabWidget = visibleChild<QTabWidget>(dialog, [](QTabWidget *) { return true; })) {
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs << tabWidget->tabText(i);
            currentTab = tabWidget->tabText(tabWidget->currentIndex());
        }
        if (QCheckBox *shown = box(dialog)) {
            shown->click();
            // Also proves that the box came up showing the stored setting. With `before` false, a
            // box shown unticked becomes true and counts as toggled; one shown ticked becomes
            // false, equals `before` and fails the check.
            toggled = shown->isChecked() != before;
        }
        // Taken after the click, so the picture shows the changed box.
        shotSaved = dialog->grab().save(shotPath(shot));
        if (QAbstractButton *cancel = standardButton(dialog, QDialogButtonBox::Cancel))
            cancel->click();
        else
            dialog->reject();
    }));
    qInfo().noquote() << shot << shotPath(shot);
    QVERIFY(shotSaved);
    // Both pages have to be present as tabs whichever of them was opened; the next check is the
    // one that tells them apart.
    QVERIFY2(tabs.contains(QLatin1String("GDB")) && tabs.contains(QLatin1String("GDB Extended")),
             qPrintable(tabs.join(QLatin1Char(','))));
    QCOMPARE(currentTab, tab);
    QVERIFY(toggled);
    QCOMPARE(action->value().toBool(), before);

    // Starts as the opposite of what is expected, so a missing box or Apply button fails the
    // comparison below instead of passing unnoticed.
    bool shownBefore = !before;
    QVariant whileOpen;
    QVERIFY(onOptionsPage(this, pageId.constData(), [&](QDialog *dialog) {
        QCheckBox *shown = box(dialog);
        QAbstractButton *apply = standardButton(dialog, QDialogButtonBox::Apply);
        if (shown && apply) {
            shownBefore = shown->isChecked();
            shown->click();
            apply->click();
            // Read while the dialog is still open, which shows that Apply stored the value and not
            // the closing of the dialog.
            whileOpen = action->value();
        }
        // Closing by rejection is deliberate for the check: what was applied has to survive it.
        dialog->reject();
    }));
    QCOMPARE(shownBefore, before);
    QCOMPARE(whileOpen, QVariant(!before));
    QCOMPARE(action->value().toBool(), !before);
}

// The sleeper picked in the process list: gdb attaches and stops it, the
// stack shows its loop, Stop Debugger detaches and leaves it running.
void tst_GdbTooltipsShot::attachToRunningApplication()
{
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    TestLib::ChildProcess sleeper;
    sleeper.start(QLatin1String(VORTANE_GDB_SLEEPER), QStringList());
    QVERIFY(sleeper.waitForStarted(10000));
    // A started process need not have reached its own code yet. A line of output shows that the
    // sleeper has.
    QTRY_VERIFY_WITH_TIMEOUT(sleeper.canReadLine(), 10000);
    const qint64 pid = sleeper.processId();

    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    const QString processesShot = QLatin1String("gdbvariants_processes.png");
    // A picture left by an earlier run would otherwise satisfy the existence check below.
    QFile::remove(shotPath(processesShot));
    DebuggerEngine *engine = attachThroughProcessDialog(this, m_kit.kit(), pid, processesShot);
    QVERIFY(engine);
    QVERIFY(QFileInfo::exists(shotPath(processesShot)));
    QCOMPARE(engine->runParameters().attachPID, pid);
    // The spy counts from here on. It lets the next wait end early if the session dies, and later
    // shows that stopping finished the run exactly once.
    QSignalSpy finished(engine->runControl(), &RunControl::finished);

    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorStopOk || finished.count() > 0,
                              qPrintable(combinedLog().right(2000)), 15000);
    // Checked before the state, so that a refused ptrace is reported as such and not as a mere
    // state mismatch.
    if (combinedLog().contains(QLatin1String("ptrace: Operation not permitted.")))
        QFAIL("ptrace does not let gdb attach to a process here (container restriction?)");
    QCOMPARE(engine->state(), InferiorStopOk);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("INFERIOR ATTACHED")), 5000);
    // For process 4321 this matches a log line such as "<12attach 4321". The multiline option lets
    // ^ and $ match at each line of the log, and the $ rules out a longer number such as 43210.
    const QRegularExpression attachSent(QString::fromLatin1("^<\\d+attach %1$").arg(pid),
                                        QRegularExpression::MultilineOption);
    QVERIFY2(attachSent.match(combinedLog()).hasMatch(), qPrintable(combinedLog().right(3000)));

    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Stack")));
    QTRY_VERIFY(dd->m_stackView && dd->m_stackView->isVisible());
    StackHandler *stack = engine->stackHandler();
    // The sleeper may be stopped inside the sleep call, so main is searched for and not expected
    // at index 0. The frames can arrive after the stopped state, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(stack, QLatin1String("main")) >= 0, 10000);
    QCOMPARE(stack->frameAt(frameOf(stack, QLatin1String("main"))).line, sleeperLoopLine);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(QLatin1String(VORTANE_GDB_SLEEPER_SOURCE)),
                              sleeperLoopLine, 10000);

    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.LocalsAndWatchers")));
    engine->watchHandler()->addWatcher(QLatin1String("counter"));
    QTRY_VERIFY_WITH_TIMEOUT(!watcherValue(engine, "counter").isEmpty(), 10000);
    bool isNumber = false;
    // toLongLong() gives 0 for text that is no number, which would pass the first comparison. The
    // flag tells the two apart, and && guarantees that it is read after the conversion has set it.
    QVERIFY2(watcherValue(engine, "counter").toLongLong(&isNumber) >= 0 && isNumber,
             qPrintable(watcherValue(engine, "counter")));
    QVERIFY(grabMainWindow("gdbvariants_attached.png"));
    // Expressions outlive the session; the next ones start without it.
    engine->watchHandler()->removeItem(WatchHandler::watcherIName("counter"));

    QAction *stop = commandAction("Debugger.Stop");
    QVERIFY(stop);
    // Triggering a disabled action does nothing, so the wait has to come before the trigger.
    QTRY_VERIFY(stop->isEnabled());
    stop->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    // The log lags behind the session; gdb's commands show as "<token>command".
    const QRegularExpression detach(QLatin1String("^<\\d+detach$"),
                                    QRegularExpression::MultilineOption);
    QTRY_VERIFY2_WITH_TIMEOUT(detach.match(combinedLog()).hasMatch(),
                              qPrintable(combinedLog().right(3000)), 10000);
    // Had the debugger ended the process instead of detaching, QProcess would no longer report it
    // as running.
    QCOMPARE(sleeper.state(), QProcess::Running);
    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    // The sleeper is ended by the test itself, after the check that it outlived the session.
    sleeper.kill();
    QVERIFY(sleeper.waitForFinished(10000));
}

// Load Core File with the crash program and its core gzipped: the session
// cannot run and shows the crash.
void tst_GdbTooltipsShot::loadCoreFile()
{
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    const QString gzip = QStandardPaths::findExecutable(QLatin1String("gzip"));
    VORTANE_REQUIRE_TOOL(!gzip.isEmpty(), "gzip");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = QLatin1String(VORTANE_GDB_CRASH);
    const QString core = dir.filePath(QLatin1String("core"));
    // gdb runs the program until it stops at the crash, then writes the core itself, so the
    // system's core size limit plays no part. -nx skips the user's init files, and -batch makes
    // gdb exit after the commands. The result is ignored; the size of the core decides.
    runTool(m_gdb, {QLatin1String("-nx"), QLatin1String("-batch"), QLatin1String("-ex"),
                    QLatin1String("run"), QLatin1String("-ex"), QLatin1String("gcore ") + core,
                    program});
    QVERIFY(QFileInfo(core).size() > 0);
    // gzip replaces the file with one that has .gz appended, so no unpacked core is left for the
    // session to fall back on.
    QVERIFY(runTool(gzip, {core}));
    const QString packed = core + QLatin1String(".gz");
    QVERIFY(QFileInfo(packed).size() > 0);

    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QAction *load = commandAction("Debugger.AttachCore");
    QVERIFY(load);
    QString title;
    bool okEnabled = false;
    bool shotSaved = false;
    const Core::Id kitId = m_kit.kit()->id();
    const auto dialogDone = whenModal(this, [&](QWidget *modal) {
        // Recorded before the type is checked, so a failure names the window that came up instead.
        title = modal->windowTitle();
        auto dialog = qobject_cast<AttachCoreDialog *>(modal);
        if (!dialog) {
            if (auto other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        dialog->setKitId(kitId);
        dialog->setLocalCoreFile(packed);
        dialog->setLocalExecutableFile(program);
        QAbstractButton *ok = standardButton(dialog, QDialogButtonBox::Ok);
        // Asked after all three fields are filled in: an enabled OK shows that the dialog accepts
        // the gzipped file as it is.
        okEnabled = ok && ok->isEnabled();
        dialog->resize(700, dialog->sizeHint().height());
        shotSaved = dialog->grab().save(shotPath(QLatin1String("gdbvariants_coredialog.png")));
        if (okEnabled)
            ok->click();
        else
            dialog->reject();
    });
    load->trigger();
    QVERIFY(dialogDone());
    QCOMPARE(title, QLatin1String("Load Core File"));
    QVERIFY(okEnabled);
    QVERIFY(shotSaved);
    DebuggerEngine *engine = sessionOf(AttachCore);
    QVERIFY(engine);
    QSignalSpy finished(engine->runControl(), &RunControl::finished);

    // For a core this state is the success case, as there is no process to continue. A finished
    // run ends the wait early, and the comparison below then fails.
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorUnrunnable || finished.count() > 0,
                              qPrintable(combinedLog().right(2000)), 20000);
    QCOMPARE(engine->state(), InferiorUnrunnable);
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Stack")));
    QTRY_VERIFY(dd->m_stackView && dd->m_stackView->isVisible());
    StackHandler *stack = engine->stackHandler();
    QTRY_VERIFY_WITH_TIMEOUT(stack->stackSize() > 0, 15000);
    // The crashing function has to be the innermost frame, not just somewhere on the stack.
    QCOMPARE(frameOf(stack, QLatin1String("crash")), 0);
    QCOMPARE(stack->frameAt(0).line, crashLine);
    // Checks what the view displays in addition to the handler's data. Arguments may follow the
    // name in that column, hence startsWith().
    QAbstractItemModel *stackModel = dd->m_stackView->model();
    QVERIFY(stackModel->index(0, StackHandler::FunctionColumn).data().toString()
                .startsWith(QLatin1String("crash")));
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(QLatin1String(VORTANE_GDB_CRASH_SOURCE)), crashLine,
                              10000);
    QVERIFY(grabMainWindow("gdbvariants_core.png"));

    QAction *stop = commandAction("Debugger.Stop");
    QVERIFY(stop);
    QTRY_VERIFY(stop->isEnabled());
    stop->trigger();
    // Stopping has to end the run even though there is no live process behind it.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

// The result of the test run becomes the exit status of the program.
int main(int argc, char **argv)
{
    tst_GdbTooltipsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbvariantsshot.moc"
