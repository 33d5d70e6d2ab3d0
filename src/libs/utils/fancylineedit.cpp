/*
 * Runs a line edit whose text changes all pass through validate(), which reports filter changes,
 * derives the state, recolours the text, corrects the input and fades the buttons. The two icon
 * buttons are indexed by logical side, Left being 0 and Right 1, and are mirrored only when
 * margins and positions are computed. Text margins must be updated before button positions,
 * because the buttons are sized from those margins. A click opens the side's menu if there is one
 * and otherwise becomes a signal. History and special completers share the single completer slot
 * of the line edit.
 */
#include "fancylineedit.h"

#include "historycompleter.h"
#include "imagecache.h"
#include "orbassert.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QValidator>

namespace Utils {

// Being a QObject child of the line edit, this is deleted by the QObject base after the
// FancyLineEdit destructor body has run, so that body may still use d.
class FancyLineEditPrivate : public QObject
{
public:
    explicit FancyLineEditPrivate(FancyLineEdit *parent);

    FancyLineEdit *m_lineEdit;
    IconButton *m_iconbutton[2];
    HistoryCompleter *m_historyCompleter = nullptr;
    FancyLineEdit::ValidationFunction m_validationFunction = &FancyLineEdit::validateByValidator;
    QString m_oldText;
    // Plain pointers: a menu must outlive the field or be replaced with null.
    QMenu *m_menu[2] = {nullptr, nullptr};
    // Before the first validate() the field counts as not valid, even if its text would be
    // accepted.
    FancyLineEdit::State m_state = FancyLineEdit::Invalid;
    // Kept apart from the button's own visibility, because a child widget reports itself invisible
    // as long as its parent has not been shown.
    bool m_iconEnabled[2] = {false, false};
    bool m_isFiltering = false;
    // Makes the next validate() apply the colours even if the state is unchanged, as when the very
    // first result is Invalid like the starting value.
    bool m_firstChange = true;
    QString m_lastFilterText;
    QColor m_okTextColor;
    QColor m_placeholderTextColor;
    QColor m_errorTextColor = Qt::red;
    QString m_errorMessage;
    QString m_initialText;
};

// The normal colours are captured here because validate() later overwrites the palette, from which
// they could no longer be read back.
FancyLineEditPrivate::FancyLineEditPrivate(FancyLineEdit *parent)
    : QObject(parent)
    , m_lineEdit(parent)
    , m_okTextColor(parent->palette().color(QPalette::Active, QPalette::Text))
    , m_placeholderTextColor(parent->palette().color(QPalette::Active, QPalette::PlaceholderText))
{
    for (int i = 0; i < 2; ++i) {
        m_iconbutton[i] = new IconButton(parent);
        m_iconbutton[i]->hide();
        m_iconbutton[i]->setAutoHide(false);
    }
}

FancyLineEdit::FancyLineEdit(QWidget *parent)
    : CompletingLineEdit(parent)
    , d(new FancyLineEditPrivate(this))
{
    ensurePolished();
    updateMargins();

    // Both buttons share one slot, which tells them apart through sender().
    connect(d->m_iconbutton[Left], &QAbstractButton::clicked, this, &FancyLineEdit::iconClicked);
    connect(d->m_iconbutton[Right], &QAbstractButton::clicked, this, &FancyLineEdit::iconClicked);
    connect(this, &QLineEdit::textChanged, this, &FancyLineEdit::validate);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (isValid())
            emit validReturnPressed();
    });
}

FancyLineEdit::~FancyLineEdit()
{
    // Editing-finished may not have arrived when a dialog closes on Escape.
    if (d->m_historyCompleter)
        d->m_historyCompleter->addEntry(text());
}

IconButton *FancyLineEdit::button(Side side) const
{
    return d->m_iconbutton[side];
}

void FancyLineEdit::setButtonPixmap(Side side, const QPixmap &pixmap)
{
    d->m_iconbutton[side]->setPixmap(pixmap);
    updateMargins();
    updateButtonPositions();
    update();
}

