/*
 * Runs the FileUtils helpers on real files in a temporary folder and checks what happens on disk,
 * which programs get started and what version control is asked to do. Small shell scripts stand in
 * for the terminal and for dbus-send and report to a file named in an environment variable, while
 * a URL handler records the folders that would be opened. Many paths are full of shell syntax, to
 * show that they are passed on as single arguments. The folder and the manager objects are shared
 * by the tests; PATH and the version control cache are reset after each one.
 */
#include <core/documentmanager.h>
#include <core/fileutils.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeversioncontrol.h>
#include <testlib/modalbox.h>
#include <utils/consoleprocess.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;
using TestLib::FakeVersionControl;

// A folder name that a shell would split, unquote and run commands from.
static const char kHostileName[] = "dir with 'single' \"double\" ; touch PWNED $(touch PWNED2)";
// A file name with the same traps, to be passed on as one argument.
static const char kHostileFile[] = "a b'\"$(x);c";

// Answers every deletion error box while it lives, so that an unexpected one
// is counted instead of blocking the test.
class DeletionErrorWatch
{
public:
    // A modal box runs an event loop of its own in which timers go on firing, so the box is found
    // and closed although the code under test is blocked in it. The title check leaves other
    // boxes, such as the version control question, to the test. The timer is a member, so it stops
    // together with the watch.
    DeletionErrorWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->windowTitle() == QLatin1String("Deleting File Failed")) {
                ++shown;
                box->reject();
            }
        });
        m_timer.start(20);
    }
    // Number of error boxes closed so far.
    int shown = 0;

private:
    QTimer m_timer;
};

class tst_CoreFileUtils : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name, so it has to remain a slot that takes one QUrl.
    void recordUrl(const QUrl &url) { m_openedUrls.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void openTerminalStartsInFolder_data();
    void openTerminalStartsInFolder();
    void showInGraphicalShellOpensFolder_data();
    void showInGraphicalShellOpensFolder();
    void showInGraphicalShellAsksFileManager_data();
    void showInGraphicalShellAsksFileManager();
    void removeFile_data();
    void removeFile();
    void removeFileFailure();
    void removeLink_data();
    void removeLink();
    void renameFile_data();
    void renameFile();
    void actionTexts();

private:
    QString writeFile(const QString &path);

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_script;
    QString m_stubBin;    // holds only the stub dbus-send
    QString m_emptyBin;   // holds nothing
    // PATH as found at the start, put back by cleanup().
    QByteArray m_path;
    // Filled by recordUrl(). A test clears it before the call it wants to observe.
    QList<QUrl> m_openedUrls;
    // Declared before the other two managers and not reset in cleanupTestCase(), so it outlives
    // them and goes with the test object.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<VcsManager> m_vcsManager;
};

// Returns the path, or an empty string if the file cannot be opened or written, so callers can
// check and use the result in one step. A file that is already there is overwritten.
QString tst_CoreFileUtils::writeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("x\n") < 0)
        return QString();
    return path;
}

void tst_CoreFileUtils::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.filePath(QString::fromUtf8(kHostileName));
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(!writeFile(m_folder + "/file.txt").isEmpty());
    QVERIFY(!writeFile(m_folder + '/' + QString::fromUtf8(kHostileFile)).isEmpty());

    // The fake terminal reports its working folder and argument count.
    m_script = m_dir.filePath("fake-terminal");
    QFile script(m_script);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The report is written under a temporary name and then renamed, so a test that waits for the
    // final name never reads half a report. pwd -P prints the path with links resolved, to match
    // the canonical path it is compared with.
    script.write("#!/bin/sh\n"
                 "{ pwd -P; echo \"$#\"; } > \"$NB_TERMINAL_OUT.tmp\"\n"
                 "mv \"$NB_TERMINAL_OUT.tmp\" \"$NB_TERMINAL_OUT\"\n");
    // The script has to be closed before it is started, as a system may refuse to run a file that
    // is still open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The stub file manager call lists its arguments, one a line, and exits
    // with the code the test asks for.
    m_stubBin = m_dir.filePath("stubbin");
    m_emptyBin = m_dir.filePath("emptybin");
    QVERIFY(QDir().mkpath(m_stubBin));
    QVERIFY(QDir().mkpath(m_emptyBin));
    QFile dbusSend(m_stubBin + "/dbus-send");
    QVERIFY(dbusSend.open(QIODevice::WriteOnly));
    // printf repeats its format for each argument, so one with blanks or quotes still takes a
    // single line. mv is called by its full path because PATH holds nothing but the stub folder
    // while this script runs.
    dbusSend.write("#!/bin/sh\n"
                   "printf '%s\\n' \"$@\" > \"$NB_DBUS_OUT.tmp\"\n"
                   "/bin/mv \"$NB_DBUS_OUT.tmp\" \"$NB_DBUS_OUT\"\n"
                   "exit \"$NB_DBUS_EXIT\"\n");
    dbusSend.close();
    QVERIFY(dbusSend.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_path = qgetenv("PATH");

    // Sends file URLs to recordUrl() instead of opening a window on the desktop.
    QDesktopServices::setUrlHandler("file", this, "recordUrl");

    m_pluginManager.reset(new PluginManager);
    m_documentManager.reset(new DocumentManager(nullptr));
    m_vcsManager.reset(new VcsManager);
}

