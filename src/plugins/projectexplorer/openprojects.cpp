// Opening project files into the session, and taking them out again.

#include "openprojects.h"

#include "actionstates.h"
#include "buildmanager.h"
#include "iprojectmanager.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "projecttree.h"
#include "projectwelcomepage.h"
#include "recentprojects.h"
#include "sessionmanager.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/iwizardfactory.h>
#include <core/modemanager.h>

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace ProjectExplorer {

namespace {

// What the registered managers can open. addProjectDocumentFactory() fills in the names; a null
// filterString means the dialog filter has not been built from them yet.
struct ProjectTypes
{
    QStringList mimeTypes;
    QString filterString;
};

ProjectTypes &projectTypes()
{
    // Built on the first call, so no static constructor has to run when the plugin is loaded.
    static ProjectTypes types;
    return types;
}

// Gives the free functions below the translation context of the plugin class.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text);
}

// Compares the path text exactly, so pass an absolute path; the answer is null when no open
// project has it.
Project *openProjectForPath(const QString &filePath)
{
    const QList<Project *> projects = SessionManager::projects();
    for (Project *project : projects) {
        if (project->projectFilePath().toString() == filePath)
            return project;
    }
    return nullptr;
}

// The connection ends with the context object. The command must already be registered under the
// id, or the handler is not connected.
void connectAction(const char *id, QObject *context, const std::function<void()> &handler)
{
    Core::Command *command = Core::ActionManager::command(Core::Id(id));
    ORB_ASSERT(command && command->action(), return);
    QObject::connect(command->action(), &QAction::triggered, context, handler);
}

} // namespace

// Takes each file by itself: an open project is only noted, otherwise the MIME type picks a
// manager, which creates the project, and the project joins the session once its settings are
// restored. A failure adds its message to the error text and the loop goes on, so one result can
// hold new projects, already open ones and errors together.
ProjectExplorerPlugin::OpenProjectResult
ProjectExplorerPlugin::openProjects(const QStringList &fileNames)
{
    const QList<IProjectManager *> managers
            = ExtensionSystem::PluginManager::objectsOfType<IProjectManager>();

    QList<Project *> openedProjects;
    QList<Project *> alreadyOpen;
    QString errorText;
    const auto appendError = [&errorText](const QString &message) {
        if (!errorText.isEmpty())
            errorText.append(QLatin1Char('\n'));
        errorText.append(message);
    };

    for (const QString &fileName : fileNames) {
        ORB_ASSERT(!fileName.isEmpty(), continue);
        const QString filePath = QFileInfo(fileName).absoluteFilePath();
        if (Project *project = openProjectForPath(filePath)) {
            alreadyOpen.append(project);
            SessionManager::advanceSessionLoadProgress();
            continue;
        }

        const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(fileName);
        IProjectManager *manager = nullptr;
        if (mimeType.isValid()) {
            // The first match in pool order wins if several managers claim the type.
            for (IProjectManager *candidate : managers) {
                if (mimeType.matchesName(candidate->mimeType())) {
                    manager = candidate;
                    break;
                }
            }
        }
        if (!mimeType.isValid()) {
            appendError(tr("Failed opening project \"%1\": Unknown project type.")
                        .arg(QDir::toNativeSeparators(fileName)));
        } else if (!manager) {
            appendError(tr("Failed opening project \"%1\": No plugin can open project type \"%2\".")
                        .arg(QDir::toNativeSeparators(fileName), mimeType.name()));
        } else {
            QString managerError;
            if (Project *project = manager->openProject(filePath, &managerError)) {
                QString restoreError;
                const Project::RestoreResult restored = project->restoreSettings(&restoreError);
                if (restored == Project::Ok) {
                    if (ProjectExplorerPlugin *plugin = instance()) {
                        // Connected before the project joins the session, so that file list
                        // changes during addProject() already reach the plugin.
                        connect(project, &Project::fileListChanged,
                                plugin, &ProjectExplorerPlugin::fileListChanged,
                                Qt::UniqueConnection);
                    }
                    SessionManager::addProject(project);
                    openedProjects.append(project);
                } else {
                    // Any result but Ok drops the project, yet only an Error with a text is
                    // reported.
                    if (restored == Project::Error && !restoreError.isEmpty())
                        appendError(restoreError);
                    // It never joined the session, so it is deleted here.
                    delete project;
                }
            }
            // Outside the branch above, so a message is kept even if the manager also returned a
            // project.
            if (!managerError.isEmpty())
                appendError(managerError);
        }
        if (fileNames.size() > 1)
            SessionManager::advanceSessionLoadProgress();
    }
    Internal::updateActionStates();

    if (!openedProjects.isEmpty()) {
        // One unconfigured project among several is enough to lead to the Project mode; if nothing
        // was opened, the mode stays as it is.
        const bool unconfigured = std::any_of(openedProjects.cbegin(), openedProjects.cend(),
                                              [](Project *p) { return p->isUnconfigured(); });
        Core::ModeManager::activateMode(unconfigured ? "Project" : "Edit");
        if (Core::ModeManager::currentMode())
            Core::ModeManager::setFocusToCurrentMode();
    }
    return OpenProjectResult(openedProjects, alreadyOpen, errorText);
}

