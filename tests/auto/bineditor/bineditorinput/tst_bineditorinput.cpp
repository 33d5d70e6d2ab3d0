/*
 * Sends simulated key, mouse, wheel and context menu events to BinEditorWidget and checks the
 * cursor, selection, bytes, clipboard and signals that result. The widget asks for its data block
 * by block through dataRequested, and a Provider, or a lambda in the tests with very large ranges,
 * hands each block back through addData. The data source is therefore connected before setSizes is
 * called, and the widget is shown where scrolling or pixel positions matter. Positions are offsets
 * from baseAddress, and a selection includes its last byte.
 */
#include <bineditor/bineditorwidget.h>

#include <testlib/dialoganswerer.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QWheelEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>

using namespace BinEditor;

Q_DECLARE_METATYPE(QTextDocument::FindFlags)

// Answers block requests at once, from memory or from a file, the way the
// file document does.
class Provider : public QObject
{
public:
    // Both constructors connect deliver() directly, in the widget's own thread, so a requested
    // block has already arrived when the emitting call returns. Tests can read bytes right after a
    // request without spinning an event loop.
    Provider(BinEditorWidget *widget, const QByteArray &bytes) : data(bytes), m_widget(widget)
    {
        connect(widget, &BinEditorWidget::dataRequested, this, &Provider::deliver);
    }
    Provider(BinEditorWidget *widget, const QString &path) : m_widget(widget), m_path(path)
    {
        connect(widget, &BinEditorWidget::dataRequested, this, &Provider::deliver);
    }

    // Block numbers count from address 0, not from the start of the range, so the base address is
    // subtracted to get the index into the data. With 1024-byte blocks and base 0x80000, block 512
    // gives 512 * 1024 - 0x80000 = 0.
    void deliver(quint64 block)
    {
        ++requests;
        if (!answer)
            return;
        const int size = m_widget->blockSize();
        const qint64 offset = qint64(block) * size - qint64(m_widget->baseAddress());
        QByteArray b;
        if (m_path.isEmpty()) {
            b = data.mid(int(offset), size);
        } else {
            // The file is opened anew for each block. If opening or seeking fails, the block stays
            // empty here and is filled with zeros below.
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly) && file.seek(offset))
                b = file.read(size);
        }
        // A block goes back at full size even where the data ends inside it: 64 bytes of data in a
        // 4096-byte block get 4032 zeros behind them. The widget knows the real end from setSizes,
        // not from the block.
        b.append(QByteArray(size - b.size(), '\0'));
        m_widget->addData(block, b);
    }

    // Read at the time of each request, so a test can replace it later. Blocks the widget already
    // holds keep their old bytes until they are asked for again.
    QByteArray data;
    int requests = 0;
    // When false, requests are swallowed and the block stays pending in the widget. A test can
    // then set it to true and call deliver() itself to play the late arrival.
    bool answer = true;

private:
    BinEditorWidget *m_widget;
    // Empty means the blocks come from the bytes in memory.
    QString m_path;
};

// Runs the context menu and picks the entry with this text, or none; gives
// the entries' texts with their enabled state ("!" in front when disabled).
static QStringList runContextMenu(BinEditorWidget *widget, const QString &pick = QString())
{
    // Filled by the timer's lambda while sendEvent() below is still running. This relies on the
    // menu running its own event loop inside the event handler; the locals captured by reference
    // live until that returns.
    QStringList entries;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The menu may not be up at the first tick, so the timer keeps firing every 10 ms until a
        // popup is there.
        if (!menu)
            return;
        // Stopped before the menu is closed or an entry runs, as either may process events and a
        // further tick would list the entries again.
        timer.stop();
        QAction *picked = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << (action->isEnabled() ? QString() : QString("!")) + action->text();
            if (action->text() == pick)
                picked = action;
        }
        if (picked) {
            // The entry is chosen with the Return key, as a user would, which both triggers the
            // action and ends the menu's event loop.
            menu->setActiveAction(picked);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without a match the menu must still be closed, or sendEvent() would never return.
            menu->close();
        }
    });
    timer.start(10);
    const QPoint pos(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(widget->viewport(), &event);
    return entries;
}

// Gives the bytes as lower-case hex, so a failed comparison prints readably. The block is
// requested first because a widget that was never shown may not have loaded it; only the block
// holding the first byte is requested.
static QByteArray bytes(BinEditorWidget *widget, int from, int length)
{
    widget->requestBlock(from);
    return widget->bytesAt(from, length).toHex();
}

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row with
// a new widget each time.
class tst_BinEditorInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void navigation_data();
    void navigation();
    void downAtTheEnd();
    void keysOnTheLastLineOfTheLargestRange_data();
    void keysOnTheLastLineOfTheLargestRange();
    void pageKeysKeepCursorRow();
    void autoScroll();
    void zoomWithWheel();
    void mouseSelection();
    void find_data();
    void find();
    void findAcrossBlocksInLargeFile();
    void findAtTheEndOfTheLargestRange_data();
    void findAtTheEndOfTheLargestRange();
    void findStopsAtPendingBlock();
    void findSeesTypedBytes();
    void copy_data();
    void copy();
    void copyLimit();
    void readsAcrossTheLoadedBlocksCap_data();
    void readsAcrossTheLoadedBlocksCap();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuActions();

