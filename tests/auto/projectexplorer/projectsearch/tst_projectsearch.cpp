/*
 * Tests the project search scopes and the project locator filters: which files they list, in which
 * order and encoding, when a scope is enabled, and how the filters' cached lists follow changes.
 * One plugin, session, project tree and set of scopes and filters is created before the first test
 * and shared by the later ones. Tests add projects with open(), which relays their file list
 * changes to the plugin, and pick the current one with setCurrent(). cleanup() closes editors and
 * projects after each test, so the next starts with none. Helpers turn iterators and locator
 * results into string lists that can be compared.
 */
#include <projectexplorer/allprojectsfilter.h>
#include <projectexplorer/allprojectsfind.h>
#include <projectexplorer/currentprojectfilter.h>
#include <projectexplorer/currentprojectfind.h>
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>

#include <core/editormanager/editormanager.h>
#include <core/find/findflags.h>
#include <core/icore.h>
#include <core/progressmanager/progressmanager.h>

#include <utils/filesearch.h>

#include <testlib/fakeproject.h>
#include <testlib/filefindenvironment.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using TestLib::FakeProject;

namespace {

// Takes ownership of the iterator and deletes it on return. Each entry joins path and codec, as in
// "/shared/00.cpp=ISO-8859-1", so one comparison covers files, order and encoding.
QStringList filesAndCodecs(Utils::FileIterator *files)
{
    std::unique_ptr<Utils::FileIterator> owner(files);
    QStringList found;
    for (const Utils::FileIterator::Item &item : *files)
        found << item.filePath + "=" + QString(item.encoding->name());
    return found;
}

// Also owns the iterator. It leaves the codec out, so tests of the file list don't depend on the
// default encoding. The pointer is dereferenced, so files() has to return an iterator even when
// there is nothing to list.
QStringList paths(Utils::FileIterator *files)
{
    std::unique_ptr<Utils::FileIterator> owner(files);
    QStringList found;
    for (const Utils::FileIterator::Item &item : *files)
        found << item.filePath;
    return found;
}

// Runs both halves of a locator search in the calling thread: prepareSearch() first, as it gets
// the filter ready for matchesFor(). The order of the matches is kept, since some tests check the
// ranking.
QStringList entries(Core::ILocatorFilter *filter, const QString &text)
{
    filter->prepareSearch(text);
    QFutureInterface<Core::LocatorFilterEntry> future;
    QStringList found;
    for (const Core::LocatorFilterEntry &entry : filter->matchesFor(future, text))
        found << entry.internalData.toString();
    return found;
}

// Looks through all widgets of the application, as the button belongs to the search results and
// the test holds no pointer to it. The list can be empty, so check that before taking an element.
QList<QAbstractButton *> searchAgainButtons()
{
    QList<QAbstractButton *> buttons;
    for (QWidget *top : QApplication::allWidgets()) {
        auto button = qobject_cast<QAbstractButton *>(top);
        if (button && button->text() == "Search again")
            buttons << button;
    }
    return buttons;
}

} // namespace

class tst_ProjectSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void identity();
    void settingsGroups();
    void allProjectsEnabledFollowsFileList();
    void patterns_data();
    void patterns();
    void codecs();
    void twoProjectsListTheSameFile();
    void laterProjectGivesTheCodec();
    void currentProjectFollowsTheTree();
    void oldCurrentProjectSearchOfAClosedProject();
    void searchAgainOfAClosedProjectIsDisabled();
    void locatorSeesNewFiles();
    void locatorSortsLongLists_data();
    void locatorSortsLongLists();
    void currentProjectFilterWithoutProject();
    void newFilterListsOpenProjects();
    void refreshInvalidatesOnTheGuiThread();
    void listBuiltBeforeAChangeIsDropped();
    void configWidget();

