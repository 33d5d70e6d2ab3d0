#pragma once

#include <debugger/debuggerengine.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/gdbrecordingengine.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Real gdb with our bridge on the deep fixture, stopped in its deepest frame
// (deep.cpp line 12) with the first variable update done.
namespace DeepStop {

inline Debugger::DebuggerRunParameters parameters()
{
    Debugger::DebuggerRunParameters rp;
    rp.startMode = Debugger::StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDB_DEEP);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    return rp;
}

inline bool stop(TestLib::GdbRecordingEngine &e)
{
    return e.stopAt(QLatin1String(VORTANE_GDB_DEEP), VORTANE_BRIDGE_DIR, "deep.cpp:12");
}

// Sends a console command to the stopped gdb and waits for its answer.
inline Debugger::Internal::DebuggerResponse ask(TestLib::GdbRecordingEngine &e,
                                                const QByteArray &command, int flags = 0)
{
    using namespace Debugger::Internal;
    // Shared: a late answer must not write into a returned frame.
    auto answer = std::make_shared<QPair<bool, DebuggerResponse>>();
    e.runCommand(DebuggerCommand(command, flags, [answer](const DebuggerResponse &r) {
        *answer = qMakePair(true, r);
    }));
    QElapsedTimer timer;
    timer.start();
    while (!answer->first && timer.elapsed() < 10000)
        QTest::qWait(10);
    return answer->second;
}

} // namespace DeepStop
