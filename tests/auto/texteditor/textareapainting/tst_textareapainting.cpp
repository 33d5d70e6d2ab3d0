/*
 * Paints text editors offscreen and judges the result by pixel colours, by the texts that reach a
 * recording paint device, and by counters of the layout work done. PaintedEditor serves the tests
 * on small documents; LongLineEditor serves those on lines of many thousand characters, where
 * painting, moving and editing must cost about what the view shows. A test builds an editor, waits
 * for its window to be exposed, edits or scrolls it, and then renders the viewport. Setting a
 * cursor can scroll, so scroll positions that matter are set last. The work counters are running
 * totals shared by all editors, so they are read as differences.
 */
#include <testlib/editorfixture.h>
#include <testlib/editorpixels.h>
#include <testlib/textrecorder.h>
#include <testlib/tokenhighlighter.h>

#include <texteditor/displaysettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/shownpartwork.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget_p.h>
#include <texteditor/textstyles.h>

#include <aggregation/aggregate.h>
#include <core/find/ifindsupport.h>
#include <extensionsystem/pluginmanager.h>

#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace TextEditor;
using TestLib::countColor;
using TestLib::countPixels;
using TestLib::grabViewport;
using TestLib::setStyleColors;
using TestLib::textRect;
using TestLib::TextRecorder;

namespace {

// The colours are chosen to be told apart by exact comparison or by simple thresholds on their
// channels. kScope differs from the white base in its blue channel alone, so it has to be matched
// exactly.
const QColor kBase(255, 255, 255);
const QColor kCurrentLine(255, 0, 0);
const QColor kDisabled(200, 220, 240);
const QColor kSearchResult(0, 0, 255);
const QColor kScope(255, 255, 200);
const QColor kSemantic(0, 255, 0);

// An editor at a fixed size whose styles have colours of their own.
struct PaintedEditor
{
    // The band of the current line is off unless asked for, because it would colour a whole row
    // and upset the tests that count other colours there.
    explicit PaintedEditor(const QString &text, bool highlightCurrentLine = false)
    {
        document->setPlainText(text);
        widget.setTextDocument(document);
        TextDocument *doc = document.data();
        setStyleColors(doc, C_TEXT, kBase, Qt::black);
        setStyleColors(doc, C_CURRENT_LINE, kCurrentLine);
        setStyleColors(doc, C_DISABLED_CODE, kDisabled);
        setStyleColors(doc, C_SEARCH_RESULT, kSearchResult);
        setStyleColors(doc, C_SEARCH_SCOPE, kScope, Qt::black);
        display.m_highlightCurrentLine = highlightCurrentLine;
        widget.setDisplaySettings(display);
        widget.setMarginSettings(MarginSettings());
        widget.resize(400, 300);
        widget.show();
    }

    QRect lineRect(int blockNumber) const
    {
        QTextCursor cursor(widget.document()->findBlockByNumber(blockNumber));
        // The cursor rectangle supplies the top and height of the block's first line; the sides
        // are then stretched over the viewport. The right edge of a QRect is inclusive, so a
        // viewport 390 pixels wide gives 0 to 389.
        QRect rect = widget.cursorRect(cursor);
        rect.setLeft(0);
        rect.setRight(widget.viewport()->width() - 1);
        return rect;
    }

    QStringList paintedTexts()
    {
        // The recorder takes the place of an image: it is as large as the viewport, so the same
        // parts are painted, but it keeps the strings drawn instead of pixels.
        TextRecorder recorder(widget.viewport()->size());
        widget.viewport()->render(&recorder);
        return recorder.texts();
    }

    // Declared before the widget, so the document exists when the constructor hands it over.
    TextDocumentPtr document{new TextDocument};
    TextEditorWidget widget;
    DisplaySettings display;
};

// Qt Test has fonts at 96 dots per inch whatever the screen's, and a layout
// of the editor's font then spaces tabs apart from the document's own; at the
// screen's the two agree.
class ScreenDpi
{
public:
    // Create it before the editors it is meant for, and let it outlive them: the attribute is read
    // when fonts are resolved, not at painting alone.
    ScreenDpi() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false); }
    ~ScreenDpi() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, m_use96Dpi); }

private:
    // Member initializers run before the constructor's body, so this holds the value from before
    // it is cleared.
    const bool m_use96Dpi = QCoreApplication::testAttribute(Qt::AA_Use96Dpi);
};

// A minified line: unit repeated until the line is length characters long.
QString longLine(const QString &unit, int length)
{
    QString line;
    line.reserve(length + unit.size());
    // The number runs from 0 to 999 and starts again, which keeps neighbouring units different.
    // The unit must not be empty, or the line would never grow. The result may end inside a unit:
    // "a%1 b;" at length 8 first grows to "a0 b;a1 b;" and is then cut to "a0 b;a1 ".
    for (int i = 0; line.size() < length; ++i)
        line += unit.arg(i % 1000);
    line.truncate(length);
    return line;
}

// Draws every block whole, the way the text area drew long lines before it
// drew only their shown part. A long line has no lines of its own: it is laid
// out here as its block's layout would be.
class WholeBlockEditorWidget : public TextEditorWidget
{
protected:
    void drawBlockText(QPainter &painter, const QTextBlock &block, QPointF offset,
                       const QVector<QTextLayout::FormatRange> &selections,
                       const QRect &clipRect) const override
    {
        // A block with lines of its own is drawn from its layout. Only long lines, whose layout
        // has none, need the separate layout below.
        if (block.layout()->lineCount() > 0) {
            block.layout()->draw(&painter, offset, selections, clipRect);
            return;
        }
        QTextOption option = document()->defaultTextOption();
        // SuppressColors is carried over from the block's own layout, because the document's
        // default option does not have what was set for this one block.
        option.setFlags(option.flags()
                        | (block.layout()->textOption().flags() & QTextOption::SuppressColors));
        QTextLayout whole(block);
        whole.setFont(document()->defaultFont());
        whole.setTextOption(option);
        // The new layout is separate from the block's, so the highlighter's formats have to be
        // passed to it explicitly.
        whole.setFormats(TextDocumentLayout::formatsIn(block, 0, block.length()));
        whole.beginLayout();
        QTextLine line = whole.createLine();
        line.setLeadingIncluded(true);
        // A width of 2^24 pixels, 16777216, keeps the text on one line, so createLine() is called
        // once. The lines tested against this drawing have to be narrower than that.
        line.setLineWidth(qreal(1 << 24));
        line.setPosition(QPointF(document()->documentMargin(), 0));
        whole.endLayout();
        whole.draw(&painter, offset, selections, clipRect);
    }
};

// A highlighted editor in a fixed monospace font.
struct LongLineEditor
{
    // With wholeBlocks the editor draws through WholeBlockEditorWidget and so gives the reference
    // picture; everything else about the two kinds is set up alike.
    LongLineEditor(const QString &text, bool wrap, bool wholeBlocks = false)
        : widget(wholeBlocks ? new WholeBlockEditorWidget : new TextEditorWidget)
    {
        document->setPlainText(text);
        document->setSyntaxHighlighter(new TestLib::TokenHighlighter);
        widget->setTextDocument(document);
        TextDocument *doc = document.data();
        setStyleColors(doc, C_TEXT, kBase, Qt::black);
        setStyleColors(doc, C_CURRENT_LINE, kCurrentLine);
        setStyleColors(doc, C_SEARCH_RESULT, kSearchResult);
        FontSettings fontSettings = doc->fontSettings();
        // With a monospace font, the number of characters that fit can be worked out from the
        // width of a single "x", as the limits of the long line tests do.
        fontSettings.setFamily(QStringLiteral("DejaVu Sans Mono"));
        fontSettings.setFontSize(10);
        doc->setFontSettings(fontSettings);
        display.m_textWrapping = wrap;
        display.m_highlightCurrentLine = true;
        widget->setDisplaySettings(display);
        widget->setMarginSettings(MarginSettings());
        // Keeps the focus away, and with it the blinking cursor that would make two pictures
        // differ by chance. QTest sends its keys directly to the widget, so typing works without
        // focus.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->resize(400, 300);
        widget->show();
        // Highlights the document right away, after the font and colours are in place, so the
        // first picture already has the formats.
        document->syntaxHighlighter()->rehighlight();
    }

