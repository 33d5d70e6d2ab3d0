/*
 * Exercises CppToolsPlugin::correspondingHeaderOrSource() on small files in a temporary directory:
 * candidates near the given file, candidates listed by projects, and the cache that remembers
 * answers. A fresh directory and plugin are set up before each test and each data row, and torn
 * down afterwards along with the registered projects and the cache. The model manager alone is
 * shared by the whole run, so whatever a test registers with it must be removed again. Paths in
 * the data rows are relative and become absolute through path().
 */
#include <cpptools/cppfilesettings.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/projectinfo.h>

#include <testlib/fakeproject.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CppTools::Internal::CppToolsPlugin;

// m_dir and m_plugin exist only between init() and cleanup(), so path() and the helpers built on
// it may be used just within that span.
class tst_HeaderSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextToTheFile_data();
    void nextToTheFile();
    void cacheAnswersBothWays();
    void privateHeaderStaysOutOfTheCache();
    void staleCacheEntryIsSearchedAgain();
    void projectFiles_data();
    void projectFiles();
    void projectFileGone();

private:
    QString path(const QString &relativePath) const { return m_dir->filePath(relativePath); }
    bool createFiles(const QStringList &relativePaths) const;
    void addProject(const QStringList &relativePaths);

    std::unique_ptr<CppToolsPlugin> m_plugin;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Obtained from instance() and not owned here, unlike the other members.
    CppModelManager *m_manager = nullptr;
    // Owns the projects whose plain pointers are handed to the manager, so an entry must outlive
    // its registration there.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
};

void tst_HeaderSource::initTestCase()
{
    // Test mode redirects the standard locations away from the user's own settings and data. It is
    // switched on before the manager is first requested.
    QStandardPaths::setTestModeEnabled(true);
    // Projects are only looked at; nothing needs parsing.
    qputenv("ORB_NO_CODE_INDEXER", "1");
    m_manager = CppModelManager::instance();
}

// A plugin that was never initialised, with the suffixes the running
// program gives the MIME database.
void tst_HeaderSource::init()
{
    // A new directory for each row keeps files of an earlier row from turning up as candidates.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_plugin.reset(new CppToolsPlugin);
    Internal::CppFileSettings *settings = CppToolsPlugin::fileSettings().data();
    QVERIFY(settings);
    // The suffixes have to be assigned before they are applied to the MIME database, which is what
    // later tells headers from sources.
    settings->headerSuffix = "h";
    settings->sourceSuffix = "cpp";
    QVERIFY(settings->applySuffixesToMimeDatabase());
}

void tst_HeaderSource::cleanup()
{
    // The manager is told about the removal while the projects still exist; clearing the vector
    // first would leave it with dangling pointers.
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_projects.clear();
    // Lets background work finish before the check below and before the directory disappears.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(m_manager->projectInfos().isEmpty());
    // The cache is reached through static functions and does not go away with a test, so entries
    // naming files of this directory are dropped here.
    CppToolsPlugin::clearHeaderSourceCache();
    m_plugin.reset();
    m_dir.reset();
}

bool tst_HeaderSource::createFiles(const QStringList &relativePaths) const
{
    for (const QString &relativePath : relativePaths) {
        const QString filePath = path(relativePath);
        // Creates missing parents too, and succeeds when the directory is already there, so rows
        // can list several files in one folder.
        if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
            return false;
        QFile file(filePath);
        // An existing file is truncated and rewritten, so naming a file twice does no harm. The
        // content is irrelevant because lookups go by name and location.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("\n");
    }
    return true;
}

