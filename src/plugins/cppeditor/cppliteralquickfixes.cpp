/*
 * Offers two rewrites at the cursor: names with underscores to camel case, and integer literals to
 * another base. Each match() looks at the innermost syntax node of the path, rejects what cannot
 * be converted, and adds operations that carry all they need for later. The name operation hands
 * the new name to the editor widget, which renames the usages, while the literal operation
 * replaces a range of the file through a change set. That range and its replacement are computed
 * at match time, so they fit only the text as it was then.
 */
#include "cppliteralquickfixes.h"

#include "cppeditorwidget.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

// Digits do not count, so isConvertibleUnderscore() leaves value_2 alone: a digit has no
// upper-case form to mark the start of a word.
bool isLetter(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    return c.isLetter();
}

// The underscore of an "m_" prefix stays: m_my_value becomes m_myValue.
bool isConvertibleUnderscore(const QString &name, int i)
{
    return name.at(i) == QLatin1Char('_') && i + 1 < name.size() && isLetter(name.at(i + 1))
            && !(i == 1 && name.at(0) == QLatin1Char('m'));
}

class ConvertToCamelCaseOp : public CppQuickFixOperation
{
public:
    ConvertToCamelCaseOp(const CppQuickFixInterface &interface, int priority, const QString &name)
        : CppQuickFixOperation(interface, priority)
        , m_name(name)
    {
        setDescription(quickFixText("Convert to Camel Case"));
    }

    // Every upper-case letter after the first character is lowered, except
    // the one an underscore raised: myValue_x becomes myvalueX.
    static QString camelCase(QString name)
    {
        // Starting at 1 keeps the first character as it is, so MY_VALUE becomes MyValue.
        for (int i = 1; i < name.size(); ++i) {
            const QChar c = name.at(i);
            if (c.isUpper()) {
                name[i] = c.toLower();
            } else if (i < name.size() - 1 && isConvertibleUnderscore(name, i)) {
                // Removing the underscore moves the next letter to position i, where it is raised;
                // the loop's step then passes over it, so it is not lowered again. In my_value
                // this happens at i = 2: the text becomes myvalue and then myValue.
                name.remove(i, 1);
                name[i] = name.at(i).toUpper();
            }
        }
        return name;
    }

    void perform() override
    {
        if (CppEditorWidget *widget = editor())
            widget->renameUsages(camelCase(m_name));
    }

private:
    const QString m_name;
};

// Replaces the text from start up to but not including end, which covers the digits without a
// suffix: for 255u at offset 40 the range is 40 to 43, and the u stays.
class ConvertNumericLiteralOp : public CppQuickFixOperation
{
public:
    ConvertNumericLiteralOp(const CppQuickFixInterface &interface, int start, int end,
                            const QString &replacement)
        : CppQuickFixOperation(interface)
        , m_start(start)
        , m_end(end)
        , m_replacement(replacement)
    {
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        const CppRefactoringFilePtr file = refactoring.file(fileName());
        Utils::ChangeSet changes;
        changes.replace(m_start, m_end, m_replacement);
        file->setChangeSet(changes);
        file->apply();
    }

private:
    const int m_start;
    const int m_end;
    const QString m_replacement;
};

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of the digits in the base their form says; false when they do
// not parse or need more than 32 bits.
bool parseNumber(const QByteArray &number, unsigned long *value)
{
    QByteArray digits = number;
    int base = 10;
    if (digits.startsWith("0x") || digits.startsWith("0X")) {
        base = 16;
        // A bare 0x leaves nothing to parse, which the empty check below rejects.
        digits.remove(0, 2);
    } else if (digits.startsWith('0')) {
        // A lone 0 also lands here and parses to 0. In 0b101 the b passes the digit check as a hex
        // digit, but the conversion in base 8 fails; 08 fails there too.
        base = 8;
    }
    if (digits.isEmpty())
        return false;
    // The conversion would take a sign or blanks; digits are all there is.
    for (const char c : qAsConst(digits)) {
        if (!isHexDigit(c))
            return false;
    }
    bool ok = false;
    const qulonglong parsed = digits.toULongLong(&ok, base);
    // unsigned long has only 32 bits on some platforms, so the limit makes the cast keep the value
    // on each of them: 4294967295 passes and 4294967296 does not.
    if (!ok || parsed > 0xFFFFFFFFull)
        return false;
    *value = static_cast<unsigned long>(parsed);
    return true;
}

} // namespace

