/*
 * Drives run configurations and their aspects through creating, storing, restoring, cloning and
 * editing in widgets, with a fake project and kit in place of a real session. The plugin manager
 * is given one run configuration factory and one run control factory for the whole run, while the
 * project and target are made anew around each test. Many tests start from restored(), which
 * writes a fresh configuration to a map, lays extra keys over it and sends it back through the
 * factory, so stored keys are the usual way to set up a state. Two globals link the helper classes
 * to the tests: the event log, for checking call order, and a value mixed into the base
 * environment, which cleanup() empties.
 */
#include <projectexplorer/environmentaspectwidget.h>
#include <projectexplorer/environmentwidget.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <projectexplorer/target.h>

#include <utils/environmentmodel.h>
#include <utils/fancylineedit.h>
#include <utils/macroexpander.h>
#include <utils/pathchooser.h>
#include <utils/theme.h>

#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>
#include <testlib/placeholderlook.h>

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QFormLayout>
#include <QSettings>
#include <QToolButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Points at the fixture's m_log from initTestCase() to cleanupTestCase(). While it is null, events
// are dropped, so the helpers can be used without a fixture.
QStringList *eventLog = nullptr;
// Read afresh on every call of addToBaseEnvironment(), so a test can change it under a living
// configuration. The change by itself notifies nobody; a signal has to trigger the new
// computation.
QString baseHookValue; // what the run configuration adds to its base environment, when set

void logEvent(const QString &event)
{
    if (eventLog)
        eventLog->append(event);
}

// A local run configuration with the usual four aspects.
class TestRunConfiguration : public LocalApplicationRunConfiguration
{
public:
    // Adds four aspects and no more. The recording aspect is the fifth and comes from the run
    // control factory, so an object built directly with this constructor lacks it until
    // addExtraAspects() is called.
    TestRunConfiguration(Target *target, Core::Id id) : LocalApplicationRunConfiguration(target, id)
    {
        addExtraAspect(new ArgumentsAspect(this, "Test.Arguments"));
        addExtraAspect(new TerminalAspect(this, "Test.UseTerminal"));
        addExtraAspect(new WorkingDirectoryAspect(this, "Test.WorkingDirectory"));
        addExtraAspect(new LocalEnvironmentAspect(this));
        // The space in the value is deliberate test data: arguments have to quote it, while a
        // working directory has to keep it bare. The macro is registered in this constructor and
        // not in the copying one.
        macroExpander()->registerVariable("Test:Dir", "A directory with a space",
                                          [] { return QString("/tmp/a b"); });
    }
    // Adds no aspects, because the base class clones those of the source. Adding them here as well
    // would give a copy nine instead of the five that copyClonesAspects() expects.
    TestRunConfiguration(Target *target, TestRunConfiguration *source)
        : LocalApplicationRunConfiguration(target, source)
    {
    }

    bool fromMap(const QVariantMap &map) override
    {
        // The base class reads first, so the name logged next is the one from the map, and events
        // from the aspects come before it in the log.
        const bool ok = LocalApplicationRunConfiguration::fromMap(map);
        logEvent("display name " + displayName());
        // The presence of the key is enough to refuse, whatever its value. By then the map has
        // already been read, so a refused object has changed state and the caller is expected to
        // discard it.
        return ok && !map.contains("Test.RefuseMap");
    }

    QWidget *createConfigurationWidget() override { return nullptr; }
    void addToBaseEnvironment(Utils::Environment &env) const override
    {
        // An empty value leaves the variable out instead of setting it to nothing.
        // environmentBase() compares whole environments and would fail on an extra TEST_HOOK
        // entry.
        if (!baseHookValue.isEmpty())
            env.set("TEST_HOOK", baseHookValue);
    }
    QString executable() const override { return "/bin/true"; }
    // This getter and the next ones look up their aspect by type and use it straight away, so the
    // three aspects must have been added or cloned before anyone calls them.
    ApplicationLauncher::Mode runMode() const override
    {
        return extraAspect<TerminalAspect>()->runMode();
    }
    QString workingDirectory() const override
    {
        return extraAspect<WorkingDirectoryAspect>()->workingDirectory();
    }
    QString commandLineArguments() const override
    {
        return extraAspect<ArgumentsAspect>()->arguments();
    }
};

