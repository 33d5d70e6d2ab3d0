/*
 * Presents the session's node tree as a one-column item model, leaving out nodes that the two
 * filters hide and lifting visible contents of hidden folders to the nearest shown one. An index
 * carries its Node pointer, and m_childNodes caches sorted child lists, filled on demand. Removals
 * are worked out before the tree changes and additions after it; added() and removed() then
 * compare the cached list with the new one and announce the row ranges that differ. The lists have
 * to keep the order of SortKey, since lookups and comparisons rely on it.
 */
#include "flatmodel.h"

#include "filenode.h"
#include "foldernode.h"
#include "projectexplorerplugin.h"
#include "projectnode.h"
#include "projecttree.h"
#include "sessionnode.h"

#include <core/fileiconprovider.h>
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>
#include <utils/dropsupport.h>
#include <utils/orbassert.h>

#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>
#include <vector>

// The category starts at warnings, so the debug output in this model stays silent until Qt's
// logging rules enable it.
Q_LOGGING_CATEGORY(flatModelLog, "orb.projectexplorer.flatmodel", QtWarningMsg)

namespace ProjectExplorer::Internal {

static bool isProjectFile(Node *node)
{
    FileNode *file = node->asFileNode();
    return file && file->fileType() == ProjectFileType;
}

// The rank of a node's group in the child order.
static int orderGroup(Node *node)
{
    // Tested before the node type, since a project file is an ordinary file node and would
    // otherwise fall into the last group. A folder thus lists project files, projects, virtual
    // folders, folders and then the other files.
    if (isProjectFile(node))
        return 0;
    switch (node->nodeType()) {
    case ProjectNodeType:
        return 1;
    case VirtualFolderNodeType: // no virtual folder kind carries a sort priority of its own
        return 2;
    case FolderNodeType:
        return 3;
    default:
        return 4;
    }
}

// A text compared case-insensitively first, so that "a" and "A" sit
// together, then exactly. Folded once and only when compared, since sorting
// compares each text often and most ties are settled by the first text.
struct CaseFriendlyText
{
    CaseFriendlyText() = default;
    explicit CaseFriendlyText(const QString &text) : text(text) {}

    // Folds on first use and keeps the result; the fields are mutable so that compare() can be
    // const. text must not change after that, or the stored form would no longer belong to it.
    const QString &foldedText() const
    {
        if (!isFolded) {
            folded = needsFolding(text) ? text.toCaseFolded() : text;
            isFolded = true;
        }
        return folded;
    }

    // Most names are plain lower-case ASCII and fold to themselves.
    static bool needsFolding(const QString &text)
    {
        // One capital or one non-ASCII character is enough. main.cpp is used as it stands, while
        // Main.cpp is folded because of its M; beyond ASCII the decision is left to
        // toCaseFolded().
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u >= 0x80 || (u >= 'A' && u <= 'Z'))
                return true;
        }
        return false;
    }

    int compare(const CaseFriendlyText &other) const
    {
        if (text == other.text)
            return 0;
        // Main.cpp and main.cpp fold to the same text, so the exact comparison decides, and M (77)
        // comes before m (109). Zero therefore means identical texts, and only then does SortKey
        // go on to its next field.
        const int result = QString::compare(foldedText(), other.foldedText(), Qt::CaseSensitive);
        return result != 0 ? result : QString::compare(text, other.text, Qt::CaseSensitive);
    }

    QString text;
    mutable QString folded;
    mutable bool isFolded = false;
};

// What a node is ordered by: its group, then up to three texts, the line and
// the address, each deciding only when everything before ties.
struct SortKey
{
    explicit SortKey(Node *node) : node(node), group(orderGroup(node))
    {
        // Texts not set here stay empty and tie with each other. That works because operator<
        // compares groups first, so two keys whose texts are compared were filled by the same
        // case.
        switch (group) {
        case 0:
            texts[0] = CaseFriendlyText(node->path().fileName());
            break;
        case 1:
            texts[0] = CaseFriendlyText(node->displayName());
            texts[1] = CaseFriendlyText(node->path().toString());
            break;
        case 2:
        case 3:
            texts[0] = CaseFriendlyText(node->path().toString());
            break;
        default:
            texts[0] = CaseFriendlyText(node->displayName());
            texts[1] = CaseFriendlyText(node->path().fileName());
            // When the display name is the file name, the copy shares one string between both
            // texts instead of holding it twice.
            if (texts[1].text == texts[0].text)
                texts[1] = texts[0];
            texts[2] = CaseFriendlyText(node->path().toString());
            line = node->line();
            break;
        }
    }

