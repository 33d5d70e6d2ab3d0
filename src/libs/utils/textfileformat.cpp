#include "textfileformat.h"

#include "filereader.h"
#include "filesaver.h"
#include "orbassert.h"

#include <QDir>
#include <QSysInfo>
#include <QTextCodec>

#include <new>

namespace Utils {

// Decoding in pieces keeps the codec's temporary buffers small.
static const int chunkSize = 65536;

TextFileFormat TextFileFormat::detect(const QByteArray &data)
{
    TextFileFormat result;
    if (data.isEmpty())
        return result;
    const int bytesRead = data.size();
    const auto buf = reinterpret_cast<const unsigned char *>(data.constData());
    if (bytesRead >= 4 && ((buf[0] == 0xff && buf[1] == 0xfe && buf[2] == 0 && buf[3] == 0)
                           || (buf[0] == 0 && buf[1] == 0 && buf[2] == 0xfe && buf[3] == 0xff))) {
        result.codec = QTextCodec::codecForName("UTF-32");
    } else if (bytesRead >= 2 && ((buf[0] == 0xff && buf[1] == 0xfe)
                                  || (buf[0] == 0xfe && buf[1] == 0xff))) {
        result.codec = QTextCodec::codecForName("UTF-16");
    } else if (bytesRead >= 3 && buf[0] == 0xef && buf[1] == 0xbb && buf[2] == 0xbf) {
        result.codec = QTextCodec::codecForName("UTF-8");
        result.hasUtf8Bom = true;
    }
    // The raw bytes decide, whatever the encoding.
    const int newLinePos = data.indexOf('\n');
    if (newLinePos == -1)
        result.lineTerminationMode = NativeLineTerminator;
    else if (newLinePos == 0)
        result.lineTerminationMode = LFLineTerminator;
    else
        result.lineTerminationMode = data.at(newLinePos - 1) == '\r' ? CRLFLineTerminator
                                                                     : LFLineTerminator;
    return result;
}

// Qt's UTF-32 encoder writes a character beyond the BMP shifted by a byte,
// so such a file would fail its check when read and be saved broken: UTF-32
// is encoded here, with the byte order mark Qt writes.
QByteArray TextFileFormat::encode(const QTextCodec *codec, const QString &text)
{
    const QByteArray name = codec->name();
    if (name != "UTF-32" && name != "UTF-32LE" && name != "UTF-32BE")
        return codec->fromUnicode(text);
    const bool bigEndian = name == "UTF-32BE"
            || (name == "UTF-32" && QSysInfo::ByteOrder == QSysInfo::BigEndian);
    QByteArray result;
    result.reserve(4 * (text.size() + 1));
    const auto append = [&result, bigEndian](uint u) {
        for (int i = 0; i < 4; ++i)
            result.append(char((u >> (8 * (bigEndian ? 3 - i : i))) & 0xff));
    };
    append(0xfeff);
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            append(QChar::surrogateToUcs4(c, text.at(++i)));
        else
            append(c.unicode());
    }
    return result;
}

// A chunk is bad when converting its text back does not give its bytes; the
// first chunk may lose a byte order mark of up to four bytes.
static bool isDecodingError(const QString &text, const QTextCodec *codec,
                            const char *data, int dataSize, bool possibleHeader)
{
    const QByteArray verifyBuf = TextFileFormat::encode(codec, text);
    const int minSize = qMin(verifyBuf.size(), dataSize);
    return minSize < dataSize - (possibleHeader ? 4 : 0)
           || memcmp(verifyBuf.constData() + verifyBuf.size() - minSize,
                     data + dataSize - minSize, minSize) != 0;
}

// The generic UTF-16 and UTF-32 codecs encode in the host's byte order; the
// check must use the order that the byte order mark gave.
static const QTextCodec *verificationCodec(const QTextCodec *codec, const QByteArray &data)
{
    const QByteArray name = codec->name();
    if (name == "UTF-16") {
        if (data.startsWith("\xfe\xff"))
            return QTextCodec::codecForName("UTF-16BE");
        if (data.startsWith("\xff\xfe"))
            return QTextCodec::codecForName("UTF-16LE");
    } else if (name == "UTF-32") {
        if (data.startsWith(QByteArray("\0\0\xfe\xff", 4)))
            return QTextCodec::codecForName("UTF-32BE");
        if (data.startsWith(QByteArray("\xff\xfe\0\0", 4)))
            return QTextCodec::codecForName("UTF-32LE");
    }
    return codec;
}

