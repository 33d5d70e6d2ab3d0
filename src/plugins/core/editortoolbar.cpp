/*
 * Builds the bar of an editor view and keeps it in step with the document that view shows. The
 * combo box's current row is the shared state: setCurrentEditor sets it, and the lock button,
 * drags and change reports look the document up from it. Editors' own tool bars wait hidden in a
 * placeholder layout, and showToolBar swaps the visible one, with a default bar for an editor that
 * has none. An editor has to pass through addEditor before setCurrentEditor, so that its tool bar
 * is in the layout and its document's changes arrive.
 */
#include "editortoolbar.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/ieditor.h>
#include <core/fileiconprovider.h>
#include <core/idocument.h>

#include <utils/dropsupport.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

namespace Core {

// Holds pointers without owning them: the widgets are children of the bar or of its buttons, and
// the actions belong to the parent passed in. Deleting the struct therefore frees none of them.
struct EditorToolBarPrivate
{
    explicit EditorToolBarPrivate(QWidget *parent, EditorToolBar *q);

    QComboBox *m_editorList;
    QToolButton *m_closeEditorButton;
    QToolButton *m_lockButton;
    QToolButton *m_dragHandle;
    QMenu *m_dragHandleMenu;
    // Fills the context menus of the combo box and the drag handle; until one is set, they get no
    // entries.
    EditorToolBar::MenuProvider m_menuProvider;
    QAction *m_goBackAction;
    QAction *m_goForwardAction;
    QToolButton *m_backButton;
    QToolButton *m_forwardButton;
    QToolButton *m_splitButton;
    QAction *m_horizontalSplitAction;
    QAction *m_verticalSplitAction;
    QAction *m_splitNewWindowAction;
    QToolButton *m_closeSplitButton;
    // The bar now shown in the placeholder, either the default one or an editor's own. An editor's
    // bar must be replaced here before it leaves the layout.
    QWidget *m_activeToolBar;
    QWidget *m_toolBarPlaceholder;
    QWidget *m_defaultToolBar;
    // In the drag handle's coordinates, set by a left press and compared with later moves.
    QPoint m_dragStartPosition;
};

// The entry of the document the bar shows, which is its view's current one.
static DocumentModel::Entry *shownEntry(const EditorToolBarPrivate *d)
{
    // The result can be null, so callers test it before use.
    return DocumentModel::entryAtRow(d->m_editorList->currentIndex());
}

// Every bar is built at start-up; its icons read their files when painted.
static QIcon icon(const char *fileName)
{
    return Utils::ImageCache::icon(QLatin1String(fileName));
}

EditorToolBarPrivate::EditorToolBarPrivate(QWidget *parent, EditorToolBar *q)
    : m_editorList(new QComboBox(q)),
      m_closeEditorButton(new QToolButton(q)),
      m_lockButton(new QToolButton(q)),
      m_dragHandle(new QToolButton(q)),
      m_dragHandleMenu(nullptr),
      m_goBackAction(new QAction(icon(":/core/images/prev.png"), EditorToolBar::tr("Go Back"),
                                 parent)),
      m_goForwardAction(new QAction(icon(":/core/images/next.png"),
                                    EditorToolBar::tr("Go Forward"), parent)),
      m_backButton(new QToolButton(q)),
      m_forwardButton(new QToolButton(q)),
      m_splitButton(new QToolButton(q)),
      m_horizontalSplitAction(
          new QAction(icon(":/core/images/splitbutton_horizontal.png"),
                      EditorToolBar::tr("Split"), parent)),
      m_verticalSplitAction(
          new QAction(icon(":/core/images/splitbutton_vertical.png"),
                      EditorToolBar::tr("Split Side by Side"), parent)),
      m_splitNewWindowAction(new QAction(EditorToolBar::tr("Open in New Window"), parent)),
      m_closeSplitButton(new QToolButton(q)),
      m_activeToolBar(nullptr),
      m_toolBarPlaceholder(new QWidget(q)),
      m_defaultToolBar(new QWidget(q))
{
    m_dragHandleMenu = new QMenu(m_dragHandle);
}

// With a parent, the actions belong to it and not to the bar; without one, the bar itself is their
// parent.
EditorToolBar::EditorToolBar(QWidget *parent)
    : Utils::StyledBar(parent), d(new EditorToolBarPrivate(parent ? parent : this, this))
{
    auto toolBarLayout = new QHBoxLayout(d->m_toolBarPlaceholder);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    toolBarLayout->addWidget(d->m_defaultToolBar);
    d->m_toolBarPlaceholder->setSizePolicy(QSizePolicy::MinimumExpanding,
                                           QSizePolicy::MinimumExpanding);
    d->m_defaultToolBar->setSizePolicy(QSizePolicy::MinimumExpanding,
                                       QSizePolicy::MinimumExpanding);
    d->m_activeToolBar = d->m_defaultToolBar;

    d->m_lockButton->setAutoRaise(true);
    d->m_lockButton->setEnabled(false);

    d->m_dragHandle->setProperty("noArrow", true);
    d->m_dragHandle->setToolTip(tr("Drag to drag documents between splits"));
    // The filter sees press, move and release before the button does, which lets one handle serve
    // both dragging and the menu.
    d->m_dragHandle->installEventFilter(this);
    d->m_dragHandle->setMenu(d->m_dragHandleMenu);

    // Disabled until the view knows its navigation history.
    d->m_goBackAction->setEnabled(false);
    d->m_goForwardAction->setEnabled(false);
    connect(d->m_goBackAction, &QAction::triggered, this, &EditorToolBar::goBackClicked);
    connect(d->m_goForwardAction, &QAction::triggered, this, &EditorToolBar::goForwardClicked);

    d->m_editorList->setProperty("hideicon", true);
    d->m_editorList->setProperty("notelideasterisk", true);
    d->m_editorList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->m_editorList->setMinimumContentsLength(20);
    // The combo box uses the document model without a proxy, so its rows are the ones entryAtRow
    // takes and rowOfDocument returns.
    d->m_editorList->setModel(DocumentModel::model());
    d->m_editorList->setMaxVisibleItems(40);
    d->m_editorList->setContextMenuPolicy(Qt::CustomContextMenu);

    d->m_closeEditorButton->setAutoRaise(true);
    d->m_closeEditorButton->setIcon(icon(":/core/images/button_close.png"));
    d->m_closeEditorButton->setEnabled(false);
    d->m_closeEditorButton->setProperty("showborder", true);

    // The buttons take icon, tool tip and enabled state from their actions, so later updates touch
    // the actions alone.
    d->m_backButton->setDefaultAction(d->m_goBackAction);
    d->m_forwardButton->setDefaultAction(d->m_goForwardAction);

    d->m_splitButton->setIcon(icon(":/core/images/splitbutton_horizontal.png"));
    d->m_splitButton->setToolTip(tr("Split"));
    // The button has no action of its own; pressing it opens the menu at once.
    d->m_splitButton->setPopupMode(QToolButton::InstantPopup);
    d->m_splitButton->setProperty("noArrow", true);
    auto splitMenu = new QMenu(d->m_splitButton);
    splitMenu->addAction(d->m_horizontalSplitAction);
    splitMenu->addAction(d->m_verticalSplitAction);
    splitMenu->addAction(d->m_splitNewWindowAction);
    d->m_splitButton->setMenu(splitMenu);

    d->m_closeSplitButton->setAutoRaise(true);
    d->m_closeSplitButton->setIcon(icon(":/core/images/splitbutton_closebottom.png"));

    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->m_backButton);
    layout->addWidget(d->m_forwardButton);
    layout->addWidget(d->m_lockButton);
    layout->addWidget(d->m_dragHandle);
    layout->addWidget(d->m_editorList);
    layout->addWidget(d->m_closeEditorButton);
    // The stretch gives the spare width to the placeholder and keeps the split buttons at the far
    // end.
    layout->addWidget(d->m_toolBarPlaceholder, 1);
    layout->addWidget(d->m_splitButton);
    layout->addWidget(d->m_closeSplitButton);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so showing
    // another document in the bar does not come back as a request to switch.
    connect(d->m_editorList, QOverload<int>::of(&QComboBox::activated),
            this, &EditorToolBar::listSelectionActivated);
    connect(d->m_editorList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        fillListContextMenu(&menu);
        menu.exec(d->m_editorList->mapToGlobal(pos));
    });
    // Filled anew at each opening, as the entries depend on the document shown at that time;
    // without the clear() they would pile up.
    connect(d->m_dragHandleMenu, &QMenu::aboutToShow, this, [this] {
        d->m_dragHandleMenu->clear();
        fillListContextMenu(d->m_dragHandleMenu);
    });
    connect(d->m_lockButton, &QAbstractButton::clicked, this, &EditorToolBar::makeEditorWritable);
    // Queued here and for the split actions below: the slot runs from the event loop after the
    // click has been handled, so a receiver may take the bar or its view apart without deleting a
    // button that is still in its own event handler.
    connect(d->m_closeEditorButton, &QAbstractButton::clicked,
            this, &EditorToolBar::closeEditor, Qt::QueuedConnection);
    connect(d->m_horizontalSplitAction, &QAction::triggered,
            this, &EditorToolBar::horizontalSplitClicked, Qt::QueuedConnection);
    connect(d->m_verticalSplitAction, &QAction::triggered,
            this, &EditorToolBar::verticalSplitClicked, Qt::QueuedConnection);
    connect(d->m_splitNewWindowAction, &QAction::triggered,
            this, &EditorToolBar::splitNewWindowClicked, Qt::QueuedConnection);
    connect(d->m_closeSplitButton, &QAbstractButton::clicked,
            this, &EditorToolBar::closeSplitClicked, Qt::QueuedConnection);

    for (const char *id : {"Vortane.Close", "Vortane.GoBack", "Vortane.GoForward"}) {
        // A command that is not registered is passed over, and the tool tip helpers cope with its
        // absence too.
        if (Command *command = ActionManager::command(Id(id))) {
            connect(command, &Command::keySequenceChanged,
                    this, &EditorToolBar::updateActionShortcuts);
        }
    }
    // The signal reports later changes only, so the first tool tips are set by hand.
    updateActionShortcuts();
}

