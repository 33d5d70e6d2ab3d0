/*
 * Checks the output pane buttons on their own, without a manager: size hints, flash animation,
 * check state, tool tips, painted pixels and the room a layout gives them. Expected widths are
 * worked out from font metrics. Expected colours are read from the dark theme, which the painting
 * tests install globally and take away again at their end. A function ending in _data feeds its
 * rows to the test of the same name, which runs once per row.
 */
#include <core/outputpanemanager.h>

#include <utils/theme.h>

#include <QAction>
#include <QHBoxLayout>
#include <QApplication>
#include <QTimeLine>
#include <QtTest>

using namespace Core::Internal;

class tst_OutputPaneButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badgeSize_data();
    void badgeSize();
    void badgeWidensButton_data();
    void badgeWidensButton();
    void flash_data();
    void flash();
    void checkingStopsFlash();
    void clickLeavesCheckStateAlone();
    void toolTipFollowsAction();
    void flatFlashAtPeak();
    void badgePainted_data();
    void badgePainted();
    void badgeResizesInLayout();
    void manageButtonTakesRowHeight();
};

// The font badgeSize() expects BadgeLabel to measure with. It has to match the badge's own font,
// or the computed widths no longer agree.
static QFont badgeFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(11);
    return font;
}

// Reaches the animation through the object tree, so it relies on the button having a single
// QTimeLine child. Without such a child the result is null.
static QTimeLine *flashTimeLine(OutputPaneToggleButton *button)
{
    return button->findChild<QTimeLine *>();
}

// Installs the dark theme for the whole process. The caller resets the global theme to null when
// done, so that later tests do not paint with it.
static Utils::Theme *useFlatTheme()
{
    // Registers the resource by hand, which is needed when it is linked in from a static library;
    // otherwise the ":/themes" path may not resolve.
    Q_INIT_RESOURCE(themes);
    auto theme = new Utils::Theme("dark");
    QSettings themeFile(":/themes/dark.orbelintheme", QSettings::IniFormat);
    theme->readSettings(themeFile);
    Utils::setGlobalTheme(theme);
    return theme;
}

void tst_OutputPaneButtons::initTestCase()
{
    // Keeps files found through QStandardPaths away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OutputPaneButtons::badgeSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one-digit") << QString("7");
    QTest::newRow("three-digits") << QString("128");
}

void tst_OutputPaneButtons::badgeSize()
{
    QFETCH(QString, text);
    BadgeLabel badge;
    // A badge without text has an invalid hint, which marks it as absent.
    QVERIFY(!badge.sizeHint().isValid());
    badge.setText(text);
    const QSize textSize = QFontMetrics(badgeFont()).size(Qt::TextSingleLine, text);
    // The badge adds 9 pixels to the text width and has a fixed height, so a text 20 pixels wide
    // gives 29 x 13.
    QCOMPARE(badge.sizeHint(), QSize(textSize.width() + 9, 13));
}

void tst_OutputPaneButtons::badgeWidensButton_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("hasBadge");
    QTest::newRow("seven") << 7 << true;
    QTest::newRow("many") << 1234 << true;
    QTest::newRow("zero-removes") << 0 << false;
}

void tst_OutputPaneButtons::badgeWidensButton()
{
    QFETCH(int, number);
    QFETCH(bool, hasBadge);
    QAction action("Issues");
    OutputPaneToggleButton button(1, "Issues", &action);
    const QSize plain = button.sizeHint();
    // The title gets 26 pixels of room beyond its text: a text 40 pixels wide makes the button 66
    // wide.
    QCOMPARE(plain.width(), button.fontMetrics().size(Qt::TextSingleLine, "Issues").width() + 26);

    // Starts from a badge already in place, so the rows test replacing and removing one, and zero
    // has something to remove.
    button.setIconBadgeNumber(5);
    button.setIconBadgeNumber(number);
    int expected = plain.width();
    if (hasBadge) {
        BadgeLabel badge;
        badge.setText(QString::number(number));
        // The button grows by the badge and one pixel of gap, for example by 30 for a badge 29
        // pixels wide. The height must not change.
        expected += badge.sizeHint().width() + 1;
    }
    QCOMPARE(button.sizeHint().width(), expected);
    QCOMPARE(button.sizeHint().height(), plain.height());
}

