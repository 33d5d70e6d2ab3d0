/*
 * Checks how TextFileFormat detects, reads and writes text files, using byte sequences written to
 * a temporary directory. Most tests store a row's data, read it with UTF-8 as the fallback codec,
 * and compare the text and the detected format; several then write the text back through that same
 * format and compare bytes. Sizes are chosen around the 65536-byte chunk so that line ends and
 * multi-byte characters fall across a cut. The remaining tests cover failures: undecodable bytes,
 * size limits, paths that can't be opened, and special files supplied by TestLib. The directory
 * and the codec are shared, so initTestCase has to succeed first.
 */
#include <testlib/hostilefiles.h>

#include <utils/textfileformat.h>

#include <QTextCodec>
#include <QtTest>

#include <cerrno>

using namespace Utils;

// QTest::addColumn and QFETCH store values in QVariant, which needs the enum to be a known
// metatype.
Q_DECLARE_METATYPE(Utils::TextFileFormat::LineTerminationMode)

static const int chunkSize = 65536;
// Decides which UTF-16 and UTF-32 rows can expect their exact bytes back after writing.
static const bool littleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// Builds the bytes by hand rather than with a codec, so the expected data doesn't depend on the
// conversion being tested. The mark comes first: "a" in little endian gives ff fe 61 00. A
// character beyond the BMP is already two QChars and needs no special handling.
static QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray result = bigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        result.append(bigEndian ? high : low);
        result.append(bigEndian ? low : high);
    }
    return result;
}

static QByteArray utf32(const QString &text, bool bigEndian)
{
    // The length is given explicitly because the mark contains NUL bytes, at which the plain
    // QByteArray constructor would stop.
    QByteArray result = bigEndian ? QByteArray("\0\0\xfe\xff", 4) : QByteArray("\xff\xfe\0\0", 4);
    // toUcs4 joins surrogate pairs, so U+1D11E becomes one unit, 1e d1 01 00 in little endian, and
    // not two.
    for (const uint u : text.toUcs4()) {
        QByteArray unit(4, '\0');
        for (int i = 0; i < 4; ++i)
            unit[bigEndian ? 3 - i : i] = char((u >> (8 * i)) & 0xff);
        result += unit;
    }
    return result;
}

class tst_TextFileFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void detect_data();
    void detect();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void lineEnds_data();
    void lineEnds();
    void lineEndsAtChunkBoundary_data();
    void lineEndsAtChunkBoundary();
    void chunkBoundary_data();
    void chunkBoundary();
    void encodingErrors_data();
    void encodingErrors();
    void readFileUTF8_data();
    void readFileUTF8();
    void readFileUTF8Maximum_data();
    void readFileUTF8Maximum();
    void readErrors();
    void writeErrors();
    void defaultCodec();
    void hostileFile_data();
    void hostileFile();

private:
    // For tests that look at the result code and the text but not at the message, which is dropped
    // here.
    TextFileFormat::ReadResult read(const QString &path, QString *text, TextFileFormat *format)
    {
        QString error;
        return TextFileFormat::readFile(path, m_utf8, text, format, &error);
    }
    QString writeData(const QByteArray &data, const QString &name = "in.txt");
    QByteArray contents(const QString &fileName);

    // Shared by the whole run and removed with its contents when the test object is destroyed.
    // Rows reuse names such as in.txt and out.txt, so a later row overwrites the files of an
    // earlier one.
    QTemporaryDir m_dir;
    // Set in initTestCase. Qt owns the codec, so it must not be deleted here.
    const QTextCodec *m_utf8 = nullptr;
};

void tst_TextFileFormat::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_utf8 = QTextCodec::codecForName("UTF-8");
}

// Replaces any earlier content of the file and returns its full path. The QFile is destroyed on
// return, which flushes and closes it before the caller reads the path. A failure aborts the run
// through qFatal, since QVERIFY returns without a value and can't be used in a function that
// returns a string.
QString tst_TextFileFormat::writeData(const QByteArray &data, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write test data");
    return path;
}

