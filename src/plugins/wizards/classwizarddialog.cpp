/*
 * Sets up the dialog with its single page, its logo and the guard for the preferred folder node;
 * page and guard are children of the dialog.
 */
#include "classwizarddialog.h"

#include "classwizardpage.h"
#include "wizardfiles.h"

#include <QPixmap>

namespace Wizards {

ClassWizardDialog::ClassWizardDialog(const Core::BaseFileWizardFactory *factory, QWidget *parent)
    : Core::BaseFileWizard(factory, QVariantMap(), parent)
    , m_page(new ClassWizardPage(this))
    , m_preferredFolderNode(new Internal::FolderNodeGuard(this))
{
    setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Internal::fileWizardLogo)));
    addPage(m_page);
}

} // namespace Wizards
