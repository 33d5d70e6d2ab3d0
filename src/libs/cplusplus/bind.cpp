/*
 * Turns a parsed C++ syntax tree into types and symbols, entering each new symbol in the scope
 * that is current at that moment. Results do not come back through visit(), which only returns a
 * bool: a visitor leaves its result in a member such as m_currentType, m_expressionValue or
 * m_currentName, and a bind function saves that member, runs accept(), reads the result and puts
 * the old value back. Types grow by being threaded through: specifiers give a base type, and the
 * declarator parts wrap it step by step. Scope, visibility and Qt method kind are switched the
 * same way, with the former value returned for the caller to restore. A nesting limit bounds the
 * recursion on deeply nested input.
 */
#include "bind.h"

#include "control.h"
#include "cppassert.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "translationunit.h"
#include "types.h"

#include <cstring>
#include <string>

namespace CPlusPlus {

namespace {

// Counts nested AST nodes, not C++ scopes, so a long chain of nested expressions uses it up as
// well.
const int maxNestingDepth = 100;

} // namespace

Bind::Bind(TranslationUnit *unit)
    : ASTVisitor(unit)
{}

// A null ast still switches the scope and back but binds no declarations.
void Bind::bindTranslationUnit(TranslationUnitAST *ast, Namespace *globalNamespace)
{
    Scope *previous = switchScope(globalNamespace);
    if (ast) {
        for (DeclarationListAST *it = ast->declaration_list; it; it = it->next)
            bindDeclaration(it->value);
    }
    switchScope(previous);
}

void Bind::bindInScope(AST *ast, Scope *scope)
{
    Scope *previous = switchScope(scope);
    accept(ast);
    switchScope(previous);
}

// The type is copied out before the scope is switched back, and the caller's m_expressionValue is
// untouched because bindExpression() saves it.
FullySpecifiedType Bind::bindExpressionInScope(ExpressionAST *ast, Scope *scope)
{
    Scope *previous = switchScope(scope);
    const FullySpecifiedType type = bindExpression(ast);
    switchScope(previous);
    return type;
}

FullySpecifiedType Bind::bindNewTypeIdInScope(NewTypeIdAST *ast, Scope *scope)
{
    Scope *previous = switchScope(scope);
    const FullySpecifiedType type = bindNewTypeId(ast);
    switchScope(previous);
    return type;
}

// Returning false keeps the visitor out of the node and its children: with a limit of 100, a node
// at depth 101 is skipped and whatever it would have produced keeps its initial value. The count
// goes up for a refused node too, so the balance relies on postVisit() running for that node as
// well.
bool Bind::preVisit(AST *)
{
    return ++m_nestingDepth <= maxNestingDepth;
}

void Bind::postVisit(AST *)
{
    --m_nestingDepth;
}

// A null scope leaves the current one in place and returns it, so a caller that then passes the
// result back changes nothing. Callers can therefore hand in an optional scope without testing it
// first.
Scope *Bind::switchScope(Scope *scope)
{
    if (!scope)
        return m_currentScope;
    Scope *previous = m_currentScope;
    m_currentScope = scope;
    return previous;
}

// Returns the former value, which the caller has to pass back once the class body or section it
// was set for ends.
int Bind::switchMemberVisibility(int visibility)
{
    const int previous = m_memberVisibility;
    m_memberVisibility = visibility;
    return previous;
}

int Bind::switchObjCMemberVisibility(int visibility)
{
    const int previous = m_objcMemberVisibility;
    m_objcMemberVisibility = visibility;
    return previous;
}

int Bind::switchQtMethodKind(int kind)
{
    const int previous = m_qtMethodKind;
    m_qtMethodKind = kind;
    return previous;
}

bool Bind::isCxx11() const
{
    return translationUnit()->languageFeatures().cxx11;
}

// Counted in UTF-16 units, like the offsets stored in symbols. literalSpelling() works with byte
// offsets into the source instead, and the two differ as soon as the text holds non-ASCII
// characters.
unsigned Bind::tokenStart(unsigned index) const
{
    return tokenAt(index).utf16Start;
}

unsigned Bind::tokenEnd(unsigned index) const
{
    return tokenAt(index).utf16End();
}

bool Bind::unreachable()
{
    writeSoftAssertion("!\"unreachable\"", "cplusplus/Bind", __LINE__);
    return false;
}

// Does nothing without a current scope or a symbol. Where a symbol lands depends only on
// m_currentScope, so the scope must be switched before the declaration is visited.
void Bind::enterSymbol(Symbol *symbol)
{
    if (m_currentScope && symbol)
        m_currentScope->addMember(symbol);
}

bool Bind::currentScopeIsClass() const
{
    return m_currentScope && m_currentScope->asClass();
}

// The result starts out as a default-constructed type, so an expression whose visitor sets nothing
// yields an invalid type, which callers test with isValid(). Saving the outer value lets a visitor
// bind a subexpression without losing the result it has built so far.
FullySpecifiedType Bind::bindExpression(ExpressionAST *ast)
{
    const FullySpecifiedType saved = m_expressionValue;
    m_expressionValue = FullySpecifiedType();
    accept(ast);
    const FullySpecifiedType value = m_expressionValue;
    m_expressionValue = saved;
    return value;
}

// Gives null when no visitor set a name. The save and restore matter because names nest: template
// arguments inside a name can contain further names.
const Name *Bind::bindName(NameAST *ast)
{
    const Name *saved = m_currentName;
    m_currentName = nullptr;
    accept(ast);
    const Name *name = m_currentName;
    m_currentName = saved;
    return name;
}

// A part of a nested-name-specifier; of «decltype(e)» the text of e, which
// lookup types where the name is written.
const Name *Bind::bindQualifier(NestedNameSpecifierAST *ast)
{
    if (!ast)
        return nullptr;
    DecltypeSpecifierAST *decltypeSpecifier = ast->decltype_specifier;
    if (!decltypeSpecifier)
        return bindName(ast->class_or_namespace_name);
    ExpressionAST *expression = decltypeSpecifier->expression;
    // The type is not used here; the visit is for what binding does to the nodes inside the
    // expression.
    bindExpression(expression);
    // The null test is needed because tokenTextLiteral() records a soft assertion when it is given
    // no node.
    return control()->decltypeNameId(expression ? tokenTextLiteral(expression) : nullptr);
}

// Unlike bindExpression(), this starts from init rather than from an empty type. A visitor that
// leaves m_currentType alone, or a node skipped by the nesting limit, therefore passes init
// through unchanged.
FullySpecifiedType Bind::bindWithType(AST *ast, const FullySpecifiedType &init)
{
    const FullySpecifiedType saved = m_currentType;
    m_currentType = init;
    accept(ast);
    const FullySpecifiedType type = m_currentType;
    m_currentType = saved;
    return type;
}

FullySpecifiedType Bind::bindSpecifier(SpecifierAST *ast, const FullySpecifiedType &init)
{
    return bindWithType(ast, init);
}

// Each specifier sees the result of those before it, which is how «long» followed by «long» can
// become long long. An empty list returns init.
FullySpecifiedType Bind::bindSpecifiers(SpecifierListAST *list, const FullySpecifiedType &init)
{
    FullySpecifiedType type = init;
    for (SpecifierListAST *it = list; it; it = it->next)
        type = bindSpecifier(it->value, type);
    return type;
}

FullySpecifiedType Bind::bindPtrOperator(PtrOperatorAST *ast, const FullySpecifiedType &init)
{
    return bindWithType(ast, init);
}

FullySpecifiedType Bind::bindCoreDeclarator(CoreDeclaratorAST *ast,
                                            const FullySpecifiedType &init)
{
    return bindWithType(ast, init);
}

FullySpecifiedType Bind::bindPostfixDeclarator(PostfixDeclaratorAST *ast,
                                               const FullySpecifiedType &init)
{
    return bindWithType(ast, init);
}

void Bind::bindStatement(StatementAST *ast)
{
    accept(ast);
}

void Bind::bindDeclaration(DeclarationAST *ast)
{
    accept(ast);
}

// Finds the token that a symbol's location should point at, the last plain part of the name. For
// «A::~B» it steps from the qualified name to the destructor name to B; for «A::v<int>» it stops
// at v. defaultToken is used when there is no name at all.
unsigned Bind::nameLocation(NameAST *ast, unsigned defaultToken) const
{
    while (ast) {
        if (DestructorNameAST *dtor = ast->asDestructorName()) {
            ast = dtor->unqualified_name;
        } else if (QualifiedNameAST *q = ast->asQualifiedName()) {
            // A qualifier with nothing after it, as in «A::», has no last part, so its own first
            // token serves.
            if (!q->unqualified_name)
                return q->firstToken();
            ast = q->unqualified_name;
        } else if (TemplateIdAST *templateId = ast->asTemplateId()) {
            return templateId->identifier_token;
        } else {
            return ast->firstToken();
        }
    }
    return defaultToken;
}

// Looks through parentheses for the declared name: for «(*f)» the nested declarator leads to the
// declarator-id f. A nested declarator with no core, as in «(*)», gives its first token, and empty
// parentheses give defaultToken.
unsigned Bind::coreDeclaratorLocation(CoreDeclaratorAST *ast, unsigned defaultToken) const
{
    while (ast) {
        if (NestedDeclaratorAST *nested = ast->asNestedDeclarator()) {
            if (!nested->declarator)
                return defaultToken;
            if (!nested->declarator->core_declarator)
                return nested->declarator->firstToken();
            ast = nested->declarator->core_declarator;
        } else if (DeclaratorIdAST *id = ast->asDeclaratorId()) {
            return nameLocation(id->name, defaultToken);
        } else {
            return ast->firstToken();
        }
    }
    return defaultToken;
}

namespace {

// A character or string literal keeps only what is between its quotes; the
// source text has the prefix, quotes and a user-defined suffix too.
std::string literalSpelling(const Token &token, const char *spelling, const char *source,
                            const char *sourceEnd)
{
    // Indexed by token.kind - T_CHAR_LITERAL, so the order must follow the token kinds from
    // T_CHAR_LITERAL to T_AT_STRING_LITERAL. A literal kind added to that range needs an entry at
    // the same place here.
    static const char *const prefixes[] = {
        "'",    "L'",   "u'",  "U'",  "\"",    "L\"",    "u8\"",   "u\"",
        "U\"", "R\"", "LR\"", "u8R\"", "uR\"", "UR\"", "@\""};
    if (token.kind < T_CHAR_LITERAL || token.kind > T_AT_STRING_LITERAL)
        return spelling;
    // Stays null when the token's bytes do not lie within the source buffer; the prefix then comes
    // from the table alone and no user-defined suffix is added.
    const char *written = source && sourceEnd && token.byteEnd() <= quint32(sourceEnd - source)
                              ? source + token.byteStart
                              : nullptr;
    const char *writtenEnd = written ? written + token.byteLength : nullptr;
    std::string prefix = prefixes[token.kind - T_CHAR_LITERAL];
    // «u8'a'» is lexed as a plain character literal.
    if (token.kind == T_CHAR_LITERAL && written && token.byteLength > 3
        && !std::strncmp(written, "u8'", 3)) {
        prefix = "u8'";
    }
    // The character kinds come first in the range, up to T_UTF32_CHAR_LITERAL, and everything
    // after them is a string.
    const char quote = token.kind <= T_UTF32_CHAR_LITERAL ? '\'' : '"';
    std::string text = prefix + std::string(spelling) + quote;
    if (token.hasUserSuffix && written) {
        // The suffix follows the closing quote, which it cannot contain.
        const char *suffix = writtenEnd;
        // Walks back from the end of the token to just behind the closing quote. For «L"ab"_x» the
        // spelling is ab, the table gives the prefix L", and the walk stops before _x, so the
        // result is the whole literal again.
        while (suffix > written && suffix[-1] != quote)
            --suffix;
        if (suffix > written)
            text.append(suffix, writtenEnd);
    }
    return text;
}

} // namespace

// Rebuilds the source text of a node from its tokens, for expressions that are kept as text:
// default arguments and decltype operands. lastToken() is one past the end, so the loop excludes
// it.
const StringLiteral *Bind::tokenTextLiteral(AST *ast)
{
    if (!ast) {
        writeSoftAssertion("ast", "cplusplus/Bind", __LINE__);
        return nullptr;
    }
    std::string text;
    const unsigned first = ast->firstToken();
    const unsigned last = ast->lastToken();
    for (unsigned index = first; index < last; ++index) {
        const Token &token = tokenAt(index);
        // Any run of white space, line breaks included, shrinks to one space, and space before the
        // first token is dropped. «a  +b» becomes «a +b», so the same expression laid out over two
        // lines gives the same text as with single spaces.
        if (index != first && (token.precededBySpace || token.atLineStart))
            text += ' ';
        text += literalSpelling(token, spell(index), translationUnit()->sourceBegin(),
                                translationUnit()->sourceEnd());
    }
    // The length is passed along rather than left to a terminating null character.
    return control()->stringLiteral(text.data(), quint32(text.size()));
}

void Bind::applyDeclSpecifiers(Symbol *symbol, const FullySpecifiedType &declSpecifiers)
{
    if (!symbol)
        return;
    // A symbol holds one storage value while the specifiers may carry several flags, so the order
    // of the tests decides: with both friend and static set, the result is Friend. With none set,
    // storage is reset to NoStorage.
    Symbol::Storage storage = Symbol::NoStorage;
    if (declSpecifiers.isFriend())
        storage = Symbol::Friend;
    else if (declSpecifiers.isAuto())
        storage = Symbol::Auto;
    else if (declSpecifiers.isRegister())
        storage = Symbol::Register;
    else if (declSpecifiers.isStatic())
        storage = Symbol::Static;
    else if (declSpecifiers.isExtern())
        storage = Symbol::Extern;
    else if (declSpecifiers.isMutable())
        storage = Symbol::Mutable;
    else if (declSpecifiers.isTypedef())
        storage = Symbol::Typedef;
    symbol->setStorage(storage);
    // The flags below are only ever turned on; a symbol that was already virtual, deprecated or
    // unavailable stays so.
    if (Function *function = symbol->asFunction()) {
        if (declSpecifiers.isVirtual())
            function->setVirtual(true);
    }
    if (declSpecifiers.isDeprecated())
        symbol->setDeprecated(true);
    if (declSpecifiers.isUnavailable())
        symbol->setUnavailable(true);
}

// Makes sure that the last part of a name used as a class name is a plain or template name.
// Anything else is reported at token and replaced by its bare identifier, with the qualifier kept,
// so the caller's pointer is rewritten in place. The name may end up null when there is no
// identifier to fall back on.
void Bind::repairClassName(const Name **name, unsigned token)
{
    if (!name || !*name)
        return;
    const QualifiedNameId *qualified = (*name)->asQualifiedNameId();
    const Name *unqualified = qualified ? qualified->name() : *name;
    if (unqualified && (unqualified->asNameId() || unqualified->asTemplateNameId()))
        return;
    translationUnit()->error(token, "expected a class-name");
    const Name *repaired = unqualified ? unqualified->identifier() : nullptr;
    if (qualified)
        repaired = control()->qualifiedNameId(qualified->base(), repaired);
    *name = repaired;
}

int Bind::methodKeyOf(unsigned qtTagToken) const
{
    // Token index 0 means that the declaration has no tag of its own, so it takes the kind of the
    // section it stands in, as set by switchQtMethodKind(). A tag on the declaration itself
    // overrides the section.
    if (!qtTagToken)
        return m_qtMethodKind;
    switch (tokenKind(qtTagToken)) {
    case T_Q_SIGNAL:
        return Function::SignalMethod;
    case T_Q_SLOT:
        return Function::SlotMethod;
    case T_Q_INVOKABLE:
        return Function::InvokableMethod;
    default:
        return Function::NormalMethod;
    }
}

// Specifiers

bool Bind::visit(SimpleSpecifierAST *ast)
{
    const unsigned token = ast->specifier_token;
    // Only reports; the flag is set again regardless, so binding carries on after «const const».
    auto dup = [this, token](bool already) {
        if (already)
            translationUnit()->error(token, "duplicate `%s'", spell(token));
    };
    // For types that combine with no other type keyword. After the error the later type wins:
    // «bool char» ends as char. The short, int, long and double cases do their own checks since
    // they may legally follow one another.
    auto setType = [this, token](Type *type) {
        if (m_currentType.isValid())
            translationUnit()->error(token, "duplicate data type in declaration");
        m_currentType.setType(type);
    };
    auto duplicateType = [this, token]() {
        translationUnit()->error(token, "duplicate data type in declaration");
    };
    FullySpecifiedType &t = m_currentType;
    switch (tokenKind(token)) {
    case T_CONST: dup(t.isConst()); t.setConst(true); break;
    case T_VOLATILE: dup(t.isVolatile()); t.setVolatile(true); break;
    case T_SIGNED: dup(t.isSigned()); t.setSigned(true); break;
    case T_UNSIGNED: dup(t.isUnsigned()); t.setUnsigned(true); break;
    case T_FRIEND: dup(t.isFriend()); t.setFriend(true); break;
    case T_REGISTER: dup(t.isRegister()); t.setRegister(true); break;
    case T_STATIC: dup(t.isStatic()); t.setStatic(true); break;
    case T_EXTERN: dup(t.isExtern()); t.setExtern(true); break;
    case T_MUTABLE: dup(t.isMutable()); t.setMutable(true); break;
    case T_TYPEDEF: dup(t.isTypedef()); t.setTypedef(true); break;
    case T_INLINE: dup(t.isInline()); t.setInline(true); break;
    case T_VIRTUAL: dup(t.isVirtual()); t.setVirtual(true); break;
    case T_EXPLICIT: dup(t.isExplicit()); t.setExplicit(true); break;
    case T_AUTO:
        // From C++11 on auto is a placeholder type and no longer a storage class, and a repeat is
        // not reported here.
        if (!isCxx11())
            dup(t.isAuto());
        t.setAuto(true);
        break;
    // override and final are ordinary identifiers to the lexer and only mean something in this
    // position. They are recognized by comparing pointers, which relies on control() handing out a
    // single Identifier per spelling. Other identifiers are ignored.
    case T_IDENTIFIER: {
        const Identifier *id = identifier(token);
        if (!id)
            break;
        if (id == control()->overrideId()) {
            if (t.isOverride())
                translationUnit()->error(token, "duplicate `override'");
            t.setOverride(true);
        } else if (id == control()->finalId()) {
            if (t.isFinal())
                translationUnit()->error(token, "duplicate `final'");
            t.setFinal(true);
        }
        break;
    }
    case T_BOOL: setType(control()->integerType(IntegerType::Bool)); break;
    case T_CHAR: setType(control()->integerType(IntegerType::Char)); break;
    case T_CHAR16_T: setType(control()->integerType(IntegerType::Char16)); break;
    case T_CHAR32_T: setType(control()->integerType(IntegerType::Char32)); break;
    case T_WCHAR_T: setType(control()->integerType(IntegerType::WideChar)); break;
    case T_SHORT: {
        // «int short» is valid in either order, so an earlier int is replaced without an error.
        if (t.isValid()) {
            IntegerType *integer = t->asIntegerType();
            if (!integer || integer->kind() != IntegerType::Int)
                duplicateType();
        }
        t.setType(control()->integerType(IntegerType::Short));
        break;
    }
    case T_INT: {
        if (t.isValid()) {
            IntegerType *integer = t->asIntegerType();
            const int kind = integer ? integer->kind() : -1;
            if (kind == IntegerType::Short || kind == IntegerType::Long
                || kind == IntegerType::LongLong) {
                // int adds nothing to a size already given: «short int» stays short and «long int»
                // stays long.
                break;
            }
            duplicateType();
        }
        t.setType(control()->integerType(IntegerType::Int));
        break;
    }
    case T_LONG: {
        // Combines with what came before: long gives long long, double gives long double, and int
        // gives long. Thus «long int long» goes long, long, long long. A third long finds long
        // long, which matches no branch, so it is reported and the type falls back to long.
        if (t.isValid()) {
            IntegerType *integer = t->asIntegerType();
            FloatType *floating = t->asFloatType();
            if (integer && integer->kind() == IntegerType::Long) {
                t.setType(control()->integerType(IntegerType::LongLong));
            } else if (floating && floating->kind() == FloatType::Double) {
                t.setType(control()->floatType(FloatType::LongDouble));
            } else if (integer && integer->kind() == IntegerType::Int) {
                t.setType(control()->integerType(IntegerType::Long));
            } else {
                duplicateType();
                t.setType(control()->integerType(IntegerType::Long));
            }
        } else {
            t.setType(control()->integerType(IntegerType::Long));
        }
        break;
    }
    case T_FLOAT: setType(control()->floatType(FloatType::Float)); break;
    case T_DOUBLE: {
        if (t.isValid()) {
            IntegerType *integer = t->asIntegerType();
            // Here the long came first, as in «long double»; the T_LONG case handles the opposite
            // order.
            if (integer && integer->kind() == IntegerType::Long) {
                t.setType(control()->floatType(FloatType::LongDouble));
                break;
            }
            duplicateType();
        }
        t.setType(control()->floatType(FloatType::Double));
        break;
    }
    case T_VOID: setType(control()->voidType()); break;
    default:
        break;
    }
    return false;
}

bool Bind::visit(AlignmentSpecifierAST *ast)
{
    bindExpression(ast->argument);
    return false;
}

bool Bind::visit(GnuAttributeSpecifierAST *ast)
{
    // Only deprecated and unavailable affect the type. applyDeclSpecifiers() later copies these
    // two flags to the symbol.
    for (GnuAttributeListAST *it = ast->attribute_list; it; it = it->next) {
        GnuAttributeAST *attribute = it->value;
        if (!attribute)
            continue;
        if (const Identifier *id = identifier(attribute->identifier_token)) {
            if (id == control()->deprecatedId())
                m_currentType.setDeprecated(true);
            else if (id == control()->unavailableId())
                m_currentType.setUnavailable(true);
        }
        // Arguments are bound for attributes of every name, including those that have no effect on
        // the type.
        for (ExpressionListAST *e = attribute->expression_list; e; e = e->next)
            bindExpression(e->value);
    }
    return false;
}

bool Bind::visit(TypeofSpecifierAST *ast)
{
    m_currentType = bindExpression(ast->expression);
    return false;
}

// An operand whose type the binder cannot tell keeps its text, which lookup
// types where the declaration is written, as for a «decltype(e)::» qualifier.
bool Bind::visit(DecltypeSpecifierAST *ast)
{
    const FullySpecifiedType type = bindExpression(ast->expression);
    // A missing operand has to leave here too, since there would be no text to take below.
    if (type.isValid() || !ast->expression) {
        m_currentType = type;
        return false;
    }
    // Only the type part is replaced, so flags set by earlier specifiers remain.
    m_currentType.setType(
            control()->namedType(control()->decltypeNameId(tokenTextLiteral(ast->expression))));
    return false;
}

bool Bind::visit(NamedTypeSpecifierAST *ast)
{
    m_currentType.setType(control()->namedType(bindName(ast->name)));
    return false;
}

bool Bind::visit(ElaboratedTypeSpecifierAST *ast)
{
    // Attributes go first and accumulate on the current flags; the named type is then set beneath
    // them.
    m_currentType = bindSpecifiers(ast->attribute_list, m_currentType);
    m_currentType.setType(control()->namedType(bindName(ast->name)));
    return false;
}

// Declarators

FullySpecifiedType Bind::bindDeclarator(DeclaratorAST *ast, const FullySpecifiedType &init,
                                        DeclaratorIdAST **declaratorId)
{
    // *declaratorId is not written on this path, nor when the declarator has no name, so callers
    // must initialize it to null.
    if (!ast)
        return init;
    // Declarators nest, for instance in the parameters of a function declarator. Saving the output
    // pointer keeps a parameter's name from being stored as the name of the function around it.
    DeclaratorIdAST **savedOut = m_declaratorIdOut;
    m_declaratorIdOut = declaratorId;

    FullySpecifiedType type = init;
    // Remembered up front because pointer and reference operators build a new type around the old
    // one, and the auto flag stays on the inner type. Without this, «auto *p = q» would no longer
    // look like auto further down.
    bool isAuto = isCxx11() && type.isAuto();
    for (SpecifierListAST *it = ast->attribute_list; it; it = it->next) {
        type = bindSpecifier(it->value, type);
        if (type.isAuto())
            isAuto = true;
    }
    // The order follows declarator precedence: pointer operators, then postfix parts, then the
    // core. «int *a[3]» becomes pointer to int and then array of that. In «int (*f)()» the postfix
    // part makes a function returning int first, and the nested core then wraps it in a pointer.
    for (PtrOperatorListAST *it = ast->ptr_operator_list; it; it = it->next)
        type = bindPtrOperator(it->value, type);
    for (PostfixDeclaratorListAST *it = ast->postfix_declarator_list; it; it = it->next)
        type = bindPostfixDeclarator(it->value, type);
    type = bindCoreDeclarator(ast->core_declarator, type);
    for (SpecifierListAST *it = ast->post_attribute_list; it; it = it->next) {
        type = bindSpecifier(it->value, type);
        if (type.isAuto())
            isAuto = true;
    }
    // For a function type the initializer is not visited, so «= 0» has no influence on it.
    if (!type->isFunctionType()) {
        const FullySpecifiedType initializerType = bindExpression(ast->initializer);
        if (isCxx11() && isAuto) {
            // The initializer's type replaces everything the declarator built, which drops the
            // auto flag, so the flag is set again for applyDeclSpecifiers().
            type = initializerType;
            type.setAuto(true);
        }
    }

    m_declaratorIdOut = savedOut;
    return type;
}

// The bound name is not returned from here: callers get the node through m_declaratorIdOut and
// read the name off it afterwards. The pointer is null where no one wants the name, as in a
// trailing return type.
bool Bind::visit(DeclaratorIdAST *ast)
{
    bindName(ast->name);
    if (m_declaratorIdOut)
        *m_declaratorIdOut = ast;
    return false;
}

bool Bind::visit(StructuredBindingAST *ast)
{
    for (NameListAST *it = ast->name_list; it; it = it->next)
        bindName(it->value);
    return false;
}

// Returns false, having done nothing, when the declarator is not a structured binding, so that the
// caller can go on with an ordinary declaration. Otherwise «auto [a, b] = p» yields two
// declarations, a and b, both with the type passed in rather than that of the matching element.
bool Bind::declareStructuredBinding(DeclaratorAST *declarator, const FullySpecifiedType &type,
                                    List<Symbol *> ***symbolTail)
{
    StructuredBindingAST *binding = declarator && declarator->core_declarator
                                        ? declarator->core_declarator->asStructuredBinding()
                                        : nullptr;
    if (!binding)
        return false;
    // Must come before the loop, which reads the names that this visit binds.
    bindCoreDeclarator(binding, type);
    bindExpression(declarator->initializer);
    for (NameListAST *it = binding->name_list; it; it = it->next) {
        if (!it->value || !it->value->name)
            continue;
        Declaration *declaration = control()->newDeclaration(
            nameLocation(it->value, binding->firstToken()), it->value->name);
        declaration->setType(type);
        applyDeclSpecifiers(declaration, type);
        enterSymbol(declaration);
        // symbolTail points at the caller's pointer to the empty next slot. Each node is stored
        // there and the pointer moves to the new node's own next, so order is kept and the caller
        // can append more. With null the declarations are only entered in the scope.
        if (symbolTail) {
            **symbolTail = new (translationUnit()->memoryPool()) List<Symbol *>(declaration);
            *symbolTail = &(**symbolTail)->next;
        }
    }
    return true;
}

bool Bind::visit(NestedDeclaratorAST *ast)
{
    // Passes the output pointer on, so that the name inside the parentheses reaches whoever bound
    // the outer declarator.
    m_currentType = bindDeclarator(ast->declarator, m_currentType, m_declaratorIdOut);
    return false;
}

bool Bind::visit(PointerAST *ast)
{
    // The error does not stop the binding; a pointer to the reference type is built anyway.
    if (m_currentType->isReferenceType())
        translationUnit()->error(ast->firstToken(), "cannot declare pointer to a reference");
    const FullySpecifiedType pointer(control()->pointerType(m_currentType));
    // Qualifiers written after the star belong to the pointer, not to what it points to: in «int
    // *const p» the const is applied to the new pointer type.
    m_currentType = bindSpecifiers(ast->cv_qualifier_list, pointer);
    return false;
}

bool Bind::visit(ReferenceAST *ast)
{
    if (m_currentType->isReferenceType())
        translationUnit()->error(ast->firstToken(), "cannot declare reference to a reference");
    const bool rvalue = tokenKind(ast->reference_token) == T_AMPER_AMPER;
    m_currentType = FullySpecifiedType(control()->referenceType(m_currentType, rvalue));
    return false;
}

bool Bind::visit(PointerToMemberAST *ast)
{
    const Name *className = nullptr;
    // Folds the qualifiers from left to right: «A::B::*» starts with A and then makes A::B. With a
    // leading «::» even the first part becomes a qualified name, on a null base, which keeps the
    // global qualification visible.
    for (NestedNameSpecifierListAST *it = ast->nested_name_specifier_list; it; it = it->next) {
        const Name *part = bindQualifier(it->value);
        if (className || ast->global_scope_token)
            className = control()->qualifiedNameId(className, part);
        else
            className = part;
    }
    const FullySpecifiedType type(control()->pointerToMemberType(className, m_currentType));
    m_currentType = bindSpecifiers(ast->cv_qualifier_list, type);
    return false;
}

// On entry m_currentType is the return type built so far; on exit it is the function type with its
// qualifiers. The Function is also stored in the AST node, where later steps can fetch it.
bool Bind::visit(FunctionDeclaratorAST *ast)
{
    Function *function = control()->newFunction(0, nullptr);
    function->setStartOffset(tokenStart(ast->firstToken()));
    // lastToken() is one past the declarator, hence the step back.
    function->setEndOffset(tokenEnd(ast->lastToken() - 1));
    if (ast->trailing_return_type)
        m_currentType = bindTrailingReturnType(ast->trailing_return_type, m_currentType);
    function->setReturnType(m_currentType);
    bindParameterClause(ast->parameter_declaration_clause, ast->open_paren_token, function);

    // A FullySpecifiedType around the function serves as the collecting place for the specifiers
    // after the parameter list. override and final arrive in that same list, and all four flags
    // are then copied to the Function itself.
    FullySpecifiedType qualifiers(function);
    qualifiers = bindSpecifiers(ast->cv_qualifier_list, qualifiers);
    function->setConst(qualifiers.isConst());
    function->setVolatile(qualifiers.isVolatile());
    if (ast->ref_qualifier_token) {
        function->setRefQualifier(tokenKind(ast->ref_qualifier_token) == T_AMPER_AMPER
                                          ? Function::RvalueRefQualifier
                                          : Function::LvalueRefQualifier);
    }
    function->setOverride(qualifiers.isOverride());
    function->setFinal(qualifiers.isFinal());

    bindExceptionSpecification(ast->exception_specification);
    // The parentheses can be read both as parameters and as an initializer, as in «T x(y)». The
    // function is marked ambiguous and the initializer reading is bound as well.
    if (ast->direct_initializer) {
        function->setAmbiguous(true);
        bindExpression(ast->direct_initializer);
    }
    ast->symbol = function;
    m_currentType = qualifiers;
    return false;
}

bool Bind::visit(ArrayDeclaratorAST *ast)
{
    bindExpression(ast->size_expression);
    // The size expression is bound but not evaluated, so the array type is created with size 0
    // whatever the source says.
    m_currentType = FullySpecifiedType(control()->arrayType(m_currentType, 0));
    return false;
}

void Bind::bindParameterClause(ParameterDeclarationClauseAST *ast, unsigned lparen,
                               Function *function)
{
    if (!ast)
        return;
    if (!function) {
        translationUnit()->warning(lparen, "undefined function");
        return;
    }
    // Parameters are entered in the current scope by visit(ParameterDeclarationAST *), so the
    // function has to be that scope while they are bound. This is what makes them its members, in
    // source order.
    Scope *previous = switchScope(function);
    for (ParameterDeclarationListAST *it = ast->parameter_declaration_list; it; it = it->next)
        bindDeclaration(it->value);
    if (ast->ellipsis_token)
        function->setVariadic(true);
    switchScope(previous);
}

// A parameter or an exception declaration: the type through the declarator,
// named by its declarator-id.
Argument *Bind::bindArgument(SpecifierListAST *specifiers, DeclaratorAST *declarator,
                             unsigned defaultToken, ExpressionAST *defaultArgument)
{
    DeclaratorIdAST *declaratorId = nullptr;
    FullySpecifiedType type = bindSpecifiers(specifiers, FullySpecifiedType());
    type = bindDeclarator(declarator, type, &declaratorId);
    bindExpression(defaultArgument);
    // An unnamed parameter has a null name and is located at defaultToken.
    const unsigned location = coreDeclaratorLocation(declaratorId, defaultToken);
    const Name *name = declaratorId && declaratorId->name ? declaratorId->name->name : nullptr;
    Argument *argument = control()->newArgument(location, name);
    argument->setType(type);
    return argument;
}

bool Bind::visit(ParameterDeclarationAST *ast)
{
    Argument *argument = bindArgument(ast->type_specifier_list, ast->declarator,
                                      ast->firstToken(), ast->expression);
    // The default argument is kept as source text; the type found for it in bindArgument() is
    // dropped.
    if (ast->expression)
        argument->setInitializer(tokenTextLiteral(ast->expression));
    enterSymbol(argument);
    ast->symbol = argument;
    return false;
}

// Binds the expressions inside the specification and discards their types; the function type does
// not record it.
void Bind::bindExceptionSpecification(ExceptionSpecificationAST *ast)
{
    if (!ast)
        return;
    if (DynamicExceptionSpecificationAST *dynamic = ast->asDynamicExceptionSpecification()) {
        for (ExpressionListAST *it = dynamic->type_id_list; it; it = it->next)
            bindExpression(it->value);
    } else if (NoExceptSpecificationAST *noexceptSpec = ast->asNoExceptSpecification()) {
        bindExpression(noexceptSpec->expression);
    }
}

// Starts from the declared return type, so in «auto f() -> int» the int is set on top of a type
// that already has the auto flag. The null passed as declarator-id output means no name is
// reported from here.
FullySpecifiedType Bind::bindTrailingReturnType(TrailingReturnTypeAST *ast,
                                                const FullySpecifiedType &init)
{
    if (!ast)
        return init;
    FullySpecifiedType type = bindSpecifiers(ast->attribute_list, init);
    type = bindSpecifiers(ast->type_specifier_list, type);
    return bindDeclarator(ast->declarator, type, nullptr);
}

} // namespace CPlusPlus
