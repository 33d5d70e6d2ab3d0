/*
 * Runs an executable product of a Tarn project on the desktop, shows its settings in a widget, and
 * creates, restores and clones such configurations through a factory. The id carries the product's
 * designator and display name. The executable, the run environment and the console flag are worked
 * out on request by looking the designator up in the project's current model, so the answers
 * change with a parse. Signals from the project, the build manager and the deploy configuration
 * become enabledChanged and targetInformationChanged, on which the widget asks again. The install
 * step followed here supplies the install options for the run environment.
 */
#include "tarnrunconfiguration.h"

#include "tarndeployconfigurationfactory.h"
#include "tarninstallstep.h"
#include "tarnproject.h"

#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <projectexplorer/target.h>
#include <utils/detailswidget.h>
#include <utils/environment.h>
#include <utils/orbassert.h>
#include <utils/outputformatter.h>

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// Ids are read back from saved maps, where canRestore() refuses those without this prefix. With
// another prefix or separator, ids saved earlier would no longer match or split.
const char RC_PREFIX[] = "Tarn.RunConfiguration:";
const char NAME_SEPARATOR[] = "---Tarn.RC.NameSeparator---";
const char ARGUMENTS_KEY[] = "Tarn.RunConfiguration.CommandLineArguments";
const char WORKING_DIRECTORY_KEY[] = "Tarn.RunConfiguration.WorkingDirectory";
const char USE_TERMINAL_KEY[] = "Tarn.RunConfiguration.UseTerminal";
const char RUN_FILE_PATH_VARIABLE[] = "TARN_RUN_FILE_PATH";

// Every product, inactive ones included: a configuration made for a product
// that is no longer active still runs what was built.
tarn::Product findProduct(const tarn::Project &project, const QString &uniqueName)
{
    for (const tarn::Product &product : project.getProducts(0, false)) {
        if (TarnProject::productDesignator(product) == uniqueName)
            return product;
    }
    // No match gives a default product, which executable(), addToBaseEnvironment() and canCreate()
    // detect with isValid().
    return tarn::Product();
}

QString idSuffix(Core::Id id)
{
    return id.suffixAfter(Core::Id(RC_PREFIX));
}

} // namespace

// TarnRunConfiguration

TarnRunConfiguration::TarnRunConfiguration(Target *target, Core::Id id)
    : LocalApplicationRunConfiguration(target, id),
      m_uniqueProductName(uniqueProductNameFromId(id))
{
    addExtraAspect(new LocalEnvironmentAspect(this));
    addExtraAspect(new ArgumentsAspect(this, QLatin1String(ARGUMENTS_KEY)));
    addExtraAspect(new WorkingDirectoryAspect(this, QLatin1String(WORKING_DIRECTORY_KEY)));
    // The first terminal setting follows the product as the model knows it now. The lookup needs
    // m_uniqueProductName, which the initializer list has set; the parse handler in ctor()
    // corrects the setting later unless the user chose one.
    addExtraAspect(new TerminalAspect(this, QLatin1String(USE_TERMINAL_KEY),
                                      isConsoleApplication()));
    ctor();
}

// Takes the designator from the source instead of splitting the id, and adds no aspects of its
// own. The connections are made afresh in ctor(), since those of the source call back into the
// source.
TarnRunConfiguration::TarnRunConfiguration(Target *target, TarnRunConfiguration *source)
    : LocalApplicationRunConfiguration(target, source),
      m_uniqueProductName(source->m_uniqueProductName)
{
    ctor();
}

