/*
 * Turns parsed C++ documents into the symbol trees behind the Class View panes. Trees are built in
 * layers: one per document, merged into one per project, and hung under a root that publishTree
 * swaps in and announces. Document and project trees are cached with the revisions they came from,
 * so that unchanged ones can be reused. Project data comes in as plain snapshots, taken by
 * currentProjects in the GUI thread. Updates run in the parser's thread, while canFetchMore,
 * fetchMore and hasChildren read the published root from the GUI thread under rootLock.
 */
#include "classviewparser.h"

#include "classviewconstants.h"
#include "classviewsymbollocation.h"
#include "classviewutils.h"

#include <cplusplus/icons.h>
#include <cplusplus/name.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>
#include <core/idocument.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <mutex>
#include <shared_mutex>

namespace ClassView::Internal {

using CPlusPlus::Document;

// Standard locks, not Qt's: the GUI thread's queries read under them while
// the parser rebuilds, and the thread sanitizer sees only these.
class ParserPrivate
{
public:
    CPlusPlus::Overview overview;
    QPointer<QTimer> timer;

    // Guards the three document tables below. Where both locks are held, projectsLock is taken
    // first.
    std::shared_mutex documentsLock;
    QHash<QString, Document::Ptr> documents;
    // The revision each tree in documentTrees was built from; a different document revision makes
    // that tree stale.
    QHash<QString, unsigned> documentTreeRevisions;
    QHash<QString, SymbolTreeItem::ConstPtr> documentTrees;

    std::shared_mutex projectsLock;
    // Sum of the document revisions that went into each project tree, with the project node's path
    // as key.
    QHash<QString, unsigned> projectTreeRevisions;
    QHash<QString, SymbolTreeItem::Ptr> projectTrees;
    // The files each cached project tree was built from: a tree is reused only
    // for the same files, so a file that joins or leaves a project shows.
    QHash<QString, QStringList> projectTreeFiles;
    // Replaced project trees, freed once the root lock is released.
    QVector<SymbolTreeItem::Ptr> retiredTrees;

    // Files of the open projects as setFileList last stored them, less the removed ones.
    // buildDocumentTree makes no tree for a document outside this set.
    QSet<QString> fileSet;

    // Guards which tree is published. The writer holds it just for the swap, so building a tree
    // does not block the GUI's queries.
    std::shared_mutex rootLock;
    SymbolTreeItem::ConstPtr rootItem;

