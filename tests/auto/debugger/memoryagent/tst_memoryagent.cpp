/*
 * Drives a MemoryAgent with a fake engine that records fetches and writes instead of performing
 * them, so a test decides when an answer arrives, if at all. Tests open viewers through
 * createBinEditor, as editor documents or separate windows, and wait until the viewer's requests
 * show up in the engine's list. They then answer with answerAll or addLazyData and compare the
 * viewer's blocks with bytes computed from the addresses. Widget signals are raised by name to
 * exercise the agent's handling directly. init makes a new engine for each run and cleanup
 * destroys it, so neither recorded requests nor agents carry over.
 */
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerservices.h>
#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>
#include <debugger/registerhandler.h>
#include <debugger/registermemoryview.h>

#include <bineditor/bineditorwidget.h>
#include <bineditor/markup.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>

#include <QPointer>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using BinEditor::BinEditorWidget;

namespace {

// Reads from a made-up memory whose bytes tell their addresses apart; the
// answers come when the test says so, as a debugger's come later.
class MemoryEngine : public TestLib::DebuggerTestEngine
{
public:
    // One recorded fetch. The token is a bare pointer that can outlive its widget, as in
    // lateAnswer, so it is only compared or handed back, never dereferenced here.
    struct Request
    {
        MemoryAgent *agent;
        QObject *token;
        quint64 address;
        quint64 length;
    };
    // One recorded write, with a byte address and the new bytes, not a block number.
    struct Change
    {
        QObject *token;
        quint64 address;
        QByteArray data;
    };

    void fetchMemory(MemoryAgent *agent, QObject *token, quint64 address,
                     quint64 length) override
    {
        // Nothing is answered here, so the requested block stays missing in the viewer until the
        // test supplies it.
        fetches.append({agent, token, address, length});
    }
    void changeMemory(MemoryAgent *, QObject *token, quint64 address,
                      const QByteArray &data) override
    {
        changes.append({token, address, data});
    }

    // Each byte is the low address byte XORed with the next one: 0x1234 gives 0x34 ^ 0x12 = 0x26.
    // Neighbouring blocks therefore differ, 0x1000 starting with 0x10 and 0x1400 with 0x14, but
    // the pattern repeats every 64 KiB. The range must not run past the top of the address space,
    // or the loop would yield nothing.
    static QByteArray bytesAt(quint64 address, quint64 length)
    {
        QByteArray bytes;
        for (quint64 a = address; a < address + length; ++a)
            bytes.append(char((a ^ (a >> 8)) & 0xff));
        return bytes;
    }

    void answerAll()
    {
        // The list is copied and emptied first, so a request raised while an answer is being
        // delivered lands in the new list and stays pending, and the loop does not walk a list
        // that is changing.
        const QList<Request> requests = fetches;
        fetches.clear();
        for (const Request &r : requests)
            r.agent->addLazyData(r.token, r.address, bytesAt(r.address, r.length));
    }

    // Start addresses of the pending requests of one viewer, in the order asked and with
    // duplicates kept; empty if it has asked for nothing since the list was last cleared.
    QList<quint64> fetchedFor(QObject *token) const
    {
        QList<quint64> addresses;
        for (const Request &r : fetches) {
            if (r.token == token)
                addresses << r.address;
        }
        return addresses;
    }

