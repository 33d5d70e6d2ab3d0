#pragma once

#include <extensionsystem/iplugin.h>

namespace CppEditor::Internal {

class CppEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "CppEditor.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
};

} // namespace CppEditor::Internal
