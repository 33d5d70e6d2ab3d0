/*
 * Copies types, names and symbols with template arguments put in place of parameters, and works
 * out integer constants from source text. Clone holds three copiers that call one another through
 * copyType, copyName and copySymbol, so that nesting is counted at each step. A Subst maps
 * parameter names to arguments and is filled by bindTemplateArguments. The constantValue functions
 * parse a spelling and follow its names into enumerators, constants and template parameters; an
 * empty result means the value is not known, which is different from zero.
 */
#include "templates.h"

#include "classornamespace.h"
#include "control.h"
#include "cppassert.h"
#include "literals.h"
#include "lookupbudget.h"
#include "lookupitem.h"
#include "names.h"
#include "symbols.h"

#include <QByteArray>
#include <QSet>
#include <QVector>

#include <cstring>
#include <limits>
#include <vector>

namespace CPlusPlus {

// A binding made here hides one of the same name in m_previous. An invalid type means that the
// name is not bound, and CloneType then keeps the name as written.
FullySpecifiedType Subst::typeFor(const Name *name) const
{
    if (!name)
        return FullySpecifiedType();
    const auto it = m_bindings.find(name);
    if (it != m_bindings.end())
        return it->second;
    if (m_previous)
        return m_previous->typeFor(name);
    // The two halves of a qualified name are looked up by calling this method again, so a long
    // chain of :: nests; past the limit the name counts as unbound.
    const WalkDepth::Guard level;
    if (level.exceeded())
        return FullySpecifiedType();
    // T::value_type with T bound to Vec: Vec::value_type.
    if (const QualifiedNameId *q = name->asQualifiedNameId()) {
        const FullySpecifiedType base = typeFor(q->base());
        const FullySpecifiedType last = typeFor(q->name());
        if (const NamedType *baseNamed = base->asNamedType()) {
            const NamedType *lastNamed = last->asNamedType();
            // The last part is unbound, or bound to something without a name, such as int. It is
            // kept as written and only the base is exchanged.
            if (!lastNamed) {
                return m_control->namedType(
                    m_control->qualifiedNameId(baseNamed->name(), q->name()));
            }
            // Both halves are bound to named types, so their names are joined: T::U with T bound
            // to Vec and U to Item becomes Vec::Item.
            if (const Identifier *baseId = baseNamed->name()->identifier()) {
                return m_control->namedType(
                    m_control->qualifiedNameId(baseId, lastNamed->name()));
            }
        }
    }
    return FullySpecifiedType();
}

// The mark in m_templates counts only together with the binding, because bindsTemplate() looks in
// m_bindings first.
void Subst::bindTemplate(const Name *name, const FullySpecifiedType &type)
{
    bind(name, type);
    m_templates.insert(name);
}

// The nearest substitution that binds the name decides. A plain binding here hides a template
// binding further out, in step with the type that typeFor() would return.
bool Subst::bindsTemplate(const Name *name) const
{
    if (m_bindings.count(name))
        return m_templates.count(name) != 0;
    return m_previous && m_previous->bindsTemplate(name);
}

namespace {

// The template the named type names, with the template-id's arguments:
// Map<K, V> with Map bound to std::map is std::map<K, V>. Null where the
// bound type names no plain template.
const Name *instanceOfBound(const FullySpecifiedType &bound, const TemplateNameId *templateId,
                            Control *control)
{
    const NamedType *named = bound->asNamedType();
    if (!named)
        return nullptr;
    const Name *name = named->name();
    const QualifiedNameId *qualified = name->asQualifiedNameId();
    const Name *last = qualified ? qualified->name() : name;
    // Arguments can be given only to a plain identifier. For any other kind of name the result is
    // null and the caller keeps the bound type as it is.
    const Identifier *id = last ? last->asNameId() : nullptr;
    if (!id)
        return nullptr;
    const Name *instance = control->templateNameId(id, false, templateId->firstTemplateArgument(),
                                                   templateId->templateArgumentCount());
    // For a qualified name only the last part was given arguments, so the base has to be put back
    // in front of it.
    return qualified ? control->qualifiedNameId(qualified->base(), instance) : instance;
}

} // namespace

CloneType::CloneType(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

// Begins with the source type as the result and lets a visit exchange the pointer inside it, which
// is how const and the other flags get through. The substitution is part of the cache key because
// one type gives different copies under different substitutions.
FullySpecifiedType CloneType::operator()(const FullySpecifiedType &type, Subst *subst)
{
    const Key key(type, subst);
    const auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;

    // Copying an element type comes back into this operator before the outer call has finished, so
    // the outer substitution and result are saved here and put back after accept().
    Subst *savedSubst = m_subst;
    const FullySpecifiedType savedType = m_type;
    m_subst = subst;
    m_type = type;
    accept(type.type());
    const FullySpecifiedType result = m_type;
    m_type = savedType;
    m_subst = savedSubst;

    m_cache[key] = result;
    return result;
}

// The rows below replace the type pointer only: the source's flags stay.

void CloneType::visit(UndefinedType *) {}

void CloneType::visit(VoidType *)
{
    m_type.setType(m_control->voidType());
}

void CloneType::visit(IntegerType *type)
{
    // The type is requested from m_control, so the copy belongs to the Control of this Clone,
    // whichever one the source came from.
    m_type.setType(m_control->integerType(type->kind()));
}

void CloneType::visit(FloatType *type)
{
    m_type.setType(m_control->floatType(type->kind()));
}

void CloneType::visit(PointerToMemberType *type)
{
    const Name *memberName = m_clone->copyName(type->memberName(), m_subst);
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    m_type.setType(m_control->pointerToMemberType(memberName, element));
}

void CloneType::visit(PointerType *type)
{
    // Goes back through m_clone and not straight to this object, so that each level of nesting is
    // counted: int *** takes four levels where int takes one.
    m_type.setType(m_control->pointerType(m_clone->copyType(type->elementType(), m_subst)));
}

void CloneType::visit(ReferenceType *type)
{
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    m_type.setType(m_control->referenceType(element, type->isRvalueReference()));
}

void CloneType::visit(ArrayType *type)
{
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    // The size is taken over unchanged; only the element type is subject to substitution.
    m_type.setType(m_control->arrayType(element, type->size()));
}

// Here a parameter turns into its argument. The name is copied first because bindings are keyed by
// names made in this Control, and what typeFor() does not know remains a named type under the
// copied name.
void CloneType::visit(NamedType *type)
{
    const Name *name = m_clone->copyName(type->name(), m_subst);
    FullySpecifiedType bound;
    // The bound type is copied without a substitution. With T bound to T *, where the second T is
    // the caller's, a further round would replace it again and again.
    if (m_subst)
        bound = m_clone->copyType(m_subst->typeFor(name), nullptr);
    // A valid bound type can come only from m_subst, so the pointer needs no test of its own here.
    if (bound.isValid() && name->asTemplateNameId() && m_subst->bindsTemplate(name)) {
        if (const Name *instance = instanceOfBound(bound, name->asTemplateNameId(), m_control))
            bound.setType(m_control->namedType(instance));
    }
    // The bound type's own flags are not carried: const T with T = int
    // stays const, T with T = const int is plain int.
    if (bound.isValid())
        m_type.setType(bound.type());
    else
        m_type.setType(m_control->namedType(name));
}

// The symbol is copied as a whole and the type is then taken from the copy. copySymbol() gives
// null when this symbol is already being copied or the nesting is too deep, and the result is then
// an invalid type.
void CloneType::copySymbolType(Symbol *symbol)
{
    Symbol *copy = m_clone->copySymbol(symbol, m_subst);
    m_type = copy ? FullySpecifiedType(copy->type().type()) : FullySpecifiedType();
}

void CloneType::visit(Function *type) { copySymbolType(type); }
void CloneType::visit(Namespace *type) { copySymbolType(type); }
void CloneType::visit(Template *type) { copySymbolType(type); }
void CloneType::visit(Class *type) { copySymbolType(type); }
void CloneType::visit(Enum *type) { copySymbolType(type); }
void CloneType::visit(ForwardClassDeclaration *type) { copySymbolType(type); }
void CloneType::visit(ObjCClass *type) { copySymbolType(type); }
void CloneType::visit(ObjCProtocol *type) { copySymbolType(type); }
void CloneType::visit(ObjCMethod *type) { copySymbolType(type); }
void CloneType::visit(ObjCForwardClassDeclaration *type) { copySymbolType(type); }
void CloneType::visit(ObjCForwardProtocolDeclaration *type) { copySymbolType(type); }

CloneName::CloneName(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

// Null goes in and comes out as null, so callers need not test optional names. Other names are
// looked up in a cache keyed by name and substitution before a visit builds a copy.
const Name *CloneName::operator()(const Name *name, Subst *subst)
{
    if (!name)
        return nullptr;
    const Key key(name, subst);
    const auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;

    Subst *savedSubst = m_subst;
    const Name *savedName = m_name;
    m_subst = subst;
    // Cleared so that a visit that produces nothing can be noticed. A destructor name without an
    // identifier does this: the soft assertion is written, and null is cached and returned.
    m_name = nullptr;
    accept(name);
    const Name *r = m_name;
    m_name = savedName;
    m_subst = savedSubst;

    if (!r)
        writeSoftAssertion("r != 0", "cplusplus/Templates", __LINE__);
    m_cache[key] = r;
    return r;
}

void CloneName::visit(const Identifier *name)
{
    // Made anew from the characters, so the copy does not point into the Control of the source.
    m_name = m_control->identifier(name->chars(), name->size());
}

void CloneName::visit(const AnonymousNameId *name)
{
    m_name = m_control->anonymousNameId(name->classTokenIndex());
}

void CloneName::visit(const TemplateNameId *name)
{
    std::vector<FullySpecifiedType> arguments;
    arguments.reserve(size_t(name->templateArgumentCount()));
    for (int i = 0; i < name->templateArgumentCount(); ++i) {
        const FullySpecifiedType argument = name->templateArgumentAt(i);
        // Pair<T, int> with T bound to char becomes Pair<char, int>. An expansion whose copied
        // type still matches the source has had nothing put in, so it stays an expansion.
        FullySpecifiedType copy = m_clone->copyType(argument, m_subst);
        // Once its parameters are put in, the pattern is expanded.
        if (m_subst && copy.isPackExpansion() && !(copy.type()->match(argument.type())))
            copy.setPackExpansion(false);
        arguments.push_back(copy);
    }
    // A template-id without an identifier passes null on instead of reading through it.
    const Identifier *id = name->identifier();
    m_name = m_control->templateNameId(id ? m_control->identifier(id->chars(), id->size())
                                          : nullptr,
                                       name->isSpecialization(), arguments.data(),
                                       int(arguments.size()));
}

void CloneName::visit(const DestructorNameId *name)
{
    if (const Identifier *id = name->identifier())
        m_name = m_control->destructorNameId(m_control->identifier(id->chars(), id->size()));
}

void CloneName::visit(const OperatorNameId *name)
{
    m_name = m_control->operatorNameId(name->kind());
}

void CloneName::visit(const ConversionNameId *name)
{
    // The target is copied as a type, so operator T with T bound to int becomes operator int.
    m_name = m_control->conversionNameId(m_clone->copyType(name->type(), m_subst));
}

void CloneName::visit(const QualifiedNameId *name)
{
    // The base is null for a name written with a leading ::, and copyName() lets that null pass
    // through.
    m_name = m_control->qualifiedNameId(m_clone->copyName(name->base(), m_subst),
                                        m_clone->copyName(name->name(), m_subst));
}

void CloneName::visit(const SelectorNameId *name)
{
    if (name->nameCount() <= 0)
        writeSoftAssertion("name->nameCount() > 0", "cplusplus/Templates", __LINE__);
    std::vector<const Name *> names;
    names.reserve(size_t(name->nameCount()));
    for (int i = 0; i < name->nameCount(); ++i)
        names.push_back(m_clone->copyName(name->nameAt(i), m_subst));
    // hasArguments is handed on because a selector of one part may be written with or without its
    // colon, and the parts alone do not tell which.
    m_name = m_control->selectorNameId(names.data(), int(names.size()), name->hasArguments());
}

void CloneName::visit(const DecltypeNameId *name)
{
    // The expression is handed over as it stands; no parameters are replaced inside it.
    m_name = m_control->decltypeNameId(name->expression());
}

CloneSymbol::CloneSymbol(Clone *clone) : m_clone(clone) {}

// Unlike the copiers for types and names, this one can refuse a cached copy, and it guards against
// a symbol that is reached again while it is being copied.
Symbol *CloneSymbol::operator()(Symbol *symbol, Subst *subst)
{
    if (!symbol)
        return nullptr;
    const Key key(symbol, subst);
    const auto it = m_cache.find(key);
    // A copy already entered into another scope is not the one asked for.
    if (it != m_cache.end()
        && (!it->second || it->second->enclosingScope() == symbol->enclosingScope())) {
        return it->second;
    }
    // A symbol whose type contains the symbol itself would copy forever.
    if (!m_inProgress.insert(key).second)
        return nullptr;

    Subst *savedSubst = m_subst;
    Symbol *savedSymbol = m_symbol;
    m_subst = subst;
    m_symbol = nullptr;
    accept(symbol);
    Symbol *r = m_symbol;
    m_symbol = savedSymbol;
    m_subst = savedSubst;
    // As long as the key is in the set, a nested request for the same symbol and substitution gets
    // null. It has to come out after the visit, or a later request that cannot use the cached copy
    // would get null as well.
    m_inProgress.erase(key);

    if (!r)
        writeSoftAssertion("r != 0", "cplusplus/Templates", __LINE__);
    // Replaces a copy that was refused above for its scope, so the newest copy is the one found
    // next time.
    m_cache[key] = r;
    return r;
}

// The copy's constructor clones the members; the visit must not walk them.
template <typename Kind>
bool CloneSymbol::make(Kind *symbol)
{
    // The constructor may come back into this object to copy members and types. m_symbol is set
    // only once it has returned, when the nested calls have put their saved state back.
    Kind *copy = new Kind(m_clone, m_subst, symbol);
    m_clone->control()->addSymbol(copy);
    m_symbol = copy;
    return false;
}

bool CloneSymbol::visit(UsingNamespaceDirective *symbol) { return make(symbol); }
bool CloneSymbol::visit(UsingDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(NamespaceAlias *symbol) { return make(symbol); }
// Enumerators come here too and lose their values.
bool CloneSymbol::visit(Declaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(Argument *symbol) { return make(symbol); }
bool CloneSymbol::visit(TypenameArgument *symbol) { return make(symbol); }
bool CloneSymbol::visit(BaseClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(Enum *symbol) { return make(symbol); }
bool CloneSymbol::visit(Function *symbol) { return make(symbol); }
bool CloneSymbol::visit(Namespace *symbol) { return make(symbol); }
bool CloneSymbol::visit(Template *symbol) { return make(symbol); }
bool CloneSymbol::visit(Class *symbol) { return make(symbol); }
bool CloneSymbol::visit(Block *symbol) { return make(symbol); }
bool CloneSymbol::visit(ForwardClassDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(QtPropertyDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(QtEnum *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCBaseClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCBaseProtocol *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCForwardClassDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCProtocol *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCForwardProtocolDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCMethod *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCPropertyDeclaration *symbol) { return make(symbol); }

// The constructors of the type and name copiers read clone->control(), so m_control must be
// initialized before them. That is decided by the order in which the members are declared, not by
// this list.
Clone::Clone(Control *control)
    : m_control(control), m_type(this), m_name(this), m_symbol(this)
{}

// Null stays null, so a missing initializer can be passed straight in.
const StringLiteral *Clone::copyStringLiteral(const StringLiteral *literal)
{
    return literal ? m_control->stringLiteral(literal->chars(), literal->size()) : nullptr;
}

// Parts nested past the walks' limit are left out of the copy.

FullySpecifiedType Clone::copyType(const FullySpecifiedType &type, Subst *subst)
{
    // The guard counts for as long as it lives, so it must be a named local: a temporary would be
    // gone before the copy began.
    const WalkDepth::Guard level;
    return level.exceeded() ? FullySpecifiedType() : m_type(type, subst);
}

const Name *Clone::copyName(const Name *name, Subst *subst)
{
    const WalkDepth::Guard level;
    // Null thus stands for a name nested too deep as well as for a null name, and the copy goes on
    // without it.
    return level.exceeded() ? nullptr : m_name(name, subst);
}

Symbol *Clone::copySymbol(Symbol *symbol, Subst *subst)
{
    const WalkDepth::Guard level;
    // copySymbolType() turns this null into an invalid type.
    return level.exceeded() ? nullptr : m_symbol(symbol, subst);
}

void bindTypeParameter(Subst *subst, Clone *cloner, const TypenameArgument *parameter,
                       const FullySpecifiedType &type)
{
    // Copied into the cloner's Control, since that is where the names looked up later are made,
    // and without a substitution, so that the parameter keeps its own name as the key.
    const Name *name = cloner->copyName(parameter->name(), nullptr);
    if (parameter->isTemplateParameter())
        subst->bindTemplate(name, type);
    else
        subst->bind(name, type);
}

// Works through the parameters in order because a default may use those before it: for template
// <class T, class A = List<T>> and Vec<int>, T is bound to int first and A's default is then
// copied as List<int>. Arguments beyond the last parameter are not looked at.
void bindTemplateArguments(Subst *subst, Clone *cloner, Template *templ,
                           const TemplateNameId *templateId)
{
    const int argumentCount = templateId->templateArgumentCount();
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        // A value parameter stands for its argument as written, or for a
        // default whose value is told without looking anything up.
        if (const Argument *value = templ->templateParameterAt(i)->asArgument()) {
            // An unnamed parameter cannot be referred to, so there is nothing to bind, but it
            // still takes up its position among the arguments.
            if (!value->name())
                continue;
            FullySpecifiedType argument;
            // For template <int M, int N = M * 2> with only 3 given, M is bound to 3 and N's text
            // is read under that binding, giving 6. With no place to look from, a default that
            // names anything outside the substitution stays unknown, and N is then left unbound.
            if (i < argumentCount)
                argument = templateId->templateArgumentAt(i);
            else if (const std::optional<qint64> known = constantValue(value->initializer(), nullptr, subst))
                argument = constantArgument(cloner->control(), *known);
            if (argument.isValid())
                subst->bind(cloner->copyName(value->name(), nullptr), argument);
            continue;
        }
        const TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
        if (!parameter || !parameter->name())
            continue;
        // A given argument is already in the caller's terms and is taken as it is; only a default
        // is written in terms of the parameters and needs them put in.
        const FullySpecifiedType type = i < argumentCount
                ? templateId->templateArgumentAt(i) : cloner->copyType(parameter->type(), subst);
        bindTypeParameter(subst, cloner, parameter, type);
    }
}

// For template <class T> using Ptr = T * and the template-id Ptr<int>, T is bound to int and the
// declared type T * is copied as int *. An alias without a declaration gives an invalid type.
FullySpecifiedType aliasTemplateType(Clone *cloner, Template *alias,
                                     const TemplateNameId *templateId)
{
    Symbol *declaration = alias->declaration();
    if (!declaration)
        return {};
    Subst subst(cloner->control());
    bindTemplateArguments(&subst, cloner, alias, templateId);
    return cloner->copyType(declaration->type(), &subst);
}

namespace {

// How deep constants are being followed into the constants they name.
thread_local int constantDepth = 0;
// Finding a constant by lookup takes one level and reading its text another. A chain begun from a
// text can therefore pass through five constants that name one another; the sixth is found, but
// its text is no longer read.
constexpr int maxConstantDepth = 12;

// value has a meaning for Number alone, text for Name and Operator; the field not used is left at
// 0 or empty.
struct ConstantToken
{
    enum Kind { Number, Name, Operator };
    Kind kind;
    qint64 value;
    QByteArray text;
};

bool isIdentifierStart(char c)
{
    // ASCII letters and the underscore only, whatever the locale. A name with other characters is
    // not followed to a value.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Tells a name from a value such as 3 or N + 1, since a template argument of either sort is held
// as the characters of an Identifier. An empty spelling is no name.
bool isIdentifierSpelling(const char *chars, int size)
{
    if (size == 0 || !isIdentifierStart(chars[0]))
        return false;
    for (int i = 1; i < size; ++i) {
        if (!isIdentifierStart(chars[i]) && !isDigit(chars[i]))
            return false;
    }
    return true;
}

// An integer literal with its prefix, digit separators and suffixes; false
// for a floating literal or anything else.
bool readNumber(const char *chars, int size, int *at, qint64 *value)
{
    // Works on a copy of the position: *at and *value are written only when the whole literal has
    // been read.
    int i = *at;
    int base = 10;
    if (chars[i] == '0' && i + 1 < size && (chars[i + 1] == 'x' || chars[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (chars[i] == '0' && i + 1 < size && (chars[i + 1] == 'b' || chars[i + 1] == 'B')) {
        base = 2;
        i += 2;
    } else if (chars[i] == '0') {
        // The 0 is left in place and read as a first digit. So 0 alone gives 0, 017 gives 1 * 8 +
        // 7 = 15, and 08 is refused further down because 8 is no octal digit.
        base = 8;
    }
    // Unsigned, so that a large literal wraps instead of overflowing a signed type:
    // 0xFFFFFFFFFFFFFFFF comes out as -1.
    quint64 result = 0;
    for (; i < size; ++i) {
        const char c = chars[i];
        int digit = -1;
        if (isDigit(c))
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c == '\'')
            continue;
        // A character that is neither a digit nor a separator ends the digits; what it may be is
        // settled below.
        if (digit < 0)
            break;
        if (digit >= base)
            return false;
        result = result * quint64(base) + quint64(digit);
    }
    while (i < size && (chars[i] == 'u' || chars[i] == 'U' || chars[i] == 'l' || chars[i] == 'L'))
        ++i;
    // Nothing may be joined on to the number: 1.5, 1e3 and 10_km are refused here, while 10UL ends
    // properly after its suffix.
    if (i < size && (isIdentifierStart(chars[i]) || isDigit(chars[i]) || chars[i] == '.'))
        return false;
    *at = i;
    *value = qint64(result);
    return true;
}

// A plain character literal: 'a' or a simple escape.
bool readCharacter(const char *chars, int size, int *at, qint64 *value)
{
    // *at stands on the opening quote, so reading starts one character later.
    int i = *at + 1;
    if (i >= size)
        return false;
    char c = chars[i++];
    if (c == '\\') {
        if (i >= size)
            return false;
        // The escapes listed are the ones understood. The closing quote has to follow at once, so
        // '\012' is refused: after the 0 comes a 1.
        switch (chars[i++]) {
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case 'r': c = '\r'; break;
        case '0': c = '\0'; break;
        case '\\': c = '\\'; break;
        case '\'': c = '\''; break;
        case '"': c = '"'; break;
        default: return false;
        }
    }
    // This also turns away literals of several characters, such as 'ab'.
    if (i >= size || chars[i] != '\'')
        return false;
    *at = i + 1;
    *value = qint64(c);
    return true;
}

// The tokens of a constant expression's spelling; empty for a spelling with
// anything a constant expression of the kinds told here cannot hold.
QVector<ConstantToken> constantTokens(const char *chars, int size)
{
    // Tried before the single characters, since a << 2 would otherwise become two less-than
    // tokens, and a::b would be read with the colons of a conditional.
    static const char *const pairs[] = {"::", "&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    QVector<ConstantToken> tokens;
    // The loop header does not move i; each branch has to step past what it has read before it
    // continues.
    for (int i = 0; i < size;) {
        const char c = chars[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        qint64 value = 0;
        if (isDigit(c)) {
            if (!readNumber(chars, size, &i, &value))
                return {};
            tokens.append({ConstantToken::Number, value, {}});
            continue;
        }
        if (c == '\'') {
            if (!readCharacter(chars, size, &i, &value))
                return {};
            tokens.append({ConstantToken::Number, value, {}});
            continue;
        }
        if (isIdentifierStart(c)) {
            const int start = i;
            while (i < size && (isIdentifierStart(chars[i]) || isDigit(chars[i])))
                ++i;
            tokens.append({ConstantToken::Name, 0, QByteArray(chars + start, i - start)});
            continue;
        }
        bool paired = false;
        for (const char *pair : pairs) {
            if (i + 1 < size && chars[i] == pair[0] && chars[i + 1] == pair[1]) {
                tokens.append({ConstantToken::Operator, 0, QByteArray(pair, 2)});
                i += 2;
                paired = true;
                break;
            }
        }
        if (paired)
            continue;
        // One character outside this set, such as a comma, a dot or a lone equals sign, makes the
        // whole text unreadable, including the tokens already found.
        if (!strchr("+-*/%<>!~&|^?:()", c))
            return {};
        tokens.append({ConstantToken::Operator, 0, QByteArray(1, c)});
        ++i;
    }
    return tokens;
}

std::optional<qint64> nameValue(const Name *name, ClassOrNamespace *from, const Subst *subst,
                                Enum *siblings);

// conditional-expression, with the binary operators by precedence and the
// unary ones below; a name is followed to its value. An operand whose value
// cannot be told makes the result unknown unless && , || or ?: skip it.
class ConstantParser
{
public:
    ConstantParser(const QVector<ConstantToken> &tokens, ClassOrNamespace *from,
                   const Subst *subst, Enum *siblings)
        : m_tokens(tokens), m_from(from), m_subst(subst), m_siblings(siblings)
    {}

    // Every token has to be used up: for "1 2" conditional() answers 1 but a token is left, so the
    // result is empty. m_failed marks wrong syntax, which || or ?: cannot rescue, unlike an
    // operand whose value is merely unknown.
    std::optional<qint64> parse()
    {
        const std::optional<qint64> value = conditional();
        if (m_failed || m_at != m_tokens.size())
            return {};
        return value;
    }

private:
    bool peek(const char *op) const
    {
        return m_at < m_tokens.size() && m_tokens.at(m_at).kind == ConstantToken::Operator
               && m_tokens.at(m_at).text == op;
    }

    bool accept(const char *op)
    {
        if (!peek(op))
            return false;
        ++m_at;
        return true;
    }

    // Both branches are parsed whatever the condition, so that m_at ends up behind the expression,
    // and one is chosen afterwards. 0 ? x : 5 is thus 5 even if x is unknown. Parsing the third
    // operand by this same method groups a ? b : c ? d : e from the right.
    std::optional<qint64> conditional()
    {
        const std::optional<qint64> condition = binary(1);
        if (!accept("?"))
            return condition;
        const std::optional<qint64> yes = conditional();
        if (!accept(":")) {
            m_failed = true;
            return {};
        }
        const std::optional<qint64> no = conditional();
        if (!condition)
            return {};
        return *condition ? yes : no;
    }

    static int precedence(const QByteArray &op)
    {
        // The row number plus one is the precedence, so || has 1 and * has 10. Short rows are
        // filled up with empty arrays, hence the isEmpty() test. 0 stands for what is no binary
        // operator, such as a question mark or a closing parenthesis.
        static const QByteArray levels[][4] = {
            {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
            {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        for (int level = 0; level < int(sizeof(levels) / sizeof(levels[0])); ++level) {
            for (const QByteArray &candidate : levels[level]) {
                if (!candidate.isEmpty() && candidate == op)
                    return level + 1;
            }
        }
        return 0;
    }

    // Reads operators of at least the given precedence. In 1 + 2 * 3 the + has level 9, so its
    // right side is read by binary(10), which takes 2 * 3 and gives 6, then 7 in all. In 10 - 4 -
    // 3 the inner call stops at the second minus, because 9 is below 10, and the result is (10 -
    // 4) - 3 = 3.
    std::optional<qint64> binary(int minimum)
    {
        std::optional<qint64> left = unary();
        while (!m_failed && m_at < m_tokens.size()
               && m_tokens.at(m_at).kind == ConstantToken::Operator) {
            const QByteArray op = m_tokens.at(m_at).text;
            const int level = precedence(op);
            if (level == 0 || level < minimum)
                break;
            ++m_at;
            const std::optional<qint64> right = binary(level + 1);
            left = apply(op, left, right);
        }
        return left;
    }

    static std::optional<qint64> apply(const QByteArray &op, std::optional<qint64> left,
                                       std::optional<qint64> right)
    {
        // Must come before the test for unknown operands: one operand known to be false settles
        // &&, and one known to be true settles ||, on whichever side it stands.
        if (op == "&&" && ((left && !*left) || (right && !*right)))
            return 0;
        if (op == "||" && ((left && *left) || (right && *right)))
            return 1;
        if (!left || !right)
            return {};
        const qint64 a = *left;
        const qint64 b = *right;
        if (op == "&&") return a && b;
        if (op == "||") return a || b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        // Calculated unsigned and converted back, because signed overflow is undefined in C++. The
        // largest qint64 plus 1 wraps round to the smallest.
        if (op == "+") return qint64(quint64(a) + quint64(b));
        if (op == "-") return qint64(quint64(a) - quint64(b));
        if (op == "*") return qint64(quint64(a) * quint64(b));
        if (op == "<<" || op == ">>") {
            // Other counts give an unknown value. 62 is the highest accepted, as 1 << 62 is the
            // largest power of two that a qint64 holds.
            if (b < 0 || b > 62)
                return {};
            return op == "<<" ? qint64(quint64(a) << b) : a >> b;
        }
        // Only / and % are left here. A division by zero and the smallest value divided by -1 are
        // undefined in C++ and may stop the program, so both are unknown.
        if (b == 0 || (a == std::numeric_limits<qint64>::min() && b == -1))
            return {};
        return op == "/" ? a / b : a % b;
    }

    // Calls itself for its operand, so prefixes add up from the inside: -~3 is -(-4) = 4 and !!5
    // is 1. An unknown operand stays unknown.
    std::optional<qint64> unary()
    {
        if (accept("!")) {
            const std::optional<qint64> value = unary();
            return value ? std::optional<qint64>(!*value) : std::nullopt;
        }
        if (accept("-")) {
            const std::optional<qint64> value = unary();
            return value ? std::optional<qint64>(qint64(0 - quint64(*value))) : std::nullopt;
        }
        if (accept("~")) {
            const std::optional<qint64> value = unary();
            return value ? std::optional<qint64>(~*value) : std::nullopt;
        }
        if (accept("+"))
            return unary();
        return primary();
    }

    std::optional<qint64> primary()
    {
        if (accept("(")) {
            // Starts again at the lowest level, so parentheses may hold any expression, a
            // conditional included.
            const std::optional<qint64> value = conditional();
            if (!accept(")"))
                m_failed = true;
            return value;
        }
        // After a leading :: only a name may follow: ::5 is a failure, and true or false are not
        // taken as literals.
        const bool global = accept("::");
        if (m_at >= m_tokens.size()) {
            m_failed = true;
            return {};
        }
        const ConstantToken &token = m_tokens.at(m_at++);
        if (token.kind == ConstantToken::Number && !global)
            return token.value;
        if (token.kind != ConstantToken::Name) {
            m_failed = true;
            return {};
        }
        if (!global && token.text == "true")
            return 1;
        if (!global && token.text == "false")
            return 0;
        // Without a binding to look from, the substitution's names still count.
        Control *control = m_from ? m_from->control().data()
                                  : m_subst ? m_subst->control() : nullptr;
        // Without a Control no name can be made. The operand is unknown but the syntax is not at
        // fault, so 1 || N still gives 1.
        if (!control)
            return {};
        const Name *name = control->identifier(token.text.constData(), token.text.size());
        if (global)
            name = control->qualifiedNameId(nullptr, name);
        // Built from the left: a::b::c first becomes a::b, which is then the base for c. Each
        // round uses up two tokens, the :: and the name after it.
        while (m_at + 1 < m_tokens.size() && peek("::")
               && m_tokens.at(m_at + 1).kind == ConstantToken::Name) {
            const QByteArray &part = m_tokens.at(m_at + 1).text;
            name = control->qualifiedNameId(name,
                                            control->identifier(part.constData(), part.size()));
            m_at += 2;
        }
        // A call, a cast or a template-id: not a constant told here.
        if (peek("(") || peek("::")) {
            m_failed = true;
            return {};
        }
        return nameValue(name, m_from, m_subst, m_siblings);
    }

    // A reference, so the token list must outlive the parser; textValue() keeps it in a local
    // variable for that time.
    const QVector<ConstantToken> &m_tokens;
    ClassOrNamespace *m_from;
    const Subst *m_subst;
    Enum *m_siblings;
    int m_at = 0;
    bool m_failed = false;
};

std::optional<qint64> textValue(const char *chars, int size, ClassOrNamespace *from,
                                const Subst *subst, Enum *siblings)
{
    if (constantDepth >= maxConstantDepth)
        return {};
    const QVector<ConstantToken> tokens = constantTokens(chars, size);
    // Blank text and text with a character that is not accepted both end here, as unknown.
    if (tokens.isEmpty())
        return {};
    // Counted around the parse, as following a name may lead back to this function. Two constants
    // that name each other would otherwise recurse without end.
    ++constantDepth;
    const std::optional<qint64> value = ConstantParser(tokens, from, subst, siblings).parse();
    --constantDepth;
    return value;
}

// An enumerator's value: its own expression, or one more than the one before.
std::optional<qint64> enumeratorValue(EnumeratorDeclaration *enumerator, ClassOrNamespace *from)
{
    Enum *owner = enumerator->enclosingScope() ? enumerator->enclosingScope()->asEnum() : nullptr;
    // The enum is passed along so that the text can use its other enumerators, as in { A = 1, B =
    // A << 1 }.
    if (const StringLiteral *text = enumerator->constantValue())
        return textValue(text->chars(), int(text->size()), from, nullptr, owner);
    if (!owner)
        return {};
    // Stays at -1 if the enumerator is not among the owner's members; the loop below is then
    // skipped and the value is unknown.
    int index = -1;
    for (int i = 0; i < owner->memberCount(); ++i) {
        if (owner->memberAt(i) == enumerator)
            index = i;
    }
    // Goes back to the nearest enumerator with a text and counts the steps. In { A = 4, B, C } C
    // starts at index 2, passes B with step 1, reaches A with step 2 and gets 4 + 2 = 6.
    for (int i = index - 1, step = 1; i >= 0; --i, ++step) {
        Declaration *declaration = owner->memberAt(i)->asDeclaration();
        EnumeratorDeclaration *previous = declaration ? declaration->asEnumeratorDeclarator()
                                                      : nullptr;
        if (previous && previous->constantValue()) {
            const std::optional<qint64> base = enumeratorValue(previous, from);
            return base ? std::optional<qint64>(*base + step) : std::nullopt;
        }
    }
    // No enumerator before it has a text, so counting starts at 0 and the position is the value.
    return index >= 0 ? std::optional<qint64>(index) : std::nullopt;
}

// The template of the class an instance is made from.
Template *instanceTemplate(ClassOrNamespace *instance)
{
    // The first class among the symbols decides. The result may be null, and parameterValue() then
    // passes over this binding.
    for (Symbol *symbol : instance->symbols()) {
        if (symbol->asClass())
            return symbol->enclosingTemplate();
    }
    return nullptr;
}

// The value of a non-type parameter of an instance from encloses; empty
// when none of them has a parameter of that name.
std::optional<qint64> parameterValue(const Name *name, ClassOrNamespace *from, bool *found)
{
    QSet<ClassOrNamespace *> met;
    // Goes outwards from the innermost binding, so an inner parameter hides an outer one of the
    // same name. The set ends the walk if parent() leads back to a binding already visited.
    for (ClassOrNamespace *b = from; b && !met.contains(b); b = b->parent()) {
        met.insert(b);
        const TemplateNameId *templateId = b->templateId();
        Template *templ = templateId ? instanceTemplate(b) : nullptr;
        for (int i = 0; templ && i < templ->templateParameterCount(); ++i) {
            // Null for a type parameter, which has no value to give.
            Argument *parameter = templ->templateParameterAt(i)->asArgument();
            if (!parameter || !parameter->name() || !parameter->name()->match(name))
                continue;
            *found = true;
            // An argument is read where the instance was asked for, not inside the instance: the
            // size in Buf<size> must not be taken for a member of Buf called size.
            ClassOrNamespace *written = b->instantiationOrigin() ? b->instantiationOrigin()
                                                                 : b->parent();
            if (i < templateId->templateArgumentCount())
                return constantValue(templateId->templateArgumentAt(i), written);
            // A default belongs to the template and is read from the instance itself, where the
            // other parameters can be found: for template <int A, int B = A + 1> and S<4>, B is 4
            // + 1 = 5.
            return constantValue(parameter->initializer(), b);
        }
    }
    return {};
}

// A plain identifier is sought in the substitution, then among the sibling enumerators, then among
// the parameters of the instances around from, and last by ordinary lookup. The first of these
// that knows the name decides, even if it cannot tell the value. Qualified and other names go
// straight to lookup.
std::optional<qint64> nameValue(const Name *name, ClassOrNamespace *from, const Subst *subst,
                                Enum *siblings)
{
    if (!name)
        return {};
    if (const Identifier *id = name->asNameId()) {
        // Borrows the characters without copying them, so it is used for comparing only and must
        // not be kept longer than id.
        const QByteArray spelling = QByteArray::fromRawData(id->chars(), int(id->size()));
        // An argument such as 3 + 1 is stored as an identifier with that spelling. It is no name,
        // so its text is parsed, which gives 4.
        if (!isIdentifierSpelling(id->chars(), int(id->size())) || spelling == "true"
                || spelling == "false")
            return textValue(id->chars(), int(id->size()), from, subst, siblings);
        // The argument was written outside the template, so it is read without the substitution: N
        // bound to an N of the caller means that other N, not itself once more.
        if (subst && subst->contains(name))
            return constantValue(subst->typeFor(name), from);
        for (int i = 0; siblings && i < siblings->memberCount(); ++i) {
            Declaration *declaration = siblings->memberAt(i)->asDeclaration();
            EnumeratorDeclaration *enumerator = declaration ? declaration->asEnumeratorDeclarator()
                                                            : nullptr;
            if (enumerator && enumerator->name() && enumerator->name()->match(name))
                return enumeratorValue(enumerator, from);
        }
        // Has to start as false, since parameterValue() only ever sets it to true. It tells a
        // parameter with an unknown value, which ends the search, from no such parameter at all.
        bool parameter = false;
        const std::optional<qint64> value = parameterValue(name, from, &parameter);
        if (parameter)
            return value;
    }
    if (!from || constantDepth >= maxConstantDepth)
        return {};
    ++constantDepth;
    std::optional<qint64> value;
    // Stops at the first enumerator or initialized variable that is const or static. Functions,
    // typedefs and other items are passed over.
    for (const LookupItem &item : from->find(name)) {
        Declaration *declaration = item.declaration() ? item.declaration()->asDeclaration()
                                                      : nullptr;
        // The names in an initializer mean what they mean where it was written, so it is read from
        // the binding of the item found, if there is one.
        ClassOrNamespace *where = item.binding() ? item.binding() : from;
        if (EnumeratorDeclaration *enumerator = declaration ? declaration->asEnumeratorDeclarator()
                                                            : nullptr) {
            value = enumeratorValue(enumerator, where);
            break;
        }
        if (declaration && declaration->initializer() && !declaration->isTypedef()
                && (declaration->type().isConst() || declaration->isStatic())) {
            value = constantValue(declaration->initializer(), where);
            break;
        }
    }
    --constantDepth;
    return value;
}

} // namespace

// A value argument comes as a named type whose name is the spelling of the value. An invalid type
// or a type such as int has no such name and gives no value.
std::optional<qint64> constantValue(const FullySpecifiedType &argument, ClassOrNamespace *from,
                                    const Subst *subst)
{
    const NamedType *named = argument.isValid() ? argument->asNamedType() : nullptr;
    if (!named || constantDepth >= maxConstantDepth)
        return {};
    ++constantDepth;
    const std::optional<qint64> value = nameValue(named->name(), from, subst, nullptr);
    --constantDepth;
    return value;
}

// A null text, as from a parameter without a default, is no error here but simply unknown.
std::optional<qint64> constantValue(const StringLiteral *text, ClassOrNamespace *from,
                                    const Subst *subst)
{
    if (!text)
        return {};
    return textValue(text->chars(), int(text->size()), from, subst, nullptr);
}

// True for a missing argument and for a value such as 3, false for a name such as T. A type such
// as int and a qualified name are no plain identifiers, so they give false too.
bool isUnnamedArgument(const FullySpecifiedType &argument)
{
    if (!argument.isValid())
        return true;
    const NamedType *named = argument->asNamedType();
    const Identifier *id = named && named->name() ? named->name()->asNameId() : nullptr;
    return id && !isIdentifierSpelling(id->chars(), int(id->size()));
}

// The reverse of constantValue(): -5 becomes a named type spelled -5. That is no identifier, so
// nameValue() parses the text and gets -5 back.
FullySpecifiedType constantArgument(Control *control, qint64 value)
{
    const QByteArray text = QByteArray::number(value);
    return control->namedType(control->identifier(text.constData(), quint32(text.size())));
}

} // namespace CPlusPlus
