/*
 * Feeds messages into the debugger's log window and checks what its panes then show, colour,
 * select, run and save. The first test runs before that window exists and has it built; later ones
 * share it, emptied by cleanup(), or make a window of their own. Output is collected and shown in
 * batches, so a test either calls doOutput() to have it at once or waits for the timer. Shown
 * lines begin with a character for their channel, such as '<' for channel 0 and '>' for channel 2.
 * Commands given in the window go to a test engine that records them and can echo them.
 */
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>

#include <core/modemanager.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpane.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/logwindow.h>
#include <utils/fancylineedit.h>
#include <utils/savedaction.h>
#include <utils/theme.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Takes commands like a debugger would: the command comes back on the input
// channel through the plugin's message routing.
class CommandEngine : public TestLib::DebuggerTestEngine
{
public:
    bool acceptsDebuggerCommands() const override { return accepting; }
    void executeDebuggerCommand(const QString &command, DebuggerLanguage languages) override
    {
        // The record joins the command and the number of its languages, so "bt" sent with the
        // value 1 is noted as "bt 1".
        calls << QString::fromLatin1("%1 %2").arg(command).arg(int(languages));
        // The echo carries a number in front, as "15bt" for "bt", so the log has to look past it
        // to see that the line is the one it just sent.
        if (echoing)
            dd->showMessage(QLatin1String("15") + command, 0);
    }
    void debugLastCommand() override { calls << "debugLastCommand"; }

    // When false, the log has to refuse a command itself, and nothing is added to the calls.
    bool accepting = true;
    // When false, the engine takes a command without sending anything back, which leaves the log
    // waiting for no echo.
    bool echoing = true;
};

// Found by object name, so the name must stay the one the log window gives its pane; otherwise the
// result is null.
QPlainTextEdit *inputPane(LogWindow *log)
{
    return log->findChild<QPlainTextEdit *>(QLatin1String("DebuggerInputPane"));
}

// The pane with both sides of the talk: commands sent and replies received, in the order they
// came.
QPlainTextEdit *combinedPane(LogWindow *log)
{
    return log->findChild<QPlainTextEdit *>(QLatin1String("DebuggerOutputPane"));
}

} // namespace

// QTest calls the test slots in the order of their declaration. The first one must therefore stay
// first, and init() makes an exception for it.
class tst_LogWindow : public QObject
{
    Q_OBJECT

private slots:
    // First: it needs the log not built yet.
    void messagesBeforeTheLogWaitForIt();

    void init();
    void cleanup();

    void burstIsShownOnceAfterTheLastCall();
    void outputThatNeverPausesIsStillShown();
    void linesOfOneText_data();
    void linesOfOneText();
    void paneKeepsTheLastTenthPastTheLineLimit();
    void timeStampsCarryTheElapsedTime();
    void inputPaneKeys_data();
    void inputPaneKeys();
    void commandLineNeedsAnEngineThatAccepts();
    void refusedLineSwallowsNoLaterCommand();
    void doubleClickSelectsTheReply_data();
    void doubleClickSelectsTheReply();
    void channelCharacterIsHiddenAndLinesColoured_data();
    void channelCharacterIsHiddenAndLinesColoured();
    void saveWritesThePaneText();
    void failedSaveAsksAgain();

private:
    // Null until the Debug mode has been shown for the first time, so init() and cleanup() check
    // it before use.
    LogWindow *log() const { return dd->m_logWindow; }
    // Owned here, while the plugin holds a plain pointer to it between init() and cleanup().
    std::unique_ptr<CommandEngine> m_engine;
};

