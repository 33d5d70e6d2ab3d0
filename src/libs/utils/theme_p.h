#pragma once

#include "theme.h"

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QVector>

namespace Utils {

class ThemePrivate
{
public:
    ThemePrivate();

    QString id;
    QString fileName;
    QString displayName;
    QStringList preferredStyles;
    // Each colour with the name of the palette entry it came from, if any.
    QVector<QPair<QColor, QString>> colors;
    QVector<QString> imageFiles;
    QVector<QGradientStops> gradients;
    QVector<bool> flags;
    Theme::WidgetStyle widgetStyle = Theme::StyleDefault;
    QMap<QString, QColor> palette;
};

} // namespace Utils
