#include "astvisitor.h"

#include "ast.h"

namespace CPlusPlus {

ASTVisitor::ASTVisitor(TranslationUnit *unit)
    : m_translationUnit(unit)
{
}

ASTVisitor::~ASTVisitor() = default;

void ASTVisitor::accept(AST *ast)
{
    if (ast)
        ast->accept(this);
}

} // namespace CPlusPlus