private:
    FakeProject *open(const QString &name, const QStringList &files);
    void setCurrent(Project *project);

    TestLib::FileFindEnvironment m_env;
    std::unique_ptr<ProjectExplorerPlugin> m_plugin;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
    // The scopes and filters are handed to m_env in the list its set-up callback returns, so these
    // are plain pointers that the test doesn't delete.
    AllProjectsFind *m_allFind = nullptr;
    CurrentProjectFind *m_currentFind = nullptr;
    AllProjectsFilter *m_allFilter = nullptr;
    CurrentProjectFilter *m_currentFilter = nullptr;
};

void tst_ProjectSearch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // The objects are made inside the callback, at the point where the environment asks for them.
    // Plugin, session and tree come first, because the scopes and filters follow their changes.
    QVERIFY2(m_env.setUp([this] {
                 m_plugin = std::make_unique<ProjectExplorerPlugin>();
                 m_session = std::make_unique<SessionManager>();
                 m_tree = std::make_unique<ProjectTree>();
                 m_allFind = new AllProjectsFind;
                 m_currentFind = new CurrentProjectFind;
                 m_allFilter = new AllProjectsFilter;
                 m_currentFilter = new CurrentProjectFilter;
                 return QList<QObject *>{m_allFind, m_currentFind, m_allFilter,
                                         m_currentFilter};
             }, &error),
             qPrintable(error));
    // As the plugin relays them once it is initialised.
    connect(SessionManager::instance(), &SessionManager::projectAdded,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
    connect(SessionManager::instance(), &SessionManager::projectRemoved,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
}

void tst_ProjectSearch::cleanupTestCase()
{
    // Projects are closed while the session still exists. The environment goes next, then tree,
    // session and plugin in the reverse order of their creation.
    SessionManager::closeAllProjects();
    m_env.tearDown();
    m_tree.reset();
    m_session.reset();
    m_plugin.reset();
}

void tst_ProjectSearch::cleanup()
{
    // With false, modified editors are closed without a question, which would otherwise block the
    // run.
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
}

// Makes a project whose file is named after it, so "one" gets one.pro in the environment's
// directory. Names must differ within a test, because that path is what tells projects apart in
// the search parameters. Use the returned pointer only while the project is open.
FakeProject *tst_ProjectSearch::open(const QString &name, const QStringList &files)
{
    auto project = new FakeProject(name, files, m_env.dir.filePath(name + ".pro"));
    connect(project, &Project::fileListChanged,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
    SessionManager::addProject(project);
    return project;
}

void tst_ProjectSearch::setCurrent(Project *project)
{
    // Without a focused tree view or an editor, the startup project is current.
    SessionManager::setStartupProject(project);
    // A failed comparison returns from this helper only. The test is marked as failed, but the
    // caller runs on.
    QCOMPARE(ProjectTree::currentProject(), project);
}

void tst_ProjectSearch::identity()
{
    QCOMPARE(m_allFind->id(), QString("All Projects"));
    QCOMPARE(m_allFind->displayName(), QString("All Projects"));
    QCOMPARE(m_allFind->label(), QString("All Projects:"));
    // The scope covers all open projects, so it has nothing to remember. Other tests therefore
    // pass an empty QVariant to files().
    QVERIFY(!m_allFind->additionalParameters().isValid());
    // This general name and the disabled state hold only while no project is current, so this test
    // must not open one.
    QCOMPARE(m_currentFind->id(), QString("Current Project"));
    QCOMPARE(m_currentFind->displayName(), QString("Current Project"));
    QVERIFY(!m_currentFind->isEnabled());

    QCOMPARE(m_allFilter->id(), Core::Id("Files in any project"));
    QCOMPARE(m_allFilter->displayName(), QString("Files in Any Project"));
    QCOMPARE(m_allFilter->shortcutString(), QString("a"));
    QVERIFY(m_allFilter->isIncludedByDefault());
    QCOMPARE(m_currentFilter->id(), Core::Id("Files in current project"));
    QCOMPARE(m_currentFilter->displayName(), QString("Files in Current Project"));
    QCOMPARE(m_currentFilter->shortcutString(), QString("p"));
    QVERIFY(!m_currentFilter->isIncludedByDefault());
}

void tst_ProjectSearch::settingsGroups()
{
    QSettings settings(m_env.dir.filePath("scopes.ini"), QSettings::IniFormat);
    m_allFind->readSettings(&settings);
    m_currentFind->readSettings(&settings);
    // With nothing stored the pattern falls back to "*". The %2 stays in the text as the place
    // where searchToolTip() puts the find flags.
    QCOMPARE(m_allFind->toolTip(), QString("Filter: *\n%2"));
    // Both scopes write the same two key names to one file, so only separate groups keep the
    // second from overwriting the first.
    m_allFind->writeSettings(&settings);
    m_currentFind->writeSettings(&settings);
    QStringList keys = settings.allKeys();
    // Sorted so that the comparison doesn't depend on the order in which the keys are returned.
    keys.sort();
    QCOMPARE(keys, QStringList({"AllProjectsFind/currentFilter", "AllProjectsFind/filters",
                                "CurrentProjectFind/currentFilter",
                                "CurrentProjectFind/filters"}));
    QCOMPARE(settings.value("AllProjectsFind/currentFilter").toString(), QString("*"));

    // A placeholder in the pattern is the pattern's, not the find flags'.
    settings.setValue("AllProjectsFind/currentFilter", "*%1%2.cpp");
    m_allFind->readSettings(&settings);
    QCOMPARE(m_allFind->searchToolTip("Case sensitive"),
             QString("Filter: *%1%2.cpp\nCase sensitive"));
    // The scope object is shared with later tests, so its pattern is set back to the default.
    settings.setValue("AllProjectsFind/currentFilter", "*");
    m_allFind->readSettings(&settings);
}

void tst_ProjectSearch::allProjectsEnabledFollowsFileList()
{
    QVERIFY(!m_allFind->isEnabled());
    QSignalSpy enabled(m_allFind, &Core::IFindFilter::enabledChanged);
    // The project has no files, yet the scope becomes enabled: an open project is enough.
    FakeProject *project = open("one", {});
    QVERIFY(m_allFind->isEnabled());
    QCOMPARE(enabled.count(), 1);
    // takeFirst() also empties the spy, so the next step counts from zero again.
    QCOMPARE(enabled.takeFirst().at(0).toBool(), true);
    // A changed file list is announced again with true, even though the state is the same as
    // before.
    project->setFiles({"/one/a.cpp"});
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.takeFirst().at(0).toBool(), true);
    // This was the last open project, so the signal now carries false.
    SessionManager::removeProject(project);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.takeFirst().at(0).toBool(), false);
}

