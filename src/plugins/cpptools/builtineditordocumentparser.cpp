/*
 * Keeps a private snapshot of one file and its includes up to date while parsing as little as
 * possible. updateHelper() compares the configuration with that of the last update: a difference
 * empties the snapshot, otherwise just the stale documents and their dependents are taken out.
 * rebuild() then parses what is missing, and the result is stored before finished() is emitted.
 * The extra state is copied in and out under m_stateAndConfigurationMutex, so the parse itself
 * runs without that lock and readers on other threads get the last stored snapshot. The static
 * include resolver is separate and works on its own copies.
 */
#include "builtineditordocumentparser.h"

#include "cppeditordocumenthandle.h"
#include "cppmodelmanager.h"
#include "cppsourceprocessor.h"

#include <utils/fileutils.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QSet>

#include <algorithm>

namespace CppTools {

namespace {

// Names like "<configuration>": documents the code model makes up itself.
bool isInjectedFile(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('<')) && fileName.endsWith(QLatin1Char('>'));
}

// The file and, unless it is the parser's own, everything in the snapshot
// that includes it.
void addFileAndDependents(const CPlusPlus::Snapshot &snapshot, QSet<Utils::FileName> *toRemove,
                          const Utils::FileName &fileName, const Utils::FileName &ownFile)
{
    toRemove->insert(fileName);
    // For the own file just its own document goes. Documents that include it back, as in an
    // include cycle, stay.
    if (fileName == ownFile)
        return;
    for (const Utils::FileName &dependent : snapshot.filesDependingOn(fileName))
        toRemove->insert(dependent);
}

// The file's document, all it includes and the injected documents.
CPlusPlus::Snapshot reducedSnapshot(const CPlusPlus::Snapshot &snapshot, const QString &fileName)
{
    CPlusPlus::Snapshot reduced = snapshot.withIncludesOf(snapshot.document(fileName));
    // Following the file's includes need not reach the injected documents, so they are picked by
    // name. Kept here, they are found by the next update, which then does not have to supply their
    // text again.
    for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it) {
        if (isInjectedFile(it.key().toString()))
            reduced.insert(it.value());
    }
    reduced.ensureDependencyTable();
    return reduced;
}

// What one rebuild of the private snapshot reads.
struct RebuildInput {
    QString ownFile;
    CPlusPlus::Snapshot snapshot; // the documents kept
    WorkingCopy workingCopy;
    ProjectPart::HeaderPaths headerPaths;
    CPlusPlus::LanguageFeatures features;
    QString projectConfigFile;
    QStringList precompiledHeaders; // empty unless they are used
    bool parseEditorDefines = false;
    unsigned previousRevision = 0;
    bool releaseSourceAndAst = true;
};

// Parses what the kept documents lack and publishes each new document.
CPlusPlus::Snapshot rebuild(const RebuildInput &input)
{
    CppModelManager *modelManager = CppModelManager::instance();
    Internal::CppSourceProcessor sourceProcessor(input.snapshot,
            [&](const CPlusPlus::Document::Ptr &doc) {
        // A header without a global document gets revision 1. If the global document of the own
        // file is at 7 but the editor had 9, the new one becomes max(8, 10) = 10. staleFiles()
        // later compares this number with the global one.
        unsigned newRevision = 1;
        if (const CPlusPlus::Document::Ptr globalDoc = modelManager->document(doc->fileName()))
            newRevision = globalDoc->revision() + 1;
        // The editor's own document must always count as newer than the one
        // it had, also when the global one is older.
        if (doc->fileName() == input.ownFile)
            newRevision = std::max(newRevision, input.previousRevision + 1);
        doc->setRevision(newRevision);
        // The document is announced with its revision already set and its source and syntax tree
        // still present. Dropping them first would leave a directly connected receiver with
        // neither.
        modelManager->emitDocumentUpdated(doc);
        if (input.releaseSourceAndAst)
            doc->dropSourceAndAst();
    });
    // The own file is taken out of this copy of the global snapshot, so the processor is not
    // offered the global document in place of the text being edited.
    CPlusPlus::Snapshot globalSnapshot = modelManager->snapshot();
    globalSnapshot.remove(input.ownFile);
    sourceProcessor.setGlobalSnapshot(globalSnapshot);
    sourceProcessor.setWorkingCopy(input.workingCopy);
    sourceProcessor.setHeaderPaths(input.headerPaths);
    sourceProcessor.setLanguageFeatures(input.features);

    // One processor does these runs in turn, and their order matters: the configuration comes
    // first and the own file last, so that the macros of the configuration, the precompiled
    // headers and the editor defines are in place before the file is preprocessed.
    sourceProcessor.run(CppModelManager::configurationFileName());
    if (!input.projectConfigFile.isEmpty())
        sourceProcessor.run(input.projectConfigFile);
    for (const QString &precompiledHeader : input.precompiledHeaders)
        sourceProcessor.run(precompiledHeader);
    if (input.parseEditorDefines)
        sourceProcessor.run(CppModelManager::editorDefinesFileName());
    sourceProcessor.run(input.ownFile, input.precompiledHeaders);
    return reducedSnapshot(sourceProcessor.snapshot(), input.ownFile);
}

} // namespace

