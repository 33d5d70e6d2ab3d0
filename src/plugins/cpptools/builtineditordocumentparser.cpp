#include "builtineditordocumentparser.h"

#include "cppeditordocumenthandle.h"
#include "cppmodelmanager.h"
#include "cppsourceprocessor.h"

#include <utils/fileutils.h>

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
    if (fileName == ownFile)
        return;
    for (const Utils::FileName &dependent : snapshot.filesDependingOn(fileName))
        toRemove->insert(dependent);
}

// The file's document, all it includes and the injected documents.
CPlusPlus::Snapshot reducedSnapshot(const CPlusPlus::Snapshot &snapshot, const QString &fileName)
{
    CPlusPlus::Snapshot reduced = snapshot.withIncludesOf(snapshot.document(fileName));
    for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it) {
        if (isInjectedFile(it.key().toString()))
            reduced.insert(it.value());
    }
    reduced.ensureDependencyTable();
    return reduced;
}

} // namespace

BuiltinEditorDocumentParser::BuiltinEditorDocumentParser(const QString &filePath)
    : BaseEditorDocumentParser(filePath)
{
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

void BuiltinEditorDocumentParser::updateHelper(const InMemoryInfo &info)
{
    Q_UNUSED(info)
}

} // namespace CppTools
