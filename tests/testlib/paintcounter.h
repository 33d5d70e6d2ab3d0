#pragma once

#include <QEvent>
#include <QObject>

namespace TestLib {

// Counts the paint events of the objects it is installed on as event filter.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace TestLib
