#pragma once

#include "modelmanagersupport.h"

namespace CppTools::Internal {

// The built-in back end. Its completion comes later; until then it offers
// none.
class ModelManagerSupportInternal : public ModelManagerSupport
{
public:
    CppCompletionAssistProvider *completionAssistProvider() override;
    BaseEditorDocumentProcessor *editorDocumentProcessor(
            TextEditor::TextDocument *baseTextDocument) override;
};

class ModelManagerSupportProviderInternal : public ModelManagerSupportProvider
{
public:
    QString id() const override;
    QString displayName() const override;
    ModelManagerSupport::Ptr createModelManagerSupport() override;
};

} // namespace CppTools::Internal
