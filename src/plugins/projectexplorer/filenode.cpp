/*
 * Builds a file node, handing its kind, path and line to Node.
 */
#include "filenode.h"

namespace ProjectExplorer {

FileNode::FileNode(const Utils::FileName &path, FileType fileType, bool generated, int line)
    : Node(FileNodeType, path, line), m_fileType(fileType), m_generated(generated)
{
}

} // namespace ProjectExplorer
