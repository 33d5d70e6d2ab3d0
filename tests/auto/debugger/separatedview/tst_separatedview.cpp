/*
 * Hands built watch items to SeparatedView::showEditValue() and checks which tab results: an
 * image, a text, a plot, or none when the data is refused. The item's editformat decides how its
 * editvalue is read: 1 is an image in hex, 3 an image in a file, 2, 4 and 5 are text encodings, 6
 * is a plot and 0 closes the tab. A tab is looked up by the item's address, or by its iname if the
 * address is 0. Session values and the format table are shared by all tests, so init() resets the
 * ones that would carry over.
 */
#include <debugger/imageviewer.h>
#include <debugger/plotviewer.h>
#include <debugger/separatedview.h>
#include <debugger/watchdata.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QRegularExpression>
#include <QtEndian>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using ProjectExplorer::SessionManager;

class tst_SeparatedView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void imageHeader_data();
    void imageHeader();
    void imageCaption();
    void imageFile_data();
    void imageFile();
    void textTabs_data();
    void textTabs();
    void plot();
    void tabsByKey();
    void closingTabs();
    void storedGeometryHasAMinimum();

private:
    // Created once in initTestCase() and kept for all tests, which use it through SessionManager's
    // static functions.
    std::unique_ptr<SessionManager> m_sessionManager;
};

// Packs four 32-bit fields into 16 bytes, at offsets 0, 4, 8 and 12. With swapped set, each field
// has its bytes reversed, as if sent by a machine of the other byte order: a width of 4 then reads
// as 0x04000000 here.
static QByteArray headerBytes(qint32 width, qint32 height, qint32 nbytes, qint32 format,
                              bool swapped)
{
    QByteArray header(16, '\0');
    const qint32 fields[] = {width, height, nbytes, format};
    for (int i = 0; i < 4; ++i) {
        const qint32 value = swapped ? qbswap(fields[i]) : fields[i];
        memcpy(header.data() + 4 * i, &value, 4);
    }
    return header;
}

// Wraps raw bytes as an image item. The name is the part of iname after its last dot, "img" for
// "local.img"; without a dot, lastIndexOf() gives -1 and the whole iname is used. The default
// address 0 means unknown.
static WatchData imageData(const QByteArray &raw, const QByteArray &iname = "local.img",
                           quint64 address = 0)
{
    WatchData data;
    data.iname = iname;
    data.name = QString::fromLatin1(iname.mid(iname.lastIndexOf('.') + 1));
    data.type = "QImage";
    data.address = address;
    data.editformat = 1;
    data.editvalue = raw.toHex();
    return data;
}

void tst_SeparatedView::initTestCase()
{
    // Redirects Qt's standard paths to test folders. This comes before the session manager is
    // created, so that the user's own settings are not touched.
    QStandardPaths::setTestModeEnabled(true);
    m_sessionManager = std::make_unique<SessionManager>();
}

void tst_SeparatedView::init()
{
    // An invalid value stands for no stored geometry, so a size saved by closingTabs() does not
    // shape later windows.
    SessionManager::setValue("DebuggerSeparateWidgetGeometry", QVariant());
    itemFormatTable().clear();
}

// Each refused row breaks one condition while passing the checks made before it, so the expected
// assertion names exactly the check that stopped it.
void tst_SeparatedView::imageHeader_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("nbytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("pixelBytes"); // bytes sent after the header
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("assertion"); // empty when the image is shown

    const int rgb32 = QImage::Format_RGB32;
    const int gray8 = QImage::Format_Grayscale8;
    const QString width = "0 < width && width < 10000";
    QTest::newRow("native") << 4 << 2 << 32 << rgb32 << 32 << false << QString();
    // Must give the same image as the native row; the fields are swapped back before use.
    QTest::newRow("other byte order") << 4 << 2 << 32 << rgb32 << 32 << true << QString();
    // The largest height allowed, as the limit of 10000 is exclusive.
    QTest::newRow("height 9999") << 1 << 9999 << 9999 << gray8 << 9999 << false << QString();
    QTest::newRow("width 0") << 0 << 2 << 32 << rgb32 << 32 << false << width;
    QTest::newRow("width 10000") << 10000 << 1 << 4 << rgb32 << 4 << false << width;
    // The limits apply to the value after swapping: it is refused by the same condition as the
    // native 10000.
    QTest::newRow("swapped width 10000") << 10000 << 1 << 4 << rgb32 << 4 << true << width;
    QTest::newRow("height 10000") << 1 << 10000 << 4 << rgb32 << 4 << false
                                  << "0 < height && height < 10000";
    // Exactly 16 bytes arrive, which is not more than the header.
    QTest::newRow("header only") << 4 << 2 << 0 << rgb32 << 0 << false << "ba.size() > 16";
    // Four bytes follow the header, so the length check passes and the zero count itself is
    // refused.
    QTest::newRow("byte count 0") << 4 << 2 << 0 << rgb32 << 4 << false
                                  << "0 < nbytes && nbytes < 10000 * 10000";
    QTest::newRow("format 0") << 4 << 2 << 32 << 0 << 32 << false << "0 < format && format < 32";
    // Passes the limit of 32 but lies beyond the formats QImage knows.
    QTest::newRow("format 31") << 4 << 2 << 32 << 31 << 32 << false
                               << "format < QImage::NImageFormats";
    // The byte count is the debuggee's word: never trusted beyond the data
    // received or the image's buffer.
    QTest::newRow("more than received") << 4 << 2 << 32 << rgb32 << 8 << false
                                        << "nbytes <= pixels.size()";
    // All 64 bytes are there, but a 2 x 2 grey image has rows padded to 4 bytes and so a buffer of
    // only 8.
    QTest::newRow("more than the image") << 2 << 2 << 64 << gray8 << 64 << false
                                         << "nbytes <= image.sizeInBytes()";
}

