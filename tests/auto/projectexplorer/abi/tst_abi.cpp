/*
 * Checks Abi first as a value that is parsed, written, corrected and compared, then as the result
 * of reading binaries. For the second half, small helpers build file headers byte by byte and nest
 * them: a COFF header goes into a PE file, and any of these contents into members of an archive.
 * The bytes are written to one temporary directory shared by the whole class, and the path goes to
 * Abi::abisOfBinary. File names must therefore differ between tests and rows, which the data tags
 * take care of. Most results are compared as strings; the MSVC flavours that are written as
 * "unknown" are compared as enum values.
 */
#include <projectexplorer/abi.h>

#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <utils/fileutils.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace ProjectExplorer;

// Needed for the Abi columns of the validity and compatibility tables. It has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(ProjectExplorer::Abi)

namespace {

// Byte fixtures of the binary headers, as small as the reader allows.

QByteArray elfHeader(bool bigEndian, uchar osAbi, quint16 machine)
{
    // 64 bytes, all zero but for the mark, class, byte order, OS ABI and machine.
    QByteArray data(64, '\0');
    data[0] = 0x7f;
    data[1] = 'E';
    data[2] = 'L';
    data[3] = 'F';
    // The class byte says 32-bit in all these fixtures, also for 64-bit machines. Rows such as
    // elf-x86_64 still expect 64bit, so the word width has to come from the machine number.
    data[4] = 1;
    data[5] = bigEndian ? 2 : 1;
    data[7] = char(osAbi);
    // The machine is stored in the byte order announced in byte 5: 183 (0xb7) becomes b7 00 in
    // little endian, while 8 becomes 00 08 in big endian.
    data[18] = char(bigEndian ? machine >> 8 : machine & 0xff);
    data[19] = char(bigEndian ? machine & 0xff : machine >> 8);
    return data;
}

QByteArray coffHeader(quint16 machine, char major, char minor)
{
    // 20 bytes of COFF file header and the first 4 of the optional header, ending right after the
    // linker version at 22 and 23. Tests that cut a PE file short count on this exact length.
    QByteArray coff(24, '\0');
    // The machine is the first field and is little endian whatever the host's byte order.
    qToLittleEndian<quint16>(machine, reinterpret_cast<uchar *>(coff.data()));
    coff[22] = major;
    coff[23] = minor;
    return coff;
}

QByteArray peFile(quint16 machine, char major, char minor)
{
    QByteArray data(0x40, '\0');
    data[0] = 'M';
    data[1] = 'Z';
    // Offset 60 holds the position of the PE signature. Its low byte is enough here: 0x40 is 64,
    // the end of this first block, where the signature is appended next.
    data[60] = 0x40;
    // The length is given because the signature contains zero bytes, at which a plain string
    // append would stop.
    data.append("PE\0\0", 4);
    data.append(coffHeader(machine, major, minor));
    // Padding behind the linker version; the whole file is 64 + 4 + 24 + 32 = 124 bytes.
    data.append(QByteArray(32, '\0'));
    return data;
}

QByteArray universalMachO(const QList<quint32> &cpuTypes)
{
    QByteArray data(8, '\0');
    data[0] = char(0xca);
    data[1] = char(0xfe);
    data[2] = char(0xba);
    data[3] = char(0xbe);
    // The entry count, big endian like the other fields of a universal header, follows the four
    // bytes of the mark.
    qToBigEndian<quint32>(quint32(cpuTypes.size()), reinterpret_cast<uchar *>(data.data() + 4));
    for (quint32 type : cpuTypes) {
        // An entry takes 20 bytes with the CPU type first; offset, size and alignment of the slice
        // stay zero, so a test passes only if the type alone is enough.
        QByteArray entry(20, '\0');
        qToBigEndian<quint32>(type, reinterpret_cast<uchar *>(entry.data()));
        data.append(entry);
    }
    // These 16 bytes keep the last entry from ending the data. They are fewer than another entry
    // needs, which decides what a reader finds when the count is too high.
    data.append(QByteArray(16, '\0'));
    return data;
}

QByteArray arMember(const QByteArray &name, const QByteArray &content, bool brokenEnd = false)
{
    // The fields are 16, 12, 6, 6, 8, 10 and 2 bytes wide, 60 in all. leftJustified pads but does
    // not cut, so a name above 16 characters would shift every later field.
    QByteArray header = name.leftJustified(16, ' ');
    header += QByteArray("0").leftJustified(12, ' ');
    header += QByteArray("0").leftJustified(6, ' ');
    header += QByteArray("0").leftJustified(6, ' ');
    header += QByteArray("644").leftJustified(8, ' ');
    // The size leaves out the padding byte added below, but it includes a long name that a caller
    // puts in front of the data.
    header += QByteArray::number(content.size()).leftJustified(10, ' ');
    header += brokenEnd ? QByteArray("xx") : QByteArray("`\n");
    QByteArray member = header + content;
    // Members start at even offsets. The header is even, so only odd content needs the extra byte:
    // 49 bytes give 109, padded to 110.
    if (member.size() % 2)
        member.append('\n');
    return member;
}

QByteArray archive(const QList<QByteArray> &members)
{
    QByteArray data("!<arch>\n");
    for (const QByteArray &m : members)
        data.append(m);
    return data;
}

Abi abi(const char *text)
{
    // Goes through the string parser, so parts left out stay unknown and the width stays 0.
    // Flavours without a string form need the constructor instead.
    return Abi(QString::fromLatin1(text));
}

} // anonymous namespace

