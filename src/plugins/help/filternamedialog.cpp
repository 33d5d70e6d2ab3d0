/*
 * Asks for the name of a filter in a small modal dialog built in code. The OK button follows the
 * text field, so the dialog cannot be accepted through it while the field is empty. A caller runs
 * the dialog and, once it is accepted, reads filterName().
 */
#include "filternamedialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace Help::Internal {

// Looks the texts up in the translation context "FilterNameDialogClass"; tr() would search under
// the class's own name and miss translations stored there.
static QString formText(const char *text)
{
    return QCoreApplication::translate("FilterNameDialogClass", text);
}

FilterNameDialog::FilterNameDialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("FilterNameDialogClass"));
    setModal(true);
    resize(312, 95);
    setWindowTitle(formText("Add Filter Name"));

    auto gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QLatin1String("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    auto label = new QLabel(formText("Filter Name:"), this);
    label->setObjectName(QLatin1String("label"));
    gridLayout->addWidget(label, 0, 0);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QLatin1String("lineEdit"));
    // The grid has three columns: the field spans the last two and the separator all three.
    gridLayout->addWidget(m_lineEdit, 0, 1, 1, 2);

    auto line = new QFrame(this);
    line->setObjectName(QLatin1String("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 1, 0, 1, 3);

    // The stretching spacer fills the first two columns and pushes the buttons to the right.
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum),
                        2, 0, 1, 2);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                       Qt::Horizontal, this);
    m_buttonBox->setObjectName(QLatin1String("buttonBox"));
    gridLayout->addWidget(m_buttonBox, 2, 2);

    connect(m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked,
            this, &QDialog::accept);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FilterNameDialog::updateOkButton);
    // textChanged is emitted only on a change, so the empty field at the start needs this direct
    // call to disable OK.
    updateOkButton();
}

// Returns the text as typed, without trimming, even if the dialog was cancelled.
QString FilterNameDialog::filterName() const
{
    return m_lineEdit->text();
}

void FilterNameDialog::updateOkButton()
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!m_lineEdit->text().isEmpty());
}

} // namespace Help::Internal
