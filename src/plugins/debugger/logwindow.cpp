/*
 * Shows the debugger's log in two panes, commands on the left and output on the right, with a
 * command line below the left one. showOutput() prefixes text and queues it in m_queuedOutput
 * until m_outputTimer lets doOutput() append it, while showInput() writes to its pane at once.
 * Commands go to the current engine, and m_ignoreNextInputEcho links executeLine() with
 * showInput() so that a line run from the pane is not repeated there.
 */
#include "logwindow.h"

#include "combinedpane.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "inputpane.h"

#include <aggregation/aggregate.h>
#include <core/find/basetextfind.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/minisplitter.h>
#include <utils/fancylineedit.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTextBlock>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Debugger::Internal {

LogWindow::LogWindow(QWidget *parent)
    : QWidget(parent)
    , m_combinedPane(new CombinedPane(this))
    , m_inputPane(new InputPane(this))
    , m_commandEdit(new Utils::FancyLineEdit(this))
    , m_outputTimer(new QTimer(this))
{
    setWindowTitle(tr("Debugger Log"));
    setObjectName(QLatin1String("Log"));
    setMinimumHeight(60);

    m_inputPane->setObjectName(QLatin1String("DebuggerInputPane"));
    m_combinedPane->setObjectName(QLatin1String("DebuggerOutputPane"));
    // The casts give both entries the one type that a braced list in a loop needs.
    for (DebuggerPane *pane : {static_cast<DebuggerPane *>(m_inputPane),
                               static_cast<DebuggerPane *>(m_combinedPane)}) {
        pane->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        // The aggregate ties the text search to its pane, which is how the find tool bar gets from
        // the focused widget to its search support.
        auto aggregate = new Aggregation::Aggregate;
        aggregate->add(pane);
        aggregate->add(new Core::BaseTextFind(pane));
    }

    m_commandEdit->setFrame(false);
    m_commandEdit->setHistoryCompleter(QLatin1String("DebuggerInput"));

    auto repeatButton = new QToolButton(this);
    repeatButton->setIcon(QIcon(QLatin1String(":/debugger/images/debugger_stepover_small.png")));
    repeatButton->setIconSize(QSize(12, 12));
    repeatButton->setToolTip(tr("Repeat last command for debug reasons."));

    auto commandRow = new QHBoxLayout;
    commandRow->setContentsMargins(2, 2, 2, 2);
    commandRow->setSpacing(6);
    commandRow->addWidget(repeatButton);
    commandRow->addWidget(new QLabel(tr("Command:"), this));
    commandRow->addWidget(m_commandEdit);

    auto left = new QWidget(this);
    auto leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(m_inputPane);
    leftLayout->addLayout(commandRow);

    auto splitter = new Core::MiniSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(m_combinedPane);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter);
    layout->addWidget(new Core::FindToolBarPlaceHolder(this, this));

    m_outputTimer->setSingleShot(true);
    m_outputTimer->setInterval(OutputBatchInterval);

    connect(m_inputPane, &InputPane::statusMessageRequested,
            this, &LogWindow::statusMessageRequested);
    connect(m_inputPane, &InputPane::commandSelected, m_combinedPane, &CombinedPane::gotoResult);
    connect(m_commandEdit, &QLineEdit::returnPressed, this, &LogWindow::sendCommand);
    connect(m_inputPane, &InputPane::executeLineRequested, this, &LogWindow::executeLine);
    connect(repeatButton, &QToolButton::clicked, this, &LogWindow::repeatLastCommand);
    connect(m_outputTimer, &QTimer::timeout, this, &LogWindow::doOutput);
}

// Keep in step with channelForPrefix(), which reverses it. Channel 1 and unlisted ones share the
// blank, which reads back as 8.
QChar LogWindow::charForChannel(int channel)
{
    switch (channel) {
    case 0: return QLatin1Char('<');
    case 2: return QLatin1Char('>');
    case 3: return QLatin1Char('w');
    case 4: return QLatin1Char('e');
    case 5: return QLatin1Char('s');
    case 6: return QLatin1Char('t');
    case 7: return QLatin1Char('d');
    default: return QLatin1Char(' ');
    }
}

