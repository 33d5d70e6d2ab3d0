/*
 * Carries out the file and project commands of the project tree. connectTreeFileActions() ties the
 * actions to handlers that mostly work on the node current at the time of the click. A handler
 * derives a location from the node, asks the user where a choice is needed and changes the project
 * through its folder or project node; disk and version control follow after that. Paths are
 * announced to the document manager around a change on disk and released again afterwards.
 */
#include "projecttreefileoperations.h"

#include "filenode.h"
#include "foldernode.h"
#include "project.h"
#include "projectnode.h"
#include "projecttree.h"
#include "projecttreewidget.h"
#include "selectablefilesdialog.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/documentmanager.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/iversioncontrol.h>
#include <core/iwizardfactory.h>
#include <core/removefiledialog.h>
#include <core/vcsmanager.h>
#include <texteditor/findinfiles.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/stringutils.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ProjectExplorer::Internal {

// These are free functions without the tr() of a QObject class, so the translation context is
// named here. Translations are looked up by this string, and changing it would lose them.
static QString tr(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text,
                                       disambiguation);
}

// Walks up to an existing directory (or the root) and gives its absolute path.
static QString existingDirectoryAt(QString path)
{
    QFileInfo info(path);
    // Each round drops the last path component: for /p/a/b with only /p on disk it tries /p/a and
    // stops at /p. The root test ends the walk when nothing on the way exists.
    while (!info.isDir() && !info.isRoot() && !path.isEmpty()) {
        path = info.absolutePath();
        info.setFile(path);
    }
    return info.absoluteFilePath();
}

