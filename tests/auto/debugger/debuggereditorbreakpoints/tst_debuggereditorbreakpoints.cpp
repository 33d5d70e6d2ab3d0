/*
 * Checks how breakpoints are set, removed and edited from a text editor's margin, context menu and
 * cursor, inside the running application. A test opens a real file through openEditor(), sends a
 * request through the widget's signals or straight to dd, and then reads the result from the
 * application's one break handler. A LineEngine takes the place of a real debugger engine where
 * menu entries depend on the engine's state and capabilities, and logs the calls it gets. Handler,
 * settings and current engine are shared by the whole application, so they are put back around
 * each test.
 */
#include <debugger/breakhandler.h>
#include <debugger/breaktreeview.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>

#include <core/editormanager/editormanager.h>
#include <cplusplus/snapshot.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/savedaction.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

namespace {

// Records the two line operations the test engine leaves out.
class LineEngine : public DebuggerTestEngine
{
public:
    void executeRunToLine(const ContextData &data) override
    { calls << QString("executeRunToLine %1:%2").arg(data.fileName).arg(data.lineNumber); }
    void executeJumpToLine(const ContextData &data) override
    { calls << QString("executeJumpToLine %1:%2").arg(data.fileName).arg(data.lineNumber); }
};

// The handler belongs to the application, not to the test, and dd must be set before this is
// called. initTestCase() checks that.
BreakHandler *handler()
{
    return dd->m_breakHandler;
}

// Separators come out as "--", so one list comparison covers the texts, their order and the
// grouping of a menu.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QString("--") : action->text());
    return texts;
}

// Needs the exact text and returns null if no entry has it, so callers check the result before
// triggering it.
QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The slots run in the live application and not on a fresh instance, so whatever a test leaves
// behind would be seen by the next one.
class tst_DebuggerEditorBreakpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void marginClicksToggle();
    void shiftClickSetsNothing();
    void mouseClickInMargin();
    void fullPathSetting_data();
    void fullPathSetting();
    void toggleAtCursor();
    void invalidLocationNeverReachesModel();

    void menuWithoutBreakpoint();
    void menuOfExistingBreakpoint();
    void disassemblerLineByAddress();

    void tracepointDialog_data();
    void tracepointDialog();

    void engineEntries_data();
    void engineEntries();
    void engineEntriesCallCurrentEngine();
    void functionOfTheLine();

private:
    TextEditor::TextEditorWidget *openEditor(const QString &text,
                                             const QString &suffix = QString("txt"));

    QTemporaryDir m_dir;
    // Path of the file opened last. It changes with every openEditor() call.
    QString m_path;
    // Must not be destroyed while dd still has it as the current engine.
    std::unique_ptr<LineEngine> m_engine;
};

void tst_DebuggerEditorBreakpoints::initTestCase()
{
    // A failure here makes QtTest skip all tests, which would otherwise go through a null dd.
    QVERIFY(m_dir.isValid());
    QVERIFY(dd);
    QVERIFY(handler());
}

void tst_DebuggerEditorBreakpoints::init()
{
    // Cleared here as well as in cleanup(), because the first test may find breakpoints or a
    // setting that the application itself loaded.
    handler()->clear();
    settingAction(BreakpointsFullPath)->setValue(false);
}

void tst_DebuggerEditorBreakpoints::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    // dd has to let go of the engine before the next line deletes it, or it would be left with a
    // dangling pointer.
    dd->switchToEngine(nullptr);
    m_engine.reset();
    handler()->clear();
    settingAction(BreakpointsFullPath)->setValue(false);
}

TextEditor::TextEditorWidget *tst_DebuggerEditorBreakpoints::openEditor(const QString &text,
                                                                      const QString &suffix)
{
    // The counter runs on across tests, so no path is used twice and a breakpoint or document of
    // an earlier test cannot match a new file.
    static int count = 0;
    // The suffix goes in last, so a placeholder inside it is not replaced: the suffix "%2.txt"
    // gives a name such as "file7.%2.txt".
    m_path = m_dir.filePath(QString("file%1.%2").arg(++count).arg(suffix));
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(text.toUtf8());
    // Closing writes the buffered text to disk before the editor reads the file.
    file.close();
    if (!Core::EditorManager::openEditor(m_path))
        return nullptr;
    // Null is returned when the file cannot be written or opened, or when the current editor is
    // not a text editor, so callers verify the widget first.
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    return editor ? editor->editorWidget() : nullptr;
}

