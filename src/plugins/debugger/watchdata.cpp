/*
 * Turns the debugger's reply records into WatchData and derives from them what a view shows:
 * cleaned type and value, an expression for the item, whether it can be expanded, and the tooltip
 * text. parseItemRecord() drives this for one record: it fills a copy of the given item, hands it
 * to the item handler, then passes on either packed array data or the listed children one by one.
 * The order of the steps matters, because value and address handling read the type, and explicit
 * fields of the record must override earlier guesses.
 */
#include "watchdata.h"

#include "watchutils.h"

#include <QTextStream>

namespace Debugger::Internal {

// The dot check keeps siblings with a common prefix apart: "local.a" is an ancestor of
// "local.a.b", but not of "local.ab" and not of itself.
bool WatchData::isAncestorIName(const QByteArray &childIName) const
{
    if (iname.size() >= childIName.size() || !childIName.startsWith(iname))
        return false;
    return childIName.at(iname.size()) == '.';
}

bool WatchData::isVirtualTablePointer() const
{
    if (type.startsWith("__fptr()"))
        return true;
    return type.isEmpty() && name == QLatin1String("[vptr]");
}

QByteArray WatchData::addressAsHex() const
{
    // Address 255 gives "0xff"; address 0 gives an empty array.
    return address ? "0x" + QByteArray::number(address, 16) : QByteArray();
}

static void clearChildren(WatchData *data)
{
    data->hasChildren = false;
    // An outstanding request for children is dropped along with the flag, as there is nothing left
    // to ask for.
    data->state &= ~WatchData::NeedsChildren;
}

void WatchData::assignType(const QByteArray &typeName, bool guessChildren)
{
    type = typeName.trimmed();
    // Removing one word can expose the next, so the loop runs until no rule applies: "const class
    // Foo const" becomes "const class Foo", then "class Foo", then "Foo". "char * const" becomes
    // "char *", while "const char *" stays whole.
    for (;;) {
        if (type.endsWith("const"))
            type.chop(5);
        else if (type.endsWith(' '))
            type.chop(1);
        // The const of what a pointer or reference leads to is part of its type.
        else if (type.startsWith("const ") && !type.endsWith('&') && !type.endsWith('*'))
            type.remove(0, 6);
        else if (type.startsWith("volatile "))
            type.remove(0, 9);
        else if (type.startsWith("class "))
            type.remove(0, 6);
        else if (type.startsWith("struct "))
            type.remove(0, 7);
        else if (type.startsWith(' '))
            type.remove(0, 1);
        else
            break;
    }
    if (!guessChildren)
        return;
    switch (guessChildKind(type)) {
    case ChildKind::HasChildren:
    // An uncertain type counts as expandable; a child count in the record can correct that later.
    case ChildKind::MayHaveSome:
        hasChildren = true;
        break;
    case ChildKind::HasNone:
        clearChildren(this);
        break;
    }
}

// The type has to be assigned before, since the char and pointer rules below look at it.
void WatchData::assignValue(const QString &text)
{
    value = text;
    if (value == QLatin1String("{...}")) {
        value.clear();
        hasChildren = true;
    }
    if (value.endsWith(QLatin1Char('\'')) && type.endsWith("char")) {
        // "65 'A'" keeps only the code.
        const int blank = value.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            value.truncate(blank);
    }
    // Drops a leading cast: "(int *) 0x12" becomes "0x12". The last match is used, so anything up
    // to the final cast goes too.
    if (value.startsWith(QLatin1Char('(')) && value.contains(QLatin1String(") 0x")))
        value.remove(0, value.lastIndexOf(QLatin1String(") 0x")) + 2);
    // gdb prints a reference as address and value: "@0x1234: 5" becomes "5". The two skipped
    // characters are the colon and the blank after it.
    if (value.startsWith(QLatin1String("@0x")) && value.contains(QLatin1Char(':'))) {
        value.remove(0, value.indexOf(QLatin1Char(':')) + 2);
        clearChildren(this);
    }
    // Comes after the cast is removed, so that a null such as "(Foo *) 0x0" is seen as "0x0". A
    // null pointer has nothing to show below it, and a char pointer is treated as text.
    if (isPointerTypeName(type)) {
        const bool none = value == QLatin1String("0x0") || value == QLatin1String("<null>")
                || isCharPointerTypeName(type);
        if (none)
            clearChildren(this);
        else
            hasChildren = true;
    }
    if (value.startsWith(QLatin1Char('(') + QString::fromLatin1(type) + QLatin1String(") 0x")))
        value = value.section(QLatin1Char(' '), -1);
    state &= ~NeedsValue;
}

void WatchData::assignAddress(quint64 a)
{
    address = a;
    // An expression that is already set is kept. Otherwise one is built from name or type, so both
    // should be in place before this call.
    if (!exp.isEmpty())
        return;
    if (iname.startsWith("local.") && iname.count('.') == 1)
        exp = name.toLatin1(); // a top-level local is reached by its own name
    else
        exp = "*(" + quoteTypeForGdb(type) + "*)" + addressAsHex();
}

void WatchData::takeValueFrom(const GdbMi &record)
{
    const GdbMi &v = record["value"];
    const int encoding = encodingFromName(record["valueencoded"].data());
    // A value with an encoding counts as present even if the value field itself is missing; only
    // when both are absent is the item marked as still needing its value.
    if (v.isValid() || encoding != 0)
        assignValue(decodeData(v.data(), encoding));
    else
        state |= NeedsValue;
}

static QString watchTr(const char *text, int n = -1)
{
    return QCoreApplication::translate("Debugger::Internal::WatchHandler", text, nullptr, n);
}

// The value is escaped before line breaks become tags, or the tags would be escaped as well. An
// empty category makes a continuation row without a colon.
static void formatToolTipRow(QTextStream &str, const QString &category, const QString &value)
{
    QString val = value.toHtmlEscaped();
    val.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    str << "<tr><td>" << category << "</td><td>";
    if (!category.isEmpty())
        str << ':';
    str << "</td><td>" << val << "</td></tr>";
}

QString WatchData::toolTipHtml() const
{
    QString res;
    QTextStream str(&res);
    str << "<html><body><table>";
    formatToolTipRow(str, watchTr("Name"), name);
    formatToolTipRow(str, watchTr("Expression"), QString::fromLatin1(exp));
    formatToolTipRow(str, watchTr("Internal Type"), QString::fromLatin1(type));
    if (!displayType.isEmpty())
        formatToolTipRow(str, watchTr("Displayed Type"), displayType);
    bool ok = false;
    const quint64 number = value.toULongLong(&ok, 10);
    // Only a nonzero unsigned decimal gets the four notations: 10 is shown as 10, a, 12 and 1010.
    // Zero, negative numbers and other text take the plain branch.
    if (ok && number != 0) {
        formatToolTipRow(str, watchTr("Value"), QLatin1String("(dec)  ") + value);
        formatToolTipRow(str, QString(), QLatin1String("(hex)  ") + QString::number(number, 16));
        formatToolTipRow(str, QString(), QLatin1String("(oct)  ") + QString::number(number, 8));
        formatToolTipRow(str, QString(), QLatin1String("(bin)  ") + QString::number(number, 2));
    } else {
        QString val = value;
        if (val.size() > 1000) {
            val.truncate(1000);
            val += QLatin1Char(' ') + watchTr("... <cut off>");
        }
        formatToolTipRow(str, watchTr("Value"), val);
    }
    if (address)
        formatToolTipRow(str, watchTr("Object Address"), formatAddressForToolTip(address));
    if (origaddr)
        formatToolTipRow(str, watchTr("Pointer Address"), formatAddressForToolTip(origaddr));
    if (size)
        formatToolTipRow(str, watchTr("Static Object Size"), watchTr("%n bytes", size));
    formatToolTipRow(str, watchTr("Internal ID"), QString::fromLatin1(iname));
    str << "</table></body></html>";
    str.flush();
    return res;
}

QString WatchData::shadowedDisplayName(const QString &name, int seen)
{
    if (seen <= 0)
        return name;
    static const QString format = tr("%1 <shadowed %2>");
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the name itself is
    // left alone. With seen at 1, x becomes "x <shadowed 1>".
    return format.arg(name, QString::number(seen));
}

bool isPointerTypeName(const QByteArray &type)
{
    return type.endsWith('*') || type.endsWith("* const");
}

bool isCharPointerTypeName(const QByteArray &type)
{
    return type == "char *" || type == "const char *" || type == "char const *";
}

bool isFloatingTypeName(const QByteArray &type)
{
    return type == "float" || type == "double" || type == "qreal";
}

static bool isOneOf(const QByteArray &type, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (type == name)
            return true;
    }
    return false;
}

