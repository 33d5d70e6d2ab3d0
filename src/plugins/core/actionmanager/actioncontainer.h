#pragma once

#include <core/context.h>
#include <core/id.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QMenuBar;
QT_END_NAMESPACE

namespace Core {

class Command;

// A menu or the menu bar assembled from named groups, into which plugins add
// commands and sub-menus by group id rather than by position.
class ActionContainer : public QObject
{
    Q_OBJECT

public:
    enum OnAllDisabledBehavior { Disable, Hide, Show };

    virtual void setOnAllDisabledBehavior(OnAllDisabledBehavior behavior) = 0;
    virtual OnAllDisabledBehavior onAllDisabledBehavior() const = 0;

    virtual Id id() const = 0;

    virtual QMenu *menu() const = 0;
    virtual QMenuBar *menuBar() const = 0;

    // The action before which the group's next item goes; null for the end.
    virtual QAction *insertLocation(Id group) const = 0;
    virtual void appendGroup(Id group) = 0;
    virtual void insertGroup(Id before, Id group) = 0;
    virtual void addAction(Command *action, Id group = Id()) = 0;
    virtual void addMenu(ActionContainer *before, ActionContainer *menu, Id group = Id()) = 0;
    virtual void addMenu(ActionContainer *menu, Id group = Id()) = 0;
    virtual Command *addSeparator(const Context &context, Id group = Id(),
                                  QAction **outSeparator = nullptr) = 0;
    Command *addSeparator(Id group = Id());

    // Empties every group but keeps the groups; deletes nothing.
    virtual void clear() = 0;
};

} // namespace Core
