/*
 * Connects resource files to the rest of the program through two sets of actions, both set up in
 * initialize(). Undo, redo and refresh belong to the resource editor's context and are passed on
 * to the current ResourceEditorW. The others work on the project tree's current node:
 * updateContextActions() shows and enables them whenever that node changes, and the slots look the
 * node up again when triggered, since nothing is remembered between the two. The slots that ask in
 * a dialog first check the node once more before they use it.
 */
#include "resourceeditorplugin.h"

#include "qrceditor/qrceditor.h"
#include "resourceeditorfactory.h"
#include "resourceeditorw.h"
#include "resourcefilenode.h"
#include "resourcefoldernode.h"
#include "resourcetoplevelnode.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreefileoperations.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/parameteraction.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QUndoStack>

// Q_INIT_RESOURCE declares a function: it must not stand in a namespace.
static void initResourceEditorResources()
{
    Q_INIT_RESOURCE(resourceeditor);
}

namespace {
// Also registered where the plugin is only linked, as by the project managers.
const struct ResourceEditorResources
{
    // Runs during static initialisation, so the compiled-in files are there before initialize()
    // reads the MIME types from ":/resourceeditor/".
    ResourceEditorResources() { initResourceEditorResources(); }
} resourceEditorResources;
} // namespace

using namespace ProjectExplorer;

namespace ResourceEditor::Internal {

namespace {

// The same text as the context ResourceEditorFactory gives its editors; the two have to stay equal
// for the undo, redo and refresh actions to apply there.
const char resourceEditorContext[] = "Qt4.ResourceEditor";

// While a dialog asks, the tree may be rebuilt (the file changed on disk)
// and the node asked about deleted: only a node still current is used.
bool isStillCurrent(const Node *node)
{
    // Compares the addresses only. The node may already be deleted, so it must not be dereferenced
    // before this has returned true.
    return ProjectTree::currentNode() == node;
}

} // namespace

// Used modally from the stack by the prefix slots, which read prefix() and lang() after exec() has
// returned; the line edits live as long as the dialog.
PrefixLangDialog::PrefixLangDialog(const QString &title, const QString &prefix,
                                   const QString &lang, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto layout = new QFormLayout(this);
    m_prefixLineEdit = new QLineEdit(this);
    m_prefixLineEdit->setText(prefix);
    layout->addRow(tr("Prefix:"), m_prefixLineEdit);
    m_langLineEdit = new QLineEdit(this);
    m_langLineEdit->setText(lang);
    layout->addRow(tr("Language:"), m_langLineEdit);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                        Qt::Horizontal, this);
    layout->addWidget(buttons);
    // Ok accepts whatever was typed, an empty prefix included. It is the callers that treat an
    // empty prefix like a cancelled dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString PrefixLangDialog::prefix() const
{
    return m_prefixLineEdit->text();
}

QString PrefixLangDialog::lang() const
{
    return m_langLineEdit->text();
}

bool ResourceEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    Utils::MimeDatabase::addMimeTypes(QLatin1String(":/resourceeditor/ResourceEditor.mimetypes.xml"));
    addAutoReleasedObject(new ResourceEditorFactory(this));

    const Core::Context editorContext(resourceEditorContext);
    m_undoAction = new QAction(tr("&Undo"), this);
    m_redoAction = new QAction(tr("&Redo"), this);
    m_refreshAction = new QAction(tr("Recheck Existence of Referenced Files"), this);
    // All three are registered for the editor's context alone, and their slots expect a resource
    // editor to be the current one.
    Core::ActionManager::registerAction(m_undoAction, "Vortane.Undo", editorContext);
    Core::ActionManager::registerAction(m_redoAction, "Vortane.Redo", editorContext);
    Core::ActionManager::registerAction(m_refreshAction, "ResourceEditor.Refresh", editorContext);
    connect(m_undoAction, &QAction::triggered, this, &ResourceEditorPlugin::onUndo);
    connect(m_redoAction, &QAction::triggered, this, &ResourceEditorPlugin::onRedo);
    connect(m_refreshAction, &QAction::triggered, this, &ResourceEditorPlugin::onRefresh);

