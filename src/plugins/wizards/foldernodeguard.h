#pragma once

#include <QList>
#include <QObject>

namespace ProjectExplorer { class FolderNode; }

namespace Wizards::Internal {

// Holds the folder node a wizard was started from. The wizard does not block
// the window, so the project may drop the node meanwhile; the guard then
// forgets it instead of leaving a dangling pointer.
class FolderNodeGuard : public QObject
{
public:
    explicit FolderNodeGuard(QObject *parent = nullptr);

    ProjectExplorer::FolderNode *node() const { return m_node; }
    void setNode(ProjectExplorer::FolderNode *node) { m_node = node; }

private:
    void forgetIfBelow(const QList<ProjectExplorer::FolderNode *> &folders);

    ProjectExplorer::FolderNode *m_node = nullptr;
};

} // namespace Wizards::Internal
