#pragma once

#include <core/minisplitter.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QSettings;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class Command;

namespace Internal {
class SideBarWidget;
struct SideBarPrivate;
} // namespace Internal

// One view of a side bar: a ready-made widget under a persistent id. The item
// owns the widget.
class SideBarItem : public QObject
{
    Q_OBJECT

public:
    SideBarItem(QWidget *widget, const QString &id);
    ~SideBarItem() override;

    QWidget *widget() const { return m_widget; }
    QString id() const { return m_id; }
    // The widget's window title at the time of asking.
    QString title() const;

    // Called each time the item becomes current; the caller owns the buttons.
    virtual QList<QToolButton *> createToolButtons();

private:
    Q_DISABLE_COPY(SideBarItem)

    const QString m_id;
    QPointer<QWidget> m_widget;
};

// A navigation column with a fixed set of views, split into sub-widgets that
// each show one item; no item is shown by two sub-widgets at once.
class SideBar : public MiniSplitter
{
    Q_OBJECT

public:
    // Takes ownership of the items.
    SideBar(const QList<SideBarItem *> &itemList, const QList<SideBarItem *> &defaultVisible);
    ~SideBar() override;

    QStringList availableItemIds() const;
    QStringList availableItemTitles() const;

    // Marks an available item as shown; null when the id is unknown or the
    // item is shown already.
    SideBarItem *takeItem(const QString &id);
    void makeItemAvailable(SideBarItem *item);
    QString idForTitle(const QString &title) const;

    void setCloseWhenEmpty(bool closeWhenEmpty);
    void setShortcutMap(const QMap<QString, Command *> &shortcutMap);
    QMap<QString, Command *> shortcutMap() const;

    void activateItem(const QString &id);
    Internal::SideBarWidget *insertSideBarWidget(int position, const QString &id = QString());
    void closeAllWidgets();

    void readSettings(QSettings *settings, const QString &name);
    void saveSettings(QSettings *settings, const QString &name);

signals:
    void sideBarClosed();
    void availableItemsChanged();

private slots:
    void splitSubWidget();
    void closeSubWidget();
    void updateWidgets();

private:
    Q_DISABLE_COPY(SideBar)

    void removeSideBarWidget(Internal::SideBarWidget *widget);
    void updateCloseIcons();

    Internal::SideBarPrivate *d;
};

} // namespace Core
