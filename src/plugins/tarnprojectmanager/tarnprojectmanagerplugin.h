#pragma once

#include <extensionsystem/iplugin.h>

namespace TarnProjectManager::Internal {

class TarnProjectManagerPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "TarnProjectManager.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
};

} // namespace TarnProjectManager::Internal
