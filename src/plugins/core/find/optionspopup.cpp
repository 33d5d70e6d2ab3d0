/*
 * Shows the find options as check boxes in a popup window above its parent widget. Each box takes
 * its text and state from a command's action; a click sets the action, and a change of the action
 * comes back through actionChanged(), which finds the box in a map. Keys are handled in two
 * places: Escape in the popup's own event(), Enter and Return in the filter installed on each box.
 */
#include "optionspopup.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <utils/orbassert.h>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Core::Internal {

OptionsPopup::OptionsPopup(QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    setLayout(layout);
    QCheckBox *firstCheckBox = createCheckboxForCommand("Find.CaseSensitive");
    layout->addWidget(firstCheckBox);
    layout->addWidget(createCheckboxForCommand("Find.WholeWords"));
    layout->addWidget(createCheckboxForCommand("Find.RegularExpressions"));
    layout->addWidget(createCheckboxForCommand("Find.PreserveCase"));
    firstCheckBox->setFocus(Qt::OtherFocusReason);
    // Needs the boxes in the layout, as they make up the size hint, and a parent that is not null.
    // With a hint 100 pixels high, the popup's top lies 100 pixels above the parent's top.
    move(parent->mapToGlobal(QPoint(0, -sizeHint().height())));
}

bool OptionsPopup::event(QEvent *ev)
{
    if (ev->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(ev);
        // Escape closes the popup instead of reaching a shortcut.
        if (ke->key() == Qt::Key_Escape && !ke->modifiers()) {
            // Once the override is accepted, Escape arrives as a normal key press, on which
            // QWidget closes a popup.
            ev->accept();
            return true;
        }
    }
    return QWidget::event(ev);
}

bool OptionsPopup::eventFilter(QObject *obj, QEvent *ev)
{
    auto checkbox = qobject_cast<QCheckBox *>(obj);
    if (ev->type() == QEvent::KeyPress && checkbox) {
        auto ke = static_cast<QKeyEvent *>(ev);
        // The Enter key of the number pad carries KeypadModifier, so that one is ignored; with
        // Shift or Ctrl the key goes on to the base class.
        if (!(ke->modifiers() & ~Qt::KeypadModifier)
            && (ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Return)) {
            checkbox->click();
            ev->accept();
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void OptionsPopup::actionChanged()
{
    auto action = qobject_cast<QAction *>(sender());
    ORB_ASSERT(action, return);
    QCheckBox *checkbox = m_checkboxMap.value(action);
    ORB_ASSERT(checkbox, return);
    // Only the enabled state is taken over here; the checked state travels from the box to the
    // action.
    checkbox->setEnabled(action->isEnabled());
}

// The id must belong to a registered command, as its action is read at once. The box has no parent
// until the caller adds it to the layout.
QCheckBox *OptionsPopup::createCheckboxForCommand(Id id)
{
    QAction *action = ActionManager::command(id)->action();
    auto checkbox = new QCheckBox(action->text());
    checkbox->setToolTip(action->toolTip());
    checkbox->setChecked(action->isChecked());
    checkbox->setEnabled(action->isEnabled());
    checkbox->installEventFilter(this);
    // clicked comes from the user or from click(), not from setChecked(), so the filter's Enter
    // reaches the action too.
    connect(checkbox, &QCheckBox::clicked, action, &QAction::setChecked);
    connect(action, &QAction::changed, this, &OptionsPopup::actionChanged);
    m_checkboxMap.insert(action, checkbox);
    return checkbox;
}

} // namespace Core::Internal
