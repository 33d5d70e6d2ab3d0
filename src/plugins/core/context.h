#pragma once

#include "id.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// Where a command applies: ids in order, the most specific first.
class Context
{
public:
    using const_iterator = QList<Id>::const_iterator;

    Context() = default;
    explicit Context(Id c1) { add(c1); }
    Context(Id c1, Id c2) { add(c1); add(c2); }
    Context(Id c1, Id c2, Id c3) { add(c1); add(c2); add(c3); }

    bool contains(Id c) const { return d.contains(c); }
    int size() const { return d.size(); }
    bool isEmpty() const { return d.isEmpty(); }
    Id at(int i) const { return d.at(i); }
    int indexOf(Id c) const { return d.indexOf(c); }
    void removeAt(int i) { d.removeAt(i); }
    void prepend(Id c) { d.prepend(c); }
    void add(const Context &c) { d += c.d; }
    void add(Id c) { d.append(c); }

    const_iterator begin() const { return d.begin(); }
    const_iterator end() const { return d.end(); }

    bool operator==(const Context &c) const { return d == c.d; }
    bool operator!=(const Context &c) const { return d != c.d; }

private:
    QList<Id> d;
};

// Announces the context of a widget. The owner unregisters it through
// ICore::removeContextObject before deleting it; the destructor does not.
class IContext : public QObject
{
    Q_OBJECT

public:
    explicit IContext(QObject *parent = nullptr);

    virtual Context context() const;
    virtual QWidget *widget() const;
    virtual QString contextHelpId() const;

    virtual void setContext(const Context &context);
    virtual void setWidget(QWidget *widget);
    virtual void setContextHelpId(const QString &id);

protected:
    Context m_context;
    QPointer<QWidget> m_widget;
    QString m_contextHelpId;
};

} // namespace Core
