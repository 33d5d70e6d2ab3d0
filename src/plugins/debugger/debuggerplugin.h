#pragma once

#include <extensionsystem/iplugin.h>

namespace ProjectExplorer { class RunControl; }

namespace Debugger::Internal {

// The plugin object; all of the plugin's state lives in the private object
// (dd) that it creates and deletes.
class DebuggerPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Debugger.json")

public:
    DebuggerPlugin();
    ~DebuggerPlugin() override;

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    ShutdownMode aboutToShutdown() override;
    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override;

private slots:
    void attachExternalApplication(ProjectExplorer::RunControl *rc);
};

} // namespace Debugger::Internal
