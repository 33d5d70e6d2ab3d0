/*
 * Feeds command lines to the debugger plugin's private object and checks the runs it schedules
 * from them, without a debugger starting. parse() hands back the scheduled runs and empties the
 * list, so the option and kit tests look at parameters alone. The two last tests let runs go on to
 * the engine creator that init() installs, which copies the parameters to m_runs and returns null.
 * The plugin object dd is shared by all tests, so init() and cleanup() empty its list of scheduled
 * starts around each test.
 */
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>

#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>

#include <QApplication>
#include <QDialog>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

class tst_DebuggerCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void options_data();
    void options();
    void kitOption();
    void forwardedCommandsStartOnce();
    void startUpRunsAfterTheEvent();

private:
    // Returns the runs that args schedule, each with the kit named for it or null, and leaves none
    // of them scheduled.
    QList<QPair<DebuggerRunParameters, Kit *>> parse(const QStringList &args, bool *ok,
                                                     QString *error);
    // Call this before the run starts: a modal box holds up the code that shows it, so a handler
    // set afterwards would come too late.
    void closeRunErrorBoxes(int count);

    // Compared by address in kitOption(), so it must stay registered until cleanupTestCase().
    Kit *m_kit = nullptr;
    Kit *m_previousDefault = nullptr;
    // Filled by the lambda from init(), in the order in which the runs reach the engine creator.
    QList<DebuggerRunParameters> m_runs;
};

void tst_DebuggerCommandLine::initTestCase()
{
    // The slots below use dd without another check, so a missing plugin has to end the test here.
    QVERIFY(dd);
    DebuggerItem gdb;
    gdb.setEngineType(GdbEngineType);
    gdb.setCommand(Utils::FileName::fromString("gdb"));
    // The debugger is registered before the kit is made, because the kit refers to it by the id
    // returned here.
    const QVariant debuggerId = DebuggerItemManager::registerDebugger(gdb);
    // kitOption() names this id in "kit=CommandLine.Kit".
    m_kit = new Kit(Core::Id("CommandLine.Kit"));
    m_kit->setUnexpandedDisplayName("Command Line");
    DeviceKitInformation::setDeviceId(m_kit, Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_ID));
    DebuggerKitInformation::setDebugger(m_kit, debuggerId);
    // Device and debugger are set by now, so the manager gets a complete kit.
    QVERIFY(KitManager::registerKit(m_kit));
    // A pid names no binary, so the run takes the default kit.
    m_previousDefault = KitManager::defaultKit();
    KitManager::setDefaultKit(m_kit);
}

// Qt Test calls this before each test function and before each row of options(), so no row sees
// the runs of another.
void tst_DebuggerCommandLine::init()
{
    dd->m_scheduledStarts.clear();
    m_runs.clear();
    // Keeps what reaches the engine and starts nothing.
    setEngineCreator([this](const DebuggerRunParameters &p, QStringList *errors) -> DebuggerEngine * {
        // A copy, as the reference need not outlive this call.
        m_runs << p;
        *errors << QLatin1String("recorded");
        // Null together with an error text makes the run fail, which brings up the box that
        // closeRunErrorBoxes() deals with.
        return nullptr;
    });
}

void tst_DebuggerCommandLine::cleanup()
{
    // The lambda from init() holds this, so it is taken out again after each test.
    setEngineCreator({});
    // A run left over from a failed test would otherwise start from the event loop during a later
    // one.
    dd->m_scheduledStarts.clear();
    // Closing one box can uncover another below it, so the active one is asked for anew each time.
    while (QApplication::activeModalWidget())
        QApplication::activeModalWidget()->close();
}

void tst_DebuggerCommandLine::cleanupTestCase()
{
    // Null when there was no default kit before; the default is then left alone.
    if (m_previousDefault)
        KitManager::setDefaultKit(m_previousDefault);
    // Comes after the default was put back, so that the kit being removed is no longer the default
    // one.
    KitManager::deregisterKit(m_kit);
}

QList<QPair<DebuggerRunParameters, Kit *>> tst_DebuggerCommandLine::parse(
        const QStringList &args, bool *ok, QString *error)
{
    // Drops earlier runs, so the result holds what args alone scheduled.
    dd->m_scheduledStarts.clear();
    // Through the meta-object, as the only way in.
    *ok = false;
    // A direct connection runs the method before invokeMethod returns, so *ok and *error are
    // filled in by the next statement. If no method with this name and these argument types is
    // found, *ok keeps the false from above.
    QMetaObject::invokeMethod(dd, "parseArguments", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, *ok), Q_ARG(QStringList, args),
                              Q_ARG(QString *, error));
    // Copied before the list is cleared: the caller gets the runs, and the event loop finds
    // nothing to start.
    const auto scheduled = dd->m_scheduledStarts;
    dd->m_scheduledStarts.clear();
    return scheduled;
}

// Each failed run shows "Could Not Run"; the handlers close them in turn.
void tst_DebuggerCommandLine::closeRunErrorBoxes(int count)
{
    for (int i = 0; i < count; ++i) {
        TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    }
}

