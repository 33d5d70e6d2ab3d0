/*
 * Covers how wizard factories come to be, how their wizards are run and how platform features
 * decide which are available. Provider functions registered at the start are called when
 * allWizardFactories() is first asked, and again after a reset; each factory kept gets a
 * "Wizard.Impl." command that runs it. The state is static and the test functions build on one
 * another, so their order counts. Wizards and dialogs delete themselves after closing, which is
 * why the tests let events run and watch guarded pointers.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/dialogs/newdialog.h>
#include <core/documentmanager.h>
#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/wizard.h>

#include <QAction>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class FakeWizardFactory : public IWizardFactory
{
public:
    FakeWizardFactory(const char *id, WizardKind kind)
    {
        setId(id);
        setDisplayName(QString::fromLatin1(id));
        setWizardKind(kind);
    }

    // Turns null when the wizard is deleted; the tests wait for that.
    QPointer<Utils::Wizard> lastWizard;
    int runCount = 0;

protected:
    Utils::Wizard *runWizardImpl(const QString &, QWidget *parent, const QString &,
                                 const QVariantMap &) override
    {
        ++runCount;
        lastWizard = new Utils::Wizard(parent);
        return lastWizard;
    }
};

// Names its platforms and gives each the features of the map.
class FakeFeatureProvider : public IFeatureProvider
{
public:
    FakeFeatureProvider(const QStringList &platforms, const QMap<QString, QString> &names,
                        const QMap<QString, QSet<Id>> &features)
        : m_platforms(platforms), m_names(names), m_features(features)
    {}
    // An unknown platform gives an empty set here and an empty string as its display name below.
    QSet<Id> availableFeatures(const QString &platform) const override
    {
        return m_features.value(platform);
    }
    QStringList availablePlatforms() const override { return m_platforms; }
    QString displayNameForPlatform(const QString &platform) const override
    {
        return m_names.value(platform);
    }

private:
    QStringList m_platforms;
    QMap<QString, QString> m_names;
    QMap<QString, QSet<Id>> m_features;
};

// Every factory the providers made, so that deletions can be watched.
static QList<QPointer<IWizardFactory>> s_created;

static IWizardFactory *created(IWizardFactory *factory)
{
    s_created.append(factory);
    return factory;
}

// Finds the factory behind a command: "Wizard.Impl.A.File" belongs to the id "A.File". Null if no
// id fits. The cast holds because the registered providers make nothing but FakeWizardFactory
// objects. Builds the factories if there are none at the time.
static FakeWizardFactory *factoryOf(const char *commandId)
{
    for (IWizardFactory *factory : IWizardFactory::allWizardFactories()) {
        if ("Wizard.Impl." + factory->id().name() == commandId)
            return static_cast<FakeWizardFactory *>(factory);
    }
    return nullptr;
}

static void triggerCommand(const char *id)
{
    // The proxy action forwards only in an active context.
    ActionManager::setContext(Context(Id("Global Context")));
    Command *command = ActionManager::command(id);
    // In a helper QVERIFY records the failure and leaves only this function; the calling test goes
    // on.
    QVERIFY(command);
    command->action()->trigger();
}

class tst_IWizardFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Has to run first: the messages about the double id and the null factory come when the
    // factories are first built, and the count of three created ones holds only then.
    void allWizardFactoriesFromProviders();
    void wizardRunningFlag();
    void newDialogRunningFlag();
    void commandRunsItsFactoryOnce();
    void commandDoesNothingWhileDialogOpen();
    void reloadAllWizardsMakesNewFactories();
    void platformsAndFeatures();
    void runPath_data();
    void runPath();
    void failedRunLeavesNothingRunning();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
};

void tst_IWizardFactory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    IWizardFactory::initialize();
    // Registering builds nothing yet. The function runs anew for each build and has to return new
    // objects each time, as a reset deletes the old ones.
    IWizardFactory::registerFactoryProvider([] {
        return QList<IWizardFactory *>{
            created(new FakeWizardFactory("A.File", IWizardFactory::FileWizard)),
            created(new FakeWizardFactory("B.Project", IWizardFactory::ProjectWizard))};
    });
    // Provokes both kinds of rejected entry: an id that is already taken, with another kind to
    // tell the two apart, and a null pointer.
    IWizardFactory::registerFactoryProvider([] {
        return QList<IWizardFactory *>{
            created(new FakeWizardFactory("A.File", IWizardFactory::ProjectWizard)), nullptr};
    });
}

void tst_IWizardFactory::cleanupTestCase()
{
    m_actionManager.reset();
}

void tst_IWizardFactory::allWizardFactoriesFromProviders()
{
    // Announced before the call that causes them; Qt Test fails the function if an announced
    // message does not come.
    QTest::ignoreMessage(QtWarningMsg, "Factory with id=\"A.File\" already registered. Deleting.");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"newFactory\""));
    const QList<IWizardFactory *> all = IWizardFactory::allWizardFactories();
    // Of the four entries returned, the second A.File and the null are dropped. The kind
    // FileWizard shows that the first A.File is the one kept.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0)->id(), Id("A.File"));
    QCOMPARE(all.at(0)->kind(), IWizardFactory::FileWizard);
    QCOMPARE(all.at(1)->id(), Id("B.Project"));
    // The later factory of a taken id is deleted, the first one kept.
    QCOMPARE(s_created.size(), 3);
    QVERIFY(s_created.at(0));
    QVERIFY(!s_created.at(2));
    QVERIFY(ActionManager::command("Wizard.Impl.A.File"));
    QVERIFY(ActionManager::command("Wizard.Factory.Reset"));

    // Asking again builds nothing new.
    QCOMPARE(IWizardFactory::allWizardFactories(), all);
    QCOMPARE(IWizardFactory::wizardFactoriesOfKind(IWizardFactory::ProjectWizard),
             QList<IWizardFactory *>{all.at(1)});
}

void tst_IWizardFactory::wizardRunningFlag()
{
    auto factory = static_cast<FakeWizardFactory *>(IWizardFactory::allWizardFactories().first());
    QVERIFY(!IWizardFactory::isWizardRunning());
    Utils::Wizard *wizard = factory->runWizard(m_dir.path(), nullptr, QString(), QVariantMap());
    QVERIFY(wizard);
    QVERIFY(IWizardFactory::isWizardRunning());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!s_isWizardRunning\""));
    // One wizard at a time: a second run is refused with null while the first is open.
    QVERIFY(!factory->runWizard(m_dir.path(), nullptr, QString(), QVariantMap()));

    wizard->reject();
    // QTRY_VERIFY lets events run, as the wizard may be deleted later than reject() returns.
    QTRY_VERIFY(!factory->lastWizard);
    QVERIFY(!IWizardFactory::isWizardRunning());
}

void tst_IWizardFactory::newDialogRunningFlag()
{
    QVERIFY(!Internal::NewDialog::isRunning());
    QPointer<Internal::NewDialog> dialog = new Internal::NewDialog(nullptr);
    // The flag is set by construction, before the dialog is shown.
    QVERIFY(Internal::NewDialog::isRunning());
    dialog->setWizardFactories(IWizardFactory::allWizardFactories(), m_dir.path(), {});
    dialog->showDialog();
    QVERIFY(dialog->isVisible());
    dialog->close();
    QTRY_VERIFY(!dialog);
    QVERIFY(!Internal::NewDialog::isRunning());
}

void tst_IWizardFactory::commandRunsItsFactoryOnce()
{
    FakeWizardFactory *factory = factoryOf("Wizard.Impl.A.File");
    QVERIFY(factory);
    // An earlier test has already run this factory, so the test looks at the difference. B.Project
    // has not run yet, which is why its count is compared with 0 below.
    const int runsBefore = factory->runCount;
    triggerCommand("Wizard.Impl.A.File");
    QCOMPARE(factory->runCount, runsBefore + 1);
    QVERIFY(factory->lastWizard);
    QVERIFY(factory->lastWizard->isVisible());

    // While it runs, its own command only raises it and another does nothing.
    triggerCommand("Wizard.Impl.A.File");
    triggerCommand("Wizard.Impl.B.Project");
    QCOMPARE(factory->runCount, runsBefore + 1);
    QCOMPARE(factoryOf("Wizard.Impl.B.Project")->runCount, 0);

    factory->lastWizard->reject();
    QTRY_VERIFY(!factory->lastWizard);
    QVERIFY(!IWizardFactory::isWizardRunning());
}

void tst_IWizardFactory::commandDoesNothingWhileDialogOpen()
{
    FakeWizardFactory *factory = factoryOf("Wizard.Impl.B.Project");
    QVERIFY(factory);
    QPointer<Internal::NewDialog> dialog = new Internal::NewDialog(nullptr);
    dialog->setWizardFactories(IWizardFactory::allWizardFactories(), m_dir.path(), {});
    dialog->showDialog();

    // The open dialog alone blocks the command, although no wizard is running.
    triggerCommand("Wizard.Impl.B.Project");
    QCOMPARE(factory->runCount, 0);
    QVERIFY(!IWizardFactory::isWizardRunning());

    dialog->close();
    QTRY_VERIFY(!dialog);
}

void tst_IWizardFactory::reloadAllWizardsMakesNewFactories()
{
    const QList<IWizardFactory *> before = IWizardFactory::allWizardFactories();
    // The raw pointers dangle after the reset; guarded ones turn null and can be checked.
    QList<QPointer<IWizardFactory>> watched;
    for (IWizardFactory *factory : before)
        watched.append(factory);

    // The reset deletes factories and commands at once, without a pass of the event loop. New ones
    // are not built until allWizardFactories() is called, so the command is missing in between.
    triggerCommand("Wizard.Factory.Reset");
    for (const QPointer<IWizardFactory> &factory : qAsConst(watched))
        QVERIFY(!factory);
    QVERIFY(!ActionManager::command("Wizard.Impl.A.File"));

    QTest::ignoreMessage(QtWarningMsg, "Factory with id=\"A.File\" already registered. Deleting.");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"newFactory\""));
    const QList<IWizardFactory *> after = IWizardFactory::allWizardFactories();
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0)->id(), Id("A.File"));
    QCOMPARE(after.at(1)->id(), Id("B.Project"));
    QVERIFY(ActionManager::command("Wizard.Impl.A.File"));
    QVERIFY(ActionManager::command("Wizard.Impl.B.Project"));

    // The new commands run the new factories.
    auto factory = static_cast<FakeWizardFactory *>(after.at(0));
    triggerCommand("Wizard.Impl.A.File");
    // The count starts at 0 in a new object, so 1 shows that the command reaches the new factory.
    QCOMPARE(factory->runCount, 1);
    factory->lastWizard->reject();
    QTRY_VERIFY(!IWizardFactory::isWizardRunning());
}

void tst_IWizardFactory::platformsAndFeatures()
{
    FakeWizardFactory factory("C.Needs", IWizardFactory::FileWizard);
    factory.setRequiredFeatures({"F.A", "F.B"});
    FakeWizardFactory free("C.Free", IWizardFactory::FileWizard);
    // No provider is registered yet, so no platform offers a feature; a factory that requires none
    // is available all the same.
    QVERIFY(!factory.isAvailable("Desktop"));
    QVERIFY(free.isAvailable("Desktop"));

    // Desktop has both features from one provider. Shared has one from each, and Small has F.B
    // alone. The second provider names Desktop without listing it, which must not displace the
    // first name.
    auto first = new FakeFeatureProvider({"Desktop", "Shared"}, {{"Desktop", "Desk"}},
                                         {{"Desktop", {"F.A", "F.B"}}, {"Shared", {"F.A"}}});
    auto second = new FakeFeatureProvider({"Shared", "Small"},
                                          {{"Desktop", "Other"}, {"Shared", "Common"}},
                                          {{"Shared", {"F.B"}}, {"Small", {"F.B"}}});
    IWizardFactory::registerFeatureProvider(first);
    IWizardFactory::registerFeatureProvider(second);
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"!s_providerList.contains"));
    IWizardFactory::registerFeatureProvider(first);

    // A platform offered by two providers is listed twice. The refused second registration adds
    // nothing, or Desktop would be double too.
    QCOMPARE(IWizardFactory::allAvailablePlatforms(),
             QStringList({"Desktop", "Shared", "Shared", "Small"}));
    QCOMPARE(IWizardFactory::displayNameForPlatform("Desktop"), QString("Desk"));
    // The first provider has no name for Shared, so the one from the second is used.
    QCOMPARE(IWizardFactory::displayNameForPlatform("Shared"), QString("Common"));
    QCOMPARE(IWizardFactory::displayNameForPlatform("Nowhere"), QString());
    // Shared offers F.A through one provider and F.B through the other.
    QCOMPARE(factory.availableFeatures("Shared"), QSet<Id>({"F.A", "F.B"}));
    // An empty platform name is accepted here, though no provider lists a platform of that name.
    QVERIFY(factory.isAvailable(""));
    QVERIFY(factory.isAvailable("Shared"));
    QVERIFY(!factory.isAvailable("Small"));
    QCOMPARE(factory.supportedPlatforms(), QStringList({"Desktop", "Shared", "Shared"}));
    QCOMPARE(free.supportedPlatforms(), QStringList({"Desktop", "Shared", "Shared", "Small"}));

    // The provider list is static; emptied here, it does not affect later tests.
    IWizardFactory::destroyFeatureProviders();
    QCOMPARE(IWizardFactory::allAvailablePlatforms(), QStringList());
}

void tst_IWizardFactory::runPath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("defaultPath");
    QTest::addColumn<bool>("useProjects");
    QTest::addColumn<QString>("expected");

    const int file = IWizardFactory::FileWizard;
    const int project = IWizardFactory::ProjectWizard;
    // A path given by the caller wins for either kind. Otherwise a project goes to the projects
    // directory if that is switched on, or else to the last visited one; a file goes to the
    // location for new files even with the switch on.
    QTest::newRow("given-file") << file << "/given" << true << "/given";
    QTest::newRow("given-project") << project << "/given" << true << "/given";
    QTest::newRow("project-projects") << project << "" << true << "/projects";
    QTest::newRow("project-last-visited") << project << "" << false << "/visited";
    QTest::newRow("file-new-files") << file << "" << true << "/new-files";
}

void tst_IWizardFactory::runPath()
{
    QFETCH(int, kind);
    QFETCH(QString, defaultPath);
    QFETCH(bool, useProjects);
    QFETCH(QString, expected);

    DocumentManager documentManager(nullptr);
    DocumentManager::setProjectsDirectory("/projects");
    DocumentManager::setUseProjectsDirectory(useProjects);
    DocumentManager::setDefaultLocationForNewFiles("/new-files");
    // Takes the place of the file dialog: pretending that "/visited/chosen.txt" was picked makes
    // "/visited" the last visited directory. The stub is taken out afterwards, as the setting is
    // static.
    DocumentManager::setFileDialogFunction([](DocumentManager::FileDialogKind, QWidget *,
                                              const QString &, const QString &, const QString &,
                                              QString *) {
        return QStringList("/visited/chosen.txt");
    });
    DocumentManager::getOpenFileNames(QString());
    DocumentManager::setFileDialogFunction({});

    FakeWizardFactory factory("C.Run", IWizardFactory::WizardKind(kind));
    QCOMPARE(factory.runPath(defaultPath), expected);
}

class NoWizardFactory : public IWizardFactory
{
public:
    NoWizardFactory() { setId("C.None"); }
    int runCount = 0;

protected:
    Utils::Wizard *runWizardImpl(const QString &, QWidget *, const QString &,
                                 const QVariantMap &) override
    {
        ++runCount;
        return nullptr;
    }
};

void tst_IWizardFactory::failedRunLeavesNothingRunning()
{
    NoWizardFactory none;
    QVERIFY(!none.runWizard(m_dir.path(), nullptr, QString(), QVariantMap()));
    QVERIFY(!IWizardFactory::isWizardRunning());
    // That runWizardImpl() is reached a second time shows that the first failure did not leave the
    // running flag set.
    QVERIFY(!none.runWizard(m_dir.path(), nullptr, QString(), QVariantMap()));
    QCOMPARE(none.runCount, 2);

    // The inspect command is on only while a wizard runs.
    ActionManager::setContext(Context(Id("Global Context")));
    Command *inspect = ActionManager::command("Wizard.Inspect");
    QVERIFY(inspect);
    FakeWizardFactory *factory = factoryOf("Wizard.Impl.B.Project");
    QVERIFY(factory);
    QVERIFY(factory->runWizard(m_dir.path(), nullptr, QString(), QVariantMap()));
    // The state follows the wizard: on right after the run, off again once the wizard has gone.
    QVERIFY(inspect->action()->isEnabled());
    factory->lastWizard->reject();
    QTRY_VERIFY(!IWizardFactory::isWizardRunning());
    QVERIFY(!inspect->action()->isEnabled());
}

QTEST_MAIN(tst_IWizardFactory)

#include "tst_iwizardfactory.moc"
