#pragma once

// Every concrete node class, without the AST suffix, in the order of the
// node classes and of the visitor's and matcher's overloads.
#define FOR_EACH_NODE_CLASS(X) \
    X(AccessDeclaration) X(AliasDeclaration) X(AlignmentSpecifier) X(AlignofExpression) \
    X(AnonymousName) X(ArrayAccess) X(ArrayDeclarator) X(ArrayInitializer) X(AsmDefinition) \
    X(BaseSpecifier) X(BinaryExpression) X(BoolLiteral) X(BracedInitializer) X(BracketDesignator) \
    X(BreakStatement) X(Call) X(Capture) X(CaseStatement) X(CastExpression) X(CatchClause) \
    X(ClassSpecifier) X(CompoundExpression) X(CompoundLiteral) X(CompoundStatement) X(Condition) \
    X(ConditionalExpression) X(ContinueStatement) X(ConversionFunctionId) X(CppCastExpression) \
    X(CtorInitializer) X(DeclarationStatement) X(Declarator) X(DeclaratorId) X(DecltypeSpecifier) \
    X(DeleteExpression) X(DesignatedInitializer) X(DestructorName) X(DoStatement) X(DotDesignator) \
    X(DynamicExceptionSpecification) X(ElaboratedTypeSpecifier) X(EmptyDeclaration) \
    X(EnumSpecifier) X(Enumerator) X(ExceptionDeclaration) X(ExpressionListParen) \
    X(ExpressionOrDeclarationStatement) X(ExpressionStatement) X(FoldExpression) X(ForStatement) \
    X(ForeachStatement) \
    X(FunctionDeclarator) X(FunctionDefinition) X(GnuAttribute) X(GnuAttributeSpecifier) \
    X(GotoStatement) X(IdExpression) X(IfStatement) X(LabeledStatement) X(LambdaCapture) \
    X(LambdaDeclarator) X(LambdaExpression) X(LambdaIntroducer) X(LinkageBody) \
    X(LinkageSpecification) X(MemInitializer) X(MemberAccess) X(NamedTypeSpecifier) X(Namespace) \
    X(NamespaceAliasDefinition) X(NestedDeclarator) X(NestedExpression) X(NestedNameSpecifier) \
    X(NewArrayDeclarator) X(NewExpression) X(NewTypeId) X(NoExceptOperatorExpression) \
    X(NoExceptSpecification) X(NumericLiteral) X(ObjCClassDeclaration) \
    X(ObjCClassForwardDeclaration) X(ObjCDynamicPropertiesDeclaration) X(ObjCEncodeExpression) \
    X(ObjCFastEnumeration) X(ObjCInstanceVariablesDeclaration) X(ObjCMessageArgument) \
    X(ObjCMessageArgumentDeclaration) X(ObjCMessageExpression) X(ObjCMethodDeclaration) \
    X(ObjCMethodPrototype) X(ObjCPropertyAttribute) X(ObjCPropertyDeclaration) \
    X(ObjCProtocolDeclaration) X(ObjCProtocolExpression) X(ObjCProtocolForwardDeclaration) \
    X(ObjCProtocolRefs) X(ObjCSelector) X(ObjCSelectorArgument) X(ObjCSelectorExpression) \
    X(ObjCSynchronizedStatement) X(ObjCSynthesizedPropertiesDeclaration) \
    X(ObjCSynthesizedProperty) X(ObjCTypeName) X(ObjCVisibilityDeclaration) X(Operator) \
    X(OperatorFunctionId) X(ParameterDeclaration) X(ParameterDeclarationClause) X(Pointer) \
    X(PointerLiteral) X(PointerToMember) X(PostIncrDecr) X(QtEnumDeclaration) \
    X(QtFlagsDeclaration) X(QtInterfaceName) X(QtInterfacesDeclaration) X(QtMemberDeclaration) \
    X(QtMethod) X(QtObjectTag) X(QtPrivateSlot) X(QtPropertyDeclaration) \
    X(QtPropertyDeclarationItem) X(QualifiedName) X(RangeBasedForStatement) X(Reference) \
    X(ReturnStatement) X(SimpleDeclaration) X(SimpleName) X(SimpleSpecifier) X(SizeofExpression) \
    X(StaticAssertDeclaration) X(StringLiteral) X(StructuredBinding) X(SwitchStatement) \
    X(TemplateDeclaration) \
    X(TemplateId) X(TemplateTypeParameter) X(ThisExpression) X(ThrowExpression) \
    X(TrailingReturnType) X(TranslationUnit) X(TryBlockStatement) X(TypeConstructorCall) X(TypeId) \
    X(TypeidExpression) X(TypenameCallExpression) X(TypenameTypeParameter) X(TypeofSpecifier) \
    X(UnaryExpression) X(Using) X(UsingDirective) X(WhileStatement)