class tst_Abi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fromString_data();
    void fromString();
    void validity_data();
    void validity();
    void constructorCorrectsFlavor_data();
    void constructorCorrectsFlavor();
    void newestMsvcFlavors_data();
    void newestMsvcFlavors();
    void fromTargetTriple_data();
    void fromTargetTriple();
    void compatibility_data();
    void compatibility();
    void flavorsForOs();
    void hostAbi();

    void binaryFixtures_data();
    void binaryFixtures();
    void linkerVersions_data();
    void linkerVersions();
    void unknownMsvcFlavorWarns();
    void hostileFiles_data();
    void hostileFiles();
    void gccMadeBinaries();

private:
    QString writeFile(const QString &name, const QByteArray &data);

    // Removed with its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_Abi::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A failure here makes Qt Test skip the test functions, which would otherwise all fail for
    // want of a place to write.
    QVERIFY(m_dir.isValid());
}

QString tst_Abi::writeFile(const QString &name, const QByteArray &data)
{
    // An empty result means that opening or writing failed. The file is closed when f goes out of
    // scope, so buffered bytes are on disk before the caller reads the path.
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

void tst_Abi::fromString_data()
{
    // The parser goes from left to right and gives up at the first word it does not accept; that
    // field and the ones after it stay unknown. The column written holds what toString() makes of
    // the rest.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("isNull");

    const QString null = QStringLiteral("unknown-unknown-unknown-unknown-unknown");
    QTest::newRow("null") << null << null << true;
    QTest::newRow("empty") << QString() << null << true;
    QTest::newRow("msvc2013-round-trip") << "x86-windows-msvc2013-pe-32bit"
                                         << "x86-windows-msvc2013-pe-32bit" << false;
    // The newest MSVC flavours have no string form: their names are no flavour.
    QTest::newRow("msvc2019-word-stops") << "x86-windows-msvc2019-pe-64bit"
                                         << "x86-windows-unknown-unknown-unknown" << false;
    QTest::newRow("baremetal-round-trip") << "arm-baremetal-unknown-elf-32bit"
                                          << "arm-baremetal-unknown-elf-32bit" << false;
    QTest::newRow("linux-round-trip") << "arm-linux-android-elf-32bit"
                                      << "arm-linux-android-elf-32bit" << false;
    // "generic" is a flavour, but not one of Windows, so pe and 64bit are no longer looked at.
    QTest::newRow("flavor-of-other-os-stops")
            << "x86-windows-generic-pe-64bit" << "x86-windows-unknown-unknown-unknown" << false;
    QTest::newRow("48bit-rejected") << "arm-linux-generic-elf-48bit"
                                    << "arm-linux-generic-elf-unknown" << false;
    // Here the suffix is present without a number; width-needs-bit below has the number without
    // the suffix. Both lose just the width, the last field.
    QTest::newRow("bit-without-number") << "arm-linux-generic-elf-bit"
                                        << "arm-linux-generic-elf-unknown" << false;
    // The architecture comes first, so four good words after an unknown one do not count and the
    // result is null.
    QTest::newRow("unknown-architecture-is-null") << "unknown-linux-generic-elf-64bit"
                                                  << null << true;
    // There is no separate 64-bit ARM architecture: both words mean arm, and the width alone tells
    // them apart.
    QTest::newRow("aarch64-writes-arm") << "aarch64-linux-generic-elf-64bit"
                                        << "arm-linux-generic-elf-64bit" << false;
    // "Linux" is not "linux", so everything from the OS on is lost. Target triples, in contrast,
    // are read without regard to case.
    QTest::newRow("case-sensitive") << "x86-Linux-generic-elf-64bit"
                                    << "x86-unknown-unknown-unknown-unknown" << false;
    QTest::newRow("parts-beyond-five-ignored") << "x86-linux-generic-elf-64bit-extra"
                                               << "x86-linux-generic-elf-64bit" << false;
    // The two dashes enclose an empty OS word. It must not be skipped, or generic would move into
    // the OS position.
    QTest::newRow("empty-part-stops") << "x86--generic-elf-64bit"
                                      << "x86-unknown-unknown-unknown-unknown" << false;
    // Solaris is a flavour of unix here and not an OS of its own.
    QTest::newRow("unknown-os-word-stops") << "x86-solaris-unknown-elf-64bit"
                                           << "x86-unknown-unknown-unknown-unknown" << false;
    QTest::newRow("8bit-round-trip") << "mcs51-baremetal-unknown-elf-8bit"
                                     << "mcs51-baremetal-unknown-elf-8bit" << false;
    QTest::newRow("16bit-round-trip") << "avr-baremetal-unknown-elf-16bit"
                                      << "avr-baremetal-unknown-elf-16bit" << false;
    QTest::newRow("width-needs-bit") << "x86-linux-generic-elf-32xit"
                                     << "x86-linux-generic-elf-unknown" << false;
}

void tst_Abi::fromString()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(bool, isNull);

    const Abi a(text);
    QCOMPARE(a.toString(), written);
    QCOMPARE(a.isNull(), isNull);
    // Reading the written form again must give an equal value, also for texts that lost parts the
    // first time.
    QCOMPARE(Abi(a.toString()), a);
}

