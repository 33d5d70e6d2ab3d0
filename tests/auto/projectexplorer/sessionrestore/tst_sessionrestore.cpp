/*
 * Checks how a session is picked at start-up, which command-line arguments are left over as files
 * to open, and what is stored for the next start. The first tests hand plain lists to functions in
 * Internal; the later ones act on shared state: the recent projects, the build manager, the core
 * settings and the active session. That state belongs to one environment built before the tests
 * and carries over from test to test, so the order of the slots matters. The default session has
 * to stay untouched until its settings are checked, and shutdown comes last.
 */
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/corelistener.h>
#include <projectexplorer/project.h>
#include <projectexplorer/recentprojects.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionrestore.h>

#include <testlib/buildqueueenvironment.h>
#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// The names passed in as existing sessions. They match by exact case, so "Work" in a row below is
// not a session.
const QStringList kSessions = {"default", "work", "other"};

// Opening for writing creates the file but not its parent folders, so mkpath has to come first. An
// existing file is emptied.
bool touch(const QString &path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly);
}

} // namespace

class tst_SessionRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void chooseStartupSession_data();
    void chooseStartupSession();
    void startupFiles_data();
    void startupFiles();
    void storedRecentProjects_data();
    void storedRecentProjects();
    void closingWhileBuilding_data();
    void closingWhileBuilding();
    void savePersistentSettings();
    void restoredSessionSavesProjects();
    // Leaves the saving switched off: last.
    void nothingSavedAfterShutdown();

private:
    QString root() const { return m_dir.path(); }
    // The list comes by value, so the in-place replacement works on a copy and the caller's list
    // keeps its "$ROOT" placeholders.
    QStringList withRoot(QStringList list) const
    {
        return list.replaceInStrings(QLatin1String("$ROOT"), root());
    }

    // Declared before the other two and therefore destroyed after them, so the folder outlives the
    // environment that was set up inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::BuildQueueEnvironment> m_env;
    std::unique_ptr<SessionManager> m_session;
};

void tst_SessionRestore::initTestCase()
{
    // Has to precede the environment, so that standard paths looked up from here on lead to test
    // locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // One call covers one message, and an announced message that never arrives fails the test. The
    // two calls therefore expect the message twice.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_env = std::make_unique<TestLib::BuildQueueEnvironment>(m_dir.filePath("env"));
    m_session = std::make_unique<SessionManager>();

    // Only app.testproj lies directly in withproject. The text file and the project one level
    // deeper are there to be passed over when the folder is named on the command line.
    QVERIFY(touch(m_dir.filePath("withproject/app.testproj")));
    QVERIFY(touch(m_dir.filePath("withproject/readme.txt")));
    QVERIFY(touch(m_dir.filePath("withproject/sub/deeper.testproj")));
    QVERIFY(QDir().mkpath(m_dir.filePath("work")));
    QVERIFY(QDir().mkpath(m_dir.filePath("empty")));
}

void tst_SessionRestore::cleanup()
{
    // A failed check returns from its test function at once and skips the cancel at the end of
    // closingWhileBuilding, so a running build is stopped here as well.
    BuildManager::cancel();
}

void tst_SessionRestore::cleanupTestCase()
{
    // Reverse order of creation: the session manager was made while the environment existed and
    // goes before it.
    m_session.reset();
    m_env.reset();
}

void tst_SessionRestore::chooseStartupSession_data()
{
    QTest::addColumn<QStringList>("pluginArguments");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lastSession");
    QTest::addColumn<bool>("autoRestore");
    QTest::addColumn<QString>("chosen");  // "<none>": a null string

    const QString none = QLatin1String("<none>");
    QTest::newRow("session-name") << QStringList() << QStringList({"work"}) << "other" << false
                                  << "work";
    // "f.cpp" names no session, and "other" stands before "work", so the first match in argument
    // order wins over a later one.
    QTest::newRow("first-session-argument")
            << QStringList() << QStringList({"f.cpp", "other", "work"}) << "work" << false
            << "other";
    QTest::newRow("lastsession-wins") << QStringList({"-lastsession"}) << QStringList({"other"})
                                      << "work" << false << "work";
    // A null last session means that none was stored. The option then has nothing to restore and
    // the choice falls back to the session named in the arguments.
    QTest::newRow("lastsession-never-saved")
            << QStringList({"-lastsession"}) << QStringList({"other"}) << QString() << false
            << "other";
    QTest::newRow("auto-restore") << QStringList() << QStringList({"f.cpp"}) << "work" << true
                                  << "work";
    QTest::newRow("auto-restore-never-saved") << QStringList() << QStringList() << QString()
                                              << true << none;
    // The stored "work" is ignored because neither -lastsession nor auto-restore asks for it.
    QTest::newRow("nothing") << QStringList() << QStringList({"f.cpp", "Work"}) << "work" << false
                             << none;
}