void tst_LogWindow::messagesBeforeTheLogWaitForIt()
{
    QVERIFY(dd);
    QVERIFY2(!dd->m_logWindow, "the log was built before the Debug mode was shown");
    // More than the queue keeps: the oldest go, and the log says so.
    const int fillers = 5001;
    // 5001 fillers and the two messages after them make 5003; with 5000 kept, fillers 0 to 2 go
    // and filler 3 is the first to stay.
    const int firstKept = fillers + 2 - 5000;
    // Messages already waiting from the start of the application are older and go as well. The
    // size has to be read before the loop adds to the queue.
    const int dropped = dd->m_pendingMessages.size() + firstKept;
    for (int i = 0; i < fillers; ++i)
        dd->showMessage(QString::fromLatin1("filler %1").arg(i), 8);
    dd->showMessage(QLatin1String("early bird"), 2);
    dd->showMessage(QLatin1String("-early-command"), 0);
    QVERIFY(!dd->m_logWindow);

    Core::ModeManager::activateMode("Mode.Debug");
    QVERIFY(log());
    QVERIFY(dd->m_pendingMessages.isEmpty());
    // The input pane takes the message of channel 0 and none of the others.
    QCOMPARE(log()->inputContents(), QLatin1String("-early-command"));
    // The queued messages reach the output pane through the batch, hence the wait.
    QTRY_VERIFY(log()->outputContents().endsWith(QLatin1String(">early bird\n<-early-command")));
    const QStringList lines = log()->outputContents().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QString::fromLatin1("d%1 EARLIER MESSAGES DROPPED").arg(dropped));
    QCOMPARE(lines.at(1), QString::fromLatin1(" filler %1").arg(firstKept));
    // The 5000 messages kept, and the line that tells of the dropped ones.
    QCOMPARE(lines.size(), 5000 + 1);
}

void tst_LogWindow::init()
{
    // Showing the Debug mode here would build the log that this test needs to be absent.
    if (QTest::currentTestFunction() == QByteArray("messagesBeforeTheLogWaitForIt"))
        return;
    // Needed when a test is run alone by its name, without the first one having built the log.
    if (!log())
        Core::ModeManager::activateMode("Mode.Debug");
    QVERIFY(log());
    // A stamp adds a line of its own, which would upset the exact texts compared in the tests.
    settingAction(LogTimeStamps)->setValue(false);
    m_engine.reset(new CommandEngine);
    dd->switchToEngine(m_engine.get());
}

void tst_LogWindow::cleanup()
{
    // The plugin must let go of the engine before it is destroyed.
    dd->switchToEngine(nullptr);
    m_engine.reset();
    settingAction(LogTimeStamps)->setValue(false);
    if (log()) {
        // Lines still held in the batch would otherwise appear after the clearing, in the middle
        // of the next test.
        log()->doOutput();
        log()->clearContents();
    }
}

void tst_LogWindow::burstIsShownOnceAfterTheLastCall()
{
    QPlainTextEdit *pane = combinedPane(log());
    int appends = 0;
    QObject guard; // the pane outlives this test
    // Counts changes of the document rather than lines, so twenty lines shown together count as
    // one. With the guard as context the connection ends with this test, before the counter it
    // refers to is gone.
    connect(pane->document(), &QTextDocument::contentsChanged, &guard, [&appends] { ++appends; });

    // Each call arms the batch timer afresh, so the burst shows a full
    // interval after its last call: before each call the running timer is
    // set far off, and the call must bring it back to the interval.
    const QList<QTimer *> timers = log()->findChildren<QTimer *>(QString(),
                                                                  Qt::FindDirectChildrenOnly);
    // The one direct child timer that is single-shot and running, or null, as before the first
    // call when nothing is waiting.
    const auto batchTimer = [&timers] {
        const auto it = std::find_if(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
            return timer->isActive() && timer->isSingleShot();
        });
        return it == timers.cend() ? nullptr : *it;
    };
    // Output held back past the window's limit is shown on the running
    // timer instead, so a machine that stalls the loop that long may see the
    // timer left alone.
    QElapsedTimer held;
    held.start();
    // An hour in milliseconds: a timer still at this value after a call was plainly not armed by
    // that call.
    const int farOff = 3600 * 1000;
    for (int i = 0; i < 20; ++i) {
        if (QTimer *timer = batchTimer())
            timer->setInterval(farOff);
        log()->showOutput(2, QString::fromLatin1("line %1").arg(i));
        QTimer *timer = batchTimer();
        QVERIFY2(timer, qPrintable(QString::number(i)));
        if (timer->interval() != LogWindow::OutputBatchInterval) {
            // Only a burst held past the limit may leave the timer running.
            const bool heldPastTheLimit = held.elapsed() >= LogWindow::MaximalOutputDelay;
            QVERIFY2(heldPastTheLimit,
                     qPrintable(QString("call %1 did not arm the batch timer again").arg(i)));
            timer->setInterval(LogWindow::OutputBatchInterval);
            break;
        }
    }
    // The loop above does not return to the event loop, so no timer can have fired yet.
    QCOMPARE(appends, 0);
    QTRY_COMPARE(appends, 1);
    QCOMPARE(pane->document()->blockCount(), 20);
    QCOMPARE(pane->document()->lastBlock().text(), QLatin1String(">line 19"));
    // Time for a second, unwanted change to show itself.
    QTest::qWait(100);
    QCOMPARE(appends, 1);
}

