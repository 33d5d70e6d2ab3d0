// Stops and asynchronous records of the gdb engine: gdb's records are fed as
// lines and the test reads the state, the status texts, the boxes and what
// the engine sent in turn. A crash of a real program ends it.
#include <debugger/debuggeractions.h>
#include <debugger/moduleshandler.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>

#include <projectexplorer/devicesupport/desktopdevice.h>
#include <utils/savedaction.h>

#include <testlib/gdbrecordingengine.h>
#include <testlib/requiretool.h>
#include <testlib/debuggersettingvalue.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;

namespace {

using TestLib::SettingValue;

// The path in fullname does not exist on disk, so a stop with this record opens no editor
// location. stopMovesState() relies on that, so keep the path unreal.
const QByteArray breakpointStop =
        "*stopped,reason=\"breakpoint-hit\",disp=\"del\",bkptno=\"1\",frame={addr=\"0x401196\","
        "func=\"main\",args=[],file=\"basic.cpp\",fullname=\"/nowhere/basic.cpp\",line=\"21\"},"
        "thread-id=\"1\",stopped-threads=\"all\"";

// Bundles what a test needs. Members are destroyed in reverse order, so the engine goes first and
// the settings outlive it; keep settings declared above engine.
struct Session
{
    explicit Session(const DebuggerRunParameters &rp = DebuggerRunParameters())
    {
        // Built in the body, when the settings member already exists.
        engine.reset(new GdbRecordingEngine(rp));
    }

    // Sets the state directly instead of going through a start, so a test can feed records at
    // once. It returns false if the sink does not start, which is why callers wrap it in QVERIFY.
    bool running()
    {
        if (!engine->startSink())
            return false;
        engine->setState(InferiorRunOk, true);
        return true;
    }

    TestLib::GdbTestSettings settings;
    std::unique_ptr<GdbRecordingEngine> engine;
};

// The engine with the walk of the sysroot's source tree in reach.
class SourceWalkEngine : public GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;

    // Returns a copy, and copies of a QFuture share one state. A test can thus keep one and later
    // compare it with == to learn whether the engine has begun another walk.
    QFuture<QHash<QString, QString>> sourceWalk() const { return m_sourceWalk; }
};

} // namespace

// Slots with a _data partner run once per row, and each run builds its own engine. Apart from
// realGdbCrash(), no debugger answers: a command gets a reply only where a test calls reply() or
// feeds the record itself.
class tst_GdbStops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stopMovesState_data();
    void stopMovesState();
    void exitReasons_data();
    void exitReasons();
    void firstLazyStopLoadsLibraries();
    void signalStops_data();
    void signalStops();
    void stopDuringLocalsUpdateIgnored();
    void runningRecord_data();
    void runningRecord();
    void threadGroups_data();
    void threadGroups();
    void libraryLoaded();
    void stopWithoutFrame();
    void knownFramesSkipped_data();
    void knownFramesSkipped();
    void killDuringStopRequestNotSent();
    void reportedPaths();
    void sourceTreeWalkIsBounded();

    void realGdbCrash();
};

void tst_GdbStops::initTestCase()
{
    // Redirects the standard paths to test locations, so the user's own settings are left alone.
    QStandardPaths::setTestModeEnabled(true);
    // With this variable set, gdb may ask debuginfod servers for symbols, which would make the run
    // with a real gdb depend on the network.
    qunsetenv("DEBUGINFOD_URLS");
}

// Runs after each test and each data row, also after a failure, so a signal box left open cannot
// be mistaken for the next row's box. The wait is set through a static function and therefore does
// not belong to a single engine.
void tst_GdbStops::cleanup()
{
    TestLib::closeMessageBoxes();
    GdbEngine::setSourceWalkWaitForTesting(150);
}

void tst_GdbStops::stopMovesState_data()
{
    // States are passed as int, so DebuggerState needs no metatype declaration to serve as a
    // column.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("running") << int(InferiorRunOk) << int(InferiorStopOk);
    QTest::newRow("run requested") << int(InferiorRunRequested) << int(InferiorStopOk);
    QTest::newRow("stop requested") << int(InferiorStopRequested) << int(InferiorStopOk);
    QTest::newRow("starting") << int(EngineRunRequested) << int(InferiorStopOk);
    QTest::newRow("stopped already") << int(InferiorStopOk) << int(InferiorStopOk);
}

