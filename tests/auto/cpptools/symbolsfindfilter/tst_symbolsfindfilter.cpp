/*
 * Drives SymbolsFindFilter the way the find panel and a search result page do, and checks its
 * settings, tool tip, configuration widget and searches. initTestCase() sets up the plugin, the
 * find environment and a session, then indexes two sources: one listed by a project, the other
 * known to the code model alone, so that the two search scopes give different hits. One filter is
 * shared, and init() puts it back to every kind and project scope before each test. Searches and
 * indexing run asynchronously, so the tests wait for progress manager tasks to end and then read
 * the hits off the newest result page.
 */
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/indexitem.h>
#include <cpptools/symbolsfindfilter.h>
#include <cpptools/symbolsfindfilterconfigwidget.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwidget.h>
#include <core/find/searchresultwindow.h>
#include <core/idocument.h>
#include <core/progressmanager/progressmanager.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/fakeproject.h>
#include <testlib/filefindenvironment.h>
#include <testlib/panesearch.h>
#include <testlib/searchresultpage.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CppTools::Internal::SymbolsFindFilter;
using CppTools::Internal::SymbolsFindFilterConfigWidget;
using Core::SearchResultItem;
using ProjectExplorer::SessionManager;

// QTest::addColumn() and QFETCH need these types to be known to the meta-type system. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(SymbolSearcher::SymbolTypes)
Q_DECLARE_METATYPE(SymbolSearcher::SearchScope)

namespace {

// As numbers the kinds are Classes 1, Functions 2, Enums 4 and Declarations 8, so together they
// make 15. The numeric values in the settings and widget tests are sums of these.
const SymbolSearcher::SymbolTypes allTypes = SymbolSearcher::Classes | SymbolSearcher::Functions
        | SymbolSearcher::Enums | SymbolSearcher::Declarations;

// The symbols the newest page lists, sorted.
QStringList shownSymbols()
{
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QStringList names;
    for (const SearchResultItem &hit : qAsConst(hits)) {
        const IndexItem::Ptr item = hit.userData.value<IndexItem::Ptr>();
        // A hit whose user data is no index item shows up as a name that no test expects, instead
        // of a null pointer being followed.
        names << (item ? item->symbolName() : QString("<no item>"));
    }
    names.sort();
    return names;
}

// The button is found by its text on the page. Callers check the pointer before they use it.
QAbstractButton *searchAgainButton()
{
    return TestLib::searchPageButton(QStringLiteral("Search again"));
}

// Waits for the end of the progress manager's tasks of one type.
bool waitForTasks(const char *type)
{
    // The spy records from this call on, so tasks that were reported as finished earlier are not
    // seen. Callers therefore start the work and come here before the event loop runs again.
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // Tasks of other types may end first, so each pass looks through all signals recorded so
        // far.
        for (const QList<QVariant> &arguments : qAsConst(finished)) {
            if (arguments.at(0).value<Core::Id>() == type)
                return true;
        }
        // Runs the event loop, which delivers the signal; it returns on the next signal or after
        // 100 ms, and then the deadline is checked again.
        finished.wait(100);
    }
    return false;
}

} // namespace

class tst_SymbolsFindFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void freshInstallation();
    void settingsRoundTrip();
    void storedScope_data();
    void storedScope();
    void search_data();
    void search();
    void projectsOnlyWithoutProjectFiles_data();
    void projectsOnlyWithoutProjectFiles();
    void toolTip_data();
    void toolTip();
    void searchAgainUsesStoredParameters();
    void indexingDisablesFilterAndSearchAgain();
    void activatingHitOpensItsPlace();
    void removedPausedSearchEnds();
    void configWidget_data();
    void configWidget();
    void configWidgetShowsFilterState();
    void softAssertionsForStraySenders();

