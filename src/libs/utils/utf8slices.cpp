#include "utf8slices.h"

#include "runsidebyside.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Utils {

namespace {

// Four characters below 0x80 from p on.
inline bool fourAscii(const ushort *p)
{
    quint64 chars;
    std::memcpy(&chars, p, sizeof chars);
    return (chars & Q_UINT64_C(0xff80ff80ff80ff80)) == 0;
}

// Encodes [begin, end) as QString::toUtf8 does, a surrogate without its
// other half as '?', into out when it is given; the number of bytes.
qint64 encode(const ushort *begin, const ushort *end, char *out)
{
    qint64 size = 0;
    const auto put = [&](uint byte) {
        if (out)
            out[size] = char(byte);
        ++size;
    };
    for (const ushort *p = begin; p < end;) {
        if (end - p >= 4 && fourAscii(p)) {
            if (out) {
                for (int i = 0; i < 4; ++i)
                    out[size + i] = char(p[i]);
            }
            size += 4;
            p += 4;
            continue;
        }
        const uint u = *p++;
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            put(0xc0 | (u >> 6));
            put(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            put(0xe0 | (u >> 12));
            put(0x80 | ((u >> 6) & 0x3f));
            put(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            const uint code = QChar::surrogateToUcs4(ushort(u), *p++);
            put(0xf0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3f));
            put(0x80 | ((code >> 6) & 0x3f));
            put(0x80 | (code & 0x3f));
        } else {
            put('?');
        }
    }
    return size;
}

} // namespace

QByteArray toUtf8InSlices(const QString &text, int slices, int minimumSlice)
{
    if (slices <= 0)
        slices = std::min(8, QThread::idealThreadCount());
    slices = std::min(slices, text.size() / std::max(1, minimumSlice));
    if (slices < 2)
        return text.toUtf8();

    // A cut between the halves of a surrogate pair would make two
    // replacement characters of one; anywhere else the slices' bytes are
    // those of the whole.
    const ushort *chars = text.utf16();
    std::vector<int> starts(slices + 1, text.size());
    starts[0] = 0;
    for (int i = 1; i < slices; ++i) {
        int cut = std::max(starts[i - 1], int(qint64(text.size()) * i / slices));
        if (cut > 0 && cut < text.size() && QChar::isLowSurrogate(chars[cut])
                && QChar::isHighSurrogate(chars[cut - 1])) {
            ++cut;
        }
        starts[i] = cut;
    }

    // Measured first and then written in place, so that nothing is
    // allocated but the result, whose pages each thread touches for its part.
    std::vector<qint64> offsets(slices + 1, 0);
    runSideBySide(slices, [&](int i) {
        offsets[i + 1] = encode(chars + starts[i], chars + starts[i + 1], nullptr);
    });
    for (int i = 0; i < slices; ++i)
        offsets[i + 1] += offsets[i];
    if (offsets[slices] > std::numeric_limits<int>::max())
        return text.toUtf8();
    QByteArray result(int(offsets[slices]), Qt::Uninitialized);
    char *data = result.data();
    runSideBySide(slices, [&](int i) {
        encode(chars + starts[i], chars + starts[i + 1], data + offsets[i]);
    });
    return result;
}

} // namespace Utils
