// Opening editors: finding their factories, creating, placing and activating them.
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "editorview.h"

#include "ieditor.h"
#include "ieditorfactory.h"
#include "iexternaleditor.h"

#include <core/dialogs/openwithdialog.h>
#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/checkablemessagebox.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

using namespace ExtensionSystem;

namespace Core {
namespace Internal {

// Text beyond the limit is for a binary editor.
static bool tooLargeForText(qint64 size, const Utils::MimeType &mimeType)
{
    // The comparison is strict, so a file of exactly the limit still counts as text. A file of
    // unknown type is held to the limit as well, while a valid type whose name does not start with
    // "text" is never too large here, even if it inherits from text/plain.
    return size > kMaxTextFileSize
           && (!mimeType.isValid() || mimeType.name().startsWith(QLatin1String("text")));
}

// Unlike the public openEditor, neither this overload nor the one it forwards to asks about big
// files; callers that want the question must call skipOpeningBigTextFile first.
IEditor *EditorManagerPrivate::openEditor(const QString &fileName, Id editorId,
                                          EditorManager::OpenEditorFlags flags, bool *newEditor)
{
    return openEditor(currentEditorView(), fileName, editorId, flags, newEditor);
}

// Splits off a position, then reuses an editor already open for the path, and only then tries the
// factories one by one until a document opens. The result is null for an empty name, when no
// factory fits, when reading fails or when the user gives up. A given newEditor becomes true only
// once a new editor has been added to the model.
IEditor *EditorManagerPrivate::openEditor(EditorView *view, const QString &fileName, Id editorId,
                                          EditorManager::OpenEditorFlags flags, bool *newEditor)
{
    ORB_ASSERT(view, return nullptr);
    QString fn = fileName;
    int lineNumber = -1;
    int columnNumber = -1;
    // A file that exists under the full name is taken whole, so a real name ending in digits is
    // not cut.
    if ((flags & EditorManager::ParseLineAndColumn) && !QFileInfo::exists(fn)) {
        const int first = extractNumber(&fn, nullptr);
        if (first != -1) {
            const int second = extractNumber(&fn, nullptr);
            if (second == -1) {
                lineNumber = first;
            } else {
                lineNumber = second;
                columnNumber = first - 1;
            }
        }
    }
    if (fn.isEmpty())
        return nullptr;
    if (newEditor)
        *newEditor = false;

    // An open file is reused before any factory is looked up, so editorId has no effect here. A
    // change of editor type has to go through openEditorWith, which closes the old editors first.
    const QList<IEditor *> existing = DocumentModel::editorsForFilePath(fn);
    if (!existing.isEmpty()) {
        IEditor *editor = activateEditor(view, existing.first(), flags);
        if (editor && (flags & EditorManager::ParseLineAndColumn))
            editor->gotoLine(lineNumber, columnNumber, true);
        return editor;
    }

    // The document is opened under fn, but its contents may come from another file, realFn. The
    // error messages name realFn, as that is the file being read.
    const QString realFn = nameToReadFrom(fn);

    // All factories for the type are fetched even if an id is given, so that the others stay
    // available as fallbacks. With A and B for the type, the id of B gives B, A; the id of a
    // factory C outside the type gives C, A, B.
    QList<IEditorFactory *> factories = findFactories(Id(), fn);
    if (editorId.isValid()) {
        IEditorFactory *byId = PluginManager::firstObjectOfType<IEditorFactory>(
            [editorId](IEditorFactory *f) { return f->id() == editorId; });
        if (byId) {
            factories.removeOne(byId);
            factories.prepend(byId);
        }
    }
    if (factories.isEmpty()) {
        const QFileInfo fileInfo(fn);
        const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(fileInfo);
        // Until a binary editor takes such a file, its type is not the reason.
        if (tooLargeForText(fileInfo.size(), mimeType)) {
            // The shift by 20 divides by 1048576 and rounds down, so 110000000 bytes are shown as
            // 104 MB.
            showFileError(EditorManager::tr("Could not open \"%1\": The file is too large for "
                                            "the text editor (%2 MB).")
                              .arg(QDir::toNativeSeparators(realFn),
                                   QString::number(fileInfo.size() >> 20)));
            return nullptr;
        }
        const QString typeName = mimeType.isValid() ? mimeType.name() : QFileInfo(fn).suffix();
        showFileError(EditorManager::tr("Could not open \"%1\": Cannot open files of type \"%2\".")
                          .arg(QDir::toNativeSeparators(realFn), typeName));
        return nullptr;
    }

    WaitCursor waitCursor;
    IEditorFactory *factory = factories.takeFirst();
    // The list holds only factories not yet tried and each pass uses one up, so the loop ends. A
    // factory that creates no editor is passed over without a message.
    while (factory) {
        IEditor *editor = createEditor(factory, fn);
        if (!editor) {
            factory = factories.isEmpty() ? nullptr : factories.takeFirst();
            continue;
        }
        QString errorString;
        const IDocument::OpenResult openResult = editor->document()->open(&errorString, fn, realFn);
        if (openResult == IDocument::OpenResult::Opened) {
            if (realFn != fn)
                editor->document()->setRestoredFrom(realFn);
            // Registration comes before activation, so that receivers of currentEditorChanged
            // already find the editor in the model.
            addEditor(editor);
            if (newEditor)
                *newEditor = true;
            IEditor *result = activateEditor(view, editor, flags);
            // activateEditor may return another editor that the view already has for the document;
            // the saved state is applied only to the new one.
            if (result == editor)
                restoreEditorState(editor);
            // The jump follows the restored state, which could otherwise move the cursor away from
            // the requested line.
            if (result && (flags & EditorManager::ParseLineAndColumn))
                result->gotoLine(lineNumber, columnNumber, true);
            return result;
        }
        waitCursor.reset();
        // The failed editor was never passed to addEditor, so it is deleted directly instead of
        // being closed through the manager.
        delete editor;
        // A read failure ends the search, since the next factory would have to read the same file.
        if (openResult == IDocument::OpenResult::ReadFailed) {
            showFileError(EditorManager::tr("Could not open \"%1\" for reading. "
                                            "Either the file does not exist or you do not "
                                            "have the permissions to open it.")
                              .arg(QDir::toNativeSeparators(realFn)));
            return nullptr;
        }
        ORB_CHECK(openResult == IDocument::OpenResult::CannotHandle);
        if (errorString.isEmpty()) {
            errorString = EditorManager::tr("Could not open \"%1\": Unknown error.")
                              .arg(QDir::toNativeSeparators(realFn));
        }
        QMessageBox box(QMessageBox::Critical, fileErrorTitle(), errorString,
                        QMessageBox::Open | QMessageBox::Cancel, ICore::mainWindow());
        // The text can contain a file name, which must not be interpreted as markup.
        box.setTextFormat(Qt::PlainText);
        IEditorFactory *selected = nullptr;
        // A push button with a menu pops the menu up instead of closing the box, so a factory is
        // chosen through one of the actions. Without untried factories only Ok is offered.
        if (!factories.isEmpty()) {
            QPushButton *button = qobject_cast<QPushButton *>(box.button(QMessageBox::Open));
            ORB_ASSERT(button, return nullptr);
            auto menu = new QMenu(button);
            for (IEditorFactory *other : qAsConst(factories)) {
                QAction *action = menu->addAction(other->displayName());
                // The lambda holds references to locals. That works because box is the context
                // object and exec() runs inside this scope.
                connect(action, &QAction::triggered, &box, [&selected, other, &box] {
                    selected = other;
                    box.done(QMessageBox::Open);
                });
            }
            button->setMenu(menu);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel || answer == QMessageBox::Ok || !selected)
            return nullptr;
        waitCursor.set();
        // The chosen factory leaves the list so that it is not offered again: with B, C and D
        // untried and C chosen, a further failure offers B and D.
        factories.removeOne(selected);
        factory = selected;
    }
    return nullptr;
}

// Reopens a file with another editor type in the views that were showing it. All its editors must
// go first, as openEditor would otherwise return one of them. The result is the first editor
// opened, or null if closing was refused or opening failed.
IEditor *EditorManagerPrivate::openEditorWith(const QString &fileName, Id editorId)
{
    QList<QPointer<EditorView>> shownIn;
    const QList<IEditor *> editors = DocumentModel::editorsForFilePath(fileName);
    // Only views with the file in front are remembered; editors hidden behind others are closed
    // without a successor.
    for (IEditor *editor : editors) {
        EditorView *view = viewForEditor(editor);
        if (view && view->currentEditor() == editor)
            shownIn.append(view);
    }
    if (!EditorManager::closeEditors(editors, true))
        return nullptr;

    if (shownIn.isEmpty()) {
        // The size question is asked only if no view was showing the file, because this path
        // bypasses the public openEditor.
        if (skipOpeningBigTextFile(fileName))
            return nullptr;
        return openEditor(currentEditorView(), fileName, editorId, EditorManager::NoFlags,
                          nullptr);
    }
    // Closing may have taken views away.
    QList<EditorView *> views;
    for (const QPointer<EditorView> &view : qAsConst(shownIn)) {
        if (view)
            views.append(view);
    }
    // The current view goes first because only the first editor is opened without
    // KeepCurrentEditor and so becomes the current one.
    if (EditorView *current = currentEditorView()) {
        if (views.removeOne(current))
            views.prepend(current);
    }
    IEditor *result = nullptr;
    EditorManager::OpenEditorFlags flags = EditorManager::NoFlags;
    // Only the first pass creates an editor through a factory. In the next view, openEditor finds
    // that editor by path and placeEditor duplicates it.
    for (EditorView *view : qAsConst(views)) {
        IEditor *editor = openEditor(view, fileName, editorId, flags, nullptr);
        if (!result)
            result = editor;
        // Without support for duplicates, a second pass would make placeEditor pull the editor out
        // of the view it was just opened in.
        if (!editor || !editor->duplicateSupported())
            break;
        flags = EditorManager::KeepCurrentEditor;
    }
    return result;
}

// Lets the user pick among the internal and external editors for the type of the file, treating an
// unknown type as plain text. An invalid id means that there was nothing to choose from or that
// the dialog was not accepted; isExternalEditor is then left unwritten.
Id EditorManagerPrivate::getOpenWithEditorId(const QString &fileName, bool *isExternalEditor)
{
    const Utils::MimeDatabase mdb;
    Utils::MimeType mimeType = mdb.mimeTypeForFile(fileName);
    if (!mimeType.isValid())
        mimeType = mdb.mimeTypeForName(QLatin1String("text/plain"));
    QList<Id> allEditorIds;
    QStringList allEditorDisplayNames;
    // Ids and display names are appended in pairs, internal editors first, because the dialog
    // reports only an index, which is used below to look up the id.
    for (IEditorFactory *factory : EditorManager::editorFactories(mimeType, false)) {
        allEditorIds << factory->id();
        allEditorDisplayNames << factory->displayName();
    }
    QList<Id> externalEditorIds;
    for (IExternalEditor *editor : EditorManager::externalEditors(mimeType, false)) {
        externalEditorIds << editor->id();
        allEditorIds << editor->id();
        allEditorDisplayNames << editor->displayName();
    }
    if (allEditorIds.isEmpty())
        return Id();
    ORB_ASSERT(allEditorIds.size() == allEditorDisplayNames.size(), return Id());

    OpenWithDialog dialog(fileName, ICore::mainWindow());
    dialog.setEditors(allEditorDisplayNames);
    dialog.setCurrentEditor(0);
    if (dialog.exec() != QDialog::Accepted)
        return Id();
    // value() yields an invalid id for an index outside the list, such as one for no selection.
    const Id selectedId = allEditorIds.value(dialog.editor());
    if (isExternalEditor)
        *isExternalEditor = selectedId.isValid() && externalEditorIds.contains(selectedId);
    return selectedId;
}

// Keeps an editor in the view it is already in; only an editor without a view goes to the current
// one.
IEditor *EditorManagerPrivate::activateEditor(IEditor *editor, EditorManager::OpenEditorFlags flags)
{
    ORB_ASSERT(editor, return nullptr);
    EditorView *view = viewForEditor(editor);
    return activateEditor(view ? view : currentEditorView(), editor, flags);
}

// Prefers the editor the view already has for the document, even if it is not in front. Otherwise
// the first editor of the document is handed on, and placeEditor moves or duplicates it. A
// document without editors gives null.
IEditor *EditorManagerPrivate::activateEditorForDocument(EditorView *view, IDocument *document,
                                                         EditorManager::OpenEditorFlags flags)
{
    ORB_ASSERT(view, return nullptr);
    IEditor *editor = view->editorForDocument(document);
    if (!editor) {
        const QList<IEditor *> editors = DocumentModel::editorsForDocument(document);
        if (editors.isEmpty())
            return nullptr;
        editor = editors.first();
    }
    return activateEditor(view, editor, flags);
}

// Makes the editor the current one of the whole manager and of its own view. It neither places the
// editor nor sets the focus, so activateEditor calls placeEditor beforehand.
void EditorManagerPrivate::setCurrentEditor(IEditor *editor, bool ignoreNavigationHistory)
{
    if (!d)
        return;
    // This stands before the comparison with the current editor, so the separately kept view is
    // reset even if the editor stays the same.
    if (editor)
        setCurrentView(nullptr);
    if (d->m_currentEditor == editor)
        return;
    // The old position has to be recorded while m_currentEditor still refers to the editor being
    // left.
    if (d->m_currentEditor && !ignoreNavigationHistory)
        EditorManager::addCurrentPositionToNavigationHistory();
    d->m_currentEditor = editor;
    if (editor) {
        if (EditorView *view = viewForEditor(editor))
            view->setCurrentEditor(editor);
        EditorView::updateEditorHistory(editor, d->m_globalHistory);
    }
    updateActions();
    emit m_instance->currentEditorChanged(editor);
}

// Returns the candidates for a file, in the order given by editorFactories. A valid id is strict:
// if no factory has it, the list is empty and the file type is not consulted. openEditor therefore
// passes an invalid id and sorts the requested factory to the front itself.
QList<IEditorFactory *> EditorManagerPrivate::findFactories(Id editorId, const QString &fileName)
{
    if (editorId.isValid()) {
        IEditorFactory *factory = PluginManager::firstObjectOfType<IEditorFactory>(
            [editorId](IEditorFactory *f) { return f->id() == editorId; });
        return factory ? QList<IEditorFactory *>{factory} : QList<IEditorFactory *>();
    }
    const Utils::MimeDatabase mdb;
    const QFileInfo fileInfo(fileName);
    Utils::MimeType mimeType = mdb.mimeTypeForFile(fileInfo);
    if (!mimeType.isValid()) {
        qWarning("%s unable to determine mime type of %s/%s. Falling back to text/plain",
                 Q_FUNC_INFO, qPrintable(fileName), editorId.name().constData());
        mimeType = mdb.mimeTypeForName(QLatin1String("text/plain"));
    }
    // An unknown type has become text/plain by now, so it is subject to the limit too. The binary
    // type replaces the text type, which leaves such a file to factories that accept arbitrary
    // data.
    if (tooLargeForText(fileInfo.size(), mimeType))
        mimeType = mdb.mimeTypeForName(QLatin1String("application/octet-stream"));
    const QList<IEditorFactory *> factories = EditorManager::editorFactories(mimeType, false);
    if (factories.isEmpty()) {
        qWarning("%s: unable to find an editor factory for the file '%s', editor Id '%s'.",
                 Q_FUNC_INFO, qPrintable(fileName), editorId.name().constData());
    }
    return factories;
}

// Returns true if the file should not be opened. Missing files and files that are not text give
// false without a question, as do all files once the warning is switched off.
bool EditorManagerPrivate::skipOpeningBigTextFile(const QString &filePath)
{
    if (!d || !d->m_warnBeforeOpeningBigFilesEnabled)
        return false;
    const QFileInfo fileInfo(filePath);
    if (!fileInfo.exists())
        return false;
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(fileInfo);
    if (!mimeType.inherits(QLatin1String("text/plain")))
        return false;
    // Megabytes are decimal here. With a limit of 5, a file of 5300000 bytes counts as 5.3 and
    // brings up the question, while 5000000 bytes do not.
    const double fileSizeInMB = fileInfo.size() / 1000.0 / 1000.0;
    if (fileSizeInMB <= d->m_bigFileSizeLimitInMB)
        return false;
    const QString title = EditorManager::tr("Continue Opening Huge Text File?");
    const QString text = EditorManager::tr(
        "The text file \"%1\" has the size %2MB and might take more memory to open"
        " and process than available.\n"
        "\n"
        "Continue?").arg(fileInfo.fileName(), QString::number(fileSizeInMB, 'f', 2));
    Utils::CheckableMessageBox messageBox(ICore::mainWindow());
    messageBox.setWindowTitle(title);
    messageBox.setText(text);
    messageBox.setTextFormat(Qt::PlainText);
    messageBox.setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    messageBox.setDefaultButton(QDialogButtonBox::No);
    messageBox.setIconPixmap(QMessageBox::standardIcon(QMessageBox::Question));
    messageBox.setCheckBoxVisible(true);
    messageBox.setCheckBoxText(EditorManager::tr("Do not &ask again"));
    messageBox.exec();
    // The check box takes effect whichever button was clicked, so No together with "Do not ask
    // again" skips this file but lets later ones open without a question.
    d->m_warnBeforeOpeningBigFilesEnabled = !messageBox.isChecked();
    // Anything but Yes counts as a refusal, including closing the box without a button.
    return messageBox.clickedStandardButton() != QDialogButtonBox::Yes;
}

// Creates an editor but neither loads nor registers it; until addEditor is called, the caller has
// to delete it on failure. The document is connected before editorCreated is emitted, so changes
// made by receivers already reach the manager.
IEditor *EditorManagerPrivate::createEditor(IEditorFactory *factory, const QString &fileName)
{
    if (!factory)
        return nullptr;
    IEditor *editor = factory->createEditor();
    if (!editor)
        return nullptr;
    ORB_CHECK(editor->document()->id().isValid());
    connect(editor->document(), &IDocument::changed, d, &EditorManagerPrivate::handleDocumentStateChange);
    emit m_instance->editorCreated(editor, fileName);
    return editor;
}

// Registers an editor as a context object and in the document model; putting it into a view is
// left to placeEditor.
void EditorManagerPrivate::addEditor(IEditor *editor)
{
    if (!editor)
        return;
    IDocument *document = editor->document();
    ICore::addContextObject(editor);
    bool isNewDocument = false;
    DocumentModel::addEditor(editor, &isNewDocument);
    // A further editor for a known document, such as a duplicate, must not register the document
    // again. Temporary documents are added with false as the second argument and stay out of the
    // recent files.
    if (isNewDocument) {
        const bool isTemporary = document->isTemporary();
        DocumentManager::addDocument(document, !isTemporary);
        if (!isTemporary)
            DocumentManager::addToRecentFiles(document->filePath().toString(), document->id());
    }
    emit m_instance->editorOpened(editor);
}

// Gets an editor for the document into the view and returns the one to use, which may differ from
// the argument. The view's own editor for that document comes first; otherwise the given editor is
// moved, duplicated or, if it has no view, simply added.
IEditor *EditorManagerPrivate::placeEditor(EditorView *view, IEditor *editor)
{
    ORB_ASSERT(view && editor, return nullptr);
    if (view->hasEditor(editor))
        return editor;
    if (IEditor *sameDocument = view->editorForDocument(editor->document()))
        return sameDocument;
    if (EditorView *sourceView = viewForEditor(editor)) {
        // An editor hidden in its old view can be moved without a visible change there. One in
        // front is moved only if it cannot be duplicated.
        if (editor != sourceView->currentEditor() || !editor->duplicateSupported()) {
            sourceView->removeEditor(editor);
            view->addEditor(editor);
            view->setCurrentEditor(editor);
            // If the move left the old view without a current editor, a hidden editor fills it.
            // That one must leave its own view first, so that it is never in two views.
            if (!sourceView->currentEditor()) {
                EditorView *replacementView = nullptr;
                if (IEditor *replacement = pickUnusedEditor(&replacementView)) {
                    if (replacementView)
                        replacementView->removeEditor(replacement);
                    sourceView->addEditor(replacement);
                    sourceView->setCurrentEditor(replacement);
                }
            }
            return editor;
        }
        // duplicateEditor has already registered the copy in the model, so only the view remains
        // to be updated.
        editor = duplicateEditor(editor);
        ORB_ASSERT(editor, return nullptr);
    }
    view->addEditor(editor);
    return editor;
}

// Finds the first editor that is not in front in any view. A given foundView receives the view
// holding it, or null if it is in none; it is not written when nothing is found.
IEditor *EditorManagerPrivate::pickUnusedEditor(EditorView **foundView)
{
    const QList<IEditor *> editors = DocumentModel::editorsForOpenedDocuments();
    for (IEditor *editor : editors) {
        EditorView *view = viewForEditor(editor);
        if (!view || view->currentEditor() != editor) {
            if (foundView)
                *foundView = view;
            return editor;
        }
    }
    return nullptr;
}

// A path without a saved entry passes an empty byte array to restoreState.
void EditorManagerPrivate::restoreEditorState(IEditor *editor)
{
    ORB_ASSERT(editor, return);
    const QString fileName = editor->document()->filePath().toString();
    editor->restoreState(d->m_editorStates.value(fileName).toByteArray());
}

// Places the editor and then, depending on the flags, makes it current, shows it and gives it the
// focus. Callers must go on with the returned editor, because placeEditor may substitute another
// one for the same document.
IEditor *EditorManagerPrivate::activateEditor(EditorView *view, IEditor *editor,
                                              EditorManager::OpenEditorFlags flags)
{
    ORB_ASSERT(view, return nullptr);
    if (!editor) {
        if (!EditorManager::currentEditor())
            setCurrentEditor(nullptr, flags & EditorManager::SkipNavigationHistory);
        return nullptr;
    }
    editor = placeEditor(view, editor);
    ORB_ASSERT(editor, return nullptr);
    // This brings the editor to the front of its view without changing the manager's current
    // editor, the mode or the focus. With KeepInvisible added, it is only placed.
    if (flags & EditorManager::KeepCurrentEditor) {
        if (!(flags & EditorManager::KeepInvisible))
            view->setCurrentEditor(editor);
        return editor;
    }
    setCurrentEditor(editor, flags & EditorManager::SkipNavigationHistory);
    if (flags & EditorManager::KeepInvisible)
        return editor;
    if (!(flags & EditorManager::StayOutOfDesignMode) && editor->isDesignModePreferred()) {
        if (ModeManager::instance()) {
            ModeManager::activateMode(Id("Design"));
            ModeManager::setFocusToCurrentMode();
        }
        return editor;
    }
    // The index starts at -1, so a view without an area does not switch modes. Only area 0 brings
    // up the Edit mode, and only if the widget is not visible yet.
    int index = -1;
    findEditorArea(view, &index);
    QWidget *widget = editor->widget();
    if (index == 0 && widget && !widget->isVisible() && ModeManager::instance())
        ModeManager::activateMode(Id("Edit"));
    if (widget) {
        widget->setFocus(Qt::OtherFocusReason);
        ICore::raiseWindow(widget);
    }
    return editor;
}

// Activates a document model entry in the view. A null entry empties the view and makes it the
// current one, leaving no current editor.
IEditor *EditorManagerPrivate::activateEditorForEntry(EditorView *view, DocumentModel::Entry *entry,
                                                      EditorManager::OpenEditorFlags flags)
{
    ORB_ASSERT(view, return nullptr);
    if (!entry) {
        view->setCurrentEditor(nullptr);
        setCurrentView(view);
        setCurrentEditor(nullptr);
        return nullptr;
    }
    // A restored entry is opened by file name and editor id instead of through its document. If
    // that fails, the entry is removed so that it does not stay listed.
    if (entry->isRestored) {
        IEditor *editor = openEditor(view, entry->fileName().toString(), entry->id(), flags,
                                     nullptr);
        if (!editor)
            DocumentModel::removeEntry(entry);
        return editor;
    }
    return activateEditorForDocument(view, entry->document, flags);
}

// The history is skipped in any case, because the public openEditorAt has already recorded the old
// position. A line of -1 leaves the cursor where opening put it.
IEditor *EditorManagerPrivate::openEditorAt(EditorView *view, const QString &fileName, int line,
                                            int column, Id editorId,
                                            EditorManager::OpenEditorFlags flags, bool *newEditor)
{
    IEditor *editor = openEditor(view, fileName, editorId,
                                 flags | EditorManager::SkipNavigationHistory, newEditor);
    if (editor && line != -1)
        editor->gotoLine(line, column, true);
    return editor;
}

// The state is copied before anyone hears of the duplicate. As it does not come from createEditor,
// editorCreated is emitted here, followed by editorOpened from addEditor.
IEditor *EditorManagerPrivate::duplicateEditor(IEditor *editor)
{
    if (!editor || !editor->duplicateSupported())
        return nullptr;
    IEditor *duplicate = editor->duplicate();
    if (!duplicate)
        return nullptr;
    duplicate->restoreState(editor->saveState());
    emit m_instance->editorCreated(duplicate, duplicate->document()->filePath().toString());
    addEditor(duplicate);
    return duplicate;
}

} // namespace Internal
} // namespace Core

