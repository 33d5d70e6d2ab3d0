#include "debuggerprotocol.h"

#include <utils/orbassert.h>
#include <utils/stringutils.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Debugger {
namespace Internal {

// The name the soft assertions of this file report, as the engines' logs know it.
static const char protocolSourceName[] = "debugger/debuggerprotocol";

static bool isMiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Deeper than any debugger's reply. A line the debuggee prints can reach the
// parser, so nesting beyond this ends the parse, leaving the rest of the text
// unread, instead of exhausting the stack (also that of the tree's destruction).
static const int maxNestingDepth = 1024;
static thread_local int nestingDepth = 0;

namespace {

class NestingLevel
{
public:
    NestingLevel() { ++nestingDepth; }
    ~NestingLevel() { --nestingDepth; }
    bool isTooDeep() const { return nestingDepth > maxNestingDepth; }
};

} // namespace

static void skipCommas(const char *&from, const char *to)
{
    while (from < to && *from == ',')
        ++from;
}

const GdbMi &GdbMi::operator[](const char *name) const
{
    static const GdbMi empty;
    for (const GdbMi &child : m_children) {
        if (name ? child.m_name == name : child.m_name.isEmpty())
            return child;
    }
    return empty;
}

quint64 GdbMi::toAddress() const
{
    QByteArray text = m_data;
    if (text.endsWith('L'))
        text.chop(1);
    if (text.startsWith('*') || text.startsWith('@'))
        text.remove(0, 1);
    return text.toULongLong(nullptr, 0);
}

void GdbMi::parseText(const QByteArray &text)
{
    const char *from = text.constData();
    parseResultOrValue(from, from + text.size());
}

void GdbMi::parseTextAsTuple(const QByteArray &text)
{
    const char *from = text.constData();
    parseTuple(from, from + text.size());
}

// c-string: '"' { char | '\' escape } '"'
QByteArray GdbMi::parseCString(const char *&from, const char *to)
{
    if (from >= to || *from != '"') {
        qDebug("MI Parse Error, double quote expected");
        if (from < to)
            ++from;
        return QByteArray();
    }
    const char *ptr = from + 1;
    bool hasEscape = false;
    while (ptr < to && *ptr != '"') {
        if (*ptr == '\\') {
            hasEscape = true;
            ++ptr;
            if (ptr == to) {
                qDebug("MI Parse Error, unterminated backslash escape");
                from = to;
                return QByteArray();
            }
        }
        ++ptr;
    }
    if (ptr == to) {
        from = to;
        return QByteArray();
    }
    QByteArray result(from + 1, int(ptr - from - 1));
    from = ptr + 1;
    if (!hasEscape)
        return result;

    // Unescape in place: the written text never outruns the read position.
    char *dst = result.data() + result.indexOf('\\');
    const char *src = dst;
    const char *end = result.constData() + result.size();
    while (src < end) {
        const char c = *src++;
        if (c != '\\') {
            *dst++ = c;
            continue;
        }
        // The scan above made sure a byte follows every backslash.
        const char e = *src++;
        switch (e) {
        case 'a': *dst++ = '\a'; break;
        case 'b': *dst++ = '\b'; break;
        case 'f': *dst++ = '\f'; break;
        case 'n': *dst++ = '\n'; break;
        case 'r': *dst++ = '\r'; break;
        case 't': *dst++ = '\t'; break;
        case 'v': *dst++ = '\v'; break;
        case '"': *dst++ = '"'; break;
        case '\\': *dst++ = '\\'; break;
        case 'x': {
            unsigned char value = 0;
            int digits = 0;
            while (digits < 3 && src < end && Utils::hexDigitValue(*src) >= 0) {
                value = static_cast<unsigned char>(value * 16 + Utils::hexDigitValue(*src));
                ++src;
                ++digits;
            }
            if (digits == 0) {
                qDebug("MI Parse Error, unrecognized hex escape");
                return QByteArray();
            }
            *dst++ = static_cast<char>(value);
            break;
        }
        default: {
            --src; // the byte is the first octal digit, or not an escape at all
            unsigned char value = 0;
            int digits = 0;
            while (digits < 3 && src < end && *src >= '0' && *src <= '7') {
                value = static_cast<unsigned char>(value * 8 + (*src - '0'));
                ++src;
                ++digits;
            }
            if (digits == 0) {
                qDebug("MI Parse Error, unrecognized backslash escape");
                return QByteArray();
            }
            *dst++ = static_cast<char>(value);
            break;
        }
        }
    }
    result.truncate(int(dst - result.constData()));
    return result;
}

void GdbMi::parseValue(const char *&from, const char *to)
{
    parseValue(from, to, nullptr);
}

void GdbMi::parseResultOrValue(const char *&from, const char *to)
{
    parseResultOrValue(from, to, nullptr);
}

void GdbMi::parseTuple(const char *&from, const char *to)
{
    parseTuple(from, to, nullptr);
}

void GdbMi::parseList(const char *&from, const char *to)
{
    parseList(from, to, nullptr);
}

// value: c-string | tuple | list
void GdbMi::parseValue(const char *&from, const char *to, const GdbMi *like)
{
    if (from >= to)
        return;
    switch (*from) {
    case '"':
        m_type = Const;
        m_data = parseCString(from, to);
        break;
    case '{':
        ++from;
        parseTuple(from, to, like);
        break;
    case '[':
        parseList(from, to, like);
        break;
    default:
        break;
    }
}

// result-or-value: value | name '=' value; a name runs up to '=' or ':'
void GdbMi::parseResultOrValue(const char *&from, const char *to, const GdbMi *like)
{
    while (from < to && isMiSpace(*from))
        ++from;
    parseValue(from, to, like);
    if (isValid())
        return;
    if (from >= to || *from == '(')
        return;
    const char *ptr = from;
    while (ptr < to && *ptr != '=' && *ptr != ':')
        ++ptr;
    const int size = int(ptr - from);
    if (like && like->m_name.size() == size && std::memcmp(like->m_name.constData(), from, size) == 0)
        m_name = like->m_name;
    else
        m_name = QByteArray(from, size);
    from = ptr;
    if (from < to && *from == '=') {
        ++from;
        parseValue(from, to, like);
    }
}

// tuple body: [ result-or-value { ',' result-or-value } ] '}'
void GdbMi::parseTuple(const char *&from, const char *to, const GdbMi *like)
{
    const NestingLevel level;
    if (level.isTooDeep()) {
        from = to;
        return;
    }
    skipCommas(from, to);
    m_type = Tuple;
    while (from < to) {
        if (*from == '}') {
            ++from;
            return;
        }
        const int index = m_children.size();
        const GdbMi *childLike = like && index < like->m_children.size()
                ? &like->m_children.at(index) : nullptr;
        GdbMi child;
        child.parseResultOrValue(from, to, childLike);
        if (!child.isValid())
            return;
        m_children.append(std::move(child));
        skipCommas(from, to);
    }
}

// list: '[' [ result-or-value { ',' result-or-value } ] ']'
void GdbMi::parseList(const char *&from, const char *to, const GdbMi *like)
{
    const NestingLevel level;
    if (level.isTooDeep()) {
        from = to;
        return;
    }
    ++from;
    m_type = List;
    skipCommas(from, to);
    while (from < to) {
        if (*from == ']') {
            ++from;
            return;
        }
        // Elements of a list mostly have one shape: the previous one is the model.
        const GdbMi *childLike = nullptr;
        if (!m_children.isEmpty())
            childLike = &m_children.constLast();
        else if (like && !like->m_children.isEmpty())
            childLike = &like->m_children.first();
        const char *start = from;
        GdbMi child;
        child.parseResultOrValue(from, to, childLike);
        if (child.isValid())
            m_children.append(std::move(child));
        else if (from == start)
            return; // nothing consumed: trying again would never get further
        skipCommas(from, to);
    }
}

static QByteArray indentation(int indent)
{
    return QByteArray(2 * qMax(indent, 0), ' ');
}

static void appendEscaped(QByteArray *out, const QByteArray &bytes)
{
    const char *run = bytes.constData();
    const char *end = run + bytes.size();
    for (const char *p = run; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c != 127 && c != '"' && c != '\\')
            continue;
        out->append(run, int(p - run));
        run = p + 1;
        switch (c) {
        case '\a': out->append("\\a"); break;
        case '\b': out->append("\\b"); break;
        case '\t': out->append("\\t"); break;
        case '\n': out->append("\\n"); break;
        case '\v': out->append("\\v"); break;
        case '\f': out->append("\\f"); break;
        case '\r': out->append("\\r"); break;
        case '"': out->append("\\\""); break;
        case '\\': out->append("\\\\"); break;
        default: {
            const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                                  char('0' + (c & 7))};
            out->append(octal, 4);
        }
        }
    }
    out->append(run, int(end - run));
}

