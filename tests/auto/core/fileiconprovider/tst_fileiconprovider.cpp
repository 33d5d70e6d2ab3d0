/*
 * Checks which icons the provider hands out: one shared icon per file suffix, overlays painted for
 * a registered suffix, plain icons for folders and special files, and a rejected registration. The
 * tests work in one temporary folder and share one small overlay image, made before the first of
 * them runs. Registrations are not undone between tests, so the tests use different suffixes to
 * stay independent. Cache keys tell whether two icons are the same object, pixel comparisons
 * whether they look the same.
 */
#include <testlib/hostilefiles.h>

#include <core/fileiconprovider.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// A Qt message handler is a plain function without an instance, so the messages it collects have
// to live at file scope.
static QStringList caughtMessages;

static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    caughtMessages.append(msg);
}

// Brings icons to one requested size and one pixel format, so that comparing two images compares
// their pixels.
static QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

class tst_FileIconProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cacheBySuffix();
    void overlayForSuffix();
    void foldersAndBareNamesUncached();
    void hostileFile_data();
    void hostileFile();
    void invalidOverlay_data();
    void invalidOverlay();

private:
    QFileInfo touch(const QString &relativePath);

    QTemporaryDir m_dir;
    // Set in initTestCase(). If that fails, QtTest runs none of the tests that use it.
    QString m_overlayPath;
};

// Creates an empty file together with its parent folders, so that the provider is asked about a
// regular file that exists on disk.
QFileInfo tst_FileIconProvider::touch(const QString &relativePath)
{
    const QString path = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening for writing truncates, so a file that is already there is left alone. This happens
    // for probe.nul, which is touched once per data row.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    return QFileInfo(path);
}

void tst_FileIconProvider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImage overlay(16, 16, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    // Red covers pixels 0 to 5 in both directions and the rest stays transparent. So (2, 2) must
    // turn out red, while (6, 2) is the first pixel of its row that shows the icon below.
    painter.fillRect(0, 0, 6, 6, Qt::red);
    painter.end();
    m_overlayPath = m_dir.filePath(QStringLiteral("overlay.png"));
    QVERIFY(overlay.save(m_overlayPath));
}

void tst_FileIconProvider::cacheBySuffix()
{
    const QIcon first = FileIconProvider::icon(touch(QStringLiteral("one/a.txt")));
    const QIcon second = FileIconProvider::icon(touch(QStringLiteral("two/b.txt")));
    // Copies of a QIcon share their cache key, so equal keys mean the second file got the cached
    // icon and not just a similar one.
    QCOMPARE(second.cacheKey(), first.cacheKey());

    // Suffixes are case-sensitive: an overlay for one spelling leaves the other alone.
    FileIconProvider::registerIconOverlayForSuffix(m_overlayPath.toUtf8().constData(), "lc");
    const QIcon lower = FileIconProvider::icon(touch(QStringLiteral("one/c.lc")));
    const QIcon upper = FileIconProvider::icon(touch(QStringLiteral("one/c.LC")));
    QVERIFY(upper.cacheKey() != lower.cacheKey());
    QVERIFY(imageOf(upper) != imageOf(lower));

    QCOMPARE(FileIconProvider::iconProvider(), FileIconProvider::iconProvider());
    QVERIFY(!FileIconProvider::icon(QFileIconProvider::Folder).isNull());
    // Icons by type are the platform's, each of its own type.
    const QImage folder = imageOf(FileIconProvider::icon(QFileIconProvider::Folder));
    QCOMPARE(folder, imageOf(QFileIconProvider().icon(QFileIconProvider::Folder)));
    QVERIFY(folder != imageOf(FileIconProvider::icon(QFileIconProvider::File)));
}

