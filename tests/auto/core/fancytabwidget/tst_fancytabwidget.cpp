/*
 * Tests the tab bar of the mode selector and the widget that pairs it with a stack of pages.
 * Geometry, selection, fading and tool tips are checked on a FancyTabBar alone, mostly through
 * events sent directly to it; page order, signals and the side column are checked on a whole
 * FancyTabWidget. Colour tests install a theme of their own, grab an image and remove the theme
 * before comparing, so that a failed check cannot leave it behind for the next test. New tabs
 * start disabled, so most tests have to enable them first.
 */
#include <core/fancytabwidget.h>

#include <utils/styledbar.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QApplication>
#include <QColorDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace Core::Internal;

class tst_FancyTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void tabSizeHint_data();
    void tabSizeHint();
    void tabRects_data();
    void tabRects();
    void iconOnlyInTallTabs_data();
    void iconOnlyInTallTabs();
    void pressSelectsAfterEventLoop();
    void setCurrentIndexRefusesDisabled();
    void fadersFollowMouse();
    void insertKeepsCurrentTab();
    void pageSwitchSignals();
    void removeTabTakesPage();
    void pagesFollowTabs_data();
    void pagesFollowTabs();
    void textColourFollowsState_data();
    void textColourFollowsState();
    void hoverHighlight_data();
    void hoverHighlight();
    void disabledTabIconIsGreyedAndFaded();
    void toolTipOfHoveredTab_data();
    void toolTipOfHoveredTab();
    void selectionColumn();
    void colourStripNeedsShift();
    void columnBackground_data();
    void columnBackground();

private:
    // Holds the theme files, one name per test that writes them.
    QTemporaryDir m_dir;
};

// Has to match the font the bar uses for its labels, in sidebar size and bold, as the expected
// sizes are built from it.
static QFontMetrics tabFontMetrics(const QWidget &bar)
{
    QFont font(bar.font());
    font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    font.setBold(true);
    return QFontMetrics(font);
}

static QIcon redIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// A tab cannot be made current while it is disabled, hence the extra call. The tabs are appended
// in order, so tab i reads "Tab" followed by i.
static void addEnabledTabs(FancyTabBar &bar, int count, const QIcon &icon = QIcon())
{
    for (int i = 0; i < count; ++i) {
        bar.insertTab(i, icon, QString::fromLatin1("Tab%1").arg(i));
        bar.setTabEnabled(i, true);
    }
}

// Delivers the event at once and needs no real mouse pointer. A move reports no button held down,
// other types report the left one.
static void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void tst_FancyTabWidget::tabSizeHint_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("wide");

    QTest::newRow("short-labels") << QStringList{"Edit", "Help"} << false;
    QTest::newRow("one-wide-label")
        << QStringList{"Edit", "A rather long mode label for the selector"} << true;
}

void tst_FancyTabWidget::tabSizeHint()
{
    QFETCH(QStringList, labels);
    QFETCH(bool, wide);

    FancyTabBar bar;
    for (int i = 0; i < labels.size(); ++i)
        bar.insertTab(i, QIcon(), labels.at(i));

    const QFontMetrics fm = tabFontMetrics(bar);
    // 70 is the least width. A label wider than that sets the width itself, plus 4 pixels.
    const int expectedWidth = wide ? fm.horizontalAdvance(labels.last()) + 4 : 70;
    if (wide)
        QVERIFY(expectedWidth > 70);

    // With a font height of 12 a tab is 52 high, or 20 at the least, so two tabs want 104 and
    // accept 40. The widest label sets the width for all tabs.
    QCOMPARE(bar.tabSizeHint(), QSize(expectedWidth, fm.height() + 40));
    QCOMPARE(bar.tabSizeHint(true), QSize(expectedWidth, fm.height() + 8));
    QCOMPARE(bar.sizeHint(), QSize(expectedWidth, (fm.height() + 40) * labels.size()));
    QCOMPARE(bar.minimumSizeHint(), QSize(expectedWidth, (fm.height() + 8) * labels.size()));
}

