#pragma once

#include "debuggerrunparameters.h"

#include <QList>
#include <QVariant>

namespace Debugger {

// One configured debugger: its command and the engine that drives it.
class DebuggerItem
{
public:
    DebuggerItem() = default;
    explicit DebuggerItem(const QVariant &id) : m_id(id) {}

    QVariant id() const { return m_id; }
    void setId(const QVariant &id) { m_id = id; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    QString command() const { return m_command; }
    void setCommand(const QString &command) { m_command = command; }
    int engineType() const { return m_engineType; }
    void setEngineType(int type) { m_engineType = type; }
    QList<ProjectExplorer::Abi> abis() const { return m_abis; }
    void setAbis(const QList<ProjectExplorer::Abi> &abis) { m_abis = abis; }
    bool isAutoDetected() const { return m_autoDetected; }
    void setAutoDetected(bool on) { m_autoDetected = on; }

    // "GDB", "CDB", ...; empty for an unknown engine.
    QString engineTypeName() const;
    // Why the debugger cannot be used; empty when it can.
    QString configurationError() const;
    bool isValid() const { return m_id.isValid() && configurationError().isEmpty(); }

    bool operator==(const DebuggerItem &other) const;
    bool operator!=(const DebuggerItem &other) const { return !(*this == other); }

private:
    QVariant m_id;
    QString m_displayName;
    QString m_command;
    int m_engineType = NoEngineType;
    QList<ProjectExplorer::Abi> m_abis;
    bool m_autoDetected = false;
};

} // namespace Debugger
