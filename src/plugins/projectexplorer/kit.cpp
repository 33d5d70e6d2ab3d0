/*
 * Holds one kit: a name, an icon, flags and a table of values keyed by id, all kept in KitPrivate.
 * What the values mean is left to the KitInformation objects of KitManager; validation,
 * environment, output parsers and the HTML rows come from looping over them. Setters that report a
 * change do so through kitUpdated(), which drops the cached validity and notifies KitManager, or
 * only notes the need while blockNotification() is in force. toMap() and the constructor taking a
 * map are the two halves of saving and must agree on the keys.
 */
#include "kit.h"

#include "kitinformation.h"
#include "kitmanager.h"
#include "osparser.h"
#include "task.h"

#include <utils/imagecache.h>
#include <utils/fileutils.h>
#include <utils/macroexpander.h>

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextStream>
#include <QUuid>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

// These keys are what saved kits are read by; a changed string makes the values stored under the
// old one unreadable.
static const char idKeyC[] = "PE.Profile.Id";
static const char displayNameKeyC[] = "PE.Profile.Name";
static const char fileSystemFriendlyNameKeyC[] = "PE.Profile.FileSystemFriendlyName";
static const char autoDetectedKeyC[] = "PE.Profile.AutoDetected";
static const char autoDetectionSourceKeyC[] = "PE.Profile.AutoDetectionSource";
static const char sdkProvidedKeyC[] = "PE.Profile.SDK";
static const char dataKeyC[] = "PE.Profile.Data";
static const char iconKeyC[] = "PE.Profile.Icon";
static const char mutableInfoKeyC[] = "PE.Profile.MutableInfo";
static const char stickyInfoKeyC[] = "PE.Profile.StickyInfo";

// A marker that iconForPath() compares with, not a file to load.
static const char desktopIconC[] = ":///DESKTOP///";

class KitPrivate
{
public:
    // Runs before Kit::d is assigned, so nothing here may call back into the kit: the lambdas only
    // capture the pointer for later, and addToMacroExpander() must do the same.
    KitPrivate(Core::Id id, Kit *kit)
        : m_id(id)
    {
        if (!m_id.isValid())
            m_id = Core::Id::fromString(QUuid::createUuid().toString());

        m_unexpandedDisplayName = QCoreApplication::translate("ProjectExplorer::Kit", "Unnamed");
        m_iconPath = Utils::FileName::fromLatin1(desktopIconC);

        m_macroExpander.setDisplayName(QCoreApplication::translate("ProjectExplorer::Kit", "Kit"));
        m_macroExpander.setAccumulating(true);
        m_macroExpander.registerVariable("Kit:Id", QCoreApplication::translate("ProjectExplorer::Kit", "Kit ID"),
            [kit] { return kit->id().toString(); });
        m_macroExpander.registerVariable("Kit:FileSystemName",
            QCoreApplication::translate("ProjectExplorer::Kit", "Kit filesystem-friendly name"),
            [kit] { return kit->fileSystemFriendlyName(); });
        for (KitInformation *ki : KitManager::kitInformation())
            ki->addToMacroExpander(kit, &m_macroExpander);
        m_macroExpander.registerVariable("CurrentKit:Name",
            QCoreApplication::translate("ProjectExplorer::Kit", "The name of the currently active kit."),
            [kit] { return kit->displayName(); }, false);
        m_macroExpander.registerVariable("CurrentKit:FileSystemName",
            QCoreApplication::translate("ProjectExplorer::Kit",
                "The name of the currently active kit in a filesystem-friendly version."),
            [kit] { return kit->fileSystemFriendlyName(); }, false);
        m_macroExpander.registerVariable("CurrentKit:Id",
            QCoreApplication::translate("ProjectExplorer::Kit", "The id of the currently active kit."),
            [kit] { return kit->id().toString(); }, false);
    }

    QString m_unexpandedDisplayName;
    QString m_fileSystemFriendlyName;
    QString m_autoDetectionSource;
    Core::Id m_id;
    // Blocks can nest; notifications resume when the count is back at 0.
    int m_nestedBlockingLevel = 0;
    bool m_autodetected = false;
    bool m_sdkProvided = false;
    // This and m_hasWarning are results of the last validate() and count only while
    // m_hasValidityInfo is set.
    bool m_isValid = true;
    bool m_hasWarning = false;
    bool m_hasValidityInfo = false;
    // A change came in while blocked and still has to be reported.
    bool m_mustNotify = false;
    QIcon m_icon;
    bool m_iconResolved = false;  // the style's icons load plugins: only when shown
    Utils::FileName m_iconPath;
    // Keyed by KitInformation::id(), though stored keys that no information claims are kept as
    // well.
    QHash<Core::Id, QVariant> m_data;
    QSet<Core::Id> m_sticky;
    QSet<Core::Id> m_mutable;
    Utils::MacroExpander m_macroExpander;
};

} // namespace Internal

