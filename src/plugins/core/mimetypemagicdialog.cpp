/*
 * Lets the user enter or edit one MIME magic rule together with its priority. fillFromMagicData()
 * loads an existing rule into the form, and buildRule() turns the fields back into a rule, both
 * for the check on OK and for resultMagicData(). The group box switches range and priority between
 * recommended values and the user's own, which are kept in members while it is checked. Results
 * are read from the live widgets, not from a copy made on acceptance.
 */
#include "mimetypemagicdialog.h"

#include "icore.h"

#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

using Utils::Internal::MimeMagicRule;

namespace Core::Internal {

MagicData::MagicData()
    : rule(MimeMagicRule::String, QByteArray(" "), 0, 0)
{
}

MagicData::MagicData(const MimeMagicRule &rule, int priority)
    : rule(rule)
    , priority(priority)
{
}

bool MagicData::operator==(const MagicData &other) const
{
    return priority == other.priority && rule == other.rule;
}

// Returns the mask text for the form, leaving out a string mask that lets every bit through. The
// first two characters, the 0x prefix, are skipped before decoding: 0xffff becomes two ff bytes
// and is shown as empty, while 0xff00 fails on its second byte and is returned whole. Masks of
// other rule types are returned unchanged.
QByteArray MagicData::maskForDisplay(const MimeMagicRule &rule)
{
    const QByteArray mask = rule.mask();
    if (rule.type() != MimeMagicRule::String)
        return mask;
    const QByteArray bytes = QByteArray::fromHex(mask.mid(2));
    for (const char c : bytes) {
        // Where char is signed, an ff byte reads as -1 and would not equal 0xff without the cast.
        if (uchar(c) != 0xff)
            return mask;
    }
    return QByteArray();
}

MimeTypeMagicDialog::MimeTypeMagicDialog(QWidget *parent)
    : QDialog(parent)
{
    // Has to come first, as the connections below use the widgets it creates. It also means that
    // checking the group box during construction does not reach onUseRecommendedToggled().
    buildForm();
    setWindowTitle(tr("Add Magic Header"));

    connect(m_useRecommendedGroupBox, &QGroupBox::toggled,
            this, &MimeTypeMagicDialog::onUseRecommendedToggled);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MimeTypeMagicDialog::acceptIfValid);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_informationLabel, &QLabel::linkActivated, this, [](const QString &link) {
        QDesktopServices::openUrl(QUrl(link));
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // fillFromMagicData() does not set it off. The values are applied again because the
    // recommended range end depends on the type.
    connect(m_typeSelector, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (m_useRecommendedGroupBox->isChecked())
            applyRecommendedValues();
    });
    m_valueLineEdit->setFocus();
}

static QLabel *newLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

static QSpinBox *newSpinBox(const QString &objectName, int minimum, int maximum, QWidget *parent)
{
    auto spinBox = new QSpinBox(parent);
    spinBox->setObjectName(objectName);
    spinBox->setRange(minimum, maximum);
    return spinBox;
}

