#pragma once

#include <extensionsystem/iplugin.h>

namespace Help::Internal {

class HelpPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Help.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
};

} // namespace Help::Internal
