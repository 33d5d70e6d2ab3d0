#include "debuggeritem.h"

#include "debuggerprotocol.h"

#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

using ProjectExplorer::Abi;

namespace Debugger {

static const char kitContext[] = "Debugger::DebuggerKitInformation";

static const char binaryKey[] = "Binary";
static const char idKey[] = "Id";
static const char displayNameKey[] = "DisplayName";
static const char autoDetectedKey[] = "AutoDetected";
static const char autoDetectionSourceKey[] = "AutoDetectionSource";
static const char versionKey[] = "Version";
static const char engineTypeKey[] = "EngineType";
static const char abisKey[] = "Abis";

DebuggerItem::DebuggerItem(const QVariantMap &data)
{
    m_command = Utils::FileName::fromUserInput(data.value(QLatin1String(binaryKey)).toString());
    m_id = data.value(QLatin1String(idKey)).toString();
    m_unexpandedDisplayName = data.value(QLatin1String(displayNameKey)).toString();
    m_isAutoDetected = data.value(QLatin1String(autoDetectedKey), false).toBool();
    m_autoDetectionSource = data.value(QLatin1String(autoDetectionSourceKey)).toString();
    m_version = data.value(QLatin1String(versionKey)).toString();
    // A stored number that names no engine is no engine.
    const int engineType = data.value(QLatin1String(engineTypeKey), int(NoEngineType)).toInt();
    switch (engineType) {
    case GdbEngineType:
    case CdbEngineType:
    case PdbEngineType:
    case QmlEngineType:
    case QmlCppEngineType:
    case LldbEngineType:
        m_engineType = DebuggerEngineType(engineType);
        break;
    default:
        m_engineType = NoEngineType;
        break;
    }

    const QStringList abis = data.value(QLatin1String(abisKey)).toStringList();
    for (const QString &text : abis) {
        const Abi abi(text);
        if (!abi.isNull())
            m_abis.append(abi);
    }

    // Files written before versions were stored: ask the debugger once.
    if (m_version.isEmpty())
        detectFromCommand();
}

void DebuggerItem::createId()
{
    ORB_ASSERT(!m_id.isValid(), return);
    m_id = QUuid::createUuid().toString();
}

QString DebuggerItem::displayName() const
{
    if (!m_unexpandedDisplayName.contains(QLatin1Char('%')))
        return m_unexpandedDisplayName;

    Utils::MacroExpander expander;
    expander.registerVariable("Debugger:Type",
                              QCoreApplication::translate(kitContext, "Type of Debugger Backend"),
                              [this] { return engineTypeName(); });
    expander.registerVariable("Debugger:Version", QCoreApplication::translate(kitContext, "Debugger"),
                              [this] {
                                  return m_version.isEmpty()
                                      ? QCoreApplication::translate(kitContext,
                                                                    "Unknown debugger version")
                                      : m_version;
                              });
    expander.registerVariable("Debugger:Abi", QCoreApplication::translate(kitContext, "Debugger"),
                              [this] {
                                  return m_abis.isEmpty()
                                      ? QCoreApplication::translate(kitContext,
                                                                    "Unknown debugger ABI")
                                      : abiNames().join(QLatin1Char(' '));
                              });
    return expander.expand(m_unexpandedDisplayName);
}

QString DebuggerItem::engineTypeName() const
{
    switch (m_engineType) {
    case NoEngineType:
        return QCoreApplication::translate("Debugger::DebuggerItem", "Not recognized");
    case GdbEngineType:
        return QStringLiteral("GDB");
    case CdbEngineType:
        return QStringLiteral("CDB");
    case LldbEngineType:
        return QStringLiteral("LLDB");
    default:
        return QString();
    }
}

QStringList DebuggerItem::abiNames() const
{
    QStringList names;
    for (const Abi &abi : m_abis)
        names.append(abi.toString());
    return names;
}

static AbiMatchLevel matchOne(const Abi &debugger, const Abi &target, DebuggerEngineType engine)
{
    if (debugger.architecture() != Abi::UnknownArchitecture
        && debugger.architecture() != target.architecture())
        return NoMatch;
    if (debugger.os() != Abi::UnknownOS && debugger.os() != target.os())
        return NoMatch;
    if (debugger.binaryFormat() != Abi::UnknownFormat
        && debugger.binaryFormat() != target.binaryFormat())
        return NoMatch;
    if (debugger.os() == Abi::WindowsOS
        && (debugger.osFlavor() == Abi::WindowsMSysFlavor)
               != (target.osFlavor() == Abi::WindowsMSysFlavor))
        return NoMatch;
    // A 64-bit debugger can usually handle 32-bit code, if less well.
    if (debugger.wordWidth() == 64 && target.wordWidth() == 32)
        return WeakMatch;
    if (debugger.wordWidth() != 0 && debugger.wordWidth() != target.wordWidth())
        return NoMatch;
    if (engine == GdbEngineType && target.osFlavor() == Abi::WindowsMSysFlavor)
        return PerfectMatch;
    return GoodMatch;
}

AbiMatchLevel DebuggerItem::matchTarget(const Abi &targetAbi) const
{
    AbiMatchLevel best = NoMatch;
    for (const Abi &abi : m_abis)
        best = qMax(best, matchOne(abi, targetAbi, m_engineType));
    return best;
}

QString DebuggerItem::validityMessage() const
{
    if (m_engineType == NoEngineType)
        return QCoreApplication::translate("Debugger::DebuggerItem",
                                           "Could not determine debugger type");
    return QString();
}

QString DebuggerItem::configurationError() const
{
    if (m_engineType == NoEngineType)
        return QCoreApplication::translate("Debugger::DebuggerItem", "No engine type is set.");
    if (m_command.isEmpty())
        return QCoreApplication::translate("Debugger::DebuggerItem", "No debugger command is set.");
    const QFileInfo info = m_command.toFileInfo();
    if (info.isAbsolute() && !info.isExecutable())
        return QCoreApplication::translate("Debugger::DebuggerItem",
                                           "The debugger command \"%1\" cannot be run.")
            .arg(m_command.toUserOutput());
    return QString();
}

QVariantMap DebuggerItem::toMap() const
{
    QVariantMap data;
    data.insert(QLatin1String(displayNameKey), m_unexpandedDisplayName);
    data.insert(QLatin1String(idKey), m_id);
    data.insert(QLatin1String(binaryKey), m_command.toString());
    data.insert(QLatin1String(engineTypeKey), int(m_engineType));
    data.insert(QLatin1String(autoDetectedKey), m_isAutoDetected);
    data.insert(QLatin1String(autoDetectionSourceKey), m_autoDetectionSource);
    data.insert(QLatin1String(versionKey), m_version);
    data.insert(QLatin1String(abisKey), abiNames());
    return data;
}

static QString versionAfter(const QString &text, int from)
{
    const int blank = text.indexOf(QLatin1Char(' '), from);
    return blank < 0 ? text.mid(from) : text.mid(from, blank - from);
}

void DebuggerItem::detectFromCommand(int waitMsecs)
{
    // lldb-mi and lldbmi2 reject the single-dash form.
    const QString baseName = m_command.toFileInfo().baseName().toLower();
    const QString option = baseName.contains(QLatin1String("lldb-mi"))
                                   || baseName == QLatin1String("lldbmi2")
                               ? QStringLiteral("--version")
                               : QStringLiteral("-version");

    // The probe only prints: a program that waits for input ends at once.
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(m_command.toString(), {option});
    if (!process.waitForStarted(waitMsecs) || !process.waitForFinished(waitMsecs)) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
        m_engineType = NoEngineType;
        return;
    }

