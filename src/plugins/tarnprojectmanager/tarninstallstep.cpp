/*
 * Lets a Tarn project carry an install step in its deploy list, with a settings widget and a
 * factory. The step fetches an install job from the project and passes it to runJob(), which
 * handles a null job as a failed run. Edits in the widget go to the step, whose changed() signal
 * comes back to updateState(); m_ignoreChange keeps that round trip from overwriting the field
 * being edited. The ids that the factory offers decide where a step can be created, restored or
 * cloned.
 */
#include "tarninstallstep.h"

#include "tarnproject.h"

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// The constructors, the factory's offer and its name lookup share this id. Restoring compares it
// with the id in the saved map, so a new value would make saved steps unrestorable.
const char INSTALL_STEP_ID[] = "Tarn.InstallStep";
// These keys name entries in the saved settings; fromMap() reads only the root.
const char INSTALL_ROOT_KEY[] = "Tarn.InstallRoot";
const char REMOVE_FIRST_KEY[] = "Tarn.RemoveFirst";
const char DRY_RUN_KEY[] = "Tarn.DryRun";
const char KEEP_GOING_KEY[] = "Tarn.DryKeepGoing";

} // namespace

// TarnInstallStep

TarnInstallStep::TarnInstallStep(BuildStepList *bsl)
    : TarnJobStep(bsl, Core::Id(INSTALL_STEP_ID))
{
    setDisplayName(tr("Tarn Install"));
}

TarnInstallStep::TarnInstallStep(BuildStepList *bsl, TarnInstallStep *source)
    : TarnJobStep(bsl, Core::Id(INSTALL_STEP_ID))
{
    Q_UNUSED(source)
}

// A map without a root gives an empty string, which equals installRoot(), so no signal goes out. A
// saved root such as /opt emits changed() but is not kept.
bool TarnInstallStep::fromMap(const QVariantMap &map)
{
    // When the base part fails, the root is not looked at, and restore() deletes the step.
    if (!BuildStep::fromMap(map))
        return false;
    // The flags are not read back: they are fixed.
    setInstallRoot(map.value(QLatin1String(INSTALL_ROOT_KEY)).toString());
    return true;
}

QVariantMap TarnInstallStep::toMap() const
{
    QVariantMap map = BuildStep::toMap();
    map.insert(QLatin1String(INSTALL_ROOT_KEY), installRoot());
    // The flags are written as constants, so the map gets the same entries whatever the check
    // boxes show.
    map.insert(QLatin1String(REMOVE_FIRST_KEY), false);
    map.insert(QLatin1String(DRY_RUN_KEY), false);
    map.insert(QLatin1String(KEEP_GOING_KEY), false);
    return map;
}

bool TarnInstallStep::init()
{
    // Unlike cleaning, installing needs no build configuration.
    ORB_ASSERT(TarnJobStep::init(), return false);
    return true;
}

void TarnInstallStep::run(QFutureInterface<bool> &fi)
{
    // Without a Tarn project there is nothing to ask for a job. The null pointer still goes
    // through runJob(), which reports failure and emits finished(), so the run ends properly.
    runJob(fi, tarnProject() ? tarnProject()->createInstallJob(m_installOptions) : nullptr);
}

BuildStepConfigWidget *TarnInstallStep::createConfigWidget()
{
    return new TarnInstallStepConfigWidget(this);
}

QString TarnInstallStep::installRoot() const
{
    return QString();
}

void TarnInstallStep::setInstallRoot(const QString &root)
{
    // Qt compares null and empty strings as equal, so an emptied field is no change. Since nothing
    // is stored, passing the same non-empty root twice signals twice.
    if (root != installRoot())
        emit changed();
}

// TarnInstallStepConfigWidget

