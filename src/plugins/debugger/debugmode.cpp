#include "debugmode.h"

#include <utils/imagecache.h>

namespace Debugger::Internal {

DebugMode::DebugMode()
{
    setObjectName(QLatin1String("DebugMode"));
    setContext(Core::Context("Debugger.DebugMode", "Core.NavigationPane"));
    setDisplayName(tr("Debug"));
    // Deferred so that start-up reads no image for the mode selector.
    setIcon(Utils::ImageCache::deferredIcon([] {
        return Utils::ImageCache::icon(QLatin1String(":/debugger/images/mode_debug.png"));
    }));
    setPriority(85);
    setId("Mode.Debug");
}

DebugMode::~DebugMode()
{
    // The widget has no parent while it is the mode's page.
    delete widget();
}

} // namespace Debugger::Internal
