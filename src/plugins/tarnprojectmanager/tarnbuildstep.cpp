#include "tarnbuildstep.h"

#include "tarnbuildconfiguration.h"
#include "tarnmanager.h"
#include "tarnparamparser.h"
#include "tarnparser.h"
#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <tarntools/tarnjobs.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QThread>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

const char CONFIGURATION_KEY[] = "Tarn.Configuration";
const char STOP_ON_ERRORS_KEY[] = "Tarn.StopOnErrors";
const char TRACK_HEADERS_KEY[] = "Tarn.TrackHeaders";
const char MAX_JOBS_KEY[] = "Tarn.MaxJobs";
const char SHOW_COMMAND_LINES_KEY[] = "Tarn.ShowCommandLines";
const char INSTALL_KEY[] = "Tarn.Install";
const char CLEAN_INSTALL_ROOT_KEY[] = "Tarn.CleanInstallRoot";

int defaultJobCount()
{
    return qMax(1, QThread::idealThreadCount());
}

} // namespace

TarnBuildStep::TarnBuildStep(BuildStepList *bsl)
    : BuildStep(bsl, Core::Id(Constants::BUILD_STEP_ID))
{
    setDisplayName(tr("Tarn Build"));
    setTarnConfiguration(QVariantMap());
}

TarnBuildStep::TarnBuildStep(BuildStepList *bsl, TarnBuildStep *source)
    : BuildStep(bsl, Core::Id(Constants::BUILD_STEP_ID)),
      m_stopOnError(source->m_stopOnError),
      m_trackHeaders(source->m_trackHeaders),
      m_maxJobs(source->m_maxJobs)
{
    setTarnConfiguration(source->tarnConfiguration());
}

TarnBuildStep::~TarnBuildStep()
{
    if (m_job) {
        disconnect(m_job, nullptr, this, nullptr);
        m_job->cancel();
        m_job->deleteLater();
    }
    delete m_parser;
}

TarnProject *TarnBuildStep::tarnProject() const
{
    return qobject_cast<TarnProject *>(project());
}

bool TarnBuildStep::fromMap(const QVariantMap &map)
{
    if (!BuildStep::fromMap(map))
        return false;
    setTarnConfiguration(map.value(QLatin1String(CONFIGURATION_KEY)).toMap());
    m_stopOnError = map.value(QLatin1String(STOP_ON_ERRORS_KEY), true).toBool();
    m_trackHeaders = map.value(QLatin1String(TRACK_HEADERS_KEY), true).toBool();
    m_maxJobs = quint8(map.value(QLatin1String(MAX_JOBS_KEY), 0).toInt());
    return true;
}

QVariantMap TarnBuildStep::toMap() const
{
    QVariantMap map = BuildStep::toMap();
    map.insert(QLatin1String(CONFIGURATION_KEY), m_tarnConfiguration);
    map.insert(QLatin1String(STOP_ON_ERRORS_KEY), m_stopOnError);
    map.insert(QLatin1String(TRACK_HEADERS_KEY), m_trackHeaders);
    map.insert(QLatin1String(MAX_JOBS_KEY), int(m_maxJobs));
    // Written for older readers; this step has none of these features.
    map.insert(QLatin1String(SHOW_COMMAND_LINES_KEY), false);
    map.insert(QLatin1String(INSTALL_KEY), false);
    map.insert(QLatin1String(CLEAN_INSTALL_ROOT_KEY), false);
    return map;
}