// The common end of both constructors. The connections have this object as receiver or context, so
// Qt drops them when the configuration is destroyed.
void TarnRunConfiguration::ctor()
{
    setDefaultDisplayName(defaultDisplayName());

    TarnProject *project = tarnProject();
    // isEnabled() depends on isParsing(), so the start of a parse can change it as well as the
    // end, whether or not the parse succeeds.
    connect(project, &TarnProject::projectParsingStarted,
            this, &RunConfiguration::enabledChanged);
    connect(project, &TarnProject::projectParsingDone, this, [this](bool success) {
        // A successful parse may have changed the product's consoleApplication property, and the
        // terminal setting follows it as long as the user has not set it. After a failed parse the
        // previous setting stays.
        auto terminalAspect = extraAspect<TerminalAspect>();
        if (success && terminalAspect && !terminalAspect->isUserSet())
            terminalAspect->setUseTerminal(isConsoleApplication());
        emit enabledChanged();
    });
    // Reports the end of a build of this project, not its start. isEnabled() does not look at
    // builds, but the widget answers enabledChanged by rereading the executable too.
    connect(BuildManager::instance(), &BuildManager::buildStateChanged,
            this, [this](Project *project) {
                if (project == target()->project() && !BuildManager::isBuilding(project))
                    emit enabledChanged();
            });
    connect(target(), &Target::activeDeployConfigurationChanged,
            this, &TarnRunConfiguration::installStepChanged);
    // Picks up the deploy configuration that is active already. Both pointers are still null here,
    // so the call has nothing to disconnect.
    installStepChanged();
}

TarnProject *TarnRunConfiguration::tarnProject() const
{
    // The cast is unchecked: canCreate() and canRestore() of the factory accept only targets whose
    // project is a TarnProject.
    return static_cast<TarnProject *>(target()->project());
}

bool TarnRunConfiguration::isEnabled() const
{
    return !tarnProject()->isParsing() && tarnProject()->hasRootModule();
}

QString TarnRunConfiguration::disabledReason() const
{
    // Tests what isEnabled() tests, in the same order, so that a running parse is given as the
    // reason even when there is no root module either. The text is empty exactly when the
    // configuration is enabled.
    if (tarnProject()->isParsing())
        return tr("The TARN files are currently being parsed.");
    if (!tarnProject()->hasRootModule())
        return tr("Parsing of TARN files has failed.");
    return QString();
}

QWidget *TarnRunConfiguration::createConfigurationWidget()
{
    return new TarnRunConfigurationWidget(this);
}

Utils::OutputFormatter *TarnRunConfiguration::createOutputFormatter() const
{
    return new Utils::OutputFormatter;
}

// Asks the model on each call, so the path follows the latest parse. It is empty when the project
// is invalid or has no such product; baseWorkingDirectory() and the widget check for that.
QString TarnRunConfiguration::executable() const
{
    const tarn::Project project = tarnProject()->tarnProject();
    const tarn::Product product = findProduct(project, m_uniqueProductName);
    if (!product.isValid() || !project.isValid())
        return QString();
    // The install options play no part in the path of the built file.
    return project.targetExecutable(product, QVariantMap());
}

ApplicationLauncher::Mode TarnRunConfiguration::runMode() const
{
    return extraAspect<TerminalAspect>()->runMode();
}

QString TarnRunConfiguration::workingDirectory() const
{
    const auto wdAspect = extraAspect<WorkingDirectoryAspect>();
    // Without the aspect the directory of the built file serves, the same one the widget hands to
    // the aspect as its default.
    ORB_ASSERT(wdAspect, return baseWorkingDirectory());
    return wdAspect->workingDirectory();
}

QString TarnRunConfiguration::commandLineArguments() const
{
    return extraAspect<ArgumentsAspect>()->arguments();
}

// Replaces env by the run environment that the project derives from it. Without a project, a
// matching product or a result, env stays as it was.
void TarnRunConfiguration::addToBaseEnvironment(Utils::Environment &env) const
{
    if (!target()->project())
        return;
    const tarn::Project project = tarnProject()->tarnProject();
    const tarn::Product product = findProduct(project, m_uniqueProductName);
    if (!product.isValid())
        return;

    QProcessEnvironment procEnv = env.toProcessEnvironment();
    // Inserted before the project derives the run environment, so that the variable is part of
    // what it starts from.
    procEnv.insert(QLatin1String(RUN_FILE_PATH_VARIABLE), executable());
    const QVariantMap installOptions = m_currentInstallStep
                                           ? m_currentInstallStep->installOptions()
                                           : QVariantMap();
    const QProcessEnvironment runEnv = project.getRunEnvironment(product, installOptions, procEnv);
    if (runEnv.isEmpty())
        return;
    // Starts from nothing instead of setting values on top: a variable missing from the run
    // environment would otherwise survive from the old one.
    env = Utils::Environment();
    for (const QString &key : runEnv.keys())
        env.set(key, runEnv.value(key));
}

