/*
 * Keeps parsed documents in a hash by file name and answers include questions about them. insert()
 * empties the include table, and emptiness is the sign by which ensureDependencyTable() builds it
 * again on the next request. allIncludesOf() and includersOf() read the documents directly, while
 * filesDependingOn() goes through the table.
 */
#include "snapshot.h"

#include "fastpreprocessor.h"

namespace CPlusPlus {

void Snapshot::insert(const Document::Ptr &document)
{
    if (!document)
        return;
    m_documents.insert(Utils::FileName::fromString(document->fileName()), document);
    m_deps.files.clear();
}

int Snapshot::remove(const Utils::FileName &fileName)
{
    return m_documents.remove(fileName);
}

Document::Ptr Snapshot::preprocessedDocument(const QByteArray &source,
                                             const Utils::FileName &fileName,
                                             const IncludeResolver &resolver) const
{
    Document::Ptr newDocument = Document::create(fileName.toString());
    // The stored document, if there is one, lends its revisions, includes and language features to
    // the new one before the preprocessor runs on it.
    if (const Document::Ptr previous = document(fileName)) {
        newDocument->setRevision(previous->revision());
        newDocument->setEditorRevision(previous->editorRevision());
        newDocument->setLastModified(previous->lastModified());
        for (const Document::Include &include : previous->resolvedIncludes())
            newDocument->recordInclude(include);
        for (const Document::Include &include : previous->unresolvedIncludes())
            newDocument->recordInclude(include);
        newDocument->setLanguageFeatures(previous->languageFeatures());
    }
    FastPreprocessor preprocessor(*this, resolver);
    newDocument->setUtf8Source(preprocessor.run(newDocument, source));
    return newDocument;
}

DependencyTable Snapshot::dependencyTable() const
{
    ensureDependencyTable();
    return m_deps;
}

void Snapshot::ensureDependencyTable() const
{
    if (m_deps.files.isEmpty())
        m_deps.build(*this);
}

Utils::FileNameList Snapshot::filesDependingOn(const Utils::FileName &fileName) const
{
    ensureDependencyTable();
    return m_deps.filesDependingOn(fileName);
}

QSet<Utils::FileName> Snapshot::allIncludesOf(const Utils::FileName &fileName) const
{
    QSet<Utils::FileName> result;
    QList<Utils::FileName> pending{fileName};
    while (!pending.isEmpty()) {
        const Document::Ptr doc = document(pending.takeLast());
        if (!doc)
            continue;
        for (const QString &included : doc->includedFiles()) {
            const Utils::FileName name = Utils::FileName::fromString(included);
            // Testing before queueing ends the walk on cycles: with a.h and b.h including each
            // other, a walk from a.h finds b.h, then a.h, and the second look at a.h adds nothing.
            // The start file is in the result only through such a cycle.
            if (!result.contains(name)) {
                result.insert(name);
                pending.append(name);
            }
        }
    }
    return result;
}

QList<Snapshot::IncludeLocation> Snapshot::includersOf(const Utils::FileName &fileName) const
{
    QList<IncludeLocation> locations;
    // Scans the whole snapshot, without the include table; a document that includes the file on
    // two lines gives two locations.
    for (const Document::Ptr &doc : m_documents) {
        for (const Document::Include &include : doc->resolvedIncludes()) {
            if (Utils::FileName::fromString(include.resolvedFileName()) == fileName)
                locations.append(IncludeLocation(doc, include.line()));
        }
    }
    return locations;
}

Snapshot Snapshot::withIncludesOf(const Document::Ptr &document) const
{
    Snapshot snapshot;
    if (!document)
        return snapshot;
    // The includes are looked up by name in this snapshot, so they are those of the document
    // stored here, not of the one passed in.
    const Utils::FileName fileName = Utils::FileName::fromString(document->fileName());
    snapshot.insert(document);
    // Through a cycle the file is among its own includes; the given
    // document stays.
    for (const Utils::FileName &name : allIncludesOf(fileName)) {
        if (name != fileName)
            snapshot.insert(this->document(name));
    }
    return snapshot;
}

bool Snapshot::operator==(const Snapshot &other) const
{
    // Copies of one snapshot share their table until one of them changes.
    if (m_documents.isSharedWith(other.m_documents))
        return true;
    if (m_documents.size() != other.m_documents.size())
        return false;
    // With equal sizes, finding the entries of one side in the other is enough. Documents compare
    // by pointer, so two separate parses of the same text differ.
    for (auto it = m_documents.cbegin(), end = m_documents.cend(); it != end; ++it) {
        const auto found = other.m_documents.constFind(it.key());
        if (found == other.m_documents.cend() || found.value() != it.value())
            return false;
    }
    return true;
}

} // namespace CPlusPlus
