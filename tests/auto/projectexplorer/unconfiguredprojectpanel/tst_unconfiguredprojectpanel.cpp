/*
 * Checks the panel that asks for kits when a project has none yet: its note on the default kit,
 * its two buttons and keys, and its place in the Projects mode. Each test starts the kit manager
 * anew, puts kits and a project into the wanted state, builds the panel and reads its child
 * widgets, mostly without showing a window. Configuring gives the project a target, which is what
 * decides whether the panel is still offered; cancelling takes the project out of the session. The
 * last test runs the whole path through the mode's tabs.
 */
#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>

#include <projectexplorer/doubletabwidget.h>
#include <projectexplorer/panelfactory.h>
#include <projectexplorer/panelswidget.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/targetsetupwidget.h>
#include <projectexplorer/projectsmode.h>
#include <projectexplorer/target.h>
#include <projectexplorer/unconfiguredprojectpanel.h>

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Searches all levels below the panel for the exact text and returns null if there is no such
// button. The callers use the result at once, so a changed button text ends the test with a crash,
// not a failed comparison.
QPushButton *button(QWidget *panel, const QString &text)
{
    for (QPushButton *b : panel->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Compares only the start, since the rest of the note changes with the kit. Hidden labels are
// found as well, which lets a test ask whether a hint is hidden.
QLabel *labelStartingWith(QWidget *panel, const QString &start)
{
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->text().startsWith(start))
            return label;
    }
    return nullptr;
}

// The mode manager of a test knows no modes and says so.
void expectMode(const char *mode)
{
    // Has to be called before the action that switches the mode. Qt Test also fails the test if
    // the message does not come, so this line checks as well that the switch to that mode was
    // tried.
    QTest::ignoreMessage(QtDebugMsg, QByteArray("Warning, no such mode: \"") + mode + '"');
}

// A project kind that needs its kits chosen while it has no targets.
class UnconfiguredProject : public TestLib::FakeProject
{
public:
    using TestLib::FakeProject::FakeProject;
    // Turns false by itself once a target is added, so configuring the project is enough to
    // withdraw the panel.
    bool requiresConfiguration() const override { return targets().isEmpty(); }
};

// A project that offers or prefers only the kits its predicates accept.
class PickyProject : public TestLib::FakeProject
{
public:
    PickyProject(bool required, bool preferred) : TestLib::FakeProject("app")
    {
        // The tests set this on projects they keep on the stack, and leave it unset on those they
        // create with new and hand to the session manager.
        ownsTree = true;
        // Both predicates ignore the kit and give the same answer for each one. The flags are
        // captured by value, so they outlive the constructor.
        setRequiredKitPredicate([required](const Kit *) { return required; });
        setPreferredKitPredicate([preferred](const Kit *) { return preferred; });
    }
};

// Owns what the Projects mode hands to its plugin.
class ModePlugin : public ExtensionSystem::IPlugin
{
public:
    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
};

} // namespace

// The "Configure Project" panel around the target setup page.
class tst_UnconfiguredProjectPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void notes_data();
    void notes();
    void returnActsOnlyWhenComplete();
    void pageFromProject_data();
    void pageFromProject();
    void noteFollowsDefaultKit();
    void cancelOnLastProject();
    void offeredOnlyWhenRequired();
    void panelInProjectsMode_data();
    void panelInProjectsMode();

private:
    // Declared before the environment that uses its path, so it is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
};

void tst_UnconfiguredProjectPanel::initTestCase()
{
    // Sends the standard locations to test folders, so that the user's own settings are neither
    // read nor changed. It comes before the environment is created.
    QStandardPaths::setTestModeEnabled(true);
    // Makes the images of the library available when it is linked statically;
    // offeredOnlyWhenRequired() loads one of them by its resource path.
    Q_INIT_RESOURCE(projectexplorer);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::TargetSetupEnvironment(m_dir.path()));
}

void tst_UnconfiguredProjectPanel::init()
{
    // The tests add, change and deregister kits, so each one starts from a newly loaded set.
    m_environment->startKitManager();
    m_environment->loadKits();
}

