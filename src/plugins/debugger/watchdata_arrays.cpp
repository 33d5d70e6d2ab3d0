/*
 * Turns a block of plain numbers sent by the engine into either one watch record per element or a
 * vector of doubles. Both paths go through withElementType, which maps the encoding number to a
 * C++ element type and instantiates the matching helper with it. The record path decodes hex text
 * first, while the vector path takes raw bytes as they are. An incomplete element at the end is
 * dropped, and an encoding without an element type leaves only a debug message.
 */
#include "watchdata.h"

#include "watchutils.h"

#include <QDebug>

#include <cstring>

namespace Debugger::Internal {

// Two digits per byte, read from the front; anything else is skipped and a
// lone last digit is dropped.
static QByteArray bytesFromHex(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Holds the first digit of a pair, or -1 while none is pending: "0a1" yields the single byte
    // 0x0a.
    int high = -1;
    for (const char c : text) {
        int nibble;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = nibble;
        } else {
            bytes.append(char(high * 16 + nibble));
            high = -1;
        }
    }
    return bytes;
}

template <typename T>
static T elementAt(const QByteArray &bytes, int index)
{
    // Copied rather than cast, because the bytes need not be aligned for T. The index is not
    // checked here; callers stay below size / sizeof(T). The bytes are taken in host order.
    T value;
    std::memcpy(&value, bytes.constData() + index * int(sizeof(T)), sizeof(T));
    return value;
}

template <typename T>
static QString elementText(T value)
{
    // Widened so that one-byte elements show as numbers, never as characters.
    if constexpr (std::is_signed_v<T>)
        return QString::number(qint64(value));
    else
        return QString::number(quint64(value));
}

template <>
QString elementText(float value)
{
    // Six digits hide the noise of widening: 0.1f prints as 0.1, not 0.100000001490116.
    return QString::number(double(value), 'g', 6);
}

template <>
QString elementText(double value)
{
    return QString::number(value, 'g', 16);
}

template <typename T>
static void decodeArrayHelper(const std::function<void(const WatchData &)> &itemHandler,
                              const WatchData &tmplate, const QByteArray &rawData)
{
    const QByteArray bytes = bytesFromHex(rawData);
    // Integer division drops a partial element: ten bytes read as qint32 give two.
    const int count = bytes.size() / int(sizeof(T));
    const QByteArray prefix = "*(" + quoteTypeForGdb(tmplate.type) + "*)0x";
    for (int i = 0; i < count; ++i) {
        WatchData data = tmplate;
        data.iname += QByteArray::number(i);
        data.name = QString::fromLatin1("[%1]").arg(i);
        data.value = elementText(elementAt<T>(bytes, i));
        // Each round starts from a fresh copy of the template, so the offset is not cumulative:
        // with 4-byte elements from 0x1000, element 2 lies at 0x1008. The expression below needs
        // this address.
        data.address += quint64(i) * sizeof(T);
        data.exp = prefix + QByteArray::number(data.address, 16);
        data.state = WatchData::Complete;
        itemHandler(data);
    }
}

template <typename T>
static void readNumericVectorHelper(QVector<double> *out, const QByteArray &bytes)
{
    const int count = bytes.size() / int(sizeof(T));
    // Replaces the former size, so empty input leaves an empty vector.
    out->resize(count);
    double *target = out->data();
    for (int i = 0; i < count; ++i)
        target[i] = double(elementAt<T>(bytes, i));
}

// Calls `f` with a value of the element type of the encoding; false for
// encodings that are no plain numbers.
template <typename F>
static bool withElementType(int encoding, F f)
{
    // The switch works on the plain int, so a number outside the enum simply reaches the default.
    switch (encoding) {
    case HexInt8Bit: f(qint8()); return true;
    case HexInt16Bit: f(qint16()); return true;
    case HexInt32Bit: f(qint32()); return true;
    case HexInt64Bit: f(qint64()); return true;
    case HexUInt8Bit: f(quint8()); return true;
    case HexUInt16Bit: f(quint16()); return true;
    case HexUInt32Bit: f(quint32()); return true;
    case HexUInt64Bit: f(quint64()); return true;
    case HexFloat32: f(float()); return true;
    case HexFloat64: f(double()); return true;
    default: return false;
    }
}

void decodeArrayData(const std::function<void(const WatchData &)> &itemHandler,
                     const WatchData &tmplate, const QByteArray &rawData, int encoding)
{
    const bool known = withElementType(encoding, [&](auto element) {
        decodeArrayHelper<decltype(element)>(itemHandler, tmplate, rawData);
    });
    if (!known)
        qDebug("ENCODING ERROR: %d", encoding);
}

void readNumericVector(QVector<double> *out, const QByteArray &rawData, DebuggerEncoding encoding)
{
    const bool known = withElementType(encoding, [&](auto element) {
        readNumericVectorHelper<decltype(element)>(out, rawData);
    });
    if (!known)
        qDebug("ENCODING ERROR: %d", int(encoding));
}

} // namespace Debugger::Internal
