/*
 * Runs FileReader, FileSaver, TempFileSaver and SaveFile against real files and checks the return
 * value, the exact error text and what is left on disk. Each test function, and each data row of
 * one, gets a new temporary folder from init() that cleanup() deletes. The helper save() does a
 * whole save in one go, while tests that look at the states in between hold a saver themselves.
 * Some tests change the whole process, such as its umask, file size limit or signal handling, and
 * have to put that back for the tests that follow.
 */
#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/hostosinfo.h>
#include <utils/savefile.h>
#include <utils/tempfilesaver.h>

#include <testlib/fifowatchdog.h>
#include <testlib/processio.h>
#include <testlib/unprivileged.h>

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Utils;
using TestLib::Unprivileged;

// QTest::addColumn() and QFETCH pass values through the meta-type system, so refusedSaves needs
// this for its column of permissions.
Q_DECLARE_METATYPE(QFile::Permissions)

static const char softAssertPattern[] = "^SOFT ASSERT: .*";

// A file that cannot be opened gives a marker, not an empty array, so a comparison tells a missing
// file from an empty one. Tests expect the marker where a refused save must not have created
// anything.
static QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Uses plain QFile, so that setting up a test does not rest on the savers being tested. An
// existing file is cut to nothing first, and a short write counts as a failure.
static bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The result of write() can be dropped because a failed saver stays failed: finalize() returns
// false and hands out the first error. Tests that care where the failure shows use FileSaver
// directly.
static bool save(const QString &fileName, const QByteArray &data,
                 QIODevice::OpenMode mode = QIODevice::NotOpen, QString *error = nullptr)
{
    FileSaver saver(fileName, mode);
    saver.write(data);
    return saver.finalize(error);
}

// Qt Test finds the tests through the private slots, so a new one has to be declared there to run.
// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fetch();
    void fetchErrors();
    void fetchRefusesWhatIsNotARegularFile_data();
    void fetchRefusesWhatIsNotARegularFile();
    void fetchStopsPastTheMaximum_data();
    void fetchStopsPastTheMaximum();
    void saveRefusesWhatIsNotARegularFile_data();
    void saveRefusesWhatIsNotARegularFile();
    void atomicSaveKeepsPermissions();
    void atomicSaveKeepsBackupNamedFile();
    void newFilePermissions();
    void saveThroughSymlink();
    void refusedSymlinks_data();
    void refusedSymlinks();
    void directWrites_data();
    void directWrites();
    void refusedSaves_data();
    void refusedSaves();
    void inPlaceText();
    void missingDirectory();
    void streamResults();
    void failedWriteKeepsFirstError();
    void diskFull();
    void atomicSaveOnFullDisk_data();
    void atomicSaveOnFullDisk();
    void failedRenameKeepsTarget();
    void tempFileSaver();
    void tempFileSaverFailure();
    void saveFileLifecycle();

private:
    QStringList entries() const;

    // Null outside the span from init() to cleanup(), so helpers such as entries() may be called
    // just from within a test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Moves the QStandardPaths locations for settings and data to test folders, away from those of the
// user running the test.
void tst_FileSaver::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_FileSaver::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Deletes the folder and what is in it now, not at the next init(), and also runs after a test
// that failed.
void tst_FileSaver::cleanup()
{
    m_dir.reset();
}

// Hidden is needed to notice a leftover temporary file with a dot name, and System because QDir
// leaves out pipes and dangling links without it. Sorting by name lets callers compare with a
// fixed list. Subfolders are listed but not entered.
QStringList tst_FileSaver::entries() const
{
    return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                         | QDir::NoDotAndDotDot, QDir::Name);
}

