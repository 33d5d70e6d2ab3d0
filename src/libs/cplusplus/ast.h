#pragma once

#include "astfwd.h"
#include "memorypool.h"

namespace CPlusPlus {

// One cell of a singly linked list in a memory pool. Values may be null;
// walks skip them without stopping.
template <typename Tptr>
class List : public Managed
{
public:
    explicit List(const Tptr &value) : value(value) {}

    // The first cell's value decides; 0 when that value is null.
    unsigned firstToken() const
    {
        if (value)
            return value->firstToken();
        return 0;
    }

    // The last non-null value decides; 0 when every value is null.
    unsigned lastToken() const
    {
        Tptr lastValue = nullptr;
        for (const List *it = this; it; it = it->next) {
            if (it->value)
                lastValue = it->value;
        }
        if (lastValue)
            return lastValue->lastToken();
        return 0;
    }

    Tptr value = nullptr;
    List *next = nullptr;
};

// Base of every syntax tree node. Nodes live in the translation unit's pool
// and are never destroyed one by one. Token fields hold indices into the
// unit's tokens, 0 when absent; lastToken() is one past the last token.
class AST : public Managed
{
public:
    AST() = default;
    AST(const AST &) = delete;
    AST &operator=(const AST &) = delete;
    ~AST() override;

    // Offers this node to the visitor: preVisit, then accept0 when it
    // answered true, then postVisit in any case.
    void accept(ASTVisitor *visitor);

    // Compares this tree with a pattern of the same node classes by shape
    // alone. Along the way the pattern takes this tree's tokens, and each of
    // its null children and lists takes this tree's subtree, shared; a failed
    // match leaves the fields before the failing one overwritten. The pattern
    // must not be null.
    bool match(AST *pattern, ASTMatcher *matcher);
    // The same pointers match without asking the matcher, null against a
    // node never does.
    static bool match(AST *ast, AST *pattern, ASTMatcher *matcher);

    // Element by element; lists of different lengths do not match, and null
    // elements only match null.
    template <typename Tptr>
    static bool match(List<Tptr> *list, List<Tptr> *pattern, ASTMatcher *matcher)
    {
        for (; list && pattern; list = list->next, pattern = pattern->next) {
            if (!match(list->value, pattern->value, matcher))
                return false;
        }
        return !list && !pattern;
    }

    virtual unsigned firstToken() const = 0;
    virtual unsigned lastToken() const = 0;
    virtual AST *clone(MemoryPool *pool) const = 0;

