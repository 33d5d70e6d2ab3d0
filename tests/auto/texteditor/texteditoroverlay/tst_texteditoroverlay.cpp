/*
 * Tests the overlay that marks text ranges in an editor: how ranges follow edits, how equal ones
 * are kept in step or rewritten by manglers, and how they are painted. Each test gets a new
 * document, an editor shown without line wrapping and one overlay on it. Painting tests draw the
 * overlay alone onto a transparent image of the viewport's size, so that any nonzero alpha is the
 * overlay's own, and read shapes from single pixel rows. Expected positions are computed from font
 * metrics and cursor rectangles, not written as pixel numbers, so the text must be laid out before
 * anything is measured.
 */
#include <texteditor/snippets/namemangler.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditoroverlay.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/editorfixture.h>

#include <extensionsystem/pluginmanager.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

namespace {

class UpperMangler : public NameMangler
{
public:
    Core::Id id() const override { return "Test.UpperMangler"; }
    QString mangle(const QString &text) const override { return text.toUpper(); }
};

// Overlays are given the address of this object, so it lives at namespace scope, where it outlasts
// the editor of each test.
const UpperMangler upperMangler{};

// An x position in a block: the document margin, the advance of the block's
// first `column` characters, and `extra` pixels.
struct Edge
{
    int block = 0;
    // Counts the characters before the edge: 0 is the start of the line, and 8 the right end of
    // "abcdefgh".
    int column = 0;
    qreal extra = 0;
    bool wholePixels = false; // the text position's x cut to an integer
};

// The painted part of one pixel row, its ends read from the antialiased
// coverage (the row must hold one run, painted in an opaque colour).
struct Span
{
    // While this is false, both ends stay 0 and mean nothing.
    bool painted = false;
    qreal left = 0;
    qreal right = 0;
};

// Scans one row for its first and last pixel with any alpha. Gaps between them go unnoticed, hence
// the need for a single run.
Span paintedSpan(const QImage &image, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    if (first < 0)
        return {};
    // A partly covered end pixel moves the end by its share. If the first painted pixel is 10 with
    // alpha 51, a fifth of 255, the left end is 10 + 1 - 0.2 = 10.8; with alpha 255 it is 10. If
    // the last one is 20 with alpha 51, the right end is 20.2; fully covered it is 21, just past
    // the pixel.
    return {true, first + 1 - qAlpha(image.pixel(first, y)) / 255.0,
            last + qAlpha(image.pixel(last, y)) / 255.0};
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// Lets Edge be used as a test data column. The macro specializes a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Edge)

class tst_TextEditorOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addingIgnoresInvertedRangesAndWarnsOutOfOrder();
    void fixedLengthHidesWhileLengthDiffers();
    void expandAtStart_data();
    void expandAtStart();
    void selectionAtCursor();
    void equalTextsStayInStep();
    void tablesNotCoveringTheSelectionsAreSkipped();
    void manglers();
    void outline_data();
    void outline();
    void foldedBlocksContributeNothing();
    void rangeFromAboveTheView();
    void fillColour_data();
    void fillColour();
    void dropShadowShowsOutsideTheShape();
    void paintOrder_data();
    void paintOrder();

private:
    void setText(const QString &text);
    QImage paintOverlay(TextEditorOverlay *overlay) const;
    QImage fillOverlay(TextEditorOverlay *overlay) const;
    int rowOfBlock(int blockNumber) const;
    QRect lineRect(int position) const;
    qreal viewportX(const Edge &edge) const;

    TestLib::SettingsEnvironment m_environment;
    TextDocumentPtr m_document;
    std::unique_ptr<TextEditorWidget> m_widget;
    // Constructed on the editor and not deleted by the test; cleanup() just clears the pointer
    // once the editor is gone.
    TextEditorOverlay *m_overlay = nullptr;
};

void tst_TextEditorOverlay::initTestCase()
{
    QVERIFY(m_environment.setUp());
}

void tst_TextEditorOverlay::init()
{
    m_document = TextDocumentPtr::create();
    m_widget = std::make_unique<TextEditorWidget>();
    QVERIFY(TestLib::showUnwrappedEditor(m_widget.get(), m_document));
    m_overlay = new TextEditorOverlay(m_widget.get());
}

void tst_TextEditorOverlay::cleanup()
{
    // The editor goes first, while the document it shows still exists.
    m_widget.reset();
    m_document.reset();
    m_overlay = nullptr;
}

void tst_TextEditorOverlay::setText(const QString &text)
{
    m_document->document()->setPlainText(text);
    // Lets pending layout and update events run, so that geometry read afterwards belongs to the
    // new text.
    QCoreApplication::processEvents();
}

// Draws the selections in their own colours, with fill, outline and shadow, where fillOverlay()
// draws their shapes in one given colour.
QImage tst_TextEditorOverlay::paintOverlay(TextEditorOverlay *overlay) const
{
    QImage image(m_widget->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    overlay->paint(&painter, image.rect());
    return image;
}

QImage tst_TextEditorOverlay::fillOverlay(TextEditorOverlay *overlay) const
{
    QImage image(m_widget->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The colour has to be opaque, because paintedSpan() takes alpha for pixel coverage; a
    // translucent fill would shift the ends it computes.
    overlay->fill(&painter, Qt::black, image.rect());
    return image;
}

// The line's rectangle in the viewport, from the editor's own cursor geometry.
QRect tst_TextEditorOverlay::lineRect(int position) const
{
    QTextCursor cursor(m_document->document());
    cursor.setPosition(position);
    return m_widget->cursorRect(cursor);
}

int tst_TextEditorOverlay::rowOfBlock(int blockNumber) const
{
    // The middle of the line keeps clear of the shape's rounded corners and its horizontal edges.
    return lineRect(m_document->document()->findBlockByNumber(blockNumber).position()).center().y();
}

// Shapes are painted half a pixel up and left of their coordinates.
qreal tst_TextEditorOverlay::viewportX(const Edge &edge) const
{
    const QTextDocument *document = m_document->document();
    const QString text = document->findBlockByNumber(edge.block).text();
    const QFontMetricsF metrics(document->defaultFont());
    // Horizontal scrolling is not taken into account, so the view has to stand at its left end. As
    // an example, with a margin of 4 and 7.3 pixels per character, Edge{0, 2, -1, true} gives 4 +
    // 14.6 = 18.6, cut to 18, and then 18 - 1 - 0.5 = 16.5.
    qreal x = document->documentMargin() + metrics.horizontalAdvance(text.left(edge.column));
    if (edge.wholePixels)
        x = int(x);
    return x + edge.extra - 0.5;
}

void tst_TextEditorOverlay::addingIgnoresInvertedRangesAndWarnsOutOfOrder()
{
    setText(QStringLiteral("abcdefgh"));

    m_overlay->addOverlaySelection(5, 3, Qt::blue, Qt::red);
    QVERIFY(m_overlay->isEmpty());

    m_overlay->addOverlaySelection(4, 6, Qt::blue, Qt::red);
    // The test also fails if this message does not appear. The late selection is still added, as
    // the count of 2 shows.
    QTest::ignoreMessage(QtWarningMsg, "overlay selections not in order");
    m_overlay->addOverlaySelection(1, 2, Qt::blue, Qt::red);
    QCOMPARE(m_overlay->selections().size(), 2);

    // A cursor gives its selection's start and end, whatever its direction.
    QTextCursor cursor(m_document->document());
    cursor.setPosition(8);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    m_overlay->addOverlaySelection(cursor, Qt::blue, Qt::red);
    // Index 2 is the third selection added; the cursor ran backward from 8 to 6, yet the text is
    // that of 6 to 8.
    QCOMPARE(m_overlay->selectionText(2), QStringLiteral("gh"));
}

void tst_TextEditorOverlay::fixedLengthHidesWhileLengthDiffers()
{
    setText(QStringLiteral("one two three"));
    // The range covers "two", three characters long.
    m_overlay->addOverlaySelection(4, 7, Qt::blue, Qt::red, TextEditorOverlay::FixedLength);
    QVERIFY(!isBlank(paintOverlay(m_overlay)));
    QVERIFY(!isBlank(fillOverlay(m_overlay)));

    QTextCursor cursor(m_document->document());
    cursor.setPosition(5);
    cursor.insertText(QStringLiteral("x"));
    // The insertion made the range four characters long, so neither way of painting may show it;
    // deleting the character brings back the length of three and with it the shape.
    QVERIFY(isBlank(paintOverlay(m_overlay)));
    QVERIFY(isBlank(fillOverlay(m_overlay)));

    cursor.deletePreviousChar();
    QVERIFY(!isBlank(paintOverlay(m_overlay)));
}

void tst_TextEditorOverlay::expandAtStart_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QString>("afterTypingAtStart");

    // Both rows mark "name" at 2 to 6 and type "x" at 2. With the flag the range keeps its start
    // and takes the letter in; without it the start moves on to 3.
    QTest::newRow("expands") << uint(TextEditorOverlay::ExpandAtStart) << QStringLiteral("xname");
    QTest::newRow("stays") << 0u << QStringLiteral("name");
}

void tst_TextEditorOverlay::expandAtStart()
{
    QFETCH(uint, flags);
    QFETCH(QString, afterTypingAtStart);

    setText(QStringLiteral("a name b"));
    m_overlay->addOverlaySelection(2, 6, Qt::blue, QColor(), flags);

    QTextCursor cursor(m_document->document());
    cursor.setPosition(2);
    cursor.insertText(QStringLiteral("x"));
    QCOMPARE(m_overlay->selectionText(0), afterTypingAtStart);

    // The end always moves along.
    cursor.setPosition(7);
    // The typed "x" moved the end of the range from 6 to 7 in both rows, so this insertion is
    // right at the end.
    cursor.insertText(QStringLiteral("s"));
    QCOMPARE(m_overlay->selectionText(0), afterTypingAtStart + QLatin1Char('s'));
}

void tst_TextEditorOverlay::selectionAtCursor()
{
    setText(QStringLiteral("abcdefgh ij"));
    QTextCursor cursor(m_document->document());
    // An overlay without selections must answer this too, and with no.
    QVERIFY(!m_overlay->firstSelectionMoved());

    m_overlay->addOverlaySelection(1, 4, Qt::blue, QColor());
    m_overlay->addOverlaySelection(4, 8, Qt::blue, QColor());

    cursor.setPosition(4);
    QCOMPARE(m_overlay->indexOfSelectionAt(cursor), 0); // shared boundary: the earlier one
    cursor.setPosition(8);
    QCOMPARE(m_overlay->indexOfSelectionAt(cursor), 1);
    cursor.setPosition(10);
    // Position 10 lies between "i" and "j", outside both ranges.
    QCOMPARE(m_overlay->indexOfSelectionAt(cursor), -1);
    QVERIFY(!m_overlay->containsCursor(cursor));

    QVERIFY(!m_overlay->firstSelectionMoved());
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("x"));
    // The insertion at 0 shifted the first selection from 1 to 2.
    QVERIFY(m_overlay->firstSelectionMoved());
}

void tst_TextEditorOverlay::equalTextsStayInStep()
{
    setText(QStringLiteral("Name = name; other"));
    // Replacing a whole range deletes its text and inserts the new text at its start. Without this
    // flag the start would move past the new text and leave the range empty.
    const uint flags = TextEditorOverlay::ExpandAtStart;
    m_overlay->addOverlaySelection(0, 4, Qt::blue, QColor(), flags);
    m_overlay->addOverlaySelection(7, 11, Qt::blue, QColor(), flags);
    m_overlay->addOverlaySelection(13, 18, Qt::blue, QColor(), flags);
    // Puts "Name" and "name" in one group, as their case is ignored, and leaves "other" out of it.
    m_overlay->groupEquivalentSelections();

    // This cursor has the whole range selected, so inserting text replaces the range.
    QTextCursor cursor = m_overlay->cursorForSelection(0);
    cursor.insertText(QStringLiteral("Names"));
    m_overlay->syncEquivalentSelections(cursor);
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("Names = Names; other"));

