#pragma once

// What the gdb benchmarks share: their run inside Vortane, their sessions
// over a plain gdb engine, and gdb alone over its machine interface as the
// figure they are held against.

#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>

#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>

#include <testlib/benchreport.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/runvortane.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace TestLib {

// Runs body once Vortane, started with settings of its own, is up; body gets
// the system's gdb and gives the exit code. 2 when gdb is not installed.
inline int runGdbBenchmark(const char *program, const std::function<int(const QString &)> &body)
{
    const QString gdb = systemGdbForSession();
    if (gdb.isEmpty()) {
        std::printf("gdb is not installed\n");
        return 2;
    }
    QTemporaryDir settings;
    if (!settings.isValid())
        return 3;

    int result = 1;
    const int exitCode = runVortaneWith(
        program, {QStringLiteral("-settingspath"), settings.path()}, [&] {
            afterStartUp(0, [&] {
                // Ending a session that still runs asks nobody.
                Debugger::DebuggerRunControl::setStopQuestion(
                    [](const QString &, const QString &, bool *) { return true; });
                result = body(gdb);
                QCoreApplication::exit(0);
            });
        });
    return exitCode != 0 ? exitCode : result;
}

// A session of rp over a new Engine, made as the run mode asks and not yet
// started; engine gets the Engine. Null, with the reason printed, when it
// cannot be made.
template <typename Engine>
QPointer<Debugger::DebuggerRunControl> createGdbSession(
    const Debugger::DebuggerRunParameters &rp, Engine **engine,
    const char *runMode = ProjectExplorer::Constants::DEBUG_RUN_MODE)
{
    using namespace Debugger;
    Internal::setEngineCreator([engine](const DebuggerRunParameters &parameters, QStringList *) {
        *engine = new Engine(parameters);
        return *engine;
    });
    QString error;
    QPointer<DebuggerRunControl> runControl =
        Internal::createDebuggerRunControl(rp, nullptr, &error, Core::Id(runMode));
    Internal::setEngineCreator({});
    if (!runControl)
        std::printf("no session: %s\n", qPrintable(error));
    return runControl;
}

inline void startGdbSession(Debugger::DebuggerRunControl *runControl)
{
    ProjectExplorer::ProjectExplorerPlugin::startRunControl(
        runControl, ProjectExplorer::Constants::DEBUG_RUN_MODE);
}

// createGdbSession, then started at once.
template <typename Engine>
QPointer<Debugger::DebuggerRunControl> startGdbSession(
    const Debugger::DebuggerRunParameters &rp, Engine **engine,
    const char *runMode = ProjectExplorer::Constants::DEBUG_RUN_MODE)
{
    QPointer<Debugger::DebuggerRunControl> runControl = createGdbSession(rp, engine, runMode);
    if (runControl)
        startGdbSession(runControl);
    return runControl;
}

// Stops the session, if any, and waits for up to limitMs until it has ended.
inline void endGdbSession(QPointer<Debugger::DebuggerRunControl> runControl, int limitMs)
{
    if (!runControl)
        return;
    runControl->stop();
    waitUntil([&] { return runControl.isNull() || !runControl->isRunning(); }, limitMs);
}

// gdb alone over its machine interface, given a terminal for the program as
// the engine gives gdb one; it ends with the object.
class PlainGdbClient
{
public:
    // The terminal comes first, outside what a caller times from start().
    PlainGdbClient()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_tty = QString::fromLocal8Bit(ptsname(m_master));
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_output += m_process.readAllStandardOutput(); });
    }

    ~PlainGdbClient()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
        if (m_master >= 0)
            ::close(m_master);
    }

    // False when there is no terminal or gdb does not start.
    bool start(const QString &gdb)
    {
        if (m_tty.isEmpty())
            return false;
        m_process.start(gdb, {QStringLiteral("-i"), QStringLiteral("mi"), QStringLiteral("-n"),
                              QLatin1String("--tty=") + m_tty});
        return m_process.waitForStarted(5000);
    }

    // Sends the command under the next token; true once the output shows
    // marker, or the command's "^done" without one, within limitMs.
    bool run(const QByteArray &command, const QByteArray &marker = QByteArray(),
             int limitMs = 20000)
    {
        m_output.clear();
        const QByteArray token = QByteArray::number(m_token++);
        m_process.write(token + command + '\n');
        const QByteArray wanted = marker.isEmpty() ? token + "^done" : marker;
        return waitUntil([&] { return m_output.contains(wanted); }, limitMs);
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QString m_tty;
    int m_master = -1;
    int m_token = 1;
};

} // namespace TestLib