// The file holds one CR LF and one bare LF. A plain fetch returns all 9 bytes, while text mode
// drops the CR and returns 8.
void tst_FileSaver::fetch()
{
    const QString path = m_dir->filePath("in.txt");
    QVERIFY(writeFile(path, "one\r\ntwo\n"));

    FileReader binary;
    QVERIFY(binary.fetch(path));
    QCOMPARE(binary.data(), QByteArray("one\r\ntwo\n"));

    FileReader text;
    QVERIFY(text.fetch(path, QIODevice::Text));
    QCOMPARE(text.data(), QByteArray("one\ntwo\n"));
}

void tst_FileSaver::fetchErrors()
{
    const QString missing = m_dir->filePath("missing.txt");
    FileReader reader;
    QString error;
    QVERIFY(!reader.fetch(missing, QIODevice::NotOpen, &error));
    const QString expected = QString("Cannot open %1 for reading: %2")
                                 .arg(QDir::toNativeSeparators(missing), qt_error_string(ENOENT));
    QCOMPARE(error, expected);
    QCOMPARE(reader.errorString(), expected);

    // Asking a reader for a write mode is a mistake of the caller, not a file error: it gives a
    // soft assert and false, with no error text. The file must still hold "keep", since opening it
    // with WriteOnly would have emptied it.
    const QString existing = m_dir->filePath("keep.txt");
    QVERIFY(writeFile(existing, "keep"));
    // Has to come before the call that prints. It also makes the test fail if the message does not
    // appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern));
    FileReader writing;
    QVERIFY(!writing.fetch(existing, QIODevice::WriteOnly));
    QVERIFY(writing.errorString().isEmpty());
    QCOMPARE(contents(existing), QByteArray("keep"));
}

// The names are made anew by the test function for each row. The device row differs from the
// pipes: /dev/null opens at once and reads as empty, so without the refusal it would pass for an
// empty file.
void tst_FileSaver::fetchRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link-to-fifo") << "link-to-fifo";
    QTest::newRow("link-to-device") << "link-to-null";
}

// A FIFO would keep open() waiting for a writer, on the GUI thread.
void tst_FileSaver::fetchRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, name);
    const QString fifo = m_dir->filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, m_dir->filePath("link-to-fifo")));
    QVERIFY(QFile::link("/dev/null", m_dir->filePath("link-to-null")));
    const QString path = m_dir->filePath(name);

    FileReader reader;
    QString error;
    // Declared outside the inner block so that the result outlives the watchdog, which exists just
    // for the length of the call.
    bool fetched = true;
    {
        TestLib::FifoWatchdog watchdog(fifo);
        fetched = reader.fetch(path, QIODevice::Text, &error);
    }
    QVERIFY(!fetched);
    // The message names the path that was asked for, so in the link rows it is the link and not
    // what it points to.
    QCOMPARE(error, QString("Cannot open %1 for reading: it is not a regular file")
                        .arg(QDir::toNativeSeparators(path)));
    QVERIFY(reader.data().isEmpty());
}

// Where both names are equal the pipe itself stands at the name to save to, otherwise a link to it
// does. The doc.txt rows take the way that replaces a file and the TARN rows the one that writes
// in place, so both have to refuse.
void tst_FileSaver::saveRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fifoName");
    QTest::newRow("fifo") << "doc.txt" << "doc.txt";
    QTest::newRow("link-to-fifo") << "doc.txt" << "fifo";
    QTest::newRow("in-place-fifo") << "TARN" << "TARN";
    QTest::newRow("in-place-link-to-fifo") << "TARN" << "fifo";
}

// A save renamed over whatever stood at the name: a pipe (or a device a
// repository's link points to) was replaced by a plain file.
void tst_FileSaver::saveRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, name);
    QFETCH(QString, fifoName);
    const QString fifo = m_dir->filePath(fifoName);
    const QString path = m_dir->filePath(name);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (fifo != path)
        QVERIFY(QFile::link(fifo, path));

    QString error;
    bool saved = true;
    {
        TestLib::FifoWatchdog watchdog(fifo);
        saved = save(path, "new", QIODevice::NotOpen, &error);
    }
    QVERIFY(!saved);
    QCOMPARE(error, QString("Cannot overwrite file %1: It is not a regular file, which is "
                            "not replaced.").arg(QDir::toNativeSeparators(path)));
    // The pipe is checked under its own name and the link apart from it, since a rename over the
    // link would leave the pipe intact but put a plain file in the link's place.
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    if (fifo != path)
        QVERIFY(QFileInfo(path).isSymLink());
}

