/*
 * Defines the composed kinds of name, built over other names, types or literals. Each kind
 * overrides one as...() cast to return itself, which is how match0() and the printer tell the
 * kinds apart, and accept0() to reach its own visit(). identifier() gives the one identifier that
 * represents a name, or null for kinds that have none. Inner names and literals are plain pointers
 * that no class here deletes, so they must outlive the names built on them.
 */
#pragma once

#include "fullyspecifiedtype.h"
#include "name.h"

#include <vector>

namespace CPlusPlus {

// The name of an unnamed class, struct, union or enum: the token that
// opens it.
class AnonymousNameId : public Name
{
public:
    // With no identifier to go by, the token index is what tells two unnamed classes of one unit
    // apart.
    explicit AnonymousNameId(unsigned classTokenIndex) : m_classTokenIndex(classTokenIndex) {}

    unsigned classTokenIndex() const { return m_classTokenIndex; }

    const Identifier *identifier() const override { return nullptr; }
    const AnonymousNameId *asAnonymousNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    unsigned m_classTokenIndex;
};

// An identifier with template arguments. The specialization flag is part of the order, so two
// template-ids with equal arguments but different flags are not equivalent under Compare.
class TemplateNameId : public Name
{
public:
    // Copies the arguments of the half-open range [first, last); equal pointers give an empty
    // list.
    TemplateNameId(const Identifier *identifier, bool isSpecialization,
                   const FullySpecifiedType *first, const FullySpecifiedType *last)
        : m_identifier(identifier), m_arguments(first, last), m_isSpecialization(isSpecialization)
    {}

    const Identifier *identifier() const override { return m_identifier; }
    int templateArgumentCount() const { return int(m_arguments.size()); }
    const FullySpecifiedType &templateArgumentAt(int index) const { return m_arguments[size_t(index)]; }
    // Forms a half-open range with lastTemplateArgument(); for an empty list the two are equal and
    // must not be read through.
    const FullySpecifiedType *firstTemplateArgument() const { return m_arguments.data(); }
    const FullySpecifiedType *lastTemplateArgument() const
    { return m_arguments.data() + m_arguments.size(); }
    bool isSpecialization() const { return m_isSpecialization; }

    // For template-ids on one identifier: with equal specialization flags
    // by the arguments, else a specialization first.
    static bool argumentsBefore(const TemplateNameId *name, const TemplateNameId *other);

    const TemplateNameId *asTemplateNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

    // Identifier characters, then the arguments, a specialization before the
    // primary template-id of the same arguments.
    struct Compare
    {
        bool operator()(const TemplateNameId *name, const TemplateNameId *other) const;
    };

private:
    const Identifier *m_identifier;
    std::vector<FullySpecifiedType> m_arguments;
    bool m_isSpecialization;
};

class DestructorNameId : public Name
{
public:
    explicit DestructorNameId(const Name *name) : m_name(name) {}

    // The identifier of the class, without the tilde; null when the inner name is null or has
    // none.
    const Identifier *identifier() const override;
    const DestructorNameId *asDestructorNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

    // The class name after the tilde.
    virtual const Name *name() const { return m_name; }

private:
    const Name *m_name;
};

// An operator's name, told apart by its kind alone. Code that goes by identifier() gets null here
// and needs kind() instead.
class OperatorNameId : public Name
{
public:
    // The order matters: operatorSpelling() uses the value as an index, so a new kind needs its
    // spelling at the same position of that table. Counting from InvalidOp at 0, EqualEqualOp is
    // 30 and finds ==.
    enum Kind {
        InvalidOp,
        NewOp,
        DeleteOp,
        NewArrayOp,
        DeleteArrayOp,
        PlusOp,
        MinusOp,
        StarOp,
        SlashOp,
        PercentOp,
        CaretOp,
        AmpOp,
        PipeOp,
        TildeOp,
        ExclaimOp,
        EqualOp,
        LessOp,
        GreaterOp,
        PlusEqualOp,
        MinusEqualOp,
        StarEqualOp,
        SlashEqualOp,
        PercentEqualOp,
        CaretEqualOp,
        AmpEqualOp,
        PipeEqualOp,
        LessLessOp,
        GreaterGreaterOp,
        LessLessEqualOp,
        GreaterGreaterEqualOp,
        EqualEqualOp,
        ExclaimEqualOp,
        LessEqualOp,
        GreaterEqualOp,
        AmpAmpOp,
        PipePipeOp,
        PlusPlusOp,
        MinusMinusOp,
        CommaOp,
        ArrowStarOp,
        ArrowOp,
        FunctionCallOp,
        ArrayAccessOp
    };

    explicit OperatorNameId(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }

    const Identifier *identifier() const override { return nullptr; }
    const OperatorNameId *asOperatorNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    Kind m_kind;
};

// A conversion function's name, operator T: the target type takes the place of an identifier.
class ConversionNameId : public Name
{
public:
    explicit ConversionNameId(const FullySpecifiedType &type) : m_type(type) {}

    FullySpecifiedType type() const { return m_type; }

    const Identifier *identifier() const override { return nullptr; }
    const ConversionNameId *asConversionNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    FullySpecifiedType m_type;
};

// A pair of names around one ::. Either part can be qualified itself, so longer names are nested
// pairs.
class QualifiedNameId : public Name
{
public:
    // A null base stands for the global scope alone (::name).
    QualifiedNameId(const Name *base, const Name *name) : m_base(base), m_name(name) {}

    const Name *base() const { return m_base; }
    const Name *name() const { return m_name; }

    // The identifier of the part after ::, so A::b answers with b; null when that part is null or
    // has none.
    const Identifier *identifier() const override;
    const QualifiedNameId *asQualifiedNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    const Name *m_base;
    const Name *m_name;
};

// «decltype(e)» as the first part of a qualified name: the text of e, to be
// typed where the name is written.
class DecltypeNameId : public Name
{
public:
    explicit DecltypeNameId(const StringLiteral *expression) : m_expression(expression) {}

    // May be null; the name then prints as decltype().
    const StringLiteral *expression() const { return m_expression; }

    const Identifier *identifier() const override { return nullptr; }
    const DecltypeNameId *asDecltypeNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    const StringLiteral *m_expression;
};

// An Objective-C selector as its parts in order: x:y: has two parts and hasArguments() true.
class SelectorNameId : public Name
{
public:
    // Copies the pointers of [first, last), not the names; an empty range is allowed and makes
    // identifier() null.
    SelectorNameId(const Name *const *first, const Name *const *last, bool hasArguments)
        : m_names(first, last), m_hasArguments(hasArguments)
    {}

    int nameCount() const { return int(m_names.size()); }
    const Name *nameAt(int index) const { return m_names[size_t(index)]; }
    // The selector ends in a colon-argument.
    bool hasArguments() const { return m_hasArguments; }

    const Identifier *identifier() const override;
    const SelectorNameId *asSelectorNameId() const override { return this; }
    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;

private:
    std::vector<const Name *> m_names;
    // Tells count from count:, which have the same single part.
    bool m_hasArguments;
};

} // namespace CPlusPlus
