/*
 * Tests the project window, which has a tab for each open project, sub-tabs for that project's
 * panels and a stack that shows the chosen panel. Panels come from test factories registered once
 * for the whole run, and their counters show when the window asks for panels or makes widgets. The
 * init step creates a session and a window for each test. Tests then change the session, the
 * projects or the tabs, and compare the three things that have to agree: tabs, startup project and
 * shown panel. The last test covers the mode that holds the window.
 */
#include <projectexplorer/doubletabwidget.h>
#include <projectexplorer/panelfactory.h>
#include <projectexplorer/projectsmode.h>
#include <projectexplorer/projectwindow.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>

#include <utils/hostosinfo.h>
#include <utils/theme.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::DoubleTabWidget;
using ProjectExplorer::Internal::ProjectWindow;
using TestLib::FakeProject;

namespace {

// Three panels: "Always"; "Targets", for projects with a target; "Empty",
// which applies everywhere but makes no widget. Widgets are labels named
// "<project>/<panel>".
struct TestPanels
{
    // The priorities give the order of the sub-tabs: "Always" is 0, "Targets" 1 and "Empty" 2.
    // Without a target "Targets" drops out and "Empty" moves up to 1, which many checks below rely
    // on.
    TestPanels()
    {
        add(10, "Always", [](Project *) { return true; }, true);
        add(20, "Targets", [](Project *p) { return !p->targets().isEmpty(); }, true);
        add(30, "Empty", [](Project *) { return true; }, false);
    }

    void add(int priority, const QString &name, const PanelFactory::SupportsFunction &supports,
             bool makesWidget)
    {
        auto factory = new PanelFactory;
        factory->setPriority(priority);
        factory->setDisplayName(name);
        // The function is copied into the lambda because the parameter is a reference that ends
        // with this call. The object itself is captured by pointer, so it has to outlive the
        // factories.
        factory->setSupportsFunction([this, supports](Project *project) {
            ++asked;
            return supports(project);
        });
        factory->setWidgetFunction([this, name, makesWidget](Project *project) -> QWidget * {
            // Returns before the counter is raised, so created counts real widgets only.
            if (!makesWidget)
                return nullptr;
            ++created;
            auto label = new QLabel(project->displayName() + QLatin1Char('/') + name);
            // The object name lets shownPanelName tell which project and panel a widget belongs
            // to.
            label->setObjectName(label->text());
            return label;
        });
        PanelFactory::registerFactory(factory);
    }

    int created = 0;
    int asked = 0;
};

QStringList tabNames(const DoubleTabWidget *tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->tabCount(); ++i)
        names << tabs->tabDisplayName(i);
    return names;
}

} // namespace

class tst_ProjectWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tabOrder_data();
    void tabOrder();
    void newTabIsNotCurrent();
    void chosenTabBecomesStartupProject();
    void closingProject_data();
    void closingProject();
    void renameKeepsCurrentTab();
    void lastTargetRemoved_data();
    void lastTargetRemoved();
    void otherProjectLosesLastTarget();
    void panelTakesFocus_data();
    void panelTakesFocus();
    void hidingThePanel_data();
    void hidingThePanel();
    void modeFollowsSession();

private:
    FakeProject *open(const QString &name, const QString &path = QString());
    void addTarget(Project *project);
    // Returns null unless the stack holds exactly one widget: panels that are not shown are kept
    // outside the stack and not on hidden pages of it.
    QWidget *shownPanel() const;
    QString shownPanelName() const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_kits;
    std::unique_ptr<TestPanels> m_panels;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectWindow> m_window;
    // Both pointers lead to children of m_window. They are looked up anew in init and dangle once
    // cleanup has destroyed the window.
    DoubleTabWidget *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
};

void tst_ProjectWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The theme is global and has to be in place before the first window is created, since widgets
    // may ask for it while they are built.
    Utils::setGlobalTheme(new Utils::Theme("test"));
    // Resources linked in from a static library are not registered by themselves; this call makes
    // sure that they are available.
    Q_INIT_RESOURCE(projectexplorer);
    m_kits = std::make_unique<TestLib::KitEnvironment>(m_dir.path());
    m_kits->startKitManager();
    m_kits->loadKits();
    m_panels = std::make_unique<TestPanels>();
}

void tst_ProjectWindow::cleanupTestCase()
{
    // The factories' lambdas point to m_panels, which is still alive here, so they are destroyed
    // while that pointer holds.
    PanelFactory::destroyFactories();
    m_kits.reset();
}