private:
    void show(BinEditorWidget *widget);
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_BinEditorInput::initTestCase()
{
    // Sends the writable QStandardPaths locations to test directories, so that the user's own
    // settings and data are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// The fixed size keeps the number of visible lines well below what the scrolling tests load.
// Waiting for exposure makes sure the layout and scroll bar range are in place before events are
// sent.
void tst_BinEditorInput::show(BinEditorWidget *widget)
{
    widget->resize(800, 300);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

// In a script "→" is the Right key and "⇥" the Tab key.
static void play(BinEditorWidget *widget, const QString &script)
{
    // Keys go straight to the widget, so it needs neither focus nor to be visible. A character
    // outside Latin-1 that is not one of the two special keys is typed as 'x'.
    for (const QChar c : script) {
        if (c == QChar(0x2192))
            QTest::keyClick(widget, Qt::Key_Right);
        else if (c == QChar(0x21e5))
            QTest::keyClick(widget, Qt::Key_Tab);
        else
            QTest::keyClick(widget, c.toLatin1() ? c.toLatin1() : 'x', {}, -1);
    }
}

void tst_BinEditorInput::typing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("expected"); // hex of the first four bytes
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("undoSteps");

    // The data is 0x5a throughout, so a nibble that was left alone still shows as 5 or a.
    QTest::newRow("not-a-digit") << "g" << false << QByteArray("5a5a5a5a") << 0 << 0;
    // The first digit replaces only the high nibble, 5a becoming aa, and the cursor stays on the
    // byte to wait for the second digit.
    QTest::newRow("capital-letter") << "A" << false << QByteArray("aa5a5a5a") << 0 << 1;
    // Both digits of a byte form one undo step: 5a becomes 4a, then 41, and only then does the
    // cursor move on to byte 1.
    QTest::newRow("whole-byte") << "41" << false << QByteArray("415a5a5a") << 1 << 1;
    // Moving away ends the half-typed byte. The 4 makes byte 0 into 4a, and after the Right key
    // the 1 starts over with the high nibble of byte 1, giving 1a and a second undo step.
    QTest::newRow("nibble-then-move") << QString("4→1") << false << QByteArray("4a1a5a5a")
                                      << 1 << 2;
    // Tab switches to the character column, where each key replaces a whole byte: H is 48 and i is
    // 69, with one undo step each.
    QTest::newRow("characters") << QString("⇥Hi") << false << QByteArray("48695a5a") << 2 << 2;
    QTest::newRow("read-only") << "41" << true << QByteArray("5a5a5a5a") << 0 << 0;
}

void tst_BinEditorInput::typing()
{
    QFETCH(QString, script);
    QFETCH(bool, readOnly);
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(64, '\x5a'));
    widget.setSizes(0, 64, 4096);
    widget.setReadOnly(readOnly);

    play(&widget, script);
    // QTEST compares with the column of the given name in the current row, so the expected values
    // need no QFETCH.
    QTEST(bytes(&widget, 0, 4), "expected");
    QTEST(widget.cursorPosition(), "cursor");
    int steps = 0;
    // Undoing until nothing is left counts the steps and, with the last check, proves that
    // together they restore the original bytes.
    while (widget.isUndoAvailable()) {
        widget.undo();
        ++steps;
    }
    QTEST(steps, "undoSteps");
    QCOMPARE(bytes(&widget, 0, 4), QByteArray("5a5a5a5a"));
}

void tst_BinEditorInput::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("anchor");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    // Offset 37 is column 5 of the line holding 32 to 47. Home and End go to those bounds, and Up
    // and Down move by 16, to 21 and 53.
    QTest::newRow("home") << 37 << int(Qt::Key_Home) << none << 32 << 32;
    QTest::newRow("end") << 37 << int(Qt::Key_End) << none << 47 << 47;
    QTest::newRow("ctrl-home") << 37 << int(Qt::Key_Home) << ctrl << 0 << 0;
    QTest::newRow("ctrl-end") << 37 << int(Qt::Key_End) << ctrl << 4095 << 4095;
    QTest::newRow("left-at-start") << 0 << int(Qt::Key_Left) << none << 0 << 0;
    QTest::newRow("right-at-end") << 4095 << int(Qt::Key_Right) << none << 4095 << 4095;
    QTest::newRow("up") << 37 << int(Qt::Key_Up) << none << 21 << 21;
    QTest::newRow("down") << 37 << int(Qt::Key_Down) << none << 53 << 53;
    // With Ctrl the view scrolls by a line and the cursor stays where it was.
    QTest::newRow("ctrl-down-scrolls") << 37 << int(Qt::Key_Down) << ctrl << 37 << 37;
    // Shift moves the cursor to 38 and leaves the anchor at 37; without Shift the anchor follows
    // the cursor.
    QTest::newRow("shift-right") << 37 << int(Qt::Key_Right) << shift << 38 << 37;
    QTest::newRow("shift-ctrl-end") << 37 << int(Qt::Key_End) << (shift | ctrl) << 4095 << 37;
}

