/*
 * Drives the popup that picks the active project, kit, build, deploy and run configuration, using
 * fake projects and real kits instead of a running program. Each test opens projects through
 * addProject() and addTarget(), makes a selector with createSelector(), changes something on one
 * side and checks the other: session, lists, summary label, project action or kit area. Session,
 * kit manager and the one project action outlive a single test, so init() and cleanup() reset them
 * around every data row. The selector is a local of the test, so it is gone before cleanup()
 * closes the projects it watches.
 */
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/genericlistwidget.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitareawidget.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/miniprojecttargetselector.h>
#include <projectexplorer/projectlistwidget.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/target.h>
#include <projectexplorer/targetselectordelegate.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>

#include <utils/pathchooser.h>
#include <utils/theme.h>

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::GenericListWidget;
using ProjectExplorer::Internal::KitAreaWidget;
using ProjectExplorer::Internal::ListWidget;
using ProjectExplorer::Internal::MiniProjectTargetSelector;
using ProjectExplorer::Internal::ProjectListWidget;

namespace {

// "Project", "Kit", "Build", "Deploy", "Run" for the shown columns.
QStringList shownColumns(MiniProjectTargetSelector *selector)
{
    // The position in this list has to match the order in which the lists are collected below: the
    // project list first, then the generic lists as the selector holds them, which gives Kit,
    // Build, Deploy, Run.
    static const QStringList titles = {"Project", "Kit", "Build", "Deploy", "Run"};
    QList<ListWidget *> lists;
    lists << selector->findChild<ProjectListWidget *>();
    for (GenericListWidget *list : selector->findChildren<GenericListWidget *>())
        lists << list;
    QStringList result;
    for (int i = 0; i < lists.size(); ++i) {
        // isHidden() asks whether the list itself was hidden, so the answer is right even while
        // the selector has not been shown. isVisible() would be false for every column then.
        if (!lists.at(i)->isHidden())
            result << titles.at(i);
    }
    return result;
}

// The titles of the shown title bars, in column order.
QStringList shownTitles(MiniProjectTargetSelector *selector)
{
    static const QStringList titles = {"Project", "Kit", "Build", "Deploy", "Run"};
    QStringList result;
    // A title bar is recognised by its structure: a direct child of the selector that has a label
    // as its own direct child. The text check drops other widgets that happen to be built the same
    // way.
    for (QWidget *bar : selector->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto label = bar->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar->isHidden() && label && titles.contains(label->text()))
            result << label->text();
    }
    return result;
}

QStringList rowTexts(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Finds the summary by its mouse-accessible links, looking only at labels directly below the
// selector, so labels inside title bars or the kit area are not considered. Callers use the result
// unchecked, so a summary without that flag would crash the tests rather than fail them.
QLabel *summaryLabel(MiniProjectTargetSelector *selector)
{
    for (QLabel *label : selector->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->textInteractionFlags() & Qt::LinksAccessibleByMouse)
            return label;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init() and cleanup() around every
// row of a data-driven test. A slot ending in _data only supplies the rows for the slot of the
// same name; it may use m_dir, which exists from construction on.
class tst_MiniProjectTargetSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void columnsShowWhereAnyProjectHasAChoice_data();
    void columnsShowWhereAnyProjectHasAChoice();
    void columnWidths_data();
    void columnWidths();
    void projectRows_data();
    void projectRows();
    void renamedProjectMovesAndStaysCurrent();
    void configurationRows_data();
    void configurationRows();
    void refillReportsNoChoice();
    void choosingAKitCascades();
    void actionTexts_data();
    void actionTexts();
    void unconfiguredProjectLinksToProjectsMode();
    void toolTipOnlyWhileElided();
    void elidedWithinTheRowMargins_data();
    void elidedWithinTheRowMargins();
    void preferredWidthFollowsEntries();
    void startupProjectCurrentWhenMade();
    void kitListFollowsTargets();
    void activeConfigurationMirrored();
    void arrowsMoveBetweenColumns();
    void summaryLinesKeptForUnconfigured_data();
    void summaryLinesKeptForUnconfigured();
    void escapeIsNoShortcut();
    void kitAreaShowsTheShownTargetsKit();
    void kitAreaDropsARemovedKit();
    void openPopupGrowsButNeverNarrows();
    void openSummaryKeepsItsHeight();
    void pressOutsideIsNotReplayed();
    void kitAreaFollowsMutableValues();
    void quickSwitchHidesAfterRelease_data();
    void quickSwitchHidesAfterRelease();
    void closingKeys_data();
    void closingKeys();
    void targetIconIsCentred();
    void screenshot_data();
    void screenshot();

private:
    TestLib::FakeProject *addProject(const QString &name, const QString &fileName = QString());
    Target *addTarget(Project *project, const QString &kitName, const QStringList &builds = {"Debug"},
                      int runs = 1);
    Kit *kit(const QString &name) const;
    std::unique_ptr<MiniProjectTargetSelector> createSelector();

    // Declared before m_environment, which is built on its path, so the directory is destroyed
    // after the environment.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
    // Registered with the plugin manager by address while the tests run, so it has to be removed
    // there before this object dies.
    DefaultDeployConfigurationFactory m_deployFactory;
    // Shared by all selectors of the run. What one test writes into its properties would be seen
    // by the next if init() did not clear them.
    QAction m_projectAction;
};

// Sets up what lasts for the whole run. Test mode comes first so that standard paths point away
// from the user's own settings, and the theme and resources are in place before any widget is
// made.
void tst_MiniProjectTargetSelector::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Utils::setGlobalTheme(new Utils::Theme("test"));
    // Resources linked in from a static library are registered only when asked for; icons looked
    // up by resource path would be empty otherwise.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
    m_environment = std::make_unique<TestLib::TargetSetupEnvironment>(m_dir.path());
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
}

// Undoes initTestCase() in reverse: the deploy factory leaves the object pool before the
// environment is torn down.
void tst_MiniProjectTargetSelector::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    m_environment.reset();
}

// Gives each row a fresh kit manager with three known kits. They are added after loading, so they
// come on top of whatever loadKits() sets up. The third name contains markup, which shows whether
// texts are escaped before they reach rich text.
void tst_MiniProjectTargetSelector::init()
{
    m_environment->startKitManager();
    m_environment->loadKits();
    for (const QString &name : QStringList({"a", "b", "Desktop kit <b>"}))
        TestLib::KitEnvironment::addKit(name);
    // Static session state: the cascading tests switch it on and leave it on, so it has to be
    // reset here for the tests that follow.
    SessionManager::setCascadeSetActive(false);
    // Setting an invalid QVariant removes a dynamic property, so a value found later was written
    // during the current test.
    m_projectAction.setProperty("heading", QVariant());
    m_projectAction.setProperty("subtitle", QVariant());
    m_projectAction.setProperty("titledAction", QVariant());
    m_projectAction.setToolTip(QString());
}

