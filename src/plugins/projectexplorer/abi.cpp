/*
 * Describes a binary interface by processor, operating system, flavour, file format and word
 * width, and derives it from a stored string, a target triple, the program's own build or the
 * first bytes of a binary. For binaries, abisOfBinary() hands the start of the file to abiOf(), or
 * to abisOfArchive(), which calls abiOf() for the members it visits. The name tables serve both
 * the string writer and the string reader, so their order ties them to the enumerations.
 * flavorBelongsTo() is the common rule for which flavour fits which system: the string reader
 * refuses a misfit, the five-part constructor drops it.
 */
#include "abi.h"

#include <utils/filereader.h>
#include <utils/fileutils.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>

namespace ProjectExplorer {

// Indexed by the enumeration value: a new architecture needs its name at the same position here.
// The string reader searches the same table, so changing a name makes stored strings unreadable.
static const char *const architectureNames[] = {
    "arm", "x86", "itanium", "mips", "ppc", "sh", "avr", "avr32", "xtensa", "mcs51",
    "mcs251", "asmjs", "stm8", "msp430", "rl78", "c166", "v850", "rh850", "rx", "78k",
    "m68k", "m32c", "m16c", "m32r", "r32c", "cr16", "riscv", "unknown"
};

static const char *const osNames[] = {
    "bsd", "linux", "macos", "unix", "windows", "vxworks", "baremetal", "unknown"
};

// The MSVC 2017, 2019 and 2022 flavours have no string form: written "unknown",
// they read back unknown, so a tool chain stored with one is detected again.
static const char *const flavorNames[] = {
    "freebsd", "netbsd", "openbsd", "generic", "android", "generic", "generic", "solaris",
    "msvc2005", "msvc2008", "msvc2010", "msvc2012", "msvc2013", "msvc2015",
    "unknown", "unknown", "unknown", "msys", "ce", "vxworks", "unknown"
};

static const char *const formatNames[] = {
    "elf", "mach_o", "pe", "qml_rt", "unknown"
};

// N is deduced from the table, so the range check follows the table's real length. A negative
// value or one past the end is written as "unknown" instead of reading outside the array.
template <int N>
static QString nameOf(const char *const (&names)[N], int value)
{
    if (value < 0 || value >= N)
        return QStringLiteral("unknown");
    return QString::fromLatin1(names[value]);
}

// The Windows case tests a range of enumeration values, so a flavour placed between
// WindowsMsvc2005Flavor and WindowsMSysFlavor counts as Windows without a change here. Bare metal
// and the unknown system accept no flavour.
static bool flavorBelongsTo(Abi::OSFlavor f, Abi::OS os)
{
    switch (os) {
    case Abi::BsdOS:
        return f == Abi::FreeBsdFlavor || f == Abi::NetBsdFlavor || f == Abi::OpenBsdFlavor;
    case Abi::LinuxOS:
        return f == Abi::GenericLinuxFlavor || f == Abi::AndroidLinuxFlavor;
    case Abi::MacOS:
        return f == Abi::GenericMacFlavor;
    case Abi::UnixOS:
        return f == Abi::GenericUnixFlavor || f == Abi::SolarisUnixFlavor;
    case Abi::WindowsOS:
        return (f >= Abi::WindowsMsvc2005Flavor && f <= Abi::WindowsMSysFlavor)
                || f == Abi::WindowsCEFlavor;
    case Abi::VxWorksOS:
        return f == Abi::VxWorksFlavor;
    default:
        return false;
    }
}

Abi::Abi(Architecture a, OS o, OSFlavor so, BinaryFormat f, unsigned char w)
    : m_architecture(a), m_os(o), m_osFlavor(so), m_binaryFormat(f), m_wordWidth(w)
{
    // Bare metal has no flavours: keeping one would write a flavour that the
    // string reader refuses, losing format and width on the way back.
    if (o == VxWorksOS)
        m_osFlavor = VxWorksFlavor;
    else if (!flavorBelongsTo(so, o))
        m_osFlavor = UnknownFlavor;
}

// Reads what toString() writes, such as "x86-linux-generic-elf-64bit", part by part from the left.
// The first part that is missing or not understood ends the reading: the parts before it stay set
// and the rest are left alone. "x86-linux-foo-elf-64bit" thus yields processor and system, but
// neither format nor width.
Abi::Abi(const QString &abiString)
{
    const QStringList parts = abiString.split(QLatin1Char('-'));
    if (parts.isEmpty())
        return;

    const QString &arch = parts.at(0);
    // Accepted as another spelling only. The name table has no such entry, so the value is written
    // back under the ARM name, and the 64 bits must come from the width part.
    if (arch == QLatin1String("aarch64")) {
        m_architecture = ArmArchitecture;
    } else {
        for (int i = 0; i < UnknownArchitecture; ++i) {
            if (arch == QLatin1String(architectureNames[i]))
                m_architecture = Architecture(i);
        }
    }
    if (m_architecture == UnknownArchitecture || parts.size() < 2)
        return;

    int os = UnknownOS;
    for (int i = 0; i < UnknownOS; ++i) {
        if (parts.at(1) == QLatin1String(osNames[i]))
            os = i;
    }
    // The loop stops before the unknown entry, so the word "unknown" has to be let through here.
    // It does not end the reading, whereas a misspelt system does.
    if (os == UnknownOS && parts.at(1) != QLatin1String("unknown"))
        return;
    m_os = OS(os);
    if (parts.size() < 3)
        return;

    const QString &flavor = parts.at(2);
    // "unknown" must not reach the search: the table holds that word for several MSVC flavours
    // too, and on Windows the first of them would match.
    if (flavor != QLatin1String("unknown")) {
        int found = -1;
        for (int i = 0; i < UnknownFlavor; ++i) {
            // The name alone is not enough, as "generic" stands in the table three times. The
            // system read before decides which of them is meant, which is why m_os has to be set
            // by now.
            if (flavor == QLatin1String(flavorNames[i]) && flavorBelongsTo(OSFlavor(i), m_os)) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return;
        m_osFlavor = OSFlavor(found);
    }
    if (parts.size() < 4)
        return;

    int format = -1;
    // Runs up to and including the unknown entry, unlike the loops above, so an unknown format
    // still lets the width be read.
    for (int i = 0; i <= UnknownFormat; ++i) {
        if (parts.at(3) == QLatin1String(formatNames[i]))
            format = i;
    }
    if (format < 0)
        return;
    m_binaryFormat = BinaryFormat(format);
    if (parts.size() < 5)
        return;

    const QString &width = parts.at(4);
    // The writer's "unknown" for a width of 0 ends here and leaves the width unset.
    if (!width.endsWith(QLatin1String("bit")))
        return;
    bool ok = false;
    // Cuts off the three letters of "bit": "64bit" gives 64. A number that does not parse, or a
    // width such as 128, is ignored.
    const int bits = width.leftRef(width.size() - 3).toInt(&ok);
    if (ok && (bits == 8 || bits == 16 || bits == 32 || bits == 64))
        m_wordWidth = static_cast<unsigned char>(bits);
}

QString Abi::toString() const
{
    return QStringList({toString(m_architecture), toString(m_os), toString(m_osFlavor),
                        toString(m_binaryFormat), toString(int(m_wordWidth))})
            .join(QLatin1Char('-'));
}

// Not the opposite of isNull(): an ABI of which only some parts are known is neither valid nor
// null.
bool Abi::isValid() const
{
    return m_architecture != UnknownArchitecture && m_os != UnknownOS
            && m_osFlavor != UnknownFlavor && m_binaryFormat != UnknownFormat
            && m_wordWidth != 0;
}

bool Abi::isNull() const
{
    return m_architecture == UnknownArchitecture && m_os == UnknownOS
            && m_osFlavor == UnknownFlavor && m_binaryFormat == UnknownFormat
            && m_wordWidth == 0;
}

// Not symmetric: an unknown part of the other ABI matches anything, while an unknown part of this
// one matches only unknown. An x86 Linux ABI of 64 bits accepts another that differs just by an
// unknown width, but the reverse call fails. Callers have to mind which side they ask.
bool Abi::isCompatibleWith(const Abi &other) const
{
    const bool sameArchitecture = other.m_architecture == m_architecture
            || other.m_architecture == UnknownArchitecture;
    const bool sameFormat = other.m_binaryFormat == m_binaryFormat
            || other.m_binaryFormat == UnknownFormat;
    const bool sameWidth = (other.m_wordWidth == m_wordWidth && m_wordWidth != 0)
            || other.m_wordWidth == 0;

    bool isCompat = sameArchitecture
            && (other.m_os == m_os || other.m_os == UnknownOS)
            && (other.m_osFlavor == m_osFlavor || other.m_osFlavor == UnknownFlavor)
            && sameFormat && sameWidth;
    // Generic Linux code runs on every Linux flavour.
    if (!isCompat && sameArchitecture && m_os == LinuxOS && other.m_os == LinuxOS
            && (m_osFlavor == GenericLinuxFlavor || other.m_osFlavor == GenericLinuxFlavor)
            && sameFormat && sameWidth) {
        isCompat = true;
    }
    // Android code goes only with Android code of the same processor.
    if (m_osFlavor == AndroidLinuxFlavor || other.m_osFlavor == AndroidLinuxFlavor) {
        // Assigned, not combined with the result so far: this replaces the generic Linux exception
        // above, and an unknown flavour no longer matches Android as it did in the first test.
        isCompat = m_osFlavor == other.m_osFlavor
                && m_architecture == other.m_architecture;
    }
    return isCompat;
}

bool Abi::operator==(const Abi &other) const
{
    return m_architecture == other.m_architecture && m_os == other.m_os
            && m_osFlavor == other.m_osFlavor && m_binaryFormat == other.m_binaryFormat
            && m_wordWidth == other.m_wordWidth;
}

QString Abi::toString(Architecture a)
{
    return nameOf(architectureNames, a);
}

QString Abi::toString(OS o)
{
    return nameOf(osNames, o);
}

QString Abi::toString(OSFlavor of)
{
    return nameOf(flavorNames, of);
}

QString Abi::toString(BinaryFormat bf)
{
    return nameOf(formatNames, bf);
}

// Inverse of the width part in the string constructor: 32 becomes "32bit", and 0 stands for a
// width that is not known.
QString Abi::toString(int w)
{
    if (w == 0)
        return QStringLiteral("unknown");
    return QString::fromLatin1("%1bit").arg(w);
}

// The flavours to offer for a system. UnknownFlavor closes each list that has entries; bare metal
// gets an empty list, so callers must not take a first element for granted.
QList<Abi::OSFlavor> Abi::flavorsForOs(const OS &o)
{
    switch (o) {
    case BsdOS:
        return {FreeBsdFlavor, NetBsdFlavor, OpenBsdFlavor, UnknownFlavor};
    case LinuxOS:
        return {GenericLinuxFlavor, AndroidLinuxFlavor, UnknownFlavor};
    case MacOS:
        return {GenericMacFlavor, UnknownFlavor};
    case UnixOS:
        return {GenericUnixFlavor, SolarisUnixFlavor, UnknownFlavor};
    case WindowsOS:
        // Without the flavours that have no string form.
        return {WindowsMsvc2005Flavor, WindowsMsvc2008Flavor, WindowsMsvc2010Flavor,
                WindowsMsvc2012Flavor, WindowsMsvc2013Flavor, WindowsMsvc2015Flavor,
                WindowsMSysFlavor, WindowsCEFlavor, UnknownFlavor};
    case VxWorksOS:
        return {VxWorksFlavor, UnknownFlavor};
    case UnknownOS:
        return {UnknownFlavor};
    case BareMetalOS:
        return {};
    }
    return {};
}

namespace {

// What one word of a target triple says; unset fields keep the earlier words' values.
struct TripleState
{
    Abi::Architecture arch = Abi::UnknownArchitecture;
    Abi::OS os = Abi::UnknownOS;
    Abi::OSFlavor flavor = Abi::UnknownFlavor;
    Abi::BinaryFormat format = Abi::UnknownFormat;
    int width = 0;

    // Sets every field, since for these processors the first word alone decides. Later words may
    // still replace parts: "riscv64-linux-gnu" starts as bare metal and ends as generic Linux with
    // 64 bits.
    void bareMetal(Abi::Architecture a, int w)
    {
        arch = a;
        os = Abi::BareMetalOS;
        flavor = Abi::UnknownFlavor;
        format = Abi::ElfFormat;
        width = w;
    }
};

} // anonymous namespace

// Applies one lower-case word to the state. The branches are tried in order and the first match
// wins, so exact names and prefixes must not hide each other. A word that matches no branch
// changes nothing.
static void readTripleWord(const QString &p, TripleState &s)
{
    static const QStringList ignored = {"unknown", "pc", "gnu", "uclibc", "86_64", "redhat", "w64"};
    static const QStringList x86 = {"i386", "i486", "i586", "i686", "x86"};
    static const QStringList windows = {"mingw32", "win32", "mingw32msvc", "msys", "cygwin",
                                        "windows"};
    const auto is = [&p](const char *word) { return p == QLatin1String(word); };
    const auto begins = [&p](const char *word) { return p.startsWith(QLatin1String(word)); };
    // Used by the branches that match a prefix: "mips64el" gives 64, "mipsel" gives 32.
    const int wordWidth = p.contains(QLatin1String("64")) ? 64 : 32;

    if (ignored.contains(p)) {
    } else if (x86.contains(p)) {
        s.arch = Abi::X86Architecture;
        s.width = 32;
    } else if (is("xtensa")) {
        s.bareMetal(Abi::XtensaArchitecture, 32);
    } else if (begins("arm")) {
        s.arch = Abi::ArmArchitecture;
        s.width = wordWidth;
    } else if (begins("aarch64")) {
        s.arch = Abi::ArmArchitecture;
        s.width = 64;
    } else if (is("avr")) {
        s.bareMetal(Abi::AvrArchitecture, 16);
    } else if (is("avr32")) {
        s.bareMetal(Abi::Avr32Architecture, 32);
    } else if (is("cr16")) {
        s.bareMetal(Abi::CR16Architecture, 32);
    } else if (is("msp430")) {
        s.bareMetal(Abi::Msp430Architecture, 16);
    } else if (is("rl78")) {
        s.bareMetal(Abi::Rl78Architecture, 16);
    } else if (is("rx")) {
        s.bareMetal(Abi::RxArchitecture, 32);
    } else if (is("sh")) {
        s.bareMetal(Abi::ShArchitecture, 32);
    } else if (is("v850")) {
        s.bareMetal(Abi::V850Architecture, 32);
    } else if (is("m68k")) {
        s.bareMetal(Abi::M68KArchitecture, 16);
    } else if (is("m32c")) {
        s.bareMetal(Abi::M32CArchitecture, 16);
    } else if (is("m32r")) {
        s.bareMetal(Abi::M32RArchitecture, 32);
    } else if (begins("riscv")) {
        s.bareMetal(Abi::RiscVArchitecture, wordWidth);
    } else if (begins("mips")) {
        s.arch = Abi::MipsArchitecture;
        s.width = wordWidth;
    } else if (is("x86_64") || is("amd64")) {
        s.arch = Abi::X86Architecture;
        s.width = 64;
    } else if (is("powerpc64")) {
        s.arch = Abi::PowerPCArchitecture;
        s.width = 64;
    } else if (is("powerpc")) {
        s.arch = Abi::PowerPCArchitecture;
        s.width = 32;
    } else if (is("linux") || is("linux6e")) {
        s.os = Abi::LinuxOS;
        // Android may be named before or after Linux. In "arm-linux-androideabi" the later word
        // overwrites the generic flavour; in the reverse order this test keeps Android from being
        // overwritten.
        if (s.flavor == Abi::UnknownFlavor)
            s.flavor = Abi::GenericLinuxFlavor;
        s.format = Abi::ElfFormat;
    } else if (is("android") || is("androideabi")) {
        // Sets no system. Without a Linux word in the triple, the Abi constructor drops this
        // flavour again.
        s.flavor = Abi::AndroidLinuxFlavor;
    } else if (begins("freebsd")) {
        s.os = Abi::BsdOS;
        if (s.flavor == Abi::UnknownFlavor)
            s.flavor = Abi::FreeBsdFlavor;
        s.format = Abi::ElfFormat;
    } else if (begins("openbsd")) {
        s.os = Abi::BsdOS;
        if (s.flavor == Abi::UnknownFlavor)
            s.flavor = Abi::OpenBsdFlavor;
        s.format = Abi::ElfFormat;
    } else if (windows.contains(p)) {
        // A processor named earlier is kept, and so is the width: "x86_64-w64-mingw32" stays at 64
        // bits, although the last word ends in 32.
        if (s.arch == Abi::UnknownArchitecture)
            s.arch = Abi::X86Architecture;
        s.os = Abi::WindowsOS;
        s.flavor = Abi::WindowsMSysFlavor;
        s.format = Abi::PEFormat;
    } else if (is("apple")) {
        s.os = Abi::MacOS;
        s.flavor = Abi::GenericMacFlavor;
        s.format = Abi::MachOFormat;
    } else if (is("darwin10")) {
        // Overrides the width of the processor word: "i686-apple-darwin10" goes from 32 to 64.
        s.width = 64;
    } else if (is("darwin9")) {
        s.width = 32;
    } else if (is("gnueabi") || is("elf")) {
        s.format = Abi::ElfFormat;
    } else if (is("vxworks")) {
        s.os = Abi::VxWorksOS;
        s.flavor = Abi::VxWorksFlavor;
        s.format = Abi::ElfFormat;
    }
}

// Splits the triple at blanks, slashes and hyphens, but not at underscores, so "x86_64" stays one
// word. The words are applied from left to right to one shared state, and the constructor then
// removes a flavour that does not fit the system found.
Abi Abi::abiFromTargetTriple(const QString &triple)
{
    const QString machine = triple.toLower();
    if (machine.isEmpty())
        return Abi();

    TripleState s;
    static const QRegularExpression separators(QLatin1String("[ /-]"));
    for (const QString &p : machine.split(separators))
        readTripleWord(p, s);
    return Abi(s.arch, s.os, s.flavor, s.format, static_cast<unsigned char>(s.width));
}

// Decided by the macros this code is compiled with, so it describes the build of the program and
// not the machine it runs on: a 32-bit build reports 32 on a 64-bit system. On a platform outside
// the list the system, flavour and format stay unknown.
Abi Abi::hostAbi()
{
    Architecture arch = UnknownArchitecture;
#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
    arch = X86Architecture;
#elif defined(__arm__) || defined(__aarch64__) || defined(_M_ARM) || defined(_M_ARM64)
    arch = ArmArchitecture;
#elif defined(__riscv)
    arch = RiscVArchitecture;
#endif

    OS os = UnknownOS;
    OSFlavor flavor = UnknownFlavor;
    BinaryFormat format = UnknownFormat;
#if defined(Q_OS_WIN)
    os = WindowsOS;
    flavor = WindowsMsvc2015Flavor;
    format = PEFormat;
#elif defined(Q_OS_LINUX)
    os = LinuxOS;
    flavor = GenericLinuxFlavor;
    format = ElfFormat;
#elif defined(Q_OS_DARWIN)
    os = MacOS;
    flavor = GenericMacFlavor;
    format = MachOFormat;
#elif defined(Q_OS_FREEBSD)
    os = BsdOS;
    flavor = FreeBsdFlavor;
    format = ElfFormat;
#endif

    return Abi(arch, os, flavor, format, QSysInfo::WordSize);
}

// Binary headers. Every reader checks that the bytes it reads exist.

static quint16 readLittleEndian16(const QByteArray &data, int pos)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data.constData() + pos));
}

