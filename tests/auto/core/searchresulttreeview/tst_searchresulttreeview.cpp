/*
 * Checks the search result tree from two sides: single rows are painted into images and measured
 * by pixel colour, and whole views are driven with keys, mouse and batches of hits. A RowPainter
 * holds a model and a delegate, and its images go to run(), which finds where a background colour
 * starts and how many pixels it covers. Positions are checked against a reference image of a hit
 * whose match starts at column 0, so no fixed text margin is assumed. Each test builds its own
 * painter or view, so no state passes between tests.
 */
#include <core/find/searchresultitem.h>
#include <core/find/searchresulttreeitemdelegate.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

namespace {

// Pixels are compared for exact equality with these colours, so they must differ from each other
// and from the white base.
const QColor matchBackground(255, 255, 0);
const QColor highlight(0, 0, 200);

// With one path part, the hits share a single file row unless a test replaces pathParts. The
// defaults of -1 give a row without line number area and without match.
SearchResultItem hit(const QString &text, int lineNumber = -1, int start = -1, int length = 0)
{
    SearchResultItem item;
    item.pathParts = QStringList("file.cpp");
    item.lineText = text;
    item.lineNumber = lineNumber;
    item.searchTermStart = start;
    item.searchTermLength = length;
    item.userData = text;
    return item;
}

// Paints the one hit row of a fresh model with a white base into an image.
class RowPainter
{
public:
    // The foregrounds are set too, so text colours do not depend on the desktop palette.
    RowPainter()
    {
        ResultColors colors;
        colors.plainBackground = Qt::white;
        colors.plainForeground = Qt::black;
        colors.matchBackground = matchBackground;
        colors.matchForeground = Qt::red;
        model.setTextEditorFont(QApplication::font(), colors);
    }

    // Clearing first keeps the hit at row 0 below the file at row 0. It also invalidates indexes
    // taken from the model before the call.
    QImage paint(const SearchResultItem &item, bool selected = false)
    {
        model.clear();
        model.addResults({item}, Search::AppendInOrder);
        return paintAt(model.index(0, 0, model.index(0, 0)), selected);
    }

    // The option rectangle is the whole image, so x in the image is x in the row. RGB32 has no
    // transparency, which lets pixel() be compared directly with QColor::rgb().
    QImage paintAt(const QModelIndex &index, bool selected = false)
    {
        QImage image(600, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Highlight, highlight);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            option.state |= QStyle::State_Selected;
        delegate.paint(&painter, option, index);
        return image;
    }

    // Measures with the image as paint device, so the widths follow its resolution and not that of
    // the screen.
    int advance(const QImage &image, const QString &text) const
    {
        return QFontMetrics(QApplication::font(), const_cast<QImage *>(&image))
            .horizontalAdvance(text);
    }

    SearchResultTreeModel model;
    SearchResultTreeItemDelegate delegate{8};
};

// First x and count of pixels of a colour along the top line, above the text.
QPair<int, int> run(const QImage &image, const QColor &color)
{
    // Stays -1 if the colour is not found, in which case the count is 0.
    int first = -1;
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, 1) != color.rgb())
            continue;
        if (first < 0)
            first = x;
        // Gaps do not end the count: a colour at x 10 to 14 and again at 20 gives {10, 6}.
        ++count;
    }
    return {first, count};
}

} // namespace

class tst_SearchResultTreeView : public QObject
{
    Q_OBJECT

private slots:
    void lineNumberArea_data();
    void lineNumberArea();
    void matchPainting_data();
    void matchPainting();
    void decorations_data();
    void decorations();
    void fileRowCountsChildren();
    void activation();
    void setup();
    void autoExpand_data();
    void autoExpand();
    void autoExpandSameEitherWay_data();
    void autoExpandSameEitherWay();
};

// The digits column is the number of digits the area has room for: at least six, more for longer
// numbers, and 0 where no area is expected because the number is not positive.
void tst_SearchResultTreeView::lineNumberArea_data()
{
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("selected");

    QTest::newRow("one-digit") << 1 << 6 << false;
    QTest::newRow("six-digits") << 999999 << 6 << false;
    QTest::newRow("seven-digits") << 1234567 << 7 << false;
    QTest::newRow("zero") << 0 << 0 << false;
    QTest::newRow("negative") << -3 << 0 << false;
    QTest::newRow("selected") << 12 << 6 << true;
}

