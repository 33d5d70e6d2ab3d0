/*
 * Collects the input of the import in two pages and hands it out through plain getters. The pages
 * keep the state: each getter reads its page at the time of the call, so the results follow the
 * user's edits until the dialog is gone.
 */
#include "genericprojectwizarddialog.h"

#include "filesselectionwizardpage.h"

#include <utils/filewizardpage.h>

namespace GenericProjectManager::Internal {

GenericProjectWizardDialog::GenericProjectWizardDialog(const Core::BaseFileWizardFactory *factory,
                                                       QWidget *parent)
    : Core::BaseFileWizard(factory, QVariantMap(), parent)
{
    setWindowTitle(tr("Import Existing Project"));

    m_firstPage = new Utils::FileWizardPage;
    m_firstPage->setTitle(tr("Project Name and Location"));
    m_firstPage->setNameLabelText(tr("Project name:"));
    m_firstPage->setPathLabelText(tr("Location:"));
    // The order of the addPage() calls is the order in which the user sees the pages.
    addPage(m_firstPage);

    m_secondPage = new FilesSelectionWizardPage(this);
    m_secondPage->setTitle(tr("File Selection"));
    addPage(m_secondPage);
}

QString GenericProjectWizardDialog::path() const
{
    return m_firstPage->path();
}

void GenericProjectWizardDialog::setPath(const QString &path)
{
    m_firstPage->setPath(path);
}

QString GenericProjectWizardDialog::projectName() const
{
    // The page's file name field, labelled "Project name:", holds the project's name without a
    // suffix.
    return m_firstPage->fileName();
}

QStringList GenericProjectWizardDialog::selectedFiles() const
{
    return m_secondPage->selectedFiles();
}

QStringList GenericProjectWizardDialog::selectedPaths() const
{
    return m_secondPage->selectedPaths();
}

} // namespace GenericProjectManager::Internal
