/*
 * Checks ElfReader against /bin/ls, with readelf giving the expected values, against small images
 * made by ElfWriter, and against the odd files that testlib creates. ElfWriter::build() lays out a
 * valid image and records where its parts lie; a case then overwrites single fields of that image
 * with put(), so the recorded positions are valid only after build(). The bytes go to a file in a
 * temporary directory shared by the cases, the reader opens it by path, and the headers, sections
 * or notes it returns are compared together with its error string.
 */
#include <testlib/hostilefiles.h>

#include <utils/elfreader.h>

#include <QtEndian>
#include <QtTest>

#include <testlib/requiretool.h>

using namespace Utils;

// QFETCH and addColumn need the type to be known as a metatype, and the macro has to stand outside
// of any namespace.
Q_DECLARE_METATYPE(Utils::DebugSymbolsType)

namespace {

// Writes small ELF files: header, one program header, section data, the
// section-name table and the section header table, in that order.
class ElfWriter
{
public:
    ElfWriter(bool is64Bit, bool bigEndian) : m_is64Bit(is64Bit), m_bigEndian(bigEndian) {}

    // The type defaults to 1, a section with data in the file. Sections appear in the image in the
    // order of these calls, starting at index 1.
    void addSection(const QByteArray &name, const QByteArray &data, quint32 type = 1)
    {
        m_sections.append({name, data, type});
    }

    // Builds the name table first, since the headers need its offsets, then appends the data and a
    // zeroed header table, and fills in the headers once the positions are known. For the 64-bit
    // standardWriter, data starts at 64 + 56 = 120: .text at 120, .data at 125, .bss and the
    // 28-byte name table both at 135. The header table follows at 163 and, with 5 * 64 bytes, ends
    // the file at 483.
    QByteArray build()
    {
        // The leading NUL makes offset 0 the empty name, which the null section uses. For
        // standardWriter the names then start at 1, 7, 13 and 18.
        QByteArray shstrtab(1, '\0');
        QVector<quint32> nameOffsets{0};
        for (const Section &section : qAsConst(m_sections)) {
            nameOffsets.append(quint32(shstrtab.size()));
            shstrtab += section.name + '\0';
        }
        nameOffsets.append(quint32(shstrtab.size()));
        shstrtab += QByteArray(".shstrtab") + '\0';

        QByteArray bytes(headerSize() + phentsize(), '\0');
        // Starting over with the null section's entry keeps the list indexed by section number,
        // also when build() is called again.
        dataOffsets = {0};
        for (const Section &section : qAsConst(m_sections)) {
            dataOffsets.append(quint64(bytes.size()));
            bytes += section.data;
        }
        dataOffsets.append(quint64(bytes.size()));
        bytes += shstrtab;
        shoff = quint64(bytes.size());
        // Two more than the added sections: the null section in front and the name table at the
        // end, which is why the latter has index shnum - 1.
        shnum = m_sections.size() + 2;
        shstrndx = shnum - 1;
        bytes += QByteArray(shnum * shentsize(), '\0');

        bytes[0] = 0x7f;
        bytes[1] = 'E';
        bytes[2] = 'L';
        bytes[3] = 'F';
        bytes[4] = m_is64Bit ? 2 : 1;
        bytes[5] = m_bigEndian ? 2 : 1;
        bytes[6] = 1;
        put(&bytes, 16, 2, 2); // executable
        put(&bytes, 18, machine, 2);
        put(&bytes, 20, 1, 4);
        // The entry point and the two table offsets are as wide as an address, so the position of
        // what follows them depends on the class.
        const int a = addressSize();
        put(&bytes, 24, entry, a);
        put(&bytes, 24 + a, headerSize(), a);
        put(&bytes, 24 + 2 * a, shoff, a);
        // Three address-wide fields from 24 on and the four bytes of e_flags come before the
        // 16-bit sizes, which gives 52 for 64-bit files and 40 for 32-bit ones.
        const int sizes = 28 + 3 * a;
        put(&bytes, sizes, headerSize(), 2);
        put(&bytes, sizes + 2, phentsize(), 2);
        put(&bytes, sizes + 4, 1, 2);
        put(&bytes, sizes + 6, shentsize(), 2);
        put(&bytes, sizes + 8, shnum, 2);
        put(&bytes, sizes + 10, shstrndx, 2);

        // One loadable segment over the whole file.
        const int ph = headerSize();
        put(&bytes, ph, 1, 4);
        // The 64-bit layout has the segment's flags right after its type, the 32-bit one has them
        // further back. From phFields on, both hold offset, two addresses, file size and memory
        // size, each of them a bytes wide.
        const int phFields = m_is64Bit ? ph + 8 : ph + 4;
        put(&bytes, phFields, 0, a);
        put(&bytes, phFields + 3 * a, bytes.size(), a);
        // The memory size differs from the file size so that a reader mixing up the two fields is
        // noticed.
        put(&bytes, phFields + 4 * a, bytes.size() + 0x100, a);

        // Header 0 stays all zero as the null section. Header i belongs to m_sections.at(i - 1),
        // except for the last one, which describes the name table.
        for (int i = 1; i < shnum; ++i) {
            const bool isStrtab = i == shstrndx;
            const quint64 pos = sectionHeaderPos(i);
            put(&bytes, pos, nameOffsets.at(i), 4);
            put(&bytes, pos + 4, isStrtab ? 3 : m_sections.at(i - 1).type, 4);
            put(&bytes, pos + 8, isStrtab ? 0 : 0x6, a); // alloc, exec
            // Each added section gets an address of its own, 0x1000 for the first and 0x2000 for
            // the second, so that a header read from the wrong slot shows.
            put(&bytes, pos + 8 + a, isStrtab ? 0 : 0x1000 * i, a);
            put(&bytes, sectionOffsetField(i), dataOffsets.at(i), a);
            put(&bytes, sectionOffsetField(i) + a,
                isStrtab ? shstrtab.size() : m_sections.at(i - 1).data.size(), a);
        }
        return bytes;
    }