void tst_BinEditorInput::navigation()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(4096, 'x'));
    widget.setSizes(0, 4096, 4096);
    show(&widget);
    widget.setCursorPosition(start);
    // Created after setCursorPosition() so that it counts only what the key press emits. The
    // scroll position is read here for the same reason, since placing the cursor may scroll.
    QSignalSpy spy(&widget, &BinEditorWidget::cursorPositionChanged);
    const int top = widget.verticalScrollBar()->value();

    QTest::keyClick(&widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(widget.cursorPosition(), "cursor");
    // The widget gives only the two ends of the selection, so the anchor is the end that is not
    // the cursor. With start 37, end 38 and the cursor at 38, it is 37; with no selection both
    // ends are the cursor.
    QTEST(qMin(widget.selectionStart(), widget.selectionEnd()) == widget.cursorPosition()
              ? widget.selectionEnd() : widget.selectionStart(), "anchor");
    if (key == Qt::Key_Down && modifiers == Qt::ControlModifier)
        QCOMPARE(widget.verticalScrollBar()->value(), top + 1);
    else
        QCOMPARE(spy.count(), 1);
}

// A file's range cannot move: at the bottom the Down key still moves the
// cursor. A provider that moves the range takes the key.
void tst_BinEditorInput::downAtTheEnd()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(4096, 'x'));
    widget.setSizes(0, 4096, 4096);
    show(&widget);
    QSignalSpy rangeSpy(&widget, &BinEditorWidget::newRangeRequested);
    widget.setCursorPosition(4096 - 40);
    widget.verticalScrollBar()->setValue(widget.verticalScrollBar()->maximum());
    // Placing the cursor and scrolling to the bottom may already have asked for another range;
    // only the request made by the key counts.
    rangeSpy.clear();
    QTest::keyClick(&widget, Qt::Key_Down);
    // Offset 4056 is on the line before the last, so there is room to move down by 16, to 4072.
    QCOMPARE(widget.cursorPosition(), 4096 - 24);
    QCOMPARE(rangeSpy.count(), 1);
    // The address asked for is the first one past the range.
    QCOMPARE(rangeSpy.first().at(0).toULongLong(), quint64(4096));

    BinEditorWidget memory;
    // Large enough for both ranges used below, which together cover addresses 0x80000 to 0x1fffff,
    // while the provider indexes the bytes from the current base.
    Provider memoryProvider(&memory, QByteArray(0x300000, 'm'));
    bool follow = false;
    connect(&memory, &BinEditorWidget::newRangeRequested, &memory, [&](quint64 address) {
        if (follow)
            memory.setSizes(address, 0x100000, 1024);
    });
    // The range is centred on the given address: 0x100000 less half of 0x100000 gives base 0x80000
    // and an end at 0x180000.
    memory.setSizes(0x100000, 0x100000, 1024);
    show(&memory);
    // The start of the last line, which also scrolls the view to the bottom. Following is switched
    // on only afterwards, so that getting here cannot move the range.
    memory.setCursorPosition(0xffff0);
    QVERIFY(memory.verticalScrollBar()->value() >= memory.verticalScrollBar()->maximum() - 1);
    follow = true;
    QTest::keyClick(&memory, Qt::Key_Down);
    // The key asks for 0x180000, the end of the old range. Centring on it gives base 0x100000, and
    // the cursor at offset 0x80000 stands on that address.
    QCOMPARE(memory.baseAddress(), quint64(0x100000));
    QCOMPARE(memory.cursorPosition(), 0x80000); // centred on the requested address
}

void tst_BinEditorInput::keysOnTheLastLineOfTheLargestRange_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("anchorOffset");

    QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 0;
    // The anchor stays at size - 8, which is 7 before the last byte at size - 1.
    QTest::newRow("shift-down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << -7;
}

// 2 GiB - 1 bytes, the most a file gives: one line down from its last line
// lies past the largest int, and the cursor stays at the end.
void tst_BinEditorInput::keysOnTheLastLineOfTheLargestRange()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const int size = std::numeric_limits<int>::max();
    BinEditorWidget widget;
    // Blocks are made up on request, so the test needs no buffer of 2 GiB.
    connect(&widget, &BinEditorWidget::dataRequested, &widget, [&widget](quint64 block) {
        widget.addData(block, QByteArray(widget.blockSize(), 'x'));
    });
    widget.setSizes(0, size, 4096);
    show(&widget);
    // A line further down would be size + 8, which an int cannot hold. The last valid offset is
    // size - 1.
    widget.setCursorPosition(size - 8);

    QTest::keyClick(&widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(widget.cursorPosition(), size - 1);
    QFETCH(int, anchorOffset);
    QCOMPARE(widget.selectionStart(), size - 1 + anchorOffset);
}

void tst_BinEditorInput::pageKeysKeepCursorRow()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x10000, 'p'));
    widget.setSizes(0, 0x10000, 4096);
    show(&widget);
    QScrollBar *sb = widget.verticalScrollBar();
    // Row 5, column 7, offset 87. The row is then compared relative to the top line, since cursor
    // and view have to move by the same number of lines.
    widget.setCursorPosition(5 * 16 + 7);
    const int row = widget.cursorPosition() / 16 - sb->value();

    QTest::keyClick(&widget, Qt::Key_PageDown);
    QVERIFY(sb->value() > 0);
    QCOMPARE(widget.cursorPosition() % 16, 7);
    QCOMPARE(widget.cursorPosition() / 16 - sb->value(), row);

    QTest::keyClick(&widget, Qt::Key_PageUp);
    QCOMPARE(sb->value(), 0);
    QCOMPARE(widget.cursorPosition(), 5 * 16 + 7);

    // With Ctrl only the view moves by a page; the cursor stays behind, even out of sight.
    QTest::keyClick(&widget, Qt::Key_PageDown, Qt::ControlModifier);
    QVERIFY(sb->value() > 0);
    QCOMPARE(widget.cursorPosition(), 5 * 16 + 7);
}

