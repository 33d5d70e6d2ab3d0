// Reading the files and finding an ASCII term in their bytes.
#include "filesearch_p.h"

#include "filereader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Utils {
namespace Internal {

QString clippedLineText(QStringView line)
{
    if (line.size() <= maxLineTextLength)
        return line.toString();
    return line.left(maxLineTextLength).toString() + QChar(0x2026);
}

#ifdef Q_OS_UNIX
// Reads the file without QFile's engine, which costs more than the reading
// for the small files most searches go through. Only regular files: a pipe
// is not opened to wait for a writer. The buffer's memory is reused: fresh
// memory for each file means page faults and, for big files, mappings made
// and dropped, which stall every thread of the process.
static bool readContents(const QString &path, QByteArray *data)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSearchedFileSize) {
        ::close(fd);
        return false;
    }
    // The size is a first guess, as the file may change while it is read;
    // one byte past the limit tells a file that grew beyond it.
    const qint64 maxSize = maxSearchedFileSize + 1;
    // Reserved, so that shrinking to an empty file keeps the memory.
    const int guess = int(std::min<qint64>(info.st_size + 1, maxSize));
    if (guess > data->capacity())
        data->reserve(guess);
    data->resize(guess);
    qint64 size = 0;
    for (;;) {
        if (size == data->size()) {
            if (size == maxSize)
                break;
            data->resize(int(std::min<qint64>(size + size / 2 + 4096, maxSize)));
        }
        const ssize_t got = ::read(fd, data->data() + size, size_t(data->size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += got;
    }
    ::close(fd);
    data->truncate(int(size));
    return size <= maxSearchedFileSize;
}
#else
static bool readContents(const QString &path, QByteArray *data)
{
    FileReader reader;
    if (!reader.fetch(path, QIODevice::NotOpen, maxSearchedFileSize, nullptr))
        return false;
    *data = reader.data();
    return true;
}
#endif

// The file's bytes and the encoding that decodes them: the item's, else the
// locale's, unless a byte order mark says otherwise, as in QTextStream.
bool readFile(const FileIterator::Item &item, QByteArray *data, QTextCodec **codec)
{
    if (!readContents(item.filePath, data))
        return false;
    *codec = QTextCodec::codecForUtfText(*data, item.encoding ? item.encoding
                                                              : QTextCodec::codecForLocale());
    return true;
}

QString decoded(const QByteArray &data, QTextCodec *codec)
{
    // With a state, an incomplete sequence at the end is dropped as the
    // stream drops it.
    QTextCodec::ConverterState state;
    return codec->toUnicode(data.constData(), data.size(), &state);
}

// In UTF-8 and Latin-1 an ASCII character of the text is that same byte of
// the file, a '\n' byte is always a line break of the text, and the decoding
// of a line does not depend on the lines before it: an undecodable sequence
// becomes replacement characters up to the next ASCII byte. So an ASCII term
// can be looked for in the bytes, and only the lines that hold it decoded.
bool isAsciiCompatible(QTextCodec *codec)
{
    const int mib = codec->mibEnum();
    return mib == 106 || mib == 4;
}

int countLineBreaks(const char *bytes, int size)
{
    int count = 0;
    int i = 0;
#ifdef __SSE2__
    // Byte counters summed before they can overflow.
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        __m128i counters = zero;
        for (int block = 0; block < 255 && i + 16 <= size; ++block, i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(chunk, newline));
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; i < size; ++i)
        count += bytes[i] == '\n';
    return count;
}

const char *findLastLineBreak(const char *begin, const char *end)
{
#ifdef __GLIBC__
    return static_cast<const char *>(memrchr(begin, '\n', size_t(end - begin)));
#else
    for (const char *p = end; p != begin; ) {
        if (*--p == '\n')
            return p;
    }
    return nullptr;
#endif
}

bool isAscii(const char *bytes, int size)
{
    int i = 0;
#ifdef __SSE2__
    __m128i high = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16)
        high = _mm_or_si128(high, _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i)));
    if (_mm_movemask_epi8(high))
        return false;
#endif
    return std::all_of(bytes + i, bytes + size, [](char c) { return uchar(c) < 0x80; });
}

