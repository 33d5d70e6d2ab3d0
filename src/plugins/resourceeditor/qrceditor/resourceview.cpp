/*
 * Shows the resource model as a tree and stands between the user and the model. An edit of an
 * alias, prefix or language is wrapped in a command and pushed on the undo stack; the push runs
 * redo(), which comes back through changeValue() to write to the model. The methods that add and
 * remove entries are likewise the steps that commands are built from, and record nothing in the
 * history themselves. Renaming in place goes past the stack, so the delegate marks the history
 * instead.
 */
#include "resourceview.h"

#include "resourcefile.h"
#include "undocommands.h"

#include <core/documentmanager.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QUndoStack>

namespace ResourceEditor::Internal {

namespace {

// Renaming an entry in place renames its file too, which no command undoes:
// undoing cannot lead back to the saved state any more.
class RenameDelegate : public QStyledItemDelegate
{
public:
    RenameDelegate(RelativeResourceModel *model, QUndoStack *history, QObject *parent)
        : QStyledItemDelegate(parent), m_qrcModel(model), m_history(history)
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // The path is read on both sides of the edit, so that an edit that leaves it as it was
        // does not cost the history its clean state. After resetClean() the stack stays unclean,
        // whatever is undone, until something calls setClean() again.
        const QString before = m_qrcModel->file(index);
        QStyledItemDelegate::setModelData(editor, model, index);
        if (m_qrcModel->file(index) != before)
            m_history->resetClean();
    }

private:
    RelativeResourceModel *m_qrcModel;
    QUndoStack *m_history;
};

} // namespace

