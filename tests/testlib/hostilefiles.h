#pragma once

#include "fifowatchdog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestLib {

// The files a repository can hold in place of a list, a header or a page to
// hurt whatever reads it: a reader must end each with an error, in bounded
// time and memory, and never wait on it.
enum class HostileFile {
    Fifo,       // blocks an open() or a read() that waits for a writer
    ZeroLink,   // a link to /dev/zero: endless, says size 0
    Sparse,     // a regular file past the limit that costs no disk
    Growing     // a regular file under the limit that grows while read
};

// Adds the rows of a table over the four kinds, with the column "kind".
inline void addHostileFileRows()
{
    QTest::addColumn<HostileFile>("kind");
    QTest::newRow("fifo") << HostileFile::Fifo;
    QTest::newRow("link-to-dev-zero") << HostileFile::ZeroLink;
    QTest::newRow("sparse-past-limit") << HostileFile::Sparse;
    QTest::newRow("grows-while-read") << HostileFile::Growing;
}

// Makes one at path. sparseSize is the size of the sparse file (past the
// reader's limit); a growing file starts at growFrom bytes and gains a
// megabyte at a time for as long as the object lives, up to sparseSize.
class HostileFileMaker
{
public:
    HostileFileMaker(HostileFile kind, const QString &path, qint64 sparseSize,
                     qint64 growFrom = 0)
        : m_path(path)
    {
        const QByteArray name = QFile::encodeName(path);
        switch (kind) {
        case HostileFile::Fifo:
            m_ok = ::mkfifo(name.constData(), 0600) == 0;
            if (m_ok)
                m_watchdog = std::make_unique<FifoWatchdog>(path);
            break;
        case HostileFile::ZeroLink:
            m_ok = ::symlink("/dev/zero", name.constData()) == 0;
            break;
        case HostileFile::Sparse:
            m_ok = makeSparse(name, sparseSize);
            break;
        case HostileFile::Growing:
            m_ok = makeSparse(name, growFrom);
            if (m_ok)
                m_writer = std::thread([this, name, sparseSize] { grow(name, sparseSize); });
            break;
        }
    }
    ~HostileFileMaker()
    {
        m_stop = true;
        if (m_writer.joinable())
            m_writer.join();
    }

    bool ok() const { return m_ok; }
    const QString &path() const { return m_path; }

private:
    static bool makeSparse(const QByteArray &name, qint64 size)
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool ok = ::ftruncate(fd, size) == 0;
        ::close(fd);
        return ok;
    }

    void grow(const QByteArray &name, qint64 upTo)
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND);
        if (fd < 0)
            return;
        const QByteArray chunk(1 << 20, 'x');
        qint64 size = ::lseek(fd, 0, SEEK_END);
        while (!m_stop && size < upTo) {
            if (::write(fd, chunk.constData(), size_t(chunk.size())) != chunk.size())
                break;
            size += chunk.size();
        }
        ::close(fd);
    }

    QString m_path;
    bool m_ok = false;
    std::atomic_bool m_stop{false};
    std::unique_ptr<FifoWatchdog> m_watchdog;
    std::thread m_writer;
};

// The sizes that put a kind past a reader's limit: the sparse file is one
// byte too many; the growing one starts a megabyte below the limit and is
// written a megabyte at a time to two above it.
inline std::unique_ptr<HostileFileMaker> makeHostileFile(HostileFile kind, const QString &path,
                                                         qint64 limit)
{
    if (kind == HostileFile::Growing) {
        return std::make_unique<HostileFileMaker>(kind, path, limit + 2 * 1024 * 1024,
                                                  qMax<qint64>(0, limit - 1024 * 1024));
    }
    return std::make_unique<HostileFileMaker>(kind, path, limit + 1);
}

// What Utils::FileReader says of a FIFO, a link to /dev/zero or the sparse
// file. A growing file may also be read before it passes the limit: its
// reader then fails on what it read, or gives at most the limit's bytes.
inline QString hostileFileRefusal(HostileFile kind, const QString &path, qint64 limit)
{
    const QString name = QDir::toNativeSeparators(path);
    if (kind == HostileFile::Fifo || kind == HostileFile::ZeroLink)
        return QString::fromLatin1("Cannot open %1 for reading: it is not a regular file").arg(name);
    return QString::fromLatin1("Cannot read %1: it is larger than %2 bytes")
            .arg(name, QString::number(limit));
}

} // namespace TestLib

Q_DECLARE_METATYPE(TestLib::HostileFile)
