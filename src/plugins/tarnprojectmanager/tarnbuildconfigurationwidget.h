/*
 * Declares the settings page for the build directory, which works directly on a configuration it
 * does not own and which must outlive its use.
 */
#pragma once

#include <projectexplorer/namedwidget.h>

namespace Utils { class PathChooser; }

namespace TarnProjectManager::Internal {

class TarnBuildConfiguration;

// Edits the build directory of a Tarn build configuration.
class TarnBuildConfigurationWidget : public ProjectExplorer::NamedWidget
{
    Q_OBJECT

public:
    explicit TarnBuildConfigurationWidget(TarnBuildConfiguration *bc);

    Utils::PathChooser *pathChooser() const { return m_buildDirChooser; }

private slots:
    void buildDirEdited();
    void buildDirectoryChanged();
    void environmentHasChanged();

private:
    TarnBuildConfiguration *m_buildConfiguration;
    Utils::PathChooser *m_buildDirChooser;
    // True just while buildDirEdited() writes to the configuration, so that
    // buildDirectoryChanged() ignores the echo.
    bool m_ignoreChange = false;
};

} // namespace TarnProjectManager::Internal