// The maximum itself is still allowed: 1000000 bytes are fetched, 1000001 are refused.
void tst_FileSaver::fetchStopsPastTheMaximum_data()
{
    QTest::addColumn<QString>("target"); // linked to; empty: a file of `size` bytes
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("at-the-maximum") << QString() << qint64(1000000) << true;
    QTest::newRow("one-past") << QString() << qint64(1000001) << false;
    // Its size on disk is 0, but reading it goes on without end.
    QTest::newRow("endless-proc-file") << "/proc/self/pagemap" << qint64(0) << false;
}

void tst_FileSaver::fetchStopsPastTheMaximum()
{
    QFETCH(QString, target);
    QFETCH(qint64, size);
    QFETCH(bool, fetched);
    const qint64 maximum = 1000000;
    const QString path = m_dir->filePath("in.bin");
    if (target.isEmpty()) {
        QVERIFY(writeFile(path, QByteArray(int(size), 'x')));
    } else {
        // A negative count is taken to mean that the bytes read cannot be measured. The row is
        // then skipped, as the bound at the end of the test would prove nothing.
        if (!QFileInfo(target).isReadable() || TestLib::bytesReadByProcess() < 0)
            QSKIP("No endless file in /proc to read");
        QVERIFY(QFile::link(target, path));
    }

    FileReader reader;
    QString error;
    // Taken right before the fetch and again right after it, so the difference covers little but
    // the fetch itself.
    const qint64 before = TestLib::bytesReadByProcess();
    QCOMPARE(reader.fetch(path, QIODevice::NotOpen, maximum, &error), fetched);
    const qint64 read = TestLib::bytesReadByProcess() - before;
    QCOMPARE(reader.tooLarge(), !fetched);
    if (fetched) {
        QCOMPARE(reader.data(), QByteArray(int(size), 'x'));
        QVERIFY(error.isEmpty());
        return;
    }
    QCOMPARE(error, QString("Cannot read %1: it is larger than 1000000 bytes")
                        .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(reader.errorString(), error);
    QVERIFY(reader.data().isEmpty());
    // An error alone would not show that reading stopped early. Less than 2000000 bytes for a
    // maximum of 1000000 leaves room for reading in blocks, but not for reading on and checking
    // the size afterwards.
    QVERIFY2(read < 2 * maximum, qPrintable(QString::number(read)));
}

// A save that replaces the file puts a new one at the name, which would have default permissions
// unless the old ones were carried over. The listing at the end shows that no temporary file stays
// behind.
void tst_FileSaver::atomicSaveKeepsPermissions()
{
    const QString path = m_dir->filePath("doc.txt");
    QVERIFY(writeFile(path, "old"));
    // The User flags stand for whoever runs the test. QFile::permissions() reports them next to
    // the Owner flags, so the exact comparison below would fail without them.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                           | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    QString error;
    QVERIFY2(save(path, "new contents", QIODevice::NotOpen, &error), qPrintable(error));
    QCOMPARE(contents(path), QByteArray("new contents"));
    QCOMPARE(QFile::permissions(path), permissions);
    QCOMPARE(entries(), QStringList{"doc.txt"});
}

// Parking the old contents under the name with a tilde would destroy a file the user keeps there.
void tst_FileSaver::atomicSaveKeepsBackupNamedFile()
{
    const QString path = m_dir->filePath("doc.txt");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(writeFile(path + '~', "the user's own"));

    QVERIFY(save(path, "new"));
    QCOMPARE(contents(path), QByteArray("new"));
    QCOMPARE(contents(path + '~'), QByteArray("the user's own"));
    QCOMPARE(entries(), QStringList({"doc.txt", "doc.txt~"}));
}

void tst_FileSaver::newFilePermissions()
{
    // A new file gets 0666 without the bits of the mask, so 027 gives 0640: read and write for the
    // owner, read for the group.
    const mode_t oldMask = ::umask(027);
    // Has to run while 027 is in force. The process mask is put back before the save, so the
    // permissions checked below come from the value remembered here.
    SaveFile::initializeUmask();
    ::umask(oldMask);

    const QString path = m_dir->filePath("new.txt");
    QVERIFY(save(path, "x"));
    // Remembers the restored mask, or later saves in this process would go on using 027.
    SaveFile::initializeUmask();

    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

void tst_FileSaver::saveThroughSymlink()
{
    // Link and target get separate folders, so that the two listings below show a temporary file
    // left next to either of them.
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    QVERIFY(QDir(m_dir->path()).mkdir("links"));
    const QString target = m_dir->filePath("real/target.txt");
    const QString link = m_dir->filePath("links/link.txt");
    QVERIFY(writeFile(target, "old"));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                           | QFile::WriteUser | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(target, permissions));
    QVERIFY(QFile::link(target, link));

    QString error;
    QVERIFY2(save(link, "through the link", QIODevice::NotOpen, &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(contents(target), QByteArray("through the link"));
    QCOMPARE(QFile::permissions(target), permissions);
    QCOMPARE(QDir(m_dir->filePath("real")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"target.txt"});
    QCOMPARE(QDir(m_dir->filePath("links")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"link.txt"});

    // A cycle of links is refused before anything is written.
    const QString loop = m_dir->filePath("links/loopA");
    // This link dangles until the next line closes the circle. After that, following either one
    // ends in ELOOP.
    QVERIFY(QFile::link(m_dir->filePath("links/loopB"), loop));
    QVERIFY(QFile::link(loop, m_dir->filePath("links/loopB")));
    FileSaver saver(loop);
    QCOMPARE(saver.errorString(), QString("Cannot create file %1: %2")
                                      .arg(QDir::toNativeSeparators(loop), qt_error_string(ELOOP)));
    QVERIFY(!saver.finalize());
    QVERIFY(QFileInfo(loop).isSymLink());
}

// Both rows refuse the link for the same reason, but the wording depends on what is behind it:
// "overwrite" if the target exists, "create" if it does not.
void tst_FileSaver::refusedSymlinks_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("message");

    QTest::newRow("link-to-file") << true << "Cannot overwrite file %1: %2";
    QTest::newRow("dangling-link") << false << "Cannot create file %1: %2";
}

// Files the IDE makes itself refuse a link at their name: nothing is written
// where it points, and the link stays.
void tst_FileSaver::refusedSymlinks()
{
    QFETCH(bool, targetExists);
    QFETCH(QString, message);

    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString target = m_dir->filePath("real/target.txt");
    const QString link = m_dir->filePath("link.txt");
    if (targetExists)
        QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));

    // The refusal is already there after construction, so a caller can check hasError() before
    // producing any data. write() and finalize() then fail as well.
    FileSaver saver(link, QIODevice::Text, SymLinks::Refuse);
    QVERIFY(saver.hasError());
    QCOMPARE(saver.errorString(),
             message.arg(QDir::toNativeSeparators(link),
                         "It is a symbolic link, which is not written through."));
    QVERIFY(!saver.write("new"));
    QVERIFY(!saver.finalize());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), targetExists ? QByteArray("old") : QByteArray("<unreadable>"));
    QCOMPARE(QDir(m_dir->filePath("real")).entryList(QDir::Files | QDir::Hidden),
             targetExists ? QStringList{"target.txt"} : QStringList());
    QCOMPARE(entries(), QStringList({"link.txt", "real"}));

    // A plain file at the name is saved as always.
    QVERIFY(QFile::remove(link));
    FileSaver plain(link, QIODevice::NotOpen, SymLinks::Refuse);
    QVERIFY(plain.write("new"));
    QVERIFY(plain.finalize());
    QCOMPARE(contents(link), QByteArray("new"));
}

