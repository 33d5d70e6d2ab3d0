/*
 * Keeps the state of the active session in memory: its open projects, their dependencies, the
 * startup project, named values and an index of tree nodes by path. The methods work on one
 * private object, which the constructor creates and the destructor deletes, so they need a living
 * SessionManager. Projects enter through addProjects() and leave through removeProjects(), which
 * also deletes them; signals tell the rest of the program about both. Dependencies are stored by
 * project file path, not by pointer. Changes of the node tree update the path indexes, which
 * nodesForFile() searches instead of walking the tree. Choosing a target or configuration can
 * spread to other projects with the same kit.
 */
#include "sessionmanager.h"
#include "sessionmanager_p.h"

#include "buildconfiguration.h"
#include "deployconfiguration.h"
#include "editorconfiguration.h"
#include "filenode.h"
#include "foldernode_p.h"
#include "kit.h"
#include "nodesvisitor.h"
#include "project.h"
#include "projectnode.h"
#include "sessionnode.h"
#include "target.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <texteditor/basetexteditor.h>

#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QDebug>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace ProjectExplorer {

// Both are set by the constructor and null again after the destructor. NodePathIndex tests d,
// because nodes can also be put together while there is no session.
static SessionManager *m_instance = nullptr;
static SessionManagerPrivate *d = nullptr;

static QString projectPath(const Project *project)
{
    return project->projectFilePath().toString();
}

SessionManager::SessionManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
    d = new SessionManagerPrivate;
    d->sessionNode = new SessionNode;
    // The session node is the root and is not attached to a parent, so attachedNode() does not
    // enter it; it is put into the index by hand.
    d->sessionNodeIndex.insert(d->sessionNode);

    // Unit tests run the session without the shell.
    if (Core::ModeManager *modeManager = Core::ModeManager::instance()) {
        connect(modeManager, &Core::ModeManager::currentModeChanged,
                this, &SessionManager::saveActiveMode);
    }
    Core::EditorManager *editorManager = Core::EditorManager::instance();
    if (!editorManager)
        return;
    connect(editorManager, &Core::EditorManager::editorCreated,
            this, &SessionManager::configureEditor);
    connect(this, &SessionManager::projectAdded,
            editorManager, &Core::EditorManager::updateWindowTitles);
    connect(this, &SessionManager::projectRemoved,
            editorManager, &Core::EditorManager::updateWindowTitles);
    connect(this, &SessionManager::projectDisplayNameChanged,
            editorManager, &Core::EditorManager::updateWindowTitles);
    // Opening or closing an editor counts as using the session, so a default session is saved from
    // then on.
    connect(editorManager, &Core::EditorManager::editorOpened,
            this, [this] { markSessionFileDirty(); });
    connect(editorManager, &Core::EditorManager::editorsClosed,
            this, [this] { markSessionFileDirty(); });
    // The handler reaches the session through d, so it must be taken back before d is deleted.
    Core::EditorManager::setWindowTitleAdditionHandler([](const QString &filePath) {
        return d->windowTitleAddition(filePath);
    });
}

