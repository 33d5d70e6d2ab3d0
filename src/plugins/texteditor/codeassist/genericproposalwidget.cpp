/*
 * Shows a completion list at the text being typed and keeps it in step with further typing.
 * showProposal narrows and orders the model, then gives the list the focus, so keys reach
 * eventFilter first: it moves the selection, accepts, aborts, or sends the key on to the editor
 * and notifies the assistant. Each update runs through updateAndCheck, which may close the popup
 * or apply an item at once. A change of the current row starts a timer that brings up that item's
 * detail.
 */
#include "genericproposalwidget.h"

#include "assistproposalitem.h"
#include "codeassistant.h"
#include "genericproposalmodel.h"

#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>

#include <utils/faketooltip.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace TextEditor {

namespace {

const int MaxVisibleItems = 10;
const int ExtraWidth = 30;
const int IconRoom = 16;
const int InfoFrameGap = 3;

QRect screenGeometry(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

// Shows the proposal model to the list view.
class ModelAdapter : public QAbstractListModel
{
    Q_OBJECT

public:
    ModelAdapter(GenericProposalModel *completionModel, QObject *parent)
        : QAbstractListModel(parent)
        , m_completionModel(completionModel)
    {}

    // The adapter sends no change signals when the model is filtered or sorted, so the view has to
    // be reset by hand after such a change, as updateAndCheck does.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        Q_UNUSED(parent)
        return m_completionModel->size();
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (index.row() < 0 || index.row() >= m_completionModel->size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return m_completionModel->text(index.row());
        case Qt::DecorationRole:
            return m_completionModel->icon(index.row());
        case Qt::WhatsThisRole:
            return m_completionModel->detail(index.row());
        default:
            return QVariant();
        }
    }

private:
    GenericProposalModel *m_completionModel;
};

// The detail of the current item, beside the list.
class GenericProposalInfoFrame : public Utils::FakeToolTip
{
public:
    explicit GenericProposalInfoFrame(QWidget *parent)
        : Utils::FakeToolTip(parent)
        , m_label(new QLabel(this))
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_label);

        // A fixed width lets calculateMaximumWidth bound long details.
        m_label->setSizePolicy(QSizePolicy::Fixed, m_label->sizePolicy().verticalPolicy());
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
    }

    void setText(const QString &text) { m_label->setText(text); }
    void setTextFormat(Qt::TextFormat format) { m_label->setTextFormat(format); }

    // Keeps the frame inside the desktop to its right.
    void calculateMaximumWidth()
    {
        const QScreen *primary = QGuiApplication::primaryScreen();
        if (!primary)
            return;
        const int desktopWidth = primary->virtualSiblings().size() > 1
                ? primary->virtualGeometry().width()
                : primary->availableGeometry().width();
        const QMargins widgetMargins = contentsMargins();
        const QMargins layoutMargins = layout()->contentsMargins();
        const int margins = widgetMargins.left() + widgetMargins.right()
                + layoutMargins.left() + layoutMargins.right();
        // At x = 1500 on a desktop 1920 wide, with margins of 4 in total, the label may be 416
        // wide. The frame must already have been moved, as pos() enters the sum.
        m_label->setMaximumWidth(desktopWidth - pos().x() - margins);
    }

private:
    QLabel *m_label;
};