    virtual AccessDeclarationAST *asAccessDeclaration() { return nullptr; }
    virtual AliasDeclarationAST *asAliasDeclaration() { return nullptr; }
    virtual AlignmentSpecifierAST *asAlignmentSpecifier() { return nullptr; }
    virtual AlignofExpressionAST *asAlignofExpression() { return nullptr; }
    virtual AnonymousNameAST *asAnonymousName() { return nullptr; }
    virtual ArrayAccessAST *asArrayAccess() { return nullptr; }
    virtual ArrayDeclaratorAST *asArrayDeclarator() { return nullptr; }
    virtual ArrayInitializerAST *asArrayInitializer() { return nullptr; }
    virtual AsmDefinitionAST *asAsmDefinition() { return nullptr; }
    virtual AttributeSpecifierAST *asAttributeSpecifier() { return nullptr; }
    virtual BaseSpecifierAST *asBaseSpecifier() { return nullptr; }
    virtual BinaryExpressionAST *asBinaryExpression() { return nullptr; }
    virtual BoolLiteralAST *asBoolLiteral() { return nullptr; }
    virtual BracedInitializerAST *asBracedInitializer() { return nullptr; }
    virtual BracketDesignatorAST *asBracketDesignator() { return nullptr; }
    virtual BreakStatementAST *asBreakStatement() { return nullptr; }
    virtual CallAST *asCall() { return nullptr; }
    virtual CaptureAST *asCapture() { return nullptr; }
    virtual CaseStatementAST *asCaseStatement() { return nullptr; }
    virtual CastExpressionAST *asCastExpression() { return nullptr; }
    virtual CatchClauseAST *asCatchClause() { return nullptr; }
    virtual ClassSpecifierAST *asClassSpecifier() { return nullptr; }
    virtual CompoundExpressionAST *asCompoundExpression() { return nullptr; }
    virtual CompoundLiteralAST *asCompoundLiteral() { return nullptr; }
    virtual CompoundStatementAST *asCompoundStatement() { return nullptr; }
    virtual ConditionAST *asCondition() { return nullptr; }
    virtual ConditionalExpressionAST *asConditionalExpression() { return nullptr; }
    virtual ContinueStatementAST *asContinueStatement() { return nullptr; }
    virtual ConversionFunctionIdAST *asConversionFunctionId() { return nullptr; }
    virtual CoreDeclaratorAST *asCoreDeclarator() { return nullptr; }
    virtual CppCastExpressionAST *asCppCastExpression() { return nullptr; }
    virtual CtorInitializerAST *asCtorInitializer() { return nullptr; }
    virtual DeclarationAST *asDeclaration() { return nullptr; }
    virtual DeclarationStatementAST *asDeclarationStatement() { return nullptr; }
    virtual DeclaratorAST *asDeclarator() { return nullptr; }
    virtual DeclaratorIdAST *asDeclaratorId() { return nullptr; }
    virtual DecltypeSpecifierAST *asDecltypeSpecifier() { return nullptr; }
    virtual DeleteExpressionAST *asDeleteExpression() { return nullptr; }
    virtual DesignatedInitializerAST *asDesignatedInitializer() { return nullptr; }
    virtual DesignatorAST *asDesignator() { return nullptr; }
    virtual DestructorNameAST *asDestructorName() { return nullptr; }
    virtual DoStatementAST *asDoStatement() { return nullptr; }
    virtual DotDesignatorAST *asDotDesignator() { return nullptr; }
    virtual DynamicExceptionSpecificationAST *asDynamicExceptionSpecification() { return nullptr; }
    virtual ElaboratedTypeSpecifierAST *asElaboratedTypeSpecifier() { return nullptr; }
    virtual EmptyDeclarationAST *asEmptyDeclaration() { return nullptr; }
    virtual EnumSpecifierAST *asEnumSpecifier() { return nullptr; }
    virtual EnumeratorAST *asEnumerator() { return nullptr; }
    virtual ExceptionDeclarationAST *asExceptionDeclaration() { return nullptr; }
    virtual ExceptionSpecificationAST *asExceptionSpecification() { return nullptr; }
    virtual ExpressionAST *asExpression() { return nullptr; }
    virtual ExpressionListParenAST *asExpressionListParen() { return nullptr; }
    virtual ExpressionOrDeclarationStatementAST *asExpressionOrDeclarationStatement()
    { return nullptr; }
    virtual ExpressionStatementAST *asExpressionStatement() { return nullptr; }
    virtual ForStatementAST *asForStatement() { return nullptr; }
    virtual ForeachStatementAST *asForeachStatement() { return nullptr; }
    virtual FunctionDeclaratorAST *asFunctionDeclarator() { return nullptr; }
    virtual FunctionDefinitionAST *asFunctionDefinition() { return nullptr; }
    virtual GnuAttributeAST *asGnuAttribute() { return nullptr; }
    virtual GnuAttributeSpecifierAST *asGnuAttributeSpecifier() { return nullptr; }
    virtual GotoStatementAST *asGotoStatement() { return nullptr; }
    virtual IdExpressionAST *asIdExpression() { return nullptr; }
    virtual IfStatementAST *asIfStatement() { return nullptr; }
    virtual LabeledStatementAST *asLabeledStatement() { return nullptr; }
    virtual LambdaCaptureAST *asLambdaCapture() { return nullptr; }
    virtual LambdaDeclaratorAST *asLambdaDeclarator() { return nullptr; }
    virtual LambdaExpressionAST *asLambdaExpression() { return nullptr; }
    virtual LambdaIntroducerAST *asLambdaIntroducer() { return nullptr; }
    virtual LinkageBodyAST *asLinkageBody() { return nullptr; }
    virtual LinkageSpecificationAST *asLinkageSpecification() { return nullptr; }
    virtual MemInitializerAST *asMemInitializer() { return nullptr; }
    virtual MemberAccessAST *asMemberAccess() { return nullptr; }
    virtual NameAST *asName() { return nullptr; }
    virtual NamedTypeSpecifierAST *asNamedTypeSpecifier() { return nullptr; }
    virtual NamespaceAST *asNamespace() { return nullptr; }
    virtual NamespaceAliasDefinitionAST *asNamespaceAliasDefinition() { return nullptr; }
    virtual NestedDeclaratorAST *asNestedDeclarator() { return nullptr; }
    virtual NestedExpressionAST *asNestedExpression() { return nullptr; }
    virtual NestedNameSpecifierAST *asNestedNameSpecifier() { return nullptr; }
    virtual NewArrayDeclaratorAST *asNewArrayDeclarator() { return nullptr; }
    virtual NewExpressionAST *asNewExpression() { return nullptr; }
    virtual NewTypeIdAST *asNewTypeId() { return nullptr; }
    virtual NoExceptOperatorExpressionAST *asNoExceptOperatorExpression() { return nullptr; }
    virtual NoExceptSpecificationAST *asNoExceptSpecification() { return nullptr; }
    virtual NumericLiteralAST *asNumericLiteral() { return nullptr; }
    virtual ObjCClassDeclarationAST *asObjCClassDeclaration() { return nullptr; }
    virtual ObjCClassForwardDeclarationAST *asObjCClassForwardDeclaration() { return nullptr; }
    virtual ObjCDynamicPropertiesDeclarationAST *asObjCDynamicPropertiesDeclaration()
    { return nullptr; }
    virtual ObjCEncodeExpressionAST *asObjCEncodeExpression() { return nullptr; }
    virtual ObjCFastEnumerationAST *asObjCFastEnumeration() { return nullptr; }
    virtual ObjCInstanceVariablesDeclarationAST *asObjCInstanceVariablesDeclaration()
    { return nullptr; }
    virtual ObjCMessageArgumentAST *asObjCMessageArgument() { return nullptr; }
    virtual ObjCMessageArgumentDeclarationAST *asObjCMessageArgumentDeclaration()
    { return nullptr; }
    virtual ObjCMessageExpressionAST *asObjCMessageExpression() { return nullptr; }
    virtual ObjCMethodDeclarationAST *asObjCMethodDeclaration() { return nullptr; }
    virtual ObjCMethodPrototypeAST *asObjCMethodPrototype() { return nullptr; }
    virtual ObjCPropertyAttributeAST *asObjCPropertyAttribute() { return nullptr; }
    virtual ObjCPropertyDeclarationAST *asObjCPropertyDeclaration() { return nullptr; }
    virtual ObjCProtocolDeclarationAST *asObjCProtocolDeclaration() { return nullptr; }
    virtual ObjCProtocolExpressionAST *asObjCProtocolExpression() { return nullptr; }
    virtual ObjCProtocolForwardDeclarationAST *asObjCProtocolForwardDeclaration()
    { return nullptr; }
    virtual ObjCProtocolRefsAST *asObjCProtocolRefs() { return nullptr; }
    virtual ObjCSelectorAST *asObjCSelector() { return nullptr; }
    virtual ObjCSelectorArgumentAST *asObjCSelectorArgument() { return nullptr; }
    virtual ObjCSelectorExpressionAST *asObjCSelectorExpression() { return nullptr; }
    virtual ObjCSynchronizedStatementAST *asObjCSynchronizedStatement() { return nullptr; }
    virtual ObjCSynthesizedPropertiesDeclarationAST *asObjCSynthesizedPropertiesDeclaration()
    { return nullptr; }
    virtual ObjCSynthesizedPropertyAST *asObjCSynthesizedProperty() { return nullptr; }
    virtual ObjCTypeNameAST *asObjCTypeName() { return nullptr; }
    virtual ObjCVisibilityDeclarationAST *asObjCVisibilityDeclaration() { return nullptr; }
    virtual OperatorAST *asOperator() { return nullptr; }
    virtual OperatorFunctionIdAST *asOperatorFunctionId() { return nullptr; }
    virtual ParameterDeclarationAST *asParameterDeclaration() { return nullptr; }
    virtual ParameterDeclarationClauseAST *asParameterDeclarationClause() { return nullptr; }
    virtual PointerAST *asPointer() { return nullptr; }
    virtual PointerLiteralAST *asPointerLiteral() { return nullptr; }
    virtual PointerToMemberAST *asPointerToMember() { return nullptr; }
    virtual PostIncrDecrAST *asPostIncrDecr() { return nullptr; }
    virtual PostfixAST *asPostfix() { return nullptr; }
    virtual PostfixDeclaratorAST *asPostfixDeclarator() { return nullptr; }
    virtual PtrOperatorAST *asPtrOperator() { return nullptr; }
    virtual QtEnumDeclarationAST *asQtEnumDeclaration() { return nullptr; }
    virtual QtFlagsDeclarationAST *asQtFlagsDeclaration() { return nullptr; }
    virtual QtInterfaceNameAST *asQtInterfaceName() { return nullptr; }
    virtual QtInterfacesDeclarationAST *asQtInterfacesDeclaration() { return nullptr; }
    virtual QtMemberDeclarationAST *asQtMemberDeclaration() { return nullptr; }
    virtual QtMethodAST *asQtMethod() { return nullptr; }
    virtual QtObjectTagAST *asQtObjectTag() { return nullptr; }
    virtual QtPrivateSlotAST *asQtPrivateSlot() { return nullptr; }
    virtual QtPropertyDeclarationAST *asQtPropertyDeclaration() { return nullptr; }
    virtual QtPropertyDeclarationItemAST *asQtPropertyDeclarationItem() { return nullptr; }
    virtual QualifiedNameAST *asQualifiedName() { return nullptr; }
    virtual RangeBasedForStatementAST *asRangeBasedForStatement() { return nullptr; }
    virtual ReferenceAST *asReference() { return nullptr; }
    virtual ReturnStatementAST *asReturnStatement() { return nullptr; }
    virtual SimpleDeclarationAST *asSimpleDeclaration() { return nullptr; }
    virtual SimpleNameAST *asSimpleName() { return nullptr; }
    virtual SimpleSpecifierAST *asSimpleSpecifier() { return nullptr; }
    virtual SizeofExpressionAST *asSizeofExpression() { return nullptr; }
    virtual SpecifierAST *asSpecifier() { return nullptr; }
    virtual StatementAST *asStatement() { return nullptr; }
    virtual StaticAssertDeclarationAST *asStaticAssertDeclaration() { return nullptr; }
    virtual StringLiteralAST *asStringLiteral() { return nullptr; }
    virtual SwitchStatementAST *asSwitchStatement() { return nullptr; }
    virtual TemplateDeclarationAST *asTemplateDeclaration() { return nullptr; }
    virtual TemplateIdAST *asTemplateId() { return nullptr; }
    virtual TemplateTypeParameterAST *asTemplateTypeParameter() { return nullptr; }
    virtual ThisExpressionAST *asThisExpression() { return nullptr; }
    virtual ThrowExpressionAST *asThrowExpression() { return nullptr; }
    virtual TrailingReturnTypeAST *asTrailingReturnType() { return nullptr; }
    virtual TranslationUnitAST *asTranslationUnit() { return nullptr; }
    virtual TryBlockStatementAST *asTryBlockStatement() { return nullptr; }
    virtual TypeConstructorCallAST *asTypeConstructorCall() { return nullptr; }
    virtual TypeIdAST *asTypeId() { return nullptr; }
    virtual TypeidExpressionAST *asTypeidExpression() { return nullptr; }
    virtual TypenameCallExpressionAST *asTypenameCallExpression() { return nullptr; }
    virtual TypenameTypeParameterAST *asTypenameTypeParameter() { return nullptr; }
    virtual TypeofSpecifierAST *asTypeofSpecifier() { return nullptr; }
    virtual UnaryExpressionAST *asUnaryExpression() { return nullptr; }
    virtual UsingAST *asUsing() { return nullptr; }
    virtual UsingDirectiveAST *asUsingDirective() { return nullptr; }
    virtual WhileStatementAST *asWhileStatement() { return nullptr; }

protected:
    virtual void accept0(ASTVisitor *visitor) = 0;
    // Hands the pattern to the matcher when it is of this node's class.
    virtual bool match0(AST *pattern, ASTMatcher *matcher) = 0;
};

// The abstract categories; only NameAST carries a field.
class ExpressionAST : public AST
{
public:
    ExpressionAST *asExpression() override { return this; }