    // The characters every text item of one paint holds.
    int drawnCharacters()
    {
        // Counts the characters handed to the painter, including those beyond the edges of the
        // view. That makes it a measure of the work done, not of what can be seen.
        TextRecorder recorder(widget->viewport()->size());
        widget->viewport()->render(&recorder);
        int count = 0;
        for (const QString &text : recorder.texts())
            count += text.size();
        return count;
    }

    // The first character shown at the left edge of the longest line.
    int firstShownPosition() const
    {
        QTextBlock longest = widget->document()->firstBlock();
        for (QTextBlock block = longest; block.isValid(); block = block.next()) {
            if (block.length() > longest.length())
                longest = block;
        }
        // Takes the height from the line's start, which may be far left of the view, and then asks
        // what lies at x = 0 on that height. The result is a position in the document, not in the
        // block. When two lines are equally long, the first one counts.
        const int y = widget->cursorRect(QTextCursor(longest)).center().y();
        return widget->cursorForPosition(QPoint(0, y)).position();
    }

    // The position may lie before the anchor, which leaves the cursor at the left end of the
    // selection. Setting the cursor can scroll the editor, so callers that need a certain view
    // scroll afterwards.
    void select(int anchor, int position)
    {
        QTextCursor cursor(widget->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        widget->setTextCursor(cursor);
    }

    TextDocumentPtr document{new TextDocument};
    std::unique_ptr<TextEditorWidget> widget;
    DisplaySettings display;
};

} // namespace

class tst_TextAreaPainting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void currentLine_data();
    void currentLine();
    void wrapLine_data();
    void wrapLine();
    void whitespaceMarkers_data();
    void whitespaceMarkers();
    void foldPlaceholders_data();
    void foldPlaceholders();
    void findScopeHidesOverlaysButNotMatches();
    void columnFindScope();
    void disabledBlocks();
    void blockSelectionPainted();
    void overwriteCursor_data();
    void overwriteCursor();
    void nestingTint_data();
    void nestingTint();
    void longLineDrawsShownPart_data();
    void longLineDrawsShownPart();
    void longLineLooksWhole_data();
    void longLineLooksWhole();
    void tabLineLaysOutShownPart();
    void longLineWorkFollowsTheView_data();
    void longLineWorkFollowsTheView();
    void wideLineEndIsReached();
    void longLineOutOfViewIsReached_data();
    void longLineOutOfViewIsReached();
    void longLineTakesDropsAndScopes_data();
    void longLineTakesDropsAndScopes();
    void longLineMeasuresAsLaidOutWhole_data();
    void longLineMeasuresAsLaidOutWhole();

private:
    // Set up once in initTestCase() and kept for as long as the test object lives, so the tests
    // share it.
    TestLib::SettingsEnvironment m_environment;
};

void tst_TextAreaPainting::initTestCase()
{
    QVERIFY(m_environment.setUp());
}

void tst_TextAreaPainting::currentLine_data()
{
    QTest::addColumn<bool>("highlight");

    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_TextAreaPainting::currentLine()
{
    QFETCH(bool, highlight);

    PaintedEditor editor("a\nb\nc\nd\n", highlight);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.widget.gotoLine(3, 0, false);

    const QImage image = grabViewport(editor.widget);
    // Thresholds instead of the exact red leave room for a band that is blended with the
    // background, while white and the gray of other parts fail the test for green and blue.
    auto banded = [](const QColor &c) { return c.red() > 200 && c.green() < 200 && c.blue() < 200; };
    // Right of the text, where only the band can colour the line.
    QRect current = editor.lineRect(2);
    current.setLeft(100);
    QRect other = editor.lineRect(0);
    other.setLeft(100);
    const int bandPixels = countPixels(image, current, banded);
    // The band must fill the part to the right of the text completely: the expected count is the
    // area of the rectangle, not just some minimum.
    if (highlight)
        QCOMPARE(bandPixels, current.width() * current.height());
    else
        QCOMPARE(bandPixels, 0);
    QCOMPARE(countPixels(image, other, banded), 0);
}

void tst_TextAreaPainting::wrapLine_data()
{
    QTest::addColumn<bool>("showMargin");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("visible");

    QTest::newRow("column-20") << true << 20 << true;
    QTest::newRow("margin-off") << false << 20 << false;
    // Column 200 lies to the right of a viewport less than 400 pixels wide, so this row must look
    // the same as the one with the margin turned off.
    QTest::newRow("beyond-viewport") << true << 200 << false;
}

void tst_TextAreaPainting::wrapLine()
{
    QFETCH(bool, showMargin);
    QFETCH(int, column);
    QFETCH(bool, visible);

    PaintedEditor editor("a\nb\nc\n");
    MarginSettings margins;
    margins.showMargin = showMargin;
    margins.marginColumn = column;
    editor.widget.setMarginSettings(margins);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));

    const QImage image = grabViewport(editor.widget);
    const int y = editor.lineRect(1).center().y();
    const int width = editor.widget.viewport()->width();
    // The margin stands 20 characters and 4 pixels from the left edge. With a character 7.22
    // pixels wide that is 148.4.
    const qreal lineX = QFontMetricsF(editor.widget.font()).horizontalAdvance(QLatin1Char('x'))
            * 20 + 4;
    const int x = int(lineX);
    if (!visible) {
        // The row right of the text keeps the base colour up to the edge.
        QCOMPARE(countColor(image, QRect(20, y, width - 20, 1), kBase), width - 20);
        return;
    }
    const QColor line = Internal::mixColors(kDisabled, Qt::black, 32);
    QCOMPARE(image.pixelColor(x - 3, y), kBase);
    // The position has a fraction, so the line can land on either of two neighbouring pixel
    // columns, 148 or 149 in the case of 148.4. The checks 3 pixels to each side keep clear of
    // both: base colour on the left, shading on the right.
    QVERIFY(image.pixelColor(x, y) == line || image.pixelColor(x + 1, y) == line);
    QCOMPARE(image.pixelColor(x + 3, y), kDisabled);
    QCOMPARE(image.pixelColor(width - 1, y), kDisabled);
}

void tst_TextAreaPainting::whitespaceMarkers_data()
{
    QTest::addColumn<bool>("visualize");
    QTest::addColumn<bool>("wrappedLast");

    QTest::newRow("visualized") << true << true;
    QTest::newRow("hidden") << false << true;
    // The last block ends in the diamond even when it has one line.
    QTest::newRow("visualized-one-line-last") << true << false;
}

void tst_TextAreaPainting::whitespaceMarkers()
{
    QFETCH(bool, visualize);
    QFETCH(bool, wrappedLast);

    QStringList words;
    // 30 words are too wide for the 400 pixel editor and wrap into at least 3 lines, while 2 words
    // stay on one. The check of lineCount below makes sure the row really tests what it is named
    // for.
    for (int i = 0; i < (wrappedLast ? 30 : 2); ++i)
        words << QString("word%1").arg(i);
    PaintedEditor editor("first\n" + words.join(' '));
    editor.display.m_textWrapping = true;
    editor.display.m_visualizeWhitespace = visualize;
    editor.widget.setDisplaySettings(editor.display);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));

    const QTextBlock last = editor.widget.document()->lastBlock();
    const int lineCount = last.layout()->lineCount();
    QVERIFY(wrappedLast ? lineCount >= 3 : lineCount == 1);
    const QStringList texts = editor.paintedTexts();
    // The arrow marks a break made by wrapping, so a block of 4 lines has 3 of them. The real line
    // end after "first" must not add to the count.
    QCOMPARE(texts.count(QString(QChar(0x21B5))), visualize ? lineCount - 1 : 0);

    // The end-of-file diamond, 8 pixels right of the text.
    QTextCursor end(editor.widget.document());
    end.movePosition(QTextCursor::End);
    const QRect endRect = editor.widget.cursorRect(end);
    // The strip covers 10 pixels from 3 to 12 right of the text end, enough to catch part of the
    // diamond without touching the last character.
    const QRect diamond(endRect.left() + 3, endRect.top(), 10, endRect.height());
    const int gray = countColor(grabViewport(editor.widget), diamond, QColor(Qt::lightGray));
    if (visualize)
        QVERIFY2(gray >= 12, qPrintable(QString::number(gray)));
    else
        QCOMPARE(gray, 0);
}

