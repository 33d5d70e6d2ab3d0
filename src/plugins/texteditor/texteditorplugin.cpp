#include "texteditorplugin.h"

namespace TextEditor::Internal {

bool TextEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void TextEditorPlugin::extensionsInitialized()
{
}

} // namespace TextEditor::Internal