void tst_CoreFileUtils::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so a PATH reduced to a stub folder never
    // reaches the next one.
    qputenv("PATH", m_path);
    // Each test looks the folders up afresh.
    m_vcsManager->clearVersionControlCache();
}

void tst_CoreFileUtils::cleanupTestCase()
{
    // The URL handler, the terminal setting and the environment variable apply to the whole
    // process, so they are undone here.
    QDesktopServices::unsetUrlHandler("file");
    Utils::ConsoleProcess::setTerminalEmulator(QString());
    qunsetenv("TERMINAL");
    m_vcsManager.reset();
    m_documentManager.reset();
}

void tst_CoreFileUtils::openTerminalStartsInFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("path");

    // The setting is read as a command line, so quotes keep a blank in the temporary path from
    // splitting it. The environment row passes the bare path.
    const QString quoted = "'" + m_dir.filePath("fake-terminal") + "'";
    QTest::newRow("setting-directory") << quoted << QString() << QString();
    QTest::newRow("setting-file") << quoted << QString() << "/file.txt";
    QTest::newRow("setting-hostile-file") << quoted << QString()
                                          << '/' + QString::fromUtf8(kHostileFile);
    // The option would reach the script as one argument; the expected count of 0 shows that it was
    // taken off.
    QTest::newRow("setting-execute-option-dropped") << quoted + " -e" << QString() << QString();
    // With an empty setting, the TERMINAL variable names the program.
    QTest::newRow("environment") << QString() << m_dir.filePath("fake-terminal") << QString();
}

void tst_CoreFileUtils::openTerminalStartsInFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, environment);
    QFETCH(QString, path);

    // Each row reports to a file of its own, named after its tag, so the report of an earlier row
    // cannot end the wait too soon.
    const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".out");
    qputenv("NB_TERMINAL_OUT", QFile::encodeName(out));
    Utils::ConsoleProcess::setTerminalEmulator(setting);
    // A TERMINAL variable inherited from the caller is removed, so that only the row decides which
    // program starts.
    if (environment.isEmpty())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", QFile::encodeName(environment));

    FileUtils::openTerminal(m_folder + path);

    // The terminal is a separate process that reports in its own time, so the test polls for the
    // file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(result.readAll()).split('\n');
    // In the rows with a file name, the working folder must be the one that holds the file.
    QCOMPARE(lines.value(0), QFileInfo(m_folder).canonicalFilePath());
    QCOMPARE(lines.value(1), QString("0"));
    // Had a shell run the commands in the folder name, they would have left these files in the
    // folder above or in the folder itself.
    QVERIFY(!QFile::exists(m_dir.filePath("PWNED")));
    QVERIFY(!QFile::exists(m_dir.filePath("PWNED2")));
    QVERIFY(!QFile::exists(m_folder + "/PWNED"));
    QVERIFY(!QFile::exists(m_folder + "/PWNED2"));
}

void tst_CoreFileUtils::showInGraphicalShellOpensFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("fileManager");   // the stub dbus-send is on PATH
    QTest::addColumn<QString>("exitCode");   // of the stub

    // A folder is opened as itself, never through the file manager call.
    QTest::newRow("directory") << QString() << true << "0";
    // Without dbus-send on PATH the call cannot start, so the folder of the file is opened
    // instead.
    QTest::newRow("file-no-dbus-send") << "/file.txt" << false << "0";
    // Here the call starts but ends with exit code 1, which must lead to the same result.
    QTest::newRow("file-no-file-manager") << "/file.txt" << true << "1";
}