bool TarnBuildStep::init()
{
    if (!TarnJobStep::checkCanStart(this, true) || m_job)
        return false;
    auto bc = qobject_cast<TarnBuildConfiguration *>(buildConfiguration());
    if (!bc && target())
        bc = qobject_cast<TarnBuildConfiguration *>(target()->activeBuildConfiguration());
    if (!bc)
        return false;

    delete m_parser;
    m_parser = new TarnParser;
    // A target's kit can go while the target still builds.
    if (IOutputParser *kitParser = target()->kit() ? target()->kit()->createOutputParser()
                                                   : nullptr)
        m_parser->appendOutputParser(kitParser);

    m_changedFiles = bc->changedFiles();
    m_activeFileTags = bc->activeFileTags();
    m_products = bc->products();

    // What the parsers report goes after the lines they have seen so far.
    connect(m_parser, &IOutputParser::addOutput, this,
            [this](const QString &text, BuildStep::OutputFormat format) {
                flushPendingOutput();
                emit addOutput(text, format);
            });
    connect(m_parser, &IOutputParser::addTask, this,
            [this](const Task &task, int linkedOutputLines, int skipLines) {
                flushPendingOutput();
                emit addTask(task, linkedOutputLines, skipLines);
            });
    return true;
}

void TarnBuildStep::run(QFutureInterface<bool> &fi)
{
    m_fi = &fi;
    m_job = nullptr;
    // A parse that runs or waits for its delay ends first: the build takes
    // what it finds.
    if (TarnProject *project = tarnProject())
        m_parseWait = project->whenParsed(this, [this] { startBuild(); });
    else
        startBuild();
}

void TarnBuildStep::startBuild()
{
    m_parseWait = {};
    tarn::Project::BuildOptions options;
    options.stopOnError = m_stopOnError;
    options.trackHeaders = m_trackHeaders;
    options.maxJobs = quint8(m_maxJobs ? m_maxJobs : defaultJobCount());

    QString error;
    TarnProject *project = tarnProject();
    if (project && project->lastParseSucceeded())
        m_job = project->buildProducts(options, m_products, &error);
    else
        error = tr("cannot start build with TARN errors; reparse and fix the TARN files");

    if (!m_job) {
        emit addOutput(error, ErrorMessageOutput);
        m_fi->reportResult(false);
        m_fi = nullptr;
        emit finished();
        return;
    }

    m_progressBase = 0;
    connect(m_job, &tarn::AbstractJob::taskStarted, this, &TarnBuildStep::handleTaskStarted);
    connect(m_job, &tarn::AbstractJob::taskProgress, this, &TarnBuildStep::handleProgress);
    connect(m_job, &tarn::AbstractJob::taskFinished, this, &TarnBuildStep::buildingDone);
    connect(m_job, &tarn::BuildJob::reportCommandDescription,
            this, &TarnBuildStep::handleCommandDescriptionReport);
    connect(m_job, &tarn::BuildJob::reportProcessResult,
            this, &TarnBuildStep::handleProcessResultReport);
    m_job->start();
}

BuildStepConfigWidget *TarnBuildStep::createConfigWidget()
{
    return new TarnBuildStepConfigWidget(this);
}

bool TarnBuildStep::runInGuiThread() const
{
    return true;
}

void TarnBuildStep::cancel()
{
    if (m_job)
        m_job->cancel();
    if (!m_parseWait)
        return;
    disconnect(m_parseWait);
    m_parseWait = {};
    ORB_ASSERT(m_fi, return);
    m_fi->reportResult(false);
    m_fi = nullptr;
    emit finished();
}

QVariantMap TarnBuildStep::tarnConfiguration() const
{
    return m_tarnConfiguration;
}

void TarnBuildStep::setTarnConfiguration(const QVariantMap &config)
{
    QVariantMap tmp = config;
    const Kit *kit = target() ? target()->kit() : nullptr;
    TarnManager *manager = TarnManager::instance();
    tmp.insert(QLatin1String(Constants::PROFILE_KEY),
               manager ? manager->profileForKit(kit) : TarnManager::profileName(kit));
    if (!tmp.contains(QLatin1String(Constants::BUILD_VARIANT_KEY)))
        tmp.insert(QLatin1String(Constants::BUILD_VARIANT_KEY), QLatin1String(Constants::VARIANT_DEBUG));
    if (tmp == m_tarnConfiguration)
        return;
    m_tarnConfiguration = tmp;
    if (BuildConfiguration *bc = buildConfiguration())
        emit bc->buildTypeChanged();
    emit tarnConfigurationChanged();
}

