/*
 * Lets plain Down open the completer's popup and claims plain Escape while the popup is visible.
 */
#include "completinglineedit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>

namespace Utils {

CompletingLineEdit::CompletingLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool CompletingLineEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Escape && !ke->modifiers()) {
            const QCompleter *comp = completer();
            if (comp && comp->popup() && comp->popup()->isVisible()) {
                // Accepting the override makes Qt deliver Escape as an ordinary key press instead
                // of triggering a shortcut bound to it.
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void CompletingLineEdit::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is no modifier the user holds; some hosts set it on every arrow key.
    if (e->key() == Qt::Key_Down && !(e->modifiers() & ~Qt::KeypadModifier)) {
        QCompleter *comp = completer();
        // An open popup is left alone, since completing again would restart the list.
        if (comp && !(comp->popup() && comp->popup()->isVisible()))
            comp->complete();
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace Utils
