#include "helpviewer.h"

#include "localhelpmanager.h"
#include "qhelpengine.h"

#include <core/icore.h>
#include <core/messagemanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/tempfilesaver.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>

namespace Help::Internal {

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent)
{
}

HelpViewer::~HelpViewer() = default;

bool HelpViewer::isLocalHelpUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("about") || scheme == QLatin1String("qthelp");
}

QString HelpViewer::mimeTypeForUrl(const QUrl &url)
{
    return LocalHelpManager::mimeTypeForUrl(url);
}

bool HelpViewer::canShowPage(const QString &url)
{
    return !mimeTypeForUrl(QUrl(url, QUrl::TolerantMode)).isEmpty();
}

// Files that would run something rather than show it: a help file has no
// business starting programs on the user's machine.
static bool isLauncher(const QString &fileName)
{
    static const QStringList suffixes = {
        "app", "appimage", "bash", "bat", "bin", "cmd", "com", "command", "cpl", "csh",
        "desktop", "dll", "dylib", "exe", "jar", "ksh", "lnk", "msi", "pif", "pl", "ps1",
        "py", "pyc", "pyw", "rb", "run", "scr", "sh", "so", "vbe", "vbs", "ws", "wsf", "zsh"};
    static const QStringList mimeTypes = {
        "application/x-executable", "application/x-sharedlib", "application/x-shellscript",
        "application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi",
        "application/x-desktop", "application/x-java-archive", "application/x-java-jnlp-file",
        "application/vnd.appimage", "application/x-bat", "application/x-ms-shortcut",
        "text/x-python", "text/x-python3", "application/x-perl", "application/x-ruby"};

    if (suffixes.contains(QFileInfo(fileName).suffix().toLower()))
        return true;
    const Utils::MimeType mimeType
        = Utils::MimeDatabase().mimeTypeForFile(fileName, Utils::MimeDatabase::MatchExtension);
    for (const QString &name : mimeTypes) {
        if (mimeType.inherits(name))
            return true;
    }
    return false;
}

static void notOpened(const QUrl &url)
{
    Core::MessageManager::write(
        HelpViewer::tr("Not opened outside the help: \"%1\"").arg(url.toString()));
}

static bool userAgrees(const QString &fileName, const QString &mimeType)
{
    QMessageBox box(QMessageBox::Question, HelpViewer::tr("Help"),
                    HelpViewer::tr("Open \"%1\" (%2) with its default application?")
                        .arg(fileName, mimeType),
                    QMessageBox::Yes | QMessageBox::No, Core::ICore::dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool HelpViewer::openExternally(const QUrl &url)
{
    if (!isLocalHelpUrl(url)) {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        else
            notOpened(url);
        return true;
    }

    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    const QUrl resolved = engine.findFile(url);
    if (!resolved.isValid())
        return false;
    const QString path = resolved.path(QUrl::FullyDecoded);
    if (canShowPage(path))
        return false;

    const QString fileName = QFileInfo(path).fileName();
    if (isLauncher(fileName)) {
        notOpened(url);
        return true;
    }
    const Utils::MimeType mimeType
        = Utils::MimeDatabase().mimeTypeForFile(fileName, Utils::MimeDatabase::MatchExtension);
    if (!userAgrees(fileName, mimeType.name()))
        return true;
    QString refusal;
    const QByteArray data = engine.fileData(resolved, &refusal);
    if (!refusal.isEmpty()) {
        Core::MessageManager::write(HelpViewer::tr("Not opened outside the help: \"%1\": %2")
                                        .arg(url.toString(), refusal));
        return true;
    }

    // The desktop's application may read the file long after this returns.
    Utils::TempFileSaver saver(QDir::tempPath() + QLatin1String("/orbhelp_XXXXXX.")
                               + QFileInfo(path).completeSuffix());
    saver.setAutoRemove(false);
    if (!saver.hasError()) {
        saver.file()->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        saver.write(data);
    }
    if (saver.finalize(Core::ICore::mainWindow()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(saver.fileName()));
    return true;
}

bool HelpViewer::handleHistoryMouseButtons(QMouseEvent *event)
{
    if (event->button() == Qt::XButton1) {
        backward();
        return true;
    }
    if (event->button() == Qt::XButton2) {
        forward();
        return true;
    }
    return false;
}

void HelpViewer::home()
{
    setSource(QUrl(LocalHelpManager::homePage(), QUrl::TolerantMode));
}

void HelpViewer::slotLoadStarted()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void HelpViewer::slotLoadFinished()
{
    QApplication::restoreOverrideCursor();
    emit sourceChanged(source());
    emit loadFinished();
}

} // namespace Help::Internal