private:
    void index(const QStringList &files);
    void runSearch(const QString &text, Core::FindFlags flags = {});

    TestLib::FileFindEnvironment m_env;
    std::unique_ptr<Internal::CppToolsPlugin> m_plugin;
    std::unique_ptr<SessionManager> m_session;
    // Set by the callback in initTestCase(). The tests share this object and never delete it.
    SymbolsFindFilter *m_filter = nullptr;
    QString m_projectFile;
    // Indexed but listed by no project, so its symbols appear in the global scope alone.
    QString m_otherFile;
};

void tst_SymbolsFindFilter::initTestCase()
{
    // The plugin comes first because the filter is constructed with the model manager's instance.
    m_plugin = std::make_unique<Internal::CppToolsPlugin>();
    QString error;
    QVERIFY2(m_env.setUp([this] {
        m_filter = new SymbolsFindFilter(CppModelManager::instance());
        return QList<QObject *>{m_filter};
    }, &error), qPrintable(error));
    m_session = std::make_unique<SessionManager>();

    m_projectFile = m_env.writeFile("project.cpp",
        "class FooClass {};\n"
        "void fooFunction() {}\n"
        "enum FooEnum { FooValue };\n"
        "int fooVariable;\n"
        "namespace Outer {\n"
        "  struct FooInner { void fooMember(); };\n"
        "}\n");
    m_otherFile = m_env.writeFile("other.cpp",
        "class FooOther {};\n"
        "void fooElsewhere() {}\n");
    QVERIFY(!m_projectFile.isEmpty() && !m_otherFile.isEmpty());
    // Just the first file is given to the project; both are indexed in the next step.
    SessionManager::addProject(new TestLib::FakeProject("P", {m_projectFile}));
    index({m_projectFile, m_otherFile});
    // If either document were missing, searches would come back short for a reason that has
    // nothing to do with the filter, so this is checked up front.
    const CPlusPlus::Snapshot snapshot = CppModelManager::instance()->snapshot();
    QVERIFY(snapshot.contains(m_projectFile) && snapshot.contains(m_otherFile));
}

void tst_SymbolsFindFilter::cleanupTestCase()
{
    // Teardown runs against the order of setup: the documents and projects go first, and the
    // plugin, which was made first, goes last.
    CppModelManager::instance()->removeFilesFromSnapshot({m_projectFile, m_otherFile});
    SessionManager::closeAllProjects();
    m_env.tearDown();
    m_session.reset();
    m_plugin.reset();
}

// Qt Test calls this before every test and every data row, so a test may change the filter's kinds
// and scope without restoring them.
void tst_SymbolsFindFilter::init()
{
    m_filter->setSymbolsToSearch(allTypes);
    m_filter->setSearchScope(SymbolSearcher::SearchProjectsOnly);
}

void tst_SymbolsFindFilter::index(const QStringList &files)
{
    // ProgressAlways is passed because the wait below depends on an indexing task reaching the
    // progress manager, even for one or two files.
    CppModelManager::instance()->updateSourceFiles(QSet<QString>(files.cbegin(), files.cend()),
                                                   ProgressAlways);
    // A failed check in a helper marks the test as failed but returns from the helper only; the
    // calling test goes on.
    QVERIFY(waitForTasks("CppTools.Task.Index"));
}

void tst_SymbolsFindFilter::runSearch(const QString &text, Core::FindFlags flags)
{
    const TestLib::PaneSearch run = TestLib::searchIntoPane(m_filter, text, flags);
    // A negative time is the helper's sign of failure. As in index(), the calling test continues
    // after a failed check.
    QVERIFY(run.ms >= 0);
}

void tst_SymbolsFindFilter::freshInstallation()
{
    // A filter of its own, so that the shared one keeps its state.
    SymbolsFindFilter filter(CppModelManager::instance());
    QCOMPARE(filter.id(), QString("CppSymbols"));
    QCOMPARE(filter.displayName(), QString("C++ Symbols"));
    QCOMPARE(filter.label(), QString("C++ Symbols:"));
    QVERIFY(filter.isEnabled());
    QVERIFY(!filter.isReplaceSupported());
    QCOMPARE(int(filter.symbolsToSearch()), 15);
    QCOMPARE(filter.searchScope(), SymbolSearcher::SearchProjectsOnly);

    // Reading settings that were never written keeps the defaults, and says so.
    filter.setSymbolsToSearch(SymbolSearcher::Enums);
    filter.setSearchScope(SymbolSearcher::SearchGlobal);
    QSettings settings(m_env.dir.filePath("fresh.ini"), QSettings::IniFormat);
    QSignalSpy changed(&filter, &SymbolsFindFilter::symbolsToSearchChanged);
    filter.readSettings(&settings);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(filter.symbolsToSearch()), 15);
    QCOMPARE(filter.searchScope(), SymbolSearcher::SearchProjectsOnly);
}

