/*
 * Ties a kit to one tool chain by storing the tool chain's id as the kit's value under id().
 * Queries such as validation, the environment, the output parser and the macro look the id up
 * afresh through toolChain(), so no tool chain pointer is kept here. setup() translates a value
 * that names an ABI, and fix() empties a value that finds nothing. Once the kits are loaded, the
 * manager's signals keep them in step with changed and removed tool chains.
 */
#include "toolchainkitinformation.h"

#include "abi.h"
#include "ioutputparser.h"
#include "kit.h"
#include "kitinformationconfigwidget.h"
#include "kitmanager.h"
#include "projectexplorerconstants.h"
#include "task.h"
#include "toolchain.h"
#include "toolchainmanager.h"

#include <utils/macroexpander.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {

ToolChainKitInformation::ToolChainKitInformation()
{
    setObjectName(QLatin1String("ToolChainInformation"));
    setId(ToolChainKitInformation::id());
    setPriority(30000);

    connect(KitManager::instance(), &KitManager::kitsLoaded,
            this, &ToolChainKitInformation::kitsWereLoaded);
}

QVariant ToolChainKitInformation::defaultValue(const Kit *k) const
{
    Q_UNUSED(k)
    const QList<ToolChain *> tcList = ToolChainManager::toolChains();
    if (tcList.isEmpty())
        return QString();

    const Abi abi = Abi::hostAbi();
    for (ToolChain *tc : tcList) {
        if (tc->targetAbi() == abi)
            return tc->id();
    }
    // Without a match for the host ABI the first registered tool chain is the default.
    return tcList.first()->id();
}

QList<Task> ToolChainKitInformation::validate(const Kit *k) const
{
    const ToolChain *tc = toolChain(k);
    if (!tc) {
        return {Task(Task::Error, tr("No compiler set in kit."), Utils::FileName(), -1,
                     Constants::TASK_CATEGORY_BUILDSYSTEM)};
    }
    return tc->validateKit(k);
}

void ToolChainKitInformation::fix(Kit *k)
{
    // toolChain() also returns null before loading, so without this check good ids would be erased
    // from the kits.
    ORB_ASSERT(ToolChainManager::isLoaded(), return);
    if (toolChain(k))
        return;
    qWarning("No tool chain set from kit \"%s\".", qPrintable(k->displayName()));
    setToolChain(k, nullptr);
}

void ToolChainKitInformation::setup(Kit *k)
{
    ORB_ASSERT(ToolChainManager::isLoaded(), return);
    const QByteArray id = k->value(ToolChainKitInformation::id()).toByteArray();
    // An unset kit stays unset and an id that resolves is kept; the ABI lookup is for values that
    // match no tool chain.
    if (id.isEmpty() || ToolChainManager::findToolChain(id))
        return;

    // The value may name an ABI rather than a tool chain.
    const QString abi = QString::fromUtf8(id);
    // The first registered tool chain of that ABI wins; if there is none the value stays, for
    // fix() to empty.
    for (ToolChain *tc : ToolChainManager::toolChains()) {
        if (tc->targetAbi().toString() == abi) {
            setToolChain(k, tc);
            return;
        }
    }
}

KitConfigWidget *ToolChainKitInformation::createConfigWidget(Kit *k) const
{
    ORB_ASSERT(k, return nullptr);
    return new Internal::ToolChainInformationConfigWidget(k, this);
}

KitInformation::ItemList ToolChainKitInformation::toUserOutput(const Kit *k) const
{
    const ToolChain *tc = toolChain(k);
    return ItemList() << qMakePair(tr("Compiler"), tc ? tc->displayName() : tr("None"));
}

void ToolChainKitInformation::addToEnvironment(const Kit *k, Utils::Environment &env) const
{
    if (const ToolChain *tc = toolChain(k))
        tc->addToEnvironment(env);
}

IOutputParser *ToolChainKitInformation::createOutputParser(const Kit *k) const
{
    const ToolChain *tc = toolChain(k);
    return tc ? tc->outputParser() : nullptr;
}

QString ToolChainKitInformation::displayNamePostfix(const Kit *k) const
{
    const ToolChain *tc = toolChain(k);
    return tc ? tc->displayName() : QString();
}

void ToolChainKitInformation::addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const
{
    // The lambda holds the kit pointer and looks up the tool chain at each expansion, so the
    // variable follows later changes, and the kit has to be alive whenever it is expanded.
    expander->registerVariable("Compiler:Name", tr("Compiler"), [kit] {
        const ToolChain *tc = toolChain(kit);
        return tc ? tc->displayName() : tr("None");
    });
}

Core::Id ToolChainKitInformation::id()
{
    return "PE.Profile.ToolChain";
}

ToolChain *ToolChainKitInformation::toolChain(const Kit *k)
{
    ORB_ASSERT(ToolChainManager::isLoaded(), return nullptr);
    if (!k)
        return nullptr;
    return ToolChainManager::findToolChain(k->value(ToolChainKitInformation::id()).toByteArray());
}

void ToolChainKitInformation::setToolChain(Kit *k, ToolChain *tc)
{
    ORB_ASSERT(k, return);
    // Stored as text; toolChain() turns it back into the same UTF-8 bytes.
    k->setValue(ToolChainKitInformation::id(), tc ? QString::fromUtf8(tc->id()) : QString());
}

void ToolChainKitInformation::kitsWereLoaded()
{
    for (Kit *k : KitManager::kits())
        fix(k);

    connect(ToolChainManager::instance(), &ToolChainManager::toolChainRemoved,
            this, &ToolChainKitInformation::toolChainRemoved);
    connect(ToolChainManager::instance(), &ToolChainManager::toolChainUpdated,
            this, &ToolChainKitInformation::toolChainUpdated);
}

void ToolChainKitInformation::toolChainUpdated(ToolChain *tc)
{
    for (Kit *k : KitManager::kits()) {
        if (toolChain(k) == tc)
            notifyAboutUpdate(k);
    }
}

void ToolChainKitInformation::toolChainRemoved(ToolChain *tc)
{
    // The manager has already dropped the tool chain from its list, so toolChain() finds nothing
    // for the kits that used it and fix() resets them.
    Q_UNUSED(tc)
    for (Kit *k : KitManager::kits())
        fix(k);
}

} // namespace ProjectExplorer
