#pragma once

#include <QLabel>
#include <QPoint>

namespace Debugger::Internal {

// The title of a pinned tooltip: dragging it moves the tooltip, and the
// distance dragged is kept so the tooltip stays put relative to its text.
class DraggableLabel : public QLabel
{
public:
    explicit DraggableLabel(QWidget *target);

    QWidget *target = nullptr;
    QPoint pressPoint{-1, -1};
    QPoint offset;
    bool dragEnabled = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace Debugger::Internal
