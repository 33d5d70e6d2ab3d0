#include "resolveexpression.h"

#include "ast.h"
#include "classornamespace.h"
#include "control.h"
#include "cppmodelmanagerbase.h"
#include "createbindings.h"
#include "deprecatedgentemplateinstance.h"
#include "literals.h"
#include "lookupbudget.h"
#include "lookupcontext.h"
#include "names.h"
#include "overview.h"
#include "symbols.h"
#include "translationunit.h"
#include "types.h"

#include <QDebug>

#include <algorithm>

namespace CPlusPlus {

namespace {

TranslationUnit *expressionUnit(const LookupContext &context)
{
    const Document::Ptr document = context.expressionDocument();
    return document ? document->translationUnit() : nullptr;
}

Scope *expressionGlobalNamespace(const LookupContext &context)
{
    const Document::Ptr document = context.expressionDocument();
    return document ? document->globalNamespace() : nullptr;
}

// Keeps the first of equal items, in order.
QList<LookupItem> withoutDuplicates(const QList<LookupItem> &items)
{
    QList<LookupItem> unique;
    QSet<LookupItem> seen;
    for (const LookupItem &item : items) {
        if (seen.contains(item))
            continue;
        seen.insert(item);
        unique.append(item);
    }
    return unique;
}

FullySpecifiedType instantiate(const LookupContext &context, const Name *className,
                               Symbol *candidate)
{
    return DeprecatedGenTemplateInstance::typeOfMember(className, candidate,
                                                       context.bindings()->control());
}

int constnessScore(const FullySpecifiedType &a, const FullySpecifiedType &b)
{
    return a.isConst() == b.isConst() ? 2 : 1;
}

} // namespace

ResolveExpression::ResolveExpression(const LookupContext &context,
                                     const QSet<const Declaration *> &autoDeclarationsBeingResolved)
    : ASTVisitor(expressionUnit(context))
    , _context(context)
    , _bind(expressionUnit(context))
    , _autoDeclarationsBeingResolved(autoDeclarationsBeingResolved)
{
}

ResolveExpression::~ResolveExpression() = default;

QList<LookupItem> ResolveExpression::operator()(ExpressionAST *ast, Scope *scope)
{
    return resolve(ast, scope, false);
}

QList<LookupItem> ResolveExpression::resolveReference(ExpressionAST *ast, Scope *scope)
{
    return resolve(ast, scope, true);
}

QList<LookupItem> ResolveExpression::resolve(ExpressionAST *ast, Scope *scope, bool ref)
{
    // Without bindings (or a translation unit to make types in) nothing can
    // be typed.
    if (!scope || !_context.bindings() || !translationUnit())
        return {};
    LookupBudget::Step step(_context.bindings()->budget());
    if (step.spent())
        return {};

    Scope *previousScope = _scope;
    const bool previousReference = _reference;
    _scope = scope;
    _reference = ref;
    const QList<LookupItem> results = expression(ast);
    _scope = previousScope;
    _reference = previousReference;
    return results;
}

QList<LookupItem> ResolveExpression::expression(ExpressionAST *ast)
{
    const QList<LookupItem> previous = switchResults(QList<LookupItem>());
    accept(ast);
    return withoutDuplicates(switchResults(previous));
}

QList<LookupItem> ResolveExpression::switchResults(const QList<LookupItem> &results)
{
    const QList<LookupItem> previous = _results;
    _results = results;
    return previous;
}

void ResolveExpression::addResult(const FullySpecifiedType &ty, Scope *scope,
                                  ClassOrNamespace *binding)
{
    LookupItem item;
    item.setType(ty);
    item.setScope(scope);
    item.setBinding(binding);
    _results.append(item);
}

void ResolveExpression::addResults(const QList<LookupItem> &items)
{
    _results += items;
}

bool ResolveExpression::visit(IdExpressionAST *ast)
{
    accept(ast->name);
    return false;
}

bool ResolveExpression::visit(BinaryExpressionAST *ast)
{
    QtMethodAST *qtMethod = ast->right_expression ? ast->right_expression->asQtMethod() : nullptr;
    if (!qtMethod || tokenKind(ast->operator_token) != T_COMMA) {
        accept(ast->left_expression);
        return false;
    }

    // connect(obj, SIGNAL(done()), ...): the method named in the class of obj.
    if (ast->left_expression && ast->left_expression->asQtMethod())
        thisObject();
    else
        accept(ast->left_expression);

    DeclaratorAST *declarator = qtMethod->declarator;
    DeclaratorIdAST *declaratorId = declarator && declarator->core_declarator
            ? declarator->core_declarator->asDeclaratorId() : nullptr;
    if (!declaratorId || !declaratorId->name || !declaratorId->name->name)
        return false;
    if (ClassOrNamespace *binding = baseExpression(_results, T_ARROW)) {
        _results.clear();
        addResults(binding->find(declaratorId->name->name));
    }
    return false;
}

bool ResolveExpression::visit(CastExpressionAST *ast)
{
    addResult(_bind.bindExpressionInScope(ast->type_id, expressionGlobalNamespace(_context)),
              _scope);
    return false;
}

bool ResolveExpression::visit(ConditionAST *)
{
    return false;
}

bool ResolveExpression::visit(ConditionalExpressionAST *ast)
{
    if (ast->left_expression)
        accept(ast->left_expression);
    else
        accept(ast->right_expression);
    return false;
}

bool ResolveExpression::visit(CppCastExpressionAST *ast)
{
    addResult(_bind.bindExpressionInScope(ast->type_id, expressionGlobalNamespace(_context)),
              _scope);
    return false;
}

bool ResolveExpression::visit(DeleteExpressionAST *)
{
    addResult(control()->voidType(), _scope);
    return false;
}

bool ResolveExpression::visit(ArrayInitializerAST *)
{
    return false;
}

bool ResolveExpression::visit(NewExpressionAST *ast)
{
    if (ast->new_type_id) {
        const FullySpecifiedType ty
                = _bind.bindNewTypeIdInScope(ast->new_type_id, expressionGlobalNamespace(_context));
        addResult(control()->pointerType(ty), _scope);
    }
    return false;
}

bool ResolveExpression::visit(TypeidExpressionAST *)
{
    const Name *stdName = control()->qualifiedNameId(nullptr, control()->identifier("std"));
    const Name *typeInfoName
            = control()->qualifiedNameId(stdName, control()->identifier("type_info"));
    addResult(control()->namedType(typeInfoName), _scope);
    return false;
}

bool ResolveExpression::visit(TypenameCallExpressionAST *)
{
    return false;
}

bool ResolveExpression::visit(TypeConstructorCallAST *)
{
    return false;
}

bool ResolveExpression::visit(SizeofExpressionAST *)
{
    FullySpecifiedType ty(control()->integerType(IntegerType::Int));
    ty.setUnsigned(true);
    addResult(ty, _scope);
    return false;
}

bool ResolveExpression::visit(PointerLiteralAST *)
{
    addResult(control()->integerType(IntegerType::Int), _scope);
    return false;
}

bool ResolveExpression::visit(NumericLiteralAST *ast)
{
    Type *type = nullptr;
    bool isUnsigned = false;
    switch (tokenKind(ast->literal_token)) {
    case T_CHAR_LITERAL:
        type = control()->integerType(IntegerType::Char);
        break;
    case T_WIDE_CHAR_LITERAL:
        type = control()->integerType(IntegerType::WideChar);
        break;
    case T_UTF16_CHAR_LITERAL:
        type = control()->integerType(IntegerType::Char16);
        break;
    case T_UTF32_CHAR_LITERAL:
        type = control()->integerType(IntegerType::Char32);
        break;
    default:
        if (const NumericLiteral *literal = numericLiteral(ast->literal_token)) {
            isUnsigned = literal->isUnsignedSuffix();
            if (literal->isFloat())
                type = control()->floatType(FloatType::Float);
            else if (literal->isDouble())
                type = control()->floatType(FloatType::Double);
            else if (literal->isLongDouble())
                type = control()->floatType(FloatType::LongDouble);
            else if (literal->isLong())
                type = control()->integerType(IntegerType::Long);
            else if (literal->isLongLong())
                type = control()->integerType(IntegerType::LongLong);
            else
                type = control()->integerType(IntegerType::Int);
        }
        break;
    }
    FullySpecifiedType ty(type);
    ty.setUnsigned(isUnsigned);
    addResult(ty, _scope);
    return false;
}

bool ResolveExpression::visit(BoolLiteralAST *)
{
    addResult(control()->integerType(IntegerType::Bool), _scope);
    return false;
}

bool ResolveExpression::visit(ThisExpressionAST *)
{
    thisObject();
    return false;
}

void ResolveExpression::thisObject()
{
    for (Scope *scope = _scope; scope; scope = scope->enclosingScope()) {
        Function *function = scope->asFunction();
        if (!function)
            continue;
        if (Class *klass = function->enclosingClass()) {
            addResult(control()->pointerType(control()->namedType(klass->name())),
                      function->enclosingScope());
            return;
        }
        const QualifiedNameId *qualified
                = function->name() ? function->name()->asQualifiedNameId() : nullptr;
        if (qualified) {
            if (qualified->base()) {
                addResult(control()->pointerType(control()->namedType(qualified->base())),
                          function->enclosingScope());
            }
            return;
        }
    }
}

bool ResolveExpression::visit(NestedExpressionAST *ast)
{
    accept(ast->expression);
    return false;
}

bool ResolveExpression::visit(StringLiteralAST *ast)
{
    int kind = IntegerType::Char;
    switch (tokenKind(ast->literal_token)) {
    case T_WIDE_STRING_LITERAL:
        kind = IntegerType::WideChar;
        break;
    case T_UTF16_STRING_LITERAL:
        kind = IntegerType::Char16;
        break;
    case T_UTF32_STRING_LITERAL:
        kind = IntegerType::Char32;
        break;
    default:
        break;
    }
    FullySpecifiedType charTy(control()->integerType(kind));
    charTy.setConst(true);
    addResult(control()->pointerType(charTy), _scope);
    return false;
}

bool ResolveExpression::visit(ThrowExpressionAST *)
{
    return false;
}

bool ResolveExpression::visit(TypeIdAST *)
{
    return false;
}

bool ResolveExpression::visit(UnaryExpressionAST *ast)
{
    accept(ast->expression);
    const int op = tokenKind(ast->unary_op_token);
    if (op == T_AMPER) {
        for (LookupItem &item : _results) {
            FullySpecifiedType ty = item.type();
            ty.setType(control()->pointerType(ty));
            item.setType(ty);
        }
        return false;
    }
    if (op != T_STAR)
        return false;

    for (int i = 0; i < _results.size();) {
        LookupItem &item = _results[i];
        FullySpecifiedType ty = item.type();
        NamedType *namedTy = ty->asNamedType();
        if (namedTy) {
            const QList<LookupItem> types = _context.lookup(namedTy->name(), item.scope());
            if (!types.isEmpty())
                ty = types.first().type();
        }
        bool kept = false;
        if (PointerType *pointerTy = ty->asPointerType()) {
            item.setType(pointerTy->elementType());
            kept = true;
        } else if (namedTy) {
            kept = dereferenceThroughOperator(&item, namedTy);
        }
        if (kept)
            ++i;
        else
            _results.removeAt(i);
    }
    return false;
}

bool ResolveExpression::dereferenceThroughOperator(LookupItem *item,
                                                   const NamedType *namedType) const
{
    ClassOrNamespace *binding
            = _context.lookupType(namedType->name(), item->scope(), item->binding());
    if (!binding)
        return false;
    const Name *starOp = control()->operatorNameId(OperatorNameId::StarOp);
    for (const LookupItem &candidate : binding->lookup(starOp)) {
        Symbol *overload = candidate.declaration();
        Function *function = overload ? overload->type()->asFunctionType() : nullptr;
        if (!function || !function->maybeValidPrototype(0))
            continue;
        const FullySpecifiedType instance
                = instantiate(_context, binding->templateId(), overload);
        if (Function *proto = instance->asFunctionType()) {
            item->setType(proto->returnType().simplified());
            item->setScope(proto->enclosingScope());
            return true;
        }
    }
    return false;
}

bool ResolveExpression::visit(CompoundLiteralAST *ast)
{
    accept(ast->type_id);
    return false;
}

bool ResolveExpression::visit(CompoundExpressionAST *ast)
{
    CompoundStatementAST *compound = ast->statement ? ast->statement->asCompoundStatement()
                                                    : nullptr;
    if (!compound)
        return false;
    StatementAST *last = nullptr;
    for (StatementListAST *it = compound->statement_list; it; it = it->next) {
        if (it->value)
            last = it->value;
    }
    accept(last);
    return false;
}

bool ResolveExpression::visit(LambdaExpressionAST *ast)
{
    accept(ast->statement);
    return false;
}

bool ResolveExpression::visit(ReturnStatementAST *ast)
{
    accept(ast->expression);
    return false;
}

bool ResolveExpression::visit(QualifiedNameAST *ast)
{
    if (ast->name)
        addResults(_context.lookup(ast->name, _scope));
    return false;
}

bool ResolveExpression::visit(OperatorFunctionIdAST *)
{
    return false;
}

bool ResolveExpression::visit(ConversionFunctionIdAST *)
{
    return false;
}

bool ResolveExpression::visit(DestructorNameAST *)
{
    addResult(control()->voidType(), _scope);
    return false;
}

bool ResolveExpression::visit(TemplateIdAST *ast)
{
    addResults(_context.lookup(ast->name, _scope));
    return false;
}

bool ResolveExpression::visit(CallAST *ast)
{
    const QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    if (ast->base_expression && ast->base_expression->asLambdaExpression()) {
        addResults(baseResults);
        return false;
    }

    int argumentCount = 0;
    QList<QList<LookupItem>> arguments;
    for (ExpressionListAST *it = ast->argument_list; it; it = it->next) {
        ++argumentCount;
        if (_reference)
            arguments.append(resolve(it->value, _scope));
    }

    if (_reference)
        rankCall(baseResults, arguments);
    else
        addCallResults(baseResults, argumentCount);
    return false;
}

void ResolveExpression::rankCall(const QList<LookupItem> &baseResults,
                                 const QList<QList<LookupItem>> &arguments)
{
    QList<QPair<int, LookupItem>> ranked;
    for (const LookupItem &base : baseResults) {
        Function *function = base.type()->asFunctionType();
        if (!function || !function->maybeValidPrototype(arguments.size()))
            continue;
        int score = 0;
        for (int i = 0; i < function->argumentCount(); ++i) {
            if (i >= arguments.size()) {
                score += 2; // a defaulted parameter
                continue;
            }
            const QList<LookupItem> &actual = arguments.at(i);
            if (actual.isEmpty())
                continue;
            if (Symbol *formal = function->argumentAt(i))
                score += argumentMatchScore(actual.first().type(), formal->type());
        }
        ranked.append(qMakePair(score, base));
    }
    if (ranked.isEmpty()) {
        addResults(baseResults);
        return;
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const QPair<int, LookupItem> &a, const QPair<int, LookupItem> &b) {
                         return a.first > b.first;
                     });
    for (const QPair<int, LookupItem> &candidate : ranked)
        _results.append(candidate.second);
}

