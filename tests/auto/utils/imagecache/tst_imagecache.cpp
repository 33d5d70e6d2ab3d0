/*
 * Compares icons, pixmaps and images from ImageCache with what Qt gives for the same file or theme
 * name, and counts registry walks to tell when a file is decoded. initTestCase() fills one
 * temporary directory with sample pictures and a small icon theme, and the tests read their input
 * from there or write further files beside it. The icon theme name is process-wide, so a test that
 * changes it has to put it back. Where a load should be refused with a warning, that warning is
 * announced before the load.
 */
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>

#include <testlib/registryprobe.h>

#include <utils/imagecache.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using TestLib::RegistryProbe;
using Utils::ImageCache;

// Lets the mode travel through QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(QIcon::Mode)

static QImage paintedImage(const QIcon &icon, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without the fill, two equal icons could compare
    // unequal wherever they leave pixels uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

class tst_ImageCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconLooksLikeFileIcon_data();
    void iconLooksLikeFileIcon();
    void filesAreReadWhenFirstPaintedAndOnce();
    void colouredIconKeepsTheShape_data();
    void colouredIconKeepsTheShape();
    void missingFileGivesNullIcon();
    void themeIconLooksLikeFromTheme_data();
    void themeIconLooksLikeFromTheme();
    void themeIconIsDecidedWhenFirstPainted();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();

private:
    // Returns the path of the saved picture, or an empty string if saving failed.
    QString writeImage(const QString &name, const QSize &size, QRgb corner);

    QTemporaryDir m_dir;
};

// The suffix of the name decides the format. The name may hold a subdirectory, but that must exist
// already, because save() creates none.
QString tst_ImageCache::writeImage(const QString &name, const QSize &size, QRgb corner)
{
    // Varying colour and coverage, so that scaling and the mode effects show.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Every third diagonal is translucent: (0,0) gets 90, (1,0) and (2,0) get 255, (3,0)
            // gets 90 again.
            const int alpha = (x + y) % 3 ? 255 : 90;
            // Red rises from left to right and blue from top to bottom, while green stays
            // constant. With red 250 and width 16, x = 8 gives 125.
            image.setPixel(x, y, qRgba(qRed(corner) * x / size.width(), qGreen(corner),
                                       qBlue(corner) * y / size.height(), alpha));
        }
    }
    const QString path = m_dir.filePath(name);
    return image.save(path) ? path : QString();
}

void tst_ImageCache::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As the application runs: icons give pixmaps for the screen's pixels.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    RegistryProbe::install();

    QVERIFY(!writeImage("plain.png", QSize(16, 16), qRgb(250, 40, 10)).isEmpty());
    QVERIFY(!writeImage("glyph.png", QSize(16, 16), qRgb(10, 200, 250)).isEmpty());
    // Qt takes the @2x file beside glyph.png on screens of pixel ratio 2. Its different colour
    // shows which of the two was used.
    QVERIFY(!writeImage("glyph@2x.png", QSize(32, 32), qRgb(250, 250, 10)).isEmpty());
    // Not square, so that a lost aspect ratio shows.
    QVERIFY(!writeImage("wide.png", QSize(24, 12), qRgb(120, 80, 250)).isEmpty());

    // A small icon theme with one icon in two sizes.
    QVERIFY(QDir().mkpath(m_dir.filePath("icons/probe/16x16")));
    QVERIFY(QDir().mkpath(m_dir.filePath("icons/probe/32x32")));
    QFile index(m_dir.filePath("icons/probe/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=probe\nDirectories=16x16,32x32\n\n"
                "[16x16]\nSize=16\nType=Fixed\n\n[32x32]\nSize=32\nType=Fixed\n");
    index.close();
    // The two theme sizes differ in colour, so a wrong choice of directory shows in the pixels and
    // not just in the scaling.
    QVERIFY(!writeImage("icons/probe/16x16/probe-icon.png", QSize(16, 16), qRgb(40, 250, 40))
                 .isEmpty());
    QVERIFY(!writeImage("icons/probe/32x32/probe-icon.png", QSize(32, 32), qRgb(250, 40, 250))
                 .isEmpty());
    // Replaces the whole list of theme directories, so that the probe theme is looked up here and
    // not in an icon directory of the machine.
    QIcon::setThemeSearchPaths({m_dir.filePath("icons")});
    QIcon::setThemeName(QLatin1String("probe"));
}

