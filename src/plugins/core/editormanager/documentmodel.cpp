/*
 * Keeps the list of documents shown to the user, both those with editors and restored ones that
 * are only a path, a name and an id. One shared private object serves as the Qt item model and
 * holds the entries, a map from normalized path to entry, and the editors of each document.
 * Editors come and go through addEditor and removeEditor, the first and last of a document adding
 * and removing its entry. Each such change, and each change signal of a document, ends in working
 * out distinct names for entries that share a base name.
 */
#include "documentmodel.h"
#include "documentmodel_p.h"
#include "ieditor.h"

#include <core/documentmanager.h>

#include <utils/dropsupport.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Core {

// Shared by the static functions of DocumentModel, which use it without a null check: init() has
// to run before them, and none may follow destroy().
static DocumentModelPrivate *d = nullptr;

static QString pathKey(const Utils::FileName &filePath)
{
    // A document without a file gets an empty key. Callers keep such keys out of the map, where
    // all unnamed documents would otherwise collide on one slot.
    if (filePath.isEmpty())
        return QString();
    return DocumentManager::normalizedPath(filePath.toString(), DocumentManager::ResolveLinks);
}

DocumentModel::Entry::~Entry()
{
    // A restored document is created for its entry and belongs to it. A document with editors is
    // owned elsewhere and outlives the entry.
    if (isRestored)
        delete document;
}

Utils::FileName DocumentModel::Entry::fileName() const
{
    return document->filePath();
}

QString DocumentModel::Entry::displayName() const
{
    return document->displayName();
}

QString DocumentModel::Entry::baseDisplayName() const
{
    return document->baseDisplayName();
}

Id DocumentModel::Entry::id() const
{
    return document->id();
}

// A restored document has no contents, so there is nothing to write or to fill: save() and
// setContents() report failure, and isModified() and shouldAutoSave() keep it out of saving. Only
// reload() reports success.
bool RestoredDocument::save(QString *, const QString &, bool)
{
    return false;
}

bool RestoredDocument::setContents(const QByteArray &)
{
    return false;
}

QString RestoredDocument::defaultPath() const
{
    // The directory, not the file: /a/b.txt gives /a.
    return filePath().toFileInfo().absolutePath();
}

QString RestoredDocument::suggestedFileName() const
{
    return filePath().fileName();
}

bool RestoredDocument::shouldAutoSave() const
{
    return false;
}

bool RestoredDocument::isModified() const
{
    return false;
}

bool RestoredDocument::isSaveAsAllowed() const
{
    return false;
}

bool RestoredDocument::reload(QString *, ReloadFlag, ChangeType)
{
    return true;
}

DocumentModelPrivate::DocumentModelPrivate()
    : m_lockedIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/locked.png"))),
      m_unlockedIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/unlocked.png")))
{
}

DocumentModelPrivate::~DocumentModelPrivate()
{
    qDeleteAll(m_entries);
}

int DocumentModelPrivate::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

int DocumentModelPrivate::rowCount(const QModelIndex &parent) const
{
    // One row more than there are entries, because row 0 is the "<no document>" row. With three
    // entries the rows run from 0 to 3, and row r shows entry r - 1. An index has no children, as
    // the model is flat.
    return parent.isValid() ? 0 : m_entries.count() + 1;
}