// Both silences and demands the message: QtTest fails a test whose ignored message never comes.
// The condition is escaped because it holds characters such as "*" and "(", and the pattern is
// open at its end, so that whatever follows the condition matches too.
static void expectSoftAssertion(const QString &condition)
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        "^SOFT ASSERT: \"" + QRegularExpression::escape(condition) + "\""));
}

void tst_SeparatedView::imageHeader()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, nbytes);
    QFETCH(int, format);
    QFETCH(int, pixelBytes);
    QFETCH(bool, swapped);
    QFETCH(QString, assertion);
    const bool shown = assertion.isEmpty();

    QByteArray pixels(pixelBytes, '\0');
    // Neighbouring bytes differ and the pattern repeats only after 256, so pixels copied from a
    // wrong offset would show.
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char(i * 7 + 1);
    // Has to be announced before showEditValue(), which is where the message is printed.
    if (!shown)
        expectSoftAssertion(assertion);
    SeparatedView view;
    view.showEditValue(imageData(headerBytes(width, height, nbytes, format, swapped) + pixels));

    auto viewer = qobject_cast<ImageViewer *>(view.widgetForKey("local.img"));
    QCOMPARE(viewer != nullptr, shown);
    // Refused data must leave no empty tab and no visible window behind.
    QCOMPARE(view.count(), shown ? 1 : 0);
    QCOMPARE(view.isVisible(), shown);
    if (!shown)
        return;
    const QImage image = viewer->image();
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(int(image.format()), format);
    // Compares the image's buffer directly, for as many bytes as the header declared; the row with
    // height 9999 fills only part of its buffer.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image.constBits()), nbytes), pixels.left(nbytes));
    QCOMPARE(viewer->property("INameProperty").toByteArray(), QByteArray("local.img"));
}

void tst_SeparatedView::imageCaption()
{
    SeparatedView view;
    const int format = QImage::Format_RGB32;
    // 16 x 8 pixels of 4 bytes make the 512 bytes named in the caption.
    view.showEditValue(imageData(headerBytes(16, 8, 512, format, false) + QByteArray(512, 'x')));
    auto viewer = qobject_cast<ImageViewer *>(view.widgetForKey("local.img"));
    QVERIFY(viewer);
    QCOMPARE(viewer->caption(), QString("QImage Object at Unknown Address    "
                                        "Size: 16x8, 512 byte, format: 4, depth: 32"));

    // With an address the tab's key changes from the iname to "0xbeef".
    view.showEditValue(imageData(headerBytes(16, 8, 512, format, false) + QByteArray(512, 'x'),
                                 "local.other", 0xbeef));
    viewer = qobject_cast<ImageViewer *>(view.widgetForKey("0xbeef"));
    QVERIFY(viewer);
    QCOMPARE(viewer->caption(), QString("QImage Object at 0xbeef"));
}

// A file is accepted if it lies in the temporary folder and holds at least width * height bytes,
// here 6.
void tst_SeparatedView::imageFile_data()
{
    QTest::addColumn<QString>("place"); // "temp", "outside", "link"
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<bool>("shown");

    // 3 x 2 pixels, one byte each.
    QTest::newRow("temporary file") << "temp" << 6 << true;
    QTest::newRow("longer file, first bytes") << "temp" << 100 << true;
    // One byte short of the six needed.
    QTest::newRow("shorter file") << "temp" << 5 << false;
    QTest::newRow("outside the temporary folder") << "outside" << 6 << false;
    // The link lies in the temporary folder, but what counts is the place it leads to.
    QTest::newRow("link to the outside") << "link" << 6 << false;
    QTest::newRow("folder") << "folder" << 0 << false;
}

