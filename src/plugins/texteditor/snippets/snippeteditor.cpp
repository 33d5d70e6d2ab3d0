#include "snippeteditor.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <QFocusEvent>

namespace TextEditor {

SnippetEditorWidget::SnippetEditorWidget(QWidget *parent)
    : TextEditorWidget(parent)
{
    TextDocumentPtr document(new TextDocument("TextEditor.SnippetEditor"));
    document->setFontSettings(TextEditorSettings::fontSettings());
    setTextDocument(document);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    DisplaySettings ds = displaySettings();
    ds.m_highlightCurrentLine = false;
    ds.m_displayLineNumbers = false;
    setDisplaySettings(ds);
    setParenthesesMatchingEnabled(true);
}

SnippetEditorWidget::~SnippetEditorWidget() = default;

void SnippetEditorWidget::focusOutEvent(QFocusEvent *event)
{
    // Leaving for another window is no edit to report; the next focus loss
    // inside the window (or the page's apply) takes it over.
    if (event->reason() != Qt::ActiveWindowFocusReason && document()->isModified()) {
        document()->setModified(false);
        emit snippetContentChanged();
    }
    TextEditorWidget::focusOutEvent(event);
}

int SnippetEditorWidget::computeExtraAreaWidth(int *markWidth) const
{
    if (markWidth)
        *markWidth = 0;
    return 0;
}

} // namespace TextEditor
