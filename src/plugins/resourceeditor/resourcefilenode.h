#pragma once

#include <projectexplorer/filenode.h>

namespace ResourceEditor::Internal {

// One listed file; `qrcPath` is where the program finds it in its
// resources, without the colon or scheme.
class ResourceFileNode : public ProjectExplorer::FileNode
{
public:
    ResourceFileNode(const Utils::FileName &filePath, const QString &qrcPath,
                     const QString &displayName);

    QString displayName() const override;
    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;

    QString qrcPath() const { return m_qrcPath; }

private:
    QString m_displayName;
    QString m_qrcPath;
};

} // namespace ResourceEditor::Internal