    // Requests not yet answered. Tests also clear this by hand, so that what appears afterwards
    // can only come from the step under test.
    QList<Request> fetches;
    QList<Change> changes;
};

// Null for a null widget as well as for one of another class, so callers check the result before
// using it.
BinEditorWidget *binEditor(QWidget *w)
{
    return qobject_cast<BinEditorWidget *>(w);
}

// Whether the editor holds the engine's bytes of the block at the address.
bool hasBlock(QWidget *widget, quint64 address)
{
    BinEditorWidget *w = binEditor(widget);
    // Rounds down to the block start, so any address in a block will do: 0x1234 becomes 0x1000.
    const quint64 start = address / 1024 * 1024;
    // The addresses are unsigned, so a block below the base would make the subtraction below wrap
    // to a huge block number.
    if (!w || start < w->baseAddress())
        return false;
    // Blocks are numbered from the widget's base address: with base 0x77f000, address 0x7ff000 is
    // block 0x80000 / 1024 = 512.
    return w->blockData(int((start - w->baseAddress()) / 1024))
            == MemoryEngine::bytesAt(start, 1024);
}

// One line per mark, with the address in hex and the length in decimal, so that a whole list can
// be compared at once and a mismatch is readable.
QStringList markupTexts(BinEditorWidget *w)
{
    QStringList texts;
    for (const BinEditor::Markup &m : w->markup()) {
        texts << QString("0x%1+%2 %3 %4").arg(m.address, 0, 16).arg(m.length)
                     .arg(m.color.name(), m.toolTip);
    }
    return texts;
}

} // namespace

class tst_MemoryAgent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorDocument();
    void blocksGoThroughTheEngine();
    void editsAreWrittenOnceAndOnlyOverFetchedBytes();
    void widgetRequests();
    void separateView();
    void registerView();
    void refresh_data();
    void refresh();
    void sessionEnd();
    void noViewer_data();
    void noViewer();
    void lateAnswer();
    void destroyedAgentClosesItsViewers();

private:
    // Goes through m_engine without a check, so it must not be called once the engine has been
    // reset.
    MemoryAgent *agent() const { return m_engine->memoryAgent(); }
    BinEditorWidget *openEditor(quint64 address);

    std::unique_ptr<MemoryEngine> m_engine;
};

void tst_MemoryAgent::init()
{
    m_engine = std::make_unique<MemoryEngine>();
}

// Runs after failed tests too, and after the one that has already reset the engine, where the
// reset does nothing. Breakpoints live outside the engine and have to be removed by hand, or
// widgetRequests could find more than the single one it expects.
void tst_MemoryAgent::cleanup()
{
    m_engine.reset();
    Core::EditorManager::closeAllEditors(false);
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    TestLib::closeBoxes();
}

// Opens an editor document and returns its widget, taken from the end of the agent's list, where
// new editors are added. Null means that creation failed or that the widget is not a binary
// editor.
BinEditorWidget *tst_MemoryAgent::openEditor(quint64 address)
{
    if (!agent()->createBinEditor(address) || agent()->editors().isEmpty())
        return nullptr;
    return binEditor(agent()->editors().last()->widget());
}

void tst_MemoryAgent::editorDocument()
{
    BinEditorWidget *w = openEditor(0x1000);
    QVERIFY(w);
    QCOMPARE(agent()->editors().size(), 1);
    QVERIFY(agent()->views().isEmpty());
    Core::IDocument *document = agent()->editors().first()->document();
    QCOMPARE(document->displayName(), QString("Memory at 0x1000 1"));
    QVERIFY(document->property("OpenedByDebugger").toBool());
    QVERIFY(document->isTemporary());
    QCOMPARE(Core::EditorManager::currentDocument(), document);

    // 1 MiB around the address, which cannot start below 0.
    QCOMPARE(w->baseAddress(), quint64(0));
    QCOMPARE(w->rangeSize(), 0x100000);
    QCOMPARE(w->blockSize(), 1024);
    // The cursor position is an offset from the base address; it equals the address here only
    // because the base is 0.
    QCOMPARE(w->cursorPosition(), 0x1000);
    QVERIFY(w->markup().isEmpty());
    QVERIFY(!w->isReadOnly());
    QVERIFY(w->newWindowRequestAllowed());

    // A second editor at the same place gets a title of its own; a title
    // ending in '$' is taken as the pattern it already is.
    QVERIFY(openEditor(0x1000));
    QCOMPARE(agent()->editors().last()->document()->displayName(), QString("Memory at 0x1000 2"));
    MemoryViewSetupData data;
    data.startAddress = 0x400000;
    data.title = "Layout $";
    data.flags = DebuggerEngine::MemoryReadOnly;
    QVERIFY(agent()->createBinEditor(data));
    QCOMPARE(agent()->editors().last()->document()->displayName(), QString("Layout 1"));
    w = binEditor(agent()->editors().last()->widget());
    QVERIFY(w->isReadOnly());
    // Half of the 1 MiB range lies before the address: 0x400000 - 0x80000 = 0x380000. The first
    // editor got base 0 since 0x1000 is less than that half.
    QCOMPARE(w->baseAddress(), quint64(0x380000));
}

