/*
 * Carries the data of one build set-up, its names, directory, kit and build type, together with
 * the factory that offered it.
 */
#pragma once

#include "buildconfiguration.h"
#include "task.h"

#include <core/id.h>
#include <utils/fileutils.h>

#include <QList>
#include <QString>

namespace ProjectExplorer {

class IBuildConfigurationFactory;

// One build set-up a factory offers for a kit; the caller owns it.
class BuildInfo
{
public:
    explicit BuildInfo(IBuildConfigurationFactory *f) : m_factory(f) {}
    virtual ~BuildInfo() = default;

    IBuildConfigurationFactory *factory() const { return m_factory; }

    QString displayName;
    QString typeName;
    Utils::FileName buildDirectory;
    Core::Id kitId;
    BuildConfiguration::BuildType buildType = BuildConfiguration::Unknown;

    // The default has nothing to report; a subclass can override it to check the project path and
    // build directory it is given.
    virtual QList<Task> reportIssues(const QString &projectPath, const QString &buildDir) const
    {
        Q_UNUSED(projectPath)
        Q_UNUSED(buildDir)
        return {};
    }

private:
    IBuildConfigurationFactory *m_factory = nullptr;
};

} // namespace ProjectExplorer