EditorToolBar::~EditorToolBar()
{
    delete d;
}

// Undoes addEditor: stops following the document and hands the editor's tool bar back. An editor
// without a tool bar is done after the first step.
void EditorToolBar::removeToolbarForEditor(IEditor *editor)
{
    ORB_ASSERT(editor, return);
    disconnect(editor->document(), &IDocument::changed, this, &EditorToolBar::checkDocumentStatus);

    QWidget *toolBar = editor->toolBar();
    if (!toolBar)
        return;
    // The default bar takes over first, so that m_activeToolBar does not go on pointing at a
    // widget the editor may delete.
    if (d->m_activeToolBar == toolBar) {
        d->m_activeToolBar = d->m_defaultToolBar;
        d->m_activeToolBar->setVisible(true);
    }
    // Taking the widget out of the layout leaves it a child of the placeholder, hence the change
    // of parent below. It is hidden as well, since a widget without a parent counts as a window.
    d->m_toolBarPlaceholder->layout()->removeWidget(toolBar);
    toolBar->setVisible(false);
    // The editor owns its tool bar.
    toolBar->setParent(nullptr);
}

void EditorToolBar::setCloseSplitEnabled(bool enable)
{
    d->m_closeSplitButton->setVisible(enable);
}

void EditorToolBar::setCloseSplitIcon(const QIcon &icon)
{
    d->m_closeSplitButton->setIcon(icon);
}