template <class Target>
static bool decodeChunks(const QByteArray &dataBA, const TextFileFormat &format, Target *target,
                         void (*append)(Target *, const QString &))
{
    ORB_ASSERT(format.codec, return false);

    const QTextCodec *checkCodec = verificationCodec(format.codec, dataBA);
    QTextCodec::ConverterState state;
    bool hasDecodingError = false;
    bool crHeld = false;
    const char *start = dataBA.constData();
    const char *end = start + dataBA.size();
    for (const char *data = start; data < end; ) {
        const char *chunkStart = data;
        const int size = int(qMin<qptrdiff>(end - data, chunkSize));
        QString text = format.codec->toUnicode(chunkStart, size, &state);
        data += size;
        // End the chunk on a character boundary.
        for ( ; state.remainingChars && data < end; ++data)
            text.append(format.codec->toUnicode(data, 1, &state));
        if (state.remainingChars)
            hasDecodingError = true;
        if (!hasDecodingError) {
            hasDecodingError = isDecodingError(text, checkCodec, chunkStart,
                                               int(data - chunkStart), chunkStart == start);
        }
        if (format.lineTerminationMode == TextFileFormat::CRLFLineTerminator) {
            // Only the CR of a CR LF goes; any other CR is text that the
            // write keeps. A CR ending a chunk waits for what follows it.
            if (crHeld)
                text.prepend(QLatin1Char('\r'));
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            crHeld = data < end && text.endsWith(QLatin1Char('\r'));
            if (crHeld)
                text.chop(1);
        }
        append(target, text);
    }
    return !hasDecodingError;
}

static void appendToString(QString *target, const QString &text)
{
    target->append(text);
}

static void appendToList(QStringList *target, const QString &text)
{
    target->append(text);
}

// Passes each chunk on instead of keeping it.
struct ChunkReceiver
{
    const std::function<void(const QString &)> &receive;
    void clear() {}
};

static void appendToReceiver(ChunkReceiver *target, const QString &text)
{
    target->receive(text);
}

static bool decodeInto(const TextFileFormat &format, const QByteArray &data, QString *target)
{
    return format.decode(data, target);
}

static bool decodeInto(const TextFileFormat &format, const QByteArray &data, QStringList *target)
{
    return format.decode(data, target);
}

static bool decodeInto(const TextFileFormat &format, const QByteArray &data,
                       ChunkReceiver *target)
{
    return decodeChunks<ChunkReceiver>(data, format, target, appendToReceiver);
}

bool TextFileFormat::decode(const QByteArray &data, QString *target) const
{
    return decodeChunks<QString>(data, *this, target, appendToString);
}

bool TextFileFormat::decode(const QByteArray &data, QStringList *target) const
{
    return decodeChunks<QStringList>(data, *this, target, appendToList);
}

// Reads the whole file, or no more than maxSize bytes unless it is
// negative, and detects its format.
static TextFileFormat::ReadResult readBytes(const QString &fileName, const QTextCodec *defaultCodec,
                                            QByteArray *data, TextFileFormat *format,
                                            QString *errorString, qint64 maxSize = -1)
{
    try {
        FileReader reader;
        if (!reader.fetch(fileName, QIODevice::NotOpen, maxSize, errorString)) {
            // Callers without a maximum know only I/O errors.
            return reader.tooLarge() && maxSize >= 0 ? TextFileFormat::ReadTooLargeError
                                                     : TextFileFormat::ReadIOError;
        }
        *data = reader.data();
    } catch (const std::bad_alloc &) {
        if (errorString)
            *errorString = TextFileFormat::tr("Out of memory.");
        return TextFileFormat::ReadMemoryAllocationError;
    }
    *format = TextFileFormat::detect(*data);
    if (!format->codec)
        format->codec = defaultCodec ? defaultCodec : QTextCodec::codecForLocale();
    return TextFileFormat::ReadSuccess;
}

template <class Target>
static TextFileFormat::ReadResult readTextFile(const QString &fileName, const QTextCodec *defaultCodec,
                                               Target *target, TextFileFormat *format,
                                               QString *errorString, QByteArray *decodingErrorSample,
                                               qint64 maxSize)
{
    if (decodingErrorSample)
        decodingErrorSample->clear();

    QByteArray data;
    const TextFileFormat::ReadResult readResult = readBytes(fileName, defaultCodec, &data,
                                                            format, errorString, maxSize);
    if (readResult != TextFileFormat::ReadSuccess)
        return readResult;

    target->clear();
    bool decoded = false;
    try {
        decoded = decodeInto(*format, data, target);
    } catch (const std::bad_alloc &) {
        // The text takes twice the bytes of a Latin-1 or UTF-8 file.
        target->clear();
        if (errorString)
            *errorString = TextFileFormat::tr("Out of memory.");
        return TextFileFormat::ReadMemoryAllocationError;
    }
    if (decoded)
        return TextFileFormat::ReadSuccess;
    if (errorString)
        *errorString = TextFileFormat::tr("An encoding error was encountered.");
    if (decodingErrorSample)
        *decodingErrorSample = TextFileFormat::decodingErrorSample(data);
    return TextFileFormat::ReadEncodingError;
}

