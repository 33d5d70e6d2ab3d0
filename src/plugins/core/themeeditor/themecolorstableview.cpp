/*
 * Adds nothing to QTreeView's behaviour beyond passing on the parent.
 */
#include "themecolorstableview.h"

namespace Core::Internal::ThemeEditor {

ThemeColorsTableView::ThemeColorsTableView(QWidget *parent)
    : QTreeView(parent)
{
}

} // namespace Core::Internal::ThemeEditor
