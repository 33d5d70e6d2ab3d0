/*
 * Holds the button's colours, drag state and options together with the slot that opens the dialog.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>

namespace Utils {

class QtColorButton;

class QtColorButtonPrivate : public QObject
{
    Q_OBJECT

public:
    explicit QtColorButtonPrivate(QtColorButton *button);

    QColor shownColor() const { return dragging ? dragColor : color; }
    QPixmap generatePixmap() const;

    QtColorButton *q;
    QColor color;
    // Set on drag enter; color stays untouched until the drop.
    QColor dragColor;
    QPoint dragStart;
    bool dragging = false;
    bool backgroundCheckered = true;
    bool alphaAllowed = true;

public slots:
    void slotEditColor();
};

} // namespace Utils