QString TarnBuildStep::buildVariant() const
{
    return m_tarnConfiguration.value(QLatin1String(Constants::BUILD_VARIANT_KEY)).toString();
}

void TarnBuildStep::setBuildVariant(const QString &variant)
{
    if (buildVariant() == variant)
        return;
    m_tarnConfiguration.insert(QLatin1String(Constants::BUILD_VARIANT_KEY), variant);
    emit tarnConfigurationChanged();
    if (BuildConfiguration *bc = buildConfiguration())
        emit bc->buildTypeChanged();
}

void TarnBuildStep::handleTaskStarted(const QString &description, int maximum)
{
    Q_UNUSED(description)
    ORB_ASSERT(m_fi, return);
    m_progressBase = m_fi->progressValue();
    m_fi->setProgressRange(0, m_progressBase + maximum);
}

void TarnBuildStep::handleProgress(int value)
{
    ORB_ASSERT(m_fi, return);
    m_fi->setProgressValue(m_progressBase + value);
}

void TarnBuildStep::handleCommandDescriptionReport(const QString &highlight,
                                                   const QString &message)
{
    Q_UNUSED(highlight)
    emit addOutput(message, NormalOutput);
}

void TarnBuildStep::handleProcessResultReport(const tarn::ProcessResult &result)
{
    if (result.success && result.stdErr.isEmpty())
        return;
    ORB_ASSERT(m_parser, return);
    m_parser->setWorkingDirectory(result.workingDir);
    // The lines between two issues go out as one piece of output: a long log
    // costs the panes far fewer appends.
    for (const QString &line : result.stdErr) {
        m_parser->stdError(line);
        m_pendingOutput.append(line);
    }
    m_parser->flush();
    flushPendingOutput();
}

void TarnBuildStep::flushPendingOutput()
{
    if (m_pendingOutput.isEmpty())
        return;
    const QString text = m_pendingOutput.join(QLatin1Char('\n'));
    m_pendingOutput.clear();
    emit addOutput(text, ErrorOutput);
}

void TarnBuildStep::buildingDone(bool success)
{
    m_lastWasSuccess = success;
    if (m_job) {
        for (const tarn::Message &error : qAsConst(m_job->errors)) {
            const tarn::SourceLoc loc = error.getLoc();
            createTaskAndOutput(Task::Error, error.text, loc.file, loc.row);
        }
    }
    if (TarnProject *project = tarnProject())
        project->updateTargetsAndCodeModel();

    ORB_ASSERT(m_fi, return);
    m_fi->reportResult(m_lastWasSuccess);
    m_fi = nullptr;
    if (m_job) {
        m_job->deleteLater();
        m_job = nullptr;
    }
    emit finished();
}

void TarnBuildStep::createTaskAndOutput(Task::TaskType type, const QString &message,
                                        const QString &file, int line)
{
    const Task task(type, message, Utils::FileName::fromString(file), line,
                    Core::Id("Task.Category.Compile"));
    emit addTask(task, 1, 0);
    emit addOutput(message, NormalOutput);
}

// TarnBuildStepConfigWidget