// A file that can't be opened gives an empty array, just as an empty file does, so a comparison
// with non-empty data catches both.
QByteArray tst_TextFileFormat::contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_TextFileFormat::detect_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("hasUtf8Bom");
    QTest::addColumn<TextFileFormat::LineTerminationMode>("mode");

    const auto lf = TextFileFormat::LFLineTerminator;
    const auto crlf = TextFileFormat::CRLFLineTerminator;
    const auto native = TextFileFormat::NativeLineTerminator;
    QTest::newRow("empty") << QByteArray() << QByteArray() << false << native;
    // The mode depends on a line feed; a CR alone leaves it at native.
    QTest::newRow("no-line-feed") << QByteArray("abc\r") << QByteArray() << false << native;
    // The first line feed decides. Here it follows "b", so the later CR LF doesn't change the
    // mode; the next row has the two in the opposite order.
    QTest::newRow("lf") << QByteArray("a\r\rb\nc\r\n") << QByteArray() << false << lf;
    QTest::newRow("crlf") << QByteArray("a\r\nb\n") << QByteArray() << false << crlf;
    QTest::newRow("lf-first") << QByteArray("\na\r\n") << QByteArray() << false << lf;
    // The literal is split because a hex escape takes every hex digit that follows: "\xbfa" would
    // be read as one character.
    QTest::newRow("utf8-bom") << QByteArray("\xef\xbb\xbf" "a\r\n") << QByteArray("UTF-8") << true << crlf;
    QTest::newRow("utf16-le") << QByteArray("\xff\xfe" "a\0", 4) << QByteArray("UTF-16") << false << native;
    QTest::newRow("utf16-be") << QByteArray("\xfe\xff\0a", 4) << QByteArray("UTF-16") << false << native;
    // Detection compares bytes, not characters. In UTF-16 the line end is 0d 00 0a 00, so the byte
    // before 0a is 00 and not CR.
    QTest::newRow("utf16-crlf-seen-as-lf") << utf16("a\r\n", false) << QByteArray("UTF-16") << false << lf;
    QTest::newRow("utf32-le") << QByteArray("\xff\xfe\0\0", 4) << QByteArray("UTF-32") << false << native;
    QTest::newRow("utf32-be") << QByteArray("\0\0\xfe\xff", 4) << QByteArray("UTF-32") << false << native;
    // A UTF-16 mark followed by a NUL character has the same four bytes as the UTF-32 mark, ff fe
    // 00 00. The longer mark wins, so this is reported as UTF-32.
    QTest::newRow("utf16-le-nul-seen-as-utf32") << QByteArray("\xff\xfe\0\0a\0", 6)
                                                << QByteArray("UTF-32") << false << native;
    // Two of the three bytes are not a mark, so no codec is set.
    QTest::newRow("short-utf8-bom") << QByteArray("\xef\xbb") << QByteArray() << false << native;
}

void tst_TextFileFormat::detect()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, codec);
    QFETCH(bool, hasUtf8Bom);
    QFETCH(TextFileFormat::LineTerminationMode, mode);

    const TextFileFormat format = TextFileFormat::detect(data);
    // Without a mark the codec is null, which the rows express as an empty name.
    QCOMPARE(format.codec ? format.codec->name() : QByteArray(), codec);
    QCOMPARE(format.hasUtf8Bom, hasUtf8Bom);
    QCOMPARE(format.lineTerminationMode, mode);
}

