#pragma once

#include <utils/fileutils.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>

namespace ProjectExplorer {

class FileNode;
class FolderNode;
class Node;
class SessionNode;

namespace Internal {

// The project tree as the Projects side bar shows it: folders that a filter
// hides lend their contents to the nearest shown ancestor. Child lists are
// built one level at a time when a view asks, and node changes arrive as
// row insertions, removals or one move, so that views keep their state.
class FlatModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        NodePathRole = Qt::UserRole + 1,
        NodeEnabledRole
    };

    FlatModel(SessionNode *rootNode, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setStartupProjectNode(Node *projectNode);

    Node *nodeAtIndex(const QModelIndex &index) const;
    QModelIndex indexOfNode(Node *node) const;
    // The shown children in display order, without `excluded` and anything below it.
    QList<Node *> childNodes(FolderNode *parentNode, const QSet<Node *> &excluded = {}) const;

    bool isSimplifyTreeOn() const { return m_simplifyTree; }
    bool isHideGeneratedOn() const { return m_hideGenerated; }

    // The child order of the tree; total within one run.
    static bool nodeLessThan(Node *a, Node *b);

signals:
    void renamed(const Utils::FileName &oldName, const Utils::FileName &newName);

public slots:
    void setProjectFilterEnabled(bool filter);
    void setGeneratedFilesFilterEnabled(bool filter);

private slots:
    void aboutToShowInSimpleTreeChanged(ProjectExplorer::FolderNode *node);
    void showInSimpleTreeChanged(ProjectExplorer::FolderNode *node);
    void foldersAboutToBeAdded(FolderNode *parentFolder, const QList<FolderNode *> &newFolders);
    void foldersAdded();
    void foldersAboutToBeRemoved(FolderNode *parentFolder, const QList<FolderNode *> &staleFolders);
    void foldersRemoved();
    void filesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles);
    void filesAdded();
    void filesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles);
    void filesRemoved();
    void nodeSortKeyAboutToChange(Node *node);
    void nodeSortKeyChanged();
    void nodeUpdated(ProjectExplorer::Node *node);

private:
    bool isHiddenByFilter(Node *node) const;
    FolderNode *nearestShownFolder(FolderNode *folder) const;
    void addShownFolderOrDescend(FolderNode *folder, const QSet<Node *> &excluded,
                                 QList<Node *> *shown) const;
    void collectShownFiles(FolderNode *folder, const QSet<Node *> &excluded,
                           QList<Node *> *files) const;
    void fillChildCache(FolderNode *parentNode) const;
    const QList<Node *> &cachedChildren(FolderNode *folder) const;
    int rowOf(FolderNode *folder, Node *node) const;
    void added(FolderNode *parentNode, const QList<Node *> &newNodeList);
    void removed(FolderNode *parentNode, const QList<Node *> &newNodeList);
    bool isSubset(const QList<Node *> &subset, const QList<Node *> &set, const char *warning) const;
    void resetAfterInconsistency(FolderNode *parentNode, const QList<Node *> &newNodeList);
    void dropCachedChildLists(const QList<FolderNode *> &folders);
    void moveAfterSortKeyChange(FolderNode *folder, Node *node);
    void resetCache();
    QList<Node *> unsortedChildNodes(FolderNode *parentNode, const QSet<Node *> &excluded) const;
    bool childNodesAfterFileChange(FolderNode *folder, const QList<FileNode *> &added,
                                   const QSet<Node *> &stale, QList<Node *> *nodes) const;

    bool m_simplifyTree = false;
    bool m_hideGenerated = true;
    SessionNode *m_sessionRoot;
    mutable QHash<FolderNode *, QList<Node *>> m_childNodes;
    Node *m_startupProjectNode = nullptr;
    FolderNode *m_pendingParentFolder = nullptr;
    QList<FileNode *> m_pendingNewFiles;
    Node *m_sortKeyNode = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