void ConvertToCamelCase::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    AST *innermost = path.last();
    QString name;
    if (SimpleNameAST *simpleName = innermost->asSimpleName()) {
        const Token &token = interface.currentFile()->tokenAt(simpleName->identifier_token);
        if (token.kind != T_IDENTIFIER || !token.literal)
            return;
        name = QString::fromUtf8(token.literal->chars(), int(token.literal->size()));
    } else if (NamespaceAST *namespaceAst = innermost->asNamespace()) {
        const Identifier *id = namespaceAst->symbol && namespaceAst->symbol->name()
                ? namespaceAst->symbol->name()->identifier() : nullptr;
        if (!id)
            return;
        name = QString::fromUtf8(id->chars(), int(id->size()));
    } else {
        return;
    }

    // The shortest name that can change has three characters, such as a_b.
    if (name.size() < 3)
        return;
    // The first and last characters are left out, as neither can be an underscore between two
    // words. One hit is enough, since the operation converts the whole name: a__b is offered for
    // its second underscore and becomes a_B.
    for (int i = 1; i < name.size() - 1; ++i) {
        if (isConvertibleUnderscore(name, i)) {
            result << TextEditor::QuickFixOperation::Ptr(
                          new ConvertToCamelCaseOp(interface, path.size() - 1, name));
            return;
        }
    }
}

void ConvertNumericLiteral::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    NumericLiteralAST *literal = path.last()->asNumericLiteral();
    if (!literal)
        return;
    const CppRefactoringFilePtr file = interface.currentFile();
    const Token &token = file->tokenAt(literal->literal_token);
    // A literal from a macro body or a built-in macro (__LINE__) has no text
    // of its own in the file; one in a macro's argument may be stringized
    // ("Q_ASSERT(n != -1)") or pasted.
    if (token.kind != T_NUMERIC_LITERAL || !token.literal || !isSpelledInPlace(file, token)
            || isInMacroArgument(interface, file->startOf(literal)))
        return;
    // The check for T_NUMERIC_LITERAL above is what makes this unchecked cast valid.
    const auto numeric = static_cast<const NumericLiteral *>(token.literal);
    if (numeric->isFloat() || numeric->isDouble())
        return;
    // The "0" of a pure specifier must be written so: "= 0x0" does not compile.
    if (path.size() >= 2) {
        // In "virtual void f() = 0" the literal initializes a declarator with a function part. In
        // "int n = 0" that part is absent, so the literal can still be converted.
        DeclaratorAST *declarator = path.at(path.size() - 2)->asDeclarator();
        if (declarator && declarator->initializer == literal
                && declarator->postfix_declarator_list
                && declarator->postfix_declarator_list->value
                && declarator->postfix_declarator_list->value->asFunctionDeclarator()) {
            return;
        }
    }

    const QByteArray text(numeric->chars(), int(numeric->size()));
    int numberLength = text.size();
    // Cuts the suffix from the right: 255u keeps 3 characters and 0xFFul keeps 4. A foreign
    // character between digits, such as the separator in 1'000, stays and makes parseNumber()
    // fail.
    while (numberLength > 0 && !isHexDigit(text.at(numberLength - 1)))
        --numberLength;
    if (numberLength == 0)
        return;
    const QByteArray number = text.left(numberLength);
    unsigned long value = 0;
    if (!parseNumber(number, &value))
        return;

    const int start = file->startOf(literal->literal_token);
    const int end = start + numberLength;
    const int priority = path.size() - 1;
    // Captures locals by reference, so it must not outlive this call; the operation itself
    // receives the range and the text.
    const auto offer = [&](const char *description, const QString &replacement) {
        auto operation = new ConvertNumericLiteralOp(interface, start, end, replacement);
        operation->setDescription(quickFixText(description));
        operation->setPriority(priority);
        result << TextEditor::QuickFixOperation::Ptr(operation);
    };

    const bool isHexadecimal = text.startsWith("0x") || text.startsWith("0X");
    // The length test keeps a lone 0 out, and the x tests keep out 0x1F.
    const bool isOctal = number.size() > 1 && number.at(0) == '0'
            && number.at(1) != 'x' && number.at(1) != 'X';
    const bool isDecimal = number.size() > 1 && number.at(0) != '0';
    // For 255 this offers 0xFF, and the octal offer below is 0377.
    if (!isHexadecimal)
        offer("Convert to Hexadecimal", QString::asprintf("0x%lX", value));
    // Zero gets no octal offer, since a plain 0 is already octal; 0x0 is still offered the decimal
    // 0 below.
    if (value != 0 && !isOctal)
        offer("Convert to Octal", QString::asprintf("0%lo", value));
    if ((value != 0 || isHexadecimal) && !isDecimal)
        offer("Convert to Decimal", QString::asprintf("%lu", value));
}

} // namespace CppEditor::Internal
