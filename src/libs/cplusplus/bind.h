/*
 * Declares the visitor that turns a syntax tree into symbols. A caller enters through one of the
 * public bind functions, which take a tree and the scope to fill; from there the private helpers
 * and the visit rules call each other down the tree. A visit can answer just a bool, so a type
 * under construction travels between rules in member state, and the helpers hand results back as
 * return values. Scope, visibility and method kind are switched on the way into a scope and put
 * back on the way out.
 */
#pragma once

#include "ast.h"
#include "astvisitor.h"
#include "fullyspecifiedtype.h"

namespace CPlusPlus {

// Pointers to these are enough here, so a forward declaration does. FullySpecifiedType is held by
// value in the members below and needs its full definition, hence the include.
class Control;
class Function;
class Name;
class Namespace;
class Scope;
class StringLiteral;
class Symbol;

// Makes the symbols of a syntax tree in its translation unit's Control,
// enters them into their scopes and fills the tree's symbol and name slots.
// The state below works as a stack: every rule restores what it changed, so
// the binder is idle again after each entry point.
class Bind : protected ASTVisitor
{
public:
    explicit Bind(TranslationUnit *unit);

    // With this set, a function definition still yields its Function symbol, with type, name and
    // visibility, and its constructor initializers are still bound; the statements of its body are
    // left alone, so nothing declared in the body gets a symbol.
    bool bodiesSkipped() const { return m_bodiesSkipped; }
    void setBodiesSkipped(bool skip) { m_bodiesSkipped = skip; }

    // The ways in from outside. The visit rules are private because they rely on state that has to
    // be set up first: the scope new symbols go to, and for specifiers and declarators the type
    // built so far.
    void bindTranslationUnit(TranslationUnitAST *ast, Namespace *globalNamespace);
    void bindInScope(AST *ast, Scope *scope);
    FullySpecifiedType bindExpressionInScope(ExpressionAST *ast, Scope *scope);
    FullySpecifiedType bindNewTypeIdInScope(NewTypeIdAST *ast, Scope *scope);

protected:
    bool preVisit(AST *ast) override;
    void postVisit(AST *ast) override;

private:
    // Installs the scope and answers the one it replaced. The caller keeps that answer and passes
    // it back once the children are bound; forgetting to do so would put all later siblings into
    // the wrong scope. Null is a possible value, as when a constructor initializer follows
    // something that is not a function, so code that reads the current scope tests it first.
    Scope *switchScope(Scope *scope);
    // Visibilities travel as int and are cast back to Symbol::Visibility where they are stored in
    // a symbol. The answer is the previous value, to be restored as with switchScope.
    int switchMemberVisibility(int visibility);
    // Kept apart from the C++ visibility, so that instance variables of an Objective-C class and
    // members of a C++ class each follow their own section.
    int switchObjCMemberVisibility(int visibility);
    // Holds a method key of Function: normal, slot or signal. A class body starts with the normal
    // kind, and the access sections inside it change it.
    int switchQtMethodKind(int kind);
    bool isCxx11() const;
    unsigned tokenStart(unsigned index) const;
    // Takes a token index and gives an offset. The end of a node is asked for as
    // tokenEnd(lastToken() - 1), since lastToken() is one past the node: a node on tokens 10 to 14
    // has lastToken() 15, and its end is that of token 14.
    unsigned tokenEnd(unsigned index) const;
    // Answers a bool so that it can stand as the whole body of a visit override.
    bool unreachable();
    // Adds to the current scope, when there is one.
    void enterSymbol(Symbol *symbol);
    // Guards the places that store a C++ visibility or a method key: outside a class the values
    // held in the state belong to no section and must not reach a symbol.
    bool currentScopeIsClass() const;

