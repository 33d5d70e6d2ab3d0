/*
 * Checks how a text document base class reads and writes files on disk. Most tests put exact bytes
 * into a temporary directory, read them through a minimal subclass, and compare the decoded text
 * with the codec, byte order mark and line ending the document then reports; the write tests go
 * the other way and compare the bytes on disk. The plugin manager and the settings object are set
 * up once and shared, so a test that changes a setting relies on the cleanup step to remove it
 * again.
 */
#include <testlib/hostilefiles.h>

#include <core/basetextdocument.h>
#include <core/editormanager/editormanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;
using Utils::TextFileFormat;

// Lets the enum travel in a QVariant, which the data tables need for addColumn() and QFETCH.
Q_DECLARE_METATYPE(Utils::TextFileFormat::LineTerminationMode)

// The least a text document needs to be created.
class TextDocument : public BaseTextDocument
{
public:
    // These overrides do no work: the tests call read() and write() of the base class directly.
    bool save(QString *, const QString &, bool) override { return false; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }
};

// Qt Test runs the private slots. A slot ending in _data fills the table for the slot of the same
// name, which then runs once per row.
class tst_BaseTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void defaultCodec_data();
    void defaultCodec();
    void newDocumentFormat();
    void readDetectsFormat_data();
    void readDetectsFormat();
    void decodingErrorClearsOnNextGoodRead_data();
    void decodingErrorClearsOnNextGoodRead();
    void switchUtf8BomToggles();
    void readFailure();
    void hostileFile_data();
    void hostileFile();
    void writeUsesGivenFormat_data();
    void writeUsesGivenFormat();
    void writeFailure();

private:
    QString writeBytes(const QString &name, const QByteArray &bytes);
    QByteArray contents(const QString &path);

    // Deleted with its contents when the test object goes. Rows of one test may reuse a file name,
    // because opening with WriteOnly truncates what the row before left.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    // Created in initTestCase() and handed to the plugin manager; this class keeps the pointer to
    // change settings and does not delete it.
    QSettings *m_settings = nullptr;
};

// Returns the full path, or an empty string if the file could not be opened or was written only in
// part, so callers check for an empty path first. The file is closed when the QFile goes out of
// scope.
QString tst_BaseTextDocument::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Opens without the Text flag, so CR LF pairs arrive unchanged on Windows too. A file that can't
// be opened gives the same empty result as an empty one.
QByteArray tst_BaseTextDocument::contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_BaseTextDocument::initTestCase()
{
    // Sends QStandardPaths to test locations, so that the run does not touch the user's real
    // configuration. It comes first so that later path lookups already see it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    m_settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    PluginManager::setSettings(m_settings);
}

// Runs after each data row as well as after plain tests. Without it the encoding stored by one row
// of defaultCodec() would still be there for the documents created next.
void tst_BaseTextDocument::cleanup()
{
    m_settings->remove("General/DefaultFileEncoding");
}

void tst_BaseTextDocument::defaultCodec_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QByteArray>("codec");

    // An invalid QVariant stands for "nothing stored"; the test then leaves the key alone.
    QTest::newRow("no-setting") << QVariant() << QByteArray("UTF-8");
    QTest::newRow("latin1") << QVariant(QByteArray("ISO-8859-1")) << QByteArray("ISO-8859-1");
    // A codec reports its canonical name, so looking up "latin1" is expected to give "ISO-8859-1".
    QTest::newRow("alias") << QVariant(QByteArray("latin1")) << QByteArray("ISO-8859-1");
    // A name no codec answers to must fall back to UTF-8 and not leave the document without a
    // codec.
    QTest::newRow("unknown-name") << QVariant(QByteArray("no-such-codec")) << QByteArray("UTF-8");
}

void tst_BaseTextDocument::defaultCodec()
{
    QFETCH(QVariant, setting);
    QFETCH(QByteArray, codec);

    if (setting.isValid())
        m_settings->setValue("General/DefaultFileEncoding", setting);
    // Created only after the setting is stored, so that its constructor can already pick it up.
    TextDocument document;
    QVERIFY(document.codec());
    QCOMPARE(document.codec()->name(), codec);
    QCOMPARE(document.format().codec, document.codec());
}

void tst_BaseTextDocument::newDocumentFormat()
{
    const TextDocument document;
    const TextFileFormat format = document.format();
    QCOMPARE(format.lineTerminationMode, TextFileFormat::NativeLineTerminator);
    QVERIFY(!format.hasUtf8Bom);
    QVERIFY(!document.hasDecodingError());
    QVERIFY(document.decodingErrorSample().isEmpty());
    QVERIFY(document.supportsUtf8Bom());
}