// For "/build/bin/tool" this is "/build/bin"; without an executable it is empty.
QString TarnRunConfiguration::baseWorkingDirectory() const
{
    const QString exe = executable();
    if (exe.isEmpty())
        return QString();
    return QFileInfo(exe).absolutePath();
}

bool TarnRunConfiguration::isConsoleApplication() const
{
    const tarn::Product product = findProduct(tarnProject()->tarnProject(), m_uniqueProductName);
    // A product that does not set the property counts as no console application.
    return product.getProperties().value(QLatin1String("consoleApplication"), false).toBool();
}

QString TarnRunConfiguration::defaultDisplayName() const
{
    const QString name = productDisplayNameFromId(id());
    // An id that ends right after the separator has an empty name, and the generic one is used.
    return name.isEmpty() ? tr("Tarn Run Configuration") : name;
}

// Designator "app" and name "App" become
// "Tarn.RunConfiguration:app---Tarn.RC.NameSeparator---App". The two functions below take this
// apart again.
Core::Id TarnRunConfiguration::idFor(const QString &uniqueProductName, const QString &displayName)
{
    return Core::Id::fromString(QLatin1String(RC_PREFIX) + uniqueProductName
                                + QLatin1String(NAME_SEPARATOR) + displayName);
}

// In "app---Tarn.RC.NameSeparator---App" the separator is found at 3, and left(3) gives "app". The
// first separator decides, so a designator must not contain one itself. A suffix without separator
// is taken whole.
QString TarnRunConfiguration::uniqueProductNameFromId(Core::Id id)
{
    const QString suffix = idSuffix(id);
    const int separator = suffix.indexOf(QLatin1String(NAME_SEPARATOR));
    return separator < 0 ? suffix : suffix.left(separator);
}

// With the same suffix, 3 plus the 27 characters of the separator makes 30, and mid(30) gives
// "App". Without a separator, designator and name are the same text.
QString TarnRunConfiguration::productDisplayNameFromId(Core::Id id)
{
    const QString suffix = idSuffix(id);
    const int separator = suffix.indexOf(QLatin1String(NAME_SEPARATOR));
    return separator < 0 ? suffix
                         : suffix.mid(separator + int(qstrlen(NAME_SEPARATOR)));
}

// Moves all connections from the old step and list to those of the active deploy configuration.
// The old ones must go first: this slot also runs when the list stays the same, and connections
// would pile up and report one change several times. The pointers turn null by themselves when
// their object is destroyed, and its connections are gone with it.
void TarnRunConfiguration::installStepChanged()
{
    if (m_currentInstallStep) {
        disconnect(m_currentInstallStep.data(), &TarnInstallStep::changed,
                   this, &TarnRunConfiguration::targetInformationChanged);
    }
    if (m_currentBuildStepList) {
        BuildStepList *list = m_currentBuildStepList.data();
        disconnect(list, &BuildStepList::stepInserted,
                   this, &TarnRunConfiguration::installStepChanged);
        disconnect(list, &BuildStepList::aboutToRemoveStep,
                   this, &TarnRunConfiguration::installStepToBeRemoved);
        disconnect(list, &BuildStepList::stepRemoved,
                   this, &TarnRunConfiguration::installStepChanged);
        disconnect(list, &BuildStepList::stepMoved,
                   this, &TarnRunConfiguration::installStepChanged);
    }

    // The cast gives null when no deploy configuration is active or it is of another type. Both
    // pointers are then cleared and no step is followed.
    auto dc = qobject_cast<TarnDeployConfiguration *>(target()->activeDeployConfiguration());
    m_currentBuildStepList = dc ? dc->stepList() : nullptr;
    m_currentInstallStep = dc ? dc->installStep() : nullptr;

    if (m_currentInstallStep) {
        connect(m_currentInstallStep.data(), &TarnInstallStep::changed,
                this, &TarnRunConfiguration::targetInformationChanged);
    }
    if (m_currentBuildStepList) {
        BuildStepList *list = m_currentBuildStepList.data();
        connect(list, &BuildStepList::stepInserted,
                this, &TarnRunConfiguration::installStepChanged);
        connect(list, &BuildStepList::aboutToRemoveStep,
                this, &TarnRunConfiguration::installStepToBeRemoved);
        connect(list, &BuildStepList::stepRemoved,
                this, &TarnRunConfiguration::installStepChanged);
        connect(list, &BuildStepList::stepMoved,
                this, &TarnRunConfiguration::installStepChanged);
    }

    // Sent even when no step was found, since losing one changes the install options as well.
    emit targetInformationChanged();
}

