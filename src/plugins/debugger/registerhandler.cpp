#include "registerhandler.h"

#include "debuggerengine.h"

#include <utils/orbassert.h>

#include <QCoreApplication>

namespace Debugger::Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::RegisterHandler", text);
}

using Uint128 = unsigned __int128;

static Uint128 toUint128(const RegisterValue &value)
{
    return (Uint128(value.v.u64[1]) << 64) | value.v.u64[0];
}

static void setUint128(RegisterValue &value, Uint128 x)
{
    value.v.u64[0] = quint64(x);
    value.v.u64[1] = quint64(x >> 64);
}

static int digitCount(int size, RegisterFormat format)
{
    const int bits = 8 * size;
    return format == OctalFormat ? (bits + 2) / 3 : bits;
}

QByteArray formatRegisterUnit(quint64 v, int size, RegisterFormat format, bool forEdit)
{
    const int width = 2 * size;
    switch (format) {
    case HexadecimalFormat:
        return QByteArray::number(v, 16).rightJustified(width, '0');
    case DecimalFormat:
        return QByteArray::number(v, 10).rightJustified(width, ' ');
    case SignedDecimalFormat: {
        qint64 s;
        if (size < 2)
            s = qint8(v);
        else if (size < 4)
            s = qint16(v);
        else if (size < 8)
            s = qint32(v);
        else
            s = qint64(v);
        return QByteArray::number(s, 10).rightJustified(width, ' ');
    }
    case CharacterFormat: {
        QByteArray text;
        if (v >= 32 && v <= 126) {
            text = QByteArray(1, char(v));
            if (!forEdit)
                text = '\'' + text + '\'';
        } else if (forEdit) {
            return QByteArray();
        } else {
            text = "   ";
        }
        return text.rightJustified(width, ' ');
    }
    case OctalFormat:
        return QByteArray::number(v, 8).rightJustified(digitCount(size, format), '0');
    case BinaryFormat:
        return QByteArray::number(v, 2).rightJustified(digitCount(size, format), '0');
    }
    return QByteArray();
}

QString subItemLabel(RegisterKind kind, int size, RegisterFormat format)
{
    QString label = QLatin1String("[");
    if (kind == IntegerRegister)
        label += QLatin1Char('i');
    else if (kind == FloatRegister)
        label += QLatin1Char('f');
    label += QString::number(size);
    static const char letters[] = "cxusob";
    if (format >= CharacterFormat && format <= BinaryFormat)
        label += QLatin1Char(letters[format]);
    return label + QLatin1Char(']');
}

void RegisterValue::appendDigit(int digit, RegisterFormat format)
{
    int shift = 0;
    int base = 0;
    switch (format) {
    case CharacterFormat: shift = 8; break;
    case HexadecimalFormat: shift = 4; break;
    case DecimalFormat:
    case SignedDecimalFormat: base = 10; break;
    case OctalFormat: shift = 3; break;
    case BinaryFormat: shift = 1; break;
    default: return;
    }
    Uint128 x = toUint128(*this);
    if (shift)
        x = (x << shift) | quint32(digit);
    else
        x = x * Uint128(base) + Uint128(qint64(digit));
    setUint128(*this, x);
}

void RegisterValue::fromString(const QByteArray &text, RegisterFormat format)
{
    known = !text.isEmpty();
    v.u64[0] = v.u64[1] = 0;
    int pos = 0;
    const int n = text.size();
    // Numbers are shown padded with blanks; in character format a blank is
    // a character of its own.
    if (format != CharacterFormat) {
        while (pos < n && text.at(pos) == ' ')
            ++pos;
    }
    if (text.mid(pos, 2) == "0x")
        pos += 2;
    bool negative = false;
    if (pos < n && text.at(pos) == '-') {
        negative = true;
        ++pos;
    }
    for (; pos < n; ++pos) {
        const char c = text.at(pos);
        int digit;
        if (format == CharacterFormat)
            digit = qint8(c);
        else if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        appendDigit(digit, format);
    }
    if (negative)
        setUint128(*this, ~toUint128(*this) + 1);
}