// The rows fix what is written in place: names ending in TARN or TARN.tarn, and the Append and
// ReadOnly modes, the latter meaning read-write here. Another .tarn name or text mode gets a
// replacement file.
void tst_FileSaver::directWrites_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inPlace");

    QTest::newRow("tarn-project") << "TARN" << int(QIODevice::NotOpen) << true;
    QTest::newRow("tarn-project-suffix") << "TARN.tarn" << int(QIODevice::NotOpen) << true;
    QTest::newRow("any-name-ending-TARN") << "notTARN" << int(QIODevice::NotOpen) << true;
    QTest::newRow("tarn-include") << "lib.tarn" << int(QIODevice::NotOpen) << false;
    QTest::newRow("append") << "log.txt" << int(QIODevice::Append) << true;
    QTest::newRow("read-write") << "data.bin" << int(QIODevice::ReadOnly) << true;
    QTest::newRow("text") << "doc.txt" << int(QIODevice::Text) << false;
}

// Starts from "older" and writes "new". Appending gives "oldernew"; read-write changes the first
// three bytes and keeps "er", giving "newer"; the other modes leave just "new". The second name
// shows the same result for a write in place and still "older" after a replacement.
void tst_FileSaver::directWrites()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, inPlace);

    // A second hard link sees a write in place but not a replacement.
    const QString path = m_dir->filePath(name);
    const QString second = m_dir->filePath("second");
    // Longer than what is written, which must not keep its tail.
    QVERIFY(writeFile(path, "older"));
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) == 0);

    QVERIFY(save(path, "new", QIODevice::OpenMode(mode)));
    // Read-write patches the bytes it writes (the binary editor's blocks).
    const QByteArray written = mode == QIODevice::Append ? QByteArray("oldernew")
            : mode == QIODevice::ReadOnly ? QByteArray("newer") : QByteArray("new");
    QCOMPARE(contents(path), written);
    QCOMPARE(contents(second), inPlace ? written : QByteArray("older"));
    // The sort puts capitals before small letters, so TARN comes before "second". The name in a
    // new row has to sort before "second" too.
    QCOMPARE(entries(), QStringList({name, "second"}));
}

