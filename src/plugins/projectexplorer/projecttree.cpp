/*
 * Decides which node and project are current and announces them. Focus, editor and session changes
 * lead to updateFromFocus(), which takes the row of a focused view or else looks up the current
 * editor's file; both routes end in update(), where the pair is stored and its signals are
 * emitted. Changes of the node tree arrive through the static emit functions, whose before and
 * after calls share lists and flags, so that a current node can be found or replaced once the
 * change is done.
 */
#include "projecttree.h"

#include "filenode.h"
#include "findnodesforfilevisitor.h"
#include "foldernode.h"
#include "project.h"
#include "projectnode.h"
#include "projecttreewidget.h"
#include "sessionmanager.h"
#include "sessionnode.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/iversioncontrol.h>
#include <core/modemanager.h>
#include <core/navigationwidget.h>
#include <core/vcsmanager.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QMenu>

namespace ProjectExplorer {

using Internal::ProjectTreeWidget;

// Null before the constructor has run and after the destructor; in that time node announcements
// are dropped, and the current node and project read as null.
static ProjectTree *s_instance = nullptr;

static Core::IDocument *currentDocument()
{
    return Core::EditorManager::instance() ? Core::EditorManager::currentDocument() : nullptr;
}

static Utils::FileName currentDocumentPath()
{
    Core::IDocument *document = currentDocument();
    return document ? document->filePath() : Utils::FileName();
}

ProjectTree::ProjectTree(QObject *parent)
    : QObject(parent)
{
    ORB_CHECK(!s_instance);
    s_instance = this;

    if (Core::EditorManager *editorManager = Core::EditorManager::instance()) {
        connect(editorManager, &Core::EditorManager::currentEditorChanged,
                this, [this] { updateFromFocus(); });
    }
    // The cast fails in a process with a plain QCoreApplication, where there is no widget focus to
    // follow.
    if (auto app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_focusConnection = connect(app, &QApplication::focusChanged,
                                    this, [this] { updateFromFocus(); });
    }
    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::projectAdded, this, &ProjectTree::sessionChanged);
        connect(session, &SessionManager::projectRemoved, this, &ProjectTree::sessionChanged);
        connect(session, &SessionManager::startupProjectChanged,
                this, &ProjectTree::sessionChanged);
    }
}

ProjectTree::~ProjectTree()
{
    // A tree created later would have taken over the pointer, so a tree clears it only while it is
    // still the registered one.
    if (s_instance == this)
        s_instance = nullptr;
}

ProjectTree *ProjectTree::instance()
{
    return s_instance;
}

Node *ProjectTree::currentNode()
{
    return s_instance ? s_instance->m_currentNode : nullptr;
}

Project *ProjectTree::currentProject()
{
    return s_instance ? s_instance->m_currentProject.data() : nullptr;
}

bool ProjectTree::isInNodeHierarchy(Node *n)
{
    const SessionNode *root = SessionManager::sessionNode();
    if (!root)
        return false;
    for (const Node *node = n; node; node = node->parentFolderNode()) {
        if (node == root)
            return true;
    }
    return false;
}

void ProjectTree::registerWidget(ProjectTreeWidget *widget)
{
    ORB_ASSERT(s_instance && widget, return);
    s_instance->m_projectTreeWidgets.append(widget);
    // A view that already has the focus causes no focus change after registering, so its row is
    // taken right here.
    if (s_instance->hasFocus(widget))
        s_instance->updateFromProjectTreeWidget(widget);
}

void ProjectTree::unregisterWidget(ProjectTreeWidget *widget)
{
    if (!s_instance)
        return;
    // Asked before the menu pointer is cleared: a view that counts as focused only through its
    // open menu would otherwise look unfocused, and the fallback to the editor would not happen.
    const bool hadFocus = s_instance->hasFocus(widget);
    s_instance->m_projectTreeWidgets.removeOne(widget);
    // The menu's hiding comes later, through the event loop.
    if (s_instance->m_focusForContextMenu == widget)
        s_instance->m_focusForContextMenu = nullptr;
    if (hadFocus)
        s_instance->updateFromDocumentManager();
}

