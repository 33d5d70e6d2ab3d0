#include "customexecutableconfigurationwidget.h"

#include "customexecutablerunconfiguration.h"

#include <core/variablechooser.h>
#include <projectexplorer/environmentaspect.h>
#include <projectexplorer/project.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <projectexplorer/target.h>
#include <utils/detailswidget.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>

#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

// The text as typed, with "/" separators and "~/" expanded. Not cleaned: a
// ".." after a macro or a variable belongs to the expanded path, and
// cleaning now would drop the macro with it.
QString typedPath(const Utils::PathChooser *chooser)
{
    QString path = QDir::fromNativeSeparators(chooser->lineEdit()->text());
    if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

CustomExecutableConfigurationWidget::CustomExecutableConfigurationWidget(
        CustomExecutableRunConfiguration *rc, ApplyMode mode)
    : m_runConfiguration(rc),
      m_mode(mode),
      m_executableChooser(new Utils::PathChooser),
      m_workingDirectory(new Utils::PathChooser),
      m_detailsContainer(new Utils::DetailsWidget)
{
    auto vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    m_detailsContainer->setState(Utils::DetailsWidget::NoSummary);
    vbox->addWidget(m_detailsContainer);

    auto details = new QWidget(m_detailsContainer);
    m_detailsContainer->setWidget(details);
    auto layout = new QFormLayout(details);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->setContentsMargins(0, 0, 0, 0);

    m_executableChooser->setHistoryCompleter(QLatin1String("Qt.CustomExecutable.History"));
    m_executableChooser->setExpectedKind(Utils::PathChooser::Command);
    layout->addRow(tr("Executable:"), m_executableChooser);

    auto argumentsAspect = rc->extraAspect<ArgumentsAspect>();
    if (mode == InstantApply) {
        argumentsAspect->addToConfigurationLayout(details, layout);
    } else {
        m_temporaryArgumentsAspect = argumentsAspect->clone(rc);
        m_temporaryArgumentsAspect->addToConfigurationLayout(details, layout);
    }

    m_workingDirectory->setHistoryCompleter(QLatin1String("Qt.WorkingDir.History"));
    m_workingDirectory->setExpectedKind(Utils::PathChooser::Directory);
    m_workingDirectory->setBaseDirectory(rc->target()->project()->projectDirectory().toString());
    layout->addRow(tr("Working directory:"), m_workingDirectory);

    auto terminalAspect = rc->extraAspect<TerminalAspect>();
    if (mode == InstantApply) {
        terminalAspect->addToConfigurationLayout(details, layout);
    } else {
        m_temporaryTerminalAspect = terminalAspect->clone(rc);
        m_temporaryTerminalAspect->addToConfigurationLayout(details, layout);
    }

    changed();

    if (mode == InstantApply) {
        connect(m_executableChooser, &Utils::PathChooser::rawPathChanged,
                this, &CustomExecutableConfigurationWidget::executableEdited);
        connect(m_workingDirectory, &Utils::PathChooser::rawPathChanged,
                this, &CustomExecutableConfigurationWidget::workingDirectoryEdited);
        connect(rc, &CustomExecutableRunConfiguration::changed,
                this, &CustomExecutableConfigurationWidget::changed);
    } else {
        connect(m_executableChooser, &Utils::PathChooser::rawPathChanged,
                this, &CustomExecutableConfigurationWidget::validChanged);
        connect(m_workingDirectory, &Utils::PathChooser::rawPathChanged,
                this, &CustomExecutableConfigurationWidget::validChanged);
        connect(m_temporaryArgumentsAspect, &ArgumentsAspect::argumentsChanged,
                this, &CustomExecutableConfigurationWidget::validChanged);
        connect(m_temporaryTerminalAspect, &TerminalAspect::useTerminalChanged,
                this, &CustomExecutableConfigurationWidget::validChanged);
    }

    if (auto aspect = rc->extraAspect<EnvironmentAspect>()) {
        connect(aspect, &EnvironmentAspect::environmentChanged,
                this, &CustomExecutableConfigurationWidget::environmentWasChanged);
    }
    environmentWasChanged();

    Core::VariableChooser::addSupportForChildWidgets(this, rc->macroExpander());
}

CustomExecutableConfigurationWidget::~CustomExecutableConfigurationWidget()
{
    delete m_temporaryArgumentsAspect;
    delete m_temporaryTerminalAspect;
}

void CustomExecutableConfigurationWidget::environmentWasChanged()
{
    const auto aspect = m_runConfiguration->extraAspect<EnvironmentAspect>();
    ORB_ASSERT(aspect, return);
    m_workingDirectory->setEnvironment(aspect->environment());
    m_executableChooser->setEnvironment(aspect->environment());
}

void CustomExecutableConfigurationWidget::executableEdited()
{
    m_ignoreChange = true;
    m_runConfiguration->setExecutable(typedPath(m_executableChooser));
    m_ignoreChange = false;
}

void CustomExecutableConfigurationWidget::workingDirectoryEdited()
{
    m_ignoreChange = true;
    m_runConfiguration->setBaseWorkingDirectory(typedPath(m_workingDirectory));
    m_ignoreChange = false;
}

void CustomExecutableConfigurationWidget::changed()
{
    if (m_ignoreChange)
        return;
    m_executableChooser->setPath(m_runConfiguration->rawExecutable());
    m_workingDirectory->setPath(m_runConfiguration->baseWorkingDirectory());
}

void CustomExecutableConfigurationWidget::apply()
{
    ORB_ASSERT(m_mode == DelayedApply, return);
    m_ignoreChange = true;
    m_runConfiguration->setExecutable(typedPath(m_executableChooser));
    m_runConfiguration->setCommandLineArguments(m_temporaryArgumentsAspect->unexpandedArguments());
    m_runConfiguration->setBaseWorkingDirectory(typedPath(m_workingDirectory));
    m_runConfiguration->setRunMode(m_temporaryTerminalAspect->runMode());
    m_ignoreChange = false;
}

bool CustomExecutableConfigurationWidget::isValid() const
{
    return !m_executableChooser->rawFileName().isEmpty();
}

} // namespace GenericProjectManager::Internal
