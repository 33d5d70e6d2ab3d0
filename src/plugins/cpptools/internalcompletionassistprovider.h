/*
 * Connects the completion framework to the built-in code model: it answers whether a typed
 * sequence starts a completion, and supplies the interface that describes a request and the
 * processor that works on it.
 */
#pragma once

#include "cppcompletionassistprovider.h"

namespace CppTools::Internal {

// The built-in code model's provider: its processors run on the assist worker.
class InternalCompletionAssistProvider : public CppCompletionAssistProvider
{
    Q_OBJECT

public:
    bool supportsEditor(Core::Id editorId) const override;
    TextEditor::IAssistProcessor *createProcessor() const override;

    int activationCharSequenceLength() const override;
    bool isActivationCharSequence(const QString &sequence) const override;
    bool isContinuationChar(const QChar &c) const override;

    // Answers null when there is no widget.
    TextEditor::AssistInterface *createAssistInterface(
            const QString &filePath,
            const TextEditor::TextEditorWidget *textEditorWidget,
            const CPlusPlus::LanguageFeatures &languageFeatures,
            int position,
            TextEditor::AssistReason reason) const override;
};

} // namespace CppTools::Internal