// Like its three siblings it does no range check of its own: the caller must know that all bytes
// from pos on exist, four here and two for the 16-bit readers. The data need not be aligned.
static quint32 readLittleEndian32(const QByteArray &data, int pos)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + pos));
}

static quint16 readBigEndian16(const QByteArray &data, int pos)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(data.constData() + pos));
}

static quint32 readBigEndian32(const QByteArray &data, int pos)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + pos));
}

// The number for a 64-bit processor is that of its 32-bit relative plus 0x01000000: 12 is 0x0C,
// and 0x0100000C is the same family with 64 bits.
static Abi macAbiForCpu(quint32 type)
{
    Abi::Architecture arch = Abi::UnknownArchitecture;
    unsigned char width = 0;
    switch (type) {
    case 7: arch = Abi::X86Architecture; width = 32; break;
    case 0x01000007: arch = Abi::X86Architecture; width = 64; break;
    case 12: arch = Abi::ArmArchitecture; width = 32; break;
    case 0x0100000C: arch = Abi::ArmArchitecture; width = 64; break;
    case 18: arch = Abi::PowerPCArchitecture; width = 32; break;
    case 0x01000012: arch = Abi::PowerPCArchitecture; width = 64; break;
    default: return Abi();
    }
    return Abi(arch, Abi::MacOS, Abi::GenericMacFlavor, Abi::MachOFormat, width);
}