void tst_TextAreaPainting::foldPlaceholders_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("startIncluded");
    QTest::addColumn<bool>("endIncluded");
    QTest::addColumn<QString>("placeholder");

    // The start flag puts the "{" into the placeholder and the end flag puts in the last folded
    // line, so "};" gives "{...};". With neither flag just the three dots remain.
    QTest::newRow("brace-semicolon") << QStringList{"struct S", "{", "    int a;", "};", "int b;"}
                                     << true << true << "{...};";
    QTest::newRow("brace") << QStringList{"void f()", "{", "    g();", "}", "int b;"}
                           << true << true << "{...}";
    QTest::newRow("comment") << QStringList{"x", "/*", " * text", " */", "int b;"}
                             << false << true << "...*/";
    QTest::newRow("no-flags") << QStringList{"void f()", "{", "    g();", "}", "int b;"}
                              << false << false << "...";
}

void tst_TextAreaPainting::foldPlaceholders()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, startIncluded);
    QFETCH(bool, endIncluded);
    QFETCH(QString, placeholder);

    PaintedEditor editor(lines.join('\n'));
    QTextDocument *doc = editor.widget.document();
    // Blocks 1 to 3 get a deeper folding indent than block 0, which makes them the part that folds
    // away under it.
    for (int i = 1; i <= 3; ++i)
        TextDocumentLayout::setFoldingIndent(doc->findBlockByNumber(i), 1);
    // The start flag belongs to the first folded block and the end flag to the last one, since
    // their texts are what the placeholder borrows.
    TextDocumentLayout::userData(doc->findBlockByNumber(1))->setFoldingStartIncluded(startIncluded);
    TextDocumentLayout::userData(doc->findBlockByNumber(3))->setFoldingEndIncluded(endIncluded);
    // False folds. Block 0 stays visible and draws the placeholder, and blocks 1 to 3 are hidden,
    // as the check of block 2 confirms.
    TextDocumentLayout::doFoldOrUnfold(doc->firstBlock(), false);
    auto layout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    QVERIFY(layout);
    // Folding changes which blocks are visible, so the layout is told to repaint and to announce
    // its size again; the editor takes its scroll range from that.
    layout->requestUpdate();
    emit layout->documentSizeChanged(layout->documentSize());
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QVERIFY(!doc->findBlockByNumber(2).isVisible());

    const QStringList texts = editor.paintedTexts();
    // Contains() on a string list compares whole entries, so the row that expects "..." is not
    // satisfied by a "{...}".
    QVERIFY2(texts.contains(placeholder), qPrintable(texts.join('|')));
    // The hidden lines themselves are not drawn.
    QVERIFY(!texts.join(QString()).contains(lines.at(2).trimmed()));
}

void tst_TextAreaPainting::findScopeHidesOverlaysButNotMatches()
{
    PaintedEditor editor("alpha beta\ngamma delta\nend");
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QTextDocument *doc = editor.widget.document();
    QTextEdit::ExtraSelection semantic;
    semantic.cursor = QTextCursor(doc);
    semantic.cursor.setPosition(0);
    semantic.cursor.setPosition(5, QTextCursor::KeepAnchor);
    semantic.format.setBackground(kSemantic);
    editor.widget.setExtraSelections(TextEditorWidget::CodeSemanticsSelection, {semantic});
    // The find support is not part of the widget class but attached to it through an aggregate, so
    // it is asked for with a query that can come back null.
    auto find = Aggregation::query<Core::IFindSupport>(&editor.widget);
    QVERIFY(find);
    find->highlightAll("delta", {});

    const QRect alphaRect = textRect(editor.widget, 0, 5).adjusted(-2, -2, 2, 2);
    // The first line and its break take positions 0 to 10, so "gamma" starts at 11 and "delta"
    // covers 17 up to 22.
    const QRect deltaRect = textRect(editor.widget, 17, 22);
    // Tells the semantic green from the scope colour: (255, 255, 200) is just as strong in green,
    // but its red fails the test.
    auto green = [](const QColor &c) { return c.green() > 200 && c.red() < 200 && c.blue() < 200; };
    QImage image = grabViewport(editor.widget);
    QVERIFY(countPixels(image, alphaRect, green) > 10);
    QVERIFY(countColor(image, deltaRect, kSearchResult) > 10);

    QTextCursor scope(doc);
    scope.setPosition(0);
    scope.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor.widget.setTextCursor(scope);
    // The scope is taken from the selection set above, so the cursor has to be set first.
    find->defineFindScope();
    image = grabViewport(editor.widget);
    // Inside a scope the semantic overlay gives way to the scope colour, while the match on
    // "delta" is still drawn over it. Clearing the scope further down must bring the overlay back,
    // so it was hidden and not removed.
    QCOMPARE(countPixels(image, alphaRect, green), 0);
    QVERIFY(countColor(image, deltaRect, kSearchResult) > 10);
    QVERIFY(countColor(image, alphaRect, kScope) > 10);

    find->clearFindScope();
    image = grabViewport(editor.widget);
    QVERIFY(countPixels(image, alphaRect, green) > 10);
}

// A scope defined from a block selection covers its columns on each of its lines.
void tst_TextAreaPainting::columnFindScope()
{
    PaintedEditor editor("abcdef\nabcdef\nabcdef\nend");
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QTextCursor cursor(editor.widget.document());
    cursor.setPosition(1);
    editor.widget.setTextCursor(cursor);
    // Starting at column 1 of the first line, two steps down and three to the right span columns 1
    // to 4 on three lines.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right,
                              Qt::Key_Right}) {
        QTest::keyClick(&editor.widget, key, Qt::AltModifier | Qt::ShiftModifier);
    }
    QVERIFY(editor.widget.blockSelectionActive());
    auto find = Aggregation::query<Core::IFindSupport>(&editor.widget);
    QVERIFY(find);
    find->defineFindScope();
    QVERIFY(!editor.widget.textCursor().hasSelection());

    const QImage image = grabViewport(editor.widget);
    // Each line is "abcdef" and its break: block N starts at 7 * N.
    for (int block = 0; block < 3; ++block) {
        const int start = 7 * block;
        const QString where = QString("block %1").arg(block);
        QVERIFY2(countColor(image, textRect(editor.widget, start + 1, start + 4), kScope) > 10,
                 qPrintable(where));
        // Trims 2 pixels where the unselected part touches the scope, because the frame and
        // rounding of the glyph positions may reach across. The part right of the scope is trimmed
        // on its left side for the same reason.
        QVERIFY2(countColor(image, textRect(editor.widget, start, start + 1).adjusted(0, 0, -2, 0),
                            kScope) == 0, qPrintable(where));
        QVERIFY2(countColor(image, textRect(editor.widget, start + 4, start + 6).adjusted(2, 0, 0, 0),
                            kScope) == 0, qPrintable(where));
    }
    // Position 21 begins the fourth line, which the selection did not reach.
    QCOMPARE(countColor(image, textRect(editor.widget, 21, 24), kScope), 0);
    // Framed in the scope's foreground: the top edge above the first line.
    const QRect first = textRect(editor.widget, 1, 4);
    // Any black pixel on the top row is enough; 2 pixels at each end are left out so that the side
    // edges of the frame do not count.
    QVERIFY(countColor(image, QRect(first.left() + 2, first.top(), first.width() - 4, 1),
                       Qt::black) > 0);
}

// A block ifdefed out is shaded and its text drawn in the disabled colour.
void tst_TextAreaPainting::disabledBlocks()
{
    PaintedEditor editor("int a;\nint b;\nint c;");
    const QColor disabledText(0, 160, 0);
    setStyleColors(editor.document.data(), C_DISABLED_CODE, kDisabled, disabledText);
    TextDocumentLayout::setIfdefedOut(editor.widget.document()->findBlockByNumber(1));
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));

    const QImage image = grabViewport(editor.widget);
    // Compares the channels with each other, so smoothed glyph edges still count as green. The
    // shading (200, 220, 240) fails, as its green is only 20 above its red, while the text colour
    // (0, 160, 0) passes easily.
    const auto greenText = [](const QColor &c) {
        return c.green() > c.red() + 60 && c.green() > c.blue() + 40;
    };
    for (int block = 0; block < 3; ++block) {
        const QRect row = editor.lineRect(block);
        // Each line is 6 characters and a break, so block N starts at 7 * N.
        const QRect text = textRect(editor.widget, 7 * block, 7 * block + 6);
        const bool out = block == 1;
        const QString where = QString("block %1").arg(block);
        // Glyphs cover part of the row, so more than half of it has to be shaded for a disabled
        // block, not the whole. Comparing with "out" also demands that the other two rows are not
        // shaded.
        QVERIFY2((countColor(image, row, kDisabled) > row.width() * row.height() / 2) == out,
                 qPrintable(where));
        QVERIFY2((countPixels(image, text, greenText) > 0) == out, qPrintable(where));
    }
}

