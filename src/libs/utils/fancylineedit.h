#pragma once

#include "utils_global.h"

#include "completinglineedit.h"
#include "iconbutton.h"

#include <functional>

QT_BEGIN_NAMESPACE
class QCompleter;
class QMenu;
QT_END_NAMESPACE

namespace Utils {

class FancyLineEditPrivate;

// A line edit with optional icon buttons at both ends, a filter mode, a
// validation function that colours the text and a settings-backed history.
class ORBELIN_UTILS_EXPORT FancyLineEdit : public CompletingLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString initialText READ initialText WRITE setInitialText DESIGNABLE true)
    Q_PROPERTY(QColor errorColor READ errorColor WRITE setErrorColor DESIGNABLE true)
    Q_PROPERTY(QColor okColor READ okColor WRITE setOkColor DESIGNABLE true)

public:
    enum Side { Left = 0, Right = 1 };
    Q_ENUM(Side)

    enum State { Invalid, ShowingInitialText, Valid };

    using ValidationFunction = std::function<bool(FancyLineEdit *, QString *)>;

    explicit FancyLineEdit(QWidget *parent = nullptr);
    ~FancyLineEdit() override;

    IconButton *button(Side side) const;
    void setButtonPixmap(Side side, const QPixmap &pixmap);
    void setButtonMenu(Side side, QMenu *menu);
    void setButtonVisible(Side side, bool visible);
    void setButtonToolTip(Side side, const QString &tip);
    void setButtonFocusPolicy(Side side, Qt::FocusPolicy policy);
    void setAutoHideButton(Side side, bool autoHide);

    void setFiltering(bool on);

    // Allowed once; the last entered line comes back when restoreLastItem is set.
    void setHistoryCompleter(const QString &historyKey, bool restoreLastItem = false);
    // Refused while a history completer is attached.
    void setSpecialCompleter(QCompleter *completer);

    void setValidationFunction(const ValidationFunction &fn);
    static bool validateByValidator(FancyLineEdit *edit, QString *errorMessage);

    // Public so owners re-validate when what their function depends on changes.
    void validate();
    bool isValid() const;
    QString errorMessage() const;

    QString initialText() const;
    void setInitialText(const QString &text);
    QColor errorColor() const;
    void setErrorColor(const QColor &color);
    QColor okColor() const;
    void setOkColor(const QColor &color);

signals:
    void buttonClicked(Utils::FancyLineEdit::Side side);
    void leftButtonClicked();
    void rightButtonClicked();
    void filterChanged(const QString &);
    void validChanged(bool validState);
    void validReturnPressed();

protected:
    void resizeEvent(QResizeEvent *e) override;

    virtual void afterValidation(const QString &text);
    virtual QString correctInput(const QString &text) const;

private:
    void iconClicked();
    void updateMargins();
    void updateButtonPositions();
    void showMenu(Side side);

    FancyLineEditPrivate *d;
};

} // namespace Utils
