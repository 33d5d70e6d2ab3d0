#pragma once

#include "mimetype.h"

#include <QMutex>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Utils::Internal {

class MimeXMLProvider;

// The one database of the process. Every operation below expects the mutex to
// be held by the caller and takes no lock itself, so that none nests.
class ORBELIN_UTILS_EXPORT MimeDatabasePrivate
{
    Q_DISABLE_COPY(MimeDatabasePrivate)

public:
    MimeDatabasePrivate();
    ~MimeDatabasePrivate();

    // Null once the record has been destroyed at process exit.
    static MimeDatabasePrivate *instance();

    MimeXMLProvider *provider();
    QString defaultMimeType() const { return defaultMimeTypeName; }

    MimeType mimeTypeForName(const QString &nameOrAlias);
    QStringList mimeTypeForFileName(const QString &fileName, QString *foundSuffix = nullptr);
    MimeType mimeTypeForFileExtension(const QString &fileName);
    MimeType findByData(const QByteArray &data, int *accuracy);
    MimeType mimeTypeForData(QIODevice *device);
    MimeType mimeTypeForFileNameAndData(const QString &fileName, QIODevice *device, int *accuracy);
    bool inherits(const QString &mime, const QString &parent);
    QString filterString(const MimeType &mimeType);

    MimeXMLProvider *mimeProvider = nullptr;
    const QString defaultMimeTypeName;
    QMutex mutex;
};

} // namespace Utils::Internal