void tst_BaseTextDocument::readDetectsFormat_data()
{
    QTest::addColumn<QByteArray>("documentCodec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("hasUtf8Bom");
    QTest::addColumn<TextFileFormat::LineTerminationMode>("mode");

    const auto lf = TextFileFormat::LFLineTerminator;
    const auto crlf = TextFileFormat::CRLFLineTerminator;
    // The literal is split before "e" because a hex escape takes all hex digits that follow:
    // "\x9fe" would be one escape, not a byte and a letter. C3 BC and C3 9F are the two umlaut
    // letters in UTF-8; Latin-1 writes them as FC and DF.
    const QString umlauts = QString::fromUtf8("gr\xc3\xbc\xc3\x9f" "e\n");
    // The mark EF BB BF wins over the codec set on the document, switches it to UTF-8 and is left
    // out of the text.
    QTest::newRow("bom-overrides-latin1")
        << QByteArray("ISO-8859-1") << QByteArray("\xef\xbb\xbf" "gr\xc3\xbc\xc3\x9f" "e\n")
        << umlauts << QByteArray("UTF-8") << true << lf;
    QTest::newRow("document-codec-without-bom")
        << QByteArray("ISO-8859-1") << QByteArray("gr\xfc\xdf" "e\n")
        << umlauts << QByteArray("ISO-8859-1") << false << lf;
    QTest::newRow("crlf-drops-carriage-returns")
        << QByteArray("UTF-8") << QByteArray("a\r\nb\r\n") << QString("a\nb\n")
        << QByteArray("UTF-8") << false << crlf;
    // The host's convention: CR LF on Windows, LF elsewhere.
    QTest::newRow("no-line-feed-native")
        << QByteArray("UTF-8") << QByteArray("abc") << QString("abc")
        << QByteArray("UTF-8") << false << TextFileFormat::NativeLineTerminator;
}

void tst_BaseTextDocument::readDetectsFormat()
{
    QFETCH(QByteArray, documentCodec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(bool, hasUtf8Bom);
    QFETCH(TextFileFormat::LineTerminationMode, mode);

    const QString path = writeBytes("read.txt", bytes);
    QVERIFY(!path.isEmpty());
    TextDocument document;
    // Set before reading, since this codec decodes the bytes when no byte order mark says
    // otherwise.
    document.setCodec(QTextCodec::codecForName(documentCodec));
    QStringList pieces;
    QString error;
    QCOMPARE(document.read(path, &pieces, &error), TextFileFormat::ReadSuccess);
    // Joined before comparing, so the test does not depend on how read() divides the text into
    // pieces.
    QCOMPARE(pieces.join(QString()), text);
    QCOMPARE(document.codec()->name(), codec);
    QCOMPARE(document.format().hasUtf8Bom, hasUtf8Bom);
    QCOMPARE(document.format().lineTerminationMode, mode);
    QVERIFY(!document.hasDecodingError());
}

// The rows choose between the two read() overloads: one fills a string list, the other passes
// chunks to a callback.
void tst_BaseTextDocument::decodingErrorClearsOnNextGoodRead_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("list") << false;
    QTest::newRow("chunked") << true;
}

void tst_BaseTextDocument::decodingErrorClearsOnNextGoodRead()
{
    QFETCH(bool, chunked);
    // Leading text keeps FF FE from reading as a UTF-16 byte order mark.
    const QString bad = writeBytes("bad.txt", "ok\n\xff\xfe\xfd broken\n");
    const QString good = writeBytes("good.txt", "fine\n");
    QVERIFY(!bad.isEmpty() && !good.isEmpty());
    TextDocument document;
    document.setCodec(QTextCodec::codecForName("UTF-8"));
    QString text;
    QString error;
    // Both reads use the same document, so a leftover error state would show. Text and message are
    // cleared first, so that what is compared comes from the latest read.
    const auto read = [&](const QString &path) {
        text.clear();
        error.clear();
        if (chunked)
            return document.read(path, [&text](const QString &chunk) { text += chunk; }, &error);
        QStringList pieces;
        const TextFileFormat::ReadResult result = document.read(path, &pieces, &error);
        text = pieces.join(QString());
        return result;
    };

    QCOMPARE(read(bad), TextFileFormat::ReadEncodingError);
    QCOMPARE(error, QString("An encoding error was encountered."));
    QVERIFY(document.hasDecodingError());
    // For this file of 14 bytes the sample is the whole content, undecoded.
    QCOMPARE(document.decodingErrorSample(), contents(bad));
    QVERIFY(text.startsWith("ok\n"));  // the text still arrives

    QCOMPARE(read(good), TextFileFormat::ReadSuccess);
    QVERIFY(!document.hasDecodingError());
    QVERIFY(document.decodingErrorSample().isEmpty());
    QCOMPARE(text, QString("fine\n"));
}

// Two switches bring back the state found on reading; the codec stays UTF-8 throughout.
void tst_BaseTextDocument::switchUtf8BomToggles()
{
    const QString path = writeBytes("bom.txt", "\xef\xbb\xbf" "a\n");
    QVERIFY(!path.isEmpty());
    TextDocument document;
    QStringList pieces;
    QString error;
    QCOMPARE(document.read(path, &pieces, &error), TextFileFormat::ReadSuccess);
    QVERIFY(document.format().hasUtf8Bom);
    document.switchUtf8Bom();
    QVERIFY(!document.format().hasUtf8Bom);
    document.switchUtf8Bom();
    QVERIFY(document.format().hasUtf8Bom);
    QCOMPARE(document.codec()->name(), QByteArray("UTF-8"));
}

void tst_BaseTextDocument::readFailure()
{
    TextDocument document;
    QStringList pieces;
    QString error;
    QCOMPARE(document.read(m_dir.filePath("missing.txt"), &pieces, &error),
             TextFileFormat::ReadIOError);
    QVERIFY(!error.isEmpty());
    // A file that can't be opened is an I/O error and must not count as a decoding error.
    QVERIFY(!document.hasDecodingError());
}

void tst_BaseTextDocument::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Opened, dropped or reloaded, a document may be anything a folder holds.
// Beyond the editors' limit it is not read; both ways of reading say why.
void tst_BaseTextDocument::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    // The row's tag goes into the name, so that each kind gets a path of its own.
    const QString path = m_dir.filePath(QString("hostile-%1.txt").arg(QTest::currentDataTag()));
    const qint64 limit = Core::EditorManager::maxTextFileSize();
    // Held until the function returns, so that it spans both reads below.
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());

    TextDocument document;
    QStringList pieces;
    QString error;
    const TextFileFormat::ReadResult whole = document.read(path, &pieces, &error);
    qint64 received = 0;
    QString chunkError;
    const TextFileFormat::ReadResult chunked = document.read(
            path, [&received](const QString &chunk) { received += chunk.size(); }, &chunkError);
    // The size depends on timing here, so either outcome is accepted: a refusal, or text no longer
    // than the limit.
    if (kind == TestLib::HostileFile::Growing) {
        // Read before it passed the limit, it gives no more than the limit.
        QVERIFY(whole == TextFileFormat::ReadIOError || pieces.join(QString()).size() <= limit);
        QVERIFY(chunked == TextFileFormat::ReadIOError || received <= limit);
        return;
    }
    // The other kinds must be refused by both overloads with the same message, and without
    // delivering any text.
    const QString expected = TestLib::hostileFileRefusal(kind, path, limit);
    QCOMPARE(whole, TextFileFormat::ReadIOError);
    QCOMPARE(error, expected);
    QVERIFY(pieces.isEmpty());
    QCOMPARE(chunked, TextFileFormat::ReadIOError);
    QCOMPARE(chunkError, expected);
    QCOMPARE(received, qint64(0));
}

