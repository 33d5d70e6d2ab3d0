// Reading LLDB's command-line answers: process state lines, the stack in
// the frame format set-up gives LLDB, and "frame variable -T" lines.
#include "lldbengine2.h"

#include "lldbengineselection.h"

#include "../stackhandler.h"
#include "../watchhandler.h"
#include "../watchitem.h"

#include <QFileInfo>

#include <cctype>
#include <cstring>

namespace Debugger::Internal {

// The text of a "#mod" or "#src" part: from after the tag to the next "##".
static QByteArray framePart(const QByteArray &line, int tag)
{
    if (tag < 0)
        return QByteArray();
    const int from = tag + 4;
    const int end = line.indexOf("##", from);
    return line.mid(from, end < 0 ? -1 : end - from).trimmed();
}

// The colon between the module path and the function, whose name may hold
// colons itself; a drive letter's colon ("C:/...") belongs to the path.
static int pathColon(const QByteArray &text)
{
    const int from = text.size() > 2 && text.at(1) == ':' && (text.at(2) == '/' || text.at(2) == '\\')
                         ? 2 : 0;
    return text.indexOf(':', from);
}

// Between the thread line and the first frame: a step-out's return value
// and an empty line.
static bool isBeforeFrames(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.isEmpty() || t.startsWith("Return value:");
}

static bool isFrameLine(const QByteArray &line)
{
    QByteArray t = line.trimmed();
    if (t.startsWith('*'))
        t = t.mid(1).trimmed();
    return t.startsWith("frame ");
}

void LldbEngine2::handleResponse(const QByteArray &data)
{
    // Only complete lines are read; the rest waits for the next read.
    QByteArray text = m_pendingOutput + data;
    const int end = text.lastIndexOf('\n');
    if (end < 0) {
        m_pendingOutput = text;
        return;
    }
    m_pendingOutput = text.mid(end + 1);
    text.truncate(end);
    QByteArrayList lines = text.split('\n');
    // A "\r\n" that two reads cut apart leaves its "\r".
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty())
        handleLine(&lines);
    flushVariables();
}

// The items of consecutive variable lines go into the model as one update:
// each line's update touches only its own item, so the result is the same.
void LldbEngine2::flushVariables()
{
    if (m_newItems.isEmpty())
        return;
    QList<QByteArray> inames;
    inames.reserve(m_newItems.size());
    for (const WatchItem *item : qAsConst(m_newItems))
        inames.append(item->iname);
    WatchHandler *handler = watchHandler();
    handler->beginUpdate(inames);
    for (WatchItem *item : qAsConst(m_newItems))
        handler->insertWatchItem(item);
    m_newItems.clear();
    handler->endUpdate();
}

// line: the first rule that matches the trimmed text decides.
void LldbEngine2::handleLine(QByteArrayList *lines)
{
    if (m_readingStack && (isFrameLine(lines->first())
                           || (m_frames.isEmpty() && isBeforeFrames(lines->first())))) {
        handleStackLines(lines);
        return;
    }
    m_readingStack = false;
    const QByteArray t = lines->first().trimmed();
    if (!t.startsWith('(') && !t.startsWith('}'))
        flushVariables();
    if (t.startsWith("Process ")) {
        handleProcessLine(lines);
    } else if (t.startsWith("Breakpoint ")) {
        handleBreakpointLine(lines);
    } else if (t.startsWith("* thread")) {
        handleStackLines(lines);
    } else if (t.startsWith("Current executable set to")) {
        lines->removeFirst();
        if (m_waitingForFile && state() == InferiorSetupRequested) {
            m_waitingForFile = false;
            notifyInferiorSetupOk();
        }
    } else if (t.startsWith("(lldb)")) {
        lines->removeFirst(); // the prompt and the echoed command
    } else if (t.startsWith('(')) {
        handleVariableLine(lines);
    } else if (t.startsWith('}')) {
        lines->removeFirst();
        // An answer holds one level of children only.
        m_currentParent.clear();
    } else {
        lines->removeFirst();
    }
}

// process-line: "Process" pid word ...
void LldbEngine2::handleProcessLine(QByteArrayList *lines)
{
    const QByteArrayList parts = lines->takeFirst().split(' ');
    if (parts.size() < 3)
        return;
    const QByteArray &word = parts.at(2);
    if (word.startsWith("launched")) {
        notifyInferiorPid(parts.at(1).toLongLong());
        // With break at main the stop at main's breakpoint follows.
        if (state() == InferiorRunRequested)
            notifyInferiorRunOk();
        else
            notifyEngineRunAndInferiorRunOk();
    } else if (word == "stopped") {
        m_interruptPending = false;
        m_pendingSignal.clear();
        // Only a stop of the program's own shows its signal; an interrupt
        // comes as one too.
        m_stopReasonPending = state() == InferiorRunOk;
        if (state() == InferiorRunOk)
            notifyInferiorSpontaneousStop();
        else
            notifyInferiorStopOk();
        refreshAll();
    } else if (word == "exited") {
        handleExitLine(parts.mid(3).join(' '));
    } else if (word == "detached") {
        if (m_detaching) {
            m_detaching = false;
            notifyInferiorExited();
        }
    } else if (word == "resuming") {
        // A shut-down asked for before LLDB took the continue stays one.
        if (state() == InferiorRunRequested)
            notifyInferiorRunOk();
    }
}