// The aspect a run control factory adds; it notes when it reads a map.
class RecordingAspect : public IRunConfigurationAspect
{
public:
    explicit RecordingAspect(RunConfiguration *rc) : IRunConfigurationAspect(rc)
    {
        setId("Test.RecordingAspect");
    }
    // Gives a blank aspect and logs nothing. "aspect added" is logged by the factory alone, which
    // lets a test tell a cloned aspect from one the factory was asked for.
    IRunConfigurationAspect *create(RunConfiguration *rc) const override
    {
        return new RecordingAspect(rc);
    }
    void fromMap(const QVariantMap &map) override
    {
        // The key belongs to the arguments aspect. Finding it here shows that an aspect is handed
        // the configuration's whole map and not just its own part.
        logEvent("aspect read " + map.value("Test.Arguments").toString());
    }
    // Writes nothing, so a stored map holds no trace of this aspect. On restore it can come back
    // only because the factory adds it again.
    void toMap(QVariantMap &) const override {}
};

// Project settings kept as one value, for the aspect base's own map handling.
class ValueSettings : public ISettingsAspect
{
public:
    // The new object starts empty and carries no value over. A clone that still holds the value
    // must therefore have received it in another way than through create().
    ISettingsAspect *create() const override { return new ValueSettings; }
    void toMap(QVariantMap &map) const override { map.insert("Test.Value", value); }
    void fromMap(const QVariantMap &map) override { value = map.value("Test.Value").toString(); }
    QString value;
};

// Carries project settings from its constructor on, so the base class has something to store and
// clone. The using line at the end puts setGlobalSettings() in the public part, where the test can
// call it.
class SettingsAspect : public IRunConfigurationAspect
{
public:
    explicit SettingsAspect(RunConfiguration *rc) : IRunConfigurationAspect(rc)
    {
        setId("Test.SettingsAspect");
        setProjectSettings(new ValueSettings);
    }
    IRunConfigurationAspect *create(RunConfiguration *rc) const override
    {
        return new SettingsAspect(rc);
    }
    using IRunConfigurationAspect::setGlobalSettings;
};

// Refuses to run anything and makes no run control. Its one effect is to contribute an aspect and
// log the moment at which it is asked for one.
class RecordingRunControlFactory : public IRunControlFactory
{
public:
    bool canRun(RunConfiguration *, Core::Id) const override { return false; }
    RunControl *create(RunConfiguration *, Core::Id, QString *) override { return nullptr; }
    IRunConfigurationAspect *createRunConfigurationAspect(RunConfiguration *rc) override
    {
        logEvent("aspect added");
        return new RecordingAspect(rc);
    }
};

class TestRunConfigurationFactory : public IRunConfigurationFactory
{
public:
    QList<Core::Id> availableCreationIds(Target *, CreationMode) const override
    {
        return {Core::Id("Test.Run")};
    }
    QString displayNameForId(Core::Id id) const override { return id.toString(); }
    bool canCreate(Target *, Core::Id id) const override { return id == "Test.Run"; }
    // The id kept in the map decides, so restoring needs a map that came from toMap() or has the
    // same id entry.
    bool canRestore(Target *, const QVariantMap &map) const override
    {
        return idFromMap(map) == "Test.Run";
    }
    bool canClone(Target *, RunConfiguration *) const override { return true; }
    // The cast is unchecked: source must be a TestRunConfiguration, as the ones made by this
    // factory are.
    RunConfiguration *clone(Target *parent, RunConfiguration *source) override
    {
        return new TestRunConfiguration(parent, static_cast<TestRunConfiguration *>(source));
    }

private:
    // The result still has four aspects. The base class's create() adds the one from the run
    // control factory afterwards, which is why factoryCreateRestore() counts five.
    RunConfiguration *doCreate(Target *parent, Core::Id id) override
    {
        return new TestRunConfiguration(parent, id);
    }
    // Takes nothing but the id from the map. The other values are read later through fromMap(),
    // once the extra aspects exist; read here, they would miss the recording aspect.
    RunConfiguration *doRestore(Target *parent, const QVariantMap &map) override
    {
        return new TestRunConfiguration(parent, idFromMap(map));
    }
};

// Offers nothing the user could add.
class AutomaticOnlyFactory : public TestRunConfigurationFactory
{
public:
    // Answers with an empty list for user creation and with the usual id otherwise. canCreate() is
    // inherited and still accepts "Test.Run", so the offer to the user is the only thing that
    // differs.
    QList<Core::Id> availableCreationIds(Target *, CreationMode mode) const override
    {
        return mode == CreatedByUser ? QList<Core::Id>() : QList<Core::Id>{"Test.Run"};
    }
};

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each test function and
// each of its data rows. A slot ending in _data supplies the rows for the slot of the same name.
class tst_RunConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void restoreOrder();
    void copyClonesAspects();
    void terminalKey_data();
    void terminalKey();
    void environmentBase();
    void environmentChangesRoundTrip();
    void environmentSignals();
    void environmentWidget();
    void environmentWidgetFollowsAspect();
    void workingDirectory_data();
    void workingDirectory();
    void workingDirectoryWidget_data();
    void workingDirectoryWidget();
    void argumentsQuoteMacros();
    void ensureConfigured();
    void factoryCreateRestore();
    void aspectBaseSettings();
    void aspectWidgetsFollowValues();

