/*
 * Builds splitters whose handles take up one pixel but are wider to the mouse: createHandle()
 * gives each handle the splitter's orientation and colour style, and the handle masks itself down
 * to the area inside its margins.
 */
#include "minisplitter.h"

#include <utils/stylehelper.h>

#include <QPaintEvent>
#include <QPainter>

namespace Core {
namespace Internal {

MiniSplitterHandle::MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent,
                                       bool lightColored)
    : QSplitterHandle(orientation, parent)
    , m_lightColored(lightColored)
{
    setMask(QRegion(contentsRect()));
    setAttribute(Qt::WA_MouseNoMask, true);
}

void MiniSplitterHandle::resizeEvent(QResizeEvent *event)
{
    // A horizontal splitter has upright handles, so the margins lie left and right: of a handle 5
    // pixels wide, 5 - 2 - 2 = 1 stays visible.
    if (orientation() == Qt::Horizontal)
        setContentsMargins(2, 0, 2, 0);
    else
        setContentsMargins(0, 2, 0, 2);
    // The margins just changed the contents rectangle, so the mask must follow them.
    setMask(QRegion(contentsRect()));
    QSplitterHandle::resizeEvent(event);
}

void MiniSplitterHandle::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Utils::StyleHelper::borderColor(m_lightColored));
}

} // namespace Internal

MiniSplitter::MiniSplitter(QWidget *parent, SplitterStyle style)
    : QSplitter(parent)
    , m_style(style)
{
    init();
}

MiniSplitter::MiniSplitter(Qt::Orientation orientation, SplitterStyle style)
    : QSplitter(orientation)
    , m_style(style)
{
    init();
}

void MiniSplitter::init()
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
    setProperty("minisplitter", true);
}

QSplitterHandle *MiniSplitter::createHandle()
{
    return new Internal::MiniSplitterHandle(orientation(), this, m_style == Light);
}

} // namespace Core
