#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace CPlusPlus {

class Macro;

// The preprocessor's macro table. Records are never unlinked: an #undef
// binds a record that hides the older ones of its name. The environment
// owns its heap copies; pointers it hands out stay valid until clear().
class Environment
{
public:
    Environment();
    ~Environment();
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    Macro *bind(const Macro &macro);
    Macro *lookup(const QByteArray &name) const;
    Macro *lookup(const char *name, int size) const;
    Macro *undefine(const QByteArray &name);
    void bindAll(const QList<Macro> &macros);
    void clear();

    static bool isBuiltinName(const QByteArray &name);
    static bool isBuiltinName(const char *name, int size);
    static unsigned hashCode(const char *name, int size);

    // Every record ever bound, in binding order.
    int size() const { return m_lastIndex + 1; }
    Macro *macroAt(int index) const { return m_macros[index]; }
    int bucketCount() const { return m_bucketCount; }

    QString currentFileName;
    QByteArray currentFileNameUtf8;
    unsigned currentLine = 0;

private:
    void rehash();
    Macro *newRecord(const Macro &macro);

    // Records live in blocks of recordsPerBlock, so that binding a snapshot's
    // macros costs no allocation each.
    static constexpr int recordsPerBlock = 256;
    std::vector<Macro *> m_blocks;
    int m_usedInBlock = recordsPerBlock;

    Macro **m_macros = nullptr;
    int m_capacity = 0;
    int m_lastIndex = -1;
    Macro **m_buckets = nullptr;
    int m_bucketCount = 401;
};

} // namespace CPlusPlus
