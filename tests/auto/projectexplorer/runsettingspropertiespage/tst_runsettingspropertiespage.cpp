/*
 * Drives the run settings panel of a target through its buttons, menus and combo boxes, and checks
 * both the target's configurations and what the panel then shows. Test factories, registered for
 * the whole run, supply what the Add menus offer, while the project and target are made anew for
 * each test function. The panel's dialogs are modal, so a test installs its answer before the
 * click that opens one, and the click returns only after the dialog has closed. Controls are found
 * by text and by creation order among the panel's direct children, which ties the helpers to the
 * deploy controls being created before the run controls.
 */
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/buildstepspage.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/runsettingspropertiespage.h>
#include <projectexplorer/target.h>
#include <projectexplorer/taskhub.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/dialoganswerer.h>
#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/modalbox.h>

#include <utils/theme.h>

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::RunSettingsWidget;

namespace {

class TestAspectWidget : public RunConfigWidget
{
public:
    explicit TestAspectWidget(const QString &name) : m_name(name) {}
    QString displayName() const override { return m_name; }
    void rename(const QString &name)
    {
        // Stored before the signal goes out, so a slot that asks displayName() already gets the
        // new name.
        m_name = name;
        emit displayNameChanged(name);
    }

private:
    QString m_name;
};

class TestAspect : public IRunConfigurationAspect
{
public:
    using IRunConfigurationAspect::IRunConfigurationAspect;
    IRunConfigurationAspect *create(RunConfiguration *rc) const override
    {
        return new TestAspect(rc);
    }
    RunConfigWidget *createConfigurationWidget() override
    {
        // The heading is taken from the configuration once, when the widget is made; a later
        // rename of the configuration does not reach it.
        return new TestAspectWidget("Aspect of " + runConfiguration()->displayName());
    }
};

// Offers its ids (display names from the map) and clones everything.
class TestRunFactory : public IRunConfigurationFactory
{
public:
    QList<Core::Id> availableCreationIds(Target *, CreationMode mode) const override
    {
        // Only a user's request is offered anything, so code that creates configurations
        // automatically gets nothing from here. The keys come in the map's order of ids, not
        // sorted by display name, which leaves the sorting to the panel.
        return mode == CreatedByUser ? names.keys() : QList<Core::Id>();
    }
    QString displayNameForId(Core::Id id) const override { return names.value(id); }
    bool canCreate(Target *, Core::Id id) const override { return names.contains(id); }
    bool canRestore(Target *, const QVariantMap &) const override { return false; }
    bool canClone(Target *, RunConfiguration *) const override { return true; }
    RunConfiguration *clone(Target *parent, RunConfiguration *product) override
    {
        // The copy keeps the name and id of the original; a name the user typed has to be set on
        // it afterwards.
        return new TestLib::FakeRunConfiguration(parent, product->displayName(), product->id());
    }

    // Decides both what is offered and what canCreate() accepts, so it has to be filled before a
    // menu is opened.
    QMap<Core::Id, QString> names;

private:
    RunConfiguration *doCreate(Target *parent, Core::Id id) override
    {
        return new TestLib::FakeRunConfiguration(parent, names.value(id), id);
    }
    RunConfiguration *doRestore(Target *, const QVariantMap &) override { return nullptr; }
};

// Offers its ids in the given order; refuses to create the ones in `refused`.
class TestDeployFactory : public DeployConfigurationFactory
{
public:
    QList<Core::Id> availableCreationIds(Target *) const override { return ids; }
    QString displayNameForId(Core::Id id) const override { return id.toString(); }
    bool canCreate(Target *, Core::Id id) const override
    {
        // A refused id is still offered by availableCreationIds(). This gives the menu an entry
        // whose creation must fail quietly.
        return ids.contains(id) && !refused.contains(id);
    }
    DeployConfiguration *create(Target *parent, Core::Id id) override
    {
        auto dc = new DefaultDeployConfiguration(parent, id);
        // Named after the id, so the created configuration has the same text as the menu entry it
        // came from.
        dc->setDefaultDisplayName(id.toString());
        return dc;
    }
    bool canRestore(Target *, const QVariantMap &) const override { return false; }
    DeployConfiguration *restore(Target *, const QVariantMap &) override { return nullptr; }
    bool canClone(Target *, DeployConfiguration *) const override { return false; }
    DeployConfiguration *clone(Target *, DeployConfiguration *) override { return nullptr; }

    QList<Core::Id> ids;
    QList<Core::Id> refused;
};

// Runs on the GUI thread until it is canceled.
class HangingStep : public BuildStep
{
public:
    explicit HangingStep(BuildStepList *bsl) : BuildStep(bsl, Core::Id("Test.HangingStep")) {}

