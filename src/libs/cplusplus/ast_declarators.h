/*
 * Models the source text of C++ declarations as a tree of small nodes that store token indexes and
 * pointers to child nodes, not spellings or computed values. A token field at 0, or a null child
 * or list, stands for a part that has not been filled in, such as one the source leaves out.
 * Declarators nest: a DeclaratorAST holds pointer operators, a core and postfix parts, and that
 * core may wrap a further DeclaratorAST. A walker finds a node's kind through the «as...» calls,
 * while accept0(), match0() and clone() serve visiting, comparing and copying. The symbol fields
 * link some nodes to semantic objects and start out null.
 */
#pragma once

// Names, specifiers, declarators and the other parts of declarations and expressions. Included by ast.h after the node categories;
// include ast.h, not this file.

namespace CPlusPlus {

// «alignas(16)» or «alignas(T)». As an AttributeSpecifierAST it can stand in the same places as a
// GNU attribute.
class AlignmentSpecifierAST : public AttributeSpecifierAST
{
public:
    unsigned alignas_token = 0;
    unsigned open_paren_token = 0;
    // Takes a value or a type: TypeIdAST is itself an ExpressionAST, so «alignas(double)» fits the
    // same field as «alignas(8)». Test with asTypeId() to tell them apart.
    ExpressionAST *argument = nullptr;
    // Set for a pack expansion, «alignas(Ts...)»; 0 otherwise.
    unsigned ellipsis_token = 0;
    unsigned close_paren_token = 0;

    // Lets a holder of a base pointer reach the concrete type without a cast. Since this is marked
    // override, a new node kind compiles only once a base class declares the matching virtual
    // function.
    AlignmentSpecifierAST *asAlignmentSpecifier() override { return this; }

    // The first and last token give the node's extent in the source. Optional parts make this more
    // than reading one field: a result must not come from a token that is 0 or from a child that
    // is null.
    unsigned firstToken() const override;
    unsigned lastToken() const override;
    // The return type is covariant, so code that copies a child of known type needs no cast. The
    // source node is const, and the memory pool for the copy comes from the caller.
    AlignmentSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    // Protected, so outside code cannot call it directly on this type. Child pointers can be null
    // here, as their defaults show, and a visit has to allow for that.
    void accept0(ASTVisitor *visitor) override;
    // The pattern arrives as a plain AST, so its kind has to be settled before fields can be
    // compared; asAlignmentSpecifier() gives the typed pointer. A new field matters to matching,
    // copying and visiting alike, so change those together.
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The name of a class or union that the source leaves unnamed, as in «struct { int a; } v;». It
// gives code that expects a NameAST a node to hold.
class AnonymousNameAST : public NameAST
{
public:
    // An unnamed class has no identifier token to point at, so the node is tied to the source by a
    // class token instead.
    unsigned class_token = 0;

    AnonymousNameAST *asAnonymousName() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AnonymousNameAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// One «[n]» of a declarator. «int m[2][3]» needs two of these in the postfix list, with sizes 2
// and 3 in source order.
class ArrayDeclaratorAST : public PostfixDeclaratorAST
{
public:
    unsigned open_bracket_token = 0;
    // Null for «int a[] = {1, 2}», where the brackets are present but empty. The bracket tokens,
    // not this pointer, tell that an array was written.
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

// One entry of a base clause: in «struct D : virtual public A, B» the first has both leading
// tokens, and the second has a name alone.
class BaseSpecifierAST : public AST
{
public:
    // C++ allows «virtual public A» as well as «public virtual A». The field order therefore does
    // not tell which token comes first; compare the two indexes when both are set.
    unsigned virtual_token = 0;
    unsigned access_specifier_token = 0;
    NameAST *name = nullptr;
    // Marks a pack expansion of bases, «struct D : Bases...».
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

// The «[2]» of a designated initializer such as «[2] = 7». It looks like an array declarator, but
// it selects an element and belongs to a DesignatorListAST.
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

// One captured entity: «x» leaves amp_token at 0, while «&x» sets it. The lone «&» that sets a
// default for the whole lambda is kept in LambdaCaptureAST instead.
class CaptureAST : public AST
{
public:
    unsigned amp_token = 0;
    NameAST *identifier = nullptr;
    // An init-capture: «x = e», «&r = e» or «x{e}».
    unsigned equal_token = 0;
    // For «x{e}» this is set while equal_token stays 0, so test this pointer, not the equal sign,
    // to recognise an init-capture.
    ExpressionAST *initializer = nullptr;

