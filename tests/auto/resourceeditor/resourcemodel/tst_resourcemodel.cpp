/*
 * Checks the tree model behind a resource file editor, and the small icons it shows for image
 * entries, against real files in a temporary folder. A test writes a resource file, has a fresh
 * model reload it, then edits or queries the model and compares a text form of the tree, the dirty
 * flag, the emitted signals and the disk with what is expected. Helpers at the top build pictures
 * byte by byte and turn indexes and icons into short strings, so that expectations can be written
 * as literals. The folder outlives the single tests, while the model does not. The icon decode
 * counter is static, so tests compare it with a value taken beforehand.
 */
#include <resourceeditor/qrceditor/imageiconcache.h>
#include <resourceeditor/qrceditor/resourcefile.h>

#include <core/fileiconprovider.h>
#include <testlib/dialoganswerer.h>
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>

#include "../resourcetest.h"

#include <QBrush>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ResourceEditor::Internal;
using namespace ResourceTest;
using OpenResult = Core::IDocument::OpenResult;

namespace {

// "row" for a prefix, "row/row" for a file, "-" for none.
QString rows(const QModelIndex &index)
{
    if (!index.isValid())
        return "-";
    if (!index.parent().isValid())
        return QString::number(index.row());
    return QString("%1/%2").arg(index.parent().row()).arg(index.row());
}

// Encodes a picture of a single colour in memory. One colour means that scaling cannot change what
// describe() later reads from the middle.
QByteArray png(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bitwise CRC-32 that PNG puts after each chunk: start with all ones, shift right through the
// reflected polynomial, invert at the end. The mask 0u - (crc & 1u) is all ones when the low bit
// is set and zero otherwise, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // A plain char may be signed. Without the cast a byte such as 0x89 would be sign-extended
        // and flip the upper 24 bits too.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first: 300, or 0x0000012c, becomes 00 00 01 2c.
QByteArray bigEndian(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

// The length counts the data alone, while the checksum covers type and data. With either one
// wrong, a reader could reject the chunk before it got to what a test wants to show it.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A well-formed header claiming the size, and pixel data for one row only:
// the header is all a reader sees before it decodes.
QByteArray pngClaiming(int width, int height)
{
    // The explicit length 5 keeps the zero bytes, where the plain constructor would stop at the
    // first one.
    const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height))
                              + QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // A row is one filter byte, 0 for none, and then three bytes per pixel, so a width of 1000
    // gives 3001 bytes.
    const QByteArray row(1 + 3 * width, '\0');
    // qCompress() puts its own four-byte length before the zlib stream. PNG wants the bare stream,
    // hence mid(4).
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", qCompress(row).mid(4)) + pngChunk("IEND", QByteArray());
}

// "fallback" for the generic icon of the file's type, else the icon's sizes
// and the colour of its middle.
QString describe(const QIcon &icon, const QString &path)
{
    // The cache key tells whether both icons share the same data, not whether they look alike.
    // This comes first because a generic icon may have sizes of its own and would otherwise be
    // described like a picture.
    if (icon.cacheKey() == Core::FileIconProvider::icon(QFileInfo(path)).cacheKey())
        return "fallback";
    QStringList sizes;
    for (const QSize &size : icon.availableSizes())
        sizes << QString("%1x%2").arg(size.width()).arg(size.height());
    if (sizes.isEmpty())
        return "-";
    const QImage image = icon.pixmap(icon.availableSizes().first()).toImage();
    return sizes.join(',') + ' ' + image.pixelColor(image.rect().center()).name();
}

} // namespace

// Tests share the folder and the path of the resource file, and files written by one are still
// there for the next. Each test therefore writes the files it needs to exist and loads its own
// contents before it looks at the model.
class tst_ResourceModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addEmptyPrefix_data();
    void addEmptyPrefix();
    void addFiles();
    void deleteItem_data();
    void deleteItem();
    void itemData();
    void refusedEdits();
    void setData();
    void removeAndRestore();
    void removeExistingFile();
    void brokenReload();
    void dragData();
    void imageIcons_data();
    void imageIcons();
    void imageIconAfterReload();
    void imageIconEntityReferences_data();
    void imageIconEntityReferences();
    void imageIconOfHostileFile_data();
    void imageIconOfHostileFile();

private:
    // Replaces the resource file and reloads, leaving a clean model as the starting point. The
    // checks inside return from this helper only, so after a failure here the calling test still
    // runs on.
    void load(const QByteArray &contents);
    // Asks each file entry for its decoration, in tree order and without the prefixes. Asking is
    // what makes the model fetch the icons.
    QList<QIcon> icons() const;

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<RelativeResourceModel> m_model;
};