    const Core::Context projectTreeContext("ProjectExplorer.ProjectTreeContext");
    Core::ActionContainer *folderContextMenu
            = Core::ActionManager::actionContainer("Project.Menu.Folder");
    Core::ActionContainer *fileContextMenu
            = Core::ActionManager::actionContainer("Project.Menu.File");
    // Does what the tree actions have in common: registers the action for the project tree's
    // context, puts it into the menu and connects its slot. The command is returned for callers
    // that need to set an attribute on it. The lambda captures by reference, so it must not
    // outlive initialize().
    const auto addTreeAction = [&](QAction *action, const char *id,
                                   Core::ActionContainer *menu, const char *group,
                                   void (ResourceEditorPlugin::*slot)()) {
        Core::Command *command
                = Core::ActionManager::registerAction(action, id, projectTreeContext);
        // A menu that does not exist only costs the menu entry; the command and the slot are still
        // set up.
        if (menu)
            menu->addAction(command, group);
        connect(action, &QAction::triggered, this, slot);
        return command;
    };
    // Also names the place where the Open With submenu is inserted further down.
    const char filesGroup[] = "ProjectFolder.Group.Files";
    m_addPrefix = new QAction(tr("Add Prefix..."), this);
    addTreeAction(m_addPrefix, "ResourceEditor.AddPrefix", folderContextMenu, filesGroup,
                  &ResourceEditorPlugin::addPrefixContextMenu);
    m_renamePrefix = new QAction(tr("Change Prefix..."), this);
    addTreeAction(m_renamePrefix, "ResourceEditor.RenamePrefix", folderContextMenu, filesGroup,
                  &ResourceEditorPlugin::renamePrefixContextMenu);
    m_removePrefix = new QAction(tr("Remove Prefix..."), this);
    addTreeAction(m_removePrefix, "ResourceEditor.RemovePrefix", folderContextMenu, filesGroup,
                  &ResourceEditorPlugin::removePrefixContextMenu);
    m_removeNonExisting = new QAction(tr("Remove Missing Files"), this);
    addTreeAction(m_removeNonExisting, "RessourceEditor.RemoveNonExistign", folderContextMenu,
                  filesGroup, &ResourceEditorPlugin::removeNonExisting);
    m_renameResourceFile = new QAction(tr("Rename..."), this);
    addTreeAction(m_renameResourceFile, "ResourceEditor.RenameFile", folderContextMenu,
                  filesGroup, &ResourceEditorPlugin::renameFileContextMenu);
    m_removeResourceFile = new QAction(tr("Remove File..."), this);
    addTreeAction(m_removeResourceFile, "ResourceEditor.RemoveFile", folderContextMenu,
                  filesGroup, &ResourceEditorPlugin::removeFileContextMenu);
    m_openInEditor = new QAction(tr("Open in Editor"), this);
    addTreeAction(m_openInEditor, "ResourceEditor.OpenEditor", folderContextMenu, filesGroup,
                  &ResourceEditorPlugin::openEditorContextMenu);

    // Starts without a path; updateContextActions() fills in %1 for each file node. With a
    // qrcPath() of /images/a.png the entry reads: Copy path ":/images/a.png".
    m_copyPath = new Utils::ParameterAction(QString(), tr("Copy path \"%1\""),
                                            Utils::ParameterAction::AlwaysEnabled, this);
    // The text of this action changes with the node, so its command is told to follow it. The
    // actions added above keep a fixed text and need no such attribute.
    addTreeAction(m_copyPath, "ResourceEditor.CopyPath", fileContextMenu,
                  "ProjectFile.Group.Other", &ResourceEditorPlugin::copyPathContextMenu)
            ->setAttribute(Core::Command::CA_UpdateText);
    m_copyUrl = new Utils::ParameterAction(QString(), tr("Copy url \"%1\""),
                                           Utils::ParameterAction::AlwaysEnabled, this);
    addTreeAction(m_copyUrl, "ResourceEditor.CopyUrl", fileContextMenu,
                  "ProjectFile.Group.Other", &ResourceEditorPlugin::copyUrlContextMenu)
            ->setAttribute(Core::Command::CA_UpdateText);

    // Without the folder menu there is nothing to hang the submenu on and m_openWithMenu stays
    // null, which is why updateContextActions() tests it.
    if (folderContextMenu) {
        QMenu *folderMenu = folderContextMenu->menu();
        m_openWithMenu = new QMenu(tr("Open With"), folderMenu);
        // QMenu::insertMenu() puts the submenu before the given action, so it lands at the insert
        // position of the files group and not at the end of the menu.
        folderMenu->insertMenu(folderContextMenu->insertLocation(filesGroup),
                               m_openWithMenu);
    }

