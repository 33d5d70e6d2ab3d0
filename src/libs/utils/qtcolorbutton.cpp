/*
 * Paints a colour swatch on a tool button and lets the user change the colour by dialog or by
 * dropping another one. shownColor() yields the dragged colour while a drag hovers, and the
 * painting code draws from it, so a drop is previewed before it is stored. Both user paths store
 * through setColor(), which only repaints, and emit colorChanged themselves, so setting the colour
 * from code stays silent.
 */
#include "qtcolorbutton.h"
#include "qtcolorbutton_p.h"

#include <QApplication>
#include <QColorDialog>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace Utils {

QtColorButtonPrivate::QtColorButtonPrivate(QtColorButton *button)
    : q(button)
{}

void QtColorButtonPrivate::slotEditColor()
{
    const QColorDialog::ColorDialogOptions options = alphaAllowed
            ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions();
    const QColor newColor = QColorDialog::getColor(color, q, QString(), options);
    // A cancelled dialog returns an invalid colour.
    if (!newColor.isValid())
        return;
    if (newColor == q->color())
        return;
    q->setColor(newColor);
    emit q->colorChanged(color);
}

// The checkered brush lets a translucent colour show through.
static QBrush checkeredBrush(int square, const QColor &light, const QColor &dark,
                             const QColor &fill)
{
    // One tile is two squares each way; the fill goes on last, so an opaque colour covers the
    // pattern entirely and a translucent one tints it.
    QPixmap pattern(2 * square, 2 * square);
    QPainter painter(&pattern);
    painter.fillRect(0, 0, square, square, light);
    painter.fillRect(square, square, square, square, light);
    painter.fillRect(0, square, square, square, dark);
    painter.fillRect(square, 0, square, square, dark);
    painter.fillRect(pattern.rect(), fill);
    return QBrush(pattern);
}

QPixmap QtColorButtonPrivate::generatePixmap() const
{
    QPixmap pixmap(24, 24);
    const QColor shown = shownColor();
    const QBrush brush = checkeredBrush(20, Qt::lightGray, Qt::darkGray, shown);
    const QRect r = QRect(0, 0, 24, 24).adjusted(1, 1, -2, -2);
    QPainter painter(&pixmap);
    // r starts at 1 and is 21 wide, so the origin is (1 + 20) / 2 + 1 = 11 and four squares meet
    // near the middle.
    painter.setBrushOrigin((r.width() % 20 + 20) / 2 + 1, (r.height() % 20 + 20) / 2 + 1);
    painter.fillRect(r, brush);
    // The centre shows the colour without its alpha, here 10 by 10 pixels starting at 6, 6.
    QColor opaque = shown;
    opaque.setAlpha(255);
    painter.fillRect(r.width() / 4 + 1, r.height() / 4 + 1, r.width() / 2, r.height() / 2,
                     opaque);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QtColorButton::QtColorButton(QWidget *parent)
    : QToolButton(parent)
    , d(new QtColorButtonPrivate(this))
{
    setAcceptDrops(true);
    connect(this, &QtColorButton::clicked, d, &QtColorButtonPrivate::slotEditColor);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

QtColorButton::~QtColorButton()
{
    delete d;
}

void QtColorButton::setColor(const QColor &color)
{
    if (d->color == color)
        return;
    d->color = color;
    update();
}

QColor QtColorButton::color() const
{
    return d->color;
}

void QtColorButton::setBackgroundCheckered(bool checkered)
{
    if (d->backgroundCheckered == checkered)
        return;
    d->backgroundCheckered = checkered;
    update();
}

bool QtColorButton::isBackgroundCheckered() const
{
    return d->backgroundCheckered;
}

void QtColorButton::setAlphaAllowed(bool allowed)
{
    // Read when the dialog opens, so nothing has to be repainted.
    d->alphaAllowed = allowed;
}

bool QtColorButton::isAlphaAllowed() const
{
    return d->alphaAllowed;
}

void QtColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!isEnabled())
        return;

    const QColor shown = d->shownColor();
    QBrush brush(shown);
    if (d->backgroundCheckered)
        brush = checkeredBrush(10, Qt::white, Qt::black, shown);

    const QRect r = rect().adjusted(5, 5, -5, -5);
    QPainter painter(this);
    // Splits the remainder evenly: a swatch 24 wide starts at 5 and has its origin at (4 + 10) / 2
    // + 5 = 12, giving columns of 7, 10 and 7 pixels.
    painter.setBrushOrigin((r.width() % 10 + 10) / 2 + 5, (r.height() % 10 + 10) / 2 + 5);
    painter.fillRect(r, brush);

    painter.setPen(QColor(0, 0, 0, 26));
    painter.drawRect(r.adjusted(1, 1, -2, -2));
    painter.setPen(QColor(0, 0, 0, 51));
    // drawRect() outlines one pixel more than the width and height it is given, hence the extra -1
    // on the right and bottom.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void QtColorButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        d->dragStart = event->pos();
    QToolButton::mousePressEvent(event);
}

void QtColorButton::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is measured from the press, so a slight jitter still counts as a click.
    if (event->buttons() & Qt::LeftButton
            && (d->dragStart - event->pos()).manhattanLength()
                > QApplication::startDragDistance()) {
        auto mime = new QMimeData;
        mime->setColorData(color());
        auto drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(d->generatePixmap());
        // Raised before the drag starts, so that it does not end as a click and open the dialog.
        setDown(false);
        event->accept();
        drag->exec(Qt::CopyAction);
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void QtColorButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasColor()) {
        event->ignore();
        return;
    }
    event->accept();
    d->dragColor = qvariant_cast<QColor>(mime->colorData());
    d->dragging = true;
    update();
}

void QtColorButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    d->dragging = false;
    update();
}

void QtColorButton::dropEvent(QDropEvent *event)
{
    event->accept();
    d->dragging = false;
    // Dropping the button's own colour ends here without a signal, and needs no repaint as the
    // preview looked the same.
    if (d->dragColor == color())
        return;
    setColor(d->dragColor);
    emit colorChanged(color());
}

} // namespace Utils
