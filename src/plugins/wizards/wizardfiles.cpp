/*
 * Shared steps of the file wizards: finding the folder node, noting which files exist, adding new
 * files to the node and making the licence text. existingPaths() has to run before the files are
 * written, since addToNodeAndOpen() relies on its result when it deletes.
 */
#include "wizardfiles.h"

#include <core/basefilewizardfactory.h>
#include <cpptools/cppfilesettings.h>
#include <projectexplorer/foldernode.h>
#include <utils/macroexpander.h>

#include <QFile>
#include <QFileInfo>

namespace Wizards::Internal {

ProjectExplorer::FolderNode *preferredFolderNode(const QVariantMap &extraValues)
{
    const QVariant value = extraValues.value(QLatin1String("ProjectExplorer.PreferredProjectNode"));
    // A value of another type reads as no node.
    auto node = value.value<ProjectExplorer::Node *>();
    return node ? node->asFolderNode() : nullptr;
}

QStringList existingPaths(const Core::GeneratedFiles &files)
{
    QStringList paths;
    for (const Core::GeneratedFile &file : files) {
        if (QFileInfo::exists(file.path()))
            paths.append(file.path());
    }
    return paths;
}

bool addToNodeAndOpen(ProjectExplorer::FolderNode *node, const QStringList &paths,
                      const Core::GeneratedFiles &files, const QStringList &existedBefore,
                      const QString &refusal, QString *errorMessage)
{
    // Without a node nothing is asked and the files are just opened.
    if (node && !node->addFiles(paths)) {
        if (errorMessage)
            *errorMessage = refusal;
        // If "a.h" existed before and "a.cpp" did not, a refusal deletes "a.cpp" and leaves "a.h"
        // with its new contents.
        for (const Core::GeneratedFile &file : files) {
            if (!existedBefore.contains(file.path()))
                QFile::remove(file.path());
        }
        return false;
    }
    return Core::BaseFileWizardFactory::postGenerateOpenEditors(files, errorMessage);
}

QString licenseBlock()
{
    const QString license = Utils::globalMacroExpander()->expand(
            CppTools::Internal::CppFileSettings::licenseTemplate());
    // The template ends with a line feed of its own.
    return license.isEmpty() ? QString() : license + QLatin1String("\n\n");
}

} // namespace Wizards::Internal
