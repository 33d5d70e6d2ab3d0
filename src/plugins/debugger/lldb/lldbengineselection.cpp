/*
 * Picks one of two LLDB engines from the debugger's version text, locates LLDB's Python module,
 * and words program exits and signal stops. createLldbEngine() passes the version and
 * FORCE_LLDBENGINE to useLldbBridgeEngine(), which consults lldbMajorVersion() only when neither
 * engine is forced. The functions keep no changing state between calls, so they can be called in
 * any order.
 */
#include "lldbengineselection.h"

#include "lldbengine.h"
#include "lldbengine2.h"

#include "../debuggeractions.h"
#include "../debuggerrunparameters.h"

#include <utils/fileutils.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace Debugger::Internal {

// The text before the first dot of the first line must be a number as a whole: "3.8.0" gives 3,
// while empty text gives 0.
int lldbMajorVersion(const QString &versionText)
{
    const QString firstLine = versionText.section(QLatin1Char('\n'), 0, 0);
    bool ok = false;
    const int major = firstLine.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? major : 0;
}

bool useLldbBridgeEngine(const QString &versionText, const QByteArray &forced)
{
    // A value other than "1" or "2", an unset variable included, leaves the choice to the version.
    if (forced == "1")
        return true;
    if (forced == "2")
        return false;
    // 3 and 350 select the bridge; 4, 99, 400 and the unknown version 0 do not.
    const int major = lldbMajorVersion(versionText);
    // The bridge works with the old numbering and the vendor builds' 100-399.
    return major != 0 && (major < 4 || (major >= 100 && major <= 399));
}

static bool holdsLldbModule(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QLatin1String("/lldb/__init__.py")).isFile();
}

// Blocks the calling thread while the executable runs, for up to about eleven seconds if it hangs.
QString lldbPythonPath(const QString &lldbExecutable)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    // With the null device as input, a debugger that tries to read commands gets end of file
    // instead of waiting.
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.start(lldbExecutable, {QLatin1String("-P")});
    if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit) {
        // The exit code is not looked at; what counts is that the printed folder holds the module.
        // Otherwise the search below takes over.
        const QString printed = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
        if (holdsLldbModule(printed))
            return QDir::cleanPath(printed);
    } else {
        // Reached on a timeout, a crash or a failed start. The short wait lets a killed process
        // end before the QProcess is destroyed.
        probe.kill();
        probe.waitForFinished(1000);
    }

    // <prefix>/bin/lldb -> <prefix>/lib/python3.*/{dist,site}-packages
    const Utils::FileName resolved = Utils::FileUtils::resolveSymlinks(
        Utils::FileName::fromString(lldbExecutable));
    // Starts from the link's target: if /usr/bin/lldb leads to /opt/llvm/bin/lldb, the search runs
    // in /opt/llvm/lib.
    QDir prefix = QFileInfo(resolved.toString()).absoluteDir();
    if (!prefix.cdUp() || !prefix.cd(QLatin1String("lib")))
        return QString();
    // Reversed order tries python3.9 before python3.8, and the first folder with the module wins.
    const QStringList pythons = prefix.entryList({QLatin1String("python3*")}, QDir::Dirs,
                                                 QDir::Name | QDir::Reversed);
    for (const QString &python : pythons) {
        for (const char *packages : {"dist-packages", "site-packages"}) {
            const QString folder = prefix.filePath(python + QLatin1Char('/')
                                                   + QLatin1String(packages));
            if (holdsLldbModule(folder))
                return QDir::cleanPath(folder);
        }
    }
    return QString();
}

QString lldbExitMessage(int status, const QString &signal)
{
    const char context[] = "Debugger::Internal::LldbEngine";
    // A signal takes precedence; the status is then ignored.
    if (!signal.isEmpty()) {
        return QCoreApplication::translate(context, "Application exited after receiving signal %1")
            .arg(signal);
    }
    if (status == 0)
        return QCoreApplication::translate(context, "Application exited normally");
    return QCoreApplication::translate(context, "Application exited with exit code %1").arg(status);
}

int hostSignalNumber(const QByteArray &name)
{
#ifdef Q_OS_UNIX
    // The numbers come from the host's headers because they differ between Unix systems: SIGUSR1
    // is 10 on x86 Linux but 30 on macOS.
    static const struct { const char *name; int number; } table[] = {
        {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}, {"SIGILL", SIGILL},
        {"SIGTRAP", SIGTRAP}, {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS}, {"SIGFPE", SIGFPE},
        {"SIGKILL", SIGKILL}, {"SIGUSR1", SIGUSR1}, {"SIGSEGV", SIGSEGV}, {"SIGUSR2", SIGUSR2},
        {"SIGPIPE", SIGPIPE}, {"SIGALRM", SIGALRM}, {"SIGTERM", SIGTERM}, {"SIGCHLD", SIGCHLD},
        {"SIGCONT", SIGCONT}, {"SIGSTOP", SIGSTOP}, {"SIGTSTP", SIGTSTP}, {"SIGTTIN", SIGTTIN},
        {"SIGTTOU", SIGTTOU}, {"SIGURG", SIGURG}, {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGSYS", SIGSYS},
    };
    for (const auto &entry : table) {
        if (name == entry.name)
            return entry.number;
    }
#else
    Q_UNUSED(name)
#endif
    return -1;
}

void reportSignalStop(DebuggerEngine *engine, const QString &name, const QString &meaning)
{
    // Leaves before the box and the status line, so an expected signal does not interrupt the
    // user.
    if (name == QLatin1String("SIGINT")
        || engine->runParameters().expectedSignals.contains(name.toUtf8())) {
        engine->showMessage(name + QLatin1String(" CONSIDERED HARMLESS. CONTINUING."),
                            ChannelDebug);
        return;
    }
    engine->showMessage(QLatin1String("HANDLING SIGNAL ") + name, ChannelDebug);
    if (boolSetting(UseMessageBoxForSignals))
        engine->showSignalReceivedBox(meaning, name);
    if (!name.isEmpty() && !meaning.isEmpty())
        engine->showStatusMessage(DebuggerEngine::msgStoppedBySignal(meaning, name));
}

// The variable is read on each call, so a change applies to the next engine created. The errors
// list is left untouched.
DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(errors)
    if (useLldbBridgeEngine(runParameters.debuggerVersion, qgetenv("FORCE_LLDBENGINE")))
        return new LldbEngine(runParameters);
    return new LldbEngine2(runParameters);
}

} // namespace Debugger::Internal
