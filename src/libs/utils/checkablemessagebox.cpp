/*
 * Builds a modal dialog with an icon, a word-wrapped message, a check box and a row of buttons,
 * and runs it for callers through two static functions. The accessors forward to widgets held by
 * the private object, and the button row's clicked signal records which button was pressed. One
 * static function carries the check box state in and out through a bool; the other reads and
 * writes flags in a settings group, so that a question accepted with the box checked is answered
 * without a dialog next time. Both hold the box in a QPointer, because it can be destroyed while
 * exec() runs.
 */
#include "checkablemessagebox.h"

#include "orbassert.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

// The settings group that holds one boolean entry per suppressed question. Under another name,
// choices stored earlier would no longer be found and the questions would come back.
static const char kDoNotAskAgainKey[] = "DoNotAskAgain";

namespace Utils {

class CheckableMessageBoxPrivate
{
public:
    // The widgets are children of q, and the outermost layout is installed on q and takes over the
    // nested layouts and spacers. Qt therefore deletes them all with the dialog, and this object
    // keeps plain pointers without a destructor.
    explicit CheckableMessageBoxPrivate(QDialog *q)
    {
        QSizePolicy sizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

        pixmapLabel = new QLabel(q);
        sizePolicy.setHorizontalStretch(0);
        sizePolicy.setVerticalStretch(0);
        sizePolicy.setHeightForWidth(pixmapLabel->sizePolicy().hasHeightForWidth());
        pixmapLabel->setSizePolicy(sizePolicy);
        // Hidden until a pixmap is set, so that a box without an icon leaves no room for one.
        pixmapLabel->setVisible(false);

        // Takes up the spare height below the icon, which keeps the icon at the top beside a long
        // message.
        auto pixmapSpacer = new QSpacerItem(0, 5, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);

        messageLabel = new QLabel(q);
        // A word-wrapped label could otherwise shrink to a narrow, tall column.
        messageLabel->setMinimumSize(QSize(300, 0));
        messageLabel->setWordWrap(true);
        messageLabel->setOpenExternalLinks(true);
        // Links can be followed by mouse and keyboard, but the text cannot be selected.
        messageLabel->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard
                                              | Qt::LinksAccessibleByMouse);

        auto checkBoxRightSpacer = new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
        auto buttonSpacer = new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Minimum);

        checkBox = new QCheckBox(q);
        // A first caption only; prepare() and information() replace it with their own.
        checkBox->setText(CheckableMessageBox::tr("Do not ask again"));

        buttonBox = new QDialogButtonBox(q);
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);

        auto verticalLayout = new QVBoxLayout();
        verticalLayout->addWidget(pixmapLabel);
        verticalLayout->addItem(pixmapSpacer);

        auto horizontalLayout2 = new QHBoxLayout();
        horizontalLayout2->addLayout(verticalLayout);
        horizontalLayout2->addWidget(messageLabel);

        auto horizontalLayout = new QHBoxLayout();
        horizontalLayout->addWidget(checkBox);
        horizontalLayout->addItem(checkBoxRightSpacer);

        auto verticalLayout2 = new QVBoxLayout(q);
        verticalLayout2->addLayout(horizontalLayout2);
        verticalLayout2->addLayout(horizontalLayout);
        verticalLayout2->addItem(buttonSpacer);
        verticalLayout2->addWidget(buttonBox);
    }

    QLabel *pixmapLabel = nullptr;
    QLabel *messageLabel = nullptr;
    QCheckBox *checkBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    // The last button clicked. It stays null when the dialog is closed by Escape or from the
    // window frame, since neither clicks a button.
    QAbstractButton *clickedButton = nullptr;
};

CheckableMessageBox::CheckableMessageBox(QWidget *parent)
    : QDialog(parent), d(new CheckableMessageBoxPrivate(this))
{
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // accepted() and rejected() tell only the kind of answer: Ok and Yes both end in accepted().
    // The button itself is kept so that the static functions can return exactly what was pressed.
    connect(d->buttonBox, &QDialogButtonBox::clicked,
            this, [this](QAbstractButton *b) { d->clickedButton = b; });
}

CheckableMessageBox::~CheckableMessageBox()
{
    // Frees only the holder of the pointers; the widgets are deleted afterwards as children of the
    // dialog.
    delete d;
}

// NoButton stands for a dialog that has not been answered yet as well as for one closed without a
// click.
QDialogButtonBox::StandardButton CheckableMessageBox::clickedStandardButton() const
{
    if (d->clickedButton)
        return d->buttonBox->standardButton(d->clickedButton);
    return QDialogButtonBox::NoButton;
}

