/*
 * Drives the stack, source files and threads views through context menus, dialogs and activated
 * signals, and checks what reaches a recording engine, the clipboard or a file on disk. Before
 * each test or data row, init() enters a fresh temporary directory and calls makeEngine(), which
 * builds an engine with four frames and shows a stack view on its model. A test then gestures at a
 * view and compares what the engine noted. Dialogs open and close within useContextMenu(), so a
 * DialogCatcher has to exist before that call. The global dd and the settings outlive a test, so
 * cleanup() puts them back.
 */
#include <debugger/debuggercapabilities.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/sourcefileshandler.h>
#include <debugger/sourcefilestreeview.h>
#include <debugger/stackhandler.h>
#include <debugger/stacktreeview.h>
#include <debugger/threadshandler.h>
#include <debugger/threadstreeview.h>

#include <utils/savedaction.h>

#include <testlib/contextmenu.h>
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::DialogCatcher;
using TestLib::useContextMenu;

namespace {

// Every bit is set, so a check for any single capability in the mask succeeds.
const unsigned AllCapabilities = 0xFFFFFFFFu;

// Notes the gestures' engine calls with what they carry.
class ViewTestEngine : public TestLib::DebuggerTestEngine
{
public:
    // The mask decides which optional entries the stack menu offers; 0 leaves just the fixed ones.
    explicit ViewTestEngine(unsigned capabilities)
        : DebuggerTestEngine(DebuggerRunParameters(), capabilities)
    {}

    // These three calls carry structured data, so it is kept whole and compared field by field.
    // The simpler calls below become text in the inherited list calls.
    QList<MemoryViewSetupData> memoryViews;
    QList<Location> disassemblerViews;
    QList<Location> gotoLocations;

    // The overrides only record and never call the base. The tests match the text exactly, so
    // activating frame 2 must give "activateFrame 2".
    void activateFrame(int index) override { calls << QString("activateFrame %1").arg(index); }
    void reloadFullStack() override { calls << "reloadFullStack"; }
    void loadStackSymbols() override { calls << "loadStackSymbols"; }
    void loadExtraQmlFrames() override { calls << "loadExtraQmlFrames"; }
    void selectThread(ThreadId id) override { calls << QString("selectThread %1").arg(id.raw()); }
    void openMemoryView(const MemoryViewSetupData &data) override { memoryViews << data; }
    void openDisassemblerView(const Location &location) override
    { disassemblerViews << location; }
    void gotoLocation(const Location &location) override { gotoLocations << location; }
};

// Builds one frame. The module is "app" for all of them, which the at-frame disassembler rows
// expect to get back.
StackFrame frame(int level, const QString &function, const QString &file, int line,
                 quint64 address, bool usable)
{
    StackFrame frame;
    frame.level = QByteArray::number(level);
    frame.function = function;
    frame.file = file;
    frame.module = "app";
    frame.line = line;
    frame.address = address;
    frame.usable = usable;
    return frame;
}

// Frame 3 is main at 0x401000; frame 1 has no debug information.
StackFrames fourFrames()
{
    // List position and level agree, so the tests use a view row as the frame number. Frame 1
    // shows its missing debug information three ways: no file, line -1 and usable false.
    return {frame(0, "leaf", "/src/leaf.cpp", 7, 0x401230, true),
            frame(1, "memcpy", QString(), -1, 0x7f0010, false),
            frame(2, "helper", "/src/helper.cpp", 30, 0x401100, true),
            frame(3, "main", "/src/main.cpp", 12, 0x401000, true)};
}

// Types the name into the dialog's name field, as a user does.
void chooseFile(QFileDialog *dialog, const QString &fileName)
{
    // Finds the field by the object name it has in Qt's own widget dialog; a native dialog has no
    // such child.
    auto edit = dialog->findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(edit);
    edit->setText(fileName);
}

// Returns a marker text for a file that cannot be opened, so that a missing file is not mistaken
// for one that was written but is empty.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString("<unreadable>");
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

// Qt Test finds the tests among the private slots. A slot ending in _data fills the table for the
// test of the same name, which then runs once per row, with init() and cleanup() around each run.
class tst_StackViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stackMenuEntries_data();
    void stackMenuEntries();
    void memoryEditorAtFrame();
    void disassemblerEntries_data();
    void disassemblerEntries();
    void engineEntries_data();
    void engineEntries();
    void stackDepthSettingReloadsFullStack();
    void activatingRowsCallsTheEngine();
    void saveTaskFile_data();
    void saveTaskFile();
    void saveTaskFileAsksAgainWhenTheFileCannotOpen();
    void saveTaskFileReportsAFailedWrite();
    void copyContents();
    void addressColumnFollowsSetting();