TarnInstallStepConfigWidget::TarnInstallStepConfigWidget(TarnInstallStep *step)
    : TarnStepConfigWidget(step),
      m_step(step),
      m_installRootChooser(new Utils::PathChooser),
      m_flagsLabel(new QLabel(tr("Flags:"))),
      m_dryRunCheckBox(new QCheckBox(tr("Dry run"))),
      m_keepGoingCheckBox(new QCheckBox(tr("Keep going"))),
      m_removeFirstCheckBox(new QCheckBox(tr("Remove first"))),
      m_commandLineKeyLabel(new QLabel(tr("Equivalent command line:"))),
      m_commandLineTextEdit(new QPlainTextEdit)
{
    connect(step, &ProjectConfiguration::displayNameChanged,
            this, &TarnInstallStepConfigWidget::updateState);
    connect(step, &TarnInstallStep::changed, this, &TarnInstallStepConfigWidget::updateState);

    setContentsMargins(0, 0, 0, 0);
    // The controls were created without a parent. Adding them to the layout installed on this
    // widget makes them its children, so they are deleted with it.
    auto formLayout = new QFormLayout(this);
    formLayout->setObjectName(QLatin1String("formLayout"));
    auto installRootLabel = new QLabel(tr("Install root:"));
    installRootLabel->setObjectName(QLatin1String("installRootLabel"));
    m_installRootChooser->setObjectName(QLatin1String("installRootChooser"));
    m_flagsLabel->setObjectName(QLatin1String("flagsLabel"));
    m_dryRunCheckBox->setObjectName(QLatin1String("dryRunCheckBox"));
    m_keepGoingCheckBox->setObjectName(QLatin1String("keepGoingCheckBox"));
    m_removeFirstCheckBox->setObjectName(QLatin1String("removeFirstCheckBox"));
    m_commandLineKeyLabel->setObjectName(QLatin1String("commandLineKeyLabel"));
    m_commandLineTextEdit->setObjectName(QLatin1String("commandLineTextEdit"));
    formLayout->addRow(installRootLabel, m_installRootChooser);
    auto flags = new QHBoxLayout;
    flags->setObjectName(QLatin1String("horizontalLayout"));
    flags->addWidget(m_dryRunCheckBox);
    flags->addWidget(m_keepGoingCheckBox);
    flags->addWidget(m_removeFirstCheckBox);
    // The stretch takes the spare width and keeps the boxes together at the leading edge.
    flags->addStretch();
    formLayout->addRow(m_flagsLabel, flags);
    formLayout->addRow(m_commandLineKeyLabel, m_commandLineTextEdit);

    m_installRootChooser->setPromptDialogTitle(tr("Tarn Install Prefix"));
    m_installRootChooser->setExpectedKind(Utils::PathChooser::Directory);
    m_installRootChooser->setHistoryCompleter(QLatin1String("Tarn.InstallRoot.History"));

    // Only the install root is offered.
    for (QWidget *control : {static_cast<QWidget *>(m_flagsLabel),
                             static_cast<QWidget *>(m_dryRunCheckBox),
                             static_cast<QWidget *>(m_keepGoingCheckBox),
                             static_cast<QWidget *>(m_removeFirstCheckBox),
                             static_cast<QWidget *>(m_commandLineKeyLabel),
                             static_cast<QWidget *>(m_commandLineTextEdit)}) {
        // Hidden controls still exist and stay connected: updateState() goes on clearing the boxes
        // and filling the command line box, so they cannot be dropped without changing it.
        control->hide();
    }

    connect(m_installRootChooser, &Utils::PathChooser::rawPathChanged,
            this, &TarnInstallStepConfigWidget::changeInstallRoot);
    connect(m_removeFirstCheckBox, &QCheckBox::toggled,
            this, &TarnInstallStepConfigWidget::changeRemoveFirst);
    connect(m_dryRunCheckBox, &QCheckBox::toggled,
            this, &TarnInstallStepConfigWidget::changeDryRun);
    connect(m_keepGoingCheckBox, &QCheckBox::toggled,
            this, &TarnInstallStepConfigWidget::changeKeepGoing);
    // The end of parsing is a further cause to refresh, since the active build configuration, and
    // with it the base directory, may differ by then.
    if (auto project = qobject_cast<TarnProject *>(step->project())) {
        connect(project, &TarnProject::projectParsingDone,
                this, &TarnInstallStepConfigWidget::updateState);
    }

    // The signals connected above report later changes only, so the first fill is done by hand.
    updateState();
}

void TarnInstallStepConfigWidget::updateState()
{
    // During changeInstallRoot() the step's root, which is empty, must not be written back, or it
    // would clear the text the user is entering. The base directory and the command line are
    // refreshed either way.
    if (!m_ignoreChange) {
        m_installRootChooser->setPath(m_step->installRoot());
        m_removeFirstCheckBox->setChecked(false);
        m_dryRunCheckBox->setChecked(false);
        m_keepGoingCheckBox->setChecked(false);
    }
    // The active build directory becomes the base for relative entries. Without a build
    // configuration the chooser keeps the base it had.
    if (BuildConfiguration *bc = m_step->target()->activeBuildConfiguration())
        m_installRootChooser->setBaseDirectory(bc->buildDirectory().toString());

    updateCommandLine(m_commandLineTextEdit);
}

void TarnInstallStepConfigWidget::changeInstallRoot()
{
    const QString path = m_installRootChooser->path();
    if (path == m_step->installRoot())
        return;
    // The step emits changed() inside setInstallRoot() and updateState() runs before that call
    // returns, so the flag has to be set before it and cleared after it.
    m_ignoreChange = true;
    m_step->setInstallRoot(path);
    m_ignoreChange = false;
}

// Ticking the box emits changed(), updateState() unticks it again, and the resulting call with
// false does nothing, which ends the exchange. The other two flag slots work the same way.
void TarnInstallStepConfigWidget::changeRemoveFirst(bool on)
{
    if (on)
        emit m_step->changed();
}

void TarnInstallStepConfigWidget::changeDryRun(bool on)
{
    if (on)
        emit m_step->changed();
}

void TarnInstallStepConfigWidget::changeKeepGoing(bool on)
{
    if (on)
        emit m_step->changed();
}

// TarnInstallStepFactory

TarnInstallStepFactory::TarnInstallStepFactory(QObject *parent)
    : TarnStepFactory(parent)
{
}

QList<Core::Id> TarnInstallStepFactory::availableCreationIds(BuildStepList *parent) const
{
    // The list must have the deploy id, belong to a deploy configuration and sit in a target of a
    // Tarn project. Otherwise the result is empty, which makes canCreate() refuse and with it
    // create(), restore() and clone().
    if (parent->id() == ProjectExplorer::Constants::BUILDSTEPS_DEPLOY
        && qobject_cast<DeployConfiguration *>(parent->parent())
        && qobject_cast<TarnProject *>(parent->target()->project())) {
        return {Core::Id(INSTALL_STEP_ID)};
    }
    return {};
}

QString TarnInstallStepFactory::displayNameForId(Core::Id id) const
{
    if (id == INSTALL_STEP_ID)
        return tr("Tarn Install");
    return QString();
}

BuildStep *TarnInstallStepFactory::makeStep(BuildStepList *parent)
{
    return new TarnInstallStep(parent);
}

BuildStep *TarnInstallStepFactory::copyStep(BuildStepList *parent, BuildStep *source)
{
    // The cast relies on clone(), which calls this only after canClone() has found the source's id
    // among the offered ones. A new caller would have to make that check first.
    return new TarnInstallStep(parent, static_cast<TarnInstallStep *>(source));
}

} // namespace TarnProjectManager::Internal