QString nodeLocation(Node *node, NodeLocation form)
{
    QString location = node->path().toString();
    if (node->nodeType() == VirtualFolderNodeType) {
        FolderNode *folder = node->asFolderNode();
        // A virtual folder that holds only subfolders takes its place from them, namely from the
        // parent their paths have in common.
        if (folder && folder->fileNodes().isEmpty() && !folder->subFolderNodes().isEmpty()) {
            QStringList paths;
            for (FolderNode *subFolder : folder->subFolderNodes())
                paths.append(subFolder->path().toString() + QLatin1Char('/'));
            location = Utils::commonParentPath(paths);
        }
        // A virtual folder need not exist on disk, so both forms give the nearest existing
        // directory for it.
        return existingDirectoryAt(location);
    }
    // Some nodes add a suffix to a real file path: strip it off.
    QFileInfo info(location);
    // For /p/a.pro/Sources, where a.pro is a file, the first round reaches /p/a.pro and stops. The
    // File form returns that path, the other form its directory /p.
    while (!info.exists() && !info.isRoot() && !location.isEmpty()) {
        location = info.absolutePath();
        info.setFile(location);
    }
    if (form == NodeLocation::File)
        return info.absoluteFilePath();
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

static QVariantMap newItemValues()
{
    QVariantMap values;
    // The wizard gets the tree's current node, not the node given to the caller. The two agree for
    // the connected actions, which pass the current node.
    values.insert(QLatin1String("ProjectExplorer.PreferredProjectNode"),
                  QVariant::fromValue(ProjectTree::currentNode()));
    if (Project *project = ProjectTree::currentProject()) {
        QList<Core::Id> ids;
        // The target ids are added only if there is a current project; otherwise the key is absent
        // from the map.
        for (Target *target : project->targets())
            ids.append(target->id());
        values.insert(QLatin1String("ProjectExplorer.Profile.Ids"), QVariant::fromValue(ids));
    }
    return values;
}

void addNewFileToNode(Node *node)
{
    ORB_ASSERT(node, return);
    Core::ICore::showNewItemDialog(
            tr("New File", "Title of dialog"),
            Core::IWizardFactory::wizardFactoriesOfKind(Core::IWizardFactory::FileWizard),
            nodeDirectory(node), newItemValues());
}

void addNewSubprojectToNode(Node *node)
{
    ORB_ASSERT(node, return);
    ProjectNode *projectNode = node->asProjectNode();
    // Stops silently if the node is no project node or its project cannot take subprojects.
    if (!projectNode || !projectNode->supportedActions(projectNode).contains(AddSubProject))
        return;
    Core::ICore::showNewItemDialog(
            tr("New Subproject", "Title of dialog"),
            Core::IWizardFactory::wizardFactoriesOfKind(Core::IWizardFactory::ProjectWizard),
            nodeDirectory(node), newItemValues());
}

void addExistingFilesToNode(Node *node)
{
    FolderNode *folderNode = node ? node->asFolderNode() : nullptr;
    ORB_ASSERT(folderNode, return);
    const QStringList files = QFileDialog::getOpenFileNames(
            Core::ICore::mainWindow(), tr("Add Existing Files"), nodeDirectory(folderNode));
    // A cancelled dialog gives an empty list, and nothing is added.
    if (!files.isEmpty())
        addFilesToFolder(folderNode, files);
}

void addExistingDirectoryToNode(Node *node)
{
    FolderNode *folderNode = node ? node->asFolderNode() : nullptr;
    ORB_ASSERT(folderNode, return);
    SelectableFilesDialogAddDirectory dialog(nodeDirectory(folderNode), QStringList(),
                                             Core::ICore::mainWindow());
    if (dialog.exec() == QDialog::Accepted)
        addFilesToFolder(folderNode, dialog.selectedFiles());
}

static QString projectDisplayName(Node *node)
{
    return node->projectNode() ? node->projectNode()->displayName() : QString();
}

void addFilesToFolder(FolderNode *folderNode, const QStringList &filePaths)
{
    // A project that has not been parsed yet has no folder to add to.
    if (!folderNode)
        return;
    // Found before addFiles() changes the project, for the version control question at the end.
    const QString directory = nodeDirectory(folderNode);
    QStringList notAdded;
    folderNode->addFiles(filePaths, &notAdded);
    // Starts with all paths and loses the refused ones below, so only files that really joined the
    // project are offered to version control. With a.cpp, b.cpp and c.cpp given and b.cpp refused,
    // the warning names b.cpp and the question covers a.cpp and c.cpp.
    QStringList added = filePaths;
    if (!notAdded.isEmpty()) {
        QStringList nativeFiles;
        for (const QString &file : qAsConst(notAdded))
            nativeFiles.append(QDir::toNativeSeparators(file));
        const QString message = tr("Could not add following files to project %1:")
                .arg(projectDisplayName(folderNode)) + QLatin1Char('\n')
                + nativeFiles.join(QLatin1Char('\n'));
        Utils::showPlainMessageBox(QMessageBox::Warning, Core::ICore::mainWindow(),
                                   tr("Adding Files to Project Failed"), message);
        for (const QString &file : qAsConst(notAdded))
            added.removeOne(file);
    }
    Core::VcsManager::promptToAdd(directory, added);
}

static FileNode *asFileNode(Node *currentNode)
{
    // File commands make sense for file nodes only; for others the callers get null and give up.
    ORB_ASSERT(currentNode && currentNode->nodeType() == FileNodeType, return nullptr);
    return currentNode->asFileNode();
}

void removeFileFromProject(Node *node)
{
    FileNode *fileNode = asFileNode(node);
    if (!fileNode)
        return;
    const QString filePath = fileNode->path().toString();
    Core::RemoveFileDialog dialog(filePath, Core::ICore::mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool deleteFile = dialog.isDeleteFileChecked();
    FolderNode *folderNode = fileNode->parentFolderNode();
    ORB_ASSERT(folderNode, return);
    // The project goes first. If it refuses, the function ends before the disk is touched, so the
    // project does not keep an entry whose file was deleted.
    if (!folderNode->removeFiles({filePath})) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   Core::ICore::mainWindow(), tr("Removing File Failed"),
                                   tr("Could not remove file %1 from project %2.")
                                     .arg(QDir::toNativeSeparators(filePath),
                                     projectDisplayName(folderNode)));
        return;
    }
    // Tells the document manager that the coming change is intended. The call after the removal
    // ends this and must be given the same path.
    Core::DocumentManager::expectFileChange(filePath);
    Core::FileUtils::removeFile(filePath, deleteFile);
    Core::DocumentManager::unexpectFileChange(filePath);
}

