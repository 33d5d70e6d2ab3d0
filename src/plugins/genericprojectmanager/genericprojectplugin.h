/*
 * Declares the plugin object whose start-up is driven through the overridden IPlugin hooks, while
 * editFiles() is a slot that signals can reach.
 */
#pragma once

#include <extensionsystem/iplugin.h>

namespace GenericProjectManager::Internal {

class GenericProjectPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "GenericProjectManager.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

public slots:
    void editFiles();
};

} // namespace GenericProjectManager::Internal
