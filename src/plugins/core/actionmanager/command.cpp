/*
 * Implements a command as a single proxy action that stands in for the actions registered under
 * one id in different contexts. addOverrideAction, removeOverrideAction and setCurrentContext
 * decide which registered action the proxy mirrors; it is given null if no context matches.
 * Changes of the proxy come back through its changed() signal, which refreshes the active state
 * and the menu text. The proxy also stores the shortcuts, so the key and text methods need it
 * alive.
 */
#include "command_p.h"

#include <QAction>
#include <QRegularExpression>
#include <QToolButton>

namespace Core {

void Command::augmentActionWithShortcutToolTip(QAction *action) const
{
    const auto update = [this, action] {
        action->setToolTip(stringWithAppendedShortcut(action->text()));
    };
    update();
    // Setting an unchanged tool tip emits no changed(), so this does not loop.
    connect(this, &Command::keySequenceChanged, action, update);
    // Each connection involves both objects, one as sender and one as context, so deleting either
    // the command or the action ends both and the lambda does not outlive its captures.
    connect(action, &QAction::changed, this, update);
}

QToolButton *Command::toolButtonWithAppendedShortcut(QAction *action, Command *cmd)
{
    auto button = new QToolButton;
    button->setDefaultAction(action);
    if (cmd)
        cmd->augmentActionWithShortcutToolTip(action);
    return button;
}

namespace Internal {

static Utils::ProxyAction::Attribute proxyAttribute(Command::CommandAttribute attribute)
{
    switch (attribute) {
    case Command::CA_Hide:
        return Utils::ProxyAction::Hide;
    case Command::CA_UpdateText:
        return Utils::ProxyAction::UpdateText;
    case Command::CA_UpdateIcon:
        return Utils::ProxyAction::UpdateIcon;
    default:
        return Utils::ProxyAction::Attribute(0);
    }
}

Action::Action(Id id)
    : m_id(id)
    , m_action(new Utils::ProxyAction(this))
{
    m_action->setShortcutShownInToolTip(true);
    connect(m_action, &QAction::changed, this, &Action::updateActiveState);
    // The mirrored action's text replaces the proxy's, shortcut column included.
    connect(m_action, &QAction::changed, this, &Action::updateMenuText);
}

// Empty sequences are no keys, so that a single empty default means none.
static QList<QKeySequence> withoutEmptyKeys(const QList<QKeySequence> &keys)
{
    // Order is kept and repeats are dropped: {Ctrl+S, empty, F2, Ctrl+S} becomes {Ctrl+S, F2}.
    QList<QKeySequence> result;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty() && !result.contains(key))
            result.append(key);
    }
    return result;
}

void Action::setDefaultKeySequence(const QKeySequence &key)
{
    setDefaultKeySequences({key});
}

void Action::setDefaultKeySequences(const QList<QKeySequence> &keys)
{
    m_defaultKeys = withoutEmptyKeys(keys);
    // Applies the defaults only if no keys were set before. setKeySequences() marks them as set,
    // so keys read from the settings survive this call, and a second default changes m_defaultKeys
    // alone.
    if (!m_isKeyInitialized)
        setKeySequences(m_defaultKeys);
}

QKeySequence Action::defaultKeySequence() const
{
    return m_defaultKeys.value(0);
}

QList<QKeySequence> Action::defaultKeySequences() const
{
    return m_defaultKeys;
}

QKeySequence Action::keySequence() const
{
    return m_action->shortcut();
}

QList<QKeySequence> Action::keySequences() const
{
    return m_action->shortcuts();
}

void Action::setDescription(const QString &text)
{
    m_defaultText = text;
}

QString Action::description() const
{
    if (!m_defaultText.isEmpty())
        return m_defaultText;
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    // The part after a tab is the shortcut column from updateMenuText(). Of the rest, mnemonic
    // markers go and an escaped ampersand stays as one: "Save && &Close" gives "Save & Close".
    QString text = m_action->text().section(QLatin1Char('\t'), 0, 0);
    text.remove(mnemonic);
    if (!text.isEmpty())
        return text;
    return m_id.toString();
}

Id Action::id() const
{
    return m_id;
}

QAction *Action::action() const
{
    return m_action;
}

Context Action::context() const
{
    return m_context;
}

Context Action::registeredContexts() const
{
    Context contexts;
    for (auto it = m_contextActionMap.cbegin(); it != m_contextActionMap.cend(); ++it) {
        if (it.value())
            contexts.add(it.key());
    }
    return contexts;
}

void Action::setAttribute(CommandAttribute attribute)
{
    m_attributes |= attribute;
    const Utils::ProxyAction::Attribute proxy = proxyAttribute(attribute);
    if (proxy)
        m_action->setAttribute(proxy);
}

void Action::removeAttribute(CommandAttribute attribute)
{
    m_attributes &= ~attribute;
    const Utils::ProxyAction::Attribute proxy = proxyAttribute(attribute);
    if (proxy)
        m_action->removeAttribute(proxy);
}

