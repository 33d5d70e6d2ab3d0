#include "buildmanager.h"

#include "projectconfiguration.h"

#include <utils/orbassert.h>

#include <QHash>

namespace ProjectExplorer {

static BuildManager *m_instance = nullptr;
static QHash<const ProjectConfiguration *, int> s_activeBuildSteps;

BuildManager::BuildManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
}

BuildManager::~BuildManager()
{
    m_instance = nullptr;
    s_activeBuildSteps.clear();
}

BuildManager *BuildManager::instance()
{
    return m_instance;
}

bool BuildManager::isBuilding(const ProjectConfiguration *p)
{
    return s_activeBuildSteps.value(p, 0) > 0;
}

void BuildManager::incrementActiveBuildSteps(const ProjectConfiguration *p)
{
    ++s_activeBuildSteps[p];
}

void BuildManager::decrementActiveBuildSteps(const ProjectConfiguration *p)
{
    auto it = s_activeBuildSteps.find(p);
    ORB_ASSERT(it != s_activeBuildSteps.end(), return);
    if (--it.value() == 0)
        s_activeBuildSteps.erase(it);
}

} // namespace ProjectExplorer