    bool init() override { return true; }
    // Only keeps the future interface and returns, so the GUI thread stays free while the step
    // counts as running. Copies of a QFutureInterface share their state, which lets cancel()
    // report through this one later.
    void run(QFutureInterface<bool> &fi) override { m_fi = fi; }
    void cancel() override
    {
        // The result comes before finished(), so it is there when a listener to that signal looks
        // for it.
        m_fi.reportResult(false);
        emit finished();
    }
    bool runInGuiThread() const override { return true; }
    BuildStepConfigWidget *createConfigWidget() override { return new SummaryWidget; }

private:
    QFutureInterface<bool> m_fi;

    class SummaryWidget : public SimpleBuildStepConfigWidget
    {
        QString summaryText() const override { return QStringLiteral("Hangs"); }
        QString displayName() const override { return QStringLiteral("Hanging"); }
    };
};

// What the next message box showed, with its buttons' own texts ('&&' kept).
struct BoxSeen
{
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QStringList buttons;
    // Stays empty if the box has no default button.
    QString defaultButton;
};

// Clicks the button of exactly this text in the next message box.
QSharedPointer<BoxSeen> clickInNextBox(const QString &buttonText)
{
    // Shared with the handler, which runs after this function has returned. The caller reads the
    // fields after its click; if no message box came up they are still empty.
    auto seen = QSharedPointer<BoxSeen>::create();
    TestLib::onNextModalDialog([seen, buttonText](QDialog *dialog) {
        auto box = qobject_cast<QMessageBox *>(dialog);
        // Any other dialog is closed as well, so the test fails in its comparisons and does not
        // hang in the dialog's event loop.
        if (!box)
            return dialog->reject();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->textFormat = box->textFormat();
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        // The click waits until the loop is done, so that the texts of all buttons are recorded
        // before the box closes.
        QAbstractButton *wanted = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seen->buttons << b->text();
            if (b->text() == buttonText)
                wanted = b;
        }
        // Without a button of that text the box is rejected, for otherwise it would stay open and
        // block the test.
        wanted ? wanted->click() : box->reject();
    });
    return seen;
}

// The deploy controls come first, then the run controls.
QPushButton *button(const RunSettingsWidget &panel, const QString &text, bool deploy = false)
{
    // Restricted to direct children, since nested widgets may have buttons with the same text that
    // would shift the positions. With "Add" found twice, index 0 is the deploy button and 1 the
    // run button; value() gives null if there are fewer matches.
    QList<QPushButton *> matches;
    for (QPushButton *b : panel.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->text() == text)
            matches << b;
    }
    return matches.value(deploy ? 0 : 1);
}

QComboBox *combo(const RunSettingsWidget &panel, bool deploy = false)
{
    // The same order as for the buttons: the deploy chooser is created first, the run chooser
    // second.
    return panel.findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly)
            .value(deploy ? 0 : 1);
}

QStringList menuTexts(QMenu *menu)
{
    // The panel fills its menus on this signal. Sending it by hand does so without popping up the
    // menu.
    emit menu->aboutToShow();
    QStringList result;
    for (QAction *action : menu->actions())
        result << action->text();
    return result;
}

// Fills the menu anew before searching, so use the action at once: the next filling may replace
// it. Gives null if no entry has the text.
QAction *menuAction(QMenu *menu, const QString &text)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The texts come in the order in which the labels were created, not by their place in the layout.
// Labels inside a nested widget, such as the shown settings, are left out.
QStringList headings(const RunSettingsWidget &panel)
{
    QStringList result;
    for (QLabel *label : panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        result << label->text();
    return result;
}

// Searches at every depth. Anything but exactly one settings label yields the count instead of a
// text, so "0" means nothing is shown and "2" that an old widget was left behind.
QString shownSettings(const RunSettingsWidget &panel)
{
    auto widgets = panel.findChildren<QLabel *>("runConfigurationWidget");
    return widgets.size() == 1 ? widgets.first()->text() : QString::number(widgets.size());
}

} // namespace

class tst_RunSettingsPropertiesPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void removeNeedsTwo();
    void addMenu_data();
    void addMenu();
    void rename_data();
    void rename();
    void clone_data();
    void clone();
    void choosersFollowAndSet();
    void aspectWidgets();
    void withoutDeployConfiguration();
    void buttonsFollowTarget();
    void deployMenu();
    void removeDeploy_data();
    void removeDeploy();
    void screenshot();
    void configurationGoneWhileAsking_data();
    void configurationGoneWhileAsking();
    void panelOrActiveChangesWhileAsking_data();
    void panelOrActiveChangesWhileAsking();

