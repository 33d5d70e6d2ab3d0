#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace TextEditor {

class ICodeStylePreferences;
class ICodeStylePreferencesFactory;

namespace Internal {

// Edits a copy of one code style with the language's form; it never writes
// to the code style it was opened on.
class CodeStyleDialog : public QDialog
{
    Q_OBJECT

public:
    CodeStyleDialog(ICodeStylePreferencesFactory *factory, ICodeStylePreferences *codeStyle,
                    QWidget *parent = nullptr);
    ~CodeStyleDialog() override;

    ICodeStylePreferences *codeStyle() const;

private slots:
    void slotCopyClicked();
    void slotDisplayNameChanged();

private:
    ICodeStylePreferences *m_codeStyle;
    QLineEdit *m_lineEdit;
    QDialogButtonBox *m_buttons;
    QLabel *m_warningLabel = nullptr;
    QPushButton *m_copyButton = nullptr;
    QString m_originalDisplayName;
};

} // namespace Internal
} // namespace TextEditor
