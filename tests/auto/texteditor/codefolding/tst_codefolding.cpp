/*
 * Checks code folding in the editor widget: which blocks stay visible, where the cursor ends up,
 * and how nested regions are tinted and previewed. Tests build a FoldingEditor from a few lines,
 * fold regions directly in the layout or through the widget, and compare the visible block numbers
 * written as one string. The painting tests grab the viewport and compare single pixels with
 * colours from nestingTint. Hovering and cursor moves may take effect later, so the first check
 * after them retries until the picture has changed, and further samples follow that wait. A plugin
 * manager with its own settings file is set up once, before the first editor exists.
 */
#include <testlib/editorpixels.h>
#include <testlib/foldingeditor.h>

#include <texteditor/displaysettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textstyles.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/texteditorwidget_p.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TestLib::FoldingEditor;

namespace {

// Two nested regions, a second top-level region and a last plain line.
const QStringList kNested = {"a {", "  b {", "    c", "  }", "d {", "  e", "f"};

// Takes openers in ascending order, outer before inner, and walks them backwards: {0, 1, 4} folds
// 4, then 1, then 0. It works on the layout's blocks and not through the widget's own fold
// commands.
void foldBlocks(FoldingEditor &editor, const QList<int> &blocks)
{
    // Inner regions first, so that each one is foldable when it is folded.
    for (int i = blocks.size() - 1; i >= 0; --i)
        TextDocumentLayout::doFoldOrUnfold(editor.block(blocks.at(i)), false);
}

// Sends a mouse move straight to the margin area, so the real pointer plays no part. The x lies 2
// pixels inside the right edge, in the fold column, and the y is the middle of the block's row, so
// the block must be on screen. Callers wait for the effect with a retrying check.
void hoverFoldColumn(FoldingEditor &editor, int blockNumber)
{
    QWidget *area = editor.widget->extraArea();
    const int y = editor.widget->cursorRect(QTextCursor(editor.block(blockNumber))).center().y();
    const QPoint pos(area->width() - 2, y);
    QMouseEvent move(QEvent::MouseMove, pos, area->mapToGlobal(pos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
}

// The nesting tints as painted for the given highlight: level i starts at
// x indents[i - 1] (0 for level 0), and a block is at depth
// (openers at or before it) - (closers before it).
QColor expectedTint(const QColor &base, const QList<int> &open, const QList<int> &close,
                    const QList<int> &indents, int blockNumber, int x)
{
    // For openers {0, 1} and closers {2, 3}, block 2 has depth 2 - 0 = 2, block 3 has 2 - 1 = 1
    // and block 4 has 2 - 2 = 0. A closing block still counts as inside its region, hence the
    // strict comparison for closers.
    const int depth = int(std::count_if(open.begin(), open.end(),
                                        [&](int n) { return n <= blockNumber; }))
            - int(std::count_if(close.begin(), close.end(),
                                [&](int n) { return n < blockNumber; }));
    // With no levels the loop does not run and the plain background is expected. Otherwise the
    // depth must not exceed the number of indents, or the lookup below would run past the list.
    QColor color = base;
    for (int i = 0; i <= depth && !indents.isEmpty(); ++i) {
        // A deeper level replaces the tint of the one before it from its own indent rightwards, so
        // the deepest level that starts at or left of x decides the colour.
        if (x >= (i > 0 ? indents.at(i - 1) : 0))
            color = Internal::nestingTint(base, i, indents.size());
    }
    return color;
}

} // namespace

class tst_CodeFolding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void foldCurrentBlock_data();
    void foldCurrentBlock();
    void unfoldInsideHiddenText();
    void toggleFoldAll_data();
    void toggleFoldAll();
    void foldLeadingComment_data();
    void foldLeadingComment();
    void ensureCursorVisibleUnfoldsEnclosingRegionsOnly();
    void regionToDocumentEndKeepsLastBlockVisible();
    void ensureCursorVisibleLeavesSiblingsFolded();
    void nestingHighlight_data();
    void nestingHighlight();
    void topLevelNestingHighlightIsEmpty();
    void nestingTintLeavesWrapLineFree();
    void highlightBlocksFollowsCursor();
    void placeholderClick_data();
    void placeholderClick();
    void previewOfNeverShownRegion();

private:
    // Declared before the plugin manager and so destroyed after it: the directory with the
    // settings file outlives the manager that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_CodeFolding::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The settings live in the temporary directory, which keeps the run apart from the user's own
    // configuration. The manager is created first, before its static setter is used.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_CodeFolding::foldCurrentBlock_data()
{
    QTest::addColumn<QList<int>>("folded");
    QTest::addColumn<int>("cursorBlock");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("cursorAfter");

    // An open opener folds its own region, other lines fold the region around them, and the cursor
    // goes to the opener that was folded. Block 3, "  }", stays visible when b is folded and
    // belongs to a's region, so folding there hides 1 to 3 and leaves "0456". Block 6 lies in no
    // region, so nothing changes.
    QTest::newRow("expanded-opener") << QList<int>() << 1 << "013456" << 1;
    QTest::newRow("folded-opener-folds-enclosing") << QList<int>{1} << 1 << "0456" << 0;
    QTest::newRow("inside-region") << QList<int>() << 2 << "013456" << 1;
    QTest::newRow("closing-line") << QList<int>() << 3 << "0456" << 0;
    QTest::newRow("top-level-does-nothing") << QList<int>() << 6 << "0123456" << 6;
}

void tst_CodeFolding::foldCurrentBlock()
{
    QFETCH(QList<int>, folded);
    QFETCH(int, cursorBlock);
    QFETCH(QString, visible);
    QFETCH(int, cursorAfter);

    FoldingEditor editor(kNested);
    foldBlocks(editor, folded);
    editor.setCursorBlock(cursorBlock);
    editor.widget->foldCurrentBlock();
    QCOMPARE(editor.visibleBlocks(), visible);
    QCOMPARE(editor.widget->textCursor().blockNumber(), cursorAfter);
}

void tst_CodeFolding::unfoldInsideHiddenText()
{
    FoldingEditor editor(kNested);
    // The cursor is placed before the folds are made, so it sits in text that both of them hide.
    editor.setCursorBlock(2);
    foldBlocks(editor, {0, 1});
    editor.widget->unfoldCurrentBlock();
    // The outer region opens; the inner one stays folded and the cursor
    // moves out of it.
    QCOMPARE(editor.visibleBlocks(), QString("013456"));
    // Block 2 is still hidden by the inner fold, so the cursor has to move to that fold's opener,
    // which is now visible.
    QCOMPARE(editor.widget->textCursor().blockNumber(), 1);
    QVERIFY(TextDocumentLayout::isFolded(editor.block(1)));
}

void tst_CodeFolding::toggleFoldAll_data()
{
    QTest::addColumn<QList<int>>("folded");
    QTest::addColumn<QString>("visible");

    // One open region is enough to make the command fold: with 0 and 1 folded and 4 open, the
    // outcome is the same "046" as from a fully open text. Unfolding happens when all three
    // openers are folded, and it opens the nested one as well.
    QTest::newRow("all-open-folds-all") << QList<int>() << "046";
    QTest::newRow("one-open-folds-all") << QList<int>{0, 1} << "046";
    QTest::newRow("all-folded-unfolds-nested") << QList<int>{0, 1, 4} << "0123456";
}

void tst_CodeFolding::toggleFoldAll()
{
    QFETCH(QList<int>, folded);
    QFETCH(QString, visible);

    FoldingEditor editor(kNested);
    // Block 5 is hidden once d is folded, so the rows that fold everything also test that the
    // cursor is moved to a visible block.
    editor.setCursorBlock(5);
    foldBlocks(editor, folded);
    editor.widget->toggleFoldAll();
    QCOMPARE(editor.visibleBlocks(), visible);
    QVERIFY(editor.widget->textCursor().block().isVisible());
    const bool allFolded = visible == "046";
    // The visible blocks cannot show the state of block 1 while its parent is folded, so the fold
    // flag of each opener is checked on its own.
    for (const int opener : {0, 1, 4})
        QCOMPARE(TextDocumentLayout::isFolded(editor.block(opener)), allFolded);
}

void tst_CodeFolding::foldLeadingComment_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("visible");

    // Blank lines before the comment do not matter: block 3, the comment's second line, is hidden
    // and "0124" remains. A comment after code, or one started with //, is left open although the
    // line below it is indented.
    QTest::newRow("after-blank-lines")
            << QStringList{"", "  ", "/* licence", "   text */", "code"} << "0124";
    QTest::newRow("after-code") << QStringList{"code", "/* licence", "   text */", "x"}
                                << "0123";
    QTest::newRow("line-comment") << QStringList{"// licence", "   text", "code"} << "012";
    QTest::newRow("indented-comment")
            << QStringList{"", "  /* licence", "     text */", "code"} << "013";
}

void tst_CodeFolding::foldLeadingComment()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, visible);

    FoldingEditor editor(lines);
    // The present settings are read, changed in one place and written back, so the other display
    // options keep their values.
    DisplaySettings display = editor.widget->displaySettings();
    display.m_autoFoldFirstComment = true;
    editor.widget->setDisplaySettings(display);
    // Opening a file without a saved state folds the leading comment.
    editor.widget->restoreState(QByteArray());
    QCOMPARE(editor.visibleBlocks(), visible);
    QVERIFY(editor.widget->textCursor().block().isVisible());
}

