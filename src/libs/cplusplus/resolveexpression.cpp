/*
 * Works out the types of a C++ expression by walking its syntax tree. The visit methods append
 * candidates to the shared _results list and walk the children they need themselves; resolve()
 * sets _scope and _reference for the walk and puts the old values back, so one object can resolve
 * nested expressions. A subexpression whose results must stay apart goes through resolve() or
 * switchResults(). Calls and member accesses resolve their base first, then turn its type into a
 * class binding through typedefs, overloaded operators and template instances, and look the member
 * up there. With _reference set, a call is ranked by rankCall() instead of yielding return types.
 */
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

// Null when the context has no expression document. The constructor passes that on, and resolve()
// tests translationUnit() before a type is made.
TranslationUnit *expressionUnit(const LookupContext &context)
{
    const Document::Ptr document = context.expressionDocument();
    return document ? document->translationUnit() : nullptr;
}

// Casts and new expressions bind their type ids in this scope, while the resulting item gets
// _scope, from which the names in the type are looked up later.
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
        // The set answers the membership test and the list keeps the order. The order matters:
        // applyArithmeticConversions() and visit(MemberAccessAST) read the first result of a list.
        if (seen.contains(item))
            continue;
        seen.insert(item);
        unique.append(item);
    }
    return unique;
}

// Gives the candidate's type with the template arguments of className put in, so that T
// &operator[](int) seen through Vec<Foo> returns Foo &. The name can be null:
// dereferenceThroughOperator() and arrowBinding() pass the template id of a class that may have
// none.
FullySpecifiedType instantiate(const LookupContext &context, const Name *className,
                               Symbol *candidate)
{
    return DeprecatedGenTemplateInstance::typeOfMember(className, candidate,
                                                       context.bindings()->control());
}

// Operators whose operands meet in a common type. For a kind not listed here, << for one,
// visit(BinaryExpressionAST) leaves the results of the left operand as they are.
bool isArithmeticOperator(int kind)
{
    switch (kind) {
    case T_PLUS: case T_MINUS: case T_STAR: case T_SLASH: case T_PERCENT:
    case T_AMPER: case T_PIPE: case T_CARET:
        return true;
    default:
        return false;
    }
}

// The rank of an arithmetic type after the integral promotions, floating
// types above every integer; -1 for any other type.
int arithmeticRank(const FullySpecifiedType &ty)
{
    // The offset of 10 keeps floating ranks above the integer ranks 1 to 3.
    // applyArithmeticConversions() relies on this gap when it tests for a rank below 10 before it
    // sets the sign.
    if (FloatType *floatTy = ty->asFloatType())
        return 10 + floatTy->kind();
    if (IntegerType *integerTy = ty->asIntegerType()) {
        switch (integerTy->kind()) {
        case IntegerType::Long: return 2;
        case IntegerType::LongLong: return 3;
        // Types such as bool, char and short promote to int, so they share its rank.
        default: return 1;
        }
    }
    return -1;
}

// The function an item declares; a member function template's own.
Function *functionOf(const LookupItem &item)
{
    // A template's item declares the Template, with the function one step inside it. The result is
    // null for an item without a declaration and for one whose type is not a function's, so
    // callers must test it.
    Symbol *declaration = item.declaration();
    if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
        declaration = templ->declaration();
    return declaration ? declaration->type()->asFunctionType() : nullptr;
}

// Member functions in the order an object of that constness calls them:
// those qualified as the object is first; on a const object the others are
// left out while any const one remains.
QList<LookupItem> forObject(const QList<LookupItem> &candidates, bool constObject)
{
    QList<LookupItem> preferred;
    QList<LookupItem> others;
    for (const LookupItem &candidate : candidates) {
        // Items that declare no function, data members for instance, count as fitting, so they are
        // not lost on a const object.
        Function *function = functionOf(candidate);
        if (!function || function->isConst() == constObject)
            preferred.append(candidate);
        else
            others.append(candidate);
    }
    // With f() and f() const as candidates, a const object leaves f() const alone, while a
    // non-const one gives f() first and f() const after it. If a const object finds no fitting
    // candidate, the whole list is returned in its old order rather than nothing.
    if (constObject && !preferred.isEmpty())
        return preferred;
    return preferred + others;
}

// Member functions in the order an object of that value category calls
// them: those qualified "&&" go last for an lvalue, those qualified "&" for
// an rvalue.
QList<LookupItem> forValueCategory(const QList<LookupItem> &candidates, bool rvalue)
{
    // Candidates with the unfit qualifier move to the end and none is dropped. Both parts keep
    // their order, so the const order that forObject() made before still holds within them. For an
    // rvalue, value() & and value() && come out as value() &&, value() &.
    const Function::RefQualifier unfit = rvalue ? Function::LvalueRefQualifier
                                                : Function::RvalueRefQualifier;
    QList<LookupItem> preferred;
    QList<LookupItem> others;
    for (const LookupItem &candidate : candidates) {
        Function *function = functionOf(candidate);
        if (function && function->refQualifier() == unfit)
            others.append(candidate);
        else
            preferred.append(candidate);
    }
    return preferred + others;
}

// Lets visit(MemberAccessAST) leave out isRvalueObject(), which resolves the callee of a call once
// more, when no candidate has a qualifier that the answer could sort by.
bool anyRefQualified(const QList<LookupItem> &candidates)
{
    for (const LookupItem &candidate : candidates) {
        Function *function = functionOf(candidate);
        if (function && function->refQualifier() != Function::NoRefQualifier)
            return true;
    }
    return false;
}

