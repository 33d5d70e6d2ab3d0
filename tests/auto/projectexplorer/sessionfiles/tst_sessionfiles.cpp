/*
 * Tests how SessionManager lists, loads, saves, clones, renames and deletes sessions, using
 * session files on disk. Tests write a file with writeSession(), call the manager's static
 * functions, then look at the open projects or read the file back with PersistentSettingsReader.
 * The session list is read once and then kept, so a file that should be listed has to be written
 * before the list is first asked for. Calls that bring up a modal dialog need a DialogAnswerer
 * created beforehand. Every test starts with a new manager and an empty resource folder, and
 * cleanup() closes editors and projects while the manager still exists.
 */
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/hostilefiles.h>
#include <testlib/testprojectmanager.h>

#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <utils/persistentsettings.h>
#include <utils/stylehelper.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using TestLib::FakeProject;

namespace {

// Links the "*.testproj" pattern to m_manager: the MIME registration and the manager must use the
// same type, or no manager would be found for the project files.
const char kProjectMimeType[] = "application/x-vortane-sessiontest";

QStringList names(const QList<Project *> &projects)
{
    QStringList result;
    for (const Project *project : projects)
        result.append(project->displayName());
    return result;
}

// Uses the manager's own mapping from name to file, so the tests follow its folder and suffix.
QString sessionFile(const QString &name)
{
    return SessionManager::sessionNameToFileName(name).toString();
}

void writeSession(const QString &name, const QVariantMap &data)
{
    Utils::PersistentSettingsWriter writer(SessionManager::sessionNameToFileName(name),
                                           QLatin1String("OrbelinSession"));
    // QVERIFY in a helper returns from the helper alone: a failed save marks the test as failed,
    // but the caller carries on.
    QVERIFY(writer.save(data, nullptr));
}

// Every path below the folder, with size and time, to see that nothing changed.
QStringList tree(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The time has milliseconds, so a file rewritten with the same size still shows up as
        // changed.
        entries << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size())
                   + QLatin1Char(' ') + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    // QDirIterator promises no order, so two snapshots can be compared only after sorting.
    entries.sort();
    return entries;
}

} // namespace

class tst_SessionFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listing();
    void refusedNamesTouchNoFile_data();
    void refusedNamesTouchNoFile();
    void savedKeysAndColour();
    void unchangedSaveWritesOnce();
    void loadKeepsSharedProjectsInFront();
    void failedProjects_data();
    void failedProjects();
    void cyclicDependenciesLoad();
    void loadReplacesSessionState();
    void renameActiveSession();
    void renameRollsBackWhenLoadFails();
    void hostileSessionFile_data();
    void hostileSessionFile();
    void cloneHostileSessionFile_data();
    void cloneHostileSessionFile();
    void cloneKeepsExistingFile();

private:
    QString projectFile(const QString &name);

    TestLib::FakeEditorEnvironment m_env;
    // Opens every existing "*.testproj" file as a fake project.
    TestLib::TestProjectManager m_manager{QLatin1String(kProjectMimeType)};
    std::unique_ptr<SessionManager> m_session;
    // The environment's folder, where projectFile() puts its files and whose tree is compared to
    // prove that refused names touch nothing.
    QString m_root;
};

void tst_SessionFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vortane-fake", "*.fake"));
    // Needs the folder that setUp() has just provided, and comes before the manager is added so
    // that its type is known by then.
    QVERIFY(TestLib::addMimeTypes(m_env.dir.filePath("projecttypes.xml"),
                                  {{kProjectMimeType, "*.testproj"}}));
    // m_manager is a member of this object, so cleanupTestCase() has to take it out of the pool
    // again before it is destroyed.
    ExtensionSystem::PluginManager::addObject(&m_manager);
    m_root = m_env.dir.path();
}

void tst_SessionFiles::init()
{
    m_session.reset(new SessionManager);
    QDir(Core::ICore::userResourcePath()).removeRecursively();
    QVERIFY(QDir().mkpath(Core::ICore::userResourcePath()));
}

void tst_SessionFiles::cleanup()
{
    // Some tests end with an editor or projects still open, such as the modified editor in
    // renameRollsBackWhenLoadFails(). They are closed before the manager is destroyed, so nothing
    // open reaches the next test.
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
    m_session.reset();
    QDir(Core::ICore::userResourcePath()).removeRecursively();
}