using namespace Internal;

Kit::Kit(Core::Id id)
    : d(new KitPrivate(id, this))
{
    // Here d is set, so defaultValue() may read the kit, including values entered by earlier
    // rounds of the loop.
    for (KitInformation *ki : KitManager::kitInformation())
        d->m_data.insert(ki->id(), ki->defaultValue(this));
    d->m_iconResolved = false;
}

Kit::Kit(const QVariantMap &data)
    : d(new KitPrivate(Core::Id::fromSetting(data.value(QLatin1String(idKeyC))), this))
{
    // The private record invents an id when none is stored; a stored kit keeps its lack.
    if (!Core::Id::fromSetting(data.value(QLatin1String(idKeyC))).isValid())
        d->m_id = Core::Id();

    d->m_autodetected = data.value(QLatin1String(autoDetectedKeyC)).toBool();
    d->m_autoDetectionSource = data.value(QLatin1String(autoDetectionSourceKeyC)).toString();

    // Older files know no SDK flag.
    const QVariant sdk = data.value(QLatin1String(sdkProvidedKeyC));
    d->m_sdkProvided = sdk.isValid() ? sdk.toBool() : d->m_autodetected;

    // Without a stored name the default set by KitPrivate stays.
    d->m_unexpandedDisplayName = data.value(QLatin1String(displayNameKeyC),
                                            d->m_unexpandedDisplayName).toString();
    d->m_fileSystemFriendlyName = data.value(QLatin1String(fileSystemFriendlyNameKeyC)).toString();
    d->m_iconPath = Utils::FileName::fromString(
                data.value(QLatin1String(iconKeyC), d->m_iconPath.toString()).toString());
    d->m_iconResolved = false;

    const QVariantMap extra = data.value(QLatin1String(dataKeyC)).toMap();
    // The stored values are taken as they are: no defaults are added, so an id missing from the
    // map is missing from the kit.
    d->m_data.clear();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) {
        if (!it.key().isEmpty())
            d->m_data.insert(Core::Id::fromString(it.key()), it.value());
    }

    const QStringList mutableInfo = data.value(QLatin1String(mutableInfoKeyC)).toStringList();
    for (const QString &mut : mutableInfo) {
        if (!mut.isEmpty())
            d->m_mutable.insert(Core::Id::fromString(mut));
    }
    const QStringList stickyInfo = data.value(QLatin1String(stickyInfoKeyC)).toStringList();
    for (const QString &sticky : stickyInfo) {
        if (!sticky.isEmpty())
            d->m_sticky.insert(Core::Id::fromString(sticky));
    }
}

Kit::~Kit()
{
    delete d;
}

void Kit::blockNotification()
{
    ++d->m_nestedBlockingLevel;
}

void Kit::unblockNotification()
{
    --d->m_nestedBlockingLevel;
    // Only the outermost unblock reports: copyFrom() called inside a block goes from 1 to 2 and
    // back to 1, and its notification waits for the outer call.
    if (d->m_nestedBlockingLevel > 0)
        return;
    if (d->m_mustNotify)
        kitUpdated();
}

Kit *Kit::clone(bool keepName) const
{
    // The caller owns the clone. It has its own id, is not auto-detected and carries no custom
    // file-system name, which could otherwise give both kits the same folder name.
    Kit *k = new Kit;
    k->d->m_unexpandedDisplayName = keepName
            ? d->m_unexpandedDisplayName
            : QCoreApplication::translate("ProjectExplorer::Kit", "Clone of %1")
              .arg(d->m_unexpandedDisplayName);
    k->d->m_autodetected = false;
    k->d->m_data = d->m_data;
    k->d->m_icon = d->m_icon;
    k->d->m_iconResolved = d->m_iconResolved;
    k->d->m_iconPath = d->m_iconPath;
    k->d->m_sticky = d->m_sticky;
    k->d->m_mutable = d->m_mutable;
    k->d->m_hasValidityInfo = false;
    return k;
}

