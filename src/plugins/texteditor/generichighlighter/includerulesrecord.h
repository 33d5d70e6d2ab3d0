#pragma once

#include <QString>

namespace TextEditor {
namespace Internal {

// An include instruction of a context, kept until the reader resolves it.
struct IncludeRulesRecord
{
    QString sourceContext;
    int indexHint = 0;
    bool replaceItemData = false;
};

} // namespace Internal
} // namespace TextEditor
