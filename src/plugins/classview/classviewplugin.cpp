#include "classviewplugin.h"

namespace ClassView::Internal {

bool ClassViewPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void ClassViewPlugin::extensionsInitialized()
{
}

} // namespace ClassView::Internal
