#include "windowsregistry.h"

#include <QSettings>

namespace ProjectExplorer {
namespace Internal {

namespace {

class NativeRegistry : public WindowsRegistry
{
public:
    QVariant value(const QString &key, const QString &name) const override
    {
        return QSettings(key, QSettings::NativeFormat).value(name);
    }
    QStringList childGroups(const QString &key) const override
    {
        return QSettings(key, QSettings::NativeFormat).childGroups();
    }
    QStringList allKeys(const QString &key) const override
    {
        return QSettings(key, QSettings::NativeFormat).allKeys();
    }
};

} // namespace

const WindowsRegistry &nativeWindowsRegistry()
{
    static const NativeRegistry registry;
    return registry;
}

} // namespace Internal
} // namespace ProjectExplorer
