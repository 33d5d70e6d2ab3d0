#pragma once

#include "buildstep.h"

#include <QList>
#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class BuildStepList;
class Project;
class ProjectConfiguration;
class Target;
class Task;

// The one process-wide build queue: runs the steps of queued step lists one
// after another, routes their output to "Compile Output" and their issues to
// the task hub, and owns both panes.
class BuildManager : public QObject
{
    Q_OBJECT

public:
    // Queue bookkeeping only, without panes: for code that asks isBuilding().
    explicit BuildManager(QObject *parent = nullptr);
    BuildManager(QObject *parent, QAction *cancelBuildAction);
    ~BuildManager() override;

    static BuildManager *instance();

    static void extensionsInitialized();

    static bool buildList(BuildStepList *bsl, const QString &stepListName);
    static bool buildLists(const QList<BuildStepList *> &bsls, const QStringList &stepListNames,
                           const QStringList &preambelMessage = QStringList());

    static bool isBuilding();
    static bool isBuilding(const Project *p);
    static bool isBuilding(const Target *t);
    static bool isBuilding(const ProjectConfiguration *p);
    static bool isBuilding(const BuildStep *step);

    static bool tasksAvailable();
    static int getErrorTaskCount();

    // Marks a configuration as being built outside the queue.
    static void incrementActiveBuildSteps(const ProjectConfiguration *p);
    static void decrementActiveBuildSteps(const ProjectConfiguration *p);

    static void addToTaskWindow(const ProjectExplorer::Task &task, int linkedOutputLines,
                                int skipLines);
    static void addToOutputWindow(const QString &string, BuildStep::OutputFormat format,
                                  BuildStep::OutputNewlineSetting newlineSetting
                                  = BuildStep::DoAppendNewline);

public slots:
    static void cancel();
    static void showTaskWindow();
    static void toggleTaskWindow();
    static void toggleOutputWindow();
    static void aboutToRemoveProject(ProjectExplorer::Project *p);

signals:
    void buildStateChanged(ProjectExplorer::Project *pro);
    void buildQueueFinished(bool success);
    void tasksChanged();
    void tasksCleared();

private:
    static void buildStepFinishedAsync();
    static void nextBuildQueue();
    static void progressChanged();
    static void progressTextChanged();
    static void emitCancelMessage();
    static void showBuildResults();
    static void updateTaskCount();
    static void finish();

    static void startBuildQueue();
    static void nextStep();
    static void clearBuildQueue();
    static bool buildQueueAppend(const QList<BuildStep *> &steps, const QStringList &names,
                                 const QStringList &preambleMessage = QStringList());
    static void incrementStep(BuildStep *bs);
    static void decrementStep(BuildStep *bs);
    static void disconnectFromStep(BuildStep *bs);
    static void printStepError(BuildStep *bs);
};

namespace Internal {

// "h:mm:ss" rounded to the second, without a leading "0:".
QString elapsedTimeText(qint64 msecs);
// How far a step's progress is between its minimum and maximum, in percent.
int stepPercent(int value, int minimum, int maximum);

} // namespace Internal
} // namespace ProjectExplorer
