#pragma once

#include <QValidator>

namespace Debugger::Internal {

// Accepts integers in base 2, 8, 10 or 16 (with an optional lower-case "0x"),
// signed or not; a big integer is only checked for its digits, not its range.
class IntegerValidator : public QValidator
{
    Q_OBJECT

public:
    explicit IntegerValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    int base() const { return m_base; }
    void setBase(int base) { m_base = base; }
    bool isSigned() const { return m_isSigned; }
    void setSigned(bool on) { m_isSigned = on; }
    bool isBigInt() const { return m_isBigInt; }
    void setBigInt(bool on) { m_isBigInt = on; }

private:
    int m_base = 10;
    bool m_isSigned = true;
    bool m_isBigInt = false;
};

} // namespace Debugger::Internal
