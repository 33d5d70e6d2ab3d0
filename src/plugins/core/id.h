#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QDataStream;
QT_END_NAMESPACE

namespace Core {

// A name interned once per process; copied, compared and hashed as an integer.
// Only the name ever leaves the process (settings, streams), never the number.
class Id
{
public:
    Id() = default;
    Id(const char *name); // Intentionally implicit, so that "Foo.Bar" reads as an id.

    static Id fromName(const QByteArray &name);
    static Id fromString(const QString &name);
    static Id fromSetting(const QVariant &variant);

    Id withSuffix(int suffix) const;
    Id withSuffix(const char *suffix) const;
    Id withSuffix(const QString &suffix) const;
    Id withPrefix(const char *prefix) const;

    QByteArray name() const;
    QString toString() const;
    QVariant toSetting() const;
    QString suffixAfter(Id baseId) const;

    bool isValid() const { return m_id != 0; }
    bool operator==(Id id) const { return m_id == id.m_id; }
    bool operator==(const char *name) const;
    bool operator!=(Id id) const { return m_id != id.m_id; }
    bool operator!=(const char *name) const { return !operator==(name); }
    bool operator<(Id id) const { return m_id < id.m_id; }
    bool operator>(Id id) const { return m_id > id.m_id; }
    bool precedesByName(Id other) const;

    int uniqueIdentifier() const { return m_id; }

    // Interns the name (length 0: measured up to its NUL) and gives its number.
    static int intern(const char *str, int length);

private:
    explicit Id(int uid) : m_id(uid) {}

    int m_id = 0;
};

inline uint qHash(Id id) { return uint(id.uniqueIdentifier()); }

namespace Internal {
// The hash of the registry's name table, exposed for its tests.
quint32 idNameHash(const char *str, int length);
} // namespace Internal

} // namespace Core

Q_DECLARE_METATYPE(Core::Id)
Q_DECLARE_METATYPE(QList<Core::Id>)

QDataStream &operator<<(QDataStream &ds, Core::Id id);
QDataStream &operator>>(QDataStream &ds, Core::Id &id);
