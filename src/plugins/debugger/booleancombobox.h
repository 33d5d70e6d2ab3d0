#pragma once

#include <QComboBox>
#include <QVariant>

namespace Debugger::Internal {

// Offers "false" and "true"; its user property carries the value as a variant.
class BooleanComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant modelData READ modelData WRITE setModelData DESIGNABLE false USER true)

public:
    explicit BooleanComboBox(QWidget *parent = nullptr);

    virtual QVariant modelData() const;
    virtual void setModelData(const QVariant &value);
};

} // namespace Debugger::Internal
