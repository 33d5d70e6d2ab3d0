/*
 * Checks how an Aggregate treats the QObjects added to it: finding a sibling by type, refusing an
 * object that another aggregate holds, deleting the whole group through one member, and locking.
 * Components still inside are left to be deleted with their aggregate; a removed one is deleted by
 * hand or added to another aggregate. DestructionLog and the QPointer guards show what was
 * destroyed and in which order. The lock is reached through a static function, not an instance, so
 * the tests share it and one that takes it must release it.
 */
#include <aggregation/aggregate.h>

#include <QtConcurrent>
#include <QtTest>

#include <functional>

using namespace Aggregation;

// PartA, PartB and PartC differ in type alone. Q_OBJECT gives each its own meta-object, without
// which qobject_cast could not tell them apart.
class PartA : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

class PartB : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

class PartC : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

// Records the order in which objects go away.
struct DestructionLog
{
    // The connection captures this log by address, so the log has to outlive the watched object;
    // the tests declare it before the aggregate. The name is captured by value, because by the
    // time destroyed is emitted the object can no longer be asked for it.
    void watch(QObject *object, const QString &name)
    {
        QObject::connect(object, &QObject::destroyed, [this, name] { names.append(name); });
    }
    QStringList names;
};

class tst_Aggregate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void queryByType_data();
    void queryByType();
    void addSameComponentTwice();
    void addRefused_data();
    void addRefused();
    void removeComponent();
    void removeForeignObject();
    void deleteAggregate();
    void deleteComponent();
    void deleteNestedComponents_data();
    void deleteNestedComponents();
    void changedEmittedWithLockReleased();
    void queryOfOwnTypeTakesNoLock();
    void readersWaitForWriter_data();
    void readersWaitForWriter();
};

void tst_Aggregate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Turns the type name of a data row into a template argument, which has to be fixed at compile
// time. Any name other than "A" or "B" queries for PartC.
static QObject *queryAs(const QByteArray &type, QObject *object)
{
    if (type == "A")
        return query<PartA>(object);
    if (type == "B")
        return query<PartB>(object);
    return query<PartC>(object);
}

// Objects: "a", "b1", "b2" (in that order) in one aggregate "agg", "lone" in none.
void tst_Aggregate::queryByType_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first-of-two") << "a" << QByteArray("B") << "b1";
    QTest::newRow("other-part") << "b2" << QByteArray("A") << "a";
    QTest::newRow("itself-before-first") << "b2" << QByteArray("B") << "b2";
    QTest::newRow("from-aggregate") << "agg" << QByteArray("B") << "b1";
    QTest::newRow("type-absent") << "a" << QByteArray("C") << QString();
    QTest::newRow("no-aggregate") << "lone" << QByteArray("A") << QString();
    // A null name is not a key in the hash, so value() yields nullptr. This row therefore queries
    // a null object, just as an expected QString() elsewhere stands for a null result.
    QTest::newRow("null") << QString() << QByteArray("A") << QString();
}

void tst_Aggregate::queryByType()
{
    QFETCH(QString, from);
    QFETCH(QByteArray, type);
    QFETCH(QString, expected);

    QHash<QString, QObject *> objects;
    Aggregate aggregate;
    objects.insert("agg", &aggregate);
    objects.insert("a", new PartA);
    objects.insert("b1", new PartB);
    objects.insert("b2", new PartB);
    // The add order decides the result: from "a" both b1 and b2 match type B, and b1 is expected
    // because it was added first. QHash keeps no order, hence the explicit list of names.
    for (const char *name : {"a", "b1", "b2"})
        aggregate.add(objects.value(name));
    QObject lone;
    objects.insert("lone", &lone);

    QCOMPARE(queryAs(type, objects.value(from)), objects.value(expected));
    if (!from.isEmpty() && from != "lone")
        QCOMPARE(Aggregate::parentAggregate(objects.value(from)), &aggregate);
    QCOMPARE(Aggregate::parentAggregate(&lone), nullptr);
}

void tst_Aggregate::addSameComponentTwice()
{
    Aggregate aggregate;
    QSignalSpy changed(&aggregate, &Aggregate::changed);
    auto *part = new PartA;
    aggregate.add(part);
    aggregate.add(part);
    aggregate.add(nullptr);
    // Only the first add counts; the repeated one and the null one emit nothing.
    QCOMPARE(changed.count(), 1);

    // Added once: after one remove it is gone.
    aggregate.remove(part);
    QCOMPARE(aggregate.component<PartA>(), nullptr);
    delete part;
}

void tst_Aggregate::addRefused_data()
{
    QTest::addColumn<bool>("addAggregate");
    QTest::newRow("component-of-other") << false;
    QTest::newRow("other-aggregate") << true;
}

