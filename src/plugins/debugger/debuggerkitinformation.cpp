#include "debuggerkitinformation.h"

#include "debuggeritemmanager.h"
#include "debuggerkitconfigwidget.h"

#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/task.h>
#include <utils/orbassert.h>

namespace Debugger {

DebuggerKitInformation::DebuggerKitInformation()
{
    setObjectName(QLatin1String("DebuggerKitInformation"));
    setId(DebuggerKitInformation::id());
    setPriority(28000);
}

QVariant DebuggerKitInformation::defaultValue(const ProjectExplorer::Kit *k) const
{
    Q_UNUSED(k)
    // No debugger: an empty id, which the kits file can store and read back.
    return QVariant(QString());
}

QList<ProjectExplorer::Task> DebuggerKitInformation::validate(const ProjectExplorer::Kit *k) const
{
    QList<ProjectExplorer::Task> result;
    const DebuggerItem *item = debugger(k);
    if (!item)
        return result;
    const QString error = item->configurationError();
    if (!error.isEmpty())
        result << ProjectExplorer::Task(ProjectExplorer::Task::Warning, error, Utils::FileName(), -1,
                                        ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM);
    return result;
}

ProjectExplorer::KitInformation::ItemList DebuggerKitInformation::toUserOutput(const ProjectExplorer::Kit *k) const
{
    return ItemList() << qMakePair(tr("Debugger"), displayString(k));
}

ProjectExplorer::KitConfigWidget *DebuggerKitInformation::createConfigWidget(
    ProjectExplorer::Kit *k) const
{
    return new Internal::DebuggerKitConfigWidget(k, this);
}

Core::Id DebuggerKitInformation::id()
{
    return "Debugger.Information";
}

const DebuggerItem *DebuggerKitInformation::debugger(const ProjectExplorer::Kit *kit)
{
    if (!kit)
        return nullptr;
    return DebuggerItemManager::findById(kit->value(id()));
}

void DebuggerKitInformation::setDebugger(ProjectExplorer::Kit *kit, const QVariant &id)
{
    ORB_ASSERT(kit, return);
    kit->setValue(DebuggerKitInformation::id(), id);
}

int DebuggerKitInformation::engineType(const ProjectExplorer::Kit *kit)
{
    const DebuggerItem *item = debugger(kit);
    ORB_ASSERT(item, return NoEngineType);
    return item->engineType();
}

bool DebuggerKitInformation::isValidDebugger(const ProjectExplorer::Kit *kit)
{
    const DebuggerItem *item = debugger(kit);
    return item && item->configurationError().isEmpty();
}

QString DebuggerKitInformation::displayString(const ProjectExplorer::Kit *kit)
{
    const DebuggerItem *item = debugger(kit);
    if (!item)
        return tr("No Debugger");
    const QString engine = tr("%1 Engine").arg(item->engineTypeName());
    return item->displayName().isEmpty() ? engine
                                         : tr("%1 using \"%2\"").arg(engine, item->displayName());
}

} // namespace Debugger
