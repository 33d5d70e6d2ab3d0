#include "messageboxes.h"

#include <utils/plaintext.h>

#include <QCoreApplication>

namespace {

const char boxTitle[] = "Vortane";

MessageBoxHooks &hooks()
{
    static MessageBoxHooks theHooks;
    return theHooks;
}

} // namespace

void setMessageBoxHooks(const MessageBoxHooks &newHooks)
{
    hooks() = newHooks;
}

void showCriticalBox(const QString &text)
{
    if (hooks().criticalBox) {
        hooks().criticalBox(text);
        return;
    }
    // The text may carry arguments and paths from the command line.
    Utils::showPlainMessageBox(QMessageBox::Critical, nullptr, QLatin1String(boxTitle), text);
}

QString preformattedHtml(const QString &text)
{
    QString html = text;
    html.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    html.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    html.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return QLatin1String("<html><pre>") + html + QLatin1String("</pre></html>");
}

void showPreformattedBox(const QString &text)
{
    if (hooks().preformattedBox) {
        hooks().preformattedBox(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QLatin1String(boxTitle), preformattedHtml(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

QMessageBox::StandardButton askAfterForwardFailure()
{
    if (hooks().forwardFailureQuestion)
        return hooks().forwardFailureQuestion();
    const QString title = QCoreApplication::translate("Application", "Could not send message");
    const QString text = QCoreApplication::translate(
        "Application",
        "Unable to send command line arguments to the already running instance. "
        "It appears to be not responding. Do you want to start a new instance of Orbelin?");
    return QMessageBox::question(nullptr, title, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry,
                                 QMessageBox::Retry);
}
