/*
 * Checks how a widget with two rows of tabs lays out, hit-tests and selects them, against pixel
 * positions worked out from font metrics. A test inserts tabs with a name, a path and sub-tab
 * names, sizes the widget and paints it, because hit tests go by the painted order. The arithmetic
 * is shared: a tab takes its text width plus 24 pixels, and the sub-tab markers start at x 12.
 * Spies on currentIndexChanged record pairs of tab index and sub-tab index, with -1 for none.
 */
#include <projectexplorer/doubletabwidget.h>

#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace ProjectExplorer::Internal;

namespace {

// Four names, so the sub indexes 0 to 3 are valid. The "&" counts as an ordinary character in the
// widths that subTabHits expects.
const QStringList pages{"Build & Run", "Editor", "Code Style", "Dependencies"};

// Paints, so that the drawn order and the hit tests are up to date.
void paint(DoubleTabWidget &w)
{
    // grab() renders even a widget that was never shown, so tests that need no window can do
    // without show(). The picture itself is dropped.
    w.grab();
}

QList<int> drawnOrder(const DoubleTabWidget &w)
{
    // The last visible index is a position in the order, not a tab index, and it is inclusive,
    // hence the + 1. With the order 0, 2, 1 and the last position 1, the result is 0, 2.
    return w.visibleOrder().mid(0, w.lastVisibleIndex() + 1);
}

int textWidth(const DoubleTabWidget &w, const QString &text)
{
    // Measured with the widget's own font, so the expected positions follow whatever font the
    // platform supplies.
    return QFontMetrics(w.font()).horizontalAdvance(text);
}

// Clicks at the point, chooses the first entry of the menu that opens and
// returns the texts the menu offered.
QStringList clickAndChooseFirst(DoubleTabWidget &w, const QPoint &point)
{
    // Declared before the timer, so it outlives the connection whose lambda writes to it.
    QStringList offered;
    // The menu has to be operated while the click is still being handled, so a timer does it from
    // inside the menu's event loop. If no menu opens, the returned list is empty.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A tick can come before the popup is up; the timer then runs on and tries again.
        if (!menu)
            return;
        // Stopped before the key press, since another tick would append the texts a second time.
        timer.stop();
        for (QAction *action : menu->actions())
            offered << action->text();
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer.start(5);
    QTest::mouseClick(&w, Qt::LeftButton, {}, point);
    return offered;
}

using Hit = QPair<DoubleTabWidget::HitArea, int>;

} // namespace

class tst_DoubleTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overflow_data();
    void overflow();
    void overflowBoundaries_data();
    void overflowBoundaries();
    void overflowMenuSelects();
    void equalNamesShowFullPaths();
    void insertAndRemoveMoveTheCurrentTab();
    void subTabHits();
    void withoutSubTabs();
    void overflowMenuShowsAmpersands();
    void hitsBeforeRepaintAfterRemoval();
    void toolTipShowsPathOfUniqueName();
    void outOfRangeIndexesIgnored();
};

void tst_DoubleTabWidget::initTestCase()
{
    // Points the standard paths at test locations, so the user's own settings are neither read nor
    // written.
    QStandardPaths::setTestModeEnabled(true);
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_DoubleTabWidget::overflow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QStringList>("hidden");

    // Tabs 0 and 2 are drawn when 2 is current and only two fit: it takes the place of tab 1, and
    // "b" goes to the menu. A current tab that is already among the first two moves nothing.
    QTest::newRow("third current moves forward") << 2 << false << QList<int>{0, 2} << QStringList{"b"};
    QTest::newRow("first current keeps order") << 0 << false << QList<int>{0, 1} << QStringList{"c"};
    QTest::newRow("second current keeps order") << 1 << false << QList<int>{0, 1} << QStringList{"c"};
    QTest::newRow("everything fits") << 2 << true << QList<int>{0, 1, 2} << QStringList();
}