// coffHeader := machine(2) ... majorLinkerVersion(@22) minorLinkerVersion(@23)
static QList<Abi> parseCoffHeader(const QByteArray &data)
{
    // 20 bytes are enough for processor and width. The flavour needs the two linker version bytes
    // behind them and stays unknown when the data ends earlier.
    if (data.size() < 20)
        return {};

    Abi::Architecture arch = Abi::UnknownArchitecture;
    unsigned char width = 0;
    switch (readLittleEndian16(data, 0)) {
    case 0x014C: arch = Abi::X86Architecture; width = 32; break;
    case 0x0166: arch = Abi::MipsArchitecture; width = 32; break;
    case 0x01C0:
    case 0x01C2:
    case 0x01C4: arch = Abi::ArmArchitecture; width = 32; break;
    case 0x0200: arch = Abi::ItaniumArchitecture; width = 64; break;
    case 0x8664: arch = Abi::X86Architecture; width = 64; break;
    default: break;
    }

    Abi::OSFlavor flavor = Abi::UnknownFlavor;
    if (data.size() >= 24) {
        const int major = static_cast<signed char>(data.at(22));
        const int minor = static_cast<unsigned char>(data.at(23));
        switch (major) {
        case 2:
        case 3: flavor = Abi::WindowsMSysFlavor; break;
        case 8: flavor = Abi::WindowsMsvc2005Flavor; break;
        case 9: flavor = Abi::WindowsMsvc2008Flavor; break;
        case 10: flavor = Abi::WindowsMsvc2010Flavor; break;
        case 11: flavor = Abi::WindowsMsvc2012Flavor; break;
        case 12: flavor = Abi::WindowsMsvc2013Flavor; break;
        // Major version 14 covers four flavours, split by the minor version: 14.0 is 2015, 14.16
        // is 2017, 14.29 is 2019 and 14.30 is 2022. The minor byte is read unsigned, so large
        // values stay in the last group.
        case 14:
            if (minor < 10)
                flavor = Abi::WindowsMsvc2015Flavor;
            else if (minor < 20)
                flavor = Abi::WindowsMsvc2017Flavor;
            else if (minor < 30)
                flavor = Abi::WindowsMsvc2019Flavor;
            else
                flavor = Abi::WindowsMsvc2022Flavor;
            break;
        case 15: flavor = Abi::WindowsMsvc2019Flavor; break;
        case 16: flavor = Abi::WindowsMsvc2022Flavor; break;
        default:
            // MSVC leaves the minor version 0.
            if (minor != 0)
                flavor = Abi::WindowsMSysFlavor;
            else
                qWarning("%s: Unknown MSVC flavour encountered.", Q_FUNC_INFO);
            break;
        }
    }

    // Only an unrecognised processor discards the result; with an unknown flavour the ABI is still
    // reported.
    if (arch == Abi::UnknownArchitecture || width == 0)
        return {};
    return {Abi(arch, Abi::WindowsOS, flavor, Abi::PEFormat, width)};
}