    void sourceFileActivationOpensTheCellsName_data();
    void sourceFileActivationOpensTheCellsName();
    void sourceFileMenu_data();
    void sourceFileMenu();

    void threadsMenu();

private:
    void makeEngine(unsigned capabilities);
    QPoint rowCenter(QAbstractItemView *view, int row, int column = 0) const;
    QPoint emptySpace(QAbstractItemView *view) const;
    template <typename View> View *showView(View *view, QAbstractItemModel *model);

    // The views show models taken from m_engine and do not own them, so a view has to be destroyed
    // before the engine is.
    std::unique_ptr<ViewTestEngine> m_engine;
    std::unique_ptr<StackTreeView> m_stack;
    std::unique_ptr<SourceFilesTreeView> m_sources;
    std::unique_ptr<ThreadsTreeView> m_threads;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The directory the process started in, which cleanup() returns to.
    QString m_workingDir;
};

// Checks what init() and cleanup() use without a check of their own. If this slot fails, Qt Test
// runs none of the tests.
void tst_StackViews::initTestCase()
{
    QVERIFY(dd);
    QVERIFY(settingAction(UseAddressInStackView));
    // Read here, before the first init() changes the current directory.
    m_workingDir = QDir::currentPath();
}

void tst_StackViews::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The save dialog's preselected name is compared with stack.tasks in this directory, so the
    // process has to be in it before a test opens the dialog.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Has to precede makeEngine(): a stack view takes the visibility of its address column from
    // this setting when it is given its model.
    settingAction(UseAddressInStackView)->setValue(false);
    makeEngine(AllCapabilities);
}

// Runs after failed tests too, so it assumes nothing about how far the test got; resetting an
// empty pointer does nothing.
void tst_StackViews::cleanup()
{
    // A test that stopped at a failed check may have left a warning open, which the next test
    // would count as its own.
    TestLib::closeBoxes();
    // The order matters: first the views, which show the engine's models, then dd's pointer to the
    // engine, and only then the engine itself.
    m_stack.reset();
    m_sources.reset();
    m_threads.reset();
    dd->switchToEngine(nullptr);
    m_engine.reset();
    settingAction(UseAddressInStackView)->setValue(false);
    // Leaves the temporary directory before it is removed, since some platforms refuse to delete
    // the current directory.
    QDir::setCurrent(m_workingDir);
    m_dir.reset();
}

// Replaces the current engine and stack view. init() calls it for every test, and
// stackMenuEntries() again with the row's own capabilities. It leaves m_sources and m_threads
// alone, so call it before either is made for the old engine.
void tst_StackViews::makeEngine(unsigned capabilities)
{
    // The assignment to m_engine below frees the old engine, so neither the old view nor dd may
    // refer to it by then.
    m_stack.reset();
    dd->switchToEngine(nullptr);
    m_engine = std::make_unique<ViewTestEngine>(capabilities);
    m_engine->setState(InferiorStopOk, true);
    m_engine->stackHandler()->setFrames(fourFrames());
    dd->switchToEngine(m_engine.get());
    // The view is created without a parent, so m_stack is its sole owner.
    m_stack.reset(showView(new StackTreeView, m_engine->stackModel()));
}

// Returns the view it was given with its own type, so a caller can create, show and store it in
// one expression. The size leaves blank space below the few rows used here, which emptySpace()
// depends on. A view that is not exposed in time gives a warning only, and the test goes on.
template <typename View>
View *tst_StackViews::showView(View *view, QAbstractItemModel *model)
{
    view->setModel(model);
    view->resize(800, 400);
    view->show();
    if (!QTest::qWaitForWindowExposed(view))
        qWarning("view not exposed");
    return view;
}