private:
    RunConfiguration *addRun(const QString &name);
    DeployConfiguration *addDeploy(const QString &name);
    ProjectConfiguration *add(bool deploy, const QString &name);
    QStringList names(bool deploy) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
    std::unique_ptr<TaskHub> m_taskHub;
    // The factories are registered by address, so cleanupTestCase() must take them out again
    // before this object goes.
    TestRunFactory m_runFactory;
    TestRunFactory m_otherRunFactory;
    TestDeployFactory m_deployFactory;
    std::unique_ptr<TestLib::FakeProject> m_project;
    // Made by init() and deleted by cleanup() before the project it was built on.
    Target *m_target = nullptr;
};

void tst_RunSettingsPropertiesPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Utils::setGlobalTheme(new Utils::Theme("test"));
    // Resources in a static library are not registered by themselves, because the linker may drop
    // their initializers.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
    m_environment = std::make_unique<TestLib::TargetSetupEnvironment>(m_dir.path());
    // The build queue clears the build issues when it starts.
    m_taskHub = std::make_unique<TaskHub>();
    BuildManager::extensionsInitialized();
    // The names are spread over two factories so that the sorted menu has to interleave them:
    // "Alpha" and "beta" come from this one, "Alp", "Zed" and "alpha" from the other.
    m_runFactory.names = {{Core::Id("Test.Run.beta"), "beta"},
                          {Core::Id("Test.Run.Alpha"), "Alpha"}};
    m_otherRunFactory.names = {{Core::Id("Test.Run.alpha"), "alpha"},
                               {Core::Id("Test.Run.Alp"), "Alp"},
                               {Core::Id("Test.Run.Zed"), "Zed"}};
    // Deliberately unsorted: unlike the run menu, the deploy menu has to keep the factory's order.
    m_deployFactory.ids = {"Zeta", "Alpha", "Refused"};
    m_deployFactory.refused = {"Refused"};
    ExtensionSystem::PluginManager::addObject(&m_runFactory);
    ExtensionSystem::PluginManager::addObject(&m_otherRunFactory);
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
}

void tst_RunSettingsPropertiesPage::cleanupTestCase()
{
    // Unregistered in reverse order, while the environment is still up.
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    ExtensionSystem::PluginManager::removeObject(&m_otherRunFactory);
    ExtensionSystem::PluginManager::removeObject(&m_runFactory);
    m_environment.reset();
    m_taskHub.reset();
}

void tst_RunSettingsPropertiesPage::init()
{
    m_environment->startKitManager();
    // Kits have to be loaded before the target below is made, since first() needs a list that is
    // not empty.
    m_environment->loadKits();
    m_project = std::make_unique<TestLib::FakeProject>("P", QStringList(), "/work/P.pro");
    m_project->ownsTree = true;
    m_target = new Target(m_project.get(), KitManager::kits().first());
}

void tst_RunSettingsPropertiesPage::cleanup()
{
    // A HangingStep never ends by itself, and the "building-do-not-remove" row leaves one running.
    // The build has to stop before the target that holds its step list is deleted; the rest is
    // taken down in the reverse order of init().
    BuildManager::cancel();
    delete m_target;
    m_project.reset();
    m_environment->stopKitManager();
}

RunConfiguration *tst_RunSettingsPropertiesPage::addRun(const QString &name)
{
    auto rc = new TestLib::FakeRunConfiguration(m_target, name, Core::Id("Test.Run"));
    // Attached before the configuration is added, because the target makes its first configuration
    // active, and an open panel may then build the aspect widgets right away.
    rc->addExtraAspect(new TestAspect(rc));
    m_target->addRunConfiguration(rc);
    return rc;
}

ProjectConfiguration *tst_RunSettingsPropertiesPage::add(bool deploy, const QString &name)
{
    // The two branches have different pointer types; casting one to the common base gives the
    // expression a type.
    return deploy ? static_cast<ProjectConfiguration *>(addDeploy(name)) : addRun(name);
}

// The names of the target's deploy or run configurations, in order.
QStringList tst_RunSettingsPropertiesPage::names(bool deploy) const
{
    QStringList result;
    if (deploy) {
        for (DeployConfiguration *dc : m_target->deployConfigurations())
            result << dc->displayName();
    } else {
        for (RunConfiguration *rc : m_target->runConfigurations())
            result << rc->displayName();
    }
    return result;
}

DeployConfiguration *tst_RunSettingsPropertiesPage::addDeploy(const QString &name)
{
    auto dc = new DefaultDeployConfiguration(m_target, Core::Id("Test.Deploy"));
    // Named before it is added, so the target and an open panel see the final name from the start.
    dc->setDefaultDisplayName(name);
    m_target->addDeployConfiguration(dc);
    return dc;
}