void tst_ProjectWindow::init()
{
    // Only created starts again from 0 for each test. The asked counter runs on, so it is
    // meaningful only against a value noted earlier in the same test.
    m_panels->created = 0;
    m_session = std::make_unique<SessionManager>();
    m_window = std::make_unique<ProjectWindow>();
    m_tabs = m_window->findChild<DoubleTabWidget *>();
    // Limited to direct children so that a stack nested deeper, for example inside a panel, is not
    // taken for the window's own.
    m_stack = m_window->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(m_tabs && m_stack);
}

void tst_ProjectWindow::cleanup()
{
    // The override is global and would change the path order in later tests; it is undone even
    // when a test has failed halfway.
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    SessionManager::closeAllProjects();
    // The projects are closed while the window still listens, and the window goes before the
    // session it follows.
    m_window.reset();
    m_session.reset();
}

// Without a path the project gets one from its name: open("a") uses "/p/a.pro". Adding it does not
// make it the startup project, so tests set that themselves.
FakeProject *tst_ProjectWindow::open(const QString &name, const QString &path)
{
    auto project = new FakeProject(name, {}, path.isEmpty() ? "/p/" + name + ".pro" : path);
    SessionManager::addProject(project);
    return project;
}

void tst_ProjectWindow::addTarget(Project *project)
{
    // Each call makes a kit of its own, so a project can be given several targets.
    project->addTarget(new Target(project, TestLib::KitEnvironment::addKit("Kit")));
}

QWidget *tst_ProjectWindow::shownPanel() const
{
    return m_stack->count() == 1 ? m_stack->currentWidget() : nullptr;
}

QString tst_ProjectWindow::shownPanelName() const
{
    QWidget *panel = shownPanel();
    // Most tests never show the window, and isVisible would then be false for every panel.
    // isVisibleTo asks whether the panel would appear if the window did.
    return panel && panel->isVisibleTo(m_window.get()) ? panel->objectName() : QString();
}

void tst_ProjectWindow::tabOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("caseInsensitivePaths");
    QTest::addColumn<QStringList>("shown");

    // The names differ only in case, so the tie is broken by case, with the capital first. The
    // paths would give the other order, which shows that they are not consulted.
    QTest::newRow("upper-case-first") << QStringList{"app", "App"}
                                      << QStringList{"/a/app.pro", "/b/App.pro"} << false
                                      << QStringList{"App", "app"};
    QTest::newRow("name-before-path") << QStringList{"b", "a"}
                                      << QStringList{"/1/b.pro", "/2/a.pro"} << false
                                      << QStringList{"a", "b"};
    // The two projects named "x" are told apart by showing their paths and are sorted by them. "y"
    // is unique and keeps its name, and its path "/0/y.pro" does not bring it forward.
    QTest::newRow("equal-names-by-path") << QStringList{"x", "x", "y"}
                                         << QStringList{"/b/x.pro", "/a/x.pro", "/0/y.pro"} << false
                                         << QStringList{"/a/x.pro", "/b/x.pro", "y"};
    // Compared by character code, "B" is 66 and "a" is 97, so "/B" comes first. Ignoring case, as
    // in the next row, "a" comes before "b" and the order turns round.
    QTest::newRow("case-sensitive-paths") << QStringList{"x", "x"}
                                          << QStringList{"/a/x.pro", "/B/x.pro"} << false
                                          << QStringList{"/B/x.pro", "/a/x.pro"};
    QTest::newRow("case-insensitive-paths") << QStringList{"x", "x"}
                                            << QStringList{"/B/x.pro", "/a/x.pro"} << true
                                            << QStringList{"/a/x.pro", "/B/x.pro"};
}

void tst_ProjectWindow::tabOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, paths);
    QFETCH(bool, caseInsensitivePaths);
    QFETCH(QStringList, shown);

    if (caseInsensitivePaths)
        Utils::HostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 0; i < names.size(); ++i)
        open(names.at(i), paths.at(i));
    QCOMPARE(tabNames(m_tabs), shown);
    // These projects have no target, so "Targets" is missing, while "Empty" has a sub-tab although
    // it never makes a widget.
    QCOMPARE(m_tabs->subTabs(0), QStringList({"Always", "Empty"}));
}

