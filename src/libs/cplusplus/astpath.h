#pragma once

#include "astvisitor.h"
#include "document.h"

#include <QList>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {

// The syntax nodes that enclose a position of a parsed document, from the
// translation unit down to the innermost one. Lines and columns count from
// 1. Tokens that a macro expansion generated do not widen a node's range.
class ASTPath : public ASTVisitor
{
public:
    explicit ASTPath(Document::Ptr document);
    ~ASTPath() override;

    QList<AST *> operator()(int line, int column);
    QList<AST *> operator()(const QTextCursor &cursor);

    // Walks made on the calling thread, so that a test can bound how often
    // one request walks a file.
    static long long walksOnThisThread();

protected:
    bool preVisit(AST *ast) override;

private:
    Document::Ptr m_document;
    int m_line = 0;
    int m_column = 0;
    QList<AST *> m_nodes;
};

} // namespace CPlusPlus