void tst_DebuggerEditorBreakpoints::marginClicksToggle()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\nd\n");
    QVERIFY(widget);
    // Through the widget's signal: the opened editor is wired up.
    emit widget->markRequested(widget, 3, TextEditor::PlainMarkRequest);
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    const BreakpointParameters first = handler()->allBreakpoints().first().parameters();
    QCOMPARE(first.type, BreakpointByFileAndLine);
    QCOMPARE(first.fileName, m_path);
    QCOMPARE(first.lineNumber, 3);
    QVERIFY(!first.tracepoint);
    // The id is copied now, since the breakpoint itself is removed by the next click.
    const BreakpointModelId firstId = handler()->allBreakpoints().first().id();

    emit widget->markRequested(widget, 3, TextEditor::PlainMarkRequest);
    QTRY_VERIFY(handler()->allBreakpoints().isEmpty()); // deleted from the event loop

    emit widget->markRequested(widget, 3, TextEditor::PlainMarkRequest);
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    // Numbers of removed breakpoints are not given out again: if the first was 5, the one set
    // after its removal is 6.
    QCOMPARE(handler()->allBreakpoints().first().id().majorPart(), firstId.majorPart() + 1);
}

void tst_DebuggerEditorBreakpoints::shiftClickSetsNothing()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\n");
    QVERIFY(widget);
    emit widget->markRequested(widget, 2, TextEditor::ShiftMarkRequest);
    QVERIFY(handler()->allBreakpoints().isEmpty());
    // Past the document's end there is no place either.
    dd->onMarginClicked(widget, 0, TextEditor::PlainMarkRequest);
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

void tst_DebuggerEditorBreakpoints::mouseClickInMargin()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\nd\n");
    QVERIFY(widget);
    // The position below is worked out from the widget's geometry, which is dependable only after
    // the window has been laid out and exposed.
    widget->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget->window()));
    QWidget *margin = widget->extraArea();
    QVERIFY(margin && margin->isVisible());
    // The third line's middle, in the margin's leftmost column.
    const QTextBlock block = widget->document()->findBlockByNumber(2);
    QRect rect = widget->cursorRect(QTextCursor(block));
    // cursorRect() is in viewport coordinates, while the click needs margin coordinates. Both
    // widgets are brought to the margin's parent: with the line's middle at y 40 in the viewport,
    // and viewport and margin both 5 below the parent's top, the result is 40 + 5 - 5 = 40.
    const QPoint at(1, widget->viewport()->mapTo(margin->parentWidget(), rect.center()).y()
                           - margin->y());
    // A real mouse event takes the whole way through the margin's own handling, which the tests
    // that emit the signal leave out.
    QTest::mouseClick(margin, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    QCOMPARE(handler()->allBreakpoints().first().lineNumber(), 3);
}

void tst_DebuggerEditorBreakpoints::fullPathSetting_data()
{
    QTest::addColumn<bool>("on");
    // The enum travels as an int because a column's type has to be known to Qt's meta-type system.
    QTest::addColumn<int>("usage");
    QTest::newRow("on") << true << int(UseFullPath);
    QTest::newRow("off") << false << int(UseEngineDefault);
}

void tst_DebuggerEditorBreakpoints::fullPathSetting()
{
    QFETCH(bool, on);
    QFETCH(int, usage);
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\n");
    QVERIFY(widget);
    // The setting must be changed before the click, since the new breakpoint takes its path usage
    // from it when it is made.
    settingAction(BreakpointsFullPath)->setValue(on);
    dd->onMarginClicked(widget, 1, TextEditor::PlainMarkRequest);
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    QCOMPARE(int(handler()->allBreakpoints().first().parameters().pathUsage), usage);
}

void tst_DebuggerEditorBreakpoints::toggleAtCursor()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\n");
    QVERIFY(widget);
    widget->setTextCursor(QTextCursor(widget->document()->findBlockByNumber(1)));
    dd->toggleBreakpointAtCursor();
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    QCOMPARE(handler()->allBreakpoints().first().lineNumber(), 2);
    dd->toggleBreakpointAtCursor();
    QTRY_VERIFY(handler()->allBreakpoints().isEmpty()); // deleted from the event loop

    Core::EditorManager::closeAllEditors(false);
    // ignoreMessage() does more than silence the output: the test fails if the message does not
    // come. It is therefore the check that the call ends at the soft assert when no text editor is
    // current, and it has to stand before the call.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"textEditor\""));
    dd->toggleBreakpointAtCursor();
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