void tst_CoreFileUtils::showInGraphicalShellOpensFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, fileManager);
    QFETCH(QString, exitCode);

    // PATH consists of this one folder, so a real dbus-send on the machine cannot be found.
    qputenv("PATH", QFile::encodeName(fileManager ? m_stubBin : m_emptyBin));
    // The stub writes its report in any case and needs a place for it, even though no check reads
    // it.
    qputenv("NB_DBUS_OUT", QFile::encodeName(m_dir.filePath("dbus-unused.out")));
    qputenv("NB_DBUS_EXIT", exitCode.toLatin1());
    m_openedUrls.clear();
    FileUtils::showInGraphicalShell(nullptr, m_folder + path);
    QTRY_COMPARE_WITH_TIMEOUT(m_openedUrls.size(), 1, 10000);
    // For a file it is the parent folder that opens, not the file. The comparison also shows that
    // the odd characters survive the way into a URL and back.
    QCOMPARE(m_openedUrls.first().toLocalFile(), m_folder);
}

void tst_CoreFileUtils::showInGraphicalShellAsksFileManager_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("shell-traps") << QString::fromUtf8(kHostileFile);
    // The call's array syntax would split the item at a comma.
    QTest::newRow("comma") << "x,y.txt";
}

void tst_CoreFileUtils::showInGraphicalShellAsksFileManager()
{
    QFETCH(QString, name);
    const QString file = writeFile(m_folder + '/' + name);
    QVERIFY(!file.isEmpty());
    const QString out = m_dir.filePath(QLatin1String("dbus-") + QTest::currentDataTag());
    qputenv("PATH", QFile::encodeName(m_stubBin));
    qputenv("NB_DBUS_OUT", QFile::encodeName(out));
    qputenv("NB_DBUS_EXIT", "0");
    m_openedUrls.clear();

    FileUtils::showInGraphicalShell(nullptr, file);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QStringList arguments = QString::fromUtf8(result.readAll()).split('\n');
    // Every argument ends in a line break, so splitting leaves an empty last piece, which is taken
    // off before counting.
    QCOMPARE(arguments.takeLast(), QString());
    QCOMPARE(arguments.size(), 8);
    QCOMPARE(arguments.mid(0, 6),
             (QStringList{"--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                          "--type=method_call", "/org/freedesktop/FileManager1",
                          "org.freedesktop.FileManager1.ShowItems"}));
    QVERIFY(arguments.at(6).startsWith("array:string:file://"));
    // In the comma row the file name has to arrive with its comma percent-encoded, or the call
    // would see two items.
    QVERIFY(!arguments.at(6).contains(','));
    // Skips "array:string:", 6 + 7 = 13 characters. The rest is the file URL, and decoding it must
    // give back the exact path.
    QCOMPARE(QUrl(arguments.at(6).mid(13)).toLocalFile(), file);
    QCOMPARE(arguments.at(7), QString("string:"));
    // The file manager answered: no folder is opened besides.
    QTest::qWait(200);
    // The short wait gives a late second request time to arrive; right after the call an empty
    // list would prove little.
    QVERIFY(m_openedUrls.isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath("PWNED")));
    QVERIFY(!QFile::exists(m_folder + "/PWNED"));
}

void tst_CoreFileUtils::removeFile_data()
{
    QTest::addColumn<bool>("withVcs");
    QTest::addColumn<bool>("vcsRemovesFile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleteFromDisk");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("remains");

    // The placeholder stands for the path of the file, which the test knows only once it has made
    // the folder of the row.
    const QStringList deleted = {"delete %1"};
    // An empty answer means that no question may appear.
    QTest::newRow("no-vcs") << false << false << QString() << true << QStringList() << false;
    QTest::newRow("vcs-then-disk") << true << false << "Yes" << true << deleted << false;
    // Answering No keeps version control out of it but does not stop the deletion from disk.
    QTest::newRow("vcs-declined-then-disk") << true << false << "No" << true << QStringList()
                                            << false;
    // Version control has already deleted the file when the disk step comes; the missing file must
    // not raise an error box.
    QTest::newRow("vcs-removed-it") << true << true << "Yes" << true << deleted << false;
    // With No as the answer and no deletion from disk, nothing touches the file and it remains.
    QTest::newRow("vcs-only") << true << false << "No" << false << QStringList() << true;
}

