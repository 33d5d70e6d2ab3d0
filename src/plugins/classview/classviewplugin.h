#pragma once

#include <extensionsystem/iplugin.h>

namespace ClassView::Internal {

// Makes the Class View's manager and puts its side-bar factory into the pool.
class ClassViewPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "ClassView.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
};

} // namespace ClassView::Internal
