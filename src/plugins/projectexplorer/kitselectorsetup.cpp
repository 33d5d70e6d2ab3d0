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
#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

namespace {

class KitSelectorHolder : public QObject
{
public:
    KitSelectorHolder(QAction *projectAction, ProjectExplorerPlugin *plugin)
        : QObject(projectAction)
        , m_projectAction(projectAction)
        , m_plugin(plugin)
    {
    }

    MiniProjectTargetSelector *selector()
    {
        if (!m_selector) {
            auto selector = new MiniProjectTargetSelector(m_projectAction,
                                                          Core::ICore::mainWindow());
            if (!selector->parent()) { // no main window: goes with the plugin
                QObject::connect(m_plugin, &QObject::destroyed, selector,
                                 [selector] { delete selector; });
            }
            m_selector = selector;
        }
        return m_selector;
    }

private:
    QAction *m_projectAction;
    ProjectExplorerPlugin *m_plugin;
    QPointer<MiniProjectTargetSelector> m_selector;
};

} // namespace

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

    // The popup is made when it is first wanted: asked for, or a project
    // opens, whose state the button then follows through it.
    MiniProjectTargetSelector::setUpProjectAction(projectAction);
    auto holder = new KitSelectorHolder(projectAction, plugin);
    const auto show = [holder] { holder->selector()->show(); };
    QObject::connect(projectAction, &QAction::triggered, holder, show);

    Core::Command *selectTarget = Core::ActionManager::command("ProjectExplorer.SelectTarget");
    Core::Command *selectTargetQuick
            = Core::ActionManager::command("ProjectExplorer.SelectTargetQuick");
    ORB_ASSERT(selectTarget && selectTargetQuick, return);
    QObject::connect(selectTarget->action(), &QAction::triggered, holder,
                     [holder] { holder->selector()->toggleVisible(); });
    QObject::connect(selectTargetQuick->action(), &QAction::triggered, holder,
                     [holder] { holder->selector()->nextOrShow(); });
    SessionManager *session = SessionManager::instance();
    QObject::connect(session, &SessionManager::projectAdded, holder,
                     [holder] { holder->selector(); });

    // The two commands' states are kept with the other commands'; the button
    // has no command, so it follows the session here.
    const auto updateEnabled = [projectAction] {
        projectAction->setEnabled(SessionManager::hasProjects());
    };
    QObject::connect(session, &SessionManager::projectAdded, projectAction, updateEnabled);
    QObject::connect(session, &SessionManager::projectRemoved, projectAction, updateEnabled);
}

} // namespace Internal
} // namespace ProjectExplorer