void tst_Abi::validity_data()
{
    QTest::addColumn<Abi>("a");
    QTest::addColumn<bool>("isValid");
    QTest::addColumn<bool>("isNull");

    QTest::newRow("full") << abi("x86-linux-generic-elf-64bit") << true << false;
    // A missing width makes the ABI invalid but not null: the two are not opposites, and an ABI
    // can be neither.
    QTest::newRow("no-width") << abi("x86-linux-generic-elf") << false << false;
    QTest::newRow("no-flavor") << abi("x86-linux-unknown-elf-64bit") << false << false;
    QTest::newRow("null") << Abi() << false << true;
    // One known field, here the width, is enough for the ABI not to be null.
    QTest::newRow("width-only") << Abi(Abi::UnknownArchitecture, Abi::UnknownOS, Abi::UnknownFlavor,
                                       Abi::UnknownFormat, 32) << false << false;
}

void tst_Abi::validity()
{
    QFETCH(Abi, a);
    QFETCH(bool, isValid);
    QFETCH(bool, isNull);
    QCOMPARE(a.isValid(), isValid);
    QCOMPARE(a.isNull(), isNull);
}

void tst_Abi::constructorCorrectsFlavor_data()
{
    // The enums travel as int, which needs no metatype declaration and prints as a number when a
    // row fails.
    QTest::addColumn<int>("os");
    QTest::addColumn<int>("flavor");
    QTest::addColumn<int>("expected");

    // A flavour has to belong to its OS; a foreign one is replaced by unknown instead of being
    // kept.
    QTest::newRow("msvc-on-linux") << int(Abi::LinuxOS) << int(Abi::WindowsMsvc2013Flavor)
                                   << int(Abi::UnknownFlavor);
    // VxWorks has a single flavour of its own, so it is filled in even when the caller passes
    // unknown.
    QTest::newRow("vxworks-forced") << int(Abi::VxWorksOS) << int(Abi::UnknownFlavor)
                                    << int(Abi::VxWorksFlavor);
    QTest::newRow("unknown-os-forced") << int(Abi::UnknownOS) << int(Abi::GenericLinuxFlavor)
                                       << int(Abi::UnknownFlavor);
    QTest::newRow("baremetal-has-no-flavor") << int(Abi::BareMetalOS) << int(Abi::FreeBsdFlavor)
                                             << int(Abi::UnknownFlavor);
    // The constructor keeps this flavour although flavorsForOs() does not list it, so that list
    // alone cannot decide what is allowed.
    QTest::newRow("msvc2022-on-windows") << int(Abi::WindowsOS)
                                         << int(Abi::WindowsMsvc2022Flavor)
                                         << int(Abi::WindowsMsvc2022Flavor);
    // The generic flavours of Linux, Unix and macOS are all written "generic" but are different
    // values, and one does not stand in for another.
    QTest::newRow("generic-mac-on-unix") << int(Abi::UnixOS) << int(Abi::GenericMacFlavor)
                                         << int(Abi::UnknownFlavor);
}

void tst_Abi::constructorCorrectsFlavor()
{
    QFETCH(int, os);
    QFETCH(int, flavor);
    QFETCH(int, expected);

    const Abi a(Abi::X86Architecture, Abi::OS(os), Abi::OSFlavor(flavor), Abi::ElfFormat, 64);
    QCOMPARE(int(a.osFlavor()), expected);
}

void tst_Abi::newestMsvcFlavors_data()
{
    QTest::addColumn<int>("flavor");

    QTest::newRow("msvc2017") << int(Abi::WindowsMsvc2017Flavor);
    QTest::newRow("msvc2019") << int(Abi::WindowsMsvc2019Flavor);
    QTest::newRow("msvc2022") << int(Abi::WindowsMsvc2022Flavor);
}

// Valid values without a string form: written "unknown" and read back as such,
// so an MSVC tool chain stored with one is detected again instead of restored.
void tst_Abi::newestMsvcFlavors()
{
    QFETCH(int, flavor);

    const Abi a(Abi::X86Architecture, Abi::WindowsOS, Abi::OSFlavor(flavor), Abi::PEFormat, 64);
    QCOMPARE(int(a.osFlavor()), flavor);
    QVERIFY(a.isValid());
    QCOMPARE(Abi::toString(Abi::OSFlavor(flavor)), QString("unknown"));
    // Only the flavour is lost. "unknown" is a flavour word the parser accepts, so pe and 64bit
    // survive the way back, whereas the word msvc2019 would stop it.
    QCOMPARE(a.toString(), QString("x86-windows-unknown-pe-64bit"));

    const Abi readBack(a.toString());
    QCOMPARE(readBack, Abi(Abi::X86Architecture, Abi::WindowsOS, Abi::UnknownFlavor,
                           Abi::PEFormat, 64));
    // On Windows an unknown flavour makes the ABI invalid, so the valid value does not survive
    // being stored as text.
    QVERIFY(!readBack.isValid());
    QVERIFY(!Abi::flavorsForOs(Abi::WindowsOS).contains(Abi::OSFlavor(flavor)));
}

