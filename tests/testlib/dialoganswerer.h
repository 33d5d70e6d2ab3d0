#pragma once

#include <testlib/modalbox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace TestLib {

// While it lives, answers the modal dialogs that come up in turn, one
// button text ('&' ignored) each, and notes each dialog's title and a
// message box's text. A dialog past the answers or without such a button
// is rejected.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(const QStringList &buttonTexts = {})
        : m_buttonTexts(buttonTexts)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_timer.start(5);
    }

    QStringList titles;
    QStringList texts;  // empty for dialogs that are no message boxes
    QList<Qt::TextFormat> textFormats;  // of the texts

private:
    void answer()
    {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Dialogs live on the stack: a new one may reuse an old one's address.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        titles << dialog->windowTitle();
        auto box = qobject_cast<QMessageBox *>(dialog);
        texts << (box ? box->text() : QString());
        textFormats << (box ? box->textFormat() : Qt::AutoText);
        const QString wanted = m_buttonTexts.value(titles.size() - 1);
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!wanted.isEmpty() && withoutMnemonic(button->text()) == wanted)
                return button->click();
        }
        dialog->reject();
    }

    QStringList m_buttonTexts;
    QTimer m_timer;
};

} // namespace TestLib