// Projects close while the kit manager still runs, because their targets refer to its kits.
void tst_MiniProjectTargetSelector::cleanup()
{
    SessionManager::closeAllProjects();
    m_environment->stopKitManager();
}

// Opens a project whose display name and file name may differ. Same-named projects need this: two
// called "App" with file names "App0" and "App1" stay apart by path. Only the path is put together
// here; no file is written.
TestLib::FakeProject *tst_MiniProjectTargetSelector::addProject(const QString &name,
                                                                const QString &fileName)
{
    const QString path = m_dir.filePath((fileName.isEmpty() ? name : fileName) + ".pro");
    auto project = new TestLib::FakeProject(name, {}, path);
    SessionManager::addProject(project);
    return project;
}

// Looks a kit up by display name and gives null if there is none. addTarget() passes the result on
// unchecked, so its kit name has to be one that init() added.
Kit *tst_MiniProjectTargetSelector::kit(const QString &name) const
{
    for (Kit *k : KitManager::kits()) {
        if (k->displayName() == name)
            return k;
    }
    return nullptr;
}

// Builds a target with the given build configurations, one deploy configuration and as many run
// configurations as asked for, all made with the name "app". An empty list of builds gives a
// target without any build configuration.
Target *tst_MiniProjectTargetSelector::addTarget(Project *project, const QString &kitName,
                                                 const QStringList &builds, int runs)
{
    auto target = new Target(project, kit(kitName));
    for (const QString &name : builds)
        target->addBuildConfiguration(new TestLib::FakeBuildConfiguration(target, name));
    target->addDeployConfiguration(
                m_deployFactory.create(target, m_deployFactory.availableCreationIds(target).first()));
    for (int i = 0; i < runs; ++i)
        target->addRunConfiguration(new TestLib::FakeRunConfiguration(target, "app"));
    // Added last, so whoever is told about the new target finds all its configurations in place
    // and sees one change instead of several.
    project->addTarget(target);
    return target;
}

// The selector gets no parent, so the returned pointer is its only owner and it dies at the end of
// the test.
std::unique_ptr<MiniProjectTargetSelector> tst_MiniProjectTargetSelector::createSelector()
{
    return std::make_unique<MiniProjectTargetSelector>(&m_projectAction, nullptr);
}

// The rows describe only the second project; the first one has kit "a", "Debug" and one run
// configuration throughout. The expected summary lists what the hidden columns would have shown,
// so columns and summary lines together make up all five titles.
void tst_MiniProjectTargetSelector::columnsShowWhereAnyProjectHasAChoice_data()
{
    QTest::addColumn<QStringList>("otherBuilds");
    QTest::addColumn<int>("otherRuns");
    QTest::addColumn<bool>("otherHasSecondKit");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("summary");
    // The popup is made when first wanted, when projects may be open already.
    QTest::addColumn<bool>("madeAfterOpening");

    // An empty list of builds means that no second project is opened at all, so the run count and
    // kit flag of this row are not used.
    QTest::newRow("alone") << QStringList() << 0 << false << QStringList()
                           << "Project: <b>first</b><br/>Kit: <b>a</b><br/>Build: <b>Debug</b><br/>"
                              "Deploy: <b>Deploy locally</b><br/>Run: <b>app</b><br/>" << false;
    QTest::newRow("two-projects") << QStringList({"Debug"}) << 1 << false
                                  << QStringList({"Project"})
                                  << "Kit: <b>a</b><br/>Build: <b>Debug</b><br/>"
                                     "Deploy: <b>Deploy locally</b><br/>Run: <b>app</b><br/>"
                                  << false;
    // The startup project still has a single build. The Build column shows because the other
    // project has two, so the layout does not jump when switching between them.
    QTest::newRow("other-has-two-builds") << QStringList({"Debug", "Release"}) << 1 << false
                                          << QStringList({"Project", "Build"})
                                          << "Kit: <b>a</b><br/>Deploy: <b>Deploy locally</b><br/>"
                                             "Run: <b>app</b><br/>" << false;
    // The other project gets target "a" with "Debug" and two run configurations, and target "b"
    // with the defaults. Two projects, two kits and two runs show three columns; each target has
    // one build and one deploy configuration, which stay in the summary.
    QTest::newRow("other-has-two-kits") << QStringList({"Debug"}) << 2 << true
                                        << QStringList({"Project", "Kit", "Run"})
                                        << "Build: <b>Debug</b><br/>"
                                           "Deploy: <b>Deploy locally</b><br/>" << false;
    QTest::newRow("other-has-two-kits-made-after-opening")
            << QStringList({"Debug"}) << 2 << true << QStringList({"Project", "Kit", "Run"})
            << "Build: <b>Debug</b><br/>Deploy: <b>Deploy locally</b><br/>" << true;
}

void tst_MiniProjectTargetSelector::columnsShowWhereAnyProjectHasAChoice()
{
    QFETCH(QStringList, otherBuilds);
    QFETCH(int, otherRuns);
    QFETCH(bool, otherHasSecondKit);
    QFETCH(QStringList, columns);
    QFETCH(QString, summary);
    QFETCH(bool, madeAfterOpening);

    std::unique_ptr<MiniProjectTargetSelector> selector;
    if (!madeAfterOpening)
        selector = createSelector();
    Project *first = addProject("first");
    addTarget(first, "a");
    SessionManager::setStartupProject(first);
    if (!otherBuilds.isEmpty()) {
        Project *other = addProject("other");
        addTarget(other, "a", otherBuilds, otherRuns);
        if (otherHasSecondKit)
            addTarget(other, "b");
    }
    if (madeAfterOpening)
        selector = createSelector();

    // The summary tells the startup project's choices, so the comparisons below only hold if
    // opening the second project has not changed it.
    QCOMPARE(SessionManager::startupProject(), first);
    QCOMPARE(shownColumns(selector.get()), columns);
    // Lists and title bars are separate widgets, so they are checked separately: a column must
    // show or hide both.
    QCOMPARE(shownTitles(selector.get()), columns);
    QCOMPARE(summaryLabel(selector.get())->text(), summary);
}

