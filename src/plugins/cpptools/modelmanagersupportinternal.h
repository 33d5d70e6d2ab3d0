#pragma once

#include "modelmanagersupport.h"

#include <memory>

namespace CppTools::Internal {

class InternalCompletionAssistProvider;

// The built-in back end: one completion provider for all documents, and a
// fresh processor for each document that asks.
class ModelManagerSupportInternal : public ModelManagerSupport
{
public:
    ModelManagerSupportInternal();
    ~ModelManagerSupportInternal() override;

    CppCompletionAssistProvider *completionAssistProvider() override;
    BaseEditorDocumentProcessor *editorDocumentProcessor(
            TextEditor::TextDocument *baseTextDocument) override;

private:
    Q_DISABLE_COPY(ModelManagerSupportInternal)

    const std::unique_ptr<InternalCompletionAssistProvider> m_completionProvider;
};

} // namespace CppTools::Internal
