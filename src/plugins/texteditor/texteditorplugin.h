#pragma once

#include <extensionsystem/iplugin.h>

namespace TextEditor::Internal {

class TextEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "TextEditor.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
};

} // namespace TextEditor::Internal