void tst_UnconfiguredProjectPanel::cleanup()
{
    // No event loop runs between the tests, so objects given to deleteLater() are deleted here,
    // while the kit manager still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_environment->stopKitManager();
}

void tst_UnconfiguredProjectPanel::notes_data()
{
    QTest::addColumn<int>("defaultKit");  // 0: none, 1: valid, 2: invalid
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("hint");

    // The project is named a<b>, and the expected text shows it escaped inside the note's own
    // markup.
    QTest::newRow("no-default-kit")
            << 0 << "The project <b>a&lt;b&gt;</b> is not yet configured.<br/>Vortane cannot "
                    "parse the project, because no kit has been set up." << true;
    QTest::newRow("valid")
            << 1 << "The project <b>a&lt;b&gt;</b> is not yet configured.<br/>Vortane uses "
                    "the kit <b>Desktop</b> to parse the project." << false;
    QTest::newRow("invalid")
            << 2 << "The project <b>a&lt;b&gt;</b> is not yet configured.<br/>Vortane uses "
                    "the <b>invalid</b> kit <b>Desktop</b> to parse the project." << true;
}

void tst_UnconfiguredProjectPanel::notes()
{
    QFETCH(int, defaultKit);
    QFETCH(QString, note);
    QFETCH(bool, hint);

    Kit *desktop = KitManager::defaultKit();
    // The pointer is not used again in this row; only the row with a valid kit goes on to change
    // it.
    if (defaultKit == 0)
        KitManager::deregisterKit(desktop);
    if (defaultKit == 1) {
        // The loaded kit has no compiler and counts as invalid. Giving it one makes the "valid"
        // row, while the "invalid" row leaves it as it is.
        auto compiler = new TestLib::TestToolChain("gcc");
        QVERIFY(ToolChainManager::registerToolChain(compiler));
        ToolChainKitInformation::setToolChain(desktop, compiler);
    }

    TestLib::FakeProject project("a<b>");
    project.ownsTree = true;
    TargetSetupPageWrapper panel(&project);
    QLabel *noteLabel = labelStartingWith(&panel, "The project");
    QVERIFY(noteLabel);
    QCOMPARE(noteLabel->text(), note);
    // The panel is never shown, so isVisible() would be false for every label. isHidden() tells
    // whether the label was hidden explicitly, which is what the hint depends on.
    QCOMPARE(!labelStartingWith(&panel, "Please add a kit")->isHidden(), hint);
    // An invalid kit can still be configured; only the lack of any kit disables the button.
    QCOMPARE(button(&panel, "Configure Project")->isEnabled(), defaultKit != 0);

    // The note follows the default kit.
    if (defaultKit == 1) {
        // Taking the compiler away must update the label that is already there, without building
        // the panel again.
        ToolChainKitInformation::setToolChain(desktop, nullptr);
        QVERIFY(noteLabel->text().contains("the <b>invalid</b> kit"));
        QVERIFY(!labelStartingWith(&panel, "Please add a kit")->isHidden());
    }
}

// Like the disabled button: an incomplete page makes no project without targets.
void tst_UnconfiguredProjectPanel::returnActsOnlyWhenComplete()
{
    TestLib::FakeProject project("app");
    project.ownsTree = true;
    TargetSetupPageWrapper panel(&project);
    QPushButton *configure = button(&panel, "Configure Project");
    QVERIFY(configure->isEnabled());

    auto row = panel.findChild<TargetSetupWidget *>();
    QVERIFY(row);
    for (QCheckBox *box : row->findChildren<QCheckBox *>())
        box->setChecked(false);
    QVERIFY(!configure->isEnabled());
    // Return is the key of the main block and Enter that of the keypad, so both are tried. No mode
    // message is expected here, because nothing may be configured.
    QTest::keyClick(&panel, Qt::Key_Return);
    QTest::keyClick(&panel, Qt::Key_Enter);
    QVERIFY(project.targets().isEmpty());

    for (QCheckBox *box : row->findChildren<QCheckBox *>())
        box->setChecked(true);
    QVERIFY(configure->isEnabled());
    // With a kit checked the same key configures the project and switches to the Edit mode, so the
    // message is announced first.
    expectMode("Edit");
    QTest::keyClick(&panel, Qt::Key_Enter);
    QCOMPARE(project.targets().size(), 1);
}

