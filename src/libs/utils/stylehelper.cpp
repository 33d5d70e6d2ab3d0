/*
 * Derives panel colours from one base colour and paints gradients, arrows, shadowed icons and
 * stretched images. setBaseColor() tones down the requested colour and keeps it in file-level
 * state, from which highlight, shadow and border colours are computed on demand. Gradients, arrows
 * and icons are painted into pixmaps held in the global QPixmapCache under text keys, and later
 * calls with the same key copy the pixmap. The colours and the cache are used without locking, so
 * this belongs to the GUI thread.
 */
#include "stylehelper.h"

#include <QApplication>
#include <QCommonStyle>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>
#include <QtMath>

#include <functional>

namespace Utils {

// Both are invalid until setBaseColor() is first called; the first is the toned-down colour used
// for painting, the second the colour as asked for.
static QColor m_baseColor;
static QColor m_requestedBaseColor;

// Cuts the fraction off and keeps the result within 0 to 255, the range setHsv() accepts. The
// upper bound is tested before the cast, so a large positive float cannot overflow the int.
static int clamp(float x)
{
    const int value = x > 255 ? 255 : static_cast<int>(x);
    return value < 0 ? 0 : value;
}

qreal StyleHelper::sidebarFontSize()
{
    return 7.5;
}

QPalette StyleHelper::sidebarFontPalette(const QPalette &original)
{
    QPalette palette = original;
    const QColor active(Qt::white);
    const QColor inactive = QColor(Qt::white).darker(200);
    palette.setBrush(QPalette::Active, QPalette::Text, active);
    palette.setBrush(QPalette::Active, QPalette::WindowText, active);
    palette.setBrush(QPalette::Inactive, QPalette::Text, inactive);
    palette.setBrush(QPalette::Inactive, QPalette::WindowText, inactive);
    return palette;
}

QColor StyleHelper::panelTextColor(bool lightColored)
{
    return lightColored ? QColor(Qt::black) : QColor(Qt::white);
}

QColor StyleHelper::baseColor(bool lightColored)
{
    // lighter(230) multiplies the HSV value by 2.3, so a value of 80 becomes 184; past 255 the
    // surplus lowers the saturation instead.
    return lightColored ? m_baseColor.lighter(230) : m_baseColor;
}

QColor StyleHelper::requestedBaseColor()
{
    return m_requestedBaseColor;
}

void StyleHelper::setBaseColor(const QColor &newColor)
{
    // Stored before the early return below, so requestedBaseColor() reports the latest request
    // even when the derived colour does not change.
    m_requestedBaseColor = newColor;

    QColor color;
    // Saturation drops to 70 percent and the value is squeezed into 64 to 149: 0 gives 64, 150
    // gives 114 and 255 gives 149.
    color.setHsv(newColor.hue(), int(newColor.saturation() * 0.7), 64 + newColor.value() / 3);
    if (!color.isValid() || color == m_baseColor)
        return;
    m_baseColor = color;
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->update();
}

QColor StyleHelper::highlightColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    const double factor = lightColored ? 1.06 : 1.16;
    // A dark base value of 149 gives 172.84, cut to 172; a light one of 250 would give 265, which
    // clamp() holds at 255.
    result.setHsv(result.hue(), clamp(result.saturation()), clamp(float(result.value() * factor)));
    return result;
}

QColor StyleHelper::shadowColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    result.setHsv(result.hue(), clamp(float(result.saturation() * 1.1)),
                  clamp(float(result.value() * 0.7)));
    return result;
}

QColor StyleHelper::borderColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    result.setHsv(result.hue(), result.saturation(), result.value() / 2);
    return result;
}

// factor is the percentage of colorA, from 0 for colorB alone to 100 for colorA alone; alpha comes
// from colorA. Each product is divided on its own, so rounding can cost one step: 99 merged with
// 99 at factor 50 gives 49 + 49 = 98.
QColor StyleHelper::mergedColors(const QColor &colorA, const QColor &colorB, int factor)
{
    const int maxFactor = 100;
    QColor tmp = colorA;
    tmp.setRed((colorB.red() * (maxFactor - factor)) / maxFactor + (colorA.red() * factor) / maxFactor);
    tmp.setGreen((colorB.green() * (maxFactor - factor)) / maxFactor + (colorA.green() * factor) / maxFactor);
    tmp.setBlue((colorB.blue() * (maxFactor - factor)) / maxFactor + (colorA.blue() * factor) / maxFactor);
    return tmp;
}