// Dragging below the view scrolls it until the button is released.
void tst_BinEditorInput::autoScroll()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x10000, 'a'));
    widget.setSizes(0, 0x10000, 4096);
    show(&widget);
    QWidget *viewport = widget.viewport();
    QScrollBar *sb = widget.verticalScrollBar();

    // The press on the first line sets the anchor; the drag below the view extends the selection
    // from there.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(150, 5));
    const QPoint below(150, viewport->height() + 60);
    // The synthetic move event alone does not move the system pointer. It is placed at the same
    // spot so that both agree, and the test is skipped on platforms that refuse to move it.
    QCursor::setPos(viewport->mapToGlobal(below));
    if (viewport->mapFromGlobal(QCursor::pos()) != below)
        QSKIP("the platform does not move the pointer");
    QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const int start = sb->value();
    // Only one move event was sent, so scrolling by more than three lines shows that it goes on by
    // itself while the button is down.
    QTRY_VERIFY_WITH_TIMEOUT(sb->value() > start + 3, 10000);
    QVERIFY(widget.selectionEnd() > widget.selectionStart());

    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int stopped = sb->value();
    // Long enough for further scroll steps to show if the release had not ended them.
    QTest::qWait(300);
    QCOMPARE(sb->value(), stopped);
}

void tst_BinEditorInput::zoomWithWheel()
{
    BinEditorWidget widget;
    QFont font = widget.font();
    font.setPointSize(10);
    widget.setFont(font);
    show(&widget);
    // A delta of 120 is one notch of a common mouse wheel.
    auto wheel = [&widget](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF pos(20, 20);
        QWheelEvent event(pos, widget.viewport()->mapToGlobal(pos.toPoint()), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    QCOMPARE(widget.font().pointSize(), 11);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(widget.font().pointSize(), 9);
    // Without Ctrl the wheel scrolls and must leave the font alone.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(widget.font().pointSize(), 9);
    // Nine points less would make the size 0, so the request is ignored as a whole rather than cut
    // to some smallest size.
    widget.zoomOut(9);
    QCOMPARE(widget.font().pointSize(), 9); // never down to nothing
}

void tst_BinEditorInput::mouseSelection()
{
    BinEditorWidget widget;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(14);
    // The only way to whole-pixel advances on every platform.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    font.setStyleStrategy(QFont::ForceIntegerMetrics);
    QT_WARNING_POP
    widget.setFont(font);
    Provider provider(&widget, QByteArray(4096, 'x'));
    widget.setSizes(0, 4096, 4096);
    show(&widget);
    const QFontMetrics fm(font);
    // These values repeat the widget's own layout: a margin of one character, an address label, 16
    // hex columns of three characters each, then the character column. A change to that layout has
    // to be made here too.
    const int cw = fm.horizontalAdvance('M');
    const int colW = 3 * cw;
    const int labelW = fm.horizontalAdvance('9') * 8 + cw;
    const int lh = fm.lineSpacing();
    // Gives the middle of a byte's first hex digit with the view at the top. Offset 37 lies in row
    // 2, column 5.
    auto hexPoint = [&](int offset) {
        return QPoint(cw + labelW + (offset % 16) * colW + cw / 2, (offset / 16) * lh + lh / 2);
    };

    QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, hexPoint(3));
    QCOMPARE(widget.cursorPosition(), 3);
    QMouseEvent move(QEvent::MouseMove, hexPoint(2 * 16 + 5), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget.viewport(), &move);
    QCOMPARE(widget.selectionStart(), 3);
    QCOMPARE(widget.selectionEnd(), 37);
    QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, hexPoint(37));

    // A click with Shift keeps the anchor of the finished drag, so the selection now runs from 3
    // to 50.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::ShiftModifier, hexPoint(50));
    QCOMPARE(widget.selectionStart(), 3);
    QCOMPARE(widget.selectionEnd(), 50);

    // The character column: the active column follows the pointer.
    const QPoint text(cw + labelW + 16 * colW + cw + 4 * cw + cw / 2, lh / 2);
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, text);
    QCOMPARE(widget.cursorPosition(), 4);
    QVERIFY(!widget.isHexColumnActive());
    // Q is no hex digit, so the byte can only change if the character column takes the key.
    QTest::keyClicks(&widget, "Q");
    QCOMPARE(widget.byteAt(4), 'Q');
}