void tst_Abi::fromTargetTriple_data()
{
    QTest::addColumn<QString>("triple");
    QTest::addColumn<QString>("expected");

    QTest::newRow("i686-linux") << "i686-pc-linux-gnu" << "x86-linux-generic-elf-32bit";
    QTest::newRow("x86_64-linux") << "x86_64-linux-gnu" << "x86-linux-generic-elf-64bit";
    // The 32 in mingw32 says nothing about the width: x86_64 gives 64 here, and i686 in the next
    // row gives 32.
    QTest::newRow("mingw-w64") << "x86_64-w64-mingw32" << "x86-windows-msys-pe-64bit";
    QTest::newRow("mingw32-32bit") << "i686-w64-mingw32" << "x86-windows-msys-pe-32bit";
    QTest::newRow("arm-gnueabihf") << "arm-linux-gnueabihf" << "arm-linux-generic-elf-32bit";
    QTest::newRow("aarch64-android") << "aarch64-linux-android" << "arm-linux-android-elf-64bit";
    // darwin10 leaves the 64 bits of x86_64 alone, while darwin9 further down sets 32, because the
    // OS word is handled after the architecture word.
    QTest::newRow("darwin10") << "x86_64-apple-darwin10" << "x86-macos-generic-mach_o-64bit";
    QTest::newRow("mips64el") << "mips64el-unknown-linux-gnu" << "mips-linux-generic-elf-64bit";
    // A triple of one word: avr alone settles bare metal, ELF and 16 bits.
    QTest::newRow("avr") << "avr" << "avr-baremetal-unknown-elf-16bit";
    QTest::newRow("riscv64") << "riscv64-unknown-elf" << "riscv-baremetal-unknown-elf-64bit";
    QTest::newRow("upper-case") << "X86_64-PC-Linux-GNU" << "x86-linux-generic-elf-64bit";
    // A name that merely begins like a known architecture does not count. Architecture and width
    // stay unknown, yet the OS words are still evaluated.
    QTest::newRow("powerpc64le-not-exact")
            << "powerpc64le-linux-gnu" << "unknown-linux-generic-elf-unknown";
    QTest::newRow("vxworks") << "arm-wrs-vxworks" << "arm-vxworks-vxworks-elf-32bit";
    QTest::newRow("empty") << "" << "unknown-unknown-unknown-unknown-unknown";
    // The linux word comes last here and must not turn the Android flavour back into the generic
    // one.
    QTest::newRow("android-before-linux") << "aarch64-android-linux" << "arm-linux-android-elf-64bit";
    // mingw32 sets OS, flavour and format but has to leave the architecture found before it.
    QTest::newRow("arm64-mingw-keeps-arm") << "aarch64-w64-mingw32" << "arm-windows-msys-pe-64bit";
    QTest::newRow("darwin9-last-word-wins") << "x86_64-apple-darwin9"
                                            << "x86-macos-generic-mach_o-32bit";
    QTest::newRow("powerpc") << "powerpc-linux-gnu" << "ppc-linux-generic-elf-32bit";
    QTest::newRow("arm64-word") << "arm64-apple-darwin20" << "arm-macos-generic-mach_o-64bit";
    // The version is attached to the OS word, so comparing whole words would miss it.
    QTest::newRow("freebsd-with-version") << "x86_64-unknown-freebsd12.1"
                                          << "x86-bsd-freebsd-elf-64bit";
    QTest::newRow("openbsd-with-version") << "i386-unknown-openbsd7.3"
                                          << "x86-bsd-openbsd-elf-32bit";
}

void tst_Abi::fromTargetTriple()
{
    QFETCH(QString, triple);
    QFETCH(QString, expected);
    QCOMPARE(Abi::abiFromTargetTriple(triple).toString(), expected);
}

void tst_Abi::compatibility_data()
{
    QTest::addColumn<Abi>("a");
    QTest::addColumn<Abi>("b");
    QTest::addColumn<bool>("aWithB");
    QTest::addColumn<bool>("bWithA");

    // Unknown fields are wildcards in the argument but not in the object the call is made on. The
    // full ABI accepts the sparse one, and the sparse one refuses the full one.
    QTest::newRow("wildcards-asymmetric") << abi("x86-linux-generic-elf-64bit")
                                          << abi("x86-linux-unknown-unknown-unknown")
                                          << true << false;
    QTest::newRow("android-vs-generic") << abi("x86-linux-generic-elf-64bit")
                                        << abi("x86-linux-android-elf-64bit") << false << false;
    // Two Android ABIs match across word widths, as long as the architecture agrees; the next row
    // differs there and fails.
    QTest::newRow("android-widths-differ") << abi("arm-linux-android-elf-64bit")
                                           << abi("arm-linux-android-elf-32bit") << true << true;
    QTest::newRow("android-architectures-differ") << abi("arm-linux-android-elf-64bit")
                                                  << abi("x86-linux-android-elf-64bit")
                                                  << false << false;
    // The width follows the same rule: 0 in the argument matches 64, but an object with width 0
    // does not accept an argument with 64.
    QTest::newRow("width-zero-needs-zero") << abi("x86-linux-generic-elf")
                                           << abi("x86-linux-generic-elf-64bit") << false << true;
    QTest::newRow("both-width-zero") << abi("x86-linux-generic-elf") << abi("x86-linux-generic-elf")
                                     << true << true;
    QTest::newRow("msvc-flavors-differ") << abi("x86-windows-msvc2015-pe-64bit")
                                         << abi("x86-windows-msvc2013-pe-64bit") << false << false;
    QTest::newRow("widths-differ") << abi("x86-linux-generic-elf-64bit")
                                   << abi("x86-linux-generic-elf-32bit") << false << false;
    // Generic Linux goes with any Linux flavour, other fields still matching.
    QTest::newRow("generic-linux-with-unknown-flavor") << abi("x86-linux-unknown-elf-64bit")
                                                       << abi("x86-linux-generic-elf-64bit")
                                                       << true << true;
    QTest::newRow("generic-linux-widths-differ") << abi("x86-linux-unknown-elf-64bit")
                                                 << abi("x86-linux-generic-elf-32bit")
                                                 << false << false;
    QTest::newRow("generic-linux-architectures-differ") << abi("arm-linux-unknown-elf-64bit")
                                                        << abi("x86-linux-generic-elf-64bit")
                                                        << false << false;
    QTest::newRow("generic-linux-formats-differ") << abi("x86-linux-unknown-pe-64bit")
                                                  << abi("x86-linux-generic-elf-64bit")
                                                  << false << false;
    // The contrast to Linux above: on BSD an unknown flavour in the object gets no special
    // treatment, so the match works in one direction only.
    QTest::newRow("unknown-flavor-of-other-os") << abi("x86-bsd-unknown-elf-64bit")
                                                << abi("x86-bsd-freebsd-elf-64bit")
                                                << false << true;
    QTest::newRow("unknown-os-wildcard") << abi("x86-linux-generic-elf-64bit")
                                         << Abi(Abi::X86Architecture, Abi::UnknownOS,
                                                Abi::UnknownFlavor, Abi::ElfFormat, 64)
                                         << true << false;
}