// The end of the row name is part of the data: the test saves to TARN where it is "in-place" and
// to doc.txt otherwise. The permissions column has no effect in rows without a target.
void tst_FileSaver::refusedSaves_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QFile::Permissions>("targetPermissions");
    QTest::addColumn<QString>("message");

    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup
                                        | QFile::ReadOther;
    const QFile::Permissions writable = readOnly | QFile::WriteOwner | QFile::WriteUser
                                        | QFile::WriteGroup | QFile::WriteOther;
    QTest::newRow("read-only-folder") << "ro" << false << readOnly << "Cannot create file %1: %2";
    // The file could be written, but its replacement has to be created in the folder, which does
    // not allow it.
    QTest::newRow("read-only-folder-writable-file") << "ro" << true << writable
                                                    << "Cannot overwrite file %1: %2";
    // A rename needs rights on the folder and not on the file it replaces, so the system would let
    // this save through. The saver itself has to respect the write protection.
    QTest::newRow("write-protected-file") << "rw" << true << readOnly
                                          << "Cannot overwrite file %1: %2";
    QTest::newRow("write-protected-in-place") << "rw" << true << readOnly
                                              << "Cannot overwrite file %1: %2";
    QTest::newRow("read-only-folder-in-place") << "ro" << false << readOnly
                                               << "Cannot create file %1: %2";
}