void tst_UnconfiguredProjectPanel::pageFromProject_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("preferred");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("checked");

    // Two kits exist, the loaded one and "Other", so two rows are offered and both are checked.
    QTest::newRow("offered-preferred") << true << true << 2 << 2;
    // Only the default kit, which the page checks when no kit is preferred.
    QTest::newRow("offered-not-preferred") << true << false << 2 << 1;
    QTest::newRow("not-offered") << false << true << 0 << 0;
}

// The page takes the project's kit predicates and leaves scrolling to the mode.
void tst_UnconfiguredProjectPanel::pageFromProject()
{
    QFETCH(bool, required);
    QFETCH(bool, preferred);
    QFETCH(int, rows);
    QFETCH(int, checked);

    TestLib::KitEnvironment::addKit("Other");
    PickyProject project(required, preferred);
    TargetSetupPageWrapper panel(&project);
    const QList<TargetSetupWidget *> widgets = panel.findChildren<TargetSetupWidget *>();
    QCOMPARE(widgets.size(), rows);
    // Counts the rows whose kit is checked, not the rows shown: for "offered-not-preferred" that
    // is 1 of 2.
    const int checkedRows = int(std::count_if(widgets.begin(), widgets.end(),
                                              [](TargetSetupWidget *w) { return w->isKitChecked(); }));
    QCOMPARE(checkedRows, checked);
    QCOMPARE(button(&panel, "Configure Project")->isEnabled(), checked > 0);
    auto scrollArea = panel.findChild<QScrollArea *>();
    QVERIFY(scrollArea);
    // Asks about the scroll area relative to the panel, since the panel itself is not on the
    // screen.
    QVERIFY(!scrollArea->isVisibleTo(&panel));
}

void tst_UnconfiguredProjectPanel::noteFollowsDefaultKit()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other<1>");
    TestLib::FakeProject project("app");
    project.ownsTree = true;
    TargetSetupPageWrapper panel(&project);
    QLabel *noteLabel = labelStartingWith(&panel, "The project");
    QVERIFY(noteLabel);
    QVERIFY(noteLabel->text().contains("<b>Desktop</b>"));
    // The default changes while the panel exists, and the same label must name the new kit, with
    // the markup in its name escaped.
    KitManager::setDefaultKit(other);
    QVERIFY(noteLabel->text().contains("<b>Other&lt;1&gt;</b>"));
}

void tst_UnconfiguredProjectPanel::cancelOnLastProject()
{
    // Created with new and not deleted here: it is handed to the session, and the click on
    // "Cancel" takes it out again.
    auto project = new TestLib::FakeProject("app");
    SessionManager::addProject(project);
    QVERIFY(SessionManager::hasProjects());
    TargetSetupPageWrapper panel(project);

    expectMode("Welcome");
    button(&panel, "Cancel")->click();
    QVERIFY(!SessionManager::hasProjects());
}

