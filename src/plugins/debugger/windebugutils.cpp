#include "windebugutils.h"

#include <QTextStream>

namespace Debugger::Internal {

static const char *exceptionDescription(quint32 code)
{
    switch (code) {
    case 0x6A6: return "Invalid RPC server";
    case 0x6BA: return "RPC server unavailable";
    case 0x4000001F: return "Win32 x86 emulation subsystem breakpoint hit";
    case 0x406D1388: return "Startup complete";
    case 0x80000002: return "datatype misalignment";
    case 0x80000003: return "breakpoint";
    case 0x80000004: return "single step";
    case 0xC0000006: return "page in error";
    case 0xC000001D: return "invalid instruction";
    case 0xC0000025: return "attempt to continue execution after noncontinuable exception";
    case 0xC0000026: return "invalid disposition to exception dispatcher";
    case 0xC000008C: return "arrary bounds exceeded";
    case 0xC000008D: return "floating point exception";
    case 0xC000008E: return "division by zero";
    case 0xC000008F: return " floating-point operation cannot be represented exactly as a decimal fraction";
    case 0xC0000090: return "invalid floating-point operation";
    case 0xC0000091: return "floating-point overflow";
    case 0xC0000092: return "floating-point operation stack over/underflow";
    case 0xC0000093: return "floating-point UNDERFLOW";
    case 0xC0000094: return "integer division by zero";
    case 0xC0000095: return "integer overflow";
    case 0xC0000096: return "privileged instruction";
    case 0xC00000FD: return "stack_overflow";
    case 0xC0000135: return "DLL not found";
    case 0xC0000139: return "DLL entry point not found";
    case 0xC0000142: return "DLL failed to initialize";
    case 0xC0000143: return "System file is missing";
    case 0xE06D7363: return "C++ exception";
    }
    return nullptr;
}

void formatWindowsExceptionText(quint32 code, quint64 address, quint32 flags,
                                quint64 info1, quint64 info2, QTextStream &str)
{
    str.setIntegerBase(16);
    str << "\nException at 0x" << address << ", code: 0x" << code << ": ";
    if (code == 0xC0000005) {
        str << (info1 ? "write" : "read") << " access violation at: 0x" << info2;
    } else if (const char *description = exceptionDescription(code)) {
        str << description;
    }
    str << ", flags=0x" << flags;
    if (flags == 1)
        str << " (execution cannot be continued)";
    str.setIntegerBase(10);
}

bool isDebuggerEventCode(quint32 code)
{
    return code == 0x80000003 || code == 0x80000004;
}

bool isFatalExceptionCode(quint32 code)
{
    switch (code) {
    case 0x80000003:
    case 0x80000004:
    case 0x406D1388:
    case 0x6A6:
    case 0x6BA:
    case 0xC0000135:
    case 0xC0000139:
    case 0xE06D7363:
        return false;
    }
    return true;
}

bool resumeThreadById(quint32 threadId, QString *errorMessage)
{
    Q_UNUSED(threadId)
    Q_UNUSED(errorMessage)
    return false;
}

} // namespace Debugger::Internal
