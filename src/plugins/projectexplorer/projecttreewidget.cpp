/*
 * Shows the session's nodes as a tree and keeps its current row in step with the editor and with
 * renames. FlatModel maps between nodes and rows, and ProjectTree is told when the current row
 * changes. Some requests have to wait because their rows do not exist yet: the path of a renamed
 * file stays in m_pendingRenamedPath and saved expansions in m_pendingExpansions until
 * handleRowsInserted meets them. The static lookups compare nodes across all widgets in
 * s_instances, not just one.
 */
#include "projecttreewidget.h"

#include "flatmodel.h"
#include "node.h"
#include "project.h"
#include "projectnode.h"
#include "projecttree.h"
#include "projecttreeview.h"
#include "sessionmanager.h"
#include "sessionnode.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/itemviewfind.h>
#include <core/idocument.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace ProjectExplorer::Internal {

// Widgets enter at the end of their constructor and leave in their destructor, so
// collapsedAncestorCount finds only ones with a model and a view. The list does not own them.
static QList<ProjectTreeWidget *> s_instances;

static const char expandDataKey[] = "ProjectTree.ExpandData";

// Draws disabled nodes greyed; they stay selectable.
class ProjectTreeItemDelegate : public QStyledItemDelegate
{
public:
    explicit ProjectTreeItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}
    ~ProjectTreeItemDelegate() override = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The option is const, so a copy is changed. This affects the drawing only; the model's
        // flags are left alone.
        QStyleOptionViewItem opt = option;
        if (!index.data(FlatModel::NodeEnabledRole).toBool())
            opt.state &= ~QStyle::State_Enabled;
        QStyledItemDelegate::paint(painter, opt, index);
    }
};

ExpansionEntry ExpansionEntry::fromVariant(const QVariant &value)
{
    // toVariant makes a string list, but stored values can come back as a general list, so both
    // types are taken. The pair "/p/a.pro", "a" passes; three strings, or a string and a number,
    // do not.
    if (value.type() != QVariant::StringList && value.type() != QVariant::List)
        return {};
    const QVariantList list = value.toList();
    if (list.size() != 2 || list.at(0).type() != QVariant::String
            || list.at(1).type() != QVariant::String) {
        return {};
    }
    return {list.at(0).toString(), list.at(1).toString()};
}

ProjectTreeWidget::ProjectTreeWidget(QWidget *parent)
    : QWidget(parent)
{
    m_treeModel = new FlatModel(SessionManager::sessionNode(), this);
    if (Project *startup = SessionManager::startupProject())
        m_treeModel->setStartupProjectNode(startup->rootProjectNode());

    m_treeView = new ProjectTreeView;
    m_treeView->setModel(m_treeModel);
    // setItemDelegate() does not take ownership, so the delegate gets this widget as its parent.
    m_treeView->setItemDelegate(new ProjectTreeItemDelegate(this));
    setFocusProxy(m_treeView);
    initView();

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Core::ItemViewFind::createSearchableWrapper(
            m_treeView, Core::ItemViewFind::DarkColored,
            Core::ItemViewFind::FetchMoreWhileSearching));

    m_simplifyTreeAction = new QAction(tr("Simplify Tree"), this);
    // The checked states of both actions are set before connecting, so that building them does not
    // call the filter slots.
    m_simplifyTreeAction->setCheckable(true);
    m_simplifyTreeAction->setChecked(false);
    connect(m_simplifyTreeAction, &QAction::toggled, this, &ProjectTreeWidget::setProjectFilter);

    m_hideGeneratedAction = new QAction(tr("Hide Generated Files"), this);
    m_hideGeneratedAction->setCheckable(true);
    m_hideGeneratedAction->setChecked(true);
    connect(m_hideGeneratedAction, &QAction::toggled,
            this, &ProjectTreeWidget::setGeneratedFilesFilter);

    // Has to stay below setModel(): slots run in the order they were connected, so the view first
    // clears its own root and expansion, and initView then sets them up again.
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, &ProjectTreeWidget::initView);
    connect(m_treeModel, &FlatModel::renamed, this, &ProjectTreeWidget::handleRenamed);
    connect(m_treeView, &QAbstractItemView::activated, this, &ProjectTreeWidget::openItem);
    // The selection model is created by setModel(), so this connection must follow it and would
    // have to be made again for another model.
    connect(m_treeView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &ProjectTreeWidget::handleCurrentItemChange);
    connect(m_treeView, &QWidget::customContextMenuRequested,
            this, &ProjectTreeWidget::showContextMenu);

    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::singleProjectAdded,
            this, &ProjectTreeWidget::handleProjectAdded);
    connect(session, &SessionManager::startupProjectChanged,
            this, &ProjectTreeWidget::startupProjectChanged);
    // While a session loads, added projects are not expanded; once it is loaded, the saved rows
    // are expanded instead.
    connect(session, &SessionManager::aboutToLoadSession,
            this, &ProjectTreeWidget::disableAutoExpand);
    connect(session, &SessionManager::sessionLoaded, this, &ProjectTreeWidget::loadExpandData);
    connect(session, &SessionManager::aboutToSaveSession,
            this, &ProjectTreeWidget::saveExpandData);

    m_syncButton = new QToolButton(this);
    m_syncButton->setIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/linkicon.png")));
    m_syncButton->setCheckable(true);
    m_syncButton->setChecked(m_autoSynchronization);
    m_syncButton->setToolTip(tr("Synchronize with Editor"));
    // Unlike toggled, clicked is not emitted by setChecked(), so the call in
    // setAutoSynchronization does not lead back here.
    connect(m_syncButton, &QAbstractButton::clicked,
            this, &ProjectTreeWidget::toggleAutoSynchronization);

    // Needs the button to exist. The member starts as false, so this counts as a change and brings
    // the tree to the current document.
    setAutoSynchronization(true);

    s_instances.append(this);
    ProjectTree::registerWidget(this);
}

