#include "progressbar.h"

#include <utils/imagecache.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Utils;

namespace Core {
namespace Internal {

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setMouseTracking(true);
}

bool ProgressBar::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        setCancelButtonFader(1.0);
        return true;
    case QEvent::Leave:
        setCancelButtonFader(0.0);
        return true;
    default:
        return QWidget::event(e);
    }
}

void ProgressBar::reset()
{
    m_value = m_minimum;
    update();
}

void ProgressBar::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_value < m_minimum || m_value > m_maximum)
        m_value = m_minimum;
    update();
}

void ProgressBar::setValue(int value)
{
    // Once the value left the range, only a new range brings it back.
    if (m_value == value || m_value < m_minimum || m_value > m_maximum)
        return;
    m_value = value;
    update();
}

void ProgressBar::setFinished(bool on)
{
    if (on == m_finished)
        return;
    m_finished = on;
    update();
}

bool ProgressBar::isFinished() const
{
    return m_finished;
}

QString ProgressBar::title() const
{
    return m_title;
}

bool ProgressBar::hasError() const
{
    return m_error;
}

void ProgressBar::setTitle(const QString &title)
{
    m_title = title;
    updateGeometry();
    update();
}

void ProgressBar::setTitleVisible(bool visible)
{
    if (m_titleVisible == visible)
        return;
    m_titleVisible = visible;
    updateGeometry();
    update();
}

bool ProgressBar::isTitleVisible() const
{
    return m_titleVisible;
}

void ProgressBar::setSeparatorVisible(bool visible)
{
    if (m_separatorVisible == visible)
        return;
    m_separatorVisible = visible;
    updateGeometry();
    update();
}

bool ProgressBar::isSeparatorVisible() const
{
    return m_separatorVisible;
}

void ProgressBar::setCancelEnabled(bool enabled)
{
    if (m_cancelEnabled == enabled)
        return;
    m_cancelEnabled = enabled;
    update();
}

bool ProgressBar::isCancelEnabled() const
{
    return m_cancelEnabled;
}

void ProgressBar::setError(bool on)
{
    m_error = on;
    update();
}

QSize ProgressBar::sizeHint() const
{
    int width = 50;
    int height = 19;
    if (m_titleVisible) {
        const QFontMetrics fm(titleFont());
        width = qMax(width, fm.horizontalAdvance(m_title) + 16);
        height = fm.height() + 23;
    }
    if (m_separatorVisible)
        height += 2;
    return QSize(width, height);
}

QFont ProgressBar::titleFont() const
{
    QFont boldFont(font());
    boldFont.setPointSizeF(StyleHelper::sidebarFontSize());
    boldFont.setWeight(QFont::Bold);
    return boldFont;
}

