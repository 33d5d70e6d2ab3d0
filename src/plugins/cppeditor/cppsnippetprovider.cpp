/*
 * Names the C++ snippet group and equips a snippet editor for C++: highlighter and indenter are
 * set on its document, the auto-completer on the editor widget itself. A null editor is left
 * alone.
 */
#include "cppsnippetprovider.h"

#include "cppautocompleter.h"
#include "cpphighlighter.h"

#include <cpptools/cppqtstyleindenter.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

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
    if (!editor)
        return;
    // The document owns both and deletes what they replace.
    editor->textDocument()->setSyntaxHighlighter(new CppHighlighter);
    editor->textDocument()->setIndenter(new CppTools::CppQtStyleIndenter);
    editor->setAutoCompleter(new CppAutoCompleter);
}

} // namespace CppEditor::Internal
