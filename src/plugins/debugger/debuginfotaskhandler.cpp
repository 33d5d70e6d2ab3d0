#include "debuginfotaskhandler.h"

#include <projectexplorer/task.h>

#include <QAction>

namespace Debugger::Internal {

DebugInfoTaskHandler::DebugInfoTaskHandler(GdbEngine *engine) : m_engine(engine) {}
bool DebugInfoTaskHandler::canHandle(const ProjectExplorer::Task &task) const
{
    Q_UNUSED(task) return false;
}
void DebugInfoTaskHandler::handle(const ProjectExplorer::Task &task) { Q_UNUSED(task) }
QAction *DebugInfoTaskHandler::createAction(QObject *parent) const
{
    return new QAction(parent);
}
void DebugInfoTaskHandler::addTask(unsigned id, const QString &command)
{
    m_commands.insert(id, command);
}

} // namespace Debugger::Internal