void tst_SymbolsFindFilter::settingsRoundTrip()
{
    SymbolsFindFilter filter(CppModelManager::instance());
    filter.setSymbolsToSearch(SymbolSearcher::Classes | SymbolSearcher::Declarations);
    filter.setSearchScope(SymbolSearcher::SearchGlobal);
    const QString path = m_env.dir.filePath("roundtrip.ini");
    {
        // The inner block destroys this QSettings, which writes the file out before it is opened
        // again below.
        QSettings settings(path, QSettings::IniFormat);
        // The caller opens the "Find" group, and the filter adds its own "CppSymbols" below it, as
        // the full keys further down show.
        settings.beginGroup("Find");
        filter.writeSettings(&settings);
        settings.endGroup();
    }
    QSettings settings(path, QSettings::IniFormat);
    // 9 is Classes (1) plus Declarations (8), and scope 1 is the global one.
    QCOMPARE(settings.value("Find/CppSymbols/SymbolsToSearchFor").toInt(), 9);
    QCOMPARE(settings.value("Find/CppSymbols/SearchScope").toInt(), 1);

    // A second filter still has its defaults, 15 and project scope, so the values checked below
    // can only come from the file.
    SymbolsFindFilter reader(CppModelManager::instance());
    settings.beginGroup("Find");
    reader.readSettings(&settings);
    settings.endGroup();
    QCOMPARE(int(reader.symbolsToSearch()), 9);
    QCOMPARE(reader.searchScope(), SymbolSearcher::SearchGlobal);
}

// What the tool tip names is what is searched, for a stored value from
// another version or an edited file too.
void tst_SymbolsFindFilter::storedScope_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<SymbolSearcher::SearchScope>("scope");
    QTest::addColumn<QString>("scopeLine");
    QTest::addColumn<QStringList>("symbols");

    const QStringList projectSymbols{"FooClass", "FooEnum", "FooInner", "FooValue",
                                     "fooFunction", "fooMember", "fooVariable"};
    // The seven names of the project file, plus FooOther and fooElsewhere from the other one.
    const QStringList allSymbols{"FooClass", "FooEnum", "FooInner", "FooOther", "FooValue",
                                 "fooElsewhere", "fooFunction", "fooMember", "fooVariable"};
    const auto projects = SymbolSearcher::SearchProjectsOnly;
    QTest::newRow("projects") << QVariant(0) << projects << "Scope: Projects" << projectSymbols;
    QTest::newRow("all") << QVariant(1) << SymbolSearcher::SearchGlobal << "Scope: All"
                         << allSymbols;
    // The rows from here on hold no valid scope: 2, -1 and a text all have to end up as project
    // scope.
    QTest::newRow("past-the-end") << QVariant(2) << projects << "Scope: Projects"
                                  << projectSymbols;
    QTest::newRow("negative") << QVariant(-1) << projects << "Scope: Projects" << projectSymbols;
    QTest::newRow("not-a-number") << QVariant("all") << projects << "Scope: Projects"
                                  << projectSymbols;
}

