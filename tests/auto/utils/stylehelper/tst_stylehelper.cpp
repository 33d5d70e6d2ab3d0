/*
 * Checks the colours, gradients, arrows, icons and image lookup of StyleHelper, mostly by painting
 * into transparent images and reading single pixels back. The base colour and QPixmapCache are
 * shared by the whole process, so a test that depends on them sets the colour and clears the cache
 * first; otherwise it would see what an earlier test left. Some tests rebuild the cache keys as
 * text and so are tied to their exact form. The lookup for high pixel ratios needs a differently
 * scaled application, for which the program starts itself again and main() takes a separate
 * branch.
 */
#include <utils/stylehelper.h>

#include <QApplication>
#include <QCommonStyle>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QProcess>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <functional>

using Utils::StyleHelper;

// Shared by the test that starts the child process and by main(), which recognises the child by
// it.
static const char dpiChildArgument[] = "--dpi-child";

// Counts its paint events, so a test can reset the number and see whether a change of colour
// caused a repaint.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

using GradientPainter = std::function<void(QPainter *, const QRect &, const QRect &)>;
// Test data columns are stored by meta type, so without this the functions could not be put in a
// table row or fetched from it.
Q_DECLARE_METATYPE(GradientPainter)

static QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the fill is what lets tests read alpha 0 as "not
    // painted".
    image.fill(Qt::transparent);
    return image;
}

// Goes by alpha alone: one pixel that is even slightly opaque makes the image not empty.
static bool isEmpty(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

class tst_StyleHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void baseColor_data();
    void baseColor();
    void sameBaseColorRepaintsNothing();
    void derivedColors();
    void plainValues();
    void gradientCache_data();
    void gradientCache();
    void horizontalGradientEdge_data();
    void horizontalGradientEdge();
    void gradientShapes();
    void statusBarGradient();
    void drawArrow();
    void drawArrowState();
    void drawIconWithShadow();
    void drawCornerImage();
    void drawCornerImageGrid_data();
    void drawCornerImageGrid();
    void dpiSpecificImageFile_data();
    void dpiSpecificImageFile();

private:
    QTemporaryDir m_dir;
};

void tst_StyleHelper::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_StyleHelper::baseColor_data()
{
    QTest::addColumn<QColor>("requested");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("value");

    // QColor reports hue -1 for greys, which have no hue. The value 102 (0x66) comes back as 98.
    QTest::newRow("grey-666666") << QColor(0x66, 0x66, 0x66) << -1 << 0 << 98;
    // The hue is kept while the colour is toned down: full saturation 255 becomes 178 and full
    // value 255 becomes 149.
    QTest::newRow("red") << QColor(Qt::red) << 0 << 178 << 149;
    // The alpha of 100 is kept in the requested colour, but the base made from it must be opaque.
    QTest::newRow("half-transparent-blue") << QColor(0, 0, 255, 100) << 240 << 178 << 149;
}

void tst_StyleHelper::baseColor()
{
    QFETCH(QColor, requested);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, value);

    StyleHelper::setBaseColor(requested);
    QCOMPARE(StyleHelper::requestedBaseColor(), requested);
    const QColor base = StyleHelper::baseColor();
    QCOMPARE(base.hsvHue(), hue);
    QCOMPARE(base.hsvSaturation(), saturation);
    QCOMPARE(base.value(), value);
    QCOMPARE(base.alpha(), 255);
    QCOMPARE(StyleHelper::baseColor(true), base.lighter(230));
}

// Setting the colour already in force must not repaint the widgets. The switch to red at the end
// proves that the counter would have noticed a repaint.
void tst_StyleHelper::sameBaseColorRepaintsNothing()
{
    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    PaintCounter widget;
    widget.resize(50, 50);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.paints > 0);
    // Lets late paints from showing the window arrive before the counter is reset, as they would
    // be taken for repaints.
    QTest::qWait(20);

    widget.paints = 0;
    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    // Paint events arrive through the event loop, so it has to run for a while before zero means
    // anything.
    QTest::qWait(50);
    QCOMPARE(widget.paints, 0);

    StyleHelper::setBaseColor(QColor(Qt::red));
    QTRY_VERIFY(widget.paints > 0);
}

