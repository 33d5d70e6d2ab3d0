/*
 * Implements the file actions that reach outside the program: showing a path in the file manager,
 * opening a terminal there, deleting and renaming. External programs are started without waiting
 * for them, so the caller is not blocked. Deleting and renaming involve version control before
 * touching the disk, and a successful rename is reported to DocumentManager.
 */
#include "fileutils.h"

#include "documentmanager.h"
#include "icore.h"
#include "iversioncontrol.h"
#include "vcsmanager.h"

#include <utils/consoleprocess.h>
#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <utils/orbprocess.h>
#include <utils/plaintext.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Core {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Core::Internal", text);
}

static void showExplorerError(QWidget *parent)
{
    QMessageBox::warning(parent, tr("Launching Windows Explorer Failed"),
                         tr("Could not find explorer.exe in path to launch Windows Explorer."));
}

// Opens the folder in whatever the desktop uses for file URLs.
static void openFolder(QWidget *parent, const QString &folder)
{
    // fromLocalFile() keeps characters such as '#' and '?' in the path; parsed as a URL string
    // they would start a fragment or a query.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showExplorerError(parent);
}

// Asks a file manager on the session bus to show the file selected; when
// none answers, its folder is opened instead. The URI is one argument of the
// process call, so no shell ever sees the path.
static void showFileOnSessionBus(QWidget *parent, const QFileInfo &fileInfo)
{
    const QString folder = fileInfo.absolutePath();
    const QString dbusSend = QStandardPaths::findExecutable(QLatin1String("dbus-send"));
    if (dbusSend.isEmpty()) {
        openFolder(parent, folder);
        return;
    }
    // dbus-send splits array items at commas.
    const QString uri = QUrl::fromLocalFile(fileInfo.absoluteFilePath())
                            .toString(QUrl::FullyEncoded)
                            .replace(QLatin1Char(','), QLatin1String("%2C"));
    // The comma replacement turns "a,b.txt" into "a%2Cb.txt", which stays one array item. With
    // --print-reply dbus-send waits for the answer, so its exit code tells whether a file manager
    // handled the call.
    const QStringList arguments = {
        QLatin1String("--session"), QLatin1String("--print-reply"),
        QLatin1String("--dest=org.freedesktop.FileManager1"), QLatin1String("--type=method_call"),
        QLatin1String("/org/freedesktop/FileManager1"),
        QLatin1String("org.freedesktop.FileManager1.ShowItems"),
        QLatin1String("array:string:") + uri, QLatin1String("string:")};

    // The process outlives this function, so the application owns it until done() schedules its
    // deletion. The parent widget may be closed before the answer comes; the guarded pointer is
    // then null.
    auto process = new QProcess(QCoreApplication::instance());
    const QPointer<QWidget> guardedParent(parent);
    const auto done = [process, guardedParent, folder](bool answered) {
        if (!answered)
            openFolder(guardedParent, folder);
        process->deleteLater();
    };
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     process, [done](int code, QProcess::ExitStatus status) {
                         done(status == QProcess::NormalExit && code == 0);
                     });
    // A process that fails to start never emits finished(), so that case is handled here. A crash
    // emits both signals, and ignoring it here keeps done() from running twice.
    QObject::connect(process, &QProcess::errorOccurred,
                     process, [done](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             done(false);
                     });
    process->start(dbusSend, arguments);
}

void FileUtils::showInGraphicalShell(QWidget *parent, const QString &path)
{
    const QFileInfo fileInfo(path);
    if (Utils::HostOsInfo::isWindowsHost()) {
        const Utils::FileName explorer
            = Utils::Environment::systemEnvironment().searchInPath(QLatin1String("explorer.exe"));
        if (explorer.isEmpty()) {
            showExplorerError(parent);
            return;
        }
        QStringList arguments;
        // A folder is opened itself; for anything else Explorer opens the containing folder with
        // the item selected.
        if (!fileInfo.isDir())
            arguments << QLatin1String("/select,");
        arguments << QDir::toNativeSeparators(path);
        QProcess::startDetached(explorer.toString(), arguments);
        return;
    }
    if (fileInfo.isDir())
        openFolder(parent, fileInfo.absoluteFilePath());
    else
        showFileOnSessionBus(parent, fileInfo);
}

// Returns the program first, then its arguments. Away from Windows the setting comes first, then
// TERMINAL, then the built-in default. "xterm -e" gives {"xterm"}, while a lone "-e" is kept, so
// the list never becomes empty and openTerminal() can take its first item. That item may itself be
// empty, for instance when COMSPEC is not set.
QStringList FileUtils::terminalCommand()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return {Utils::Environment::systemEnvironment().value(QLatin1String("COMSPEC"))};
    QString command = Utils::ConsoleProcess::terminalEmulator();
    if (command.isEmpty())
        command = QString::fromLocal8Bit(qgetenv("TERMINAL"));
    QStringList parts;
    if (!command.isEmpty())
        parts = Utils::OrbProcess::splitArguments(command, Utils::HostOsInfo::hostOs());
    if (parts.isEmpty())
        return {Utils::ConsoleProcess::defaultTerminalCommand()};
    // The setting ends in the option that runs a command; none is run here.
    const QString last = parts.last();
    if (parts.size() > 1
        && (last == QLatin1String("-e") || last == QLatin1String("-x") || last == QLatin1String("--")))
        parts.removeLast();
    return parts;
}

void FileUtils::openTerminal(const QString &path)
{
    const QFileInfo fileInfo(path);
    // For a file the terminal starts in the folder that contains it.
    const QString workingDirectory = QDir::toNativeSeparators(
        fileInfo.isDir() ? fileInfo.absoluteFilePath() : fileInfo.absolutePath());
    QStringList command = terminalCommand();
    const QString program = command.takeFirst();
    if (program.isEmpty())
        return;
    // Program and folder are separate arguments of the process call, so no
    // shell ever sees the path.
    QProcess::startDetached(program, command, workingDirectory);
}

void FileUtils::removeFile(const QString &filePath, bool deleteFromFS)
{
    // Version control is asked even when the file is to stay on disk. If the file is gone after
    // that, exists() is false and no error is shown.
    VcsManager::promptToDelete(filePath);
    if (!deleteFromFS)
        return;
    QFile file(filePath);
    if (file.exists() && !file.remove()) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   ICore::mainWindow(), tr("Deleting File Failed"),
                                   tr("Could not delete file %1.").arg(filePath));
    }
}

bool FileUtils::renameFile(const QString &orgFilePath, const QString &newFilePath)
{
    // Equal names count as a failure, and nobody is notified.
    if (orgFilePath == newFilePath)
        return false;
    const QString dir = QFileInfo(orgFilePath).absolutePath();
    IVersionControl *vc = VcsManager::findVersionControlForDirectory(dir);
    bool moved = false;
    if (vc && vc->supportsOperation(IVersionControl::MoveOperation))
        moved = vc->vcsMove(orgFilePath, newFilePath);
    // Reached when there is no version control, when it cannot move files or when its move failed.
    // QFile::rename() does not overwrite, so an existing target makes it return false.
    if (!moved)
        moved = QFile::rename(orgFilePath, newFilePath);
    // Open documents must learn the new path only once the file is really there.
    if (moved)
        DocumentManager::notifyFileRenamed(orgFilePath, newFilePath);
    return moved;
}

QString FileUtils::msgGraphicalShellAction()
{
    return tr("Show in Explorer");
}

QString FileUtils::msgTerminalAction()
{
    return tr("Open Command Prompt Here");
}

QString FileUtils::msgFindInDirectory()
{
    return tr("Find in This Directory...");
}

} // namespace Core
