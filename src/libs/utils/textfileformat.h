#pragma once

#include "filesaverbase.h"
#include "hostosinfo.h"
#include "utils_global.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace Utils {

// How a text file is stored (encoding, UTF-8 byte order mark, line ends), so
// that a file that was read is written back the way it was.
class ORBELIN_UTILS_EXPORT TextFileFormat
{
    Q_DECLARE_TR_FUNCTIONS(Utils::TextFileFormat)

public:
    enum LineTerminationMode {
        LFLineTerminator,
        CRLFLineTerminator,
        NativeLineTerminator = HostOsInfo::isWindowsHost() ? CRLFLineTerminator : LFLineTerminator
    };

    enum ReadResult {
        ReadSuccess,
        ReadEncodingError,
        ReadMemoryAllocationError,
        ReadIOError,
        ReadTooLargeError // only where a maximum size is given
    };

    TextFileFormat() = default;

    // The codec stays null unless the data starts with a byte order mark.
    static TextFileFormat detect(const QByteArray &data);

    // True when the bytes converted cleanly.
    bool decode(const QByteArray &data, QString *target) const;
    // One string per chunk of input.
    bool decode(const QByteArray &data, QStringList *target) const;

    // With a maxSize of zero or more, a file of more bytes gives
    // ReadTooLargeError, however it grows while it is read.
    static ReadResult readFile(const QString &fileName, const QTextCodec *defaultCodec,
                               QStringList *plainTextList, TextFileFormat *format,
                               QString *errorString, QByteArray *decodingErrorSample = nullptr,
                               qint64 maxSize = -1);
    static ReadResult readFile(const QString &fileName, const QTextCodec *defaultCodec,
                               QString *plainText, TextFileFormat *format,
                               QString *errorString, QByteArray *decodingErrorSample = nullptr,
                               qint64 maxSize = -1);
    // Hands each chunk to `receiver` as soon as it is decoded; `receiver` is
    // not called when the file cannot be read.
    static ReadResult readFileInChunks(const QString &fileName, const QTextCodec *defaultCodec,
                                       const std::function<void(const QString &)> &receiver,
                                       TextFileFormat *format, QString *errorString,
                                       QByteArray *decodingErrorSample = nullptr,
                                       qint64 maxSize = -1);
    static ReadResult readFileUTF8(const QString &fileName, const QTextCodec *defaultCodec,
                                   QByteArray *plainText, QString *errorString);
    // Reads no further than maxSize bytes of the file; a negative one sets none.
    static ReadResult readFileUTF8(const QString &fileName, const QTextCodec *defaultCodec,
                                   QByteArray *plainText, QString *errorString, qint64 maxSize);

    // What of the data is shown to the user when decoding failed.
    static QByteArray decodingErrorSample(const QByteArray &data);

    // The text in the codec's bytes; UTF-32 is encoded here, as Qt's encoder
    // writes characters beyond the BMP shifted by a byte.
    static QByteArray encode(const QTextCodec *codec, const QString &text);

    // Whether the codec writes every character of the text; says why not for the file.
    bool canEncode(const QString &plainText, const QString &fileName,
                   QString *errorString) const;
    bool writeFile(const QString &fileName, QString plainText, QString *errorString,
                   SymLinks links = SymLinks::Follow) const;

    LineTerminationMode lineTerminationMode = NativeLineTerminator;
    bool hasUtf8Bom = false;
    const QTextCodec *codec = nullptr;
};

} // namespace Utils
