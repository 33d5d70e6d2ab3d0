/*
 * Compares build targets by name, target file and project file, and lists of them by content.
 */
#include "buildtargetinfo.h"

#include <QSet>

namespace ProjectExplorer {

bool operator==(const BuildTargetInfo &ti1, const BuildTargetInfo &ti2)
{
    return ti1.targetName == ti2.targetName && ti1.targetFilePath == ti2.targetFilePath
           && ti1.projectFilePath == ti2.projectFilePath;
}

bool operator!=(const BuildTargetInfo &ti1, const BuildTargetInfo &ti2)
{
    return !(ti1 == ti2);
}

uint qHash(const BuildTargetInfo &ti)
{
    // The hash must use only fields that operator== compares, or equal targets could land in
    // different buckets and the QSet comparison of lists would fail.
    return qHash(ti.targetName) ^ qHash(ti.targetFilePath) ^ qHash(ti.projectFilePath);
}

bool BuildTargetInfoList::operator==(const BuildTargetInfoList &other) const
{
    return QSet<BuildTargetInfo>(list.begin(), list.end())
           == QSet<BuildTargetInfo>(other.list.begin(), other.list.end());
}

} // namespace ProjectExplorer
