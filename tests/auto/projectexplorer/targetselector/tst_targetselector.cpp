/*
 * Drives a TargetSelector with synthesized clicks, mouse moves and help events, then checks its
 * indexes, its signals and the place and picture of its change button. Pixel positions are worked
 * out from targetWidth() at run time, so the expectations follow the font in use instead of
 * assuming a fixed tab width. Most tests build a fresh selector through selectorWith(), set the
 * starting tab, and only then attach a QSignalSpy, so that setup signals are not counted. The last
 * test repeats the main steps through TargetSettingsWidget to show that it passes calls and
 * signals on.
 */
#include <projectexplorer/targetselector.h>
#include <projectexplorer/targetsettingswidget.h>

#include <utils/theme.h>

#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using ProjectExplorer::Internal::QPixmapButton;
using ProjectExplorer::Internal::TargetSelector;
using ProjectExplorer::Internal::TargetSettingsWidget;

namespace {

// Names must be measured in the font a selector really uses, which may differ from the application
// font, so a short-lived selector is asked for it.
QFont selectorFont()
{
    TargetSelector selector;
    return selector.font();
}

// Targets are inserted in list order with sub index 0. Without a parent the caller owns the
// result, which is why the tests wrap it in a unique_ptr.
TargetSelector *selectorWith(const QStringList &names, QWidget *parent = nullptr)
{
    auto selector = new TargetSelector(parent);
    for (int i = 0; i < names.size(); ++i)
        selector->insertTarget(i, 0, names.at(i));
    // Wide enough that tabs of ordinary width need no scrolling: at a tab width of 149, three tabs
    // take 59 + 3 * 150 = 509 pixels.
    selector->resize(800, 44);
    return selector;
}

void press(TargetSelector *selector, int x, int y)
{
    QTest::mouseClick(selector, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

QPixmapButton *changeButton(TargetSelector *selector)
{
    return selector->findChild<QPixmapButton *>();
}

// What the button paints itself, without any background.
QImage painted(QWidget *button)
{
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    // QImage memory starts uninitialized, so pixels the button leaves untouched would otherwise
    // compare as random values.
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// QImage comparison also looks at the format, so the file is converted to the one painted() uses.
// The resource path resolves only after initTestCase() has registered the resources.
QImage picture(const QString &name)
{
    return QImage(":/projectexplorer/images/" + name)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is no test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class tst_TargetSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabWidth_data();
    void tabWidth();
    void click_data();
    void click();
    void hitEdges_data();
    void hitEdges();
    void visibleTabs_data();
    void visibleTabs();
    void currentIndexFollowsInsertAndRemove();
    void setCurrentIndexGuards();
    void toolTipOnlyOverName();
    void changeButtonFrozenWhileMenuOpen();
    void narrowWidgetShowsOneTab();
    void settingsWidgetRelaysAndSwapsCentralWidget();
};

// Runs before every data function and test, so the theme and the image resources are in place when
// the first selector is built. Test mode points the writable standard paths away from the user's
// own settings.
void tst_TargetSelector::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(projectexplorer);
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_TargetSelector::tabWidth_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");

    const QFontMetrics fm(selectorFont());
    // Both halves of a tab must hold the longer of the two captions. With a large font this lower
    // bound can exceed the widths computed below, so each row takes the maximum: a caption of 70
    // pixels gives 171, which beats 149.
    const int floor = 2 * qMax(fm.horizontalAdvance("Build"), fm.horizontalAdvance("Run")) + 31;
    QTest::newRow("short") << QString("Desktop") << qMax(149, floor);

    QString medium = "K";
    // Stops at the first name whose width plus 8 exceeds 200, so the expected value lies above the
    // minimum of 149 and follows the text.
    while (fm.horizontalAdvance(medium) + 8 <= 200)
        medium += 'x';
    QTest::newRow("medium") << medium << qMax(fm.horizontalAdvance(medium) + 8, floor);

    QString wide = "K";
    // Ends with a name of at least 292 pixels. Adding 8 would give 300 or more, so this row shows
    // the width being capped at 299 = 291 + 8.
    while (fm.horizontalAdvance(wide) <= 291)
        wide += 'W';
    QTest::newRow("wider-than-291") << wide << qMax(299, floor);
}

void tst_TargetSelector::tabWidth()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    // The narrow "a" shows that one width, set by the widest name, serves all tabs. The size hint
    // then counts two tabs, each with one pixel of spacing, plus 59 pixels for the scroll buttons.
    std::unique_ptr<TargetSelector> selector(selectorWith({"a", name}));
    QCOMPARE(selector->targetWidth(), expected);
    QCOMPARE(selector->sizeHint(), QSize((expected + 1) * 2 + 59, 44));
}

void tst_TargetSelector::click_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("rightHalf");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("expectedSub");
    QTest::addColumn<int>("emitted");

    // The right half is clicked at y 10, yet the sub index stays 0, because only the lower part of
    // a tab chooses between Build and Run.
    QTest::newRow("upper-part-keeps-sub") << 1 << true << 10 << 1 << 0 << 1;
    QTest::newRow("lower-left-half-build") << 1 << false << 30 << 1 << 0 << 1;
    QTest::newRow("lower-right-half-run") << 1 << true << 30 << 1 << 1 << 1;
    QTest::newRow("current-tab-run") << 0 << true << 26 << 0 << 1 << 1;
    // Neither the index nor the sub index changes here, so no signal is expected.
    QTest::newRow("current-tab-same-sub") << 0 << false << 40 << 0 << 0 << 0;
}

void tst_TargetSelector::click()
{
    QFETCH(int, tab);
    QFETCH(bool, rightHalf);
    QFETCH(int, y);
    QFETCH(int, expectedIndex);
    QFETCH(int, expectedSub);
    QFETCH(int, emitted);

    std::unique_ptr<TargetSelector> selector(selectorWith({"one", "two", "three"}));
    selector->setCurrentIndex(0);
    QSignalSpy spy(selector.get(), &TargetSelector::currentChanged);

    const int w = selector->targetWidth();
    const int left = 31 + tab * (w + 1);
    // With a width of 149, tab 1 starts at 31 + 150 = 181, so the right half is hit at 328 and the
    // left half at 185.
    press(selector.get(), rightHalf ? left + w - 2 : left + 4, y);

    QCOMPARE(selector->currentIndex(), expectedIndex);
    QCOMPARE(selector->currentSubIndex(), expectedSub);
    QCOMPARE(spy.count(), emitted);
    if (emitted)
        QCOMPARE(spy.last(), QVariantList({expectedIndex, expectedSub}));
}

// Offsets from the tab's own rules: tab i starts at 31 + i * (w + 1), its
// lower part (y >= 26) is Build up to the middle and Run after it.
void tst_TargetSelector::hitEdges_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("xInTab");  // -1: the middle pixel, -2: the one after it
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("expectedSub");

