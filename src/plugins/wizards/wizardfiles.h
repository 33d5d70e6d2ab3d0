#pragma once

#include <core/generatedfile.h>

#include <QStringList>
#include <QVariantMap>

namespace ProjectExplorer { class FolderNode; }

namespace Wizards::Internal {

// The logo of the class and resource file dialogs.
const char fileWizardLogo[] = ":/wizards/images/genericfilewizard.png";

// The folder (or project) node the new-item dialog was opened from, or null.
ProjectExplorer::FolderNode *preferredFolderNode(const QVariantMap &extraValues);

// The paths of those files that are on disk now.
QStringList existingPaths(const Core::GeneratedFiles &files);

// Asks the node, when there is one, to take the paths, then opens the files
// meant for an editor. When the node refuses, the generated files that were
// not in existedBefore are deleted again (a file the wizard overwrote was
// the user's before) and the refusal becomes the error text.
bool addToNodeAndOpen(ProjectExplorer::FolderNode *node, const QStringList &paths,
                      const Core::GeneratedFiles &files, const QStringList &existedBefore,
                      const QString &refusal, QString *errorMessage);

// The licence template of the C++ file settings, expanded, with the two
// empty lines that part it from the code; empty without a template.
QString licenseBlock();

} // namespace Wizards::Internal
