#pragma once

#include <QList>
#include <QString>

namespace Utils { class FileName; }

namespace ProjectExplorer {

// The binary interface of compiled code. A small value; the text form is what
// the tool chains file stores.
class Abi
{
public:
    enum Architecture {
        ArmArchitecture, X86Architecture, ItaniumArchitecture, MipsArchitecture,
        PowerPCArchitecture, ShArchitecture, AvrArchitecture, Avr32Architecture,
        XtensaArchitecture, Mcs51Architecture, Mcs251Architecture, AsmJsArchitecture,
        Stm8Architecture, Msp430Architecture, Rl78Architecture, C166Architecture,
        V850Architecture, Rh850Architecture, RxArchitecture, K78Architecture,
        M68KArchitecture, M32CArchitecture, M16CArchitecture, M32RArchitecture,
        R32CArchitecture, CR16Architecture, RiscVArchitecture, UnknownArchitecture
    };

    enum OS {
        BsdOS, LinuxOS, MacOS, UnixOS, WindowsOS, VxWorksOS, BareMetalOS, UnknownOS
    };

    enum OSFlavor {
        FreeBsdFlavor, NetBsdFlavor, OpenBsdFlavor,
        GenericLinuxFlavor, AndroidLinuxFlavor,
        GenericMacFlavor,
        GenericUnixFlavor, SolarisUnixFlavor,
        WindowsMsvc2005Flavor, WindowsMsvc2008Flavor, WindowsMsvc2010Flavor,
        WindowsMsvc2012Flavor, WindowsMsvc2013Flavor, WindowsMsvc2015Flavor,
        WindowsMsvc2017Flavor, WindowsMsvc2019Flavor, WindowsMsvc2022Flavor,
        WindowsMSysFlavor, WindowsCEFlavor,
        VxWorksFlavor,
        UnknownFlavor
    };

    enum BinaryFormat {
        ElfFormat, MachOFormat, PEFormat, RuntimeQmlFormat, UnknownFormat
    };

    Abi() = default;
    // Corrects a flavour that does not belong to the OS.
    Abi(Architecture a, OS o, OSFlavor so, BinaryFormat f, unsigned char w);
    explicit Abi(const QString &abiString);

    Architecture architecture() const { return m_architecture; }
    OS os() const { return m_os; }
    OSFlavor osFlavor() const { return m_osFlavor; }
    BinaryFormat binaryFormat() const { return m_binaryFormat; }
    unsigned char wordWidth() const { return m_wordWidth; }

    QString toString() const;
    bool isValid() const;
    bool isNull() const;

    // The unknown values of other are wildcards, this ABI's are not.
    bool isCompatibleWith(const Abi &other) const;

    bool operator==(const Abi &other) const;
    bool operator!=(const Abi &other) const { return !operator==(other); }

    static QString toString(Architecture a);
    static QString toString(OS o);
    static QString toString(OSFlavor of);
    static QString toString(BinaryFormat bf);
    static QString toString(int w);

    // The flavours the ABI editor offers for an OS, ending with UnknownFlavor.
    static QList<OSFlavor> flavorsForOs(const OS &o);
    static Abi abiFromTargetTriple(const QString &machineTriple);
    static Abi hostAbi();
    // Reads the headers only: at most 1024 bytes, and as much per archive member.
    static QList<Abi> abisOfBinary(const Utils::FileName &path);

private:
    Architecture m_architecture = UnknownArchitecture;
    OS m_os = UnknownOS;
    OSFlavor m_osFlavor = UnknownFlavor;
    BinaryFormat m_binaryFormat = UnknownFormat;
    unsigned char m_wordWidth = 0;
};

} // namespace ProjectExplorer