    // The copies join the typing's undo step.
    m_document->document()->undo();
    // A single undo has to take back both the typing and its copy.
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("Name = name; other"));

    // Texts equal but for case are copied too.
    cursor = m_overlay->cursorForSelection(0);
    cursor.insertText(QStringLiteral("NAME"));
    m_overlay->syncEquivalentSelections(cursor);
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("NAME = NAME; other"));

    // Copying works from any member of the group, here from the second back to the first.
    cursor = m_overlay->cursorForSelection(1);
    cursor.insertText(QStringLiteral("id"));
    m_overlay->syncEquivalentSelections(cursor);
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("id = id; other"));
}

void tst_TextEditorOverlay::tablesNotCoveringTheSelectionsAreSkipped()
{
    setText(QStringLiteral("ab ab ab"));
    QTextCursor cursor(m_document->document());

    m_overlay->addOverlaySelection(0, 2, Qt::blue, QColor());
    cursor.setPosition(1);
    m_overlay->syncEquivalentSelections(cursor); // never grouped

    m_overlay->addOverlaySelection(3, 5, Qt::blue, QColor());
    m_overlay->groupEquivalentSelections();
    // The grouping done above knows two selections, and this is the third.
    m_overlay->addOverlaySelection(6, 8, Qt::blue, QColor());
    cursor.setPosition(7);
    cursor.insertText(QStringLiteral("x"));
    m_overlay->syncEquivalentSelections(cursor); // added after grouping
    // The "x" went into the third range, now "axb", and the other two were left as they were.
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("ab ab axb"));

    // There are four entries for three selections. The null one leaves the first text alone, the
    // next two change the second and third, and the surplus one has no selection to act on.
    m_overlay->setNameManglers({nullptr, &upperMangler, &upperMangler, &upperMangler});
    m_overlay->applyNameManglers();
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("ab AB AXB"));
}