// Adds sizing and row selection to a list view; infoFramePos needs the popup as its parent.
class GenericProposalListView : public QListView
{
public:
    explicit GenericProposalListView(QWidget *parent)
        : QListView(parent)
    {
        // Makes the scroll bar's value a row number, which calculateSize uses as the first visible
        // row.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }

    // The widest of the visible rows, as tall as all of them.
    QSize calculateSize() const
    {
        const int visibleItems = qMin(model()->rowCount(), MaxVisibleItems);
        const int firstVisibleRow = verticalScrollBar()->value();
        const QStyleOptionViewItem option = viewOptions();
        QSize shint;
        for (int i = 0; i < visibleItems; ++i) {
            const QSize tmp = itemDelegate()->sizeHint(option, model()->index(i + firstVisibleRow, 0));
            if (shint.width() < tmp.width())
                shint = tmp;
        }
        // The height so far is that of one row; rows are uniform, so ten visible rows of 18 make
        // 180.
        shint.rheight() *= visibleItems;
        return shint;
    }

    QPoint infoFramePos() const
    {
        // rectForIndex answers in content coordinates, so the scrolled distance is taken off to
        // land beside the row as seen.
        const QRect r = rectForIndex(currentIndex());
        const QWidget *popup = parentWidget();
        return QPoint(popup->mapToGlobal(popup->rect().topRight()).x() + InfoFrameGap,
                      mapToGlobal(r.topRight()).y() - verticalOffset());
    }

    bool isFirstRowSelected() const { return currentIndex().row() == 0; }
    bool isLastRowSelected() const { return currentIndex().row() == model()->rowCount() - 1; }
    void selectRow(int row) { setCurrentIndex(model()->index(row, 0)); }
    void selectFirstRow() { selectRow(0); }
    void selectLastRow() { selectRow(model()->rowCount() - 1); }
};

class GenericProposalWidgetPrivate : public QObject
{
    Q_OBJECT

public:
    explicit GenericProposalWidgetPrivate(GenericProposalWidget *completionWidget);

    QWidget *m_underlyingWidget = nullptr;
    GenericProposalListView *m_completionListView;
    GenericProposalModel *m_model = nullptr;
    QRect m_displayRect;
    bool m_isSynchronized = true;
    // Set when the user moves with Up, Down, Ctrl+N or Ctrl+P. While it is set, updateAndCheck
    // looks for the same item again and does not go back to the first row.
    bool m_explicitlySelected = false;
    AssistReason m_reason = Idle;
    AssistKind m_kind = Completion;
    // Set by an Explicit reason and cleared by the first update that leaves the popup open, which
    // limits completing or expanding the text unasked to that update.
    bool m_justInvoked = false;
    // Becomes null by itself when the frame is deleted, be it by maybeShowInfoTip or by its
    // parent, so a test for null is enough before use.
    QPointer<GenericProposalInfoFrame> m_infoFrame;
    QTimer m_infoTimer;
    CodeAssistant *m_assistant = nullptr;
    bool m_autoWidth = true;

public slots:
    void handleActivation(const QModelIndex &modelIndex);
    void maybeShowInfoTip();

private:
    GenericProposalWidget *m_completionWidget;
};

GenericProposalWidgetPrivate::GenericProposalWidgetPrivate(GenericProposalWidget *completionWidget)
    : m_completionListView(new GenericProposalListView(completionWidget))
    , m_completionWidget(completionWidget)
{
    connect(m_completionListView, &QAbstractItemView::activated,
            this, &GenericProposalWidgetPrivate::handleActivation);

    // Each change of the current row restarts this timer, so rows passed faster than the interval
    // show no detail. The wait is 100 ms at first, 0 once a detail is up and 200 after an item
    // without one.
    m_infoTimer.setInterval(100);
    m_infoTimer.setSingleShot(true);
    connect(&m_infoTimer, &QTimer::timeout, this, &GenericProposalWidgetPrivate::maybeShowInfoTip);
}

void GenericProposalWidgetPrivate::handleActivation(const QModelIndex &modelIndex)
{
    m_completionWidget->notifyActivation(modelIndex.row());
}

void GenericProposalWidgetPrivate::maybeShowInfoTip()
{
    const QModelIndex current = m_completionListView->currentIndex();
    if (!current.isValid())
        return;

    const QString infoTip = current.data(Qt::WhatsThisRole).toString();
    if (infoTip.isEmpty()) {
        delete m_infoFrame.data();
        m_infoTimer.setInterval(200);
        return;
    }

    if (m_infoFrame.isNull())
        m_infoFrame = new GenericProposalInfoFrame(m_completionListView);

    // Order matters: calculateMaximumWidth reads the position set by move, and adjustSize needs
    // the text, its format and that width limit.
    m_infoFrame->move(m_completionListView->infoFramePos());
    m_infoFrame->setText(infoTip);
    m_infoFrame->setTextFormat(m_model->detailTextFormat());
    m_infoFrame->calculateMaximumWidth();
    m_infoFrame->adjustSize();
    m_infoFrame->show();
    m_infoFrame->raise();

    // Once one detail is up, the next follows the selection at once.
    m_infoTimer.setInterval(0);
}

GenericProposalWidget::GenericProposalWidget()
    : d(new GenericProposalWidgetPrivate(this))
{
    // The popup takes over the list's frame before the list gives its own up; the other way round
    // it would copy NoFrame.
    setFrameStyle(d->m_completionListView->frameStyle());
    d->m_completionListView->setFrameStyle(QFrame::NoFrame);
    d->m_completionListView->setAttribute(Qt::WA_MacShowFocusRect, false);
    d->m_completionListView->setUniformItemSizes(true);
    d->m_completionListView->setSelectionBehavior(QAbstractItemView::SelectItems);
    d->m_completionListView->setSelectionMode(QAbstractItemView::SingleSelection);
    d->m_completionListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_completionListView->setMinimumSize(1, 1);

    const QScrollBar *scrollBar = d->m_completionListView->verticalScrollBar();
    // Scrolling brings other rows into view, whose width may differ, so the popup is measured
    // again; during a drag of the slider that waits until release.
    connect(scrollBar, &QAbstractSlider::valueChanged,
            this, &GenericProposalWidget::updatePositionAndSize);
    connect(scrollBar, &QAbstractSlider::sliderPressed,
            this, &GenericProposalWidget::turnOffAutoWidth);
    connect(scrollBar, &QAbstractSlider::sliderReleased,
            this, &GenericProposalWidget::turnOnAutoWidth);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->m_completionListView);