void tst_StyleHelper::derivedColors()
{
    StyleHelper::setBaseColor(QColor(Qt::red)); // base: hue 0, saturation 178, value 149
    const auto hsv = [](const QColor &c) { return QVector<int>({c.hsvHue(), c.hsvSaturation(), c.value(), c.alpha()}); };

    // Measured against the base, the highlight raises just the value, the shadow raises the
    // saturation and lowers the value, and the border halves the value, 149 to 74.
    QCOMPARE(hsv(StyleHelper::highlightColor()), QVector<int>({0, 178, 172, 255}));
    QCOMPARE(hsv(StyleHelper::shadowColor()), QVector<int>({0, 195, 104, 255}));
    QCOMPARE(hsv(StyleHelper::borderColor()), QVector<int>({0, 178, 74, 255}));
    // The light base is hue 0, saturation 90, value 255: the products clamp.
    QCOMPARE(hsv(StyleHelper::baseColor(true)), QVector<int>({0, 90, 255, 255}));
    QCOMPARE(hsv(StyleHelper::highlightColor(true)), QVector<int>({0, 90, 255, 255}));
    QCOMPARE(hsv(StyleHelper::shadowColor(true)), QVector<int>({0, 99, 178, 255}));

    // The factor is the first colour's share in percent: 100 * 25% + 244 * 75% = 25 + 183 = 208.
    // The alpha of 77 comes from the first colour alone.
    const QColor merged = StyleHelper::mergedColors(QColor(100, 100, 100, 77), QColor(244, 244, 244), 25);
    QCOMPARE(merged.rgba(), qRgba(208, 208, 208, 77));
}

void tst_StyleHelper::plainValues()
{
    QCOMPARE(StyleHelper::sidebarFontSize(), 7.5);
    QCOMPARE(StyleHelper::panelTextColor(), QColor(Qt::white));
    QCOMPARE(StyleHelper::panelTextColor(true), QColor(Qt::black));

    const QPalette original(Qt::blue);
    const QPalette palette = StyleHelper::sidebarFontPalette(original);
    QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::white));
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    // Compared as packed 8-bit values, because QColor's own equality also looks at the colour
    // model and the 16-bit components.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text).rgba(), qRgb(127, 127, 127));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::WindowText).rgba(), qRgb(127, 127, 127));
    // The disabled group must come through as it was passed in.
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), original.color(QPalette::Disabled, QPalette::Text));
}

// The patterns repeat the keys under which StyleHelper stores its pixmaps and have to change
// together with them. The horizontal key alone contains the left edge of the span.
void tst_StyleHelper::gradientCache_data()
{
    QTest::addColumn<GradientPainter>("paint");
    QTest::addColumn<QString>("keyPattern");
    QTest::addColumn<bool>("keyHasSpanLeft");
    QTest::addColumn<bool>("light");

    const GradientPainter horizontal = [](QPainter *p, const QRect &span, const QRect &clip) {
        StyleHelper::horizontalGradient(p, span, clip, false);
    };
    const GradientPainter horizontalLight = [](QPainter *p, const QRect &span, const QRect &clip) {
        StyleHelper::horizontalGradient(p, span, clip, true);
    };
    const GradientPainter vertical = [](QPainter *p, const QRect &span, const QRect &clip) {
        StyleHelper::verticalGradient(p, span, clip, false);
    };
    const GradientPainter menu = [](QPainter *p, const QRect &span, const QRect &clip) {
        StyleHelper::menuGradient(p, span, clip);
    };
    QTest::newRow("horizontal") << horizontal << "mh_horizontal %1 %2 %3 %4 %5 %6" << true << false;
    QTest::newRow("horizontal-light") << horizontalLight << "mh_horizontal %1 %2 %3 %4 %5 %6" << true << true;
    QTest::newRow("vertical") << vertical << "mh_vertical %1 %2 %3 %4 %5" << false << false;
    QTest::newRow("menu") << menu << "mh_menu %1 %2 %3 %4 %5" << false << false;
}