void tst_GdbStops::stopMovesState()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Session s;
    QVERIFY(s.running());
    GdbRecordingEngine &e = *s.engine;
    // Marks the first stop's library loading as done. Without it the engine could send
    // "sharedlibrary .*" first and hold back the rest, as firstLazyStopLoadsLibraries() shows.
    e.setFullStartDone(true);
    // Replaces the InferiorRunOk that running() has set, so that each row begins in its own state.
    e.setState(DebuggerState(before), true);
    e.handleResponse(breakpointStop);
    QCOMPARE(int(e.state()), after);
    // The file is not there: no editor location, but the refresh follows.
    QVERIFY(e.locations.isEmpty());
    // For a stop during the start only the new state is checked, not the requests that follow it.
    if (before != EngineRunRequested) {
        QVERIFY(e.commands().contains("importPlainDumpers off"));
        // A step at once after the stop can set its barrier: the stop's own
        // requests are droppable.
        const int barrier = e.tokenBarrier();
        e.setTokenBarrier();
        QVERIFY(e.tokenBarrier() > barrier);
        // The thread request is not expected straight away; QTRY_VERIFY keeps the event loop
        // turning until it has been sent.
        QTRY_VERIFY(e.commands().contains("-thread-info"));
    }
}

void tst_GdbStops::exitReasons_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("status");
    QTest::newRow("normally") << QByteArray("*stopped,reason=\"exited-normally\"")
                              << "Application exited normally";
    QTest::newRow("signalled")
            << QByteArray("*stopped,reason=\"exited-signalled\",signal-name=\"SIGSEGV\","
                          "signal-meaning=\"Segmentation fault\"")
            << "Application exited after receiving signal SIGSEGV";
    // This row cannot tell the number base, because 03 is 3 in octal and in decimal. The next one
    // can: octal 0207 is 2*64 + 0*8 + 7 = 135.
    QTest::newRow("code 3") << QByteArray("*stopped,reason=\"exited\",exit-code=\"03\"")
                            << "Application exited with exit code 3";
    // gdb writes the code in octal.
    QTest::newRow("code 135") << QByteArray("*stopped,reason=\"exited\",exit-code=\"0207\"")
                              << "Application exited with exit code 135";
}

void tst_GdbStops::exitReasons()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, status);
    Session s;
    QVERIFY(s.running());
    s.engine->handleResponse(record);
    QVERIFY2(s.engine->logged(status, ChannelStatusBar), qPrintable(status));
    // The exit reason yields only a status text. The state stays and nothing is sent, since
    // leaving the run state is tied to the =thread-group-exited record, see threadGroups().
    QCOMPARE(s.engine->state(), InferiorRunOk);
    QVERIFY(s.engine->sent.isEmpty());
}

// setFullStartDone() is left out on purpose here: the first stop must load the libraries, and both
// the dumper switch and the refresh have to wait for that reply.
void tst_GdbStops::firstLazyStopLoadsLibraries()
{
    Session s;
    QVERIFY(s.running());
    GdbRecordingEngine &e = *s.engine;
    e.setGdbVersion(130100);
    SettingValue dumpers(LoadGdbDumpers, true);
    e.handleResponse(breakpointStop);
    QCOMPARE(e.state(), InferiorStopOk);
    QCOMPARE(e.commands(), QByteArrayList{"sharedlibrary .*"});
    // Lets the event loop run, so that a refresh posted for later would show up too. Comparing at
    // once would only prove that nothing was sent directly.
    QTest::qWait(20);
    QCOMPARE(e.commands(), QByteArrayList{"sharedlibrary .*"}); // nothing before the reply

    e.reply("sharedlibrary", "^done");
    QCOMPARE(e.commands(), (QByteArrayList{"sharedlibrary .*", "importPlainDumpers on"}));
    // The third command. value() gives an empty array while the list is still too short, so
    // polling does not run into an index assertion.
    QTRY_COMPARE(e.commands().value(2), QByteArray("-thread-info"));

    // Later stops need no libraries and send the dumper switch no more.
    e.sent.clear();
    e.setState(InferiorRunOk, true);
    e.handleResponse(breakpointStop);
    // The whole list is compared, so a repeated library load or dumper switch would keep it from
    // ever matching.
    QTRY_COMPARE(e.commands(), QByteArrayList{"-thread-info"});
}

