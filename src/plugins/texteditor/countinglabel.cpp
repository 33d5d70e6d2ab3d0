/*
 * Sets up a centred, bold label in the sidebar's font size and palette, showing a count of zero
 * until updateCount replaces the text.
 */
#include "countinglabel.h"

#include <utils/stylehelper.h>

namespace TextEditor::Internal {

CountingLabel::CountingLabel()
{
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    setFont(f);
    setPalette(Utils::StyleHelper::sidebarFontPalette(palette()));
    updateCount(0);
}

void CountingLabel::updateCount(int count)
{
    setText(tr("%1 found").arg(count));
}

} // namespace TextEditor::Internal
