#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace ResourceEditor::Internal {

class FileEntry;
class PrefixEntry;

// What an item of the resource model points at: a prefix entry points at
// itself as its prefix, a file entry at the prefix it belongs to.
class EntryNode
{
public:
    FileEntry *file() const { return m_file; }
    PrefixEntry *prefix() const { return m_prefix; }
    bool isPrefix() const;

protected:
    EntryNode(PrefixEntry *prefix, FileEntry *file) : m_file(file), m_prefix(prefix) {}

private:
    FileEntry *m_file;
    PrefixEntry *m_prefix;
};

class FileEntry : public EntryNode
{
public:
    FileEntry(PrefixEntry *prefix, const QString &path, const QString &alias = QString(),
              const QString &compress = QString(), const QString &threshold = QString())
        : EntryNode(prefix, this), name(path), alias(alias), compress(compress),
          threshold(threshold)
    {}

    // Looks at the disk only while nothing is cached.
    bool exists();
    void recheckExistence() { m_existenceKnown = false; }
    void setExists(bool exists) { m_exists = exists; }

    QString name;
    QString alias;
    QIcon icon;
    QString compress;
    QString threshold;

private:
    bool m_existenceKnown = false;
    bool m_exists = false;
};

class FileEntryList : public QList<FileEntry *>
{
public:
    bool containsFile(const FileEntry *entry) const;
};

class PrefixEntry : public EntryNode
{
public:
    PrefixEntry(const QString &prefix, const QString &lang)
        : EntryNode(this, nullptr), name(prefix), lang(lang)
    {}
    ~PrefixEntry() { qDeleteAll(fileList); }
    Q_DISABLE_COPY(PrefixEntry)

    QString name;
    QString lang;
    FileEntryList fileList;
};

inline bool EntryNode::isPrefix() const
{
    return static_cast<const EntryNode *>(m_prefix) == this;
}

} // namespace ResourceEditor::Internal