void tst_CoreFileUtils::removeFile()
{
    QFETCH(bool, withVcs);
    QFETCH(bool, vcsRemovesFile);
    QFETCH(QString, answer);
    QFETCH(bool, deleteFromDisk);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, remains);

    // A folder for each row, which is also the only one the fake version control claims, so rows
    // cannot affect each other.
    const QString top = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(top));
    const QString file = writeFile(top + '/' + QString::fromUtf8(kHostileFile));
    QVERIFY(!file.isEmpty());
    FakeVersionControl vc("Fake", {QFileInfo(top).absoluteFilePath()});
    vc.supported = {IVersionControl::DeleteOperation};
    vc.deleteRemovesFile = vcsRemovesFile;
    if (withVcs)
        PluginManager::addObject(&vc);
    // A failed check returns early, and the local object has to leave the plugin manager even
    // then. The guard is declared after the object, so it runs before the object is destroyed.
    const auto guard = qScopeGuard([&vc, withVcs] {
        if (withVcs)
            PluginManager::removeObject(&vc);
    });

    // The question comes while the file is still there; no error box follows.
    bool existedDuringQuestion = false;
    const auto question = TestLib::pressOnNextModalBox({answer}, answer.isEmpty() ? 300 : 5000);
    // Fires in the first event loop that runs. With a question that is the loop of the box, while
    // removeFile() is still waiting for the answer. Without one it is the wait further down, so
    // the value is checked only if a question was shown.
    QTimer::singleShot(0, [&] { existedDuringQuestion = QFile::exists(file); });
    DeletionErrorWatch error;
    FileUtils::removeFile(file, deleteFromDisk);
    // Leaves time for about 20 rounds of the error watch at 20 ms each, so a box that appears late
    // is still counted.
    QTest::qWait(400);

    QCOMPARE(question->shown, !answer.isEmpty());
    if (question->shown) {
        QCOMPARE(question->windowTitle, QString("Version Control"));
        QVERIFY(existedDuringQuestion);
    }
    for (QString &call : expectedCalls)
        call = call.arg(file);
    QCOMPARE(vc.calls, expectedCalls);
    QCOMPARE(QFile::exists(file), remains);
    QCOMPARE(error.shown, 0);
}

