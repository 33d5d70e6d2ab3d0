#include "disassemblerlines.h"

#include <cpptools/cpptoolsreuse.h>
#include <utils/filereader.h>

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace Debugger::Internal {

void DisassemblerLines::appendLine(const DisassemblerLine &line)
{
    m_lines.append(line);
    m_rowCache[line.address] = m_lines.size();
}

void DisassemblerLines::appendComment(const QString &text)
{
    DisassemblerLine line;
    line.data = text;
    appendLine(line);
}

namespace {

// A mixed listing asks for many lines of one file in a row: keep its lines,
// with the size and time they were read at, so that a save shows up.
struct SourceFileCache
{
    QString fileName;
    qint64 size = -1;
    QDateTime modified;
    QStringList lines;
};

SourceFileCache &sourceFileCache()
{
    static SourceFileCache cache;
    return cache;
}

} // namespace

void DisassemblerLines::appendSourceLine(const QString &fileName, uint lineNumber)
{
    if (fileName.isEmpty() || lineNumber == 0)
        return;
    SourceFileCache &cache = sourceFileCache();
    // Taken before reading: a save during the read is caught next time.
    const QFileInfo info(fileName);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    if (fileName != cache.fileName || size != cache.size || modified != cache.modified) {
        cache.fileName = fileName;
        cache.size = size;
        cache.modified = modified;
        cache.lines.clear();
        // The debugger names the file; no more of it is read than of a source.
        Utils::FileReader reader;
        if (reader.fetch(fileName, QIODevice::NotOpen, CppTools::readLimitInBytes(fileName),
                         nullptr)) {
            cache.lines = QString::fromLocal8Bit(reader.data()).split(QLatin1Char('\n'));
        }
    }
    const uint index = lineNumber - 1;
    if (index >= uint(cache.lines.size()))
        return;
    DisassemblerLine line;
    line.lineNumber = lineNumber;
    line.data = cache.lines.at(int(index));
    appendLine(line);
}

// Converts like an unsigned 64-bit number with automatic base: "0x" selects
// hexadecimal, a leading "0" octal; blanks around are ignored. 0 on failure.
static quint64 toAddress(const QString &text)
{
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 0);
    return ok ? value : 0;
}

// gdb's "disassemble" output, with or without /r and /m:
//   instruction := ["=> "] "0x" hex [" <" [function] "+" offset ">"] [":"] TAB [bytes TAB] text
//   source-line := decimal text
//   header      := "Dump of assembler ..." | "End of assembler ..."
void DisassemblerLines::appendUnparsed(const QString &unparsed)
{
    QString line = unparsed.trimmed();
    if (line.isEmpty())
        return;
    if (line.startsWith(QLatin1String("Current language:"))
            || line.startsWith(QLatin1String("The current source"))) {
        return;
    }
    if (line.startsWith(QLatin1String("Dump of assembler"))
            || line.startsWith(QLatin1String("End of assembler"))) {
        m_lastFunction.clear();
        return;
    }
    if (line.startsWith(QLatin1String("=> ")))
        line.remove(0, 3);

    if (!line.startsWith(QLatin1String("0x"))) {
        DisassemblerLine dl;
        int digits = 0;
        while (digits < line.size() && line.at(digits) >= QLatin1Char('0')
               && line.at(digits) <= QLatin1Char('9')) {
            ++digits;
        }
        bool ok = false;
        const uint number = line.left(digits).toUInt(&ok);
        dl.lineNumber = ok ? number : 0;
        dl.data = line.mid(digits);
        m_lines.append(dl);
        return;
    }

    const int tab1 = line.indexOf(QLatin1Char('\t'));
    if (tab1 == -1) {
        appendComment(line);
        return;
    }
    int tab2 = line.indexOf(QLatin1Char('\t'), tab1 + 1);
    if (tab2 == -1)
        tab2 = tab1;

    QString address = line.left(tab1);
    if (address.endsWith(QLatin1Char(':')))
        address.chop(1);

    DisassemblerLine dl;
    dl.bytes = line.mid(tab1, tab2 - tab1).trimmed();
    m_bytesLength = std::max(m_bytesLength, tab2 - tab1);
    dl.data = line.mid(tab2).trimmed();

    const int pos1 = address.indexOf(QLatin1Char('<')) + 1;
    if (pos1 && !address.contains(QLatin1String("<UNDEFINED> instruction:"))) {
        if (address.endsWith(QLatin1Char('>')))
            address.chop(1);
        const int pos2 = address.indexOf(QLatin1Char('+'), pos1);
        if (pos1 < pos2) {
            const QString function = address.mid(pos1, pos2 - pos1);
            if (function != m_lastFunction) {
                DisassemblerLine header;
                header.data = QLatin1String("Function: ") + function;
                m_lines.append(header);
                m_lastFunction = function;
            }
        }
        dl.address = toAddress(address.left(pos1 - 1));
        dl.function = m_lastFunction;
        if (pos2 >= 0) {
            bool ok = false;
            const uint offset = address.mid(pos2).toUInt(&ok); // "+4"
            dl.offset = ok ? offset : 0;
        }
    } else {
        dl.address = toAddress(address);
        dl.function = m_lastFunction;
    }
    m_rowCache[dl.address] = m_lines.size() + 1;
    m_lines.append(dl);
}

quint64 DisassemblerLines::startAddress() const
{
    for (const DisassemblerLine &line : m_lines) {
        if (line.address)
            return line.address;
    }
    return 0;
}

quint64 DisassemblerLines::endAddress() const
{
    for (int i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i).address)
            return m_lines.at(i).address;
    }
    return 0;
}

QString DisassemblerLines::toString() const
{
    QString result;
    for (const DisassemblerLine &line : m_lines) {
        result += line.toString(m_bytesLength);
        result += QLatin1Char('\n');
    }
    return result;
}

} // namespace Debugger::Internal