QByteArray RegisterValue::toString(RegisterKind kind, int size, RegisterFormat format,
                                   bool forEdit) const
{
    if (!known)
        return "[inaccessible]";
    if (kind == FloatRegister) {
        if (size == 4)
            return QByteArray::number(double(v.f[0]), 'g', 6);
        if (size == 8)
            return QByteArray::number(v.d[0], 'g', 6);
    }
    if (size > 8) {
        QByteArray text = formatRegisterUnit(v.u64[1], size - 8, format, forEdit);
        if (format != HexadecimalFormat)
            text += ',';
        return text + formatRegisterUnit(v.u64[0], 8, format, forEdit);
    }
    return formatRegisterUnit(v.u64[0], size, format, forEdit);
}

RegisterValue RegisterValue::subValue(int size, int index) const
{
    RegisterValue value;
    value.known = known;
    if (index < 0 || (index + 1) * size > 16)
        return value;
    switch (size) {
    case 1: value.v.u8[0] = v.u8[index]; break;
    case 2: value.v.u16[0] = v.u16[index]; break;
    case 4: value.v.u32[0] = v.u32[index]; break;
    case 8: value.v.u64[0] = v.u64[index]; break;
    }
    return value;
}

bool RegisterValue::setSubValue(int size, int index, const RegisterValue &subValue)
{
    if (index < 0 || (index + 1) * size > 16)
        return false;
    switch (size) {
    case 1: v.u8[index] = subValue.v.u8[0]; return true;
    case 2: v.u16[index] = subValue.v.u16[0]; return true;
    case 4: v.u32[index] = subValue.v.u32[0]; return true;
    case 8: v.u64[index] = subValue.v.u64[0]; return true;
    }
    return false;
}

void Register::guessKind()
{
    if (reportedType == "int")
        kind = IntegerRegister;
    else if (reportedType == "float" || reportedType == "_i387_ext")
        kind = FloatRegister;
    else if (reportedType == "*1" || reportedType == "long")
        kind = IntegerRegister;
    else if (reportedType.contains("vec"))
        kind = VectorRegister;
    else if (reportedType.startsWith("int"))
        kind = IntegerRegister;
    else if (name.startsWith("xmm") || name.startsWith("ymm"))
        kind = VectorRegister;
}

// RegisterItem

static void addView(RegisterItem *item, RegisterKind kind, int size, int count,
                    RegisterFormat format)
{
    auto view = new RegisterSubItem(kind, size, count, format);
    for (int i = 0; i < count; ++i)
        view->appendChild(new RegisterEditItem(i, kind, size, format));
    item->appendChild(view);
}

RegisterItem::RegisterItem(const Register &reg)
    : m_reg(reg)
{
    if (m_reg.kind == UnknownRegister)
        m_reg.guessKind();
    const int n = m_reg.size;
    // No register is wider than 64 bytes; a larger size read from the
    // debugger would make millions of lane rows.
    if (n > 64)
        return;
    if (m_reg.kind == IntegerRegister || m_reg.kind == VectorRegister) {
        if (n <= 8) {
            addView(this, IntegerRegister, n, 1, SignedDecimalFormat);
            addView(this, IntegerRegister, n, 1, DecimalFormat);
        }
        for (int s = n / 2; s > 0; s /= 2) {
            addView(this, IntegerRegister, s, n / s, HexadecimalFormat);
            addView(this, IntegerRegister, s, n / s, SignedDecimalFormat);
            addView(this, IntegerRegister, s, n / s, DecimalFormat);
            if (s == 1)
                addView(this, IntegerRegister, 1, n, CharacterFormat);
        }
        for (int s = n; s > 3; s /= 2)
            addView(this, FloatRegister, s, n / s, DecimalFormat);
    }
}

QVariant RegisterItem::data(int column, int role) const
{
    switch (role) {
    case RegisterNameRole:
        return m_reg.name;
    case RegisterIsBigRole:
        return m_reg.value.v.u64[1] != 0;
    case RegisterChangedRole:
        return m_changed;
    case RegisterFormatRole:
        return int(m_format);
    case RegisterAsAddressRole:
        return addressValue();
    case Qt::DisplayRole:
        if (column == 0) {
            QString text = QString::fromLatin1(m_reg.name);
            if (!m_reg.description.isEmpty())
                text += QLatin1String(" (") + QString::fromLatin1(m_reg.description)
                        + QLatin1Char(')');
            return text;
        }
        if (column == 1)
            return QString::fromLatin1(m_reg.value.toString(m_reg.kind, m_reg.size, m_format));
        return QVariant();
    case Qt::EditRole:
        return QString::fromLatin1(m_reg.value.toString(m_reg.kind, m_reg.size, m_format));
    case Qt::ToolTipRole:
        return tr("Current Value: %1\nPreviousValue: %2")
                .arg(QString::fromLatin1(m_reg.value.toString(m_reg.kind, m_reg.size, m_format)),
                     QString::fromLatin1(
                         m_reg.previousValue.toString(m_reg.kind, m_reg.size, m_format)));
    case Qt::TextAlignmentRole:
        return column == 1 ? QVariant(int(Qt::AlignRight)) : QVariant();
    }
    return QVariant();
}