    ExpressionAST *clone(MemoryPool *pool) const override = 0;
};

class PostfixAST : public ExpressionAST
{
public:
    PostfixAST *asPostfix() override { return this; }

    PostfixAST *clone(MemoryPool *pool) const override = 0;
};

class StatementAST : public AST
{
public:
    StatementAST *asStatement() override { return this; }

    StatementAST *clone(MemoryPool *pool) const override = 0;
};

class DeclarationAST : public AST
{
public:
    DeclarationAST *asDeclaration() override { return this; }

    DeclarationAST *clone(MemoryPool *pool) const override = 0;
};

class NameAST : public AST
{
public:
    // Set by the binding pass.
    const Name *name = nullptr;

    NameAST *asName() override { return this; }

    NameAST *clone(MemoryPool *pool) const override = 0;
};

class SpecifierAST : public AST
{
public:
    SpecifierAST *asSpecifier() override { return this; }

    SpecifierAST *clone(MemoryPool *pool) const override = 0;
};

class AttributeSpecifierAST : public SpecifierAST
{
public:
    AttributeSpecifierAST *asAttributeSpecifier() override { return this; }

    AttributeSpecifierAST *clone(MemoryPool *pool) const override = 0;
};

class PtrOperatorAST : public AST
{
public:
    PtrOperatorAST *asPtrOperator() override { return this; }

    PtrOperatorAST *clone(MemoryPool *pool) const override = 0;
};

class CoreDeclaratorAST : public AST
{
public:
    CoreDeclaratorAST *asCoreDeclarator() override { return this; }

    CoreDeclaratorAST *clone(MemoryPool *pool) const override = 0;
};

class PostfixDeclaratorAST : public AST
{
public:
    PostfixDeclaratorAST *asPostfixDeclarator() override { return this; }

    PostfixDeclaratorAST *clone(MemoryPool *pool) const override = 0;
};

class DesignatorAST : public AST
{
public:
    DesignatorAST *asDesignator() override { return this; }

    DesignatorAST *clone(MemoryPool *pool) const override = 0;
};

class ExceptionSpecificationAST : public AST
{
public:
    ExceptionSpecificationAST *asExceptionSpecification() override { return this; }

    ExceptionSpecificationAST *clone(MemoryPool *pool) const override = 0;
};

class AccessDeclarationAST : public DeclarationAST
{
public:
    unsigned access_specifier_token = 0;
    unsigned slots_token = 0;
    unsigned colon_token = 0;

