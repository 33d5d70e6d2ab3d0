/*
 * Runs pdbFilesOfExecutable() on files in a temporary directory and checks its return value, the
 * names it lists and its error text. The table-driven test builds an image from a PeImage, then
 * patches or cuts the bytes. The other tests make their own files for cases that a table row
 * cannot express, such as a FIFO or a file that changes during the call. The tests share only the
 * directory, so each uses file names of its own.
 */
#include "peimage.h"

#include <debugger/peutils.h>
#include <testlib/fifowatchdog.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Debugger::Internal;
using TestLib::PeImage;

class tst_PeUtils : public QObject
{
    Q_OBJECT

private slots:
    void pdbFiles_data();
    void pdbFiles();
    void unreadableFiles();
    void overlappingRecords();
    void fifoIsNotOpened();
    void fileShrinkingMeanwhile();

private:
    QTemporaryDir m_dir;
};

// Makes PeImage known to the meta-type system, without which addColumn<PeImage>() does not
// compile.
Q_DECLARE_METATYPE(PeImage)

void tst_PeUtils::pdbFiles_data()
{
    QTest::addColumn<PeImage>("image");
    // A 32-bit value written over the built file, or none with patchAt -1.
    QTest::addColumn<int>("patchAt");
    QTest::addColumn<quint32>("patchValue");
    // Length to cut the file to after the patch, or -1 to keep it whole.
    QTest::addColumn<int>("truncateTo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");

    const QList<QPair<QByteArray, QByteArray>> rsds = {{"RSDS", "C:\\build\\app.pdb"}};
    PeImage image;
    image.codeViews = rsds;
    QTest::newRow("64-bit RSDS") << image << -1 << 0u << -1 << true
                                 << QStringList("C:\\build\\app.pdb") << QString();
    PeImage both = image;
    both.magic = 0x10B;
    both.codeViews = {{"NB10", "first.pdb"}, {"XXXX", "other.pdb"}, {"RSDS", "second.pdb"},
                      {"RSDS", ""}};
    QTest::newRow("32-bit, directory order, unknown and empty skipped")
        << both << -1 << 0u << -1 << true << QStringList({"first.pdb", "second.pdb"})
        << QString();
    PeImage other = image;
    other.entryType = 4;
    QTest::newRow("no CodeView entry") << other << -1 << 0u << -1 << true << QStringList()
                                       << QString();
    PeImage none;
    none.debugDirectory = false;
    QTest::newRow("no debug directory") << none << -1 << 0u << -1 << true << QStringList()
                                        << QString();
    // Records that lie outside the file are skipped, not read.
    QTest::newRow("record pointer outside") << image << 0x200 + 24 << 0xFFFFFFF0u << -1 << true
                                            << QStringList() << QString();
    // The record starts at 540, so in 32 bits 540 + 0xFFFFFFF0 would wrap to 524, which lies
    // inside the 620-byte file.
    QTest::newRow("record size outside") << image << 0x200 + 16 << 0xFFFFFFF0u << -1 << true
                                         << QStringList() << QString();
    QTest::newRow("record shorter than signature") << image << 0x200 + 16 << 3u << -1 << true
                                                   << QStringList() << QString();
    // The cut falls at byte 569, five characters into the name, so neither the rest of the name
    // nor its zero is left.
    QTest::newRow("name without terminating zero")
        << image << -1 << 0u << 0x200 + 28 + 24 + 5 << true << QStringList() << QString();

    PeImage notPe = image;
    // Written with the low byte first, this puts the letters into the file as ZM.
    notPe.dosSignature = 0x4D5A;
    QTest::newRow("no MZ") << notPe << -1 << 0u << -1 << false << QStringList()
                           << "DOS header check failed.";
    QTest::newRow("shorter than DOS header") << image << -1 << 0u << 40 << false
                                             << QStringList() << "DOS header check failed.";
    QTest::newRow("NT header outside") << image << 60 << 0xFFFFFFF0u << -1 << false
                                       << QStringList() << "NT header check failed.";
    // 80 bytes leave 16 after the NT offset of 64, fewer than the 24 of signature and file header.
    QTest::newRow("file header cut") << image << -1 << 0u << 80 << false << QStringList()
                                     << "NT header check failed.";
    // The low byte comes first, so the file holds QE where PE belongs.
    QTest::newRow("NT signature") << image << 64 << 0x00004551u << -1 << false
                                  << QStringList() << "NT header check failed.";
    PeImage badMagic = image;
    badMagic.magic = 0x107;
    QTest::newRow("magic 0x107") << badMagic << -1 << 0u << -1 << false << QStringList()
                                 << "NT header check failed; magic 263 is none of 267, 523.";
    // 0xFFFF sections of 40 bytes reach far past the file.
    QTest::newRow("section table outside") << image << 64 + 4 << 0xFFFF8664u << -1 << false
                                           << QStringList()
                                           << "NT header section header check failed.";
    PeImage shortDirectory = image;
    // Less than one entry of 28 bytes.
    shortDirectory.debugSize = 20;
    QTest::newRow("directory of 20 bytes") << shortDirectory << -1 << 0u << -1 << false
                                           << QStringList() << "Debug directory corrupted.";
    PeImage hugeDirectory = image;
    // debugSize is 64 bits wide, so this stays a positive size and is not taken for the -1
    // default.
    hugeDirectory.debugSize = 0xFFFFFFF0;
    QTest::newRow("directory past the file") << hugeDirectory << -1 << 0u << -1 << false
                                             << QStringList() << "Debug directory corrupted.";
    PeImage elsewhere = image;
    // The only section starts at 0x1000 and is 108 bytes long. 0x9000 is the 36864 of the message,
    // and 28 is the size of the one entry.
    elsewhere.debugRva = 0x9000;
    QTest::newRow("address outside every section")
        << elsewhere << -1 << 0u << -1 << false << QStringList()
        << "Unable to locate debug dir RVA 36864/28.";
}