void tst_StyleHelper::gradientCache()
{
    QFETCH(GradientPainter, paint);
    QFETCH(QString, keyPattern);
    QFETCH(bool, keyHasSpanLeft);
    QFETCH(bool, light);

    // With an empty cache, the pixmap found after the first paint can only come from that paint.
    QPixmapCache::clear();
    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    const QRect span(3, 0, 40, 24);
    const QRect clip(10, 2, 20, 12);
    // Fills in span size, clip size, base colour and, where used, the span's left edge:
    // "mh_horizontal 40 24 20 12 <colour> 3" for the first span. The colour is printed as a
    // negative number, since its alpha byte sets the sign bit.
    const auto keyFor = [&](const QRect &s) {
        QString key = keyPattern.arg(s.width()).arg(s.height()).arg(clip.width()).arg(clip.height())
                          .arg(int(StyleHelper::baseColor(light).rgb()));
        return keyHasSpanLeft ? key.arg(s.left()) : key;
    };
    const auto paintInto = [&](const QRect &s) {
        QImage target = transparentImage(50, 30);
        QPainter p(&target);
        paint(&p, s, clip);
        p.end();
        return target;
    };

    const QImage first = paintInto(span);
    QPixmap cached;
    QVERIFY(QPixmapCache::find(keyFor(span), &cached));
    // The cached pixmap covers the clip, not the whole span.
    QCOMPARE(cached.size(), clip.size());
    QCOMPARE(qAlpha(first.pixel(clip.topLeft())), 255);
    // Painting starts at (10, 2), so the pixel at (9, 1) must be untouched.
    QCOMPARE(qAlpha(first.pixel(clip.topLeft() - QPoint(1, 1))), 0);

    // A second paint with the same input must come from the cache.
    QPixmap marker(clip.size());
    marker.fill(Qt::magenta);
    // Replaces the stored gradient by a colour that it would never contain, so magenta in the next
    // paint proves a cache hit.
    QPixmapCache::insert(keyFor(span), marker);
    QCOMPARE(paintInto(span).pixelColor(clip.center()), QColor(Qt::magenta));

    // Moves the left edge from 3 to 8 and leaves the sizes alone. The horizontal gradient then
    // gets a new key and is painted afresh, while the others show the marker again.
    const QRect moved = span.translated(5, 0);
    const bool repainted = paintInto(moved).pixelColor(clip.center()) != QColor(Qt::magenta);
    QCOMPARE(repainted, keyHasSpanLeft);

    // Another base colour is another key.
    StyleHelper::setBaseColor(QColor(Qt::red));
    QVERIFY(paintInto(span).pixelColor(clip.center()) != QColor(Qt::magenta));
}

// Starts from an empty cache, so the pixels come from the gradient code and not from a pixmap
// stored by an earlier paint.
static QImage paintGradient(const std::function<void(QPainter *)> &paint, const QSize &size)
{
    QPixmapCache::clear();
    QImage target = transparentImage(size.width(), size.height());
    QPainter p(&target);
    paint(&p);
    p.end();
    return target;
}

// The heights just below and just above 24 show that the sharp edge belongs to that one height,
// not to a range.
void tst_StyleHelper::horizontalGradientEdge_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("sharpEdge");

    QTest::newRow("23") << 23 << false;
    QTest::newRow("24") << 24 << true;
    QTest::newRow("25") << 25 << false;
}

// Bars of exactly 24 pixels get a sharp step from highlight to base; others a smooth ramp.
void tst_StyleHelper::horizontalGradientEdge()
{
    QFETCH(int, height);
    QFETCH(bool, sharpEdge);

    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    const QRect rect(0, 0, 10, height);
    const QImage image = paintGradient([&](QPainter *p) {
        StyleHelper::horizontalGradient(p, rect, rect, false);
    }, rect.size());
    int largestStep = 0;
    // Goes down one column and keeps the largest change in value between neighbouring rows. A ramp
    // spreads the change over many rows and stays at 8 or less; a sharp edge puts it into one.
    for (int y = 1; y < height; ++y) {
        const int step = qAbs(image.pixelColor(5, y).value() - image.pixelColor(5, y - 1).value());
        largestStep = qMax(largestStep, step);
    }
    QCOMPARE(largestStep > 8, sharpEdge);
}

