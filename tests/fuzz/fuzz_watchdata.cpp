// An engine's item record as GDB/MI text through the record reader, with
// every child read again and every array blob decoded; each record's type
// goes through the simplifier, its expression through the expression
// clean-up and its tool tip is built. Separate-window data are read as
// numbers too.

#include "fuzzapplication.h"

#include <debugger/debuggerprotocol.h>
#include <debugger/simplifytype.h>
#include <debugger/watchdata.h>
#include <debugger/watchutils.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

namespace {

int elementSize(int encoding)
{
    switch (encoding) {
    case HexInt8Bit: case HexUInt8Bit: return 1;
    case HexInt16Bit: case HexUInt16Bit: return 2;
    case HexInt32Bit: case HexUInt32Bit: case HexFloat32: return 4;
    case HexInt64Bit: case HexUInt64Bit: case HexFloat64: return 8;
    default: return 0;
    }
}

int hexDigits(const QByteArray &text)
{
    int n = 0;
    for (const char c : text)
        n += std::isxdigit(uchar(c)) ? 1 : 0;
    return n;
}

void check(const WatchData &d)
{
    const QString simple = simplifyType(QString::fromLatin1(d.type));
    if (simplifyType(QString::fromLatin1(d.type)) != simple)
        std::abort();
    quoteTypeForGdb(d.type);
    dropObviousSideEffects(QString::fromLatin1(d.exp));
    firstIdentifierExpression(d.name);
    d.toolTipHtml();
    d.isVirtualTablePointer();
    QVector<double> numbers;
    readNumericVector(&numbers, d.editvalue, DebuggerEncoding(d.editencoding));
    const int size = elementSize(d.editencoding);
    if (size && numbers.size() != d.editvalue.size() / size)
        std::abort();
}

void read(const WatchData &data0, const GdbMi &item, int depth)
{
    parseItemRecord(
        data0, item, check,
        [depth](const WatchData &child, const GdbMi &record) {
            if (depth < 64)
                read(child, record, depth + 1);
        },
        [](const WatchData &tmplate, const QByteArray &raw, int encoding) {
            int count = 0;
            decodeArrayData([&](const WatchData &element) {
                if (!element.iname.startsWith(tmplate.iname))
                    std::abort();
                check(element);
                ++count;
            }, tmplate, raw, encoding);
            const int size = elementSize(encoding);
            if (count != (size ? hexDigits(raw) / 2 / size : 0))
                std::abort();
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    GdbMi item;
    item.parseText(text);
    WatchData data0;
    data0.iname = "local.x";
    data0.name = QLatin1String("x");
    read(data0, item, 0);
    // Type spellings alone, without a record around them.
    simplifyType(QString::fromLatin1(text));
    return 0;
}
