#include "debuginfotaskhandler.h"

#include <projectexplorer/task.h>
#include <utils/hostosinfo.h>
#include <utils/orbprocess.h>

#include <QAction>
#include <QProcess>

namespace Debugger::Internal {

DebugInfoTaskHandler::DebugInfoTaskHandler(GdbEngine *engine) : m_engine(engine) {}

bool DebugInfoTaskHandler::canHandle(const ProjectExplorer::Task &task) const
{
    return m_commands.contains(task.taskId);
}

void DebugInfoTaskHandler::handle(const ProjectExplorer::Task &task)
{
    // The command is gdb's text: it reaches the package tool only as separate
    // arguments, never through a shell.
    const QStringList arguments = Utils::OrbProcess::splitArguments(
        m_commands.value(task.taskId), Utils::HostOsInfo::hostOs());
    if (arguments.isEmpty())
        return;
    QProcess::startDetached(arguments.first(), arguments.mid(1));
}

QAction *DebugInfoTaskHandler::createAction(QObject *parent) const
{
    auto action = new QAction(tr("Install &Debug Information"), parent);
    action->setToolTip(tr("Tries to install missing debug information."));
    return action;
}

void DebugInfoTaskHandler::addTask(unsigned id, const QString &command)
{
    m_commands.insert(id, command);
}

} // namespace Debugger::Internal
