// Splits, editor windows and the views and areas that hold the editors.
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "editorarea.h"
#include "editorview.h"
#include "editorwindow.h"

#include "ieditor.h"

#include <core/icore.h>
#include <core/idocument.h>

#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QApplication>
#include <QSet>
#include <QWidget>

namespace Core {
namespace Internal {

// Picks the view that commands act on, in falling order: the view set by setCurrentView, the one
// around the current editor, the first view of the active window's area, the first view of the
// first area. It returns null when there are no areas, so a caller holding a view also knows that
// d is set.
EditorView *EditorManagerPrivate::currentEditorView()
{
    if (!d || d->m_editorAreas.isEmpty())
        return nullptr;
    if (d->m_currentView)
        return d->m_currentView;
    EditorArea *mainArea = d->m_editorAreas.first();
    if (d->m_currentEditor) {
        EditorView *view = viewForEditor(d->m_currentEditor);
        ORB_ASSERT(view, view = mainArea->findFirstView());
        return view;
    }
    EditorView *view = nullptr;
    ORB_CHECK(view);
    for (EditorArea *area : qAsConst(d->m_editorAreas)) {
        if (area->window()->isActiveWindow())
            return area->findFirstView();
    }
    ORB_CHECK(view);
    return mainArea->findFirstView();
}

// Accepts null, which leaves no view set. The keyboard focus stays where it is; activateView is
// the call that moves both. The early return also ends the round trip through
// EditorView::focusInEvent, which calls back here once the view has the focus.
void EditorManagerPrivate::setCurrentView(EditorView *view)
{
    if (!d || view == d->m_currentView)
        return;
    EditorView *old = d->m_currentView;
    d->m_currentView = view;
    // Only the current view paints its empty placeholder.
    if (old)
        old->update();
    if (view)
        view->update();
}

void EditorManagerPrivate::activateView(EditorView *view)
{
    ORB_ASSERT(view, return);
    QWidget *focusWidget;
    // A view that shows an editor becomes current through that editor; an empty view is set by
    // itself and takes the focus on its own widget.
    if (IEditor *editor = view->currentEditor()) {
        setCurrentEditor(editor, true);
        focusWidget = editor->widget();
    } else {
        setCurrentView(view);
        focusWidget = view;
    }
    focusWidget->setFocus(Qt::OtherFocusReason);
    ICore::raiseWindow(focusWidget);
}

EditorView *EditorManagerPrivate::viewForEditor(IEditor *editor)
{
    // The climb starts above the editor's widget. EditorView::removeEditor leaves that widget
    // without a parent, so the result for a removed editor is null.
    QWidget *w = editor && editor->widget() ? editor->widget()->parentWidget() : nullptr;
    for (; w; w = w->parentWidget()) {
        if (auto view = qobject_cast<EditorView *>(w))
            return view;
    }
    return nullptr;
}

EditorArea *EditorManagerPrivate::findEditorArea(const EditorView *view, int *areaIndex)
{
    ORB_ASSERT(view, return nullptr);
    // The area is the root node of its tree. The walk begins at the view's own node because in an
    // unsplit area that node is the area itself.
    for (SplitterOrView *current = view->parentSplitterOrView(); current;
         current = current->findParentSplitter()) {
        if (auto area = qobject_cast<EditorArea *>(current)) {
            const int index = d ? d->m_editorAreas.indexOf(area) : -1;
            ORB_ASSERT(index >= 0, return nullptr);
            // Written on success only, so callers preset their index with -1.
            if (areaIndex)
                *areaIndex = index;
            return area;
        }
    }
    ORB_CHECK(false);
    return nullptr;
}

void EditorManagerPrivate::splitNewWindow(EditorView *view)
{
    if (!d)
        return;
    // A duplicate leaves the old view as it was; an editor that cannot be duplicated is itself
    // activated in the new window's view.
    IEditor *editor = view ? view->currentEditor() : nullptr;
    if (editor && editor->duplicateSupported())
        editor = duplicateEditor(editor);
    auto window = new EditorWindow;
    EditorArea *area = window->editorArea();
    // The area has to be in the list before an editor is activated in it, since findEditorArea
    // rejects an area it cannot find there. The destroyed signal takes it out again.
    d->m_editorAreas.append(area);
    connect(area, &QObject::destroyed, d, &EditorManagerPrivate::editorAreaDestroyed);
    window->show();
    ICore::raiseWindow(window);
    if (editor)
        activateEditor(area->view(), editor, EditorManager::SkipNavigationHistory);
    else
        area->view()->setFocus(Qt::OtherFocusReason);
    updateActions();
}

void EditorManagerPrivate::splitNewWindow()
{
    splitNewWindow(currentEditorView());
}

void EditorManagerPrivate::split(Qt::Orientation orientation)
{
    if (EditorView *view = currentEditorView())
        view->parentSplitterOrView()->split(orientation);
    updateActions();
}

void EditorManagerPrivate::split()
{
    // Qt::Vertical puts the two views one above the other; splitSideBySide passes Qt::Horizontal
    // for the other arrangement.
    split(Qt::Vertical);
}

void EditorManagerPrivate::removeCurrentSplit()
{
    EditorView *viewToClose = currentEditorView();
    ORB_ASSERT(viewToClose, return);
    // A view whose node is the area itself is the area's only view, so there is no split to
    // remove.
    ORB_ASSERT(!qobject_cast<EditorArea *>(viewToClose->parentSplitterOrView()), return);
    closeView(viewToClose);
    updateActions();
}

void EditorManagerPrivate::removeAllSplits()
{
    EditorView *view = currentEditorView();
    ORB_ASSERT(view, return);
    EditorArea *currentArea = findEditorArea(view);
    ORB_ASSERT(currentArea, return);
    currentArea->unsplitAll();
    updateActions();
}

// The first view of the area after the given one, wrapping to the first area.
static EditorView *firstViewOfNextArea(const QList<EditorArea *> &areas, int index)
{
    // With three areas, index 2 gives (2 + 1) % 3 = 0, the first area; with one area the result
    // lies in that same area. The list must not be empty, which the callers ensure by checking the
    // index against its size.
    return areas.at((index + 1) % areas.size())->findFirstView();
}

void EditorManagerPrivate::gotoNextSplit()
{
    EditorView *view = currentEditorView();
    if (!view)
        return;
    // Goes through the area's views in tree order, then on to the next area. If there is just one
    // area, its last view leads back to its first.
    EditorView *nextView = view->findNextView();
    if (!nextView) {
        int index = -1;
        EditorArea *area = findEditorArea(view, &index);
        ORB_ASSERT(area, return);
        ORB_ASSERT(index >= 0 && index < d->m_editorAreas.size(), return);
        nextView = firstViewOfNextArea(d->m_editorAreas, index);
        ORB_ASSERT(nextView, return);
    }
    activateView(nextView);
    updateActions();
}

int EditorManagerPrivate::visibleDocumentsCount()
{
    const QList<IEditor *> editors = EditorManager::visibleEditors();
    if (editors.size() < 2)
        return editors.size();
    // Splits can show one document several times: three visible editors, two of them on the same
    // document, count as 2.
    QSet<const IDocument *> documents;
    for (IEditor *editor : editors)
        documents.insert(editor->document());
    return documents.size();
}

QList<EditorArea *> EditorManagerPrivate::editorAreas()
{
    // Callers get a list of their own. EditorManager::restoreState deletes areas while going
    // through it, and each deletion makes editorAreaDestroyed shorten m_editorAreas.
    return d ? d->m_editorAreas : QList<EditorArea *>();
}

// Joins the document's name, the handler's addition and the application name; an empty part is
// dropped together with its separator. The name "a.cpp" with the addition "proj" gives "a.cpp -
// proj - " and then the application name. A null document also clears the window's file path.
void EditorManagerPrivate::updateWindowTitleForDocument(IDocument *document, QWidget *window)
{
    ORB_ASSERT(window, return);
    const QString dashSep = QLatin1String(" - ");
    QString filePath;
    QString documentName;
    if (document) {
        if (!document->filePath().isEmpty())
            filePath = document->filePath().toFileInfo().absoluteFilePath();
        documentName = Utils::literalWindowTitle(document->displayName());
    }
    const QString addition = Utils::literalWindowTitle(
        d && d->m_titleAdditionHandler ? d->m_titleAdditionHandler(filePath) : QString());
    QString title;
    if (!documentName.isEmpty())
        title = documentName + dashSep;
    if (!addition.isEmpty())
        title += addition + dashSep;
    title += EditorManager::tr("Vortane");
    window->window()->setWindowTitle(title);
    window->window()->setWindowFilePath(filePath);
}

void EditorManagerPrivate::editorAreaDestroyed(QObject *area)
{
    QWidget *activeWindow = QApplication::activeWindow();
    EditorArea *newActiveArea = nullptr;
    for (int i = 0; i < m_editorAreas.size(); ++i) {
        EditorArea *other = m_editorAreas.at(i);
        // The area is already in its QObject destructor, so its address is compared and nothing is
        // called on it. The loop runs on after the removal because the active window's area may
        // come later in the list.
        if (other == area) {
            m_editorAreas.removeAt(i--);
            continue;
        }
        if (activeWindow && other->window() == activeWindow)
            newActiveArea = other;
    }
    // Another view is needed only if no editor is current and the current view is unset or sat
    // directly in the destroyed area.
    if (m_currentEditor || (m_currentView && m_currentView->parentSplitterOrView() != area))
        return;
    if (!newActiveArea) {
        if (m_editorAreas.isEmpty())
            return;
        newActiveArea = m_editorAreas.first();
    }

    // The node that holds the area's focus widget, else the one of its first view.
    SplitterOrView *focusSplitterOrView = nullptr;
    // In an unsplit area the climb meets no node below the area. The fallback then applies, and
    // the first view's node is the area itself.
    for (QWidget *candidate = newActiveArea->focusWidget();
         candidate && candidate != newActiveArea; candidate = candidate->parentWidget()) {
        if ((focusSplitterOrView = qobject_cast<SplitterOrView *>(candidate)))
            break;
    }
    if (!focusSplitterOrView) {
        if (EditorView *firstView = newActiveArea->findFirstView())
            focusSplitterOrView = firstView->parentSplitterOrView();
    }
    ORB_ASSERT(focusSplitterOrView, focusSplitterOrView = newActiveArea);
    EditorView *focusView = focusSplitterOrView->findFirstView();
    ORB_ASSERT(focusView, focusView = newActiveArea->findFirstView());
    ORB_ASSERT(focusView, return);
    activateView(focusView);
}

} // namespace Internal
} // namespace Core