static void horizontalGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect,
                                     bool lightColored)
{
    if (lightColored) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, QColor(0xf0, 0xf0, 0xf0));
        gradient.setColorAt(1, QColor(0xcf, 0xcf, 0xcf));
        p->fillRect(rect, gradient);
        return;
    }

    const QColor base = StyleHelper::baseColor();
    const QColor highlight = StyleHelper::highlightColor();
    const QColor shadow = StyleHelper::shadowColor();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, highlight.lighter(120));
    // The sharp edge belongs to bars of the standard panel height only.
    if (rect.height() == 24) {
        // The two stops lie a thousandth apart, so the colour jumps from highlight to base about
        // 9.6 pixels down the 24.
        gradient.setColorAt(0.4, highlight);
        gradient.setColorAt(0.401, base);
    }
    gradient.setColorAt(1, shadow);
    p->fillRect(rect, gradient);

    // The second layer runs sideways across spanRect, dark at both ends and brightest at 70
    // percent; its colours are translucent, so the fill beneath shows through.
    QLinearGradient shade(spanRect.topLeft(), spanRect.topRight());
    shade.setColorAt(0, QColor(0, 0, 0, 30));
    QColor lighterHighlight = highlight.lighter(130);
    lighterHighlight.setAlpha(100);
    shade.setColorAt(0.7, lighterHighlight);
    shade.setColorAt(1, QColor(0, 0, 0, 40));
    p->fillRect(rect, shade);
}

static void verticalGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect,
                                   bool lightColored)
{
    // Runs from right to left: the highlight stands at the right edge of the span, the shadow at
    // the left.
    QLinearGradient gradient(spanRect.topRight(), spanRect.topLeft());
    gradient.setColorAt(0, StyleHelper::highlightColor(lightColored).lighter(117));
    gradient.setColorAt(1, StyleHelper::shadowColor(lightColored).darker(109));
    p->fillRect(rect, gradient);

    p->setPen(QColor(255, 255, 255, 80));
    p->drawLine(rect.topRight() - QPoint(1, 0), rect.bottomRight() - QPoint(1, 0));
    p->setPen(QColor(0, 0, 0, 90));
    p->drawLine(rect.topLeft(), rect.bottomLeft());
}

static void menuGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect)
{
    // A quarter base colour and three quarters light grey: a base component of 100 becomes 183 +
    // 25 = 208.
    const QColor menuColor = StyleHelper::mergedColors(StyleHelper::baseColor(), QColor(244, 244, 244), 25);
    QLinearGradient gradient(spanRect.topLeft(), spanRect.bottomLeft());
    gradient.setColorAt(0, menuColor.lighter(112));
    gradient.setColorAt(1, menuColor);
    p->fillRect(rect, gradient);
}

// Paints clipRect from the cache, painting the gradient first on a miss.
static void cachedGradient(QPainter *painter, const QString &key, const QRect &clipRect,
                           const std::function<void(QPainter *, const QRect &)> &paint)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Not cleared: the gradient covers every pixel.
        pixmap = QPixmap(clipRect.size());
        QPainter p(&pixmap);
        // The pixmap has its own coordinates, so the painted rectangle starts at 0, 0, while the
        // spanRect captured by the callers keeps the coordinates it was given in.
        paint(&p, QRect(0, 0, clipRect.width(), clipRect.height()));
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
}

void StyleHelper::horizontalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                     bool lightColored)
{
    // The span's left edge is in the key because the sideways shade is laid out from it, so equal
    // sizes at different positions are painted separately.
    const QString key = QString::asprintf("mh_horizontal %d %d %d %d %d %d",
                                          spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(),
                                          int(baseColor(lightColored).rgb()), spanRect.left());
    cachedGradient(painter, key, clipRect, [&](QPainter *p, const QRect &rect) {
        horizontalGradientHelper(p, spanRect, rect, lightColored);
    });
}

void StyleHelper::verticalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                   bool lightColored)
{
    const QString key = QString::asprintf("mh_vertical %d %d %d %d %d",
                                          spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(),
                                          int(baseColor(lightColored).rgb()));
    cachedGradient(painter, key, clipRect, [&](QPainter *p, const QRect &rect) {
        verticalGradientHelper(p, spanRect, rect, lightColored);
    });
}

