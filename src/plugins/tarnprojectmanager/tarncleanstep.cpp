#include "tarncleanstep.h"

#include "tarnbuildconfiguration.h"
#include "tarnproject.h"

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <tarntools/tarnjobs.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

const char CLEAN_STEP_ID[] = "Tarn.CleanStep";
const char DRY_RUN_KEY[] = "Tarn.DryRun";
const char KEEP_GOING_KEY[] = "Tarn.DryKeepGoing";
const char CLEAN_ALL_KEY[] = "Tarn.CleanAll";

} // namespace

// TarnCleanStep

TarnCleanStep::TarnCleanStep(BuildStepList *bsl)
    : TarnJobStep(bsl, Core::Id(CLEAN_STEP_ID))
{
    setDisplayName(tr("Tarn Clean"));
}

TarnCleanStep::TarnCleanStep(BuildStepList *bsl, TarnCleanStep *source)
    : TarnJobStep(bsl, Core::Id(CLEAN_STEP_ID))
{
    Q_UNUSED(source)
}

bool TarnCleanStep::fromMap(const QVariantMap &map)
{
    // The stored clean options are not read back: they are fixed.
    return BuildStep::fromMap(map);
}

QVariantMap TarnCleanStep::toMap() const
{
    QVariantMap map = BuildStep::toMap();
    map.insert(QLatin1String(DRY_RUN_KEY), dryRun());
    map.insert(QLatin1String(KEEP_GOING_KEY), keepGoing());
    map.insert(QLatin1String(CLEAN_ALL_KEY), cleanAll());
    return map;
}

bool TarnCleanStep::init()
{
    return TarnJobStep::init() && checkCanStart(this, true);
}

void TarnCleanStep::run(QFutureInterface<bool> &fi)
{
    runJob(fi, tarnProject() ? tarnProject()->createCleanJob() : nullptr);
}

BuildStepConfigWidget *TarnCleanStep::createConfigWidget()
{
    return new TarnCleanStepConfigWidget(this);
}

// TarnCleanStepConfigWidget

TarnCleanStepConfigWidget::TarnCleanStepConfigWidget(TarnCleanStep *step)
    : TarnStepConfigWidget(step),
      m_step(step),
      m_flagsLabel(new QLabel(tr("Flags:"))),
      m_cleanAllCheckBox(new QCheckBox(tr("Clean all artifacts"))),
      m_dryRunCheckBox(new QCheckBox(tr("Dry run"))),
      m_keepGoingCheckBox(new QCheckBox(tr("Keep going"))),
      m_commandLineKeyLabel(new QLabel(tr("Equivalent command line:"))),
      m_commandLineTextEdit(new QPlainTextEdit)
{
    connect(step, &ProjectConfiguration::displayNameChanged,
            this, &TarnCleanStepConfigWidget::updateState);
    connect(step, &TarnCleanStep::changed, this, &TarnCleanStepConfigWidget::updateState);

    setContentsMargins(0, 0, 0, 0);
    auto formLayout = new QFormLayout(this);
    formLayout->setObjectName(QLatin1String("formLayout"));
    m_flagsLabel->setObjectName(QLatin1String("flagsLabel"));
    m_cleanAllCheckBox->setObjectName(QLatin1String("cleanAllCheckBox"));
    m_dryRunCheckBox->setObjectName(QLatin1String("dryRunCheckBox"));
    m_keepGoingCheckBox->setObjectName(QLatin1String("keepGoingCheckBox"));
    m_commandLineKeyLabel->setObjectName(QLatin1String("commandLineKeyLabel"));
    m_commandLineTextEdit->setObjectName(QLatin1String("commandLineTextEdit"));
    auto flags = new QHBoxLayout;
    flags->addWidget(m_cleanAllCheckBox);
    flags->addWidget(m_dryRunCheckBox);
    flags->addWidget(m_keepGoingCheckBox);
    flags->addStretch();
    formLayout->addRow(m_flagsLabel, flags);
    formLayout->addRow(m_commandLineKeyLabel, m_commandLineTextEdit);

    // The options are fixed, so the step shows its summary line only.
    for (QWidget *control : {static_cast<QWidget *>(m_flagsLabel),
                             static_cast<QWidget *>(m_cleanAllCheckBox),
                             static_cast<QWidget *>(m_dryRunCheckBox),
                             static_cast<QWidget *>(m_keepGoingCheckBox),
                             static_cast<QWidget *>(m_commandLineKeyLabel),
                             static_cast<QWidget *>(m_commandLineTextEdit)}) {
        control->hide();
    }

    connect(m_cleanAllCheckBox, &QCheckBox::toggled,
            this, &TarnCleanStepConfigWidget::changeCleanAll);
    connect(m_dryRunCheckBox, &QCheckBox::toggled, this, &TarnCleanStepConfigWidget::changeDryRun);
    connect(m_keepGoingCheckBox, &QCheckBox::toggled,
            this, &TarnCleanStepConfigWidget::changeKeepGoing);

    updateState();
}

void TarnCleanStepConfigWidget::updateState()
{
    m_cleanAllCheckBox->setChecked(m_step->cleanAll());
    m_dryRunCheckBox->setChecked(m_step->dryRun());
    m_keepGoingCheckBox->setChecked(m_step->keepGoing());

    updateCommandLine(m_commandLineTextEdit);
}

void TarnCleanStepConfigWidget::changeCleanAll(bool on)
{
    if (on != m_step->cleanAll())
        emit m_step->changed();
}

void TarnCleanStepConfigWidget::changeDryRun(bool on)
{
    if (on != m_step->dryRun())
        emit m_step->changed();
}

void TarnCleanStepConfigWidget::changeKeepGoing(bool on)
{
    if (on != m_step->keepGoing())
        emit m_step->changed();
}

void TarnCleanStepConfigWidget::changeJobCount(int count)
{
    Q_UNUSED(count)
    emit m_step->changed();
}

// TarnCleanStepFactory

TarnCleanStepFactory::TarnCleanStepFactory(QObject *parent)
    : TarnStepFactory(parent)
{
}

QList<Core::Id> TarnCleanStepFactory::availableCreationIds(BuildStepList *parent) const
{
    if (parent->id() == ProjectExplorer::Constants::BUILDSTEPS_CLEAN
        && qobject_cast<TarnBuildConfiguration *>(parent->parent())) {
        return {Core::Id(CLEAN_STEP_ID)};
    }
    return {};
}

QString TarnCleanStepFactory::displayNameForId(Core::Id id) const
{
    if (id == CLEAN_STEP_ID)
        return tr("Tarn Clean");
    return QString();
}

BuildStep *TarnCleanStepFactory::makeStep(BuildStepList *parent)
{
    return new TarnCleanStep(parent);
}

BuildStep *TarnCleanStepFactory::copyStep(BuildStepList *parent, BuildStep *source)
{
    return new TarnCleanStep(parent, static_cast<TarnCleanStep *>(source));
}

} // namespace TarnProjectManager::Internal