    d->m_completionListView->installEventFilter(this);

    setObjectName("m_popupFrame");
    setMinimumSize(1, 1);
}

GenericProposalWidget::~GenericProposalWidget()
{
    delete d->m_model;
    delete d;
}

void GenericProposalWidget::setAssistant(CodeAssistant *assistant)
{
    d->m_assistant = assistant;
}

void GenericProposalWidget::setReason(AssistReason reason)
{
    d->m_reason = reason;
    if (d->m_reason == Explicit)
        d->m_justInvoked = true;
}

void GenericProposalWidget::setKind(AssistKind kind)
{
    d->m_kind = kind;
}

void GenericProposalWidget::setUnderlyingWidget(QWidget *underlyingWidget)
{
    setFont(underlyingWidget->font());
    d->m_underlyingWidget = underlyingWidget;
}

void GenericProposalWidget::setModel(IAssistProposalModel *model)
{
    delete d->m_model;
    // Takes ownership. The cast is unchecked, so the model has to be a GenericProposalModel.
    d->m_model = static_cast<GenericProposalModel *>(model);

    // The adapter of an earlier model would point at the deleted one.
    QAbstractItemModel *oldAdapter = qobject_cast<ModelAdapter *>(d->m_completionListView->model());
    d->m_completionListView->setModel(new ModelAdapter(d->m_model, d->m_completionListView));
    delete oldAdapter;

    // setModel on the view creates a new selection model, so this connection has to be made again
    // for each model, and after that call.
    connect(d->m_completionListView->selectionModel(), &QItemSelectionModel::currentChanged,
            &d->m_infoTimer, QOverload<>::of(&QTimer::start));
}

void GenericProposalWidget::setDisplayRect(const QRect &rect)
{
    d->m_displayRect = rect;
}

void GenericProposalWidget::setIsSynchronized(bool isSync)
{
    d->m_isSynchronized = isSync;
}

void GenericProposalWidget::showProposal(const QString &prefix)
{
    // Applies style and font now, since updateAndCheck measures rows before the popup is shown.
    ensurePolished();
    d->m_model->removeDuplicates();
    if (!updateAndCheck(prefix))
        return;
    show();
    d->m_completionListView->setFocus();
}

void GenericProposalWidget::updateProposal(const QString &prefix)
{
    if (!isVisible())
        return;
    updateAndCheck(prefix);
}

void GenericProposalWidget::closeProposal()
{
    // Deletion waits until control returns to the event loop, so callers can still read the model
    // and emit one of its items after this call, as notifyActivation does.
    deleteLater();
    if (isVisible())
        close();
}