void tst_StyleHelper::gradientShapes()
{
    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    const QRect rect(0, 0, 40, 24);

    // The dark tool bar gets a shade along the span, not down it.
    const QImage horizontal = paintGradient([&](QPainter *p) {
        StyleHelper::horizontalGradient(p, rect, rect, false);
    }, rect.size());
    // Both pixels lie in row 12, so a gradient that runs only downwards would give them the same
    // colour.
    QVERIFY(horizontal.pixelColor(2, 12) != horizontal.pixelColor(28, 12));

    // Vertical bars: a light line next to the right edge, a dark one on the left edge.
    const QImage vertical = paintGradient([&](QPainter *p) {
        StyleHelper::verticalGradient(p, rect, rect, false);
    }, rect.size());
    const auto value = [&](int x) { return vertical.pixelColor(x, 12).value(); };
    QVERIFY(value(38) > value(37) + 10);
    QVERIFY(value(38) > value(39) + 10);
    QVERIFY(value(0) + 10 < value(1));

    // The menu ramps down to the base colour merged a quarter with light grey.
    const QImage menu = paintGradient([&](QPainter *p) {
        StyleHelper::menuGradient(p, rect, rect);
    }, rect.size());
    // With a base of 98 the merged grey is about 98 * 25% + 244 * 75%, or 207.
    const QColor menuColor = StyleHelper::mergedColors(StyleHelper::baseColor(), QColor(244, 244, 244), 25);
    // Row 23 is the last one and row 0 the first. The tolerance of 3 covers rounding and the fact
    // that a pixel's centre does not lie exactly at the gradient's end.
    QVERIFY(qAbs(menu.pixelColor(5, 23).red() - menuColor.red()) <= 3);
    QVERIFY(qAbs(menu.pixelColor(5, 0).red() - menuColor.lighter(112).red()) <= 3);
}

void tst_StyleHelper::statusBarGradient()
{
    StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    const QLinearGradient gradient = StyleHelper::statusBarGradient(QRect(10, 20, 101, 30));
    QCOMPARE(gradient.start(), QPointF(10, 20));
    // The gradient runs from the top left corner to the middle of the bottom edge. QRect counts
    // its last pixel as inside: right is 10 + 101 - 1 = 110, so the middle is 60, and bottom is 20
    // + 30 - 1 = 49.
    QCOMPARE(gradient.finalStop(), QPointF(60, 49));
    const QGradientStops stops = gradient.stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.at(0).second, StyleHelper::shadowColor().darker(164));
    QCOMPARE(stops.at(1).second, StyleHelper::baseColor().darker(130));
}

void tst_StyleHelper::drawArrow()
{
    // The expectations below are for an application style that derives from QCommonStyle.
    QVERIFY(qobject_cast<QCommonStyle *>(QApplication::style()));
    QPixmapCache::clear();
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();

    QImage thin = transparentImage(20, 20);
    {
        QPainter p(&thin);
        // A rectangle one pixel wide leaves no room for an arrow, and nothing may be drawn.
        option.rect = QRect(5, 0, 1, 20);
        StyleHelper::drawArrow(QStyle::PE_IndicatorArrowDown, &p, &option);
    }
    QVERIFY(isEmpty(thin));

    QImage target = transparentImage(30, 20);
    option.rect = QRect(0, 0, 30, 20);
    {
        QPainter p(&target);
        StyleHelper::drawArrow(QStyle::PE_IndicatorArrowDown, &p, &option);
    }
    QVERIFY(!isEmpty(target));
    // Rebuilds the cache key from state, arrow direction, size, palette and pixel ratio. The size
    // is 20, the shorter side of the 30x20 rectangle, and the ratio must be a floating-point value
    // to match %f.
    const QString key = QString::asprintf("arrow-%s-%d-%d-%d-%lld-%f", "$qt_ia", int(option.state),
                                          int(QStyle::PE_IndicatorArrowDown), 20,
                                          option.palette.cacheKey(), 1.0);
    QPixmap cached;
    QVERIFY(QPixmapCache::find(key, &cached));
    QCOMPARE(cached.size(), QSize(20, 20));
    // Centred: nothing left of the square in the middle of the rectangle.
    for (int y = 0; y < 20; ++y) {
        // The 20-pixel square leaves (30 - 20) / 2 = 5 columns on each side, so columns 0 to 4
        // stay clear.
        for (int x = 0; x < 5; ++x)
            QCOMPARE(qAlpha(target.pixel(x, y)), 0);
    }
}

