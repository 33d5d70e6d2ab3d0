/*
 * Tests the locking rules of QtLockedFile between objects in one process and between processes:
 * readers share, a writer excludes everyone, and the last holder removes the file. Locks in
 * another process are taken by LockHolder, which starts the lockedfile_holder program and talks to
 * it over its standard input and output. Each test row gets a new directory from init(), so no
 * lock file is carried over from one to the next.
 */
#include "qtlockedfile.h"

#include <testlib/messagelog.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using SharedTools::QtLockedFile;

// Lets the test tables carry lock modes as a column type.
Q_DECLARE_METATYPE(QtLockedFile::LockMode)

namespace {

// A lock taken by a second process, held until release() or kill().
class LockHolder
{
public:
    // Only starts the program, which has to lie beside the test binary. Call answer() before
    // relying on the lock, since the process may not have reached it yet.
    LockHolder(const QString &path, const char *mode, const char *block)
    {
        m_process.start(QCoreApplication::applicationDirPath()
                                + QLatin1String("/lockedfile_holder"),
                        {path, QLatin1String(mode), QLatin1String(block)});
    }

    // A failed check returns from the test early; this still ends the holder in that case.
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning)
            release();
    }

    // "locked" or "busy"; empty when the holder said nothing within the time.
    QString answer(int timeoutMs = 10000)
    {
        // One deadline covers all rounds of the loop, so output that arrives in pieces cannot
        // stretch the wait. A holder that has ended stops the loop too, while a "busy" it printed
        // before exiting can still be read.
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

    // The newline ends the holder's wait for input, and it then leaves main() normally, so its
    // QtLockedFile is destroyed. False means that it was still running after 10 seconds.
    bool release()
    {
        m_process.write("\n");
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000);
    }

    // Unlike release(), this gives the holder no chance to run its destructors.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// The lock file's contents are nobody's; a test marks the file with them to
// tell whether it was replaced.
bool mark(const QString &path)
{
    // Appending keeps what is there, so marking a file twice would show as "markmark".
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("mark") == 4;
}

