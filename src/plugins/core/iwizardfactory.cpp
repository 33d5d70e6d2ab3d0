/*
 * Keeps the process-wide registry of wizard factories and lets one wizard run at a time. Factory
 * providers are merely stored on registration; the first allWizardFactories() call runs them,
 * drops duplicate ids and gives each kept factory an action, and clearWizardFactories() undoes
 * this so that the next call builds afresh. runWizard() holds a running flag until the window is
 * destroyed and tells ICore of each change. Feature providers sit in a separate list, which
 * isAvailable() reads to check a factory's requirements against a platform. The shared lists and
 * flags have no lock, so calls belong on one thread.
 */
#include "iwizardfactory.h"

#include "documentmanager.h"
#include "icore.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <utils/orbassert.h>
#include <utils/wizard.h>

#include <QAction>
#include <QMap>

namespace Core {

static QList<IFeatureProvider *> s_providerList;
static QList<IWizardFactory::FactoryProvider> s_factoryProviders;
static QList<IWizardFactory *> s_allFactories;
static bool s_areFactoriesLoaded = false;
static bool s_isWizardRunning = false;
static QAction *s_inspectWizardAction = nullptr;

static const char kGlobalContext[] = "Global Context";
static const char kWizardImplPrefix[] = "Wizard.Impl.";

// A factory with the id "A.B" gets the action id "Wizard.Impl.A.B". Registering and unregistering
// both compute it, so a factory's id must not change while it is listed.
static Id actionId(const IWizardFactory *factory)
{
    return Id::fromName(QByteArray(kWizardImplPrefix) + factory->id().name());
}

void IWizardFactory::updateNewItemDialogState()
{
    // ICore derives the new-item running state from isWizardRunning().
    if (ICore *core = ICore::instance())
        core->updateNewItemDialogState();
}

QList<IWizardFactory *> IWizardFactory::allWizardFactories()
{
    if (s_areFactoriesLoaded)
        return s_allFactories;
    ORB_ASSERT(s_allFactories.isEmpty(), return s_allFactories);

    // Set before the providers run: one that calls back into this function gets the list built so
    // far instead of starting a second build.
    s_areFactoriesLoaded = true;
    QMap<Id, IWizardFactory *> sanityCheck;
    for (const FactoryProvider &provider : qAsConst(s_factoryProviders)) {
        const QList<IWizardFactory *> newFactories = provider();
        for (IWizardFactory *newFactory : newFactories) {
            ORB_ASSERT(newFactory, continue);
            IWizardFactory *existingFactory = sanityCheck.value(newFactory->id());
            // The same pointer delivered twice is only skipped, since deleting it as a duplicate
            // would destroy the factory already in the list.
            ORB_ASSERT(existingFactory != newFactory, continue);
            if (existingFactory) {
                qWarning("%s", qPrintable(tr("Factory with id=\"%1\" already registered. Deleting.")
                                              .arg(existingFactory->id().toString())));
                // The first factory with an id wins; a later, different object with that id is
                // deleted here, so its provider must not keep using it.
                delete newFactory;
                continue;
            }
            ORB_ASSERT(!newFactory->m_action, continue);
            // The action is a child of its factory and is deleted with it.
            newFactory->m_action = new QAction(newFactory->displayName(), newFactory);
            ActionManager::registerAction(newFactory->m_action, actionId(newFactory),
                                          Context(Id(kGlobalContext)));
            connect(newFactory->m_action, &QAction::triggered, newFactory, [newFactory] {
                // While a wizard is open this handler does nothing; the connection made in
                // runWizard() raises the open window on the same trigger.
                if (ICore::isNewItemDialogRunning())
                    return;
                newFactory->runWizard(newFactory->runPath(QString()), ICore::dialogParent(),
                                      QString(), QVariantMap());
            });
            sanityCheck.insert(newFactory->id(), newFactory);
            s_allFactories.append(newFactory);
        }
    }
    return s_allFactories;
}

QList<IWizardFactory *> IWizardFactory::wizardFactoriesOfKind(WizardKind kind)
{
    QList<IWizardFactory *> result;
    const QList<IWizardFactory *> all = allWizardFactories();
    for (IWizardFactory *factory : all) {
        if (factory->kind() == kind)
            result.append(factory);
    }
    return result;
}

void IWizardFactory::registerFactoryProvider(const FactoryProvider &provider)
{
    s_factoryProviders.append(provider);
}

void IWizardFactory::registerFeatureProvider(IFeatureProvider *provider)
{
    // A provider listed twice would be deleted twice by destroyFeatureProviders().
    ORB_ASSERT(!s_providerList.contains(provider), return);
    s_providerList.append(provider);
}

void IWizardFactory::destroyFeatureProviders()
{
    qDeleteAll(s_providerList);
    s_providerList.clear();
}

QStringList IWizardFactory::allAvailablePlatforms()
{
    QStringList platforms;
    for (const IFeatureProvider *featureManager : qAsConst(s_providerList))
        platforms.append(featureManager->availablePlatforms());
    return platforms;
}

QString IWizardFactory::displayNameForPlatform(const QString &platform)
{
    // Providers are asked in registration order and the first non-empty name wins; an unknown
    // platform gives an empty string.
    for (const IFeatureProvider *featureManager : qAsConst(s_providerList)) {
        const QString displayName = featureManager->displayNameForPlatform(platform);
        if (!displayName.isEmpty())
            return displayName;
    }
    return QString();
}

bool IWizardFactory::isWizardRunning()
{
    return s_isWizardRunning;
}

void IWizardFactory::initialize()
{
    if (ICore *core = ICore::instance())
        connect(core, &ICore::coreAboutToClose, &IWizardFactory::clearWizardFactories);

    auto resetAction = new QAction(tr("Reload All Wizards"), ActionManager::instance());
    ActionManager::registerAction(resetAction, "Wizard.Factory.Reset", Context(Id(kGlobalContext)));
    connect(resetAction, &QAction::triggered, &IWizardFactory::clearWizardFactories);
    if (ICore *core = ICore::instance()) {
        // Resetting deletes the factories, so the action is disabled while a new-item dialog,
        // which may still depend on one, is running.
        connect(core, &ICore::newItemDialogRunningChanged, resetAction,
                [resetAction] { resetAction->setEnabled(!ICore::isNewItemDialogRunning()); });
    }

    s_inspectWizardAction = new QAction(tr("Inspect Wizard State"), ActionManager::instance());
    ActionManager::registerAction(s_inspectWizardAction, "Wizard.Inspect",
                                  Context(Id(kGlobalContext)));
}

// Drops the built list but keeps the providers, so the next allWizardFactories() call creates new
// factories. Pointers obtained from earlier calls are invalid afterwards.
void IWizardFactory::clearWizardFactories()
{
    // Unregistering comes before the deletion because it needs both the factory's id and its
    // action, which dies with the factory.
    for (IWizardFactory *factory : qAsConst(s_allFactories))
        ActionManager::unregisterAction(factory->m_action, actionId(factory));
    qDeleteAll(s_allFactories);
    s_allFactories.clear();
    s_areFactoriesLoaded = false;
}

// A given path wins unchanged. Otherwise project wizards start in the projects directory, or in
// the last visited one if that setting is off, and file wizards in the file dialog's initial
// directory.
QString IWizardFactory::runPath(const QString &defaultPath)
{
    if (!defaultPath.isEmpty())
        return defaultPath;
    if (kind() == ProjectWizard) {
        return DocumentManager::useProjectsDirectory() ? DocumentManager::projectsDirectory()
                                                       : DocumentManager::lastVisitedDirectory();
    }
    return DocumentManager::fileDialogInitialDirectory();
}

Utils::Wizard *IWizardFactory::runWizard(const QString &path, QWidget *parent,
                                         const QString &platform, const QVariantMap &variables)
{
    ORB_ASSERT(!s_isWizardRunning, return nullptr);

    // Raised before the wizard is created, so a nested attempt made during runWizardImpl() is
    // refused; a null result lowers it again.
    s_isWizardRunning = true;
    updateNewItemDialogState();

    Utils::Wizard *wizard = runWizardImpl(path, parent, platform, variables);
    if (!wizard) {
        s_isWizardRunning = false;
        updateNewItemDialogState();
        return nullptr;
    }

    // The wizard is the context object of these connections, so they end with it and the captured
    // pointer is not used after its deletion.
    if (m_action)
        connect(m_action, &QAction::triggered, wizard, [wizard] { ICore::raiseWindow(wizard); });
    if (s_inspectWizardAction) {
        connect(s_inspectWizardAction, &QAction::triggered, wizard,
                [wizard] { wizard->showFieldValues(); });
        s_inspectWizardAction->setEnabled(true);
    }
    connect(wizard, &QDialog::finished, wizard, &QObject::deleteLater);
    // Tied to destruction rather than to finished, so the flag also falls when the wizard is
    // deleted without finishing. After a normal finish it stays up until deleteLater() takes
    // effect.
    connect(wizard, &QObject::destroyed, [] {
        s_isWizardRunning = false;
        if (s_inspectWizardAction)
            s_inspectWizardAction->setEnabled(false);
        updateNewItemDialogState();
    });
    wizard->show();
    ICore::registerWindow(wizard, Context("Core.NewWizard"));
    return wizard;
}

// True for an empty platform; otherwise each required feature must be on offer. With A and B
// required, a platform offering only A fails, while a factory that requires nothing passes
// everywhere.
bool IWizardFactory::isAvailable(const QString &platform) const
{
    if (platform.isEmpty())
        return true;
    const QSet<Id> features = availableFeatures(platform);
    for (const Id &required : m_requiredFeatures) {
        if (!features.contains(required))
            return false;
    }
    return true;
}

QStringList IWizardFactory::supportedPlatforms() const
{
    QStringList platforms;
    const QStringList all = allAvailablePlatforms();
    for (const QString &platform : all) {
        if (isAvailable(platform))
            platforms.append(platform);
    }
    return platforms;
}

// Merges the answers of all feature providers, so a factory's requirements may be met by several
// of them together.
QSet<Id> IWizardFactory::availableFeatures(const QString &platform) const
{
    QSet<Id> availableFeatures;
    for (const IFeatureProvider *featureManager : qAsConst(s_providerList))
        availableFeatures.unite(featureManager->availableFeatures(platform));
    return availableFeatures;
}

} // namespace Core
