/*
 * Supplies the group with the fixed id "Text" and a translated display name, and leaves editors as
 * they are.
 */
#include "plaintextsnippetprovider.h"

namespace TextEditor::Internal {

QString PlainTextSnippetProvider::groupId() const
{
    return QLatin1String("Text");
}

QString PlainTextSnippetProvider::displayName() const
{
    return tr("Text");
}

void PlainTextSnippetProvider::decorateEditor(TextEditorWidget *editor) const
{
    Q_UNUSED(editor)
}

} // namespace TextEditor::Internal