void FancyLineEdit::setButtonMenu(Side side, QMenu *menu)
{
    // From now on a click on this side opens the menu, and the click signals are not emitted for
    // it; null brings the signals back.
    d->m_menu[side] = menu;
    d->m_iconbutton[side]->setIconOpacity(1.0);
}

void FancyLineEdit::setButtonVisible(Side side, bool visible)
{
    d->m_iconbutton[side]->setVisible(visible);
    d->m_iconEnabled[side] = visible;
    updateMargins();
    // The margin just changed; on a laid-out field no resize follows to place the button.
    updateButtonPositions();
}

void FancyLineEdit::setButtonToolTip(Side side, const QString &tip)
{
    d->m_iconbutton[side]->setToolTip(tip);
}

void FancyLineEdit::setButtonFocusPolicy(Side side, Qt::FocusPolicy policy)
{
    d->m_iconbutton[side]->setFocusPolicy(policy);
}

void FancyLineEdit::setAutoHideButton(Side side, bool autoHide)
{
    IconButton *button = d->m_iconbutton[side];
    button->setAutoHide(autoHide);
    if (autoHide)
        button->setIconOpacity(text().isEmpty() ? 0.0 : 1.0);
    else
        button->setIconOpacity(1.0);
}

void FancyLineEdit::setFiltering(bool on)
{
    // Also keeps a second call with true from connecting clear twice.
    if (on == d->m_isFiltering)
        return;
    d->m_isFiltering = on;
    // Turning the mode off ends the clearing and the filterChanged signal; pixmap, placeholder and
    // tool tip stay as they were set.
    if (!on) {
        disconnect(this, &FancyLineEdit::rightButtonClicked, this, &QLineEdit::clear);
        return;
    }

    // Text already in the field counts as known, so filterChanged waits for a different text.
    d->m_lastFilterText = text();
    // The theme names run against the layout direction.
    const QString themeName = layoutDirection() == Qt::LeftToRight
            ? QLatin1String("edit-clear-locationbar-rtl")
            : QLatin1String("edit-clear-locationbar-ltr");
    const QIcon icon = QIcon::fromTheme(themeName,
            QIcon::fromTheme(QLatin1String("edit-clear"),
                             ImageCache::icon(QLatin1String(":/core/images/editclear.png"))));

    setButtonPixmap(Right, icon.pixmap(16));
    setButtonVisible(Right, true);
    setPlaceholderText(tr("Filter"));
    setButtonToolTip(Right, tr("Clear text"));
    setAutoHideButton(Right, true);
    connect(this, &FancyLineEdit::rightButtonClicked, this, &QLineEdit::clear);
}

void FancyLineEdit::setHistoryCompleter(const QString &historyKey, bool restoreLastItem)
{
    // The completer can be set once in the field's lifetime; the editingFinished connection below
    // is likewise made once.
    ORB_ASSERT(!d->m_historyCompleter, return);
    d->m_historyCompleter = new HistoryCompleter(historyKey, this);
    if (restoreLastItem)
        setText(d->m_historyCompleter->lastItem());
    QLineEdit::setCompleter(d->m_historyCompleter);

    // Queued, so that a choice the popup writes into the field is what gets stored.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        d->m_historyCompleter->addEntry(text());
    }, Qt::QueuedConnection);
}

void FancyLineEdit::setSpecialCompleter(QCompleter *completer)
{
    ORB_ASSERT(!d->m_historyCompleter, return);
    QLineEdit::setCompleter(completer);
}

void FancyLineEdit::setValidationFunction(const ValidationFunction &fn)
{
    // The stored state is not recomputed here; it stands until the text changes or validate() is
    // called.
    d->m_validationFunction = fn;
}

bool FancyLineEdit::validateByValidator(FancyLineEdit *edit, QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    const QValidator *validator = edit->validator();
    if (!validator)
        return true;
    // Copies, because QValidator::validate() takes both arguments by non-const reference and may
    // change them. Intermediate counts as a failure: with a QIntValidator for 10 to 99, "5" gives
    // false.
    QString text = edit->text();
    int pos = edit->cursorPosition();
    return validator->validate(text, pos) == QValidator::Acceptable;
}

