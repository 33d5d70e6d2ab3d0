#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

namespace TestLib {

// What the pressed box showed; `shown` stays false when none came up in time.
struct ModalBoxSeen
{
    bool shown = false;
    QString windowTitle;
    QString text;            // a message box's text, empty for other dialogs
    QStringList buttons;     // texts of all its buttons, without '&'
    QString missingButton;   // the first named button the box did not have
};

inline QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Waits for the next modal dialog (a message box or any other) and clicks
// its buttons of these texts in order, '&' ignored; check boxes are buttons
// too, so {"Do not ask again", "Yes"} ticks the box and answers. Watches for
// timeoutMs from now; the result fills in when the box came.
inline QSharedPointer<ModalBoxSeen> pressOnNextModalBox(const QStringList &buttonTexts,
                                                        int timeoutMs = 5000)
{
    auto seen = QSharedPointer<ModalBoxSeen>::create();
    auto timer = new QTimer(qApp);
    auto clock = QSharedPointer<QElapsedTimer>::create();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, clock, buttonTexts, timeoutMs] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (clock->elapsed() > timeoutMs)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        seen->windowTitle = dialog->windowTitle();
        if (auto box = qobject_cast<QMessageBox *>(dialog))
            seen->text = box->text();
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
    });
    timer->start();
    return seen;
}

} // namespace TestLib
