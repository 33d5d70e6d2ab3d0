#include "peutils.h"

#include <utils/filereader.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace Debugger::Internal {

namespace {

const quint16 dosSignature = 0x5A4D;
const quint32 ntSignature = 0x00004550;
const quint16 magic32 = 0x10B;
const quint16 magic64 = 0x20B;
const quint64 dosHeaderSize = 64;
const quint64 fileHeaderSize = 20;
const quint64 sectionHeaderSize = 40;
const quint64 debugEntrySize = 28;
const quint32 codeViewType = 2;
// Longer than any path a linker writes into a CodeView record. Without a bound,
// forged records one signature apart in a single long text would each yield
// almost the whole text: names growing with entries times file size.
const quint64 maxNameSize = 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::PeUtils", text);
}

// A read-only view of the file; every read checks offset + size in 64 bits
// against its length, so no header value can lead outside. Read rather than
// mapped: a mapped file that shrinks meanwhile (a rebuild) would kill the
// IDE with SIGBUS; here what it no longer holds reads as zeros.
class PeView
{
public:
    PeView(QFile *file, quint64 size) : m_file(file), m_size(size) {}

    bool contains(quint64 offset, quint64 size) const
    {
        return offset <= m_size && size <= m_size - offset;
    }

    quint16 u16(quint64 offset) const
    {
        const uchar *data = at(offset, 2);
        return quint16(data[0] | (data[1] << 8));
    }

    quint32 u32(quint64 offset) const
    {
        const uchar *data = at(offset, 4);
        return quint32(data[0]) | (quint32(data[1]) << 8) | (quint32(data[2]) << 16)
               | (quint32(data[3]) << 24);
    }

    // The zero-terminated text at offset; false when no zero lies within the
    // file and the first maxSize bytes.
    bool cString(quint64 offset, quint64 maxSize, QByteArray *text) const
    {
        if (offset >= m_size)
            return false;
        const quint64 length = qMin(m_size - offset, maxSize);
        const uchar *data = at(offset, length);
        const void *zero = std::memchr(data, 0, size_t(length));
        if (!zero)
            return false;
        *text = QByteArray(reinterpret_cast<const char *>(data),
                           int(static_cast<const uchar *>(zero) - data));
        return true;
    }

    QByteArray bytes(quint64 offset, int size) const
    {
        return QByteArray(reinterpret_cast<const char *>(at(offset, quint64(size))), size);
    }

private:
    // size bytes at offset, inside the file, through a window kept from the
    // last read so that walking a table costs few reads.
    const uchar *at(quint64 offset, quint64 size) const
    {
        if (offset < m_windowStart || offset - m_windowStart + size > quint64(m_window.size())) {
            const quint64 length = qMin(qMax(size, windowSize), m_size - offset);
            m_window = QByteArray(int(length), '\0');
            m_windowStart = offset;
            if (m_file->seek(qint64(offset))) {
                qint64 done = 0;
                while (done < qint64(length)) {
                    const qint64 got = m_file->read(m_window.data() + done, qint64(length) - done);
                    if (got <= 0)
                        break;
                    done += got;
                }
            }
        }
        return reinterpret_cast<const uchar *>(m_window.constData()) + (offset - m_windowStart);
    }

    static constexpr quint64 windowSize = 64 * 1024;
    QFile *m_file;
    quint64 m_size;
    mutable QByteArray m_window;
    mutable quint64 m_windowStart = 0;
};

struct NtHeaders
{
    quint64 ntOffset = 0;
    quint16 magic = 0;
    quint16 sectionCount = 0;
    quint64 sectionTable = 0;
};

bool validateHeaders(const PeView &view, NtHeaders *headers, QString *errorMessage)
{
    if (!view.contains(0, dosHeaderSize) || view.u16(0) != dosSignature) {
        *errorMessage = tr("DOS header check failed.");
        return false;
    }
    const quint64 nt = view.u32(60);
    if (!view.contains(nt, 4 + fileHeaderSize) || view.u32(nt) != ntSignature) {
        *errorMessage = tr("NT header check failed.");
        return false;
    }
    const quint64 optionalHeader = nt + 24;
    const quint16 magic = view.contains(optionalHeader, 2) ? view.u16(optionalHeader) : 0;
    if (magic != magic32 && magic != magic64) {
        *errorMessage = tr("NT header check failed; magic %1 is none of %2, %3.")
                            .arg(magic).arg(magic32).arg(magic64);
        return false;
    }
    headers->ntOffset = nt;
    headers->magic = magic;
    headers->sectionCount = view.u16(nt + 6);
    headers->sectionTable = optionalHeader + view.u16(nt + 20);
    if (!view.contains(headers->sectionTable, headers->sectionCount * sectionHeaderSize)) {
        *errorMessage = tr("NT header section header check failed.");
        return false;
    }
    return true;
}

