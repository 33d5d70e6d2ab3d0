/*
 * Turns the syntax nodes of Qt's macros and of Objective-C into symbols, types and names. Visitors
 * bind their own children and return false. A node that opens a scope enters its symbol in the
 * surrounding scope first, then switches into it, binds its members and switches back, so the
 * order of those calls decides where a symbol lands. The member visibility is shared state: a
 * visibility directive changes it, a method prototype reads it, and class and protocol visitors
 * save and restore it around their members.
 */
#include "bind.h"

#include "control.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "translationunit.h"
#include "types.h"

#include <QByteArray>

#include <cstring>

namespace CPlusPlus {

// Qt

namespace {

// The designable, scriptable, stored and user items: true keeps the constant
// bit, false clears both, any other value says a function decides.
int applyTwoBitRule(int flags, ExpressionAST *value, int constantBit, int functionBit,
                    const TranslationUnit *unit)
{
    // An item written without a value leaves the flags as they were, so the defaults set by the
    // property visitor stay in force.
    if (!value)
        return flags;
    // Both bits go first, so at most one of the pair is set afterwards and a repeated item
    // overrides the earlier one. With «DESIGNABLE false» the default DesignableFlag is cleared and
    // nothing replaces it; with «DESIGNABLE isShown()» it is cleared and DesignableFunction is
    // set.
    flags &= ~(constantBit | functionBit);
    if (BoolLiteralAST *literal = value->asBoolLiteral()) {
        if (unit->tokenKind(literal->literal_token) == T_TRUE)
            flags |= constantBit;
    } else {
        flags |= functionBit;
    }
    return flags;
}

} // namespace

// Creates one property symbol whose flags are gathered from the items in the order they are
// written. The type and name are bound first because the symbol is made from them, and the symbol
// is entered after its flags are complete.
bool Bind::visit(QtPropertyDeclarationAST *ast)
{
    const FullySpecifiedType type = bindExpression(ast->type_id);
    const Name *name = bindName(ast->property_name);
    // A property without a name node is located at the start of the whole declaration.
    const unsigned sourceLocation = ast->property_name ? ast->property_name->firstToken()
                                                       : ast->firstToken();
    QtPropertyDeclaration *property = control()->newQtPropertyDeclaration(sourceLocation, name);
    property->setType(type);

    // Designable, scriptable and stored hold unless an item says otherwise. UserFlag is not among
    // the defaults, so a property gets it by a «USER true» item.
    int flags = QtPropertyDeclaration::DesignableFlag | QtPropertyDeclaration::ScriptableFlag
                | QtPropertyDeclaration::StoredFlag;
    for (QtPropertyDeclarationItemListAST *it = ast->property_declaration_item_list; it;
         it = it->next) {
        QtPropertyDeclarationItemAST *item = it->value;
        // An item without a name token is skipped whole, including its expression.
        if (!item || !item->item_name_token)
            continue;
        // The expression is bound before the word is examined, so the names in it are resolved
        // even when the word matches none of the cases below.
        bindExpression(item->expression);
        // Items are told apart by their spelling. An unknown word changes no flag.
        const char *word = spell(item->item_name_token);
        const TranslationUnit *unit = translationUnit();
        if (!std::strcmp(word, "READ"))
            flags |= QtPropertyDeclaration::ReadFunction;
        else if (!std::strcmp(word, "WRITE"))
            flags |= QtPropertyDeclaration::WriteFunction;
        else if (!std::strcmp(word, "MEMBER"))
            flags |= QtPropertyDeclaration::MemberVariable;
        else if (!std::strcmp(word, "RESET"))
            flags |= QtPropertyDeclaration::ResetFunction;
        else if (!std::strcmp(word, "NOTIFY"))
            flags |= QtPropertyDeclaration::NotifyFunction;
        else if (!std::strcmp(word, "CONSTANT"))
            flags |= QtPropertyDeclaration::ConstantFlag;
        else if (!std::strcmp(word, "FINAL"))
            flags |= QtPropertyDeclaration::FinalFlag;
        else if (!std::strcmp(word, "DESIGNABLE"))
            flags = applyTwoBitRule(flags, item->expression, QtPropertyDeclaration::DesignableFlag,
                                    QtPropertyDeclaration::DesignableFunction, unit);
        else if (!std::strcmp(word, "SCRIPTABLE"))
            flags = applyTwoBitRule(flags, item->expression, QtPropertyDeclaration::ScriptableFlag,
                                    QtPropertyDeclaration::ScriptableFunction, unit);
        else if (!std::strcmp(word, "STORED"))
            flags = applyTwoBitRule(flags, item->expression, QtPropertyDeclaration::StoredFlag,
                                    QtPropertyDeclaration::StoredFunction, unit);
        else if (!std::strcmp(word, "USER"))
            flags = applyTwoBitRule(flags, item->expression, QtPropertyDeclaration::UserFlag,
                                    QtPropertyDeclaration::UserFunction, unit);
    }
    property->setFlags(flags);
    enterSymbol(property);
    return false;
}

// Declares one Qt enum symbol per listed name, located at that name. An entry that yields no name
// adds nothing to the scope.
bool Bind::visit(QtEnumDeclarationAST *ast)
{
    for (NameListAST *it = ast->enumerator_list; it; it = it->next) {
        if (const Name *name = bindName(it->value))
            enterSymbol(control()->newQtEnum(it->value->firstToken(), name));
    }
    return false;
}

// Binds the listed names so that their nodes carry a name, but declares no symbol for them.
bool Bind::visit(QtFlagsDeclarationAST *ast)
{
    for (NameListAST *it = ast->flag_enums_list; it; it = it->next)
        bindName(it->value);
    return false;
}

// Binds each interface name and then its constraints. Nothing is entered in the scope, and an
// empty list entry is passed over.
bool Bind::visit(QtInterfacesDeclarationAST *ast)
{
    for (QtInterfaceNameListAST *it = ast->interface_name_list; it; it = it->next) {
        if (!it->value)
            continue;
        bindName(it->value->interface_name);
        for (NameListAST *c = it->value->constraint_list; c; c = c->next)
            bindName(c->value);
    }
    return false;
}

// Declares the local pointer that the macro introduces. Q_D(Foo) gives «d» of type FooPrivate *,
// while any other token here, such as the one for Q_Q(Foo), gives «q» of type Foo *.
bool Bind::visit(QtMemberDeclarationAST *ast)
{
    const bool isD = tokenKind(ast->q_token) == T_Q_D;
    const Identifier *id = control()->identifier(isD ? "d" : "q");
    FullySpecifiedType type = bindExpression(ast->type_id);
    if (isD) {
        // The suffix is added when the type is named by a plain identifier. Any other type is
        // pointed to as it was written.
        if (NamedType *named = type->asNamedType()) {
            if (const Identifier *className = named->name() ? named->name()->asNameId()
                                                            : nullptr) {
                // The identifier's characters are copied with their explicit size, because the
                // suffix must be appended to a separate buffer: «Foo» becomes «FooPrivate», which
                // is then interned through control().
                QByteArray privateName(className->chars(), int(className->size()));
                privateName += "Private";
                const Identifier *privateId
                    = control()->identifier(privateName.constData(), quint32(privateName.size()));
                // This swaps the type alone, so qualifiers already on it remain: Q_D(const Foo)
                // leads to a pointer to const FooPrivate.
                type.setType(control()->namedType(privateId));
            }
        }
    }
    // The location is 0 since «d» and «q» are not spelled by a token of their own in the source.
    Declaration *declaration = control()->newDeclaration(0, id);
    declaration->setType(FullySpecifiedType(control()->pointerType(type)));
    enterSymbol(declaration);
    return false;
}

// Binds the declarator on an empty base type, as the node supplies no specifiers. The resulting
// type is dropped and no symbol is entered here.
bool Bind::visit(QtMethodAST *ast)
{
    bindDeclarator(ast->declarator, FullySpecifiedType(), nullptr);
    return false;
}

// Works as for a Qt method, except that the written specifiers supply the return type on which the
// declarator is built.
bool Bind::visit(QtPrivateSlotAST *ast)
{
    const FullySpecifiedType type
        = bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    bindDeclarator(ast->declarator, type, nullptr);
    return false;
}

bool Bind::visit(QtObjectTagAST *)
{
    return false;
}

// Objective-C

bool Bind::visit(ObjCVisibilityDeclarationAST *ast)
{
    // No symbol results from a directive; it changes the state that bindMethodPrototype reads for
    // the members that follow. The default branch covers the protected directive as well as any
    // other token.
    switch (tokenKind(ast->visibility_token)) {
    case T_AT_PACKAGE: m_objcMemberVisibility = Symbol::Package; break;
    case T_AT_PRIVATE: m_objcMemberVisibility = Symbol::Private; break;
    case T_AT_PUBLIC: m_objcMemberVisibility = Symbol::Public; break;
    default: m_objcMemberVisibility = Symbol::Protected; break;
    }
    return false;
}

// Finds the offset at which the class scope begins, just behind the last part of the header. The
// parts are tested from the last in source order to the first, so the first one present wins: for
// «@interface Foo : Bar <P>» that is the protocol list, and the scope starts after «>».
unsigned Bind::objCClassScopeStart(ObjCClassDeclarationAST *ast) const
{
    // With an instance variable block the scope starts right behind its opening brace, whatever
    // the header holds.
    if (ast->instance_variables && ast->instance_variables->open_brace_token)
        return tokenEnd(ast->instance_variables->open_brace_token);
    // lastToken() gives the index one past a node's final token. Single tokens therefore get + 1
    // to match, and one subtraction below serves both kinds.
    unsigned last = 0;
    if (ast->protocol_refs)
        last = ast->protocol_refs->lastToken();
    else if (ast->superclass)
        last = ast->superclass->lastToken();
    else if (ast->colon_token)
        last = ast->colon_token + 1;
    else if (ast->close_paren_token)
        last = ast->close_paren_token + 1;
    else if (ast->category_name)
        last = ast->category_name->lastToken();
    else if (ast->open_paren_token)
        last = ast->open_paren_token + 1;
    else if (ast->class_name)
        last = ast->class_name->lastToken();
    if (last)
        return tokenEnd(last - 1);
    // With no header part at all, the scope covers the declaration from its first token.
    return tokenStart(ast->firstToken());
}

// Makes the class symbol for an interface, an implementation or a category, and binds its contents
// inside it. The attributes and both names are bound while the outer scope is still current.
bool Bind::visit(ObjCClassDeclarationAST *ast)
{
    bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    const Name *className = bindName(ast->class_name);
    const Name *categoryName = bindName(ast->category_name);
    ObjCClass *klass = control()->newObjCClass(nameLocation(ast->class_name, ast->firstToken()),
                                               className);
    ast->symbol = klass;
    // Must come before switchScope, so that the class becomes a member of the surrounding scope
    // and not of itself.
    enterSymbol(klass);
    klass->setStartOffset(objCClassScopeStart(ast));
    klass->setEndOffset(tokenEnd(ast->lastToken() - 1));
    // The interface token is what separates an @interface from an @implementation.
    if (ast->interface_token)
        klass->setInterface(true);
    klass->setCategoryName(categoryName);

    Scope *previous = switchScope(klass);
    // A base class symbol is made when a superclass name was bound; otherwise the class keeps
    // none.
    if (const Name *superName = bindName(ast->superclass))
        klass->setBaseClass(control()->newObjCBaseClass(ast->superclass->firstToken(), superName));
    bindProtocolRefs(ast->protocol_refs, klass);

    // Instance variables start out protected. The value returned here belongs to the surrounding
    // code and is put back at the end.
    const int previousVisibility = switchObjCMemberVisibility(Symbol::Protected);
    if (ast->instance_variables) {
        for (DeclarationListAST *it = ast->instance_variables->instance_variable_list; it;
             it = it->next) {
            bindDeclaration(it->value);
        }
    }
    // Methods are public, whatever directive came last among the instance variables. A plain
    // assignment is enough because the outer value is already saved.
    m_objcMemberVisibility = Symbol::Public;
    for (DeclarationListAST *it = ast->member_declaration_list; it; it = it->next)
        bindDeclaration(it->value);
    switchObjCMemberVisibility(previousVisibility);
    switchScope(previous);
    return false;
}

// Creates a base protocol for each listed name and hands it to the owner, which may be a class or
// a protocol. These symbols are attached by addProtocol and are not entered in the current scope.
void Bind::bindProtocolRefs(ObjCProtocolRefsAST *ast, Symbol *owner)
{
    if (!ast)
        return;
    for (NameListAST *it = ast->identifier_list; it; it = it->next) {
        const Name *name = bindName(it->value);
        ObjCBaseProtocol *protocol = control()->newObjCBaseProtocol(
            it->value ? it->value->firstToken() : ast->firstToken(), name);
        if (ObjCClass *klass = owner->asObjCClass())
            klass->addProtocol(protocol);
        else if (ObjCProtocol *ownerProtocol = owner->asObjCProtocol())
            ownerProtocol->addProtocol(protocol);
    }
}

// Follows the same course as the class visitor, but members are public from the start and there
// are no instance variables.
bool Bind::visit(ObjCProtocolDeclarationAST *ast)
{
    bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    const Name *name = bindName(ast->name);
    ObjCProtocol *protocol
        = control()->newObjCProtocol(nameLocation(ast->name, ast->firstToken()), name);
    // The scope begins behind the protocol list if there is one, otherwise behind the name: for
    // «@protocol P <Q>» after «>», for «@protocol P» after «P».
    if (ast->protocol_refs && ast->protocol_refs->lastToken())
        protocol->setStartOffset(tokenEnd(ast->protocol_refs->lastToken() - 1));
    else if (ast->name)
        protocol->setStartOffset(tokenEnd(ast->name->lastToken() - 1));
    else
        protocol->setStartOffset(tokenStart(ast->firstToken()));
    protocol->setEndOffset(tokenEnd(ast->lastToken() - 1));
    ast->symbol = protocol;
    enterSymbol(protocol);

    Scope *previous = switchScope(protocol);
    const int previousVisibility = switchObjCMemberVisibility(Symbol::Public);
    bindProtocolRefs(ast->protocol_refs, protocol);
    for (DeclarationListAST *it = ast->member_declaration_list; it; it = it->next)
        bindDeclaration(it->value);
    switchObjCMemberVisibility(previousVisibility);
    switchScope(previous);
    return false;
}

// Shared by the class and protocol forward declarations. The pointer to a Control member function
// picks the kind of symbol and also lets Forward be deduced.
template <typename Forward, typename Declaration>
void Bind::bindForwardDeclarations(Declaration *ast,
                                   Forward *(Control::*make)(unsigned, const Name *))
{
    // The attributes are bound once, ahead of the loop, and then applied to each declared name.
    const FullySpecifiedType specifiers
        = bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    // The tail points at the link to be filled next, so nodes are appended in source order without
    // walking the list: «@class A, B;» stores A and then B. The nodes come from the unit's memory
    // pool and are not deleted one by one.
    List<Forward *> **tail = &ast->symbols;
    for (NameListAST *it = ast->identifier_list; it; it = it->next) {
        const Name *name = bindName(it->value);
        Forward *forward
            = (control()->*make)(nameLocation(it->value, ast->firstToken()), name);
        applyDeclSpecifiers(forward, specifiers);
        enterSymbol(forward);
        *tail = new (translationUnit()->memoryPool()) List<Forward *>(forward);
        tail = &(*tail)->next;
    }
}

bool Bind::visit(ObjCClassForwardDeclarationAST *ast)
{
    bindForwardDeclarations(ast, &Control::newObjCForwardClassDeclaration);
    return false;
}

bool Bind::visit(ObjCProtocolForwardDeclarationAST *ast)
{
    bindForwardDeclarations(ast, &Control::newObjCForwardProtocolDeclaration);
    return false;
}

// A missing type name gives an empty type, so a method written without «(type)» keeps an invalid
// return type.
FullySpecifiedType Bind::bindObjCTypeName(ObjCTypeNameAST *ast)
{
    return ast ? bindExpression(ast->type_id) : FullySpecifiedType();
}

// Builds the method symbol with its arguments but does not enter it; the declaration visitor
// decides how it is declared. Null is returned for a null prototype.
ObjCMethod *Bind::bindMethodPrototype(ObjCMethodPrototypeAST *ast)
{
    if (!ast)
        return nullptr;
    const FullySpecifiedType returnType = bindObjCTypeName(ast->type_name);
    const Name *selector = bindName(ast->selector);
    ObjCMethod *method
        = control()->newObjCMethod(nameLocation(ast->selector, ast->firstToken()), selector);
    method->setReturnType(returnType);
    // A leading «+» marks a class method, which is recorded as static storage.
    if (tokenKind(ast->method_type_token) == T_PLUS)
        method->setStorage(Symbol::Static);
    // The visibility is taken from the state left by the enclosing class or protocol, or by the
    // latest directive.
    method->setVisibility(Symbol::Visibility(m_objcMemberVisibility));
    ast->symbol = method;

    // Argument types and names are bound with the method as the current scope, so lookups and
    // symbols made there belong to it.
    Scope *previous = switchScope(method);
    for (ObjCMessageArgumentDeclarationListAST *it = ast->argument_list; it; it = it->next)
        bindMessageArgumentDeclaration(it->value, method);
    switchScope(previous);
    if (ast->ellipsis_token)
        method->setVariadic(true);
    bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    return method;
}

void Bind::bindMessageArgumentDeclaration(ObjCMessageArgumentDeclarationAST *ast,
                                          ObjCMethod *method)
{
    if (!ast)
        return;
    FullySpecifiedType type = bindObjCTypeName(ast->type_name);
    // The attributes are applied on top of the type already bound, so this must follow the type
    // name.
    type = bindSpecifiers(ast->attribute_list, type);
    const Name *name = bindName(ast->param_name);
    Argument *argument
        = control()->newArgument(nameLocation(ast->param_name, ast->firstToken()), name);
    argument->setType(type);
    ast->argument = argument;
    // The argument is added to the method directly and does not go through enterSymbol.
    method->addMember(argument);
}

// A definition enters the method itself, while a bare prototype enters a Declaration whose type is
// the method. This is how later code can tell the two apart.
bool Bind::visit(ObjCMethodDeclarationAST *ast)
{
    ObjCMethod *method = bindMethodPrototype(ast->method_prototype);
    if (ast->function_body) {
        // When bodies are skipped the statements stay unbound, yet the method is still entered
        // below.
        if (!m_bodiesSkipped) {
            Scope *previous = switchScope(method);
            bindStatement(ast->function_body);
            switchScope(previous);
        }
        enterSymbol(method);
    } else if (method && method->name()) {
        // Without a method name there is nothing to declare.
        Declaration *declaration = control()->newDeclaration(ast->firstToken(), method->name());
        declaration->setType(FullySpecifiedType(method));
        enterSymbol(declaration);
    }
    return false;
}

// Binds the selectors named by the attributes, such as the one in «getter=isOn», and then leaves
// the property's declaration to bindDeclaration.
bool Bind::visit(ObjCPropertyDeclarationAST *ast)
{
    bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    for (ObjCPropertyAttributeListAST *it = ast->property_attribute_list; it; it = it->next) {
        if (it->value)
            bindName(it->value->method_selector);
    }
    bindDeclaration(ast->simple_declaration);
    return false;
}

// Binds the parts in source order of importance: for «[view moveTo:a by:b]» the receiver, then the
// selector, then «a» and «b».
bool Bind::visit(ObjCMessageExpressionAST *ast)
{
    bindExpression(ast->receiver_expression);
    bindName(ast->selector);
    for (ObjCMessageArgumentListAST *it = ast->argument_list; it; it = it->next) {
        if (it->value)
            bindExpression(it->value->parameter_value_expression);
    }
    return false;
}

bool Bind::visit(ObjCSelectorExpressionAST *ast)
{
    bindName(ast->selector);
    return false;
}

bool Bind::visit(ObjCEncodeExpressionAST *ast)
{
    bindObjCTypeName(ast->type_name);
    return false;
}

bool Bind::visit(ObjCDynamicPropertiesDeclarationAST *ast)
{
    for (NameListAST *it = ast->property_identifier_list; it; it = it->next)
        bindName(it->value);
    return false;
}

bool Bind::visit(ObjCSynthesizedPropertiesDeclarationAST *)
{
    return false;
}

bool Bind::visit(ObjCProtocolExpressionAST *)
{
    return false;
}

// Opens no block of its own; a braced body gets one from the compound statement visitor.
bool Bind::visit(ObjCSynchronizedStatementAST *ast)
{
    bindExpression(ast->synchronized_object);
    bindStatement(ast->statement);
    return false;
}

bool Bind::visit(ObjCFastEnumerationAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    // The null range and the false flag switch off deduction, so the loop variable keeps its
    // written type and gets no initializer. The collection is therefore still unbound and is bound
    // below.
    bindLoopVariable(ast, ast->type_specifier_list, ast->declarator, nullptr, false);
    bindExpression(ast->initializer);
    bindExpression(ast->collection_expression);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

} // namespace CPlusPlus
