#pragma once

// Declarations. Included by ast.h after the node categories;
// include ast.h, not this file.

namespace CPlusPlus {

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

} // namespace CPlusPlus