int LogWindow::channelForPrefix(QChar prefix)
{
    switch (prefix.unicode()) {
    case '<': return 0;
    case '>': return 2;
    case 'w': return 3;
    case 'e': return 4;
    case 's': return 5;
    case 't': return 6;
    case 'd': return 7;
    default: return 8;
    }
}

// The statics are shared by both panes, so the elapsed time counts from the last stamp made for
// either. A call within the same millisecond gets the plain time without a bracket.
QString LogWindow::currentLogTimeStamp()
{
    static QTime lastTime;
    static QString lastText;
    const QTime now = QTime::currentTime();
    if (lastTime.isValid() && now == lastTime)
        return lastText;
    const bool first = !lastTime.isValid();
    // From 23:59:59.900 to 00:00:00.100 msecsTo() gives -86399800; adding a day's 86400000 yields
    // the true 200 ms.
    int elapsed = first ? 0 : lastTime.msecsTo(now);
    if (elapsed < 0) // past midnight
        elapsed += 24 * 3600 * 1000;
    lastTime = now;
    lastText = now.toString(QLatin1String("hh:mm:ss.zzz"));
    if (first)
        return lastText;
    return lastText + QLatin1String(" [") + QString::number(elapsed) + QLatin1String("ms]");
}

void LogWindow::showOutput(int channel, const QString &output)
{
    if (output.isEmpty())
        return;

    const QChar prefix = charForChannel(channel);
    QString out;
    out.reserve(output.size() + 1001);

    // The stamp goes on a line of its own with the prefix of channel 6, ahead of the text. Text
    // that starts with a tilde gets none.
    if (!output.startsWith(QLatin1Char('~')) && boolSetting(LogTimeStamps)) {
        out.append(charForChannel(6));
        out.append(currentLogTimeStamp());
        out.append(QLatin1Char('\n'));
    }

    // A text ending in a line feed has no further line after it.
    const int end = output.endsWith(QLatin1Char('\n')) ? output.size() - 1 : output.size();
    int pos = 0;
    // For "a\nb\n" end is 3, so the loop yields "a" and "b" and stops at 4. The comparison
    // includes end so that a lone line feed still gives one empty line.
    while (pos <= end) {
        int next = output.indexOf(QLatin1Char('\n'), pos);
        if (next < 0 || next > end)
            next = end;
        // Refers into output without copying, so even a huge line costs nothing before it is cut.
        const QStringRef line = output.midRef(pos, next - pos);
        pos = next + 1;
        // A bare gdb prompt carries no information and is dropped.
        if (line == QLatin1String("(gdb) "))
            continue;
        out.append(prefix);
        // A line of exactly the maximal length is kept whole.
        if (line.size() > MaximalLineLength) {
            out.append(line.left(MaximalLineLength));
            out.append(QLatin1String(" [...] <cut off>\n"));
        } else {
            out.append(line);
            out.append(QLatin1Char('\n'));
        }
    }

    // The clock starts with the first text put into an empty queue and so tells how long the
    // oldest text has been waiting.
    if (m_queuedOutput.isEmpty())
        m_queuedSince.start();
    m_queuedOutput.append(out);
    // Shown a moment after the last of a burst. Output that never pauses
    // would never be shown and pile up, so past a limit the timer runs on.
    if (!m_outputTimer->isActive() || m_queuedSince.elapsed() < MaximalOutputDelay)
        m_outputTimer->start(OutputBatchInterval);
}

