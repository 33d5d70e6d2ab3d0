#include "cppvirtualfunctionassistprovider.h"

#include <texteditor/codeassist/iassistprocessor.h>

namespace CppEditor::Internal {

VirtualFunctionAssistProvider::VirtualFunctionAssistProvider() = default;

TextEditor::IAssistProvider::RunType VirtualFunctionAssistProvider::runType() const
{
    return Threaded;
}

bool VirtualFunctionAssistProvider::supportsEditor(Core::Id editorId) const
{
    return editorId == "CppEditor.C++Editor";
}

TextEditor::IAssistProcessor *VirtualFunctionAssistProvider::createProcessor() const
{
    return nullptr;
}

bool VirtualFunctionAssistProvider::configure(const Parameters &parameters)
{
    m_params = parameters;
    return true;
}

void VirtualFunctionAssistProvider::clearParameters()
{
    m_params = Parameters();
}

} // namespace CppEditor::Internal
