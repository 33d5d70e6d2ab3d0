#include <extensionsystem/invoker.h>
#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

using namespace ExtensionSystem;

class Plugin : public IPlugin
{
    Q_OBJECT

public:
    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
};

// The object whose methods are invoked by name.
class Target : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void record(const QString &text) { log.append(text); }

    QStringList log;

public slots:
    int add(int a, int b) { return a + b; }
    QString join(const QString &separator, const QStringList &parts)
    {
        return parts.join(separator);
    }
    void take(ExtensionSystem::IPlugin *plugin) { taken = plugin; }

public:
    IPlugin *taken = nullptr;
};

// Collects the warnings logged while it exists.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(handler);
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }

    static QStringList warnings() { return s_warnings; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            s_warnings.append(message);
    }

    static QStringList s_warnings;
    QtMessageHandler m_previous;
};

QStringList WarningCatcher::s_warnings;

class tst_IPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void autoReleasedObjectsGoNewestFirst();
    void plainObjectsStayWithCaller();
    void autoReleasedObjectRemovedEarly();
    void autoReleasedTwice();
    void defaultVirtuals();

    void invokeSuccess();
    void invokeQueued();
    void invokeFailure();

private:
    PluginManager *m_manager = nullptr;
};

void tst_IPlugin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules("orb.extensionsystem.debug=false");
    m_manager = new PluginManager;
}

void tst_IPlugin::cleanupTestCase()
{
    delete m_manager;
}

void tst_IPlugin::autoReleasedObjectsGoNewestFirst()
{
    QStringList events;
    const QMetaObject::Connection connection = connect(
            m_manager, &PluginManager::aboutToRemoveObject, this,
            [&events](QObject *obj) { events << "remove " + obj->objectName(); });

    auto plugin = new Plugin;
    for (const QString name : {"A", "B", "C"}) {
        auto obj = new QObject;
        obj->setObjectName(name);
        connect(obj, &QObject::destroyed, this, [&events, name] { events << "delete " + name; });
        plugin->addAutoReleasedObject(obj);
    }
    QCOMPARE(PluginManager::allObjects().size(), 3);

    delete plugin;
    disconnect(connection);
    QCOMPARE(events, QStringList({"remove C", "remove B", "remove A",
                                  "delete C", "delete B", "delete A"}));
    QVERIFY(PluginManager::allObjects().isEmpty());
}

void tst_IPlugin::plainObjectsStayWithCaller()
{
    QObject obj;
    auto plugin = new Plugin;
    plugin->addObject(&obj);
    QCOMPARE(PluginManager::allObjects(), QList<QObject *>{&obj});

    delete plugin;
    QCOMPARE(PluginManager::allObjects(), QList<QObject *>{&obj});

    plugin = new Plugin;
    plugin->removeObject(&obj);
    QVERIFY(PluginManager::allObjects().isEmpty());
    delete plugin;
}

void tst_IPlugin::autoReleasedObjectRemovedEarly()
{
    auto plugin = new Plugin;
    QPointer<QObject> obj(new QObject);
    plugin->addAutoReleasedObject(obj);
    plugin->removeObject(obj);
    QVERIFY(PluginManager::allObjects().isEmpty());

    // The pool complains that it no longer holds it; it is deleted all the same.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^PluginManagerPrivate::removeObject\\(\\): "
                                            "object not in list:"));
    delete plugin;
    QVERIFY(obj.isNull());
}

void tst_IPlugin::autoReleasedTwice()
{
    int deletions = 0;
    auto obj = new QObject;
    connect(obj, &QObject::destroyed, this, [&deletions] { ++deletions; });

    auto plugin = new Plugin;
    plugin->addAutoReleasedObject(obj);
    QTest::ignoreMessage(QtWarningMsg,
                         "IPlugin::addAutoReleasedObject(): trying to add duplicate object");
    plugin->addAutoReleasedObject(obj);
    QCOMPARE(PluginManager::allObjects(), QList<QObject *>{obj});

    delete plugin;
    QCOMPARE(deletions, 1);
    QVERIFY(PluginManager::allObjects().isEmpty());
}

void tst_IPlugin::defaultVirtuals()
{
    Plugin plugin;
    QVERIFY(!plugin.delayedInitialize());
    QCOMPARE(plugin.aboutToShutdown(), IPlugin::Synchronous);
    QCOMPARE(plugin.remoteCommand({"-client"}, "/tmp", {"file.cpp"}), nullptr);
    QVERIFY(plugin.createTestObjects().isEmpty());
    QCOMPARE(plugin.pluginSpec(), nullptr);
}

void tst_IPlugin::invokeSuccess()
{
    WarningCatcher catcher;
    Target target;

    QCOMPARE(invoke<int>(&target, "add", 2, 3), 5);

    {
        Invoker<QString> invoker(&target, "join", QString("-"), QStringList({"a", "b"}));
        QVERIFY(invoker.wasSuccessful());
        QCOMPARE(invoker.result(), "a-b");
    }

    // Pointer types are looked up as moc writes them.
    Plugin plugin;
    Invoker<void> take;
    take.call(&target, "take", static_cast<IPlugin *>(&plugin));
    QVERIFY(take.wasSuccessful());
    QCOMPARE(target.taken, &plugin);

    invoke<void>(&target, "record", QString("invokable"));
    QCOMPARE(target.log, QStringList{"invokable"});
    QCOMPARE(catcher.warnings(), QStringList());
}

void tst_IPlugin::invokeQueued()
{
    Target target;
    Invoker<void> invoker;
    invoker.setConnectionType(Qt::QueuedConnection);
    {
        const QString text = "later";
        invoker.call(&target, "record", text);
    }
    QVERIFY(invoker.wasSuccessful());
    QVERIFY(target.log.isEmpty());
    QTRY_COMPARE(target.log, QStringList{"later"});
}

void tst_IPlugin::invokeFailure()
{
    WarningCatcher catcher;
    Target target;

    {
        Invoker<int> invoker(&target, "missing", 1);
        // Reported when the invoker goes away, not before.
        QCOMPARE(catcher.warnings(), QStringList());
        QCOMPARE(invoker.result(), 0);
    }
    QCOMPARE(catcher.warnings(),
             QStringList{"Could not invoke function 'missing(int)' in object of type 'Target'."});

    // The argument types are part of the signature.
    QCOMPARE(invoke<int>(&target, "add", QString("2"), QString("3")), 0);
    QCOMPARE(catcher.warnings().size(), 2);
    QCOMPARE(catcher.warnings().last(),
             "Could not invoke function 'add(QString,QString)' in object of type 'Target'.");

    invoke<int>(nullptr, "add", 2, 3);
    QCOMPARE(catcher.warnings().size(), 3);
    QCOMPARE(catcher.warnings().last(),
             "Could not invoke function 'add(int,int)' in object of type '(null)'.");

    // A caller that checks the result itself gets no warning.
    {
        Invoker<int> invoker(&target, "missing", 1);
        QVERIFY(!invoker.wasSuccessful());
    }
    QCOMPARE(catcher.warnings().size(), 3);
}

QTEST_GUILESS_MAIN(tst_IPlugin)

#include "tst_iplugin.moc"
