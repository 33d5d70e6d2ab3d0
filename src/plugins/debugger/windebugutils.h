#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Appends the description of a Windows structured exception to the stream;
// integers are written in hexadecimal and the stream is left in decimal.
void formatWindowsExceptionText(quint32 code, quint64 address, quint32 flags,
                                quint64 info1, quint64 info2, QTextStream &str);

// Breakpoint and single step: stops the debugger caused itself.
bool isDebuggerEventCode(quint32 code);

// False for the codes a program raises in normal operation (start-up,
// thread names, RPC and C++ exceptions, missing DLLs), true for all others.
bool isFatalExceptionCode(quint32 code);

// Resumes a suspended thread of a Windows debuggee; other hosts have no such
// threads and answer false without an error text.
bool resumeThreadById(quint32 threadId, QString *errorMessage);

} // namespace Debugger::Internal
