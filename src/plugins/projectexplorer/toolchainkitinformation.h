/*
 * Declares the kit setting that holds a kit's tool chain, with static access for other code and
 * slots that follow the managers' signals.
 */
#pragma once

#include "kitinformation.h"

namespace ProjectExplorer {

class ToolChain;

class ToolChainKitInformation : public KitInformation
{
    Q_OBJECT

public:
    ToolChainKitInformation();

    QVariant defaultValue(const Kit *k) const override;
    QList<Task> validate(const Kit *k) const override;
    void fix(Kit *k) override;
    void setup(Kit *k) override;
    ItemList toUserOutput(const Kit *k) const override;
    KitConfigWidget *createConfigWidget(Kit *k) const override;
    void addToEnvironment(const Kit *k, Utils::Environment &env) const override;
    IOutputParser *createOutputParser(const Kit *k) const override;
    QString displayNamePostfix(const Kit *k) const override;
    void addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const override;

    static Core::Id id();
    // Null for a null kit, for an unknown id and before the tool chains are loaded.
    static ToolChain *toolChain(const Kit *k);
    // A null tool chain empties the kit's value; the kit itself must not be null.
    static void setToolChain(Kit *k, ToolChain *tc);

private slots:
    void kitsWereLoaded();
    void toolChainUpdated(ProjectExplorer::ToolChain *tc);
    void toolChainRemoved(ProjectExplorer::ToolChain *tc);
};

} // namespace ProjectExplorer
