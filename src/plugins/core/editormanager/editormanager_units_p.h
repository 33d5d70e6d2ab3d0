// What the editor manager's units share: its instance, its settings keys and small helpers.
#pragma once

#include "autosaverecords.h"
#include "editormanager.h"
#include "editormanager_p.h"

#include <core/icore.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Core {
namespace Internal {

inline EditorManager *m_instance = nullptr;
inline EditorManagerPrivate *d = nullptr;

static const char kDocumentStatesKey[] = "EditorManager/DocumentStates";
static const char kReloadBehaviorKey[] = "EditorManager/ReloadBehavior";
static const char kAutoSaveEnabledKey[] = "EditorManager/AutoSaveEnabled";
static const char kAutoSaveIntervalKey[] = "EditorManager/AutoSaveInterval";
static const char kWarnBeforeOpeningBigFilesKey[] = "EditorManager/WarnBeforeOpeningBigTextFiles";
static const char kBigTextFileSizeLimitKey[] = "EditorManager/BigTextFileSizeLimitInMB";
static const char kFileSystemCaseSensitivityKey[] = "Core/FileSystemCaseSensitivity";
static const char kEditorManagerContext[] = "Core.EditorManager";
static const char kDesignModeContext[] = "Core.DesignMode";
static const char kDefaultFileEncodingKey[] = "General/DefaultFileEncoding";
static const char kEditorStateVersion[] = "EditorManagerV4";
// Marks a document opened on given contents with its caller's unique id.
static const char kScratchBufferKey[] = "_q_emScratchBuffer";

static const int kMaxTextFileSize = 48 * 1024 * 1024;

// Shows the wait cursor for its lifetime; taken away while a message box is up.
class WaitCursor
{
public:
    WaitCursor() { set(); }
    ~WaitCursor() { reset(); }
    void set()
    {
        if (m_set)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
    void reset()
    {
        if (!m_set)
            return;
        QApplication::restoreOverrideCursor();
        m_set = false;
    }

private:
    bool m_set = false;
};


// Reads one ":n" or "+n" off the end of the name; -1 when there is none.
inline int extractNumber(QString *fileName, QString *postfix)
{
    int i = fileName->size() - 1;
    while (i >= 0 && fileName->at(i).isDigit())
        --i;
    if (i < 0)
        return -1;
    const QChar separator = fileName->at(i);
    if (separator != QLatin1Char(':') && separator != QLatin1Char('+'))
        return -1;
    const QString digits = fileName->mid(i + 1);
    int number = 0;
    if (!digits.isEmpty()) {
        bool ok = false;
        number = digits.toInt(&ok);
        if (!ok)
            return -1;
    }
    if (postfix)
        *postfix = fileName->mid(i);
    fileName->truncate(i);
    return number;
}

inline QString fileErrorTitle()
{
    return EditorManager::tr("File Error");
}

inline void showFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, fileErrorTitle(), text, QMessageBox::Ok,
                    ICore::dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Another user's copy may be planted to be read in place of the file: only
// the current user's own copies count.
inline bool isOwnFile(const QFileInfo &fileInfo)
{
#ifdef Q_OS_UNIX
    return fileInfo.ownerId() == ::getuid();
#else
    Q_UNUSED(fileInfo)
    return true;
#endif
}

// Restoring a session opens such files at once so that the copy is read. A
// copy that this installation did not write (a repository may carry one) is
// never read.
inline bool hasNewerOwnAutoSaveCopy(const QString &fileName)
{
    const QString copyName = EditorManagerPrivate::autoSaveName(fileName);
    const QFileInfo copyInfo(copyName);
    const QFileInfo fileInfo(fileName);
    return copyInfo.exists() && isOwnFile(copyInfo) && fileInfo.exists()
           && fileInfo.lastModified() < copyInfo.lastModified()
           && AutoSaveRecords::contains(copyName);
}

// The name to read the file from: its newer own auto-save copy, else the
// file itself. An older copy goes; a copy of a missing file may be the only
// copy of the work and stays, and so does a copy written elsewhere.
inline QString nameToReadFrom(const QString &fileName)
{
    const QString copyName = EditorManagerPrivate::autoSaveName(fileName);
    if (hasNewerOwnAutoSaveCopy(fileName))
        return copyName;
    const QFileInfo copyInfo(copyName);
    if (copyInfo.exists() && isOwnFile(copyInfo) && QFileInfo::exists(fileName)
        && AutoSaveRecords::contains(copyName)) {
        QFile::remove(copyName);
        AutoSaveRecords::remove(copyName);
    }
    return fileName;
}

} // namespace Internal
} // namespace Core
