#pragma once

#include "debuggeritem.h"

#include <projectexplorer/kitinformation.h>

namespace Debugger {

// The debugger of a kit, stored as the id of a configured debugger.
class DebuggerKitInformation : public ProjectExplorer::KitInformation
{
    Q_OBJECT

public:
    DebuggerKitInformation();

    QVariant defaultValue(const ProjectExplorer::Kit *k) const override;
    QList<ProjectExplorer::Task> validate(const ProjectExplorer::Kit *k) const override;
    ItemList toUserOutput(const ProjectExplorer::Kit *k) const override;
    ProjectExplorer::KitConfigWidget *createConfigWidget(ProjectExplorer::Kit *k) const override;

    static Core::Id id();
    static const DebuggerItem *debugger(const ProjectExplorer::Kit *kit);
    static void setDebugger(ProjectExplorer::Kit *kit, const QVariant &id);
    static int engineType(const ProjectExplorer::Kit *kit);
    static bool isValidDebugger(const ProjectExplorer::Kit *kit);
    static QString displayString(const ProjectExplorer::Kit *kit);
};

} // namespace Debugger
