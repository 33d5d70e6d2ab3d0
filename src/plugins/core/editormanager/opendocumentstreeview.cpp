/*
 * Draws a two-column list of open items and turns input on it into close requests. A delegate
 * paints the hover background and the close button, using a press index that the view's pressed
 * signal sets and painting clears. The view filters its own key events and its viewport's mouse
 * events and emits closeActivated with the index concerned. setModel configures two header
 * columns, so the model needs both of them when it is set.
 */
#include "opendocumentstreeview.h"

#include <utils/imagecache.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace Core {
namespace Internal {

class OpenDocumentsDelegate : public QStyledItemDelegate
{
public:
    explicit OpenDocumentsDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    void handlePressed(const QModelIndex &index)
    {
        // Column 0 has no button, so a press there leaves the pressed look alone.
        if (index.column() == 1)
            pressedIndex = index;
    }

    // Mutable: painting notices that the button was released elsewhere.
    mutable QModelIndex pressedIndex;
    bool closeButtonVisible = true;
};

void OpenDocumentsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (hovered) {
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            pressedIndex = QModelIndex();
        const QBrush brush = index == pressedIndex ? option.palette.dark()
                                                   : option.palette.alternateBase();
        painter->fillRect(option.rect, brush);
    }

    // Background first, text next, button last: otherwise the fill would cover the text, or the
    // base painting the button.
    QStyledItemDelegate::paint(painter, option, index);

    if (closeButtonVisible && index.column() == 1 && hovered) {
        const QIcon icon = Utils::ImageCache::icon(
            QLatin1String(option.state & QStyle::State_Selected
                              ? ":/core/images/closebutton.png"
                              : ":/core/images/darkclosebutton.png"));
        // A square as high as the row, against the right edge: a cell with right edge 199, top 40
        // and height 20 gives x 179, y 40, 20 by 20.
        const QRect iconRect(option.rect.right() - option.rect.height(), option.rect.top(),
                             option.rect.height(), option.rect.height());
        icon.paint(painter, iconRect, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace Internal

OpenDocumentsTreeView::OpenDocumentsTreeView(QWidget *parent)
    : Utils::TreeView(parent)
    , m_delegate(new Internal::OpenDocumentsDelegate(this))
{
    setItemDelegate(m_delegate);
    setIndentation(0);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideMiddle);
    setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Has the viewport repaint as the mouse enters and leaves, which the hover painting depends
    // on.
    viewport()->setAttribute(Qt::WA_Hover);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The application style activates items on a single click.
    setProperty("ActivationMode", true);

    // Keys reach the view itself and mouse events its viewport, so the filter sits on both.
    installEventFilter(this);
    viewport()->installEventFilter(this);

    connect(this, &OpenDocumentsTreeView::pressed, this, [this](const QModelIndex &index) {
        m_delegate->handlePressed(index);
    });
}

void OpenDocumentsTreeView::setModel(QAbstractItemModel *model)
{
    // The header has sections 0 and 1 only once a model with two columns is set, so the base call
    // comes first.
    Utils::TreeView::setModel(model);
    header()->hide();
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The style's minimum would widen the close button column.
    header()->setMinimumSectionSize(16);
    header()->resizeSection(1, 16);
}

void OpenDocumentsTreeView::setCloseButtonVisible(bool visible)
{
    m_delegate->closeButtonVisible = visible;
}

bool OpenDocumentsTreeView::eventFilter(QObject *obj, QEvent *event)
{
    // The key press still goes on to the view after the signal, while a middle click on a row is
    // consumed below. A modifier, as in Shift+Delete, stops the key from closing.
    if (obj == this && event->type() == QEvent::KeyPress && currentIndex().isValid()) {
        auto ke = static_cast<QKeyEvent *>(event);
        if ((ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Backspace)
                && ke->modifiers() == Qt::NoModifier) {
            emit closeActivated(currentIndex());
        }
    } else if (obj == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::MiddleButton && me->modifiers() == Qt::NoModifier) {
            const QModelIndex index = indexAt(me->pos());
            if (index.isValid()) {
                emit closeActivated(index);
                return true;
            }
        }
    }
    return false;
}

} // namespace Core