void removeSubprojectOfNode(Node *node)
{
    ProjectNode *subProject = node ? node->projectNode() : nullptr;
    FolderNode *parent = subProject ? subProject->parentFolderNode() : nullptr;
    ProjectNode *parentProject = parent ? parent->asProjectNode() : nullptr;
    // A subproject can be removed only from a project that directly holds it, so a parent that is
    // no project node ends the command.
    if (!parentProject)
        return;
    const QString projectFilePath = subProject->path().toString();
    Core::RemoveFileDialog dialog(projectFilePath, Core::ICore::mainWindow());
    // Only the parent's reference to the subproject is removed here, so the choice to delete the
    // file is hidden.
    dialog.setDeleteFileVisible(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    parentProject->removeSubProjects({projectFilePath});
}

void deleteFileFromDisk(Node *node)
{
    FileNode *fileNode = asFileNode(node);
    if (!fileNode)
        return;
    const QString filePath = fileNode->path().toString();
    const QMessageBox::StandardButton answer = Utils::showPlainMessageBox(
            QMessageBox::Question, Core::ICore::mainWindow(), tr("Delete File"),
            tr("Delete %1 from file system?").arg(QDir::toNativeSeparators(filePath)),
            QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    FolderNode *folderNode = fileNode->parentFolderNode();
    ORB_ASSERT(folderNode, return);
    // The project is told before the file disappears from the disk.
    folderNode->deleteFiles({filePath});

    Core::DocumentManager::expectFileChange(filePath);
    if (Core::IVersionControl *vc = Core::VcsManager::findVersionControlForDirectory(
                QFileInfo(filePath).absolutePath())) {
        // Version control gets its turn before the plain removal, so that it can record the
        // deletion.
        vc->vcsDelete(filePath);
    }
    QFile file(filePath);
    // Version control may have removed the file already, so a missing file is no failure; the
    // warning is for one that is still there and cannot be removed.
    if (file.exists() && !file.remove()) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   Core::ICore::mainWindow(), tr("Deleting File Failed"),
                                   tr("Could not delete file %1.")
                                     .arg(QDir::toNativeSeparators(filePath)));
    }
    // Reached after a failed removal as well, so the path does not stay marked as expected.
    Core::DocumentManager::unexpectFileChange(filePath);
}

void startRenaming()
{
    // The focus may be on a widget inside the tree view, so the search goes up through the
    // parents. This picks the view in use when several are open.
    for (QWidget *widget = QApplication::focusWidget(); widget;
         widget = widget->parentWidget()) {
        if (auto tree = qobject_cast<ProjectTreeWidget *>(widget)) {
            tree->editCurrentItem();
            return;
        }
    }
    // Asked from elsewhere, say a context menu of another plugin's node.
    if (QWidget *window = Core::ICore::mainWindow()) {
        if (auto tree = window->findChild<ProjectTreeWidget *>())
            tree->editCurrentItem();
    }
}

void setStartupProjectOfCurrentNode()
{
    if (Project *project = ProjectTree::currentProject())
        SessionManager::setStartupProject(project);
}

void searchOnFileSystemAtNode(Node *node)
{
    ORB_ASSERT(node, return);
    TextEditor::FindInFiles::findOnFileSystem(nodePath(node));
}

void showNodeInGraphicalShell(Node *node)
{
    ORB_ASSERT(node, return);
    Core::FileUtils::showInGraphicalShell(Core::ICore::mainWindow(), nodePath(node));
}

void openTerminalAtNode(Node *node)
{
    ORB_ASSERT(node, return);
    Core::FileUtils::openTerminal(nodeDirectory(node));
}

// Call this once for a set of actions: the lambda connections are not unique, and a second call
// would make each handler run twice per click.
void connectTreeFileActions(const TreeFileActions &actions)
{
    const QList<QPair<QAction *, void (*)(Node *)>> handlers = {
        {actions.addNewFile, addNewFileToNode},
        {actions.addExistingFiles, addExistingFilesToNode},
        {actions.addExistingDirectory, addExistingDirectoryToNode},
        {actions.addNewSubproject, addNewSubprojectToNode},
        {actions.removeFile, removeFileFromProject},
        {actions.removeProject, removeSubprojectOfNode},
        {actions.deleteFile, deleteFileFromDisk},
        {actions.searchOnFileSystem, searchOnFileSystemAtNode},
        {actions.showInGraphicalShell, showNodeInGraphicalShell},
        {actions.openTerminalHere, openTerminalAtNode},
    };
    for (const auto &handler : handlers) {
        // An action may be left null in the struct; its command is then not connected.
        if (!handler.first)
            continue;
        // Copied out of the list, which is gone when the action triggers. The current node is
        // looked up at that moment too, not when connecting.
        const auto run = handler.second;
        // Without a current node the handlers only assert.
        QObject::connect(handler.first, &QAction::triggered, handler.first,
                         [run] { run(ProjectTree::currentNode()); });
    }
    if (actions.renameFile)
        QObject::connect(actions.renameFile, &QAction::triggered, actions.renameFile, startRenaming);
    if (actions.setStartup) {
        QObject::connect(actions.setStartup, &QAction::triggered, actions.setStartup,
                         setStartupProjectOfCurrentNode);
    }
}

} // namespace ProjectExplorer::Internal
