// The editor manager's actions, menus and context-menu commands.
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "editorview.h"

#include "ieditor.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/idocument.h>

#include <utils/imagecache.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace Core {
namespace Internal {

// Ties the editor manager's state to its QActions. One part connects the actions to their
// handlers, registers most of them as commands, and recomputes texts and enabled states from the
// current document, the number of open documents and the split layout. The other part fills
// context menus in two steps: filling a menu stores the entry it was opened for in the shared
// private object, and the handler that runs on a click asks for that entry again. The context-menu
// actions are shared objects reused for every menu, so the latest fill decides what they show and
// act on.
static QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Recomputes everything from the present state instead of applying a change, so it can run after
// any event and in any order. registerActions() also calls it once before registering, to give the
// actions their initial texts.
void EditorManagerPrivate::updateActions()
{
    // The actions are members of the private object, so without it there is nothing to update.
    if (!d)
        return;
    IDocument *document = EditorManager::currentDocument();
    const int entryCount = DocumentModel::entryCount();
    if (document)
        updateMakeWritableWarning();
    // Stays empty without a document. For a document shown as main.cpp, the close text below
    // becomes: Close "main.cpp".
    const QString quoted = document ? quotedName(document->displayName()) : QString();
    setupSaveActions(document, d->m_saveAction, d->m_saveAsAction, d->m_revertToSavedAction);

    d->m_closeCurrentEditorAction->setEnabled(document);
    d->m_closeCurrentEditorAction->setText(EditorManager::tr("Close %1").arg(quoted));
    d->m_closeAllEditorsAction->setEnabled(entryCount > 0);
    // "Others" exist from two entries up. With a single entry the action is disabled and falls
    // back to the text without a name.
    const bool hasOthers = entryCount >= 2;
    d->m_closeOtherDocumentsAction->setEnabled(hasOthers);
    d->m_closeOtherDocumentsAction->setText(
        hasOthers ? EditorManager::tr("Close All Except %1").arg(quoted)
                  : EditorManager::tr("Close Others"));
    // Enabled while at least one document is out of sight: with 5 entries and 2 visible, 2 < 5
    // holds; with 2 entries, both visible, it does not.
    d->m_closeAllEditorsExceptVisibleAction->setEnabled(visibleDocumentsCount() < entryCount);
    d->m_gotoNextDocHistoryAction->setEnabled(entryCount > 0);
    d->m_gotoPreviousDocHistoryAction->setEnabled(entryCount > 0);

    // The view may be null; the checks below then yield false and switch both navigation actions
    // off.
    EditorView *view = currentEditorView();
    d->m_goBackAction->setEnabled(view && view->canGoBack());
    d->m_goForwardAction->setEnabled(view && view->canGoForward());

    // Null is passed down this chain, from view to node to parent splitter, so a missing view or
    // an unsplit area both end as hasSplitter being false.
    SplitterOrView *node = view ? view->parentSplitterOrView() : nullptr;
    SplitterOrView *parentSplitter = node ? node->findParentSplitter() : nullptr;
    const bool hasSplitter = parentSplitter && parentSplitter->isSplitter();
    d->m_removeCurrentSplitAction->setEnabled(hasSplitter);
    d->m_removeAllSplitsAction->setEnabled(hasSplitter);
    // A second editor area is enough here. With two unsplit areas hasSplitter is false, so the two
    // remove actions stay disabled, but 2 > 1 keeps this one enabled.
    d->m_gotoNextSplitAction->setEnabled(hasSplitter || d->m_editorAreas.size() > 1);
}

// Takes the actions as parameters because two sets need the same rules: the registered ones, for
// the current document, and the context-menu ones, for the entry under the menu. A null document
// is allowed and disables all three.
void EditorManagerPrivate::setupSaveActions(IDocument *document, QAction *saveAction,
                                            QAction *saveAsAction, QAction *revertToSavedAction)
{
    // A document without a path has nowhere to be saved to and nothing to be reloaded from, so
    // Save and Revert need a path. Save As does not, and depends on isSaveAsAllowed() alone.
    const bool hasFile = document && !document->filePath().isEmpty();
    saveAction->setEnabled(hasFile && document->isModified());
    saveAsAction->setEnabled(document && document->isSaveAsAllowed());
    revertToSavedAction->setEnabled(hasFile);
    // Leaves the texts as they were, after the enabled states have been set. The context menu
    // depends on this: without an entry it keeps the texts just copied from the registered
    // actions.
    if (!document || document->displayName().isEmpty())
        return;
    const QString quoted = quotedName(document->displayName());
    saveAction->setText(EditorManager::tr("&Save %1").arg(quoted));
    saveAsAction->setText(EditorManager::tr("Save %1 &As...").arg(quoted));
    // The same action serves both cases, and the wording tells the user whether edits are at
    // stake: a modified a.txt gives Revert "a.txt" to Saved, an unmodified one gives Reload
    // "a.txt".
    revertToSavedAction->setText(document->isModified()
                                     ? EditorManager::tr("Revert %1 to Saved").arg(quoted)
                                     : EditorManager::tr("Reload %1").arg(quoted));
}

// Without an action manager (units that need only the facade) there is
// nothing to register with; the actions work all the same.
static Command *registerCommand(QAction *action, Id id, const Context &context, bool scriptable,
                                const QString &keys = QString(), ActionContainer *menu = nullptr,
                                Id group = Id())
{
    // Callers that go on to configure the command must therefore test the result for null.
    if (!ActionManager::instance())
        return nullptr;
    Command *cmd = ActionManager::registerAction(action, id, context, scriptable);
    if (!keys.isEmpty())
        cmd->setDefaultKeySequence(QKeySequence(keys));
    // A null menu, as existingMenu() may return, still registers the command with its id and
    // shortcut; it just gets no menu entry.
    if (menu)
        menu->addAction(cmd, group);
    return cmd;
}

// The result may be null. registerCommand() accepts that, but code that uses the container
// directly has to check first.
static ActionContainer *existingMenu(Id id)
{
    return ActionManager::instance() ? ActionManager::actionContainer(id) : nullptr;
}

// Meant to run once per object: a second call would add every connection again, so that one
// trigger would run its handler twice.
void EditorManagerPrivate::registerActions()
{
    const Context editManagerContext(kEditorManagerContext);
    // Used for the document history and the back and forward actions, which thereby also carry the
    // design mode context. The other commands registered here have the editor manager context
    // alone.
    const Context editDesignContext(kEditorManagerContext, kDesignModeContext);
    ActionContainer *mfile = existingMenu("Vortane.Menu.File");
    // The menus take the texts of the registered actions: those of no document.
    updateActions();

    m_revertToSavedAction->setIcon(
        Utils::ImageCache::themeIcon(QLatin1String("document-revert"), QString()));
    if (Command *cmd = registerCommand(m_revertToSavedAction, "Vortane.RevertToSaved",
                                       editManagerContext, false, QString(), mfile,
                                       "Vortane.Group.File.Save")) {
        // updateActions() rewrites this text whenever the document or its modified state changes,
        // so the command has to follow the action. The description is the fixed name that does not
        // depend on a document.
        cmd->setAttribute(Command::CA_UpdateText);
        cmd->setDescription(EditorManager::tr("Revert File to Saved"));
    }
    // The lambda swallows the checked flag that triggered() carries. Passing this as the context
    // object ends the connection when this object is destroyed.
    connect(m_revertToSavedAction, &QAction::triggered, this, [] { EditorManager::revertToSaved(); });

    registerCommand(m_saveAction, "Vortane.Save", editManagerContext, false);
    // saveDocument() is overloaded, with and without a document; calling it inside a lambda picks
    // the overload without arguments, which a bare function pointer could not do without a cast.
    connect(m_saveAction, &QAction::triggered, this, [] { EditorManager::saveDocument(); });
    registerCommand(m_saveAsAction, "Vortane.SaveAs", editManagerContext, false);
    connect(m_saveAsAction, &QAction::triggered, this, [] { EditorManager::saveDocumentAs(); });

    ActionContainer *mwindow = existingMenu("Vortane.Menu.Window");
    // Only these direct calls need the check; the registerCommand() calls below take mwindow as it
    // is, null or not.
    if (mwindow) {
        mwindow->addSeparator(editManagerContext, "Vortane.Group.Window.Split");
        mwindow->addSeparator(editManagerContext, "Vortane.Group.Window.Navigate");
    }

    const Id closeGroup("Vortane.Group.File.Close");
    if (Command *cmd = registerCommand(m_closeCurrentEditorAction, "Vortane.Close",
                                       editManagerContext, true, EditorManager::tr("Ctrl+W"),
                                       mfile, closeGroup)) {
        cmd->setAttribute(Command::CA_UpdateText);
        cmd->setDescription(EditorManager::tr("Close"));
    }
    connect(m_closeCurrentEditorAction, &QAction::triggered, this,
            [] { EditorManager::slotCloseCurrentEditorOrDocument(); });

    // A separate action with its own id gives the close operation a second default shortcut. No
    // menu is passed, so it does not show up twice in the File menu. updateActions() does not
    // manage it, so its enabled state does not follow the current document.
    auto alternativeClose = new QAction(EditorManager::tr("Alternative Close"), this);
    if (Command *cmd = registerCommand(alternativeClose, "Vortane.Close_Alternative",
                                       editManagerContext, false, EditorManager::tr("Ctrl+F4"))) {
        cmd->setDescription(EditorManager::tr("Close"));
    }
    connect(alternativeClose, &QAction::triggered, this,
            [] { EditorManager::slotCloseCurrentEditorOrDocument(); });

    registerCommand(m_closeAllEditorsAction, "Vortane.CloseAll", editManagerContext, true,
                    EditorManager::tr("Ctrl+Shift+W"), mfile, closeGroup);
    // The lambda matters here. closeAllEditors() takes a bool that says whether to ask about
    // modified editors; connected directly, it would receive the checked flag of triggered(),
    // which is false for an action that is not checkable, and would close without asking.
    connect(m_closeAllEditorsAction, &QAction::triggered, this,
            [] { EditorManager::closeAllEditors(); });

    if (Command *cmd = registerCommand(m_closeOtherDocumentsAction, "Vortane.CloseOthers",
                                       editManagerContext, true, QString(), mfile, closeGroup)) {
        // The text switches between the general form and the one naming the current document, so
        // the command must follow it.
        cmd->setAttribute(Command::CA_UpdateText);
    }
    connect(m_closeOtherDocumentsAction, &QAction::triggered, this,
            [] { EditorManager::closeOtherDocuments(); });

    registerCommand(m_closeAllEditorsExceptVisibleAction, "Vortane.CloseAllExceptVisible",
                    editManagerContext, true, QString(), mfile, closeGroup);
    connect(m_closeAllEditorsExceptVisibleAction, &QAction::triggered,
            this, &EditorManagerPrivate::closeAllEditorsExceptVisible);

    const Id navigateGroup("Vortane.Group.Window.Navigate");
    registerCommand(m_gotoPreviousDocHistoryAction, "Vortane.GotoPreviousInHistory",
                    editDesignContext, false, EditorManager::tr("Ctrl+Tab"), mwindow,
                    navigateGroup);
    connect(m_gotoPreviousDocHistoryAction, &QAction::triggered,
            this, &EditorManagerPrivate::gotoPreviousDocHistory);
    registerCommand(m_gotoNextDocHistoryAction, "Vortane.GotoNextInHistory", editDesignContext,
                    false, EditorManager::tr("Ctrl+Shift+Tab"), mwindow, navigateGroup);
    connect(m_gotoNextDocHistoryAction, &QAction::triggered,
            this, &EditorManagerPrivate::gotoNextDocHistory);
    registerCommand(m_goBackAction, "Vortane.GoBack", editDesignContext, false,
                    EditorManager::tr("Alt+Left"), mwindow, navigateGroup);
    connect(m_goBackAction, &QAction::triggered, this,
            [] { EditorManager::goBackInNavigationHistory(); });
    registerCommand(m_goForwardAction, "Vortane.GoForward", editDesignContext, false,
                    EditorManager::tr("Alt+Right"), mwindow, navigateGroup);
    connect(m_goForwardAction, &QAction::triggered, this,
            [] { EditorManager::goForwardInNavigationHistory(); });

    const Id splitGroup("Vortane.Group.Window.Split");
    // The comma separates two strokes: press Ctrl+E, release, then press 2. The split commands
    // share this prefix and differ in the second key.
    registerCommand(m_splitAction, "Vortane.Split", editManagerContext, false,
                    EditorManager::tr("Ctrl+E,2"), mwindow, splitGroup);
    connect(m_splitAction, &QAction::triggered, this, [this] { split(); });
    registerCommand(m_splitSideBySideAction, "Vortane.SplitSideBySide", editManagerContext, false,
                    EditorManager::tr("Ctrl+E,3"), mwindow, splitGroup);
    connect(m_splitSideBySideAction, &QAction::triggered, this,
            [] { EditorManager::splitSideBySide(); });
    registerCommand(m_splitNewWindowAction, "Vortane.SplitNewWindow", editManagerContext, false,
                    EditorManager::tr("Ctrl+E,4"), mwindow, splitGroup);
    connect(m_splitNewWindowAction, &QAction::triggered, this, [this] { splitNewWindow(); });
    registerCommand(m_removeCurrentSplitAction, "Vortane.RemoveCurrentSplit", editManagerContext,
                    false, EditorManager::tr("Ctrl+E,0"), mwindow, splitGroup);
    connect(m_removeCurrentSplitAction, &QAction::triggered,
            this, &EditorManagerPrivate::removeCurrentSplit);
    registerCommand(m_removeAllSplitsAction, "Vortane.RemoveAllSplits", editManagerContext, false,
                    EditorManager::tr("Ctrl+E,1"), mwindow, splitGroup);
    connect(m_removeAllSplitsAction, &QAction::triggered,
            this, &EditorManagerPrivate::removeAllSplits);
    registerCommand(m_gotoNextSplitAction, "Vortane.GotoOtherSplit", editManagerContext, false,
                    EditorManager::tr("Ctrl+E,o"), mwindow, splitGroup);
    connect(m_gotoNextSplitAction, &QAction::triggered, this, &EditorManagerPrivate::gotoNextSplit);

    // The context-menu actions are only connected, not registered: they have no command id and
    // take their target from the menu that was filled last.
    connectContextMenuActions();
    registerAdvancedMenu(editManagerContext);
}

// The connections are made once here and not where the menus are filled. The same QAction objects
// are added to each new menu, so connecting there would pile up one more call per opened menu.
void EditorManagerPrivate::connectContextMenuActions()
{
    connect(m_copyFilePathContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::copyFilePathFromContextMenu);
    connect(m_copyLocationContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::copyLocationFromContextMenu);
    connect(m_copyFileNameContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::copyFileNameFromContextMenu);
    connect(m_saveCurrentEditorContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::saveDocumentFromContextMenu);
    connect(m_saveAsCurrentEditorContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::saveDocumentAsFromContextMenu);
    connect(m_revertToSavedCurrentEditorContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::revertToSavedFromContextMenu);
    connect(m_closeCurrentEditorContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::closeEditorFromContextMenu);
    // Uses a lambda for the same reason as the registered Close All action: the checked flag must
    // not end up as the "ask about modified editors" argument.
    connect(m_closeAllEditorsContextAction, &QAction::triggered, this,
            [] { EditorManager::closeAllEditors(); });
    connect(m_closeOtherDocumentsContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::closeOtherDocumentsFromContextMenu);
    // Does not depend on the entry under the menu, so it shares its slot with the registered
    // action.
    connect(m_closeAllEditorsExceptVisibleContextAction, &QAction::triggered,
            this, &EditorManagerPrivate::closeAllEditorsExceptVisible);
    connect(m_openGraphicalShellAction, &QAction::triggered,
            this, &EditorManagerPrivate::showInGraphicalShell);
    connect(m_openTerminalAction, &QAction::triggered, this, &EditorManagerPrivate::openTerminal);
    connect(m_findInDirectoryAction, &QAction::triggered,
            this, &EditorManagerPrivate::findInDirectory);
}

// The text editors fill these groups.
void EditorManagerPrivate::registerAdvancedMenu(const Context &editManagerContext)
{
    if (!ActionManager::instance())
        return;
    ActionContainer *advancedMenu = ActionManager::createMenu("Vortane.Menu.Edit.Advanced");
    // The advanced menu is created and given its groups even if there is no Edit menu to attach it
    // to, so its container exists either way.
    if (ActionContainer *medit = existingMenu("Vortane.Menu.Edit"))
        medit->addMenu(advancedMenu, "Vortane.Group.Edit.Advanced");
    advancedMenu->menu()->setTitle(EditorManager::tr("Ad&vanced"));
    // The format group comes first and gets no separator; the groups in the loops below each get
    // one.
    advancedMenu->appendGroup("Vortane.Group.Edit.Format");
    for (const char *group : {"Vortane.Group.Edit.Text", "Vortane.Group.Edit.Collapsing",
                              "Vortane.Group.Edit.Blocks", "Vortane.Group.Edit.Font",
                              "Vortane.Group.Edit.Editor"}) {
        advancedMenu->appendGroup(group);
    }
    // Separators are added in a second pass, once all the groups they refer to exist. Keep this
    // list in step with the one above when adding a group.
    for (const char *group : {"Vortane.Group.Edit.Text", "Vortane.Group.Edit.Collapsing",
                              "Vortane.Group.Edit.Blocks", "Vortane.Group.Edit.Font",
                              "Vortane.Group.Edit.Editor"}) {
        advancedMenu->addSeparator(editManagerContext, group);
    }
}

// The callbacks look up the current document or editor each time they run instead of capturing one
// now, so an expanded value follows later switches.
void EditorManagerPrivate::registerCurrentDocumentVariables()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    expander->registerFileVariables("CurrentDocument", EditorManager::tr("Current document"), [] {
        IDocument *document = EditorManager::currentDocument();
        return document ? document->filePath().toString() : QString();
    });
    const auto editorCorner = [] {
        IEditor *editor = EditorManager::currentEditor();
        // Without an editor or widget the result is (0, 0), which a caller cannot tell from an
        // editor placed at the screen origin. A widget whose corner is at (300, 120) gives 300 for
        // XPos and 120 for YPos.
        return editor && editor->widget() ? editor->widget()->mapToGlobal(QPoint(0, 0)) : QPoint();
    };
    expander->registerNumberVariable(
        "CurrentDocument:XPos",
        EditorManager::tr("X-coordinate of the current editor's upper left corner, relative to screen."),
        [editorCorner] { return editorCorner().x(); });
    expander->registerNumberVariable(
        "CurrentDocument:YPos",
        EditorManager::tr("Y-coordinate of the current editor's upper left corner, relative to screen."),
        [editorCorner] { return editorCorner().y(); });
}

} // namespace Internal
} // namespace Core