void tst_GdbStops::signalStops_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("meaning");
    QTest::addColumn<QByteArrayList>("expected"); // the run parameters' expected signals
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("status");

    QTest::newRow("interrupt") << QByteArray("SIGINT") << QByteArray("Interrupt")
                               << QByteArrayList() << false << "Stopped: \"signal-received\".";
    // The status tells the two kinds apart: a signal worth a box is named with its meaning, a
    // harmless one shows only the quoted stop reason.
    QTest::newRow("crash") << QByteArray("SIGSEGV") << QByteArray("Segmentation fault")
                           << QByteArrayList() << true
                           << "Stopped: Segmentation fault (Signal SIGSEGV).";
    // SIGUSR1 is harmless here because the run parameters list it, whereas SIGINT above is
    // harmless with an empty list.
    QTest::newRow("expected") << QByteArray("SIGUSR1") << QByteArray("User defined signal 1")
                              << QByteArrayList{"SIGUSR1"} << false
                              << "Stopped: \"signal-received\".";
}

void tst_GdbStops::signalStops()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, meaning);
    QFETCH(QByteArrayList, expected);
    QFETCH(bool, box);
    QFETCH(QString, status);

    DebuggerRunParameters rp;
    // Filled in before the Session is made, since the engine receives the parameters in its
    // constructor.
    rp.expectedSignals = expected.toVector();
    Session s(rp);
    QVERIFY(s.running());
    s.engine->setFullStartDone(true);
    // Switched on for all rows, so a missing box is due to the signal and not to the setting.
    SettingValue boxes(UseMessageBoxForSignals, true);
    s.engine->handleResponse("*stopped,reason=\"signal-received\",signal-name=\"" + name
                             + "\",signal-meaning=\"" + meaning + "\",frame={addr=\"0x1\","
                             "func=\"f\",args=[]},thread-id=\"1\",stopped-threads=\"all\"");
    QCOMPARE(s.engine->state(), InferiorStopOk);
    QVERIFY2(s.engine->logged(status, ChannelStatusBar), qPrintable(status));
    QCOMPARE(TestLib::visibleMessageBox("Signal Received") != nullptr, box);
    // Box and debug note exclude each other: a stop is either shown to the user or logged as
    // harmless.
    QCOMPARE(s.engine->logged(QString::fromLatin1(name) + " CONSIDERED HARMLESS. CONTINUING.",
                              ChannelDebug), !box);
}

// While locals are being updated, stop and run records must change nothing: not the state, not the
// console text collected so far, and no command may go out. The text fed first is there to show
// that the collection survives.
void tst_GdbStops::stopDuringLocalsUpdateIgnored()
{
    Session s;
    QVERIFY(s.running());
    GdbRecordingEngine &e = *s.engine;
    e.handleResponse("~\"collected\\n\"");
    e.setInLocalsUpdate(true);
    e.handleResponse(breakpointStop);
    e.handleResponse("*running,thread-id=\"all\"");
    QCOMPARE(e.state(), InferiorRunOk);
    QVERIFY(e.logged("UNEXPECTED *stopped NOTIFICATION IGNORED", ChannelWarning));
    QVERIFY(e.logged("UNEXPECTED *running NOTIFICATION IGNORED", ChannelWarning));
    QCOMPARE(e.pendingConsoleText(), QByteArray("collected\n"));
    QVERIFY(e.sent.isEmpty());

    // A stop that is handled closes the collection.
    e.setInLocalsUpdate(false);
    // The engine still counts as running, so the very record that was ignored above is now
    // handled, and only the flag makes the difference.
    e.handleResponse(breakpointStop);
    QVERIFY(e.pendingConsoleText().isEmpty());
}

void tst_GdbStops::runningRecord_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("stopped") << int(InferiorStopOk) << int(InferiorRunOk);
    QTest::newRow("run requested") << int(InferiorRunRequested) << int(InferiorRunOk);
    // A *running record that arrives while a stop is pending must not set the state back to
    // InferiorRunOk, or the request to stop would be forgotten.
    QTest::newRow("stop requested") << int(InferiorStopRequested) << int(InferiorStopRequested);
    QTest::newRow("running") << int(InferiorRunOk) << int(InferiorRunOk);
}

