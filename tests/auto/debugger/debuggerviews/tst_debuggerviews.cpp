/*
 * Checks the debugger's log window, breakpoint, snapshot and watch views and the locals window
 * through their public calls, without running a debugger. Each test builds its own window or view
 * on the stack, feeds it text, model rows or signals and reads back what the panes or the model
 * show. Log output and the switch to the locals arrive only through the event loop, so those
 * checks poll with the QTRY macros, while the command pane is read at once. Fresh settings in a
 * temporary directory surround each test, and hooks that a test installs globally have to be taken
 * out again before it ends.
 */
#include <debugger/breakhandler.h>
#include <debugger/breaktreeview.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/localsandexpressionswindow.h>
#include <debugger/logwindow.h>
#include <debugger/snapshothandler.h>
#include <debugger/snapshottreeview.h>
#include <debugger/separatedview.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>
#include <debugger/watchtreeview.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/savedaction.h>

#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Debugger::Internal;
using ExtensionSystem::PluginManager;

class tst_DebuggerViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before, and cleanup() after, each test function and also each data row,
    // so rows can't influence one another through settings.
    void init();
    void cleanup();

    void outputLinesCarryTheChannelPrefix_data();
    void outputLinesCarryTheChannelPrefix();
    void outputDropsPromptsAndSplitsLines();
    void outputCutsOverlongLines_data();
    void outputCutsOverlongLines();
    void outputIsBatched();
    void timeStampsPrecedeOutputAndInput();
    void inputGoesToTheCommandPane();
    void undoHistoryIsDropped();
    void cursorReachesBothPanes();

    void editBreakpointGoesToTheHookForValidHandles();
    void activatedSnapshotRowShowsItsEngine();
    void showLocalsWaitsForTheEventLoop();
    void watchViewShowsTheRootOfItsType_data();
    void watchViewShowsTheRootOfItsType();
    void largeBacklogArrivesWholeInPieces();

private:
    // Searches the window's whole child tree by object name and returns null if no text pane has
    // that name.
    static QPlainTextEdit *pane(LogWindow &log, const char *name)
    {
        return log.findChild<QPlainTextEdit *>(QLatin1String(name));
    }

    // Members are destroyed in reverse order: debugger settings first, then the directory, then
    // the plugin manager. cleanup() keeps to the same sequence.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DebuggerSettings> m_debuggerSettings;
};