    bool operator<(const SortKey &other) const
    {
        if (group != other.group)
            return group < other.group;
        for (int i = 0; i < 3; ++i) {
            const int result = texts[i].compare(other.texts[i]);
            if (result != 0)
                return result < 0;
        }
        if (line != other.line)
            return line < other.line;
        // The address makes the order total: two different nodes never tie, so a binary search can
        // land on the very node it looks for. std::less is used because the built-in comparison of
        // unrelated pointers has no guaranteed order.
        return std::less<Node *>()(node, other.node);
    }

    Node *node;
    int group;
    CaseFriendlyText texts[3];
    int line = 0;
};

// Builds two keys for a single comparison, which suits the few steps of a binary search. Sorting a
// whole list goes through sortNodes(), which keeps its keys.
bool FlatModel::nodeLessThan(Node *a, Node *b)
{
    return SortKey(a) < SortKey(b);
}

static void sortNodes(QList<Node *> &nodes)
{
    // Each key is built once and the keys are sorted, because building them inside the comparison
    // would read names and paths again every time. The sorted nodes are then written back over the
    // same list.
    std::vector<SortKey> keys;
    keys.reserve(size_t(nodes.size()));
    for (Node *node : qAsConst(nodes))
        keys.emplace_back(node);
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i] = keys[size_t(i)].node;
}

// The order must be strict, so a node that appears twice in a row fails as well. Used in Q_ASSERT,
// which does not evaluate its condition in release builds, so this pass over the list costs
// nothing there.
[[maybe_unused]] static bool isSorted(const QList<Node *> &nodes)
{
    for (int i = 1; i < nodes.size(); ++i) {
        if (!FlatModel::nodeLessThan(nodes.at(i - 1), nodes.at(i)))
            return false;
    }
    return true;
}

static QString versionControlTopic(Node *projectNode)
{
    // The lookup uses the directory that holds the project's path. An empty result covers a
    // missing directory, a missing manager and a directory without version control alike; data()
    // then shows the plain name.
    const QString directory = projectNode->path().parentDir().toString();
    if (directory.isEmpty() || !Core::VcsManager::instance())
        return QString();
    Core::IVersionControl *vc = Core::VcsManager::findVersionControlForDirectory(directory);
    return vc ? vc->vcsTopic(directory) : QString();
}

FlatModel::FlatModel(SessionNode *rootNode, QObject *parent)
    : QAbstractItemModel(parent), m_sessionRoot(rootNode)
{
    ProjectTree *tree = ProjectTree::instance();
    // Without a ProjectTree the constructor ends here and the model receives no change signals.
    ORB_ASSERT(tree, return);
    // Most of these signals come in pairs around a change. The handlers read the tree itself, so
    // removals have to be announced while the nodes are still in it, and additions once they have
    // arrived.
    connect(tree, &ProjectTree::aboutToChangeShowInSimpleTree,
            this, &FlatModel::aboutToShowInSimpleTreeChanged);
    connect(tree, &ProjectTree::showInSimpleTreeChanged,
            this, &FlatModel::showInSimpleTreeChanged);
    connect(tree, &ProjectTree::foldersAboutToBeAdded, this, &FlatModel::foldersAboutToBeAdded);
    connect(tree, &ProjectTree::foldersAdded, this, &FlatModel::foldersAdded);
    connect(tree, &ProjectTree::foldersAboutToBeRemoved,
            this, &FlatModel::foldersAboutToBeRemoved);
    connect(tree, &ProjectTree::foldersRemoved, this, &FlatModel::foldersRemoved);
    connect(tree, &ProjectTree::filesAboutToBeAdded, this, &FlatModel::filesAboutToBeAdded);
    connect(tree, &ProjectTree::filesAdded, this, &FlatModel::filesAdded);
    connect(tree, &ProjectTree::filesAboutToBeRemoved, this, &FlatModel::filesAboutToBeRemoved);
    connect(tree, &ProjectTree::filesRemoved, this, &FlatModel::filesRemoved);
    connect(tree, &ProjectTree::nodeSortKeyAboutToChange,
            this, &FlatModel::nodeSortKeyAboutToChange);
    connect(tree, &ProjectTree::nodeSortKeyChanged, this, &FlatModel::nodeSortKeyChanged);
    connect(tree, &ProjectTree::nodeUpdated, this, &FlatModel::nodeUpdated);
}

QModelIndex FlatModel::index(int row, int column, const QModelIndex &parent) const
{
    // The invisible root has one child, the session; any other position gives an invalid index.
    if (!parent.isValid()) {
        if (row == 0 && column == 0)
            return createIndex(0, 0, m_sessionRoot);
        return QModelIndex();
    }
    if (column != 0 || row < 0)
        return QModelIndex();
    // The child list is computed here if it is not cached yet, so an index can be made before
    // fetchMore() has run.
    FolderNode *folder = nodeAtIndex(parent) ? nodeAtIndex(parent)->asFolderNode() : nullptr;
    ORB_ASSERT(folder, return QModelIndex());
    const QList<Node *> &children = cachedChildren(folder);
    if (row >= children.size())
        return QModelIndex();
    return createIndex(row, 0, children.at(row));
}