void tst_DebuggerEditorBreakpoints::invalidLocationNeverReachesModel()
{
    // The pattern is a regular expression, so the parentheses of the asserted condition are
    // escaped. A default ContextData names neither a line nor an address, and must be turned away
    // before it becomes a breakpoint.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"location.isValid\\(\\)\""));
    dd->toggleBreakpointAt(ContextData(), "message");
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

void tst_DebuggerEditorBreakpoints::menuWithoutBreakpoint()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\n");
    QVERIFY(widget);
    QMenu menu;
    // The menu is compared right after the signal, so its entries have to be added while the
    // signal is being sent.
    emit widget->markContextMenuRequested(widget, 2, &menu);
    QCOMPARE(actionTexts(menu), QStringList({"Set Breakpoint at Line 2",
                                             "Set Message Tracepoint at Line 2..."}));
    QVERIFY(menu.actions().at(0)->isEnabled());
    menu.actions().at(0)->trigger();
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    QCOMPARE(handler()->allBreakpoints().first().lineNumber(), 2);

    // A line that stands for no place: the entries are there, but off.
    QMenu nowhere;
    dd->fillMarginContextMenu(widget, 0, &nowhere);
    QCOMPARE(actionTexts(nowhere), QStringList({"Set Breakpoint at Line 0",
                                                "Set Message Tracepoint at Line 0..."}));
    QVERIFY(!nowhere.actions().at(0)->isEnabled());
    QVERIFY(!nowhere.actions().at(1)->isEnabled());
}

void tst_DebuggerEditorBreakpoints::menuOfExistingBreakpoint()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\nc\n");
    QVERIFY(widget);
    dd->onMarginClicked(widget, 3, TextEditor::PlainMarkRequest);
    const Breakpoint breakpoint = handler()->allBreakpoints().value(0);
    QVERIFY(breakpoint.isValid());
    // Taken while the breakpoint exists, because the menu texts compared below are built from it.
    const QString id = breakpoint.id().toString();

    // While the hook is set, the Edit entry reports its breakpoint here. The function captures
    // nothing and passes the major id on as a property of the application object.
    BreakTreeView::setEditBreakpointHook([](const Breakpoint &bp, QWidget *) {
        QVERIFY(bp.isValid());
        qApp->setProperty("editedBreakpoint", bp.id().majorPart());
    });
    // Clears a value left from before, so the comparison below can succeed only if the hook was
    // called now.
    qApp->setProperty("editedBreakpoint", QVariant());

    {
        QMenu menu;
        dd->fillMarginContextMenu(widget, 3, &menu);
        QCOMPARE(actionTexts(menu), QStringList({"Remove Breakpoint " + id,
                                                 "Disable Breakpoint " + id,
                                                 "Edit Breakpoint " + id + "..."}));
        menu.actions().at(1)->trigger();
        QVERIFY(!breakpoint.isEnabled());
        menu.actions().at(2)->trigger();
        QCOMPARE(qApp->property("editedBreakpoint").toInt(), breakpoint.id().majorPart());
    }
    // The hook is static and would otherwise stay in force for later tests.
    BreakTreeView::setEditBreakpointHook(nullptr);

    // A menu's texts are settled when it is filled, so a new one is needed to see the entry change
    // from Disable to Enable.
    QMenu menu;
    dd->fillMarginContextMenu(widget, 3, &menu);
    QCOMPARE(menu.actions().at(1)->text(), "Enable Breakpoint " + id);
    menu.actions().at(1)->trigger();
    QVERIFY(breakpoint.isEnabled());

    // Gone before the entry is used: the remembered handle does nothing.
    QMenu stale;
    dd->fillMarginContextMenu(widget, 3, &stale);
    menu.actions().at(0)->trigger();
    QTRY_VERIFY(handler()->allBreakpoints().isEmpty()); // deleted from the event loop
    dd->onMarginClicked(widget, 3, TextEditor::PlainMarkRequest);
    stale.actions().at(0)->trigger();
    stale.actions().at(1)->trigger();
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    QVERIFY(handler()->allBreakpoints().first().isEnabled());
}

