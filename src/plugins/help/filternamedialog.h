#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLineEdit;
QT_END_NAMESPACE

namespace Help::Internal {

// Asks for the name of a new help filter; OK stays disabled while the name is empty.
class FilterNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FilterNameDialog(QWidget *parent = nullptr);

    // The name as typed, spaces included.
    QString filterName() const;

private slots:
    void updateOkButton();

private:
    QLineEdit *m_lineEdit = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

} // namespace Help::Internal
