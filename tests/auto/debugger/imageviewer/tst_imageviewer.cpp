/*
 * Drives the debugger's image viewer and plot viewer as a user would and compares what they show
 * with values worked out here. Clicks on the image and the context menu go in, and the label text,
 * clipboard and image files are read back. Some tests hand an image to the viewer directly, others
 * send hex-encoded debuggee data through a SeparatedView, which then makes the viewer and keeps it
 * under a key. The plot tests compare the text and the exact line segments for a widget of fixed
 * size. The data functions hold the expected values, so a change of layout or wording has to be
 * made there too.
 */
#include <debugger/imageviewer.h>
#include <debugger/imagewidget.h>
#include <debugger/plotviewer.h>
#include <debugger/separatedview.h>
#include <debugger/watchdata.h>

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>

#include <testlib/contextmenu.h>
#include <testlib/insidevortane.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace Debugger::Internal;

// The "segments" column of plot_data() carries this type, and QTest stores column values by their
// metatype.
Q_DECLARE_METATYPE(QVector<QLine>)

namespace {

// Finds the first QLabel below the viewer, so a second label added to the viewer could be picked
// up here instead. Callers use the result without a null check.
QLabel *infoLabel(ImageViewer *viewer)
{
    return viewer->findChild<QLabel *>();
}

ImageWidget *imageWidget(ImageViewer *viewer)
{
    return viewer->findChild<ImageWidget *>();
}

// Opens the viewer's context menu, notes its entries ("-" in front of a
// disabled one) and chooses the entry named choice, if any.
QStringList useContextMenu(QWidget *widget, const QString &choice = QString())
{
    return TestLib::useWidgetContextMenu(widget, QPoint(5, 5), choice);
}

// The folder can hold images from earlier runs, so tests compare this list before and after an
// action instead of expecting fixed contents.
QStringList imageFiles()
{
    return QDir(ImageViewer::imageFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_ImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void pixelInfo_data();
    void pixelInfo();
    void infoIsPlainText();
    void rawImageFormats_data();
    void rawImageFormats();
    void contextMenu();
    void openImageViewer();
    void plot_data();
    void plot();
};

void tst_ImageViewer::pixelInfo_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("message");

    // A 3x2 image framed by one pixel: widget (1, 1) is image (0, 0).
    QTest::newRow("first pixel") << QPoint(1, 1)
                                 << "Color at 0,0: red: 18 green: 52 blue: 86 alpha: 128";
    // The frame takes one pixel off each coordinate: widget (3, 2) is image (2, 1), the last pixel
    // of a 3x2 image.
    QTest::newRow("last pixel") << QPoint(3, 2)
                                << "Color at 2,1: red: 1 green: 2 blue: 3 alpha: 255";
    // Not (0, 0): QTest takes a null position for the widget's centre.
    QTest::newRow("frame, left") << QPoint(0, 2) << "<Click to display color>";
    QTest::newRow("frame, top") << QPoint(2, 0) << "<Click to display color>";
    QTest::newRow("frame, right") << QPoint(4, 1) << "<Click to display color>";
    QTest::newRow("frame, bottom") << QPoint(1, 3) << "<Click to display color>";
    QTest::newRow("outside") << QPoint(40, 40) << "<Click to display color>";
}

void tst_ImageViewer::pixelInfo()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, message);

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(9, 9, 9));
    // As ARGB, 0x80123456 splits into alpha 0x80 = 128, red 0x12 = 18, green 0x34 = 52 and blue
    // 0x56 = 86, the numbers of the "first pixel" row. An alpha below 255 shows that it is
    // reported and not dropped.
    image.setPixel(0, 0, 0x80123456u);
    image.setPixel(2, 1, qRgb(1, 2, 3));
    ImageViewer viewer;
    viewer.setInfo("Size: 3x2");
    viewer.setImage(image);
    viewer.show();
    ImageWidget *widget = imageWidget(&viewer);
    QVERIFY(widget);
    // 3x2 plus one pixel of frame on each side.
    QCOMPARE(widget->size(), QSize(5, 4));
    QCOMPARE(infoLabel(&viewer)->text(), QString("Size: 3x2\n<Click to display color>"));

    // A colour first, so that a miss is seen to put the hint back.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 1));
    QVERIFY(infoLabel(&viewer)->text().startsWith("Size: 3x2\nColor at 1,0: "));
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QCOMPARE(infoLabel(&viewer)->text(), "Size: 3x2\n" + message);

    // Without an image every click is a miss.
    ImageWidget empty;
    // The signal comes for a miss as well, once and with an empty text; that is how a listener
    // learns to put the hint back.
    QSignalSpy clicked(&empty, &ImageWidget::clicked);
    QTest::mouseClick(&empty, Qt::LeftButton, {}, pos);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString());
}

