#include "shortcutsettings.h"

namespace Core::Internal {

ShortcutSettings::ShortcutSettings(QObject *parent)
    : QObject(parent)
{
}

} // namespace Core::Internal
