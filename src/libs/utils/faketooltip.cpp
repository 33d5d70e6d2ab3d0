/*
 * Gives a plain widget the window flags, colours, frame, opacity and outline that the current
 * style uses for tool tips. The constructor reads the fixed values once; painting and the window
 * mask are redone as the widget is painted and resized.
 */
#include "faketooltip.h"

#include <QStyleOption>
#include <QStylePainter>

namespace Utils {

FakeToolTip::FakeToolTip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::WindowStaysOnTopHint)
{
    setFocusPolicy(Qt::NoFocus);
    // close() deletes the widget, so a pointer kept elsewhere dangles afterwards; hide() does not
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);

    // Set the window and button text to the tool tip text colour, since this
    // widget draws the background as a tool tip.
    QPalette p = palette();
    const QColor toolTipTextColor = p.color(QPalette::Inactive, QPalette::ToolTipText);
    p.setColor(QPalette::Inactive, QPalette::WindowText, toolTipTextColor);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, toolTipTextColor);
    setPalette(p);

    // With a style frame width of 1 the margin is 2, and the left side gets 3.
    const int margin = 1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
    setContentsMargins(margin + 1, margin, margin, margin);
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
}

void FakeToolTip::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    p.drawPrimitive(QStyle::PE_PanelTipLabel, opt);
    p.end();
}

void FakeToolTip::resizeEvent(QResizeEvent *)
{
    QStyleHintReturnMask frameMask;
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_ToolTip_Mask, &option, this, &frameMask))
        setMask(frameMask.region);
}

} // namespace Utils
