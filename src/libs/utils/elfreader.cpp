/*
 * Parses the headers of an ELF file, and on request copies out one section or the notes of a core
 * dump. The public calls of ElfReader go through readIt, which checks the file header and then
 * fills m_elfData from the section and program header tables; readSection and readCoreNotes open
 * the file again for the contents those tables point to. ElfFile supplies the bytes, checking each
 * range against the size found on opening, and FieldReader decodes them by the class and byte
 * order in ElfData, so these two must be set first. Failures in the headers end up in
 * m_errorString.
 */
#include "elfreader.h"

#include "filereader.h"
#include "orbassert.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <new>

namespace Utils {

static const quint32 sectionTypeNoBits = 8; // SHT_NOBITS: occupies no file space
static const int elfTypeCore = 4;           // ET_CORE
static const quint32 segmentTypeNote = 4;   // PT_NOTE
static const quint32 noteTypePrPsInfo = 3;  // NT_PRPSINFO
static const quint32 noteTypeFile = 0x46494c45; // NT_FILE

// True when [pos, pos + length) lies inside a buffer of the given size.
static bool fits(quint64 pos, quint64 length, quint64 size)
{
    // The subtraction cannot wrap once pos <= size holds, whereas pos + length could. For size
    // 100, pos 90 and length 20 the test is 20 <= 10, hence false.
    return pos <= size && length <= size - pos;
}

// Reads fields in the file's byte order, advancing over them.
class FieldReader
{
public:
    // No length is passed and none is checked: the caller must have made sure that all the bytes
    // it is going to read are there.
    FieldReader(const char *data, const ElfData &elf)
        : m_data(reinterpret_cast<const uchar *>(data)),
          m_bigEndian(elf.endian == 2),
          m_is64Bit(elf.elfclass == 2)
    {}

    template<typename T>
    T get()
    {
        const T value = m_bigEndian ? qFromBigEndian<T>(m_data + m_pos)
                                    : qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return value;
    }

    // Addresses, offsets and sizes take 8 bytes in a 64-bit file and 4 in a 32-bit one; the narrow
    // form is widened so that callers handle one type.
    quint64 address() { return m_is64Bit ? get<quint64>() : get<quint32>(); }
    void skip(int bytes) { m_pos += bytes; }
    int position() const { return m_pos; }

private:
    const uchar *m_data;
    const bool m_bigEndian;
    const bool m_is64Bit;
    int m_pos = 0;
};

// The bytes each layout takes of the fields that are read.
static quint64 sectionHeaderBytes(bool is64Bit) { return is64Bit ? 40 : 24; }
// For 64-bit, type and flags of 4 bytes each and five fields of 8 make 48; for 32-bit, the type
// and five fields of 4 make 24. The parse functions must not read beyond these counts, as only so
// many bytes are checked.
static quint64 programHeaderBytes(bool is64Bit) { return is64Bit ? 48 : 24; }

// The calls must follow the order of the fields in the file. The name stays empty here, because
// the header holds just an offset into the string table; readSectionHeaders looks it up.
static ElfSectionHeader parseSectionHeader(const char *data, const ElfData &elf)
{
    FieldReader r(data, elf);
    ElfSectionHeader sh;
    sh.index = r.get<quint32>();
    sh.type = r.get<quint32>();
    // Read at full width and narrowed afterwards, so that the reader advances over all 8 bytes of
    // a 64-bit field.
    sh.flags = quint32(r.address());
    sh.addr = r.address();
    sh.offset = r.address();
    sh.size = r.address();
    return sh;
}

static ElfProgramHeader parseProgramHeader(const char *data, const ElfData &elf)
{
    FieldReader r(data, elf);
    ElfProgramHeader ph;
    ph.type = r.get<quint32>();
    // The 64-bit layout has the flags right after the type; in the 32-bit one they come after the
    // memory size, past the last field read.
    if (elf.elfclass == 2)
        r.skip(4); // flags
    ph.offset = r.address();
    r.address(); // virtual address
    r.address(); // physical address
    ph.filesz = r.address();
    ph.memsz = r.address();
    return ph;
}

// A NUL-terminated text that must end inside the buffer.
static bool readCString(const char *data, quint64 pos, quint64 size, QByteArray *text)
{
    if (pos >= size)
        return false;
    // The search is limited to the rest of the buffer, so a text without its NUL is refused
    // instead of being read past the end.
    const void *end = std::memchr(data + pos, 0, size - pos);
    if (!end)
        return false;
    const qint64 length = static_cast<const char *>(end) - (data + pos);
    if (length > std::numeric_limits<int>::max())
        return false;
    *text = QByteArray(data + pos, int(length));
    return true;
}

// The reader's file, read by ranges through its descriptor instead of being
// mapped: a file cut while it is read (a relink during a debug session) gives
// short reads and an error, never a fault on a vanished page.
class ElfFile
{
public:
    // A missing file is no damaged one: *errorString stays empty for it.
    bool open(const QString &fileName, QString *errorString);
    // The size when opened; every range asked for is checked against it.
    quint64 size() const { return m_size; }
    // The bytes [pos, pos + length) of a small range, valid until the next
    // call; null when they are not (or no longer) in the file.
    const char *bytes(quint64 pos, quint64 length);
    // A NUL-terminated text that must end inside the file.
    bool readCString(quint64 pos, QByteArray *text);
    // The bytes [pos, pos + length) whole, or false.
    bool read(quint64 pos, quint64 length, QByteArray *data);

private:
    // Returns the number of bytes read, which may be fewer than asked, or -1 if the position
    // cannot be reached.
    qint64 readAt(quint64 pos, char *data, quint64 length);