void tst_TextFileFormat::byteOrderMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("hasUtf8Bom");
    QTest::addColumn<bool>("hostOrder");

    const QString text = QString::fromUtf8("grüße\nwelt € \xf0\x9d\x84\x9e\n");
    // Leaves out U+1D11E, so a failure with surrogate pairs shows in the beyond-bmp rows alone.
    const QString bmpText = QString::fromUtf8("grüße\nwelt €\n");
    QTest::newRow("utf8-bom") << text << QByteArray("\xef\xbb\xbf") + text.toUtf8() << QByteArray("UTF-8")
                              << true << true;
    // The codec comes from the caller here, not from a mark. Byte order plays no part in UTF-8, so
    // hostOrder is true on either kind of host and the written bytes are compared.
    QTest::newRow("utf8-no-bom") << text << text.toUtf8() << QByteArray("UTF-8") << false << true;
    QTest::newRow("utf16-le") << text << utf16(text, false) << QByteArray("UTF-16") << false
                              << littleEndianHost;
    QTest::newRow("utf16-be") << text << utf16(text, true) << QByteArray("UTF-16") << false
                              << !littleEndianHost;
    QTest::newRow("utf32-le") << bmpText << utf32(bmpText, false) << QByteArray("UTF-32") << false
                              << littleEndianHost;
    QTest::newRow("utf32-be") << bmpText << utf32(bmpText, true) << QByteArray("UTF-32") << false
                              << !littleEndianHost;
    QTest::newRow("utf32-le-beyond-bmp") << text << utf32(text, false) << QByteArray("UTF-32")
                                         << false << littleEndianHost;
    QTest::newRow("utf32-be-beyond-bmp") << text << utf32(text, true) << QByteArray("UTF-32")
                                         << false << !littleEndianHost;
}

void tst_TextFileFormat::byteOrderMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, codec);
    QFETCH(bool, hasUtf8Bom);
    QFETCH(bool, hostOrder);

    const QString path = writeData(data);
    QString plainText;
    TextFileFormat format;
    QString error;
    QCOMPARE(read(path, &plainText, &format), TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, text);
    QCOMPARE(format.codec->name(), codec);
    QCOMPARE(format.hasUtf8Bom, hasUtf8Bom);

    const QString out = m_dir.filePath("out.txt");
    QVERIFY2(format.writeFile(out, plainText, &error), qPrintable(error));
    // Without a record of the byte order, UTF-16 and UTF-32 are written in the host's.
    if (hostOrder)
        QCOMPARE(contents(out), data);
    // A fresh format makes sure the codec and the mark are found in the written file and not left
    // from the first read. This second read also covers the rows whose byte order differs from the
    // host's, where the bytes can't be compared.
    TextFileFormat again;
    QCOMPARE(read(out, &plainText, &again), TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, text);
    QCOMPARE(again.codec->name(), codec);
    QCOMPARE(again.hasUtf8Bom, hasUtf8Bom);
}

void tst_TextFileFormat::lineEnds_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextFileFormat::LineTerminationMode>("mode");

    QTest::newRow("crlf") << QByteArray("a\r\nb\r\nc\r\n") << "a\nb\nc\n" << TextFileFormat::CRLFLineTerminator;
    QTest::newRow("crlf-stray-cr") << QByteArray("a\r\nb\rc\r\n") << "a\nb\rc\n"
                                   << TextFileFormat::CRLFLineTerminator;
    // Only the CR directly before the line feed belongs to the line end; the one before it stays
    // in the text.
    QTest::newRow("crlf-cr-before-line-end") << QByteArray("a\r\r\nb\r\n") << "a\r\nb\n"
                                             << TextFileFormat::CRLFLineTerminator;
    // Neither CR is followed by a line feed, so both are kept at the end of the file.
    QTest::newRow("crlf-cr-at-end") << QByteArray("a\r\nb\r\r") << "a\nb\r\r"
                                    << TextFileFormat::CRLFLineTerminator;
    // In LF mode nothing is removed, not even the CR of a later CR LF.
    QTest::newRow("lf-keeps-cr") << QByteArray("a\nb\rc\r\n") << "a\nb\rc\r\n" << TextFileFormat::LFLineTerminator;
    QTest::newRow("lf-cr-at-end") << QByteArray("a\nb\r") << "a\nb\r" << TextFileFormat::LFLineTerminator;
    QTest::newRow("no-line-feed") << QByteArray("abc") << "abc" << TextFileFormat::NativeLineTerminator;
}

