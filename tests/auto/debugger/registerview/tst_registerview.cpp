/*
 * Runs a register tree view, its item delegate and the debugger's register dock against a test
 * engine that records the requests it gets. Before a test, init() makes a fresh engine current,
 * holding rip = 0x401000 and rax = 0. Tests that click or edit then call showView(), because their
 * positions come from a laid-out, exposed window. Menu tests choose an entry by its text and
 * compare the engine's log with the expected calls. Painting is checked without a window, through
 * a paint device that stores text with its colour and position.
 */
#include <debugger/debuggercapabilities.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerservices.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/registerdelegate.h>
#include <debugger/registerhandler.h>
#include <debugger/registertreeview.h>

#include <testlib/contextmenu.h>
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPaintEngine>
#include <QScreen>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::DialogCatcher;

namespace {

// All 32 bits are set, so a test for any capability bit succeeds; rows of contextMenu_data() pass
// smaller masks to switch entries off.
const unsigned AllCapabilities = 0xFFFFFFFFu;

// Keeps the whole memory request and the register writes besides the calls.
class RegisterTestEngine : public TestLib::DebuggerTestEngine
{
public:
    using DebuggerTestEngine::DebuggerTestEngine;

    // The base class still handles the request. The copy kept here lets a test read flags, markup
    // and parent after the menu has closed.
    void openMemoryView(const MemoryViewSetupData &data) override
    {
        DebuggerTestEngine::openMemoryView(data);
        memoryRequests.append(data);
    }
    // Logs the address in base 16 without padding, so 0x401000 gives "openDisassemblerView
    // 0x401000", the exact text the tests compare. The base version is not called.
    void openDisassemblerView(const Location &location) override
    {
        calls << QLatin1String("openDisassemblerView 0x") + QString::number(location.address(), 16);
    }
    // The value is logged as it arrives, padding included, and no register is changed here. That
    // lets editorOnlyForValues() see how the typed text was reformatted on its way to the engine.
    void setRegisterValue(const QByteArray &name, const QString &value) override
    {
        calls << QLatin1String("setRegisterValue ") + QString::fromLatin1(name) + ' ' + value;
    }

    // In order of arrival: memoryEntries() takes the view's request with first() and the editor's
    // with last().
    QList<MemoryViewSetupData> memoryRequests;
};

// Builds an 8-byte integer register. Only the lowest 64-bit word of the value is filled, and it is
// marked as known.
Register makeRegister(const QByteArray &name, quint64 value)
{
    Register reg;
    reg.name = name;
    reg.size = 8;
    reg.kind = IntegerRegister;
    reg.value.v.u64[0] = value;
    reg.value.known = true;
    return reg;
}

// The format entries are checkable: "*" marks the checked one.
QStringList useContextMenu(QAbstractItemView *view, const QPoint &pos,
                           const QString &choice = QString())
{
    return TestLib::useContextMenu(view, pos, choice, nullptr, TestLib::CheckedMark::Shown);
}

// A paint device that keeps every text drawn on it with the pen's colour.
class TextRecorder : public QPaintDevice
{
public:
    // One drawTextItem() call. x is the left start of the text, from which paintColours() works
    // out the character cell.
    struct Piece
    {
        QString text;
        QColor color;
        qreal x;
    };

