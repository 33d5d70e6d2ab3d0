/*
 * Defines the callback interface through which syntax tree nodes report themselves to the code
 * that examines them. A caller hands a root to accept, the node calls back the visit overload for
 * its class, and the bool returned there decides whether the children follow before endVisit
 * closes the node. The defaults answer true and do nothing, so a subclass overrides just the
 * classes it cares about and still reaches nodes lying beneath the others. Between calls the base
 * keeps only the translation unit pointer and a count of nodes left out; results belong in the
 * subclass's own members.
 */
#pragma once

#include "astfwd.h"
#include "token.h"

namespace CPlusPlus {

// These names appear below only as pointer types, so declarations are enough. A source file that
// looks inside one of these records has to include its definition itself.
class Control;
class Identifier;
class NumericLiteral;
class StringLiteral;

// Base of every walk over a syntax tree. Each node's accept0 calls visit for
// its own class, offers its children in field order when that answered true,
// and always calls endVisit. The translation unit, which may be null for a
// visitor that only traverses, gives access to tokens and positions.
class ASTVisitor
{
public:
    // Stores the pointer without taking ownership, so the unit must outlive any use of the token
    // helpers. There is no default constructor: a subclass that only traverses has to pass nullptr
    // explicitly.
    explicit ASTVisitor(TranslationUnit *unit);
    // A visitor has to be passed by pointer or reference. A copy made halfway through a walk would
    // carry its own left-out count and subclass state, while the nodes went on reporting to the
    // original object.
    ASTVisitor(const ASTVisitor &) = delete;
    ASTVisitor &operator=(const ASTVisitor &) = delete;
    // Virtual, so that deleting a subclass through an ASTVisitor pointer also runs the subclass's
    // destructor.
    virtual ~ASTVisitor();

    // Hands out the stored pointer as it is, including null, so a subclass that may have been
    // built without a unit must test the result before using it.
    TranslationUnit *translationUnit() const { return m_translationUnit; }

    // Null without a translation unit; the helpers below need one.
    Control *control() const;

    // Past the end: the zero token, T_EOF_SYMBOL, the empty text, a null
    // identifier and the position of offset 0.
    const Token &tokenAt(unsigned index) const;
    // Returned as an int so that it can be compared directly with the T_ constants, both for
    // equality, as numericLiteral does, and as a range, as stringLiteral does.
    int tokenKind(unsigned index) const;
    const char *spell(unsigned index) const;
    // The record of an identifier token or of a character, string or
    // numeric literal; null for a token of another kind.
    const Identifier *identifier(unsigned index) const;
    // Answers only when the kind is exactly T_NUMERIC_LITERAL. A caller unsure of the token must
    // test for null before reading the record.
    const NumericLiteral *numericLiteral(unsigned index) const;
    // Covers the kinds from T_CHAR_LITERAL through T_ANGLE_STRING_LITERAL, so a non-null result
    // does not prove that the token was a string. Code that treats characters differently has to
    // look at tokenKind too.
    const StringLiteral *stringLiteral(unsigned index) const;

    // Takes an offset into the text, where the two functions below take a token index. Both are
    // plain unsigned values, so the compiler does not notice when one is passed for the other.
    void getPosition(unsigned utf16Offset, int *line, int *column = nullptr,
                     const StringLiteral **fileName = nullptr) const;
    // The column may be omitted, the line may not. Unlike getPosition, the two token forms have no
    // way to report a file name.
    void getTokenStartPosition(unsigned index, int *line, int *column = nullptr) const;
    void getTokenEndPosition(unsigned index, int *line, int *column = nullptr) const;

    // Offers a node, skipping null.
    void accept(AST *ast);

    // Offers every non-null value of a list, head first.
    template <typename Tptr>
    void accept(List<Tptr> *it)
    {
        // A null list runs the loop zero times, and a null value is skipped by the other accept:
        // for the values A, null, B the visitor is offered A and then B. The next link is read
        // only after the value's whole subtree has been walked, so a visit must keep the current
        // list cell alive, and any change it makes to that link alters the rest of this loop.
        for (; it; it = it->next)
            accept(it->value);
    }

