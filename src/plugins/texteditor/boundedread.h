#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace TextEditor::Internal {

// The files below come from the user's folders, an import or a repository.
enum : qint64 {
    // Colour schemes, code styles and snippet files are a few kilobytes.
    MaxStyleFileSize = 4 * 1024 * 1024,
    // The largest highlight definitions are a few hundred kilobytes.
    MaxDefinitionFileSize = 8 * 1024 * 1024
};

// Reads a regular file of at most maxSize bytes through Utils::FileReader,
// or one of our own resources (":/..."), which that cannot open. On failure
// *errorString says why, with the file name.
bool readBounded(const QString &fileName, QIODevice::OpenMode mode, qint64 maxSize,
                 QByteArray *data, QString *errorString);

} // namespace TextEditor::Internal