    // Writes in the writer's byte order and cuts the value to the given size; sizes other than 2
    // and 4 write eight bytes. The position is not checked, so the field must lie inside the
    // array. Taking data() detaches the array, which is why patching a copy leaves the image it
    // was copied from unchanged.
    void put(QByteArray *bytes, quint64 pos, quint64 value, int size) const
    {
        uchar *p = reinterpret_cast<uchar *>(bytes->data()) + pos;
        switch (size) {
        case 2: m_bigEndian ? qToBigEndian(quint16(value), p) : qToLittleEndian(quint16(value), p);
            break;
        case 4: m_bigEndian ? qToBigEndian(quint32(value), p) : qToLittleEndian(quint32(value), p);
            break;
        default: m_bigEndian ? qToBigEndian(value, p) : qToLittleEndian(value, p);
        }
    }

    int addressSize() const { return m_is64Bit ? 8 : 4; }
    int headerSize() const { return m_is64Bit ? 64 : 52; }
    int phentsize() const { return m_is64Bit ? 56 : 32; }
    int shentsize() const { return m_is64Bit ? 64 : 40; }
    quint64 sectionHeaderPos(int i) const { return shoff + quint64(i) * shentsize(); }
    // The section's name and type take 4 bytes each and its flags and address one address width
    // each, so the offset field is at 24 in a 64-bit header and at 16 in a 32-bit one. The size
    // field follows one address width later.
    quint64 sectionOffsetField(int i) const { return sectionHeaderPos(i) + 8 + 2 * addressSize(); }
    // Takes a HeaderField. For a 64-bit file, ShNum gives 28 + 24 + 2 * 4 = 60.
    int fieldOfHeader(int sizeIndex) const { return 28 + 3 * addressSize() + 2 * sizeIndex; }

    quint64 entry = 0x401000;
    // The value for x86-64. The reader is expected to report the number as it stands in the file.
    quint16 machine = 62;
    // Layout of the last build; index 0 is the null section.
    quint64 shoff = 0;
    int shnum = 0;
    int shstrndx = 0;
    QVector<quint64> dataOffsets;

private:
    struct Section
    {
        QByteArray name;
        QByteArray data;
        quint32 type;
    };

    const bool m_is64Bit;
    const bool m_bigEndian;
    QVector<Section> m_sections;
};

// The order is that of the 16-bit fields at the end of the ELF header, because fieldOfHeader()
// uses the values as indexes. Reordering them would make the cases overwrite other fields than
// they mean.
enum HeaderField { EhSize, PhEntSize, PhNum, ShEntSize, ShNum, ShStrNdx };

// Three 32-bit numbers, the name's size, the id's size and the type, come before the name with its
// NUL and the id. They are little-endian whatever the byte order of the file the note is put in.
// An id of one byte gives a note of 12 + 4 + 1 = 17 bytes.
QByteArray buildIdNote(const QByteArray &id)
{
    QByteArray note(12, '\0');
    qToLittleEndian(quint32(4), note.data());
    qToLittleEndian(quint32(id.size()), note.data() + 4);
    qToLittleEndian(quint32(3), note.data() + 8);
    return note + QByteArray("GNU", 4) + id;
}

// A note as a core holds it: the name "CORE", both parts padded to four bytes.
QByteArray coreNote(const ElfWriter &writer, quint32 type, QByteArray desc, quint32 descSize)
{
    QByteArray note(12, '\0');
    // The announced name size is 5, "CORE" with its NUL, while the name takes 8 bytes with
    // padding; a reader has to round up to find the description.
    writer.put(&note, 0, 5, 4);
    // The size comes from the caller and not from desc, so that a note can announce more than it
    // holds.
    writer.put(&note, 4, descSize, 4);
    writer.put(&note, 8, type, 4);
    while (desc.size() % 4)
        desc += '\0';
    return note + QByteArray("CORE\0\0\0\0", 8) + desc;
}

const QByteArray textBytes = QByteArray::fromHex("554889e5c3");

// With the null section and the name table this makes five section headers, with .data at index 2.
// Type 8 marks .bss as a section without data in the file.
ElfWriter standardWriter(bool is64Bit, bool bigEndian)
{
    ElfWriter writer(is64Bit, bigEndian);
    writer.addSection(".text", textBytes);
    writer.addSection(".data", "0123456789");
    writer.addSection(".bss", QByteArray(), 8);
    return writer;
}

} // namespace

