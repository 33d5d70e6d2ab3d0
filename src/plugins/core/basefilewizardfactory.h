#pragma once

#include <core/generatedfile.h>
#include <core/iwizardfactory.h>
#include <core/wizarddialogparameters.h>

QT_BEGIN_NAMESPACE
class QWizard;
QT_END_NAMESPACE

namespace Core {

class BaseFileWizard;

// The wizard factory of the common file-wizard pattern: its wizard window
// collects the input, the factory turns it into files, which are checked
// against the disk, written, post-processed by the extensions and opened.
class BaseFileWizardFactory : public IWizardFactory
{
    Q_OBJECT

    friend class BaseFileWizard;

public:
    enum OverwriteResult { OverwriteOk, OverwriteError, OverwriteCanceled };

    // Marks the kept files of the list with KeepExistingFileAttribute.
    OverwriteResult promptOverwrite(GeneratedFiles *files, QString *errorMessage) const;
    static bool postGenerateOpenEditors(const GeneratedFiles &files,
                                        QString *errorMessage = nullptr);

protected:
    virtual BaseFileWizard *create(QWidget *parent,
                                   const WizardDialogParameters &parameters) const = 0;
    // An empty list is a failure, explained in errorMessage.
    virtual GeneratedFiles generateFiles(const QWizard *wizard, QString *errorMessage) const = 0;
    virtual bool writeFiles(const GeneratedFiles &files, QString *errorMessage) const;
    virtual bool postGenerateFiles(const QWizard *wizard, const GeneratedFiles &files,
                                   QString *errorMessage) const = 0;

    Utils::Wizard *runWizardImpl(const QString &path, QWidget *parent, const QString &platform,
                                 const QVariantMap &extraValues) override;
};

} // namespace Core