void tst_GdbStops::runningRecord()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Session s;
    QVERIFY(s.running());
    s.engine->setState(DebuggerState(before), true);
    s.engine->handleResponse("*running,thread-id=\"all\"");
    QCOMPARE(int(s.engine->state()), after);
    // Compared in every row: the note has to appear when the engine was already running and must
    // be absent otherwise.
    QCOMPARE(s.engine->logged("NOTE: INFERIOR STILL RUNNING IN STATE InferiorRunOk.", ChannelDebug),
             before == InferiorRunOk);
}

// Both the created and the started record carry the pid and have to be read alike. The last row
// repeats the second with a restart pending, so only the handling of the exit differs.
void tst_GdbStops::threadGroups_data()
{
    QTest::addColumn<QByteArray>("created");
    QTest::addColumn<bool>("rerunPending");
    QTest::newRow("created") << QByteArray("=thread-group-created,id=\"i1\",pid=\"4242\"") << false;
    QTest::newRow("started") << QByteArray("=thread-group-started,id=\"i1\",pid=\"4242\"") << false;
    QTest::newRow("restart pending")
            << QByteArray("=thread-group-started,id=\"i1\",pid=\"4242\"") << true;
}

void tst_GdbStops::threadGroups()
{
    QFETCH(QByteArray, created);
    QFETCH(bool, rerunPending);
    Session s;
    QVERIFY(s.running());
    GdbRecordingEngine &e = *s.engine;
    e.handleResponse(created);
    QCOMPARE(e.inferiorPid(), qint64(4242));
    e.handleResponse("=thread-created,id=\"1\",group-id=\"i1\"");
    e.handleResponse("=thread-created,id=\"2\",group-id=\"i1\"");
    QCOMPARE(e.threadsHandler()->threadCount(), 2);
    e.handleResponse("=thread-exited,id=\"2\",group-id=\"i1\"");
    QCOMPARE(e.threadsHandler()->threadCount(), 1);

    // With a rerun pending, the end of the thread group belongs to the restart: no exit is noted
    // and the state stays InferiorRunOk. Otherwise the exit is noted and the state must change,
    // though the test does not fix to which one.
    e.setRerunPending(rerunPending);
    e.handleResponse("=thread-group-exited,id=\"i1\",exit-code=\"03\"");
    QCOMPARE(e.logged("NOTE: INFERIOR EXITED", ChannelDebug), !rerunPending);
    QCOMPARE(e.state() == InferiorRunOk, rerunPending);
}

void tst_GdbStops::libraryLoaded()
{
    Session s;
    QVERIFY(s.running());
    s.engine->handleResponse("=library-loaded,id=\"/lib/libc.so.6\",target-name=\"/lib/libc.so.6\","
                             "host-name=\"/host/lib/libc.so.6\",symbols-loaded=\"0\"");
    QVERIFY(s.engine->logged("Library /lib/libc.so.6 loaded", ChannelStatusBar));
    ModulesHandler *modules = s.engine->modulesHandler();
    QCOMPARE(modules->modules().size(), 1);
    // The name is the file name up to its first dot: "libc.so.6" gives "libc", not "libc.so". Host
    // and target paths differ in this record, so swapping them would be noticed below.
    QCOMPARE(modules->modules().first().moduleName, QString("libc"));
    QCOMPARE(modules->modules().first().hostPath, QString("/host/lib/libc.so.6"));
    QCOMPARE(modules->modules().first().modulePath, QString("/lib/libc.so.6"));

    // A path in the system's encoding is read in it, as "info shared" reads
    // it: the library stays one module, named as on disk.
    const QString path = QString::fromLocal8Bit("/opt/\xc3\xa4/libm\xc3\xbc.so");
    // gdb escapes bytes in octal: \303\244 is 0xC3 0xA4 and \303\274 is 0xC3 0xBC, the same bytes
    // that path was built from. Both sides are decoded with the local encoding, so the comparison
    // does not presume a particular one.
    s.engine->handleResponse("=library-loaded,id=\"/opt/\\303\\244/libm\\303\\274.so\","
                             "target-name=\"/opt/\\303\\244/libm\\303\\274.so\","
                             "host-name=\"/opt/\\303\\244/libm\\303\\274.so\","
                             "symbols-loaded=\"0\"");
    QVERIFY(s.engine->logged(QString::fromLatin1("Library %1 loaded").arg(path),
                             ChannelStatusBar));
    // Searches by module path, so the order of the modules does not matter. The list is kept in a
    // local because both iterators must come from the same container. If nothing matches, an empty
    // Module is returned and the comparisons fail instead of reading past the end.
    const auto library = [modules, path] {
        const Modules all = modules->modules();
        const auto it = std::find_if(all.cbegin(), all.cend(), [path](const Module &m) {
            return m.modulePath == path;
        });
        return it == all.cend() ? Module() : *it;
    };
    QCOMPARE(modules->modules().size(), 2);
    QCOMPARE(library().hostPath, path);
    QCOMPARE(library().moduleName, QString::fromLocal8Bit("libm\xc3\xbc"));
    s.engine->setState(InferiorStopOk, true);
    s.engine->requestModuleList();
    // The listing arrives as console text ahead of the result record, so it must be fed before the
    // reply that completes the request.
    s.engine->handleResponse("~\"0x00007ffff7fc5090  0x00007ffff7fee315  Yes         "
                             "/opt/\\303\\244/libm\\303\\274.so\\n\"");
    s.engine->reply("info shared", "^done");
    // Still two: the listed library was merged into its entry, and the other one stays although
    // the listing does not mention it. A path decoded differently here would have added a third.
    QCOMPARE(modules->modules().size(), 2);
    QCOMPARE(library().hostPath, path);
    // The address appears only in the listing, so it proves that the existing entry was updated.
    QCOMPARE(library().startAddress, quint64(0x7ffff7fc5090));
}

