/*
 * Ties the project tree into the plugin at start-up and carries out two later requests.
 * setUpProjectTree registers the view factory, builds the context menus and links the plugin's
 * signal to the file lists of projects that come and go in the session. renameNodeFile changes a
 * file on disk first and then has its folder node update the project, putting off its messages
 * until control is back in the event loop. projectFilePatterns gathers name patterns from the
 * project managers.
 */
#include "projecttreesetup.h"

#include "foldernode.h"
#include "iprojectmanager.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "projectexplorerplugin.h"
#include "projectnode.h"
#include "projecttree.h"
#include "projecttreewidgetfactory.h"
#include "sessionmanager.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace ProjectExplorer::Internal {

// Free functions have no tr() of their own, so texts are looked up in the plugin class's
// translation context. Under another context string the translations would not be found.
static QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text);
}

// A context menu to create, with its groups in the order they are appended. The plain pointers
// stay valid because they point to string literals.
struct TreeMenu
{
    const char *id;
    QList<const char *> groups;
};

static void registerContextMenus(ProjectExplorerPlugin *plugin)
{
    // Each menu has to list Project.Group.Tree, since the loop further down puts the Collapse All
    // entry into that group in all of them.
    const QList<TreeMenu> menus = {
        {"Project.Menu.Session",
         {"Session.Group.Build", "Session.Group.Rebuild", "Session.Group.Files",
          "Session.Group.Other", "Project.Group.Tree"}},
        {"Project.Menu.Project",
         {"Project.Group.Open", "Project.Group.Build", "Project.Group.Run",
          "Project.Group.Rebuild", "Project.Group.Files", "Project.Group.Last",
          "Project.Group.Tree"}},
        {"Project.Menu.SubProject",
         {"Project.Group.Open", "Project.Group.Build", "Project.Group.Run",
          "Project.Group.Files", "Project.Group.Last", "Project.Group.Tree"}},
        {"Project.Menu.Folder",
         {"ProjectFolder.Group.Files", "ProjectFolder.Group.Other",
          "ProjectFolder.Group.Config", "Project.Group.Tree"}},
        {"Project.Menu.File",
         {"ProjectFile.Group.Open", "ProjectFile.Group.Other", "ProjectFile.Group.Config",
          "Project.Group.Tree"}},
    };
    QList<Core::ActionContainer *> containers;
    for (const TreeMenu &menu : menus) {
        Core::ActionContainer *container = Core::ActionManager::createMenu(menu.id);
        container->setOnAllDisabledBehavior(Core::ActionContainer::Disable);
        for (const char *group : menu.groups)
            container->appendGroup(group);
        containers.append(container);
    }

    const Core::Context treeContext(Constants::C_PROJECT_TREE);
    auto collapseAll = new QAction(tr("Collapse All"), plugin);
    Core::Command *command = Core::ActionManager::registerAction(
            collapseAll, "ProjectExplorer.CollapseAll", treeContext);
    // One command serves all the menus. The separator is added first, so that it comes before the
    // entry in the group.
    for (Core::ActionContainer *container : qAsConst(containers)) {
        container->addSeparator(treeContext, "Project.Group.Tree");
        container->addAction(command, "Project.Group.Tree");
    }
    QObject::connect(collapseAll, &QAction::triggered, plugin, &ProjectTree::collapseAll);
}

// The plugin's fileListChanged follows every project of the session.
static void relayFileListChanges(ProjectExplorerPlugin *plugin)
{
    SessionManager *session = SessionManager::instance();
    // The new project is linked first, then one signal is sent by hand: its files are new to the
    // listeners even if the project itself emits nothing.
    QObject::connect(session, &SessionManager::projectAdded, plugin, [plugin](Project *project) {
        // A project announced twice is still relayed once. UniqueConnection can tell this because
        // the target is a member function; it does not work with lambdas.
        QObject::connect(project, &Project::fileListChanged,
                         plugin, &ProjectExplorerPlugin::fileListChanged, Qt::UniqueConnection);
        emit plugin->fileListChanged();
    });
    // Unlinked before the removal, so that list changes emitted while the project is taken down
    // are not passed on. The connection to projectRemoved then gives one signal for the removal.
    QObject::connect(session, &SessionManager::aboutToRemoveProject,
                     plugin, [plugin](Project *project) {
        QObject::disconnect(project, &Project::fileListChanged,
                            plugin, &ProjectExplorerPlugin::fileListChanged);
    });
    QObject::connect(session, &SessionManager::projectRemoved,
                     plugin, &ProjectExplorerPlugin::fileListChanged);
}

