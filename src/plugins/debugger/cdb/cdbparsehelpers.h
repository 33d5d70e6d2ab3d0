#pragma once

#include "../disassemblerlines.h"
#include "../stackframe.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

namespace Debugger::Internal {

class GdbMi;

// Composes CDB command text into a byte string it does not own; numbers come
// out in the radix and form CDB reads.
class CdbCommandWriter
{
public:
    explicit CdbCommandWriter(QByteArray *target) : m_target(target) {}

    CdbCommandWriter &operator<<(char c);
    CdbCommandWriter &operator<<(const char *text);
    CdbCommandWriter &operator<<(const QByteArray &text);
    CdbCommandWriter &operator<<(qint32 value);
    CdbCommandWriter &operator<<(quint32 value);
    CdbCommandWriter &operator<<(quint64 value);

    CdbCommandWriter &decimal() { m_base = 10; return *this; }
    CdbCommandWriter &hexadecimal() { m_base = 16; return *this; }
    CdbCommandWriter &hexPrefixOn() { m_hexPrefix = true; return *this; }
    CdbCommandWriter &hexPrefixOff() { m_hexPrefix = false; return *this; }
    // Minimum length of a number including its "0x"; 0 pads nothing.
    CdbCommandWriter &setFieldWidth(int width) { m_fieldWidth = width; return *this; }

    // One blank unless the text is empty or already ends with one.
    CdbCommandWriter &separate();

private:
    void appendNumber(bool negative, quint64 magnitude);

    QByteArray *m_target;
    int m_base = 10;
    bool m_hexPrefix = false;
    int m_fieldWidth = 0;
};

// Pairs of (prefix as the debugger sees it, local prefix), native separators.
using SourcePathMapping = QPair<QString, QString>;
using SourcePathMappings = QVector<SourcePathMapping>;

enum SourcePathMode { PathToSource = 0, PathToDebugger = 1 };

// The file name with the first matching prefix replaced; a prefix matches
// only up to a separator, without regard to case.
QString mapSourcePath(const QString &fileName, const SourcePathMappings &mappings,
                      SourcePathMode direction);

// The native command writing bytes at address: "f <address> L<count> <byte>...".
QByteArray cdbFillMemoryCommand(quint64 address, const QByteArray &bytes);

// A Windows exception as the extension library reports it.
struct WinExceptionRecord
{
    static WinExceptionRecord fromReport(const GdbMi &report);
    QString toText(bool withLocation) const;

    quint32 code = 0;
    quint32 flags = 0;
    quint64 address = 0;
    quint64 info1 = 0;
    quint64 info2 = 0;
    bool firstChance = false;
    QByteArray file;
    int lineNumber = 0;
    QByteArray function;
};

// The frames of a frame list; an empty entry ends the list and sets
// incomplete (the extension had more frames than it listed).
StackFrames parseCdbStackFrames(const GdbMi &list, bool *incomplete);

// The address a line of "x" output starts with ("00000001`40001000 mod!f"),
// 0 when the line has none.
quint64 parseResolvedSymbolAddress(const QByteArray &line);
// The closest address at or below address, less than 4 GB below it; the
// first one when none is; the only one whatever it is.
quint64 nearestAddressAtOrBelow(const QList<quint64> &addresses, quint64 address);
QString msgSeveralOverloads(const QString &functionName, quint64 chosenAddress,
                            const QList<quint64> &addresses);

// A "u" header line, "mod!func+0x1a [c:\a.cpp @ 12]:" or "mod!func:". What
// it names is set even when a file part without " @ " makes it no header.
bool parseDisassemblyFunctionHeader(const QString &line, QString *function, quint64 *offset,
                                    QString *sourceFile);
// A "u" instruction line, with or without the source line number before the
// address; sourceLine is 0 without one.
bool parseDisassemblyInstructionLine(const QString &line, DisassemblerLine *result,
                                     int *sourceLine);
// CDB's "u" listing; lines that are neither header nor instruction are kept
// as text, each with a warning.
DisassemblerLines parseCdbDisassembler(const QByteArray &output);

} // namespace Debugger::Internal