void tst_ResourceModel::initTestCase()
{
    // Keeps standard locations, such as those for settings and caches, apart from the user's real
    // ones.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The resource file sits one level down in p, so that names like "../gone.txt" leave its
    // folder but stay inside the temporary one. The img folder has to exist before tests write
    // pictures into it.
    QVERIFY(QDir(m_dir.path()).mkpath("p/img"));
    m_path = m_dir.filePath("p/r.qrc");
}

// Qt Test calls this before each test function and each data row, so rows, dirty state and drag
// setting do not carry over.
void tst_ResourceModel::init()
{
    m_model.reset(new RelativeResourceModel);
    m_model->setFileName(m_path);
}

void tst_ResourceModel::load(const QByteArray &contents)
{
    QVERIFY(writeFile(m_path, contents));
    QCOMPARE(m_model->reload(), OpenResult::Opened);
    QVERIFY(!m_model->dirty());
}

// The expected name is the first free number after "/new/prefix". With 2 and 1 taken, in that
// order, it is 3. A prefix is taken only together with its language, so a German "/new/prefix1"
// leaves number 1 free for the new entry without a language.
void tst_ResourceModel::addEmptyPrefix_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QByteArray("<RCC/>") << "/new/prefix1";
    QTest::newRow("two-taken") << QByteArray("<RCC><qresource prefix=\"/new/prefix2\"/>"
                                             "<qresource prefix=\"/new/prefix1\"/></RCC>")
                               << "/new/prefix3";
    QTest::newRow("other-language") << QByteArray("<RCC><qresource prefix=\"/new/prefix1\" "
                                                  "lang=\"de\"/></RCC>")
                                    << "/new/prefix1";
}

void tst_ResourceModel::addEmptyPrefix()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, name);
    load(contents);
    // Created after load(), so it counts only the change made by the edit.
    QSignalSpy dirty(m_model.get(), &ResourceModel::dirtyChanged);
    const QModelIndex index = m_model->addEmptyPrefix();
    QCOMPARE(index.row(), m_model->rowCount() - 1);
    QCOMPARE(index.data().toString(), name);
    QVERIFY(m_model->lang(index).isEmpty());
    QCOMPARE(dirty.count(), 1);
    QVERIFY(m_model->dirty());
}

void tst_ResourceModel::addFiles()
{
    load("<RCC><qresource><file>a.png</file></qresource><qresource prefix=\"/x\"/></RCC>");
    const QModelIndex prefix = m_model->index(0, 0);
    const QString a = m_dir.filePath("p/a.png");
    const QString b = m_dir.filePath("p/b.png");
    const QString c = m_dir.filePath("p/c.png");
    int first = 0;
    int last = 0;
    // Of b, a, b, c the a is already listed and the second b repeats the first. That leaves b and
    // c, which go to rows 1 and 2.
    m_model->addFiles(0, {b, a, b, c}, &first, &last);
    QCOMPARE(first, 1);
    QCOMPARE(last, 2);
    QCOMPARE(dump(*m_model), QStringList({"/", "  a.png", "  b.png", "  c.png", "/x"}));
    QVERIFY(m_model->dirty());

    // Saving clears the dirty flag, so the refused call that follows can be seen to leave it
    // clear.
    QVERIFY(m_model->save());
    QVERIFY(!m_model->dirty());
    // Both names are already under this prefix, one given as an absolute path and one relative to
    // the resource file, so nothing is added and no index comes back.
    QVERIFY(!m_model->addFiles(m_model->index(2, 0, prefix), {a, "c.png"}).isValid());
    QVERIFY(!m_model->dirty());
    // There is no prefix in row 5, which is reported as -1 for both ends of the range.
    m_model->addFiles(5, {a}, &first, &last);
    QCOMPARE(first, -1);
    QCOMPARE(last, -1);
    // Duplicates are judged within one prefix, so a.png may be listed again under "/x".
    const QModelIndex added = m_model->addFiles(m_model->index(1, 0), {a});
    QCOMPARE(rows(added), QString("1/0"));
}

