/*
 * Declares a modal message box that can be used in two ways. The static functions build, run and
 * delete a box themselves and return the button pressed; an instance can also be set up through
 * its properties, run with exec() and then asked for the button and the check box state. The
 * settings functions work on one common group, so what askUnlessSuppressed() stores can be queried
 * and reset for all questions together.
 */
#pragma once

#include "utils_global.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>

// Qt can be built inside a namespace of its own; without these macros the declaration would then
// name a different class.
QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Utils {

class CheckableMessageBoxPrivate;

// A message box with a check box; also remembers questions the user asked
// not to see again, in the settings group "DoNotAskAgain".
class ORBELIN_UTILS_EXPORT CheckableMessageBox : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QPixmap iconPixmap READ iconPixmap WRITE setIconPixmap)
    Q_PROPERTY(bool isChecked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString checkBoxText READ checkBoxText WRITE setCheckBoxText)
    Q_PROPERTY(QDialogButtonBox::StandardButtons buttons READ standardButtons WRITE setStandardButtons)
    Q_PROPERTY(QDialogButtonBox::StandardButton defaultButton READ defaultButton WRITE setDefaultButton)

public:
    // Starts with OK and Cancel, no icon and a visible, unchecked check box.
    explicit CheckableMessageBox(QWidget *parent = nullptr);
    ~CheckableMessageBox() override;

    // checkBoxSetting is read and written, so it must not be null. NoButton is returned when the
    // box is closed without a click or destroyed while it is open.
    static QDialogButtonBox::StandardButton
        information(QWidget *parent,
                    const QString &title,
                    const QString &text,
                    const QString &checkBoxText,
                    bool *checkBoxSetting,
                    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);

    // acceptButton is both the answer given for a suppressed question and the only answer that can
    // suppress it, so it should be one of the buttons shown.
    static QDialogButtonBox::StandardButton
        askUnlessSuppressed(QWidget *parent,
                            const QString &title,
                            const QString &text,
                            QSettings *settings,
                            const QString &settingsSubKey,
                            QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Yes | QDialogButtonBox::No,
                            QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::No,
                            QDialogButtonBox::StandardButton acceptButton = QDialogButtonBox::Yes);

    QString text() const;
    void setText(const QString &);
    // Qt::PlainText for a text that carries names.
    Qt::TextFormat textFormat() const;
    // Without this call the label decides by itself whether the text is rich text.
    void setTextFormat(Qt::TextFormat format);

    bool isChecked() const;
    void setChecked(bool s);

    QString checkBoxText() const;
    void setCheckBoxText(const QString &);

    // A hidden check box keeps its state, and isChecked() still reports it.
    void setCheckBoxVisible(bool);

    QDialogButtonBox::StandardButtons standardButtons() const;
    void setStandardButtons(QDialogButtonBox::StandardButtons s);
    // Belongs to the dialog and is valid until setStandardButtons() replaces the row; null when
    // the button is not shown.
    QPushButton *button(QDialogButtonBox::StandardButton b) const;

    QDialogButtonBox::StandardButton defaultButton() const;
    // Takes effect only for a button that is already in the row.
    void setDefaultButton(QDialogButtonBox::StandardButton s);

    QPixmap iconPixmap() const;
    void setIconPixmap(const QPixmap &p);

    // Of use after exec().
    QDialogButtonBox::StandardButton clickedStandardButton() const;

    // settingsSubKey names the question and must be the same here as in suppressQuestion().
    static bool shouldAsk(QSettings *settings, const QString &settingsSubKey);
    static void suppressQuestion(QSettings *settings, const QString &settingsSubKey);
    static void resetSuppressedQuestions(QSettings *settings);
    static bool anyQuestionSuppressed(QSettings *settings);

    static QString doNotAskAgainText();
    static QString doNotShowAgainText();

private:
    // Owned, and deleted by the destructor.
    CheckableMessageBoxPrivate *d;
};

} // namespace Utils
