/*
 * Keeps a kit's debugger as one value under id() and answers questions about it. That value is a
 * null string for no debugger, the id string of an item in DebuggerItemManager, or a map with a
 * Binary entry. setup() turns it into the id of the best matching item, fix() converts or clears
 * what is not a known id, and debugger() resolves an id to its item. The checks, the macros and
 * the display text go through debugger(), so they see a map value as no debugger.
 */
#include "debuggerkitinformation.h"

#include "debuggeritemmanager.h"
#include "debuggerkitconfigwidget.h"

#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/task.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QFileInfo>

using namespace ProjectExplorer;

namespace Debugger {

// The kits file keeps a null string, where an invalid value would be dropped.
static QVariant nullValue()
{
    return QVariant(QString());
}

DebuggerKitInformation::DebuggerKitInformation()
{
    setObjectName(QLatin1String("DebuggerKitInformation"));
    setId(DebuggerKitInformation::id());
    setPriority(28000);
}

// Takes the first listed item with an ABI compatible with the tool chain's target, without ranking
// the matches as setup() does. Without a tool chain there is no target to compare, so no debugger
// is proposed.
QVariant DebuggerKitInformation::defaultValue(const Kit *k) const
{
    const ToolChain *tc = ToolChainKitInformation::toolChain(k);
    if (!tc)
        return nullValue();
    const Abi target = tc->targetAbi();
    for (const DebuggerItem &item : DebuggerItemManager::debuggers()) {
        for (const Abi &abi : item.abis()) {
            if (abi.isCompatibleWith(target))
                return item.id();
        }
    }
    return nullValue();
}

QList<Task> DebuggerKitInformation::validate(const Kit *k) const
{
    return validateDebugger(k);
}

// Ranks the known items against what the kit holds and stores the id of the best. Example: the kit
// holds the id of B, while A, listed first, fits the target perfectly. A is capped at WeakMatch
// and B gets PerfectMatch, so B stays. If B is gone, A's weak match is enough to replace it.
// Without a tool chain A gets NoMatch instead, and the unknown id ends as the null value.
void DebuggerKitInformation::setup(Kit *k)
{
    ORB_ASSERT(k, return);
    const ToolChain *tc = ToolChainKitInformation::toolChain(k);
    const Abi target = tc ? tc->targetAbi() : Abi();
    const Abi host = Abi::hostAbi();
    const QVariant rawId = k->value(DebuggerKitInformation::id());

    // A capped level can fill a gap but not beat a better match. Without a tool chain the host ABI
    // is compared instead of a target, and then only as such a weak match.
    auto capped = [](AbiMatchLevel level) { return qMin(level, WeakMatch); };
    auto fallback = [&](const DebuggerItem &item) {
        return tc ? item.matchTarget(target) : capped(item.matchTarget(host));
    };

    AbiMatchLevel bestLevel = NoMatch;
    QVariant bestId;
    for (const DebuggerItem &item : DebuggerItemManager::debuggers()) {
        AbiMatchLevel level = NoMatch;
        if (rawId.isNull()) {
            level = fallback(item);
        } else if (rawId.type() == QVariant::String) {
            if (item.id() == rawId)
                level = PerfectMatch;
            else
                level = tc ? capped(item.matchTarget(target)) : NoMatch;
        } else {
            const QVariantMap map = rawId.toMap();
            const QString binary = map.value(QLatin1String("Binary")).toString();
            // This form asks for an engine type instead of a path: items of another type are ruled
            // out, the rest compete by ABI.
            if (binary == QLatin1String("auto")) {
                const int type = map.value(QLatin1String("EngineType")).toInt();
                level = item.engineType() == type ? fallback(item) : NoMatch;
            } else if (Utils::FileName::fromUserInput(binary) == item.command()) {
                level = fallback(item);
            } else {
                level = tc ? capped(item.matchTarget(target)) : NoMatch;
            }
        }
        // Strictly greater, so among equal levels the item listed first wins.
        if (level > bestLevel) {
            bestLevel = level;
            bestId = item.id();
        }
    }

    if (!bestId.isValid() && rawId.isNull())
        return; // already without a debugger
    k->setValue(DebuggerKitInformation::id(), bestId.isValid() ? bestId : nullValue());
}

// Only checks that the stored reference still leads to an item; ABIs play no part here, and no
// substitute is sought as in setup().
void DebuggerKitInformation::fix(Kit *k)
{
    ORB_ASSERT(k, return);
    const QVariant rawId = k->value(DebuggerKitInformation::id());
    if (rawId.isNull())
        return;

    if (rawId.type() == QVariant::String) {
        if (!DebuggerItemManager::findById(rawId)) {
            qWarning("Unknown debugger id %s in kit %s", qPrintable(rawId.toString()),
                     qPrintable(k->displayName()));
            k->setValue(DebuggerKitInformation::id(), nullValue());
        }
        return;
    }

    const QString binary = rawId.toMap().value(QLatin1String("Binary")).toString();
    // setup() replaces this form by an id or the null value, so it is not expected here. The
    // assertion's action is empty, and control goes on to clear the value.
    if (binary == QLatin1String("auto")) {
        ORB_ASSERT(false, /**/);
        k->setValue(DebuggerKitInformation::id(), nullValue());
        return;
    }
    if (const DebuggerItem *item
        = DebuggerItemManager::findByCommand(Utils::FileName::fromUserInput(binary))) {
        k->setValue(DebuggerKitInformation::id(), item->id());
    } else {
        qWarning("Debugger command %s invalid in kit %s", qPrintable(binary),
                 qPrintable(k->displayName()));
        k->setValue(DebuggerKitInformation::id(), nullValue());
    }
}

KitInformation::ItemList DebuggerKitInformation::toUserOutput(const Kit *k) const
{
    return ItemList() << qMakePair(tr("Debugger"), displayString(k));
}

KitConfigWidget *DebuggerKitInformation::createConfigWidget(Kit *k) const
{
    return new Internal::DebuggerKitConfigWidget(k, this);
}

// The lambdas look the debugger up at each expansion, so a later change of the kit's debugger
// shows. They hold the bare kit pointer and must not run after the kit is gone.
void DebuggerKitInformation::addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const
{
    ORB_ASSERT(kit && expander, return);
    expander->registerVariable("Debugger:Name", tr("Name of Debugger"), [kit] {
        const DebuggerItem *item = debugger(kit);
        return item ? item->displayName() : tr("Unknown debugger");
    });
    expander->registerVariable("Debugger:Type", tr("Type of Debugger Backend"), [kit] {
        const DebuggerItem *item = debugger(kit);
        return item ? item->engineTypeName() : tr("Unknown debugger type");
    });
    expander->registerVariable("Debugger:Version", tr("Debugger"), [kit] {
        const DebuggerItem *item = debugger(kit);
        return item && !item->version().isEmpty() ? item->version()
                                                  : tr("Unknown debugger version");
    });
    expander->registerVariable("Debugger:Abi", tr("Debugger"), [kit] {
        const DebuggerItem *item = debugger(kit);
        return item && !item->abis().isEmpty() ? item->abiNames().join(QLatin1Char(' '))
                                               : tr("Unknown debugger ABI");
    });
}

Core::Id DebuggerKitInformation::id()
{
    return "Debugger.Information";
}

const DebuggerItem *DebuggerKitInformation::debugger(const Kit *kit)
{
    ORB_ASSERT(kit, return nullptr);
    const QVariant id = kit->value(DebuggerKitInformation::id());
    // Neither the null value nor the old map form names an item.
    if (id.isNull() || id.type() != QVariant::String)
        return nullptr;
    return DebuggerItemManager::findById(id);
}

void DebuggerKitInformation::setDebugger(Kit *kit, const QVariant &id)
{
    ORB_ASSERT(kit, return);
    kit->setValue(DebuggerKitInformation::id(), id);
}

// Flags can combine. Example: a missing GDB given as the relative path "gdb" with a Windows target
// yields ErrorNotFound | ErrorRelativePath, 2 | 8 = 10. ErrorRelativePath is set only alongside
// ErrorNotFound, and a directory counts as not found.
DebuggerKitInformation::ConfigurationErrors DebuggerKitInformation::configurationErrors(const Kit *k)
{
    ORB_ASSERT(k, return ErrorNoDebugger);
    const DebuggerItem *item = debugger(k);
    if (!item || item->command().isEmpty())
        return ErrorNoDebugger;

    ConfigurationErrors result = NoConfigurationError;
    const QFileInfo info = item->command().toFileInfo();
    if (!info.exists() || info.isDir()) {
        result |= ErrorNotFound;
        // ErrorNoDebugger is returned alone here, dropping the ErrorNotFound already set.
        if (item->engineType() == NoEngineType)
            return ErrorNoDebugger;
        if (item->engineType() == GdbEngineType) {
            const ToolChain *tc = ToolChainKitInformation::toolChain(k);
            if (tc && tc->targetAbi().os() == Abi::WindowsOS && info.isRelative())
                result |= ErrorRelativePath;
        }
    } else if (!info.isExecutable()) {
        result |= ErrorNotExecutable;
    }
    return result;
}

// Adds one task per flag, so the value 10 gives two errors. A null kit comes back from
// configurationErrors() as ErrorNoDebugger and ends as the warning.
QList<Task> DebuggerKitInformation::validateDebugger(const Kit *k)
{
    QList<Task> result;
    const ConfigurationErrors errors = configurationErrors(k);
    if (errors == NoConfigurationError)
        return result;

    const DebuggerItem *item = k ? debugger(k) : nullptr;
    const QString path = item ? item->command().toUserOutput() : QString();
    const Core::Id category = Constants::TASK_CATEGORY_BUILDSYSTEM;
    auto add = [&](Task::TaskType type, const QString &text) {
        result << Task(type, text, Utils::FileName(), -1, category);
    };
    if (errors & ErrorNoDebugger)
        add(Task::Warning, tr("No debugger set up."));
    if (errors & ErrorNotFound)
        add(Task::Error, tr("Debugger \"%1\" not found.").arg(path));
    if (errors & ErrorNotExecutable)
        add(Task::Error, tr("Debugger \"%1\" not executable.").arg(path));
    if (errors & ErrorRelativePath)
        add(Task::Error,
            tr("The debugger location must be given as an absolute path (%1).").arg(path));
    return result;
}

bool DebuggerKitInformation::isValidDebugger(const Kit *kit)
{
    return configurationErrors(kit) == NoConfigurationError;
}

// Expects a kit with a resolvable debugger, as do engineType() and version(): a null kit and a
// missing item both end in the assertion and its fallback value.
Utils::FileName DebuggerKitInformation::debuggerCommand(const Kit *kit)
{
    const DebuggerItem *item = kit ? debugger(kit) : nullptr;
    ORB_ASSERT(item, return Utils::FileName());
    return item->command();
}

int DebuggerKitInformation::engineType(const Kit *kit)
{
    const DebuggerItem *item = kit ? debugger(kit) : nullptr;
    ORB_ASSERT(item, return NoEngineType);
    return item->engineType();
}

QString DebuggerKitInformation::version(const Kit *kit)
{
    const DebuggerItem *item = kit ? debugger(kit) : nullptr;
    ORB_ASSERT(item, return QString());
    return item->version();
}

QString DebuggerKitInformation::displayString(const Kit *kit)
{
    const DebuggerItem *item = kit ? debugger(kit) : nullptr;
    if (!item)
        return tr("No Debugger");
    const QString engine = tr("%1 Engine").arg(item->engineTypeName());
    const QString command = item->command().toUserOutput();
    // With the engine type name "GDB" and the command "/usr/bin/gdb" this gives: GDB Engine using
    // "/usr/bin/gdb". The two-argument arg() fills both places in one pass, so a %1 inside the
    // path is left as it is.
    return command.isEmpty() ? tr("%1 <None>").arg(engine)
                             : tr("%1 using \"%2\"").arg(engine, command);
}

} // namespace Debugger