// Rebuilds the list for the prefix and returns true if the popup stays. It closes, with false,
// when nothing matches, when the typed text already equals an item and the model does not keep
// such matches, or when a single item applies itself.
bool GenericProposalWidget::updateAndCheck(const QString &prefix)
{
    GenericProposalListView *view = d->m_completionListView;

    // Row numbers lose their meaning in the reset below, so the row is remembered by its text's
    // id. The generic model's ids start at 0, so -1 matches none of them.
    int currentId = -1;
    if (d->m_explicitlySelected && view->currentIndex().isValid())
        currentId = d->m_model->persistentId(view->currentIndex().row());

    d->m_model->reset();
    if (!prefix.isEmpty())
        d->m_model->filter(prefix);

    if (d->m_model->size() == 0
            || (!d->m_model->keepPerfectMatch(d->m_reason) && isPerfectMatch(prefix, d->m_model))) {
        view->reset();
        closeProposal();
        return false;
    }

    if (d->m_model->isSortable(prefix))
        d->m_model->sort(prefix);
    view->reset();

    // The row the user moved to stays current while the list changes.
    if (d->m_explicitlySelected) {
        for (int i = 0; i < d->m_model->size(); ++i) {
            if (d->m_model->persistentId(i) == currentId) {
                view->selectRow(i);
                break;
            }
        }
    }

    // Reached without a user selection, or when the selected item was filtered out; the flag is
    // then cleared and later updates start at the top again.
    if (!view->currentIndex().isValid()) {
        view->selectFirstRow();
        d->m_explicitlySelected = false;
    }

    if (TextEditorSettings::completionSettings().partiallyComplete
            && d->m_kind == Completion
            && d->m_justInvoked
            && d->m_isSynchronized) {
        if (d->m_model->size() == 1) {
            AssistProposalItem *item = d->m_model->proposalItem(0);
            if (item->implicitlyApplies()) {
                view->reset();
                closeProposal();
                emit proposalItemActivated(item);
                return false;
            }
        }
        if (d->m_model->supportsPrefixExpansion()) {
            const QString proposalPrefix = d->m_model->proposalPrefix();
            // For "fo" with "fooBar" and "fooBaz" left, the common prefix "fooBa" is longer than
            // what was typed, so the whole of it is sent, not just the added "oBa".
            if (proposalPrefix.length() > prefix.length())
                emit prefixExpanded(proposalPrefix);
        }
    }

    d->m_justInvoked = false;

    updatePositionAndSize();
    return true;
}

void GenericProposalWidget::updatePositionAndSize()
{
    if (!d->m_autoWidth)
        return;

    const QSize shint = d->m_completionListView->calculateSize();
    const int fw = frameWidth();
    const int width = shint.width() + fw * 2 + ExtraWidth;
    const int height = shint.height() + fw * 2;

    const QRect screen = screenGeometry(d->m_underlyingWidget);
    QPoint pos = d->m_displayRect.bottomLeft();
    pos.rx() -= IconRoom + fw;
    // Below the display rectangle if it fits, otherwise above: with the rectangle from 981 to
    // 1000, a height of 182 and the screen's bottom at 1079, 1182 is too far down, so the popup
    // starts at 981 - 182 = 799.
    if (pos.y() + height > screen.bottom())
        pos.setY(qMax(0, d->m_displayRect.top() - height));
    if (pos.x() + width > screen.right())
        pos.setX(qMax(0, screen.right() - width));
    setGeometry(pos.x(), pos.y(), qMin(width, screen.width()), qMin(height, screen.height()));
}

void GenericProposalWidget::turnOffAutoWidth()
{
    d->m_autoWidth = false;
}

void GenericProposalWidget::turnOnAutoWidth()
{
    d->m_autoWidth = true;
    updatePositionAndSize();
}