void tst_ProjectWindow::newTabIsNotCurrent()
{
    FakeProject *b = open("b");
    // An opened project gets a tab, but none is current until there is a startup project, and no
    // panel is made in advance.
    QCOMPARE(m_tabs->currentIndex(), -1);
    QCOMPARE(m_panels->created, 0);

    SessionManager::setStartupProject(b);
    QCOMPARE(m_tabs->currentIndex(), 0);
    QCOMPARE(shownPanelName(), QString("b/Always"));

    // One before and one after the current tab: b stays current and shown.
    open("a");
    FakeProject *c = open("c");
    QCOMPARE(tabNames(m_tabs), QStringList({"a", "b", "c"}));
    // Tab "a" went in before "b" and pushed it from 0 to 1; the current index has to follow the
    // project and not stay at its number.
    QCOMPARE(m_tabs->currentIndex(), 1);
    QCOMPARE(SessionManager::startupProject(), b);
    QCOMPARE(shownPanelName(), QString("b/Always"));
    // Still one widget after three projects: a panel is made when it is first shown.
    QCOMPARE(m_panels->created, 1);

    SessionManager::setStartupProject(c);
    QCOMPARE(m_tabs->currentIndex(), 2);
    QCOMPARE(shownPanelName(), QString("c/Always"));
}

void tst_ProjectWindow::chosenTabBecomesStartupProject()
{
    FakeProject *a = open("a");
    FakeProject *b = open("b");
    SessionManager::setStartupProject(a);
    // Kept to compare the pointer later, since an equal name alone would not rule out a newly made
    // widget.
    QWidget *aPanel = shownPanel();

    // "Empty" makes no widget; the project is still made the startup project.
    m_tabs->setCurrentIndex(1, 1);
    QCOMPARE(SessionManager::startupProject(), b);
    QCOMPARE(m_stack->count(), 0);

    // Back to a: its own sub-tab and the same widget as before.
    m_tabs->setCurrentIndex(0);
    QCOMPARE(SessionManager::startupProject(), a);
    // The sub-tab is remembered for each project: b was left at 1, but a returns to its own 0.
    QCOMPARE(m_tabs->currentSubIndex(), 0);
    QCOMPARE(shownPanel(), aPanel);
    QCOMPARE(shownPanelName(), QString("a/Always"));
    QCOMPARE(m_panels->created, 1);
}

void tst_ProjectWindow::closingProject_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QStringList>("tabsLeft");

    // When the current project closes, the one before it takes over, so closing b of a, b, c gives
    // a. The first has none before it, so closing a gives b. Closing another project leaves the
    // current one alone.
    QTest::newRow("current-middle") << "b" << "b" << "a" << QStringList{"a", "c"};
    QTest::newRow("current-first") << "a" << "a" << "b" << QStringList{"b", "c"};
    QTest::newRow("current-last") << "c" << "c" << "b" << QStringList{"a", "b"};
    QTest::newRow("before-current") << "b" << "a" << "b" << QStringList{"b", "c"};
    QTest::newRow("after-current") << "b" << "c" << "b" << QStringList{"a", "b"};
}

void tst_ProjectWindow::closingProject()
{
    QFETCH(QString, current);
    QFETCH(QString, closed);
    QFETCH(QString, startup);
    QFETCH(QStringList, tabsLeft);

    QMap<QString, Project *> projects;
    for (const QString &name : QStringList{"a", "b", "c"})
        projects.insert(name, open(name));
    SessionManager::setStartupProject(projects.value(current));
    // A QPointer turns null when its widget is deleted, so the test can tell a deleted panel from
    // one that is only hidden.
    QPointer<QWidget> closedPanel;
    // Panels are made on first showing, so the project to be closed is made current for a moment;
    // otherwise it would have no panel whose deletion could be checked.
    if (closed != current) {
        SessionManager::setStartupProject(projects.value(closed));
        closedPanel = shownPanel();
        SessionManager::setStartupProject(projects.value(current));
    } else {
        closedPanel = shownPanel();
    }
    QVERIFY(closedPanel);

    SessionManager::removeProject(projects.value(closed));
    QCOMPARE(tabNames(m_tabs), tabsLeft);
    QVERIFY(!closedPanel);
    QCOMPARE(SessionManager::startupProject()->displayName(), startup);
    // Closing a while b is current moves b from 1 to 0, so the expected index is looked up in the
    // remaining tabs.
    QCOMPARE(m_tabs->currentIndex(), tabsLeft.indexOf(startup));
    QCOMPARE(shownPanelName(), startup + "/Always");
}

