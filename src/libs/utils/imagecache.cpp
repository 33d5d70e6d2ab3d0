#include "imagecache.h"

#include "filereader.h"
#include "orbassert.h"
#include "stylehelper.h"
#include "xmlentityreferences.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <functional>

namespace Utils {

namespace {

struct SharedImages
{
    QHash<QString, QImage> images;
    QHash<QString, QPixmap> pixmaps;
};

SharedImages &sharedImages()
{
    static SharedImages shared;
    return shared;
}

// Decoded by the format the suffix names: left to guess, Qt first loads every
// image format plugin to let each look at the contents. The file is read
// first, within the limit, so that no FIFO or device is opened and the
// decoder sees no more bytes than a picture needs.
QImage readImage(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        return QImage();
    const QByteArray format = file.suffix().toLatin1();
    FileReader contents;
    QString errorString;
    if (!contents.fetch(fileName, QIODevice::NotOpen, ImageCache::maxFileSize, &errorString)) {
        qWarning("%s", qPrintable(errorString));
        return QImage();
    }
    if (!XmlEntityReferences::checkPicture(contents.data(), format, fileName, &errorString)) {
        qWarning("%s", qPrintable(errorString));
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(contents.data());
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QImage::fromData(contents.data()) : image;
}

QPixmap filled(const QPixmap &pixmap, const QColor &color)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap sharedPixmap(const QString &fileName, const QColor &color)
{
    if (!color.isValid())
        return ImageCache::pixmap(fileName);
    const QString key = fileName + QLatin1Char('|') + color.name(QColor::HexArgb);
    QHash<QString, QPixmap> &pixmaps = sharedImages().pixmaps;
    auto it = pixmaps.find(key);
    if (it == pixmaps.end())
        it = pixmaps.insert(key, filled(ImageCache::pixmap(fileName), color));
    return *it;
}

// Dimmed as the style dims the disabled texts on panels.
QColor disabledColor(QColor color)
{
    color.setAlpha(color.alpha() * 100 / 255);
    return color;
}

int area(const QSize &size)
{
    return size.width() * size.height();
}

QSize fitted(QSize size, const QSize &bound)
{
    if (size.width() > bound.width() || size.height() > bound.height())
        size.scale(bound, Qt::KeepAspectRatio);
    return size;
}

// One file and its "@2x" variant, read when a picture is first asked for.
// The pictures are chosen, scaled and derived for the icon modes as Qt's own
// file icons do it, so both look the same.
class FileIconEngine : public QIconEngine
{
public:
    FileIconEngine(const QString &fileName, const QColor &color)
        : m_fileName(fileName), m_color(color)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = qApp->testAttribute(Qt::AA_UseHighDpiPixmaps)
                ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap *best = bestMatch(size);
        return best ? fitted(best->size(), size) : QSize();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const QPixmap *best = bestMatch(size);
        if (!best)
            return QPixmap();
        const QSize actual = fitted(best->size(), size);
        if (mode == QIcon::Normal && actual == best->size())
            return *best;

        const QString key = QString::fromLatin1("utils_icon_%1_%2_%3_%4x%5")
                .arg(best->cacheKey()).arg(int(mode)).arg(QGuiApplication::palette().cacheKey())
                .arg(actual.width()).arg(actual.height());
        QPixmap result;
        if (QPixmapCache::find(key, &result))
            return result;
        result = actual == best->size()
                ? *best : best->scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Disabled && m_color.isValid()) {
            result = filled(result, disabledColor(m_color));
        } else if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated
                    = QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull())
                result = generated;
        }
        QPixmapCache::insert(key, result);
        return result;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off)
            return sizes;
        for (const QPixmap &pixmap : pictures())
            sizes.append(pixmap.size());
        return sizes;
    }

    void addPixmap(const QPixmap &, QIcon::Mode, QIcon::State) override
    {
        ORB_CHECK(!"an icon of one file");
    }

    void addFile(const QString &, const QSize &, QIcon::Mode, QIcon::State) override
    {
        ORB_CHECK(!"an icon of one file");
    }

    QIconEngine *clone() const override { return new FileIconEngine(*this); }