QString CheckableMessageBox::text() const
{
    return d->messageLabel->text();
}

void CheckableMessageBox::setText(const QString &t)
{
    d->messageLabel->setText(t);
}

Qt::TextFormat CheckableMessageBox::textFormat() const
{
    return d->messageLabel->textFormat();
}

void CheckableMessageBox::setTextFormat(Qt::TextFormat format)
{
    d->messageLabel->setTextFormat(format);
}

QPixmap CheckableMessageBox::iconPixmap() const
{
    return d->pixmapLabel->pixmap(Qt::ReturnByValue);
}

void CheckableMessageBox::setIconPixmap(const QPixmap &p)
{
    d->pixmapLabel->setPixmap(p);
    // A null pixmap hides the label again, so an icon can also be taken away.
    d->pixmapLabel->setVisible(!p.isNull());
}

bool CheckableMessageBox::isChecked() const
{
    return d->checkBox->isChecked();
}

void CheckableMessageBox::setChecked(bool s)
{
    d->checkBox->setChecked(s);
}

QString CheckableMessageBox::checkBoxText() const
{
    return d->checkBox->text();
}

void CheckableMessageBox::setCheckBoxText(const QString &t)
{
    d->checkBox->setText(t);
}

void CheckableMessageBox::setCheckBoxVisible(bool v)
{
    d->checkBox->setVisible(v);
}

QDialogButtonBox::StandardButtons CheckableMessageBox::standardButtons() const
{
    return d->buttonBox->standardButtons();
}

// Replaces the whole row and deletes the previous standard buttons. Pointers from button() and a
// default chosen earlier are lost, so this has to come before setDefaultButton().
void CheckableMessageBox::setStandardButtons(QDialogButtonBox::StandardButtons s)
{
    d->buttonBox->setStandardButtons(s);
}

QPushButton *CheckableMessageBox::button(QDialogButtonBox::StandardButton b) const
{
    return d->buttonBox->button(b);
}

// Nothing is stored for this: the buttons themselves are searched for the one flagged as default.
// The cast skips buttons that are not push buttons, as only those can be a default.
QDialogButtonBox::StandardButton CheckableMessageBox::defaultButton() const
{
    const QList<QAbstractButton *> buttons = d->buttonBox->buttons();
    for (QAbstractButton *b : buttons) {
        if (auto pb = qobject_cast<QPushButton *>(b)) {
            if (pb->isDefault())
                return d->buttonBox->standardButton(pb);
        }
    }
    return QDialogButtonBox::NoButton;
}

// A button that is not in the row is ignored. This also covers NoButton, the default of
// information(), and leaves the choice to Qt.
void CheckableMessageBox::setDefaultButton(QDialogButtonBox::StandardButton s)
{
    if (QPushButton *b = d->buttonBox->button(s)) {
        b->setDefault(true);
        // Being the default makes Enter press the button; with the focus on it, Space presses it
        // too instead of toggling the check box.
        b->setFocus(Qt::OtherFocusReason);
    }
}

// Sets up a fresh box for a question remembered in the settings. The check box starts clear,
// because a question that is already suppressed does not get this far.
static void prepare(CheckableMessageBox &box, const QString &title, const QString &text,
                    QDialogButtonBox::StandardButtons buttons,
                    QDialogButtonBox::StandardButton defaultButton, bool information)
{
    box.setWindowTitle(title);
    const QMessageBox::Icon icon = information ? QMessageBox::Information : QMessageBox::Question;
    box.setIconPixmap(QMessageBox::standardIcon(icon));
    box.setText(text);
    box.setCheckBoxVisible(true);
    box.setCheckBoxText(information ? CheckableMessageBox::doNotShowAgainText()
                                    : CheckableMessageBox::doNotAskAgainText());
    box.setChecked(false);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
}

// The box runs its own event loop, in which its parent may be destroyed and
// take the box with it; false then.
static bool execGuarded(const QPointer<CheckableMessageBox> &box)
{
    box->exec();
    // The reference is to the caller's own QPointer, which Qt clears when the dialog is destroyed.
    // After false the caller must neither read nor delete the box.
    return !box.isNull();
}