void tst_TextFileFormat::lineEnds()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(TextFileFormat::LineTerminationMode, mode);

    const QString path = writeData(data);
    QString plainText;
    TextFileFormat format;
    QString error;
    QCOMPARE(read(path, &plainText, &format), TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, text);
    QCOMPARE(format.lineTerminationMode, mode);

    QVERIFY2(format.writeFile(path, plainText, &error), qPrintable(error));
    // In CRLF mode each line feed gains a CR, including one that already follows a CR: "a\r\nb\n"
    // becomes "a\r\r\nb\r\n", the row's input. The native row has no line feed, so its result is
    // the same on every platform.
    QByteArray expected = text.toUtf8();
    if (mode == TextFileFormat::CRLFLineTerminator)
        expected.replace("\n", "\r\n");
    QCOMPARE(contents(path), expected);
}

void tst_TextFileFormat::lineEndsAtChunkBoundary_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("textTail");

    // The tails follow a CR that is the last byte of the first chunk.
    QTest::newRow("split-crlf") << QByteArray("\nb\r\n") << "\nb\n";
    QTest::newRow("lone-cr") << QByteArray("b\r\n") << "\rb\n";
    // The CR at the cut is text, and the one that opens the second chunk belongs to the line end.
    QTest::newRow("lone-cr-before-crlf") << QByteArray("\r\nb") << "\r\nb";
    // No chunk follows to settle what the CR belongs to, so it must be delivered when the file
    // ends.
    QTest::newRow("lone-cr-ends-file") << QByteArray() << "\r";
}

// A CR LF is one line end wherever the chunks are cut, and any other CR is
// text that is written back as it was read.
void tst_TextFileFormat::lineEndsAtChunkBoundary()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, textTail);

    // The pieces before the tail add up to one chunk: 3 + (65536 - 4) + 1 = 65536, which puts the
    // CR at offset 65535. The leading "a\r\n" sets the CRLF mode before the cut is reached.
    const QByteArray data = "a\r\n" + QByteArray(chunkSize - 4, 'x') + '\r' + tail;
    const QString text = "a\n" + QString(chunkSize - 4, 'x') + textTail;
    const QString path = writeData(data);
    QString plainText;
    QStringList chunks;
    QString received;
    TextFileFormat format;
    QString error;
    QCOMPARE(read(path, &plainText, &format), TextFileFormat::ReadSuccess);
    QCOMPARE(format.lineTerminationMode, TextFileFormat::CRLFLineTerminator);
    QCOMPARE(plainText, text);
    QCOMPARE(TextFileFormat::readFile(path, m_utf8, &chunks, &format, &error),
             TextFileFormat::ReadSuccess);
    // Joined before comparing, because a CR may be handed over in either chunk as long as the
    // whole text is right.
    QCOMPARE(chunks.join(QString()), text);
    QCOMPARE(TextFileFormat::readFileInChunks(
                     path, m_utf8, [&received](const QString &chunk) { received += chunk; },
                     &format, &error),
             TextFileFormat::ReadSuccess);
    QCOMPARE(received, text);

    const QString out = m_dir.filePath("out.txt");
    QVERIFY2(format.writeFile(out, plainText, &error), qPrintable(error));
    QCOMPARE(contents(out), data);
}

void tst_TextFileFormat::chunkBoundary_data()
{
    QTest::addColumn<QString>("character");

    QTest::newRow("two-bytes") << QString::fromUtf8("é");
    QTest::newRow("three-bytes") << QString::fromUtf8("€");
    // This one is also a surrogate pair, so it takes two QChars in the decoded text.
    QTest::newRow("four-bytes") << QString::fromUtf8("\xf0\x9d\x84\x9e");
}

