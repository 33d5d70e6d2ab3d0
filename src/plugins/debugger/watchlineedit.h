#pragma once

#include <QLineEdit>
#include <QVariant>

namespace Debugger::Internal {

// A line edit whose user property carries the value as a typed variant, so
// the item delegate moves values between model and editor unchanged.
class WatchLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER false)
    Q_PROPERTY(QVariant modelData READ modelData WRITE setModelData DESIGNABLE false USER true)

public:
    explicit WatchLineEdit(QWidget *parent = nullptr);

    virtual QVariant modelData() const;
    virtual void setModelData(const QVariant &value);

    // An integer editor for the boolean and integer types, a floating-point
    // one for doubles, a plain one for anything else.
    static WatchLineEdit *create(QVariant::Type type, QWidget *parent = nullptr);
};

} // namespace Debugger::Internal