QModelIndex FlatModel::parent(const QModelIndex &child) const
{
    Node *node = nodeAtIndex(child);
    if (!node || node == m_sessionRoot)
        return QModelIndex();
    // The folder that holds the node in the tree may be hidden, and then the row belongs to its
    // first shown ancestor, matching how the child lists are built. With src hidden below app, the
    // parent of src/a.cpp is app.
    FolderNode *folder = nearestShownFolder(node->parentFolderNode());
    return folder ? indexOfNode(folder) : QModelIndex();
}

int FlatModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    Node *node = nodeAtIndex(parent);
    FolderNode *folder = node ? node->asFolderNode() : nullptr;
    if (!folder)
        return 0;
    // Looks without filling: a folder whose list is not cached counts 0 rows. added() relies on
    // this when it announces a first list starting at row 0.
    const auto it = m_childNodes.constFind(folder);
    return it == m_childNodes.constEnd() ? 0 : it->size();
}

int FlatModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

bool FlatModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    Node *node = nodeAtIndex(parent);
    FolderNode *folder = node ? node->asFolderNode() : nullptr;
    if (!folder)
        return false;
    // Fills the list, unlike rowCount(), because the answer depends on the filters: a folder with
    // nothing but hidden files has no children.
    return !cachedChildren(folder).isEmpty();
}

QVariant FlatModel::data(const QModelIndex &index, int role) const
{
    Node *node = nodeAtIndex(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QString name = node->displayName();
        // The topic is shown only for projects directly below the session: app on the topic main
        // reads "app [main]", while a subproject keeps its plain name.
        if (node->nodeType() == ProjectNodeType && node->parentFolderNode()
                && node->parentFolderNode()->nodeType() == SessionNodeType) {
            const QString topic = versionControlTopic(node);
            if (!topic.isEmpty())
                name += QLatin1String(" [") + topic + QLatin1Char(']');
        }
        return name;
    }
    case Qt::DecorationRole:
        if (FolderNode *folder = node->asFolderNode())
            return folder->icon();
        return Core::FileIconProvider::icon(node->path().toFileInfo());
    // The editor starts from the file name and not from the display name, because setData() takes
    // the edited text as a file name.
    case Qt::EditRole:
        return node->path().fileName();
    case Qt::ToolTipRole:
        return node->tooltip();
    case Qt::FontRole: {
        QFont font;
        if (node == m_startupProjectNode)
            font.setBold(true);
        return font;
    }
    case NodePathRole:
        return node->path().toString();
    case NodeEnabledRole:
        return node->isEnabled();
    default:
        return QVariant();
    }
}

// A name that would leave the folder or name the folder itself is refused.
static bool isAcceptableFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/'));
}

bool FlatModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *node = nodeAtIndex(index);
    if (!node || role != Qt::EditRole)
        return false;
    const QString name = value.toString();
    if (!isAcceptableFileName(name))
        return false;
    // Copied before the rename, which may change the node's path, since renamed() reports both.
    // Entering b.cpp for /p/a.cpp makes the new path /p/b.cpp.
    const Utils::FileName oldPath = node->path();
    Utils::FileName newPath = oldPath.parentDir();
    newPath.appendPath(name);
    ProjectExplorerPlugin::renameNodeFile(node, newPath.toString());
    emit renamed(oldPath, newPath);
    return true;
}

QStringList FlatModel::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *FlatModel::mimeData(const QModelIndexList &indexes) const
{
    auto data = new Utils::DropMimeData;
    for (const QModelIndex &index : indexes) {
        Node *node = nodeAtIndex(index);
        if (!node)
            continue;
        // Files travel both as paths and as node values, folders and projects as node values
        // alone, so a drop target can tell them apart. The object returned belongs to the caller.
        if (node->asFileNode())
            data->addFile(node->path().toString());
        data->addValue(QVariant::fromValue(node));
    }
    return data;
}

Qt::DropActions FlatModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

void FlatModel::fetchMore(const QModelIndex &parent)
{
    // The session row is always there.
    if (!parent.isValid())
        return;
    Node *node = nodeAtIndex(parent);
    FolderNode *folder = node ? node->asFolderNode() : nullptr;
    ORB_ASSERT(folder, return);
    // A list that a lookup has already filled through cachedChildren() is kept, as
    // fillChildCache() requires that there is none.
    if (!m_childNodes.contains(folder))
        fillChildCache(folder);
}