    // Shared operations.
    FullySpecifiedType bindExpression(ExpressionAST *ast);
    // Several rules pass the name slot of their node without testing it, as for an unnamed enum or
    // template parameter, so null has to stay an accepted argument. The result goes straight into
    // the Control call that makes the symbol.
    const Name *bindName(NameAST *ast);
    const Name *bindQualifier(NestedNameSpecifierAST *ast);
    // Visits the node with currentType set to the given type; the type it left.
    FullySpecifiedType bindWithType(AST *ast, const FullySpecifiedType &init);
    FullySpecifiedType bindSpecifier(SpecifierAST *ast, const FullySpecifiedType &init);
    // The type passed in is the starting point, which lets a class add its attributes to what the
    // specifiers before it have gathered: the class rule passes m_currentType and stores the
    // result there again.
    FullySpecifiedType bindSpecifiers(SpecifierListAST *list, const FullySpecifiedType &init);
    FullySpecifiedType bindPtrOperator(PtrOperatorAST *ast, const FullySpecifiedType &init);
    FullySpecifiedType bindCoreDeclarator(CoreDeclaratorAST *ast, const FullySpecifiedType &init);
    FullySpecifiedType bindPostfixDeclarator(PostfixDeclaratorAST *ast,
                                             const FullySpecifiedType &init);
    // The last parameter receives the node that holds the declared name. Callers set their
    // variable to null before the call and test it afterwards, because a declarator may have no
    // name.
    FullySpecifiedType bindDeclarator(DeclaratorAST *ast, const FullySpecifiedType &init,
                                      DeclaratorIdAST **declaratorId);
    void bindStatement(StatementAST *ast);
    void bindDeclaration(DeclarationAST *ast);
    // The second argument is the token to fall back on when the name gives no position. The result
    // may still be 0, which bindBaseSpecifier checks for.
    unsigned nameLocation(NameAST *ast, unsigned defaultToken) const;
    unsigned coreDeclaratorLocation(CoreDeclaratorAST *ast, unsigned defaultToken) const;
    // The source text of a node as a literal, which is how initializers and enumerator values are
    // kept on symbols. Callers test for null and for size 0 before they look at the first
    // character.
    const StringLiteral *tokenTextLiteral(AST *ast);
    bool isConstantDeclaration(SpecifierListAST *specifierList, const FullySpecifiedType &type);
    void setConstantInitializer(Declaration *declaration, ExpressionAST *initializer);
    void setDeductionInitializer(Declaration *declaration, const FullySpecifiedType &type,
                                 ExpressionAST *initializer);
    // Takes any symbol because a function declaration needs it twice: once for the Declaration and
    // once for the Function that is its type.
    void applyDeclSpecifiers(Symbol *symbol, const FullySpecifiedType &declSpecifiers);
    // Takes the name by address because it may put another in its place. It has to run before the
    // symbol is made, since the symbol is given its name at creation.
    void repairClassName(const Name **name, unsigned token);
    // Takes the token index of the Qt tag in front of a method; the result is stored with
    // setMethodKey, and just for members of a class.
    int methodKeyOf(unsigned qtTagToken) const;

    // Parts reached only through the rules, never by a plain visit.
    void bindParameterClause(ParameterDeclarationClauseAST *ast, unsigned lparen,
                             Function *function);
    void bindExceptionSpecification(ExceptionSpecificationAST *ast);
    FullySpecifiedType bindTrailingReturnType(TrailingReturnTypeAST *ast,
                                              const FullySpecifiedType &init);
    void bindBaseSpecifier(BaseSpecifierAST *ast, unsigned colonToken, Class *klass);
    void bindEnumerator(EnumeratorAST *ast, Enum *symbol);
    void bindCtorInitializer(CtorInitializerAST *ast, Function *function);
    FullySpecifiedType bindNewTypeId(NewTypeIdAST *ast);
    int operatorKind(OperatorAST *ast) const;
    void bindExpressionList(ExpressionListAST *list);
    Argument *bindArgument(SpecifierListAST *specifiers, DeclaratorAST *declarator,
                           unsigned defaultToken, ExpressionAST *defaultArgument = nullptr);
    template <typename Statement>
    bool bindConditionalBlock(Statement *ast);
    // The definition is in bind_declarations.cpp, so the calls that instantiate it have to be
    // there too.
    template <typename Parameter>
    bool bindTypeParameter(Parameter *ast);
    // The member function pointer picks the Control factory, so one body serves forward
    // declarations of different kinds. Inside this template Declaration is the type parameter and
    // hides the symbol class of that name.
    template <typename Forward, typename Declaration>
    void bindForwardDeclarations(Declaration *ast,
                                 Forward *(Control::*make)(unsigned, const Name *));
    Block *openBlock(StatementAST *ast, unsigned parenOrBrace, bool compound);
    // Declares each name of «auto [a, b]» with the type of the specifiers
    // (an undeduced auto); answers false for any other declarator.
    bool declareStructuredBinding(DeclaratorAST *declarator, const FullySpecifiedType &type,
                                  List<Symbol *> ***symbolTail = nullptr);
    // Answers whether it bound the range expression (to deduce an «auto»).
    bool bindLoopVariable(StatementAST *ast, SpecifierListAST *specifiers,
                          DeclaratorAST *declarator, ExpressionAST *range, bool deduce);
    void declareInitCapture(CaptureAST *capture);
    Function *bindLambdaDeclarator(LambdaDeclaratorAST *ast);
    void bindProtocolRefs(ObjCProtocolRefsAST *ast, Symbol *owner);
    unsigned objCClassScopeStart(ObjCClassDeclarationAST *ast) const;
    ObjCMethod *bindMethodPrototype(ObjCMethodPrototypeAST *ast);
    void bindMessageArgumentDeclaration(ObjCMessageArgumentDeclarationAST *ast,
                                        ObjCMethod *method);
    FullySpecifiedType bindObjCTypeName(ObjCTypeNameAST *ast);

