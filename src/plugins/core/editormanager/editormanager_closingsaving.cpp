// Closing editors and documents, saving, reverting and making files writable.
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "editorview.h"

#include "ieditor.h"
#include "openeditorswindow.h"

#include <core/dialogs/readonlyfilesdialog.h>
#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

using namespace ExtensionSystem;

namespace Core {
namespace Internal {

// Unregisters an editor and, with its last editor, the document.
static void forgetEditor(IEditor *editor)
{
    // Filled in by removeEditor: true once the model holds no further editor for this document.
    // With two editors open on one document, the first call leaves the document registered and the
    // second removes it.
    bool lastOne = false;
    DocumentModel::removeEditor(editor, &lastOne);
    if (lastOne)
        DocumentManager::removeDocument(editor->document());
    // The editor object must still be alive here, since its document and context registration are
    // read from it. Deleting it is left to whoever called.
    ICore::removeContextObject(editor);
}

// Takes one editor out of everything that knows it; the caller deletes it.
static void closeEditorNow(IEditor *editor)
{
    // Listeners hear of the closing while the editor is still registered in the model, so they can
    // still look up its document and entry.
    emit EditorManager::instance()->editorAboutToClose(editor);
    forgetEditor(editor);
}

// Closes just this editor if another visible editor shows the same document, otherwise the whole
// document with all its editors, hidden ones included. With a document visible in two splits,
// closing it in one leaves the other as it is; closing it again there closes the document.
void EditorManagerPrivate::closeEditorOrDocument(IEditor *editor)
{
    ORB_ASSERT(editor, return);
    const QList<IEditor *> visible = EditorManager::visibleEditors();
    const bool shownElsewhere = std::any_of(visible.cbegin(), visible.cend(),
                                            [editor](IEditor *other) {
        // The editor itself has to be excluded, or a visible editor would count as its own second
        // view and the document would stay open.
        return other != editor && other->document() == editor->document();
    });
    if (shownElsewhere)
        EditorManager::closeEditor(editor, true);
    else
        EditorManager::closeDocument(editor->document(), true);
}

void EditorManagerPrivate::closeOtherDocuments(IDocument *document)
{
    // Restored entries are dropped directly, because closeDocuments works on the editors of
    // documents and would not reach entries that have none.
    DocumentModel::removeAllRestoredEntries();
    QList<IDocument *> documents = DocumentModel::openedDocuments();
    documents.removeAll(document);
    EditorManager::closeDocuments(documents, true);
}

void EditorManagerPrivate::closeAllEditorsExceptVisible()
{
    DocumentModel::removeAllRestoredEntries();
    QList<IDocument *> documents = DocumentModel::openedDocuments();
    // The choice is made by document and not by editor: a document with one visible editor keeps
    // its hidden editors too.
    for (IEditor *editor : EditorManager::visibleEditors())
        documents.removeAll(editor->document());
    EditorManager::closeDocuments(documents, true);
}

void EditorManagerPrivate::closeEditorFromContextMenu()
{
    // A context menu opened on an editor takes precedence. The entry is used when no editor was
    // recorded, and contextMenuEntry() returns null for one the model no longer has.
    if (m_contextMenuEditor)
        closeEditorOrDocument(m_contextMenuEditor);
    else if (DocumentModel::Entry *entry = contextMenuEntry())
        EditorManager::closeDocument(entry);
}

void EditorManagerPrivate::closeOtherDocumentsFromContextMenu()
{
    closeOtherDocuments(contextMenuDocument());
}

// Takes all editors out of the view without closing any document. Editors that have a sibling on
// the same document are closed and deleted; the last one of a document survives without a view,
// and fillEmptiedView can later pick it up again.
void EditorManagerPrivate::emptyView(EditorView *view)
{
    if (!view || !d)
        return;
    QList<IEditor *> closed;
    for (IEditor *editor : view->editors()) {
        // Counted anew for each editor, since closeEditorNow shrinks the number. If the view holds
        // both editors of a document, the first sees 2 and is closed, the second sees 1 and is
        // kept.
        if (DocumentModel::editorsForDocument(editor->document()).size() <= 1) {
            // The only editor of its document stays open, shown nowhere.
            if (editor == d->m_currentEditor) {
                // The surviving editor is about to lose its view, so it must not remain the
                // current editor. The view is made current first, which leaves a current view even
                // though no editor is current.
                setCurrentView(view);
                setCurrentEditor(nullptr);
            }
        } else {
            closeEditorNow(editor);
            closed.append(editor);
        }
        view->removeEditor(editor);
    }
    if (closed.isEmpty())
        return;
    // Listeners get the pointers before the editors are deleted, so they may still read from them
    // during the signal, but must not keep them.
    emit m_instance->editorsClosed(closed);
    qDeleteAll(closed);
}

void EditorManagerPrivate::closeView(EditorView *view)
{
    if (!view)
        return;
    // Emptying comes first: the checks below require a container without editors, and surviving
    // editors must be out of the view before it is deleted.
    emptyView(view);
    SplitterOrView *splitterOrView = view->parentSplitterOrView();
    ORB_ASSERT(splitterOrView, return);
    ORB_ASSERT(splitterOrView->view() == view, return);
    ORB_ASSERT(splitterOrView->hasEditors() == false, return);
    splitterOrView->hide();
    // The parent has to be found before the delete, because the search starts from the object
    // being deleted.
    SplitterOrView *splitter = splitterOrView->findParentSplitter();
    delete splitterOrView;
    if (!splitter)
        return;
    // With one half gone the splitter has nothing left to split. Its first remaining view then
    // becomes the active one, so that the current view does not refer to the deleted one.
    splitter->unsplit();
    if (EditorView *newCurrent = splitter->findFirstView())
        activateView(newCurrent);
}

bool EditorClosingCoreListener::coreAboutToClose()
{
    // Passing false means that no save question is asked here. A listener's veto still makes the
    // result false.
    return EditorManager::closeAllEditors(false);
}

} // namespace Internal
} // namespace Core