// One long and two short names in a widget too narrow for all three: the
// widths relate as 100, 10 and 10 pixels in 190.
void tst_DoubleTabWidget::overflow()
{
    QFETCH(int, current);
    QFETCH(bool, wide);
    QFETCH(QList<int>, drawn);
    QFETCH(QStringList, hidden);

    DoubleTabWidget w;
    const QString longName = "a project with a long name";
    w.insertTab(0, longName, "/p/a.tarn", pages);
    w.insertTab(1, "b", "/p/b.tarn", pages);
    w.insertTab(2, "c", "/p/c.tarn", pages);
    w.setCurrentIndex(current);
    const int total = textWidth(w, longName) + textWidth(w, "b") + textWidth(w, "c");
    // With 24 pixels of margin each, the three tabs need total + 72. At 70 they are two pixels
    // short and one is left out; at 200 they all fit.
    w.resize(total + (wide ? 200 : 70), 63);
    paint(w);

    QCOMPARE(drawnOrder(w), drawn);
    QCOMPARE(w.overflowNames(), hidden);

    int end = 0;
    // Adds up to the right edge of the last drawn tab, as tabs start at 0 and follow without gaps.
    // The arrow is probed 12 pixels beyond that edge.
    for (int t : drawn)
        end += textWidth(w, w.tabDisplayName(t)) + 24;
    const Hit arrow = w.hitTest(QPoint(end + 12, 10));
    QCOMPARE(arrow.first, hidden.isEmpty() ? DoubleTabWidget::HitNothing
                                           : DoubleTabWidget::HitOverflow);
    // The very first column belongs to no tab, while x 5 is already inside the first one.
    QCOMPARE(w.hitTest(QPoint(0, 10)).first, DoubleTabWidget::HitNothing);
    QCOMPARE(w.hitTest(QPoint(5, 10)), Hit(DoubleTabWidget::HitTab, 0));
}

void tst_DoubleTabWidget::overflowBoundaries_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("spare");  // pixels beyond the tabs' texts and margins
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QStringList>("hidden");

    // In the second row the spare takes away all but one pixel of tab "d". The widget is then one
    // pixel wider than "b", "c" and the long name with their margins, so "c", drawn last, would
    // end just inside the edge, where the arrow needs its room.
    const QString longName = "a project with a long name";
    // A tab ending exactly at the widget's edge does not fit.
    QTest::newRow("exact width overflows")
        << QStringList{longName, "b", "c"} << 0 << 0 << QList<int>{0, 1} << QStringList{"c"};
    // The current tab moved forward leaves room for the arrow: "c" would
    // still end inside the widget, but not before the arrow.
    QTest::newRow("moved tab leaves arrow room")
        << QStringList{"b", "c", longName, "d"} << 2 << -(24 + textWidth(DoubleTabWidget(), "d") - 1)
        << QList<int>{0, 2} << QStringList{"c", "d"};
}

void tst_DoubleTabWidget::overflowBoundaries()
{
    QFETCH(QStringList, names);
    QFETCH(int, current);
    QFETCH(int, spare);
    QFETCH(QList<int>, drawn);
    QFETCH(QStringList, hidden);

    DoubleTabWidget w;
    int total = 0;
    for (int i = 0; i < names.size(); ++i) {
        w.insertTab(i, names.at(i), "/p/" + names.at(i), pages);
        // The margins are included here, unlike in overflow(), so a spare of 0 puts the end of the
        // last tab exactly on the widget's edge.
        total += textWidth(w, names.at(i)) + 24;
    }
    w.setCurrentIndex(current);
    w.resize(total + spare, 63);
    paint(w);
    QCOMPARE(drawnOrder(w), drawn);
    QCOMPARE(w.overflowNames(), hidden);
}

