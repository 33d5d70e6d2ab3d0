#pragma once

#include <core/basefilewizardfactory.h>

namespace Wizards {

// "C++ Class": a header and a source file named after the C++ file
// settings; the source joins the project of the node the dialog came from.
class ClassWizardFactory : public Core::BaseFileWizardFactory
{
    Q_OBJECT

public:
    ClassWizardFactory();

protected:
    Core::BaseFileWizard *create(QWidget *parent,
                                 const Core::WizardDialogParameters &parameters) const override;
    Core::GeneratedFiles generateFiles(const QWizard *wizard,
                                       QString *errorMessage) const override;
    bool postGenerateFiles(const QWizard *wizard, const Core::GeneratedFiles &files,
                           QString *errorMessage) const override;
};

} // namespace Wizards