static QImage arrowImage(QStyle::State state, const QPalette &palette)
{
    // Without this, an arrow cached for one state could be returned for another, and comparing two
    // states would prove nothing.
    QPixmapCache::clear();
    QStyleOption option;
    option.state = state;
    option.palette = palette;
    option.rect = QRect(0, 0, 20, 20);
    QImage target = transparentImage(20, 20);
    QPainter p(&target);
    StyleHelper::drawArrow(QStyle::PE_IndicatorArrowDown, &p, &option);
    return target;
}

void tst_StyleHelper::drawArrowState()
{
    QPalette palette = QApplication::palette();
    // A strong green stands out from the light arrow and its dark shadow, so the mid colour can be
    // recognised in the disabled arrow.
    palette.setColor(QPalette::Mid, QColor(0, 200, 0));

    // Only the enabled flag reaches the style: a pressed arrow does not move.
    const QImage enabled = arrowImage(QStyle::State_Enabled, palette);
    QCOMPARE(arrowImage(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On, palette), enabled);

    // Light arrow with a faint dark copy below it: the lowest painted row is the shadow.
    int lowest = -1;
    // Rows are visited from top to bottom, so the last hit is the lowest painted row; -1 would
    // mean that nothing was painted.
    for (int y = 0; y < enabled.height(); ++y) {
        for (int x = 0; x < enabled.width(); ++x) {
            if (qAlpha(enabled.pixel(x, y)) != 0)
                lowest = y;
        }
    }
    // Must be above 0, because the row before it is read below.
    QVERIFY(lowest > 0);
    bool lightAbove = false;
    for (int x = 0; x < enabled.width(); ++x) {
        const QColor c = enabled.pixelColor(x, lowest);
        // Every painted pixel of the shadow row has to be both dark and less than half opaque.
        if (c.alpha() != 0)
            QVERIFY2(c.value() < 100 && c.alpha() < 128, qPrintable(QString::number(x)));
        // One bright pixel directly above is enough, as the tip of the arrow is narrow.
        if (enabled.pixelColor(x, lowest - 1).value() >= 200)
            lightAbove = true;
    }
    QVERIFY(lightAbove);

    // Disabled arrows take the palette's mid colour and have no shadow.
    const QImage disabled = arrowImage(QStyle::State_None, palette);
    QVERIFY(!isEmpty(disabled));
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QColor c = disabled.pixelColor(x, y);
            // Pixels that are partly transparent, such as smoothed edges, are left out, because
            // their colour need not be exact.
            if (c.alpha() == 255)
                QCOMPARE(c.rgb(), qRgb(0, 200, 0));
        }
    }
}

