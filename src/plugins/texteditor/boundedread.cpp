/*
 * Reads a whole file into a byte array, either directly for resource paths or through a
 * size-limited reader for the rest.
 */
#include "boundedread.h"

#include <utils/filereader.h>
#include <utils/fileutils.h>

#include <QFile>

namespace TextEditor::Internal {

bool readBounded(const QString &fileName, QIODevice::OpenMode mode, qint64 maxSize,
                 QByteArray *data, QString *errorString)
{
    // Cleared before anything can fail, so that a false return doesn't leave bytes from an earlier
    // read.
    data->clear();
    if (Utils::FileUtils::isResourcePath(fileName)) {
        QFile resource(fileName);
        if (!resource.open(mode | QIODevice::ReadOnly)) {
            if (errorString)
                *errorString = resource.errorString();
            return false;
        }
        *data = resource.readAll();
        return true;
    }
    Utils::FileReader reader;
    if (!reader.fetch(fileName, mode, maxSize, errorString))
        return false;
    *data = reader.data();
    return true;
}

} // namespace TextEditor::Internal
