#pragma once

#include "foldernodeguard.h"

#include <core/basefilewizard.h>

#include <QStringList>

namespace ProjectExplorer { class FolderNode; }
namespace Utils { class FileWizardPage; }

namespace Wizards {

// Asks for the new resource file's name and location.
class QrcWizardDialog : public Core::BaseFileWizard
{
    Q_OBJECT

public:
    explicit QrcWizardDialog(const Core::BaseFileWizardFactory *factory, QWidget *parent = nullptr);

    Utils::FileWizardPage *fileWizardPage() const { return m_page; }
    // Null also once the project has dropped the node.
    ProjectExplorer::FolderNode *preferredFolderNode() const
    {
        return m_preferredFolderNode->node();
    }
    void setPreferredFolderNode(ProjectExplorer::FolderNode *node)
    {
        m_preferredFolderNode->setNode(node);
    }

    // Noted when the file is generated, just before it is written.
    QStringList existedBefore() const { return m_existedBefore; }
    void setExistedBefore(const QStringList &paths) const { m_existedBefore = paths; }

private:
    Utils::FileWizardPage *m_page;
    Internal::FolderNodeGuard *m_preferredFolderNode;
    mutable QStringList m_existedBefore;
};

} // namespace Wizards