void tst_RunSettingsPropertiesPage::removeNeedsTwo()
{
    // The angle brackets test the escaping: in the question they must arrive as &lt; and &gt;, or
    // the name would be read as markup.
    RunConfiguration *first = addRun("app<1>");
    RunSettingsWidget panel(m_target);
    QPushButton *remove = button(panel, "Remove");
    QVERIFY(!remove->isEnabled());

    RunConfiguration *second = addRun("tool");
    // The panel was open before the second configuration came, so the button has to react to the
    // target's signal.
    QVERIFY(remove->isEnabled());

    {
        // Each answerer lives for one click only, which keeps its answers and recorded titles
        // apart from those of the next.
        TestLib::DialogAnswerer answerer({"No"});
        remove->click();
        QCOMPARE(answerer.titles, QStringList({"Remove Run Configuration?"}));
        QCOMPARE(answerer.texts, QStringList(
                     {"Do you really want to delete the run configuration <b>app&lt;1&gt;</b>?"}));
        QCOMPARE(m_target->runConfigurations().size(), 2);
    }
    {
        TestLib::DialogAnswerer answerer({"Yes"});
        remove->click();
        QCOMPARE(answerer.titles.size(), 1);
    }
    // The first configuration was active and is now gone, so the pointer to it is not followed any
    // more; the target has to make the second one active.
    QCOMPARE(m_target->runConfigurations(), QList<RunConfiguration *>({second}));
    QCOMPARE(m_target->activeRunConfiguration(), second);
    // With one configuration left the button goes off again, so the panel never removes the last
    // one.
    QVERIFY(!remove->isEnabled());
    QCOMPARE(combo(panel)->currentText(), QString("tool"));
    QCOMPARE(shownSettings(panel), QString("settings of tool"));
    Q_UNUSED(first)
}

void tst_RunSettingsPropertiesPage::addMenu_data()
{
    QTest::addColumn<bool>("withActive");
    QTest::addColumn<QStringList>("expected");

    // Sorted by code units across factories: case matters, a prefix comes first.
    const QStringList created{"Alp", "Alpha", "Zed", "alpha", "beta"};
    // The clone entry stands outside the sorting, ahead of everything. In the sorted part "Zed"
    // precedes "alpha", since 'Z' is 90 and 'a' is 97.
    QTest::newRow("clone-first") << true << QStringList("&Clone Selected") + created;
    QTest::newRow("no-clone-without-active") << false << created;
}

void tst_RunSettingsPropertiesPage::addMenu()
{
    QFETCH(bool, withActive);
    QFETCH(QStringList, expected);

    // With nothing added there is no active configuration, hence nothing to clone.
    if (withActive)
        addRun("app");
    RunSettingsWidget panel(m_target);
    QVERIFY(button(panel, "Add")->isEnabled());
    QMenu *menu = button(panel, "Add")->menu();
    QCOMPARE(menuTexts(menu), expected);
    QCOMPARE(menuTexts(menu), expected);  // rebuilt, not appended to

    menuAction(menu, "alpha")->trigger();
    RunConfiguration *created = m_target->activeRunConfiguration();
    QVERIFY(created);
    // The id tells "alpha" from the other factory's "Alpha", so the entry must have kept its own
    // factory and id.
    QCOMPARE(created->id(), Core::Id("Test.Run.alpha"));
    QCOMPARE(combo(panel)->currentText(), QString("alpha"));
    QCOMPARE(shownSettings(panel), QString("settings of alpha"));
    // Together with "app" there are two now; without it the new one is alone and must stay.
    QCOMPARE(button(panel, "Remove")->isEnabled(), withActive);
}

void tst_RunSettingsPropertiesPage::rename_data()
{
    QTest::addColumn<bool>("deploy");
    QTest::addColumn<QString>("answer");  // null: cancelled
    QTest::addColumn<QString>("expected");

    // A name another configuration already has gets a number, "other" becoming "other2", while the
    // configuration's own name does not count as taken.
    QTest::newRow("taken-name") << false << "other" << "other2";
    QTest::newRow("own-name-kept") << false << "a<b>" << "a<b>";
    QTest::newRow("trimmed") << false << "  new  " << "new";
    // Accepted with a text that is empty once trimmed, which differs from the null answer that
    // cancels the dialog.
    QTest::newRow("blank-changes-nothing") << false << "   " << "a<b>";
    QTest::newRow("cancelled") << false << QString() << "a<b>";
    QTest::newRow("deploy-taken-name") << true << "other" << "other2";
    QTest::newRow("deploy-own-name-kept") << true << "a<b>" << "a<b>";
}

