#pragma once

#include "symbolsearcher.h"

#include <QFuture>
#include <QSet>
#include <QString>

namespace CppTools {

enum IndexingProgressMode {
    ProgressAlways = 0,
    ProgressForSeveralFiles = 1
};

// A back end that parses project files into the code model.
class CppIndexingSupport
{
public:
    virtual ~CppIndexingSupport() = default;

    virtual QFuture<void> refreshSourceFiles(const QSet<QString> &sourceFiles,
                                             IndexingProgressMode mode) = 0;
    // Owned by the caller.
    virtual SymbolSearcher *createSymbolSearcher(const SymbolSearcher::Parameters &parameters,
                                                 const QSet<QString> &fileNames) = 0;
};

} // namespace CppTools
