#pragma once

#include "cppindexingsupport.h"
#include "workingcopy.h"

#include <cplusplus/document.h>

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

    // The runs still held; pruned only when a run starts.
    QList<QFuture<void>> futures() const { return m_synchronizer.futures(); }

    // ORB_FIND_ERRORS_INDEXING=1: parse each file as an editor would and write
    // the diagnostics into a task file, then quit.
    static bool isFindErrorsIndexingActive();


private:
    QFutureSynchronizer<void> m_synchronizer;
};

// The find-errors mode's task file: one line per diagnostic, tab-separated.
class WriteTaskFileForDiagnostics
{
public:
    // A new file below the folder; an existing name gets "-N" before the suffix.
    explicit WriteTaskFileForDiagnostics(const QString &folder = QString());
    ~WriteTaskFileForDiagnostics();
    WriteTaskFileForDiagnostics(const WriteTaskFileForDiagnostics &) = delete;
    WriteTaskFileForDiagnostics &operator=(const WriteTaskFileForDiagnostics &) = delete;

    QString fileName() const;
    bool isOpen() const;
    int processedDiagnostics() const { return m_processedDiagnostics; }

    void process(const CPlusPlus::Document::Ptr &document);

private:
    class Private;
    std::unique_ptr<Private> d;
    int m_processedDiagnostics = 0;
};

} // namespace CppTools::Internal
