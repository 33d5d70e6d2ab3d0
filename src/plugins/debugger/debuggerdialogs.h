#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLineEdit;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Asks for a memory address, typed in hexadecimal with or without "0x".
// Only a text that reads as an unsigned 64-bit number can be accepted.
class AddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddressDialog(QWidget *parent = nullptr);

    void setAddress(quint64 address);
    // 0 while the text is not a valid address.
    quint64 address() const;

    Q_INVOKABLE void textChanged();

    // Refuses to close while OK is disabled, so Return cannot slip past it.
    void accept() override;

private:
    bool isValid() const;
    bool isOkButtonEnabled() const;
    void setOkButtonEnabled(bool enabled);

    QLineEdit *m_lineEdit;
    QDialogButtonBox *m_box;
};

} // namespace Debugger::Internal
