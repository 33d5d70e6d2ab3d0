/*
 * Shows the build directory in a path chooser and keeps it and the configuration in step both
 * ways. An edit is written to the configuration at once, and a change made elsewhere is loaded
 * into the chooser. A flag breaks the loop between the two directions.
 */
#include "tarnbuildconfigurationwidget.h"

#include "tarnbuildconfiguration.h"

#include <projectexplorer/project.h>
#include <projectexplorer/target.h>
#include <utils/detailswidget.h>
#include <utils/pathchooser.h>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace TarnProjectManager::Internal {

TarnBuildConfigurationWidget::TarnBuildConfigurationWidget(TarnBuildConfiguration *bc)
    : m_buildConfiguration(bc), m_buildDirChooser(new Utils::PathChooser)
{
    // The configuration must not be null and must have a target with a project, as both are used
    // below.
    connect(bc, &ProjectExplorer::BuildConfiguration::buildDirectoryChanged,
            this, &TarnBuildConfigurationWidget::buildDirectoryChanged);
    connect(bc, &ProjectExplorer::BuildConfiguration::environmentChanged,
            this, &TarnBuildConfigurationWidget::environmentHasChanged);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto container = new Utils::DetailsWidget(this);
    container->setState(Utils::DetailsWidget::NoSummary);
    layout->addWidget(container);

    auto details = new QWidget(container);
    container->setWidget(details);
    auto grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("Build directory:")), 0, 0);
    m_buildDirChooser->setExpectedKind(Utils::PathChooser::Directory);
    // Relative entries are resolved against the project directory, the same base the factory uses
    // for its default directory.
    m_buildDirChooser->setBaseFileName(bc->target()->project()->projectDirectory());
    m_buildDirChooser->setEnvironment(bc->environment());
    // The chooser was created without a parent; adding it to the grid gives it one, which then
    // deletes it.
    grid->addWidget(m_buildDirChooser, 0, 1);

    connect(m_buildDirChooser, &Utils::PathChooser::rawPathChanged,
            this, &TarnBuildConfigurationWidget::buildDirEdited);

    setDisplayName(tr("General"));
    // The signal reports later changes, so the present directory is loaded by hand.
    buildDirectoryChanged();
}

void TarnBuildConfigurationWidget::buildDirEdited()
{
    // Setting the directory signals back into buildDirectoryChanged() while the user is still
    // typing; without the flag, that would reset the text being edited.
    m_ignoreChange = true;
    m_buildConfiguration->setBuildDirectory(Utils::FileName::fromString(m_buildDirChooser->path()));
    m_ignoreChange = false;
}

void TarnBuildConfigurationWidget::buildDirectoryChanged()
{
    if (m_ignoreChange)
        return;
    m_buildDirChooser->setPath(m_buildConfiguration->rawBuildDirectory().toString());
}

void TarnBuildConfigurationWidget::environmentHasChanged()
{
    // The chooser was given the environment by value at construction, so it needs the new one
    // after each change.
    m_buildDirChooser->setEnvironment(m_buildConfiguration->environment());
}

} // namespace TarnProjectManager::Internal
