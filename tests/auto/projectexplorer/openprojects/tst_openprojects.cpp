/*
 * Drives the opening, recent-list and unloading functions of ProjectExplorer with fake projects
 * made from files in a temporary folder. The build environment, the folder and the registered
 * project manager last for the whole run, while the session, the project tree and an empty recent
 * list are set up anew before every test function and data row. Table rows give the input files
 * and the expected names or texts, which the tests compare with the returned result and with the
 * global state of the session and the recent list. Helpers that answer modal dialogs have to be in
 * place before the call that may show one.
 */
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/openprojects.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/recentprojects.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/settingsaccessor.h>

#include <testlib/buildqueueenvironment.h>
#include <testlib/dialoganswerer.h>
#include <testlib/modalbox.h>
#include <testlib/settingsfile.h>
#include <testlib/testprojectmanager.h>

#include <core/idocument.h>
#include <extensionsystem/pluginmanager.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::RecentProject;

namespace {

// Both types are made known by file pattern, but a manager is registered only for the first. Files
// of the second are recognised and still cannot be opened.
const char kProjectMimeType[] = "application/x-vortane-opentest";
const char kOtherMimeType[] = "application/x-vortane-noprojectmanager";

// A project whose user settings answer by its name: "broken" fails with a
// message, "aborted" is aborted by the user.
class TestProject : public TestLib::FakeProject
{
public:
    explicit TestProject(const QString &fileName)
        : FakeProject(QFileInfo(fileName).completeBaseName(), {}, fileName)
    {
    }

protected:
    // Error comes with a message, UserAbort leaves errorMessage untouched; callers can tell the
    // two apart only if both stay that way. Other names take the normal restore path, which
    // deepSharedSettingsRefused() relies on.
    RestoreResult fromMap(const QVariantMap &map, QString *errorMessage) override
    {
        if (displayName() == QLatin1String("broken")) {
            *errorMessage = QLatin1String("Settings of broken unreadable.");
            return Error;
        }
        if (displayName() == QLatin1String("aborted"))
            return UserAbort;
        return FakeProject::fromMap(map, errorMessage);
    }
};

// Keeps the order of the list, so comparing the result checks the sequence as well as the members.
QStringList names(const QList<Project *> &projects)
{
    QStringList result;
    for (const Project *project : projects)
        result.append(project->displayName());
    return result;
}

// Gives entries as "file=name", for example "b.testproj=b". The folder is dropped because the
// temporary path differs from run to run.
QStringList recentFiles()
{
    QStringList result;
    for (const RecentProject &entry : Internal::recentProjects())
        result.append(QFileInfo(entry.first).fileName() + QLatin1Char('=') + entry.second);
    return result;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class tst_OpenProjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openProjects_data();
    void openProjects();
    void openProjectMakesStartupAndRecent();
    void failureBoxShowsPlainText();
    void deepSharedSettingsRefused();
    void recentProjects_data();
    void recentProjects();
    void unloadWhileBuilding_data();
    void unloadWhileBuilding();
    void closeProjectTakesFirstProject();
    void unloadWithoutProjectFileKeepsProject();

private:
    // A path below the temporary folder; "*.testproj" and "*.other" files exist.
    QString path(const QString &name);

    // Declared first and so destroyed last, after the members that work with paths inside it.
    // Files written by one test are still there for the next.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::BuildQueueEnvironment> m_env;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
    // The plugin manager's object pool gets only a pointer to this member, so it has to be taken
    // out again in cleanupTestCase() before the fixture dies.
    TestLib::TestProjectManager m_manager{
            kProjectMimeType, [](const QString &fileName) { return new TestProject(fileName); }};
};

void tst_OpenProjects::initTestCase()
{
    // Has to come before anything looks up a standard path, or the tests would work on the
    // settings of the real user.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // Each ignoreMessage() call covers one message, and an announced message that does not arrive
    // fails the test. Two calls therefore expect exactly two of these asserts.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_env = std::make_unique<TestLib::BuildQueueEnvironment>(m_dir.path());

    QVERIFY(TestLib::addMimeTypes(m_dir.filePath("projecttypes.xml"),
                                  {{kProjectMimeType, "*.testproj"}, {kOtherMimeType, "*.other"}}));
    ExtensionSystem::PluginManager::addObject(&m_manager);
}

void tst_OpenProjects::init()
{
    m_session = std::make_unique<SessionManager>();
    m_tree = std::make_unique<ProjectTree>();
    // The recent list is not reached through the two objects above, so it is emptied separately.
    // Tests compare the whole list and would see entries of an earlier row.
    Internal::clearRecentProjectList();
}

void tst_OpenProjects::cleanup()
{
    // The "do-not-unload" row ends with its build still running, so the build is stopped before
    // the projects it works on are closed. Tree and session then go in the reverse order of
    // init(). This also runs after a failed test.
    BuildManager::cancel();
    SessionManager::closeAllProjects();
    m_tree.reset();
    m_session.reset();
}

void tst_OpenProjects::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_manager);
    m_env.reset();
}

