#pragma once

#include "imageiconcache.h"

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

    // Far more than a resource file that lists thousands of files holds.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    // Reads regular files of at most maxFileSize bytes only: anything else
    // there is a file it cannot handle. A file not read leaves the entries.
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

class EntryBackup;

// The editor's item model over one resource file: prefixes at the top level,
// their files below. Edits announce their rows and mark the model dirty.
class ResourceModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ResourceModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    virtual QModelIndex addEmptyPrefix();
    virtual QModelIndex addFiles(const QModelIndex &index, const QStringList &fileNames);
    virtual void changePrefix(const QModelIndex &prefixItem, const QString &prefix);
    virtual void changeLang(const QModelIndex &prefixItem, const QString &lang);
    virtual void changeAlias(const QModelIndex &fileItem, const QString &alias);
    // Answers the item to select next.
    virtual QModelIndex deleteItem(const QModelIndex &index);
    virtual Core::IDocument::OpenResult reload();
    virtual bool save();

    void addFiles(int prefixRow, const QStringList &fileNames, int *firstFile, int *lastFile);
    void insertPrefix(int prefixRow, const QString &prefix, const QString &lang);
    void insertFile(int prefixRow, int fileRow, const QString &fileName, const QString &alias);
    bool renameFile(const QString &fileName, const QString &newFileName);
    // Forgets what is known of the files' existence; views repaint themselves.
    void refresh();

    void getItem(const QModelIndex &index, QString &prefix, QString &file) const;
    QModelIndex prefixIndex(const QModelIndex &index) const;
    QString lang(const QModelIndex &prefixItem) const;
    QString alias(const QModelIndex &fileItem) const;
    QString file(const QModelIndex &fileItem) const;
    QStringList filesNotInPrefix(int prefixRow, const QStringList &fileNames) const;
    // Looked up on disk each time.
    QList<QModelIndex> missingFiles() const;

    QString fileName() const { return m_resource_file.fileName(); }
    void setFileName(const QString &fileName) { m_resource_file.setFileName(fileName); }
    QString errorMessage() const { return m_resource_file.errorMessage(); }
    QString contents() const { return m_resource_file.contents(); }
    QString absolutePath(const QString &path) const { return m_resource_file.absolutePath(path); }
    QString relativePath(const QString &path) const { return m_resource_file.relativePath(path); }
    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty);

    static QString resourcePath(const QString &prefix, const QString &file);
    static bool isImageFile(const QString &path);

signals:
    void dirtyChanged(bool dirty);

protected:
    ResourceFile m_resource_file;

private:
    QIcon fileIcon(FileEntry *file) const;

    bool m_dirty = false;
    QIcon m_prefixIcon;
    // Shared by the entries that list one file, under several aliases or prefixes.
    mutable ImageIconCache m_imageIcons;
};

// The model the editor uses: its items can be dragged, and removals keep
// what undo needs to put the entry back.
class RelativeResourceModel : public ResourceModel
{
    Q_OBJECT

public:
    explicit RelativeResourceModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setResourceDragEnabled(bool enabled) { m_resourceDragEnabled = enabled; }
    bool resourceDragEnabled() const { return m_resourceDragEnabled; }

    // Null when nothing was removed (the user kept an existing file).
    EntryBackup *removeEntry(const QModelIndex &index);

private:
    bool m_resourceDragEnabled = false;
};

// A removed entry, to be put back into its model at its old rows.
class EntryBackup
{
public:
    virtual void restore() const = 0;
    virtual ~EntryBackup() = default;

protected:
    EntryBackup(ResourceModel &model, int prefixIndex, const QString &name)
        : m_model(&model), m_prefixIndex(prefixIndex), m_name(name)
    {}

    ResourceModel *m_model;
    int m_prefixIndex;
    QString m_name;
};

class FileEntryBackup : public EntryBackup
{
public:
    FileEntryBackup(ResourceModel &model, int prefixIndex, int fileIndex, const QString &fileName,
                    const QString &alias)
        : EntryBackup(model, prefixIndex, fileName), m_fileIndex(fileIndex), m_alias(alias)
    {}
    void restore() const override;

private:
    int m_fileIndex;
    QString m_alias;
};

class PrefixEntryBackup : public EntryBackup
{
public:
    PrefixEntryBackup(ResourceModel &model, int prefixIndex, const QString &prefix,
                      const QString &language, const QList<FileEntryBackup> &files)
        : EntryBackup(model, prefixIndex, prefix), m_language(language), m_files(files)
    {}
    void restore() const override;

private:
    QString m_language;
    QList<FileEntryBackup> m_files;
};

} // namespace ResourceEditor::Internal