bool Action::hasAttribute(CommandAttribute attribute) const
{
    return m_attributes & attribute;
}

bool Action::isActive() const
{
    return m_active;
}

void Action::setKeySequence(const QKeySequence &key)
{
    setKeySequences({key});
}

void Action::setKeySequences(const QList<QKeySequence> &keys)
{
    m_isKeyInitialized = true;
    m_action->setShortcuts(withoutEmptyKeys(keys));
    updateMenuText();
    emit keySequenceChanged();
}

// A menu shows only the first shortcut of an action unless its text carries
// the shortcut column after a tab.
void Action::updateMenuText()
{
    const QList<QKeySequence> keys = m_action->shortcuts();
    QString text = m_action->text();
    // Cutting the old column first keeps repeated calls from adding another. With Ctrl+C and
    // Ctrl+Ins, "Copy" becomes "Copy", a tab and "Ctrl+C; Ctrl+Ins"; with one key or none it stays
    // "Copy".
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    if (keys.size() > 1)
        text += QLatin1Char('\t') + QKeySequence::listToString(keys, QKeySequence::NativeText);
    // setText() emits changed(), which calls this method again; the comparison ends that on the
    // second pass, when the text already matches.
    if (text != m_action->text())
        m_action->setText(text);
}

QString Action::stringWithAppendedShortcut(const QString &str) const
{
    return Utils::ProxyAction::stringWithAppendedShortcut(str, keySequence());
}

bool Action::isScriptable(const Context &context) const
{
    // For the current context the mirrored action's own flag decides, even if it is false. For
    // other contexts one scriptable action among their ids is enough.
    if (context == m_context) {
        const auto it = m_scriptableMap.constFind(m_action->action());
        if (it != m_scriptableMap.constEnd())
            return it.value();
    }
    for (Id id : context) {
        QAction *a = m_contextActionMap.value(id);
        if (a && m_scriptableMap.value(a))
            return true;
    }
    return false;
}

bool Action::isScriptable() const
{
    for (bool scriptable : m_scriptableMap) {
        if (scriptable)
            return true;
    }
    return false;
}

void Action::setCurrentContext(const Context &context)
{
    m_context = context;
    QAction *currentAction = nullptr;
    // The order of the ids is their priority: for context {A, B} the action of A is used, and that
    // of B only when A has no entry or a null one.
    for (Id id : context) {
        const auto it = m_contextActionMap.constFind(id);
        if (it != m_contextActionMap.constEnd() && it.value()) {
            currentAction = it.value();
            break;
        }
    }
    m_action->setAction(currentAction);
    updateActiveState();
}

void Action::addOverrideAction(QAction *action, const Context &context, bool scriptable)
{
    // On macOS Qt would otherwise guess a role from the text and could move the item into the
    // application menu.
    if (action->menuRole() == QAction::TextHeuristicRole)
        action->setMenuRole(QAction::NoRole);
    // Must precede the insertion below, as an empty map is what identifies the first action.
    if (isEmpty())
        m_action->initialize(action);
    if (context.isEmpty()) {
        m_contextActionMap.insert(Id("Global Context"), action);
    } else {
        for (Id id : context) {
            const auto it = m_contextActionMap.constFind(id);
            if (it != m_contextActionMap.constEnd()) {
                QString msg = QLatin1String("addOverrideAction ") + action->objectName()
                        + QLatin1Char('/') + action->text() + QLatin1String(": Action ");
                if (const QAction *old = it.value())
                    msg += old->objectName() + QLatin1Char('/') + old->text();
                msg += QLatin1String(" is already registered for context ") + id.toString()
                        + QLatin1Char('.');
                qWarning("%s", qPrintable(msg));
            }
            // On a clash the newer action replaces the older one for this id, after the warning.
            m_contextActionMap.insert(id, action);
        }
    }
    m_scriptableMap[action] = scriptable;
    setCurrentContext(m_context);
}

void Action::removeOverrideAction(QAction *action)
{
    for (auto it = m_contextActionMap.begin(); it != m_contextActionMap.end(); ) {
        // One action can sit under several contexts, so the walk goes on after a match. Null
        // entries go too, as they would keep isEmpty() false.
        if (!it.value() || it.value() == action)
            it = m_contextActionMap.erase(it);
        else
            ++it;
    }
    setCurrentContext(m_context);
}

bool Action::isEmpty() const
{
    return m_contextActionMap.isEmpty();
}

void Action::updateActiveState()
{
    setActive(m_action->isEnabled() && m_action->isVisible() && !m_action->isSeparator());
}

void Action::setActive(bool state)
{
    // The proxy's changed() also fires for changes that leave the state as it was, and those are
    // not passed on.
    if (state == m_active)
        return;
    m_active = state;
    emit activeStateChanged();
}

} // namespace Internal
} // namespace Core
