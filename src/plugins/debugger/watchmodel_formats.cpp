/*
 * Turns raw values, names and types into the texts the tree shows, and decides which display
 * formats an item offers. A format set for an item's iname wins over one set for its type, and
 * formatValue applies the result by kind of value: booleans, characters, numbers, then text.
 * valueText then shortens that text and strips namespaces. The static helpers work on plain
 * values; the WatchItem methods supply the item's type, size and place in the tree.
 */
#include "watchmodel.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "simplifytype.h"

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QMap>

namespace Debugger::Internal {

// WatchItem's own tr has the record's context.
static QString modelTr(const char *text, int n = -1)
{
    // The count replaces %n, so 10 gives "Array of 10 items"; -1 means the text has no count.
    return QCoreApplication::translate("Debugger::Internal::WatchModel", text, nullptr, n);
}

QString formatName(int format)
{
    switch (format) {
    case FormatAutomatic: return modelTr("Automatic");
    case FormatRawData: return modelTr("Raw Data");
    case FormatNormal: return modelTr("Normal");
    case FormatEnhanced: return modelTr("Enhanced");
    case FormatSeparateWindow: return modelTr("Separate Window");
    case FormatLatin1String: return modelTr("Latin1 String");
    case FormatLatin1StringSeparate: return modelTr("Latin1 String in Separate Window");
    case FormatUtf8String: return modelTr("UTF-8 String");
    case FormatUtf8StringSeparate: return modelTr("UTF-8 String in Separate Window");
    case FormatLocal8BitString: return modelTr("Local 8-Bit String");
    case FormatUtf16String: return modelTr("UTF-16 String");
    case FormatUcs4String: return modelTr("UCS-4 String");
    case FormatArray10: return modelTr("Array of %n items", 10);
    case FormatArray100: return modelTr("Array of %n items", 100);
    case FormatArray1000: return modelTr("Array of %n items", 1000);
    case FormatArray10000: return modelTr("Array of %n items", 10000);
    case FormatPlotSeparate: return modelTr("Plot in Separate Window");
    case FormatKeysValuesSideBySide: return modelTr("Display Keys and Values Side by Side");
    case FormatDirectStorage: return modelTr("Force Display as Direct Storage Form");
    case FormatIndirectStorage: return modelTr("Force Display as Indirect Storage Form");
    case FormatBoolText: return modelTr("Display Boolean Values as True or False");
    case FormatBoolNumber: return modelTr("Display Boolean Values as 1 or 0");
    case FormatDecimalInteger: return modelTr("Decimal Integer");
    case FormatHexInteger: return modelTr("Hexadecimal Integer");
    case FormatBinaryInteger: return modelTr("Binary Integer");
    case FormatOctalInteger: return modelTr("Octal Integer");
    case FormatCompactFloat: return modelTr("Compact Float");
    case FormatScientificFloat: return modelTr("Scientific Float");
    }
    // A number without a name here trips the assertion and gives an empty text, so a new
    // DisplayFormat needs a case above.
    ORB_ASSERT(false, return QString());
    return QString();
}

// Reduces a type name to the key its format is stored under. "unsigned char [20]" becomes
// "unsignedchar[]", so arrays of any length share a format, and "std::vector<int>" becomes
// "std::vector". Keys are saved with the session, so a change here orphans stored formats.
QByteArray formatKey(const QByteArray &type)
{
    QByteArray key;
    key.reserve(type.size());
    int depth = 0;
    for (const char c : type) {
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        if (c == '<')
            break;
        if (c == ' ' || c == '&')
            continue;
        // Only digits inside brackets are dropped; those that belong to a name, as in quint64,
        // stay.
        if (depth != 0 && c >= '0' && c <= '9')
            continue;
        key.append(c);
    }
    return key;
}

QString formatInteger(quint64 value, int format, int size, bool isSigned)
{
    // The other bases show the bit pattern, which has no sign.
    if (format != FormatAutomatic && format != FormatDecimalInteger)
        isSigned = false;

    qint64 signedValue = 0;
    // Cuts the value to the variable's width, or a sign-extended -1 would show 64 one bits: with
    // size 1 it becomes ff in hex, and -1 when signed. Any size other than 1, 2 or 4 keeps all 64
    // bits.
    switch (size) {
    case 1: signedValue = qint8(value); value = quint8(value); break;
    case 2: signedValue = qint16(value); value = quint16(value); break;
    case 4: signedValue = qint32(value); value = quint32(value); break;
    default: signedValue = qint64(value); break;
    }

    switch (format) {
    case FormatHexInteger: return QLatin1String("(hex) ") + QString::number(value, 16);
    case FormatBinaryInteger: return QLatin1String("(bin) ") + QString::number(value, 2);
    case FormatOctalInteger: return QLatin1String("(oct) ") + QString::number(value, 8);
    }
    return isSigned ? QString::number(signedValue) : QString::number(value);
}

QString formatCharacter(int code, int format, bool isSigned)
{
    // A QChar code does not fit a byte; cut to one it would show another number.
    const int size = code >= -128 && code <= 255 ? 1 : 4;
    const QString s = formatInteger(quint64(qint64(code)), format, size, isSigned);
    // A negative code is followed by its unsigned byte: -23 shows as "-23 / 233" in decimal.
    if (code < 0)
        return s + QLatin1String(" / ") + formatInteger(quint64(code + 256), format, 1, false);
    const QChar c = QChar(uint(code));
    // The range is tested as well because QChar keeps just 16 bits; a larger code would show an
    // unrelated character.
    if (code <= 0xffff && c.isPrint())
        return s + QLatin1String(" '") + c + QLatin1Char('\'');
    switch (code) {
    case 0: return s + QLatin1String(" '\\0'");
    case 9: return s + QLatin1String(" '\\t'");
    case 10: return s + QLatin1String(" '\\n'");
    case 13: return s + QLatin1String(" '\\r'");
    }
    return s;
}

QString escapeUnprintable(const QString &text)
{
    const int base = escapeBaseSetting();
    if (base == 0)
        return text;
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isPrint()) {
            result.append(c);
            continue;
        }
        // Neither half of a pair is printable alone: the character decides.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                && QChar::isPrint(QChar::surrogateToUcs4(c, text.at(i + 1)))) {
            result.append(c);
            // The increment skips the low half, which would otherwise be escaped on its own in the
            // next round.
            result.append(text.at(++i));
            continue;
        }
        const ushort code = c.unicode();
        if (base == -1) {
            if (code == '\r') {
                result.append(QLatin1String("\\r"));
                continue;
            }
            if (code == '\t') {
                result.append(QLatin1String("\\t"));
                continue;
            }
            if (code == '\n') {
                result.append(QLatin1String("\\n"));
                continue;
            }
        }
        if (base == -1 || base == 8)
            result.append(QString::fromLatin1("\\%1").arg(code, 3, 8, QLatin1Char('0')));
        else
            result.append(QString::fromLatin1("\\u%1").arg(code, 4, 16, QLatin1Char('0')));
    }
    return result;
}

