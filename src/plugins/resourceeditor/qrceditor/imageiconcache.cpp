#include "imageiconcache.h"

#include <utils/filereader.h>
#include <utils/xmlentityreferences.h>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>

namespace ResourceEditor::Internal {

static int theDecodeCount = 0;

// The header tells the size before anything is decoded. A reader told a
// smaller size may still decode the whole picture first (PNG does), so the
// budget is what bounds the memory. The picture comes with the project: it
// may be a FIFO, a link to a device or huge, so its bytes are read first,
// within their budget, and decoded from memory.
static QIcon readIcon(const QString &path)
{
    Utils::FileReader file;
    if (!file.fetch(path, QIODevice::NotOpen, ImageIconCache::byteBudget, nullptr))
        return QIcon();
    QByteArray bytes = file.data();
    // The suffix is the hint the reader takes from a file name.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    // Already reading the size expands the entities of an SVG picture.
    if (!Utils::XmlEntityReferences::checkPicture(bytes, format, path, nullptr))
        return QIcon();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > ImageIconCache::pixelBudget)
        return QIcon();
    const int side = qRound(QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize)
                            * qApp->devicePixelRatio());
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    ++theDecodeCount;
    const QImage image = reader.read();
    if (image.isNull())
        return QIcon();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QIcon ImageIconCache::icon(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    auto it = m_entries.find(path);
    if (it == m_entries.end() || it->modified != modified || it->size != size)
        it = m_entries.insert(path, {modified, size, readIcon(path)});
    return it->icon;
}

int ImageIconCache::decodeCount()
{
    return theDecodeCount;
}

} // namespace ResourceEditor::Internal
