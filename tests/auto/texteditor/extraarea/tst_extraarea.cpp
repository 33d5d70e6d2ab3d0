#include <testlib/editorpixels.h>
#include <testlib/foldingeditor.h>

#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textmark.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textstyles.h>

#include <extensionsystem/pluginmanager.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TestLib::FoldingEditor;

namespace {

// A mark that notes what the margin asked of it.
class RecordingMark : public TextMark
{
public:
    // Marks are created on the stack or in a local list, and the tests take them off the document
    // again before they end.
    RecordingMark(int line, bool clickable = false, bool draggable = false)
        : TextMark(QString(), line, Core::Id("Test.Mark"))
        , m_clickable(clickable)
        , m_draggable(draggable)
    {}

    // Draws nothing and notes the rectangle instead, so a test can read which marks were painted
    // and where.
    void paint(QPainter *, const QRect &rect) const override { paintedAt << rect; }
    bool isClickable() const override { return m_clickable; }
    void clicked() override { ++clicks; }
    bool isDraggable() const override { return m_draggable; }
    // Notes the target line, counted from 1, and leaves the mark where it is: a drop on block 4
    // gives 5.
    void dragToLine(int lineNumber) override { draggedTo << lineNumber; }

    // Mutable because paint() is const. It is a list because the margin may be painted more than
    // once; the tests look at the first entry.
    mutable QList<QRect> paintedAt;
    int clicks = 0;
    QList<int> draggedTo;

private:
    bool m_clickable;
    bool m_draggable;
};

QStringList lines(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromLatin1("line %1").arg(i);
    return result;
}

// Sends one mouse event at once, so its effect can be checked right after the call. As in Qt,
// button is the one that changed and buttons are those still held: a press has the left one in
// both, a drag passes NoButton as the first, and a release passes NoButton as the second.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
               Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The vertical middle of a block's line in extra-area coordinates.
int blockY(const FoldingEditor &editor, int blockNumber)
{
    // cursorRect() uses viewport coordinates. Its y value serves for the margin too, because the
    // two widgets lie side by side at the same height.
    return editor.widget->cursorRect(QTextCursor(editor.block(blockNumber))).center().y();
}

// The fold column is the rightmost part of the margin, so two pixels from the right edge lie
// inside it whatever the font or the number of digits.
int foldColumnX(const FoldingEditor &editor)
{
    return editor.widget->extraArea()->width() - 2;
}

} // namespace

class tst_ExtraArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lineNumberDigits_data();
    void lineNumberDigits();
    void markAreaWidensOnFirstMark();
    void lastThreeVisibleMarksPainted();
    void markRequested_data();
    void markRequested();
    void markRelease_data();
    void markRelease();
    void markAreaFollowsWidestMark();
    void currentLineNumber_data();
    void currentLineNumber();
    void tooltipRequestedOnlyOverMarks();
    void rangeBoxFollowsHoverUntilLeave();
    void lineNumberClickSelectsLines();
    void dragBelowAreaScrollsUntilRelease();
    void foldClicks();
    void contextMenuRequestedOnlyWithMarks();
    void paintedMargin();
    void wheelScrollsText();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the settings file's directory still exists
    // while the plugin manager goes away.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_ExtraArea::initTestCase()
{
    // Comes first, so that standard paths looked up later lead to Qt's test locations and not to
    // the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // A QSignalSpy can record an argument only if its type is registered. The context menu test
    // spies on a signal of that kind.
    qRegisterMetaType<QMenu *>();
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_ExtraArea::lineNumberDigits_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("digits");

    QTest::newRow("one-line") << 1 << 2;
    QTest::newRow("99-lines") << 99 << 2;
    QTest::newRow("100-lines") << 100 << 3;
    QTest::newRow("1000-lines") << 1000 << 4;
}

void tst_ExtraArea::lineNumberDigits()
{
    QFETCH(int, lineCount);
    QFETCH(int, digits);

    FoldingEditor editor(lines(lineCount));
    QCOMPARE(editor.widget->lineNumberDigitCount(), digits);

    // Each further digit widens the margin by one digit's width.
    FoldingEditor shorter(lines(lineCount == 1 ? 1 : 10));
    // The second editor has ten lines and so two digits, the smallest count. For the one-line row
    // both editors are alike and the difference is 0.
    const int oneDigit = QFontMetrics(editor.widget->extraArea()->font())
            .horizontalAdvance(QLatin1Char('9'));
    const int widening = editor.widget->computeExtraAreaWidth()
            - shorter.widget->computeExtraAreaWidth();
    // 99 lines are no wider than 10. For 1000 lines the check below asks for at least two more
    // digit widths.
    QCOMPARE(widening > 0, digits > 2);
    QVERIFY(widening >= (digits - 2) * oneDigit);
    // The width that was worked out must also have reached the widget, not just the function's
    // result.
    QCOMPARE(editor.widget->extraArea()->width(), editor.widget->computeExtraAreaWidth());
    // The text starts right where the margin ends.
    QCOMPARE(editor.widget->viewport()->geometry().left(),
             editor.widget->extraArea()->geometry().right() + 1);
}