    bool flatMode = false;
    // The open projects as the last request described them.
    Parser::Projects projects;
};

// Project and node snapshots (GUI thread)

static void addFolderFiles(ProjectExplorer::FolderNode *folder, QStringList *files)
{
    for (ProjectExplorer::FileNode *file : folder->fileNodes()) {
        if (!file->isGenerated())
            files->append(file->path().toString());
    }
    // Project nodes among the sub-folders bring their own files.
    for (ProjectExplorer::FolderNode *sub : folder->subFolderNodes()) {
        const ProjectExplorer::NodeType type = sub->nodeType();
        if (type == ProjectExplorer::FolderNodeType
                || type == ProjectExplorer::VirtualFolderNodeType) {
            addFolderFiles(sub, files);
        }
    }
}

// Copies a project node and its sub-projects into plain values, so that the parser's thread needs
// no access to the live nodes. A null node gives an empty info.
Parser::ProjectNodeInfo Parser::nodeInfo(ProjectExplorer::ProjectNode *node)
{
    ProjectNodeInfo info;
    if (!node)
        return info;
    info.displayName = node->displayName();
    info.path = node->path().toString();
    info.icon = node->icon();
    addFolderFiles(node, &info.files);
    for (ProjectExplorer::ProjectNode *sub : node->subProjectNodes()) {
        if (sub)
            info.subProjects.append(nodeInfo(sub));
    }
    return info;
}

Parser::Projects Parser::currentProjects()
{
    Projects projects;
    for (ProjectExplorer::Project *project : ProjectExplorer::SessionManager::projects()) {
        if (!project)
            continue;
        ProjectInfo info;
        info.displayName = project->displayName();
        if (Core::IDocument *document = project->document()) {
            info.hasDocument = true;
            info.filePath = document->filePath().toString();
        }
        // This flat list ends up in the parser's file set, which decides whose updates are parsed;
        // the trees are put together from the files of rootNode.
        info.files = project->files(ProjectExplorer::Project::ExcludeGeneratedFiles);
        if (ProjectExplorer::ProjectNode *root = project->rootProjectNode()) {
            info.hasRootNode = true;
            info.rootNode = nodeInfo(root);
        }
        projects.append(info);
    }
    return projects;
}

// Parser

Parser::Parser()
    : d(std::make_unique<ParserPrivate>())
{
    // Queued signals copy their arguments through the meta-type system, so both types must be
    // registered under the names the signals use.
    qRegisterMetaType<Projects>("ClassView::Internal::Parser::Projects");
    qRegisterMetaType<QSharedPointer<QStandardItem>>("QSharedPointer<QStandardItem>");

    // As a child of the parser, the timer moves along with it to another thread; a QTimer has to
    // be started from the thread it lives in.
    d->timer = new QTimer(this);
    d->timer->setObjectName(QLatin1String("ClassViewParser::timer"));
    d->timer->setSingleShot(true);
    // Never early: a burst is published 400 ms after its first update.
    d->timer->setTimerType(Qt::PreciseTimer);

    // Queued, so the tree is built from the event loop after resetData has returned.
    connect(this, &Parser::resetDataDone, this, &Parser::onResetDataDone, Qt::QueuedConnection);
    connect(d->timer, &QTimer::timeout, this, [this] { publishTree(); }, Qt::QueuedConnection);
}

Parser::~Parser() = default;

bool Parser::canFetchMore(QStandardItem *item, bool skipRoot) const
{
    const SymbolTreeItem::ConstPtr internal = findInternalItem(item, skipRoot);
    return internal && internal->canFetchMore(item);
}

void Parser::fetchMore(QStandardItem *item, bool skipRoot) const
{
    if (const SymbolTreeItem::ConstPtr internal = findInternalItem(item, skipRoot))
        internal->fetchMore(item);
}

bool Parser::hasChildren(QStandardItem *item) const
{
    const SymbolTreeItem::ConstPtr internal = findInternalItem(item, false);
    return internal && internal->childCount() > 0;
}

void Parser::clearCacheAll()
{
    Utils::Internal::passThroughPool();
    {
        std::unique_lock<std::shared_mutex> locker(d->documentsLock);
        d->documentTrees.clear();
        d->documentTreeRevisions.clear();
        d->documents.clear();
    }
    // documentsLock is already released here. Holding it while clearCache takes projectsLock would
    // reverse the order used in removeFiles, and the two could deadlock.
    clearCache();
}

// The published tree stays in place until the next publishTree. Document trees stay too and are
// reused if their revisions still match.
void Parser::clearCache()
{
    Utils::Internal::passThroughPool();
    std::unique_lock<std::shared_mutex> locker(d->projectsLock);
    d->projectTreeFiles.clear();
    d->projectTrees.clear();
    d->projectTreeRevisions.clear();
}

void Parser::requestCurrentState(const Projects &projects)
{
    Utils::Internal::passThroughPool();
    d->projects = projects;
    publishTree();
}

void Parser::setFileList(const QStringList &fileList)
{
    Utils::Internal::passThroughPool();
    d->fileSet.clear();
    for (const QString &file : fileList)
        d->fileSet.insert(file);
}

// Publishes nothing itself. The next publishTree finds a different revision sum and rebuilds the
// project: with documents at revisions 3 and 5, removing the second turns the stored 8 into 3.
void Parser::removeFiles(const QStringList &fileList)
{
    Utils::Internal::passThroughPool();
    if (fileList.isEmpty())
        return;

    std::unique_lock<std::shared_mutex> projectsLocker(d->projectsLock);
    std::unique_lock<std::shared_mutex> documentsLocker(d->documentsLock);
    for (const QString &name : fileList) {
        d->fileSet.remove(name);
        d->documentTrees.remove(name);
        d->documentTreeRevisions.remove(name);
        d->documents.remove(name);
        // These tables are keyed by project path, so an entry goes when the removed name is itself
        // such a path.
        d->projectTrees.remove(name);
        d->projectTreeRevisions.remove(name);
        d->projectTreeFiles.remove(name);
    }
    Utils::Internal::passThroughPool();
    emit filesAreRemoved();
    documentsLocker.unlock();
    projectsLocker.unlock();
}

void Parser::resetData(const CPlusPlus::Snapshot &snapshot, const Projects &projects)
{
    Utils::Internal::passThroughPool();
    d->projects = projects;
    clearCache();

    {
        std::unique_lock<std::shared_mutex> locker(d->documentsLock);
        for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it)
            d->documents.insert(it.key().toString(), it.value());
    }

