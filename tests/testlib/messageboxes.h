#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

// The message boxes that do not block: found among the top-level widgets.
namespace TestLib {

inline QMessageBox *visibleBox(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == title)
            return box;
    }
    return nullptr;
}

// "title: text" of each shown box.
inline QStringList visibleBoxTexts()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible())
            texts << box->windowTitle() + QLatin1String(": ") + box->text();
    }
    return texts;
}

inline void closeBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto box = qobject_cast<QMessageBox *>(widget))
            box->close();
    }
}

} // namespace TestLib
