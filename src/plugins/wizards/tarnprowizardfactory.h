#pragma once

#include <core/basefilewizardfactory.h>

namespace Wizards {

// "TARN Hello World": a project folder with a TARN file for one executable
// and its main source, then opened as a project.
class TarnProWizardFactory : public Core::BaseFileWizardFactory
{
    Q_OBJECT

public:
    TarnProWizardFactory();

protected:
    Core::BaseFileWizard *create(QWidget *parent,
                                 const Core::WizardDialogParameters &parameters) const override;
    Core::GeneratedFiles generateFiles(const QWizard *wizard,
                                       QString *errorMessage) const override;
    bool postGenerateFiles(const QWizard *wizard, const Core::GeneratedFiles &files,
                           QString *errorMessage) const override;
};

} // namespace Wizards
