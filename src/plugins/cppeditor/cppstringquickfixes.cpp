#include "cppstringquickfixes.h"

#include "cppeditordocument.h"
#include "cppeditorwidget.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/types.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QStringList>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

using Type = WrapStringLiteral::Type;

bool isQtStringLiteral(const QByteArray &id)
{
    return id == "QLatin1String" || id == "QLatin1Literal" || id == "QStringLiteral";
}

bool isQtStringTranslation(const QByteArray &id)
{
    return id == "tr" || id == "trUtf8" || id == "translate" || id == "QT_TRANSLATE_NOOP";
}

// Bytes the literal may keep as they are.
bool isPrintableAscii(uchar c)
{
    return c >= 0x20 && c < 0x7f;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A literal that a macro expansion put there has no text of its own to edit.
bool isWritten(const CppRefactoringFile &file, const AST *node)
{
    const unsigned last = node->lastToken();
    return last > 0 && !file.tokenAt(node->firstToken()).generatedByExpansion
            && !file.tokenAt(last - 1).generatedByExpansion;
}

// The token is written as one piece in the given quotes, without prefix,
// suffix or raw delimiters (an Objective-C "@" aside), and its text between
// the quotes is its content. Only then do the quote and content edits land
// where they belong.
bool isPlainlyQuoted(const CppRefactoringFile &file, unsigned token, QChar quote)
{
    QString text = file.textOf(file.range(token));
    if (text.startsWith(QLatin1Char('@')))
        text.remove(0, 1);
    return text.size() >= 2 && text.front() == quote && text.back() == quote
            && text.mid(1, text.size() - 2) == QString::fromUtf8(file.tokenAt(token).spell());
}

QByteArray contentOf(const CppRefactoringFile &file, unsigned token)
{
    return QByteArray(file.tokenAt(token).spell());
}

bool isSinglePiece(ExpressionAST *literal)
{
    StringLiteralAST *string = literal->asStringLiteral();
    return !string || !string->next;
}

// Start of a literal's text after the opening quote.
int contentStart(const CppRefactoringFile &file, unsigned token)
{
    const int start = file.startOf(token);
    return file.charAt(start) == QLatin1Char('@') ? start + 2 : start + 1;
}

// The innermost node as a literal and its kind; with the name asked for,
// the simple name of the function it is passed to, and that call.
ExpressionAST *analyzeLiteral(const QList<AST *> &path, const CppRefactoringFile &file,
                              Type *type, QByteArray *enclosingFunction = nullptr,
                              CallAST **enclosingFunctionCall = nullptr)
{
    *type = WrapStringLiteral::TypeNone;
    if (enclosingFunction)
        enclosingFunction->clear();
    if (enclosingFunctionCall)
        *enclosingFunctionCall = nullptr;
    if (path.isEmpty())
        return nullptr;

    ExpressionAST *literal = path.last()->asExpression();
    if (!literal)
        return nullptr;
    if (StringLiteralAST *string = literal->asStringLiteral()) {
        *type = file.charAt(file.startOf(string)) == QLatin1Char('@')
                ? WrapStringLiteral::TypeObjCString : WrapStringLiteral::TypeString;
    } else if (NumericLiteralAST *numeric = literal->asNumericLiteral()) {
        if (file.tokenAt(numeric->literal_token).kind == T_CHAR_LITERAL)
            *type = WrapStringLiteral::TypeChar;
    }
    if (*type == WrapStringLiteral::TypeNone || !isWritten(file, literal)) {
        *type = WrapStringLiteral::TypeNone;
        return literal;
    }

    if (enclosingFunction && path.size() > 1) {
        if (CallAST *call = path.at(path.size() - 2)->asCall()) {
            if (call->base_expression) {
                if (IdExpressionAST *id = call->base_expression->asIdExpression()) {
                    if (id->name) {
                        if (SimpleNameAST *name = id->name->asSimpleName()) {
                            *enclosingFunction = contentOf(file, name->identifier_token);
                            if (enclosingFunctionCall)
                                *enclosingFunctionCall = call;
                        }
                    }
                }
            }
        }
    }
    return literal;
}

class WrapStringLiteralOp : public CppQuickFixOperation
{
public:
    WrapStringLiteralOp(const CppQuickFixInterface &interface, int priority, unsigned actions,
                        const QString &description, ExpressionAST *literal,
                        const QString &translationContext = QString())
        : CppQuickFixOperation(interface, priority)
        , m_actions(actions)
        , m_literal(literal)
        , m_translationContext(translationContext)
    {
        setDescription(description);
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;

        const int startPos = file->startOf(m_literal);
        const int endPos = file->endOf(m_literal);
        const bool hasAt = file->charAt(startPos) == QLatin1Char('@');

        // The wrapper goes in first: an insertion recorded after an edit at
        // the same position would land behind that edit's text.
        if (m_actions & WrapStringLiteral::EncloseActionMask) {
            QString leading = stringLiteralReplacement(m_actions) + QLatin1Char('(');
            if (m_actions & WrapStringLiteral::TranslationContextActions)
                leading += QLatin1Char('"') + m_translationContext + QStringLiteral("\", ");
            changes.insert(startPos, leading);
        }

        if (m_actions & WrapStringLiteral::RemoveObjCAt) {
            // Every piece of an adjacent run has its own "@".
            for (StringLiteralAST *piece = m_literal->asStringLiteral(); piece;
                 piece = piece->next) {
                const int pieceStart = file->startOf(piece->literal_token);
                if (file->charAt(pieceStart) == QLatin1Char('@'))
                    changes.remove(pieceStart, pieceStart + 1);
            }
        }

        const int openQuote = hasAt ? startPos + 1 : startPos;
        if (m_actions & (WrapStringLiteral::UseSingleQuotes | WrapStringLiteral::UseDoubleQuotes)) {
            const QString quote = (m_actions & WrapStringLiteral::UseSingleQuotes)
                    ? QStringLiteral("'") : QStringLiteral("\"");
            changes.replace(openQuote, openQuote + 1, quote);
            changes.replace(endPos - 1, endPos, quote);
        }

        if (m_actions & (WrapStringLiteral::EscapesToChar | WrapStringLiteral::EscapesToString)) {
            unsigned token = 0;
            QByteArray newContents;
            if (m_actions & WrapStringLiteral::EscapesToChar) {
                StringLiteralAST *stringLiteral = m_literal->asStringLiteral();
                ORB_ASSERT(stringLiteral, return);
                token = stringLiteral->literal_token;
                newContents = stringToCharEscapeSequences(contentOf(*file, token));
            } else {
                NumericLiteralAST *charLiteral = m_literal->asNumericLiteral();
                ORB_ASSERT(charLiteral, return);
                token = charLiteral->literal_token;
                newContents = charToStringEscapeSequences(contentOf(*file, token));
            }
            ORB_ASSERT(!newContents.isEmpty(), return);
            if (newContents != contentOf(*file, token))
                changes.replace(openQuote + 1, endPos - 1, QString::fromLatin1(newContents));
        }

        if (m_actions & WrapStringLiteral::EncloseActionMask)
            changes.insert(endPos, QStringLiteral(")"));

        applyToEditedFile(*this, changes);
    }

private:
    const unsigned m_actions;
    ExpressionAST *m_literal;
    const QString m_translationContext;
};

class ConvertCStringToNSStringOp : public CppQuickFixOperation
{
public:
    ConvertCStringToNSStringOp(const CppQuickFixInterface &interface, int priority,
                               StringLiteralAST *stringLiteral, CallAST *qlatin1Call)
        : CppQuickFixOperation(interface, priority)
        , m_stringLiteral(stringLiteral)
        , m_qlatin1Call(qlatin1Call)
    {
        setDescription(quickFixText("Convert to Objective-C String Literal"));
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;
        if (m_qlatin1Call) {
            changes.replace(file->startOf(m_qlatin1Call), file->startOf(m_stringLiteral),
                            QStringLiteral("@"));
            changes.remove(file->endOf(m_stringLiteral), file->endOf(m_qlatin1Call));
        } else {
            changes.insert(file->startOf(m_stringLiteral), QStringLiteral("@"));
        }
        applyToEditedFile(*this, changes);
    }

private:
    StringLiteralAST *m_stringLiteral;
    CallAST *m_qlatin1Call;
};

class EscapeStringLiteralOperation : public CppQuickFixOperation
{
public:
    EscapeStringLiteralOperation(const CppQuickFixInterface &interface, ExpressionAST *literal,
                                 bool escape)
        : CppQuickFixOperation(interface)
        , m_literal(literal)
        , m_escape(escape)
    {
        setDescription(escape ? quickFixText("Escape String Literal as UTF-8")
                              : quickFixText("Unescape String Literal as UTF-8"));
    }

    void perform() override
    {
        StringLiteralAST *stringLiteral = m_literal->asStringLiteral();
        ORB_ASSERT(stringLiteral, return);

        const CppRefactoringFilePtr file = currentFile();
        const unsigned token = stringLiteral->literal_token;
        const QByteArray oldContents = contentOf(*file, token);
        const QByteArray newContents = m_escape ? escapeString(oldContents)
                                                : unescapeString(oldContents);
        if (oldContents == newContents)
            return;

        // An unescape that would leave broken UTF-8 behind is not done.
        const QString text = QString::fromUtf8(newContents);
        if (text.toUtf8() != newContents)
            return;

        Utils::ChangeSet changes;
        changes.replace(contentStart(*file, token), file->endOf(token) - 1, text);
        applyToEditedFile(*this, changes);
    }

private:
    ExpressionAST *m_literal;
    const bool m_escape;
};

} // namespace

