#include "floatwatchlineedit.h"

#include <QDoubleValidator>

namespace Debugger::Internal {

FloatWatchLineEdit::FloatWatchLineEdit(QWidget *parent)
    : WatchLineEdit(parent)
{
    setValidator(new QDoubleValidator(this));
}

QVariant FloatWatchLineEdit::modelData() const
{
    return QVariant(text().toDouble());
}

void FloatWatchLineEdit::setModelData(const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Double:
    case QVariant::String:
        setText(value.toString());
        break;
    case QVariant::ByteArray:
        setText(QString::fromLatin1(value.toByteArray()));
        break;
    default:
        qWarning("Invalid value (%s) passed to FloatWatchLineEdit::setModelData",
                 value.typeName() ? value.typeName() : "Invalid");
        setText(QString::number(0.0, 'g', 6));
        break;
    }
}

} // namespace Debugger::Internal
