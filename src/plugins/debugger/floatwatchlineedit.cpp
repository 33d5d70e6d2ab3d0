/*
 * Checks, reads and writes the number in one locale, the validator's. The constructor and
 * changeEvent() copy the edit's locale into it, so a double put in by setModelData() can be read
 * back by modelData().
 */
#include "floatwatchlineedit.h"

#include <QDoubleValidator>
#include <QEvent>

namespace Debugger::Internal {

namespace {

// What the validator accepts must be what its locale reads back: a text it
// cannot read stays intermediate, and the delegate keeps the editor open.
class ReadableDoubleValidator : public QDoubleValidator
{
public:
    using QDoubleValidator::QDoubleValidator;

    // Only ever tightens the base class's verdict. Intermediate, unlike Invalid, still lets the
    // user go on typing.
    State validate(QString &input, int &pos) const override
    {
        const State state = QDoubleValidator::validate(input, pos);
        if (state != Acceptable)
            return state;
        bool ok = false;
        locale().toDouble(input, &ok);
        return ok ? Acceptable : Intermediate;
    }
};

} // namespace

FloatWatchLineEdit::FloatWatchLineEdit(QWidget *parent)
    : WatchLineEdit(parent)
    , m_validator(new ReadableDoubleValidator(this))
{
    m_validator->setLocale(locale());
    setValidator(m_validator);
}

QVariant FloatWatchLineEdit::modelData() const
{
    bool ok = false;
    const double value = m_validator->locale().toDouble(text(), &ok);
    return ok ? QVariant(value) : QVariant();
}

void FloatWatchLineEdit::setModelData(const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Double:
        // Written as the edit reads it back.
        setText(m_validator->locale().toString(value.toDouble(), 'g',
                                               QLocale::FloatingPointShortest));
        break;
    // Strings are shown as they come, without conversion to the locale. QLineEdit's setText() does
    // not consult the validator, so modelData() may still find such text unreadable.
    case QVariant::String:
        setText(value.toString());
        break;
    case QVariant::ByteArray:
        setText(QString::fromLatin1(value.toByteArray()));
        break;
    // Any other type, an int included, is logged and shown as 0.
    default:
        qWarning("Invalid value (%s) passed to FloatWatchLineEdit::setModelData",
                 value.typeName() ? value.typeName() : "Invalid");
        setText(QString::number(0.0, 'g', 6));
        break;
    }
}

void FloatWatchLineEdit::changeEvent(QEvent *event)
{
    // Without this the validator would go on accepting and reading numbers in the previous locale.
    if (event->type() == QEvent::LocaleChange)
        m_validator->setLocale(locale());
    WatchLineEdit::changeEvent(event);
}

} // namespace Debugger::Internal
