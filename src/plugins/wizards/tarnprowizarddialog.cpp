/*
 * Builds the one-page dialog for a new project; the page's entries are read back through
 * fileWizardPage() by the factory, which also sets the starting path.
 */
#include "tarnprowizarddialog.h"

#include <utils/filewizardpage.h>

namespace Wizards {

TarnProWizardDialog::TarnProWizardDialog(const Core::BaseFileWizardFactory *factory,
                                         QWidget *parent)
    : Core::BaseFileWizard(factory, QVariantMap(), parent)
    , m_page(new Utils::FileWizardPage)
{
    m_page->setTitle(tr("Project Name and Location"));
    m_page->setNameLabelText(tr("Project name:"));
    m_page->setPathLabelText(tr("Location:"));
    addPage(m_page);
}

} // namespace Wizards
