/*
 * Turns an editor widget into a completion request and recognises the operators that can start
 * one. createInterface() works out the file's path and language features, then leaves the building
 * of the request to the back end's createAssistInterface(). activationLength() is separate and
 * keeps no state: it judges up to three characters, passed in backward order from the cursor.
 */
#include "cppcompletionassistprovider.h"

#include "builtineditordocumentparser.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/mimetypes/mimedatabase.h>

namespace CppTools {

CppCompletionAssistProvider::CppCompletionAssistProvider(QObject *parent)
    : TextEditor::CompletionAssistProvider(parent)
{
}

TextEditor::AssistInterface *CppCompletionAssistProvider::createInterface(
        const TextEditor::TextEditorWidget *widget, TextEditor::AssistReason reason) const
{
    if (!widget || !widget->textDocument())
        return nullptr;
    const QString filePath = widget->textDocument()->filePath().toString();
    // What the parser itself assumes without a project part: everything on.
    CPlusPlus::LanguageFeatures features;
    features.flags = 0xffffffff;
    if (const BuiltinEditorDocumentParser::Ptr parser = BuiltinEditorDocumentParser::get(filePath)) {
        // A parser may have no project part yet; the features then stay all on, as they do without
        // a parser.
        if (const ProjectPart::Ptr part = parser->projectPart())
            features = part->languageFeatures;
    }
    // Objective-C follows the file's type, as in the C++ editor's own requests:
    // a part's extensions (all of them without a project) would turn it on for
    // C++ files too, and a '.' on a pointer would then list nothing.
    QString mimeType = widget->textDocument()->mimeType();
    // The document may not know its type, so the path decides then.
    if (mimeType.isEmpty())
        mimeType = Utils::MimeDatabase().mimeTypeForFile(filePath).name();
    // Has to come after the part's features are copied in, since that assignment would overwrite
    // the flag.
    features.objectiveC = mimeType == QLatin1String("text/x-objcsrc")
                          || mimeType == QLatin1String("text/x-objc++src");
    return createAssistInterface(filePath, widget, features, widget->position(), reason);
}

int CppCompletionAssistProvider::activationLength(const QChar &ch, const QChar &ch2,
                                                  const QChar &ch3, unsigned *kind,
                                                  bool wantFunctionCall,
                                                  bool wantQt5SignalSlots)
{
    int length = 0;
    unsigned k = CPlusPlus::T_EOF_SYMBOL;
    const auto found = [&](unsigned operatorKind, int operatorLength) {
        k = operatorKind;
        length = operatorLength;
    };
    // toLatin1() gives 0 for a character outside Latin-1, which ends in the default case.
    switch (ch.toLatin1()) {
    case '.':
        // Only the first dot of a run counts: in "a.." the second one has a dot before it and
        // gives 0.
        if (ch2 != QLatin1Char('.'))
            found(CPlusPlus::T_DOT, 1);
        break;
    case ',':
        found(CPlusPlus::T_COMMA, 1);
        break;
    case '(':
        if (wantFunctionCall)
            found(CPlusPlus::T_LPAREN, 1);
        break;
    case ':':
        // Exactly two colons: one alone gives 0, and so does the third of ":::".
        if (ch2 == QLatin1Char(':') && ch3 != QLatin1Char(':'))
            found(CPlusPlus::T_COLON_COLON, 2);
        break;
    case '>':
        if (ch2 == QLatin1Char('-'))
            found(CPlusPlus::T_ARROW, 2);
        break;
    case '*':
        // After "p->*" ch is '*', ch2 '>' and ch3 '-', giving length 3; after "a.*" two characters
        // are enough.
        if (ch2 == QLatin1Char('.'))
            found(CPlusPlus::T_DOT_STAR, 2);
        else if (ch2 == QLatin1Char('>') && ch3 == QLatin1Char('-'))
            found(CPlusPlus::T_ARROW_STAR, 3);
        break;
    case '\\':
    case '@':
        // A missing character before it counts as blank.
        if (ch2.isNull() || ch2.isSpace())
            found(CPlusPlus::T_DOXY_COMMENT, 1);
        break;
    case '<':
        found(CPlusPlus::T_ANGLE_STRING_LITERAL, 1);
        break;
    case '"':
        found(CPlusPlus::T_STRING_LITERAL, 1);
        break;
    case '/':
        found(CPlusPlus::T_SLASH, 1);
        break;
    case '#':
        found(CPlusPlus::T_POUND, 1);
        break;
    case '&':
        if (wantQt5SignalSlots)
            found(CPlusPlus::T_AMPER, 1);
        break;
    default:
        break;
    }
    // Written without a match too, as T_EOF_SYMBOL, so a caller never reads a leftover kind.
    if (kind)
        *kind = k;
    return length;
}

} // namespace CppTools
