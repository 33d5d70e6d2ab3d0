#pragma once

#include "utils_global.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <functional>

QT_BEGIN_NAMESPACE
class QColor;
QT_END_NAMESPACE

namespace Utils {

// The program's own images, each decoded once per file name, on first use, and
// shared by everyone who asks for it. Every decode walks Qt's plugin registry,
// so icons made here read their files only when a picture of them is first
// needed: building the many actions and buttons of the start-up reads none.
// For files that do not change while the program runs; GUI thread only.
class ORBELIN_UTILS_EXPORT ImageCache
{
public:
    // A file from outside the resources that is larger, or is no regular
    // file, gives a null image and a warning; the decoders' own limit on
    // what a picture may allocate applies besides.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    static QImage image(const QString &fileName);
    static QPixmap pixmap(const QString &fileName);

    // Looks like QIcon(fileName), "@2x" variant included. It holds this one
    // file: QIcon::addFile and QIcon::addPixmap do not apply to it.
    static QIcon icon(const QString &fileName);
    // The file's shape filled with the colour, for single-colour glyphs; the
    // disabled mode fills it with the colour dimmed.
    static QIcon icon(const QString &fileName, const QColor &color);
    // QIcon::fromTheme(name, icon(fallbackFileName)), decided when first
    // painted: the first look into the icon theme reads its index files.
    static QIcon themeIcon(const QString &name, const QString &fallbackFileName);
    // The icon the function makes, made when it is first painted or asked about.
    static QIcon deferredIcon(const std::function<QIcon()> &make);
};

} // namespace Utils
