#include "toolsettings.h"

namespace Core::Internal {

ToolSettings::ToolSettings(QObject *parent)
    : QObject(parent)
{
}

} // namespace Core::Internal
