/*
 * Sets the category id, its translated name and its icon in the constructor, so that derived pages
 * need not repeat them.
 */
#include "texteditoroptionspage.h"

#include <QCoreApplication>

namespace TextEditor {

TextEditorOptionsPage::TextEditorOptionsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setCategory("C.TextEditor");
    setDisplayCategory(QCoreApplication::translate("TextEditor", "Text Editor"));
    setCategoryIcon(QLatin1String(":/core/images/category_texteditor.png"));
}

TextEditorOptionsPage::~TextEditorOptionsPage() = default;

} // namespace TextEditor