void tst_DebuggerCommandLine::options_data()
{
    // The values of a row must follow this order and have exactly these types, hence the int() and
    // qint64() casts below.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("closeMode");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("startMessage");
    QTest::addColumn<QString>("extra"); // channel, core file or event handle

    const QString none;
    QTest::newRow("pid") << QStringList{"-debug", "1234"} << none << int(AttachExternal)
        << int(CloseDetach) << none << qint64(1234) << "Process 1234"
        << "Attaching to local process 1234." << none;
    // Zero is no pid here: "0" becomes the executable's name and the pid stays at -1.
    QTest::newRow("zero is an executable") << QStringList{"-debug", "0"} << none
        << int(StartExternalProgram) << int(CloseKill) << "0" << qint64(-1)
        << "Executable file \"0\"" << "Debugging file 0." << none;
    // For this row the last column is a mark instead of a value: options() expects useTerminal
    // just when it reads "terminal".
    QTest::newRow("executable in terminal") << QStringList{"-debug", "app.exe,terminal=1"}
        << none << int(StartExternalProgram) << int(CloseKill) << "app.exe" << qint64(-1)
        << "Executable file \"app.exe\"" << "Debugging file app.exe." << "terminal";
    QTest::newRow("core") << QStringList{"-debug", "app.exe,core=dump"} << none
        << int(AttachCore) << int(CloseDetach) << "app.exe" << qint64(-1)
        << "Core file \"dump\"" << "Attaching to core file dump." << "dump";
    // A core file needs no executable beside it; the name then stays empty.
    QTest::newRow("core alone") << QStringList{"-debug", "core=dump"} << none
        << int(AttachCore) << int(CloseDetach) << none << qint64(-1)
        << "Core file \"dump\"" << "Attaching to core file dump." << "dump";
    // The channel ends at the second equals sign: "server=build-host:1234=x" gives
    // "build-host:1234" and drops "=x".
    QTest::newRow("server") << QStringList{"-debug", "app,server=build-host:1234=x"} << none
        << int(AttachToRemoteServer) << int(CloseKill) << "app" << qint64(-1)
        << "Remote: \"build-host:1234\"" << "Attaching to remote server build-host:1234."
        << "build-host:1234";
    // Without a value, the one word both names the executable and selects the remote mode, with an
    // empty channel.
    QTest::newRow("server as executable") << QStringList{"-debug", "server"} << none
        << int(AttachToRemoteServer) << int(CloseKill) << "server" << qint64(-1)
        << "Remote: \"\"" << "Attaching to remote server ." << none;
    // "12:345:6" gives event handle 12 and pid 345; the third part is ignored.
    QTest::newRow("crash event") << QStringList{"-wincrashevent", "12:345:6"} << none
        << int(AttachCrashedExternal) << int(CloseKill) << none << qint64(345)
        << "Crashed process 345" << "Attaching to crashed process 345" << "12";

    // Qt Test needs a value for each column, so the ones after the error get fillers. options()
    // returns before it reads them.
    const auto failing = [&](const char *name, const QStringList &args, const QString &error) {
        QTest::newRow(name) << args << error << 0 << 0 << none << qint64(0) << none << none
                            << none;
    };
    failing("two executables", {"-debug", "a,b"}, "Only one executable allowed.");
    failing("empty kit counts as executable", {"-debug", "app.exe,kit="},
            "Only one executable allowed.");
    failing("missing parameter", {"-debug"}, "Option \"-debug\" is missing the parameter.");
    failing("missing crash parameter", {"-wincrashevent"},
            "Option \"-wincrashevent\" is missing the parameter.");
    // Unlike "-debug 0", a zero pid is an error here, with the same message as a missing one.
    failing("crash pid 0", {"-wincrashevent", "12:0"},
            "The parameter \"12:0\" of option \"-wincrashevent\" does not match the pattern "
            "<handle>:<pid>.");
    failing("crash without pid", {"-wincrashevent", "12"},
            "The parameter \"12\" of option \"-wincrashevent\" does not match the pattern "
            "<handle>:<pid>.");
    failing("case-sensitive", {"-Debug", "5"}, "Invalid debugger option: -Debug");
    // The test runs inside the program, so its own pid is that of the program and is known only at
    // run time.
    failing("own process", {"-debug", QString::number(QCoreApplication::applicationPid())},
            "Cannot attach to the process of Vortane itself.");
}