QString stringLiteralReplacement(unsigned actions)
{
    if (actions & WrapStringLiteral::EncloseInQLatin1Char)
        return QStringLiteral("QLatin1Char");
    if (actions & WrapStringLiteral::EncloseInQLatin1String)
        return QStringLiteral("QLatin1String");
    if (actions & WrapStringLiteral::EncloseInQStringLiteral)
        return QStringLiteral("QStringLiteral");
    if (actions & WrapStringLiteral::TranslateWithTr)
        return QStringLiteral("tr");
    if (actions & WrapStringLiteral::TranslateWithQCoreApplication)
        return QStringLiteral("QCoreApplication::translate");
    if (actions & WrapStringLiteral::TranslateWithNoop)
        return QStringLiteral("QT_TRANSLATE_NOOP");
    return QString();
}

QString msgQtStringLiteralDescription(const QString &replacement)
{
    return quickFixText("Enclose in %1(...)").arg(replacement);
}

QString msgQtStringLiteralDescription(const QString &replacement, int qtVersion)
{
    return quickFixText("Enclose in %1(...) (Qt %2)").arg(replacement).arg(qtVersion);
}

QByteArray stringToCharEscapeSequences(const QByteArray &content)
{
    if (content.length() == 1)
        return content.at(0) == '\'' ? QByteArray("\\'") : content;
    if (content.length() == 2 && content.at(0) == '\\')
        return content == "\\\"" ? QByteArray(1, '"') : content;
    return QByteArray();
}