class tst_ElfReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void systemBinary();
    void truncatedSystemBinary();
    void truncatedMeanwhile_data();
    void truncatedMeanwhile();
    void layout_data();
    void layout();
    void symbolsType_data();
    void symbolsType();
    void noSectionHeaders();
    void invalidFiles_data();
    void invalidFiles();
    void missingFile();
    void coreNotes_data();
    void coreNotes();
    void hostileFile_data();
    void hostileFile();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    static QString readelf(const QStringList &arguments);

    // Files are named after the data row where there is one. A second file of the same name would
    // replace the first, so rows and fixed names have to differ if both files are needed.
    QTemporaryDir m_dir;
};

void tst_ElfReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Returns an empty path if the file cannot be opened or takes fewer bytes than given, which the
// callers check. The QFile is closed on return, so the bytes are written out before a reader opens
// the path.
QString tst_ElfReader::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// An empty result stands for a tool that is not there, does not finish in time or fails. The
// option -W keeps each entry on one line, which the patterns in systemBinary() rely on.
QString tst_ElfReader::readelf(const QStringList &arguments)
{
    QProcess process;
    process.start("readelf", QStringList{"-W"} + arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Finds the line that starts with the key and returns the rest without surrounding blanks: "
// Class:   ELF64" gives "ELF64" for "Class". The key is escaped because it is put into a pattern;
// without a matching line the result is empty.
static QString headerValue(const QString &readelfOutput, const QString &key)
{
    const QRegularExpression re("^\\s*" + QRegularExpression::escape(key) + ":\\s*(.*)$",
                                QRegularExpression::MultilineOption);
    return re.match(readelfOutput).captured(1).trimmed();
}

void tst_ElfReader::systemBinary()
{
    const QString binary = "/bin/ls";
    const QString header = readelf({"-h", "-n", binary});
    const QString sections = readelf({"-S", binary});
    VORTANE_REQUIRE_TOOL(!header.isEmpty() && !sections.isEmpty(), "readelf");

    ElfReader reader(binary);
    const ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), QString());

    QCOMPARE(data.elfclass, headerValue(header, "Class") == "ELF64" ? 2 : 1);
    QCOMPARE(data.endian, headerValue(header, "Data").endsWith("little endian") ? 1 : 2);
    const QMap<QString, int> types{{"REL", 1}, {"EXEC", 2}, {"DYN", 3}, {"CORE", 4}};
    // Only the first word counts, as readelf adds an explanation in parentheses. A type that is
    // not in the map becomes -1 and fails the comparison.
    QCOMPARE(data.elftype, types.value(headerValue(header, "Type").section(' ', 0, 0), -1));
    const QMap<QString, int> machines{{"Intel 80386", 3}, {"Advanced Micro Devices X86-64", 62},
                                      {"ARM", 40}, {"AArch64", 183}};
    const QString machine = headerValue(header, "Machine");
    // On a machine outside the map the check is left out, so that the test can run there as well.
    if (machines.contains(machine))
        QCOMPARE(data.elfmachine, machines.value(machine));
    QCOMPARE(data.entryPoint, headerValue(header, "Entry point address").toULongLong(nullptr, 16));
    QCOMPARE(data.sectionHeaders.size(), headerValue(header, "Number of section headers").toInt());
    QCOMPARE(data.programHeaders.size(), headerValue(header, "Number of program headers").toInt());
    // With -W the note's description shares a line with its owner.
    const QRegularExpression buildId("Build ID: ([0-9a-f]+)");
    // Without a build id the pattern does not match and captured(1) is empty, so the reader has to
    // report an empty id too.
    QCOMPARE(QString::fromLatin1(data.buildId), buildId.match(header).captured(1));

    // "  [15] .text   PROGBITS   00000000000046b0 0046b0 01509e ..."
    const QRegularExpression sectionLine(
        "^\\s*\\[\\s*(\\d+)\\]\\s+(\\S+)\\s+\\S+\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s",
        QRegularExpression::MultilineOption);
    // Each later section that matches overwrites the value, so the last one in the table decides,
    // the same rule that symbolsType_data() spells out.
    DebugSymbolsType expectedSymbols = UnknownSymbols;
    int checked = 0;
    for (auto it = sectionLine.globalMatch(sections); it.hasNext(); ) {
        const QRegularExpressionMatch m = it.next();
        const int index = m.captured(1).toInt();
        if (index == 0)
            continue; // the null section has no name for the pattern to take
        // The index comes from readelf's text, and at() must not be called with one out of range.
        QVERIFY(index < data.sectionHeaders.size());
        const ElfSectionHeader &section = data.sectionHeaders.at(index);
        QCOMPARE(QString::fromLatin1(section.name), m.captured(2));
        QCOMPARE(section.addr, m.captured(3).toULongLong(nullptr, 16));
        QCOMPARE(section.offset, m.captured(4).toULongLong(nullptr, 16));
        QCOMPARE(section.size, m.captured(5).toULongLong(nullptr, 16));
        const QString name = m.captured(2);
        if (name == ".gdb_index")
            expectedSymbols = FastSymbols;
        else if (name == ".debug_info")
            expectedSymbols = PlainSymbols;
        else if (name == ".gnu_debuglink")
            expectedSymbols = LinkedSymbols;
        else if (name == ".note.gnu.build-id")
            expectedSymbols = BuildIdSymbols;
        ++checked;
    }
    // Every section but the null one must have been compared; otherwise a line that the pattern
    // does not match would go unnoticed.
    QCOMPARE(checked, data.sectionHeaders.size() - 1);
    QCOMPARE(data.symbolsType, expectedSymbols);

    // The option -p lists a section's strings with their offsets. The one at offset 0 is the
    // link's file name; the checksum behind it may print as something else.
    if (data.indexOf(".gnu_debuglink") >= 0) {
        // "  [     0]  3f1c...debug"
        const QString strings = readelf({"-p", ".gnu_debuglink", binary});
        const QRegularExpression firstString("\\[\\s*0\\]\\s+(\\S+)");
        QCOMPARE(QString::fromLatin1(data.debugLink), firstString.match(strings).captured(1));
    }

    // A section without file data, if the binary has one, gives no bytes.
    if (data.indexOf(".bss") >= 0) {
        // The section exists, so the result is an object with a null start and length 0, and no
        // error is set. A null pointer is the answer for a name that is not in the file.
        const QSharedPointer<ElfMapper> bss = reader.readSection(".bss");
        QVERIFY(bss);
        QVERIFY(!bss->start);
        QCOMPARE(bss->fdlen, quint64(0));
        QCOMPARE(reader.errorString(), QString());
    }
}

