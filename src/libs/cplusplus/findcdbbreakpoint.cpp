/*
 * Walks the syntax tree for the first place at or after a requested line where the debugger can
 * stop. preVisit() prunes the nodes that end too early, the visit() overloads choose a token for
 * each kind of statement, and foundLine() stores that token's line. The stored line is both the
 * result and the signal to stop, with 0 for nothing found, so searchFrom() clears it before each
 * walk.
 */
#include "findcdbbreakpoint.h"

#include "ast.h"
#include "translationunit.h"

namespace CPlusPlus {

FindCdbBreakpoint::FindCdbBreakpoint(TranslationUnit *unit)
    : ASTVisitor(unit)
{
}

quint32 FindCdbBreakpoint::searchFrom(quint32 line)
{
    m_initialLine = line;
    m_breakpointLine = 0;
    if (TranslationUnit *unit = translationUnit())
        accept(unit->ast());
    return m_breakpointLine;
}

void FindCdbBreakpoint::foundLine(unsigned tokenIndex)
{
    // Overwrites any earlier result, so callers that visit children first test m_breakpointLine
    // before they come here.
    int line = 0;
    getTokenStartPosition(tokenIndex, &line);
    m_breakpointLine = quint32(line);
}

bool FindCdbBreakpoint::foundLastToken(AST *ast)
{
    // lastToken() is the index one past the node's last token, hence the subtraction.
    foundLine(ast->lastToken() - 1);
    return false;
}

quint32 FindCdbBreakpoint::endLine(unsigned tokenIndex) const
{
    int line = 0;
    getTokenEndPosition(tokenIndex, &line);
    return quint32(line);
}

quint32 FindCdbBreakpoint::endLine(AST *ast) const
{
    // The test for 0 keeps the unsigned subtraction from wrapping. The resulting 0 lies before
    // every real line, so preVisit() skips such a node.
    return ast && ast->lastToken() ? endLine(ast->lastToken() - 1) : 0;
}

// A closing parenthesis on or after the line is a place to stop (the
// debugger stops once the condition is evaluated); the body may hold an
// earlier one only when the parenthesis came before the line.
bool FindCdbBreakpoint::handleParenthesized(unsigned closeParenToken, StatementAST *body)
{
    if (endLine(closeParenToken) >= m_initialLine)
        foundLine(closeParenToken);
    // Needs no condition: once a line is found, preVisit() turns the body away.
    accept(body);
    return false;
}

// Once found, nothing else may move the line; whatever ends before the
// requested line holds no candidate.
bool FindCdbBreakpoint::preVisit(AST *ast)
{
    if (m_breakpointLine)
        return false;
    return endLine(ast) >= m_initialLine;
}

bool FindCdbBreakpoint::visit(WhileStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(SwitchStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(ReturnStatementAST *ast)
{
    return foundLastToken(ast);
}

bool FindCdbBreakpoint::visit(RangeBasedForStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(QtMemberDeclarationAST *ast)
{
    return foundLastToken(ast);
}

bool FindCdbBreakpoint::visit(ObjCSynchronizedStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(ObjCFastEnumerationAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(LabeledStatementAST *ast)
{
    return foundLastToken(ast);
}

bool FindCdbBreakpoint::visit(IfStatementAST *ast)
{
    if (endLine(ast->close_paren_token) >= m_initialLine)
        foundLine(ast->close_paren_token);
    accept(ast->statement);
    // Reached with effect only when neither the condition nor the first branch gave a line.
    accept(ast->else_statement);
    return false;
}

bool FindCdbBreakpoint::visit(GotoStatementAST *ast)
{
    return foundLastToken(ast);
}

// A line between the statements, or after the last one, still belongs to
// the function: its opening brace is the fallback.
bool FindCdbBreakpoint::visit(FunctionDefinitionAST *ast)
{
    // Without a compound body there is no opening brace to fall back on, so the children are
    // visited in the usual way.
    if (!ast->function_body || !ast->function_body->asCompoundStatement())
        return true;
    accept(ast->function_body);
    if (!m_breakpointLine)
        foundLine(ast->function_body->firstToken());
    return false;
}

bool FindCdbBreakpoint::visit(ForeachStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(ForStatementAST *ast)
{
    return handleParenthesized(ast->close_paren_token, ast->statement);
}

bool FindCdbBreakpoint::visit(ExpressionStatementAST *ast)
{
    if (!ast->expression)
        return false;
    // The expression goes first because a lambda in it holds statements of its own, which may end
    // before the semicolon.
    accept(ast->expression);
    if (!m_breakpointLine)
        foundLine(ast->semicolon_token);
    return false;
}

bool FindCdbBreakpoint::visit(DoStatementAST *ast)
{
    // The body precedes the condition in the text, so it is searched first and the closing
    // parenthesis serves as the fallback.
    accept(ast->statement);
    if (!m_breakpointLine)
        foundLine(ast->close_paren_token);
    return false;
}

bool FindCdbBreakpoint::visit(DeclarationStatementAST *ast)
{
    foundLine(ast->lastToken() - 1);
    return !m_breakpointLine;
}

bool FindCdbBreakpoint::visit(ContinueStatementAST *ast)
{
    return foundLastToken(ast);
}

bool FindCdbBreakpoint::visit(CatchClauseAST *ast)
{
    accept(ast->statement);
    return false;
}

bool FindCdbBreakpoint::visit(BreakStatementAST *ast)
{
    return foundLastToken(ast);
}

} // namespace CPlusPlus