void tst_FileSaver::refusedSaves()
{
    QFETCH(QString, folderName);
    QFETCH(bool, targetExists);
    QFETCH(QFile::Permissions, targetPermissions);
    QFETCH(QString, message);

    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                   | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString folder = m_dir->filePath(folderName);
    const QString fileName = QString(QTest::currentDataTag()).endsWith("in-place") ? "TARN"
                                                                                 : "doc.txt";
    const QString path = folder + '/' + fileName;
    QVERIFY(QDir().mkdir(folder));
    if (targetExists) {
        QVERIFY(writeFile(path, "old"));
        QVERIFY(QFile::setPermissions(path, targetPermissions));
    }
    const QFile::Permissions folderPermissions = folderName == "ro"
            ? all & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther) : all;
    // QTemporaryDir makes its folder for the owner alone. Opened up like this, EACCES comes from
    // the row's own folder or file even if the save runs as another user.
    QVERIFY(QFile::setPermissions(m_dir->path(), all));
    // Comes last, because a file can no longer be added once the folder is read-only.
    QVERIFY(QFile::setPermissions(folder, folderPermissions));

    {
        const Unprivileged unprivileged;
        // A user such as root passes permission checks, so the save would succeed and the row
        // could not show a refusal.
        if (!unprivileged.isEffective())
            QSKIP("Permissions are not enforced for this user");
        FileSaver saver(path);
        QVERIFY(saver.hasError());
        QCOMPARE(saver.errorString(), message.arg(QDir::toNativeSeparators(path),
                                                  qt_error_string(EACCES)));
        QVERIFY(!saver.write("new"));
        QVERIFY(!saver.finalize());
    }
    QCOMPARE(contents(path), targetExists ? QByteArray("old") : QByteArray("<unreadable>"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             targetExists ? QStringList{fileName} : QStringList());
}

// What text mode put in on writing reaches the file as it is.
void tst_FileSaver::inPlaceText()
{
    const QString path = m_dir->filePath("TARN");
    QVERIFY(save(path, "a\r\nb\n", QIODevice::Text));
    // On Windows text mode puts a CR before each LF, even one that already has a CR, so CR LF
    // becomes CR CR LF. A second conversion on the way into the file would add yet another CR.
    QCOMPARE(contents(path), HostOsInfo::isWindowsHost() ? QByteArray("a\r\r\nb\r\n")
                                                         : QByteArray("a\r\nb\n"));
}

// The saver does not create missing folders, so the constructor already fails with ENOENT.
void tst_FileSaver::missingDirectory()
{
    const QString path = m_dir->filePath("missing/doc.txt");
    QString error;
    QVERIFY(!save(path, "x", QIODevice::NotOpen, &error));
    const QString cannotCreate = QString("Cannot create file %1: %2")
                                     .arg(QDir::toNativeSeparators(path), qt_error_string(ENOENT));
    QCOMPARE(error, cannotCreate);

    // A later failure does not replace the first error.
    FileSaver saver(path);
    // On a saver without an error this would set the "Disk full?" message, as
    // failedWriteKeepsFirstError shows.
    QVERIFY(!saver.setResult(false));
    QCOMPARE(saver.errorString(), cannotCreate);
    QVERIFY(!saver.finalize(&error));
    QCOMPARE(error, cannotCreate);
}