namespace Core {

using namespace Internal;

// Asks the user how to deal with a read-only file and reduces the answer to three results.
// MadeWritable tells the caller to try saving again, SavedAs that the contents are already stored
// under another name, and Failed that nothing can be written. The dialog runs an event loop, so a
// caller that uses the document afterwards has to guard it.
EditorManagerPrivate::MakeWritableResult EditorManagerPrivate::makeFileWritable(IDocument *document)
{
    if (!document)
        return Failed;
    ReadOnlyFilesDialog dialog(document, ICore::mainWindow(), document->isSaveAsAllowed());
    switch (dialog.exec()) {
    case ReadOnlyFilesDialog::RO_MakeWritable:
    // Opening through version control counts as made writable, as both leave the caller with the
    // same next step.
    case ReadOnlyFilesDialog::RO_OpenVCS:
        return MadeWritable;
    case ReadOnlyFilesDialog::RO_SaveAs:
        return SavedAs;
    // Any other answer, including dismissing the dialog, ends up here.
    default:
        return Failed;
    }
}

void EditorManagerPrivate::makeCurrentEditorWritable()
{
    if (IDocument *document = EditorManager::currentDocument())
        makeFileWritable(document);
}

// The version control that can open the document's file for editing.
static IVersionControl *versionControlToOpen(const IDocument *document)
{
    const QString directory = document->filePath().toFileInfo().absolutePath();
    IVersionControl *versionControl = VcsManager::findVersionControlForDirectory(directory);
    // A version control that does not support opening this file is treated like none at all, so
    // callers need just one null check.
    if (!versionControl
        || versionControl->openSupportMode(document->filePath().toString())
               == IVersionControl::NoOpen) {
        return nullptr;
    }
    return versionControl;
}

void EditorManagerPrivate::vcsOpenCurrentEditor()
{
    IDocument *document = EditorManager::currentDocument();
    if (!document)
        return;
    IVersionControl *versionControl = versionControlToOpen(document);
    // Without a version control this returns silently; the warning appears only when one was found
    // and its vcsOpen reported failure.
    if (!versionControl || versionControl->vcsOpen(document->filePath().toString()))
        return;
    QMessageBox::warning(ICore::mainWindow(), EditorManager::tr("Cannot Open File"),
                         EditorManager::tr("Cannot open the file for editing with VCS."));
}

void EditorManagerPrivate::updateMakeWritableWarning()
{
    IDocument *document = EditorManager::currentDocument();
    ORB_ASSERT(document, return);
    // The warning is due while both hold: a read-only file without changes gets none, and neither
    // does a modified writable file.
    bool due = document->isModified() && document->isFileReadOnly();
    if (due == document->hasWriteWarning())
        return;
    // Stored first: the same state is not looked at again, even when the
    // version control opens the file instead of a warning being shown.
    document->setWriteWarning(due);
    IVersionControl *versionControl = versionControlToOpen(document);
    if (versionControl && (versionControl->settingsFlags() & IVersionControl::AutoOpen)) {
        vcsOpenCurrentEditor();
        // Clearing the pointer and the flag sends the code into the removal branch below, so no
        // warning is added after the automatic opening.
        versionControl = nullptr;
        due = false;
    }
    // Both kinds of warning share this id, so one removeInfo call clears whichever is shown.
    const Id id("Core.EditorManager.MakeWritable");
    if (!due) {
        document->infoBar()->removeInfo(id);
        return;
    }
    if (versionControl) {
        InfoBarEntry info(id, EditorManager::tr("<b>Warning:</b> This file was not opened in %1 yet.")
                                  .arg(versionControl->displayName()));
        info.setCustomButtonInfo(EditorManager::tr("Open"), &EditorManagerPrivate::vcsOpenCurrentEditor);
        document->infoBar()->addInfo(info);
        return;
    }
    InfoBarEntry info(id, EditorManager::tr("<b>Warning:</b> You are changing a read-only file."));
    info.setCustomButtonInfo(EditorManager::tr("Make Writable"), &EditorManagerPrivate::makeCurrentEditorWritable);
    document->infoBar()->addInfo(info);
}

void EditorManagerPrivate::addDocumentToRecentFiles(IDocument *document)
{
    // Temporary documents and those without a path have nothing that could be reopened from the
    // list later.
    if (!document || document->isTemporary() || document->filePath().isEmpty())
        return;
    // The editor id is stored along with the path, which is why a document without a model entry
    // is not recorded.
    if (DocumentModel::Entry *entry = DocumentModel::entryForDocument(document))
        DocumentManager::addToRecentFiles(document->filePath().toString(), entry->id());
}

// Saves under the present path, or asks for one if there is none. If the write fails because the
// file is read-only, the user may make it writable and the save is tried exactly once more; a
// second failure is returned as it is. Other failures are returned without that dialog.
bool EditorManagerPrivate::saveDocument(IDocument *document)
{
    if (!document)
        return false;
    // Refreshes the permission state first, as the file may have changed on disk since it was last
    // looked at.
    document->checkPermissions();
    if (document->filePath().isEmpty())
        return saveDocumentAs(document);
    bool isReadOnly = false;
    bool success = DocumentManager::saveDocument(document, QString(), &isReadOnly);
    if (!success && isReadOnly) {
        // The dialog runs an event loop, in which other code may close the
        // document.
        const QPointer<IDocument> guard(document);
        const MakeWritableResult result = makeFileWritable(document);
        if (!guard)
            return false;
        switch (result) {
        case Failed:
            return false;
        case SavedAs:
            // Saved under the new name, which went to the recent files there.
            return true;
        case MadeWritable:
            // The dialog changed the file's permissions, so the state read before it is stale and
            // must be renewed before the second attempt.
            document->checkPermissions();
            success = DocumentManager::saveDocument(document);
            break;
        }
    }
    if (success)
        addDocumentToRecentFiles(document);
    return success;
}

// Asks for a file name, closes any other document that already has that name, then writes. Returns
// false if the user cancels, if the document vanishes during a dialog, if the other document stays
// open, or if writing fails.
bool EditorManagerPrivate::saveDocumentAs(IDocument *document)
{
    if (!document)
        return false;
    const Utils::MimeDatabase mdb;
    const QString filter = Utils::MimeDatabase::allFiltersString();
    QString selectedFilter;
    QString proposed = document->filePath().toString();
    // A document without a path is offered its default directory joined with its suggested name,
    // so the dialog starts with a usable proposal.
    if (proposed.isEmpty())
        proposed = document->defaultPath() + QLatin1Char('/') + document->suggestedFileName();
    if (!proposed.isEmpty())
        selectedFilter = mdb.mimeTypeForFile(proposed).filterString();
    // The proposed name decides the preselected filter; the document's own MIME type is the
    // fallback when that name yields no filter.
    if (selectedFilter.isEmpty())
        selectedFilter = mdb.mimeTypeForName(document->mimeType()).filterString();

    // The file dialog and the save question run event loops, in which other
    // code may close the document.
    const QPointer<IDocument> guard(document);
    const QString fileName = DocumentManager::getSaveAsFileName(document, filter, &selectedFilter);
    if (fileName.isEmpty() || !guard)
        return false;
    // Choosing the same path again is an ordinary save and needs no search for a competing
    // document.
    if (fileName != document->filePath().toString()) {
        // The other document's changes would be lost unasked; if it stays
        // open, two documents would write the same file.
        IDocument *other = DocumentModel::documentForFilePath(fileName);
        // The save question is asked only if the other document is modified. The guard is checked
        // again after closing, because that question may have let this document go as well.
        if (other && other != document
            && (!EditorManager::closeDocuments({other}, other->isModified()) || !guard)) {
            return false;
        }
    }
    const bool success = DocumentManager::saveDocument(document, fileName);
    document->checkPermissions();
    if (success)
        addDocumentToRecentFiles(document);
    // The document's name and state may have changed, and the actions depend on them. This also
    // runs after a failed write.
    updateActions();
    return success;
}

void EditorManagerPrivate::revertToSaved(IDocument *document)
{
    if (!document)
        return;
    const QString fileName = document->filePath().toString();
    if (fileName.isEmpty())
        return;
    // Unmodified documents are reloaded without a question, since nothing can be lost.
    if (document->isModified()) {
        QMessageBox box(QMessageBox::Question, EditorManager::tr("Revert to Saved"),
                        EditorManager::tr("You will lose your current changes if you proceed "
                                          "reverting %1.").arg(QDir::toNativeSeparators(fileName)),
                        QMessageBox::Yes | QMessageBox::No, ICore::mainWindow());
        // The text contains a file name. With automatic format detection, a name holding something
        // like <b> could be rendered as markup instead of being shown literally.
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText(EditorManager::tr("Proceed"));
        box.button(QMessageBox::No)->setText(EditorManager::tr("Cancel"));
        // Enter and Escape both lead to keeping the changes, so losing them takes a deliberate
        // click on Proceed.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // Other code may close the document while the question is up.
        const QPointer<IDocument> guard(document);
        if (box.exec() == QMessageBox::No || !guard)
            return;
    }
    QString errorString;
    if (!document->reload(&errorString, IDocument::ReloadContents, IDocument::ContentsChanged))
        Utils::showPlainMessageBox(QMessageBox::Critical,
                                   ICore::mainWindow(), fileErrorTitle(), errorString);
}

// The entry the last context menu was filled for, while the model has it:
// the pointer is kept after use and would dangle once the entry goes.
DocumentModel::Entry *EditorManagerPrivate::contextMenuEntry() const
{
    // The lookup compares pointer values and does not dereference the stored one, so it works even
    // when the entry has been deleted.
    return DocumentModel::entries().contains(m_contextMenuEntry) ? m_contextMenuEntry : nullptr;
}

IDocument *EditorManagerPrivate::contextMenuDocument() const
{
    DocumentModel::Entry *entry = contextMenuEntry();
    return entry ? entry->document : nullptr;
}

void EditorManagerPrivate::saveDocumentFromContextMenu()
{
    if (IDocument *document = contextMenuDocument())
        saveDocument(document);
}

void EditorManagerPrivate::saveDocumentAsFromContextMenu()
{
    if (IDocument *document = contextMenuDocument())
        saveDocumentAs(document);
}

void EditorManagerPrivate::revertToSavedFromContextMenu()
{
    if (IDocument *document = contextMenuDocument())
        revertToSaved(document);
}

// The editors whose removal no close listener vetoes, each once, in the
// given order.
static QList<IEditor *> editorsAcceptedByListeners(const QList<IEditor *> &editors, bool *vetoed)
{
    const QList<ICoreListener *> listeners = PluginManager::objectsOfType<ICoreListener>();
    QList<IEditor *> accepted;
    for (IEditor *editor : editors) {
        // Null and repeated editors are skipped: with A, null, A, B and a veto on B, the result is
        // A alone. A duplicate let through would be deleted twice in closeEditors.
        if (!editor || accepted.contains(editor))
            continue;
        // Asking stops at the first listener that refuses, so later listeners do not hear of that
        // editor.
        const bool allowed = std::all_of(listeners.cbegin(), listeners.cend(),
                                         [editor](ICoreListener *listener) {
            return listener->editorAboutToClose(editor);
        });
        if (allowed)
            accepted.append(editor);
        else
            *vetoed = true;
    }
    return accepted;
}

// The documents all of whose editors are among these.
static QList<IDocument *> documentsLosingAllEditors(const QList<IEditor *> &editors)
{
    QList<IDocument *> documents;
    for (IEditor *editor : editors) {
        IDocument *document = editor->document();
        if (documents.contains(document))
            continue;
        // A document is listed only if no editor of it would remain. Closing one of two editors
        // loses no changes, so no save question is needed; closing both makes the document appear
        // here once.
        const QList<IEditor *> all = DocumentModel::editorsForDocument(document);
        const bool allClosing = std::all_of(all.cbegin(), all.cend(), [&editors](IEditor *e) {
            return editors.contains(e);
        });
        if (allClosing)
            documents.append(document);
    }
    return documents;
}

// With no editor visible anywhere, the view that lost its editor shows
// something that is open.
void EditorManagerPrivate::fillEmptiedView(EditorView *view)
{
    // The replacement fills the view without becoming the current editor; closeEditors settles the
    // current editor and focus afterwards.
    const EditorManager::OpenEditorFlags flags = EditorManager::KeepCurrentEditor;
    // Tried in order of preference: an editor that is open but shown nowhere, then a restored
    // entry, then the document of the last entry in the model.
    if (IEditor *unused = pickUnusedEditor(nullptr)) {
        activateEditor(view, unused, flags);
        return;
    }
    if (DocumentModel::Entry *entry = DocumentModel::firstRestoredEntry()) {
        activateEditorForEntry(view, entry, flags);
        return;
    }
    const QList<DocumentModel::Entry *> entries = DocumentModel::entries();
    if (!entries.isEmpty() && entries.last()->document)
        activateEditorForDocument(view, entries.last()->document, flags);
}

// Removes a closing editor from its view and records what closeEditors needs to repair afterwards:
// the view that had keyboard focus, and the views whose shown editor went. Both have to be read
// before removeEditor changes the view.
void EditorManagerPrivate::takeOutOfView(IEditor *editor, EditorView *view,
                                         QPointer<EditorView> *focusView,
                                         QList<EditorView *> *closedViews)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && editor->widget() && focus == editor->widget()->focusWidget())
        *focusView = view;
    // Views in which a hidden editor closes are not recorded, since what they show does not
    // change.
    if (editor == view->currentEditor() && !closedViews->contains(view))
        closedViews->append(view);
    if (editor == d->m_currentEditor) {
        if (editor == view->currentEditor())
            view->addCurrentPositionToNavigationHistory();
        // Cleared directly and without a signal; closeEditors announces the final state once,
        // after all editors are out.
        d->m_currentEditor = nullptr;
        setCurrentView(view);
    }
    view->removeEditor(editor);
}