void EditorToolBar::closeEditor()
{
    emit closeClicked();
}

void EditorToolBar::addEditor(IEditor *editor)
{
    ORB_ASSERT(editor, return);
    // Documents in the background report here too; checkDocumentStatus passes over those the bar
    // does not show.
    connect(editor->document(), &IDocument::changed, this, &EditorToolBar::checkDocumentStatus);
    if (QWidget *toolBar = editor->toolBar())
        addCenterToolBar(toolBar);
    // An editor added in the background must not take the bar over from the
    // one the view shows, neither its status nor its own tool bar; the view
    // makes an editor current itself.
}

void EditorToolBar::addCenterToolBar(QWidget *toolBar)
{
    ORB_ASSERT(toolBar, return);
    // Hidden explicitly beforehand, because a layout shows a newly added widget unless it was
    // hidden on purpose.
    toolBar->setVisible(false);
    d->m_toolBarPlaceholder->layout()->addWidget(toolBar);
}

void EditorToolBar::showToolBar(QWidget *toolBar)
{
    // Needed for more than speed: with the same bar as old and new, the lines below would show it
    // and then hide it.
    if (toolBar == d->m_activeToolBar)
        return;
    toolBar->setVisible(true);
    d->m_activeToolBar->setVisible(false);
    d->m_activeToolBar = toolBar;
}