bool FlatModel::canFetchMore(const QModelIndex &parent) const
{
    Node *node = nodeAtIndex(parent);
    FolderNode *folder = node ? node->asFolderNode() : nullptr;
    // Files and invalid indexes give a null folder and so false; for a folder the answer turns
    // false once its list is cached.
    return folder && !m_childNodes.contains(folder);
}

Qt::ItemFlags FlatModel::flags(const QModelIndex &index) const
{
    Node *node = nodeAtIndex(index);
    if (!node || node == m_sessionRoot)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    // Projects are not editable in place, and other nodes only if they list Rename among their
    // actions.
    if (!node->asProjectNode() && node->supportedActions(node).contains(Rename))
        result |= Qt::ItemIsEditable;
    return result;
}

void FlatModel::setStartupProjectNode(Node *projectNode)
{
    if (m_startupProjectNode == projectNode)
        return;
    // Both rows need a repaint, as the bold font moves from one to the other. Null means no
    // startup project and yields an invalid index. The previous node must still exist here,
    // because indexOfNode() reads its parent.
    const QModelIndex oldIndex = indexOfNode(m_startupProjectNode);
    const QModelIndex newIndex = indexOfNode(projectNode);
    m_startupProjectNode = projectNode;
    if (oldIndex.isValid())
        emit dataChanged(oldIndex, oldIndex);
    if (newIndex.isValid())
        emit dataChanged(newIndex, newIndex);
}

Node *FlatModel::nodeAtIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex FlatModel::indexOfNode(Node *node) const
{
    if (!node)
        return QModelIndex();
    if (node == m_sessionRoot)
        return createIndex(0, 0, m_sessionRoot);
    FolderNode *folder = nearestShownFolder(node->parentFolderNode());
    if (!folder)
        return QModelIndex();
    // A node that a filter hides is in no list, so its row is -1 and the index invalid;
    // nodeUpdated(), for one, then has nothing to report.
    const int row = rowOf(folder, node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, node);
}

// The lists are sorted, so a lookup is a binary search; only while a sort key
// is changing may the node sit elsewhere.
int FlatModel::rowOf(FolderNode *folder, Node *node) const
{
    const QList<Node *> &children = cachedChildren(folder);
    const auto it = std::lower_bound(children.cbegin(), children.cend(), node, nodeLessThan);
    if (it != children.cend() && *it == node)
        return int(it - children.cbegin());
    // Reached when the node is absent, which gives -1, or when its place no longer fits its sort
    // key.
    return children.indexOf(node);
}

bool FlatModel::isHiddenByFilter(Node *node) const
{
    if (FolderNode *folder = node->asFolderNode()) {
        // A project's root stays: its rows have nowhere else to go.
        if (folder->nodeType() == ProjectNodeType && folder->parentFolderNode() == m_sessionRoot)
            return false;
        // A folder is judged by its own flag alone, so a shown folder inside a hidden one stays
        // visible and moves up.
        return m_simplifyTree && !folder->showInSimpleTree();
    }
    if (FileNode *file = node->asFileNode())
        return m_hideGenerated && file->isGenerated();
    return false;
}

FolderNode *FlatModel::nearestShownFolder(FolderNode *folder) const
{
    // Hidden folders can be nested, so the climb goes on until a shown one is found. Null comes
    // back if the chain ends first, and callers have to check for it.
    while (folder && isHiddenByFilter(folder))
        folder = folder->parentFolderNode();
    return folder;
}

void FlatModel::addShownFolderOrDescend(FolderNode *folder, const QSet<Node *> &excluded,
                                        QList<Node *> *shown) const
{
    // Stops at the first shown folder on a branch, because whatever lies below belongs to that
    // folder's own list. A hidden folder is replaced by its shown subfolders; its files are left
    // to collectShownFiles().
    if (!isHiddenByFilter(folder)) {
        shown->append(folder);
        return;
    }
    const QList<FolderNode *> subFolders = folder->subFolderNodes();
    for (FolderNode *subFolder : subFolders) {
        if (subFolder && !excluded.contains(subFolder))
            addShownFolderOrDescend(subFolder, excluded, shown);
    }
}

void FlatModel::collectShownFiles(FolderNode *folder, const QSet<Node *> &excluded,
                                  QList<Node *> *files) const
{
    // Enters the subfolders that are not excluded. unsortedChildNodes() excludes the shown ones it
    // has found, so the folders walked are hidden ones, and their files surface in this list.
    const QList<FolderNode *> subFolders = folder->subFolderNodes();
    for (FolderNode *subFolder : subFolders) {
        if (subFolder && !excluded.contains(subFolder))
            collectShownFiles(subFolder, excluded, files);
    }
    const QList<FileNode *> fileNodes = folder->fileNodes();
    for (FileNode *file : fileNodes) {
        if (!excluded.contains(file) && !isHiddenByFilter(file))
            files->append(file);
    }
}

