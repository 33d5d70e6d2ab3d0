#pragma once

#include <debugger/debuggeractions.h>
#include <debugger/gdb/gdbengine.h>
#include <debugger/location.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The real gdb engine with its channel, whose lines go to a list instead of a
// gdb: a test puts the engine in a state, calls an operation, reads what was
// sent and feeds gdb's answer with handleResponse(). With `forwardToGdb` the
// lines also reach the process the test started in gdbProcess() (a real gdb).
// Locations are recorded, not opened in an editor. No meta-object of its own.
namespace TestLib {

class GdbRecordingEngine : public Debugger::Internal::GdbEngine
{
public:
    using Location = Debugger::Internal::Location;

    explicit GdbRecordingEngine(const Debugger::Internal::DebuggerRunParameters &parameters
                                = Debugger::Internal::DebuggerRunParameters())
        : GdbEngine(parameters)
    {}

    ~GdbRecordingEngine() override
    {
        gdbProcess().disconnect();
        if (gdbProcess().state() != QProcess::NotRunning) {
            gdbProcess().kill();
            gdbProcess().waitForFinished(5000);
        }
    }

    // A process that takes the lines when nothing real listens: the channel
    // writes only while its process runs.
    bool startSink()
    {
        gdbProcess().start(QLatin1String("cat"), QStringList());
        return gdbProcess().waitForStarted(10000);
    }

    // Real gdb in its machine interface on a program; its output goes to
    // the engine's reader.
    bool startGdb(const QString &program)
    {
        forwardToGdb = true;
        QObject::connect(&gdbProcess(), &QProcess::readyReadStandardOutput, this,
                         [this] { readGdbStandardOutput(); });
        gdbProcess().start(QLatin1String("gdb"), {QLatin1String("-i"), QLatin1String("mi"),
                                                  QLatin1String("-n"), program});
        return gdbProcess().waitForStarted(10000);
    }

    // Loads our bridge from `directory` into the started gdb, as a session
    // does; `bridgeLoaded` turns true once gdb has it.
    void loadBridge(const QByteArray &directory)
    {
        using namespace Debugger;
        using namespace Debugger::Internal;
        setState(EngineRunRequested, true);
        runCommand(DebuggerCommand("python sys.path.insert(1, '" + directory + "/')"));
        runCommand(DebuggerCommand("python from gdbbridge import *"));
        runCommand(DebuggerCommand("loadDumpers", ScriptCall,
                                   [this](const DebuggerResponse &r) {
            bridgeLoaded = r.resultClass == ResultDone;
        }));
    }

    // Real gdb with our bridge on a program, run to a breakpoint at
    // `location`; true once it stopped there with the first variable update
    // done.
    bool stopAt(const QString &program, const QByteArray &bridgeDirectory,
                const QByteArray &location)
    {
        using namespace Debugger;
        using namespace Debugger::Internal;
        if (!startGdb(program))
            return false;
        loadBridge(bridgeDirectory);
        runCommand(DebuggerCommand("-break-insert " + location));
        runCommand(DebuggerCommand("-exec-run", ExpectsRunning));
        QSignalSpy finished(watchHandler()->model(), &WatchModel::updateFinished);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000 && (finished.isEmpty() || !bridgeLoaded))
            QTest::qWait(20);
        return bridgeLoaded && !finished.isEmpty() && state() == InferiorStopOk;
    }

    bool bridgeLoaded = false;

    // Sent lines without their token and line end.
    QByteArrayList commands() const
    {
        QByteArrayList result;
        for (const QByteArray &line : sent)
            result << withoutToken(line);
        return result;
    }

    static QByteArray withoutToken(const QByteArray &line)
    {
        int i = 0;
        while (i < line.size() && std::isdigit(uchar(line.at(i))))
            ++i;
        QByteArray rest = line.mid(i);
        if (rest.endsWith("\r\n"))
            rest.chop(2);
        return rest;
    }

    static int tokenOf(const QByteArray &line) { return line.left(line.size()
                                                  - withoutToken(line).size() - 2).toInt(); }

    // The token of the last sent line whose command starts with `prefix`; 0 if none.
    int tokenOfCommand(const QByteArray &prefix) const
    {
        for (int i = sent.size() - 1; i >= 0; --i) {
            if (withoutToken(sent.at(i)).startsWith(prefix))
                return tokenOf(sent.at(i));
        }
        return 0;
    }

    void reply(const QByteArray &prefix, const QByteArray &rest)
    {
        handleResponse(QByteArray::number(tokenOfCommand(prefix)) + rest);
    }

    bool logged(const QString &text, int channel) const
    {
        return messages.contains(qMakePair(channel, text));
    }

    bool loggedContaining(const QString &part, int channel) const
    {
        for (const auto &m : messages) {
            if (m.first == channel && m.second.contains(part))
                return true;
        }
        return false;
    }

    int tokenBarrier() const { return m_tokenBarrier; }
    void setFullStartDone(bool on) { m_fullStartDone = on; }
    void setRerunPending(bool on) { m_rerunPending = on; }
    void setInLocalsUpdate(bool on) { m_inLocalsUpdate = on; }
    void setGdbVersion(int version) { m_gdbVersion = version; }
    QByteArray pendingConsoleText() const { return m_pendingConsoleText; }
    using GdbEngine::interruptLocalInferior;
    using GdbEngine::reportStopReason;

    void gotoLocation(const Location &location) override { locations << location; }

    void showMessage(const QString &message, int channel = Debugger::Internal::ChannelDebug,
                     int timeout = -1) const override
    {
        const_cast<GdbRecordingEngine *>(this)->messages << qMakePair(channel, message);
        GdbEngine::showMessage(message, channel, timeout);
    }

    QList<QByteArray> sent;
    QList<QPair<int, QString>> messages;
    QList<Location> locations;
    bool forwardToGdb = false;

protected:
    void writeRawToGdb(const QByteArray &data) override
    {
        sent << data;
        if (forwardToGdb)
            GdbEngine::writeRawToGdb(data);
    }
};

// Settings in a temporary file and the debugger's settings object, for one
// test function.
class GdbTestSettings
{
public:
    GdbTestSettings()
    {
        if (!ExtensionSystem::PluginManager::instance())
            m_pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(m_dir.filePath(QLatin1String("user.ini")), QSettings::IniFormat));
        m_settings.reset(new Debugger::Internal::DebuggerSettings);
        Debugger::Internal::setDebuggerSettings(m_settings.get());
    }
    ~GdbTestSettings()
    {
        Debugger::Internal::setDebuggerSettings(nullptr);
        m_settings.reset();
        ExtensionSystem::PluginManager::setSettings(nullptr);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Debugger::Internal::DebuggerSettings> m_settings;
};

inline QMessageBox *visibleMessageBox(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == title)
            return box;
    }
    return nullptr;
}

inline void closeMessageBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto box = qobject_cast<QMessageBox *>(widget))
            box->close();
    }
}

} // namespace TestLib
