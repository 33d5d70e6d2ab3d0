#pragma once

#include <projectexplorer/projectfiledocument.h>

namespace ResourceEditor {

class ResourceTopLevelNode;

namespace Internal {

// Never shown in an editor: it lets the document manager tell the node
// that its file changed.
class ResourceFileWatcher : public ProjectExplorer::ProjectFileDocument
{
    Q_OBJECT

public:
    explicit ResourceFileWatcher(ResourceTopLevelNode *node);

protected:
    void fileChanged() override;

private:
    ResourceTopLevelNode *m_node;
};

} // namespace Internal
} // namespace ResourceEditor