// The columns of a block selection are highlighted on every line, past the
// end of a short one by the width of the missing columns.
void tst_TextAreaPainting::blockSelectionPainted()
{
    PaintedEditor editor("abcdef\nab\nabcdef");
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QTextCursor cursor(editor.widget.document());
    cursor.setPosition(1);
    editor.widget.setTextCursor(cursor);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right,
                              Qt::Key_Right}) {
        QTest::keyClick(&editor.widget, key, Qt::AltModifier | Qt::ShiftModifier);
    }
    QVERIFY(editor.widget.blockSelectionActive());
    // The columns are counted along the first and last line, and are not cut to the length of the
    // short one between them.
    QCOMPARE(editor.widget.verticalBlockSelectionFirstColumn(), 1);
    QCOMPARE(editor.widget.verticalBlockSelectionLastColumn(), 4);

    const QColor highlight = editor.widget.palette().highlight().color();
    const QImage image = grabViewport(editor.widget);
    const auto highlighted = [&](int from, int to) {
        return countColor(image, textRect(editor.widget, from, to), highlight);
    };
    // The starts of the two long lines: "abcdef" with its break takes 7 positions and "ab" with
    // its break 3, which puts the third line at 10.
    for (const int start : {0, 10}) {
        QVERIFY(highlighted(start + 1, start + 4) > 10);
        QCOMPARE(countColor(image, textRect(editor.widget, start, start + 1).adjusted(0, 0, -2, 0),
                            highlight), 0);
        QCOMPARE(countColor(image, textRect(editor.widget, start + 4, start + 6).adjusted(2, 0, 0, 0),
                            highlight), 0);
    }
    // "ab": column 2 is its end; columns 2 to 4 are two spaces past it.
    const QRect end = textRect(editor.widget, 9, 9);
    const int space = QFontMetrics(editor.widget.font()).horizontalAdvance(QLatin1Char(' '));
    // Looks at a strip one space wide that starts half a space past the text. With a space of 8
    // pixels that is 4 to 11, inside the two missing columns at 0 to 15. The check after it starts
    // at 18, beyond them.
    QVERIFY(countColor(image, QRect(end.left() + space / 2, end.top(), space, end.height()),
                       highlight) > 0);
    QCOMPARE(countColor(image, QRect(end.left() + 2 * space + 2, end.top(), space, end.height()),
                        highlight), 0);
}

void tst_TextAreaPainting::overwriteCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("inverted"); // the character shows in the cell

    QTest::newRow("on-character") << "x-x" << 1 << true;
    QTest::newRow("end-of-line") << "ab" << 2 << false;
    // A space-wide cell at the tab's right end; the rest of the tab stays clear.
    QTest::newRow("on-tab") << "a\tb" << 1 << false;
}

void tst_TextAreaPainting::overwriteCursor()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, inverted);

    PaintedEditor editor(text);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.widget.activateWindow();
    editor.widget.setFocus();
    // The cursor is painted only while the editor has the focus, and window activation takes
    // effect later, so this waits for it instead of checking once.
    QTRY_VERIFY(editor.widget.hasFocus());
    editor.widget.setOverwriteMode(true);
    QTextCursor cursor(editor.widget.document());
    cursor.setPosition(position);
    editor.widget.setTextCursor(cursor);

    const QColor textColor = editor.widget.palette().text().color();
    const int space = QFontMetrics(editor.widget.font()).horizontalAdvance(QLatin1Char(' '));
    const QRect at = editor.widget.cursorRect(cursor);
    // This cell, one space wide, is right for the end of a line. On a character, the cell below
    // reaches up to the next cursor position instead.
    QRect cell(at.left(), at.top(), space, at.height());
    if (position < text.size()) {
        cursor.setPosition(position + 1);
        const int right = editor.widget.cursorRect(cursor).left();
        // On a tab the cell is the last space-wide piece before the next character. With a tab
        // from 12 to 60 and a space of 8 it starts at 52.
        cell.setLeft(text.at(position) == QLatin1Char('\t') ? right - space : at.left());
        cell.setRight(right - 1);
    }
    // One pixel is left off on each side, so that smoothed edges do not spoil the count.
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    // The cursor blinks: wait for a picture with it.
    QImage image;
    // Stops at the first picture in which more than half of the cell has the text colour. The
    // lambda stores it in the outer variable, so the later checks look at that same picture and
    // not at one where the cursor has blinked off.
    const bool shown = QTest::qWaitFor([&] {
        image = grabViewport(editor.widget);
        return countColor(image, inner, textColor) > inner.width() * inner.height() / 2;
    }, 20000);
    QVERIFY2(shown, qPrintable(QString("%1 of %2").arg(countColor(image, inner, textColor))
                                   .arg(inner.width() * inner.height())));
    // The inverted glyph is smoothed: any light pixel in the cell.
    const int light = countPixels(image, inner, [](const QColor &c) { return c.lightness() > 160; });
    QCOMPARE(light > 0, inverted);
    // At the end of the line the position equals the size of the text, and qMin() steps back to
    // the last character: for "ab" at position 2 it reads index 1.
    if (text.at(qMin(position, text.size() - 1)) == QLatin1Char('\t')) {
        // Covers the tab from 1 pixel after its start up to 2 pixels short of the cell, which must
        // not be filled.
        const QRect tabStart(at.left() + 1, at.top() + 1, cell.left() - at.left() - 3,
                             at.height() - 2);
        QCOMPARE(countColor(image, tabStart, textColor), 0);
    }
}

void tst_TextAreaPainting::nestingTint_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("count");
    QTest::addColumn<QColor>("tint");

    const QColor light(200, 200, 200);
    const QColor dark(50, 50, 50);
    // At level 0 a light colour is darkened by 30, and at level == count it is unchanged. In
    // between the step shrinks evenly: level 1 of 2 takes 15 off, 200 to 185.
    QTest::newRow("count-1-level-0") << light << 0 << 1 << QColor(170, 170, 170);
    QTest::newRow("count-1-level-1") << light << 1 << 1 << light;
    QTest::newRow("count-2-level-0") << light << 0 << 2 << QColor(170, 170, 170);
    QTest::newRow("count-2-level-1") << light << 1 << 2 << QColor(185, 185, 185);
    QTest::newRow("count-2-level-2") << light << 2 << 2 << light;
    // A dark colour is lightened instead, by up to 40: 50 becomes 90 at level 0 and 70 halfway.
    QTest::newRow("dark-count-2-level-0") << dark << 0 << 2 << QColor(90, 90, 90);
    QTest::newRow("dark-count-2-level-1") << dark << 1 << 2 << QColor(70, 70, 70);
    // Three quarters of 30 are 22.5, and the expected 177 is 177.5 rounded down.
    QTest::newRow("count-4-level-1-mixed") << light << 1 << 4 << QColor(177, 177, 177);
    // The channels are limited one by one: 250 drops to 220, while 20 - 30 stops at 0 and does not
    // wrap around.
    QTest::newRow("clamped-at-0") << QColor(250, 20, 250) << 0 << 1 << QColor(220, 0, 220);
}

void tst_TextAreaPainting::nestingTint()
{
    QFETCH(QColor, base);
    QFETCH(int, level);
    QFETCH(int, count);
    QFETCH(QColor, tint);

    QCOMPARE(Internal::nestingTint(base, level, count), tint);
}

void tst_TextAreaPainting::longLineDrawsShownPart_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("selectAll");

    const QString json = QStringLiteral("{\"key%1\":[12,345,6789],\"name\":\"a b\"},");
    const QString tabbed = QStringLiteral("\tkey%1 = \"a\tb\";  x\t");
    QTest::newRow("unwrapped") << json << false << false;
    QTest::newRow("unwrapped-all-selected") << json << false << true;
    QTest::newRow("unwrapped-tabs") << tabbed << false << false;
    QTest::newRow("wrapped") << json << true << false;
    QTest::newRow("wrapped-all-selected") << json << true << true;
}