void tst_SymbolsFindFilter::storedScope()
{
    QFETCH(QVariant, stored);
    QFETCH(SymbolSearcher::SearchScope, scope);
    QFETCH(QString, scopeLine);
    QFETCH(QStringList, symbols);

    QSettings settings(m_env.dir.filePath("scope.ini"), QSettings::IniFormat);
    // No group is open yet, so the key is given in full. Each row overwrites the value left by the
    // row before. No kinds are stored, so reading gives the default of all four, and every "foo"
    // name in scope is expected.
    settings.setValue("Find/CppSymbols/SearchScope", stored);
    settings.beginGroup("Find");
    m_filter->readSettings(&settings);
    settings.endGroup();
    QCOMPARE(m_filter->searchScope(), scope);
    // The scope is the first line of the tool tip.
    QCOMPARE(m_filter->toolTip({}).section('\n', 0, 0), scopeLine);
    runSearch("foo");
    QCOMPARE(shownSymbols(), symbols);
}

void tst_SymbolsFindFilter::search_data()
{
    QTest::addColumn<SymbolSearcher::SymbolTypes>("types");
    QTest::addColumn<SymbolSearcher::SearchScope>("scope");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("symbols");

    const auto projects = SymbolSearcher::SearchProjectsOnly;
    const auto global = SymbolSearcher::SearchGlobal;
    QTest::newRow("all kinds, project files")
            << allTypes << projects << "foo"
            << QStringList{"FooClass", "FooEnum", "FooInner", "FooValue",
                           "fooFunction", "fooMember", "fooVariable"};
    QTest::newRow("all kinds, all files")
            << allTypes << global << "foo"
            << QStringList{"FooClass", "FooEnum", "FooInner", "FooOther", "FooValue",
                           "fooElsewhere", "fooFunction", "fooMember", "fooVariable"};
    // The enumerator FooValue is missing here because it counts as a declaration; asking for Enums
    // finds the enum itself.
    QTest::newRow("classes and enums, all files")
            << (SymbolSearcher::Classes | SymbolSearcher::Enums) << global << "foo"
            << QStringList{"FooClass", "FooEnum", "FooInner", "FooOther"};
    // fooMember is not expected, since it is declared but has no definition.
    QTest::newRow("functions, project files")
            << SymbolSearcher::SymbolTypes(SymbolSearcher::Functions) << projects << "foo"
            << QStringList{"fooFunction"};
    // The widest scope is used, so the empty result can only come from the empty set of kinds.
    QTest::newRow("no kind finds nothing")
            << SymbolSearcher::SymbolTypes() << global << "foo" << QStringList();
}

void tst_SymbolsFindFilter::search()
{
    QFETCH(SymbolSearcher::SymbolTypes, types);
    QFETCH(SymbolSearcher::SearchScope, scope);
    QFETCH(QString, text);
    QFETCH(QStringList, symbols);

    m_filter->setSymbolsToSearch(types);
    m_filter->setSearchScope(scope);
    runSearch(text);
    QCOMPARE(shownSymbols(), symbols);
}

void tst_SymbolsFindFilter::projectsOnlyWithoutProjectFiles_data()
{
    QTest::addColumn<bool>("closeProjects");
    QTest::newRow("no project open") << true;
    QTest::newRow("project lists no file") << false;
}

// No project file to search is not every file of the code model.
void tst_SymbolsFindFilter::projectsOnlyWithoutProjectFiles()
{
    QFETCH(bool, closeProjects);
    // value(0) gives null when no project is open, and the check below then stops the test.
    auto project = dynamic_cast<TestLib::FakeProject *>(SessionManager::projects().value(0));
    QVERIFY(project);
    // After closeAllProjects() the pointer is not used again; the branch that restores the state
    // adds a new project instead.
    if (closeProjects)
        SessionManager::closeAllProjects();
    else
        project->setFiles({});

    runSearch("foo");
    const QStringList projectsOnly = shownSymbols();
    // The global search shows that the model still holds the sources, so an empty result above
    // comes from the scope and not from an empty model.
    m_filter->setSearchScope(SymbolSearcher::SearchGlobal);
    runSearch("fooElsewhere");
    const QStringList global = shownSymbols();

    // The project is restored before the results are compared: a failing QCOMPARE returns at once
    // and would leave the following tests without their project file.
    if (closeProjects)
        SessionManager::addProject(new TestLib::FakeProject("P", {m_projectFile}));
    else
        project->setFiles({m_projectFile});
    QCOMPARE(projectsOnly, QStringList());
    QCOMPARE(global, QStringList{"fooElsewhere"});
}

