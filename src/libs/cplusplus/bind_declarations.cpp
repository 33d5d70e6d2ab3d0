/*
 * Binds declarations: classes, enums, variables, functions, templates, namespaces and aliases. The
 * common path is to work out a source location and a name, make the symbol through Control, enter
 * it into the current scope, then make it the scope while its children are bound and restore the
 * old one. A simple declaration binds its specifiers once and combines them with each declarator
 * in turn. Templates differ in being entered last, as they take their name from what they contain.
 * Initializers are not evaluated but kept as text on the symbol, for type deduction and constant
 * values to read later.
 */
#include "bind.h"

#include "control.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "translationunit.h"
#include "types.h"

#include <QByteArray>

#include <limits>
#include <string>

namespace CPlusPlus {

// The class is entered into the outer scope before its bases and members are bound, and it is left
// in m_currentType, so that in «struct S {} s;» the declarator after the body gets S as its type.
bool Bind::visit(ClassSpecifierAST *ast)
{
    // An unnamed class is located at its first token and its range starts right after it. A named
    // one replaces both values below.
    unsigned sourceLocation = ast->firstToken();
    unsigned startOffset = tokenEnd(sourceLocation);

    m_currentType = bindSpecifiers(ast->attribute_list, m_currentType);
    const Name *className = bindName(ast->name);
    if (ast->name && !ast->name->asAnonymousName()) {
        sourceLocation = nameLocation(ast->name, sourceLocation);
        startOffset = tokenEnd(sourceLocation);
        // For «struct A::B {» the location has to be that of B, not of the qualifier. The range
        // starts after the last token of the unqualified part, so with «A::B<int>» it begins
        // behind the closing bracket.
        QualifiedNameAST *qualified = ast->name->asQualifiedName();
        if (qualified && qualified->unqualified_name) {
            sourceLocation = qualified->unqualified_name->firstToken();
            startOffset = tokenEnd(qualified->unqualified_name->lastToken() - 1);
        }
        repairClassName(&className, sourceLocation);
    }

    Class *klass = control()->newClass(sourceLocation, className);
    klass->setStartOffset(startOffset);
    klass->setEndOffset(tokenEnd(ast->lastToken() - 1));
    // Uses the section of the outer class, so it has to come before the visibility is switched for
    // the members of this one.
    if (currentScopeIsClass())
        klass->setVisibility(Symbol::Visibility(m_memberVisibility));
    enterSymbol(klass);

    switch (tokenKind(ast->class_key_token)) {
    case T_STRUCT: klass->setClassKey(Class::StructKey); break;
    case T_UNION: klass->setClassKey(Class::UnionKey); break;
    default: klass->setClassKey(Class::ClassKey); break;
    }
    // Replaces the type alone; flags gathered from earlier specifiers stay, such as the static of
    // «static struct S {} s;».
    m_currentType.setType(klass);

    Scope *previousScope = switchScope(klass);
    // Members of a class start private, those of a struct or union public. isClass() reads the
    // class key, so the key has to be set before this.
    const int previousVisibility = switchMemberVisibility(
        klass->isClass() ? Symbol::Private : Symbol::Public);
    // A class nested in a signals or slots section starts again with normal methods.
    const int previousMethodKind = switchQtMethodKind(Function::NormalMethod);

    // Bases are bound with the class itself already the current scope, not the scope around it.
    for (BaseSpecifierListAST *it = ast->base_clause_list; it; it = it->next)
        bindBaseSpecifier(it->value, ast->colon_token, klass);
    for (DeclarationListAST *it = ast->member_specifier_list; it; it = it->next)
        bindDeclaration(it->value);

    // Access declarations among the members overwrote the visibility and method kind without
    // restoring them. Putting the outer values back here keeps a «private:» of a nested class from
    // leaking into the rest of the class around it.
    switchQtMethodKind(previousMethodKind);
    switchMemberVisibility(previousVisibility);
    switchScope(previousScope);
    ast->symbol = klass;
    return false;
}

void Bind::bindBaseSpecifier(BaseSpecifierAST *ast, unsigned colonToken, Class *klass)
{
    if (!ast)
        return;
    unsigned sourceLocation = nameLocation(ast->name, ast->firstToken());
    // With no position of its own, the base is placed at the colon or the class, whichever is
    // later: colon 12 and class 10 give 12, and a missing colon, which is token 0, gives 10.
    if (!sourceLocation)
        sourceLocation = std::max(colonToken, klass->sourceLocation());
    BaseClass *baseClass = control()->newBaseClass(sourceLocation, bindName(ast->name));
    if (ast->virtual_token)
        baseClass->setVirtual(true);
    // Without an access specifier the visibility is left as BaseClass sets it; the default by
    // class key is not filled in here.
    if (ast->access_specifier_token) {
        switch (tokenKind(ast->access_specifier_token)) {
        case T_PRIVATE: baseClass->setVisibility(Symbol::Private); break;
        case T_PROTECTED:
        // The signals keyword counts as protected, as it does in the access declaration rule.
        case T_Q_SIGNALS: baseClass->setVisibility(Symbol::Protected); break;
        default: baseClass->setVisibility(Symbol::Public); break;
        }
    }
    if (ast->ellipsis_token)
        baseClass->setVariadic(true);
    klass->addBaseClass(baseClass);
    ast->symbol = baseClass;
}

bool Bind::visit(EnumSpecifierAST *ast)
{
    const unsigned sourceLocation = nameLocation(ast->name, ast->firstToken());
    Enum *symbol = control()->newEnum(sourceLocation, bindName(ast->name));
    // The range starts after the name, or after the first token when the enum has none.
    symbol->setStartOffset(tokenEnd(sourceLocation));
    symbol->setEndOffset(tokenEnd(ast->lastToken() - 1));
    const int key = tokenKind(ast->key_token);
    // «enum class» and «enum struct» both make a scoped enum. Token index 0 means that there is no
    // key token, so the kind counts just with a real index.
    if (ast->key_token && (key == T_CLASS || key == T_STRUCT))
        symbol->setScoped(true);
    ast->symbol = symbol;
    if (currentScopeIsClass())
        symbol->setVisibility(Symbol::Visibility(m_memberVisibility));
    enterSymbol(symbol);

    // The scope is switched for the sake of the value expressions. The enumerators do not depend
    // on it, since bindEnumerator adds them to the symbol directly.
    Scope *previous = switchScope(symbol);
    for (EnumeratorListAST *it = ast->enumerator_list; it; it = it->next)
        bindEnumerator(it->value, symbol);
    switchScope(previous);
    return false;
}

namespace {

// The value after a plain decimal one; null for anything else, an octal
// one («010») and the largest value among them.
const StringLiteral *nextDecimalValue(Control *control, const StringLiteral *value)
{
    // A previous enumerator whose value is unknown ends up here, so the unknown value carries on
    // to the ones after it.
    if (!value || !value->size())
        return nullptr;
    const QByteArray text(value->chars(), int(value->size()));
    for (const char c : text) {
        // Any sign, prefix, suffix or operator ends the attempt: "-1", "0x1F", "4u" and "1 << 2"
        // all give null, while "41" goes on to become "42".
        if (c < '0' || c > '9')
            return nullptr;
    }
    // A single "0" passes and gives "1"; a longer text with a leading zero is octal, and adding
    // one in decimal would give a wrong value.
    if (text.size() > 1 && text.at(0) == '0')
        return nullptr;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // The conversion fails for numbers too large for the type. The largest one converts, but
    // adding one to it would overflow.
    if (!ok || number == std::numeric_limits<qlonglong>::max())
        return nullptr;
    const QByteArray next = QByteArray::number(number + 1);
    return control->stringLiteral(next.constData(), quint32(next.size()));
}

// A type named without template arguments, which a class template's
// name may be in C++17.
bool mayNameClassTemplate(const FullySpecifiedType &type)
{
    // Built-in types, pointers and the like are no named type and answer false, as does an invalid
    // type.
    const NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    const Name *name = named ? named->name() : nullptr;
    // For «std::vector» the last part decides. «vector<int>» has a template name and not a plain
    // one, so it answers false: its arguments are given and there is nothing to deduce.
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
        name = qualified->name();
    return name && name->asNameId();
}

} // namespace

// The names of a structured binding are typed by the resolver as the
// elements of what initializes them: each records its place and the
// initializer as "#N initializer" (an initializer never starts with '#').
// The range-based for statement's binder writes them too.
void setStructuredBindingInitializers(Control *control, List<Symbol *> *names,
                                      const StringLiteral *initializer)
{
    if (!initializer)
        return;
    // With the initializer text "p", the names of «auto [a, b] = p;» get "#0 p" and "#1 p". An
    // entry that is no declaration is passed over and uses up no number.
    int index = 0;
    for (List<Symbol *> *it = names; it; it = it->next) {
        Declaration *declaration = it->value ? it->value->asDeclaration() : nullptr;
        if (!declaration)
            continue;
        std::string text = "#" + std::to_string(index++) + ' ';
        // The length is given because the literal is handled by size, not by a terminating null.
        text.append(initializer->chars(), initializer->size());
        declaration->setInitializer(control->stringLiteral(text.data(), quint32(text.size())));
    }
}

void Bind::bindEnumerator(EnumeratorAST *ast, Enum *symbol)
{
    if (!ast)
        return;
    // Bound before the test for a name, so that the slots in the expression are filled even when
    // the enumerator itself is dropped.
    bindExpression(ast->expression);
    if (!ast->identifier_token)
        return;
    const Identifier *id = identifier(ast->identifier_token);
    EnumeratorDeclaration *enumerator
        = control()->newEnumeratorDeclaration(ast->identifier_token, id);
    // The type is int for all enumerators, whatever their value and whether or not the enum is
    // scoped.
    enumerator->setType(FullySpecifiedType(control()->integerType(IntegerType::Int)));

    if (ast->expression) {
        const StringLiteral *value = nullptr;
        const unsigned first = ast->expression->firstToken();
        // lastToken() is one past the end, so this holds for a value of exactly one token that is
        // an identifier. In «enum { A = 3, B = A, C }» B then takes the "3" of A and C becomes
        // "4"; with the text "A" as the value of B, C could not be counted on.
        if (ast->expression->lastToken() == first + 1 && tokenKind(first) == T_IDENTIFIER) {
            const Identifier *referenced = identifier(first);
            // The new enumerator is added at the very end, so the search sees just the earlier
            // ones, and «B = B» does not find itself.
            for (int i = 0; referenced && i < symbol->memberCount(); ++i) {
                Symbol *member = symbol->memberAt(i);
                const EnumeratorDeclaration *other
                    = member->asDeclaration() ? member->asDeclaration()->asEnumeratorDeclarator()
                                              : nullptr;
                // Comparing pointers is enough, since Control keeps one Identifier for each
                // spelling.
                if (other && other->name() && other->name()->identifier() == referenced) {
                    value = other->constantValue();
                    break;
                }
            }
            // Either the name is no enumerator of this enum or that enumerator has no known value;
            // the text of the expression is kept instead.
            if (!value)
                value = tokenTextLiteral(ast->expression);
        } else {
            value = tokenTextLiteral(ast->expression);
        }
        enumerator->setConstantValue(value);
    } else if (symbol->isEmpty()) {
        enumerator->setConstantValue(control()->stringLiteral("0", 1));
    } else {
        // Without a value of its own, an enumerator follows the last member: after "8" comes "9".
        // After a text that is no plain decimal number, such as "1 << 3", the value is null, and
        // so it stays until an enumerator has an initializer again.
        Symbol *last = symbol->memberAt(symbol->memberCount() - 1);
        const EnumeratorDeclaration *previous
            = last->asDeclaration() ? last->asDeclaration()->asEnumeratorDeclarator() : nullptr;
        if (previous)
            enumerator->setConstantValue(nextDecimalValue(control(), previous->constantValue()));
    }
    // Has to come last: the code above takes the last member for the previous enumerator and an
    // empty enum for the first one.
    symbol->addMember(enumerator);
}

// Kept for the arguments a class template named alone deduces from a
// "(...)" or "{...}" initializer.
void Bind::setDeductionInitializer(Declaration *declaration, const FullySpecifiedType &type,
                                   ExpressionAST *initializer)
{
    // Deduction of class template arguments begins with C++17; in older modes nothing is recorded.
    if (!translationUnit()->languageFeatures().cxx17 || !mayNameClassTemplate(type))
        return;
    const StringLiteral *text = tokenTextLiteral(initializer);
    // «vector v{1, 2};» is recorded, «vector v = other;» is not, since its text starts with
    // neither bracket. The size is tested first because the first character is read.
    if (text && text->size() && (text->chars()[0] == '(' || text->chars()[0] == '{'))
        declaration->setInitializer(text);
}

// A constexpr or static const variable of a scalar type: its initializer
// gives the value that template arguments and traits read.
bool Bind::isConstantDeclaration(SpecifierListAST *specifierList, const FullySpecifiedType &type)
{
    // Tested before the flags, so «constexpr const char *s» is refused although it has the
    // constexpr specifier.
    if (type->asPointerType() || type->asReferenceType() || type->asArrayType()
            || type->asPointerToMemberType()) {
        return false;
    }
    // «static const int n = 4;» is accepted here. «const int n = 4;» is not, and passes below just
    // if constexpr is among its specifiers.
    if (type.isConst() && type.isStatic())
        return true;
    for (SpecifierListAST *it = specifierList; it; it = it->next) {
        SimpleSpecifierAST *simple = it->value ? it->value->asSimpleSpecifier() : nullptr;
        if (simple && tokenKind(simple->specifier_token) == T_CONSTEXPR)
            return true;
    }
    return false;
}

// Braced and parenthesised initializers are no constant's text; a class
// template's argument deduction reads them instead.
void Bind::setConstantInitializer(Declaration *declaration, ExpressionAST *initializer)
{
    const StringLiteral *text = tokenTextLiteral(initializer);
    // «static const int n = 4;» keeps the text "4"; «static const int n{4};» keeps nothing.
    if (text && text->size() && text->chars()[0] != '(' && text->chars()[0] != '{')
        declaration->setInitializer(text);
}

bool Bind::visit(SimpleDeclarationAST *ast)
{
    const int methodKey = methodKeyOf(ast->qt_tag_token);
    // Bound once for all declarators: in «int a, *b;» both start from the same int, and no
    // declarator changes it for the next.
    const FullySpecifiedType specifiers
        = bindSpecifiers(ast->decl_specifier_list, FullySpecifiedType());
    // Points at the empty slot where the next list node goes, so symbols are appended in source
    // order without walking the list.
    List<Symbol *> **symbolTail = &ast->symbols;

    // «class X;» gives a forward declaration here. «class X {};» has no elaborated specifier and
    // adds nothing, as the class rule has already entered the class.
    if (!ast->declarator_list) {
        ElaboratedTypeSpecifierAST *elaborated = nullptr;
        for (SpecifierListAST *it = ast->decl_specifier_list; it && !elaborated; it = it->next)
            elaborated = it->value ? it->value->asElaboratedTypeSpecifier() : nullptr;
        // An elaborated specifier may also start with typename, which names a type but declares
        // none.
        if (elaborated && tokenKind(elaborated->class_key_token) != T_TYPENAME) {
            unsigned sourceLocation = elaborated->firstToken();
            const Name *name = nullptr;
            if (elaborated->name) {
                sourceLocation = nameLocation(elaborated->name, sourceLocation);
                // The slot was filled while the specifiers were bound above, so the name is not
                // bound a second time.
                name = elaborated->name->name;
            }
            repairClassName(&name, sourceLocation);
            ForwardClassDeclaration *forward
                = control()->newForwardClassDeclaration(sourceLocation, name);
            applyDeclSpecifiers(forward, specifiers);
            enterSymbol(forward);
            *symbolTail = new (translationUnit()->memoryPool()) List<Symbol *>(forward);
            symbolTail = &(*symbolTail)->next;
        }
    }

    for (DeclaratorListAST *it = ast->declarator_list; it; it = it->next) {
        DeclaratorAST *declarator = it->value;
        // Remembers the slot before the call moves the tail on. Afterwards this slot holds the
        // first name of this binding, and the list ends with its last, so the names of earlier
        // declarators are left out.
        List<Symbol *> **bindingNames = symbolTail;
        if (declareStructuredBinding(declarator, specifiers, &symbolTail)) {
            if (declarator->initializer) {
                const StringLiteral *initializer = tokenTextLiteral(declarator->initializer);
                setStructuredBindingInitializers(control(), *bindingNames, initializer);
            }
            continue;
        }
        DeclaratorIdAST *declaratorId = nullptr;
        const FullySpecifiedType type = bindDeclarator(declarator, specifiers, &declaratorId);

        // The location is the best at hand: the core declarator, else the start of the declarator,
        // else the start of the whole declaration.
        unsigned sourceLocation = ast->firstToken();
        if (declarator) {
            sourceLocation = declarator->core_declarator
                ? coreDeclaratorLocation(declarator->core_declarator, sourceLocation)
                : declarator->firstToken();
        }
        // Read from the slot that bindDeclarator filled; null for a declarator without a name.
        const Name *name = declaratorId && declaratorId->name ? declaratorId->name->name
                                                              : nullptr;
        Declaration *declaration = control()->newDeclaration(sourceLocation, name);
        declaration->setType(type);
        applyDeclSpecifiers(declaration, specifiers);

        Function *function = type->asFunctionType();
        // A function type that came in through the specifiers is shared by
        // every declarator and stays with the first.
        if (function && !function->enclosingScope()) {
            function->setEnclosingScope(m_currentScope);
            function->setSourceLocation(sourceLocation, translationUnit());
            applyDeclSpecifiers(function, specifiers);
            if (name)
                function->setName(name);
        } else if (!function && type.isAuto()) {
            if (declarator && declarator->initializer) {
                // The text stands in for the type until «auto» is deduced from it. Without an
                // initializer an error is reported, provided the declarator has a name to point
                // at.
                declaration->setInitializer(tokenTextLiteral(declarator->initializer));
            } else if (declaratorId) {
                translationUnit()->error(nameLocation(declaratorId->name, ast->firstToken()),
                                         "auto-initialized variable must have an initializer");
            }
        } else if (!function && declarator && declarator->initializer) {
            // A variable gets one kind of text or the other: the value of a constant, or the
            // bracketed arguments for deduction. A constant with a bracketed initializer therefore
            // records nothing here.
            if (isConstantDeclaration(ast->decl_specifier_list, type))
                setConstantInitializer(declaration, declarator->initializer);
            else
                setDeductionInitializer(declaration, type, declarator->initializer);
        }
        // «X x(a);» also reads as a function returning X.
        if (function && function->isAmbiguous() && declarator) {
            PostfixDeclaratorListAST *postfix = declarator->postfix_declarator_list;
            FunctionDeclaratorAST *functionDeclarator
                    = postfix && postfix->value ? postfix->value->asFunctionDeclarator() : nullptr;
            // The other reading of the parentheses, as an initializer, is kept on the function
            // declarator. The type of the variable would be X, which is the return type of the
            // function reading, so that is what gets tested.
            if (functionDeclarator && functionDeclarator->direct_initializer) {
                setDeductionInitializer(declaration, function->returnType(),
                                        functionDeclarator->direct_initializer);
            }
        }

        // Instance variables take the section's visibility, as methods do.
        if (m_currentScope && m_currentScope->asObjCClass())
            declaration->setVisibility(Symbol::Visibility(m_objcMemberVisibility));
        if (currentScopeIsClass()) {
            declaration->setVisibility(Symbol::Visibility(m_memberVisibility));
            if (function) {
                function->setMethodKey(methodKey);
                // Matches «virtual void f() = 0;»: the function is virtual, and an assign token is
                // followed by a numeric literal.
                if (function->isVirtual() && declarator && declarator->assign_token
                    && declarator->initializer && declarator->initializer->asNumericLiteral()) {
                    function->setPureVirtual(true);
                }
            }
        }
        // Entered with type, visibility and method key in place, then appended to the symbols of
        // the node for users of the tree.
        enterSymbol(declaration);
        *symbolTail = new (translationUnit()->memoryPool()) List<Symbol *>(declaration);
        symbolTail = &(*symbolTail)->next;
    }
    return false;
}

bool Bind::visit(FunctionDefinitionAST *ast)
{
    const int methodKey = methodKeyOf(ast->qt_tag_token);
    const FullySpecifiedType specifiers
        = bindSpecifiers(ast->decl_specifier_list, FullySpecifiedType());
    DeclaratorIdAST *declaratorId = nullptr;
    // The declarator starts from the type without its storage and function specifiers. For «static
    // const int f() {}» the return type is const int, while static goes to the function through
    // applyDeclSpecifiers.
    const FullySpecifiedType type
        = bindDeclarator(ast->declarator, specifiers.qualifiedType(), &declaratorId);
    Function *function = type->asFunctionType();
    // Null when the declarator gives no function type, so readers of the tree have to test it.
    ast->symbol = function;

    if (function) {
        applyDeclSpecifiers(function, specifiers);
        // A declaration's type keeps "explicit"; a definition keeps it in
        // its return type, so that converting constructors are told apart.
        if (specifiers.isExplicit()) {
            FullySpecifiedType returnType = function->returnType();
            returnType.setExplicit(true);
            function->setReturnType(returnType);
        }
        function->setEndOffset(tokenEnd(ast->lastToken() - 1));
        if (currentScopeIsClass()) {
            function->setVisibility(Symbol::Visibility(m_memberVisibility));
            function->setMethodKey(methodKey);
        }
        if (declaratorId && declaratorId->name) {
            // Moves the function to its declared name, away from the start of the return type.
            function->setSourceLocation(coreDeclaratorLocation(declaratorId, ast->firstToken()),
                                        translationUnit());
            function->setName(declaratorId->name->name);
        }
        // Entered before the body is bound, so the function is already in its outer scope while
        // its statements are processed.
        enterSymbol(function);
    } else {
        translationUnit()->warning(ast->firstToken(), "expected a function declarator");
    }

    // Runs even when bodies are skipped, and also when there is no function, in which case the
    // scope passed on is null.
    bindCtorInitializer(ast->ctor_initializer, function);
    if (function && !m_bodiesSkipped && ast->function_body) {
        // Symbols made by the body belong to the function, not to the scope it is defined in.
        Scope *previous = switchScope(function);
        bindStatement(ast->function_body);
        switchScope(previous);
    }
    return false;
}

void Bind::bindCtorInitializer(CtorInitializerAST *ast, Function *function)
{
    if (!ast)
        return;
    // The initializers are bound in the scope of the constructor, where the parameters they use
    // are: in «X(int a) : m(a) {}» the a is one of them.
    Scope *previous = switchScope(function);
    for (MemInitializerListAST *it = ast->member_initializer_list; it; it = it->next) {
        if (!it->value)
            continue;
        bindName(it->value->name);
        bindExpression(it->value->expression);
    }
    switchScope(previous);
}

namespace {

// «template class X<int>;» and its extern form: an explicit instantiation
// of a class, which declares nothing new.
bool isClassInstantiation(TemplateDeclarationAST *ast)
{
    SimpleDeclarationAST *simple = ast->declaration ? ast->declaration->asSimpleDeclaration()
                                                    : nullptr;
    // «template <> class X<int>;» has a less token and is a specialization, not an instantiation.
    // «template void f<int>();» has a declarator and is bound as usual.
    if (ast->less_token || !simple || simple->declarator_list || !simple->decl_specifier_list)
        return false;
    for (SpecifierListAST *it = simple->decl_specifier_list; it; it = it->next) {
        if (it->value && it->value->asElaboratedTypeSpecifier())
            return true;
    }
    return false;
}

} // namespace

bool Bind::visit(TemplateDeclarationAST *ast)
{
    // Bound as a declaration, the instance would hide the template's members
    // from lookup as a specialization without a body.
    if (isClassInstantiation(ast))
        return false;
    // Made without a name, because the name is that of the declaration inside, which is not bound
    // yet.
    Template *templ = control()->newTemplate(ast->firstToken(), nullptr);
    templ->setStartOffset(tokenStart(ast->firstToken()));
    templ->setEndOffset(tokenEnd(ast->lastToken() - 1));
    ast->symbol = templ;

    // Parameters and the templated declaration both become members of the template, as enterSymbol
    // adds to the current scope.
    Scope *previous = switchScope(templ);
    for (DeclarationListAST *it = ast->template_parameter_list; it; it = it->next)
        bindDeclaration(it->value);
    bindDeclaration(ast->declaration);
    switchScope(previous);

    // Takes location and name from the declaration inside. This has to happen before the template
    // is entered, since a scope finds its symbols by name. If nothing was declared, the template
    // stays unnamed at its first token.
    if (Symbol *declaration = templ->declaration()) {
        templ->setSourceLocation(declaration->sourceLocation(), translationUnit());
        templ->setName(declaration->name());
    }
    enterSymbol(templ);
    return false;
}

template <typename Parameter>
bool Bind::bindTypeParameter(Parameter *ast)
{
    const unsigned sourceLocation = nameLocation(ast->name, ast->firstToken());
    const Name *name = bindName(ast->name);
    // The type is the default argument, the int of «typename T = int».
    const FullySpecifiedType type = bindExpression(ast->type_id);
    TypenameArgument *argument = control()->newTypenameArgument(sourceLocation, name);
    argument->setType(type);
    ast->symbol = argument;
    enterSymbol(argument);
    return false;
}

bool Bind::visit(TypenameTypeParameterAST *ast)
{
    return bindTypeParameter(ast);
}

// The parameter list of a template template parameter is not bound.
bool Bind::visit(TemplateTypeParameterAST *ast)
{
    bindTypeParameter(ast);
    // Sets a template template parameter apart from a plain type parameter, as both are a
    // TypenameArgument.
    if (ast->symbol)
        ast->symbol->setTemplateParameter(true);
    return false;
}

bool Bind::visit(NamespaceAST *ast)
{
    // The resulting type is dropped; the attributes are bound for the sake of the nodes inside
    // them.
    bindSpecifiers(ast->attribute_list, FullySpecifiedType());
    const unsigned sourceLocation = ast->identifier_token ? ast->identifier_token
                                                          : ast->firstToken();
    // Each namespace block makes a symbol of its own, also when the same namespace is opened
    // again. An unnamed one has a null name and sits at its first token.
    Namespace *ns = control()->newNamespace(sourceLocation,
                                            ast->identifier_token
                                                ? identifier(ast->identifier_token)
                                                : nullptr);
    ns->setStartOffset(tokenEnd(sourceLocation));
    ns->setEndOffset(tokenEnd(ast->lastToken() - 1));
    if (ast->inline_token)
        ns->setInlineNamespace(true);
    ast->symbol = ns;
    enterSymbol(ns);

    Scope *previous = switchScope(ns);
    // The body is bound like any declaration. It does not switch the scope itself, so it has to be
    // switched around the call.
    bindDeclaration(ast->linkage_body);
    switchScope(previous);
    return false;
}

// Opens no scope: the declarations go to the namespace around the braces or, for «extern "C" { }»,
// to whatever scope that stands in.
bool Bind::visit(LinkageBodyAST *ast)
{
    for (DeclarationListAST *it = ast->declaration_list; it; it = it->next)
        bindDeclaration(it->value);
    return false;
}

bool Bind::visit(LinkageSpecificationAST *ast)
{
    bindDeclaration(ast->declaration);
    return false;
}

bool Bind::visit(NamespaceAliasDefinitionAST *ast)
{
    const unsigned sourceLocation = ast->namespace_name_token ? ast->namespace_name_token
                                                              : ast->firstToken();
    NamespaceAlias *alias = control()->newNamespaceAlias(
        sourceLocation, ast->namespace_name_token ? identifier(ast->namespace_name_token)
                                                  : nullptr);
    // The target is kept as a name and is not looked up here.
    alias->setNamespaceName(bindName(ast->name));
    enterSymbol(alias);
    return false;
}

bool Bind::visit(UsingAST *ast)
{
    const unsigned sourceLocation = nameLocation(ast->name, ast->firstToken());
    UsingDeclaration *symbol = control()->newUsingDeclaration(sourceLocation, bindName(ast->name));
    ast->symbol = symbol;
    enterSymbol(symbol);
    return false;
}

bool Bind::visit(UsingDirectiveAST *ast)
{
    const unsigned sourceLocation = nameLocation(ast->name, ast->firstToken());
    UsingNamespaceDirective *symbol
        = control()->newUsingNamespaceDirective(sourceLocation, bindName(ast->name));
    ast->symbol = symbol;
    enterSymbol(symbol);
    return false;
}

bool Bind::visit(AliasDeclarationAST *ast)
{
    // Without a name there is nothing to declare, and the location below reads it too.
    if (!ast->name)
        return false;
    const Name *name = bindName(ast->name);
    FullySpecifiedType type = bindExpression(ast->type_id);
    // Typedef is recorded both in the type and as the storage of the declaration, so that «using T
    // = int;» is known as a typedef from either.
    type.setTypedef(true);
    Declaration *declaration = control()->newDeclaration(ast->name->firstToken(), name);
    declaration->setType(type);
    declaration->setStorage(Symbol::Typedef);
    ast->symbol = declaration;
    if (currentScopeIsClass())
        declaration->setVisibility(Symbol::Visibility(m_memberVisibility));
    enterSymbol(declaration);
    return false;
}

bool Bind::visit(AccessDeclarationAST *ast)
{
    // What is set here stays in force for the members that follow, up to the next access
    // declaration; the class rule restores the outer values at its end.
    const int kind = tokenKind(ast->access_specifier_token);
    if (kind == T_PRIVATE)
        m_memberVisibility = Symbol::Private;
    else if (kind == T_PROTECTED || kind == T_Q_SIGNALS)
        m_memberVisibility = Symbol::Protected;
    else
        m_memberVisibility = Symbol::Public;

    // «private slots:» gives private visibility and slot methods. The last branch matters as well:
    // a plain «public:» after a signals section has to end the signals.
    if (ast->slots_token)
        m_qtMethodKind = Function::SlotMethod;
    else if (kind == T_Q_SIGNALS)
        m_qtMethodKind = Function::SignalMethod;
    else
        m_qtMethodKind = Function::NormalMethod;
    return false;
}

bool Bind::visit(EmptyDeclarationAST *ast)
{
    // An extra semicolon is reported in a class or namespace, not in other scopes such as a
    // function. One that came out of a macro expansion is passed over, as it does not stand in the
    // source at that place.
    if (m_currentScope && (m_currentScope->asClass() || m_currentScope->asNamespace())
        && !tokenAt(ast->semicolon_token).generatedByExpansion) {
        translationUnit()->warning(ast->semicolon_token, "extra `;'");
    }
    return false;
}

// An asm definition declares no name, so there is nothing to enter.
bool Bind::visit(AsmDefinitionAST *)
{
    return false;
}

bool Bind::visit(ExceptionDeclarationAST *ast)
{
    // The variable of «catch (const E &e)» becomes an Argument in the current scope, so the scope
    // of the handler has to be installed before this rule runs.
    enterSymbol(bindArgument(ast->type_specifier_list, ast->declarator, ast->firstToken()));
    return false;
}

} // namespace CPlusPlus