// Runs on each textChanged signal and on direct calls. The order matters: the state is settled
// before validChanged is emitted, and the buttons and afterValidation() come last.
void FancyLineEdit::validate()
{
    const QString t = text();

    // Comparing with the last reported text keeps direct calls, such as those after a colour
    // change, from repeating the signal. It is emitted before validation, so a listener that asks
    // isValid() here gets the result for the previous text.
    if (d->m_isFiltering && t != d->m_lastFilterText) {
        d->m_lastFilterText = t;
        emit filterChanged(t);
    }

    d->m_errorMessage.clear();
    State newState;
    // An empty initial text never matches, so an empty field goes through the validation function.
    // Showing the initial text is a state of its own: isValid() is false, but the error colour is
    // not used.
    if (!d->m_initialText.isEmpty() && t == d->m_initialText) {
        newState = ShowingInitialText;
    } else {
        // An empty function accepts everything rather than crashing.
        const bool ok = !d->m_validationFunction
                || d->m_validationFunction(this, &d->m_errorMessage);
        newState = ok ? Valid : Invalid;
    }
    // Replaces any tool tip set on the field from outside, and removes it when there is no
    // message.
    setToolTip(d->m_errorMessage);

    if (newState != d->m_state || d->m_firstChange) {
        // Moving between Invalid and ShowingInitialText recolours at most and emits nothing, since
        // neither counts as valid.
        const bool validHasChanged = (d->m_state == Valid) != (newState == Valid);
        d->m_state = newState;
        d->m_firstChange = false;
        QPalette p = palette();
        p.setColor(QPalette::Active, QPalette::Text,
                   newState == Invalid ? d->m_errorTextColor : d->m_okTextColor);
        // An empty field is no error to show: else the placeholder follows the text's red.
        p.setColor(QPalette::Active, QPalette::PlaceholderText, d->m_placeholderTextColor);
        setPalette(p);
        if (validHasChanged)
            emit validChanged(newState == Valid);
    }

    // setText() would emit textChanged and re-enter this method. With signals blocked, listeners
    // get no textChanged for the corrected text either; the earlier blocking state is put back
    // afterwards.
    const bool block = blockSignals(true);
    const QString fixedString = correctInput(t);
    if (t != fixedString) {
        const int cursorPos = cursorPosition();
        setText(fixedString);
        // Setting the text moves the cursor to the end, so it is put back, limited to the new
        // length: cursor 5 in a text cut to 3 characters ends at 3.
        setCursorPosition(qMin(cursorPos, fixedString.length()));
    }
    blockSignals(block);

    // Opacity changes only when the text goes from empty to filled or back. Typing "a" shows the
    // buttons and stores "a"; "ab" skips this block; clearing the field hides them and stores the
    // empty text, ready for the next start.
    if (d->m_oldText.isEmpty() || t.isEmpty()) {
        for (IconButton *button : d->m_iconbutton) {
            if (button->hasAutoHide())
                button->setIconOpacity(t.isEmpty() ? 0.0 : 1.0);
        }
        d->m_oldText = t;
    }

    afterValidation(t);
}

bool FancyLineEdit::isValid() const
{
    return d->m_state == Valid;
}

QString FancyLineEdit::errorMessage() const
{
    return d->m_errorMessage;
}

QString FancyLineEdit::initialText() const
{
    return d->m_initialText;
}

void FancyLineEdit::setInitialText(const QString &text)
{
    if (d->m_initialText == text)
        return;
    d->m_initialText = text;
    d->m_firstChange = true;
    // The same text brings no text change, yet the state is now a different one.
    if (this->text() == text)
        validate();
    else
        setText(text);
}

QColor FancyLineEdit::errorColor() const
{
    return d->m_errorTextColor;
}

void FancyLineEdit::setErrorColor(const QColor &color)
{
    d->m_errorTextColor = color;
    // Forces the recolouring even when the state stays the same.
    d->m_firstChange = true;
    validate();
}

