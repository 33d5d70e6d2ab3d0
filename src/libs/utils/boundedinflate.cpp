/*
 * Decompresses in one loop into a buffer that grows only when it is full, and stops once the
 * output passes the limit or inflate() returns anything but Z_OK. The outcome is then sorted into
 * too large, incomplete or whole.
 */
#include "boundedinflate.h"

#include <QtGlobal>

#include <limits>

#include <zlib.h>

namespace Utils {

QByteArray boundedInflate(const char *data, qint64 size, qint64 sizeHint, qint64 maxSize,
                          bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (!data || size <= 0 || maxSize < 0 || size > std::numeric_limits<uInt>::max())
        return QByteArray();
    // What a QByteArray holds, with the byte that tells the limit was passed.
    const qint64 limit = qMin(maxSize, qint64(std::numeric_limits<int>::max()) - 1);

    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);

    // At least one byte is taken, even for a hint of 0 or less; 100 input bytes with a hint of
    // 5000 start with 1600 if the limit allows it.
    QByteArray out(int(qBound(qint64(1), sizeHint, qMin(limit + 1, 16 * size))),
                   Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    int result = Z_OK;
    for (;;) {
        if (stream.avail_out == 0) {
            const qint64 done = qint64(stream.total_out);
            if (done > limit)
                break;
            // A full buffer of 1600 bytes grows to 65536, then 131072, up to the limit. Resizing
            // can move the data, so next_out is set anew behind the bytes done.
            out.resize(int(qMin(limit + 1, qMax(2 * done, qint64(65536)))));
            stream.next_out = reinterpret_cast<Bytef *>(out.data() + done);
            stream.avail_out = uInt(out.size() - done);
        }
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK)
            break;
    }
    const qint64 total = qint64(stream.total_out);
    inflateEnd(&stream);
    if (total > limit) {
        if (tooLarge)
            *tooLarge = true;
        return QByteArray();
    }
    if (result != Z_STREAM_END)
        return QByteArray();
    out.resize(int(total));
    return out;
}

} // namespace Utils