void tst_ProjectSearch::patterns_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QStringList>("found");

    // In the order files() returns them, which is sorted and case sensitive: "B.H" comes before
    // "main.cpp". The test opens the project with the files in a different order.
    const QStringList all = {"/p/include/a.h", "/p/src/B.H", "/p/src/main.cpp",
                             "/p/src/sub/x.h"};
    QTest::newRow("no-pattern") << "" << all;
    QTest::newRow("suffix-any-directory-any-case")
        << "*.h" << QStringList({"/p/include/a.h", "/p/src/B.H", "/p/src/sub/x.h"});
    QTest::newRow("directory-part-matches-the-path")
        << "*/SRC/*.h" << QStringList({"/p/src/B.H", "/p/src/sub/x.h"});
    QTest::newRow("file-name-exactly") << "main.cpp" << QStringList("/p/src/main.cpp");
    QTest::newRow("part-of-a-name-is-no-match") << "main" << QStringList();
    QTest::newRow("whole-path") << "/p/include/a.h" << QStringList("/p/include/a.h");
    // The question mark stands for one character, so "a.?" takes a.h, and a file is listed if
    // either pattern matches.
    QTest::newRow("two-patterns")
        << "*.cpp,a.?" << QStringList({"/p/include/a.h", "/p/src/main.cpp"});
}