private:
    // The caller owns the result. It is also a child of m_target, so it has to be deleted before
    // cleanup() deletes the target; a local unique_ptr in the test does that.
    TestRunConfiguration *restored(const QVariantMap &extra = {});

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    RecordingRunControlFactory m_runControlFactory;
    TestRunConfigurationFactory m_factory;
    TestLib::FakeProject *m_project = nullptr;
    Target *m_target = nullptr;
    QStringList m_log;
};

void tst_RunConfiguration::initTestCase()
{
    // Comes before anything asks for a standard path, so that settings land in Qt's test locations
    // and not in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment = std::make_unique<TestLib::KitEnvironment>(m_dir.path());
    m_environment->startKitManager();
    m_environment->loadKits();
    // The plugin manager gets pointers to members of this fixture and does not own them.
    // cleanupTestCase() has to take them out again before the fixture is destroyed.
    ExtensionSystem::PluginManager::addObject(&m_runControlFactory);
    ExtensionSystem::PluginManager::addObject(&m_factory);
    eventLog = &m_log;
}

void tst_RunConfiguration::init()
{
    m_project = new TestLib::FakeProject("Proj");
    m_project->ownsTree = true;
    // No build configuration is added to the target. The tests of the build base and of the ABI
    // depend on that, since they expect the fallback values.
    m_target = new Target(m_project, TestLib::KitEnvironment::addKit("Run Kit"));
    m_log.clear();
}

void tst_RunConfiguration::cleanup()
{
    baseHookValue.clear();
    // The target was built on the project, so it goes first.
    delete m_target;
    delete m_project;
}

void tst_RunConfiguration::cleanupTestCase()
{
    eventLog = nullptr;
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    ExtensionSystem::PluginManager::removeObject(&m_runControlFactory);
    m_environment.reset();
}

TestRunConfiguration *tst_RunConfiguration::restored(const QVariantMap &extra)
{
    QVariantMap map;
    {
        // The inner scope destroys the source before restoring, so the target does not hold a
        // second configuration during the test. Its map supplies the id that canRestore() looks
        // for.
        TestRunConfiguration source(m_target, "Test.Run");
        map = source.toMap();
    }
    // An extra entry replaces a stored one with the same key. A key that is not mentioned keeps
    // what a fresh configuration writes.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        map.insert(it.key(), it.value());
    auto rc = static_cast<TestRunConfiguration *>(m_factory.restore(m_target, map));
    // Drops the events of the restore itself, so a test sees just what it causes afterwards.
    m_log.clear();
    return rc;
}

void tst_RunConfiguration::restoreOrder()
{
    TestRunConfiguration source(m_target, "Test.Run");
    // The source was constructed directly and not by a factory, so the factory's aspect has to be
    // asked for by hand.
    source.addExtraAspects();
    source.setDisplayName("Stored");
    source.extraAspect<ArgumentsAspect>()->setArguments("-x");
    const QVariantMap map = source.toMap();
    m_log.clear();

    std::unique_ptr<RunConfiguration> rc(m_factory.restore(m_target, map));
    QVERIFY(rc);
    // The aspect has to exist before the map is read, or its stored values would be lost. The name
    // comes last because it is logged after the base class has finished reading.
    QCOMPARE(m_log, QStringList({"aspect added", "aspect read -x", "display name Stored"}));
    QCOMPARE(rc->extraAspects().size(), 5);
    QCOMPARE(rc->extraAspects().last()->id(), Core::Id("Test.RecordingAspect"));

    // Reading a map a second time goes to the aspects already there. If it added them again, there
    // would be an "aspect added" entry and a sixth aspect.
    m_log.clear();
    QVERIFY(rc->fromMap(map));
    QCOMPARE(m_log, QStringList({"aspect read -x", "display name Stored"}));
    QCOMPARE(rc->extraAspects().size(), 5);
}