void tst_CodeFolding::ensureCursorVisibleUnfoldsEnclosingRegionsOnly()
{
    FoldingEditor editor(kNested);
    foldBlocks(editor, {0, 1, 4});
    // As a jump or a search places it.
    editor.widget->setTextCursor(QTextCursor(editor.block(2)));
    editor.widget->ensureCursorVisible();
    // Regions a and b enclose block 2 and are opened. Region d does not, so block 5 stays hidden
    // and is the one number absent from the string.
    QCOMPARE(editor.visibleBlocks(), QString("012346"));
    QVERIFY(TextDocumentLayout::isFolded(editor.block(4)));
}

void tst_CodeFolding::regionToDocumentEndKeepsLastBlockVisible()
{
    // No line follows the region, so its last block has to stay visible: folding hides block 1 and
    // leaves "02".
    FoldingEditor editor({"a {", "  b", "  c"});
    editor.setCursorBlock(0);
    editor.widget->foldCurrentBlock();
    QVERIFY(TextDocumentLayout::isFolded(editor.block(0)));
    QCOMPARE(editor.visibleBlocks(), QString("02"));
}

void tst_CodeFolding::ensureCursorVisibleLeavesSiblingsFolded()
{
    FoldingEditor editor({"a {", "  b {", "    c", "  }", "  d {", "    e", "  }", "f"});
    // With the cursor in block 5, regions 0 and 4 have to open while 1 stays folded, which hides
    // block 2 alone.
    foldBlocks(editor, {0, 1, 4});
    editor.widget->setTextCursor(QTextCursor(editor.block(5)));
    editor.widget->ensureCursorVisible();
    // b sits at d's level but does not enclose the cursor.
    QCOMPARE(editor.visibleBlocks(), QString("0134567"));
    QVERIFY(TextDocumentLayout::isFolded(editor.block(1)));
}