    static constexpr quint64 windowSize = 16 * 1024;
    QFile m_file;
    quint64 m_size = 0;
    // The last range read, so that neighbouring headers cost one read.
    QByteArray m_window;
    quint64 m_windowPos = 0;
};

bool ElfFile::open(const QString &fileName, QString *errorString)
{
    m_file.setFileName(fileName);
    QString reason;
    if (!FileReader::openRegularFile(&m_file, QIODevice::Unbuffered, &reason)) {
        // Anything else that is no regular file is refused, not waited on.
        if (QFileInfo::exists(fileName)) {
            *errorString = FileReader::tr("Cannot open %1 for reading: %2")
                               .arg(QDir::toNativeSeparators(fileName), reason);
        }
        return false;
    }
    // A negative size would turn into a huge unsigned one and let every range pass.
    m_size = quint64(qMax<qint64>(0, m_file.size()));
    return true;
}

qint64 ElfFile::readAt(quint64 pos, char *data, quint64 length)
{
    if (pos > quint64(std::numeric_limits<qint64>::max()) || !m_file.seek(qint64(pos)))
        return -1;
    return m_file.read(data, qint64(length));
}

const char *ElfFile::bytes(quint64 pos, quint64 length)
{
    if (!fits(pos, length, m_size))
        return nullptr;
    // The range is already in the window. After a read at 64 that filled 16384 bytes, a 40-byte
    // header at 104 is served from here, at offset 40.
    if (pos >= m_windowPos && fits(pos - m_windowPos, length, quint64(m_window.size())))
        return m_window.constData() + (pos - m_windowPos);

    // Reads ahead to a full window, but not past the end: at 9000 in a file of 10000 bytes, a
    // request for 40 gets 1000. As the range fits the file, the result is never below length.
    const quint64 wanted = qMin(qMax(length, windowSize), m_size - pos);
    if (wanted > quint64(ElfReader::maxReadSize))
        return nullptr;
    m_window.resize(int(wanted));
    // A short read is good enough as long as it covers the requested range.
    const qint64 got = readAt(pos, m_window.data(), wanted);
    if (got < 0 || quint64(got) < length) {
        // The old content was overwritten above, so the window must not be matched against its
        // former position.
        m_window.clear();
        return nullptr;
    }
    // Cut to what arrived, or a later call would take the unread rest of the buffer for file
    // content.
    m_window.resize(int(got));
    m_windowPos = pos;
    return m_window.constData();
}

// Collects the text window by window, so it may be longer than one window. If it returns false,
// *text can hold the part gathered so far.
bool ElfFile::readCString(quint64 pos, QByteArray *text)
{
    text->clear();
    while (const char *data = bytes(pos, 1)) {
        // Worked out after bytes(), which may have moved the window. With a window of 16384 bytes
        // from 0 and pos 16380, 4 bytes are available; if none is NUL, the loop goes on at 16384.
        // At least one byte is available each time, so the loop advances until bytes() fails at
        // the end of the file.
        const quint64 available = m_windowPos + quint64(m_window.size()) - pos;
        const void *end = std::memchr(data, 0, size_t(available));
        const quint64 taken = end ? quint64(static_cast<const char *>(end) - data) : available;
        // Keeps a text that lacks its NUL from pulling a large file into memory.
        if (quint64(text->size()) + taken > quint64(ElfReader::maxReadSize))
            return false;
        // Must be copied before the next bytes() call, which may replace the buffer data points
        // into.
        text->append(data, int(taken));
        if (end)
            return true;
        pos += taken;
    }
    return false;
}

// Goes past the window straight into the caller's array, so pointers from bytes() stay valid.
bool ElfFile::read(quint64 pos, quint64 length, QByteArray *data)
{
    data->clear();
    if (!fits(pos, length, m_size) || length > quint64(std::numeric_limits<int>::max()))
        return false;
    // A length that fits the file may still be too much for memory; that becomes an ordinary
    // failure.
    try {
        data->resize(int(length));
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Fewer bytes than asked: the file was cut since it was opened.
    if (readAt(pos, data->data(), length) != qint64(length)) {
        data->clear();
        return false;
    }
    return true;
}

// Returns the first match in table order, or -1.
int ElfData::indexOf(const QByteArray &name) const
{
    for (int i = 0; i < sectionHeaders.size(); ++i) {
        if (sectionHeaders.at(i).name == name)
            return i;
    }
    return -1;
}

ElfReader::ElfReader(const QString &binary) : m_binary(binary)
{
}

// The result code is dropped here, so a failure shows only in errorString(), which stays empty if
// the file does not exist.
ElfData ElfReader::readHeaders()
{
    readIt();
    return m_elfData;
}

QSharedPointer<ElfMapper> ElfReader::readSection(const QByteArray &sectionName)
{
    readIt();
    const int index = m_elfData.indexOf(sectionName);
    if (index < 0)
        return QSharedPointer<ElfMapper>();

    QSharedPointer<ElfMapper> mapper(new ElfMapper);
    ElfFile file;
    if (!file.open(m_binary, &mapper->errorString))
        return mapper;

    const ElfSectionHeader &section = m_elfData.sectionHeaders.at(index);
    // Such a section has a size but no bytes in the file, so the mapper goes back with a null
    // start and no error.
    if (section.type == sectionTypeNoBits)
        return mapper;
    // Only a section that really lies in the file is called too large. One with a wild size
    // reaches the read below, fails there and is reported as damage.
    if (fits(section.offset, section.size, file.size())
            && section.size > quint64(maxReadSize)) {
        mapper->errorString = tr("Cannot read section %1 of %2: it is larger than %3 bytes")
                                  .arg(QString::fromLatin1(sectionName),
                                       QDir::toNativeSeparators(m_binary),
                                       QString::number(maxReadSize));
        return mapper;
    }
    if (!file.read(section.offset, section.size, &mapper->raw)) {
        corrupt(tr("data of section %1 behind end of file")
                    .arg(QString::fromLatin1(sectionName)));
        return mapper;
    }
    // Points into raw, so raw must not be changed while start is in use.
    mapper->start = mapper->raw.constData();
    mapper->fdlen = section.size;
    return mapper;
}

// NT_PRPSINFO ends in pr_fname[16] and pr_psargs[80] on every architecture;
// what comes before differs.
static void readPrPsInfo(const char *desc, quint64 size, ElfCoreNotes *notes)
{
    // 96 is 16 + 80. Counting from the end makes the differing front part irrelevant: in a
    // descriptor of 136 bytes the name starts at 40 and the arguments at 56. A field filled to its
    // last byte has no NUL, which is why both lengths are bounded.
    if (size < 96)
        return;
    const char *fname = desc + size - 96;
    const char *psargs = desc + size - 80;
    notes->programName = QByteArray(fname, int(qstrnlen(fname, 16)));
    notes->commandLine = QByteArray(psargs, int(qstrnlen(psargs, 80)));
}

// NT_FILE: a count, the page size, count (start, end, offset) triples, then
// count NUL-terminated names.
static void readMappedFiles(const char *desc, quint64 size, const ElfData &elf,
                            ElfCoreNotes *notes)
{
    const quint64 word = elf.elfclass == 2 ? 8 : 4;
    // The count and the page size must be there before they can be read or subtracted below.
    if (size < 2 * word)
        return;
    FieldReader r(desc, elf);
    const quint64 count = r.address();
    // Dividing the room left avoids a product that a wild count could overflow. In a 64-bit note
    // of 100 bytes, (100 - 16) / 24 allows at most 3 triples.
    if (count > (size - 2 * word) / (3 * word))
        return;
    // Start of the names: with 2 triples in a 64-bit note, 16 + 48 = 64.
    quint64 pos = 2 * word + count * 3 * word;
    for (quint64 i = 0; i < count; ++i) {
        QByteArray name;
        // An unterminated name ends the list; the names before it are kept.
        if (!readCString(desc, pos, size, &name))
            return;
        pos += quint64(name.size()) + 1;
        notes->mappedFiles.append(name);
    }
}

ElfCoreNotes ElfReader::readCoreNotes()
{
    ElfCoreNotes notes;
    if (readIt() != Ok || m_elfData.elftype != elfTypeCore)
        return notes;
    ElfFile file;
    QString ignored;
    if (!file.open(m_binary, &ignored))
        return notes;

    QByteArray bytes;
    for (const ElfProgramHeader &ph : qAsConst(m_elfData.programHeaders)) {
        // A segment that is too large or cannot be read is skipped, and the others still count.
        // The size is tested first, so no oversized read is tried.
        if (ph.type != segmentTypeNote || ph.filesz > quint64(maxReadSize)
                || !file.read(ph.offset, ph.filesz, &bytes)) {
            continue;
        }
        const char *segment = bytes.constData();
        // Each note: name size, descriptor size, type, then the name and the
        // descriptor, each padded to four bytes.
        quint64 pos = 0;
        // The three leading words are 32 bits wide in both classes. Each round moves on by at
        // least 12 bytes, so the loop ends even when both sizes are zero.
        while (fits(pos, 12, ph.filesz)) {
            FieldReader r(segment + pos, m_elfData);
            const quint64 nameSize = r.get<quint32>();
            const quint64 descSize = r.get<quint32>();
            const quint32 type = r.get<quint32>();
            const quint64 namePos = pos + 12;
            // Rounds up to a multiple of four: "CORE" with its NUL has size 5, so the descriptor
            // starts 8 bytes after namePos. The 64-bit type keeps a size near the 32-bit limit
            // from wrapping.
            const quint64 descPos = namePos + ((nameSize + 3) & ~quint64(3));
            // With a wrong size the start of the next note is unknown too, so the rest of the
            // segment is given up.
            if (!fits(namePos, nameSize, ph.filesz) || !fits(descPos, descSize, ph.filesz))
                break;
            // The stored size counts the closing NUL, which would make the comparison below fail
            // if it were kept.
            const QByteArray name(segment + namePos, int(qstrnlen(segment + namePos, nameSize)));
            // Note types are numbered separately for each owner name, so the type means nothing
            // until the name matches.
            if (name == "CORE") {
                if (type == noteTypePrPsInfo)
                    readPrPsInfo(segment + descPos, descSize, &notes);
                else if (type == noteTypeFile)
                    readMappedFiles(segment + descPos, descSize, m_elfData, &notes);
            }
            pos = descPos + ((descSize + 3) & ~quint64(3));
        }
    }
    return notes;
}

// Sets the message and returns the code, so that a failed check can leave its function in a single
// statement.
ElfReader::Result ElfReader::corrupt(const QString &reason)
{
    m_errorString = tr("\"%1\" is an invalid ELF object (%2)")
                        .arg(QDir::toNativeSeparators(m_binary), reason);
    return Corrupt;
}

ElfReader::Result ElfReader::readIt()
{
    // The tables serve as the cache: with an entry in either, the file is not parsed again.
    if (!m_elfData.sectionHeaders.isEmpty() || !m_elfData.programHeaders.isEmpty())
        return Ok;

    ElfFile file;
    QString openError;
    if (!file.open(m_binary, &openError)) {
        m_errorString = openError;
        return Corrupt;
    }

    const quint64 fdlen = file.size();
    // Null also for a file cut since it was opened.
    const char *header = file.bytes(0, 64);
    if (!header) {
        m_errorString = tr("\"%1\" is not an ELF object (file too small)")
                            .arg(QDir::toNativeSeparators(m_binary));
        return NotElf;
    }
    // The literal is split because the hex escape would otherwise take in the E, itself a hex
    // digit.
    if (std::memcmp(header, "\x7f" "ELF", 4) != 0) {
        m_errorString = tr("\"%1\" is not an ELF object").arg(QDir::toNativeSeparators(m_binary));
        return NotElf;
    }

    m_elfData.elfclass = uchar(header[4]);
    if (m_elfData.elfclass != 1 && m_elfData.elfclass != 2)
        return corrupt(tr("odd cpu architecture"));
    const bool is64Bit = m_elfData.elfclass == 2;

    m_elfData.endian = uchar(header[5]);
    if (m_elfData.endian != 1 && m_elfData.endian != 2)
        return corrupt(tr("odd endianness"));

    // The whole file header fits in the 64 bytes checked above.
    FieldReader r(header, m_elfData);
    // The 16 identification bytes include the magic, class and byte order already examined.
    r.skip(16);
    m_elfData.elftype = r.get<quint16>();
    m_elfData.elfmachine = r.get<quint16>();
    r.skip(4); // version
    m_elfData.entryPoint = r.address();
    const quint64 phoff = r.address();
    const quint64 shoff = r.address();
    r.skip(4); // flags
    // Named as in the ELF standard.
    const quint16 e_ehsize = r.get<quint16>();
    const quint16 e_phentsize = r.get<quint16>();
    const quint16 e_phnum = r.get<quint16>();
    const quint16 e_shentsize = r.get<quint16>();
    const quint16 e_shnum = r.get<quint16>();
    const quint16 e_shstrndx = r.get<quint16>();

    if (e_ehsize > fdlen)
        return corrupt(tr("unexpected e_shsize"));
    ORB_CHECK(e_phentsize == (is64Bit ? 56 : 32));
    if (e_shentsize % 4)
        return corrupt(tr("unexpected e_shentsize"));
    // The 64-bit sum is 16 + 2 + 2 + 4 + 3 * 8 + 4 + 6 * 2 = 64; with addresses of 4 bytes it is
    // 52.
    ORB_CHECK(r.position() == (is64Bit ? 64 : 52));

    // The cast matters: two 16-bit values are multiplied as int, and 65535 * 65535 does not fit in
    // one.
    if (quint64(e_shnum) * e_shentsize > fdlen) {
        return corrupt(tr("announced %n sections, each %1 bytes, exceed file size", nullptr,
                          e_shnum).arg(e_shentsize));
    }

    // An offset of zero means that the file has no such table. The calls below may replace the
    // window that header points into, so all its fields have to be copied by now.
    if (shoff) {
        const Result result = readSectionHeaders(file, shoff, e_shentsize, e_shnum, e_shstrndx);
        if (result != Ok)
            return result;
    }
    if (phoff)
        return readProgramHeaders(file, phoff, e_phentsize, e_phnum);
    return Ok;
}

ElfReader::Result ElfReader::readSectionHeaders(ElfFile &file, quint64 shoff, quint16 shentsize,
                                                quint16 shnum, quint16 shstrndx)
{
    const quint64 fdlen = file.size();
    const quint64 headerBytes = sectionHeaderBytes(m_elfData.elfclass == 2);
    // Checking shoff first keeps the sums below from wrapping.
    const quint64 strtabHeaderPos = shoff + quint64(shentsize) * shstrndx;
    const char *strtabHeader = shoff > fdlen ? nullptr : file.bytes(strtabHeaderPos, headerBytes);
    if (!strtabHeader) {
        return corrupt(tr("section header %1 of %2 behind end of file")
                           .arg(shstrndx).arg(shnum));
    }
    // Parsed at once, as the pointer lasts only until the next read through the window.
    const ElfSectionHeader strtab = parseSectionHeader(strtabHeader, m_elfData);
    if (strtab.offset == 0 || !fits(strtab.offset, shentsize + 1ull, fdlen)) {
        return corrupt(tr("string table seems to be at 0x%1")
                           .arg(QString::number(strtabHeaderPos, 16)));
    }

    // Entries are shentsize apart, though only headerBytes of each are read: with 64-byte entries,
    // number 2 starts at shoff + 128.
    for (int i = 0; i < shnum; ++i) {
        const quint64 headerPos = shoff + quint64(shentsize) * i;
        const char *header = file.bytes(headerPos, headerBytes);
        if (!header)
            return corrupt(tr("section header %1 of %2 behind end of file").arg(i).arg(shnum));
        ElfSectionHeader sh = parseSectionHeader(header, m_elfData);
        // May move the window and leave header dangling; sh already holds its own copies of the
        // fields.
        if (!file.readCString(strtab.offset + sh.index, &sh.name))
            return corrupt(tr("section name %1 of %2 behind end of file").arg(i).arg(shnum));

        // Each match overwrites symbolsType, so the last of these sections in table order decides.
        if (sh.name == ".gdb_index") {
            m_elfData.symbolsType = FastSymbols;
        } else if (sh.name == ".debug_info") {
            m_elfData.symbolsType = PlainSymbols;
        } else if (sh.name == ".gnu_debuglink") {
            // The section starts with the file name; the padding and checksum after its NUL are
            // not read.
            if (!file.readCString(sh.offset, &m_elfData.debugLink))
                return corrupt(tr("debug link behind end of file"));
            m_elfData.symbolsType = LinkedSymbols;
        } else if (sh.name == ".note.gnu.build-id") {
            m_elfData.symbolsType = BuildIdSymbols;
            // 12 bytes of note header and 4 of name make 16, so a 36-byte section holds a 20-byte
            // id, or 40 hex digits. The test also keeps the subtraction below from wrapping.
            if (sh.size > 16) {
                // Skip the note's header and its "GNU" name.
                QByteArray id;
                // fits() comes first so that adding 16 to the offset cannot wrap.
                if (!fits(sh.offset, sh.size, fdlen) || !file.read(sh.offset + 16, sh.size - 16, &id))
                    return corrupt(tr("build id behind end of file"));
                m_elfData.buildId = id.toHex();
            }
        }
        // Appended in table order and only after its checks have passed, so a header that fails
        // them is not added.
        m_elfData.sectionHeaders.append(sh);
    }
    return Ok;
}

ElfReader::Result ElfReader::readProgramHeaders(ElfFile &file, quint64 phoff, quint16 phentsize,
                                                quint16 phnum)
{
    const quint64 headerBytes = programHeaderBytes(m_elfData.elfclass == 2);
    for (int i = 0; i < phnum; ++i) {
        // Steps by the entry size the file states, 56 in the usual 64-bit case, not by the 48
        // bytes that are read.
        const quint64 headerPos = phoff + quint64(phentsize) * i;
        const char *header = phoff > file.size() ? nullptr : file.bytes(headerPos, headerBytes);
        if (!header)
            return corrupt(tr("program header %1 of %2 behind end of file").arg(i).arg(phnum));
        m_elfData.programHeaders.append(parseProgramHeader(header, m_elfData));
    }
    return Ok;
}

} // namespace Utils