void tst_SearchResultTreeView::lineNumberArea()
{
    QFETCH(int, lineNumber);
    QFETCH(int, digits);
    QFETCH(bool, selected);

    RowPainter painter;
    // Without a line number the match at column 0 starts right where the text does.
    const int textLeft = run(painter.paint(hit("x", -1, 0, 1)), matchBackground).first;
    const QImage image = painter.paint(hit("text", lineNumber, 0, 1), selected);
    // The area is four pixels, the digits, then four pixels. With zeros 8 pixels wide, 1234567
    // needs 4 + 56 + 4 = 64, while 1 still gets room for six digits: 56.
    const int expected = digits ? 4 + painter.advance(image, QString(digits, '0')) + 4 : 0;
    // A selected row has the highlight behind its line number, so there is no grey to count. The
    // width is then covered by the text position checked below.
    if (selected)
        QCOMPARE(QColor(image.pixel(1, 1)), highlight);
    else
        QCOMPARE(run(image, QColor(Qt::white).darker(111)).second, expected);
    // The text begins after the area.
    QCOMPARE(run(image, matchBackground).first, textLeft + expected);
}

// The before and match columns hold the texts as painted, with tabs already turned into spaces. An
// empty match means that nothing may be marked.
void tst_SearchResultTreeView::matchPainting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("match");

    QTest::newRow("plain") << "hello world" << 6 << 5 << 8 << false << "hello " << "world";
    // A length of 50 from column 6 is cut at the end of the 11 characters, which leaves the five
    // of "world".
    QTest::newRow("past-end") << "hello world" << 6 << 50 << 8 << false << "hello " << "world";
    QTest::newRow("tab") << "\tab" << 1 << 1 << 8 << false << QString(8, ' ') << "a";
    // A tab is always tabWidth spaces, not a jump to the next tab stop: after the "a" it takes 8
    // columns, not 7.
    QTest::newRow("tab-in-match") << "a\tb" << 1 << 1 << 8 << false << "a" << QString(8, ' ');
    QTest::newRow("tab-width-4") << "\tab" << 1 << 1 << 4 << false << QString(4, ' ') << "a";
    QTest::newRow("selected") << "hello world" << 6 << 5 << 8 << true << "hello " << "world";
    // Start 3 is one past the last character of "abc", so there is nothing to mark.
    QTest::newRow("start-at-end") << "abc" << 3 << 1 << 8 << false << "" << "";
    QTest::newRow("no-length") << "abc" << 0 << 0 << 8 << false << "" << "";
    QTest::newRow("no-start") << "abc" << -1 << 2 << 8 << false << "" << "";
}

void tst_SearchResultTreeView::matchPainting()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, tabWidth);
    QFETCH(bool, selected);
    QFETCH(QString, before);
    QFETCH(QString, match);

    RowPainter painter;
    painter.delegate.setTabWidth(tabWidth);
    // A match at the start of the text shows where the text begins.
    const int textLeft = run(painter.paint(hit("x", -1, 0, 1)), matchBackground).first;

    const QImage image = painter.paint(hit(text, -1, start, length), selected);
    const QPair<int, int> marked = run(image, matchBackground);
    // Without a marked run there is no position to compare, so the checks below do not apply.
    if (match.isEmpty()) {
        QCOMPARE(marked.second, 0);
        return;
    }
    QCOMPARE(marked.first, textLeft + painter.advance(image, before));
    // The marked background is one pixel narrower than the advance of the text: an advance of 40
    // gives 39 coloured pixels.
    QCOMPARE(marked.second, painter.advance(image, match) - 1);
    if (selected) {
        // With a run of 39 pixels from x 50, the last marked pixel is at 88, and the probes are at
        // 49 and 90. The selection must show on both sides of the match.
        QCOMPARE(QColor(image.pixel(marked.first - 1, 1)), highlight);
        QCOMPARE(QColor(image.pixel(marked.first + marked.second + 1, 1)), highlight);
        // The text before the match is painted in the highlighted-text colour
        // (white): blending it into the blue highlight keeps the blue.
        int textPixels = 0;
        for (int x = textLeft; x < marked.first; ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel(image.pixel(x, y));
                // Highlight has blue 200 and white has 255, so blends of the two stay above the
                // limit of 150. Black or red text would pull blue towards 0.
                QVERIFY2(pixel.blue() >= 150, qPrintable(QString("%1,%2").arg(x).arg(y)));
                textPixels += pixel != highlight;
            }
        }
        // Without this the loop would also pass if no text had been painted at all.
        QVERIFY(textPixels > 0);
    }
}