// Items are written in the notation of rows(), and next is the index the deletion returns.
// Deleting 0/1 of three gives 0/1 again, since the third file has moved up; deleting 0/2 gives the
// one before it, 0/1. The only file of a prefix gives the prefix, and the only prefix gives
// nothing.
void tst_ResourceModel::deleteItem_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("next");
    const QByteArray three("<RCC><qresource><file>a</file><file>b</file><file>c</file>"
                           "</qresource><qresource prefix=\"/x\"><file>d</file></qresource></RCC>");
    QTest::newRow("only-file") << QByteArray("<RCC><qresource><file>a</file></qresource></RCC>")
                               << "0/0" << "0";
    QTest::newRow("last-of-three") << three << "0/2" << "0/1";
    QTest::newRow("middle-of-three") << three << "0/1" << "0/1";
    QTest::newRow("first-prefix") << three << "0" << "0";
    QTest::newRow("last-prefix") << three << "1" << "0";
    QTest::newRow("only-prefix") << QByteArray("<RCC><qresource/></RCC>") << "0" << "-";
}

void tst_ResourceModel::deleteItem()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, item);
    QFETCH(QString, next);
    load(contents);
    QCOMPARE(rows(m_model->deleteItem(itemAt(*m_model, item))), next);
    QVERIFY(m_model->dirty());
    QVERIFY(!m_model->deleteItem(QModelIndex()).isValid());
}

QList<QIcon> tst_ResourceModel::icons() const
{
    QList<QIcon> result;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QModelIndex prefix = m_model->index(i, 0);
        for (int j = 0; j < m_model->rowCount(prefix); ++j)
            result << qvariant_cast<QIcon>(m_model->index(j, 0, prefix).data(Qt::DecorationRole));
    }
    return result;
}