QString tst_OpenProjects::path(const QString &name)
{
    const QString filePath = m_dir.filePath(name);
    // Only these two suffixes get a file; other names, such as "unknown", yield just a path.
    // Calling this again for the same name rewrites the same content.
    if (name.endsWith(QLatin1String(".testproj")) || name.endsWith(QLatin1String(".other"))) {
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly))
            file.write("project\n");
    }
    return filePath;
}

void tst_OpenProjects::openProjects_data()
{
    QTest::addColumn<QStringList>("alreadyOpen");
    QTest::addColumn<QStringList>("files");
    // "opened" lists the projects this call adds, "named" those it reports as open before.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("named");
    // %1, %2: the files of the row in native separators.
    QTest::addColumn<QString>("errorText");

    // "b" comes before "a" to show that the result follows the order of the arguments and is not
    // sorted.
    QTest::newRow("in-order") << QStringList() << QStringList({"b.testproj", "a.testproj"})
                              << QStringList({"b", "a"}) << QStringList() << QString();
    QTest::newRow("already-open") << QStringList({"a.testproj"}) << QStringList({"a.testproj"})
                                  << QStringList() << QStringList({"a"}) << QString();
    // Paths that differ only in case count as two projects, so "A" is opened beside "a".
    QTest::newRow("case-differs") << QStringList({"a.testproj"}) << QStringList({"A.testproj"})
                                  << QStringList({"A"}) << QStringList() << QString();
    // The first file matches no pattern and falls back to the generic type, the second has a type
    // without a manager. The messages of both are joined by a line break.
    QTest::newRow("two-bad-files")
            << QStringList() << QStringList({"unknown", "x.other"}) << QStringList()
            << QStringList()
            << QString("Failed opening project \"%1\": No plugin can open project type "
                       "\"application/octet-stream\".\n"
                       "Failed opening project \"%2\": No plugin can open project type "
                       "\"application/x-vortane-noprojectmanager\".");
    // A failure does not stop the loop over the files: "c" is opened although the file before it
    // failed, and the result carries both the project and the message.
    QTest::newRow("manager-error") << QStringList() << QStringList({"missing.tp", "c.testproj"})
                                   << QStringList({"c"}) << QStringList()
                                   << QString("No such project.");
    QTest::newRow("restore-error") << QStringList() << QStringList({"broken.testproj"})
                                   << QStringList() << QStringList()
                                   << QString("Settings of broken unreadable.");
    QTest::newRow("restore-aborted") << QStringList() << QStringList({"aborted.testproj"})
                                     << QStringList() << QStringList() << QString();
}

