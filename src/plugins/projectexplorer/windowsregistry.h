#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace ProjectExplorer {
namespace Internal {

// Read access to the Windows registry in the settings layer's terms: a key
// path such as "HKEY_LOCAL_MACHINE\SOFTWARE\...", value names that reach into
// sub-keys with "/". Abstract so that tests can give a machine of their own.
class WindowsRegistry
{
public:
    virtual ~WindowsRegistry() = default;

    virtual QVariant value(const QString &key, const QString &name) const = 0;
    virtual QStringList childGroups(const QString &key) const = 0;
    // Every value name below the key, those of its sub-keys included.
    virtual QStringList allKeys(const QString &key) const = 0;

    // The machine's registry on Windows, an empty one elsewhere, unless a test set its own.
    static const WindowsRegistry &instance();
    // Null goes back to the machine's; the caller keeps ownership.
    static void setInstanceForTesting(const WindowsRegistry *registry);
};

// A registry held in memory; empty, it is what other hosts have.
class InMemoryRegistry : public WindowsRegistry
{
public:
    void setValue(const QString &key, const QString &name, const QVariant &value);

    QVariant value(const QString &key, const QString &name) const override;
    QStringList childGroups(const QString &key) const override;
    QStringList allKeys(const QString &key) const override;

private:
    QMap<QString, QVariantMap> m_keys;
};

// Made once, on first use.
const WindowsRegistry &nativeWindowsRegistry();

} // namespace Internal
} // namespace ProjectExplorer