void ResolveExpression::addCallResults(const QList<LookupItem> &baseResults, int argumentCount)
{
    const Name *callOp = control()->operatorNameId(OperatorNameId::FunctionCallOp);
    for (const LookupItem &base : baseResults) {
        const FullySpecifiedType ty = base.type().simplified();
        Scope *scope = base.scope();
        if (NamedType *namedTy = ty->asNamedType()) {
            ClassOrNamespace *binding = _context.lookupType(namedTy->name(), scope);
            if (!binding)
                continue;
            for (const LookupItem &candidate : binding->lookup(callOp)) {
                Symbol *overload = candidate.declaration();
                Function *function = overload ? overload->type()->asFunctionType() : nullptr;
                if (!function || !function->maybeValidPrototype(argumentCount))
                    continue;
                const FullySpecifiedType instance
                        = instantiate(_context, namedTy->name(), overload);
                if (Function *proto = instance->asFunctionType())
                    addResult(proto->returnType().simplified(), scope);
            }
        } else if (Function *function = ty->asFunctionType()) {
            if (function->maybeValidPrototype(argumentCount))
                addResult(function->returnType().simplified(), scope, base.binding());
        } else if (Class *klass = ty->asClassType()) {
            addResult(control()->namedType(klass->name()), scope);
        } else if (Template *templ = ty->asTemplateType()) {
            Symbol *declaration = templ->declaration();
            Function *function = declaration ? declaration->asFunction() : nullptr;
            if (function && function->maybeValidPrototype(argumentCount))
                addResult(function->returnType().simplified(), scope);
        }
    }
}

