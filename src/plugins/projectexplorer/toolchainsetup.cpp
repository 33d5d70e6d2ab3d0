/*
 * Creates one factory for each supported kind of tool chain and hands it straight to the plugin,
 * so nothing here has to delete them.
 */
#include "toolchainsetup.h"

#include "gcctoolchain.h"
#include "msvctoolchain.h"

#include <extensionsystem/iplugin.h>

namespace ProjectExplorer {
namespace Internal {

void addToolChainFactories(ExtensionSystem::IPlugin *plugin)
{
    plugin->addAutoReleasedObject(new MsvcToolChainFactory);
    plugin->addAutoReleasedObject(new MingwToolChainFactory);
    plugin->addAutoReleasedObject(new GccToolChainFactory);
    plugin->addAutoReleasedObject(new ClangToolChainFactory);
}

} // namespace Internal
} // namespace ProjectExplorer
