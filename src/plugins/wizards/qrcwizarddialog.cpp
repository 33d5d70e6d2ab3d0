/*
 * Builds the one-page dialog for a new resource file and sets up the guard for its folder node.
 * The guard is a child of the dialog, so both go together.
 */
#include "qrcwizarddialog.h"

#include "wizardfiles.h"

#include <utils/filewizardpage.h>

#include <QPixmap>

namespace Wizards {

QrcWizardDialog::QrcWizardDialog(const Core::BaseFileWizardFactory *factory, QWidget *parent)
    : Core::BaseFileWizard(factory, QVariantMap(), parent)
    , m_page(new Utils::FileWizardPage(parent))
    , m_preferredFolderNode(new Internal::FolderNodeGuard(this))
{
    setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Internal::fileWizardLogo)));
    m_page->setTitle(tr("Location"));
    m_page->setNameLabelText(tr("Name:"));
    m_page->setPathLabelText(tr("Location:"));
    addPage(m_page);
}

} // namespace Wizards
