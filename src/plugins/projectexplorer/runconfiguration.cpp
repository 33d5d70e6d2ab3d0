#include "runconfiguration.h"

#include "buildconfiguration.h"
#include "kit.h"
#include "project.h"
#include "target.h"
#include "toolchain.h"
#include "toolchainkitinformation.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/checkablemessagebox.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>
#include <utils/outputformatter.h>

#include <QPushButton>

namespace ProjectExplorer {

ISettingsAspect *ISettingsAspect::clone() const
{
    ISettingsAspect *other = create();
    QVariantMap data;
    toMap(data);
    other->fromMap(data);
    return other;
}

IRunConfigurationAspect::IRunConfigurationAspect(RunConfiguration *runConfig)
    : m_runConfiguration(runConfig)
{
}

IRunConfigurationAspect::~IRunConfigurationAspect()
{
    delete m_projectSettings;
}

void IRunConfigurationAspect::setProjectSettings(ISettingsAspect *settings)
{
    delete m_projectSettings;
    m_projectSettings = settings;
}

IRunConfigurationAspect *IRunConfigurationAspect::clone(RunConfiguration *runConfig) const
{
    IRunConfigurationAspect *other = create(runConfig);
    if (m_projectSettings)
        other->setProjectSettings(m_projectSettings->clone());
    other->m_globalSettings = m_globalSettings;
    other->m_useGlobalSettings = m_useGlobalSettings;
    return other;
}

RunConfigWidget *IRunConfigurationAspect::createConfigurationWidget()
{
    return nullptr;
}

static QString useGlobalSettingsKey(Core::Id id)
{
    return id.toString() + QLatin1String(".UseGlobalSettings");
}

void IRunConfigurationAspect::fromMap(const QVariantMap &map)
{
    ORB_ASSERT(m_projectSettings, return);
    m_projectSettings->fromMap(map);
    m_useGlobalSettings = map.value(useGlobalSettingsKey(m_id), true).toBool();
}

void IRunConfigurationAspect::toMap(QVariantMap &map) const
{
    ORB_ASSERT(m_projectSettings, return);
    m_projectSettings->toMap(map);
    map.insert(useGlobalSettingsKey(m_id), m_useGlobalSettings);
}

RunConfiguration::RunConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    ORB_HARD_ASSERT(target);
    ctor();
}

RunConfiguration::RunConfiguration(Target *target, RunConfiguration *source)
    : ProjectConfiguration(target, source), m_aspectsInitialized(true)
{
    ORB_HARD_ASSERT(target);
    ctor();
    for (IRunConfigurationAspect *aspect : qAsConst(source->m_aspects)) {
        if (IRunConfigurationAspect *clone = aspect->clone(this))
            m_aspects.append(clone);
    }
}

RunConfiguration::~RunConfiguration()
{
    qDeleteAll(m_aspects);
}

void RunConfiguration::ctor()
{
    connect(this, &RunConfiguration::enabledChanged,
            this, &RunConfiguration::requestRunActionsUpdate);

    Utils::MacroExpander *expander = macroExpander();
    expander->setDisplayName(tr("Run Settings"));
    expander->setAccumulating(true);
    expander->registerSubProvider([this]() -> Utils::MacroExpander * {
        if (BuildConfiguration *bc = target()->activeBuildConfiguration())
            return bc->macroExpander();
        return target()->macroExpander();
    });
}

Target *RunConfiguration::target() const
{
    return static_cast<Target *>(parent());
}

void RunConfiguration::addExtraAspects()
{
    if (m_aspectsInitialized)
        return;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<IRunControlFactory>();
    for (IRunControlFactory *factory : factories)
        addExtraAspect(factory->createRunConfigurationAspect(this));
    m_aspectsInitialized = true;
}

void RunConfiguration::addExtraAspect(IRunConfigurationAspect *aspect)
{
    if (aspect)
        m_aspects.append(aspect);
}

QList<IRunConfigurationAspect *> RunConfiguration::extraAspects() const
{
    ORB_ASSERT(m_aspectsInitialized, return {});
    return m_aspects;
}

bool RunConfiguration::fromMap(const QVariantMap &map)
{
    addExtraAspects();
    for (IRunConfigurationAspect *aspect : qAsConst(m_aspects))
        aspect->fromMap(map);
    return ProjectConfiguration::fromMap(map);
}

QVariantMap RunConfiguration::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    for (IRunConfigurationAspect *aspect : m_aspects)
        aspect->toMap(map);
    return map;
}

bool RunConfiguration::isEnabled() const
{
    return true;
}

QString RunConfiguration::disabledReason() const
{
    return QString();
}

bool RunConfiguration::isConfigured() const
{
    return true;
}

RunConfiguration::ConfigurationState RunConfiguration::ensureConfigured(QString *errorMessage)
{
    if (isConfigured())
        return Configured;
    if (errorMessage)
        *errorMessage = tr("Unknown error.");
    return Unconfigured;
}

Utils::OutputFormatter *RunConfiguration::createOutputFormatter() const
{
    return new Utils::OutputFormatter;
}

Abi RunConfiguration::abi() const
{
    if (!target()->activeBuildConfiguration())
        return Abi::hostAbi();
    ToolChain *tc = ToolChainKitInformation::toolChain(target()->kit());
    return tc ? tc->targetAbi() : Abi::hostAbi();
}