// The counterpart of the burst: a timer armed afresh by each line would not fire as long as the
// pauses are shorter than its interval, so the limit on the delay has to step in.
void tst_LogWindow::outputThatNeverPausesIsStillShown()
{
    // A program printing every 20 ms: its lines reach the pane while it runs.
    QPlainTextEdit *pane = combinedPane(log());
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    // Ends with the first text in the pane. The five seconds only keep a failure from looping for
    // ever.
    while (pane->document()->isEmpty() && clock.elapsed() < 5000) {
        log()->showOutput(9, QString::fromLatin1("tick %1").arg(sent++));
        QTest::qWait(20);
    }
    QVERIFY2(!pane->document()->isEmpty(), QByteArray::number(sent));
    // Holding lines back must not lose the earliest one.
    QVERIFY(pane->document()->firstBlock().text() == QLatin1String(" tick 0"));
}

void tst_LogWindow::linesOfOneText_data()
{
    // One text goes in by a single call, and "lines" is the whole pane afterwards. A first line
    // "t@" means a time stamp, whose digits cannot be known beforehand.
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("timeStamps");
    QTest::addColumn<QStringList>("lines");

    const QString x30000(30000, QLatin1Char('x'));
    QTest::newRow("three-lines") << 2 << "a\nb\nc\n" << false << QStringList({">a", ">b", ">c"});
    QTest::newRow("three-lines-stamped") << 2 << "a\nb\nc" << true
                                         << QStringList({"t@", ">a", ">b", ">c"});
    // Stamps are on in this row, yet a text beginning with '~' gets none.
    QTest::newRow("console-unstamped") << 2 << "~\"text\"" << true << QStringList({">~\"text\""});
    // A line that is nothing but the prompt disappears, while the row after this one keeps a line
    // that merely begins with it.
    QTest::newRow("prompt-dropped") << 2 << "(gdb) \n^done\n(gdb) " << false
                                    << QStringList({">^done"});
    QTest::newRow("longer-prompt-kept") << 2 << "(gdb) x" << false << QStringList({">(gdb) x"});
    QTest::newRow("misc-blank") << 8 << "misc" << false << QStringList({" misc"});
    // Of 40000 characters 30000 stay, followed by the note. The cut is made for each line, so
    // "next" comes through whole; the last row shows that exactly 30000 are left alone.
    QTest::newRow("cut-off") << 2 << QString(40000, QLatin1Char('x')) + "\nnext" << false
                             << QStringList({'>' + x30000 + " [...] <cut off>", ">next"});
    QTest::newRow("at-the-limit") << 2 << x30000 << false << QStringList({'>' + x30000});
}

