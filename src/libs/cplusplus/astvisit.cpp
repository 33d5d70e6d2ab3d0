/*
 * Walks a syntax tree on behalf of a visitor. AST::accept() puts a depth guard and the
 * preVisit()/postVisit() pair around a node, and the accept0() of the concrete type calls visit(),
 * hands its child fields to the visitor and ends with endVisit(). Going through the visitor for
 * each child makes the walk recursive and depth first. A child that accept0() does not hand over
 * stays unseen by visitors that rely on this walk, and the order of the calls is the order in
 * which they meet the nodes.
 */
#include "ast.h"
#include "astranges_p.h"

#include "astvisitor.h"
#include "cppassert.h"
#include "lookupbudget.h"

namespace CPlusPlus {

// Nodes die with their pool; a node destroyed on its own is a fault.
AST::~AST()
{
    // Reached for every derived node type too, because the base destructor is the last step of
    // destroying any of them. Memory that is released without running destructors does not come
    // through here.
    writeSoftAssertion("0", "cplusplus/AST", 46);
}

// Entry point for a node of any type. The hooks run in the order preVisit(), visit(), children,
// endVisit(), postVisit(); the middle three come from accept0(), which is picked by the dynamic
// type of the node.
void AST::accept(ASTVisitor *visitor)
{
    // The guard has to be a named local: it then lives until accept() returns and so spans the
    // hooks and the whole subtree, with one more guard stacked for each nested accept(). An
    // unnamed temporary would be gone at the semicolon, before any child was entered.
    const WalkDepth::Guard level;
    if (level.exceeded()) {
        // Counts the node at which the walk is cut, not what lies below it, since the descendants
        // are never reached. A cut node with three children adds 1, not 4, so the total tells that
        // something was left out rather than how much.
        ++visitor->m_nodesLeftOut;
        // Leaves before preVisit(), so a node that is cut off gets no postVisit() either and the
        // two hooks stay paired.
        return;
    }
    // A false answer skips accept0() altogether, so neither visit() nor endVisit() runs and no
    // child is offered. ASTPath uses this to prune every subtree whose range does not hold the
    // position it looks for.
    if (visitor->preVisit(this))
        accept0(visitor);
    // Runs whatever preVisit() answered. A visitor that pushes state in preVisit() only when it
    // returns true must not pop it here unconditionally.
    visitor->postVisit(this);
}

// Each concrete type needs its own accept0(), even where the bodies look alike: visit(this) and
// endVisit(this) choose their overload by the static type of this, which in a shared base version
// would be plain AST.
void AccessDeclarationAST::accept0(ASTVisitor *visitor)
{
    // The answer of visit() is dropped in types like this one, which offer no children that it
    // could hold back.
    visitor->visit(this);
    visitor->endVisit(this);
}

void AliasDeclarationAST::accept0(ASTVisitor *visitor)
{
    // A false answer holds back the children only. Fields are handed over as they are, with no
    // null test here, so an absent optional child reaches the visitor's accept() as a null
    // pointer.
    if (visitor->visit(this)) {
        visitor->accept(name);
        visitor->accept(type_id);
    }
    // Stands outside the if, so endVisit() matches every visit(), including one that returned
    // false. State opened in visit() can therefore be closed in endVisit() without remembering the
    // answer.
    visitor->endVisit(this);
}

void AlignmentSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(argument);
    }
    visitor->endVisit(this);
}

void AlignofExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
    }
    visitor->endVisit(this);
}

void AnonymousNameAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ArrayAccessAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(base_expression);
        visitor->accept(index_expression);
    }
    visitor->endVisit(this);
}

void ArrayDeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // In "int a[]" there is no size expression, so such a node has no child to show; the
        // visitor still gets visit() and endVisit() for the brackets.
        visitor->accept(size_expression);
    }
    visitor->endVisit(this);
}

void ArrayInitializerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression_list);
    }
    visitor->endVisit(this);
}

