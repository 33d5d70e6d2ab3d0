/*
 * Makes equal things one object: a spelling, name or type asked for again gives the object made
 * the first time, so that many of them can be compared by address. Literals sit in hash tables
 * keyed by their characters, names and types in ordered sets whose orders mostly compare parts
 * that are themselves unique. Callers therefore make the parts first: identifiers, then the names
 * built on them, then the types that use those names. Symbols are not shared; the factories make a
 * new one for each call, in the current translation unit. One Data object holds it all, and its
 * teardown order matters: symbols, types, names, literals.
 */
#include "control.h"

#include "literals.h"
#include "symbols.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace CPlusPlus {

// Owns its literals; finds them by hash code in chained buckets and doubles
// the buckets when the literals pass 3/5 of them.
template <typename T>
class LiteralTable
{
public:
    LiteralTable() = default;
    // A copy would delete the same literals and free the same arrays a second time.
    LiteralTable(const LiteralTable &) = delete;
    LiteralTable &operator=(const LiteralTable &) = delete;
    ~LiteralTable() { reset(); }

    // Never inserts. An empty spelling matches on hash and size alone, which keeps memcmp away
    // from a pointer that may be null.
    const T *find(const char *chars, quint32 size) const
    {
        // There are no buckets before the first insertion and after reset(); the modulo below
        // would then divide by zero.
        if (!m_buckets)
            return nullptr;
        const quint32 hash = Literal::hashCode(chars, size);
        for (Literal *l = m_buckets[hash % quint32(m_bucketCount)]; l; l = l->m_next) {
            // The hash and size are in the entry, the characters a pointer away.
            if (l->m_hashCode == hash && l->m_size == size
                && (size == 0 || std::memcmp(l->m_chars, chars, size) == 0)) {
                return static_cast<T *>(l);
            }
        }
        return nullptr;
    }

    // Each literal is allocated on its own, so its address stays the same while the pointer array
    // and the buckets grow.
    const T *findOrInsert(const char *chars, quint32 size)
    {
        if (const T *found = find(chars, size))
            return found;
        T *literal = new T(chars, size);
        // m_count is the last index in use, so the increment gives the slot of the new literal.
        // The array grows when that slot is just past its end: the capacity goes 0, 4, 8, 16.
        if (++m_count == m_allocated) {
            m_allocated = m_allocated ? m_allocated * 2 : 4;
            m_literals = static_cast<T **>(
                std::realloc(m_literals, sizeof(T *) * size_t(m_allocated)));
        }
        m_literals[m_count] = literal;
        // The test uses the new index, not the number of literals. With 4 buckets, indexes 1 and 2
        // are linked (5 and 10 are below 12), while index 3 gives 15 and doubles the buckets to 8;
        // there index 5 gives 25 against 24 and doubles them to 16. rehash() links the new literal
        // with the others, so it must already be stored in m_literals.
        if (m_buckets && m_count * 5 < m_bucketCount * 3)
            link(literal);
        else
            rehash();
        return literal;
    }

    int count() const { return m_count + 1; }
    // In insertion order and without a range check: index must lie between 0 and count() - 1.
    const T *at(int index) const { return m_literals[index]; }

    // Leaves the table as it was when constructed, ready to be filled again. Every pointer it
    // handed out before is dangling afterwards.
    void reset()
    {
        for (int i = 0; i <= m_count; ++i)
            delete m_literals[i];
        std::free(m_literals);
        std::free(m_buckets);
        m_literals = nullptr;
        m_buckets = nullptr;
        m_allocated = 0;
        m_count = -1;
        m_bucketCount = 0;
    }

private:
    // Puts the literal at the head of its chain. The buckets must exist, and a literal may be
    // linked only once per bucket array, because m_next is its one link.
    void link(Literal *literal)
    {
        Literal *&bucket = m_buckets[literal->m_hashCode % quint32(m_bucketCount)];
        literal->m_next = bucket;
        bucket = literal;
    }

    // Throws the old chains away and builds new ones from m_literals, overwriting every m_next.
    // calloc supplies the null pointers that end the chains.
    void rehash()
    {
        std::free(m_buckets);
        m_bucketCount = m_bucketCount ? m_bucketCount * 2 : 4;
        m_buckets = static_cast<Literal **>(std::calloc(size_t(m_bucketCount), sizeof(Literal *)));
        for (int i = 0; i <= m_count; ++i)
            link(m_literals[i]);
    }