// A project the code model knows, listing the files in this order.
void tst_HeaderSource::addProject(const QStringList &relativePaths)
{
    QStringList files;
    for (const QString &relativePath : relativePaths)
        files.append(path(relativePath));
    // The name comes from the count before insertion, giving "p0", "p1" and so on. The vector
    // takes ownership before the plain pointer goes into the project info.
    m_projects.emplace_back(new TestLib::FakeProject(
                QString("p%1").arg(m_projects.size()), files));
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = "part";
    part->projectFile = path("TARN");
    // Each file is stored with its kind, derived from its name; the order of the list is kept,
    // which the rows about equal lengths rely on.
    for (const QString &file : files)
        part->files.append(ProjectFile(file, ProjectFile::classify(file)));
    ProjectInfo info(m_projects.back().get());
    info.appendProjectPart(part);
    // Comes after the part has been added, since it completes the info from the parts present.
    info.finish();
    // Waiting makes sure the project is registered before the test starts its lookup.
    m_manager->updateProjectInfo(info).waitForFinished();
}

void tst_HeaderSource::nextToTheFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("headerSearchPaths");
    QTest::addColumn<QStringList>("sourceSearchPaths");
    QTest::addColumn<QStringList>("headerPrefixes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("wasHeader");

    const QStringList none;
    const QStringList fooPair{"foo.h", "foo.cpp"};
    QTest::newRow("source to header") << fooPair << none << none << none
                                      << "foo.cpp" << "foo.h" << false;
    QTest::newRow("header to source") << fooPair << none << none << none
                                      << "foo.h" << "foo.cpp" << true;
    QTest::newRow("other header suffix") << QStringList{"foo.hpp", "foo.cpp"}
                                         << none << none << none
                                         << "foo.cpp" << "foo.hpp" << false;
    // foo.c wins over foo.cpp even though "cpp" is the configured source suffix. The cache tests
    // rely on this preference.
    QTest::newRow("c source first") << QStringList{"foo.h", "foo.cpp", "foo.c"}
                                    << none << none << none << "foo.h" << "foo.c" << true;
    // The "_p" is dropped to get the base name, so foo_p.h leads to foo.cpp; a row below covers
    // the opposite direction.
    QTest::newRow("private header to source") << QStringList{"foo_p.h", "foo.cpp"}
                                              << none << none << none
                                              << "foo_p.h" << "foo.cpp" << true;
    QTest::newRow("public header before private")
            << QStringList{"foo.h", "foo_p.h", "foo.cpp"} << none << none << none
            << "foo.cpp" << "foo.h" << false;
    QTest::newRow("source to private header") << QStringList{"foo_p.h", "foo.cpp"}
                                              << none << none << none
                                              << "foo.cpp" << "foo_p.h" << false;
    QTest::newRow("no counterpart") << QStringList{"foo.cpp"} << none << none << none
                                    << "foo.cpp" << "" << false;

    // With the pair in sibling folders, an answer depends on the search paths, which are relative
    // to the folder of the given file: "../src" seen from include/ is src/.
    const QStringList split{"include/bar.h", "src/bar.cpp"};
    QTest::newRow("header finds ../src") << split << none << QStringList{"../src"} << none
                                         << "include/bar.h" << "src/bar.cpp" << true;
    QTest::newRow("source finds ../include") << split << QStringList{"../include"} << none
                                             << none << "src/bar.cpp" << "include/bar.h"
                                             << false;
    // A header is looking for sources, so a header search path does not help it even though
    // src/bar.cpp exists.
    QTest::newRow("search path of the wrong kind") << split << QStringList{"../include"}
                                                   << none << none << "include/bar.h" << ""
                                                   << true;
    QTest::newRow("no search paths") << split << none << none << none
                                     << "src/bar.cpp" << "" << false;
    // The prefix is put before the base name when looking for a header, "i_" and "foo" giving
    // i_foo.h, and is taken off again in the next row.
    QTest::newRow("header prefix") << QStringList{"i_foo.h", "foo.cpp"} << none << none
                                   << QStringList{"i_"} << "foo.cpp" << "i_foo.h" << false;
    QTest::newRow("header prefix stripped") << QStringList{"i_foo.h", "foo.cpp"} << none
                                            << none << QStringList{"i_"} << "i_foo.h"
                                            << "foo.cpp" << true;
    // notes.txt is neither header nor source by its suffix. It is reported as a header but gets no
    // counterpart, although both notes.cpp and notes.h lie beside it.
    QTest::newRow("unclassified counts as header")
            << QStringList{"notes.txt", "notes.cpp", "notes.h"} << none << none << none
            << "notes.txt" << "" << true;
}