// excluded names nodes to leave out although the tree still has them. Handlers that run before a
// removal use it to get the list as it will be afterwards.
QList<Node *> FlatModel::childNodes(FolderNode *parentNode, const QSet<Node *> &excluded) const
{
    qCDebug(flatModelLog) << "    FlatModel::childNodes for " << parentNode->path().toString();
    QList<Node *> nodes = unsortedChildNodes(parentNode, excluded);
    sortNodes(nodes);
    qCDebug(flatModelLog) << "      found" << nodes.size() << "nodes";
    return nodes;
}

QList<Node *> FlatModel::unsortedChildNodes(FolderNode *parentNode,
                                            const QSet<Node *> &excluded) const
{
    QList<Node *> nodes;
    if (parentNode->nodeType() == SessionNodeType) {
        // Needs no filter check, as isHiddenByFilter() does not hide projects directly below the
        // session.
        const QList<ProjectNode *> projects = static_cast<SessionNode *>(parentNode)->projectNodes();
        for (ProjectNode *project : projects) {
            if (!excluded.contains(project))
                nodes.append(project);
        }
    } else {
        const QList<FolderNode *> subFolders = parentNode->subFolderNodes();
        for (FolderNode *subFolder : subFolders) {
            if (subFolder && !excluded.contains(subFolder))
                addShownFolderOrDescend(subFolder, excluded, &nodes);
        }
        // The shown folders are excluded too, or their files would be listed here as well as under
        // them. If app has a hidden src that holds a.cpp and a shown lib, the loop above yields
        // lib, and the walk then takes a.cpp from src without entering lib.
        QSet<Node *> enlarged = excluded;
        for (Node *folder : qAsConst(nodes))
            enlarged.insert(folder);
        collectShownFiles(parentNode, enlarged, &nodes);
    }
    return nodes;
}

void FlatModel::fillChildCache(FolderNode *parentNode) const
{
    ORB_ASSERT(parentNode && !m_childNodes.contains(parentNode), return);
    m_childNodes.insert(parentNode, childNodes(parentNode));
}

const QList<Node *> &FlatModel::cachedChildren(FolderNode *folder) const
{
    // The reference returned points into the cache, so it has to be used before anything else
    // changes m_childNodes. childNodes() itself only reads the tree and leaves the cache alone.
    auto it = m_childNodes.find(folder);
    if (it == m_childNodes.end())
        it = m_childNodes.insert(folder, childNodes(folder));
    return *it;
}

bool FlatModel::isSubset(const QList<Node *> &subset, const QList<Node *> &set,
                         const char *warning) const
{
    // The set lets each node be looked up without a search through the list. Order is not
    // compared, so the merging loops still check that they do not run off the end.
    const QSet<Node *> all(set.cbegin(), set.cend());
    QList<Node *> strays;
    for (Node *node : subset) {
        if (!all.contains(node))
            strays.append(node);
    }
    if (strays.isEmpty())
        return true;
    qWarning("%s", warning);
    for (Node *node : qAsConst(strays))
        qWarning("%s", qPrintable(node->path().toString()));
    return false;
}

// The cache no longer matches what views were told: start again from the
// tree, with the folder's list already as it will be, since nodes that are
// about to go are still in the tree and must not be cached again.
void FlatModel::resetAfterInconsistency(FolderNode *parentNode, const QList<Node *> &newNodeList)
{
    beginResetModel();
    m_childNodes.clear();
    m_childNodes.insert(parentNode, newNodeList);
    endResetModel();
}