QByteArray charToStringEscapeSequences(const QByteArray &content)
{
    if (content.length() == 1)
        return content.at(0) == '"' ? QByteArray("\\\"") : content;
    if (content.length() == 2)
        return content == "\\'" ? QByteArray("'") : content;
    return QByteArray();
}

QByteArray escapeString(const QByteArray &contents)
{
    QByteArray result;
    bool afterHexEscape = false;
    for (const char byte : contents) {
        const uchar c = uchar(byte);
        if (!isPrintableAscii(c) || (afterHexEscape && isHexDigit(byte))) {
            result += "\\x";
            result += QByteArray::number(c, 16).rightJustified(2, '0');
            afterHexEscape = true;
        } else {
            result += byte;
            afterHexEscape = false;
        }
    }
    return result;
}

QByteArray unescapeString(const QByteArray &contents)
{
    QByteArray result;
    const int size = contents.size();
    // What an escape kept at the end of the result would still take in:
    // any hex digit after a hex escape, octal digits up to three.
    bool afterHexEscape = false;
    int octalRoom = 0;
    int i = 0;
    while (i < size) {
        const char c = contents.at(i);
        if (c != '\\' || i + 1 >= size) {
            result += c;
            afterHexEscape = false;
            octalRoom = 0;
            ++i;
            continue;
        }
        const char next = contents.at(i + 1);
        int digitsStart = -1;
        int maxDigits = 0;
        int base = 0;
        if (next >= '0' && next <= '7') {
            digitsStart = i + 1;
            maxDigits = 3;
            base = 8;
        } else if ((next == 'x' || next == 'X') && i + 2 < size) {
            digitsStart = i + 2;
            maxDigits = 2;
            base = 16;
        }
        int digitsEnd = digitsStart;
        if (digitsStart >= 0) {
            while (digitsEnd < size && digitsEnd - digitsStart < maxDigits) {
                const char d = contents.at(digitsEnd);
                if (base == 8 ? (d < '0' || d > '7') : !isHexDigit(d))
                    break;
                ++digitsEnd;
            }
        }
        if (digitsEnd > digitsStart) {
            bool ok = false;
            const uint value = contents.mid(digitsStart, digitsEnd - digitsStart).toUInt(&ok, base);
            // A backslash or a double quote would change what follows into
            // an escape or end the literal; a digit would join the escape
            // kept before it, as the escaping direction knows.
            const bool joinsKept = (afterHexEscape && isHexDigit(char(value)))
                                   || (octalRoom > 0 && value >= '0' && value <= '7');
            if (ok && value <= 0xff && (value >= 0x80 || isPrintableAscii(uchar(value)))
                    && value != '\\' && value != '"' && !joinsKept) {
                result += char(value);
                afterHexEscape = false;
                octalRoom = 0;
                i = digitsEnd;
                continue;
            }
            // Kept whole, digits and all.
            result += contents.mid(i, digitsEnd - i);
            afterHexEscape = base == 16;
            octalRoom = base == 8 ? maxDigits - (digitsEnd - digitsStart) : 0;
            i = digitsEnd;
            continue;
        }
        result += c;
        result += next;
        afterHexEscape = false;
        octalRoom = 0;
        i += 2;
    }
    return result;
}

