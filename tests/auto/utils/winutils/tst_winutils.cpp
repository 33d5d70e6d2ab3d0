#include <testlib/hostilefiles.h>

#include <utils/hostosinfo.h>
#include <utils/winutils.h>

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Utils;

class tst_WinUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorMessage();
    void is64BitBinary_data();
    void is64BitBinary();
    void emptyPath();
    void hostileFile_data();
    void hostileFile();
    void is64BitSystem();

private:
    QString writeFile(const QString &name, const QByteArray &content, bool executable);

    QTemporaryDir m_dir;
};

void tst_WinUtils::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

QString tst_WinUtils::writeFile(const QString &name, const QByteArray &content, bool executable)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        permissions |= QFileDevice::ExeOwner;
    file.setPermissions(permissions);
    return file.fileName();
}

void tst_WinUtils::errorMessage()
{
    if (HostOsInfo::isWindowsHost()) {
        QVERIFY(!winErrorMessage(2).isEmpty());
        QVERIFY(!winErrorMessage(2).startsWith("#"));
    } else {
        QCOMPARE(winErrorMessage(ENOENT), QString("No such file or directory"));
        // A code past the int range is not taken for its low bits.
        QCOMPARE(winErrorMessage((1ul << 32) + ENOENT), QString("#4294967298: <unknown error>"));
    }
    QCOMPARE(winErrorMessage(123456), QString("#123456: <unknown error>"));
}

// An ELF header up to its type field: class, byte order and type as given.
static QByteArray elfHeader(char elfClass, char byteOrder, quint16 type)
{
    QByteArray header("\x7f" "ELF", 4);
    header += elfClass;
    header += byteOrder;
    header += QByteArray(10, '\1');
    if (byteOrder == 1) {
        header += char(type & 0xff);
        header += char(type >> 8);
    } else {
        header += char(type >> 8);
        header += char(type & 0xff);
    }
    return header + QByteArray(46, '\0');
}

void tst_WinUtils::is64BitBinary_data()
{
    if (HostOsInfo::isWindowsHost())
        QSKIP("The file formats below are those of ELF hosts.");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("expected");

    QTest::newRow("64-bit-executable") << elfHeader(2, 1, 2) << true << true;
    QTest::newRow("64-bit-position-independent") << elfHeader(2, 1, 3) << true << true;
    QTest::newRow("64-bit-big-endian") << elfHeader(2, 2, 2) << true << true;
    QTest::newRow("64-bit-library") << elfHeader(2, 1, 3) << false << false;
    QTest::newRow("64-bit-object-file") << elfHeader(2, 1, 1) << true << false;
    QTest::newRow("32-bit-executable") << elfHeader(1, 1, 2) << true << false;
    QTest::newRow("truncated") << elfHeader(2, 1, 2).left(17) << true << false;
    QTest::newRow("script") << QByteArray("#!/bin/sh\nexit 0\n") << true << false;
}

void tst_WinUtils::is64BitBinary()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(bool, expected);
    const QString path = writeFile(QTest::currentDataTag(), content, executable);
    QVERIFY(!path.isEmpty());
    QCOMPARE(is64BitWindowsBinary(path), expected);
}

void tst_WinUtils::emptyPath()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!binary.isEmpty\\(\\)\""));
    QVERIFY(!is64BitWindowsBinary(QString()));
    QVERIFY(!is64BitWindowsBinary(m_dir.filePath("missing")));
}

void tst_WinUtils::is64BitSystem()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == "x86_64" || arch == "arm64")
        QVERIFY(winIs64BitSystem());
    else if (arch == "i386" || arch == "arm")
        QVERIFY(!winIs64BitSystem());
    else
        QSKIP("No expectation for this architecture.");
    // The test itself is a program of the system's own word size here.
    if (QSysInfo::WordSize == 64 && !HostOsInfo::isWindowsHost())
        QVERIFY(is64BitWindowsBinary(QCoreApplication::applicationFilePath()));
}

void tst_WinUtils::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A project's executable may be a FIFO: it is not opened, so not waited on.
void tst_WinUtils::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1").arg(QTest::currentDataTag()));
    const auto hostile = TestLib::makeHostileFile(kind, path, 1024 * 1024);
    QVERIFY(hostile->ok());
    // Through the link the device's own permissions would change.
    if (kind != TestLib::HostileFile::ZeroLink)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner));
    // With a writer holding a valid header in the FIFO, an open that does not
    // refuse it would not block but read that header and say yes. More than a
    // buffered read asks for, yet less than the pipe holds.
    int writer = -1;
    if (kind == TestLib::HostileFile::Fifo) {
        writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        QByteArray header = elfHeader(2, 1, 2);
        header.append(32 * 1024 - header.size(), '\0');
        QCOMPARE(::write(writer, header.constData(), size_t(header.size())),
                 ssize_t(header.size()));
    }
    const bool result = is64BitWindowsBinary(path);
    if (writer >= 0)
        ::close(writer);
    QVERIFY(!result);
}

QTEST_GUILESS_MAIN(tst_WinUtils)

#include "tst_winutils.moc"