// Each row names the hovered block, the blocks where the highlighted regions open and close, and
// the text positions where their tints begin. In the first row, hovering block 2 highlights a and
// b; level 1 begins at column 0 of block 0 and level 2 at column 2 of block 1.
void tst_CodeFolding::nestingHighlight_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("indents"); // empty: the leading blanks
    QTest::addColumn<int>("hovered");
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QList<int>>("close");
    // Per level, the block (x) and column (y) whose x starts its tint.
    QTest::addColumn<QList<QPoint>>("indentAt");

    QTest::newRow("inner-block") << kNested << QList<int>() << 2 << QList<int>{0, 1}
                                 << QList<int>{2, 3} << QList<QPoint>{{0, 0}, {1, 2}};
    QTest::newRow("opener-counts-inside") << kNested << QList<int>() << 0 << QList<int>{0}
                                          << QList<int>{3} << QList<QPoint>{{0, 0}};
    QTest::newRow("closer-indented-deeper")
            << QStringList{"a {", "  b {", "      c", "    }", "d"} << QList<int>() << 2
            << QList<int>{0, 1} << QList<int>{2, 3} << QList<QPoint>{{0, 0}, {1, 2}};
    QTest::newRow("tab-indents")
            << QStringList{"a {", "\tb {", "\t\tc", "\t}", "d"} << QList<int>{0, 1, 2, 1, 0} << 2
            << QList<int>{0, 1} << QList<int>{2, 3} << QList<QPoint>{{0, 0}, {1, 1}};
}

