#pragma once

#include "watchlineedit.h"

QT_BEGIN_NAMESPACE
class QDoubleValidator;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Edits a floating-point value in the edit's locale ("3,5" in German); a
// text that locale cannot read gives an invalid value, never 0.
class FloatWatchLineEdit : public WatchLineEdit
{
    Q_OBJECT

public:
    explicit FloatWatchLineEdit(QWidget *parent = nullptr);

    QVariant modelData() const override;
    void setModelData(const QVariant &value) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QDoubleValidator *m_validator;
};

} // namespace Debugger::Internal
