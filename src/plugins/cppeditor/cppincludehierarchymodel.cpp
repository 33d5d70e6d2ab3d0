/*
 * Supplies the rows of the include hierarchy from code model snapshots, computing one level at a
 * time. A hidden root holds two fixed sections, one for included files and one for including
 * files, and buildHierarchy fills the first level of both. Items below are created with only a
 * flag telling whether they have children; when the view expands one, canFetchMore and fetchMore
 * compute its level. Files already on the path from the editor's file are marked cyclic and never
 * expanded, so mutual includes can't make the tree endless. clear must come before another
 * buildHierarchy.
 */
#include "cppincludehierarchymodel.h"

#include "cppeditor.h"
#include "cppincludehierarchyitem.h"

#include <core/fileiconprovider.h>
#include <core/idocument.h>
#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/texteditorwidget.h>
#include <utils/dropsupport.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

using CPlusPlus::Document;
using CPlusPlus::Snapshot;
using TextEditor::TextEditorWidget;

namespace CppEditor::Internal {

namespace {

struct Includer
{
    QString filePath;
    // Line of the include directive within filePath, not a line of the included file.
    int line;
};

// Who includes each file, in the snapshot's order: one pass over the
// snapshot instead of one per item whose includers are looked for.
using IncludersIndex = QHash<QString, QVector<Includer>>;

IncludersIndex includersIndex(const Snapshot &snapshot)
{
    IncludersIndex index;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        if (!it.value())
            continue;
        const QString includerPath = it.key().toString();
        const QList<Document::Include> includes = it.value()->resolvedIncludes();
        for (const Document::Include &include : includes)
            index[include.resolvedFileName()].append({includerPath, int(include.line())});
    }
    return index;
}

// Records whether parent has includes and, if recursive, adds an item for each. The inner call
// passes false, so exactly one level is built. The cyclic set holds the files on the path down to
// parent, not all files seen, so a header reached by two separate branches is no cycle. An include
// found in the set gets an item whose children flag stays false, which ends the descent. Without a
// document for filePath, parent is left as it was.
void collectIncludes(const QString &filePath, CppIncludeHierarchyItem *parent,
                     const Snapshot &snapshot, QSet<QString> *cyclic, bool recursive)
{
    const Document::Ptr document = snapshot.document(filePath);
    if (!document)
        return;
    const QList<Document::Include> includes = document->resolvedIncludes();
    parent->setHasChildren(!includes.isEmpty());
    if (!recursive)
        return;

    // The file counts as part of its own path, so one that includes itself is marked cyclic too.
    cyclic->insert(filePath);
    for (const Document::Include &include : includes) {
        const QString includedPath = include.resolvedFileName();
        if (cyclic->contains(includedPath)) {
            parent->appendChild(new CppIncludeHierarchyItem(includedPath, parent, true));
        } else {
            auto item = new CppIncludeHierarchyItem(includedPath, parent);
            parent->appendChild(item);
            // Only whether it has children: its own level waits for an expansion.
            collectIncludes(includedPath, item, snapshot, cyclic, false);
        }
    }
    cyclic->remove(filePath);
}

// The counterpart of collectIncludes, working on the index. With no includers the flag of parent
// is not touched, so a caller whose item has it set must reset it, as fetchMore does.
void collectIncluders(const QString &filePath, CppIncludeHierarchyItem *parent,
                      const IncludersIndex &index, QSet<QString> *cyclic, bool recursive)
{
    const QVector<Includer> includers = index.value(filePath);
    if (includers.isEmpty())
        return;
    parent->setHasChildren(true);
    if (!recursive)
        return;

    cyclic->insert(filePath);
    for (const Includer &includer : includers) {
        const bool isCyclic = cyclic->contains(includer.filePath);
        auto item = new CppIncludeHierarchyItem(includer.filePath, parent, isCyclic);
        item->setLine(includer.line);
        parent->appendChild(item);
        if (!isCyclic)
            collectIncluders(includer.filePath, item, index, cyclic, false);
    }
    cyclic->remove(filePath);
}

} // namespace