void tst_ResourceModel::itemData()
{
    // The file only has to exist here, so that it is not counted as missing; its content is no
    // picture.
    QVERIFY(writeFile(m_dir.filePath("p/img/logo.png"), "x"));
    load("<RCC><qresource prefix=\"/tr\" lang=\"de\"><file alias=\"logo.png\">img/logo.png</file>"
         "<file>../gone.txt</file></qresource></RCC>");
    const QModelIndex prefix = m_model->index(0, 0);
    const QModelIndex logo = m_model->index(0, 0, prefix);
    const QModelIndex gone = m_model->index(1, 0, prefix);
    QCOMPARE(dump(*m_model), QStringList({"/tr (de)", "  img/logo.png (logo.png)",
                                          "  ../gone.txt"}));
    QCOMPARE(logo.data(Qt::EditRole).toString(), QString("img/logo.png"));
    QVERIFY(!prefix.data(Qt::EditRole).isValid());
    QVERIFY(!logo.data(Qt::ForegroundRole).isValid());
    // Red text marks an entry whose file is not on disk, the same entry that missingFiles() lists.
    QCOMPARE(gone.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(m_model->missingFiles(), QList<QModelIndex>{gone});
    QCOMPARE(m_model->flags(logo) & Qt::ItemIsEditable, Qt::ItemIsEditable);
    QVERIFY(!(m_model->flags(prefix) & Qt::ItemIsEditable));
    QVERIFY(!(m_model->flags(logo) & Qt::ItemIsDragEnabled));
    m_model->setResourceDragEnabled(true);
    QVERIFY(m_model->flags(prefix) & Qt::ItemIsDragEnabled);
    QCOMPARE(m_model->flags(QModelIndex()), Qt::NoItemFlags);
    QCOMPARE(m_model->parent(logo), prefix);
    // A second column, a row past the end and a child of a file are all refused, so the tree stays
    // one column wide and two levels deep.
    QVERIFY(!m_model->index(0, 1, prefix).isValid());
    QVERIFY(!m_model->index(2, 0, prefix).isValid());
    QVERIFY(!m_model->index(0, 0, logo).isValid());
    QCOMPARE(m_model->rowCount(logo), 0);

    QString prefixText;
    QString fileText;
    // For a file only the second text is filled: the alias if there is one, else the absolute
    // path. For a prefix only the first is filled.
    m_model->getItem(logo, prefixText, fileText);
    QCOMPARE(prefixText + '|' + fileText, QString("|logo.png"));
    m_model->getItem(gone, prefixText, fileText);
    QCOMPARE(fileText, m_dir.filePath("gone.txt"));
    m_model->getItem(prefix, prefixText, fileText);
    QCOMPARE(prefixText + '|' + fileText, QString("/tr|"));

    // Decided by the extension in any case of letters; a bare "png" has no extension.
    QVERIFY(ResourceModel::isImageFile("a/B.PNG"));
    QVERIFY(!ResourceModel::isImageFile("png"));
    QCOMPARE(ResourceModel::resourcePath("/img", "icons/a.png"), QString(":/img/icons/a.png"));
}

// Refused edits change nothing and say nothing.
void tst_ResourceModel::refusedEdits()
{
    load("<RCC><qresource prefix=\"/a\"><file alias=\"k\">x.png</file></qresource>"
         "<qresource prefix=\"/a\" lang=\"de\"/></RCC>");
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    const QModelIndex plain = m_model->index(0, 0);
    // Four edits that must not pass: a language that would make a second "/a" in German, a prefix
    // that is "/a" again once its slashes are normalised, the alias the file already has, and an
    // alias for a prefix.
    m_model->changeLang(plain, "de");
    m_model->changePrefix(m_model->index(1, 0), "a/");
    m_model->changeAlias(m_model->index(0, 0, plain), "k");
    m_model->changeAlias(plain, "z");
    QCOMPARE(changed.count(), 0);
    QVERIFY(!m_model->dirty());

    // The same calls with values that do change something, so the silence above is not just a
    // model that ignores edits. Each sends one signal, and "b" gains its leading slash.
    m_model->changeLang(plain, "fr");
    m_model->changePrefix(m_model->index(1, 0), "b");
    m_model->changeAlias(m_model->index(0, 0, plain), "z");
    QCOMPARE(changed.count(), 3);
    QCOMPARE(dump(*m_model), QStringList({"/a (fr)", "  x.png (z)", "/b (de)"}));
}

// A new name must stay below the resource file's folder; a refused one
// leaves the disk alone.
void tst_ResourceModel::setData()
{
    QVERIFY(writeFile(m_dir.filePath("p/a.png"), "a"));
    load("<RCC><qresource><file>a.png</file></qresource></RCC>");
    const QModelIndex file = m_model->index(0, 0, m_model->index(0, 0));
    // The first name leaves the folder, the second is the folder itself, and the third would be
    // fine but comes with a role that does not edit.
    QVERIFY(!m_model->setData(file, "../x.png"));
    QVERIFY(!m_model->setData(file, "."));
    QVERIFY(!m_model->setData(file, "img/b.png", Qt::DisplayRole));
    QVERIFY(QFile::exists(m_dir.filePath("p/a.png")));
    QVERIFY(!m_model->dirty());

    // The doubled slash is cleaned up and the file is moved on disk. The entry keeps its row, so
    // the index stays usable below.
    QVERIFY(m_model->setData(file, "img//b.png"));
    QVERIFY(m_model->dirty());
    QVERIFY(!QFile::exists(m_dir.filePath("p/a.png")));
    QCOMPARE(readFile(m_dir.filePath("p/img/b.png")), QByteArray("a"));
    QCOMPARE(m_model->file(file), m_dir.filePath("p/img/b.png"));
}

void tst_ResourceModel::removeAndRestore()
{
    load("<RCC><qresource prefix=\"/z\"/><qresource prefix=\"/tr\" lang=\"de\">"
         "<file alias=\"one\">a</file><file>b</file><file alias=\"three\">c</file></qresource>"
         "<qresource prefix=\"/y\"/></RCC>");
    // The dump holds order, languages and aliases, so comparing with it shows that all of them
    // come back. Both removed entries stand between others, so that putting them back at an end
    // would be noticed.
    const QStringList before = dump(*m_model);
    // The caller owns the backup, and restore() puts the entry back into the model.
    std::unique_ptr<EntryBackup> prefix(m_model->removeEntry(m_model->index(1, 0)));
    QVERIFY(prefix);
    QCOMPARE(dump(*m_model), QStringList({"/z", "/y"}));
    prefix->restore();
    QCOMPARE(dump(*m_model), before);

    // Missing on disk: removed without a question.
    const QModelIndex b = m_model->index(1, 0, m_model->index(1, 0));
    std::unique_ptr<EntryBackup> file(m_model->removeEntry(b));
    QVERIFY(file);
    QCOMPARE(m_model->rowCount(m_model->index(1, 0)), 2);
    file->restore();
    QCOMPARE(dump(*m_model), before);
}

// The user is asked before an existing file leaves the list.
void tst_ResourceModel::removeExistingFile()
{
    QVERIFY(writeFile(m_dir.filePath("p/e.png"), "e"));
    load("<RCC><qresource><file>e.png</file></qresource></RCC>");
    const QModelIndex file = m_model->index(0, 0, m_model->index(0, 0));
    {
        // Cancel gives no backup and leaves the model as it was. The block ends this answerer
        // before the next one is created.
        TestLib::DialogAnswerer answerer({"Cancel"});
        QVERIFY(!m_model->removeEntry(file));
        QCOMPARE(answerer.titles, QStringList("Remove File"));
    }
    QCOMPARE(m_model->rowCount(m_model->index(0, 0)), 1);
    QVERIFY(!m_model->dirty());
    TestLib::DialogAnswerer answerer({"OK"});
    std::unique_ptr<EntryBackup> backup(m_model->removeEntry(file));
    QVERIFY(backup);
    QCOMPARE(m_model->rowCount(m_model->index(0, 0)), 0);
    // Removing takes the entry out of the list only; the file stays on disk.
    QVERIFY(QFile::exists(m_dir.filePath("p/e.png")));
}

// A broken file is not replaced by the empty tree it left.
void tst_ResourceModel::brokenReload()
{
    load("<RCC><qresource><file>a.png</file></qresource></RCC>");
    // Makes the model dirty first, to show that the failed reload does not clear the flag.
    m_model->addEmptyPrefix();
    QVERIFY(m_model->dirty());
    const QByteArray broken("<RCC><qresource>");
    QVERIFY(writeFile(m_path, broken));
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // The reload empties the tree and resets views once, yet save() then refuses, so the bytes on
    // disk remain for the user to repair.
    QCOMPARE(m_model->reload(), OpenResult::CannotHandle);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(m_model->dirty());
    QVERIFY(!m_model->save());
    QVERIFY(m_model->dirty());
    QVERIFY(m_model->errorMessage().contains("not overwritten"));
    QCOMPARE(readFile(m_path), broken);
}

void tst_ResourceModel::dragData()
{
    load("<RCC><qresource prefix=\"/img\"><file alias=\"icons/a.png\">a.png</file>"
         "<file>sub/b.png</file></qresource></RCC>");
    const QModelIndex prefix = m_model->index(0, 0);
    // Read back: the order of the attributes is the writer's.
    const auto text = [this](const QModelIndexList &indexes) {
        std::unique_ptr<QMimeData> data(m_model->mimeData(indexes));
        QDomDocument document;
        // No data and unreadable text both become "-", the mark for a selection that cannot be
        // dragged.
        if (!data || !document.setContent(data->text()))
            return QString("-");
        const QDomElement element = document.documentElement();
        // The attribute count shows that nothing but type and file is written.
        return element.tagName() + ' ' + element.attribute("type") + ' '
               + element.attribute("file") + ' ' + QString::number(element.attributes().count());
    };
    // The alias replaces the file name in the resource path; without one the listed name is used.
    // A prefix or two files at once give no drag data.
    QCOMPARE(text({m_model->index(0, 0, prefix)}), QString("resource image :/img/icons/a.png 2"));
    QCOMPARE(text({m_model->index(1, 0, prefix)}), QString("resource image :/img/sub/b.png 2"));
    QCOMPARE(text({prefix}), QString("-"));
    QCOMPARE(text({m_model->index(0, 0, prefix), m_model->index(1, 0, prefix)}), QString("-"));
}

void tst_ResourceModel::imageIcons_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("decodes");
    // The trees show small icons, 16 pixels on the test platform.
    QTest::newRow("small") << png(8, 8, Qt::red) << "8x8 #ff0000" << 1;
    // Scaled to fit 16 by 16 with its proportions kept: 200 * 16 / 300 is 10.67, cut to 10. The
    // 8x8 picture above is not enlarged.
    QTest::newRow("large") << png(300, 200, Qt::blue) << "16x10 #0000ff" << 1;
    // 20 * 16 / 4000 is 0.08, which would leave no width at all, so it is held at one pixel.
    QTest::newRow("tall") << png(20, 4000, Qt::green) << "1x16 #00ff00" << 1;
    // The claimed size is acceptable, so a decode is started and counted, and fails for want of
    // rows. The next one claims 400 million pixels and is turned away on its header, with no
    // decode.
    QTest::newRow("short-data") << pngClaiming(1000, 1000) << "fallback" << 1;
    QTest::newRow("past-budget") << pngClaiming(20000, 20000) << "fallback" << 0;
    QTest::newRow("no-picture") << QByteArray("x") << "fallback" << 0;
}