void tst_SessionFiles::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_manager);
    m_env.tearDown();
}

// Returns the path of a project file and creates it empty on first use, so that m_manager can open
// it. Asking for a path is therefore enough to make it exist; tests that need a missing project
// build the path by hand.
QString tst_SessionFiles::projectFile(const QString &name)
{
    const QString path = m_root + QLatin1Char('/') + name + QLatin1String(".testproj");
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    return path;
}

void tst_SessionFiles::listing()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds relative to now. Files written one right after another could get equal times, so
    // they are set apart: "b" at 10 seconds old comes before "a" at 20, newest first behind
    // "default".
    const QList<QPair<QString, int>> files = {{"a", -20}, {"b", -10}, {"default", -5}};
    for (const auto &entry : files) {
        writeSession(entry.first, {{"ProjectList", QStringList()}});
        QFile file(sessionFile(entry.first));
        // setFileTime() works on an open file only.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(entry.second), QFileDevice::FileModificationTime));
    }

    QCOMPARE(SessionManager::sessions(), QStringList({"default", "b", "a"}));
    QVERIFY(SessionManager::createSession("c"));
    QVERIFY(!SessionManager::createSession("b"));
    // A created session goes right behind "default", ahead of older ones, although it has no file
    // whose time could place it.
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "c", "b", "a"}));

    // A session without a file clones into the list only, and deleting it
    // removes the name but reports that no file went.
    QVERIFY(SessionManager::cloneSession("c", "d"));
    QVERIFY(!QFileInfo::exists(sessionFile("d")));
    QVERIFY(!SessionManager::deleteSession("c"));
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "d", "b", "a"}));

    // Files that appear later do not change the kept list.
    writeSession("e", {});
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "d", "b", "a"}));
}

void tst_SessionFiles::refusedNamesTouchNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("leading-dot") << ".hidden";
    QTest::newRow("parent-path") << "../outside";
    QTest::newRow("slash") << "sub/name";
    QTest::newRow("backslash") << "sub\\name";
    QTest::newRow("colon") << "c:name";
    // The length is passed because fromLatin1() would otherwise stop at the zero byte and leave
    // just "a".
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3);
    QTest::newRow("control") << "a\tb";
}

void tst_SessionFiles::refusedNamesTouchNoFile()
{
    QFETCH(QString, name);
    writeSession("a", {{"ProjectList", QStringList()}});
    // Reading the list now, before the snapshot, makes sure "a" is known. Clone and rename below
    // then have a valid source, and the bad name is the one reason left to refuse them.
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "a"}));
    const QStringList before = tree(m_root);

    QVERIFY(!SessionManager::createSession(name));
    QVERIFY(!SessionManager::cloneSession("a", name));
    QVERIFY(!SessionManager::renameSession("a", name));
    QVERIFY(!SessionManager::deleteSession(name));
    QVERIFY(!SessionManager::loadSession(name));
    QVERIFY(SessionManager::projectsForSessionName(name).isEmpty());

    // The times in the snapshot also reveal a file that was rewritten with the same content.
    QCOMPARE(tree(m_root), before);
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "a"}));
    QCOMPARE(SessionManager::activeSession(), QString("default"));
}

