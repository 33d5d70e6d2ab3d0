#pragma once

#include <core/editormanager/documentmodel.h>
#include <core/id.h>

#include <QList>
#include <QObject>
#include <QStringList>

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