// One picture under four names is read once, at the size it is shown.
void tst_ResourceModel::imageIcons()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, icon);
    QFETCH(int, decodes);
    const QString path = m_dir.filePath("p/img/pic.png");
    QVERIFY(writeFile(path, image));
    const int before = ImageIconCache::decodeCount();
    // The four entries differ in alias or prefix but name the same path.
    load("<RCC><qresource><file>img/pic.png</file><file alias=\"a.png\">img/pic.png</file>"
         "</qresource><qresource prefix=\"/b\"><file alias=\"b.png\">img/pic.png</file>"
         "<file alias=\"c.png\">img/pic.png</file></qresource></RCC>");
    const QList<QIcon> all = icons();
    QCOMPARE(all.size(), 4);
    QCOMPARE(describe(all.first(), path), icon);
    // Equal cache keys mean that the entries share one icon instead of holding four alike.
    for (const QIcon &other : all)
        QCOMPARE(other.cacheKey(), all.first().cacheKey());
    QCOMPARE(ImageIconCache::decodeCount() - before, decodes);
}

// A reload reads again only what changed on disk.
void tst_ResourceModel::imageIconAfterReload()
{
    const QString path = m_dir.filePath("p/img/pic.png");
    QVERIFY(writeFile(path, png(300, 200, Qt::blue)));
    const QByteArray contents("<RCC><qresource><file>img/pic.png</file></qresource></RCC>");
    load(contents);
    // Taken after load() and still expected to miss the first decode, since the picture is read
    // only when its icon is asked for.
    const int before = ImageIconCache::decodeCount();
    const QIcon first = icons().value(0);
    QCOMPARE(describe(first, path), QString("16x10 #0000ff"));
    // Nothing changed on disk, so even a reset model gets the very same icon back.
    load(contents);
    QCOMPARE(icons().value(0).cacheKey(), first.cacheKey());

    // The new time is set ten seconds ahead because a rewrite this soon could end up with the old
    // time on a file system with coarse time stamps. The file must be open for setFileTime(), and
    // ReadWrite does not truncate it.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(writeFile(path, png(200, 300, Qt::red)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified.addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    load(contents);
    QCOMPARE(describe(icons().value(0), path), QString("10x16 #ff0000"));
    // One decode for the blue picture and one for the red; the reload in between adds none.
    QCOMPARE(ImageIconCache::decodeCount() - before, 2);
}

