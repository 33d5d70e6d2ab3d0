#pragma once

#include <projectexplorer/namedwidget.h>

namespace Utils { class PathChooser; }

namespace GenericProjectManager::Internal {

class GenericBuildConfiguration;

// Edits the build directory; every edit is stored at once, unexpanded.
class GenericBuildSettingsWidget : public ProjectExplorer::NamedWidget
{
    Q_OBJECT

public:
    explicit GenericBuildSettingsWidget(GenericBuildConfiguration *bc);

private slots:
    void buildDirectoryChanged();
    void environmentHasChanged();

private:
    Utils::PathChooser *m_pathChooser;
    GenericBuildConfiguration *m_buildConfiguration;
};

} // namespace GenericProjectManager::Internal
