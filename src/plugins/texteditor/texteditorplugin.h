#pragma once

#include <extensionsystem/iplugin.h>

namespace TextEditor {

class FontSettings;
class TabSettings;

namespace Internal {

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
    void createAssistActions();
    void registerCurrentDocumentVariables();

    void updateSearchResultsFont(const TextEditor::FontSettings &fontSettings);
    void updateSearchResultsTabWidth(const TextEditor::TabSettings &tabSettings);
    // An external tool's output replaces the selection and stays selected,
    // the cursor on the side it was.
    void updateCurrentSelection(const QString &text);

    OutlineFactory *m_outlineFactory = nullptr;
};

} // namespace Internal
} // namespace TextEditor