void tst_Aggregate::addRefused()
{
    QFETCH(bool, addAggregate);

    auto *owner = new Aggregate;
    auto *part = new PartA;
    part->setObjectName("part");
    owner->add(part);
    // The cast gives both branches a common type; Aggregate * and PartA * alone do not convert to
    // each other.
    QObject *refused = addAggregate ? static_cast<QObject *>(owner) : part;

    Aggregate other;
    QSignalSpy changed(&other, &Aggregate::changed);
    // The warning ends with the object as QDebug prints it, address included, so the expected text
    // is built the same way. QDebug puts a space after each item, and trimmed() drops it because
    // the text is compared as a whole.
    QString description;
    QDebug(&description) << refused;
    // Has to be announced before add() runs. The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
        qPrintable("Cannot add a component that belongs to a different aggregate "
                   + description.trimmed()));
    other.add(refused);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(other.component<QObject>(), nullptr);
    QCOMPARE(Aggregate::parentAggregate(part), owner);
    QCOMPARE(Aggregate::parentAggregate(owner), owner);

    // Still owned by the first aggregate only.
    QPointer<PartA> guard(part);
    delete owner;
    QVERIFY(guard.isNull());
    QCOMPARE(changed.count(), 0);
}

void tst_Aggregate::removeComponent()
{
    // On the heap, because the test deletes it halfway. PartB stays inside, so the aggregate is
    // not empty when the removed part is deleted.
    auto *aggregate = new Aggregate;
    QPointer<Aggregate> aggregateGuard(aggregate);
    auto *part = new PartA;
    aggregate->add(part);
    aggregate->add(new PartB);
    QSignalSpy changed(aggregate, &Aggregate::changed);

    aggregate->remove(part);
    aggregate->remove(nullptr);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Aggregate::parentAggregate(part), nullptr);
    QCOMPARE(query<PartB>(part), nullptr);
    QCOMPARE(aggregate->component<PartA>(), nullptr);

    // Its destruction no longer takes the aggregate along, nor the reverse.
    delete part;
    QVERIFY(!aggregateGuard.isNull());
    part = new PartA;
    aggregate->add(part);
    aggregate->remove(part);
    delete aggregate;
    // With no aggregate left, the query can still answer with the object itself, since it is a
    // PartA.
    QCOMPARE(query<PartA>(part), part);
    QCOMPARE(Aggregate::parentAggregate(part), nullptr);

    // Free to join another aggregate.
    Aggregate next;
    next.add(part);
    QCOMPARE(Aggregate::parentAggregate(part), &next);
}

void tst_Aggregate::removeForeignObject()
{
    Aggregate owner;
    auto *part = new PartA;
    owner.add(part);
    owner.add(new PartB);

    Aggregate other;
    QSignalSpy changed(&other, &Aggregate::changed);
    other.remove(part);
    other.remove(&owner);
    owner.remove(&owner);
    // The spy watches only "other", so the two signals come from its two calls: removing an object
    // it does not hold still emits changed. The call on "owner" is not counted.
    QCOMPARE(changed.count(), 2);

    // The owner keeps its component, and neither can be taken by a third one.
    QCOMPARE(Aggregate::parentAggregate(part), &owner);
    QCOMPARE(Aggregate::parentAggregate(&owner), &owner);
    QVERIFY(query<PartB>(part));
    Aggregate third;
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("^Cannot add a component that belongs to a different aggregate "));
    third.add(part);
    QCOMPARE(third.component<PartA>(), nullptr);
}

void tst_Aggregate::deleteAggregate()
{
    DestructionLog log;
    auto *aggregate = new Aggregate;
    // Keeps the addresses for lookup after the objects are gone; they must not be dereferenced
    // then.
    QList<QObject *> gone{aggregate};
    const QStringList names = {"first", "second", "third"};
    for (const QString &name : names) {
        auto *part = new QObject;
        log.watch(part, name);
        aggregate->add(part);
        gone.append(part);
    }
    delete aggregate;
    // Components go in the order they were added.
    QCOMPARE(log.names, names);
    // No entry is left for an address that a new object may be given.
    for (QObject *object : qAsConst(gone))
        QCOMPARE(Aggregate::parentAggregate(object), nullptr);
}

void tst_Aggregate::deleteComponent()
{
    DestructionLog log;
    auto *aggregate = new Aggregate;
    log.watch(aggregate, "aggregate");
    QObject *parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = new QObject;
        log.watch(parts[i], QString::number(i));
        aggregate->add(parts[i]);
    }
    QObject *gone[] = {parts[0], parts[1], parts[2], aggregate};
    delete parts[1];
    // The component deleted directly comes first, then the remaining ones in add order, then the
    // aggregate: deleting "1" gives 1, 0, 2, aggregate.
    QCOMPARE(log.names, QStringList({"1", "0", "2", "aggregate"}));
    for (QObject *object : gone)
        QCOMPARE(Aggregate::parentAggregate(object), nullptr);
}