void tst_FancyTabWidget::tabRects_data()
{
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<int>("tabHeight"); // -1: the hint's height

    QTest::newRow("room-for-all") << 1000 << -1;
    QTest::newRow("250px-five-tabs") << 250 << 50;
    QTest::newRow("150px-five-tabs") << 150 << 30;
    // 153 / 5 is 30, and the 3 pixels left over stay unused below the last tab.
    QTest::newRow("integer-division") << 153 << 30;
}

void tst_FancyTabWidget::tabRects()
{
    QFETCH(int, barHeight);
    QFETCH(int, tabHeight);

    FancyTabBar bar;
    addEnabledTabs(bar, 5);
    bar.resize(200, barHeight);
    const QSize hint = bar.tabSizeHint();
    if (tabHeight < 0)
        tabHeight = hint.height();
    else
        QVERIFY(hint.height() * 5 > barHeight);

    for (int i = 0; i < 5; ++i)
        QCOMPARE(bar.tabRect(i), QRect(0, i * tabHeight, hint.width(), tabHeight));
}

void tst_FancyTabWidget::iconOnlyInTallTabs_data()
{
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<bool>("iconDrawn");

    QTest::newRow("50px-tabs") << 250 << true;
    // The height at which the icon disappears lies between these two rows; the test does not pin
    // it down.
    QTest::newRow("30px-tabs") << 150 << false;
}

void tst_FancyTabWidget::iconOnlyInTallTabs()
{
    QFETCH(int, barHeight);
    QFETCH(bool, iconDrawn);

    FancyTabBar bar;
    addEnabledTabs(bar, 5, redIcon());
    // Five tabs share this height, so 250 gives tabs of 50 and 150 gives tabs of 30, as in
    // tabRects.
    bar.resize(bar.tabSizeHint().width(), barHeight);
    const QImage image = bar.grab().toImage();

    bool foundRed = false;
    for (int y = 0; y < image.height() && !foundRed; ++y) {
        for (int x = 0; x < image.width() && !foundRed; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Accepts nearly red pixels, as scaling or blending can shift the colour slightly.
            foundRed = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    QCOMPARE(foundRed, iconDrawn);
}

void tst_FancyTabWidget::pressSelectsAfterEventLoop()
{
    FancyTabBar bar;
    addEnabledTabs(bar, 3);
    bar.setTabEnabled(2, false);
    bar.resize(bar.sizeHint());
    QSignalSpy spy(&bar, &FancyTabBar::currentChanged);

    // A change made by code is announced at once, in contrast to the presses below.
    bar.setCurrentIndex(1);
    QCOMPARE(spy.count(), 1);

    // Pressing the current tab announces it again, from the event loop.
    sendMouse(&bar, QEvent::MouseButtonPress, bar.tabRect(1).center());
    // The press itself must not emit yet; QTRY_COMPARE then runs the event loop, in which the
    // signal arrives.
    QCOMPARE(spy.count(), 1);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);

    sendMouse(&bar, QEvent::MouseButtonPress, bar.tabRect(0).center());
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).toInt(), 0);
    QCOMPARE(bar.currentIndex(), 0);

    // A disabled tab and the space below the tabs do nothing.
    sendMouse(&bar, QEvent::MouseButtonPress, bar.tabRect(2).center());
    // There are three tabs, so rectangle 3 is the slot just below the last one.
    sendMouse(&bar, QEvent::MouseButtonPress, bar.tabRect(3).center());
    // Selection by mouse is deferred, so checking at once would pass even if the press had been
    // taken.
    QTest::qWait(20);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(bar.currentIndex(), 0);
}

void tst_FancyTabWidget::setCurrentIndexRefusesDisabled()
{
    FancyTabBar bar;
    bar.insertTab(0, QIcon(), "Edit");
    QSignalSpy spy(&bar, &FancyTabBar::currentChanged);

    // A tab is disabled until told otherwise, so the first call below is refused. 5 and -1 name no
    // tab and are ignored as well.
    QVERIFY(!bar.isTabEnabled(0));
    bar.setCurrentIndex(0);
    bar.setCurrentIndex(5);
    bar.setCurrentIndex(-1);
    bar.setTabEnabled(7, true);
    // An index without a tab reads as disabled, and enabling it has no effect.
    QVERIFY(!bar.isTabEnabled(7));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(bar.currentIndex(), -1);
}