SessionManager::~SessionManager()
{
    // Sent while the private object is still whole, so listeners can query the session one last
    // time.
    emit m_instance->aboutToUnloadSession(d->sessionName);
    // The editor manager may outlive the session and redraw the title.
    if (Core::EditorManager::instance())
        Core::EditorManager::setWindowTitleAdditionHandler({});
    delete d->writer;
    // Goes before d itself, because NodePathIndex follows d when nodes are taken off the tree.
    delete d->sessionNode;
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

SessionManager *SessionManager::instance()
{
    return m_instance;
}

SessionManagerPrivate *SessionManagerPrivate::instance()
{
    return d;
}

QList<Project *> SessionManager::projects()
{
    return d->projects;
}

bool SessionManager::hasProjects()
{
    return !d->projects.isEmpty();
}

void SessionManager::addProject(Project *project)
{
    addProjects({project});
}

void SessionManager::addProjects(const QList<Project *> &projects)
{
    // Cleared even if the list is empty or holds only projects that are already open.
    d->virginSession = false;
    QList<Project *> newProjects;
    // All new projects are entered before the first signal goes out, so a listener to projectAdded
    // finds the whole batch in projects(). A project passed twice is entered once.
    for (Project *project : projects) {
        if (d->projects.contains(project))
            continue;
        newProjects.append(project);
        d->projects.append(project);
        d->sessionNode->addProjectNodes({project->rootProjectNode()});
        // Must be connected before the editor update below. Qt calls slots in the order of
        // connection, so the cached file list is dropped first and configureEditors() then reads
        // the new one.
        connect(project, &Project::fileListChanged,
                m_instance, &SessionManager::clearProjectFileCache);
        connect(project, &Project::displayNameChanged,
                m_instance, &SessionManager::handleProjectDisplayNameChanged);
    }

    for (Project *project : qAsConst(newProjects)) {
        emit m_instance->projectAdded(project);
        configureEditors(project);
        connect(project, &Project::fileListChanged,
                m_instance, [project] { configureEditors(project); });
    }

    // Counts the projects that are new, not those passed: three projects of which two are already
    // open still give this signal.
    if (newProjects.size() == 1)
        emit m_instance->singleProjectAdded(newProjects.first());
}

void SessionManager::removeProject(Project *project)
{
    d->virginSession = false;
    if (!project) {
        qDebug() << "SessionManager::removeProject(0) ... THIS SHOULD NOT HAPPEN";
        return;
    }
    removeProjects({project});
}

// Takes the list by value, so it stays whole while d->projects shrinks in the loop. The projects
// are deleted here, and pointers to them are invalid afterwards.
void SessionManager::removeProjects(QList<Project *> remove)
{
    // Sent for the whole batch before the first change, while dependencies and the tree are still
    // complete.
    for (Project *project : qAsConst(remove))
        emit m_instance->aboutToRemoveProject(project);

    QSet<QString> remaining;
    for (Project *project : qAsConst(d->projects)) {
        if (!remove.contains(project))
            remaining.insert(projectPath(project));
    }
    // Drops removed projects both as owners and as dependencies. With A depending on B and C,
    // removing C leaves A with B; removing both drops the entry of A.
    QMap<QString, QStringList> pruned;
    for (auto it = d->depMap.cbegin(); it != d->depMap.cend(); ++it) {
        if (!remaining.contains(it.key()))
            continue;
        QStringList deps;
        for (const QString &dep : it.value()) {
            if (remaining.contains(dep))
                deps.append(dep);
        }
        if (!deps.isEmpty())
            pruned.insert(it.key(), deps);
    }
    d->depMap = pruned;

    for (Project *project : qAsConst(remove)) {
        project->saveSettings();
        d->projects.removeOne(project);
        // The startup project is cleared before the deletion, so d->startupProject does not point
        // to a deleted project.
        if (project == d->startupProject)
            setStartupProject(nullptr);
        disconnect(project, &Project::fileListChanged,
                   m_instance, &SessionManager::clearProjectFileCache);
        // The cache is keyed by address. A later project could be created at the same address and
        // would find the old files.
        d->projectFileCache.remove(project);
        d->sessionNode->removeProjectNodes({project->rootProjectNode()});
        // The pointer is still valid for listeners, but only during this signal.
        emit m_instance->projectRemoved(project);
        delete project;
    }

    // While projects are open, one of them is to be the startup project; the first in the list
    // takes over.
    if (!d->startupProject && !d->projects.isEmpty())
        setStartupProject(d->projects.first());
}

// Listeners learn that there is no startup project before the first project is announced for
// removal.
void SessionManager::closeAllProjects()
{
    setStartupProject(nullptr);
    removeProjects(projects());
}

Project *SessionManager::startupProject()
{
    return d->startupProject;
}

// Null means no startup project. Setting the same project again sends no signal.
void SessionManager::setStartupProject(Project *project)
{
    if (project == d->startupProject)
        return;
    d->startupProject = project;
    emit m_instance->startupProjectChanged(project);
}

// Fails when checkDep is newDep or leads to it; the visited set keeps a
// cycle of a hand-edited session file from recursing for ever.
bool SessionManagerPrivate::recursiveDependencyCheck(const QString &newDep,
                                                     const QString &checkDep,
                                                     QSet<QString> *visited) const
{
    if (newDep == checkDep)
        return false;
    // A path seen before has been searched already or is being searched further up, so it adds
    // nothing new.
    if (visited->contains(checkDep))
        return true;
    visited->insert(checkDep);
    for (const QString &dependency : depMap.value(checkDep)) {
        if (!recursiveDependencyCheck(newDep, dependency, visited))
            return false;
    }
    return true;
}

// Refuses a dependency that would close a cycle. If B already depends on A, adding B to A follows
// B to A and fails; a project cannot depend on itself either.
bool SessionManager::addDependency(Project *project, Project *depProject)
{
    const QString proName = projectPath(project);
    const QString depName = projectPath(depProject);

    QSet<QString> visited;
    if (!d->recursiveDependencyCheck(proName, depName, &visited))
        return false;

    // value() gives a copy or an empty list and, unlike the index operator, creates no entry for a
    // project without dependencies.
    QStringList proDeps = d->depMap.value(proName);
    if (!proDeps.contains(depName)) {
        proDeps.append(depName);
        d->depMap[proName] = proDeps;
    }
    emit m_instance->dependencyChanged(project, depProject);
    return true;
}

void SessionManager::removeDependency(Project *project, Project *depProject)
{
    const QString proName = projectPath(project);
    const QString depName = projectPath(depProject);

    QStringList proDeps = d->depMap.value(proName);
    proDeps.removeAll(depName);
    if (proDeps.isEmpty())
        d->depMap.remove(proName);
    else
        d->depMap[proName] = proDeps;
    emit m_instance->dependencyChanged(project, depProject);
}

// Looks at direct dependencies only: if A needs B and B needs C, A has no dependency on C here.
bool SessionManager::hasDependency(const Project *project, const Project *depProject)
{
    return d->depMap.value(projectPath(project)).contains(projectPath(depProject));
}

// The project itself comes last in the result. If A needs B and B needs C, the result for A is C,
// B, A.
QStringList SessionManagerPrivate::dependencies(const QString &proName) const
{
    QStringList result;
    QSet<QString> visiting;
    dependencies(proName, result, visiting);
    return result;
}

// Depth first, dependencies before the project; a path being visited is not
// entered again, so a cycle ends.
void SessionManagerPrivate::dependencies(const QString &proName, QStringList &result,
                                         QSet<QString> &visiting) const
{
    if (visiting.contains(proName))
        return;
    visiting.insert(proName);
    for (const QString &dependency : depMap.value(proName))
        dependencies(dependency, result, visiting);
    if (!result.contains(proName))
        result.append(proName);
}

// Peels off, from the last project to the first, those whose dependencies are
// all ordered; a pass that peels nothing meets a cycle, and then the rest
// follows in project order.
QStringList SessionManagerPrivate::dependenciesOrder() const
{
    // Works on copies of the dependency lists, since they are used up below and depMap must stay
    // as it is.
    QList<QPair<QString, QStringList>> unordered;
    for (const Project *project : projects) {
        const QString path = projectPath(project);
        unordered.append({path, depMap.value(path)});
    }

    QStringList ordered;
    while (!unordered.isEmpty()) {
        const int before = unordered.size();
        // Runs backwards so that removing an entry does not shift those still to be looked at.
        for (int i = unordered.size() - 1; i >= 0; --i) {
            if (unordered.at(i).second.isEmpty()) {
                ordered.append(unordered.at(i).first);
                unordered.removeAt(i);
            }
        }
        // Without this exit the loop would not end, as the lists no longer change. A dependency on
        // a path that is no open project leads here too, since it is not ordered.
        if (unordered.size() == before) {
            for (const auto &entry : qAsConst(unordered))
                ordered.append(entry.first);
            break;
        }
        // Strikes out what is ordered by now. For projects A, B, C with A needing B, the first
        // pass orders C and B, A's list then becomes empty, and the second pass gives C, B, A.
        for (auto &entry : unordered) {
            for (auto it = entry.second.begin(); it != entry.second.end(); ) {
                if (ordered.contains(*it))
                    it = entry.second.erase(it);
                else
                    ++it;
            }
        }
    }
    return ordered;
}

// Keeps the order of the paths and drops those that belong to no open project.
QList<Project *> SessionManagerPrivate::projectsForPaths(const QStringList &paths) const
{
    QList<Project *> result;
    for (const QString &path : paths) {
        for (Project *project : projects) {
            if (projectPath(project) == path) {
                result.append(project);
                break;
            }
        }
    }
    return result;
}

// For one project, gives its dependencies and then the project; for null, gives all open projects
// in dependency order.
QList<Project *> SessionManager::projectOrder(Project *project)
{
    const QStringList paths = project ? d->dependencies(projectPath(project))
                                      : d->dependenciesOrder();
    return d->projectsForPaths(paths);
}

// Asks the project for its files once and keeps them as a set, so repeated lookups are cheap. The
// reference points into the cache and ends with the entry, which goes when the file list changes
// or the project is removed.
const QSet<QString> &SessionManagerPrivate::projectFiles(Project *project)
{
    auto it = projectFileCache.find(project);
    if (it == projectFileCache.end()) {
        const QStringList files = project->files(Project::AllFiles);
        it = projectFileCache.insert(project, QSet<QString>(files.cbegin(), files.cend()));
    }
    return it.value();
}

// If several projects contain the file, the one opened first wins.
Project *SessionManager::projectForFile(const Utils::FileName &fileName)
{
    const QString path = fileName.toString();
    for (Project *project : qAsConst(d->projects)) {
        if (d->projectFiles(project).contains(path))
            return project;
    }
    return nullptr;
}

Project *SessionManager::projectForNode(Node *node)
{
    if (!node)
        return nullptr;
    FolderNode *rootProjectNode = node->asFolderNode();
    if (!rootProjectNode)
        rootProjectNode = node->parentFolderNode();
    // Climbs to the folder directly below the session node, which is the root node of a project.
    // The session node itself, or a node outside the tree, runs off the top and gives null.
    while (rootProjectNode && rootProjectNode->parentFolderNode() != d->sessionNode)
        rootProjectNode = rootProjectNode->parentFolderNode();
    if (!rootProjectNode)
        return nullptr;
    for (Project *project : qAsConst(d->projects)) {
        if (project->rootProjectNode() == rootProjectNode)
            return project;
    }
    return nullptr;
}

// Unit by unit, so that paths equal under either case rule share a key.
uint NodePathIndex::keyOf(const Utils::FileName &path)
{
    const QString &string = path.toString();
    // The key is only a first sieve: different paths may share it, and collect() compares the
    // paths themselves. "Ab" and "aB" both give 31 * 97 + 98 = 3105. Overflow of the unsigned key
    // simply wraps.
    uint key = 0;
    uint last = 0;
    for (const QChar c : string) {
        const uint unit = c.unicode();
        uint folded;
        if (unit < 0x80)
            folded = unit - 'A' < 26u ? unit + ('a' - 'A') : unit;
        else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            folded = QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit));
        else
            folded = QChar::toCaseFolded(unit);
        last = unit;
        key = 31 * key + folded;
    }
    return key;
}