// Closes editors in stages: listeners may veto, modified documents may be saved, then the rest is
// unregistered, taken out of views and deleted. Returns true only if nothing was held back; false
// does not mean that nothing closed, because editors without a veto still go. An empty list counts
// as success.
bool EditorManager::closeEditors(const QList<IEditor *> &editorsToClose,
                                 bool askAboutModifiedEditors)
{
    if (editorsToClose.isEmpty() || !d)
        return true;
    // Its rows point at documents that may be about to go.
    if (d->m_windowPopup)
        d->m_windowPopup->hide();
    // Remembered before any removal, since takeOutOfView can switch the current view. The guarded
    // pointer turns null if the view itself is deleted meanwhile.
    const QPointer<EditorView> startingView = EditorManagerPrivate::currentEditorView();

    bool closingFailed = false;
    QList<IEditor *> accepted = editorsAcceptedByListeners(editorsToClose, &closingFailed);
    if (accepted.isEmpty())
        return false;

    if (askAboutModifiedEditors) {
        // The question runs an event loop, in which other code may close
        // some of these editors.
        const QList<QPointer<IEditor>> guarded(accepted.cbegin(), accepted.cend());
        bool canceled = false;
        QList<IDocument *> mustStayOpen;
        DocumentManager::saveModifiedDocuments(documentsLosingAllEditors(accepted), QString(),
                                               &canceled, QString(), nullptr, &mustStayOpen);
        accepted.clear();
        // Rebuilds the list from the guarded pointers, dropping editors that were deleted while
        // the question was up.
        for (const QPointer<IEditor> &editor : guarded) {
            if (editor)
                accepted.append(editor);
        }
        if (canceled)
            return false;
        // The editors are already gone, so the result depends just on whether a listener refused
        // one earlier.
        if (accepted.isEmpty())
            return !closingFailed;
        if (!mustStayOpen.isEmpty()) {
            closingFailed = true;
            // The user chose to keep these documents open, so all their editors leave the list
            // while the remaining ones are still closed.
            accepted.erase(std::remove_if(accepted.begin(), accepted.end(),
                                          [&mustStayOpen](IEditor *editor) {
                               return mustStayOpen.contains(editor->document());
                           }),
                           accepted.end());
            if (accepted.isEmpty())
                return false;
        }
    }

    QPointer<EditorView> focusView;
    QList<EditorView *> closedViews;
    for (IEditor *editor : qAsConst(accepted)) {
        emit m_instance->editorAboutToClose(editor);
        IDocument *document = editor->document();
        // States are stored by path so that reopening the file can find them. Documents without a
        // path have no key, and if two editors of one file close, the later one's state replaces
        // the earlier one's.
        if (!document->filePath().isEmpty() && !document->isTemporary()) {
            const QByteArray state = editor->saveState();
            if (!state.isEmpty())
                d->m_editorStates.insert(document->filePath().toString(), QVariant(state));
        }
        forgetEditor(editor);
        // An editor need not be in a view: emptyView leaves the last editor of a document open but
        // without one.
        if (EditorView *view = EditorManagerPrivate::viewForEditor(editor))
            EditorManagerPrivate::takeOutOfView(editor, view, &focusView, &closedViews);
    }

    EditorView *viewToFill = nullptr;
    // Only one view is filled, and only if no editor is visible any more. The starting view is
    // preferred if it lost its editor; otherwise the first affected view is taken.
    if (!closedViews.isEmpty() && visibleEditors().isEmpty())
        viewToFill = closedViews.contains(startingView) ? startingView.data() : closedViews.first();
    for (EditorView *view : qAsConst(closedViews)) {
        // The view may already have moved on to another of its editors, which is then shown. An
        // empty view that is not the one to fill stays blank.
        if (IEditor *next = view->currentEditor())
            EditorManagerPrivate::activateEditor(view, next, KeepCurrentEditor);
        else if (view == viewToFill)
            EditorManagerPrivate::fillEmptiedView(view);
    }

    emit m_instance->editorsClosed(accepted);
    // Deletion comes after the views have been refilled and the listeners told, so nothing above
    // touches a deleted editor.
    qDeleteAll(accepted);

    // The view that had keyboard focus gets it back. Without one, the editor now shown in the
    // starting view becomes current, or none if that view is gone or empty.
    if (focusView)
        EditorManagerPrivate::activateView(focusView);
    else
        EditorManagerPrivate::setCurrentEditor(startingView ? startingView->currentEditor() : nullptr);

    // takeOutOfView cleared the field without a signal, so listeners are told here that no editor
    // is current.
    if (!d->m_currentEditor) {
        emit m_instance->currentEditorChanged(nullptr);
        EditorManagerPrivate::updateActions();
    }
    return !closingFailed;
}