void tst_OpenProjects::openProjects()
{
    QFETCH(QStringList, alreadyOpen);
    QFETCH(QStringList, files);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, named);
    QFETCH(QString, errorText);

    for (const QString &file : alreadyOpen)
        QVERIFY(ProjectExplorerPlugin::openProjects({path(file)}).project());
    // Counted after the preparation, so the later check sees only the growth: "case-differs" goes
    // from 1 to 2, "already-open" stays at 1.
    const int before = SessionManager::projects().size();

    QStringList paths;
    for (const QString &file : files) {
        // "missing.tp" is a test project whose file is not there.
        const QString filePath = file == QLatin1String("missing.tp")
                ? m_dir.filePath("missing.testproj") : path(file);
        // The path for "missing.tp" is built without path(), which would create the file; the
        // removal makes sure none is left there.
        QFile::remove(m_dir.filePath("missing.testproj"));
        paths.append(filePath);
    }
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProjects(paths);

    QCOMPARE(names(result.projects()), opened);
    QCOMPARE(names(result.alreadyOpen()), named);
    QString expectedError = errorText;
    // replace() leaves texts without markers unchanged, where arg() would warn. With two files,
    // first() and last() are the two paths in order.
    expectedError.replace("%1", QDir::toNativeSeparators(paths.first()));
    expectedError.replace("%2", QDir::toNativeSeparators(paths.last()));
    QCOMPARE(result.errorMessage(), expectedError);
    // True means no error and nothing already open, not that a project was opened:
    // "restore-aborted" yields no project and no message and still converts to true.
    QCOMPARE(bool(result), errorText.isEmpty() && named.isEmpty());
    QCOMPARE(SessionManager::projects().size(), before + opened.size());
    // Only openProject() touches the recent list.
    QVERIFY(Internal::recentProjects().isEmpty());
}

void tst_OpenProjects::openProjectMakesStartupAndRecent()
{
    // "a" is opened first so that "b" has to take over as startup project and go in front of it in
    // the recent list.
    QVERIFY(ProjectExplorerPlugin::openProject(path("a.testproj")).project());
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProject(path("b.testproj"));
    QCOMPARE(names({SessionManager::startupProject()}), QStringList("b"));
    QCOMPARE(recentFiles(), QStringList({"b.testproj=b", "a.testproj=a"}));
    // recentFiles() hides the folder, so the full stored path, with native separators, is checked
    // here.
    QCOMPARE(Internal::recentProjects().first().first,
             QDir::toNativeSeparators(path("b.testproj")));
    QCOMPARE(Internal::lastOpenDirectory(), QFileInfo(path("b.testproj")).absolutePath());

    // Already open: nothing to tell in a box, the recent list stays.
    TestLib::DialogAnswerer answerer;
    const ProjectExplorerPlugin::OpenProjectResult again
            = ProjectExplorerPlugin::openProject(path("a.testproj"));
    QCOMPARE(names(again.alreadyOpen()), QStringList("a"));
    ProjectExplorerPlugin::showOpenProjectFailure(again);
    // A successful result must not bring up a box either.
    ProjectExplorerPlugin::showOpenProjectFailure(result);
    // Lets the event loop run, so a box that is shown with a delay would still be recorded before
    // the check.
    QTest::qWait(30);
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(recentFiles(), QStringList({"b.testproj=b", "a.testproj=a"}));
}

// Names come from project files: markup in them must show as typed.
void tst_OpenProjects::failureBoxShowsPlainText()
{
    const QString fileName = path("<b>bold</b>.other");
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProjects({fileName});
    QVERIFY(!result);

    QString title;
    QString text;
    // Starts with a value other than the expected one, so a dialog that is no QMessageBox fails
    // the format check.
    Qt::TextFormat format = Qt::AutoText;
    // Installed before the failure is shown, since a modal dialog would block the test. The
    // handler accepts any dialog, even an unexpected one, so that the test goes on to its checks.
    // It writes to the locals above by reference.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        auto box = qobject_cast<QMessageBox *>(dialog);
        title = dialog->windowTitle();
        if (box) {
            text = box->text();
            format = box->textFormat();
        }
        dialog->accept();
    });
    ProjectExplorerPlugin::showOpenProjectFailure(result);

    QCOMPARE(title, QString("Failed to Open Project"));
    QCOMPARE(text, QString("Failed opening project \"%1\": No plugin can open project type "
                           "\"application/x-vortane-noprojectmanager\".")
                           .arg(QDir::toNativeSeparators(fileName)));
    QCOMPARE(format, Qt::PlainText);
}

