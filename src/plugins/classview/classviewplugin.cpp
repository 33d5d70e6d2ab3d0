#include "classviewplugin.h"

#include "classviewmanager.h"
#include "classviewnavigationwidgetfactory.h"

// The button's image is there from program start, whether or not main
// registers the bundle too (a second registration has no effect); it goes at
// program exit. Q_INIT_RESOURCE must not stand in a namespace.
static void registerClassViewResources()
{
    Q_INIT_RESOURCE(classview);
}

static void unregisterClassViewResources()
{
    Q_CLEANUP_RESOURCE(classview);
}

namespace {

struct ClassViewResources
{
    ClassViewResources() { registerClassViewResources(); }
    ~ClassViewResources() { unregisterClassViewResources(); }
};

const ClassViewResources classViewResources;

} // namespace

namespace ClassView::Internal {

bool ClassViewPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    addAutoReleasedObject(new NavigationWidgetFactory);
    new Manager(this);
    return true;
}

void ClassViewPlugin::extensionsInitialized()
{
}

} // namespace ClassView::Internal