void tst_HeaderSource::nextToTheFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, headerSearchPaths);
    QFETCH(QStringList, sourceSearchPaths);
    QFETCH(QStringList, headerPrefixes);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QFETCH(bool, wasHeader);

    QVERIFY(createFiles(files));
    Internal::CppFileSettings *settings = CppToolsPlugin::fileSettings().data();
    settings->headerSearchPaths = headerSearchPaths;
    settings->sourceSearchPaths = sourceSearchPaths;
    settings->headerPrefixes = headerPrefixes;

    // Starts as the opposite of the expected value, so a call that leaves the flag untouched
    // fails.
    bool isHeader = !wasHeader;
    const QString found = CppToolsPlugin::correspondingHeaderOrSource(path(fileName), &isHeader);
    // An empty expectation is handled apart because path("") would yield the directory itself.
    // Comparing strings also requires a result found through "../src" to come back without the
    // "..".
    QCOMPARE(found, expected.isEmpty() ? QString() : path(expected));
    QCOMPARE(isHeader, wasHeader);
}

// The second question is answered from the cache: a better candidate that
// appeared since is not seen until the cache is cleared.
void tst_HeaderSource::cacheAnswersBothWays()
{
    QVERIFY(createFiles({"foo.h", "foo.cpp"}));
    // This one lookup is expected to store both foo.cpp to foo.h and the way back.
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), path("foo.h"));

    // Since a .c file is preferred, a fresh search for foo.h would now return foo.c; getting
    // foo.cpp shows that the stored answer was used.
    QVERIFY(createFiles({"foo.c", "foo.hh"}));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.h")), path("foo.cpp"));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), path("foo.h"));
    // The flag must be filled in on a cached answer too, so it starts out false.
    bool wasHeader = false;
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.h"), &wasHeader),
             path("foo.cpp"));
    QVERIFY(wasHeader);

    CppToolsPlugin::clearHeaderSourceCache();
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.h")), path("foo.c"));
}

// Switching back from the source must not land on the private header once
// a public one exists.
void tst_HeaderSource::privateHeaderStaysOutOfTheCache()
{
    QVERIFY(createFiles({"foo_p.h", "foo.cpp"}));
    // Stores the answer for foo_p.h but not its reverse; otherwise the lookup from foo.cpp below
    // would return foo_p.h.
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo_p.h")), path("foo.cpp"));
    QVERIFY(createFiles({"foo.h"}));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), path("foo.h"));
    // The private header's own answer stays cached.
    QVERIFY(createFiles({"foo_p.c"}));
    // A new search would have the closer match foo_p.c available, so foo.cpp can only be the
    // remembered answer.
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo_p.h")), path("foo.cpp"));
}

// A cached file that went away is no answer: the search runs again.
void tst_HeaderSource::staleCacheEntryIsSearchedAgain()
{
    QVERIFY(createFiles({"foo.h", "foo.cpp"}));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), path("foo.h"));

    // Replacing the header leaves the cache pointing at a missing file while another candidate
    // exists, so the new search has something to find.
    QVERIFY(QFile::remove(path("foo.h")));
    QVERIFY(createFiles({"foo.hpp"}));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), path("foo.hpp"));

    // Now the replacement is gone as well and no candidate is left, so the result is empty instead
    // of the outdated path.
    QVERIFY(QFile::remove(path("foo.hpp")));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("foo.cpp")), QString());
}