QString shortenValue(QString text)
{
    const int maxLength = 512;
    if (text.size() < maxLength)
        return text;
    // Looked up before the cut, which removes the closing quote. A quoted text of 600 characters
    // keeps its first 512 and gets the dots and a new quote.
    const bool quoted = text.endsWith(QLatin1Char('"'));
    text.truncate(maxLength);
    text.append(QLatin1String("..."));
    if (quoted)
        text.append(QLatin1Char('"'));
    return text;
}

QString cachedSimplifiedType(const QByteArray &type)
{
    // Every visible row asks on each repaint; types repeat a lot.
    static QMap<QByteArray, QString> cache;
    // Neither the engine nor any setting is part of the key, so whatever depends on them, such as
    // stripping namespaces, has to be done on the returned text.
    auto it = cache.constFind(type);
    if (it != cache.constEnd())
        return it.value();
    const QString simplified = simplifyType(QString::fromLatin1(type));
    cache.insert(type, simplified);
    return simplified;
}

quint64 pointerFromValue(QString text)
{
    // Only the first word is the address: 0x401000 "abc" gives 0x401000. Some debuggers split long
    // addresses with a backtick, as in 0x00000000`00401000, which toULongLong would reject.
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank != -1)
        text.truncate(blank);
    text.remove(QLatin1Char('`'));
    bool ok = false;
    // Base 0 follows the C prefixes, so 0x is read as hex. Text that is no number gives 0, the
    // same as a null pointer.
    const quint64 address = text.toULongLong(&ok, 0);
    return ok ? address : 0;
}

static QString stripNamespacesOf(const DebuggerEngine *engine, QString text)
{
    if (!boolSetting(ShowStandardNamespace))
        text.remove(QLatin1String("std::"));
    // The Qt namespace is known to the engine alone; without one, only "std::" can be removed.
    if (!boolSetting(ShowQtNamespace) && engine) {
        const QString qtNamespace = QString::fromLatin1(engine->qtNamespace());
        if (!qtNamespace.isEmpty())
            text.remove(qtNamespace);
    }
    return text;
}