bool isIntegralTypeName(const QByteArray &type)
{
    if (type.isEmpty())
        return false;
    // The first letter selects the few names worth comparing, so a new name must go under the case
    // of its own first letter. Spellings must match exactly; qualifiers are expected to be
    // stripped already, as assignType() does.
    switch (type.at(0)) {
    case 'b':
        return type == "bool";
    case 'c':
        return type == "char";
    case 'i':
        return type == "int";
    case 'l':
        return isOneOf(type, {"long", "long int", "long unsigned int"});
    case 'p':
        return type == "ptrdiff_t";
    case 'q':
        return isOneOf(type, {"qint16", "quint16", "qint32", "quint32", "qint64", "quint64",
                              "qlonglong", "qulonglong"});
    case 's':
        return isOneOf(type, {"short", "signed", "size_t", "std::size_t", "std::ptrdiff_t",
                              "signed char", "signed short", "signed short int", "signed long",
                              "signed long int", "signed long long", "signed long long int"});
    case 'u':
        return isOneOf(type, {"unsigned", "unsigned char", "unsigned short",
                              "unsigned short int", "unsigned int", "unsigned long",
                              "unsigned long int", "unsigned long long",
                              "unsigned long long int"});
    default:
        return false;
    }
}

bool isNumericTypeName(const QByteArray &type)
{
    return isIntegralTypeName(type) || isFloatingTypeName(type);
}