void tst_CoreFileUtils::removeFileFailure()
{
    // A folder cannot be removed as a file, not even by root.
    const QString folder = m_dir.filePath("undeletable");
    QVERIFY(QDir().mkpath(folder + "/inside"));
    // Set up before the call, because removeFile() does not return until the error box is closed.
    const auto seen = TestLib::pressOnNextModalBox({"OK"});
    FileUtils::removeFile(folder, true);
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Deleting File Failed"));
    QCOMPARE(seen->text, "Could not delete file " + folder + '.');
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_CoreFileUtils::removeLink_data()
{
    QTest::addColumn<bool>("targetThere");
    QTest::newRow("dangling") << false;
    QTest::newRow("to-file") << true;
}

void tst_CoreFileUtils::removeLink()
{
    // The link goes, whether or not it leads anywhere; what it leads to stays.
    QFETCH(bool, targetThere);
    const QString top = m_dir.filePath(QLatin1String("link-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(top));
    const QString target = top + "/target.txt";
    if (targetThere)
        QVERIFY(!writeFile(target).isEmpty());
    const QString link = top + '/' + QString::fromUtf8(kHostileFile);
    QVERIFY(QFile::link(target, link));

    DeletionErrorWatch error;
    FileUtils::removeFile(link, true);
    QTest::qWait(400);
    QCOMPARE(error.shown, 0);
    // exists() follows a link and is false for a dangling one even while the link is there, so the
    // link itself is looked up.
    QVERIFY(!QFileInfo(link).isSymLink());
    // Covers both rows: an existing target is kept, and a missing one is not created.
    QCOMPARE(QFile::exists(target), targetThere);
}

void tst_CoreFileUtils::renameFile_data()
{
    QTest::addColumn<bool>("withVcs");
    QTest::addColumn<bool>("supportsMove");
    QTest::addColumn<bool>("vcsMoveSucceeds");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("targetOutside");  // the new name lies outside the working copy

    // %1 is the old path and %2 the new one.
    const QStringList moved = {"move %1 -> %2"};
    QTest::newRow("no-vcs") << false << false << false << false << true << QStringList() << false;
    QTest::newRow("vcs-moves") << true << true << true << false << true << moved << false;
    // The attempt is recorded, and after its failure the file system does the move, so the rename
    // as a whole succeeds.
    QTest::newRow("vcs-fails-file-system-moves") << true << true << false << false << true << moved
                                                 << false;
    // The fake does not list moving as supported, so it is not even asked, and the file system
    // moves the file.
    QTest::newRow("vcs-cannot-move") << true << false << true << false << true << QStringList()
                                     << false;
    // An existing target is not overwritten: the rename fails and the old file stays.
    QTest::newRow("target-exists") << false << false << false << true << false << QStringList()
                                   << false;
    // The old file's folder decides which version control moves it.
    QTest::newRow("vcs-moves-out") << true << true << true << false << true << moved << true;
}

void tst_CoreFileUtils::renameFile()
{
    QFETCH(bool, withVcs);
    QFETCH(bool, supportsMove);
    QFETCH(bool, vcsMoveSucceeds);
    QFETCH(bool, targetExists);
    QFETCH(bool, expected);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, targetOutside);

    const QString top = m_dir.filePath(QLatin1String("rename-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(top));
    const QString from = writeFile(top + '/' + QString::fromUtf8(kHostileFile));
    QVERIFY(!from.isEmpty());
    // A sibling whose path begins with the path of the working copy without lying inside it, as
    // "rename-x-outside" does next to "rename-x".
    const QString outside = top + "-outside";
    QVERIFY(QDir().mkpath(outside));
    const QString to = (targetOutside ? outside : top) + "/renamed.txt";
    if (targetExists)
        QVERIFY(!writeFile(to).isEmpty());
    FakeVersionControl vc("Fake", {QFileInfo(top).absoluteFilePath()});
    if (supportsMove)
        vc.supported = {IVersionControl::MoveOperation};
    vc.moveSucceeds = vcsMoveSucceeds;
    if (withVcs)
        PluginManager::addObject(&vc);
    // Takes the local object out again on every way out of the test, before it is destroyed.
    const auto guard = qScopeGuard([&vc, withVcs] {
        if (withVcs)
            PluginManager::removeObject(&vc);
    });
    // The document manager serves all rows, so a new spy for each row counts only the signals of
    // that row.
    QSignalSpy renamed(DocumentManager::instance(), &DocumentManager::allDocumentsRenamed);

    QCOMPARE(FileUtils::renameFile(from, to), expected);

    // Both paths are filled in by one call. With two calls in a row, a percent sign and digit in
    // the first path could be taken for a placeholder.
    for (QString &call : expectedCalls)
        call = call.arg(from, to);
    QCOMPARE(vc.calls, expectedCalls);
    QCOMPARE(QFile::exists(from), !expected);
    // The signal announces a completed rename: once on success, also when version control did the
    // move, and not at all on failure.
    QCOMPARE(renamed.count(), expected ? 1 : 0);
    if (expected)
        QCOMPARE(renamed.first(), (QList<QVariant>{from, to}));

    // The same name is no rename at all, and nobody is asked.
    QCOMPARE(FileUtils::renameFile(to, to), false);
    // The signal count and the recorded calls are unchanged, so the request was turned down before
    // anyone heard of it.
    QCOMPARE(renamed.count(), expected ? 1 : 0);
    QCOMPARE(vc.calls, expectedCalls);
}

void tst_CoreFileUtils::actionTexts()
{
    // The texts are compared word for word, so a change of wording has to be repeated here.
    QCOMPARE(FileUtils::msgGraphicalShellAction(), QString("Show in Explorer"));
    QCOMPARE(FileUtils::msgTerminalAction(), QString("Open Command Prompt Here"));
    QCOMPARE(FileUtils::msgFindInDirectory(), QString("Find in This Directory..."));
}

QTEST_MAIN(tst_CoreFileUtils)

#include "tst_corefileutils.moc"