    // Kept in drawing order; paintColours() walks it from left to right and counts on ascending x.
    QList<Piece> pieces;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Describes a 400 x 40 surface of 32 bits. The resolution is the primary screen's because
    // QPainter fits a font to its device's DPI: with another value the delegate's character widths
    // could differ from those paintColours() measures with a plain QFontMetrics.
    int metric(PaintDeviceMetric metric) const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        switch (metric) {
        case PdmWidth: return 400;
        case PdmHeight: return 40;
        case PdmDpiX:
        case PdmPhysicalDpiX: return int(screen->logicalDotsPerInchX());
        case PdmDpiY:
        case PdmPhysicalDpiY: return int(screen->logicalDotsPerInchY());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio multiplied by this scale; with a ratio of 1 that is the scale
        // itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    // Stores text and drops every other shape, so a background filled by the delegate leaves no
    // piece behind.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *device) : m_device(device) {}
        // QPainter refuses to start on a device whose engine returns false here, and then nothing
        // would be recorded.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // drawTextItem() is not handed a pen, so the latest one announced is remembered. The pen
        // is read only when its dirty flag is set, as other state changes arrive here too.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyPen)
                m_pen = state.pen();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *, int) override {}
        // Adds one piece per call, whatever its length. paintColours() counts one cell per piece,
        // so it relies on the delegate drawing character by character.
        void drawTextItem(const QPointF &p, const QTextItem &textItem) override
        {
            m_device->pieces.append({textItem.text(), m_pen.color(), p.x()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
        QPen m_pen;
    };

    // Mutable because paintEngine() is const yet has to return an engine that QPainter can modify.
    // The engine keeps a plain pointer back to its device, which owns it and so outlives it.
    mutable Engine m_engine{this};
};

} // namespace

// Engine and view are replaced for every test function and every data row, so no log entry, format
// or state carries over from one row to the next.
class tst_RegisterView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contextMenu_data();
    void contextMenu();
    void memoryEntries();
    void disassemblerEntries_data();
    void disassemblerEntries();
    void formatEntries();
    void editorOnlyForValues();
    void delegateWantsALineEdit();
    void paintColours_data();
    void paintColours();
    void dockShowReloadsRegisters();
    void viewsFollowTheCurrentEngine();

private:
    void showView();

