/*
 * Turns a C++ syntax tree into stable text that a test can compare with a stored copy. dump()
 * walks the tree with a fresh dumper; the visit() overload for a node's class hands its name and
 * token fields to open(), which writes the head of the node and returns true so that the walk goes
 * on into the children. postVisit() then closes the node. All of them append to one buffer and
 * share one depth counter, so each opened node must be closed exactly once. token() and quoted()
 * decide whether and how a field is spelled.
 */
#pragma once

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>

#include <QByteArray>

#include <initializer_list>
#include <utility>

namespace TestLib {

// Writes a syntax tree as an indented S-expression for golden files: one
// node a line, its class without "AST", then its present token fields as
// name=spelling (name=index without a translation unit); the children follow
// in the order the visitor offers them. Semantic slots are not shown.
class AstDumper : public CPlusPlus::ASTVisitor
{
public:
    // The unit serves only to look up spellings and may be null, as for trees built by hand that
    // have token numbers but no source.
    explicit AstDumper(CPlusPlus::TranslationUnit *unit = nullptr) : ASTVisitor(unit) {}

    // Each call has its own dumper, so text and depth start from nothing and calls do not affect
    // each other. A lone numeric literal with token 3 and no unit gives "(NumericLiteral
    // literal=3)" and a newline.
    static QByteArray dump(CPlusPlus::AST *ast, CPlusPlus::TranslationUnit *unit = nullptr)
    {
        AstDumper dumper(unit);
        dumper.accept(ast);
        // Nodes are separated by newlines, not ended by them, so the last line gets its own here.
        // A walk that writes nothing gives an empty array rather than an empty line.
        if (!dumper.m_out.isEmpty())
            dumper.m_out += '\n';
        return dumper.m_out;
    }

    using ASTVisitor::visit;

    // Field names and their order are part of the output, here and in the overloads below:
    // renaming or moving one changes every stored dump that shows it. "public slots:" fills all
    // three fields, while "public:" has 0 for the slots and leaves that field out.
    bool visit(CPlusPlus::AccessDeclarationAST *ast) override
    {
        return open("AccessDeclaration",
                    {{"access_specifier", ast->access_specifier_token}, {"slots", ast->slots_token},
                     {"colon", ast->colon_token}});
    }

    // The new name and the type it stands for are not tokens of this node, so the head line shows
    // only the punctuation around them.
    bool visit(CPlusPlus::AliasDeclarationAST *ast) override
    {
        return open("AliasDeclaration",
                    {{"using", ast->using_token}, {"assign", ast->assign_token},
                     {"semicolon", ast->semicolon_token}});
    }