// Whether an object of this type is const; through one pointer for "->".
bool isConstObject(const FullySpecifiedType &type, bool throughPointer)
{
    // In p->f() the object is *p: for const Foo *p the constness is that of the element type, and
    // a const pointer to a plain Foo gives false. A type that is no pointer, such as a smart
    // pointer class, gives false too.
    const FullySpecifiedType ty = type.simplified();
    if (!throughPointer)
        return ty.isConst();
    PointerType *pointer = ty->asPointerType();
    return pointer && pointer->elementType().isConst();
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

// Gives the types the expression can have; a call yields what its candidates return.
QList<LookupItem> ResolveExpression::operator()(ExpressionAST *ast, Scope *scope)
{
    return resolve(ast, scope, false);
}

// Gives what the expression names. With _reference set, visit(CallAST) types the arguments and
// ranks the callees, and templateResults() points a class template's name at the partial
// specialization its arguments choose.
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
    // Nested calls of resolve() and baseExpression() draw on one budget held by the bindings. When
    // it is spent the outcome is an empty list, so callers have to read an empty list as "not
    // known" and not as proof that nothing is there.
    LookupBudget::Step step(_context.bindings()->budget());
    if (step.spent())
        return {};

    // Visit methods call resolve() for subexpressions, which may come with another scope or flag.
    // Without the restore below, the rest of the outer visit would go on with the inner values.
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
    // The walk starts from an empty list and the caller's list is put back afterwards, so results
    // gathered so far neither mix with the new ones nor get lost.
    const QList<LookupItem> previous = switchResults(QList<LookupItem>());
    accept(ast);
    return withoutDuplicates(switchResults(previous));
}

QList<LookupItem> ResolveExpression::switchResults(const QList<LookupItem> &results)
{
    // Qt's lists share their data until one is changed, so this exchange stays cheap for long
    // lists too.
    const QList<LookupItem> previous = _results;
    _results = results;
    return previous;
}

// Sets a type but no declaration, so readers of the results must test declaration() for null. The
// binding, where given, is the class or instance from which the names in the type are to be looked
// up.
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
    const int kind = tokenKind(ast->operator_token);
    if (!qtMethod || kind != T_COMMA) {
        // The left operand's results stand unless both operands are arithmetic. A sum of two
        // objects of a string class thus keeps the left one's type, and 1 + 2.0 is replaced by
        // double.
        accept(ast->left_expression);
        if (isArithmeticOperator(kind) && ast->right_expression)
            applyArithmeticConversions(ast->right_expression);
        return false;
    }

    // connect(obj, SIGNAL(done()), ...): the method named in the class of obj.
    if (ast->left_expression && ast->left_expression->asQtMethod())
        thisObject();
    else
        accept(ast->left_expression);

    // For a SLOT() that directly follows a SIGNAL(), the left side is itself a Qt method and names
    // no receiver, which is why the results were taken from the enclosing object there.
    DeclaratorAST *declarator = qtMethod->declarator;
    DeclaratorIdAST *declaratorId = declarator && declarator->core_declarator
            ? declarator->core_declarator->asDeclaratorId() : nullptr;
    if (!declaratorId || !declaratorId->name || !declaratorId->name->name)
        return false;
    // The receiver is handed over as a pointer, hence T_ARROW. Its own results are cleared only
    // once its class is known, and the methods found there take their place; otherwise the
    // receiver's results stay.
    if (ClassOrNamespace *binding = baseExpression(_results, T_ARROW)) {
        _results.clear();
        addResults(binding->find(declaratorId->name->name));
    }
    return false;
}

// Reduces an operand to a type that arithmeticRank() can judge: with typedef double Real, an
// operand of type const Real & ends as double. A named type that is no typedef, a class for
// instance, stays named and gets rank -1. The item itself is not changed.
FullySpecifiedType ResolveExpression::arithmeticType(const LookupItem &item) const
{
    FullySpecifiedType ty = item.type().simplified();
    if (ReferenceType *referenceTy = ty->asReferenceType())
        ty = referenceTy->elementType().simplified();
    if (ty->asNamedType()) {
        Scope *scope = item.scope();
        TypedefsResolver(_context).resolve(&ty, &scope, item.binding());
        ty = ty.simplified();
    }
    return ty;
}

// Two arithmetic operands meet in their common type, so "1 / 2.0" is a
// double whichever side holds the double; the right operand is typed only
// when the left one is arithmetic.
void ResolveExpression::applyArithmeticConversions(ExpressionAST *right)
{
    if (_results.isEmpty())
        return;
    // Only the first result of each operand is considered. The left one's results stay in _results
    // while the right operand is resolved, since resolve() works on a list of its own.
    const FullySpecifiedType leftTy = arithmeticType(_results.first());
    const int leftRank = arithmeticRank(leftTy);
    if (leftRank < 0)
        return;
    const QList<LookupItem> rightResults = resolve(right, _scope);
    if (rightResults.isEmpty())
        return;
    const FullySpecifiedType rightTy = arithmeticType(rightResults.first());
    const int rightRank = arithmeticRank(rightTy);
    if (rightRank < 0)
        return;

    const FullySpecifiedType *common = rightRank > leftRank ? &rightTy : &leftTy;
    // Worked through: in 1 / 2.0 the left rank is 1 and the right at least 10, so the right type,
    // double, is common. In 1L + 2 the ranks are 2 and 1, which gives long. In 1u + 1L the
    // unsigned operand has the lower rank, so the result is a signed long.
    const int rank = std::max(leftRank, rightRank);
    // For rank 1 the type is int and not that of an operand: 'a' + 'b' is an int. Otherwise the
    // bare type is taken, which drops const and the sign, so the sign has to be set again below.
    FullySpecifiedType ty = rank == 1 ? FullySpecifiedType(control()->integerType(IntegerType::Int))
                                      : FullySpecifiedType(common->type());
    // Of two integers of one rank the unsigned one wins.
    if (rank < 10)
        ty.setUnsigned((leftRank == rank && leftTy.isUnsigned())
                       || (rightRank == rank && rightTy.isUnsigned()));
    // Read before the list is cleared, which destroys the item the scope comes from.
    Scope *scope = _results.first().scope();
    _results.clear();
    addResult(ty, scope);
}

bool ResolveExpression::visit(CastExpressionAST *ast)
{
    // The type id alone decides, so the operand is not visited and its types do not get among the
    // results.
    addResult(_bind.bindExpressionInScope(ast->type_id, expressionGlobalNamespace(_context)),
              _scope);
    return false;
}

