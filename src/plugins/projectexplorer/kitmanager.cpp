/*
 * Implements the static kit registry on top of one private object, d, which lives as long as the
 * current manager. Kit informations are expected to be registered first; restoreKits() then merges
 * the installation's and the user's files, completes each kit with a value per information, picks
 * a default and only then enables saving. After that, kits come and go through registerKit() and
 * deregisterKit(), and the manager's signals report the changes. Saving is triggered by the core's
 * request to save settings.
 */
#include "kitmanager.h"

#include "kit.h"
#include "kitconfigwidget.h"
#include "kitinformation.h"
#include "kitmanagerconfigwidget.h"

#include <core/icore.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

// Prefix for the numbered kit entries, such as "Profile.0". The count and default keys share it
// but cannot clash, since their suffix is not a number.
static const char kitDataKeyC[] = "Profile.";
static const char kitCountKeyC[] = "Profile.Count";
static const char kitFileVersionKeyC[] = "Version";
static const char kitDefaultKeyC[] = "Profile.Default";
static const char kitsFileNameC[] = "/vortane/profiles.xml";

class KitManagerPrivate
{
public:
    ~KitManagerPrivate()
    {
        qDeleteAll(m_kitList);
        m_kitList.clear();
        qDeleteAll(m_informationList);
        delete m_writer;
    }

    // Null or a member of m_kitList; setDefaultKit() and deregisterKit() keep it so.
    Kit *m_defaultKit = nullptr;
    bool m_initialized = false;
    // Sorted by falling priority. Kits are completed and editor rows are added in this order.
    QList<KitInformation *> m_informationList;
    QList<Kit *> m_kitList;
    // Null until loading has finished, which makes saveKits() do nothing before that.
    Utils::PersistentSettingsWriter *m_writer = nullptr;
};

// Lives outside KitManagerPrivate and so survives a manager: a second one in the same process does
// not read the files again.
static bool s_loadingStarted = false;

void resetKitLoadingForTesting()
{
    s_loadingStarted = false;
}

} // namespace Internal

using namespace Internal;

static KitManagerPrivate *d = nullptr;
static KitManager *m_instance = nullptr;

// A value that is present is only repaired, so a user's setting is not replaced by the default; a
// missing one gets the default.
static void completeValue(Kit *k, KitInformation *ki)
{
    if (k->hasValue(ki->id()))
        ki->fix(k);
    else
        k->setValue(ki->id(), ki->defaultValue(k));
}

// For settings in "/cfg/app.ini" this gives "/cfg/vortane/profiles.xml". Without settings the name
// is empty.
static Utils::FileName kitsFileBeside(const QSettings *settings)
{
    if (!settings)
        return Utils::FileName();
    return Utils::FileName::fromString(QFileInfo(settings->fileName()).absolutePath()
                                       + QLatin1String(kitsFileNameC));
}

KitManager::KitManager(QObject *parent)
    : QObject(parent)
{
    ORB_CHECK(!m_instance);
    if (!d)
        d = new KitManagerPrivate;
    m_instance = this;

    if (Core::ICore *core = Core::ICore::instance())
        connect(core, &Core::ICore::saveSettingsRequested, this, &KitManager::saveKits);

    // Listeners that only need to know that the set of kits changed can use kitsChanged() alone.
    // Updates of unmanaged kits and a new default are not forwarded to it.
    connect(this, &KitManager::kitAdded, this, &KitManager::kitsChanged);
    connect(this, &KitManager::kitRemoved, this, &KitManager::kitsChanged);
    connect(this, &KitManager::kitUpdated, this, &KitManager::kitsChanged);
}

KitManager::~KitManager()
{
    if (m_instance != this)
        return;
    delete d;
    // Getters such as kits(), defaultKit() and isLoaded() test d, so they return empty results
    // once the manager is gone.
    d = nullptr;
    m_instance = nullptr;
}

KitManager *KitManager::instance()
{
    return m_instance;
}

Utils::FileName KitManager::userKitsFile()
{
    return kitsFileBeside(Core::ICore::settings());
}

Utils::FileName KitManager::installationKitsFile()
{
    return kitsFileBeside(Core::ICore::settings(QSettings::SystemScope));
}

