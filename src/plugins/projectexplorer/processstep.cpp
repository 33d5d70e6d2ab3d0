#include "processstep.h"

#include "buildconfiguration.h"
#include "buildsteplist.h"
#include "ioutputparser.h"
#include "kit.h"
#include "target.h"

#include <utils/macroexpander.h>
#include <utils/pathchooser.h>

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace ProjectExplorer {
namespace Internal {

const char PROCESS_STEP_ID[] = "ProjectExplorer.ProcessStep";
const char PROCESS_COMMAND_KEY[] = "ProjectExplorer.ProcessStep.Command";
const char PROCESS_WORKINGDIRECTORY_KEY[] = "ProjectExplorer.ProcessStep.WorkingDirectory";
const char PROCESS_ARGUMENTS_KEY[] = "ProjectExplorer.ProcessStep.Arguments";

ProcessStep::ProcessStep(BuildStepList *bsl)
    : AbstractProcessStep(bsl, Core::Id(PROCESS_STEP_ID))
{
    ctor();
}

ProcessStep::ProcessStep(BuildStepList *bsl, ProcessStep *source)
    : AbstractProcessStep(bsl, source),
      m_command(source->m_command),
      m_arguments(source->m_arguments),
      m_workingDirectory(source->m_workingDirectory)
{
    ctor();
}

void ProcessStep::ctor()
{
    setDefaultDisplayName(tr("Custom Process Step"));
    if (m_workingDirectory.isEmpty())
        m_workingDirectory = QLatin1String("%{buildDir}");
}

void ProcessStep::setWorkingDirectory(const QString &workingDirectory)
{
    if (!workingDirectory.isEmpty()) {
        m_workingDirectory = workingDirectory;
        return;
    }
    m_workingDirectory = target() && target()->activeBuildConfiguration()
            ? QLatin1String("%{buildDir}") : QLatin1String("%{sourceDir}");
}

// A step of a deploy list has no build configuration of its own.
static BuildConfiguration *effectiveBuildConfiguration(const BuildStep *step)
{
    if (BuildConfiguration *bc = step->buildConfiguration())
        return bc;
    return step->target() ? step->target()->activeBuildConfiguration() : nullptr;
}

void ProcessStep::setupParameters(ProcessParameters *pp) const
{
    BuildConfiguration *bc = effectiveBuildConfiguration(this);
    pp->setMacroExpander(bc ? bc->macroExpander() : Utils::globalMacroExpander());
    pp->setEnvironment(bc ? bc->environment() : Utils::Environment::systemEnvironment());
    pp->setWorkingDirectory(m_workingDirectory);
    pp->setCommand(m_command);
    pp->setArguments(m_arguments);
}

bool ProcessStep::init()
{
    ProcessParameters *pp = processParameters();
    setupParameters(pp);
    pp->resolveAll();
    // A target's kit can go while the target still builds.
    setOutputParser(target() && target()->kit() ? target()->kit()->createOutputParser()
                                                : nullptr);
    return AbstractProcessStep::init();
}

BuildStepConfigWidget *ProcessStep::createConfigWidget()
{
    return new ProcessStepConfigWidget(this);
}

bool ProcessStep::fromMap(const QVariantMap &map)
{
    m_command = map.value(QLatin1String(PROCESS_COMMAND_KEY)).toString();
    m_arguments = map.value(QLatin1String(PROCESS_ARGUMENTS_KEY)).toString();
    setWorkingDirectory(map.value(QLatin1String(PROCESS_WORKINGDIRECTORY_KEY)).toString());
    return AbstractProcessStep::fromMap(map);
}

QVariantMap ProcessStep::toMap() const
{
    QVariantMap map = AbstractProcessStep::toMap();
    map.insert(QLatin1String(PROCESS_COMMAND_KEY), m_command);
    map.insert(QLatin1String(PROCESS_ARGUMENTS_KEY), m_arguments);
    map.insert(QLatin1String(PROCESS_WORKINGDIRECTORY_KEY), m_workingDirectory);
    return map;
}

ProcessStepFactory::ProcessStepFactory() = default;

QList<Core::Id> ProcessStepFactory::availableCreationIds(BuildStepList *parent) const
{
    Q_UNUSED(parent)
    return {Core::Id(PROCESS_STEP_ID)};
}

QString ProcessStepFactory::displayNameForId(Core::Id id) const
{
    if (id == PROCESS_STEP_ID)
        return ProcessStep::tr("Custom Process Step", "item in combobox");
    return QString();
}

bool ProcessStepFactory::canCreate(BuildStepList *parent, Core::Id id) const
{
    Q_UNUSED(parent)
    return id == PROCESS_STEP_ID;
}

BuildStep *ProcessStepFactory::create(BuildStepList *parent, Core::Id id)
{
    return canCreate(parent, id) ? new ProcessStep(parent) : nullptr;
}

bool ProcessStepFactory::canRestore(BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

BuildStep *ProcessStepFactory::restore(BuildStepList *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto step = new ProcessStep(parent);
    if (step->fromMap(map))
        return step;
    delete step;
    return nullptr;
}

bool ProcessStepFactory::canClone(BuildStepList *parent, BuildStep *product) const
{
    return canCreate(parent, product->id());
}

BuildStep *ProcessStepFactory::clone(BuildStepList *parent, BuildStep *product)
{
    if (!canClone(parent, product))
        return nullptr;
    return new ProcessStep(parent, static_cast<ProcessStep *>(product));
}

static QString widgetText(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::Internal::ProcessStepWidget", text);
}

ProcessStepConfigWidget::ProcessStepConfigWidget(ProcessStep *step)
    : m_step(step)
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__ProcessStepWidget"));
    resize(262, 85);
    auto formLayout = new QFormLayout(this);
    formLayout->setObjectName(QLatin1String("formLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto addRow = [this, formLayout](const char *labelName, const char *text, QWidget *field) {
        auto label = new QLabel(widgetText(text), this);
        label->setObjectName(QLatin1String(labelName));
        formLayout->addRow(label, field);
    };
    m_command = new Utils::PathChooser(this);
    m_command->setObjectName(QLatin1String("command"));
    addRow("commandLabel", "Command:", m_command);
    m_commandArguments = new QLineEdit(this);
    m_commandArguments->setObjectName(QLatin1String("commandArgumentsLineEdit"));
    addRow("commandArgumentsLabel", "Arguments:", m_commandArguments);
    m_workingDirectory = new Utils::PathChooser(this);
    m_workingDirectory->setObjectName(QLatin1String("workingDirectory"));
    addRow("workingDirecoryLabel", "Working directory:", m_workingDirectory);

    m_command->setExpectedKind(Utils::PathChooser::ExistingCommand);
    m_command->setHistoryCompleter(QLatin1String("PE.ProcessStepCommand.History"));
    m_workingDirectory->setExpectedKind(Utils::PathChooser::Directory);

    BuildConfiguration *bc = effectiveBuildConfiguration(step);
    const Utils::Environment env = bc ? bc->environment() : Utils::Environment::systemEnvironment();
    m_command->setEnvironment(env);
    m_workingDirectory->setEnvironment(env);

    m_command->setPath(step->command());
    m_workingDirectory->setPath(step->workingDirectory());
    m_commandArguments->setText(step->arguments());
    updateDetails();

    connect(m_command, &Utils::PathChooser::rawPathChanged,
            this, &ProcessStepConfigWidget::commandLineEditTextEdited);
    connect(m_workingDirectory, &Utils::PathChooser::rawPathChanged,
            this, &ProcessStepConfigWidget::workingDirectoryLineEditTextEdited);
    connect(m_commandArguments, &QLineEdit::textEdited,
            this, &ProcessStepConfigWidget::commandArgumentsLineEditTextEdited);
}

QString ProcessStepConfigWidget::displayName() const
{
    return m_step->displayName();
}

QString ProcessStepConfigWidget::summaryText() const
{
    return m_summaryText;
}

void ProcessStepConfigWidget::commandLineEditTextEdited()
{
    m_step->setCommand(m_command->rawFileName().toString());
    updateDetails();
}

void ProcessStepConfigWidget::workingDirectoryLineEditTextEdited()
{
    m_step->setWorkingDirectory(m_workingDirectory->rawFileName().toString());
}

void ProcessStepConfigWidget::commandArgumentsLineEditTextEdited()
{
    m_step->setArguments(m_commandArguments->text());
    updateDetails();
}

void ProcessStepConfigWidget::updateDetails()
{
    QString displayName = m_step->displayName();
    if (displayName.isEmpty())
        displayName = tr("Custom Process Step");
    ProcessParameters param;
    m_step->setupParameters(&param);
    m_summaryText = param.summary(displayName);
    emit updateSummary();
}

} // namespace Internal
} // namespace ProjectExplorer