void tst_SessionRestore::chooseStartupSession()
{
    QFETCH(QStringList, pluginArguments);
    QFETCH(QStringList, arguments);
    QFETCH(QString, lastSession);
    QFETCH(bool, autoRestore);
    QFETCH(QString, chosen);

    const QString result = Internal::chooseStartupSession(pluginArguments, arguments, kSessions,
                                                          lastSession, autoRestore);
    // QCOMPARE treats a null and an empty string as equal. Mapping null to a visible marker makes
    // the test fail if an empty name comes back instead.
    QCOMPARE(result.isNull() ? QString("<none>") : result, chosen);
}

void tst_SessionRestore::startupFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<QString>("skipped");  // the directory of the warning, if any

    QTest::newRow("session-name") << QStringList({"f.cpp", "work"}) << "work"
                                  << QStringList({"f.cpp"}) << "work" << QString();
    // The session was chosen before, as with -lastsession. Only the argument equal to that session
    // is consumed, so "other" is left as a file name.
    QTest::newRow("lastsession-other-stays-file")
            << QStringList({"other"}) << "work" << QStringList({"other"}) << "work" << QString();
    QTest::newRow("dir-project-file")
            << QStringList({"$ROOT/withproject"}) << QString()
            << QStringList({"$ROOT/withproject/app.testproj"}) << QString() << QString();
    // With no session chosen yet, a folder whose name is a session's selects that session:
    // "$ROOT/work/" gives "work" in spite of the trailing slash, and no warning.
    QTest::newRow("dir-named-like-session")
            << QStringList({"$ROOT/work/", "f.cpp"}) << QString() << QStringList({"f.cpp"})
            << "work" << QString();
    // The same folder after "other" was chosen can no longer select a session. It holds no project
    // file either, so it is skipped with a warning.
    QTest::newRow("dir-named-like-session-chosen-before")
            << QStringList({"$ROOT/work"}) << "other" << QStringList() << "other"
            << "$ROOT/work";
    QTest::newRow("dir-without-project") << QStringList({"$ROOT/empty", "f.cpp"}) << QString()
                                         << QStringList({"f.cpp"}) << QString() << "$ROOT/empty";
    // A line number is glued to the file before it: "f.cpp" and "+12" become "f.cpp+12".
    QTest::newRow("plus-line") << QStringList({"f.cpp", "+12"}) << QString()
                               << QStringList({"f.cpp+12"}) << QString() << QString();
    QTest::newRow("colon-line") << QStringList({"f.cpp", ":3", "g.cpp"}) << QString()
                                << QStringList({"f.cpp:3", "g.cpp"}) << QString() << QString();
    // No file precedes "+12", so there is nothing to attach it to and it stays an entry of its
    // own.
    QTest::newRow("leading-line-stays-file")
            << QStringList({"+12", "f.cpp"}) << QString() << QStringList({"+12", "f.cpp"})
            << QString() << QString();
}

void tst_SessionRestore::startupFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, session);
    QFETCH(QStringList, files);
    QFETCH(QString, restored);
    QFETCH(QString, skipped);

    // The expected warning must be announced before the call that prints it, and only for rows
    // that name a directory, since an announced message that stays away is a failure.
    if (!skipped.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("Skipping directory '%1' passed on to command line.")
                                                .arg(QDir::toNativeSeparators(
                                                        withRoot({skipped}).first()))));
    }
    // The session is passed by pointer and may be filled in by the call, so it is compared only
    // afterwards.
    QCOMPARE(Internal::startupFiles(withRoot(arguments), &session, kSessions, {"*.testproj"}),
             withRoot(files));
    QCOMPARE(session, restored);
}

void tst_SessionRestore::storedRecentProjects_data()
{
    QTest::addColumn<QStringList>("fileNames");
    QTest::addColumn<QStringList>("displayNames");
    QTest::addColumn<QStringList>("kept");

    // A missing file takes its display name with it: "gone" disappears while "app" and "deeper"
    // keep their order.
    QTest::newRow("existing-files-kept")
            << QStringList({"$ROOT/withproject/app.testproj", "$ROOT/gone.testproj",
                            "$ROOT/withproject/sub/deeper.testproj"})
            << QStringList({"app", "gone", "deeper"}) << QStringList({"app", "deeper"});
    // One file against two names cannot be paired, so neither list is used, although the file
    // exists.
    QTest::newRow("unequal-lengths-ignored")
            << QStringList({"$ROOT/withproject/app.testproj"}) << QStringList({"app", "extra"})
            << QStringList();
    QTest::newRow("directories-dropped") << QStringList({"$ROOT/work"}) << QStringList({"work"})
                                         << QStringList();
}

void tst_SessionRestore::storedRecentProjects()
{
    QFETCH(QStringList, fileNames);
    QFETCH(QStringList, displayNames);
    QFETCH(QStringList, kept);

    QSettings settings(m_dir.filePath("recent.ini"), QSettings::IniFormat);
    settings.setValue("ProjectExplorer/RecentProjects/FileNames", withRoot(fileNames));
    settings.setValue("ProjectExplorer/RecentProjects/DisplayNames", displayNames);
    // This entry is in no expected list: reading has to replace what was there, not add to it.
    Internal::addToRecentProjects(m_dir.filePath("before.testproj"), "before");
    Internal::readRecentProjects(&settings);

    QStringList names;
    for (const Internal::RecentProject &entry : Internal::recentProjects())
        names << entry.second;
    QCOMPARE(names, kept);
}