void MimeTypeMagicDialog::buildForm()
{
    resize(582, 419);
    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));

    const QString standardUrl = QLatin1String("https://www.freedesktop.org/wiki/Software/shared-mime-info/");
    // The text holds %1 twice, as link target and as link text, and a single arg() call replaces
    // both.
    m_informationLabel = newLabel(
        QLatin1String("informationLabel"),
        tr("<p>MIME magic data is interpreted as the Shared MIME-info Database "
           "defines it, published at <a href=\"%1\">%1</a>.<hr/></p>").arg(standardUrl),
        this);
    m_informationLabel->setWordWrap(true);
    m_informationLabel->setTextFormat(Qt::RichText);
    verticalLayout->addWidget(m_informationLabel);

    auto gridLayout = new QGridLayout;
    gridLayout->setObjectName(QLatin1String("gridLayout"));
    gridLayout->addWidget(newLabel(QLatin1String("valueLabel"), tr("Value:"), this), 0, 0);
    m_valueLineEdit = new QLineEdit(this);
    m_valueLineEdit->setObjectName(QLatin1String("valueLineEdit"));
    gridLayout->addWidget(m_valueLineEdit, 0, 1);
    gridLayout->addWidget(newLabel(QLatin1String("typeLabel"), tr("Type:"), this), 1, 0);
    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    m_typeSelector = new QComboBox(this);
    m_typeSelector->setObjectName(QLatin1String("typeSelector"));
    // Entry i stands for rule type i + 1.
    m_typeSelector->addItems({tr("String"), tr("RegExp"), tr("Host16"), tr("Host32"),
                              tr("Big16"), tr("Big32"), tr("Little16"), tr("Little32"),
                              tr("Byte")});
    horizontalLayout->addWidget(m_typeSelector);
    horizontalLayout->addStretch();
    gridLayout->addLayout(horizontalLayout, 1, 1);
    gridLayout->addWidget(newLabel(QLatin1String("maskLabel"), tr("Mask:"), this), 2, 0);
    m_maskLineEdit = new QLineEdit(this);
    m_maskLineEdit->setObjectName(QLatin1String("maskLineEdit"));
    gridLayout->addWidget(m_maskLineEdit, 2, 1);
    verticalLayout->addLayout(gridLayout);

    m_useRecommendedGroupBox = new QGroupBox(tr("Use Recommended"), this);
    m_useRecommendedGroupBox->setObjectName(QLatin1String("useRecommendedGroupBox"));
    m_useRecommendedGroupBox->setCheckable(true);
    m_useRecommendedGroupBox->setChecked(true);
    auto gridLayout2 = new QGridLayout(m_useRecommendedGroupBox);
    gridLayout2->setObjectName(QLatin1String("gridLayout_2"));
    auto gridLayout3 = new QGridLayout;
    gridLayout3->setObjectName(QLatin1String("gridLayout_3"));
    QWidget *box = m_useRecommendedGroupBox;
    m_startRangeLabel = newLabel(QLatin1String("startRangeLabel"), tr("Range start:"), box);
    m_startRangeSpinBox = newSpinBox(QLatin1String("startRangeSpinBox"), 0, 9999, box);
    m_endRangeLabel = newLabel(QLatin1String("endRangeLabel"), tr("Range end:"), box);
    m_endRangeSpinBox = newSpinBox(QLatin1String("endRangeSpinBox"), 0, 9999, box);
    m_priorityLabel = newLabel(QLatin1String("priorityLabel"), tr("Priority:"), box);
    m_prioritySpinBox = newSpinBox(QLatin1String("prioritySpinBox"), 1, 99, box);
    // Same value as in applyRecommendedValues(). With both range boxes starting at their minimum
    // of 0, the new form already shows the recommended values for its first type, String.
    m_prioritySpinBox->setValue(50);
    gridLayout3->addWidget(m_startRangeLabel, 0, 0);
    gridLayout3->addWidget(m_startRangeSpinBox, 0, 1);
    gridLayout3->addWidget(m_endRangeLabel, 1, 0);
    gridLayout3->addWidget(m_endRangeSpinBox, 1, 1);
    gridLayout3->addWidget(m_priorityLabel, 2, 0);
    gridLayout3->addWidget(m_prioritySpinBox, 2, 1);
    gridLayout2->addLayout(gridLayout3, 0, 0);
    m_noteLabel = newLabel(QLatin1String("noteLabel"),
                           tr("<i>Note: Wide range values might impact Orbelin's performance "
                              "when opening files.</i>"),
                           box);
    m_noteLabel->setTextFormat(Qt::RichText);
    gridLayout2->addWidget(m_noteLabel, 1, 0);
    // The toggled signal is not connected yet, so the initial state is set by hand. All seven
    // widgets must exist by now.
    setRangeWidgetsEnabled(false);
    verticalLayout->addWidget(m_useRecommendedGroupBox);
    verticalLayout->addStretch();

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QLatin1String("buttonBox"));
    verticalLayout->addWidget(m_buttonBox);
}

