#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVector>

#include <functional>

QT_BEGIN_NAMESPACE
class QDate;
class QTime;
QT_END_NAMESPACE

namespace Debugger {
namespace Internal {

class DebuggerResponse;

// A parsed value in the debuggers' machine-interface syntax: quoted C strings,
// tuples in braces, lists in brackets and name=value results. Every engine
// reply becomes one of these; the models read it through lookups by name.
class GdbMi
{
public:
    enum Type { Invalid = 0, Const = 1, Tuple = 2, List = 3 };

    GdbMi() = default;

    QByteArray name() const { return m_name; }
    QByteArray data() const { return m_data; }
    Type type() const { return m_type; }
    bool isValid() const { return m_type != Invalid; }
    int childCount() const { return m_children.size(); }
    const GdbMi &childAt(int index) const { return m_children.at(index); }
    const QVector<GdbMi> &children() const { return m_children; }

    // The first child of that name, or a shared invalid value; a null name
    // matches the first unnamed child.
    const GdbMi &operator[](const char *name) const;

    QString toUtf8() const { return QString::fromUtf8(m_data); }
    int toInt() const { return m_data.toInt(); }
    qint64 toLongLong() const { return m_data.toLongLong(); }
    quint64 toAddress() const;

    // Building values by hand (engines that answer for themselves, tests).
    void setName(const QByteArray &name) { m_name = name; }
    void setData(const QByteArray &data) { m_data = data; m_type = Const; }
    void setType(Type type) { m_type = type; }
    void addChild(const GdbMi &child) { m_children.append(child); }

    // The whole text as one result or value.
    void parseText(const QByteArray &text);
    // The whole text as the body of a tuple without its opening brace.
    void parseTextAsTuple(const QByteArray &text);

    // The grammar rules; each moves `from` past what it consumed.
    static QByteArray parseCString(const char *&from, const char *to);
    void parseValue(const char *&from, const char *to);
    void parseResultOrValue(const char *&from, const char *to);
    void parseTuple(const char *&from, const char *to);
    void parseList(const char *&from, const char *to);

    QByteArray toString(bool multiline = false, int indent = 0) const;
    static QByteArray escapeBytes(const QByteArray &bytes);

private:
    // Everything appends to one buffer: a reply of many megabytes is not copied per level.
    // `like` is a value read before in the same position (the previous element
    // of a list); a name equal to its name shares its bytes, so the many
    // elements of a large reply do not each hold copies of the same names.
    void parseValue(const char *&from, const char *to, const GdbMi *like);
    void parseResultOrValue(const char *&from, const char *to, const GdbMi *like);
    void parseTuple(const char *&from, const char *to, const GdbMi *like);
    void parseList(const char *&from, const char *to, const GdbMi *like);
    void writeTo(QByteArray *out, bool multiline, int indent) const;
    qint64 oneLineSize() const;

    QByteArray m_name;
    QByteArray m_data;
    QVector<GdbMi> m_children;
    Type m_type = Invalid;
};

enum ResultClass {
    ResultUnknown = 0,
    ResultDone = 1,
    ResultRunning = 2,
    ResultConnected = 3,
    ResultError = 4,
    ResultExit = 5
};

// The word of a reply class ("done", "running", ...); "unknown" outside 1 to 5.
QByteArray resultClassName(int resultClass);
// The reply class of the word after "^"; any other word is ResultUnknown.
ResultClass resultClassFromName(const QByteArray &word);

// What an engine asks of its debugger: a command text, or a function of its
// script bridge with JSON arguments.
class DebuggerCommand
{
public:
    using Callback = std::function<void(const DebuggerResponse &)>;

    DebuggerCommand() = default;
    DebuggerCommand(const QByteArray &function, int flags = 0, const Callback &callback = {})
        : function(function), callback(callback), flags(flags)
    {}
    DebuggerCommand(const QByteArray &function, const Callback &callback)
        : function(function), callback(callback)
    {}

    void arg(const char *name, int value);
    void arg(const char *name, qint64 value);
    void arg(const char *name, quint64 value);
    void arg(const char *name, bool value);
    void arg(const char *name, const QString &value);
    void arg(const char *name, const QByteArray &value);
    void arg(const char *name, const char *value);
    void arg(const char *name, const QJsonValue &value);

    // Compact JSON for a Python bridge, booleans written as 1 and 0.
    QByteArray argsToPython() const;
    // The string held in `args` as Latin-1; empty unless it is a string.
    QByteArray argsToString() const;