namespace Core {

using namespace Internal;

// Copies what a menu shows of an action.
static void assignAction(QAction *self, const QAction *other)
{
    self->setText(other->text());
    self->setIcon(other->icon());
    self->setShortcut(other->shortcut());
    // Only a starting value for the save actions, since setupSaveActions() sets the enabled state
    // again afterwards. Connections are not copied: the target keeps its own handler.
    self->setEnabled(other->isEnabled());
    self->setIconVisibleInMenu(other->isIconVisibleInMenu());
}

// Returns null both without an action manager and for an id that has no command. Callers then skip
// the copy or leave the menu item out.
static QAction *commandAction(Id id)
{
    Command *cmd = ActionManager::instance() ? ActionManager::command(id) : nullptr;
    return cmd ? cmd->action() : nullptr;
}

// The actions are prepared for one entry and then added, so filling a second menu also changes
// what the first one shows and acts on. A null entry gives general texts and disables whatever
// needs a document.
void EditorManager::addSaveAndCloseEditorActions(QMenu *contextMenu, DocumentModel::Entry *entry,
                                                 IEditor *editor)
{
    ORB_ASSERT(contextMenu, return);
    if (!d)
        return;
    // Stored even when null, so that the handlers cannot pick up the entry of a menu filled
    // earlier.
    d->m_contextMenuEntry = entry;
    d->m_contextMenuEditor = editor;

    // A document that has no file name yet has no path, location or name to copy.
    const bool copyActionsEnabled = entry && !entry->fileName().isEmpty();
    d->m_copyFilePathContextAction->setEnabled(copyActionsEnabled);
    d->m_copyLocationContextAction->setEnabled(copyActionsEnabled);
    d->m_copyFileNameContextAction->setEnabled(copyActionsEnabled);
    contextMenu->addAction(d->m_copyFilePathContextAction);
    if (editor && entry && editor->currentLine() != 0) {
        d->m_copyLocationContextAction->setData(editor->currentLine());
        contextMenu->addAction(d->m_copyLocationContextAction);
    }
    contextMenu->addAction(d->m_copyFileNameContextAction);
    contextMenu->addSeparator();

    const QList<QPair<Id, QAction *>> saveActions{
        {"Vortane.Save", d->m_saveCurrentEditorContextAction},
        {"Vortane.SaveAs", d->m_saveAsCurrentEditorContextAction},
        {"Vortane.RevertToSaved", d->m_revertToSavedCurrentEditorContextAction}};
    for (const auto &pair : saveActions) {
        // Brings over icon, shortcut and text from the registered action. Without such a command
        // the context action keeps what it has.
        if (QAction *source = commandAction(pair.first))
            assignAction(pair.second, source);
    }
    // Must come after the copying above. The registered actions describe the current document, but
    // the menu may belong to another: with a.cpp current and the menu opened on b.cpp, the copied
    // text names a.cpp until this call replaces it with b.cpp and sets the enabled states to
    // match.
    EditorManagerPrivate::setupSaveActions(entry ? entry->document : nullptr,
                                           d->m_saveCurrentEditorContextAction,
                                           d->m_saveAsCurrentEditorContextAction,
                                           d->m_revertToSavedCurrentEditorContextAction);
    contextMenu->addAction(d->m_saveCurrentEditorContextAction);
    contextMenu->addAction(d->m_saveAsCurrentEditorContextAction);
    // This adds the registered action itself, not a copy, as saving everything needs no target
    // entry.
    if (QAction *saveAll = commandAction("Vortane.SaveAll"))
        contextMenu->addAction(saveAll);
    contextMenu->addAction(d->m_revertToSavedCurrentEditorContextAction);
    contextMenu->addSeparator();

    d->m_closeCurrentEditorContextAction->setText(
        entry ? tr("Close \"%1\"").arg(entry->displayName()) : tr("Close Editor"));
    d->m_closeOtherDocumentsContextAction->setText(
        entry ? tr("Close All Except \"%1\"").arg(entry->displayName())
              : tr("Close Other Editors"));
    d->m_closeCurrentEditorContextAction->setEnabled(entry);
    d->m_closeOtherDocumentsContextAction->setEnabled(entry);
    // The last two conditions concern all open documents, so they come from the counts and not
    // from the entry.
    const int entryCount = DocumentModel::entryCount();
    d->m_closeAllEditorsContextAction->setEnabled(entryCount > 0);
    d->m_closeAllEditorsExceptVisibleContextAction->setEnabled(
        EditorManagerPrivate::visibleDocumentsCount() < entryCount);
    contextMenu->addAction(d->m_closeCurrentEditorContextAction);
    contextMenu->addAction(d->m_closeAllEditorsContextAction);
    contextMenu->addAction(d->m_closeOtherDocumentsContextAction);
    contextMenu->addAction(d->m_closeAllEditorsExceptVisibleContextAction);
}

// Replaces the stored entry but leaves the stored editor alone. When both functions fill the same
// menu, they need the same entry, because the later call decides what every handler works on.
void EditorManager::addNativeDirAndOpenWithActions(QMenu *contextMenu, DocumentModel::Entry *entry)
{
    ORB_ASSERT(contextMenu, return);
    if (!d)
        return;
    d->m_contextMenuEntry = entry;
    // True only for a non-null entry, which is what allows entry to be dereferenced further down.
    const bool enabled = entry && !entry->fileName().isEmpty();
    d->m_openGraphicalShellAction->setEnabled(enabled);
    d->m_openTerminalAction->setEnabled(enabled);
    d->m_findInDirectoryAction->setEnabled(enabled);
    contextMenu->addAction(d->m_openGraphicalShellAction);
    contextMenu->addAction(d->m_openTerminalAction);
    contextMenu->addAction(d->m_findInDirectoryAction);
    // Unlike the shared actions, this submenu is created anew on each call and belongs to
    // contextMenu, which deletes it. Without a file it still appears, but empty and disabled.
    QMenu *openWith = contextMenu->addMenu(tr("Open With"));
    openWith->setEnabled(enabled);
    if (enabled)
        populateOpenWithMenu(openWith, entry->fileName().toString());
}

} // namespace Core