void tst_MemoryAgent::blocksGoThroughTheEngine()
{
    BinEditorWidget *w = openEditor(0x1000);
    QVERIFY(w);
    // What the editor shows it asks for, block by block, through the engine.
    QTRY_VERIFY(m_engine->fetchedFor(w).contains(quint64(0x1000)));
    // The viewer may have asked for more blocks than the one at the cursor, so every request is
    // checked for whole, aligned blocks.
    for (const MemoryEngine::Request &r : qAsConst(m_engine->fetches)) {
        QCOMPARE(r.agent, agent());
        QCOMPARE(r.length, quint64(1024));
        QCOMPARE(r.address % 1024, quint64(0));
    }

    // Emptied so that the count below covers only the request raised by hand.
    m_engine->fetches.clear();
    // The signal carries a block number, which the agent turns into an address: base 0 + 5 * 1024
    // = 0x1400.
    QVERIFY(QMetaObject::invokeMethod(w, "dataRequested", Q_ARG(quint64, 5)));
    QCOMPARE(m_engine->fetches.size(), 1);
    QCOMPARE(m_engine->fetches.first().token, w);
    QCOMPARE(m_engine->fetches.first().address, quint64(0x1400));
    QCOMPARE(m_engine->fetches.first().length, quint64(1024));

    QVERIFY(!hasBlock(w, 0x1400));
    const QByteArray bytes = MemoryEngine::bytesAt(0x1400, 1024);
    // Delivered straight to the agent under the widget's token, which is how it finds the viewer
    // to fill.
    agent()->addLazyData(w, 0x1400, bytes);
    QVERIFY(hasBlock(w, 0x1400));
    QCOMPARE(w->blockData(5), bytes);
}

void tst_MemoryAgent::editsAreWrittenOnceAndOnlyOverFetchedBytes()
{
    BinEditorWidget *w = openEditor(0x1234);
    QVERIFY(w);
    QTRY_VERIFY(m_engine->fetchedFor(w).contains(quint64(0x1000)));

    // Before its block has come, a typed digit would overwrite a guess.
    QTest::keyClick(w, Qt::Key_A);
    QVERIFY(m_engine->changes.isEmpty());

    // Fills the block at 0x1000, which also covers 0x1234. The refused key must not have moved the
    // cursor, or the next digit would go elsewhere.
    m_engine->answerAll();
    QCOMPARE(w->cursorPosition(), 0x1234);
    QTest::keyClick(w, Qt::Key_A);
    QCOMPARE(m_engine->changes.size(), 1);
    QCOMPARE(m_engine->changes.first().token, w);
    QCOMPARE(m_engine->changes.first().address, quint64(0x1234));
    // A digit replaces one half of the byte: 0x26 becomes 0xa6 when A is typed on its upper half.
    // The lower half comes from the fetched data, which is why the block has to be there first.
    const char old = MemoryEngine::bytesAt(0x1234, 1).at(0);
    QCOMPARE(m_engine->changes.first().data, QByteArray(1, char(0xa0 | (old & 0x0f))));
}