void tst_RunConfiguration::copyClonesAspects()
{
    std::unique_ptr<TestRunConfiguration> source(
        restored({{"Test.UseTerminal", true}, {"Test.WorkingDirectory", "/stored"}}));
    source->extraAspect<ArgumentsAspect>()->setArguments("%{Test:Dir} -v");
    source->extraAspect<WorkingDirectoryAspect>()->setDefaultWorkingDirectory("/default");
    auto env = source->extraAspect<LocalEnvironmentAspect>();
    env->setCurrentBase(LocalEnvironmentAspect::SystemBase);
    env->setUserEnvironmentChanges({Utils::EnvironmentItem("FOO", "bar")});

    std::unique_ptr<RunConfiguration> copy(m_factory.clone(m_target, source.get()));
    QCOMPARE(m_log, QStringList()); // the factories are not asked again
    QCOMPARE(copy->extraAspects().size(), 5);
    QCOMPARE(copy->extraAspect<ArgumentsAspect>()->unexpandedArguments(),
             QString("%{Test:Dir} -v"));
    QCOMPARE(copy->extraAspect<WorkingDirectoryAspect>()->defaultWorkingDirectory(),
             QString("/default"));
    QVERIFY(copy->extraAspect<TerminalAspect>()->useTerminal());
    QVERIFY(copy->extraAspect<TerminalAspect>()->isUserSet());
    auto copiedEnv = copy->extraAspect<LocalEnvironmentAspect>();
    QCOMPARE(copiedEnv->userEnvironmentChanges(), env->userEnvironmentChanges());
    // The base is not copied: the copy runs in the default (build) base.
    QVariantMap copyMap;
    // Stored before anything asks the copy for its base. currentBase() settles an open choice on
    // the default, after which 2 would be written instead of -1.
    copiedEnv->toMap(copyMap);
    QCOMPARE(copyMap.value("PE.EnvironmentAspect.Base").toInt(), -1);
    QCOMPARE(copy->extraAspect<WorkingDirectoryAspect>()->workingDirectory(), QString("/stored"));
}

void tst_RunConfiguration::terminalKey_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("clicks");
    // An invalid QVariant in this column means that the key must be missing from the stored map,
    // which differs from a stored false.
    QTest::addColumn<QVariant>("written");
    QTest::newRow("absent") << QVariantMap() << 0 << QVariant();
    QTest::newRow("stored-false") << QVariantMap({{"Test.UseTerminal", false}}) << 0
                                  << QVariant(false);
    // Two clicks lead back to false, the starting value, yet the key is written: having touched
    // the box counts as a choice. Without clicks and without a stored key, nothing is written.
    QTest::newRow("clicked-twice") << QVariantMap() << 2 << QVariant(false);
    QTest::newRow("clicked-once") << QVariantMap() << 1 << QVariant(true);
}

void tst_RunConfiguration::terminalKey()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, clicks);
    QFETCH(QVariant, written);
    std::unique_ptr<TestRunConfiguration> rc(restored(stored));
    auto terminal = rc->extraAspect<TerminalAspect>();
    QWidget widget;
    auto layout = new QFormLayout(&widget);
    terminal->addToConfigurationLayout(&widget, layout);
    auto checkBox = widget.findChild<QCheckBox *>();
    QVERIFY(checkBox);
    // Set up after the widget is filled, so that it counts the clicks and no signal from the
    // setup.
    QSignalSpy changed(terminal, &TerminalAspect::useTerminalChanged);
    for (int i = 0; i < clicks; ++i)
        checkBox->click();
    QCOMPARE(changed.count(), clicks);
    QCOMPARE(rc->toMap().value("Test.UseTerminal"), written);
    QCOMPARE(terminal->isUserSet(), written.isValid());
}

void tst_RunConfiguration::environmentBase()
{
    std::unique_ptr<TestRunConfiguration> rc(restored());
    auto env = rc->extraAspect<LocalEnvironmentAspect>();
    // The order of these three checks matters. -1 stands for no choice made; asking for
    // currentBase() then picks the build base, and from that moment the map holds 2.
    QCOMPARE(rc->toMap().value("PE.EnvironmentAspect.Base").toInt(), -1);
    QCOMPARE(env->currentBase(), int(LocalEnvironmentAspect::BuildBase));
    QCOMPARE(rc->toMap().value("PE.EnvironmentAspect.Base").toInt(), 2);

    // No build configuration: the system environment with the kit's additions.
    Utils::Environment expected = Utils::Environment::systemEnvironment();
    m_target->kit()->addToEnvironment(expected);
    QCOMPARE(env->environment().toStringList(), expected.toStringList());

    QSignalSpy baseChanged(env, &EnvironmentAspect::baseEnvironmentChanged);
    // 2 is the base already in force, so no signal may follow. The later count of 1 therefore
    // belongs to the switch to the clean base alone, with the refused 7 adding nothing.
    env->setCurrentBase(2);
    QCOMPARE(baseChanged.count(), 0);
    env->setCurrentBase(7); // refused
    QCOMPARE(env->currentBase(), 2);
    env->setCurrentBase(LocalEnvironmentAspect::CleanBase);
    QCOMPARE(baseChanged.count(), 1);
    QVERIFY(env->environment().toStringList().isEmpty());

    // A map without the key leaves the base unchosen again.
    QVariantMap map = rc->toMap();
    map.remove("PE.EnvironmentAspect.Base");
    QVERIFY(rc->fromMap(map));
    QCOMPARE(rc->toMap().value("PE.EnvironmentAspect.Base").toInt(), -1);
}