void tst_ImageCache::iconLooksLikeFileIcon_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");

    const QList<QPair<const char *, QIcon::Mode>> modes = {
        {"normal", QIcon::Normal}, {"disabled", QIcon::Disabled},
        {"selected", QIcon::Selected}, {"active", QIcon::Active}};
    // The 16x16 pictures fit "own-size" exactly, while wide.png, 24x12, has to shrink to 16x8
    // there. "flat" makes the height the limit: 16x16 becomes 6x6, and 24x12 becomes 12x6.
    const QList<QPair<const char *, QSize>> sizes = {
        {"own-size", QSize(16, 16)}, {"smaller", QSize(10, 10)},
        {"larger", QSize(40, 40)}, {"flat", QSize(16, 6)}};
    for (const char *file : {"plain.png", "glyph.png", "wide.png"}) {
        for (const auto &size : sizes) {
            for (const auto &mode : modes) {
                // Three files, four sizes and four modes give 48 rows, with tags such as
                // "plain.png-flat-disabled".
                QTest::addRow("%s-%s-%s", file, size.first, mode.first)
                        << m_dir.filePath(QLatin1String(file)) << size.second << mode.second;
            }
        }
    }
}

// Qt's own icon of the file is the reference, at this run's pixel ratio.
void tst_ImageCache::iconLooksLikeFileIcon()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);

    const QIcon expected(file);
    const QIcon icon = ImageCache::icon(file);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    QCOMPARE(icon.actualSize(size, mode), expected.actualSize(size, mode));

    const QPixmap pixmap = icon.pixmap(size, mode);
    const QPixmap expectedPixmap = expected.pixmap(size, mode);
    // Size and pixel ratio come before the pixels, since a mismatch in them gives a more telling
    // message than two unequal images.
    QCOMPARE(pixmap.size(), expectedPixmap.size());
    QCOMPARE(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio());
    QCOMPARE(pixmap.toImage(), expectedPixmap.toImage());
    // paintedImage() passes no mode and so paints the normal one; the other rows would only repeat
    // this comparison.
    if (mode == QIcon::Normal)
        QCOMPARE(paintedImage(icon, size), paintedImage(expected, size));
}

void tst_ImageCache::filesAreReadWhenFirstPaintedAndOnce()
{
    // Names new to this process, so that nothing of them is cached yet.
    QTemporaryDir copies;
    QVERIFY(copies.isValid());
    const QString first = copies.filePath("first.png");
    const QString second = copies.filePath("second.png");
    QVERIFY(QFile::copy(m_dir.filePath("plain.png"), first));
    QVERIFY(QFile::copy(m_dir.filePath("wide.png"), second));
    const QSize size(16, 16);

    // The counter is shared by the whole process and has moved with earlier decoding.
    RegistryProbe::walks() = 0;
    QList<QIcon> icons;
    // The list alternates: even positions hold icons of the first file, odd ones icons of the
    // second. The positions used below rely on that.
    for (int i = 0; i < 10; ++i)
        icons << ImageCache::icon(first) << ImageCache::icon(second);
    for (const QIcon &icon : qAsConst(icons))
        QVERIFY(!icon.isNull());
    // Neither making the icons nor asking them isNull() may decode anything.
    QCOMPARE(RegistryProbe::walks(), 0);

    paintedImage(icons.at(0), size);
    // Kept as a baseline, since the number of walks for one decoding is not fixed here, only that
    // it is above zero.
    const int afterFirstRead = RegistryProbe::walks();
    QVERIFY2(afterFirstRead > 0, "decoding a file walks the registry");

    // Another icon made earlier, one made now, the pixmap and the image must all be served from
    // that first read.
    paintedImage(icons.at(2), size);
    paintedImage(ImageCache::icon(first), size);
    // Equal cache keys mean that both calls return the same pixmap data; two separate loads would
    // give different keys.
    QCOMPARE(ImageCache::pixmap(first).cacheKey(), ImageCache::pixmap(first).cacheKey());
    QCOMPARE(ImageCache::image(first).size(), QSize(16, 16));
    QCOMPARE(RegistryProbe::walks(), afterFirstRead);

    // The second file is still unread, so painting its icon has to walk the registry again. This
    // shows that the first paint did not load both.
    paintedImage(icons.at(1), size);
    QVERIFY(RegistryProbe::walks() > afterFirstRead);
}

