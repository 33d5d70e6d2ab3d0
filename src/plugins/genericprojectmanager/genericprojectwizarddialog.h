#pragma once

#include <core/basefilewizard.h>

namespace Utils { class FileWizardPage; }

namespace GenericProjectManager::Internal {

class FilesSelectionWizardPage;

// The two pages of the import: the project's name and source directory,
// then the files to take from it.
class GenericProjectWizardDialog : public Core::BaseFileWizard
{
    Q_OBJECT

public:
    explicit GenericProjectWizardDialog(const Core::BaseFileWizardFactory *factory,
                                        QWidget *parent = nullptr);

    QString path() const;
    void setPath(const QString &path);
    QString projectName() const;
    QStringList selectedFiles() const;
    QStringList selectedPaths() const;

private:
    Utils::FileWizardPage *m_firstPage;
    FilesSelectionWizardPage *m_secondPage;
};

} // namespace GenericProjectManager::Internal