namespace Core {

using namespace Internal;

IEditor *EditorManager::openEditor(const QString &fileName, Id editorId, OpenEditorFlags flags,
                                   bool *newEditor)
{
    if (newEditor)
        *newEditor = false;
    // The question comes before the change of split, so a refusal leaves the current view alone.
    if (EditorManagerPrivate::skipOpeningBigTextFile(fileName))
        return nullptr;
    // The split has to change first, because currentEditorView() below determines where the file
    // opens.
    if (flags & UseOtherSplit)
        gotoOtherSplit();
    return EditorManagerPrivate::openEditor(EditorManagerPrivate::currentEditorView(), fileName,
                                            editorId, flags, newEditor);
}

IEditor *EditorManager::openEditorAt(const QString &fileName, int line, int column, Id editorId,
                                     OpenEditorFlags flags, bool *newEditor)
{
    if (newEditor)
        *newEditor = false;
    if (EditorManagerPrivate::skipOpeningBigTextFile(fileName))
        return nullptr;
    if (flags & UseOtherSplit)
        gotoOtherSplit();
    // The position is recorded before opening replaces the current editor, and the forward entries
    // are cut because a new jump starts here.
    cutForwardNavigationHistory();
    addCurrentPositionToNavigationHistory();
    return EditorManagerPrivate::openEditorAt(EditorManagerPrivate::currentEditorView(), fileName,
                                              line, column, editorId, flags, newEditor);
}

bool EditorManager::openExternalEditor(const QString &fileName, Id editorId)
{
    IExternalEditor *editor = PluginManager::firstObjectOfType<IExternalEditor>(
        [editorId](IExternalEditor *e) { return e->id() == editorId; });
    if (!editor)
        return false;
    QString errorMessage;
    bool ok;
    {
        // The inner scope ends the wait cursor before an error box is shown.
        WaitCursor waitCursor;
        ok = editor->startEditor(fileName, &errorMessage);
    }
    if (!ok)
        Utils::showPlainMessageBox(QMessageBox::Critical,
                                   ICore::mainWindow(), tr("Opening File"), errorMessage);
    return ok;
}

QStringList EditorManager::getOpenFileNames()
{
    QString selectedFilter;
    const QString filters = Utils::MimeDatabase::allFiltersString(&selectedFilter);
    return DocumentManager::getOpenFileNames(filters, QString(), &selectedFilter);
}

// Shows contents that do not come from a file. With a uniqueId, an open document carrying the same
// id gets the new contents instead of a second editor being created; an empty id always leads to a
// new one.
IEditor *EditorManager::openEditorWithContents(Id editorId, QString *titlePattern,
                                               const QByteArray &contents,
                                               const QString &uniqueId, OpenEditorFlags flags)
{
    if (flags & UseOtherSplit)
        gotoOtherSplit();
    WaitCursor waitCursor;
    const QString title = EditorManagerPrivate::makeTitleUnique(titlePattern);

    if (!uniqueId.isEmpty()) {
        for (IDocument *document : DocumentModel::openedDocuments()) {
            if (document->property(kScratchBufferKey).toString() != uniqueId)
                continue;
            document->setContents(contents);
            if (!title.isEmpty())
                document->setPreferredDisplayName(title);
            const QList<IEditor *> editors = DocumentModel::editorsForDocument(document);
            if (editors.isEmpty())
                return nullptr;
            return EditorManagerPrivate::activateEditor(editors.first(), flags);
        }
    }

    // Without a valid editorId the factory follows from the type determined for the title, so a
    // suffix in the title matters.
    const QList<IEditorFactory *> factories = EditorManagerPrivate::findFactories(editorId, title);
    if (factories.isEmpty())
        return nullptr;
    IEditor *editor = EditorManagerPrivate::createEditor(factories.first(), title);
    if (!editor)
        return nullptr;
    // The editor is not registered yet, so it can be deleted directly when the contents are
    // rejected.
    if (!editor->document()->setContents(contents)) {
        delete editor;
        return nullptr;
    }
    // The id is stored on the document, where the search above finds it on the next call.
    if (!uniqueId.isEmpty())
        editor->document()->setProperty(kScratchBufferKey, uniqueId);
    if (!title.isEmpty())
        editor->document()->setPreferredDisplayName(title);
    EditorManagerPrivate::addEditor(editor);
    return EditorManagerPrivate::activateEditor(editor, flags);
}

void EditorManager::populateOpenWithMenu(QMenu *menu, const QString &fileName)
{
    ORB_ASSERT(menu, return);
    menu->clear();
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(fileName);
    if (mimeType.isValid()) {
        for (IEditorFactory *factory : editorFactories(mimeType, false)) {
            const Id id = factory->id();
            QAction *action = menu->addAction(factory->displayName());
            // File name and id are captured by value, because the action is triggered after this
            // function has returned.
            connect(action, &QAction::triggered, d, [fileName, id] {
                EditorManagerPrivate::openEditorWith(fileName, id);
            });
        }
        for (IExternalEditor *editor : externalEditors(mimeType, false)) {
            const Id id = editor->id();
            QAction *action = menu->addAction(editor->displayName());
            connect(action, &QAction::triggered, d, [fileName, id] {
                openExternalEditor(fileName, id);
            });
        }
    }
    // An unknown type or a type without editors leaves the menu empty, and it is then disabled.
    menu->setEnabled(!menu->actions().isEmpty());
}

} // namespace Core
