#include "wizardsplugin.h"

#include "classwizardfactory.h"
#include "qrcwizardfactory.h"
#include "tarnprowizardfactory.h"

#include <core/iwizardfactory.h>

// Inside the static library nothing else refers to the bundle, so the
// linker would drop it. Q_INIT_RESOURCE must not stand in a namespace.
static void registerWizardsResources()
{
    Q_INIT_RESOURCE(wizardsplugin);
}

namespace {

// Registered at start-up, before any wizard shows the logo.
struct WizardsResources
{
    WizardsResources() { registerWizardsResources(); }
};

const WizardsResources wizardsResources;

} // namespace

namespace Wizards::Internal {

bool WizardsPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    Core::IWizardFactory::registerFactoryProvider(&WizardsPlugin::createFactories);
    return true;
}

void WizardsPlugin::extensionsInitialized()
{
}

QList<Core::IWizardFactory *> WizardsPlugin::createFactories()
{
    return {new ClassWizardFactory, new QrcWizardFactory, new TarnProWizardFactory};
}

} // namespace Wizards::Internal
