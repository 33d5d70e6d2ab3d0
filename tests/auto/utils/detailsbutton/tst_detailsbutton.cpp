/*
 * Tests DetailsButton, FadingWidget and FadingIndicator through what they show: pixels of grabbed
 * images, palettes, geometry and timers. The painting tests install a global Theme first, grab a
 * window holding the button on a plain backdrop, compare pixels at points derived from the
 * button's size, and reset the theme to nullptr at the end. Indicators have an internal type, so
 * they are found by class name among the children of the widget they were shown on. The timeout
 * test compares the pending timers before and after showing an indicator and then watches the new
 * one fire.
 */
#include <utils/detailsbutton.h>
#include <utils/fadingindicator.h>
#include <utils/fadingwidget.h>
#include <utils/theme.h>

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QtTest>

using namespace Utils;

// QtTest runs the private slots as tests; a slot ending in _data is not a test but fills the rows
// for the slot of the same name. indicators() stands outside the slots section so that it is not
// run as a test.
class tst_DetailsButton : public QObject
{
    Q_OBJECT

private slots:
    void button();
    void bodyOnlyInDefaultStyle_data();
    void bodyOnlyInDefaultStyle();
    void fadingWidgetStaysVisible();
    void buttonPainting();
    void buttonHoverAndPress();
    void indicatorLooks();
    void textIndicatorReplacesPrevious();
    void textAndPixmapIndicatorsAreSeparate();
    void indicatorHidesAfterItsTime_data();
    void indicatorHidesAfterItsTime();

private:
    static QList<QWidget *> indicators(QWidget *parent);
};

// Matches by the full class name as a string, because the type is internal to the library. Callers
// use value(0) on the result, which gives nullptr for an empty list, and then check the pointer.
QList<QWidget *> tst_DetailsButton::indicators(QWidget *parent)
{
    QList<QWidget *> result;
    for (QWidget *w : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->inherits("Utils::Internal::FadingIndicatorPrivate"))
            result << w;
    }
    return result;
}

void tst_DetailsButton::button()
{
    DetailsButton button;
    QVERIFY(button.isCheckable());
    QCOMPARE(button.text(), QString("Details"));
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    // The hint is the text's advance in the button's own font plus 32, at a fixed height of 22: a
    // text 40 pixels wide asks for 72 x 22.
    QCOMPARE(button.sizeHint(),
             QSize(button.fontMetrics().horizontalAdvance("Details") + 32, 22));
    QCOMPARE(button.fader(), 0.0f);
    // Set by name on purpose: an undeclared name would only create a dynamic property and fader()
    // would stay at 0, so the next check proves that "fader" is a real property backed by the same
    // value.
    button.setProperty("fader", 0.5f);
    QCOMPARE(button.fader(), 0.5f);

    // Enter and leave are not handled: no hover state of the base button.
    QEvent enter(QEvent::Enter);
    // sendEvent() returns the receiver's own result, so false means that the button did not take
    // the event.
    QVERIFY(!QCoreApplication::sendEvent(&button, &enter));
}

// Fading out changes how the widget is drawn but does not hide it: with both the fade target and
// the opacity at 0 it still counts as visible.
void tst_DetailsButton::fadingWidgetStaysVisible()
{
    FadingWidget widget;
    widget.show();
    widget.fadeTo(0.0);
    widget.setOpacity(0.0);
    QVERIFY(widget.isVisible());
    // Colour groups are stored separately in a palette, so the transparent window colour is
    // checked for an enabled and for a disabled widget.
    QCOMPARE(widget.palette().color(QPalette::Active, QPalette::Window), QColor(Qt::transparent));
    QCOMPARE(widget.palette().color(QPalette::Disabled, QPalette::Window),
             QColor(Qt::transparent));
}