// A width of -1 stands for a hidden column. The other columns are raised until their sum reaches
// the minimum, or lowered until it fits the maximum.
void tst_MiniProjectTargetSelector::columnWidths_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QVector<int>>("expected");

    // The sum is 570, so 130 are missing. The narrowest column first grows from 120 to 150, using
    // 30, then both grow by half of the remaining 100 and end at 200.
    QTest::newRow("narrowest-grow-together") << QVector<int>{120, 150, 300} << 700 << 1000
                                              << QVector<int>{200, 200, 300};
    // The sum of 1100 is 100 too much. Taking it all from the widest column leaves 500, still
    // wider than the next one, so the others keep their widths.
    QTest::newRow("widest-shrinks") << QVector<int>{600, 300, 200} << 0 << 1000
                                    << QVector<int>{500, 300, 200};
    // One missing pixel cannot be split among three equal columns, so it is not handed out and the
    // sum stays at 300, below the minimum.
    QTest::newRow("remainder-left-over") << QVector<int>{100, 100, 100} << 301 << 1000
                                         << QVector<int>{100, 100, 100};
    // Only 100 and 150 count, 200 short of 450. The first takes 50 to draw level, then both take
    // 75 and reach 225; the -1 entries stay as they are and keep their positions.
    QTest::newRow("hidden-take-nothing") << QVector<int>{-1, 100, -1, 150, -1} << 450 << 1000
                                         << QVector<int>{-1, 225, -1, 225, -1};
    // With no column to share the minimum, nothing may be divided by the number of columns shown,
    // which is zero here.
    QTest::newRow("all-hidden") << QVector<int>{-1, -1} << 700 << 1000 << QVector<int>{-1, -1};
    QTest::newRow("fits") << QVector<int>{300, 400} << 250 << 1000 << QVector<int>{300, 400};
}

void tst_MiniProjectTargetSelector::columnWidths()
{
    QFETCH(QVector<int>, widths);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    QFETCH(QVector<int>, expected);

    // A static function on plain numbers, so no selector, project or font plays a part in the
    // result.
    QCOMPARE(MiniProjectTargetSelector::spreadColumnWidths(widths, minWidth, maxWidth), expected);
}

// The closed column is an index into the names, or -1 to close nothing. Each project's file name
// is its display name followed by that index, which is where "App0.pro" and "App1.pro" come from.
void tst_MiniProjectTargetSelector::projectRows_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("closed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("madeAfterOpening");

    const QString dir = QDir::toNativeSeparators(m_dir.path());
    // Ignoring case, "abc" and "ABC" are equal and come before "Abd". The tie is then broken by
    // case, which puts "ABC" first.
    QTest::newRow("case-insensitive-first") << QStringList({"abc", "ABC", "Abd"}) << -1
                                            << QStringList({"ABC", "abc", "Abd"}) << false;
    QTest::newRow("made-after-opening") << QStringList({"abc", "ABC", "Abd"}) << -1
                                        << QStringList({"ABC", "abc", "Abd"}) << true;
    QTest::newRow("same-names-qualified")
            << QStringList({"App", "App"}) << -1
            << QStringList({"App (" + dir + "/App0.pro)", "App (" + dir + "/App1.pro)"}) << false;
    QTest::newRow("same-names-made-after-opening")
            << QStringList({"App", "App"}) << -1
            << QStringList({"App (" + dir + "/App0.pro)", "App (" + dir + "/App1.pro)"}) << true;
    // Once the other "App" is closed the name is unique again, so the remaining row has to drop
    // its path without being renamed itself.
    QTest::newRow("closing-one-of-two") << QStringList({"App", "App"}) << 0
                                        << QStringList({"App"}) << false;
    // Two of the three are left after closing index 1, so the names still clash and both rows keep
    // their paths.
    QTest::newRow("closing-one-of-three")
            << QStringList({"App", "App", "App"}) << 1
            << QStringList({"App (" + dir + "/App0.pro)", "App (" + dir + "/App2.pro)"}) << false;
}

void tst_MiniProjectTargetSelector::projectRows()
{
    QFETCH(QStringList, names);
    QFETCH(int, closed);
    QFETCH(QStringList, rows);
    QFETCH(bool, madeAfterOpening);

    std::unique_ptr<MiniProjectTargetSelector> selector;
    if (!madeAfterOpening)
        selector = createSelector();
    QList<Project *> projects;
    // The index in the file name gives same-named projects different paths; the list needs these
    // to tell them apart.
    for (int i = 0; i < names.size(); ++i)
        projects << addProject(names.at(i), names.at(i) + QString::number(i));
    if (closed >= 0)
        SessionManager::removeProject(projects.at(closed));
    if (madeAfterOpening)
        selector = createSelector();

    auto list = selector->findChild<ProjectListWidget *>();
    QStringList texts = rowTexts(list);
    // Same-named projects keep an order of their own; compare as a set then.
    if (names.count(names.first()) == names.size())
        texts.sort();
    QCOMPARE(texts, rows);
}

// Sorting a renamed project anew takes its row out and puts it back elsewhere, which can move the
// list's current row on the way. None of this may reach the session as a new startup project.
void tst_MiniProjectTargetSelector::renamedProjectMovesAndStaysCurrent()
{
    auto selector = createSelector();
    TestLib::FakeProject *a = addProject("a");
    addProject("b");
    addProject("c");
    SessionManager::setStartupProject(a);
    auto list = selector->findChild<ProjectListWidget *>();
    // Created after the startup project is set, so it counts only changes that the renaming
    // causes.
    QSignalSpy startupChanges(SessionManager::instance(), &SessionManager::startupProjectChanged);

    a->setDisplayName("z");
    QCOMPARE(rowTexts(list), QStringList({"b", "c", "z"}));
    // "a" was in row 0; as "z" it sorts last, and the current row has to go with it to row 2.
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(SessionManager::startupProject(), a);
    QCOMPARE(startupChanges.count(), 0);

    // A click is a choice again.
    list->setCurrentRow(0);
    QCOMPARE(SessionManager::startupProject()->displayName(), QString("b"));
}

// Current and renamed are indexes into the names in the order given, with -1 for no renaming,
// while currentAfter is a row of the sorted list. Telling these two apart is what the rows are
// about.
void tst_MiniProjectTargetSelector::configurationRows_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("currentAfter");

    // The active entry "abc" is first in the input but second in the list, behind "ABC", so the
    // current row is 1.
    QTest::newRow("sorted") << QStringList({"abc", "ABC", "Abd"}) << 0 << -1 << QString()
                            << QStringList({"ABC", "abc", "Abd"}) << 1;
    // The active entry is the second "x". An equal name is inserted behind the one already there,
    // so it lands in row 1, in front of "y".
    QTest::newRow("equal-name-goes-after") << QStringList({"x", "y", "x"}) << 2 << -1 << QString()
                                           << QStringList({"x", "x", "y"}) << 1;
    // Renaming "a" to "z" moves the active entry from row 0 to row 2.
    QTest::newRow("current-renamed-moves") << QStringList({"a", "b", "c"}) << 0 << 0 << "z"
                                           << QStringList({"b", "c", "z"}) << 2;
    // The active entry is "b" in row 1. Renaming "c" to "0" moves that entry to the front and
    // pushes "b" down to row 2, where the current row has to follow it.
    QTest::newRow("other-renamed-keeps-current") << QStringList({"a", "b", "c"}) << 1 << 2 << "0"
                                                 << QStringList({"0", "a", "b"}) << 2;
}