CppIncludeHierarchyModel::CppIncludeHierarchyModel(QObject *parent)
    : QAbstractItemModel(parent),
      m_rootItem(new CppIncludeHierarchyItem(QString())),
      m_includesItem(new CppIncludeHierarchyItem(tr("Includes"), m_rootItem)),
      m_includedByItem(new CppIncludeHierarchyItem(tr("Included by"), m_rootItem))
{
    // The order of appending fixes the rows: "Includes" is 0 and "Included by" is 1.
    m_rootItem->appendChild(m_includesItem);
    m_rootItem->appendChild(m_includedByItem);
}

CppIncludeHierarchyModel::~CppIncludeHierarchyModel()
{
    // Takes the sections and their items along, since an item deletes its children.
    delete m_rootItem;
}

CppIncludeHierarchyItem *CppIncludeHierarchyModel::itemAt(const QModelIndex &index) const
{
    // An invalid index stands for the hidden root. Valid ones carry the item pointer stored by
    // createIndex, so an index must not be used after its item is deleted.
    if (!index.isValid())
        return m_rootItem;
    return static_cast<CppIncludeHierarchyItem *>(index.internalPointer());
}

bool CppIncludeHierarchyModel::isSection(const CppIncludeHierarchyItem *item) const
{
    return item == m_includesItem || item == m_includedByItem;
}

QModelIndex CppIncludeHierarchyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    CppIncludeHierarchyItem *parentItem = itemAt(parent);
    if (CppIncludeHierarchyItem *childItem = parentItem->child(row))
        return createIndex(row, column, childItem);
    return QModelIndex();
}

QModelIndex CppIncludeHierarchyModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    CppIncludeHierarchyItem *parentItem = itemAt(index)->parent();
    // The sections are top-level rows, so their parent is the invalid index and the root never
    // gets an index of its own.
    if (!parentItem || parentItem == m_rootItem)
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int CppIncludeHierarchyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return itemAt(parent)->childCount();
}

int CppIncludeHierarchyModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool CppIncludeHierarchyModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    // Answers from the flag, not from the child count, so that the view can draw an expander for
    // rows not yet computed.
    return itemAt(parent)->hasChildren();
}

