#include "lldbengineselection.h"

#include "lldbengine.h"
#include "lldbengine2.h"

#include "../debuggerrunparameters.h"

namespace Debugger::Internal {

int lldbMajorVersion(const QString &versionText)
{
    const QString firstLine = versionText.section(QLatin1Char('\n'), 0, 0);
    bool ok = false;
    const int major = firstLine.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? major : 0;
}

bool useLldbBridgeEngine(const QString &versionText, const QByteArray &forced)
{
    if (forced == "1")
        return true;
    if (forced == "2")
        return false;
    const int major = lldbMajorVersion(versionText);
    // The bridge works with the old numbering and the vendor builds' 100-399.
    return major != 0 && (major < 4 || (major >= 100 && major <= 399));
}

DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(errors)
    if (useLldbBridgeEngine(runParameters.debuggerVersion, qgetenv("FORCE_LLDBENGINE")))
        return new LldbEngine(runParameters);
    return new LldbEngine2(runParameters);
}

} // namespace Debugger::Internal