void EditorToolBar::setMenuProvider(const MenuProvider &provider)
{
    d->m_menuProvider = provider;
}

void EditorToolBar::fillListContextMenu(QMenu *menu)
{
    if (d->m_menuProvider)
        d->m_menuProvider(menu);
}

// Selects the row, swaps the tool bar and refreshes the status. A null editor brings back the
// default tool bar and disables the close and lock buttons.
void EditorToolBar::setCurrentEditor(IEditor *editor)
{
    IDocument *document = editor ? editor->document() : nullptr;
    // Set here for the null case too, as updateDocumentStatus returns before it reaches the combo
    // box when there is no document.
    d->m_editorList->setCurrentIndex(DocumentModel::rowOfDocument(document));

    QWidget *toolBar = editor ? editor->toolBar() : nullptr;
    showToolBar(toolBar ? toolBar : d->m_defaultToolBar);

    updateDocumentStatus(document);
}

void EditorToolBar::changeActiveEditor(int row)
{
    EditorManager::activateEditorForEntry(DocumentModel::entryAtRow(row));
}

void EditorToolBar::makeEditorWritable()
{
    // The bar's own document: a click on a view that is not the current one
    // does not make it current.
    const DocumentModel::Entry *entry = shownEntry(d);
    if (entry && entry->document)
        Internal::EditorManagerPrivate::makeFileWritable(entry->document);
}

void EditorToolBar::setCanGoBack(bool canGoBack)
{
    d->m_goBackAction->setEnabled(canGoBack);
}

void EditorToolBar::setCanGoForward(bool canGoForward)
{
    d->m_goForwardAction->setEnabled(canGoForward);
}

static QString withShortcut(const char *id, const QString &text)
{
    const Command *command = ActionManager::command(Id(id));
    // Without the command the plain text stays, so the button still has a tool tip.
    return command ? command->stringWithAppendedShortcut(text) : text;
}

static QString actionToolTip(const char *id)
{
    const Command *command = ActionManager::command(Id(id));
    // Both the command and its action may be missing; the tool tip is then empty.
    return command && command->action() ? command->action()->toolTip() : QString();
}

void EditorToolBar::updateActionShortcuts()
{
    d->m_closeEditorButton->setToolTip(withShortcut("Vortane.Close", tr("Close Document")));
    // Back and forward copy the tool tip of the command's own action, while the two close buttons
    // add the shortcut to a text of their own.
    d->m_goBackAction->setToolTip(actionToolTip("Vortane.GoBack"));
    d->m_goForwardAction->setToolTip(actionToolTip("Vortane.GoForward"));
    d->m_closeSplitButton->setToolTip(withShortcut("Vortane.RemoveCurrentSplit",
                                                   tr("Remove Split")));
}

// Has to be called through a document's changed signal: a direct call has no sender to tell which
// document it concerns, and the check below ends it.
void EditorToolBar::checkDocumentStatus()
{
    auto document = qobject_cast<IDocument *>(sender());
    ORB_ASSERT(document, return);
    const DocumentModel::Entry *entry = shownEntry(d);
    if (entry && entry->document == document)
        updateDocumentStatus(document);
}

