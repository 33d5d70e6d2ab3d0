/*
 * Fills pages with panels and checks the resulting grid, palettes, fonts and margins and, for two
 * widget styles, single pixels of the shown page. A panel takes three grid rows for header,
 * separator line and content, so the second one starts at row 3. The page takes the entries'
 * content widgets with it when it is destroyed. Each test builds its own page, but the theme is
 * global: initTestCase() sets one before the first page exists, and paintedLines() replaces it
 * while it runs.
 */
#include <projectexplorer/panelswidget.h>

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// The icon holds a single pixmap, so the size a label ends up with tells how the page treated it.
QIcon iconOfSize(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Row, column, row span, column span.
QList<int> placeOf(QGridLayout *layout, QWidget *widget)
{
    // For a widget that is not in the layout, indexOf() gives -1 and getItemPosition() leaves the
    // variables alone, so the result is {-1, -1, 0, 0} and matches no real place.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

// Finds the widget that covers a cell, even if it starts in another one, which is why exact places
// are compared through placeOf(). An empty cell gives null.
QWidget *widgetAt(QGridLayout *layout, int row, int column)
{
    QLayoutItem *item = layout->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

} // namespace

class tst_PanelsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoEntriesTakeThreeRowsEach();
    void nullEntryIsRefused();
    void contentColumnWidth();
    void entriesDieWithThePage();
    void headerLook();
    void paintedLines_data();
    void paintedLines();
};

void tst_PanelsWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_PanelsWidget::twoEntriesTakeThreeRowsEach()
{
    PanelsWidget page;
    auto first = new QWidget;
    auto second = new QWidget;
    page.addPanel(new PanelEntry("Build Settings", iconOfSize(48), first));
    page.addPanel(new PanelEntry("Run Settings", QIcon(), second));
    QGridLayout *grid = page.gridLayout();

    auto icon = qobject_cast<QLabel *>(widgetAt(grid, 0, 0));
    QVERIFY(icon);
    QCOMPARE(icon->pixmap()->size(), QSize(48, 48));  // never scaled up
    auto name = qobject_cast<QLabel *>(widgetAt(grid, 0, 1));
    QVERIFY(name);
    QCOMPARE(name->text(), QString("Build Settings"));
    QVERIFY(name->font().bold());
    QVERIFY(widgetAt(grid, 1, 1));
    QCOMPARE(widgetAt(grid, 1, 1)->maximumHeight(), 1);
    // The icon spans all three rows and so shares cell (2, 0) with the content, which spans both
    // columns. The content's left margin of 70, more than the first column's minimum of 68, keeps
    // what it lays out beside the icon.
    QCOMPARE(placeOf(grid, icon), QList<int>({0, 0, 3, 1}));
    QCOMPARE(placeOf(grid, first), QList<int>({2, 0, 1, 2}));
    QCOMPARE(first->contentsMargins(), QMargins(70, 4, 0, 16));

    // The second header starts below the first widget; no icon, no label.
    QVERIFY(!widgetAt(grid, 3, 0));
    QCOMPARE(qobject_cast<QLabel *>(widgetAt(grid, 3, 1))->text(), QString("Run Settings"));
    QVERIFY(widgetAt(grid, 4, 1));
    QCOMPARE(placeOf(grid, second), QList<int>({5, 0, 1, 2}));
    // Two panels of three rows each; nothing is added behind the last one.
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnMinimumWidth(0), 68);
}

void tst_PanelsWidget::nullEntryIsRefused()
{
    PanelsWidget page;
    page.addPanel(nullptr);
    QCOMPARE(page.gridLayout()->count(), 0);
}

void tst_PanelsWidget::contentColumnWidth()
{
    PanelsWidget page;
    auto content = new QWidget;
    // Higher than the page's 600, so the page has to scroll.
    content->setMinimumHeight(2000);
    page.addPanel(new PanelEntry("Panel", iconOfSize(64), content));
    // Wider than the 900 expected below, so that value is a limit on the column and not just the
    // room there was.
    page.resize(1300, 600);
    page.show();
    // The layout runs and the scroll bar appears when the window is shown; sizes read before that
    // would not be the final ones.
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QWidget *root = page.widget();
    QCOMPARE(root->width(), 900);
    QCOMPARE(root->contentsMargins().right(), 40);
    QVERIFY(page.verticalScrollBar()->isVisible());
    QVERIFY(page.widgetResizable());
}

void tst_PanelsWidget::entriesDieWithThePage()
{
    QPointer<QWidget> content = new QWidget;
    {
        PanelsWidget page;
        page.addPanel(new PanelEntry("Panel", QIcon(), content));
        // Still alive after addPanel(), so it is the end of the page, at the closing brace, that
        // destroys the widget.
        QVERIFY(content);
    }
    QVERIFY(!content);
}