BuiltinEditorDocumentParser::BuiltinEditorDocumentParser(const QString &filePath)
    : BaseEditorDocumentParser(filePath)
{
    // finished() carries a snapshot by value, and a queued connection to another thread can copy
    // it only if its type is registered by name.
    qRegisterMetaType<CPlusPlus::Snapshot>("CPlusPlus::Snapshot");
}

BuiltinEditorDocumentParser::~BuiltinEditorDocumentParser() = default;

BuiltinEditorDocumentParser::Ptr BuiltinEditorDocumentParser::get(const QString &filePath)
{
    return BaseEditorDocumentParser::get(filePath).objectCast<BuiltinEditorDocumentParser>();
}

bool BuiltinEditorDocumentParser::releaseSourceAndAst() const
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    return m_releaseSourceAndAst;
}

void BuiltinEditorDocumentParser::setReleaseSourceAndAst(bool release)
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    m_releaseSourceAndAst = release;
}

// Each getter copies the state anew, so document() and snapshot() called one after the other may
// come from two different updates. Where they must match, take the document out of one snapshot.
CPlusPlus::Document::Ptr BuiltinEditorDocumentParser::document() const
{
    return extraState().snapshot.document(filePath());
}

CPlusPlus::Snapshot BuiltinEditorDocumentParser::snapshot() const
{
    return extraState().snapshot;
}

ProjectPart::HeaderPaths BuiltinEditorDocumentParser::headerPaths() const
{
    return extraState().headerPaths;
}

// The returned function holds copies of the header paths and the working copy, so later changes in
// the parser do not reach it. Plain header paths are tried in list order, then the framework
// paths.
CPlusPlus::Snapshot::IncludeResolver BuiltinEditorDocumentParser::includeResolver(
        const ProjectPart::HeaderPaths &headerPaths, const WorkingCopy &workingCopy)
{
    // Makes "/usr/include/../lib" into "/usr/lib/". The ending slash lets a file name be appended
    // directly, and the one common form lets folders be compared as strings.
    const auto folder = [](const QString &path) {
        QString result = QDir::cleanPath(path);
        if (!result.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
        return result;
    };
    ProjectPart::HeaderPaths paths;
    for (const ProjectPart::HeaderPath &path : headerPaths) {
        if (path.isValid())
            paths.append(ProjectPart::HeaderPath(folder(path.path), path.type));
    }
    return [paths, workingCopy, folder](const QString &fileName,
                                        CPlusPlus::Client::IncludeType type,
                                        const QString &includingFile) {
        // Files in the working copy count as existing without a look at the disk, so text that has
        // not been saved yet is found too.
        const auto exists = [&workingCopy](const QString &path) {
            // The working copy knows cleaned names; a candidate keeps the
            // "." and ".." of the name as written.
            if (workingCopy.contains(QDir::cleanPath(path)))
                return true;
            const QFileInfo info(path);
            // isFile() turns down a folder that has the same name as a header without an
            // extension.
            return info.isFile() && info.isReadable();
        };
        if (QFileInfo(fileName).isAbsolute())
            return exists(fileName);

        const QString includingFolder = folder(QFileInfo(includingFile).absolutePath());
        auto it = paths.constBegin();
        const auto end = paths.constEnd();
        if (type == CPlusPlus::Client::QuotedInclude) {
            if (exists(includingFolder + fileName))
                return true;
        } else if (type == CPlusPlus::Client::NextInclude) {
            // The search goes on behind the including file's own folder. With the paths /a/, /b/
            // and /c/ and an including file in /b/, the loop below tries only /c/, so a wrapper
            // header does not find itself again.
            for (; it != end; ++it) {
                if (it->path == includingFolder) {
                    ++it;
                    break;
                }
            }
        }
        for (; it != end; ++it) {
            if (!it->isFrameworkPath() && exists(it->path + fileName))
                return true;
        }

        // The part before the first slash names the framework: "Foo/sub/Bar.h" becomes
        // "Foo.framework/Headers/sub/Bar.h". A name without a slash names no framework and ends
        // the search here.
        const int slash = fileName.indexOf(QLatin1Char('/'));
        if (slash == -1)
            return false;
        const QString inFramework = fileName.left(slash) + QLatin1String(".framework/Headers/")
                + fileName.mid(slash + 1);
        for (const ProjectPart::HeaderPath &path : paths) {
            if (path.isFrameworkPath() && exists(path.path + inFramework))
                return true;
        }
        return false;
    };
}

CPlusPlus::Snapshot::IncludeResolver BuiltinEditorDocumentParser::includeResolver(
        const WorkingCopy &workingCopy) const
{
    return includeResolver(headerPaths(), workingCopy);
}

BuiltinEditorDocumentParser::ExtraState BuiltinEditorDocumentParser::extraState() const
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    return m_extraState;
}