void StyleHelper::menuGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect)
{
    const QString key = QString::asprintf("mh_menu %d %d %d %d %d",
                                          spanRect.width(), spanRect.height(),
                                          clipRect.width(), clipRect.height(),
                                          int(baseColor().rgb()));
    cachedGradient(painter, key, clipRect, [&](QPainter *p, const QRect &rect) {
        menuGradientHelper(p, spanRect, rect);
    });
}

QLinearGradient StyleHelper::statusBarGradient(const QRect &statusBarRect)
{
    // The end point is the bottom centre, not the bottom left, so the gradient runs slantwise
    // across the bar.
    QLinearGradient gradient(statusBarRect.topLeft(),
                             QPoint(statusBarRect.center().x(), statusBarRect.bottom()));
    gradient.setColorAt(0, shadowColor().darker(164));
    gradient.setColorAt(1, baseColor().darker(130));
    return gradient;
}

void StyleHelper::drawArrow(QStyle::PrimitiveElement element, QPainter *painter,
                            const QStyleOption *option)
{
    const QRect r = option->rect;
    if (r.width() <= 1 || r.height() <= 1)
        return;

    const qreal ratio = painter->device()->devicePixelRatio();
    // The arrow fills a square on the shorter side and is centred at the end: a 16 by 10 rectangle
    // gives size 10 and a shift of 3 to the right.
    const int size = qMin(r.height(), r.width());
    // The palette is in the key because a disabled arrow takes its mid colour; the position is
    // not, so a moved arrow reuses its pixmap.
    const QString key = QString::asprintf("arrow-%s-%d-%d-%d-%lld-%f", "$qt_ia",
                                          int(uint(option->state)), int(element), size,
                                          option->palette.cacheKey(), ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The common style's own arrow, not whatever a proxy style makes of it.
        auto style = qobject_cast<QCommonStyle *>(QApplication::style());
        if (!style)
            return;

        QImage image(int(size * ratio), int(size * ratio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        QStyleOption tweaked(*option);
        // The state is reduced to enabled, so the common style adds no look of its own for
        // disabled or pressed; the colours below make the difference.
        tweaked.state = QStyle::State_Enabled;
        if (option->state & QStyle::State_Enabled) {
            // A faint copy one device pixel lower gives the arrow its shadow.
            tweaked.palette.setColor(QPalette::ButtonText, Qt::black);
            imagePainter.setOpacity(0.2);
            // Top and bottom both move, so the shape keeps its size. The image is measured in
            // device pixels: at ratio 2 the shift is two of them.
            tweaked.rect = image.rect().adjusted(0, int(ratio), 0, int(ratio));
            style->QCommonStyle::drawPrimitive(element, &tweaked, &imagePainter);
            tweaked.palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
            imagePainter.setOpacity(1.0);
            tweaked.rect = image.rect();
        } else {
            tweaked.palette.setColor(QPalette::ButtonText, option->palette.mid().color());
            tweaked.rect = image.rect();
        }
        style->QCommonStyle::drawPrimitive(element, &tweaked, &imagePainter);
        imagePainter.end();
        pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(r.left() + (r.width() - size) / 2, r.top() + (r.height() - size) / 2, pixmap);
}

static QPixmap grayed(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // The weights add up to 32, which the shift divides out: white stays 255, pure green
            // becomes 127 and pure blue 39.
            const int gray = (qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5) >> 5;
            line[x] = qRgba(gray, gray, gray, qAlpha(pixel));
        }
    }
    return QPixmap::fromImage(image);
}

void StyleHelper::drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
                                     QIcon::Mode iconMode, int dipRadius, const QColor &color,
                                     const QPoint &dipOffset)
{
    const QString key = QString::fromLatin1("icon %0 %1 %2")
                            .arg(icon.cacheKey()).arg(int(iconMode)).arg(rect.height());
    QPixmap cache;
    if (!QPixmapCache::find(key, &cache)) {
        QPixmap px = icon.pixmap(rect.size());
        // The icon may come back at a higher pixel ratio, so radius and offset are scaled to
        // device pixels. At ratio 2, a 16 pixel icon with radius 3 makes a 32 pixel pixmap, a
        // margin of 6 and a cache 44 wide.
        const int ratio = qCeil(px.devicePixelRatio());
        const int radius = dipRadius * ratio;
        const QPoint offset = dipOffset * ratio;

        cache = QPixmap(px.size() + QSize(radius * 2, radius * 2));
        cache.fill(Qt::transparent);
        QPainter cachePainter(&cache);
        if (iconMode == QIcon::Disabled)
            px = grayed(px);

        // The silhouette: the icon's coverage in the shadow colour.
        QImage silhouette(px.size() + QSize(radius * 2, radius * 2 + 1),
                          QImage::Format_ARGB32_Premultiplied);
        silhouette.fill(Qt::transparent);
        QPainter silhouettePainter(&silhouette);
        silhouettePainter.setCompositionMode(QPainter::CompositionMode_Source);
        silhouettePainter.drawPixmap(QRect(radius, radius, px.width(), px.height()), px);
        // SourceIn multiplies the colour by the alpha already there. The second fill does so once
        // more, so a half transparent colour ends at a quarter over opaque parts of the icon.
        silhouettePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        silhouettePainter.fillRect(silhouette.rect(), color);
        silhouettePainter.fillRect(silhouette.rect(), color);
        silhouettePainter.end();

        cachePainter.drawImage(cache.rect(), silhouette);
        // The offset moves the icon, not the shadow. An offset beyond the radius would push part
        // of the icon outside the cache.
        cachePainter.drawPixmap(QRect(QPoint(radius, radius) + offset, px.size()), px);
        cachePainter.end();
        cache.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, cache);
    }

    QRect target = cache.rect();
    // Back to logical pixels: 44 device pixels at ratio 2 are drawn 22 wide. Moving the centre
    // against the offset then undoes the icon's shift, so the icon sits centred on rect and the
    // shadow appears displaced the other way.
    target.setSize(target.size() / cache.devicePixelRatio());
    target.moveCenter(rect.center() - dipOffset);
    painter->drawPixmap(target, cache);
}