    // The nodes this visitor's walks were not offered as they lay past the
    // nesting limit shared by the walks (WalkDepth), each with its subtree.
    // A visit that compares the count before and after its children knows
    // that it did not see all of them.
    unsigned nodesLeftOut() const { return m_nodesLeftOut; }

    // Takes the base class and has no overloads, so a single override can handle nodes of
    // different classes. An override that needs the concrete class has to find it out from the
    // node.
    virtual bool preVisit(AST *) { return true; }
    // Returns nothing, so it can observe the walk but not steer it.
    virtual void postVisit(AST *) {}

    // The overloads share one name, so a subclass that declares any visit hides the others from
    // calls made through the subclass type; a using-declaration for ASTVisitor::visit brings them
    // back. Calls made by nodes through an ASTVisitor pointer are not affected. An override must
    // match the parameter type exactly, or it becomes a new function that no node calls; the
    // override keyword turns that slip into a compile error.
    virtual bool visit(AccessDeclarationAST *) { return true; }
    virtual bool visit(AliasDeclarationAST *) { return true; }
    virtual bool visit(AlignmentSpecifierAST *) { return true; }
    virtual bool visit(AlignofExpressionAST *) { return true; }
    virtual bool visit(AnonymousNameAST *) { return true; }
    virtual bool visit(ArrayAccessAST *) { return true; }
    virtual bool visit(ArrayDeclaratorAST *) { return true; }
    virtual bool visit(ArrayInitializerAST *) { return true; }
    virtual bool visit(AsmDefinitionAST *) { return true; }
    virtual bool visit(BaseSpecifierAST *) { return true; }
    // Returning false skips the children but not endVisit. An override that needs its own order,
    // or work between two operands, can call accept on the children itself and then return false;
    // if it returned true after doing so, the same children would be offered a second time.
    virtual bool visit(BinaryExpressionAST *) { return true; }
    virtual bool visit(BoolLiteralAST *) { return true; }
    virtual bool visit(BracedInitializerAST *) { return true; }
    virtual bool visit(BracketDesignatorAST *) { return true; }
    virtual bool visit(BreakStatementAST *) { return true; }
    virtual bool visit(CallAST *) { return true; }
    // CaptureAST and LambdaCaptureAST are separate overloads, and overriding one leaves the
    // default in place for the other.
    virtual bool visit(CaptureAST *) { return true; }
    virtual bool visit(CaseStatementAST *) { return true; }
    virtual bool visit(CastExpressionAST *) { return true; }
    virtual bool visit(CatchClauseAST *) { return true; }
    virtual bool visit(ClassSpecifierAST *) { return true; }
    virtual bool visit(CompoundExpressionAST *) { return true; }
    virtual bool visit(CompoundLiteralAST *) { return true; }
    virtual bool visit(CompoundStatementAST *) { return true; }
    virtual bool visit(ConditionAST *) { return true; }
    virtual bool visit(ConditionalExpressionAST *) { return true; }
    virtual bool visit(ContinueStatementAST *) { return true; }
    virtual bool visit(ConversionFunctionIdAST *) { return true; }
    virtual bool visit(CppCastExpressionAST *) { return true; }
    virtual bool visit(CtorInitializerAST *) { return true; }
    virtual bool visit(DeclarationStatementAST *) { return true; }
    virtual bool visit(DeclaratorAST *) { return true; }
    virtual bool visit(DeclaratorIdAST *) { return true; }
    virtual bool visit(DecltypeSpecifierAST *) { return true; }
    virtual bool visit(DeleteExpressionAST *) { return true; }
    virtual bool visit(DesignatedInitializerAST *) { return true; }
    virtual bool visit(DestructorNameAST *) { return true; }
    virtual bool visit(DoStatementAST *) { return true; }
    virtual bool visit(DotDesignatorAST *) { return true; }
    virtual bool visit(DynamicExceptionSpecificationAST *) { return true; }
    virtual bool visit(ElaboratedTypeSpecifierAST *) { return true; }
    virtual bool visit(EmptyDeclarationAST *) { return true; }
    virtual bool visit(EnumSpecifierAST *) { return true; }
    virtual bool visit(EnumeratorAST *) { return true; }
    virtual bool visit(ExceptionDeclarationAST *) { return true; }
    virtual bool visit(ExpressionListParenAST *) { return true; }
    virtual bool visit(ExpressionOrDeclarationStatementAST *) { return true; }
    virtual bool visit(ExpressionStatementAST *) { return true; }
    virtual bool visit(FoldExpressionAST *) { return true; }
    // Loops have no common overload. An override for ForStatementAST is not called for
    // ForeachStatementAST or RangeBasedForStatementAST, nor for the while and do statements, so a
    // visitor that treats them alike needs an override for each.
    virtual bool visit(ForStatementAST *) { return true; }
    virtual bool visit(ForeachStatementAST *) { return true; }
    virtual bool visit(FunctionDeclaratorAST *) { return true; }
    virtual bool visit(FunctionDefinitionAST *) { return true; }
    virtual bool visit(GnuAttributeAST *) { return true; }
    virtual bool visit(GnuAttributeSpecifierAST *) { return true; }
    virtual bool visit(GotoStatementAST *) { return true; }
    virtual bool visit(IdExpressionAST *) { return true; }
    virtual bool visit(IfStatementAST *) { return true; }
    virtual bool visit(LabeledStatementAST *) { return true; }
    virtual bool visit(LambdaCaptureAST *) { return true; }
    virtual bool visit(LambdaDeclaratorAST *) { return true; }
    virtual bool visit(LambdaExpressionAST *) { return true; }
    virtual bool visit(LambdaIntroducerAST *) { return true; }
    virtual bool visit(LinkageBodyAST *) { return true; }
    virtual bool visit(LinkageSpecificationAST *) { return true; }
    virtual bool visit(MemInitializerAST *) { return true; }
    virtual bool visit(MemberAccessAST *) { return true; }
    virtual bool visit(NamedTypeSpecifierAST *) { return true; }
    virtual bool visit(NamespaceAST *) { return true; }
    virtual bool visit(NamespaceAliasDefinitionAST *) { return true; }
    virtual bool visit(NestedDeclaratorAST *) { return true; }
    virtual bool visit(NestedExpressionAST *) { return true; }
    virtual bool visit(NestedNameSpecifierAST *) { return true; }
    virtual bool visit(NewArrayDeclaratorAST *) { return true; }
    virtual bool visit(NewExpressionAST *) { return true; }
    virtual bool visit(NewTypeIdAST *) { return true; }
    virtual bool visit(NoExceptOperatorExpressionAST *) { return true; }
    virtual bool visit(NoExceptSpecificationAST *) { return true; }
    // The parameter is a tree node, not the NumericLiteral record that numericLiteral returns. An
    // override reaches the record by passing that function the index of a token. StringLiteralAST
    // and StringLiteral differ in the same way.
    virtual bool visit(NumericLiteralAST *) { return true; }
    // Declarations and forward declarations arrive through different overloads, here and for
    // protocols below. A visitor collecting both has to override both.
    virtual bool visit(ObjCClassDeclarationAST *) { return true; }
    virtual bool visit(ObjCClassForwardDeclarationAST *) { return true; }
    virtual bool visit(ObjCDynamicPropertiesDeclarationAST *) { return true; }
    virtual bool visit(ObjCEncodeExpressionAST *) { return true; }
    virtual bool visit(ObjCFastEnumerationAST *) { return true; }
    virtual bool visit(ObjCInstanceVariablesDeclarationAST *) { return true; }
    virtual bool visit(ObjCMessageArgumentAST *) { return true; }
    virtual bool visit(ObjCMessageArgumentDeclarationAST *) { return true; }
    virtual bool visit(ObjCMessageExpressionAST *) { return true; }
    virtual bool visit(ObjCMethodDeclarationAST *) { return true; }
    virtual bool visit(ObjCMethodPrototypeAST *) { return true; }
    virtual bool visit(ObjCPropertyAttributeAST *) { return true; }
    virtual bool visit(ObjCPropertyDeclarationAST *) { return true; }
    virtual bool visit(ObjCProtocolDeclarationAST *) { return true; }
    virtual bool visit(ObjCProtocolExpressionAST *) { return true; }
    virtual bool visit(ObjCProtocolForwardDeclarationAST *) { return true; }
    virtual bool visit(ObjCProtocolRefsAST *) { return true; }
    virtual bool visit(ObjCSelectorAST *) { return true; }
    virtual bool visit(ObjCSelectorArgumentAST *) { return true; }
    virtual bool visit(ObjCSelectorExpressionAST *) { return true; }
    virtual bool visit(ObjCSynchronizedStatementAST *) { return true; }
    virtual bool visit(ObjCSynthesizedPropertiesDeclarationAST *) { return true; }
    virtual bool visit(ObjCSynthesizedPropertyAST *) { return true; }
    virtual bool visit(ObjCTypeNameAST *) { return true; }
    virtual bool visit(ObjCVisibilityDeclarationAST *) { return true; }
    virtual bool visit(OperatorAST *) { return true; }
    virtual bool visit(OperatorFunctionIdAST *) { return true; }
    virtual bool visit(ParameterDeclarationAST *) { return true; }
    virtual bool visit(ParameterDeclarationClauseAST *) { return true; }
    virtual bool visit(PointerAST *) { return true; }
    virtual bool visit(PointerLiteralAST *) { return true; }
    virtual bool visit(PointerToMemberAST *) { return true; }
    virtual bool visit(PostIncrDecrAST *) { return true; }
    // There is no shared overload for the Qt nodes either, so a visitor that wants to ignore them
    // entirely must return false from the override for each class concerned; with the defaults
    // their children are walked like any others.
    virtual bool visit(QtEnumDeclarationAST *) { return true; }
    virtual bool visit(QtFlagsDeclarationAST *) { return true; }
    virtual bool visit(QtInterfaceNameAST *) { return true; }
    virtual bool visit(QtInterfacesDeclarationAST *) { return true; }
    virtual bool visit(QtMemberDeclarationAST *) { return true; }
    virtual bool visit(QtMethodAST *) { return true; }
    virtual bool visit(QtObjectTagAST *) { return true; }
    virtual bool visit(QtPrivateSlotAST *) { return true; }
    virtual bool visit(QtPropertyDeclarationAST *) { return true; }
    virtual bool visit(QtPropertyDeclarationItemAST *) { return true; }
    virtual bool visit(QualifiedNameAST *) { return true; }
    virtual bool visit(RangeBasedForStatementAST *) { return true; }
    virtual bool visit(ReferenceAST *) { return true; }
    virtual bool visit(ReturnStatementAST *) { return true; }
    virtual bool visit(SimpleDeclarationAST *) { return true; }
    virtual bool visit(SimpleNameAST *) { return true; }
    virtual bool visit(SimpleSpecifierAST *) { return true; }
    virtual bool visit(SizeofExpressionAST *) { return true; }
    virtual bool visit(StaticAssertDeclarationAST *) { return true; }
    virtual bool visit(StringLiteralAST *) { return true; }
    virtual bool visit(StructuredBindingAST *) { return true; }
    virtual bool visit(SwitchStatementAST *) { return true; }
    virtual bool visit(TemplateDeclarationAST *) { return true; }
    virtual bool visit(TemplateIdAST *) { return true; }
    virtual bool visit(TemplateTypeParameterAST *) { return true; }
    virtual bool visit(ThisExpressionAST *) { return true; }
    virtual bool visit(ThrowExpressionAST *) { return true; }
    virtual bool visit(TrailingReturnTypeAST *) { return true; }
    // This is the tree's node, unrelated to the TranslationUnit pointer held by the visitor. A
    // walk started at a smaller node need not pass through it, so setup that such walks depend on
    // does not belong in this override.
    virtual bool visit(TranslationUnitAST *) { return true; }
    virtual bool visit(TryBlockStatementAST *) { return true; }
    virtual bool visit(TypeConstructorCallAST *) { return true; }
    // TypeIdAST and TypeidExpressionAST are easily confused, as their names begin alike except for
    // the case of one letter. They are independent overloads.
    virtual bool visit(TypeIdAST *) { return true; }
    virtual bool visit(TypeidExpressionAST *) { return true; }
    virtual bool visit(TypenameCallExpressionAST *) { return true; }
    virtual bool visit(TypenameTypeParameterAST *) { return true; }
    virtual bool visit(TypeofSpecifierAST *) { return true; }
    virtual bool visit(UnaryExpressionAST *) { return true; }
    virtual bool visit(UsingAST *) { return true; }
    virtual bool visit(UsingDirectiveAST *) { return true; }
    virtual bool visit(WhileStatementAST *) { return true; }

