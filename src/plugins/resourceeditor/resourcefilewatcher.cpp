/*
 * Ties a resource collection file to its tree node: a change reported for the node's path ends in
 * update(), which rereads the file.
 */
#include "resourcefilewatcher.h"

#include "resourcetoplevelnode.h"

namespace ResourceEditor::Internal {

ResourceFileWatcher::ResourceFileWatcher(ResourceTopLevelNode *node)
    : ProjectFileDocument(nullptr, "ResourceNodeWatcher",
                          QLatin1String("application/vnd.qt.xml.resource"),
                          node->path().toString()),
      m_node(node)
{
}

void ResourceFileWatcher::fileChanged()
{
    m_node->update();
}

} // namespace ResourceEditor::Internal