void tst_ExtraArea::markAreaWidensOnFirstMark()
{
    FoldingEditor editor(lines(5));
    // Starts at -1, so the 0 expected below shows that the call has written it.
    int markWidth = -1;
    const int before = editor.widget->computeExtraAreaWidth(&markWidth);
    QCOMPARE(markWidth, 0);

    RecordingMark mark(2);
    QVERIFY(editor.widget->textDocument()->addMark(&mark));
    const int lineSpacing = QFontMetrics(editor.widget->extraArea()->font()).lineSpacing();
    // The margin without marks has two pixels of its own, which the mark area replaces. With a
    // line spacing of 15, the mark area is 17 wide and the whole margin grows by 15.
    QCOMPARE(editor.widget->computeExtraAreaWidth(&markWidth), before - 2 + lineSpacing + 2);
    QCOMPARE(markWidth, lineSpacing + 2);
    // The mark lives on the stack and is destroyed before the editor, so the document must let go
    // of it first.
    editor.widget->textDocument()->removeMark(&mark);
}

void tst_ExtraArea::lastThreeVisibleMarksPainted()
{
    FoldingEditor editor(lines(5), true);
    // The document is given plain pointers. Holding the marks through unique_ptr keeps their
    // addresses fixed when the vector grows.
    std::vector<std::unique_ptr<RecordingMark>> marks;
    for (int i = 0; i < 5; ++i) {
        marks.emplace_back(new RecordingMark(2));
        QVERIFY(editor.widget->textDocument()->addMark(marks.back().get()));
    }
    // Hidden marks don't use up one of the three places. Of the visible marks 0, 1, 3 and 4 the
    // last three are painted, and mark 0 drops out.
    marks.at(2)->setVisible(false);
    // grab() paints the margin right away, so the notes of the marks are complete when it returns.
    editor.widget->extraArea()->grab();

    const int ls = QFontMetrics(editor.widget->extraArea()->font()).lineSpacing();
    const int top = editor.widget->cursorRect(QTextCursor(editor.block(1))).top();
    QVERIFY(marks.at(0)->paintedAt.isEmpty());
    QVERIFY(marks.at(2)->paintedAt.isEmpty());
    // The three marks overlap, each two pixels further right than the one before: left edges 0, 2
    // and 4. value(0) yields a null rectangle for a mark that wasn't painted, so the comparison
    // fails instead of reading past the list.
    QCOMPARE(marks.at(1)->paintedAt.value(0), QRect(0, top, ls - 1, ls - 1));
    QCOMPARE(marks.at(3)->paintedAt.value(0).left(), 2);
    QCOMPARE(marks.at(4)->paintedAt.value(0).left(), 4);
    for (auto &mark : marks)
        editor.widget->textDocument()->removeMark(mark.get());
}

void tst_ExtraArea::markRequested_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clickableMark");
    // The number of the expected TextMarkRequestKind, or -1 when no request may be sent.
    QTest::addColumn<int>("expectedKind");

    QTest::newRow("plain-click") << Qt::KeyboardModifiers() << false << 0;
    QTest::newRow("shift-click") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << 1;
    QTest::newRow("mark-takes-click") << Qt::KeyboardModifiers() << true << -1;
}

void tst_ExtraArea::markRequested()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, clickableMark);
    QFETCH(int, expectedKind);

    FoldingEditor editor(lines(5), true);
    RecordingMark mark(3, clickableMark);
    QVERIFY(editor.widget->textDocument()->addMark(&mark));
    QSignalSpy spy(editor.widget, &TextEditorWidget::markRequested);

    // An x of 1 lies in the mark area, and block 2 is the line of the mark.
    QTest::mouseClick(editor.widget->extraArea(), Qt::LeftButton, modifiers,
                      QPoint(1, blockY(editor, 2)));
    // A click goes one way or the other: a clickable mark gets clicked() and no signal is sent, or
    // the signal is sent and the mark hears nothing.
    if (expectedKind < 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(mark.clicks, 1);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), 3);
        QCOMPARE(int(spy.at(0).at(2).value<TextMarkRequestKind>()), expectedKind);
        QCOMPARE(mark.clicks, 0);
    }
    editor.widget->textDocument()->removeMark(&mark);
}