void tst_ProjectWindow::renameKeepsCurrentTab()
{
    open("a");
    FakeProject *b = open("b");
    open("c");
    addTarget(b);
    // Called directly to have the window look at the project again now that it has a target, so
    // "Targets" is there to be chosen.
    m_window->projectUpdated(b);
    QCOMPARE(m_tabs->subTabs(1), QStringList({"Always", "Targets", "Empty"}));
    m_tabs->setCurrentIndex(1, 1);
    QWidget *panel = shownPanel();
    QCOMPARE(shownPanelName(), QString("b/Targets"));
    const int created = m_panels->created;

    // The order changes from a, b, c to a, c, z. The current tab has to move from 1 to 2 with its
    // sub-tabs, its chosen sub-tab and the widget already made, and without another project
    // becoming the startup project on the way.
    b->setDisplayName("z");
    QCOMPARE(tabNames(m_tabs), QStringList({"a", "c", "z"}));
    QCOMPARE(m_tabs->currentIndex(), 2);
    QCOMPARE(m_tabs->currentSubIndex(), 1);
    QCOMPARE(m_tabs->subTabs(2), QStringList({"Always", "Targets", "Empty"}));
    QCOMPARE(shownPanel(), panel);
    QCOMPARE(m_panels->created, created);
    QCOMPARE(SessionManager::startupProject(), b);

    // The first tab's name going past the current one leaves the current tab.
    m_tabs->setCurrentIndex(1);
    auto a = static_cast<FakeProject *>(SessionManager::projects().first());
    a->setDisplayName("y");
    QCOMPARE(tabNames(m_tabs), QStringList({"c", "y", "z"}));
    // The tabs were a, c, z with c current at 1. Renaming a to "y" gives c, y, z, so c is now at 0
    // and still shown.
    QCOMPARE(m_tabs->currentIndex(), 0);
    QCOMPARE(shownPanelName(), QString("c/Always"));
}

void tst_ProjectWindow::lastTargetRemoved_data()
{
    QTest::addColumn<int>("shownSubIndex");
    QTest::addColumn<int>("newSubIndex");
    QTest::addColumn<QString>("shown");

    // "Empty" is still there one place further up; "Targets" is gone.
    QTest::newRow("other-panel-stays") << 2 << 1 << QString();
    QTest::newRow("first-panel-stays") << 0 << 0 << "p/Always";
    // The chosen sub-tab itself disappears, so there is nothing to keep and the choice falls back
    // to the first one.
    QTest::newRow("shown-panel-goes") << 1 << 0 << "p/Always";
}

void tst_ProjectWindow::lastTargetRemoved()
{
    QFETCH(int, shownSubIndex);
    QFETCH(int, newSubIndex);
    QFETCH(QString, shown);

    FakeProject *p = open("p");
    addTarget(p);
    // With a second target the first removal below is not the last one, which is the case that
    // must change nothing.
    addTarget(p);
    m_window->projectUpdated(p);
    SessionManager::setStartupProject(p);
    // Visited in every data row so that the "Targets" widget exists before its deletion is
    // checked, even where another sub-tab is shown in the end.
    m_tabs->setCurrentIndex(0, 1);
    QPointer<QWidget> targetsPanel = shownPanel();
    QVERIFY(targetsPanel);
    m_tabs->setCurrentIndex(0, shownSubIndex);

    // A target is left: nothing changes, and the panels are not asked again.
    const int asked = m_panels->asked;
    p->removeTarget(p->targets().first());
    QCOMPARE(m_panels->asked, asked);
    QVERIFY(targetsPanel);
    QCOMPARE(m_tabs->subTabs(0), QStringList({"Always", "Targets", "Empty"}));

    p->removeTarget(p->targets().first());
    QVERIFY(!targetsPanel);
    QCOMPARE(m_tabs->subTabs(0), QStringList({"Always", "Empty"}));
    // The choice follows the panel and not the number: with "Empty" shown at 2, losing "Targets"
    // makes it 1. It has no widget, so the shown name is empty there.
    QCOMPARE(m_tabs->currentSubIndex(), newSubIndex);
    QCOMPARE(shownPanelName(), shown);
}

void tst_ProjectWindow::otherProjectLosesLastTarget()
{
    FakeProject *a = open("a");
    FakeProject *b = open("b");
    addTarget(b);
    SessionManager::setStartupProject(b);
    m_window->projectUpdated(b);
    m_tabs->setCurrentIndex(1, 1);
    QPointer<QWidget> targetsPanel = shownPanel();
    QCOMPARE(shownPanelName(), QString("b/Targets"));

    // Puts b in the background, with "Targets" still remembered as its chosen sub-tab.
    SessionManager::setStartupProject(a);
    QWidget *aPanel = shownPanel();
    b->removeTarget(b->targets().first());

    // b's tab and panels follow; what a shows stays as it is.
    QVERIFY(!targetsPanel);
    QCOMPARE(m_tabs->subTabs(1), QStringList({"Always", "Empty"}));
    QCOMPARE(m_tabs->subTabs(0), QStringList({"Always", "Empty"}));
    QCOMPARE(m_tabs->currentIndex(), 0);
    QCOMPARE(shownPanel(), aPanel);
    QCOMPARE(SessionManager::startupProject(), a);

    m_tabs->setCurrentIndex(1);
    // The remembered sub-tab 1 was "Targets". Left as it was, it would now mean "Empty" and show
    // nothing; it has to fall back to 0.
    QCOMPARE(m_tabs->currentSubIndex(), 0);
    QCOMPARE(shownPanelName(), QString("b/Always"));
}