void tst_FancyTabWidget::fadersFollowMouse()
{
    FancyTabBar bar;
    addEnabledTabs(bar, 3);
    bar.resize(bar.sizeHint());
    // The children come in the order of creation, which is the tab order here because the tabs
    // were appended.
    const QList<FancyTab *> tabs = bar.findChildren<FancyTab *>();
    QCOMPARE(tabs.size(), 3);
    auto faders = [&tabs] {
        QList<float> result;
        for (const FancyTab *tab : tabs)
            result << tab->property("fader").toFloat();
        return result;
    };

    sendMouse(&bar, QEvent::MouseMove, bar.tabRect(0).center());
    // 40 is the fully hovered value. It is read without waiting, so a fader must jump to its end
    // value, and the tab left behind must drop to 0 just as fast.
    QCOMPARE(faders(), (QList<float>{40, 0, 0}));
    sendMouse(&bar, QEvent::MouseMove, bar.tabRect(1).center());
    QCOMPARE(faders(), (QList<float>{0, 40, 0}));
    // A move within the same tab changes nothing.
    sendMouse(&bar, QEvent::MouseMove, bar.tabRect(1).center() + QPoint(0, 1));
    QCOMPARE(faders(), (QList<float>{0, 40, 0}));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    QCOMPARE(faders(), (QList<float>{0, 0, 0}));
}

void tst_FancyTabWidget::insertKeepsCurrentTab()
{
    FancyTabBar bar;
    addEnabledTabs(bar, 2);
    bar.setCurrentIndex(1);

    bar.insertTab(0, QIcon(), "Welcome");
    // The new tab goes in before the current one, so the index moves from 1 to 2 while the same
    // tab stays current.
    QCOMPARE(bar.currentIndex(), 2);
    QCOMPARE(bar.tabText(bar.currentIndex()), QString("Tab1"));

    bar.removeTab(0);
    QCOMPARE(bar.currentIndex(), 1);
    bar.removeTab(1);
    // Removing the current tab leaves none selected; its neighbour is not chosen instead.
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(bar.count(), 1);
}

void tst_FancyTabWidget::pageSwitchSignals()
{
    FancyTabWidget widget;
    // The pages are created without a parent and belong to the widget once they are inserted.
    auto page0 = new QLabel("zero");
    auto page1 = new QLabel("one");
    widget.insertTab(0, page0, QIcon(), "Zero");
    widget.insertTab(1, page1, QIcon(), "One");
    widget.setTabEnabled(0, true);
    widget.setTabEnabled(1, true);
    QVERIFY(widget.statusBar());

    auto stack = widget.findChild<QStackedLayout *>();
    QVERIFY(stack);
    // Each entry records which page the stack shows at the moment of the signal. That tells the
    // two signals apart: the first comes before the page switch and the second after it.
    QStringList log;
    connect(&widget, &FancyTabWidget::currentAboutToShow, this, [&](int index) {
        log << QString::fromLatin1("about %1 showing %2").arg(index).arg(stack->currentIndex());
    });
    connect(&widget, &FancyTabWidget::currentChanged, this, [&](int index) {
        log << QString::fromLatin1("changed %1 showing %2").arg(index).arg(stack->currentIndex());
    });

    widget.setCurrentIndex(1);
    QCOMPARE(log, (QStringList{"about 1 showing 0", "changed 1 showing 1"}));
    QCOMPARE(widget.currentIndex(), 1);

    widget.setTabEnabled(0, false);
    widget.setCurrentIndex(0);
    // A disabled tab is refused before the first signal, so listeners never hear of a switch that
    // does not take place.
    QCOMPARE(log.size(), 2);
    QCOMPARE(widget.currentIndex(), 1);
}