void GdbMi::writeTo(QByteArray *out, bool multiline, int indent) const
{
    switch (m_type) {
    case Invalid:
        if (multiline)
            *out += indentation(indent) + "Invalid\n";
        else
            *out += "Invalid";
        return;
    case Const:
        if (!m_name.isEmpty())
            *out += m_name + '=';
        *out += '"';
        appendEscaped(out, m_data);
        *out += '"';
        return;
    case Tuple:
    case List:
        break;
    }
    if (!m_name.isEmpty())
        *out += m_name + '=';
    *out += m_type == Tuple ? '{' : '[';
    if (multiline)
        *out += '\n';
    const int childIndent = multiline ? indent + 1 : indent;
    for (int i = 0; i < m_children.size(); ++i) {
        if (i != 0)
            *out += multiline ? ",\n" : ",";
        if (multiline)
            *out += indentation(childIndent);
        m_children.at(i).writeTo(out, multiline, childIndent);
    }
    if (multiline)
        *out += '\n' + indentation(indent);
    *out += m_type == Tuple ? '}' : ']';
}

static qint64 escapedSize(const QByteArray &bytes)
{
    qint64 size = bytes.size();
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || (c >= 7 && c <= 13))
            size += 1;
        else if (c < 32 || c == 127)
            size += 3;
    }
    return size;
}

