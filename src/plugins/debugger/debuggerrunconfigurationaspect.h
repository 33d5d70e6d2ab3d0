#pragma once

#include <projectexplorer/runconfiguration.h>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QSpinBox;
QT_END_NAMESPACE

namespace Debugger {

enum DebuggerLanguageStatus {
    DisabledLanguage = 0,
    EnabledLanguage = 1,
    AutoEnabledLanguage = 2
};

// Which languages a run configuration debugs, the QML debug port and whether
// subprocesses are debugged too.
class DebuggerRunConfigurationAspect : public ProjectExplorer::IRunConfigurationAspect
{
    Q_OBJECT

public:
    explicit DebuggerRunConfigurationAspect(ProjectExplorer::RunConfiguration *runConfiguration);

    DebuggerRunConfigurationAspect *create(
        ProjectExplorer::RunConfiguration *runConfiguration) const override;
    DebuggerRunConfigurationAspect *clone(
        ProjectExplorer::RunConfiguration *runConfiguration) const override;
    ProjectExplorer::RunConfigWidget *createConfigurationWidget() override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    // Automatic C++: the project's languages include "CXX". Automatic QML: see
    // the build steps' "linkQmlDebuggingLibrary", else QML-only projects.
    bool useCppDebugger() const;
    bool useQmlDebugger() const;
    bool useMultiProcess() const { return m_multiProcess; }
    uint qmlDebugServerPort() const { return m_qmlDebugServerPort; }

    DebuggerLanguageStatus cppDebuggerStatus() const { return m_useCppDebugger; }
    DebuggerLanguageStatus qmlDebuggerStatus() const { return m_useQmlDebugger; }
    void setUseCppDebugger(DebuggerLanguageStatus status) { m_useCppDebugger = status; }
    void setUseQmlDebugger(DebuggerLanguageStatus status) { m_useQmlDebugger = status; }
    void setUseMultiProcess(bool on) { m_multiProcess = on; }
    void setQmlDebugServerPort(uint port) { m_qmlDebugServerPort = port; }

private:
    bool projectHasLanguage(const char *language) const;

    DebuggerLanguageStatus m_useCppDebugger = AutoEnabledLanguage;
    DebuggerLanguageStatus m_useQmlDebugger = AutoEnabledLanguage;
    uint m_qmlDebugServerPort = 3768;
    bool m_multiProcess = false;
};

namespace Internal {

// The aspect's box among the run settings; kept with the aspect it edits.
class DebuggerRunConfigWidget : public ProjectExplorer::RunConfigWidget
{
    Q_OBJECT

public:
    explicit DebuggerRunConfigWidget(DebuggerRunConfigurationAspect *aspect);

    QString displayName() const override;

    QCheckBox *useCppDebuggerBox() const { return m_useCppDebugger; }
    QSpinBox *debugServerPortBox() const { return m_debugServerPort; }
    QLabel *debugServerPortLabel() const { return m_debugServerPortLabel; }
    QCheckBox *multiProcessBox() const { return m_useMultiProcess; }

    // ORB_DEBUGGER_MULTIPROCESS as read once per program run: an integer other than 0.
    static bool showMultiProcessBox();
    static bool multiProcessBoxWanted(const QByteArray &value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void update();

    DebuggerRunConfigurationAspect *m_aspect;
    QCheckBox *m_useCppDebugger;
    QSpinBox *m_debugServerPort;
    QLabel *m_debugServerPortLabel;
    QCheckBox *m_useMultiProcess;
};

} // namespace Internal
} // namespace Debugger