// A shared file nested deeper than the reader takes crashed the program on
// open (and on every start of a session holding the project).
void tst_OpenProjects::deepSharedSettingsRefused()
{
    const QString project = path("deep.testproj");
    // Marks the user settings, so the test can tell that they were restored although the shared
    // file was refused.
    const QVariantMap plugin{{"Marker", "user"}};
    QVERIFY(TestLib::writeSettingsFile(
            project + ".user", {{"Version", 18},
                                {"EnvironmentId", SettingsAccessor::thisEnvironmentId()},
                                {"ProjectExplorer.Project.PluginSettings", plugin}}));
    QFile shared(project + ".shared");
    QVERIFY(shared.open(QIODevice::WriteOnly));
    // Far beyond the limit of 64 levels named in the expected warning.
    shared.write(TestLib::nestedSettingsDocument(80000));
    shared.close();

    // Must be announced before the project is opened. A QString pattern is compared literally, so
    // the path needs no escaping.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(
            QString("Error reading %1.shared:5: Values are nested deeper than 64 levels.")
                    .arg(project)));
    TestLib::DialogAnswerer answerer({"OK"});
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProjects({project});

    // Refusing the shared file costs only that file: the project opens and its user settings
    // arrive unchanged.
    QCOMPARE(names(result.projects()), QStringList("deep"));
    QCOMPARE(result.projects().first()->pluginSettings(), plugin);
    QCOMPARE(answerer.titles, QStringList("Cannot Read Shared Settings File"));
    QVERIFY2(answerer.texts.first().contains("Values are nested deeper than 64 levels."),
             qPrintable(answerer.texts.first()));
}

void tst_OpenProjects::recentProjects_data()
{
    QTest::addColumn<int>("filled");          // entries "f<i>" added first, oldest first
    QTest::addColumn<QStringList>("added");   // then these, as "file=name"
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("front");   // the first entries afterwards
    QTest::addColumn<QString>("last");

    // f0, f1 and p make 3 entries: the second "p" replaces the first and brings its newer name.
    QTest::newRow("same-path-newer-name")
            << 2 << QStringList({"p=old", "p=new"}) << 3 << QStringList({"p=new", "f1=f1"})
            << QString("f0=f0");
    // f0 to f25 fill the list with 26 entries; p would be the 27th, so f0 drops out and f1 becomes
    // the last.
    QTest::newRow("27th-drops-oldest")
            << 26 << QStringList({"p=p"}) << 26 << QStringList({"p=p", "f25=f25"})
            << QString("f1=f1");
    QTest::newRow("26th-grows") << 25 << QStringList({"p=p"}) << 26
                                << QStringList({"p=p", "f24=f24"}) << QString("f0=f0");
    // f3 moves to the front and the count stays 26. Its old entry has to go before the list is cut
    // to size, or f0 would be lost without need.
    QTest::newRow("full-list-same-path")
            << 26 << QStringList({"f3=again"}) << 26 << QStringList({"f3=again", "f25=f25"})
            << QString("f0=f0");
    QTest::newRow("case-differs") << 0 << QStringList({"p=a", "P=b"}) << 2
                                  << QStringList({"P=b", "p=a"}) << QString("p=a");
    QTest::newRow("empty-name-ignored") << 1 << QStringList({"=x"}) << 1
                                        << QStringList({"f0=f0"}) << QString("f0=f0");
}