void tst_ImageViewer::infoIsPlainText()
{
    // Type and value names come from the debuggee.
    WatchData data;
    data.iname = "local.img";
    data.name = "<b>img</b>";
    data.type = "Pix<i>&amp;</i>";
    // With an address set, the view files the viewer under "0x10"; rawImageFormats() leaves the
    // address out and finds its viewer under the iname.
    data.address = 0x10;
    data.editformat = 1;
    QByteArray raw(16, '\0');
    // The layout the viewer reads: four native 32-bit integers for width, height, byte count and
    // format, 16 bytes in all, then the pixel bytes. Here that is one RGB32 pixel of 4 bytes, and
    // the whole block travels as hex.
    const qint32 header[] = {1, 1, 4, QImage::Format_RGB32};
    std::memcpy(raw.data(), header, sizeof(header));
    data.editvalue = (raw + QByteArray(4, '\x7f')).toHex();

    SeparatedView view;
    view.showEditValue(data);
    auto viewer = qobject_cast<ImageViewer *>(view.widgetForKey("0x10"));
    QVERIFY(viewer);
    QCOMPARE(view.tabText(0), QString("<b>img</b>"));
    QLabel *label = infoLabel(viewer);
    // As rich text the label would swallow the <i> tags and turn &amp; into &, so the type name
    // would no longer read as it was sent.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString("Pix<i>&amp;</i> Object at 0x10\n<Click to display color>"));
}

void tst_ImageViewer::rawImageFormats_data()
{
    QTest::addColumn<int>("format");
    // The watch model passes format numbers 1..31; the ones Qt lacks are refused.
    for (int format = 1; format < 32; ++format)
        QTest::addRow("format %d", format) << format;
}

void tst_ImageViewer::rawImageFormats()
{
    QFETCH(int, format);

    const int width = 3;
    const int height = 2;
    const bool known = format < QImage::NImageFormats;
    // The size includes the padding of each scan line to 4 bytes: at 3 bytes per pixel a row of 9
    // bytes takes 12, so two rows take 24. For a number Qt does not know no QImage may be built,
    // and 24 bytes stand in.
    const int nbytes = known ? int(QImage(width, height, QImage::Format(format)).sizeInBytes()) : 24;
    QByteArray pixels(nbytes, '\0');
    // Steps of 11, wrapping at 256, give neighbouring bytes different values, so a swapped channel
    // or a shifted row changes the colour read back.
    for (int i = 0; i < nbytes; ++i)
        pixels[i] = char(0x31 + 11 * i);
    QByteArray raw(16, '\0');
    const qint32 header[] = {width, height, nbytes, format};
    std::memcpy(raw.data(), header, sizeof(header));

    WatchData data;
    data.iname = "local.img";
    data.name = "img";
    data.type = "QImage";
    data.editformat = 1;
    data.editvalue = (raw + pixels).toHex();
    // Has to be announced before showEditValue() logs it. QTest also fails the test if the message
    // does not come, so the refusal itself is checked.
    if (!known)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "^SOFT ASSERT: \"format < QImage::NImageFormats\""));
    SeparatedView view;
    view.showEditValue(data);
    auto viewer = qobject_cast<ImageViewer *>(view.widgetForKey("local.img"));
    QCOMPARE(viewer != nullptr, known);
    if (!known)
        return;

    QCOMPARE(int(viewer->image().format()), format);
    QCOMPARE(imageWidget(viewer)->size(), QSize(width + 2, height + 2));
    QVERIFY(viewer->caption().endsWith(QString("Size: 3x2, %1 byte, format: %2, depth: %3")
                                           .arg(nbytes).arg(format).arg(viewer->image().depth())));

    // The colour reported is the pixel's in the bytes as the debuggee sent them.
    QImage expected(width, height, QImage::Format(format));
    // The same bytes in a QImage built here give the reference colour, so Qt's own decoding of
    // each format is what the click is measured against. Widget (3, 2) is again image (2, 1).
    std::memcpy(expected.bits(), pixels.constData(), size_t(nbytes));
    const QRgb color = expected.pixel(2, 1);
    QTest::mouseClick(imageWidget(viewer), Qt::LeftButton, {}, QPoint(3, 2));
    // Drops the first line, the caption, and compares what follows it.
    QCOMPARE(infoLabel(viewer)->text().section('\n', 1),
             QString("Color at 2,1: red: %1 green: %2 blue: %3 alpha: %4")
                 .arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color)).arg(qAlpha(color)));
}

void tst_ImageViewer::contextMenu()
{
    ImageViewer viewer;
    viewer.show();
    // Both entries need an image. Choosing the disabled one below must leave the folder as it was.
    QCOMPARE(useContextMenu(&viewer), QStringList({"-Copy Image", "-Open Image Viewer"}));
    const QStringList before = imageFiles();
    useContextMenu(&viewer, "Open Image Viewer");
    QCOMPARE(imageFiles(), before);

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    viewer.setImage(image);
    // Emptied first, so that an image left there earlier cannot pass for the copied one.
    QApplication::clipboard()->clear();
    QCOMPARE(useContextMenu(&viewer, "Copy Image"), QStringList({"Copy Image", "Open Image Viewer"}));
    QCOMPARE(QApplication::clipboard()->image(QClipboard::Clipboard).pixel(1, 1), qRgb(10, 200, 30));
}