// exit: "with status =" status ["(" hex ")"] [description]. LLDB gives a
// death by a signal as that signal's number.
void LldbEngine2::handleExitLine(const QByteArray &line)
{
    const QByteArray signal = m_pendingSignal;
    m_pendingSignal.clear();
    if (state() == InferiorShutdownRequested) {
        notifyInferiorShutdownOk(); // the end of our own kill
        return;
    }
    const int at = line.indexOf("status = ");
    if (at >= 0) {
        bool ok = false;
        const int status = line.mid(at + 9).trimmed().split(' ').value(0).toInt(&ok);
        if (ok) {
            const bool bySignal = !signal.isEmpty() && hostSignalNumber(signal) == status;
            showInferiorExitMessage(
                lldbExitMessage(status, bySignal ? QString::fromLatin1(signal) : QString()));
        }
    }
    notifyInferiorExited();
}

// thread-line: ... ", stop reason = signal " name [":" description]
void LldbEngine2::handleStopReason(const QByteArray &threadLine)
{
    m_stopReasonPending = false;
    // The reason is the last field; a thread's name may hold anything.
    const QByteArray marker = ", stop reason = ";
    const int at = threadLine.lastIndexOf(marker);
    if (at < 0 || threadLine.mid(at + marker.size(), 7) != "signal ")
        return;
    const QByteArray rest = threadLine.mid(at + marker.size() + 7).trimmed();
    int end = 0;
    while (end < rest.size() && (isalnum(uchar(rest.at(end))) || rest.at(end) == '_'))
        ++end;
    const QByteArray name = rest.left(end);
    if (name.isEmpty())
        return;
    QString meaning;
#ifdef Q_OS_UNIX
    const int number = hostSignalNumber(name);
    if (number > 0)
        meaning = QString::fromLocal8Bit(strsignal(number));
#endif
    if (meaning.isEmpty() && rest.mid(end).startsWith(':'))
        meaning = QString::fromUtf8(rest.mid(end + 1).trimmed());
    m_pendingSignal = name;
    reportSignalStop(this, QString::fromLatin1(name), meaning);
}

// The answer to "breakpoint set" carries nothing this engine uses.
void LldbEngine2::handleBreakpointLine(QByteArrayList *lines)
{
    lines->removeFirst();
}

static StackFrame parseFrameLine(const QByteArray &line)
{
    const int d = line.indexOf("frame ");
    const int m = line.indexOf("#mod");
    const int s = line.indexOf("#src");
    const int levelEnd = m >= 0 ? m : s;
    StackFrame frame;
    frame.level = line.mid(d + 6, levelEnd < 0 ? -1 : levelEnd - d - 6).trimmed();
    if (s >= 0) {
        const QByteArray src = framePart(line, s);
        // The line number is the last part.
        const int colon = src.lastIndexOf(':');
        if (colon < 0) {
            frame.file = QString::fromUtf8(src);
        } else {
            frame.file = QString::fromUtf8(src.left(colon));
            frame.line = src.mid(colon + 1).trimmed().toInt();
        }
        frame.usable = QFileInfo(frame.file).isReadable();
    }
    if (m >= 0) {
        const QByteArray mod = framePart(line, m);
        const int colon = pathColon(mod);
        if (colon < 0) {
            frame.module = QString::fromUtf8(mod);
        } else {
            frame.module = QString::fromUtf8(mod.left(colon));
            frame.function = QString::fromUtf8(mod.mid(colon + 1).trimmed());
        }
    }
    return frame;
}

// stack: "* thread ..." then one frame line per frame. A block that a read
// cuts off goes on with the frame lines of the next read.
void LldbEngine2::handleStackLines(QByteArrayList *lines)
{
    if (!m_readingStack) {
        const QByteArray threadLine = lines->takeFirst();
        if (m_stopReasonPending)
            handleStopReason(threadLine);
        m_frames.clear();
        m_readingStack = true;
    }
    while (!lines->isEmpty()) {
        if (isFrameLine(lines->first()))
            m_frames.append(parseFrameLine(lines->takeFirst()));
        else if (m_frames.isEmpty() && isBeforeFrames(lines->first()))
            lines->removeFirst();
        else
            break;
    }
    if (!lines->isEmpty())
        m_readingStack = false;

    StackHandler *handler = stackHandler();
    handler->setFrames(m_frames, false);
    const int index = handler->firstUsableIndex();
    handler->setCurrentIndex(index);
    if (index >= 0 && index < handler->stackSize())
        gotoLocation(Location(handler->frameAt(index), true));
}

// The hexadecimal digits between the "$" marks, two to a byte from the end.
static QByteArray decodeHex(const QByteArray &text)
{
    QByteArray digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    return QByteArray::fromHex(digits);
}

