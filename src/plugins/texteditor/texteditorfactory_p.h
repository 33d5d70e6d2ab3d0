/*
 * Holds what the factory's setters store and turns it into editors; the public class fills the
 * fields, and the two methods read them whenever an editor is built or duplicated.
 */
#pragma once

#include "texteditorfactory.h"

namespace TextEditor {

class BaseTextEditor;
class CompletionAssistProvider;

namespace Internal {

class TextEditorFactoryPrivate
{
public:
    explicit TextEditorFactoryPrivate(TextEditorFactory *parent);

    BaseTextEditor *duplicateTextEditor(BaseTextEditor *other);
    BaseTextEditor *createEditorHelper(const QSharedPointer<TextDocument> &document);

    // Back pointer to the owner, which deletes this object in its destructor.
    TextEditorFactory *q;
    // Empty until set; createEditor() returns null without it, while an empty auto completer,
    // indenter or highlighter builder is merely skipped.
    TextEditorFactory::DocumentBuilder m_documentBuilder;
    TextEditorFactory::EditorWidgetBuilder m_widgetBuilder;
    TextEditorFactory::EditorBuilder m_editorBuilder;
    TextEditorFactory::AutoCompleterBuilder m_autoCompleterBuilder;
    TextEditorFactory::IndenterBuilder m_indenterBuilder;
    TextEditorFactory::SyntaxHighlighterBuilder m_syntaxHighlighterBuilder;
    Utils::CommentMarkers::Style m_commentStyle = Utils::CommentMarkers::NoComment;
    // Owned; shared by every widget.
    QList<BaseHoverHandler *> m_hoverHandlers;
    // Owned; given to every document.
    CompletionAssistProvider *m_completionAssistProvider = nullptr;
    bool m_useGenericHighlighter = false;
    bool m_duplicatedSupported = true;
    bool m_codeFoldingSupported = false;
    bool m_parenthesesMatchingEnabled = false;
    bool m_marksVisible = false;
};

} // namespace Internal
} // namespace TextEditor
