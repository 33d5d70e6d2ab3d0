#include "cppsnippetprovider.h"

namespace CppEditor::Internal {

QString CppSnippetProvider::groupId() const
{
    return QStringLiteral("C++");
}

QString CppSnippetProvider::displayName() const
{
    return tr("C++");
}

void CppSnippetProvider::decorateEditor(TextEditor::TextEditorWidget *editor) const
{
    Q_UNUSED(editor)
}

} // namespace CppEditor::Internal