QVariant CppIncludeHierarchyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CppIncludeHierarchyItem *item = itemAt(index);

    // A section holds a title instead of a path, so it answers only the display role. An empty one
    // reads, for example, "Includes (none)".
    if (isSection(item)) {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (item->childCount() == 0)
            return QString(item->fileName() + QLatin1Char(' ') + tr("(none)"));
        return item->fileName();
    }

    switch (role) {
    case Qt::DisplayRole:
        if (item->isCyclic())
            return QString(item->fileName() + QLatin1Char(' ') + tr("(cyclic)"));
        return item->fileName();
    case Qt::ToolTipRole:
        return Utils::plainTextToolTip(item->filePath());
    case Qt::DecorationRole:
        return Core::FileIconProvider::icon(QFileInfo(item->filePath()));
    case LinkRole: {
        TextEditorWidget::Link link;
        link.fileName = item->filePath();
        link.line = item->line();
        link.column = 0;
        return QVariant::fromValue(link);
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags CppIncludeHierarchyModel::flags(const QModelIndex &index) const
{
    // Sections return no link and therefore can't be dragged.
    const TextEditorWidget::Link link = index.data(LinkRole).value<TextEditorWidget::Link>();
    if (!link.fileName.isEmpty())
        return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QStringList CppIncludeHierarchyModel::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *CppIncludeHierarchyModel::mimeData(const QModelIndexList &indexes) const
{
    auto data = new Utils::DropMimeData;
    for (const QModelIndex &index : indexes) {
        const TextEditorWidget::Link link = index.data(LinkRole).value<TextEditorWidget::Link>();
        if (!link.fileName.isEmpty())
            data->addFile(link.fileName, link.line, link.column);
    }
    return data;
}

Qt::DropActions CppIncludeHierarchyModel::supportedDragActions() const
{
    // A move dropped on a file manager would take the user's file away.
    return Qt::CopyAction;
}

bool CppIncludeHierarchyModel::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return false;
    const CppIncludeHierarchyItem *item = itemAt(parent);
    // Sections are filled by buildHierarchy, so only file items fetch. Cyclic items are refused as
    // well, because their children flag was never set.
    return !isSection(item) && item->needChildrenPopulate();
}

void CppIncludeHierarchyModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    CppIncludeHierarchyItem *item = itemAt(parent);

    QSet<QString> cyclic;
    // Rebuilds the path above the item. With a.cpp in the editor and c.h expanded under b.h, the
    // set becomes {a.cpp, b.h} and the collecting function adds c.h; if c.h includes a.cpp, that
    // row reads "a.cpp (cyclic)".
    cyclic << editorFilePath();
    CppIncludeHierarchyItem *section = item->parent();
    while (section && !isSection(section)) {
        cyclic << section->filePath();
        section = section->parent();
    }
    if (!section)
        return;

    Snapshot snapshot;
    // The same sources as for the first level: the editor's processor for includes, the model
    // manager's snapshot for includers. Mixing them up could show a level that doesn't fit the one
    // above.
    if (section == m_includesItem) {
        CppTools::BaseEditorDocumentProcessor *processor
                = CppTools::BaseEditorDocumentProcessor::get(editorFilePath());
        ORB_ASSERT(processor, return);
        snapshot = processor->snapshot();
        collectIncludes(item->filePath(), item, snapshot, &cyclic, true);
    } else {
        snapshot = CppTools::CppModelManager::instance()->snapshot();
        collectIncluders(item->filePath(), item, includersIndex(snapshot), &cyclic, true);
    }

    // The rows are announced only once they are known.
    const QList<CppIncludeHierarchyItem *> children = item->takeChildren();
    if (children.isEmpty()) {
        // The snapshot changed since the flag was set; drop the expander.
        item->setHasChildren(false);
        emit dataChanged(parent, parent);
        return;
    }
    // canFetchMore made sure the item had no rows, so the new ones are 0 to size - 1, such as 0 to
    // 2 for three files. The items are put back between the begin and end calls, as
    // QAbstractItemModel requires.
    beginInsertRows(parent, 0, children.size() - 1);
    for (CppIncludeHierarchyItem *child : children)
        item->appendChild(child);
    endInsertRows();
}

void CppIncludeHierarchyModel::clear()
{
    // The sections survive; only the items below them are deleted. The reset makes the view drop
    // its indexes, which would otherwise point at deleted items.
    beginResetModel();
    m_includesItem->removeChildren();
    m_includesItem->setHasChildren(false);
    m_includedByItem->removeChildren();
    m_includedByItem->setHasChildren(false);
    endResetModel();
}

void CppIncludeHierarchyModel::buildHierarchy(CppEditor *editor, const QString &filePath)
{
    // Must be set before building, since buildHierarchyIncludes finds the processor through
    // editorFilePath.
    m_editor = editor;
    beginResetModel();
    buildHierarchyIncludes(filePath);
    buildHierarchyIncludedBy(filePath);
    endResetModel();
}

bool CppIncludeHierarchyModel::isEmpty() const
{
    // The flags are enough here: collecting sets them on a section whenever it finds files. The
    // widget keeps its placeholder label when this returns true.
    return !m_includesItem->hasChildren() && !m_includedByItem->hasChildren();
}

QString CppIncludeHierarchyModel::editorFilePath() const
{
    if (!m_editor || !m_editor->document())
        return QString();
    return m_editor->document()->filePath().toString();
}

void CppIncludeHierarchyModel::buildHierarchyIncludes(const QString &filePath)
{
    CppTools::BaseEditorDocumentProcessor *documentProcessor
            = CppTools::BaseEditorDocumentProcessor::get(editorFilePath());
    // Without a processor the "Includes" section stays empty, while "Included by" is still built
    // because it needs no processor.
    ORB_ASSERT(documentProcessor, return);
    QSet<QString> cyclic;
    collectIncludes(filePath, m_includesItem, documentProcessor->snapshot(), &cyclic, true);
}

void CppIncludeHierarchyModel::buildHierarchyIncludedBy(const QString &filePath)
{
    // Starts out empty because collectIncluders itself adds filePath, the top of the path.
    QSet<QString> cyclic;
    collectIncluders(filePath, m_includedByItem,
                     includersIndex(CppTools::CppModelManager::instance()->snapshot()), &cyclic,
                     true);
}

} // namespace CppEditor::Internal
