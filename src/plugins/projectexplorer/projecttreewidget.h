#pragma once

#include <utils/fileutils.h>

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QToolButton;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Node;
class Project;

namespace Internal {

class FlatModel;
class ProjectTreeView;

// A row that was expanded, known by its node's path and display name, so that
// it can be found again after the session is loaded anew.
struct ExpansionEntry
{
    QString path;
    QString displayName;

    bool operator==(const ExpansionEntry &other) const
    {
        return path == other.path && displayName == other.displayName;
    }

    QVariant toVariant() const { return QStringList{path, displayName}; }
    // Anything but a list of two strings gives the entry of two empty strings.
    static ExpansionEntry fromVariant(const QVariant &value);
};

inline uint qHash(const ExpansionEntry &entry)
{
    return qHash(entry.path) ^ qHash(entry.displayName);
}

// The Projects side bar: the open projects as a tree that follows the current
// editor, opens and renames files and keeps its expanded rows in the session.
class ProjectTreeWidget : public QWidget
{
    Q_OBJECT
    // Restores the filter switches through the same slots as the actions.
    friend class ProjectTreeWidgetFactory;

public:
    explicit ProjectTreeWidget(QWidget *parent = nullptr);
    ~ProjectTreeWidget() override;

    void setAutoSynchronization(bool sync);
    bool isAutoSynchronizing() const { return m_autoSynchronization; }
    QToolButton *syncButton() const { return m_syncButton; }
    QAction *simplifyTreeAction() const { return m_simplifyTreeAction; }
    QAction *hideGeneratedFilesAction() const { return m_hideGeneratedAction; }
    ProjectTreeView *treeView() const { return m_treeView; }
    FlatModel *model() const { return m_treeModel; }

    Node *currentNode();
    void sync(Node *node);
    void selectNode(Node *node);
    void showMessage(Node *node, const QString &message);

    static Node *nodeForFile(const Utils::FileName &fileName);
    static Node *bestVisibleNode(const QList<Node *> &nodeList);
    static int collapsedAncestorCount(Node *node);

public slots:
    void toggleAutoSynchronization();
    void editCurrentItem();
    void collapseAll();

private slots:
    void setProjectFilter(bool filter);
    void setGeneratedFilesFilter(bool filter);
    void handleCurrentItemChange(const QModelIndex &current);
    void showContextMenu(const QPoint &pos);
    void openItem(const QModelIndex &mainIndex);
    void handleProjectAdded(ProjectExplorer::Project *project);
    void startupProjectChanged(ProjectExplorer::Project *project);
    void initView();
    void loadExpandData();
    void saveExpandData();
    void disableAutoExpand();

private:
    void handleRenamed(const Utils::FileName &oldPath, const Utils::FileName &newPath);
    void handleRowsInserted(const QModelIndex &parent, int first, int last);
    void restoreExpansion(const QModelIndex &index, QSet<ExpansionEntry> &entries);
    void collectExpansion(const QModelIndex &index, QVariantList *data) const;
    ExpansionEntry entryOf(const QModelIndex &index) const;

    QSet<ExpansionEntry> m_pendingExpansions;
    ProjectTreeView *m_treeView = nullptr;
    FlatModel *m_treeModel = nullptr;
    QAction *m_simplifyTreeAction = nullptr;
    QAction *m_hideGeneratedAction = nullptr;
    QToolButton *m_syncButton = nullptr;
    bool m_autoSynchronization = false;
    bool m_expandNewProjects = true;
    Utils::FileName m_pendingRenamedPath;
};

} // namespace Internal
} // namespace ProjectExplorer