void tst_RunSettingsPropertiesPage::rename()
{
    QFETCH(bool, deploy);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    // Added first, so it is the active one the panel asks about. The configuration added next only
    // occupies the name "other".
    ProjectConfiguration *renamed = deploy ? static_cast<ProjectConfiguration *>(addDeploy("a<b>"))
                                           : addRun("a<b>");
    if (deploy)
        addDeploy("other");
    else
        addRun("other");
    RunSettingsWidget panel(m_target);

    // Has to be set up before the click, which does not return while the dialog is open. A null
    // answer rejects the dialog.
    auto seen = TestLib::answerNextInputDialog(answer, !answer.isNull());
    button(panel, "Rename...", deploy)->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Rename..."));
    // The label is shown as markup, so the name is escaped here, while the text field below must
    // offer it unescaped for editing.
    QCOMPARE(seen->labelText, QString("New name for %1 configuration <b>a&lt;b&gt;</b>:")
                                      .arg(deploy ? "deploy" : "run"));
    QCOMPARE(seen->textValue, QString("a<b>"));
    QCOMPARE(renamed->displayName(), expected);
    QCOMPARE(combo(panel, deploy)->currentText(), expected);
}

void tst_RunSettingsPropertiesPage::clone_data()
{
    QTest::addColumn<QString>("answer");  // null: cancelled
    QTest::addColumn<QStringList>("expected");

    // The active one does not count for the panel; the target then adds the 2.
    QTest::newRow("active-name") << "app" << QStringList({"app", "app2"});
    // The spaces around the typed name must be trimmed.
    QTest::newRow("other-name") << " tool " << QStringList({"app", "tool"});
    QTest::newRow("cancelled") << QString() << QStringList({"app"});
}

void tst_RunSettingsPropertiesPage::clone()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);

    addRun("app");
    RunSettingsWidget panel(m_target);
    auto seen = TestLib::answerNextInputDialog(answer, !answer.isNull());
    menuAction(button(panel, "Add")->menu(), "&Clone Selected")->trigger();
    QCOMPARE(seen->windowTitle, QString("Clone Configuration"));
    QCOMPARE(seen->labelText, QString("New configuration name:"));
    // The field starts out empty and does not suggest the name of the original.
    QCOMPARE(seen->textValue, QString());

    QStringList names;
    for (RunConfiguration *rc : m_target->runConfigurations())
        names << rc->displayName();
    QCOMPARE(names, expected);
    // The target lists the clone last, so this is the clone, or the untouched original when the
    // dialog was cancelled.
    QCOMPARE(m_target->activeRunConfiguration()->displayName(), expected.last());
    QCOMPARE(combo(panel)->currentText(), expected.last());
}

void tst_RunSettingsPropertiesPage::choosersFollowAndSet()
{
    RunConfiguration *b = addRun("b");
    RunConfiguration *upper = addRun("A");
    addRun("a");
    RunSettingsWidget panel(m_target);
    QComboBox *runs = combo(panel);
    // The chooser is sorted although the target holds b, A, a. The active "b" is first in the
    // target but sits at row 2 here.
    QCOMPARE(runs->itemText(0), QString("A"));
    QCOMPARE(runs->itemText(2), QString("b"));
    QCOMPARE(runs->currentIndex(), 2);
    QCOMPARE(shownSettings(panel), QString("settings of b"));

    QSignalSpy activeChanged(m_target, &Target::activeRunConfigurationChanged);
    runs->setCurrentIndex(0);
    QCOMPARE(m_target->activeRunConfiguration(), upper);
    // Choosing a row activates the configuration exactly once; an echo from the chooser following
    // the target would show up as a second signal.
    QCOMPARE(activeChanged.size(), 1);
    QCOMPARE(shownSettings(panel), QString("settings of A"));

    // Set from outside: the chooser follows without choosing anything itself.
    m_target->setActiveRunConfiguration(b);
    QCOMPARE(activeChanged.size(), 2);
    QCOMPARE(runs->currentIndex(), 2);
    QCOMPARE(shownSettings(panel), QString("settings of b"));

    // Renaming the active one moves its row; the chooser stays on it.
    b->setDisplayName("0");
    // '0' is 48 and sorts before 'A' at 65, so the row moves from 2 to 0. The index changes but
    // the configuration does not, so the signal count has to stay at 2.
    QCOMPARE(runs->currentIndex(), 0);
    QCOMPARE(m_target->activeRunConfiguration(), b);
    QCOMPARE(activeChanged.size(), 2);
}

void tst_RunSettingsPropertiesPage::aspectWidgets()
{
    addRun("app");
    RunConfiguration *tool = addRun("tool");
    RunSettingsWidget panel(m_target);
    // The first label belongs to the run chooser, although it appears below the deployment part on
    // screen: the list follows creation. The aspect's heading is created last, which the checks
    // with last() rely on.
    QCOMPARE(headings(panel), QStringList({"Run configuration:", "Deployment", "Method:", "Run",
                                           "Aspect of app"}));
    auto aspect = panel.findChild<TestAspectWidget *>();
    QVERIFY(aspect);
    aspect->rename("Renamed");
    // The heading must follow the widget's displayNameChanged() signal.
    QCOMPARE(headings(panel).last(), QString("Renamed"));

    QPointer<TestAspectWidget> old(aspect);
    m_target->setActiveRunConfiguration(tool);
    // The guard turns null when the widget is destroyed. No event loop runs in between, so the old
    // widget must be deleted at once; deleteLater() would leave it alive here.
    QVERIFY(!old);
    QCOMPARE(headings(panel).last(), QString("Aspect of tool"));
    QCOMPARE(panel.findChildren<TestAspectWidget *>().size(), 1);
    QCOMPARE(shownSettings(panel), QString("settings of tool"));
}

