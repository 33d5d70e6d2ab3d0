#include "debuggerdialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Debugger::Internal {

// Base 16 takes an optional "0x" and refuses a minus sign, so no negative
// number wraps round to a huge address.
static quint64 readAddress(const QString &text, bool *ok)
{
    return text.toULongLong(ok, 16);
}

AddressDialog::AddressDialog(QWidget *parent)
    : QDialog(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_box(new QDialogButtonBox(this))
{
    setWindowTitle(tr("Select Start Address"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_lineEdit->setObjectName(QLatin1String("addressLineEdit"));
    m_box->setObjectName(QLatin1String("buttonBox"));
    m_box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto hLayout = new QHBoxLayout;
    hLayout->addWidget(new QLabel(tr("Enter an address:") + QLatin1Char(' '), this));
    hLayout->addWidget(m_lineEdit);

    auto vLayout = new QVBoxLayout(this);
    vLayout->addLayout(hLayout);
    vLayout->addWidget(m_box);

    connect(m_lineEdit, &QLineEdit::returnPressed, this, &AddressDialog::accept);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &AddressDialog::textChanged);
    connect(m_box, &QDialogButtonBox::accepted, this, &AddressDialog::accept);
    connect(m_box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setOkButtonEnabled(false);
}

bool AddressDialog::isOkButtonEnabled() const
{
    return m_box->button(QDialogButtonBox::Ok)->isEnabled();
}

void AddressDialog::setOkButtonEnabled(bool enabled)
{
    m_box->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

void AddressDialog::setAddress(quint64 address)
{
    m_lineEdit->setText(QLatin1String("0x") + QString::number(address, 16));
}

quint64 AddressDialog::address() const
{
    bool ok = false;
    const quint64 value = readAddress(m_lineEdit->text(), &ok);
    return ok ? value : 0;
}

bool AddressDialog::isValid() const
{
    bool ok = false;
    readAddress(m_lineEdit->text(), &ok);
    return ok;
}

void AddressDialog::textChanged()
{
    setOkButtonEnabled(isValid());
}

void AddressDialog::accept()
{
    if (isOkButtonEnabled())
        QDialog::accept();
}

} // namespace Debugger::Internal