// The point is in viewport coordinates. The row has to exist and be laid out, as visualRect() is
// empty for an invalid index.
QPoint tst_StackViews::rowCenter(QAbstractItemView *view, int row, int column) const
{
    return view->visualRect(view->model()->index(row, column)).center();
}

// A point 5 pixels in from the lower left corner of the viewport. It hits no row as long as the
// rows do not fill the view's height.
QPoint tst_StackViews::emptySpace(QAbstractItemView *view) const
{
    return QPoint(5, view->viewport()->height() - 5);
}

// In the expected lists "--" stands for a separator and a leading "-" for a disabled entry. Row -1
// means a click on empty space.
void tst_StackViews::stackMenuEntries_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");

    // The entries in head and tail appear whatever the capabilities are; those that depend on them
    // come in between, in a fixed order.
    const QStringList head = {"Reload Full Stack", "Copy Contents to Clipboard",
                              "Save as Task File..."};
    const QStringList tail = {"--", "Use Tooltips in Stack View when Debugging", "--",
                              "Configure Debugger..."};

    QTest::newRow("every-capability-on-main")
        << AllCapabilities << 3
        << head + QStringList({"Create Full Backtrace", "Load QML Stack",
                               "Open Memory Editor at 0x401000",
                               "Open Disassembler at 0x401000",
                               "Open Disassembler at Address...", "Disassemble Function...",
                               "Try to Load Unknown Symbols",
                               "Show Address Data in Stack View when Debugging"})
               + tail;
    // Outside the rows the frame is a default one: no address to go to.
    QTest::newRow("memory-and-disassembler-outside-rows")
        << (MemoryViewCapability | DisassemblerCapability) << -1
        << head + QStringList({"-Open Memory Editor", "-Open Disassembler",
                               "Open Disassembler at Address...", "Disassemble Function..."})
               + tail;
    // Row 4 is the "<More>" row of a stack that can grow: no frame either.
    QTest::newRow("more-row")
        << (MemoryViewCapability | DisassemblerCapability) << 4
        << head + QStringList({"-Open Memory Editor", "-Open Disassembler",
                               "Open Disassembler at Address...", "Disassemble Function..."})
               + tail;
    // The u suffix matters: Qt Test requires a value to have the type its column was added with,
    // here unsigned.
    QTest::newRow("no-capability") << 0u << 3 << head + tail;
    // Three capabilities that are not neighbours in the full menu, which shows that the entries
    // between them drop out without leaving gaps or extra separators.
    QTest::newRow("backtrace-symbols-address-data")
        << (FullBacktraceCapability | LoadUnknownSymbolsCapability | AddressDataCapability) << 0
        << head + QStringList({"Create Full Backtrace", "Try to Load Unknown Symbols",
                               "Show Address Data in Stack View when Debugging"})
               + tail;
    QTest::newRow("qml-only") << QmlStackCapability << 0
                              << head + QStringList({"Load QML Stack"}) + tail;
}

void tst_StackViews::stackMenuEntries()
{
    QFETCH(unsigned, capabilities);
    QFETCH(int, row);
    QFETCH(QStringList, expected);

    // Replaces the engine init() made, because the row brings its own capabilities.
    makeEngine(capabilities);
    if (row == 4) {
        // The second argument marks the stack as able to grow. The four frames then get a "<More>"
        // row after them, so the count is 5 and that row has index 4.
        m_engine->stackHandler()->setFrames(fourFrames(), true);
        QCOMPARE(m_stack->model()->rowCount(), 5);
    }
    // Enabled by the plugin while a stack can grow; not under test here.
    settingAction(ReloadFullStack)->setEnabled(true);
    const QPoint pos = row >= 0 ? rowCenter(m_stack.get(), row) : emptySpace(m_stack.get());
    // No entry is named, so the menu is only read and nothing in it is triggered.
    QCOMPARE(useContextMenu(m_stack.get(), pos), expected);
}

