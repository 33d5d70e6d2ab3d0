#include "modelmanagersupportinternal.h"

#include "builtineditordocumentprocessor.h"

namespace CppTools::Internal {

ModelManagerSupportInternal::ModelManagerSupportInternal() = default;

ModelManagerSupportInternal::~ModelManagerSupportInternal() = default;

CppCompletionAssistProvider *ModelManagerSupportInternal::completionAssistProvider()
{
    return nullptr;
}

BaseEditorDocumentProcessor *ModelManagerSupportInternal::editorDocumentProcessor(
        TextEditor::TextDocument *baseTextDocument)
{
    return new BuiltinEditorDocumentProcessor(baseTextDocument, true);
}

} // namespace CppTools::Internal
