/*
 * Ties a path chooser to a build configuration in both directions: an edit of the path goes into
 * the configuration, and a change of the configuration's environment goes back into the chooser.
 */
#include "genericbuildsettingswidget.h"

#include "genericbuildconfiguration.h"

#include <projectexplorer/project.h>
#include <projectexplorer/target.h>
#include <utils/pathchooser.h>

#include <QFormLayout>

namespace GenericProjectManager::Internal {

GenericBuildSettingsWidget::GenericBuildSettingsWidget(GenericBuildConfiguration *bc)
    : m_pathChooser(new Utils::PathChooser(this)), m_buildConfiguration(bc)
{
    auto fl = new QFormLayout(this);
    const QMargins margins = fl->contentsMargins();
    // Drops only the side margins; the ones above and below keep the style's values.
    fl->setContentsMargins(0, margins.top(), 0, margins.bottom());
    fl->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    m_pathChooser->setHistoryCompleter(QLatin1String("Generic.BuildDir.History"));
    m_pathChooser->setEnabled(true);
    fl->addRow(tr("Build directory:"), m_pathChooser);

    m_pathChooser->setBaseFileName(bc->target()->project()->projectDirectory());
    m_pathChooser->setEnvironment(bc->environment());
    // Set before the signals are connected, so that filling in the stored path does not write it
    // straight back.
    m_pathChooser->setPath(bc->rawBuildDirectory().toString());
    connect(m_pathChooser, &Utils::PathChooser::rawPathChanged,
            this, &GenericBuildSettingsWidget::buildDirectoryChanged);
    connect(bc, &ProjectExplorer::BuildConfiguration::environmentChanged,
            this, &GenericBuildSettingsWidget::environmentHasChanged);

    setDisplayName(tr("Generic Manager"));
}

void GenericBuildSettingsWidget::buildDirectoryChanged()
{
    // Takes the raw text, so that variables the user typed stay in the stored path instead of
    // their present values.
    m_buildConfiguration->setBuildDirectory(m_pathChooser->rawFileName());
}

void GenericBuildSettingsWidget::environmentHasChanged()
{
    m_pathChooser->setEnvironment(m_buildConfiguration->environment());
}

} // namespace GenericProjectManager::Internal