void tst_RunConfiguration::environmentChangesRoundTrip()
{
    const QList<Utils::EnvironmentItem> changes = [] {
        // A removed variable is stored as its bare name, "GONE", without an equals sign. That is
        // what tells it from a variable set to an empty value when the list is read back.
        Utils::EnvironmentItem unset("GONE");
        unset.unset = true;
        // The reference to PATH has to survive storing as written. Expanded too early, it would
        // freeze the value of the machine that saved it.
        return QList<Utils::EnvironmentItem>{Utils::EnvironmentItem("PATH", "/opt/bin:${PATH}"),
                                             unset};
    }();
    std::unique_ptr<TestRunConfiguration> source(restored());
    source->extraAspect<LocalEnvironmentAspect>()->setUserEnvironmentChanges(changes);
    const QVariantMap map = source->toMap();
    QCOMPARE(map.value("PE.EnvironmentAspect.Changes").toStringList(),
             QStringList({"PATH=/opt/bin:${PATH}", "GONE"}));
    std::unique_ptr<RunConfiguration> rc(m_factory.restore(m_target, map));
    QCOMPARE(rc->extraAspect<LocalEnvironmentAspect>()->userEnvironmentChanges(), changes);
}

void tst_RunConfiguration::environmentSignals()
{
    std::unique_ptr<TestRunConfiguration> rc(restored());
    auto env = rc->extraAspect<LocalEnvironmentAspect>();
    QStringList order;
    connect(env, &EnvironmentAspect::userEnvironmentChangesChanged, this,
            [&] { order << "changes"; });
    connect(env, &EnvironmentAspect::environmentChanged, this, [&] { order << "environment"; });
    const QList<Utils::EnvironmentItem> changes{Utils::EnvironmentItem("FOO", "1")};
    env->setUserEnvironmentChanges(changes);
    env->setUserEnvironmentChanges(changes);
    // Setting the same list twice gives one pair of entries, not two, and listeners hear of the
    // changes before they hear of the resulting environment.
    QCOMPARE(order, QStringList({"changes", "environment"}));

    // The target's environment matters only while the build base is chosen.
    order.clear();
    // Sent twice, once under the build base and once under the system base. The single entry
    // expected below is from the first; neither the switch nor the second signal may add one.
    emit m_target->environmentChanged();
    env->setCurrentBase(LocalEnvironmentAspect::SystemBase);
    emit m_target->environmentChanged();
    QCOMPARE(order, QStringList({"environment"}));
}

void tst_RunConfiguration::environmentWidget()
{
    std::unique_ptr<TestRunConfiguration> rc(restored());
    auto env = rc->extraAspect<LocalEnvironmentAspect>();
    // Declared after rc, so the widget is destroyed before the aspect it works on.
    std::unique_ptr<RunConfigWidget> widget(env->createConfigurationWidget());
    auto aspectWidget = qobject_cast<EnvironmentAspectWidget *>(widget.get());
    QVERIFY(aspectWidget);
    QComboBox *combo = aspectWidget->baseEnvironmentComboBox();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("Build Environment"));
    QVERIFY(combo->isEnabled());

    // The user's choice reaches the aspect; the aspect's echo does not move the box.
    QSignalSpy baseChanged(env, &EnvironmentAspect::baseEnvironmentChanged);
    combo->setCurrentIndex(2);
    QCOMPARE(env->currentBase(), int(LocalEnvironmentAspect::CleanBase));
    QCOMPARE(baseChanged.count(), 1);
    QCOMPARE(combo->currentIndex(), 2);

    // A change from elsewhere moves the box.
    env->setCurrentBase(LocalEnvironmentAspect::SystemBase);
    QCOMPARE(combo->currentText(), QString("System Environment"));
    const QList<Utils::EnvironmentItem> changes{Utils::EnvironmentItem("FOO", "1")};
    env->setUserEnvironmentChanges(changes);
    QCOMPARE(aspectWidget->environmentWidget()->userChanges(), changes);
}

