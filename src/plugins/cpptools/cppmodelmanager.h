#pragma once

#include "cppindexingsupport.h"
#include "projectinfo.h"
#include "workingcopy.h"

#include <cplusplus/cppmodelmanagerbase.h>
#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <utils/fileutils.h>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace Core { class IEditor; }
namespace CPlusPlus {
class LookupContext;
class Macro;
class Symbol;
} // namespace CPlusPlus
namespace ProjectExplorer { class Project; }
namespace TextEditor { class TextDocument; }

namespace CppTools {

class AbstractEditorSupport;
class BaseEditorDocumentProcessor;
class CppCompletionAssistProvider;
class CppEditorDocumentHandle;
class CppModelManagerPrivate;
class SymbolFinder;

namespace Internal {
class CppSourceProcessor;
class CppToolsPlugin;
} // namespace Internal

// The code model's one service: the global snapshot of parsed documents,
// what each project told of its parts, the open C++ editor documents and
// the back ends. Workers publish into the snapshot and read copies of it
// while the GUI thread feeds projects and editors.
class CppModelManager : public CPlusPlus::CppModelManagerBase
{
    Q_OBJECT

public:
    using Document = CPlusPlus::Document;

    ~CppModelManager() override;

    // Any thread; made on first use.
    static CppModelManager *instance();

    // Snapshot and documents; any thread.
    CPlusPlus::Snapshot snapshot() const override;
    // The snapshot with the count of its changes so far: an equal count, an
    // equal snapshot.
    CPlusPlus::Snapshot snapshotWithRevision(quint64 *revision) const;
    Document::Ptr document(const QString &fileName) const;
    // Refuses a document older than the one it would replace; an equal
    // revision or revision 0 replaces.
    bool replaceDocument(Document::Ptr newDocument);
    void emitDocumentUpdated(Document::Ptr document);
    void removeFilesFromSnapshot(const QSet<QString> &files);
    // Owned by the caller: a processor over a copy of the snapshot that
    // publishes through documentCallback.
    static Internal::CppSourceProcessor *createSourceProcessor();
    // Numbers the document after its predecessor, publishes it and lets
    // it drop its text and syntax tree.
    void documentCallback(const Document::Ptr &document);
    void emitSourceFilesRefreshed(const QSet<QString> &files);

    // Projects; the GUI thread feeds them, any thread asks.
    QFuture<void> updateProjectInfo(const ProjectInfo &newProjectInfo);
    ProjectInfo projectInfo(ProjectExplorer::Project *project) const;
    QList<ProjectInfo> projectInfos() const;
    QList<ProjectPart::Ptr> projectPartsForFile(const Utils::FileName &fileName) const;
    QList<ProjectPart::Ptr> projectPartsForFile(const QString &fileName) const
    { return projectPartsForFile(Utils::FileName::fromString(fileName)); }
    ProjectPart::Ptr projectPartById(const QString &projectPartId) const;
    QList<ProjectPart::Ptr> projectPartsForIncluders(const Utils::FileName &fileName) const;
    ProjectPart::Ptr defaultProjectPart() const;
    // The merged defines and header paths with the newest language and every
    // extension, for a file that no part claims.
    ProjectPart::Ptr fallbackProjectPart() const;
    QStringList projectFiles() const;
    ProjectPart::HeaderPaths headerPaths() const;
    QByteArray definedMacros() const;
    QFuture<void> updateSourceFiles(const QSet<QString> &sourceFiles,
                                    IndexingProgressMode mode = ProgressForSeveralFiles);
    static QSet<QString> filesWithChangedTimeStamps(const QList<Document::Ptr> &documents);

    // Working copy and editor documents.
    WorkingCopy workingCopy() const;
    static QByteArray configurationFileContents();
    static QByteArray configurationFileTail();
    static QString configurationFileName();
    static QString editorDefinesFileName();
    void registerCppEditorDocument(CppEditorDocumentHandle *editorDocument);
    void unregisterCppEditorDocument(const QString &filePath);
    CppEditorDocumentHandle *cppEditorDocument(const QString &filePath) const;
    QList<CppEditorDocumentHandle *> cppEditorDocuments() const;
    QSet<AbstractEditorSupport *> abstractEditorSupports() const;

    // Back ends.
    CppCompletionAssistProvider *completionAssistProvider() const;
    // Owned by the caller.
    BaseEditorDocumentProcessor *editorDocumentProcessor(TextEditor::TextDocument *textDocument) const;
    bool isClangCodeModelAvailable() const;
    CppIndexingSupport *indexingSupport();
    void findUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context);
    void renameUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context,
                      const QString &replacement = QString());
    QList<int> references(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context);
    void findMacroUsages(const CPlusPlus::Macro &macro);
    void renameMacroUsages(const CPlusPlus::Macro &macro, const QString &replacement = QString());
    SymbolFinder *symbolFinder();

    void dumpConfiguration(const QString &logFileId);

signals:
    void aboutToRemoveFiles(const QStringList &files);
    void documentUpdated(CPlusPlus::Document::Ptr doc);
    void sourceFilesRefreshed(const QSet<QString> &files);
    void projectPartsUpdated(ProjectExplorer::Project *project);
    void projectPartsRemoved(const QStringList &projectPartIds);
    void globalSnapshotChanged();
    void gcFinished();
    void abstractEditorSupportContentsUpdated(const QString &filePath, const QByteArray &contents);
    void abstractEditorSupportRemoved(const QString &filePath);

public slots:
    void updateModifiedSourceFiles();
    void GC();

private slots:
    void onAboutToLoadSession();
    void renameIncludes(const QString &oldFileName, const QString &newFileName);
    void onProjectAdded(ProjectExplorer::Project *project);
    void onAboutToRemoveProject(ProjectExplorer::Project *project);
    void onSourceFilesRefreshed() const;
    void onCurrentEditorChanged(Core::IEditor *editor);
    void onCodeModelSettingsChanged();
    void onCoreAboutToClose();

private:
    void holdSnapshotOfClosingEditor(const QString &filePath);
    // Whether the quit went ahead, so that what the system takes back at the
    // end may be left to it.
    bool endsWithTheProcess() const;
    explicit CppModelManager(QObject *parent = nullptr);
    friend class Internal::CppToolsPlugin;

    void setUpModelManagerSupports();
    void scheduleDelayedGC();
    void replaceSnapshotForGC(const CPlusPlus::Snapshot &collected,
                              const CPlusPlus::Snapshot &copy);

    void removeProjectFilesFromSnapshot(const ProjectInfo &info);
    void rebuildProjectPartMaps();
    void refreshProjectCaches() const;
    QStringList collectProjectFiles() const;
    ProjectPart::HeaderPaths collectHeaderPaths() const;
    QByteArray collectDefinedMacros() const;

    WorkingCopy buildWorkingCopyList() const;
    void refreshEditorDocuments();
    void closeAllCppEditorDocuments();

    CppModelManagerPrivate *d;
};

} // namespace CppTools

// Queued to GUI-thread receivers of documentUpdated.
Q_DECLARE_METATYPE(CPlusPlus::Document::Ptr)