void tst_TextAreaPainting::longLineDrawsShownPart()
{
    QFETCH(QString, unit);
    QFETCH(bool, wrap);
    QFETCH(bool, selectAll);

    // Has to come before the editors in the loop, which take their font from the screen's
    // resolution.
    const ScreenDpi screenDpi;
    QVector<int> drawn;
    int shown = 0;
    // The second line is four times as long as the first in the same view, so work that grew with
    // the line would show up as about four times the count.
    for (const int length : {67500, 270000}) {
        LongLineEditor editor(longLine(unit, length), wrap);
        QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
        if (selectAll)
            editor.widget->selectAll();
        QScrollBar *bar = wrap ? editor.widget->verticalScrollBar()
                               : editor.widget->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Half way along there is text beyond both edges, so drawing too much on either side would
        // be counted.
        bar->setValue(bar->maximum() / 2);
        drawn << editor.drawnCharacters();
        const QFontMetrics metrics(editor.widget->font());
        const QSize size = editor.widget->viewport()->size();
        // The number of character cells in the view, with one more column and row for those cut
        // off at the edge. A viewport of 390 by 290 with cells of 8 by 16 gives 49 * 19 = 931.
        shown = (size.width() / metrics.horizontalAdvance(QLatin1Char('x')) + 1)
                * (size.height() / metrics.lineSpacing() + 1);
    }
    const QByteArray counts = QByteArray::number(drawn.at(0)) + ' '
            + QByteArray::number(drawn.at(1)) + " of " + QByteArray::number(shown);
    // The shown characters and a few beyond either edge, whatever the length.
    QVERIFY2(drawn.at(0) > 0, counts);
    QVERIFY2(drawn.at(1) <= 2 * shown, counts);
    // The two counts need not be equal, as the text at the middle differs and may be cut at other
    // places. A quarter of the view is allowed for that, far less than a count growing with the
    // length would need.
    QVERIFY2(drawn.at(1) <= drawn.at(0) + shown / 4, counts);
}

void tst_TextAreaPainting::longLineLooksWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visualize");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("extras");
    QTest::addColumn<bool>("screenDpi");

    // The three spaces before the break give the rows with visible whitespace something to mark at
    // the line's end.
    const QString json = longLine("{\"key%1\":[12,345,6789],\"name\":\"a b\"},", 100000)
            + "   \nend";
    const QString tabbed = longLine("\tkey%1 = \"a\tb\";  x\t", 100000) + "   \nend";
    // Anchor and position count from the first shown character, or stand for
    // the document's start and end; the cursor stays out of sight.
    QTest::newRow("selection-from-left") << json << false << false << 12 << -40 << false << true;
    QTest::newRow("selection-to-right") << json << false << false << 5 << 200 << false << true;
    // INT_MAX puts the cursor at the end of the document, so the selection runs past the break of
    // the long line and into "end".
    QTest::newRow("into-next-line") << json << true << true << 10 << INT_MAX << false << true;
    QTest::newRow("whole-line") << "begin\n" + json << true << true << INT_MIN << INT_MAX << false
                                << true;
    // Anchor and position are equal here, which the test takes as no selection at all.
    QTest::newRow("extra-selections") << json << false << false << 0 << 0 << true << true;
    QTest::newRow("tabs") << tabbed << true << false << 3 << -30 << false << true;
    // Tabs spaced apart from the document's, and a line made taller by a
    // glyph far out of sight: the line is drawn whole.
    QTest::newRow("tabs-at-96-dpi") << tabbed << true << false << 3 << -30 << false << false;
    QTest::newRow("taller-line") << "@" + json << false << false << 12 << -40 << false << true;
}

void tst_TextAreaPainting::longLineLooksWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, visualize);
    QFETCH(bool, atEnd);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, extras);
    QFETCH(bool, screenDpi);

    // Filled just for the rows that want the screen's resolution. It is declared outside the loop,
    // so both editors are made and destroyed under the same setting.
    std::optional<ScreenDpi> dpi;
    if (screenDpi)
        dpi.emplace();
    QImage images[2];
    // The first pass uses the editor as it is and the second the one that draws whole blocks. Each
    // goes through the same steps, so any pixel that differs comes from drawing a part of the
    // line.
    for (int i = 0; i < 2; ++i) {
        LongLineEditor editor(text, false, i == 1);
        editor.display.m_visualizeWhitespace = visualize;
        editor.widget->setDisplaySettings(editor.display);
        QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
        QScrollBar *bar = editor.widget->horizontalScrollBar();
        const int value = atEnd ? bar->maximum() : bar->maximum() / 2;
        bar->setValue(value);
        const int first = editor.firstShownPosition();
        // Makes sure the line's start is well out of view. It also keeps positions such as first -
        // 40 inside the document.
        QVERIFY(first > 1000);
        if (anchor != position) {
            // The character count includes the final block separator, so the last position a
            // cursor can take is one less.
            const int end = editor.widget->document()->characterCount() - 1;
            editor.select(anchor == INT_MIN ? 0 : first + anchor,
                          position == INT_MAX ? end : first + position);
        }
        if (extras) {
            QTextEdit::ExtraSelection semantic;
            semantic.cursor = QTextCursor(editor.widget->document());
            // This selection starts 20 characters left of the view and ends 8 inside it, so its
            // background has to be cut correctly at the edge where drawing begins.
            semantic.cursor.setPosition(first - 20);
            semantic.cursor.setPosition(first + 8, QTextCursor::KeepAnchor);
            semantic.format.setBackground(kSemantic);
            QTextEdit::ExtraSelection warning;
            warning.cursor = QTextCursor(editor.widget->document());
            warning.cursor.setPosition(first + 15);
            warning.cursor.setPosition(first + 100, QTextCursor::KeepAnchor);
            // A wave underline has a phase, which shifts if a partly drawn line starts the wave at
            // another place. Its range begins inside the view and may run on past the right edge.
            warning.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            warning.format.setUnderlineColor(Qt::red);
            editor.widget->setExtraSelections(TextEditorWidget::CodeSemanticsSelection,
                                              {semantic, warning});
            auto find = Aggregation::query<Core::IFindSupport>(editor.widget.get());
            QVERIFY(find);
            find->highlightAll("name", {});
        }
        // Setting the cursor scrolls to it.
        bar->setValue(value);
        images[i] = grabViewport(*editor.widget);
    }
    // Must hold before the loop reads both images at the same coordinates.
    QCOMPARE(images[0].size(), images[1].size());
    int differing = 0;
    QPoint firstDifference;
    for (int y = 0; y < images[0].height(); ++y) {
        for (int x = 0; x < images[0].width(); ++x) {
            // The increment comes after the comparison, so it runs for differing pixels alone, and
            // the old value 0 picks out the first one.
            if (images[0].pixel(x, y) != images[1].pixel(x, y) && differing++ == 0)
                firstDifference = QPoint(x, y);
        }
    }
    QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ, the first at %2,%3")
                                        .arg(differing).arg(firstDifference.x())
                                        .arg(firstDifference.y())));
}