void tst_DebuggerEditorBreakpoints::disassemblerLineByAddress()
{
    TextEditor::TextEditorWidget *widget = openEditor("Dump of main:\n"
                                                      "  0x401000 <+0>: push %rbp\n"
                                                      "0x40100a  <+0x000a>        ret\n");
    QVERIFY(widget);
    // This property makes the margin treat lines as disassembly. The address at the start of the
    // third line, 0x40100a, then takes the place of file and line.
    widget->textDocument()->setProperty("DisassemblerView", true);

    QMenu menu;
    dd->fillMarginContextMenu(widget, 3, &menu);
    QCOMPARE(actionTexts(menu), QStringList({"Set Breakpoint at 0x40100a",
                                             "Set Message Tracepoint at 0x40100a..."}));
    menu.actions().at(0)->trigger();
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    const BreakpointParameters parameters = handler()->allBreakpoints().first().parameters();
    QCOMPARE(parameters.type, BreakpointByAddress);
    QCOMPARE(parameters.address, quint64(0x40100a));
    // A breakpoint by address carries no file, even though the text it was set from is an open
    // file.
    QVERIFY(parameters.fileName.isEmpty());

    // The address breakpoint is found again: its menu names it, a click removes it.
    QMenu again;
    dd->fillMarginContextMenu(widget, 3, &again);
    // value(0) gives null for an empty menu, so a missing entry ends in a failed comparison and
    // not in a crash.
    QCOMPARE(again.actions().value(0) ? again.actions().at(0)->text() : QString(),
             "Remove Breakpoint " + handler()->allBreakpoints().first().id().toString());
    dd->onMarginClicked(widget, 3, TextEditor::PlainMarkRequest);
    QTRY_VERIFY(handler()->allBreakpoints().isEmpty()); // deleted from the event loop
}

void tst_DebuggerEditorBreakpoints::tracepointDialog_data()
{
    QTest::addColumn<bool>("byAddress");
    QTest::addColumn<QString>("typed");     // null: the proposal as it stands
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("message");   // empty: nothing set

    // FILE stands for the name of the opened file, which is not known until openEditor() has
    // numbered it.
    QTest::newRow("proposal by line") << false << QString() << true << true << "FILE:2 () hit";
    QTest::newRow("proposal by address") << true << QString() << true << true << "0x40100a hit";
    QTest::newRow("own text") << false << "value changed" << true << true << "value changed";
    QTest::newRow("empty text") << false << "" << true << true << "";
    QTest::newRow("cancelled") << false << "kept" << true << false << "";
    // A message must stay on one line: with a line feed, a carriage return or a nul in it, OK is
    // expected to be disabled.
    QTest::newRow("line feed") << false << "a\nb" << false << false << "";
    QTest::newRow("carriage return") << false << "a\rb" << false << false << "";
    // The nul is added as a QChar because a plain string literal would be read only up to it.
    QTest::newRow("nul") << false << QString("a") + QChar(0) + "b" << false << false << "";
}