    // Declared before the view, so that plain destruction also removes the view first, in the same
    // order as cleanup().
    std::unique_ptr<RegisterTestEngine> m_engine;
    std::unique_ptr<RegisterTreeView> m_view;
};

// Tests address the registers by row: rip is row 0 and rax, whose value is zero, is row 1.
// Changing the registers here means changing those rows and the addresses in the expected texts.
void tst_RegisterView::init()
{
    // dd is dereferenced below. A failure in init() makes QtTest skip the test function but still
    // run cleanup().
    QVERIFY(dd);
    m_engine = std::make_unique<RegisterTestEngine>(DebuggerRunParameters(), AllCapabilities);
    m_engine->setState(InferiorStopOk, true);
    dd->switchToEngine(m_engine.get());
    RegisterHandler *handler = m_engine->registerHandler();
    handler->updateRegister(makeRegister("rip", 0x401000));
    handler->updateRegister(makeRegister("rax", 0));
    handler->commitUpdates();
}

// The order matters: the view shows the engine's model and dd refers to the engine, so both have
// to let go before the engine is destroyed. It also runs after a failed test, when m_view may be
// null.
void tst_RegisterView::cleanup()
{
    m_view.reset();
    dd->switchToEngine(nullptr);
    m_engine.reset();
}

// To be called after a test has set the engine's state and capabilities. The height of 300 leaves
// free space below the two rows, which contextMenu() needs for its click on the empty area.
void tst_RegisterView::showView()
{
    m_view = std::make_unique<RegisterTreeView>();
    m_view->setModel(m_engine->registerModel());
    m_view->resize(600, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Each row lists the full menu in order. "--" is a separator, and a leading "-" marks an entry
// that is expected to be disabled.
void tst_RegisterView::contextMenu_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("row"); // -1: the empty area
    QTest::addColumn<QStringList>("expected");

    // Both registers start out in hexadecimal, so the same tail serves for row 0 and row 1.
    const QStringList formats = {"--", "*Hexadecimal", "Decimal", "Octal", "Binary", "--",
                                 "Configure Debugger..."};
    // With no register under the mouse there is no current format, hence no "*".
    const QStringList noRegister = {"--", "Hexadecimal", "Decimal", "Octal", "Binary", "--",
                                    "Configure Debugger..."};

    QTest::newRow("stopped")
        << AllCapabilities << int(InferiorStopOk) << 0
        << QStringList({"Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "Open Memory Editor at 0x401000", "Open Disassembler at 0x401000",
                        "Open Disassembler..."}) + formats;
    // Reloading is also offered when the inferior cannot run, not just when it is stopped.
    QTest::newRow("unrunnable")
        << AllCapabilities << int(InferiorUnrunnable) << 0
        << QStringList({"Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "Open Memory Editor at 0x401000", "Open Disassembler at 0x401000",
                        "Open Disassembler..."}) + formats;
    // A running inferior disables the reload entry alone; the address entries still work from the
    // last known value.
    QTest::newRow("running")
        << AllCapabilities << int(InferiorRunOk) << 0
        << QStringList({"-Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "Open Memory Editor at 0x401000", "Open Disassembler at 0x401000",
                        "Open Disassembler..."}) + formats;
    // Without actions no editor; the separate view and the disassembler
    // do not ask for them.
    QTest::newRow("stopping")
        << AllCapabilities << int(InferiorStopRequested) << 0
        << QStringList({"-Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "-Open Memory Editor at 0x401000", "Open Disassembler at 0x401000",
                        "Open Disassembler..."}) + formats;
    // rax holds 0, which does not count as an address: three entries lose the address from their
    // text and are disabled. The last disassembler entry stays, since it asks for an address.
    QTest::newRow("zero-value")
        << AllCapabilities << int(InferiorStopOk) << 1
        << QStringList({"Reload Register Listing", "--",
                        "-Open Memory View at Value of Register", "-Open Memory Editor",
                        "-Open Disassembler", "Open Disassembler..."}) + formats;
    // Even an empty mask leaves the first memory entry enabled: it depends on the address only,
    // while the memory editor and both disassembler entries need a capability.
    QTest::newRow("no-capabilities")
        << 0u << int(InferiorStopOk) << 0
        << QStringList({"-Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "-Open Memory Editor at 0x401000", "-Open Disassembler at 0x401000",
                        "-Open Disassembler..."}) + formats;
    // Compared with the row above, the two bits bring back exactly the reload entry and the memory
    // editor.
    QTest::newRow("only-listing")
        << (RegisterCapability | MemoryViewCapability) << int(InferiorStopOk) << 0
        << QStringList({"Reload Register Listing", "--",
                        "Open Memory View at Value of Register rip 0x401000",
                        "Open Memory Editor at 0x401000", "-Open Disassembler at 0x401000",
                        "-Open Disassembler..."}) + formats;
    // Matches the zero-value row except for the formats, where nothing is checked.
    QTest::newRow("empty-area")
        << AllCapabilities << int(InferiorStopOk) << -1
        << QStringList({"Reload Register Listing", "--",
                        "-Open Memory View at Value of Register", "-Open Memory Editor",
                        "-Open Disassembler", "Open Disassembler..."}) + noRegister;
}

// Capabilities and state replace those set by init() before the view is shown and the menu built.
void tst_RegisterView::contextMenu()
{
    QFETCH(unsigned, capabilities);
    QFETCH(int, state);
    QFETCH(int, row);
    QFETCH(QStringList, expected);

    m_engine->setCapabilities(capabilities);
    m_engine->setState(DebuggerState(state), true);
    showView();
    // Five pixels above the bottom edge lies below the last row, so no index is hit there.
    // Otherwise the click goes to the middle of the value column.
    const QPoint pos = row < 0 ? QPoint(10, m_view->viewport()->height() - 5)
                               : m_view->visualRect(m_view->model()->index(row, 1)).center();
    // No entry is chosen here, the menu is only read. Opening it must not call the engine, or the
    // exact comparison of the log after the second opening would fail.
    QCOMPARE(useContextMenu(m_view.get(), pos), expected);

    // Only the reload entry reaches the engine here.
    if (expected.first() == "Reload Register Listing") {
        useContextMenu(m_view.get(), pos, "Reload Register Listing");
        QCOMPARE(m_engine->calls, QStringList({"reloadRegisters"}));
    }
}

// Both entries end in openMemoryView() and differ only in the request. The view's carries the
// register name without title or markup; the editor's has flags 0, a title and one marked byte.
void tst_RegisterView::memoryEntries()
{
    showView();
    const QPoint pos = m_view->visualRect(m_view->model()->index(0, 0)).center();

    useContextMenu(m_view.get(), pos, "Open Memory View at Value of Register rip 0x401000");
    // The size is compared first because first() must not be called on an empty list; a failed
    // QCOMPARE leaves the test.
    QCOMPARE(m_engine->memoryRequests.size(), 1);
    MemoryViewSetupData view = m_engine->memoryRequests.first();
    QCOMPARE(view.startAddress, quint64(0x401000));
    QCOMPARE(view.registerName, QByteArray("rip"));
    QCOMPARE(view.flags, 6u);
    // The click was given in viewport coordinates, but the request has to carry a global position.
    QCOMPARE(view.pos, m_view->viewport()->mapToGlobal(pos));
    QCOMPARE(view.parent, m_view.get());
    QVERIFY(view.markup.isEmpty());
    QVERIFY(view.title.isEmpty());

    useContextMenu(m_view.get(), pos, "Open Memory Editor at 0x401000");
    QCOMPARE(m_engine->memoryRequests.size(), 2);
    MemoryViewSetupData editor = m_engine->memoryRequests.last();
    QCOMPARE(editor.startAddress, quint64(0x401000));
    QCOMPARE(editor.registerName, QByteArray("rip"));
    QCOMPARE(editor.flags, 0u);
    QCOMPARE(editor.title, QString("Memory at Register \"rip\" (0x401000)"));
    // A single range of length 1 marks just the byte the register points to.
    QCOMPARE(editor.markup.size(), 1);
    QCOMPARE(editor.markup.first().address, quint64(0x401000));
    QCOMPARE(editor.markup.first().length, quint64(1));
    QCOMPARE(editor.markup.first().color, QColor(Qt::blue).lighter(150));
    QCOMPARE(editor.markup.first().toolTip, QString("Register \"rip\""));
}

// "reject" in the typed column is a command to dismiss the dialog, not text to enter. The preset
// is compared only for entries that end in "...", so the first row leaves it empty.
void tst_RegisterView::disassemblerEntries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("presetText"); // what the address dialog shows first
    QTest::addColumn<QString>("typed");      // empty: the dialog is accepted as it is
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("at-value") << 0 << "Open Disassembler at 0x401000" << QString() << QString()
                              << QStringList({"openDisassemblerView 0x401000"});
    QTest::newRow("dialog-preset") << 0 << "Open Disassembler..." << "0x401000" << QString()
                                   << QStringList({"openDisassemblerView 0x401000"});
    // A register value of 0 is not offered as an address: the dialog starts out empty, and the
    // typed 0x1234 is what reaches the engine.
    QTest::newRow("dialog-empty-for-zero") << 1 << "Open Disassembler..." << "" << "0x1234"
                                           << QStringList({"openDisassemblerView 0x1234"});
    QTest::newRow("dialog-rejected") << 0 << "Open Disassembler..." << "0x401000" << "reject"
                                     << QStringList();
}

void tst_RegisterView::disassemblerEntries()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, presetText);
    QFETCH(QString, typed);
    QFETCH(QStringList, calls);

    showView();
    // A marker no row expects. If it started empty, a dialog that never opened would pass for the
    // row that expects an empty preset.
    QString shown = "<no dialog>";
    // Has to exist before the entry is chosen, since the dialog opens while useContextMenu() is
    // still running. It captures locals by reference, so it must not outlive this function.
    DialogCatcher catcher([&](QDialog *dialog) {
        auto lineEdit = dialog->findChild<QLineEdit *>();
        QVERIFY(lineEdit);
        shown = lineEdit->text();
        if (typed == "reject") {
            dialog->reject();
            return;
        }
        if (!typed.isEmpty())
            lineEdit->setText(typed);
        dialog->accept();
    });
    const QPoint pos = m_view->visualRect(m_view->model()->index(row, 0)).center();
    useContextMenu(m_view.get(), pos, entry);
    QCOMPARE(m_engine->calls, calls);
    if (entry.endsWith("..."))
        QCOMPARE(shown, presetText);
}

