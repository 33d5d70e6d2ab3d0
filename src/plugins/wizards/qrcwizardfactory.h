#pragma once

#include <core/basefilewizardfactory.h>

namespace Wizards {

// "Qt Resource File": an empty resource collection file, added to the
// project of the node the dialog came from.
class QrcWizardFactory : public Core::BaseFileWizardFactory
{
    Q_OBJECT

public:
    QrcWizardFactory();

protected:
    Core::BaseFileWizard *create(QWidget *parent,
                                 const Core::WizardDialogParameters &parameters) const override;
    Core::GeneratedFiles generateFiles(const QWizard *wizard,
                                       QString *errorMessage) const override;
    bool postGenerateFiles(const QWizard *wizard, const Core::GeneratedFiles &files,
                           QString *errorMessage) const override;
};

} // namespace Wizards
