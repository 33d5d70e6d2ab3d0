/*
 * Builds the extension commands that fill the locals and watch view and that write a changed value
 * back. A refresh first checks the stack's current frame, opens an update on the watch handler,
 * gathers settings, expanded items and watchers into a request, and sends its text form as
 * "locals". The reply handler closes that update, so a request must not go out without it, nor an
 * update be opened without a request. An assignment is one command followed by a refresh, which
 * makes the view show what the debugger reads back.
 */
#include "cdbengine.h"

#include "../debuggeractions.h"
#include "../debuggerservices.h"
#include "../sourceutils.h"
#include "../stackhandler.h"
#include "../watchhandler.h"
#include "../watchitem.h"

#include <utils/orbassert.h>

#include <algorithm>

namespace Debugger::Internal {

// Letters and digits of Latin-1 only: such a value goes quoted as it is.
static bool isSimpleWord(const QString &text)
{
    // An empty text passes too, as all_of holds for an empty range. A blank, a quote or an equals
    // sign fails and sends the value down the hexadecimal path.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x100 && (c.isLetter() || c.isDigit());
    });
}

// The extension splits its arguments at blanks outside double quotes.
static QByteArray quotedArgument(const QByteArray &text)
{
    // Quotes inside are escaped before the outer pair is added: a == "b" becomes "a == \"b\"" and
    // stays one argument.
    QByteArray escaped = text;
    escaped.replace('"', "\\\"");
    return '"' + escaped + '"';
}

// Options come first, the frame number and the optional iname last. A full request for frame 2
// with local.a and local.b expanded and sorting on yields -D, -e local.a,local.b, -a, -W, the
// watchers and then 2.
QByteArray CdbEngine::localsArguments(const LocalsRequest &request)
{
    const bool partial = !request.partialIname.isEmpty();
    const bool forWatch = request.partialIname.startsWith("watch");
    QByteArray text;
    CdbCommandWriter str(&text);
    if (!partial)
        str.separate() << "-D";
    // A partial request names its one item at the end, so the list of expanded items is left out.
    if (!partial && !request.expandedInames.isEmpty()) {
        QByteArray names;
        for (const QByteArray &iname : request.expandedInames) {
            if (!names.isEmpty())
                names += ',';
            names += iname;
        }
        str.separate() << "-e " << names;
    }
    if (request.verbose)
        str.separate() << "-v";
    if (request.debuggingHelpers)
        str.separate() << "-c";
    if (request.sortMembers)
        str.separate() << "-a";
    if (!request.typeFormats.isEmpty())
        str.separate() << "-T " << request.typeFormats;
    if (!request.itemFormats.isEmpty())
        str.separate() << "-I " << request.itemFormats;
    if (!request.uninitialized.isEmpty()) {
        // For x and y this gives "local.x,local.y"; the quotes keep a name containing a blank
        // within the one argument.
        QByteArray names;
        for (const QString &name : request.uninitialized) {
            if (!names.isEmpty())
                names += ',';
            names += "local." + name.toUtf8();
        }
        str.separate() << "-u \"" << names << '"';
    }
    if (!partial)
        str.separate() << "-W";
    // Watchers are defined by these options, so a partial request for a watch item must carry them
    // as well, while one for a local can do without.
    if (!partial || forWatch) {
        for (const auto &watcher : request.watchers) {
            str.separate() << "-w watch." << qint32(watcher.first) << ' '
                           << quotedArgument(watcher.second);
        }
    }
    str.separate() << qint32(request.frameIndex);
    if (partial)
        str.separate() << request.partialIname;
    return text;
}