void KitManager::restoreKits()
{
    ORB_ASSERT(!d->m_initialized, return);
    if (s_loadingStarted)
        return;
    s_loadingStarted = true;

    // Installation kits dictate the values they hold.
    QList<Kit *> sdkKits;
    const Utils::FileName sdkFile = installationKitsFile();
    if (sdkFile.exists()) {
        const KitList system = restoreKits(sdkFile);
        for (Kit *k : system.kits) {
            k->setAutoDetected(true);
            k->setSdkProvided(true);
            k->makeSticky();
            sdkKits.append(k);
        }
    }

    QList<Kit *> kitsToCheck;
    QList<Kit *> userKits;
    Core::Id userDefaultKit;
    const Utils::FileName userFile = userKitsFile();
    if (userFile.exists()) {
        const KitList user = restoreKits(userFile);
        userDefaultKit = user.defaultKit;
        for (Kit *k : user.kits) {
            // saveKits() writes the whole list, so the user's file also holds copies of
            // installation kits. They are set aside until it is known whether the installation
            // still has them.
            if (k->isSdkProvided())
                kitsToCheck.append(k);
            else
                userKits.append(k);
        }
    }

    QList<Kit *> registeredSdkKits;
    for (Kit *sdkKit : qAsConst(sdkKits)) {
        sdkKit->setup();
        Kit *toAdd = sdkKit;
        const auto it = std::find_if(kitsToCheck.begin(), kitsToCheck.end(), [sdkKit](Kit *k) {
            return k->id() == sdkKit->id();
        });
        if (it != kitsToCheck.end()) {
            // The user's copy is kept and only the sticky values are taken from the installation.
            // With a sticky compiler and a free sysroot, the kit gets the installed compiler and
            // keeps the user's sysroot.
            toAdd = *it;
            // The copy must leave this list, or the cleanup after the loop would delete a kit that
            // is already registered.
            kitsToCheck.erase(it);
            for (KitInformation *ki : qAsConst(d->m_informationList)) {
                if (!sdkKit->isSticky(ki->id()))
                    continue;
                toAdd->setValue(ki->id(), sdkKit->value(ki->id()));
                toAdd->setSticky(ki->id(), true);
            }
            delete sdkKit;
        }
        completeKit(toAdd);
        registeredSdkKits.append(toAdd);
    }
    // What is left are copies of kits that the installation no longer has.
    qDeleteAll(kitsToCheck);

    for (Kit *k : qAsConst(userKits))
        completeKit(k);

    if (d->m_kitList.isEmpty()) {
        auto defaultKit = new Kit;
        defaultKit->setUnexpandedDisplayName(tr("Desktop"));
        defaultKit->setSdkProvided(false);
        defaultKit->setAutoDetected(false);
        defaultKit->setIconPath(Utils::FileName::fromLatin1(":///DESKTOP///"));
        defaultKit->setup();
        // Has to come before setDefaultKit(), which ignores a kit that is not in the list.
        completeKit(defaultKit);
        setDefaultKit(defaultKit);
    }

    // The saved default is not found if the file named none or if its kit was just dropped; the
    // search for a replacement starts then. A default set for the new desktop kit above also ends
    // that search.
    if (Kit *k = find(userDefaultKit)) {
        setDefaultKit(k);
    } else if (!d->m_defaultKit) {
        // User kits come first here, although installation kits were registered before them. If no
        // candidate is valid, there is no default.
        const QList<Kit *> candidates = userKits + registeredSdkKits;
        const auto valid = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [](const Kit *k) { return k->isValid(); });
        if (valid != candidates.cend())
            setDefaultKit(*valid);
    }

    d->m_writer = new Utils::PersistentSettingsWriter(userFile, QLatin1String("OrbelinProfiles"));
    // Set before the signals, so listeners already see isLoaded() return true. Kits added while
    // loading are not announced by kitAdded(); these two signals stand for them all.
    d->m_initialized = true;
    emit m_instance->kitsLoaded();
    emit m_instance->kitsChanged();
}

