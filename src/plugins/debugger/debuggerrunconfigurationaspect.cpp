#include "debuggerrunconfigurationaspect.h"

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/devicesupport/idevice.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/project.h>
#include <projectexplorer/target.h>

#include <QCheckBox>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Debugger {

static const char useCppKey[] = "RunConfiguration.UseCppDebugger";
static const char useCppAutoKey[] = "RunConfiguration.UseCppDebuggerAuto";
static const char useQmlKey[] = "RunConfiguration.UseQmlDebugger";
static const char useQmlAutoKey[] = "RunConfiguration.UseQmlDebuggerAuto";
static const char qmlPortKey[] = "RunConfiguration.QmlDebugServerPort";
static const char multiProcessKey[] = "RunConfiguration.UseMultiProcess";
static const uint defaultQmlPort = 3768;

static DebuggerLanguageStatus statusFromMap(const QVariantMap &map, const char *key,
                                            const char *autoKey)
{
    if (map.value(QLatin1String(autoKey), false).toBool())
        return AutoEnabledLanguage;
    return map.value(QLatin1String(key), false).toBool() ? EnabledLanguage : DisabledLanguage;
}

DebuggerRunConfigurationAspect::DebuggerRunConfigurationAspect(
    ProjectExplorer::RunConfiguration *runConfiguration)
    : IRunConfigurationAspect(runConfiguration)
{
    setId("DebuggerAspect");
    setDisplayName(tr("Debugger settings"));
}

DebuggerRunConfigurationAspect *DebuggerRunConfigurationAspect::create(
    ProjectExplorer::RunConfiguration *runConfiguration) const
{
    return new DebuggerRunConfigurationAspect(runConfiguration);
}

DebuggerRunConfigurationAspect *DebuggerRunConfigurationAspect::clone(
    ProjectExplorer::RunConfiguration *runConfiguration) const
{
    auto other = create(runConfiguration);
    other->m_useCppDebugger = m_useCppDebugger;
    other->m_useQmlDebugger = m_useQmlDebugger;
    other->m_qmlDebugServerPort = m_qmlDebugServerPort;
    other->m_multiProcess = m_multiProcess;
    return other;
}

ProjectExplorer::RunConfigWidget *DebuggerRunConfigurationAspect::createConfigurationWidget()
{
    return new Internal::DebuggerRunConfigWidget(this);
}

void DebuggerRunConfigurationAspect::fromMap(const QVariantMap &map)
{
    m_useCppDebugger = statusFromMap(map, useCppKey, useCppAutoKey);
    m_useQmlDebugger = statusFromMap(map, useQmlKey, useQmlAutoKey);
    // The stored port is read back; an absent or unusable one is the default.
    bool ok = false;
    const uint port = map.value(QLatin1String(qmlPortKey)).toUInt(&ok);
    m_qmlDebugServerPort = ok && port >= 1 && port <= 65535 ? port : defaultQmlPort;
    m_multiProcess = map.value(QLatin1String(multiProcessKey), false).toBool();
}

void DebuggerRunConfigurationAspect::toMap(QVariantMap &map) const
{
    map.insert(QLatin1String(useCppKey), m_useCppDebugger == EnabledLanguage);
    map.insert(QLatin1String(useCppAutoKey), m_useCppDebugger == AutoEnabledLanguage);
    map.insert(QLatin1String(useQmlKey), m_useQmlDebugger == EnabledLanguage);
    map.insert(QLatin1String(useQmlAutoKey), m_useQmlDebugger == AutoEnabledLanguage);
    map.insert(QLatin1String(qmlPortKey), m_qmlDebugServerPort);
    map.insert(QLatin1String(multiProcessKey), m_multiProcess);
}

bool DebuggerRunConfigurationAspect::projectHasLanguage(const char *language) const
{
    const ProjectExplorer::RunConfiguration *rc = runConfiguration();
    const ProjectExplorer::Target *target = rc ? rc->target() : nullptr;
    const ProjectExplorer::Project *project = target ? target->project() : nullptr;
    return project && project->projectLanguages().contains(Core::Id(language));
}

bool DebuggerRunConfigurationAspect::useCppDebugger() const
{
    if (m_useCppDebugger == AutoEnabledLanguage)
        return projectHasLanguage("CXX");
    return m_useCppDebugger == EnabledLanguage;
}

