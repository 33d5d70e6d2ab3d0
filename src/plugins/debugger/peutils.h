#pragma once

#include <QString>
#include <QStringList>

namespace Debugger::Internal {

// The program database files named by the CodeView entries of a PE file's
// debug directory, in directory order. False with a message when the file
// cannot be read or its headers are damaged; true may still give no names.
bool pdbFilesOfExecutable(const QString &executablePath, QStringList &fileNames,
                          QString *errorMessage);

} // namespace Debugger::Internal
