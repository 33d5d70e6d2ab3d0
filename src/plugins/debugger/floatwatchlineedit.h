#pragma once

#include "watchlineedit.h"

namespace Debugger::Internal {

// Edits a floating-point value.
class FloatWatchLineEdit : public WatchLineEdit
{
    Q_OBJECT

public:
    explicit FloatWatchLineEdit(QWidget *parent = nullptr);

    QVariant modelData() const override;
    void setModelData(const QVariant &value) override;
};

} // namespace Debugger::Internal
