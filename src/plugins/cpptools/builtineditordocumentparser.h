#pragma once

#include "baseeditordocumentparser.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <atomic>

namespace CppTools {

// Parses with the built-in front end and keeps a private snapshot of the
// file and all it includes, so a reparse skips the headers that did not
// change.
class BuiltinEditorDocumentParser : public BaseEditorDocumentParser
{
    Q_OBJECT

public:
    using Ptr = QSharedPointer<BuiltinEditorDocumentParser>;

    // Null also when the editor's parser is of another kind.
    static Ptr get(const QString &filePath);

    explicit BuiltinEditorDocumentParser(const QString &filePath);
    ~BuiltinEditorDocumentParser() override;

    // True by default; the indexer's parsers keep text and syntax trees.
    bool releaseSourceAndAst() const;
    void setReleaseSourceAndAst(bool release);

    CPlusPlus::Document::Ptr document() const;
    CPlusPlus::Snapshot snapshot() const;
    ProjectPart::HeaderPaths headerPaths() const;

    // Finds includes on the header paths the way the source processor does,
    // by checking that the file exists; a copy may run on any thread.
    static CPlusPlus::Snapshot::IncludeResolver includeResolver(
            const ProjectPart::HeaderPaths &headerPaths, const WorkingCopy &workingCopy);
    CPlusPlus::Snapshot::IncludeResolver includeResolver(const WorkingCopy &workingCopy) const;

    // How often an update looked through the private snapshot for stale
    // files; an update that finds the global snapshot and the editors'
    // revisions as the last look left them does not look again.
    int staleFileLookups() const { return m_staleFileLookups; }

signals:
    // On the updating thread, after an update that rebuilt the snapshot.
    void finished(CPlusPlus::Document::Ptr document, CPlusPlus::Snapshot snapshot);

private:
    // What decides whether the private snapshot can be reused.
    struct ExtraState {
        QByteArray configFile;
        ProjectPart::HeaderPaths headerPaths;
        QString projectConfigFile;
        QStringList precompiledHeaders;
        CPlusPlus::Snapshot snapshot;
        // What the last look for stale files that found none saw: with the
        // same global snapshot and editor revisions it finds none again.
        bool staleChecked = false;
        quint64 checkedGlobalRevision = 0;
        QHash<Utils::FileName, unsigned> checkedRevisions;
    };

    void updateHelper(const InMemoryInfo &info) override;
    static QSet<Utils::FileName> staleFiles(const CPlusPlus::Snapshot &snapshot,
                                            const CPlusPlus::Snapshot &globalSnapshot,
                                            const WorkingCopy &workingCopy,
                                            const QString &ownFile);

    ExtraState extraState() const;
    void setExtraState(const ExtraState &extraState);

    bool m_releaseSourceAndAst = true;
    std::atomic<int> m_staleFileLookups{0};
    ExtraState m_extraState;
};

} // namespace CppTools

Q_DECLARE_METATYPE(CPlusPlus::Snapshot)
