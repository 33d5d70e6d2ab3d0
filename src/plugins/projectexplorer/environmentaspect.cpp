/*
 * Keeps the run environment of a run configuration as a base number plus a list of changes, and
 * saves and restores both. Setters signal only real changes, while loading from a map signals
 * nothing.
 */
#include "environmentaspect.h"

#include "environmentaspectwidget.h"

namespace ProjectExplorer {

// Shared by fromMap() and toMap(). With a different key, saved values would no longer be found and
// the defaults would apply.
const char BASE_KEY[] = "PE.EnvironmentAspect.Base";
const char CHANGES_KEY[] = "PE.EnvironmentAspect.Changes";

EnvironmentAspect::EnvironmentAspect(RunConfiguration *rc)
    : IRunConfigurationAspect(rc)
{
    setDisplayName(tr("Run Environment"));
    setId("EnvironmentAspect");
}

RunConfigWidget *EnvironmentAspect::createConfigurationWidget()
{
    return new EnvironmentAspectWidget(this);
}

int EnvironmentAspect::currentBase() const
{
    if (m_base == -1) {
        const QList<int> bases = possibleBaseEnvironments();
        // Nothing is stored in this case, so a later call tries again.
        ORB_ASSERT(!bases.isEmpty(), return -1);
        for (int i : bases)
            ORB_CHECK(i >= 0);
        // With possible bases 2 and 1, the result is 2, and it sticks. No signal is emitted for
        // this choice.
        m_base = bases.at(0);
    }
    return m_base;
}

void EnvironmentAspect::setCurrentBase(int base)
{
    ORB_ASSERT(base >= 0, return);
    ORB_ASSERT(possibleBaseEnvironments().contains(base), return);
    if (m_base == base)
        return;
    m_base = base;
    emit baseEnvironmentChanged();
}

void EnvironmentAspect::setUserEnvironmentChanges(const QList<Utils::EnvironmentItem> &diff)
{
    if (m_changes == diff)
        return;
    m_changes = diff;
    emit userEnvironmentChangesChanged(m_changes);
    emit environmentChanged();
}

Utils::Environment EnvironmentAspect::environment() const
{
    Utils::Environment env = baseEnvironment();
    env.modify(m_changes);
    return env;
}

void EnvironmentAspect::fromMap(const QVariantMap &map)
{
    m_base = map.value(QLatin1String(BASE_KEY), -1).toInt();
    m_changes = Utils::EnvironmentItem::fromStringList(
        map.value(QLatin1String(CHANGES_KEY)).toStringList());
}

void EnvironmentAspect::toMap(QVariantMap &map) const
{
    // Still -1 if no base was ever chosen or asked for, which leaves the choice open after loading
    // too.
    map.insert(QLatin1String(BASE_KEY), m_base);
    map.insert(QLatin1String(CHANGES_KEY), Utils::EnvironmentItem::toStringList(m_changes));
}

} // namespace ProjectExplorer