QString WatchModel::stripNamespaces(QString text) const
{
    return stripNamespacesOf(m_engine, std::move(text));
}

static QString stripItemNamespaces(const WatchItem *item, QString text)
{
    // An item outside a model has no engine to ask.
    const WatchModel *model = item->watchModel();
    return stripNamespacesOf(model ? model->engine() : nullptr, std::move(text));
}

int WatchItem::effectiveFormat() const
{
    // Since 0 is never stored by the assign methods, it can stand for "no choice" and let the
    // type's format through.
    const int individual = itemFormatTable().value(iname, 0);
    if (individual != 0)
        return individual;
    return typeFormatTable().value(formatKey(type), 0);
}

DisplayFormats WatchItem::offeredFormats() const
{
    QString t = QString::fromLatin1(formatKey(type));
    // Drops a namespace around a Qt class so that the registered name is found: "Ns::QString"
    // becomes "QString". Exactly two colons means a single qualifier; deeper names are kept whole.
    const int qtPos = t.indexOf(QLatin1String("::Q"));
    if (qtPos != -1 && t.count(QLatin1Char(':')) == 2)
        t.remove(0, qtPos + 2);
    const int bracket = t.indexOf(QLatin1Char('<'));
    if (bracket != -1)
        t.truncate(bracket);
    // Other qualified names are looked up with underscores, "std::vector" as "std__vector".
    t.replace(QLatin1Char(':'), QLatin1Char('_'));

    DisplayFormats formats;
    if (const WatchModel *model = watchModel())
        formats.append(model->m_dumperFormats.value(t));
    if (t.contains(QLatin1Char(']')))
        formats.append(FormatPlotSeparate);

    // These loops run over the enum's numbers, so the string and array formats must stay
    // contiguous and in order.
    if (origaddr != 0 || isPointerTypeName(type)) {
        formats.append(FormatRawData);
        for (int f = FormatLatin1String; f <= FormatArray10000; ++f)
            formats.append(DisplayFormat(f));
    } else if (type.contains("char[") || type.contains("char [")) {
        formats.append(FormatRawData);
        for (int f = FormatLatin1String; f <= FormatUcs4String; ++f)
            formats.append(DisplayFormat(f));
    }

    // The value's text decides here, not its type: "1.5" offers the float formats alone, "5" both
    // these and the integer ones.
    bool ok = false;
    value.toDouble(&ok);
    if (ok) {
        formats.append(FormatCompactFloat);
        formats.append(FormatScientificFloat);
    }

    // The sign is taken off because the unsigned parse below rejects it.
    const QString v = value.startsWith(QLatin1Char('-')) ? value.mid(1) : value;
    for (int base : {10, 16, 8}) {
        v.toULongLong(&ok, base);
        if (ok) {
            for (int f = FormatDecimalInteger; f <= FormatOctalInteger; ++f)
                formats.append(DisplayFormat(f));
            // Stops at the first base that fits, or the integer formats would be listed more than
            // once.
            break;
        }
    }
    return formats;
}