void Kit::copyFrom(const Kit *k)
{
    blockNotification();
    d->m_data = k->d->m_data;
    d->m_iconPath = k->d->m_iconPath;
    d->m_icon = k->d->m_icon;
    d->m_iconResolved = k->d->m_iconResolved;
    d->m_autodetected = k->d->m_autodetected;
    d->m_autoDetectionSource = k->d->m_autoDetectionSource;
    d->m_unexpandedDisplayName = k->d->m_unexpandedDisplayName;
    d->m_fileSystemFriendlyName = k->d->m_fileSystemFriendlyName;
    // Set by hand because the fields are written directly; unblockNotification() then reports the
    // whole copy once. The id is not copied, so the kit keeps its identity.
    d->m_mustNotify = true;
    d->m_sticky = k->d->m_sticky;
    d->m_mutable = k->d->m_mutable;
    unblockNotification();
}

bool Kit::isValid() const
{
    // A kit whose stored data had no id is invalid whatever its values.
    if (!d->m_id.isValid())
        return false;
    if (!d->m_hasValidityInfo)
        validate();
    return d->m_isValid;
}

bool Kit::hasWarning() const
{
    if (!d->m_hasValidityInfo)
        validate();
    return d->m_hasWarning;
}

QList<Task> Kit::validate() const
{
    QList<Task> result;
    // Results go to d even though the method is const. The cache is marked filled only at the end,
    // so a KitInformation::validate() that asks for isValid() or hasWarning() on a kit not yet
    // validated could recurse without end.
    d->m_isValid = true;
    d->m_hasWarning = false;
    for (KitInformation *ki : KitManager::kitInformation()) {
        const QList<Task> tmp = ki->validate(this);
        for (const Task &t : tmp) {
            if (t.type == Task::Error)
                d->m_isValid = false;
            if (t.type == Task::Warning)
                d->m_hasWarning = true;
        }
        result.append(tmp);
    }
    std::sort(result.begin(), result.end());
    d->m_hasValidityInfo = true;
    return result;
}

void Kit::fix()
{
    // Blocked so that the separate corrections add up to one notification at most.
    blockNotification();
    for (KitInformation *ki : KitManager::kitInformation())
        ki->fix(this);
    unblockNotification();
}

void Kit::setup()
{
    blockNotification();
    const QList<KitInformation *> info = KitManager::kitInformation();
    // From last to first, the reverse of the other loops over the information, so one later in the
    // list is set up before those ahead of it.
    for (int i = info.count() - 1; i >= 0; --i)
        info.at(i)->setup(this);
    unblockNotification();
}

QString Kit::unexpandedDisplayName() const
{
    return d->m_unexpandedDisplayName;
}

QString Kit::displayName() const
{
    // Expanded on each call, so the name follows the values its variables refer to.
    return d->m_macroExpander.expand(d->m_unexpandedDisplayName);
}

void Kit::setUnexpandedDisplayName(const QString &name)
{
    if (d->m_unexpandedDisplayName == name)
        return;
    d->m_unexpandedDisplayName = name;
    kitUpdated();
}

QString Kit::customFileSystemFriendlyName() const
{
    return d->m_fileSystemFriendlyName;
}

void Kit::setCustomFileSystemFriendlyName(const QString &fileSystemFriendlyName)
{
    d->m_fileSystemFriendlyName = fileSystemFriendlyName;
}

