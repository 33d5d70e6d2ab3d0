#pragma once

#include "debuggerrunparameters.h"

#include <projectexplorer/abi.h>
#include <utils/fileutils.h>

#include <QList>
#include <QVariant>
#include <QVariantMap>

namespace Debugger {

enum AbiMatchLevel {
    NoMatch = 0,
    WeakMatch = 1,
    GoodMatch = 2,
    PerfectMatch = 3
};

// One debugger executable the program knows: its kind, version and the ABIs
// it can debug. A plain value, stored as a map in the debuggers file.
class DebuggerItem
{
public:
    DebuggerItem() = default;
    explicit DebuggerItem(const QVariant &id) : m_id(id) {}
    // Probes the command when the map holds no version.
    explicit DebuggerItem(const QVariantMap &data);

    void createId();
    QVariant id() const { return m_id; }
    void setId(const QVariant &id) { m_id = id; }
    bool isValid() const { return !m_id.isNull(); }
    bool hasEngineType() const { return m_engineType != NoEngineType; }

    QString unexpandedDisplayName() const { return m_unexpandedDisplayName; }
    void setUnexpandedDisplayName(const QString &name) { m_unexpandedDisplayName = name; }
    QString displayName() const;

    Utils::FileName command() const { return m_command; }
    void setCommand(const Utils::FileName &command) { m_command = command; }
    DebuggerEngineType engineType() const { return m_engineType; }
    void setEngineType(DebuggerEngineType type) { m_engineType = type; }
    QString engineTypeName() const;

    bool isAutoDetected() const { return m_isAutoDetected; }
    void setAutoDetected(bool on) { m_isAutoDetected = on; }
    QString autoDetectionSource() const { return m_autoDetectionSource; }
    void setAutoDetectionSource(const QString &source) { m_autoDetectionSource = source; }
    QString version() const { return m_version; }
    void setVersion(const QString &version) { m_version = version; }

    QList<ProjectExplorer::Abi> abis() const { return m_abis; }
    void setAbis(const QList<ProjectExplorer::Abi> &abis) { m_abis = abis; }
    QStringList abiNames() const;
    AbiMatchLevel matchTarget(const ProjectExplorer::Abi &targetAbi) const;

    QString validityMessage() const;
    // Why a kit cannot use the debugger; empty when it can.
    QString configurationError() const;

    QVariantMap toMap() const;
    // Runs the command once with its version option; each of the two waits
    // (start, finish) is bounded by waitMsecs.
    void detectFromCommand(int waitMsecs = 30000);
    // What the probe makes of the command's standard output.
    void setFromVersionOutput(const QByteArray &output);

    // Id, unexpanded name, auto-detection and command only.
    bool operator==(const DebuggerItem &other) const;
    bool operator!=(const DebuggerItem &other) const { return !(*this == other); }

private:
    QVariant m_id;
    QString m_unexpandedDisplayName;
    DebuggerEngineType m_engineType = NoEngineType;
    Utils::FileName m_command;
    bool m_isAutoDetected = false;
    QString m_autoDetectionSource;
    QString m_version;
    QList<ProjectExplorer::Abi> m_abis;
};

} // namespace Debugger
