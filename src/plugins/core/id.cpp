/*
 * Maps names to process-wide numbers and back through two hash tables behind one mutex.
 * Constructing an Id from text passes through intern, which returns the known number or copies the
 * name and assigns the next one. Reading a name goes through nameOf, and the prefix and suffix
 * helpers build a new name and intern that. The stream operators and toSetting exchange the text,
 * since a number depends on the order of interning in the current run.
 */
#include "id.h"

#include <utils/orbassert.h>

#include <QDataStream>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace Core {

// The key of the name-to-number table; the stored length takes no part in
// equality, the bytes up to the NUL do.
struct IdNameEntry
{
    int n = 0;
    const char *str = nullptr;
    quintptr h = 0;
};

static bool operator==(const IdNameEntry &a, const IdNameEntry &b)
{
    // Comparing the hashes first spares most string comparisons; an entry without a string equals
    // nothing.
    return a.h == b.h && a.str && b.str && std::strcmp(a.str, b.str) == 0;
}

static uint qHash(const IdNameEntry &entry)
{
    return uint(entry.h);
}

namespace Internal {

// A 28-bit hash; bytes count as signed values.
quint32 idNameHash(const char *str, int length)
{
    quint32 h = 0;
    for (int i = 0; i < length; ++i) {
        // For "AB" the first step gives 65 and the second (65 << 4) + 66 = 1106.
        h = (h << 4) + quint32(qint32(static_cast<signed char>(str[i])));
        // Folds bits 28 to 31 into bits 5 to 8 before the mask drops them, so early characters of
        // a long name still count.
        h ^= (h >> 23) & 0x1e0;
        h &= 0x0fffffff;
    }
    return h;
}

} // namespace Internal

struct IdNameTables
{
    ~IdNameTables()
    {
        // Both tables point to the same copy of a name, so it is freed through one of them only.
        for (auto it = idFromNameTable.cbegin(); it != idFromNameTable.cend(); ++it)
            delete[] it.key().str;
    }

    // Ids are interned from worker threads too.
    QMutex mutex;
    QHash<IdNameEntry, int> idFromNameTable;
    QHash<int, IdNameEntry> nameFromIdTable;
    int nextId = 10000000;
};

// Created on first use, which may be during static initialisation.
static IdNameTables &tables()
{
    static IdNameTables theTables;
    return theTables;
}

// Runs during static initialisation; string-based queued connections look parameter types up by
// this name.
static const int idMetaTypeId = qRegisterMetaType<Core::Id>("Core::Id");

int Id::intern(const char *str, int length)
{
    // A null or empty name gets 0, the number of an invalid Id.
    ORB_ASSERT(str && *str, return 0);
    if (length == 0)
        length = int(std::strlen(str));

    IdNameEntry entry;
    entry.n = length;
    entry.str = str;
    entry.h = Internal::idNameHash(str, length);

    IdNameTables &t = tables();
    // Held from lookup to insertion, so two threads interning the same new name cannot give it two
    // numbers.
    const QMutexLocker locker(&t.mutex);
    const auto it = t.idFromNameTable.constFind(entry);
    if (it != t.idFromNameTable.cend())
        return it.value();

    const int id = t.nextId++;
    const std::size_t size = std::strlen(str) + 1;
    char *copy = new char[size];
    std::memcpy(copy, str, size);
    // Until here the entry borrowed the caller's buffer, which may not outlive the call; the
    // tables must hold the copy.
    entry.str = copy;
    t.idFromNameTable.insert(entry, id);
    t.nameFromIdTable.insert(id, entry);
    return id;
}

// The registry's copy of the name, or null for an unknown number.
static const char *nameOf(int id)
{
    // The pointer stays usable after the lock is released, because entries are not removed before
    // the tables are destroyed.
    IdNameTables &t = tables();
    const QMutexLocker locker(&t.mutex);
    const auto it = t.nameFromIdTable.constFind(id);
    return it == t.nameFromIdTable.cend() ? nullptr : it.value().str;
}

Id::Id(const char *name)
    : m_id(intern(name, 0))
{
}

Id Id::fromName(const QByteArray &name)
{
    return Id(intern(name.constData(), name.size()));
}

Id Id::fromString(const QString &name)
{
    return fromName(name.toUtf8());
}

Id Id::fromSetting(const QVariant &variant)
{
    const QByteArray name = variant.toString().toUtf8();
    // A missing setting is an ordinary case, so it is answered here and does not reach the
    // assertion in intern.
    if (name.isEmpty())
        return Id();
    return fromName(name);
}

QByteArray Id::name() const
{
    return QByteArray(nameOf(m_id));
}

QString Id::toString() const
{
    return QString::fromUtf8(nameOf(m_id));
}

QVariant Id::toSetting() const
{
    return QVariant(toString());
}

Id Id::withSuffix(int suffix) const
{
    return withSuffix(QByteArray::number(suffix).constData());
}

Id Id::withSuffix(const char *suffix) const
{
    const QByteArray ba = name() + suffix;
    return Id(ba.constData());
}

Id Id::withSuffix(const QString &suffix) const
{
    const QByteArray ba = name() + suffix.toUtf8();
    return Id(ba.constData());
}

Id Id::withPrefix(const char *prefix) const
{
    const QByteArray ba = prefix + name();
    return Id(ba.constData());
}

QString Id::suffixAfter(Id baseId) const
{
    const QByteArray b = baseId.name();
    const QByteArray n = name();
    // "Foo.Bar" after "Foo." gives "Bar". An invalid baseId has an empty name, so the whole name
    // comes back.
    return n.startsWith(b) ? QString::fromUtf8(n.mid(b.size())) : QString();
}

bool Id::operator==(const char *name) const
{
    // Compares text without interning the argument, so a test adds nothing to the tables. An
    // invalid id equals no text.
    const char *own = nameOf(m_id);
    return own && name && std::strcmp(own, name) == 0;
}

bool Id::precedesByName(Id other) const
{
    // Names that differ only in case precede each other in neither direction, whereas operator<
    // orders by number.
    return toString().compare(other.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace Core

QDataStream &operator<<(QDataStream &ds, Core::Id id)
{
    return ds << id.name();
}

QDataStream &operator>>(QDataStream &ds, Core::Id &id)
{
    QByteArray ba;
    ds >> ba;
    id = Core::Id::fromName(ba);
    return ds;
}