void LogWindow::doOutput()
{
    if (m_queuedOutput.isEmpty())
        return;

    // A large backlog goes in pieces with the event loop in between, so the
    // GUI never freezes for the whole of it.
    QString chunk;
    if (m_queuedOutput.size() > MaximalChunkSize) {
        // Cuts just after the last line feed within the limit. Were the limit 8, "abc\ndefghij"
        // would have it at 3 and give the 4 characters "abc\n". A line longer than the limit has
        // none there and is split at the limit.
        int cut = m_queuedOutput.lastIndexOf(QLatin1Char('\n'), MaximalChunkSize - 1);
        cut = cut < 0 ? MaximalChunkSize : cut + 1;
        chunk = m_queuedOutput.left(cut);
        m_queuedOutput.remove(0, cut);
        // Zero runs the next piece as soon as the event loop gets its turn. It also replaces the
        // timer's interval, which is why showOutput() passes the batch interval each time.
        m_outputTimer->start(0);
    } else {
        // Empties the queue in the same step, so the next output starts the waiting clock afresh.
        chunk.swap(m_queuedOutput);
    }

    // Must be read before appending. Only a cursor at the end follows the new text; a user reading
    // further up is left in place.
    const bool atEnd = m_combinedPane->textCursor().atEnd();
    // The pane adds the line feed between paragraphs itself.
    if (chunk.endsWith(QLatin1Char('\n')))
        chunk.chop(1);
    m_combinedPane->appendWithLimit(chunk);
    if (atEnd) {
        m_combinedPane->moveCursor(QTextCursor::End);
        m_combinedPane->ensureCursorVisible();
    }
}

void LogWindow::showInput(int channel, const QString &input)
{
    Q_UNUSED(channel)
    if (m_ignoreNextInputEcho) {
        // The line typed is the command; step over it instead of repeating it.
        m_ignoreNextInputEcho = false;
        QTextCursor cursor = m_inputPane->textCursor();
        // On the last line there is no next block, and the cursor just goes to the end of that
        // line.
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        m_inputPane->setTextCursor(cursor);
        return;
    }
    // The stamp is a line of its own above the command.
    if (boolSetting(LogTimeStamps))
        m_inputPane->appendWithLimit(currentLogTimeStamp());
    m_inputPane->appendWithLimit(input);
    m_inputPane->moveCursor(QTextCursor::End);
    m_inputPane->ensureCursorVisible();
}

void LogWindow::clearContents()
{
    m_combinedPane->clear();
    m_inputPane->clear();
}

void LogWindow::resetUndoHistory()
{
    for (DebuggerPane *pane : {static_cast<DebuggerPane *>(m_inputPane),
                               static_cast<DebuggerPane *>(m_combinedPane)}) {
        QTextDocument *doc = pane->document();
        // A document with undo switched off is skipped, since the toggle below would switch it on.
        if (!doc->isUndoRedoEnabled())
            continue;
        // Turning undo off discards the recorded steps; turning it on again begins an empty
        // history.
        doc->setUndoRedoEnabled(false);
        doc->setUndoRedoEnabled(true);
    }
}

void LogWindow::setCursor(const QCursor &cursor)
{
    // The viewports cover the text areas and have cursors of their own, so each is set separately.
    m_inputPane->viewport()->setCursor(cursor);
    m_combinedPane->viewport()->setCursor(cursor);
    // The qualified call is needed: this method hides the base one, and an unqualified call would
    // recurse.
    QWidget::setCursor(cursor);
}

void LogWindow::sendCommand()
{
    DebuggerEngine *engine = currentEngine();
    // Without an engine, or with one that takes no commands now, the refusal appears in the output
    // pane. The typed text stays in the field either way.
    if (engine && engine->acceptsDebuggerCommands())
        engine->executeDebuggerCommand(m_commandEdit->text(), CppLanguage);
    else
        showOutput(ChannelError, tr("User commands are not accepted in the current state."));
}

void LogWindow::executeLine()
{
    DebuggerEngine *engine = currentEngine();
    if (!engine)
        return;
    // Set only after the engine check, so the early return cannot leave it on.
    m_ignoreNextInputEcho = true;
    // The command is the whole line at the cursor, not a selection.
    engine->executeDebuggerCommand(m_inputPane->textCursor().block().text(), CppLanguage);
    // The echo comes while the command is sent. An engine that refused the
    // line echoed nothing, and the flag must not swallow the next command.
    m_ignoreNextInputEcho = false;
}

void LogWindow::repeatLastCommand()
{
    if (DebuggerEngine *engine = currentEngine())
        engine->debugLastCommand();
}

QString LogWindow::inputContents() const
{
    return m_inputPane->toPlainText();
}

// Returns what the pane shows; text still queued is included only after doOutput() has run.
QString LogWindow::outputContents() const
{
    return m_combinedPane->toPlainText();
}

} // namespace Debugger::Internal