ProjectTreeWidget::~ProjectTreeWidget()
{
    s_instances.removeOne(this);
    ProjectTree::unregisterWidget(this);
}

Node *ProjectTreeWidget::nodeForFile(const Utils::FileName &fileName)
{
    return bestVisibleNode(SessionManager::nodesForFile(fileName.toString()));
}

// Files first, then the node that needs the fewest rows expanded to be seen.
Node *ProjectTreeWidget::bestVisibleNode(const QList<Node *> &nodeList)
{
    Node *best = nullptr;
    int bestCount = 0;
    for (Node *node : nodeList) {
        // A lower node type wins outright, and the count decides only between nodes of the same
        // type. On equal counts the earlier node stays; an empty list gives null.
        if (!best || node->nodeType() < best->nodeType()) {
            best = node;
            bestCount = collapsedAncestorCount(node);
            continue;
        }
        if (node->nodeType() > best->nodeType())
            continue;
        const int count = collapsedAncestorCount(node);
        if (count < bestCount) {
            best = node;
            bestCount = count;
        }
    }
    return best;
}

// Each widget walks its own model and view, so that a row collapsed in one
// side bar counts even when another one shows it.
int ProjectTreeWidget::collapsedAncestorCount(Node *node)
{
    int count = 0;
    for (ProjectTreeWidget *widget : qAsConst(s_instances)) {
        FlatModel *model = widget->m_treeModel;
        const QModelIndex root = widget->m_treeView->rootIndex();
        // The walk starts at the node's own row, which counts too. With one side bar, a file in an
        // expanded folder of an expanded project gives 1, for itself; in a collapsed folder it
        // gives 2, so bestVisibleNode prefers the first.
        for (QModelIndex index = model->indexOfNode(node); index.isValid() && index != root;
             index = model->parent(index)) {
            if (!widget->m_treeView->isExpanded(index))
                ++count;
        }
    }
    return count;
}

Node *ProjectTreeWidget::currentNode()
{
    return m_treeModel->nodeAtIndex(m_treeView->currentIndex());
}

void ProjectTreeWidget::sync(Node *node)
{
    if (m_autoSynchronization)
        selectNode(node);
}

void ProjectTreeWidget::selectNode(Node *node)
{
    const QModelIndex index = m_treeModel->indexOfNode(node);
    if (!index.isValid()) {
        // This clears the selection only; the view's current index stays.
        m_treeView->clearSelection();
        return;
    }
    // A row that is already current is not scrolled to, so the tree does not jump under the user.
    if (index == m_treeView->selectionModel()->currentIndex())
        return;
    m_treeView->setCurrentIndex(index);
    m_treeView->scrollTo(index);
}

void ProjectTreeWidget::setAutoSynchronization(bool sync)
{
    // Comes before the early return, so that the button agrees with the setting even when the
    // setting does not change.
    m_syncButton->setChecked(sync);
    if (sync == m_autoSynchronization)
        return;
    m_autoSynchronization = sync;
    if (!sync)
        return;
    // Switching on catches up with the editor at once, switching off leaves the row alone. Without
    // an editor manager or an open document the path is empty.
    Core::IDocument *document = Core::EditorManager::instance()
            ? Core::EditorManager::currentDocument() : nullptr;
    const Utils::FileName fileName = document ? document->filePath() : Utils::FileName();
    // The view's own row: the tree's current node follows the editor anyway.
    Node *current = currentNode();
    if (!current || current->path() != fileName)
        selectNode(nodeForFile(fileName));
}