void FlatModel::added(FolderNode *parentNode, const QList<Node *> &newNodeList)
{
    qCDebug(flatModelLog) << "FlatModel::added" << parentNode->path().toString()
                          << newNodeList.size() << "nodes";
    // Fetched before the cache lookup below, because indexOfNode() may itself insert a list into
    // m_childNodes, which could invalidate an iterator taken earlier.
    const QModelIndex parentIndex = indexOfNode(parentNode);
    if (newNodeList.isEmpty()) {
        qCDebug(flatModelLog) << "  newNodeList empty";
        return;
    }
    const auto it = m_childNodes.constFind(parentNode);
    // With no cached list rowCount() has been answering 0, so the complete list is announced as
    // rows 0 to size - 1. If the parent is not a row itself, there is no place to announce them,
    // and the list is computed later on demand.
    if (it == m_childNodes.constEnd()) {
        if (!parentIndex.isValid()) {
            qCDebug(flatModelLog) << "  parent not mapped returning";
            return;
        }
        qCDebug(flatModelLog) << "  updated m_childNodes";
        beginInsertRows(parentIndex, 0, newNodeList.size() - 1);
        m_childNodes.insert(parentNode, newNodeList);
        endInsertRows();
        return;
    }
    QList<Node *> oldNodeList = *it;
    Q_ASSERT(isSorted(newNodeList));
    if (!isSubset(oldNodeList, newNodeList,
                  "FlatModel::added, old Node list should be subset of newNode list, found "
                  "files in old list which were not part of new list")) {
        resetAfterInconsistency(parentNode, newNodeList);
        return;
    }
    if (oldNodeList.isEmpty()) {
        beginInsertRows(parentIndex, 0, newNodeList.size() - 1);
        m_childNodes.insert(parentNode, newNodeList);
        endInsertRows();
        qCDebug(flatModelLog) << "  updated m_childNodes";
        return;
    }

    // Walks both sorted lists together and announces each run of new nodes separately. Going from
    // a d to a b c d e: a matches, b and c go in as rows 1 to 2, o moves to 3, d matches, and with
    // the old list used up e goes in as row 4.
    int o = 0;
    int n = 0;
    while (true) {
        while (o < oldNodeList.size() && n < newNodeList.size()
               && oldNodeList.at(o) == newNodeList.at(n)) {
            ++o;
            ++n;
        }
        if (o >= oldNodeList.size()) {
            const int count = newNodeList.size() - n;
            if (count > 0) {
                beginInsertRows(parentIndex, o, o + count - 1);
                for (int i = 0; i < count; ++i)
                    oldNodeList.insert(o + i, newNodeList.at(n + i));
                // Stored between the begin and end calls of each run, because views may ask for
                // the row count as soon as endInsertRows() runs, and it has to match the runs
                // announced so far.
                m_childNodes.insert(parentNode, oldNodeList);
                endInsertRows();
            }
            break;
        }
        const int start = n;
        // Looks for old node o further on in the new list; the nodes passed on the way form the
        // run to insert.
        while (n < newNodeList.size() && newNodeList.at(n) != oldNodeList.at(o))
            ++n;
        const int count = n - start;
        // The subset check keeps n inside the new list.
        ORB_ASSERT(n < newNodeList.size(), resetAfterInconsistency(parentNode, newNodeList); return);
        beginInsertRows(parentIndex, o, o + count - 1);
        for (int i = 0; i < count; ++i)
            oldNodeList.insert(o + i, newNodeList.at(start + i));
        m_childNodes.insert(parentNode, oldNodeList);
        endInsertRows();
        // o is now back on the old node that stopped the search, which equals new node n, so the
        // next pass begins with a match.
        o += count;
    }
    qCDebug(flatModelLog) << "  updated m_childNodes";
}

void FlatModel::removed(FolderNode *parentNode, const QList<Node *> &newNodeList)
{
    qCDebug(flatModelLog) << "FlatModel::removed" << parentNode->path().toString()
                          << newNodeList.size() << "nodes";
    const QModelIndex parentIndex = indexOfNode(parentNode);
    const auto it = m_childNodes.constFind(parentNode);
    // rowCount() has been 0 for this folder, so there are no rows to take away.
    if (it == m_childNodes.constEnd()) {
        qCDebug(flatModelLog) << "  unmapped node";
        return;
    }
    QList<Node *> oldNodeList = *it;
    Q_ASSERT(isSorted(newNodeList));
    // The arguments are swapped compared with added(): here the new list is the one that must be
    // contained in the old.
    if (!isSubset(newNodeList, oldNodeList,
                  "FlatModel::removed, new Node list should be subset of oldNode list, found "
                  "files in new list which were not part of old list")) {
        resetAfterInconsistency(parentNode, newNodeList);
        return;
    }
    if (newNodeList.isEmpty()) {
        if (!oldNodeList.isEmpty()) {
            beginRemoveRows(parentIndex, 0, oldNodeList.size() - 1);
            m_childNodes.insert(parentNode, QList<Node *>());
            endRemoveRows();
            qCDebug(flatModelLog) << "  updated m_childNodes";
        }
        return;
    }

    // The counterpart of the loop in added(). Going from a b c d to a d: a matches, o runs from 1
    // to 3 until it meets d, rows 1 to 2 are removed, and o returns to 1, where d now stands and
    // matches.
    int o = 0;
    int n = 0;
    while (true) {
        while (o < oldNodeList.size() && n < newNodeList.size()
               && oldNodeList.at(o) == newNodeList.at(n)) {
            ++o;
            ++n;
        }
        // The new list is used up, so whatever is left of the old one goes as a single run.
        if (n >= newNodeList.size()) {
            const int count = oldNodeList.size() - o;
            if (count > 0) {
                beginRemoveRows(parentIndex, o, o + count - 1);
                oldNodeList.erase(oldNodeList.begin() + o, oldNodeList.end());
                m_childNodes.insert(parentNode, oldNodeList);
                endRemoveRows();
            }
            break;
        }
        const int start = o;
        while (o < oldNodeList.size() && oldNodeList.at(o) != newNodeList.at(n))
            ++o;
        ORB_ASSERT(o < oldNodeList.size(), resetAfterInconsistency(parentNode, newNodeList); return);
        const int count = o - start;
        beginRemoveRows(parentIndex, start, start + count - 1);
        oldNodeList.erase(oldNodeList.begin() + start, oldNodeList.begin() + o);
        m_childNodes.insert(parentNode, oldNodeList);
        endRemoveRows();
        o = start;
    }
    qCDebug(flatModelLog) << "  updated m_childNodes";
}

