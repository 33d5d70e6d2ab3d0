#include "iconbutton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace Utils {

IconButton::IconButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Not the text cursor of the field the button sits in.
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void IconButton::setIconOpacity(float value)
{
    m_iconOpacity = value;
    update();
}

void IconButton::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

QSize IconButton::sizeHint() const
{
    return m_pixmap.size() / m_pixmap.devicePixelRatio();
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect pixmapRect(QPoint(), m_pixmap.size() / m_pixmap.devicePixelRatio());
    pixmapRect.moveCenter(rect().center());
    if (m_autoHide)
        painter.setOpacity(m_iconOpacity);
    painter.drawPixmap(pixmapRect, m_pixmap);

    if (hasFocus()) {
        QStyleOptionFocusRect focusOption;
        focusOption.initFrom(this);
        focusOption.rect = pixmapRect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusOption, &painter, this);
    }
}

void IconButton::keyPressEvent(QKeyEvent *ke)
{
    QAbstractButton::keyPressEvent(ke);
    // Keypad Enter carries the keypad flag.
    if (!(ke->modifiers() & ~Qt::KeypadModifier)
        && (ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Return)) {
        click();
    }
    // Keys never reach the field behind the button.
    ke->accept();
}

void IconButton::keyReleaseEvent(QKeyEvent *ke)
{
    QAbstractButton::keyReleaseEvent(ke);
    ke->accept();
}

} // namespace Utils
