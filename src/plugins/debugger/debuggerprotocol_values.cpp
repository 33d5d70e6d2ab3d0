#include "debuggerprotocol.h"

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>

namespace Debugger {
namespace Internal {

static const qint64 msecsPerDay = 86400000;
static const qint64 julianDayOf1970 = 2440588;

// Code points to text; what is no code point becomes the replacement character.
static QString fromCodePoints(const QVector<uint> &codePoints)
{
    QString result;
    result.reserve(codePoints.size());
    for (const uint u : codePoints) {
        if (u > 0x10ffff) {
            result += QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(u)) {
            result += QChar(QChar::highSurrogate(u));
            result += QChar(QChar::lowSurrogate(u));
        } else {
            result += QChar(ushort(u));
        }
    }
    return result;
}

enum ByteOrder { HostOrder, LittleEndian, BigEndian };

static QString utf16FromBytes(const QByteArray &bytes, ByteOrder order)
{
    const int count = bytes.size() / 2; // a trailing odd byte has no partner
    QString result(count, Qt::Uninitialized);
    const uchar *src = reinterpret_cast<const uchar *>(bytes.constData());
    for (int i = 0; i < count; ++i, src += 2) {
        ushort unit;
        switch (order) {
        case LittleEndian: unit = qFromLittleEndian<quint16>(src); break;
        case BigEndian: unit = qFromBigEndian<quint16>(src); break;
        default: std::memcpy(&unit, src, 2); break;
        }
        result[i] = QChar(unit);
    }
    return result;
}

static QString ucs4FromBytes(const QByteArray &bytes, ByteOrder order)
{
    const int count = bytes.size() / 4;
    QVector<uint> codePoints(count);
    const uchar *src = reinterpret_cast<const uchar *>(bytes.constData());
    for (int i = 0; i < count; ++i, src += 4) {
        switch (order) {
        case LittleEndian: codePoints[i] = qFromLittleEndian<quint32>(src); break;
        case BigEndian: codePoints[i] = qFromBigEndian<quint32>(src); break;
        default: std::memcpy(&codePoints[i], src, 4); break;
        }
    }
    return fromCodePoints(codePoints);
}

static QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

static QString encodingError(int encoding)
{
    qDebug("ENCODING ERROR: %d", encoding);
    return QCoreApplication::translate("Debugger", "<Encoding error>");
}

static QString watchText(const char *text, int n = -1)
{
    return QCoreApplication::translate("Debugger::Internal::WatchHandler", text, nullptr, n);
}

static QDate dateFromJulianDay(const QByteArray &text)
{
    const qint64 day = text.toLongLong();
    return day == 0 ? QDate() : QDate::fromJulianDay(day);
}

static QTime timeFromMilliseconds(const QByteArray &text)
{
    const qint64 msecs = text.toLongLong();
    if (msecs == -1)
        return QTime();
    return QTime(0, 0).addMSecs(int(msecs % msecsPerDay));
}

static QString floatFromHex(const QByteArray &encoded, int encoding)
{
    const QByteArray s = QByteArray::fromHex(encoded);
    if (encoding == HexFloat32) {
        ORB_ASSERT(s.size() == 4, return encodingError(encoding));
        const quint32 bits = qFromBigEndian<quint32>(s.constData());
        float value;
        std::memcpy(&value, &bits, 4);
        return QString::number(double(value), 'g', 6);
    }
    ORB_ASSERT(s.size() == 8, return encodingError(encoding));
    const quint64 bits = qFromBigEndian<quint64>(s.constData());
    double value;
    std::memcpy(&value, &bits, 8);
    return QString::number(value, 'g', 6);
}

static QString addressWithScope(const QByteArray &encoded, int encoding)
{
    const int percent = encoded.indexOf('%');
    const QByteArray address = percent < 0 ? encoded : encoded.left(percent);
    QHostAddress ip;
    if (!ip.setAddress(QString::fromLatin1(address)))
        return encodingError(encoding);
    if (percent >= 0) {
        const QString scope = utf16FromBytes(QByteArray::fromHex(encoded.mid(percent + 1)),
                                             LittleEndian);
        if (!scope.isEmpty())
            ip.setScopeId(scope);
    }
    return ip.toString();
}

static QString dateTimeFromParts(const QByteArray &encoded)
{
    // milliseconds/time spec/offset/time-zone id/status; the last part keeps any further "/"
    QList<QByteArray> parts;
    int start = 0;
    for (int i = 0; i < 4; ++i) {
        const int slash = encoded.indexOf('/', start);
        if (slash < 0)
            break;
        parts.append(encoded.mid(start, slash - start));
        start = slash + 1;
    }
    parts.append(encoded.mid(start));
    while (parts.size() < 5)
        parts.append(QByteArray());

    QDate date;
    QTime time;
    splitDateTime(parts.at(0).toLongLong(), parts.at(4).toInt(), &date, &time);
    const int spec = parts.at(1).toInt();
    QDateTime dateTime;
    if (spec == Qt::OffsetFromUTC) {
        dateTime = QDateTime(date, time, Qt::OffsetFromUTC, parts.at(2).toInt());
    } else if (spec == Qt::TimeZone) {
        const QByteArray zoneId = QByteArray::fromHex(parts.at(3));
        if (!QTimeZone::isTimeZoneIdAvailable(zoneId))
            return QLatin1String("<unavailable>");
        dateTime = QDateTime(date, time, QTimeZone(zoneId));
    } else {
        dateTime = QDateTime(date, time, spec == Qt::UTC ? Qt::UTC : Qt::LocalTime);
    }
    return dateTime.toString(Qt::TextDate);
}

// The QByteArray overloads stop at the first NUL; a value may hold NULs.
static QString wholeLatin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

static QString wholeUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

static QString wholeLocal8Bit(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes.constData(), bytes.size());
}

QString decodeData(const QByteArray &encoded, int encoding)
{
    switch (encoding) {
    case RawBytes:
        return quoteUnprintable(encoded);
    case Base64BytesQuoted:
        return quoted(quoteUnprintable(QByteArray::fromBase64(encoded)));
    case Base64Utf16Quoted:
        return quoted(utf16FromBytes(QByteArray::fromBase64(encoded), HostOrder));
    case Base64Ucs4Quoted:
        return quoted(ucs4FromBytes(QByteArray::fromBase64(encoded), HostOrder));
    case Base64Utf16:
        return utf16FromBytes(QByteArray::fromBase64(encoded), HostOrder);
    case Base64Bytes:
        return quoteUnprintable(QByteArray::fromBase64(encoded));
    case HexLatin1Quoted:
        return quoted(wholeLatin1(QByteArray::fromHex(encoded)));
    case HexUtf16Quoted:
        return quoted(utf16FromBytes(QByteArray::fromHex(encoded), LittleEndian));
    case HexUcs4Quoted:
        return quoted(ucs4FromBytes(QByteArray::fromHex(encoded), LittleEndian));
    case HexUtf8Quoted:
        return quoted(wholeUtf8(QByteArray::fromHex(encoded)));
    case HexUcs4BigEndianQuoted:
        return quoted(ucs4FromBytes(QByteArray::fromHex(encoded), BigEndian));
    case HexUtf16BigEndianQuoted:
        return quoted(utf16FromBytes(QByteArray::fromHex(encoded), BigEndian));
    case HexUtf16:
        return utf16FromBytes(QByteArray::fromHex(encoded), LittleEndian);
    case HexLocal8BitQuoted:
        return quoted(wholeLocal8Bit(QByteArray::fromHex(encoded)));
    case HexUtf8:
        return wholeUtf8(QByteArray::fromHex(encoded));
    case JulianDay: {
        const QDate date = dateFromJulianDay(encoded);
        return date.isValid() ? date.toString(Qt::TextDate) : QLatin1String("(invalid)");
    }
    case MillisecondsOfDay: {
        const QTime time = timeFromMilliseconds(encoded);
        return time.isValid() ? time.toString(Qt::TextDate) : QLatin1String("(invalid)");
    }
    case JulianDayAndMilliseconds: {
        const int slash = encoded.indexOf('/');
        const QDate date = dateFromJulianDay(slash < 0 ? encoded : encoded.left(slash));
        const QTime time = timeFromMilliseconds(slash < 0 ? QByteArray() : encoded.mid(slash + 1));
        const QDateTime dateTime(date, time, Qt::LocalTime);
        return date.isValid() && time.isValid() ? dateTime.toString(Qt::TextDate)
                                                : QLatin1String("(invalid)");
    }
    case HexInt8Bit:
    case HexInt16Bit:
    case HexInt32Bit:
    case HexInt64Bit:
    case HexUInt8Bit:
    case HexUInt16Bit:
    case HexUInt32Bit:
    case HexUInt64Bit:
        qDebug("not implemented"); // arrays are decoded element by element elsewhere
        return QString();
    case HexFloat32:
    case HexFloat64:
        return floatFromHex(encoded, encoding);
    case IPv6AddressWithScope:
        return addressWithScope(encoded, encoding);
    case DateTimeParts:
        return dateTimeFromParts(encoded);
    case SpecialEmpty:
        return watchText("<empty>");
    case SpecialUninitialized:
        return watchText("<uninitialized>");
    case SpecialInvalid:
        return watchText("<invalid>");
    case SpecialNotAccessible:
        return watchText("<not accessible>");
    case SpecialItemCount:
        return watchText("<%n items>", encoded.toInt());
    case SpecialMinimumItemCount:
        return watchText("<at least %n items>", encoded.toInt());
    case SpecialNotCallable:
        return watchText("<not callable>");
    case SpecialNullReference:
        return watchText("<null reference>");
    case SpecialOptimizedOut:
        return watchText("<optimized out>");
    case SpecialEmptyStructure:
        return QLatin1String("{...}");
    case SpecialUndefined:
        return QLatin1String("Undefined");
    case SpecialNull:
        return QLatin1String("Null");
    default:
        return encodingError(encoding);
    }
}

DebuggerEncoding encodingFromName(const QByteArray &name)
{
    static const struct { const char *word; DebuggerEncoding encoding; } words[] = {
        {"utf16", HexUtf16Quoted},
        {"empty", SpecialEmpty},
        {"minimumitemcount", SpecialMinimumItemCount},
        {"undefined", SpecialUndefined},
        {"null", SpecialNull},
        {"itemcount", SpecialItemCount},
        {"notaccessible", SpecialNotAccessible},
    };
    for (const auto &entry : words) {
        if (name == entry.word)
            return entry.encoding;
    }
    return DebuggerEncoding(name.toInt());
}

QString quoteUnprintable(const QByteArray &bytes)
{
    QString result;
    result.reserve(bytes.size());
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (c >= 32 && c <= 126) {
            result += QLatin1Char(ch);
        } else {
            result += QLatin1Char('\\');
            result += QString::number(c, 16);
        }
    }
    return result;
}