void tst_TextFileFormat::chunkBoundary()
{
    QFETCH(QString, character);

    // The character starts on the last byte of the first chunk.
    const QString text = QString(chunkSize - 1, 'a') + character + "tail";
    const QString path = writeData(text.toUtf8());
    QString plainText;
    QStringList chunks;
    TextFileFormat format;
    QString error;
    QCOMPARE(read(path, &plainText, &format), TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, text);
    QCOMPARE(TextFileFormat::readFile(path, m_utf8, &chunks, &format, &error), TextFileFormat::ReadSuccess);
    // The whole character belongs to the first string although its last bytes lie past the cut,
    // and the second string starts with "tail". Holding the incomplete bytes back for the next
    // chunk would put the character in the second string.
    QCOMPARE(chunks, QStringList({QString(chunkSize - 1, 'a') + character, "tail"}));
}

void tst_TextFileFormat::encodingErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    // The sample runs from the start of the file to the first line feed at offset 16384 or later,
    // without that line feed, or to the end of the data if there is none.
    QTest::addColumn<int>("sampleSize");

    QByteArray latin1 = QByteArray(16000, 'x') + "\ngr\xfc\xdf" "e " + QByteArray(500, 'y') + "\n"
                        + QByteArray(100, 'z') + "\n";
    // The line feed at offset 16000 comes too early to end the sample. The next is at 16000 + 1 +
    // 6 + 500 = 16507, so the line of "z" is left out.
    QTest::newRow("latin1") << latin1 << 16000 + 1 + 6 + 500;
    QTest::newRow("latin1-no-line-feed-late") << QByteArray("gr\xfc\xdf" "e\n") + QByteArray(20000, 'x')
                                              << 6 + 20000;
    // This line feed sits at offset 16383, one short, so the sample goes on to the one at 16485.
    QTest::newRow("line-feed-just-before-16384")
            << QByteArray(16383, 'x') + "\n\xfc" + QByteArray(100, 'y') + "\nz" << 16383 + 1 + 1 + 100;
    // The data ends after two bytes of a three-byte character, which counts as an error and not as
    // text to be ignored.
    QTest::newRow("cut-in-character") << QByteArray("abc\xe2\x82") << 5;
    // The first chunk decodes without error, yet the sample still begins at the start of the file
    // and spans both chunks.
    QTest::newRow("bad-in-second-chunk") << QByteArray(chunkSize, 'a') + "\xff" << chunkSize + 1;
}

void tst_TextFileFormat::encodingErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(int, sampleSize);

    const QString path = writeData(data);
    QString plainText;
    TextFileFormat format;
    QString error;
    // Filled beforehand so that the comparison fails if the sample isn't replaced.
    QByteArray sample = "stale";
    QCOMPARE(TextFileFormat::readFile(path, m_utf8, &plainText, &format, &error, &sample),
             TextFileFormat::ReadEncodingError);
    QCOMPARE(error, QString("An encoding error was encountered."));
    QCOMPARE(sample, data.left(sampleSize));
    // What could be decoded is still there.
    QVERIFY(plainText.startsWith(QString::fromLatin1(data.left(2))));
}

void tst_TextFileFormat::readFileUTF8_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("result");

    // The mark is removed but CR LF is kept, unlike in readFile, which turns it into "\n".
    QTest::newRow("utf8-bom") << QByteArray("\xef\xbb\xbf" "a\r\nb\xc3\xa9") << QByteArray("a\r\nb\xc3\xa9");
    QTest::newRow("utf8") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("utf16") << utf16(QString::fromUtf8("grüße\n"), false) << QByteArray("gr\xc3\xbc\xc3\x9f" "e\n");
    // Bytes that aren't valid UTF-8 are passed through with ReadSuccess, where readFile reports an
    // encoding error for such data.
    QTest::newRow("bad-bytes-unchanged") << QByteArray("gr\xfc\n") << QByteArray("gr\xfc\n");
}

