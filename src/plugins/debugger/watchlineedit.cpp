/*
 * Carries values between a variant and the text of a line edit, and picks the editor class that
 * fits a value's type.
 */
#include "watchlineedit.h"

#include "floatwatchlineedit.h"
#include "integerwatchlineedit.h"

namespace Debugger::Internal {

WatchLineEdit::WatchLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

QVariant WatchLineEdit::modelData() const
{
    // This is a string variant whatever type setModelData was given; typed values need one of the
    // subclasses that create() picks.
    return QVariant(text());
}

void WatchLineEdit::setModelData(const QVariant &value)
{
    setText(value.toString());
}

WatchLineEdit *WatchLineEdit::create(QVariant::Type type, QWidget *parent)
{
    switch (type) {
    case QVariant::Bool:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return new IntegerWatchLineEdit(parent);
    case QVariant::Double:
        return new FloatWatchLineEdit(parent);
    default:
        break;
    }
    return new WatchLineEdit(parent);
}

} // namespace Debugger::Internal