void BuiltinEditorDocumentParser::setExtraState(const ExtraState &extraState)
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    m_extraState = extraState;
}

// Works on local copies of both states and writes them back near the end. An exception on the way
// leaves the stored ones as they were, which is what runParser() relies on when it catches one.
void BuiltinEditorDocumentParser::updateHelper(const InMemoryInfo &info)
{
    const QString ownFile = filePath();
    if (ownFile.isEmpty())
        return;

    const Configuration baseConfig = configuration();
    const bool releaseSourceAndAst_ = releaseSourceAndAst();
    State baseState = state();
    ExtraState state = extraState();
    WorkingCopy workingCopy = info.workingCopy;

    bool invalidateSnapshot = false;
    bool invalidateConfig = false;
    bool editorDefinesChanged = false;

    CppModelManager *modelManager = CppModelManager::instance();
    QByteArray configFile = modelManager->configurationFileContents();
    ProjectPart::HeaderPaths headerPaths;
    QString projectConfigFile;
    QStringList precompiledHeaders;
    CPlusPlus::LanguageFeatures features;
    // Without a project part nothing narrows the language down, so the flags stay all set.
    features.flags = 0xffffffff;

    baseState.projectPart = determineProjectPart(ownFile, baseConfig, baseState);
    if (const ProjectPart::Ptr part = baseState.projectPart) {
        // The defines are joined to one text that is compared byte by byte with that of the last
        // update. A single changed define is thus enough to have the whole snapshot built again.
        configFile += part->toolchainDefines;
        configFile += part->projectDefines;
        configFile += CppModelManager::configurationFileTail();
        headerPaths = part->headerPaths;
        projectConfigFile = part->projectConfigFile;
        if (baseConfig.usePrecompiledHeaders)
            precompiledHeaders = part->precompiledHeaders;
        features = part->languageFeatures;
    }

    if (configFile != state.configFile) {
        state.configFile = configFile;
        invalidateSnapshot = true;
        invalidateConfig = true;
    }
    if (baseConfig.editorDefines != baseState.editorDefines) {
        baseState.editorDefines = baseConfig.editorDefines;
        invalidateSnapshot = true;
        editorDefinesChanged = true;
    }
    if (headerPaths != state.headerPaths) {
        state.headerPaths = headerPaths;
        invalidateSnapshot = true;
    }
    if (projectConfigFile != state.projectConfigFile) {
        state.projectConfigFile = projectConfigFile;
        invalidateSnapshot = true;
    }
    if (precompiledHeaders != state.precompiledHeaders) {
        state.precompiledHeaders = precompiledHeaders;
        invalidateSnapshot = true;
    }

    // This has to be read before the snapshot is emptied or the own document removed: rebuild()
    // numbers the new document above it, so 4 gives at least 5. Without an own document there is
    // nothing to reuse, and a rebuild is forced.
    unsigned previousRevision = 0;
    if (const CPlusPlus::Document::Ptr previous = state.snapshot.document(ownFile))
        previousRevision = previous->revision();
    else
        invalidateSnapshot = true;

    quint64 globalRevision = 0;
    // Snapshot and number come from one call so that they belong together. With two calls, a
    // change made in between by another thread could be recorded as already checked.
    const CPlusPlus::Snapshot globalSnapshot = modelManager->snapshotWithRevision(&globalRevision);
    // Collected before the configuration and the editor defines are put into the working copy
    // below, so those made-up entries do not take part in the comparison with the last look.
    QHash<Utils::FileName, unsigned> revisions;
    for (auto it = workingCopy.elements().cbegin(), end = workingCopy.elements().cend(); it != end;
         ++it) {
        revisions.insert(it.key(), it.value().second);
    }

    if (invalidateSnapshot) {
        // Documents preprocessed with other macros or found through other header paths cannot be
        // reused, so none is kept and no look for stale ones is needed.
        state.snapshot = CPlusPlus::Snapshot();
    } else if (!state.staleChecked || state.checkedGlobalRevision != globalRevision
               || state.checkedRevisions != revisions) {
        ++m_staleFileLookups;
        const QSet<Utils::FileName> toRemove
                = staleFiles(state.snapshot, globalSnapshot, workingCopy, ownFile);
        if (!toRemove.isEmpty()) {
            invalidateSnapshot = true;
            for (const Utils::FileName &fileName : toRemove)
                state.snapshot.remove(fileName);
        }
    }
    // A rebuilt snapshot is looked through again the next time.
    state.staleChecked = !invalidateSnapshot;
    // Both values were read before the look. If the global snapshot or an editor moves on in the
    // meantime, the next update sees a difference and looks again.
    state.checkedGlobalRevision = globalRevision;
    state.checkedRevisions = revisions;

    if (invalidateSnapshot) {
        const QString configurationFileName = CppModelManager::configurationFileName();
        if (invalidateConfig)
            state.snapshot.remove(configurationFileName);
        // There is no file on disk behind this name, so its text is handed over through the
        // working copy. A configuration document still in the snapshot needs no new text.
        if (!state.snapshot.contains(configurationFileName))
            workingCopy.insert(configurationFileName, state.configFile);
        // Removed even if just a header was stale, because a kept document counts as parsed and
        // the file would not be processed again with the new header.
        state.snapshot.remove(ownFile);

        const QString editorDefinesFileName = CppModelManager::editorDefinesFileName();
        if (editorDefinesChanged)
            state.snapshot.remove(editorDefinesFileName);
        // Also after the snapshot was emptied for another reason: the defines
        // are nowhere else to be read.
        if (!state.snapshot.contains(editorDefinesFileName))
            workingCopy.insert(editorDefinesFileName, baseState.editorDefines);

        RebuildInput input;
        input.ownFile = ownFile;
        input.snapshot = state.snapshot;
        input.workingCopy = workingCopy;
        input.headerPaths = state.headerPaths;
        input.features = features;
        input.projectConfigFile = state.projectConfigFile;
        input.precompiledHeaders = state.precompiledHeaders;
        input.parseEditorDefines = !baseState.editorDefines.isEmpty();
        input.previousRevision = previousRevision;
        input.releaseSourceAndAst = releaseSourceAndAst_;
        state.snapshot = rebuild(input);
    }

    // Stored before the signal, so a slot called directly that asks for snapshot() gets the new
    // one. The state mutex is free again by then, which matters because a std::mutex cannot be
    // locked twice by one thread.
    setState(baseState);
    setExtraState(state);

    if (invalidateSnapshot)
        emit finished(state.snapshot.document(ownFile), state.snapshot);
}