// The caller must have checked for 20 bytes, as the machine number fills bytes 18 and 19. Byte 5
// gives the byte order and has to be looked at first: the bytes 0 and 62 mean 62 in big-endian
// order, but 15872 in little-endian order.
static Abi elfAbi(const QByteArray &data)
{
    const auto bytes = reinterpret_cast<const uchar *>(data.constData());
    const bool littleEndian = bytes[5] == 1;
    const quint16 machine = littleEndian ? readLittleEndian16(data, 18)
                                         : readBigEndian16(data, 18);

    Abi::OS os = Abi::UnixOS;
    Abi::OSFlavor flavor = Abi::GenericUnixFlavor;
    switch (bytes[7]) {
    case 0:
    case 3:
    case 97: os = Abi::LinuxOS; flavor = Abi::GenericLinuxFlavor; break;
    case 2: os = Abi::BsdOS; flavor = Abi::NetBsdFlavor; break;
    case 6: os = Abi::UnixOS; flavor = Abi::SolarisUnixFlavor; break;
    case 9: os = Abi::BsdOS; flavor = Abi::FreeBsdFlavor; break;
    case 12: os = Abi::BsdOS; flavor = Abi::OpenBsdFlavor; break;
    // Other values keep the generic Unix flavour set above.
    default: break;
    }

    Abi::Architecture arch;
    unsigned char width;
    switch (machine) {
    case 3: arch = Abi::X86Architecture; width = 32; break;
    case 8: arch = Abi::MipsArchitecture; width = 32; break;
    case 20: arch = Abi::PowerPCArchitecture; width = 32; break;
    case 21: arch = Abi::PowerPCArchitecture; width = 64; break;
    case 40: arch = Abi::ArmArchitecture; width = 32; break;
    case 42: arch = Abi::ShArchitecture; width = 32; break;
    case 50: arch = Abi::ItaniumArchitecture; width = 64; break;
    case 62: arch = Abi::X86Architecture; width = 64; break;
    case 183: arch = Abi::ArmArchitecture; width = 64; break;
    // A null ABI tells abiOf() to report nothing for this file.
    default: return Abi();
    }
    return Abi(arch, os, flavor, Abi::ElfFormat, width);
}

