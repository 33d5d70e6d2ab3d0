#pragma once

#include "gdbengine.h"

#include <QProcess>

namespace Debugger::Internal {

// Debugs a program through a gdb server or another remote stub reached over
// a channel. A server start script may run first; an outside party may be
// asked to prepare the server side before gdb starts.
class GdbRemoteServerEngine : public GdbEngine
{
    Q_OBJECT

public:
    explicit GdbRemoteServerEngine(const DebuggerRunParameters &parameters);
    ~GdbRemoteServerEngine() override;

    // The channel as gdb's target commands take it: a bare "host:port" gets
    // "tcp:", a bare IPv6 address with a port its brackets too.
    static QByteArray normalizedChannel(const QByteArray &channel);
    // The message for an error of the start script's process.
    static QString uploadErrorText(QProcess::ProcessError error);

    void notifyRemoteServerRunning(const QByteArray &channel, int pid) override;
    void notifyEngineRemoteSetupFinished(const RemoteSetupResult &result) override;

protected:
    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownEngine() override;
    void interruptInferior2() override;

    void handleSetTargetAsync(const DebuggerResponse &response);
    void handleFileExecAndSymbols(const DebuggerResponse &response);
    void handleTargetRemote(const DebuggerResponse &response);
    void handleTargetExtendedRemote(const DebuggerResponse &response);
    void handleTargetExtendedAttach(const DebuggerResponse &response);
    void handleTargetQnx(const DebuggerResponse &response);
    void handleAttach(const DebuggerResponse &response);
    void handleSetNtoExecutable(const DebuggerResponse &response);
    void handleExecRun(const DebuggerResponse &response);
    void handleRemoteInterrupt(const DebuggerResponse &response);
    void connectToRemoteTarget();
    void runPostAttachCommands();
    // Starts gdb unless one of the start paths did already.
    void startGdbOnce();

    void handleUploadError(QProcess::ProcessError error);
    void handleUploadOutput();
    void handleUploadErrorOutput();
    void handleUploadFinished();

    QProcess uploadProcess;
    bool startAttempted = false;
};

} // namespace Debugger::Internal