bool EditorManager::closeDocuments(const QList<IDocument *> &documents,
                                   bool askAboutModifiedEditors)
{
    return closeEditors(DocumentModel::editorsForDocuments(documents), askAboutModifiedEditors);
}

bool EditorManager::closeDocument(IDocument *document, bool askAboutModifiedEditors)
{
    return closeDocuments({document}, askAboutModifiedEditors);
}

void EditorManager::closeDocument(DocumentModel::Entry *entry)
{
    if (!entry)
        return;
    // A restored entry is simply taken out of the model, with no save question; an open document
    // goes through the full closing sequence.
    if (entry->isRestored)
        DocumentModel::removeEntry(entry);
    else
        closeDocuments({entry->document}, true);
}

void EditorManager::closeEditor(IEditor *editor, bool askAboutModifiedEditors)
{
    if (editor)
        closeEditors({editor}, askAboutModifiedEditors);
}

bool EditorManager::closeAllEditors(bool askAboutModifiedEditors)
{
    // Restored entries are gone after this even if a veto or a canceled question then keeps
    // documents open.
    DocumentModel::removeAllRestoredEntries();
    return closeDocuments(DocumentModel::openedDocuments(), askAboutModifiedEditors);
}

void EditorManager::closeOtherDocuments()
{
    EditorManagerPrivate::closeOtherDocuments(currentDocument());
}

void EditorManager::slotCloseCurrentEditorOrDocument()
{
    IEditor *editor = currentEditor();
    if (!editor)
        return;
    // The position must be recorded while the editor is still current and alive, so that
    // navigating back can return to it.
    addCurrentPositionToNavigationHistory();
    EditorManagerPrivate::closeEditorOrDocument(editor);
}

bool EditorManager::saveDocument(IDocument *document)
{
    return EditorManagerPrivate::saveDocument(document);
}

void EditorManager::saveDocument()
{
    EditorManagerPrivate::saveDocument(currentDocument());
}

void EditorManager::saveDocumentAs()
{
    EditorManagerPrivate::saveDocumentAs(currentDocument());
}

void EditorManager::revertToSaved()
{
    if (d)
        d->revertToSaved(currentDocument());
}

} // namespace Core
