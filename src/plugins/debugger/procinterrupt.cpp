#include "procinterrupt.h"

#include "processinterruptsystem.h"

#include <projectexplorer/projectexplorerconstants.h>

#include <QDir>
#include <QFileInfo>

namespace Debugger::Internal {

QString msgCannotInterrupt(qint64 processId, const QString &reason)
{
    return QString::fromLatin1("Cannot interrupt process %1: %2").arg(processId).arg(reason);
}

bool isWow64Process(void *processHandle)
{
    return ProcessInterruptSystem::host().isWow64Process(processHandle);
}

// GDB on a 32-bit process under 64-bit Windows, and a 32-bit CDB, need the
// break delivered by a 32-bit caller; a small helper program does that.
static bool usesHelper(ProcessInterruptSystem &system, void *processHandle,
                       DebuggerEngineType engineType, bool engineIs64Bit)
{
    switch (engineType) {
    case GdbEngineType:
        return system.isWow64Process(processHandle);
    case CdbEngineType:
        return !engineIs64Bit;
    default:
        return false;
    }
}

static bool breakWithHelper(ProcessInterruptSystem &system, qint64 processId, QString *reason)
{
    const QString path = system.applicationDirPath() + QLatin1String("/win32interrupt.exe");
    const QString nativePath = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        *reason = QString::fromLatin1("%1 does not exist. If you have built Vortane on your own "
                                      ",checkout ").arg(nativePath)
                + QLatin1String(ProjectExplorer::Constants::WIN_INTERRUPT_PROGRAMS_URL)
                + QLatin1Char('.');
        return false;
    }
    switch (system.runHelper(path, {QString::number(processId)})) {
    case 0:
        return true;
    case -2:
        *reason = QString::fromLatin1("Cannot start %1. Check src\\tools\\win64interrupt\\"
                                      "win64interrupt for more information.").arg(nativePath);
        return false;
    default:
        *reason = nativePath + QLatin1String(" could not break the process.");
        return false;
    }
}

bool interruptProcess(ProcessInterruptSystem &system, qint64 processId,
                      DebuggerEngineType engineType, QString *errorMessage, bool engineIs64Bit)
{
    QString reason;
    bool ok = false;
    if (void *handle = system.openProcess(processId)) {
        if (usesHelper(system, handle, engineType, engineIs64Bit)) {
            ok = breakWithHelper(system, processId, &reason);
        } else {
            ok = system.debugBreakProcess(handle);
            if (!ok)
                reason = QLatin1String("DebugBreakProcess failed: ") + system.lastErrorMessage();
        }
        system.closeProcess(handle);
    } else {
        reason = QString::fromLatin1("Cannot open process %1: %2")
                .arg(processId).arg(system.lastErrorMessage());
    }
    if (ok)
        return true;
    if (errorMessage)
        *errorMessage = msgCannotInterrupt(processId, reason);
    return false;
}

bool interruptProcess(qint64 processId, DebuggerEngineType engineType, QString *errorMessage,
                      bool engineIs64Bit)
{
    return interruptProcess(ProcessInterruptSystem::host(), processId, engineType, errorMessage,
                            engineIs64Bit);
}

} // namespace Debugger::Internal