    // Specifiers and declarators.
    bool visit(SimpleSpecifierAST *ast) override;
    bool visit(AlignmentSpecifierAST *ast) override;
    bool visit(GnuAttributeSpecifierAST *ast) override;
    bool visit(TypeofSpecifierAST *ast) override;
    bool visit(DecltypeSpecifierAST *ast) override;
    bool visit(NamedTypeSpecifierAST *ast) override;
    bool visit(ElaboratedTypeSpecifierAST *ast) override;
    bool visit(DeclaratorIdAST *ast) override;
    bool visit(NestedDeclaratorAST *ast) override;
    bool visit(StructuredBindingAST *ast) override;
    bool visit(PointerAST *ast) override;
    bool visit(ReferenceAST *ast) override;
    bool visit(PointerToMemberAST *ast) override;
    bool visit(FunctionDeclaratorAST *ast) override;
    bool visit(ArrayDeclaratorAST *ast) override;
    bool visit(ParameterDeclarationAST *ast) override;

    // Declarations.
    bool visit(ClassSpecifierAST *ast) override;
    bool visit(EnumSpecifierAST *ast) override;
    bool visit(SimpleDeclarationAST *ast) override;
    bool visit(FunctionDefinitionAST *ast) override;
    bool visit(TemplateDeclarationAST *ast) override;
    bool visit(TypenameTypeParameterAST *ast) override;
    bool visit(TemplateTypeParameterAST *ast) override;
    bool visit(NamespaceAST *ast) override;
    bool visit(LinkageBodyAST *ast) override;
    bool visit(LinkageSpecificationAST *ast) override;
    bool visit(NamespaceAliasDefinitionAST *ast) override;
    bool visit(UsingAST *ast) override;
    bool visit(UsingDirectiveAST *ast) override;
    bool visit(AliasDeclarationAST *ast) override;
    bool visit(AccessDeclarationAST *ast) override;
    bool visit(EmptyDeclarationAST *ast) override;
    bool visit(AsmDefinitionAST *ast) override;
    bool visit(ExceptionDeclarationAST *ast) override;

    // Statements.
    bool visit(CompoundStatementAST *ast) override;
    bool visit(IfStatementAST *ast) override;
    bool visit(WhileStatementAST *ast) override;
    bool visit(SwitchStatementAST *ast) override;
    bool visit(ForStatementAST *ast) override;
    bool visit(ForeachStatementAST *ast) override;
    bool visit(RangeBasedForStatementAST *ast) override;
    bool visit(CatchClauseAST *ast) override;
    bool visit(ConditionAST *ast) override;
    bool visit(DeclarationStatementAST *ast) override;
    bool visit(ExpressionStatementAST *ast) override;
    bool visit(ExpressionOrDeclarationStatementAST *ast) override;
    bool visit(ReturnStatementAST *ast) override;
    bool visit(LabeledStatementAST *ast) override;
    bool visit(CaseStatementAST *ast) override;
    bool visit(DoStatementAST *ast) override;
    bool visit(TryBlockStatementAST *ast) override;
    bool visit(GotoStatementAST *ast) override;
    bool visit(BreakStatementAST *ast) override;
    bool visit(ContinueStatementAST *ast) override;