void tst_Abi::compatibility()
{
    QFETCH(Abi, a);
    QFETCH(Abi, b);
    QFETCH(bool, aWithB);
    QFETCH(bool, bWithA);
    // Both directions are checked, as the relation is not symmetric.
    QCOMPARE(a.isCompatibleWith(b), aWithB);
    QCOMPARE(b.isCompatibleWith(a), bWithA);
}

void tst_Abi::flavorsForOs()
{
    // QCOMPARE on lists also fixes the order: the OS's own flavours first, unknown at the end.
    QCOMPARE(Abi::flavorsForOs(Abi::LinuxOS),
             QList<Abi::OSFlavor>({Abi::GenericLinuxFlavor, Abi::AndroidLinuxFlavor,
                                   Abi::UnknownFlavor}));
    QCOMPARE(Abi::flavorsForOs(Abi::UnknownOS), QList<Abi::OSFlavor>({Abi::UnknownFlavor}));
    QCOMPARE(Abi::flavorsForOs(Abi::BsdOS),
             QList<Abi::OSFlavor>({Abi::FreeBsdFlavor, Abi::NetBsdFlavor, Abi::OpenBsdFlavor,
                                   Abi::UnknownFlavor}));
    QCOMPARE(Abi::flavorsForOs(Abi::UnixOS),
             QList<Abi::OSFlavor>({Abi::GenericUnixFlavor, Abi::SolarisUnixFlavor,
                                   Abi::UnknownFlavor}));
    QCOMPARE(Abi::flavorsForOs(Abi::MacOS),
             QList<Abi::OSFlavor>({Abi::GenericMacFlavor, Abi::UnknownFlavor}));
    QCOMPARE(Abi::flavorsForOs(Abi::VxWorksOS),
             QList<Abi::OSFlavor>({Abi::VxWorksFlavor, Abi::UnknownFlavor}));
    // Bare metal gives no entry at all, not even unknown, so a caller must not take the first
    // flavour without checking.
    QVERIFY(Abi::flavorsForOs(Abi::BareMetalOS).isEmpty());
    // The MSVC entries end with 2015; newestMsvcFlavors checks that the later ones are absent.
    QCOMPARE(Abi::flavorsForOs(Abi::WindowsOS),
             QList<Abi::OSFlavor>({Abi::WindowsMsvc2005Flavor, Abi::WindowsMsvc2008Flavor,
                                   Abi::WindowsMsvc2010Flavor, Abi::WindowsMsvc2012Flavor,
                                   Abi::WindowsMsvc2013Flavor, Abi::WindowsMsvc2015Flavor,
                                   Abi::WindowsMSysFlavor, Abi::WindowsCEFlavor,
                                   Abi::UnknownFlavor}));
}

void tst_Abi::hostAbi()
{
#if defined(Q_OS_LINUX) && defined(__x86_64__)
    QCOMPARE(Abi::hostAbi().toString(), QString("x86-linux-generic-elf-64bit"));
#else
    // hostAbi() depends on the build, so other platforms skip the test instead of failing it.
    QSKIP("The expected ABI is that of an x86-64 Linux build.");
#endif
}

