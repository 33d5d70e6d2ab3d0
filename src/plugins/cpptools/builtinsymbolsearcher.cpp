#include "builtinsymbolsearcher.h"


namespace CppTools::Internal {

BuiltinSymbolSearcher::BuiltinSymbolSearcher(const CPlusPlus::Snapshot &snapshot,
                                             const Parameters &parameters,
                                             const QSet<QString> &fileNames,
                                             QObject *parent)
    : SymbolSearcher(parent)
    , m_snapshot(snapshot)
    , m_parameters(parameters)
    , m_fileNames(fileNames)
{
}

BuiltinSymbolSearcher::~BuiltinSymbolSearcher() = default;

void BuiltinSymbolSearcher::runSearch(QFutureInterface<Core::SearchResultItem> &future)
{
    future.setProgressRange(0, m_snapshot.size());
    future.setProgressValue(0);
}

} // namespace CppTools::Internal