void tst_OutputPaneButtons::flash_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("unchecked") << false << false;
    QTest::newRow("hidden-unchecked") << false << true;
    QTest::newRow("checked") << true << false;
}

void tst_OutputPaneButtons::flash()
{
    QFETCH(bool, checked);
    QFETCH(bool, hidden);
    QWidget parent;
    QAction action("Search Results");
    auto button = new OutputPaneToggleButton(2, "Search Results", &action, &parent);
    // Hiding the button explicitly before the parent is shown keeps it hidden when parent.show()
    // runs.
    button->setVisible(!hidden);
    button->setChecked(checked);
    parent.show();

    button->flash(3);
    // A flash request brings a hidden button into view. isHidden() looks at the button's own flag,
    // not at whether the parent is on screen.
    QVERIFY(!button->isHidden());
    QTimeLine *timeLine = flashTimeLine(button);
    QVERIFY(timeLine);
    // A checked button does not flash: its time line exists but stays idle, so there is nothing
    // more to test in that row.
    QCOMPARE(timeLine->state() == QTimeLine::Running, !checked);
    if (checked)
        return;
    QCOMPARE(timeLine->loopCount(), 3);
    QCOMPARE(timeLine->duration(), 1000);
    QCOMPARE(timeLine->endFrame(), 92);

    // A running flash is not restarted.
    QTest::qWait(50);
    // After the wait the time has moved on from 0. A restart would set it back below this value,
    // while 50 ms is far too short to reach the end of the 1000 ms loop.
    const int elapsed = timeLine->currentTime();
    button->flash(3);
    QVERIFY(timeLine->currentTime() >= elapsed);
}

void tst_OutputPaneButtons::checkingStopsFlash()
{
    QAction action("Compile Output");
    OutputPaneToggleButton button(3, "Compile Output", &action);
    button.flash(3);
    QCOMPARE(flashTimeLine(&button)->state(), QTimeLine::Running);
    button.setChecked(true);
    QCOMPARE(flashTimeLine(&button)->state(), QTimeLine::NotRunning);
}

void tst_OutputPaneButtons::clickLeavesCheckStateAlone()
{
    QAction action("Issues");
    OutputPaneToggleButton button(1, "Issues", &action);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // A click emits the signal but does not toggle the button; the check state is left to the code
    // that handles the signal. Both states are tried.
    button.click();
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!button.isChecked());
    button.setChecked(true);
    button.click();
    QVERIFY(button.isChecked());
}

void tst_OutputPaneButtons::toolTipFollowsAction()
{
    QAction action("Issues");
    action.setToolTip("Issues (Alt+1)");
    OutputPaneToggleButton button(1, "Issues", &action);
    QCOMPARE(button.toolTip(), QString("Issues (Alt+1)"));
    // The button follows later changes of the action, not just the text it had at construction.
    action.setToolTip("Issues (Alt+7)");
    QCOMPARE(button.toolTip(), QString("Issues (Alt+7)"));
}

void tst_OutputPaneButtons::flatFlashAtPeak()
{
    Utils::Theme *theme = useFlatTheme();
    QCOMPARE(theme->widgetStyle(), Utils::Theme::StyleFlat);

    QAction action("Issues");
    OutputPaneToggleButton button(1, "Issues", &action);
    button.resize(120, 24);
    button.flash(3);
    QTimeLine *timeLine = flashTimeLine(&button);
    // Jumps to 500 of 1000 ms instead of waiting. The frame peaks half way through a loop, so this
    // gives the highest alpha.
    timeLine->setCurrentTime(timeLine->duration() / 2);
    QCOMPARE(timeLine->currentFrame(), 92);
    // The pixel next to the corner lies clear of the title, so it shows background and flash
    // colour alone.
    const QColor painted = button.grab().toImage().pixelColor(1, 1);

    // The flash colour goes over the unchecked background at an alpha of 92.
    const QColor back = theme->color(Utils::Theme::BackgroundColorDark);
    const QColor flash = theme->color(Utils::Theme::OutputPaneButtonFlashColor);
    // With a background channel of 40 and a flash channel of 200 this gives (40 * 163 + 200 * 92)
    // / 255 = 97. The tolerance of 2 absorbs rounding in the painting.
    const auto blend = [](int b, int f) { return (b * (255 - 92) + f * 92) / 255; };
    QVERIFY2(qAbs(painted.red() - blend(back.red(), flash.red())) <= 2, qPrintable(painted.name()));
    QVERIFY(qAbs(painted.green() - blend(back.green(), flash.green())) <= 2);
    QVERIFY(qAbs(painted.blue() - blend(back.blue(), flash.blue())) <= 2);

    // Checking ends the flash, so the selected colour has to appear unmixed.
    button.setChecked(true);
    QCOMPARE(button.grab().toImage().pixelColor(1, 1),
             theme->color(Utils::Theme::BackgroundColorSelected));
    Utils::setGlobalTheme(nullptr);
}

