#pragma once

#include <projectexplorer/foldernode.h>

#include <QByteArray>
#include <QStringList>

namespace ResourceEditor {

// A resource collection file in a project's tree: a folder of the files it
// lists, read again on every update.
class ResourceTopLevelNode : public ProjectExplorer::FolderNode
{
public:
    ResourceTopLevelNode(const Utils::FileName &filePath, ProjectExplorer::FolderNode *parent);

    void update();

    ProjectExplorer::FolderNode *parentProjectNode() const { return m_parentProjectNode; }

    // The paths of the "<file>" entries of the collection's text, resolved
    // against the folder, each once, in the order they first appear.
    static QStringList listedFiles(const QByteArray &contents, const QString &folder);

private:
    ProjectExplorer::FolderNode *m_parentProjectNode;
};

} // namespace ResourceEditor