bool locateDebugDirectory(const PeView &view, const NtHeaders &headers, quint64 *position,
                          quint64 *entryCount, QString *errorMessage)
{
    *entryCount = 0;
    const quint64 directory = headers.ntOffset + (headers.magic == magic64 ? 184 : 168);
    // An optional header too short for the data directories has none.
    if (!view.contains(directory, 8))
        return true;
    const quint32 address = view.u32(directory);
    const quint32 size = view.u32(directory + 4);
    if (size == 0)
        return true;
    for (quint16 i = 0; i < headers.sectionCount; ++i) {
        const quint64 section = headers.sectionTable + i * sectionHeaderSize;
        const quint32 virtualSize = view.u32(section + 8);
        const quint64 virtualAddress = view.u32(section + 12);
        const quint32 rawSize = view.u32(section + 16);
        const quint64 rawPointer = view.u32(section + 20);
        const quint64 sectionSize = virtualSize ? virtualSize : rawSize;
        if (address < virtualAddress || address >= virtualAddress + sectionSize)
            continue;
        *position = address - virtualAddress + rawPointer;
        if (view.contains(*position, size) && size >= debugEntrySize) {
            *entryCount = size / debugEntrySize;
            return true;
        }
        *errorMessage = tr("Debug directory corrupted.");
        return false;
    }
    *errorMessage = tr("Unable to locate debug dir RVA %1/%2.").arg(address).arg(size);
    return false;
}

void collectNames(const PeView &view, quint64 position, quint64 entryCount,
                  QStringList *fileNames)
{
    for (quint64 i = 0; i < entryCount; ++i) {
        const quint64 entry = position + i * debugEntrySize;
        if (view.u32(entry + 12) != codeViewType)
            continue;
        const quint64 size = view.u32(entry + 16);
        const quint64 record = view.u32(entry + 24);
        if (size < 4 || !view.contains(record, size))
            continue;
        const QByteArray signature = view.bytes(record, 4);
        quint64 nameOffset = 0;
        if (signature == "NB10")
            nameOffset = 16;
        else if (signature == "RSDS")
            nameOffset = 24;
        else
            continue;
        if (!view.contains(record, nameOffset + 4))
            continue;
        QByteArray name;
        if (!view.cString(record + nameOffset, maxNameSize, &name) || name.isEmpty())
            continue;
        fileNames->append(QString::fromLocal8Bit(name));
    }
}

} // namespace

bool pdbFilesOfExecutable(const QString &executablePath, QStringList &fileNames,
                          QString *errorMessage)
{
    fileNames.clear();
    QString ignored;
    if (!errorMessage)
        errorMessage = &ignored;
    const QString nativePath = QDir::toNativeSeparators(executablePath);
    QFile file(executablePath);
    const bool isFolder = QFileInfo(file).isDir();
    QString reason;
    // Regular files only: a FIFO would keep the session start waiting for a writer.
    if (isFolder || !Utils::FileReader::openRegularFile(&file, QIODevice::ReadOnly, &reason)) {
        if (isFolder)
            reason = QString::fromLocal8Bit(strerror(EISDIR));
        *errorMessage = tr("Cannot open \"%1\": %2").arg(nativePath, reason);
        return false;
    }
    const qint64 size = file.size();
    const PeView view(&file, quint64(qMax<qint64>(size, 0)));
    NtHeaders headers;
    quint64 position = 0;
    quint64 entryCount = 0;
    bool ok = validateHeaders(view, &headers, errorMessage)
              && locateDebugDirectory(view, headers, &position, &entryCount, errorMessage);
    if (ok && entryCount > 0)
        collectNames(view, position, entryCount, &fileNames);
    file.close();
    return ok;
}

} // namespace Debugger::Internal