// The editor shows the base the aspect computes, refreshed on every change, and
// the user's edits reach the aspect.
void tst_RunConfiguration::environmentWidgetFollowsAspect()
{
    // A precondition of the test: PATH has to be in the base at first for its absence under the
    // clean base to mean anything.
    QVERIFY(Utils::Environment::systemEnvironment().hasKey("PATH"));
    // Set before the configuration exists, so the first environment shown already contains it.
    baseHookValue = "one";
    std::unique_ptr<TestRunConfiguration> rc(restored());
    auto env = rc->extraAspect<LocalEnvironmentAspect>();
    std::unique_ptr<RunConfigWidget> widget(env->createConfigurationWidget());
    auto view = widget->findChild<QAbstractItemView *>();
    QVERIFY(view);
    auto model = qobject_cast<Utils::EnvironmentModel *>(view->model());
    QVERIFY(model);
    const auto shownValue = [model](const QString &name) {
        // The value is in column 1 of the variable's row. An unknown name gives a null string, so
        // a missing variable fails the comparison instead of reading an invalid index.
        const QModelIndex index = model->indexOfVariable(name);
        return index.isValid() ? model->index(index.row(), 1).data().toString() : QString();
    };
    QCOMPARE(shownValue("TEST_HOOK"), QString("one"));
    QVERIFY(model->isInBaseEnvironment("PATH"));

    baseHookValue = "two";
    // Changing the hook value alone goes unnoticed. This signal makes the aspect compute its base
    // again, and it counts because the build base is in force.
    emit m_target->environmentChanged();
    QCOMPARE(shownValue("TEST_HOOK"), QString("two"));

    model->addVariable(Utils::EnvironmentItem("ADDED", "1"));
    QCOMPARE(env->userEnvironmentChanges(),
             QList<Utils::EnvironmentItem>{Utils::EnvironmentItem("ADDED", "1")});

    // Only the base is exchanged: PATH disappears with it, while the user's own ADDED stays in
    // view.
    env->setCurrentBase(LocalEnvironmentAspect::CleanBase);
    QVERIFY(!model->isInBaseEnvironment("PATH"));
    QCOMPARE(shownValue("ADDED"), QString("1"));
}

void tst_RunConfiguration::workingDirectory_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty-is-default") << "" << "/default dir";
    QTest::newRow("plain") << "/work" << "/work";
    QTest::newRow("macro-with-space") << "%{Test:Dir}/sub" << "/tmp/a b/sub";
    QTest::newRow("run-environment") << "$RUNDIR/sub" << "/run dir/sub";
    // Both kinds of reference are replaced as plain text: "/run dir", the slash in between and
    // "/tmp/a b" give "/run dir//tmp/a b". The double slash is kept, and spaces get no quotes,
    // since this is a path and not a command line.
    QTest::newRow("both") << "${RUNDIR}/%{Test:Dir}" << "/run dir//tmp/a b";
}

void tst_RunConfiguration::workingDirectory()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // RUNDIR is supplied through the stored environment changes, so the expected paths come out
    // only if the configuration's run environment is used for the expansion.
    std::unique_ptr<TestRunConfiguration> rc(
        restored({{"Test.WorkingDirectory", stored},
                  {"Test.WorkingDirectory.default", "/default dir"},
                  {"PE.EnvironmentAspect.Changes", QStringList({"RUNDIR=/run dir"})}}));
    // No widget was ever made.
    QVERIFY(!rc->extraAspect<WorkingDirectoryAspect>()->pathChooser());
    QCOMPARE(rc->workingDirectory(), expected);
}

void tst_RunConfiguration::workingDirectoryWidget_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("dark") << "dark";
}