void tst_SymbolsFindFilter::toolTip_data()
{
    QTest::addColumn<SymbolSearcher::SymbolTypes>("types");
    QTest::addColumn<SymbolSearcher::SearchScope>("scope");
    QTest::addColumn<Core::FindFlags>("flags");
    QTest::addColumn<QString>("firstLines");

    QTest::newRow("global classes and enums")
            << (SymbolSearcher::Classes | SymbolSearcher::Enums) << SymbolSearcher::SearchGlobal
            << Core::FindFlags() << "Scope: All\nTypes: Classes, Enums\n";
    QTest::newRow("projects, every kind, case")
            << allTypes << SymbolSearcher::SearchProjectsOnly
            << Core::FindFlags(Core::FindCaseSensitive)
            << "Scope: Projects\nTypes: Classes, Functions, Enums, Declarations\n";
    // The line for the kinds stays even when there are none, and ends in a space.
    QTest::newRow("no kind")
            << SymbolSearcher::SymbolTypes() << SymbolSearcher::SearchProjectsOnly
            << Core::FindFlags() << "Scope: Projects\nTypes: \n";
}

void tst_SymbolsFindFilter::toolTip()
{
    QFETCH(SymbolSearcher::SymbolTypes, types);
    QFETCH(SymbolSearcher::SearchScope, scope);
    QFETCH(Core::FindFlags, flags);
    QFETCH(QString, firstLines);

    m_filter->setSymbolsToSearch(types);
    m_filter->setSearchScope(scope);
    // The last line is the text IFindFilter itself gives for the flags, so the test does not fix
    // its wording beyond the prefix.
    const QString flagsLine = Core::IFindFilter::descriptionForFindFlags(flags);
    QVERIFY(flagsLine.startsWith("Flags: "));
    QCOMPARE(m_filter->toolTip(flags), firstLines + flagsLine);
}

void tst_SymbolsFindFilter::searchAgainUsesStoredParameters()
{
    m_filter->setSymbolsToSearch(SymbolSearcher::Classes);
    m_filter->setSearchScope(SymbolSearcher::SearchGlobal);
    runSearch("foo");
    // The struct FooInner counts as a class.
    const QStringList first{"FooClass", "FooInner", "FooOther"};
    QCOMPARE(shownSymbols(), first);

    // The widget's state changes after the search started.
    m_filter->setSymbolsToSearch(SymbolSearcher::Functions);
    m_filter->setSearchScope(SymbolSearcher::SearchProjectsOnly);
    // The second round starts from a page that was itself filled by "Search again", so the
    // parameters must survive a repeated search too.
    for (int run = 0; run < 2; ++run) {
        QAbstractButton *again = searchAgainButton();
        QVERIFY(again);
        QVERIFY(again->isEnabled());
        again->click();
        QVERIFY(waitForTasks("Find.Task.Search"));
        // Handles what is still queued when the task ends, before the page is read.
        QCoreApplication::processEvents();
        QCOMPARE(shownSymbols(), first);
    }
}

void tst_SymbolsFindFilter::indexingDisablesFilterAndSearchAgain()
{
    runSearch("foo");
    QAbstractButton *again = searchAgainButton();
    QVERIFY(again && again->isEnabled());

    QSignalSpy enabled(m_filter, &Core::IFindFilter::enabledChanged);
    // The checks that follow run without a wait in between: the filter and the button have to be
    // disabled by the time this call returns.
    CppModelManager::instance()->updateSourceFiles({m_otherFile}, ProgressAlways);
    QVERIFY(!m_filter->isEnabled());
    QVERIFY(!again->isEnabled());
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.at(0).at(0).toBool(), false);

    // Indexing ends through the event loop, which this wait keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(m_filter->isEnabled(), 30000);
    QVERIFY(again->isEnabled());
    QCOMPARE(enabled.count(), 2);
    QCOMPARE(enabled.at(1).at(0).toBool(), true);

    // Tasks of another type leave it alone.
    QFutureInterface<void> other;
    other.reportStarted();
    Core::ProgressManager::addTask(other.future(), "Other", "Test.Task.Other");
    QVERIFY(m_filter->isEnabled());
    other.reportFinished();
    QVERIFY(waitForTasks("Test.Task.Other"));
    QCOMPARE(enabled.count(), 2);
}