void tst_ImageCache::colouredIconKeepsTheShape_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<int>("alphaPercent");

    QTest::newRow("normal") << QIcon::Normal << 100;
    QTest::newRow("active") << QIcon::Active << 100;
    // A disabled icon keeps 39 percent of the alpha: 255 becomes 99 and 90 becomes 35.
    QTest::newRow("disabled-dimmed") << QIcon::Disabled << 39;
}

void tst_ImageCache::colouredIconKeepsTheShape()
{
    QFETCH(QIcon::Mode, mode);
    QFETCH(int, alphaPercent);

    const QString file = m_dir.filePath("glyph.png");
    const QColor colour(230, 230, 230);
    // The reference is the normal mode in each row, as alphaPercent already accounts for the
    // dimming.
    const QImage original = QIcon(file).pixmap(QSize(16, 16)).toImage()
            .convertToFormat(QImage::Format_ARGB32);
    const QImage coloured = ImageCache::icon(file, colour).pixmap(QSize(16, 16), mode).toImage()
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(coloured.size(), original.size());
    for (int y = 0; y < coloured.height(); ++y) {
        for (int x = 0; x < coloured.width(); ++x) {
            const QRgb pixel = coloured.pixel(x, y);
            const int alpha = qAlpha(original.pixel(x, y)) * alphaPercent / 100;
            QVERIFY2(qAbs(qAlpha(pixel) - alpha) <= 2,
                     qPrintable(QString("%1 at %2,%3").arg(qAlpha(pixel)).arg(x).arg(y)));
            // At low alpha, premultiplied storage keeps too few colour steps to compare: at 35 one
            // step is about 7 levels, at 90 about 3. Of the disabled pixels, those with alpha 99
            // are thus checked and those with 35 are not.
            if (qAlpha(pixel) >= 90) {
                QVERIFY(qAbs(qRed(pixel) - colour.red()) <= 3);
                QVERIFY(qAbs(qBlue(pixel) - colour.blue()) <= 3);
            }
        }
    }
}

void tst_ImageCache::missingFileGivesNullIcon()
{
    const QString missing = m_dir.filePath("missing.png");
    // Whether an icon of a missing path counts as null is left to Qt; the next checks require that
    // it has nothing to draw either way.
    QCOMPARE(ImageCache::icon(missing).isNull(), QIcon(missing).isNull());
    QVERIFY(ImageCache::icon(missing).pixmap(QSize(16, 16)).isNull());
    QVERIFY(ImageCache::icon(missing).availableSizes().isEmpty());
    QVERIFY(ImageCache::icon(QString()).isNull());
    QVERIFY(ImageCache::pixmap(missing).isNull());
}

void tst_ImageCache::themeIconLooksLikeFromTheme_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");

    // The first name is in the probe theme; the second is not, so both sides must arrive at the
    // fallback picture.
    for (const char *name : {"probe-icon", "missing-icon"}) {
        QTest::addRow("%s-own-size", name) << name << QSize(16, 16) << QIcon::Normal;
        QTest::addRow("%s-smaller", name) << name << QSize(10, 10) << QIcon::Normal;
        QTest::addRow("%s-larger", name) << name << QSize(40, 40) << QIcon::Normal;
        QTest::addRow("%s-disabled", name) << name << QSize(16, 16) << QIcon::Disabled;
    }
}