// One child per byte: "[i]", the byte's number and, when printable, the
// character; the inames carry no "." before the bracket.
static void appendByteChildren(WatchItem *item, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i) {
        auto child = new WatchItem;
        child->assignType("char", false);
        child->name = QString::fromLatin1("[%1]").arg(i);
        child->iname = item->iname + child->name.toLatin1();
        const uchar byte = uchar(bytes.at(i));
        child->value = QString::number(byte);
        if (QChar(byte).isPrint())
            child->value += QString::fromLatin1(" '%1'").arg(QChar(byte));
        item->appendChild(child);
    }
}

// The ")" that closes the "(" at `open`: types such as "int (*)(int)" or
// "(unnamed struct)" hold parentheses of their own.
static int closingParenthesis(const QByteArray &text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text.at(i) == '(') {
            ++depth;
        } else if (text.at(i) == ')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The double quote that ends the string opened at `open`; -1 when the text
// ends first. LLDB writes a quote inside the string as \".
static int closingQuote(const QByteArray &text, int open)
{
    for (int i = open + 1; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            return i;
    }
    return -1;
}

// Whether the text before `quote` is blanks, or an address and blanks.
static bool isAddressBefore(const QByteArray &raw, int quote)
{
    const QByteArray before = raw.left(quote).trimmed();
    if (before.isEmpty())
        return true;
    if (!before.startsWith("0x") || before.size() < 3)
        return false;
    for (int i = 2; i < before.size(); ++i) {
        if (!isxdigit(static_cast<unsigned char>(before.at(i))))
            return false;
    }
    return true;
}

// variable: "(" type ")" name "=" value, ending in "{" when children follow.
void LldbEngine2::handleVariableLine(QByteArrayList *lines)
{
    const QByteArray t = lines->takeFirst().trimmed();
    const int c = closingParenthesis(t, 0);
    if (c < 0)
        return;
    const int e = t.indexOf('=', c);
    if (e < 0)
        return;
    QByteArray name = t.mid(c + 1, e - c - 1).trimmed();
    // The first line of an answer to a children request names the item as
    // the request wrote it, or as "$N" for an expression's.
    QByteArray requested;
    if (m_currentParent.isEmpty()) {
        for (int i = 0; i < m_pendingChildren.size(); ++i) {
            const QByteArray &printed = m_pendingChildren.at(i).first;
            if (printed == name || (printed == "$" && name.startsWith('$'))) {
                requested = m_pendingChildren.takeAt(i).second;
                break;
            }
        }
    }
    if (!name.startsWith('['))
        name.replace("[", ".[");
    if (t.endsWith('{')) {
        m_currentParent = requested.isEmpty() ? name : requested;
        return;
    }
    if (!requested.isEmpty())
        return; // the item itself is not made again

    auto item = new WatchItem;
    item->assignType(t.mid(1, c - 1).trimmed(), false);
    item->iname = "local." + (m_currentParent.isEmpty() ? name : m_currentParent + '.' + name);
    item->name = QString::fromUtf8(name);
    const QByteArray raw = t.mid(e + 1).trimmed();
    item->value = QString::fromUtf8(raw);
    item->editvalue = raw;

    const int dollar = raw.indexOf('$');
    int quote = raw.indexOf('"');
    // A character holding a double quote, '"', is no string.
    if (quote > 0 && raw.mid(quote - 1, 3) == "'\"'")
        quote = -1;
    // A string stands alone or after a pointer's address; quotes further in
    // belong to a summary of several parts ("(first = 5, second = "five")").
    const int firstQuote = quote;
    if (quote > 0 && !isAddressBefore(raw, quote))
        quote = -1;
    // A "$" inside quoted text belongs to the text.
    if (dollar >= 0 && (firstQuote < 0 || dollar < firstQuote)) {
        QByteArray marked = raw.mid(dollar);
        if (marked.contains('{'))
            marked = marked.left(marked.indexOf('{')).trimmed();
        const QByteArray bytes = decodeHex(marked.mid(1, marked.size() - 2));
        item->editvalue = bytes;
        item->value = QLatin1Char('"') + QString::fromLatin1(bytes.constData(), bytes.size())
                      + QLatin1Char('"');
        item->hasChildren = !bytes.isEmpty();
        appendByteChildren(item, bytes);
    } else if (quote >= 0) {
        // The children mark follows the closing quote; braces inside the
        // string are its text.
        const int close = closingQuote(raw, quote);
        QByteArray quoted = raw.mid(quote, close < 0 ? -1 : close - quote + 1);
        if (close < 0 && quoted.contains('{'))
            quoted = quoted.left(quoted.indexOf('{')).trimmed();
        item->value = QString::fromUtf8(quoted);
        item->editvalue = quoted.mid(1, quoted.size() - 2);
    } else if (raw.endsWith("{...}")) {
        item->hasChildren = !raw.contains("size=0");
        item->value.chop(5);
        item->editvalue.chop(5);
    }
    m_newItems.append(item);
}

} // namespace Debugger::Internal