void tst_DoubleTabWidget::overflowMenuSelects()
{
    DoubleTabWidget w;
    const QString longName = "a project with a long name";
    w.insertTab(0, longName, "/p/a.tarn", pages);
    // Only one sub-tab, so choosing this tab has to report sub index 0.
    w.insertTab(1, "b", "/p/b.tarn", {"Editor"});
    w.insertTab(2, "c", "/p/c.tarn", pages);
    w.setCurrentIndex(2);
    w.resize(textWidth(w, longName) + textWidth(w, "b") + textWidth(w, "c") + 70, 63);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    paint(w);

    // Created after the tab was set, so it counts the choice from the menu alone.
    QSignalSpy changed(&w, &DoubleTabWidget::currentIndexChanged);
    // Tabs 0 and 2 are drawn; 48 is their two margins, and 12 more lands on the arrow.
    const int arrowX = textWidth(w, longName) + textWidth(w, "c") + 48 + 12;
    const QStringList offered = clickAndChooseFirst(w, QPoint(arrowX, 10));
    QCOMPARE(offered, QStringList{"b"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), QVariantList({1, 0}));
    QCOMPARE(w.currentIndex(), 1);
}

void tst_DoubleTabWidget::equalNamesShowFullPaths()
{
    DoubleTabWidget w;
    w.insertTab(0, "app", "/work/one/app.tarn", pages);
    w.insertTab(1, "app", "/work/two/app.tarn", pages);
    w.insertTab(2, "lib", "/work/lib.tarn", pages);
    // Both tabs of a clashing pair switch to their paths, not just the later one, and the
    // unrelated "lib" keeps its name.
    QCOMPARE(w.tabDisplayName(0), QString("/work/one/app.tarn"));
    QCOMPARE(w.tabDisplayName(1), QString("/work/two/app.tarn"));
    QCOMPARE(w.tabDisplayName(2), QString("lib"));

    // Names compare case-sensitively.
    w.insertTab(3, "App", "/work/three/App.tarn", pages);
    QCOMPARE(w.tabDisplayName(3), QString("App"));

    // Leaves one "app", now at index 0, so its short name is enough again. Shown names must be
    // worked out anew on removal as well as on insertion.
    w.removeTab(0);
    QCOMPARE(w.tabDisplayName(0), QString("app"));

    // Of three equal names, removing one leaves two that still clash.
    w.insertTab(3, "app", "/work/four/app.tarn", pages);
    w.insertTab(4, "app", "/work/five/app.tarn", pages);
    w.removeTab(4);
    QCOMPARE(w.tabDisplayName(0), QString("/work/two/app.tarn"));
    QCOMPARE(w.tabDisplayName(3), QString("/work/four/app.tarn"));
}

void tst_DoubleTabWidget::insertAndRemoveMoveTheCurrentTab()
{
    DoubleTabWidget w;
    QSignalSpy changed(&w, &DoubleTabWidget::currentIndexChanged);
    w.insertTab(0, "a", "/a.tarn", pages);
    // Inserting a tab does not announce a change, even for the first one.
    QCOMPARE(changed.count(), 0);
    w.setCurrentIndex(0, 2);
    QCOMPARE(changed.takeFirst(), QVariantList({0, 2}));
    w.setCurrentIndex(0, 2);
    QCOMPARE(changed.count(), 0);
    // Without a sub index the tab keeps the one it had, 2, so nothing changes.
    w.setCurrentIndex(0);
    QCOMPARE(changed.count(), 0);
    // Another sub-tab of the current tab is a change.
    w.setCurrentIndex(0, 1);
    QCOMPARE(changed.takeFirst(), QVariantList({0, 1}));
    w.setCurrentIndex(0, 2);
    QCOMPARE(changed.takeFirst(), QVariantList({0, 2}));

    // Goes in front of the current tab, which stays current but moves from index 0 to 1; that move
    // is announced.
    w.insertTab(0, "b", "/b.tarn", pages);
    QCOMPARE(changed.takeFirst(), QVariantList({1, 2}));
    // Goes behind the current tab at index 1, so its index stays and no signal is due.
    w.insertTab(2, "c", "/c.tarn", pages);
    QCOMPARE(changed.count(), 0);

    // Replacing the sub-tabs of the current tab is silent and leaves the sub index alone: the next
    // signal still carries 2.
    w.setSubTabs(1, {"Editor"});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.subTabs(1), QStringList{"Editor"});
    QCOMPARE(w.subTabs(7), QStringList());

    w.removeTab(0);
    QCOMPARE(changed.takeFirst(), QVariantList({0, 2}));
    w.removeTab(0);  // the current one: the next takes its place
    QCOMPARE(changed.takeFirst(), QVariantList({0, 0}));
    w.removeTab(0);
    QCOMPARE(changed.takeFirst(), QVariantList({-1, -1}));
    QCOMPARE(w.currentIndex(), -1);
    QCOMPARE(w.currentSubIndex(), -1);
}