void tst_TextEditorOverlay::manglers()
{
    setText(QStringLiteral("name = name"));
    const uint flags = TextEditorOverlay::ExpandAtStart;

    // Clearing an empty overlay keeps the manglers set before.
    m_overlay->setNameManglers({nullptr, &upperMangler});
    m_overlay->clear();
    m_overlay->addOverlaySelection(0, 4, Qt::blue, QColor(), flags);
    m_overlay->addOverlaySelection(7, 11, Qt::blue, QColor(), flags);
    m_overlay->applyNameManglers();
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("name = NAME"));
    QCOMPARE(m_overlay->selectionText(1), QStringLiteral("NAME"));

    // A text the mangler leaves as it is is not rewritten.
    m_overlay->setNameManglers({nullptr, &upperMangler});
    // With the flag reset, any rewriting of the document would show as a modification, even one
    // that puts in the same text.
    m_document->document()->setModified(false);
    m_overlay->applyNameManglers();
    QVERIFY(!m_document->document()->isModified());

    // Clearing a filled overlay drops its manglers.
    m_overlay->clear();
    QVERIFY(m_overlay->isEmpty());
    setText(QStringLiteral("name = name"));
    m_overlay->addOverlaySelection(0, 4, Qt::blue, QColor(), flags);
    m_overlay->addOverlaySelection(7, 11, Qt::blue, QColor(), flags);
    // With no manglers left, this must change nothing; had the old list survived, the second name
    // would be in upper case.
    m_overlay->applyNameManglers();
    QCOMPARE(m_document->document()->toPlainText(), QStringLiteral("name = name"));
}