QColor FancyLineEdit::okColor() const
{
    return d->m_okTextColor;
}

void FancyLineEdit::setOkColor(const QColor &color)
{
    d->m_okTextColor = color;
    d->m_firstChange = true;
    validate();
}

void FancyLineEdit::resizeEvent(QResizeEvent *e)
{
    CompletingLineEdit::resizeEvent(e);
    updateButtonPositions();
}

void FancyLineEdit::afterValidation(const QString &text)
{
    Q_UNUSED(text)
}

QString FancyLineEdit::correctInput(const QString &text) const
{
    return text;
}

void FancyLineEdit::iconClicked()
{
    // sender() is set only while a signal is being delivered, so this must not be called directly.
    auto button = qobject_cast<IconButton *>(sender());
    int index = -1;
    for (int i = 0; i < 2; ++i) {
        if (d->m_iconbutton[i] == button)
            index = i;
    }
    if (index == -1)
        return;
    const auto side = static_cast<Side>(index);
    if (d->m_menu[side]) {
        showMenu(side);
        return;
    }
    emit buttonClicked(side);
    if (side == Left)
        emit leftButtonClicked();
    else
        emit rightButtonClicked();
}

void FancyLineEdit::showMenu(Side side)
{
    IconButton *button = d->m_iconbutton[side];
    QMenu *menu = d->m_menu[side];
    const QRect screen = button->screen()->availableGeometry();
    const QSize sh = menu->sizeHint();
    const QRect rect = button->rect();
    const bool fitsBelow = button->mapToGlobal(QPoint(0, rect.bottom())).y() + sh.height()
            <= screen.height();
    QPoint pos;
    if (layoutDirection() == Qt::LeftToRight) {
        pos = button->mapToGlobal(fitsBelow ? QPoint(0, rect.bottom())
                                            : QPoint(0, -sh.height()));
    } else {
        pos = button->mapToGlobal(fitsBelow ? QPoint(rect.right(), rect.bottom())
                                            : QPoint(rect.right(), -sh.height()));
        // Lines up the right edges of menu and button for right-to-left layouts.
        pos.rx() -= sh.width();
    }
    // The left limit is applied last, so a menu wider than the screen starts at its left edge.
    pos.setX(qMax(qMin(pos.x(), screen.right() - sh.width()), screen.left()));
    pos.ry() += 1;
    menu->exec(pos);
}

// Text margins are physical while the sides are logical, so right-to-left layouts swap them: the
// Left button then reserves space on the right.
void FancyLineEdit::updateMargins()
{
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const Side realLeft = leftToRight ? Left : Right;
    const Side realRight = leftToRight ? Right : Left;

    auto margin = [this](Side side) {
        if (!d->m_iconEnabled[side])
            return 0;
        // A 16 pixel wide button reserves 24 pixels.
        int width = d->m_iconbutton[side]->sizeHint().width() + 8;
        // That style draws a wide frame into the text margin.
        if (style()->inherits("OxygenStyle"))
            width = qMax(24, width);
        return width;
    };
    setTextMargins(margin(realLeft), 0, margin(realRight), 0);
}

void FancyLineEdit::updateButtonPositions()
{
    // With a 24 pixel margin each button is 28 wide. In a field 200 wide, right() is 199, so the
    // right button covers 172 to 199 and the left one 0 to 27.
    const QRect contentRect = rect();
    for (int i = 0; i < 2; ++i) {
        Side iconPos = static_cast<Side>(i);
        if (layoutDirection() == Qt::RightToLeft)
            iconPos = iconPos == Left ? Right : Left;
        QRect buttonRect = contentRect;
        if (iconPos == Right) {
            const int width = textMargins().right() + 4;
            buttonRect.setLeft(contentRect.right() - width + 1);
        } else {
            const int width = textMargins().left() + 4;
            buttonRect.setRight(contentRect.left() + width - 1);
        }
        d->m_iconbutton[i]->setGeometry(buttonRect);
    }
}

} // namespace Utils