    // The ellipsis belongs to a pack, as in "alignas(Ts...)"; otherwise it is 0 and not shown.
    bool visit(CPlusPlus::AlignmentSpecifierAST *ast) override
    {
        return open("AlignmentSpecifier",
                    {{"alignas", ast->alignas_token}, {"open_paren", ast->open_paren_token},
                     {"ellipsis", ast->ellipsis_token}, {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::AlignofExpressionAST *ast) override
    {
        return open("AlignofExpression",
                    {{"alignof", ast->alignof_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::AnonymousNameAST *ast) override
    {
        return open("AnonymousName", {{"class", ast->class_token}});
    }

    // In "a[i]" neither the array nor the index is a token of this node; the two are told apart by
    // their order among the children.
    bool visit(CPlusPlus::ArrayAccessAST *ast) override
    {
        return open("ArrayAccess",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    // Writes the same two fields as ArrayAccess, so in a dump the node name alone tells a declared
    // array from an element access.
    bool visit(CPlusPlus::ArrayDeclaratorAST *ast) override
    {
        return open("ArrayDeclarator",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    bool visit(CPlusPlus::ArrayInitializerAST *ast) override
    {
        return open("ArrayInitializer",
                    {{"open_brace", ast->open_brace_token},
                     {"close_brace", ast->close_brace_token}});
    }

    // "asm(...);" shows four fields and "asm volatile(...);" all five.
    bool visit(CPlusPlus::AsmDefinitionAST *ast) override
    {
        return open("AsmDefinition",
                    {{"asm", ast->asm_token}, {"volatile", ast->volatile_token},
                     {"open_paren", ast->open_paren_token}, {"close_paren", ast->close_paren_token},
                     {"semicolon", ast->semicolon_token}});
    }

    // Fields come in the order listed, not in source order: "virtual public B" and "public virtual
    // B" give the same head line.
    bool visit(CPlusPlus::BaseSpecifierAST *ast) override
    {
        return open("BaseSpecifier",
                    {{"virtual", ast->virtual_token},
                     {"access_specifier", ast->access_specifier_token},
                     {"ellipsis", ast->ellipsis_token}});
    }

    // The operands are children, so nesting shows how an expression was grouped: for "a + b * c"
    // the node with "operator=+" has the one with "operator=*" one level below it.
    bool visit(CPlusPlus::BinaryExpressionAST *ast) override
    {
        return open("BinaryExpression", {{"operator", ast->operator_token}});
    }

    // true and false differ only in their spelling, so without a translation unit, when just the
    // token index is written, a dump cannot tell them apart.
    bool visit(CPlusPlus::BoolLiteralAST *ast) override
    {
        return open("BoolLiteral", {{"literal", ast->literal_token}});
    }

    // The trailing comma has a field of its own, so "{1, 2,}" and "{1, 2}" give different dumps
    // although they mean the same.
    bool visit(CPlusPlus::BracedInitializerAST *ast) override
    {
        return open("BracedInitializer",
                    {{"open_brace", ast->open_brace_token},
                     {"trailing_comma", ast->trailing_comma_token},
                     {"close_brace", ast->close_brace_token}});
    }

    bool visit(CPlusPlus::BracketDesignatorAST *ast) override
    {
        return open("BracketDesignator",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    bool visit(CPlusPlus::BreakStatementAST *ast) override
    {
        return open("BreakStatement",
                    {{"break", ast->break_token}, {"semicolon", ast->semicolon_token}});
    }

    // Parentheses count as plain characters and are not quoted, so the head line reads "(Call
    // open_paren=( close_paren=)" before the node is closed. To find the end of a node in a dump
    // go by the indentation, not by counting parentheses.
    bool visit(CPlusPlus::CallAST *ast) override
    {
        return open("Call",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Both fields are optional; when both are 0 the head line is a bare "(Capture".
    bool visit(CPlusPlus::CaptureAST *ast) override
    { return open("Capture", {{"amp", ast->amp_token}, {"equal", ast->equal_token}}); }

    bool visit(CPlusPlus::CaseStatementAST *ast) override
    {
        return open("CaseStatement", {{"case", ast->case_token}, {"colon", ast->colon_token}});
    }

    bool visit(CPlusPlus::CastExpressionAST *ast) override
    {
        return open("CastExpression",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::CatchClauseAST *ast) override
    {
        return open("CatchClause",
                    {{"catch", ast->catch_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // class, struct and union share this node and differ in the spelling of class_key. "struct S
    // {};" shows just the key and the two braces, since final, colon and ellipsis are 0.
    bool visit(CPlusPlus::ClassSpecifierAST *ast) override
    {
        return open("ClassSpecifier",
                    {{"class_key", ast->class_key_token}, {"final", ast->final_token},
                     {"colon", ast->colon_token}, {"ellipsis", ast->ellipsis_token},
                     {"open_brace", ast->open_brace_token},
                     {"close_brace", ast->close_brace_token}});
    }

    bool visit(CPlusPlus::CompoundExpressionAST *ast) override
    {
        return open("CompoundExpression",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::CompoundLiteralAST *ast) override
    {
        return open("CompoundLiteral",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::CompoundStatementAST *ast) override
    {
        return open("CompoundStatement",
                    {{"open_brace", ast->open_brace_token},
                     {"close_brace", ast->close_brace_token}});
    }

    // A node without tokens of its own still has to be opened: its line keeps the shape of the
    // tree visible and pairs with the parenthesis that postVisit() writes.
    bool visit(CPlusPlus::ConditionAST *) override { return open("Condition", {}); }

    // Both tokens stand on the head line, ahead of the operands, although in "a ? b : c" they lie
    // between them.
    bool visit(CPlusPlus::ConditionalExpressionAST *ast) override
    {
        return open("ConditionalExpression",
                    {{"question", ast->question_token}, {"colon", ast->colon_token}});
    }

    bool visit(CPlusPlus::ContinueStatementAST *ast) override
    {
        return open("ContinueStatement",
                    {{"continue", ast->continue_token}, {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::ConversionFunctionIdAST *ast) override
    {
        return open("ConversionFunctionId", {{"operator", ast->operator_token}});
    }

    // static_cast, const_cast and the other named casts share this node; the spelling tells them
    // apart, as in "cast=static_cast".
    bool visit(CPlusPlus::CppCastExpressionAST *ast) override
    {
        return open("CppCastExpression",
                    {{"cast", ast->cast_token}, {"less", ast->less_token},
                     {"greater", ast->greater_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::CtorInitializerAST *ast) override
    {
        return open("CtorInitializer",
                    {{"colon", ast->colon_token}, {"ellipsis", ast->ellipsis_token}});
    }

    bool visit(CPlusPlus::DeclarationStatementAST *) override
    { return open("DeclarationStatement", {}); }

    // For "int x = 1" the field reads "assign==": the field name, the separator and then the token
    // itself.
    bool visit(CPlusPlus::DeclaratorAST *ast) override
    {
        return open("Declarator", {{"assign", ast->assign_token}});
    }

    // The ellipsis marks a declared pack, such as "args" in "Ts... args".
    bool visit(CPlusPlus::DeclaratorIdAST *ast) override
    {
        return open("DeclaratorId", {{"ellipsis", ast->ellipsis_token}});
    }

    bool visit(CPlusPlus::DecltypeSpecifierAST *ast) override
    {
        return open("DecltypeSpecifier",
                    {{"decltype", ast->decltype_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // "delete p" shows one field and "::delete[] p" all four, so the global and the array form can
    // be seen on the head line.
    bool visit(CPlusPlus::DeleteExpressionAST *ast) override
    {
        return open("DeleteExpression",
                    {{"scope", ast->scope_token}, {"delete", ast->delete_token},
                     {"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    // What is being initialized is not named here; it comes from designator nodes such as
    // BracketDesignator for "[3]" or DotDesignator for ".x".
    bool visit(CPlusPlus::DesignatedInitializerAST *ast) override
    {
        return open("DesignatedInitializer", {{"assign", ast->assign_token}});
    }

    // The tilde is the only token here; the class name after it is a node of its own.
    bool visit(CPlusPlus::DestructorNameAST *ast) override
    {
        return open("DestructorName", {{"tilde", ast->tilde_token}});
    }

    // "while" and its parentheses follow the body in the source but are written before it here,
    // because a node's tokens all go on its head line and the body is a child.
    bool visit(CPlusPlus::DoStatementAST *ast) override
    {
        return open("DoStatement",
                    {{"do", ast->do_token}, {"while", ast->while_token},
                     {"open_paren", ast->open_paren_token}, {"close_paren", ast->close_paren_token},
                     {"semicolon", ast->semicolon_token}});
    }

    // The member name is a single token and so a field of this node, unlike the index in a
    // BracketDesignator, which can be a whole expression.
    bool visit(CPlusPlus::DotDesignatorAST *ast) override
    {
        return open("DotDesignator",
                    {{"dot", ast->dot_token}, {"identifier", ast->identifier_token}});
    }

    // The ellipsis is present for "throw(...)"; "throw()" shows the keyword and the parentheses
    // alone.
    bool visit(CPlusPlus::DynamicExceptionSpecificationAST *ast) override
    {
        return open("DynamicExceptionSpecification",
                    {{"throw", ast->throw_token}, {"open_paren", ast->open_paren_token},
                     {"ellipsis", ast->ellipsis_token}, {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ElaboratedTypeSpecifierAST *ast) override
    {
        return open("ElaboratedTypeSpecifier", {{"class_key", ast->class_key_token}});
    }

    // A lone semicolon at declaration level is kept as a node, so a stray one after a function
    // body can be seen in the dump.
    bool visit(CPlusPlus::EmptyDeclarationAST *ast) override
    {
        return open("EmptyDeclaration", {{"semicolon", ast->semicolon_token}});
    }

    // "enum class E : int { A, }" fills all six fields; "enum E { A }" shows only "enum" and the
    // braces. The name is no field of this node.
    bool visit(CPlusPlus::EnumSpecifierAST *ast) override
    {
        return open("EnumSpecifier",
                    {{"enum", ast->enum_token}, {"key", ast->key_token},
                     {"colon", ast->colon_token}, {"open_brace", ast->open_brace_token},
                     {"trailing_comma", ast->trailing_comma_token},
                     {"close_brace", ast->close_brace_token}});
    }

    // The name is a token here, while the value after "=" is an expression and needs a child;
    // "assign" shows that a value was given.
    bool visit(CPlusPlus::EnumeratorAST *ast) override
    {
        return open("Enumerator",
                    {{"identifier", ast->identifier_token}, {"assign", ast->assign_token}});
    }

    // The ellipsis stands for "catch (...)", which declares nothing else.
    bool visit(CPlusPlus::ExceptionDeclarationAST *ast) override
    {
        return open("ExceptionDeclaration", {{"ellipsis", ast->ellipsis_token}});
    }

    bool visit(CPlusPlus::ExpressionListParenAST *ast) override
    {
        return open("ExpressionListParen",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // For a statement such as "a * b;" that can be read as a product or as a declaration. It has
    // no tokens of its own; the readings bring theirs.
    bool visit(CPlusPlus::ExpressionOrDeclarationStatementAST *) override
    {
        return open("ExpressionOrDeclarationStatement", {});
    }

    bool visit(CPlusPlus::ExpressionStatementAST *ast) override
    {
        return open("ExpressionStatement", {{"semicolon", ast->semicolon_token}});
    }

    // A binary fold such as "(a + ... + b)" has an operator on each side of the ellipsis, hence
    // two operator fields. A unary fold has one operator, and the field that stays 0 is left out.
    bool visit(CPlusPlus::FoldExpressionAST *ast) override
    {
        return open("FoldExpression",
                    {{"open_paren", ast->open_paren_token}, {"operator", ast->operator_token},
                     {"ellipsis", ast->ellipsis_token},
                     {"second_operator", ast->second_operator_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // The header of a for loop has two semicolons but this node records just one, so a single
    // semicolon field on this line is no sign of a broken loop.
    bool visit(CPlusPlus::ForStatementAST *ast) override
    {
        return open("ForStatement",
                    {{"for", ast->for_token}, {"open_paren", ast->open_paren_token},
                     {"semicolon", ast->semicolon_token}, {"close_paren", ast->close_paren_token}});
    }

    // Separate from RangeBasedForStatement: this form has a comma between variable and container
    // where the language's own loop has a colon.
    bool visit(CPlusPlus::ForeachStatementAST *ast) override
    {
        return open("ForeachStatement",
                    {{"foreach", ast->foreach_token}, {"open_paren", ast->open_paren_token},
                     {"comma", ast->comma_token}, {"close_paren", ast->close_paren_token}});
    }

    // The ref-qualifier is the "&" or "&&" after the parameter list, which the spelling tells
    // apart. Qualifiers such as const have no field here.
    bool visit(CPlusPlus::FunctionDeclaratorAST *ast) override
    {
        return open("FunctionDeclarator",
                    {{"open_paren", ast->open_paren_token}, {"close_paren", ast->close_paren_token},
                     {"ref_qualifier", ast->ref_qualifier_token}});
    }

    // The tag is 0 for an ordinary function, whose head line is then the node name alone.
    bool visit(CPlusPlus::FunctionDefinitionAST *ast) override
    {
        return open("FunctionDefinition", {{"qt_tag", ast->qt_tag_token}});
    }

    // "unused" fills only the identifier, while "format(printf, 1, 2)" also has parentheses and a
    // name as its first argument. That name has a field because it is a bare token rather than an
    // expression.
    bool visit(CPlusPlus::GnuAttributeAST *ast) override
    {
        return open("GnuAttribute",
                    {{"identifier", ast->identifier_token}, {"open_paren", ast->open_paren_token},
                     {"identifier_argument", ast->identifier_argument_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // The syntax "__attribute__((...))" doubles its parentheses, so each one needs a name of its
    // own. If an unfinished specifier lacks one, the missing field shows which.
    bool visit(CPlusPlus::GnuAttributeSpecifierAST *ast) override
    {
        return open("GnuAttributeSpecifier",
                    {{"attribute", ast->attribute_token},
                     {"first_open_paren", ast->first_open_paren_token},
                     {"second_open_paren", ast->second_open_paren_token},
                     {"first_close_paren", ast->first_close_paren_token},
                     {"second_close_paren", ast->second_close_paren_token}});
    }

    bool visit(CPlusPlus::GotoStatementAST *ast) override
    {
        return open("GotoStatement",
                    {{"goto", ast->goto_token}, {"identifier", ast->identifier_token},
                     {"semicolon", ast->semicolon_token}});
    }

    // Wraps a name used as an expression. With SimpleName token 7 below it and no unit, the result
    // is "(IdExpression", then a line with two blanks and "(SimpleName identifier=7))".
    bool visit(CPlusPlus::IdExpressionAST *) override { return open("IdExpression", {}); }

    // "else" is written on the head line, before both branches. It tells that a second branch was
    // begun; which child is which follows from their order.
    bool visit(CPlusPlus::IfStatementAST *ast) override
    {
        return open("IfStatement",
                    {{"if", ast->if_token}, {"constexpr", ast->constexpr_token},
                     {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}, {"else", ast->else_token}});
    }

    bool visit(CPlusPlus::LabeledStatementAST *ast) override
    {
        return open("LabeledStatement", {{"label", ast->label_token}, {"colon", ast->colon_token}});
    }

    // The token is "&" or "=", so "[=]" is shown as "default_capture==". Captures listed by name
    // are no field of this node.
    bool visit(CPlusPlus::LambdaCaptureAST *ast) override
    {
        return open("LambdaCapture", {{"default_capture", ast->default_capture_token}});
    }

    bool visit(CPlusPlus::LambdaDeclaratorAST *ast) override
    {
        return open("LambdaDeclarator",
                    {{"open_paren", ast->open_paren_token}, {"close_paren", ast->close_paren_token},
                     {"mutable", ast->mutable_token}});
    }

    // The brackets, the parentheses and "mutable" are shown by LambdaIntroducer and
    // LambdaDeclarator, so this line stays bare.
    bool visit(CPlusPlus::LambdaExpressionAST *) override { return open("LambdaExpression", {}); }

    bool visit(CPlusPlus::LambdaIntroducerAST *ast) override
    {
        return open("LambdaIntroducer",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    bool visit(CPlusPlus::LinkageBodyAST *ast) override
    {
        return open("LinkageBody",
                    {{"open_brace", ast->open_brace_token},
                     {"close_brace", ast->close_brace_token}});
    }

    // The braces of a block form belong to LinkageBody, so they are missing here for both the
    // block and the single declaration.
    bool visit(CPlusPlus::LinkageSpecificationAST *ast) override
    {
        return open("LinkageSpecification",
                    {{"extern", ast->extern_token}, {"extern_type", ast->extern_type_token}});
    }

    bool visit(CPlusPlus::MemInitializerAST *) override { return open("MemInitializer", {}); }

    // The spelling of the access token tells "." from "->". The template field is filled for
    // "p->template f<int>()" and 0 in ordinary member accesses.
    bool visit(CPlusPlus::MemberAccessAST *ast) override
    {
        return open("MemberAccess",
                    {{"access", ast->access_token}, {"template", ast->template_token}});
    }

    bool visit(CPlusPlus::NamedTypeSpecifierAST *) override
    { return open("NamedTypeSpecifier", {}); }

    // An unnamed namespace has 0 for its identifier, so its line shows "namespace" without a name;
    // "inline" appears just when it was written.
    bool visit(CPlusPlus::NamespaceAST *ast) override
    {
        return open("Namespace",
                    {{"inline", ast->inline_token}, {"namespace", ast->namespace_token},
                     {"identifier", ast->identifier_token}});
    }

    bool visit(CPlusPlus::NamespaceAliasDefinitionAST *ast) override
    {
        return open("NamespaceAliasDefinition",
                    {{"namespace", ast->namespace_token},
                     {"namespace_name", ast->namespace_name_token}, {"assign", ast->assign_token},
                     {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::NestedDeclaratorAST *ast) override
    {
        return open("NestedDeclarator",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Keeps parentheses visible: "(a)" and "a" give different dumps although their value is the
    // same.
    bool visit(CPlusPlus::NestedExpressionAST *ast) override
    {
        return open("NestedExpression",
                    {{"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Holds the "::" behind one part of a qualified name. A leading "::" is the global_scope field
    // of the node above, such as QualifiedName.
    bool visit(CPlusPlus::NestedNameSpecifierAST *ast) override
    {
        return open("NestedNameSpecifier", {{"scope", ast->scope_token}});
    }

    bool visit(CPlusPlus::NewArrayDeclaratorAST *ast) override
    {
        return open("NewArrayDeclarator",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    // The scope field tells "::new T" from "new T". Brackets of an array form are not listed here;
    // NewArrayDeclarator has them.
    bool visit(CPlusPlus::NewExpressionAST *ast) override
    {
        return open("NewExpression",
                    {{"scope", ast->scope_token}, {"new", ast->new_token},
                     {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::NewTypeIdAST *) override { return open("NewTypeId", {}); }

    // The operator form, as in "noexcept(f())", has no fields for its parentheses, unlike
    // NoExceptSpecification below. The different node names keep the two uses of the keyword
    // apart.
    bool visit(CPlusPlus::NoExceptOperatorExpressionAST *ast) override
    {
        return open("NoExceptOperatorExpression", {{"noexcept", ast->noexcept_token}});
    }

    bool visit(CPlusPlus::NoExceptSpecificationAST *ast) override
    {
        return open("NoExceptSpecification",
                    {{"noexcept", ast->noexcept_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::NumericLiteralAST *ast) override
    {
        return open("NumericLiteral", {{"literal", ast->literal_token}});
    }

    // "@interface" and "@implementation" share this node. The token that was not used is 0, so the
    // one that is shown tells which of the two it is.
    bool visit(CPlusPlus::ObjCClassDeclarationAST *ast) override
    {
        return open("ObjCClassDeclaration",
                    {{"interface", ast->interface_token},
                     {"implementation", ast->implementation_token},
                     {"open_paren", ast->open_paren_token}, {"close_paren", ast->close_paren_token},
                     {"colon", ast->colon_token}, {"end", ast->end_token}});
    }

    bool visit(CPlusPlus::ObjCClassForwardDeclarationAST *ast) override
    {
        return open("ObjCClassForwardDeclaration",
                    {{"class", ast->class_token}, {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::ObjCDynamicPropertiesDeclarationAST *ast) override
    {
        return open("ObjCDynamicPropertiesDeclaration",
                    {{"dynamic", ast->dynamic_token}, {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::ObjCEncodeExpressionAST *ast) override
    {
        return open("ObjCEncodeExpression", {{"encode", ast->encode_token}});
    }

    // The third kind of loop over a container: here "in" stands where RangeBasedForStatement has a
    // colon and ForeachStatement a comma.
    bool visit(CPlusPlus::ObjCFastEnumerationAST *ast) override
    {
        return open("ObjCFastEnumeration",
                    {{"for", ast->for_token}, {"open_paren", ast->open_paren_token},
                     {"in", ast->in_token}, {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ObjCInstanceVariablesDeclarationAST *ast) override
    {
        return open("ObjCInstanceVariablesDeclaration",
                    {{"open_brace", ast->open_brace_token},
                     {"close_brace", ast->close_brace_token}});
    }

    // This node and the next have no tokens of their own, but their lines still keep each argument
    // apart from its neighbours in the dump.
    bool visit(CPlusPlus::ObjCMessageArgumentAST *) override
    { return open("ObjCMessageArgument", {}); }

    bool visit(CPlusPlus::ObjCMessageArgumentDeclarationAST *) override
    {
        return open("ObjCMessageArgumentDeclaration", {});
    }

    bool visit(CPlusPlus::ObjCMessageExpressionAST *ast) override
    {
        return open("ObjCMessageExpression",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    // A method that is defined with a body needs no semicolon, and the head line is then bare.
    bool visit(CPlusPlus::ObjCMethodDeclarationAST *ast) override
    {
        return open("ObjCMethodDeclaration", {{"semicolon", ast->semicolon_token}});
    }

    // The method type is the leading "+" or "-", so class and instance methods differ by that
    // spelling alone.
    bool visit(CPlusPlus::ObjCMethodPrototypeAST *ast) override
    {
        return open("ObjCMethodPrototype",
                    {{"method_type", ast->method_type_token}, {"ellipsis", ast->ellipsis_token}});
    }

    bool visit(CPlusPlus::ObjCPropertyAttributeAST *ast) override
    {
        return open("ObjCPropertyAttribute",
                    {{"attribute_identifier", ast->attribute_identifier_token},
                     {"assign", ast->assign_token}});
    }

    bool visit(CPlusPlus::ObjCPropertyDeclarationAST *ast) override
    {
        return open("ObjCPropertyDeclaration",
                    {{"property", ast->property_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ObjCProtocolDeclarationAST *ast) override
    {
        return open("ObjCProtocolDeclaration",
                    {{"protocol", ast->protocol_token}, {"end", ast->end_token}});
    }

    bool visit(CPlusPlus::ObjCProtocolExpressionAST *ast) override
    {
        return open("ObjCProtocolExpression",
                    {{"protocol", ast->protocol_token}, {"open_paren", ast->open_paren_token},
                     {"identifier", ast->identifier_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ObjCProtocolForwardDeclarationAST *ast) override
    {
        return open("ObjCProtocolForwardDeclaration",
                    {{"protocol", ast->protocol_token}, {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::ObjCProtocolRefsAST *ast) override
    {
        return open("ObjCProtocolRefs",
                    {{"less", ast->less_token}, {"greater", ast->greater_token}});
    }

    bool visit(CPlusPlus::ObjCSelectorAST *) override { return open("ObjCSelector", {}); }

    // One piece of a selector: "setX:y:" has two of them, "setX:" and "y:". Without a colon, as in
    // "count", only the name is shown.
    bool visit(CPlusPlus::ObjCSelectorArgumentAST *ast) override
    {
        return open("ObjCSelectorArgument",
                    {{"name", ast->name_token}, {"colon", ast->colon_token}});
    }

    bool visit(CPlusPlus::ObjCSelectorExpressionAST *ast) override
    {
        return open("ObjCSelectorExpression",
                    {{"selector", ast->selector_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ObjCSynchronizedStatementAST *ast) override
    {
        return open("ObjCSynchronizedStatement",
                    {{"synchronized", ast->synchronized_token},
                     {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::ObjCSynthesizedPropertiesDeclarationAST *ast) override
    {
        return open("ObjCSynthesizedPropertiesDeclaration",
                    {{"synthesize", ast->synthesize_token}, {"semicolon", ast->semicolon_token}});
    }

    // "@synthesize a = b" fills all three fields; "@synthesize a" leaves just the property
    // identifier.
    bool visit(CPlusPlus::ObjCSynthesizedPropertyAST *ast) override
    {
        return open("ObjCSynthesizedProperty",
                    {{"property_identifier", ast->property_identifier_token},
                     {"assign", ast->assign_token},
                     {"alias_identifier", ast->alias_identifier_token}});
    }

    bool visit(CPlusPlus::ObjCTypeNameAST *ast) override
    {
        return open("ObjCTypeName",
                    {{"open_paren", ast->open_paren_token},
                     {"type_qualifier", ast->type_qualifier_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // The access level can be read only from the spelling, such as "@private", so a dump without a
    // translation unit does not show it.
    bool visit(CPlusPlus::ObjCVisibilityDeclarationAST *ast) override
    {
        return open("ObjCVisibilityDeclaration", {{"visibility", ast->visibility_token}});
    }

    // An operator such as "[]" consists of two tokens, which is why there are fields for an
    // opening and a closing one. For "operator new[]" they come on top of "new".
    bool visit(CPlusPlus::OperatorAST *ast) override
    {
        return open("Operator",
                    {{"operator", ast->operator_token}, {"open", ast->open_token},
                     {"close", ast->close_token}});
    }

    // The field "operator" is the keyword here but the symbol in Operator; for "operator+" the two
    // nodes show "operator=operator" and "operator=+".
    bool visit(CPlusPlus::OperatorFunctionIdAST *ast) override
    {
        return open("OperatorFunctionId", {{"operator", ast->operator_token}});
    }

    // "assign" is shown when a default argument was begun; the argument itself is an expression
    // below.
    bool visit(CPlusPlus::ParameterDeclarationAST *ast) override
    {
        return open("ParameterDeclaration", {{"assign", ast->assign_token}});
    }

    // The ellipsis is the one of a C-style variadic function, as in "f(int, ...)". That of a
    // parameter pack is shown by DeclaratorId.
    bool visit(CPlusPlus::ParameterDeclarationClauseAST *ast) override
    {
        return open("ParameterDeclarationClause", {{"ellipsis", ast->ellipsis_token}});
    }

    // One node for one star, so "int **p" needs two of them.
    bool visit(CPlusPlus::PointerAST *ast) override
    { return open("Pointer", {{"star", ast->star_token}}); }

    bool visit(CPlusPlus::PointerLiteralAST *ast) override
    {
        return open("PointerLiteral", {{"literal", ast->literal_token}});
    }

    bool visit(CPlusPlus::PointerToMemberAST *ast) override
    {
        return open("PointerToMember",
                    {{"global_scope", ast->global_scope_token}, {"star", ast->star_token},
                     {"trailing_qualifier", ast->trailing_qualifier_token}});
    }

    // Prefix forms have no overload of this name and are told apart from this node by
    // UnaryExpression. "++" and "--" differ in the spelling.
    bool visit(CPlusPlus::PostIncrDecrAST *ast) override
    {
        return open("PostIncrDecr", {{"incr_decr", ast->incr_decr_token}});
    }

    bool visit(CPlusPlus::QtEnumDeclarationAST *ast) override
    {
        return open("QtEnumDeclaration",
                    {{"enums", ast->enums_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::QtFlagsDeclarationAST *ast) override
    {
        return open("QtFlagsDeclaration",
                    {{"flags", ast->flags_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::QtInterfaceNameAST *) override { return open("QtInterfaceName", {}); }

    bool visit(CPlusPlus::QtInterfacesDeclarationAST *ast) override
    {
        return open("QtInterfacesDeclaration",
                    {{"interfaces", ast->interfaces_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Q_D and Q_Q share this node, and the macro's own spelling in "q" tells them apart.
    bool visit(CPlusPlus::QtMemberDeclarationAST *ast) override
    {
        return open("QtMemberDeclaration",
                    {{"q", ast->q_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // The method field holds the macro, SIGNAL or SLOT, and thus says which of the two was used.
    bool visit(CPlusPlus::QtMethodAST *ast) override
    {
        return open("QtMethod",
                    {{"method", ast->method_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::QtObjectTagAST *ast) override
    {
        return open("QtObjectTag", {{"q_object", ast->q_object_token}});
    }

    // In "Q_PRIVATE_SLOT(d_func(), void f())" the first argument has its own pair of parentheses,
    // hence the dptr fields. With a plain pointer such as "d" those two are 0 and not shown.
    bool visit(CPlusPlus::QtPrivateSlotAST *ast) override
    {
        return open("QtPrivateSlot",
                    {{"private_slot", ast->private_slot_token},
                     {"open_paren", ast->open_paren_token}, {"dptr", ast->dptr_token},
                     {"dptr_open_paren", ast->dptr_open_paren_token},
                     {"dptr_close_paren", ast->dptr_close_paren_token}, {"comma", ast->comma_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::QtPropertyDeclarationAST *ast) override
    {
        return open("QtPropertyDeclaration",
                    {{"property_specifier", ast->property_specifier_token},
                     {"open_paren", ast->open_paren_token}, {"comma", ast->comma_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // The item name is a word such as READ or NOTIFY; what follows it in the macro is an
    // expression and no field here.
    bool visit(CPlusPlus::QtPropertyDeclarationItemAST *ast) override
    {
        return open("QtPropertyDeclarationItem", {{"item_name", ast->item_name_token}});
    }

    // Filled for a leading "::" as in "::a::b"; the "::" between "a" and "b" is shown by a
    // NestedNameSpecifier.
    bool visit(CPlusPlus::QualifiedNameAST *ast) override
    {
        return open("QualifiedName", {{"global_scope", ast->global_scope_token}});
    }

    bool visit(CPlusPlus::RangeBasedForStatementAST *ast) override
    {
        return open("RangeBasedForStatement",
                    {{"for", ast->for_token}, {"open_paren", ast->open_paren_token},
                     {"colon", ast->colon_token}, {"close_paren", ast->close_paren_token}});
    }

    // "&" and "&&" share this node, so only the spelling tells an lvalue from an rvalue reference.
    bool visit(CPlusPlus::ReferenceAST *ast) override
    {
        return open("Reference", {{"reference", ast->reference_token}});
    }

    bool visit(CPlusPlus::ReturnStatementAST *ast) override
    {
        return open("ReturnStatement",
                    {{"return", ast->return_token}, {"semicolon", ast->semicolon_token}});
    }

    // As in FunctionDefinition the tag is 0 for ordinary code, so "int x;" shows the semicolon
    // alone on this line.
    bool visit(CPlusPlus::SimpleDeclarationAST *ast) override
    {
        return open("SimpleDeclaration",
                    {{"qt_tag", ast->qt_tag_token}, {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::SimpleNameAST *ast) override
    {
        return open("SimpleName", {{"identifier", ast->identifier_token}});
    }

    // Holds one keyword, so "const int" takes two of these nodes, in source order.
    bool visit(CPlusPlus::SimpleSpecifierAST *ast) override
    {
        return open("SimpleSpecifier", {{"specifier", ast->specifier_token}});
    }

    // The parentheses may be missing, as in "sizeof x", and the ellipsis is there for
    // "sizeof...(Ts)". Both cases can be read off the fields shown.
    bool visit(CPlusPlus::SizeofExpressionAST *ast) override
    {
        return open("SizeofExpression",
                    {{"sizeof", ast->sizeof_token}, {"ellipsis", ast->ellipsis_token},
                     {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Without a message, as in "static_assert(ok);", the comma is 0 and four of the five fields
    // are shown.
    bool visit(CPlusPlus::StaticAssertDeclarationAST *ast) override
    {
        return open("StaticAssertDeclaration",
                    {{"static_assert", ast->static_assert_token},
                     {"open_paren", ast->open_paren_token}, {"comma", ast->comma_token},
                     {"close_paren", ast->close_paren_token}, {"semicolon", ast->semicolon_token}});
    }
    // The chained literals are not visited; they are shown with the first.
    bool visit(CPlusPlus::StringLiteralAST *ast) override
    {
        // The number of tokens varies with the chain, so open() gets an empty list and the loop
        // adds the fields to the line it has just begun. Its result is not used.
        open("StringLiteral", {});
        // Starts with ast itself, so a single literal gives one field. A chain of tokens 4 and 5
        // without a unit gives "(StringLiteral literal=4 literal=5)".
        for (const CPlusPlus::StringLiteralAST *it = ast; it; it = it->next)
            token("literal", it->literal_token);
        return true;
    }

    bool visit(CPlusPlus::StructuredBindingAST *ast) override
    {
        return open("StructuredBinding",
                    {{"open_bracket", ast->open_bracket_token},
                     {"close_bracket", ast->close_bracket_token}});
    }

    bool visit(CPlusPlus::SwitchStatementAST *ast) override
    {
        return open("SwitchStatement",
                    {{"switch", ast->switch_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // An explicit instantiation such as "template class V<int>;" has no parameter list, so less
    // and greater are 0 there.
    bool visit(CPlusPlus::TemplateDeclarationAST *ast) override
    {
        return open("TemplateDeclaration",
                    {{"export", ast->export_token}, {"template", ast->template_token},
                     {"less", ast->less_token}, {"greater", ast->greater_token}});
    }

    // The template field is the keyword written before a dependent name, as in "T::template
    // f<int>"; for "f<int>" it is 0.
    bool visit(CPlusPlus::TemplateIdAST *ast) override
    {
        return open("TemplateId",
                    {{"template", ast->template_token}, {"identifier", ast->identifier_token},
                     {"less", ast->less_token}, {"greater", ast->greater_token}});
    }

    // For a parameter that is itself a template, such as "template <class> class C". An ordinary
    // type parameter is a TypenameTypeParameter.
    bool visit(CPlusPlus::TemplateTypeParameterAST *ast) override
    {
        return open("TemplateTypeParameter",
                    {{"template", ast->template_token}, {"less", ast->less_token},
                     {"greater", ast->greater_token}, {"class", ast->class_token},
                     {"ellipsis", ast->ellipsis_token}, {"assign", ast->assign_token}});
    }

    bool visit(CPlusPlus::ThisExpressionAST *ast) override
    {
        return open("ThisExpression", {{"this", ast->this_token}});
    }

    bool visit(CPlusPlus::ThrowExpressionAST *ast) override
    {
        return open("ThrowExpression", {{"throw", ast->throw_token}});
    }

    bool visit(CPlusPlus::TrailingReturnTypeAST *ast) override
    {
        return open("TrailingReturnType", {{"arrow", ast->arrow_token}});
    }

    // The root of a parsed source. It has no tokens of its own, so the first line of such a dump
    // is a bare "(TranslationUnit", with the declarations one level deeper.
    bool visit(CPlusPlus::TranslationUnitAST *) override { return open("TranslationUnit", {}); }

    bool visit(CPlusPlus::TryBlockStatementAST *ast) override
    {
        return open("TryBlockStatement", {{"try", ast->try_token}});
    }

    bool visit(CPlusPlus::TypeConstructorCallAST *) override
    { return open("TypeConstructorCall", {}); }
    bool visit(CPlusPlus::TypeIdAST *) override { return open("TypeId", {}); }

    bool visit(CPlusPlus::TypeidExpressionAST *ast) override
    {
        return open("TypeidExpression",
                    {{"typeid", ast->typeid_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    bool visit(CPlusPlus::TypenameCallExpressionAST *ast) override
    {
        return open("TypenameCallExpression", {{"typename", ast->typename_token}});
    }

    // "typename T" and "class T" mean the same but stay different in the dump, as the key is
    // written as it was spelled.
    bool visit(CPlusPlus::TypenameTypeParameterAST *ast) override
    {
        return open("TypenameTypeParameter",
                    {{"class_key", ast->class_key_token}, {"ellipsis", ast->ellipsis_token},
                     {"assign", ast->assign_token}});
    }

    bool visit(CPlusPlus::TypeofSpecifierAST *ast) override
    {
        return open("TypeofSpecifier",
                    {{"typeof", ast->typeof_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Covers prefix operators such as "-", "!" and "++"; the operand is a child, so "-a" shows
    // only "unary_op=-" here.
    bool visit(CPlusPlus::UnaryExpressionAST *ast) override
    {
        return open("UnaryExpression", {{"unary_op", ast->unary_op_token}});
    }

    // "using typename B::T;" fills the typename field, which is 0 for "using B::f;".
    bool visit(CPlusPlus::UsingAST *ast) override
    {
        return open("Using",
                    {{"using", ast->using_token}, {"typename", ast->typename_token},
                     {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::UsingDirectiveAST *ast) override
    {
        return open("UsingDirective",
                    {{"using", ast->using_token}, {"namespace", ast->namespace_token},
                     {"semicolon", ast->semicolon_token}});
    }

    bool visit(CPlusPlus::WhileStatementAST *ast) override
    {
        return open("WhileStatement",
                    {{"while", ast->while_token}, {"open_paren", ast->open_paren_token},
                     {"close_paren", ast->close_paren_token}});
    }

    // Runs for a node of any class, so a class without an overload that calls open() would get a
    // closing parenthesis with no opening one and shift the depth of all that follows. A new node
    // class therefore needs an overload here.
    void postVisit(CPlusPlus::AST *) override
    {
        // Written straight after the last child, with no newline, so closing parentheses pile up
        // at the end of the innermost line.
        m_out += ')';
        --m_depth;
    }

private:
    using Field = std::pair<const char *, unsigned>;

    // The list lives only until the call ends, which is enough because the fields are written at
    // once; it must not be kept.
    bool open(const char *className, std::initializer_list<Field> tokens)
    {
        // A newline goes before each node but the first, so the text never starts with an empty
        // line.
        if (!m_out.isEmpty())
            m_out += '\n';
        // The QByteArray has to come first: it makes each "+" append text, while '(' + className
        // on its own would move the pointer. At depth 2 the line starts with four blanks.
        m_out += QByteArray(2 * m_depth, ' ') + '(' + className;
        // Raised before the children are visited and lowered again in postVisit(), so siblings get
        // the same indentation.
        ++m_depth;
        for (const Field &field : tokens)
            token(field.first, field.second);
        // True tells the visitor to go on into the children; each overload returns it, so no
        // subtree is skipped.
        return true;
    }

    void token(const char *field, unsigned index)
    {
        // Index 0 stands for a token that is not there. Leaving it out keeps lines short and makes
        // optional syntax visible by the mere presence of its field.
        if (!index)
            return;
        m_out += ' ';
        m_out += field;
        m_out += '=';
        // Without a unit there is no source to take a spelling from, so the bare index is written,
        // unquoted.
        if (!translationUnit()) {
            m_out += QByteArray::number(index);
            return;
        }
        m_out += quoted(spell(index));
    }

    // Spellings with blanks, quotes or control characters go in quotes.
    static QByteArray quoted(const char *spelling)
    {
        // A null spelling becomes an empty text, which the next line makes not plain, so the field
        // is shown as a pair of quotes and not as nothing after "=".
        const QByteArray text(spelling ? spelling : "");
        // Plain texts need at least one character, and each must be above a blank. The cast to
        // uchar matters: where char is signed, bytes from 0x80 up would count as negative, and
        // names with UTF-8 letters would be quoted.
        bool plain = !text.isEmpty();
        for (const char c : text)
            plain = plain && uchar(c) > ' ' && c != '"' && c != '\\' && c != 0x7f;
        if (plain)
            return text;
        // The quotes keep a spelling with blanks from looking like several fields, and the escapes
        // keep it on one line.
        QByteArray out = "\"";
        // A quote or backslash gets a backslash before it and is then copied by the last branch:
        // a"b becomes "a\"b". Blanks are copied as they are.
        for (const char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            // Written with two hex digits: a tab, value 9, gives "9", padded to "\x09". A newline
            // becomes "\x0a" and so cannot break the rule of one node a line.
            if (uchar(c) < ' ' || c == 0x7f)
                out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
        return out + '"';
    }

    // Grows for the whole walk; its being empty also serves as the sign that no node has been
    // written yet.
    QByteArray m_out;
    // The number of nodes open at the moment, back at 0 after a complete walk.
    int m_depth = 0;
};

} // namespace TestLib
