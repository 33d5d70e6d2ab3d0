#pragma once

#include "foldernode.h"

#include <utils/fileutils.h>

#include <QFutureInterface>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <unordered_map>

namespace Utils { class PersistentSettingsWriter; }

namespace ProjectExplorer {

class Project;
class SessionNode;

// Nodes by path, for finding the nodes of a file without touching every
// node's path. The live session keeps one for its session node and its files
// and one for each project attached to it, so that closing a project drops
// its nodes whole. Together they hold exactly the nodes that a walk of the
// session node visits: the node operations report each change of that tree,
// and a node leaves before it is deleted.
class NodePathIndex
{
public:
    template <typename T>
    static void attached(FolderNode *parent, const QList<T *> &nodes)
    {
        for (Node *node : nodes)
            attachedNode(parent, node);
    }
    template <typename T>
    static void detaching(FolderNode *parent, const QList<T *> &nodes)
    {
        for (Node *node : nodes)
            detachingNode(parent, node);
    }
    static void attachedNode(FolderNode *parent, Node *node);
    static void detachingNode(FolderNode *parent, Node *node);

    // The index that holds the node; null when the walk does not visit it.
    static NodePathIndex *of(Node *node);

    // Folds as the case-insensitive path comparison does.
    static uint keyOf(const Utils::FileName &path);

    void insert(Node *node);
    void remove(Node *node);
    void collect(const Utils::FileName &path, QList<Node *> *found) const;

private:
    // The node and, for a folder, all that a walk of it visits.
    void takeTree(Node *node, void (NodePathIndex::*take)(Node *));

    // Keyed by folded path.
    std::unordered_multimap<uint, Node *> m_nodes;
};

// Shared with the session files, which read and write the same state.
class SessionManagerPrivate
{
public:
    // Null while no session manager exists.
    static SessionManagerPrivate *instance();

    bool recursiveDependencyCheck(const QString &newDep, const QString &checkDep,
                                  QSet<QString> *visited) const;
    QStringList dependencies(const QString &proName) const;
    void dependencies(const QString &proName, QStringList &result, QSet<QString> &visiting) const;
    QStringList dependenciesOrder() const;
    QList<Project *> projectsForPaths(const QStringList &paths) const;
    const QSet<QString> &projectFiles(Project *project);
    QString windowTitleAddition(const QString &filePath) const;

    SessionNode *sessionNode = nullptr;
    QString sessionName = QLatin1String("default");
    bool virginSession = true;
    QStringList sessions;
    // A set, so that a look-up does not walk every project's list.
    QHash<Project *, QSet<QString>> projectFileCache;
    bool loadingSession = false;
    bool cascadeSetActive = false;
    Project *startupProject = nullptr;
    QList<Project *> projects;
    QStringList failedProjects;
    QMap<QString, QStringList> depMap;
    QMap<QString, QVariant> values;
    QFutureInterface<void> future;
    Utils::PersistentSettingsWriter *writer = nullptr;
    // The file the writer writes; the writer does not report it.
    Utils::FileName writerFileName;
    NodePathIndex sessionNodeIndex;
    std::unordered_map<const Node *, NodePathIndex> projectNodeIndexes;
};

} // namespace ProjectExplorer