void tst_MemoryAgent::widgetRequests()
{
    BinEditorWidget *w = openEditor(0x1000);
    QVERIFY(w);

    // A new window at an address is another editor document there.
    QVERIFY(QMetaObject::invokeMethod(w, "newWindowRequested", Q_ARG(quint64, 0x5000)));
    QCOMPARE(agent()->editors().size(), 2);
    QCOMPARE(agent()->editors().last()->document()->displayName(), QString("Memory at 0x5000 1"));
    QCOMPARE(binEditor(agent()->editors().last()->widget())->cursorPosition(), 0x5000);

    // Moving past the range re-centres only the asking editor.
    QVERIFY(QMetaObject::invokeMethod(w, "newRangeRequested", Q_ARG(quint64, 0x300000)));
    // The asked address lands in the middle again: 0x300000 - 0x80000 = 0x280000, with the cursor
    // 0x80000 past that base.
    QCOMPARE(w->baseAddress(), quint64(0x280000));
    QCOMPARE(w->cursorPosition(), 0x80000);
    QCOMPARE(binEditor(agent()->editors().last()->widget())->baseAddress(), quint64(0));

    // The address is absolute, so it reaches the breakpoint unchanged although this editor now
    // starts at 0x280000.
    QVERIFY(QMetaObject::invokeMethod(w, "addWatchpointRequested", Q_ARG(quint64, 0x1238),
                                      Q_ARG(uint, 4)));
    const Breakpoints breakpoints = breakHandler()->allBreakpoints();
    QCOMPARE(breakpoints.size(), 1);
    QCOMPARE(breakpoints.first().parameters().type, WatchpointAtAddress);
    QCOMPARE(breakpoints.first().parameters().address, quint64(0x1238));
    QCOMPARE(breakpoints.first().parameters().size, 4);
}

// With MemorySeparateView the agent makes a top-level tool window and lists it in views() instead
// of editors(). Title, position and marks come from the setup data as given.
void tst_MemoryAgent::separateView()
{
    MemoryViewSetupData data;
    data.startAddress = 0x401000;
    data.flags = DebuggerEngine::MemorySeparateView | DebuggerEngine::MemoryReadOnly;
    data.title = "Memory at Object's Address \"s\" (0x401000)";
    data.pos = QPoint(123, 45);
    MemoryMarkup mark;
    mark.address = 0x401004;
    mark.length = 4;
    mark.color = Qt::red;
    mark.toolTip = "<i>int</i> s.b at #4";
    data.markup = {mark};
    QVERIFY(agent()->createBinEditor(data));

    QVERIFY(agent()->editors().isEmpty());
    QCOMPARE(agent()->views().size(), 1);
    MemoryView *view = agent()->views().first();
    QVERIFY(!qobject_cast<RegisterMemoryView *>(view));
    QVERIFY(view->isVisible());
    QVERIFY(view->isWindow());
    QCOMPARE(view->windowType(), Qt::Tool);
    QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(view->width() >= 400);
    QCOMPARE(view->windowTitle(), data.title);
    QCOMPARE(view->pos(), QPoint(123, 45));

    BinEditorWidget *w = binEditor(view->binEditor());
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), view);
    QVERIFY(w->isReadOnly());
    QVERIFY(w->newWindowRequestAllowed());
    // 0x401000 - 0x80000 = 0x381000, the same centring as for editor documents.
    QCOMPARE(w->baseAddress(), quint64(0x381000));
    QCOMPARE(w->cursorPosition(), 0x80000);
    QCOMPARE(markupTexts(w), QStringList("0x401004+4 #ff0000 <i>int</i> s.b at #4"));
    QTRY_VERIFY(m_engine->fetchedFor(w).contains(quint64(0x401000)));

    view->close();
    // Closing deletes the window through the event loop, so the agent's list may empty only a
    // little later.
    QTRY_VERIFY(agent()->views().isEmpty());
}