void tst_SessionFiles::savedKeysAndColour()
{
    QVERIFY(SessionManager::createSession("keys"));
    // The session must be active, as save() writes the active one.
    QVERIFY(SessionManager::loadSession("keys"));
    auto a = new FakeProject("A", {}, projectFile("A"));
    auto b = new FakeProject("B", {}, projectFile("B"));
    SessionManager::addProjects({a, b});
    QVERIFY(SessionManager::addDependency(a, b));
    SessionManager::setStartupProject(b);
    SessionManager::setValue("zeta", 1);
    SessionManager::setValue("alpha", "x");
    Utils::StyleHelper::setBaseColor(QColor(10, 255, 0));

    QVERIFY(SessionManager::save());

    QFile file(sessionFile("keys"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList keys;
    // Collects the variable names in file order, so the comparison below checks their order as
    // well as their presence.
    QRegularExpressionMatchIterator it
            = QRegularExpression("<variable>([^<]*)</variable>").globalMatch(text);
    while (it.hasNext())
        keys << it.next().captured(1);
    // The keys are sorted by character code: capitals come before small letters, and "value-zeta"
    // before "valueKeys" because "-" sorts before "K". Each name listed in valueKeys has its value
    // under "value-" plus that name.
    QCOMPARE(keys, QStringList({"CascadeSetActive", "Color", "EditorSettings",
                                "ProjectDependencies", "ProjectList", "StartupProject",
                                "value-alpha", "value-zeta", "valueKeys"}));

    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(SessionManager::sessionNameToFileName("keys")));
    // 10, 255 and 0 are 0a, ff and 00 in hexadecimal.
    QCOMPARE(reader.restoreValue("Color").toString(), QString("#0aff00"));
    QCOMPARE(reader.restoreValue("ProjectList").toStringList(),
             QStringList({projectFile("A"), projectFile("B")}));
    QCOMPARE(reader.restoreValue("StartupProject").toString(), projectFile("B"));
    // B depends on nothing and gets no entry of its own.
    QCOMPARE(reader.restoreValue("ProjectDependencies").toMap(),
             QVariantMap({{projectFile("A"), QStringList({projectFile("B")})}}));
    // Sorted, although "zeta" was set first.
    QCOMPARE(reader.restoreValue("valueKeys").toStringList(), QStringList({"alpha", "zeta"}));
}

void tst_SessionFiles::unchangedSaveWritesOnce()
{
    QVERIFY(SessionManager::createSession("once"));
    QVERIFY(SessionManager::loadSession("once"));
    SessionManager::setValue("v", 1);
    QVERIFY(SessionManager::save());
    // Removing the file shows whether save() writes: with nothing changed it returns true and the
    // file stays away, and a new value for "v" brings it back.
    QVERIFY(QFile::remove(sessionFile("once")));

    QVERIFY(SessionManager::save());
    QVERIFY(!QFileInfo::exists(sessionFile("once")));

    SessionManager::setValue("v", 2);
    QVERIFY(SessionManager::save());
    QVERIFY(QFileInfo::exists(sessionFile("once")));
}

void tst_SessionFiles::loadKeepsSharedProjectsInFront()
{
    // The file lists A before B, but B is already open when it is loaded, so the result is B, A.
    writeSession("two", {{"ProjectList", QStringList({projectFile("A"), projectFile("B")})}});
    const ProjectExplorerPlugin::OpenProjectResult opened
            = ProjectExplorerPlugin::openProjects({projectFile("B")});
    QVERIFY(opened);
    Project *b = opened.project();
    QVERIFY(b);

    QVERIFY(SessionManager::loadSession("two"));
    QCOMPARE(names(SessionManager::projects()), QStringList({"B", "A"}));
    // Compares pointers: B has to be the same object as before, not closed and opened again.
    QCOMPARE(SessionManager::projects().first(), b);
    // The file names no startup project, so B stays the one it was.
    QCOMPARE(SessionManager::startupProject(), b);
    QCOMPARE(SessionManager::activeSession(), QString("two"));
}

void tst_SessionFiles::failedProjects_data()
{
    QTest::addColumn<QString>("button");
    // Whether the path that failed to open is still in the project list after the next save.
    QTest::addColumn<bool>("kept");
    QTest::newRow("keep") << "Keep projects in Session" << true;
    QTest::newRow("remove") << "Remove projects from Session" << false;
}

void tst_SessionFiles::failedProjects()
{
    QFETCH(QString, button);
    QFETCH(bool, kept);
    // The file is not created, so opening it fails. Its name has markup characters to check the
    // escaping: "<i>&" has to appear as "&lt;i&gt;&amp;" in the rich text of the dialog.
    const QString missing = m_root + "/gone <i>&.testproj";
    writeSession("broken", {{"ProjectList", QStringList({projectFile("A"), missing})},
                            {"ProjectDependencies",
                             QVariantMap({{projectFile("A"), QStringList({missing})}})}});

    // Two dialogs come up in this order: the first reports the failed open, the second asks what
    // to do with the path.
    TestLib::DialogAnswerer answerer({"OK", button});
    QVERIFY(SessionManager::loadSession("broken"));
    QCOMPARE(answerer.titles, QStringList({"Failed to Open Project",
                                           "Failed to restore project files"}));
    QCOMPARE(answerer.texts.at(1),
             "Could not restore the following project files:<br><b>"
             + QString(missing).toHtmlEscaped() + "</b>");
    QCOMPARE(names(SessionManager::projects()), QStringList({"A"}));

    // A save without a change writes nothing, so a value is set to make sure the file is written
    // anew.
    SessionManager::setValue("changed", true);
    QVERIFY(SessionManager::save());
    QStringList expected = {projectFile("A")};
    if (kept)
        expected << missing;
    QCOMPARE(SessionManager::projectsForSessionName("broken"), expected);
    // Dependencies on a failed project go in either case.
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(SessionManager::sessionNameToFileName("broken")));
    // A keeps its entry, now with an empty list, since the project itself did open.
    QCOMPARE(reader.restoreValue("ProjectDependencies").toMap(),
             QVariantMap({{projectFile("A"), QStringList()}}));
}

