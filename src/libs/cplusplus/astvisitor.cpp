/*
 * Forwards a visitor's questions about tokens, literals and positions to the translation unit
 * given at construction, and hands nodes to their own accept so that a walk can begin. control
 * tests for a null unit, while the token and position helpers dereference it directly, so a
 * visitor built without one must not call them.
 */
#include "astvisitor.h"

#include "ast.h"
#include "literals.h"
#include "translationunit.h"

namespace CPlusPlus {

ASTVisitor::ASTVisitor(TranslationUnit *unit)
    : m_translationUnit(unit)
{
}

ASTVisitor::~ASTVisitor() = default;

Control *ASTVisitor::control() const
{
    return m_translationUnit ? m_translationUnit->control() : nullptr;
}

const Token &ASTVisitor::tokenAt(unsigned index) const
{
    return m_translationUnit->tokenAt(index);
}

int ASTVisitor::tokenKind(unsigned index) const
{
    return m_translationUnit->tokenKind(index);
}

const char *ASTVisitor::spell(unsigned index) const
{
    return m_translationUnit->spell(index);
}

// Each form answers only for its own kind of token, so that no record is
// read through the wrong type.
const Identifier *ASTVisitor::identifier(unsigned index) const
{
    if (tokenAt(index).isLiteral())
        return nullptr;
    return static_cast<const Identifier *>(m_translationUnit->literalAt(index));
}

const NumericLiteral *ASTVisitor::numericLiteral(unsigned index) const
{
    if (tokenKind(index) != T_NUMERIC_LITERAL)
        return nullptr;
    return static_cast<const NumericLiteral *>(m_translationUnit->literalAt(index));
}

const StringLiteral *ASTVisitor::stringLiteral(unsigned index) const
{
    // Both ends of the range are included, so character literals pass as well as strings. The test
    // relies on the enumerators between these two being string-like kinds: a new kind placed
    // between them is accepted here as well.
    if (tokenKind(index) < T_CHAR_LITERAL || tokenKind(index) > T_ANGLE_STRING_LITERAL)
        return nullptr;
    return static_cast<const StringLiteral *>(m_translationUnit->literalAt(index));
}

void ASTVisitor::getPosition(unsigned utf16Offset, int *line, int *column,
                             const StringLiteral **fileName) const
{
    m_translationUnit->getPosition(utf16Offset, line, column, fileName);
}

void ASTVisitor::getTokenStartPosition(unsigned index, int *line, int *column) const
{
    m_translationUnit->getTokenStartPosition(index, line, column);
}

void ASTVisitor::getTokenEndPosition(unsigned index, int *line, int *column) const
{
    m_translationUnit->getTokenEndPosition(index, line, column);
}

void ASTVisitor::accept(AST *ast)
{
    // Optional children are null when absent, so a visit may pass a field on without testing it
    // first.
    if (ast)
        ast->accept(this);
}

} // namespace CPlusPlus