// Takes rip through all four formats and back to the first. The numbers compared are the values of
// RegisterFormatRole: 1 hexadecimal, 2 decimal, 4 octal, 5 binary.
void tst_RegisterView::formatEntries()
{
    showView();
    const QModelIndex rip = m_view->model()->index(0, 1);
    const QPoint pos = m_view->visualRect(rip).center();
    // Kept for the end, where returning to hexadecimal must give the very same text again.
    const QString hexText = rip.data().toString();

    useContextMenu(m_view.get(), pos, "Octal");
    QCOMPARE(rip.data(RegisterFormatRole).toInt(), 4);
    QVERIFY(rip.data().toString() != hexText);
    // The menu is opened anew, because the check mark is read from the model's current format.
    QVERIFY(useContextMenu(m_view.get(), pos).contains("*Octal"));

    useContextMenu(m_view.get(), pos, "Binary");
    QCOMPARE(rip.data(RegisterFormatRole).toInt(), 5);
    useContextMenu(m_view.get(), pos, "Decimal");
    QCOMPARE(rip.data(RegisterFormatRole).toInt(), 2);
    // 0x401000 is 4198400. The cell's text is trimmed first, as it may be padded with blanks.
    QCOMPARE(rip.data().toString().trimmed(), QString::number(0x401000));
    useContextMenu(m_view.get(), pos, "Hexadecimal");
    QCOMPARE(rip.data(RegisterFormatRole).toInt(), 1);
    QCOMPARE(rip.data().toString(), hexText);
    // The other register keeps its own format.
    QCOMPARE(m_view->model()->index(1, 1).data(RegisterFormatRole).toInt(), 1);
}

