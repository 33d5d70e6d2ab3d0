/*
 * Shows modal message boxes without waiting for an answer. The public calls differ only in the
 * icon they hand to showBox().
 */
#include "asynchronousmessagebox.h"

#include "icore.h"

#include <QMessageBox>

namespace Core {

static void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    auto box = new QMessageBox(icon, title, text, QMessageBox::Ok, ICore::dialogParent(),
                               Qt::MSWindowsFixedSizeDialogHint | Qt::Dialog);
    // The texts carry names from debuggers and processes: never read as markup.
    box->setTextFormat(Qt::PlainText);
    // No pointer to the box is kept, so closing it has to free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(true);
    // Unlike exec(), show() starts no nested event loop: the caller continues while the box blocks
    // input to other windows.
    box->show();
}

void AsynchronousMessageBox::information(const QString &title, const QString &text)
{
    showBox(QMessageBox::Information, title, text);
}

void AsynchronousMessageBox::warning(const QString &title, const QString &text)
{
    showBox(QMessageBox::Warning, title, text);
}

void AsynchronousMessageBox::critical(const QString &title, const QString &text)
{
    showBox(QMessageBox::Critical, title, text);
}

} // namespace Core