    // No node has been reported to this plugin yet. These stay disabled until
    // updateContextActions() finds a node they fit.
    for (QAction *action : {m_addPrefix, m_removePrefix, m_renamePrefix, m_removeNonExisting,
                            m_renameResourceFile, m_removeResourceFile}) {
        action->setEnabled(false);
    }
    connect(ProjectTree::instance(), &ProjectTree::currentNodeChanged, this,
            &ResourceEditorPlugin::updateContextActions);
    // One pair of actions serves every resource editor, each with a history
    // of its own: the one that becomes current says what it can do.
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged, this,
            [this](Core::IEditor *editor) {
        // For an editor of another kind the cast gives null and both actions keep the state they
        // had.
        if (auto resourceEditor = qobject_cast<ResourceEditorW *>(editor)) {
            // Changes made while this editor was in the background were dropped by
            // onUndoStackChanged(), so the state is read afresh from the history.
            const QUndoStack *history = resourceEditor->resourceEditor()->commandHistory();
            onUndoStackChanged(resourceEditor, history->canUndo(), history->canRedo());
        }
    });
    return true;
}

void ResourceEditorPlugin::extensionsInitialized()
{
}

// Called by every resource editor whose history changes, and on a switch of editors. Only the
// current editor may set the shared actions; otherwise a background document could enable Undo for
// a document with nothing to undo.
void ResourceEditorPlugin::onUndoStackChanged(ResourceEditorW *editor, bool canUndo,
                                              bool canRedo)
{
    if (editor != Core::EditorManager::currentEditor())
        return;
    m_undoAction->setEnabled(canUndo);
    m_redoAction->setEnabled(canRedo);
}

// Gives null, after a failed assertion, when the current editor is not a resource editor. The
// callers therefore test the result before they pass the action on.
ResourceEditorW *ResourceEditorPlugin::currentEditor() const
{
    auto editor = qobject_cast<ResourceEditorW *>(Core::EditorManager::currentEditor());
    ORB_ASSERT(editor, return nullptr);
    return editor;
}

void ResourceEditorPlugin::onUndo()
{
    if (ResourceEditorW *editor = currentEditor())
        editor->onUndo();
}

void ResourceEditorPlugin::onRedo()
{
    if (ResourceEditorW *editor = currentEditor())
        editor->onRedo();
}

void ResourceEditorPlugin::onRefresh()
{
    if (ResourceEditorW *editor = currentEditor())
        editor->onRefresh();
}

void ResourceEditorPlugin::addPrefixContextMenu()
{
    // The cast gives null both for no current node and for a node of another type, so one test
    // covers the two.
    auto topLevel = dynamic_cast<ResourceTopLevelNode *>(ProjectTree::currentNode());
    if (!topLevel)
        return;
    PrefixLangDialog dialog(tr("Add Prefix"), QString(), QString(), Core::ICore::mainWindow());
    // The order matters: isStillCurrent() is asked after exec() has returned, and topLevel is not
    // touched again until it has said yes. An empty language is accepted, an empty prefix is not.
    if (dialog.exec() != QDialog::Accepted || dialog.prefix().isEmpty()
        || !isStillCurrent(topLevel)) {
        return;
    }
    topLevel->addPrefix(dialog.prefix(), dialog.lang());
}

void ResourceEditorPlugin::renamePrefixContextMenu()
{
    auto folder = dynamic_cast<ResourceFolderNode *>(ProjectTree::currentNode());
    if (!folder)
        return;
    // The old values are copied into the dialog before it opens, so nothing reads the folder while
    // the dialog is up.
    PrefixLangDialog dialog(tr("Rename Prefix"), folder->prefix(), folder->lang(),
                            Core::ICore::mainWindow());
    if (dialog.exec() != QDialog::Accepted || dialog.prefix().isEmpty()
        || !isStillCurrent(folder)) {
        return;
    }
    // Both values are passed even if only one was edited; the unedited one is still the text the
    // dialog was filled with.
    folder->renamePrefix(dialog.prefix(), dialog.lang());
}

void ResourceEditorPlugin::removePrefixContextMenu()
{
    auto folder = dynamic_cast<ResourceFolderNode *>(ProjectTree::currentNode());
    if (!folder)
        return;
    const QMessageBox::StandardButton answer = Utils::showPlainMessageBox(
            QMessageBox::Question, Core::ICore::mainWindow(), tr("Remove Prefix"),
            tr("Remove prefix %1 and all its files?").arg(folder->displayName()),
            QMessageBox::Yes | QMessageBox::No);
    // The message box runs an event loop like the dialogs do, so the folder is checked again
    // before its prefix and language are read.
    if (answer != QMessageBox::Yes || !isStillCurrent(folder))
        return;
    // The prefix alone does not name the entry: a resource file can list the same prefix once for
    // each language.
    folder->resourceNode()->removePrefix(folder->prefix(), folder->lang());
}

// Asks nothing first, so no event loop runs between the lookup of the node and its use, and
// isStillCurrent() is not needed.
void ResourceEditorPlugin::removeNonExisting()
{
    if (auto topLevel = dynamic_cast<ResourceTopLevelNode *>(ProjectTree::currentNode()))
        topLevel->removeNonExistingFiles();
}

