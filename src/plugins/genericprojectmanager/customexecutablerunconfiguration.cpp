#include "customexecutablerunconfiguration.h"

#include "customexecutableconfigurationwidget.h"
#include "customexecutabledialog.h"

#include <core/icore.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <projectexplorer/target.h>
#include <utils/environment.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QDir>

using namespace ProjectExplorer;

namespace GenericProjectManager {

namespace {

const char CUSTOM_EXECUTABLE_ID[] = "ProjectExplorer.CustomExecutableRunConfiguration";
const char EXECUTABLE_KEY[] = "ProjectExplorer.CustomExecutableRunConfiguration.Executable";
const char ARGUMENTS_KEY[] = "ProjectExplorer.CustomExecutableRunConfiguration.Arguments";
const char WORKING_DIRECTORY_KEY[]
    = "ProjectExplorer.CustomExecutableRunConfiguration.WorkingDirectory";
const char USE_TERMINAL_KEY[] = "ProjectExplorer.CustomExecutableRunConfiguration.UseTerminal";

} // namespace

CustomExecutableRunConfiguration::CustomExecutableRunConfiguration(Target *target)
    : LocalApplicationRunConfiguration(target, Core::Id(CUSTOM_EXECUTABLE_ID)),
      m_workingDirectory(QLatin1String("%{buildDir}"))
{
    addExtraAspect(new LocalEnvironmentAspect(this));
    addExtraAspect(new ArgumentsAspect(this, QLatin1String(ARGUMENTS_KEY)));
    addExtraAspect(new TerminalAspect(this, QLatin1String(USE_TERMINAL_KEY)));
    if (!target->activeBuildConfiguration())
        m_workingDirectory = QLatin1String("%{sourceDir}");
    setDefaultDisplayName(defaultDisplayName());
}

CustomExecutableRunConfiguration::CustomExecutableRunConfiguration(
        Target *target, CustomExecutableRunConfiguration *source)
    : LocalApplicationRunConfiguration(target, source),
      m_executable(source->m_executable),
      m_workingDirectory(source->m_workingDirectory)
{
    setDefaultDisplayName(defaultDisplayName());
}

// The project explorer waits for configurationFinished while the dialog is
// open; it must hear it before the dialog goes.
CustomExecutableRunConfiguration::~CustomExecutableRunConfiguration()
{
    if (!m_dialog)
        return;
    emit configurationFinished();
    disconnect(m_dialog.data(), &QDialog::finished,
               this, &CustomExecutableRunConfiguration::configurationDialogFinished);
    delete m_dialog.data();
}

Core::Id CustomExecutableRunConfiguration::runConfigurationId()
{
    return Core::Id(CUSTOM_EXECUTABLE_ID);
}

bool CustomExecutableRunConfiguration::fromMap(const QVariantMap &map)
{
    m_executable = map.value(QLatin1String(EXECUTABLE_KEY)).toString();
    m_workingDirectory = map.value(QLatin1String(WORKING_DIRECTORY_KEY)).toString();
    setDefaultDisplayName(defaultDisplayName());
    return LocalApplicationRunConfiguration::fromMap(map);
}

QVariantMap CustomExecutableRunConfiguration::toMap() const
{
    QVariantMap map = LocalApplicationRunConfiguration::toMap();
    map.insert(QLatin1String(EXECUTABLE_KEY), m_executable);
    map.insert(QLatin1String(WORKING_DIRECTORY_KEY), m_workingDirectory);
    return map;
}

QWidget *CustomExecutableRunConfiguration::createConfigurationWidget()
{
    return new Internal::CustomExecutableConfigurationWidget(
            this, Internal::CustomExecutableConfigurationWidget::InstantApply);
}

bool CustomExecutableRunConfiguration::isConfigured() const
{
    return !m_executable.isEmpty();
}

RunConfiguration::ConfigurationState
CustomExecutableRunConfiguration::ensureConfigured(QString *errorMessage)
{
    if (m_dialog) {
        // Empty but not null: the caller shows no message for it.
        if (errorMessage)
            *errorMessage = QLatin1String("");
        m_dialog->activateWindow();
        m_dialog->raise();
        return Unconfigured;
    }
    m_dialog = new Internal::CustomExecutableDialog(this, Core::ICore::mainWindow());
    connect(m_dialog.data(), &QDialog::finished,
            this, &CustomExecutableRunConfiguration::configurationDialogFinished);
    m_dialog->setWindowTitle(displayName());
    m_dialog->show();
    return Waiting;
}

void CustomExecutableRunConfiguration::configurationDialogFinished()
{
    disconnect(m_dialog.data(), &QDialog::finished,
               this, &CustomExecutableRunConfiguration::configurationDialogFinished);
    m_dialog->deleteLater();
    m_dialog = nullptr;
    emit configurationFinished();
}

Abi CustomExecutableRunConfiguration::abi() const
{
    return Abi(Abi::UnknownArchitecture, Abi::UnknownOS, Abi::UnknownFlavor, Abi::UnknownFormat,
               0);
}

QString CustomExecutableRunConfiguration::executable() const
{
    if (m_executable.isEmpty())
        return QString();
    const auto aspect = extraAspect<EnvironmentAspect>();
    const Utils::Environment env = aspect ? aspect->environment() : Utils::Environment();
    const QString expanded = macroExpander()->expand(m_executable);
    return env.searchInPath(expanded, {workingDirectory()}).toString();
}

ApplicationLauncher::Mode CustomExecutableRunConfiguration::runMode() const
{
    const auto aspect = extraAspect<TerminalAspect>();
    return aspect && aspect->useTerminal() ? ApplicationLauncher::Console
                                           : ApplicationLauncher::Gui;
}

QString CustomExecutableRunConfiguration::workingDirectory() const
{
    const auto aspect = extraAspect<EnvironmentAspect>();
    ORB_ASSERT(aspect, return m_workingDirectory);
    const QString expanded = macroExpander()->expand(m_workingDirectory);
    return QDir::cleanPath(aspect->environment().expandVariables(expanded));
}

QString CustomExecutableRunConfiguration::commandLineArguments() const
{
    const auto aspect = extraAspect<ArgumentsAspect>();
    return aspect ? aspect->arguments() : QString();
}

void CustomExecutableRunConfiguration::setExecutable(const QString &executable)
{
    if (executable == m_executable)
        return;
    m_executable = executable;
    setDefaultDisplayName(defaultDisplayName());
    emit changed();
}

void CustomExecutableRunConfiguration::setCommandLineArguments(const QString &arguments)
{
    extraAspect<ArgumentsAspect>()->setArguments(arguments);
    emit changed();
}

void CustomExecutableRunConfiguration::setBaseWorkingDirectory(const QString &workingDirectory)
{
    m_workingDirectory = workingDirectory;
    emit changed();
}

// Through the aspect's map, so that the choice counts as the user's and is
// stored: the aspect keeps only what the user set.
void CustomExecutableRunConfiguration::setRunMode(ApplicationLauncher::Mode runMode)
{
    auto aspect = extraAspect<TerminalAspect>();
    aspect->setRunMode(runMode);
    aspect->fromMap({{QLatin1String(USE_TERMINAL_KEY), runMode == ApplicationLauncher::Console}});
    emit changed();
}

QString CustomExecutableRunConfiguration::defaultDisplayName() const
{
    if (m_executable.isEmpty())
        return tr("Custom Executable");
    return tr("Run %1").arg(QDir::toNativeSeparators(m_executable));
}

} // namespace GenericProjectManager