void ConvertCStringToNSString::match(const CppQuickFixInterface &interface,
                                     TextEditor::QuickFixOperations &result)
{
    CppEditorWidget *editor = interface.editor();
    if (!editor || !editor->cppEditorDocument() || !editor->cppEditorDocument()->isObjCEnabled())
        return;

    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    CallAST *qlatin1Call = nullptr;
    const QList<AST *> &path = interface.path();
    ExpressionAST *literal = analyzeLiteral(path, *interface.currentFile(), &type,
                                            &enclosingFunction, &qlatin1Call);
    if (!literal || type != WrapStringLiteral::TypeString)
        return;
    if (!isQtStringLiteral(enclosingFunction))
        qlatin1Call = nullptr;

    result << TextEditor::QuickFixOperation::Ptr(new ConvertCStringToNSStringOp(
            interface, path.size() - 1, literal->asStringLiteral(), qlatin1Call));
}

void TranslateStringLiteral::match(const CppQuickFixInterface &interface,
                                   TextEditor::QuickFixOperations &result)
{
    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    const QList<AST *> &path = interface.path();
    ExpressionAST *literal = analyzeLiteral(path, *interface.currentFile(), &type,
                                            &enclosingFunction);
    if (!literal || type != WrapStringLiteral::TypeString
            || isQtStringLiteral(enclosingFunction) || isQtStringTranslation(enclosingFunction)) {
        return;
    }

    const QString description = quickFixText("Mark as Translatable");
    const int priority = path.size() - 1;
    static const Identifier trName("tr", 2);

    for (int i = path.size() - 1; i >= 0; --i) {
        FunctionDefinitionAST *definition = path.at(i)->asFunctionDefinition();
        if (!definition)
            continue;
        Function *function = definition->symbol;
        if (!function)
            return;
        if (ClassOrNamespace *binding = interface.context().lookupType(function)) {
            for (const LookupItem &item : binding->find(&trName)) {
                Symbol *declaration = item.declaration();
                if (declaration && declaration->type()->isFunctionType()) {
                    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                            interface, priority, WrapStringLiteral::TranslateWithTr,
                            description, literal));
                    return;
                }
            }
        }

        const Overview overview;
        QStringList names;
        for (const Name *name : LookupContext::enclosingPath(function))
            names << overview.prettyName(name);
        const QString trContext = names.isEmpty() ? QStringLiteral("GLOBAL")
                                                  : names.join(QStringLiteral("::"));
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority, WrapStringLiteral::TranslateWithQCoreApplication,
                description, literal, trContext));
        return;
    }

    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
            interface, priority, WrapStringLiteral::TranslateWithNoop, description, literal));
}