// Runs while the step is still at this position in the list. Removing any other step needs nothing
// here. The stepRemoved signal that comes afterwards leads to installStepChanged(), which looks
// for another install step and notifies listeners.
void TarnRunConfiguration::installStepToBeRemoved(int position)
{
    ORB_ASSERT(m_currentBuildStepList, return);
    // The list destroys the step next; nothing may refer to it by then.
    if (m_currentBuildStepList->at(position) != m_currentInstallStep.data())
        return;
    disconnect(m_currentInstallStep.data(), &TarnInstallStep::changed,
               this, &TarnRunConfiguration::targetInformationChanged);
    m_currentInstallStep = nullptr;
}

// TarnRunConfigurationWidget

TarnRunConfigurationWidget::TarnRunConfigurationWidget(TarnRunConfiguration *rc, QWidget *parent)
    : QWidget(parent),
      m_rc(rc),
      m_disabledIcon(new QLabel),
      m_disabledReason(new QLabel),
      m_executableLineLabel(new QLabel(tr("<unknown>"))),
      m_detailsContainer(new Utils::DetailsWidget)
{
    // The labels are created without a parent; the layouts hand them to the widget they belong to,
    // which then owns them.
    auto vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);

    m_disabledIcon->setPixmap(QPixmap(QLatin1String(":/core/images/warning.png")));
    m_disabledReason->setVisible(false);
    auto warningRow = new QHBoxLayout;
    warningRow->addStretch();
    warningRow->addWidget(m_disabledIcon);
    warningRow->addWidget(m_disabledReason);
    warningRow->addStretch();
    vbox->addLayout(warningRow);

    m_detailsContainer->setState(Utils::DetailsWidget::NoSummary);
    vbox->addWidget(m_detailsContainer);
    auto details = new QWidget(m_detailsContainer);
    m_detailsContainer->setWidget(details);
    auto form = new QFormLayout(details);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setContentsMargins(0, 0, 0, 0);
    m_executableLineLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Executable:"), m_executableLineLabel);
    rc->extraAspect<ArgumentsAspect>()->addToConfigurationLayout(details, form);
    rc->extraAspect<WorkingDirectoryAspect>()->addToConfigurationLayout(details, form);
    rc->extraAspect<TerminalAspect>()->addToConfigurationLayout(details, form);

    // Fills in the current state, because the signals connected below report only later changes.
    runConfigurationEnabledChange();

    // Queued, so that the refresh runs from the event loop and not inside installStepChanged(),
    // which emits the signal.
    connect(rc, &TarnRunConfiguration::targetInformationChanged,
            this, &TarnRunConfigurationWidget::targetInformationHasChanged, Qt::QueuedConnection);
    connect(rc, &RunConfiguration::enabledChanged,
            this, &TarnRunConfigurationWidget::runConfigurationEnabledChange);
}

void TarnRunConfigurationWidget::runConfigurationEnabledChange()
{
    const bool enabled = m_rc->isEnabled();
    m_disabledIcon->setVisible(!enabled);
    m_disabledReason->setVisible(!enabled);
    m_disabledReason->setText(m_rc->disabledReason());
    // enabledChanged also arrives after parses and builds, when the path of the executable may be
    // a different one.
    targetInformationHasChanged();
}