// A stop that lacks a frame draws a warning but still counts as a stop. The engine must reach
// InferiorStopOk and ask for the threads, or it would go on believing that the program runs.
void tst_GdbStops::stopWithoutFrame()
{
    Session s;
    QVERIFY(s.running());
    s.engine->setFullStartDone(true);
    s.engine->handleResponse("*stopped,reason=\"end-stepping-range\",thread-id=\"1\"");
    QVERIFY(s.engine->logged("INVALID STOPPED REASON", ChannelWarning));
    QCOMPARE(s.engine->state(), InferiorStopOk);
    QVERIFY(s.engine->locations.isEmpty());
    QTRY_VERIFY(s.engine->commands().contains("-thread-info"));
}

// Each row varies what decides about skipping. "QMutexPool::get" comes with a neutral file name,
// so the function decides; the qthread.cpp and qvector.h rows have the neutral function "f", so
// the file decides.
void tst_GdbStops::knownFramesSkipped_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("sent"); // the first command after the stop

    QTest::newRow("mutex pool: out") << QByteArray("QMutexPool::get") << QByteArray("x.cpp")
                                     << QByteArray("end-stepping-range")
                                     << QByteArray("-stack-select-frame 0");
    // Uses function-finished, so that skipping is also covered when the stop ends a step out and
    // not a single step.
    QTest::newRow("qthread.cpp: out") << QByteArray("f") << QByteArray("/src/qthread.cpp")
                                      << QByteArray("function-finished")
                                      << QByteArray("-stack-select-frame 0");
    QTest::newRow("qvector.h: out") << QByteArray("f") << QByteArray("/inc/qvector.h")
                                    << QByteArray("end-stepping-range")
                                    << QByteArray("-stack-select-frame 0");
    QTest::newRow("metacall: through") << QByteArray("W::qt_metacall") << QByteArray("moc_w.cpp")
                                       << QByteArray("end-stepping-range")
                                       << QByteArray("-exec-step");
    QTest::newRow("user code stays") << QByteArray("sum") << QByteArray("basic.cpp")
                                     << QByteArray("end-stepping-range")
                                     << QByteArray("importPlainDumpers off");
    // Same function and file as in the first row; only the reason differs. A breakpoint the user
    // has set must be shown even inside a known frame.
    QTest::newRow("a breakpoint is no step") << QByteArray("QMutexPool::get") << QByteArray("x.cpp")
                                             << QByteArray("breakpoint-hit")
                                             << QByteArray("importPlainDumpers off");
}

void tst_GdbStops::knownFramesSkipped()
{
    QFETCH(QByteArray, function);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, sent);
    Session s;
    QVERIFY(s.running());
    s.engine->setFullStartDone(true);
    SettingValue skip(SkipKnownFrames, true);
    s.engine->handleResponse("*stopped,reason=\"" + reason + "\",frame={addr=\"0x1\",func=\""
                             + function + "\",file=\"" + file
                             + "\",line=\"5\"},thread-id=\"1\"");
    // Only the first command counts, as it tells skipping from a normal refresh. If nothing was
    // sent, value(0) is empty and the comparison fails.
    QCOMPARE(s.engine->commands().value(0), sent);
}

