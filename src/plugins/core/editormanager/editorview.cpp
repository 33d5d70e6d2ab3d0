/*
 * Manages the panes that show editors and the tree of splits they hang in. A tree node holds
 * either one view or a splitter with two child nodes: splitting turns a view node into a splitter
 * node, and unsplitting pulls the remaining child's content up. A view stacks its editors' widgets
 * above an empty page, and setCurrentEditor keeps page, tool bar, info bar and history in step.
 * Opening, closing and activating go through EditorManagerPrivate, which also holds the current
 * view. Saving and restoring the layout follow the tree recursively.
 */
#include "editorview.h"
#include "richtextview.h"

#include "documentmodel.h"
#include "editormanager.h"
#include "editormanager_p.h"
#include "ieditor.h"

#include <core/editortoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/minisplitter.h>

#include <utils/imagecache.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QDataStream>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace Core {
namespace Internal {

static const char kCloseLeftIcon[] = ":/core/images/splitbutton_closeleft.png";
static const char kCloseRightIcon[] = ":/core/images/splitbutton_closeright.png";
static const char kCloseTopIcon[] = ":/core/images/splitbutton_closetop.png";
static const char kCloseBottomIcon[] = ":/core/images/splitbutton_closebottom.png";

EditorView::EditorView(SplitterOrView *parentSplitterOrView, QWidget *parent)
    : QWidget(parent),
      m_parentSplitterOrView(parentSplitterOrView),
      m_toolBar(new EditorToolBar(this)),
      m_container(new QStackedWidget(this)),
      m_infoBarDisplay(new InfoBarDisplay(this))
{
    auto tl = new QVBoxLayout(this);
    tl->setSpacing(0);
    tl->setContentsMargins(0, 0, 0, 0);

    connect(m_toolBar, &EditorToolBar::goBackClicked,
            this, &EditorView::goBackInNavigationHistory);
    connect(m_toolBar, &EditorToolBar::goForwardClicked,
            this, &EditorView::goForwardInNavigationHistory);
    connect(m_toolBar, &EditorToolBar::closeClicked, this, &EditorView::closeCurrentEditor);
    connect(m_toolBar, &EditorToolBar::listSelectionActivated,
            this, &EditorView::listSelectionActivated);
    // A moved editor that cannot be duplicated has left this view already, and
    // another document's editor is current here.
    connect(m_toolBar, &EditorToolBar::currentDocumentMoved, this,
            [this](IDocument *document, bool inApplication) {
        if (inApplication) {
            closeOnceShownElsewhere(document);
            return;
        }
        if (IEditor *editor = editorForDocument(document))
            EditorManagerPrivate::closeEditorOrDocument(editor);
    });
    connect(m_toolBar, &EditorToolBar::horizontalSplitClicked,
            this, &EditorView::splitHorizontally);
    connect(m_toolBar, &EditorToolBar::verticalSplitClicked,
            this, &EditorView::splitVertically);
    connect(m_toolBar, &EditorToolBar::splitNewWindowClicked,
            this, &EditorView::splitNewWindow);
    connect(m_toolBar, &EditorToolBar::closeSplitClicked, this, &EditorView::closeSplit);
    // The provider looks up editor and entry whenever it is called, so the menu fits the editor
    // shown at that moment. Without an editor both are null.
    m_toolBar->setMenuProvider([this](QMenu *menu) {
        IEditor *editor = currentEditor();
        DocumentModel::Entry *entry = editor ? DocumentModel::entryForDocument(editor->document())
                                             : nullptr;
        EditorManager::addSaveAndCloseEditorActions(menu, entry, editor);
        menu->addSeparator();
        EditorManager::addNativeDirAndOpenWithActions(menu, entry);
    });
    tl->addWidget(m_toolBar);

    m_infoBarDisplay->setTarget(tl, 1);

    tl->addWidget(m_container);
    tl->addWidget(new FindToolBarPlaceHolder(this));

    auto empty = new QWidget;
    empty->hide();
    auto emptyLayout = new QGridLayout(empty);
    empty->setLayout(emptyLayout);
    m_emptyViewLabel = new RichTextView;
    if (EditorManagerPrivate *emp = EditorManagerPrivate::instance()) {
        connect(emp, &EditorManagerPrivate::placeholderTextChanged,
                m_emptyViewLabel, &RichTextView::setText);
    }
    m_emptyViewLabel->setText(EditorManagerPrivate::placeholderText());
    emptyLayout->addWidget(m_emptyViewLabel);
    // The empty page has to be added first: setCurrentEditor shows page 0 for null, paintEvent
    // tests for index 0, and the map gives null as the page's editor.
    m_container->addWidget(empty);
    m_widgetEditorMap.insert(empty, nullptr);

    auto dropSupport = new Utils::DropSupport(this, [this](QDropEvent *event, Utils::DropSupport *) {
        return acceptsDrop(event, event->source());
    });
    connect(dropSupport, &Utils::DropSupport::filesDropped, this, &EditorView::openDroppedFiles);

    updateNavigatorActions();
}

EditorView::~EditorView() = default;

bool EditorView::acceptsDrop(QDropEvent *event, QObject *source) const
{
    // Only a document dragged from another view's tool bar may move.
    if (!qobject_cast<EditorToolBar *>(source))
        event->setDropAction(Qt::CopyAction);
    if (event->type() == QEvent::DragEnter && !Utils::DropSupport::hasFiles(event))
        return false;
    return source != m_toolBar; // moving onto itself would close it
}

SplitterOrView *EditorView::parentSplitterOrView() const
{
    return m_parentSplitterOrView;
}

void EditorView::setParentSplitterOrView(SplitterOrView *splitterOrView)
{
    m_parentSplitterOrView = splitterOrView;
}

// Climbs until it stands on the first child of a splitter, then takes the first view of the second
// child. In a tree ((A, B), C), A leads to B. From B the climb goes up to the inner node, which is
// the first child of the root, and so reaches C. C is never a first child, so it yields null, and
// the callers decide where to go on.
EditorView *EditorView::findNextView()
{
    SplitterOrView *current = parentSplitterOrView();
    ORB_ASSERT(current, return nullptr);
    SplitterOrView *parent = current->findParentSplitter();
    while (parent) {
        QSplitter *splitter = parent->splitter();
        ORB_ASSERT(splitter, return nullptr);
        ORB_ASSERT(splitter->count() == 2, return nullptr);
        if (splitter->widget(0) == current) {
            auto second = qobject_cast<SplitterOrView *>(splitter->widget(1));
            ORB_ASSERT(second, return nullptr);
            return second->findFirstView();
        }
        current = parent;
        parent = current->findParentSplitter();
    }
    return nullptr;
}

// A view that takes a dropped document opens it only after the drag has
// ended; closing it here first would close the document, asking to save it.
void EditorView::closeOnceShownElsewhere(IDocument *document)
{
    // The connection removes itself on the first change of the current editor, whichever that is;
    // the shared pointer lets the lambda reach it. That one change decides: the editor here closes
    // only if the new current editor shows the moved document outside this view. The QPointer
    // covers a document deleted in the meantime.
    const QPointer<IDocument> moved = document;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(EditorManager::instance(), &EditorManager::currentEditorChanged, this,
                          [this, moved, connection](IEditor *current) {
        disconnect(*connection);
        if (!moved || !current || current->document() != moved || hasEditor(current))
            return;
        if (IEditor *editor = editorForDocument(moved))
            EditorManagerPrivate::closeEditorOrDocument(editor);
    });
}

void EditorView::closeCurrentEditor()
{
    if (IEditor *editor = currentEditor())
        EditorManagerPrivate::closeEditorOrDocument(editor);
}

void EditorView::listSelectionActivated(int index)
{
    // The index is used as a row of DocumentModel, so the tool bar's list has to keep the model's
    // order.
    EditorManagerPrivate::activateEditorForEntry(this, DocumentModel::entryAtRow(index),
                                                 EditorManager::NoFlags);
}

void EditorView::splitHorizontally()
{
    // The button is named after the dividing line, Qt's orientation after the way the views are
    // laid out: a horizontal split stacks them, which is Qt::Vertical.
    if (m_parentSplitterOrView)
        m_parentSplitterOrView->split(Qt::Vertical);
    EditorManagerPrivate::updateActions();
}

void EditorView::splitVertically()
{
    if (m_parentSplitterOrView)
        m_parentSplitterOrView->split(Qt::Horizontal);
    EditorManagerPrivate::updateActions();
}

void EditorView::splitNewWindow()
{
    EditorManagerPrivate::splitNewWindow(this);
}

void EditorView::closeSplit()
{
    EditorManagerPrivate::closeView(this);
    EditorManagerPrivate::updateActions();
}

void EditorView::setCloseSplitEnabled(bool enable)
{
    m_toolBar->setCloseSplitEnabled(enable);
}

void EditorView::setCloseSplitIcon(const QIcon &icon)
{
    m_toolBar->setCloseSplitIcon(icon);
}

void EditorView::openDroppedFiles(const QList<Utils::DropSupport::FileSpec> &files)
{
    const int count = files.size();
    for (int i = 0; i < count; ++i) {
        const Utils::DropSupport::FileSpec spec = files.at(i);
        // Only the last file becomes current and visible.
        const EditorManager::OpenEditorFlags flags = i < count - 1
            ? EditorManager::KeepCurrentEditor | EditorManager::KeepInvisible
            : EditorManager::NoFlags;
        EditorManagerPrivate::openEditorAt(this, spec.filePath, spec.line, spec.column, Id(),
                                           flags, nullptr);
    }
}

void EditorView::paintEvent(QPaintEvent *)
{
    if (EditorManagerPrivate::currentEditorView() != this)
        return;
    if (m_container->currentIndex() != 0)
        return;

    const QColor color = Utils::globalThemeColor(Utils::Theme::EditorPlaceholderColor);
    QPainter painter(this);
    const QRect rect = m_container->geometry();
    if (Utils::isFlatThemeStyle()) {
        painter.fillRect(rect, color);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const int r = 3;
    // Inset and corner radius both follow from r: a container of 100 by 80 gets a shape of 94 by
    // 74 with a radius of 6.
    painter.drawRoundedRect(rect.adjusted(r, r, -r, -r), r * 2, r * 2);
}

void EditorView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The focus arrives in focusInEvent, which makes this view the current one.
    setFocus(Qt::MouseFocusReason);
}

void EditorView::focusInEvent(QFocusEvent *)
{
    EditorManagerPrivate::setCurrentView(this);
}

// Adds the editor without showing it; setCurrentEditor has to follow. The container becomes the
// parent of the editor's widget until removeEditor detaches it. Adding an editor a second time
// changes nothing.
void EditorView::addEditor(IEditor *editor)
{
    if (m_editors.contains(editor))
        return;

    m_editors.append(editor);
    m_container->addWidget(editor->widget());
    m_widgetEditorMap.insert(editor->widget(), editor);
    m_toolBar->addEditor(editor);
}

bool EditorView::hasEditor(IEditor *editor) const
{
    return m_editors.contains(editor);
}

// Takes the editor out without deleting it. Its widget is left without a parent, so destroying
// this view no longer destroys the widget.
void EditorView::removeEditor(IEditor *editor)
{
    ORB_ASSERT(editor, return);
    if (!m_editors.contains(editor))
        return;

    const int index = m_container->indexOf(editor->widget());
    ORB_ASSERT((index != -1), return);
    // Has to be read before removeWidget, after which the container has chosen another page by
    // itself.
    const bool wasCurrent = (index == m_container->currentIndex());
    m_editors.removeAll(editor);

    m_container->removeWidget(editor->widget());
    m_widgetEditorMap.remove(editor->widget());
    editor->widget()->setParent(nullptr);
    m_toolBar->removeToolbarForEditor(editor);

    // The last of the remaining editors takes over, or the empty page when none is left.
    if (wasCurrent)
        setCurrentEditor(m_editors.isEmpty() ? nullptr : m_editors.last());
}

IEditor *EditorView::currentEditor() const
{
    if (m_editors.isEmpty())
        return nullptr;
    // The empty page maps to null, so a view can hold editors and still have no current one.
    return m_widgetEditorMap.value(m_container->currentWidget());
}

// The widget Qt's page switch gives the focus to when it was on the old page
// and the new page never had it: the first widget after `from` in the focus
// chain that takes tab focus itself, shows with the page, is enabled and lies
// in it; else the page. Qt walks the window's whole chain for it.
static QWidget *focusTargetOnPage(QWidget *page, QWidget *from)
{
    const auto takesFocus = [page](QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
                && w->isVisibleTo(page) && w->isEnabled() && page->isAncestorOf(w);
    };
    // A page whose widgets make one stretch of the chain led by the page (as
    // a reparented subtree does) is entered at its head from anywhere outside.
    if (!page->isAncestorOf(page->previousInFocusChain())) {
        QWidget *found = nullptr;
        int stretch = 0;
        QWidget *w = page;
        do {
            if (!found && takesFocus(w))
                found = w;
            ++stretch;
            w = w->nextInFocusChain();
        } while (w != page && page->isAncestorOf(w));
        // The stretch must cover the page and everything below it: with 4 descendants it has to
        // count 5. If it falls short, some widgets sit elsewhere in the chain, and which one comes
        // first depends on the starting point, so the full walk below decides.
        if (stretch == page->findChildren<QWidget *>().size() + 1)
            return found ? found : page;
    }
    for (QWidget *w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
        if (takesFocus(w))
            return w;
    }
    return page;
}

// Switches the page and avoids Qt's walk through the focus chain in one case: the old page itself
// has the focus and the new page has no focus widget yet. Everything else is left to the plain
// switch.
void EditorView::setCurrentPage(int index)
{
    QWidget *previous = m_container->currentWidget();
    QWidget *next = m_container->widget(index);
    QPointer<QWidget> focus = m_container->window()->focusWidget();
    if (!next || !previous || next == previous || focus != previous || next->focusWidget()) {
        m_container->setCurrentIndex(index);
        return;
    }
    // Qt's own first step; with the focus off the old page it does not search.
    previous->clearFocus();
    // Handlers run by clearFocus may have deleted the old focus widget or put the focus back on
    // the old page. The focus is then left as Qt's switch sets it.
    const bool qtSearches = !focus
            || previous->isAncestorOf(m_container->window()->focusWidget());
    m_container->setCurrentIndex(index);
    if (qtSearches)
        return;
    if (QWidget *w = next->focusWidget())
        w->setFocus();
    else if (focus)
        focusTargetOnPage(next, focus)->setFocus();
}

// Brings the editor up, or the empty page for null. An editor that this view does not hold is
// reported and treated like null. currentEditorChanged comes last, so listeners find page, tool
// bar and info bar already in agreement.
void EditorView::setCurrentEditor(IEditor *editor)
{
    if (!editor || m_container->indexOf(editor->widget()) == -1) {
        ORB_CHECK(!editor);
        m_toolBar->setCurrentEditor(nullptr);
        m_infoBarDisplay->setInfoBar(nullptr);
        setCurrentPage(0);
        emit currentEditorChanged(nullptr);
        return;
    }

    // The editor shown moves to the end of the list, which is where removeEditor looks for a
    // successor.
    m_editors.removeAll(editor);
    m_editors.append(editor);

    const int idx = m_container->indexOf(editor->widget());
    ORB_ASSERT(idx >= 0, return);
    setCurrentPage(idx);
    m_toolBar->setCurrentEditor(editor);

    updateEditorHistory(editor, m_editorHistory);

    m_infoBarDisplay->setInfoBar(editor->document()->infoBar());
    emit currentEditorChanged(editor);
}

int EditorView::editorCount() const
{
    return m_editors.size();
}

QList<IEditor *> EditorView::editors() const
{
    return m_editors;
}

IEditor *EditorView::editorForDocument(const IDocument *document) const
{
    for (IEditor *editor : m_editors) {
        if (editor->document() == document)
            return editor;
    }
    return nullptr;
}

static EditLocation locationOf(IEditor *editor, const QByteArray &state)
{
    IDocument *document = editor->document();
    EditLocation location;
    location.document = document;
    location.fileName = document->filePath().toString();
    location.id = document->id();
    location.state = QVariant(state);
    return location;
}

// Puts the editor's document in front with its present state and drops its older entry along with
// those of deleted documents. Showing A when the history is B, A, C gives A, B, C.
void EditorView::updateEditorHistory(IEditor *editor, QList<EditLocation> &history)
{
    if (!editor || !editor->document())
        return;
    const EditLocation location = locationOf(editor, editor->saveState());
    for (int i = 0; i < history.size(); ++i) {
        const EditLocation &item = history.at(i);
        if (item.document.isNull() || item.document == location.document) {
            history.removeAt(i);
            --i;
        }
    }
    history.prepend(location);
}

// Inserts the present place at the cursor and moves the cursor past it. A null saveState asks the
// editor for its state; an empty one that is not null is stored as given.
void EditorView::addCurrentPositionToNavigationHistory(const QByteArray &saveState)
{
    IEditor *editor = currentEditor();
    if (!editor || !editor->document())
        return;
    const QByteArray state = saveState.isNull() ? editor->saveState() : saveState;
    m_currentNavigationHistoryPosition = qMin(m_currentNavigationHistoryPosition,
                                              m_navigationHistory.size());
    m_navigationHistory.insert(m_currentNavigationHistoryPosition, locationOf(editor, state));
    ++m_currentNavigationHistoryPosition;

    // Trim the end farther from the cursor.
    while (m_navigationHistory.size() >= 30) {
        if (m_currentNavigationHistoryPosition > 15) {
            m_navigationHistory.removeFirst();
            --m_currentNavigationHistoryPosition;
        } else {
            m_navigationHistory.removeLast();
        }
    }
    updateNavigatorActions();
}

void EditorView::updateCurrentPositionInNavigationHistory()
{
    IEditor *editor = currentEditor();
    if (!editor || !editor->document())
        return;
    // A cursor past the end gets an empty entry to overwrite: with two entries and the cursor at 2
    // the list grows to three. Otherwise the entry at the cursor is replaced, so that coming back
    // leads to where the editor was left.
    if (m_currentNavigationHistoryPosition >= m_navigationHistory.size())
        m_navigationHistory.append(EditLocation());
    const int target = qMin(m_currentNavigationHistoryPosition, m_navigationHistory.size() - 1);
    m_navigationHistory[target] = locationOf(editor, editor->saveState());
}

// Keeps the entry at the cursor and drops those after it: of 4 entries with the cursor at 1,
// entries 0 and 1 stay.
void EditorView::cutForwardNavigationHistory()
{
    while (m_currentNavigationHistoryPosition < m_navigationHistory.size() - 1)
        m_navigationHistory.removeLast();
}

void EditorView::copyNavigationHistoryFrom(EditorView *other)
{
    if (!other)
        return;
    m_currentNavigationHistoryPosition = other->m_currentNavigationHistoryPosition;
    m_navigationHistory = other->m_navigationHistory;
    m_editorHistory = other->m_editorHistory;
    updateNavigatorActions();
}

void EditorView::updateNavigatorActions()
{
    m_toolBar->setCanGoBack(canGoBack());
    m_toolBar->setCanGoForward(canGoForward());
}

// Returns to a remembered place: its live document, else its file reopened,
// unless the file is gone. Records no new place.
IEditor *EditorView::openLocation(const EditLocation &location)
{
    IEditor *editor = nullptr;
    if (location.document) {
        editor = EditorManagerPrivate::activateEditorForDocument(
            this, location.document, EditorManager::SkipNavigationHistory);
    }
    if (!editor) {
        if (!location.fileName.isEmpty() && !QFileInfo::exists(location.fileName))
            return nullptr;
        editor = EditorManagerPrivate::openEditor(this, location.fileName, location.id,
                                                  EditorManager::SkipNavigationHistory, nullptr);
    }
    if (editor)
        editor->restoreState(location.state.toByteArray());
    return editor;
}

// Stores the present place, then steps back until a place opens, dropping those that do not. With
// entries A and B, the cursor at 2 and the editor at C, the list becomes A, B, C and B opens with
// the cursor at 1. If B fails, it is removed and A is tried at 0.
void EditorView::goBackInNavigationHistory()
{
    updateCurrentPositionInNavigationHistory();
    while (m_currentNavigationHistoryPosition > 0) {
        --m_currentNavigationHistoryPosition;
        const EditLocation location = m_navigationHistory.at(m_currentNavigationHistoryPosition);
        if (openLocation(location))
            break;
        m_navigationHistory.removeAt(m_currentNavigationHistoryPosition);
    }
    updateNavigatorActions();
}

void EditorView::goForwardInNavigationHistory()
{
    updateCurrentPositionInNavigationHistory();
    if (m_currentNavigationHistoryPosition >= m_navigationHistory.size() - 1)
        return;
    ++m_currentNavigationHistoryPosition;
    while (m_currentNavigationHistoryPosition < m_navigationHistory.size()) {
        const EditLocation location = m_navigationHistory.at(m_currentNavigationHistoryPosition);
        if (openLocation(location))
            break;
        // The following entry slides into this index, so the cursor must not advance.
        m_navigationHistory.removeAt(m_currentNavigationHistoryPosition);
    }
    // Nothing ahead could be opened. The cursor returns to the last entry, which is the place
    // stored at the start.
    if (m_currentNavigationHistoryPosition >= m_navigationHistory.size())
        m_currentNavigationHistoryPosition = qMax(0, m_navigationHistory.size() - 1);
    updateNavigatorActions();
}

// SplitterOrView

SplitterOrView::SplitterOrView(IEditor *editor)
{
    m_layout = new QStackedLayout(this);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_view = new EditorView(this);
    if (editor)
        m_view->addEditor(editor);
    m_layout->addWidget(m_view);
}

// Wraps a view that already exists. The node that held it before has to clear its own m_view, or
// both nodes would delete the view.
SplitterOrView::SplitterOrView(EditorView *view)
{
    m_layout = new QStackedLayout(this);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    ORB_ASSERT(view, return);
    m_view = view;
    m_view->setParentSplitterOrView(this);
    m_layout->addWidget(m_view);
}

SplitterOrView::~SplitterOrView()
{
    delete m_layout;
    m_layout = nullptr;
    // The view gives its editors back before it is deleted. Deleting the splitter destroys the
    // child nodes, which do the same for their views.
    if (m_view)
        EditorManagerPrivate::emptyView(m_view);
    delete m_view;
    m_view = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
}

EditorView *SplitterOrView::findFirstView()
{
    if (m_splitter) {
        for (int i = 0; i < m_splitter->count(); ++i) {
            if (auto splitterOrView = qobject_cast<SplitterOrView *>(m_splitter->widget(i))) {
                if (EditorView *result = splitterOrView->findFirstView())
                    return result;
            }
        }
        return nullptr;
    }
    return m_view;
}

SplitterOrView *SplitterOrView::findParentSplitter() const
{
    // The search starts above this node, so a splitter node does not find itself. A child node's
    // direct parent is the QSplitter, whose parent in turn is the node wanted.
    QWidget *w = parentWidget();
    while (w) {
        if (auto splitter = qobject_cast<SplitterOrView *>(w)) {
            ORB_CHECK(splitter->splitter());
            return splitter;
        }
        w = w->parentWidget();
    }
    return nullptr;
}

QSize SplitterOrView::minimumSizeHint() const
{
    if (m_splitter)
        return m_splitter->minimumSizeHint();
    return QSize(64, 64);
}

// Like takeView, this gives up the node's pointer and layout entry but leaves the widget's parent
// unchanged. The caller has to add the widget to another layout before this node is deleted, or Qt
// destroys it along with the node.
QSplitter *SplitterOrView::takeSplitter()
{
    QSplitter *oldSplitter = m_splitter;
    if (m_splitter)
        m_layout->removeWidget(m_splitter);
    m_splitter = nullptr;
    return oldSplitter;
}

EditorView *SplitterOrView::takeView()
{
    EditorView *oldView = m_view;
    if (m_view) {
        // Whoever reacts to the focus change must no longer see this node.
        m_view->setParentSplitterOrView(nullptr);
        m_layout->removeWidget(m_view);
    }
    m_view = nullptr;
    return oldView;
}

QList<IEditor *> SplitterOrView::editors() const
{
    return m_view ? m_view->editors() : QList<IEditor *>();
}

bool SplitterOrView::hasEditors() const
{
    return m_view && m_view->editorCount() != 0;
}

// Turns a view node into a splitter node. The first child gets a new view with a duplicate of the
// current editor, or an empty view if there is no duplicate. The second child takes over the old
// view with all its editors, and that view is the one activated.
void SplitterOrView::split(Qt::Orientation orientation)
{
    ORB_ASSERT(m_view && m_splitter == nullptr, return);
    m_splitter = new MiniSplitter(this);
    m_splitter->setOrientation(orientation);
    m_layout->addWidget(m_splitter);
    m_layout->removeWidget(m_view);
    EditorView *editorView = m_view;
    editorView->setCloseSplitEnabled(true); // might have been disabled for root view
    m_view = nullptr;
    IEditor *e = editorView->currentEditor();

    SplitterOrView *view = nullptr;
    SplitterOrView *otherView = nullptr;
    IEditor *duplicate = e && e->duplicateSupported()
            ? EditorManagerPrivate::duplicateEditor(e) : nullptr;
    m_splitter->addWidget((view = new SplitterOrView(duplicate)));
    m_splitter->addWidget((otherView = new SplitterOrView(editorView)));

    m_layout->setCurrentWidget(m_splitter);

    // The histories are copied first because setCurrentEditor then puts the duplicate's entry in
    // front; copying afterwards would overwrite it.
    view->view()->copyNavigationHistoryFrom(editorView);
    view->view()->setCurrentEditor(duplicate);

    if (orientation == Qt::Horizontal) {
        view->view()->setCloseSplitIcon(
            Utils::ImageCache::icon(QLatin1String(kCloseLeftIcon)));
        otherView->view()->setCloseSplitIcon(
            Utils::ImageCache::icon(QLatin1String(kCloseRightIcon)));
    } else {
        view->view()->setCloseSplitIcon(
            Utils::ImageCache::icon(QLatin1String(kCloseTopIcon)));
        otherView->view()->setCloseSplitIcon(
            Utils::ImageCache::icon(QLatin1String(kCloseBottomIcon)));
    }

    EditorManagerPrivate::activateView(otherView->view());
    emit splitStateChanged();
}

// Folds the tree below this node into one view: the current view with its editors, or a new empty
// one when there is none.
void SplitterOrView::unsplitAll()
{
    ORB_ASSERT(m_splitter, return);
    // Focus moving between dying views would make them current one by one.
    bool hadFocus = false;
    if (QWidget *w = focusWidget()) {
        if (w->hasFocus()) {
            w->clearFocus();
            hadFocus = true;
        }
    }

    EditorView *currentView = EditorManagerPrivate::currentEditorView();
    if (currentView) {
        // The view remains a child widget of its old node here. The addWidget call further down
        // moves it to this node and has to run before m_splitter is deleted.
        currentView->parentSplitterOrView()->takeView();
        currentView->setParentSplitterOrView(this);
    } else {
        currentView = new EditorView(this);
    }
    m_splitter->hide();
    m_layout->removeWidget(m_splitter);
    // Every view left in the tree gives its editors back before it goes.
    QList<QSplitter *> splitters{m_splitter};
    while (!splitters.isEmpty()) {
        QSplitter *splitter = splitters.takeFirst();
        for (int i = 0; i < splitter->count(); ++i) {
            auto node = qobject_cast<SplitterOrView *>(splitter->widget(i));
            if (!node)
                continue;
            // The node whose view was taken above has neither view nor splitter and is passed
            // over.
            if (EditorView *view = node->view())
                EditorManagerPrivate::emptyView(view);
            else if (node->splitter())
                splitters.append(node->splitter());
        }
    }

    m_view = currentView;
    m_layout->addWidget(m_view);
    delete m_splitter;
    m_splitter = nullptr;

    if (hadFocus) {
        if (IEditor *editor = m_view->currentEditor())
            editor->widget()->setFocus(Qt::OtherFocusReason);
        else
            m_view->setFocus(Qt::OtherFocusReason);
    }
    emit splitStateChanged();
}

// Closes up a splitter that has one child left by taking over what that child holds, a splitter or
// a view. A node without a splitter is left alone, and a splitter with both children still in
// place is refused.
void SplitterOrView::unsplit()
{
    if (!m_splitter)
        return;

    ORB_ASSERT(m_splitter->count() == 1, return);
    auto childSplitterOrView = qobject_cast<SplitterOrView *>(m_splitter->widget(0));
    QSplitter *oldSplitter = m_splitter;
    m_splitter = nullptr;

    if (childSplitterOrView->isSplitter()) {
        ORB_ASSERT(childSplitterOrView->view() == nullptr, return);
        m_splitter = childSplitterOrView->takeSplitter();
        m_layout->addWidget(m_splitter);
        m_layout->setCurrentWidget(m_splitter);
    } else {
        EditorView *childView = childSplitterOrView->view();
        ORB_ASSERT(childView, return);
        m_view = childSplitterOrView->takeView();
        m_view->setParentSplitterOrView(this);
        m_layout->addWidget(m_view);
        // The icon points the way this node sits in its own parent splitter.
        if (auto parentSplitter = qobject_cast<QSplitter *>(parentWidget())) {
            const bool first = parentSplitter->widget(0) == this;
            const char *icon = parentSplitter->orientation() == Qt::Horizontal
                    ? (first ? kCloseLeftIcon : kCloseRightIcon)
                    : (first ? kCloseTopIcon : kCloseBottomIcon);
            m_view->setCloseSplitIcon(Utils::ImageCache::icon(QLatin1String(icon)));
        }
        m_layout->setCurrentWidget(m_view);
    }
    // The child's content has this node as its parent by now, so only the emptied child goes with
    // the old splitter.
    delete oldSplitter;
    if (EditorView *newCurrent = findFirstView())
        EditorManagerPrivate::activateView(newCurrent);
    else
        EditorManagerPrivate::setCurrentView(nullptr);
    emit splitStateChanged();
}

// Writes a tagged record. A splitter node stores orientation, splitter state and both children's
// records as nested byte arrays; a view stores path, id and editor state, or just "empty".
// restoreState and boundedSplitLayout read the fields in this order, so the three have to change
// together.
QByteArray SplitterOrView::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);

    if (m_splitter) {
        stream << QByteArray("splitter")
               << static_cast<qint32>(m_splitter->orientation())
               << m_splitter->saveState()
               << static_cast<SplitterOrView *>(m_splitter->widget(0))->saveState()
               << static_cast<SplitterOrView *>(m_splitter->widget(1))->saveState();
        return bytes;
    }

    IEditor *e = m_view ? m_view->currentEditor() : nullptr;
    // A temporary or unsaved document cannot be reopened from a path.
    auto isSavable = [](IEditor *editor) {
        return !editor->document()->isTemporary()
                && !editor->document()->filePath().isEmpty();
    };
    // If the document shown cannot be reopened later, the first editor in the list whose document
    // can be stands in for it.
    if (e && !isSavable(e)) {
        e = nullptr;
        for (IEditor *other : m_view->editors()) {
            if (isSavable(other)) {
                e = other;
                break;
            }
        }
    }

    if (!e) {
        stream << QByteArray("empty");
        return bytes;
    }
    stream << (e == EditorManager::currentEditor() ? QByteArray("currenteditor")
                                                   : QByteArray("editor"))
           << e->document()->filePath().toString()
           << e->document()->id().toString()
           << e->saveState();
    return bytes;
}

