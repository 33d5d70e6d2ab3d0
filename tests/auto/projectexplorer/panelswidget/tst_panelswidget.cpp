#include <projectexplorer/panelswidget.h>

#include <utils/theme.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

QIcon iconOfSize(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Row, column, row span, column span.
QList<int> placeOf(QGridLayout *layout, QWidget *widget)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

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
    QCOMPARE(placeOf(grid, icon), QList<int>({0, 0, 3, 1}));
    QCOMPARE(placeOf(grid, first), QList<int>({2, 0, 1, 2}));
    QCOMPARE(first->contentsMargins(), QMargins(70, 4, 0, 16));

    // The second header starts below the first widget; no icon, no label.
    QVERIFY(!widgetAt(grid, 3, 0));
    QCOMPARE(qobject_cast<QLabel *>(widgetAt(grid, 3, 1))->text(), QString("Run Settings"));
    QVERIFY(widgetAt(grid, 4, 1));
    QCOMPARE(placeOf(grid, second), QList<int>({5, 0, 1, 2}));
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
    content->setMinimumHeight(2000);
    page.addPanel(new PanelEntry("Panel", iconOfSize(64), content));
    page.resize(1300, 600);
    page.show();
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
        QVERIFY(content);
    }
    QVERIFY(!content);
}

QTEST_MAIN(tst_PanelsWidget)

#include "tst_panelswidget.moc"