TextFileFormat::ReadResult TextFileFormat::readFile(const QString &fileName,
                                                    const QTextCodec *defaultCodec,
                                                    QStringList *plainTextList,
                                                    TextFileFormat *format, QString *errorString,
                                                    QByteArray *decodingErrorSample, qint64 maxSize)
{
    return readTextFile(fileName, defaultCodec, plainTextList, format, errorString,
                        decodingErrorSample, maxSize);
}

TextFileFormat::ReadResult TextFileFormat::readFile(const QString &fileName,
                                                    const QTextCodec *defaultCodec,
                                                    QString *plainText, TextFileFormat *format,
                                                    QString *errorString,
                                                    QByteArray *decodingErrorSample, qint64 maxSize)
{
    return readTextFile(fileName, defaultCodec, plainText, format, errorString,
                        decodingErrorSample, maxSize);
}

TextFileFormat::ReadResult TextFileFormat::readFileInChunks(
        const QString &fileName, const QTextCodec *defaultCodec,
        const std::function<void(const QString &)> &receiver, TextFileFormat *format,
        QString *errorString, QByteArray *decodingErrorSample, qint64 maxSize)
{
    ChunkReceiver target{receiver};
    return readTextFile(fileName, defaultCodec, &target, format, errorString,
                        decodingErrorSample, maxSize);
}

TextFileFormat::ReadResult TextFileFormat::readFileUTF8(const QString &fileName,
                                                        const QTextCodec *defaultCodec,
                                                        QByteArray *plainText, QString *errorString)
{
    return readFileUTF8(fileName, defaultCodec, plainText, errorString, -1);
}

TextFileFormat::ReadResult TextFileFormat::readFileUTF8(const QString &fileName,
                                                        const QTextCodec *defaultCodec,
                                                        QByteArray *plainText, QString *errorString,
                                                        qint64 maxSize)
{
    QByteArray data;
    TextFileFormat format;
    const ReadResult readResult = readBytes(fileName, defaultCodec, &data, &format, errorString,
                                            maxSize);
    if (readResult != ReadSuccess)
        return readResult;

    QString target;
    if (format.codec->name() == "UTF-8" || !format.decode(data, &target)) {
        if (format.hasUtf8Bom)
            data.remove(0, 3);
        *plainText = data;
    } else {
        *plainText = target.toUtf8();
    }
    return ReadSuccess;
}

QByteArray TextFileFormat::decodingErrorSample(const QByteArray &data)
{
    const int p = data.indexOf('\n', 16384);
    return p < 0 ? data : data.left(p);
}

bool TextFileFormat::canEncode(const QString &plainText, const QString &fileName,
                               QString *errorString) const
{
    // A codec writes substitutes for what it cannot encode: the text would be
    // lost on disk without a word.
    if (!codec || codec->canEncode(plainText))
        return true;
    if (errorString) {
        *errorString = tr("The encoding \"%1\" cannot represent every character of the "
                          "text. The file \"%2\" was not written.")
                           .arg(QString::fromLatin1(codec->name()),
                                QDir::toNativeSeparators(fileName));
    }
    return false;
}

bool TextFileFormat::writeFile(const QString &fileName, QString plainText, QString *errorString,
                               SymLinks links) const
{
    ORB_ASSERT(codec, return false);

    // Only Windows turns line feeds into CR LF in text mode.
    if (lineTerminationMode == CRLFLineTerminator && !HostOsInfo::isWindowsHost())
        plainText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    const QIODevice::OpenMode mode = lineTerminationMode == CRLFLineTerminator
                                         ? QIODevice::Text : QIODevice::NotOpen;
    FileSaver saver(fileName, mode, links);
    if (!saver.hasError()) {
        if (hasUtf8Bom && codec->name() == "UTF-8")
            saver.write("\xef\xbb\xbf", 3);
        saver.write(encode(codec, plainText));
    }
    return saver.finalize(errorString);
}

} // namespace Utils