void tst_RunSettingsPropertiesPage::withoutDeployConfiguration()
{
    addRun("app");
    RunSettingsWidget panel(m_target);
    // The deploy controls exist even with nothing to deploy, but are disabled, and there is no
    // step list. Add is off as well.
    QVERIFY(!button(panel, "Add", true)->isEnabled());
    QVERIFY(!button(panel, "Remove", true)->isEnabled());
    QVERIFY(!button(panel, "Rename...", true)->isEnabled());
    QVERIFY(!combo(panel, true)->isEnabled());
    QVERIFY(!panel.findChild<Internal::BuildStepListWidget *>());
    // The run controls do not depend on the deploy side.
    QVERIFY(button(panel, "Rename...")->isEnabled());
}

// Configurations added and removed elsewhere update the buttons.
void tst_RunSettingsPropertiesPage::buttonsFollowTarget()
{
    RunConfiguration *run = addRun("app");
    DeployConfiguration *deploy = addDeploy("Default");
    RunSettingsWidget panel(m_target);
    QVERIFY(!button(panel, "Remove", true)->isEnabled());
    DeployConfiguration *second = addDeploy("Second");
    QVERIFY(button(panel, "Remove", true)->isEnabled());

    // Goes from two to one to none, so the panel also has to cope with losing the configuration
    // whose steps it shows.
    m_target->removeDeployConfiguration(second);
    m_target->removeDeployConfiguration(deploy);
    QVERIFY(!button(panel, "Rename...", true)->isEnabled());
    QVERIFY(!panel.findChild<Internal::BuildStepListWidget *>());

    m_target->removeRunConfiguration(run);
    QVERIFY(!button(panel, "Rename...")->isEnabled());
    // No settings label is left once the last run configuration is gone.
    QCOMPARE(shownSettings(panel), QString("0"));
}

void tst_RunSettingsPropertiesPage::deployMenu()
{
    addDeploy("Default");
    RunSettingsWidget panel(m_target);
    QVERIFY(button(panel, "Add", true)->isEnabled());
    QVERIFY(!button(panel, "Remove", true)->isEnabled());
    QCOMPARE(panel.findChildren<Internal::BuildStepListWidget *>().size(), 1);

    QMenu *menu = button(panel, "Add", true)->menu();
    // In the factory's order, with the refused id included.
    QCOMPARE(menuTexts(menu), QStringList({"Zeta", "Alpha", "Refused"}));
    // Each action carries its factory and id as data; that pair is what a click on the entry needs
    // to create the configuration.
    const auto data = menu->actions().at(1)->data().value<Internal::DeployFactoryAndId>();
    QCOMPARE(data.factory, &m_deployFactory);
    QCOMPARE(data.id, Core::Id("Alpha"));

    // The factory offers this id, yet its canCreate() says no, so the trigger must leave the
    // target with its one configuration.
    menuAction(menu, "Refused")->trigger();
    QCOMPARE(m_target->deployConfigurations().size(), 1);

    menuAction(menu, "Alpha")->trigger();
    QCOMPARE(m_target->deployConfigurations().size(), 2);
    QCOMPARE(m_target->activeDeployConfiguration()->displayName(), QString("Alpha"));
    QCOMPARE(combo(panel, true)->currentText(), QString("Alpha"));
    QVERIFY(button(panel, "Remove", true)->isEnabled());
    // The step list of the new active configuration replaces the old one; the two must not pile
    // up.
    QCOMPARE(panel.findChildren<Internal::BuildStepListWidget *>().size(), 1);

    // The chooser is sorted here too, with "Alpha" at row 0 and "Default" at row 1.
    combo(panel, true)->setCurrentIndex(1);  // "Default"
    QCOMPARE(m_target->activeDeployConfiguration()->displayName(), QString("Default"));
}

void tst_RunSettingsPropertiesPage::removeDeploy_data()
{
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");

    // The texts are matched exactly as the buttons hold them: a single ampersand marks the
    // shortcut letter, a double one stands for a literal ampersand.
    QTest::newRow("no") << false << "&No" << false;
    QTest::newRow("yes") << false << "&Yes" << true;
    QTest::newRow("building-do-not-remove") << true << "Do Not Remove" << false;
    QTest::newRow("building-cancel-and-remove")
            << true << "Cancel Build && Remove Deploy Configuration" << true;
}