// What a caller writes through a stream reaches the file before it is
// finalised, and a failed stream fails the save.
void tst_FileSaver::streamResults()
{
    const QString path = m_dir->filePath("doc.txt");
    {
        FileSaver saver(path);
        QTextStream stream(saver.file());
        stream << "through a stream";
        // QTextStream keeps text in a buffer of its own. It has to be in the file by the time this
        // returns, or the XML written next would come before it.
        QVERIFY(saver.setResult(&stream));
        QXmlStreamWriter xml(saver.file());
        xml.writeCharacters(" and xml");
        QVERIFY(saver.setResult(&xml));
        QVERIFY(saver.finalize());
    }
    QCOMPARE(contents(path), QByteArray("through a stream and xml"));

    FileSaver saver(path);
    // A buffer opened for reading makes the XML writer fail without a full disk. The saver's own
    // file has no error, so the failure can reach the saver just through setResult().
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QXmlStreamWriter failing(&readOnly);
    failing.writeStartDocument();
    QVERIFY(failing.hasError());
    QVERIFY(!saver.setResult(&failing));
    QString error;
    QVERIFY(!saver.finalize(&error));
    QCOMPARE(error, QString("Cannot write file %1. Disk full?").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(contents(path), QByteArray("through a stream and xml"));
}

void tst_FileSaver::failedWriteKeepsFirstError()
{
    const QString path = m_dir->filePath("doc.txt");
    QVERIFY(writeFile(path, "old"));
    const QString diskFull = QString("Cannot write file %1. Disk full?").arg(QDir::toNativeSeparators(path));

    FileSaver saver(path);
    // This text goes to a temporary file, which is why doc.txt still holds "old" at the end.
    QVERIFY(saver.write("partial"));
    QVERIFY(!saver.setResult(false));
    QCOMPARE(saver.errorString(), diskFull);
    QVERIFY(!saver.write("more"));
    QTextStream stream(saver.file());
    stream.setStatus(QTextStream::WriteFailed);
    QVERIFY(!saver.setResult(&stream));
    QCOMPARE(saver.errorString(), diskFull);

    QString error;
    QVERIFY(!saver.finalize(&error));
    QCOMPARE(error, diskFull);
    // finalize() gives up the device even when it fails, so file() is null from here on and must
    // not be handed to a stream.
    QVERIFY(!saver.file());
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(entries(), QStringList{"doc.txt"});
}

void tst_FileSaver::diskFull()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("No full device on this host");
    // Writes to /dev/full fail as on a full disk. Append opens the device itself; a mode that
    // replaces the file would refuse it for not being a regular file.
    FileSaver saver("/dev/full", QIODevice::Append);
    QVERIFY(!saver.hasError());
    // The result is not checked, since 100 bytes may just sit in a buffer. The failure has to show
    // in finalize() at the latest.
    saver.write(QByteArray(100, 'x'));
    QString error;
    QVERIFY(!saver.finalize(&error));
    QCOMPARE(error, QString("Cannot write file /dev/full. Disk full?"));
}

// Both sizes are over the 4096 bytes the test allows. 8000 bytes still fit in the write buffer and
// fail when it is flushed, while 100000 do not fit and already fail in write().
void tst_FileSaver::atomicSaveOnFullDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");

    QTest::newRow("held-in-the-buffer-until-commit") << "doc.txt" << 8000;
    QTest::newRow("failing-in-write") << "doc.txt" << 100000;
    // Written in place, but not cut short.
    QTest::newRow("in-place-buffered") << "TARN" << 8000;
    QTest::newRow("in-place-failing-in-write") << "TARN" << 100000;
}

