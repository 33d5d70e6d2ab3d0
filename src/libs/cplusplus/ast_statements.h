/*
 * Defines one syntax-tree node class per kind of statement, with the catch clause and a Qt member
 * declaration among them. A node holds keywords and punctuation as token indexes, its parts as
 * pointers to other nodes or lists, and in some classes a Block in symbol. Code that has a general
 * pointer learns the kind through the as-methods, while clone, defined in astclone.cpp, makes a
 * deep copy. The clone bodies assign field by field, so a field added here keeps its default in
 * each copy until clone assigns it too. Apart from symbol, fields stand in source order, and clone
 * follows that order.
 */
#pragma once

// Statements. Included by ast.h after the node categories;
// include ast.h, not this file.

namespace CPlusPlus {

class BreakStatementAST : public StatementAST
{
public:
    // Token fields index the tokens of the translation unit. They start at 0, and a field that is
    // not filled in keeps that value.
    unsigned break_token = 0;
    unsigned semicolon_token = 0;

    // Returns the node under its own type, so code that holds a general pointer can test for the
    // kind and get the typed pointer in one step. The classes below repeat the pattern.
    BreakStatementAST *asBreakStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    // The return type is this class and not the base. cloneNode in astclone.cpp relies on it: it
    // hands back the result of clone as the pointer type it was given, without a cast.
    BreakStatementAST *clone(MemoryPool *pool) const override;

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
    // The labelled statement is a child, not a sibling. Labels in a row therefore nest: in «case
    // 1: case 2: f();» the first node holds the second, which holds the call.
    StatementAST *statement = nullptr;

    CaseStatementAST *asCaseStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CaseStatementAST *clone(MemoryPool *pool) const override;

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
    // A semantic slot, not syntax. clone does not copy it, so a copied clause has no Block until
    // the copy is bound. The symbol fields of the classes below are treated alike.
    Block *symbol = nullptr;

    CatchClauseAST *asCatchClause() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CatchClauseAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class CompoundStatementAST : public StatementAST
{
public:
    unsigned open_brace_token = 0;
    // Null when there is nothing between the braces, so an empty block is known by its two brace
    // tokens and not by a list without cells.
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

class DeclarationStatementAST : public StatementAST
{
public:
    // This wrapper has no token of its own, so its extent can come only from the declaration,
    // which also brings its own semicolon.
    DeclarationAST *declaration = nullptr;

    DeclarationStatementAST *asDeclarationStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeclarationStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class DoStatementAST : public StatementAST
{
public:
    unsigned do_token = 0;
    // The body precedes the condition here, as in the source. A walk that takes the fields in
    // order meets the names used in the body before those in the condition.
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

// A statement that reads both as an expression and as a declaration.
class ExpressionOrDeclarationStatementAST : public StatementAST
{
public:
    // Each reading is a whole statement with its own semicolon index. Both describe the same
    // tokens, as with «a * b;», a product or a declaration of a pointer, so a walk that enters
    // both children meets those tokens twice.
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
    // May be null: with semicolon_token alone the node can express the empty statement «;».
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
    // A statement and not an expression, since «int i = 0;» may stand here. It brings the first
    // semicolon with it, so semicolon_token below is the one after the condition.
    StatementAST *initializer = nullptr;
    // Null in «for (;;)», as is expression below.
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
    // Used in place of type_specifier_list and declarator when the loop variable already exists,
    // as in «foreach (x, list)». In «foreach (int x, list)» the other two are set.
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

class GotoStatementAST : public StatementAST
{
public:
    unsigned goto_token = 0;
    // The target is kept as a token, with no pointer to the LabeledStatementAST it names.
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

class IfStatementAST : public StatementAST
{
public:
    unsigned if_token = 0;
    unsigned constexpr_token = 0;
    unsigned open_paren_token = 0;
    // The part before the semicolon in «if (int n = f(); n > 0)». As a statement it carries that
    // semicolon itself, so the node has no field for it. Null in the usual form.
    StatementAST *initializer = nullptr;
    ExpressionAST *condition = nullptr;
    unsigned close_paren_token = 0;
    StatementAST *statement = nullptr;
    unsigned else_token = 0;
    // Null together with an else_token of 0. An «else if» puts another IfStatementAST in this
    // slot, so a chain of three conditions is three nodes deep.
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

// Derives from StatementAST, so it can stand in a statement list, but it ends at its closing
// parenthesis and has no field for a semicolon.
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

class RangeBasedForStatementAST : public StatementAST
{
public:
    unsigned for_token = 0;
    unsigned open_paren_token = 0;
    // The loop variable is always declared in this form of loop, so, unlike ForeachStatementAST,
    // there is no initializer slot for an existing variable.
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

class ReturnStatementAST : public StatementAST
{
public:
    unsigned return_token = 0;
    // Null for a bare «return;».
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

class SwitchStatementAST : public StatementAST
{
public:
    unsigned switch_token = 0;
    unsigned open_paren_token = 0;
    // As in IfStatementAST, a statement that carries its own semicolon, or null.
    StatementAST *initializer = nullptr;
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

class TryBlockStatementAST : public StatementAST
{
public:
    unsigned try_token = 0;
    StatementAST *statement = nullptr;
    // Order matters: C++ tries handlers from first to last, so whatever rebuilds this list must
    // keep its sequence, as cloneList does.
    CatchClauseListAST *catch_clause_list = nullptr;

    TryBlockStatementAST *asTryBlockStatement() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TryBlockStatementAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

class WhileStatementAST : public StatementAST
{
public:
    unsigned while_token = 0;
    unsigned open_paren_token = 0;
    // The one slot for what stands in the parentheses. A declaration such as «T *p = next()» has
    // no separate field here.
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