void tst_StyleHelper::drawIconWithShadow()
{
    // An opaque orange 4x4 square in the middle of a transparent 8x8 icon.
    QImage source = transparentImage(8, 8);
    {
        QPainter p(&source);
        p.fillRect(QRect(2, 2, 4, 4), QColor(255, 128, 0));
    }
    const QIcon icon(QPixmap::fromImage(source));
    const QColor shadow(0, 0, 255);
    const QPoint offset(1, 2);
    const QRect rect(10, 10, 8, 8);

    const auto paint = [&](QIcon::Mode mode) {
        // Each mode has to be rendered anew rather than taken from what the previous call cached.
        QPixmapCache::clear();
        QImage target = transparentImage(30, 30);
        QPainter p(&target);
        StyleHelper::drawIconWithShadow(icon, rect, &p, mode, 2, shadow, offset);
        return target;
    };

    // The silhouette sits where the icon would be, moved back by the offset;
    // the icon itself is drawn shifted by the offset from there.
    const QImage normal = paint(QIcon::Normal);
    // Here (10, 10) - (1, 2) = (9, 8). The silhouette's square then covers (11, 10) to (14, 13)
    // and the icon's covers (12, 12) to (15, 15).
    const QPoint silhouetteOrigin = rect.topLeft() - offset;
    // Pixel (11, 10) lies in the silhouette but outside the icon's square, so the shadow shows
    // there uncovered.
    QCOMPARE(normal.pixelColor(silhouetteOrigin + QPoint(2, 2)), shadow);
    // Pixel (15, 15) lies outside the silhouette, so its orange can only come from the icon
    // itself.
    QCOMPARE(normal.pixelColor(rect.topLeft() + QPoint(5, 5)), QColor(255, 128, 0));
    QCOMPARE(qAlpha(normal.pixel(silhouetteOrigin + QPoint(1, 2))), 0); // no blur
    QCOMPARE(qAlpha(normal.pixel(silhouetteOrigin + QPoint(2, 1))), 0);

    const QImage disabled = paint(QIcon::Disabled);
    // The weights are those of qGray(), which add up to 32: (2805 + 2048 + 0) / 32 gives 151.
    const int gray = (255 * 11 + 128 * 16 + 0 * 5) >> 5;
    QCOMPARE(disabled.pixelColor(rect.topLeft() + QPoint(5, 5)), QColor(gray, gray, gray));
    // Disabling greys the icon but leaves the shadow's colour as it was.
    QCOMPARE(disabled.pixelColor(silhouetteOrigin + QPoint(2, 2)), shadow);
}

void tst_StyleHelper::drawCornerImage()
{
    // 3x3 image, one colour per pixel; one-pixel borders on every side.
    QImage image(3, 3, QImage::Format_ARGB32);
    // Red encodes the source column and green the source row, so a target pixel tells which piece
    // of the image it came from.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(x * 100, y * 100, 50));
    }
    QImage target = transparentImage(7, 5);
    {
        QPainter p(&target);
        // The rectangle starts at x = 1, which leaves column 0 to show any painting outside it.
        // One-pixel borders leave a centre of 4x3 for the single middle pixel to fill.
        StyleHelper::drawCornerImage(image, &p, QRect(1, 0, 6, 5), 1, 1, 1, 1);
    }
    QCOMPARE(qAlpha(target.pixel(0, 0)), 0);
    QCOMPARE(target.pixel(1, 0), qRgb(0, 0, 50));     // top-left
    QCOMPARE(target.pixel(6, 0), qRgb(200, 0, 50));   // top-right
    QCOMPARE(target.pixel(1, 4), qRgb(0, 200, 50));   // bottom-left
    QCOMPARE(target.pixel(6, 4), qRgb(200, 200, 50)); // bottom-right
    QCOMPARE(target.pixel(3, 0), qRgb(100, 0, 50));   // top, stretched
    QCOMPARE(target.pixel(1, 2), qRgb(0, 100, 50));   // left, stretched
    QCOMPARE(target.pixel(4, 2), qRgb(100, 100, 50)); // centre
}

void tst_StyleHelper::drawCornerImageGrid_data()
{
    QTest::addColumn<int>("ratio");

    QTest::newRow("ratio-1") << 1;
    QTest::newRow("ratio-2") << 2;
}