QByteArray contents(const QString &path)
{
    // "(none)" tells a file that cannot be opened from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

class tst_LockedFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void twoObjectsInOneProcess_data();
    void twoObjectsInOneProcess();
    void readersAgainstWriterAcrossProcesses();
    void unlockHandsTheLockToTheWaiterOnly();
    void modeChange();
    void sameModeAgainKeepsTheLock();
    void destructorReleases_data();
    void destructorReleases();
    void fileNotOpened();
    void symbolicLinkIsNotFollowed_data();
    void symbolicLinkIsNotFollowed();
    void killedHolderLeavesNoLock();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_LockedFile::init()
{
    // Runs before every row; assigning the new directory deletes the previous one with its
    // contents. The lock file itself does not exist yet.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QLatin1String("lockfile"));
}

void tst_LockedFile::twoObjectsInOneProcess_data()
{
    QTest::addColumn<QtLockedFile::LockMode>("first");
    QTest::addColumn<QtLockedFile::LockMode>("second");
    // True when the second lock can be held beside the first.
    QTest::addColumn<bool>("together");

    QTest::newRow("read-read") << QtLockedFile::ReadLock << QtLockedFile::ReadLock << true;
    QTest::newRow("read-write") << QtLockedFile::ReadLock << QtLockedFile::WriteLock << false;
    QTest::newRow("write-read") << QtLockedFile::WriteLock << QtLockedFile::ReadLock << false;
    QTest::newRow("write-write") << QtLockedFile::WriteLock << QtLockedFile::WriteLock << false;
}

void tst_LockedFile::twoObjectsInOneProcess()
{
    QFETCH(QtLockedFile::LockMode, first);
    QFETCH(QtLockedFile::LockMode, second);
    QFETCH(bool, together);

    QtLockedFile a(m_path);
    QtLockedFile b(m_path);
    QVERIFY(a.open(QIODevice::ReadWrite));
    QVERIFY(b.open(QIODevice::ReadWrite));
    QVERIFY(a.lock(first, false));
    {
        // A lock that is taken is an answer, not a failure to report: every
        // probe of a running instance meets one.
        const TestLib::MessageLog log;
        QCOMPARE(b.lock(second, false), together);
        QCOMPARE(log.warnings(), QStringList());
    }
    QCOMPARE(b.isLocked(), together);

    QVERIFY(a.unlock());
    QVERIFY(!a.isLocked());
    QVERIFY(!a.isOpen());
    // Only the last holder removes the file.
    QCOMPARE(QFile::exists(m_path), together);

    // In the rows where b was refused, it was opened before a removed the file and must still be
    // able to lock without being reopened.
    QVERIFY(b.lock(second, false));
    QVERIFY(b.unlock());
    QVERIFY(!QFile::exists(m_path));
}

void tst_LockedFile::readersAgainstWriterAcrossProcesses()
{
    LockHolder reader(m_path, "read", "noblock");
    QCOMPARE(reader.answer(), QLatin1String("locked"));
    QtLockedFile ownReader(m_path);
    QVERIFY(ownReader.open(QIODevice::ReadWrite));
    QVERIFY(ownReader.lock(QtLockedFile::ReadLock, false));

    {
        LockHolder impatientWriter(m_path, "write", "noblock");
        QCOMPARE(impatientWriter.answer(), QLatin1String("busy"));
    }
    LockHolder writer(m_path, "write", "block");
    // Silence is the expected result here, so a short wait is used: the writer is blocked by two
    // readers. One of them unlocking is not enough, as the second silent answer shows; the writer
    // gets the lock when the other goes.
    QCOMPARE(writer.answer(300), QString());
    QVERIFY(ownReader.unlock());
    QVERIFY(QFile::exists(m_path));
    QCOMPARE(writer.answer(300), QString());
    QVERIFY(reader.release());
    QCOMPARE(writer.answer(), QLatin1String("locked"));

    QtLockedFile lateReader(m_path);
    QVERIFY(lateReader.open(QIODevice::ReadWrite));
    QVERIFY(!lateReader.lock(QtLockedFile::ReadLock, false));
    QVERIFY(writer.release());
    // The same object succeeds after its earlier refusal, although the writer's release came in
    // between.
    QVERIFY(lateReader.lock(QtLockedFile::ReadLock, false));
}

// Unlocking removes the file while a writer waits on it: the waiter must end
// up holding the file now at the path, or a newcomer would hold it as well.
void tst_LockedFile::unlockHandsTheLockToTheWaiterOnly()
{
    QtLockedFile holder(m_path);
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QVERIFY(holder.lock(QtLockedFile::WriteLock, false));
    LockHolder waiter(m_path, "write", "block");
    QCOMPARE(waiter.answer(300), QString());

    QVERIFY(holder.unlock());
    QCOMPARE(waiter.answer(), QLatin1String("locked"));

    QtLockedFile newcomer(m_path);
    QVERIFY(newcomer.open(QIODevice::ReadWrite));
    // Both modes are tried because the waiter's write lock has to keep out readers as well as
    // writers.
    QVERIFY(!newcomer.lock(QtLockedFile::WriteLock, false));
    QVERIFY(!newcomer.lock(QtLockedFile::ReadLock, false));
    QVERIFY(waiter.release());
    QVERIFY(newcomer.lock(QtLockedFile::WriteLock, false));
}

void tst_LockedFile::modeChange()
{
    QtLockedFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.lock(QtLockedFile::WriteLock, false));
    QVERIFY(file.lock(QtLockedFile::WriteLock, false));

    // Going from write to read keeps the file open and lets another reader in at once.
    QVERIFY(file.lock(QtLockedFile::ReadLock, false));
    QVERIFY(file.isLocked());
    QVERIFY(file.isOpen());
    QtLockedFile other(m_path);
    QVERIFY(other.open(QIODevice::ReadWrite));
    QVERIFY(other.lock(QtLockedFile::ReadLock, false));
    QVERIFY(!other.lock(QtLockedFile::WriteLock, false));
    // The refused change to a write lock has cost other its read lock too. That is why file can
    // become a writer again just below.
    QVERIFY(!other.isLocked());

    QVERIFY(file.lock(QtLockedFile::WriteLock, false));
    QtLockedFile third(m_path);
    QVERIFY(third.open(QIODevice::ReadWrite));
    QVERIFY(!third.lock(QtLockedFile::ReadLock, false));
    QVERIFY(file.unlock());
    QVERIFY(third.lock(QtLockedFile::ReadLock, false));
}