void tst_BinEditorInput::find_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("from");
    // Flags and positions travel as int and are cast back to FindFlags in find(). A start of -1
    // means from the end when searching backward, and a result of -1 means no match.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("selectionEnd");

    // The pattern 41 can be read as two characters or as the single byte 0x41. Each buffer holds
    // both forms in a different order, to show that the nearest one in the search direction wins
    // and sets the length of the selection.
    QByteArray textFirst(0x3000, '.');
    textFirst.replace(100, 2, "41");
    textFirst[0x2100] = 0x41;
    QByteArray byteFirst(0x3000, '.');
    byteFirst[50] = 0x41;
    byteFirst.replace(0x2200, 2, "41");
    const int back = QTextDocument::FindBackward;
    const int cs = QTextDocument::FindCaseSensitively;

    QTest::newRow("text-first-forward") << textFirst << QByteArray("41") << 0 << 0 << 100 << 101;
    QTest::newRow("text-first-backward") << textFirst << QByteArray("41") << -1 << back
                                         << 0x2100 << 0x2100;
    QTest::newRow("byte-first-forward") << byteFirst << QByteArray("41") << 0 << 0 << 50 << 50;
    QTest::newRow("byte-first-backward") << byteFirst << QByteArray("41") << -1 << back
                                         << 0x2200 << 0x2201;
    // Starting at 101, inside the text match at 100, finds the byte at 0x2100: a forward match
    // must begin at or after the start.
    QTest::newRow("next-after-match") << textFirst << QByteArray("41") << 101 << 0
                                      << 0x2100 << 0x2100;
    QByteArray mixed(0x2000, '.');
    mixed.replace(0xffe, 5, "HeLLo"); // across the block boundary
    QTest::newRow("case-insensitive") << mixed << QByteArray("hello") << 0 << 0 << 0xffe << 0x1002;
    QTest::newRow("case-sensitive") << mixed << QByteArray("hello") << 0 << cs << -1 << -1;
    QTest::newRow("backward-across-blocks") << mixed << QByteArray("HELLO") << -1 << back
                                            << 0xffe << 0x1002;
    QTest::newRow("next-after-boundary-match") << mixed << QByteArray("hello") << 0xfff << 0
                                               << -1 << -1;
    // A backward match must begin at or before the start but may reach past it: from 0xffe the
    // match still runs to 0x1002.
    QTest::newRow("backward-from-inside") << mixed << QByteArray("hello") << 0xffe << back
                                          << 0xffe << 0x1002;
    // Candidates of either case of the first byte that fail, before the match.
    QByteArray interleaved(0x2000, '.');
    interleaved.replace(10, 24, "hElp Hel helL HELLx hELL");
    // The match ends at 0x1fff, the very last byte, so the search must not stop short of the end
    // of the data.
    interleaved.replace(0x1ffb, 5, "HeLlO");
    QTest::newRow("both-cases-interleaved") << interleaved << QByteArray("hello") << 0 << 0
                                            << 0x1ffb << 0x1fff;
    // The bytes c4 and e4 are the two cases of one Latin-1 letter, so ignoring case has to go
    // beyond ASCII.
    QTest::newRow("latin1-letters") << QByteArray("..\xc4rger..") << QByteArray("\xe4RGER")
                                    << 0 << 0 << 2 << 6;
    QTest::newRow("letters-after-digit") << QByteArray("..4F5x..4F5E..") << QByteArray("4f5e")
                                         << 0 << 0 << 8 << 11;
    // Block boundaries lie at 0x1000 and 0x2000. The first match has one byte on either side of a
    // boundary, the second has two.
    QByteArray seam(0x3000, '.');
    seam.replace(0xfff, 2, "ab");
    seam.replace(0x1ffe, 4, "abcd");
    QTest::newRow("one-byte-either-side") << seam << QByteArray("ab") << 0 << cs << 0xfff << 0x1000;
    QTest::newRow("one-byte-behind-the-seam") << seam << QByteArray("b") << 0xfff << 0
                                              << 0x1000 << 0x1000;
    QTest::newRow("seam-after-a-whole-block") << seam << QByteArray("bc") << 0x1000 << 0
                                              << 0x1fff << 0x2000;
    // A pattern of 4097 bytes exceeds the 4096-byte block and is not found, although the data
    // would match it anywhere.
    QTest::newRow("longer-than-block") << QByteArray(0x3000, 'a') << QByteArray(4097, 'a')
                                       << 0 << 0 << -1 << -1;
    // 5000 bytes take up two blocks, so the provider adds 3192 zeros. They lie outside the range
    // and must not match.
    QTest::newRow("padding-is-no-data") << QByteArray(5000, 'a') << QByteArray(2, '\0')
                                        << 0 << 0 << -1 << -1;
    QTest::newRow("padding-is-no-data-backward") << QByteArray("\0\0aaaa", 6) << QByteArray(2, '\0')
                                                 << -1 << back << 0 << 1;
}

void tst_BinEditorInput::find()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, pattern);
    QFETCH(int, from);
    QFETCH(int, flags);
    QFETCH(int, found);
    BinEditorWidget widget;
    Provider provider(&widget, data);
    widget.setSizes(0, data.size(), 4096);
    // A position that no search starts from or finds, so that a failed search can be seen to leave
    // the cursor alone.
    widget.setCursorPosition(7);

    QCOMPARE(widget.find(pattern, from, QTextDocument::FindFlags(flags)), found);
    if (found >= 0) {
        QCOMPARE(widget.selectionStart(), found);
        QTEST(widget.selectionEnd(), "selectionEnd");
    } else {
        QCOMPARE(widget.cursorPosition(), 7);
    }
}

