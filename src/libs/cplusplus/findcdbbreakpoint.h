#pragma once

#include "astvisitor.h"

#include <QtGlobal>

namespace CPlusPlus {

// Moves a breakpoint line to where a debugger that only stops on statement
// ends can stop: the first statement end or closed control condition at or
// after the requested line, else the opening brace of the function body
// holding it.
class FindCdbBreakpoint : public ASTVisitor
{
public:
    explicit FindCdbBreakpoint(TranslationUnit *unit);

    // The corrected line, 0 when there is none.
    quint32 searchFrom(quint32 line);

protected:
    bool preVisit(AST *ast) override;

    bool visit(WhileStatementAST *ast) override;
    bool visit(SwitchStatementAST *ast) override;
    bool visit(ReturnStatementAST *ast) override;
    bool visit(RangeBasedForStatementAST *ast) override;
    bool visit(QtMemberDeclarationAST *ast) override;
    bool visit(ObjCSynchronizedStatementAST *ast) override;
    bool visit(ObjCFastEnumerationAST *ast) override;
    bool visit(LabeledStatementAST *ast) override;
    bool visit(IfStatementAST *ast) override;
    bool visit(GotoStatementAST *ast) override;
    bool visit(FunctionDefinitionAST *ast) override;
    bool visit(ForeachStatementAST *ast) override;
    bool visit(ForStatementAST *ast) override;
    bool visit(ExpressionStatementAST *ast) override;
    bool visit(DoStatementAST *ast) override;
    bool visit(DeclarationStatementAST *ast) override;
    bool visit(ContinueStatementAST *ast) override;
    bool visit(CatchClauseAST *ast) override;
    bool visit(BreakStatementAST *ast) override;

private:
    // The breakpoint line becomes the line where the token starts.
    void foundLine(unsigned tokenIndex);
    // Finds the node's last token; false: its children are not visited.
    bool foundLastToken(AST *ast);
    quint32 endLine(unsigned tokenIndex) const;
    // The end line of the node's last token, 0 for no node.
    quint32 endLine(AST *ast) const;
    bool handleParenthesized(unsigned closeParenToken, StatementAST *body);

    quint32 m_initialLine = 0;
    quint32 m_breakpointLine = 0;
};

} // namespace CPlusPlus
