#pragma once

#include <core/editormanager/documentmodel.h>
#include <core/id.h>

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
class QTextCodec;
QT_END_NAMESPACE

namespace Utils { class MimeType; }

namespace Core {

class IDocument;
class IEditor;
class IEditorFactory;
class IExternalEditor;

namespace Internal { class EditorManagerPrivate; class MainWindow; }

// The one object through which every subsystem opens and activates editors.
class EditorManager : public QObject
{
    Q_OBJECT

public:
    enum OpenEditorFlag {
        NoFlags = 0,
        KeepCurrentEditor = 0x01,
        SkipNavigationHistory = 0x02,
        KeepInvisible = 0x04,
        ParseLineAndColumn = 0x08,
        UseOtherSplit = 0x10,
        StayOutOfDesignMode = 0x20
    };
    Q_DECLARE_FLAGS(OpenEditorFlags, OpenEditorFlag)

    explicit EditorManager(QObject *parent);
    ~EditorManager() override;

    static EditorManager *instance();

    static IEditor *openEditor(const QString &fileName, Id editorId = Id(),
                               OpenEditorFlags flags = NoFlags, bool *newEditor = nullptr);
    static IEditor *openEditorAt(const QString &fileName, int line, int column = 0,
                                 Id editorId = Id(), OpenEditorFlags flags = NoFlags,
                                 bool *newEditor = nullptr);
    static bool openExternalEditor(const QString &fileName, Id editorId);
    static QStringList getOpenFileNames();
    // A "$" in the title pattern becomes the lowest free number; a unique id
    // finds the editor of an earlier call again.
    static IEditor *openEditorWithContents(Id editorId, QString *titlePattern = nullptr,
                                           const QByteArray &contents = QByteArray(),
                                           const QString &uniqueId = QString(),
                                           OpenEditorFlags flags = NoFlags);
    static void populateOpenWithMenu(QMenu *menu, const QString &fileName);

    // Open documents, editor states and the main area's splits, for sessions.
    static QByteArray saveState();
    static bool restoreState(const QByteArray &state);

    static QTextCodec *defaultTextCodec();

    // Gives the part of the window title between document and product name.
    using WindowTitleHandler = std::function<QString(const QString &filePath)>;
    static void setWindowTitleAdditionHandler(WindowTitleHandler handler);

    static IEditor *currentEditor();
    static IDocument *currentDocument();
    static void activateEditor(IEditor *editor, OpenEditorFlags flags = NoFlags);
    static IEditor *activateEditorForDocument(IDocument *document,
                                              OpenEditorFlags flags = NoFlags);
    static void activateEditorForEntry(DocumentModel::Entry *entry,
                                       OpenEditorFlags flags = NoFlags);

    static QList<IEditorFactory *> editorFactories(const Utils::MimeType &mimeType,
                                                   bool bestMatchOnly = true);
    static QList<IExternalEditor *> externalEditors(const Utils::MimeType &mimeType,
                                                    bool bestMatchOnly = true);

    static bool closeEditors(const QList<IEditor *> &editorsToClose,
                             bool askAboutModifiedEditors = true);
    static bool closeDocuments(const QList<IDocument *> &documents,
                               bool askAboutModifiedEditors = true);
    static bool closeDocument(IDocument *document, bool askAboutModifiedEditors = true);
    static void closeDocument(DocumentModel::Entry *entry);
    static void closeEditor(IEditor *editor, bool askAboutModifiedEditors = true);

    static bool saveDocument(IDocument *document);

    // The editor each view of every editor area shows, area by area.
    static QList<IEditor *> visibleEditors();
    // Fill the context menus of tabs, tool bars and the open documents list;
    // entry and editor may be null.
    static void addSaveAndCloseEditorActions(QMenu *contextMenu, DocumentModel::Entry *entry,
                                             IEditor *editor = nullptr);
    static void addNativeDirAndOpenWithActions(QMenu *contextMenu, DocumentModel::Entry *entry);

    // A null state means the current editor's own saved state.
    static void addCurrentPositionToNavigationHistory(const QByteArray &saveState = QByteArray());
    static void cutForwardNavigationHistory();

    static int maxTextFileSize();
    // Removes a ":line[:column]" or "+line" suffix and returns it.
    static QString splitLineAndColumnNumber(QString *fileName);

public slots:
    static bool closeAllEditors(bool askAboutModifiedEditors = true);
    static void closeOtherDocuments();
    static void slotCloseCurrentEditorOrDocument();
    static void saveDocument();
    static void saveDocumentAs();
    static void revertToSaved();
    static void splitSideBySide();
    static void gotoOtherSplit();
    static void goBackInNavigationHistory();
    static void goForwardInNavigationHistory();
    static void updateWindowTitles();

signals:
    void currentEditorChanged(Core::IEditor *editor);
    void currentDocumentStateChanged();
    void editorCreated(Core::IEditor *editor, const QString &fileName);
    void editorOpened(Core::IEditor *editor);
    void editorAboutToClose(Core::IEditor *editor);
    void editorsClosed(QList<Core::IEditor *> editors);
    void findOnFileSystemRequest(const QString &path);

private:
    friend class Internal::EditorManagerPrivate;
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::EditorManager::OpenEditorFlags)