void tst_RunSettingsPropertiesPage::removeDeploy()
{
    QFETCH(bool, building);
    QFETCH(QString, answer);
    QFETCH(bool, removed);

    DeployConfiguration *dc = addDeploy("d<1>");
    DeployConfiguration *other = addDeploy("other");
    // The hanging step keeps the build going, so the configuration is still being built when
    // Remove is clicked.
    if (building) {
        BuildStepList *steps = dc->stepList();
        steps->insertStep(0, new HangingStep(steps));
        QVERIFY(BuildManager::buildList(steps, "Deploy"));
        // Confirms that the build really runs; otherwise the panel would show the plain question
        // and the texts below would not match.
        QVERIFY(BuildManager::isBuilding(dc));
    }
    RunSettingsWidget panel(m_target);

    auto seen = clickInNextBox(answer);
    button(panel, "Remove", true)->click();
    if (building) {
        QCOMPARE(seen->title, QString("Remove Deploy Configuration d<1>?"));
        QCOMPARE(seen->text,
                 QString("The deploy configuration <b>d&lt;1&gt;</b> is currently being built."));
        // The escaped name is markup: shown as plain text it reads "&lt;".
        QCOMPARE(seen->textFormat, Qt::RichText);
        QCOMPARE(seen->buttons, QStringList({"Cancel Build && Remove Deploy Configuration",
                                             "Do Not Remove"}));
        // Pressing Enter without reading must keep the configuration, as with "&No" in the plain
        // question.
        QCOMPARE(seen->defaultButton, QString("Do Not Remove"));
        // Declining leaves the build running, whereas cancelling must have ended it by the time
        // click() returns.
        QCOMPARE(BuildManager::isBuilding(), !removed);
    } else {
        QCOMPARE(seen->title, QString("Remove Deploy Configuration?"));
        QCOMPARE(seen->text, QString("Do you really want to delete deploy configuration "
                                     "<b>d&lt;1&gt;</b>?"));
        QCOMPARE(seen->defaultButton, QString("&No"));
    }
    // The first configuration added is the active one, so removing it leaves one of two and makes
    // "other" active. Declining changes none of this.
    QCOMPARE(m_target->deployConfigurations().size(), removed ? 1 : 2);
    QCOMPARE(m_target->activeDeployConfiguration(), removed ? other : dc);
    QCOMPARE(combo(panel, true)->currentText(), removed ? QString("other") : QString("d<1>"));
    QCOMPARE(button(panel, "Remove", true)->isEnabled(), !removed);
}

void tst_RunSettingsPropertiesPage::screenshot()
{
    addDeploy("Deploy locally");
    addRun("app");
    RunSettingsWidget panel(m_target);
    panel.resize(640, 480);
    panel.show();
    // Positions and sizes are final only once the window has been shown and laid out, so
    // everything measured below comes after this.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage shot = panel.grab().toImage();
    // The picture goes away with the temporary directory when the test object is destroyed.
    const QString shotPath = m_dir.filePath("runsettings.png");
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "Run settings panel picture:" << shotPath;

    // Deployment above Run; each chooser row right under its heading, the
    // shown settings below the run chooser and the aspect below those.
    auto top = [&panel](QWidget *w) { return w->mapTo(&panel, QPoint()).y(); };
    QComboBox *deploy = combo(panel, true);
    QComboBox *run = combo(panel);
    QVERIFY(top(deploy) < top(run));
    QVERIFY(top(run) < top(panel.findChild<QLabel *>("runConfigurationWidget")));
    QVERIFY(top(panel.findChild<QLabel *>("runConfigurationWidget"))
            < top(panel.findChild<TestAspectWidget *>()));
    QVERIFY(!button(panel, "Remove")->isEnabled());
    // The run chooser must be wide enough for at least 15 times the width of an 'x'.
    QVERIFY(run->width() >= run->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 15);
}

void tst_RunSettingsPropertiesPage::configurationGoneWhileAsking_data()
{
    QTest::addColumn<bool>("deploy");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<bool>("fromMenu");
    // Cloning is reached through the Add menu, so that row triggers an action where the others
    // click the button itself. Only run configurations have a clone entry.
    QTest::newRow("rename-run") << false << "Rename..." << false;
    QTest::newRow("remove-run") << false << "Remove" << false;
    QTest::newRow("clone-run") << false << "Add" << true;
    QTest::newRow("rename-deploy") << true << "Rename..." << false;
    QTest::newRow("remove-deploy") << true << "Remove" << false;
}

