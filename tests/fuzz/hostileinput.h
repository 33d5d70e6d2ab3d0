#pragma once

// Inputs that stand for a file a repository can hold to hurt its reader
// rather than for bytes: a zero byte, then the name of a row of
// TestLib::addHostileFileRows() ("fifo", "link-to-dev-zero",
// "sparse-past-limit", "grows-while-read"). The target puts such a file
// where its reader looks, and the reader must refuse it without waiting.

#include "../testlib/hostilefiles.h"

#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzSupport {

inline bool isHostileInput(const uint8_t *data, size_t size, TestLib::HostileFile *kind)
{
    using TestLib::HostileFile;
    static const struct
    {
        const char *name;
        HostileFile kind;
    } kinds[] = {{"fifo", HostileFile::Fifo},
                 {"link-to-dev-zero", HostileFile::ZeroLink},
                 {"sparse-past-limit", HostileFile::Sparse},
                 {"grows-while-read", HostileFile::Growing}};
    if (size == 0 || data[0] != 0)
        return false;
    for (const auto &entry : kinds) {
        if (size - 1 == std::strlen(entry.name) && std::memcmp(data + 1, entry.name, size - 1) == 0) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

// The reader's error for the kind at path with a limit of maxSize bytes; a
// growing file may also be read whole before it passes the limit.
inline QString hostileRefusal(TestLib::HostileFile kind, const QString &path, qint64 maxSize)
{
    return TestLib::hostileFileRefusal(kind, path, maxSize);
}

} // namespace FuzzSupport