void tst_FancyTabWidget::removeTabTakesPage()
{
    FancyTabWidget widget;
    // Local pages are destroyed before the widget, which is declared above them, and so leave it
    // before it could delete them. This also means that removeTab must not delete the page it
    // takes out.
    QLabel page0("zero");
    QLabel page1("one");
    widget.insertTab(0, &page0, QIcon(), "Zero");
    widget.insertTab(1, &page1, QIcon(), "One");
    auto stack = widget.findChild<QStackedLayout *>();

    widget.removeTab(0);
    // Tab and page have to go together, or the indexes of the bar and the stack would no longer
    // match.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->widget(0), &page1);
    QCOMPARE(widget.findChild<FancyTabBar *>()->tabText(0), QString("One"));
}

void tst_FancyTabWidget::pagesFollowTabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("front") << 0 << 0;
    QTest::newRow("middle") << 1 << 1;
    QTest::newRow("end") << 2 << 2;
    QTest::newRow("past-the-end") << 7 << 2;
    // A QStackedLayout appends a page given a negative index, while the tab is expected in front.
    // The index must therefore be brought into range before the bar and the stack see it.
    QTest::newRow("negative") << -1 << 0;
}

// Whatever the index, each tab keeps the page it came with.
void tst_FancyTabWidget::pagesFollowTabs()
{
    QFETCH(int, index);
    QFETCH(int, expectedRow);

    FancyTabWidget widget;
    widget.insertTab(0, new QLabel("A"), QIcon(), "A");
    widget.insertTab(1, new QLabel("B"), QIcon(), "B");
    widget.insertTab(index, new QLabel("New"), QIcon(), "New");
    auto stack = widget.findChild<QStackedLayout *>();
    auto bar = widget.findChild<FancyTabBar *>();

    QCOMPARE(bar->count(), 3);
    QCOMPARE(stack->count(), 3);
    QCOMPARE(bar->tabText(expectedRow), QString("New"));
    // The labels repeat the tab texts, so a page that slipped to another row shows up here.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(static_cast<QLabel *>(stack->widget(i))->text(), bar->tabText(i));
}

// A flat theme: black everywhere but the four tab text colours and the extra roles given.
static Utils::Theme *textColourTheme(const QString &fileName,
                                     const QMap<QString, QString> &extraColours = {})
{
    {
        // The block ends before the file is read again below, because the settings are written out
        // when the object is destroyed.
        QSettings ini(fileName, QSettings::IniFormat);
        ini.setValue("Style/WidgetStyle", "StyleFlat");
        const QMetaEnum flags = QMetaEnum::fromType<Utils::Theme::Flag>();
        for (int i = 0; i < flags.keyCount(); ++i)
            ini.setValue(QString("Flags/") + flags.key(i), false);
        const QMetaEnum roles = QMetaEnum::fromType<Utils::Theme::Color>();
        const QMap<QString, QString> textColours{
            {"FancyTabWidgetEnabledSelectedTextColor", "ffff0000"},
            {"FancyTabWidgetEnabledUnselectedTextColor", "ff00ff00"},
            {"FancyTabWidgetDisabledSelectedTextColor", "ff0000ff"},
            {"FancyTabWidgetDisabledUnselectedTextColor", "ffffff00"}};
        for (int i = 0; i < roles.keyCount(); ++i) {
            const QString key = QLatin1String(roles.key(i));
            // Looks in the text colours first, then in the extra colours, and falls back to opaque
            // black. An extra colour can thus add a role but not replace one of the four.
            ini.setValue("Colors/" + key,
                         textColours.value(key, extraColours.value(key, "ff000000")));
        }
    }
    QSettings ini(fileName, QSettings::IniFormat);
    auto theme = new Utils::Theme("tabtext");
    theme->readSettings(ini);
    return theme;
}

void tst_FancyTabWidget::textColourFollowsState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("enabled-selected") << true << true << QRgb(0xffff0000);
    QTest::newRow("enabled-unselected") << true << false << QRgb(0xff00ff00);
    // Arises when the current tab is disabled after it was selected.
    QTest::newRow("disabled-selected") << false << true << QRgb(0xff0000ff);
    QTest::newRow("disabled-unselected") << false << false << QRgb(0xffffff00);
}