void ProjectTreeWidget::toggleAutoSynchronization()
{
    setAutoSynchronization(!m_autoSynchronization);
}

void ProjectTreeWidget::editCurrentItem()
{
    // A new edit ends the wait for an earlier renamed file, which could otherwise take over the
    // current row when it turned up.
    m_pendingRenamedPath = Utils::FileName();
    const QModelIndex index = m_treeView->currentIndex();
    if (index.isValid())
        m_treeView->edit(index);
}

void ProjectTreeWidget::collapseAll()
{
    m_treeView->collapseAll();
}

void ProjectTreeWidget::setProjectFilter(bool filter)
{
    // Called by the action and also directly. After a direct call that changes the action, toggled
    // enters this slot once more with the same value; the second setChecked() changes nothing,
    // which ends the round.
    m_treeModel->setProjectFilterEnabled(filter);
    m_simplifyTreeAction->setChecked(filter);
}

void ProjectTreeWidget::setGeneratedFilesFilter(bool filter)
{
    m_treeModel->setGeneratedFilesFilterEnabled(filter);
    m_hideGeneratedAction->setChecked(filter);
}

void ProjectTreeWidget::handleCurrentItemChange(const QModelIndex &current)
{
    Q_UNUSED(current)
    ProjectTree::nodeChanged(this);
}

void ProjectTreeWidget::showContextMenu(const QPoint &pos)
{
    // Over empty space the index is invalid and the current row stays as it is.
    const QModelIndex index = m_treeView->indexAt(pos);
    // As in a file manager, the menu is for the row under the mouse: it
    // becomes the current and selected one first.
    if (index.isValid())
        m_treeView->setCurrentIndex(index);
    ProjectTree::showContextMenu(this, m_treeView->mapToGlobal(pos),
                                 m_treeModel->nodeAtIndex(index));
}

void ProjectTreeWidget::openItem(const QModelIndex &mainIndex)
{
    Node *node = m_treeModel->nodeAtIndex(mainIndex);
    if (!node || node->nodeType() != FileNodeType)
        return;
    Core::IEditor *editor = Core::EditorManager::openEditor(node->path().toString());
    // The editor can be null when opening fails. With a negative line the node gives no position
    // to go to.
    if (editor && node->line() >= 0)
        editor->gotoLine(node->line(), 0, true);
}

void ProjectTreeWidget::handleRenamed(const Utils::FileName &oldPath,
                                      const Utils::FileName &newPath)
{
    Q_UNUSED(oldPath)
    Node *current = currentNode();
    if (current && current->path() == newPath)
        return;
    // If no node has the new path yet, the path is kept for handleRowsInserted to look for among
    // later rows.
    Node *node = nodeForFile(newPath);
    if (node)
        m_treeView->setCurrentIndex(m_treeModel->indexOfNode(node));
    else
        m_pendingRenamedPath = newPath;
}

void ProjectTreeWidget::handleProjectAdded(Project *project)
{
    const QModelIndex index = m_treeModel->indexOfNode(project->rootProjectNode());
    if (m_expandNewProjects)
        m_treeView->expand(index);
    // The new project becomes current in any case, even while a session loads and it is left
    // unexpanded.
    m_treeView->setCurrentIndex(index);
    // This slot runs for each added project; without UniqueConnection every insertion would be
    // handled as many times as projects were added.
    connect(m_treeModel, &QAbstractItemModel::rowsInserted,
            this, &ProjectTreeWidget::handleRowsInserted, Qt::UniqueConnection);
}

void ProjectTreeWidget::handleRowsInserted(const QModelIndex &parent, int first, int last)
{
    Node *parentNode = m_treeModel->nodeAtIndex(parent);
    ORB_ASSERT(parentNode, return);
    // A saved expansion not applied at load is made up for when rows appear under its parent. It
    // is erased after use, so a row the user collapses later is not opened again by further
    // insertions.
    const auto it = m_pendingExpansions.find(entryOf(parent));
    if (it != m_pendingExpansions.end()) {
        m_treeView->expand(parent);
        m_pendingExpansions.erase(it);
    }
    if (m_pendingRenamedPath.isEmpty())
        return;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_treeModel->index(row, 0, parent);
        Node *node = m_treeModel->nodeAtIndex(index);
        if (node && node->path() == m_pendingRenamedPath) {
            // The renamed file has its row now. Clearing the path ends the wait, so later
            // insertions do not move the current row.
            m_treeView->setCurrentIndex(index);
            m_pendingRenamedPath = Utils::FileName();
            break;
        }
    }
}

