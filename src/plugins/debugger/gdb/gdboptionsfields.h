#pragma once

#include "../debuggeractions.h"

#include <utils/savedaction.h>

#include <QCheckBox>
#include <QString>
#include <QWidget>

// What the GDB and CDB option pages share: their category and the controls
// they make the same way.
namespace Debugger::Internal {

constexpr char debuggerCategory[] = "O.Debugger";
constexpr char debuggerCategoryIcon[] = ":/debugger/images/category_debug.png";

// A missing setting has been reported by the lookup; the control stays unbound.
inline void bindItem(Utils::SavedActionSet &group, int code, QWidget *widget)
{
    if (Utils::SavedAction *item = settingAction(code))
        group.insert(item, widget);
}

inline QCheckBox *checkBox(QWidget *parent, const QString &text, const QString &toolTip)
{
    auto box = new QCheckBox(parent);
    box->setText(text);
    box->setToolTip(toolTip);
    return box;
}

} // namespace Debugger::Internal
