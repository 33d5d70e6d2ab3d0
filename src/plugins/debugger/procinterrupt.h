#pragma once

#include "debuggerrunparameters.h"

#include <QString>

namespace Debugger::Internal {

class ProcessInterruptSystem;

// Makes a locally debugged process stop in its debugger. False with a reason in
// errorMessage when the break could not be delivered; the error text is left
// alone on success. Whether the engine is a 64-bit program only matters where a
// helper must break into a 32-bit process.
bool interruptProcess(qint64 processId, DebuggerEngineType engineType, QString *errorMessage,
                      bool engineIs64Bit = false);

// The same over the given system calls.
bool interruptProcess(ProcessInterruptSystem &system, qint64 processId,
                      DebuggerEngineType engineType, QString *errorMessage,
                      bool engineIs64Bit = false);

// Whether a process is a 32-bit one on 64-bit Windows; never true elsewhere.
bool isWow64Process(void *processHandle);

QString msgCannotInterrupt(qint64 processId, const QString &reason);

} // namespace Debugger::Internal