// A copy cut inside its section header table: every header read must stay
// inside the file.
void tst_ElfReader::truncatedSystemBinary()
{
    const QString binary = "/bin/ls";
    const QString header = readelf({"-h", binary});
    QFile original(binary);
    QVERIFY(original.open(QIODevice::ReadOnly));
    VORTANE_REQUIRE_TOOL(!header.isEmpty(), "readelf");

    // These values may carry a unit, as in "64 (bytes)", so only the part before the first blank
    // is converted.
    const int shoff = headerValue(header, "Start of section headers").section(' ', 0, 0).toInt();
    const int shnum = headerValue(header, "Number of section headers").toInt();
    const int shstrndx = headerValue(header, "Section header string table index").toInt();
    const int shentsize = headerValue(header, "Size of section headers").section(' ', 0, 0).toInt();
    // Half of the headers before the name table's are kept, plus 5 bytes of the next one. With
    // shstrndx 30 and 64-byte entries, the file ends 15 * 64 + 5 = 965 bytes into the table.
    const int kept = shstrndx / 2;
    if (kept == 0)
        QSKIP("The section-name table is not behind the other section headers.");

    const QString path = writeFile("ls-truncated",
                                   original.readAll().left(shoff + kept * shentsize + 5));
    QVERIFY(!path.isEmpty());

    ElfReader reader(path);
    const ElfData data = reader.readHeaders();
    // The message names the header of the name table and not the first one that is cut off,
    // because the reader needs the names before it can go through the sections.
    QCOMPARE(reader.errorString(),
             QString("\"%1\" is an invalid ELF object (section header %2 of %3 behind end of file)")
                 .arg(QDir::toNativeSeparators(path)).arg(shstrndx).arg(shnum));
    QVERIFY(data.sectionHeaders.isEmpty());
    QVERIFY(!reader.readSection(".text"));
}

void tst_ElfReader::truncatedMeanwhile_data()
{
    QTest::addColumn<bool>("afterSection"); // cut once the section was handed out
    QTest::addColumn<int>("kept");          // -1: up to the middle of ".data"

    QTest::newRow("emptied-before-section") << false << 0;
    QTest::newRow("cut-inside-before-section") << false << -1;
    QTest::newRow("emptied-after-section") << true << 0;
    QTest::newRow("cut-inside-after-section") << true << -1;
}

