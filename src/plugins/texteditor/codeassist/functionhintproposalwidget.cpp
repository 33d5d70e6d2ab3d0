/*
 * Shows the signatures of a call in a tooltip-like frame above the text and marks the argument
 * being typed. The assistant sets the model, the assistant pointer and the display rectangle, then
 * calls showProposal, which installs an application-wide event filter. From then on key releases
 * go to the assistant's notifyChange, which returns the new prefix through updateProposal, while
 * arrows and wheel page through the overloads. Losing focus, a click elsewhere, Escape or the end
 * of the call leads to closeProposal, which schedules the widget's own deletion.
 */
#include "functionhintproposalwidget.h"

#include "codeassistant.h"
#include "ifunctionhintproposalmodel.h"

#include <utils/faketooltip.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

namespace TextEditor {

namespace {

const int ArrowSize = 16;
const int ScreenMargin = 10;

QToolButton *createArrow(Qt::ArrowType type)
{
    auto arrow = new QToolButton;
    arrow->setArrowType(type);
    arrow->setFixedSize(ArrowSize, ArrowSize);
    arrow->setAutoRaise(true);
    return arrow;
}

} // namespace

struct FunctionHintProposalWidgetPrivate
{
    FunctionHintProposalWidgetPrivate();

    QWidget *m_underlyingWidget = nullptr;
    CodeAssistant *m_assistant = nullptr;
    IFunctionHintProposalModel *m_model = nullptr;
    // Guarded, because the frame may be destroyed from outside while this widget still exists.
    QPointer<Utils::FakeToolTip> m_popupFrame;
    // The labels and the pager become children of the frame through the layouts, so they are
    // deleted with it and need no deletion of their own.
    QLabel *m_numberLabel;
    QLabel *m_hintLabel;
    QWidget *m_pager;
    QRect m_displayRect;
    int m_currentHint = -1;
    int m_totalHints = 0;
    // Starts at -1, which no active argument can equal, so the first successful updateAndCheck
    // always fills in the text.
    int m_currentArgument = -1;
    bool m_escapePressed = false;
};

FunctionHintProposalWidgetPrivate::FunctionHintProposalWidgetPrivate()
    : m_popupFrame(new Utils::FakeToolTip)
    , m_numberLabel(new QLabel)
    , m_hintLabel(new QLabel)
    , m_pager(new QWidget)
{
    m_hintLabel->setTextFormat(Qt::RichText);
}

FunctionHintProposalWidget::FunctionHintProposalWidget()
    : d(new FunctionHintProposalWidgetPrivate)
{
    QToolButton *upArrow = createArrow(Qt::UpArrow);
    QToolButton *downArrow = createArrow(Qt::DownArrow);

    auto pagerLayout = new QHBoxLayout(d->m_pager);
    pagerLayout->setContentsMargins(0, 0, 0, 0);
    pagerLayout->setSpacing(0);
    pagerLayout->addWidget(upArrow);
    pagerLayout->addWidget(d->m_numberLabel);
    pagerLayout->addWidget(downArrow);

    auto popupLayout = new QHBoxLayout(d->m_popupFrame);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->addWidget(d->m_pager);
    popupLayout->addWidget(d->m_hintLabel);

    connect(upArrow, &QAbstractButton::clicked, this, &FunctionHintProposalWidget::previousPage);
    connect(downArrow, &QAbstractButton::clicked, this, &FunctionHintProposalWidget::nextPage);
    // A frame closed from outside ends the hint too.
    connect(d->m_popupFrame.data(), &QObject::destroyed,
            this, &FunctionHintProposalWidget::closeProposal);

    setFocusPolicy(Qt::NoFocus);
}

FunctionHintProposalWidget::~FunctionHintProposalWidget()
{
    qApp->removeEventFilter(this);
    // The frame has no parent: one never shown or closed would be left over.
    if (d->m_popupFrame) {
        // Disconnected first, so that the frame's destroyed signal does not call closeProposal on
        // a widget that is already being torn down.
        disconnect(d->m_popupFrame.data(), nullptr, this, nullptr);
        delete d->m_popupFrame.data();
    }
    // The model was taken over in setModel, and the proposal does not delete it.
    delete d->m_model;
    delete d;
}

void FunctionHintProposalWidget::setAssistant(CodeAssistant *assistant)
{
    d->m_assistant = assistant;
}

void FunctionHintProposalWidget::setReason(AssistReason reason)
{
    Q_UNUSED(reason)
}

void FunctionHintProposalWidget::setKind(AssistKind kind)
{
    Q_UNUSED(kind)
}

void FunctionHintProposalWidget::setUnderlyingWidget(QWidget *underlyingWidget)
{
    d->m_underlyingWidget = underlyingWidget;
}

void FunctionHintProposalWidget::setModel(IAssistProposalModel *model)
{
    // The cast is unchecked and relies on FunctionHintProposal, which creates this widget and
    // holds a model of exactly this type.
    d->m_model = static_cast<IFunctionHintProposalModel *>(model);
}

void FunctionHintProposalWidget::setDisplayRect(const QRect &rect)
{
    d->m_displayRect = rect;
}

void FunctionHintProposalWidget::setIsSynchronized(bool isSync)
{
    Q_UNUSED(isSync)
}

void FunctionHintProposalWidget::showProposal(const QString &prefix)
{
    ORB_ASSERT(d->m_model && d->m_assistant, closeProposal(); return);

    d->m_totalHints = d->m_model->size();
    ORB_ASSERT(d->m_totalHints != 0, closeProposal(); return);

    d->m_pager->setVisible(d->m_totalHints > 1);
    d->m_currentHint = 0;
    // Fills in the text and the position before the frame is shown. A prefix that has already left
    // the call closes the hint here, before the event filter is installed.
    ORB_ASSERT(updateAndCheck(prefix), closeProposal(); return);

    qApp->installEventFilter(this);
    d->m_popupFrame->show();
}

void FunctionHintProposalWidget::updateProposal(const QString &prefix)
{
    updateAndCheck(prefix);
}

// May be called repeatedly, since removing the filter again and a second deleteLater have no
// effect. Deletion is deferred because callers, eventFilter among them, still use the object after
// this returns.
void FunctionHintProposalWidget::closeProposal()
{
    qApp->removeEventFilter(this);
    if (d->m_popupFrame && d->m_popupFrame->isVisible())
        d->m_popupFrame->close();
    deleteLater();
}

// Sees the events of the whole application, not just those of the editor. Returning true keeps an
// event from its receiver, which is done for paging and for the Escape override.
bool FunctionHintProposalWidget::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            d->m_escapePressed = true;
            e->accept();
            // The editor would ignore it again, and the window's Escape
            // shortcut would take the key from the hint.
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Escape) {
            d->m_escapePressed = true;
            e->accept();
        }
        ORB_ASSERT(d->m_model, return false);
        // With a single signature the Up and Down keys are left to the editor, where they move the
        // cursor.
        if (d->m_model->size() > 1) {
            if (ke->key() == Qt::Key_Up) {
                previousPage();
                return true;
            }
            if (ke->key() == Qt::Key_Down) {
                nextPage();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto ke = static_cast<QKeyEvent *>(e);
        // Escape closes the hint on release, and only if its press was seen here too; a release
        // belonging to a press from before the hint opened is ignored.
        if (ke->key() == Qt::Key_Escape && d->m_escapePressed) {
            closeProposal();
            // Emitted while the proposal still exists, as the deletion is deferred, so the
            // assistant can remember its base position.
            emit explicitlyAborted();
            return false;
        }
        // These keys have paged through the signatures and changed no text, so there is no new
        // prefix to ask for.
        if ((ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
                && d->m_model && d->m_model->size() > 1) {
            return false;
        }
        ORB_ASSERT(d->m_assistant, return false);
        // The assistant hands the new prefix back through updateProposal.
        d->m_assistant->notifyChange();
        break;
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        // Focus changes of other widgets also pass through the application filter; only the editor
        // losing its focus or its active window ends the hint.
        if (obj != d->m_underlyingWidget)
            break;
        closeProposal();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (QWidget *widget = qobject_cast<QWidget *>(obj)) {
            // Mouse input outside the frame's children closes the hint. Inside, button events go
            // on to the arrows, while the wheel turns the pages: up for the previous one, down for
            // the next.
            if (d->m_popupFrame && !d->m_popupFrame->isAncestorOf(widget)) {
                closeProposal();
            } else if (e->type() == QEvent::Wheel) {
                if (static_cast<QWheelEvent *>(e)->angleDelta().y() > 0)
                    previousPage();
                else
                    nextPage();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void FunctionHintProposalWidget::nextPage()
{
    // Wraps around at the end: with 3 hints, index 2 is followed by (2 + 1) % 3 = 0.
    d->m_currentHint = (d->m_currentHint + 1) % d->m_totalHints;
    updateContent();
}

void FunctionHintProposalWidget::previousPage()
{
    // Going back from the first of 3 hints leads to index 2; the case is separate because the
    // index must not become negative.
    if (d->m_currentHint == 0)
        d->m_currentHint = d->m_totalHints - 1;
    else
        --d->m_currentHint;
    updateContent();
}

// The model derives the active argument from the typed text and returns -1 once the cursor has
// left the call, which closes the hint. False tells the caller that the hint is going away.
bool FunctionHintProposalWidget::updateAndCheck(const QString &prefix)
{
    const int activeArgument = d->m_model->activeArgument(prefix);
    if (activeArgument == -1) {
        closeProposal();
        return false;
    }
    // The text marks the active argument, so it changes only with it.
    if (activeArgument != d->m_currentArgument) {
        d->m_currentArgument = activeArgument;
        updateContent();
    }
    return true;
}

void FunctionHintProposalWidget::updateContent()
{
    d->m_hintLabel->setText(d->m_model->text(d->m_currentHint));
    // The index counts from 0 and the display from 1, so index 0 of 3 reads "1 of 3".
    d->m_numberLabel->setText(tr("%1 of %2").arg(d->m_currentHint + 1).arg(d->m_totalHints));
    updatePosition();
}

// Called on each change of content, because the frame's size depends on the text and its position
// on the size.
void FunctionHintProposalWidget::updatePosition()
{
    const QScreen *screen = d->m_underlyingWidget ? d->m_underlyingWidget->screen()
                                                  : QGuiApplication::primaryScreen();
    const QRect screenGeometry = screen ? screen->geometry() : QRect();

    d->m_pager->setFixedWidth(d->m_pager->minimumSizeHint().width());
    // Wrapping is turned off first so that the size hint below gives the width of the unwrapped
    // text, even if the previous text was wrapped.
    d->m_hintLabel->setWordWrap(false);

    const int maxDesiredWidth = screenGeometry.width() - ScreenMargin;
    const QSize minHint = d->m_popupFrame->minimumSizeHint();
    // On a screen 1920 wide the limit is 1910. A hint needing 2100 is wrapped and fixed to 1910;
    // with a pager of 60 the label gets 1850, and its height for that width sets the frame's
    // height.
    if (minHint.width() > maxDesiredWidth) {
        d->m_hintLabel->setWordWrap(true);
        d->m_popupFrame->setFixedWidth(maxDesiredWidth);
        const QMargins margins = d->m_popupFrame->contentsMargins();
        const int labelWidth = maxDesiredWidth - d->m_pager->width();
        d->m_popupFrame->setFixedHeight(d->m_hintLabel->heightForWidth(labelWidth)
                                        + margins.top() + margins.bottom());
    } else {
        d->m_popupFrame->setFixedSize(minHint);
    }

    const QSize size = d->m_popupFrame->size();
    QPoint pos = d->m_displayRect.topLeft();
    // Sits above the line with a gap of one pixel: a cursor top at 300 and a height of 20 give
    // 279.
    pos.setY(pos.y() - size.height() - 1);
    // Shifts the frame left when it would stick out on the right. With a right edge of 1919, a
    // frame 300 wide at x 1800 moves to 1619.
    if (pos.x() + size.width() > screenGeometry.right())
        pos.setX(screenGeometry.right() - size.width());
    d->m_popupFrame->move(pos);
}

} // namespace TextEditor