void tst_LogWindow::linesOfOneText()
{
    QFETCH(int, channel);
    QFETCH(QString, text);
    QFETCH(bool, timeStamps);
    QFETCH(QStringList, lines);

    settingAction(LogTimeStamps)->setValue(timeStamps);
    log()->showOutput(channel, text);
    log()->doOutput();
    QStringList shown = log()->outputContents().split(QLatin1Char('\n'));
    // The stamp is checked by its form, then taken off both lists so that the rest compares
    // exactly.
    if (!lines.isEmpty() && lines.first() == QLatin1String("t@")) {
        const QRegularExpression stamp(QLatin1String("^t\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d( \\[\\d+ms\\])?$"));
        QVERIFY2(stamp.match(shown.value(0)).hasMatch(), qPrintable(shown.value(0)));
        shown.removeFirst();
        lines.removeFirst();
    }
    QCOMPARE(shown, lines);
}

void tst_LogWindow::paneKeepsTheLastTenthPastTheLineLimit()
{
    // Looked up as DebuggerPane, because appendWithLimit() is not a member of QPlainTextEdit.
    auto pane = log()->findChild<DebuggerPane *>(QLatin1String("DebuggerOutputPane"));
    QVERIFY(pane);
    QStringList lines;
    // Double spaces, a tab and the characters of markup would come out changed if the cut rewrote
    // the remaining text instead of leaving it in place.
    for (int i = 0; i < 100001; ++i)
        lines.append(QString::fromLatin1(i % 2 ? " line  %1 <&>\t" : ">line %1").arg(i));
    pane->appendWithLimit(lines.join(QLatin1Char('\n')));
    // The limit is looked at before a text is added, so a first append may exceed it by itself and
    // stays whole.
    QCOMPARE(pane->document()->blockCount(), 100001);

    pane->appendWithLimit(QLatin1String("dnext"));
    // 100001 lines: everything before line 90000 goes; what stays is intact.
    QCOMPARE(pane->toPlainText(),
             (lines.mid(90000) + QStringList(QLatin1String("dnext"))).join(QLatin1Char('\n')));
    // Only the last append can be undone; the lines cut stay gone.
    pane->document()->undo();
    // Undo takes away "dnext" and the line break before it, leaving the 10001 lines from 90000 to
    // 100000.
    QCOMPARE(pane->toPlainText(), lines.mid(90000).join(QLatin1Char('\n')));
    QVERIFY(!pane->document()->isUndoAvailable());
}

void tst_LogWindow::timeStampsCarryTheElapsedTime()
{
    // Group 1 is the time, group 2 the whole bracket and group 3 the milliseconds in it; the
    // bracket is missing when the time has not moved on.
    const QRegularExpression stamp(
            QLatin1String("^(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)( \\[(\\d+)ms\\])?$"));
    // The function remembers the time of its last call, so this call gives the loop a known value
    // to start from.
    QString previous = LogWindow::currentLogTimeStamp();
    bool sameMillisecond = false;
    bool laterMillisecond = false;
    QElapsedTimer clock;
    clock.start();
    // Calls in quick succession fall within one millisecond or into a later one. The loop goes on
    // until it has seen both, for at most five seconds.
    while (!(sameMillisecond && laterMillisecond) && clock.elapsed() < 5000) {
        const QString current = LogWindow::currentLogTimeStamp();
        const QRegularExpressionMatch match = stamp.match(current);
        QVERIFY2(match.hasMatch(), qPrintable(current));
        // "hh:mm:ss.zzz" has 12 characters, so left(12) is the previous time without its bracket.
        if (match.captured(2).isEmpty()) {
            // Unchanged time: the stored text without the bracket part.
            QCOMPARE(match.captured(1), previous.left(12));
            sameMillisecond = true;
        } else {
            QVERIFY(match.captured(3).toInt() >= 1);
            QVERIFY(match.captured(1) != previous.left(12));
            laterMillisecond = true;
        }
        previous = current;
    }
    QVERIFY(sameMillisecond);
    QVERIFY(laterMillisecond);
}