void ProjectTreeWidget::startupProjectChanged(Project *project)
{
    m_treeModel->setStartupProjectNode(project ? project->rootProjectNode() : nullptr);
}

void ProjectTreeWidget::initView()
{
    // The top row stands for the session. As the view's root it is not drawn itself, and its
    // children become the top level.
    const QModelIndex sessionIndex = m_treeModel->index(0, 0);
    m_treeView->setRootIndex(sessionIndex);
    // The model may hand out rows in portions. All are fetched before the loop below, since rows
    // arriving later would not be expanded by it.
    while (m_treeModel->canFetchMore(sessionIndex))
        m_treeModel->fetchMore(sessionIndex);
    for (int row = 0; row < m_treeModel->rowCount(sessionIndex); ++row)
        m_treeView->expand(m_treeModel->index(row, 0, sessionIndex));
    selectNode(ProjectTree::currentNode());
}

ExpansionEntry ProjectTreeWidget::entryOf(const QModelIndex &index) const
{
    Node *node = m_treeModel->nodeAtIndex(index);
    if (!node)
        return {};
    return {node->path().toString(), node->displayName()};
}

void ProjectTreeWidget::disableAutoExpand()
{
    m_expandNewProjects = false;
}

void ProjectTreeWidget::loadExpandData()
{
    m_expandNewProjects = true;
    QSet<ExpansionEntry> entries;
    const QVariantList data = SessionManager::value(QLatin1String(expandDataKey)).toList();
    for (const QVariant &value : data)
        entries.insert(ExpansionEntry::fromVariant(value));
    // Values that fromVariant cannot read become the empty entry, which entryOf also gives for an
    // index without a node. Left in, it could match such an index.
    entries.remove(ExpansionEntry());
    restoreExpansion(m_treeView->rootIndex(), entries);
    // restoreExpansion has erased the entries it applied, so the rest belongs to rows it did not
    // reach. They replace whatever was still pending from before.
    m_pendingExpansions = entries;
}

void ProjectTreeWidget::restoreExpansion(const QModelIndex &index, QSet<ExpansionEntry> &entries)
{
    // A row without an entry ends the descent, so a saved row is reached only if the rows above it
    // were saved too.
    const auto it = entries.find(entryOf(index));
    if (it == entries.end())
        return;
    // Expanding comes before the rows are counted, because it can make the model fetch the
    // children.
    m_treeView->expand(index);
    entries.erase(it);
    const int rows = m_treeModel->rowCount(index);
    for (int row = 0; row < rows; ++row)
        restoreExpansion(m_treeModel->index(row, 0, index), entries);
}

void ProjectTreeWidget::saveExpandData()
{
    QVariantList data;
    collectExpansion(m_treeView->rootIndex(), &data);
    SessionManager::setValue(QLatin1String(expandDataKey), data);
}

void ProjectTreeWidget::collectExpansion(const QModelIndex &index, QVariantList *data) const
{
    ORB_ASSERT(data, return);
    // The root is written even when it does not count as expanded: restoreExpansion starts there
    // and would stop at once without its entry. Nothing is written for a collapsed row or below
    // it, so expanded rows inside it are not remembered.
    if (!m_treeView->isExpanded(index) && index != m_treeView->rootIndex())
        return;
    data->append(entryOf(index).toVariant());
    const int rows = m_treeModel->rowCount(index);
    for (int row = 0; row < rows; ++row)
        collectExpansion(m_treeModel->index(row, 0, index), data);
}

void ProjectTreeWidget::showMessage(Node *node, const QString &message)
{
    const QModelIndex index = m_treeModel->indexOfNode(node);
    m_treeView->setCurrentIndex(index);
    // Scrolling comes before visualRect(), whose result depends on the scroll position; the tip
    // would otherwise appear where the row used to be.
    m_treeView->scrollTo(index);
    const QPoint pos = m_treeView->mapToGlobal(m_treeView->visualRect(index).bottomLeft())
            - Utils::ToolTip::tipOffset();
    Utils::ToolTip::show(pos, message);
}

} // namespace ProjectExplorer::Internal