// Clicks in column 1 of main's row: the address comes from the row's frame and not from the
// clicked cell.
void tst_StackViews::memoryEditorAtFrame()
{
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 3, 1),
                   "Open Memory Editor at 0x401000");
    QCOMPARE(m_engine->memoryViews.size(), 1);
    const MemoryViewSetupData data = m_engine->memoryViews.first();
    QCOMPARE(data.title, QString("Memory at Frame #3 (main) 0x401000"));
    QCOMPARE(data.startAddress, quint64(0x401000));
    // The fields from here to pos have to stay at their neutral values: no flags, parent, register
    // or position.
    QCOMPARE(data.flags, 0u);
    QVERIFY(!data.parent);
    QVERIFY(data.registerName.isEmpty());
    QCOMPARE(data.pos, QPoint(0, 0));
    // A single markup covers one byte, the frame's own address, and its tooltip names the frame as
    // the title does, but without the address.
    QCOMPARE(data.markup.size(), 1);
    QCOMPARE(data.markup.first().address, quint64(0x401000));
    QCOMPARE(data.markup.first().length, quint64(1));
    QCOMPARE(data.markup.first().color, QColor(Qt::blue).lighter(150));
    QCOMPARE(data.markup.first().toolTip, QString("Frame #3 (main)"));
}

// A null "typed" means that the entry opens no dialog. Where "opened" is false, the columns after
// it are fillers, because the test returns before it reads them.
void tst_StackViews::disassemblerEntries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");     // into the dialog; "<cancel>" rejects it
    QTest::addColumn<QString>("preset");    // what the dialog showed first
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("debugInfo");

    // Everything in the location comes from frame 2, and its usable flag arrives as debugInfo. The
    // next row shows the same for a frame that is not usable.
    QTest::newRow("at-frame") << 2 << "Open Disassembler at 0x401100" << QString() << QString()
                              << true << "helper" << "app" << "/src/helper.cpp" << 30
                              << quint64(0x401100) << true << true;
    QTest::newRow("at-frame-without-debug-info")
        << 1 << "Open Disassembler at 0x7f0010" << QString() << QString() << true << "memcpy"
        << "app" << QString() << -1 << quint64(0x7f0010) << true << false;
    // The dialog proposes the address of the clicked frame, 0x401000, but the typed 0x1234 wins.
    // The location then carries an address alone: no function, module or file, line -1 and no
    // marker.
    QTest::newRow("at-address-preset") << 3 << "Open Disassembler at Address..." << "0x1234"
                                       << "0x401000" << true << QString() << QString()
                                       << QString() << -1 << quint64(0x1234) << false << true;
    QTest::newRow("at-address-outside-rows") << -1 << "Open Disassembler at Address..."
                                             << "0x1000" << "" << true << QString() << QString()
                                             << QString() << -1 << quint64(0x1000) << false
                                             << true;
    QTest::newRow("at-address-cancelled") << 3 << "Open Disassembler at Address..."
                                          << "<cancel>" << "0x401000" << false << QString()
                                          << QString() << QString() << -1 << quint64(0) << false
                                          << false;
    // Only the first "!" separates module from function: "libfoo.so!fn!x" becomes module
    // "libfoo.so" and function "fn!x". Without a "!", as in the next row, the module stays empty.
    QTest::newRow("function-in-module") << 0 << "Disassemble Function..." << "libfoo.so!fn!x"
                                        << "" << true << "fn!x" << "libfoo.so" << QString()
                                        << 42 << quint64(0) << true << false;
    QTest::newRow("function") << 0 << "Disassemble Function..." << "fn" << "" << true << "fn"
                              << QString() << QString() << 42 << quint64(0) << true << false;
    QTest::newRow("function-empty") << 0 << "Disassemble Function..." << "" << "" << false
                                    << QString() << QString() << QString() << -1 << quint64(0)
                                    << false << false;
    QTest::newRow("function-cancelled") << 0 << "Disassemble Function..." << "<cancel>" << ""
                                        << false << QString() << QString() << QString() << -1
                                        << quint64(0) << false << false;
}

