#include "cdbparsehelpers.h"

#include "../debuggerprotocol.h"
#include "../debuggerrunparameters.h"
#include "../windebugutils.h"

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

} // namespace Debugger::Internal