void setUpProjectTree(ProjectExplorerPlugin *plugin)
{
    plugin->addAutoReleasedObject(new ProjectTreeWidgetFactory);
    registerContextMenus(plugin);
    relayFileListChanges(plugin);
}

// The rename comes from inside the tree model's editing: talk to the user
// only after it has returned.
static void showLater(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The strings are captured by value, because the timer fires from the event loop when the
    // caller's own strings may be gone.
    QTimer::singleShot(0, [icon, title, text] {
        Utils::showPlainMessageBox(icon, Core::ICore::mainWindow(), title, text);
    });
}

// The folder node decides the way. If it cannot take the rename, the user is asked, and a Yes
// changes only the disk. Otherwise the disk goes first, so a failed rename there leaves the
// project untouched.
void renameNodeFile(Node *node, const QString &newFilePath)
{
    ORB_ASSERT(node, return);
    const QString oldFilePath = node->path().toFileInfo().absoluteFilePath();
    FolderNode *folder = node->parentFolderNode();
    ORB_ASSERT(folder, return);
    // Used only in the messages; empty when the folder has no project node.
    const QString projectFileName = folder->projectNode()
            ? folder->projectNode()->path().fileName() : QString();
    const QString oldNative = QDir::toNativeSeparators(oldFilePath);
    const QString newNative = QDir::toNativeSeparators(newFilePath);

    if (!folder->canRenameFile(oldFilePath, newFilePath)) {
        // Captures strings but neither node nor folder: the tree may be rebuilt before this runs,
        // which would leave such pointers dangling.
        QTimer::singleShot(0, [oldFilePath, newFilePath, projectFileName, oldNative, newNative] {
            // A single arg() call fills all placeholders in one pass. With chained calls, a file
            // named a%2.txt would have its own %2 replaced by the next name.
            const QMessageBox::StandardButton answer = Utils::showPlainMessageBox(
                    QMessageBox::Question, Core::ICore::mainWindow(), tr("Project Editing Failed"),
                    tr("The project file %1 cannot be automatically changed.\n\n"
                       "Rename %2 to %3 anyway?").arg(projectFileName, oldNative, newNative),
                    QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes)
                Core::FileUtils::renameFile(oldFilePath, newFilePath);
        });
        return;
    }

    if (Core::FileUtils::renameFile(oldFilePath, newFilePath)) {
        // The file already has its new name here, and a refusal by the project does not take that
        // back.
        if (!folder->renameFile(oldFilePath, newFilePath)) {
            showLater(QMessageBox::Warning, tr("Project Editing Failed"),
                      tr("The file %1 was renamed to %2, but the project file %3 could not be "
                         "automatically changed.").arg(oldNative, newNative, projectFileName));
        }
        return;
    }
    showLater(QMessageBox::Warning, tr("Cannot Rename File"),
              tr("The file %1 could not be renamed %2.").arg(oldNative, newNative));
}

QStringList projectFilePatterns()
{
    QStringList patterns;
    const Utils::MimeDatabase database;
    const QList<IProjectManager *> managers
            = ExtensionSystem::PluginManager::objectsOfType<IProjectManager>();
    for (IProjectManager *manager : managers) {
        const Utils::MimeType mimeType = database.mimeTypeForName(manager->mimeType());
        // Adds only the first glob of a type: one with *.abc and *.abd gives *.abc. Managers whose
        // type is unknown or has no globs add nothing.
        if (mimeType.isValid() && !mimeType.globPatterns().isEmpty())
            patterns.append(mimeType.globPatterns().first());
    }
    return patterns;
}

} // namespace ProjectExplorer::Internal
