/*
 * Keeps the steps of a build or deploy configuration in order, changes them on request, and saves
 * and restores them as a QVariantMap. Insertions, removals and moves alter m_steps first and then
 * emit a signal, so a receiver can read the new state back by position; a removal is also
 * announced beforehand. Restoring and cloning ask the plugin manager for the first factory that
 * accepts a step, and leave out a step that no factory takes. The saved map holds a count and
 * numbered entries, and storedEntryIndexes() decides which numbers a restore visits.
 */
#include "buildsteplist.h"

#include "buildconfiguration.h"
#include "buildmanager.h"
#include "buildstep.h"
#include "deployconfiguration.h"
#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QDebug>

#include <algorithm>

namespace ProjectExplorer {

// Both strings belong to the saved format: toMap() writes them and fromMap() looks them up, so
// changing either one makes stored steps unreadable.
const char STEPS_COUNT_KEY[] = "ProjectExplorer.BuildStepList.StepsCount";
const char STEPS_PREFIX[] = "ProjectExplorer.BuildStepList.Step.";

BuildStepList::BuildStepList(QObject *parent, Core::Id id)
    : ProjectConfiguration(parent, id)
{
    ORB_HARD_ASSERT(parent);
}

BuildStepList::BuildStepList(QObject *parent, BuildStepList *source)
    : ProjectConfiguration(parent, source), m_isNull(source->m_isNull)
{
    ORB_HARD_ASSERT(parent);
    setDisplayName(source->displayName());
}

BuildStepList::BuildStepList(QObject *parent, const QVariantMap &data)
    : ProjectConfiguration(parent, Core::Id())
{
    ORB_HARD_ASSERT(parent);
    // Only a failure of the base class's restore makes the list null here. A step that cannot be
    // restored is skipped and leaves the list valid.
    m_isNull = !fromMap(data);
}

BuildStepList::~BuildStepList()
{
    qDeleteAll(m_steps);
}

QList<BuildStep *> BuildStepList::steps() const
{
    return m_steps;
}

int BuildStepList::count() const
{
    return m_steps.count();
}

bool BuildStepList::isEmpty() const
{
    return m_steps.isEmpty();
}

BuildStep *BuildStepList::at(int position) const
{
    return m_steps.at(position);
}

bool BuildStepList::isNull() const
{
    return m_isNull;
}

// The type of the parent decides where the target comes from; a parent that is neither kind of
// configuration gives null.
Target *BuildStepList::target() const
{
    ORB_HARD_ASSERT(parent());
    if (auto bc = qobject_cast<BuildConfiguration *>(parent()))
        return bc->target();
    if (auto dc = qobject_cast<DeployConfiguration *>(parent()))
        return dc->target();
    return nullptr;
}

void BuildStepList::insertStep(int position, BuildStep *step)
{
    m_steps.insert(position, step);
    emit stepInserted(position);
}

bool BuildStepList::removeStep(int position)
{
    BuildStep *step = at(position);
    if (BuildManager::isBuilding(step))
        return false;

    // Receivers can still reach the step through at(position) now. By the time of stepRemoved() it
    // is deleted, and the position belongs to the step that followed it, if there was one.
    emit aboutToRemoveStep(position);
    m_steps.removeAt(position);
    delete step;
    emit stepRemoved(position);
    return true;
}

// The position must lie between 1 and count() - 1, because the entry before it takes part in the
// swap. moveStepUp(2) swaps entries 1 and 2 and emits stepMoved(2, 1).
void BuildStepList::moveStepUp(int position)
{
    m_steps.swapItemsAt(position - 1, position);
    emit stepMoved(position, position - 1);
}

void BuildStepList::cloneSteps(BuildStepList *source)
{
    ORB_HARD_ASSERT(source);
    // A step without a factory, or whose clone comes back null, is left out, so the copy can be
    // shorter than the source.
    for (BuildStep *original : source->m_steps) {
        IBuildStepFactory *factory = ExtensionSystem::PluginManager::firstObjectOfType<IBuildStepFactory>(
            [&](IBuildStepFactory *f) { return f->canClone(this, original); });
        if (!factory)
            continue;
        if (BuildStep *step = factory->clone(this, original))
            m_steps.append(step);
    }
}

bool BuildStepList::fromMap(const QVariantMap &map)
{
    // The id first: factories decide by the kind of list.
    if (!ProjectConfiguration::fromMap(map))
        return false;

    const QList<int> indexes = Internal::storedEntryIndexes(map, QLatin1String(STEPS_COUNT_KEY),
                                                            QLatin1String(STEPS_PREFIX));
    for (int i : indexes) {
        const QVariantMap stepMap = map.value(QLatin1String(STEPS_PREFIX) + QString::number(i)).toMap();
        if (stepMap.isEmpty()) {
            qWarning() << "No step data found for" << i << "(continuing).";
            continue;
        }
        IBuildStepFactory *factory = ExtensionSystem::PluginManager::firstObjectOfType<IBuildStepFactory>(
            [&](IBuildStepFactory *f) { return f->canRestore(this, stepMap); });
        if (!factory) {
            qWarning() << "No factory for step" << i << "in list" << displayName()
                       << "found (continuing).";
            continue;
        }
        BuildStep *step = factory->restore(this, stepMap);
        if (!step) {
            qWarning() << "Restoration of step" << i << "failed (continuing).";
            continue;
        }
        // Appending at the current count, not at i, closes the gaps of skipped entries: if 0, 1
        // and 2 are stored and 1 fails, entry 2 lands at position 1. The next toMap() then numbers
        // the steps 0 and 1.
        insertStep(m_steps.count(), step);
    }
    return true;
}

QVariantMap BuildStepList::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    map.insert(QLatin1String(STEPS_COUNT_KEY), m_steps.count());
    for (int i = 0; i < m_steps.count(); ++i)
        map.insert(QLatin1String(STEPS_PREFIX) + QString::number(i), m_steps.at(i)->toMap());
    return map;
}

namespace Internal {

QList<int> storedEntryIndexes(const QVariantMap &map, const QString &countKey,
                              const QString &prefix)
{
    const int count = map.value(countKey, 0).toInt();
    QList<int> indexes;
    // The map's size includes its other keys, so this is only an upper bound. A count of 3 in a
    // map of five entries gives 0, 1 and 2 even if entry 1 is absent, and fromMap() warns about
    // that one. A missing or negative count gives no indexes.
    if (count <= map.size()) {
        for (int i = 0; i < count; ++i)
            indexes.append(i);
        return indexes;
    }
    // With a count of 1000000 and only entries 0 and 7 stored, the result is 0 and 7. A key whose
    // ending is not a number, or is one outside the count, is passed over.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        bool ok = false;
        const int index = it.key().midRef(prefix.size()).toInt(&ok);
        if (ok && index >= 0 && index < count)
            indexes.append(index);
    }
    // "Step.01" and "Step.1" name the same index.
    std::sort(indexes.begin(), indexes.end());
    // std::unique() drops only neighbouring duplicates, so it relies on the sort. The sort also
    // restores numeric order, since the map's text order puts "10" before "2".
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace Internal
} // namespace ProjectExplorer
