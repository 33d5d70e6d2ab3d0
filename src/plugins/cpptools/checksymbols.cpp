#include "checksymbols.h"

#include <cplusplus/ast.h>
#include <cplusplus/translationunit.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QThreadPool>

#include <algorithm>

using namespace CPlusPlus;

namespace CppTools {

namespace {

bool sortByLinePredicate(const TextEditor::HighlightingResult &lhs,
                         const TextEditor::HighlightingResult &rhs)
{
    if (lhs.line == rhs.line)
        return lhs.column < rhs.column;
    return lhs.line < rhs.line;
}

bool acceptable(const Document::Ptr &doc)
{
    ORB_ASSERT(doc, return false);
    ORB_ASSERT(doc->translationUnit(), return false);
    ORB_ASSERT(doc->translationUnit()->ast(), return false);
    return true;
}

} // namespace

CheckSymbols *CheckSymbols::create(Document::Ptr doc, const LookupContext &context,
                                   const QList<Result> &macroUses)
{
    if (!acceptable(doc))
        return nullptr;
    return new CheckSymbols(doc, context, macroUses);
}

CheckSymbols::Future CheckSymbols::createAndStart(Document::Ptr doc,
                                                  const LookupContext &context,
                                                  const QList<Result> &macroUses)
{
    if (!acceptable(doc))
        return Future();
    return create(doc, context, macroUses)->start();
}

CheckSymbols::CheckSymbols(Document::Ptr doc, const LookupContext &context,
                           const QList<Result> &macroUses)
    : ASTVisitor(doc->translationUnit())
    , m_doc(doc)
    , m_context(context)
    , m_macroUses(macroUses)
{
    TranslationUnit *unit = doc->translationUnit();
    int line = 0;
    unit->getTokenEndPosition(unit->ast()->lastToken(), &line);
    m_chunkSize = std::max(50u, unsigned(std::max(line, 0)) / 200);
    m_usages.reserve(int(m_chunkSize));
    m_astStack.reserve(200);
}

CheckSymbols::~CheckSymbols() = default;

CheckSymbols::Future CheckSymbols::start()
{
    setRunnable(this);
    reportStarted();
    const Future future = this->future();
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(this, 1);
    return future;
}

void CheckSymbols::run()
{
    Utils::Internal::passThroughPool();
    m_fileName = m_doc->fileName();
    std::stable_sort(m_macroUses.begin(), m_macroUses.end(), sortByLinePredicate);

    if (!isCanceled() && m_doc->translationUnit()) {
        accept(m_doc->translationUnit()->ast());
        if (!isCanceled()) {
            // Symbols are not classified yet: what the pass knows are the
            // macro results it was given.
            for (const Result &use : qAsConst(m_macroUses))
                addUse(use);
            m_macroUses.clear();
            flush();
        }
    }

    emit codeWarningsUpdated(m_doc, m_diagMsgs);
    reportFinished();
}

bool CheckSymbols::preVisit(AST *ast)
{
    m_astStack.append(ast);
    return !isCanceled();
}

void CheckSymbols::postVisit(AST *)
{
    m_astStack.removeLast();
}

void CheckSymbols::addUse(const Result &use)
{
    if (use.line == 0)
        return;
    // A batch never splits the results of one line.
    if (unsigned(m_usages.size()) >= m_chunkSize && unsigned(use.line) > m_lineOfLastUsage)
        flush();
    m_lineOfLastUsage = std::max(m_lineOfLastUsage, unsigned(use.line));
    m_usages.append(use);
}

void CheckSymbols::flush()
{
    m_lineOfLastUsage = 0;
    if (m_usages.isEmpty())
        return;
    std::sort(m_usages.begin(), m_usages.end(), sortByLinePredicate);
    reportResults(m_usages);
    const int cap = m_usages.capacity();
    m_usages.clear();
    m_usages.reserve(cap);
}

} // namespace CppTools
