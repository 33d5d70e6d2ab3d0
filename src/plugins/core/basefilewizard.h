#pragma once

#include <core/generatedfile.h>

#include <utils/wizard.h>

#include <QPointer>
#include <QVariantMap>

namespace Core {

class BaseFileWizardFactory;

// The wizard window of a BaseFileWizardFactory; its accept generates,
// checks, writes, post-processes and opens the files.
class BaseFileWizard : public Utils::Wizard
{
    Q_OBJECT

public:
    explicit BaseFileWizard(const BaseFileWizardFactory *factory, const QVariantMap &extraValues,
                            QWidget *parent = nullptr);

    void initializePage(int id) override;

    QList<QWizardPage *> extensionPages();

    void accept() override;
    void reject() override;

private:
    void generateFileList();

    QVariantMap m_extraValues;
    // Guarded: the factories go on reset or when the main window closes,
    // while the wizard may still be open.
    QPointer<const BaseFileWizardFactory> m_factory;
    QList<QWizardPage *> m_extensionPages;
    QWizardPage *m_firstExtensionPage = nullptr;
    GeneratedFiles m_files;
};

} // namespace Core