    // Expressions.
    bool visit(BinaryExpressionAST *ast) override;
    bool visit(ConditionalExpressionAST *ast) override;
    bool visit(ArrayAccessAST *ast) override;
    bool visit(CallAST *ast) override;
    bool visit(MemberAccessAST *ast) override;
    bool visit(PostIncrDecrAST *ast) override;
    bool visit(UnaryExpressionAST *ast) override;
    bool visit(NestedExpressionAST *ast) override;
    bool visit(FoldExpressionAST *ast) override;
    bool visit(ThrowExpressionAST *ast) override;
    bool visit(TypeidExpressionAST *ast) override;
    bool visit(SizeofExpressionAST *ast) override;
    bool visit(DeleteExpressionAST *ast) override;
    bool visit(StringLiteralAST *ast) override;
    bool visit(CastExpressionAST *ast) override;
    bool visit(CppCastExpressionAST *ast) override;
    bool visit(CompoundLiteralAST *ast) override;
    bool visit(CompoundExpressionAST *ast) override;
    bool visit(ExpressionListParenAST *ast) override;
    bool visit(BracedInitializerAST *ast) override;
    bool visit(ArrayInitializerAST *ast) override;
    bool visit(IdExpressionAST *ast) override;
    bool visit(TypenameCallExpressionAST *ast) override;
    bool visit(TypeConstructorCallAST *ast) override;
    bool visit(NewExpressionAST *ast) override;
    bool visit(TypeIdAST *ast) override;
    bool visit(LambdaExpressionAST *ast) override;
    bool visit(NumericLiteralAST *ast) override;
    bool visit(BoolLiteralAST *ast) override;
    bool visit(PointerLiteralAST *ast) override;
    bool visit(ThisExpressionAST *ast) override;

    // Names.
    bool visit(SimpleNameAST *ast) override;
    bool visit(DestructorNameAST *ast) override;
    bool visit(AnonymousNameAST *ast) override;
    bool visit(OperatorFunctionIdAST *ast) override;
    bool visit(ConversionFunctionIdAST *ast) override;
    bool visit(TemplateIdAST *ast) override;
    bool visit(QualifiedNameAST *ast) override;
    bool visit(ObjCSelectorAST *ast) override;

    // Qt.
    bool visit(QtPropertyDeclarationAST *ast) override;
    bool visit(QtEnumDeclarationAST *ast) override;
    bool visit(QtFlagsDeclarationAST *ast) override;
    bool visit(QtInterfacesDeclarationAST *ast) override;
    bool visit(QtMemberDeclarationAST *ast) override;
    bool visit(QtMethodAST *ast) override;
    bool visit(QtPrivateSlotAST *ast) override;
    bool visit(QtObjectTagAST *ast) override;

    // Objective-C.
    bool visit(ObjCVisibilityDeclarationAST *ast) override;
    bool visit(ObjCClassDeclarationAST *ast) override;
    bool visit(ObjCProtocolDeclarationAST *ast) override;
    bool visit(ObjCClassForwardDeclarationAST *ast) override;
    bool visit(ObjCProtocolForwardDeclarationAST *ast) override;
    bool visit(ObjCMethodDeclarationAST *ast) override;
    bool visit(ObjCPropertyDeclarationAST *ast) override;
    bool visit(ObjCMessageExpressionAST *ast) override;
    bool visit(ObjCSelectorExpressionAST *ast) override;
    bool visit(ObjCEncodeExpressionAST *ast) override;
    bool visit(ObjCDynamicPropertiesDeclarationAST *ast) override;
    bool visit(ObjCSynthesizedPropertiesDeclarationAST *ast) override;
    bool visit(ObjCProtocolExpressionAST *ast) override;
    bool visit(ObjCSynchronizedStatementAST *ast) override;
    bool visit(ObjCFastEnumerationAST *ast) override;

