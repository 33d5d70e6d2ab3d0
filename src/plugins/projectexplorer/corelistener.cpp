#include "corelistener.h"

#include "appoutputpane.h"
#include "buildmanager.h"
#include "openprojects.h"
#include "runcommands.h"

namespace ProjectExplorer::Internal {

bool CoreListener::coreAboutToClose()
{
    // The build is not cancelled here: the plugins' shut-down does that.
    if (BuildManager::isBuilding()
            && !confirmCancelBuild(tr("Close Vortane?"), tr("A project is currently being built."),
                                   tr("Do you want to cancel the build process and close Vortane "
                                      "anyway?"),
                                   tr("Cancel Build && Close"), tr("Do Not Close"))) {
        return false;
    }
    AppOutputPane *pane = appOutputPane();
    return !pane || pane->confirmClose();
}

} // namespace ProjectExplorer::Internal
