#include "settingsdatabase.h"

#include <utils/filereader.h>
#include <utils/orbassert.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <new>

namespace Core {

// Byte arrays beyond this size are stored, but look like a caller's mistake.
static const int largeValueLimit = 500000;
// Far above what the editor states and locator filters need.
static const qint64 maxFileSize = 16 * 1024 * 1024;

// The settings object reads the file itself: a file that would block that
// read, or is too large, is left alone, and so is one whose stored values
// cannot be decoded (a count in them makes the decoder allocate without
// bound, on any later access). The values then live for the run only.
static QSettings *openSettings(const QString &fileName)
{
    const QFileInfo info(fileName);
    QString error;
    if ((info.exists() || info.isSymLink())
            && !Utils::FileReader::checkSettingsFile(fileName, maxFileSize, &error)) {
        qWarning("SettingsDatabase: %s; settings will not be saved", qPrintable(error));
        return new QSettings(QString(), QSettings::IniFormat);
    }
    return new QSettings(fileName, QSettings::IniFormat);
}

class SettingsDatabasePrivate
{
public:
    QString effectiveKey(const QString &key) const
    {
        QString g = groups.join(QLatin1Char('/'));
        if (!g.isEmpty() && !key.isEmpty())
            g += QLatin1Char('/');
        return g + key;
    }

    bool inFile(const QString &key) const
    {
        return !pendingRemovals.contains(key) && settings->contains(key);
    }

    void applyRemovals()
    {
        removalsScheduled = false;
        if (pendingRemovals.isEmpty())
            return;
        // QSettings removes a key with the keys below it; those that stay
        // are put back.
        QMap<QString, QVariant> kept;
        const QStringList stored = settings->allKeys();
        for (const QString &key : stored) {
            if (!pendingRemovals.contains(key))
                kept.insert(key, settings->value(key));
        }
        for (const QString &key : qAsConst(pendingRemovals))
            settings->remove(key);
        for (auto it = kept.cbegin(), end = kept.cend(); it != end; ++it) {
            if (!settings->contains(it.key()))
                settings->setValue(it.key(), it.value());
        }
        pendingRemovals.clear();
    }

    QMap<QString, QVariant> values;
    QStringList groups;
    QSettings *settings = nullptr;
    // Removed keys leave the file once the event loop turns: the plugins
    // remove a whole group and write it again on each save, and the keys
    // written with their old values then need no new file (nor its flush
    // to disk, which quitting waited for).
    QSet<QString> pendingRemovals;
    bool removalsScheduled = false;
};

SettingsDatabase::SettingsDatabase(const QString &path, const QString &application,
                                   QObject *parent)
    : QObject(parent)
    , d(new SettingsDatabasePrivate)
{
    // Without the folder nothing reaches the disk: say so instead of losing values silently.
    if (!QDir().mkpath(path))
        qWarning("SettingsDatabase: cannot create folder %s; settings will not be saved",
                 qPrintable(QDir::toNativeSeparators(path)));
    QString fileName = path;
    if (!fileName.endsWith(QLatin1Char('/')))
        fileName += QLatin1Char('/');
    fileName += application + QLatin1String(".settings");
    d->settings = openSettings(fileName);
}

SettingsDatabase::~SettingsDatabase()
{
    d->applyRemovals();
    delete d->settings;
    delete d;
}

void SettingsDatabase::setValue(const QString &key, const QVariant &value)
{
    const QString effectiveKey = d->effectiveKey(key);
    d->values.insert(effectiveKey, value);
    if (value.type() == QVariant::ByteArray && value.toByteArray().size() > largeValueLimit)
        qWarning() << "SettingsDatabase::setValue(" << key << ") with large bytearray";
    // The same value again would still rewrite the file. Variants compare
    // loosely (true equals "yes", 1.0 equals 1.0000000000001), so the text
    // the file would hold must match as well.
    const QVariant stored = d->settings->value(effectiveKey);
    const bool unchanged = d->settings->contains(effectiveKey) && stored == value
            && stored.toString() == value.toString();
    d->pendingRemovals.remove(effectiveKey);
    if (!unchanged)
        d->settings->setValue(effectiveKey, value);
}

QVariant SettingsDatabase::value(const QString &key, const QVariant &defaultValue) const
{
    const QString effectiveKey = d->effectiveKey(key);
    QVariant value = defaultValue;
    const auto it = d->values.constFind(effectiveKey);
    if (it != d->values.cend() && it.value().isValid())
        value = it.value();
    if (!d->pendingRemovals.contains(effectiveKey))
        value = d->settings->value(effectiveKey, value);
    d->values.insert(effectiveKey, value);
    return value;
}

bool SettingsDatabase::contains(const QString &key) const
{
    const QString effectiveKey = d->effectiveKey(key);
    return d->values.contains(effectiveKey) || d->inFile(effectiveKey);
}

void SettingsDatabase::remove(const QString &key)
{
    const QString effectiveKey = d->effectiveKey(key);
    const QString below = effectiveKey + QLatin1Char('/');
    for (auto it = d->values.begin(); it != d->values.end(); ) {
        if (it.key() == effectiveKey || it.key().startsWith(below))
            it = d->values.erase(it);
        else
            ++it;
    }
    const QStringList stored = d->settings->allKeys();
    for (const QString &storedKey : stored) {
        if (effectiveKey.isEmpty() || storedKey == effectiveKey || storedKey.startsWith(below))
            d->pendingRemovals.insert(storedKey);
    }
    if (!d->pendingRemovals.isEmpty() && !d->removalsScheduled) {
        d->removalsScheduled = true;
        QTimer::singleShot(0, this, [this] { d->applyRemovals(); });
    }
}

void SettingsDatabase::beginGroup(const QString &prefix)
{
    d->groups.append(prefix);
}

void SettingsDatabase::endGroup()
{
    ORB_ASSERT(!d->groups.isEmpty(), return);
    d->groups.removeLast();
}

QString SettingsDatabase::group() const
{
    return d->groups.join(QLatin1Char('/'));
}

QStringList SettingsDatabase::childKeys() const
{
    QStringList keys = d->values.keys();
    const QStringList stored = d->settings->allKeys();
    for (const QString &key : stored) {
        if (!d->pendingRemovals.contains(key))
            keys.append(key);
    }
    keys.sort();
    keys.removeDuplicates();

    const QString g = group();
    const QString prefix = g.isEmpty() ? QString() : g + QLatin1Char('/');
    QStringList children;
    for (const QString &key : qAsConst(keys)) {
        if (!key.startsWith(prefix))
            continue;
        const QString rest = key.mid(prefix.size());
        if (!rest.contains(QLatin1Char('/')))
            children.append(rest);
    }
    return children;
}

} // namespace Core