bool ResolveExpression::visit(ConditionAST *)
{
    // Adds nothing, and by returning false keeps the walk out of the children, whose types would
    // otherwise land in _results as if they were the type of the whole. Other visit methods with
    // just this line work the same way.
    return false;
}

bool ResolveExpression::visit(ConditionalExpressionAST *ast)
{
    // The condition is not visited, as its type does not take part in the result. For c ? 1 : 2.0
    // the conversions give double; where the alternatives are not both arithmetic, the results of
    // the first one stand.
    if (ast->left_expression) {
        accept(ast->left_expression);
        // Two arithmetic alternatives meet in their common type too.
        if (ast->right_expression)
            applyArithmeticConversions(ast->right_expression);
    } else {
        // GNU's a ?: b has no middle operand, so the type is taken from the last one.
        accept(ast->right_expression);
    }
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
    // The type is merely named here. Its members can be found later if a lookup from _scope
    // reaches a declaration of std::type_info, that is, if the header declaring it is known.
    const Name *stdName = control()->qualifiedNameId(nullptr, control()->identifier("std"));
    const Name *typeInfoName
            = control()->qualifiedNameId(stdName, control()->identifier("type_info"));
    addResult(control()->namedType(typeInfoName), _scope);
    return false;
}

// T{...} constructs a T, as T(...) does.
bool ResolveExpression::visit(TypenameCallExpressionAST *ast)
{
    if (!ast->name)
        return false;
    // Both T{1, 2} and T(1, 2) end in a plain list of arguments; its length is all that is used.
    // Without an argument list the count is 0, as for T().
    ExpressionListAST *list = nullptr;
    if (ast->expression) {
        if (BracedInitializerAST *braced = ast->expression->asBracedInitializer())
            list = braced->expression_list;
        else if (ExpressionListParenAST *paren = ast->expression->asExpressionListParen())
            list = paren->expression_list;
    }
    int argumentCount = 0;
    for (ExpressionListAST *it = list; it; it = it->next)
        ++argumentCount;
    // The name's results are collected apart because they are the class and not the object.
    // addCallResults() turns them into an object of that class, and the empty argument lists tell
    // it that no argument has been typed.
    const QList<LookupItem> previous = switchResults({});
    accept(ast->name);
    const QList<LookupItem> baseResults = switchResults(previous);
    addCallResults(baseResults, argumentCount, {}, {});
    return false;
}

bool ResolveExpression::visit(TypeConstructorCallAST *)
{
    return false;
}

bool ResolveExpression::visit(SizeofExpressionAST *)
{
    // Whatever the operand, which is not visited, the result is unsigned int. In sizeof(x) + 1
    // both sides then have rank 1 and the left one is unsigned, so the sum stays unsigned int.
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
    // A character literal has its character type, not int; the promotion comes with arithmetic, so
    // 'a' alone is a char and 'a' + 1 an int.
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
        // Size and sign are asked separately: 10ul is a long with the unsigned flag set
        // afterwards. When no test below holds, as for 10, the type is int.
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

// Walks outward from _scope to the nearest function that belongs to a class, defined in the class
// body or outside it under a qualified name. For void Foo::bar() the class name is the qualifier
// Foo. Functions with neither are passed over and the walk goes on. className is written only if a
// function is returned, so callers set it to null beforehand.
Function *ResolveExpression::memberFunction(const Name **className) const
{
    for (Scope *scope = _scope; scope; scope = scope->enclosingScope()) {
        Function *function = scope->asFunction();
        if (!function)
            continue;
        if (Class *klass = function->enclosingClass()) {
            *className = klass->name();
            return function;
        }
        const QualifiedNameId *qualified
                = function->name() ? function->name()->asQualifiedNameId() : nullptr;
        if (qualified) {
            *className = qualified->base();
            return function;
        }
    }
    return nullptr;
}

void ResolveExpression::thisObject()
{
    const Name *className = nullptr;
    Function *function = memberFunction(&className);
    // The name is tested apart from the function: a name that starts with a bare :: can have no
    // qualifier to take a class from.
    if (!function || !className)
        return;
    // In a const member function the object is const.
    FullySpecifiedType object(control()->namedType(className));
    object.setConst(function->isConst());
    // The class name is to be looked up from the scope around the function, because that is where
    // the Foo of void Foo::bar() was written.
    addResult(control()->pointerType(object), function->enclosingScope());
}

bool ResolveExpression::visit(NestedExpressionAST *ast)
{
    accept(ast->expression);
    return false;
}

bool ResolveExpression::visit(StringLiteralAST *ast)
{
    // Ordinary string literals, and kinds not listed below, have char as their element.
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
    // const belongs to the character and not to the pointer: "abc" becomes const char *, so *"abc"
    // and "abc"[0] both go through the pointer branches and give a const char.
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
        // &X::f of a non-static member is a pointer to a member of X.
        IdExpressionAST *id = ast->expression ? ast->expression->asIdExpression() : nullptr;
        // Only the qualified form makes a pointer to member: &f and &(X::f) give an ordinary
        // pointer, the latter because its operand is a nested expression and not an id.
        const bool qualified = id && id->name && id->name->asQualifiedName();
        for (LookupItem &item : _results) {
            // Only the type is replaced. The item keeps its declaration, scope and binding, so it
            // can still be followed to what it names.
            FullySpecifiedType ty = item.type();
            Symbol *declaration = item.declaration();
            // The enclosing scope tells members of a class from those of a namespace, for which
            // asClass() is null. Static members are left out because their address is a plain
            // pointer.
            Scope *scope = declaration ? declaration->enclosingScope() : nullptr;
            Class *klass = qualified && scope && !declaration->isStatic() ? scope->asClass()
                                                                         : nullptr;
            // A pointer to member is built from the class's name, so members of an unnamed class
            // get a plain pointer.
            if (klass && klass->name())
                ty.setType(control()->pointerToMemberType(klass->name(), ty));
            else
                ty.setType(control()->pointerType(ty));
            item.setType(ty);
        }
        return false;
    }
    // Other operators, as in -x or ++x, leave the operand's results as they are.
    if (op != T_STAR)
        return false;

    // Library iterators are typedefs (of pointers, or of classes nested in
    // an instance); arrays decay.
    TypedefsResolver typedefsResolver(_context);
    // The index moves on only past items that were kept, as removeAt() brings the next one to the
    // same place. With the results int and char *, int is removed at 0, then char * is met at 0
    // and becomes char.
    for (int i = 0; i < _results.size();) {
        LookupItem &item = _results[i];
        FullySpecifiedType ty = item.type().simplified();
        Scope *scope = item.scope();
        typedefsResolver.resolve(&ty, &scope, item.binding());
        // A typedef behind a reference (a container's reference) leaves one.
        ty = ty.simplified();
        bool kept = false;
        if (PointerType *pointerTy = ty->asPointerType()) {
            item.setType(pointerTy->elementType());
            // Scope and binding are those the typedef resolution ended with: the element type has
            // to be looked up where the typedef was declared, and its names may mean nothing where
            // the expression stands.
            item.setScope(scope);
            item.setBinding(typedefsResolver.binding());
            kept = true;
        } else if (ArrayType *arrayTy = ty->asArrayType()) {
            item.setType(arrayTy->elementType());
            item.setScope(scope);
            kept = true;
        } else if (ty->isNamedType() || ty->isClassType()) {
            kept = dereferenceThroughOperator(&item, ty, scope, typedefsResolver.binding());
        }
        if (kept)
            ++i;
        else
            _results.removeAt(i);
    }
    return false;
}