void tst_SearchResultTreeView::decorations_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("withIcon");

    QTest::newRow("check-box") << true << false;
    QTest::newRow("icon") << false << true;
    QTest::newRow("both") << true << true;
}

void tst_SearchResultTreeView::decorations()
{
    QFETCH(bool, checkable);
    QFETCH(bool, withIcon);

    RowPainter painter;
    // Must be measured before check boxes are turned on, as the setting stays in the model for the
    // images that follow.
    const int textLeft = run(painter.paint(hit("x", -1, 0, 1)), matchBackground).first;
    painter.model.setShowCheckBoxes(checkable);
    SearchResultItem item = hit("x", -1, 0, 1);
    if (withIcon) {
        // A plain green square can be counted exactly: 16 * 16 = 256 pixels.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::green);
        item.icon = QIcon(pixmap);
    }
    const QImage image = painter.paint(item);
    const int shiftedLeft = run(image, matchBackground).first;
    QVERIFY(shiftedLeft > textLeft);
    int green = 0;
    int other = 0;
    // The strip is as wide as the shift of the text. If the text moves from x 3 to x 25, columns 0
    // to 21 are scanned.
    for (int x = 0; x < shiftedLeft - textLeft; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            green += pixel == QColor(Qt::green).rgb();
            // What is neither icon green nor base white must come from the check box.
            other += pixel != QColor(Qt::green).rgb() && pixel != QColor(Qt::white).rgb();
        }
    }
    // The exact count shows that the icon is painted unscaled, uncovered and wholly inside the
    // strip.
    QCOMPARE(green, withIcon ? 16 * 16 : 0);
    QCOMPARE(other > 0, checkable);
}

void tst_SearchResultTreeView::fileRowCountsChildren()
{
    RowPainter painter;
    // A hit with neither number nor match is painted as plain text, so it can serve as the picture
    // a file row with two hits must equal pixel by pixel.
    const QImage expected = painter.paint(hit("file.cpp (2)"));
    painter.model.clear();
    painter.model.addResults({hit("one"), hit("two")}, Search::AppendInOrder);
    QVERIFY(painter.paintAt(painter.model.index(0, 0)) == expected);
}

void tst_SearchResultTreeView::activation()
{
    SearchResultTreeView view;
    QSignalSpy jumped(&view, &SearchResultTreeView::jumpToSearchResult);
    view.addResults({hit("first", 3), hit("second", 4)}, Search::AppendInOrder);
    const QModelIndex file = view.model()->index(0, 0);
    const QModelIndex second = view.model()->index(1, 0, file);

    // A file row stands for no single hit, so it must not cause a jump.
    view.emitJumpToSearchResult(file);
    QCOMPARE(jumped.count(), 0);

    view.setCurrentIndex(second);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(jumped.count(), 1);
    const SearchResultItem item = jumped.at(0).at(0).value<SearchResultItem>();
    QCOMPARE(item.lineNumber, 4);
    QCOMPARE(item.userData.toString(), QString("second"));

    // The clicks need real row positions, so the view has to be on screen before visualRect() is
    // asked.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Starts from a known state: the first double click must expand the file and the second
    // collapse it.
    view.collapseAll();
    const QPoint center = view.visualRect(file).center();
    auto doubleClick = [&] {
        // A widget double click event comes after the press of the first click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, center);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, center);
    };
    doubleClick();
    QVERIFY(view.isExpanded(file));
    doubleClick();
    QVERIFY(!view.isExpanded(file));
    // Still the one jump from the return key; double clicks on a file row only toggle it.
    QCOMPARE(jumped.count(), 1);
}

void tst_SearchResultTreeView::setup()
{
    SearchResultTreeView view;
    QCOMPARE(view.indentation(), 14);
    QVERIFY(view.uniformRowHeights());
    QVERIFY(view.header()->isHidden());
    QVERIFY(dynamic_cast<SearchResultTreeItemDelegate *>(view.itemDelegate()));

    ResultColors colors;
    colors.plainBackground = QColor(1, 2, 3);
    view.setTextEditorFont(QApplication::font(), colors);
    // Each colour group is checked because a base set for the active group alone would change when
    // the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(view.palette().color(group, QPalette::Base), QColor(1, 2, 3));
}

