/*
 * Holds the registry state behind ActionManager: it owns the commands and containers in its two id
 * maps and deletes what is left in them when it is destroyed.
 */
#pragma once

#include <core/context.h>
#include <core/id.h>

#include <QHash>
#include <QObject>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Core::Internal {

class Action;
class ActionContainerPrivate;

class ActionManagerPrivate : public QObject
{
    Q_OBJECT

public:
    using IdCmdMap = QHash<Id, Action *>;
    using IdContainerMap = QHash<Id, ActionContainerPrivate *>;

    ~ActionManagerPrivate() override;

    void setContext(const Context &newContext);
    void saveSettings();
    void saveSettings(Action *cmd);
    void showShortcutPopup(const QString &shortcut);
    Action *overridableAction(Id id);
    void readUserSettings(Id id, Action *cmd);

public slots:
    void actionTriggered();
    void containerDestroyed();

public:
    IdCmdMap idCmdMap;
    IdContainerMap idContainerMap;
    // The value last given to setContext(), kept so that overridableAction() can apply it to
    // commands created later.
    Context context;
    bool presentationModeEnabled = false;
};

} // namespace Core::Internal