void tst_ExtraArea::markRelease_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<bool>("requestsEnabled");
    QTest::addColumn<int>("releaseBlock");
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("releaseInMarkArea");
    QTest::addColumn<int>("requestedLine"); // -1: none
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QList<int>>("draggedTo");

    // The mark sits on line 3 (block 2), where the press is.
    QTest::newRow("released-on-another-line") << true << false << true << 4 << false << true
                                              << 3 << 0 << QList<int>();
    QTest::newRow("dragged-in-mark-area") << false << true << true << 4 << true << true
                                          << -1 << 0 << QList<int>{5};
    // The same drag ending right of the mark area counts as given up: no line is passed to the
    // mark and nothing is requested.
    QTest::newRow("dragged-out-of-mark-area") << false << true << true << 4 << true << false
                                              << -1 << 0 << QList<int>();
    QTest::newRow("requests-disabled") << false << false << false << 2 << false << true
                                       << -1 << 0 << QList<int>();
}

void tst_ExtraArea::markRelease()
{
    QFETCH(bool, clickable);
    QFETCH(bool, draggable);
    QFETCH(bool, requestsEnabled);
    QFETCH(int, releaseBlock);
    QFETCH(bool, drag);
    QFETCH(bool, releaseInMarkArea);
    QFETCH(int, requestedLine);
    QFETCH(int, clicks);
    QFETCH(QList<int>, draggedTo);

    FoldingEditor editor(lines(6), true);
    editor.widget->setRequestMarkEnabled(requestsEnabled);
    RecordingMark mark(3, clickable, draggable);
    QVERIFY(editor.widget->textDocument()->addMark(&mark));
    QSignalSpy spy(editor.widget, &TextEditorWidget::markRequested);
    QWidget *area = editor.widget->extraArea();
    int markWidth = 0;
    // Fetches the width of the mark area, so that the release can be put inside it at x 1 or three
    // pixels beyond it.
    editor.widget->computeExtraAreaWidth(&markWidth);

    sendMouse(area, QEvent::MouseButtonPress, QPoint(1, blockY(editor, 2)));
    const QPoint release(releaseInMarkArea ? 1 : markWidth + 3, blockY(editor, releaseBlock));
    // Without a move in between, the press and the release don't make a drag, even if they are on
    // different lines.
    if (drag)
        sendMouse(area, QEvent::MouseMove, release, Qt::NoButton);
    sendMouse(area, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);

    QCOMPARE(spy.count(), requestedLine < 0 ? 0 : 1);
    if (requestedLine >= 0)
        QCOMPARE(spy.at(0).at(1).toInt(), requestedLine);
    QCOMPARE(mark.clicks, clicks);
    QCOMPARE(mark.draggedTo, draggedTo);
    editor.widget->textDocument()->removeMark(&mark);
}

void tst_ExtraArea::markAreaFollowsWidestMark()
{
    FoldingEditor editor(lines(5));
    RecordingMark mark(2);
    // Set before the mark is added, so the width is right from the first layout on.
    mark.setWidthFactor(2.5);
    QVERIFY(editor.widget->textDocument()->addMark(&mark));
    int markWidth = 0;
    editor.widget->computeExtraAreaWidth(&markWidth);
    const int lineSpacing = QFontMetrics(editor.widget->extraArea()->font()).lineSpacing();
    // The product is cut to whole pixels after the two extra ones are added: a line spacing of 15
    // gives 39.5 and so 39.
    QCOMPARE(markWidth, int(lineSpacing * 2.5 + 2.0));
    editor.widget->textDocument()->removeMark(&mark);
}

void tst_ExtraArea::currentLineNumber_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<bool>("withBackground");

    // Each line is "line N" and its break: block N starts at 7 * N.
    QTest::newRow("cursor-at-block-start") << 14 << 14 << 2 << false;
    QTest::newRow("cursor-in-line") << 10 << 10 << 1 << true;
    // The cursor stands at the start of block 2, but nothing of that block is selected. Block 1 is
    // the one whose number is highlighted.
    QTest::newRow("selection-ending-at-block-start") << 7 << 14 << 1 << false;
}

