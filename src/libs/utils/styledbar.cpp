/*
 * Paints a tool bar strip and its separators through the widget's style. The bar keeps its
 * settings solely in dynamic properties, so the getters read back the same values that a style can
 * query from the widget passed to it while painting.
 */
#include "styledbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Utils {

StyledBar::StyledBar(QWidget *parent)
    : QWidget(parent)
{
    setProperty("panelwidget", true);
    setProperty("panelwidget_singlerow", true);
    setProperty("lightColored", false);
}

void StyledBar::setSingleRow(bool singleRow)
{
    setProperty("panelwidget_singlerow", singleRow);
}

bool StyledBar::isSingleRow() const
{
    return property("panelwidget_singlerow").toBool();
}

void StyledBar::setLightColored(bool lightColored)
{
    // An unchanged value returns early and spares polishing all descendants.
    if (isLightColored() == lightColored)
        return;
    setProperty("lightColored", lightColored);
    // The style reads the property when polishing, so every descendant must
    // be polished again to pick up the new colours.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->style()->polish(child);
}

bool StyledBar::isLightColored() const
{
    return property("lightColored").toBool();
}

void StyledBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The option is filled by hand, and passing this lets the style reach the bar's properties.
    QStyleOptionToolBar option;
    option.rect = rect();
    option.state = QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
}

StyledSeparator::StyledSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(10);
}

void StyledSeparator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QStyleOption option;
    option.rect = rect();
    option.state = QStyle::State_Horizontal;
    // The separator hands over its palette too, so the style can draw in the widget's own colours.
    option.palette = palette();
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

} // namespace Utils
