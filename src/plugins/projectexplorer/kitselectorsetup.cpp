#include "kitselectorsetup.h"

#include "miniprojecttargetselector.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "sessionmanager.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/modemanager.h>

#include <utils/orbassert.h>

#include <QAction>

namespace ProjectExplorer {
namespace Internal {

void setUpKitSelector(ProjectExplorerPlugin *plugin)
{
    auto projectAction = new QAction(plugin);
    projectAction->setCheckable(true);
    projectAction->setEnabled(false);
    // Each button of the mode bar costs a walk through Qt's plugin registry
    // (its accessibility look-up); this one joins once the window is up.
    if (Core::ICore *core = Core::ICore::instance()) {
        QObject::connect(core, &Core::ICore::coreOpened, projectAction,
                         [projectAction] { Core::ModeManager::addProjectSelector(projectAction); });
    } else {
        Core::ModeManager::addProjectSelector(projectAction);
    }

    auto selector = new MiniProjectTargetSelector(projectAction, Core::ICore::mainWindow());
    if (!selector->parent()) // no main window: goes with the plugin
        QObject::connect(plugin, &QObject::destroyed, selector, [selector] { delete selector; });
    QObject::connect(projectAction, &QAction::triggered, selector, &QWidget::show);

    Core::Command *selectTarget = Core::ActionManager::command("ProjectExplorer.SelectTarget");
    Core::Command *selectTargetQuick
            = Core::ActionManager::command("ProjectExplorer.SelectTargetQuick");
    ORB_ASSERT(selectTarget && selectTargetQuick, return);
    QObject::connect(selectTarget->action(), &QAction::triggered,
                     selector, &MiniProjectTargetSelector::toggleVisible);
    QObject::connect(selectTargetQuick->action(), &QAction::triggered,
                     selector, &MiniProjectTargetSelector::nextOrShow);

    // The two commands' states are kept with the other commands'; the button
    // has no command, so it follows the session here.
    const auto updateEnabled = [projectAction] {
        projectAction->setEnabled(SessionManager::hasProjects());
    };
    SessionManager *session = SessionManager::instance();
    QObject::connect(session, &SessionManager::projectAdded, projectAction, updateEnabled);
    QObject::connect(session, &SessionManager::projectRemoved, projectAction, updateEnabled);
}

} // namespace Internal
} // namespace ProjectExplorer