// Sets close button, lock, drag icon and tool tips from the document. The lock has three states:
// blank without a file path, locked and clickable for a read-only file, unlocked and disabled for
// a writable one.
void EditorToolBar::updateDocumentStatus(IDocument *document)
{
    d->m_closeEditorButton->setEnabled(document != nullptr);

    if (!document) {
        // A previous document's icons and tips would otherwise stay behind in the empty bar.
        d->m_lockButton->setIcon(QIcon());
        d->m_lockButton->setEnabled(false);
        d->m_lockButton->setToolTip(QString());
        d->m_dragHandle->setIcon(QIcon());
        d->m_editorList->setToolTip(QString());
        return;
    }

    d->m_editorList->setCurrentIndex(DocumentModel::rowOfDocument(document));

    const Utils::FileName filePath = document->filePath();
    // Tested before the read-only state, so a document without a file shows no lock whatever that
    // state is.
    if (filePath.isEmpty()) {
        d->m_lockButton->setIcon(QIcon());
        d->m_lockButton->setEnabled(false);
        d->m_lockButton->setToolTip(QString());
    } else if (document->isFileReadOnly()) {
        d->m_lockButton->setIcon(DocumentModel::lockedIcon());
        // The one branch that enables the button; a click then leads to makeEditorWritable.
        d->m_lockButton->setEnabled(true);
        d->m_lockButton->setToolTip(tr("Make Writable"));
    } else {
        d->m_lockButton->setIcon(DocumentModel::unlockedIcon());
        d->m_lockButton->setEnabled(false);
        d->m_lockButton->setToolTip(tr("File is writable"));
    }

    d->m_dragHandle->setIcon(filePath.isEmpty() ? QIcon()
                                                : FileIconProvider::icon(filePath.toFileInfo()));
    // A document without a path is described by its display name. The text goes through
    // plainTextToolTip, so markup characters in a name appear as they are.
    d->m_editorList->setToolTip(Utils::plainTextToolTip(filePath.isEmpty()
                                                            ? document->displayName()
                                                            : filePath.toUserOutput()));
}

bool EditorToolBar::eventFilter(QObject *obj, QEvent *event)
{
    // True keeps the event from the button; an event that handleDragHandleEvent declines goes the
    // usual way.
    if (obj == d->m_dragHandle && handleDragHandleEvent(event))
        return true;
    return Utils::StyledBar::eventFilter(obj, event);
}

bool EditorToolBar::handleDragHandleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto me = static_cast<QMouseEvent *>(event);
        // Compares the full set of pressed buttons, so a left press with another button held does
        // not move the start position.
        if (me->buttons() == Qt::LeftButton)
            d->m_dragStartPosition = me->pos();
        // Consumed, so the menu opens on release only.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A press and release without a drag between them opens the menu. The call returns once
        // the menu is closed.
        d->m_dragHandle->showMenu();
        return true;
    case QEvent::MouseMove: {
        auto me = static_cast<QMouseEvent *>(event);
        // Moves without a button, or with more than the left one, start no drag.
        if (me->buttons() != Qt::LeftButton)
            return false;
        // Separates a shaky click from a drag: with a start distance of 10, a move by (4, 3)
        // counts 7 and is passed on, one by (6, 5) counts 11 and starts the drag.
        if ((me->pos() - d->m_dragStartPosition).manhattanLength()
                < QApplication::startDragDistance()) {
            return false;
        }
        const DocumentModel::Entry *entry = shownEntry(d);
        if (!entry)
            return false;
        // The view's current editor may have changed by the time the drop is done.
        const QPointer<IDocument> document = entry->document;
        // Created on the heap because Qt disposes of the drag object itself; setMimeData makes it
        // the owner of the data.
        auto drag = new QDrag(this);
        auto data = new Utils::DropMimeData;
        data->addFile(entry->fileName().toString());
        drag->setMimeData(data);
        // Runs an event loop until the drop, during which the document may be closed; the QPointer
        // is then null and the test below skips the signal.
        const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        // A copy leaves the document where it is, so only a move is reported. The flag is false
        // when the drop landed on no widget of this application.
        if (action == Qt::MoveAction && document)
            emit currentDocumentMoved(document, drag->target() != nullptr);
        return true;
    }
    default:
        return false;
    }
}

} // namespace Core
