#pragma once

#include "documentmodel.h"

#include <core/idocument.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QMap>

namespace Core {

class DocumentModelPrivate : public QAbstractItemModel
{
    Q_OBJECT

public:
    DocumentModelPrivate();
    ~DocumentModelPrivate() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0,
                      const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    void addEntry(DocumentModel::Entry *entry);
    void removeEntryAt(int idx);
    void removeAllRestored();
    int indexOfFilePath(const Utils::FileName &filePath) const;
    int indexOfDocument(IDocument *document) const;
    bool disambiguateDisplayNames(DocumentModel::Entry *entry);
    bool disambiguateDisplayNames(const QString &name, DocumentModel::Entry *entry);
    void noteOrderAt(int idx);

    QIcon m_lockedIcon;
    QIcon m_unlockedIcon;
    QList<DocumentModel::Entry *> m_entries;
    QMap<IDocument *, QList<IEditor *>> m_editors;
    QHash<QString, DocumentModel::Entry *> m_entryByNormalizedPath;
    // The base name each entry was last grouped under, so that a rename
    // also works out the names of the group it left.
    QHash<DocumentModel::Entry *, QString> m_groupNameOfEntry;
    // Entries keep their place when a name changes later; while none is out
    // of order, positions and name groups are found by binary search.
    bool m_sorted = true;
    // Members looked at while working out names; tests bound the work with it.
    qint64 m_namesVisited = 0;

private slots:
    void itemChanged();
};

// The stand-in document of a suspended entry: it knows only its file path,
// display name and editor kind until the file is opened.
class RestoredDocument : public IDocument
{
public:
    bool save(QString *errorString, const QString &fileName, bool autoSave) override;
    bool setContents(const QByteArray &contents) override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool shouldAutoSave() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;
};

} // namespace Core
