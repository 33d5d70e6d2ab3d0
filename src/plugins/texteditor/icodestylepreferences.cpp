/*
 * Holds a code style's own tab settings and lets it hand over to a delegate, whose values then
 * count instead. Getters for the current values walk the delegate chain to its end, and change
 * signals travel back along it because each style relays those of its delegate. The pool limits
 * which delegates are accepted and reports removed styles, upon which a replacement is sought.
 * Saved data names the delegate by id, so the pool must be set before loading for it to be
 * restored.
 */
#include "icodestylepreferences.h"

#include "codestylepool.h"
#include "settingsutils.h"

#include <QSettings>

namespace TextEditor {
namespace Internal {

class ICodeStylePreferencesPrivate
{
public:
    // Not owned, and neither is the delegate: the destructor deletes just this private object.
    // Null for a style outside any pool.
    CodeStylePool *pool = nullptr;
    ICodeStylePreferences *currentDelegate = nullptr;
    TabSettings tabSettings;
    QByteArray id;
    QString displayName;
    bool readOnly = false;
};

} // namespace Internal

static const char currentPreferencesKey[] = "CurrentPreferences";

static void registerMetaTypes()
{
    // The static initializer runs the lambda once, however many styles are built. The names are
    // the qualified ones used in the signals, which queued connections need to copy the arguments.
    static const bool registered = [] {
        qRegisterMetaType<ICodeStylePreferences *>("TextEditor::ICodeStylePreferences*");
        qRegisterMetaType<TabSettings>("TextEditor::TabSettings");
        return true;
    }();
    Q_UNUSED(registered)
}

ICodeStylePreferences::ICodeStylePreferences(QObject *parent)
    : QObject(parent)
    , d(new Internal::ICodeStylePreferencesPrivate)
{
    registerMetaTypes();
}

ICodeStylePreferences::~ICodeStylePreferences()
{
    delete d;
}

QByteArray ICodeStylePreferences::id() const
{
    return d->id;
}

void ICodeStylePreferences::setId(const QByteArray &id)
{
    d->id = id;
}

QString ICodeStylePreferences::displayName() const
{
    return d->displayName;
}

void ICodeStylePreferences::setDisplayName(const QString &name)
{
    d->displayName = name;
    emit displayNameChanged(name);
}

bool ICodeStylePreferences::isReadOnly() const
{
    return d->readOnly;
}

void ICodeStylePreferences::setReadOnly(bool on)
{
    d->readOnly = on;
}

TabSettings ICodeStylePreferences::tabSettings() const
{
    return d->tabSettings;
}

void ICodeStylePreferences::setTabSettings(const TabSettings &settings)
{
    if (d->tabSettings == settings)
        return;
    d->tabSettings = settings;
    emit tabSettingsChanged(settings);
    // With a delegate the settings in force come from its chain, so a change to this style's own
    // ones is not announced as current.
    if (!d->currentDelegate)
        emit currentTabSettingsChanged(settings);
}

TabSettings ICodeStylePreferences::currentTabSettings() const
{
    return currentPreferences()->tabSettings();
}

QVariant ICodeStylePreferences::currentValue() const
{
    return currentPreferences()->value();
}

ICodeStylePreferences *ICodeStylePreferences::currentDelegate() const
{
    return d->currentDelegate;
}

void ICodeStylePreferences::setCurrentDelegate(ICodeStylePreferences *delegate)
{
    // Null passes, as it drops the delegate, and without a pool any style passes this check.
    if (delegate && d->pool && !d->pool->codeStyles().contains(delegate))
        return;
    // Ids are compared as well as pointers, so two styles whose ids are both empty refuse each
    // other.
    if (delegate == this || (delegate && delegate->id() == d->id))
        return;
    if (delegate == d->currentDelegate)
        return;
    // If A delegates to B, B.setCurrentDelegate(A) walks A, then B, meets itself and returns.
    for (ICodeStylePreferences *p = delegate; p; p = p->currentDelegate()) {
        if (p == this)
            return;
    }

    if (d->currentDelegate) {
        disconnect(d->currentDelegate, &ICodeStylePreferences::currentTabSettingsChanged,
                   this, &ICodeStylePreferences::currentTabSettingsChanged);
        disconnect(d->currentDelegate, &ICodeStylePreferences::currentValueChanged,
                   this, &ICodeStylePreferences::currentValueChanged);
        disconnect(d->currentDelegate, &ICodeStylePreferences::currentPreferencesChanged,
                   this, &ICodeStylePreferences::currentPreferencesChanged);
    }
    d->currentDelegate = delegate;
    if (delegate) {
        connect(delegate, &ICodeStylePreferences::currentTabSettingsChanged,
                this, &ICodeStylePreferences::currentTabSettingsChanged);
        connect(delegate, &ICodeStylePreferences::currentValueChanged,
                this, &ICodeStylePreferences::currentValueChanged);
        connect(delegate, &ICodeStylePreferences::currentPreferencesChanged,
                this, &ICodeStylePreferences::currentPreferencesChanged);
    }
    // Sent after the switch, so the values are read through the new chain; they go out even if the
    // new values equal the old.
    emit currentDelegateChanged(delegate);
    emit currentPreferencesChanged(currentPreferences());
    emit currentTabSettingsChanged(currentTabSettings());
    emit currentValueChanged(currentValue());
}

QByteArray ICodeStylePreferences::currentDelegateId() const
{
    // Falls back to the style's own id, so a non-empty result does not prove that there is a
    // delegate.
    return d->currentDelegate ? d->currentDelegate->id() : d->id;
}

ICodeStylePreferences *ICodeStylePreferences::currentPreferences() const
{
    auto current = const_cast<ICodeStylePreferences *>(this);
    // Ends because setCurrentDelegate() refuses cycles; without a delegate the result is this
    // object.
    while (current->currentDelegate())
        current = current->currentDelegate();
    return current;
}

CodeStylePool *ICodeStylePreferences::pool() const
{
    return d->pool;
}

void ICodeStylePreferences::setPool(CodeStylePool *pool)
{
    if (pool == d->pool)
        return;
    // The delegate was accepted under the old pool and may not belong to the new one, so it is
    // dropped first and this style's own values come into force.
    setCurrentDelegate(nullptr);
    if (d->pool) {
        disconnect(d->pool, &CodeStylePool::codeStyleRemoved,
                   this, &ICodeStylePreferences::slotCodeStyleRemoved);
    }
    d->pool = pool;
    if (pool) {
        connect(pool, &CodeStylePool::codeStyleRemoved,
                this, &ICodeStylePreferences::slotCodeStyleRemoved);
    }
}

void ICodeStylePreferences::toMap(const QString &prefix, QVariantMap *map) const
{
    if (!d->currentDelegate) {
        d->tabSettings.toMap(prefix, map);
        return;
    }
    map->insert(prefix + QLatin1String(currentPreferencesKey), d->currentDelegate->id());
}

void ICodeStylePreferences::fromMap(const QString &prefix, const QVariantMap &map)
{
    d->tabSettings.fromMap(prefix, map);
    const QByteArray delegateId
        = map.value(prefix + QLatin1String(currentPreferencesKey)).toByteArray();
    if (!d->pool || delegateId.isEmpty())
        return;
    if (ICodeStylePreferences *delegate = d->pool->codeStyle(delegateId))
        setCurrentDelegate(delegate);
}

void ICodeStylePreferences::toSettings(const QString &category, QSettings *s) const
{
    Internal::toSettings(settingsSuffix(), category, s, this);
}

// Not the shared helper: that one resets the object first, and a code style
// keeps its delegate when the store has none.
void ICodeStylePreferences::fromSettings(const QString &category, QSettings *s)
{
    QVariantMap map;
    const QStringList keys = s->allKeys();
    for (const QString &key : keys)
        map.insert(key, s->value(key));
    // With category "A" and suffix "B" the delegate id is read from "AB/CurrentPreferences".
    fromMap(category + settingsSuffix() + QLatin1Char('/'), map);
}

void ICodeStylePreferences::slotCodeStyleRemoved(ICodeStylePreferences *preferences)
{
    if (!d->pool || preferences != d->currentDelegate)
        return;
    const QList<ICodeStylePreferences *> codeStyles = d->pool->codeStyles();
    const int removed = codeStyles.indexOf(preferences);
    ICodeStylePreferences *replacement = nullptr;
    // Looks for the next usable style in the pool, then for the nearest one before: of A, B, C
    // with B removed, C is taken, or A if C has this style's id. If the removed style is no longer
    // listed, indexOf() gives -1, so this loop starts at 0 and the second does not run.
    for (int i = removed + 1; i < codeStyles.size() && !replacement; ++i) {
        if (codeStyles.at(i)->id() != d->id)
            replacement = codeStyles.at(i);
    }
    for (int i = removed - 1; i >= 0 && !replacement; --i) {
        if (codeStyles.at(i)->id() != d->id)
            replacement = codeStyles.at(i);
    }
    setCurrentDelegate(replacement);
    // A refused replacement must not leave us pointing at a deleted style.
    if (d->currentDelegate == preferences)
        setCurrentDelegate(nullptr);
}

} // namespace TextEditor