int ResolveExpression::argumentMatchScore(const FullySpecifiedType &actual,
                                          const FullySpecifiedType &formal)
{
    if (actual->match(formal.type()))
        return constnessScore(actual, formal);

    const FullySpecifiedType actualSimplified = actual.simplified();
    const FullySpecifiedType formalSimplified = formal.simplified();
    if (actualSimplified->match(formalSimplified.type()))
        return constnessScore(actualSimplified, formalSimplified);

    PointerType *actualPointer = actual->asPointerType();
    PointerType *formalPointer = formal->asPointerType();
    if (actualPointer && formalPointer) {
        const FullySpecifiedType actualElement = actualPointer->elementType();
        const FullySpecifiedType formalElement = formalPointer->elementType();
        if (actualElement->match(formalElement.type()))
            return constnessScore(actualElement, formalElement);
    }
    return 0;
}

bool ResolveExpression::visit(ArrayAccessAST *ast)
{
    const QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    const Name *subscriptOp = control()->operatorNameId(OperatorNameId::ArrayAccessOp);
    TypedefsResolver typedefsResolver(_context);
    for (const LookupItem &result : baseResults) {
        FullySpecifiedType ty = result.type().simplified();
        Scope *scope = result.scope();
        typedefsResolver.resolve(&ty, &scope, result.binding());

        if (PointerType *pointerTy = ty->asPointerType()) {
            addResult(pointerTy->elementType().simplified(), scope);
        } else if (ArrayType *arrayTy = ty->asArrayType()) {
            addResult(arrayTy->elementType().simplified(), scope);
        } else if (NamedType *namedTy = ty->asNamedType()) {
            ClassOrNamespace *binding = _context.lookupType(namedTy->name(), scope);
            if (!binding)
                continue;
            for (const LookupItem &candidate : binding->lookup(subscriptOp)) {
                Symbol *overload = candidate.declaration();
                if (!overload || !overload->type()->isFunctionType())
                    continue;
                const FullySpecifiedType instance
                        = instantiate(_context, namedTy->name(), overload);
                if (Function *proto = instance->asFunctionType())
                    addResult(proto->returnType().simplified(), scope);
            }
        }
    }
    return false;
}