qint64 GdbMi::oneLineSize() const
{
    const qint64 named = m_name.isEmpty() ? 0 : m_name.size() + 1;
    switch (m_type) {
    case Invalid:
        return 7;
    case Const:
        return named + escapedSize(m_data) + 2;
    case Tuple:
    case List:
        break;
    }
    qint64 size = named + 2 + qMax(m_children.size() - 1, 0);
    for (const GdbMi &child : m_children)
        size += child.oneLineSize();
    return size;
}

QByteArray GdbMi::toString(bool multiline, int indent) const
{
    QByteArray result;
    // Sized in advance, a large reply takes its own size once, not the slack of growing.
    if (!multiline) {
        const qint64 size = oneLineSize();
        if (size < std::numeric_limits<int>::max() / 2)
            result.reserve(int(size));
    }
    writeTo(&result, multiline, indent);
    return result;
}

QByteArray GdbMi::escapeBytes(const QByteArray &bytes)
{
    QByteArray result;
    result.reserve(bytes.size());
    appendEscaped(&result, bytes);
    return result;
}

static const char *const resultClassWords[] = {
    "unknown", "done", "running", "connected", "error", "exit"
};

QByteArray resultClassName(int resultClass)
{
    if (resultClass < ResultDone || resultClass > ResultExit)
        return resultClassWords[0];
    return resultClassWords[resultClass];
}

ResultClass resultClassFromName(const QByteArray &word)
{
    for (int i = ResultDone; i <= ResultExit; ++i) {
        if (word == resultClassWords[i])
            return ResultClass(i);
    }
    return ResultUnknown;
}

void DebuggerCommand::addToJsonObject(const char *name, const QJsonValue &value)
{
    if (!(args.isObject() || args.isNull())) {
        Utils::writeAssertLocation("args.isObject() || args.isNull()", protocolSourceName, __LINE__);
        return;
    }
    QJsonObject object = args.toObject();
    object.insert(QString::fromLatin1(name), value);
    args = object;
}

void DebuggerCommand::arg(const char *name, int value)
{
    addToJsonObject(name, value);
}

void DebuggerCommand::arg(const char *name, qint64 value)
{
    addToJsonObject(name, value);
}