void tst_PanelsWidget::headerLook()
{
    PanelsWidget page;
    // Computed from the palette of an unrelated scroll area, so the test does not depend on the
    // colours of the platform.
    const QColor background = Utils::StyleHelper::mergedColors(
        QScrollArea().palette().window().color(), Qt::white, 85);
    page.addPanel(new PanelEntry("Panel", iconOfSize(64), new QWidget));
    QGridLayout *grid = page.gridLayout();
    QWidget *root = page.widget();

    // darker(102) divides the brightness by 1.02, which makes the area around the content column
    // slightly darker than the column itself.
    QCOMPARE(page.palette().color(QPalette::Inactive, QPalette::Window), background.darker(102));
    QCOMPARE(root->palette().color(QPalette::Active, QPalette::Window), background);
    QCOMPARE(page.frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(page.focusPolicy(), Qt::NoFocus);
    QCOMPARE(root->focusPolicy(), Qt::NoFocus);

    auto icon = qobject_cast<QLabel *>(widgetAt(grid, 0, 0));
    QVERIFY(icon);
    QCOMPARE(icon->pixmap()->size(), QSize(64, 64));
    QCOMPARE(icon->contentsMargins(), QMargins(0, 10, 0, 0));
    QCOMPARE(grid->itemAtPosition(0, 0)->alignment(), Qt::AlignTop | Qt::AlignHCenter);

    auto name = qobject_cast<QLabel *>(widgetAt(grid, 0, 1));
    QVERIFY(name);
    QCOMPARE(name->contentsMargins(), QMargins(0, 10, 0, 0));
    QCOMPARE(grid->itemAtPosition(0, 1)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(name->font().weight(), 75);
    // Relative to a fresh label: where that has 10 points, the header must have 16.
    QCOMPARE(name->font().pointSizeF(), QLabel().font().pointSizeF() * 1.6);
    // The colour has to be set for each group, or the header would change its look when the window
    // loses focus or is disabled. An alpha of 110 out of 255 lets the background show through.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
        QColor expected = QLabel().palette().color(group, QPalette::WindowText);
        expected.setAlpha(110);
        QCOMPARE(name->palette().color(group, QPalette::WindowText), expected);
    }
    QCOMPARE(grid->itemAtPosition(1, 1)->alignment(), Qt::AlignTop);
}

void tst_PanelsWidget::paintedLines_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("default") << "StyleDefault";
    QTest::newRow("flat") << "StyleFlat";
}

// The separator in the theme's colour; the raised right edge of the content
// column in the default style only.
void tst_PanelsWidget::paintedLines()
{
    QFETCH(QString, style);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // The destructor of this object writes the file, so the block has to close before the
        // second QSettings reads it.
        QSettings file(dir.filePath("t.ini"), QSettings::IniFormat);
        file.setValue("Style/WidgetStyle", style);
        // Alpha comes first: ff is opaque, and 12, ab, 34 are the red, green and blue values read
        // back from the line's pixel below.
        file.setValue("Colors/PanelsWidgetSeparatorLineColor", "ff12ab34");
    }
    auto theme = new Utils::Theme("lines");
    QSettings file(dir.filePath("t.ini"), QSettings::IniFormat);
    theme->readSettings(file);
    Utils::setGlobalTheme(theme);

    PanelsWidget page;
    page.addPanel(new PanelEntry("Panel", QIcon(), new QWidget));
    page.resize(1300, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *line = widgetAt(page.gridLayout(), 1, 1);
    QVERIFY(line);
    const QImage lineImage = line->grab().toImage();
    QCOMPARE(lineImage.height(), 1);
    QCOMPARE(QColor(lineImage.pixel(lineImage.width() / 2, 0)), QColor(0x12, 0xab, 0x34));

    QWidget *root = page.widget();
    const QImage rootImage = root->grab().toImage();
    // The three pixels probed in this row are the last ones on the right, inside the margin of 40
    // that the layout leaves free, so they show what the root widget paints itself. With a width
    // of 900 these are columns 899, 898 and 897: two edge colours and then background in the
    // default style, background in all three in the flat one.
    const int y = rootImage.height() - 5;
    const QColor button = root->palette().button().color();
    const QColor background = root->palette().window().color();
    const bool raised = style == "StyleDefault";
    QCOMPARE(QColor(rootImage.pixel(rootImage.width() - 1, y)),
             raised ? Utils::StyleHelper::mergedColors(button, Qt::white, 30) : background);
    QCOMPARE(QColor(rootImage.pixel(rootImage.width() - 2, y)),
             raised ? Utils::StyleHelper::mergedColors(button, Qt::black, 85) : background);
    QCOMPARE(QColor(rootImage.pixel(rootImage.width() - 3, y)), background);

    // Replaces the theme read from the temporary file, so that a page built later does not pick up
    // its colour and style.
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

QTEST_MAIN(tst_PanelsWidget)

#include "tst_panelswidget.moc"