void splitDateTime(qint64 msecs, int status, QDate *date, QTime *time)
{
    qint64 day = julianDayOf1970;
    // No absolute value: it would overflow for the smallest number.
    if (msecs >= msecsPerDay || msecs <= -msecsPerDay) {
        day += msecs / msecsPerDay;
        msecs %= msecsPerDay;
    }
    qint64 timeOfDay = msecs;
    if (msecs < 0) {
        const qint64 back = msecsPerDay - 1 - msecs;
        day -= back / msecsPerDay;
        timeOfDay = msecsPerDay - 1 - back % msecsPerDay;
    }
    const QDate d = (status & 1) ? QDate() : QDate::fromJulianDay(day);
    const QTime t = (status & 2) ? QTime() : QTime::fromMSecsSinceStartOfDay(int(timeOfDay));
    if (date)
        *date = d;
    if (time)
        *time = t;
}

static int versionPart(const QStringList &parts, int index)
{
    return index < parts.size() ? parts.at(index).toInt() : 0;
}

void parseDebuggerVersion(const QString &text, int *version, int *buildVersion,
                          bool *isMac, bool *isQnx)
{
    QString first;
    QString second;
    bool fillingFirst = true;
    // Some builders put their own release numbers in parentheses before GDB's.
    const bool skipParentheses = text.contains(QLatin1String("openSUSE"))
            || text.contains(QLatin1String("mingw-builds"));
    bool inParentheses = false;
    for (const QChar c : text) {
        if (fillingFirst && !first.isEmpty() && c != QLatin1Char('.')
                && (c.isSpace() || c.isPunct())) {
            fillingFirst = false;
        }
        if (skipParentheses) {
            if (inParentheses) {
                if (c != QLatin1Char(')'))
                    continue;
                inParentheses = false;
            } else if (c == QLatin1Char('(')) {
                inParentheses = true;
                continue;
            }
        }
        QString &number = fillingFirst ? first : second;
        if (c.isDigit())
            number += QLatin1Char(char('0' + c.digitValue()));
        else if (!number.isEmpty() && !number.endsWith(QLatin1Char('.')))
            number += QLatin1Char('.');
    }

    const bool mac = text.contains(QLatin1String("Apple version"));
    const bool qnx = text.contains(QLatin1String("qnx"));
    const QStringList firstParts = first.split(QLatin1Char('.'));
    const QStringList secondParts = second.split(QLatin1Char('.'));
    const qint64 v = 10000LL * versionPart(firstParts, 0) + 100LL * versionPart(firstParts, 1)
            + versionPart(firstParts, 2);
    int build;
    if (mac)
        build = versionPart(secondParts, 1);
    else if (first.count(QLatin1Char('.')) < 3)
        build = versionPart(secondParts, 0);
    else
        build = versionPart(firstParts, 3);

    if (version)
        *version = int(v);
    if (buildVersion)
        *buildVersion = build;
    if (isMac)
        *isMac = mac;
    if (isQnx)
        *isQnx = qnx;
}

} // namespace Internal
} // namespace Debugger
