#pragma once

#include <utils/fileutils.h>

#include <QList>
#include <QString>

namespace ProjectExplorer {

// One application target a project manager reports for a target.
class BuildTargetInfo
{
public:
    BuildTargetInfo() = default;
    BuildTargetInfo(const QString &target, const Utils::FileName &targetFile,
                    const Utils::FileName &projectFile)
        : targetName(target), targetFilePath(targetFile), projectFilePath(projectFile)
    {}

    QString targetName;
    Utils::FileName targetFilePath;
    Utils::FileName projectFilePath;
};

bool operator==(const BuildTargetInfo &ti1, const BuildTargetInfo &ti2);
bool operator!=(const BuildTargetInfo &ti1, const BuildTargetInfo &ti2);
uint qHash(const BuildTargetInfo &ti);

// Compared as a set: order and duplicates do not count.
class BuildTargetInfoList
{
public:
    QList<BuildTargetInfo> list;

    bool operator==(const BuildTargetInfoList &other) const;
    bool operator!=(const BuildTargetInfoList &other) const { return !(*this == other); }
};

} // namespace ProjectExplorer
