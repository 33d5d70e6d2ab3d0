#pragma once

#include <QWidget>

namespace ProjectExplorer {
class ArgumentsAspect;
class TerminalAspect;
} // namespace ProjectExplorer
namespace Utils {
class DetailsWidget;
class PathChooser;
} // namespace Utils

namespace GenericProjectManager {

class CustomExecutableRunConfiguration;

namespace Internal {

// The settings of a custom executable run configuration. In instant-apply
// mode every edit goes to the run configuration at once; in delayed-apply
// mode the edits wait for apply(), so that a dialog can be cancelled.
class CustomExecutableConfigurationWidget : public QWidget
{
    Q_OBJECT

public:
    enum ApplyMode { InstantApply, DelayedApply };

    CustomExecutableConfigurationWidget(CustomExecutableRunConfiguration *rc, ApplyMode mode);
    ~CustomExecutableConfigurationWidget() override;

    void apply();
    bool isValid() const;

signals:
    void validChanged();

private slots:
    void changed();
    void executableEdited();
    void workingDirectoryEdited();
    void environmentWasChanged();

private:
    CustomExecutableRunConfiguration *m_runConfiguration;
    ApplyMode m_mode;
    bool m_ignoreChange = false;
    Utils::PathChooser *m_executableChooser;
    Utils::PathChooser *m_workingDirectory;
    Utils::DetailsWidget *m_detailsContainer;
    ProjectExplorer::ArgumentsAspect *m_temporaryArgumentsAspect = nullptr;
    ProjectExplorer::TerminalAspect *m_temporaryTerminalAspect = nullptr;
};

} // namespace Internal
} // namespace GenericProjectManager
