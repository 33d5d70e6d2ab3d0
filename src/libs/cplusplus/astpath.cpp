#include "astpath.h"

#include "ast.h"
#include "translationunit.h"

#include <QTextBlock>
#include <QTextCursor>

namespace CPlusPlus {

namespace {

thread_local long long walks = 0;

} // namespace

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
    if (m_document) {
        if (TranslationUnit *unit = m_document->translationUnit()) {
            ++walks;
            accept(unit->ast());
        }
    }
    return m_nodes;
}

long long ASTPath::walksOnThisThread()
{
    return walks;
}

QList<AST *> ASTPath::operator()(const QTextCursor &cursor)
{
    return (*this)(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}

// Only nodes on the path are entered, so each enclosing node is listed once,
// a parent before its children.
bool ASTPath::preVisit(AST *ast)
{
    const unsigned first = ast->firstToken();
    const unsigned last = ast->lastToken();

    // Tokens a macro expansion generated sit at the expansion's position and
    // would stretch the range over text that is not the node's.
    unsigned start = first;
    while (start <= last && tokenAt(start).generatedByExpansion)
        ++start;

    // Trailing generated tokens are dropped as well: a generated ";" would
    // stretch a declaration over the lines after its macro use.
    unsigned end = last;
    while (end > first && tokenAt(end - 1).generatedByExpansion)
        --end;

    if (start == 0 || start >= end)
        return false;

    int startLine = 0;
    int startColumn = 0;
    getTokenStartPosition(start, &startLine, &startColumn);
    if (m_line < startLine || (m_line == startLine && m_column < startColumn))
        return false;

    int endLine = 0;
    int endColumn = 0;
    getTokenEndPosition(end - 1, &endLine, &endColumn);
    if (m_line > endLine || (m_line == endLine && m_column > endColumn))
        return false;

    m_nodes.append(ast);
    return true;
}

} // namespace CPlusPlus