// The empty field shows the default directory readably and not as an error,
// and Reset shows its icon; with the palette the program sets for the theme.
void tst_RunConfiguration::workingDirectoryWidget()
{
    QFETCH(QString, theme);
    // Resources linked in from a static library are not registered by themselves. Without these
    // two calls the theme file and the icons could not be found.
    Q_INIT_RESOURCE(themes);
    Q_INIT_RESOURCE(core);
    Utils::Theme readTheme(theme);
    QSettings themeFile(":/themes/" + theme + ".orbelintheme", QSettings::IniFormat);
    readTheme.readSettings(themeFile);
    const QPalette before = QApplication::palette();
    // Set before the configuration's widgets are made, so they start out with the theme's colours.
    // A theme without the global flag keeps the initial palette.
    QApplication::setPalette(readTheme.flag(Utils::Theme::ApplyThemePaletteGlobally)
                                 ? readTheme.palette() : Utils::Theme::initialPalette());

    std::unique_ptr<TestRunConfiguration> rc(
        restored({{"Test.WorkingDirectory.default", "/default/working/directory"}}));
    QWidget widget;
    auto layout = new QFormLayout(&widget);
    rc->extraAspect<WorkingDirectoryAspect>()->addToConfigurationLayout(&widget, layout);
    widget.resize(500, 60);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    Utils::FancyLineEdit *edit = rc->extraAspect<WorkingDirectoryAspect>()->pathChooser()->lineEdit();
    QVERIFY(edit->text().isEmpty());
    const TestLib::PlaceholderLook look = TestLib::placeholderLook(edit);
    const QString shotPath = m_dir.filePath("workingdirectory-" + theme + ".png");
    widget.grab().save(shotPath);
    qInfo().noquote() << "Working directory picture:" << shotPath;
    auto reset = widget.findChild<QToolButton *>();
    const bool resetHasIcon = reset && !reset->icon().pixmap(16).isNull();
    // Put back ahead of the checks on the collected results, because a failing check returns from
    // the function at once and would leave the palette to later tests.
    QApplication::setPalette(before);

    QVERIFY2(look.contrast() >= 60, qPrintable(look.describe()));
    QVERIFY2(!look.looksLikeError(), qPrintable(look.describe()));
    QVERIFY(resetHasIcon);
}

void tst_RunConfiguration::argumentsQuoteMacros()
{
    std::unique_ptr<TestRunConfiguration> rc(restored({{"Test.Arguments", "%{Test:Dir} -v"}}));
    // The macro's value is quoted as a unit. Unquoted, "/tmp/a b" would reach the program as two
    // arguments.
    QCOMPARE(rc->commandLineArguments(), QString("'/tmp/a b' -v"));
    auto arguments = rc->extraAspect<ArgumentsAspect>();
    QSignalSpy changed(arguments, &ArgumentsAspect::argumentsChanged);
    // The text equals the stored, unexpanded one, so there must be no signal. A comparison with
    // the expanded form would see a difference and report a change.
    arguments->setArguments("%{Test:Dir} -v");
    QCOMPARE(changed.count(), 0);
}

class UnconfiguredRunConfiguration : public TestRunConfiguration
{
public:
    using TestRunConfiguration::TestRunConfiguration;
    bool isConfigured() const override { return false; }
};

void tst_RunConfiguration::ensureConfigured()
{
    TestRunConfiguration configured(m_target, "Test.Run");
    UnconfiguredRunConfiguration unconfigured(m_target, Core::Id("Test.Run"));
    QString error = "untouched";
    QCOMPARE(configured.ensureConfigured(&error), RunConfiguration::Configured);
    // Success leaves the caller's string alone. On failure a null pointer is accepted, and a given
    // string receives the general message when the configuration has no reason of its own.
    QCOMPARE(error, QString("untouched"));
    QCOMPARE(unconfigured.ensureConfigured(nullptr), RunConfiguration::Unconfigured);
    QCOMPARE(unconfigured.ensureConfigured(&error), RunConfiguration::Unconfigured);
    QCOMPARE(error, QString("Unknown error."));
    // Active build configuration is absent: the host ABI.
    QCOMPARE(configured.abi(), Abi::hostAbi());
}

void tst_RunConfiguration::factoryCreateRestore()
{
    AutomaticOnlyFactory automaticOnly;
    ExtensionSystem::PluginManager::addObject(&automaticOnly);
    const QList<IRunConfigurationFactory *> offered = IRunConfigurationFactory::find(m_target);
    // Taken out before the result is compared. A failing comparison returns at once, and the
    // plugin manager would be left with a pointer to a destroyed local object.
    ExtensionSystem::PluginManager::removeObject(&automaticOnly);
    QCOMPARE(offered, QList<IRunConfigurationFactory *>{&m_factory});

    QVERIFY(!m_factory.create(m_target, "Test.Other"));
    std::unique_ptr<RunConfiguration> created(m_factory.create(m_target, "Test.Run"));
    QVERIFY(created);
    // A null aspect is ignored: the count stays at the four from the constructor plus the one from
    // the run control factory.
    created->addExtraAspect(nullptr);
    QCOMPARE(created->extraAspects().size(), 5);

    // A map the run configuration refuses leaves nothing behind on the target.
    QVariantMap map = created->toMap();
    map.insert("Test.RefuseMap", true);
    // Counted after the map is taken and with created still alive, so the comparison shows whether
    // the half-restored object was deleted.
    const int before = m_target->findChildren<RunConfiguration *>().size();
    QVERIFY(!m_factory.restore(m_target, map));
    QCOMPARE(m_target->findChildren<RunConfiguration *>().size(), before);
}