void tst_TextEditorOverlay::outline_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("block"); // the row measured: the middle of its line
    QTest::addColumn<bool>("painted");
    QTest::addColumn<Edge>("left");
    QTest::addColumn<Edge>("right");

    // Outline points lie one pixel right of the rectangles' right edges.
    const QString withEmptyLine = QStringLiteral("abcdefgh\n\nab");
    // In this text 8 is the end of the first line, 9 the empty line and 10 the start of "ab". The
    // range 6 to 10 thus covers "gh" and the empty line, but no character of the third.
    QTest::newRow("first-line") << withEmptyLine << 6 << 10 << 0 << true
                                << Edge{0, 6} << Edge{0, 8, 1};
    // Both edges are counted from column 6 of the first line: the empty line is painted below the
    // start of "gh", not at the margin, and is 16 pixels wide plus the extra one.
    QTest::newRow("empty-line-16-pixels") << withEmptyLine << 6 << 10 << 1 << true
                                          << Edge{0, 6} << Edge{0, 6, 17};
    // The range ends where this line begins, so nothing is painted on it and the edges are
    // placeholders.
    QTest::newRow("end-at-block-start") << withEmptyLine << 6 << 10 << 2 << false
                                        << Edge{} << Edge{};
    // On a line before the last, blanks at the end do not count: the line has five characters, but
    // the shape ends after two.
    QTest::newRow("inner-trailing-blanks") << QStringLiteral("ab   \ncd") << 0 << 8 << 0 << true
                                           << Edge{0, 0} << Edge{0, 2, 1};
    // On the last line the range's own end counts, blanks included, so the shape reaches column 5.
    QTest::newRow("last-line-blanks") << QStringLiteral("ab\ncd   ") << 0 << 8 << 1 << true
                                      << Edge{1, 0} << Edge{1, 5, 1};
    // The middle line has two characters, yet it is painted as wide as the eight of its
    // neighbours.
    QTest::newRow("inner-line-widest-neighbour") << QStringLiteral("abcdefgh\nab\nabcdefgh")
                                                 << 2 << 20 << 1 << true
                                                 << Edge{1, 0} << Edge{0, 8, 1};
    // Twice the border width around the cursor's x, and the extra pixel.
    QTest::newRow("empty-range") << QStringLiteral("abcd") << 2 << 2 << 0 << true
                                 << Edge{0, 2, -1, true} << Edge{0, 2, 2, true};
}

