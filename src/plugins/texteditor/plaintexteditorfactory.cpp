/*
 * Sets up the editor for plain text and CSS files: its id, its MIME types, the actions it offers,
 * and the builders for its document, widget and indenter. The last factory constructed is the one
 * instance returns.
 */
#include "plaintexteditorfactory.h"

#include "normalindenter.h"
#include "texteditoractionhandler.h"
#include "textdocument.h"

#include <utils/orbassert.h>

#include <QCoreApplication>

namespace TextEditor {

static PlainTextEditorFactory *m_instance = nullptr;

PlainTextEditorFactory::PlainTextEditorFactory(QObject *parent)
    : TextEditorFactory(parent)
{
    ORB_CHECK(!m_instance);
    m_instance = this;
    // The document builder below passes the same id, so the two have to be changed together.
    setId("Core.PlainTextEditor");
    setDisplayName(QCoreApplication::translate("OpenWith::Editors", "Plain Text Editor"));
    addMimeType("text/plain");
    addMimeType("text/css");
    setEditorActionHandlers(TextEditorActionHandler::AutoIndentSelection
                            | TextEditorActionHandler::UnCommentSelection
                            | TextEditorActionHandler::UnFoldAll);

    // Each builder makes a new object on every call, so the results share no state through the
    // factory.
    setDocumentBuilder([] { return new TextDocument("Core.PlainTextEditor"); });
    setEditorWidgetBuilder([] { return new PlainTextEditorWidget; });
    setIndenterBuilder([] { return new NormalIndenter; });
    setUseGenericHighlighter(true);
}

PlainTextEditorFactory::~PlainTextEditorFactory()
{
    // Destroying a factory that is no longer the registered one leaves the pointer to its
    // successor alone.
    if (m_instance == this)
        m_instance = nullptr;
}

PlainTextEditorFactory *PlainTextEditorFactory::instance()
{
    return m_instance;
}

PlainTextEditorWidget::PlainTextEditorWidget(QWidget *parent)
    : TextEditorWidget(parent)
{
}

// The type is filled in only when it is empty, so a document already marked "text/css" keeps it.
void PlainTextEditorWidget::finalizeInitialization()
{
    // A split editor shares a document that already has its file's type.
    if (textDocument()->mimeType().isEmpty())
        textDocument()->setMimeType("text/plain");
}

} // namespace TextEditor
