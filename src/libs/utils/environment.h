#pragma once

#include "utils_global.h"

#include "fileutils.h"
#include "hostosinfo.h"

#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Utils {

// One change of an environment; lists of them are applied in order.
class ORBELIN_UTILS_EXPORT EnvironmentItem
{
public:
    EnvironmentItem(const QString &n = QString(), const QString &v = QString())
        : name(n), value(v)
    {}

    bool operator==(const EnvironmentItem &other) const
    {
        return unset == other.unset && name == other.name && (unset || value == other.value);
    }
    bool operator!=(const EnvironmentItem &other) const { return !(*this == other); }

    // Not stable: items of equal names end in no fixed order.
    static void sortByName(QList<EnvironmentItem> *list);
    static QList<EnvironmentItem> fromStringList(const QStringList &list);
    static QStringList toStringList(const QList<EnvironmentItem> &list);

    QString name;
    QString value;
    bool unset = false;
};

// The variables a started process gets, together with the kind of system they
// are meant for, which decides name case, list separator and reference syntax.
// Copies share their data until one of them is changed.
class ORBELIN_UTILS_EXPORT Environment
{
public:
    using const_iterator = QMap<QString, QString>::const_iterator;

    Environment() : m_osType(HostOsInfo::hostOs()) {}
    explicit Environment(const QStringList &env, OsType osType = HostOsInfo::hostOs());

    // The process environment as it was at the first call.
    static Environment systemEnvironment();

    OsType osType() const { return m_osType; }

    QStringList toStringList() const;
    QProcessEnvironment toProcessEnvironment() const;

    QString value(const QString &key) const;
    bool hasKey(const QString &key) const;
    void set(const QString &key, const QString &value);
    void unset(const QString &key);
    void modify(const QList<EnvironmentItem> &list);

    void appendWithSeparator(const QString &key, const QString &value, const QString &sep);
    void prependWithSeparator(const QString &key, const QString &value, const QString &sep);
    void appendToPath(const QString &value);
    void prependToPath(const QString &value);
    QStringList pathEntries() const;

    QList<EnvironmentItem> changesTo(const Environment &other) const;

    QStringList executableCandidates(const QString &executable) const;
    FileName searchInPath(const QString &executable,
                          const QStringList &additionalDirectories = QStringList()) const;
    QString expandVariables(const QString &input) const;

    const_iterator constBegin() const { return m_values.constBegin(); }
    const_iterator constEnd() const { return m_values.constEnd(); }
    const_iterator constFind(const QString &name) const { return m_values.constFind(name); }
    QString key(const_iterator it) const { return it.key(); }
    QString valueAt(const_iterator it) const { return it.value(); }

    bool operator==(const Environment &other) const
    {
        return m_osType == other.m_osType && m_values == other.m_values;
    }
    bool operator!=(const Environment &other) const { return !(*this == other); }

private:
    QString normalizedName(const QString &name) const;
    QChar listSeparator() const;
    void addToList(const QString &key, const QString &value, const QString &sep, bool append);
    QString expandWindowsVariables(const QString &input) const;
    QString expandUnixVariables(const QString &input) const;
    QString substituteReferences(const QString &input) const;
    FileName searchInDirectory(const QString &directory, const QStringList &candidates) const;

    QMap<QString, QString> m_values;
    OsType m_osType;
};

} // namespace Utils