QString WatchItem::formatValue() const
{
    // The order of the tests decides the result: booleans ignore formats, and characters must be
    // handled before the integer formats to keep their character part.
    if (type == "bool") {
        if (value == QLatin1String("0"))
            return QLatin1String("false");
        if (value == QLatin1String("1"))
            return QLatin1String("true");
        return value;
    }

    const int format = effectiveFormat();
    bool ok = false;

    if (type.endsWith("char") || type.endsWith("QChar")) {
        // Characters are expected as decimal codes; any other text is shown as it came.
        const int code = value.toInt(&ok);
        if (!ok)
            return value;
        // QChar is unsigned like uchar: 233 is é, not -23.
        const bool isSigned = type != "unsigned char" && type != "uchar" && !type.endsWith("QChar");
        return formatCharacter(code, format, isSigned);
    }

    if (format >= FormatDecimalInteger && format <= FormatOctalInteger) {
        const bool isSigned = value.startsWith(QLatin1Char('-'));
        // Negative and positive texts are parsed apart so that the full range of both signed and
        // unsigned 64-bit numbers fits. With size 4, "-5" in hex becomes (hex) fffffffb.
        const quint64 number = isSigned ? quint64(value.toLongLong(&ok)) : value.toULongLong(&ok);
        // "<optimized out>" is no number; showing it as 0 would be a lie.
        if (!ok)
            return value;
        return formatInteger(number, format, size, isSigned);
    }

    if (format == FormatScientificFloat || format == FormatCompactFloat) {
        const double number = value.toDouble(&ok);
        if (ok)
            return QString::number(number, format == FormatScientificFloat ? 'e' : 'g', 6);
        return value;
    }

    if (type == "va_list")
        return value;

    // A hex value of anything but a number is an address (a reference's, a
    // smart pointer's) and stays one.
    if (!isPointerTypeName(type) && !isVirtualTablePointer()
            && (isIntegralTypeName(type) || !value.startsWith(QLatin1String("0x")))) {
        // Base 0 also accepts hex, so an integer reported as 0x10 shows as 16. A negative number
        // fails the unsigned parse and is shown unchanged at the end.
        const quint64 number = value.toULongLong(&ok, 0);
        if (ok)
            return formatInteger(number, format, size, false);
    }

    if (elided != 0) {
        QString v = value;
        // Takes off the closing quote, which goes back in front of the dots: "abc" with elided 500
        // shows as "abc"... (500). A negative elided means that the full length is not known.
        v.chop(1);
        const QString length = elided > 0 ? QString::number(elided) : modelTr("unknown length");
        return escapeUnprintable(v) + QLatin1String("\"... (") + length + QLatin1Char(')');
    }

    return escapeUnprintable(value);
}

QString WatchItem::nameText() const
{
    // The invisible root has no parent and so no name text.
    const WatchItem *p = parentItem();
    if (!p)
        return QString();
    QString result;
    // The debugger numbers returned values, as in $1; the user sees a plain description instead.
    // The target of a pointer p, named "*", shows as *p.
    if (iname.startsWith("return") && name.startsWith(QLatin1Char('$')))
        result = modelTr("returned value");
    else if (name == QLatin1String("*"))
        result = QLatin1Char('*') + p->name;
    else
        result = stripItemNamespaces(this, name);
    // Bracketed names such as map keys can hold long type names. Past 30 characters the end is
    // replaced, with the closing bracket kept.
    if (result.startsWith(QLatin1Char('['))) {
        result = simplifyType(result);
        if (result.size() > 30)
            result = result.left(27) + QLatin1String("...]");
    }
    return result;
}

QString WatchItem::valueText() const
{
    const QString text = stripItemNamespaces(this, shortenValue(formatValue()));
    // An item without a value of its own, such as a plain structure, shows where it lives, for
    // example @0x7ffe10.
    if (text.isEmpty() && address != 0)
        return QLatin1String("@0x") + QString::number(address, 16);
    return text;
}

QString WatchItem::typeText() const
{
    QString text = displayType.isEmpty() ? cachedSimplifiedType(type) : displayType;
    // A bit field shows its width behind the type, as in "unsigned int:3".
    if (bitsize != 0)
        text += QLatin1Char(':') + QString::number(bitsize);
    text.remove(QLatin1Char('\''));
    return stripItemNamespaces(this, text);
}

quint64 WatchItem::pointerAddress() const
{
    // The order matters: a row shown in place of its pointer keeps the pointer's location in
    // origaddr. For a pointer stored at 0x7ffe10 that holds 0x5000, the pointer's row gives 0x5000
    // and the "*" row below it 0x7ffe10.
    if (origaddr)
        return origaddr;
    if (isPointerTypeName(type))
        return pointerFromValue(value);
    const WatchItem *p = parentItem();
    if (name == QLatin1String("*") && p && isPointerTypeName(p->type))
        return p->address;
    return 0;
}

// Builds an expression that the engine can evaluate, from the most to the least exact source.
// Without an expression of its own, a Foo at 0x5000 gives *(Foo*)0x5000. Without an address,
// member x below an item with expression p gives (p).x, and the bare name is the last resort.
QString WatchItem::expressionText() const
{
    if (!exp.isEmpty())
        return QString::fromLatin1(exp);
    if (address != 0 && !type.isEmpty()) {
        return QString::fromLatin1("*(%1*)%2").arg(QString::fromLatin1(type),
                                                    QString::fromLatin1(addressAsHex()));
    }
    if (const WatchItem *p = parentItem()) {
        if (!p->exp.isEmpty())
            return QString::fromLatin1("(%1).%2").arg(QString::fromLatin1(p->exp), name);
    }
    return name;
}

} // namespace Debugger::Internal
