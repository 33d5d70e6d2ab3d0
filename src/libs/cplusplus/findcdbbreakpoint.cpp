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
    return m_breakpointLine;
}

bool FindCdbBreakpoint::preVisit(AST *) { return false; }
bool FindCdbBreakpoint::visit(WhileStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(SwitchStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(ReturnStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(RangeBasedForStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(QtMemberDeclarationAST *) { return false; }
bool FindCdbBreakpoint::visit(ObjCSynchronizedStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(ObjCFastEnumerationAST *) { return false; }
bool FindCdbBreakpoint::visit(LabeledStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(IfStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(GotoStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(FunctionDefinitionAST *) { return false; }
bool FindCdbBreakpoint::visit(ForeachStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(ForStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(ExpressionStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(DoStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(DeclarationStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(ContinueStatementAST *) { return false; }
bool FindCdbBreakpoint::visit(CatchClauseAST *) { return false; }
bool FindCdbBreakpoint::visit(BreakStatementAST *) { return false; }

} // namespace CPlusPlus