void tst_DebuggerEditorBreakpoints::tracepointDialog()
{
    QFETCH(bool, byAddress);
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    QFETCH(bool, accept);
    QFETCH(QString, message);

    // A placeholder in the file name stays in the proposal as it is.
    TextEditor::TextEditorWidget *widget = openEditor(
        byAddress ? "x\nx\n0x40100a  <+0x000a>        ret\n" : "int a;\nint b;\n",
        byAddress ? "txt" : "%2.txt");
    QVERIFY(widget);
    const int line = byAddress ? 3 : 2;
    if (byAddress)
        widget->textDocument()->setProperty("DisassemblerView", true);
    // Done after openEditor(), which sets m_path: "FILE:2 () hit" becomes, for example,
    // "file7.%2.txt:2 () hit". The parentheses stay empty because a text file has no function to
    // name.
    message.replace("FILE", QFileInfo(m_path).fileName());

    struct Seen
    {
        bool shown = false;
        QString title;
        QString label;
        QString proposal;
        int width = 0;
        bool okEnabled = false;
        Qt::WindowFlags flags;
    };
    // The callback only records, and the checks come after the dialog has closed. A failing check
    // inside would return from the callback and leave the modal dialog open. The shared pointer
    // keeps the record alive for as long as either side needs it.
    auto seen = QSharedPointer<Seen>::create();
    // Has to be registered before the entry is triggered, because trigger() blocks while the modal
    // dialog is open.
    TestLib::onNextModalDialog([seen, typed, accept](QDialog *dialog) {
        auto input = qobject_cast<QInputDialog *>(dialog);
        // Some other dialog is closed at once so that trigger() can return. The test then fails
        // because shown is still false.
        if (!input) {
            dialog->reject();
            return;
        }
        seen->shown = true;
        seen->title = input->windowTitle();
        seen->label = input->labelText();
        // Read before the text is replaced, so it is the proposal and not what the row types.
        seen->proposal = input->textValue();
        seen->width = input->width();
        seen->flags = input->windowFlags();
        if (!typed.isNull())
            input->setTextValue(typed);
        QPushButton *ok = input->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Read after typing, as the text decides whether OK is enabled.
        seen->okEnabled = ok->isEnabled();
        // Clicking a disabled button does nothing and the dialog would stay open, so the rows that
        // expect OK to be disabled have accept set to false.
        if (accept)
            ok->click();
        else
            input->reject();
    });

    QMenu menu;
    dd->fillMarginContextMenu(widget, line, &menu);
    // The tracepoint entry follows the plain breakpoint entry. value() gives null if the menu is
    // shorter than that.
    QAction *trace = menu.actions().value(1);
    QVERIFY(trace);
    trace->trigger();

    QVERIFY(seen->shown);
    QCOMPARE(seen->title, QString("Add Message Tracepoint"));
    QCOMPARE(seen->label, QString("Message:"));
    QCOMPARE(seen->width, 600);
    QVERIFY(!(seen->flags & Qt::WindowContextHelpButtonHint));
    QCOMPARE(seen->okEnabled, okEnabled);
    if (typed.isNull())
        QCOMPARE(seen->proposal, message);

    if (message.isEmpty()) {
        QVERIFY(handler()->allBreakpoints().isEmpty());
        return;
    }
    QCOMPARE(handler()->allBreakpoints().size(), 1);
    const BreakpointParameters parameters = handler()->allBreakpoints().first().parameters();
    QVERIFY(parameters.tracepoint);
    QCOMPARE(parameters.message, message);
    QCOMPARE(parameters.type, byAddress ? BreakpointByAddress : BreakpointByFileAndLine);
}

void tst_DebuggerEditorBreakpoints::engineEntries_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<QStringList>("entries");

    // These two entries are expected in every row, whatever the engine can do.
    const QStringList set = {"Set Breakpoint at Line 2", "Set Message Tracepoint at Line 2..."};
    // The rows with a single bit show which entry it brings: 0x800000 the run entry and 0x40 the
    // jump entry. 0x8 adds nothing here, because the opened file has no function to disassemble.
    QTest::newRow("stopped, all") << int(InferiorStopOk) << (0x800000u | 0x40u | 0x8u)
        << set + QStringList({"--", "Run to Line 2", "Jump to Line 2"});
    QTest::newRow("stopped, run to only") << int(InferiorStopOk) << 0x800000u
        << set + QStringList({"--", "Run to Line 2"});
    QTest::newRow("stopped, jump to only") << int(InferiorStopOk) << 0x40u
        << set + QStringList({"--", "Jump to Line 2"});
    // The separator depends on the stopped state alone, so it appears even if no engine entry
    // follows it.
    QTest::newRow("stopped, none") << int(InferiorStopOk) << 0u << set + QStringList("--");
    // Full capabilities do not help while the engine is not stopped: neither the separator nor an
    // engine entry is added.
    QTest::newRow("running") << int(InferiorRunOk) << (0x800000u | 0x40u | 0x8u) << set;
    QTest::newRow("not ready") << int(DebuggerNotReady) << (0x800000u | 0x40u | 0x8u) << set;
}