void tst_DoubleTabWidget::subTabHits()
{
    DoubleTabWidget w;
    w.insertTab(0, "a", "/a.tarn", pages);
    w.setCurrentIndex(0);
    w.resize(800, 63);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    paint(w);

    const int first = textWidth(w, pages.at(0));
    // A marker is 20 pixels wider than its text and 24 pixels separate two markers, hence 44. For
    // a text of 70 pixels the first marker spans 12 to 102 and the second starts at 126.
    const int secondStart = 12 + first + 44;
    QCOMPARE(w.hitTest(QPoint(13, 40)), Hit(DoubleTabWidget::HitSubTab, 0));
    QCOMPARE(w.hitTest(QPoint(secondStart + 1, 40)), Hit(DoubleTabWidget::HitSubTab, 1));
    // The lowest row that still hits; together with the clicks below this fixes the range at y 33
    // to 53.
    QCOMPARE(w.hitTest(QPoint(13, 53)), Hit(DoubleTabWidget::HitSubTab, 0));
    // The marker's own ends are outside it.
    QCOMPARE(w.hitTest(QPoint(12, 40)).first, DoubleTabWidget::HitNothing);
    QCOMPARE(w.hitTest(QPoint(12 + first + 20, 40)).first, DoubleTabWidget::HitNothing);
    QCOMPARE(w.hitTest(QPoint(12 + first + 19, 40)), Hit(DoubleTabWidget::HitSubTab, 0));

    QSignalSpy changed(&w, &DoubleTabWidget::currentIndexChanged);
    // Between two markers, and above y 33: nothing.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(12 + first + 20 + 12, 40));
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(secondStart + 5, 32));
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(secondStart + 5, 54));
    QCOMPARE(changed.count(), 0);

    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(secondStart + 5, 33));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), QVariantList({0, 1}));
    QCOMPARE(w.currentSubIndex(), 1);
    // Clicking the current one again changes nothing.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(secondStart + 5, 40));
    QCOMPARE(changed.count(), 1);
}

void tst_DoubleTabWidget::withoutSubTabs()
{
    DoubleTabWidget w;
    w.insertTab(0, "a", "/a.tarn", {});
    w.setCurrentIndex(0);
    // With no sub-tab to select the sub index is -1, although tab 0 is current.
    QCOMPARE(w.currentSubIndex(), -1);
    w.resize(400, 63);
    paint(w);
    QCOMPARE(w.hitTest(QPoint(20, 40)).first, DoubleTabWidget::HitNothing);
    // A minimum width of 0 lets the widget become narrower than its tabs. The height stays 63
    // without sub-tabs too.
    QCOMPARE(w.minimumSizeHint(), QSize(0, 63));
}