void tst_TextFileFormat::readFileUTF8()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, result);

    const QString path = writeData(data);
    QByteArray plainText;
    QString error;
    QCOMPARE(TextFileFormat::readFileUTF8(path, m_utf8, &plainText, &error), TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, result);
}

void tst_TextFileFormat::readFileUTF8Maximum_data()
{
    QTest::addColumn<QByteArray>("data");
    // Stored as int because no metatype is declared for ReadResult.
    QTest::addColumn<int>("result");
    // The mark's 3 bytes and 7 digits make exactly the 10 bytes allowed; the next row has 11.
    QTest::newRow("at-the-maximum") << QByteArray("\xef\xbb\xbf" "1234567") << int(TextFileFormat::ReadSuccess);
    QTest::newRow("one-past") << QByteArray("\xef\xbb\xbf" "12345678") << int(TextFileFormat::ReadTooLargeError);
}

// The maximum counts the bytes of the file, a byte order mark among them.
void tst_TextFileFormat::readFileUTF8Maximum()
{
    QFETCH(QByteArray, data);
    QFETCH(int, result);

    const QString path = writeData(data);
    // A refused read must leave the caller's buffer alone, which an initially empty one couldn't
    // show.
    QByteArray plainText("unchanged");
    QString error;
    QCOMPARE(int(TextFileFormat::readFileUTF8(path, m_utf8, &plainText, &error, 10)), result);
    if (result == TextFileFormat::ReadSuccess) {
        QCOMPARE(plainText, data.mid(3));
        return;
    }
    QCOMPARE(plainText, QByteArray("unchanged"));
    QCOMPARE(error, QString("Cannot read %1: it is larger than 10 bytes")
                        .arg(QDir::toNativeSeparators(path)));
}

void tst_TextFileFormat::readErrors()
{
    const QString missing = m_dir.filePath("missing.txt");
    // The system's text for ENOENT differs between platforms, so it is looked up and not spelled
    // out.
    const QString expected = QString("Cannot open %1 for reading: %2")
                                 .arg(QDir::toNativeSeparators(missing), qt_error_string(ENOENT));
    QString plainText;
    TextFileFormat format;
    QString error;
    QCOMPARE(TextFileFormat::readFile(missing, m_utf8, &plainText, &format, &error), TextFileFormat::ReadIOError);
    QCOMPARE(error, expected);
    QByteArray bytes;
    // Otherwise the message of the first call would satisfy the second comparison.
    error.clear();
    QCOMPARE(TextFileFormat::readFileUTF8(missing, m_utf8, &bytes, &error), TextFileFormat::ReadIOError);
    QCOMPARE(error, expected);
}

void tst_TextFileFormat::writeErrors()
{
    const QString noCodecPath = m_dir.filePath("nocodec.txt");
    TextFileFormat noCodec;
    QString error;
    // Has to be announced before the call that prints it; QtTest also fails the test if the
    // message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"codec\".*"));
    QVERIFY(!noCodec.writeFile(noCodecPath, "x", &error));
    // The codec is checked before the file is created, so a rejected write leaves nothing behind.
    QVERIFY(!QFileInfo::exists(noCodecPath));

    // The parent directory doesn't exist, and writeFile doesn't create it.
    const QString path = m_dir.filePath("missing/out.txt");
    TextFileFormat format;
    format.codec = m_utf8;
    QVERIFY(!format.writeFile(path, "x", &error));
    QCOMPARE(error, QString("Cannot create file %1: %2")
                        .arg(QDir::toNativeSeparators(path), qt_error_string(ENOENT)));
}

