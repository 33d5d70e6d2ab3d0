#pragma once

#include <core/id.h>

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace Core {

// One view of a navigation sub-widget and the buttons it wants in the
// sub-widget's tool bar; the sub-widget owns both.
struct NavigationView
{
    QWidget *widget = nullptr;
    QList<QToolButton *> toolButtons;
};

// Makes the views of one kind for the navigation pane. Plugins put their
// factories into the object pool; the pane lists them by priority.
class INavigationWidgetFactory : public QObject
{
    Q_OBJECT

public:
    INavigationWidgetFactory();

    void setDisplayName(const QString &displayName);
    QString displayName() const;

    void setPriority(int priority);
    int priority() const;

    void setId(Id id);
    Id id() const;

    void setActivationSequence(const QKeySequence &keys);
    QKeySequence activationSequence() const;

    // A new view for one sub-widget at each call.
    virtual NavigationView createWidget() = 0;
    // The position is the sub-widget's number, the key of per-view settings.
    virtual void saveSettings(int position, QWidget *widget);
    virtual void restoreSettings(int position, QWidget *widget);

private:
    QString m_displayName;
    int m_priority = 0;
    Id m_id;
    QKeySequence m_activationSequence;
};

} // namespace Core
