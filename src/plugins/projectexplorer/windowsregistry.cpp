#include "windowsregistry.h"

namespace ProjectExplorer {
namespace Internal {

static const WindowsRegistry *s_testRegistry = nullptr;

const WindowsRegistry &WindowsRegistry::instance()
{
    return s_testRegistry ? *s_testRegistry : nativeWindowsRegistry();
}

void WindowsRegistry::setInstanceForTesting(const WindowsRegistry *registry)
{
    s_testRegistry = registry;
}

void InMemoryRegistry::setValue(const QString &key, const QString &name, const QVariant &value)
{
    m_keys[key].insert(name, value);
}

QVariant InMemoryRegistry::value(const QString &key, const QString &name) const
{
    return m_keys.value(key).value(name);
}

QStringList InMemoryRegistry::childGroups(const QString &key) const
{
    QStringList groups;
    const QVariantMap values = m_keys.value(key);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash > 0 && !groups.contains(it.key().left(slash)))
            groups.append(it.key().left(slash));
    }
    return groups;
}

QStringList InMemoryRegistry::allKeys(const QString &key) const
{
    return m_keys.value(key).keys();
}

} // namespace Internal
} // namespace ProjectExplorer
