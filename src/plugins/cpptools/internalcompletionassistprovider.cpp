#include "internalcompletionassistprovider.h"

namespace CppTools::Internal {

bool InternalCompletionAssistProvider::supportsEditor(Core::Id editorId) const
{
    Q_UNUSED(editorId)
    return false;
}

TextEditor::IAssistProcessor *InternalCompletionAssistProvider::createProcessor() const
{
    return nullptr;
}

int InternalCompletionAssistProvider::activationCharSequenceLength() const
{
    return 3;
}

bool InternalCompletionAssistProvider::isActivationCharSequence(const QString &sequence) const
{
    Q_UNUSED(sequence)
    return false;
}

bool InternalCompletionAssistProvider::isContinuationChar(const QChar &c) const
{
    Q_UNUSED(c)
    return false;
}

TextEditor::AssistInterface *InternalCompletionAssistProvider::createAssistInterface(
        const QString &filePath, const TextEditor::TextEditorWidget *textEditorWidget,
        const CPlusPlus::LanguageFeatures &languageFeatures, int position,
        TextEditor::AssistReason reason) const
{
    Q_UNUSED(filePath)
    Q_UNUSED(textEditorWidget)
    Q_UNUSED(languageFeatures)
    Q_UNUSED(position)
    Q_UNUSED(reason)
    return nullptr;
}

} // namespace CppTools::Internal
