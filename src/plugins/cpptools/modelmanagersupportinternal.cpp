/*
 * Creates the completion provider together with the support and lends it out as a raw pointer,
 * while processors are new on each call.
 */
#include "modelmanagersupportinternal.h"

#include "builtineditordocumentprocessor.h"
#include "internalcompletionassistprovider.h"

namespace CppTools::Internal {

ModelManagerSupportInternal::ModelManagerSupportInternal()
    : m_completionProvider(new InternalCompletionAssistProvider)
{
}

// Defined here because the header only forward-declares the provider, and unique_ptr needs the
// complete type to delete it.
ModelManagerSupportInternal::~ModelManagerSupportInternal() = default;

CppCompletionAssistProvider *ModelManagerSupportInternal::completionAssistProvider()
{
    return m_completionProvider.get();
}

BaseEditorDocumentProcessor *ModelManagerSupportInternal::editorDocumentProcessor(
        TextEditor::TextDocument *baseTextDocument)
{
    return new BuiltinEditorDocumentProcessor(baseTextDocument, true);
}

} // namespace CppTools::Internal