void tst_SessionRestore::closingWhileBuilding_data()
{
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");

    QTest::newRow("idle") << false << QString() << true;
    QTest::newRow("do-not-close") << true << "Do Not Close" << false;
    QTest::newRow("cancel-build-and-close") << true << "Cancel Build  Close" << true;
}

void tst_SessionRestore::closingWhileBuilding()
{
    QFETCH(bool, building);
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    TestLib::BuildProject project("Busy", m_env->kit);
    project.project->ownsTree = true;
    if (building) {
        // The step runs far longer than the test needs, so the build is still going when the
        // question comes. The cancel below ends it early.
        TestLib::addProcessStep(project.stepList, "sleep", "30", root());
        QVERIFY(BuildManager::buildList(project.stepList, "Build"));
    }

    TestLib::DialogAnswerer answerer({answer});
    Internal::CoreListener listener;
    QCOMPARE(listener.coreAboutToClose(), closes);

    QCOMPARE(answerer.titles, building ? QStringList("Close Vortane?") : QStringList());
    QCOMPARE(answerer.texts,
             building ? QStringList("A project is currently being built.") : QStringList());
    // Closing goes on to shut the plugins down, which ends the build.
    QCOMPARE(BuildManager::isBuilding(), building);
    // The build is still running here even when closing was accepted, and it has to end while the
    // project it works on exists.
    BuildManager::cancel();
}

void tst_SessionRestore::savePersistentSettings()
{
    QSettings *settings = Core::ICore::settings();
    // A key planted to see that saving removes it.
    settings->setValue("ProjectExplorer/RecentProjects/Files", QStringList("old"));
    // Earlier tests leave entries in this shared list, and the exact comparison below needs it
    // empty.
    Internal::clearRecentProjectList();
    // The entry added last is stored first, so "deeper" then "app" is expected back as "app",
    // "deeper".
    Internal::addToRecentProjects(m_dir.filePath("withproject/sub/deeper.testproj"), "deeper");
    Internal::addToRecentProjects(m_dir.filePath("withproject/app.testproj"), "app");

    Internal::savePersistentSettings();

    QCOMPARE(settings->value("ProjectExplorer/StartupSession").toString(), QString("default"));
    QVERIFY(!settings->contains("ProjectExplorer/RecentProjects/Files"));
    QCOMPARE(settings->value("ProjectExplorer/RecentProjects/FileNames").toStringList(),
             QStringList({QDir::toNativeSeparators(m_dir.filePath("withproject/app.testproj")),
                          QDir::toNativeSeparators(
                                  m_dir.filePath("withproject/sub/deeper.testproj"))}));
    QCOMPARE(settings->value("ProjectExplorer/RecentProjects/DisplayNames").toStringList(),
             QStringList({"app", "deeper"}));
    // The untouched default session gets no file.
    QVERIFY(!SessionManager::sessionNameToFileName("default").exists());
}

// Changes the active session: after the tests that need the untouched default.
void tst_SessionRestore::restoredSessionSavesProjects()
{
    QVERIFY(SessionManager::createSession("restored"));
    // The session's name is used up and only the remaining argument comes back as a file.
    QCOMPARE(Internal::restoreSession("restored", {"restored", "f.cpp"}), QStringList("f.cpp"));
    QCOMPARE(SessionManager::activeSession(), QString("restored"));

    const QString projectFile = m_dir.filePath("saved.testproj");
    auto project = new TestLib::FakeProject("saved", {}, projectFile);
    SessionManager::addProject(project);
    // The spy has to exist before the save, or the signal it counts would be missed.
    QSignalSpy projectSaved(project, &Project::aboutToSaveSettings);
    Internal::savePersistentSettings();
    QCOMPARE(projectSaved.count(), 1);
    QVERIFY(SessionManager::sessionNameToFileName("restored").exists());
    QCOMPARE(Core::ICore::settings()->value("ProjectExplorer/StartupSession").toString(),
             QString("restored"));
    SessionManager::closeAllProjects();
}

void tst_SessionRestore::nothingSavedAfterShutdown()
{
    QSettings *settings = Core::ICore::settings();
    // A marker value that a save would overwrite with the active session, so finding it again
    // proves that nothing was written.
    settings->setValue("ProjectExplorer/StartupSession", "before");
    Internal::sessionRestoreAboutToShutdown();
    Internal::savePersistentSettings();
    QCOMPARE(settings->value("ProjectExplorer/StartupSession").toString(), QString("before"));
}

QTEST_MAIN(tst_SessionRestore)

#include "tst_sessionrestore.moc"
