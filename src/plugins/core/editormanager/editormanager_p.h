/*
 * Declares the shared state of the editor manager and the operations that open, place, activate
 * and close editors in views. Opening runs from openEditor through createEditor and addEditor to
 * activateEditor, which has placeEditor choose the view and setCurrentEditor record the result.
 * Much of the interface is static and works on one shared instance, so that instance has to exist
 * before editors are opened. Editors, views and areas that can be destroyed elsewhere are mostly
 * held in QPointer members, which turn null by themselves.
 */
#pragma once

#include "documentmodel.h"
#include "editormanager.h"
#include "editorview.h"
#include "ieditor.h"

#include <core/icorelistener.h>

#include <QMap>
#include <QPointer>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QAction;
class QTimer;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class Context;
class IContext;

namespace Internal {

class EditorArea;
class OpenEditorsViewFactory;
class OpenEditorsWindow;

// Closes every editor when the program quits; the main window has asked
// about modified documents by then.
class EditorClosingCoreListener : public ICoreListener
{
public:
    bool coreAboutToClose() override;
};

// State and slots of the editor manager. Editors live in the views of editor
// areas; the main area is moved between the modes by their placeholders.
class EditorManagerPrivate : public QObject
{
    Q_OBJECT

public:
    explicit EditorManagerPrivate(QObject *parent);
    ~EditorManagerPrivate() override;
    void init();

    static EditorManagerPrivate *instance();

    static void extensionsInitialized();
    static void readSettings();
    static void saveSettings();

    static IEditor *openEditor(const QString &fileName, Id editorId,
                               EditorManager::OpenEditorFlags flags, bool *newEditor);
    // Closes the editors of the file before opening it again, so a refusal to close leads to a
    // null result.
    static IEditor *openEditorWith(const QString &fileName, Id editorId);
    // Returns an invalid id if nothing was chosen. The second argument tells whether the id is
    // meant for openExternalEditor or for an internal editor.
    static Id getOpenWithEditorId(const QString &fileName, bool *isExternalEditor = nullptr);
    static void handleEscapeKey();
    static void setFocusToEditorView(EditorView *view);

    // Looks up the view of the editor itself; the overload with a view can move or duplicate the
    // editor into that view.
    static IEditor *activateEditor(IEditor *editor, EditorManager::OpenEditorFlags flags);
    static IEditor *activateEditorForDocument(EditorView *view, IDocument *document,
                                              EditorManager::OpenEditorFlags flags);

    // No enumerator is zero, so a result must be compared by name; Failed is true as a condition
    // as well.
    enum MakeWritableResult { MadeWritable = 1, SavedAs = 2, Failed = 3 };
    static MakeWritableResult makeFileWritable(IDocument *document);
    static void makeCurrentEditorWritable();
    static void vcsOpenCurrentEditor();
    static void updateMakeWritableWarning();
    static void addDocumentToRecentFiles(IDocument *document);
    // With ignoreNavigationHistory set, the position in the editor being left is not recorded.
    // Null is allowed and means that no editor is current.
    static void setCurrentEditor(IEditor *editor, bool ignoreNavigationHistory = false);

    // With a valid id the list has at most one factory; otherwise it follows from the file type
    // and size.
    static QList<IEditorFactory *> findFactories(Id editorId, const QString &fileName);
    // Shows a modal question when needed and returns true if the file is to be left closed.
    static bool skipOpeningBigTextFile(const QString &filePath);

    static QWidget *mainEditorArea();
    IEditor *currentEditor() const { return m_currentEditor.data(); }

    static int reloadSetting();
    static void setReloadSetting(int behavior);
    static bool autoSaveEnabled();
    static void setAutoSaveEnabled(bool enabled);
    static int autoSaveInterval();
    static void setAutoSaveInterval(int minutes);
    static bool warnBeforeOpeningBigFilesEnabled();
    static void setWarnBeforeOpeningBigFilesEnabled(bool enabled);
    static int bigFileSizeLimit();
    static void setBigFileSizeLimit(int limitInMB);

    static void setPlaceholderText(const QString &text);
    static QString placeholderText();

    static QString autoSaveName(const QString &fileName);
    static QString makeTitleUnique(QString *titlePattern);
    static void updateWindowTitle();