void tst_RunConfiguration::aspectBaseSettings()
{
    TestRunConfiguration rc(m_target, "Test.Run");
    SettingsAspect aspect(&rc);
    QVERIFY(!aspect.isUsingGlobalSettings());
    // The map has a value but no word on global or project settings, which turns the flag from
    // false to true. Turning it off again makes the written false below differ from that default.
    aspect.fromMap({{"Test.Value", "project"}});
    QVERIFY(aspect.isUsingGlobalSettings()); // absent key: global
    aspect.setUsingGlobalSettings(false);
    QVariantMap map;
    aspect.toMap(map);
    QCOMPARE(map, QVariantMap({{"Test.Value", "project"},
                               {"Test.SettingsAspect.UseGlobalSettings", false}}));

    ValueSettings global;
    // The object is on the stack, so the aspects may point at it but not own it. The clone shares
    // this pointer, whereas its project settings are a separate object with the same value.
    aspect.setGlobalSettings(&global);
    aspect.setUsingGlobalSettings(true);
    std::unique_ptr<IRunConfigurationAspect> copy(aspect.clone(&rc));
    QVERIFY(copy->isUsingGlobalSettings());
    QCOMPARE(copy->globalSettings(), &global);
    QVERIFY(copy->projectSettings() != aspect.projectSettings());
    QCOMPARE(static_cast<ValueSettings *>(copy->projectSettings())->value, QString("project"));
}

// Each simple aspect keeps its widget and its stored value in step, both ways.
void tst_RunConfiguration::aspectWidgetsFollowValues()
{
    std::unique_ptr<TestRunConfiguration> rc(
        restored({{"Test.WorkingDirectory.default", "/default"},
                  {"PE.EnvironmentAspect.Changes", QStringList({"RUNDIR=/run dir"})}}));
    QWidget widget;
    auto layout = new QFormLayout(&widget);
    auto arguments = rc->extraAspect<ArgumentsAspect>();
    auto terminal = rc->extraAspect<TerminalAspect>();
    auto workingDirectory = rc->extraAspect<WorkingDirectoryAspect>();
    // The arguments field goes in first because the directory chooser has a FancyLineEdit too, and
    // findChild() below returns the first one it meets.
    arguments->addToConfigurationLayout(&widget, layout);
    terminal->addToConfigurationLayout(&widget, layout);
    workingDirectory->addToConfigurationLayout(&widget, layout);

    auto lineEdit = widget.findChild<Utils::FancyLineEdit *>();
    QVERIFY(lineEdit);
    // With signals blocked the aspect does not hear of "stale" and still holds an empty string.
    // Setting an empty string then changes nothing in the aspect, yet it must still correct the
    // field.
    lineEdit->blockSignals(true);
    lineEdit->setText("stale");
    lineEdit->blockSignals(false);
    arguments->setArguments(QString());
    QCOMPARE(lineEdit->text(), QString());
    arguments->setArguments("-a");
    QCOMPARE(lineEdit->text(), QString("-a"));

    auto checkBox = widget.findChild<QCheckBox *>();
    // A value set by code moves the box but does not count as the user's choice, unlike the clicks
    // in terminalKey().
    terminal->setUseTerminal(true);
    QVERIFY(checkBox->isChecked());
    QVERIFY(!terminal->isUserSet());

    Utils::PathChooser *chooser = workingDirectory->pathChooser();
    workingDirectory->setDefaultWorkingDirectory("/other default");
    QCOMPARE(chooser->lineEdit()->placeholderText(), QString("/other default"));
    // The chooser expands against the run environment; the aspect stores what was typed.
    chooser->setPath("$RUNDIR/sub");
    QCOMPARE(chooser->fileName().toString(), QString("/run dir/sub"));
    QCOMPARE(rc->toMap().value("Test.WorkingDirectory").toString(), QString("$RUNDIR/sub"));
    // Reset stores an empty string and not a copy of the default, so the directory goes on
    // following later changes of the default.
    widget.findChild<QToolButton *>()->click();
    QCOMPARE(rc->toMap().value("Test.WorkingDirectory").toString(), QString());
    QCOMPARE(rc->workingDirectory(), QString("/other default"));
}

// The tests create widgets, so a full application object is needed, which this macro supplies. The
// moc output is included after it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_RunConfiguration)

#include "tst_runconfiguration.moc"