    QStringList files;
    for (const ProjectInfo &project : projects)
        files += project.files;
    // Has to be in place before the tree is built, because buildDocumentTree turns away files
    // outside the set.
    setFileList(files);

    emit resetDataDone();
}

void Parser::resetDataToCurrentState(const Projects &projects)
{
    Utils::Internal::passThroughPool();
    resetData(CppTools::CppModelManager::instance()->snapshot(), projects);
}

// Rebuilds the document's tree at once but delays the publication. Updates at 0, 100 and 300 ms
// start the timer once and show together at 400 ms, unless another request publishes sooner and
// stops the timer.
void Parser::parseDocument(const Document::Ptr &doc)
{
    Utils::Internal::passThroughPool();
    if (doc.isNull())
        return;
    if (!d->fileSet.contains(doc->fileName()))
        return;

    buildDocumentTree(doc);

    ORB_ASSERT(d->timer, return);
    // A running timer is not restarted: the first update of a burst fixes
    // the moment of publication.
    if (!d->timer->isActive())
        d->timer->start(Constants::PUBLISH_DELAY_MS);
}

void Parser::setFlatMode(bool flat, const Projects &projects)
{
    Utils::Internal::passThroughPool();
    // Stored even when the mode is unchanged, so the next publication uses the newest projects.
    d->projects = projects;
    if (flat == d->flatMode)
        return;
    d->flatMode = flat;
    publishTree();
}

void Parser::onResetDataDone()
{
    publishTree();
}

void Parser::publishTree()
{
    // This publication covers what a pending one would have shown, so the timer need not fire as
    // well.
    if (d->timer)
        d->timer->stop();

    // Built beside the published tree, which the GUI's queries keep reading
    // until the new one takes its place.
    const SymbolTreeItem::ConstPtr root = buildRootTree();
    SymbolTreeItem::ConstPtr previous;
    {
        std::unique_lock<std::shared_mutex> locker(d->rootLock);
        previous = d->rootItem;
        d->rootItem = root;
    }
    // What only the old trees held is freed without keeping the GUI's queries waiting.
    previous.reset();
    d->retiredTrees.clear();

    QSharedPointer<QStandardItem> result(new QStandardItem);
    root->fillStandardItem(result.data());
    Utils::Internal::passThroughPool();
    // Emitted after the swap: receivers look the new rows up in rootItem to fetch more, and
    // earlier they would have been searched for in the old tree.
    emit treeDataUpdate(result);
}

SymbolTreeItem::ConstPtr Parser::buildRootTree()
{
    SymbolTreeItem::Ptr root(new SymbolTreeItem);
    for (const ProjectInfo &project : qAsConst(d->projects)) {
        // The project file tells apart two projects with the same display name. Without a
        // document, the name has to serve for both parts of the key.
        const QString type = project.hasDocument ? project.filePath : project.displayName;
        const SymbolKey key(project.displayName, type, Constants::ProjectIconKind);

        SymbolTreeItem::Ptr item(new SymbolTreeItem);
        if (project.hasRootNode) {
            if (d->flatMode)
                fillFlatProjectItem(item, project.rootNode);
            else
                fillProjectItem(item, project.rootNode);
            // After the filling: sharing the project tree also takes its empty icon.
            item->setIcon(project.rootNode.icon);
        }
        root->setChild(item, key);
    }
    root->finish();
    return root;
}