// Where the highlight starts each level and which blocks it covers shows in
// the tints: sampled in the cells of blanks and right of the text.
void tst_CodeFolding::nestingHighlight()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, indents);
    QFETCH(int, hovered);
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, close);
    QFETCH(QList<QPoint>, indentAt);

    FoldingEditor editor(lines);
    // Rows with an empty list keep the fold indents the editor was built with; the tab row
    // replaces them block by block. This comes before the hover, which relies on them.
    for (int i = 0; i < indents.size(); ++i)
        TextDocumentLayout::setFoldingIndent(editor.block(i), indents.at(i));
    DisplaySettings display = editor.widget->displaySettings();
    // The background of the current line would cover the tint in that row and spoil the samples
    // there.
    display.m_highlightCurrentLine = false;
    editor.widget->setDisplaySettings(display);
    editor.setCursorBlock(lines.size() - 1);

    QList<int> indentX;
    // Turns each block and column into the pixel x at which the editor draws it, so the expected
    // colours do not depend on the font or the tab width.
    for (const QPoint &at : indentAt) {
        QTextCursor cursor(editor.block(at.x()));
        cursor.setPosition(cursor.position() + at.y());
        indentX << editor.widget->cursorRect(cursor).left();
    }
    const QColor base = editor.widget->palette().base().color();
    QWidget *viewport = editor.widget->viewport();
    // A column close to the right edge, past the short lines, where nothing but background is
    // painted.
    const int right = viewport->width() - 5;
    const auto rowY = [&](int n) {
        return editor.widget->cursorRect(QTextCursor(editor.block(n))).center().y();
    };

    hoverFoldColumn(editor, hovered);
    // The last line is outside every level, so it takes the outermost tint.
    const int last = lines.size() - 1;
    // Waits for the highlight to appear; after that a single grab serves all the samples below.
    QTRY_COMPARE(viewport->grab().toImage().pixelColor(right, rowY(last)),
                 Internal::nestingTint(base, 0, indentAt.size()));

    const QImage image = viewport->grab().toImage();
    for (int n = 0; n < lines.size(); ++n) {
        QList<int> xs{right};
        const QString text = lines.at(n);
        QTextCursor cursor(editor.block(n));
        for (int i = 0; i < text.size(); ++i) {
            // Only blanks are sampled, since the strokes of a visible character would cover the
            // tint.
            if (!text.at(i).isSpace())
                continue;
            cursor.setPosition(editor.block(n).position() + i);
            const int left = editor.widget->cursorRect(cursor).left();
            cursor.setPosition(cursor.position() + 1);
            // The middle of the cell, halfway between the left edges of this character and the
            // next: edges at 20 and 28 give 24. This keeps clear of the cell borders, where a tint
            // may begin.
            xs << (left + editor.widget->cursorRect(cursor).left()) / 2;
        }
        for (const int x : xs) {
            const QString where = QString("block %1, x %2").arg(n).arg(x);
            // The position text is the same on both sides, so the colours decide the comparison;
            // it is there to name the sampled point.
            QCOMPARE(qMakePair(where, image.pixelColor(x, rowY(n))),
                     qMakePair(where, expectedTint(base, open, close, indentX, n, x)));
        }
    }
}