// A line of a million tabs can be wider than the layout's fixed-point
// positions reach (a 64th of a pixel in 32 bits), which then wrap around:
// what the shown part lays out, its tab stops among it, must still follow
// the view, at the line's start and further on.
void tst_TextAreaPainting::tabLineLaysOutShownPart()
{
    const ScreenDpi screenDpi;
    // 2^31 steps of a 64th of a pixel are 2^25 pixels, 33554432.
    const qreal reach = qreal(1 << 25);
    // An empty editor is made just to learn the tab width in the font that the real ones use.
    const qreal distance = LongLineEditor(QString(), false)
            .widget->document()->defaultTextOption().tabStopDistance();
    QVERIFY(distance > 0);
    // A quarter of the reach, and half again as wide as it.
    for (const int tabs : {int(reach / 4 / distance), int(reach * 3 / 2 / distance)}) {
        // With tab stops 64 pixels apart, the two passes have 131072 and 786432 tabs, one line
        // well within reach of the positions and one beyond it.
        LongLineEditor editor("int x;" + QString(tabs, QLatin1Char('\t')) + "int y;", false);
        QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
        const QFontMetrics metrics(editor.widget->font());
        const QSize size = editor.widget->viewport()->size();
        const int shown = (size.width() / metrics.horizontalAdvance(QLatin1Char('x')) + 1)
                * (size.height() / metrics.lineSpacing() + 1);
        QScrollBar *bar = editor.widget->horizontalScrollBar();
        for (const int value : {0, bar->maximum() / 2}) {
            bar->setValue(value);
            // A copy of the running totals. The scroll bar is moved before it is taken, so the
            // differences below cover the one render.
            const Internal::ShownPartWork before = Internal::shownPartWork;
            TextRecorder recorder(size);
            editor.widget->viewport()->render(&recorder);
            const qint64 characters = Internal::shownPartWork.characters - before.characters;
            const qint64 tabStops = Internal::shownPartWork.tabStops - before.tabStops;
            const QByteArray counts = QByteArray::number(tabs) + " tabs at " + QByteArray::number(value)
                    + ": " + QByteArray::number(characters) + " characters, "
                    + QByteArray::number(tabStops) + " tab stops, " + QByteArray::number(shown)
                    + " shown";
            // Needing more than zero guards against passing because nothing was laid out, as a
            // view that lost its place on the line would.
            QVERIFY2(characters > 0 && characters <= 2 * shown, counts);
            QVERIFY2(tabStops <= 2 * shown, counts);
            // At the left edge "int x;" is in view, so its text must reach the painter. Half way
            // along there are tabs alone and no text to look for.
            if (value == 0)
                QVERIFY2(recorder.texts().join(QString()).contains("int"), counts);
        }
    }
}

namespace {

// What one step on a long line lays out of it, and where the cursor is then.
struct Step
{
    // Both runs take the same steps in the same order, so entries are matched by index; the name
    // just serves the failure message.
    QByteArray name;
    qint64 characters = 0;
};

qint64 laidOutSince(qint64 before)
{
    // The counter never starts over, so the caller reads it before the work and passes that value
    // in.
    return Internal::LongLineLayout::charactersLaidOut() - before;
}

} // namespace

// Painting, typing, blinking and moving over a long line lay out what the
// view shows, not the line: the same for a line four times as long, and the
// line's own layout never gets lines.
void tst_TextAreaPainting::longLineWorkFollowsTheView_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("length");

    QTest::newRow("tabs") << QStringLiteral("\t") << 50000;
    QTest::newRow("minified") << QStringLiteral("{\"key%1\":[12,345,6789],\"name\":\"a b\"},")
                              << 50000;
    QTest::newRow("angles") << QStringLiteral("a<") << 20000;
}

void tst_TextAreaPainting::longLineWorkFollowsTheView()
{
    QFETCH(QString, unit);
    QFETCH(int, length);

    const ScreenDpi screenDpi;
    QVector<QVector<Step>> runs;
    int shown = 0;
    // Everything is done twice, on a line and on one four times as long, and the costs are
    // compared step by step at the end.
    for (const int n : {length, 4 * length}) {
        // longLine() fills in a number through arg(), which needs a place marker in the unit.
        // Units without one are simply repeated: "a<" at 20000 gives 10000 copies.
        const QString body = unit.contains(QLatin1Char('%')) ? longLine(unit, n)
                                                             : unit.repeated(n / unit.size());
        const QString line = "int x;" + body + "int y;";
        LongLineEditor editor(line + "\nshort line", false);
        QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
        TextEditorWidget *widget = editor.widget.get();
        // A handle on the block and not a copy of its text, so it follows the edits made below.
        const QTextBlock block = widget->document()->firstBlock();
        const QFontMetrics metrics(widget->font());
        const QSize size = widget->viewport()->size();
        shown = (size.width() / metrics.horizontalAdvance(QLatin1Char('x')) + 1)
                * (size.height() / metrics.lineSpacing() + 1);
        QVector<Step> steps;
        // Measures an action together with one full paint after it, as a user would experience a
        // keystroke. An action that lays out the whole line, even if the paint then does not, is
        // caught as well.
        const auto step = [&](const QByteArray &name, const std::function<void()> &action) {
            const qint64 before = Internal::LongLineLayout::charactersLaidOut();
            action();
            TextRecorder recorder(size);
            widget->viewport()->render(&recorder);
            steps.append({name, laidOutSince(before)});
        };
        // The block length counts the separator, so the last cursor position on the line is one
        // less.
        const int end = block.length() - 1;
        step("end", [&] { QTest::keyClick(widget, Qt::Key_End); });
        QCOMPARE(widget->textCursor().position(), end);
        QVERIFY(widget->viewport()->rect().contains(widget->cursorRect().center()));
        step("keystroke", [&] { QTest::keyClick(widget, Qt::Key_Z); });
        QCOMPARE(widget->textCursor().position(), end + 1);
        QCOMPARE(block.text().right(7), QStringLiteral("int y;z"));
        QVERIFY(widget->viewport()->rect().contains(widget->cursorRect().center()));
        // Does nothing before painting, which gives the cost of a repaint of an unchanged view.
        step("paint", [] {});
        step("down", [&] { QTest::keyClick(widget, Qt::Key_Down); });
        QCOMPARE(widget->textCursor().block(), block.next());
        step("up", [&] { QTest::keyClick(widget, Qt::Key_Up); });
        // The short line in between has fewer columns, so coming back to the very end shows that
        // the wanted horizontal place was remembered and not cut to the short line.
        QCOMPARE(widget->textCursor().position(), end + 1);
        const QRect rect = widget->cursorRect(QTextCursor(widget->document()->findBlock(0)));
        const QRect target = [&] {
            QTextCursor cursor(block);
            cursor.setPosition(end - 3);
            return widget->cursorRect(cursor);
        }();
        // The line's start lies left of the view, so the editor really is scrolled to the far end
        // when the clicks are tried.
        QVERIFY(rect.left() < 0);
        step("click", [&] {
            // One pixel right of the boundary is still nearer to it than to the next one, so the
            // click must land on end - 3.
            QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                              QPoint(target.left() + 1, target.center().y()));
        });
        QCOMPARE(widget->textCursor().position(), end - 3);
        QCOMPARE(widget->cursorRect().left(), target.left());
        // Moves the edit would make on its own.
        step("pages", [&] {
            // A mixture of moves by page, word and document, with a double click. Where each one
            // lands is not checked, just their total cost, and the last End key brings the cursor
            // back to a known place.
            QTest::keyClick(widget, Qt::Key_PageDown);
            QTest::keyClick(widget, Qt::Key_PageUp);
            QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(widget, Qt::Key_Up);
            QTest::keyClick(widget, Qt::Key_PageUp);
            QTest::keyClick(widget, Qt::Key_Right);
            QTest::keyClick(widget, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(widget, Qt::Key_Right, Qt::ControlModifier);
            QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {},
                               QPoint(target.left() + 1, target.center().y()));
            QTest::keyClick(widget, Qt::Key_End);
        });
        QCOMPARE(widget->textCursor().position(), end + 1);
        step("undo", [&] {
            // Leaves the end of the line first, so that undo has to bring the cursor back into
            // view by itself.
            QTest::keyClick(widget, Qt::Key_PageDown);
            widget->undo();
        });
        QCOMPARE(block.text().right(6), QStringLiteral("int y;"));
        QVERIFY(widget->viewport()->rect().contains(widget->cursorRect().center()));
        QTest::keyClick(widget, Qt::Key_End);
        // A match in every unit of the line: only the shown ones are outlined.
        step("highlight-all", [&] {
            // Searches for the first character of the unit, which is a tab, "{" or "a" depending
            // on the row.
            Aggregation::query<Core::IFindSupport>(widget)->highlightAll(unit.left(1), {});
        });
        step("home", [&] { QTest::keyClick(widget, Qt::Key_Home); });
        QCOMPARE(widget->textCursor().position(), 0);
        QCOMPARE(widget->horizontalScrollBar()->value(), 0);
        // Zero means that none of the steps above made the block's own layout break the line,
        // which would have laid it out from start to end.
        QCOMPARE(block.layout()->lineCount(), 0);
        runs.append(steps);
    }
    for (int i = 0; i < runs.at(0).size(); ++i) {
        const Step &small = runs.at(0).at(i);
        const Step &large = runs.at(1).at(i);
        const QByteArray counts = small.name + ": " + QByteArray::number(small.characters) + " and "
                + QByteArray::number(large.characters) + " characters laid out, "
                + QByteArray::number(shown) + " shown";
        // Two limits are needed. This one bounds the long line's cost by the view; the next one
        // bounds how much it may grow from the short line, so a cost that rises with length but is
        // still small is noticed too.
        QVERIFY2(large.characters <= 2 * shown, counts);
        QVERIFY2(large.characters <= small.characters + shown / 4, counts);
    }
}

