#pragma once

#include <core/basefilewizard.h>

namespace Utils { class FileWizardPage; }

namespace Wizards {

// Asks for the new project's name and the folder to make it in.
class TarnProWizardDialog : public Core::BaseFileWizard
{
    Q_OBJECT

public:
    explicit TarnProWizardDialog(const Core::BaseFileWizardFactory *factory,
                                 QWidget *parent = nullptr);

    Utils::FileWizardPage *fileWizardPage() const { return m_page; }

private:
    Utils::FileWizardPage *m_page;
};

} // namespace Wizards