void ProgressBar::mousePressEvent(QMouseEvent *event)
{
    if (m_cancelEnabled && event->modifiers() == Qt::NoModifier
            && m_cancelRect.contains(event->pos())) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProgressBar::mouseMoveEvent(QMouseEvent *)
{
    update();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    const Theme *theme = globalTheme();
    const bool flat = isFlatThemeStyle();
    const auto themeColor = [theme](Theme::Color role) {
        return theme ? theme->color(role) : QColor(Qt::gray);
    };

    if (m_progressPixmap.isNull()) {
        m_progressPixmap = ImageCache::image(StyleHelper::dpiSpecificImageFile(
                                                 QLatin1String(":/core/images/progressbar.png")));
    }

    double fraction = 0;
    if (m_maximum != m_minimum)
        fraction = qBound(0.0, (double(m_value) - m_minimum) / (double(m_maximum) - m_minimum),
                          1.0);
    if (m_finished)
        fraction = 1;

    QPainter p(this);
    const QFont fnt = titleFont();
    const QFontMetrics fm(fnt);
    const int titleHeight = m_titleVisible ? fm.height() : 0;
    const int separatorHeight = m_separatorVisible ? 2 : 0;
    const int w = size().width();

    if (m_separatorVisible) {
        p.setPen(QColor(0, 0, 0, 40));
        p.drawLine(0, 0, w, 0);
        p.setPen(QColor(255, 255, 255, 40));
        p.drawLine(1, 1, w, 1);
    }

    if (m_titleVisible) {
        const QString elidedTitle = fm.elidedText(m_title, Qt::ElideRight, w - 8);
        QRect textBounds = QRect(QPoint(3, separatorHeight - 1), QPoint(w - 4, 0));
        textBounds.setHeight(titleHeight + 5);
        p.setFont(fnt);
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(textBounds, Qt::AlignHCenter | Qt::AlignBottom, elidedTitle);
        p.translate(0, -1);
        p.setPen(themeColor(Theme::ProgressBarTitleColor));
        p.drawText(textBounds, Qt::AlignHCenter | Qt::AlignBottom, elidedTitle);
        p.translate(0, 1);
    }

    const int barTop = titleHeight + separatorHeight + (m_titleVisible ? 4 : 3);
    const QRect rect(5, barTop, w - 11, 13);
    if (theme && theme->flag(Theme::DrawProgressBarSunken))
        StyleHelper::drawCornerImage(m_progressPixmap, &p, rect, 3, 3, 3, 3);

    QColor c;
    if (m_error)
        c = themeColor(Theme::ProgressBarColorError);
    else if (m_finished)
        c = themeColor(Theme::ProgressBarColorFinished);
    else
        c = themeColor(Theme::ProgressBarColorNormal);

    QRectF inner = QRectF(rect).adjusted(2, 2, -2, -2);
    inner.adjust(0, 0, std::floor((fraction - 1) * inner.width() + 0.5), 0);
    if (m_error)
        inner.setWidth(qMax(10.0, inner.width()));

    if (m_value > 0 && m_value < m_maximum) {
        p.fillRect(QRectF(inner.right() - 2, inner.top(), 2, inner.height()), QColor(0, 0, 0, 20));
        p.fillRect(QRectF(inner.right() - 1, inner.top(), 1, inner.height()), QColor(0, 0, 0, 60));
    }

    p.setPen(Qt::NoPen);
    if (flat) {
        p.setBrush(c);
    } else {
        QLinearGradient grad(inner.topLeft(), inner.bottomLeft());
        grad.setColorAt(0, c.lighter(130));
        grad.setColorAt(0.4, c.lighter(106));
        grad.setColorAt(0.41, c.darker(106));
        grad.setColorAt(1, c.darker(130));
        p.setBrush(grad);
    }
    p.drawRect(inner);
    p.setBrush(Qt::NoBrush);

    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.drawLine(inner.topLeft() + QPointF(0.5, 0.5), inner.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(inner.topLeft() + QPointF(0.5, 0.5), inner.bottomLeft() + QPointF(0.5, -0.5));
    p.drawLine(inner.topRight() + QPointF(-0.5, 0.5), inner.bottomRight() + QPointF(-0.5, -0.5));
    p.drawLine(inner.bottomLeft() + QPointF(0.5, -0.5), inner.bottomRight() + QPointF(-0.5, -0.5));

    // A button that is not drawn must not take clicks either.
    m_cancelRect = QRect();
    if (m_cancelEnabled && m_value < m_maximum && !m_error) {
        p.save();
        p.setOpacity(m_cancelButtonFader);
        m_cancelRect = QRect(QPoint(rect.right() - 13, rect.top() + 1), rect.bottomRight());
        const bool hover = m_cancelRect.contains(mapFromGlobal(QCursor::pos()));
        const QRectF cancelVisualRect = QRectF(m_cancelRect).adjusted(0, 1, -2, -2);
        const int intensity = hover ? 90 : 70;
        const QColor buttonColor(intensity, intensity, intensity);
        QLinearGradient grad(cancelVisualRect.topLeft(), cancelVisualRect.bottomLeft());
        grad.setColorAt(0, buttonColor.lighter(130));
        grad.setColorAt(1, buttonColor.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(grad);
        p.drawRect(cancelVisualRect);

        const auto edgeLine = [&](qreal dx, const QColor &color) {
            p.setPen(color);
            p.drawLine(QPointF(cancelVisualRect.left() + dx, cancelVisualRect.top() + 0.5),
                       QPointF(cancelVisualRect.left() + dx, cancelVisualRect.bottom() - 0.5));
        };
        edgeLine(-0.5, QColor(0, 0, 0, 30));
        edgeLine(0.5, QColor(0, 0, 0, 120));
        edgeLine(1.5, QColor(255, 255, 255, 30));

        QPen pen(hover ? StyleHelper::panelTextColor() : QColor(180, 180, 180), 1.2, Qt::SolidLine,
                 Qt::FlatCap);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawLine(cancelVisualRect.topLeft() + QPointF(4.0, 2.0),
                   cancelVisualRect.bottomRight() + QPointF(-3.0, -2.0));
        p.drawLine(cancelVisualRect.bottomLeft() + QPointF(4.0, -2.0),
                   cancelVisualRect.topRight() + QPointF(-3.0, 2.0));
        p.restore();
    }
}

} // namespace Internal
} // namespace Core