void tst_SessionFiles::cyclicDependenciesLoad()
{
    const QString a = projectFile("A");
    const QString b = projectFile("B");
    writeSession("cycle", {{"ProjectList", QStringList({a, b})},
                           {"ProjectDependencies", QVariantMap({{a, QStringList({b})},
                                                                {b, QStringList({a})}})},
                           {"StartupProject", a}});

    QVERIFY(SessionManager::loadSession("cycle"));
    const QList<Project *> projects = SessionManager::projects();
    QCOMPARE(names(projects), QStringList({"A", "B"}));
    // Both directions survive the load; a cycle is not a reason to drop a dependency.
    QVERIFY(SessionManager::hasDependency(projects.at(0), projects.at(1)));
    QVERIFY(SessionManager::hasDependency(projects.at(1), projects.at(0)));
    // The order has to come to an end in spite of the cycle and name each project once: two
    // projects, two entries.
    QCOMPARE(SessionManager::projectOrder().size(), 2);
    QCOMPARE(SessionManager::projectOrder(projects.at(0)).size(), 2);
    QCOMPARE(SessionManager::startupProject(), projects.at(0));
}

// A load saves the session it leaves, then takes the values, switch,
// dependencies and startup project of the new file alone.
void tst_SessionFiles::loadReplacesSessionState()
{
    const QString a = projectFile("A");
    const QString b = projectFile("B");
    const QString c = projectFile("C");
    const QString missing = m_root + "/missing.testproj";
    // The list names A twice and one file that does not exist; the dependencies name that file
    // both as a key and as a target. The load has to cope with each of these.
    writeSession("two", {{"ProjectList", QStringList({a, b, a, missing})},
                         {"ProjectDependencies",
                          QVariantMap({{missing, QStringList({a})},
                                       {b, QStringList({a, missing})}})},
                         {"CascadeSetActive", true},
                         {"valueKeys", QStringList({"new"})},
                         {"value-new", 2}});
    writeSession("three", {{"ProjectList", QStringList({c})}});
    // The untouched default session is loaded again, and its file makes it
    // a session that the next load saves.
    writeSession("default", {{"ProjectList", QStringList()}});
    QVERIFY(SessionManager::isDefaultVirgin());
    QVERIFY(SessionManager::loadSession("default"));
    QVERIFY(!SessionManager::isDefaultVirgin());
    QVERIFY(SessionManager::createSession("one"));
    QVERIFY(SessionManager::loadSession("one"));
    // A is opened here under the path that "two" lists as well, so it is a project shared by both
    // sessions.
    SessionManager::addProject(new FakeProject("A", {}, a));
    // Not saved by hand: it has to reach the file of "one" through the load of "two", which is
    // checked below.
    SessionManager::setValue("old", 1);

    {
        TestLib::DialogAnswerer answerer({"OK", "OK", "Keep projects in Session"});
        QVERIFY(SessionManager::loadSession("two"));
        // Just the last dialog is compared. Its text has the missing file alone, so the doubled A
        // does not count as failed.
        QCOMPARE(answerer.titles.last(), QString("Failed to restore project files"));
        QCOMPARE(answerer.texts.last(),
                 "Could not restore the following project files:<br><b>" + missing + "</b>");
    }
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(SessionManager::sessionNameToFileName("one")));
    QCOMPARE(reader.restoreValue("valueKeys").toStringList(), QStringList({"old"}));

    // A appears once although the file names it twice.
    QCOMPARE(names(SessionManager::projects()), QStringList({"A", "B"}));
    QCOMPARE(SessionManager::startupProject(), SessionManager::projects().first());
    // A value of the session left behind reads as invalid, even though it was saved with that
    // session.
    QCOMPARE(SessionManager::value("old"), QVariant());
    QCOMPARE(SessionManager::value("new"), QVariant(2));
    QVERIFY(SessionManager::isCascadeSetActive());

    // Loading the active session again changes nothing.
    SessionManager::setValue("kept", 3);
    QVERIFY(SessionManager::loadSession("two"));
    QCOMPARE(SessionManager::value("kept"), QVariant(3));

    // A kept failed project that the user opens meanwhile is listed once.
    QVERIFY(ProjectExplorerPlugin::openProjects({projectFile("missing")}));
    QVERIFY(SessionManager::save());
    QVERIFY(reader.load(SessionManager::sessionNameToFileName("two")));
    // The path was held as a kept failure and is now an open project too, yet it is written once.
    // The doubled A is gone from the file as well.
    QCOMPARE(reader.restoreValue("ProjectList").toStringList(), QStringList({a, b, missing}));
    // Dependencies dropped at load time do not return when the project is opened later: the entry
    // of the missing project and the link from B to it stay away.
    QCOMPARE(reader.restoreValue("ProjectDependencies").toMap(),
             QVariantMap({{b, QStringList({a})}}));

    // Without a startup project in the file, nor one kept, the first opened
    // project is it.
    QVERIFY(SessionManager::loadSession("three"));
    QCOMPARE(names(SessionManager::projects()), QStringList({"C"}));
    QCOMPARE(SessionManager::startupProject(), SessionManager::projects().first());
    // "two" had the switch on and "three" has no key for it, so it has to fall back to off instead
    // of carrying over.
    QVERIFY(!SessionManager::isCascadeSetActive());
}