    QTest::newRow("first-pixel") << 0 << 0 << 10 << 0 << 0;
    // The value -3 stands for the pixel just before the tab. For tab 0 that is x = 30, which
    // belongs to no tab, so the starting index 2 must survive.
    QTest::newRow("left-of-first-tab") << 0 << -3 << 10 << 2 << 0;
    QTest::newRow("middle-is-build") << 1 << -1 << 30 << 1 << 0;
    QTest::newRow("after-middle-is-run") << 1 << -2 << 30 << 1 << 1;
    QTest::newRow("y-25-upper-part") << 1 << -2 << 25 << 1 << 0;
    QTest::newRow("y-26-lower-part") << 1 << -2 << 26 << 1 << 1;
}

void tst_TargetSelector::hitEdges()
{
    QFETCH(int, tab);
    QFETCH(int, xInTab);
    QFETCH(int, y);
    QFETCH(int, expectedIndex);
    QFETCH(int, expectedSub);

    std::unique_ptr<TargetSelector> selector(selectorWith({"one", "two", "three"}));
    // Tab 2 is the target of no row, so an unchanged index clearly means that the click hit
    // nothing.
    selector->setCurrentIndex(2);
    const int w = selector->targetWidth();
    const int left = 31 + tab * (w + 1);
    int x = left + xInTab;
    // With a width of 149, tab 1 starts at 181 and 149 / 2 is 74, so the middle pixel is 256,
    // still Build, and 257 is the first of Run.
    if (xInTab == -1)
        x = left + 1 + w / 2;
    else if (xInTab == -2)
        x = left + 2 + w / 2;
    else if (xInTab == -3)
        x = left - 1;
    press(selector.get(), x, y);
    QCOMPARE(selector->currentIndex(), expectedIndex);
    QCOMPARE(selector->currentSubIndex(), expectedSub);
}

void tst_TargetSelector::visibleTabs_data()
{
    QTest::addColumn<int>("extra");  // pixels beyond the room for two tabs
    QTest::addColumn<bool>("secondShown");

    QTest::newRow("room-for-two") << 0 << true;
    QTest::newRow("one-pixel-short") << -1 << false;
}

