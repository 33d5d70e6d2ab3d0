/*
 * Drives a TargetSettingsPanelWidget by changing a fake project's targets and kits, then reads the
 * panel's tabs, menus, pages and message boxes back through findChild(). The factories put into
 * the plugin manager's object pool for the whole run decide which configurations can be copied.
 * init() gives each test a fresh kit manager, a fixed set of kits and an empty project; cleanup()
 * drops the project before the kit manager stops. Tests fill the project through addTarget(),
 * before or after the panel exists, since the panel must follow both. Copy, change and remove act
 * on the tab whose index was last passed to the panel's menuShown slot, so those tests invoke it
 * first.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/panelswidget.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/targetselector.h>
#include <projectexplorer/targetsettingspanel.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/dialoganswerer.h>
#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>

#include <utils/theme.h>

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::TargetSelector;
using ProjectExplorer::Internal::TargetSettingsPanelWidget;

namespace {

// Clones every run configuration whose name lacks "bad".
class TestRunConfigurationFactory : public IRunConfigurationFactory
{
public:
    // Offers no ids and refuses creating and restoring, which leaves cloning as the one thing this
    // factory does. The tests construct their run configurations directly.
    QList<Core::Id> availableCreationIds(Target *, CreationMode) const override { return {}; }
    QString displayNameForId(Core::Id id) const override { return id.toString(); }
    bool canCreate(Target *, Core::Id) const override { return false; }
    bool canRestore(Target *, const QVariantMap &) const override { return false; }
    bool canClone(Target *, RunConfiguration *product) const override
    {
        return !product->displayName().contains("bad");
    }
    // Repeats the canClone() check, so a refused configuration gives null even if the caller did
    // not ask first.
    RunConfiguration *clone(Target *parent, RunConfiguration *product) override
    {
        if (!canClone(parent, product))
            return nullptr;
        // Named apart from the original: the panel gives the copy its name.
        return new TestLib::FakeRunConfiguration(parent, "clone");
    }

private:
    RunConfiguration *doCreate(Target *, Core::Id) override { return nullptr; }
    RunConfiguration *doRestore(Target *, const QVariantMap &) override { return nullptr; }
};

// Succeeds; the build it is part of ends only once events are processed.
class QuietStep : public BuildStep
{
public:
    QuietStep(BuildStepList *steps) : BuildStep(steps, Core::Id("Test.QuietStep")) {}
    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(true); }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }
};

// Lists the names in tab order, so one comparison checks contents and order together. The panel
// must have a selector; without targets the result is an empty list.
QStringList tabNames(TargetSettingsPanelWidget *panel)
{
    auto selector = panel->findChild<TargetSelector *>();
    QStringList result;
    for (int i = 0; i < selector->targetCount(); ++i)
        result << selector->targetAt(i).name;
    return result;
}

// Returns the first menu with exactly this title, or null. The panel replaces its menus as kits
// get used, so look a menu up again after such a change instead of keeping the pointer.
QMenu *submenu(TargetSettingsPanelWidget *panel, const QString &title)
{
    for (QMenu *menu : panel->findChildren<QMenu *>()) {
        if (menu->title() == title)
            return menu;
    }
    return nullptr;
}

// Null means that the menu does not offer the entry, which tests use to show that a kit is left
// out. Of two equal texts, such as the two "Other" kits, the first is returned.
QAction *action(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Clones every build configuration.
class CloningBuildFactory : public TestLib::FakeBuildFactory
{
public:
    // Build configurations thus cannot stop a copy. The failures the copy tests expect come from
    // the run factory or from a source without deploy configurations.
    bool canClone(const Target *, BuildConfiguration *) const override { return true; }
    BuildConfiguration *clone(Target *parent, BuildConfiguration *product) override
    {
        return new TestLib::FakeBuildConfiguration(parent, product->displayName());
    }
};

} // namespace

// The fixture shared by all tests: the environment and the factories last for the whole run, the
// project for one test.
class tst_TargetSettingsPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void noKit();
    void lastKitRemoved();
    void tabsInNameOrder();
    void insertBeforeShownKeepsPanels();
    void subButtonsReusePanels();
    void runFirstWithoutBuildSettings();
    void menusFollowKitUse();
    void refusedKitShowsWhy();
    void kitGoneWhileBuilding();
    void copyWhereEverythingFails();
    void partialCopy_data();
    void partialCopy();
    void changeKit();
    void kitlessTargetActivatedWithCascade();
    void kitChosenInItsMenu_data();
    void kitChosenInItsMenu();
    void removeAsks_data();
    void removeAsks();
    void screenshot_data();
    void screenshot();

private:
    // Adds a target for a kit that the project does not use yet. Without configurations the target
    // is bare, and the test adds what it needs.
    Target *addTarget(const QString &kitName, bool withConfigurations = true);
    Kit *kit(const QString &name) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
    // The object pool refers to these three factories by address, so cleanupTestCase() has to take
    // them out before the fixture is destroyed.
    CloningBuildFactory m_buildFactory;
    TestRunConfigurationFactory m_runFactory;
    DefaultDeployConfigurationFactory m_deployFactory;
    // Replaced in init(); kit() and addTarget() both dereference it.
    std::unique_ptr<TestLib::FakeProject> m_project;
};

void tst_TargetSettingsPanel::initTestCase()
{
    // Comes before anything that may look up a standard location, so that the user's own settings
    // are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Panels built later need a global theme to draw with. screenshot() replaces this one by a
    // theme read from a file.
    Utils::setGlobalTheme(new Utils::Theme("test"));
    // Registers the resources by hand, which Qt needs when they are linked in from a static
    // library.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
    m_environment = std::make_unique<TestLib::TargetSetupEnvironment>(m_dir.path());
    // Ours instead of the environment's, which clones nothing.
    ExtensionSystem::PluginManager::removeObject(&m_environment->factory);
    ExtensionSystem::PluginManager::addObject(&m_buildFactory);
    ExtensionSystem::PluginManager::addObject(&m_runFactory);
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
}

void tst_TargetSettingsPanel::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    ExtensionSystem::PluginManager::removeObject(&m_runFactory);
    ExtensionSystem::PluginManager::removeObject(&m_buildFactory);
    // Brings the pool back to the state in which the environment left it, before the environment
    // is destroyed.
    ExtensionSystem::PluginManager::addObject(&m_environment->factory);
    m_environment.reset();
}

void tst_TargetSettingsPanel::init()
{
    // The last sub-index is shared by all panels. Without the reset, subButtonsReusePanels() would
    // leave 1 behind and later tests would open on Run.
    TargetSettingsPanelWidget::resetLastSubIndex();
    m_environment->startKitManager();
    m_environment->loadKits();
    // "b" and "B" test ordering by case, the two "Other" kits test equal names, and the name with
    // markup must come through as plain text in a tab.
    for (const QString &name : {"b", "B", "a", "Other", "Other", "Desktop kit <b>"})
        TestLib::KitEnvironment::addKit(name);
    m_project = std::make_unique<TestLib::FakeProject>("P", QStringList(), "/work/P.pro");
    m_project->ownsTree = true;
}

void tst_TargetSettingsPanel::cleanup()
{
    // Targets refer to kits, so the project goes while the kit manager still has them.
    m_project.reset();
    m_environment->stopKitManager();
}

Kit *tst_TargetSettingsPanel::kit(const QString &name) const
{
    for (Kit *k : KitManager::kits()) {
        // Kits already used by m_project are passed over. Asking for "Other", adding a target and
        // asking again therefore gives the second "Other" kit; a third request gives null.
        if (k->displayName() == name && !m_project->target(k))
            return k;
    }
    return nullptr;
}

Target *tst_TargetSettingsPanel::addTarget(const QString &kitName, bool withConfigurations)
{
    auto target = new Target(m_project.get(), kit(kitName));
    if (withConfigurations) {
        auto bc = new TestLib::FakeBuildConfiguration(target, "Debug");
        target->addBuildConfiguration(bc);
        target->addDeployConfiguration(m_deployFactory.create(target, m_deployFactory.availableCreationIds(target).first()));
        target->addRunConfiguration(new TestLib::FakeRunConfiguration(target, "app"));
    }
    // The project learns of the target last, so a panel that is already open meets it with its
    // configurations in place.
    m_project->addTarget(target);
    return target;
}

void tst_TargetSettingsPanel::noKit()
{
    TargetSettingsPanelWidget panel(m_project.get());
    auto stack = panel.findChild<QStackedWidget *>();
    QVERIFY(stack);
    auto label = stack->currentWidget()->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("No kit defined in this project."));
    QCOMPARE(tabNames(&panel), QStringList());
    // -1 says that no sub-button has been shown since the reset in init(). Opening a panel without
    // tabs must not record one.
    QCOMPARE(TargetSettingsPanelWidget::lastSubIndex(), -1);
}

// No other target becomes current then; the panels of the removed one must go.
void tst_TargetSettingsPanel::lastKitRemoved()
{
    Target *target = addTarget("a");
    TargetSettingsPanelWidget panel(m_project.get());
    auto stack = panel.findChild<QStackedWidget *>();
    QVERIFY(qobject_cast<PanelsWidget *>(stack->currentWidget()));

    m_project->removeTarget(target);
    QCOMPARE(tabNames(&panel), QStringList());
    // findChildren() also finds hidden widgets, so zero means that the panels were deleted and not
    // just taken out of view.
    QCOMPARE(panel.findChildren<PanelsWidget *>().size(), 0);
    auto label = stack->currentWidget()->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("No kit defined in this project."));

    // A kit added again gets panels of its own.
    Target *again = addTarget("b");
    QCOMPARE(m_project->activeTarget(), again);
    // One page for Build and one for Run.
    QCOMPARE(panel.findChildren<PanelsWidget *>().size(), 2);
    QVERIFY(qobject_cast<PanelsWidget *>(stack->currentWidget()));
    // Drawing the whole panel reaches the visible children, so a leftover pointer to the removed
    // target's pages would be used here.
    panel.resize(800, 600);
    panel.grab();
}

void tst_TargetSettingsPanel::tabsInNameOrder()
{
    // Two targets exist before the panel and three come after it, so the first filling and later
    // insertions must agree on the order.
    Target *first = addTarget("Other");
    addTarget("b");
    TargetSettingsPanelWidget panel(m_project.get());
    addTarget("B");
    Target *second = addTarget("Other");
    addTarget("a");

    // The comparison is case sensitive and capitals come first: "B" and "Other" precede "a" and
    // "b".
    QCOMPARE(tabNames(&panel), QStringList({"B", "Other", "Other", "a", "b"}));
    QCOMPARE(m_project->targets().indexOf(first) < m_project->targets().indexOf(second), true);

    // Renaming moves no tab.
    first->setDisplayName("zzz");
    // The text at index 1 changes and the tab stays. This also shows that the earlier of two equal
    // names has the left tab, the later one being inserted behind it.
    QCOMPARE(tabNames(&panel), QStringList({"B", "zzz", "Other", "a", "b"}));
}

void tst_TargetSettingsPanel::insertBeforeShownKeepsPanels()
{
    Target *a = addTarget("a");
    addTarget("b");
    TargetSettingsPanelWidget panel(m_project.get());
    auto stack = panel.findChild<QStackedWidget *>();
    QWidget *shown = stack->currentWidget();
    QVERIFY(qobject_cast<PanelsWidget *>(shown));

    // The selector re-emits its shifted current tab during the insertion;
    // read against the old list it would designate "b".
    addTarget("Other");
    // The tabs go from a, b to Other, a, b. The current index moves from 0 to 1 while the active
    // target and the page widget stay the same.
    QCOMPARE(m_project->activeTarget(), a);
    QCOMPARE(stack->currentWidget(), shown);
    QCOMPARE(panel.findChild<TargetSelector *>()->currentIndex(), 1);
}

void tst_TargetSettingsPanel::subButtonsReusePanels()
{
    addTarget("a");
    Target *b = addTarget("b");
    TargetSettingsPanelWidget panel(m_project.get());
    auto selector = panel.findChild<TargetSelector *>();
    auto stack = panel.findChild<QStackedWidget *>();
    QCOMPARE(selector->currentIndex(), 0);

    QWidget *build = stack->currentWidget();
    // Sub-index 0 shows Build and 1 shows Run. Switching back must bring up the same Build widget,
    // or whatever the user had open in it would be lost.
    selector->setCurrentSubIndex(1);
    QWidget *run = stack->currentWidget();
    QVERIFY(run != build);
    QCOMPARE(TargetSettingsPanelWidget::lastSubIndex(), 1);
    selector->setCurrentSubIndex(0);
    QCOMPARE(stack->currentWidget(), build);

    selector->setCurrentIndex(1);
    QCOMPARE(m_project->activeTarget(), b);
    // Had the pages of "a" been kept, the count would be 5.
    QCOMPARE(stack->count(), 3);  // the no-kit page and the new target's two panels

    // A later panel opens on the sub-button last shown.
    selector->setCurrentSubIndex(1);
    TargetSettingsPanelWidget later(m_project.get());
    QCOMPARE(later.findChild<TargetSelector *>()->currentSubIndex(), 1);
}

// Without a build factory for the active target there are no build settings to
// show: new tabs open on Run.
void tst_TargetSettingsPanel::runFirstWithoutBuildSettings()
{
    // Must happen before the panel is built, since a tab's first sub-index is chosen when the tab
    // is inserted.
    ExtensionSystem::PluginManager::removeObject(&m_buildFactory);
    addTarget("a", false);
    TargetSettingsPanelWidget panel(m_project.get());
    // Back in the pool before anything can fail: later cases copy with it.
    ExtensionSystem::PluginManager::addObject(&m_buildFactory);
    auto selector = panel.findChild<TargetSelector *>();
    QCOMPARE(selector->targetAt(0).currentSubIndex, 1);
    QCOMPARE(selector->currentSubIndex(), 1);
    addTarget("b", false);
    // The factory is registered again by now, so this tab opens on Build. The choice is made for
    // each inserted tab, not once for the panel.
    QCOMPARE(selector->targetAt(1).currentSubIndex, 0);
}

void tst_TargetSettingsPanel::menusFollowKitUse()
{
    addTarget("a");
    TargetSettingsPanelWidget panel(m_project.get());
    QMenu *change = submenu(&panel, "Change Kit");
    QVERIFY(change);
    QAction *remove = nullptr;
    // Searches every menu of the panel, so the test does not depend on which one holds the entry.
    for (QMenu *menu : panel.findChildren<QMenu *>()) {
        if (QAction *a = action(menu, "Remove Kit"))
            remove = a;
    }
    QVERIFY(remove);
    // The project's last target cannot be removed from the menu, and its own kit "a" is not
    // offered as a change.
    QVERIFY(!remove->isEnabled());
    QVERIFY(!action(change, "a"));
    QAction *b = action(change, "b");
    QVERIFY(b);
    QVERIFY(b->statusTip().startsWith("<html><body>"));
    QVERIFY(b->statusTip().endsWith(kit("b")->toHtml()));

    for (const QString &name : {"b", "B", "Other", "Other"})
        addTarget(name);
    // Uses up whatever kits are left, including any that the environment loaded itself. With no
    // unused kit, all three ways of choosing one must be disabled.
    for (Kit *k : KitManager::kits()) {
        if (!m_project->target(k))
            addTarget(k->displayName());
    }
    change = submenu(&panel, "Change Kit");
    QVERIFY(!change->isEnabled());
    QVERIFY(!submenu(&panel, "Copy to Kit")->isEnabled());
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        if (button->text() == "Add Kit")
            QVERIFY(!button->isEnabled());
    }
}

// A kit the project cannot use is offered disabled, its status tip giving the
// reason, and the tip shows as a tool tip at the menu.
void tst_TargetSettingsPanel::refusedKitShowsWhy()
{
    class RefusingProject : public TestLib::FakeProject
    {
    public:
        using FakeProject::FakeProject;
        // Refuses "B" and accepts every other kit, so one menu holds both kinds of entry.
        bool supportsKit(Kit *k, QString *errorMessage) const override
        {
            if (k->displayName() != "B")
                return true;
            // The reason is optional: a caller that just wants yes or no may pass null.
            if (errorMessage)
                *errorMessage = "No <i>B</i> here. ";
            return false;
        }
    };

    // A project of its own leaves m_project empty, so kit("B") still finds its kit below.
    RefusingProject project("R", QStringList(), "/work/R.pro");
    project.ownsTree = true;
    TargetSettingsPanelWidget panel(&project);
    QMenu *addMenu = nullptr;
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        if (button->text() == "Add Kit")
            addMenu = button->menu();
    }
    QVERIFY(addMenu);
    QAction *refused = action(addMenu, "B");
    QAction *accepted = action(addMenu, "b");
    QVERIFY(refused && accepted);
    QVERIFY(!refused->isEnabled());
    QVERIFY(accepted->isEnabled());
    // The reason stands before the kit's description with its markup kept, as the tip is shown as
    // rich text.
    QCOMPARE(refused->statusTip(), "<html><body>No <i>B</i> here. " + kit("B")->toHtml());
    QVERIFY(!action(submenu(&panel, "Change Kit"), "B")->isEnabled());

    // The panel looks at the menu's active action to place the tip, so the action is made active
    // before the event is sent by hand.
    addMenu->setActiveAction(accepted);
    QStatusTipEvent tip(accepted->statusTip());
    QVERIFY(QApplication::sendEvent(&panel, &tip));
    QCOMPARE(QToolTip::text(), accepted->statusTip());
    // The tool tip is global to the application, and kitGoneWhileBuilding() expects its text to be
    // empty.
    QToolTip::hideText();
}

// A target that is being built outlives its kit; its tab asks for no kit.
// A target whose kit went while it built has no kit to follow: making it or
// its configuration active with the cascade on only makes it active.
void tst_TargetSettingsPanel::kitlessTargetActivatedWithCascade()
{
    Target *target = addTarget("a");
    addTarget("b");
    BuildStepList *steps = target->activeBuildConfiguration()->stepList(
                Core::Id("ProjectExplorer.BuildSteps.Build"));
    QVERIFY(steps);
    steps->insertStep(0, new QuietStep(steps));
    // The build starts here but cannot end before events are processed, so the target still counts
    // as building when its kit is taken away.
    QVERIFY(BuildManager::buildList(steps, "Build"));
    KitManager::deregisterKit(target->kit());
    QVERIFY(!target->kit());
    // The cascade setting belongs to the session and not to this test, so its value is kept and
    // put back afterwards.
    const bool cascade = SessionManager::isCascadeSetActive();
    SessionManager::setCascadeSetActive(true);
    SessionManager::setActiveTarget(m_project.get(), target, SetActive::Cascade);
    QCOMPARE(m_project->activeTarget(), target);
    SessionManager::setActiveBuildConfiguration(target, target->activeBuildConfiguration(),
                                                SetActive::Cascade);
    SessionManager::setCascadeSetActive(cascade);
    // Lets the build end before cleanup() deletes the project it works on.
    QTRY_VERIFY(!BuildManager::isBuilding());
}

void tst_TargetSettingsPanel::kitGoneWhileBuilding()
{
    Target *target = addTarget("a");
    addTarget("b");
    TargetSettingsPanelWidget panel(m_project.get());
    BuildStepList *steps = target->activeBuildConfiguration()->stepList(
                Core::Id("ProjectExplorer.BuildSteps.Build"));
    QVERIFY(steps);
    steps->insertStep(0, new QuietStep(steps));
    QVERIFY(BuildManager::buildList(steps, "Build"));
    QVERIFY(BuildManager::isBuilding(target));

    KitManager::deregisterKit(target->kit());
    QVERIFY(m_project->targets().contains(target));
    QVERIFY(!target->kit());
    auto selector = panel.findChild<TargetSelector *>();
    // The tab keeps the name "a" although there is no kit left to ask for it.
    QCOMPARE(tabNames(&panel), QStringList({"a", "b"}));
    QHelpEvent overName(QEvent::ToolTip, QPoint(31 + 5, 10), QPoint(100, 100));
    // Asks for the tool tip directly, without moving a mouse. A tab without a kit has nothing to
    // describe and must leave the text empty.
    QApplication::sendEvent(selector, &overName);
    QTRY_VERIFY(!BuildManager::isBuilding());
    QVERIFY(QToolTip::text().isEmpty());
}

void tst_TargetSettingsPanel::copyWhereEverythingFails()
{
    // A target without deploy configurations: none of them can be copied.
    Target *source = addTarget("a", false);
    source->addBuildConfiguration(new TestLib::FakeBuildConfiguration(source, "Debug"));
    source->addRunConfiguration(new TestLib::FakeRunConfiguration(source, "app"));
    TargetSettingsPanelWidget panel(m_project.get());
    // Selects the first tab as the one the menus act on, as opening its menu would.
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 0));

    // Has to exist before the signal is emitted, because the message box runs modally inside the
    // emit.
    TestLib::DialogAnswerer answerer({"OK"});
    emit submenu(&panel, "Copy to Kit")->triggered(action(submenu(&panel, "Copy to Kit"), "b"));
    // When nothing of a needed kind can be copied, the copy is given up with a single OK, unlike
    // the partial case, where the user has a choice.
    QCOMPARE(answerer.titles, QStringList({"Incompatible Kit"}));
    QCOMPARE(answerer.texts, QStringList({"Kit a is incompatible with kit b."}));
    // Kit names are user text and may hold markup, like "Desktop kit <b>"; as rich text it would
    // be interpreted.
    QCOMPARE(answerer.textFormats, QList<Qt::TextFormat>({Qt::PlainText}));
    QCOMPARE(m_project->targets().size(), 1);
}

void tst_TargetSettingsPanel::partialCopy_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("targets");

    // The source plus its copy make 2. Cancelling discards the copy, which leaves 1.
    QTest::newRow("ok-keeps-copy") << "OK" << 2;
    QTest::newRow("cancel-leaves-project") << "Cancel" << 1;
}

void tst_TargetSettingsPanel::partialCopy()
{
    QFETCH(QString, answer);
    QFETCH(int, targets);

    Target *source = addTarget("a");
    source->addRunConfiguration(new TestLib::FakeRunConfiguration(source, "bad one"));
    auto tool = new TestLib::FakeRunConfiguration(source, "tool");
    source->addRunConfiguration(tool);
    // The active configuration is the last of three, so a copy that merely activated its first one
    // would be noticed.
    source->setActiveRunConfiguration(tool);
    TargetSettingsPanelWidget panel(m_project.get());
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 0));

    QString title;
    QString text;
    QString detail;
    // The handler runs while the emit below is still in progress, so the local variables it
    // captures by reference are alive.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        auto box = qobject_cast<QMessageBox *>(dialog);
        // An unexpected dialog is rejected; the strings then stay empty and the comparisons fail
        // instead of the test hanging.
        if (!box)
            return dialog->reject();
        title = box->windowTitle();
        text = box->text();
        detail = box->detailedText();
        if (QAbstractButton *button = box->button(answer == "OK" ? QMessageBox::Ok
                                                                 : QMessageBox::Cancel))
            return button->click();
        box->reject();
    });
    QMenu *copy = submenu(&panel, "Copy to Kit");
    emit copy->triggered(action(copy, "b"));

    QCOMPARE(title, QString("Partially Incompatible Kit"));
    QCOMPARE(text, QString("Some configurations could not be copied."));
    QCOMPARE(detail, QString("Run configurations bad one"));
    QCOMPARE(m_project->targets().size(), targets);
    QCOMPARE(m_project->targets().first(), source);
    if (targets == 2) {
        QStringList names;
        for (RunConfiguration *rc : m_project->targets().last()->runConfigurations())
            names << rc->displayName();
        // "bad one" is left out and the rest keep their order. The factory calls every copy
        // "clone", so these names show that the panel renamed them.
        QCOMPARE(names, QStringList({"app", "tool"}));
        // The copy of the active one is active.
        QCOMPARE(m_project->targets().last()->activeRunConfiguration()->displayName(),
                 QString("tool"));
    }
}

void tst_TargetSettingsPanel::changeKit()
{
    Target *source = addTarget("a");
    addTarget("Other");
    TargetSettingsPanelWidget panel(m_project.get());
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 1));  // "a" follows "Other"

    QMenu *change = submenu(&panel, "Change Kit");
    emit change->triggered(action(change, "b"));

    // One target was added and one removed. The source was active, so its replacement takes over
    // that role.
    QCOMPARE(m_project->targets().size(), 2);
    QVERIFY(!m_project->targets().contains(source));
    QCOMPARE(m_project->activeTarget()->displayName(), QString("b"));
    QCOMPARE(tabNames(&panel), QStringList({"Other", "b"}));
}

void tst_TargetSettingsPanel::kitChosenInItsMenu_data()
{
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<QStringList>("tabs");

    // Changing replaces "a" by "b" and leaves two tabs; copying keeps "a" and gives three.
    QTest::newRow("change") << "Change Kit" << QStringList({"Other", "b"});
    QTest::newRow("copy") << "Copy to Kit" << QStringList({"Other", "a", "b"});
}

// Choosing a kit rebuilds the menus; the menu whose signal is still running
// must outlive it, or the menu's own code goes on in freed memory.
void tst_TargetSettingsPanel::kitChosenInItsMenu()
{
    QFETCH(QString, menuTitle);
    QFETCH(QStringList, tabs);

    addTarget("a");
    addTarget("Other");
    TargetSettingsPanelWidget panel(m_project.get());
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 1));

    // A QPointer turns null when its object is destroyed, which lets the test see exactly when the
    // old menu goes.
    QPointer<QMenu> menu = submenu(&panel, menuTitle);
    QVERIFY(menu);
    // Triggered through the action, so that the menu's own code is on the call stack while the
    // menus are rebuilt. Emitting the menu's signal directly would bypass that code.
    action(menu, "b")->trigger();
    QVERIFY(menu);
    QCOMPARE(tabNames(&panel), tabs);
    // The rebuilt menu is the one offered now, without the kit just used.
    QMenu *rebuilt = submenu(&panel, menuTitle);
    QVERIFY(rebuilt && rebuilt != menu);
    QVERIFY(!action(rebuilt, "b"));
    // Deferred deletions wait for the event loop, which is not running here, so they are carried
    // out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);
}

void tst_TargetSettingsPanel::removeAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("targets");

    QTest::newRow("yes") << "Yes" << 1;
    QTest::newRow("no") << "No" << 2;
}

void tst_TargetSettingsPanel::removeAsks()
{
    QFETCH(QString, answer);
    QFETCH(int, targets);

    addTarget("a");
    addTarget("b");
    TargetSettingsPanelWidget panel(m_project.get());
    // Index 1 is "b", the kit that the question must name.
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 1));

    TestLib::DialogAnswerer answerer({answer});
    QMetaObject::invokeMethod(&panel, "removeTarget");
    QCOMPARE(answerer.titles, QStringList({"Vortane"}));
    QCOMPARE(answerer.texts, QStringList({"Do you really want to remove the\n\"b\" kit?"}));
    // The project and the tabs have to agree: after "Yes" both count 1, after "No" both count 2.
    QCOMPARE(m_project->targets().size(), targets);
    QCOMPARE(tabNames(&panel).size(), targets);

    // An index that no longer designates a tab is harmless.
    QMetaObject::invokeMethod(&panel, "menuShown", Q_ARG(int, 7));
    QMetaObject::invokeMethod(&panel, "removeTarget");
}

void tst_TargetSettingsPanel::screenshot_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("flat");

    QTest::newRow("default") << "default" << false;
    QTest::newRow("dark") << "dark" << true;
}

void tst_TargetSettingsPanel::screenshot()
{
    QFETCH(QString, theme);
    QFETCH(bool, flat);

    // The theme files are read from this resource collection, so it is registered before QSettings
    // opens one.
    Q_INIT_RESOURCE(themes);
    auto loaded = new Utils::Theme(theme);
    QSettings themeFile(":/themes/" + theme + ".orbelintheme", QSettings::IniFormat);
    loaded->readSettings(themeFile);
    Utils::setGlobalTheme(loaded);
    // Proves that the file was really read; the separator check below depends on the style.
    QCOMPARE(loaded->widgetStyle() == Utils::Theme::StyleFlat, flat);

    addTarget("Desktop kit <b>");
    addTarget("a");
    TargetSettingsPanelWidget panel(m_project.get());
    panel.resize(900, 600);
    panel.show();
    // Visibility and geometry are meaningful only once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage shot = panel.grab().toImage();
    const QString shotPath = m_dir.filePath("buildandrun-" + theme + ".png");
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "Build & Run panel picture:" << shotPath;

    // Holds at a device pixel ratio of 1, as an image is measured in device pixels.
    QCOMPARE(shot.size(), QSize(900, 600));
    // The flat style does without the separator line.
    QCOMPARE(panel.findChild<QWidget *>("separator")->isVisible(), !flat);
    QCOMPARE(tabNames(&panel), QStringList({"Desktop kit <b>", "a"}));
    auto selector = panel.findChild<TargetSelector *>();
    QVERIFY(selector->geometry().bottom() <= 70);  // the header: buttons and kit tabs
    // The shown target's build settings fill the page below the tabs.
    auto stack = panel.findChild<QStackedWidget *>();
    QVERIFY(qobject_cast<PanelsWidget *>(stack->currentWidget()));
    // The two widgets may have different parents, so both positions are mapped to the panel before
    // they are compared.
    QVERIFY(stack->mapTo(&panel, QPoint()).y() >= selector->mapTo(&panel, QPoint(0, selector->height())).y());
}

QTEST_MAIN(tst_TargetSettingsPanel)

#include "tst_targetsettingspanel.moc"
