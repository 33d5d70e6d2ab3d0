#include "bineditorplugin.h"

namespace BinEditor::Internal {

bool BinEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void BinEditorPlugin::extensionsInitialized()
{
}

} // namespace BinEditor::Internal
