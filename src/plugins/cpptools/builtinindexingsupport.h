#pragma once

#include "cppindexingsupport.h"

#include <QFutureSynchronizer>

namespace CppTools::Internal {

// Parses files on the global thread pool, one source processor per run.
class BuiltinIndexingSupport : public CppIndexingSupport
{
public:
    BuiltinIndexingSupport();
    ~BuiltinIndexingSupport() override;

    QFuture<void> refreshSourceFiles(const QSet<QString> &sourceFiles,
                                     IndexingProgressMode mode) override;
    SymbolSearcher *createSymbolSearcher(const SymbolSearcher::Parameters &parameters,
                                         const QSet<QString> &fileNames) override;

private:
    QFutureSynchronizer<void> m_synchronizer;
};

} // namespace CppTools::Internal