// With a stop already requested, a command that needs a stopped inferior cannot go out yet. It
// must still mark the engine as dying at once, because it is flagged as losing the inferior.
void tst_GdbStops::killDuringStopRequestNotSent()
{
    Session s;
    QVERIFY(s.running());
    s.engine->setState(InferiorStopRequested, true);
    s.engine->runCommand(DebuggerCommand("kill", NeedsStoppedInferior | LosesInferior));
    QVERIFY(s.engine->sent.isEmpty());
    QVERIFY(s.engine->isDying());
}

void tst_GdbStops::reportedPaths()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString rooted = root.filePath("build/app/main.cpp");
    const QString debugTree = root.filePath("usr/src/debug/pkg-1.0/src/widget.cpp");
    for (const QString &path : {rooted, debugTree}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Hidden entries must stay out of the walk: the file exists, yet looking it up below has to
    // give an empty path.
    QVERIFY(QDir().mkpath(root.filePath("usr/src/debug/.hidden")));
    QFile(root.filePath("usr/src/debug/.hidden/.secret.cpp")).open(QIODevice::WriteOnly);

    DebuggerRunParameters rp;
    rp.sysRoot = root.path();
    // running() is not called, since mapping paths needs only the run parameters and the settings.
    Session s(rp);
    GdbRecordingEngine &e = *s.engine;
    const QString existing = QString::fromLatin1(VORTANE_GDB_BASIC_SOURCE);

    SettingValue enrich(AutoEnrichParameters, true);
    QCOMPARE(e.normalizeReportedPath(existing), existing);
    QCOMPARE(e.normalizeReportedPath("/build/app/main.cpp"), rooted);
    // Depends on the walk of this tiny tree ending within the engine's bounded wait; an unfinished
    // walk would give an empty path.
    QCOMPARE(e.normalizeReportedPath("/home/builder/src/widget.cpp"), debugTree);
    QCOMPARE(e.normalizeReportedPath("widget.cpp"), debugTree);
    QCOMPARE(e.normalizeReportedPath("/elsewhere/missing.cpp"), QString());
    QCOMPARE(e.normalizeReportedPath("/x/.secret.cpp"), QString());

    SettingValue plain(AutoEnrichParameters, false);
    // The same input gave an empty path above. With the setting off, an unknown path is passed on
    // unchanged.
    QCOMPARE(e.normalizeReportedPath("/elsewhere/missing.cpp"), QString("/elsewhere/missing.cpp"));
}