void tst_RegisterView::editorOnlyForValues()
{
    showView();
    const QModelIndex name = m_view->model()->index(0, 0);
    const QModelIndex value = m_view->model()->index(0, 1);

    // An editor would be a child of the viewport, so finding no line edit there shows that the
    // name cell stayed closed.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(name).center());
    QVERIFY(!m_view->viewport()->findChild<QLineEdit *>());

    m_view->edit(value);
    QLineEdit *lineEdit = nullptr;
    // Polls until the editor is there. The extra parentheses keep the assignment a single
    // expression inside the macro.
    QTRY_VERIFY((lineEdit = m_view->viewport()->findChild<QLineEdit *>()) != nullptr);
    QVERIFY(!lineEdit->hasFrame());
    QVERIFY(lineEdit->alignment() & Qt::AlignLeft);
    QCOMPARE(lineEdit->text(), value.data(Qt::EditRole).toString());
    // The editor must cover its cell exactly, neither wider for a frame nor shifted.
    QCOMPARE(lineEdit->geometry(), m_view->visualRect(value));

    // Typed without a prefix and read as hexadecimal, the register's format. The engine gets it
    // with "0x" and padded to 16 digits, two for each of the 8 bytes.
    lineEdit->setText("402000");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    // Qt's delegate commits on Return through the event loop, so the log is polled instead of
    // being compared at once.
    QTRY_COMPARE(m_engine->calls, QStringList({"setRegisterValue rip 0x0000000000402000"}));
}

// Calls the delegate directly, without a view, on a model whose column 0 stands for names and
// column 1 for values.
void tst_RegisterView::delegateWantsALineEdit()
{
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 1), "0x10");
    RegisterDelegate delegate;
    QWidget notALineEdit;
    const QStyleOptionViewItem option;

    QVERIFY(!delegate.createEditor(&notALineEdit, option, model.index(0, 0)));

    // Given a widget of another type, both calls must do nothing: the value stays "0x10".
    delegate.setEditorData(&notALineEdit, model.index(0, 1));
    delegate.setModelData(&notALineEdit, &model, model.index(0, 1));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("0x10"));

    // Names are never written, not even from a line edit.
    QLineEdit lineEdit;
    lineEdit.setText("rbx");
    delegate.setModelData(&lineEdit, &model, model.index(0, 0));
    QVERIFY(model.data(model.index(0, 0)).isNull());
    lineEdit.setText("0x20");
    delegate.setModelData(&lineEdit, &model, model.index(0, 1));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("0x20"));
}

// One letter for each character of the value. In an unchanged value the prefix and the zeros after
// it are grey up to the first other digit: "0x0000001f" has 2 + 6 grey characters, then "1f" in
// the painter's own colour.
void tst_RegisterView::paintColours_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("colours"); // g grey, r red, n the painter's own, ' ' not drawn

    QTest::newRow("unchanged") << "0x0000001f" << false << "ggggggggnn";
    // Only leading zeros are grey; the 0 after the 1 belongs to the number.
    QTest::newRow("unchanged-zeros-inside") << "0x10" << false << "ggnn";
    QTest::newRow("changed") << "0x0000001f" << true << "rrrrrrrrrr";
    // Red ends at the first blank. The groups after it are coloured like unchanged ones: "0x0"
    // grey, then "2" and "30" in the painter's own colour.
    QTest::newRow("changed-until-blank") << "1f 0x02 30" << true << "rr gggn nn";
    QTest::newRow("unchanged-groups") << "0x01  0x00a" << false << "gggn  ggggn";
    QTest::newRow("no-prefix") << "12" << false << "nn";
    // With no other digit to stop at, the last zero is grey as well.
    QTest::newRow("all-zeros") << "0x00" << false << "gggg";
}