void tst_StackViews::disassemblerEntries()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, preset);
    QFETCH(bool, opened);
    QFETCH(QString, function);
    QFETCH(QString, module);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(quint64, address);
    QFETCH(bool, marker);
    QFETCH(bool, debugInfo);

    QString shown;
    QString title;
    // Runs while the dialog is open, inside useContextMenu(). Title and preset are copied out
    // here, before the text is replaced and the dialog closed. A dialog without a line edit is
    // rejected, so that it cannot block the test.
    DialogCatcher catcher([&](QDialog *dialog) {
        auto edit = dialog->findChild<QLineEdit *>();
        if (!edit || typed == "<cancel>") {
            dialog->reject();
            return;
        }
        title = dialog->windowTitle();
        shown = edit->text();
        edit->setText(typed);
        dialog->accept();
    });
    const QPoint pos = row >= 0 ? rowCenter(m_stack.get(), row) : emptySpace(m_stack.get());
    useContextMenu(m_stack.get(), pos, entry);

    // Tests isNull() and not isEmpty(), so a row that types an empty text still requires its one
    // dialog.
    if (!typed.isNull()) {
        QCOMPARE(catcher.titles.size(), 1);
        // On a cancel the catcher returns before it fills shown and title, so there is nothing to
        // compare.
        if (typed != "<cancel>")
            QCOMPARE(shown, preset);
    }
    if (entry == "Disassemble Function..." && typed != "<cancel>") {
        QCOMPARE(title, QString("Disassemble Function"));
    }
    QCOMPARE(m_engine->disassemblerViews.size(), opened ? 1 : 0);
    // Without a location the list is empty, and first() must not be called on it.
    if (!opened)
        return;
    const Location location = m_engine->disassemblerViews.first();
    QCOMPARE(location.functionName(), function);
    QCOMPARE(location.from(), module);
    QCOMPARE(location.fileName(), file);
    QCOMPARE(location.lineNumber(), line);
    QCOMPARE(location.address(), address);
    QCOMPARE(location.needsMarker(), marker);
    QCOMPARE(location.hasDebugInfo(), debugInfo);
}

void tst_StackViews::engineEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("call");

    QTest::newRow("reload-full-stack") << "Reload Full Stack" << "reloadFullStack";
    QTest::newRow("load-symbols") << "Try to Load Unknown Symbols" << "loadStackSymbols";
    QTest::newRow("load-qml-stack") << "Load QML Stack" << "loadExtraQmlFrames";
}

// Looks for the call among those recorded, so further calls do not fail the test; on failure the
// message lists what was recorded.
void tst_StackViews::engineEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, call);

    // A disabled entry could not be triggered, and the reload row needs this one.
    settingAction(ReloadFullStack)->setEnabled(true);
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), entry);
    QVERIFY2(m_engine->calls.contains(call), qPrintable(m_engine->calls.join(", ")));
}

// The engine current when the setting changes reloads, not the one the view
// had when it was made.
void tst_StackViews::stackDepthSettingReloadsFullStack()
{
    // The stack view stays on m_engine's model while dd points to this second engine, so the two
    // checks below can tell which of them the setting reaches.
    auto other = std::make_unique<ViewTestEngine>(0);
    dd->switchToEngine(other.get());
    settingAction(MaximalStackDepth)->trigger();
    QVERIFY(other->calls.contains("reloadFullStack"));
    QVERIFY(!m_engine->calls.contains("reloadFullStack"));
    // other is freed when the function returns, so dd must be pointed away from it first.
    dd->switchToEngine(m_engine.get());
}

void tst_StackViews::activatingRowsCallsTheEngine()
{
    // Emitting the signal directly avoids depending on whether the platform activates on a single
    // or a double click.
    emit m_stack->activated(m_stack->model()->index(2, 1));
    QCOMPARE(m_engine->calls, QStringList({"activateFrame 2"}));

    Threads threads;
    for (qint64 id : {7, 12}) {
        ThreadData data;
        data.id = ThreadId(id);
        data.name = QString("worker-%1").arg(id);
        threads << data;
    }
    m_engine->threadsHandler()->setThreads(threads);
    m_threads.reset(showView(new ThreadsTreeView, m_engine->threadsModel()));
    QCOMPARE(m_threads->model()->rowCount(), 2);
    const QModelIndex second = m_threads->model()->index(1, ThreadsHandler::NameColumn);
    emit m_threads->activated(second);
    // The order of the thread rows is not assumed: the expected id is read from the activated row
    // itself. The check after it makes sure that this id is one of the two that were set, and not
    // some default both sides agree on.
    QCOMPARE(m_engine->calls.last(),
             QString("selectThread %1").arg(second.data(Qt::UserRole).toLongLong()));
    QVERIFY(m_engine->calls.last() == "selectThread 7"
            || m_engine->calls.last() == "selectThread 12");
}

