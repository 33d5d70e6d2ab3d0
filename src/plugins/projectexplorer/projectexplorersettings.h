#pragma once

#include <QUuid>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

// The project explorer's global switches; the plugin holds the one record
// and hands out copies.
class ProjectExplorerSettings
{
public:
    enum StopBeforeBuild { StopNone = 0, StopSameProject = 1, StopAll = 2 };

    bool buildBeforeDeploy = true;
    bool deployBeforeRun = true;
    bool saveBeforeBuild = false;
    bool showCompilerOutput = false;
    bool showRunOutput = true;
    bool showDebugOutput = false;
    bool cleanOldAppOutput = false;
    bool mergeStdErrAndStdOut = false;
    bool wrapAppOutput = true;
    bool useJom = true;
    bool autoRestoreLastSession = false;
    bool promptToStopRunControl = false;
    int maxAppOutputLines = 100000;
    StopBeforeBuild stopBeforeBuild = StopSameProject;
    // Names this installation's settings environment; never changes at run time.
    QUuid environmentId;
};

bool operator==(const ProjectExplorerSettings &p1, const ProjectExplorerSettings &p2);
bool operator!=(const ProjectExplorerSettings &p1, const ProjectExplorerSettings &p2);

// Missing or unreadable values give the defaults; no settings, all defaults.
ProjectExplorerSettings readProjectExplorerSettings(const QSettings *settings);
void writeProjectExplorerSettings(const ProjectExplorerSettings &pes, QSettings *settings);

} // namespace Internal
} // namespace ProjectExplorer