// A file without a byte order mark is read with the caller's codec, and a
// byte order mark is written only in UTF-8.
void tst_TextFileFormat::defaultCodec()
{
    const QTextCodec *cyrillic = QTextCodec::codecForName("windows-1251");
    QVERIFY(cyrillic);
    const QString text = QString::fromUtf8("привет\n");
    const QString path = writeData(cyrillic->fromUnicode(text));
    QString plainText;
    TextFileFormat format;
    QString error;
    QByteArray sample = "stale";
    QCOMPARE(TextFileFormat::readFile(path, cyrillic, &plainText, &format, &error, &sample),
             TextFileFormat::ReadSuccess);
    QCOMPARE(plainText, text);
    // The format refers to the very codec object the caller passed, not to one looked up again.
    QCOMPARE(format.codec, cyrillic);
    // Success empties the sample, so old content can't be taken for undecodable bytes.
    QVERIFY(sample.isEmpty());

    TextFileFormat utf16;
    utf16.codec = QTextCodec::codecForName("UTF-16LE");
    // Set on purpose with a codec other than UTF-8: the flag must then have no effect on the
    // output.
    utf16.hasUtf8Bom = true;
    utf16.lineTerminationMode = TextFileFormat::LFLineTerminator;
    const QString out = m_dir.filePath("utf16.txt");
    QVERIFY2(utf16.writeFile(out, "a", &error), qPrintable(error));
    QCOMPARE(contents(out), utf16.codec->fromUnicode("a"));
    QVERIFY(!contents(out).startsWith("\xef\xbb\xbf"));
}

void tst_TextFileFormat::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Documents come from every folder: each reader of a text with a maximum
// refuses what is no regular file and stops at the maximum.
void tst_TextFileFormat::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.txt").arg(QTest::currentDataTag()));
    // One MiB is 16 chunks, so a reader that checked the limit too late would already have handed
    // out text.
    const qint64 limit = 1024 * 1024;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());
    const bool notRegular = kind == TestLib::HostileFile::Fifo
            || kind == TestLib::HostileFile::ZeroLink;
    // What is no regular file is refused as an I/O error whatever its size; the other kinds are
    // refused for passing the limit.
    const TextFileFormat::ReadResult refused = notRegular ? TextFileFormat::ReadIOError
                                                          : TextFileFormat::ReadTooLargeError;
    const QString expected = TestLib::hostileFileRefusal(kind, path, limit);

    TextFileFormat format;
    QString text;
    QString error;
    const TextFileFormat::ReadResult whole = TextFileFormat::readFile(
            path, m_utf8, &text, &format, &error, nullptr, limit);
    qint64 chunked = 0;
    // Each reader gets its own error string, so a message from one can't stand in for another's.
    QString chunkError;
    const TextFileFormat::ReadResult inChunks = TextFileFormat::readFileInChunks(
            path, m_utf8, [&chunked](const QString &chunk) { chunked += chunk.size(); },
            &format, &chunkError, nullptr, limit);
    QByteArray bytes;
    QString utf8Error;
    const TextFileFormat::ReadResult utf8 = TextFileFormat::readFileUTF8(
            path, m_utf8, &bytes, &utf8Error, limit);

    // The file changes while it is read, so whether a reader refuses it depends on timing, and
    // either outcome is accepted.
    if (kind == TestLib::HostileFile::Growing) {
        // Read before it passed the limit, it gives no more than the limit.
        QVERIFY(whole == refused || text.size() <= limit);
        // This counts QChars while the limit counts bytes. The check still holds, since UTF-8
        // never decodes to more QChars than it has bytes.
        QVERIFY(inChunks == refused || chunked <= limit);
        QVERIFY(utf8 == refused || bytes.size() <= limit);
        return;
    }
    QCOMPARE(whole, refused);
    QCOMPARE(error, expected);
    QVERIFY(text.isEmpty());
    QCOMPARE(inChunks, refused);
    QCOMPARE(chunkError, expected);
    // The refusal must come before the callback receives any text, because the caller couldn't
    // take back chunks it has already used.
    QCOMPARE(chunked, qint64(0));
    QCOMPARE(utf8, refused);
    QCOMPARE(utf8Error, expected);
}

QTEST_GUILESS_MAIN(tst_TextFileFormat)

#include "tst_textfileformat.moc"