// A session node's walk visits its files and projects, not other folders
// hung on it.
static bool visitedBelow(FolderNode *parent, Node *child)
{
    return !parent->asSessionNode() || child->nodeType() == FileNodeType
            || child->nodeType() == ProjectNodeType;
}

// Finds the index that holds a node by climbing to the child of the session node above it. Each
// project has an index of its own; the session node and its direct files share another.
NodePathIndex *NodePathIndex::of(Node *node)
{
    if (!d || !node)
        return nullptr;
    if (node == d->sessionNode)
        return &d->sessionNodeIndex;
    Node *top = node;
    for (;;) {
        // A tree that does not reach up to the session node has no index yet. Its nodes are
        // entered together when its top is attached.
        FolderNode *parent = top->parentFolderNode();
        if (!parent || !visitedBelow(parent, top))
            return nullptr;
        if (parent == d->sessionNode)
            break;
        top = parent;
    }
    if (top->nodeType() == FileNodeType)
        return &d->sessionNodeIndex;
    // Uses find() so that a mere lookup creates no index.
    const auto it = d->projectNodeIndexes.find(top);
    return it == d->projectNodeIndexes.end() ? nullptr : &it->second;
}

void NodePathIndex::attachedNode(FolderNode *parent, Node *node)
{
    if (!visitedBelow(parent, node))
        return;
    // A project gets its own index, so that removing it later drops that index as a whole instead
    // of taking out node by node.
    if (d && parent == d->sessionNode && node->nodeType() == ProjectNodeType) {
        d->projectNodeIndexes[node].takeTree(node, &NodePathIndex::insert);
        return;
    }
    if (NodePathIndex *index = of(parent))
        index->takeTree(node, &NodePathIndex::insert);
}