void tst_ImageCache::themeIconLooksLikeFromTheme()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);

    const QString fallback = m_dir.filePath("glyph.png");
    const QIcon expected = QIcon::fromTheme(name, QIcon(fallback));
    const QIcon icon = ImageCache::themeIcon(name, fallback);
    QCOMPARE(icon.actualSize(size, mode), expected.actualSize(size, mode));
    const QPixmap pixmap = icon.pixmap(size, mode);
    const QPixmap expectedPixmap = expected.pixmap(size, mode);
    QCOMPARE(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio());
    QCOMPARE(pixmap.toImage(), expectedPixmap.toImage());
    QCOMPARE(paintedImage(icon, size), paintedImage(expected, size));
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    QCOMPARE(icon.name(), expected.name());
}

// The theme installed when the icon is first painted counts, not the one at
// its making.
void tst_ImageCache::themeIconIsDecidedWhenFirstPainted()
{
    const QString fallback = m_dir.filePath("plain.png");
    // No theme of this name exists in the search path, so a lookup made now finds nothing.
    QIcon::setThemeName(QLatin1String("none"));
    const QIcon icon = ImageCache::themeIcon(QLatin1String("probe-icon"), fallback);
    // Qt's own icon decides at this call and keeps the fallback, which the last check uses as the
    // contrast.
    const QIcon fallbackIcon = QIcon::fromTheme(QLatin1String("probe-icon"), QIcon(fallback));
    // Also restores the theme for the tests that follow.
    QIcon::setThemeName(QLatin1String("probe"));

    const QImage themed = QIcon::fromTheme(QLatin1String("probe-icon")).pixmap(16).toImage();
    QCOMPARE(icon.pixmap(16).toImage(), themed);
    QVERIFY(fallbackIcon.pixmap(16).toImage() != themed);
}

void tst_ImageCache::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Kits, run configurations and wizards name pictures anywhere.
void tst_ImageCache::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    // The row's tag in the name gives each row a path of its own.
    const QString path = m_dir.filePath(QString("hostile-%1.png").arg(QTest::currentDataTag()));
    // Taken from the cache, so that the file's maker, the expected message and the tested code
    // share one limit.
    const qint64 limit = ImageCache::maxFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());
    // An announced message that does not arrive fails the test, so none is announced for a growing
    // file.
    if (kind != TestLib::HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(TestLib::hostileFileRefusal(kind, path, limit)));
    }

    QVERIFY(ImageCache::image(path).isNull());
    QVERIFY(ImageCache::icon(path).pixmap(QSize(16, 16)).isNull());
}

void tst_ImageCache::entityReferences_data()
{
    QTest::addColumn<int>("references");
    QTest::addColumn<QString>("suffix");
    // Markup in a file of another suffix reaches the same decoder.
    for (const char *suffix : {"svg", "png"}) {
        for (const int references : {3, 4097}) {
            QTest::addRow("%s-referring-%d-times", suffix, references)
                << references << QString::fromLatin1(suffix);
        }
    }
}

void tst_ImageCache::entityReferences()
{
    QFETCH(int, references);
    QFETCH(QString, suffix);
    // Gives names such as "entities-svg-referring-3-times.svg".
    const QString path = m_dir.filePath(QString("entities-%1.").arg(QTest::currentDataTag())
                                        + suffix);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TestLib::referringSvg(references));
    // Closing flushes the buffered markup, which the cache then reads through the path.
    file.close();

    // The helper decides which counts are refused, so both outcomes are handled here and the rows
    // name none.
    if (TestLib::entityReferencesRefused(references)) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(TestLib::entityReferencesRefusal(path)));
        QVERIFY(ImageCache::image(path).isNull());
        return;
    }
    const QImage image = ImageCache::image(path);
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red));
}

QTEST_MAIN(tst_ImageCache)

#include "tst_imagecache.moc"