    CaptureAST *asCapture() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CaptureAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A class with its body, as in «struct S final : A { int x; }». It is a specifier, so «struct S {
// } s;» can have the class in the specifier list and «s» in a declarator.
class ClassSpecifierAST : public SpecifierAST
{
public:
    unsigned class_key_token = 0;
    SpecifierListAST *attribute_list = nullptr;
    NameAST *name = nullptr;
    // «final» is an ordinary identifier outside a few positions, so its place after the class name
    // is what gives it meaning here.
    unsigned final_token = 0;
    unsigned colon_token = 0;
    // Null when no bases are listed. Each element is a BaseSpecifierAST with its own access and
    // virtual tokens.
    BaseSpecifierListAST *base_clause_list = nullptr;
    unsigned ellipsis_token = 0;
    unsigned open_brace_token = 0;
    // Null for an empty body «{ }». Use the brace tokens to tell an empty body from a part that is
    // not there.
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

// The name in «operator const char *()»: «const char» goes into the specifier list and «*» into
// the pointer operators. The parentheses that follow are not part of the name; a
// FunctionDeclaratorAST represents them.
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

// The «: a(1), b{2}» part of a constructor definition, here with two list elements. Its order is
// the written one; C++ itself initializes members in the order of their declaration.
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

// Everything about one declared entity except the shared specifiers. In «int *p[3] = q», «int»
// lies outside, «*» is a pointer operator, «p» the core, «[3]» a postfix part and «q» the
// initializer. Postfix parts bind tighter than pointer operators, so this reads as an array of
// three pointers.
class DeclaratorAST : public AST
{
public:
    SpecifierListAST *attribute_list = nullptr;
    PtrOperatorListAST *ptr_operator_list = nullptr;
    // Null for an abstract declarator, such as the «*» in the type «int *», which declares no
    // name. Check it before looking for a DeclaratorIdAST.
    CoreDeclaratorAST *core_declarator = nullptr;
    PostfixDeclaratorListAST *postfix_declarator_list = nullptr;
    // Kept apart from attribute_list, so attributes written after the declarator can be told from
    // those ahead of it.
    SpecifierListAST *post_attribute_list = nullptr;
    unsigned assign_token = 0;
    // «int x{1}» has an initializer without an equal sign, so assign_token may be 0 while this is
    // set.
    ExpressionAST *initializer = nullptr;

    DeclaratorAST *asDeclarator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeclaratorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The innermost core, where the declared name is found after unwrapping any NestedDeclaratorAST.
class DeclaratorIdAST : public CoreDeclaratorAST
{
public:
    // The pack marker in «Ts... args». A C-style variable argument list has its ellipsis in
    // ParameterDeclarationClauseAST instead.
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

// «decltype(e)» used as a type. NestedNameSpecifierAST can also hold this node, for
// «decltype(e)::type».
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

// «~T» as a name. What follows the tilde is a full NameAST and not a bare token, which leaves room
// for a template-id such as «~Box<T>».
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

// The «.x» of a designated initializer. The member is stored as a token, not a NameAST, so code
// that collects names by visiting NameAST nodes does not meet it here.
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

// «throw(A, B)» after a function declarator. «throw()» leaves both the ellipsis and the list unset
// and means that nothing may be thrown, so an empty list must not be taken as a missing
// specification.
class DynamicExceptionSpecificationAST : public ExceptionSpecificationAST
{
public:
    unsigned throw_token = 0;
    unsigned open_paren_token = 0;
    unsigned ellipsis_token = 0;
    // The types are held as expressions, which works because TypeIdAST derives from ExpressionAST.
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

// «struct S» or «enum E» without a body, as in «struct S *p». Unlike ClassSpecifierAST it has no
// symbol field.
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

// In «enum class E : char { A, B, }» each field but symbol has something to hold: key_token for
// «class», the specifier list for «char» and trailing_comma_token for the last comma.
class EnumSpecifierAST : public SpecifierAST
{
public:
    unsigned enum_token = 0;
    // 0 for a plain «enum», whose enumerators are also visible in the enclosing scope; set for the
    // scoped form.
    unsigned key_token = 0;
    NameAST *name = nullptr;
    unsigned colon_token = 0;
    SpecifierListAST *type_specifier_list = nullptr;
    unsigned open_brace_token = 0;
    // Null for «enum E { }», which is valid C++, and for a declaration without a body such as
    // «enum class E : int;». The brace tokens separate the two.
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

// One enumerator. Without «= e» the expression is null, and the language gives the value: 0 for
// the first, otherwise one more than the one before. In «A, B = 5, C» that makes 0, 5 and 6.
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

// The parameter list and all that may follow it, as in «(int a) const & noexcept -> T». It is a
// postfix part, so «int *f()» is a function returning a pointer, the «*» being held by the
// enclosing DeclaratorAST.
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
    // An alternative to the parameter clause: «T v(P)» and «T v(e)» share their outer shape, and
    // whether the parentheses hold parameters or an initializer decides what the declaration
    // means. Check this before treating the node as a function.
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

// One attribute within the double parentheses: «unused» has no argument part, while «aligned(8)»
// has parentheses and an expression list.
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

// «__attribute__((a, b))». The syntax requires two pairs of parentheses, hence four tokens; the
// first closing one matches the second opening one.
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

// What stands between the brackets of a lambda. «[&, x]» has a default and one capture; in «[&x]»
// the ampersand belongs to the capture and there is no default.
class LambdaCaptureAST : public AST
{
public:
    // «=» or «&»; the token itself has to be looked up to know which.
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

// The optional part from «(» up to the body. «[] { }» has none, so the pointer to it in
// LambdaExpressionAST can be null.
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

// «[...]», the part that no lambda can do without. For «[]» there is nothing for lambda_capture to
// describe.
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

// One entry such as «a(1)» or «b{2}». There are no token fields for the brackets, so they are part
// of the expression node, whose kind tells the two forms apart.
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

// Wraps a NameAST so that it can join a specifier list, which a name cannot do itself because it
// is not a SpecifierAST.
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

// Parentheses that regroup a declarator. In «int (*p)[3]» the inner declarator holds «*» and «p»
// and the outer one holds «[3]», giving a pointer to an array of three. Dropping this level would
// turn it into an array of three pointers.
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

// «[a, b]» of a structured binding declaration.
class StructuredBindingAST : public CoreDeclaratorAST
{
public:
    unsigned open_bracket_token = 0;
    // Takes the place of a single declared name, so asDeclaratorId() does not lead to these names.
    // In «auto &[a, b] = e» the «&» and «e» stay in the enclosing DeclaratorAST.
    NameListAST *name_list = nullptr;
    unsigned close_bracket_token = 0;

    StructuredBindingAST *asStructuredBinding() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    StructuredBindingAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// One step of a qualified name, with the «::» that ends it. «A::B::c» has two steps, «A::» and
// «B::»; «c» is not one of them.
class NestedNameSpecifierAST : public AST
{
public:
    NameAST *class_or_namespace_name = nullptr;
    // Instead of the name, «decltype(e)» before the first "::".
    DecltypeSpecifierAST *decltype_specifier = nullptr;
    unsigned scope_token = 0;

    NestedNameSpecifierAST *asNestedNameSpecifier() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NestedNameSpecifierAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// One «[n]» after the type of a new expression. Unlike ArrayDeclaratorAST it is not a postfix
// declarator, since no name is declared, and the first size may be a run-time value.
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

// The type in a new expression without parentheses. «new int *[n]» splits into «int», «*» and
// «[n]». A parenthesised type goes into type_id of NewExpressionAST.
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

// Part of a function's declaration. A bare «noexcept» has no expression and means the same as
// «noexcept(true)». The operator that tests an expression is NoExceptOperatorExpressionAST.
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

// The symbol of an operator function. «operator+» needs one token, while «operator new[]» needs
// three: the word and the two brackets.
class OperatorAST : public AST
{
public:
    unsigned operator_token = 0;
    unsigned open_token = 0;
    // Also the suffix of a literal operator written apart («"" _km»).
    unsigned close_token = 0;

    OperatorAST *asOperator() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    OperatorAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «operator» followed by its symbol, usable wherever a NameAST is. A conversion such as «operator
// bool» names a type instead and has its own class.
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

class ParameterDeclarationClauseAST : public AST
{
public:
    ParameterDeclarationListAST *parameter_declaration_list = nullptr;
    // Set for C variable arguments, as in «(const char *f, ...)»; the ellipsis is not an element
    // of the list. With «(...)» the list is null, yet the clause is not empty.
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
    // Qualifiers after the star apply to the pointer itself: «char * const p» has «const» here,
    // while in «const char *p» it is in the specifier list.
    SpecifierListAST *cv_qualifier_list = nullptr;

    PointerAST *asPointer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PointerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «A::B::*» as in «int A::B::*p»: the nested names give the class, and the star follows them. A
// leading «::» is kept apart in global_scope_token.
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

// One entry of Q_INTERFACES. In «A:B» the part before the colon is the interface name and the rest
// belongs in constraint_list.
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

// One keyword and value pair of Q_PROPERTY, such as «READ value». The keyword is kept as a token,
// so its spelling says what the expression stands for.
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

// «::A::B::c» sets global_scope_token, lists «A::» and «B::», and keeps «c» as the unqualified
// name. That last part is a NameAST again, so it may be a template-id, a destructor or an operator
// name.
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

// Holds «&» or «&&», each a single token, so look the token up to tell them apart. There is no
// qualifier list as in PointerAST, because C++ has no «const» on a reference itself.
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

// A specifier made of a single token. «static unsigned long» takes three such nodes in the list,
// so a type has to be read from the list as a whole.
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

// «f<int, 3>» as a name. Types and values share the argument list, told apart by asTypeId().
class TemplateIdAST : public NameAST
{
public:
    unsigned template_token = 0;
    unsigned identifier_token = 0;
    unsigned less_token = 0;
    // Null for «f<>». That still differs from plain «f», which is a SimpleNameAST, so do not merge
    // the two on an empty list.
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

// «-> const T *» after a parameter list: «const T» goes into the specifiers, «*» into a declarator
// without a core, as no name is declared.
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

// The root of a parsed source text. A source without declarations has no list to hold, so walk
// from here with a null check.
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

// The GNU «typeof» counterpart of DecltypeSpecifierAST. Its operand may be a type as well as an
// expression, so test with asTypeId().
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

} // namespace CPlusPlus
