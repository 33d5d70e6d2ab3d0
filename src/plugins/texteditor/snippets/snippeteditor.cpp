#include "snippeteditor.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

namespace TextEditor {

SnippetEditorWidget::SnippetEditorWidget(QWidget *parent)
    : TextEditorWidget(parent)
{
    TextDocumentPtr document(new TextDocument("TextEditor.SnippetEditor"));
    document->setFontSettings(TextEditorSettings::fontSettings());
    setTextDocument(document);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

SnippetEditorWidget::~SnippetEditorWidget() = default;

} // namespace TextEditor