bool DebuggerRunConfigurationAspect::useQmlDebugger() const
{
    if (m_useQmlDebugger != AutoEnabledLanguage)
        return m_useQmlDebugger == EnabledLanguage;
    if (!projectHasLanguage("QMLJS"))
        return false;
    const ProjectExplorer::RunConfiguration *rc = runConfiguration();
    const ProjectExplorer::Target *target = rc ? rc->target() : nullptr;
    const ProjectExplorer::BuildConfiguration *bc
        = target ? target->activeBuildConfiguration() : nullptr;
    if (const ProjectExplorer::BuildStepList *steps
        = bc ? bc->stepList(Core::Id("ProjectExplorer.BuildSteps.Build")) : nullptr) {
        for (const ProjectExplorer::BuildStep *step : steps->steps()) {
            const QVariant link = step->property("linkQmlDebuggingLibrary");
            if (link.isValid() && link.canConvert(QVariant::Bool))
                return link.toBool();
        }
    }
    return !projectHasLanguage("CXX");
}

namespace Internal {

DebuggerRunConfigWidget::DebuggerRunConfigWidget(DebuggerRunConfigurationAspect *aspect)
    : m_aspect(aspect),
      m_useCppDebugger(new QCheckBox(tr("Enable C++"), this)),
      m_debugServerPort(new QSpinBox(this)),
      m_debugServerPortLabel(new QLabel(tr("Debug port:"), this)),
      m_useMultiProcess(new QCheckBox(tr("Enable Debugging of Subprocesses"), this))
{
    m_debugServerPort->setRange(1, 65535);
    m_debugServerPortLabel->setBuddy(m_debugServerPort);
    m_useMultiProcess->setVisible(showMultiProcessBox());

    connect(m_useCppDebugger, &QCheckBox::clicked, this, [this](bool checked) {
        m_aspect->setUseCppDebugger(checked ? EnabledLanguage : DisabledLanguage);
    });
    connect(m_debugServerPort, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int port) { m_aspect->setQmlDebugServerPort(uint(port)); });
    connect(m_useMultiProcess, &QCheckBox::toggled, this,
            [this](bool on) { m_aspect->setUseMultiProcess(on); });

    // The port row sits in the layout too, so that shown it overlaps nothing.
    auto portRow = new QHBoxLayout;
    portRow->addWidget(m_debugServerPortLabel);
    portRow->addWidget(m_debugServerPort);
    portRow->addStretch();
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_useCppDebugger);
    layout->addLayout(portRow);
    layout->addWidget(m_useMultiProcess);
}

QString DebuggerRunConfigWidget::displayName() const
{
    return tr("Debugger Settings");
}

bool DebuggerRunConfigWidget::multiProcessBoxWanted(const QByteArray &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok && number != 0;
}

bool DebuggerRunConfigWidget::showMultiProcessBox()
{
    static const bool wanted = multiProcessBoxWanted(qgetenv("ORB_DEBUGGER_MULTIPROCESS"));
    return wanted;
}

void DebuggerRunConfigWidget::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        update();
    ProjectExplorer::RunConfigWidget::showEvent(event);
}

void DebuggerRunConfigWidget::update()
{
    m_useCppDebugger->setChecked(m_aspect->useCppDebugger());
    {
        // Showing the stored port is no change of it.
        const QSignalBlocker blocker(m_debugServerPort);
        m_debugServerPort->setValue(int(m_aspect->qmlDebugServerPort()));
    }
    m_useMultiProcess->setChecked(m_aspect->useMultiProcess());

    const ProjectExplorer::RunConfiguration *rc = m_aspect->runConfiguration();
    const ProjectExplorer::Target *target = rc ? rc->target() : nullptr;
    const ProjectExplorer::IDevice::ConstPtr device
        = target ? ProjectExplorer::DeviceKitInformation::device(target->kit())
                 : ProjectExplorer::IDevice::ConstPtr();
    const bool portVisible = !device || !device->canAutoDetectPorts();
    m_debugServerPortLabel->setVisible(portVisible);
    m_debugServerPort->setVisible(portVisible);
}

} // namespace Internal
} // namespace Debugger