// Replaces the item by what operator* of its class returns, and changes it only when the result is
// true; on false the caller drops the item. ty is the item's type with typedefs followed, and
// scope the place to look it up from.
bool ResolveExpression::dereferenceThroughOperator(LookupItem *item,
                                                   const FullySpecifiedType &ty, Scope *scope,
                                                   ClassOrNamespace *typedefBinding) const
{
    // As for operator->: a typedef met inside an instance names its type
    // from there.
    ClassOrNamespace *binding = nullptr;
    if (typedefBinding && typedefBinding->instantiationOrigin())
        binding = bindingOfType(ty, scope, typedefBinding);
    // The lookups go from the most specific place to the most general one: the instance the
    // typedef was met in, the place the item's instance was asked for, then the plain scope. The
    // first hit is taken, so their order decides between classes of the same name.
    if (!binding)
        binding = bindingFromInstantiationOrigin(item->binding(), ty);
    if (!binding)
        binding = bindingOfType(ty, scope, item->binding());
    if (!binding)
        return false;
    // A class nested in an instance (a container's iterator) takes the
    // arguments of the instance around it.
    const TemplateNameId *templateId = nullptr;
    // The nearest template id going outward is used. If neither the class nor one around it has
    // any, templateId stays null and there are no arguments to put in.
    for (ClassOrNamespace *it = binding; it && !templateId; it = it->parent())
        templateId = it->templateId();
    const Name *starOp = control()->operatorNameId(OperatorNameId::StarOp);
    for (const LookupItem &candidate : forObject(binding->lookup(starOp),
                                                 isConstObject(item->type(), false))) {
        Symbol *overload = candidate.declaration();
        Function *function = overload ? overload->type()->asFunctionType() : nullptr;
        // Lookup by operator name finds multiplication as well. Requiring that a call with no
        // arguments is possible keeps T &operator*() and drops T operator*(const T &).
        if (!function || !function->maybeValidPrototype(0))
            continue;
        const FullySpecifiedType instance = instantiate(_context, templateId, overload);
        if (Function *proto = instance->asFunctionType()) {
            // The return type is kept as declared, reference included. With the candidate's
            // binding set below, a return type that is a typedef of the operator's class can be
            // resolved from there.
            item->setType(proto->returnType());
            // A declared operator's function type may lie in no scope.
            item->setScope(proto->enclosingScope() ? proto->enclosingScope()
                                                   : candidate.scope());
            item->setBinding(candidate.binding());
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
    // The value of GNU's ({ ...; x; }) is that of its last statement. Null entries in the list are
    // passed over, so last is the last statement really present, or null for an empty block.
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
    // The return statements met in the body add their types through visit(ReturnStatementAST), so
    // the results are what a call of the lambda yields. visit(CallAST) relies on this for a lambda
    // called in place.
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
    // The name is looked up as a whole from _scope. Its qualifiers are not visited one by one,
    // since their types would be added as results.
    if (ast->name)
        addResults(templateResults(_context.lookup(ast->name, _scope), ast->name));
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
    addResults(templateResults(_context.lookup(ast->name, _scope), ast->name));
    return false;
}

namespace {

// The class or forward declaration a result names when it is a class
// template or one of its specializations.
Symbol *templateClass(Symbol *declaration)
{
    // A class template can arrive in two shapes: as the Template around the class, or as the class
    // itself with a template enclosing it. Both give the inner symbol. A function template gives
    // null here and is dealt with by templatedDeclaration().
    if (!declaration)
        return nullptr;
    if (Template *templ = declaration->asTemplate()) {
        Symbol *templated = templ->declaration();
        if (templated && (templated->asClass() || templated->asForwardClassDeclaration()))
            return templated;
        return nullptr;
    }
    Class *klass = declaration->asClass();
    return klass && klass->enclosingTemplate() ? klass : nullptr;
}

// The class, forward declaration or function declared by a template, primary
// or specialization, that a result names.
Symbol *templatedDeclaration(Symbol *declaration)
{
    if (Symbol *klass = templateClass(declaration))
        return klass;
    Function *function = declaration ? declaration->asFunction() : nullptr;
    if (!function) {
        Template *templ = declaration ? declaration->asTemplate() : nullptr;
        Symbol *templated = templ ? templ->declaration() : nullptr;
        return templated && templated->asFunction() ? templated : nullptr;
    }
    // A function counts only when the template is its direct scope. A plain member function of a
    // class template lies in the class and gives null, so it is not taken for a template of its
    // own.
    Scope *enclosing = function->enclosingScope();
    return enclosing && enclosing->asTemplate() ? function : nullptr;
}

// This tells the two kinds apart: a primary template has a plain identifier as its name, while
// template <> struct S<int> carries the template id S<int>. The symbol must not be null; its name
// may be.
const TemplateNameId *specializationName(Symbol *templated)
{
    return templated->name() ? templated->name()->asTemplateNameId() : nullptr;
}

// Name lookup finds the primary templates; their specializations are chosen
// only through the arguments. Without a primary template the results stay.
QList<LookupItem> primaryTemplateResults(const QList<LookupItem> &items)
{
    bool primary = false;
    bool specialization = false;
    for (const LookupItem &item : items) {
        if (Symbol *templated = templatedDeclaration(item.declaration())) {
            if (specializationName(templated))
                specialization = true;
            else
                primary = true;
        }
    }
    // Something is removed only when both kinds are present. For a plain S with S, S<int> and S<T
    // *> among the items, S is left; with S<int> alone the list stays whole, as dropping it would
    // leave nothing.
    if (!primary || !specialization)
        return items;
    QList<LookupItem> kept;
    for (const LookupItem &item : items) {
        Symbol *templated = templatedDeclaration(item.declaration());
        if (!templated || !specializationName(templated))
            kept.append(item);
    }
    return kept;
}

// Compares the arguments pair by pair. An argument without a valid type equals nothing, not even
// its like, and constness counts, so S<const int> does not match S<int>. Two empty lists are
// equal.
bool sameArguments(const TemplateNameId *a, const TemplateNameId *b)
{
    if (a->templateArgumentCount() != b->templateArgumentCount())
        return false;
    for (int i = 0; i < a->templateArgumentCount(); ++i) {
        const FullySpecifiedType x = a->templateArgumentAt(i);
        const FullySpecifiedType y = b->templateArgumentAt(i);
        if (!x.isValid() || !y.isValid() || !x.match(y) || x.isConst() != y.isConst())
            return false;
    }
    return true;
}

} // namespace

// Narrows what lookup found to what the name as written can mean. Without arguments the primary
// templates remain. With arguments the specializations written for others go, and class templates
// get the written name as their type, so that later lookups reach the instance.
QList<LookupItem> ResolveExpression::templateResults(const QList<LookupItem> &items,
                                                     const Name *written) const
{
    // A name the binder could not make, as in an unexpanded macro's use.
    if (!written)
        return items;
    const QualifiedNameId *qualified = written->asQualifiedNameId();
    // The last part of a qualified name decides: N::S<int> has arguments, while A<int>::B counts
    // as written without any.
    const TemplateNameId *templateId = qualified && qualified->name()
            ? qualified->name()->asTemplateNameId() : written->asTemplateNameId();
    if (!templateId)
        return primaryTemplateResults(items);
    // A specialization stands for the name only when written with its very
    // arguments; the others, partial ones included, are chosen by the type
    // lookup of the whole name.
    QList<LookupItem> kept;
    bool anyTemplate = false;
    for (const LookupItem &item : items) {
        Symbol *templated = templatedDeclaration(item.declaration());
        if (!templated) {
            kept.append(item);
            continue;
        }
        anyTemplate = true;
        const TemplateNameId *specialization = specializationName(templated);
        if (specialization && !sameArguments(specialization, templateId))
            continue;
        // A function template keeps its type, because what it returns is worked out at the call,
        // from the arguments.
        if (templated->asFunction()) {
            kept.append(item);
            continue;
        }
        // A copy is changed, since the original items are searched again below. With S<int> as its
        // type and a class template as its declaration, the item is also what addCallResults()
        // takes for a construction.
        LookupItem typed = item;
        typed.setType(control()->namedType(written));
        typed.setScope(_scope);
        kept.append(typed);
    }
    if (!anyTemplate)
        return items;
    // An explicit specialization written out hides the primary template.
    QList<LookupItem> exact;
    // For S<int> with both S and an explicit S<int> found, kept holds the two of them at this
    // point; this picks out the specialization and leaves the primary template behind.
    for (const LookupItem &item : qAsConst(kept)) {
        Symbol *templated = templatedDeclaration(item.declaration());
        if (templated && specializationName(templated))
            exact.append(item);
    }
    if (!exact.isEmpty()) {
        // Results that are no templates are not hidden by the specialization; they follow it.
        for (const LookupItem &item : qAsConst(kept)) {
            if (!templatedDeclaration(item.declaration()))
                exact.append(item);
        }
        return exact;
    }
    // Followed, the name goes to the partial specialization its arguments
    // choose.
    if (_reference) {
        if (Symbol *partial = chosenPartialSpecialization(written)) {
            // The instance holds a copy: the one declared is among the items.
            for (const LookupItem &item : items) {
                // The copy and the declared class are different symbols, so they are matched by
                // file, line and column. If none matches, the copy remains as the target.
                Symbol *templated = templatedDeclaration(item.declaration());
                if (templated && templated->line() == partial->line()
                        && templated->column() == partial->column()
                        && qstrcmp(templated->fileName(), partial->fileName()) == 0) {
                    partial = templated;
                    break;
                }
            }
            // Only the declaration is exchanged, and only for classes; the type stays the written
            // name, so lookups of members are not affected.
            for (LookupItem &item : kept) {
                if (templateClass(item.declaration()))
                    item.setDeclaration(partial);
            }
        }
    }
    return kept;
}

// Looking up the type makes the instance for the written arguments, and its symbols show what it
// was made from: a class whose name is a template id marked as a specialization. Null means that
// the type was not found or has no such class. Exact specializations have been returned by
// templateResults() before this is called.
Symbol *ResolveExpression::chosenPartialSpecialization(const Name *written) const
{
    ClassOrNamespace *binding = _context.lookupType(written, _scope);
    if (!binding)
        return nullptr;
    for (Symbol *symbol : binding->symbols()) {
        Class *klass = symbol->asClass();
        const TemplateNameId *name = klass ? specializationName(klass) : nullptr;
        if (name && name->isSpecialization())
            return klass;
    }
    return nullptr;
}

namespace {

// Compares constness beside the type, so functions returning Foo and const Foo count as different
// in visit(CallAST).
bool sameType(const FullySpecifiedType &a, const FullySpecifiedType &b)
{
    return a.isConst() == b.isConst() && a.match(b);
}

} // namespace

bool ResolveExpression::visit(CallAST *ast)
{
    // The callee's results are kept apart from _results: they are the functions or objects called,
    // while what is added below is what the call gives.
    QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    if (ast->base_expression && ast->base_expression->asLambdaExpression()) {
        addResults(baseResults);
        return false;
    }
    // A member function called by its name alone is called on this.
    IdExpressionAST *id = ast->base_expression ? ast->base_expression->asIdExpression() : nullptr;
    // In a const member function, f() then prefers f() const. With X::f() or f<int>() the
    // candidates keep the order in which lookup gave them.
    if (id && id->name && id->name->asSimpleName()) {
        const Name *className = nullptr;
        if (Function *function = memberFunction(&className))
            baseResults = forObject(baseResults, function->isConst());
    }

    int argumentCount = 0;
    for (ExpressionListAST *it = ast->argument_list; it; it = it->next)
        ++argumentCount;

    // The arguments are typed only where a choice needs them: ranking, an
    // overload set whose functions return different types, a function
    // template whose return type they give.
    bool typeArguments = _reference;
    // Comparing with the first function is enough, as one difference settles the matter. If f(int)
    // and f(char) both return void, the arguments stay untyped; if f(char) returns char, or a
    // template returns its T, they are typed. This spares resolving long nested calls for nothing.
    const Function *first = nullptr;
    for (const LookupItem &base : baseResults) {
        if (typeArguments)
            break;
        const Function *function = base.type()->asFunctionType();
        if (Template *templ = base.type()->asTemplateType()) {
            function = templateFunction(templ);
            if (function && dependsOnParameters(function->returnType(), templ))
                typeArguments = true;
        }
        if (!function)
            continue;
        if (!first)
            first = function;
        else if (!sameType(first->returnType(), function->returnType()))
            typeArguments = true;
    }
    // The two lists run in parallel, one entry for each argument. They stay empty when the
    // arguments are not typed, which is why the count is passed on separately.
    QList<QList<LookupItem>> arguments;
    QVector<bool> rvalues;
    if (typeArguments) {
        for (ExpressionListAST *it = ast->argument_list; it; it = it->next) {
            arguments.append(resolve(it->value, _scope));
            rvalues.append(isRvalueObject(it->value));
        }
    }

    if (_reference)
        rankCall(baseResults, arguments, rvalues);
    else
        addCallResults(baseResults, argumentCount, arguments, rvalues);
    return false;
}

// Sorts the callees by what they are: a variable holding a lambda, an object with operator(), a
// class being constructed, or a function. Functions are set aside and added last, in ranked order,
// whatever their place in baseResults.
void ResolveExpression::addCallResults(const QList<LookupItem> &baseResults, int argumentCount,
                                       const QList<QList<LookupItem>> &arguments,
                                       const QVector<bool> &rvalues)
{
    const Name *callOp = control()->operatorNameId(OperatorNameId::FunctionCallOp);
    QList<LookupItem> others;
    for (const LookupItem &base : baseResults) {
        if (Declaration *lambda = lambdaVariable(base)) {
            addResults(lambdaCallResults(lambda));
            continue;
        }
        const FullySpecifiedType ty = base.type().simplified();
        Scope *scope = base.scope();
        if (NamedType *namedTy = ty->asNamedType()) {
            // A class template named with its arguments, or a typedef
            // of a class, constructed.
            Symbol *declaration = base.declaration();
            // The declaration tells construction from a call. Vec<int>(3) names the class and
            // gives a Vec<int>, while f(3) with f a variable of a class type goes on to the
            // operator() of that class.
            if (templateClass(declaration) || (declaration && declaration->isTypedef())) {
                addResult(ty, scope);
                continue;
            }
            ClassOrNamespace *binding = _context.lookupType(namedTy->name(), scope);
            if (!binding)
                continue;
            for (const LookupItem &candidate : binding->lookup(callOp)) {
                Symbol *overload = candidate.declaration();
                Function *function = overload ? overload->type()->asFunctionType() : nullptr;
                // Overloads that cannot take this number of arguments are left out; those
                // remaining all add their return types, with no ranking by argument type.
                if (!function || !function->maybeValidPrototype(argumentCount))
                    continue;
                const FullySpecifiedType instance
                        = instantiate(_context, namedTy->name(), overload);
                if (Function *proto = instance->asFunctionType())
                    addResult(proto->returnType(), candidate.scope(), candidate.binding());
            }
        } else if (Class *klass = ty->asClassType()) {
            // Qualified, so that it names the class also where a template
            // deduced from it is looked into; a local class is found from
            // the block only.
            bool local = false;
            for (Scope *s = klass->enclosingScope(); s && !local; s = s->enclosingScope())
                local = s->asFunction() || s->asBlock();
            const Name *name = nullptr;
            if (!local) {
                // Builds the name from the outside in: the parts A, B and C become A, then A::B,
                // then A::B::C. If there are no parts, name stays null and the class's simple name
                // is used, as for a local class.
                for (const Name *part : LookupContext::fullyQualifiedName(klass))
                    name = name ? control()->qualifiedNameId(name, part) : part;
            }
            addResult(control()->namedType(name ? name : klass->name()), scope);
        } else if (ty->isFunctionType() || ty->isTemplateType()) {
            others.append(base);
        }
    }
    // Functions and function templates, the best fit for the arguments first.
    // A returned reference is kept: a local declared for the call binds it.
    for (const RankedCallee &candidate
         : rankedCallees(others, arguments, argumentCount, rvalues)) {
        addResult(candidate.function->returnType(), candidate.item.scope(),
                  candidate.item.binding());
    }
}

bool ResolveExpression::visit(ArrayAccessAST *ast)
{
    const QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    const Name *subscriptOp = control()->operatorNameId(OperatorNameId::ArrayAccessOp);
    TypedefsResolver typedefsResolver(_context);
    for (const LookupItem &result : baseResults) {
        FullySpecifiedType ty = result.type().simplified();
        Scope *scope = result.scope();
        // scope is passed by address so that it can follow the type to where the typedef was
        // found; the lookups below start from there. It is a copy, and the result itself keeps its
        // scope.
        typedefsResolver.resolve(&ty, &scope, result.binding());
        ty = ty.simplified();

        if (PointerType *pointerTy = ty->asPointerType()) {
            addResult(pointerTy->elementType().simplified(), scope);
        } else if (ArrayType *arrayTy = ty->asArrayType()) {
            addResult(arrayTy->elementType().simplified(), scope);
        } else if (NamedType *namedTy = ty->asNamedType()) {
            ClassOrNamespace *binding
                    = _context.lookupType(namedTy->name(), scope, typedefsResolver.binding());
            if (!binding)
                continue;
            // Either type can carry the const: the expression's own, or the one a typedef stands
            // for, as with typedef const Map ConstMap.
            const bool constObject = isConstObject(result.type(), false) || ty.isConst();
            for (const LookupItem &candidate : forObject(binding->lookup(subscriptOp),
                                                         constObject)) {
                Symbol *overload = candidate.declaration();
                if (!overload || !overload->type()->isFunctionType())
                    continue;
                // The arguments in the object's type are put into the operator's type: for
                // Map<int, Foo>, a T &operator[](const Key &) gives Foo &.
                const FullySpecifiedType instance
                        = instantiate(_context, namedTy->name(), overload);
                // The return type names what the operator's class sees.
                if (Function *proto = instance->asFunctionType())
                    addResult(proto->returnType(), candidate.scope(), candidate.binding());
            }
        }
    }
    return false;
}

bool ResolveExpression::visit(PostIncrDecrAST *ast)
{
    // The operand's items are taken over whole, with declaration and binding, so *it++ is
    // dereferenced just as *it is.
    _results = resolve(ast->base_expression, _scope);
    return false;
}

bool ResolveExpression::visit(MemberAccessAST *ast)
{
    const QList<LookupItem> baseResults = resolve(ast->base_expression, _scope);
    const Name *memberName = ast->member_name ? ast->member_name->name : nullptr;
    if (!memberName)
        return false;
    const int accessOp = tokenKind(ast->access_token);
    if (ClassOrNamespace *binding = baseExpression(baseResults, accessOp)) {
        const bool constObject = !baseResults.isEmpty()
                && isConstObject(baseResults.first().type(), accessOp == T_ARROW);
        QList<LookupItem> members = forObject(binding->lookup(memberName), constObject);
        if (anyRefQualified(members)) {
            // Through -> the object is *p, an lvalue however p came about, so the base expression
            // is examined for a dot only.
            members = forValueCategory(members, accessOp == T_DOT
                                                        && isRvalueObject(ast->base_expression));
        }
        addResults(members);
    }
    return false;
}

bool ResolveExpression::isRvalueObject(ExpressionAST *ast)
{
    // Parentheses do not change the value category, so (make()) is judged like make().
    while (ast && ast->asNestedExpression())
        ast = ast->asNestedExpression()->expression;
    if (!ast)
        return false;
    if (ast->asTypeConstructorCall() || ast->asNumericLiteral() || ast->asStringLiteral())
        return true;
    CallAST *call = ast->asCall();
    // Any other expression, a variable's name for instance, counts as an lvalue.
    if (!call)
        return false;
    for (const LookupItem &base : resolve(call->base_expression, _scope)) {
        const FullySpecifiedType ty = base.type().simplified();
        // A class named, constructed: a temporary.
        if (ty->asClassType() || (ty->asNamedType() && templateClass(base.declaration())))
            return true;
        // The first candidate with a function type decides, and later ones are not looked at. Foo
        // make() and Foo &&take() give true, Foo &at(int) gives false.
        const Function *function = ty->asFunctionType();
        if (Template *templ = ty->asTemplateType())
            function = templateFunction(templ);
        if (!function)
            continue;
        // What a call returns by value or as "&&" is an rvalue; a
        // container's "reference" is a typedef of one.
        FullySpecifiedType returned = function->returnType();
        if (returned->asNamedType()) {
            // A returned typedef is looked up from where the function was declared, since a name
            // such as reference is known inside its class and usually not at the call.
            Scope *returnScope = function->enclosingScope() ? function->enclosingScope()
                                                            : base.scope();
            TypedefsResolver(_context).resolve(&returned, &returnScope, base.binding());
        }
        const ReferenceType *reference = returned->asReferenceType();
        return !reference || reference->isRvalueReference();
    }
    return false;
}

// Finds the class whose members follow the access operator. The results are tried in order and the
// first that leads to a class decides; null means that none did or that the lookup budget is
// spent.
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
        ty = ty.simplified();
        if (debugLookupContext)
            qDebug() << "-  after typedef resolving:" << overview.prettyType(ty);

        if (accessOp == T_ARROW) {
            if (PointerType *pointerTy = ty->asPointerType()) {
                const FullySpecifiedType element = pointerTy->elementType();
                // A pointee taken from an instance, the T * of Ptr<Foo>, is tried first where that
                // instance was asked for, because Foo may be unknown where the template is
                // declared. The ordinary lookup by scope comes second.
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
            // With the flag given, a dot on a pointer is reported and the pointee looked into as
            // if -> had been written. Without it such a dot finds nothing, because bindingOfType()
            // gives null for a pointer. The flag is set anew for each result tried, so it tells
            // about the last one.
            if (replacedDotOperator) {
                *replacedDotOperator = first->isPointerType() || ty->isPointerType();
                if (PointerType *pointerTy = ty->asPointerType())
                    ty = pointerTy->elementType();
            }
            if (ClassOrNamespace *binding = bindingFromInstantiationOrigin(result.binding(), ty))
                return binding;
            // The result's binding takes part in the lookup only if it is an instance; for any
            // other the scope alone decides.
            ClassOrNamespace *enclosing = result.binding() && result.binding()->instantiationOrigin()
                    ? result.binding() : nullptr;
            if (ClassOrNamespace *binding = bindingOfType(ty, scope, enclosing))
                return binding;
        }
    }
    return nullptr;
}

// Handles obj->m for an obj that is no pointer: finds the class of obj, then its operator->, and
// returns the class that the operator leads to. Null if any of these steps fails for every
// candidate.
ClassOrNamespace *ResolveExpression::arrowBinding(const LookupItem &result,
                                                  const FullySpecifiedType &ty,
                                                  Scope *scope,
                                                  ClassOrNamespace *typedefBinding) const
{
    // A typedef met inside an instance (a container's iterator) names its
    // type with the instance's arguments and typedefs: look it up from there
    // first. From where the instance was asked for, its typedefs mean nothing.
    ClassOrNamespace *binding = nullptr;
    if (typedefBinding && typedefBinding->instantiationOrigin())
        binding = bindingOfType(ty, scope, typedefBinding);
    if (!binding)
        binding = bindingFromInstantiationOrigin(result.binding(), ty);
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
        // For Ptr<Foo>, T *operator->() const becomes a function returning Foo *. A class that is
        // no template has a null template id here.
        const FullySpecifiedType instance
                = instantiate(_context, binding->templateId(), overload);
        Function *function = instance->asFunctionType();
        if (!function)
            continue;
        FullySpecifiedType returnTy = function->returnType().simplified();
        // functionScope is handed over by address and may move to where a typedef of the return
        // type was found, so the lookups after this must use it and not the operator's first
        // scope.
        typedefsResolver.resolve(&returnTy, &functionScope, candidate.binding());
        returnTy = returnTy.simplified();
        if (!returnTy->isPointerType() && !returnTy->isNamedType())
            continue;
        if (PointerType *pointerTy = returnTy->asPointerType())
            returnTy = pointerTy->elementType();

        // Foo, the class returned, is sought from the operator's side first, then from the scope
        // of the object's type, and at last from where the instance was asked for, which finds a
        // Foo known only to the code using Ptr<Foo>.
        if (ClassOrNamespace *found = bindingOfType(returnTy, functionScope))
            return found;
        // Equal scopes would repeat the lookup that has just failed.
        if (scope != functionScope) {
            if (ClassOrNamespace *found = bindingOfType(returnTy, scope))
                return found;
        }
        if (ClassOrNamespace *found = bindingFromInstantiationOrigin(binding, returnTy))
            return found;
    }
    return nullptr;
}