void tst_OpenProjects::recentProjects()
{
    QFETCH(int, filled);
    QFETCH(QStringList, added);
    QFETCH(int, count);
    QFETCH(QStringList, front);
    QFETCH(QString, last);

    const QString folder = m_dir.path() + QLatin1Char('/');
    // The newest entry goes to the front, so the highest number ends up first and f0 last.
    for (int i = 0; i < filled; ++i) {
        const QString name = QString::fromLatin1("f%1").arg(i);
        Internal::addToRecentProjects(folder + name, name);
    }
    for (const QString &entry : added) {
        // "p=old" splits into file "p" and name "old". For "=x" an empty string is passed on,
        // because the folder alone would be a non-empty path and not test the empty case.
        const QString file = entry.section(QLatin1Char('='), 0, 0);
        Internal::addToRecentProjects(file.isEmpty() ? QString() : folder + file,
                                      entry.section(QLatin1Char('='), 1));
    }

    const QStringList entries = recentFiles();
    QCOMPARE(entries.size(), count);
    QCOMPARE(entries.mid(0, front.size()), front);
    // last() needs a non-empty list; the count check above returns first if the list is empty, as
    // each row expects at least one entry.
    QCOMPARE(entries.last(), last);
}

void tst_OpenProjects::unloadWhileBuilding_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unloaded");

    QTest::newRow("do-not-unload") << "Do Not Unload" << false;
    // "&&" is how a button text writes a plain ampersand; the answer goes through
    // withoutMnemonic() before it is matched.
    QTest::newRow("cancel-build-and-unload") << "Cancel Build && Unload" << true;
}

void tst_OpenProjects::unloadWhileBuilding()
{
    QFETCH(QString, answer);
    QFETCH(bool, unloaded);

    auto building = std::make_unique<TestLib::BuildProject>("Building", m_env->kit);
    building->project->ownsTree = false;
    // Runs far longer than the test needs, so the build is still active when the project is
    // unloaded.
    TestLib::addProcessStep(building->stepList, "sleep", "30", m_dir.path());
    // From here on the project belongs to the session, and "building" must no longer delete it.
    // The raw pointer is kept for the checks below.
    Project *project = building->project.release();
    SessionManager::addProject(project);
    QVERIFY(BuildManager::buildList(building->stepList, "Build"));
    // Unloading asks its question only for a project being built, so the test waits until the
    // build is really under way.
    QTRY_VERIFY(BuildManager::isBuilding(project));

    TestLib::DialogAnswerer answerer({TestLib::withoutMnemonic(answer)});
    ProjectExplorerPlugin::unloadProject(project);

    QCOMPARE(answerer.titles, QStringList("Unload Project Building?"));
    QCOMPARE(answerer.texts, QStringList("The project Building is currently being built."));
    // Compares only the pointer value, so it works even when unloading has deleted the project.
    QCOMPARE(SessionManager::projects().contains(project), !unloaded);
    QCOMPARE(BuildManager::isBuilding(), !unloaded);
    // A refused unload leaves no trace in the recent list, a completed one adds the project.
    QCOMPARE(recentFiles(), unloaded ? QStringList("Building.pro=Building") : QStringList());
}

void tst_OpenProjects::closeProjectTakesFirstProject()
{
    QVERIFY(ProjectExplorerPlugin::openProjects({path("first.testproj"),
                                                 path("second.testproj")}).project());
    // Makes "second" the startup project, so the test shows that the first project of the list is
    // unloaded and not the startup project.
    SessionManager::setStartupProject(SessionManager::projects().last());
    Internal::unloadFirstProject();
    QCOMPARE(names(SessionManager::projects()), QStringList("second"));
    // openProjects() leaves the recent list alone, so this entry comes from the unloading.
    QCOMPARE(recentFiles(), QStringList("first.testproj=first"));
}

// Nothing to save and no name for the recent list: the project stays.
void tst_OpenProjects::unloadWithoutProjectFileKeepsProject()
{
    Project *project = ProjectExplorerPlugin::openProjects({path("nameless.testproj")}).project();
    QVERIFY(project);
    // Cleared only after opening, which needs the real path. The display name stays "nameless", so
    // the project can still be recognised below.
    project->document()->setFilePath(Utils::FileName());
    ProjectExplorerPlugin::unloadProject(project);
    QCOMPARE(names(SessionManager::projects()), QStringList("nameless"));
    QVERIFY(Internal::recentProjects().isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it.
QTEST_MAIN(tst_OpenProjects)

#include "tst_openprojects.moc"
