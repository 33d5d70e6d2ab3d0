// Compiled into every executable that starts the application: inside a
// static library nothing would refer to these registrations and the linker
// would drop them.

#include <extensionsystem/pluginmanager.h>

#include <QtGlobal>

// Bundles that must be readable before any plugin object exists, in this
// order. Q_INIT_RESOURCE must not stand in a namespace.
static void registerStaticResources()
{
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(themes);
}

static void unregisterStaticResources()
{
    Q_CLEANUP_RESOURCE(themes);
    Q_CLEANUP_RESOURCE(fonts);
}

namespace {

struct StaticResources
{
    StaticResources() { registerStaticResources(); }
    ~StaticResources() { unregisterStaticResources(); }
};

// Defined before the plugin imports, so initialised before them.
const StaticResources staticResources;

} // namespace

// In load-registration order.
ORB_IMPORT_PLUGIN(CorePlugin)
ORB_IMPORT_PLUGIN(TextEditorPlugin)
ORB_IMPORT_PLUGIN(ProjectExplorerPlugin)
ORB_IMPORT_PLUGIN(ResourceEditorPlugin)
ORB_IMPORT_PLUGIN(GenericProjectPlugin)
ORB_IMPORT_PLUGIN(CppToolsPlugin)
ORB_IMPORT_PLUGIN(CppEditorPlugin)
ORB_IMPORT_PLUGIN(ClassViewPlugin)
ORB_IMPORT_PLUGIN(DebuggerPlugin)
ORB_IMPORT_PLUGIN(BinEditorPlugin)
ORB_IMPORT_PLUGIN(TarnProjectManagerPlugin)
ORB_IMPORT_PLUGIN(WizardsPlugin)
ORB_IMPORT_PLUGIN(HelpPlugin)
