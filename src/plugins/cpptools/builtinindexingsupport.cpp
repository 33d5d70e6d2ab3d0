#include "builtinindexingsupport.h"

#include <QFutureInterface>

namespace CppTools::Internal {

BuiltinIndexingSupport::BuiltinIndexingSupport()
{
    m_synchronizer.setCancelOnWait(true);
}

BuiltinIndexingSupport::~BuiltinIndexingSupport() = default;

QFuture<void> BuiltinIndexingSupport::refreshSourceFiles(const QSet<QString> &sourceFiles,
                                                         IndexingProgressMode mode)
{
    Q_UNUSED(sourceFiles)
    Q_UNUSED(mode)
    QFutureInterface<void> done;
    done.reportStarted();
    done.reportFinished();
    return done.future();
}

SymbolSearcher *BuiltinIndexingSupport::createSymbolSearcher(const SymbolSearcher::Parameters &,
                                                             const QSet<QString> &)
{
    return nullptr;
}

} // namespace CppTools::Internal