bool ResolveExpression::visit(PostIncrDecrAST *ast)
{
    _results = resolve(ast->base_expression, _scope);
    return false;
}

bool ResolveExpression::visit(MemberAccessAST *ast)
{
    const QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    const Name *memberName = ast->member_name ? ast->member_name->name : nullptr;
    if (!memberName)
        return false;
    if (ClassOrNamespace *binding = baseExpression(baseResults, tokenKind(ast->access_token)))
        addResults(binding->lookup(memberName));
    return false;
}

ClassOrNamespace *ResolveExpression::baseExpression(const QList<LookupItem> &baseResults,
                                                    int accessOp,
                                                    bool *replacedDotOperator) const
{
    if (!_context.bindings())
        return nullptr;
    LookupBudget::Step step(_context.bindings()->budget());
    if (step.spent())
        return nullptr;

    if (debugLookupContext)
        qDebug() << "In ResolveExpression::baseExpression with" << baseResults.size()
                 << "results...";
    const Overview overview;
    TypedefsResolver typedefsResolver(_context);
    int tried = 0;
    for (const LookupItem &result : baseResults) {
        Scope *scope = result.scope();
        if (!scope)
            continue;
        FullySpecifiedType ty = result.type().simplified();
        const FullySpecifiedType first = ty;
        if (debugLookupContext) {
            qDebug("trying result #%d", ++tried);
            qDebug() << "- before typedef resolving we have:" << overview.prettyType(ty);
        }
        typedefsResolver.resolve(&ty, &scope, result.binding());
        if (debugLookupContext)
            qDebug() << "-  after typedef resolving:" << overview.prettyType(ty);

        if (accessOp == T_ARROW) {
            if (PointerType *pointerTy = ty->asPointerType()) {
                const FullySpecifiedType element = pointerTy->elementType();
                if (ClassOrNamespace *binding
                        = bindingFromInstantiationOrigin(result.binding(), element)) {
                    return binding;
                }
                if (ClassOrNamespace *binding = bindingOfType(element, scope))
                    return binding;
            } else if (ClassOrNamespace *binding
                       = arrowBinding(result, ty, scope, typedefsResolver.binding())) {
                return binding;
            }
        } else if (accessOp == T_DOT) {
            if (replacedDotOperator) {
                *replacedDotOperator = first->isPointerType() || ty->isPointerType();
                if (PointerType *pointerTy = ty->asPointerType())
                    ty = pointerTy->elementType();
            }
            if (ClassOrNamespace *binding = bindingFromInstantiationOrigin(result.binding(), ty))
                return binding;
            ClassOrNamespace *enclosing = result.binding() && result.binding()->instantiationOrigin()
                    ? result.binding() : nullptr;
            if (ClassOrNamespace *binding = bindingOfType(ty, scope, enclosing))
                return binding;
        }
    }
    return nullptr;
}

