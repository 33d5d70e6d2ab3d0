#pragma once

#include <utils/treemodel.h>

#include <QByteArray>
#include <QHash>
#include <QMap>

namespace Debugger::Internal {

class DebuggerEngine;

enum RegisterKind : int { UnknownRegister, IntegerRegister, FloatRegister, VectorRegister };

enum RegisterFormat : int {
    CharacterFormat,
    HexadecimalFormat,
    DecimalFormat,
    SignedDecimalFormat,
    OctalFormat,
    BinaryFormat
};

enum RegisterDataRole {
    RegisterNameRole = Qt::UserRole,
    RegisterIsBigRole,
    RegisterChangedRole,
    RegisterFormatRole,
    RegisterAsAddressRole
};

// 128 bits of register contents, lane 0 at the lowest address.
class RegisterValue
{
public:
    RegisterValue() { v.u64[0] = v.u64[1] = 0; }

    bool operator==(const RegisterValue &other) const
    { return v.u64[0] == other.v.u64[0] && v.u64[1] == other.v.u64[1]; }
    bool operator!=(const RegisterValue &other) const { return !operator==(other); }

    void fromString(const QByteArray &text, RegisterFormat format);
    QByteArray toString(RegisterKind kind, int size, RegisterFormat format,
                        bool forEdit = false) const;

    // Lane `index` of `size` bytes, in the lower bits of an otherwise zero value.
    RegisterValue subValue(int size, int index) const;
    // Replaces lane `index` by the lowest `size` bytes of `subValue`;
    // false when there is no such lane.
    bool setSubValue(int size, int index, const RegisterValue &subValue);
    void appendDigit(int digit, RegisterFormat format);

    union {
        quint8 u8[16];
        quint16 u16[8];
        quint32 u32[4];
        quint64 u64[2];
        float f[4];
        double d[2];
    } v;
    bool known = false;
};

class Register
{
public:
    void guessKind();

    QByteArray name;
    QByteArray reportedType;
    RegisterValue value;
    RegisterValue previousValue;
    QByteArray description;
    int size = 0;
    RegisterKind kind = UnknownRegister;
};

// One lane value, `size` bytes wide; octal and binary are zero-padded to
// the lane's full digit count.
QByteArray formatRegisterUnit(quint64 v, int size, RegisterFormat format, bool forEdit);
QString subItemLabel(RegisterKind kind, int size, RegisterFormat format);

class RegisterItem : public Utils::TreeItem
{
public:
    explicit RegisterItem(const Register &reg);

    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &value, int role) override;
    Qt::ItemFlags flags(int column) const override;

    void sendValueToEngine();
    quint64 addressValue() const { return m_reg.value.v.u64[0]; }

    Register m_reg;
    RegisterFormat m_format = HexadecimalFormat;
    bool m_changed = true;
};

// One view of a register's contents as lanes of one size and format.
class RegisterSubItem : public Utils::TreeItem
{
public:
    RegisterSubItem(RegisterKind subKind, int subSize, int count, RegisterFormat format);

    QVariant data(int column, int role) const override;
    Qt::ItemFlags flags(int column) const override;

    RegisterKind m_subKind;
    RegisterFormat m_subFormat;
    int m_subSize;
    int m_count;
    bool m_changed = false;
};

// One lane of a view, editable on its own.
class RegisterEditItem : public Utils::TreeItem
{
public:
    RegisterEditItem(int pos, RegisterKind subKind, int subSize, RegisterFormat format);

    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &value, int role) override;
    Qt::ItemFlags flags(int column) const override;

    int m_index;
    RegisterKind m_subKind;
    int m_subSize;
    RegisterFormat m_subFormat;
};

using RegisterMap = QMap<quint64, QByteArray>;

// The debugged program's registers, one row each, with views of their lanes.
class RegisterHandler : public Utils::TreeModel
{
    Q_OBJECT

public:
    explicit RegisterHandler(DebuggerEngine *engine = nullptr);

    QAbstractItemModel *model() { return this; }
    DebuggerEngine *engine() const { return m_engine; }

    void updateRegister(const Register &reg);
    void commitUpdates() { emit layoutChanged(); }
    void setNumberFormat(const QByteArray &name, RegisterFormat format);
    RegisterMap registerMap() const;

signals:
    void registerChanged(const QByteArray &name, quint64 value);

private:
    QHash<QByteArray, RegisterItem *> m_registerByName;
    DebuggerEngine *m_engine;
};

} // namespace Debugger::Internal
