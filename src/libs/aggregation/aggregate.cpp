#include "aggregate.h"

#include <QDebug>
#include <QPointer>
#include <QWriteLocker>

namespace Aggregation {

QHash<QObject *, Aggregate *> &Aggregate::aggregateMap()
{
    static QHash<QObject *, Aggregate *> map;
    return map;
}

QReadWriteLock &Aggregate::lock()
{
    static QReadWriteLock lock(QReadWriteLock::NonRecursive);
    return lock;
}

Aggregate *Aggregate::parentAggregate(QObject *object)
{
    QReadLocker locker(&lock());
    return aggregateMap().value(object);
}

Aggregate::Aggregate(QObject *parent)
    : QObject(parent)
{
    QWriteLocker locker(&lock());
    aggregateMap().insert(this, this);
}

Aggregate::~Aggregate()
{
    QList<QPointer<QObject>> components;
    {
        QWriteLocker locker(&lock());
        for (QObject *component : qAsConst(m_components)) {
            disconnect(component, &QObject::destroyed, this, &Aggregate::deleteSelf);
            aggregateMap().remove(component);
            components.append(component);
        }
        m_components.clear();
        aggregateMap().remove(this);
    }
    // A component that is our Qt parent (or above it) would delete us a second
    // time while it deletes its children.
    setParent(nullptr);
    // A component may own another one; what is already gone is skipped.
    for (const QPointer<QObject> &component : qAsConst(components))
        delete component.data();
}

void Aggregate::add(QObject *component)
{
    if (!component)
        return;
    QWriteLocker locker(&lock());
    const Aggregate *owner = aggregateMap().value(component);
    if (owner == this)
        return;
    if (owner) {
        locker.unlock();
        // Logged without the lock: a message handler may query aggregates.
        qWarning() << "Cannot add a component that belongs to a different aggregate" << component;
        return;
    }
    m_components.append(component);
    connect(component, &QObject::destroyed, this, &Aggregate::deleteSelf);
    aggregateMap().insert(component, this);
    locker.unlock();
    emit changed();
}

void Aggregate::remove(QObject *component)
{
    if (!component)
        return;
    {
        QWriteLocker locker(&lock());
        // An entry naming another aggregate stays: dropping it would let that
        // aggregate's component join a third one.
        if (component != this && aggregateMap().value(component) == this)
            aggregateMap().remove(component);
        m_components.removeAll(component);
        disconnect(component, &QObject::destroyed, this, &Aggregate::deleteSelf);
    }
    emit changed();
}

void Aggregate::deleteSelf(QObject *object)
{
    {
        QWriteLocker locker(&lock());
        aggregateMap().remove(object);
        m_components.removeAll(object);
    }
    delete this;
}

} // namespace Aggregation