    setFromVersionOutput(process.readAllStandardOutput());
}

void DebuggerItem::setFromVersionOutput(const QByteArray &output)
{
    m_abis.clear();
    if (output.contains("gdb")) {
        m_engineType = GdbEngineType;
        const char marker[] = "This GDB was configured as \"";
        const int markerPos = output.indexOf(marker);
        if (markerPos >= 0) {
            const int start = markerPos + int(sizeof(marker)) - 1;
            const int end = output.indexOf('"', start + 1);
            QByteArray triplet = end < 0 ? output.mid(start) : output.mid(start, end - start);
            const int targetPos = triplet.indexOf("--target=");
            if (targetPos >= 0)
                triplet = triplet.mid(targetPos + 9);
            m_abis.append(Abi::abiFromTargetTriple(QString::fromLatin1(triplet)));
        } else {
            // Newer GDBs no longer name their configuration.
            m_abis = Abi::abisOfBinary(m_command);
        }
        int version = 0;
        int buildVersion = 0;
        bool isMac = false;
        bool isQnx = false;
        Internal::parseDebuggerVersion(QString::fromUtf8(output), &version, &buildVersion, &isMac,
                                       &isQnx);
        if (version != 0)
            m_version = QString::fromLatin1("%1.%2.%3")
                            .arg(version / 10000)
                            .arg((version / 100) % 100)
                            .arg(version % 100);
        return;
    }

    if (output.startsWith("lldb") || output.startsWith("LLDB")) {
        m_engineType = LldbEngineType;
        m_abis = Abi::abisOfBinary(m_command);
        const QString text = QString::fromUtf8(output);
        if (text.startsWith(QLatin1String("lldb version ")))
            m_version = versionAfter(text, 13);
        else if (text.startsWith(QLatin1String("lldb-")) || text.startsWith(QLatin1String("LLDB-")))
            m_version = text.mid(5);
        return;
    }

    if (output.startsWith("cdb")) {
        m_engineType = CdbEngineType;
        m_abis = Abi::abisOfBinary(m_command);
        m_version = QString::fromLatin1(output).section(QLatin1Char(' '), 2);
        return;
    }

    if (output.startsWith("Python")) {
        m_engineType = PdbEngineType;
        return;
    }

    m_engineType = NoEngineType;
}

bool DebuggerItem::operator==(const DebuggerItem &other) const
{
    return m_id == other.m_id && m_unexpandedDisplayName == other.m_unexpandedDisplayName
        && m_isAutoDetected == other.m_isAutoDetected && m_command == other.m_command;
}

} // namespace Debugger