// A component that owns another one, or the aggregate itself, must not lead
// to a second delete of the owned object.
void tst_Aggregate::deleteNestedComponents_data()
{
    QTest::addColumn<bool>("aggregateIsChild");
    QTest::addColumn<bool>("deleteViaComponent");

    QTest::newRow("part-owns-part/delete-aggregate") << false << false;
    QTest::newRow("part-owns-part/delete-owner") << false << true;
    QTest::newRow("part-owns-aggregate/delete-aggregate") << true << false;
    QTest::newRow("part-owns-aggregate/delete-owner") << true << true;
}

void tst_Aggregate::deleteNestedComponents()
{
    QFETCH(bool, aggregateIsChild);
    QFETCH(bool, deleteViaComponent);

    auto *owner = new PartA;
    // "owned" can be reached twice, as a child of "owner" and as a component. In the first row,
    // deleting the aggregate deletes "owner", whose destructor deletes "owned", so the aggregate
    // must not delete it again.
    auto *owned = new PartB(owner);
    auto *other = new PartC;
    auto *aggregate = new Aggregate(aggregateIsChild ? owner : nullptr);
    aggregate->add(owner);
    aggregate->add(owned);
    aggregate->add(other);
    QPointer<QObject> guards[] = {owner, owned, other, aggregate};

    if (deleteViaComponent)
        delete owner;
    else
        delete aggregate;

    for (const QPointer<QObject> &guard : guards)
        QVERIFY(guard.isNull());
}

void tst_Aggregate::changedEmittedWithLockReleased()
{
    Aggregate aggregate;
    QList<bool> lockFree;
    // The slot runs directly inside add() and remove(). A write lock still held there would make
    // tryLockForWrite() return false instead of blocking, so a mistake shows up as a failed
    // comparison, not a hang.
    connect(&aggregate, &Aggregate::changed, this, [&lockFree] {
        const bool locked = Aggregate::lock().tryLockForWrite();
        // Without this unlock the following remove() would wait forever for its own thread.
        if (locked)
            Aggregate::lock().unlock();
        lockFree.append(locked);
    });
    auto *part = new PartA;
    aggregate.add(part);
    aggregate.remove(part);
    delete part;
    QCOMPARE(lockFree, QList<bool>({true, true}));
}

void tst_Aggregate::queryOfOwnTypeTakesNoLock()
{
    PartA part;
    QSemaphore locked;
    QSemaphore queried;
    // A second thread holds the write lock while this one queries. If the query did wait for the
    // lock, the writer would give up after 5 seconds, release it and return false, so the test
    // fails instead of hanging.
    QFuture<bool> writer = QtConcurrent::run([&] {
        QWriteLocker locker(&Aggregate::lock());
        locked.release();
        return queried.tryAcquire(1, 5000);
    });
    // Makes sure the lock is really held before the query starts.
    locked.acquire();
    QCOMPARE(query<PartA>(&part), &part);
    queried.release();
    QVERIFY2(writer.result(), "query<T> waited for the lock on an object that is a T");
}

void tst_Aggregate::readersWaitForWriter_data()
{
    QTest::addColumn<int>("reader");
    QTest::newRow("query") << 0;
    QTest::newRow("component") << 1;
    QTest::newRow("parentAggregate") << 2;
}

void tst_Aggregate::readersWaitForWriter()
{
    QFETCH(int, reader);

    Aggregate aggregate;
    auto *part = new PartA;
    aggregate.add(part);
    // Indexed by the "reader" column, so the order must match the data rows. The query asks a
    // PartA for PartB, because a query for its own type is answered without the lock.
    const std::function<void()> readers[] = {
        [part] { query<PartB>(part); },
        [&aggregate] { aggregate.component<PartA>(); },
        [part] { Aggregate::parentAggregate(part); },
    };

    Aggregate::lock().lockForWrite();
    QFuture<void> read = QtConcurrent::run(readers[reader]);
    QTest::qWait(100);
    // Sampled while the lock is still held, but verified only at the end: a failing QVERIFY
    // returns at once and would leave the lock taken and the reader stuck.
    const bool finishedEarly = read.isFinished();
    Aggregate::lock().unlock();
    read.waitForFinished();
    QVERIFY(!finishedEarly);
}

QTEST_GUILESS_MAIN(tst_Aggregate)

#include "tst_aggregate.moc"
