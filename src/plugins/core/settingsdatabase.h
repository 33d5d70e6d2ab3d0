#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Core {

class SettingsDatabasePrivate;

// A second key/value store beside the user settings, in
// "<folder>/<application>.settings"; values read or written are cached.
class SettingsDatabase : public QObject
{
    Q_OBJECT

public:
    SettingsDatabase(const QString &path, const QString &application, QObject *parent = nullptr);
    ~SettingsDatabase() override;

    void setValue(const QString &key, const QVariant &value);
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool contains(const QString &key) const;
    void remove(const QString &key);

    void beginGroup(const QString &prefix);
    void endGroup();
    QString group() const;
    QStringList childKeys() const;

private:
    SettingsDatabasePrivate *d;
};

} // namespace Core
