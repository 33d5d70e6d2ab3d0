/*
 * Decodes the values a debuggee sends for separate display and puts each into a tab. showEditValue
 * chooses a key and branches on the item's editformat; obtainWidget then finds the tab stored
 * under that key or makes one, and shows the window. Images go through showImage, which checks the
 * whole header and payload before it touches a tab, so a refused value leaves an earlier tab as it
 * was. The window's geometry lives in a session value that the constructor reads and that both
 * closing paths and the destructor write.
 */
#include "separatedview.h"

#include "debuggermainwindow.h"
#include "debuggerservices.h"
#include "imageviewer.h"
#include "plotviewer.h"
#include "watchdata.h"
#include "watchhandler.h"
#include "watchmodel.h"

#include <utils/filereader.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QTextEdit>
#include <QtEndian>

#include <cstring>

namespace Debugger::Internal {

static const char geometryKey[] = "DebuggerSeparateWidgetGeometry";

SeparatedView::SeparatedView(QWidget *parent)
    : QTabWidget(parent)
{
    setTabsClosable(true);
    connect(this, &QTabWidget::tabCloseRequested, this, &SeparatedView::closeTabAt);
    // Qt::Window keeps this a top-level window even with a parent; without the flag it would be
    // drawn inside the parent.
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowTitle(tr("Debugger - Vortane"));

    const QVariant geometry = sessionValue(geometryKey);
    // Nothing is stored before the first save, and Qt's default placement then stays. A stored
    // size is raised to at least 200 by 200, so a saved 50x600 comes back as 200x600.
    if (geometry.isValid()) {
        QRect rect = geometry.toRect();
        if (rect.width() < 200)
            rect.setWidth(200);
        if (rect.height() < 200)
            rect.setHeight(200);
        setGeometry(rect);
    }
}

SeparatedView::~SeparatedView()
{
    storeGeometry();
}

void SeparatedView::showWindow()
{
    if (!parentWidget()) {
        // The one-argument setParent() would reset the window flags and embed the widget, so they
        // are passed again. Changing the parent also hides a widget, which is why show() has to
        // follow.
        if (QWidget *window = mainWindow())
            setParent(window, windowFlags() | Qt::Window);
    }
    show();
    raise();
}

QWidget *SeparatedView::widgetForKey(const QByteArray &key) const
{
    // Keys are compared as stored by obtainWidget, not by tab title, since two items may share a
    // name.
    for (int i = count(); --i >= 0; ) {
        QWidget *w = widget(i);
        if (w->property(keyProperty).toByteArray() == key)
            return w;
    }
    return nullptr;
}

void SeparatedView::closeWidgetForKey(const QByteArray &key)
{
    // Saved while the window still has its geometry, because the last tab to go hides it.
    storeGeometry();
    if (QWidget *w = widgetForKey(key)) {
        removeTab(indexOf(w));
        delete w;
        if (count() == 0)
            hide();
    }
}

void SeparatedView::storeGeometry()
{
    setSessionValue(geometryKey, geometry());
}

void SeparatedView::closeTabAt(int index)
{
    storeGeometry();
    if (QWidget *w = widget(index)) {
        // Closing the tab brings the item back to its type's format.
        itemFormatTable().remove(w->property(iNameProperty).toByteArray());
        saveFormatTables();
        // removeTab() only takes the page out of the tab bar and leaves it alive, hence the
        // separate delete. The iname property above has to be read before that.
        removeTab(index);
        delete w;
    }
    if (count() == 0)
        hide();
}

namespace {

struct ImageHeader
{
    qint32 width = 0;
    qint32 height = 0;
    qint32 nbytes = 0;
    qint32 format = 0;
};

} // namespace

// Only files the debugging helpers wrote to the temporary folder are read:
// the file name comes from the debuggee's side.
static bool readImageFile(const QString &fileName, qint64 size, QByteArray *contents)
{
    const QString tempDir = QDir(QDir::tempPath()).canonicalPath();
    const QFileInfo info(fileName);
    // The canonical path has symbolic links and ".." resolved and is empty for a missing file. The
    // slash in the prefix test matters: with a temporary folder /tmp, the path /tmpx/a would
    // otherwise pass.
    const QString path = info.canonicalFilePath();
    ORB_ASSERT(!path.isEmpty() && !tempDir.isEmpty()
               && path.startsWith(tempDir + QLatin1Char('/')), return false);
    ORB_ASSERT(QFileInfo(path).isFile(), return false);
    QFile file(path);
    // Replaced since the check, it could be a FIFO that a writer never opens.
    ORB_ASSERT(Utils::FileReader::openRegularFile(&file, QIODevice::NotOpen, nullptr),
               return false);
    // A longer file is accepted, but just its first `size` bytes are read. The read may still
    // deliver less than asked, so the count is tested again below.
    ORB_ASSERT(file.size() >= size, return false);
    *contents = file.read(size);
    ORB_ASSERT(contents->size() == size, return false);
    return true;
}

void SeparatedView::showImage(const WatchData &data, const QByteArray &key)
{
    ImageHeader header;
    QByteArray pixels;
    QString fileName;
    if (data.editformat == 1) {
        const QByteArray ba = QByteArray::fromHex(data.editvalue);
        // Sixteen bytes are the four qint32 fields of ImageHeader; the payload must hold at least
        // one pixel byte after them.
        ORB_ASSERT(ba.size() > 16, return);
        std::memcpy(&header, ba.constData(), sizeof(header));
        // A header from a debuggee of the other byte order starts with the
        // high bytes of a width below 10000.
        if (ba.at(0) == 0 && ba.at(1) == 0) {
            // A width of 640 is 0x280: the bytes 00 00 02 80 in big-endian order, but 80 02 00 00
            // in little-endian order. All four fields share one byte order, so they are swapped
            // together.
            header.width = qbswap(header.width);
            header.height = qbswap(header.height);
            header.nbytes = qbswap(header.nbytes);
            header.format = qbswap(header.format);
        }
        pixels = ba.mid(16);
    } else {
        // Here the value is plain text with five blank-separated fields, and the last one names
        // the file with the pixels. Text that is not a number becomes 0 and fails the range checks
        // below.
        const QList<QByteArray> fields = data.editvalue.simplified().split(' ');
        ORB_ASSERT(fields.size() == 5, return);
        header.width = fields.at(0).toInt();
        header.height = fields.at(1).toInt();
        header.format = fields.at(3).toInt();
        fileName = QString::fromUtf8(fields.at(4));
    }

    const int width = header.width;
    const int height = header.height;
    const int format = header.format;
    ORB_ASSERT(0 < width && width < 10000, return);
    ORB_ASSERT(0 < height && height < 10000, return);
    // Computed only after the range checks: at most 9999 * 9999 = 99980001, which fits an int.
    if (data.editformat == 3)
        header.nbytes = width * height;
    const int nbytes = header.nbytes;
    ORB_ASSERT(0 < nbytes && nbytes < 10000 * 10000, return);
    ORB_ASSERT(0 < format && format < 32, return);
    if (data.editformat == 3 && !readImageFile(fileName, nbytes, &pixels))
        return;

    // The byte count is the debuggee's word: copy only what arrived and
    // what the image holds.
    ORB_ASSERT(nbytes <= pixels.size(), return);
    // Qt reads a table by the format number.
    ORB_ASSERT(format < QImage::NImageFormats, return);
    QImage image(width, height, QImage::Format(format));
    ORB_ASSERT(!image.isNull(), return);
    // QImage pads each scan line to a multiple of four bytes, and sizeInBytes() counts that
    // padding. The copy below is one flat block, so the source rows need the same padding to line
    // up.
    ORB_ASSERT(nbytes <= image.sizeInBytes(), return);
    // QImage leaves new pixel memory uninitialized; a payload shorter than the image would
    // otherwise show random bytes in the rest.
    image.fill(0);
    std::memcpy(image.bits(), pixels.constData(), size_t(nbytes));

    auto v = obtainWidget<ImageViewer>(key, data.name);
    // Set on each update, because a reused tab may now stand for another item at the same address.
    // closeTabAt reads it to find the format entry to drop.
    v->setProperty(iNameProperty, data.iname);
    const QString type = QString::fromLatin1(data.type);
    if (data.address) {
        v->setInfo(tr("%1 Object at %2").arg(type, QString::fromLatin1(data.addressAsHex())));
    } else {
        v->setInfo(tr("%1 Object at Unknown Address").arg(type) + QLatin1String("    ")
                      + QCoreApplication::translate("ImageViewer",
                                                    "Size: %1x%2, %3 byte, format: %4, depth: %5")
                            .arg(width).arg(height).arg(nbytes)
                            .arg(int(image.format())).arg(image.depth()));
    }
    v->setImage(image);
}

void SeparatedView::showEditValue(const WatchData &data)
{
    // Items at the same address share one tab, whatever their names; an item without an address is
    // known by its iname.
    const QByteArray key = data.address ? data.addressAsHex() : data.iname;
    switch (data.editformat) {
    case 0:
        closeWidgetForKey(key);
        break;
    case 1:
    case 3:
        showImage(data, key);
        break;
    case 6: {
        QVector<double> samples;
        readNumericVector(&samples, QByteArray::fromHex(data.editvalue),
                          DebuggerEncoding(data.editencoding));
        auto v = obtainWidget<PlotViewer>(key, data.name);
        v->setProperty(iNameProperty, data.iname);
        v->setValues(samples);
        break;
    }
    case 2:
    case 4:
    case 5: {
        const QByteArray ba = QByteArray::fromHex(data.editvalue);
        QString text;
        // Two bytes make one QChar in host byte order, so an odd last byte is dropped. On a
        // little-endian host the hex text 41004200 gives "AB".
        if (data.editformat == 2)
            text = QString(reinterpret_cast<const QChar *>(ba.constData()), ba.size() / 2);
        else if (data.editformat == 4)
            text = QString::fromLatin1(ba);
        else
            text = QString::fromUtf8(ba);
        auto t = obtainWidget<QTextEdit>(key, data.name);
        t->setProperty(iNameProperty, data.iname);
        // Debuggee text is never taken for markup.
        t->setPlainText(text);
        break;
    }
    default:
        ORB_CHECK(false);
        qDebug().nospace() << "Display format: " << data.editformat;
        break;
    }
}

} // namespace Debugger::Internal
