#pragma once

#include <projectexplorer/runconfiguration.h>

namespace Debugger {

enum DebuggerLanguageStatus {
    DisabledLanguage = 0,
    EnabledLanguage = 1,
    AutoEnabledLanguage = 2
};

// Which languages a run configuration debugs.
class DebuggerRunConfigurationAspect : public ProjectExplorer::IRunConfigurationAspect
{
    Q_OBJECT

public:
    explicit DebuggerRunConfigurationAspect(ProjectExplorer::RunConfiguration *runConfiguration);

    DebuggerRunConfigurationAspect *create(
        ProjectExplorer::RunConfiguration *runConfiguration) const override;
    DebuggerRunConfigurationAspect *clone(
        ProjectExplorer::RunConfiguration *runConfiguration) const override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    // Automatic means: the project's languages include "CXX" (resp. "QMLJS").
    bool useCppDebugger() const;
    bool useQmlDebugger() const;
    DebuggerLanguageStatus cppDebuggerStatus() const { return m_useCppDebugger; }
    DebuggerLanguageStatus qmlDebuggerStatus() const { return m_useQmlDebugger; }
    void setUseCppDebugger(DebuggerLanguageStatus status) { m_useCppDebugger = status; }
    void setUseQmlDebugger(DebuggerLanguageStatus status) { m_useQmlDebugger = status; }

private:
    bool projectHasLanguage(const char *language) const;

    DebuggerLanguageStatus m_useCppDebugger = AutoEnabledLanguage;
    DebuggerLanguageStatus m_useQmlDebugger = AutoEnabledLanguage;
};

} // namespace Debugger