// A line of a million tabs is wider than a layout's positions reach (2^25
// pixels): it still scrolls to its end, shows it, and End and a click there
// land on it.
void tst_TextAreaPainting::wideLineEndIsReached()
{
    const ScreenDpi screenDpi;
    const int tabs = 1000000;
    LongLineEditor editor("int x;" + QString(tabs, QLatin1Char('\t')) + "int y;\nend", false);
    QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
    TextEditorWidget *widget = editor.widget.get();
    const qreal distance = widget->document()->defaultTextOption().tabStopDistance();
    // Confirms that the line really exceeds the reach of 2^25 pixels. With a million tabs that
    // takes tab stops more than 33.5 pixels apart.
    QVERIFY(tabs * distance > qreal(1 << 25));
    QScrollBar *bar = widget->horizontalScrollBar();
    const qreal width = widget->document()->documentLayout()->documentSize().width();
    QVERIFY(width >= tabs * distance);
    // The scroll range is the document's width less the view. The width has a fraction and the bar
    // does not, hence the pixel of tolerance.
    QVERIFY(qAbs(bar->maximum() - (width - widget->viewport()->width())) <= 1);

    bar->setValue(bar->maximum());
    TextRecorder recorder(widget->viewport()->size());
    widget->viewport()->render(&recorder);
    QVERIFY2(recorder.texts().join(QString()).contains("int y;"),
             qPrintable(recorder.texts().join('|')));

    // Back to the start, so that the End key has the whole distance to scroll and does not find
    // the view already there.
    bar->setValue(0);
    QTest::keyClick(widget, Qt::Key_End);
    // "int x;" and "int y;" add 6 characters each to the tabs, which makes the end position
    // 1000012.
    const int end = tabs + 12;
    QCOMPARE(widget->textCursor().position(), end);
    QVERIFY(bar->value() > bar->maximum() / 2);
    const QRect rect = widget->cursorRect();
    QVERIFY(widget->viewport()->rect().contains(rect.center()));
    // The space between "int" and "y".
    QTextCursor space(widget->document());
    space.setPosition(end - 3);
    const QRect spaceRect = widget->cursorRect(space);
    QVERIFY(spaceRect.left() < rect.left());
    // Aims 1 pixel into the space, so the nearest boundary is the one before it. The coordinates
    // come from cursorRect(), so this also checks that position to pixel and pixel to position
    // agree this far out.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                      QPoint(spaceRect.left() + 1, spaceRect.center().y()));
    QCOMPARE(widget->textCursor().position(), end - 3);
    QCOMPARE(widget->cursorForPosition(QPoint(spaceRect.left() + 1, spaceRect.center().y()))
             .position(), end - 3);
}

// Every way onto a long line out of view shows the cursor there: the edit's
// own moves would look for it among the line's lines, which it has none of.
void tst_TextAreaPainting::longLineOutOfViewIsReached_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("last");

    QTest::newRow("find-next-far") << "find-next" << 1000000 << false;
    QTest::newRow("find-next-last") << "find-next" << 20000 << true;
    QTest::newRow("replace-step") << "replace-step" << 20000 << false;
    QTest::newRow("replace-all") << "replace-all" << 20000 << false;
    QTest::newRow("plain-set-cursor") << "plain-set-cursor" << 20000 << false;
    QTest::newRow("goto-line-centered") << "goto-line-centered" << 20000 << false;
    QTest::newRow("goto-line") << "goto-line" << 20000 << false;
    QTest::newRow("select-all") << "select-all" << 20000 << true;
    QTest::newRow("fold-all") << "fold-all" << 20000 << false;
    // As going back in the navigation history does.
    QTest::newRow("restore-state") << "restore-state" << 20000 << false;
}

void tst_TextAreaPainting::longLineOutOfViewIsReached()
{
    QFETCH(QString, path);
    QFETCH(int, length);
    QFETCH(bool, last);

    const ScreenDpi screenDpi;
    // 60 short lines put the long one at block number 60, well below a view 300 pixels high.
    // Without the "last" flag another 60 follow, so the view could also scroll past it.
    const QString shortLines = QStringLiteral("short line\n").repeated(60);
    const QString line = "x;" + longLine(QStringLiteral("a%1 b;"), length) + " needle;";
    QString text = shortLines + line;
    if (!last)
        text += "\n" + shortLines + "end";
    LongLineEditor editor(text, false);
    QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
    TextEditorWidget *widget = editor.widget.get();
    const QTextBlock block = widget->document()->findBlockByNumber(60);
    // The returned rectangle is not used. The block is out of view and has not been painted, and
    // longLine() is asked about it right after.
    widget->document()->documentLayout()->blockBoundingRect(block);
    auto layout = qobject_cast<TextDocumentLayout *>(widget->document()->documentLayout());
    QVERIFY(layout && layout->longLine(block));
    auto find = Aggregation::query<Core::IFindSupport>(widget);
    QVERIFY(find);
    // The last 7 characters are "needle;" and the block length also counts the separator, so 8
    // back from the end is the "n". Six further is just behind the word, where the cursor has to
    // be in most of the paths.
    const int needle = block.position() + block.length() - 8;
    int position = needle + 6;
    if (path == "find-next") {
        QCOMPARE(find->findStep("needle", {}), Core::IFindSupport::Found);
        QCOMPARE(widget->textCursor().selectionStart(), needle);
    } else if (path == "replace-step") {
        find->replaceStep("needle", "pin", {});
        find->replaceStep("needle", "pin", {});
        QCOMPARE(block.text().right(4), QStringLiteral("pin;"));
        // The replacement has 3 letters instead of 6, so the cursor ends up 3 behind the old
        // start.
        position = needle + 3;
    } else if (path == "replace-all") {
        QCOMPARE(find->replaceAll("needle", "pin", {}), 1);
        QCOMPARE(block.text().right(4), QStringLiteral("pin;"));
        // -1 skips the check of the cursor below, for the paths that do not have to show it on the
        // long line.
        position = -1;
    } else if (path == "plain-set-cursor") {
        QTextCursor cursor(widget->document());
        cursor.setPosition(position);
        // QPlainTextEdit's setTextCursor() is not virtual, so the cast calls the base class
        // version, as code that knows the editor just as a plain text edit would.
        static_cast<QPlainTextEdit *>(widget)->setTextCursor(cursor);
    } else if (path == "goto-line-centered" || path == "goto-line") {
        widget->gotoLine(61, block.length() - 2, path == "goto-line-centered");
    } else if (path == "select-all") {
        widget->selectAll();
        QCOMPARE(widget->textCursor().selectionStart(), 0);
        QCOMPARE(widget->textCursor().position(), block.position() + block.length() - 1);
        position = -1;
    } else if (path == "restore-state") {
        QTextCursor cursor(widget->document());
        cursor.setPosition(position);
        widget->setTextCursor(cursor);
        // The state is saved with the cursor on the needle. Cursor and scroll bars are then moved
        // to the top left, so the check below passes only if restoring brings both back.
        const QByteArray state = widget->saveState();
        widget->setTextCursor(QTextCursor(widget->document()));
        widget->horizontalScrollBar()->setValue(0);
        widget->verticalScrollBar()->setValue(0);
        QVERIFY(widget->restoreState(state));
    } else if (path == "fold-all") {
        widget->setTextCursor(QTextCursor(block));
        widget->verticalScrollBar()->setValue(0);
        widget->toggleFoldAll();
        // The cursor was put at the block's start and must stay there, while folding changes what
        // stands above it and the view has to follow.
        position = block.position();
    }
    if (position >= 0) {
        QCOMPARE(widget->textCursor().position(), position);
        // The centre of the cursor is tested, so a cursor that is cut off slightly at the edge
        // still counts as visible.
        QVERIFY2(widget->viewport()->rect().contains(widget->cursorRect().center()),
                 qPrintable(QString("cursor at %1,%2; scrolled to %3 of %5,%4")
                            .arg(widget->cursorRect().left()).arg(widget->cursorRect().top())
                            .arg(widget->horizontalScrollBar()->value()).arg(widget->horizontalScrollBar()->maximum())
                            .arg(widget->verticalScrollBar()->value())));
    }
    if (path == "find-next") {
        // Every match is outlined where the line shows it; the current line's
        // tint would mix with it.
        editor.display.m_highlightCurrentLine = false;
        widget->setDisplaySettings(editor.display);
        QTextCursor cursor(widget->document());
        // Drops the selection that the search made on the match, since its colour would cover the
        // one being counted.
        cursor.setPosition(position);
        widget->setTextCursor(cursor);
        find->highlightAll("needle", {});
        const QImage image = grabViewport(*widget);
        QVERIFY(countColor(image, textRect(*widget, needle, needle + 6), kSearchResult) > 10);
    }
    TextRecorder recorder(widget->viewport()->size());
    // Paints once more on every path before the check that the line's own layout is still without
    // lines. The recorded texts are not looked at.
    widget->viewport()->render(&recorder);
    QCOMPARE(block.layout()->lineCount(), 0);
}