// Sees the list's events before the list does. True ends an event here, false lets the list handle
// it as usual.
bool GenericProposalWidget::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        closeProposal();
        if (d->m_infoFrame)
            d->m_infoFrame->close();
        return true;
    }

    if (e->type() == QEvent::ShortcutOverride) {
        auto ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() == Qt::Key_N || ke->key() == Qt::Key_P)
                && ke->modifiers() == Qt::ControlModifier) {
            // Accepting the override makes Qt deliver Ctrl+N and Ctrl+P as key presses, handled
            // below, and not trigger a shortcut bound to them.
            e->accept();
            return true;
        }
        return false;
    }

    if (e->type() != QEvent::KeyPress)
        return false;

    auto ke = static_cast<QKeyEvent *>(e);
    GenericProposalListView *view = d->m_completionListView;
    switch (ke->key()) {
    case Qt::Key_N:
    case Qt::Key_P:
        if (ke->modifiers() == Qt::ControlModifier) {
            d->m_explicitlySelected = true;
            const int n = d->m_model->size();
            if (n == 0)
                return true;
            const int current = view->currentIndex().row();
            // Wraps around: with five rows, Ctrl+N on row 4 gives 10 % 5 = 0 and Ctrl+P on row 0
            // gives 4 % 5 = 4. Without the added n, the latter would be negative.
            const int next = ke->key() == Qt::Key_N ? (current + n + 1) % n : (current + n - 1) % n;
            // Holding the key stops at the ends instead of circling.
            if (next == current + 1 || next == current - 1 || !ke->isAutoRepeat())
                view->selectRow(next);
            return true;
        }
        break;

    case Qt::Key_Escape:
        closeProposal();
        emit explicitlyAborted();
        e->accept();
        return true;

    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeProposal();
        activateCurrentProposalItem();
        return true;

    case Qt::Key_Up:
        d->m_explicitlySelected = true;
        // A fresh press on the first row wraps to the last; a repeated one is left to the list,
        // which stays at the top.
        if (!ke->isAutoRepeat() && view->isFirstRowSelected()) {
            view->selectLastRow();
            return true;
        }
        return false;

    case Qt::Key_Down:
        d->m_explicitlySelected = true;
        if (!ke->isAutoRepeat() && view->isLastRowSelected()) {
            view->selectFirstRow();
            return true;
        }
        return false;

    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false;

    // These go on to the editor. Without cases of their own, the ones that carry no text would be
    // swallowed by the default branch.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
        break;

    default:
        // Keys without text (function keys, lone modifiers) would only
        // confuse the editor while the list is open.
        if (ke->text().isEmpty())
            return true;
        break;
    }

    return handleTextKey(o, ke);
}

bool GenericProposalWidget::handleTextKey(QObject *receiver, QKeyEvent *ke)
{
    const QModelIndex current = d->m_completionListView->currentIndex();
    if (ke->text().size() == 1 && current.isValid() && QApplication::focusWidget() == receiver) {
        const QChar typedChar = ke->text().at(0);
        AssistProposalItem *item = d->m_model->proposalItem(current.row());
        // Unless the list was asked for explicitly, the item must also end with the character: '('
        // may then accept "foo(" but not "foo". An accepting key is not passed on to the editor.
        if (item->prematurelyApplies(typedChar)
                && (d->m_reason == Explicit || item->text().endsWith(typedChar))) {
            closeProposal();
            emit proposalItemActivated(item);
            return true;
        }
    }

    // sendEvent returns after the editor has handled the key, so notifyChange comes after any
    // change to the text. The key may also have closed the popup, hence the visibility test
    // afterwards.
    if (d->m_underlyingWidget)
        QApplication::sendEvent(d->m_underlyingWidget, ke);
    if (isVisible() && d->m_assistant)
        d->m_assistant->notifyChange();
    return true;
}

bool GenericProposalWidget::activateCurrentProposalItem()
{
    const QModelIndex current = d->m_completionListView->currentIndex();
    if (!current.isValid())
        return false;
    emit proposalItemActivated(d->m_model->proposalItem(current.row()));
    return true;
}

void GenericProposalWidget::notifyActivation(int row)
{
    closeProposal();
    emit proposalItemActivated(d->m_model->proposalItem(row));
}

GenericProposalModel *GenericProposalWidget::model() const
{
    return d->m_model;
}

} // namespace TextEditor

#include "genericproposalwidget.moc"
