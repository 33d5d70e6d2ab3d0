/*
 * Decides which typed characters accept a completion item and what text accepting it puts into the
 * editor. prematurelyApplies() notes the accepting character, and applyContextualContent() then
 * uses it up: it is either covered by the brackets or delimiters being added, or appended after
 * them. The completion operator picks the branch in both methods, and the item's data decides
 * where the operator settles nothing. Text behind the cursor that equals the end of the insertion
 * is included in the replaced range, so it does not appear twice.
 */
#include "cppassistproposalitem.h"

#include "cpptoolsreuse.h"

#include <cplusplus/backwardsscanner.h>
#include <cplusplus/matchingtext.h>
#include <cplusplus/name.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <QTextCursor>

using namespace CPlusPlus;

namespace CppTools::Internal {

static bool isSignalOrSlotOperator(unsigned kind)
{
    return kind == T_SIGNAL || kind == T_SLOT;
}

static bool isIncludeOperator(unsigned kind)
{
    return kind == T_STRING_LITERAL || kind == T_ANGLE_STRING_LITERAL;
}

CppAssistProposalItem::CppAssistProposalItem() = default;

CppAssistProposalItem::~CppAssistProposalItem() = default;

// The operator is tested before the data, so in an include path or a SIGNAL or SLOT only that
// context's characters count. A '/' accepts just a directory entry, whose text ends in '/'. A
// refused character leaves m_typedCharacter as it was.
bool CppAssistProposalItem::prematurelyApplies(const QChar &typedCharacter) const
{
    bool applies = false;
    if (isSignalOrSlotOperator(m_completionOperator)) {
        applies = typedCharacter == QLatin1Char('(') || typedCharacter == QLatin1Char(',');
    } else if (isIncludeOperator(m_completionOperator)) {
        applies = typedCharacter == QLatin1Char('/') && text().endsWith(QLatin1Char('/'));
    } else if (data().canConvert<Symbol *>()) {
        applies = QStringLiteral("(,.:;").contains(typedCharacter);
    } else if (data().canConvert<CompleteFunctionDeclaration>()) {
        applies = typedCharacter == QLatin1Char('(');
    }
    if (applies)
        m_typedCharacter = typedCharacter;
    return applies;
}

bool isAfterAddressOf(TextEditor::TextEditorWidget *editorWidget, int basePosition)
{
    QTextCursor cursor = editorWidget->textCursor();
    cursor.setPosition(basePosition);
    const BackwardsScanner tokens(cursor, LanguageFeatures());
    // Walks back over the qualifying names. In "&Class::method" with the base position before
    // "method", it passes "::" and "Class" and stops at '&' with true; any other token, or running
    // out of tokens, gives false.
    for (int index = tokens.startToken() - 1; index >= 0; --index) {
        switch (tokens[index].kind) {
        case T_IDENTIFIER:
        case T_COLON_COLON:
            break;
        case T_AMPER:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// The parentheses, and the semicolon when the call ends a statement, that
// accepting a function adds; a cursor offset moves back between them.
static void addFunctionParentheses(TextEditor::TextEditorWidget *editorWidget,
                                   int basePosition, Function *function, bool isOverloaded,
                                   unsigned completionOperator, QChar *typedChar,
                                   QString *extraChars, int *cursorOffset)
{
    const TextEditor::CompletionSettings &settings
        = TextEditor::TextEditorSettings::completionSettings();
    // Without a return type the name may be meant as the class itself, so nothing is added.
    // Destructors have no return type either but go on, as they can only be called.
    if (!function->hasReturnType() && function->unqualifiedName()
        && !function->unqualifiedName()->isDestructorNameId()) {
        return; // a constructor or a class name
    }
    // Taking a function's address must not turn into a call.
    if (isAfterAddressOf(editorWidget, basePosition) || function->isAmbiguous())
        return;

    const bool typedOpenParenthesis = *typedChar == QLatin1Char('(');
    if (settings.spaceAfterFunctionName)
        *extraChars += QLatin1Char(' ');
    *extraChars += QLatin1Char('(');
    // The '(' just added stands for the typed one; left set, it would be appended a second time by
    // applyContextualContent().
    if (typedOpenParenthesis)
        *typedChar = QChar();

    const int cursorPosition = editorWidget->position();
    const QChar characterAtCursor = editorWidget->characterAt(cursorPosition);
    // A void call can hardly be part of a larger expression, so it gets a semicolon unasked. After
    // "::" the name may belong to a definition instead, so there only a typed ';' counts.
    bool endWithSemicolon = *typedChar == QLatin1Char(';')
        || (function->returnType()->isVoidType() && completionOperator != T_COLON_COLON);
    const QChar semicolon = typedChar->isNull() ? QLatin1Char(';') : *typedChar;
    // The ';' right at the cursor serves as the end of the statement, and a typed one is dropped
    // in its favor.
    if (endWithSemicolon && characterAtCursor == semicolon) {
        endWithSemicolon = false;
        *typedChar = QChar();
    }

    // Nothing to fill in, so the cursor ends up behind the call, as in "clear();" for a void
    // function. A user who typed '(' is likely to type ')' too, so that case goes on below and
    // leaves the cursor inside.
    if (!isOverloaded && !function->hasArguments() && !typedOpenParenthesis) {
        *extraChars += QLatin1Char(')');
        if (endWithSemicolon) {
            *extraChars += semicolon;
            *typedChar = QChar();
        }
        return;
    }
    const QChar lookAhead = editorWidget->characterAt(cursorPosition + 1);
    // The offset counts back from the end of the insertion to just after '(': -1 for "()", -2 for
    // "();". When the look-ahead character forbids a closing parenthesis, the offset stays 0.
    if (MatchingText::shouldInsertMatchingText(lookAhead)) {
        *extraChars += QLatin1Char(')');
        *cursorOffset = -1;
        if (endWithSemicolon) {
            *extraChars += semicolon;
            *cursorOffset = -2;
            *typedChar = QChar();
        }
    }
}

// How many characters after the cursor already repeat the end of the text,
// when they do not run on into a longer identifier.
static int keptLength(TextEditor::TextEditorWidget *editorWidget, const QString &text,
                      int basePosition, int cursorPosition)
{
    QTextCursor lineEnd = editorWidget->textCursor();
    lineEnd.setPosition(cursorPosition);
    lineEnd.movePosition(QTextCursor::EndOfBlock);
    const QString inEditor = editorWidget->textAt(cursorPosition,
                                                  lineEnd.position() - cursorPosition);
    if (inEditor.isEmpty())
        return 0;
    // Starts with the part of the text not yet typed and shortens it until it matches. For
    // "setName" with "set" before the cursor, length starts at 7 - 3 = 4: "Name(" behind the
    // cursor matches and gives 4, while "Names" runs on into an identifier and ends at 0.
    int length = text.length() - (cursorPosition - basePosition);
    for (; length > 0; --length) {
        if (inEditor.startsWith(text.rightRef(length))
            && (inEditor.length() == length
                || !isValidIdentifierChar(inEditor.at(length)))) {
            break;
        }
    }
    // Typing more than the item's text makes the start value negative, which must not shorten the
    // replaced range.
    return std::max(length, 0);
}

void CppAssistProposalItem::applyContextualContent(TextEditor::TextEditorWidget *editorWidget,
                                                   int basePosition) const
{
    const int cursorPosition = editorWidget->position();
    QString toInsert = text();
    QString extraChars;
    int cursorOffset = 0;

    if (isSignalOrSlotOperator(m_completionOperator)) {
        // Closes the macro. A typed ',' stays set and follows the parenthesis, giving "),".
        extraChars = QStringLiteral(")");
        if (m_typedCharacter == QLatin1Char('('))
            m_typedCharacter = QChar();
    } else if (isIncludeOperator(m_completionOperator)) {
        // A file name completes the path and gets its closing delimiter; a directory stays open
        // for the next part. Its text already ends in '/', so a typed '/' is dropped.
        if (!toInsert.endsWith(QLatin1Char('/'))) {
            extraChars = m_completionOperator == T_STRING_LITERAL ? QStringLiteral("\"")
                                                                  : QStringLiteral(">");
        } else if (m_typedCharacter == QLatin1Char('/')) {
            m_typedCharacter = QChar();
        }
    } else if (TextEditor::TextEditorSettings::completionSettings().autoInsertBrackets) {
        Symbol *symbol = data().canConvert<Symbol *>() ? data().value<Symbol *>() : nullptr;
        if (symbol && symbol->type().isValid()) {
            if (Function *function = symbol->type()->asFunctionType()) {
                addFunctionParentheses(editorWidget, basePosition, function, m_isOverloaded,
                                       m_completionOperator, &m_typedCharacter, &extraChars,
                                       &cursorOffset);
            }
        } else if (data().canConvert<CompleteFunctionDeclaration>()) {
            // The ')' and the qualifiers behind it merge with what the editor
            // already holds, an automatically inserted ')' above all.
            if (m_typedCharacter == QLatin1Char('('))
                m_typedCharacter = QChar();
            // With "int a) const" as the text, "int a" stays in toInsert and ") const" moves to
            // extraChars, where it is compared with the editor's text separately.
            const int closing = toInsert.lastIndexOf(QLatin1Char(')'));
            if (closing >= 0) {
                extraChars = toInsert.mid(closing);
                toInsert.truncate(closing);
            }
        }
    }

    // Whatever character the branches left over goes last. If the cursor is to move back inside
    // the parentheses, it has one more character to cross: "()" with -1 becomes "()," with -2.
    if (!m_typedCharacter.isNull()) {
        extraChars += m_typedCharacter;
        if (cursorOffset != 0)
            --cursorOffset;
    }

    const int kept = keptLength(editorWidget, toInsert, basePosition, cursorPosition);
    int extraLength = 0;
    // Counts how much of extraChars already follows the kept text. With "()" to add and "()" in
    // the editor it reaches 2, and the pair is replaced by an equal one; the first difference ends
    // the count.
    while (extraLength < extraChars.length()
           && editorWidget->characterAt(cursorPosition + kept + extraLength)
                  == extraChars.at(extraLength)) {
        ++extraLength;
    }

    toInsert += extraChars;
    QTextCursor cursor = editorWidget->textCursor();
    cursor.setPosition(basePosition);
    // The selection runs from the start of the name over all matched text. characterCount()
    // includes the final block separator, so one less is the last valid position; setPosition()
    // does not accept a larger one.
    cursor.setPosition(std::min(cursorPosition + kept + extraLength,
                                editorWidget->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    cursor.insertText(toInsert);
    if (cursorOffset != 0)
        cursor.setPosition(cursor.position() + cursorOffset);
    editorWidget->setTextCursor(cursor);
    // The item can be applied again, and an old character must not be appended then.
    m_typedCharacter = QChar();
    editorWidget->encourageApply();
}

bool CppAssistProposalItem::isOverloaded() const
{
    return m_isOverloaded;
}

void CppAssistProposalItem::markAsOverloaded()
{
    m_isOverloaded = true;
}

unsigned CppAssistProposalItem::completionOperator() const
{
    return m_completionOperator;
}

void CppAssistProposalItem::setCompletionOperator(unsigned kind)
{
    m_completionOperator = kind;
}

const TypeOfExpression::Ptr &CppAssistProposalItem::typeOfExpression() const
{
    return m_typeOfExpression;
}

void CppAssistProposalItem::setTypeOfExpression(const TypeOfExpression::Ptr &typeOfExpression)
{
    m_typeOfExpression = typeOfExpression;
}

} // namespace CppTools::Internal