void FlatModel::foldersAboutToBeAdded(FolderNode *parentFolder,
                                      const QList<FolderNode *> &newFolders)
{
    Q_UNUSED(newFolders)
    qCDebug(flatModelLog) << "FlatModel::foldersAboutToBeAdded";
    // Remembered because the signal after the change names no folder. File additions use the same
    // field, so one pair has to finish before the next begins.
    m_pendingParentFolder = parentFolder;
}

void FlatModel::foldersAdded()
{
    // The folder that gained children may be hidden itself, and then their rows appear under its
    // nearest shown ancestor.
    if (FolderNode *folder = nearestShownFolder(m_pendingParentFolder))
        added(folder, childNodes(folder));
}

void FlatModel::foldersAboutToBeRemoved(FolderNode *parentFolder,
                                        const QList<FolderNode *> &staleFolders)
{
    // The folders are still in the tree, so the new list is computed without them, and the rows go
    // while their nodes can still be read.
    const QSet<Node *> stale(staleFolders.cbegin(), staleFolders.cend());
    if (FolderNode *folder = nearestShownFolder(parentFolder))
        removed(folder, childNodes(folder, stale));
    // The cache is keyed by address: an entry left behind could later be taken for the list of a
    // new folder at the same address. The rows are removed first, while the lists below them are
    // still in place.
    dropCachedChildLists(staleFolders);
}

// Nothing is left to do, as foldersAboutToBeRemoved() has already updated the rows and the cache.
void FlatModel::foldersRemoved()
{
}

// A file change touches only files, so the folder's cached, sorted list
// gives the new one without walking and sorting the whole folder again.
bool FlatModel::childNodesAfterFileChange(FolderNode *folder, const QList<FileNode *> &added,
                                          const QSet<Node *> &stale, QList<Node *> *nodes) const
{
    // Many new files sort faster all at once than inserted one by one.
    if (m_sortKeyNode || added.size() > 64)
        return false;
    const auto it = m_childNodes.constFind(folder);
    // Without a cached list there is nothing to start from. Whenever this function returns false,
    // the contents of nodes are not to be used; the callers replace them with a full childNodes()
    // result.
    if (it == m_childNodes.constEnd())
        return false;
    if (stale.isEmpty()) {
        *nodes = *it;
    } else {
        // nodes has to come in empty, since the remaining nodes are appended. Leaving some out
        // does not disturb the order of the others, so the result is still sorted.
        nodes->reserve(it->size());
        for (Node *node : *it) {
            if (!stale.contains(node))
                nodes->append(node);
        }
    }
    for (FileNode *file : added) {
        if (!file || isHiddenByFilter(file))
            continue;
        // Inserting at the lower bound keeps the list sorted for the next file, and a node already
        // standing there is not added twice.
        const auto at = std::lower_bound(nodes->begin(), nodes->end(), file, nodeLessThan);
        if (at == nodes->end() || *at != file)
            nodes->insert(at, file);
    }
    // The tree may have changed without telling; then the cache is stale and
    // the full list lets the caller notice. Comparing as sets needs no sort.
    const QList<Node *> actual = unsortedChildNodes(folder, stale);
    if (actual.size() != nodes->size())
        return false;
    // The sizes are equal by now, so one direction is enough: p q s against the expected p q r
    // fails on s.
    const QSet<Node *> expected(nodes->cbegin(), nodes->cend());
    return std::all_of(actual.cbegin(), actual.cend(),
                       [&expected](Node *node) { return expected.contains(node); });
}

void FlatModel::filesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles)
{
    qCDebug(flatModelLog) << "FlatModel::filesAboutToBeAdded";
    m_pendingParentFolder = folder;
    m_pendingNewFiles = newFiles;
}

void FlatModel::filesAdded()
{
    // The exchange empties the pending list, so pointers to these nodes are not kept beyond this
    // call.
    const QList<FileNode *> newFiles = std::exchange(m_pendingNewFiles, {});
    FolderNode *folder = nearestShownFolder(m_pendingParentFolder);
    if (!folder)
        return;
    QList<Node *> nodes;
    if (!childNodesAfterFileChange(folder, newFiles, {}, &nodes))
        nodes = childNodes(folder);
    added(folder, nodes);
}