// A binary relinked during a debug session: cut after its headers were read.
// Its sections give an error or the bytes they had, and the process lives on.
void tst_ElfReader::truncatedMeanwhile()
{
    QFETCH(bool, afterSection);
    QFETCH(int, kept);

    ElfWriter writer = standardWriter(true, false);
    const QString path = writeFile(QTest::currentDataTag(), writer.build());
    QVERIFY(!path.isEmpty());
    // Offset 2 in dataOffsets is that of .data, here 125, so the cut at 129 leaves "0123" and
    // takes away the other six bytes.
    const qint64 size = kept < 0 ? qint64(writer.dataOffsets.at(2)) + 4 : kept;

    ElfReader reader(path);
    // The headers have to be read before the file is cut. They stay stored, so the later
    // readSection() works with positions that the file no longer has.
    QCOMPARE(reader.readHeaders().sectionHeaders.size(), 5);
    QSharedPointer<ElfMapper> section;
    if (afterSection)
        section = reader.readSection(".data");
    QVERIFY(QFile::resize(path, size));
    if (!afterSection)
        section = reader.readSection(".data");

    QVERIFY(section);
    if (afterSection) {
        // A section handed out before the cut keeps its ten bytes. Reading a mapping of a
        // shortened file could give zeros or end the process with a bus error, so this is checked
        // by reading all of them.
        QVERIFY(section->start);
        QCOMPARE(QByteArray(section->start, int(section->fdlen)), QByteArray("0123456789"));
        QCOMPARE(reader.errorString(), QString());
    } else {
        // The name is known, hence an object and not a null pointer; the missing data shows in its
        // null start and in the error string.
        QVERIFY(!section->start);
        QCOMPARE(section->fdlen, quint64(0));
        QCOMPARE(reader.errorString(),
                 QString("\"%1\" is an invalid ELF object (data of section .data behind end of file)")
                     .arg(QDir::toNativeSeparators(path)));
    }
    // The headers read before stay.
    QCOMPARE(reader.readHeaders().sectionHeaders.size(), 5);
}

void tst_ElfReader::layout_data()
{
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<bool>("bigEndian");

    QTest::newRow("little-endian-64") << true << false;
    QTest::newRow("big-endian-32") << false << true;
}

void tst_ElfReader::layout()
{
    QFETCH(bool, is64Bit);
    QFETCH(bool, bigEndian);

    ElfWriter writer = standardWriter(is64Bit, bigEndian);
    // The 64-bit value needs more than 32 bits, so an entry point read at half its width would
    // differ.
    writer.entry = is64Bit ? Q_UINT64_C(0x123456789a) : 0x8048000;
    writer.machine = is64Bit ? 62 : 8;
    const QByteArray bytes = writer.build();
    const QString path = writeFile(QTest::currentDataTag(), bytes);
    QVERIFY(!path.isEmpty());

    ElfReader reader(path);
    ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), QString());
    QCOMPARE(data.elfclass, is64Bit ? 2 : 1);
    QCOMPARE(data.endian, bigEndian ? 2 : 1);
    QCOMPARE(data.elftype, 2);
    QCOMPARE(data.elfmachine, int(writer.machine));
    QCOMPARE(data.entryPoint, writer.entry);
    QCOMPARE(data.symbolsType, UnknownSymbols);

    QCOMPARE(data.sectionHeaders.size(), 5);
    const QList<QByteArray> names{"", ".text", ".data", ".bss", ".shstrtab"};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(data.sectionHeaders.at(i).name, names.at(i));
        // .bss adds no bytes, so its offset equals that of .shstrtab. The null section has offset
        // 0.
        QCOMPARE(data.sectionHeaders.at(i).offset, writer.dataOffsets.at(i));
    }
    const ElfSectionHeader text = data.sectionHeaders.at(1);
    QCOMPARE(text.size, quint64(textBytes.size()));
    QCOMPARE(text.type, 1u);
    QCOMPARE(text.flags, 6u);
    QCOMPARE(text.addr, quint64(0x1000));
    QCOMPARE(text.index, 1u);
    QCOMPARE(data.indexOf(".data"), 2);
    // Names are compared with case, and -1 means that there is no such section.
    QCOMPARE(data.indexOf(".DATA"), -1);

    QCOMPARE(data.programHeaders.size(), 1);
    QCOMPARE(data.programHeaders.at(0).type, 1u);
    QCOMPARE(data.programHeaders.at(0).offset, quint64(0));
    QCOMPARE(data.programHeaders.at(0).filesz, quint64(bytes.size()));
    QCOMPARE(data.programHeaders.at(0).memsz, quint64(bytes.size() + 0x100));

    const QSharedPointer<ElfMapper> section = reader.readSection(".text");
    QVERIFY(section && section->start);
    QCOMPARE(QByteArray(section->start, int(section->fdlen)), textBytes);
    QVERIFY(!reader.readSection(".missing"));

    // Read once: the stored headers outlive the file.
    QVERIFY(QFile::remove(path));
    QCOMPARE(reader.readHeaders().sectionHeaders.size(), 5);
}

// Where several sections hint at debug symbols, the last one in the file decides. Two rows hold
// the same pair in both orders to show this, and the build id and the debug link are reported even
// if another section sets the type.
void tst_ElfReader::symbolsType_data()
{
    QTest::addColumn<QList<QByteArray>>("sections");
    QTest::addColumn<DebugSymbolsType>("expected");
    QTest::addColumn<QByteArray>("buildId");
    QTest::addColumn<QByteArray>("debugLink");

    const QByteArray id = QByteArray::fromHex("00112233445566778899aabbccddeeff01234567");
    QTest::newRow("none") << QList<QByteArray>{".text"} << UnknownSymbols << QByteArray()
                          << QByteArray();
    QTest::newRow("gdb-index-last") << QList<QByteArray>{".debug_info", ".gdb_index"}
                                    << FastSymbols << QByteArray() << QByteArray();
    QTest::newRow("debug-info-last") << QList<QByteArray>{".gdb_index", ".debug_info"}
                                     << PlainSymbols << QByteArray() << QByteArray();
    QTest::newRow("build-id-last")
        << QList<QByteArray>{".debug_info", ".gdb_index", ".note.gnu.build-id"}
        << BuildIdSymbols << id.toHex() << QByteArray();
    QTest::newRow("build-id-of-one-byte") << QList<QByteArray>{".note.gnu.build-id"}
                                          << BuildIdSymbols << QByteArray("ab") << QByteArray();
    QTest::newRow("debug-link")
        << QList<QByteArray>{".note.gnu.build-id", ".gnu_debuglink"} << LinkedSymbols
        << id.toHex() << QByteArray("prog.debug");
}