// Has to run while the subtree still holds its nodes and the parent is still linked upwards, since
// both are walked to find what to remove and where.
void NodePathIndex::detachingNode(FolderNode *parent, Node *node)
{
    if (!visitedBelow(parent, node))
        return;
    if (d && parent == d->sessionNode && node->nodeType() == ProjectNodeType) {
        d->projectNodeIndexes.erase(node);
        return;
    }
    if (NodePathIndex *index = of(parent))
        index->takeTree(node, &NodePathIndex::remove);
}

// Files the node under its current key. The key must be the same on removal, or remove() will not
// find the entry, so a node has to leave the index before its path changes.
void NodePathIndex::insert(Node *node)
{
    m_nodes.emplace(node->m_pathKey, node);
}

// Several nodes may share a key, so the entry is picked by address. A node that is not in the
// index is ignored.
void NodePathIndex::remove(Node *node)
{
    const auto range = m_nodes.equal_range(node->m_pathKey);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == node) {
            m_nodes.erase(it);
            return;
        }
    }
}

void NodePathIndex::collect(const Utils::FileName &path, QList<Node *> *found) const
{
    const auto range = m_nodes.equal_range(keyOf(path));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->path() == path)
            found->append(it->second);
    }
}

namespace {

// Lists every node that a walk of a subtree visits.
class IndexVisitor : public NodesVisitor
{
public:
    explicit IndexVisitor(std::vector<Node *> *nodes) : m_nodes(nodes) {}