void tst_StackViews::saveTaskFile_data()
{
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("expected");

    // Each line holds file, line number, the word "stack" and a description, separated by tabs.
    // Frame 1 is not usable and is skipped, but the others keep their own numbers: #0, #2, #3.
    QTest::newRow("usable-frames-only")
        << true
        << "/src/leaf.cpp\t7\tstack\tFrame #0\n/src/helper.cpp\t30\tstack\tFrame #2\n"
           "/src/main.cpp\t12\tstack\tFrame #3\n";
    // The file is still created and stays empty; readAll() would return its marker text if it were
    // missing.
    QTest::newRow("no-frame-with-debug-information") << false << QString();
}

void tst_StackViews::saveTaskFile()
{
    QFETCH(bool, usable);
    QFETCH(QString, expected);

    if (!usable) {
        StackFrames frames = fourFrames();
        for (StackFrame &frame : frames)
            frame.usable = false;
        m_engine->stackHandler()->setFrames(frames);
    }
    QString preselected;
    const QString target = m_dir->filePath("out.tasks");
    DialogCatcher catcher([&](QDialog *dialog) {
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        if (!fileDialog) {
            dialog->reject();
            return;
        }
        // Read before chooseFile() replaces the name.
        preselected = fileDialog->selectedFiles().value(0);
        chooseFile(fileDialog, target);
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog *>(fileDialog)->accept();
    });
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), "Save as Task File...");
    QCOMPARE(catcher.titles.size(), 1);
    // Both sides are made absolute, so a relative preselection is resolved against the current
    // directory that init() set.
    QCOMPARE(QFileInfo(preselected).absoluteFilePath(),
             QFileInfo(m_dir->filePath("stack.tasks")).absoluteFilePath());
    QCOMPARE(readAll(target), expected);
}

void tst_StackViews::saveTaskFileAsksAgainWhenTheFileCannotOpen()
{
    // The directory "missing" is never created, so opening a file in it for writing fails.
    const QString blocked = m_dir->filePath("missing/out.tasks");
    const QString target = m_dir->filePath("out.tasks");
    int fileDialogs = 0;
    QStringList warnings;
    DialogCatcher catcher([&](QDialog *dialog) {
        // The warning does not block; it is read with the next dialog.
        if (qobject_cast<QMessageBox *>(dialog))
            return;
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(fileDialog);
        // The count picks the answer: the first dialog gets the blocked path, the second a
        // writable one, and any later one is cancelled, so a dialog that keeps coming back cannot
        // loop forever.
        ++fileDialogs;
        if (fileDialogs == 1) {
            chooseFile(fileDialog, blocked);
            static_cast<QDialog *>(fileDialog)->accept();
        } else if (fileDialogs == 2) {
            // The warning stands beside the dialog that asks again.
            warnings = TestLib::visibleBoxTexts();
            chooseFile(fileDialog, target);
            static_cast<QDialog *>(fileDialog)->accept();
        } else {
            fileDialog->reject();
        }
    });
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), "Save as Task File...");
    QCOMPARE(fileDialogs, 2);
    QCOMPARE(warnings.size(), 1);
    // Only the start is compared, because the reason after the last colon depends on the system.
    QVERIFY2(warnings.first().startsWith(
                 QString("Cannot Open Task File: Cannot open \"%1\": ")
                     .arg(QDir::toNativeSeparators(blocked))),
             qPrintable(warnings.first()));
    TestLib::closeBoxes();
    QVERIFY(!QFile::exists(blocked));
    QVERIFY(readAll(target).startsWith("/src/leaf.cpp\t7\tstack\tFrame #0\n"));

    // Cancelling writes nothing.
    QFile::remove(target);
    // The catcher counts on from here, so the next dialog is number 3 and gets cancelled.
    fileDialogs = 2;
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), "Save as Task File...");
    QCOMPARE(fileDialogs, 3);
    QVERIFY(!QFile::exists(target));
}