void tst_SessionFiles::renameActiveSession()
{
    QVERIFY(SessionManager::createSession("old"));
    QVERIFY(SessionManager::loadSession("old"));
    SessionManager::addProject(new FakeProject("A", {}, projectFile("A")));

    // Not saved before: the rename saves it first, so the new file has A.
    QVERIFY(SessionManager::renameSession("old", "new"));
    QCOMPARE(SessionManager::activeSession(), QString("new"));
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "new"}));
    QVERIFY(!QFileInfo::exists(sessionFile("old")));
    // Read from the file, while the next check looks at the open projects: the rename has to keep
    // both.
    QCOMPARE(SessionManager::projectsForSessionName("new"), QStringList({projectFile("A")}));
    QCOMPARE(names(SessionManager::projects()), QStringList({"A"}));
}

void tst_SessionFiles::renameRollsBackWhenLoadFails()
{
    QVERIFY(SessionManager::createSession("old"));
    QVERIFY(SessionManager::loadSession("old"));
    // Creating a session writes no file, so it is saved here to have one whose survival can be
    // checked below.
    QVERIFY(SessionManager::save());

    // A modified editor whose closing is cancelled stops the load.
    Core::IEditor *editor = Core::EditorManager::openEditor(m_env.writeFile("x.fake"));
    QVERIFY(editor);
    // The modified mark is what makes closing the editor ask "Save Changes"; the load depends on
    // that answer.
    static_cast<TestLib::FakeDocument *>(editor->document())->setModified(true);
    TestLib::DialogAnswerer answerer;

    QVERIFY(!SessionManager::renameSession("old", "new"));
    QCOMPARE(answerer.titles, QStringList({"Save Changes"}));
    QCOMPARE(SessionManager::activeSession(), QString("old"));
    // After the failure neither the list nor the folder may show the new name, and the old session
    // is still active with its file in place.
    QCOMPARE(SessionManager::sessions(), QStringList({"default", "old"}));
    QVERIFY(QFileInfo::exists(sessionFile("old")));
    QVERIFY(!QFileInfo::exists(sessionFile("new")));
}

void tst_SessionFiles::hostileSessionFile_data()
{
    TestLib::addHostileFileRows();
}

