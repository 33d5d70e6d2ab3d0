#pragma once

#include "foldernodeguard.h"

#include <core/basefilewizard.h>

#include <QStringList>

namespace ProjectExplorer { class FolderNode; }

namespace Wizards {

class ClassWizardPage;

// One page: the class name and namespace. The files go to the directory the
// new-item dialog hands over.
class ClassWizardDialog : public Core::BaseFileWizard
{
    Q_OBJECT

public:
    explicit ClassWizardDialog(const Core::BaseFileWizardFactory *factory,
                               QWidget *parent = nullptr);

    QString targetDirectory() const { return m_targetDirectory; }
    void setTargetDirectory(const QString &directory) { m_targetDirectory = directory; }
    ClassWizardPage *classWizardPage() const { return m_page; }
    // Null also once the project has dropped the node.
    ProjectExplorer::FolderNode *preferredFolderNode() const
    {
        return m_preferredFolderNode->node();
    }
    void setPreferredFolderNode(ProjectExplorer::FolderNode *node)
    {
        m_preferredFolderNode->setNode(node);
    }

    // Noted when the files are generated, just before they are written.
    QStringList existedBefore() const { return m_existedBefore; }
    void setExistedBefore(const QStringList &paths) const { m_existedBefore = paths; }

private:
    QString m_targetDirectory;
    ClassWizardPage *m_page;
    Internal::FolderNodeGuard *m_preferredFolderNode;
    mutable QStringList m_existedBefore;
};

} // namespace Wizards
