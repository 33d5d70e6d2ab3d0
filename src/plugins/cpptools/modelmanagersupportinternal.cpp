#include "modelmanagersupportinternal.h"

#include "builtineditordocumentprocessor.h"

#include <QCoreApplication>

namespace CppTools::Internal {

CppCompletionAssistProvider *ModelManagerSupportInternal::completionAssistProvider()
{
    return nullptr;
}

BaseEditorDocumentProcessor *ModelManagerSupportInternal::editorDocumentProcessor(
        TextEditor::TextDocument *baseTextDocument)
{
    return new BuiltinEditorDocumentProcessor(baseTextDocument, true);
}

QString ModelManagerSupportProviderInternal::id() const
{
    return QLatin1String("CppTools.BuiltinCodeModel");
}

QString ModelManagerSupportProviderInternal::displayName() const
{
    return QCoreApplication::translate("ModelManagerSupportInternal::displayName",
                                       "Vortane Built-in");
}

ModelManagerSupport::Ptr ModelManagerSupportProviderInternal::createModelManagerSupport()
{
    return ModelManagerSupport::Ptr(new ModelManagerSupportInternal);
}

} // namespace CppTools::Internal