void ProjectTree::nodeChanged(ProjectTreeWidget *widget)
{
    // A row that moves in a view without focus is ignored, so it cannot override the focused view
    // or the editor.
    if (s_instance && s_instance->hasFocus(widget))
        s_instance->updateFromProjectTreeWidget(widget);
}

bool ProjectTree::hasFocus(ProjectTreeWidget *widget) const
{
    if (!widget)
        return false;
    // focusWidget() names the child that last asked for the focus, even while another window is
    // active, so hasFocus() has to confirm it.
    QWidget *focusChild = widget->focusWidget();
    return (focusChild && focusChild->hasFocus()) || widget == m_focusForContextMenu;
}

bool ProjectTree::anyViewHasKeyboardFocus() const
{
    // Unlike hasFocus(), an open context menu does not count here.
    for (ProjectTreeWidget *widget : m_projectTreeWidgets) {
        if (widget->hasFocus())
            return true;
    }
    return false;
}

void ProjectTree::updateFromFocus(bool invalidCurrentNode)
{
    // The view with the open menu wins over the list, even when another view has the keyboard
    // focus.
    ProjectTreeWidget *focused = m_focusForContextMenu;
    if (!focused) {
        for (ProjectTreeWidget *widget : qAsConst(m_projectTreeWidgets)) {
            if (hasFocus(widget)) {
                focused = widget;
                break;
            }
        }
    }
    if (focused)
        updateFromProjectTreeWidget(focused);
    else
        updateFromDocumentManager(invalidCurrentNode);
}

void ProjectTree::updateFromProjectTreeWidget(ProjectTreeWidget *widget)
{
    // Goes to update() directly, without the sync() of updateFromNode(): following one view leaves
    // the rows of the others as they are.
    Node *node = widget->currentNode();
    update(node, node ? SessionManager::projectForNode(node) : nullptr);
}

void ProjectTree::updateFromDocumentManager(bool invalidCurrentNode)
{
    const Utils::FileName fileName = currentDocumentPath();
    Node *node = nullptr;
    // One file can have several nodes, for example in two projects. A current node that still
    // matches is kept, instead of jumping to the one nodeForFile() picks. With invalidCurrentNode
    // the test stops before path(), because the stored node may already be deleted.
    if (!invalidCurrentNode && m_currentNode && m_currentNode->path() == fileName)
        node = m_currentNode;
    else
        node = ProjectTreeWidget::nodeForFile(fileName);
    updateFromNode(node);
}

void ProjectTree::updateFromNode(Node *node)
{
    // With a node, the project is the node's own; a file without a node, or no open document at
    // all, leaves the startup project as the current one.
    Project *project = node ? SessionManager::projectForNode(node)
                            : SessionManager::startupProject();
    update(node, project);
    // The loop runs over a copy, so a view that registers or unregisters during sync() cannot
    // invalidate it.
    const QList<ProjectTreeWidget *> widgets = m_projectTreeWidgets;
    for (ProjectTreeWidget *widget : widgets)
        widget->sync(node);
}

void ProjectTree::update(Node *node, Project *project)
{
    // Worked out before m_currentProject is overwritten, since the signals at the end still depend
    // on it.
    const bool projectChanged = project != m_currentProject;
    if (projectChanged) {
        // The guarded pointer is null if the old project has been deleted; its connections went
        // away with it.
        if (m_currentProject) {
            disconnect(m_currentProject, &Project::projectContextUpdated,
                       this, &ProjectTree::updateContext);
            disconnect(m_currentProject, &Project::projectLanguagesUpdated,
                       this, &ProjectTree::updateContext);
        }
        m_currentProject = project;
        if (project) {
            connect(project, &Project::projectContextUpdated, this, &ProjectTree::updateContext);
            connect(project, &Project::projectLanguagesUpdated, this, &ProjectTree::updateContext);
        }
    }

    // A document without a node may lie outside the projects, so it is checked whenever it reports
    // a change. update() can run many times for the same document, and the unique connection keeps
    // that to one check per change.
    if (!node) {
        if (Core::IDocument *document = currentDocument()) {
            connect(document, &Core::IDocument::changed,
                    this, &ProjectTree::updateExternalFileWarning, Qt::UniqueConnection);
        }
    }

    // The new project is stored already, so a listener that asks for currentProject() gets the
    // same one as the signal carries. The node is replaced before it is announced and before
    // sessionChanged() below, which reads it again through updateFromFocus().
    if (node != m_currentNode) {
        m_currentNode = node;
        emit currentNodeChanged(node, project);
    }

    if (projectChanged) {
        emit currentProjectChanged(m_currentProject);
        // This comes back to update() through updateFromFocus(). As the project is stored by now,
        // a nested call for the same project sees no change and the recursion ends.
        sessionChanged();
        updateContext();
    }
}