void tst_DebuggerViews::initTestCase()
{
    // Redirects the standard paths to Qt's test locations, so the user's real configuration is
    // left alone. It comes before the plugin manager is created, in case that looks up a path.
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_DebuggerViews::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The ini file lies in this test's own directory, so a value saved by one test is not found by
    // the next.
    PluginManager::setSettings(
        new QSettings(m_dir->filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    m_debuggerSettings.reset(new DebuggerSettings);
    setDebuggerSettings(m_debuggerSettings.get());
}

void tst_DebuggerViews::cleanup()
{
    // The directory goes last because the registered settings object refers to a file inside it.
    m_debuggerSettings.reset();
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_DebuggerViews::outputLinesCarryTheChannelPrefix_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("expected");

    // The first character of the expected text stands for the channel: 2 gives '>', 3 gives 'w'.
    // Channel 12 gets a blank, just like channel 1.
    QTest::newRow("input") << 0 << "<text";
    QTest::newRow("misc") << 1 << " text";
    QTest::newRow("output") << 2 << ">text";
    QTest::newRow("warning") << 3 << "wtext";
    QTest::newRow("error") << 4 << "etext";
    QTest::newRow("status") << 5 << "stext";
    QTest::newRow("time") << 6 << "ttext";
    QTest::newRow("debug") << 7 << "dtext";
    QTest::newRow("statusbar") << 12 << " text";
}

void tst_DebuggerViews::outputLinesCarryTheChannelPrefix()
{
    QFETCH(int, channel);
    QFETCH(QString, expected);

    LogWindow log;
    log.showOutput(channel, QLatin1String("text"));
    // Output is queued first, so the comparison has to poll; comparing right away would see an
    // empty pane.
    QTRY_COMPARE(log.outputContents(), expected);
}

void tst_DebuggerViews::outputDropsPromptsAndSplitsLines()
{
    LogWindow log;
    log.showOutput(2, QString());
    // A line that is only the prompt vanishes, but a prompt followed by text stays: "(gdb) x"
    // becomes ">(gdb) x". The empty line between x and last is kept as a bare ">", and the final
    // newline adds no further line. The empty string sent before leaves no trace.
    log.showOutput(2, QLatin1String("first\n(gdb) \n(gdb) x\n\nlast\n"));
    log.showOutput(0, QLatin1String("(gdb) "));
    log.showOutput(0, QLatin1String("-exec-run"));
    QTRY_COMPARE(log.outputContents(),
                 QLatin1String(">first\n>(gdb) x\n>\n>last\n<-exec-run"));
    // Channel 0 passed to showOutput() stays in the output pane with a '<' prefix; only
    // showInput() fills the command pane.
    QCOMPARE(log.inputContents(), QString());
}

void tst_DebuggerViews::outputCutsOverlongLines_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cut");

    // The limit is 30000 characters of text without the prefix, so a line of exactly 30000 passes
    // whole and 30001 loses one character.
    QTest::newRow("at-limit") << 30000 << false;
    QTest::newRow("one-over") << 30001 << true;
    QTest::newRow("far-over") << 100000 << true;
}

void tst_DebuggerViews::outputCutsOverlongLines()
{
    QFETCH(int, length);
    QFETCH(bool, cut);

    LogWindow log;
    // The second line shows that cutting ends at the newline: whatever follows an overlong line
    // still appears in full.
    log.showOutput(2, QString(length, QLatin1Char('x')) + QLatin1String("\nnext"));
    const QString kept = QLatin1Char('>') + QString(qMin(length, 30000), QLatin1Char('x'));
    const QString expected = kept + (cut ? QLatin1String(" [...] <cut off>\n") : QLatin1String("\n"))
            + QLatin1String(">next");
    QTRY_COMPARE(log.outputContents(), expected);
}

void tst_DebuggerViews::outputIsBatched()
{
    LogWindow log;
    QPlainTextEdit *output = pane(log, "DebuggerOutputPane");
    QVERIFY(output);
    int changes = 0;
    // Counts document updates rather than lines, which tells one joint insertion from two separate
    // ones.
    connect(output->document(), &QTextDocument::contentsChanged, this, [&changes] { ++changes; });

    log.showOutput(2, QLatin1String("one"));
    log.showOutput(3, QLatin1String("two"));
    QVERIFY(log.outputContents().isEmpty());
    // The lines wait for the window's batch timer, not the next event.
    const QList<QTimer *> timers = log.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    // Only direct children were collected, which leaves out timers inside the panes. The iterator
    // found here is used again below, so the list has to stay alive and unchanged.
    const auto armed = std::find_if(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
        return timer->isActive() && timer->isSingleShot()
                && timer->interval() == LogWindow::OutputBatchInterval;
    });
    QVERIFY(armed != timers.cend());

    QTRY_COMPARE(log.outputContents(), QLatin1String(">one\nwtwo"));
    QVERIFY(!(*armed)->isActive());
    // Two calls on different channels ended up in a single document change.
    QCOMPARE(changes, 1);

    log.showOutput(2, QLatin1String("three"));
    QTRY_COMPARE(log.outputContents(), QLatin1String(">one\nwtwo\n>three"));
}

void tst_DebuggerViews::timeStampsPrecedeOutputAndInput()
{
    // No need to switch this back, since init() creates new debugger settings for the next test.
    settingAction(LogTimeStamps)->setValue(true);
    // A stamp of a later millisecond says how long it has been.
    const QRegularExpression stamp(
            QLatin1String("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d( \\[\\d+ms\\])?$"));

    LogWindow log;
    log.showOutput(2, QLatin1String("a\nb"));
    log.showOutput(2, QLatin1String("~\"console\""));
    QTRY_VERIFY(!log.outputContents().isEmpty());
    const QStringList lines = log.outputContents().split(QLatin1Char('\n'));
    // One stamp plus a, b and the console record make four lines, so both calls share a single
    // stamp.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith(QLatin1Char('t')));
    QVERIFY2(stamp.match(lines.at(0).mid(1)).hasMatch(), qPrintable(lines.at(0)));
    QCOMPARE(lines.mid(1), QStringList({">a", ">b", ">~\"console\""}));

    // The command pane is filled synchronously, and its stamp lacks the 't' that marks one in the
    // output pane.
    log.showInput(0, QLatin1String("-exec-next"));
    const QStringList input = log.inputContents().split(QLatin1Char('\n'));
    QCOMPARE(input.size(), 2);
    QVERIFY2(stamp.match(input.at(0)).hasMatch(), qPrintable(input.at(0)));
    QCOMPARE(input.at(1), QLatin1String("-exec-next"));
}