namespace Core {

using namespace Internal;

// Splits, editor windows and focus navigation

QList<IEditor *> EditorManager::visibleEditors()
{
    QList<IEditor *> editors;
    for (EditorArea *area : EditorManagerPrivate::editorAreas()) {
        if (!area->isSplitter()) {
            if (IEditor *editor = area->view() ? area->view()->currentEditor() : nullptr)
                editors.append(editor);
            continue;
        }
        EditorView *firstView = area->findFirstView();
        // Null after the area's last view ends the walk. The assertion stops it if the tree should
        // lead back to the first view.
        for (EditorView *view = firstView; view;) {
            if (IEditor *editor = view->currentEditor())
                editors.append(editor);
            view = view->findNextView();
            ORB_ASSERT(view != firstView, break);
        }
    }
    return editors;
}

void EditorManager::splitSideBySide()
{
    if (d)
        d->split(Qt::Horizontal);
}

void EditorManager::gotoOtherSplit()
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    if (!view)
        return;
    // Unlike gotoNextSplit, this stays inside a split area and wraps around there; only an unsplit
    // area leads on to the next one.
    EditorView *nextView = view->findNextView();
    if (!nextView) {
        int index = -1;
        EditorArea *area = EditorManagerPrivate::findEditorArea(view, &index);
        ORB_ASSERT(area, return);
        ORB_ASSERT(index >= 0 && index < d->m_editorAreas.size(), return);
        if (area->isSplitter()) {
            nextView = area->findFirstView();
            ORB_ASSERT(nextView != view, return);
        } else {
            nextView = firstViewOfNextArea(d->m_editorAreas, index);
            ORB_ASSERT(nextView, return);
            if (nextView == view) {
                // A single unsplit area: make the other split.
                ORB_CHECK(!area->isSplitter());
                splitSideBySide();
                // The split has put the new view first and the old one second. The area's first
                // view is therefore the new one, and the view after it, the old one, is activated.
                view = area->findFirstView();
                nextView = view ? view->findNextView() : nullptr;
                ORB_CHECK(nextView != view);
                ORB_ASSERT(nextView, return);
            }
        }
    }
    EditorManagerPrivate::activateView(nextView);
}

} // namespace Core