    AccessDeclarationAST *asAccessDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AccessDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class AliasDeclarationAST : public DeclarationAST
{
public:
    unsigned using_token = 0;
    NameAST *name = nullptr;
    unsigned assign_token = 0;
    TypeIdAST *type_id = nullptr;
    unsigned semicolon_token = 0;
    Declaration *symbol = nullptr;

    AliasDeclarationAST *asAliasDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AliasDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class AlignmentSpecifierAST : public AttributeSpecifierAST
{
public:
    unsigned alignas_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *argument = nullptr;
    unsigned ellipsis_token = 0;
    unsigned close_paren_token = 0;

    AlignmentSpecifierAST *asAlignmentSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AlignmentSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class AlignofExpressionAST : public ExpressionAST
{
public:
    unsigned alignof_token = 0;
    unsigned open_paren_token = 0;
    TypeIdAST *type_id = nullptr;
    unsigned close_paren_token = 0;

    AlignofExpressionAST *asAlignofExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AlignofExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class AnonymousNameAST : public NameAST
{
public:
    unsigned class_token = 0;

    AnonymousNameAST *asAnonymousName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AnonymousNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ArrayAccessAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned open_bracket_token = 0;
    ExpressionAST *index_expression = nullptr;
    unsigned close_bracket_token = 0;

    ArrayAccessAST *asArrayAccess() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ArrayAccessAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ArrayDeclaratorAST : public PostfixDeclaratorAST
{
public:
    unsigned open_bracket_token = 0;
    ExpressionAST *size_expression = nullptr;
    unsigned close_bracket_token = 0;

    ArrayDeclaratorAST *asArrayDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ArrayDeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ArrayInitializerAST : public ExpressionAST
{
public:
    unsigned open_brace_token = 0;
    ExpressionListAST *expression_list = nullptr;
    unsigned close_brace_token = 0;

    ArrayInitializerAST *asArrayInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ArrayInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class AsmDefinitionAST : public DeclarationAST
{
public:
    unsigned asm_token = 0;
    unsigned volatile_token = 0;
    unsigned open_paren_token = 0;
    unsigned close_paren_token = 0;
    unsigned semicolon_token = 0;

    AsmDefinitionAST *asAsmDefinition() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AsmDefinitionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BaseSpecifierAST : public AST
{
public:
    unsigned virtual_token = 0;
    unsigned access_specifier_token = 0;
    NameAST *name = nullptr;
    unsigned ellipsis_token = 0;
    BaseClass *symbol = nullptr;

    BaseSpecifierAST *asBaseSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BaseSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BinaryExpressionAST : public ExpressionAST
{
public:
    ExpressionAST *left_expression = nullptr;
    unsigned operator_token = 0;
    ExpressionAST *right_expression = nullptr;

    BinaryExpressionAST *asBinaryExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BinaryExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BoolLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    BoolLiteralAST *asBoolLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BoolLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BracedInitializerAST : public ExpressionAST
{
public:
    unsigned open_brace_token = 0;
    ExpressionListAST *expression_list = nullptr;
    unsigned trailing_comma_token = 0;
    unsigned close_brace_token = 0;

    BracedInitializerAST *asBracedInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BracedInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BracketDesignatorAST : public DesignatorAST
{
public:
    unsigned open_bracket_token = 0;
    ExpressionAST *index_expression = nullptr;
    unsigned close_bracket_token = 0;

    BracketDesignatorAST *asBracketDesignator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BracketDesignatorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class BreakStatementAST : public StatementAST
{
public:
    unsigned break_token = 0;
    unsigned semicolon_token = 0;

    BreakStatementAST *asBreakStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BreakStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CallAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned open_paren_token = 0;
    ExpressionListAST *argument_list = nullptr;
    unsigned close_paren_token = 0;

    CallAST *asCall() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CallAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CaptureAST : public AST
{
public:
    unsigned amp_token = 0;
    NameAST *identifier = nullptr;

    CaptureAST *asCapture() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CaptureAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CaseStatementAST : public StatementAST
{
public:
    unsigned case_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned colon_token = 0;
    StatementAST *statement = nullptr;

    CaseStatementAST *asCaseStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CaseStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CastExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    ExpressionAST *expression = nullptr;

    CastExpressionAST *asCastExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CastExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CatchClauseAST : public StatementAST
{
public:
    unsigned catch_token = 0;
    unsigned open_paren_token = 0;
    DeclarationAST *exception_declaration = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    CatchClauseAST *asCatchClause() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CatchClauseAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ClassSpecifierAST : public SpecifierAST
{
public:
    unsigned class_key_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    NameAST *name = nullptr;
    unsigned final_token = 0;
    unsigned colon_token = 0;
    BaseSpecifierListAST *base_clause_list = nullptr;
    unsigned ellipsis_token = 0;
    unsigned open_brace_token = 0;
    DeclarationListAST *member_specifier_list = nullptr;
    unsigned close_brace_token = 0;
    Class *symbol = nullptr;

    ClassSpecifierAST *asClassSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ClassSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CompoundExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    StatementAST *statement = nullptr;
    unsigned close_paren_token = 0;

    CompoundExpressionAST *asCompoundExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CompoundExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CompoundLiteralAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    ExpressionAST *initializer = nullptr;

    CompoundLiteralAST *asCompoundLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CompoundLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CompoundStatementAST : public StatementAST
{
public:
    unsigned open_brace_token = 0;
    StatementListAST *statement_list = nullptr;
    unsigned close_brace_token = 0;
    Block *symbol = nullptr;

    CompoundStatementAST *asCompoundStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CompoundStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ConditionAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;

    ConditionAST *asCondition() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ConditionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ConditionalExpressionAST : public ExpressionAST
{
public:
    ExpressionAST *condition = nullptr;
    unsigned question_token = 0;
    ExpressionAST *left_expression = nullptr;
    unsigned colon_token = 0;
    ExpressionAST *right_expression = nullptr;

    ConditionalExpressionAST *asConditionalExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ConditionalExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ContinueStatementAST : public StatementAST
{
public:
    unsigned continue_token = 0;
    unsigned semicolon_token = 0;

    ContinueStatementAST *asContinueStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ContinueStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ConversionFunctionIdAST : public NameAST
{
public:
    unsigned operator_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    PtrOperatorListAST *ptr_operator_list = nullptr;

    ConversionFunctionIdAST *asConversionFunctionId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ConversionFunctionIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CppCastExpressionAST : public ExpressionAST
{
public:
    unsigned cast_token = 0;
    unsigned less_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned greater_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    CppCastExpressionAST *asCppCastExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CppCastExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CtorInitializerAST : public AST
{
public:
    unsigned colon_token = 0;
    MemInitializerListAST *member_initializer_list = nullptr;
    unsigned ellipsis_token = 0;

    CtorInitializerAST *asCtorInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CtorInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DeclarationStatementAST : public StatementAST
{
public:
    DeclarationAST *declaration = nullptr;

    DeclarationStatementAST *asDeclarationStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeclarationStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DeclaratorAST : public AST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    PtrOperatorListAST *ptr_operator_list = nullptr;
    CoreDeclaratorAST *core_declarator = nullptr;
    PostfixDeclaratorListAST *postfix_declarator_list = nullptr;
    SpecifierListAST *post_attribute_list = nullptr;
    unsigned assign_token = 0;
    ExpressionAST *initializer = nullptr;

    DeclaratorAST *asDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DeclaratorIdAST : public CoreDeclaratorAST
{
public:
    unsigned ellipsis_token = 0;
    NameAST *name = nullptr;

    DeclaratorIdAST *asDeclaratorId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeclaratorIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DecltypeSpecifierAST : public SpecifierAST
{
public:
    unsigned decltype_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    DecltypeSpecifierAST *asDecltypeSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DecltypeSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DeleteExpressionAST : public ExpressionAST
{
public:
    unsigned scope_token = 0;
    unsigned delete_token = 0;
    unsigned open_bracket_token = 0;
    unsigned close_bracket_token = 0;
    ExpressionAST *expression = nullptr;

    DeleteExpressionAST *asDeleteExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeleteExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DesignatedInitializerAST : public ExpressionAST
{
public:
    DesignatorListAST *designator_list = nullptr;
    unsigned assign_token = 0;
    ExpressionAST *initializer = nullptr;

    DesignatedInitializerAST *asDesignatedInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DesignatedInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DestructorNameAST : public NameAST
{
public:
    unsigned tilde_token = 0;
    NameAST *unqualified_name = nullptr;

    DestructorNameAST *asDestructorName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DestructorNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DoStatementAST : public StatementAST
{
public:
    unsigned do_token = 0;
    StatementAST *statement = nullptr;
    unsigned while_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;
    unsigned semicolon_token = 0;

    DoStatementAST *asDoStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DoStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DotDesignatorAST : public DesignatorAST
{
public:
    unsigned dot_token = 0;
    unsigned identifier_token = 0;

    DotDesignatorAST *asDotDesignator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DotDesignatorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DynamicExceptionSpecificationAST : public ExceptionSpecificationAST
{
public:
    unsigned throw_token = 0;
    unsigned open_paren_token = 0;
    unsigned ellipsis_token = 0;
    ExpressionListAST *type_id_list = nullptr;
    unsigned close_paren_token = 0;

    DynamicExceptionSpecificationAST *asDynamicExceptionSpecification() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DynamicExceptionSpecificationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ElaboratedTypeSpecifierAST : public SpecifierAST
{
public:
    unsigned class_key_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    NameAST *name = nullptr;

    ElaboratedTypeSpecifierAST *asElaboratedTypeSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ElaboratedTypeSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class EmptyDeclarationAST : public DeclarationAST
{
public:
    unsigned semicolon_token = 0;

    EmptyDeclarationAST *asEmptyDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    EmptyDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class EnumSpecifierAST : public SpecifierAST
{
public:
    unsigned enum_token = 0;
    unsigned key_token = 0;
    NameAST *name = nullptr;
    unsigned colon_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    unsigned open_brace_token = 0;
    EnumeratorListAST *enumerator_list = nullptr;
    unsigned trailing_comma_token = 0;
    unsigned close_brace_token = 0;
    Enum *symbol = nullptr;

    EnumSpecifierAST *asEnumSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    EnumSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class EnumeratorAST : public AST
{
public:
    unsigned identifier_token = 0;
    unsigned assign_token = 0;
    ExpressionAST *expression = nullptr;

    EnumeratorAST *asEnumerator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    EnumeratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ExceptionDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    unsigned ellipsis_token = 0;

    ExceptionDeclarationAST *asExceptionDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ExceptionDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ExpressionListParenAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionListAST *expression_list = nullptr;
    unsigned close_paren_token = 0;

    ExpressionListParenAST *asExpressionListParen() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ExpressionListParenAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A statement that reads both as an expression and as a declaration.
class ExpressionOrDeclarationStatementAST : public StatementAST
{
public:
    StatementAST *expression = nullptr;
    StatementAST *declaration = nullptr;

    ExpressionOrDeclarationStatementAST *asExpressionOrDeclarationStatement() override
    { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ExpressionOrDeclarationStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ExpressionStatementAST : public StatementAST
{
public:
    ExpressionAST *expression = nullptr;
    unsigned semicolon_token = 0;

    ExpressionStatementAST *asExpressionStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ExpressionStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ForStatementAST : public StatementAST
{
public:
    unsigned for_token = 0;
    unsigned open_paren_token = 0;
    StatementAST *initializer = nullptr;
    ExpressionAST *condition = nullptr;
    unsigned semicolon_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    ForStatementAST *asForStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ForStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ForeachStatementAST : public StatementAST
{
public:
    unsigned foreach_token = 0;
    unsigned open_paren_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    ExpressionAST *initializer = nullptr;
    unsigned comma_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    ForeachStatementAST *asForeachStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ForeachStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class FunctionDeclaratorAST : public PostfixDeclaratorAST
{
public:
    unsigned open_paren_token = 0;
    ParameterDeclarationClauseAST *parameter_declaration_clause = nullptr;
    unsigned close_paren_token = 0;
    SpecifierListAST *cv_qualifier_list = nullptr;
    unsigned ref_qualifier_token = 0;
    ExceptionSpecificationAST *exception_specification = nullptr;
    TrailingReturnTypeAST *trailing_return_type = nullptr;
    ExpressionAST *direct_initializer = nullptr;
    Function *symbol = nullptr;

    FunctionDeclaratorAST *asFunctionDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    FunctionDeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class FunctionDefinitionAST : public DeclarationAST
{
public:
    unsigned qt_tag_token = 0;
    SpecifierListAST *decl_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    CtorInitializerAST *ctor_initializer = nullptr;
    StatementAST *function_body = nullptr;
    Function *symbol = nullptr;

    FunctionDefinitionAST *asFunctionDefinition() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    FunctionDefinitionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class GnuAttributeAST : public AST
{
public:
    unsigned identifier_token = 0;
    unsigned open_paren_token = 0;
    unsigned identifier_argument_token = 0; // no parser rule fills it
    ExpressionListAST *expression_list = nullptr;
    unsigned close_paren_token = 0;

    GnuAttributeAST *asGnuAttribute() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    GnuAttributeAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class GnuAttributeSpecifierAST : public AttributeSpecifierAST
{
public:
    unsigned attribute_token = 0;
    unsigned first_open_paren_token = 0;
    unsigned second_open_paren_token = 0;
    GnuAttributeListAST *attribute_list = nullptr;
    unsigned first_close_paren_token = 0;
    unsigned second_close_paren_token = 0;

    GnuAttributeSpecifierAST *asGnuAttributeSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    GnuAttributeSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class GotoStatementAST : public StatementAST
{
public:
    unsigned goto_token = 0;
    unsigned identifier_token = 0;
    unsigned semicolon_token = 0;

    GotoStatementAST *asGotoStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    GotoStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class IdExpressionAST : public ExpressionAST
{
public:
    NameAST *name = nullptr;

    IdExpressionAST *asIdExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    IdExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class IfStatementAST : public StatementAST
{
public:
    unsigned if_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *condition = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    unsigned else_token = 0;
    StatementAST *else_statement = nullptr;
    Block *symbol = nullptr;

    IfStatementAST *asIfStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    IfStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LabeledStatementAST : public StatementAST
{
public:
    unsigned label_token = 0;
    unsigned colon_token = 0;
    StatementAST *statement = nullptr;

    LabeledStatementAST *asLabeledStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LabeledStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LambdaCaptureAST : public AST
{
public:
    unsigned default_capture_token = 0;
    CaptureListAST *capture_list = nullptr;

    LambdaCaptureAST *asLambdaCapture() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LambdaCaptureAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LambdaDeclaratorAST : public AST
{
public:
    unsigned open_paren_token = 0;
    ParameterDeclarationClauseAST *parameter_declaration_clause = nullptr;
    unsigned close_paren_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    unsigned mutable_token = 0;
    ExceptionSpecificationAST *exception_specification = nullptr;
    TrailingReturnTypeAST *trailing_return_type = nullptr;
    Function *symbol = nullptr;

    LambdaDeclaratorAST *asLambdaDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LambdaDeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LambdaExpressionAST : public ExpressionAST
{
public:
    LambdaIntroducerAST *lambda_introducer = nullptr;
    LambdaDeclaratorAST *lambda_declarator = nullptr;
    StatementAST *statement = nullptr;

    LambdaExpressionAST *asLambdaExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LambdaExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LambdaIntroducerAST : public AST
{
public:
    unsigned open_bracket_token = 0;
    LambdaCaptureAST *lambda_capture = nullptr;
    unsigned close_bracket_token = 0;

    LambdaIntroducerAST *asLambdaIntroducer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LambdaIntroducerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LinkageBodyAST : public DeclarationAST
{
public:
    unsigned open_brace_token = 0;
    DeclarationListAST *declaration_list = nullptr;
    unsigned close_brace_token = 0;

    LinkageBodyAST *asLinkageBody() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LinkageBodyAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class LinkageSpecificationAST : public DeclarationAST
{
public:
    unsigned extern_token = 0;
    unsigned extern_type_token = 0;
    DeclarationAST *declaration = nullptr;

    LinkageSpecificationAST *asLinkageSpecification() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LinkageSpecificationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class MemInitializerAST : public AST
{
public:
    NameAST *name = nullptr;
    ExpressionAST *expression = nullptr;

    MemInitializerAST *asMemInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    MemInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class MemberAccessAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned access_token = 0;
    unsigned template_token = 0;
    NameAST *member_name = nullptr;

    MemberAccessAST *asMemberAccess() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    MemberAccessAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NamedTypeSpecifierAST : public SpecifierAST
{
public:
    NameAST *name = nullptr;

    NamedTypeSpecifierAST *asNamedTypeSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NamedTypeSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NamespaceAST : public DeclarationAST
{
public:
    unsigned inline_token = 0;
    unsigned namespace_token = 0;
    unsigned identifier_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    DeclarationAST *linkage_body = nullptr;
    Namespace *symbol = nullptr;

    NamespaceAST *asNamespace() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NamespaceAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NamespaceAliasDefinitionAST : public DeclarationAST
{
public:
    unsigned namespace_token = 0;
    unsigned namespace_name_token = 0;
    unsigned assign_token = 0;
    NameAST *name = nullptr;
    unsigned semicolon_token = 0;

    NamespaceAliasDefinitionAST *asNamespaceAliasDefinition() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NamespaceAliasDefinitionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NestedDeclaratorAST : public CoreDeclaratorAST
{
public:
    unsigned open_paren_token = 0;
    DeclaratorAST *declarator = nullptr;
    unsigned close_paren_token = 0;

    NestedDeclaratorAST *asNestedDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NestedDeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NestedExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    NestedExpressionAST *asNestedExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NestedExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NestedNameSpecifierAST : public AST
{
public:
    NameAST *class_or_namespace_name = nullptr;
    unsigned scope_token = 0;

    NestedNameSpecifierAST *asNestedNameSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NestedNameSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NewArrayDeclaratorAST : public AST
{
public:
    unsigned open_bracket_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_bracket_token = 0;

    NewArrayDeclaratorAST *asNewArrayDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NewArrayDeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NewExpressionAST : public ExpressionAST
{
public:
    unsigned scope_token = 0;
    unsigned new_token = 0;
    ExpressionAST *new_placement = nullptr;
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    NewTypeIdAST *new_type_id = nullptr;
    ExpressionAST *new_initializer = nullptr;

    NewExpressionAST *asNewExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NewExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NewTypeIdAST : public AST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    PtrOperatorListAST *ptr_operator_list = nullptr;
    NewArrayDeclaratorListAST *new_array_declarator_list = nullptr;

    NewTypeIdAST *asNewTypeId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NewTypeIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NoExceptOperatorExpressionAST : public ExpressionAST
{
public:
    unsigned noexcept_token = 0;
    ExpressionAST *expression = nullptr;

    NoExceptOperatorExpressionAST *asNoExceptOperatorExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NoExceptOperatorExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NoExceptSpecificationAST : public ExceptionSpecificationAST
{
public:
    unsigned noexcept_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    NoExceptSpecificationAST *asNoExceptSpecification() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NoExceptSpecificationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class NumericLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    NumericLiteralAST *asNumericLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NumericLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCClassDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    unsigned interface_token = 0;
    unsigned implementation_token = 0;
    NameAST *class_name = nullptr;
    unsigned open_paren_token = 0;
    NameAST *category_name = nullptr;
    unsigned close_paren_token = 0;
    unsigned colon_token = 0;
    NameAST *superclass = nullptr;
    ObjCProtocolRefsAST *protocol_refs = nullptr;
    ObjCInstanceVariablesDeclarationAST *instance_variables = nullptr;
    DeclarationListAST *member_declaration_list = nullptr;
    unsigned end_token = 0;
    ObjCClass *symbol = nullptr;

    ObjCClassDeclarationAST *asObjCClassDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCClassDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCClassForwardDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    unsigned class_token = 0;
    NameListAST *identifier_list = nullptr;
    unsigned semicolon_token = 0;
    List<ObjCForwardClassDeclaration *> *symbols = nullptr;

    ObjCClassForwardDeclarationAST *asObjCClassForwardDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCClassForwardDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCDynamicPropertiesDeclarationAST : public DeclarationAST
{
public:
    unsigned dynamic_token = 0;
    NameListAST *property_identifier_list = nullptr;
    unsigned semicolon_token = 0;

    ObjCDynamicPropertiesDeclarationAST *asObjCDynamicPropertiesDeclaration() override
    { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCDynamicPropertiesDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCEncodeExpressionAST : public ExpressionAST
{
public:
    unsigned encode_token = 0;
    ObjCTypeNameAST *type_name = nullptr;

    ObjCEncodeExpressionAST *asObjCEncodeExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCEncodeExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCFastEnumerationAST : public StatementAST
{
public:
    unsigned for_token = 0;
    unsigned open_paren_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    ExpressionAST *initializer = nullptr;
    unsigned in_token = 0;
    ExpressionAST *collection_expression = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    ObjCFastEnumerationAST *asObjCFastEnumeration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCFastEnumerationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCInstanceVariablesDeclarationAST : public AST
{
public:
    unsigned open_brace_token = 0;
    DeclarationListAST *instance_variable_list = nullptr;
    unsigned close_brace_token = 0;

    ObjCInstanceVariablesDeclarationAST *asObjCInstanceVariablesDeclaration() override
    { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCInstanceVariablesDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCMessageArgumentAST : public AST
{
public:
    ExpressionAST *parameter_value_expression = nullptr;

    ObjCMessageArgumentAST *asObjCMessageArgument() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCMessageArgumentAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCMessageArgumentDeclarationAST : public AST
{
public:
    ObjCTypeNameAST *type_name = nullptr;
    SpecifierListAST *attribute_list = nullptr;
    NameAST *param_name = nullptr;
    Argument *argument = nullptr;

    ObjCMessageArgumentDeclarationAST *asObjCMessageArgumentDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCMessageArgumentDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCMessageExpressionAST : public ExpressionAST
{
public:
    unsigned open_bracket_token = 0;
    ExpressionAST *receiver_expression = nullptr;
    NameAST *selector = nullptr;
    ObjCMessageArgumentListAST *argument_list = nullptr;
    unsigned close_bracket_token = 0;

    ObjCMessageExpressionAST *asObjCMessageExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCMessageExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCMethodDeclarationAST : public DeclarationAST
{
public:
    ObjCMethodPrototypeAST *method_prototype = nullptr;
    StatementAST *function_body = nullptr;
    unsigned semicolon_token = 0;

    ObjCMethodDeclarationAST *asObjCMethodDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCMethodDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCMethodPrototypeAST : public AST
{
public:
    unsigned method_type_token = 0;
    ObjCTypeNameAST *type_name = nullptr;
    NameAST *selector = nullptr;
    ObjCMessageArgumentDeclarationListAST *argument_list = nullptr;
    unsigned ellipsis_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    ObjCMethod *symbol = nullptr;

    ObjCMethodPrototypeAST *asObjCMethodPrototype() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCMethodPrototypeAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCPropertyAttributeAST : public AST
{
public:
    unsigned attribute_identifier_token = 0;
    unsigned assign_token = 0;
    NameAST *method_selector = nullptr;

    ObjCPropertyAttributeAST *asObjCPropertyAttribute() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCPropertyAttributeAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCPropertyDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    unsigned property_token = 0;
    unsigned open_paren_token = 0;
    ObjCPropertyAttributeListAST *property_attribute_list = nullptr;
    unsigned close_paren_token = 0;
    DeclarationAST *simple_declaration = nullptr;
    List<Symbol *> *symbols = nullptr;

    ObjCPropertyDeclarationAST *asObjCPropertyDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCPropertyDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCProtocolDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    unsigned protocol_token = 0;
    NameAST *name = nullptr;
    ObjCProtocolRefsAST *protocol_refs = nullptr;
    DeclarationListAST *member_declaration_list = nullptr;
    unsigned end_token = 0;
    ObjCProtocol *symbol = nullptr;

    ObjCProtocolDeclarationAST *asObjCProtocolDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCProtocolDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCProtocolExpressionAST : public ExpressionAST
{
public:
    unsigned protocol_token = 0;
    unsigned open_paren_token = 0;
    unsigned identifier_token = 0;
    unsigned close_paren_token = 0;

    ObjCProtocolExpressionAST *asObjCProtocolExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCProtocolExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCProtocolForwardDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    unsigned protocol_token = 0;
    NameListAST *identifier_list = nullptr;
    unsigned semicolon_token = 0;
    List<ObjCForwardProtocolDeclaration *> *symbols = nullptr;

    ObjCProtocolForwardDeclarationAST *asObjCProtocolForwardDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCProtocolForwardDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCProtocolRefsAST : public AST
{
public:
    unsigned less_token = 0;
    NameListAST *identifier_list = nullptr;
    unsigned greater_token = 0;

    ObjCProtocolRefsAST *asObjCProtocolRefs() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCProtocolRefsAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSelectorAST : public NameAST
{
public:
    ObjCSelectorArgumentListAST *selector_argument_list = nullptr;

    ObjCSelectorAST *asObjCSelector() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSelectorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSelectorArgumentAST : public AST
{
public:
    unsigned name_token = 0;
    unsigned colon_token = 0;

    ObjCSelectorArgumentAST *asObjCSelectorArgument() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSelectorArgumentAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSelectorExpressionAST : public ExpressionAST
{
public:
    unsigned selector_token = 0;
    unsigned open_paren_token = 0;
    NameAST *selector = nullptr;
    unsigned close_paren_token = 0;

    ObjCSelectorExpressionAST *asObjCSelectorExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSelectorExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSynchronizedStatementAST : public StatementAST
{
public:
    unsigned synchronized_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *synchronized_object = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;

    ObjCSynchronizedStatementAST *asObjCSynchronizedStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSynchronizedStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSynthesizedPropertiesDeclarationAST : public DeclarationAST
{
public:
    unsigned synthesize_token = 0;
    ObjCSynthesizedPropertyListAST *property_identifier_list = nullptr;
    unsigned semicolon_token = 0;

    ObjCSynthesizedPropertiesDeclarationAST *asObjCSynthesizedPropertiesDeclaration() override
    { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSynthesizedPropertiesDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCSynthesizedPropertyAST : public AST
{
public:
    unsigned property_identifier_token = 0;
    unsigned assign_token = 0;
    unsigned alias_identifier_token = 0;

    ObjCSynthesizedPropertyAST *asObjCSynthesizedProperty() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCSynthesizedPropertyAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCTypeNameAST : public AST
{
public:
    unsigned open_paren_token = 0;
    unsigned type_qualifier_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;

    ObjCTypeNameAST *asObjCTypeName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCTypeNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ObjCVisibilityDeclarationAST : public DeclarationAST
{
public:
    unsigned visibility_token = 0;

    ObjCVisibilityDeclarationAST *asObjCVisibilityDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ObjCVisibilityDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class OperatorAST : public AST
{
public:
    unsigned operator_token = 0;
    unsigned open_token = 0;
    unsigned close_token = 0;

    OperatorAST *asOperator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    OperatorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class OperatorFunctionIdAST : public NameAST
{
public:
    unsigned operator_token = 0;
    OperatorAST *op = nullptr;

    OperatorFunctionIdAST *asOperatorFunctionId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    OperatorFunctionIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ParameterDeclarationAST : public DeclarationAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    unsigned assign_token = 0;
    ExpressionAST *expression = nullptr;
    Argument *symbol = nullptr;

    ParameterDeclarationAST *asParameterDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ParameterDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ParameterDeclarationClauseAST : public AST
{
public:
    ParameterDeclarationListAST *parameter_declaration_list = nullptr;
    unsigned ellipsis_token = 0;

    ParameterDeclarationClauseAST *asParameterDeclarationClause() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ParameterDeclarationClauseAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class PointerAST : public PtrOperatorAST
{
public:
    unsigned star_token = 0;
    SpecifierListAST *cv_qualifier_list = nullptr;

    PointerAST *asPointer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PointerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class PointerLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    PointerLiteralAST *asPointerLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PointerLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class PointerToMemberAST : public PtrOperatorAST
{
public:
    unsigned global_scope_token = 0;
    NestedNameSpecifierListAST *nested_name_specifier_list = nullptr;
    unsigned star_token = 0;
    SpecifierListAST *cv_qualifier_list = nullptr;
    unsigned trailing_qualifier_token = 0; // no parser rule fills it

    PointerToMemberAST *asPointerToMember() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PointerToMemberAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class PostIncrDecrAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned incr_decr_token = 0;

    PostIncrDecrAST *asPostIncrDecr() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PostIncrDecrAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtEnumDeclarationAST : public DeclarationAST
{
public:
    unsigned enums_token = 0;
    unsigned open_paren_token = 0;
    NameListAST *enumerator_list = nullptr;
    unsigned close_paren_token = 0;

    QtEnumDeclarationAST *asQtEnumDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtEnumDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtFlagsDeclarationAST : public DeclarationAST
{
public:
    unsigned flags_token = 0;
    unsigned open_paren_token = 0;
    NameListAST *flag_enums_list = nullptr;
    unsigned close_paren_token = 0;

    QtFlagsDeclarationAST *asQtFlagsDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtFlagsDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtInterfaceNameAST : public AST
{
public:
    NameAST *interface_name = nullptr;
    NameListAST *constraint_list = nullptr;

    QtInterfaceNameAST *asQtInterfaceName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtInterfaceNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtInterfacesDeclarationAST : public DeclarationAST
{
public:
    unsigned interfaces_token = 0;
    unsigned open_paren_token = 0;
    QtInterfaceNameListAST *interface_name_list = nullptr;
    unsigned close_paren_token = 0;

    QtInterfacesDeclarationAST *asQtInterfacesDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtInterfacesDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtMemberDeclarationAST : public StatementAST
{
public:
    unsigned q_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;

    QtMemberDeclarationAST *asQtMemberDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtMemberDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtMethodAST : public ExpressionAST
{
public:
    unsigned method_token = 0;
    unsigned open_paren_token = 0;
    DeclaratorAST *declarator = nullptr;
    unsigned close_paren_token = 0;

    QtMethodAST *asQtMethod() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtMethodAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtObjectTagAST : public DeclarationAST
{
public:
    unsigned q_object_token = 0;

    QtObjectTagAST *asQtObjectTag() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtObjectTagAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtPrivateSlotAST : public DeclarationAST
{
public:
    unsigned private_slot_token = 0;
    unsigned open_paren_token = 0;
    unsigned dptr_token = 0;
    unsigned dptr_open_paren_token = 0;
    unsigned dptr_close_paren_token = 0;
    unsigned comma_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    unsigned close_paren_token = 0;

    QtPrivateSlotAST *asQtPrivateSlot() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtPrivateSlotAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtPropertyDeclarationAST : public DeclarationAST
{
public:
    unsigned property_specifier_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned comma_token = 0;
    ExpressionAST *type_id = nullptr;
    NameAST *property_name = nullptr;
    QtPropertyDeclarationItemListAST *property_declaration_item_list = nullptr;
    unsigned close_paren_token = 0;

    QtPropertyDeclarationAST *asQtPropertyDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtPropertyDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QtPropertyDeclarationItemAST : public AST
{
public:
    unsigned item_name_token = 0;
    ExpressionAST *expression = nullptr;

    QtPropertyDeclarationItemAST *asQtPropertyDeclarationItem() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtPropertyDeclarationItemAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class QualifiedNameAST : public NameAST
{
public:
    unsigned global_scope_token = 0;
    NestedNameSpecifierListAST *nested_name_specifier_list = nullptr;
    NameAST *unqualified_name = nullptr;

    QualifiedNameAST *asQualifiedName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QualifiedNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class RangeBasedForStatementAST : public StatementAST
{
public:
    unsigned for_token = 0;
    unsigned open_paren_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;
    unsigned colon_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    RangeBasedForStatementAST *asRangeBasedForStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    RangeBasedForStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ReferenceAST : public PtrOperatorAST
{
public:
    unsigned reference_token = 0;

    ReferenceAST *asReference() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ReferenceAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ReturnStatementAST : public StatementAST
{
public:
    unsigned return_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned semicolon_token = 0;

    ReturnStatementAST *asReturnStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ReturnStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class SimpleDeclarationAST : public DeclarationAST
{
public:
    unsigned qt_tag_token = 0;
    SpecifierListAST *decl_specifier_list = nullptr;
    DeclaratorListAST *declarator_list = nullptr;
    unsigned semicolon_token = 0;
    List<Symbol *> *symbols = nullptr;

    SimpleDeclarationAST *asSimpleDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SimpleDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class SimpleNameAST : public NameAST
{
public:
    unsigned identifier_token = 0;

    SimpleNameAST *asSimpleName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SimpleNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class SimpleSpecifierAST : public SpecifierAST
{
public:
    unsigned specifier_token = 0;

    SimpleSpecifierAST *asSimpleSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SimpleSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class SizeofExpressionAST : public ExpressionAST
{
public:
    unsigned sizeof_token = 0;
    unsigned ellipsis_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    SizeofExpressionAST *asSizeofExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SizeofExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class StaticAssertDeclarationAST : public DeclarationAST
{
public:
    unsigned static_assert_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned comma_token = 0;
    ExpressionAST *string_literal = nullptr;
    unsigned close_paren_token = 0;
    unsigned semicolon_token = 0;

    StaticAssertDeclarationAST *asStaticAssertDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    StaticAssertDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class StringLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;
    // The next adjacent literal; copied and matched, but not visited.
    StringLiteralAST *next = nullptr;

    StringLiteralAST *asStringLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    StringLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class SwitchStatementAST : public StatementAST
{
public:
    unsigned switch_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *condition = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    SwitchStatementAST *asSwitchStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SwitchStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TemplateDeclarationAST : public DeclarationAST
{
public:
    unsigned export_token = 0;
    unsigned template_token = 0;
    unsigned less_token = 0;
    DeclarationListAST *template_parameter_list = nullptr;
    unsigned greater_token = 0;
    DeclarationAST *declaration = nullptr;
    Template *symbol = nullptr;

    TemplateDeclarationAST *asTemplateDeclaration() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TemplateDeclarationAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TemplateIdAST : public NameAST
{
public:
    unsigned template_token = 0;
    unsigned identifier_token = 0;
    unsigned less_token = 0;
    ExpressionListAST *template_argument_list = nullptr;
    unsigned greater_token = 0;

    TemplateIdAST *asTemplateId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TemplateIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TemplateTypeParameterAST : public DeclarationAST
{
public:
    unsigned template_token = 0;
    unsigned less_token = 0;
    DeclarationListAST *template_parameter_list = nullptr;
    unsigned greater_token = 0;
    unsigned class_token = 0;
    unsigned ellipsis_token = 0;
    NameAST *name = nullptr;
    unsigned assign_token = 0;
    ExpressionAST *type_id = nullptr;
    TypenameArgument *symbol = nullptr;

    TemplateTypeParameterAST *asTemplateTypeParameter() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TemplateTypeParameterAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ThisExpressionAST : public ExpressionAST
{
public:
    unsigned this_token = 0;

    ThisExpressionAST *asThisExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ThisExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class ThrowExpressionAST : public ExpressionAST
{
public:
    unsigned throw_token = 0;
    ExpressionAST *expression = nullptr;

    ThrowExpressionAST *asThrowExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ThrowExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TrailingReturnTypeAST : public AST
{
public:
    unsigned arrow_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;

    TrailingReturnTypeAST *asTrailingReturnType() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TrailingReturnTypeAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TranslationUnitAST : public AST
{
public:
    DeclarationListAST *declaration_list = nullptr;

    TranslationUnitAST *asTranslationUnit() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TranslationUnitAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TryBlockStatementAST : public StatementAST
{
public:
    unsigned try_token = 0;
    StatementAST *statement = nullptr;
    CatchClauseListAST *catch_clause_list = nullptr;

    TryBlockStatementAST *asTryBlockStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TryBlockStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypeConstructorCallAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    ExpressionAST *expression = nullptr;

    TypeConstructorCallAST *asTypeConstructorCall() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeConstructorCallAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypeIdAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;

    TypeIdAST *asTypeId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypeidExpressionAST : public ExpressionAST
{
public:
    unsigned typeid_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    TypeidExpressionAST *asTypeidExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeidExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypenameCallExpressionAST : public ExpressionAST
{
public:
    unsigned typename_token = 0;
    NameAST *name = nullptr;
    ExpressionAST *expression = nullptr;

    TypenameCallExpressionAST *asTypenameCallExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypenameCallExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypenameTypeParameterAST : public DeclarationAST
{
public:
    unsigned class_key_token = 0;
    unsigned ellipsis_token = 0;
    NameAST *name = nullptr;
    unsigned assign_token = 0;
    ExpressionAST *type_id = nullptr;
    TypenameArgument *symbol = nullptr;

    TypenameTypeParameterAST *asTypenameTypeParameter() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypenameTypeParameterAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class TypeofSpecifierAST : public SpecifierAST
{
public:
    unsigned typeof_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    TypeofSpecifierAST *asTypeofSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeofSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class UnaryExpressionAST : public ExpressionAST
{
public:
    unsigned unary_op_token = 0;
    ExpressionAST *expression = nullptr;

    UnaryExpressionAST *asUnaryExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    UnaryExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class UsingAST : public DeclarationAST
{
public:
    unsigned using_token = 0;
    unsigned typename_token = 0;
    NameAST *name = nullptr;
    unsigned semicolon_token = 0;
    UsingDeclaration *symbol = nullptr;

    UsingAST *asUsing() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    UsingAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class UsingDirectiveAST : public DeclarationAST
{
public:
    unsigned using_token = 0;
    unsigned namespace_token = 0;
    NameAST *name = nullptr;
    unsigned semicolon_token = 0;
    UsingNamespaceDirective *symbol = nullptr;

    UsingDirectiveAST *asUsingDirective() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    UsingDirectiveAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class WhileStatementAST : public StatementAST
{
public:
    unsigned while_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *condition = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    Block *symbol = nullptr;

    WhileStatementAST *asWhileStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    WhileStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

} // namespace CPlusPlus