void ProjectTree::sessionChanged()
{
    // The current project goes before the startup project: with /p/a current and /p/b as startup,
    // new files default to /p/a. With neither, the location passed on is empty.
    QString location;
    if (m_currentProject)
        location = m_currentProject->projectDirectory().toString();
    else if (Project *startup = SessionManager::startupProject())
        location = startup->projectDirectory().toString();
    Core::DocumentManager::setDefaultLocationForNewFiles(location);
    updateFromFocus();
}

void ProjectTree::updateContext()
{
    // The previous contexts are handed over along with the new ones, so that exactly what the last
    // call added can be replaced. Without a project the new set is empty.
    const Core::Context oldContext = m_lastProjectContext;
    Core::Context newContext;
    if (m_currentProject) {
        newContext.add(m_currentProject->projectContext());
        newContext.add(m_currentProject->projectLanguages());
    }
    m_lastProjectContext = newContext;
    Core::ICore::updateAdditionalContexts(oldContext, newContext, Core::ICore::ContextPriority::Low);
}

void ProjectTree::updateExternalFileWarning()
{
    // sender() yields the document only while this runs as a slot of its signal.
    auto document = qobject_cast<Core::IDocument *>(sender());
    if (!document || document->filePath().isEmpty())
        return;
    Core::InfoBar *infoBar = document->infoBar();
    const Core::Id externalFileId("ExternalFile");
    // The warning belongs to documents with unsaved edits: saving or undoing back to the saved
    // state takes it away again.
    if (!document->isModified()) {
        infoBar->removeInfo(externalFileId);
        return;
    }
    // Leaves before the directory and version control lookups if the bar would not take the entry
    // anyway.
    if (!infoBar->canInfoBeAdded(externalFileId))
        return;
    const QList<Project *> projects = SessionManager::projects();
    if (projects.isEmpty())
        return;
    const Utils::FileName fileName = document->filePath();
    // One project that covers the file is enough to stay silent, either by its directory or by the
    // checkout around it. With the project in /src/app and a checkout at /src, the file
    // /src/lib/a.cpp is not below /src/app but is below /src, so no warning appears; /tmp/a.cpp
    // matches neither and gets one if no other project covers it.
    for (Project *project : projects) {
        const Utils::FileName projectDir = project->projectDirectory();
        if (projectDir.isEmpty())
            continue;
        if (fileName.isChildOf(projectDir))
            return;
        QString topLevel;
        if (Core::VcsManager::instance()
                && Core::VcsManager::findVersionControlForDirectory(projectDir.toString(),
                                                                    &topLevel)
                && fileName.isChildOf(Utils::FileName::fromString(topLevel))) {
            return;
        }
    }
    infoBar->addInfo(Core::InfoBarEntry(
            externalFileId, tr("<b>Warning:</b> This file is outside the project directory."),
            Core::InfoBarEntry::GlobalSuppressionOn));
}

// A project node directly below the session node gets the project menu, and one nested deeper the
// subproject menu. The flag tells the caller that a node type has no case here, apart from the id
// that is returned.
static Core::Id contextMenuId(Node *node, bool *known)
{
    *known = true;
    switch (node->nodeType()) {
    case SessionNodeType:
        return "Project.Menu.Session";
    case ProjectNodeType:
        if (node->parentFolderNode() == SessionManager::sessionNode())
            return "Project.Menu.Project";
        return "Project.Menu.SubProject";
    case FolderNodeType:
    case VirtualFolderNodeType:
        return "Project.Menu.Folder";
    case FileNodeType:
        return "Project.Menu.File";
    }
    *known = false;
    return Core::Id();
}

