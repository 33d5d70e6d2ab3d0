/*
 * Turns debugger command-line options into runs, both for the start-up arguments and for commands
 * forwarded later. parseArguments walks the options, and parseArgument consumes one option with
 * its parameter and appends a run to m_scheduledStarts, which runScheduled later empties. A parse
 * error leaves earlier entries in that list, so the callers decide about them: remoteCommand drops
 * its own, while parseCommandLineArguments still lets them start.
 */
#include "debuggerpluginprivate.h"

#include "debuggerruncontrol.h"

#include <core/messagemanager.h>
#include <projectexplorer/kitmanager.h>
#include <utils/environment.h>

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace Debugger::Internal {

namespace {

// Not a number, or one no process id can be, reads as 0.
qint64 readProcessId(const QString &text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Without the range test, 9223372036854775808 would turn negative in the cast. Callers take 0
    // as "no process id".
    if (!ok || value > qulonglong(std::numeric_limits<qint64>::max()))
        return 0;
    return qint64(value);
}

} // namespace

void DebuggerPluginPrivate::remoteCommand(const QStringList &options, const QStringList &)
{
    if (options.isEmpty())
        return;
    // A forwarded command counts only as a whole: what a bad option's
    // predecessors scheduled is dropped again.
    const int scheduledBefore = m_scheduledStarts.size();
    QString errorMessage;
    if (!parseArguments(options, &errorMessage)) {
        // Runs queued before this call, such as start-up options still waiting for their timer,
        // stay. With one entry before and three after the failure, the last two go.
        while (m_scheduledStarts.size() > scheduledBefore)
            m_scheduledStarts.removeLast();
        qWarning("%s", qPrintable(errorMessage));
        return;
    }
    // This also starts runs that wait for the start-up timer; the timer then finds an empty list
    // and does nothing.
    runScheduled();
}

void DebuggerPluginPrivate::runScheduled()
{
    // Taken first: every run starts once, and a run may schedule again.
    const QList<QPair<DebuggerRunParameters, ProjectExplorer::Kit *>> starts = m_scheduledStarts;
    m_scheduledStarts.clear();
    for (const QPair<DebuggerRunParameters, ProjectExplorer::Kit *> &start : starts)
        scheduleDebugRun(start.first, start.second);
}

// On entry the iterator stands on the option. On success it is left on the parameter, so the
// caller's increment reaches the next option. On failure errorMessage is set and this call has
// appended nothing.
bool DebuggerPluginPrivate::parseArgument(QStringList::const_iterator &it,
                                          QStringList::const_iterator cend,
                                          QString *errorMessage)
{
    // The reference is bound to the list element, not to the iterator, so it still names the
    // option after the increment.
    const QString &option = *it;
    if (option == QLatin1String("-debug")) {
        ++it;
        if (it == cend) {
            *errorMessage = tr("Option \"%1\" is missing the parameter.").arg(option);
            return false;
        }
        DebuggerRunParameters rp;
        ProjectExplorer::Kit *kit = nullptr;
        const qint64 pid = readProcessId(*it);
        // A nonzero number is a process id, anything else a comma-separated list: "1234" attaches
        // to that process, "app,terminal=1" starts app in a terminal.
        if (pid) {
            if (pid == QCoreApplication::applicationPid()) {
                *errorMessage = tr("Cannot attach to the process of Vortane itself.");
                return false;
            }
            rp.startMode = AttachExternal;
            rp.closeMode = CloseDetach;
            rp.attachPID = pid;
            rp.displayName = tr("Process %1").arg(pid);
            rp.startMessage = tr("Attaching to local process %1.").arg(pid);
        } else {
            rp.startMode = StartExternalProgram;
            const QStringList parts = it->split(QLatin1Char(','));
            for (const QString &part : parts) {
                const QString key = part.section(QLatin1Char('='), 0, 0);
                const QString value = part.section(QLatin1Char('='), 1, 1);
                // A part without a value names the executable, and a second one is an error. Empty
                // parts, as in "app,,terminal=1", are skipped.
                if (value.isEmpty()) {
                    if (key.isEmpty())
                        continue;
                    if (!rp.executable.isEmpty()) {
                        *errorMessage = tr("Only one executable allowed.");
                        return false;
                    }
                    rp.executable = key;
                }
                if (key == QLatin1String("server")) {
                    rp.startMode = AttachToRemoteServer;
                    rp.remoteChannel = value;
                    rp.startMessage = tr("Attaching to remote server %1.").arg(value);
                    rp.displayName = tr("Remote: \"%1\"").arg(value);
                } else if (key == QLatin1String("core")) {
                    rp.startMode = AttachCore;
                    rp.closeMode = CloseDetach;
                    rp.coreFile = value;
                    rp.startMessage = tr("Attaching to core file %1.").arg(value);
                    rp.displayName = tr("Core file \"%1\"").arg(value);
                } else if (key == QLatin1String("terminal")) {
                    // Text that is no number converts to 0, so "terminal=yes" leaves the terminal
                    // off just as "terminal=0" does.
                    rp.useTerminal = value.toInt() != 0;
                } else if (key == QLatin1String("kit")) {
                    kit = ProjectExplorer::KitManager::find(Core::Id::fromString(value));
                }
            }
            // This has to wait for the end of the loop, since a later part can still change the
            // mode: "app,core=dump" keeps the texts set for the core file.
            if (rp.startMode == StartExternalProgram) {
                rp.startMessage = tr("Debugging file %1.").arg(rp.executable);
                rp.displayName = tr("Executable file \"%1\"").arg(rp.executable);
            }
        }
        rp.environment = Utils::Environment::systemEnvironment();
        m_scheduledStarts.append(qMakePair(rp, kit));
        return true;
    }
    if (option == QLatin1String("-wincrashevent")) {
        ++it;
        if (it == cend) {
            *errorMessage = tr("Option \"%1\" is missing the parameter.").arg(option);
            return false;
        }
        DebuggerRunParameters rp;
        rp.startMode = AttachCrashedExternal;
        // For "1a4:5678" the handle is kept as the text "1a4" and the process id becomes 5678.
        rp.crashEventParameter = it->section(QLatin1Char(':'), 0, 0);
        rp.attachPID = readProcessId(it->section(QLatin1Char(':'), 1, 1));
        rp.displayName = tr("Crashed process %1").arg(rp.attachPID);
        rp.startMessage = tr("Attaching to crashed process %1").arg(rp.attachPID);
        // A missing colon ends up here too: in "5678" the second section is empty and reads as 0.
        if (rp.attachPID == 0) {
            *errorMessage = tr("The parameter \"%1\" of option \"%2\" does not match the "
                               "pattern <handle>:<pid>.").arg(*it, option);
            return false;
        }
        m_scheduledStarts.append(qMakePair(rp, findCdbKit()));
        return true;
    }
    *errorMessage = tr("Invalid debugger option: %1").arg(option);
    return false;
}

bool DebuggerPluginPrivate::parseArguments(QStringList args, QString *errorMessage)
{
    // The iterators point into the by-value copy of the list, which nothing modifies during the
    // loop, so they stay valid.
    const QStringList::const_iterator cend = args.constEnd();
    for (QStringList::const_iterator it = args.constBegin(); it != cend; ++it) {
        if (!parseArgument(it, cend, errorMessage))
            return false;
    }
    return true;
}

// Runs when the kits are loaded, because a "kit=" part is looked up in KitManager during parsing.
void DebuggerPluginPrivate::parseCommandLineArguments()
{
    // The start-up options are evaluated once, however often kits reload.
    disconnect(ProjectExplorer::KitManager::instance(), &ProjectExplorer::KitManager::kitsLoaded,
               this, &DebuggerPluginPrivate::parseCommandLineArguments);
    QString errorMessage;
    if (!parseArguments(m_arguments, &errorMessage)) {
        errorMessage = tr("Error evaluating command line arguments: %1").arg(errorMessage);
        qWarning("%s\n", qPrintable(errorMessage));
        Core::MessageManager::write(errorMessage);
    }
    // The zero timer defers the start to the event loop, so the current signal handling finishes
    // first.
    if (!m_scheduledStarts.isEmpty())
        QTimer::singleShot(0, this, &DebuggerPluginPrivate::runScheduled);
}

} // namespace Debugger::Internal
