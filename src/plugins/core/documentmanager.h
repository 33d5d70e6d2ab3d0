/*
 * Puts a static interface in front of a single QObject: the public operations can be called
 * without holding a pointer, while the instance carries the signals, the event filter and the
 * slots that react to changed files and destroyed documents. A document is registered with
 * addDocument, and its file state is held under a key made from its path. A write of the program's
 * own is bracketed by expectFileChange and unexpectFileChange. Saving comes in a variant with
 * messages and a silent one, and the dialog functions share one replaceable function.
 */
#pragma once

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils { class FileName; }

namespace Core {

class IDocument;
namespace Internal { class DocumentManagerPrivate; }

// Registry of open documents, saving of modified documents, recent files,
// the program's file dialogs and the default folders.
class DocumentManager : public QObject
{
    Q_OBJECT

public:
    // The document model builds its entry keys with ResolveLinks, so a path that is to be compared
    // with those keys has to be normalized in the same mode.
    enum PathMode { ResolveLinks = 0, KeepLinks = 1 };
    using RecentFile = QPair<QString, Id>;

    explicit DocumentManager(QObject *parent);
    ~DocumentManager() override;

    // Supplies the sender for connect(): signals need an object, although the operations around
    // them are static.
    static DocumentManager *instance();

    // Pass back what removeDocument() returned to register a document again as it was: a document
    // that was not watched yields false, and true, the default here, would start watching it.
    static void addDocument(IDocument *document, bool addWatcher = true);
    static void addDocuments(const QList<IDocument *> &documents, bool addWatcher = true);
    // Returns whether the document was registered as watched.
    static bool removeDocument(IDocument *document);
    static QList<IDocument *> modifiedDocuments();

    // Announces a write of the program's own, which then counts as no
    // outside change.
    static void expectFileChange(const QString &fileName);
    // Ends what expectFileChange() began for the same file. The order is expect, write, unexpect;
    // without the last step later changes from outside could still be taken for the program's own.
    static void unexpectFileChange(const QString &fileName);
    static void notifyFilesChangedInternally(const QStringList &files);

    // Open documents of the moved file take the new name.
    static void notifyFileRenamed(const QString &from, const QString &to);

    // The key under which a path is recorded, watched and compared.
    static QString normalizedPath(const QString &fileName, PathMode mode = ResolveLinks);

    // The isReadOnly pointer is an optional result, and callers with no interest in it leave it
    // null.
    static bool saveDocument(IDocument *document, const QString &fileName = QString(),
                             bool *isReadOnly = nullptr);

    // The saving functions differ in two ways: which documents they cover (all, a list or one) and
    // whether they take message texts or work silently. The pointers are optional results beside
    // the return value, so a caller that must tell a cancelled save from a failed one has to pass
    // canceled, failedToClose or both.
    static bool saveAllModifiedDocuments(const QString &message = QString(),
                                         bool *canceled = nullptr,
                                         const QString &alwaysSaveMessage = QString(),
                                         bool *alwaysSave = nullptr,
                                         QList<IDocument *> *failedToClose = nullptr);
    static bool saveModifiedDocuments(const QList<IDocument *> &documents,
                                      const QString &message = QString(),
                                      bool *canceled = nullptr,
                                      const QString &alwaysSaveMessage = QString(),
                                      bool *alwaysSave = nullptr,
                                      QList<IDocument *> *failedToClose = nullptr);
    static bool saveModifiedDocument(IDocument *document, const QString &message = QString(),
                                     bool *canceled = nullptr,
                                     const QString &alwaysSaveMessage = QString(),
                                     bool *alwaysSave = nullptr,
                                     QList<IDocument *> *failedToClose = nullptr);
    static bool saveAllModifiedDocumentsSilently(bool *canceled = nullptr,
                                                 QList<IDocument *> *failedToClose = nullptr);
    static bool saveModifiedDocumentsSilently(const QList<IDocument *> &documents,
                                              bool *canceled = nullptr,
                                              QList<IDocument *> *failedToClose = nullptr);
    static bool saveModifiedDocumentSilently(IDocument *document, bool *canceled = nullptr,
                                             QList<IDocument *> *failedToClose = nullptr);