void AsmDefinitionAST::accept0(ASTVisitor *visitor)
{
    // Nothing inside the asm definition is offered as a child; a visitor that cares about its
    // contents has only the node itself to start from.
    visitor->visit(this);
    visitor->endVisit(this);
}

void BaseSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

// A chain such as a + b + c groups as (a + b) + c, so it nests through left_expression: the outer
// node is level 1, the inner one level 2, a and b level 3, while c is at level 2. Each further
// operator adds a level, which is how a long flat expression can run into the depth guard.
void BinaryExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(left_expression);
        visitor->accept(right_expression);
    }
    visitor->endVisit(this);
}

void BoolLiteralAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void BracedInitializerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression_list);
    }
    visitor->endVisit(this);
}

void BracketDesignatorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(index_expression);
    }
    visitor->endVisit(this);
}

void BreakStatementAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void CallAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The callee comes before the arguments. For a.b(c) it is a member access, so the visitor
        // meets a and b first and c last.
        visitor->accept(base_expression);
        visitor->accept(argument_list);
    }
    visitor->endVisit(this);
}

void CaptureAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For an init-capture such as [x = y] the new name x is met before the expression y that
        // gives it its value.
        visitor->accept(identifier);
        visitor->accept(initializer);
    }
    visitor->endVisit(this);
}

void CaseStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void CastExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void CatchClauseAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The exception declaration goes first, so a visitor that collects names knows the caught
        // variable before it enters the handler's block.
        visitor->accept(exception_declaration);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void ClassSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Text order: attributes, name, bases, members. A visitor that opens a class scope has
        // seen the name and the bases by the time the first member arrives.
        visitor->accept(attribute_list);
        visitor->accept(name);
        visitor->accept(base_clause_list);
        visitor->accept(member_specifier_list);
    }
    visitor->endVisit(this);
}

void CompoundExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void CompoundLiteralAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
        visitor->accept(initializer);
    }
    visitor->endVisit(this);
}

void CompoundStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(statement_list);
    }
    visitor->endVisit(this);
}

void ConditionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void ConditionalExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // All operands are offered, in text order. The walk follows the syntax and not the
        // evaluation, in which just one of the two branches would run.
        visitor->accept(condition);
        visitor->accept(left_expression);
        visitor->accept(right_expression);
    }
    visitor->endVisit(this);
}

void ContinueStatementAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ConversionFunctionIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(ptr_operator_list);
    }
    visitor->endVisit(this);
}

void CppCastExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void CtorInitializerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(member_initializer_list);
    }
    visitor->endVisit(this);
}

void DeclarationStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(declaration);
    }
    visitor->endVisit(this);
}

void DeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Keeps the order of the text. For "*p[3] = x" the visitor gets the pointer operator, then
        // the core declarator with p, then the array part, then the initializer. The two attribute
        // lists are separate fields because attributes can stand on either side of the declared
        // name.
        visitor->accept(attribute_list);
        visitor->accept(ptr_operator_list);
        visitor->accept(core_declarator);
        visitor->accept(postfix_declarator_list);
        visitor->accept(post_attribute_list);
        visitor->accept(initializer);
    }
    visitor->endVisit(this);
}

void DeclaratorIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void DecltypeSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void DeleteExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void DesignatedInitializerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(designator_list);
        visitor->accept(initializer);
    }
    visitor->endVisit(this);
}

void DestructorNameAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(unqualified_name);
    }
    visitor->endVisit(this);
}

void DoStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The body comes before the condition, as it is written in "do ... while (...)"; the other
        // loops in this code offer the body last.
        visitor->accept(statement);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void DotDesignatorAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void DynamicExceptionSpecificationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id_list);
    }
    visitor->endVisit(this);
}

void ElaboratedTypeSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void EmptyDeclarationAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void EnumSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For "enum E : int { A }" this gives E, the underlying type, then the enumerators.
        visitor->accept(name);
        visitor->accept(type_specifier_list);
        visitor->accept(enumerator_list);
    }
    visitor->endVisit(this);
}

void EnumeratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Only the value expression is a child. For "Red = 1" the visitor gets 1 through the walk,
        // while the name Red has to be taken from the enumerator node itself.
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void ExceptionDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void ExpressionListParenAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression_list);
    }
    visitor->endVisit(this);
}

void ExpressionOrDeclarationStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Both readings of a statement that can be parsed in two ways are offered, for example "a
        // * b;" as a product and as a declaration of the pointer b. While both fields are set, the
        // same tokens are walked twice, so a visitor that counts or collects uses has to pick one
        // reading in visit() or expect duplicates.
        visitor->accept(expression);
        visitor->accept(declaration);
    }
    visitor->endVisit(this);
}

void ExpressionStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void FoldExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(left_expression);
        visitor->accept(right_expression);
    }
    visitor->endVisit(this);
}

void ForStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The order of the for header as written: the step expression is offered before the body,
        // although it runs after it.
        visitor->accept(initializer);
        visitor->accept(condition);
        visitor->accept(expression);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void ForeachStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The loop variable may be declared in the header, through the specifiers and declarator,
        // or be an existing expression in initializer. Both forms are offered, followed by what is
        // iterated and then the body.
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
        visitor->accept(initializer);
        visitor->accept(expression);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void FunctionDeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Parameters go first because what follows may name them, as in "auto f(T a) ->
        // decltype(a)".
        visitor->accept(parameter_declaration_clause);
        // «override» and «final» are appended to the cv-qualifiers but written
        // after «noexcept» or «throw(...)» and the trailing return type: they
        // are offered after those, in the order of the text.
        const unsigned suffixStart = Internal::firstOf(exception_specification,
                                                       trailing_return_type);
        // Splits the list at the first entry behind the suffix. In "auto f() const noexcept -> int
        // override", with const as token 5, noexcept as 6 and override as 9, suffixStart is 6:
        // const is offered here because 5 > 6 is false, and 9 > 6 stops the loop at override. With
        // neither suffix present suffixStart is 0, the condition never stops the loop, and all
        // entries are offered here.
        SpecifierListAST *it = cv_qualifier_list;
        for (; it && !(suffixStart && it->value && it->value->firstToken() > suffixStart);
             it = it->next) {
            // Entries are passed singly, since handing over the list would also take the ones that
            // belong after the suffix. A null value does not stop the loop and is passed on like
            // the rest.
            visitor->accept(it->value);
        }
        visitor->accept(exception_specification);
        visitor->accept(trailing_return_type);
        // The remainder starts at the entry that stopped the loop, so no entry is offered twice or
        // lost. It is null when the loop ran to the end. This relies on the list itself being in
        // text order.
        visitor->accept(it);
        visitor->accept(direct_initializer);
    }
    visitor->endVisit(this);
}

void FunctionDefinitionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The declarator, and with it the parameters, precedes the constructor initializers and
        // the body, so names are met before the code that uses them.
        visitor->accept(decl_specifier_list);
        visitor->accept(declarator);
        visitor->accept(ctor_initializer);
        visitor->accept(function_body);
    }
    visitor->endVisit(this);
}

void GnuAttributeAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression_list);
    }
    visitor->endVisit(this);
}

void GnuAttributeSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
    }
    visitor->endVisit(this);
}

void GotoStatementAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void IdExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void IfStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Covers "if (init; condition)" with init first. An "else if" is itself an if statement
        // inside else_statement, so each link of such a chain is nested one level deeper and
        // counts towards the depth guard.
        visitor->accept(initializer);
        visitor->accept(condition);
        visitor->accept(statement);
        visitor->accept(else_statement);
    }
    visitor->endVisit(this);
}

void LabeledStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The label is not offered as a child, just the statement it marks; the same holds for the
        // target of a goto.
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void LambdaCaptureAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(capture_list);
    }
    visitor->endVisit(this);
}

void LambdaDeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Offers the parameters before the exception specification and the return type, both of
        // which may refer to them.
        visitor->accept(parameter_declaration_clause);
        visitor->accept(attribute_list);
        visitor->accept(exception_specification);
        visitor->accept(trailing_return_type);
    }
    visitor->endVisit(this);
}

void LambdaExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The captures are reached through the introducer, so they come before the parameters and
        // the body in which they are used.
        visitor->accept(lambda_introducer);
        visitor->accept(lambda_declarator);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void LambdaIntroducerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(lambda_capture);
    }
    visitor->endVisit(this);
}

void LinkageBodyAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(declaration_list);
    }
    visitor->endVisit(this);
}

void LinkageSpecificationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The declaration may be a single one or a whole braced body. The language string, such as
        // the "C" of extern "C", is not offered.
        visitor->accept(declaration);
    }
    visitor->endVisit(this);
}

void MemInitializerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void MemberAccessAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(base_expression);
        visitor->accept(member_name);
    }
    visitor->endVisit(this);
}

void NamedTypeSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void NamespaceAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The name of the namespace is not among the children. A visitor that tracks scopes has to
        // read it from the node in visit(), before the body is walked, and can leave the scope in
        // endVisit().
        visitor->accept(attribute_list);
        visitor->accept(linkage_body);
    }
    visitor->endVisit(this);
}

void NamespaceAliasDefinitionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void NestedDeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void NestedExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void NestedNameSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // A component of a qualified name is either a name or a decltype, as in
        // "decltype(x)::type"; both fields are offered, so a visitor need not tell the forms apart
        // to reach what is inside.
        visitor->accept(class_or_namespace_name);
        visitor->accept(decltype_specifier);
    }
    visitor->endVisit(this);
}

void NewArrayDeclaratorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void NewExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Text order of "new (place) T(args)". The type can be written in parentheses, as a
        // type-id, or bare, as a new-type-id; there is a field for each form and both are offered.
        visitor->accept(new_placement);
        visitor->accept(type_id);
        visitor->accept(new_type_id);
        visitor->accept(new_initializer);
    }
    visitor->endVisit(this);
}

void NewTypeIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(ptr_operator_list);
        visitor->accept(new_array_declarator_list);
    }
    visitor->endVisit(this);
}

void NoExceptOperatorExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void NoExceptSpecificationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void NumericLiteralAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ObjCClassDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Follows an Objective-C interface from its head to its members: class name, category,
        // superclass, adopted protocols, instance variables, then the member declarations.
        visitor->accept(attribute_list);
        visitor->accept(class_name);
        visitor->accept(category_name);
        visitor->accept(superclass);
        visitor->accept(protocol_refs);
        visitor->accept(instance_variables);
        visitor->accept(member_declaration_list);
    }
    visitor->endVisit(this);
}

void ObjCClassForwardDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        visitor->accept(identifier_list);
    }
    visitor->endVisit(this);
}

void ObjCDynamicPropertiesDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(property_identifier_list);
    }
    visitor->endVisit(this);
}

void ObjCEncodeExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_name);
    }
    visitor->endVisit(this);
}

void ObjCFastEnumerationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
        visitor->accept(initializer);
        visitor->accept(collection_expression);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void ObjCInstanceVariablesDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(instance_variable_list);
    }
    visitor->endVisit(this);
}

void ObjCMessageArgumentAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(parameter_value_expression);
    }
    visitor->endVisit(this);
}

void ObjCMessageArgumentDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_name);
        visitor->accept(attribute_list);
        visitor->accept(param_name);
    }
    visitor->endVisit(this);
}

void ObjCMessageExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The selector is offered whole, ahead of the arguments, although the text interleaves
        // them. For [obj put: x at: y] the visitor gets obj, then the selector with put and at,
        // then x and y, so token positions do not simply grow along this walk.
        visitor->accept(receiver_expression);
        visitor->accept(selector);
        visitor->accept(argument_list);
    }
    visitor->endVisit(this);
}

void ObjCMethodDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(method_prototype);
        visitor->accept(function_body);
    }
    visitor->endVisit(this);
}

void ObjCMethodPrototypeAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // As in a message expression, the complete selector precedes the arguments, so the parts
        // of "- (void)put:(int)x at:(int)y" are not met in strict text order.
        visitor->accept(type_name);
        visitor->accept(selector);
        visitor->accept(argument_list);
        visitor->accept(attribute_list);
    }
    visitor->endVisit(this);
}

void ObjCPropertyAttributeAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(method_selector);
    }
    visitor->endVisit(this);
}

void ObjCPropertyDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        // The parenthesised attributes, as in "@property (copy) ...", are walked before the
        // declaration they apply to.
        visitor->accept(property_attribute_list);
        visitor->accept(simple_declaration);
    }
    visitor->endVisit(this);
}

void ObjCProtocolDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        visitor->accept(name);
        visitor->accept(protocol_refs);
        visitor->accept(member_declaration_list);
    }
    visitor->endVisit(this);
}

void ObjCProtocolExpressionAST::accept0(ASTVisitor *visitor)
{
    // The protocol named in the expression is not offered as a child node.
    visitor->visit(this);
    visitor->endVisit(this);
}

void ObjCProtocolForwardDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        visitor->accept(identifier_list);
    }
    visitor->endVisit(this);
}

void ObjCProtocolRefsAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(identifier_list);
    }
    visitor->endVisit(this);
}

void ObjCSelectorAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(selector_argument_list);
    }
    visitor->endVisit(this);
}

void ObjCSelectorArgumentAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ObjCSelectorExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(selector);
    }
    visitor->endVisit(this);
}

void ObjCSynchronizedStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(synchronized_object);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void ObjCSynthesizedPropertiesDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(property_identifier_list);
    }
    visitor->endVisit(this);
}

void ObjCSynthesizedPropertyAST::accept0(ASTVisitor *visitor)
{
    // Neither side of "@synthesize a = b" is offered as a child; a visitor interested in these
    // names reads them from the node.
    visitor->visit(this);
    visitor->endVisit(this);
}

void ObjCTypeNameAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
    }
    visitor->endVisit(this);
}

void ObjCVisibilityDeclarationAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void OperatorAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void OperatorFunctionIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(op);
    }
    visitor->endVisit(this);
}

void ParameterDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // A default argument is offered last, after the parameter's own type and declarator.
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void ParameterDeclarationClauseAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(parameter_declaration_list);
    }
    visitor->endVisit(this);
}

void PointerAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(cv_qualifier_list);
    }
    visitor->endVisit(this);
}

void PointerLiteralAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void PointerToMemberAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For a type such as "int A::*const p" the qualifying A comes before the const that
        // follows the star.
        visitor->accept(nested_name_specifier_list);
        visitor->accept(cv_qualifier_list);
    }
    visitor->endVisit(this);
}

void PostIncrDecrAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(base_expression);
    }
    visitor->endVisit(this);
}

void QtEnumDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(enumerator_list);
    }
    visitor->endVisit(this);
}

void QtFlagsDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(flag_enums_list);
    }
    visitor->endVisit(this);
}

void QtInterfaceNameAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(interface_name);
        visitor->accept(constraint_list);
    }
    visitor->endVisit(this);
}

void QtInterfacesDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(interface_name_list);
    }
    visitor->endVisit(this);
}

void QtMemberDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_id);
    }
    visitor->endVisit(this);
}

void QtMethodAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void QtObjectTagAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void QtPrivateSlotAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Covers the signature of the slot. No other part of the macro's arguments is offered as a
        // child.
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void QtPropertyDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For "Q_PROPERTY(int x READ x)" the type and the name come before the items, such as the
        // READ one, which have nodes of their own. The property is complete only at endVisit().
        visitor->accept(expression);
        visitor->accept(type_id);
        visitor->accept(property_name);
        visitor->accept(property_declaration_item_list);
    }
    visitor->endVisit(this);
}

void QtPropertyDeclarationItemAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void QualifiedNameAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For A::B::c the specifiers A and B are offered from left to right and the unqualified
        // name c last, so a visitor that resolves names can narrow the scope step by step.
        visitor->accept(nested_name_specifier_list);
        visitor->accept(unqualified_name);
    }
    visitor->endVisit(this);
}

void RangeBasedForStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The loop variable is offered before the range expression, as written. In C++ the range
        // is not in the variable's scope, so a visitor that binds names as it meets them must not
        // resolve the range against that variable.
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
        visitor->accept(expression);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void ReferenceAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ReturnStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void SimpleDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The specifiers are shared by all declarators: "int a, *b;" gives int once, then a, then
        // *b. A visitor that needs the type for each declarator has to keep it between them.
        visitor->accept(decl_specifier_list);
        visitor->accept(declarator_list);
    }
    visitor->endVisit(this);
}

void SimpleNameAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void SimpleSpecifierAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void SizeofExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void StaticAssertDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
        // The message is optional from C++17 on, so the condition can be the only child.
        visitor->accept(string_literal);
    }
    visitor->endVisit(this);
}

// The literals chained through next are not offered: a visitor sees one node
// for a run of adjacent literals.
void StringLiteralAST::accept0(ASTVisitor *visitor)
{
    // A visitor that needs the text of the whole run has to follow next itself from this first
    // literal.
    visitor->visit(this);
    visitor->endVisit(this);
}

void StructuredBindingAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name_list);
    }
    visitor->endVisit(this);
}

void SwitchStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(initializer);
        visitor->accept(condition);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

void TemplateDeclarationAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Parameters first, since the declaration that follows is written in terms of them.
        visitor->accept(template_parameter_list);
        visitor->accept(declaration);
    }
    visitor->endVisit(this);
}

void TemplateIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For "Vec<int>" just the argument int is a child. The template's own name is not offered
        // separately, so a visitor that gathers names has to handle this node type as well as
        // simple names.
        visitor->accept(template_argument_list);
    }
    visitor->endVisit(this);
}

void TemplateTypeParameterAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Matches "template <typename T> class C = D": the inner parameters, the name C, then the
        // default D.
        visitor->accept(template_parameter_list);
        visitor->accept(name);
        visitor->accept(type_id);
    }
    visitor->endVisit(this);
}

void ThisExpressionAST::accept0(ASTVisitor *visitor)
{
    visitor->visit(this);
    visitor->endVisit(this);
}

void ThrowExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void TrailingReturnTypeAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(attribute_list);
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void TranslationUnitAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // Root of a parsed file. If preVisit() refuses this node nothing else is walked, which is
        // how ASTPath returns an empty list for a position outside the range of the whole unit.
        visitor->accept(declaration_list);
    }
    visitor->endVisit(this);
}

void TryBlockStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The guarded block comes first and the handlers after it, in the order written, which is
        // also the order in which C++ tries them.
        visitor->accept(statement);
        visitor->accept(catch_clause_list);
    }
    visitor->endVisit(this);
}

void TypeConstructorCallAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(type_specifier_list);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void TypeIdAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The declarator carries what the specifiers cannot, such as the star in "int *"; for
        // plain "int" there is none.
        visitor->accept(type_specifier_list);
        visitor->accept(declarator);
    }
    visitor->endVisit(this);
}

void TypeidExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void TypenameCallExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void TypenameTypeParameterAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // For "typename T = int" the name T precedes the default int.
        visitor->accept(name);
        visitor->accept(type_id);
    }
    visitor->endVisit(this);
}

void TypeofSpecifierAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void UnaryExpressionAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The operator is not offered as a node; a visitor has to take it from this one to tell -x
        // from !x.
        visitor->accept(expression);
    }
    visitor->endVisit(this);
}

void UsingAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void UsingDirectiveAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        visitor->accept(name);
    }
    visitor->endVisit(this);
}

void WhileStatementAST::accept0(ASTVisitor *visitor)
{
    if (visitor->visit(this)) {
        // The condition may declare a variable, as in "while (int n = next())", so it has to be
        // walked before the body that can use n.
        visitor->accept(condition);
        visitor->accept(statement);
    }
    visitor->endVisit(this);
}

} // namespace CPlusPlus
