#include "normalindenter.h"

#include "tabsettings.h"

#include <QTextBlock>
#include <QTextDocument>

namespace TextEditor {

NormalIndenter::NormalIndenter() = default;

NormalIndenter::~NormalIndenter() = default;

// Only the line directly above counts: below a blank line nothing changes.
void NormalIndenter::indentBlock(QTextDocument *document, const QTextBlock &block,
                                 const QChar &, const TabSettings &tabSettings)
{
    if (block == document->begin())
        return;

    const QString previousText = block.previous().text();
    const int i = TabSettings::firstNonSpaceIndex(previousText);
    if (i == previousText.length())
        return;

    tabSettings.indentLine(block, tabSettings.columnAt(previousText, i), 0);
}

} // namespace TextEditor
