#include "peutils.h"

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

QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::PeUtils", text);
}

// A read-only view of the mapped file; every read checks offset + size in
// 64 bits against its length, so no header value can lead outside.
class PeView
{
public:
    PeView(const uchar *data, quint64 size) : m_data(data), m_size(size) {}

    bool contains(quint64 offset, quint64 size) const
    {
        return offset <= m_size && size <= m_size - offset;
    }

    quint16 u16(quint64 offset) const
    {
        return quint16(m_data[offset] | (m_data[offset + 1] << 8));
    }

    quint32 u32(quint64 offset) const
    {
        return quint32(m_data[offset]) | (quint32(m_data[offset + 1]) << 8)
               | (quint32(m_data[offset + 2]) << 16) | (quint32(m_data[offset + 3]) << 24);
    }

    // The zero-terminated text at offset; false when the zero lies outside.
    bool cString(quint64 offset, QByteArray *text) const
    {
        for (quint64 i = offset; i < m_size; ++i) {
            if (m_data[i] == 0) {
                *text = QByteArray(reinterpret_cast<const char *>(m_data + offset),
                                   int(i - offset));
                return true;
            }
        }
        return false;
    }

    QByteArray bytes(quint64 offset, int size) const
    {
        return QByteArray(reinterpret_cast<const char *>(m_data + offset), size);
    }

private:
    const uchar *m_data;
    quint64 m_size;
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
        if (!view.cString(record + nameOffset, &name) || name.isEmpty())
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
    if (isFolder || !file.open(QIODevice::ReadOnly)) {
        const QString reason = isFolder ? QString::fromLocal8Bit(strerror(EISDIR))
                                        : file.errorString();
        *errorMessage = tr("Cannot open \"%1\": %2").arg(nativePath, reason);
        return false;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        // Nothing to map; an empty file is no PE image.
        *errorMessage = tr("DOS header check failed.");
        return false;
    }
    uchar *data = file.map(0, size);
    if (!data) {
        *errorMessage = tr("Cannot map \"%1\": %2").arg(nativePath, file.errorString());
        return false;
    }
    const PeView view(data, quint64(size));
    NtHeaders headers;
    quint64 position = 0;
    quint64 entryCount = 0;
    bool ok = validateHeaders(view, &headers, errorMessage)
              && locateDebugDirectory(view, headers, &position, &entryCount, errorMessage);
    if (ok && entryCount > 0)
        collectNames(view, position, entryCount, &fileNames);
    file.unmap(data);
    file.close();
    return ok;
}

} // namespace Debugger::Internal