// A sparse 64 MiB file, searched in strides the way the find tool bar does.
void tst_BinEditorInput::findAcrossBlocksInLargeFile()
{
    const QString path = m_dir.filePath("sparse.bin");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("truncate").isEmpty(), "truncate");
    QProcess truncate;
    truncate.start("truncate", {"-s", "64M", path});
    QVERIFY(truncate.waitForFinished(30000));
    QCOMPARE(truncate.exitCode(), 0);
    // The six bytes start three before a block boundary, so the match spans two blocks.
    const int at = 40 * 1024 * 1024 + 4093;
    {
        // The scope closes the file, and so flushes it, before the provider reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(at));
        QCOMPARE(file.write("needle"), qint64(6));
    }

    BinEditorWidget widget;
    Provider provider(&widget, path);
    widget.setSizes(0, 64 * 1024 * 1024, 4096);

    // A result of -2 means nothing in this stretch but more to search, so the caller moves on by 1
    // MiB; -1 means the search is over. The limit of 100 calls ends the loop if neither a match
    // nor -1 ever comes.
    auto search = [&widget](const QByteArray &pattern, int from, QTextDocument::FindFlags flags,
                            int *calls) {
        const int step = (flags & QTextDocument::FindBackward) ? -1024 * 1024 : 1024 * 1024;
        int result = -2;
        for (*calls = 0; result == -2 && *calls < 100; ++*calls) {
            result = widget.find(pattern, from, flags);
            from += step;
        }
        return result;
    };
    int calls = 0;
    QCOMPARE(search("NEEDLE", 0, {}, &calls), at);
    // Starts at 0, 1, 2 and so on up to 40 MiB make 41 calls, the last one reaching the match 4093
    // bytes further on.
    QCOMPARE(calls, 41);
    QCOMPARE(widget.selectionEnd(), at + 5);
    QCOMPARE(search("needle", 64 * 1024 * 1024 - 1, QTextDocument::FindBackward, &calls), at);
    // Going backward, the 24th call starts at 41 MiB - 1, the first stretch that holds the match.
    QCOMPARE(calls, 24);
    QCOMPARE(search("needle", at - 1, QTextDocument::FindBackward, &calls), -1);
    QCOMPARE(search("needle", at + 1, {}, &calls), -1);
    QCOMPARE(search("haystack", 0, {}, &calls), -1);
    // The whole file takes 64 strides of 1 MiB, and the last one must give -1 instead of asking
    // for more.
    QCOMPARE(calls, 64);
    // The failed searches since then have left the selection on the last match.
    QCOMPARE(widget.selectionStart(), at);
}

void tst_BinEditorInput::findAtTheEndOfTheLargestRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("found");

    const int size = std::numeric_limits<int>::max();
    const int at = size - 100;
    const int back = QTextDocument::FindBackward;
    QTest::newRow("backward-from-the-end") << -1 << back << at;
    QTest::newRow("backward-from-the-last-byte") << size - 1 << back << at;
    // 5000 bytes before the end lies in the block before the last, so this search has to cross
    // into the last one.
    QTest::newRow("forward-into-the-last-block") << size - 5000 << 0 << at;
    QTest::newRow("forward-past-the-match") << at + 1 << 0 << -1;
}

// The largest range a file gives, 2 GiB - 1 bytes: the last block ends past
// the largest int.
void tst_BinEditorInput::findAtTheEndOfTheLargestRange()
{
    QFETCH(int, from);
    QFETCH(int, flags);
    const int size = std::numeric_limits<int>::max();
    // Held in 64 bits, as the last block starts at 2147479552 and ends at 2147483648, one more
    // than an int can hold.
    const qint64 at = size - 100;
    BinEditorWidget widget;
    int requests = 0;
    connect(&widget, &BinEditorWidget::dataRequested, &widget, [&](quint64 block) {
        ++requests;
        const qint64 start = qint64(block) * widget.blockSize();
        QByteArray data(widget.blockSize(), '.');
        if (at >= start && at < start + data.size())
            data.replace(int(at - start), 6, "needle");
        widget.addData(block, data);
    });
    widget.setSizes(0, size, 4096);

    QTEST(widget.find("needle", from, QTextDocument::FindFlags(flags)), "found");
    // The match is close to each start, so only a few blocks may be needed; more would mean that
    // the search wandered off through the range.
    QVERIFY(requests <= 3);
}

// A block that has not arrived ends the search: nothing to compare with.
void tst_BinEditorInput::findStopsAtPendingBlock()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x4000, 'z'));
    provider.answer = false;
    widget.setSizes(0, 0x4000, 1024);
    QCOMPARE(widget.find("zz", 0), -1); // requested now, arrives later
    QCOMPARE(widget.find("zz", 0), -1); // still pending
    provider.answer = true;
    // The widget has already asked for block 0 and is waiting for it, so the answer is delivered
    // by hand.
    provider.deliver(0);
    QCOMPARE(widget.find("zz", 0), 0);
}

// Edited blocks take precedence over the loaded ones, also across a seam.
void tst_BinEditorInput::findSeesTypedBytes()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x3000, '.'));
    widget.setSizes(0, 0x3000, 4096);
    QCOMPARE(widget.find("hey", 0), -1);
    // Three characters from 0xffe put the y at 0x1000, so the match joins the edited ends of two
    // blocks.
    widget.setCursorPosition(0xffe);
    play(&widget, QString("⇥Hey"));
    QCOMPARE(widget.find("hey", 0), 0xffe);
    QCOMPARE(widget.find("hey", -1, QTextDocument::FindBackward), 0xffe);
    while (widget.isUndoAvailable())
        widget.undo();
    // With the edits undone the search must see the loaded dots again, not the typed bytes.
    QCOMPARE(widget.find("hey", 0), -1);
}

