#include "findusages.h"

namespace CPlusPlus {

FindUsages::FindUsages(const LookupContext &context)
    : ASTVisitor(context.thisDocument() ? context.thisDocument()->translationUnit() : nullptr),
      _document(context.thisDocument()),
      _snapshot(context.snapshot()),
      _context(context)
{
}

FindUsages::FindUsages(const QByteArray &originalSource, Document::Ptr document,
                       const Snapshot &snapshot)
    : ASTVisitor(document ? document->translationUnit() : nullptr),
      _document(document),
      _snapshot(snapshot),
      _lineSource(originalSource)
{
}

FindUsages::~FindUsages() = default;

void FindUsages::operator()(Symbol *symbol)
{
    Q_UNUSED(symbol)
}

void FindUsages::initLineEnds()
{
}

} // namespace CPlusPlus