// The ABIs the first bytes of a binary show.
static QList<Abi> abiOf(const QByteArray &data)
{
    // Covers bytes 0 to 8, which is enough for the Mach-O and fat headers, as they read up to byte
    // 7 here. ELF and PE need more and test for it themselves.
    if (data.size() < 9)
        return {};
    const auto bytes = reinterpret_cast<const uchar *>(data.constData());

    if (data.size() >= 20 && bytes[0] == 0x7f && bytes[1] == 'E' && bytes[2] == 'L'
            && bytes[3] == 'F') {
        const Abi abi = elfAbi(data);
        if (abi.isNull())
            return {};
        return {abi};
    }

    if (((bytes[0] == 0xce || bytes[0] == 0xcf) && bytes[1] == 0xfa && bytes[2] == 0xed
         && bytes[3] == 0xfe)
            || (bytes[0] == 0xfe && bytes[1] == 0xed && bytes[2] == 0xfa
                && (bytes[3] == 0xce || bytes[3] == 0xcf))) {
        // The second byte tells the byte order: the little-endian magic has 0xfa there, the
        // big-endian one 0xed.
        const quint32 type = bytes[1] == 0xfa ? readLittleEndian32(data, 4)
                                              : readBigEndian32(data, 4);
        return {macAbiForCpu(type)};
    }

    if ((bytes[0] == 0xca && bytes[1] == 0xfe && bytes[2] == 0xba && bytes[3] == 0xbe)
            || (bytes[0] == 0xbe && bytes[1] == 0xba && bytes[2] == 0xfe && bytes[3] == 0xca)) {
        const bool bigEndian = bytes[0] != 0xbe;
        const auto read32 = [&data, bigEndian](int pos) {
            return bigEndian ? readBigEndian32(data, pos) : readLittleEndian32(data, pos);
        };
        QList<Abi> result;
        const quint32 count = read32(4);
        // The count comes from the file and may be far too large; the end of the data is what
        // bounds the loop. Entries are 20 bytes long and start at byte 8, so the third is read at
        // 48. From 1024 bytes at most 51 entries can be read.
        for (quint32 i = 0; i < count; ++i) {
            const qint64 offset = 8 + qint64(i) * 20;
            if (offset + 4 >= data.size())
                break;
            result.append(macAbiForCpu(read32(int(offset))));
        }
        return result;
    }

    if (data.size() >= 64 && ((bytes[0] == 'M' && bytes[1] == 'Z')
                              || (bytes[0] == 'Z' && bytes[1] == 'M'))) {
        const quint32 pePos = readLittleEndian32(data, 60);
        // Signature and COFF header take 4 + 20 bytes. The sum is made in 64 bits because in 32
        // bits a position of 0xFFFFFFF0 plus 24 would wrap to 8 and pass. A header outside the
        // bytes read gives no ABI.
        if (pePos > 0 && qint64(pePos) + 24 <= data.size()
                && bytes[pePos] == 'P' && bytes[pePos + 1] == 'E'
                && bytes[pePos + 2] == 0 && bytes[pePos + 3] == 0) {
            // Skips the four signature bytes, so that the processor number is at 0 and the linker
            // version at 22.
            return parseCoffHeader(data.mid(int(pePos) + 4));
        }
    }
    return {};
}

