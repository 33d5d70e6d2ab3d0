/*
 * Splits a menu container into a shared base, which holds the ordered groups and the all-disabled
 * behaviour, and two subclasses that carry out changes on a real QMenu or QMenuBar. The base deals
 * with group ids and insertion points and declares pure virtual insert, remove and update hooks,
 * which each subclass fills in for its widget. Items are held by pointer without ownership, so an
 * entry has to leave its group when its object is deleted.
 */
#pragma once

#include "actioncontainer.h"

#include <QList>
#include <QPointer>

namespace Core::Internal {

struct Group
{
    // Not explicit, so that a plain Id converts wherever a Group is expected, such as when one is
    // added to a list.
    Group(Id id) : id(id) {}
    Id id;
    // QObject is the only base that Command and ActionContainer share, so a reader has to cast an
    // entry to find out which of them it is.
    QList<QObject *> items; // Commands or containers, not owned.
};

class ActionContainerPrivate : public ActionContainer
{
    Q_OBJECT

public:
    explicit ActionContainerPrivate(Id id);

    void setOnAllDisabledBehavior(OnAllDisabledBehavior behavior) override;
    OnAllDisabledBehavior onAllDisabledBehavior() const override;

    Id id() const override;

    QMenu *menu() const override;
    QMenuBar *menuBar() const override;

    QAction *insertLocation(Id group) const override;
    void appendGroup(Id group) override;
    void insertGroup(Id before, Id group) override;
    void addAction(Command *command, Id group = Id()) override;
    void addMenu(ActionContainer *before, ActionContainer *menu, Id group = Id()) override;
    void addMenu(ActionContainer *menu, Id group = Id()) override;
    Command *addSeparator(const Context &context, Id group = Id(),
                          QAction **outSeparator = nullptr) override;
    void clear() override;

    virtual void insertAction(QAction *before, QAction *action) = 0;
    virtual void insertMenu(QAction *before, QMenu *menu) = 0;
    virtual void removeAction(QAction *action) = 0;
    virtual void removeMenu(QMenu *menu) = 0;
    // Whether the container has usable items; applies the behaviour.
    virtual bool updateInternal() = 0;
    virtual bool canBeAddedToMenu() const = 0;

public slots:
    void scheduleUpdate();
    void update();
    void itemDestroyed();

protected:
    QList<Group> m_groups;
    int m_onAllDisabledBehavior;
    Id m_id;
    bool m_updateRequested = false;

private:
    QList<Group>::const_iterator findGroup(Id group) const;
    QAction *insertLocation(QList<Group>::const_iterator group) const;
    void addMenuBefore(ActionContainer *before, ActionContainer *menu, Id groupId);
};

class MenuActionContainer : public ActionContainerPrivate
{
    Q_OBJECT

public:
    explicit MenuActionContainer(Id id);
    ~MenuActionContainer() override;

    QMenu *menu() const override;

    void insertAction(QAction *before, QAction *action) override;
    void insertMenu(QAction *before, QMenu *menu) override;
    void removeAction(QAction *action) override;
    void removeMenu(QMenu *menu) override;
    bool updateInternal() override;
    bool canBeAddedToMenu() const override;

private:
    // Turns null by itself if the menu is deleted elsewhere, so it needs a check before use.
    QPointer<QMenu> m_menu;
};

class MenuBarActionContainer : public ActionContainerPrivate
{
    Q_OBJECT

public:
    explicit MenuBarActionContainer(Id id);

    // The container does not own the bar.
    void setMenuBar(QMenuBar *menuBar);
    QMenuBar *menuBar() const override;

    void insertAction(QAction *before, QAction *action) override;
    void insertMenu(QAction *before, QMenu *menu) override;
    void removeAction(QAction *action) override;
    void removeMenu(QMenu *menu) override;
    bool updateInternal() override;
    bool canBeAddedToMenu() const override;

private:
    // Null until setMenuBar() is called, which ActionManager::createMenuBar does right after
    // construction.
    QMenuBar *m_menuBar = nullptr;
};

} // namespace Core::Internal