// Leading dots would name "." or ".." or hide the folder; they become "_".
static QString withoutLeadingDots(QString name)
{
    // Only the unbroken run at the start changes: "..a.b" becomes "__a.b".
    for (int i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name;
}

static QString convertedDisplayName(const Kit *k)
{
    // The display name alone counts here; a custom file-system name is ignored, also when other
    // kits are checked for clashes.
    return withoutLeadingDots(Utils::FileUtils::fileSystemFriendlyName(k->displayName()));
}

QString Kit::fileSystemFriendlyName() const
{
    const QString custom = customFileSystemFriendlyName();
    QString name = custom.isEmpty()
            ? convertedDisplayName(this)
            : withoutLeadingDots(Utils::FileUtils::fileSystemFriendlyName(custom));
    // Other kits' names may expand file-system names themselves; such nested
    // look-ups skip the clash check, which would otherwise recurse through
    // every kit once per kit on the way.
    static bool checkingClashes = false;
    if (checkingClashes)
        return name;
    const QScopedValueRollback<bool> checking(checkingClashes, true);
    for (const Kit *other : KitManager::kits()) {
        if (other == this)
            continue;
        // Two kits named Desktop without custom names each find the other, so both get a suffix.
        if (name == convertedDisplayName(other)) {
            // An id beginning with {3f2a91c4 contributes "{3f2a91"; the conversion runs again
            // because the suffix may hold characters like that brace.
            name = withoutLeadingDots(Utils::FileUtils::fileSystemFriendlyName(
                        name + QLatin1Char('_') + id().toString().left(7)));
            break;
        }
    }
    return name;
}

bool Kit::isAutoDetected() const
{
    return d->m_autodetected;
}

QString Kit::autoDetectionSource() const
{
    return d->m_autoDetectionSource;
}

bool Kit::isSdkProvided() const
{
    return d->m_sdkProvided;
}

Core::Id Kit::id() const
{
    return d->m_id;
}

QIcon Kit::icon() const
{
    // Resolved on first use. An empty icon is remembered too, so a file that turns up later is not
    // seen until the path changes.
    if (!d->m_iconResolved) {
        d->m_icon = iconForPath(d->m_iconPath);
        d->m_iconResolved = true;
    }
    return d->m_icon;
}

Utils::FileName Kit::iconPath() const
{
    return d->m_iconPath;
}

void Kit::setIconPath(const Utils::FileName &path)
{
    if (d->m_iconPath == path)
        return;
    d->m_iconPath = path;
    d->m_iconResolved = false;
    kitUpdated();
}

QIcon Kit::iconForPath(const Utils::FileName &path)
{
    if (path.isEmpty())
        return QIcon();
    if (path == Utils::FileName::fromLatin1(desktopIconC)) {
        // Only a QApplication has a style; with a plain QCoreApplication the cast gives null and
        // the icon stays empty.
        auto app = qobject_cast<QApplication *>(QCoreApplication::instance());
        return app ? app->style()->standardIcon(QStyle::SP_ComputerIcon) : QIcon();
    }
    const QFileInfo fi = path.toFileInfo();
    if (fi.isFile() && fi.isReadable())
        return Utils::ImageCache::icon(path.toString());
    return QIcon();
}

QVariant Kit::value(Core::Id key, const QVariant &unset) const
{
    return d->m_data.value(key, unset);
}

bool Kit::hasValue(Core::Id key) const
{
    return d->m_data.contains(key);
}

void Kit::setValue(Core::Id key, const QVariant &value)
{
    // A missing key reads as an invalid QVariant, so setting an invalid value for it adds no entry
    // and hasValue() stays false.
    if (d->m_data.value(key) == value)
        return;
    d->m_data.insert(key, value);
    kitUpdated();
}

void Kit::setValueSilently(Core::Id key, const QVariant &value)
{
    if (d->m_data.value(key) == value)
        return;
    // Without kitUpdated() a cached validity is kept as well; isValid() repeats its former answer
    // until the next validation.
    d->m_data.insert(key, value);
}

bool Kit::isSticky(Core::Id id) const
{
    return d->m_sticky.contains(id);
}

bool Kit::isEqual(const Kit *other) const
{
    // The id, the detection data, the SDK flag and the sticky set do not count, so a kit can equal
    // another with a different id.
    return d->m_data == other->d->m_data && d->m_iconPath == other->d->m_iconPath
            && d->m_unexpandedDisplayName == other->d->m_unexpandedDisplayName
            && d->m_fileSystemFriendlyName == other->d->m_fileSystemFriendlyName
            && d->m_mutable == other->d->m_mutable;
}

QVariantMap Kit::toMap() const
{
    QVariantMap data;
    // Ids are read back as UTF-8 (Core::Id::fromSetting); Latin-1 here would
    // turn a non-ASCII id into another one on every save.
    data.insert(QLatin1String(idKeyC), d->m_id.toString());
    data.insert(QLatin1String(displayNameKeyC), d->m_unexpandedDisplayName);
    data.insert(QLatin1String(autoDetectedKeyC), d->m_autodetected);
    // Left out when empty; reading a missing key gives the empty string again.
    if (!d->m_fileSystemFriendlyName.isEmpty())
        data.insert(QLatin1String(fileSystemFriendlyNameKeyC), d->m_fileSystemFriendlyName);
    data.insert(QLatin1String(autoDetectionSourceKeyC), d->m_autoDetectionSource);
    data.insert(QLatin1String(sdkProvidedKeyC), d->m_sdkProvided);
    data.insert(QLatin1String(iconKeyC), d->m_iconPath.toString());

    QStringList mutableInfo;
    // A QSet has no fixed order, so the lists may be saved in a different order although nothing
    // changed.
    for (Core::Id id : qAsConst(d->m_mutable))
        mutableInfo << QString::fromUtf8(id.name());
    data.insert(QLatin1String(mutableInfoKeyC), mutableInfo);

    QStringList stickyInfo;
    for (Core::Id id : qAsConst(d->m_sticky))
        stickyInfo << QString::fromUtf8(id.name());
    data.insert(QLatin1String(stickyInfoKeyC), stickyInfo);

    QVariantMap extra;
    for (auto it = d->m_data.constBegin(); it != d->m_data.constEnd(); ++it)
        extra.insert(it.key().toString(), it.value());
    data.insert(QLatin1String(dataKeyC), extra);

    return data;
}

void Kit::addToEnvironment(Utils::Environment &env) const
{
    // Each information sees what the ones before it have put into env, so their order matters.
    for (KitInformation *ki : KitManager::kitInformation())
        ki->addToEnvironment(this, env);
}

IOutputParser *Kit::createOutputParser() const
{
    // The caller owns the chain. OsParser stands first and sees every line before the others;
    // appendOutputParser() ignores the null of an information without a parser.
    auto first = new OsParser;
    for (KitInformation *ki : KitManager::kitInformation())
        first->appendOutputParser(ki->createOutputParser(this));
    return first;
}

QString Kit::toHtml(const QList<Task> &additional) const
{
    QString result;
    QTextStream str(&result);
    str << "<html><body>";
    str << "<h3>" << displayName().toHtmlEscaped() << "</h3>";
    str << "<table>";

    if (!isValid() || hasWarning() || !additional.isEmpty()) {
        // validate() runs again because only the two flags are cached, not the tasks.
        const QList<Task> issues = additional + validate();
        str << "<p>";
        for (const Task &t : issues) {
            str << "<b>";
            switch (t.type) {
            case Task::Error:
                str << tr("Error:") << " ";
                break;
            case Task::Warning:
                str << tr("Warning:") << " ";
                break;
            case Task::Unknown:
            default:
                break;
            }
            // Descriptions are plain text; unescaped, a less-than sign in one would be taken for
            // the start of a tag.
            str << "</b>" << t.description.toHtmlEscaped() << "<br>";
        }
        str << "</p>";
    }

    for (KitInformation *ki : KitManager::kitInformation()) {
        const KitInformation::ItemList list = ki->toUserOutput(this);
        for (const KitInformation::Item &j : list) {
            str << "<tr><td><b>" << j.first.toHtmlEscaped() << ":</b></td><td>"
                << j.second.toHtmlEscaped() << "</td></tr>";
        }
    }
    str << "</table></body></html>";
    return result;
}

void Kit::setAutoDetected(bool detected)
{
    // No test for an unchanged value here, so each call counts as an update.
    d->m_autodetected = detected;
    kitUpdated();
}

void Kit::setSdkProvided(bool sdkProvided)
{
    d->m_sdkProvided = sdkProvided;
    kitUpdated();
}

void Kit::setSticky(Core::Id id, bool b)
{
    if (b)
        d->m_sticky.insert(id);
    else
        d->m_sticky.remove(id);
    kitUpdated();
}

void Kit::makeSticky()
{
    for (KitInformation *ki : KitManager::kitInformation()) {
        // Only values the kit has are made sticky. Every setSticky() reports on its own unless the
        // caller blocks notifications.
        if (hasValue(ki->id()))
            setSticky(ki->id(), true);
    }
}

void Kit::setMutable(Core::Id id, bool b)
{
    if (b)
        d->m_mutable.insert(id);
    else
        d->m_mutable.remove(id);
    kitUpdated();
}

bool Kit::isMutable(Core::Id id) const
{
    return d->m_mutable.contains(id);
}

QSet<QString> Kit::availablePlatforms() const
{
    QSet<QString> platforms;
    for (const KitInformation *ki : KitManager::kitInformation())
        platforms.unite(ki->availablePlatforms(this));
    return platforms;
}

QString Kit::displayNameForPlatform(const QString &platform) const
{
    for (const KitInformation *ki : KitManager::kitInformation()) {
        const QString displayName = ki->displayNameForPlatform(this, platform);
        // The first information with an answer wins, in KitManager's order.
        if (!displayName.isEmpty())
            return displayName;
    }
    return QString();
}

QSet<Core::Id> Kit::availableFeatures() const
{
    QSet<Core::Id> features;
    for (const KitInformation *ki : KitManager::kitInformation())
        features |= ki->availableFeatures(this);
    return features;
}

Utils::MacroExpander *Kit::macroExpander() const
{
    // Part of the kit: the pointer is valid only as long as the kit is.
    return &d->m_macroExpander;
}

void Kit::kitUpdated()
{
    if (d->m_nestedBlockingLevel > 0) {
        d->m_mustNotify = true;
        return;
    }
    // Dropped before the notification, so that a listener asking isValid() gets a fresh result.
    // While blocked, the method has already returned and the old result stays.
    d->m_hasValidityInfo = false;
    KitManager::notifyAboutUpdate(this);
    d->m_mustNotify = false;
}

} // namespace ProjectExplorer
