/*
 * Clears the held node pointer before the node goes away. Signals for removed folders and removed
 * projects both lead to forgetIfBelow(), which searches the doomed subtrees for the node.
 */
#include "foldernodeguard.h"

#include <projectexplorer/foldernode.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>

namespace Wizards::Internal {

using namespace ProjectExplorer;

// Compares addresses only: the held node itself may be gone already.
static bool holds(FolderNode *folder, const Node *node)
{
    if (folder == node)
        return true;
    // A node deep inside a removed folder goes with it, so the whole subtree counts.
    for (FolderNode *sub : folder->subFolderNodes()) {
        if (holds(sub, node))
            return true;
    }
    return false;
}

FolderNodeGuard::FolderNodeGuard(QObject *parent)
    : QObject(parent)
{
    if (ProjectTree *tree = ProjectTree::instance()) {
        // The signal comes before the removal, while the subtrees can still be walked.
        connect(tree, &ProjectTree::foldersAboutToBeRemoved, this,
                [this](FolderNode *, const QList<FolderNode *> &staleFolders) {
                    forgetIfBelow(staleFolders);
                });
    }
    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::aboutToRemoveProject, this, [this](Project *project) {
            // A project may have no root node, and then there is nothing to search.
            if (ProjectNode *root = project->rootProjectNode())
                forgetIfBelow({root});
        });
    }
}

void FolderNodeGuard::forgetIfBelow(const QList<FolderNode *> &folders)
{
    for (FolderNode *folder : folders) {
        if (m_node && holds(folder, m_node)) {
            m_node = nullptr;
            return;
        }
    }
}

} // namespace Wizards::Internal