    // Views, splits and editor windows.
    static EditorView *currentEditorView();
    static void setCurrentView(EditorView *view);
    static void activateView(EditorView *view);
    static EditorView *viewForEditor(IEditor *editor);
    static EditorArea *findEditorArea(const EditorView *view, int *areaIndex = nullptr);
    // The flags decide how far this goes: KeepCurrentEditor stops after the view, KeepInvisible
    // before the mode and focus change. The returned editor may not be the one passed in.
    static IEditor *activateEditor(EditorView *view, IEditor *editor,
                                   EditorManager::OpenEditorFlags flags);
    // May open a file from disk for a restored entry, and removes the entry if that fails.
    static IEditor *activateEditorForEntry(EditorView *view, DocumentModel::Entry *entry,
                                           EditorManager::OpenEditorFlags flags);
    // The overload without a view leads here with the current view. The view must not be null.
    static IEditor *openEditor(EditorView *view, const QString &fileName, Id editorId,
                               EditorManager::OpenEditorFlags flags, bool *newEditor);
    // Expects the caller to have recorded the navigation history already.
    static IEditor *openEditorAt(EditorView *view, const QString &fileName, int line, int column,
                                 Id editorId, EditorManager::OpenEditorFlags flags,
                                 bool *newEditor);
    // Returns null if the editor does not support duplicates. The copy is already in the model but
    // in no view, so the caller has to place it.
    static IEditor *duplicateEditor(IEditor *editor);
    static void closeEditorOrDocument(IEditor *editor);
    static void closeOtherDocuments(IDocument *document);
    static void emptyView(EditorView *view);
    static void closeView(EditorView *view);
    static void splitNewWindow(EditorView *view);
    static int visibleDocumentsCount();
    static void updateActions();
    static void setupSaveActions(IDocument *document, QAction *saveAction,
                                 QAction *saveAsAction, QAction *revertToSavedAction);
    static QList<EditorArea *> editorAreas();
    static void updateWindowTitleForDocument(IDocument *document, QWidget *window);

    // The Ctrl+Tab popup: shown while the modifier is held, else it opens
    // the selected document at once.
    static void showPopupOrSelectDocument();
    static OpenEditorsWindow *windowPopup();

signals:
    void placeholderTextChanged(const QString &text);

public slots:
    static bool saveDocument(IDocument *document);
    static bool saveDocumentAs(IDocument *document);
    // createEditor connects the changed signal of each document to this slot.
    void handleDocumentStateChange();
    void split(Qt::Orientation orientation);
    void removeAllSplits();
    void gotoNextSplit();
    void editorAreaDestroyed(QObject *area);

private slots:
    void split();
    void splitNewWindow();
    void removeCurrentSplit();
    void copyFilePathFromContextMenu();
    void copyLocationFromContextMenu();
    void copyFileNameFromContextMenu();
    void showInGraphicalShell();
    void openTerminal();
    void findInDirectory();
    void gotoNextDocHistory();
    void gotoPreviousDocHistory();
    void saveDocumentFromContextMenu();
    void saveDocumentAsFromContextMenu();
    void revertToSavedFromContextMenu();
    void closeEditorFromContextMenu();
    void closeOtherDocumentsFromContextMenu();
    void closeAllEditorsExceptVisible();
    void revertToSaved(IDocument *document);

private:
    // The public class needs the private createEditor and addEditor for editors that start from
    // contents instead of a file.
    friend class Core::EditorManager;

    void registerActions();
    void connectContextMenuActions();
    void registerAdvancedMenu(const Context &editManagerContext);
    static void registerCurrentDocumentVariables();
    void autoSave();
    void handleContextChange(const QList<Core::IContext *> &context);
    void setCurrentEditorFromContextChange();
    void updateAutoSave();
    // The editor returned is not registered yet; it has to be either passed to addEditor or
    // deleted.
    static IEditor *createEditor(IEditorFactory *factory, const QString &fileName);
    static void addEditor(IEditor *editor);
    // Moves, duplicates or adds the editor so that it is not in two views at once. It does not set
    // the manager's current editor.
    static IEditor *placeEditor(EditorView *view, IEditor *editor);
    // Supplies the replacement when placeEditor has emptied a view.
    static IEditor *pickUnusedEditor(EditorView **foundView);
    DocumentModel::Entry *contextMenuEntry() const;
    IDocument *contextMenuDocument() const;
    static void fillEmptiedView(EditorView *view);
    static void takeOutOfView(IEditor *editor, EditorView *view, QPointer<EditorView> *focusView,
                              QList<EditorView *> *closedViews);
    // Meant for a newly opened editor, before a jump to a requested line.
    static void restoreEditorState(IEditor *editor);

