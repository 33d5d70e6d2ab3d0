/*
 * Asks the user, through modal message boxes, how to go on with a document whose file changed or
 * vanished, and turns the button pressed into an enum value. Neither function touches the file or
 * the document; acting on the answer is left to the caller. The first uses standard buttons and
 * reads the result of exec(), the second adds its own buttons and compares the pointer that was
 * clicked.
 */
#include "reloadprompt.h"

#include "fileutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace Utils {

ReloadAnswer reloadPrompt(const FileName &fileName, bool modified, QWidget *parent)
{
    const QString title = QCoreApplication::translate("Utils::reloadPrompt", "File Changed");
    QString msg;
    if (modified) {
        msg = QCoreApplication::translate("Utils::reloadPrompt",
                "The unsaved file <i>%1</i> has changed outside Vortane. "
                "Do you want to reload it and discard your changes?");
    } else {
        msg = QCoreApplication::translate("Utils::reloadPrompt",
                "The file <i>%1</i> has changed outside Vortane. Do you want to reload it?");
    }
    // The message is rich text, so characters like < and & in the name must be escaped or they
    // would be taken as part of the markup.
    msg = msg.arg(fileName.fileName().toHtmlEscaped());

    QMessageBox msgBox(QMessageBox::NoIcon, title, msg,
                       QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
                           | QMessageBox::NoToAll | QMessageBox::Close,
                       parent);
    msgBox.setDefaultButton(QMessageBox::YesToAll);
    msgBox.setDetailedText(fileName.toUserOutput());

    switch (msgBox.exec()) {
    case QMessageBox::Yes:
        return ReloadThis;
    case QMessageBox::YesToAll:
        return ReloadEvery;
    case QMessageBox::No:
        return KeepThis;
    // Close is the only button with the reject role, so Escape and closing the box also answer
    // CloseThis.
    case QMessageBox::Close:
        return CloseThis;
    // NoToAll ends here together with any unexpected result, so the fallback is to keep the
    // documents.
    default:
        break;
    }
    return KeepEvery;
}

RemovedFileAnswer fileDeletedPrompt(const QString &fileName, bool removedOutside, QWidget *parent)
{
    const QString title = QCoreApplication::translate("Utils::fileDeletedPrompt",
                                                      "File has been removed");
    QString msg;
    if (removedOutside) {
        msg = QCoreApplication::translate("Utils::fileDeletedPrompt",
                "The file %1 has been removed outside Vortane. "
                "Do you want to save it under a different name, or close the editor?");
    } else {
        msg = QCoreApplication::translate("Utils::fileDeletedPrompt",
                "The file %1 was removed. "
                "Do you want to save it under a different name, or close the editor?");
    }
    // On Windows this turns C:/a/b.txt into C:\a\b.txt.
    msg = msg.arg(QDir::toNativeSeparators(fileName));

    QMessageBox box(QMessageBox::Question, title, msg, QMessageBox::NoButton, parent);
    // The path is shown as it stands, never as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *close = box.addButton(
        QCoreApplication::translate("Utils::fileDeletedPrompt", "&Close"), QMessageBox::RejectRole);
    QPushButton *closeAll = box.addButton(
        QCoreApplication::translate("Utils::fileDeletedPrompt", "C&lose All"),
        QMessageBox::RejectRole);
    QPushButton *saveas = box.addButton(
        QCoreApplication::translate("Utils::fileDeletedPrompt", "Save &as..."),
        QMessageBox::ActionRole);
    QPushButton *save = box.addButton(
        QCoreApplication::translate("Utils::fileDeletedPrompt", "&Save"), QMessageBox::AcceptRole);
    box.setDefaultButton(saveas);
    box.exec();

    // The return value of exec() is opaque for buttons added this way.
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == close)
        return RemovedClose;
    if (clicked == closeAll)
        return RemovedCloseAll;
    if (clicked == saveas)
        return RemovedSaveAs;
    if (clicked == save)
        return RemovedSaveAgain;
    // Reached when no button was clicked, in which case clickedButton() is null.
    return RemovedClose;
}

} // namespace Utils