// A dialog runs an event loop; the configuration it asks about may go
// meanwhile (a project reparsed, closed), and then nothing is done to it.
void tst_RunSettingsPropertiesPage::configurationGoneWhileAsking()
{
    QFETCH(bool, deploy);
    QFETCH(QString, buttonText);
    QFETCH(bool, fromMenu);
    ProjectConfiguration *asked = add(deploy, "asked");
    ProjectConfiguration *other = add(deploy, "other");
    RunSettingsWidget panel(m_target);
    // The handler may capture locals by reference because it runs inside the click or trigger
    // below, while they are still alive.
    bool shown = false;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        shown = true;
        // Removes the configuration in the middle of the question, then answers as if the user
        // agreed. The pointer is not used again after this.
        if (deploy)
            m_target->removeDeployConfiguration(static_cast<DeployConfiguration *>(asked));
        else
            m_target->removeRunConfiguration(static_cast<RunConfiguration *>(asked));
        if (auto input = qobject_cast<QInputDialog *>(dialog))
            input->setTextValue("renamed");
        if (auto box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Yes)->click();
        else
            dialog->accept();
    });
    if (fromMenu)
        menuAction(button(panel, buttonText)->menu(), "&Clone Selected")->trigger();
    else
        button(panel, buttonText, deploy)->click();
    QVERIFY(shown);
    // By now "other" is the active one. The panel must not apply the answer to whatever is active
    // after the dialog, so "other" must be neither removed nor renamed.
    QCOMPARE(names(deploy), QStringList{"other"});
    QCOMPARE(other->displayName(), QString("other"));
}

void tst_RunSettingsPropertiesPage::panelOrActiveChangesWhileAsking_data()
{
    QTest::addColumn<bool>("deploy");
    QTest::addColumn<QString>("buttonText");
    // What happens while the dialog is open: "delete-panel" deletes the panel, "activate-other"
    // makes the second configuration active.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("expected"); // the names afterwards

    // The panel goes (its target removed) while it asks: nothing is done.
    QTest::newRow("remove-run-panel-deleted")
        << false << "Remove" << "delete-panel" << QStringList({"asked", "other"});
    QTest::newRow("rename-run-panel-deleted")
        << false << "Rename..." << "delete-panel" << QStringList({"asked", "other"});
    QTest::newRow("remove-deploy-panel-deleted")
        << true << "Remove" << "delete-panel" << QStringList({"asked", "other"});
    QTest::newRow("rename-deploy-panel-deleted")
        << true << "Rename..." << "delete-panel" << QStringList({"asked", "other"});
    // Renamed to its own name while another became active: the name stays.
    QTest::newRow("rename-run-own-name-other-activated")
        << false << "Rename..." << "activate-other" << QStringList({"asked", "other"});
    QTest::newRow("rename-deploy-own-name-other-activated")
        << true << "Rename..." << "activate-other" << QStringList({"asked", "other"});
}

void tst_RunSettingsPropertiesPage::panelOrActiveChangesWhileAsking()
{
    QFETCH(bool, deploy);
    QFETCH(QString, buttonText);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, expected);
    ProjectConfiguration *asked = add(deploy, "asked");
    ProjectConfiguration *other = add(deploy, "other");
    // Activated explicitly, so that the panel surely asks about this one.
    if (deploy) {
        SessionManager::setActiveDeployConfiguration(
            m_target, static_cast<DeployConfiguration *>(asked), SetActive::Cascade);
    } else {
        m_target->setActiveRunConfiguration(static_cast<RunConfiguration *>(asked));
    }
    // On the heap, because the handler may delete it while its own button click is still running.
    auto panel = new RunSettingsWidget(m_target);
    QPointer<RunSettingsWidget> guard(panel);
    bool shown = false;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        shown = true;
        if (auto input = qobject_cast<QInputDialog *>(dialog))
            input->setTextValue("asked");
        // The dialog may be a child of the panel and be deleted with it. The guard tells whether
        // there is still a dialog to answer.
        QPointer<QDialog> alive(dialog);
        if (meanwhile == "delete-panel") {
            delete panel;
        } else if (deploy) {
            SessionManager::setActiveDeployConfiguration(
                m_target, static_cast<DeployConfiguration *>(other), SetActive::Cascade);
        } else {
            m_target->setActiveRunConfiguration(static_cast<RunConfiguration *>(other));
        }
        if (!alive)
            return;
        if (auto box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Yes)->click();
        else
            dialog->accept();
    });
    // The last use of the plain pointer: after the click the panel may be gone, and only the guard
    // knows.
    button(*panel, buttonText, deploy)->click();
    QVERIFY(shown);
    QCOMPARE(names(deploy), expected);
    // Null if the handler has already deleted the panel, in which case this does nothing.
    delete guard;
}

QTEST_MAIN(tst_RunSettingsPropertiesPage)

#include "tst_runsettingspropertiespage.moc"
