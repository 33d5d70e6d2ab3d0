/*
 * Follows the focus through the views of one split tree and turns it into a current view and a
 * current document. A focus change, or an editor change in the current view, ends in
 * updateCurrentEditor, which moves the connection to the document's changed signal and asks for a
 * new window title. Both are held in a QPointer, so a view or document deleted elsewhere reads as
 * null here.
 */
#include "editorarea.h"

#include "ieditor.h"

#include <core/context.h>
#include <core/icore.h>
#include <core/idocument.h>

#include <QApplication>

namespace Core {
namespace Internal {

EditorArea::EditorArea()
{
    m_context = new IContext;
    m_context->setContext(Context(Id("Core.EditorManager")));
    m_context->setWidget(this);
    ICore::addContextObject(m_context);

    setCurrentView(view());
    updateCloseSplitButton();

    connect(qApp, &QApplication::focusChanged, this, &EditorArea::focusChanged);
    connect(this, &SplitterOrView::splitStateChanged, this, &EditorArea::updateCloseSplitButton);
}

EditorArea::~EditorArea()
{
    // Disconnect before the views go, or their signals reach a half-destroyed area.
    setCurrentView(nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, &EditorArea::focusChanged);

    // ICore has to let go of the context before it is deleted, or it would keep a dangling
    // pointer.
    ICore::removeContextObject(m_context);
    delete m_context;
}

IDocument *EditorArea::currentDocument() const
{
    return m_currentDocument;
}

void EditorArea::focusChanged(QWidget *, QWidget *now)
{
    // only interesting if the focus moved within the editor area
    if (!focusWidget() || focusWidget() != now)
        return;
    for (EditorView *v = findFirstView(); v; v = v->findNextView()) {
        if (v->focusWidget() && v->focusWidget() == now) {
            setCurrentView(v);
            return;
        }
    }
}

void EditorArea::setCurrentView(EditorView *view)
{
    // Also keeps the signal from being connected twice for the same view.
    if (view == m_currentView)
        return;
    if (m_currentView) {
        disconnect(m_currentView.data(), &EditorView::currentEditorChanged,
                   this, &EditorArea::updateCurrentEditor);
    }
    m_currentView = view;
    if (m_currentView) {
        connect(m_currentView.data(), &EditorView::currentEditorChanged,
                this, &EditorArea::updateCurrentEditor);
    }
    // A new view can show another document without any editor change, so its editor is asked for
    // here; no view counts as no editor.
    updateCurrentEditor(m_currentView ? m_currentView->currentEditor() : nullptr);
}

void EditorArea::updateCurrentEditor(IEditor *editor)
{
    IDocument *document = editor ? editor->document() : nullptr;
    // Switching between two editors of one document leaves the title alone.
    if (document == m_currentDocument)
        return;
    if (m_currentDocument) {
        disconnect(m_currentDocument.data(), &IDocument::changed,
                   this, &EditorArea::windowTitleNeedsUpdate);
    }
    m_currentDocument = document;
    if (m_currentDocument) {
        connect(m_currentDocument.data(), &IDocument::changed,
                this, &EditorArea::windowTitleNeedsUpdate);
    }
    emit windowTitleNeedsUpdate();
}

void EditorArea::updateCloseSplitButton()
{
    if (EditorView *v = view())
        v->setCloseSplitEnabled(false);
}

} // namespace Internal
} // namespace Core