// Each of the nine pieces lands on its own cells: borders unstretched, the rest stretched.
void tst_StyleHelper::drawCornerImageGrid()
{
    QFETCH(int, ratio);

    // 3x3 logical pixels, each a ratio x ratio block of one colour.
    QImage image(3 * ratio, 3 * ratio, QImage::Format_ARGB32);
    // The division gives all pixels of a block the same colour: at ratio 2 the image is 6x6, and
    // columns 4 and 5 both become 2, so red 200.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x / ratio * 100, y / ratio * 100, 50));
    }
    // Makes the larger image count as 3x3 again, so the same border widths of 1 must pick out
    // whole blocks at either ratio.
    image.setDevicePixelRatio(ratio);
    QImage target = transparentImage(8, 6);
    {
        QPainter p(&target);
        StyleHelper::drawCornerImage(image, &p, QRect(1, 0, 6, 5), 1, 1, 1, 1);
    }
    // Maps a target position to its source piece: 0 for the first cell, 2 for the last and 1 for
    // the stretched ones between.
    const auto cell = [](int at, int first, int last) { return at == first ? 0 : at == last ? 2 : 1; };
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QString where = QString("%1,%2").arg(x).arg(y);
            // The target is larger than the rectangle, so there are cells on its left, right and
            // lower sides that must stay clear.
            if (x < 1 || x > 6 || y > 4) {
                QVERIFY2(qAlpha(target.pixel(x, y)) == 0, qPrintable(where));
                continue;
            }
            // At (6, 2) the column is the last and the row a middle one, so the colour expected is
            // (200, 100, 50).
            QVERIFY2(target.pixel(x, y) == qRgb(cell(x, 1, 6) * 100, cell(y, 0, 4) * 100, 50), qPrintable(where));
        }
    }
}

void tst_StyleHelper::dpiSpecificImageFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("atRatio1");
    QTest::addColumn<QString>("atRatio2");

    const QString dir = m_dir.path();
    QTest::newRow("has-variant") << dir + "/images/progress.small.png" << dir + "/images/progress.small.png"
                                 << dir + "/images/progress.small@2x.png";
    // Without a variant on disk, the plain name is the answer at ratio 2 as well.
    QTest::newRow("no-variant") << dir + "/images/plain.png" << dir + "/images/plain.png"
                                << dir + "/images/plain.png";
}

// The application's pixel ratio is fixed at start, so the ratio-2 case runs
// in a child with a scale factor of 2.
void tst_StyleHelper::dpiSpecificImageFile()
{
    QFETCH(QString, name);
    QFETCH(QString, atRatio1);
    QFETCH(QString, atRatio2);

    QVERIFY(QDir().mkpath(m_dir.filePath("images")));
    for (const QString &file : {QString("progress.small.png"), QString("progress.small@2x.png"), QString("plain.png")}) {
        QFile f(m_dir.filePath("images/" + file));
        // Opening for writing creates the files. They can stay empty, since the lookup is asked
        // for a name and not for the image.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // The first expectation holds at ratio 1 only, so a scaled test environment is reported here
    // and not as a wrong file name.
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    QCOMPARE(StyleHelper::dpiSpecificImageFile(name), atRatio1);

    QProcess child;
    // Starts from the current environment, so the child keeps whatever it needs to load its
    // libraries.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    // Lets the child create its QApplication without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // Two arguments make argc 3 in the child, which is what main() expects.
    child.start(QCoreApplication::applicationFilePath(), {QString(dpiChildArgument), name});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // The child prints its ratio, a colon and the file name without a line end. The leading 2
    // proves that the scale factor took effect, which matters for the row whose name is the same
    // at both ratios.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), "2:" + atRatio2);
}

int main(int argc, char **argv)
{
    // Has to come before the test run: in the child, qExec() would take the two arguments for its
    // own options and test names, and its output would spoil the answer the parent compares.
    if (argc == 3 && qstrcmp(argv[1], dpiChildArgument) == 0) {
        QApplication app(argc, argv);
        const QString result = StyleHelper::dpiSpecificImageFile(QString::fromLocal8Bit(argv[2]));
        std::fputs(qPrintable(QString::number(app.devicePixelRatio()) + ':' + result), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Fixes the logical resolution at 96 dots per inch, so results do not depend on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_StyleHelper test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stylehelper.moc"