void tst_FancyTabWidget::textColourFollowsState()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QFETCH(QRgb, colour);

    QVERIFY(m_dir.isValid());
    Utils::setGlobalTheme(textColourTheme(m_dir.filePath("tabtext.orbelintheme")));
    FancyTabBar bar;
    addEnabledTabs(bar, 2);
    bar.setCurrentIndex(selected ? 0 : 1);
    // Comes after the selection, because a disabled tab would be refused and "disabled-selected"
    // could not be set up.
    bar.setTabEnabled(0, enabled);
    bar.resize(bar.sizeHint());

    // Only tab 0 is grabbed. The other tab is in a different state and would bring in a colour of
    // its own.
    const QImage image = bar.grab(bar.tabRect(0)).toImage();
    Utils::setGlobalTheme(nullptr);
    QSet<QRgb> textColours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Black is the background; what is left are the text and its blended edges.
            if (pixel != 0xff000000)
                textColours.insert(pixel);
        }
    }
    // At least one pixel must have the pure colour. Blended edge pixels are in the set too, but
    // they equal none of the other three colours, which must be absent.
    QVERIFY(textColours.contains(colour));
    for (const QRgb other : {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00}) {
        if (other != colour)
            QVERIFY(!textColours.contains(other));
    }
}

void tst_FancyTabWidget::hoverHighlight_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("fader");
    QTest::addColumn<int>("grey"); // at the tab's top left, on the black theme

    QTest::newRow("hovered") << true << false << 40 << 255;
    // Half of the full 40, so white over black comes to 255 * 20 / 40, or 127 without the
    // fraction.
    QTest::newRow("half-faded") << true << false << 20 << 127;
    QTest::newRow("not-hovered") << true << false << 0 << 0;
    QTest::newRow("disabled-hovered") << false << false << 40 << 0;
    // The tab that is current gets no hover highlight, and neither does a disabled one.
    QTest::newRow("selected-hovered") << true << true << 40 << 0;
}

void tst_FancyTabWidget::hoverHighlight()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QFETCH(int, fader);
    QFETCH(int, grey);

    QVERIFY(m_dir.isValid());
    // White as hover colour on a black theme makes the grey level a direct measure of the
    // highlight's opacity.
    Utils::setGlobalTheme(textColourTheme(m_dir.filePath("hover.orbelintheme"),
                                          {{"BackgroundColorHover", "ffffffff"}}));
    FancyTabBar bar;
    addEnabledTabs(bar, 2);
    bar.setCurrentIndex(selected ? 0 : 1);
    bar.setTabEnabled(0, enabled);
    bar.resize(bar.sizeHint());
    // Sets the fader directly, which allows values in between that the mouse events do not
    // produce.
    bar.findChildren<FancyTab *>().first()->setProperty("fader", float(fader));

    const QImage image = bar.grab().toImage();
    Utils::setGlobalTheme(nullptr);
    // Measured close to the tab's corner, a little inside its edge.
    const QColor corner = image.pixelColor(bar.tabRect(0).topLeft() + QPoint(3, 3));
    // One step of tolerance allows for rounding. Equal channels show that plain white was blended
    // in.
    QVERIFY2(qAbs(corner.red() - grey) <= 1 && corner.red() == corner.green()
                 && corner.green() == corner.blue(),
             qPrintable(corner.name()));
}