void tst_MemoryAgent::registerView()
{
    RegisterHandler *registers = m_engine->registerHandler();
    Register rsp;
    rsp.name = "rsp";
    rsp.value.v.u64[0] = 0x2000;
    // The register has to be known before the window opens, as the window is compared with its
    // value right away.
    registers->updateRegister(rsp);

    MemoryViewSetupData data;
    data.startAddress = 0x2000;
    data.registerName = "rsp";
    data.flags = DebuggerEngine::MemorySeparateView | DebuggerEngine::MemoryTrackRegister;
    QVERIFY(agent()->createBinEditor(data));
    QCOMPARE(agent()->views().size(), 1);
    // Guarded, because the window is destroyed while this test still holds the pointer.
    QPointer<MemoryView> view = agent()->views().first();
    auto registerView = qobject_cast<RegisterMemoryView *>(view.data());
    QVERIFY(registerView);
    BinEditorWidget *w = binEditor(view->binEditor());
    QVERIFY(w);
    QVERIFY(!w->isReadOnly());

    // The window shows its register's place from the start.
    const QString blue = QColor(Qt::blue).lighter(150).name();
    QCOMPARE(view->windowTitle(), QString("Memory at Register \"rsp\" (0x2000)"));
    QCOMPARE(w->cursorPosition(), 0x2000);
    QCOMPARE(markupTexts(w), QStringList("0x2000+1 " + blue + " Register \"rsp\""));

    // Another register moving changes nothing.
    Register rbp;
    // Added with its initial value first and changed afterwards, so both a new register and a
    // changed one are seen to leave the window alone.
    rbp.name = "rbp";
    registers->updateRegister(rbp);
    rbp.value.v.u64[0] = 0x9000;
    registers->updateRegister(rbp);
    QCOMPARE(registerView->registerAddress(), quint64(0x2000));

    // 0x3000 is still inside the range shown from base 0, so the mark and the title follow without
    // a new base.
    rsp.value.v.u64[0] = 0x3000;
    registers->updateRegister(rsp);
    QCOMPARE(registerView->registerAddress(), quint64(0x3000));
    QCOMPARE(view->windowTitle(), QString("Memory at Register \"rsp\" (0x3000)"));
    QCOMPARE(markupTexts(w), QStringList("0x3000+1 " + blue + " Register \"rsp\""));

    // Beyond the shown range, so the window is centred anew. 0x7ff010 - 0x80000 = 0x77f010 is
    // rounded down to 0x77f000, which leaves the cursor at 0x7ff010 - 0x77f000 = 0x80010.
    rsp.value.v.u64[0] = 0x7ff010;
    registers->updateRegister(rsp);
    QCOMPARE(w->baseAddress(), quint64(0x77f000));
    QCOMPARE(w->cursorPosition(), 0x80010);
    QCOMPARE(markupTexts(w), QStringList("0x7ff010+1 " + blue + " Register \"rsp\""));

    // The same value again only reloads.
    QTRY_VERIFY(m_engine->fetchedFor(w).contains(quint64(0x7ff000)));
    // The block must be present first, as its loss is what shows the reload below.
    m_engine->answerAll();
    QVERIFY(hasBlock(w, 0x7ff000));
    registerView->setRegisterAddress(0x7ff010);
    QCOMPARE(view->windowTitle(), QString("Memory at Register \"rsp\" (0x7ff010)"));
    QVERIFY(!hasBlock(w, 0x7ff000));

    // A new register listing ends the window.
    QVERIFY(QMetaObject::invokeMethod(registers, "modelReset"));
    // The window goes away through the event loop, hence the wait.
    QTRY_VERIFY(!view);
    QVERIFY(agent()->views().isEmpty());
}

void tst_MemoryAgent::refresh_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("stack frame completed") << true;
    QTest::newRow("engine refresh") << false;
}

