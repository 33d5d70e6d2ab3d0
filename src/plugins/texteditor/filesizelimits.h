#pragma once

#include <QtGlobal>

namespace TextEditor::Internal {

// The files below come from the user's folders, an import or a repository.
enum : qint64 {
    // Colour schemes, code styles and snippet files are a few kilobytes.
    MaxStyleFileSize = 4 * 1024 * 1024,
    // The largest highlight definitions are a few hundred kilobytes.
    MaxDefinitionFileSize = 8 * 1024 * 1024
};

} // namespace TextEditor::Internal
