#include <utils/filereader.h>

#include <testlib/hostilefiles.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Utils;
using TestLib::HostileFile;

class tst_FileReader : public QObject
{
    Q_OBJECT

private slots:
    void hostileFile_data();
    void hostileFile();
    void checkRegularFile_data();
    void checkRegularFile();
    void readsOwnResources();
    void hugeFileAndSecondFetch();
};

static const qint64 limit = 4 * 1024 * 1024;

void tst_FileReader::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Every kind ends with the reader's error and never more than the limit in
// memory; a growing file may be caught before it passes the limit.
void tst_FileReader::hostileFile()
{
    QFETCH(HostileFile, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.txt");
    const auto maker = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(maker->ok());

    FileReader reader;
    QString errorString;
    const bool ok = reader.fetch(path, QIODevice::NotOpen, limit, &errorString);
    if (kind == HostileFile::Growing && ok) {
        QVERIFY(reader.data().size() <= limit);
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(errorString, TestLib::hostileFileRefusal(kind, path, limit));
    QCOMPARE(reader.errorString(), errorString);
    QCOMPARE(reader.tooLarge(), kind == HostileFile::Sparse || kind == HostileFile::Growing);
    QVERIFY(reader.data().isEmpty());
}

void tst_FileReader::checkRegularFile_data()
{
    TestLib::addHostileFileRows();
}

void tst_FileReader::checkRegularFile()
{
    QFETCH(HostileFile, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("collection.db");
    const auto maker = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(maker->ok());

    QString errorString;
    const bool ok = FileReader::checkRegularFile(path, limit, &errorString);
    // A growing file is under the limit until its writer passes it.
    if (kind == HostileFile::Growing && ok)
        return;
    QVERIFY(!ok);
    QCOMPARE(errorString, TestLib::hostileFileRefusal(kind, path, limit));

    QFile plain(dir.filePath("plain.db"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("SQLite");
    plain.close();
    QVERIFY(FileReader::checkRegularFile(plain.fileName(), limit, nullptr));
    QVERIFY(!FileReader::checkRegularFile(plain.fileName(), 5, &errorString));
    QCOMPARE(errorString, TestLib::hostileFileRefusal(HostileFile::Sparse, plain.fileName(), 5));
}

// Compiled-in resources are ours: read as they are, without the checks that
// would refuse them for not being on disk.
void tst_FileReader::readsOwnResources()
{
    const QString resource = ":/filereadertest/CMakeLists.txt";
    QFile expected(resource);
    QVERIFY(expected.open(QIODevice::ReadOnly));

    FileReader reader;
    QString errorString;
    QVERIFY2(reader.fetch(resource, QIODevice::NotOpen, limit, &errorString),
             qPrintable(errorString));
    QCOMPARE(reader.data(), expected.readAll());
    QVERIFY(FileReader::checkRegularFile(resource, limit, nullptr));
    QVERIFY(!reader.fetch(":/filereadertest/missing", QIODevice::NotOpen, limit, &errorString));
    QVERIFY(errorString.startsWith("Cannot open :/filereadertest/missing for reading: "));
}

// A file larger than a byte array can hold is refused by its size before
// anything is read; a later failed fetch leaves no data of an earlier one.
void tst_FileReader::hugeFileAndSecondFetch()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString huge = dir.filePath("huge.bin");
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize((qint64(1) << 33) + 1000));
    file.close();
    const QString small = dir.filePath("small.txt");
    QFile smallFile(small);
    QVERIFY(smallFile.open(QIODevice::WriteOnly));
    smallFile.write("small");
    smallFile.close();

    FileReader reader;
    QString errorString;
    for (const qint64 maximum : {qint64(-1), qint64(1000)}) {
        QVERIFY(!reader.fetch(huge, QIODevice::NotOpen, maximum, &errorString));
        QVERIFY(reader.tooLarge());
        QVERIFY2(errorString.startsWith(QString("Cannot read %1: it is larger than ").arg(huge)),
                 qPrintable(errorString));
    }

    QVERIFY(reader.fetch(small, QIODevice::NotOpen, limit, &errorString));
    QCOMPARE(reader.data(), QByteArray("small"));
    QVERIFY(!reader.tooLarge());
    QVERIFY(!reader.fetch(dir.filePath("missing"), QIODevice::NotOpen, limit, &errorString));
    QVERIFY(reader.data().isEmpty());
    QVERIFY(!reader.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(tst_FileReader)

#include "tst_filereader.moc"
