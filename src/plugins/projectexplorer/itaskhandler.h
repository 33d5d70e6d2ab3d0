#pragma once

#include <core/id.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Task;

// An action on the selected issue; the Issues pane collects every handler
// in the object pool and lists its action in the context menu.
class ITaskHandler : public QObject
{
    Q_OBJECT

public:
    virtual bool isDefaultHandler() const { return false; }
    virtual bool canHandle(const Task &task) const = 0;
    virtual void handle(const Task &task) = 0;
    // The command to register the action under; none for the invalid id.
    virtual Core::Id actionId() const { return Core::Id(); }
    // A new action owned by parent.
    virtual QAction *createAction(QObject *parent) const = 0;
};

} // namespace ProjectExplorer