void ProjectTree::showContextMenu(ProjectTreeWidget *focus, const QPoint &globalPos, Node *node)
{
    ORB_ASSERT(s_instance, return);
    if (!node)
        node = SessionManager::sessionNode();
    ORB_ASSERT(node, return);
    // The session node belongs to no single project, so listeners of aboutToShowContextMenu() get
    // a null project for it.
    Project *project = node->nodeType() == SessionNodeType ? nullptr
                                                           : SessionManager::projectForNode(node);
    // While its menu is open the view counts as focused: the entries are
    // built for, and act on, its current row, with or without keyboard focus.
    s_instance->m_focusForContextMenu = focus;
    if (focus)
        s_instance->updateFromProjectTreeWidget(focus);
    // Sent after the current node has been updated and before the menu is tested for entries, so
    // listeners can still adjust its actions.
    emit s_instance->aboutToShowContextMenu(project, node);
    bool known = false;
    const Core::Id menuId = contextMenuId(node, &known);
    if (!known) {
        qWarning("ProjectExplorerPlugin::showContextMenu - Missing handler for node type");
        // Each exit without a popup has to clear the pointer itself: no menu hides later to do it,
        // and the view would go on counting as focused.
        s_instance->m_focusForContextMenu = nullptr;
        return;
    }
    Core::ActionContainer *container = Core::ActionManager::actionContainer(menuId);
    QMenu *menu = container ? container->menu() : nullptr;
    if (!menu || menu->actions().isEmpty()) {
        s_instance->m_focusForContextMenu = nullptr;
        return;
    }
    // QMenu announces its hiding before the chosen action triggers. The queued call therefore
    // clears the pointer only afterwards, and collapseAll() still finds its view. The connection
    // is unique because the container's menu is used again for later clicks.
    connect(menu, &QMenu::aboutToHide, s_instance, &ProjectTree::hideContextMenu,
            Qt::ConnectionType(Qt::UniqueConnection | Qt::QueuedConnection));
    menu->popup(globalPos);
}

void ProjectTree::hideContextMenu()
{
    m_focusForContextMenu = nullptr;
}

void ProjectTree::highlightProject(Project *project, const QString &message)
{
    ORB_ASSERT(project, return);
    Core::ModeManager::activateMode("Edit");
    // Without a navigation widget, or if it gives no project tree view, only the mode is switched
    // and the message is not shown.
    Core::NavigationWidget *navigation = Core::NavigationWidget::instance();
    QWidget *widget = navigation ? navigation->activateSubWidget("Projects") : nullptr;
    if (auto projectTreeWidget = qobject_cast<ProjectTreeWidget *>(widget))
        projectTreeWidget->showMessage(project->rootProjectNode(), message);
}

void ProjectTree::collapseAll()
{
    // Works on the view whose context menu is open; called at another time it does nothing.
    if (s_instance && s_instance->m_focusForContextMenu)
        s_instance->m_focusForContextMenu->collapseAll();
}

void ProjectTree::aboutToShutDown()
{
    if (!s_instance)
        return;
    // Cut before the state is reset, since widgets that lose the focus while the windows close
    // would otherwise keep choosing a new current node.
    disconnect(s_instance->m_focusConnection);
    s_instance->update(nullptr, nullptr);
}

// Nothing is announced without a tree to hold the node, or for a detached subtree.
static ProjectTree *announcerFor(Node *node)
{
    return s_instance && ProjectTree::isInNodeHierarchy(node) ? s_instance : nullptr;
}

void ProjectTree::emitFilesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles)
{
    if (ProjectTree *tree = announcerFor(folder)) {
        // Kept until emitFilesAdded(), which is told only the folder and not the files.
        tree->m_filesAdded = newFiles;
        emit tree->filesAboutToBeAdded(folder, newFiles);
    }
}

void ProjectTree::emitFilesAdded(FolderNode *folder)
{
    if (ProjectTree *tree = announcerFor(folder)) {
        // The views hear of the new files first, because filesAddedDone() may then sync them to
        // one of these files.
        emit tree->filesAdded();
        tree->filesAddedDone();
    }
}