void tst_HeaderSource::projectFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<QStringList>>("projects");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    // The pairs lie in different folders and no search paths are set, which leaves the projects as
    // the source of an answer.
    const QStringList twoSources{"src/a/x.cpp", "src/b/x.cpp", "src/b/inc/x.h", "src/c/x.h"};
    // src/b/inc/x.h shares "src/b/" with src/b/x.cpp but just "src/" with src/a/x.cpp, so the
    // former wins. The next row swaps the list to show that position does not decide this.
    QTest::newRow("longer shared path")
            << twoSources << QList<QStringList>{{"src/a/x.cpp", "src/b/x.cpp"}}
            << "src/b/inc/x.h" << "src/b/x.cpp";
    QTest::newRow("longer shared path listed first")
            << twoSources << QList<QStringList>{{"src/b/x.cpp", "src/a/x.cpp"}}
            << "src/b/inc/x.h" << "src/b/x.cpp";
    // Seen from src/c/x.h both sources share no more than "src/", and the tie goes to whichever is
    // listed first.
    QTest::newRow("equal lengths: first listed") << twoSources
            << QList<QStringList>{{"src/b/x.cpp", "src/a/x.cpp"}} << "src/c/x.h"
            << "src/b/x.cpp";
    QTest::newRow("equal lengths: other order") << twoSources
            << QList<QStringList>{{"src/a/x.cpp", "src/b/x.cpp"}} << "src/c/x.h"
            << "src/a/x.cpp";
    QTest::newRow("source to header") << twoSources
            << QList<QStringList>{{"src/c/x.h", "src/b/inc/x.h"}} << "src/b/x.cpp"
            << "src/b/inc/x.h";
    // "yx.cpp" ends in "x.cpp", so comparing the end of the path alone would wrongly accept it.
    QTest::newRow("name must follow a slash") << QStringList{"src/a/yx.cpp", "src/c/x.h"}
            << QList<QStringList>{{"src/a/yx.cpp"}} << "src/c/x.h" << "";
    // The first project holds just the header itself, so the search has to go on to the second.
    QTest::newRow("the project that has it") << twoSources
            << QList<QStringList>{{"src/c/x.h"}, {"src/a/x.cpp"}} << "src/c/x.h"
            << "src/a/x.cpp";
    // src/b/x.cpp exists on disk, but no project lists it and files on disk are not searched for
    // beyond the nearby folders.
    QTest::newRow("in no project") << twoSources << QList<QStringList>{{"src/c/x.h"}}
                                   << "src/b/inc/x.h" << "";
}

// Found through the projects when nothing lies next to the file.
void tst_HeaderSource::projectFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QList<QStringList>, projects);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);

    QVERIFY(createFiles(files));
    for (const QStringList &projectFiles : projects)
        addProject(projectFiles);
    // Confirms that each list was registered as a project of its own before the lookup depends on
    // it.
    QCOMPARE(m_manager->projectInfos().size(), projects.size());

    const QString found = CppToolsPlugin::correspondingHeaderOrSource(path(fileName));
    QCOMPARE(found, expected.isEmpty() ? QString() : path(expected));
    if (expected.isEmpty())
        return;
    // Both directions are remembered, as the project may list other
    // candidates the next time.
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects)
        project->setFiles({});
    // With the projects' file lists emptied and nothing beside the file, the way back rests on
    // what the first lookup stored.
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path(expected)), path(fileName));
}

// A project still listing a file that was removed gives no answer.
void tst_HeaderSource::projectFileGone()
{
    QVERIFY(createFiles({"src/c/x.h"}));
    // src/a/x.cpp is listed but never created, so the name matches while the file is missing.
    addProject({"src/a/x.cpp"});
    // The missing candidate is reported through a soft assertion and then discarded. The message
    // has to be announced before the lookup that triggers it.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("SOFT ASSERT: \"candidateFi.isFile\\(\\)\""));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(path("src/c/x.h")), QString());
}

QTEST_GUILESS_MAIN(tst_HeaderSource)

#include "tst_headersource.moc"