void tst_CodeFolding::topLevelNestingHighlightIsEmpty()
{
    FoldingEditor editor(kNested);
    DisplaySettings display = editor.widget->displaySettings();
    display.m_highlightCurrentLine = false;
    editor.widget->setDisplaySettings(display);
    QWidget *viewport = editor.widget->viewport();
    const QColor base = editor.widget->palette().base().color();
    const QPoint probe(viewport->width() - 5,
                       editor.widget->cursorRect(QTextCursor(editor.block(6))).center().y());

    hoverFoldColumn(editor, 2);
    // The tint has to show first. Otherwise the background expected after the second hover could
    // simply mean that no highlight had ever been painted.
    QTRY_VERIFY(viewport->grab().toImage().pixelColor(probe) != base);
    hoverFoldColumn(editor, 6);
    QTRY_COMPARE(viewport->grab().toImage().pixelColor(probe), base);
    // No range box either: a click beside the fold column of block 2 folds nothing.
    QTest::mouseClick(editor.widget->extraArea(), Qt::LeftButton, {},
                      QPoint(editor.widget->extraArea()->width() - 2,
                             editor.widget->cursorRect(QTextCursor(editor.block(2))).center().y()));
    QCOMPARE(editor.visibleBlocks(), QString("0123456"));
}

void tst_CodeFolding::nestingTintLeavesWrapLineFree()
{
    FoldingEditor editor(kNested);
    DisplaySettings display = editor.widget->displaySettings();
    display.m_highlightCurrentLine = false;
    editor.widget->setDisplaySettings(display);
    MarginSettings margin;
    margin.showMargin = true;
    // A low column puts the wrap line inside the viewport, where the highlight of the short lines
    // passes across it.
    margin.marginColumn = 20;
    editor.widget->setMarginSettings(margin);
    QWidget *viewport = editor.widget->viewport();
    const QColor base = editor.widget->palette().base().color();
    // Block 2 lies inside both a and b, so two levels are highlighted, and block 6, outside them,
    // takes the tint of level 0.
    const QColor outermost = Internal::nestingTint(base, 0, 2);
    const int lineX = int(QFontMetricsF(editor.widget->font()).horizontalAdvance(QLatin1Char('x'))
                          * 20 + 4); // not scrolled sideways
    // Both probes, 3 pixels right and 1 pixel left of lineX, have to lie inside the grabbed
    // picture.
    QVERIFY(lineX + 4 < viewport->width());
    const int y = editor.widget->cursorRect(QTextCursor(editor.block(6))).center().y();

    hoverFoldColumn(editor, 2);
    // The tinted pixel right of the line is awaited first, which shows that the highlight is
    // painted by the time the pixel on the left is compared.
    QTRY_COMPARE(viewport->grab().toImage().pixelColor(lineX + 3, y), outermost);
    // The pixel column before the wrap line keeps the background.
    QCOMPARE(viewport->grab().toImage().pixelColor(lineX - 1, y), base);
}

void tst_CodeFolding::highlightBlocksFollowsCursor()
{
    FoldingEditor editor(kNested);
    DisplaySettings display = editor.widget->displaySettings();
    display.m_highlightCurrentLine = false;
    display.m_highlightBlocks = true;
    editor.widget->setDisplaySettings(display);
    QWidget *viewport = editor.widget->viewport();
    const QColor base = editor.widget->palette().base().color();
    // Grabs the viewport anew on each call, so a retrying check sees the latest painting and not
    // an old picture.
    const auto rightOf = [&](int block) {
        const int y = editor.widget->cursorRect(QTextCursor(editor.block(block))).center().y();
        return viewport->grab().toImage().pixelColor(viewport->width() - 5, y);
    };

    // Inside b (two levels): the last line takes the outermost tint.
    editor.setCursorBlock(2);
    QTRY_COMPARE(rightOf(6), Internal::nestingTint(base, 0, 2));
    // Inside d (one level).
    editor.setCursorBlock(5);
    // The number of levels drops from two to one, which changes the outermost tint, and block 0
    // now lies outside the highlighted region.
    QTRY_COMPARE(rightOf(0), Internal::nestingTint(base, 0, 1));
    // Block 5 is in the innermost highlighted region, which keeps the plain background.
    QCOMPARE(rightOf(5), base);
}

