/*
 * Converts between the text of a line edit and the integer in a QVariant. Base, sign and size live
 * in the validator alone, so typing is checked under the same settings that modelData() and
 * setModelData() convert with.
 */
#include "integerwatchlineedit.h"

#include "integervalidator.h"

#include <utils/orbassert.h>

#include <QDebug>

namespace Debugger::Internal {

IntegerWatchLineEdit::IntegerWatchLineEdit(QWidget *parent)
    : WatchLineEdit(parent)
    , m_validator(new IntegerValidator(this))
{
    setValidator(m_validator);
}

int IntegerWatchLineEdit::base() const
{
    return m_validator->base();
}

void IntegerWatchLineEdit::setBase(int b)
{
    // Base 0 is turned away: Qt's conversions would then guess the base from the prefix, and the
    // validator would accept no digit.
    ORB_ASSERT(b, return);
    m_validator->setBase(b);
}

bool IntegerWatchLineEdit::isSigned() const
{
    return m_validator->isSigned();
}

void IntegerWatchLineEdit::setSigned(bool on)
{
    m_validator->setSigned(on);
}

bool IntegerWatchLineEdit::isBigInt() const
{
    return m_validator->isBigInt();
}

void IntegerWatchLineEdit::setBigInt(bool on)
{
    m_validator->setBigInt(on);
}

// QString::number writes a negative number outside base 10 as its two's
// complement; the edit shows a minus sign and the magnitude instead.
static QString signedText(qint64 value, int base)
{
    if (value >= 0)
        return QString::number(value, base);
    // Subtracting as unsigned also holds for the smallest qint64, whose magnitude does not fit a
    // qint64. In base 16, -255 becomes "-ff".
    return QLatin1Char('-') + QString::number(quint64(0) - quint64(value), base);
}

QVariant IntegerWatchLineEdit::modelData() const
{
    // Too large for 64 bits: the engine gets the digits as they stand.
    if (isBigInt())
        return QVariant(text());

    // Empty or overflowing text gives an invalid QVariant, not 0.
    bool ok = false;
    if (isSigned()) {
        const qint64 value = text().toLongLong(&ok, base());
        return ok ? QVariant(value) : QVariant();
    }
    const quint64 value = text().toULongLong(&ok, base());
    return ok ? QVariant(value) : QVariant();
}

void IntegerWatchLineEdit::setModelData(const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::LongLong:
        // The sign mode follows the value's type and is set before the text, so that the validator
        // judges the new text under the right mode. Strings leave the mode as it was.
        setSigned(true);
        setText(signedText(value.toLongLong(), base()));
        break;
    case QVariant::UInt:
    case QVariant::ULongLong:
        setSigned(false);
        setText(QString::number(value.toULongLong(), base()));
        break;
    case QVariant::String:
        setText(value.toString());
        break;
    case QVariant::ByteArray:
        setText(QString::fromLatin1(value.toByteArray()));
        break;
    default:
        qWarning("Invalid value (%s) passed to IntegerLineEdit::setModelData",
                 value.typeName() ? value.typeName() : "Invalid");
        setText(QString(QLatin1Char('0')));
        break;
    }
}

} // namespace Debugger::Internal
