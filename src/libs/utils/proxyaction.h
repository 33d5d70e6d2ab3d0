#pragma once

#include "utils_global.h"

#include <QAction>
#include <QPointer>
#include <QVector>

namespace Utils {

// Stands in a menu or tool bar for another action and mirrors it.
class ORBELIN_UTILS_EXPORT ProxyAction : public QAction
{
    Q_OBJECT

public:
    enum Attribute {
        Hide = 0x01,
        UpdateText = 0x02,
        UpdateIcon = 0x04
    };
    Q_DECLARE_FLAGS(Attributes, Attribute)

    explicit ProxyAction(QObject *parent = nullptr);

    void initialize(QAction *action);

    void setAction(QAction *action);
    QAction *action() const;

    bool shortcutShownInToolTip() const;
    void setShortcutShownInToolTip(bool shown);

    void setAttribute(Attribute attribute);
    void removeAttribute(Attribute attribute);
    bool hasAttribute(Attribute attribute) const;

    static QString stringWithAppendedShortcut(const QString &str, const QKeySequence &shortcut);

private slots:
    void actionChanged();
    void updateState();
    void updateToolTipWithKeySequence();

private:
    void connectAction();
    void update(QAction *action, bool initialize);
    void applyToolTip();

    QPointer<QAction> m_action;
    // Every live action mirrored so far stays connected to actionChanged,
    // which ignores all but the current one: cheaper than reconnecting on
    // every context switch.
    QVector<QPointer<QAction>> m_watched;
    Attributes m_attributes;
    bool m_showShortcut = false;
    QString m_toolTip;
    bool m_block = false;
    // Set while copying from the mirrored action: its signals and the proxy's
    // own are not acted on then.
    bool m_updating = false;
    bool m_forwarding = false;
};

} // namespace Utils

Q_DECLARE_OPERATORS_FOR_FLAGS(Utils::ProxyAction::Attributes)
