#include "cdbengine.h"

#include "../debuggeractions.h"
#include "../windebugutils.h"

#include <projectexplorer/taskhub.h>
#include <utils/fileutils.h>

#include <utils/orbassert.h>

#include <QRegularExpression>

namespace Debugger::Internal {

static const char extensionTag[] = "<orbelincdbext>|";

bool isCdbPromptPrefix(const QByteArray &line)
{
    // "0:000> "
    return line.size() >= 7 && isdigit(uchar(line.at(0))) && line.at(1) == ':'
           && isdigit(uchar(line.at(2))) && isdigit(uchar(line.at(3)))
           && isdigit(uchar(line.at(4))) && line.at(5) == '>' && line.at(6) == ' ';
}

// marker: prefix digit+ ( "<" | ">" )
CdbMarker parseMarkerLine(const QByteArray &prefix, const QByteArray &line)
{
    CdbMarker marker;
    const int n = prefix.size();
    if (line.size() < n + 2 || !isdigit(uchar(line.at(n))))
        return marker;
    const char last = line.at(line.size() - 1);
    if ((last != '<' && last != '>') || !line.startsWith(prefix))
        return marker;
    bool ok = false;
    const int token = line.mid(n, line.size() - n - 1).toInt(&ok);
    if (!ok)
        return marker;
    marker.isMarker = true;
    marker.isStart = last == '<';
    marker.token = token;
    return marker;
}

// Stop and exception reports are tuples, written with or without their braces.
static GdbMi parsedReport(const QByteArray &payload)
{
    GdbMi report;
    if (payload.startsWith('{'))
        report.parseText(payload);
    else
        report.parseTextAsTuple(payload);
    return report;
}

static QByteArray echoLine(const QByteArray &prefix, int token, char which)
{
    return ".echo \"" + prefix + QByteArray::number(token) + which + "\"\n";
}

void CdbEngine::runCommand(const DebuggerCommand &command)
{
    sendCommand(command);
}

bool CdbEngine::sendCommand(const DebuggerCommand &command)
{
    const QByteArray text = command.function + command.argsToString();
    if (!m_accessible) {
        showMessage(QString::fromLatin1("Attempt to issue command \"%1\" to non-accessible session (%2)")
                        .arg(QString::fromLocal8Bit(text), QLatin1String(stateName(state()))),
                    ChannelError);
        return false;
    }
    const bool tokened = command.flags & (CdbNativeCommand | CdbExtensionCommand);
    const int token = m_nextToken;
    // The one place text reaches CDB: a line break or NUL in it would run
    // as a command of its own.
    DebuggerCommand framed = command;
    if (command.flags & CdbNativeCommand)
        framed.flags = 0;
    QByteArray line = frameCommand(framed, token, CdbSyntax, m_extensionPrefix);
    if (line.isEmpty()) {
        showMessage(QLatin1String("Command refused, it holds a line break or NUL: ")
                        + quoteUnprintable(text),
                    ChannelError);
        return false;
    }
    if (tokened) {
        ++m_nextToken;
        m_pendingCommands.insert(token, command);
        if (command.flags & CdbNativeCommand)
            line = echoLine(m_markerPrefix, token, '<') + line + echoLine(m_markerPrefix, token, '>');
    }
    showMessage(QString::fromLocal8Bit(text), ChannelInput);
    writeToProcess(line);
    return true;
}

void CdbEngine::writeToProcess(const QByteArray &data)
{
    m_process.write(data);
}

void CdbEngine::readyReadStandardOut()
{
    if (m_ignoreOutput)
        return;
    handleStdout(m_process.readAllStandardOutput());
}

void CdbEngine::handleStdout(const QByteArray &data)
{
    // Lines are cut from a copy: a callback may reset the buffer.
    m_stdoutBuffer.append(data);
    const QByteArray buffer = m_stdoutBuffer;
    m_stdoutBuffer.clear();
    int start = 0;
    while (!m_ignoreOutput) {
        const int end = buffer.indexOf('\n', start);
        if (end < 0)
            break;
        int lineEnd = end;
        if (lineEnd > start && buffer.at(lineEnd - 1) == '\r')
            --lineEnd;
        handleOutputLine(buffer.mid(start, lineEnd - start));
        start = end + 1;
    }
    if (!m_ignoreOutput)
        m_stdoutBuffer.prepend(buffer.mid(start));
}

void CdbEngine::handleOutputLine(const QByteArray &input)
{
    QByteArray line = input;
    while (isCdbPromptPrefix(line))
        line.remove(0, 7);

    // <orbelincdbext>|type|token|remaining|what|payload
    if (line.startsWith(extensionTag)) {
        const int tagLength = int(sizeof(extensionTag)) - 1;
        if (line.size() <= tagLength)
            return;
        const char type = line.at(tagLength);
        const int tokenPos = tagLength + 2;
        const int tokenEndPos = line.indexOf('|', tokenPos);
        ORB_ASSERT(tokenEndPos != -1, return);
        const int token = line.mid(tokenPos, tokenEndPos - tokenPos).toInt();
        const int remainingChunksPos = tokenEndPos + 1;
        const int remainingChunksEndPos = line.indexOf('|', remainingChunksPos);
        ORB_ASSERT(remainingChunksEndPos != -1, return);
        const int remainingChunks
            = line.mid(remainingChunksPos, remainingChunksEndPos - remainingChunksPos).toInt();
        const int whatPos = remainingChunksEndPos + 1;
        const int whatEndPos = line.indexOf('|', whatPos);
        ORB_ASSERT(whatEndPos != -1, return);
        const QByteArray what = line.mid(whatPos, whatEndPos - whatPos);
        m_extensionReplyBuffer.append(line.mid(whatEndPos + 1));
        if (remainingChunks == 0) {
            const QByteArray payload = m_extensionReplyBuffer;
            m_extensionReplyBuffer.clear();
            dispatchExtensionMessage(type, token, what, payload);
        }
        return;
    }

    const CdbMarker marker = parseMarkerLine(m_markerPrefix, line);
    if (m_currentBuiltinResponseToken != -1) {
        if (!marker.isMarker) {
            if (!m_builtinOutput.isEmpty())
                m_builtinOutput.append('\n');
            m_builtinOutput.append(line);
            return;
        }
        const bool isStartToken = marker.isStart;
        ORB_ASSERT(!isStartToken, return);
        const int token = marker.token;
        const DebuggerCommand command = m_pendingCommands.take(token);
        ORB_ASSERT(token == m_currentBuiltinResponseToken, return);
        if (boolSetting(VerboseLog))
            showMessage(QString::fromLatin1(m_builtinOutput), ChannelMisc);
        const QByteArray output = m_builtinOutput;
        m_currentBuiltinResponseToken = -1;
        m_builtinOutput.clear();
        if (command.callback) {
            DebuggerResponse response;
            response.token = token;
            response.resultClass = ResultDone;
            response.data.setName("data");
            response.data.setData(output);
            response.data.setType(GdbMi::Tuple);
            command.callback(response);
        }
        return;
    }
    if (marker.isMarker) {
        m_currentBuiltinResponseToken = marker.token;
        return;
    }

    if (line.startsWith("Microsoft (R) Windows Debugger Version")) {
        static const QRegularExpression versionPattern(QLatin1String("(\\d+)\\.(\\d+)\\.\\d+\\.\\d+"));
        const QRegularExpressionMatch match = versionPattern.match(QString::fromLatin1(line));
        if (!match.hasMatch())
            return;
        bool majorOk = false;
        bool minorOk = false;
        const int major = match.captured(1).toInt(&majorOk);
        const int minor = match.captured(2).toInt(&minorOk);
        if (!majorOk || !minorOk)
            return;
        // 6.10 and later 6.x releases are older than 6.2.
        m_cdbBreakpointCorrection = major > 6 || (major == 6 && minor >= 2 && minor <= 9);
        showMessage(QString::fromLocal8Bit(line), ChannelMisc);
        showMessage(QLatin1String("Using ")
                        + QLatin1String(m_cdbBreakpointCorrection ? "CDB " : "codemodel ")
                        + QLatin1String("based breakpoint correction."),
                    ChannelMisc);
        return;
    }

    if (line.startsWith("ModLoad: ")) {
        static const QRegularExpression modulePattern(QLatin1String(
            "[0-9a-fA-F]+(`[0-9a-fA-F]+)? [0-9a-fA-F]+(`[0-9a-fA-F]+)? (.*)"));
        const QRegularExpressionMatch match = modulePattern.match(QString::fromLatin1(line));
        if (match.hasMatch())
            showStatusMessage(tr("Module loaded: %1").arg(match.captured(3).trimmed()), 3000);
        return;
    }

    showMessage(QString::fromLocal8Bit(line), ChannelMisc);
}

void CdbEngine::dispatchExtensionMessage(char type, int token, const QByteArray &what,
                                         const QByteArray &payload)
{
    if (type == 'R' || type == 'N') {
        if (token == -1) {
            showMessage(QString::fromLatin1(payload), ChannelMisc);
            return;
        }
        const DebuggerCommand command = m_pendingCommands.take(token);
        if (!command.callback)
            return;
        DebuggerResponse response;
        response.token = token;
        response.data.setName("data");
        if (type == 'R') {
            response.resultClass = ResultDone;
            response.data.parseText(payload);
            if (!response.data.isValid()) {
                response.data.setData(payload);
                response.data.setType(GdbMi::Tuple);
            }
        } else {
            response.resultClass = ResultError;
            GdbMi msg;
            msg.setName("msg");
            msg.setData(payload);
            response.data.setType(GdbMi::Tuple);
            response.data.addChild(msg);
        }
        command.callback(response);
        return;
    }

    if (what == "debuggee_output") {
        QByteArray utf16 = QByteArray::fromBase64(payload);
        utf16.append('\0');
        utf16.append('\0');
        showMessage(QString::fromUtf16(reinterpret_cast<const ushort *>(utf16.constData())),
                    ChannelAppOutput);
        return;
    }
    if (what == "event") {
        if (payload.startsWith("Process exited"))
            notifyInferiorExited();
        showStatusMessage(QString::fromLatin1(payload), 5000);
        return;
    }
    if (what == "session_accessible") {
        if (!m_accessible) {
            m_accessible = true;
            onSessionAccessible(payload.toInt());
        }
        return;
    }
    if (what == "session_inaccessible") {
        if (m_accessible) {
            m_accessible = false;
            onSessionInaccessible(payload.toInt());
        }
        return;
    }
    if (what == "session_idle") {
        onSessionIdle(payload);
        return;
    }
    if (what == "exception")
        handleExceptionMessage(payload);
}

void CdbEngine::onSessionAccessible(int status)
{
    Q_UNUSED(status)
    if (!m_hasDebuggee)
        return;
    switch (state()) {
    case InferiorShutdownRequested:
        shutdownInferior();
        break;
    case EngineShutdownRequested:
        shutdownEngine();
        break;
    default:
        break;
    }
}

// The execution status of a session without debuggee.
enum { CdbStatusNoDebuggee = 7 };

void CdbEngine::onSessionInaccessible(int status)
{
    if (!m_hasDebuggee)
        return;
    if (state() == InferiorRunOk && status != CdbStatusNoDebuggee)
        return;
    switch (state()) {
    case EngineRunRequested:
        notifyEngineRunAndInferiorRunOk();
        break;
    case InferiorRunRequested:
        notifyInferiorRunOk();
        resetLocation();
        break;
    case InferiorRunOk:
    case InferiorStopOk:
        if (status == CdbStatusNoDebuggee)
            m_hasDebuggee = false;
        break;
    default:
        break;
    }
}


void CdbEngine::onSessionIdle(const QByteArray &payload)
{
    if (!m_hasDebuggee)
        return;
    applyVerboseSymbols(m_verboseSymbolsWanted);
    applyInstructionMode(m_instructionModeWanted);
    const CdbSpecialStop purpose = m_specialStop;
    m_specialStop = SpecialStopNone;
    // Memory requests queued while a break-in for another purpose was on its
    // way ride on that one: no later break-in would serve them.
    switch (purpose) {
    case SpecialStopBreakpointSync:
        synchronizeBreakpoints();
        runQueuedMemoryRequests();
        resumeInferior();
        return;
    case SpecialStopWidgetAt:
        requestWidgetAt();
        runQueuedMemoryRequests();
        return;
    case SpecialStopCustom:
        runQueuedMemoryRequests();
        resumeInferior();
        return;
    case SpecialStopNone:
        runQueuedMemoryRequests();
        break;
    }
    if (state() == EngineSetupRequested) {
        notifyEngineSetupOk();
        if (runParameters().startMode == AttachCore)
            m_coreStopReason.reset(new GdbMi(parsedReport(payload)));
        return;
    }
    handleStopReport(parsedReport(payload), false);
}

enum {
    Wx86BreakpointCode = 0x4000001f, // a 32-bit program's breakpoint under a 64-bit CDB
    SetThreadNameCode = 0x406d1388,
    CppExceptionCode = 0xe06d7363
};

void CdbEngine::handleExceptionMessage(const QByteArray &payload)
{
    const WinExceptionRecord record = WinExceptionRecord::fromReport(parsedReport(payload));
    if (record.code == Wx86BreakpointCode || record.code == SetThreadNameCode)
        return;
    const QString message = record.toText(true);
    showStatusMessage(message, -1);
    if (record.code == CppExceptionCode)
        showMessage(message + QLatin1Char('\n'), ChannelAppOutput);
    if (isDebuggerEventCode(record.code))
        return;
    const ProjectExplorer::Task::TaskType type = isFatalExceptionCode(record.code)
                                                     ? ProjectExplorer::Task::Error
                                                     : ProjectExplorer::Task::Warning;
    const Utils::FileName file = record.file.isEmpty()
                                     ? Utils::FileName()
                                     : Utils::FileName::fromUserInput(
                                         QString::fromLocal8Bit(record.file));
    ProjectExplorer::TaskHub::addTask(type, record.toText(false).trimmed(),
                                      Core::Id("DebugRuntime"), file, record.lineNumber);
}

} // namespace Debugger::Internal