// Maps a type to the class it names, or null. Pointers and built-in types have no binding, so
// callers strip a pointer before they ask. A function stands for what it returns.
ClassOrNamespace *ResolveExpression::bindingOfType(const FullySpecifiedType &type, Scope *scope,
                                                   ClassOrNamespace *enclosingBinding) const
{
    const FullySpecifiedType ty = type.simplified();
    if (Class *klass = ty->asClassType()) {
        if (scope && scope->isBlock()) {
            // A class declared in a block is first looked up by name from that block; if this
            // finds nothing, its symbol is used as for other classes.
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

// Looks a type up from where a template instance was asked for, as the arguments are names of that
// place: for Ptr<Foo> written inside namespace N, Foo is sought from N. Null for a null binding
// and for one that is no instance.
ClassOrNamespace *ResolveExpression::bindingFromInstantiationOrigin(
        ClassOrNamespace *binding, const FullySpecifiedType &type) const
{
    ClassOrNamespace *origin = binding ? binding->instantiationOrigin() : nullptr;
    // A nested class's instance has the class in the template as origin; the
    // instance enclosing it has the one the arguments were written in.
    for (ClassOrNamespace *outer = binding ? binding->parent() : nullptr;
         outer && origin && !origin->instantiationOrigin() && outer->templateId();
         outer = outer->parent()) {
        // An outer class without an origin leaves the one found so far in place, and the walk goes
        // on outward while the classes have template ids.
        if (outer->instantiationOrigin())
            origin = outer->instantiationOrigin();
    }
    if (!origin)
        return nullptr;
    // The template's own name without arguments, as its members write it
    // (TypedExpectation &Times(int)), is the instance; from where that was
    // asked for it would be the template, or a forward declaration of it.
    const TemplateNameId *own = binding->templateId();
    const NamedType *named = type.isValid() ? type.simplified()->asNamedType() : nullptr;
    // isNameId() holds for a bare identifier, so a name written with arguments of its own or with
    // a qualifier passes this test by and is looked up below.
    if (own && own->identifier() && named && named->name()->isNameId()
            && named->name()->identifier()->match(own->identifier())) {
        return binding;
    }
    // An instance made for another (a container's iterator for its tree)
    // has that one as origin: the arguments were written further out.
    constexpr int maxOrigins = 8;
    // Each step goes from an instance to the place that asked for it. The limit of 8 ends the walk
    // even if the chain should lead back to itself.
    for (int depth = 0; origin && depth < maxOrigins; ++depth) {
        // A class or namespace can have several declarations; each one that is a scope is a place
        // to look from.
        for (Symbol *symbol : origin->symbols()) {
            if (Scope *scope = symbol->asScope()) {
                if (ClassOrNamespace *found = bindingOfType(type, scope))
                    return found;
            }
        }
        origin = origin->instantiationOrigin();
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
        // The receiver is either a class itself, found by its symbol, or an object, which is a
        // pointer to a named class and is found by that name. Results of other types are passed
        // over.
        if (ObjCClass *klass = ty->asObjCClassType()) {
            binding = _context.lookupType(static_cast<Symbol *>(klass));
        } else if (PointerType *pointerTy = ty->asPointerType()) {
            if (NamedType *namedTy = pointerTy->elementType()->asNamedType())
                binding = _context.lookupType(namedTy->name(), result.scope());
        }
        if (!binding)
            continue;
        // The selector names the method by itself, so the message's arguments are not typed.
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