void tst_Abi::binaryFixtures_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    const QByteArray x64Elf = elfHeader(false, 0, 62);
    // OS ABI 0 is reported as generic Linux, as are 3 and 97 in later rows, while 255 becomes
    // generic Unix.
    QTest::newRow("elf-x86_64") << x64Elf << QStringList("x86-linux-generic-elf-64bit");
    // Read in the wrong byte order, machine 8 would be 0x0800, or 2048, and the row would not find
    // mips.
    QTest::newRow("elf-big-endian-mips") << elfHeader(true, 3, 8)
                                         << QStringList("mips-linux-generic-elf-32bit");
    QTest::newRow("elf-osabi-255") << elfHeader(true, 255, 8)
                                   << QStringList("mips-unix-generic-elf-32bit");
    QTest::newRow("elf-freebsd-aarch64") << elfHeader(false, 9, 183)
                                         << QStringList("arm-bsd-freebsd-elf-64bit");
    // An unknown machine gives an empty list and not a list with a null ABI in it.
    QTest::newRow("elf-unknown-machine") << elfHeader(false, 0, 999) << QStringList();
    // 19 bytes cut the machine field at 18 and 19 in half, so it must not be read.
    QTest::newRow("elf-truncated") << x64Elf.left(19) << QStringList();
    QByteArray encodingZero = elfHeader(true, 0, 20);
    // The machine 20 is stored as 00 14. Read as big endian it gives ppc; little endian would make
    // it 0x1400.
    encodingZero[5] = 0;
    QTest::newRow("elf-encoding-0-is-big-endian") << encodingZero
                                                  << QStringList("ppc-linux-generic-elf-32bit");
    QTest::newRow("elf-osabi-arm") << elfHeader(false, 97, 40)
                                   << QStringList("arm-linux-generic-elf-32bit");
    QTest::newRow("elf-netbsd") << elfHeader(false, 2, 3) << QStringList("x86-bsd-netbsd-elf-32bit");
    QTest::newRow("elf-ppc64") << elfHeader(true, 0, 21) << QStringList("ppc-linux-generic-elf-64bit");
    QTest::newRow("elf-solaris-sh") << elfHeader(false, 6, 42)
                                    << QStringList("sh-unix-solaris-elf-32bit");
    QTest::newRow("elf-openbsd-itanium") << elfHeader(false, 12, 50)
                                         << QStringList("itanium-bsd-openbsd-elf-64bit");

    // The flavour (msvc2019) has no string form; linkerVersions checks it.
    QTest::newRow("pe-msvc2019") << peFile(0x8664, 14, 29)
                                 << QStringList("x86-windows-unknown-pe-64bit");
    QTest::newRow("pe-msvc2015") << peFile(0x8664, 14, 0)
                                 << QStringList("x86-windows-msvc2015-pe-64bit");
    QTest::newRow("pe-msvc2008") << peFile(0x014C, 9, 0)
                                 << QStringList("x86-windows-msvc2008-pe-32bit");
    // The major version 2 is that of a GNU linker, so the flavour is msys and not an MSVC one.
    QTest::newRow("pe-gnu-linker") << peFile(0x8664, 2, 30)
                                   << QStringList("x86-windows-msys-pe-64bit");
    QTest::newRow("pe-unknown-machine") << peFile(0x1234, 14, 0) << QStringList();
    QByteArray peOutside = peFile(0x8664, 14, 0);
    // The signature would now lie at 0xf0, which is 240, beyond the 124 bytes of the file.
    peOutside[60] = char(0xf0);
    QTest::newRow("pe-signature-outside") << peOutside << QStringList();
    // 91 bytes, one short of the minor linker version. The machine is still readable, so an ABI is
    // reported with its flavour unknown. The next row has 92 bytes, just enough for both version
    // bytes.
    QTest::newRow("pe-without-linker-version") << peFile(0x8664, 14, 0).left(0x40 + 4 + 23)
                                               << QStringList("x86-windows-unknown-pe-64bit");
    QTest::newRow("pe-linker-version-at-end") << peFile(0x8664, 14, 0).left(0x40 + 4 + 24)
                                              << QStringList("x86-windows-msvc2015-pe-64bit");
    QByteArray zm = peFile(0x8664, 14, 0);
    zm[0] = 'Z';
    zm[1] = 'M';
    QTest::newRow("pe-zm-mark") << zm << QStringList("x86-windows-msvc2015-pe-64bit");
    QTest::newRow("pe-thumb") << peFile(0x01C2, 11, 0) << QStringList("arm-windows-msvc2012-pe-32bit");
    QTest::newRow("pe-mips") << peFile(0x0166, 9, 0) << QStringList("mips-windows-msvc2008-pe-32bit");
    QTest::newRow("pe-itanium") << peFile(0x0200, 8, 0)
                                << QStringList("itanium-windows-msvc2005-pe-64bit");

    // The second CPU type is the first with the 64-bit flag 0x01000000 added. One file yields two
    // ABIs, in the order of its entries.
    QTest::newRow("macho-universal") << universalMachO({7, 0x01000007})
                                     << QStringList({"x86-macos-generic-mach_o-32bit",
                                                     "x86-macos-generic-mach_o-64bit"});
    QTest::newRow("macho-universal-ppc64") << universalMachO({0x01000012})
                                           << QStringList("ppc-macos-generic-mach_o-64bit");
    QByteArray lying = universalMachO({7});
    // The count claims about four billion entries. After the real one at 8 the reader finds zeros
    // at 28, whose CPU type 0 gives a null ABI; the next entry would start at 48, past the 44
    // bytes, and ends the loop.
    qToBigEndian<quint32>(0xffffffffu, reinterpret_cast<uchar *>(lying.data() + 4));
    QTest::newRow("macho-universal-count-beyond-data")
            << lying << QStringList({"x86-macos-generic-mach_o-32bit",
                                     "unknown-unknown-unknown-unknown-unknown"});
    // The second entry's CPU type ends with the data: it is not read.
    QTest::newRow("macho-universal-last-type-at-end")
            << universalMachO({7, 0x01000007}).left(8 + 20 + 4)
            << QStringList("x86-macos-generic-mach_o-32bit");
    // A single-architecture file in little endian: the mark, then the CPU type 0x0100000c. The
    // ninth byte keeps that type from ending the data, and the explicit length is needed because
    // of the zero bytes.
    QByteArray single("\xcf\xfa\xed\xfe\x0c\x00\x00\x01\x00", 9);
    QTest::newRow("macho-arm64") << single << QStringList("arm-macos-generic-mach_o-64bit");

    // The member "/" holds the symbol table and no object, so the reader has to step over it to
    // the next header.
    QTest::newRow("ar-gnu-symbols-then-object")
            << archive({arMember("/", QByteArray(12, '\0')), arMember("a.o/", x64Elf)})
            << QStringList("x86-linux-generic-elf-64bit");
    // With a name of the form #1/8 the real name takes the first 8 bytes of the content and the
    // object starts behind it. Two members of one ABI are reported once.
    QTest::newRow("ar-same-abi-once")
            << archive({arMember("#1/8", QByteArray("a.o\0\0\0\0\0", 8) + universalMachO({7})),
                        arMember("#1/8", QByteArray("b.o\0\0\0\0\0", 8) + universalMachO({7}))})
            << QStringList("x86-macos-generic-mach_o-32bit");
    // This member starts with a bare COFF header, without MZ or a PE signature. Its linker version
    // is 0.0, so the flavour stays unknown.
    QTest::newRow("ar-windows-long-name")
            << archive({arMember("/0", coffHeader(0x8664, 0, 0) + QByteArray(50, '\0'))})
            << QStringList("x86-windows-unknown-pe-64bit");
    // A broken header ends the walk but keeps what was found before it; the intact ELF data behind
    // it adds nothing.
    QTest::newRow("ar-broken-second-header")
            << archive({arMember("#1/4", QByteArray("a.o\0", 4) + universalMachO({7})),
                        arMember("b.o/", x64Elf, true)})
            << QStringList("x86-macos-generic-mach_o-32bit");
    // Only 30 of the second header's 60 bytes are present, so no object is reached after the
    // symbol table.
    QTest::newRow("ar-truncated-header")
            << archive({arMember("/", QByteArray(60, '\0'))}).append(
                   arMember("a.o/", x64Elf).left(30))
            << QStringList();
    // A long name longer than any int: the name and the data lie beyond the bytes read.
    QTest::newRow("ar-name-length-beyond-int")
            << archive({arMember("#1/2147483647", x64Elf)}) << QStringList();
    const QByteArray macFirst = arMember("#1/4", QByteArray("a.o\0", 4) + universalMachO({7}));
    QByteArray noLineFeed = archive({macFirst, arMember("b.o/", universalMachO({0x01000007}))});
    // 8 bytes of archive mark, the first member and 59 lead to the last byte of the second header:
    // 8 + 108 + 59 = 175. The backquote before it stays, so checking that character alone would
    // miss the damage.
    noLineFeed[8 + macFirst.size() + 59] = 'x';
    QTest::newRow("ar-header-end-without-line-feed")
            << noLineFeed << QStringList("x86-macos-generic-mach_o-32bit");
    // An ELF archive is judged by its first object; the aarch64 member behind it is not reported.
    // Mach-O members, as in the row below, are collected one after the other.
    QTest::newRow("ar-elf-first-member-settles")
            << archive({arMember("a.o/", x64Elf), arMember("b.o/", elfHeader(false, 0, 183))})
            << QStringList("x86-linux-generic-elf-64bit");
    // The first content has 5 + 44 = 49 bytes, so a padding byte follows. The second header starts
    // at 118, and a reader that forgets the padding looks for it at 117.
    QTest::newRow("ar-odd-member-padded")
            << archive({arMember("#1/5", QByteArray("ab.o\0", 5) + universalMachO({7})),
                        arMember("#1/4", QByteArray("b.o\0", 4) + universalMachO({0x01000007}))})
            << QStringList({"x86-macos-generic-mach_o-32bit", "x86-macos-generic-mach_o-64bit"});
    // The same member as under "/0" above, but with the name "/12" it yields nothing.
    QTest::newRow("ar-windows-other-long-name")
            << archive({arMember("/12", coffHeader(0x8664, 0, 0) + QByteArray(50, '\0'))})
            << QStringList();
    // The size field starts at byte 48 of the header. The replacement is again ten characters
    // wide, so only the claimed size changes and the header's end mark stays in place.
    QTest::newRow("ar-size-beyond-file")
            << archive({arMember("/", QByteArray(60, '\0')).replace(48, 10, "999999999 ")})
            << QStringList();

    QTest::newRow("text") << QByteArray("just some text\nand more of it\n") << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void tst_Abi::binaryFixtures()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);

    // The tag serves as file name: it is unique within the table and carries no suffix that could
    // hint at the format.
    const QString path = writeFile(QString::fromLatin1(QTest::currentDataTag()), data);
    QVERIFY(!path.isEmpty());
    QStringList found;
    for (const Abi &a : Abi::abisOfBinary(Utils::FileName::fromString(path)))
        found.append(a.toString());
    QCOMPARE(found, expected);
}

