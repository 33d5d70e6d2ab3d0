#include "configtaskhandler.h"

#include <core/icore.h>

#include <QAction>

namespace ProjectExplorer {
namespace Internal {

ConfigTaskHandler::ConfigTaskHandler(const Task &pattern, Core::Id page)
    : m_pattern(pattern), m_targetPage(page)
{
}

bool ConfigTaskHandler::canHandle(const Task &task) const
{
    return task.description == m_pattern.description && task.category == m_pattern.category;
}

void ConfigTaskHandler::handle(const Task &task)
{
    Q_UNUSED(task)
    Core::ICore::showOptionsDialog(m_targetPage);
}

QAction *ConfigTaskHandler::createAction(QObject *parent) const
{
    auto action = new QAction(Core::ICore::msgShowOptionsDialog(), parent);
    action->setToolTip(Core::ICore::msgShowOptionsDialogToolTip());
    return action;
}

} // namespace Internal
} // namespace ProjectExplorer
