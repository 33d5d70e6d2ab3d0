#include "cpppointerdeclarationformatter.h"

#include <cplusplus/overview.h>

using namespace CPlusPlus;

namespace CppTools {

PointerDeclarationFormatter::PointerDeclarationFormatter(const CppRefactoringFilePtr &refactoringFile,
                                                         Overview &overview,
                                                         CursorHandling cursorHandling)
    : ASTVisitor(nullptr)
    , m_cppRefactoringFile(refactoringFile)
    , m_overview(overview)
    , m_cursorHandling(cursorHandling)
{
}

PointerDeclarationFormatter::~PointerDeclarationFormatter() = default;

Utils::ChangeSet PointerDeclarationFormatter::format(AST *ast)
{
    if (ast)
        accept(ast);
    return m_changeSet;
}

bool PointerDeclarationFormatter::visit(WhileStatementAST *) { return true; }
bool PointerDeclarationFormatter::visit(SimpleDeclarationAST *) { return true; }
bool PointerDeclarationFormatter::visit(ParameterDeclarationAST *) { return true; }
bool PointerDeclarationFormatter::visit(IfStatementAST *) { return true; }
bool PointerDeclarationFormatter::visit(FunctionDefinitionAST *) { return true; }
bool PointerDeclarationFormatter::visit(ForeachStatementAST *) { return true; }
bool PointerDeclarationFormatter::visit(ForStatementAST *) { return true; }

void PointerDeclarationFormatter::processIfWhileForStatement(ExpressionAST *, Symbol *) {}

void PointerDeclarationFormatter::checkAndRewrite(DeclaratorAST *, Symbol *, TokenRange, unsigned) {}

} // namespace CppTools