void tst_Abi::hostileFiles_data()
{
    // Supplies the column kind, which hostileFiles() fetches.
    TestLib::addHostileFileRows();
}

// A project can name any of these as its executable.
void tst_Abi::hostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString path = m_dir.filePath(QString("hostile-%1").arg(QTest::currentDataTag()));
    TestLib::HostileFileMaker maker(kind, path, qint64(64) << 20);
    QVERIFY(maker.ok());
    // An ELF header waits in the FIFO: a reader that opens it finds an ABI.
    int writer = -1;
    if (kind == TestLib::HostileFile::Fifo) {
        // On Linux, opening a FIFO with O_RDWR succeeds without a reader, where O_WRONLY with
        // O_NONBLOCK would fail. The open descriptor also keeps the bytes in the pipe.
        writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        const QByteArray header = elfHeader(false, 0, 62);
        // 64 bytes fit into an empty pipe at once, so a short write means that the setup failed.
        QCOMPARE(::write(writer, header.constData(), size_t(header.size())),
                 ssize_t(header.size()));
    }
    const QList<Abi> abis = Abi::abisOfBinary(Utils::FileName::fromString(path));
    // Closed after the call, since the pipe's content is gone with its last descriptor, and before
    // the comparison, because a failing QCOMPARE returns at once.
    if (writer >= 0)
        ::close(writer);
    QCOMPARE(abis.size(), 0);
}

