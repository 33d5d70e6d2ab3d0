#pragma once

#include <core/idocument.h>
#include <utils/textfileformat.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace ResourceEditor::Internal {

class EntryNode;
class FileEntry;
class PrefixEntry;

// One resource collection file in memory: prefixes (with a language) in file
// order, each with its files in order. Reading and writing keep the line ends
// and the byte order mark of the file; everything else the file held besides
// the entries is not kept.
class ResourceFile
{
    Q_DECLARE_TR_FUNCTIONS(ResourceFile)

public:
    explicit ResourceFile(const QString &fileName = QString());
    ~ResourceFile();
    Q_DISABLE_COPY(ResourceFile)

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString errorMessage() const { return m_errorMessage; }

    Core::IDocument::OpenResult load();
    QString contents() const;
    bool save();

    int prefixCount() const;
    QString prefix(int i) const;
    QString lang(int i) const;
    int indexOfPrefix(const QString &prefix, const QString &lang) const;
    int indexOfPrefix(const QString &prefix, const QString &lang, int skip) const;
    int addPrefix(const QString &prefix, const QString &lang, int index = -1);
    void removePrefix(int i);
    bool replacePrefix(int i, const QString &prefix);
    bool replaceLang(int i, const QString &lang);
    bool replacePrefixAndLang(int i, const QString &prefix, const QString &lang);

    int fileCount(int i) const;
    // Also forgets whether the file exists, so that the next look is fresh.
    QString file(int i, int j) const;
    QString alias(int i, int j) const;
    int addFile(int i, const QString &file, int index = -1);
    void removeFile(int i, int j);
    void replaceFile(int i, int j, const QString &file);
    void replaceAlias(int i, int j, const QString &alias);

    bool contains(const QString &prefix, const QString &lang,
                  const QString &file = QString()) const;
    bool contains(int i, const QString &file) const;

    PrefixEntry *prefixEntryAt(int i) const;
    FileEntry *fileEntryAt(int i, int j) const;
    int indexOfPrefixEntry(const PrefixEntry *entry) const;

    // Renames the file on disk (when it is there) and in every entry.
    bool renameFile(const QString &fileName, const QString &newFileName);
    void refresh();

    QString absolutePath(const QString &path) const;
    QString relativePath(const QString &path) const;
    static QString normalizePrefix(const QString &prefix);

    void clearPrefixes();

private:
    QList<PrefixEntry *> m_prefix_list;
    QString m_fileName;
    QString m_errorMessage;
    Utils::TextFileFormat m_textFileFormat;
    // A file that did not read is not to be replaced by what little was read.
    bool m_readFailed = false;
};

} // namespace ResourceEditor::Internal
