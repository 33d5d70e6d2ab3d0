/*
 * Finds file icons through one shared provider that remembers them by suffix. Overlays registered
 * for a suffix go into the same cache, so iconFor() returns them without asking the platform. The
 * first file seen with an unregistered suffix decides the icon for later ones.
 */
#include "fileiconprovider.h"

#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace Core {
namespace FileIconProvider {

class FileIconProviderImplementation : public QFileIconProvider
{
public:
    QIcon iconFor(const QFileInfo &info);
    void registerIconOverlayForSuffix(const QIcon &icon, const QString &suffix);

    // Suffix (case-sensitive, without the dot) to icon.
    QHash<QString, QIcon> m_cache;
};

static FileIconProviderImplementation *instance()
{
    static FileIconProviderImplementation theInstance;
    return &theInstance;
}

QIcon FileIconProviderImplementation::iconFor(const QFileInfo &info)
{
    // Directories bypass the cache, or a folder named "old.cpp" would get the icon of a source
    // file. Names without a suffix, such as "Makefile", are looked up afresh each time. For
    // "a.tar.gz" the key is "gz".
    const bool isDir = info.isDir();
    const QString suffix = isDir ? QString() : info.suffix();
    const bool cacheable = !isDir && !suffix.isEmpty();
    if (cacheable && !m_cache.isEmpty()) {
        const auto it = m_cache.constFind(suffix);
        if (it != m_cache.cend())
            return it.value();
    }
    // What looks for a FIFO's or a device's type may open it; the plain icon
    // says enough.
    if (!isDir && !info.isFile() && info.exists())
        return QFileIconProvider::icon(QFileIconProvider::File);
    const QIcon icon = QFileIconProvider::icon(info);
    if (cacheable)
        m_cache.insert(suffix, icon);
    return icon;
}

void FileIconProviderImplementation::registerIconOverlayForSuffix(const QIcon &icon,
                                                                  const QString &suffix)
{
    // An empty suffix could never be found, as iconFor() skips the cache for it. A later insert
    // replaces the earlier icon for the same suffix.
    ORB_ASSERT(!icon.isNull() && !suffix.isEmpty(), return);
    // Painted when a view first shows a file of that suffix, not at start-up.
    m_cache.insert(suffix, Utils::ImageCache::deferredIcon([icon] {
        return QIcon(overlayIcon(QStyle::SP_FileIcon, icon, QSize(16, 16)));
    }));
}

QIcon icon(const QFileInfo &info)
{
    return instance()->iconFor(info);
}

QIcon icon(QFileIconProvider::IconType type)
{
    return instance()->QFileIconProvider::icon(type);
}

QFileIconProvider *iconProvider()
{
    return instance();
}

QPixmap overlayIcon(QStyle::StandardPixmap baseIcon, const QIcon &overlay, const QSize &size)
{
    QPixmap iconPixmap = QApplication::style()->standardIcon(baseIcon).pixmap(size);
    QPainter painter(&iconPixmap);
    painter.drawPixmap(0, 0, overlay.pixmap(size));
    // Painting must end before the pixmap is handed to the caller.
    painter.end();
    return iconPixmap;
}

void registerIconOverlayForSuffix(const char *path, const char *suffix)
{
    instance()->registerIconOverlayForSuffix(Utils::ImageCache::icon(QString::fromUtf8(path)),
                                             QString::fromUtf8(suffix));
}

} // namespace FileIconProvider
} // namespace Core
