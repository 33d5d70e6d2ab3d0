#include "astpath.h"

#include "ast.h"
#include "translationunit.h"

#include <QTextBlock>
#include <QTextCursor>

namespace CPlusPlus {

ASTPath::ASTPath(Document::Ptr document)
    : ASTVisitor(document ? document->translationUnit() : nullptr)
    , m_document(document)
{
}

ASTPath::~ASTPath() = default;

QList<AST *> ASTPath::operator()(int line, int column)
{
    m_nodes.clear();
    m_line = line;
    m_column = column;
    return m_nodes;
}

QList<AST *> ASTPath::operator()(const QTextCursor &cursor)
{
    return (*this)(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}

bool ASTPath::preVisit(AST *)
{
    return false;
}

} // namespace CPlusPlus