namespace Core {
namespace Internal {

// Without an entry the clipboard keeps its present content.
void EditorManagerPrivate::copyFilePathFromContextMenu()
{
    if (DocumentModel::Entry *entry = contextMenuEntry())
        QApplication::clipboard()->setText(entry->fileName().toUserOutput());
}

void EditorManagerPrivate::copyLocationFromContextMenu()
{
    // sender() is set only while a signal is being delivered. Called directly, this slot would get
    // null and return without touching the clipboard.
    auto action = qobject_cast<const QAction *>(sender());
    DocumentModel::Entry *entry = contextMenuEntry();
    if (!action || !entry)
        return;
    QApplication::clipboard()->setText(entry->fileName().toUserOutput() + QLatin1Char(':')
                                       + action->data().toString());
}

void EditorManagerPrivate::copyFileNameFromContextMenu()
{
    // The outer call takes the last component of the entry's path: /src/a.cpp gives a.cpp.
    if (DocumentModel::Entry *entry = contextMenuEntry())
        QApplication::clipboard()->setText(entry->fileName().fileName());
}

void EditorManagerPrivate::showInGraphicalShell()
{
    DocumentModel::Entry *entry = contextMenuEntry();
    // Tests the same condition that enabled the action, because the entry is fetched afresh here
    // and not passed along with the click.
    if (entry && !entry->fileName().isEmpty())
        FileUtils::showInGraphicalShell(ICore::mainWindow(), entry->fileName().toString());
}

// Starts in the directory that holds the file, so /src/a.cpp opens a terminal for /src.
void EditorManagerPrivate::openTerminal()
{
    DocumentModel::Entry *entry = contextMenuEntry();
    if (entry && !entry->fileName().isEmpty())
        FileUtils::openTerminal(entry->fileName().parentDir().toString());
}

// Does not search by itself: it announces the file's directory and leaves the rest to whoever is
// connected. The signal belongs to the public manager object, so it is emitted on m_instance and
// not on this.
void EditorManagerPrivate::findInDirectory()
{
    DocumentModel::Entry *entry = contextMenuEntry();
    if (entry && !entry->fileName().isEmpty())
        emit m_instance->findOnFileSystemRequest(entry->fileName().parentDir().toString());
}

} // namespace Internal
} // namespace Core