    // Session and project nodes hold files like other folders, so the three kinds are gathered the
    // same way.
    void visitSessionNode(SessionNode *node) override { visitFolderNode(node); }
    void visitProjectNode(ProjectNode *node) override { visitFolderNode(node); }
    void visitFolderNode(FolderNode *folder) override
    {
        m_nodes->push_back(folder);
        // Files are added through their folder here, so each one directly follows the folder's own
        // entry.
        const QList<FileNode *> files = folder->fileNodes();
        m_nodes->insert(m_nodes->end(), files.cbegin(), files.cend());
    }

private:
    std::vector<Node *> *m_nodes;
};

} // namespace

void NodePathIndex::takeTree(Node *node, void (NodePathIndex::*take)(Node *))
{
    FolderNode *folder = node->asFolderNode();
    // A file has nothing below it and is taken alone.
    if (!folder) {
        (this->*take)(node);
        return;
    }
    // The nodes are gathered first so that their number is known and the table can be enlarged
    // once instead of step by step.
    std::vector<Node *> nodes;
    IndexVisitor visitor(&nodes);
    folder->accept(&visitor);
    // A parse attaches a tree of many thousand nodes at once.
    if (take == &NodePathIndex::insert)
        m_nodes.reserve(m_nodes.size() + nodes.size());
    for (Node *each : nodes)
        (this->*take)(each);
}

// The root-first chain of folders down to the node.
using Ancestry = QVarLengthArray<Node *, 16>;

static Ancestry ancestry(Node *node)
{
    // Chains of up to 16 nodes fit into the array itself, which keeps the many comparisons of a
    // sort free of heap allocations.
    Ancestry chain;
    for (; node; node = node->parentFolderNode())
        chain.append(node);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The walk visits a folder before what it holds, a folder's files before its
// sub-folders, and each child list in address order.
static bool visitedBefore(Node *a, Node *b)
{
    const Ancestry chainA = ancestry(a);
    const Ancestry chainB = ancestry(b);
    // Skips the common ancestors; the order is decided by the first pair that differs.
    int i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA.at(i) == chainB.at(i))
        ++i;
    // Here a is b itself or a folder above it. The folder comes first, while equal nodes give
    // false, as std::sort requires.
    if (i == chainA.size())
        return i != chainB.size();
    if (i == chainB.size())
        return false;
    // For a file f in a folder and a file g in its sub-folder, the chains part at f and the
    // sub-folder, so f comes first.
    const bool fileA = chainA.at(i)->nodeType() == FileNodeType;
    const bool fileB = chainB.at(i)->nodeType() == FileNodeType;
    if (fileA != fileB)
        return fileA;
    return Internal::lessByAddress(chainA.at(i), chainB.at(i));
}