QModelIndex DocumentModelPrivate::index(int row, int column, const QModelIndex &parent) const
{
    // A row equal to the entry count is valid: it is the last entry, shifted by the extra row.
    if (parent.isValid() || column < 0 || column > 1 || row < 0 || row > m_entries.count())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex DocumentModelPrivate::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QVariant DocumentModelPrivate::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    const DocumentModel::Entry *entry = DocumentModel::entryAtRow(index.row());
    if (!entry) {
        // The "<no document>" row.
        switch (role) {
        case Qt::DisplayRole:
            return tr("<no document>");
        case Qt::ToolTipRole:
            return tr("No document is selected.");
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole: {
        QString name = entry->displayName();
        if (entry->document->isModified())
            name += QLatin1Char('*');
        return name;
    }
    case Qt::DecorationRole:
        return entry->document->isFileReadOnly() ? m_lockedIcon : QIcon();
    case Qt::ToolTipRole:
        return Utils::plainTextToolTip(entry->fileName().isEmpty()
                                           ? entry->displayName()
                                           : entry->fileName().toUserOutput());
    default:
        return QVariant();
    }
}

Qt::ItemFlags DocumentModelPrivate::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const DocumentModel::Entry *entry = DocumentModel::entryAtRow(index.row());
    // Without a file there is nothing to drop elsewhere, so unnamed documents and row 0 can be
    // selected but not dragged.
    if (!entry || entry->fileName().isEmpty())
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

QStringList DocumentModelPrivate::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *DocumentModelPrivate::mimeData(const QModelIndexList &indexes) const
{
    auto data = new Utils::DropMimeData;
    for (const QModelIndex &index : indexes) {
        const DocumentModel::Entry *entry = DocumentModel::entryAtRow(index.row());
        // A selection can mix saved and unsaved documents; only those with a path add a file.
        if (!entry || entry->fileName().isEmpty())
            continue;
        data->addFile(entry->fileName().toString());
    }
    return data;
}

Qt::DropActions DocumentModelPrivate::supportedDragActions() const
{
    return Qt::MoveAction;
}

int DocumentModelPrivate::indexOfFilePath(const Utils::FileName &filePath) const
{
    if (filePath.isEmpty())
        return -1;
    DocumentModel::Entry *entry = m_entryByNormalizedPath.value(pathKey(filePath));
    // The map finds the entry, but its position still takes a walk of the list, since positions
    // shift with each insertion and removal.
    return entry ? m_entries.indexOf(entry) : -1;
}

int DocumentModelPrivate::indexOfDocument(IDocument *document) const
{
    for (int i = 0; i < m_entries.count(); ++i) {
        if (m_entries.at(i)->document == document)
            return i;
    }
    return -1;
}

// Model order: by base display name as the user's locale sorts, then by path.
static bool entryLessThan(const QString &name, const Utils::FileName &fileName,
                          const DocumentModel::Entry *other)
{
    // Names that the locale holds equal are ordered by path, so main.cpp in /a and main.cpp in /b
    // have a fixed order.
    const int cmp = name.localeAwareCompare(other->baseDisplayName());
    return cmp < 0 || (cmp == 0 && fileName < other->fileName());
}

// Lowers m_sorted when the entry at idx no longer fits between its neighbours. Comparing with
// these two is enough, as the rest of the list was in order before this one entry changed. The
// entry keeps its row, and the flag is not raised again here; from then on searches walk the list
// instead of halving it.
void DocumentModelPrivate::noteOrderAt(int idx)
{
    if (!m_sorted)
        return;
    const DocumentModel::Entry *entry = m_entries.at(idx);
    const QString name = entry->baseDisplayName();
    if (idx > 0 && entryLessThan(name, entry->fileName(), m_entries.at(idx - 1)))
        m_sorted = false;
    if (idx + 1 < m_entries.count()) {
        const DocumentModel::Entry *next = m_entries.at(idx + 1);
        if (entryLessThan(next->baseDisplayName(), next->fileName(), entry))
            m_sorted = false;
    }
}

// Takes ownership of entry and may delete it, so a caller must not use the pointer afterwards. A
// path has one row: if it is already present, the new entry is dropped, unless it brings a real
// document for a row that was only restored.
void DocumentModelPrivate::addEntry(DocumentModel::Entry *entry)
{
    const Utils::FileName fileName = entry->fileName();
    const QString key = pathKey(fileName);

    const int previousIndex = indexOfFilePath(fileName);
    if (previousIndex >= 0) {
        DocumentModel::Entry *previous = m_entries.at(previousIndex);
        if (entry->isRestored || !previous->isRestored) {
            delete entry;
            disambiguateDisplayNames(previous);
            return;
        }
        // The file of a suspended entry was opened: same row, real document.
        m_entries[previousIndex] = entry;
        // Taken out before the delete, since the map is keyed by pointer: a stale key could later
        // match a new entry at the same address.
        const QString previousName = m_groupNameOfEntry.take(previous);
        delete previous;
        m_entryByNormalizedPath.insert(key, entry);
        connect(entry->document, &IDocument::changed, this, &DocumentModelPrivate::itemChanged);
        // Has to precede the naming below, which relies on binary search while m_sorted is set.
        // The real document may have another base name than the restored one had in this row.
        noteOrderAt(previousIndex);
        disambiguateDisplayNames(entry);
        // Under another name, the namesakes it leaves may need fewer path parts.
        if (previousName != entry->baseDisplayName())
            disambiguateDisplayNames(previousName, nullptr);
        return;
    }

    const QString name = entry->baseDisplayName();
    int index = 0;
    if (m_sorted) {
        // The 0 is a dummy, as the comparison uses the captured name and path. The upper bound
        // puts the entry behind any that compare equal.
        index = int(std::upper_bound(m_entries.cbegin(), m_entries.cend(), 0,
                                     [&](int, const DocumentModel::Entry *other) {
                                         return entryLessThan(name, fileName, other);
                                     })
                    - m_entries.cbegin());
    } else {
        // Binary search needs an ordered list. Without one, the entry goes before the first that
        // sorts after it, which is the same place whenever the list happens to be in order.
        while (index < m_entries.count() && !entryLessThan(name, fileName, m_entries.at(index)))
            ++index;
    }
    const int row = index + 1;
    // Views must be told the row before the list changes, and the row is one above the index
    // because of row 0.
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(index, entry);
    if (!key.isEmpty())
        m_entryByNormalizedPath.insert(key, entry);
    connect(entry->document, &IDocument::changed, this, &DocumentModelPrivate::itemChanged);
    endInsertRows();
    // Only after the insertion: the rows around it must not change under it.
    disambiguateDisplayNames(entry);
}

void DocumentModelPrivate::removeEntryAt(int idx)
{
    // Callers pass on the result of a lookup unchecked, so -1 for "not found" ends here quietly.
    if (idx < 0)
        return;
    ORB_ASSERT(idx < d->m_entries.size(), return);
    const int row = idx + 1;
    beginRemoveRows(QModelIndex(), row, row);
    DocumentModel::Entry *entry = m_entries.takeAt(idx);
    endRemoveRows();

    const QString key = pathKey(entry->fileName());
    // Another entry may have been renamed onto this key since.
    if (!key.isEmpty() && m_entryByNormalizedPath.value(key) == entry)
        m_entryByNormalizedPath.remove(key);
    // The document may live on after its entry, and its signals would still arrive here.
    disconnect(entry->document, &IDocument::changed, this, &DocumentModelPrivate::itemChanged);
    // The entry has left the list and only lends its base name here; the namesakes that remain are
    // named afresh. With /a/main.cpp gone, /b/main.cpp is plain main.cpp again.
    disambiguateDisplayNames(entry);
    m_groupNameOfEntry.remove(entry);
    delete entry;
}

void DocumentModelPrivate::removeAllRestored()
{
    // Runs backwards so that removing an entry does not shift those still to be visited. Each row
    // is announced by itself, because restored entries need not be adjacent.
    for (int i = m_entries.count() - 1; i >= 0; --i) {
        if (!m_entries.at(i)->isRestored)
            continue;
        const int row = i + 1;
        beginRemoveRows(QModelIndex(), row, row);
        DocumentModel::Entry *entry = m_entries.takeAt(i);
        const QString key = pathKey(entry->fileName());
        if (!key.isEmpty() && m_entryByNormalizedPath.value(key) == entry)
            m_entryByNormalizedPath.remove(key);
        endRemoveRows();
        m_groupNameOfEntry.remove(entry);
        // Deletes the restored document too, which also ends its connection to this model.
        delete entry;
    }
    // Names are worked out once per base name after all removals; doing it inside the loop would
    // walk a large group again for each entry taken out.
    QSet<QString> seen;
    for (DocumentModel::Entry *entry : qAsConst(m_entries)) {
        const QString name = entry->baseDisplayName();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        disambiguateDisplayNames(entry);
    }
}

void DocumentModelPrivate::itemChanged()
{
    auto document = qobject_cast<IDocument *>(sender());
    const int idx = indexOfDocument(document);
    if (idx < 0)
        return;
    DocumentModel::Entry *entry = m_entries.at(idx);
    const QString key = pathKey(entry->fileName());
    // A search by value, because the document has already changed its path and the old key can
    // only be found through the entry.
    const QString recorded = m_entryByNormalizedPath.key(entry);
    if (recorded != key) {
        if (!recorded.isEmpty())
            m_entryByNormalizedPath.remove(recorded);
        if (!key.isEmpty())
            m_entryByNormalizedPath.insert(key, entry);
    }
    // Must come before the naming: a renamed entry may now be out of order, and a binary search
    // over the list could miss its namesakes.
    noteOrderAt(idx);
    // Read before the next call, which records the new base name over it. After a rename from a.h
    // to b.h, both the b.h group and the a.h group left behind need new names.
    const QString previousName = m_groupNameOfEntry.value(entry);
    disambiguateDisplayNames(entry);
    if (previousName != entry->baseDisplayName())
        disambiguateDisplayNames(previousName, nullptr);
}

namespace {

// A member of a name group while its names are worked out.
struct GroupMember
{
    void addPathPart()
    {
        ++pathParts;
        // Each call asks for one more leading directory: main.cpp becomes a/main.cpp, then
        // p/a/main.cpp.
        entry->document->setDisambiguatedName(entry->fileName().fileName(pathParts));
    }

    DocumentModel::Entry *entry;
    int pathParts = 0;
};

} // namespace

bool DocumentModelPrivate::disambiguateDisplayNames(DocumentModel::Entry *entry)
{
    return disambiguateDisplayNames(entry->baseDisplayName(), entry);
}

// The entries named name, and entry (if any) whatever its name.
bool DocumentModelPrivate::disambiguateDisplayNames(const QString &name,
                                                    DocumentModel::Entry *entry)
{
    // Names are always rebuilt from the base name, not adjusted from the last result, so
    // directories that are no longer needed disappear. Returns false if no entry has the name, as
    // after the last one was removed.
    QList<GroupMember> group;
    int first = -1;
    int last = -1;
    int begin = 0;
    int end = m_entries.count();
    if (m_sorted) {
        // Namesakes sort together, among the names that the locale finds equal.
        begin = int(std::lower_bound(m_entries.cbegin(), m_entries.cend(), 0,
                                     [&name](const DocumentModel::Entry *other, int) {
                                         return other->baseDisplayName().localeAwareCompare(name)
                                                < 0;
                                     })
                    - m_entries.cbegin());
        end = begin;
        while (end < m_entries.count()
               && m_entries.at(end)->baseDisplayName().localeAwareCompare(name) == 0) {
            ++end;
        }
    }
    for (int i = begin; i < end; ++i) {
        DocumentModel::Entry *member = m_entries.at(i);
        // The locale can find different spellings equal, so the range may hold entries of other
        // names; only an exact match joins the group.
        if (member != entry && member->baseDisplayName() != name)
            continue;
        member->document->setDisambiguatedName(QString());
        // Remembers which group the entry was named in, so that a later rename can find the group
        // it leaves.
        m_groupNameOfEntry.insert(member, name);
        group.append({member});
        if (first < 0)
            first = i;
        last = i;
    }
    if (group.isEmpty())
        return false;

    // A lone entry keeps its base name. For /a/main.cpp and /b/main.cpp, the first pass finds the
    // clash and adds a directory to both; the second finds a/main.cpp and b/main.cpp distinct and
    // ends the loop.
    if (group.count() > 1) {
        // Runs on across passes, so numbers can skip. With a temporary main.cpp ahead of the two
        // files above, it is numbered 1 in the first pass and 2 in the second, and keeps 2.
        int serial = 0;
        int passes = 0;
        // The last member has no later one to clash with and is not visited. Three unnamed
        // documents called x thus become x (1), x (2) and x.
        const int lastVisited = group.count() - 2;
        for (;;) {
            // A pass visits the members in order and stops at the first one
            // that has a namesake with a path after it; up to that one, the
            // names are those of the pass's start. Found from the back with a
            // set of the later names, a pass costs one walk of the group.
            int found = -1;
            // Passes 0 to 10 may add directories. After that found stays -1, and the visited
            // members fall back to their base name with a number, which bounds the loop even for
            // names that more directories do not separate.
            if (passes <= 10) {
                QSet<QString> laterNames;
                for (int i = lastVisited; i >= 0; --i) {
                    const DocumentModel::Entry *later = group.at(i + 1).entry;
                    if (!later->fileName().isEmpty())
                        laterNames.insert(later->displayName());
                    ++m_namesVisited;
                    const IDocument *document = group.at(i).entry->document;
                    if (!document->isTemporary() && !document->filePath().isEmpty()
                            && laterNames.contains(document->displayName())) {
                        // No break here: going backwards, the last assignment is the lowest index,
                        // which is the first clash in group order.
                        found = i;
                    }
                }
            }
            const int numberedUpTo = found < 0 ? lastVisited : found - 1;
            for (int i = 0; i <= numberedUpTo; ++i) {
                IDocument *document = group.at(i).entry->document;
                if (document->isTemporary() || document->filePath().isEmpty() || passes > 10) {
                    document->setDisambiguatedName(
                        QString::fromLatin1("%1 (%2)")
                            .arg(document->baseDisplayName(), QString::number(++serial)));
                }
            }
            if (found < 0)
                break;
            GroupMember &member = group[found];
            // Copied before any name changes, because the later members are compared with the name
            // as it was at the clash. The member itself is extended last.
            const QString name = member.entry->displayName();
            for (int j = found + 1; j < group.count(); ++j) {
                GroupMember &later = group[j];
                ++m_namesVisited;
                if (later.entry->displayName() == name && !later.entry->fileName().isEmpty())
                    later.addPathPart();
            }
            member.addPathPart();
            ++passes;
        }
    }

    // Sent for a group of one as well: itemChanged() relies on it to refresh the asterisk and the
    // lock icon when no name has changed. The range may span rows of other names in between.
    emit dataChanged(index(first + 1, 0), index(last + 1, 0));
    return true;
}

void DocumentModel::init()
{
    // The editor manager creates the model; units that build their own keep it.
    if (!d)
        d = new DocumentModelPrivate;
}

void DocumentModel::destroy()
{
    // Deletes the entries along with their restored documents. Resetting the pointer lets a later
    // init() build a new model.
    delete d;
    d = nullptr;
}

QIcon DocumentModel::lockedIcon()
{
    return d->m_lockedIcon;
}

QIcon DocumentModel::unlockedIcon()
{
    return d->m_unlockedIcon;
}

QAbstractItemModel *DocumentModel::model()
{
    return d;
}

DocumentModel::Entry *DocumentModel::entryAtRow(int row)
{
    const int idx = row - 1;
    if (idx < 0 || idx >= d->m_entries.count())
        return nullptr;
    return d->m_entries.at(idx);
}

int DocumentModel::rowOfDocument(IDocument *document)
{
    if (!document)
        return 0;
    // An unknown document gives -1 + 1 = 0, the "<no document>" row, just as null does.
    return d->indexOfDocument(document) + 1;
}

int DocumentModel::entryCount()
{
    return d->m_entries.count();
}

QList<DocumentModel::Entry *> DocumentModel::entries()
{
    return d->m_entries;
}

int DocumentModel::indexOfDocument(IDocument *document)
{
    return d->indexOfDocument(document);
}

DocumentModel::Entry *DocumentModel::entryForDocument(IDocument *document)
{
    const int idx = d->indexOfDocument(document);
    return idx < 0 ? nullptr : d->m_entries.at(idx);
}

DocumentModel::Entry *DocumentModel::firstRestoredEntry()
{
    for (Entry *entry : qAsConst(d->m_entries)) {
        if (entry->isRestored)
            return entry;
    }
    return nullptr;
}

QList<IDocument *> DocumentModel::openedDocuments()
{
    // Restored documents have no editors and so are missing here, although entries() includes
    // them.
    return d->m_editors.keys();
}

IDocument *DocumentModel::documentForFilePath(const QString &filePath)
{
    const int idx = d->indexOfFilePath(Utils::FileName::fromString(filePath));
    // May be a restored document, so a result does not mean that the file is open in an editor.
    return idx < 0 ? nullptr : d->m_entries.at(idx)->document;
}

QList<IEditor *> DocumentModel::editorsForFilePath(const QString &filePath)
{
    IDocument *document = documentForFilePath(filePath);
    return document ? editorsForDocument(document) : QList<IEditor *>();
}

QList<IEditor *> DocumentModel::editorsForDocument(IDocument *document)
{
    // Uses value() and not the index operator, which would insert an empty list and make the
    // document look open to removeEditor() and openedDocuments().
    return d->m_editors.value(document);
}

QList<IEditor *> DocumentModel::editorsForDocuments(const QList<IDocument *> &documents)
{
    QList<IEditor *> result;
    for (IDocument *document : documents)
        result += d->m_editors.value(document);
    return result;
}

QList<IEditor *> DocumentModel::editorsForOpenedDocuments()
{
    return editorsForDocuments(openedDocuments());
}

void DocumentModel::addEditor(IEditor *editor, bool *isNewDocument)
{
    ORB_ASSERT(editor, return);
    IDocument *document = editor->document();
    // Here the insertion is wanted: an unknown document gets an empty list, and that marks it as
    // new.
    QList<IEditor *> &editors = d->m_editors[document];
    const bool isNew = editors.isEmpty();
    editors.append(editor);
    if (isNewDocument)
        *isNewDocument = isNew;
    if (!isNew)
        return;
    auto entry = new Entry;
    entry->document = document;
    // If the path was restored earlier, its row is taken over by this document instead of a second
    // one being added.
    d->addEntry(entry);
}

void DocumentModel::addRestoredDocument(const QString &fileName, const QString &displayName,
                                        Id id)
{
    // Path and name must be set before addEntry(), which sorts and looks up by them. If the path
    // is already listed, addEntry() deletes the entry and this document with it.
    auto document = new RestoredDocument;
    document->setFilePath(Utils::FileName::fromString(fileName));
    document->setPreferredDisplayName(displayName);
    document->setId(id);
    auto entry = new Entry;
    entry->document = document;
    entry->isRestored = true;
    d->addEntry(entry);
}

void DocumentModel::removeEditor(IEditor *editor, bool *lastOneForDocument)
{
    // Set first, so that the caller gets a defined value on the early returns too.
    if (lastOneForDocument)
        *lastOneForDocument = false;
    ORB_ASSERT(editor, return);
    IDocument *document = editor->document();
    ORB_ASSERT(d->m_editors.contains(document), return);
    QList<IEditor *> &editors = d->m_editors[document];
    editors.removeAll(editor);
    if (!editors.isEmpty())
        return;
    if (lastOneForDocument)
        *lastOneForDocument = true;
    // Ends the life of the list that editors refers to, so the reference must not be used below
    // this line.
    d->m_editors.remove(document);
    d->removeEntryAt(d->indexOfDocument(document));
}

void DocumentModel::removeEntry(Entry *entry)
{
    // Only restored entries may go this way. One with editors leaves through removeEditor(), or
    // m_editors would keep a document that has no row.
    ORB_ASSERT(entry->isRestored, return);
    d->removeEntryAt(d->m_entries.indexOf(entry));
}

void DocumentModel::removeDocument(const QString &filePath)
{
    const int index = d->indexOfFilePath(Utils::FileName::fromString(filePath));
    if (index < 0)
        return;
    ORB_ASSERT(d->m_entries.at(index)->isRestored, return);
    d->removeEntryAt(index);
}

void DocumentModel::removeAllRestoredEntries()
{
    d->removeAllRestored();
}

} // namespace Core
