/*
 * Shows the open pages in a popup window around an OpenPagesWidget and lets the keyboard move
 * through them. Moving changes only the highlighted row; setCurrentPage() goes out when a key
 * accepts the choice or the modifiers are released. The list holds the keyboard focus, so its keys
 * are caught by an event filter.
 */
#include "openpagesswitcher.h"

#include "openpagesmodel.h"
#include "openpageswidget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Help::Internal {

OpenPagesSwitcher::OpenPagesSwitcher(OpenPagesModel *model)
    : QFrame(nullptr, Qt::Popup)
    , m_openPagesModel(model)
{
    resize(300, 200);

    m_openPagesWidget = new OpenPagesWidget(m_openPagesModel, this);
    m_openPagesWidget->setContextMenuAllowed(false);

    // The popup draws the frame; the list inside goes without one.
    setFrameStyle(m_openPagesWidget->frameStyle());
    m_openPagesWidget->setFrameStyle(QFrame::NoFrame);
    m_openPagesWidget->installEventFilter(this);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_openPagesWidget);

    // The list's signals are passed on unchanged, so a click in the popup takes the same way as
    // one in the side bar.
    connect(m_openPagesWidget, &OpenPagesWidget::closePage,
            this, &OpenPagesSwitcher::closePage);
    connect(m_openPagesWidget, &OpenPagesWidget::setCurrentPage,
            this, &OpenPagesSwitcher::setCurrentPage);
}

void OpenPagesSwitcher::moveSelection(int step)
{
    const int count = m_openPagesModel->rowCount();
    if (count < 2)
        return;
    const QModelIndexList selected = m_openPagesWidget->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.first().isValid())
        return;
    // Adding count keeps the left side from going negative, as % keeps the sign. With three rows,
    // a step of -1 from row 0 gives (0 + 3 - 1) % 3 = 2, and a step of 1 from row 2 gives 6 % 3 =
    // 0.
    const int row = (selected.first().row() + count + step) % count;
    const QModelIndex index = m_openPagesModel->index(row, 0);
    if (!index.isValid())
        return;
    m_openPagesWidget->setCurrentIndex(index);
    m_openPagesWidget->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void OpenPagesSwitcher::acceptCurrentAndHide()
{
    hide();
    emit setCurrentPage(m_openPagesWidget->currentIndex());
}

void OpenPagesSwitcher::syncSelection()
{
    m_openPagesWidget->syncSelection();
}

bool OpenPagesSwitcher::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_openPagesWidget)
        return QFrame::eventFilter(object, event);

    if (event->type() == QEvent::KeyPress) {
        auto ke = static_cast<const QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The popup is not hidden here; that happens on a key release that leaves no modifier
            // held.
            emit setCurrentPage(m_openPagesWidget->currentIndex());
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Tab:
            if (ke->modifiers() == Qt::ControlModifier)
                moveSelection(1);
            break;
        // Qt reports Shift+Tab as Key_Backtab, so the backward step needs a case of its own.
        case Qt::Key_Backtab:
            if (ke->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
                moveSelection(-1);
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto ke = static_cast<const QKeyEvent *>(event);
        // Releasing Shift while Control is still down keeps the popup open. The second test
        // accepts the release of Alt even when the event still lists Alt as held.
        if (ke->modifiers() == Qt::NoModifier
                || (ke->modifiers() == Qt::AltModifier
                    && (ke->key() == Qt::Key_Alt || ke->key() == -1))) {
            acceptCurrentAndHide();
        }
    }
    return QFrame::eventFilter(object, event);
}

// Hands the focus to the list, because the event filter sees only keys that are sent there.
void OpenPagesSwitcher::focusInEvent(QFocusEvent *event)
{
    Q_UNUSED(event)
    m_openPagesWidget->setFocus();
}

} // namespace Help::Internal