void tst_ResourceModel::imageIconEntityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

// The picture decoder's XML reader is not reached with too many references.
void tst_ResourceModel::imageIconEntityReferences()
{
    QFETCH(int, references);
    const QString path = m_dir.filePath("p/img/pic.svg");
    QVERIFY(writeFile(path, TestLib::referringSvg(references)));
    const int before = ImageIconCache::decodeCount();
    load("<RCC><qresource><file>img/pic.svg</file></qresource></RCC>");
    const QList<QIcon> all = icons();
    QCOMPARE(all.size(), 1);
    // The limit is known to the test library alone, so the rows can lie on both sides of it. A
    // refused picture must show the generic icon and also leave the counter alone, which proves
    // that the decoder was not started.
    const bool refused = TestLib::entityReferencesRefused(references);
    QCOMPARE(describe(all.first(), path), refused ? QString("fallback") : QString("4x4 #ff0000"));
    QCOMPARE(ImageIconCache::decodeCount() - before, refused ? 0 : 1);
}

void tst_ResourceModel::imageIconOfHostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Read as far as the budget at most, never waited on, and never decoded.
void tst_ResourceModel::imageIconOfHostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    // Named after the data row, so each kind of file has its own path in the shared folder.
    const QString path = m_dir.filePath(QString("p/img/%1.png").arg(QTest::currentDataTag()));
    // Four MiB more than the icon cache may read, so a file of this size cannot be taken in whole
    // within the budget.
    TestLib::HostileFileMaker maker(kind, path, ImageIconCache::byteBudget + 4 * 1024 * 1024);
    QVERIFY(maker.ok());
    const int before = ImageIconCache::decodeCount();
    load(QString("<RCC><qresource><file>img/%1.png</file></qresource></RCC>")
             .arg(QTest::currentDataTag()).toUtf8());
    const QList<QIcon> all = icons();
    QCOMPARE(all.size(), 1);
    QCOMPARE(describe(all.first(), path), QString("fallback"));
    QCOMPARE(ImageIconCache::decodeCount() - before, 0);
}

// Provides main() with an application object for GUI use, which pixmaps and dialogs need. The moc
// file is included below because the class with Q_OBJECT is declared in a source file, not a
// header.
QTEST_MAIN(tst_ResourceModel)

#include "tst_resourcemodel.moc"
