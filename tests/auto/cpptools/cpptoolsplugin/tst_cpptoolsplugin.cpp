#include <cpptools/cppcodemodelsettings.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>

#include <core/icore.h>
#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;

class tst_CppToolsPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initializeWiresTheManager();
};

// The plugin owns the manager and the settings the user stored; bringing
// it up starts no background work.
void tst_CppToolsPlugin::initializeWiresTheManager()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExtensionSystem::PluginManager pluginManager;
    auto *settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
    settings->setValue("CppTools/PCHUsage", 2);
    ExtensionSystem::PluginManager::setSettings(settings);
    Core::ICore core(nullptr);
    Core::VcsManager vcsManager;

    auto plugin = std::make_unique<Internal::CppToolsPlugin>();
    QCOMPARE(Internal::CppToolsPlugin::instance(), plugin.get());
    QString error;
    QVERIFY(plugin->initialize({}, &error));
    CppModelManager *manager = CppModelManager::instance();
    QCOMPARE(manager->parent(), plugin.get());
    const QSharedPointer<CppCodeModelSettings> codeModelSettings
            = Internal::CppToolsPlugin::codeModelSettings();
    QVERIFY(codeModelSettings);
    QCOMPARE(codeModelSettings->pchUsage(), 2);
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);

    QVERIFY(disconnect(codeModelSettings.data(), &CppCodeModelSettings::changed, manager, nullptr));
    QVERIFY(disconnect(&vcsManager, &Core::VcsManager::repositoryChanged, manager, nullptr));

    QPointer<CppModelManager> guard(manager);
    plugin.reset();
    QVERIFY(!guard);
    QVERIFY(!Internal::CppToolsPlugin::instance());

    // A program started again in this process gets a manager of its own.
    CppModelManager *again = CppModelManager::instance();
    QCOMPARE(CPlusPlus::CppModelManagerBase::instance(), again);
    QVERIFY(again->snapshot().isEmpty());
    delete again;
}

QTEST_GUILESS_MAIN(tst_CppToolsPlugin)

#include "tst_cpptoolsplugin.moc"