void tst_BinEditorInput::copy_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("hex") << false << "41 00 ff 20";
    // A zero byte is copied as a space, since it would cut the text short for many readers: 41 00
    // ff 20 becomes A, space, ff, space.
    QTest::newRow("raw") << true << QString::fromLatin1("A \xff ");
}

void tst_BinEditorInput::copy()
{
    QFETCH(bool, raw);
    BinEditorWidget widget;
    // The selection reaches into a block that was never painted.
    QByteArray data(0x2000, '.');
    data.replace(0x1ffe, 2, QByteArray::fromHex("4100"));
    data.replace(0x1000, 2, QByteArray::fromHex("ff20"));
    Provider provider(&widget, QByteArray());
    widget.setSizes(0, 0x2000, 4096);
    // Filled in after setSizes() but before the selection is made, as the provider looks at its
    // bytes only when a block is requested.
    provider.data = QByteArray(0x2000, '.');
    provider.data.replace(0x100, 4, QByteArray::fromHex("410000ff"));
    provider.data.replace(0x1000, 4, QByteArray::fromHex("4100ff20"));
    widget.setCursorPosition(0x1000);
    // The end is included, so 0x1000 to 0x1003 selects four bytes.
    widget.setCursorPosition(0x1003, BinEditorWidget::KeepAnchor);
    QGuiApplication::clipboard()->clear();
    widget.copy(raw);
    QTEST(QGuiApplication::clipboard()->text(), "text");
}

void tst_BinEditorInput::copyLimit()
{
    const int limit = 4 * 1024 * 1024;
    BinEditorWidget widget;
    QByteArray data(limit + 16, 'c');
    Provider provider(&widget, data);
    widget.setSizes(0, data.size(), 4096);

    widget.setCursorPosition(0);
    // Offsets 0 to limit - 1 are exactly 4 MiB, which is already refused: the selection has to be
    // smaller than the limit.
    widget.setCursorPosition(limit - 1, BinEditorWidget::KeepAnchor);
    QGuiApplication::clipboard()->setText("before");
    {
        TestLib::DialogAnswerer answerer({"OK"});
        widget.copy(true);
        QCOMPARE(answerer.titles, QStringList("Copying Failed"));
        QCOMPARE(answerer.texts, QStringList("You cannot copy more than 4 MB of binary data."));
    }
    // A refused copy must leave the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

    // One byte less, with the anchor still at 0, is copied in full and without a dialog.
    widget.setCursorPosition(limit - 2, BinEditorWidget::KeepAnchor);
    TestLib::DialogAnswerer none;
    widget.copy(true);
    QCOMPARE(none.titles, QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text().size(), limit - 1);
}

void tst_BinEditorInput::readsAcrossTheLoadedBlocksCap_data()
{
    QTest::addColumn<bool>("menu");

    QTest::newRow("copy") << false;
    QTest::newRow("context-menu") << true;
}

// With 64 MiB loaded the next delivery empties the loaded blocks. Copying
// and the context menu read a selection whose first block is loaded and
// whose last is not: the first must not read as zeros afterwards.
void tst_BinEditorInput::readsAcrossTheLoadedBlocksCap()
{
    QFETCH(bool, menu);
    const int cap = 64 * 1024 * 1024;
    BinEditorWidget widget;
    // Each byte holds its block number, mod 255, plus one: never zero.
    const auto byteOf = [](quint64 block) { return char(block % 255 + 1); };
    connect(&widget, &BinEditorWidget::dataRequested, &widget, [&](quint64 block) {
        widget.addData(block, QByteArray(widget.blockSize(), byteOf(block)));
    });
    widget.setSizes(0, cap + 0x100000, 4096);
    show(&widget);
    // Loads the 16384 blocks below the cap. The first block beyond it, which the selection reaches
    // into, must stay unloaded until the copy or the menu reads it.
    for (int offset = 0; offset < cap; offset += 4096)
        QVERIFY(widget.requestBlock(offset));
    const char lastLoaded = byteOf(cap / 4096 - 1);
    const char firstNew = byteOf(cap / 4096);

    if (menu) {
        widget.setCursorPosition(cap - 1);
        widget.setCursorPosition(cap, BinEditorWidget::KeepAnchor);
        // The last loaded block, 16383, holds 0x40 and the first new one holds 0x41. Read with the
        // first byte high, the selection is 0x4041; had the first block been lost, it would be
        // 0x41.
        const QString value = QString::number(uchar(lastLoaded) * 256 + uchar(firstNew), 16);
        const QStringList entries = runContextMenu(&widget);
        QVERIFY2(entries.contains(QString("Jump to Address 0x%1 in This Window").arg(value)),
                 qPrintable(entries.join('\n')));
        return;
    }
    // Two bytes on either side of the cap, so the text expected is 40 40 41 41.
    widget.setCursorPosition(cap - 2);
    widget.setCursorPosition(cap + 1, BinEditorWidget::KeepAnchor);
    QGuiApplication::clipboard()->clear();
    widget.copy(false);
    const QByteArray bytes = QByteArray(2, lastLoaded) + QByteArray(2, firstNew);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(bytes.toHex(' ')));
}

