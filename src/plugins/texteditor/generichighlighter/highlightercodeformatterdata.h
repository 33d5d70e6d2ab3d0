#pragma once

#include <texteditor/textblockuserdata.h>

#include <QStack>
#include <QString>

namespace TextEditor {
namespace Internal {

// What the generic highlighter keeps per block beyond the block state: the
// folding work of the line and where a line continuation chain began.
class HighlighterCodeFormatterData : public CodeFormatterData
{
public:
    ~HighlighterCodeFormatterData() override = default;

    // Regions opened by a brace first on the line minus those closed by a
    // brace that more text follows.
    int m_foldingDelta = 0;
    // The observable state before a continuation chain began.
    int m_originalObservableState = -1;
    QStack<QString> m_openRegions;
    // For a line that continues: the state whose saved stack the next line starts with.
    int m_continuationState = -1;
};

} // namespace Internal
} // namespace TextEditor
