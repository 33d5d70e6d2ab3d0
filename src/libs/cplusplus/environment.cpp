/*
 * Stores macro definitions in binding order and finds the newest one for a name through a chained
 * hash table. Binding copies the macro into block storage, appends its pointer to an index array,
 * then links the record at the head of its bucket. Lookup walks from that head, so a later record
 * hides earlier ones with the same name, and an undefinition is simply a record that makes lookup
 * return null.
 */
#include "environment.h"

#include "macro.h"

#include <cstring>
#include <new>

namespace CPlusPlus {

static const int initialBucketCount = 401;

Environment::Environment() = default;

Environment::~Environment()
{
    clear();
}

unsigned Environment::hashCode(const char *name, int size)
{
    // Bytes count signed, as bind and lookup both do, so names with bytes
    // from 0x80 up are found again.
    unsigned hash = 0;
    for (int i = 0; i < size; ++i)
        hash = hash * 31 + unsigned(int(static_cast<signed char>(name[i])));
    return hash;
}

Macro *Environment::bind(const Macro &macro)
{
    Q_ASSERT(!macro.name().isEmpty());

    Macro *record = newRecord(macro);
    record->m_next = nullptr;
    record->m_nameHash = hashCode(record->m_name.constData(), record->m_name.size());

    // Growing this array moves only pointers; the records stay in their blocks, so addresses
    // already handed out remain valid.
    if (++m_lastIndex == m_capacity) {
        const int capacity = m_capacity ? m_capacity * 2 : initialBucketCount;
        auto macros = new Macro *[capacity];
        if (m_macros)
            std::memcpy(macros, m_macros, sizeof(Macro *) * size_t(m_capacity));
        delete[] m_macros;
        m_macros = macros;
        m_capacity = capacity;
    }
    m_macros[m_lastIndex] = record;

    // With 401 buckets, indexes up to 200 link directly; index 201 rehashes to 802. The first bind
    // also lands in rehash, which creates the table. The record must already be in m_macros, since
    // rehash links it from there.
    if (m_buckets && m_lastIndex <= (m_bucketCount >> 1)) {
        Macro *&head = m_buckets[record->m_nameHash % unsigned(m_bucketCount)];
        record->m_next = head;
        head = record;
    } else {
        rehash();
    }
    return record;
}

Macro *Environment::newRecord(const Macro &macro)
{
    // The counter starts out full, so the first record allocates a block without a special case.
    if (m_usedInBlock == recordsPerBlock) {
        m_blocks.push_back(static_cast<Macro *>(::operator new(sizeof(Macro) * recordsPerBlock)));
        m_usedInBlock = 0;
    }
    Macro *record = m_blocks.back() + m_usedInBlock;
    new (record) Macro(macro);
    ++m_usedInBlock;
    return record;
}

void Environment::rehash()
{
    if (m_buckets) {
        delete[] m_buckets;
        m_bucketCount *= 2;
    }
    m_buckets = new Macro *[size_t(m_bucketCount)]();
    // Oldest first, so that pushing at the head leaves the newest record of a name in front.
    for (int i = 0; i <= m_lastIndex; ++i) {
        Macro *record = m_macros[i];
        Macro *&head = m_buckets[record->m_nameHash % unsigned(m_bucketCount)];
        record->m_next = head;
        head = record;
    }
}

Macro *Environment::lookup(const QByteArray &name) const
{
    return lookup(name.constData(), name.size());
}

Macro *Environment::lookup(const char *name, int size) const
{
    if (!m_buckets)
        return nullptr;
    const unsigned hash = hashCode(name, size);
    for (Macro *it = m_buckets[hash % unsigned(m_bucketCount)]; it; it = it->m_next) {
        // The record's own hash first: the name's bytes are a pointer away.
        if (it->m_nameHash == hash && it->m_name.size() == size
            && std::memcmp(it->m_name.constData(), name, size_t(size)) == 0) {
            // Stop at an undefinition: searching further would bring back the definition it hides.
            return it->isUndefinition() ? nullptr : it;
        }
    }
    return nullptr;
}

// Binds a marker even if the name was not defined, stamped with the current file and line, which
// must be set beforehand.
Macro *Environment::undefine(const QByteArray &name)
{
    Macro macro;
    macro.setName(name);
    macro.setUndefinition(true);
    macro.setFileName(currentFileName);
    macro.setLine(currentLine);
    return bind(macro);
}

void Environment::bindAll(const QList<Macro> &macros)
{
    for (const Macro &macro : macros)
        bind(macro);
}

void Environment::clear()
{
    // Blocks are raw memory, so destructors must run by hand before the blocks are released.
    for (int i = 0; i <= m_lastIndex; ++i)
        m_macros[i]->~Macro();
    for (Macro *block : m_blocks)
        ::operator delete(block);
    m_blocks.clear();
    m_usedInBlock = recordsPerBlock;
    delete[] m_macros;
    delete[] m_buckets;
    m_macros = nullptr;
    m_buckets = nullptr;
    m_lastIndex = -1;
    m_capacity = 0;
    m_bucketCount = initialBucketCount;
}

bool Environment::isBuiltinName(const QByteArray &name)
{
    return isBuiltinName(name.constData(), name.size());
}

bool Environment::isBuiltinName(const char *name, int size)
{
    // The size test comes first, as the reads below need eight bytes.
    if (size != 8 || name[0] != '_' || name[1] != '_')
        return false;
    return !std::memcmp(name, "__DATE__", 8) || !std::memcmp(name, "__FILE__", 8)
            || !std::memcmp(name, "__LINE__", 8) || !std::memcmp(name, "__TIME__", 8);
}

} // namespace CPlusPlus
