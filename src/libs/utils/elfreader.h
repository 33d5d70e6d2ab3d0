#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Utils {

enum DebugSymbolsType {
    UnknownSymbols = 0, // nothing recognised
    LinkedSymbols = 2,  // a debug link to a separate file
    BuildIdSymbols = 4, // a build id
    PlainSymbols = 8,   // DWARF debugging sections
    FastSymbols = 16    // a GDB index
};

class ORBELIN_UTILS_EXPORT ElfSectionHeader
{
public:
    QByteArray name;
    quint32 index = 0; // offset of the name in the section-name string table
    quint32 type = 0;
    quint32 flags = 0; // low 32 bits
    quint64 offset = 0;
    quint64 size = 0;
    quint64 addr = 0;
};

class ORBELIN_UTILS_EXPORT ElfProgramHeader
{
public:
    quint32 type = 0;
    quint64 offset = 0;
    quint64 filesz = 0;
    quint64 memsz = 0;
};

class ORBELIN_UTILS_EXPORT ElfData
{
public:
    int indexOf(const QByteArray &name) const;

    int endian = 0; // 1 little-endian, 2 big-endian
    int elftype = 0;
    int elfmachine = 0;
    int elfclass = 0; // 1 for 32-bit, 2 for 64-bit
    quint64 entryPoint = 0;
    QByteArray debugLink;
    QByteArray buildId; // lower-case hexadecimal
    DebugSymbolsType symbolsType = UnknownSymbols;
    QVector<ElfSectionHeader> sectionHeaders;
    QVector<ElfProgramHeader> programHeaders;
};

// What the notes of a core file say of the process that dumped it.
class ORBELIN_UTILS_EXPORT ElfCoreNotes
{
public:
    QByteArray programName;          // NT_PRPSINFO's pr_fname: at most 15 bytes of it
    QByteArray commandLine;          // NT_PRPSINFO's pr_psargs, cut to 80 bytes
    QVector<QByteArray> mappedFiles; // NT_FILE's names, in the note's order
};

class ElfFile;
class ElfMapper;

// Reads the headers of an ELF file without loading it. Every read stays
// inside the file; a damaged file is reported with the reason.
class ORBELIN_UTILS_EXPORT ElfReader
{
    Q_DECLARE_TR_FUNCTIONS(Utils::ElfReader)

public:
    // The most bytes of one section, note segment or name read into memory.
    static constexpr qint64 maxReadSize = 256 * 1024 * 1024;

    explicit ElfReader(const QString &binary);

    ElfData readHeaders();
    // Null when there is no such section; a mapper with a null start when
    // the section's bytes cannot be had.
    QSharedPointer<ElfMapper> readSection(const QByteArray &sectionName);
    // Empty for a file that is no core; notes that do not fit the file are skipped.
    ElfCoreNotes readCoreNotes();
    QString errorString() const { return m_errorString; }

private:
    enum Result { Ok, NotElf, Corrupt };

    Result readIt();
    Result readSectionHeaders(ElfFile &file, quint64 shoff, quint16 shentsize, quint16 shnum,
                              quint16 shstrndx);
    Result readProgramHeaders(ElfFile &file, quint64 phoff, quint16 phentsize, quint16 phnum);
    Result corrupt(const QString &reason);

    QString m_binary;
    QString m_errorString;
    ElfData m_elfData;
};

// A section's bytes, copied out of the file when the section was asked for:
// a file that is rebuilt or cut meanwhile leaves them as they were.
class ORBELIN_UTILS_EXPORT ElfMapper
{
public:
    QByteArray raw;
    const char *start = nullptr; // into raw; null when the bytes cannot be had
    quint64 fdlen = 0;
    // Why the file could not be read, for a file that is there but refused.
    QString errorString;
};

} // namespace Utils
