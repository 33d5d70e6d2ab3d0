#pragma once

#include "utils_global.h"

#include <QColor>
#include <QIcon>
#include <QStyle>

QT_BEGIN_NAMESPACE
class QImage;
class QLinearGradient;
class QPainter;
class QPalette;
class QPoint;
class QRect;
class QStyleOption;
QT_END_NAMESPACE

namespace Utils {

// Painting of the panel look. All panel colours derive from one base colour;
// painted gradients, arrows and shadowed icons go through the pixmap cache.
class ORBELIN_UTILS_EXPORT StyleHelper
{
public:
    static qreal sidebarFontSize();
    static QPalette sidebarFontPalette(const QPalette &original);

    static QColor panelTextColor(bool lightColored = false);
    static QColor baseColor(bool lightColored = false);
    static QColor requestedBaseColor();
    static void setBaseColor(const QColor &color);
    static QColor highlightColor(bool lightColored = false);
    static QColor shadowColor(bool lightColored = false);
    static QColor borderColor(bool lightColored = false);
    static QColor mergedColors(const QColor &colorA, const QColor &colorB, int factor);

    static void horizontalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                   bool lightColored = false);
    static void verticalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                 bool lightColored = false);
    static void menuGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect);
    static QLinearGradient statusBarGradient(const QRect &statusBarRect);

    static void drawArrow(QStyle::PrimitiveElement element, QPainter *painter,
                          const QStyleOption *option);
    static void drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
                                   QIcon::Mode iconMode, int dipRadius, const QColor &color,
                                   const QPoint &dipOffset);
    static void drawCornerImage(const QImage &img, QPainter *painter, const QRect &rect,
                                int left, int top, int right, int bottom);

    static QString dpiSpecificImageFile(const QString &fileName);
};

} // namespace Utils