    T **m_literals = nullptr;
    Literal **m_buckets = nullptr;
    int m_allocated = 0;
    // Index of the last literal, not their number; -1 means empty, so the loops up to and
    // including m_count then do nothing.
    int m_count = -1;
    int m_bucketCount = 0;
};

namespace {

// std::less orders pointers to unrelated objects, which the built-in operator does not promise.
// Addresses can differ from run to run, so nothing may rely on the sequence inside a set that uses
// this.
template <typename T>
bool addressBefore(const T *a, const T *b)
{
    return std::less<const T *>()(a, b);
}

struct AnonymousNameOrder
{
    bool operator()(const AnonymousNameId &a, const AnonymousNameId &b) const
    {
        return a.classTokenIndex() < b.classTokenIndex();
    }
};

// Two names are equal when they hold the same Identifier object, so the identifiers have to come
// from one control.
struct DestructorNameOrder
{
    bool operator()(const DestructorNameId &a, const DestructorNameId &b) const
    {
        return addressBefore(a.identifier(), b.identifier());
    }
};

struct OperatorNameOrder
{
    bool operator()(const OperatorNameId &a, const OperatorNameId &b) const
    {
        return int(a.kind()) < int(b.kind());
    }
};

struct ConversionNameOrder
{
    bool operator()(const ConversionNameId &a, const ConversionNameId &b) const
    {
        return a.type() < b.type();
    }
};

// Equal text has one address here because decltypeNameId() first brings the expression into this
// control's string literals.
struct DecltypeNameOrder
{
    bool operator()(const DecltypeNameId &a, const DecltypeNameId &b) const
    {
        return addressBefore(a.expression(), b.expression());
    }
};

// The arguments decide only between names on the same identifier object.
struct TemplateNameOrder
{
    bool operator()(const TemplateNameId &a, const TemplateNameId &b) const
    {
        if (a.identifier() != b.identifier())
            return addressBefore(a.identifier(), b.identifier());
        return TemplateNameId::argumentsBefore(&a, &b);
    }
};

// Looks at addresses, not spelling: both parts must be the very same objects for two names to
// count as equal.
struct QualifiedNameOrder
{
    bool operator()(const QualifiedNameId &a, const QualifiedNameId &b) const
    {
        if (a.base() != b.base())
            return addressBefore(a.base(), b.base());
        return addressBefore(a.name(), b.name());
    }
};

// Selectors without arguments come first, then the parts are compared from left to right, and a
// selector that is the beginning of another precedes it. The flag has to count, since foo and foo:
// have the same single part.
struct SelectorNameOrder
{
    bool operator()(const SelectorNameId &a, const SelectorNameId &b) const
    {
        if (a.hasArguments() != b.hasArguments())
            return !a.hasArguments();
        const int count = std::min(a.nameCount(), b.nameCount());
        for (int i = 0; i < count; ++i) {
            if (a.nameAt(i) != b.nameAt(i))
                return addressBefore(a.nameAt(i), b.nameAt(i));
        }
        return a.nameCount() < b.nameCount();
    }
};

// For types that their kind alone tells apart.
template <typename T>
struct KindOrder
{
    bool operator()(const T &a, const T &b) const { return a.kind() < b.kind(); }
};

struct PointerToMemberOrder
{
    bool operator()(const PointerToMemberType &a, const PointerToMemberType &b) const
    {
        if (a.memberName() != b.memberName())
            return addressBefore(a.memberName(), b.memberName());
        return a.elementType() < b.elementType();
    }
};

struct PointerOrder
{
    bool operator()(const PointerType &a, const PointerType &b) const
    {
        return a.elementType() < b.elementType();
    }
};

// Puts the lvalue reference before the rvalue reference to the same type, so int & and int &&
// remain two types.
struct ReferenceOrder
{
    bool operator()(const ReferenceType &a, const ReferenceType &b) const
    {
        if (a.elementType() != b.elementType())
            return a.elementType() < b.elementType();
        return !a.isRvalueReference() && b.isRvalueReference();
    }
};

// The size is part of the type: int[3] and int[4] are two objects.
struct ArrayOrder
{
    bool operator()(const ArrayType &a, const ArrayType &b) const
    {
        if (a.size() != b.size())
            return a.size() < b.size();
        return a.elementType() < b.elementType();
    }
};

// Relies on name being unique already; two name objects with one spelling would give two types.
struct NamedTypeOrder
{
    bool operator()(const NamedType &a, const NamedType &b) const
    {
        return addressBefore(a.name(), b.name());
    }
};

// An ordered set of unique objects that are never moved: the element equal
// to a candidate, or a new one made from the same arguments.
template <typename T, typename Order>
class UniqueSet
{
public:
    template <typename... Args>
    T *intern(Args &&...args)
    {
        // The arguments go in as lvalues here and are forwarded only to emplace, so nothing has
        // been moved away before its second use.
        const T candidate(args...);
        auto it = m_set.find(candidate);
        if (it == m_set.end())
            it = m_set.emplace(std::forward<Args>(args)...).first;
        // Elements of a std::set are const, and the cast gives callers a plain pointer. Changing a
        // part that Order compares would break the search in the set.
        return const_cast<T *>(&*it);
    }

