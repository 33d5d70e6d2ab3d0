#include "debuggeritem.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Debugger {

QString DebuggerItem::engineTypeName() const
{
    switch (m_engineType) {
    case GdbEngineType: return QStringLiteral("GDB");
    case CdbEngineType: return QStringLiteral("CDB");
    case LldbEngineType: return QStringLiteral("LLDB");
    case PdbEngineType: return QStringLiteral("PDB");
    case QmlEngineType: return QStringLiteral("QML");
    default: return QString();
    }
}

QString DebuggerItem::configurationError() const
{
    if (m_engineType == NoEngineType)
        return QCoreApplication::translate("Debugger::DebuggerItem", "No engine type is set.");
    if (m_command.isEmpty())
        return QCoreApplication::translate("Debugger::DebuggerItem", "No debugger command is set.");
    const QFileInfo info(m_command);
    if (info.isAbsolute() && !info.isExecutable())
        return QCoreApplication::translate("Debugger::DebuggerItem",
                                           "The debugger command \"%1\" cannot be run.")
            .arg(m_command);
    return QString();
}

bool DebuggerItem::operator==(const DebuggerItem &other) const
{
    return m_id == other.m_id && m_displayName == other.m_displayName
        && m_command == other.m_command && m_engineType == other.m_engineType
        && m_abis == other.m_abis && m_autoDetected == other.m_autoDetected;
}

} // namespace Debugger
