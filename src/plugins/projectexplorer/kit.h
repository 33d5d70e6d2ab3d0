/*
 * Gives keyed access to a kit's values and flags while the data sits behind KitPrivate, so the
 * storage can change without a change to this header. Ids of kit informations are the keys of the
 * sticky and mutable flags: KitConfigWidget reads both and can set the mutable one, and
 * KitAreaWidget builds a row where isMutable() holds. KitChooser and KitFeatureProvider just query
 * the kits they get from KitManager.
 */
#pragma once

#include "task.h"

#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QVariant>

#include <core/id.h>

namespace Utils {
// Forward declarations are enough for references, pointers and return types, but code that calls
// iconPath() needs the full definition of FileName.
class Environment;
class FileName;
class MacroExpander;
} // namespace Utils

namespace ProjectExplorer {

namespace Internal { class KitPrivate; }

class IOutputParser;

// A named set of values (device type, device, sysroot, tool chain, ...) that a
// target is built and run with. Changes are announced by the kit manager.
class Kit
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Kit)

public:
    explicit Kit(Core::Id id = Core::Id());
    explicit Kit(const QVariantMap &data);
    ~Kit();

    void blockNotification();
    void unblockNotification();

    bool isValid() const;
    bool hasWarning() const;
    QList<Task> validate() const;
    void fix();
    void setup();

    QString unexpandedDisplayName() const;
    QString displayName() const;
    void setUnexpandedDisplayName(const QString &name);

    QString customFileSystemFriendlyName() const;
    void setCustomFileSystemFriendlyName(const QString &fileSystemFriendlyName);
    QString fileSystemFriendlyName() const;

    bool isAutoDetected() const;
    QString autoDetectionSource() const;
    bool isSdkProvided() const;
    Core::Id id() const;

    QIcon icon() const;
    Utils::FileName iconPath() const;
    void setIconPath(const Utils::FileName &path);

    QVariant value(Core::Id key, const QVariant &unset = QVariant()) const;
    bool hasValue(Core::Id key) const;
    void setValue(Core::Id key, const QVariant &value);
    void setValueSilently(Core::Id key, const QVariant &value);
    bool isSticky(Core::Id id) const;

    bool isEqual(const Kit *other) const;

    void addToEnvironment(Utils::Environment &env) const;
    IOutputParser *createOutputParser() const;

    QString toHtml(const QList<Task> &additional = QList<Task>()) const;
    Kit *clone(bool keepName = false) const;
    void copyFrom(const Kit *k);

    void setAutoDetected(bool detected);
    void setSdkProvided(bool sdkProvided);
    void setSticky(Core::Id id, bool b);
    void makeSticky();

    void setMutable(Core::Id id, bool b);
    bool isMutable(Core::Id id) const;

    // KitFeatureProvider counts a kit with an empty set here for every platform, not for none.
    QSet<QString> availablePlatforms() const;
    // An empty string means no answer to KitFeatureProvider, which then asks the next kit.
    QString displayNameForPlatform(const QString &platform) const;
    QSet<Core::Id> availableFeatures() const;

    Utils::MacroExpander *macroExpander() const;

    QVariantMap toMap() const;

    static QIcon iconForPath(const Utils::FileName &path);

    // Called by every notifying setter and by kit informations whose referents changed.
    void kitUpdated();

private:
    // A member-wise copy would leave two kits pointing at one KitPrivate; clone() and copyFrom()
    // are there for copying.
    Q_DISABLE_COPY(Kit)

    Internal::KitPrivate *const d;
};

} // namespace ProjectExplorer
