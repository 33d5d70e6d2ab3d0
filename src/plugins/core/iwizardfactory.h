/*
 * Declares the wizard factory base class and the feature provider interface it consults. A
 * subclass describes itself through the setters, which its provider or constructor calls before
 * the factory is listed, and implements runWizardImpl() to create the window. Callers fetch
 * factories through the static functions, may filter them by kind or platform, and start one with
 * runWizard(), which wraps runWizardImpl() with the bookkeeping for the single running wizard.
 */
#pragma once

#include <core/id.h>

#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
class QWidget;
QT_END_NAMESPACE

namespace Utils { class Wizard; }

namespace Core {

// Names the platforms and the features each offers; owned by the wizard
// registry once registered.
class IFeatureProvider
{
public:
    // Virtual because the registry deletes providers through this base type.
    virtual ~IFeatureProvider() = default;
    virtual QSet<Id> availableFeatures(const QString &platform) const = 0;
    virtual QStringList availablePlatforms() const = 0;
    virtual QString displayNameForPlatform(const QString &string) const = 0;
};

// Base of every new-item wizard. Plugins register providers that create the
// factories; the list is built on first request and dropped on reset.
class IWizardFactory : public QObject
{
    Q_OBJECT

public:
    enum WizardKind { FileWizard = 0x01, ProjectWizard = 0x02 };
    enum WizardFlag { PlatformIndependent = 0x01, ForceCapitalLetterForFileName = 0x02 };
    Q_DECLARE_FLAGS(WizardFlags, WizardFlag)

    using FactoryProvider = std::function<QList<IWizardFactory *>()>;

    Id id() const { return m_id; }
    WizardKind kind() const { return m_kind; }
    QIcon icon() const { return m_icon; }
    QString description() const { return m_description; }
    QString displayName() const { return m_displayName; }
    QString category() const { return m_category; }
    QString displayCategory() const { return m_displayCategory; }
    QString descriptionImage() const { return m_descriptionImage; }
    QSet<Id> requiredFeatures() const { return m_requiredFeatures; }
    WizardFlags flags() const { return m_flags; }

    void setId(const Id id) { m_id = id; }
    void setWizardKind(WizardKind kind) { m_kind = kind; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    void setDescription(const QString &description) { m_description = description; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    void setCategory(const QString &category) { m_category = category; }
    void setDisplayCategory(const QString &displayCategory) { m_displayCategory = displayCategory; }
    void setDescriptionImage(const QString &path) { m_descriptionImage = path; }
    void setRequiredFeatures(const QSet<Id> &featureSet) { m_requiredFeatures = featureSet; }
    // Inserts one feature into the set; adding one that is already there changes nothing.
    void addRequiredFeature(const Id &feature) { m_requiredFeatures |= feature; }
    void setFlags(WizardFlags flags) { m_flags = flags; }

    QString runPath(const QString &defaultPath);

    // The wizard window, or null.
    virtual Utils::Wizard *runWizard(const QString &path, QWidget *parent, const QString &platform,
                                     const QVariantMap &variables);
    // The base version compares the required features with those on offer; supportedPlatforms()
    // calls it for each known platform, so an override changes that list too.
    virtual bool isAvailable(const QString &platform) const;
    QStringList supportedPlatforms() const;
    QSet<Id> availableFeatures(const QString &platform) const;

    static QList<IWizardFactory *> allWizardFactories();
    static QList<IWizardFactory *> wizardFactoriesOfKind(WizardKind kind);
    // The provider is stored and called again after a reset. It must return newly allocated
    // factories each time, since the registry deletes them on reset. One registered after the list
    // was built has no effect until the next reset.
    static void registerFactoryProvider(const FactoryProvider &provider);
    // Takes ownership; destroyFeatureProviders() deletes the provider.
    static void registerFeatureProvider(IFeatureProvider *provider);
    static void destroyFeatureProviders();
    static QStringList allAvailablePlatforms();
    static QString displayNameForPlatform(const QString &platform);
    static bool isWizardRunning();
    static void initialize();

protected:
    // Creates the wizard without showing it, or returns null if there is none to run. runWizard()
    // shows the window and schedules its deletion once it finishes.
    virtual Utils::Wizard *runWizardImpl(const QString &path, QWidget *parent,
                                         const QString &platform, const QVariantMap &variables) = 0;

private:
    static void clearWizardFactories();
    static void updateNewItemDialogState();

    // Null until allWizardFactories() lists the factory; runWizard() checks for that and then
    // skips the raise-on-trigger connection.
    QAction *m_action = nullptr;
    QIcon m_icon;
    QString m_description;
    QString m_displayName;
    QString m_category;
    QString m_displayCategory;
    QString m_descriptionImage;
    Id m_id;
    QSet<Id> m_requiredFeatures;
    WizardKind m_kind = FileWizard;
    WizardFlags m_flags;
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::IWizardFactory::WizardFlags)
