/*
 * Reads and writes text files for a document and remembers the format and outcome of the last
 * read. Both read() overloads go through Utils::TextFileFormat with the current codec, let it fill
 * the stored format and error sample, keep the result, and differ in how the text is delivered.
 * The constructor starts from the editor manager's default codec; setCodec() and switchUtf8Bom()
 * change the remembered format in memory, and nothing reaches the disk before write().
 */
#include "basetextdocument.h"

#include <core/editormanager/editormanager.h>

namespace Core {
namespace Internal {

class BaseTextDocumentPrivate
{
public:
    Utils::TextFileFormat format;
    Utils::TextFileFormat::ReadResult readResult = Utils::TextFileFormat::ReadSuccess;
    QByteArray decodingErrorSample;
};

} // namespace Internal

BaseTextDocument::BaseTextDocument(QObject *parent)
    : IDocument(parent)
    , d(new Internal::BaseTextDocumentPrivate)
{
    setCodec(EditorManager::defaultTextCodec());
}

BaseTextDocument::~BaseTextDocument()
{
    delete d;
}

Utils::TextFileFormat BaseTextDocument::format() const
{
    return d->format;
}

const QTextCodec *BaseTextDocument::codec() const
{
    return d->format.codec;
}

void BaseTextDocument::setCodec(const QTextCodec *codec)
{
    d->format.codec = codec;
}

bool BaseTextDocument::supportsUtf8Bom() const
{
    return true;
}

void BaseTextDocument::switchUtf8Bom()
{
    d->format.hasUtf8Bom = !d->format.hasUtf8Bom;
}

// Judges the last read() and is false before the first one, because readResult starts as
// ReadSuccess.
bool BaseTextDocument::hasDecodingError() const
{
    return d->readResult == Utils::TextFileFormat::ReadEncodingError;
}

QByteArray BaseTextDocument::decodingErrorSample() const
{
    return d->decodingErrorSample;
}

// A text file beyond the editors' limit opens in a binary editor; one that
// grew past it since is a file that cannot be read.
static BaseTextDocument::ReadResult withinTextLimit(BaseTextDocument::ReadResult result)
{
    // Other results pass unchanged, so a ReadEncodingError still reaches hasDecodingError().
    return result == Utils::TextFileFormat::ReadTooLargeError ? Utils::TextFileFormat::ReadIOError
                                                              : result;
}

BaseTextDocument::ReadResult BaseTextDocument::read(const QString &fileName,
                                                    QStringList *plainTextList,
                                                    QString *errorString)
{
    d->readResult = withinTextLimit(Utils::TextFileFormat::readFile(
            fileName, codec(), plainTextList, &d->format, errorString, &d->decodingErrorSample,
            EditorManager::maxTextFileSize()));
    return d->readResult;
}

BaseTextDocument::ReadResult BaseTextDocument::read(
        const QString &fileName, const std::function<void(const QString &)> &receiver,
        QString *errorString)
{
    d->readResult = withinTextLimit(Utils::TextFileFormat::readFileInChunks(
            fileName, codec(), receiver, &d->format, errorString, &d->decodingErrorSample,
            EditorManager::maxTextFileSize()));
    return d->readResult;
}

// Uses the format argument, not the remembered one: a caller that wants the document's own codec
// and byte order mark setting passes format().
bool BaseTextDocument::write(const QString &fileName, const Utils::TextFileFormat &format,
                             const QString &data, QString *errorMessage,
                             Utils::SymLinks links) const
{
    return format.writeFile(fileName, data, errorMessage, links);
}

} // namespace Core
