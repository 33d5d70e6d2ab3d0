/*
 * A node for one file, adding to Node a file type and a generated flag that stay as constructed.
 */
#pragma once

#include "node.h"

namespace ProjectExplorer {

class FileNode : public Node
{
public:
    FileNode(const Utils::FileName &path, FileType fileType, bool generated, int line = -1);

    FileType fileType() const { return m_fileType; }
    bool isGenerated() const { return m_generated; }

    FileNode *asFileNode() override { return this; }

private:
    FileType m_fileType;
    bool m_generated;
};

} // namespace ProjectExplorer
