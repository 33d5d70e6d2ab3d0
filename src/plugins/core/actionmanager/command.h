#pragma once

#include <core/id.h>

#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QKeySequence;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class Context;

// A registered command id: the one proxy action that menus show and that
// carries the shortcut, standing for the action of the current context.
class Command : public QObject
{
    Q_OBJECT

public:
    enum CommandAttribute {
        CA_Hide = 1,
        CA_UpdateText = 2,
        CA_UpdateIcon = 4,
        CA_NonConfigurable = 8
    };

    virtual void setDefaultKeySequence(const QKeySequence &key) = 0;
    // The first key is the one tool tips name; menus list them all.
    virtual void setDefaultKeySequences(const QList<QKeySequence> &keys) = 0;
    virtual QKeySequence defaultKeySequence() const = 0;
    virtual QList<QKeySequence> defaultKeySequences() const = 0;
    virtual QKeySequence keySequence() const = 0;
    virtual QList<QKeySequence> keySequences() const = 0;
    // The text of the command in lists of shortcuts.
    virtual void setDescription(const QString &text) = 0;
    virtual QString description() const = 0;

    virtual Id id() const = 0;

    virtual QAction *action() const = 0;
    virtual Context context() const = 0;

    virtual void setAttribute(CommandAttribute attribute) = 0;
    virtual void removeAttribute(CommandAttribute attribute) = 0;
    virtual bool hasAttribute(CommandAttribute attribute) const = 0;

    virtual bool isActive() const = 0;

    virtual void setKeySequence(const QKeySequence &key) = 0;
    virtual void setKeySequences(const QList<QKeySequence> &keys) = 0;
    virtual QString stringWithAppendedShortcut(const QString &str) const = 0;

    virtual bool isScriptable(const Context &context) const = 0;
    virtual bool isScriptable() const = 0;

    // Keeps the action's tool tip at its text followed by this command's shortcut.
    void augmentActionWithShortcutToolTip(QAction *action) const;
    // The caller owns the button.
    static QToolButton *toolButtonWithAppendedShortcut(QAction *action, Command *cmd);

signals:
    void keySequenceChanged();
    void activeStateChanged();
};

} // namespace Core
