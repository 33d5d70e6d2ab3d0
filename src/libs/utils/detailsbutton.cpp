#include "detailsbutton.h"

#include "theme.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

namespace Utils {

DetailsButton::DetailsButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setText(tr("Details"));
}

QSize DetailsButton::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()) + 32, 22);
}

void DetailsButton::setFader(float value)
{
    m_fader = value;
    update();
}

bool DetailsButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        return false;
    default:
        return QAbstractButton::event(e);
    }
}

void DetailsButton::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);

    QPainter p(this);

    if (!isDown() && m_fader > 0) {
        QColor hover = globalThemeColor(Theme::DetailsButtonBackgroundColorHover);
        hover.setAlpha(int(hover.alpha() * m_fader));
        const QRect area = isFlatThemeStyle() ? rect() : rect().adjusted(1, 1, -2, -2);
        p.fillRect(area, hover);
    }

    const bool checked = isChecked();
    QPixmap &pixmap = checked ? m_checkedPixmap : m_uncheckedPixmap;
    const QSize contentsSize = contentsRect().size();
    if (pixmap.isNull() || pixmap.size() / pixmap.devicePixelRatio() != contentsSize)
        pixmap = cacheRendering(contentsSize, checked);
    p.drawPixmap(contentsRect(), pixmap);

    if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawRoundedRect(1, 1, width() - 2, height() - 2, 1, 1);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

QPixmap DetailsButton::cacheRendering(const QSize &size, bool checked)
{
    const int ratio = qMax(1, devicePixelRatio());
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0.5, 0.5);

    if (!isFlatThemeStyle()) {
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, size.height()));
        if (checked) {
            gradient.setColorAt(0, QColor(255, 255, 255, 0));
            gradient.setColorAt(1, QColor(255, 255, 255, 50));
        } else {
            gradient.setColorAt(0, QColor(0, 0, 0, 10));
            gradient.setColorAt(1, QColor(0, 0, 0, 16));
        }
        p.setPen(QColor(255, 255, 255, 140));
        p.setBrush(gradient);
        p.drawRoundedRect(1, 1, size.width() - 3, size.height() - 3, 1, 1);
        p.setPen(QColor(0, 0, 0, 40));
        p.drawLine(0, 1, 0, size.height() - 2);
        if (checked)
            p.drawLine(1, size.height() - 1, size.width() - 1, size.height() - 1);
    }

    p.setPen(palette().color(QPalette::Text));

    QRect textRect = p.fontMetrics().boundingRect(text());
    textRect.setWidth(textRect.width() + 15);
    textRect.setHeight(textRect.height() + 4);
    textRect.moveCenter(rect().center());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());

    QStyleOption arrowOption;
    arrowOption.initFrom(this);
    QPalette arrowPalette = palette();
    arrowPalette.setBrush(QPalette::Text, QColor(0, 0, 0));
    arrowOption.palette = arrowPalette;
    arrowOption.rect = QRect(size.width() - 21, height() / 2 - 7, 15, 15);
    style()->drawPrimitive(checked ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrowOption, &p, this);
    return pixmap;
}

} // namespace Utils