// arMember := name(16) ... size(@48, 10) "`\n"(@58) [long name] data, padded to even
static QList<Abi> abisOfArchive(QFile &file, const QString &path, const QByteArray &firstBytes)
{
    QList<Abi> result;
    // Position of the current member header in the file, starting behind the 8 bytes of the
    // archive signature. It is kept separately because data holds only the beginning of a member,
    // not all of it.
    qint64 offset = 8;
    QByteArray data = firstBytes.mid(8);
    while (!data.isEmpty()) {
        // A truncated header ends the walk; nothing beyond the bytes read is looked at.
        if (data.size() < 60)
            break;
        if (data.at(58) != '`' || data.at(59) != '\n') {
            qWarning("%s: Thought it was an ar-file, but it is not!", qPrintable(path));
            break;
        }

        const QByteArray rawName = data.left(16);
        // Cut at a zero byte only: the blanks that pad the name stay, and the comparison with the
        // "/0" name below counts on them.
        const int zero = rawName.indexOf('\0');
        const QString fileName = QString::fromLocal8Bit(zero < 0 ? rawName : rawName.left(zero));
        // The name's length is file data: counted in 64 bits, it cannot wrap.
        qint64 fileNameLength = 0;
        // A name "#1/20" says that the real name fills the first 20 bytes after the header, so the
        // contents begin at 60 + 20 = 80. A number that does not parse counts as 0.
        if (fileName.startsWith(QLatin1String("#1/")))
            fileNameLength = qMax(0ll, fileName.mid(3).trimmed().toLongLong());
        const qint64 fileLength = qMax(0ll, data.mid(48, 10).trimmed().toLongLong());
        const qint64 dataStart = 60 + fileNameLength;
        const QByteArray memberData = dataStart < data.size() ? data.mid(int(dataStart))
                                                              : QByteArray();

        result.append(abiOf(memberData));
        // Such a member can be a bare COFF object, with no MZ or PE signature for abiOf() to find.
        // Just 20 bytes are passed, so what follows the header is not taken for a linker version
        // and the flavour stays unknown.
        if (result.isEmpty() && fileName == QLatin1String("/0              "))
            result = parseCoffHeader(memberData.left(20));
        // One recognised member is enough unless it is Mach-O. Those archives are read on, since
        // their members may be for different processors.
        if (!result.isEmpty() && result.first().binaryFormat() != Abi::MachOFormat)
            break;

        // The size field already includes a long name stored behind the header, so fileNameLength
        // is not added again. Members start at even positions: one at 8 with 21 bytes ends at 89,
        // and the next header is at 90. As sizes are never negative, each round moves on by at
        // least 60 bytes and the walk ends.
        offset += fileLength + 60;
        offset += offset % 2;
        if (!file.seek(offset))
            break;
        data = file.read(1024);
    }
    return result;
}

QList<Abi> Abi::abisOfBinary(const Utils::FileName &path)
{
    if (path.isEmpty())
        return {};
    // The executable a project names: a FIFO or a device there is not opened.
    // Opened from its descriptor, the file forgets its name.
    QFile f(path.toString());
    if (!Utils::FileReader::openRegularFile(&f, QIODevice::NotOpen, nullptr))
        return {};

    // Headers are looked for in these 1024 bytes only; just the archive walk reads further.
    const QByteArray data = f.read(1024);
    QList<Abi> tmp;
    if (data.size() >= 67 && data.startsWith("!<arch>\n"))
        tmp = abisOfArchive(f, path.toString(), data);
    else
        tmp = abiOf(data);
    f.close();

    QList<Abi> result;
    // A fat file or an archive can name the same ABI many times. Each is kept once, in the order
    // of its first appearance.
    for (const Abi &abi : qAsConst(tmp)) {
        if (!result.contains(abi))
            result.append(abi);
    }
    return result;
}

} // namespace ProjectExplorer
