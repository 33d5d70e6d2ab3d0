#pragma once

#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class FolderNode;
class Node;

namespace Internal {

// The project tree's commands on its current node. Node paths come from
// project files: they reach the terminal, the file browser and the search
// only as a working directory or a single argument, never in a shell line.
enum class NodeLocation { File, Directory };
QString nodeLocation(Node *node, NodeLocation form);
inline QString nodeDirectory(Node *node) { return nodeLocation(node, NodeLocation::Directory); }
inline QString nodePath(Node *node) { return nodeLocation(node, NodeLocation::File); }

// Each handler acts on the tree's current node, passed in.
void addNewFileToNode(Node *node);
void addNewSubprojectToNode(Node *node);
void addExistingFilesToNode(Node *node);
void addExistingDirectoryToNode(Node *node);
void addFilesToFolder(FolderNode *folderNode, const QStringList &filePaths);
void removeFileFromProject(Node *node);
// Asks the parent project to drop the node's sub-project.
void removeSubprojectOfNode(Node *node);
void deleteFileFromDisk(Node *node);
void searchOnFileSystemAtNode(Node *node);
void showNodeInGraphicalShell(Node *node);
void openTerminalAtNode(Node *node);
void startRenaming();
void setStartupProjectOfCurrentNode();

struct TreeFileActions
{
    QAction *addNewFile = nullptr;
    QAction *addExistingFiles = nullptr;
    QAction *addExistingDirectory = nullptr;
    QAction *addNewSubproject = nullptr;
    QAction *removeFile = nullptr;
    QAction *removeProject = nullptr;
    QAction *deleteFile = nullptr;
    QAction *renameFile = nullptr;
    QAction *setStartup = nullptr;
    QAction *searchOnFileSystem = nullptr;
    QAction *showInGraphicalShell = nullptr;
    QAction *openTerminalHere = nullptr;
};
void connectTreeFileActions(const TreeFileActions &actions);

} // namespace Internal
} // namespace ProjectExplorer