void tst_CodeFolding::placeholderClick_data()
{
    // An offset of 16 is past the 12 pixels at which the box starts, so the click opens the
    // region; 5 falls in the gap before it and the fold stays.
    QTest::addColumn<int>("dx"); // from the end of the folded block's text
    QTest::addColumn<QString>("visible");

    // The box starts 12 pixels right of the text.
    QTest::newRow("inside-box") << 16 << "0123456";
    QTest::newRow("before-box") << 5 << "0456";
}

void tst_CodeFolding::placeholderClick()
{
    QFETCH(int, dx);
    QFETCH(QString, visible);

    FoldingEditor editor(kNested);
    foldBlocks(editor, {0});
    // The end of the block's text is the point from which the placeholder is measured, so the
    // click follows the font's width.
    QTextCursor end(editor.block(0));
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect endRect = editor.widget->cursorRect(end);
    QTest::mouseClick(editor.widget->viewport(), Qt::LeftButton, {},
                      QPoint(endRect.left() + dx, endRect.center().y()));
    QCOMPARE(editor.visibleBlocks(), visible);
}

// Resting on the placeholder of a region folded before it was ever on screen
// shows its hidden text on a panel over the lines below.
void tst_CodeFolding::previewOfNeverShownRegion()
{
    // Sixty plain lines push the region, blocks 60 to 63, below the visible part, so it is folded
    // before it has ever been painted.
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString("line %1").arg(i);
    lines << "a {" << "  hidden text, long enough to measure" << "  more hidden text" << "b";
    FoldingEditor editor(lines);
    // A colour that stands out from the rest of the editor, so that counting its pixels detects
    // the panel, which is filled with the background of this style.
    const QColor panel(0, 200, 255);
    TestLib::setStyleColors(editor.widget->textDocument(), C_DISABLED_CODE, panel);
    editor.widget->toggleFoldAll();
    // The string joins whole block numbers: it ends in 59, 60, 63, and the last five characters of
    // "596063" are "96063". Blocks 61 and 62 are hidden.
    QCOMPARE(editor.visibleBlocks().right(5), QString("96063"));
    QScrollBar *scrollBar = editor.widget->verticalScrollBar();
    // The folded opener has to be scrolled into view before its position is measured and the
    // pointer is placed on it.
    scrollBar->setValue(scrollBar->maximum());

    QTextCursor end(editor.block(60));
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect endRect = editor.widget->cursorRect(end);
    const QPoint onPlaceholder(endRect.left() + 16, endRect.center().y());
    QMouseEvent move(QEvent::MouseMove, onPlaceholder,
                     editor.widget->viewport()->mapToGlobal(onPlaceholder), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.widget->viewport(), &move);

    // The panel covers the line below the placeholder, right of the margin.
    const QRect below(0, endRect.bottom() + 2, 200, endRect.height() - 4);
    // Counts inside a strip 200 pixels wide in the row under the placeholder, 4 pixels lower than
    // the row so that it stays clear of the neighbouring lines.
    const auto panelPixels = [&] {
        return TestLib::countColor(editor.widget->viewport()->grab().toImage(), below, panel);
    };
    // The preview appears after a delay, so the count is retried. Its text covers part of the
    // panel, so more than half of the strip is enough: of 200 x 12 = 2400 pixels, over 1200 must
    // match.
    QTRY_VERIFY(panelPixels() > below.width() * below.height() / 2);
}

QTEST_MAIN(tst_CodeFolding)

#include "tst_codefolding.moc"