void tst_SearchResultTreeView::autoExpand_data()
{
    QTest::addColumn<bool>("autoExpand");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_SearchResultTreeView::autoExpand()
{
    QFETCH(bool, autoExpand);
    SearchResultTreeView view;
    // Set ahead of the first batch, so both batches arrive under the same setting.
    view.setAutoExpand(autoExpand);
    view.addResults({hit("one")}, Search::AppendInOrder);
    SearchResultItem nested = hit("two");
    nested.pathParts = QStringList({"dir", "other.cpp"});
    view.addResults({nested}, Search::AppendInOrder);

    // The folder is row 0 and "file.cpp" row 1, although the file arrived first.
    const QModelIndex dir = view.model()->index(0, 0);
    QCOMPARE(dir.data().toString(), QString("dir"));
    QCOMPARE(view.isExpanded(dir), autoExpand);
    QCOMPARE(view.isExpanded(view.model()->index(0, 0, dir)), autoExpand);
    QCOMPARE(view.isExpanded(view.model()->index(1, 0)), autoExpand);
}

// The rows the view shows from top to bottom, indented by depth.
static QString shownRows(const SearchResultTreeView &view)
{
    QStringList rows;
    // indexBelow() steps through visible rows only and ends with an invalid index, so children of
    // collapsed rows are left out. An expanded top folder "dir" gives "dir+", and the rows below
    // it start with one space.
    for (QModelIndex index = view.model()->index(0, 0); index.isValid();
         index = view.indexBelow(index)) {
        int depth = 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++depth;
        rows.append(QString(depth, ' ') + index.data().toString()
                    + (view.isExpanded(index) ? "+" : ""));
    }
    return rows.join('\n');
}

// The laidOut column tells whether the second batch must arrive as a layout change. Of 300 files
// 150 are odd, all in one folder or 50 in each of three; of 8 files only 4 are.
void tst_SearchResultTreeView::autoExpandSameEitherWay_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::addColumn<bool>("laidOut");

    QTest::newRow("few-files") << 8 << 1 << false;
    QTest::newRow("many-files") << 300 << 1 << true;
    QTest::newRow("many-in-folders") << 300 << 3 << true;
}

// Files arriving out of order go in between expanded ones; a batch of many
// such goes in as one layout change.
void tst_SearchResultTreeView::autoExpandSameEitherWay()
{
    QFETCH(int, files);
    QFETCH(int, folders);
    QFETCH(bool, laidOut);

    QList<SearchResultItem> evenFiles;
    QList<SearchResultItem> oddFiles;
    for (int file = 0; file < files; ++file) {
        for (const QString &text : {"one", "two"}) {
            SearchResultItem item = hit(text);
            // Padding to three digits makes name order equal number order, so f002 sorts before
            // f010.
            item.pathParts = QStringList({QString("dir%1").arg(file % folders),
                                          QString("f%1").arg(file, 3, 10, QChar('0'))});
            (file % 2 ? oddFiles : evenFiles).append(item);
        }
    }

    SearchResultTreeView batched;
    // Checks the model's own consistency on every change and reports violations as test failures.
    QAbstractItemModelTester tester(batched.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    batched.setAutoExpand(true);
    batched.show();
    QVERIFY(QTest::qWaitForWindowExposed(&batched));
    batched.addResults(evenFiles, Search::AppendInOrder);
    // Lets the view finish with the first batch, so the second one changes rows that are already
    // shown.
    QCoreApplication::processEvents();
    const QModelIndex firstFolder = batched.model()->index(0, 0);
    batched.setCurrentIndex(batched.model()->index(1, 0, firstFolder));
    const QString current = batched.currentIndex().data().toString();
    // Created after the first batch so that only the second one is counted.
    QSignalSpy layoutChanged(batched.model(), &QAbstractItemModel::layoutChanged);
    batched.addResults(oddFiles, Search::AppendInOrder);
    QCOMPARE(!layoutChanged.isEmpty(), laidOut);

    SearchResultTreeView whole;
    whole.setAutoExpand(true);
    // Same hits in the same order but in one call, which gives the rows and expansion the two
    // batches must reach.
    whole.addResults(evenFiles + oddFiles, Search::AppendInOrder);
    QCOMPARE(shownRows(batched), shownRows(whole));
    QCOMPARE(batched.currentIndex().data().toString(), current);
    // Current was row 1: f002 with one folder, f006 with three. The odd f001 or f003 goes in
    // before it, so the same file must now be row 2.
    QCOMPARE(batched.currentIndex().row(), 2);
}

QTEST_MAIN(tst_SearchResultTreeView)

#include "tst_searchresulttreeview.moc"
