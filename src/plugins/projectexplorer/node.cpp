/*
 * Holds what the tree's entries share: path, line and the link to the parent folder. Changing a
 * path runs through changeSortKey(), which tells the tree before and after, and storePath(), which
 * moves the entry in the path index; setting the same values again stops earlier and is silent.
 */
#include "node.h"

#include "foldernode.h"
#include "projecttree.h"
#include "sessionmanager_p.h"

#include <utils/plaintext.h>

namespace ProjectExplorer {

Node::Node(NodeType nodeType, const Utils::FileName &path, int line)
    : m_nodeType(nodeType), m_line(line), m_path(path), m_pathKey(NodePathIndex::keyOf(path))
{
}

Node::~Node() = default;

QString Node::displayName() const
{
    return m_path.fileName();
}

QString Node::tooltip() const
{
    return Utils::plainTextToolTip(m_path.toUserOutput());
}

bool Node::isEnabled() const
{
    // A detached node has nobody to ask.
    return m_folderNode ? m_folderNode->isEnabled() : true;
}

QList<ProjectAction> Node::supportedActions(Node *node) const
{
    if (!m_folderNode)
        return {};
    // Passes on the node asked about, not this one; a parent answering {Rename} gives {Rename,
    // InheritedFromParent} here.
    QList<ProjectAction> actions = m_folderNode->supportedActions(node);
    actions.append(InheritedFromParent);
    return actions;
}

void Node::changeSortKey(const std::function<void()> &change)
{
    if (m_folderNode)
        ProjectTree::emitNodeSortKeyAboutToChange(this);
    change();
    if (m_folderNode) {
        ProjectTree::emitNodeSortKeyChanged(this);
        ProjectTree::emitNodeUpdated(this);
    }
}

void Node::setPath(const Utils::FileName &path)
{
    if (m_path == path)
        return;
    changeSortKey([this, &path] { storePath(path); });
}

void Node::setPathAndLine(const Utils::FileName &path, int line)
{
    if (m_path == path && m_line == line)
        return;
    changeSortKey([this, &path, line] {
        storePath(path);
        m_line = line;
    });
}

void Node::storePath(const Utils::FileName &path)
{
    NodePathIndex *index = NodePathIndex::of(this);
    // Taken out before m_path and m_pathKey change, while the node still carries the key it was
    // filed under; put back once both are new.
    if (index)
        index->remove(this);
    m_path = path;
    m_pathKey = NodePathIndex::keyOf(path);
    if (index)
        index->insert(this);
}

void Node::emitNodeUpdated()
{
    if (m_folderNode)
        ProjectTree::emitNodeUpdated(this);
}

} // namespace ProjectExplorer