void tst_ProjectSearch::patterns()
{
    QFETCH(QString, patterns);
    QFETCH(QStringList, found);
    open("one", {"/p/src/main.cpp", "/p/src/sub/x.h", "/p/src/B.H", "/p/include/a.h"});
    // Splitting an empty string gives a list with one empty pattern, not an empty list, so the
    // case without patterns is made by hand.
    const QStringList filters = patterns.isEmpty() ? QStringList() : patterns.split(',');
    QCOMPARE(paths(m_allFind->files(filters, QVariant())), found);
}

void tst_ProjectSearch::codecs()
{
    const QString open1 = m_env.writeFile("open.txt", "text\n");
    const QString closed1 = m_env.writeFile("closed.txt", "text\n");
    const QString other = m_env.writeFile("other.txt", "text\n");
    // Three sources of the encoding compete here: this default for projects on global settings,
    // the project's own codec, and the codec of an open document.
    Core::ICore::settings()->setValue("General/DefaultFileEncoding", "ISO-8859-15");
    FakeProject *own = open("own", {open1, closed1});
    // Without this the project would use the global settings and its own codec would not count.
    own->editorConfiguration()->setUseGlobalSettings(false);
    own->editorConfiguration()->setTextCodec(QTextCodec::codecForName("ISO-8859-1"));
    open("global", {other});

    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
        Core::EditorManager::openEditor(open1));
    QVERIFY(editor);
    // Differs from the project's codec, so the result shows that the open document wins.
    // closed.txt in the same project keeps ISO-8859-1.
    editor->textDocument()->setCodec(QTextCodec::codecForName("UTF-16"));

    QCOMPARE(filesAndCodecs(m_allFind->files({}, QVariant())),
             QStringList({closed1 + "=ISO-8859-1", open1 + "=UTF-16",
                          other + "=ISO-8859-15"}));
    // The settings are shared with the tests that follow.
    Core::ICore::settings()->remove("General/DefaultFileEncoding");
}

void tst_ProjectSearch::twoProjectsListTheSameFile()
{
    open("one", {"/shared/b.cpp", "/one/a.cpp"});
    open("two", {"/shared/b.cpp"});
    // A search must visit the shared file once, or each hit in it would be reported twice.
    QCOMPARE(paths(m_allFind->files({}, QVariant())), QStringList({"/one/a.cpp",
                                                                   "/shared/b.cpp"}));
    // The locator filter keeps one entry per project, so the same path appears twice.
    QCOMPARE(entries(m_allFilter, "b"), QStringList({"/shared/b.cpp", "/shared/b.cpp"}));
}

// Enough files that the sort is not an insertion sort, which keeps equal
// paths in order anyway.
void tst_ProjectSearch::laterProjectGivesTheCodec()
{
    // Paths run downwards from 39 to 00, padded to two digits so that sorting by text is also
    // sorting by number.
    QStringList shared;
    for (int i = 0; i < 40; ++i)
        shared << QString("/shared/%1.cpp").arg(39 - i, 2, 10, QChar('0'));
    Core::ICore::settings()->setValue("General/DefaultFileEncoding", "ISO-8859-15");
    FakeProject *first = open("first", shared);
    first->editorConfiguration()->setUseGlobalSettings(false);
    first->editorConfiguration()->setTextCodec(QTextCodec::codecForName("ISO-8859-1"));
    // The first 20 entries are the paths 39 to 20, so those are in both projects. They take the
    // global ISO-8859-15 of this later project, while 00 to 19 are only in the first and keep its
    // ISO-8859-1.
    open("second", shared.mid(0, 20));
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        expected << QString("/shared/%1.cpp=%2").arg(i, 2, 10, QChar('0'))
                            .arg(i < 20 ? "ISO-8859-1" : "ISO-8859-15");
    }
    QCOMPARE(filesAndCodecs(m_allFind->files({}, QVariant())), expected);
    Core::ICore::settings()->remove("General/DefaultFileEncoding");
}