// A file of the current editor that shows up makes its node current.
void ProjectTree::filesAddedDone()
{
    // Taken over and cleared first, so the member is already empty when updateFromNode() lets
    // listeners run.
    const QList<FileNode *> added = m_filesAdded;
    m_filesAdded.clear();
    // New files only fill a gap: a view in use or an existing current node keeps its place.
    if (anyViewHasKeyboardFocus() || m_currentNode)
        return;
    const Utils::FileName fileName = currentDocumentPath();
    for (FileNode *file : added) {
        if (file->path() == fileName) {
            updateFromNode(file);
            return;
        }
    }
}

void ProjectTree::emitFilesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles)
{
    if (ProjectTree *tree = announcerFor(folder)) {
        Node *current = tree->m_currentNode;
        // The node still exists at this point, so it is only marked here and replaced after the
        // removal. The file node test comes first because the cast is valid for file nodes only.
        if (current && current->asFileNode()
                && staleFiles.contains(static_cast<FileNode *>(current))) {
            tree->m_resetCurrentNodeFile = true;
        }
        emit tree->filesAboutToBeRemoved(folder, staleFiles);
    }
}

void ProjectTree::emitFilesRemoved(FolderNode *folder)
{
    if (ProjectTree *tree = announcerFor(folder)) {
        emit tree->filesRemoved();
        if (tree->m_resetCurrentNodeFile) {
            // The old node may be deleted by now; true keeps its path from being read when the
            // replacement is looked up.
            tree->updateFromFocus(true);
            tree->m_resetCurrentNodeFile = false;
        }
    }
}

void ProjectTree::emitFoldersAboutToBeAdded(FolderNode *parentFolder,
                                            const QList<FolderNode *> &newFolders)
{
    if (ProjectTree *tree = announcerFor(parentFolder)) {
        tree->m_foldersAdded = newFolders;
        emit tree->foldersAboutToBeAdded(parentFolder, newFolders);
    }
}

void ProjectTree::emitFoldersAdded(FolderNode *parentFolder)
{
    if (ProjectTree *tree = announcerFor(parentFolder)) {
        emit tree->foldersAdded();
        tree->foldersAddedDone();
    }
}

void ProjectTree::foldersAddedDone()
{
    const QList<FolderNode *> added = m_foldersAdded;
    m_foldersAdded.clear();
    if (anyViewHasKeyboardFocus() || m_currentNode)
        return;
    // The file may sit at any depth below a new folder, so each subtree is searched, unlike the
    // flat list in filesAddedDone(). If there is no match, no node becomes current.
    FindNodesForFileVisitor finder(currentDocumentPath());
    for (FolderNode *folder : added)
        folder->accept(&finder);
    if (Node *node = ProjectTreeWidget::bestVisibleNode(finder.nodes()))
        updateFromNode(node);
}

void ProjectTree::emitFoldersAboutToBeRemoved(FolderNode *parentFolder,
                                              const QList<FolderNode *> &staleFolders)
{
    if (ProjectTree *tree = announcerFor(parentFolder)) {
        Node *node = tree->m_currentNode;
        // Removing a folder takes everything below it along, so the ancestors count too. With
        // a.cpp in src/ui current and src going away, the walk passes a.cpp and ui, finds src in
        // the list and sets the flag.
        for (; node; node = node->parentFolderNode()) {
            if (node->asFolderNode() && staleFolders.contains(node->asFolderNode())) {
                tree->m_resetCurrentNodeFolder = true;
                break;
            }
        }
        emit tree->foldersAboutToBeRemoved(parentFolder, staleFolders);
    }
}

void ProjectTree::emitFoldersRemoved(FolderNode *parentFolder)
{
    if (ProjectTree *tree = announcerFor(parentFolder)) {
        emit tree->foldersRemoved();
        if (tree->m_resetCurrentNodeFolder) {
            // As with files, the lookup must not touch the old node, which may have gone with its
            // folder.
            tree->updateFromFocus(true);
            tree->m_resetCurrentNodeFolder = false;
        }
    }
}

void ProjectTree::emitNodeSortKeyAboutToChange(Node *node)
{
    // Listeners that need the node afterwards have to remember it from this signal, since
    // nodeSortKeyChanged() carries none.
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeSortKeyAboutToChange(node);
}

void ProjectTree::emitNodeSortKeyChanged(Node *node)
{
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeSortKeyChanged();
}

void ProjectTree::emitNodeUpdated(Node *node)
{
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeUpdated(node);
}

} // namespace ProjectExplorer