// A checked QGroupBox enables its children, but here checked means that the recommended values are
// fixed. The widgets are therefore switched one by one, opposite to the box.
void MimeTypeMagicDialog::setRangeWidgetsEnabled(bool enabled)
{
    const QList<QWidget *> widgets{m_startRangeLabel, m_startRangeSpinBox, m_endRangeLabel,
                                   m_endRangeSpinBox, m_priorityLabel, m_prioritySpinBox,
                                   m_noteLabel};
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

void MimeTypeMagicDialog::applyRecommendedValues()
{
    m_startRangeSpinBox->setValue(0);
    // Index 1 is RegExp, which gets the range 0 to 200. The other types get 0 to 0.
    m_endRangeSpinBox->setValue(m_typeSelector->currentIndex() == 1 ? 200 : 0);
    m_prioritySpinBox->setValue(50);
}

void MimeTypeMagicDialog::onUseRecommendedToggled(bool checked)
{
    if (checked) {
        // Saved before applyRecommendedValues() overwrites the three boxes. With String selected
        // and 4, 60 and 80 entered, checking the box shows 0, 0 and 50, and unchecking it brings
        // 4, 60 and 80 back.
        m_customRangeStart = m_startRangeSpinBox->value();
        m_customRangeEnd = m_endRangeSpinBox->value();
        m_customPriority = m_prioritySpinBox->value();
        applyRecommendedValues();
    } else {
        m_startRangeSpinBox->setValue(m_customRangeStart);
        m_endRangeSpinBox->setValue(m_customRangeEnd);
        m_prioritySpinBox->setValue(m_customPriority);
    }
    setRangeWidgetsEnabled(!checked);
}

// Builds a rule from the current fields without changing the dialog, so it can be called
// repeatedly. The caller has to test the result with isValid(), since bad input still gives a rule
// object.
MimeMagicRule MimeTypeMagicDialog::buildRule(QString *errorMessage) const
{
    const int i = m_typeSelector->currentIndex();
    ORB_CHECK(i < Utils::Internal::MimeMagicRule::Byte);
    // No current entry (-1) gives the invalid type as well.
    const MimeMagicRule::Type type = i < MimeMagicRule::Byte ? MimeMagicRule::Type(i + 1)
                                                            : MimeMagicRule::Invalid;
    // The value goes out as UTF-8 and the mask as Latin-1, and fillFromMagicData() decodes them
    // the same way. Change both places together.
    MimeMagicRule rule(type, m_valueLineEdit->text().toUtf8(), m_startRangeSpinBox->value(),
                       m_endRangeSpinBox->value(), m_maskLineEdit->text().toLatin1(), errorMessage);
    // Runs after the rule is constructed, so this text replaces any message the constructor left.
    // The pointer may be null, as callers need not ask for a message.
    if (type == MimeMagicRule::Invalid && errorMessage)
        *errorMessage = tr("Internal error: Type is invalid");
    return rule;
}

// Closes the dialog only for a valid rule. Otherwise it stays open with the input intact, so the
// user can correct it after reading the message.
void MimeTypeMagicDialog::acceptIfValid()
{
    QString errorMessage;
    const MimeMagicRule rule = buildRule(&errorMessage);
    if (rule.isValid()) {
        accept();
        return;
    }
    // The message quotes what was typed.
    Utils::showPlainMessageBox(QMessageBox::Critical, ICore::dialogParent(), tr("Error"),
                               errorMessage);
}

void MimeTypeMagicDialog::fillFromMagicData(const MagicData &data)
{
    m_valueLineEdit->setText(QString::fromUtf8(data.rule.value()));
    // Reverses the i + 1 mapping in buildRule(): type 1 selects entry 0. An invalid type, 0, gives
    // -1, which clears the selection.
    m_typeSelector->setCurrentIndex(int(data.rule.type()) - 1);
    m_maskLineEdit->setText(QString::fromLatin1(MagicData::maskForDisplay(data.rule)));
    // Must come before the spin boxes are set. Unchecking runs onUseRecommendedToggled(), which
    // writes the stored custom values into them and would overwrite the loaded ones.
    m_useRecommendedGroupBox->setChecked(false);
    m_startRangeSpinBox->setValue(data.rule.startPos());
    m_endRangeSpinBox->setValue(data.rule.endPos());
    m_prioritySpinBox->setValue(data.priority);
}

MagicData MimeTypeMagicDialog::resultMagicData() const
{
    // Builds the rule afresh and asks for no error text. It has passed the validity check only if
    // the dialog was accepted and the fields are unchanged since.
    return MagicData(buildRule(), m_prioritySpinBox->value());
}

} // namespace Core::Internal