void tst_Abi::linkerVersions_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("flavor");

    QTest::newRow("8.0") << 8 << 0 << int(Abi::WindowsMsvc2005Flavor);
    QTest::newRow("10.0") << 10 << 0 << int(Abi::WindowsMsvc2010Flavor);
    QTest::newRow("11.0") << 11 << 0 << int(Abi::WindowsMsvc2012Flavor);
    QTest::newRow("12.0") << 12 << 0 << int(Abi::WindowsMsvc2013Flavor);
    // Under major version 14 the minor one decides: 9 is still 2015, 10 to 19 is 2017, 20 to 29 is
    // 2019, and 30 is 2022. The rows sit on both sides of these borders.
    QTest::newRow("14.9") << 14 << 9 << int(Abi::WindowsMsvc2015Flavor);
    QTest::newRow("14.10") << 14 << 10 << int(Abi::WindowsMsvc2017Flavor);
    QTest::newRow("14.19") << 14 << 19 << int(Abi::WindowsMsvc2017Flavor);
    QTest::newRow("14.20") << 14 << 20 << int(Abi::WindowsMsvc2019Flavor);
    QTest::newRow("14.29") << 14 << 29 << int(Abi::WindowsMsvc2019Flavor);
    QTest::newRow("14.30") << 14 << 30 << int(Abi::WindowsMsvc2022Flavor);
    // For 15 and 16 the major version picks the flavour directly.
    QTest::newRow("15.0") << 15 << 0 << int(Abi::WindowsMsvc2019Flavor);
    QTest::newRow("16.0") << 16 << 0 << int(Abi::WindowsMsvc2022Flavor);
    QTest::newRow("3.0-gnu") << 3 << 0 << int(Abi::WindowsMSysFlavor);
    // 7.5 counts as a GNU linker although 7.0, in unknownMsvcFlavorWarns, is taken for MSVC.
    QTest::newRow("7.5-not-msvc") << 7 << 5 << int(Abi::WindowsMSysFlavor);
}

// Compared as values: some of these flavours have no string form.
void tst_Abi::linkerVersions()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, flavor);

    const QString path = writeFile(QString("linker-%1").arg(QTest::currentDataTag()),
                                   peFile(0x8664, char(major), char(minor)));
    const QList<Abi> abis = Abi::abisOfBinary(Utils::FileName::fromString(path));
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(abis.size(), 1);
    QCOMPARE(int(abis.first().osFlavor()), flavor);
}

void tst_Abi::unknownMsvcFlavorWarns()
{
    const QString path = writeFile("linker7.dll", peFile(0x014C, 7, 0));
    // Has to be registered before the call that warns. It also makes the test fail if the warning
    // does not come. The pattern is tied to the end only, so a prefix may come before the text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown MSVC flavour encountered\\.$"));
    const QList<Abi> abis = Abi::abisOfBinary(Utils::FileName::fromString(path));
    QCOMPARE(abis.size(), 1);
    QCOMPARE(abis.first().osFlavor(), Abi::UnknownFlavor);

    // An empty file name and a missing file both give an empty list.
    QVERIFY(Abi::abisOfBinary(Utils::FileName()).isEmpty());
    QVERIFY(Abi::abisOfBinary(Utils::FileName::fromString(m_dir.filePath("missing"))).isEmpty());
}

void tst_Abi::gccMadeBinaries()
{
    const QString gcc = QStandardPaths::findExecutable("gcc");
    const QString ar = QStandardPaths::findExecutable("ar");
    VORTANE_REQUIRE_TOOL(!gcc.isEmpty(), "gcc");
    VORTANE_REQUIRE_TOOL(!ar.isEmpty(), "ar");

    // One source becomes an executable, an object and an archive of that object, so real tool
    // output is read both directly and through an archive member.
    const QString source = writeFile("main.c", "int f(void) { return 1; }\n"
                                               "int main(void) { return f(); }\n");
    const QString exe = m_dir.filePath("a.out");
    const QString object = m_dir.filePath("main.o");
    const QString library = m_dir.filePath("libmain.a");
    // execute() waits for the process and returns its exit code, or a negative value if it could
    // not start or crashed, so 0 covers these cases as well.
    QCOMPARE(QProcess::execute(gcc, {source, "-o", exe}), 0);
    QCOMPARE(QProcess::execute(gcc, {"-c", source, "-o", object}), 0);
    QCOMPARE(QProcess::execute(ar, {"rcs", library, object}), 0);

    const QList<Abi> expected = {Abi::abiFromTargetTriple("x86_64-linux-gnu")};
    // gcc builds for its own target, so the fixed expectation holds only on a matching host.
    if (Abi::hostAbi().architecture() != Abi::X86Architecture || Abi::hostAbi().wordWidth() != 64)
        QSKIP("The expected ABIs are those of an x86-64 Linux host.");
    QCOMPARE(Abi::abisOfBinary(Utils::FileName::fromString(exe)), expected);
    // The archive has a symbol table in front of its one object, and still a single ABI is
    // expected.
    QCOMPARE(Abi::abisOfBinary(Utils::FileName::fromString(library)), expected);
}

// A core application is enough, since nothing here opens a window; the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_Abi)

#include "tst_abi.moc"
