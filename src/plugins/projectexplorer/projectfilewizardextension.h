#pragma once

#include <core/ifilewizardextension.h>

#include <memory>

namespace ProjectExplorer {
namespace Internal {

struct ProjectWizardContext;

// Ends every file and project wizard with the choice of project and version
// control, formats the generated text to the project's code style and adds
// the written files to the chosen node and to version control.
class ProjectFileWizardExtension : public Core::IFileWizardExtension
{
    Q_OBJECT

public:
    ProjectFileWizardExtension();
    ~ProjectFileWizardExtension() override;

    QList<QWizardPage *> extensionPages(const Core::IWizardFactory *wizard) override;
    bool processFiles(const QList<Core::GeneratedFile> &files,
                      bool *removeOpenProjectAttribute, QString *errorMessage) override;
    void applyCodeStyle(Core::GeneratedFile *file) const override;

public slots:
    void firstExtensionPageShown(const QList<Core::GeneratedFile> &files,
                                 const QVariantMap &extraValues) override;

private:
    bool processProject(const QList<Core::GeneratedFile> &files,
                        bool *removeOpenProjectAttribute, QString *errorMessage);

    std::unique_ptr<ProjectWizardContext> m_context;
};

} // namespace Internal
} // namespace ProjectExplorer