// What lands on or marks a part of a shown long line lands on or marks that
// part, not the line's start.
void tst_TextAreaPainting::longLineTakesDropsAndScopes_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("drop") << "drop";
    QTest::newRow("block-selection") << "block-selection";
    QTest::newRow("column-find-scope") << "column-find-scope";
    QTest::newRow("find-scope") << "find-scope";
}

void tst_TextAreaPainting::longLineTakesDropsAndScopes()
{
    QFETCH(QString, path);

    const ScreenDpi screenDpi;
    const QString line = longLine(QStringLiteral("a%1 b;"), 20000) + " needle;";
    // The long line stands there twice, so that a block selection and a find scope can reach from
    // one long line into another.
    LongLineEditor editor(line + "\n" + line + "\nend", false);
    QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
    TextEditorWidget *widget = editor.widget.get();
    editor.display.m_highlightCurrentLine = false;
    widget->setDisplaySettings(editor.display);
    setStyleColors(editor.document.data(), C_SEARCH_SCOPE, kScope, Qt::black);
    setStyleColors(editor.document.data(), C_SELECTION, kSemantic, Qt::black);
    const QTextBlock block = widget->document()->firstBlock();
    auto layout = qobject_cast<TextDocumentLayout *>(widget->document()->documentLayout());
    QVERIFY(layout && layout->longLine(block));
    // Scrolls to the far end, which brings the needle into view; the rest of the test works with
    // what is on screen.
    QTest::keyClick(widget, Qt::Key_End);
    const int end = block.length() - 1;
    const int needle = end - 7;
    if (path == "drop") {
        const QPoint at = widget->cursorRect([&] {
            QTextCursor cursor(widget->document());
            cursor.setPosition(needle);
            return cursor;
        }()).center() + QPoint(1, 0);
        // A drop is played in the order in which Qt delivers it: enter, move, drop. The events go
        // to the viewport, whose coordinates the point is given in.
        QMimeData data;
        data.setText("pin");
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(widget->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(widget->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(widget->viewport(), &drop);
        // The text must go in directly before the needle. Had the drop been resolved to the line's
        // start, the end of the line would be unchanged.
        QCOMPARE(block.text().right(10), QStringLiteral("pinneedle;"));
        QCOMPARE(block.layout()->lineCount(), 0);
        return;
    }
    auto find = Aggregation::query<Core::IFindSupport>(widget);
    QVERIFY(find);
    // A scope spans lines.
    if (path == "find-scope") {
        editor.select(needle, block.next().position() + 2);
    } else {
        QTextCursor cursor(widget->document());
        cursor.setPosition(needle);
        widget->setTextCursor(cursor);
        // Six steps to the right take in "needle" and one step down repeats the columns on the
        // second long line.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(widget, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(widget, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(widget->blockSelectionActive());
    }
    // The selection and the scope have different colours, so each path is checked for the one it
    // should leave on screen.
    QColor color = kSemantic;
    if (path != "block-selection") {
        find->defineFindScope();
        color = kScope;
        // The selection would cover the scope.
        QTextCursor cursor(widget->document());
        // Defining the scope has already read the selection, so moving the cursor now clears the
        // selection and leaves the scope.
        cursor.setPosition(end);
        widget->setTextCursor(cursor);
        QVERIFY(!widget->blockSelectionActive());
    }
    const QImage image = grabViewport(*widget);
    // The four inner letters of "needle", so neither a frame nor a rounding error at the ends of
    // the range matters.
    const QRect rect = textRect(*widget, needle + 1, needle + 5);
    QVERIFY2(countColor(image, rect, color) > 10,
             qPrintable(QString("%1 at %2,%3: %4 not %5").arg(path).arg(rect.left()).arg(rect.top())
                        .arg(image.pixelColor(rect.center()).name()).arg(color.name())));
    QCOMPARE(block.layout()->lineCount(), 0);
}

// Where the measured line puts its characters is where a layout of the whole
// block puts them.
void tst_TextAreaPainting::longLineMeasuresAsLaidOutWhole_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("minified") << longLine("{\"key%1\":[12,345,6789],\"name\":\"a b\"},", 20000);
    QTest::newRow("tabs") << longLine("\tkey%1 = \"a\tb\";  x\t", 20000);
    // Adds characters outside ASCII and a tab, so the measuring cannot rely on plain letters
    // alone.
    QTest::newRow("accents") << longLine(QString::fromUtf8("caf\u00e9 %1 \u20ac\t"), 20000);
}

void tst_TextAreaPainting::longLineMeasuresAsLaidOutWhole()
{
    QFETCH(QString, text);

    const ScreenDpi screenDpi;
    LongLineEditor editor(text, false);
    QVERIFY(QTest::qWaitForWindowExposed(editor.widget.get()));
    QTextDocument *document = editor.widget->document();
    auto layout = qobject_cast<TextDocumentLayout *>(document->documentLayout());
    QVERIFY(layout);
    const QTextBlock block = document->firstBlock();
    QVERIFY(layout->longLine(block));
    // The reference: one unbroken line of the complete block, with the same font, option, leading
    // and margin as the document. Unlike in WholeBlockEditorWidget no formats are passed on, as
    // just positions are compared here.
    QTextLayout whole(block);
    whole.setFont(document->defaultFont());
    whole.setTextOption(document->defaultTextOption());
    whole.beginLayout();
    QTextLine line = whole.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(qreal(1 << 24));
    line.setPosition(QPointF(document->documentMargin(), 0));
    whole.endLayout();
    // The last block has the document's margin below it.
    QCOMPARE(layout->blockBoundingRect(block).height(),
             line.height() + document->documentMargin());
    // As wide as the line is drawn, up to the white space it ends with.
    int trimmed = text.size();
    // Trailing white space is left out of the compared width. The check for 0 stops the loop on a
    // text that is nothing but white space.
    while (trimmed > 0 && text.at(trimmed - 1).isSpace())
        --trimmed;
    // A 64th of a pixel is the smallest step of the layout's own positions, so anything below it
    // counts as equal.
    QVERIFY(qAbs(layout->blockBoundingRect(block).width()
                 - (line.cursorToX(trimmed) + document->documentMargin())) < 1.0 / 64);
    // Covers both ends and places in between; text.size() is the position behind the last
    // character.
    for (const int position : {0, 1, 257, 4097, 9999, 15000, text.size() - 1, text.size()}) {
        const qreal x = layout->longLineX(block, position);
        QVERIFY2(qAbs(x - line.cursorToX(position)) < 1.0 / 64,
                 qPrintable(QString("%1: %2 against %3").arg(position).arg(x)
                            .arg(line.cursorToX(position))));
        // The way back: the x just measured must lead to the same position again. Two neighbouring
        // characters given the same x would fail here.
        QCOMPARE(layout->longLinePosition(block, x), position);
    }
}

QTEST_MAIN(tst_TextAreaPainting)

#include "tst_textareapainting.moc"