private:
    const QVector<QPixmap> &pictures() const
    {
        if (m_loaded)
            return m_pictures;
        m_loaded = true;
        const QString highDpiName = StyleHelper::dpiSpecificImageFile(m_fileName);
        for (const QString &name : {m_fileName, highDpiName}) {
            const QPixmap pixmap = sharedPixmap(name, m_color);
            if (!pixmap.isNull())
                m_pictures.append(pixmap);
            if (highDpiName == m_fileName)
                break;
        }
        return m_pictures;
    }

    // The smallest picture that covers the size, else the largest.
    const QPixmap *bestMatch(const QSize &size) const
    {
        const int wanted = area(size);
        const QPixmap *best = nullptr;
        for (const QPixmap &candidate : pictures()) {
            if (!best) {
                best = &candidate;
                continue;
            }
            const int a = area(best->size());
            const int b = area(candidate.size());
            if ((qMin(a, b) >= wanted ? qMin(a, b) : qMax(a, b)) == b)
                best = &candidate;
        }
        return best;
    }

    QString m_fileName;
    QColor m_color;
    mutable bool m_loaded = false;
    mutable QVector<QPixmap> m_pictures;
};

// While it lives, QIcon asks its engine for exactly the pixel size it is
// given; with high-DPI pixmaps on it would multiply by the screen's ratio,
// which whoever asked the outer icon's engine has done already.
class EnginePixelSizes
{
public:
    EnginePixelSizes()
        : m_highDpiPixmaps(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps))
    {
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, false);
    }
    ~EnginePixelSizes()
    {
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, m_highDpiPixmaps);
    }

private:
    const bool m_highDpiPixmaps;
    Q_DISABLE_COPY(EnginePixelSizes)
};

// An icon that is made when it is first looked at, and then answers as the
// made icon does.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(const std::function<QIcon()> &make)
        : m_make(make)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon &made = icon();
        const EnginePixelSizes pixelSizes;
        return made.actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon &made = icon();
        const EnginePixelSizes pixelSizes;
        return made.pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }

    QString iconName() const override { return icon().name(); }

    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }

    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::IsNullHook)
            *static_cast<bool *>(data) = icon().isNull();
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    QIcon &icon() const
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    mutable std::function<QIcon()> m_make;
    mutable QIcon m_icon;
};

} // namespace

QImage ImageCache::image(const QString &fileName)
{
    SharedImages &shared = sharedImages();
    auto it = shared.images.find(fileName);
    if (it == shared.images.end()) {
        const auto pixmap = shared.pixmaps.constFind(fileName);
        it = shared.images.insert(fileName, pixmap != shared.pixmaps.cend()
                                                ? pixmap->toImage() : readImage(fileName));
    }
    return *it;
}

QPixmap ImageCache::pixmap(const QString &fileName)
{
    SharedImages &shared = sharedImages();
    auto it = shared.pixmaps.find(fileName);
    if (it == shared.pixmaps.end()) {
        const auto image = shared.images.constFind(fileName);
        it = shared.pixmaps.insert(fileName, QPixmap::fromImage(
                                       image != shared.images.cend() ? *image : readImage(fileName)));
    }
    return *it;
}

QIcon ImageCache::icon(const QString &fileName)
{
    return icon(fileName, QColor());
}

QIcon ImageCache::icon(const QString &fileName, const QColor &color)
{
    if (fileName.isEmpty())
        return QIcon();
    return QIcon(new FileIconEngine(fileName, color));
}

QIcon ImageCache::deferredIcon(const std::function<QIcon()> &make)
{
    return QIcon(new DeferredIconEngine(make));
}

QIcon ImageCache::themeIcon(const QString &name, const QString &fallbackFileName)
{
    return QIcon(new DeferredIconEngine([name, fallbackFileName] {
        return QIcon::fromTheme(name, icon(fallbackFileName));
    }));
}

} // namespace Utils