void tst_TextEditorOverlay::outline()
{
    QFETCH(QString, text);
    QFETCH(int, begin);
    QFETCH(int, end);
    QFETCH(int, block);
    QFETCH(bool, painted);
    QFETCH(Edge, left);
    QFETCH(Edge, right);

    setText(text);
    m_overlay->addOverlaySelection(begin, end, Qt::blue, Qt::red);
    const Span span = paintedSpan(fillOverlay(m_overlay), rowOfBlock(block));

    QCOMPARE(span.painted, painted);
    if (!painted)
        return;
    // Coverage is known in steps of 1/255 and the curves are antialiased, so the ends are compared
    // within a tenth of a pixel and not exactly.
    QVERIFY2(qAbs(span.left - viewportX(left)) < 0.1,
             qPrintable(QString::number(span.left) + " vs " + QString::number(viewportX(left))));
    QVERIFY2(qAbs(span.right - viewportX(right)) < 0.1,
             qPrintable(QString::number(span.right) + " vs " + QString::number(viewportX(right))));
}

void tst_TextEditorOverlay::foldedBlocksContributeNothing()
{
    setText(QStringLiteral("abcdefgh\nabcdefgh\nab\nabcdefgh"));
    QTextDocument *document = m_document->document();
    // Hides the first and third blocks the way folding does, invisible and without lines. The
    // layout takes notice once the contents are marked dirty below.
    for (const int number : {0, 2}) {
        QTextBlock block = document->findBlockByNumber(number);
        block.setVisible(false);
        block.setLineCount(0);
    }
    document->markContentsDirty(0, document->characterCount());
    QCoreApplication::processEvents();

    // From character 4 of the folded first block to the end of the last.
    m_overlay->addOverlaySelection(4, document->characterCount() - 1, Qt::blue, Qt::red);
    const QImage image = fillOverlay(m_overlay);

    const Span first = paintedSpan(image, rowOfBlock(1));
    QVERIFY(first.painted);
    // The range starts at character 4 of a hidden block, so the first visible line is painted from
    // its own start and not from column 4.
    QVERIFY(qAbs(first.left - viewportX(Edge{1, 0})) < 0.1);
    const Span last = paintedSpan(image, rowOfBlock(3));
    QVERIFY(last.painted);
    QVERIFY(qAbs(last.right - viewportX(Edge{3, 8, 1})) < 0.1);
    // The fold took effect: the two visible lines meet.
    QCOMPARE(rowOfBlock(3) - rowOfBlock(1), lineRect(document->findBlockByNumber(3).position()).height());
}

// A range from far above the view is walked from a few blocks above the first
// visible one, so its rounded top is not drawn on the first visible line.
void tst_TextEditorOverlay::rangeFromAboveTheView()
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("abcdefgh");
    setText(lines.join(QLatin1Char('\n')));
    QTextDocument *document = m_document->document();
    // In an unwrapped plain text view the scroll bar counts lines, so 20 puts block 20 at the top;
    // the check below makes sure of it.
    m_widget->verticalScrollBar()->setValue(20);
    QCoreApplication::processEvents();
    const QTextBlock firstShown = m_widget->cursorForPosition(QPoint(1, 1)).block();
    QCOMPARE(firstShown.blockNumber(), 20);

    m_overlay->addOverlaySelection(2, document->findBlockByNumber(25).position() + 4,
                                   Qt::blue, Qt::red);
    const QImage image = fillOverlay(m_overlay);
    // Row 22 is well inside the range and gives the straight left edge to compare with.
    const Span inner = paintedSpan(image, rowOfBlock(22));
    const Span topRow = paintedSpan(image, lineRect(firstShown.position()).top());
    QVERIFY(inner.painted && topRow.painted);
    // A rounded corner would start farther right on the topmost pixel row than the straight edge
    // does.
    QVERIFY2(qAbs(topRow.left - inner.left) < 0.1,
             qPrintable(QString::number(topRow.left) + " vs " + QString::number(inner.left)));
}