    // Builds a temporary T to search with, adds nothing and answers null when no element equals
    // it.
    template <typename... Args>
    const T *find(Args &&...args) const
    {
        const T candidate(std::forward<Args>(args)...);
        auto it = m_set.find(candidate);
        return it == m_set.end() ? nullptr : &*it;
    }

private:
    std::set<T, Order> m_set;
};

} // namespace

// All state of a Control. Members are destroyed in reverse order of declaration, so a new member
// belongs after whatever its elements point to.
class Control::Data
{
public:
    ~Data()
    {
        // Symbols go while the names, types and literals they may refer to still exist.
        for (Symbol *symbol : symbols)
            delete symbol;
        // The name and type sets go next, as members; then the literals,
        // identifiers last.
    }

    // Passed to every symbol the factories make; null until switchTranslationUnit() sets it. Not
    // deleted here.
    TranslationUnit *translationUnit = nullptr;
    DiagnosticClient *diagnosticClient = nullptr;

    // Destroyed in reverse order: the identifiers last.
    LiteralTable<Identifier> identifiers;
    LiteralTable<StringLiteral> stringLiterals;
    LiteralTable<NumericLiteral> numericLiterals;

    // Declared after the literals and before the types: names refer to identifiers, and types
    // refer to names.
    UniqueSet<AnonymousNameId, AnonymousNameOrder> anonymousNames;
    UniqueSet<DestructorNameId, DestructorNameOrder> destructorNames;
    UniqueSet<OperatorNameId, OperatorNameOrder> operatorNames;
    UniqueSet<ConversionNameId, ConversionNameOrder> conversionNames;
    UniqueSet<TemplateNameId, TemplateNameOrder> templateNames;
    UniqueSet<QualifiedNameId, QualifiedNameOrder> qualifiedNames;
    UniqueSet<SelectorNameId, SelectorNameOrder> selectorNames;
    UniqueSet<DecltypeNameId, DecltypeNameOrder> decltypeNames;

    // Void has no variants, so a single member does; voidType() hands out its address.
    VoidType voidType;
    UniqueSet<IntegerType, KindOrder<IntegerType>> integerTypes;
    UniqueSet<FloatType, KindOrder<FloatType>> floatTypes;
    UniqueSet<PointerToMemberType, PointerToMemberOrder> pointerToMemberTypes;
    UniqueSet<PointerType, PointerOrder> pointerTypes;
    UniqueSet<ReferenceType, ReferenceOrder> referenceTypes;
    UniqueSet<ArrayType, ArrayOrder> arrayTypes;
    UniqueSet<NamedType, NamedTypeOrder> namedTypes;

    // Owns its elements. A pointer entered twice would be deleted twice.
    std::vector<Symbol *> symbols;

    // Shortcuts to entries of identifiers, which owns them.
    const Identifier *deprecatedId = nullptr;
    const Identifier *unavailableId = nullptr;
    const Identifier *getterId = nullptr;
    const Identifier *setterId = nullptr;
    const Identifier *readwriteId = nullptr;
    const Identifier *readonlyId = nullptr;
    const Identifier *assignId = nullptr;
    const Identifier *retainId = nullptr;
    const Identifier *copyId = nullptr;
    const Identifier *nonatomicId = nullptr;
    const Identifier *overrideId = nullptr;
    const Identifier *finalId = nullptr;

    TopLevelDeclarationProcessor *processor = nullptr;

    // Takes ownership and returns the same pointer with its concrete type, so that a factory can
    // pass it straight on.
    template <typename T>
    T *add(T *symbol)
    {
        symbols.push_back(symbol);
        return symbol;
    }
};

