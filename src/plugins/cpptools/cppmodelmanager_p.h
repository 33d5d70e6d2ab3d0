#pragma once

#include "cppmodelmanager.h"
#include "modelmanagersupport.h"
#include "symbolfinder.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <mutex>

namespace CppTools {

namespace Internal {
class BuiltinIndexingSupport;
class CppFindReferences;
} // namespace Internal

// Three locks, never two at once except project before snapshot.
class CppModelManagerPrivate
{
public:
    mutable std::mutex m_snapshotMutex;
    CPlusPlus::Snapshot m_snapshot;
    // Whether m_snapshot's table went out in a copy since it was last made
    // anew: then it is not written in place (see changeSnapshot).
    bool m_snapshotHandedOut = false;
    // Counts the changes of m_snapshot.
    quint64 m_snapshotRevision = 0;

    mutable std::mutex m_projectMutex;
    QMap<ProjectExplorer::Project *, ProjectInfo> m_projectInfos;
    QMap<Utils::FileName, QList<ProjectPart::Ptr>> m_projectPartsByFile;
    QMap<QString, ProjectPart::Ptr> m_projectPartsById;
    bool m_projectDataDirty = true;
    QStringList m_projectFilesCache;
    ProjectPart::HeaderPaths m_headerPathsCache;
    QByteArray m_definedMacrosCache;

    mutable std::mutex m_cppEditorDocumentsMutex;
    QMap<QString, CppEditorDocumentHandle *> m_cppEditorDocuments;
    QSet<AbstractEditorSupport *> m_abstractEditorSupports;
    quint16 m_closedEditorDocuments = 0;

    ModelManagerSupportProvider *m_clangSupportProvider = nullptr;
    ModelManagerSupport::Ptr m_builtinSupport;
    ModelManagerSupport::Ptr m_activeSupport;

    CppIndexingSupport *m_externalIndexingSupport = nullptr;
    Internal::BuiltinIndexingSupport *m_builtinIndexingSupport = nullptr;
    bool m_indexingEnabled = true;

    Internal::CppFindReferences *m_findReferences = nullptr;
    SymbolFinder m_symbolFinder;

    bool m_gcEnabled = true;
    // Set once the main window closes for good: the process ends next.
    bool m_endsWithTheProcess = false;
    // GUI thread. The processors made for editor documents, so that the
    // documents of a closing editor can outlive it: the quit closes the
    // editors before it is known to go ahead, and freeing their private
    // snapshots would then be most of it.
    QList<QPointer<BaseEditorDocumentProcessor>> m_editorProcessors;
    // Snapshots of editors closed since the event loop last ran.
    QList<CPlusPlus::Snapshot> m_closedEditorSnapshots;
    QTimer m_delayedGcTimer;
};

} // namespace CppTools