void tst_SeparatedView::imageFile()
{
    QFETCH(QString, place);
    QFETCH(int, fileBytes);
    QFETCH(bool, shown);

    QByteArray contents(fileBytes, '\0');
    for (int i = 0; i < contents.size(); ++i)
        contents[i] = char(0x10 + i);

    // The system temporary folder for this function is one folder of a
    // scratch tree, "outside" its sibling: wherever the tree is built.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir("tmp") && QDir(root.path()).mkdir("outside"));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(root.filePath("tmp")));
    // Runs on every way out, including a failed check that returns early. qgetenv() gives a null
    // array for an unset variable, so unset and empty are restored as they were.
    const auto restoreTemp = qScopeGuard([&] {
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    // Checks that Qt really follows the variable; otherwise the "outside" rows would prove
    // nothing.
    QCOMPARE(QDir::tempPath(), root.filePath("tmp"));
    QTemporaryDir tempDir(QDir::tempPath() + "/separatedview-XXXXXX");
    QTemporaryDir outsideDir(root.filePath("outside") + "/separatedview-XXXXXX");
    QVERIFY(tempDir.isValid() && outsideDir.isValid());
    QString fileName = (place == "outside" ? outsideDir : tempDir).filePath("pixels");
    {
        // For the link the data goes to the outside folder. The enclosing block closes the file,
        // which writes out the contents before the view reads them.
        QFile file(place == "link" ? outsideDir.filePath("pixels") : fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    if (place == "link") {
        fileName = tempDir.filePath("link");
        QVERIFY(QFile::link(outsideDir.filePath("pixels"), fileName));
    } else if (place == "folder") {
        fileName = tempDir.path();
    }

    WatchData data;
    data.iname = "local.img";
    data.name = "img";
    data.type = "QImage";
    data.editformat = 3;
    // The byte count of the text is not used: one byte per pixel.
    data.editvalue = "3 2 999 " + QByteArray::number(QImage::Format_Grayscale8) + ' '
            + fileName.toUtf8();
    SeparatedView view;
    view.showEditValue(data);

    auto viewer = qobject_cast<ImageViewer *>(view.widgetForKey("local.img"));
    QCOMPARE(viewer != nullptr, shown);
    if (shown) {
        QCOMPARE(viewer->image().size(), QSize(3, 2));
        // The six bytes are compared in one run, with no padding between the rows of three. A
        // longer file contributes only its beginning.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(viewer->image().constBits()), 6),
                 contents.left(6));
    }
}

void tst_SeparatedView::textTabs_data()
{
    QTest::addColumn<int>("editformat");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The non-ASCII letter makes the encodings differ: 8 characters are 16 bytes in UTF-16, 8 in
    // Latin-1 and 9 in UTF-8, so decoding with the wrong one changes the text.
    const QString markup = QString::fromUtf8("<b>\xc3\xa4</b>");
    // The bytes are in the host's order, as utf16() returns them.
    QByteArray utf16(reinterpret_cast<const char *>(markup.utf16()), markup.size() * 2);
    QTest::newRow("utf-16") << 2 << utf16 << markup;
    // Of 17 bytes only the 8 complete units are decoded.
    QTest::newRow("utf-16, odd byte ignored") << 2 << utf16 + 'x' << markup;
    QTest::newRow("latin-1") << 4 << markup.toLatin1() << markup;
    QTest::newRow("utf-8") << 5 << markup.toUtf8() << markup;
}

void tst_SeparatedView::textTabs()
{
    QFETCH(int, editformat);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    WatchData data;
    data.iname = "local.s";
    data.name = "s";
    data.editformat = editformat;
    data.editvalue = bytes.toHex();
    SeparatedView view;
    view.showEditValue(data);
    auto edit = qobject_cast<QTextEdit *>(view.widgetForKey("local.s"));
    QVERIFY(edit);
    // Shown as it stands, never as markup.
    QCOMPARE(edit->toPlainText(), text);
    QCOMPARE(view.tabText(0), QString("s"));
}

void tst_SeparatedView::plot()
{
    WatchData data;
    data.iname = "local.v";
    data.name = "v";
    data.editformat = 6;
    data.editencoding = 19; // 32-bit signed
    // Two little-endian numbers: 01000000 is 1 and feffffff is -2.
    data.editvalue = "01000000feffffff";
    SeparatedView view;
    view.showEditValue(data);
    auto plot = qobject_cast<PlotViewer *>(view.widgetForKey("local.v"));
    QVERIFY(plot);
    QCOMPARE(plot->samples(), QVector<double>({1.0, -2.0}));

    data.editvalue.clear();
    view.showEditValue(data);
    // The same pointer shows that the open tab was updated, not replaced; an empty value clears
    // its samples.
    QCOMPARE(view.widgetForKey("local.v"), plot);
    QVERIFY(plot->samples().isEmpty());
}

void tst_SeparatedView::tabsByKey()
{
    SeparatedView view;
    const QByteArray image = headerBytes(2, 2, 16, QImage::Format_RGB32, false) + QByteArray(16, 'x');
    view.showEditValue(imageData(image, "local.a", 0x1000));
    // Another iname at the same address shares the key "0x1000": the tab is reused and its
    // property names the newer item.
    view.showEditValue(imageData(image, "local.b", 0x1000));
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.widgetForKey("0x1000")->property("INameProperty").toByteArray(),
             QByteArray("local.b"));

    // A text for a key whose tab holds an image: the tab is replaced, at the end.
    view.showEditValue(imageData(image, "local.c"));
    WatchData text;
    text.iname = "local.d";
    text.name = "d";
    text.address = 0x1000;
    text.editformat = 5;
    text.editvalue = QByteArray("hi").toHex();
    view.showEditValue(text);
    QCOMPARE(view.count(), 2);
    // The tab for "local.c" was second and moves to index 0 when the old image tab goes; the new
    // text tab follows it and becomes current.
    QVERIFY(qobject_cast<ImageViewer *>(view.widget(0)));
    QVERIFY(qobject_cast<QTextEdit *>(view.widget(1)));
    QCOMPARE(view.widgetForKey("0x1000"), view.widget(1));
    QCOMPARE(view.currentIndex(), 1);

    // An item reported without a separate display closes its tab.
    text.editformat = 0;
    view.showEditValue(text);
    QCOMPARE(view.count(), 1);
    QVERIFY(!view.widgetForKey("0x1000"));

    // An unknown display kind changes nothing.
    text.editformat = 7;
    // Two messages are required, the assertion and the line with the number; both have to be
    // announced before the call.
    expectSoftAssertion("false");
    QTest::ignoreMessage(QtDebugMsg, "Display format: 7");
    view.showEditValue(text);
    QCOMPARE(view.count(), 1);
}

void tst_SeparatedView::closingTabs()
{
    // Two entries, only one of which gets a tab, so that closing it can be seen to leave the other
    // alone.
    itemFormatTable().insert("local.a", FormatSeparateWindow);
    itemFormatTable().insert("local.keep", FormatSeparateWindow);
    SeparatedView view;
    const QByteArray image = headerBytes(2, 2, 16, QImage::Format_RGB32, false) + QByteArray(16, 'x');
    view.showEditValue(imageData(image, "local.a"));
    QVERIFY(view.isVisible());
    view.setGeometry(QRect(40, 50, 300, 250));
    // Read back instead of reusing the rectangle, since the window system may adjust what was
    // asked for.
    const QRect geometry = view.geometry();

    // Closing the tab gives the item back its type's format.
    view.closeTabAt(0);
    QCOMPARE(view.count(), 0);
    QVERIFY(!view.isVisible());
    QVERIFY(!itemFormatTable().contains("local.a"));
    QVERIFY(itemFormatTable().contains("local.keep"));
    // The session must be updated along with the table: only the remaining item is still stored
    // there.
    QCOMPARE(SessionManager::value("IndividualFormats").toMap().keys(), QStringList("local.keep"));
    QCOMPARE(SessionManager::value("DebuggerSeparateWidgetGeometry").toRect(), geometry);
}

void tst_SeparatedView::storedGeometryHasAMinimum()
{
    // Stored before the view is created, because the constructor reads it. The size of 150 x 120
    // is raised to 200 x 200, while the position stays.
    SessionManager::setValue("DebuggerSeparateWidgetGeometry", QRect(30, 40, 150, 120));
    SeparatedView small;
    QCOMPARE(small.geometry(), QRect(30, 40, 200, 200));
    QCOMPARE(small.windowTitle(), QString("Debugger - Vortane"));
    QVERIFY(small.isWindow());
    QVERIFY(small.tabsClosable());
}

// Provides the QApplication that the widgets need.
QTEST_MAIN(tst_SeparatedView)

#include "tst_separatedview.moc"
