#pragma once

// Uses a view's context menu as a user does, and answers the dialogs its
// entries open, for the tests of the debugger's views.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace TestLib {

// Whether entries() puts "*" in front of a checked entry. Hidden by default:
// most menus end in checkable settings whose state a test does not set.
enum class CheckedMark { Hidden, Shown };

// Each entry's text, "-" in front of a disabled one, "--" for a separator.
inline QStringList entries(const QMenu *menu, CheckedMark checkedMark = CheckedMark::Hidden)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            texts << QStringLiteral("--");
            continue;
        }
        QString prefix = action->isEnabled() ? QString() : QStringLiteral("-");
        if (checkedMark == CheckedMark::Shown && action->isChecked())
            prefix += QLatin1Char('*');
        texts << prefix + action->text();
    }
    return texts;
}

// Opens the widget's context menu at pos (its own coordinates), notes its
// entries and chooses the one whose text, or text as shown (mnemonic markers
// resolved), is choice, if any. shown, when given, gets the entries' shown
// texts.
inline QStringList useWidgetContextMenu(QWidget *widget, const QPoint &pos,
                                        const QString &choice = QString(),
                                        QStringList *shown = nullptr,
                                        CheckedMark checkedMark = CheckedMark::Hidden)
{
    QStringList seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        seen = entries(menu, checkedMark);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (shown && !action->isSeparator())
                *shown << action->iconText();
            if (!choice.isEmpty() && (action->text() == choice || action->iconText() == choice))
                chosen = action;
        }
        // As a click does: the menu closes with the entry as its result, and
        // a disabled entry does nothing.
        if (chosen && chosen->isEnabled()) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
    return seen;
}

// The same for a view, at pos in its viewport's coordinates.
inline QStringList useContextMenu(QAbstractItemView *view, const QPoint &pos,
                                  const QString &choice = QString(),
                                  QStringList *shown = nullptr,
                                  CheckedMark checkedMark = CheckedMark::Hidden)
{
    return useWidgetContextMenu(view->viewport(), pos, choice, shown, checkedMark);
}

// Hands every modal dialog that comes up while it lives to the handler,
// which must close it, and notes its title. Without a handler the dialog is
// rejected.
class DialogCatcher
{
public:
    explicit DialogCatcher(std::function<void(QDialog *)> handler = {})
        : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The handler may turn the event loop while its dialog is up.
            if (!dialog || dialog == m_current)
                return;
            m_current = dialog;
            titles << dialog->windowTitle();
            if (m_handler)
                m_handler(dialog);
            else
                dialog->reject();
            m_current = nullptr;
        });
        m_timer.start();
    }

    QStringList titles;

private:
    std::function<void(QDialog *)> m_handler;
    QTimer m_timer;
    QDialog *m_current = nullptr;
};

} // namespace TestLib