    // Reached only through the rules above.
    bool visit(BaseSpecifierAST *) override { return unreachable(); }
    bool visit(CaptureAST *) override { return unreachable(); }
    // Needs the function whose scope the initializers are bound in, which bindCtorInitializer
    // takes as an argument.
    bool visit(CtorInitializerAST *) override { return unreachable(); }
    // A declarator needs a type to start from and a place for the name it finds; bindDeclarator
    // takes both.
    bool visit(DeclaratorAST *) override { return unreachable(); }
    bool visit(DynamicExceptionSpecificationAST *) override { return unreachable(); }
    // An enumerator without a value is computed from the one before it, so bindEnumerator has to
    // be given the Enum.
    bool visit(EnumeratorAST *) override { return unreachable(); }
    bool visit(GnuAttributeAST *) override { return unreachable(); }
    bool visit(LambdaCaptureAST *) override { return unreachable(); }
    bool visit(LambdaDeclaratorAST *) override { return unreachable(); }
    bool visit(LambdaIntroducerAST *) override { return unreachable(); }
    bool visit(MemInitializerAST *) override { return unreachable(); }
    bool visit(NestedNameSpecifierAST *) override { return unreachable(); }
    bool visit(NewArrayDeclaratorAST *) override { return unreachable(); }
    bool visit(NewTypeIdAST *) override { return unreachable(); }
    bool visit(ObjCInstanceVariablesDeclarationAST *) override { return unreachable(); }
    bool visit(ObjCMessageArgumentAST *) override { return unreachable(); }
    bool visit(ObjCMessageArgumentDeclarationAST *) override { return unreachable(); }
    bool visit(ObjCMethodPrototypeAST *) override { return unreachable(); }
    bool visit(ObjCPropertyAttributeAST *) override { return unreachable(); }
    bool visit(ObjCProtocolRefsAST *) override { return unreachable(); }
    bool visit(ObjCSelectorArgumentAST *) override { return unreachable(); }
    bool visit(ObjCSynthesizedPropertyAST *) override { return unreachable(); }
    bool visit(ObjCTypeNameAST *) override { return unreachable(); }
    bool visit(OperatorAST *) override { return unreachable(); }
    bool visit(ParameterDeclarationClauseAST *) override { return unreachable(); }
    bool visit(QtInterfaceNameAST *) override { return unreachable(); }
    bool visit(QtPropertyDeclarationItemAST *) override { return unreachable(); }
    bool visit(TrailingReturnTypeAST *) override { return unreachable(); }
    // The root is entered through bindTranslationUnit, which also takes the global namespace that
    // a visit could not receive.
    bool visit(TranslationUnitAST *) override { return unreachable(); }

    // Where enterSymbol puts new symbols. May be null.
    Scope *m_currentScope = nullptr;
    FullySpecifiedType m_expressionValue;
    const Name *m_currentName = nullptr;
    // Input and output of the specifier rules: a rule finds the type gathered so far and leaves
    // its own result. The class rule, for one, adds its attributes to it and then makes the new
    // class its type.
    FullySpecifiedType m_currentType;
    // Points to a variable of the caller, so it is meaningful just while that caller is still
    // running.
    DeclaratorIdAST **m_declaratorIdOut = nullptr;
    // The section of the innermost class being bound. The class rule sets it to private or public
    // by class key, access declarations overwrite it, and the class rule restores the outer value
    // at the end.
    int m_memberVisibility = 0;
    int m_objcMemberVisibility = 0;
    int m_qtMethodKind = 0;
    // A setting, not part of the stack: it is changed through the setter and keeps its value
    // between entry points.
    bool m_bodiesSkipped = false;
    int m_nestingDepth = 0;
};

// Records on each name of a structured binding its place and initializer,
// for the resolver to type it as that element of the initializer.
void setStructuredBindingInitializers(Control *control, List<Symbol *> *names,
                                      const StringLiteral *initializer);

} // namespace CPlusPlus
