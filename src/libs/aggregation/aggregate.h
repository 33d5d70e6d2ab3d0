#pragma once

#include "aggregation_global.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadLocker>
#include <QReadWriteLock>

namespace Aggregation {

template <typename T> T *query(QObject *object);

namespace Internal {
// Expects the aggregation lock to be held.
template <typename T> T *firstOfType(const QList<QObject *> &components)
{
    for (QObject *component : components) {
        if (T *result = qobject_cast<T *>(component))
            return result;
    }
    return nullptr;
}
} // namespace Internal

// Joins independent objects into one unit: each can find the others by type,
// and deleting the aggregate or any of its components deletes them all.
class AGGREGATION_EXPORT Aggregate : public QObject
{
    Q_OBJECT

public:
    explicit Aggregate(QObject *parent = nullptr);
    ~Aggregate() override;

    void add(QObject *component);
    void remove(QObject *component);

    template <typename T> T *component()
    {
        QReadLocker locker(&lock());
        return Internal::firstOfType<T>(m_components);
    }

    static Aggregate *parentAggregate(QObject *object);
    static QReadWriteLock &lock();

signals:
    void changed();

private slots:
    void deleteSelf(QObject *object);

private:
    static QHash<QObject *, Aggregate *> &aggregateMap();

    // Reads the map directly: the lock is not recursive, so the query must
    // not take it a second time through parentAggregate() or component().
    template <typename T> friend T *query(QObject *object);

    QList<QObject *> m_components;

    Q_DISABLE_COPY(Aggregate)
};

// The object itself when it is a T, else the first T among the components of
// its aggregate.
template <typename T> T *query(QObject *object)
{
    if (!object)
        return nullptr;
    if (T *result = qobject_cast<T *>(object))
        return result;
    QReadLocker locker(&Aggregate::lock());
    const Aggregate *parent = Aggregate::aggregateMap().value(object);
    return parent ? Internal::firstOfType<T>(parent->m_components) : nullptr;
}

} // namespace Aggregation
