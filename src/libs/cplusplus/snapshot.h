#pragma once

#include "dependencytable.h"
#include "document.h"

#include <utils/fileutils.h>

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

namespace CPlusPlus {

// The code model's parsed files at one moment, with the include table built
// from them on first demand. A value: copies share their data until one
// side changes and are handed between threads.
class Snapshot
{
    using Documents = QHash<Utils::FileName, Document::Ptr>;

public:
    using const_iterator = Documents::const_iterator;

    // Where a document includes a file.
    class IncludeLocation
    {
    public:
        IncludeLocation(const Document::Ptr &document, unsigned line)
            : m_document(document), m_line(line)
        {}

        Document::Ptr document() const { return m_document; }
        unsigned line() const { return m_line; }

    private:
        Document::Ptr m_document;
        unsigned m_line;
    };

    Snapshot() = default;

    // Replaces the document of the same name; a null document is ignored.
    void insert(const Document::Ptr &document);
    // Keeps the include table as it was.
    int remove(const Utils::FileName &fileName);
    int remove(const QString &fileName) { return remove(Utils::FileName::fromString(fileName)); }

    bool contains(const Utils::FileName &fileName) const { return m_documents.contains(fileName); }
    bool contains(const QString &fileName) const { return contains(Utils::FileName::fromString(fileName)); }
    Document::Ptr document(const Utils::FileName &fileName) const { return m_documents.value(fileName); }
    Document::Ptr document(const QString &fileName) const { return document(Utils::FileName::fromString(fileName)); }
    const_iterator find(const Utils::FileName &fileName) const { return m_documents.constFind(fileName); }

    bool isEmpty() const { return m_documents.isEmpty(); }
    int size() const { return m_documents.size(); }
    const_iterator begin() const { return m_documents.cbegin(); }
    const_iterator end() const { return m_documents.cend(); }

    // Whether an include names a file: the name as written, its kind and
    // the including file. Called from the thread that preprocesses.
    using IncludeResolver = std::function<bool(const QString &fileName, Client::IncludeType type,
                                               const QString &includingFile)>;

    // A new document made from edited text with the macros of what this
    // snapshot knows; neither parsed nor inserted. Opens no file; the
    // resolver, if any, answers the "__has_include" tests the snapshot
    // cannot.
    Document::Ptr preprocessedDocument(const QByteArray &source,
                                       const Utils::FileName &fileName,
                                       const IncludeResolver &resolver = IncludeResolver()) const;
    Document::Ptr preprocessedDocument(const QByteArray &source, const QString &fileName,
                                       const IncludeResolver &resolver = IncludeResolver()) const
    {
        return preprocessedDocument(source, Utils::FileName::fromString(fileName), resolver);
    }

    // Built on the first request after an insert.
    DependencyTable dependencyTable() const;
    void ensureDependencyTable() const;
    Utils::FileNameList filesDependingOn(const Utils::FileName &fileName) const;
    Utils::FileNameList filesDependingOn(const QString &fileName) const
    {
        return filesDependingOn(Utils::FileName::fromString(fileName));
    }

    // Everything reachable through includes; files without a document are
    // named but not followed.
    QSet<Utils::FileName> allIncludesOf(const Utils::FileName &fileName) const;
    QList<IncludeLocation> includersOf(const Utils::FileName &fileName) const;
    // The document and those of all it includes that this snapshot has.
    Snapshot withIncludesOf(const Document::Ptr &document) const;

    bool operator==(const Snapshot &other) const;
    bool operator!=(const Snapshot &other) const { return !(*this == other); }

private:
    mutable DependencyTable m_deps;
    Documents m_documents;
};

} // namespace CPlusPlus