void tst_SymbolsFindFilter::activatingHitOpensItsPlace()
{
    // fooMember has no definition in the sources, so Declarations is the kind that finds it.
    m_filter->setSymbolsToSearch(SymbolSearcher::Declarations);
    runSearch("fooMember");
    Core::Internal::SearchResultWidget *page = TestLib::newestSearchPage();
    QVERIFY(page);
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 1);
    const IndexItem::Ptr item = hits.first().userData.value<IndexItem::Ptr>();
    QVERIFY(item);
    QCOMPARE(item->line(), 6);

    // Emits the page's signal directly, as if the user had activated the hit.
    emit page->activated(hits.first());
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), m_projectFile);
    QCOMPARE(editor->currentLine(), 6);
    QCOMPARE(editor->currentColumn(), item->column() + 1);
    // Without an open editor, the null check at the end shows that the second activation opened
    // nothing.
    Core::EditorManager::closeAllEditors(false);

    // A hit without an item opens nothing.
    SearchResultItem bare = hits.first();
    bare.userData = QVariant(QString("not an item"));
    emit page->activated(bare);
    QVERIFY(!Core::EditorManager::currentEditor());
}

// A paused worker gets no results delivered, so no batch would tell it that
// the user removed its search: it would wait in a pool thread for good.
void tst_SymbolsFindFilter::removedPausedSearchEnds()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a single thread in the pool, the task that holds the gate keeps the search's worker
    // from starting.
    pool->setMaxThreadCount(1);
    // The search's worker waits behind this until the search is paused and gone.
    QSemaphore gate;
    pool->start([&gate] { gate.acquire(); });

    // Created before the search starts, so that its end cannot be missed.
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    m_filter->findAll("foo", {});
    Core::Internal::SearchResultWidget *page = TestLib::newestSearchPage();
    QVERIFY(page);
    // The order matters: the search is paused, then its page is removed, and only then may the
    // worker start. It thus meets a future that is already paused and no longer has a page.
    emit page->paused(true);
    Core::SearchResultWindow::instance()->clearContents();
    gate.release();

    const bool ended = QTest::qWaitFor([&finished] {
        for (const QList<QVariant> &arguments : qAsConst(finished)) {
            if (arguments.at(0).value<Core::Id>() == "Find.Task.Search")
                return true;
        }
        return false;
    }, 10000);
    // A search that is still waiting is canceled so that its worker can leave the pool; otherwise
    // waitForDone() below would use up its whole timeout.
    if (!ended)
        Core::ProgressManager::cancelTasks("Find.Task.Search");
    pool->waitForDone(30000);
    // The thread count belongs to the whole process, so it is restored before the last check,
    // which may return early.
    pool->setMaxThreadCount(threads);
    QVERIFY(ended);
}

void tst_SymbolsFindFilter::configWidget_data()
{
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<int>("types");
    QTest::addColumn<SymbolSearcher::SearchScope>("scope");

    // The filter starts with every kind and the project files.
    QTest::newRow("untick classes") << QStringList{"Classes"} << 14
                                    << SymbolSearcher::SearchProjectsOnly;
    QTest::newRow("untick every kind")
            << QStringList{"Classes", "Functions", "Enums", "Declarations"} << 0
            << SymbolSearcher::SearchProjectsOnly;
    QTest::newRow("all files") << QStringList{"All files"} << 15 << SymbolSearcher::SearchGlobal;
    QTest::newRow("all files and back")
            << QStringList{"All files", "Declarations", "Projects only"} << 7
            << SymbolSearcher::SearchProjectsOnly;
}