void tst_ImageViewer::openImageViewer()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    ImageViewer viewer;
    viewer.setImage(image);
    viewer.show();

    const QString folder = ImageViewer::imageFolder();
    QVERIFY(!folder.isEmpty());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
    // Only the group and other bits are masked out and none may be set: the debuggee's images are
    // readable by the owner alone.
    QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());

    const QStringList before = imageFiles();
    useContextMenu(&viewer, "Open Image Viewer");
    useContextMenu(&viewer, "Open Image Viewer");
    QStringList added = imageFiles();
    // What remains are the files made by the two choices above, whatever was in the folder before.
    for (const QString &name : before)
        added.removeOne(name);
    // Each choice leaves a file of its own.
    QCOMPARE(added.size(), 2);
    for (const QString &name : qAsConst(added)) {
        QVERIFY2(QRegularExpression("^orbelin.{6}\\.png$").match(name).hasMatch(), qPrintable(name));
        const QString path = QDir(folder).filePath(name);
        QCOMPARE(QImage(path, "PNG").pixel(3, 2), qRgb(10, 200, 30));
        Core::IDocument *document = Core::DocumentModel::documentForFilePath(path);
        QVERIFY2(document, qPrintable(path));
        QCOMPARE(document->property("OpenedByDebugger").toBool(), true);
    }
    Core::EditorManager::closeAllEditors(false);
}

void tst_ImageViewer::plot_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<QLine>>("segments");

    // On a 200x100 widget: x from 10 to 190, y from 90 (the lowest value) up to 10.
    QTest::newRow("empty") << QVector<double>() << "Container is empty" << QVector<QLine>();
    QTest::newRow("one value") << QVector<double>({5}) << "1 items. X: 0..1, Y: 0...5"
                               << QVector<QLine>();
    QTest::newRow("all zero") << QVector<double>({0, 0, 0}) << "3 items. X: 0..3, Y: 0...0"
                              << QVector<QLine>({{10, 90, 100, 90}, {100, 90, 190, 90}});
    // The offset from the bottom is cut to whole pixels: 1 of 3 over 80 pixels is 26.67, so 26,
    // and y is 90 - 26 = 64.
    QTest::newRow("positive, axis from 0") << QVector<double>({1, 3}) << "2 items. X: 0..2, Y: 0...3"
                                           << QVector<QLine>({{10, 64, 190, 10}});
    QTest::newRow("negative") << QVector<double>({-2, 4}) << "2 items. X: 0..2, Y: -2...4"
                              << QVector<QLine>({{10, 90, 190, 10}});
    // With no positive value the range still reaches up to 0: -1 lies 2/3 above -3, 53 of 80
    // pixels, at y = 37.
    QTest::newRow("negative only") << QVector<double>({-1, -3}) << "2 items. X: 0..2, Y: -3...0"
                                   << QVector<QLine>({{10, 37, 190, 90}});
    QTest::newRow("fractions") << QVector<double>({0.1, 2.5}) << "2 items. X: 0..2, Y: 0...2.5"
                               << QVector<QLine>({{10, 87, 190, 10}});
    // The NaN takes no part in the range, which stays 0...2, and its point is drawn at y = 90.
    QTest::newRow("not a number on the bottom line") << QVector<double>({std::nan(""), 2})
            << "2 items. X: 0..2, Y: 0...2" << QVector<QLine>({{10, 90, 190, 10}});
}

void tst_ImageViewer::plot()
{
    QFETCH(QVector<double>, values);
    QFETCH(QString, text);
    QFETCH(QVector<QLine>, segments);

    PlotViewer plot;
    plot.resize(200, 100);
    plot.setValues(values);
    QCOMPARE(plot.text(), text);
    const QVector<QLine> lines = plot.lines();
    // Each segment, then a cross on its end point; the first one also on its start.
    QCOMPARE(lines.size(), segments.isEmpty() ? 0 : 3 * segments.size() + 2);
    for (int i = 0; i < segments.size(); ++i) {
        // The first segment is followed by two crosses of two lines each, 5 lines in all, and
        // later ones by one cross, 3 lines. Segment 1 therefore starts at index 5, segment 2 at 8,
        // and the total is 3 * n + 2.
        const int at = i == 0 ? 0 : 3 * i + 2;
        QCOMPARE(lines.at(at), segments.at(i));
        const QPoint end = segments.at(i).p2();
        QCOMPARE(lines.at(at + (i == 0 ? 3 : 1)), QLine(end - QPoint(1, 1), end + QPoint(1, 1)));
    }
    if (!segments.isEmpty()) {
        const QPoint start = segments.first().p1();
        QCOMPARE(lines.at(1), QLine(start - QPoint(1, 1), start + QPoint(1, 1)));
        QCOMPARE(lines.at(2), QLine(start + QPoint(1, -1), start + QPoint(-1, 1)));
    }
    // The checks above need no window; showing the widget makes it paint the same data once.
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
}

int main(int argc, char **argv)
{
    tst_ImageViewer test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_imageviewer.moc"
