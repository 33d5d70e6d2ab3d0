/*
 * Spells a type as C++ source by walking from the outermost type inwards to the base type. The
 * text grows around the declared name: marks, qualifiers and base names are prepended, while "[]"
 * and parameter lists are appended. During the walk m_type is the qualified type being visited,
 * m_name the name not yet placed, and m_parenthesizeNext tells an array or function that an
 * indirection was applied to it. A visit that places the name clears it, and print appends a name
 * that is still left. The spaces around "*" and "&" follow the starBinding flags of the Overview.
 */
#include "typeprettyprinter.h"

#include "literals.h"
#include "lookupbudget.h"
#include "overview.h"
#include "symbols.h"

namespace CPlusPlus {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

QString TypePrettyPrinter::print(const FullySpecifiedType &type, const QString &name)
{
    const QString previousName = m_name;
    m_name = name;
    QString text = printed(type);
    // The name is still here when no pointer, array or function took it: "int" and "x" give "int
    // x", and a closing '>' gets the space too. Text that ends in '*' gets none, as in "int
    // A::*p".
    if (!m_name.isEmpty()) {
        if (text.isEmpty()) {
            text = m_name;
        } else {
            const QChar last = text.at(text.size() - 1);
            if (isWordChar(last) || last == QLatin1Char('>'))
                text += QLatin1Char(' ');
            text += m_name;
        }
    }
    m_name = previousName;
    return text;
}

// Gives the walk fresh text and flags and puts the old ones back, so a call may nest in another.
// m_name is left out on purpose: the visits consume it and print looks at what remains.
QString TypePrettyPrinter::printed(const FullySpecifiedType &type)
{
    const QString previousText = m_text;
    const bool previousParenthesize = m_parenthesizeNext;
    const FullySpecifiedType previousType = m_type;
    m_text.clear();
    m_parenthesizeNext = false;
    m_type = type;
    acceptOrElide(type.type());
    const QString text = m_text;
    m_text = previousText;
    m_parenthesizeNext = previousParenthesize;
    m_type = previousType;
    return text;
}

void TypePrettyPrinter::acceptType(const FullySpecifiedType &type)
{
    // Only m_type is switched and restored. The text, the name and the parenthesize flag carry
    // over, since the element continues the same declarator.
    const FullySpecifiedType previousType = m_type;
    m_type = type;
    acceptOrElide(type.type());
    m_type = previousType;
}

// The rest of a type nested past the walks' limit is elided, as if it were
// the base type.
void TypePrettyPrinter::acceptOrElide(Type *type)
{
    // The guard lives until the end of this function, so it also covers the nested visits made by
    // accept.
    const WalkDepth::Guard level;
    if (level.exceeded()) {
        prependSpaceBeforeBaseType();
        m_text.prepend(QChar(0x2026));
        return;
    }
    Type::accept(type, this);
}

void TypePrettyPrinter::prependWordSeparatorSpace()
{
    // Keeps two words apart: "int" becomes " int" before "const" goes in front, while text that
    // starts with '*' is left alone.
    if (!m_text.isEmpty() && isWordChar(m_text.at(0)))
        m_text.prepend(QLatin1Char(' '));
}

void TypePrettyPrinter::prependSpaceBeforeBaseType()
{
    // A bare type needs no space, and an unnamed array reads "int[]".
    if (m_text.isEmpty() || m_text.startsWith(QLatin1Char('[')))
        return;
    // With StarBindsToTypeName the text "* p" becomes "int* p", otherwise "int * p". A pointer to
    // an array or function keeps the space, because its text starts with a parenthesis: "int
    // (*p)[]".
    const bool bindsToTypeName = m_insideIndirection && !m_indirectionToArrayOrFunction
                                 && (m_overview->starBinding & Overview::StarBindsToTypeName);
    if (!bindsToTypeName)
        m_text.prepend(QLatin1Char(' '));
}

void TypePrettyPrinter::prependCv(const FullySpecifiedType &type)
{
    // Prepending reverses the order, so volatile goes first to end up as "const volatile".
    if (type.isVolatile()) {
        prependWordSeparatorSpace();
        m_text.prepend(QLatin1String("volatile"));
    }
    if (type.isConst()) {
        prependWordSeparatorSpace();
        m_text.prepend(QLatin1String("const"));
    }
}

// Decides on the space to the right of the mark, so it must run before the mark is prepended. With
// qualifiers the choice is between "* const p" and "*const p", without them between "* p" and
// "*p". Text that starts with another mark gets no space, which keeps "**p" together.
void TypePrettyPrinter::prependSpaceInIndirection(bool hadName)
{
    const int binding = m_overview->starBinding;
    const bool hasCv = m_type.isConst() || m_type.isVolatile();
    bool space;
    if (hasCv) {
        space = !(binding & Overview::StarBindsToRightSpecifier);
    } else {
        space = !(binding & Overview::StarBindsToIdentifier) && !m_indirectionToArrayOrFunction
                && (hadName || (!m_text.isEmpty() && m_text.at(0).isLetter()));
    }
    if (space)
        m_text.prepend(QLatin1Char(' '));
}

void TypePrettyPrinter::prependSpaceBeforeIndirectionMark(const FullySpecifiedType &elementType)
{
    // For a const pointer as element, the next visit puts "const" before this mark, and prependCv
    // adds no space before a '*'. The space made here gives "char *const *p" instead of "char
    // *const*p". Other elements get theirs from prependSpaceBeforeBaseType.
    const Type *element = elementType.type();
    if ((element->isPointerType() || element->isReferenceType()) && elementType.isConst()
        && !(m_overview->starBinding & Overview::StarBindsToLeftSpecifier)) {
        m_text.prepend(QLatin1Char(' '));
    }
}

void TypePrettyPrinter::appendSpaceAtEnd()
{
    if (m_text.isEmpty())
        return;
    const QChar last = m_text.at(m_text.size() - 1);
    // No space follows '*' or '&', so a name joins the mark directly, as in "(A::*f)", while a
    // trailing qualifier is set off from ")".
    if (isWordChar(last) || last == QLatin1Char(')') || last == QLatin1Char('>'))
        m_text += QLatin1Char(' ');
}

void TypePrettyPrinter::visit(UndefinedType *)
{
    // There is no base name to print, so a lone "unsigned" stands for the type itself.
    if (m_type.isSigned() || m_type.isUnsigned()) {
        prependSpaceBeforeBaseType();
        m_text.prepend(QLatin1String(m_type.isSigned() ? "signed" : "unsigned"));
    }
    prependCv(m_type);
}

void TypePrettyPrinter::visit(VoidType *)
{
    prependSpaceBeforeBaseType();
    m_text.prepend(QLatin1String("void"));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(IntegerType *type)
{
    // Indexed by the kind, so the order must match the kind values of IntegerType; a kind outside
    // the table prints no name.
    static const char *const names[] = {"char", "char16_t", "char32_t", "wchar_t", "bool",
                                        "short", "int", "long", "long long"};
    prependSpaceBeforeBaseType();
    if (type->kind() >= 0 && type->kind() < int(sizeof names / sizeof names[0]))
        m_text.prepend(QLatin1String(names[type->kind()]));
    // The sign goes in after the name and before the qualifiers, which yields "const unsigned
    // int".
    if (m_type.isSigned() || m_type.isUnsigned()) {
        prependWordSeparatorSpace();
        m_text.prepend(QLatin1String(m_type.isSigned() ? "signed" : "unsigned"));
    }
    prependCv(m_type);
}

void TypePrettyPrinter::visit(FloatType *type)
{
    static const char *const names[] = {"float", "double", "long double"};
    prependSpaceBeforeBaseType();
    if (type->kind() >= 0 && type->kind() < int(sizeof names / sizeof names[0]))
        m_text.prepend(QLatin1String(names[type->kind()]));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(NamedType *type)
{
    prependSpaceBeforeBaseType();
    m_text.prepend(m_overview->prettyName(type->name()));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(Namespace *type)
{
    m_text.prepend(m_overview->prettyName(type->name()));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(Class *type)
{
    m_text.prepend(m_overview->prettyName(type->name()));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(Enum *type)
{
    m_text.prepend(m_overview->prettyName(type->name()));
    prependCv(m_type);
}

void TypePrettyPrinter::visit(Template *type)
{
    if (Symbol *declaration = type->declaration()) {
        // The parameters join the pending name, so "f" becomes "f<T, U>" before the declaration's
        // type places it. An unnamed parameter is called by its 1-based position: the second one
        // prints as "T2".
        if (m_overview->printTemplateParameters && !m_name.isEmpty()) {
            m_name += QLatin1Char('<');
            for (int i = 0; i < type->templateParameterCount(); ++i) {
                if (i)
                    m_name += QLatin1String(", ");
                const QString parameter = m_overview->prettyName(type->templateParameterAt(i)->name());
                m_name += parameter.isEmpty() ? QStringLiteral("T%1").arg(i + 1) : parameter;
            }
            m_name += QLatin1Char('>');
        }
        acceptType(declaration->type());
    }
    // acceptType has restored m_type, so these are the qualifiers of the template's own type, put
    // before the whole declaration.
    prependCv(m_type);
}

void TypePrettyPrinter::visit(PointerToMemberType *type)
{
    // Built from right to left: qualifiers, "::*", then the class, as in "A::*const". The name
    // stays pending, for a function to put inside its parentheses or for print to append.
    prependCv(m_type);
    m_text.prepend(QLatin1String("::*"));
    m_text.prepend(m_overview->prettyName(type->memberName()));
    m_parenthesizeNext = true;
    acceptType(type->elementType());
}

void TypePrettyPrinter::visit(PointerType *type)
{
    visitIndirection(type->elementType(), QStringLiteral("*"), false);
}

void TypePrettyPrinter::visit(ReferenceType *type)
{
    visitIndirection(type->elementType(),
                     type->isRvalueReference() ? QStringLiteral("&&") : QStringLiteral("&"), true);
}

void TypePrettyPrinter::visitIndirection(const FullySpecifiedType &elementType, const QString &mark,
                                         bool isReference)
{
    const bool previousInside = m_insideIndirection;
    m_insideIndirection = true;
    const bool hadName = !m_name.isEmpty();
    // The name is the innermost part, so it goes in before the qualifiers and the mark. For "const
    // char *p" with StarBindsToIdentifier the text runs "p", "*p", " *p", "char *p", "const char
    // *p".
    if (hadName) {
        m_text.prepend(m_name);
        m_name.clear();
    }
    prependCv(m_type);
    // A reference to a reference must read "& &"; without the space the two marks would form the
    // "&&" of an rvalue reference.
    if (isReference && m_text.startsWith(QLatin1Char('&')))
        m_text.prepend(QLatin1Char(' '));
    const bool previousToArrayOrFunction = m_indirectionToArrayOrFunction;
    // Set before the spacing call that reads it, and kept during the element's walk, where
    // prependSpaceBeforeBaseType reads it too.
    m_indirectionToArrayOrFunction = elementType->isFunctionType() || elementType->isArrayType();
    prependSpaceInIndirection(hadName);
    m_text.prepend(mark);
    prependSpaceBeforeIndirectionMark(elementType);
    // An array or function as the element wraps the text so far in parentheses and clears this;
    // another indirection just sets it again.
    m_parenthesizeNext = true;
    acceptType(elementType);
    m_insideIndirection = previousInside;
    m_indirectionToArrayOrFunction = previousToArrayOrFunction;
}

void TypePrettyPrinter::visit(ArrayType *type)
{
    // "*p" becomes "(*p)[]", since "*p[]" would declare an array of pointers. The flag is cleared
    // so that a further dimension only adds its brackets: "(*p)[][]".
    if (m_parenthesizeNext) {
        m_text.prepend(QLatin1Char('('));
        m_text += QLatin1Char(')');
        m_parenthesizeNext = false;
    } else if (!m_name.isEmpty()) {
        m_text.prepend(m_name);
        m_name.clear();
    }
    m_text += QLatin1String("[]");
    acceptType(type->elementType());
}

void TypePrettyPrinter::visit(Function *type)
{
    // A plain pointer has already placed its name, giving "(*f)". After a pointer to member the
    // name is still pending and is added here, giving "(A::*f)".
    if (m_parenthesizeNext) {
        m_text.prepend(QLatin1Char('('));
        if (!m_name.isEmpty()) {
            appendSpaceAtEnd();
            m_text += m_name;
            m_name.clear();
        }
        m_text += QLatin1Char(')');
        m_parenthesizeNext = false;
    } else if (!m_name.isEmpty() && m_overview->printFunctionSignatures) {
        appendSpaceAtEnd();
        m_text += m_name;
        m_name.clear();
    }

    if (m_overview->printReturnTypes) {
        // The return type is printed as a complete type of its own and put in front: "int" gives
        // "int f", "int *" gives "int *f".
        const QString returnType = m_overview->prettyType(type->returnType());
        if (!returnType.isEmpty()) {
            if (!returnType.endsWith(QLatin1Char('*')) && !returnType.endsWith(QLatin1Char('&')))
                m_text.prepend(QLatin1Char(' '));
            m_text.prepend(returnType);
        }
    }

    // A name not placed above stays in m_name, and print appends it: "int " and "f" give "int f".
    if (!m_overview->printFunctionSignatures)
        return;

    // Parameters get an Overview of their own, so a function type inside one cannot write the
    // highlight range of m_overview. Return types are on whatever the caller chose, or a callback
    // parameter would lose the "void" of "void (*)(int)".
    Overview argumentOverview;
    argumentOverview.starBinding = m_overview->starBinding;
    argumentOverview.printArgumentNames = false;
    argumentOverview.printReturnTypes = true;
    argumentOverview.printFunctionSignatures = true;

    m_text += QLatin1Char('(');
    // Walks the members once: argumentAt(i) counts from the first member.
    int member = 0;
    for (int i = 0, count = type->argumentCount(); i < count; ++i) {
        if (i)
            m_text += QLatin1String(", ");
        const Argument *argument = nullptr;
        // Members that are not arguments are skipped, and the position carries over to the next
        // round.
        while (!argument && member < type->memberCount())
            argument = type->memberAt(member++)->asArgument();
        if (!argument)
            continue;
        // Highlighting counts arguments from 1, so 0 selects none. The return type is already in
        // front and this visit only appends from here on, so the recorded offsets keep their
        // place. The end is taken after the default value, which is thus part of the range.
        const int position = i + 1;
        if (position == m_overview->highlightedArgument)
            m_overview->highlightStart = m_text.size();
        m_text += argumentOverview.prettyType(
            argument->type(), m_overview->printArgumentNames ? argument->name() : nullptr);
        if (m_overview->printDefaultArguments && argument->initializer()) {
            m_text += QLatin1String(" = ");
            m_text += QString::fromUtf8(argument->initializer()->chars(),
                                        int(argument->initializer()->size()));
        }
        if (position == m_overview->highlightedArgument)
            m_overview->highlightEnd = m_text.size();
    }
    // C++ allows the comma before the ellipsis to be left out, hence "(int...)".
    if (type->isVariadic())
        m_text += QLatin1String("...");
    m_text += QLatin1Char(')');

    // These are the qualifiers of the member function itself, which follow the parameter list,
    // unlike those of m_type that prependCv puts in front.
    if (type->isConst()) {
        appendSpaceAtEnd();
        m_text += QLatin1String("const");
    }
    if (type->isVolatile()) {
        appendSpaceAtEnd();
        m_text += QLatin1String("volatile");
    }
}

} // namespace CPlusPlus
