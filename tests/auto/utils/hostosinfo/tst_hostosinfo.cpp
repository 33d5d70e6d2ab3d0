/*
 * Compares the host architecture that the library reports with the machine name printed by uname,
 * and pins the numeric values of the enumeration. The expected value is worked out here
 * independently from the command's output, and the test is skipped on hosts other than Linux.
 */
#include <utils/hostosinfo.h>

#include <QtTest>

using namespace Utils;

class tst_HostOsInfo : public QObject
{
    Q_OBJECT

private slots:
    void hostArchitecture();
};

void tst_HostOsInfo::hostArchitecture()
{
    if (!HostOsInfo::isLinuxHost())
        QSKIP("Compares with uname, which only Linux hosts are sure to have.");

    QProcess uname;
    uname.start("uname", {"-m"});
    // This also fails when the command cannot be started, so an empty name is not mistaken for an
    // unknown machine.
    QVERIFY(uname.waitForFinished());
    const QString machine = QString::fromLatin1(uname.readAllStandardOutput()).trimmed();

    // Names that match no branch keep this value; "aarch64", for one, does not start with "arm".
    // The pattern below takes i386 to i686.
    HostOsInfo::HostArchitecture expected = HostOsInfo::HostArchitectureUnknown;
    if (QRegularExpression("^i[3-6]86$").match(machine).hasMatch())
        expected = HostOsInfo::HostArchitectureX86;
    else if (machine == "x86_64")
        expected = HostOsInfo::HostArchitectureAMD64;
    else if (machine == "ia64")
        expected = HostOsInfo::HostArchitectureItanium;
    else if (machine.startsWith("arm"))
        expected = HostOsInfo::HostArchitectureArm;

    QCOMPARE(HostOsInfo::hostArchitecture(), expected);
    // Callers rely on the numbers.
    QCOMPARE(int(HostOsInfo::HostArchitectureX86), 0);
    QCOMPARE(int(HostOsInfo::HostArchitectureAMD64), 1);
    QCOMPARE(int(HostOsInfo::HostArchitectureItanium), 2);
    QCOMPARE(int(HostOsInfo::HostArchitectureArm), 3);
    QCOMPARE(int(HostOsInfo::HostArchitectureUnknown), 4);
}

QTEST_GUILESS_MAIN(tst_HostOsInfo)

#include "tst_hostosinfo.moc"