Control::Control()
    : d(new Data)
{
    // These calls fill the start of the identifier table: "deprecated" gets index 0 and "final"
    // index 11. Reordering them changes what identifierAt() answers for those indexes.
    d->deprecatedId = identifier("deprecated");
    d->unavailableId = identifier("unavailable");
    d->getterId = identifier("getter");
    d->setterId = identifier("setter");
    d->readwriteId = identifier("readwrite");
    d->readonlyId = identifier("readonly");
    d->assignId = identifier("assign");
    d->retainId = identifier("retain");
    d->copyId = identifier("copy");
    d->nonatomicId = identifier("nonatomic");
    d->overrideId = identifier("override");
    d->finalId = identifier("final");
}

Control::~Control()
{
    delete d;
}

TranslationUnit *Control::translationUnit() const
{
    return d->translationUnit;
}

// Affects only the symbols made from now on. A caller that switches for a while keeps the answer
// and switches back to it.
TranslationUnit *Control::switchTranslationUnit(TranslationUnit *unit)
{
    TranslationUnit *previous = d->translationUnit;
    d->translationUnit = unit;
    return previous;
}

DiagnosticClient *Control::diagnosticClient() const
{
    return d->diagnosticClient;
}

void Control::setDiagnosticClient(DiagnosticClient *client)
{
    d->diagnosticClient = client;
}

TopLevelDeclarationProcessor *Control::topLevelDeclarationProcessor() const
{
    return d->processor;
}

void Control::setTopLevelDeclarationProcessor(TopLevelDeclarationProcessor *processor)
{
    d->processor = processor;
}

const Identifier *Control::identifier(const char *chars, quint32 size)
{
    return d->identifiers.findOrInsert(chars, size);
}

// Needs a non-null, zero-terminated string; text cut out of a larger buffer goes through the
// overload with a size.
const Identifier *Control::identifier(const char *chars)
{
    return identifier(chars, quint32(std::strlen(chars)));
}

const Identifier *Control::findIdentifier(const char *chars, quint32 size) const
{
    return d->identifiers.find(chars, size);
}

int Control::identifierCount() const
{
    return d->identifiers.count();
}

const Identifier *Control::identifierAt(int index) const
{
    return d->identifiers.at(index);
}

const NumericLiteral *Control::numericLiteral(const char *chars, quint32 size)
{
    return d->numericLiterals.findOrInsert(chars, size);
}

const StringLiteral *Control::stringLiteral(const char *chars, quint32 size)
{
    return d->stringLiterals.findOrInsert(chars, size);
}

const AnonymousNameId *Control::anonymousNameId(unsigned classTokenIndex)
{
    return d->anonymousNames.intern(classTokenIndex);
}

const TemplateNameId *Control::templateNameId(const Identifier *id, bool isSpecialization,
                                              const FullySpecifiedType *arguments,
                                              int argumentCount)
{
    // Turns the pointer and count into a first and a last pointer. With null arguments both are
    // null, an empty range whatever argumentCount says.
    const FullySpecifiedType *last = arguments ? arguments + argumentCount : arguments;
    return d->templateNames.intern(id, isSpecialization, arguments, last);
}

const DestructorNameId *Control::destructorNameId(const Name *name)
{
    return d->destructorNames.intern(name);
}

const OperatorNameId *Control::operatorNameId(OperatorNameId::Kind kind)
{
    return d->operatorNames.intern(kind);
}

const OperatorNameId *Control::findOperatorNameId(OperatorNameId::Kind kind) const
{
    return d->operatorNames.find(kind);
}

const ConversionNameId *Control::conversionNameId(const FullySpecifiedType &type)
{
    return d->conversionNames.intern(type);
}

const DecltypeNameId *Control::decltypeNameId(const StringLiteral *expression)
{
    // The literal may belong to another control. Looking its characters up here gives an address
    // that DecltypeNameOrder can compare and that lives as long as this control. Null is passed on
    // as null.
    if (expression)
        expression = stringLiteral(expression->chars(), expression->size());
    return d->decltypeNames.intern(expression);
}

const QualifiedNameId *Control::qualifiedNameId(const Name *base, const Name *name)
{
    return d->qualifiedNames.intern(base, name);
}

const SelectorNameId *Control::selectorNameId(const Name *const *names, int nameCount,
                                              bool hasArguments)
{
    // Null names give an empty range, as in templateNameId().
    const Name *const *last = names ? names + nameCount : names;
    return d->selectorNames.intern(names, last, hasArguments);
}

VoidType *Control::voidType()
{
    return &d->voidType;
}

IntegerType *Control::integerType(int kind)
{
    return d->integerTypes.intern(kind);
}

FloatType *Control::floatType(int kind)
{
    return d->floatTypes.intern(kind);
}