void tst_FileIconProvider::overlayForSuffix()
{
    const QFileInfo before = touch(QStringLiteral("early.qrc"));
    // Asking before the registration puts an icon without overlay into the cache. The checks below
    // then show that registering replaces it, for this file as well as for later ones.
    const QIcon plain = FileIconProvider::icon(before);

    FileIconProvider::registerIconOverlayForSuffix(m_overlayPath.toUtf8().constData(), "qrc");

    const QImage expected = FileIconProvider::overlayIcon(QStyle::SP_FileIcon,
                                                          QIcon(m_overlayPath),
                                                          QSize(16, 16)).toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(expected.size(), QSize(16, 16));
    QCOMPARE(expected.pixelColor(2, 2), QColor(Qt::red));
    // The overlay lies at the top-left corner, over the standard file icon.
    const QImage base = imageOf(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    QCOMPARE(expected.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(expected.pixelColor(6, 2), base.pixelColor(6, 2));
    QCOMPARE(imageOf(FileIconProvider::icon(before)), expected);
    QCOMPARE(imageOf(FileIconProvider::icon(touch(QStringLiteral("late/later.qrc")))), expected);
    QVERIFY(FileIconProvider::icon(before).cacheKey() != plain.cacheKey());
}

void tst_FileIconProvider::foldersAndBareNamesUncached()
{
    FileIconProvider::registerIconOverlayForSuffix(m_overlayPath.toUtf8().constData(), "d");
    // The file comes first, so an overlaid icon for suffix "d" already exists when the folder with
    // the same suffix is looked up.
    const QIcon overlaid = FileIconProvider::icon(touch(QStringLiteral("file.d")));

    QDir(m_dir.path()).mkpath(QStringLiteral("folder.d"));
    const QFileInfo folder(m_dir.filePath(QStringLiteral("folder.d")));
    QVERIFY(folder.isDir());
    QVERIFY(imageOf(FileIconProvider::icon(folder)) != imageOf(overlaid));
    QVERIFY(FileIconProvider::icon(folder).cacheKey() != overlaid.cacheKey());
}

void tst_FileIconProvider::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// The file system view shows whatever a folder holds. What is no regular
// file gets the plain file icon, without a look at its contents.
void tst_FileIconProvider::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.unseen").arg(QTest::currentDataTag()));
    const auto hostile = TestLib::makeHostileFile(kind, path, 1024 * 1024);
    QVERIFY(hostile->ok());

    const QIcon icon = FileIconProvider::icon(QFileInfo(path));
    QVERIFY(!icon.isNull());
    // The other kinds only have to yield some icon that is not null.
    if (kind == TestLib::HostileFile::Fifo || kind == TestLib::HostileFile::ZeroLink)
        QCOMPARE(imageOf(icon), imageOf(FileIconProvider::icon(QFileIconProvider::File)));
}

void tst_FileIconProvider::invalidOverlay_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QByteArray>("suffix");
    // Each row breaks one half of the asserted condition: a good image with an empty suffix, then
    // an empty path with a good suffix.
    QTest::newRow("empty-suffix") << true << QByteArray();
    QTest::newRow("null-icon") << false << QByteArray("nul");
}

void tst_FileIconProvider::invalidOverlay()
{
    QFETCH(bool, withIcon);
    QFETCH(QByteArray, suffix);
    const QFileInfo info = touch(QStringLiteral("probe.nul"));
    const QIcon before = FileIconProvider::icon(info);

    caughtMessages.clear();
    const QtMessageHandler old = qInstallMessageHandler(catchMessage);
    // The temporary byte array lives until the end of the whole call expression, so the pointer
    // taken from it stays valid during the registration.
    FileIconProvider::registerIconOverlayForSuffix(
        withIcon ? m_overlayPath.toUtf8().constData() : "", suffix.constData());
    // Restored before the checks, so that output of the test framework is not collected too.
    qInstallMessageHandler(old);

    // Also guards the first() calls below, which need a list that is not empty.
    QCOMPARE(caughtMessages.size(), 1);
    const QRegularExpression re(QStringLiteral(
        "^SOFT ASSERT: \"!icon.isNull\\(\\) && !suffix.isEmpty\\(\\)\" in file "
        ".*fileiconprovider\\.cpp, line \\d+$"));
    QVERIFY2(re.match(caughtMessages.first()).hasMatch(), qPrintable(caughtMessages.first()));
    // An unchanged key shows that the rejected call left the cached icon in place.
    QCOMPARE(FileIconProvider::icon(info).cacheKey(), before.cacheKey());
}

QTEST_MAIN(tst_FileIconProvider)

#include "tst_fileiconprovider.moc"