ClassOrNamespace *ResolveExpression::arrowBinding(const LookupItem &result,
                                                  const FullySpecifiedType &ty,
                                                  Scope *scope,
                                                  ClassOrNamespace *typedefBinding) const
{
    ClassOrNamespace *binding = bindingFromInstantiationOrigin(result.binding(), ty);
    // A typedef met inside an instance (a container's iterator) names its
    // type with the instance's arguments: look it up from there first.
    if (!binding && typedefBinding && typedefBinding != result.binding()
            && typedefBinding->instantiationOrigin()) {
        binding = bindingOfType(ty, scope, typedefBinding);
    }
    if (!binding)
        binding = bindingOfType(ty, scope, result.binding());
    if (!binding)
        return nullptr;

    const Name *arrowOp = control()->operatorNameId(OperatorNameId::ArrowOp);
    TypedefsResolver typedefsResolver(_context);
    for (const LookupItem &candidate : binding->lookup(arrowOp)) {
        Symbol *overload = candidate.declaration();
        if (!overload || !overload->type()->isFunctionType())
            continue;
        Scope *functionScope = overload->enclosingScope();
        const FullySpecifiedType instance
                = instantiate(_context, binding->templateId(), overload);
        Function *function = instance->asFunctionType();
        if (!function)
            continue;
        FullySpecifiedType returnTy = function->returnType().simplified();
        typedefsResolver.resolve(&returnTy, &functionScope, candidate.binding());
        if (!returnTy->isPointerType() && !returnTy->isNamedType())
            continue;
        if (PointerType *pointerTy = returnTy->asPointerType())
            returnTy = pointerTy->elementType();

        if (ClassOrNamespace *found = bindingOfType(returnTy, functionScope))
            return found;
        if (scope != functionScope) {
            if (ClassOrNamespace *found = bindingOfType(returnTy, scope))
                return found;
        }
        if (ClassOrNamespace *origin = binding->instantiationOrigin()) {
            for (Symbol *originSymbol : origin->symbols()) {
                Scope *originScope = originSymbol->asScope();
                if (!originScope || originScope == scope || originScope == functionScope)
                    continue;
                if (ClassOrNamespace *found = bindingOfType(returnTy, originScope))
                    return found;
            }
        }
    }
    return nullptr;
}