void FlatModel::filesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles)
{
    // Worked out before the tree changes, as for folders: the stale files are still in it and have
    // to be left out by hand.
    const QSet<Node *> stale(staleFiles.cbegin(), staleFiles.cend());
    FolderNode *shown = nearestShownFolder(folder);
    if (!shown)
        return;
    QList<Node *> nodes;
    if (!childNodesAfterFileChange(shown, {}, stale, &nodes))
        nodes = childNodes(shown, stale);
    removed(shown, nodes);
}

// The rows have already gone in filesAboutToBeRemoved().
void FlatModel::filesRemoved()
{
}

void FlatModel::dropCachedChildLists(const QList<FolderNode *> &folders)
{
    for (FolderNode *folder : folders) {
        // Goes through the whole subtree, since folders below a removed one leave with it and may
        // have lists of their own. Removing a folder that has no list does nothing.
        dropCachedChildLists(folder->subFolderNodes());
        m_childNodes.remove(folder);
    }
}

void FlatModel::nodeSortKeyAboutToChange(Node *node)
{
    m_sortKeyNode = node;
}

void FlatModel::nodeSortKeyChanged()
{
    if (!m_sortKeyNode)
        return;
    if (FolderNode *folder = nearestShownFolder(m_sortKeyNode->parentFolderNode()))
        moveAfterSortKeyChange(folder, m_sortKeyNode);
}

void FlatModel::moveAfterSortKeyChange(FolderNode *folder, Node *node)
{
    const auto it = m_childNodes.constFind(folder);
    if (it == m_childNodes.constEnd())
        return;
    QList<Node *> nodes = *it;
    // A linear search, because the node may now be out of order and a binary search could miss it.
    const int oldPos = nodes.indexOf(node);
    // Not a row (a filter hides it): there is nothing to move.
    if (oldPos < 0)
        return;
    // Without the node the rest is in order, as lower_bound needs. newPos is therefore a position
    // in the list that lacks the node.
    nodes.removeAt(oldPos);
    const int newPos = int(std::lower_bound(nodes.cbegin(), nodes.cend(), node, nodeLessThan)
                           - nodes.cbegin());
    // The row stays where it is, and Qt refuses a move of a row onto its own place.
    if (newPos == oldPos)
        return;
    nodes.insert(newPos, node);
    const QModelIndex parentIndex = indexOfNode(folder);
    // Qt counts the destination before the row is taken out, so a move down needs one more. In a b
    // c d, if b now sorts last, oldPos is 1, newPos is 3 and the destination passed is 4; if d now
    // sorts first, it moves from 3 to 0 as counted.
    beginMoveRows(parentIndex, oldPos, oldPos, parentIndex, newPos > oldPos ? newPos + 1 : newPos);
    m_childNodes.insert(folder, nodes);
    endMoveRows();
}

void FlatModel::nodeUpdated(Node *node)
{
    const QModelIndex index = indexOfNode(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

void FlatModel::aboutToShowInSimpleTreeChanged(FolderNode *node)
{
    // With the filter off the flag has no influence on the rows.
    if (!m_simplifyTree)
        return;
    FolderNode *folder = nearestShownFolder(node->parentFolderNode());
    if (!folder)
        return;
    // The tree still has the old flag here. Leaving node out removes its row or, if it is hidden,
    // the rows it had lifted into folder. showInSimpleTreeChanged() then adds what the new flag
    // calls for, so one row can turn into several and back.
    removed(folder, childNodes(folder, {node}));
    QList<Node *> shown;
    // Finds, still by the old flag, the folders that were rows on account of node and forgets
    // their lists, so that these are computed anew when next needed.
    addShownFolderOrDescend(node, {}, &shown);
    for (Node *shownFolder : qAsConst(shown))
        m_childNodes.remove(shownFolder->asFolderNode());
}

void FlatModel::showInSimpleTreeChanged(FolderNode *node)
{
    if (!m_simplifyTree)
        return;
    if (FolderNode *folder = nearestShownFolder(node->parentFolderNode()))
        added(folder, childNodes(folder));
}

void FlatModel::setProjectFilterEnabled(bool filter)
{
    // A reset makes a tree view forget which rows are expanded, so an unchanged setting must not
    // cause one.
    if (filter == m_simplifyTree)
        return;
    m_simplifyTree = filter;
    resetCache();
}

void FlatModel::setGeneratedFilesFilterEnabled(bool filter)
{
    m_hideGenerated = filter;
    resetCache();
}

void FlatModel::resetCache()
{
    // The lists are only dropped here; each is computed again under the new filters when a view
    // asks for it.
    beginResetModel();
    m_childNodes.clear();
    endResetModel();
}

} // namespace ProjectExplorer::Internal