// A file in the working copy is compared by editor revision, another one by its revision in the
// global snapshot; one found in neither is kept. Any difference counts, not just a higher number:
// a document parsed from editor revision 12 is stale once the working copy has 13, and a header at
// revision 3 is stale if the global one is at 4.
QSet<Utils::FileName> BuiltinEditorDocumentParser::staleFiles(const CPlusPlus::Snapshot &snapshot,
                                                              const CPlusPlus::Snapshot &globalSnapshot,
                                                              const WorkingCopy &workingCopy,
                                                              const QString &ownFile)
{
    const Utils::FileName ownFileName = Utils::FileName::fromString(ownFile);
    QSet<Utils::FileName> toRemove;
    for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it) {
        const Utils::FileName &fileName = it.key();
        const CPlusPlus::Document::Ptr &doc = it.value();
        bool stale = false;
        if (workingCopy.contains(fileName)) {
            stale = doc->editorRevision() != workingCopy.revision(fileName);
        } else if (const CPlusPlus::Document::Ptr globalDoc = globalSnapshot.document(fileName)) {
            stale = globalDoc->revision() != doc->revision();
        }
        if (stale)
            addFileAndDependents(snapshot, &toRemove, fileName, ownFileName);
    }
    return toRemove;
}

} // namespace CppTools
