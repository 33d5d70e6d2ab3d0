#include "resourceeditorplugin.h"

namespace ResourceEditor::Internal {

bool ResourceEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void ResourceEditorPlugin::extensionsInitialized()
{
}

} // namespace ResourceEditor::Internal
