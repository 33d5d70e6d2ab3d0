/*
 * Turns a name into C++ text by visiting it: print() clears the text buffer, accept() leads to the
 * visit() for the name's kind, and that visit leaves its text in the buffer. Qualified names come
 * back to print() for their parts, while template arguments and conversion types go through the
 * Overview, which prints them with a printer of its own. The depth guard in print() bounds this
 * recursion.
 */
#include "nameprettyprinter.h"

#include "literals.h"
#include "lookupbudget.h"
#include "names.h"
#include "overview.h"

namespace CPlusPlus {

namespace {

// The stored size bounds the conversion, and a null identifier gives an empty string.
QString charsOf(const Identifier *id)
{
    return id ? QString::fromUtf8(id->chars(), int(id->size())) : QString();
}

// Indexed by OperatorNameId::Kind, so the table must keep the order of that enum: ArrayAccessOp is
// 42 and reads the last of the 43 entries.
const char *operatorSpelling(int kind)
{
    static const char *const spellings[] = {
        "<invalid>", "new", "delete", "new[]", "delete[]", "+", "-", "*", "/", "%", "^", "&",
        "|", "~", "!", "=", "<", ">", "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=", "<<",
        ">>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", ",", "->*", "->",
        "()", "[]"};
    const int count = int(sizeof spellings / sizeof spellings[0]);
    return kind >= 0 && kind < count ? spellings[kind] : "";
}

} // namespace

QString NamePrettyPrinter::print(const Name *name)
{
    // The rest of a name nested past the walks' limit is elided; a name
    // without parts of its own still prints.
    const WalkDepth::Guard level;
    if (level.exceeded() && name
        && (name->asQualifiedNameId() || name->asTemplateNameId() || name->asConversionNameId())) {
        return QString(QChar(0x2026));
    }
    // A visit may print a part of its name while the buffer is in use, so the outer text is put
    // back afterwards.
    const QString previous = m_name;
    m_name.clear();
    accept(name);
    const QString result = m_name;
    m_name = previous;
    return result;
}

void NamePrettyPrinter::visit(const Identifier *name)
{
    m_name = charsOf(name);
}

void NamePrettyPrinter::visit(const TemplateNameId *name)
{
    m_name = name->identifier() ? charsOf(name->identifier()) : QStringLiteral("anonymous");
    m_name += QLatin1Char('<');
    for (int i = 0; i < name->templateArgumentCount(); ++i) {
        if (i)
            m_name += QLatin1String(", ");
        const FullySpecifiedType type = name->templateArgumentAt(i);
        const QString argument = m_overview->prettyType(type);
        // An argument without text gets a placeholder by position: an empty second one prints as
        // _Tp2.
        m_name += argument.isEmpty() ? QStringLiteral("_Tp%1").arg(i + 1) : argument;
        if (type.isPackExpansion())
            m_name += QLatin1String("...");
    }
    // "> >" keeps the text valid before C++11.
    if (m_name.endsWith(QLatin1Char('>')))
        m_name += QLatin1Char(' ');
    // With the space added above, a list that ends in vector<int> closes as vector<int> >.
    m_name += QLatin1Char('>');
}

void NamePrettyPrinter::visit(const DestructorNameId *name)
{
    // Only the identifier is printed: the destructor of a template-id Foo<int> gives ~Foo.
    m_name = QLatin1Char('~') + charsOf(name->identifier());
}

void NamePrettyPrinter::visit(const OperatorNameId *name)
{
    m_name = QStringLiteral("operator");
    if (m_overview->spaceInOperatorName)
        m_name += QLatin1Char(' ');
    m_name += QLatin1String(operatorSpelling(int(name->kind())));
}

void NamePrettyPrinter::visit(const ConversionNameId *name)
{
    m_name = QStringLiteral("operator ") + m_overview->prettyType(name->type());
}

void NamePrettyPrinter::visit(const QualifiedNameId *name)
{
    QString text;
    // Without a base the text starts with the separator, as in ::name.
    if (name->base())
        text = print(name->base());
    text += QLatin1String("::");
    text += print(name->name());
    m_name = text;
}

void NamePrettyPrinter::visit(const SelectorNameId *name)
{
    // A lone part without arguments stands bare, as in count; parts a and b with arguments give
    // a:b:. The parts are appended, which relies on print() having emptied the buffer.
    const bool colons = name->hasArguments() || name->nameCount() > 1;
    for (int i = 0; i < name->nameCount(); ++i) {
        const Name *part = name->nameAt(i);
        if (!part || !part->identifier())
            continue;
        m_name += charsOf(part->identifier());
        if (colons)
            m_name += QLatin1Char(':');
    }
}

void NamePrettyPrinter::visit(const DecltypeNameId *name)
{
    const StringLiteral *expression = name->expression();
    m_name = QStringLiteral("decltype(")
             + (expression ? QString::fromUtf8(expression->chars(), int(expression->size()))
                           : QString())
             + QLatin1Char(')');
}

void NamePrettyPrinter::visit(const AnonymousNameId *name)
{
    m_name = QStringLiteral("Anonymous:%1").arg(name->classTokenIndex());
}

} // namespace CPlusPlus
