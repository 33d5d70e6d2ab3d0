#include "resourcefilenode.h"

#include "resourcefoldernode.h"

using namespace ProjectExplorer;

namespace ResourceEditor::Internal {

ResourceFileNode::ResourceFileNode(const Utils::FileName &filePath, const QString &qrcPath,
                                   const QString &displayName)
    : FileNode(filePath, UnknownFileType, false), m_displayName(displayName), m_qrcPath(qrcPath)
{
}

QString ResourceFileNode::displayName() const
{
    return m_displayName;
}

// The path actions stay: they work on a file as well as anywhere.
QList<ProjectAction> ResourceFileNode::supportedActions(Node *node) const
{
    if (!parentFolderNode())
        return {};
    QList<ProjectAction> actions = parentFolderNode()->supportedActions(node);
    actions.removeOne(HidePathActions);
    return actions;
}

} // namespace ResourceEditor::Internal