// The file system takes no more than 4 KiB: the old contents must survive.
void tst_FileSaver::atomicSaveOnFullDisk()
{
    QFETCH(QString, name);
    QFETCH(int, size);

    const QString path = m_dir->filePath(name);
    QVERIFY(writeFile(path, "old"));
    const QString diskFull = QString("Cannot write file %1. Disk full?")
                                 .arg(QDir::toNativeSeparators(path));

    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Just the soft limit is lowered. A process without privileges can raise it again up to the
    // hard limit, but could not undo a lower hard limit.
    limited.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    // The result is kept and checked after the limit and the handler are back. A failing check
    // returns from the function at once, and the limit would then also hit later tests and a log
    // written to a file.
    const bool saved = save(path, QByteArray(size, 'x'), QIODevice::NotOpen, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QCOMPARE(error, diskFull);
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(entries(), QStringList{name});
}

// Something took the name meanwhile that the new file cannot replace.
void tst_FileSaver::failedRenameKeepsTarget()
{
    const QString path = m_dir->filePath("doc.txt");
    FileSaver saver(path);
    QVERIFY(saver.write("new"));
    // The name was free when the saver was made, so nothing was refused then. A file cannot be
    // renamed over a folder, so the failure comes in finalize(), with the same text as a failed
    // write.
    QVERIFY(QDir().mkdir(path));
    QVERIFY(writeFile(path + "/inside", "kept"));

    QString error;
    QVERIFY(!saver.finalize(&error));
    QCOMPARE(error, QString("Cannot write file %1. Disk full?").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(contents(path + "/inside"), QByteArray("kept"));
    QCOMPARE(entries(), QStringList{"doc.txt"});
}

void tst_FileSaver::tempFileSaver()
{
    // The X characters are replaced to make a unique name, and the suffix after them is kept.
    const QString templ = m_dir->filePath("probeXXXXXX.bat");
    QString kept;
    {
        TempFileSaver saver(templ);
        QVERIFY(!saver.hasError());
        QVERIFY(saver.fileName() != templ);
        QVERIFY(saver.fileName().startsWith(m_dir->filePath("probe")));
        QVERIFY(saver.fileName().endsWith(".bat"));
        QVERIFY(saver.write("echo"));
        QVERIFY(saver.finalize());
        QCOMPARE(contents(saver.fileName()), QByteArray("echo"));
    }
    // The file goes away with its saver, even after a successful finalize(), so it has to be used
    // while the saver exists.
    QCOMPARE(entries(), QStringList());
    {
        TempFileSaver saver(templ);
        // With this the file stays although finalize() was not called.
        saver.setAutoRemove(false);
        kept = saver.fileName();
    }
    QVERIFY(QFileInfo::exists(kept));

    // Without a template the file goes to the system's temporary folder, outside m_dir, so its
    // removal is left to the saver and not to cleanup().
    TempFileSaver defaultName;
    QVERIFY(!defaultName.hasError());
    QCOMPARE(QFileInfo(defaultName.fileName()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
}

void tst_FileSaver::tempFileSaverFailure()
{
    const QString folder = m_dir->filePath("missing");
    TempFileSaver saver(folder + "/probeXXXXXX");
    QVERIFY(saver.hasError());
    // The message names the folder and not the template, as no file name has been made up yet.
    QCOMPARE(saver.errorString(), QString("Cannot create temporary file in %1: %2")
                                      .arg(QDir::toNativeSeparators(folder), qt_error_string(ENOENT)));
    QVERIFY(!saver.finalize());
}

// An opened SaveFile has to end in one commit() or rollback(). The blocks below leave it out, open
// and commit twice, and roll back.
void tst_FileSaver::saveFileLifecycle()
{
    const QString path = m_dir->filePath("doc.txt");
    {
        SaveFile file(path);
        QVERIFY(file.open());
        QVERIFY(QFileInfo::exists(file.fileName()));
        // The message comes from the destructor, so it has to be announced before the closing
        // brace. The temporary file is removed all the same.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern));
    }
    QCOMPARE(entries(), QStringList());

    SaveFile file(path);
    QVERIFY(file.open());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern));
    QVERIFY(!file.open());
    file.write("done");
    QVERIFY(file.commit());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern));
    QVERIFY(!file.commit());
    QCOMPARE(contents(path), QByteArray("done"));

    SaveFile rolledBack(path);
    QVERIFY(rolledBack.open());
    rolledBack.write("discarded");
    // Counts as a proper end, so no soft assert is expected when this object is destroyed. The
    // contents committed before stay.
    QVERIFY(rolledBack.rollback());
    QCOMPARE(contents(path), QByteArray("done"));
    QCOMPARE(entries(), QStringList{"doc.txt"});
}

// Sets up a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_FileSaver)

#include "tst_filesaver.moc"
