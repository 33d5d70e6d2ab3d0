/*
 * Offers annotation for a task whose file is readable and lies in a folder managed by a version
 * control that supports it. canHandle() makes this check, and handle() looks the version control
 * up again because the one found is not kept between the calls.
 */
#include "vcsannotatetaskhandler.h"

#include "showineditortaskhandler.h"
#include "task.h"

#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QFileInfo>

using namespace Core;

namespace ProjectExplorer {
namespace Internal {

bool VcsAnnotateTaskHandler::canHandle(const Task &task) const
{
    if (!taskFileIsReadable(task))
        return false;
    IVersionControl *vc
        = VcsManager::findVersionControlForDirectory(task.file.toFileInfo().absolutePath());
    return vc && vc->supportsOperation(IVersionControl::AnnotateOperation);
}

void VcsAnnotateTaskHandler::handle(const Task &task)
{
    const QFileInfo fi(task.file.toFileInfo());
    IVersionControl *vc = VcsManager::findVersionControlForDirectory(fi.absolutePath());
    // Without a version control, or without its support for annotation, the call ends here and
    // nothing is annotated.
    ORB_ASSERT(vc, return);
    ORB_ASSERT(vc->supportsOperation(IVersionControl::AnnotateOperation), return);
    vc->vcsAnnotate(fi.absoluteFilePath(), task.movedLine);
}

QAction *VcsAnnotateTaskHandler::createAction(QObject *parent) const
{
    auto vcsannotateAction = new QAction(tr("&Annotate"), parent);
    vcsannotateAction->setToolTip(tr("Annotate using version control system."));
    return vcsannotateAction;
}

} // namespace Internal
} // namespace ProjectExplorer
