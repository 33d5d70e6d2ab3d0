#pragma once

#include <QApplication>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace TestLib {

// The text of the tool tip on the screen, or an empty text when none is.
inline QString visibleToolTipText()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("Utils::Internal::QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel *>(widget)->text();
    }
    return QString();
}

} // namespace TestLib