void tst_LogWindow::inputPaneKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("executes");
    QTest::addColumn<bool>("textChanges");

    // Only Control with Return, and no further modifier, runs the line. Plain Return edits the
    // text as in any editor, and the other two rows must do neither.
    QTest::newRow("ctrl-return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("ctrl-shift-return") << int(Qt::Key_Return)
                                       << int(Qt::ControlModifier | Qt::ShiftModifier)
                                       << false << false;
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true;
    QTest::newRow("ctrl-r") << int(Qt::Key_R) << int(Qt::ControlModifier) << false << false;
}

void tst_LogWindow::inputPaneKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, executes);
    QFETCH(bool, textChanges);

    QPlainTextEdit *input = inputPane(log());
    dd->showMessage(QLatin1String("bt"), 0);
    dd->showMessage(QLatin1String("info threads"), 0);
    const QString before = log()->inputContents();
    // The cursor stands after the "b" of "bt": running the line must take all of it, not the part
    // on one side, and plain Return splits it there.
    QTextCursor cursor(input->document()->firstBlock());
    cursor.movePosition(QTextCursor::Right);
    input->setTextCursor(cursor);

    QTest::keyClick(input, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!executes) {
        QVERIFY(m_engine->calls.isEmpty());
        QCOMPARE(log()->inputContents() != before, textChanges);
        return;
    }
    QCOMPARE(m_engine->calls, QStringList({"bt 1"}));
    // The engine's echo of the command is not added again; the cursor steps
    // down to the next line instead.
    QCOMPARE(log()->inputContents(), before);
    QCOMPARE(input->textCursor().blockNumber(), 1);
    QVERIFY(input->textCursor().atBlockEnd());
    QTRY_VERIFY(log()->outputContents().endsWith(QLatin1String("<15bt")));

    // Only the one echo is skipped.
    dd->showMessage(QLatin1String("-stack-list-frames"), 0);
    // Had the skipping stayed on after the echo, this command would be missing from the input
    // pane.
    QCOMPARE(log()->inputContents(), before + QLatin1String("\n-stack-list-frames"));
}