void tst_MiniProjectTargetSelector::configurationRows()
{
    QFETCH(QStringList, names);
    QFETCH(int, current);
    QFETCH(int, renamed);
    QFETCH(QString, newName);
    QFETCH(QStringList, rows);
    QFETCH(int, currentAfter);

    // Not added to the target, which would make their names unique.
    Target *target = addTarget(addProject("p"), "a", {});
    QList<ProjectConfiguration *> configurations;
    for (const QString &name : names)
        configurations << new TestLib::FakeBuildConfiguration(target, name);

    GenericListWidget list;
    // Connected before the list is filled, so a choice reported by filling, sorting or renaming
    // would be counted as well.
    QSignalSpy choices(&list, &GenericListWidget::changeActiveProjectConfiguration);
    list.setConfigurations(configurations, configurations.at(current));
    if (renamed >= 0)
        configurations.at(renamed)->setDisplayName(newName);

    QCOMPARE(rowTexts(&list), rows);
    QCOMPARE(list.currentRow(), currentAfter);
    QCOMPARE(choices.count(), 0);
    // Picks a row other than the current one, since selecting the current row again changes
    // nothing and sends no signal.
    list.setCurrentRow(currentAfter == 0 ? 1 : 0);
    QCOMPARE(choices.count(), 1);
}

// Refilling a column selects its active entry; that must not cascade to
// other projects as if the user had chosen it.
void tst_MiniProjectTargetSelector::refillReportsNoChoice()
{
    // Without cascading a wrongly reported choice would stay within one project and this test
    // could not see it.
    SessionManager::setCascadeSetActive(true);
    auto selector = createSelector();
    const QStringList kits = {"a", "b", "Desktop kit <b>"};
    Project *first = addProject("first");
    Project *second = addProject("second");
    for (Project *project : {first, second}) {
        for (const QString &kitName : kits)
            addTarget(project, kitName);
    }
    // Targets come in the order they were added, so index 2 is the one for the third kit.
    Target *secondC = second->targets().at(2);
    second->setActiveTarget(secondC);
    SessionManager::setStartupProject(second);
    // Making the second project the startup project fills the kit list with its third kit current.
    // Taken for a choice, that would have cascaded and moved the first project off its first
    // target.
    QCOMPARE(first->activeTarget(), first->targets().at(0));

    // Now the kit list is refilled with the first project's kit "a" current. Reported as a choice,
    // it would switch the second project to its own "a" target.
    SessionManager::setStartupProject(first);
    QCOMPARE(second->activeTarget(), secondC);
    // An active target changed elsewhere is mirrored, not chosen again.
    first->setActiveTarget(first->targets().at(1));
    QCOMPARE(second->activeTarget(), secondC);
}

// The counterpart of refillReportsNoChoice(): a row chosen in the kit list activates that kit's
// target in the startup project and, with cascading on, the target of the same kit in the other
// project.
void tst_MiniProjectTargetSelector::choosingAKitCascades()
{
    SessionManager::setCascadeSetActive(true);
    auto selector = createSelector();
    Project *first = addProject("first");
    addTarget(first, "a");
    Target *firstB = addTarget(first, "b");
    Project *second = addProject("second");
    addTarget(second, "a");
    Target *secondB = addTarget(second, "b");
    SessionManager::setStartupProject(first);

    // The first generic list is the Kit column; Build, Deploy and Run follow at indexes 1 to 3.
    auto kits = selector->findChildren<GenericListWidget *>().first();
    QCOMPARE(rowTexts(kits), QStringList({"a", "b"}));
    kits->setCurrentRow(1);
    QCOMPARE(first->activeTarget(), firstB);
    QCOMPARE(second->activeTarget(), secondB);

    // Choosing a kit changes the active target, so the build list has to be filled again from the
    // new target and have its active configuration current.
    auto builds = selector->findChildren<GenericListWidget *>().at(1);
    QCOMPARE(rowTexts(builds), QStringList({"Debug"}));
    QCOMPARE(builds->currentRow(), 0);
}

void tst_MiniProjectTargetSelector::actionTexts_data()
{
    QTest::addColumn<QStringList>("projects");
    QTest::addColumn<QString>("kitName");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("toolTip");
    // "before" or "after" the projects open, or "never": the button as set
    // up while no popup is made yet.
    QTest::addColumn<QString>("popupMade");

    // The first project opened becomes the startup project and has the file name "App0", so this
    // is the path expected in its tool tip.
    const QString path = QDir::toNativeSeparators(m_dir.filePath("App0.pro"));
    // The heading is a single space, not an empty string. The tool tip puts its own space in front
    // of it, hence the two spaces after the label.
    QTest::newRow("no-project") << QStringList() << QString() << " " << QString()
                                << "<html><nobr><b>Project:</b>  </html>" << "before";
    QTest::newRow("no-project-no-popup") << QStringList() << QString() << " " << QString()
                                         << "<html><nobr><b>Project:</b>  </html>" << "never";
    // Without a target there is no build to name, so the subtitle stays empty and the tool tip
    // ends after the project.
    QTest::newRow("no-target") << QStringList({"App"}) << QString() << "App" << QString()
                               << "<html><nobr><b>Project:</b> App</html>" << "before";
    // The heading carries the name as it is, while the tool tip is rich text and has to escape it.
    // Unescaped, the markup in both names would be interpreted and vanish from the text.
    QTest::newRow("names-escaped")
            << QStringList({"<i>App</i>"}) << "Desktop kit <b>" << "<i>App</i>" << "Debug"
            << "<html><nobr><b>Project:</b> &lt;i&gt;App&lt;/i&gt;<br/>"
               "<b>Kit:</b> Desktop kit &lt;b&gt;<br/><b>Build:</b> Debug<br/>"
               "<b>Deploy:</b> Deploy locally<br/><b>Run:</b> app</html>" << "before";
    // The path line appears only when another open project has the same name; the heading keeps
    // the bare name.
    QTest::newRow("same-names-give-path")
            << QStringList({"App", "App"}) << "a" << "App" << "Debug"
            << "<html><nobr><b>Project:</b> App<br/><b>Path:</b> " + path + "<br/>"
               "<b>Kit:</b> a<br/><b>Build:</b> Debug<br/>"
               "<b>Deploy:</b> Deploy locally<br/><b>Run:</b> app</html>" << "before";
    QTest::newRow("same-names-made-after-opening")
            << QStringList({"App", "App"}) << "a" << "App" << "Debug"
            << "<html><nobr><b>Project:</b> App<br/><b>Path:</b> " + path + "<br/>"
               "<b>Kit:</b> a<br/><b>Build:</b> Debug<br/>"
               "<b>Deploy:</b> Deploy locally<br/><b>Run:</b> app</html>" << "after";
}

