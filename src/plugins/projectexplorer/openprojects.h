#pragma once

#include <QString>
#include <QStringList>

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// Load Project..., New Project..., Close Project (also from the tree and its
// per-project submenu), Close All Projects and Editors, and the session's
// project signals they follow.
void setUpProjectOpening(ProjectExplorerPlugin *plugin);
// Opens project files handed to the core (command line, Open File) as
// projects; knows the project types of the managers in the pool now.
void addProjectDocumentFactory(ExtensionSystem::IPlugin *plugin);

// One MIME type name per project manager, as the document factory found them.
QStringList projectMimeTypes();
// "All Projects (<patterns>)" and each project type's own entry, for file dialogs.
QString projectFilterString();

// Opens the project file as openProject() does and tells the user what failed.
void openProjectAndReport(const QString &fileName);

// The handlers of the commands above, callable without the actions.
void loadProject();
void closeAllProjects();
// "Close Project" with one project: the project added to the session first.
void unloadFirstProject();

// A box over the main window whose default button declines; true when the
// user chose to cancel the build. Rich text must have its names escaped.
bool confirmCancelBuild(const QString &title, const QString &text, const QString &informativeText,
                        const QString &acceptText, const QString &declineText,
                        Qt::TextFormat textFormat = Qt::PlainText);

// A Yes/No question over the parent whose default and escape answer is No;
// true for Yes. The parent may go while the box runs.
bool confirmRemoval(QWidget *parent, const QString &title, const QString &text);

} // namespace Internal
} // namespace ProjectExplorer
