#pragma once

// The Objective-C nodes. Included by ast.h after the node categories;
// include ast.h, not this file.

namespace CPlusPlus {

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

} // namespace CPlusPlus