void tst_TextEditorOverlay::fillColour_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("alphaEnabled");
    QTest::addColumn<int>("expectedAlpha");
    QTest::addColumn<bool>("redFill"); // else the gradient, made from the outline's blue

    // Two lines of "abcdefgh"; the pixel sampled is inside the first.
    QTest::newRow("translucent") << 17 << QColor(Qt::red) << true << 50 << true;
    // The end 17 is eight letters, a line break and eight more letters, so the range spans two
    // blocks. With alpha switched off the fill is fully opaque instead of having alpha 50.
    QTest::newRow("opaque") << 17 << QColor(Qt::red) << false << 255 << true;
    // An invalid background colour means no fill, so the inside stays transparent.
    QTest::newRow("no-background") << 17 << QColor() << true << 0 << true;
    // A range within one block gets a gradient when alpha is on. Its alpha varies over the shape,
    // so -1 turns the exact comparison off.
    QTest::newRow("one-block-gradient") << 8 << QColor(Qt::red) << true << -1 << false;
}

void tst_TextEditorOverlay::fillColour()
{
    QFETCH(int, end);
    QFETCH(QColor, background);
    QFETCH(bool, alphaEnabled);
    QFETCH(int, expectedAlpha);
    QFETCH(bool, redFill);

    setText(QStringLiteral("abcdefgh\nabcdefgh"));
    m_overlay->setAlphaEnabled(alphaEnabled);
    m_overlay->addOverlaySelection(0, end, Qt::blue, background);

    const QImage image = paintOverlay(m_overlay);
    const QColor inside = image.pixelColor(int(viewportX(Edge{0, 4})), rowOfBlock(0));
    if (expectedAlpha >= 0)
        QCOMPARE(inside.alpha(), expectedAlpha);
    // A fully transparent pixel has no colour worth comparing.
    if (inside.alpha() == 0)
        return;
    if (redFill) {
        // pixelColor() undoes the premultiplication, so red reads 255 even at alpha 50.
        QCOMPARE(inside.red(), 255);
        QCOMPARE(inside.blue(), 0);
    } else {
        QVERIFY(inside.blue() > inside.red());
    }
}

void tst_TextEditorOverlay::dropShadowShowsOutsideTheShape()
{
    setText(QStringLiteral("abcdefgh"));
    const QRect line = lineRect(0);
    const int x = int(viewportX(Edge{0, 4}));
    const int belowLine = line.top() + line.height(); // under the outline's pen

    m_overlay->addOverlaySelection(0, 8, Qt::blue, QColor());
    QCOMPARE(qAlpha(paintOverlay(m_overlay).pixel(x, belowLine)), 0);

    m_overlay->clear();
    // No background is given, so that the inside shows whether the shadow was kept out of the
    // shape.
    m_overlay->addOverlaySelection(0, 8, Qt::blue, QColor(), TextEditorOverlay::DropShadow);
    const QImage image = paintOverlay(m_overlay);
    QCOMPARE(image.pixelColor(x, belowLine), QColor(0, 0, 0, 100));
    QCOMPARE(qAlpha(image.pixel(x, line.center().y())), 0); // not inside
}

void tst_TextEditorOverlay::paintOrder_data()
{
    QTest::addColumn<uint>("laterFlags");
    QTest::addColumn<QColor>("onTop");

    // Both ranges cover columns 4 to 8. Of two plain selections the earlier, red one shows there;
    // a shadow on the later one puts its green above the red.
    QTest::newRow("earlier-on-top") << 0u << QColor(Qt::red);
    QTest::newRow("shadowed-on-top") << uint(TextEditorOverlay::DropShadow) << QColor(Qt::green);
}

void tst_TextEditorOverlay::paintOrder()
{
    QFETCH(uint, laterFlags);
    QFETCH(QColor, onTop);

    setText(QStringLiteral("abcdefghijkl"));
    m_overlay->setAlphaEnabled(false); // opaque fills
    m_overlay->addOverlaySelection(0, 8, Qt::blue, Qt::red);
    m_overlay->addOverlaySelection(4, 12, Qt::blue, Qt::green, laterFlags);

    const QImage image = paintOverlay(m_overlay);
    // Column 6 is in the middle of the overlap, and the opaque fills let no mixture of the two
    // colours appear.
    QCOMPARE(image.pixelColor(int(viewportX(Edge{0, 6})), rowOfBlock(0)), onTop);
}

QTEST_MAIN(tst_TextEditorOverlay)

#include "tst_texteditoroverlay.moc"