    static void addToRecentFiles(const QString &fileName, Id editorId = Id());
    // Returned by value: changing the list has no effect on the recorded files, which change
    // through addToRecentFiles() and clearRecentFiles().
    static QList<RecentFile> recentFiles();

    static void saveSettings();

    static QString projectsDirectory();
    static void setProjectsDirectory(const QString &directory);
    static bool useProjectsDirectory();
    static void setUseProjectsDirectory(bool use);
    static QString buildDirectory();
    static void setBuildDirectory(const QString &directory);

    static QString fileDialogInitialDirectory();
    static QString lastVisitedDirectory();
    static void setDefaultLocationForNewFiles(const QString &location);
    static QStringList getOpenFileNames(const QString &filters, const QString &pathIn = QString(),
                                        QString *selectedFilter = nullptr,
                                        const QString &title = QString());
    static QString getSaveFileName(const QString &title, const QString &pathIn,
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr);
    static QString getSaveFileNameWithSuffix(const QString &title, const QString &pathIn,
                                             const QString &filter);
    static QString getSaveAsFileName(const IDocument *document, const QString &filter = QString(),
                                     QString *selectedFilter = nullptr);

    // Every file dialog of the program goes through this function; tests put
    // their own answers in. A null function restores the platform's dialogs.
    enum FileDialogKind { OpenFilesDialog, SaveFileDialog };
    using FileDialogFunction = std::function<QStringList(
        FileDialogKind kind, QWidget *parent, const QString &title, const QString &path,
        const QString &filter, QString *selectedFilter)>;
    // A replacement returns a list for both kinds, so a save dialog's answer is a list too. The
    // public dialog functions default selectedFilter to null, so a replacement has to test the
    // pointer before it writes through it.
    static void setFileDialogFunction(const FileDialogFunction &function);

public slots:
    static void clearRecentFiles();

signals:
    void filesChangedInternally(const QStringList &files);
    void allDocumentsRenamed(const QString &from, const QString &to);
    // The document type is written with its namespace because string-based connections compare the
    // signature as text, and receivers may lie outside Core.
    void documentRenamed(Core::IDocument *document, const QString &from, const QString &to);

protected:
    // Returning true from an event filter stops the event from reaching the object, so events that
    // are merely observed must yield false.
    bool eventFilter(QObject *object, QEvent *event) override;

private slots:
    // Takes a plain QObject because QObject::destroyed is emitted from the base destructor. By
    // then the IDocument part is gone, so the pointer serves as an address to look up and must not
    // be cast back and used.
    void documentDestroyed(QObject *object);
    void checkForNewFileName();
    void checkForReload();
    void changedFile(const QString &file);

private:
    static void readSettings();
    // One signature covers both saving variants: silently selects between them, and the message
    // arguments matter only when the user can be asked.
    static bool saveModifiedDocumentsHelper(const QList<IDocument *> &documents,
                                            const QString &message, bool *canceled,
                                            bool silently, const QString &alwaysSaveMessage,
                                            bool *alwaysSave,
                                            QList<IDocument *> *failedToClose);
    static QStringList runFileDialog(FileDialogKind kind, const QString &title,
                                     const QString &path, const QString &filter,
                                     QString *selectedFilter);
    static void addFileState(IDocument *document);
    // The key is a path already in the form normalizedPath() gives; a raw path would be filed
    // under another name than the one looked up later.
    static void addFileState(IDocument *document, const QString &key);
    static void removeFileState(IDocument *document);
    static void updateExpectedStamp(const QString &key);
    // Not declared as a slot, so it can be connected through a member function pointer but not
    // through the SLOT() macro.
    void onDocumentPathChanged(const Utils::FileName &oldName, const Utils::FileName &newName);
};

} // namespace Core
