#include "peimage.h"

#include <debugger/peutils.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger::Internal;
using TestLib::PeImage;

class tst_PeUtils : public QObject
{
    Q_OBJECT

private slots:
    void pdbFiles_data();
    void pdbFiles();
    void unreadableFiles();

private:
    QTemporaryDir m_dir;
};

Q_DECLARE_METATYPE(PeImage)

void tst_PeUtils::pdbFiles_data()
{
    QTest::addColumn<PeImage>("image");
    // A 32-bit value written over the built file, or none with patchAt -1.
    QTest::addColumn<int>("patchAt");
    QTest::addColumn<quint32>("patchValue");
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
    QTest::newRow("record size outside") << image << 0x200 + 16 << 0xFFFFFFF0u << -1 << true
                                         << QStringList() << QString();
    QTest::newRow("record shorter than signature") << image << 0x200 + 16 << 3u << -1 << true
                                                   << QStringList() << QString();
    QTest::newRow("name without terminating zero")
        << image << -1 << 0u << 0x200 + 28 + 24 + 5 << true << QStringList() << QString();

    PeImage notPe = image;
    notPe.dosSignature = 0x4D5A;
    QTest::newRow("no MZ") << notPe << -1 << 0u << -1 << false << QStringList()
                           << "DOS header check failed.";
    QTest::newRow("shorter than DOS header") << image << -1 << 0u << 40 << false
                                             << QStringList() << "DOS header check failed.";
    QTest::newRow("NT header outside") << image << 60 << 0xFFFFFFF0u << -1 << false
                                       << QStringList() << "NT header check failed.";
    QTest::newRow("file header cut") << image << -1 << 0u << 80 << false << QStringList()
                                     << "NT header check failed.";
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
    shortDirectory.debugSize = 20;
    QTest::newRow("directory of 20 bytes") << shortDirectory << -1 << 0u << -1 << false
                                           << QStringList() << "Debug directory corrupted.";
    PeImage hugeDirectory = image;
    hugeDirectory.debugSize = 0xFFFFFFF0;
    QTest::newRow("directory past the file") << hugeDirectory << -1 << 0u << -1 << false
                                             << QStringList() << "Debug directory corrupted.";
    PeImage elsewhere = image;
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
    if (patchAt >= 0)
        qToLittleEndian<quint32>(patchValue, bytes.data() + patchAt);
    if (truncateTo >= 0)
        bytes.truncate(truncateTo);
    const QString path = m_dir.filePath(QString("image%1.exe").arg(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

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
    QVERIFY(errorMessage.size() > missing.size() + 16);

    QVERIFY(!pdbFilesOfExecutable(m_dir.path(), fileNames, &errorMessage));
    QVERIFY2(errorMessage.startsWith("Cannot open \""), qPrintable(errorMessage));

    QFile empty(m_dir.filePath("empty.exe"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QVERIFY(!pdbFilesOfExecutable(empty.fileName(), fileNames, &errorMessage));
    QCOMPARE(errorMessage, QString("DOS header check failed."));
}

QTEST_GUILESS_MAIN(tst_PeUtils)

#include "tst_peutils.moc"
