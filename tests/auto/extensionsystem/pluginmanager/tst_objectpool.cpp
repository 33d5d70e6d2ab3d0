#include <extensionsystem/pluginmanager.h>

#include <QDebug>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using ExtensionSystem::PluginManager;

namespace PoolTest {

class Base : public QObject
{
    Q_OBJECT
};

class Derived : public Base
{
    Q_OBJECT
};

class Other : public QObject
{
    Q_OBJECT
};

} // namespace PoolTest

using namespace PoolTest;

class tst_ObjectPool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queries();
    void refusedAdditions();
    void refusedRemovals();
    void signalsOutsideTheLock();
    void concurrentUse();

private:
    std::unique_ptr<PluginManager> m_manager;
};

static QObject *named(QObject *obj, const char *name)
{
    obj->setObjectName(QLatin1String(name));
    return obj;
}

void tst_ObjectPool::init()
{
    m_manager.reset(new PluginManager);
}

void tst_ObjectPool::cleanup()
{
    m_manager.reset();
}

void tst_ObjectPool::queries()
{
    Other other;
    Derived derived;
    Base base;
    Derived second;
    named(&other, "Other");
    named(&derived, "Derived");
    named(&base, "base");
    for (QObject *obj : {static_cast<QObject *>(&other), static_cast<QObject *>(&derived),
                         static_cast<QObject *>(&base), static_cast<QObject *>(&second)})
        PluginManager::addObject(obj);

    QCOMPARE(PluginManager::allObjects(),
             (QList<QObject *>{&other, &derived, &base, &second}));
    QCOMPARE(PluginManager::objectsOfType<Base>(), (QList<Base *>{&derived, &base, &second}));
    QCOMPARE(PluginManager::objectsOfType<Derived>(), (QList<Derived *>{&derived, &second}));
    QCOMPARE(PluginManager::firstObjectOfType<Base>([](Base *b) { return b->objectName().isEmpty(); }),
             &second);
    QCOMPARE(PluginManager::firstObjectOfType<Other>([](Other *) { return false; }),
             static_cast<Other *>(nullptr));

    QCOMPARE(PluginManager::objectByName("base"), &base);
    QCOMPARE(PluginManager::objectByName("Base"), static_cast<QObject *>(nullptr));

    // A base class name finds the first object derived from it.
    QCOMPARE(PluginManager::objectByClassName("PoolTest::Base"), &derived);
    QCOMPARE(PluginManager::objectByClassName("PoolTest::Derived"), &derived);
    QCOMPARE(PluginManager::objectByClassName("QObject"), &other);
    QCOMPARE(PluginManager::objectByClassName("Base"), static_cast<QObject *>(nullptr));
    QCOMPARE(PluginManager::objectByClassName("PoolTest::Missing"), static_cast<QObject *>(nullptr));

    PluginManager::removeObject(&derived);
    QCOMPARE(PluginManager::objectByClassName("PoolTest::Derived"), &second);
    QCOMPARE(PluginManager::allObjects(), (QList<QObject *>{&other, &base, &second}));
}

void tst_ObjectPool::refusedAdditions()
{
    QSignalSpy added(PluginManager::instance(), &PluginManager::objectAdded);
    QObject obj;
    PluginManager::addObject(&obj);
    QTest::ignoreMessage(QtWarningMsg,
                         "PluginManagerPrivate::addObject(): trying to add duplicate object");
    PluginManager::addObject(&obj);
    QTest::ignoreMessage(QtWarningMsg,
                         "PluginManagerPrivate::addObject(): trying to add null object");
    PluginManager::addObject(nullptr);

    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().value<QObject *>(), &obj);
    QCOMPARE(PluginManager::allObjects(), QList<QObject *>{&obj});
    PluginManager::removeObject(&obj);
}

void tst_ObjectPool::refusedRemovals()
{
    QSignalSpy aboutToRemove(PluginManager::instance(), &PluginManager::aboutToRemoveObject);
    QObject kept;
    PluginManager::addObject(&kept);

    QObject stranger;
    stranger.setObjectName("stranger");
    QString expected;
    QDebug(&expected) << "PluginManagerPrivate::removeObject(): object not in list:" << &stranger
                      << stranger.objectName();
    QTest::ignoreMessage(QtWarningMsg, expected.trimmed().toUtf8().constData());
    PluginManager::removeObject(&stranger);
    QTest::ignoreMessage(QtWarningMsg,
                         "PluginManagerPrivate::removeObject(): trying to remove null object");
    PluginManager::removeObject(nullptr);

    QCOMPARE(aboutToRemove.count(), 0);
    QCOMPARE(PluginManager::allObjects(), QList<QObject *>{&kept});
    PluginManager::removeObject(&kept);
}

// Receivers may use the pool, even for writing, while the signals arrive.
void tst_ObjectPool::signalsOutsideTheLock()
{
    QObject obj;
    QStringList seen;
    auto lockIsFree = [] {
        if (!PluginManager::listLock()->tryLockForWrite())
            return false;
        PluginManager::listLock()->unlock();
        return true;
    };
    connect(PluginManager::instance(), &PluginManager::objectAdded, this, [&](QObject *o) {
        seen << QString("added %1 %2 %3").arg(o == &obj).arg(lockIsFree())
                    .arg(PluginManager::allObjects().contains(o));
    });
    connect(PluginManager::instance(), &PluginManager::aboutToRemoveObject, this, [&](QObject *o) {
        seen << QString("removing %1 %2 %3").arg(o == &obj).arg(lockIsFree())
                    .arg(PluginManager::allObjects().contains(o));
    });

    PluginManager::addObject(&obj);
    PluginManager::removeObject(&obj);

    QCOMPARE(seen, QStringList({"added 1 1 1", "removing 1 1 1"}));
    QVERIFY(PluginManager::allObjects().isEmpty());
}

void tst_ObjectPool::concurrentUse()
{
    const int perThread = 500;
    QVector<QVector<QObject *>> batches(4);
    for (QVector<QObject *> &batch : batches) {
        for (int i = 0; i < perThread; ++i)
            batch.append(i % 2 ? static_cast<QObject *>(new Derived) : new Other);
    }
    QtConcurrent::blockingMap(batches, [](const QVector<QObject *> &batch) {
        for (QObject *obj : batch) {
            PluginManager::addObject(obj);
            PluginManager::objectsOfType<Base>();
        }
        for (int i = 0; i < batch.size(); i += 2)
            PluginManager::removeObject(batch.at(i));
    });

    QCOMPARE(PluginManager::allObjects().size(), batches.size() * perThread / 2);
    QCOMPARE(PluginManager::objectsOfType<Derived>().size(), batches.size() * perThread / 2);
    for (const QVector<QObject *> &batch : qAsConst(batches)) {
        for (QObject *obj : batch) {
            if (PluginManager::allObjects().contains(obj))
                PluginManager::removeObject(obj);
            delete obj;
        }
    }
}

QTEST_GUILESS_MAIN(tst_ObjectPool)

#include "tst_objectpool.moc"