void Parser::fillProjectItem(const SymbolTreeItem::Ptr &item, const ProjectNodeInfo &node)
{
    if (!node.files.isEmpty())
        item->shareContent(projectTreeFor(node.files, node.path));

    for (const ProjectNodeInfo &sub : node.subProjects) {
        SymbolTreeItem::Ptr subItem(new SymbolTreeItem);
        const SymbolKey key(sub.displayName, sub.path, Constants::ProjectIconKind);
        // Filled before the child count is checked, so a chain of sub-projects with no symbols
        // disappears from the bottom up.
        fillProjectItem(subItem, sub);
        subItem->setIcon(sub.icon);
        // A sub-project without symbols anywhere below it is not shown.
        if (subItem->childCount() > 0)
            item->setChild(subItem, key);
    }
}

void Parser::fillFlatProjectItem(const SymbolTreeItem::Ptr &item, const ProjectNodeInfo &node)
{
    QStringList files = collectProjectFiles(node);
    // A file listed by several sub-projects would otherwise be merged, and its revision counted,
    // more than once.
    files.removeDuplicates();
    if (!files.isEmpty())
        item->shareContent(projectTreeFor(files, node.path));
}

QStringList Parser::collectProjectFiles(const ProjectNodeInfo &node) const
{
    QStringList files = node.files;
    for (const ProjectNodeInfo &sub : node.subProjects)
        files += collectProjectFiles(sub);
    return files;
}

// Returns the cached tree if both the revision sum and the file list still match, otherwise builds
// a new one. The list matters when flat mode changes, since both modes use the same project id:
// with a.cpp in the project and b.cpp in a sub-project, the hierarchical list is a.cpp and the
// flat one a.cpp, b.cpp.
SymbolTreeItem::Ptr Parser::projectTreeFor(const QStringList &files, const QString &projectId)
{
    {
        std::shared_lock<std::shared_mutex> locker(d->projectsLock);
        const SymbolTreeItem::Ptr cached = d->projectTrees.value(projectId);
        if (!projectId.isEmpty() && cached) {
            unsigned sum = 0;
            for (const QString &file : files) {
                if (const Document::Ptr doc = documentByName(file))
                    sum += doc->revision();
            }
            if (sum == d->projectTreeRevisions.value(projectId)
                    && files == d->projectTreeFiles.value(projectId)) {
                return cached;
            }
        }
    }
    // The shared lock has to be gone by now: buildProjectTree locks the same mutex exclusively,
    // and a std::shared_mutex cannot be upgraded.
    return buildProjectTree(files, projectId);
}

SymbolTreeItem::Ptr Parser::buildProjectTree(const QStringList &files, const QString &projectId)
{
    SymbolTreeItem::Ptr item(new SymbolTreeItem);
    unsigned sum = 0;
    for (const QString &file : files) {
        const Document::Ptr doc = documentByName(file);
        if (!doc)
            continue;
        // Counted before it is known whether the document yields a tree, because projectTreeFor
        // sums the known documents in the same way; otherwise the two sums could differ and defeat
        // the cache.
        sum += doc->revision();
        if (const SymbolTreeItem::ConstPtr tree = documentTreeFor(doc))
            item->merge(tree);
    }
    item->finish();

    // Without an id there is no key to cache under, so such a tree is built anew each time.
    if (!projectId.isEmpty()) {
        std::unique_lock<std::shared_mutex> locker(d->projectsLock);
        if (const SymbolTreeItem::Ptr replaced = d->projectTrees.value(projectId))
            d->retiredTrees.append(replaced);
        d->projectTrees.insert(projectId, item);
        d->projectTreeRevisions.insert(projectId, sum);
        d->projectTreeFiles.insert(projectId, files);
    }
    return item;
}

SymbolTreeItem::ConstPtr Parser::documentTreeFor(const Document::Ptr &doc)
{
    if (!doc)
        return {};
    const QString name = doc->fileName();
    {
        std::shared_lock<std::shared_mutex> locker(d->documentsLock);
        const SymbolTreeItem::ConstPtr cached = d->documentTrees.value(name);
        const auto revision = d->documentTreeRevisions.constFind(name);
        if (cached && revision != d->documentTreeRevisions.constEnd()
                && *revision == doc->revision()) {
            return cached;
        }
    }
    // Called outside the block above, since buildDocumentTree takes documentsLock exclusively.
    return buildDocumentTree(doc);
}