void tst_ProjectSearch::currentProjectFollowsTheTree()
{
    QSignalSpy names(m_currentFind, &Core::IFindFilter::displayNameChanged);
    QSignalSpy enabled(m_currentFind, &Core::IFindFilter::enabledChanged);
    FakeProject *one = open("one", {"/one/a.cpp"});
    FakeProject *two = open("two", {"/two/b.cpp"});
    setCurrent(one);
    QCOMPARE(m_currentFind->displayName(), QString("Project \"one\""));
    QCOMPARE(m_currentFind->label(), QString("Project \"one\":"));
    QVERIFY(m_currentFind->isEnabled());
    QCOMPARE(m_currentFind->additionalParameters().toString(),
             one->projectFilePath().toString());
    // Opening the projects may have changed the name already, so only a minimum is checked. After
    // clear() the switch to the second project has to give exactly one signal.
    QVERIFY(names.count() >= 1);
    QCOMPARE(enabled.last().at(0).toBool(), true);
    // An empty search text matches every file of the current project.
    QCOMPARE(entries(m_currentFilter, ""), QStringList("/one/a.cpp"));

    names.clear();
    setCurrent(two);
    QCOMPARE(names.count(), 1);
    QCOMPARE(m_currentFind->displayName(), QString("Project \"two\""));
    QCOMPARE(entries(m_currentFilter, ""), QStringList("/two/b.cpp"));
    // The files of the project the parameters name, not of the current one.
    QCOMPARE(paths(m_currentFind->files({}, one->projectFilePath().toString())),
             QStringList("/one/a.cpp"));
}

void tst_ProjectSearch::oldCurrentProjectSearchOfAClosedProject()
{
    FakeProject *one = open("one", {"/one/a.cpp"});
    // Copied while the project is still open. The path is all that an older search keeps of it.
    const QString parameters = one->projectFilePath().toString();
    SessionManager::removeProject(one);
    // A path that belongs to no open project gives an empty list, and so do missing parameters.
    QCOMPARE(paths(m_currentFind->files({}, parameters)), QStringList());
    QCOMPARE(paths(m_currentFind->files({}, QVariant())), QStringList());
}

void tst_ProjectSearch::searchAgainOfAClosedProjectIsDisabled()
{
    const QString file = m_env.writeFile("search.txt", "needle\n");
    FakeProject *one = open("one", {file});
    // Needed as another project to switch to, which keeps the scope itself enabled after the first
    // one is closed.
    FakeProject *two = open("two", {});
    setCurrent(one);
    // Created before the search starts, so that a quick finish is not missed.
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    m_currentFind->findAll("needle", Core::FindFlags());
    QVERIFY(finished.wait(10000));
    const QList<QAbstractButton *> before = searchAgainButtons();
    QVERIFY(!before.isEmpty());
    QAbstractButton *button = before.last();
    QVERIFY(button->isEnabled());

    // The current project changes, and the enabled state of the scope is asked again.
    setCurrent(two);
    // The finished search remembers the project it ran in. That one is still open, so the button
    // stays enabled although another is current.
    QVERIFY(button->isEnabled());
    SessionManager::removeProject(one);
    setCurrent(two);
    // Sent by hand to have the state asked again. The signal says true, as the scope has a current
    // project, but this search names a closed one and its button must go off.
    emit m_currentFind->enabledChanged(true);
    QVERIFY(!button->isEnabled());
}