void KitManager::saveKits()
{
    if (!d->m_writer)
        return;

    QVariantMap data;
    data.insert(QLatin1String(kitFileVersionKeyC), 1);

    int count = 0;
    for (Kit *k : qAsConst(d->m_kitList)) {
        // Kits with an empty map are left out without using up a number, because restoreKits()
        // stops at the first missing one. If the second of three kits is empty, "Profile.0" and
        // "Profile.1" are written with a count of 2.
        const QVariantMap tmp = k->toMap();
        if (tmp.isEmpty())
            continue;
        data.insert(QString::fromLatin1(kitDataKeyC) + QString::number(count), tmp);
        ++count;
    }
    data.insert(QLatin1String(kitCountKeyC), count);
    data.insert(QLatin1String(kitDefaultKeyC),
                d->m_defaultKit ? d->m_defaultKit->id().toString() : QString());
    d->m_writer->save(data, Core::ICore::mainWindow());
}

KitManager::KitList KitManager::restoreKits(const Utils::FileName &fileName)
{
    KitList result;

    Utils::PersistentSettingsReader reader;
    if (!reader.load(fileName)) {
        qWarning("Warning: Failed to read \"%s\", cannot restore kits! %s",
                 qPrintable(fileName.toUserOutput()), qPrintable(reader.errorString()));
        return result;
    }
    const QVariantMap data = reader.restoreValues();

    // A file without a version counts as version 0 and is refused.
    const int version = data.value(QLatin1String(kitFileVersionKeyC), 0).toInt();
    if (version < 1) {
        qWarning("Warning: Kit file version %d not supported, cannot restore kits!", version);
        return result;
    }

    const int count = data.value(QLatin1String(kitCountKeyC), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromLatin1(kitDataKeyC) + QString::number(i);
        if (!data.contains(key))
            break;

        auto k = new Kit(data.value(key).toMap());
        if (k->id().isValid()) {
            result.kits.append(k);
        } else {
            // An entry without an id cannot be told apart from others; drop it.
            qWarning("Warning: Unable to restore kits stored in %s at position %d.",
                     qPrintable(fileName.toUserOutput()), i);
            delete k;
        }
    }

    const Core::Id id = Core::Id::fromSetting(data.value(QLatin1String(kitDefaultKeyC)));
    if (!id.isValid())
        return result;
    // The default is passed on only if its kit was really read from this file, so callers get
    // either an invalid id or one from the list.
    for (Kit *k : qAsConst(result.kits)) {
        if (k->id() == id) {
            result.defaultKit = id;
            break;
        }
    }
    return result;
}

QList<Kit *> KitManager::kits()
{
    return d ? d->m_kitList : QList<Kit *>();
}

Kit *KitManager::find(Core::Id id)
{
    if (!id.isValid())
        return nullptr;
    return find([id](const Kit *k) { return k->id() == id; });
}

Kit *KitManager::find(const std::function<bool(const Kit *)> &predicate)
{
    const QList<Kit *> list = kits();
    const auto it = std::find_if(list.cbegin(), list.cend(), predicate);
    return it == list.cend() ? nullptr : *it;
}

QList<Kit *> KitManager::matchingKits(const std::function<bool(const Kit *)> &predicate)
{
    QList<Kit *> result;
    for (Kit *k : kits()) {
        if (predicate(k))
            result.append(k);
    }
    return result;
}

QList<Kit *> KitManager::sortKits(const QList<Kit *> &kits)
{
    QVector<QPair<QString, Kit *>> sortList;
    sortList.reserve(kits.size());
    // The name is fetched once per kit instead of in each comparison.
    for (Kit *k : kits)
        sortList.append(qMakePair(k->displayName(), k));
    std::sort(sortList.begin(), sortList.end(),
              [](const QPair<QString, Kit *> &a, const QPair<QString, Kit *> &b) {
        // Equal names are ordered by address. std::less is used since a plain < on unrelated
        // pointers gives no guaranteed order.
        if (a.first == b.first)
            return std::less<Kit *>()(a.second, b.second);
        return a.first < b.first;
    });
    QList<Kit *> result;
    for (const auto &item : qAsConst(sortList))
        result.append(item.second);
    return result;
}

QList<KitInformation *> KitManager::kitInformation()
{
    return d ? d->m_informationList : QList<KitInformation *>();
}

Kit *KitManager::defaultKit()
{
    return d ? d->m_defaultKit : nullptr;
}

