/*
 * Maps a two-entry combo box to a boolean variant and back; the order of the entries matters,
 * since index 0 stands for false and index 1 for true.
 */
#include "booleancombobox.h"

namespace Debugger::Internal {

BooleanComboBox::BooleanComboBox(QWidget *parent)
    : QComboBox(parent)
{
    addItems({QLatin1String("false"), QLatin1String("true")});
}

QVariant BooleanComboBox::modelData() const
{
    // With no entry selected the index is -1, which reads as false.
    return QVariant(currentIndex() == 1);
}

void BooleanComboBox::setModelData(const QVariant &value)
{
    bool on = false;
    switch (value.type()) {
    case QVariant::Bool:
        on = value.toBool();
        break;
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        // Only the low 32 bits count, as for a C int.
        on = value.toInt() != 0;
        break;
    default:
        // A type not listed above is reported and selects "false". An invalid variant has no type
        // name, hence the substitute text.
        qWarning("Invalid value (%s) passed to BooleanComboBox::setModelData",
                 value.typeName() ? value.typeName() : "Invalid");
        break;
    }
    setCurrentIndex(on ? 1 : 0);
}

} // namespace Debugger::Internal
