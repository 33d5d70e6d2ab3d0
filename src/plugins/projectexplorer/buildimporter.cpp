/*
 * Gives the optional hooks of an importer empty defaults and does the bookkeeping of which
 * projects still use a temporary kit.
 */
#include "buildimporter.h"

#include "kit.h"
#include "kitmanager.h"

namespace ProjectExplorer {

static const char tempKitKey[] = "PE.TempKit";
static const char tempProjectKey[] = "PE.TempProject";

Target *BuildImporter::preferredTarget(const QList<Target *> &targets)
{
    Q_UNUSED(targets)
    return nullptr;
}

void BuildImporter::cleanupKit(Kit *k)
{
    Q_UNUSED(k)
}

void BuildImporter::makeKitPermanent(Kit *k)
{
    Q_UNUSED(k)
}

void BuildImporter::forgetKit(Kit *k)
{
    Q_UNUSED(k)
}

void BuildImporter::removeProjectFromKit(Kit *k, const QString &projectFilePath)
{
    if (!k || !k->hasValue(tempKitKey))
        return;

    QStringList projects = k->value(tempProjectKey).toStringList();
    projects.removeOne(projectFilePath);

    // Put back afterwards rather than set to false, so that a caller that had already set the flag
    // still finds it set.
    const bool wasUpdating = m_isUpdating;
    m_isUpdating = true;
    if (projects.isEmpty())
        KitManager::deregisterKit(k);
    else
        k->setValueSilently(tempProjectKey, projects);
    m_isUpdating = wasUpdating;
}

} // namespace ProjectExplorer
