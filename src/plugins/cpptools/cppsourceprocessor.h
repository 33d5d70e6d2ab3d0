#pragma once

#include "projectpart.h"
#include "workingcopy.h"

#include <cplusplus/client.h>
#include <cplusplus/document.h>
#include <cplusplus/environment.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/snapshot.h>

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace CppTools::Internal {

// Turns files into parsed and checked documents: the preprocessor's client,
// which answers each include by resolving, reading and preprocessing the file
// before the includer goes on. Lives for one run on one thread; a file is
// parsed at most once per processor. A preprocessed document is parsed and
// checked by a worker of the processor while the includer is read on; the
// documents are published on the run's thread in their order, all of them
// before run() returns.
class CppSourceProcessor : public CPlusPlus::Client
{
public:
    using DocumentCallback = std::function<void(const CPlusPlus::Document::Ptr &)>;

    static QString cleanPath(const QString &path);

    CppSourceProcessor(const CPlusPlus::Snapshot &snapshot, DocumentCallback documentFinished);
    ~CppSourceProcessor() override;
    CppSourceProcessor(const CppSourceProcessor &) = delete;
    CppSourceProcessor &operator=(const CppSourceProcessor &) = delete;

    void setWorkingCopy(const CppTools::WorkingCopy &workingCopy)
    {
        m_workingCopy = workingCopy;
        m_revisionKnown = false;
    }
    void setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths);
    void setLanguageFeatures(CPlusPlus::LanguageFeatures features)
    {
        m_languageFeatures = features;
        m_preprocess.setLanguageFeatures(features);
    }
    // Indexing never sets it: reuse by fingerprint is for editor reparses.
    void setGlobalSnapshot(const CPlusPlus::Snapshot &snapshot) { m_globalSnapshot = snapshot; }
    void setPendingFiles(const QSet<QString> &files) { m_todo = files; }
    QSet<QString> pendingFiles() const { return m_todo; }

    ProjectPart::HeaderPaths headerPaths() const { return m_headerPaths; }
    CPlusPlus::Snapshot snapshot() const { return m_snapshot; }

    void run(const QString &fileName, const QStringList &initialIncludes = QStringList());
    void removeFromSnapshot(const QString &fileName);
    void resetEnvironment();

    static QByteArray computeFingerprint(const QList<CPlusPlus::Macro> &macros,
                                         const QByteArray &preprocessedText);

    // The paths this processor has asked the disk about, each once.
    int fileSystemProbes() const { return m_diskFiles.size(); }
    // How often an included file was read again under other macros.
    int rereadCount() const { return m_rereadCount; }
    // Readings of one file within one root file, past its first.
    static constexpr int MaxRereadsPerFile = 256;

    // CPlusPlus::Client
    void macroRecorded(const CPlusPlus::Macro &macro) override;
    void definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                               const CPlusPlus::Macro &macro) override;
    void definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                               const CPlusPlus::ByteSpan &name) override;
    void macroReferenced(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                         const CPlusPlus::Macro &macro) override;
    void expansionStarted(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                          const CPlusPlus::Macro &macro,
                          const QVector<CPlusPlus::MacroArgumentRange> &arguments) override;
    void expansionFinished(unsigned bytesOffset, const CPlusPlus::Macro &macro) override;
    void includeGuardFound(const QByteArray &name) override;
    void skippedBlockStarted(unsigned utf16Offset) override;
    void skippedBlockEnded(unsigned utf16Offset) override;
    void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                      const QStringList &initialIncludes) override;
    bool includeResolves(const QString &fileName, IncludeType type) override;

private:
    class Checker;

    void checkAndPublish(const CPlusPlus::Document::Ptr &document,
                         CPlusPlus::Document::CheckMode mode, bool fingerprint);
    void publishChecked(int wait); // a Checker::Wait
    void addFrameworkPath(const ProjectPart::HeaderPath &frameworkPath,
                          QSet<QString> *visitedFolders);
    // *tooLarge: skipped for the size limit, which was logged.
    bool getFileContents(const QString &absoluteFilePath, QByteArray *contents,
                         unsigned *revision, bool *tooLarge) const;
    bool checkFile(const QString &absoluteFilePath) const;
    // What one stat() of a path said; readability is asked when needed.
    struct DiskFile
    {
        bool exists = false;
        bool isFile = false;
        qint64 size = 0;
        qint64 modifiedMs = 0; // since the epoch
        mutable int readable = -1;
    };
    const DiskFile &diskFile(const QString &path) const;
    QString resolveFile(const QString &fileName, IncludeType type);
    QString resolveFile_helper(const QString &fileName, IncludeType type);
    void mergeEnvironment(const CPlusPlus::Document::Ptr &document);
    void recordMacroUse(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                        const CPlusPlus::Macro &macro,
                        const QVector<CPlusPlus::MacroArgumentRange> &arguments);
    void addIncludeWarning(unsigned line, const QString &text);
    bool readsAgain(const QString &absoluteFileName);
    void readAgain(unsigned line, const QString &absoluteFileName);
    static bool hasPragmaOnce(const QByteArray &contents);
    static QByteArray openingGuard(const QByteArray &contents);

    CPlusPlus::Snapshot m_snapshot;
    CPlusPlus::Snapshot m_globalSnapshot;
    DocumentCallback m_documentFinished;
    CPlusPlus::Environment m_env;
    CPlusPlus::Preprocessor m_preprocess;
    ProjectPart::HeaderPaths m_headerPaths;
    CPlusPlus::LanguageFeatures m_languageFeatures;
    CppTools::WorkingCopy m_workingCopy;
    QSet<QString> m_included;
    CPlusPlus::Document::Ptr m_currentDoc;
    QSet<QString> m_todo;
    QSet<QString> m_processed;
    QHash<QString, QString> m_fileNameCache;
    QHash<QString, QString> m_foundInHeaderPath; // for include_next
    // What the disk said of each path asked in this run: the next run, with
    // a processor of its own, asks again and finds a header created since.
    mutable QHash<QString, DiskFile> m_diskFiles;
    QTextCodec *m_defaultCodec = nullptr;
    // The working copy's revision of the file of the last macro used.
    QString m_revisionFileName;
    unsigned m_revision = 0;
    bool m_revisionKnown = false;
    // Per file entered: its guard macro, "#" for "#pragma once", empty for
    // none (the file may read differently each time).
    QHash<QString, QByteArray> m_guards;
    // The print of a file's first reading in this run, for unguarded files.
    QHash<QString, QByteArray> m_firstReading;
    // Per root file: the prints of the readings its documents carry, and
    // how often each file was read again.
    QHash<QString, QSet<QByteArray>> m_readings;
    QHash<QString, int> m_rereads;
    int m_rereadCount = 0;
    std::unique_ptr<Checker> m_checker; // made at the first document
};

} // namespace CppTools::Internal