// Like the other compound types, it is found by its parts: a second request with the same member
// name object and an equal element type returns the first object.
PointerToMemberType *Control::pointerToMemberType(const Name *memberName,
                                                  const FullySpecifiedType &elementType)
{
    return d->pointerToMemberTypes.intern(memberName, elementType);
}

PointerType *Control::pointerType(const FullySpecifiedType &elementType)
{
    return d->pointerTypes.intern(elementType);
}

ReferenceType *Control::referenceType(const FullySpecifiedType &elementType, bool rvalueReference)
{
    return d->referenceTypes.intern(elementType, rvalueReference);
}

ArrayType *Control::arrayType(const FullySpecifiedType &elementType, unsigned size)
{
    return d->arrayTypes.intern(elementType, size);
}

NamedType *Control::namedType(const Name *name)
{
    return d->namedTypes.intern(name);
}

// Each use defines one factory that constructs the symbol in the current translation unit and
// records it for deletion. Two calls with equal arguments give two symbols, unlike the names and
// types above.
#define CPLUSPLUS_SYMBOL_FACTORY(Kind) \
    Kind *Control::new##Kind(unsigned sourceLocation, const Name *name) \
    { \
        return d->add(new Kind(d->translationUnit, sourceLocation, name)); \
    }
CPLUSPLUS_SYMBOL_FACTORY(Argument)
CPLUSPLUS_SYMBOL_FACTORY(BaseClass)
CPLUSPLUS_SYMBOL_FACTORY(Class)
CPLUSPLUS_SYMBOL_FACTORY(Declaration)
CPLUSPLUS_SYMBOL_FACTORY(Enum)
CPLUSPLUS_SYMBOL_FACTORY(EnumeratorDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(ForwardClassDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(Function)
CPLUSPLUS_SYMBOL_FACTORY(Namespace)
CPLUSPLUS_SYMBOL_FACTORY(NamespaceAlias)
CPLUSPLUS_SYMBOL_FACTORY(ObjCBaseClass)
CPLUSPLUS_SYMBOL_FACTORY(ObjCBaseProtocol)
CPLUSPLUS_SYMBOL_FACTORY(ObjCClass)
CPLUSPLUS_SYMBOL_FACTORY(ObjCForwardClassDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(ObjCForwardProtocolDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(ObjCMethod)
CPLUSPLUS_SYMBOL_FACTORY(ObjCProtocol)
CPLUSPLUS_SYMBOL_FACTORY(QtEnum)
CPLUSPLUS_SYMBOL_FACTORY(QtPropertyDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(Template)
CPLUSPLUS_SYMBOL_FACTORY(TypenameArgument)
CPLUSPLUS_SYMBOL_FACTORY(UsingDeclaration)
CPLUSPLUS_SYMBOL_FACTORY(UsingNamespaceDirective)
#undef CPLUSPLUS_SYMBOL_FACTORY

Block *Control::newBlock(unsigned sourceLocation)
{
    // A block has no name, so its factory lacks the parameter that the macro would give it.
    return d->add(new Block(d->translationUnit, sourceLocation, nullptr));
}

// The symbol must come from new, and must not be in this control already or have another owner, or
// it is deleted twice.
void Control::addSymbol(Symbol *symbol)
{
    d->symbols.push_back(symbol);
}

int Control::symbolCount() const
{
    return int(d->symbols.size());
}

const Identifier *Control::deprecatedIdentifier() const { return d->deprecatedId; }
const Identifier *Control::unavailableIdentifier() const { return d->unavailableId; }
const Identifier *Control::getterIdentifier() const { return d->getterId; }
const Identifier *Control::setterIdentifier() const { return d->setterId; }
const Identifier *Control::readwriteIdentifier() const { return d->readwriteId; }
const Identifier *Control::readonlyIdentifier() const { return d->readonlyId; }
const Identifier *Control::assignIdentifier() const { return d->assignId; }
const Identifier *Control::retainIdentifier() const { return d->retainId; }
const Identifier *Control::copyIdentifier() const { return d->copyId; }
const Identifier *Control::nonatomicIdentifier() const { return d->nonatomicId; }
const Identifier *Control::overrideIdentifier() const { return d->overrideId; }
const Identifier *Control::finalIdentifier() const { return d->finalId; }

void Control::squeeze()
{
    // The table stays usable: a later numericLiteral() call makes new objects, even for a spelling
    // it held before.
    d->numericLiterals.reset();
}

} // namespace CPlusPlus