void tst_DebuggerEditorBreakpoints::engineEntries()
{
    QFETCH(int, state);
    QFETCH(unsigned, capabilities);
    QFETCH(QStringList, entries);
    // No C++ function in a text file: never a disassemble entry.
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\n");
    QVERIFY(widget);
    m_engine = std::make_unique<LineEngine>();
    // Capabilities and state are looked at when the menu is filled, so both are set before that.
    m_engine->setCapabilities(capabilities);
    m_engine->setState(DebuggerState(state));
    dd->switchToEngine(m_engine.get());

    QMenu menu;
    dd->fillMarginContextMenu(widget, 2, &menu);
    QCOMPARE(actionTexts(menu), entries);
}

void tst_DebuggerEditorBreakpoints::engineEntriesCallCurrentEngine()
{
    TextEditor::TextEditorWidget *widget = openEditor("a\nb\n");
    QVERIFY(widget);
    m_engine = std::make_unique<LineEngine>();
    m_engine->setCapabilities(0x800000u | 0x40u);
    m_engine->setState(InferiorStopOk);
    dd->switchToEngine(m_engine.get());

    QMenu menu;
    dd->fillMarginContextMenu(widget, 2, &menu);
    QAction *runTo = actionNamed(menu, "Run to Line 2");
    QAction *jumpTo = actionNamed(menu, "Jump to Line 2");
    QVERIFY(runTo && jumpTo);
    // Drops anything logged while the engine was made current and the menu filled, so the list
    // holds just the two triggered calls.
    m_engine->calls.clear();
    runTo->trigger();
    jumpTo->trigger();
    QCOMPARE(m_engine->calls, QStringList({"executeRunToLine " + m_path + ":2",
                                           "executeJumpToLine " + m_path + ":2"}));

    // The engine current when triggered is the one asked.
    LineEngine other;
    other.setState(InferiorStopOk);
    dd->switchToEngine(&other);
    m_engine->calls.clear();
    other.calls.clear();
    runTo->trigger();
    // The logs are copied and the checks put off until the first engine is current again. A
    // failing check returns at once, and would destroy the second engine while dd still used it.
    const QStringList otherCalls = other.calls;
    const QStringList firstCalls = m_engine->calls;
    dd->switchToEngine(m_engine.get());
    QVERIFY(firstCalls.isEmpty());
    QCOMPARE(otherCalls, QStringList("executeRunToLine " + m_path + ":2"));
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

void tst_DebuggerEditorBreakpoints::functionOfTheLine()
{
    TextEditor::TextEditorWidget *widget = openEditor("int work()\n{\n    return 1;\n}\n",
                                                      "cpp");
    QVERIFY(widget);
    // The function's name comes from the parsed code model. The future reports the end of parsing,
    // but the document may reach the snapshot only through the event loop, so the test goes on to
    // wait for that too.
    CppTools::CppModelManager::instance()->updateSourceFiles({m_path}).waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(CppTools::CppModelManager::instance()->snapshot().document(m_path),
                             10000);

    m_engine = std::make_unique<LineEngine>();
    m_engine->setCapabilities(0x8);
    m_engine->setState(InferiorStopOk);
    dd->switchToEngine(m_engine.get());
    QMenu menu;
    dd->fillMarginContextMenu(widget, 3, &menu);
    QAction *disassemble = actionNamed(menu, "Disassemble Function \"work\"");
    QVERIFY2(disassemble, qPrintable(actionTexts(menu).join('|')));
    m_engine->calls.clear();
    disassemble->trigger();
    QCOMPARE(m_engine->calls, QStringList("openDisassemblerView work"));

    // The proposed tracepoint text names the function too.
    auto proposal = QSharedPointer<QString>::create();
    // The proposal is noted and the dialog rejected, so no tracepoint may remain. If the dialog is
    // not an input dialog the text stays empty and the comparison below fails.
    TestLib::onNextModalDialog([proposal](QDialog *dialog) {
        if (auto input = qobject_cast<QInputDialog *>(dialog))
            *proposal = input->textValue();
        dialog->reject();
    });
    menu.actions().at(1)->trigger();
    QCOMPARE(*proposal, QFileInfo(m_path).fileName() + ":3 work() hit");
    QVERIFY(handler()->allBreakpoints().isEmpty());
}

// QTEST_MAIN would supply a bare QApplication, while these tests need the application's plugins
// and dd. The test object outlives the run, and its result becomes the exit code.
int main(int argc, char **argv)
{
    tst_DebuggerEditorBreakpoints test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggereditorbreakpoints.moc"