void TarnRunConfigurationWidget::targetInformationHasChanged()
{
    const QString exe = m_rc->executable();
    // Without this, QLabel could take a path that looks like markup for rich text.
    m_executableLineLabel->setTextFormat(Qt::PlainText);
    m_executableLineLabel->setText(exe.isEmpty() ? tr("<unknown>") : exe);

    auto aspect = m_rc->extraAspect<WorkingDirectoryAspect>();
    // The default is derived from the executable and has to be set again whenever that may have
    // changed.
    aspect->setDefaultWorkingDirectory(m_rc->baseWorkingDirectory());
    if (Utils::PathChooser *chooser = aspect->pathChooser())
        chooser->setBaseDirectory(m_rc->target()->project()->projectDirectory().toString());
}

// TarnRunConfigurationFactory

TarnRunConfigurationFactory::TarnRunConfigurationFactory(QObject *parent)
    : IRunConfigurationFactory(parent)
{
    setObjectName(QLatin1String("TarnRunConfigurationFactory"));
}

// The condition behind the other checks: a supported kit, a TarnProject and a desktop device. The
// static casts to TarnProject in this class rely on it.
bool TarnRunConfigurationFactory::canHandle(Target *parent) const
{
    return parent->project()->supportsKit(parent->kit())
           && qobject_cast<TarnProject *>(parent->project())
           && DeviceTypeKitInformation::deviceTypeId(parent->kit())
                  == ProjectExplorer::Constants::DESKTOP_DEVICE_TYPE;
}

QList<Core::Id> TarnRunConfigurationFactory::availableCreationIds(Target *parent,
                                                                  CreationMode mode) const
{
    Q_UNUSED(mode)
    if (!canHandle(parent))
        return {};
    auto project = static_cast<TarnProject *>(parent->project());
    // Without a valid root module there is nothing to offer.
    if (!project->rootModule().isValid())
        return {};
    QList<Core::Id> ids;
    // This selection is narrower than that of findProduct(), so canCreate() also accepts ids of
    // products that are not offered here, inactive ones for example.
    for (const tarn::Product &product : project->tarnProject().getProducts(1, true)) {
        ids.append(TarnRunConfiguration::idFor(TarnProject::productDesignator(product),
                                               TarnProject::executableName(product)));
    }
    return ids;
}

QString TarnRunConfigurationFactory::displayNameForId(Core::Id id) const
{
    return TarnRunConfiguration::productDisplayNameFromId(id);
}

bool TarnRunConfigurationFactory::canCreate(Target *parent, Core::Id id) const
{
    if (!canHandle(parent))
        return false;
    auto project = static_cast<TarnProject *>(parent->project());
    return findProduct(project->tarnProject(), TarnRunConfiguration::uniqueProductNameFromId(id))
        .isValid();
}

// Unlike canCreate() this does not look for the product, so a saved configuration can be restored
// while the model does not contain it.
bool TarnRunConfigurationFactory::canRestore(Target *parent, const QVariantMap &map) const
{
    return canHandle(parent) && idFromMap(map).toString().startsWith(QLatin1String(RC_PREFIX));
}

// The source's id must name a product in the parent's project too, so cloning to a target without
// that product is refused.
bool TarnRunConfigurationFactory::canClone(Target *parent, RunConfiguration *source) const
{
    return canCreate(parent, source->id());
}

RunConfiguration *TarnRunConfigurationFactory::clone(Target *parent, RunConfiguration *source)
{
    if (!canClone(parent, source))
        return nullptr;
    return new TarnRunConfiguration(parent, static_cast<TarnRunConfiguration *>(source));
}

// Checks nothing itself; canCreate() has to have accepted the target and id before.
RunConfiguration *TarnRunConfigurationFactory::doCreate(Target *parent, Core::Id id)
{
    return new TarnRunConfiguration(parent, id);
}

RunConfiguration *TarnRunConfigurationFactory::doRestore(Target *parent, const QVariantMap &map)
{
    return new TarnRunConfiguration(parent, idFromMap(map));
}

} // namespace TarnProjectManager::Internal