void tst_DebuggerViews::inputGoesToTheCommandPane()
{
    LogWindow log;
    log.showInput(0, QLatin1String("-break-list"));
    // The channel leaves no mark in the command pane: 7 would show as 'd' in the output pane, but
    // here the text stands alone.
    log.showInput(7, QLatin1String("bt"));
    QCOMPARE(log.inputContents(), QLatin1String("-break-list\nbt"));
    QCoreApplication::processEvents();
    QVERIFY(log.outputContents().isEmpty());
}

void tst_DebuggerViews::undoHistoryIsDropped()
{
    LogWindow log;
    log.showInput(0, QLatin1String("info threads"));
    log.showOutput(2, QLatin1String("done"));
    QTRY_VERIFY(!log.outputContents().isEmpty());
    QPlainTextEdit *input = pane(log, "DebuggerInputPane");
    QPlainTextEdit *output = pane(log, "DebuggerOutputPane");
    QVERIFY(input && output);
    // Both panes must have something to undo beforehand, or the checks after the reset would prove
    // nothing.
    QVERIFY(input->document()->isUndoAvailable());
    QVERIFY(output->document()->isUndoAvailable());

    log.resetUndoHistory();
    QVERIFY(!input->document()->isUndoAvailable());
    QVERIFY(!output->document()->isUndoAvailable());
    QCOMPARE(log.inputContents(), QLatin1String("info threads"));
}