bool RegisterItem::setData(int column, const QVariant &value, int role)
{
    if (column != 1 || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Views commit an editor nobody typed in; not every shown text reads
    // back as the same value (lanes joined by a comma, say).
    if (text == data(column, Qt::EditRole).toString())
        return true;
    RegisterValue parsed;
    parsed.fromString(text.toLatin1(), m_format);
    if (!parsed.known)
        return false;
    m_reg.value = parsed;
    sendValueToEngine();
    return true;
}

Qt::ItemFlags RegisterItem::flags(int column) const
{
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return column == 1 ? base | Qt::ItemIsEditable : base;
}

void RegisterItem::sendValueToEngine()
{
    auto handler = static_cast<RegisterHandler *>(model());
    if (!handler || !handler->engine())
        return;
    // The digits of the bytes: a floating-point register's number text
    // behind "0x" would be read as something else.
    const RegisterKind kind = m_reg.kind == FloatRegister ? IntegerRegister : m_reg.kind;
    const QByteArray hex = m_reg.value.toString(kind, m_reg.size, HexadecimalFormat);
    handler->engine()->setRegisterValue(m_reg.name, QLatin1String("0x") + QString::fromLatin1(hex));
}

// RegisterSubItem

RegisterSubItem::RegisterSubItem(RegisterKind subKind, int subSize, int count,
                                 RegisterFormat format)
    : m_subKind(subKind), m_subFormat(format), m_subSize(subSize), m_count(count)
{}

QVariant RegisterSubItem::data(int column, int role) const
{
    switch (role) {
    case RegisterChangedRole:
        return m_changed;
    case RegisterFormatRole: {
        auto reg = static_cast<const RegisterItem *>(parent());
        return reg ? QVariant(int(reg->m_format)) : QVariant();
    }
    case RegisterAsAddressRole:
        return quint64(0);
    case Qt::DisplayRole:
        if (column == 0)
            return subItemLabel(m_subKind, m_subSize, m_subFormat);
        if (column == 1) {
            ORB_ASSERT(parent(), return QVariant());
            const RegisterValue &value = static_cast<const RegisterItem *>(parent())->m_reg.value;
            QByteArray text;
            for (int i = 0; i < m_count; ++i) {
                const QByteArray lane = value.subValue(m_subSize, i)
                        .toString(m_subKind, m_subSize, m_subFormat);
                const int start = 5 * (i + 1) * m_subSize - lane.size();
                if (text.size() < start)
                    text += QByteArray(start - text.size(), ' ');
                text += lane;
            }
            return QString::fromLatin1(text);
        }
        return QVariant();
    case Qt::ToolTipRole: {
        const int bits = 8 * m_subSize;
        if (m_subKind == FloatRegister)
            return tr("Contents as %1-bit Floating Point Values").arg(bits);
        if (m_subKind != IntegerRegister)
            return QVariant();
        switch (m_subFormat) {
        case CharacterFormat: return tr("Content as ASCII Characters");
        case HexadecimalFormat: return tr("Content as %1-bit Hexadecimal Values").arg(bits);
        case DecimalFormat: return tr("Content as %1-bit Unsigned Decimal Values").arg(bits);
        case SignedDecimalFormat: return tr("Content as %1-bit Signed Decimal Values").arg(bits);
        case OctalFormat: return tr("Content as %1-bit Octal Values").arg(bits);
        case BinaryFormat: return tr("Content as %1-bit Binary Values").arg(bits);
        }
        return QVariant();
    }
    }
    return QVariant();
}

Qt::ItemFlags RegisterSubItem::flags(int) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// RegisterEditItem

RegisterEditItem::RegisterEditItem(int pos, RegisterKind subKind, int subSize,
                                   RegisterFormat format)
    : m_index(pos), m_subKind(subKind), m_subSize(subSize), m_subFormat(format)
{}

QVariant RegisterEditItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == 0)
            return QString::fromLatin1("[%1]").arg(m_index);
        if (column == 1) {
            ORB_ASSERT(parent(), return QVariant());
            ORB_ASSERT(parent()->parent(), return QVariant());
            auto reg = static_cast<const RegisterItem *>(parent()->parent());
            return QString::fromLatin1(reg->m_reg.value.subValue(m_subSize, m_index)
                    .toString(m_subKind, m_subSize, m_subFormat, role == Qt::EditRole));
        }
        return QVariant();
    case Qt::ToolTipRole: {
        ORB_ASSERT(parent(), return QVariant());
        ORB_ASSERT(parent()->parent(), return QVariant());
        auto reg = static_cast<const RegisterItem *>(parent()->parent());
        return tr("Edit bits %1...%2 of register %3")
                .arg(8 * m_subSize * m_index)
                .arg(8 * m_subSize * (m_index + 1) - 1)
                .arg(QString::fromLatin1(reg->m_reg.name));
    }
    }
    return QVariant();
}

