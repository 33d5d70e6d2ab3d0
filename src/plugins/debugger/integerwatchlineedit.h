/*
 * Declares a line edit that turns text into an integer QVariant and back, with its settings also
 * open as Qt properties.
 */
#pragma once

#include "watchlineedit.h"

namespace Debugger::Internal {

class IntegerValidator;

// Edits an integer in the base its row is shown in.
class IntegerWatchLineEdit : public WatchLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int base READ base WRITE setBase DESIGNABLE true)
    Q_PROPERTY(bool Signed READ isSigned WRITE setSigned DESIGNABLE true)
    Q_PROPERTY(bool bigInt READ isBigInt WRITE setBigInt DESIGNABLE true)

public:
    explicit IntegerWatchLineEdit(QWidget *parent = nullptr);

    QVariant modelData() const override;
    void setModelData(const QVariant &value) override;

    int base() const;
    void setBase(int base);
    bool isSigned() const;
    void setSigned(bool on);
    bool isBigInt() const;
    void setBigInt(bool on);

private:
    // Child of the edit, which deletes it; it holds the one copy of base, sign and size.
    IntegerValidator *m_validator;
};

} // namespace Debugger::Internal