// The scroll buttons' 59 pixels are no room for tabs; where the second tab
// has no room, the right scroll button stands.
void tst_TargetSelector::visibleTabs()
{
    QFETCH(int, extra);
    QFETCH(bool, secondShown);

    std::unique_ptr<TargetSelector> selector(selectorWith({"a", "b", "c"}));
    const int w = selector->targetWidth();
    // With a width of 149, 359 pixels show two tabs and 358 only one. The press at x = 183 then
    // selects the second tab in the first case and scrolls right in the second.
    selector->resize(59 + 2 * (w + 1) + extra, 44);
    selector->setCurrentIndex(0);
    QSignalSpy spy(selector.get(), &TargetSelector::currentChanged);
    press(selector.get(), 31 + w + 1 + 2, 10);
    QCOMPARE(spy.count(), secondShown ? 1 : 0);

    // With the start moved on, the left scroll button takes 28 pixels.
    if (!secondShown) {
        press(selector.get(), 28, 10);
        QCOMPARE(spy.count(), 0);
        // Had the start stayed at the second tab, this press would select index 1. Index 0 shows
        // that the press at 28 scrolled back.
        press(selector.get(), 40, 10);
        QCOMPARE(selector->currentIndex(), 0);
    }
}

void tst_TargetSelector::currentIndexFollowsInsertAndRemove()
{
    std::unique_ptr<TargetSelector> selector(selectorWith({"a", "b", "c"}));
    selector->setCurrentIndex(1);
    selector->setCurrentSubIndex(1);
    QSignalSpy spy(selector.get(), &TargetSelector::currentChanged);

    // The current entry "b" is pushed from 1 to 2. The signal reports the new index although the
    // same target stays current, and its sub index 1 travels with it.
    selector->insertTarget(0, 0, "first");
    QCOMPARE(selector->currentIndex(), 2);
    QCOMPARE(spy.takeFirst(), QVariantList({2, 1}));

    selector->insertTarget(4, 0, "last");
    // An insertion behind the current entry shifts nothing. The empty spy also proves that the
    // earlier insertion emitted just once.
    QCOMPARE(spy.count(), 0);

    selector->removeTarget(0);
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(spy.takeFirst(), QVariantList({1, 1}));

    // Removing the current entry itself leaves the index alone.
    selector->removeTarget(1);
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(spy.count(), 0);
    // The list is now "a", "c", "last", so the unchanged index 1 names a different target without
    // any signal.
    QCOMPARE(selector->targetAt(1).name, QString("c"));
}

void tst_TargetSelector::setCurrentIndexGuards()
{
    std::unique_ptr<TargetSelector> selector(selectorWith({}));
    QSignalSpy spy(selector.get(), &TargetSelector::currentChanged);
    QCOMPARE(selector->currentSubIndex(), -1);
    selector->setCurrentSubIndex(1);
    QCOMPARE(spy.count(), 0);

    selector->insertTarget(0, 1, "a");
    selector->setCurrentIndex(0);
    QCOMPARE(spy.takeFirst(), QVariantList({0, 1}));

    // Each of these calls must be ignored: -1 and 1 are out of range for a single target, 0 is
    // already current, sub index 2 does not exist and 1 is already set.
    selector->setCurrentIndex(-1);
    selector->setCurrentIndex(1);
    selector->setCurrentIndex(0);
    selector->setCurrentSubIndex(2);
    selector->setCurrentSubIndex(1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(selector->currentIndex(), 0);

    selector->setCurrentSubIndex(0);
    QCOMPARE(spy.takeFirst(), QVariantList({0, 0}));
}

void tst_TargetSelector::toolTipOnlyOverName()
{
    std::unique_ptr<TargetSelector> selector(selectorWith({"a", "b"}));
    QSignalSpy spy(selector.get(), &TargetSelector::toolTipRequested);
    const int w = selector->targetWidth();

    // The first point is local and decides which tab is hit; the second is global and is what the
    // signal hands on. At y 30 the pointer is over the Build and Run part, so no tool tip is
    // requested.
    QHelpEvent lower(QEvent::ToolTip, QPoint(31 + w + 1 + 5, 30), QPoint(500, 530));
    QApplication::sendEvent(selector.get(), &lower);
    QCOMPARE(spy.count(), 0);

    QHelpEvent upper(QEvent::ToolTip, QPoint(31 + w + 1 + 5, 10), QPoint(500, 510));
    QApplication::sendEvent(selector.get(), &upper);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), QVariantList({QPoint(500, 510), 1}));
}

