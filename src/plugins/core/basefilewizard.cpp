/*
 * Runs a file wizard from its input pages to the finished files. The file list is generated either
 * when the first extension page comes up or, failing that, in accept(), which then asks about
 * overwriting, applies the code style, writes, lets extensions process the files and has the
 * factory finish. The steps share m_files and the attributes of its entries, so their order
 * matters. A failure before the finishing step ends in reject().
 */
#include "basefilewizard.h"

#include "basefilewizardfactory.h"
#include "ifilewizardextension.h"

#include <extensionsystem/pluginmanager.h>

#include <utils/plaintext.h>

#include <QMessageBox>

namespace Core {

using ExtensionSystem::PluginManager;

BaseFileWizard::BaseFileWizard(const BaseFileWizardFactory *factory,
                               const QVariantMap &extraValues, QWidget *parent)
    : Utils::Wizard(parent)
    , m_extraValues(extraValues)
    , m_factory(factory)
{
    const QList<IFileWizardExtension *> extensions
        = PluginManager::objectsOfType<IFileWizardExtension>();
    for (IFileWizardExtension *extension : extensions)
        m_extensionPages += extension->extensionPages(factory);
    // Stays null without extension pages; initializePage() then never matches, and accept()
    // generates the files.
    if (!m_extensionPages.isEmpty())
        m_firstExtensionPage = m_extensionPages.first();
}

void BaseFileWizard::initializePage(int id)
{
    Utils::Wizard::initializePage(id);
    if (page(id) != m_firstExtensionPage)
        return;
    // Runs each time this page is initialized, so input changed after going back reaches the file
    // list.
    generateFileList();
    const QList<IFileWizardExtension *> extensions
        = PluginManager::objectsOfType<IFileWizardExtension>();
    for (IFileWizardExtension *extension : extensions)
        extension->firstExtensionPageShown(m_files, m_extraValues);
}

QList<QWizardPage *> BaseFileWizard::extensionPages()
{
    return m_extensionPages;
}

// The messages name the files, shown as they are.
static void showGenerationFailure(QWidget *parent, const QString &errorMessage)
{
    Utils::showPlainMessageBox(QMessageBox::Critical, parent,
                               BaseFileWizard::tr("File Generation Failure"), errorMessage);
}

void BaseFileWizard::accept()
{
    if (!m_factory) {
        // The factories were dropped while the wizard ran: nothing can be generated.
        reject();
        return;
    }
    if (m_files.isEmpty()) {
        generateFileList();
        // generateFileList() has already called reject(), so there is nothing left to do here.
        if (m_files.isEmpty())
            return;
    }

    QString errorMessage;
    // Takes the list by pointer because it marks the files the user wants to keep; writeFiles()
    // reads those marks.
    switch (m_factory->promptOverwrite(&m_files, &errorMessage)) {
    case BaseFileWizardFactory::OverwriteError:
        Utils::showPlainMessageBox(QMessageBox::Critical, nullptr, tr("Existing files"),
                                   errorMessage);
        reject();
        return;
    case BaseFileWizardFactory::OverwriteCanceled:
        reject();
        return;
    case BaseFileWizardFactory::OverwriteOk:
        break;
    }
    // The prompt ran an event loop of its own.
    if (!m_factory) {
        reject();
        return;
    }

    const QList<IFileWizardExtension *> extensions
        = PluginManager::objectsOfType<IFileWizardExtension>();
    // Has to come before writeFiles(), which writes the contents held in m_files.
    for (IFileWizardExtension *extension : extensions) {
        for (GeneratedFile &file : m_files)
            extension->applyCodeStyle(&file);
    }

    if (!m_factory->writeFiles(m_files, &errorMessage)) {
        showGenerationFailure(parentWidget(), errorMessage);
        reject();
        return;
    }

    bool removeOpenProjectAttribute = false;
    const QList<IFileWizardExtension *> processors
        = PluginManager::objectsOfType<IFileWizardExtension>();
    for (IFileWizardExtension *extension : processors) {
        bool remove = false;
        if (!extension->processFiles(m_files, &remove, &errorMessage)) {
            // An extension can stop the wizard without a message box by leaving the message empty.
            if (!errorMessage.isEmpty())
                showGenerationFailure(parentWidget(), errorMessage);
            reject();
            return;
        }
        // One extension asking for it is enough; later ones cannot take it back.
        removeOpenProjectAttribute |= remove;
    }

    if (removeOpenProjectAttribute) {
        for (GeneratedFile &file : m_files) {
            // Replaces the whole attribute set, not just the one flag, so the file is marked to
            // open in an editor only. It must stay after writeFiles(), which still needs the
            // earlier flags.
            if (file.attributes() & GeneratedFile::OpenProjectAttribute)
                file.setAttributes(GeneratedFile::OpenEditorAttribute);
        }
    }

    // The wizard closes as accepted even when opening the files fails.
    if (m_factory && !m_factory->postGenerateFiles(this, m_files, &errorMessage)
        && !errorMessage.isEmpty()) {
        showGenerationFailure(nullptr, errorMessage);
    }

    Utils::Wizard::accept();
}

void BaseFileWizard::reject()
{
    // With the list emptied, a later accept() generates the files again instead of reusing old
    // ones.
    m_files.clear();
    Utils::Wizard::reject();
}

// Reports failure through an empty m_files, after calling reject(); callers test the list.
void BaseFileWizard::generateFileList()
{
    if (!m_factory) {
        reject();
        return;
    }
    QString errorMessage;
    m_files = m_factory->generateFiles(this, &errorMessage);
    if (m_files.isEmpty()) {
        showGenerationFailure(parentWidget(), errorMessage);
        reject();
    }
}

} // namespace Core