ClassOrNamespace *ResolveExpression::bindingOfType(const FullySpecifiedType &type, Scope *scope,
                                                   ClassOrNamespace *enclosingBinding) const
{
    const FullySpecifiedType ty = type.simplified();
    if (Class *klass = ty->asClassType()) {
        if (scope && scope->isBlock()) {
            if (ClassOrNamespace *binding
                    = _context.lookupType(klass->name(), scope, enclosingBinding)) {
                return binding;
            }
        }
        return _context.lookupType(static_cast<Symbol *>(klass), enclosingBinding);
    }
    if (NamedType *namedTy = ty->asNamedType())
        return _context.lookupType(namedTy->name(), scope, enclosingBinding);
    if (Function *function = ty->asFunctionType())
        return bindingOfType(function->returnType(), scope);
    return nullptr;
}

ClassOrNamespace *ResolveExpression::bindingFromInstantiationOrigin(
        ClassOrNamespace *binding, const FullySpecifiedType &type) const
{
    ClassOrNamespace *origin = binding ? binding->instantiationOrigin() : nullptr;
    if (!origin)
        return nullptr;
    for (Symbol *symbol : origin->symbols()) {
        if (Scope *scope = symbol->asScope()) {
            if (ClassOrNamespace *found = bindingOfType(type, scope))
                return found;
        }
    }
    return nullptr;
}

bool ResolveExpression::visit(ObjCMessageExpressionAST *ast)
{
    const QList<LookupItem> receiverResults = resolve(ast->receiver_expression, _scope);
    const Name *selector = ast->selector ? ast->selector->name : nullptr;
    if (!selector)
        return false;
    for (const LookupItem &result : receiverResults) {
        const FullySpecifiedType ty = result.type().simplified();
        ClassOrNamespace *binding = nullptr;
        if (ObjCClass *klass = ty->asObjCClassType()) {
            binding = _context.lookupType(static_cast<Symbol *>(klass));
        } else if (PointerType *pointerTy = ty->asPointerType()) {
            if (NamedType *namedTy = pointerTy->elementType()->asNamedType())
                binding = _context.lookupType(namedTy->name(), result.scope());
        }
        if (!binding)
            continue;
        for (const LookupItem &found : binding->find(selector)) {
            // A method declared without a body is a declaration of method type.
            Symbol *declaration = found.declaration();
            ObjCMethod *method = declaration ? declaration->asObjCMethod() : nullptr;
            if (!method && declaration)
                method = declaration->type()->asObjCMethodType();
            if (method)
                addResult(method->returnType(), result.scope());
        }
    }
    return false;
}

} // namespace CPlusPlus