// On true the manager owns the kit; a null kit also gives true and changes nothing. On false
// nothing is taken over, as for a kit that is already registered.
bool KitManager::registerKit(Kit *k)
{
    ORB_ASSERT(isLoaded(), return false);
    if (!k)
        return true;
    ORB_ASSERT(k->id().isValid(), return false);
    if (d->m_kitList.contains(k))
        return false;

    completeKit(k);

    // completeKit() has put the kit into the list by now, so setDefaultKit() accepts it. A valid
    // kit also replaces a default that is not valid.
    if (!d->m_defaultKit || (!d->m_defaultKit->isValid() && k->isValid()))
        setDefaultKit(k);

    emit m_instance->kitAdded(k);
    return true;
}

void KitManager::deregisterKit(Kit *k)
{
    if (!k || !d->m_kitList.contains(k))
        return;
    // The kit leaves the list first, so it cannot be chosen as its own successor. It is deleted
    // last, so receivers of the signals can still read it although kits() no longer contains it.
    d->m_kitList.removeOne(k);
    if (d->m_defaultKit == k) {
        const auto valid = std::find_if(d->m_kitList.cbegin(), d->m_kitList.cend(),
                                        [](const Kit *kit) { return kit->isValid(); });
        setDefaultKit(valid == d->m_kitList.cend() ? nullptr : *valid);
    }
    emit m_instance->kitRemoved(k);
    delete k;
}

void KitManager::deleteKit(Kit *k)
{
    // Meant for kits outside the registry; registered ones have to go through deregisterKit(),
    // which also looks after the default and the signals.
    ORB_ASSERT(!d || !d->m_kitList.contains(k), return);
    delete k;
}

void KitManager::setDefaultKit(Kit *k)
{
    if (d->m_defaultKit == k)
        return;
    // Null passes and clears the default. An unregistered kit is ignored, since the manager could
    // not keep the pointer valid.
    if (k && !d->m_kitList.contains(k))
        return;
    d->m_defaultKit = k;
    emit m_instance->defaultkitChanged();
}

void KitManager::registerKitInformation(KitInformation *ki)
{
    ORB_CHECK(!isLoaded());
    ORB_ASSERT(!d->m_informationList.contains(ki), return);

    // Finds the first entry whose priority is not higher and inserts before it. With priorities
    // 30, 20, 10, a new 20 lands between 30 and the old 20, so among equals the latest comes
    // first.
    const auto it = std::find_if(d->m_informationList.begin(), d->m_informationList.end(),
                                 [ki](const KitInformation *other) {
        return other->priority() <= ki->priority();
    });
    d->m_informationList.insert(it, ki);

    if (!isLoaded())
        return;
    // Kits that were completed earlier still lack a value for this information.
    for (Kit *k : qAsConst(d->m_kitList))
        completeValue(k, ki);
}

void KitManager::notifyAboutUpdate(Kit *k)
{
    if (!k || !isLoaded())
        return;
    // Only updates of registered kits reach kitsChanged(); others, such as the copy a kit editor
    // works on, have their own signal.
    if (d->m_kitList.contains(k))
        emit m_instance->kitUpdated(k);
    else
        emit m_instance->unmanagedKitUpdated(k);
}

KitManagerConfigWidget *KitManager::createConfigWidget(Kit *k)
{
    auto result = new KitManagerConfigWidget(k);
    // The rows are bound to the widget's working copy, not to the kit passed in, so their edits do
    // not touch that kit directly.
    for (KitInformation *ki : kitInformation())
        result->addConfigWidget(ki->createConfigWidget(result->workingCopy()));
    result->updateVisibility();
    return result;
}

bool KitManager::isLoaded()
{
    return d && d->m_initialized;
}

void KitManager::completeKit(Kit *k)
{
    ORB_ASSERT(k, return);
    // Notifications are held back while values are filled in one by one, as the kit is incomplete
    // until the loop ends. It joins the list only afterwards.
    k->blockNotification();
    for (KitInformation *ki : qAsConst(d->m_informationList))
        completeValue(k, ki);
    k->unblockNotification();
    d->m_kitList.append(k);
}

} // namespace ProjectExplorer
