#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <algorithm>

namespace TestLib {

// What the pressed box showed; `shown` stays false when none came up in time.
struct ModalBoxSeen
{
    bool shown = false;
    QString windowTitle;
    QString text;            // a message box's text, empty for other dialogs
    Qt::TextFormat textFormat = Qt::AutoText;  // a message box's text format
    QString detailedText;    // a message box's detailed text
    QStringList buttons;     // texts of all its buttons, without '&'
    QString missingButton;   // the first named button the box did not have
};

inline QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Puts a file into a shown file dialog's name field. selectFile() leaves the
// field alone while it has the focus, which a shown dialog may already have
// given it.
inline void chooseFile(QFileDialog *dialog, const QString &path)
{
    dialog->selectFile(path);
    if (auto nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nameEdit->setText(path);
}

// Waits for the next modal dialog and hands it to the handler, which must
// close it (accept, reject or a button); gives up timeoutMs from now.
inline void onNextModalDialog(const std::function<void(QDialog *)> &handler,
                              int timeoutMs = 5000)
{
    auto timer = new QTimer(qApp);
    auto clock = QSharedPointer<QElapsedTimer>::create();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, handler, timeoutMs] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (clock->elapsed() > timeoutMs)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start();
}

// Waits for the next modal dialog (a message box or any other) and clicks
// its buttons of these texts in order, '&' ignored; check boxes are buttons
// too, so {"Do not ask again", "Yes"} ticks the box and answers. Watches for
// timeoutMs from now; the result fills in when the box came.
inline QSharedPointer<ModalBoxSeen> pressOnNextModalBox(const QStringList &buttonTexts,
                                                        int timeoutMs = 5000)
{
    auto seen = QSharedPointer<ModalBoxSeen>::create();
    onNextModalDialog([seen, buttonTexts](QDialog *dialog) {
        seen->shown = true;
        seen->windowTitle = dialog->windowTitle();
        if (auto box = qobject_cast<QMessageBox *>(dialog)) {
            seen->text = box->text();
            seen->textFormat = box->textFormat();
            seen->detailedText = box->detailedText();
        }
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons)
            seen->buttons.append(withoutMnemonic(button->text()));
        for (const QString &wanted : buttonTexts) {
            QAbstractButton *match = nullptr;
            for (QAbstractButton *button : buttons) {
                if (withoutMnemonic(button->text()) == withoutMnemonic(wanted)) {
                    match = button;
                    break;
                }
            }
            if (!match) {
                seen->missingButton = wanted;
                // Never leave the test hanging in the box's event loop.
                dialog->reject();
                return;
            }
            match->click();
        }
    }, timeoutMs);
    return seen;
}

// What the answered text input showed before it was given the new text.
struct InputDialogSeen
{
    bool shown = false;
    QString windowTitle;
    QString labelText;
    QString textValue;
};

// Waits for the next modal text input, enters the text and accepts it, or
// rejects it when accept is false.
inline QSharedPointer<InputDialogSeen> answerNextInputDialog(const QString &text,
                                                             bool accept = true,
                                                             int timeoutMs = 5000)
{
    auto seen = QSharedPointer<InputDialogSeen>::create();
    onNextModalDialog([seen, text, accept](QDialog *dialog) {
        auto input = qobject_cast<QInputDialog *>(dialog);
        if (!input) {
            dialog->reject();
            return;
        }
        seen->shown = true;
        seen->windowTitle = input->windowTitle();
        seen->labelText = input->labelText();
        seen->textValue = input->textValue();
        input->setTextValue(text);
        accept ? input->accept() : input->reject();
    }, timeoutMs);
    return seen;
}

} // namespace TestLib