void tst_UnconfiguredProjectPanel::offeredOnlyWhenRequired()
{
    registerConfigureProjectPanel();
    PanelFactory *configure = nullptr;
    for (PanelFactory *f : PanelFactory::factories()) {
        if (f->displayName() == "Configure Project")
            configure = f;
    }
    QVERIFY(configure);
    QCOMPARE(configure->priority(), -10);
    TestLib::FakeProject project("app");
    project.ownsTree = true;
    // Having no targets is not enough for the panel to be offered: this project has none either,
    // while UnconfiguredProject, which asks for configuration, does get it in
    // panelInProjectsMode().
    QVERIFY(!configure->supports(&project));

    // The panel sits on a page under its name and icon.
    std::unique_ptr<QWidget> panel(configure->createWidget(&project));
    // Done before the checks, which can leave the function early, so that no factory stays
    // registered for the next test. The configure pointer must not be used after this line.
    PanelFactory::destroyFactories();
    auto page = qobject_cast<PanelsWidget *>(panel.get());
    QVERIFY(page);
    QLayoutItem *iconItem = page->gridLayout()->itemAtPosition(0, 0);
    QLayoutItem *nameItem = page->gridLayout()->itemAtPosition(0, 1);
    QVERIFY(iconItem && nameItem);
    QCOMPARE(qobject_cast<QLabel *>(nameItem->widget())->text(), QString("Configure Project"));
    const QImage icon(":/projectexplorer/images/unconfigured.png");
    QVERIFY(!icon.isNull());
    // Both images are brought to one format first, because going through a pixmap may change the
    // format and QImage compares that too.
    QCOMPARE(qobject_cast<QLabel *>(iconItem->widget())->pixmap()->toImage()
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
             icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Focus given to the page goes on to the panel, which is where the Return and Enter keys are
    // handled.
    QVERIFY(qobject_cast<TargetSetupPageWrapper *>(page->focusProxy()));
}

// After "Configure Project" the Projects mode offers the configured project's
// panels instead of this one; after "Cancel" the project and its panels are gone.
void tst_UnconfiguredProjectPanel::panelInProjectsMode_data()
{
    QTest::addColumn<int>("action"); // 0: Configure Project, 1: Return, 2: Cancel
    QTest::newRow("button") << 0;
    QTest::newRow("return-key") << 1;
    QTest::newRow("cancel") << 2;
}

void tst_UnconfiguredProjectPanel::panelInProjectsMode()
{
    QFETCH(int, action);
    registerConfigureProjectPanel();
    auto other = new PanelFactory;
    other->setDisplayName("Other");
    // The opposite condition to UnconfiguredProject::requiresConfiguration(), so exactly one of
    // the two panels fits the project at a time: this one appears once a target exists.
    other->setSupportsFunction([](Project *p) { return !p->targets().isEmpty(); });
    other->setWidgetFunction([](Project *) { return new QWidget; });
    PanelFactory::registerFactory(other);

    std::unique_ptr<ModePlugin> plugin(new ModePlugin);
    createProjectsMode(plugin.get());
    const QList<ProjectsMode *> modes
            = ExtensionSystem::PluginManager::objectsOfType<ProjectsMode>();
    QCOMPARE(modes.size(), 1);
    QWidget *window = modes.first()->widget();
    auto tabs = window->findChild<DoubleTabWidget *>();
    QVERIFY(tabs);

    auto project = new UnconfiguredProject("app");
    SessionManager::addProject(project);
    QCOMPARE(tabs->subTabs(0), QStringList("Configure Project"));
    // As when the user picks the sub-tab.
    tabs->setCurrentIndex(0, -1);
    // Index 0 may already be current after the project was added. Going through -1 first makes
    // this a real change of the sub-tab.
    tabs->setCurrentIndex(0, 0);
    // A QPointer becomes null when its widget is deleted, so the checks below can tell that the
    // panel is gone without touching freed memory.
    QPointer<TargetSetupPageWrapper> panel = window->findChild<TargetSetupPageWrapper *>();
    QVERIFY(panel);

    if (action == 2) {
        expectMode("Welcome");
        button(panel, "Cancel")->click();
        // The panel has to be gone by the time click() returns; cleanup() has not yet delivered
        // any deferred deletions.
        QVERIFY(!panel);
        QVERIFY(!SessionManager::hasProjects());
        QCOMPARE(tabs->tabCount(), 0);
    } else {
        expectMode("Edit");
        if (action == 1)
            QTest::keyClick(panel.data(), Qt::Key_Return);
        else
            button(panel, "Configure Project")->click();
        QCOMPARE(project->targets().size(), 1);
        // The new target made one panel unsuitable and the other suitable, and the tab must have
        // followed without being selected again.
        QCOMPARE(tabs->subTabs(0), QStringList("Other"));
        QVERIFY(!panel);
        // After "Cancel" the project has already left the session, so only this branch removes it.
        SessionManager::removeProject(project);
    }

    // The mode is shut down first, then its plugin goes, and last the factories that supplied the
    // panels, in the reverse order of the setup.
    shutDownProjectsMode();
    plugin.reset();
    PanelFactory::destroyFactories();
}

QTEST_MAIN(tst_UnconfiguredProjectPanel)

#include "tst_unconfiguredprojectpanel.moc"