void tst_StackViews::saveTaskFileReportsAFailedWrite()
{
    const QString target = m_dir->filePath("out.tasks");
    DialogCatcher catcher([&](QDialog *dialog) {
        // The warning is left open here, as its text is read after the gesture.
        if (qobject_cast<QMessageBox *>(dialog))
            return;
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(fileDialog);
        chooseFile(fileDialog, target);
        static_cast<QDialog *>(fileDialog)->accept();
    });
    // The file opens, but the disk takes only the first bytes of the stack.
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    small.rlim_cur = 10;
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error the code under test can report. It has to be ignored before
    // the limit takes effect.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), "Save as Task File...");
    // The limit holds for the whole process, test output to a file included, so it is lifted right
    // after the gesture, before any check can return early or log, and before the signal handler
    // is put back.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, previousHandler);

    // One dialog means that a failed write, unlike a file that cannot be opened, does not ask for
    // a name again.
    QCOMPARE(catcher.titles.size(), 1);
    // The first 10 bytes, "/src/leaf.", stay in the file: a failed write does not remove what was
    // already written.
    QCOMPARE(QFileInfo(target).size(), qint64(10));
    const QStringList warnings = TestLib::visibleBoxTexts();
    TestLib::closeBoxes();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(
                 QString("Cannot Write Task File: Cannot write \"%1\": ")
                     .arg(QDir::toNativeSeparators(target))),
             qPrintable(warnings.first()));
}

void tst_StackViews::copyContents()
{
    m_engine->stackHandler()->setFrames({frame(0, "leaf", "/src/leaf.cpp", 7, 0x401230, true),
                                         frame(1, "main", "/src/main.cpp", 12, 0x401000, true)});
    // Makes sure that text left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    useContextMenu(m_stack.get(), rowCenter(m_stack.get(), 0), "Copy Contents to Clipboard");
    const QAbstractItemModel *model = m_stack->model();
    QString expected;
    // Each cell is followed by a tab, the last one in a row too, and each row by a newline. The
    // loop covers all the model's columns, so the address is part of the copy although the view
    // hides that column.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            expected += model->index(row, column).data().toString() + '\t';
        expected += '\n';
    }
    QCOMPARE(model->rowCount(), 2);
    // The expected text is built from the model, so this pins its start to known values: frame 0
    // is shown as 1, and the path is cut to the file name.
    QVERIFY(expected.startsWith("1\tleaf\tleaf.cpp\t7\t"));
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // A separate selection exists only on some platforms, such as X11.
    if (QApplication::clipboard()->supportsSelection())
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Selection), expected);
}

void tst_StackViews::addressColumnFollowsSetting()
{
    Utils::SavedAction *setting = settingAction(UseAddressInStackView);
    QVERIFY(m_stack->isColumnHidden(StackHandler::AddressColumn));

    setting->setValue(true);
    QVERIFY(!m_stack->isColumnHidden(StackHandler::AddressColumn));
    // Widened by hand, then sized to the contents again by the next toggle.
    m_stack->setColumnWidth(StackHandler::LevelColumn, 600);
    // 600 pixels is far more than these short cells need, so a smaller width afterwards proves
    // that the columns were resized.
    m_stack->setColumnWidth(StackHandler::LineColumn, 600);
    setting->setValue(false);
    QVERIFY(m_stack->isColumnHidden(StackHandler::AddressColumn));
    QVERIFY(m_stack->columnWidth(StackHandler::LevelColumn) < 600);
    QVERIFY(m_stack->columnWidth(StackHandler::LineColumn) < 600);

    // A view given its model while the setting is on shows the column.
    setting->setValue(true);
    // A local view, destroyed on return and so before cleanup() frees the engine whose model it
    // uses.
    StackTreeView other;
    other.setModel(m_engine->stackModel());
    QVERIFY(!other.isColumnHidden(StackHandler::AddressColumn));
}

// Column 0 holds the internal name and column 1 the full path; activating a cell opens the name in
// that very cell.
void tst_StackViews::sourceFileActivationOpensTheCellsName_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    QTest::newRow("internal-name") << 0 << "main.cpp";
    QTest::newRow("full-name") << 1 << "/src/app/main.cpp";
}