// A large sysroot must not hold the GUI: the stop waits a bounded time for
// the walk and later stops use it once it is done. The pool's threads are
// all taken meanwhile, so the walk cannot end before the stop does and a
// stop that waited for it would not return.
void tst_GdbStops::sourceTreeWalkIsBounded()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString tree = root.filePath("usr/src/debug");
    // 40 * 100 = 4000 files. Each name carries both indexes, as in d39/f39_99.cpp, so no two files
    // share a name and the size of the result can be checked exactly.
    const int dirs = 40;
    const int filesPerDir = 100;
    for (int d = 0; d < dirs; ++d) {
        const QString dir = tree + QString("/d%1").arg(d);
        QVERIFY(QDir().mkpath(dir));
        for (int f = 0; f < filesPerDir; ++f)
            QFile(dir + QString("/f%1_%2.cpp").arg(d).arg(f)).open(QIODevice::WriteOnly);
    }
    DebuggerRunParameters rp;
    rp.sysRoot = root.path();
    TestLib::GdbTestSettings settings;
    // Built directly, because Session creates the plain recording engine, which does not give
    // access to the walk.
    SourceWalkEngine engine(rp);
    SettingValue enrich(AutoEnrichParameters, true);

    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // busy counts the tasks that have begun; release holds them until the test lets them go.
    QSemaphore busy;
    QSemaphore release;
    // On every way out: the tasks use the semaphores.
    bool blocked = true;
    // May be called twice, by the test and again by the guard. The permits are handed out only the
    // first time, but it waits for the pool each time.
    const auto unblock = [&] {
        if (blocked)
            release.release(threads);
        blocked = false;
        pool->waitForDone();
    };
    // A failing QVERIFY returns from the function, hence the guard. It is declared after the
    // semaphores and the engine, so it is destroyed before them and the tasks have ended by then.
    const auto unblockAtEnd = qScopeGuard(unblock);
    for (int i = 0; i < threads; ++i) {
        pool->start([&busy, &release] {
            busy.release();
            // Only a guard against a stop that hangs.
            release.tryAcquire(1, 60000);
        });
    }
    // Waits until every thread of the pool holds a task. Otherwise the walk could get a free
    // thread and finish early.
    QVERIFY(busy.tryAcquire(threads, 60000));

    QVERIFY(engine.normalizeReportedPath("/b/f39_99.cpp").isEmpty());
    QFuture<QHash<QString, QString>> walk = engine.sourceWalk();
    // The walk counts as started once it is handed to the pool, even though no thread can take it
    // up yet.
    QVERIFY(walk.isStarted());
    QVERIFY(!walk.isFinished());
    // The frames of the same stop neither wait nor walk again.
    for (int i = 0; i < 20; ++i)
        QVERIFY(engine.normalizeReportedPath(QString("/b/f%1_0.cpp").arg(i)).isEmpty());
    // Equal only if both are copies of the same future, so a second walk would show here.
    QVERIFY(engine.sourceWalk() == walk);
    QVERIFY(!walk.isFinished());

    unblock();
    walk.waitForFinished();
    // One walk, which found every file once.
    QCOMPARE(walk.resultCount(), 1);
    // Fewer entries would mean that directories or files were missed.
    QCOMPARE(walk.result().size(), dirs * filesPerDir);
    QCOMPARE(engine.normalizeReportedPath("/b/f39_99.cpp"), tree + "/d39/f39_99.cpp");
    QCOMPARE(engine.normalizeReportedPath("/b/f0_0.cpp"), tree + "/d0/f0_0.cpp");
    QVERIFY(engine.sourceWalk() == walk);
}

// The crash program under real gdb with our bridge: the SIGSEGV stop shows
// its box, which does not block the engine.
void tst_GdbStops::realGdbCrash()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_CRASH);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    // running() is not used, since a real gdb is started below and its records drive the state.
    Session s(rp);
    GdbRecordingEngine &e = *s.engine;
    SettingValue boxes(UseMessageBoxForSignals, true);
    QVERIFY(e.startGdb(rp.executable));
    // Loaded before the program runs, so that the bridge can serve the refresh after the crash.
    // Whether it loaded is checked further down, once the replies had time to arrive.
    e.loadBridge(VORTANE_BRIDGE_DIR);
    e.runCommand(DebuggerCommand("-exec-run"));

    QTRY_VERIFY_WITH_TIMEOUT(TestLib::visibleMessageBox("Signal Received"), 15000);
    QVERIFY(e.bridgeLoaded);
    QCOMPARE(e.state(), InferiorStopOk);
    QVERIFY(e.logged("Stopped: Segmentation fault (Signal SIGSEGV).", ChannelStatusBar));
    // The box is still open while the state has moved on and the test continues, which shows that
    // it does not block.
    QVERIFY(TestLib::visibleMessageBox("Signal Received")->text().contains("SIGSEGV"));
    // The refresh goes on behind the box: the stack shows where it crashed.
    QTRY_VERIFY_WITH_TIMEOUT(e.stackHandler()->stackSize() > 0, 10000);
    QCOMPARE(e.stackHandler()->stackSize(), 2);
    const StackFrame top = e.stackHandler()->frameAt(0);
    QCOMPARE(top.function, QString("crash"));
    // Bound to the source of the crash program: if lines move there, this number has to follow.
    QCOMPARE(top.line, 8);
    QCOMPARE(e.stackHandler()->frameAt(1).function, QString("main"));
    QCOMPARE(e.stackHandler()->currentIndex(), 0);
    // Unlike the breakpoint record at the top, this stop names a source that exists, so a location
    // is opened. Only the file name is compared, as the directory depends on the build.
    QVERIFY(!e.locations.isEmpty());
    QCOMPARE(QFileInfo(e.locations.last().fileName()).fileName(), QString("crash.cpp"));
}

// The signal boxes are widgets and need the application object that this macro creates.
QTEST_MAIN(tst_GdbStops)

#include "tst_gdbstops.moc"