void tst_DetailsButton::textIndicatorReplacesPrevious()
{
    QWidget parent;
    parent.resize(400, 300);
    FadingIndicator::showText(&parent, "first", FadingIndicator::SmallText);
    QPointer<QWidget> first = indicators(&parent).value(0);
    QVERIFY(first);
    FadingIndicator::showText(&parent, "second", FadingIndicator::LargeText);
    // No event loop runs between the two calls, so deleteLater() would leave this pointer set. It
    // is null only if the second showText() deleted the old indicator itself.
    QVERIFY(!first);
    const QList<QWidget *> shown = indicators(&parent);
    QCOMPARE(shown.size(), 1);
    auto label = shown.first()->findChild<QLabel *>();
    QCOMPARE(label->text(), QString("second"));
    QCOMPARE(label->font().pixelSize(), 45);
    // The indicator's geometry is in the parent's coordinates, so both centres can be compared
    // directly; for a 400 x 300 parent the centre is (199, 149).
    QCOMPARE(shown.first()->geometry().center(), parent.rect().center());
}

// Only an indicator of the same kind is replaced: a pixmap shown over a text leaves the text in
// place, so two remain.
void tst_DetailsButton::textAndPixmapIndicatorsAreSeparate()
{
    QWidget parent;
    FadingIndicator::showText(&parent, "text");
    FadingIndicator::showPixmap(&parent, ":/utils/images/progressindicator_big.png");
    QCOMPARE(indicators(&parent).size(), 2);
}

// The indicator arms a bare single-shot timer (no QTimer object, so the
// shared watcher misses it); it is a child of the event dispatcher, which
// also knows its interval. Its own event is delivered here to read the
// indicator just before and just after it.
class IndicatorTimer : public QObject
{
public:
    explicit IndicatorTimer(QObject *timer, QWidget *indicator)
        : m_indicator(indicator)
    {
        timer->installEventFilter(this);
    }

    // These start values are the opposite of what the test expects, so a filter that is never
    // called fails the checks instead of passing them by accident.
    bool visibleBefore = false;
    bool visibleAfter = true;
    int firings = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        visibleBefore = m_indicator->isVisible();
        // The timer object outlives this call because its deletion is deferred; without the
        // filter, whatever it receives until then is not recorded again.
        watched->removeEventFilter(this);
        watched->event(event); // deletes it later
        visibleAfter = m_indicator->isVisible();
        ++firings;
        // The event was already handled by the direct event() call above. Returning true stops the
        // normal delivery, which would handle it a second time.
        return true;
    }

private:
    QPointer<QWidget> m_indicator;
};

// Sees the dispatcher of the calling thread only. The list can also hold timers armed by other
// code, so one call alone does not tell which timer belongs to an indicator.
static QList<QObject *> singleShotTimers()
{
    QList<QObject *> result;
    for (QObject *o : QAbstractEventDispatcher::instance()->children()) {
        if (o->inherits("QSingleShotTimer"))
            result << o;
    }
    return result;
}

void tst_DetailsButton::indicatorHidesAfterItsTime_data()
{
    // The interval is in milliseconds and depends on the kind of indicator: 300 for a picture,
    // 2500 for a text.
    QTest::addColumn<bool>("pixmap");
    QTest::addColumn<int>("interval");
    QTest::newRow("pixmap") << true << 300;
    QTest::newRow("text") << false << 2500;
}

void tst_DetailsButton::indicatorHidesAfterItsTime()
{
    QFETCH(bool, pixmap);
    QFETCH(int, interval);

    QWidget parent;
    parent.show();
    // Taken before the indicator is shown, so that subtracting it later leaves just the new timer:
    // with two pending before and three after, one remains.
    const QList<QObject *> before = singleShotTimers();
    if (pixmap)
        FadingIndicator::showPixmap(&parent, ":/utils/images/progressindicator_big.png");
    else
        FadingIndicator::showText(&parent, "zoom");
    QWidget *indicator = indicators(&parent).value(0);
    QVERIFY(indicator);
    QVERIFY(indicator->isVisible());

    QList<QObject *> armed = singleShotTimers();
    for (QObject *o : before)
        armed.removeAll(o);
    QCOMPARE(armed.size(), 1);
    // The dispatcher reports the interval the timer was registered with, so the exact value is
    // checked without measuring time, which would vary with the load of the machine.
    const auto infos = QAbstractEventDispatcher::instance()->registeredTimers(armed.first());
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.first().interval, interval);

    // Must be created before the event loop runs again; otherwise the timer could fire with no
    // filter installed and firings would stay 0.
    IndicatorTimer timer(armed.first(), indicator);
    // Runs the event loop and returns as soon as the indicator is hidden. The 30 seconds are only
    // an upper limit for slow machines, not the time being tested.
    QTRY_VERIFY_WITH_TIMEOUT(!indicator->isVisible(), 30000);
    // Shown until that timer fired, hidden by its firing.
    QCOMPARE(timer.firings, 1);
    QVERIFY(timer.visibleBefore);
    QVERIFY(!timer.visibleAfter);
    QCOMPARE(indicator->parentWidget(), &parent); // hidden, not deleted
}

