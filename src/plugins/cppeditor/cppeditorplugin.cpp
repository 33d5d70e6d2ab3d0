#include "cppeditorplugin.h"

namespace CppEditor::Internal {

bool CppEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void CppEditorPlugin::extensionsInitialized()
{
}

} // namespace CppEditor::Internal
