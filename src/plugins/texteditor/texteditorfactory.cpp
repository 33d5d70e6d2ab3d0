/*
 * Builds editors from parts supplied as functions. createEditor() makes a document, gives it its
 * indenter, highlighter and completion provider, and passes it to createEditorHelper(), which
 * joins widget, editor and document and connects their signals. duplicateTextEditor() enters at
 * that second step with the document of an existing editor, so both editors show the same text.
 * The setters just store values in the private object, which are read while an editor is being
 * built; a later change therefore reaches editors made afterwards.
 */
#include "texteditorfactory.h"
#include "texteditorfactory_p.h"

#include "autocompleter.h"
#include "basehoverhandler.h"
#include "basetexteditor.h"
#include "basetexteditor_p.h"
#include "codeassist/completionassistprovider.h"
#include "indenter.h"
#include "syntaxhighlighter.h"
#include "texteditoractionhandler.h"
#include "textdocument.h"
#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <utils/linecolumnlabel.h>
#include <utils/orbassert.h>

#include <QAction>

namespace TextEditor {

namespace Internal {

// Plain widgets and editors are the defaults, so a factory that sets just the document builder can
// already make an editor.
TextEditorFactoryPrivate::TextEditorFactoryPrivate(TextEditorFactory *parent)
    : q(parent)
    , m_widgetBuilder([] { return new TextEditorWidget; })
    , m_editorBuilder([] { return new BaseTextEditor; })
{
}

BaseTextEditor *TextEditorFactoryPrivate::duplicateTextEditor(BaseTextEditor *other)
{
    // The document builder does not run here: the other editor's document pointer is passed on,
    // and the other widget is handed over once the new one is fully assembled.
    BaseTextEditor *editor = createEditorHelper(other->editorWidget()->textDocumentPtr());
    editor->editorWidget()->finalizeInitializationAfterDuplication(other->editorWidget());
    return editor;
}

BaseTextEditor *TextEditorFactoryPrivate::createEditorHelper(const TextDocumentPtr &document)
{
    // The switches go into the widget before it gets its document, and both
    // finalizeInitialization() calls come after widget, editor and document are joined.
    TextEditorWidget *widget = m_widgetBuilder();
    widget->d->m_marksVisible = m_marksVisible;
    widget->d->m_parenthesesMatchingEnabled = m_parenthesesMatchingEnabled;
    widget->d->m_codeFoldingSupported = m_codeFoldingSupported;

    BaseTextEditor *editor = m_editorBuilder();
    editor->setDuplicateSupported(m_duplicatedSupported);
    editor->addContext(q->id());
    editor->d->m_origin = this;
    editor->setWidget(widget);

    if (m_autoCompleterBuilder)
        widget->setAutoCompleter(m_autoCompleterBuilder());
    widget->setTextDocument(document);
    widget->d->m_hoverHandlers = m_hoverHandlers;
    widget->d->m_codeAssistant.configure(widget);
    widget->d->m_commentDefinition.setStyle(m_commentStyle);

    // The editor is the connection's context object, so the lambda, which holds a bare pointer to
    // it, is disconnected when the editor is destroyed.
    QObject::connect(widget, &TextEditorWidget::activateEditor, editor, [editor] {
        Core::EditorManager::activateEditor(editor);
    });

    if (m_useGenericHighlighter)
        widget->setupGenericHighlighter();

    widget->finalizeInitialization();
    editor->finalizeInitialization();

    QObject::connect(widget->d->m_cursorPositionLabel, &Utils::LineColumnLabel::clicked,
                     editor, [editor] {
        // Activation comes first so that the triggered command finds this editor as the current
        // one; nothing is triggered when no such command or action is found.
        Core::EditorManager::activateEditor(editor, Core::EditorManager::SkipNavigationHistory);
        if (Core::Command *command = Core::ActionManager::command("Vortane.Goto")) {
            if (QAction *action = command->action())
                action->trigger();
        }
    });
    return editor;
}

} // namespace Internal

using namespace Internal;

TextEditorFactory::TextEditorFactory(QObject *parent)
    : Core::IEditorFactory(parent)
    , d(new TextEditorFactoryPrivate(this))
{
}

TextEditorFactory::~TextEditorFactory()
{
    // Both are reached through d, so they go before it; deleting a null provider does nothing.
    qDeleteAll(d->m_hoverHandlers);
    delete d->m_completionAssistProvider;
    delete d;
}

void TextEditorFactory::setDocumentBuilder(const DocumentBuilder &builder)
{
    d->m_documentBuilder = builder;
}

void TextEditorFactory::setEditorWidgetBuilder(const EditorWidgetBuilder &builder)
{
    // createEditorHelper() calls this without a check: an empty function would replace the default
    // and throw std::bad_function_call.
    d->m_widgetBuilder = builder;
}

void TextEditorFactory::setEditorBuilder(const EditorBuilder &builder)
{
    d->m_editorBuilder = builder;
}

void TextEditorFactory::setAutoCompleterBuilder(const AutoCompleterBuilder &builder)
{
    d->m_autoCompleterBuilder = builder;
}

void TextEditorFactory::setIndenterBuilder(const IndenterBuilder &builder)
{
    d->m_indenterBuilder = builder;
}

void TextEditorFactory::setSyntaxHighlighterBuilder(const SyntaxHighlighterBuilder &builder)
{
    d->m_syntaxHighlighterBuilder = builder;
}

void TextEditorFactory::setCommentStyle(Utils::CommentMarkers::Style style)
{
    d->m_commentStyle = style;
}

void TextEditorFactory::setCodeFoldingSupported(bool supported)
{
    d->m_codeFoldingSupported = supported;
}

void TextEditorFactory::setParenthesesMatchingEnabled(bool enabled)
{
    d->m_parenthesesMatchingEnabled = enabled;
}

void TextEditorFactory::addHoverHandler(BaseHoverHandler *handler)
{
    d->m_hoverHandlers.append(handler);
}

void TextEditorFactory::setMarksVisible(bool visible)
{
    d->m_marksVisible = visible;
}

void TextEditorFactory::setUseGenericHighlighter(bool enabled)
{
    d->m_useGenericHighlighter = enabled;
}

Core::IEditor *TextEditorFactory::createEditor()
{
    // Without a document builder the result is null, and nothing has been created by then.
    ORB_ASSERT(d->m_documentBuilder, return nullptr);
    TextDocumentPtr document(d->m_documentBuilder());
    if (d->m_indenterBuilder)
        document->setIndenter(d->m_indenterBuilder());
    if (d->m_syntaxHighlighterBuilder)
        document->setSyntaxHighlighter(d->m_syntaxHighlighterBuilder());
    document->setCompletionAssistProvider(d->m_completionAssistProvider);
    return d->createEditorHelper(document);
}

void TextEditorFactory::setEditorActionHandlers(uint optionalActions)
{
    // id() is read now, so the factory's id must be set before this call.
    new TextEditorActionHandler(this, id(), optionalActions);
}

} // namespace TextEditor