void tst_ExtraArea::currentLineNumber()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, highlighted);
    QFETCH(bool, withBackground);

    const QColor window(200, 230, 200);
    const QColor current(255, 0, 255);
    const QColor currentBackground(0, 255, 255);
    FoldingEditor editor(lines(5));
    TextDocument *document = editor.widget->textDocument();
    TestLib::setStyleColors(document, C_LINE_NUMBER, window, Qt::black);
    // Settings and scheme are copies. The changed scheme reaches the margin only after it is put
    // back into the settings, those into the document, and the widget has applied them.
    FontSettings fontSettings = document->fontSettings();
    ColorScheme scheme = fontSettings.colorScheme();
    scheme.formatFor(C_CURRENT_LINE_NUMBER).setForeground(current);
    // An invalid QColor stands for no background. The comparison below makes sure that it comes
    // out as no brush before the pixels are judged by it.
    scheme.formatFor(C_CURRENT_LINE_NUMBER).setBackground(withBackground ? currentBackground
                                                                         : QColor());
    fontSettings.setColorScheme(scheme);
    document->setFontSettings(fontSettings);
    editor.widget->applyFontSettings();
    QCOMPARE(fontSettings.toTextCharFormat(C_CURRENT_LINE_NUMBER).background() != Qt::NoBrush,
             withBackground);
    QTextCursor cursor(editor.widget->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.widget->setTextCursor(cursor);

    QWidget *area = editor.widget->extraArea();
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int n = 0; n < 5; ++n) {
        const QRect line = editor.widget->cursorRect(QTextCursor(editor.block(n)));
        const QRect row(0, line.top(), area->width(), line.height());
        const QString where = QString("block %1").arg(n);
        // Digits are smoothed into the background: any pixel of magenta's hue counts.
        const int magenta = TestLib::countPixels(image, row, [](const QColor &c) {
            // Magenta passes with green 0 against 255. The margin's 230 against 200, black, and
            // the cyan background all fail, so just the highlighted number is counted.
            return c.green() < c.red() - 60 && c.green() < c.blue() - 60;
        });
        // The block's name is part of both pairs, so a failure tells which line it happened on.
        QCOMPARE(qMakePair(where, magenta > 0), qMakePair(where, n == highlighted));
        // Left of the number: the format's background, or the margin's own.
        const QColor left = image.pixelColor(1, line.center().y());
        QCOMPARE(qMakePair(where, left),
                 qMakePair(where, n == highlighted && withBackground ? currentBackground
                                                                     : window));
    }
}

