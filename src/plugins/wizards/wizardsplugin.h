#pragma once

#include <extensionsystem/iplugin.h>

namespace Core { class IWizardFactory; }

namespace Wizards::Internal {

// Offers the class, resource file and Tarn project wizards; the factories are
// made only when the wizard registry asks for them.
class WizardsPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Wizards.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // A new list of the three factories at each call, in the registry's order.
    static QList<Core::IWizardFactory *> createFactories();
};

} // namespace Wizards::Internal
