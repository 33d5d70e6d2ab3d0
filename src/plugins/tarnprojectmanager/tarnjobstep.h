#pragma once

#include <projectexplorer/buildstep.h>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace tarn { class AbstractJob; }

namespace TarnProjectManager::Internal {

class TarnProject;

// The command line that the Tarn steps' summaries show; Tarn builds run
// inside the IDE, so it only tells the user what a build amounts to.
QString equivalentCommandLine();

// A step that runs one job of the Tarn project on the GUI thread and turns
// its progress, errors and end into the step's progress, issues and result.
class TarnJobStep : public ProjectExplorer::BuildStep
{
    Q_OBJECT

public:
    ~TarnJobStep() override;

    bool init() override;
    bool immutable() const override;
    bool runInGuiThread() const override;
    void cancel() override;

    // Writes into Compile Output why `step` cannot start now and returns false;
    // true when its project is not being parsed and, where `step` needs one,
    // there is a build configuration.
    static bool checkCanStart(ProjectExplorer::BuildStep *step, bool needsBuildConfiguration);

protected:
    TarnJobStep(ProjectExplorer::BuildStepList *bsl, Core::Id id);

    TarnProject *tarnProject() const;
    bool hasJob() const { return m_job; }
    // Takes the job (null when the project offers none) and starts it, or
    // ends the run with a failure.
    void runJob(QFutureInterface<bool> &fi, tarn::AbstractJob *job);

private slots:
    void jobDone(bool success);
    void handleTaskStarted(const QString &description, int maximum);
    void handleProgress(int value);

private:
    QFutureInterface<bool> *m_fi = nullptr;
    tarn::AbstractJob *m_job = nullptr;
    int m_progressBase = 0;
};

// The settings widget of a Tarn step, summed up by the equivalent command line.
class TarnStepConfigWidget : public ProjectExplorer::BuildStepConfigWidget
{
    Q_OBJECT

public:
    QString summaryText() const override;
    QString displayName() const override;

protected:
    explicit TarnStepConfigWidget(ProjectExplorer::BuildStep *step);

    // Puts the command line into the box and tells when the summary changed.
    void updateCommandLine(QPlainTextEdit *box);

private:
    ProjectExplorer::BuildStep *m_step;
    QString m_summary;
};

// What the factories of the Tarn steps share: they make one step kind for
// the lists that availableCreationIds() accepts.
class TarnStepFactory : public ProjectExplorer::IBuildStepFactory
{
    Q_OBJECT

public:
    bool canCreate(ProjectExplorer::BuildStepList *parent, Core::Id id) const override;
    ProjectExplorer::BuildStep *create(ProjectExplorer::BuildStepList *parent, Core::Id id) override;
    bool canRestore(ProjectExplorer::BuildStepList *parent, const QVariantMap &map) const override;
    ProjectExplorer::BuildStep *restore(ProjectExplorer::BuildStepList *parent,
                                        const QVariantMap &map) override;
    bool canClone(ProjectExplorer::BuildStepList *parent,
                  ProjectExplorer::BuildStep *source) const override;
    ProjectExplorer::BuildStep *clone(ProjectExplorer::BuildStepList *parent,
                                      ProjectExplorer::BuildStep *source) override;

protected:
    using IBuildStepFactory::IBuildStepFactory;

private:
    virtual ProjectExplorer::BuildStep *makeStep(ProjectExplorer::BuildStepList *parent) = 0;
    virtual ProjectExplorer::BuildStep *copyStep(ProjectExplorer::BuildStepList *parent,
                                                 ProjectExplorer::BuildStep *source) = 0;
};

} // namespace TarnProjectManager::Internal