void tst_FancyTabWidget::disabledTabIconIsGreyedAndFaded()
{
    QVERIFY(m_dir.isValid());
    Utils::setGlobalTheme(textColourTheme(m_dir.filePath("icon.orbelintheme")));
    FancyTabBar bar;
    addEnabledTabs(bar, 2, redIcon());
    // The tab stays selected for both pictures, so that its enabled state is the only difference
    // between them.
    bar.setCurrentIndex(0);
    bar.resize(bar.sizeHint());
    // The icon sits above the middle of the tab, as the label takes the space below it.
    const QPoint iconCentre = bar.tabRect(0).center() - QPoint(0, 8);
    const QColor enabledPixel = bar.grab().toImage().pixelColor(iconCentre);
    bar.setTabEnabled(0, false);
    const QColor disabledPixel = bar.grab().toImage().pixelColor(iconCentre);

    // The same icon drawn greyed at full strength on black.
    QImage reference(64, 64, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::black);
    {
        QPainter painter(&reference);
        Utils::StyleHelper::drawIconWithShadow(redIcon(), reference.rect(), &painter,
                                               QIcon::Disabled, 3, QColor(0, 0, 0, 130),
                                               QPoint(1, -2));
    }
    Utils::setGlobalTheme(nullptr);
    // The middle of the 64 by 64 reference, in which the icon is centred.
    const QColor greyed = reference.pixelColor(31, 31);

    QCOMPARE(enabledPixel, QColor(Qt::red));
    // The grey must be bright enough for the fading to be measurable: at 40, a factor of 0.7
    // already makes a difference of 12.
    QVERIFY2(greyed.red() == greyed.green() && greyed.red() > 40, qPrintable(greyed.name()));
    // The disabled icon is drawn at 70 percent over black, so a reference value of 100 should come
    // out as 70, give or take 2.
    QVERIFY2(qAbs(disabledPixel.red() - qRound(greyed.red() * 0.7)) <= 2
                 && disabledPixel.green() == disabledPixel.red(),
             qPrintable(disabledPixel.name() + ' ' + greyed.name()));
}

void tst_FancyTabWidget::toolTipOfHoveredTab_data()
{
    QTest::addColumn<int>("hovered"); // -1: the mouse below the tabs
    QTest::addColumn<bool>("consumed");

    QTest::newRow("tab-with-tip") << 0 << true;
    QTest::newRow("tab-without-tip") << 1 << false;
    QTest::newRow("no-tab") << -1 << false;
}

void tst_FancyTabWidget::toolTipOfHoveredTab()
{
    QFETCH(int, hovered);
    QFETCH(bool, consumed);

    FancyTabBar bar;
    addEnabledTabs(bar, 2);
    bar.setTabToolTip(0, "Edit <b>files</b>");
    // The 50 extra pixels leave room below the tabs for the row without a tab.
    bar.resize(bar.tabSizeHint().width(), bar.sizeHint().height() + 50);
    bar.show();
    // Drops any tip left over from an earlier row, since QToolTip is shared by the whole
    // application.
    QToolTip::hideText();
    const QPoint pos = hovered < 0 ? QPoint(5, bar.height() - 5) : bar.tabRect(hovered).center();
    // The tip belongs to the hovered tab, so the bar is told where the mouse is before it is asked
    // for help.
    sendMouse(&bar, QEvent::MouseMove, pos);

    QHelpEvent help(QEvent::ToolTip, pos, bar.mapToGlobal(pos));
    QApplication::sendEvent(&bar, &help);
    // An event that is not accepted can go on to the parent widget, so the bar may keep it only if
    // it has a tip to show.
    QCOMPARE(help.isAccepted(), consumed);
    QCOMPARE(QToolTip::text(), consumed ? bar.tabToolTip(0) : QString());
    QToolTip::hideText();
}

void tst_FancyTabWidget::selectionColumn()
{
    FancyTabWidget widget;
    widget.insertTab(0, new QLabel("page"), QIcon(), "Edit");
    auto corner = new QLabel("corner");
    widget.addCornerWidget(corner);
    widget.resize(600, 400);
    // isVisible is false for the children of a window that is not shown, so the checks below need
    // this.
    widget.show();
    auto bar = widget.findChild<FancyTabBar *>();

    // The corner widget sits in the left column, under the tabs.
    QVERIFY(corner->isVisible());
    // Both positions are mapped to the outer widget, because the two may have different parents.
    QVERIFY(corner->mapTo(&widget, QPoint()).y() >= bar->mapTo(&widget, QPoint()).y() + bar->height());
    QVERIFY(corner->mapTo(&widget, QPoint()).x() < bar->width());

    widget.setSelectionWidgetVisible(false);
    QVERIFY(!bar->isVisible());
    QVERIFY(!corner->isVisible());
    // The status bar is not part of the column and has to stay when the column is hidden.
    QVERIFY(widget.statusBar()->isVisible());
    widget.setSelectionWidgetVisible(true);
    QVERIFY(bar->isVisible());
    QVERIFY(corner->isVisible());
}

