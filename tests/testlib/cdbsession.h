#pragma once

#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerrunparameters.h>

#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/enginesession.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A CDB engine that records what it logs and writes, and a session of it over
// the fake CDB (VORTANE_FAKECDB) with a scenario and a transcript.
namespace CdbTest {

class RecordingCdb : public Debugger::Internal::CdbEngine
{
public:
    using CdbEngine::CdbEngine;

    QStringList messages;      // "channel:text"
    QList<QByteArray> written; // everything meant for CDB
    QByteArray swallowed;      // lines starting with this never reach CDB

    void showMessage(const QString &message, int channel = Debugger::Internal::ChannelDebug,
                     int timeout = -1) const override
    {
        const_cast<RecordingCdb *>(this)->messages
            << QString::number(channel) + QLatin1Char(':') + message;
        CdbEngine::showMessage(message, channel, timeout);
    }

    bool logged(int channel, const QString &text) const
    {
        return messages.contains(QString::number(channel) + QLatin1Char(':') + text);
    }

    bool loggedPart(const QString &part) const
    {
        return std::any_of(messages.cbegin(), messages.cend(),
                           [&part](const QString &m) { return m.contains(part); });
    }

    QString log() const { return messages.mid(messages.size() - 40).join(QLatin1Char('\n')); }

    void feed(const QList<QByteArray> &lines)
    {
        for (const QByteArray &line : lines)
            handleOutputLine(line);
    }

protected:
    void writeToProcess(const QByteArray &data) override
    {
        written << data;
        if ((!swallowed.isEmpty() && data.startsWith(swallowed))
            || cdbProcess().state() != QProcess::Running)
            return;
        CdbEngine::writeToProcess(data);
    }
};

inline Debugger::DebuggerRunParameters sessionParameters(int mode)
{
    Debugger::DebuggerRunParameters rp;
    rp.startMode = mode;
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    return rp;
}

struct FakeCdbSession : TestLib::EngineSession<RecordingCdb>
{
    QTemporaryDir dir;
    QStringList states;

    // The parameters run the fake with the scenario file (a path).
    Debugger::DebuggerRunParameters parameters(int mode, const QString &scenario) const
    {
        Debugger::DebuggerRunParameters rp = sessionParameters(mode);
        rp.debuggerCommand = QLatin1String(VORTANE_FAKECDB);
        rp.executable = QLatin1String("/work/app/prog");
        rp.environment = Utils::Environment::systemEnvironment();
        rp.environment.set(QLatin1String("VORTANE_FAKECDB_SCENARIO"), scenario);
        rp.environment.set(QLatin1String("VORTANE_FAKECDB_TRANSCRIPT"), transcriptPath());
        return rp;
    }

    QString transcriptPath() const { return dir.filePath(QLatin1String("transcript")); }

    void start(const Debugger::DebuggerRunParameters &rp)
    {
        EngineSession::start(rp);
        QObject::connect(engine, &Debugger::Internal::DebuggerEngine::stateChanged,
                         [this](Debugger::DebuggerState state) {
                             states << QLatin1String(Debugger::Internal::stateName(state));
                         });
    }

    bool reached(Debugger::DebuggerState state, int timeout = 15000)
    {
        return QTest::qWaitFor([&] { return !guard.isNull() && engine->state() == state; },
                               timeout);
    }

    QByteArray transcript() const
    {
        QFile file(transcriptPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The transcript's lines read by the fake ("< "), without the marker.
    QList<QByteArray> received() const
    {
        QList<QByteArray> lines;
        for (const QByteArray &line : transcript().split('\n')) {
            if (line.startsWith("< "))
                lines << line.mid(2);
        }
        return lines;
    }
};

// A scenario for the fake CDB in the folder, written from its text; empty
// when it cannot be written.
inline QString writeScenario(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QLatin1String("session.scenario"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// The extension's report that the session takes commands again.
inline QByteArray accessibleLine()
{
    return "<orbelincdbext>|E|-1|0|session_accessible|1";
}

} // namespace CdbTest
