#include "settingsdatabase.h"

#include <utils/orbassert.h>

#include <QDebug>
#include <QDir>
#include <QMap>
#include <QSettings>

namespace Core {

// Byte arrays beyond this size are stored, but look like a caller's mistake.
static const int largeValueLimit = 500000;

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

    QMap<QString, QVariant> values;
    QStringList groups;
    QSettings *settings = nullptr;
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
    d->settings = new QSettings(fileName, QSettings::IniFormat);
}

SettingsDatabase::~SettingsDatabase()
{
    delete d->settings;
    delete d;
}

void SettingsDatabase::setValue(const QString &key, const QVariant &value)
{
    const QString effectiveKey = d->effectiveKey(key);
    d->values.insert(effectiveKey, value);
    if (value.type() == QVariant::ByteArray && value.toByteArray().size() > largeValueLimit)
        qWarning() << "SettingsDatabase::setValue(" << key << ") with large bytearray";
    d->settings->setValue(effectiveKey, value);
}

QVariant SettingsDatabase::value(const QString &key, const QVariant &defaultValue) const
{
    const QString effectiveKey = d->effectiveKey(key);
    QVariant value = defaultValue;
    const auto it = d->values.constFind(effectiveKey);
    if (it != d->values.cend() && it.value().isValid())
        value = it.value();
    value = d->settings->value(effectiveKey, value);
    d->values.insert(effectiveKey, value);
    return value;
}

bool SettingsDatabase::contains(const QString &key) const
{
    const QString effectiveKey = d->effectiveKey(key);
    return d->values.contains(effectiveKey) || d->settings->contains(effectiveKey);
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
    d->settings->remove(effectiveKey);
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
    QStringList keys = d->values.keys() + d->settings->allKeys();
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