ResourceView::ResourceView(RelativeResourceModel *model, QUndoStack *history, QWidget *parent)
    : Utils::TreeView(parent), m_qrcModel(model), m_history(history)
{
    setModel(model);
    // A view does not own its delegate; the parent passed here is what deletes it.
    setItemDelegate(new RenameDelegate(model, history, this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the platform's edit key opens the editor, which leaves double clicks to activation.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    header()->hide();
    // Both names are overloaded as a private slot and a signal with other parameters; the casts
    // pick the slots.
    connect(this, &QWidget::customContextMenuRequested, this,
            static_cast<void (ResourceView::*)(const QPoint &)>(&ResourceView::showContextMenu));
    connect(this, &QAbstractItemView::activated, this,
            static_cast<void (ResourceView::*)(const QModelIndex &)>(&ResourceView::itemActivated));
}

bool ResourceView::isPrefix(const QModelIndex &index) const
{
    // Invalid indexes compare equal to each other, so validity has to be tested before the
    // comparison.
    return index.isValid() && m_qrcModel->prefixIndex(index) == index;
}

QString ResourceView::getValue(const QModelIndex &index, NodeProperty property) const
{
    if (!index.isValid())
        return QString();
    // Prefix and language belong to the prefix, so a file answers with those of the prefix above
    // it. The alias is read from the item itself.
    const QModelIndex prefixIndex = m_qrcModel->prefixIndex(index);
    switch (property) {
    case AliasProperty:
        return m_qrcModel->alias(index);
    case PrefixProperty: {
        QString prefix;
        QString file;
        m_qrcModel->getItem(prefixIndex, prefix, file);
        return prefix;
    }
    case LanguageProperty:
        return m_qrcModel->lang(prefixIndex);
    }
    return QString();
}

QString ResourceView::currentAlias() const
{
    return getValue(currentIndex(), AliasProperty);
}

QString ResourceView::currentPrefix() const
{
    return getValue(currentIndex(), PrefixProperty);
}

QString ResourceView::currentLanguage() const
{
    return getValue(currentIndex(), LanguageProperty);
}

QString ResourceView::currentResourcePath() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QString();
    const QString alias = m_qrcModel->alias(current);
    // An alias replaces the whole relative path. With prefix "/img" and file "icons/a.png" the
    // result is ":/img/icons/a.png"; with the alias "a" it is ":/img/a".
    const QString path = alias.isEmpty() ? m_qrcModel->relativePath(m_qrcModel->file(current))
                                         : alias;
    return QLatin1Char(':') + currentPrefix() + QLatin1Char('/') + path;
}

QString ResourceView::getCurrentValue(NodeProperty property) const
{
    return getValue(currentIndex(), property);
}

// Writes to the model at once and leaves no trace in the history: this is what commands call to do
// and undo their work. For a prefix or language the index must be the prefix item, as no file is
// mapped to its prefix here.
void ResourceView::changeValue(const QModelIndex &index, NodeProperty property,
                               const QString &value)
{
    switch (property) {
    case AliasProperty:
        m_qrcModel->changeAlias(index, value);
        return;
    case PrefixProperty:
        m_qrcModel->changePrefix(index, value);
        return;
    case LanguageProperty:
        m_qrcModel->changeLang(index, value);
        return;
    }
}

QString ResourceView::fileName() const
{
    return m_qrcModel->fileName();
}

QStringList ResourceView::fileNamesToAdd()
{
    // The program's file dialogs all go through the document manager.
    return Core::DocumentManager::getOpenFileNames(tr("All files (*)"),
                                                   m_qrcModel->absolutePath(QString()));
}

QStringList ResourceView::filesNotInPrefix(int prefixRow, const QStringList &files) const
{
    return m_qrcModel->filesNotInPrefix(prefixRow, files);
}

QList<QModelIndex> ResourceView::missingFiles() const
{
    return m_qrcModel->missingFiles();
}

QModelIndex ResourceView::addPrefix()
{
    const QModelIndex index = m_qrcModel->addEmptyPrefix();
    // The new prefix becomes the only selected item. The index is returned because the command
    // needs its row to undo.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

void ResourceView::addFiles(int prefixRow, const QStringList &files, int *firstFile,
                            int *lastFile)
{
    // The model fills in the first and last row of the added files, which AddFilesCommand hands to
    // removeFiles() on undo.
    m_qrcModel->addFiles(prefixRow, files, firstFile, lastFile);
    const QModelIndex prefixIndex = m_qrcModel->index(prefixRow, 0);
    if (prefixIndex.isValid())
        setExpanded(prefixIndex, true);
}

// Taking back files just added: they leave the list only, nobody is asked.
void ResourceView::removeFiles(int prefixRow, int firstFileRow, int lastFileRow)
{
    const QModelIndex prefixIndex = m_qrcModel->index(prefixRow, 0);
    Q_ASSERT(prefixIndex.isValid());
    Q_ASSERT(firstFileRow >= 0 && lastFileRow < m_qrcModel->rowCount(prefixIndex));
    // Both ends are included, and the last row goes first because each removal moves up the rows
    // after it. For rows 2 to 4, removing 2 first would leave the old row 4 at row 3.
    for (int row = lastFileRow; row >= firstFileRow; --row)
        m_qrcModel->deleteItem(m_qrcModel->index(row, 0, prefixIndex));
}

// The caller owns the returned backup and must allow for null, which means that the entry is still
// there.
EntryBackup *ResourceView::removeEntry(const QModelIndex &index)
{
    return m_qrcModel->removeEntry(index);
}

// Called before the removal, with the position of the doomed item; both arguments are changed to a
// position that holds once it is gone. A row of -1 means that nothing will be left to select.
void ResourceView::findSamePlacePostDeletionModelIndex(int &row, QModelIndex &parent) const
{
    // The next sibling moves up into this very row, so the position can stay as it is.
    if (m_qrcModel->hasIndex(row + 1, 0, parent))
        return;
    if (!parent.isValid()) {
        if (row == 0) {
            row = -1;
            return;
        }
        // The last prefix is going, so the item shown above it is taken: the last file of the
        // prefix before, or that prefix if it is empty. Removing prefix 1 when prefix 0 has three
        // files gives row 2 below prefix 0.
        const QModelIndex above = m_qrcModel->index(row - 1, 0, parent);
        if (m_qrcModel->hasChildren(above)) {
            row = m_qrcModel->rowCount(above) - 1;
            parent = above;
        } else {
            --row;
        }
        return;
    }
    // The last file of its prefix is going. The next prefix is preferred, then the file above, and
    // the file's own prefix when no other file is left in it.
    if (m_qrcModel->hasIndex(parent.row() + 1, 0, QModelIndex())) {
        row = parent.row() + 1;
        parent = QModelIndex();
    } else if (row == 0) {
        // The row has to be taken from the parent before the parent is overwritten.
        row = parent.row();
        parent = parent.parent();
    } else {
        --row;
    }
}

void ResourceView::refresh()
{
    m_qrcModel->refresh();
    // Detaching the model replaces the selection model and drops the expanded state, so the
    // current item is saved first and both are set up again afterwards. Setting the same model
    // without the null step in between would do nothing.
    const QModelIndex current = currentIndex();
    setModel(nullptr);
    setModel(m_qrcModel);
    setCurrentIndex(current);
    expandPrefixes();
}

// Only prefixes have children. The tree view's expandAll() keeps every file
// in its set of expanded items too, and each row removed then walks that set.
void ResourceView::expandPrefixes()
{
    expandToDepth(0);
}

void ResourceView::setResourceDragEnabled(bool enabled)
{
    // A drag needs both sides: the view has to be willing to start one, and the model has to flag
    // its items as draggable.
    setDragEnabled(enabled);
    m_qrcModel->setResourceDragEnabled(enabled);
}

void ResourceView::pushPropertyCommand(const QModelIndex &index, NodeProperty property,
                                       const QString &before, const QString &after)
{
    if (!index.isValid())
        return;
    // The stack takes ownership and runs redo() at once, so the model may have changed when push()
    // returns. It may also merge the command into the previous one and delete it.
    m_history->push(new ModifyPropertyCommand(this, index, property, m_mergeId, before, after));
}

void ResourceView::setCurrentAlias(const QString &before, const QString &after)
{
    pushPropertyCommand(currentIndex(), AliasProperty, before, after);
}

void ResourceView::setCurrentPrefix(const QString &before, const QString &after)
{
    // The current item may be a file, while the command must store the prefix that is changed.
    pushPropertyCommand(m_qrcModel->prefixIndex(currentIndex()), PrefixProperty, before, after);
}

void ResourceView::setCurrentLanguage(const QString &before, const QString &after)
{
    pushPropertyCommand(m_qrcModel->prefixIndex(currentIndex()), LanguageProperty, before, after);
}

void ResourceView::advanceMergeId()
{
    // Commands pushed from here on carry a new id, and mergeWith() joins only equal ids, so the
    // next edit starts an undo step of its own.
    ++m_mergeId;
    if (m_mergeId < 0)
        m_mergeId = 0;
}

void ResourceView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // Nothing is removed here; whoever is connected decides. The key is kept from the base
        // class.
        emit removeItem();
        return;
    }
    Utils::TreeView::keyPressEvent(event);
}

void ResourceView::itemActivated(const QModelIndex &index)
{
    const QString fileName = m_qrcModel->file(index);
    if (!fileName.isEmpty())
        emit itemActivated(fileName);
}

void ResourceView::showContextMenu(const QPoint &pos)
{
    const QString fileName = m_qrcModel->file(indexAt(pos));
    // The position is in viewport coordinates, as for all scroll areas, so the viewport and not
    // the view must map it.
    if (!fileName.isEmpty())
        emit showContextMenu(viewport()->mapToGlobal(pos), fileName);
}

} // namespace ResourceEditor::Internal