void tst_MiniProjectTargetSelector::actionTexts()
{
    QFETCH(QStringList, projects);
    QFETCH(QString, kitName);
    QFETCH(QString, heading);
    QFETCH(QString, subtitle);
    QFETCH(QString, toolTip);
    QFETCH(QString, popupMade);

    std::unique_ptr<MiniProjectTargetSelector> selector;
    // "after" is handled further down, once the projects are open. The static setUpProjectAction()
    // alone has to leave the same texts as a selector does when no project is open.
    if (popupMade == "before")
        selector = createSelector();
    else if (popupMade == "never")
        MiniProjectTargetSelector::setUpProjectAction(&m_projectAction);
    Project *startup = nullptr;
    for (int i = 0; i < projects.size(); ++i) {
        // Every project gets a numbered file name, so equal names still differ by path. Only the
        // first one receives a target and becomes the startup project.
        Project *project = addProject(projects.at(i), "App" + QString::number(i));
        if (!startup)
            startup = project;
    }
    if (!kitName.isEmpty())
        addTarget(startup, kitName);
    if (startup)
        SessionManager::setStartupProject(startup);
    if (popupMade == "after")
        selector = createSelector();

    QCOMPARE(m_projectAction.property("heading").toString(), heading);
    QCOMPARE(m_projectAction.property("subtitle").toString(), subtitle);
    QCOMPARE(m_projectAction.toolTip(), toolTip);
    QCOMPARE(m_projectAction.property("titledAction").toBool(), true);
}

void tst_MiniProjectTargetSelector::unconfiguredProjectLinksToProjectsMode()
{
    // Claims to need configuration and never gets a target, which is the state a project is in
    // before any kit was chosen for it.
    class UnconfiguredProject : public TestLib::FakeProject
    {
    public:
        using FakeProject::FakeProject;
        bool requiresConfiguration() const override { return true; }
    };

    auto selector = createSelector();
    auto project = new UnconfiguredProject("<b>raw</b>", {}, m_dir.filePath("raw.pro"));
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);

    QCOMPARE(m_projectAction.property("subtitle").toString(), QString("Unconfigured"));
    const QString summary = summaryLabel(selector.get())->text();
    // The summary is rich text, so the markup in the project's name has to arrive escaped, inside
    // the bold tags that the message itself adds.
    QVERIFY2(summary.contains("The project <b>&lt;b&gt;raw&lt;/b&gt;</b> is not yet configured"),
             qPrintable(summary));
    QVERIFY(summary.contains("<a href=\"projectmode\">Projects mode</a>"));

    // Shown first, as otherwise the check that following the link hides the popup would hold
    // without anything happening.
    selector->show();
    QVERIFY(selector->isVisible());
    // Sending the label's signal stands in for a click on the link, whose position in the text
    // would depend on the font.
    emit summaryLabel(selector.get())->linkActivated("projectmode");
    QVERIFY(!selector->isVisible());
}

void tst_MiniProjectTargetSelector::toolTipOnlyWhileElided()
{
    const QString longName = "a configuration with a name far too long for a narrow column";
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {longName, "short"});

    GenericListWidget list;
    list.setConfigurations({target->buildConfigurations().at(0),
                            target->buildConfigurations().at(1)}, nullptr);
    list.resize(120, 200);
    // Whether a text is elided is found out while its row is painted, and that is when the tool
    // tip is set. grab() paints the list without a window on screen.
    list.grab();
    // value(0) gives null for an empty result, so a missing row fails the check below instead of
    // reading past the end.
    QListWidgetItem *longItem = list.findItems(longName, Qt::MatchExactly).value(0);
    QListWidgetItem *shortItem = list.findItems("short", Qt::MatchExactly).value(0);
    QVERIFY(longItem && shortItem);
    QCOMPARE(longItem->toolTip(), longName);
    QCOMPARE(shortItem->toolTip(), QString());

    // Forty pixels beyond the text are enough for the row's margins, so the name fits and the next
    // painting has to take the old tool tip away again.
    list.resize(list.fontMetrics().horizontalAdvance(longName) + 40, 200);
    list.grab();
    QCOMPARE(longItem->toolTip(), QString());
}

void tst_MiniProjectTargetSelector::elidedWithinTheRowMargins_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("elided");

    // Six pixels stay free at either side of the text.
    QTest::newRow("twelve-more-fits") << 12 << false;
    QTest::newRow("eleven-more-elides") << 11 << true;
}

// Calls the delegate directly with a rectangle measured to the pixel, which leaves out the list's
// frame, scroll bar and viewport. The tool tip shows whether the text was elided.
void tst_MiniProjectTargetSelector::elidedWithinTheRowMargins()
{
    QFETCH(int, room);
    QFETCH(bool, elided);

    GenericListWidget list;
    list.addItem("a name of some width");
    QStyleOptionViewItem option;
    option.font = list.font();
    option.palette = list.palette();
    option.rect = QRect(0, 0, QFontMetrics(option.font).horizontalAdvance("a name of some width")
                        + room, 30);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter(&image);
    list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
    QCOMPARE(list.item(0)->toolTip().isEmpty(), !elided);
    // Every row is 30 pixels high, whatever the text.
    QCOMPARE(list.itemDelegate()->sizeHint(option, list.model()->index(0, 0)).height(), 30);
}

// The preferred width is the widest text plus the room around it, and it
// shrinks with the entries.
void tst_MiniProjectTargetSelector::preferredWidthFollowsEntries()
{
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {"a much longer build configuration", "short"});
    ProjectConfiguration *wide = target->buildConfigurations().at(0);
    ProjectConfiguration *narrow = target->buildConfigurations().at(1);

    GenericListWidget list;
    // Worked out from the style on its own, then compared with entryPadding(), so the widths below
    // do not merely repeat the list's own calculation.
    const int padding = 2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list)
            + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) + 10;
    QCOMPARE(list.entryPadding(), padding);
    const auto widthOf = [&list, padding](ProjectConfiguration *pc) {
        return list.fontMetrics().horizontalAdvance(pc->displayName()) + padding;
    };
    list.setConfigurations({wide, narrow}, narrow);
    QCOMPARE(list.preferredWidth(), widthOf(wide));
    // Removing the widest entry has to bring the width down to the next widest. A maximum that is
    // only ever raised would keep the old value.
    list.removeConfiguration(wide);
    QCOMPARE(list.preferredWidth(), widthOf(narrow));
    list.setConfigurations({wide}, wide);
    QCOMPARE(list.preferredWidth(), widthOf(wide));
    list.setConfigurations({narrow}, narrow);
    QCOMPARE(list.preferredWidth(), widthOf(narrow));
    // An empty list asks for no width at all, not for the padding alone.
    list.setConfigurations({}, nullptr);
    QCOMPARE(list.preferredWidth(), 0);

    // Likewise for the projects, measured by the texts they show.
    auto selector = createSelector();
    addProject("a project with a long name");
    auto projects = selector->findChild<ProjectListWidget *>();
    const int wideProject = projects->fontMetrics().horizontalAdvance("a project with a long name")
            + padding;
    QCOMPARE(projects->preferredWidth(), wideProject);
    // The last project is the one just added, so "p" remains and the width falls back to its short
    // name.
    SessionManager::removeProject(SessionManager::projects().last());
    QCOMPARE(projects->preferredWidth(), projects->fontMetrics().horizontalAdvance("p") + padding);
}