void tst_LogWindow::commandLineNeedsAnEngineThatAccepts()
{
    auto edit = log()->findChild<Utils::FancyLineEdit *>();
    QVERIFY(edit);
    edit->setText(QLatin1String("info frame"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_engine->calls, QStringList({"info frame 1"}));
    // The line keeps its text after running, which lets the next Return send the same command
    // again.
    QCOMPARE(edit->text(), QLatin1String("info frame"));

    m_engine->accepting = false;
    QTest::keyClick(edit, Qt::Key_Return);
    // Still the one call from before: the refusal comes from the log, and the engine is not asked.
    QCOMPARE(m_engine->calls.size(), 1);
    // The refusal is output like any other and would otherwise still wait in the batch.
    log()->doOutput();
    QVERIFY(log()->outputContents().endsWith(
                QLatin1String("\neUser commands are not accepted in the current state.")));

    m_engine->accepting = true;
    log()->repeatLastCommand();
    // Repeating is handed on to the engine as a call of its own, not sent as the text of the last
    // command.
    QCOMPARE(m_engine->calls.last(), QLatin1String("debugLastCommand"));
}

void tst_LogWindow::refusedLineSwallowsNoLaterCommand()
{
    // The engine sends nothing for the line, so there is no echo to skip.
    m_engine->echoing = false;
    dd->showMessage(QLatin1String("bt"), 0);
    QTest::keyClick(inputPane(log()), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_engine->calls, QStringList({"bt 1"}));
    dd->showMessage(QLatin1String("-exec-continue"), 0);
    // Both commands are there: the skipping of an echo must not stay armed for a command that was
    // not echoed.
    QCOMPARE(log()->inputContents(), QLatin1String("bt\n-exec-continue"));
}

void tst_LogWindow::doubleClickSelectsTheReply_data()
{
    QTest::addColumn<QString>("inputLine");
    QTest::addColumn<QString>("selected");

    // The number at the start of the input line leads to the line that answers it: "12" must find
    // "12^running" and not stop at "112^done", which comes earlier and contains it.
    QTest::newRow("reply") << "12-exec-next" << ">12^running";
    QTest::newRow("token-note") << "7python theDumper.fetchVariables()" << "dtoken(\"7\")@0x1234";
    // A line without a number is looked up as number 0.
    QTest::newRow("no-digits") << "info threads" << ">0^done";
    // The digits inside the brackets are a time, so the number is taken from behind them.
    QTest::newRow("bracket-stamp") << "[12:34:56.789 01] 12-exec-next" << ">12^running";
    QTest::newRow("not-there") << "99-gdb-exit" << "";
}

void tst_LogWindow::doubleClickSelectsTheReply()
{
    QFETCH(QString, inputLine);
    QFETCH(QString, selected);

    LogWindow window;
    window.resize(800, 300);
    // The click goes to a position computed from the text's layout, so the window has to be on the
    // screen first.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showOutput(2, QLatin1String("112^done"));
    window.showOutput(0, QLatin1String("12-exec-next"));
    window.showOutput(2, QLatin1String("12^running"));
    window.showOutput(7, QLatin1String("token(\"7\")@0x1234"));
    window.showOutput(2, QLatin1String("0^done"));
    // One more line behind "0^done", so that its selection too can take in the line break after
    // it.
    window.showOutput(7, QLatin1String("end"));
    window.doOutput();
    window.showInput(0, QLatin1String("first line"));
    window.showInput(0, inputLine);

    QPlainTextEdit *input = inputPane(&window);
    QPlainTextEdit *combined = combinedPane(&window);
    const QPoint at = input->cursorRect(QTextCursor(input->document()->lastBlock())).center();
    QTest::mouseDClick(input->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    const QTextCursor cursor = combined->textCursor();
    if (selected.isEmpty()) {
        QVERIFY(!cursor.hasSelection());
        // The document counts its closing paragraph end as a character, so its last cursor
        // position is one less than the count.
        QCOMPARE(cursor.position(), combined->document()->characterCount() - 1);
        return;
    }
    QVERIFY(cursor.hasSelection());
    QCOMPARE(combined->document()->findBlock(cursor.selectionStart()).text(), selected);
    // QTextCursor gives a line break in a selection as a paragraph separator, not as a newline.
    QCOMPARE(cursor.selectedText(), selected + QChar(QChar::ParagraphSeparator));
}

void tst_LogWindow::channelCharacterIsHiddenAndLinesColoured_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("role");

    QTest::newRow("input") << 0 << int(Utils::Theme::Debugger_LogWindow_LogInput);
    // A role of -1 stands for a channel whose text gets no colour of its own.
    QTest::newRow("output") << 2 << -1;
    QTest::newRow("warning") << 3 << int(Utils::Theme::OutputPanes_WarningMessageTextColor);
    QTest::newRow("error") << 4 << int(Utils::Theme::OutputPanes_ErrorMessageTextColor);
    QTest::newRow("status") << 5 << int(Utils::Theme::Debugger_LogWindow_LogStatus);
    QTest::newRow("time") << 6 << int(Utils::Theme::Debugger_LogWindow_LogTime);
    QTest::newRow("misc") << 8 << -1;
}

void tst_LogWindow::channelCharacterIsHiddenAndLinesColoured()
{
    QFETCH(int, channel);
    QFETCH(int, role);
    QVERIFY(Utils::globalTheme());

    log()->showOutput(channel, QLatin1String("some text"));
    log()->doOutput();
    QPlainTextEdit *pane = combinedPane(log());
    const QTextBlock block = pane->document()->lastBlock();
    QCOMPARE(block.text(), LogWindow::charForChannel(channel) + QLatin1String("some text"));
    // The character must lead back to the channel, since a shown line holds no other mark of where
    // it came from.
    QCOMPARE(LogWindow::channelForPrefix(block.text().at(0)), channel);

    // The colouring sits in the block's layout as extra formats and leaves the text and its
    // character formats as they are.
    const QVector<QTextLayout::FormatRange> formats = block.layout()->formats();
    QTextLayout::FormatRange prefix{0, 0, {}};
    QTextLayout::FormatRange rest{0, 0, {}};
    // A range from position 0 is the channel character's; one starting later belongs to the text.
    for (const QTextLayout::FormatRange &range : formats)
        (range.start == 0 ? prefix : rest) = range;
    QCOMPARE(prefix.length, 1);
    // The character is still in the text, one point high and in the background's colour, so it
    // cannot be seen.
    QCOMPARE(prefix.format.fontPointSize(), 1.0);
    QCOMPARE(prefix.format.foreground().color(), pane->palette().color(QPalette::Base));
    if (role < 0) {
        QCOMPARE(rest.length, 0);
        return;
    }
    QCOMPARE(rest.start, 1);
    // The nine characters of "some text", without the channel character.
    QCOMPARE(rest.length, 9);
    QCOMPARE(rest.format.foreground().color(),
             Utils::globalThemeColor(Utils::Theme::Color(role)));
}

void tst_LogWindow::saveWritesThePaneText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1String("debugger.log"));
    LogWindow window;
    // A no-break space of the output is saved as one.
    window.showOutput(2, QString::fromUtf8("^done,value=\"gr\xc3\xbc\xc3\x9f\xc2\xa0x\"\n(gdb) "));
    window.showOutput(0, QLatin1String("-exec-next"));
    window.doOutput();
    auto pane = window.findChild<DebuggerPane *>(QLatin1String("DebuggerOutputPane"));
    QVERIFY(pane);

    QString title;
    // Set up before the save, because the save does not return while its file dialog is open.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        TestLib::chooseFile(qobject_cast<QFileDialog *>(dialog), path);
        dialog->accept();
    });
    QVERIFY(pane->saveContentsToFile());
    QCOMPARE(title, QLatin1String("Log File"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file has the pane's text with the channel characters but without the prompt line,
    // written as UTF-8 and with no newline at the end.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QString::fromUtf8(">^done,value=\"gr\xc3\xbc\xc3\x9f\xc2\xa0x\"\n<-exec-next"));
}

void tst_LogWindow::failedSaveAsksAgain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LogWindow window;
    window.showOutput(2, QLatin1String("^done"));
    window.doOutput();
    auto pane = window.findChild<DebuggerPane *>(QLatin1String("DebuggerInputPane"));
    QVERIFY(pane);

    // A folder that does not exist: the error box, then the file dialog
    // again, which is cancelled.
    QStringList seen;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        seen << dialog->windowTitle();
        TestLib::chooseFile(qobject_cast<QFileDialog *>(dialog),
                            dir.filePath(QLatin1String("missing/debugger.log")));
        dialog->accept();
        // Each handler arranges for the next dialog before it returns, since all three open within
        // the one call to saveContentsToFile().
        TestLib::onNextModalDialog([&](QDialog *box) {
            seen << box->windowTitle();
            box->accept();
            TestLib::onNextModalDialog([&](QDialog *again) {
                seen << again->windowTitle();
                // Cancelling is the way out: as long as a file is chosen that cannot be written,
                // the question comes again.
                again->reject();
            });
        });
    });
    QVERIFY(!pane->saveContentsToFile());
    // The order of the titles proves that the error was shown between the two file dialogs.
    QCOMPARE(seen, QStringList({"Log File", "File Error", "Log File"}));
    QVERIFY(!QFile::exists(dir.filePath(QLatin1String("missing/debugger.log"))));
}

int main(int argc, char **argv)
{
    // The tests need the plugin and its Debug mode, so they run inside the application too.
    tst_LogWindow test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_logwindow.moc"
