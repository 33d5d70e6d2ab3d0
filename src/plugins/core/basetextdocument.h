#pragma once

#include "idocument.h"

#include <utils/textfileformat.h>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace Core {

namespace Internal { class BaseTextDocumentPrivate; }

// A document stored as a text file: remembers how the file was encoded and
// terminated, so that it is written back the same way.
class BaseTextDocument : public IDocument
{
    Q_OBJECT

public:
    using ReadResult = Utils::TextFileFormat::ReadResult;

    explicit BaseTextDocument(QObject *parent = nullptr);
    ~BaseTextDocument() override;

    Utils::TextFileFormat format() const;
    const QTextCodec *codec() const;
    void setCodec(const QTextCodec *codec);
    // Asked before a UTF-8 file is saved with the byte order mark setting.
    virtual bool supportsUtf8Bom() const;
    // Toggles whether the next save writes the UTF-8 byte order mark.
    void switchUtf8Bom();

    bool hasDecodingError() const;
    QByteArray decodingErrorSample() const;

    // A file of more than EditorManager::maxTextFileSize() bytes, or one that
    // is no regular file, is not read: ReadIOError, with the reason.
    // The text arrives in pieces, to be joined by the caller.
    ReadResult read(const QString &fileName, QStringList *plainTextList, QString *errorString);
    // Hands on each piece as soon as it is decoded.
    ReadResult read(const QString &fileName,
                    const std::function<void(const QString &)> &receiver, QString *errorString);
    bool write(const QString &fileName, const Utils::TextFileFormat &format, const QString &data,
               QString *errorMessage, Utils::SymLinks links = Utils::SymLinks::Follow) const;

private:
    Internal::BaseTextDocumentPrivate *d;
};

} // namespace Core