void tst_ElfReader::symbolsType()
{
    QFETCH(QList<QByteArray>, sections);
    QFETCH(DebugSymbolsType, expected);
    QFETCH(QByteArray, buildId);
    QFETCH(QByteArray, debugLink);

    ElfWriter writer(true, false);
    for (const QByteArray &name : sections) {
        QByteArray content = "x";
        if (name == ".note.gnu.build-id")
            content = buildIdNote(QByteArray::fromHex(buildId));
        else if (name == ".gnu_debuglink")
            content = debugLink + QByteArray(6, '\0') + "crc4";
        writer.addSection(name, content);
    }
    const QString path = writeFile(QTest::currentDataTag(), writer.build());
    QVERIFY(!path.isEmpty());

    ElfReader reader(path);
    const ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), QString());
    QCOMPARE(data.symbolsType, expected);
    QCOMPARE(data.buildId, buildId);
    QCOMPARE(data.debugLink, debugLink);
}

// An offset of 0 says that the file has no section table, although the header still announces five
// sections. That is no error, and the program header is read all the same.
void tst_ElfReader::noSectionHeaders()
{
    ElfWriter writer = standardWriter(true, false);
    QByteArray bytes = writer.build();
    writer.put(&bytes, 40, 0, 8); // e_shoff
    const QString path = writeFile("no-sections", bytes);
    QVERIFY(!path.isEmpty());

    ElfReader reader(path);
    const ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), QString());
    QVERIFY(data.sectionHeaders.isEmpty());
    QCOMPARE(data.programHeaders.size(), 1);
    QVERIFY(!reader.readSection(".text"));
}