void tst_ProjectSearch::locatorSeesNewFiles()
{
    FakeProject *one = open("one", {"/one/a.cpp"});
    setCurrent(one);
    QCOMPARE(entries(m_allFilter, "a"), QStringList("/one/a.cpp"));
    QCOMPARE(entries(m_currentFilter, "a"), QStringList("/one/a.cpp"));
    // filesCalls counts how often the project was asked for its files. If it stays the same over a
    // search, the list came from the cache.
    const int calls = one->filesCalls;
    // Cached between searches.
    QCOMPARE(entries(m_allFilter, "a"), QStringList("/one/a.cpp"));
    QCOMPARE(one->filesCalls, calls);

    one->setFiles({"/one/a.cpp", "/one/ab.cpp"});
    // Taken after setFiles(), whose own signal is relayed to the plugin too, so that only calls
    // caused by the next signal would show.
    const int callsAfterChange = one->filesCalls;
    // Invalidated, not rebuilt until the next search.
    emit m_plugin->fileListChanged();
    QCOMPARE(one->filesCalls, callsAfterChange);
    QCOMPARE(entries(m_allFilter, "a"), QStringList({"/one/a.cpp", "/one/ab.cpp"}));
    QCOMPARE(entries(m_currentFilter, "a"), QStringList({"/one/a.cpp", "/one/ab.cpp"}));
}

void tst_ProjectSearch::locatorSortsLongLists_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    // Long enough to be sorted in parallel stretches and merged.
    const int count = 70001;
    // The factor 7919 shares no divisor with 70001, so every file number comes up exactly once and
    // all paths differ. For example, i = 1 gives /p/d1/f7919.c and i = 9 gives /p/d9/f1270.c,
    // since 71271 - 70001 = 1270.
    QStringList shuffled;
    for (int i = 0; i < count; ++i)
        shuffled.append(QString("/p/d%1/f%2.c").arg(i % 37).arg(qint64(i) * 7919 % count));
    QStringList sorted = shuffled;
    sorted.sort();
    QStringList reversed;
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        reversed.append(*it);
    // In order but for one path that belongs into another stretch.
    QStringList nearlySorted = sorted;
    // The path at index 69991 moves to index 10, and those in between shift back by one. Nearly
    // all neighbours are still in order, so a check that skips the merge too early would show up
    // here.
    nearlySorted.move(count - 10, 10);

    QTest::newRow("shuffled") << shuffled << QStringList();
    QTest::newRow("in-order") << sorted << QStringList();
    QTest::newRow("reversed") << reversed << QStringList();
    QTest::newRow("nearly-in-order") << nearlySorted << QStringList();
    // Each half in order, the later paths first: split where the stretches meet.
    QTest::newRow("sorted-halves-swapped") << QStringList(sorted.mid(35001) + sorted.mid(0, 35001))
                                           << QStringList();
    // The first project has the paths 0 to 49999 and the second 30000 to 70000. The 20000 in both
    // must be listed twice, 90001 entries in all.
    QTest::newRow("two-projects-overlap") << QStringList(shuffled.mid(0, 50000))
                                          << QStringList(shuffled.mid(30000));
}

void tst_ProjectSearch::locatorSortsLongLists()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);

    FakeProject *one = open("one", first);
    // Rows with an empty second list test a single project.
    if (!second.isEmpty())
        open("two", second);
    QStringList all = first + second;
    all.sort();
    // A new filter has no list from an earlier row and must build its own.
    AllProjectsFilter filter;
    QCOMPARE(entries(&filter, ""), all);
    // The other filter must list the first project only, also when a second one is open.
    setCurrent(one);
    QStringList sortedFirst = first;
    sortedFirst.sort();
    QCOMPARE(entries(m_currentFilter, ""), sortedFirst);

    // Matched by name: the names were made in parallel too.
    QStringList better;
    QStringList good;
    for (const QString &path : qAsConst(all)) {
        // The expected ranking: names that start with the text come before names that only contain
        // it, and each group keeps the path order. The names in these rows start with "f", so
        // f7990.c goes into the second group.
        const QString name = path.section('/', -1);
        if (name.contains("99"))
            (name.startsWith("99") ? better : good).append(path);
    }
    // Keeps the comparison below from passing on two empty lists.
    QVERIFY(!good.isEmpty());
    QCOMPARE(entries(&filter, "99"), better + good);
}