void tst_FancyTabWidget::colourStripNeedsShift()
{
    FancyTabWidget widget;
    QWidget *strip = nullptr;
    for (QWidget *child : widget.findChild<Utils::StyledBar *>()->findChildren<QWidget *>()) {
        // Tests the C++ type itself, which works whether or not the class has a meta-object of its
        // own.
        if (dynamic_cast<FancyColorButton *>(child))
            strip = child;
    }
    QVERIFY(strip);

    // The base colour is global, so the last line of the test puts this value back.
    const QColor before = Utils::StyleHelper::requestedBaseColor();
    const QColor initial(0x65, 0x43, 0x21);
    Utils::StyleHelper::setBaseColor(initial);
    const QColor chosen(0x12, 0x34, 0x56);
    QList<QRgb> offered;
    QTimer answer;
    // The dialog blocks the press that opens it, so the answer has to come from a timer that fires
    // inside the dialog's own event loop. It notes the colour on offer, picks another and accepts.
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto dialog = qobject_cast<QColorDialog *>(top); dialog && dialog->isVisible()) {
                offered << dialog->currentColor().rgb();
                dialog->setCurrentColor(chosen);
                dialog->accept();
            }
        }
    });
    // Must already be running when the dialog opens, as no code after the press runs before the
    // dialog is closed.
    answer.start(10);

    auto press = [strip](Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPoint(2, 2), strip->mapToGlobal(QPoint(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(strip, &event);
    };
    press(Qt::NoModifier);
    QVERIFY(offered.isEmpty());
    QCOMPARE(Utils::StyleHelper::requestedBaseColor().rgb(), initial.rgb());

    press(Qt::ShiftModifier);
    // Exactly one dialog was answered, and it started from the current base colour.
    QCOMPARE(offered, QList<QRgb>{initial.rgb()});
    QCOMPARE(Utils::StyleHelper::requestedBaseColor().rgb(), chosen.rgb());
    Utils::StyleHelper::setBaseColor(before);
}

void tst_FancyTabWidget::columnBackground_data()
{
    QTest::addColumn<bool>("columnVisible");
    QTest::newRow("visible") << true;
    QTest::newRow("hidden") << false;
}

// The widget paints the panel gradient behind the tabs, and only while they show.
void tst_FancyTabWidget::columnBackground()
{
    QFETCH(bool, columnVisible);

    FancyTabWidget widget;
    widget.insertTab(0, new QLabel, QIcon(), "Edit");
    widget.resize(400, 300);
    widget.show();
    QWidget *column = widget.findChild<FancyTabBar *>()->parentWidget();
    const QRect columnRect = column->geometry();
    // Near the foot of the column, away from its single tab at the top.
    const QPoint probe(5, columnRect.bottom() - 3);

    // Repeats by hand what the widget should paint: window colour, gradient over the column, then
    // the border line.
    QImage reference(widget.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(widget.palette().color(QPalette::Window));
    {
        QPainter painter(&reference);
        // Widened by one pixel so that the border falls just outside the column. For a column from
        // x = 0 to 69, the right edge becomes 70, the position that borderProbe tests.
        const QRect rect = columnRect.adjusted(0, 0, 1, 0);
        Utils::StyleHelper::verticalGradient(&painter, rect, rect);
        painter.setPen(Utils::StyleHelper::borderColor());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    const QColor gradient = reference.pixelColor(probe);
    // If the gradient equalled the window colour at this point, the visible and the hidden row
    // could not be told apart.
    QVERIFY(gradient != widget.palette().color(QPalette::Window));
    // The border sits in the gap between the column and the pages.
    const QPoint borderProbe(columnRect.right() + 1, probe.y());

    // The column's geometry was read before this, so both rows probe the same points.
    widget.setSelectionWidgetVisible(columnVisible);
    const QImage image = widget.grab().toImage();
    QCOMPARE(image.pixelColor(probe),
             columnVisible ? gradient : widget.palette().color(QPalette::Window));
    // The border belongs to the column's background, so it is compared only while the column
    // shows.
    if (columnVisible)
        QCOMPARE(image.pixelColor(borderProbe), reference.pixelColor(borderProbe));
}

QTEST_MAIN(tst_FancyTabWidget)

#include "tst_fancytabwidget.moc"