// The startup project is set before the selector exists, so no signal will announce it; the
// selector has to read it when it is made.
void tst_MiniProjectTargetSelector::startupProjectCurrentWhenMade()
{
    addProject("a");
    Project *b = addProject("b");
    addProject("c");
    SessionManager::setStartupProject(b);
    auto selector = createSelector();
    auto list = selector->findChild<ProjectListWidget *>();
    QCOMPARE(rowTexts(list), QStringList({"a", "b", "c"}));
    QCOMPARE(list->currentRow(), 1);
}

void tst_MiniProjectTargetSelector::kitListFollowsTargets()
{
    auto selector = createSelector();
    Project *project = addProject("p");
    addTarget(project, "b");
    SessionManager::setStartupProject(project);
    // This project's target must not show up in the kit list, which holds only the targets of the
    // startup project.
    Project *other = addProject("other");
    addTarget(other, "a");
    auto kits = selector->findChildren<GenericListWidget *>().first();
    QCOMPARE(rowTexts(kits), QStringList({"b"}));

    // The new target "a" sorts in front of "b" but does not become active, so the current row
    // moves from 0 to 1 with the entry it belongs to.
    Target *added = addTarget(project, "a");
    QCOMPARE(rowTexts(kits), QStringList({"a", "b"}));
    QCOMPARE(kits->currentRow(), 1);
    project->removeTarget(added);
    QCOMPARE(rowTexts(kits), QStringList({"b"}));
}

// A change made elsewhere moves the current row; it is no choice of the user.
void tst_MiniProjectTargetSelector::activeConfigurationMirrored()
{
    auto selector = createSelector();
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {"Debug", "Release"}, 2);
    SessionManager::setStartupProject(project);
    const QList<GenericListWidget *> lists = selector->findChildren<GenericListWidget *>();
    GenericListWidget *builds = lists.at(1);
    GenericListWidget *runs = lists.at(3);
    // The spies start after the startup project is set, so they do not see the lists being filled.
    QSignalSpy buildChoices(builds, &GenericListWidget::changeActiveProjectConfiguration);
    QSignalSpy runChoices(runs, &GenericListWidget::changeActiveProjectConfiguration);

    target->setActiveBuildConfiguration(target->buildConfigurations().at(1));
    QCOMPARE(builds->currentItem()->text(), QString("Release"));
    target->setActiveRunConfiguration(target->runConfigurations().at(1));
    // Both run configurations were made with the same name, so the row is identified by the
    // configuration pointer stored with the item instead of by its text.
    QCOMPARE(runs->currentItem()->data(Qt::UserRole).value<ProjectConfiguration *>(),
             target->runConfigurations().at(1));
    QCOMPARE(buildChoices.count(), 0);
    QCOMPARE(runChoices.count(), 0);
    QCOMPARE(m_projectAction.property("subtitle").toString(), QString("Release"));
}

void tst_MiniProjectTargetSelector::arrowsMoveBetweenColumns()
{
    auto selector = createSelector();
    Project *project = addProject("p");
    addTarget(project, "a", {"Debug", "Release"}, 2);
    addTarget(project, "b");
    SessionManager::setStartupProject(project);
    const QList<GenericListWidget *> lists = selector->findChildren<GenericListWidget *>();
    GenericListWidget *kits = lists.at(0);
    GenericListWidget *builds = lists.at(1);
    GenericListWidget *runs = lists.at(3);
    // Deploy has a single entry and is hidden, so going right from Build has to skip it and land
    // on Run.
    QCOMPARE(shownColumns(selector.get()), QStringList({"Kit", "Build", "Run"}));
    selector->show();
    // focusWidget() names the child that has or would get the focus, so the checks do not depend
    // on the window being activated by the platform.
    QCOMPARE(selector->focusWidget(), kits);

    QTest::keyClick(kits, Qt::Key_Right);
    QCOMPARE(selector->focusWidget(), builds);
    QTest::keyClick(builds, Qt::Key_Right);
    QCOMPARE(selector->focusWidget(), runs);
    QTest::keyClick(runs, Qt::Key_Left);
    QCOMPARE(selector->focusWidget(), builds);
    // Other keys keep their meaning: Down chooses the next row.
    QTest::keyClick(builds, Qt::Key_Down);
    // The row reached with Down takes effect at once; no further key is needed to make it the
    // active build.
    QCOMPARE(project->activeTarget()->activeBuildConfiguration()->displayName(),
             QString("Release"));
}

void tst_MiniProjectTargetSelector::summaryLinesKeptForUnconfigured_data()
{
    QTest::addColumn<bool>("unconfiguredOpen");
    QTest::addColumn<int>("lines");

    // Project, Kit and Build are shown: Deploy and Run take two lines.
    QTest::newRow("configured") << false << 2;
    // The message about an unconfigured project needs three lines. They are kept free as soon as
    // such a project is open, even though the startup project needs only two.
    QTest::newRow("unconfigured-open") << true << 3;
}

void tst_MiniProjectTargetSelector::summaryLinesKeptForUnconfigured()
{
    QFETCH(bool, unconfiguredOpen);
    QFETCH(int, lines);

    class UnconfiguredProject : public TestLib::FakeProject
    {
    public:
        using FakeProject::FakeProject;
        bool requiresConfiguration() const override { return true; }
    };

    auto selector = createSelector();
    Project *project = addProject("p");
    addTarget(project, "a", {"Debug", "Release"});
    addTarget(project, "b");
    SessionManager::setStartupProject(project);
    // Either way a second project is opened, so the same columns show in both rows and only the
    // need for configuration makes the difference.
    if (unconfiguredOpen)
        SessionManager::addProject(new UnconfiguredProject("raw", {}, m_dir.filePath("raw.pro")));
    else
        addProject("q");
    QCOMPARE(shownColumns(selector.get()), QStringList({"Project", "Kit", "Build"}));

    selector->show();
    QLabel *summary = summaryLabel(selector.get());
    // The height is whole text lines plus the label's margin above and below.
    QCOMPARE(summary->height(), lines * summary->fontMetrics().height() + 2 * summary->margin());
}

// Escape must reach the popup as a key press rather than some shortcut.
void tst_MiniProjectTargetSelector::escapeIsNoShortcut()
{
    auto selector = createSelector();
    QKeyEvent escape(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // A key event starts out accepted. Clearing that first means it can only be accepted
    // afterwards if the selector did it.
    escape.ignore();
    QVERIFY(QApplication::sendEvent(selector.get(), &escape));
    QVERIFY(escape.isAccepted());
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier);
    other.ignore();
    QApplication::sendEvent(selector.get(), &other);
    // Other keys are left alone, so shortcuts that use them still work while the popup is open.
    QVERIFY(!other.isAccepted());
}