// Returns without sending anything when there is no frame to evaluate in; the model is then
// cleared and no update is left open.
void CdbEngine::fetchVariables(const FetchParameters &parameters)
{
    const QByteArray &partialIname = parameters.partialVariable;
    const bool partial = !partialIname.isEmpty();
    const bool forWatch = partialIname.startsWith("watch");
    WatchHandler *handler = watchHandler();
    StackHandler *stack = stackHandler();
    const int index = stack->currentIndex();
    if (index < 0 && !forWatch) {
        handler->clearModel(false);
        return;
    }
    // Without source there is nothing the extension could show for the frame.
    const StackFrame frame = stack->currentFrame();
    if (!frame.isUsable()) {
        handler->clearModel(false);
        return;
    }
    // From here on a reply has to arrive, as handleLocalsReply calls the matching endUpdate. A
    // partial update names its item, a full one passes an empty list.
    handler->beginUpdate(partial ? QList<QByteArray>{partialIname} : QList<QByteArray>());

    LocalsRequest request;
    request.partialIname = partialIname;
    request.frameIndex = index;
    if (!partial) {
        const QSet<QByteArray> expanded = handler->expandedInameSet();
        request.expandedInames = QList<QByteArray>(expanded.cbegin(), expanded.cend());
        // A set has no fixed order; sorting gives equal requests equal command texts.
        std::sort(request.expandedInames.begin(), request.expandedInames.end());
    }
    request.verbose = boolSetting(VerboseLog);
    request.debuggingHelpers = boolSetting(UseDebuggingHelper);
    request.sortMembers = boolSetting(SortStructMembers);
    request.typeFormats = WatchHandler::typeFormatArgument();
    request.itemFormats = WatchHandler::itemFormatArgument();
    if (boolSetting(UseCodeModel)) {
        collectUninitializedVariables(codeModelSnapshot(), frame.function, frame.file, frame.line,
                                      &request.uninitialized);
    }
    if (!partial || forWatch) {
        // The hash maps expression to number. The pairs are swapped so that they sort by number: x
        // with 2 and y with 0 go out as watch.0 for y, then watch.2 for x.
        const QHash<QByteArray, int> watchers = WatchHandler::currentWatchers();
        for (auto it = watchers.cbegin(); it != watchers.cend(); ++it)
            request.watchers.append({it.value(), it.key()});
        std::sort(request.watchers.begin(), request.watchers.end());
    }

    DebuggerCommand command("locals", CdbExtensionCommand,
                            [this, partial](const DebuggerResponse &response) {
                                handleLocalsReply(response, partial);
                            });
    // Latin-1 both ways: the bytes reach CDB as they were composed.
    command.args = QString::fromLatin1(localsArguments(request));
    runCommand(command);
}

// Picks one of three forms by the value: 5 for local.n gives assign local.n=5, the text abc for
// local.s gives assign "local.s=abc", and other text takes the -u form.
QByteArray CdbEngine::assignCommand(const QByteArray &prefix, const QByteArray &iname,
                                    const QVariant &value)
{
    QByteArray text = prefix + "assign ";
    if (value.userType() != QMetaType::QString)
        return text + iname + '=' + value.toString().toLatin1();
    const QString string = value.toString();
    if (isSimpleWord(string))
        return text + '"' + iname + '=' + string.toLatin1() + '"';
    // Anything else travels as UTF-16 code units, little-endian, in hex.
    static const char digits[] = "0123456789abcdef";
    text += "-u " + iname + '=';
    // The low byte goes first, so "a b" becomes 610020006200. A character outside the basic plane
    // is sent as its two surrogates, one after the other.
    for (const QChar c : string) {
        const ushort unit = c.unicode();
        for (const uchar byte : {uchar(unit & 0xff), uchar(unit >> 8)}) {
            text += digits[byte >> 4];
            text += digits[byte & 0xf];
        }
    }
    return text;
}

void CdbEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                      const QVariant &value)
{
    Q_UNUSED(expression)
    if (state() != InferiorStopOk || stackHandler()->currentIndex() < 0) {
        qWarning("Internal error: assignValueInDebugger: Invalid state or no stack frame.");
        return;
    }
    ORB_ASSERT(item, return);
    // No value at all, as from a number editor that could not read its text,
    // would go out as "assign local.x=".
    if (!value.isValid())
        return;
    // The iname tells the extension what to change, which is why the expression is not needed. The
    // refresh has to follow the command to read the new value.
    runCommand(DebuggerCommand(assignCommand(m_extensionPrefix, item->iname, value)));
    refreshLocals();
}

// Declines each tooltip, whatever its context.
bool CdbEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    Q_UNUSED(context)
    return false;
}

} // namespace Debugger::Internal