void tst_BinEditorInput::contextMenuEntries_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<bool>("newWindowAllowed");
    QTest::addColumn<QStringList>("entries");

    const QString ascii = "Copy Selection as ASCII Characters";
    const QString hex = "Copy Selection as Hex Values";
    const QString breakpoint = "Set Data Breakpoint on Selection";
    // A single byte reads the same in either byte order, so one address is offered. The entry for
    // a new window is listed but disabled when such windows are not allowed.
    QTest::newRow("one-byte") << QByteArray::fromHex("40") << false
        << QStringList{ascii, hex, breakpoint, "Jump to Address 0x40 in This Window",
                       "!Jump to Address 0x40 in New Window"};
    // The bytes 00 10 give 0x10 with the high byte first and 0x1000 with the low byte first, and
    // both addresses are offered.
    QTest::newRow("two-bytes") << QByteArray::fromHex("0010") << true
        << QStringList{ascii, hex, breakpoint, "Jump to Address 0x10 in This Window",
                       "Jump to Address 0x10 in New Window",
                       "Jump to Address 0x1000 in This Window",
                       "Jump to Address 0x1000 in New Window"};
    // Nine bytes do not fit into a 64-bit address, so the jump entries name none and are disabled.
    QTest::newRow("nine-bytes") << QByteArray(9, '\1') << true
        << QStringList{ascii, hex, breakpoint, "!Jump to Address in This Window",
                       "!Jump to Address in New Window"};
    // 32 bytes is the largest selection that can take a data breakpoint; the next row, with 33,
    // has the entry disabled.
    QTest::newRow("32-bytes") << QByteArray(32, '\1') << true
        << QStringList{ascii, hex, breakpoint, "!Jump to Address in This Window",
                       "!Jump to Address in New Window"};
    QTest::newRow("33-bytes") << QByteArray(33, '\1') << true
        << QStringList{ascii, hex, "!" + breakpoint, "!Jump to Address in This Window",
                       "!Jump to Address in New Window"};
}

void tst_BinEditorInput::contextMenuEntries()
{
    QFETCH(QByteArray, selected);
    QFETCH(bool, newWindowAllowed);
    BinEditorWidget widget;
    Provider provider(&widget, selected + QByteArray(64, '\0'));
    widget.setSizes(0, selected.size() + 64, 4096);
    widget.setNewWindowRequestAllowed(newWindowAllowed);
    show(&widget);
    widget.setCursorPosition(0);
    widget.setCursorPosition(selected.size() - 1, BinEditorWidget::KeepAnchor);
    QTEST(runContextMenu(&widget), "entries");
}

void tst_BinEditorInput::contextMenuActions()
{
    BinEditorWidget widget;
    QByteArray data(0x2000, '\0');
    data.replace(0x20, 2, QByteArray::fromHex("0010"));
    Provider provider(&widget, data);
    widget.setSizes(0x1000, 0x2000, 4096); // base 0
    widget.setNewWindowRequestAllowed(true);
    show(&widget);
    QSignalSpy watchSpy(&widget, &BinEditorWidget::addWatchpointRequested);
    QSignalSpy windowSpy(&widget, &BinEditorWidget::newWindowRequested);
    QSignalSpy rangeSpy(&widget, &BinEditorWidget::newRangeRequested);

    widget.setCursorPosition(0x20);
    widget.setCursorPosition(0x21, BinEditorWidget::KeepAnchor);
    // 0x1000 lies within the loaded range of 0 to 0x1fff, so the jump just moves the cursor and
    // drops the selection.
    runContextMenu(&widget, "Jump to Address 0x1000 in This Window");
    QCOMPARE(widget.cursorPosition(), 0x1000);
    QCOMPARE(widget.selectionStart(), 0x1000);

    widget.setCursorPosition(0x20);
    widget.setCursorPosition(0x21, BinEditorWidget::KeepAnchor);
    runContextMenu(&widget, "Jump to Address 0x10 in New Window");
    QCOMPARE(windowSpy.count(), 1);
    QCOMPARE(windowSpy.first().at(0).toULongLong(), quint64(0x10));

    data.replace(0x40, 2, QByteArray::fromHex("ffff"));
    // The provider holds its own copy of the bytes, so the change has to be passed on, and
    // updateContents() makes the widget ask for its blocks again.
    provider.data = data;
    widget.updateContents();
    widget.setCursorPosition(0x40);
    widget.setCursorPosition(0x41, BinEditorWidget::KeepAnchor);
    rangeSpy.clear();
    // 0xffff lies beyond the range, so the widget asks for a new one instead of moving the cursor.
    // Both bytes are equal, so only this one address is offered.
    runContextMenu(&widget, "Jump to Address 0xffff in This Window");
    QCOMPARE(rangeSpy.count(), 1);
    QCOMPARE(rangeSpy.first().at(0).toULongLong(), quint64(0xffff));

    widget.setCursorPosition(0x100);
    widget.setCursorPosition(0x11f, BinEditorWidget::KeepAnchor);
    runContextMenu(&widget, "Set Data Breakpoint on Selection");
    QCOMPARE(watchSpy.count(), 1);
    QCOMPARE(watchSpy.first().at(0).toULongLong(), quint64(0x100));
    // The signal carries the address and the size: 0x100 to 0x11f, both included, are 32 bytes.
    QCOMPARE(watchSpy.first().at(1).toUInt(), 32u);

    widget.setCursorPosition(0x20);
    widget.setCursorPosition(0x21, BinEditorWidget::KeepAnchor);
    QGuiApplication::clipboard()->clear();
    runContextMenu(&widget, "Copy Selection as Hex Values");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("00 10"));
}

QTEST_MAIN(tst_BinEditorInput)

#include "tst_bineditorinput.moc"