void tst_MemoryAgent::refresh()
{
    QFETCH(bool, byFrame);
    BinEditorWidget *editor = openEditor(0x1000);
    QVERIFY(editor);
    MemoryViewSetupData data;
    data.startAddress = 0x8000;
    data.flags = DebuggerEngine::MemorySeparateView;
    QVERIFY(agent()->createBinEditor(data));
    // The same setup is reused for a second window that tracks a register. No value for rip has
    // been set in the handler, so the window stays at the start address.
    data.flags |= DebuggerEngine::MemoryTrackRegister;
    data.registerName = "rip";
    QVERIFY(agent()->createBinEditor(data));
    QCOMPARE(agent()->views().size(), 2);
    // Views are listed in order of creation, the plain window first and the tracking one last.
    QWidget *plain = agent()->views().first()->binEditor();
    QWidget *tracking = agent()->views().last()->binEditor();
    QTRY_VERIFY(!m_engine->fetchedFor(editor).isEmpty() && !m_engine->fetchedFor(plain).isEmpty()
                && !m_engine->fetchedFor(tracking).isEmpty());
    // All three viewers need their data before the refresh, or a missing block afterwards would
    // prove nothing.
    m_engine->answerAll();
    QTRY_VERIFY(hasBlock(tracking, 0x8000) && hasBlock(plain, 0x8000)
                && hasBlock(editor, 0x1000));
    // From here on, a request in the list means that a viewer was reloaded.
    m_engine->fetches.clear();

    if (byFrame)
        emit m_engine->stackFrameCompleted();
    else
        m_engine->refreshMemoryViews();
    // Register windows reload when their register moves, not at every stop.
    QVERIFY(!hasBlock(editor, 0x1000));
    QVERIFY(!hasBlock(plain, 0x8000));
    QVERIFY(hasBlock(tracking, 0x8000));
    QTRY_VERIFY(m_engine->fetchedFor(editor).contains(quint64(0x1000))
                && m_engine->fetchedFor(plain).contains(quint64(0x8000)));
    // Checked after the other two have asked again, so the tracking window has had the same chance
    // to do so.
    QVERIFY(m_engine->fetchedFor(tracking).isEmpty());
}

// When the session ends, editor documents stay open with their contents but become read-only and
// are cut off from the engine, while separate windows go on asking it.
void tst_MemoryAgent::sessionEnd()
{
    BinEditorWidget *editor = openEditor(0x1000);
    QVERIFY(editor);
    MemoryViewSetupData data;
    data.startAddress = 0x8000;
    data.flags = DebuggerEngine::MemorySeparateView;
    QVERIFY(agent()->createBinEditor(data));
    QWidget *view = agent()->views().first()->binEditor();
    QTRY_VERIFY(!m_engine->fetchedFor(editor).isEmpty());
    // With its block loaded, the editor would accept a typed digit, so the missing write below is
    // due to the end of the session and not to missing data.
    m_engine->answerAll();

    // Reaching the end state is what tells the agent.
    m_engine->setState(Debugger::DebuggerFinished, true);
    QVERIFY(editor->isReadOnly());
    QCOMPARE(agent()->editors().size(), 1);

    m_engine->fetches.clear();
    // Raising the signals by hand bypasses the widget's read-only state, so this shows that the
    // agent no longer passes them on.
    QVERIFY(QMetaObject::invokeMethod(editor, "dataRequested", Q_ARG(quint64, 7)));
    QVERIFY(QMetaObject::invokeMethod(editor, "dataChanged", Q_ARG(quint64, 0x1000),
                                      Q_ARG(QByteArray, QByteArray("x"))));
    QVERIFY(m_engine->fetches.isEmpty());
    QVERIFY(m_engine->changes.isEmpty());
    editor->setCursorPosition(0x1000);
    QTest::keyClick(editor, Qt::Key_B);
    QVERIFY(m_engine->changes.isEmpty());

    // Separate windows stay connected.
    QVERIFY(QMetaObject::invokeMethod(view, "dataRequested", Q_ARG(quint64, 7)));
    // Block 7 from base 0 is 7 * 1024 = 0x1c00.
    QCOMPARE(m_engine->fetchedFor(view), QList<quint64>({0x1c00}));
}

void tst_MemoryAgent::noViewer_data()
{
    QTest::addColumn<bool>("withFactory");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QStringList>("assertions");

    const unsigned separate = DebuggerEngine::MemorySeparateView;
    QTest::newRow("no factory, window") << false << separate << QStringList();
    QTest::newRow("no factory, register window")
        << false << (separate | DebuggerEngine::MemoryTrackRegister) << QStringList();
    // Tracking needs a separate window. Without that flag the agent refuses even though a factory
    // exists, and reports the failed condition as a soft assertion with exactly this text.
    QTest::newRow("register without window")
        << true << unsigned(DebuggerEngine::MemoryTrackRegister)
        << QStringList("!(data.flags & DebuggerEngine::MemoryTrackRegister)");
}