void tst_OutputPaneButtons::badgePainted_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("checked");
    QTest::newRow("unchecked") << 7 << false;
    QTest::newRow("checked") << 7 << true;
    QTest::newRow("zero-paints-nothing") << 0 << false;
}

void tst_OutputPaneButtons::badgePainted()
{
    QFETCH(int, number);
    QFETCH(bool, checked);
    Utils::Theme *theme = useFlatTheme();
    // Were the two badge colours equal, the rows could not tell a checked badge from an unchecked
    // one.
    QVERIFY(theme->color(Utils::Theme::BadgeLabelBackgroundColorChecked)
            != theme->color(Utils::Theme::BadgeLabelBackgroundColorUnchecked));

    QAction action("Issues");
    OutputPaneToggleButton button(1, "Issues", &action);
    // Gives the zero row a badge to take away before the button is painted.
    button.setIconBadgeNumber(7);
    button.setIconBadgeNumber(number);
    button.setChecked(checked);
    button.resize(120, 24);

    // Just inside the left end of where a badge "7" sits: 3 pixels from the right edge.
    BadgeLabel badge;
    badge.setText("7");
    // For a badge 15 pixels wide the probe is at x = 120 - 15 - 3 + 2 = 104 and y = 12.
    const QPoint probe(120 - badge.sizeHint().width() - 3 + 2, 24 / 2);
    const QImage image = button.grab().toImage();
    if (number) {
        QCOMPARE(image.pixelColor(probe),
                 theme->color(checked ? Utils::Theme::BadgeLabelBackgroundColorChecked
                                      : Utils::Theme::BadgeLabelBackgroundColorUnchecked));
    } else {
        const QColor back = theme->color(Utils::Theme::BackgroundColorDark);
        // Scans to the right edge, because leftovers of a removed badge could sit in any of these
        // columns.
        for (int x = probe.x(); x < 120; ++x)
            QCOMPARE(image.pixelColor(x, probe.y()), back);
    }
    Utils::setGlobalTheme(nullptr);
}

// The layout hears of the wider hint and gives the button the room.
void tst_OutputPaneButtons::badgeResizesInLayout()
{
    QWidget row;
    auto layout = new QHBoxLayout(&row);
    QAction action("Issues");
    auto button = new OutputPaneToggleButton(1, "Issues", &action);
    layout->addWidget(button);
    // The stretch takes the spare width, so the button gets its size hint rather than the whole
    // row.
    layout->addStretch(1);
    row.resize(400, 40);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const int plain = button->width();
    QCOMPARE(plain, button->sizeHint().width());

    button->setIconBadgeNumber(42);
    QVERIFY(button->sizeHint().width() > plain);
    // A changed hint reaches the layout through a posted event, so the width follows only once the
    // event loop has run.
    QTRY_COMPARE(button->width(), button->sizeHint().width());
    button->setIconBadgeNumber(0);
    QTRY_COMPARE(button->width(), plain);
}

void tst_OutputPaneButtons::manageButtonTakesRowHeight()
{
    QWidget row;
    auto layout = new QHBoxLayout(&row);
    // Without margins the row's height is that of its widgets.
    layout->setContentsMargins(0, 0, 0, 0);
    QAction action("Issues");
    auto toggle = new OutputPaneToggleButton(1, "Issues", &action);
    auto manage = new OutputPaneManageButton;
    layout->addWidget(toggle);
    layout->addWidget(manage);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(manage->sizeHint().width(), 19);
    QCOMPARE(manage->width(), 19);
    QVERIFY(toggle->height() > 0);
    // The manage button has a fixed width, but its height comes from the toggle button beside it.
    QCOMPARE(manage->height(), toggle->height());
}

QTEST_MAIN(tst_OutputPaneButtons)

#include "tst_outputpanebuttons.moc"