void tst_RegisterView::paintColours()
{
    QFETCH(QString, value);
    QFETCH(bool, changed);
    QFETCH(QString, colours);

    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 1), value);
    model.setData(model.index(0, 1), changed, RegisterChangedRole);

    TextRecorder device;
    QStyleOptionViewItem option;
    // An x other than 0 shows that cells are counted from the rectangle's left edge and not from
    // the device's.
    option.rect = QRect(13, 2, 300, 20);
    option.font = QApplication::font();
    RegisterDelegate delegate;
    // Differs from both the grey and the red looked for below, so the three cannot be mixed up.
    const QColor own(10, 20, 30);
    {
        QPainter painter(&device);
        painter.setFont(option.font);
        painter.setPen(own);
        delegate.paint(&painter, option, model.index(0, 1));
        // The delegate must leave the painter's pen as it found it, or its colour would leak into
        // whatever is drawn next.
        QCOMPARE(painter.pen().color(), own);
    }

    QString seen;
    QStringList texts;
    const QFontMetrics metrics(option.font);
    // A cell is as wide as the wider of "0" and "x", so the prefix and the digits share one grid.
    const int cellWidth = qMax(metrics.horizontalAdvance('0'), metrics.horizontalAdvance('x'));
    int cell = 0;
    for (const TextRecorder::Piece &piece : device.pieces) {
        // Blanks are skipped cells.
        while (piece.x >= option.rect.x() + (cell + 1) * cellWidth && cell < value.size()) {
            seen += ' ';
            ++cell;
        }
        // Fails if a piece starts left of its cell, as when two share one; half a pixel is allowed
        // for rounding.
        QVERIFY2(piece.x >= option.rect.x() + cell * cellWidth - 0.5, qPrintable(piece.text));
        seen += piece.color == own ? 'n'
              : piece.color == QColor(140, 140, 140) ? 'g'
              : piece.color == QColor(200, 0, 0) ? 'r' : '?';
        texts << piece.text;
        ++cell;
    }
    // The colours say nothing about the characters, so the text is compared too.
    QCOMPARE(texts.join(QString()), QString(value).remove(' '));
    QCOMPARE(seen, colours);
}

void tst_RegisterView::dockShowReloadsRegisters()
{
    dd->ensureDebugWindow();
    QVERIFY(dd->m_mainWindow);
    auto dock = dd->m_mainWindow->findChild<QDockWidget *>("Debugger.Docks.Register");
    QVERIFY(dock);
    QAction *toggle = dock->toggleViewAction();
    // Hidden first, so that checking the action below is a real change. The log is cleared
    // afterwards, leaving only the calls made by showing the dock.
    toggle->setChecked(false);
    m_engine->calls.clear();

    toggle->setChecked(true);
    QCOMPARE(m_engine->calls, QStringList({"reloadRegisters"}));
    QVERIFY(isDebuggerDockVisible("Debugger.Docks.Register"));

    toggle->setChecked(false);
    // While the inferior runs, showing the dock must not ask for registers: the log still holds
    // just the one earlier entry.
    m_engine->setState(InferiorRunOk, true);
    toggle->setChecked(true);
    QCOMPARE(m_engine->calls, QStringList({"reloadRegisters"}));
}

void tst_RegisterView::viewsFollowTheCurrentEngine()
{
    dd->ensureDebugWindow();
    QCOMPARE(dd->m_registerView->model(), m_engine->registerModel());
    QCOMPARE(dd->m_modulesView->model(), m_engine->modulesModel());
    QVERIFY(qobject_cast<RegisterDelegate *>(dd->m_registerView->itemDelegate()));

    // Lives on the stack, so dd has to be switched back to m_engine before this function ends.
    RegisterTestEngine other;
    dd->switchToEngine(&other);
    QCOMPARE(dd->m_registerView->model(), other.registerModel());
    QCOMPARE(dd->m_modulesView->model(), other.modulesModel());
    dd->switchToEngine(m_engine.get());
    QCOMPARE(dd->m_registerView->model(), m_engine->registerModel());
}

// The tests need a live dd, so they are handed to a helper in place of the usual QTEST_MAIN.
int main(int argc, char **argv)
{
    tst_RegisterView test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_registerview.moc"