void tst_DebuggerCommandLine::options()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    bool ok = false;
    QString errorMessage;
    const auto scheduled = parse(args, &ok, &errorMessage);
    // Compared before ok, so that a wrong outcome shows the message text and not just true against
    // false.
    QCOMPARE(errorMessage, error);
    QCOMPARE(ok, error.isEmpty());
    // A row that fails must not leave a run behind, not even from options read before the error.
    if (!ok) {
        QVERIFY(scheduled.isEmpty());
        return;
    }
    QCOMPARE(scheduled.size(), 1);
    // Refers into scheduled, which stays unchanged until the function ends.
    const DebuggerRunParameters &rp = scheduled.first().first;
    QTEST(int(rp.startMode), "startMode");
    QTEST(int(rp.closeMode), "closeMode");
    QTEST(rp.executable, "executable");
    QTEST(rp.attachPID, "pid");
    QTEST(rp.displayName, "displayName");
    QTEST(rp.startMessage, "startMessage");
    QFETCH(QString, extra);
    // Holds for the other rows too: "dump" or an empty value demands that no terminal is used.
    QCOMPARE(rp.useTerminal, extra == "terminal");
    // A crash event run carries no environment, while the other modes get that of the system.
    if (rp.startMode == AttachCrashedExternal) {
        QCOMPARE(rp.crashEventParameter, extra);
        QVERIFY(rp.environment.toStringList().isEmpty());
    } else {
        QCOMPARE(rp.environment.toStringList(),
                 Utils::Environment::systemEnvironment().toStringList());
        if (rp.startMode == AttachCore)
            QCOMPARE(rp.coreFile, extra);
        if (rp.startMode == AttachToRemoteServer)
            QCOMPARE(rp.remoteChannel, extra);
    }
    // No row names a kit, so the choice is left open with a null pointer.
    QVERIFY(!scheduled.first().second);
}

void tst_DebuggerCommandLine::kitOption()
{
    bool ok = false;
    QString error;
    // An unknown kit name is passed over without an error. In the first run the later
    // "CommandLine.Kit" still takes effect; the second names just "Nowhere", so it is scheduled
    // with a null kit.
    auto scheduled = parse({"-debug", "app.exe,kit=Nowhere,kit=CommandLine.Kit",
                            "-debug", "b.exe,kit=Nowhere"}, &ok, &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(scheduled.size(), 2);
    QCOMPARE(scheduled.at(0).second, m_kit);
    QCOMPARE(scheduled.at(0).first.executable, QString("app.exe"));
    QVERIFY(!scheduled.at(1).second);
}

// "-debug 55", then a forwarded "-debug 77": each attached once; a forwarded
// command with a bad option schedules nothing.
void tst_DebuggerCommandLine::forwardedCommandsStartOnce()
{
    closeRunErrorBoxes(1);
    dd->remoteCommand({"-debug", "55"}, {});
    // No waiting is needed: a forwarded run has reached the engine creator when remoteCommand()
    // returns.
    QCOMPARE(m_runs.size(), 1);
    QCOMPARE(m_runs.at(0).attachPID, qint64(55));
    QVERIFY(dd->m_scheduledStarts.isEmpty());

    // The test fails if this warning does not come. Pid 66 stands before the bad option and still
    // must not start, unlike at start-up, where the options before the error count.
    QTest::ignoreMessage(QtWarningMsg, "Invalid debugger option: -bogus");
    dd->remoteCommand({"-debug", "66", "-bogus"}, {});
    QCOMPARE(m_runs.size(), 1);
    QVERIFY(dd->m_scheduledStarts.isEmpty());

    // An empty command must not start pid 55 again, so the count stays at 1.
    dd->remoteCommand({}, {});
    QCOMPARE(m_runs.size(), 1);

    closeRunErrorBoxes(1);
    dd->remoteCommand({"-debug", "77"}, {});
    // Two runs, 55 and 77: neither the first pid nor the rejected 66 comes along with the third
    // command.
    QCOMPARE(m_runs.size(), 2);
    QCOMPARE(m_runs.at(1).attachPID, qint64(77));
    QCOMPARE(m_runs.at(1).displayName, QString("Process 77"));
    QVERIFY(dd->m_scheduledStarts.isEmpty());
}

// The runs of the options before a bad one start, from a zero-delay timer.
void tst_DebuggerCommandLine::startUpRunsAfterTheEvent()
{
    const QStringList saved = dd->m_arguments;
    // "-x" stops the reading: 55 before it is scheduled, 77 after it is not.
    dd->m_arguments = QStringList{"-debug", "55", "-x", "-debug", "77"};
    QTest::ignoreMessage(QtWarningMsg,
                         "Error evaluating command line arguments: Invalid debugger option: -x\n");
    dd->parseCommandLineArguments();
    // Put back before the first check, because a failing check returns from the function at once.
    dd->m_arguments = saved;
    // Scheduled but not yet started, since no event has been handled since the call.
    QCOMPARE(dd->m_scheduledStarts.size(), 1);
    QVERIFY(m_runs.isEmpty());

    closeRunErrorBoxes(1);
    // Waiting here runs the event loop, which lets the timer fire and the box be closed.
    QTRY_COMPARE(m_runs.size(), 1);
    QCOMPARE(m_runs.at(0).attachPID, qint64(55));
    QVERIFY(dd->m_scheduledStarts.isEmpty());
}

int main(int argc, char **argv)
{
    // The helper runs the slots inside the started program, where dd and the kit manager exist.
    tst_DebuggerCommandLine test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggercommandline.moc"