    QByteArray function;
    QJsonValue args;
    Callback callback;
    int postTime = 0;
    int flags = 0;

private:
    void addToJsonObject(const char *name, const QJsonValue &value);
};

// Bits of DebuggerCommand::flags the framing reads.
enum DebuggerCommandFlag {
    CdbExtensionCommand = 0x2,   // CDB: a call of the engine's debugger extension
    ConsoleCommand = 0x200,      // GDB: wrapped as a console command
    PythonCommand = 0x800        // GDB: a call of the script bridge
};

enum DebuggerSyntax {
    GdbSyntax,
    LldbSyntax,
    PdbSyntax,
    CdbSyntax
};

// The C-escaped, double-quoted form of one argument inside a command text
// (backslash and double quote escaped, nothing else changed).
QByteArray quoteCommandArgument(const QByteArray &argument);

// True when a text holds CR, LF or NUL, after which a debugger reading lines
// would take what follows as a command of its own.
bool holdsLineBreak(const QByteArray &text);

// One argument of an LLDB command line: left as it is unless it is empty or
// holds a blank, a quote, a backslash or a grave accent; then double-quoted
// with backslash, double quote and grave accent escaped (inside double
// quotes LLDB still reads escapes and runs `expressions`).
QByteArray lldbQuotedArgument(const QByteArray &argument);

// The one place where a command becomes the bytes written to a debugger.
// A command whose text would hold CR, LF or NUL could smuggle a second command
// onto the channel: it is refused with a soft assertion and the result is
// empty, meaning nothing must be sent. `extensionPrefix` is the CDB
// extension's command prefix.
QByteArray frameCommand(const DebuggerCommand &command, int token, DebuggerSyntax syntax,
                        const QByteArray &extensionPrefix = QByteArray());

// One reply, handed to the callback of the command it answers.
class DebuggerResponse
{
public:
    DebuggerResponse() = default;
    QByteArray toString() const;

    int token = -1;
    ResultClass resultClass = ResultUnknown;
    GdbMi data;
    QByteArray logStreamOutput;
    QByteArray consoleStreamOutput;
};

// How the data-formatting scripts encode the values they send; the numbers are
// fixed because the scripts send them. The underlying type is fixed too, so
// that any number a script sends is a value of the type.
enum DebuggerEncoding : int {
    RawBytes = 0,
    Base64BytesQuoted = 1,
    Base64Utf16Quoted = 2,
    Base64Ucs4Quoted = 3,
    Base64Utf16 = 4,
    Base64Bytes = 5,
    HexLatin1Quoted = 6,
    HexUtf16Quoted = 7,
    HexUcs4Quoted = 8,
    HexUtf8Quoted = 9,
    HexUcs4BigEndianQuoted = 10,
    HexUtf16BigEndianQuoted = 11,
    HexUtf16 = 12,
    HexLocal8BitQuoted = 13,
    JulianDay = 14,
    MillisecondsOfDay = 15,
    JulianDayAndMilliseconds = 16,
    HexInt8Bit = 17,
    HexInt16Bit = 18,
    HexInt32Bit = 19,
    HexInt64Bit = 20,
    HexUInt8Bit = 21,
    HexUInt16Bit = 22,
    HexUInt32Bit = 23,
    HexUInt64Bit = 24,
    HexFloat32 = 25,
    HexFloat64 = 26,
    IPv6AddressWithScope = 27,
    HexUtf8 = 28,
    DateTimeParts = 29,
    SpecialEmpty = 30,
    SpecialUninitialized = 31,
    SpecialInvalid = 32,
    SpecialNotAccessible = 33,
    SpecialItemCount = 34,
    SpecialMinimumItemCount = 35,
    SpecialNotCallable = 36,
    SpecialNullReference = 37,
    SpecialOptimizedOut = 38,
    SpecialEmptyStructure = 39,
    SpecialUndefined = 40,
    SpecialNull = 41
};

// The text shown for an encoded value; never fails ("<Encoding error>").
QString decodeData(const QByteArray &encoded, int encoding);
DebuggerEncoding encodingFromName(const QByteArray &name);
// Printable C-locale bytes as they are, every other byte as a backslash and
// its lower-case hexadecimal value.
QString quoteUnprintable(const QByteArray &bytes);

// Milliseconds since 1970 as a date and a time of day; status bit 0 means no
// date, bit 1 no time (both then invalid).
void splitDateTime(qint64 msecs, int status, QDate *date, QTime *time);

// Reads a debugger's version text: version as 10000*major + 100*minor + patch.
void parseDebuggerVersion(const QString &text, int *version, int *buildVersion,
                          bool *isMac, bool *isQnx);

} // namespace Internal
} // namespace Debugger
