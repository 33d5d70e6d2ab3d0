#include "cdbparsehelpers.h"

#include "../debuggerprotocol.h"
#include "../debuggerrunparameters.h"
#include "../windebugutils.h"

#include <QStringList>
#include <QTextStream>

namespace Debugger::Internal {

CdbCommandWriter &CdbCommandWriter::operator<<(char c)
{
    m_target->append(c);
    return *this;
}

CdbCommandWriter &CdbCommandWriter::operator<<(const char *text)
{
    m_target->append(text);
    return *this;
}

CdbCommandWriter &CdbCommandWriter::operator<<(const QByteArray &text)
{
    m_target->append(text);
    return *this;
}

CdbCommandWriter &CdbCommandWriter::operator<<(qint32 value)
{
    // The magnitude of the smallest value does not fit in 32 bits.
    const qint64 wide = value;
    appendNumber(wide < 0, quint64(wide < 0 ? -wide : wide));
    return *this;
}

CdbCommandWriter &CdbCommandWriter::operator<<(quint32 value)
{
    appendNumber(false, value);
    return *this;
}

CdbCommandWriter &CdbCommandWriter::operator<<(quint64 value)
{
    appendNumber(false, value);
    return *this;
}

// The sign goes before "0x" and the padding: "0x-1f" is no number to CDB.
void CdbCommandWriter::appendNumber(bool negative, quint64 magnitude)
{
    const QByteArray digits = QByteArray::number(magnitude, m_base);
    const bool prefix = m_base == 16 && m_hexPrefix;
    if (negative)
        m_target->append('-');
    if (prefix)
        m_target->append("0x");
    const int pad = m_fieldWidth - digits.size() - (negative ? 1 : 0) - (prefix ? 2 : 0);
    if (m_fieldWidth > 0 && pad > 0)
        m_target->append(pad, '0');
    m_target->append(digits);
}

CdbCommandWriter &CdbCommandWriter::separate()
{
    if (!m_target->isEmpty() && !m_target->endsWith(' '))
        m_target->append(' ');
    return *this;
}

QString mapSourcePath(const QString &fileName, const SourcePathMappings &mappings,
                      SourcePathMode direction)
{
    if (fileName.isEmpty() || mappings.isEmpty())
        return fileName;
    for (const SourcePathMapping &mapping : mappings) {
        const QString &prefix = direction == PathToSource ? mapping.first : mapping.second;
        const int size = prefix.size();
        if (size >= fileName.size() || !fileName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QChar next = fileName.at(size);
        if (next != QLatin1Char('\\') && next != QLatin1Char('/'))
            continue;
        const QString &replacement = direction == PathToSource ? mapping.second : mapping.first;
        return replacement + fileName.midRef(size);
    }
    return fileName;
}

QByteArray cdbFillMemoryCommand(quint64 address, const QByteArray &bytes)
{
    QByteArray command;
    CdbCommandWriter str(&command);
    str.hexadecimal() << "f " << address << " L" << quint32(bytes.size());
    for (const char byte : bytes)
        str << ' ' << quint32(uchar(byte));
    return command;
}

WinExceptionRecord WinExceptionRecord::fromReport(const GdbMi &report)
{
    WinExceptionRecord record;
    record.code = report["exceptionCode"].data().toUInt();
    record.flags = report["exceptionFlags"].data().toUInt();
    record.address = report["exceptionAddress"].data().toULongLong();
    record.firstChance = report["firstChance"].data() != "0";
    const GdbMi &info1 = report["exceptionInformation0"];
    if (info1.isValid()) {
        record.info1 = info1.data().toULongLong();
        const GdbMi &info2 = report["exceptionInformation1"];
        if (info2.isValid())
            record.info2 = info2.data().toULongLong();
    }
    const GdbMi &line = report["exceptionLine"];
    if (line.isValid()) {
        record.lineNumber = line.data().toInt();
        record.file = report["exceptionFile"].data();
    }
    record.function = report["exceptionFunction"].data();
    return record;
}

QString WinExceptionRecord::toText(bool withLocation) const
{
    QString text;
    QTextStream str(&text);
    formatWindowsExceptionText(code, address, flags, info1, info2, str);
    if (firstChance)
        str << " (first chance)";
    if (withLocation) {
        if (lineNumber)
            str << " at " << QString::fromLocal8Bit(file) << ':' << lineNumber;
        else if (!function.isEmpty())
            str << " in " << QString::fromLatin1(function);
    }
    str.flush();
    return text;
}

StackFrames parseCdbStackFrames(const GdbMi &list, bool *incomplete)
{
    if (incomplete)
        *incomplete = false;
    StackFrames frames;
    const int count = list.childCount();
    frames.reserve(count);
    for (int i = 0; i < count; ++i) {
        const GdbMi &entry = list.childAt(i);
        if (!entry.childCount()) {
            if (incomplete)
                *incomplete = true;
            break;
        }
        StackFrame frame;
        frame.level = QByteArray::number(i);
        const GdbMi &fullName = entry["fullname"];
        if (fullName.isValid()) {
            frame.file = QString::fromLocal8Bit(fullName.data());
            frame.line = entry["line"].data().toInt();
            frame.language = entry["language"].data() == "js" ? QmlLanguage : CppLanguage;
        }
        frame.function = QString::fromLatin1(entry["function"].data());
        frame.module = QString::fromLatin1(entry["from"].data());
        frame.context = entry["context"].data();
        frame.address = entry["address"].data().toULongLong(nullptr, 16);
        frames.append(frame);
    }
    return frames;
}

// CDB writes a 64-bit address as two halves of 8 digits joined by a backquote.
static QString withoutAddressBackquote(QString text)
{
    if (text.size() > 9 && text.at(8) == QLatin1Char('`'))
        text.remove(8, 1);
    return text;
}

// x-line := address " " symbol [signature]
quint64 parseResolvedSymbolAddress(const QByteArray &line)
{
    const int blank = line.indexOf(' ');
    if (blank < 0)
        return 0;
    bool ok = false;
    const quint64 address
        = withoutAddressBackquote(QString::fromLatin1(line.left(blank))).toULongLong(&ok, 16);
    return ok ? address : 0;
}

quint64 nearestAddressAtOrBelow(const QList<quint64> &addresses, quint64 address)
{
    if (addresses.isEmpty())
        return 0;
    if (addresses.size() == 1)
        return addresses.first();
    const quint64 farthest = 0xFFFFFFFFu;
    quint64 best = 0;
    quint64 bestDistance = farthest;
    for (const quint64 candidate : addresses) {
        if (candidate > address)
            continue;
        const quint64 distance = address - candidate;
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return bestDistance < farthest ? best : addresses.first();
}

QString msgSeveralOverloads(const QString &functionName, quint64 chosenAddress,
                            const QList<quint64> &addresses)
{
    QStringList texts;
    for (const quint64 address : addresses)
        texts << QLatin1String("0x") + QString::number(address, 16);
    return QString::fromLatin1("Several overloads of function '%1()' were found (%2), using 0x%3.")
        .arg(functionName, texts.join(QLatin1String(", ")), QString::number(chosenAddress, 16));
}

// header := function ["+0x" hex-offset] [" [" file " @ " line "]"] ":"
bool parseDisassemblyFunctionHeader(const QString &line, QString *function, quint64 *offset,
                                    QString *sourceFile)
{
    if (line.isEmpty() || !line.endsWith(QLatin1Char(':')) || line.at(0).isDigit()
        || line.at(0).isSpace()) {
        return false;
    }
    // Template names hold blanks ("<int> >"): the name and its offset end
    // where the file part begins, not at the first blank.
    int functionEnd = line.indexOf(QLatin1String(" ["));
    if (functionEnd < 0)
        functionEnd = line.size() - 1;
    const int offsetPos = line.leftRef(functionEnd).indexOf(QLatin1String("+0x"));
    if (offsetPos > 0) {
        *function = line.left(offsetPos);
        const int digitsStart = offsetPos + 3;
        bool ok = false;
        *offset = line.mid(digitsStart, qMax(0, functionEnd - digitsStart)).trimmed()
                      .toULongLong(&ok, 16);
        if (!ok)
            *offset = 0;
    } else {
        *function = line.left(functionEnd);
        *offset = 0;
    }
    sourceFile->clear();
    const int filePos = line.indexOf(QLatin1Char('['), functionEnd);
    if (filePos < 0)
        return true;
    const int linePos = line.indexOf(QLatin1String(" @ "), filePos);
    if (linePos < 0)
        return false;
    *sourceFile = line.mid(filePos + 1, linePos - filePos - 1).trimmed();
    return true;
}

static bool isHexDigits(const QString &text, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const ushort c = text.at(i).unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// "00401000 " or "00000001`40001000 ": code without line information, whose
// digits would otherwise be taken for a source line number.
static bool startsWithAddress(const QString &line)
{
    if (line.size() <= 8 || !isHexDigits(line, 0, 8))
        return false;
    if (line.at(8) == QLatin1Char(' '))
        return true;
    return line.size() > 17 && line.at(8) == QLatin1Char('`') && isHexDigits(line, 9, 17)
           && line.at(17) == QLatin1Char(' ');
}

// instruction := [source-line " "] address " " hex-bytes " "+ text, as in
// "   42 00000001`40001000 cc              int     3"
bool parseDisassemblyInstructionLine(const QString &line, DisassemblerLine *result,
                                     int *sourceLine)
{
    *sourceLine = 0;
    if (line.size() <= 5)
        return false;
    int addressStart = 0;
    if (startsWithAddress(line)) {
        // No source line number.
    } else if (line.at(5).isDigit()) {
        *sourceLine = line.left(5).trimmed().toInt();
        addressStart = 5;
    } else if (line.at(4).isDigit()) {
        const int blank = line.indexOf(QLatin1Char(' '), 4);
        if (blank < 0)
            return false;
        *sourceLine = line.left(blank).trimmed().toInt();
        addressStart = blank + 1;
    } else {
        while (addressStart < line.size() && line.at(addressStart).isSpace())
            ++addressStart;
        if (addressStart == line.size())
            return false;
    }
    const int addressEnd = line.indexOf(QLatin1Char(' '), addressStart + 1);
    if (addressEnd < 0)
        return false;
    const int rawEnd = line.indexOf(QLatin1Char(' '), addressEnd + 2);
    if (rawEnd < 0)
        return false;
    bool ok = false;
    const QStringRef addressText = line.midRef(addressStart, addressEnd - addressStart);
    const quint64 address = addressText.size() > 9 && addressText.at(8) == QLatin1Char('`')
                                ? withoutAddressBackquote(addressText.toString()).toULongLong(&ok, 16)
                                : addressText.toULongLong(&ok, 16);
    if (!ok)
        return false;
    result->address = address;
    result->bytes = line.mid(addressEnd + 1, rawEnd - addressEnd - 1);
    result->rawData = QByteArray::fromHex(result->bytes.toLatin1());
    result->data = line.midRef(rawEnd).trimmed().toString();
    return true;
}

DisassemblerLines parseCdbDisassembler(const QByteArray &output)
{
    DisassemblerLines result;
    QString function;
    quint64 functionOffset = 0;
    QString sourceFile;
    quint64 functionAddress = 0;
    int lastSourceLine = 0;
    // Lines are cut in place: a listing has tens of thousands.
    for (int start = 0; start <= output.size();) {
        int end = output.indexOf('\n', start);
        if (end < 0)
            end = output.size();
        const QByteArray bytes = QByteArray::fromRawData(output.constData() + start, end - start);
        start = end + 1;
        const QString line = QString::fromLatin1(bytes);
        if (parseDisassemblyFunctionHeader(line, &function, &functionOffset, &sourceFile)) {
            functionAddress = 0;
            result.appendComment(line);
            continue;
        }
        DisassemblerLine instruction;
        int sourceLine = 0;
        if (parseDisassemblyInstructionLine(line, &instruction, &sourceLine)) {
            if (sourceLine && sourceLine != lastSourceLine) {
                lastSourceLine = sourceLine;
                result.appendSourceLine(sourceFile, uint(sourceLine));
            }
        } else {
            qWarning("Unable to parse assembly line '%s'",
                     QByteArray(bytes.constData(), bytes.size()).constData());
            instruction = DisassemblerLine::fromString(line);
        }
        if (!functionAddress && instruction.address)
            functionAddress = instruction.address - functionOffset;
        if (functionAddress && instruction.address)
            instruction.offset = uint(instruction.address - functionAddress);
        instruction.function = function;
        result.appendLine(instruction);
    }
    return result;
}

} // namespace Debugger::Internal