bool RegisterEditItem::setData(int column, const QVariant &value, int role)
{
    if (column != 1 || role != Qt::EditRole)
        return false;
    ORB_ASSERT(parent(), return false);
    ORB_ASSERT(parent()->parent(), return false);
    auto reg = static_cast<RegisterItem *>(parent()->parent());
    const QString text = value.toString();
    // An unprintable character's lane shows an empty text.
    if (text == data(column, Qt::EditRole).toString())
        return true;
    // The other lanes of an unreadable register are not known either.
    if (!reg->m_reg.value.known)
        return false;
    RegisterValue lane;
    lane.fromString(text.toLatin1(), m_subFormat);
    if (!reg->m_reg.value.setSubValue(m_subSize, m_index, lane))
        return false;
    reg->sendValueToEngine();
    return true;
}

Qt::ItemFlags RegisterEditItem::flags(int column) const
{
    ORB_ASSERT(parent(), return Qt::ItemFlags());
    const Qt::ItemFlags base = parent()->flags(column);
    return column == 1 ? base | Qt::ItemIsEditable : base;
}

// RegisterHandler

RegisterHandler::RegisterHandler(DebuggerEngine *engine)
    : m_engine(engine)
{
    setObjectName(QLatin1String("RegisterModel"));
    setHeader({tr("Name"), tr("Value")});
}

void RegisterHandler::updateRegister(const Register &reg)
{
    RegisterItem *item = m_registerByName.value(reg.name, nullptr);
    if (!item) {
        item = new RegisterItem(reg);
        m_registerByName.insert(reg.name, item);
        rootItem()->appendChild(item);
        return;
    }
    if (reg.size > 0)
        item->m_reg.size = reg.size;
    if (!reg.description.isEmpty())
        item->m_reg.description = reg.description;
    if (item->m_reg.value == reg.value) {
        item->m_changed = false;
        // Unreadable contents read as zero: only the flag tells them apart.
        item->m_reg.value.known = reg.value.known;
        return;
    }
    item->m_changed = true;
    item->m_reg.previousValue = item->m_reg.value;
    item->m_reg.value = reg.value;
    emit registerChanged(reg.name, reg.value.v.u64[0]);
}

void RegisterHandler::setNumberFormat(const QByteArray &name, RegisterFormat format)
{
    RegisterItem *reg = m_registerByName.value(name, nullptr);
    ORB_ASSERT(reg, return);
    reg->m_format = format;
    const QModelIndex index = indexForItem(reg);
    emit dataChanged(index, index);
}

RegisterMap RegisterHandler::registerMap() const
{
    RegisterMap result;
    for (int row = 0, n = rootItem()->rowCount(); row < n; ++row) {
        auto reg = static_cast<RegisterItem *>(rootItem()->child(row));
        const quint64 value = reg->addressValue();
        if (value)
            result.insert(value, reg->m_reg.name);
    }
    return result;
}

} // namespace Debugger::Internal
