/*
 * Moves the target widget along with a left-button drag, one step per mouse move, and adds up the
 * steps in the offset.
 */
#include "draggablelabel.h"

#include <QMouseEvent>

namespace Debugger::Internal {

DraggableLabel::DraggableLabel(QWidget *target)
    : target(target)
{
}

void DraggableLabel::mousePressEvent(QMouseEvent *event)
{
    if (dragEnabled && event->button() == Qt::LeftButton) {
        pressPoint = event->globalPos();
        event->accept();
    }
    QLabel::mousePressEvent(event);
}

void DraggableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragEnabled && event->button() == Qt::LeftButton)
        pressPoint = QPoint(-1, -1);
    QLabel::mouseReleaseEvent(event);
}

void DraggableLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (dragEnabled && (event->buttons() & Qt::LeftButton)) {
        // (-1, -1) means that no drag is under way.
        if (pressPoint != QPoint(-1, -1)) {
            // Global coordinates stay valid while the label moves together with its target.
            const QPoint newPos = event->globalPos();
            const QPoint delta = newPos - pressPoint;
            if (target)
                target->move(target->pos() + delta);
            offset += delta;
            // The next step counts from here: moves of (3, 0) and (2, 2) leave an offset of (5,
            // 2).
            pressPoint = newPos;
        }
        event->accept();
    }
    QLabel::mouseMoveEvent(event);
}

} // namespace Debugger::Internal
