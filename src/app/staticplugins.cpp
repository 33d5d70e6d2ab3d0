// Compiled into every executable that starts the application: inside a
// static library nothing would refer to these registrations and the linker
// would drop them.

#include <QtGlobal>
#include <QtPlugin>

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
Q_IMPORT_PLUGIN(CorePlugin)
Q_IMPORT_PLUGIN(TextEditorPlugin)
Q_IMPORT_PLUGIN(ProjectExplorerPlugin)
Q_IMPORT_PLUGIN(ResourceEditorPlugin)
Q_IMPORT_PLUGIN(GenericProjectPlugin)
Q_IMPORT_PLUGIN(CppToolsPlugin)
Q_IMPORT_PLUGIN(CppEditorPlugin)
Q_IMPORT_PLUGIN(ClassViewPlugin)
Q_IMPORT_PLUGIN(DebuggerPlugin)
Q_IMPORT_PLUGIN(BinEditorPlugin)
Q_IMPORT_PLUGIN(TarnProjectManagerPlugin)
Q_IMPORT_PLUGIN(WizardsPlugin)
Q_IMPORT_PLUGIN(HelpPlugin)