void tst_BaseTextDocument::writeUsesGivenFormat_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("hasUtf8Bom");
    QTest::addColumn<TextFileFormat::LineTerminationMode>("mode");
    QTest::addColumn<QByteArray>("bytes");

    const auto lf = TextFileFormat::LFLineTerminator;
    const auto crlf = TextFileFormat::CRLFLineTerminator;
    // Only the line feed inside the text becomes CR LF. The text ends in "x" without a line break,
    // and none may be added.
    QTest::newRow("utf8-bom-crlf") << QByteArray("UTF-8") << true << crlf
                                   << QByteArray("\xef\xbb\xbf" "gr\xc3\xbc\xc3\x9f" "e\r\nx");
    QTest::newRow("utf8-lf") << QByteArray("UTF-8") << false << lf
                             << QByteArray("gr\xc3\xbc\xc3\x9f" "e\nx");
    // The flag asks for a UTF-8 mark, which has no place in Latin-1 output, so the bytes start
    // with "gr".
    QTest::newRow("latin1-ignores-bom-flag") << QByteArray("ISO-8859-1") << true << lf
                                             << QByteArray("gr\xfc\xdf" "e\nx");
}

void tst_BaseTextDocument::writeUsesGivenFormat()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, hasUtf8Bom);
    QFETCH(TextFileFormat::LineTerminationMode, mode);
    QFETCH(QByteArray, bytes);

    TextDocument document;
    // Deliberately differs from the codecs in the rows: if write() used the document's codec, the
    // bytes would not match.
    document.setCodec(QTextCodec::codecForName("UTF-16"));
    TextFileFormat format;
    format.codec = QTextCodec::codecForName(codec);
    format.hasUtf8Bom = hasUtf8Bom;
    format.lineTerminationMode = mode;
    const QString path = m_dir.filePath("written.txt");
    QString error;
    QVERIFY2(document.write(path, format, QString::fromUtf8("gr\xc3\xbc\xc3\x9f" "e\nx"), &error),
             qPrintable(error));
    QCOMPARE(contents(path), bytes);
    // The document's own format is not the one written with.
    QCOMPARE(document.codec()->name(), QByteArray("UTF-16"));
}

void tst_BaseTextDocument::writeFailure()
{
    TextDocument document;
    // The parent folder does not exist, and write() is expected to fail with a message and not to
    // create the path.
    const QString path = m_dir.filePath("no-such-folder/out.txt");
    QString error;
    QVERIFY(!document.write(path, document.format(), "text", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// No GUI application is created, so nothing in this test may use widgets.
QTEST_GUILESS_MAIN(tst_BaseTextDocument)

#include "tst_basetextdocument.moc"
