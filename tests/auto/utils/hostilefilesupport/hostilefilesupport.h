#pragma once

// What the readers that go through Utils::FileReader say of the hostile files
// of testlib/hostilefiles.h, and the sizes that put each past a reader's limit.

#include <testlib/hostilefiles.h>

#include <QDir>
#include <QString>

#include <memory>

namespace HostileFileSupport {

// The sparse file is one byte too many; the growing one starts a megabyte
// below the limit and is written a megabyte at a time to two above it.
struct Sizes
{
    qint64 sparseSize;
    qint64 growFrom;
};

inline Sizes sizesFor(TestLib::HostileFile kind, qint64 limit)
{
    if (kind == TestLib::HostileFile::Growing)
        return {limit + 2 * 1024 * 1024, qMax<qint64>(0, limit - 1024 * 1024)};
    return {limit + 1, 0};
}

inline std::unique_ptr<TestLib::HostileFileMaker> makeFile(TestLib::HostileFile kind,
                                                           const QString &path, qint64 limit)
{
    const Sizes sizes = sizesFor(kind, limit);
    return std::make_unique<TestLib::HostileFileMaker>(kind, path, sizes.sparseSize,
                                                       sizes.growFrom);
}

// The whole message for a FIFO, a link to /dev/zero or the sparse file. A
// growing file may also be read before it passes the limit: its reader then
// fails on what it read, or gives at most the limit's bytes.
inline QString refusal(TestLib::HostileFile kind, const QString &path, qint64 limit)
{
    const QString name = QDir::toNativeSeparators(path);
    if (kind == TestLib::HostileFile::Fifo || kind == TestLib::HostileFile::ZeroLink)
        return QString::fromLatin1("Cannot open %1 for reading: it is not a regular file").arg(name);
    return QString::fromLatin1("Cannot read %1: it is larger than %2 bytes")
            .arg(name, QString::number(limit));
}

} // namespace HostileFileSupport