void tst_DebuggerViews::cursorReachesBothPanes()
{
    LogWindow log;
    log.setCursor(Qt::WaitCursor);
    QCOMPARE(log.cursor().shape(), Qt::WaitCursor);
    // A text pane's viewport has a cursor of its own, so a wait cursor set on the window alone
    // would not show over the text.
    QCOMPARE(pane(log, "DebuggerInputPane")->viewport()->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(pane(log, "DebuggerOutputPane")->viewport()->cursor().shape(), Qt::WaitCursor);

    log.setCursor(Qt::ArrowCursor);
    QCOMPARE(pane(log, "DebuggerOutputPane")->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void tst_DebuggerViews::editBreakpointGoesToTheHookForValidHandles()
{
    // Being static, the list can be used by a lambda without captures. It also outlives the
    // function, hence the clearing.
    static QList<QPair<quint64, QWidget *>> edits;
    edits.clear();
    BreakTreeView::setEditBreakpointHook([](const Breakpoint &bp, QWidget *parent) {
        edits.append({bp.parameters().address, parent});
    });

    BreakHandler handler;
    BreakpointParameters parameters(BreakpointByAddress);
    parameters.address = 0x4000;
    handler.appendBreakpoint(parameters);
    const Breakpoint bp = handler.breakpointAtAddress(0x4000);
    QVERIFY(bp.isValid());

    QWidget parent;
    // A default constructed handle is invalid and must not reach the hook.
    BreakTreeView::editBreakpoint(Breakpoint(), &parent);
    QVERIFY(edits.isEmpty());
    BreakTreeView::editBreakpoint(bp, &parent);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.first().first, quint64(0x4000));
    QCOMPARE(edits.first().second, &parent);

    BreakTreeView::setEditBreakpointHook(nullptr);
    // With the hook gone, the same valid breakpoint adds no further record.
    BreakTreeView::editBreakpoint(bp, &parent);
    QCOMPARE(edits.size(), 1);
}

void tst_DebuggerViews::activatedSnapshotRowShowsItsEngine()
{
    QList<DebuggerEngine *> shown;
    SnapshotHandler::setShowEngineHook([&shown](DebuggerEngine *engine, bool refresh) {
        // Calls without refresh are ignored, so the list below also proves that activation asks
        // for a refresh.
        if (refresh)
            shown.append(engine);
    });

    SnapshotHandler handler;
    DebuggerRunParameters parameters;
    parameters.displayName = QLatin1String("first");
    DebuggerEngine first(parameters);
    parameters.displayName = QLatin1String("second");
    DebuggerEngine second(parameters);
    handler.appendSnapshot(&first);
    handler.appendSnapshot(&second);

    SnapshotTreeView view(&handler);
    QCOMPARE(view.snapshotHandler(), &handler);
    view.setModel(&handler);
    // Column 1 is used on purpose: the row alone selects the engine.
    emit view.activated(handler.index(0, 1));
    QCOMPARE(handler.currentIndex(), 0);
    QCOMPARE(shown, QList<DebuggerEngine *>({&first}));

    view.rowActivated(QModelIndex());
    QCOMPARE(shown.size(), 1);
    // The hook holds a reference to the local list and must not outlive this function.
    SnapshotHandler::setShowEngineHook({});
}

void tst_DebuggerViews::showLocalsWaitsForTheEventLoop()
{
    // Created without parents; the window adopts them, as the ancestor check shows, and so deletes
    // them with itself.
    auto locals = new WatchTreeView(LocalsType);
    auto inspector = new WatchTreeView(InspectType);
    auto returnView = new WatchTreeView(ReturnType);
    auto watchers = new WatchTreeView(WatchersType);
    LocalsAndExpressionsWindow window(locals, inspector, returnView, watchers);
    for (QWidget *w : {static_cast<QWidget *>(locals), static_cast<QWidget *>(inspector),
                       static_cast<QWidget *>(returnView), static_cast<QWidget *>(watchers)})
        QVERIFY(window.isAncestorOf(w));
    // The inspector until a stop shows the locals.
    QVERIFY(!window.showsLocals());

    window.setShowLocals(true);
    // The request has not taken effect yet; the switch happens once events are processed.
    QVERIFY(!window.showsLocals());
    QTRY_VERIFY(window.showsLocals());

    window.setShowLocals(false);
    QTRY_VERIFY(!window.showsLocals());
}

void tst_DebuggerViews::largeBacklogArrivesWholeInPieces()
{
    LogWindow log;
    QPlainTextEdit *output = pane(log, "DebuggerOutputPane");
    int changes = 0;
    connect(output->document(), &QTextDocument::contentsChanged, this, [&changes] { ++changes; });

    QStringList expected;
    for (int i = 0; i < 10000; ++i) {
        const QString line = QString::fromLatin1("line %1 of a long listing").arg(i);
        log.showOutput(2, line);
        expected.append(QLatin1Char('>') + line);
    }
    // Each line is one text block, so the count reaches 10000 only when the whole backlog is in.
    // The wait is raised to 30 seconds for slow machines.
    QTRY_COMPARE_WITH_TIMEOUT(output->document()->blockCount(), 10000, 30000);
    QCOMPARE(log.outputContents(), expected.join(QLatin1Char('\n')));
    // More than one document change means the backlog was inserted in portions, unlike the two
    // short lines in outputIsBatched().
    QVERIFY2(changes > 1, QByteArray::number(changes));
}

void tst_DebuggerViews::watchViewShowsTheRootOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("iname");

    QTest::newRow("locals") << int(LocalsType) << "local";
    QTest::newRow("inspector") << int(InspectType) << "inspect";
    QTest::newRow("watchers") << int(WatchersType) << "watch";
    QTest::newRow("return") << int(ReturnType) << "return";
}

void tst_DebuggerViews::watchViewShowsTheRootOfItsType()
{
    QFETCH(int, type);
    QFETCH(QString, iname);

    WatchHandler handler;
    WatchTreeView view(static_cast<WatchType>(type));
    QCOMPARE(int(view.type()), type);
    view.setModel(handler.model());
    QCOMPARE(view.rootIndex().data(ItemINameRole).toString(), iname);

    // Adding an expression changes the model, but the view must stay on the root it chose in
    // setModel().
    handler.addWatcher(QLatin1String("x + 1"));
    QCOMPARE(view.rootIndex().data(ItemINameRole).toString(), iname);

    view.setModel(nullptr);
    QVERIFY(!view.rootIndex().isValid());
}

QTEST_MAIN(tst_DebuggerViews)

#include "tst_debuggerviews.moc"
