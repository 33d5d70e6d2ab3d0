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
    void manageButtonTakesRowHeight();
};

static QFont badgeFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(11);
    return font;
}

static QTimeLine *flashTimeLine(OutputPaneToggleButton *button)
{
    return button->findChild<QTimeLine *>();
}

void tst_OutputPaneButtons::initTestCase()
{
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
    QVERIFY(!badge.sizeHint().isValid());
    badge.setText(text);
    const QSize textSize = QFontMetrics(badgeFont()).size(Qt::TextSingleLine, text);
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
    QCOMPARE(plain.width(), button.fontMetrics().size(Qt::TextSingleLine, "Issues").width() + 26);

    button.setIconBadgeNumber(5);
    button.setIconBadgeNumber(number);
    int expected = plain.width();
    if (hasBadge) {
        BadgeLabel badge;
        badge.setText(QString::number(number));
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
    button->setVisible(!hidden);
    button->setChecked(checked);
    parent.show();

    button->flash(3);
    QVERIFY(!button->isHidden());
    QTimeLine *timeLine = flashTimeLine(button);
    QVERIFY(timeLine);
    QCOMPARE(timeLine->state() == QTimeLine::Running, !checked);
    if (checked)
        return;
    QCOMPARE(timeLine->loopCount(), 3);
    QCOMPARE(timeLine->duration(), 1000);
    QCOMPARE(timeLine->endFrame(), 92);

    // A running flash is not restarted.
    QTest::qWait(50);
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
    action.setToolTip("Issues (Alt+7)");
    QCOMPARE(button.toolTip(), QString("Issues (Alt+7)"));
}

void tst_OutputPaneButtons::flatFlashAtPeak()
{
    Q_INIT_RESOURCE(themes);
    auto theme = new Utils::Theme("dark");
    QSettings themeFile(":/themes/dark.orbelintheme", QSettings::IniFormat);
    theme->readSettings(themeFile);
    QCOMPARE(theme->widgetStyle(), Utils::Theme::StyleFlat);
    Utils::setGlobalTheme(theme);

    QAction action("Issues");
    OutputPaneToggleButton button(1, "Issues", &action);
    button.resize(120, 24);
    button.flash(3);
    QTimeLine *timeLine = flashTimeLine(&button);
    timeLine->setCurrentTime(timeLine->duration() / 2);
    QCOMPARE(timeLine->currentFrame(), 92);
    const QColor painted = button.grab().toImage().pixelColor(1, 1);

    // The flash colour goes over the unchecked background at an alpha of 92.
    const QColor back = theme->color(Utils::Theme::BackgroundColorDark);
    const QColor flash = theme->color(Utils::Theme::OutputPaneButtonFlashColor);
    const auto blend = [](int b, int f) { return (b * (255 - 92) + f * 92) / 255; };
    QVERIFY2(qAbs(painted.red() - blend(back.red(), flash.red())) <= 2, qPrintable(painted.name()));
    QVERIFY(qAbs(painted.green() - blend(back.green(), flash.green())) <= 2);
    QVERIFY(qAbs(painted.blue() - blend(back.blue(), flash.blue())) <= 2);

    button.setChecked(true);
    QCOMPARE(button.grab().toImage().pixelColor(1, 1),
             theme->color(Utils::Theme::BackgroundColorSelected));
    Utils::setGlobalTheme(nullptr);
}

void tst_OutputPaneButtons::manageButtonTakesRowHeight()
{
    QWidget row;
    auto layout = new QHBoxLayout(&row);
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
    QCOMPARE(manage->height(), toggle->height());
}

QTEST_MAIN(tst_OutputPaneButtons)

#include "tst_outputpanebuttons.moc"