ProjectExplorerPlugin::OpenProjectResult ProjectExplorerPlugin::openProject(const QString &fileName)
{
    const OpenProjectResult result = openProjects({fileName});
    // Without a project in the result, the recent list and the startup project stay untouched.
    if (Project *project = result.project()) {
        Internal::addToRecentProjects(fileName, project->displayName());
        SessionManager::setStartupProject(project);
    }
    return result;
}

void ProjectExplorerPlugin::showOpenProjectFailure(const OpenProjectResult &result)
{
    if (result)
        return;
    // With both a text and an already open project, only the text is shown.
    if (!result.errorMessage().isEmpty()) {
        // The text carries names from project files: never take it for markup.
        QMessageBox box(QMessageBox::Critical, tr("Failed to Open Project"),
                        result.errorMessage(), QMessageBox::Ok, Core::ICore::mainWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    ProjectTree::highlightProject(result.alreadyOpen().first(),
                                  tr("<h3>Project already open</h3>"));
}

// Several checks can each stop the unloading: a running build the user wants to keep, a project
// without a document or path, a document that is not saved. Only after them does the project leave
// the session.
void ProjectExplorerPlugin::unloadProject(Project *project)
{
    if (BuildManager::isBuilding(project)) {
        const QString name = project->displayName();
        // The doubled && shows as one ampersand on the button; a single one would mark a shortcut
        // key.
        if (!Internal::confirmCancelBuild(tr("Unload Project %1?").arg(name),
                                          tr("The project %1 is currently being built.").arg(name),
                                          tr("Do you want to cancel the build process and unload "
                                             "the project anyway?"),
                                          tr("Cancel Build && Unload"), tr("Do Not Unload"))) {
            return;
        }
        BuildManager::cancel();
    }

    Core::IDocument *document = project->document();
    if (!document || document->filePath().isEmpty())
        return;
    if (!Core::DocumentManager::saveModifiedDocumentSilently(document))
        return;
    // Name and path are read before removeProject(), as the project must not be relied on after
    // it.
    Internal::addToRecentProjects(document->filePath().toString(), project->displayName());
    SessionManager::removeProject(project);
    Internal::updateActionStates();
}

namespace Internal {

bool confirmCancelBuild(const QString &title, const QString &text, const QString &informativeText,
                        const QString &acceptText, const QString &declineText,
                        Qt::TextFormat textFormat)
{
    QMessageBox box(Core::ICore::mainWindow());
    QPushButton *accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton *decline = box.addButton(declineText, QMessageBox::RejectRole);
    box.setDefaultButton(decline);
    box.setEscapeButton(decline);
    box.setWindowTitle(title);
    box.setTextFormat(textFormat);
    box.setText(text);
    box.setInformativeText(informativeText);
    box.exec();
    // Escape and closing the window count as the decline button, so both give false.
    return box.clickedButton() == accept;
}

bool confirmRemoval(QWidget *parent, const QString &title, const QString &text)
{
    // On the heap: a parent deleted meanwhile deletes a box it parents.
    const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, title, text,
                                                      QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    // If the parent goes while this runs, exec() returns 0, which is not Yes, and box turns null,
    // so the delete does nothing. The answer is kept in a local because the box is gone by the
    // time it is compared.
    const int answer = box->exec();
    delete box;
    return answer == QMessageBox::Yes;
}

void openProjectAndReport(const QString &fileName)
{
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProject(fileName);
    if (!result)
        ProjectExplorerPlugin::showOpenProjectFailure(result);
}

QStringList projectMimeTypes()
{
    return projectTypes().mimeTypes;
}

// Built on first use: it needs the MIME database, whose first query reads
// every definition file and would hold up the start if made before the window.
QString projectFilterString()
{
    ProjectTypes &types = projectTypes();
    // Null rather than empty marks a filter still to be built; the finished text is never null,
    // since it starts with the All Projects entry.
    if (!types.filterString.isNull())
        return types.filterString;
    QStringList patterns;
    QStringList filters;
    const Utils::MimeDatabase database;
    for (const QString &name : qAsConst(types.mimeTypes)) {
        const Utils::MimeType mimeType = database.mimeTypeForName(name);
        patterns.append(mimeType.globPatterns());
        filters.append(mimeType.filterString());
    }
    // Put in front only now, as it needs the patterns of all types. With *.a and *.b the text
    // starts "All Projects (*.a *.b);;", followed by each type's own entry.
    filters.prepend(tr("All Projects") + QLatin1String(" (") + patterns.join(QLatin1Char(' '))
                    + QLatin1Char(')'));
    types.filterString = filters.join(QLatin1String(";;"));
    return types.filterString;
}

void loadProject()
{
    QString directory = lastOpenDirectory();
    if (Core::IDocument *document = Core::EditorManager::currentDocument()) {
        const QString filePath = document->filePath().toString();
        // A project file is passed whole, so that the dialog preselects it; for another file, such
        // as /src/app/main.cpp, the dialog starts in its folder, /src/app.
        directory = projectMimeTypes().contains(document->mimeType())
                ? filePath : QFileInfo(filePath).absolutePath();
    }
    const QString fileName = QFileDialog::getOpenFileName(
            Core::ICore::dialogParent(), tr("Load Project"), directory, projectFilterString());
    // Empty means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    openProjectAndReport(fileName);
    Internal::updateActionStates();
}

void closeAllProjects()
{
    // Editors go first: when closing them returns false, the projects and the mode stay as they
    // are.
    if (!Core::EditorManager::closeAllEditors(true))
        return;
    SessionManager::closeAllProjects();
    Internal::updateActionStates();
    Core::ModeManager::activateMode("Welcome");
}

void unloadFirstProject()
{
    const QList<Project *> projects = SessionManager::projects();
    ORB_ASSERT(!projects.isEmpty(), return);
    ProjectExplorerPlugin::unloadProject(projects.first());
}

// Call it after the commands are registered and the welcome pages are in the pool: both are looked
// up during this call, and later ones are not picked up.
void setUpProjectOpening(ProjectExplorerPlugin *plugin)
{
    connectAction("ProjectExplorer.Load", plugin, &loadProject);
    connectAction("ProjectExplorer.NewProject", plugin, [] {
        // The third argument tells translators what the text is for, which the tr() helper above
        // cannot pass on.
        Core::ICore::showNewItemDialog(
                QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin",
                                            "New Project", "Title of dialog"),
                Core::IWizardFactory::wizardFactoriesOfKind(Core::IWizardFactory::ProjectWizard));
        Internal::updateActionStates();
    });
    connectAction("ProjectExplorer.ClearSession", plugin, &closeAllProjects);
    connectAction("ProjectExplorer.Unload", plugin, &unloadFirstProject);
    connectAction("ProjectExplorer.UnloadCM", plugin, [] {
        // Unlike Unload, this goes by the tree's current project and does nothing when there is
        // none.
        if (Project *project = ProjectTree::currentProject())
            ProjectExplorerPlugin::unloadProject(project);
    });

    // The action states follow these signals on their own.
    QObject::connect(SessionManager::instance(), &SessionManager::projectDisplayNameChanged,
                     plugin, [](Project *project) {
        // Records the project again under its new name.
        addToRecentProjects(project->projectFilePath().toString(), project->displayName());
    });

    const QList<ProjectWelcomePage *> pages
            = ExtensionSystem::PluginManager::objectsOfType<ProjectWelcomePage>();
    for (ProjectWelcomePage *page : pages)
        page->setRecentProjects(&recentProjects);
}

void addProjectDocumentFactory(ExtensionSystem::IPlugin *plugin)
{
    auto factory = new Core::IDocumentFactory;
    factory->setOpener([](const QString &fileName) -> Core::IDocument * {
        openProjectAndReport(fileName);
        // The file opens as a project, so there is no document to hand back, even on success.
        return nullptr;
    });

    ProjectTypes &types = projectTypes();
    // Starting afresh keeps a second call from doubling the names, and the cleared filter is
    // rebuilt on its next use.
    types.mimeTypes.clear();
    types.filterString.clear();
    const QList<IProjectManager *> managers
            = ExtensionSystem::PluginManager::objectsOfType<IProjectManager>();
    for (IProjectManager *manager : managers) {
        const QString name = manager->mimeType();
        factory->addMimeTypes({name});
        types.mimeTypes.append(name);
    }
    // Hands the factory to the plugin, which takes care of its release.
    plugin->addAutoReleasedObject(factory);
}

} // namespace Internal
} // namespace ProjectExplorer