// The bool gives the check box its first state and receives the last one, however the dialog is
// closed. It is left as it was only when the box is destroyed during exec().
QDialogButtonBox::StandardButton
CheckableMessageBox::information(QWidget *parent, const QString &title, const QString &text,
                                 const QString &checkBoxText, bool *checkBoxSetting,
                                 QDialogButtonBox::StandardButtons buttons,
                                 QDialogButtonBox::StandardButton defaultButton)
{
    QPointer<CheckableMessageBox> box = new CheckableMessageBox(parent);
    box->setWindowTitle(title);
    box->setIconPixmap(QMessageBox::standardIcon(QMessageBox::Information));
    box->setText(text);
    box->setCheckBoxText(checkBoxText);
    box->setChecked(*checkBoxSetting);
    box->setStandardButtons(buttons);
    box->setDefaultButton(defaultButton);
    if (!execGuarded(box))
        return QDialogButtonBox::NoButton;
    *checkBoxSetting = box->isChecked();
    const QDialogButtonBox::StandardButton clicked = box->clickedStandardButton();
    // Deleted by hand, since a box with a parent would otherwise stay until the parent goes.
    delete box;
    return clicked;
}

// A suppressed question returns acceptButton at once. With the default buttons, Yes with the box
// checked is stored and the next call returns Yes without a dialog, while No with the box checked
// is asked again. The settings object is used once more after the event loop, so it must live that
// long.
QDialogButtonBox::StandardButton
CheckableMessageBox::askUnlessSuppressed(QWidget *parent, const QString &title,
                                         const QString &text, QSettings *settings,
                                         const QString &settingsSubKey,
                                         QDialogButtonBox::StandardButtons buttons,
                                         QDialogButtonBox::StandardButton defaultButton,
                                         QDialogButtonBox::StandardButton acceptButton)
{
    if (!shouldAsk(settings, settingsSubKey))
        return acceptButton;

    QPointer<CheckableMessageBox> box = new CheckableMessageBox(parent);
    prepare(*box, title, text, buttons, defaultButton, false);
    if (!execGuarded(box))
        return QDialogButtonBox::NoButton;
    const QDialogButtonBox::StandardButton clicked = box->clickedStandardButton();
    const bool checked = box->isChecked();
    delete box;
    // A later suppressed call can only return acceptButton, so only that answer may be stored;
    // remembering a No would turn it into a Yes.
    if (checked && clicked == acceptButton)
        suppressQuestion(settings, settingsSubKey);
    return clicked;
}

// A missing entry reads as false and so means that the question is asked.
bool CheckableMessageBox::shouldAsk(QSettings *settings, const QString &settingsSubKey)
{
    ORB_ASSERT(settings, return true);
    // The group prefixes all later keys on this shared object until endGroup(), so no return may
    // come between the two. The key "x" is read as "DoNotAskAgain/x".
    settings->beginGroup(QLatin1String(kDoNotAskAgainKey));
    const bool suppressed = settings->value(settingsSubKey, false).toBool();
    settings->endGroup();
    return !suppressed;
}

void CheckableMessageBox::suppressQuestion(QSettings *settings, const QString &settingsSubKey)
{
    // Without settings nothing is remembered, and the question is asked again next time.
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kDoNotAskAgainKey));
    settings->setValue(settingsSubKey, true);
    settings->endGroup();
}

void CheckableMessageBox::resetSuppressedQuestions(QSettings *settings)
{
    ORB_ASSERT(settings, return);
    settings->beginGroup(QLatin1String(kDoNotAskAgainKey));
    // Removes everything in the open group. Without the group opened first, the same call would
    // clear all settings.
    settings->remove(QString());
    settings->endGroup();
}

// Looks for a true value and not just for an entry, because a question stored as false is still
// asked.
bool CheckableMessageBox::anyQuestionSuppressed(QSettings *settings)
{
    ORB_ASSERT(settings, return false);
    bool hasSuppressed = false;
    settings->beginGroup(QLatin1String(kDoNotAskAgainKey));
    const QStringList keys = settings->childKeys();
    for (const QString &subKey : keys) {
        if (settings->value(subKey, false).toBool()) {
            hasSuppressed = true;
            // Leaves the loop rather than the function, so that endGroup() still runs.
            break;
        }
    }
    settings->endGroup();
    return hasSuppressed;
}

// The ampersand makes the next letter the keyboard shortcut of the check box. The context is the
// full class name, the same one that tr() uses for this class.
QString CheckableMessageBox::doNotAskAgainText()
{
    return QApplication::translate("Utils::CheckableMessageBox", "Do not &ask again");
}

QString CheckableMessageBox::doNotShowAgainText()
{
    return QApplication::translate("Utils::CheckableMessageBox", "Do not &show again");
}

} // namespace Utils
