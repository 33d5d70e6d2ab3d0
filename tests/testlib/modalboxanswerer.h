#pragma once

#include <testlib/modalbox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace TestLib {

// Answers the modal dialogs that come up while it lives, in turn: for the
// n-th one it clicks the buttons of the n-th answer in order ('&' ignored);
// a dialog beyond the answers or without a named button is rejected. Notes
// each as "title|text" (text empty for dialogs other than message boxes).
class ModalBoxAnswerer : public QObject
{
public:
    explicit ModalBoxAnswerer(const QList<QStringList> &answers = {})
        : m_answers(answers)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalBoxAnswerer::answer);
        m_timer.start(5);
    }

    QStringList seen;

private:
    void answer()
    {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Dialogs live on the stack: a new one may reuse the old one's address.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        auto box = qobject_cast<QMessageBox *>(dialog);
        seen << dialog->windowTitle() + QLatin1Char('|') + (box ? box->text() : QString());
        const QStringList wanted = m_answers.value(seen.size() - 1);
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (const QString &text : wanted) {
            const auto match = std::find_if(buttons.cbegin(), buttons.cend(),
                                            [&text](QAbstractButton *button) {
                return withoutMnemonic(button->text()) == withoutMnemonic(text);
            });
            if (match == buttons.cend())
                break;
            (*match)->click();
            if (!dialog->isVisible())
                return;
        }
        dialog->reject();
    }

    QList<QStringList> m_answers;
    QTimer m_timer;
};

} // namespace TestLib