    // Each visit overload has its counterpart here, in the same alphabetical order, with capitals
    // sorting before small letters. Since endVisit follows even a visit that returned false, state
    // pushed before returning false still has to be popped here.
    virtual void endVisit(AccessDeclarationAST *) {}
    virtual void endVisit(AliasDeclarationAST *) {}
    virtual void endVisit(AlignmentSpecifierAST *) {}
    virtual void endVisit(AlignofExpressionAST *) {}
    virtual void endVisit(AnonymousNameAST *) {}
    virtual void endVisit(ArrayAccessAST *) {}
    virtual void endVisit(ArrayDeclaratorAST *) {}
    virtual void endVisit(ArrayInitializerAST *) {}
    virtual void endVisit(AsmDefinitionAST *) {}
    virtual void endVisit(BaseSpecifierAST *) {}
    // Runs after the children, which suits results built from the bottom up: if two operands
    // pushed 2 and 3, this call can pop both and push their sum. Null children and nodes beyond
    // the nesting limit push nothing, so code like this must not assume that both values are
    // there.
    virtual void endVisit(BinaryExpressionAST *) {}
    virtual void endVisit(BoolLiteralAST *) {}
    virtual void endVisit(BracedInitializerAST *) {}
    virtual void endVisit(BracketDesignatorAST *) {}
    virtual void endVisit(BreakStatementAST *) {}
    virtual void endVisit(CallAST *) {}
    virtual void endVisit(CaptureAST *) {}
    virtual void endVisit(CaseStatementAST *) {}
    virtual void endVisit(CastExpressionAST *) {}
    virtual void endVisit(CatchClauseAST *) {}
    virtual void endVisit(ClassSpecifierAST *) {}
    virtual void endVisit(CompoundExpressionAST *) {}
    virtual void endVisit(CompoundLiteralAST *) {}
    // A depth counter raised in visit and lowered here stays balanced. For one block inside
    // another it goes 0, 1, 2, 1, 0.
    virtual void endVisit(CompoundStatementAST *) {}
    virtual void endVisit(ConditionAST *) {}
    virtual void endVisit(ConditionalExpressionAST *) {}
    virtual void endVisit(ContinueStatementAST *) {}
    virtual void endVisit(ConversionFunctionIdAST *) {}
    virtual void endVisit(CppCastExpressionAST *) {}
    virtual void endVisit(CtorInitializerAST *) {}
    virtual void endVisit(DeclarationStatementAST *) {}
    virtual void endVisit(DeclaratorAST *) {}
    virtual void endVisit(DeclaratorIdAST *) {}
    virtual void endVisit(DecltypeSpecifierAST *) {}
    virtual void endVisit(DeleteExpressionAST *) {}
    virtual void endVisit(DesignatedInitializerAST *) {}
    virtual void endVisit(DestructorNameAST *) {}
    virtual void endVisit(DoStatementAST *) {}
    virtual void endVisit(DotDesignatorAST *) {}
    virtual void endVisit(DynamicExceptionSpecificationAST *) {}
    virtual void endVisit(ElaboratedTypeSpecifierAST *) {}
    virtual void endVisit(EmptyDeclarationAST *) {}
    virtual void endVisit(EnumSpecifierAST *) {}
    virtual void endVisit(EnumeratorAST *) {}
    virtual void endVisit(ExceptionDeclarationAST *) {}
    virtual void endVisit(ExpressionListParenAST *) {}
    virtual void endVisit(ExpressionOrDeclarationStatementAST *) {}
    virtual void endVisit(ExpressionStatementAST *) {}
    virtual void endVisit(FoldExpressionAST *) {}
    virtual void endVisit(ForStatementAST *) {}
    virtual void endVisit(ForeachStatementAST *) {}
    virtual void endVisit(FunctionDeclaratorAST *) {}
    // Restore any saved "current function" state here rather than clearing it: definitions can
    // nest, for instance through a local class, and the outer one is still being walked when the
    // inner one ends.
    virtual void endVisit(FunctionDefinitionAST *) {}
    virtual void endVisit(GnuAttributeAST *) {}
    virtual void endVisit(GnuAttributeSpecifierAST *) {}
    virtual void endVisit(GotoStatementAST *) {}
    virtual void endVisit(IdExpressionAST *) {}
    virtual void endVisit(IfStatementAST *) {}
    virtual void endVisit(LabeledStatementAST *) {}
    virtual void endVisit(LambdaCaptureAST *) {}
    virtual void endVisit(LambdaDeclaratorAST *) {}
    virtual void endVisit(LambdaExpressionAST *) {}
    virtual void endVisit(LambdaIntroducerAST *) {}
    virtual void endVisit(LinkageBodyAST *) {}
    virtual void endVisit(LinkageSpecificationAST *) {}
    virtual void endVisit(MemInitializerAST *) {}
    virtual void endVisit(MemberAccessAST *) {}
    virtual void endVisit(NamedTypeSpecifierAST *) {}
    virtual void endVisit(NamespaceAST *) {}
    virtual void endVisit(NamespaceAliasDefinitionAST *) {}
    virtual void endVisit(NestedDeclaratorAST *) {}
    virtual void endVisit(NestedExpressionAST *) {}
    virtual void endVisit(NestedNameSpecifierAST *) {}
    virtual void endVisit(NewArrayDeclaratorAST *) {}
    virtual void endVisit(NewExpressionAST *) {}
    virtual void endVisit(NewTypeIdAST *) {}
    virtual void endVisit(NoExceptOperatorExpressionAST *) {}
    virtual void endVisit(NoExceptSpecificationAST *) {}
    virtual void endVisit(NumericLiteralAST *) {}
    virtual void endVisit(ObjCClassDeclarationAST *) {}
    virtual void endVisit(ObjCClassForwardDeclarationAST *) {}
    virtual void endVisit(ObjCDynamicPropertiesDeclarationAST *) {}
    virtual void endVisit(ObjCEncodeExpressionAST *) {}
    virtual void endVisit(ObjCFastEnumerationAST *) {}
    virtual void endVisit(ObjCInstanceVariablesDeclarationAST *) {}
    virtual void endVisit(ObjCMessageArgumentAST *) {}
    virtual void endVisit(ObjCMessageArgumentDeclarationAST *) {}
    virtual void endVisit(ObjCMessageExpressionAST *) {}
    virtual void endVisit(ObjCMethodDeclarationAST *) {}
    virtual void endVisit(ObjCMethodPrototypeAST *) {}
    virtual void endVisit(ObjCPropertyAttributeAST *) {}
    virtual void endVisit(ObjCPropertyDeclarationAST *) {}
    virtual void endVisit(ObjCProtocolDeclarationAST *) {}
    virtual void endVisit(ObjCProtocolExpressionAST *) {}
    virtual void endVisit(ObjCProtocolForwardDeclarationAST *) {}
    virtual void endVisit(ObjCProtocolRefsAST *) {}
    virtual void endVisit(ObjCSelectorAST *) {}
    virtual void endVisit(ObjCSelectorArgumentAST *) {}
    virtual void endVisit(ObjCSelectorExpressionAST *) {}
    virtual void endVisit(ObjCSynchronizedStatementAST *) {}
    virtual void endVisit(ObjCSynthesizedPropertiesDeclarationAST *) {}
    virtual void endVisit(ObjCSynthesizedPropertyAST *) {}
    virtual void endVisit(ObjCTypeNameAST *) {}
    virtual void endVisit(ObjCVisibilityDeclarationAST *) {}
    virtual void endVisit(OperatorAST *) {}
    virtual void endVisit(OperatorFunctionIdAST *) {}
    virtual void endVisit(ParameterDeclarationAST *) {}
    virtual void endVisit(ParameterDeclarationClauseAST *) {}
    virtual void endVisit(PointerAST *) {}
    virtual void endVisit(PointerLiteralAST *) {}
    virtual void endVisit(PointerToMemberAST *) {}
    virtual void endVisit(PostIncrDecrAST *) {}
    virtual void endVisit(QtEnumDeclarationAST *) {}
    virtual void endVisit(QtFlagsDeclarationAST *) {}
    virtual void endVisit(QtInterfaceNameAST *) {}
    virtual void endVisit(QtInterfacesDeclarationAST *) {}
    virtual void endVisit(QtMemberDeclarationAST *) {}
    virtual void endVisit(QtMethodAST *) {}
    virtual void endVisit(QtObjectTagAST *) {}
    virtual void endVisit(QtPrivateSlotAST *) {}
    virtual void endVisit(QtPropertyDeclarationAST *) {}
    virtual void endVisit(QtPropertyDeclarationItemAST *) {}
    virtual void endVisit(QualifiedNameAST *) {}
    virtual void endVisit(RangeBasedForStatementAST *) {}
    virtual void endVisit(ReferenceAST *) {}
    virtual void endVisit(ReturnStatementAST *) {}
    virtual void endVisit(SimpleDeclarationAST *) {}
    virtual void endVisit(SimpleNameAST *) {}
    virtual void endVisit(SimpleSpecifierAST *) {}
    virtual void endVisit(SizeofExpressionAST *) {}
    virtual void endVisit(StaticAssertDeclarationAST *) {}
    virtual void endVisit(StringLiteralAST *) {}
    virtual void endVisit(StructuredBindingAST *) {}
    virtual void endVisit(SwitchStatementAST *) {}
    virtual void endVisit(TemplateDeclarationAST *) {}
    virtual void endVisit(TemplateIdAST *) {}
    virtual void endVisit(TemplateTypeParameterAST *) {}
    virtual void endVisit(ThisExpressionAST *) {}
    virtual void endVisit(ThrowExpressionAST *) {}
    virtual void endVisit(TrailingReturnTypeAST *) {}
    // In a walk started at this node, its descendants have been dealt with by now, so whole-tree
    // results can be completed here. Comparing nodesLeftOut with the value saved in the matching
    // visit tells whether they cover the full tree.
    virtual void endVisit(TranslationUnitAST *) {}
    virtual void endVisit(TryBlockStatementAST *) {}
    virtual void endVisit(TypeConstructorCallAST *) {}
    virtual void endVisit(TypeIdAST *) {}
    virtual void endVisit(TypeidExpressionAST *) {}
    virtual void endVisit(TypenameCallExpressionAST *) {}
    virtual void endVisit(TypenameTypeParameterAST *) {}
    virtual void endVisit(TypeofSpecifierAST *) {}
    virtual void endVisit(UnaryExpressionAST *) {}
    virtual void endVisit(UsingAST *) {}
    virtual void endVisit(UsingDirectiveAST *) {}
    // A new node class needs an entry in both lists. There is no overload taking a plain AST
    // pointer to fall back on, so without its own entry a call either fails to compile or binds to
    // the overload of a base class.
    virtual void endVisit(WhileStatementAST *) {}

private:
    // Gives members of AST access to the private count, which nothing in this class changes.
    // Friendship is not inherited, so neither the classes derived from AST nor the subclasses of
    // this visitor can write it.
    friend class AST;

    // Not owned, and set only by the constructor; null for a visitor that needs no tokens.
    TranslationUnit *m_translationUnit;
    // Nothing here resets it, so it adds up over all walks made with the same visitor, and only a
    // difference says something about one subtree: 3 before the children and 5 after means two
    // nodes were left out among them. Each counts once however large its subtree, so the number is
    // not a total of unseen nodes.
    unsigned m_nodesLeftOut = 0;
};

} // namespace CPlusPlus