// Asking for the lock already held neither gives it up for a moment nor
// replaces the file.
void tst_LockedFile::sameModeAgainKeepsTheLock()
{
    QtLockedFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.lock(QtLockedFile::WriteLock, false));
    // The mark is written while the lock is held; a replaced file would not contain it.
    QVERIFY(mark(m_path));
    QVERIFY(file.lock(QtLockedFile::WriteLock, false));
    QVERIFY(file.lock(QtLockedFile::WriteLock, true));
    QCOMPARE(contents(m_path), QByteArray("mark"));
    QVERIFY(file.isOpen());
}

void tst_LockedFile::destructorReleases_data()
{
    QTest::addColumn<QtLockedFile::LockMode>("mode");
    QTest::addColumn<bool>("otherReader");
    // Whether the lock file is still there after the destructor has run.
    QTest::addColumn<bool>("fileStays");

    QTest::newRow("write") << QtLockedFile::WriteLock << false << false;
    QTest::newRow("sole-reader") << QtLockedFile::ReadLock << false << false;
    QTest::newRow("one-of-two-readers") << QtLockedFile::ReadLock << true << true;
}

void tst_LockedFile::destructorReleases()
{
    QFETCH(QtLockedFile::LockMode, mode);
    QFETCH(bool, otherReader);
    QFETCH(bool, fileStays);

    // Opened only in the row with a second reader; otherwise it takes no part.
    QtLockedFile reader(m_path);
    if (otherReader) {
        QVERIFY(reader.open(QIODevice::ReadWrite));
        QVERIFY(reader.lock(QtLockedFile::ReadLock, false));
    }
    {
        QtLockedFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.lock(mode, false));
    }
    QCOMPARE(QFile::exists(m_path), fileStays);
    if (otherReader)
        QVERIFY(reader.unlock());
    QtLockedFile next(m_path);
    QVERIFY(next.open(QIODevice::ReadWrite));
    QVERIFY(next.lock(QtLockedFile::WriteLock, false));
}

void tst_LockedFile::fileNotOpened()
{
    QtLockedFile file(m_path);
    // The expected warning has to be announced before the call; the test also fails if it does not
    // come. Blocking mode must return false as well instead of waiting.
    QTest::ignoreMessage(QtWarningMsg, "QtLockedFile::lock(): file is not opened");
    QVERIFY(!file.lock(QtLockedFile::WriteLock, true));
    QTest::ignoreMessage(QtWarningMsg, "QtLockedFile::unlock(): file is not opened");
    QVERIFY(!file.unlock());
    QVERIFY(!QFile::exists(m_path));
}

void tst_LockedFile::symbolicLinkIsNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("link-to-file") << true;
    QTest::newRow("dangling-link") << false;
}

void tst_LockedFile::symbolicLinkIsNotFollowed()
{
    QFETCH(bool, targetExists);

    const QString target = m_dir->filePath(QLatin1String("target"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    QVERIFY(QFile::link(target, m_path));

    QtLockedFile file(m_path);
    // Truncate makes a followed link visible: an existing target would lose its "keep", and a
    // missing one would be created.
    QVERIFY(!file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QVERIFY(!file.isOpen());
    QCOMPARE(QFile::exists(target), targetExists);
    if (targetExists) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }
}

void tst_LockedFile::killedHolderLeavesNoLock()
{
    LockHolder holder(m_path, "write", "noblock");
    QCOMPARE(holder.answer(), QLatin1String("locked"));
    // No unlock code runs in the holder, so the lock has to vanish with the process, whatever is
    // left on disk.
    holder.kill();

    QtLockedFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.lock(QtLockedFile::WriteLock, false));
}

// A core application is needed for applicationDirPath(), but no display.
QTEST_GUILESS_MAIN(tst_LockedFile)

#include "tst_lockedfile.moc"