// Needs a node that holds a view, since split refuses any other. A tag other than the three
// handled here, such as "empty", leaves the view as it is, and so does a file that no longer
// exists.
void SplitterOrView::restoreState(const QByteArray &state)
{
    QDataStream stream(state);
    QByteArray mode;
    stream >> mode;
    if (mode == "splitter") {
        qint32 orientation;
        QByteArray splitter, first, second;
        stream >> orientation >> splitter >> first >> second;
        split(static_cast<Qt::Orientation>(orientation));
        m_splitter->restoreState(splitter);
        static_cast<SplitterOrView *>(m_splitter->widget(0))->restoreState(first);
        static_cast<SplitterOrView *>(m_splitter->widget(1))->restoreState(second);
        return;
    }
    if (mode != "editor" && mode != "currenteditor")
        return;

    QString fileName;
    QString id;
    QByteArray editorState;
    stream >> fileName >> id >> editorState;
    if (!Utils::FileName::fromString(fileName).exists())
        return;
    IEditor *e = EditorManagerPrivate::openEditor(
        view(), fileName, Id::fromString(id),
        EditorManager::KeepCurrentEditor | EditorManager::SkipNavigationHistory, nullptr);

    // Without an editor for the saved file, the entry from firstRestoredEntry fills the view if
    // there is one. The saved editor state belongs to the other file and is not applied.
    if (!e) {
        if (DocumentModel::Entry *entry = DocumentModel::firstRestoredEntry()) {
            EditorManagerPrivate::activateEditorForEntry(
                view(), entry,
                EditorManager::KeepCurrentEditor | EditorManager::SkipNavigationHistory);
        }
        return;
    }
    e->restoreState(editorState);
    // The file was opened with KeepCurrentEditor, so the one editor saved as current has to be
    // made current explicitly.
    if (mode == "currenteditor")
        EditorManagerPrivate::setCurrentEditor(e);
}

} // namespace Internal
} // namespace Core
