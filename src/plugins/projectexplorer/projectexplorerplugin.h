#pragma once

#include <extensionsystem/iplugin.h>

namespace ProjectExplorer {

class ProjectExplorerPluginPrivate;

class ProjectExplorerPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "ProjectExplorer.json")

public:
    ProjectExplorerPlugin();
    ~ProjectExplorerPlugin() override;

    static ProjectExplorerPlugin *instance();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    ShutdownMode aboutToShutdown() override;

private slots:
    void restoreSession();
    void restoreSession2();
};

} // namespace ProjectExplorer
