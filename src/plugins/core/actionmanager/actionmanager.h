#pragma once

#include <core/context.h>
#include <core/id.h>

#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Core {

class ActionContainer;
class Command;

// The registry of commands, menus and menu bars. Plugins register their
// actions here per context instead of putting them into menus themselves.
class ActionManager : public QObject
{
    Q_OBJECT

public:
    explicit ActionManager(QObject *parent = nullptr);
    ~ActionManager() override;

    static ActionManager *instance();

    static ActionContainer *createMenu(Id id);
    static ActionContainer *createMenuBar(Id id);

    static Command *registerAction(QAction *action, Id id,
                                   const Context &context = Context(),
                                   bool scriptable = false);
    static void unregisterAction(QAction *action, Id id);

    static Command *command(Id id);
    static ActionContainer *actionContainer(Id id);
    static QList<Command *> commands();

    static void setPresentationModeEnabled(bool enabled);

    // Called by the main window when it writes its settings.
    static void saveSettings();
    // Called by the context tracking whenever the current context changes.
    static void setContext(const Context &context);

signals:
    void commandListChanged();
    void commandAdded(Core::Id id);
};

} // namespace Core
