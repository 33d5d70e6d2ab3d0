/*
 * Runs a project job as a build step and holds what the Tarn steps' widgets and factories share.
 * init() decides whether a run may start, runJob() connects and starts the job, the progress slots
 * forward its advance, and jobDone() passes on errors and the result before finished(). m_job and
 * m_fi are set for the length of a run and are null between runs.
 */
#include "tarnjobstep.h"

#include "tarnproject.h"

#include <projectexplorer/target.h>
#include <projectexplorer/task.h>
#include <tarntools/tarnjobs.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/orbprocess.h>

#include <QPlainTextEdit>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

QString equivalentCommandLine()
{
    const QString lua = QLatin1String(Utils::HostOsInfo::isWindowsHost() ? "lua.exe" : "lua");
    // On Windows this gives lua.exe build.lua ... and elsewhere lua build.lua ..., as neither name
    // needs quotes.
    return Utils::OrbProcess::quoteArgument(lua, Utils::HostOsInfo::hostOs())
           + QLatin1String(" build.lua ...");
}

// TarnJobStep

TarnJobStep::TarnJobStep(BuildStepList *bsl, Core::Id id)
    : BuildStep(bsl, id)
{
}

TarnJobStep::~TarnJobStep()
{
    if (m_job) {
        // Disconnecting comes first, so that a job that reports its end from cancel() cannot call
        // jobDone() on a step being destroyed.
        disconnect(m_job, nullptr, this, nullptr);
        m_job->cancel();
        m_job->deleteLater();
    }
}

bool TarnJobStep::init()
{
    // A job still held from an earlier run blocks a new start, because runJob() would overwrite
    // the pointer to it.
    return checkCanStart(this, false) && tarnProject() && !m_job;
}

bool TarnJobStep::checkCanStart(BuildStep *step, bool needsBuildConfiguration)
{
    QString reason;
    // A project of another type gives null here and skips the parsing test; init() turns it down
    // through tarnProject().
    auto project = qobject_cast<TarnProject *>(step->project());
    if (project && project->isParsing()) {
        reason = tr("The project is still being parsed.");
    } else if (needsBuildConfiguration && !step->buildConfiguration()
               && !(step->target() && step->target()->activeBuildConfiguration())) {
        reason = tr("The project has no build configuration.");
    }
    if (reason.isEmpty())
        return true;
    emit step->addOutput(reason, BuildStep::ErrorMessageOutput);
    return false;
}

bool TarnJobStep::immutable() const
{
    return false;
}

bool TarnJobStep::runInGuiThread() const
{
    return true;
}

void TarnJobStep::cancel()
{
    // This only asks the job to stop. The run stays open until taskFinished reaches jobDone().
    if (m_job)
        m_job->cancel();
}

TarnProject *TarnJobStep::tarnProject() const
{
    return qobject_cast<TarnProject *>(project());
}

void TarnJobStep::runJob(QFutureInterface<bool> &fi, tarn::AbstractJob *job)
{
    // Only the address is kept, so the caller's object must live until finished() is emitted.
    m_fi = &fi;
    m_job = job;
    if (!m_job) {
        m_fi->reportResult(false);
        m_fi = nullptr;
        emit finished();
        return;
    }
    m_progressBase = 0;
    // The connections precede start(), so signals sent from within it are not missed.
    connect(m_job, &tarn::AbstractJob::taskFinished, this, &TarnJobStep::jobDone);
    connect(m_job, &tarn::AbstractJob::taskStarted, this, &TarnJobStep::handleTaskStarted);
    connect(m_job, &tarn::AbstractJob::taskProgress, this, &TarnJobStep::handleProgress);
    m_job->start();
}

void TarnJobStep::jobDone(bool success)
{
    for (const tarn::Message &error : qAsConst(m_job->errors)) {
        const Task task(Task::Error, error.text, Utils::FileName::fromString(error.file),
                        error.row, Core::Id("Task.Category.Compile"));
        emit addTask(task, 1, 0);
        emit addOutput(error.text, NormalOutput);
    }

    ORB_ASSERT(m_fi, return);
    m_fi->reportResult(success);
    m_fi = nullptr;
    // The job is the sender of the signal being handled, so its deletion waits for the event loop.
    // The pointer is cleared before finished(), since a listener may start the step again and
    // init() requires that no job is held.
    m_job->deleteLater();
    m_job = nullptr;
    emit finished();
}

void TarnJobStep::handleTaskStarted(const QString &description, int maximum)
{
    Q_UNUSED(description)
    ORB_ASSERT(m_fi, return);
    // Each task is stacked on the progress reached so far. If a task of 10 has ended at 10, a
    // following task of 5 gets base 10 and range 0 to 15, and its value 3 shows as 13.
    m_progressBase = m_fi->progressValue();
    m_fi->setProgressRange(0, m_progressBase + maximum);
}

void TarnJobStep::handleProgress(int value)
{
    ORB_ASSERT(m_fi, return);
    m_fi->setProgressValue(m_progressBase + value);
}

// TarnStepConfigWidget

TarnStepConfigWidget::TarnStepConfigWidget(BuildStep *step)
    : m_step(step)
{
}

QString TarnStepConfigWidget::summaryText() const
{
    return m_summary;
}

QString TarnStepConfigWidget::displayName() const
{
    return m_step->displayName();
}

void TarnStepConfigWidget::updateCommandLine(QPlainTextEdit *box)
{
    const QString command = equivalentCommandLine();
    box->setPlainText(command);
    const QString summary = tr("<b>TARN:</b> %1").arg(command);
    // The command does not vary between calls on one host, so updateSummary() goes out on the
    // first call only.
    if (summary != m_summary) {
        m_summary = summary;
        emit updateSummary();
    }
}

// TarnStepFactory

bool TarnStepFactory::canCreate(BuildStepList *parent, Core::Id id) const
{
    return availableCreationIds(parent).contains(id);
}

BuildStep *TarnStepFactory::create(BuildStepList *parent, Core::Id id)
{
    // The check is repeated here, so an unsuitable list or id yields null instead of a step.
    if (!canCreate(parent, id))
        return nullptr;
    return makeStep(parent);
}

bool TarnStepFactory::canRestore(BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

BuildStep *TarnStepFactory::restore(BuildStepList *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    BuildStep *step = makeStep(parent);
    if (step->fromMap(map))
        return step;
    // A step that rejects its saved settings is not handed out; the caller gets null and has
    // nothing to delete.
    delete step;
    return nullptr;
}

bool TarnStepFactory::canClone(BuildStepList *parent, BuildStep *source) const
{
    return canCreate(parent, source->id());
}

BuildStep *TarnStepFactory::clone(BuildStepList *parent, BuildStep *source)
{
    if (!canClone(parent, source))
        return nullptr;
    return copyStep(parent, source);
}

} // namespace TarnProjectManager::Internal