// Each row damages one thing in an otherwise valid image. The last column is the number of section
// headers the reader has stored when it stops: 0 if it fails before the loop over the sections,
// otherwise the index of the section it fails at, or all 5 if only the program header is wrong.
void tst_ElfReader::invalidFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // %1: the file name
    QTest::addColumn<int>("sectionsRead");

    // Filling both places in one call with "%1" for the first puts the marker back, so that
    // invalidFiles() can insert the path once the file is written.
    const QString invalid("\"%1\" is an invalid ELF object (%2)");
    ElfWriter writer = standardWriter(true, false);
    const QByteArray good = writer.build();
    QByteArray bytes;

    QTest::newRow("63-bytes") << good.left(63)
                              << "\"%1\" is not an ELF object (file too small)" << 0;
    // With 64 bytes the file is long enough for the size check, so the missing magic has to be
    // what stops the reader.
    QTest::newRow("no-magic") << QByteArray(64, 'E') << "\"%1\" is not an ELF object" << 0;

    bytes = good;
    bytes[4] = 3;
    QTest::newRow("odd-class") << bytes << invalid.arg("%1", "odd cpu architecture") << 0;

    bytes = good;
    bytes[5] = 3;
    QTest::newRow("odd-endianness") << bytes << invalid.arg("%1", "odd endianness") << 0;

    // Nothing follows the header here, so its size field has to be checked before any table is
    // looked up.
    bytes = good.left(64);
    writer.put(&bytes, writer.fieldOfHeader(EhSize), 65, 2);
    QTest::newRow("header-size") << bytes << invalid.arg("%1", "unexpected e_shsize") << 0;

    bytes = good;
    writer.put(&bytes, writer.fieldOfHeader(ShEntSize), 66, 2);
    QTest::newRow("odd-entry-size") << bytes << invalid.arg("%1", "unexpected e_shentsize") << 0;

    bytes = good;
    // 1000 entries of 64 bytes are 64000 bytes, far more than the 483 of the whole file.
    writer.put(&bytes, writer.fieldOfHeader(ShNum), 1000, 2);
    QTest::newRow("too-many-sections")
        << bytes << invalid.arg("%1", "announced 1000 sections, each 64 bytes, exceed file size")
        << 0;

    // The message gives the position of the table's header, not that of its data: 163 + 4 * 64 =
    // 419, or 0x1a3.
    const QString strtabAt = QString("string table seems to be at 0x%1")
                                 .arg(writer.sectionHeaderPos(writer.shstrndx), 0, 16);
    bytes = good;
    writer.put(&bytes, writer.sectionOffsetField(writer.shstrndx), 0, 8);
    QTest::newRow("string-table-at-zero") << bytes << invalid.arg("%1", strtabAt) << 0;

    // Only the high half is out of range: a 32-bit check would let it pass.
    bytes = good;
    writer.put(&bytes, writer.sectionOffsetField(writer.shstrndx),
               Q_UINT64_C(0x100000000) + writer.dataOffsets.at(writer.shstrndx), 8);
    QTest::newRow("string-table-beyond-4GiB") << bytes << invalid.arg("%1", strtabAt) << 0;

    // The table's data must leave room for one header entry before the file ends.
    bytes = good;
    // The offset is 483 - 64 = 419, which leaves exactly one entry's size; that is already
    // refused.
    writer.put(&bytes, writer.sectionOffsetField(writer.shstrndx), bytes.size() - 64, 8);
    QTest::newRow("string-table-at-end") << bytes << invalid.arg("%1", strtabAt) << 0;

    bytes = good;
    writer.put(&bytes, writer.fieldOfHeader(ShStrNdx), 200, 2);
    QTest::newRow("string-table-header-behind-end")
        << bytes << invalid.arg("%1", "section header 200 of 5 behind end of file") << 0;

    bytes = good;
    // The header of section 4 would be at this offset plus 256, which wraps around to 240 and so
    // seems to lie inside the file. The check must not rely on the plain sum.
    writer.put(&bytes, 40, Q_UINT64_C(0xfffffffffffffff0), 8); // e_shoff
    QTest::newRow("section-headers-wrap-around")
        << bytes << invalid.arg("%1", "section header 4 of 5 behind end of file") << 0;

    bytes = good;
    // The name offset is the first field of a section header. Headers 0 and 1 are stored before
    // the reader gets to this one.
    writer.put(&bytes, writer.sectionHeaderPos(2), 0x7fffffff, 4);
    QTest::newRow("name-behind-end")
        << bytes << invalid.arg("%1", "section name 2 of 5 behind end of file") << 2;

    // A name that starts in the file's last byte finds no terminating NUL.
    bytes = good;
    bytes[bytes.size() - 1] = 'x';
    // The offset counts from the start of the name table, so 482 - 135 = 347 points at the file's
    // last byte.
    writer.put(&bytes, writer.sectionHeaderPos(1),
               quint64(bytes.size() - 1) - writer.dataOffsets.at(writer.shstrndx), 4);
    QTest::newRow("unterminated-name")
        << bytes << invalid.arg("%1", "section name 1 of 5 behind end of file") << 1;

    ElfWriter linkWriter(true, false);
    linkWriter.addSection(".gnu_debuglink", QByteArray("a.debug") + '\0');
    bytes = linkWriter.build();
    // The link's data now starts right at the end of the file, so not one byte of it is left. Only
    // the null section has been stored by then.
    linkWriter.put(&bytes, linkWriter.sectionOffsetField(1), bytes.size(), 8);
    QTest::newRow("debug-link-behind-end")
        << bytes << invalid.arg("%1", "debug link behind end of file") << 1;

    ElfWriter idWriter(false, true);
    idWriter.addSection(".note.gnu.build-id", buildIdNote(QByteArray(20, 'i')));
    bytes = idWriter.build();
    // In a 32-bit file the size field is four bytes wide and comes four bytes after the offset
    // field. 0x10000 bytes reach past the end, so the note's content does not matter.
    idWriter.put(&bytes, idWriter.sectionOffsetField(1) + 4, 0x10000, 4); // sh_size
    QTest::newRow("build-id-behind-end")
        << bytes << invalid.arg("%1", "build id behind end of file") << 1;

    bytes = good;
    // 20 bytes are left for a program header of 56. The sections are read first, so all five are
    // there when this fails.
    writer.put(&bytes, 32, bytes.size() - 20, 8); // e_phoff
    QTest::newRow("program-header-behind-end")
        << bytes << invalid.arg("%1", "program header 0 of 1 behind end of file") << 5;
}

void tst_ElfReader::invalidFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, sectionsRead);

    const QString path = writeFile(QTest::currentDataTag(), bytes);
    QVERIFY(!path.isEmpty());

    ElfReader reader(path);
    const ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), error.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(data.sectionHeaders.size(), sectionsRead);
    QVERIFY(data.programHeaders.isEmpty());
}

// A file that is not there sets no error; the caller gets empty data, as it would for a file
// without tables.
void tst_ElfReader::missingFile()
{
    ElfReader reader(m_dir.filePath("missing"));
    const ElfData data = reader.readHeaders();
    QCOMPARE(reader.errorString(), QString());
    QVERIFY(data.sectionHeaders.isEmpty());
    QCOMPARE(data.symbolsType, UnknownSymbols);
    QVERIFY(!reader.readSection(".text"));
}

