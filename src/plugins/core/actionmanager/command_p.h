/*
 * Holds one command's key sequences, attributes and context list next to a single proxy action and
 * the override actions registered for particular contexts. Override actions are tracked in two
 * containers, one keyed by context id and one by action pointer, so code that adds or removes an
 * action has to keep both in agreement.
 */
#pragma once

#include "command.h"

#include <core/context.h>

#include <utils/proxyaction.h>

#include <QKeySequence>
#include <QMap>
#include <QPointer>

namespace Core::Internal {

// The only implementation of Command; created and owned by the action manager.
class Action : public Command
{
    Q_OBJECT

public:
    explicit Action(Id id);

    void setDefaultKeySequence(const QKeySequence &key) override;
    void setDefaultKeySequences(const QList<QKeySequence> &keys) override;
    QKeySequence defaultKeySequence() const override;
    QList<QKeySequence> defaultKeySequences() const override;
    QKeySequence keySequence() const override;
    QList<QKeySequence> keySequences() const override;
    void setDescription(const QString &text) override;
    QString description() const override;

    Id id() const override;

    QAction *action() const override;
    Context context() const override;

    void setAttribute(CommandAttribute attribute) override;
    void removeAttribute(CommandAttribute attribute) override;
    bool hasAttribute(CommandAttribute attribute) const override;

    bool isActive() const override;

    void setKeySequence(const QKeySequence &key) override;
    void setKeySequences(const QList<QKeySequence> &keys) override;
    QString stringWithAppendedShortcut(const QString &str) const override;

    bool isScriptable(const Context &context) const override;
    bool isScriptable() const override;

    void setCurrentContext(const Context &context);
    // The contexts the command has live actions for; context() is the
    // current list, the same for every command.
    Context registeredContexts() const;
    void addOverrideAction(QAction *action, const Context &context, bool scriptable);
    void removeOverrideAction(QAction *action);
    // Entries of deleted actions still count.
    bool isEmpty() const;

private slots:
    void updateActiveState();

private:
    void setActive(bool state);
    void updateMenuText();

    Context m_context;
    int m_attributes = 0;
    Id m_id;
    QList<QKeySequence> m_defaultKeys;
    QString m_defaultText;
    bool m_isKeyInitialized = false;
    Utils::ProxyAction *m_action = nullptr;
    // A QPointer turns null when its action is destroyed, but the entry stays in the map. A lookup
    // therefore has to test the value, and a filled map does not prove that a live action exists.
    QMap<Id, QPointer<QAction>> m_contextActionMap;
    // Unlike the QPointer values above, a raw key is not reset when its action is destroyed. Use
    // it for lookup, not to reach the action.
    QMap<QAction *, bool> m_scriptableMap;
    bool m_active = false;
};

} // namespace Core::Internal