void tst_PeUtils::pdbFiles()
{
    QFETCH(PeImage, image);
    QFETCH(int, patchAt);
    QFETCH(quint32, patchValue);
    QFETCH(int, truncateTo);
    QFETCH(bool, ok);
    QFETCH(QStringList, names);
    QFETCH(QString, error);

    QByteArray bytes = image.build();
    // The patch goes in before the cut, while the buffer still has its full length.
    if (patchAt >= 0)
        qToLittleEndian<quint32>(patchValue, bytes.data() + patchAt);
    if (truncateTo >= 0)
        bytes.truncate(truncateTo);
    // The row's tag becomes part of the file name, so a tag must not contain a slash.
    const QString path = m_dir.filePath(QString("image%1.exe").arg(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // This entry must be gone afterwards, on failure as well as on success.
    QStringList fileNames("stale");
    QString errorMessage;
    QCOMPARE(pdbFilesOfExecutable(path, fileNames, &errorMessage), ok);
    QCOMPARE(fileNames, names);
    QCOMPARE(errorMessage, error);
}

void tst_PeUtils::unreadableFiles()
{
    QStringList fileNames("stale");
    QString errorMessage;
    const QString missing = m_dir.filePath("missing.exe");
    QVERIFY(!pdbFilesOfExecutable(missing, fileNames, &errorMessage));
    QVERIFY(fileNames.isEmpty());
    QVERIFY2(errorMessage.startsWith(
                 QString("Cannot open \"%1\": ").arg(QDir::toNativeSeparators(missing))),
             qPrintable(errorMessage));
    // The fixed text around the path is 16 characters long, so a longer message proves that a
    // reason follows it.
    QVERIFY(errorMessage.size() > missing.size() + 16);

    // A directory exists but cannot be read as a file, and it has to be reported in the same way
    // as a missing one.
    QVERIFY(!pdbFilesOfExecutable(m_dir.path(), fileNames, &errorMessage));
    QVERIFY2(errorMessage.startsWith("Cannot open \""), qPrintable(errorMessage));

    // An empty file can be opened, so it fails one step later, at the DOS header.
    QFile empty(m_dir.filePath("empty.exe"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QVERIFY(!pdbFilesOfExecutable(empty.fileName(), fileNames, &errorMessage));
    QCOMPARE(errorMessage, QString("DOS header check failed."));
}

// Records can overlap: entries pointing one signature apart into a single
// long text would each yield nearly the whole text as their name, so memory
// and time would grow with entries times text.
void tst_PeUtils::overlappingRecords()
{
    const int entries = 1000;
    const int textSize = 64 * 1024;
    const int raw = 0x200;
    const int text = raw + entries * 28;
    PeImage image;
    QByteArray bytes = image.build();
    const int sectionTable = 64 + 24 + 240;
    // resize() leaves the new bytes undefined, hence the zeroing of the directory below and the
    // explicit zero after the text.
    bytes.resize(text + textSize + 1);
    for (int i = raw; i < text; ++i)
        bytes[i] = '\0';
    // A new signature starts every 4 bytes, so entry i can point to text + 4 * i and still find
    // one there.
    for (int i = 0; i < textSize; i += 4)
        bytes.replace(text + i, 4, "RSDS");
    bytes[text + textSize] = '\0';
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, bytes.data() + at); };
    put32(64 + 184 + 4, entries * 28);
    for (int i = 0; i < entries; ++i) {
        const int entry = raw + i * 28;
        put32(entry + 12, 2);
        // 24 bytes of header leave 4 for the name, while the next zero byte lies at the end of the
        // text. Read up to that zero, the 999 names would add up to about 63 million characters.
        put32(entry + 16, 28);
        put32(entry + 24, quint32(text + 4 * i));
    }
    // A real, long name with non-ASCII text in the last record still counts.
    const QByteArray longName = QString(300, QChar(0xE9)).toUtf8() + "\\app.pdb";
    const int last = raw + (entries - 1) * 28;
    put32(last + 16, quint32(24 + longName.size() + 1));
    // The record is appended next, so the present size of the buffer is its offset.
    put32(last + 24, quint32(bytes.size()));
    bytes += "RSDS" + QByteArray(20, '\1') + longName + '\0';
    // The section sizes are set last, as they must cover the appended record too.
    put32(sectionTable + 8, bytes.size() - raw);
    put32(sectionTable + 16, bytes.size() - raw);

    const QString path = m_dir.filePath("overlapping.exe");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QStringList fileNames;
    QString errorMessage;
    QVERIFY2(pdbFilesOfExecutable(path, fileNames, &errorMessage), qPrintable(errorMessage));
    QVERIFY(!fileNames.isEmpty());
    QCOMPARE(fileNames.last(), QString::fromLocal8Bit(longName));
    qint64 total = 0;
    for (const QString &name : qAsConst(fileNames))
        total += name.size();
    // Twice the file size is about 189000 here, far above the length of the real name and far
    // below the sum of the overlapping ones.
    QVERIFY2(total <= 2 * bytes.size(), qPrintable(QString::number(total)));
}

// The session start would wait for a writer that never comes.
void tst_PeUtils::fifoIsNotOpened()
{
#ifdef Q_OS_UNIX
    const QString path = m_dir.filePath("fifo.exe");
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    QStringList fileNames("stale");
    QString errorMessage;
    bool ok = true;
    {
        // The block ends the watchdog right after the call. The checks come later because QVERIFY
        // returns from the function when it fails.
        TestLib::FifoWatchdog watchdog(path);
        ok = pdbFilesOfExecutable(path, fileNames, &errorMessage);
    }
    QVERIFY(!ok);
    QVERIFY(fileNames.isEmpty());
    QVERIFY2(errorMessage.startsWith(
                 QString("Cannot open \"%1\": ").arg(QDir::toNativeSeparators(path))),
             qPrintable(errorMessage));
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

// A rebuild may cut the executable while a session starts: its pages must
// not be read past the new end (a mapping would get SIGBUS there).
void tst_PeUtils::fileShrinkingMeanwhile()
{
#ifdef Q_OS_UNIX
    PeImage image;
    image.codeViews = {{"RSDS", "C:\\build\\app.pdb"}};
    const QByteArray small = image.build();
    // The section, with the directory and its record, far behind the headers.
    const int far = 8 * 1024 * 1024;
    const int sectionTable = 64 + 24 + 240;
    QByteArray bytes(far, '\0');
    // The headers stay in the first 0x200 bytes. Only the two file offsets into the section's data
    // are moved below; its addresses in memory stay as they were.
    bytes.replace(0, 0x200, small.left(0x200));
    bytes += small.mid(0x200);
    qToLittleEndian<quint32>(far, bytes.data() + sectionTable + 20);
    qToLittleEndian<quint32>(far + 28, bytes.data() + far + 24);
    const QString path = m_dir.filePath("shrinking.exe");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QStringList fileNames;
    QString errorMessage;
    // One call on the untouched file shows that the moved section is found at all.
    QVERIFY2(pdbFilesOfExecutable(path, fileNames, &errorMessage), qPrintable(errorMessage));
    QCOMPARE(fileNames, QStringList("C:\\build\\app.pdb"));

    const QByteArray nativePath = QFile::encodeName(path);
    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        while (!stop) {
            // The cut to 4096 bytes keeps the headers and drops the section, and growing the file
            // again fills the gap with zeros. After the first round a call meets a directory
            // beyond the end or one of zeros, so the loop below checks that the results agree with
            // each other and not for a given name.
            if (::truncate(nativePath.constData(), 4096) != 0
                || ::truncate(nativePath.constData(), bytes.size()) != 0) {
                break;
            }
        }
    });
    int calls = 0;
    for (; calls < 20000; ++calls) {
        const bool ok = pdbFilesOfExecutable(path, fileNames, &errorMessage);
        // Success and an empty message must go together, with at most the one name. The message is
        // cleared for the next round; a mismatch keeps it and ends the loop early.
        if (ok == errorMessage.isEmpty() && fileNames.size() <= 1)
            errorMessage.clear();
        else
            break;
    }
    // The thread is joined before QCOMPARE, which returns on failure: destroying a std::thread
    // that is still joinable ends the process.
    stop = true;
    cutter.join();
    QCOMPARE(calls, 20000);
#else
    QSKIP("Needs truncate()");
#endif
}

// Creates a QCoreApplication, as nothing here needs a GUI.
QTEST_GUILESS_MAIN(tst_PeUtils)

#include "tst_peutils.moc"
