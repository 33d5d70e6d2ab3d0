#include "abi.h"

#include <QStringList>
#include <QSysInfo>

namespace ProjectExplorer {

static const char *const architectureNames[] = {
    "arm", "x86", "itanium", "mips", "ppc", "sh", "avr", "avr32", "xtensa", "mcs51",
    "mcs251", "asmjs", "stm8", "msp430", "rl78", "c166", "v850", "rh850", "rx", "78k",
    "m68k", "m32c", "m16c", "m32r", "r32c", "cr16", "riscv", "unknown"
};

static const char *const osNames[] = {
    "bsd", "linux", "macos", "unix", "windows", "vxworks", "baremetal", "unknown"
};

// The three newest MSVC flavours have no text of their own.
static const char *const flavorNames[] = {
    "freebsd", "netbsd", "openbsd", "generic", "android", "generic", "generic", "solaris",
    "msvc2005", "msvc2008", "msvc2010", "msvc2012", "msvc2013", "msvc2015",
    "unknown", "unknown", "unknown", "msys", "ce", "vxworks", "unknown"
};

static const char *const formatNames[] = {
    "elf", "mach_o", "pe", "qml_rt", "unknown"
};

template <int N>
static QString nameOf(const char *const (&names)[N], int value)
{
    if (value < 0 || value >= N)
        return QStringLiteral("unknown");
    return QString::fromLatin1(names[value]);
}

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
    if (o == VxWorksOS)
        m_osFlavor = VxWorksFlavor;
    else if (o == UnknownOS)
        m_osFlavor = UnknownFlavor;
    else if (o != BareMetalOS && !flavorBelongsTo(so, o))
        m_osFlavor = UnknownFlavor;
}

Abi::Abi(const QString &abiString)
{
    const QStringList parts = abiString.split(QLatin1Char('-'));
    if (parts.isEmpty())
        return;

    const QString &arch = parts.at(0);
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
    if (os == UnknownOS && parts.at(1) != QLatin1String("unknown"))
        return;
    m_os = OS(os);
    if (parts.size() < 3)
        return;

    const QString &flavor = parts.at(2);
    if (flavor != QLatin1String("unknown")) {
        int found = -1;
        for (int i = 0; i < UnknownFlavor; ++i) {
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
    if (!width.endsWith(QLatin1String("bit")))
        return;
    bool ok = false;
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

QString Abi::toString(int w)
{
    if (w == 0)
        return QStringLiteral("unknown");
    return QString::fromLatin1("%1bit").arg(w);
}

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

} // namespace ProjectExplorer
