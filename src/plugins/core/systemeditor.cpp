/*
 * Hands a file to the desktop as a file URL and reports a failure through an optional message.
 */
#include "systemeditor.h"

#include <QDesktopServices>
#include <QUrl>

namespace Core::Internal {

SystemEditor::SystemEditor(QObject *parent)
    : IExternalEditor(parent)
{
}

QStringList SystemEditor::mimeTypes() const
{
    return QStringList(QLatin1String("application/octet-stream"));
}

Id SystemEditor::id() const
{
    return Id("CorePlugin.OpenWithSystemEditor");
}

QString SystemEditor::displayName() const
{
    return tr("System Editor");
}

bool SystemEditor::startEditor(const QString &fileName, QString *errorMessage)
{
    QUrl url;
    // DecodedMode takes a percent sign literally, so a name such as a%20b.txt is not read as one
    // with a space.
    url.setPath(fileName, QUrl::DecodedMode);
    url.setScheme(QLatin1String("file"));
    if (QDesktopServices::openUrl(url))
        return true;
    if (errorMessage)
        *errorMessage = tr("Could not open url %1.").arg(url.toString());
    return false;
}

} // namespace Core::Internal