void tst_ProjectWindow::panelTakesFocus_data()
{
    QTest::addColumn<bool>("windowHasFocus");

    QTest::newRow("window-focused") << true;
    QTest::newRow("elsewhere-focused") << false;
}

// The chosen panel takes the focus only from the window itself.
void tst_ProjectWindow::panelTakesFocus()
{
    QFETCH(bool, windowHasFocus);

    QWidget top;
    auto layout = new QVBoxLayout(&top);
    auto other = new QLineEdit;
    layout->addWidget(other);
    // The layout makes top the parent of the window, and top would delete it as its child although
    // m_window owns it.
    layout->addWidget(m_window.get());
    // The window is the fixture's; give it back before top goes.
    const auto giveBack = qScopeGuard([this] { m_window->setParent(nullptr); });
    top.show();
    QApplication::setActiveWindow(&top);
    // Keyboard focus takes effect only in an active window, so the hasFocus checks would mean
    // nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(&top));

    // No startup project is set, so no panel is showing yet and choosing tab 1 makes b's panel
    // appear for the first time.
    open("a");
    open("b");
    if (windowHasFocus)
        m_window->setFocus();
    else
        other->setFocus();
    m_tabs->setCurrentIndex(1);
    QCOMPARE(shownPanelName(), QString("b/Always"));
    QCOMPARE(shownPanel()->hasFocus(), windowHasFocus);
    QCOMPARE(other->hasFocus(), !windowHasFocus);
}

void tst_ProjectWindow::hidingThePanel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("shutDown");

    // Two projects are open, so the valid indexes are 0 and 1; -1 and 2 lie just outside on either
    // side. The shut-down row does not use its index.
    QTest::newRow("no-tab") << -1 << false;
    QTest::newRow("beyond-tabs") << 2 << false;
    QTest::newRow("shut-down") << 0 << true;
}

void tst_ProjectWindow::hidingThePanel()
{
    QFETCH(int, index);
    QFETCH(bool, shutDown);

    open("a");
    FakeProject *b = open("b");
    SessionManager::setStartupProject(b);
    QWidget *panel = shownPanel();
    QVERIFY(panel);

    if (shutDown) {
        m_window->aboutToShutdown();
    } else {
        // The slot is called by name through the meta-object. The argument types have to match its
        // signature, and a false result means that no such slot was found.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "showProperties",
                                          Q_ARG(int, index), Q_ARG(int, 0)));
    }
    QCOMPARE(m_stack->count(), 0);
    QVERIFY(panel->isHidden());
    // The panel has left the stack's pages but is still its child, so it is hidden and not
    // deleted, and does not turn into a window of its own.
    QCOMPARE(panel->parentWidget(), m_stack);
    // Showing nothing is not a choice of project, so the startup project stays.
    QCOMPARE(SessionManager::startupProject(), b);
}

void tst_ProjectWindow::modeFollowsSession()
{
    // Built while the session is empty, so it starts disabled; from here on it has to follow
    // projects being added and removed.
    ProjectsMode mode(m_window.get());
    QCOMPARE(mode.id(), Core::Id("Project"));
    QCOMPARE(mode.displayName(), QString("Projects"));
    QCOMPARE(mode.priority(), 85);
    QCOMPARE(mode.context(), Core::Context("Project Explorer"));
    QCOMPARE(mode.contextHelpId(), QString("Managing Projects"));
    QCOMPARE(mode.widget(), m_window.get());
    QVERIFY(!mode.isEnabled());

    FakeProject *a = open("a");
    QVERIFY(mode.isEnabled());
    FakeProject *b = open("b");
    SessionManager::removeProject(a);
    // One project is still open. Only the removal of the last one may disable the mode.
    QVERIFY(mode.isEnabled());
    SessionManager::removeProject(b);
    QVERIFY(!mode.isEnabled());
}

QTEST_MAIN(tst_ProjectWindow)

#include "tst_projectwindow.moc"
