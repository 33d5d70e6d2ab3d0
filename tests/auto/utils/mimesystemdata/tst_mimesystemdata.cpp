/*
 * Looks up real file names and contents in complete databases, first the built-in copy and then
 * the machine's own shared MIME file. The order of the test functions matters, because the state
 * behind MimeDatabase lasts for the whole process. builtInCopy() needs the system package folder
 * to be empty; the first row of machineDatabase() then copies the machine's file there and adds a
 * plugin file, and the later rows rely on that setup.
 */
#include "../mimetestsupport/mimetestsupport.h"

#include <utils/mimetypes/mimedatabase.h>

#include <QtTest>

#include <testlib/requiretool.h>

using namespace Utils;

static const char machineDatabasePath[] = "/usr/share/mime/packages/freedesktop.org.xml";

// Collects the warnings of a stretch of code.
class WarningRecorder
{
public:
    // The list is static and emptied here, so only one recorder may be in use at a time; a second
    // one would wipe what the first had collected.
    WarningRecorder() { s_warnings.clear(); m_previous = qInstallMessageHandler(record); }
    // Restoring in the destructor also covers an early return from a failing QCOMPARE.
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    // qInstallMessageHandler() takes a plain function, hence the static method and list. Critical
    // messages are kept along with warnings. Nothing is passed on to the previous handler, so
    // recorded text does not show up in the test log.
    static void record(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings.append(message);
    }

    static QStringList s_warnings;
    QtMessageHandler m_previous;
};

QStringList WarningRecorder::s_warnings;

// The literal is split because E is a hex digit and would otherwise become part of the escape
// before it. The length is given since the data contains zero bytes, at which a plain C string
// would end: 7 bytes, 9 zeros and 2 more make 18.
static const QByteArray elf("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0", 18);
static const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

class tst_MimeSystemData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtInCopy();
    void machineDatabase_data();
    void machineDatabase();

private:
    QString writeFile(const QString &path, const QByteArray &contents);

    QTemporaryDir m_dir;
    // Limits the setup in machineDatabase() to its first row. QFile::copy() does not overwrite, so
    // a second attempt would fail.
    bool m_machineDatabaseRead = false;
};

void tst_MimeSystemData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No package folder holds the shared database yet.
    MimeTest::useDataFolders(m_dir, {"system"});
}

QString tst_MimeSystemData::writeFile(const QString &path, const QByteArray &contents)
{
    return MimeTest::writeFile(m_dir.filePath(path), contents);
}

// Without a package folder holding the shared database the built-in copy is read.
void tst_MimeSystemData::builtInCopy()
{
    MimeDatabase db;
    // Has to exist before the first query, as that is when the definitions are read and warnings
    // could appear.
    WarningRecorder recorder;
    QVERIFY(db.mimeTypeForName("image/png").isValid());
    QCOMPARE(recorder.warnings(), QStringList());

    QCOMPARE(db.mimeTypeForFile("x.png", MimeDatabase::MatchExtension).name(), QString("image/png"));
    // The file name has no suffix, so the content has to decide.
    QCOMPARE(db.mimeTypeForFile(writeFile("builtin/elf", elf)).name(),
             QString("application/x-executable"));
    // An alias is accepted as a name and yields the type it stands for.
    QCOMPARE(db.mimeTypeForName("text/x-c").name(), QString("text/x-csrc"));
    QVERIFY(db.mimeTypeForName("inode/directory").isValid());
    QVERIFY(db.mimeTypeForName("application/octet-stream").isValid());
}

void tst_MimeSystemData::machineDatabase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("c-source") << "main.c" << QByteArray("int main() {}\n") << "text/x-csrc";
    QTest::newRow("c++-source") << "main.cpp" << QByteArray("int main() {}\n") << "text/x-c++src";
    // Case matters for this suffix: main.c is C, MAIN.C is C++.
    QTest::newRow("upper-case-C") << "MAIN.C" << QByteArray("int main() {}\n") << "text/x-c++src";
    QTest::newRow("header-goes-to-c++") << "main.h" << QByteArray("#pragma once\n")
                                        << "text/x-c++hdr";
    QTest::newRow("header-without-suffix") << "vector" << QByteArray("#ifndef VECTOR\n")
                                           << "text/x-c++hdr";
    // The bytes alone say nothing about a tar archive, so the more specific answer has to come
    // from the name.
    QTest::newRow("tar-gz") << "a.tar.gz" << QByteArray("\x1f\x8b\x08\0", 4)
                            << "application/x-compressed-tar";
    QTest::newRow("png-by-name") << "picture.png" << png << "image/png";
    QTest::newRow("png-by-content") << "picture" << png << "image/png";
    QTest::newRow("elf") << "program" << elf << "application/x-executable";
    QTest::newRow("makefile") << "Makefile" << QByteArray("all:\n") << "text/x-makefile";
    QTest::newRow("shell-script") << "run" << QByteArray("#!/bin/sh\necho\n")
                                  << "application/x-shellscript";
    QTest::newRow("xml") << "data" << QByteArray("<?xml version=\"1.0\"?>\n<a/>\n")
                         << "application/xml";
    QTest::newRow("plain-text") << "notes" << QByteArray("just words\n") << "text/plain";
    // Without the explicit length the array would be empty, as the first byte is zero.
    QTest::newRow("binary") << "blob" << QByteArray("\0\1\2\3", 4) << "application/octet-stream";
}

// The machine's own shared database, found in a package folder, with a plugin
// file read before it.
void tst_MimeSystemData::machineDatabase()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

    VORTANE_REQUIRE_TOOL(QFile::exists(machineDatabasePath),
                         "the shared MIME database (shared-mime-info)");
    if (!m_machineDatabaseRead) {
        // Set before the checks, so that a failed setup is not tried again for each remaining row.
        m_machineDatabaseRead = true;
        // QFile::copy() does not create folders, so the path must exist first.
        QVERIFY(QDir().mkpath(m_dir.filePath("system/mime/packages")));
        QVERIFY(QFile::copy(machineDatabasePath,
                            m_dir.filePath("system/mime/packages/freedesktop.org.xml")));
        // Added after the copy, so both files are in place when the query below makes the database
        // read them.
        MimeDatabase::addMimeTypes(QString(DATA_DIR) + "/cppeditor.xml");
        WarningRecorder recorder;
        QCOMPARE(MimeDatabase().mimeTypeForName("text/x-chdr").comment(), QString("C header"));
        QCOMPARE(recorder.warnings(), QStringList());
    }

    // The row's tag becomes a folder name. This keeps rows with equal file names apart, but a tag
    // must not contain a slash.
    const QString path = writeFile(QString("machine/%1/%2").arg(QTest::currentDataTag(), fileName),
                                   contents);
    QCOMPARE(MimeDatabase().mimeTypeForFile(path).name(), expected);
}

QTEST_GUILESS_MAIN(tst_MimeSystemData)

#include "tst_mimesystemdata.moc"
