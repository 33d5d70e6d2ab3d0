/*
 * Lays out one buffer in a fixed order: the DOS header at 0, the NT headers at 64 and the
 * section's raw data at 0x200, where the 28-byte directory entries come first and a 64-byte slot
 * per record follows. A test sets the fields of a PeImage and calls build(), which reads them
 * without changing them, so an object can be copied, altered and built again.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

// Writes small PE images: DOS and NT headers, one section holding the debug
// directory and its CodeView records. Fields can be bent to damage the file.
namespace TestLib {

struct PeImage
{
    quint16 dosSignature = 0x5A4D;
    quint16 magic = 0x20B;
    bool debugDirectory = true;
    quint32 debugRva = 0x1000;
    qint64 debugSize = -1; // -1: 28 bytes per entry
    quint32 entryType = 2;
    QList<QPair<QByteArray, QByteArray>> codeViews; // signature, file name

    QByteArray build() const
    {
        const int nt = 64;
        const int optionalSize = magic == 0x10B ? 224 : 240;
        const int sectionTable = nt + 24 + optionalSize;
        const int raw = 0x200;
        // A slot takes an RSDS name of at most 39 bytes: 24 bytes of header, the name and its
        // zero. A longer one would run into the next slot.
        const int recordSize = 64;
        const int entries = codeViews.size();
        const int dataSize = entries * 28 + entries * recordSize + 16;
        QByteArray file(raw + dataSize, '\0');
        auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, file.data() + at); };
        auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, file.data() + at); };
        put16(0, dosSignature);
        put32(60, nt);
        file.replace(nt, 4, QByteArray("PE\0\0", 4));
        put16(nt + 4, magic == 0x10B ? 0x14C : 0x8664);
        put16(nt + 6, 1);
        put16(nt + 20, optionalSize);
        put16(nt + 24, magic);
        if (debugDirectory) {
            // The debug entry is number 6 of the data directories, which start 112 bytes into a
            // 64-bit optional header and 96 into a 32-bit one: 24 + 112 + 6 * 8 = 184.
            const int directory = nt + (magic == 0x20B ? 184 : 168);
            put32(directory, debugRva);
            put32(directory + 4, debugSize >= 0 ? quint32(debugSize) : quint32(entries * 28));
        }
        file.replace(sectionTable, 6, ".rdata");
        put32(sectionTable + 8, dataSize);
        put32(sectionTable + 12, 0x1000);
        put32(sectionTable + 16, dataSize);
        put32(sectionTable + 20, raw);
        for (int i = 0; i < entries; ++i) {
            const int entry = raw + i * 28;
            const int record = raw + entries * 28 + i * recordSize;
            const QByteArray &signature = codeViews.at(i).first;
            const int nameOffset = signature == "NB10" ? 16 : 24;
            const QByteArray name = codeViews.at(i).second;
            put32(entry + 12, entryType);
            put32(entry + 16, quint32(nameOffset + name.size() + 1));
            put32(entry + 20, 0x1000 + record - raw);
            put32(entry + 24, record);
            file.replace(record, 4, signature.left(4));
            file.replace(record + nameOffset, name.size(), name);
        }
        return file;
    }
};

} // namespace TestLib