// The rows show that the two notes are judged apart: a damaged process note loses the names but
// leaves the files, and a bad file count does the reverse. Notes of another name give neither.
void tst_ElfReader::coreNotes_data()
{
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<bool>("bigEndian");
    // 0 none, 1 process note too long, 2 file count too large, 3 notes not named "CORE",
    // 4 process note too short for its names
    QTest::addColumn<int>("damage");
    QTest::addColumn<QByteArray>("programName");
    QTest::addColumn<QByteArrayList>("mappedFiles");

    const QByteArrayList files{"/opt/app/bin/program", "/usr/lib/libc.so.6"};
    QTest::newRow("64-bit little-endian") << true << false << 0 << QByteArray("program") << files;
    QTest::newRow("32-bit big-endian") << false << true << 0 << QByteArray("program") << files;
    QTest::newRow("process note past its segment") << true << false << 1 << QByteArray() << files;
    QTest::newRow("more files than fit") << true << false << 2 << QByteArray("program")
                                         << QByteArrayList();
    QTest::newRow("notes of another name") << true << false << 3 << QByteArray()
                                           << QByteArrayList();
    QTest::newRow("process note too short") << false << false << 4 << QByteArray() << files;
}

// The process and mapped-file notes of a core; a note that does not fit is skipped.
void tst_ElfReader::coreNotes()
{
    QFETCH(bool, is64Bit);
    QFETCH(bool, bigEndian);
    QFETCH(int, damage);
    QFETCH(QByteArray, programName);
    QFETCH(QByteArrayList, mappedFiles);

    ElfWriter writer(is64Bit, bigEndian);
    const int a = writer.addressSize();
    // Layouts differ before pr_fname[16] and pr_psargs[80]; 40 bytes stand for them.
    QByteArray process(40, '\x5a');
    process += QByteArray("program").leftJustified(16, '\0');
    process += QByteArray("/opt/app/bin/program -v").leftJustified(80, '\0');
    if (damage == 4)
        process = process.right(90);
    QByteArray files(2 * a, '\0');
    // The note starts with the number of files and the page size, followed by three numbers for
    // each file and then the names. A count of 1000 would need 24000 bytes for the numbers alone.
    writer.put(&files, 0, damage == 2 ? 1000 : 2, a);
    writer.put(&files, a, 4096, a);
    files += QByteArray(2 * 3 * a, '\0');
    // The length is given because the literal contains NULs: 21 bytes for the first name and 19
    // for the second.
    files += QByteArray("/opt/app/bin/program\0/usr/lib/libc.so.6\0", 40);
    QByteArray notes = coreNote(writer, 0x46494c45, files, files.size());
    // The process note comes last, so that a size past the segment cannot skip the other.
    notes += coreNote(writer, 3, process, damage == 1 ? process.size() + 8 : process.size());
    if (damage == 3)
        notes.replace("CORE", "CORX");
    writer.addSection("note0", notes);
    QByteArray bytes = writer.build();
    writer.put(&bytes, 16, 4, 2); // ET_CORE
    const int ph = writer.headerSize();
    const int phFields = is64Bit ? ph + 8 : ph + 4;
    // The program header, written by build() for the whole file, is turned into a note segment
    // that covers only the added section, so its end is also the limit for the notes.
    writer.put(&bytes, ph, 4, 4); // PT_NOTE
    writer.put(&bytes, phFields, writer.dataOffsets.at(1), a);
    writer.put(&bytes, phFields + 3 * a, notes.size(), a);
    const QString path = writeFile("core", bytes);
    QVERIFY(!path.isEmpty());

    const ElfCoreNotes read = ElfReader(path).readCoreNotes();
    QCOMPARE(read.programName, programName);
    QCOMPARE(read.commandLine,
             programName.isEmpty() ? QByteArray() : QByteArray("/opt/app/bin/program -v"));
    QCOMPARE(QByteArrayList(read.mappedFiles.toList()), mappedFiles);

    // Not a core: nothing.
    writer.put(&bytes, 16, 2, 2);
    const QString executable = writeFile("not-core", bytes);
    QVERIFY(ElfReader(executable).readCoreNotes().mappedFiles.isEmpty());
}

void tst_ElfReader::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A project's executable or a core file may be anything. A large file is
// mapped, not read: of a sparse or growing one only the header is looked at.
void tst_ElfReader::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1").arg(QTest::currentDataTag()));
    // The reader's own size limit is passed on, both to make the files and to word the expected
    // refusal.
    const qint64 limit = ElfReader::maxReadSize;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());

    ElfReader reader(path);
    const ElfData data = reader.readHeaders();
    QVERIFY(data.sectionHeaders.isEmpty());
    QVERIFY(data.programHeaders.isEmpty());
    // These two kinds are refused with the message that testlib supplies. The others are opened,
    // and the missing magic ends the reading.
    if (kind == TestLib::HostileFile::Fifo || kind == TestLib::HostileFile::ZeroLink) {
        QCOMPARE(reader.errorString(), TestLib::hostileFileRefusal(kind, path, limit));
    } else {
        QCOMPARE(reader.errorString(), QString("\"%1\" is not an ELF object")
                                           .arg(QDir::toNativeSeparators(path)));
    }
    QVERIFY(reader.readCoreNotes().mappedFiles.isEmpty());
}

// The reader needs no widgets or windows, so a plain QCoreApplication is enough and no display has
// to be there.
QTEST_GUILESS_MAIN(tst_ElfReader)

#include "tst_elfreader.moc"
