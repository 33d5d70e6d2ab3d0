// A real gdb under the real run control: the engine base's road from the
// start to a breakpoint and back to the end, and the loss of the debugger.
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>

#include <testlib/gdbtestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>
#include <testlib/messageboxes.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::RunControl;

namespace {

using TestLib::visibleBox;

// Keeps the engine's traces and the progress at every state change.
class TracingGdbEngine : public TestLib::GdbTestEngine
{
public:
    using GdbTestEngine::GdbTestEngine;

    QStringList traces;
    QList<int> progress;

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        if (channel == ChannelDebug)
            const_cast<TracingGdbEngine *>(this)->traces << message;
        GdbTestEngine::showMessage(message, channel, timeout);
    }
    void setState(DebuggerState state, bool forced = false) override
    {
        GdbTestEngine::setState(state, forced);
        progress << progressValue();
    }
};

} // namespace

class tst_DebuggerGdbSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsToBreakpointAndQuits();
    void lostGdbEndsTheSession();

private:
    // A session stopped at the breakpoint on `f`.
    TracingGdbEngine *startToBreakpoint(std::unique_ptr<DebuggerRunControl> *runControl);

    QString m_gdb;
};

void tst_DebuggerGdbSession::initTestCase()
{
    m_gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    QVERIFY(QFileInfo::exists(QLatin1String(VORTANE_GDBFIXTURE)));
}

TracingGdbEngine *tst_DebuggerGdbSession::startToBreakpoint(
        std::unique_ptr<DebuggerRunControl> *runControl)
{
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    rp.displayName = QLatin1String("fixture");
    auto engine = new TracingGdbEngine(rp, m_gdb);
    engine->breakpoints << QLatin1String("f");
    runControl->reset(new DebuggerRunControl(nullptr, engine));
    (*runControl)->start();
    return engine;
}

void tst_DebuggerGdbSession::runsToBreakpointAndQuits()
{
    std::unique_ptr<DebuggerRunControl> runControl;
    TracingGdbEngine *engine = startToBreakpoint(&runControl);
    QPointer<TracingGdbEngine> guard(engine);
    QSignalSpy finished(runControl.get(), &RunControl::finished);

    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QCOMPARE(engine->stops.size(), 1);
    QCOMPARE(engine->stops.first()["reason"].data(), QByteArray("breakpoint-hit"));
    QCOMPARE(engine->stops.first()["frame"]["func"].data(), QByteArray("f"));
    QVERIFY(engine->hasLocationMarker());

    const int queued = engine->traces.indexOf(QLatin1String("QUEUE: SETUP ENGINE"));
    const int called = engine->traces.indexOf(QLatin1String("CALL: SETUP ENGINE"));
    const int noted = engine->traces.indexOf(QLatin1String("NOTE: ENGINE SETUP OK"));
    QVERIFY(queued >= 0);
    QVERIFY(queued < called);
    QVERIFY(called < noted);
    QVERIFY(engine->traces.contains(QLatin1String("NOTE: INFERIOR SPONTANEOUS STOP")));
    QVERIFY(engine->traces.filter(QLatin1String("UNEXPECTED")).isEmpty());
    // Creeping up while gdb answers, done once the program runs.
    QCOMPARE(engine->progress.first(), 200);
    QVERIFY(std::is_sorted(engine->progress.cbegin(), engine->progress.cend()));
    QVERIFY(engine->progress.contains(1000));

    engine->quitDebugger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(engine->state(), DebuggerFinished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->process().state(), QProcess::NotRunning, 5000);
    QVERIFY(!engine->hasLocationMarker());
    QVERIFY(engine->traces.filter(QLatin1String("UNEXPECTED")).isEmpty());
    QVERIFY(!runControl->isRunning());

    runControl.reset();
    QVERIFY(guard.isNull());
}

void tst_DebuggerGdbSession::lostGdbEndsTheSession()
{
    std::unique_ptr<DebuggerRunControl> runControl;
    TracingGdbEngine *engine = startToBreakpoint(&runControl);
    QSignalSpy finished(runControl.get(), &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    engine->process().kill();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(engine->state(), DebuggerFinished);
    QCOMPARE(engine->stateBeforeFailure(), InferiorStopOk);
    QVERIFY(engine->traces.contains(QLatin1String("NOTE: ENGINE ILL ******")));
    QVERIFY(engine->traces.contains(QLatin1String("FORWARDING STATE TO InferiorShutdownFailed")));

    QMessageBox *box = visibleBox(QLatin1String("Unexpected GDB Exit"));
    QVERIFY(box);
    QCOMPARE(box->text(), QLatin1String("The GDB process terminated."));
    QVERIFY(!box->isModal());
    box->close();
}

int main(int argc, char **argv)
{
    tst_DebuggerGdbSession test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggergdbsession.moc"