void tst_StackViews::sourceFileActivationOpensTheCellsName()
{
    QFETCH(int, column);
    QFETCH(QString, expected);

    m_engine->sourceFilesHandler()->setSourceFiles({{"main.cpp", "/src/app/main.cpp"}});
    m_sources.reset(showView(new SourceFilesTreeView, m_engine->sourceFilesModel()));
    emit m_sources->activated(m_sources->model()->index(0, column));
    QCOMPARE(m_engine->gotoLocations.size(), 1);
    const Location location = m_engine->gotoLocations.first();
    QCOMPARE(location.fileName(), expected);
    // The location names a file only: no line, no address and no marker, but the editor is to be
    // raised.
    QCOMPARE(location.lineNumber(), -1);
    QCOMPARE(location.address(), quint64(0));
    QVERIFY(!location.needsMarker());
    QVERIFY(location.needsRaise());
    QVERIFY(location.hasDebugInfo());
}

void tst_StackViews::sourceFileMenu_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("internalName");
    QTest::addColumn<int>("column");   // -1: empty space
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("opened");

    // The full name is clicked, yet the entry shows and opens the internal name, unlike
    // activation, which goes by the cell.
    QTest::newRow("full-name-cell-opens-internal-name")
        << int(InferiorStopOk) << "main.cpp" << 1
        << QStringList({"Reload Data", "Open File \"main.cpp\"'", "--", "Configure Debugger..."})
        << "Open File \"main.cpp\"'" << "main.cpp";
    // A single "&" in a menu text marks a mnemonic, so the label doubles it. The file that is
    // opened keeps the name as it was, "a&b.cpp".
    QTest::newRow("ampersand-is-no-mnemonic")
        << int(InferiorRunOk) << "a&b.cpp" << 0
        << QStringList({"Reload Data", "Open File \"a&&b.cpp\"'", "--",
                        "Configure Debugger..."})
        << "Open File \"a&&b.cpp\"'" << "a&b.cpp";
    QTest::newRow("empty-space")
        << int(InferiorStopOk) << "main.cpp" << -1
        << QStringList({"Reload Data", "-Open File", "--", "Configure Debugger..."})
        << "Reload Data" << QString();
    // The choice is null, so the menu is only read and no engine call may follow.
    QTest::newRow("reload-disabled-while-shutting-down")
        << int(InferiorShutdownRequested) << "main.cpp" << 0
        << QStringList({"-Reload Data", "Open File \"main.cpp\"'", "--",
                        "Configure Debugger..."})
        << QString() << QString();
}

void tst_StackViews::sourceFileMenu()
{
    QFETCH(int, state);
    QFETCH(QString, internalName);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    QFETCH(QString, choice);
    QFETCH(QString, opened);

    // Set before the menu opens, since the state decides whether "Reload Data" is enabled.
    m_engine->setState(DebuggerState(state), true);
    m_engine->sourceFilesHandler()->setSourceFiles({{internalName, "/src/app/" + internalName}});
    m_sources.reset(showView(new SourceFilesTreeView, m_engine->sourceFilesModel()));
    const QPoint pos = column >= 0 ? rowCenter(m_sources.get(), 0, column)
                                   : emptySpace(m_sources.get());
    QCOMPARE(useContextMenu(m_sources.get(), pos, choice), expected);
    // Reloading has to be the only recorded call. The other choices must leave calls empty, as
    // opening a file is noted in gotoLocations instead.
    if (choice == "Reload Data")
        QCOMPARE(m_engine->calls, QStringList({"requestSourceFiles"}));
    else
        QVERIFY(m_engine->calls.isEmpty());
    QCOMPARE(m_engine->gotoLocations.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(m_engine->gotoLocations.first().fileName(), opened);
}

// No threads are set, so any point in the view is empty space, and the menu has just the one
// entry.
void tst_StackViews::threadsMenu()
{
    m_threads.reset(showView(new ThreadsTreeView, m_engine->threadsModel()));
    QCOMPARE(useContextMenu(m_threads.get(), emptySpace(m_threads.get())),
             QStringList({"Configure Debugger..."}));
}

// The test object goes to a runner instead of QTEST_MAIN, because the tests need dd and the
// setting actions to exist. The runner's result becomes the exit code.
int main(int argc, char **argv)
{
    tst_StackViews test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_stackviews.moc"