void tst_ProjectSearch::currentProjectFilterWithoutProject()
{
    open("one", {"/one/a.cpp"});
    // A project stays open but none is current, so the two filters have to differ.
    setCurrent(nullptr);
    QCOMPARE(ProjectTree::currentProject(), nullptr);
    QCOMPARE(entries(m_currentFilter, "a"), QStringList());
    QCOMPARE(entries(m_allFilter, "a"), QStringList("/one/a.cpp"));
}

void tst_ProjectSearch::newFilterListsOpenProjects()
{
    open("one", {"/one/a.cpp"});
    // Created after the project was added, so no signal told it about the project. It has to ask
    // for the open projects itself.
    AllProjectsFilter filter;
    QCOMPARE(entries(&filter, "a"), QStringList("/one/a.cpp"));
}

void tst_ProjectSearch::refreshInvalidatesOnTheGuiThread()
{
    FakeProject *one = open("one", {"/one/a.cpp"});
    QCOMPARE(entries(m_allFilter, "a"), QStringList("/one/a.cpp"));
    // Changed without telling anyone; only a refresh notices.
    one->blockSignals(true);
    one->setFiles({"/one/b.cpp"});
    one->blockSignals(false);
    QFutureInterface<void> future;
    m_allFilter->refresh(future);
    // Still the old list: refresh() doesn't drop it at once but leaves that to the event loop,
    // which hasn't run yet.
    QCOMPARE(entries(m_allFilter, "a"), QStringList("/one/a.cpp"));
    QTest::qWait(0);
    // Searches again until the new file shows up. The old a.cpp doesn't match "b", so it can't be
    // mistaken for it.
    QTRY_COMPARE(entries(m_allFilter, "b"), QStringList("/one/b.cpp"));

    setCurrent(one);
    // "cpp" matches the file before and after the change, so the result tells which list was used.
    QCOMPARE(entries(m_currentFilter, "cpp"), QStringList("/one/b.cpp"));
    one->blockSignals(true);
    one->setFiles({"/one/c.cpp"});
    one->blockSignals(false);
    m_currentFilter->refresh(future);
    QCOMPARE(entries(m_currentFilter, "cpp"), QStringList("/one/b.cpp"));
    QTRY_COMPARE(entries(m_currentFilter, "cpp"), QStringList("/one/c.cpp"));
}

void tst_ProjectSearch::listBuiltBeforeAChangeIsDropped()
{
    FakeProject *one = open("one", {"/one/a.cpp"});
    // Starts building the list of the first state in the background.
    QCoreApplication::processEvents();
    // Replaces the files after the first build may have started. A result of that build which
    // arrives later must not become the cached list.
    one->setFiles({"/one/b.cpp"});
    // Gives the background work time to deliver, so that an outdated list would be in place by the
    // time of the search.
    QTest::qWait(100);
    QCOMPARE(entries(m_allFilter, "cpp"), QStringList("/one/b.cpp"));
    one->setFiles({"/one/c.cpp"});
    QCoreApplication::processEvents();
    // Typed while the new list is still building: waits for it.
    QCOMPARE(entries(m_allFilter, "cpp"), QStringList("/one/c.cpp"));
}

void tst_ProjectSearch::configWidget()
{
    // A scope creates its widget once and returns the same one afterwards, while the two scopes
    // must not share one.
    QWidget *widget = m_allFind->createConfigWidget();
    QCOMPARE(m_allFind->createConfigWidget(), widget);
    QVERIFY(m_currentFind->createConfigWidget() != widget);
    QLabel *label = widget->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Fi&le pattern:"));
    // The "&" in the label makes "l" its mnemonic, which moves the focus to the buddy, so that has
    // to be the pattern box.
    QVERIFY(qobject_cast<QComboBox *>(label->buddy()));
    QCOMPARE(label->minimumWidth(), 80);
}

QTEST_MAIN(tst_ProjectSearch)

#include "tst_projectsearch.moc"