void tst_DetailsButton::bodyOnlyInDefaultStyle_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<bool>("border");
    QTest::newRow("default") << QByteArray("StyleDefault") << true;
    QTest::newRow("flat") << QByteArray("StyleFlat") << false;
}

// Loads a copy of the default theme with just the style line changed, paints the button on white
// and looks for its border: the default style draws one, the flat style leaves the pixel white.
void tst_DetailsButton::bodyOnlyInDefaultStyle()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, border);

    Q_INIT_RESOURCE(themes);
    QFile source(":/themes/default.orbelintheme");
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray contents = source.readAll();
    // In the "default" row this puts the same line back; in the "flat" row it becomes
    // WidgetStyle=StyleFlat. Both rows thus take the same path through a file.
    contents.replace("WidgetStyle=StyleDefault", "WidgetStyle=" + style);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("test.orbelintheme"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // QSettings opens the path by itself, so the buffered contents have to be written out first.
    file.close();
    auto theme = new Theme("test");
    QSettings settings(file.fileName(), QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);

    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    // Fills the window with white, so a pixel that the button does not paint stays exactly white.
    window.setAutoFillBackground(true);
    auto button = new DetailsButton(&window);
    button->resize(button->sizeHint());
    const QImage image = window.grab().toImage();
    // The left border line of the body.
    const QColor left = image.pixelColor(0, button->height() / 2);
    QCOMPARE(left != QColor(Qt::white), border);
    setGlobalTheme(nullptr);
}

