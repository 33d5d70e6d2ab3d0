#pragma once

#include <QFile>
#include <QString>

namespace Utils::Internal {

// The host's calls behind the atomic save.
QFile::Permissions fileCreationMask();
// Asks the system to write the file's buffers through to the storage device.
void flushToStorage(QFile &file);
// Moves a file over another in one step; an existing target is replaced.
bool replaceFile(const QString &source, const QString &target);

} // namespace Utils::Internal
