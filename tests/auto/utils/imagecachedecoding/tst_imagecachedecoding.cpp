#include <utils/imagecache.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <link.h>
#endif

using Utils::ImageCache;

// The image format plugins this process has loaded so far.
static QStringList loadedImageFormatPlugins()
{
    QStringList names;
#ifdef Q_OS_LINUX
    dl_iterate_phdr([](dl_phdr_info *info, size_t, void *data) {
        const QString name = QFile::decodeName(info->dlpi_name);
        if (name.contains(QLatin1String("/imageformats/")))
            static_cast<QStringList *>(data)->append(name);
        return 0;
    }, &names);
#endif
    return names;
}

// How the cache decodes the program's pictures, which the start-up does before
// it first paints. Left to guess the format, Qt loads every image format
// plugin to let each look at the contents.
class tst_ImageCacheDecoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodingByTheSuffixLoadsNoFormatPlugin();
    void misnamedFileStillDecodes();
};

void tst_ImageCacheDecoding::initTestCase()
{
    Q_INIT_RESOURCE(utils_widgets);
}

void tst_ImageCacheDecoding::decodingByTheSuffixLoadsNoFormatPlugin()
{
#ifndef Q_OS_LINUX
    QSKIP("lists the loaded libraries through dl_iterate_phdr");
#endif
    QCOMPARE(loadedImageFormatPlugins(), QStringList());
    QCOMPARE(ImageCache::pixmap(":/utils/images/progressindicator_small.png").size(),
             QSize(16, 16));
    QCOMPARE(ImageCache::image(":/utils/images/progressindicator_small@2x.png").size(),
             QSize(32, 32));
    QVERIFY(ImageCache::image(":/utils/images/missing.png").isNull());
    QCOMPARE(loadedImageFormatPlugins(), QStringList());
}

// A picture under another format's suffix is still read, from its contents.
void tst_ImageCacheDecoding::misnamedFileStillDecodes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString misnamed = dir.filePath("misnamed.jpg");
    QVERIFY(QFile::copy(":/utils/images/progressindicator_small.png", misnamed));
    QCOMPARE(ImageCache::image(misnamed).size(), QSize(16, 16));
}

QTEST_MAIN(tst_ImageCacheDecoding)

#include "tst_imagecachedecoding.moc"