// Reads the theme straight from the resource, with no edited copy. The result is a new object that
// the callers hand to setGlobalTheme().
static Theme *loadDefaultTheme()
{
    Q_INIT_RESOURCE(themes);
    auto theme = new Theme("default");
    QSettings settings(":/themes/default.orbelintheme", QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

// A mid-grey backdrop shows both the light and the dark strokes of the body.
class GreyWindow : public QWidget
{
public:
    GreyWindow()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
        setAutoFillBackground(true);
        button = new DetailsButton(this);
        QPalette buttonPal = button->palette();
        // Blue text can be told apart from the grey backdrop and from the dark arrow when single
        // pixels are classified.
        buttonPal.setColor(QPalette::Text, QColor(0, 0, 255));
        button->setPalette(buttonPal);
        button->resize(button->sizeHint());
        // Window and button have the same size and origin, so image coordinates are button
        // coordinates.
        resize(button->size());
    }
    // Renders at the time of the call, without the window being shown, so a state set just before
    // is already in the picture.
    QImage image() { return grab().toImage(); }
    DetailsButton *button;
};

// Accepts only nearly pure text pixels: an edge pixel half blended with the backdrop is about (64,
// 64, 191) and fails the limit of 200.
static bool isBlue(const QColor &c) { return c.blue() > 200 && c.red() < 100 && c.green() < 100; }
// value() is the largest of the three components, so pure blue text has 255 and is never taken for
// dark.
static bool isDark(const QColor &c) { return c.value() < 0x60; }

void tst_DetailsButton::buttonPainting()
{
    setGlobalTheme(loadDefaultTheme());
    GreyWindow window;
    DetailsButton *button = window.button;
    const int w = button->width();
    const int h = button->height();

    for (bool checked : {false, true}) {
        button->setChecked(checked);
        const QImage image = window.image();
        const QString which = checked ? "checked" : "unchecked";
        // Body: light inner border one pixel in, dark line on the left edge.
        QVERIFY2(image.pixelColor(1, h / 2).value() > image.pixelColor(3, h / 2).value() + 20, qPrintable(which));
        // Column 3 serves as the body's reference brightness. With a body of 140 the edge must be
        // below 130 and the inner border above 160.
        QVERIFY2(image.pixelColor(0, h / 2).value() + 10 < image.pixelColor(3, h / 2).value(), qPrintable(which));
        // Text in the palette's text colour, left-aligned in a box 15 wider than the text.
        const QRect bounds = QFontMetrics(QFont()).boundingRect(button->text());
        // With a text 40 wide in a button 72 wide, the centre is 35 and half the box is 27, so the
        // text should start near 8.
        const int textLeft = button->rect().center().x() - (bounds.width() + 15) / 2;
        int leftmostBlue = w;
        // The start values describe an empty range, so a button without any dark pixel fails the
        // check of bottom against top below.
        int blackRowsTop = h, blackRowsBottom = -1, topWidth = 0, bottomWidth = 0;
        // Inside the border, only the arrow is dark.
        for (int y = 2; y < h - 2; ++y) {
            int black = 0;
            for (int x = 2; x < w - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (isBlue(c))
                    leftmostBlue = qMin(leftmostBlue, x);
                if (isDark(c)) {
                    // Dark pixels may lie only in a 15 x 15 box near the right edge: for a 72 x 22
                    // button, x from 51 to 65 and y from 4 to 18. Any other one fails at once with
                    // its position.
                    QVERIFY2(x >= w - 21 && x < w - 6 && y >= h / 2 - 7 && y < h / 2 + 8,
                             qPrintable(which + QString(" black at %1,%2").arg(x).arg(y)));
                    ++black;
                }
            }
            if (black) {
                // Rows are visited from top to bottom, so the top width is stored once, while the
                // bottom width is overwritten until the last dark row.
                if (y < blackRowsTop) {
                    blackRowsTop = y;
                    topWidth = black;
                }
                blackRowsBottom = y;
                bottomWidth = black;
            }
        }
        QVERIFY2(leftmostBlue < w, qPrintable(which));
        // The tolerance of 3 allows for the gap before the first glyph and for its soft edge,
        // which isBlue() skips.
        QVERIFY2(qAbs(leftmostBlue - textLeft) <= 3, qPrintable(which + QString(": %1 %2").arg(leftmostBlue).arg(textLeft)));
        // A dark arrow: down (wide end on top) when unchecked, up when checked.
        QVERIFY2(blackRowsBottom > blackRowsTop, qPrintable(which));
        QCOMPARE(topWidth < bottomWidth, checked);
    }

    // Checked: a lighter body with a dark bottom line.
    button->setChecked(false);
    const QImage unchecked = window.image();
    button->setChecked(true);
    const QImage checked = window.image();
    QVERIFY(checked.pixelColor(4, h - 4).value() > unchecked.pixelColor(4, h - 4).value());
    QVERIFY(checked.pixelColor(w / 2, h - 1).value() < unchecked.pixelColor(w / 2, h - 1).value());

    // Each state is rendered once per size: a new text colour shows only after a resize.
    QPalette pal = button->palette();
    pal.setColor(QPalette::Text, QColor(0, 200, 0));
    button->setPalette(pal);
    const auto hasGreen = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The new colour (0, 200, 0) passes, while the grey backdrop fails because its red
                // and blue are 128.
                if (c.green() > 150 && c.red() < 100 && c.blue() < 100)
                    return true;
            }
        }
        return false;
    };
    // Both states were already painted at this size, so the checked picture here and the unchecked
    // one below must still show the old colour.
    QVERIFY(!hasGreen(window.image()));
    button->setChecked(false);
    QVERIFY(!hasGreen(window.image()));
    // Any change of size makes the button render again. The window grows along with it so that the
    // picture is not cut off.
    button->resize(w + 10, h);
    window.resize(button->size());
    QVERIFY(hasGreen(window.image()));
    setGlobalTheme(nullptr);
}