IRunConfigurationFactory::IRunConfigurationFactory(QObject *parent)
    : QObject(parent)
{
}

IRunConfigurationFactory::~IRunConfigurationFactory() = default;

RunConfiguration *IRunConfigurationFactory::create(Target *parent, Core::Id id)
{
    if (!canCreate(parent, id))
        return nullptr;
    RunConfiguration *rc = doCreate(parent, id);
    if (rc)
        rc->addExtraAspects();
    return rc;
}

RunConfiguration *IRunConfigurationFactory::restore(Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    RunConfiguration *rc = doRestore(parent, map);
    if (rc && !rc->fromMap(map)) {
        delete rc;
        return nullptr;
    }
    return rc;
}

IRunConfigurationFactory *IRunConfigurationFactory::find(Target *parent, const QVariantMap &map)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<IRunConfigurationFactory>(
        [&](IRunConfigurationFactory *f) { return f->canRestore(parent, map); });
}

IRunConfigurationFactory *IRunConfigurationFactory::find(Target *parent, RunConfiguration *rc)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<IRunConfigurationFactory>(
        [&](IRunConfigurationFactory *f) { return f->canClone(parent, rc); });
}

QList<IRunConfigurationFactory *> IRunConfigurationFactory::find(Target *parent)
{
    QList<IRunConfigurationFactory *> result;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<IRunConfigurationFactory>();
    for (IRunConfigurationFactory *factory : factories) {
        if (!factory->availableCreationIds(parent, CreatedByUser).isEmpty())
            result << factory;
    }
    return result;
}

QString ProcessHandle::toString() const
{
    if (m_pid)
        return RunControl::tr("PID %1").arg(m_pid);
    return RunControl::tr("Invalid");
}

IRunControlFactory::IRunControlFactory(QObject *parent)
    : QObject(parent)
{
}

IRunControlFactory::~IRunControlFactory() = default;

IRunConfigurationAspect *IRunControlFactory::createRunConfigurationAspect(RunConfiguration *)
{
    return nullptr;
}

RunControl::RunControl(RunConfiguration *runConfiguration, Core::Id mode)
    : m_runMode(mode), m_runConfiguration(runConfiguration)
{
    if (runConfiguration) {
        m_displayName = runConfiguration->displayName();
        m_outputFormatter = runConfiguration->createOutputFormatter();
        if (runConfiguration->parent())
            m_project = runConfiguration->target()->project();
    }
    if (!m_outputFormatter)
        m_outputFormatter = new Utils::OutputFormatter;
}

RunControl::~RunControl()
{
    delete m_outputFormatter;
}

Project *RunControl::project() const
{
    return static_cast<Project *>(m_project.data());
}

QString RunControl::displayName() const
{
    return m_displayName;
}

Abi RunControl::abi() const
{
    if (const RunConfiguration *rc = m_runConfiguration.data())
        return rc->abi();
    return Abi();
}

void RunControl::setApplicationProcessHandle(const ProcessHandle &handle)
{
    if (m_applicationProcessHandle == handle)
        return;
    m_applicationProcessHandle = handle;
    emit applicationProcessHandleChanged();
}

bool RunControl::sameRunConfiguration(const RunControl *other) const
{
    return other->m_runConfiguration.data() == m_runConfiguration.data();
}

bool RunControl::promptToStop(bool *optionalPrompt) const
{
    ORB_ASSERT(isRunning(), return true);
    if (optionalPrompt && !*optionalPrompt)
        return true;
    const QString msg = tr("<html><head/><body><center><i>%1</i> is still running.<center/>"
                           "<center>Force it to quit?</center></body></html>")
                            .arg(displayName().toHtmlEscaped());
    return showPromptToStopDialog(tr("Application Still Running"), msg, tr("Force Quit"),
                                  tr("Keep Running"), optionalPrompt);
}

bool RunControl::showPromptToStopDialog(const QString &title, const QString &text,
                                        const QString &stopButtonText,
                                        const QString &cancelButtonText, bool *prompt) const
{
    ORB_ASSERT(isRunning(), return true);
    Utils::CheckableMessageBox messageBox(Core::ICore::mainWindow());
    messageBox.setWindowTitle(title);
    messageBox.setText(text);
    messageBox.setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
    if (!stopButtonText.isEmpty())
        messageBox.button(QDialogButtonBox::Yes)->setText(stopButtonText);
    if (!cancelButtonText.isEmpty())
        messageBox.button(QDialogButtonBox::Cancel)->setText(cancelButtonText);
    messageBox.setDefaultButton(QDialogButtonBox::Yes);
    if (prompt) {
        messageBox.setCheckBoxText(Utils::CheckableMessageBox::doNotAskAgainText());
        messageBox.setChecked(false);
    } else {
        messageBox.setCheckBoxVisible(false);
    }
    messageBox.exec();
    const bool close = messageBox.clickedStandardButton() == QDialogButtonBox::Yes;
    if (close && prompt && messageBox.isChecked())
        *prompt = false;
    return close;
}

void RunControl::bringApplicationToForeground(qint64)
{
}

void RunControl::bringApplicationToForegroundInternal()
{
}

void RunControl::appendMessage(const QString &msg, Utils::OutputFormat format)
{
    emit appendMessage(this, msg, format);
}

} // namespace ProjectExplorer
