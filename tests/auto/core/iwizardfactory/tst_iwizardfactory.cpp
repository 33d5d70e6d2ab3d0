#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/dialogs/newdialog.h>
#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/wizard.h>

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

    QPointer<Utils::Wizard> lastWizard;

protected:
    Utils::Wizard *runWizardImpl(const QString &, QWidget *parent, const QString &,
                                 const QVariantMap &) override
    {
        lastWizard = new Utils::Wizard(parent);
        return lastWizard;
    }
};

class tst_IWizardFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void allWizardFactoriesFromProviders();
    void wizardRunningFlag();
    void newDialogRunningFlag();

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
    IWizardFactory::registerFactoryProvider([] {
        return QList<IWizardFactory *>{new FakeWizardFactory("A.File", IWizardFactory::FileWizard),
                                       new FakeWizardFactory("B.Project",
                                                             IWizardFactory::ProjectWizard)};
    });
    IWizardFactory::registerFactoryProvider([] {
        return QList<IWizardFactory *>{new FakeWizardFactory("A.File", IWizardFactory::ProjectWizard),
                                       nullptr};
    });
}

void tst_IWizardFactory::cleanupTestCase()
{
    m_actionManager.reset();
}

void tst_IWizardFactory::allWizardFactoriesFromProviders()
{
    QTest::ignoreMessage(QtWarningMsg, "Factory with id=\"A.File\" already registered. Deleting.");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"newFactory\""));
    const QList<IWizardFactory *> all = IWizardFactory::allWizardFactories();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0)->id(), Id("A.File"));
    QCOMPARE(all.at(0)->kind(), IWizardFactory::FileWizard);
    QCOMPARE(all.at(1)->id(), Id("B.Project"));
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
    QVERIFY(!factory->runWizard(m_dir.path(), nullptr, QString(), QVariantMap()));

    wizard->reject();
    QTRY_VERIFY(!factory->lastWizard);
    QVERIFY(!IWizardFactory::isWizardRunning());
}

void tst_IWizardFactory::newDialogRunningFlag()
{
    QVERIFY(!Internal::NewDialog::isRunning());
    QPointer<Internal::NewDialog> dialog = new Internal::NewDialog(nullptr);
    QVERIFY(Internal::NewDialog::isRunning());
    dialog->setWizardFactories(IWizardFactory::allWizardFactories(), m_dir.path(), {});
    dialog->showDialog();
    QVERIFY(dialog->isVisible());
    dialog->close();
    QTRY_VERIFY(!dialog);
    QVERIFY(!Internal::NewDialog::isRunning());
}

QTEST_MAIN(tst_IWizardFactory)

#include "tst_iwizardfactory.moc"