void WrapStringLiteral::match(const CppQuickFixInterface &interface,
                              TextEditor::QuickFixOperations &result)
{
    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    const QList<AST *> &path = interface.path();
    const CppRefactoringFile &file = *interface.currentFile();
    ExpressionAST *literal = analyzeLiteral(path, file, &type, &enclosingFunction);
    if (!literal || type == TypeNone)
        return;
    if ((type == TypeChar && enclosingFunction == "QLatin1Char")
            || isQtStringLiteral(enclosingFunction) || isQtStringTranslation(enclosingFunction)) {
        return;
    }

    const int priority = path.size() - 1;
    const unsigned objectiveCActions = type == TypeObjCString ? unsigned(RemoveObjCAt) : 0u;

    if (type == TypeChar) {
        const unsigned token = literal->asNumericLiteral()->literal_token;
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority, EncloseInQLatin1Char,
                msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQLatin1Char)),
                literal));
        if (isPlainlyQuoted(file, token, QLatin1Char('\''))
                && !charToStringEscapeSequences(contentOf(file, token)).isEmpty()) {
            result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                    interface, priority, UseDoubleQuotes | EscapesToString,
                    quickFixText("Convert to String Literal"), literal));
        }
        return;
    }

    const unsigned token = literal->asStringLiteral()->literal_token;
    if (isSinglePiece(literal) && isPlainlyQuoted(file, token, QLatin1Char('"'))
            && !stringToCharEscapeSequences(contentOf(file, token)).isEmpty()) {
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority,
                EncloseInQLatin1Char | UseSingleQuotes | EscapesToChar | objectiveCActions,
                quickFixText("Convert to Character Literal and Enclose in QLatin1Char(...)"),
                literal));
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority, UseSingleQuotes | EscapesToChar | objectiveCActions,
                quickFixText("Convert to Character Literal"), literal));
    }
    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
            interface, priority, EncloseInQLatin1String | objectiveCActions,
            msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQLatin1String), 4),
            literal));
    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
            interface, priority, EncloseInQStringLiteral | objectiveCActions,
            msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQStringLiteral), 5),
            literal));
}

void EscapeStringLiteral::match(const CppQuickFixInterface &interface,
                                TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    StringLiteralAST *literal = path.last()->asStringLiteral();
    const CppRefactoringFile &file = *interface.currentFile();
    // The content is rewritten as UTF-8 bytes: only narrow literals of one
    // piece, whose escapes the compiler reads, qualify.
    if (!literal || literal->next || !isWritten(file, literal)
            || !isPlainlyQuoted(file, literal->literal_token, QLatin1Char('"'))) {
        return;
    }

    const QByteArray contents = contentOf(file, literal->literal_token);
    bool canEscape = false;
    bool canUnescape = false;
    for (int i = 0; i < contents.size(); ++i) {
        const uchar c = uchar(contents.at(i));
        if (!isPrintableAscii(c)) {
            canEscape = true;
        } else if (c == '\\' && i + 1 < contents.size()) {
            const char next = contents.at(++i);
            if ((next >= '0' && next <= '7') || next == 'x' || next == 'X')
                canUnescape = true;
        }
    }

    if (canEscape)
        result << TextEditor::QuickFixOperation::Ptr(
                      new EscapeStringLiteralOperation(interface, literal, true));
    if (canUnescape)
        result << TextEditor::QuickFixOperation::Ptr(
                      new EscapeStringLiteralOperation(interface, literal, false));
}

} // namespace CppEditor::Internal
