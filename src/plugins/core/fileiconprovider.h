#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStyle>

QT_BEGIN_NAMESPACE
class QFileInfo;
QT_END_NAMESPACE

namespace Core {
namespace FileIconProvider {

// The same icons for every view that lists files, shared per suffix, with
// the overlays that plugins register for their suffixes.
QIcon icon(const QFileInfo &info);
QIcon icon(QFileIconProvider::IconType type);
QFileIconProvider *iconProvider();

QPixmap overlayIcon(QStyle::StandardPixmap baseIcon, const QIcon &overlay, const QSize &size);
void registerIconOverlayForSuffix(const char *path, const char *suffix);

} // namespace FileIconProvider
} // namespace Core