void tst_MiniProjectTargetSelector::kitAreaShowsTheShownTargetsKit()
{
    // The kit area offers editors only for values marked as mutable in the kit. Here kit "b" has
    // one and kit "a" has none.
    kit("b")->setMutable(SysRootKitInformation::id(), true);
    auto selector = createSelector();
    Project *project = addProject("p");
    addTarget(project, "a");
    Target *withEditor = addTarget(project, "b");
    SessionManager::setStartupProject(project);
    auto area = selector->findChild<KitAreaWidget *>();
    QVERIFY(area->isHidden());

    project->setActiveTarget(withEditor);
    // Replaced labels are only scheduled for deletion and stay children until then. With no event
    // loop running, the deletions are carried out here so that old labels are not counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!area->isHidden());
    QCOMPARE(area->findChildren<QLabel *>().size(), 1);
}

// A target that builds keeps going without its kit; the editors of the
// removed kit must go with it.
void tst_MiniProjectTargetSelector::kitAreaDropsARemovedKit()
{
    Kit *k = kit("b");
    k->setMutable(SysRootKitInformation::id(), true);
    QWidget popup;
    auto area = new KitAreaWidget(&popup);
    area->setKit(k);
    QCOMPARE(area->findChildren<QLabel *>().size(), 1);
    QVERIFY(!area->isHidden());
    // Removing a different kit must leave the editors of the shown one in place.
    KitManager::deregisterKit(kit("Desktop kit <b>"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(area->findChildren<QLabel *>().size(), 1);

    // From here on the test no longer touches this kit; the area must not hold on to it either.
    KitManager::deregisterKit(k);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(area->findChildren<QLabel *>().size(), 0);
    // The path chooser belongs to the sysroot editor, so the editing widget has to go along with
    // its label.
    QCOMPARE(area->findChildren<Utils::PathChooser *>().size(), 0);
    QVERIFY(area->isHidden());
    // Another kit's change does not reach for the removed one.
    kit("a")->setMutable(SysRootKitInformation::id(), true);
    QVERIFY(area->isHidden());
}

// Laid out afresh when shown; while open it follows its contents, but only
// ever wider.
void tst_MiniProjectTargetSelector::openPopupGrowsButNeverNarrows()
{
    auto selector = createSelector();
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {"Debug", "Release"});
    SessionManager::setStartupProject(project);
    selector->show();
    // The reference for the last check: a popup laid out afresh for "Debug" and "Release" has to
    // come back to exactly this width.
    const int shownWidth = selector->width();

    BuildConfiguration *debug = target->buildConfigurations().first();
    // Two hundred wide letters make the build column ask for far more room than it had.
    debug->setDisplayName(QString(200, QLatin1Char('w')));
    // Layout changes are posted as events. Without an event loop they have to be delivered by hand
    // before the new width can be read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int wideWidth = selector->width();
    QVERIFY2(wideWidth > shownWidth, qPrintable(QString::number(wideWidth)));

    debug->setDisplayName("Debug");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(selector->width(), wideWidth);
    selector->hide();
    selector->show();
    QCOMPARE(selector->width(), shownWidth);
}

// One line per hidden column; while open the summary does not shrink.
void tst_MiniProjectTargetSelector::openSummaryKeepsItsHeight()
{
    auto selector = createSelector();
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {"Debug", "Release"});
    SessionManager::setStartupProject(project);
    QLabel *summary = summaryLabel(selector.get());
    const auto linesHigh = [summary](int lines) {
        return lines * summary->fontMetrics().height() + 2 * summary->margin();
    };
    selector->show();
    // One project, one kit and one deploy and run configuration each leave only the Build column
    // showing, so four lines go to the summary.
    QCOMPARE(summary->height(), linesHigh(4));

    target->addRunConfiguration(new TestLib::FakeRunConfiguration(target, "tool"));
    QCOMPARE(shownColumns(selector.get()), QStringList({"Build", "Run"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The second run configuration brings up the Run column and leaves three summary lines, but
    // the open popup keeps the room for four. Only showing it again brings the height down.
    QCOMPARE(summary->height(), linesHigh(4));
    selector->hide();
    selector->show();
    QCOMPARE(summary->height(), linesHigh(3));
}

// A press outside closes the popup; replayed, it would reopen it through the
// project button.
void tst_MiniProjectTargetSelector::pressOutsideIsNotReplayed()
{
    auto selector = createSelector();
    selector->show();
    QVERIFY(!selector->testAttribute(Qt::WA_NoMouseReplay));
    // The negative position lies outside the popup, whose own coordinates start at zero.
    QTest::mousePress(selector.get(), Qt::LeftButton, Qt::NoModifier, QPoint(-10, -10));
    QVERIFY(selector->testAttribute(Qt::WA_NoMouseReplay));
}

// Follows one kit while a value becomes mutable, changes and becomes fixed again. The area has to
// add, refresh and remove its editor without setKit() being called again.
void tst_MiniProjectTargetSelector::kitAreaFollowsMutableValues()
{
    const auto deleteLabelsNow = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    Kit *k = kit("a");
    QWidget popup;
    auto area = new KitAreaWidget(&popup);
    area->setKit(k);
    QVERIFY(area->isHidden());

    k->setMutable(SysRootKitInformation::id(), true);
    deleteLabelsNow();
    QVERIFY(!area->isHidden());
    QCOMPARE(area->findChildren<QLabel *>().size(), 1);
    // Turns null when the label is deleted, which tells an editor refreshed in place from one that
    // was removed and built again.
    QPointer<QLabel> label = area->findChild<QLabel *>();

    // A changed value refreshes the editor in place.
    SysRootKitInformation::setSysRoot(k, Utils::FileName::fromString("/opt/root"));
    deleteLabelsNow();
    QVERIFY(label);

    k->setMutable(SysRootKitInformation::id(), false);
    deleteLabelsNow();
    QVERIFY(!label);
    QVERIFY(area->isHidden());

    // No kit only drops the editors.
    k->setMutable(SysRootKitInformation::id(), true);
    // Clearing the kit does not touch the area's visibility: it was showing for the mutable value
    // and is still not hidden afterwards.
    area->setKit(nullptr);
    deleteLabelsNow();
    QVERIFY(!area->isHidden());
}

void tst_MiniProjectTargetSelector::quickSwitchHidesAfterRelease_data()
{
    QTest::addColumn<int>("releaseAfter");
    QTest::addColumn<bool>("hidesAtRelease");

    // The hide waits until 800 ms after the last press, then 50 ms more.
    QTest::newRow("released-at-once") << 0 << false;
    // At 850 ms the waiting time has passed, so nothing is left to wait for and the release itself
    // hides the popup.
    QTest::newRow("released-late") << 850 << true;
}

void tst_MiniProjectTargetSelector::quickSwitchHidesAfterRelease()
{
    QFETCH(int, releaseAfter);
    QFETCH(bool, hidesAtRelease);

    auto selector = createSelector();
    Project *project = addProject("p");
    Target *target = addTarget(project, "a", {"Debug", "Profile", "Release"});
    SessionManager::setStartupProject(project);
    // With Build as the only column showing, each further nextOrShow() steps through the builds.
    QCOMPARE(shownColumns(selector.get()), QStringList({"Build"}));

    // The first call only shows the popup and leaves "Debug" active. The next two go on to
    // "Profile" and "Release", and the one after that wraps round to "Debug".
    selector->nextOrShow();
    QVERIFY(selector->isVisible());
    QCOMPARE(target->activeBuildConfiguration()->displayName(), QString("Debug"));
    selector->nextOrShow();
    selector->nextOrShow();
    QCOMPARE(target->activeBuildConfiguration()->displayName(), QString("Release"));
    QElapsedTimer sinceLastPress;
    selector->nextOrShow();
    sinceLastPress.start();
    QCOMPARE(target->activeBuildConfiguration()->displayName(), QString("Debug"));
    QVERIFY(selector->isVisible());

    if (releaseAfter > 0)
        QTest::qWait(releaseAfter);
    // As a platform reports it: the modifier still held in the event's state.
    QTest::keyRelease(selector.get(), Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(selector->isVisible(), !hidesAtRelease);
    // Keeps the event loop running so that the hide timer can fire; the three seconds are only an
    // upper limit for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(!selector->isVisible(), 3000);
    const qint64 hiddenAfter = sinceLastPress.elapsed();
    // Holds for both rows: an early release is delayed until then, and a late one comes only after
    // 850 ms anyway.
    QVERIFY2(hiddenAfter >= 850, qPrintable(QString::number(hiddenAfter)));
}

void tst_MiniProjectTargetSelector::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hides");

    QTest::newRow("escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("return") << int(Qt::Key_Return) << true;
    QTest::newRow("enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    // An ordinary letter shows that it is these particular keys that close the popup, not every
    // key press.
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void tst_MiniProjectTargetSelector::closingKeys()
{
    QFETCH(int, key);
    QFETCH(bool, hides);

    auto selector = createSelector();
    addTarget(addProject("p"), "a");
    selector->show();
    QTest::keyClick(selector.get(), Qt::Key(key));
    QCOMPARE(selector->isVisible(), !hides);
}

void tst_MiniProjectTargetSelector::targetIconIsCentred()
{
    QPixmap small(16, 16);
    small.fill(Qt::red);
    const QIcon icon = MiniProjectTargetSelector::centeredTargetIcon(QIcon(small), QIcon());
    // Positions and sizes below are in logical pixels and are multiplied by this ratio, as the
    // image holds device pixels. At a ratio of 2, the point 8 is read at 16.
    const qreal ratio = qApp->devicePixelRatio();
    const QPixmap pixmap = icon.pixmap(32);
    QCOMPARE(pixmap.size(), QSize(32, 32) * ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QImage image = pixmap.toImage();
    // The 16 logical pixels sit in the middle: 8 from each edge.
    QCOMPARE(image.pixelColor(QPoint(7, 7) * ratio).alpha(), 0);
    QCOMPARE(image.pixelColor(QPoint(8, 8) * ratio), QColor(Qt::red));
    // The 16 pixels cover 8 to 23, so 23 is the last red one and 24 is transparent again. Checking
    // both ends catches an icon that is off by one pixel.
    QCOMPARE(image.pixelColor(QPoint(23, 23) * ratio), QColor(Qt::red));
    QCOMPARE(image.pixelColor(QPoint(24, 24) * ratio).alpha(), 0);
}

void tst_MiniProjectTargetSelector::screenshot_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("dark") << "dark";
}

// Paints the popup under a real theme and checks its geometry and the legibility of the summary.
// It replaces the global theme and does not put it back, which no other test notices because this
// one is declared last.
void tst_MiniProjectTargetSelector::screenshot()
{
    QFETCH(QString, theme);

    Q_INIT_RESOURCE(themes);
    auto loaded = new Utils::Theme(theme);
    QSettings themeFile(":/themes/" + theme + ".orbelintheme", QSettings::IniFormat);
    loaded->readSettings(themeFile);
    // Set before the selector is made, so the widgets are both built and painted with this theme.
    Utils::setGlobalTheme(loaded);

    auto selector = createSelector();
    Project *app = addProject("app");
    addTarget(app, "Desktop kit <b>", {"Debug", "Release"});
    addTarget(app, "a");
    addProject("App");
    SessionManager::setStartupProject(app);

    selector->show();
    // The window has to be exposed before it is grabbed, so that layout and first painting are
    // done.
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    const QImage shot = selector->grab().toImage();
    // The picture is kept in the temporary directory and lasts only as long as that does.
    const QString shotPath = m_dir.filePath("kitselector-" + theme + ".png");
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "Kit selector picture:" << shotPath;

    QCOMPARE(shownColumns(selector.get()), QStringList({"Project", "Kit", "Build"}));
    auto projects = selector->findChild<ProjectListWidget *>();
    QCOMPARE(rowTexts(projects), QStringList({"App", "app"}));
    QVERIFY(projects->isVisible());
    // No layout manager: the columns stand side by side below the summary.
    auto kits = selector->findChildren<GenericListWidget *>().first();
    // A single pixel separates one column from the next, and all columns start at the same height.
    QCOMPARE(kits->x(), projects->x() + projects->width() + 1);
    QCOMPARE(kits->y(), projects->y());
    QVERIFY(projects->width() >= 100);
    QVERIFY(selector->height() >= 210);
    QLabel *summary = summaryLabel(selector.get());
    QCOMPARE(summary->text(), QString("Deploy: <b>Deploy locally</b><br/>Run: <b>app</b><br/>"));
    // Its text stands out from its dark background in either theme.
    int brightest = 0;
    // The label is a direct child of the selector, so its geometry is already in the coordinates
    // of the picture taken.
    const QRect summaryRect = summary->geometry();
    for (int y = summaryRect.top(); y <= summaryRect.bottom(); ++y) {
        for (int x = summaryRect.left(); x <= summaryRect.right(); ++x)
            brightest = qMax(brightest, qGray(shot.pixel(x, y)));
    }
    // Gray values run from 0 to 255. One pixel of at least 150 is enough, since only the text can
    // be that bright on a dark background; dark text would leave the maximum low.
    QVERIFY2(brightest >= 150, qPrintable(QString::number(brightest)));
}

// Pixmaps follow the pixel ratio, as the program's start-up asks for.
int main(int argc, char *argv[])
{
    // Writing main() out instead of using QTEST_MAIN gives a place to set this before the
    // application exists. targetIconIsCentred() counts on it, as it expects pixmaps in device
    // pixels.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    // Made after the application and destroyed before it, because the test object holds a QAction
    // as a member.
    tst_MiniProjectTargetSelector test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_miniprojecttargetselector.moc"
