#pragma once

#include <core/basefilewizardfactory.h>

namespace GenericProjectManager::Internal {

// "Import Existing Project": makes a generic project of a source tree by
// writing its project file and lists into the tree, then opens it.
class GenericProjectWizard : public Core::BaseFileWizardFactory
{
    Q_OBJECT

public:
    GenericProjectWizard();

protected:
    Core::BaseFileWizard *create(QWidget *parent,
                                 const Core::WizardDialogParameters &parameters) const override;
    Core::GeneratedFiles generateFiles(const QWizard *wizard,
                                       QString *errorMessage) const override;
    bool postGenerateFiles(const QWizard *wizard, const Core::GeneratedFiles &files,
                           QString *errorMessage) const override;
};

} // namespace GenericProjectManager::Internal
