#pragma once

#include "utils_global.h"

#include <QLineEdit>

namespace Utils {

// Opens the completer's popup on Down and lets Escape close it rather than
// the dialog around the field.
class ORBELIN_UTILS_EXPORT CompletingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CompletingLineEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace Utils