void tst_TargetSelector::changeButtonFrozenWhileMenuOpen()
{
    std::unique_ptr<TargetSelector> selector(selectorWith({"a", "b"}));
    QMenu menu;
    selector->setTargetMenu(&menu);
    selector->setCurrentIndex(0);
    selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    const int w = selector->targetWidth();
    QPixmapButton *button = changeButton(selector.get());
    QVERIFY(button && !button->isVisible());

    QTest::mouseMove(selector.get(), QPoint(40, 10));
    // The move can reach the selector by way of the event loop, so visibility is polled rather
    // than checked once.
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->pos(), QPoint(29 + w - 16, 3));
    // Over the current tab the button shows its first picture, else its second.
    QCOMPARE(painted(button), picture("targetchangebutton2.png"));

    QSignalSpy shown(selector.get(), &TargetSelector::menuShown);
    emit button->pressed();
    QCOMPARE(shown.takeFirst(), QVariantList({0}));

    // The menu is never popped up; emitting its signals by hand is enough to freeze and release
    // the button. While frozen it stays at tab 0, x = 162 for a width of 149, and on release it
    // catches up with the hovered tab at x = 312.
    emit menu.aboutToShow();
    QTest::mouseMove(selector.get(), QPoint(40 + w + 1, 10));
    QCOMPARE(button->pos(), QPoint(29 + w - 16, 3));

    emit menu.aboutToHide();
    QCOMPARE(button->pos(), QPoint(29 + (w + 1) + w - 16, 3));
    QCOMPARE(painted(button), picture("targetchangebutton.png"));

    // A menu given up is no longer followed.
    selector->setTargetMenu(nullptr);
    emit menu.aboutToShow();
    QTest::mouseMove(selector.get(), QPoint(40, 10));
    QCOMPARE(button->pos(), QPoint(29 + w - 16, 3));
}

void tst_TargetSelector::narrowWidgetShowsOneTab()
{
    std::unique_ptr<TargetSelector> selector(selectorWith({"a", "b", "c"}));
    // Leaves 10 pixels for tabs, less than any tab needs, yet one tab must still be shown and
    // clickable.
    selector->resize(59 + 10, 44);
    selector->setCurrentIndex(2);
    selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(selector.get()));
    const int w = selector->targetWidth();

    // The only visible tab is the current one, right of the left scroll button.
    QSignalSpy spy(selector.get(), &TargetSelector::currentChanged);
    press(selector.get(), 40, 10);
    QCOMPARE(spy.count(), 0);
    press(selector.get(), 10, 10);  // scroll left
    press(selector.get(), 40, 10);
    QCOMPARE(selector->currentIndex(), 1);

    // Scrolling right past the end is undone by the next paint.
    press(selector.get(), 31 + w + 10, 10);
    press(selector.get(), 31 + w + 10, 10);
    press(selector.get(), 31 + w + 10, 10);
    // repaint() paints at once, whereas update() would only schedule it, and the correction has to
    // happen before the next press. It has no effect on a hidden widget, hence the show() above.
    selector->repaint();
    press(selector.get(), 40, 10);
    QCOMPARE(selector->currentIndex(), 2);
}

void tst_TargetSelector::settingsWidgetRelaysAndSwapsCentralWidget()
{
    TargetSettingsWidget widget;
    QSignalSpy changed(&widget, &TargetSettingsWidget::currentChanged);
    QSignalSpy manage(&widget, &TargetSettingsWidget::manageButtonClicked);
    widget.insertTarget(0, 1, "k");
    widget.setCurrentIndex(0);
    QCOMPARE(changed.takeFirst(), QVariantList({0, 1}));
    QCOMPARE(widget.currentSubIndex(), 1);

    QPushButton *addButton = nullptr;
    for (QPushButton *button : widget.findChildren<QPushButton *>()) {
        if (button->text() == "Manage Kits...")
            button->click();
        if (button->text() == "Add Kit")
            addButton = button;
    }
    QCOMPARE(manage.count(), 1);
    QVERIFY(addButton);
    widget.setAddButtonEnabled(false);
    QVERIFY(!addButton->isEnabled());
    QMenu addMenu;
    widget.setAddButtonMenu(&addMenu);
    QCOMPARE(addButton->menu(), &addMenu);

    // The change button's press reaches the widget's owner with the tab.
    QSignalSpy menuShown(&widget, &TargetSettingsWidget::menuShown);
    emit changeButton(widget.findChild<TargetSelector *>())->pressed();
    QCOMPARE(menuShown.count(), 1);

    // The layout makes these stack objects children of the settings widget's contents. Being
    // declared after the widget, they are destroyed first and detach themselves, so the parent
    // does not delete them a second time.
    QWidget first;
    QWidget second;
    widget.setCentralWidget(&first);
    widget.setCentralWidget(&second);
    auto contents = widget.findChild<QWidget *>("scrollAreaWidgetContents");
    QVERIFY(contents);
    // A count of one proves that the first widget was taken out of the layout and not merely
    // covered by the second.
    QCOMPARE(contents->layout()->count(), 1);
    QCOMPARE(contents->layout()->itemAt(0)->widget(), &second);
}

// Creates the QApplication that widgets need before running the tests. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_TargetSelector)

#include "tst_targetselector.moc"
