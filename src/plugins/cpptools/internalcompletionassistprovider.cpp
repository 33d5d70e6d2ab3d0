/*
 * Tells the assist framework when C++ completion starts and creates the two objects a request
 * needs: the processor and the interface with the editor's data. Whether typed text starts a
 * completion is left to activationLength, the same test the processor uses to find the operator
 * before the cursor.
 */
#include "internalcompletionassistprovider.h"

#include "builtineditordocumentparser.h"
#include "cppcompletionassistinterface.h"
#include "cpptoolsreuse.h"
#include "internalcppcompletionassistprocessor.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>

namespace CppTools::Internal {

bool InternalCompletionAssistProvider::supportsEditor(Core::Id editorId) const
{
    return editorId == "CppEditor.C++Editor";
}

TextEditor::IAssistProcessor *InternalCompletionAssistProvider::createProcessor() const
{
    return new InternalCppCompletionAssistProcessor;
}

int InternalCompletionAssistProvider::activationCharSequenceLength() const
{
    // isActivationCharSequence looks at the last three characters, so the framework has to pass
    // that many.
    return 3;
}

bool InternalCompletionAssistProvider::isActivationCharSequence(const QString &sequence) const
{
    // The framework pads the text at the front, but a shorter one must not
    // read out of range either.
    const auto at = [&sequence](int index) {
        return index >= 0 && index < sequence.size() ? sequence.at(index) : QChar();
    };
    const int last = sequence.size() - 1;
    // The kind of operator does not matter here, hence the null pointer. For "->" last is 1, so
    // the third character is asked for at index -1 and is a null one.
    return activationLength(at(last), at(last - 1), at(last - 2), nullptr, true, false) != 0;
}

bool InternalCompletionAssistProvider::isContinuationChar(const QChar &c) const
{
    return isValidIdentifierChar(c);
}

TextEditor::AssistInterface *InternalCompletionAssistProvider::createAssistInterface(
        const QString &filePath, const TextEditor::TextEditorWidget *textEditorWidget,
        const CPlusPlus::LanguageFeatures &languageFeatures, int position,
        TextEditor::AssistReason reason) const
{
    ORB_ASSERT(textEditorWidget, return nullptr);
    // The editor's document may keep its text at hand, as for the hand-over.
    const TextEditor::TextDocument *document = textEditorWidget->textDocument();
    // The text is taken only from a document that wraps the widget's own QTextDocument; otherwise
    // the interface gets a null text.
    const QString plainText = document && document->document() == textEditorWidget->document()
                                      ? document->plainText()
                                      : QString();
    return new CppCompletionAssistInterface(filePath, textEditorWidget->document(),
                                            BuiltinEditorDocumentParser::get(filePath),
                                            languageFeatures, position, reason, plainText);
}

} // namespace CppTools::Internal