TarnBuildStepConfigWidget::TarnBuildStepConfigWidget(TarnBuildStep *step)
    : m_step(step),
      m_buildVariantBox(new QComboBox),
      m_jobSpinBox(new QSpinBox),
      m_targetsEdit(new Utils::FancyLineEdit),
      m_paramsEdit(new QPlainTextEdit),
      m_stopOnErrorBox(new QCheckBox(tr("Stop build on error"))),
      m_trackHeadersBox(new QCheckBox(tr("Track header dependencies")))
{
    connect(step, &ProjectConfiguration::displayNameChanged,
            this, &TarnBuildStepConfigWidget::updateState);
    connect(step, &TarnBuildStep::tarnConfigurationChanged,
            this, &TarnBuildStepConfigWidget::updateState);
    connect(step, &TarnBuildStep::tarnBuildOptionsChanged,
            this, &TarnBuildStepConfigWidget::updateState);

    setContentsMargins(0, 0, 0, 0);
    auto form = new QFormLayout(this);

    m_buildVariantBox->addItem(tr("Debug"));
    m_buildVariantBox->addItem(tr("Release"));
    m_buildVariantBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto variantRow = new QHBoxLayout;
    variantRow->addWidget(m_buildVariantBox);
    variantRow->addStretch();
    form->addRow(tr("Build variant:"), variantRow);

    m_jobSpinBox->setRange(0, 99);
    m_jobSpinBox->setToolTip(tr("Number of concurrent build jobs."));
    auto jobsRow = new QHBoxLayout;
    jobsRow->addWidget(m_jobSpinBox);
    jobsRow->addStretch();
    form->addRow(tr("Parallel jobs:"), jobsRow);

    form->addItem(new QSpacerItem(0, 0));

    m_targetsEdit->setToolTip(tr("Properties to pass to the project."));
    form->addRow(tr("Targets:"), m_targetsEdit);

    m_paramsEdit->setWordWrapMode(QTextOption::WordWrap);
    form->addRow(tr("Parameters:"), m_paramsEdit);
    form->labelForField(m_paramsEdit)->setProperty("alignment", int(Qt::AlignLeft | Qt::AlignTop));

    m_stopOnErrorBox->setToolTip(tr("Stop the build on the first compiler or linker run with errors."));
    m_trackHeadersBox->setToolTip(tr("When compiling a source file also check the modification "
                                     "date of the headers it depends on to decide whether "
                                     "compilation is required or not."));
    auto flagsRow = new QHBoxLayout;
    flagsRow->addWidget(m_stopOnErrorBox);
    flagsRow->addWidget(m_trackHeadersBox);
    flagsRow->addStretch();
    form->addRow(tr("Flags:"), flagsRow);

    m_targetsEdit->setValidationFunction([this](Utils::FancyLineEdit *edit, QString *error) {
        return validateTargets(edit, error);
    });
    connect(m_paramsEdit, &QPlainTextEdit::textChanged,
            this, &TarnBuildStepConfigWidget::changedParams);
    connect(m_buildVariantBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &TarnBuildStepConfigWidget::changeBuildVariant);
    connect(m_stopOnErrorBox, &QCheckBox::toggled, this, &TarnBuildStepConfigWidget::changeStopOnError);
    connect(m_trackHeadersBox, &QCheckBox::toggled, this, &TarnBuildStepConfigWidget::changeKeepGoing);
    connect(m_jobSpinBox, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &TarnBuildStepConfigWidget::changeJobCount);

    updateState();
}

QString TarnBuildStepConfigWidget::summaryText() const
{
    return m_summary;
}

QString TarnBuildStepConfigWidget::displayName() const
{
    return m_step->displayName();
}

bool TarnBuildStepConfigWidget::showWidget() const
{
    return true;
}

void TarnBuildStepConfigWidget::updateState()
{
    if (!m_ignoreChange) {
        m_stopOnErrorBox->setChecked(m_step->stopOnError());
        m_trackHeadersBox->setChecked(m_step->trackHeaders());
        m_jobSpinBox->setValue(m_step->maxJobs() ? m_step->maxJobs() : defaultJobCount());
        updateTargetEdit(m_step->tarnConfiguration());
    }
    m_buildVariantBox->setCurrentIndex(
        m_step->buildVariant() == QLatin1String(Constants::VARIANT_DEBUG) ? 0 : 1);

    const QString summary = tr("<b>TARN:</b> %1").arg(equivalentCommandLine());
    if (summary != m_summary) {
        m_summary = summary;
        emit updateSummary();
    }
}

void TarnBuildStepConfigWidget::updateTargetEdit(const QVariantMap &config)
{
    const QString targets = config.value(QLatin1String(Constants::TARGETS_KEY)).toString();
    if (m_targetsEdit->text() != targets)
        m_targetsEdit->setText(targets);
    const QString params = config.value(QLatin1String(Constants::PARAMS_KEY)).toString();
    if (m_paramsEdit->toPlainText() != params)
        m_paramsEdit->setPlainText(params);
}

