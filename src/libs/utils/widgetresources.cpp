#include "widgetresources.h"

#include <QtGlobal>

// Outside any namespace: the bundle's registration function is a global one.
static bool registerWidgetResources()
{
    Q_INIT_RESOURCE(utils_widgets);
    return true;
}

namespace Utils {
namespace Internal {

void ensureWidgetResources()
{
    static const bool registered = registerWidgetResources();
    Q_UNUSED(registered)
}

} // namespace Internal
} // namespace Utils