    // Brought up to date by setCurrentEditor whenever another editor becomes current, across all
    // views.
    QList<EditLocation> m_globalHistory;
    QList<EditorArea *> m_editorAreas;
    // Null when no editor is current or the current one has been destroyed, so it has to be
    // checked before use.
    QPointer<IEditor> m_currentEditor;
    QPointer<IEditor> m_scheduledCurrentEditor;
    // Kept apart from the current editor, since a view without an editor can be current too.
    // Setting a current editor resets it through setCurrentView(nullptr).
    QPointer<EditorView> m_currentView;
    QPointer<OpenEditorsWindow> m_windowPopup; // a child of the main area
    QPointer<EditorArea> m_mainArea;
    QTimer *m_autoSaveTimer = nullptr;
    // Maps file paths to saved editor states, each a byte array in a QVariant. restoreEditorState
    // reads it when a file is opened in a new editor.
    QMap<QString, QVariant> m_editorStates;
    // A plain pointer, unlike the guarded editor below: it does not become null when the entry is
    // deleted, so it has to be reset by hand.
    DocumentModel::Entry *m_contextMenuEntry = nullptr;
    QPointer<IEditor> m_contextMenuEditor;

    QAction *m_revertToSavedAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_closeCurrentEditorAction = nullptr;
    QAction *m_closeAllEditorsAction = nullptr;
    QAction *m_closeOtherDocumentsAction = nullptr;
    QAction *m_closeAllEditorsExceptVisibleAction = nullptr;
    QAction *m_gotoNextDocHistoryAction = nullptr;
    QAction *m_gotoPreviousDocHistoryAction = nullptr;
    QAction *m_goBackAction = nullptr;
    QAction *m_goForwardAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_splitSideBySideAction = nullptr;
    QAction *m_splitNewWindowAction = nullptr;
    QAction *m_removeCurrentSplitAction = nullptr;
    QAction *m_removeAllSplitsAction = nullptr;
    QAction *m_gotoNextSplitAction = nullptr;
    QAction *m_copyFilePathContextAction = nullptr;
    QAction *m_copyLocationContextAction = nullptr;
    QAction *m_copyFileNameContextAction = nullptr;
    QAction *m_saveCurrentEditorContextAction = nullptr;
    QAction *m_saveAsCurrentEditorContextAction = nullptr;
    QAction *m_revertToSavedCurrentEditorContextAction = nullptr;
    QAction *m_closeCurrentEditorContextAction = nullptr;
    QAction *m_closeAllEditorsContextAction = nullptr;
    QAction *m_closeOtherDocumentsContextAction = nullptr;
    QAction *m_closeAllEditorsExceptVisibleContextAction = nullptr;
    QAction *m_openGraphicalShellAction = nullptr;
    QAction *m_openTerminalAction = nullptr;
    QAction *m_findInDirectoryAction = nullptr;
    EditorClosingCoreListener *m_coreListener = nullptr;
    OpenEditorsViewFactory *m_openEditorsFactory = nullptr;
    int m_reloadSetting = 0;
    bool m_autoSaveEnabled = true;
    int m_autoSaveInterval = 5;
    // Switched off by the check box in skipOpeningBigTextFile, after which big files open without
    // a question.
    bool m_warnBeforeOpeningBigFilesEnabled = true;
    // Counted in units of 1000000 bytes; a file of exactly this size does not trigger the
    // question.
    int m_bigFileSizeLimitInMB = 5;
    QString m_placeholderText;
    EditorManager::WindowTitleHandler m_titleAdditionHandler;
};

} // namespace Internal
} // namespace Core