// A project named with "&" is listed as written, not with a mnemonic.
void tst_DoubleTabWidget::overflowMenuShowsAmpersands()
{
    DoubleTabWidget w;
    const QString longName = "a project with a long name";
    w.insertTab(0, longName, "/p/a.tarn", pages);
    w.insertTab(1, "R&D", "/p/rd.tarn", pages);
    w.insertTab(2, "c", "/p/c.tarn", pages);
    w.setCurrentIndex(2);
    w.resize(textWidth(w, longName) + textWidth(w, "R&D") + textWidth(w, "c") + 70, 63);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    paint(w);
    QCOMPARE(w.overflowNames(), QStringList{"R&D"});

    const int arrowX = textWidth(w, longName) + textWidth(w, "c") + 48 + 12;
    const QStringList offered = clickAndChooseFirst(w, QPoint(arrowX, 10));
    // In a menu text "&&" stands for one "&", so the action's text differs from the plain name in
    // overflowNames().
    QCOMPARE(offered, QStringList{"R&&D"});
    QCOMPARE(w.currentIndex(), 1);
}

// Hit tests use the last paint's order; tabs removed since then are no hits.
void tst_DoubleTabWidget::hitsBeforeRepaintAfterRemoval()
{
    DoubleTabWidget w;
    w.insertTab(0, "a", "/a.tarn", pages);
    w.insertTab(1, "b", "/b.tarn", pages);
    w.insertTab(2, "c", "/c.tarn", pages);
    w.setCurrentIndex(0);
    w.resize(800, 63);
    // The only paint, made with three tabs. The widget is never shown, so the removals bring no
    // new paint and the old order is still in place for the loop.
    paint(w);
    w.removeTab(2);
    w.removeTab(1);

    QSignalSpy changed(&w, &DoubleTabWidget::currentIndexChanged);
    for (int x = 1; x < 300; x += 3) {
        const Hit hit = w.hitTest(QPoint(x, 10));
        if (hit.first == DoubleTabWidget::HitTab)
            QCOMPARE(hit.second, 0);
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, 10));
        // Tool tips also have to turn a position into a tab, so a removed one must not be looked
        // up here either.
        QHelpEvent tip(QEvent::ToolTip, QPoint(x, 10), w.mapToGlobal(QPoint(x, 10)));
        QApplication::sendEvent(&w, &tip);
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.overflowNames(), QStringList());
    QCOMPARE(w.currentIndex(), 0);
}

// The path is the tool tip of a tab that shows its name; a tab that shows
// its path already has none.
void tst_DoubleTabWidget::toolTipShowsPathOfUniqueName()
{
    DoubleTabWidget w;
    w.insertTab(0, "lib", "/work/lib.tarn", pages);
    w.insertTab(1, "app", "/work/one/app.tarn", pages);
    w.insertTab(2, "app", "/work/two/app.tarn", pages);
    w.resize(800, 63);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    paint(w);

    // sendEvent() delivers at once, so the text can be read right after it. The first probe goes
    // past the "lib" tab, its text plus 24, and 5 pixels into an "app" tab, which shows its path.
    auto tipAt = [&w](int x) {
        QHelpEvent tip(QEvent::ToolTip, QPoint(x, 10), w.mapToGlobal(QPoint(x, 10)));
        QApplication::sendEvent(&w, &tip);
        return QToolTip::text();
    };
    // A hidden tip keeps its text a while: ask for the empty one first.
    QCOMPARE(tipAt(textWidth(w, "lib") + 24 + 5), QString());
    QCOMPARE(tipAt(5), QString("/work/lib.tarn"));
}

void tst_DoubleTabWidget::outOfRangeIndexesIgnored()
{
    DoubleTabWidget w;
    QSignalSpy changed(&w, &DoubleTabWidget::currentIndexChanged);
    w.removeTab(0);
    w.insertTab(0, "a", "/a.tarn", pages);
    w.setCurrentIndex(0);
    // Drops the signal of the valid selection, so the final count covers the ignored calls only.
    changed.clear();
    w.removeTab(1);
    w.removeTab(-1);
    // With one tab the valid positions are 0 and 1; 2 would leave a gap.
    w.insertTab(2, "b", "/b.tarn", pages);
    w.insertTab(-1, "c", "/c.tarn", pages);
    QCOMPARE(w.tabCount(), 1);
    QCOMPARE(w.currentIndex(), 0);
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(tst_DoubleTabWidget)

#include "tst_doubletabwidget.moc"