void tst_SymbolsFindFilter::configWidget()
{
    QFETCH(QStringList, clicked);
    QFETCH(int, types);
    QFETCH(SymbolSearcher::SearchScope, scope);

    // The caller owns the widget, which has no parent here.
    std::unique_ptr<QWidget> widget(m_filter->createConfigWidget());
    QVERIFY(qobject_cast<SymbolsFindFilterConfigWidget *>(widget.get()));
    for (const QString &text : clicked) {
        // Stays null if no button has the text; the check below then names the text in its
        // message.
        QAbstractButton *button = nullptr;
        for (QAbstractButton *candidate : widget->findChildren<QAbstractButton *>()) {
            if (candidate->text() == text)
                button = candidate;
        }
        QVERIFY2(button, qPrintable(text));
        // A click toggles a check box and selects a radio button, so the clicks of a row add up in
        // their order.
        button->click();
    }
    QCOMPARE(int(m_filter->symbolsToSearch()), types);
    QCOMPARE(m_filter->searchScope(), scope);
}

// The find panel makes the widget on first show, after the settings were read.
void tst_SymbolsFindFilter::configWidgetShowsFilterState()
{
    m_filter->setSymbolsToSearch(SymbolSearcher::Functions | SymbolSearcher::Declarations);
    m_filter->setSearchScope(SymbolSearcher::SearchGlobal);
    SymbolsFindFilterConfigWidget widget(m_filter);
    // Collects the texts of the ticked boxes and the selected radio button, so one comparison
    // covers both kinds and scope.
    const auto checked = [&widget] {
        QStringList texts;
        for (QAbstractButton *button : widget.findChildren<QAbstractButton *>()) {
            if (button->isChecked())
                texts << button->text();
        }
        texts.sort();
        return texts;
    };
    QCOMPARE(checked(), (QStringList{"All files", "Declarations", "Functions"}));

    QSettings settings(m_env.dir.filePath("widget.ini"), QSettings::IniFormat);
    // 5 is Classes (1) plus Enums (4). The keys have no "Find" prefix, because readSettings() is
    // called here without an open group.
    settings.setValue("CppSymbols/SymbolsToSearchFor", 5);
    settings.setValue("CppSymbols/SearchScope", 1);
    // The widget exists already, so it has to follow the filter when settings are read again, for
    // instance on a change of session.
    m_filter->readSettings(&settings);
    QCOMPARE(checked(), (QStringList{"All files", "Classes", "Enums"}));

    // 10 is Functions (2) plus Declarations (8): every box and both radio buttons change compared
    // with the state before.
    settings.setValue("CppSymbols/SymbolsToSearchFor", 10);
    settings.setValue("CppSymbols/SearchScope", 0);
    m_filter->readSettings(&settings);
    QCOMPARE(checked(), (QStringList{"Declarations", "Functions", "Projects only"}));
}

void tst_SymbolsFindFilter::softAssertionsForStraySenders()
{
    // Called directly, the slots have no search to act on.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("\"search\""));
    // invokeMethod() returns false if there is no such slot, so the check also notices a renamed
    // one.
    QVERIFY(QMetaObject::invokeMethod(m_filter, "cancel"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("\"search\""));
    QVERIFY(QMetaObject::invokeMethod(m_filter, "setPaused", Q_ARG(bool, true)));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("\"search\""));
    QVERIFY(QMetaObject::invokeMethod(m_filter, "searchAgain"));

    // A finished search has no watcher any more.
    runSearch("foo");
    // The page outlives its search and can still emit signals after the search has ended.
    Core::Internal::SearchResultWidget *page = TestLib::newestSearchPage();
    QVERIFY(page);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("\"watcher\""));
    emit page->cancelled();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("\"watcher\""));
    emit page->paused(true);
}

// The tests use widgets, so the application object this creates has to be a QApplication.
QTEST_MAIN(tst_SymbolsFindFilter)

#include "tst_symbolsfindfilter.moc"