ChildKind guessChildKind(const QByteArray &type)
{
    // Tested before the pointer rule because "char *" ends in a star too. So "char *" has no
    // children, "int *" has them, and an unknown "Foo" may have some.
    if (isNumericTypeName(type) || isCharPointerTypeName(type))
        return ChildKind::HasNone;
    if (type.endsWith('*') || type.endsWith("* const"))
        return ChildKind::HasChildren;
    if (type.endsWith("QString"))
        return ChildKind::HasNone;
    return ChildKind::MayHaveSome;
}

static void readChildCount(WatchData *data, const GdbMi &count)
{
    // Without a count the earlier guess from type and value stands.
    if (!count.isValid())
        return;
    const int n = count.toInt();
    data->hasChildren = n > 0;
    if (n < 1)
        data->state &= ~WatchData::NeedsChildren;
}

// Any other text, including that of an absent field, leaves the flag at its previous value.
static void readFlag(bool *flag, const GdbMi &value)
{
    if (value.data() == "true")
        *flag = true;
    else if (value.data() == "false")
        *flag = false;
}

void parseItemRecord(const WatchData &data0, const GdbMi &item, const ItemHandler &itemHandler,
                     const ChildHandler &childHandler, const ArrayDecoder &arrayDecoder)
{
    WatchData data = data0;
    // This record is the answer to a request for children, so the request is no longer open.
    data.state &= ~WatchData::NeedsChildren;
    const GdbMi &children = item["children"];

    const GdbMi &type = item["type"];
    if (type.isValid())
        data.assignType(type.data(), true);

    data.editvalue = item["editvalue"].data();
    data.editformat = item["editformat"].toInt();
    data.editencoding = item["editencoding"].toInt();

    const GdbMi &elided = item["valueelided"];
    if (elided.isValid())
        data.elided = elided.toInt();
    const GdbMi &bitpos = item["bitpos"];
    if (bitpos.isValid())
        data.bitpos = bitpos.toInt();
    const GdbMi &bitsize = item["bitsize"];
    if (bitsize.isValid())
        data.bitsize = bitsize.toInt();

    const GdbMi &origaddr = item["origaddr"];
    if (origaddr.isValid())
        data.origaddr = origaddr.toAddress();
    const GdbMi &address = item["address"];
    if (address.isValid())
        data.assignAddress(address.toAddress());

    data.takeValueFrom(item);

    const GdbMi &size = item["size"];
    if (size.isValid()) {
        bool ok = false;
        const int n = size.data().toInt(&ok);
        if (ok)
            data.size = n;
    }

    const GdbMi &exp = item["exp"];
    // Replaces the expression that assignAddress() may have built above.
    if (exp.isValid())
        data.exp = exp.data();

    readFlag(&data.valueEnabled, item["valueenabled"]);
    readFlag(&data.valueEditable, item["valueeditable"]);

    // Read after type and value so that a reported count beats their guesses; if both fields are
    // present, haschild has the last word.
    readChildCount(&data, item["numchild"]);
    readChildCount(&data, item["haschild"]);

    // The item is handed over before its children, so a handler can set up the parent first.
    if (itemHandler)
        itemHandler(data);

    // Base 0 accepts hexadecimal with 0x as well as decimal; a missing field gives 0.
    quint64 addressBase = item["addrbase"].data().toULongLong(nullptr, 0);
    const quint64 addressStep = item["addrstep"].data().toULongLong(nullptr, 0);

    WatchData childTemplate;
    const GdbMi &childType = item["childtype"];
    if (childType.isValid())
        childTemplate.assignType(childType.data(), true);
    readChildCount(&childTemplate, item["childnumchild"]);

    const GdbMi &arrayData = item["arraydata"];
    if (arrayData.isValid()) {
        // Packed array data takes the place of listed children, which are not walked then. The
        // decoder gets one template holding the child type, the iname prefix with its trailing dot
        // and the address of the first element.
        childTemplate.iname = data.iname + '.';
        childTemplate.address = addressBase;
        if (arrayDecoder)
            arrayDecoder(childTemplate, arrayData.data(), item["arrayencoding"].toInt());
        return;
    }

    for (int i = 0, n = children.childCount(); i < n; ++i) {
        const GdbMi &child = children.childAt(i);
        WatchData d = childTemplate;
        const GdbMi &name = child["name"];
        d.name = name.isValid() ? QString::fromLatin1(name.data()) : QString::number(i);
        const GdbMi &iname = child["iname"];
        // Built before the name gets its brackets: unnamed child 2 of "local.v" has the iname
        // "local.v.2" but is shown as "[2]".
        d.iname = iname.isValid() ? iname.data() : data.iname + '.' + d.name.toLatin1();
        if (!d.name.isEmpty() && d.name.at(0).isDigit())
            d.name = QLatin1Char('[') + d.name + QLatin1Char(']');
        // With base 0x1000 and step 4 the children get 0x1000, 0x1004, 0x1008. A step of 0 means
        // that no addresses are derived.
        if (addressStep) {
            d.assignAddress(addressBase);
            addressBase += addressStep;
        }
        const GdbMi &key = child["key"];
        // The decoded key changes only the displayed name; the iname is already fixed.
        if (!key.data().isEmpty())
            d.name = decodeData(key.data(), child["keyencoded"].toInt());
        // Only name, iname and key were read from the child, so its record goes along for the
        // handler to take the rest from.
        if (childHandler)
            childHandler(d, child);
    }
}

} // namespace Debugger::Internal