void ResourceEditorPlugin::renameFileContextMenu()
{
    ProjectExplorer::Internal::startRenaming();
}

void ResourceEditorPlugin::removeFileContextMenu()
{
    // Works on any node that has a parent folder, without a cast to a resource type, because the
    // parent is the one that removes the file from the project.
    Node *node = ProjectTree::currentNode();
    if (!node || !node->parentFolderNode())
        return;
    // Copied before the removal, so that the message below does not have to read the node after
    // removeFiles() has changed the project.
    const QString path = node->path().toString();
    if (node->parentFolderNode()->removeFiles({path}))
        return;
    Utils::showPlainMessageBox(QMessageBox::Warning, Core::ICore::mainWindow(),
                               tr("File Removal Failed"),
                               tr("Removing file %1 from the project failed.").arg(path));
}

void ResourceEditorPlugin::openEditorContextMenu()
{
    if (Node *node = ProjectTree::currentNode())
        Core::EditorManager::openEditor(node->path().toString());
}

void ResourceEditorPlugin::copyPathContextMenu()
{
    // The leading colon makes it a path that QFile and QIcon take: /images/a.png is copied as
    // :/images/a.png.
    if (auto file = dynamic_cast<ResourceFileNode *>(ProjectTree::currentNode()))
        QApplication::clipboard()->setText(QLatin1Char(':') + file->qrcPath());
}

void ResourceEditorPlugin::copyUrlContextMenu()
{
    // The URL form of the same path, as used in QML: /images/a.png is copied as qrc:/images/a.png.
    if (auto file = dynamic_cast<ResourceFileNode *>(ProjectTree::currentNode()))
        QApplication::clipboard()->setText(QLatin1String("qrc:") + file->qrcPath());
}

// Decides for all tree actions from the type of the node. A null node is fine: the casts then give
// null, and every action is hidden and disabled.
void ResourceEditorPlugin::updateContextActions(Node *node, Project *)
{
    auto topLevel = dynamic_cast<ResourceTopLevelNode *>(node);
    const bool isResourceNode = topLevel;
    for (QAction *action : {m_addPrefix, m_openInEditor, m_removeNonExisting}) {
        action->setEnabled(isResourceNode);
        action->setVisible(isResourceNode);
    }
    // Renaming or removing the resource file itself is up to the folder that contains it, so that
    // folder is asked what it supports for this node. The answer is false for other nodes and for
    // a top level node without a parent; the tests stand in this order so that no null pointer is
    // followed.
    const auto parentSupports = [topLevel](ProjectAction wanted) {
        return topLevel && topLevel->parentFolderNode()
               && topLevel->parentFolderNode()->supportedActions(topLevel).contains(wanted);
    };
    const bool canRename = parentSupports(Rename);
    m_renameResourceFile->setEnabled(canRename);
    m_renameResourceFile->setVisible(canRename);
    const bool canRemove = parentSupports(RemoveFile);
    m_removeResourceFile->setEnabled(canRemove);
    m_removeResourceFile->setVisible(canRemove);

    // Prefix folders are a different node type from the resource file's own node, so the prefix
    // actions and those for the file are switched separately.
    const bool isPrefix = dynamic_cast<ResourceFolderNode *>(node);
    for (QAction *action : {m_renamePrefix, m_removePrefix}) {
        action->setEnabled(isPrefix);
        action->setVisible(isPrefix);
    }

    auto file = dynamic_cast<ResourceFileNode *>(node);
    for (QAction *action : {static_cast<QAction *>(m_copyPath), static_cast<QAction *>(m_copyUrl)}) {
        action->setEnabled(file);
        action->setVisible(file);
    }

    if (m_openWithMenu) {
        // The choices depend on the file, so the submenu is filled again for each resource file
        // node and emptied for all others.
        if (topLevel)
            Core::EditorManager::populateOpenWithMenu(m_openWithMenu, topLevel->path().toString());
        else
            m_openWithMenu->clear();
        // Hides the entry in the folder menu when there is nothing to choose, which includes every
        // node that is not a resource file.
        m_openWithMenu->menuAction()->setVisible(!m_openWithMenu->actions().isEmpty());
    }

    // For other nodes the old parameters stay in place, which does not show because both actions
    // were hidden above.
    if (file) {
        // Qt reads an ampersand in a menu text as a mnemonic mark, so the path is converted for
        // display. The slots copy the unconverted path.
        m_copyPath->setParameter(Utils::literalMenuText(QLatin1Char(':') + file->qrcPath()));
        m_copyUrl->setParameter(Utils::literalMenuText(QLatin1String("qrc:") + file->qrcPath()));
    }
}

} // namespace ResourceEditor::Internal
