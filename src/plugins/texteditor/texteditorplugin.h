#pragma once

#include <extensionsystem/iplugin.h>

namespace TextEditor::Internal {

class OutlineFactory;
class TextMarkRegistry;

class TextEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "TextEditor.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // The registry the plugin made, or one a test made; none without either.
    static TextMarkRegistry *textMarkRegistry();

private:
    OutlineFactory *m_outlineFactory = nullptr;
};

} // namespace TextEditor::Internal
