/*
 * Implements what build steps have in common: the stored enabled flag, harmless defaults for the
 * optional hooks, and the way from a step up to its project. That way follows QObject parents,
 * from step to step list to configuration to target, so the lookups rely on a step having its list
 * as parent.
 */
#include "buildstep.h"

#include "buildconfiguration.h"
#include "buildsteplist.h"
#include "target.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

// Part of the saved format: under another key, steps stored as disabled would load as enabled.
const char BUILD_STEP_ENABLED_KEY[] = "ProjectExplorer.BuildStep.Enabled";

BuildStep::BuildStep(BuildStepList *bsl, Core::Id id)
    : ProjectConfiguration(bsl, id)
{
    ORB_HARD_ASSERT(bsl);
}

// Shown under the source's name: a copied step is not presented as a clone.
BuildStep::BuildStep(BuildStepList *bsl, BuildStep *source)
    : ProjectConfiguration(bsl, source), m_enabled(source->m_enabled)
{
    ORB_HARD_ASSERT(bsl);
    setDisplayName(source->displayName());
}

bool BuildStep::fromMap(const QVariantMap &map)
{
    // Data without the key means enabled. The member is set directly, so loading does not emit
    // enabledChanged.
    m_enabled = map.value(QLatin1String(BUILD_STEP_ENABLED_KEY), true).toBool();
    return ProjectConfiguration::fromMap(map);
}

QVariantMap BuildStep::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    map.insert(QLatin1String(BUILD_STEP_ENABLED_KEY), m_enabled);
    return map;
}

bool BuildStep::immutable() const
{
    return false;
}

bool BuildStep::runInGuiThread() const
{
    return false;
}

void BuildStep::cancel()
{
}

bool BuildStep::enabled() const
{
    return m_enabled;
}

// Signals real changes only; setting the present value again is silent.
void BuildStep::setEnabled(bool b)
{
    if (m_enabled == b)
        return;
    m_enabled = b;
    emit enabledChanged();
}

ProjectConfiguration *BuildStep::projectConfiguration() const
{
    return qobject_cast<ProjectConfiguration *>(parent()->parent());
}

// Null if the step list belongs to another kind of configuration, such as one for deployment.
BuildConfiguration *BuildStep::buildConfiguration() const
{
    return qobject_cast<BuildConfiguration *>(parent()->parent());
}

Target *BuildStep::target() const
{
    QObject *configuration = parent()->parent();
    // A list without a parent gives null here, and project() passes that on.
    return configuration ? qobject_cast<Target *>(configuration->parent()) : nullptr;
}

Project *BuildStep::project() const
{
    Target *t = target();
    return t ? t->project() : nullptr;
}

IBuildStepFactory::IBuildStepFactory(QObject *parent)
    : QObject(parent)
{
}

IBuildStepFactory::~IBuildStepFactory() = default;

QString BuildStepConfigWidget::additionalSummaryText() const
{
    return QString();
}

bool BuildStepConfigWidget::showWidget() const
{
    return true;
}

} // namespace ProjectExplorer