void TarnBuildStepConfigWidget::changeBuildVariant(int index)
{
    m_ignoreChange = true;
    m_step->setBuildVariant(QLatin1String(index == 1 ? Constants::VARIANT_RELEASE
                                                     : Constants::VARIANT_DEBUG));
    m_ignoreChange = false;
}

void TarnBuildStepConfigWidget::changeStopOnError(bool on)
{
    m_ignoreChange = true;
    if (m_step->stopOnError() != on) {
        m_step->setStopOnError(on);
        emit m_step->tarnBuildOptionsChanged();
    }
    m_ignoreChange = false;
}

void TarnBuildStepConfigWidget::changeKeepGoing(bool on)
{
    m_ignoreChange = true;
    if (m_step->trackHeaders() != on) {
        m_step->setTrackHeaders(on);
        emit m_step->tarnBuildOptionsChanged();
    }
    m_ignoreChange = false;
}

void TarnBuildStepConfigWidget::changeJobCount(int count)
{
    m_ignoreChange = true;
    if (m_step->maxJobs() != count) {
        m_step->setMaxJobs(count);
        emit m_step->tarnBuildOptionsChanged();
    }
    m_ignoreChange = false;
}

void TarnBuildStepConfigWidget::changedParams()
{
    const QString text = m_paramsEdit->toPlainText();
    const TarnParamParser::ParamsResult result = TarnParamParser::parseParams(text);
    if (!result.error.isEmpty()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(Qt::red);
        const QTextBlock block = m_paramsEdit->document()->findBlockByNumber(result.row - 1);
        selection.cursor = QTextCursor(m_paramsEdit->document());
        selection.cursor.setPosition(qMax(0, block.position() + result.col - 2));
        selection.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                                      result.len + 1);
        m_paramsEdit->setExtraSelections({selection});
        m_paramsEdit->setToolTip(result.error);
    } else {
        m_paramsEdit->setToolTip(QString());
        m_paramsEdit->setExtraSelections({});
    }
    storeConfigurationValue(Constants::PARAMS_KEY, text);
}

bool TarnBuildStepConfigWidget::validateTargets(Utils::FancyLineEdit *edit, QString *errorMessage)
{
    const QString text = edit->text();
    const TarnParamParser::TargetsResult result = TarnParamParser::parseTargets(text);
    if (errorMessage && !result.error.isEmpty())
        *errorMessage = result.error;
    storeConfigurationValue(Constants::TARGETS_KEY, text);
    return result.error.isEmpty();
}

void TarnBuildStepConfigWidget::storeConfigurationValue(const char *key, const QString &text)
{
    QVariantMap config = m_step->tarnConfiguration();
    config.insert(QLatin1String(key), text);
    m_ignoreChange = true;
    m_step->setTarnConfiguration(config);
    m_ignoreChange = false;
}

// TarnBuildStepFactory

TarnBuildStepFactory::TarnBuildStepFactory(QObject *parent)
    : TarnStepFactory(parent)
{}

QList<Core::Id> TarnBuildStepFactory::availableCreationIds(BuildStepList *parent) const
{
    if (parent->id() == ProjectExplorer::Constants::BUILDSTEPS_BUILD
        && qobject_cast<TarnBuildConfiguration *>(parent->parent())
        && parent->target() && qobject_cast<TarnProject *>(parent->target()->project())) {
        return {Core::Id(Constants::BUILD_STEP_ID)};
    }
    return {};
}

QString TarnBuildStepFactory::displayNameForId(Core::Id id) const
{
    return id == Constants::BUILD_STEP_ID ? tr("Tarn Build") : QString();
}

BuildStep *TarnBuildStepFactory::makeStep(BuildStepList *parent)
{
    return new TarnBuildStep(parent);
}

BuildStep *TarnBuildStepFactory::copyStep(BuildStepList *parent, BuildStep *source)
{
    return new TarnBuildStep(parent, static_cast<TarnBuildStep *>(source));
}

} // namespace TarnProjectManager::Internal
