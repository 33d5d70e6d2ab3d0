#include "genericprojectplugin.h"

#include "customexecutablerunconfigurationfactory.h"
#include "genericbuildconfigurationfactory.h"
#include "genericmakestepfactory.h"
#include "genericproject.h"
#include "genericprojectconstants.h"
#include "genericprojectwizard.h"
#include "manager.h"
#include "projectfilesfactory.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/iwizardfactory.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/selectablefilesdialog.h>
#include <projectexplorer/selectablefilesmodel.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QAction>

// Inside the static library nothing else refers to the bundle, so the
// linker would drop it. Q_INIT_RESOURCE must not stand in a namespace.
static void registerGenericProjectResources()
{
    Q_INIT_RESOURCE(genericproject);
}

namespace GenericProjectManager::Internal {

bool GenericProjectPlugin::initialize(const QStringList &, QString *)
{
    registerGenericProjectResources();
    // Only named here: the database reads the file when it is first asked.
    Utils::MimeDatabase::addMimeTypes(
        QLatin1String(":genericproject/GenericProjectManager.mimetypes.xml"));

    addAutoReleasedObject(new Manager);
    addAutoReleasedObject(new ProjectFilesFactory);
    addAutoReleasedObject(new GenericMakeStepFactory);
    addAutoReleasedObject(new GenericBuildConfigurationFactory);
    // Restores the run settings a user made; without it every reopening
    // would start over from the defaults.
    addAutoReleasedObject(new CustomExecutableRunConfigurationFactory);

    Core::IWizardFactory::registerFactoryProvider([] {
        return QList<Core::IWizardFactory *>{new GenericProjectWizard};
    });

    using Core::ActionManager;
    Core::ActionContainer *projectMenu = ActionManager::actionContainer("Project.Menu.Project");
    auto editFilesAction = new QAction(tr("Edit Files..."), this);
    Core::Command *command = ActionManager::registerAction(
        editFilesAction, Constants::EDIT_FILES_ID, Core::Context(Constants::PROJECT_CONTEXT));
    command->setAttribute(Core::Command::CA_Hide);
    if (projectMenu)
        projectMenu->addAction(command, "Project.Group.Files");
    connect(editFilesAction, &QAction::triggered, this, &GenericProjectPlugin::editFiles);
    return true;
}

void GenericProjectPlugin::extensionsInitialized()
{
}

void GenericProjectPlugin::editFiles()
{
    auto project = qobject_cast<GenericProject *>(ProjectExplorer::ProjectTree::currentProject());
    if (!project)
        return;
    ProjectExplorer::SelectableFilesDialogEditFiles dialog(
        project->projectDirectory().toString(), project->files(ProjectExplorer::Project::AllFiles),
        Core::ICore::mainWindow());
    // Until its scan is done the dialog knows only part of the files; what
    // it would hand back then drops the others.
    bool scanned = false;
    if (auto model = dialog.findChild<ProjectExplorer::SelectableFilesModel *>()) {
        connect(model, &ProjectExplorer::SelectableFilesModel::parsingFinished, &dialog,
                [&scanned] { scanned = true; });
    }
    if (dialog.exec() == QDialog::Accepted && scanned)
        project->setFiles(dialog.selectedFiles());
}

} // namespace GenericProjectManager::Internal