void tst_ExtraArea::tooltipRequestedOnlyOverMarks()
{
    FoldingEditor editor(lines(5), true);
    QSignalSpy spy(editor.widget, &TextEditorWidget::markTooltipRequested);
    QWidget *area = editor.widget->extraArea();
    int markWidth = 0;
    editor.widget->computeExtraAreaWidth(&markWidth);
    // Three pixels right of the mark area and with no button held: moving over the numbers must
    // not ask for a tooltip.
    sendMouse(area, QEvent::MouseMove, QPoint(markWidth + 3, blockY(editor, 1)), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(spy.count(), 0);
    // No mark was added to this line. The request goes out for the mark area as such and gives the
    // line and the global position to whoever listens.
    sendMouse(area, QEvent::MouseMove, QPoint(1, blockY(editor, 3)), Qt::NoButton, Qt::NoButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toPoint(), area->mapToGlobal(QPoint(1, blockY(editor, 3))));
    QCOMPARE(spy.at(0).at(2).toInt(), 4);
}

void tst_ExtraArea::rangeBoxFollowsHoverUntilLeave()
{
    const QColor window(200, 230, 200);
    FoldingEditor editor({"a {", "  b", "  c", "d"});
    TestLib::setStyleColors(editor.widget->textDocument(), C_LINE_NUMBER, window, Qt::black);
    editor.widget->applyFontSettings();
    QWidget *area = editor.widget->extraArea();
    const int ls = QFontMetrics(area->font()).lineSpacing();
    // The fold column's width, rounded so that it is odd: line spacings of 15 and 16 both give 17.
    const int foldBox = ls + ls % 2 + 1;
    const QRect line = editor.widget->cursorRect(QTextCursor(editor.block(1)));
    // The fold column beside a line without an indicator of its own.
    const QRect column(area->width() - foldBox + 1, line.top(), foldBox - 1, line.height());
    // Counts the pixels in the column that differ from the background. As block 1 opens nothing,
    // whatever is counted there belongs to the range box.
    const auto painted = [&] {
        const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return TestLib::countPixels(image, column,
                                    [&](const QColor &c) { return c.rgb() != window.rgb(); });
    };
    QCOMPARE(painted(), 0);

    sendMouse(area, QEvent::MouseMove, QPoint(area->width() - 2, blockY(editor, 1)),
              Qt::NoButton, Qt::NoButton);
    // The box may appear after a delay, so the check is repeated until it holds or times out. The
    // same goes for its removal below.
    QTRY_VERIFY(painted() > 0);
    // Sent by hand because the real pointer was never over the margin.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    QTRY_COMPARE(painted(), 0);
}

void tst_ExtraArea::lineNumberClickSelectsLines()
{
    FoldingEditor editor(lines(5));
    QWidget *area = editor.widget->extraArea();
    QSignalSpy spy(editor.widget, &TextEditorWidget::markRequested);

    // This editor shows no mark area, so an x of 5 isn't in it and the press selects the line. The
    // selection includes the break, which selectedText() gives as U+2029.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, blockY(editor, 1)));
    QCOMPARE(editor.widget->textCursor().selectedText(), QString("line 1\u2029"));

    // Dragging upwards keeps the pressed line and adds the ones above.
    sendMouse(area, QEvent::MouseButtonPress, QPoint(5, blockY(editor, 3)));
    sendMouse(area, QEvent::MouseMove, QPoint(5, blockY(editor, 1)), Qt::NoButton);
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(5, blockY(editor, 1)), Qt::LeftButton,
              Qt::NoButton);
    QCOMPARE(editor.widget->textCursor().selectedText(),
             QString("line 1\u2029line 2\u2029line 3\u2029"));
    // A press outside the mark area must not request a mark, neither as a click nor as part of the
    // drag.
    QCOMPARE(spy.count(), 0);
}

void tst_ExtraArea::dragBelowAreaScrollsUntilRelease()
{
    // Enough lines to leave plenty to scroll, so the bar can't reach its end before the release.
    FoldingEditor editor(lines(300));
    QWidget *area = editor.widget->extraArea();
    QScrollBar *scrollBar = editor.widget->verticalScrollBar();
    QCOMPARE(scrollBar->value(), 0);

    sendMouse(area, QEvent::MouseButtonPress, QPoint(5, blockY(editor, 0)));
    // Far below the area the steps follow each other as fast as the timer allows.
    const QPoint below(5, area->height() + 200);
    // sendMouse() delivers events but leaves the real pointer alone. Placing it at the same point
    // keeps QCursor::pos() in line with the events while the timer scrolls.
    QCursor::setPos(area->mapToGlobal(below));
    sendMouse(area, QEvent::MouseMove, below, Qt::NoButton);
    QTRY_VERIFY(scrollBar->value() > 5);
    // The selection still starts at the pressed line, although that line may have left the view by
    // now.
    QVERIFY(editor.widget->textCursor().selectedText().startsWith("line 0\u2029line 1\u2029"));

    sendMouse(area, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    const int stopped = scrollBar->value();
    // Long enough for a scroll timer that was still running to show itself in the next comparison.
    QTest::qWait(50);
    QCOMPARE(scrollBar->value(), stopped);
}

void tst_ExtraArea::foldClicks()
{
    FoldingEditor editor({"a {", "  b {", "    c", "  }", "d"});
    QWidget *area = editor.widget->extraArea();

    // The indicator of a folded block unfolds it.
    editor.setCursorBlock(1);
    // Folding "  b {" hides just its content, block 2. The line with the closing bracket stays
    // visible, hence 0134.
    editor.widget->foldCurrentBlock();
    QCOMPARE(editor.visibleBlocks(), QString("0134"));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(foldColumnX(editor), blockY(editor, 1)));
    QCOMPARE(editor.visibleBlocks(), QString("01234"));

    // Inside the highlighted range the innermost block folds and the cursor
    // leaves the hidden text.
    editor.setCursorBlock(2);
    const QRect line = editor.widget->cursorRect(QTextCursor(editor.block(2)));
    const QRect column(foldColumnX(editor) - 3, line.top(), 4, line.height());
    // The strip is grabbed before the pointer arrives. The hover must come before the click,
    // because the block to fold is the one highlighted at that moment.
    const QImage before = area->grab(column).toImage();
    sendMouse(area, QEvent::MouseMove, QPoint(foldColumnX(editor), blockY(editor, 2)),
              Qt::NoButton, Qt::NoButton);
    // However late the nesting timer fires: the range box shows beside the line.
    QTRY_VERIFY(area->grab(column).toImage() != before);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(foldColumnX(editor), blockY(editor, 2)));
    QCOMPARE(editor.visibleBlocks(), QString("0134"));
    // Block 2 is hidden now, so the cursor has moved to the line that opens the fold.
    QCOMPARE(editor.widget->textCursor().blockNumber(), 1);
    QVERIFY(!editor.widget->textCursor().hasSelection());
}