// Draws the image in nine parts: corners keep their size, edges stretch along one direction and
// the centre along both. Margins are logical pixels, scaled for the source: a margin of 5 cuts 10
// pixels from an image at ratio 2. Opposite margins must fit into rect and image together, or the
// parts between them get negative sizes.
void StyleHelper::drawCornerImage(const QImage &img, QPainter *painter, const QRect &rect,
                                  int left, int top, int right, int bottom)
{
    const qreal d = img.devicePixelRatio();
    const qreal L = left * d;
    const qreal T = top * d;
    const qreal R = right * d;
    const qreal B = bottom * d;
    const qreal W = img.width();
    const qreal H = img.height();
    const int x = rect.left();
    const int y = rect.top();
    const int rw = rect.width();
    const int rh = rect.height();
    const auto draw = [&](const QRect &target, const QRectF &source) {
        painter->drawImage(QRectF(target), img, source);
    };

    if (top > 0) {
        draw(QRect(x + left, y, rw - right - left, top), QRectF(L, 0, W - R - L, T));
        if (left > 0)
            draw(QRect(x, y, left, top), QRectF(0, 0, L, T));
        if (right > 0)
            draw(QRect(x + rw - right, y, right, top), QRectF(W - R, 0, R, T));
    }
    if (left > 0)
        draw(QRect(x, y + top, left, rh - top - bottom), QRectF(0, T, L, H - B - T));
    draw(QRect(x + left, y + top, rw - right - left, rh - bottom - top),
         QRectF(L, T, W - R - L, H - B - T));
    if (right > 0)
        draw(QRect(x + rw - right, y + top, right, rh - top - bottom), QRectF(W - R, T, R, H - B - T));
    if (bottom > 0) {
        draw(QRect(x + left, y + rh - bottom, rw - right - left, bottom), QRectF(L, H - B, W - R - L, B));
        if (left > 0)
            draw(QRect(x, y + rh - bottom, left, bottom), QRectF(0, H - B, L, B));
        if (right > 0)
            draw(QRect(x + rw - right, y + rh - bottom, right, bottom), QRectF(W - R, H - B, R, B));
    }
}

QString StyleHelper::dpiSpecificImageFile(const QString &fileName)
{
    if (qApp->devicePixelRatio() > 1.0) {
        const QFileInfo fi(fileName);
        const QString at2x = fi.path() + QLatin1Char('/') + fi.completeBaseName()
                             + QLatin1String("@2x.") + fi.suffix();
        if (QFile::exists(at2x))
            return at2x;
    }
    return fileName;
}

} // namespace Utils