QList<Node *> SessionManager::nodesForFile(const QString &fileName)
{
    const Utils::FileName path = Utils::FileName::fromString(fileName);
    QList<Node *> found;
    d->sessionNodeIndex.collect(path, &found);
    for (const auto &project : d->projectNodeIndexes)
        project.second.collect(path, &found);
    // The indexes return their matches in no useful order, so sorting restores the order in which
    // a walk of the tree would meet them.
    std::sort(found.begin(), found.end(), visitedBefore);
    return found;
}

// Prefers a file node, since a folder or project node can have the same path. Without a file node
// the first match in walk order is returned, and null if there is none.
Node *SessionManager::nodeForFile(const QString &fileName)
{
    const QList<Node *> nodes = nodesForFile(fileName);
    for (Node *node : nodes) {
        if (node->nodeType() == FileNodeType)
            return node;
    }
    return nodes.isEmpty() ? nullptr : nodes.first();
}

SessionNode *SessionManager::sessionNode()
{
    return d->sessionNode;
}

// The values live as long as the session is active: sessionData() writes them to its file, and
// loadSession() clears them on a switch.
void SessionManager::setValue(const QString &name, const QVariant &value)
{
    auto it = d->values.find(name);
    if (it != d->values.end() && it.value() == value)
        return;
    d->values.insert(name, value);
}

// An unknown name gives an invalid QVariant and is not added.
QVariant SessionManager::value(const QString &name)
{
    return d->values.value(name);
}

QString SessionManager::activeSession()
{
    return d->sessionName;
}

bool SessionManager::isDefaultSession(const QString &name)
{
    return name == QLatin1String("default");
}

// True for a default session in which nothing has been opened or changed yet. loadSession() then
// skips saving it and does not take it for loaded.
bool SessionManager::isDefaultVirgin()
{
    return isDefaultSession(d->sessionName) && d->virginSession;
}

bool SessionManager::loadingSession()
{
    return d->loadingSession;
}

bool SessionManager::isCascadeSetActive()
{
    return d->cascadeSetActive;
}

void SessionManager::setCascadeSetActive(bool cascade)
{
    d->cascadeSetActive = cascade;
    m_instance->markSessionFileDirty();
}

void SessionManager::setActiveTarget(Project *project, Target *target, SetActive cascade)
{
    ORB_ASSERT(project, return);
    // The project's own target is set in each case, also to null; only the spreading to other
    // projects depends on the tests below.
    project->setActiveTarget(target);

    // A target whose kit was removed while it built has none: nothing to follow.
    if (!target || !target->kit() || cascade == SetActive::NoCascade || !d->cascadeSetActive)
        return;

    const Core::Id kitId = target->kit()->id();
    for (Project *other : qAsConst(d->projects)) {
        if (other == project)
            continue;
        const QList<Target *> targets = other->targets();
        for (Target *t : targets) {
            // The first target with the same kit is taken. A project without such a target keeps
            // its active one. Calling the project directly, not this method, keeps the change from
            // spreading again.
            if (t->kit() && t->kit()->id() == kitId) {
                other->setActiveTarget(t);
                break;
            }
        }
    }
}

// Sets the configuration active in its target; with the cascade, the active
// target of every other project with the same kit picks the configuration of
// the same display name.
template <typename Configuration, typename List, typename Activate>
static void setActiveConfiguration(Target *target, Configuration *configuration,
                                   SetActive cascade, List configurations, Activate activate)
{
    ORB_ASSERT(target, return);
    (target->*activate)(configuration);
    // A null configuration is still set in the target above, but has no name to look for in other
    // projects.
    if (!configuration || !target->kit() || cascade == SetActive::NoCascade
            || !SessionManager::isCascadeSetActive()) {
        return;
    }

    const Core::Id kitId = target->kit()->id();
    const QString name = configuration->displayName();
    for (Project *other : SessionManager::projects()) {
        if (other == target->project())
            continue;
        // Only the active target is considered, so a project working with another kit is left
        // alone.
        Target *otherTarget = other->activeTarget();
        if (!otherTarget || !otherTarget->kit() || otherTarget->kit()->id() != kitId)
            continue;
        for (Configuration *candidate : (otherTarget->*configurations)()) {
            // Each target has configuration objects of its own, so they are matched by name.
            // Without a match the other target stays unchanged.
            if (candidate->displayName() == name) {
                (otherTarget->*activate)(candidate);
                break;
            }
        }
    }
}