// A FIFO is not even listed; the others are listed and refused, with the
// reason.
void tst_SessionFiles::hostileSessionFile()
{
    QFETCH(TestLib::HostileFile, kind);

    const qint64 limit = Utils::PersistentSettingsReader::maxFileSize;
    const QString file = sessionFile("hostile");
    // One byte over what the reader accepts, the smallest size that has to be refused.
    TestLib::HostileFileMaker maker(kind, file, limit + 1);
    QVERIFY(maker.ok());
    const bool listed = kind != TestLib::HostileFile::Fifo;
    QCOMPARE(SessionManager::sessions().contains("hostile"), listed);

    // Has to be set before the call. ignoreMessage() also makes the test fail if the warning does
    // not come, so this checks that a reason is logged when no dialog is shown.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not restore session "));
    QCOMPARE(SessionManager::projectsForSessionName("hostile"), QStringList());
    TestLib::DialogAnswerer answerer;
    QVERIFY(!SessionManager::loadSession("hostile"));
    QCOMPARE(SessionManager::activeSession(), QString("default"));
    // A name that is not listed is refused without a dialog, so the FIFO row expects no title.
    QCOMPARE(answerer.titles,
             listed ? QStringList("Error while restoring session") : QStringList());
    const QString failed = QString("Could not restore session %1\n").arg(file);
    // The full text is compared for these two kinds; for others the dialog title above has to do.
    if (kind == TestLib::HostileFile::Sparse) {
        QCOMPARE(answerer.texts.first(),
                 failed + QString("Cannot read %1: it is larger than %2 bytes").arg(file).arg(limit));
    } else if (kind == TestLib::HostileFile::ZeroLink) {
        QCOMPARE(answerer.texts.first(),
                 failed + QString("Cannot open %1 for reading: it is not a regular file").arg(file));
    }
}

void tst_SessionFiles::cloneHostileSessionFile_data()
{
    TestLib::addHostileFileRows();
}

// A clone reads its source as a load does: never waits on it, never copies
// more than a load would read.
void tst_SessionFiles::cloneHostileSessionFile()
{
    QFETCH(TestLib::HostileFile, kind);

    const qint64 limit = Utils::PersistentSettingsReader::maxFileSize;
    // Reads the list while the folder is still empty, so createSession() can add the name before
    // its file appears. With the file there first, the name could already be taken, and a FIFO
    // would not be listed at all.
    SessionManager::sessions();
    QVERIFY(SessionManager::createSession("hostile"));
    TestLib::HostileFileMaker maker(kind, sessionFile("hostile"), limit + 1);
    QVERIFY(maker.ok());

    // The result is stored, not required, because the outcome for a growing file may be either
    // one.
    const bool cloned = SessionManager::cloneSession("hostile", "copy");
    const QFileInfo copy(sessionFile("copy"));
    QCOMPARE(SessionManager::sessions().contains("copy"), cloned);
    // A growing file may still be within the limit when it is read, so the clone may succeed. What
    // must hold is that the copy stays within the limit and exists exactly when success was
    // reported.
    if (kind == TestLib::HostileFile::Growing) {
        QVERIFY(!copy.exists() || copy.size() <= limit);
        QCOMPARE(copy.exists(), cloned);
    } else {
        QVERIFY(!cloned);
        QVERIFY(!copy.exists());
    }
}

// A clone never writes over a file that is there already.
void tst_SessionFiles::cloneKeepsExistingFile()
{
    // These projects are read back as text and not opened, so no such files are needed.
    writeSession("a", {{"ProjectList", QStringList("a.testproj")}});
    writeSession("b", {{"ProjectList", QStringList("b.testproj")}});
    // "a", "b" and "default", which is listed without a file. This call also reads the list before
    // cloning starts.
    QCOMPARE(SessionManager::sessions().count(), 3);
    QVERIFY(!SessionManager::cloneSession("a", "b"));
    // "b" must still have its own project list and not that of "a".
    QCOMPARE(SessionManager::projectsForSessionName("b"), QStringList("b.testproj"));
    QVERIFY(SessionManager::cloneSession("a", "c"));
    QCOMPARE(SessionManager::projectsForSessionName("c"), QStringList("a.testproj"));
    QCOMPARE(SessionManager::sessions().at(1), QString("c"));
}

QTEST_MAIN(tst_SessionFiles)

#include "tst_sessionfiles.moc"
