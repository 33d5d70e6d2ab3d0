#pragma once

#include <QObject>

#include <memory>

namespace ProjectExplorer { class DeviceProcessesDialog; }

namespace Debugger::Internal {

class GdbServerStarterPrivate;

// Prepares attaching to a process of the device chosen in the process dialog:
// finds a free port there and composes the command that starts gdbserver
// attached to the process, reporting each step in the dialog. The dialog is
// the parent and owns the starter.
class GdbServerStarter : public QObject
{
    Q_OBJECT

public:
    GdbServerStarter(ProjectExplorer::DeviceProcessesDialog *dlg, bool attachAfterServerStart);
    ~GdbServerStarter() override;

    void run();

private slots:
    void handleRemoteError(const QString &errorMessage);
    void portGathererError(const QString &errorMessage);
    void portListReady();
    void handleProcessClosed(int status);
    void handleProcessErrorOutput();
    void handleProcessOutputAvailable();
    void handleProcessStarted();
    void handleConnectionError();

private:
    void logMessage(const QString &line);

    const std::unique_ptr<GdbServerStarterPrivate> d;
};

} // namespace Debugger::Internal