void SessionManager::setActiveBuildConfiguration(Target *target, BuildConfiguration *bc,
                                                 SetActive cascade)
{
    setActiveConfiguration(target, bc, cascade, &Target::buildConfigurations,
                           &Target::setActiveBuildConfiguration);
}

void SessionManager::setActiveDeployConfiguration(Target *target, DeployConfiguration *dc,
                                                  SetActive cascade)
{
    setActiveConfiguration(target, dc, cascade, &Target::deployConfigurations,
                           &Target::setActiveDeployConfiguration);
}

void SessionManager::saveActiveMode(Core::IMode *mode)
{
    // The welcome mode is not stored, so a session reopens in the last mode used besides it.
    if (mode->id() != Core::Id("Welcome"))
        setValue(QLatin1String("ActiveMode"), mode->id().toString());
}

void SessionManager::clearProjectFileCache()
{
    // Called through a project's signal, this drops only that project's files. Without a sending
    // project, the whole cache goes.
    if (auto project = qobject_cast<Project *>(sender()))
        d->projectFileCache.remove(project);
    else
        d->projectFileCache.clear();
}

// Editors of files outside all projects keep the global settings.
void SessionManager::configureEditor(Core::IEditor *editor, QString fileName)
{
    auto textEditor = qobject_cast<TextEditor::BaseTextEditor *>(editor);
    if (!textEditor)
        return;
    if (Project *project = projectForFile(Utils::FileName::fromString(fileName)))
        project->editorConfiguration()->configureEditor(textEditor);
}

// Serves documents that are already open when a project is added or its file list changes. Editors
// created later go through configureEditor().
void SessionManager::configureEditors(Project *project)
{
    if (!Core::EditorManager::instance())
        return;
    // Asks for the set once, so that each open document costs one lookup.
    const QSet<QString> &files = d->projectFiles(project);
    const QList<Core::IDocument *> documents = Core::DocumentModel::openedDocuments();
    for (Core::IDocument *document : documents) {
        if (!files.contains(document->filePath().toString()))
            continue;
        const QList<Core::IEditor *> editors = Core::DocumentModel::editorsForDocument(document);
        for (Core::IEditor *editor : editors) {
            if (auto textEditor = qobject_cast<TextEditor::BaseTextEditor *>(editor))
                project->editorConfiguration()->configureEditor(textEditor);
        }
    }
}

void SessionManager::markSessionFileDirty(bool makeDefaultVirginDirty)
{
    // Clearing the flag is the whole effect; nothing is written here.
    if (makeDefaultVirginDirty)
        d->virginSession = false;
}

void SessionManager::markSessionFileDirty()
{
    markSessionFileDirty(true);
}

void SessionManager::handleProjectDisplayNameChanged()
{
    auto project = qobject_cast<Project *>(sender());
    if (!project)
        return;
    // The tree is updated before the signal, so listeners see the node already in its new place.
    d->sessionNode->projectDisplayNameChanged(project->rootProjectNode());
    emit projectDisplayNameChanged(project);
}

QString SessionManagerPrivate::windowTitleAddition(const QString &filePath) const
{
    // A named session shows its own name, whatever file is open. Only the default session falls
    // back to project names.
    if (!SessionManager::isDefaultSession(sessionName)) {
        if (sessionName.isEmpty())
            return SessionManager::tr("Untitled");
        return sessionName;
    }
    if (!filePath.isEmpty()) {
        Project *project = SessionManager::projectForFile(Utils::FileName::fromString(filePath));
        return project ? project->displayName() : QString();
    }
    // Without a file, a project name is clear only if exactly one project is open; with two or
    // more the title gets no addition.
    if (projects.size() == 1)
        return projects.first()->displayName();
    return QString();
}

} // namespace ProjectExplorer
