#pragma once

#include "utils_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils {
namespace FadingIndicator {

enum TextSize {
    SmallText,
    LargeText
};

// Shows the text centred over parent for 2500 ms, replacing the previous text.
ORBELIN_UTILS_EXPORT void showText(QWidget *parent, const QString &text,
                                   TextSize size = LargeText);
// Shows the image centred over parent for 300 ms, replacing the previous image.
ORBELIN_UTILS_EXPORT void showPixmap(QWidget *parent, const QString &pixmap);

} // namespace FadingIndicator
} // namespace Utils