void DebuggerCommand::arg(const char *name, quint64 value)
{
    addToJsonObject(name, qint64(value));
}

void DebuggerCommand::arg(const char *name, bool value)
{
    addToJsonObject(name, value);
}

void DebuggerCommand::arg(const char *name, const QString &value)
{
    addToJsonObject(name, value);
}

void DebuggerCommand::arg(const char *name, const QByteArray &value)
{
    addToJsonObject(name, QString::fromLatin1(value.constData()));
}

void DebuggerCommand::arg(const char *name, const char *value)
{
    addToJsonObject(name, QString::fromLatin1(value ? value : ""));
}

void DebuggerCommand::arg(const char *name, const QJsonValue &value)
{
    addToJsonObject(name, value);
}

// The Python side reads booleans as 1 and 0.
static QJsonValue translateJsonToPython(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QJsonValue(value.toBool() ? 1 : 0);
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = translateJsonToPython(*it);
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = translateJsonToPython(it.value());
        return object;
    }
    default:
        return value;
    }
}

QByteArray DebuggerCommand::argsToPython() const
{
    const QJsonValue value = translateJsonToPython(args);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QByteArray DebuggerCommand::argsToString() const
{
    if (!args.isString())
        return QByteArray();
    return args.toString().toLatin1();
}

QByteArray quoteCommandArgument(const QByteArray &argument)
{
    QByteArray result;
    result.reserve(argument.size() + 2);
    result += '"';
    for (const char c : argument) {
        if (c == '\\' || c == '"')
            result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

bool holdsLineBreak(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

QByteArray lldbQuotedArgument(const QByteArray &argument)
{
    static const char special[] = " \t\"\\'`";
    const bool plain = !argument.isEmpty()
                       && std::none_of(argument.cbegin(), argument.cend(),
                                       [](char c) { return std::strchr(special, c) != nullptr; });
    if (plain)
        return argument;
    QByteArray quoted;
    quoted.reserve(argument.size() + 8);
    quoted += '"';
    for (const char c : argument) {
        if (c == '\\' || c == '"' || c == '`')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Python's single-quoted literal, for the name of a bridge function.
static QByteArray quotePythonName(const QByteArray &name)
{
    QByteArray result;
    result += '\'';
    for (const char c : name) {
        if (c == '\\' || c == '\'')
            result += '\\';
        result += c;
    }
    result += '\'';
    return result;
}

static bool isSingleLine(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

QByteArray frameCommand(const DebuggerCommand &command, int token, DebuggerSyntax syntax,
                        const QByteArray &extensionPrefix)
{
    QByteArray text;
    QByteArray line;
    switch (syntax) {
    case GdbSyntax:
        if (command.flags & PythonCommand) {
            DebuggerCommand call = command;
            call.arg("token", token);
            text = "python theDumper." + command.function + '(' + call.argsToPython() + ')';
        } else if (command.flags & ConsoleCommand) {
            text = "-interpreter-exec console " + quoteCommandArgument(command.function);
        } else {
            text = command.function;
        }
        line = QByteArray::number(token) + text + "\r\n";
        break;
    case LldbSyntax: {
        DebuggerCommand call = command;
        call.arg("token", token);
        text = "script theDumper." + command.function + '(' + call.argsToPython() + ')';
        line = text + '\n';
        break;
    }
    case PdbSyntax:
        text = "qdebug(" + quotePythonName(command.function) + ',' + command.argsToPython() + ')';
        line = text + '\n';
        break;
    case CdbSyntax:
        if (command.flags & CdbExtensionCommand) {
            text = extensionPrefix + command.function + " -t " + QByteArray::number(token);
            if (command.args.isString())
                text += ' ' + command.argsToString();
        } else {
            text = command.function + command.argsToString();
        }
        line = text + '\n';
        break;
    }
    ORB_ASSERT(isSingleLine(text), return QByteArray());
    return line;
}

QByteArray DebuggerResponse::toString() const
{
    QByteArray result;
    if (token != -1)
        result = QByteArray::number(token);
    result += '^';
    result += resultClassName(resultClass);
    if (data.isValid())
        result += ',' + data.toString(false, 0);
    result += '\n';
    return result;
}

} // namespace Internal
} // namespace Debugger