void tst_ExtraArea::contextMenuRequestedOnlyWithMarks()
{
    // A new editor for both cases, since the mark area is chosen when the editor is made.
    for (const bool marksVisible : {false, true}) {
        FoldingEditor editor(lines(5), marksVisible);
        QSignalSpy spy(editor.widget, &TextEditorWidget::markContextMenuRequested);
        const QPoint pos(1, blockY(editor, 3));
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                editor.widget->extraArea()->mapToGlobal(pos));
        QApplication::sendEvent(editor.widget->extraArea(), &event);
        // Nobody adds an action, so no menu opens and nothing blocks.
        QCOMPARE(spy.count(), marksVisible ? 1 : 0);
        if (marksVisible) {
            QCOMPARE(spy.at(0).at(1).toInt(), 4);
            QVERIFY(event.isAccepted());
        }
    }
}

void tst_ExtraArea::wheelScrollsText()
{
    FoldingEditor editor(lines(300));
    QWidget *area = editor.widget->extraArea();
    const QPoint pos(5, 20);
    // An angle of -120 is one notch towards the user, which has to move the text down although the
    // event goes to the margin.
    QWheelEvent event(pos, area->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
    QVERIFY(editor.widget->verticalScrollBar()->value() > 0);
}

// Numbers, fold indicators only beside openers, and a revision bar only
// beside the line changed since the last save.
void tst_ExtraArea::paintedMargin()
{
    const QColor window(200, 230, 200);
    FoldingEditor editor({"a {", "  b", "  c", "d"});
    TestLib::setStyleColors(editor.widget->textDocument(), C_LINE_NUMBER, window, Qt::black);
    editor.widget->applyFontSettings();
    QTextDocument *document = editor.widget->document();
    auto layout = qobject_cast<TextDocumentLayout *>(document->documentLayout());
    // Noted after the text was filled in and before the edit. If it were taken later, the edit
    // would count as saved and no bar would be due.
    layout->lastSaveRevision = document->revision();
    QTextCursor cursor(editor.block(2));
    cursor.insertText("x");

    QWidget *area = editor.widget->extraArea();
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ls = QFontMetrics(area->font()).lineSpacing();
    const int foldBox = ls + ls % 2 + 1;
    // The left edge of the fold column. The strips below are measured from it: the number left of
    // it, the indicator right of it, and the revision bar across it.
    const int areaWidth = area->width() - foldBox;
    auto row = [&](int blockNumber, int left, int right) {
        const QRect line = editor.widget->cursorRect(QTextCursor(editor.block(blockNumber)));
        return QRect(left, line.top(), right - left, line.height());
    };
    auto painted = [&](const QRect &rect) {
        return TestLib::countPixels(image, rect, [&](const QColor &c) {
            return c.rgb() != window.rgb();
        });
    };

    // Ends four pixels before the fold column, so that a revision bar can't be taken for part of
    // the number.
    QVERIFY(painted(row(0, 0, areaWidth - 4)) > 0);
    QVERIFY(painted(row(0, areaWidth + 1, area->width())) > 0);
    QCOMPARE(painted(row(1, areaWidth + 1, area->width())), 0);
    // The strip is three pixels wide around the edge of the fold column. Block 2 got the "x" after
    // the noted revision and is unsaved, which shows as red.
    QVERIFY(TestLib::countColor(image, row(2, areaWidth - 2, areaWidth + 1), Qt::red) > 0);
    // The 2-pixel pen's cap may reach one pixel row into the line above.
    QCOMPARE(TestLib::countColor(image, row(1, areaWidth - 2, areaWidth + 1).adjusted(0, 0, 0, -1),
                                 Qt::red), 0);
}

// Grabbing, cursors and widgets need the application object that this macro creates before the
// tests run.
QTEST_MAIN(tst_ExtraArea)

#include "tst_extraarea.moc"