void tst_MemoryAgent::noViewer()
{
    QFETCH(bool, withFactory);
    QFETCH(unsigned, flags);
    QFETCH(QStringList, assertions);

    QObject *factory = ExtensionSystem::PluginManager::objectByClassName(
        "BinEditor::BinEditorWidgetFactory");
    QVERIFY(factory);
    // Only taken out of the plugin manager's pool, not deleted, so the same object can go back in.
    if (!withFactory)
        ExtensionSystem::PluginManager::removeObject(factory);
    MemoryViewSetupData data;
    data.startAddress = 0x1000;
    data.flags = flags;
    data.registerName = "rsp";
    TestLib::MessageLog log;
    const bool made = agent()->createBinEditor(data);
    // Restored before the first check, since a failing QVERIFY leaves the function at once and
    // later tests would find no factory.
    if (!withFactory)
        ExtensionSystem::PluginManager::addObject(factory);

    QVERIFY(!made);
    QCOMPARE(log.softAssertions(), assertions);
    QVERIFY(agent()->editors().isEmpty());
    QVERIFY(agent()->views().isEmpty());
    QMessageBox *box = TestLib::visibleBox("No Memory Viewer Available");
    // Shown, not run: the call has returned with the box still up.
    QVERIFY(box);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->text(), QString("The memory contents cannot be shown as no viewer plugin "
                                  "for binary data has been loaded."));
}

void tst_MemoryAgent::lateAnswer()
{
    BinEditorWidget *w = openEditor(0x1000);
    QVERIFY(w);
    QTRY_VERIFY(!m_engine->fetchedFor(w).isEmpty());
    QPointer<QWidget> guard(w);
    Core::EditorManager::closeDocuments({agent()->editors().first()->document()}, false);
    // The widget has to be gone before the answers are delivered, so that their tokens really
    // refer to a dead viewer.
    QTRY_VERIFY(!guard);
    QVERIFY(agent()->editors().isEmpty());

    // The engine answers for the closed editor, and for an object that
    // never was a viewer: both are dropped.
    QObject stranger;
    // Counted now, because answerAll empties the list.
    const int answers = m_engine->fetches.size();
    TestLib::MessageLog log;
    m_engine->answerAll();
    agent()->addLazyData(&stranger, 0x1000, MemoryEngine::bytesAt(0x1000, 1024));
    // Each dropped answer logs one soft assertion with the text "w": three pending requests plus
    // the stranger would give four entries.
    QCOMPARE(log.softAssertions(), QStringList(QVector<QString>(answers + 1, "w").toList()));
}

void tst_MemoryAgent::destroyedAgentClosesItsViewers()
{
    BinEditorWidget *w = openEditor(0x1000);
    QVERIFY(w);
    // Typed into, so a document that asked before closing would ask now.
    QTRY_VERIFY(m_engine->fetchedFor(w).contains(quint64(0x1000)));
    m_engine->answerAll();
    QVERIFY(hasBlock(w, 0x1000));
    QTest::keyClick(w, Qt::Key_C);
    QCOMPARE(m_engine->changes.size(), 1);
    QPointer<Core::IEditor> editor = agent()->editors().first();
    MemoryViewSetupData data;
    data.flags = DebuggerEngine::MemorySeparateView;
    QVERIFY(agent()->createBinEditor(data));
    QPointer<MemoryView> view = agent()->views().first();

    // The agent goes with the engine, and its editor and window must follow without being closed
    // by the test.
    m_engine.reset();
    QTRY_VERIFY(!editor && !view);
    // The edited document must not have brought up a question on the way.
    QVERIFY(TestLib::visibleBoxTexts().isEmpty());
}

// The tests need a running application with its plugin manager and editors, so they are started
// inside it and not through QTEST_MAIN. The test object can be built beforehand because its engine
// is null until init runs.
int main(int argc, char **argv)
{
    tst_MemoryAgent test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_memoryagent.moc"