ByteFinder ByteFinder::forTerm(const QString &lower, const QString &upper)
{
    const auto ascii = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c.unicode() < 0x80; });
    };
    ByteFinder finder;
    if (lower.isEmpty() || lower.size() != upper.size() || !ascii(lower) || !ascii(upper))
        return finder;
    finder.m_lower = lower.toLatin1();
    finder.m_upper = upper.toLatin1();
    finder.m_caseSensitive = finder.m_lower == finder.m_upper;
    const int length = finder.m_lower.size();
    std::fill(std::begin(finder.m_shift), std::end(finder.m_shift), length);
    for (int i = 0; i < length - 1; ++i) {
        finder.m_shift[uchar(finder.m_lower.at(i))] = length - 1 - i;
        finder.m_shift[uchar(finder.m_upper.at(i))] = length - 1 - i;
    }
    finder.pickProbes();
    return finder;
}

int ByteFinder::find(const char *bytes, int size, int from) const
{
    const int length = m_lower.size();
    const int maxIndex = length - 1;
    int p = from;
#ifdef __SSE2__
    // Positions where the two probed bytes fit, sixteen at a time. A
    // letter of either case is one compare: the case bit set, it is the
    // lower-case letter.
    const auto probe = [this](int k) {
        const int i = m_probe[k];
        const char lower = m_lower.at(i);
        const char upper = m_upper.at(i);
        const bool fold = lower != upper;
        return std::make_pair(_mm_set1_epi8(fold ? 0x20 : 0),
                              _mm_set1_epi8(char(fold ? lower | 0x20 : lower)));
    };
    const auto [firstCase, firstByte] = probe(0);
    const auto [secondCase, secondByte] = probe(1);
    const auto fits = [](const char *at, __m128i caseBit, __m128i byte) {
        const auto chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        return _mm_cmpeq_epi8(_mm_or_si128(chunk, caseBit), byte);
    };
    for (; m_probesFold && p + maxIndex + 16 <= size; p += 16) {
        unsigned candidates = unsigned(_mm_movemask_epi8(
                _mm_and_si128(fits(bytes + p + m_probe[0], firstCase, firstByte),
                              fits(bytes + p + m_probe[1], secondCase, secondByte))));
        for (; candidates; candidates &= candidates - 1) {
            const int candidate = p + __builtin_ctz(candidates);
            if (matchesAt(bytes + candidate))
                return candidate;
        }
    }
#elif defined(__GLIBC__)
    if (m_caseSensitive) {
        if (p > size - length)
            return -1;
        const void *found = memmem(bytes + p, size_t(size - p), m_lower.constData(),
                                   size_t(length));
        return found ? int(static_cast<const char *>(found) - bytes) : -1;
    }
#endif
    for (; p <= size - length; p += m_shift[uchar(bytes[p + maxIndex])]) {
        if (matchesAt(bytes + p))
            return p;
    }
    return -1;
}

void ByteFinder::pickProbes()
{
    // By how often they occur in source text, the most frequent first.
    static const char frequent[] = " e\nt_rsinaoclu\tdp(m);,*f=h.g\"b>-xyv0w1:k/2<[]{}&34+#";
    const auto rank = [](char c) {
        const char folded = c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
        const char *found = folded ? std::strchr(frequent, folded) : nullptr;
        return found ? int(found - frequent) : int(sizeof(frequent));
    };
    const int length = m_lower.size();
    m_probe[0] = 0;
    m_probe[1] = length - 1;
    for (int i = 0; i < length; ++i) {
        if (!isCaseFoldable(i))
            return;
    }
    m_probesFold = true;
    int rarest = 0;
    for (int i = 1; i < length; ++i) {
        if (rank(m_lower.at(i)) > rank(m_lower.at(rarest)))
            rarest = i;
    }
    int second = rarest == 0 ? length - 1 : 0;
    for (int i = 0; i < length; ++i) {
        if (i == rarest || m_lower.at(i) == m_lower.at(rarest))
            continue;
        if (m_lower.at(second) == m_lower.at(rarest)
                || rank(m_lower.at(i)) > rank(m_lower.at(second))) {
            second = i;
        }
    }
    m_probe[0] = rarest;
    m_probe[1] = second;
}

bool ByteFinder::isCaseFoldable(int i) const
{
    const char lower = m_lower.at(i);
    const char upper = m_upper.at(i);
    return lower == upper || ((lower | 0x20) == (upper | 0x20) && (lower | 0x20) >= 'a'
                              && (lower | 0x20) <= 'z');
}

bool ByteFinder::matchesAt(const char *bytes) const
{
    const char *const lower = m_lower.constData();
    const char *const upper = m_upper.constData();
    for (int i = m_lower.size() - 1; i >= 0; --i) {
        if (bytes[i] != lower[i] && bytes[i] != upper[i])
            return false;
    }
    return true;
}

} // namespace Internal
} // namespace Utils
