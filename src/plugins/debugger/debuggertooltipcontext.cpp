/*
 * Compares tooltip contexts with each other and with a stack frame, which decides whether a
 * tooltip is reused and whether its value still applies.
 */
#include "debuggertooltipcontext.h"

#include "stackframe.h"

#include <utils/fileutils.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace Debugger::Internal {

// Links and relative parts resolved; a missing file compares as empty.
bool DebuggerToolTipContext::sameFile(const QString &file1, const QString &file2)
{
    const QString canonical1 = QFileInfo(file1).canonicalFilePath();
    const QString canonical2 = QFileInfo(file2).canonicalFilePath();
    return Utils::FileName::fromString(canonical1) == Utils::FileName::fromString(canonical2);
}

bool DebuggerToolTipContext::sameAs(const DebuggerToolTipContext &other) const
{
    // The file comparison asks the file system, so it comes last, after the cheap tests.
    return iname == other.iname && scopeFirstLine == other.scopeFirstLine
            && scopeLastLine == other.scopeLastLine && sameFile(file, other.file);
}

bool DebuggerToolTipContext::fitsFrame(const StackFrame &frame) const
{
    const bool fileFits = file.isEmpty() || frame.file.isEmpty() || sameFile(file, frame.file);
    const bool lineFits = frame.line < 1
            || (scopeFirstLine <= frame.line && frame.line <= scopeLastLine);
    return fileFits && lineFits;
}

QString DebuggerToolTipContext::describe() const
{
    // The call with four arguments fills the places in one pass, so a "%2" inside the expression
    // stays as it is.
    return QCoreApplication::translate("DebuggerToolTipManager",
                                       "Expression %1 in function %2 from line %3 to %4")
            .arg(expression, function, QString::number(scopeFirstLine),
                 QString::number(scopeLastLine));
}

} // namespace Debugger::Internal