void tst_DetailsButton::buttonHoverAndPress()
{
    setGlobalTheme(loadDefaultTheme());
    GreyWindow window;
    DetailsButton *button = window.button;
    const int w = button->width();
    const int h = button->height();
    const QImage plain = window.image();

    // The hover colour in proportion to the fader, inside the border only.
    button->setFader(1.0f);
    const QImage full = window.image();
    button->setFader(0.5f);
    const QImage half = window.image();
    // A point between the left border and the start of the text, so only the body's brightness is
    // measured.
    const QPoint body(4, h / 2);
    // Each step must exceed 10: a plain value of 100 needs at least 111 at half and 122 at full.
    QVERIFY(full.pixelColor(body).value() > half.pixelColor(body).value() + 10);
    QVERIFY(half.pixelColor(body).value() > plain.pixelColor(body).value() + 10);
    QCOMPARE(full.pixelColor(w - 1, h / 2), plain.pixelColor(w - 1, h / 2));
    QCOMPARE(full.pixelColor(4, h - 1), plain.pixelColor(4, h - 1));

    // Pressed: darker, and no hover colour.
    button->setDown(true);
    // The fader is still at 0.5 here, so equality with the picture taken at 0 shows that the
    // pressed state ignores it.
    const QImage pressedHover = window.image();
    button->setFader(0.0f);
    const QImage pressed = window.image();
    QCOMPARE(pressedHover, pressed);
    QVERIFY(pressed.pixelColor(body).value() < plain.pixelColor(body).value());
    setGlobalTheme(nullptr);
}

void tst_DetailsButton::indicatorLooks()
{
    QWidget parent;
    parent.resize(400, 300);
    FadingIndicator::showText(&parent, "small", FadingIndicator::SmallText);
    QWidget *indicator = indicators(&parent).value(0);
    QVERIFY(indicator);
    auto label = indicator->findChild<QLabel *>();
    QCOMPARE(label->font().pixelSize(), 22);
    // Inverted colours: the text in the window colour on a window-text body.
    const QColor window = indicator->palette().color(QPalette::Window);
    const QColor windowText = indicator->palette().color(QPalette::WindowText);
    // If the two colours were equal, the checks below could not tell inverted from normal.
    QVERIFY(window != windowText);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(label->palette().color(group, QPalette::WindowText), window);
    const QImage image = indicator->grab().toImage();
    // Two pixels below the top edge, above the text, so this is the plain body.
    QCOMPARE(image.pixelColor(indicator->width() / 2, 2), windowText);
    QVERIFY(image.pixelColor(0, 0) != windowText); // rounded corner

    // An image indicator: the picture's size, centred, no text.
    const QString file = ":/utils/images/progressindicator_big.png";
    const QPixmap picture(file);
    QVERIFY(!picture.isNull());
    FadingIndicator::showPixmap(&parent, file);
    QWidget *pictureIndicator = nullptr;
    // The text indicator is still there, so the other one must be the picture.
    for (QWidget *w : indicators(&parent)) {
        if (w != indicator)
            pictureIndicator = w;
    }
    QVERIFY(pictureIndicator);
    // size() counts device pixels; dividing by the ratio gives the widget's size: a 64 x 64
    // picture at ratio 2 takes 32 x 32.
    QCOMPARE(pictureIndicator->size(), picture.size() / picture.devicePixelRatio());
    QCOMPARE(pictureIndicator->geometry().center(), parent.rect().center());
    // The parent is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(pictureIndicator->findChild<QLabel *>()->isHidden());
    QCOMPARE(pictureIndicator->findChild<QLabel *>()->font().pixelSize(), 45);
}

QTEST_MAIN(tst_DetailsButton)

#include "tst_detailsbutton.moc"