SymbolTreeItem::ConstPtr Parser::buildDocumentTree(const Document::Ptr &doc)
{
    if (!doc)
        return {};
    const QString name = doc->fileName();
    if (!d->fileSet.contains(name))
        return {};

    SymbolTreeItem::Ptr item(new SymbolTreeItem);
    const int count = doc->globalSymbolCount();
    for (int i = 0; i < count; ++i)
        insertSymbol(item, doc->globalSymbolAt(i));
    item->finish();

    std::unique_lock<std::shared_mutex> locker(d->documentsLock);
    d->documentTrees.insert(name, item);
    d->documentTreeRevisions.insert(name, doc->revision());
    d->documents.insert(name, doc);
    return item;
}

// What the Class View shows of a symbol and, for scopes, of its members.
void Parser::insertSymbol(const SymbolTreeItem::Ptr &item, const CPlusPlus::Symbol *symbol)
{
    if (!item || !symbol)
        return;
    if (symbol->isForwardClassDeclaration() || symbol->isExtern() || symbol->isFriend()
            || symbol->isGenerated() || symbol->isUsingNamespaceDirective()
            || symbol->isUsingDeclaration()) {
        return;
    }
    // A definition outside its class or namespace: its declaration is the item.
    if (symbol->name() && symbol->name()->isQualifiedNameId())
        return;
    // A template is a scope of its parameters around the templated
    // declaration, which is what shows (once, with its own members).
    if (const CPlusPlus::Template *templ = symbol->asTemplate()) {
        // The declaration passes through the same filters again, and a null one ends at the first
        // check.
        insertSymbol(item, templ->declaration());
        return;
    }

    const QString name = d->overview.prettyName(symbol->name()).trimmed();
    const QString type = d->overview.prettyType(symbol->type()).trimmed();
    const int kind = CPlusPlus::Icons::iconTypeForSymbol(symbol);
    const SymbolKey key(name, type, kind);

    // Symbols that agree in name, type and kind share one item and collect their locations there.
    // Overloads differ in type, so f(int) and f(double) get items of their own.
    SymbolTreeItem::Ptr child = item->child(key);
    if (!child)
        child.reset(new SymbolTreeItem);

    // Symbol columns count from 1, locations from 0.
    child->addLocation(SymbolLocation(QString::fromUtf8(symbol->fileName()), int(symbol->line()),
                                      int(symbol->column()) - 1));

    // Function bodies are not entered: local declarations do not show.
    if (!symbol->isFunction()) {
        if (const CPlusPlus::Scope *scope = symbol->asScope()) {
            const int count = scope->memberCount();
            for (int i = 0; i < count; ++i) {
                if (const CPlusPlus::Symbol *member = scope->memberAt(i))
                    insertSymbol(child, member);
            }
        }
    }

    // An empty namespace is dropped.
    if (!symbol->isNamespace() || child->childCount() > 0)
        item->setChild(child, key);
}

// Null for a file with no stored document; callers skip such files.
Document::Ptr Parser::documentByName(const QString &fileName) const
{
    return d->documents.value(fileName);
}

// Walks up from the view's item to collect the path, then down the published tree by key. For a
// path of method, class and root with skipRoot, root is dropped, then class and method are looked
// up in turn. An unknown key gives null, as can happen to a row of an older tree, and the callers
// then find nothing to fetch.
SymbolTreeItem::ConstPtr Parser::findInternalItem(const QStandardItem *item, bool skipRoot) const
{
    if (!item)
        return {};

    QVector<const QStandardItem *> path;
    for (const QStandardItem *at = item; at; at = at->parent())
        path.append(at);
    // The detached tree of an update has a topmost item for the root.
    if (skipRoot && !path.isEmpty())
        path.removeLast();

    // The returned pointer shares ownership, so the subtree outlives this lock even if publishTree
    // replaces the root meanwhile.
    std::shared_lock<std::shared_mutex> locker(d->rootLock);
    SymbolTreeItem::ConstPtr cur = d->rootItem;
    while (cur && !path.isEmpty())
        cur = cur->child(symbolKeyFromItem(path.takeLast()));
    return cur;
}

} // namespace ClassView::Internal
