#pragma once

#include <texteditor/codeassist/assistenums.h>
#include <texteditor/codeassist/completionassistprovider.h>

#include <cplusplus/token.h>

QT_BEGIN_NAMESPACE
class QChar;
QT_END_NAMESPACE

namespace TextEditor {
class AssistInterface;
class TextEditorWidget;
}

namespace CppTools {

// The completion provider of C++ editors; each code-model back end has one.
class CppCompletionAssistProvider : public TextEditor::CompletionAssistProvider
{
    Q_OBJECT

public:
    explicit CppCompletionAssistProvider(QObject *parent = nullptr);

    // Called by the editor widget on the GUI thread; the caller owns the result.
    virtual TextEditor::AssistInterface *createAssistInterface(
            const QString &filePath,
            const TextEditor::TextEditorWidget *textEditorWidget,
            const CPlusPlus::LanguageFeatures &languageFeatures,
            int position,
            TextEditor::AssistReason reason) const = 0;
    // From any editor widget on a C++ file: its path and cursor, the language
    // of the file's project part.
    TextEditor::AssistInterface *createInterface(const TextEditor::TextEditorWidget *widget,
                                                 TextEditor::AssistReason reason) const override;

    // The length of the completion operator that ch (just before the cursor),
    // ch2 and ch3 end with, 0 for none; writes its token kind into kind when
    // given. A missing character is a null QChar.
    static int activationLength(const QChar &ch, const QChar &ch2, const QChar &ch3,
                                unsigned *kind = nullptr,
                                bool wantFunctionCall = false,
                                bool wantQt5SignalSlots = false);
};

} // namespace CppTools
