#include "filesearch.h"
#include "orderedmapreduce.h"

#include <QCoreApplication>
#include <QFile>
#include <QFutureInterface>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QRunnable>
#include <QSemaphore>
#include <QTextCodec>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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

static const int maxLineTextLength = 400;
// Hits held back before a batch goes out even though no progress is due.
static const int maxBatchSize = 1000;

static QString msgFound(const QString &term, int numMatches, int numFilesSearched)
{
    return QCoreApplication::translate("Utils::FileSearch",
                                       "%1: %n occurrences found in %2 files.",
                                       nullptr, numMatches)
            .arg(term).arg(numFilesSearched);
}

static QString msgCanceled(const QString &term, int numMatches, int numFilesSearched)
{
    return QCoreApplication::translate("Utils::FileSearch",
                                       "%1: canceled. %n occurrences found in %2 files.",
                                       nullptr, numMatches)
            .arg(term).arg(numFilesSearched);
}

static QString clippedLineText(QStringView line)
{
    if (line.size() <= maxLineTextLength)
        return line.toString();
    return line.left(maxLineTextLength).toString() + QChar(0x2026);
}

// FileSearchResult

bool FileSearchResult::operator==(const FileSearchResult &other) const
{
    return fileName == other.fileName && lineNumber == other.lineNumber
            && lineText == other.lineText && matchStart == other.matchStart
            && matchLength == other.matchLength && capturedTexts == other.capturedTexts;
}

// The search

namespace {

using Internal::OrderedMapReduce;
using Internal::SearchFunction;
using SearchFuture = QFutureInterface<FileSearchResultList>;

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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // What a QByteArray can hold; the size is a first guess, as the file
    // may change while it is read.
    const qint64 maxSize = std::numeric_limits<int>::max() - 4096;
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
    return true;
}
#else
static bool readContents(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    *data = file.readAll();
    return true;
}
#endif

// The file's bytes and the encoding that decodes them: the item's, else the
// locale's, unless a byte order mark says otherwise, as in QTextStream.
static bool readFile(const FileIterator::Item &item, QByteArray *data, QTextCodec **codec)
{
    if (!readContents(item.filePath, data))
        return false;
    *codec = QTextCodec::codecForUtfText(*data, item.encoding ? item.encoding
                                                              : QTextCodec::codecForLocale());
    return true;
}

static QString decoded(const QByteArray &data, QTextCodec *codec)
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
static bool isAsciiCompatible(QTextCodec *codec)
{
    const int mib = codec->mibEnum();
    return mib == 106 || mib == 4;
}

static int countLineBreaks(const char *bytes, int size)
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

static const char *findLastLineBreak(const char *begin, const char *end)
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

static bool isAscii(const char *bytes, int size)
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

// Finds an ASCII term in raw bytes, with or without case.
class ByteFinder
{
public:
    ByteFinder() = default;

    // Empty unless both case forms are all ASCII and of the term's length.
    static ByteFinder forTerm(const QString &lower, const QString &upper)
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

    bool isNull() const { return m_lower.isEmpty(); }

    // The first position from `from` on where the term starts, or -1.
    int find(const char *bytes, int size, int from) const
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

private:
    // The two positions tested first: those with the rarest bytes in source
    // text, so that fewer places pass the test and get compared in full.
    void pickProbes()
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

    // The same byte in both forms, or a letter in its two cases.
    bool isCaseFoldable(int i) const
    {
        const char lower = m_lower.at(i);
        const char upper = m_upper.at(i);
        return lower == upper || ((lower | 0x20) == (upper | 0x20) && (lower | 0x20) >= 'a'
                                  && (lower | 0x20) <= 'z');
    }

    bool matchesAt(const char *bytes) const
    {
        const char *const lower = m_lower.constData();
        const char *const upper = m_upper.constData();
        for (int i = m_lower.size() - 1; i >= 0; --i) {
            if (bytes[i] != lower[i] && bytes[i] != upper[i])
                return false;
        }
        return true;
    }

    QByteArray m_lower;
    QByteArray m_upper;
    bool m_caseSensitive = false;
    int m_shift[256] = {};
    int m_probe[2] = {0, 0};
    bool m_probesFold = false; // else the vector test does not apply
};

// A line of UTF-8 or Latin-1 bytes that holds a finder's term, without its
// '\n' but with a '\r' before it.
class HitLine
{
public:
    HitLine(const char *bytes, int size, bool lineBreak, QTextCodec *codec)
        : m_bytes(bytes), m_size(size), m_lineBreak(lineBreak), m_codec(codec),
          m_ascii(Utils::isAscii(bytes, size))
    {}

    const char *bytes() const { return m_bytes; }
    int size() const { return m_size; }
    // Then the bytes are the line's characters.
    bool isAscii() const { return m_ascii; }

    // Decoded alone: with its '\n', which ends a broken sequence as in the
    // whole text.
    QString text() const
    {
        if (m_ascii)
            return QString::fromLatin1(m_bytes, m_size);
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        QString line = m_codec->toUnicode(m_bytes, m_size + int(m_lineBreak), &state);
        if (m_lineBreak)
            line.chop(1);
        return line;
    }

private:
    const char *m_bytes;
    int m_size;
    bool m_lineBreak;
    QTextCodec *m_codec;
    bool m_ascii;
};

// Calls matchLine(lineNumber, line, firstHit) for each line of UTF-8 or
// Latin-1 bytes that holds the finder's term, firstHit being the byte offset
// of the term's first occurrence in the line, until the search is canceled.
// The bytes from start, where a line starts, to size, the end of the data or
// just after a '\n', are searched; the line at start is line firstLine.
template<typename LineMatcher>
static void forEachLineWithTerm(SearchFuture *future, const char *bytes, int start, int size,
                                int firstLine, QTextCodec *codec, const ByteFinder &finder,
                                const LineMatcher &matchLine)
{
    int lineNumber = firstLine;
    int lineStart = start;
    for (int p = finder.find(bytes, size, start); p >= 0; ) {
        if (const char *lastBreak = findLastLineBreak(bytes + lineStart, bytes + p)) {
            const int hitLineStart = int(lastBreak - bytes) + 1;
            lineNumber += countLineBreaks(bytes + lineStart, hitLineStart - lineStart);
            lineStart = hitLineStart;
        }
        const void *nextBreak = memchr(bytes + p, '\n', size_t(size - p));
        const int lineEnd = nextBreak ? int(static_cast<const char *>(nextBreak) - bytes) : size;
        matchLine(lineNumber, HitLine(bytes + lineStart, lineEnd - lineStart, nextBreak, codec),
                  p - lineStart);
        if (future->isPaused())
            future->waitForResume();
        if (future->isCanceled())
            return;
        if (!nextBreak)
            break;
        ++lineNumber;
        lineStart = lineEnd + 1;
        p = finder.find(bytes, size, lineStart);
    }
}

// Where the text starts: the decoder drops a byte order mark at the start of
// the text only.
static int textStart(const QByteArray &data, QTextCodec *codec)
{
    return codec->mibEnum() == 106 && data.startsWith("\xef\xbb\xbf") ? 3 : 0;
}

template<typename LineMatcher>
static void forEachLineWithTerm(SearchFuture *future, const QByteArray &data, QTextCodec *codec,
                                const ByteFinder &finder, const LineMatcher &matchLine)
{
    forEachLineWithTerm(future, data.constData(), textStart(data, codec), data.size(), 1, codec,
                        finder, matchLine);
}

// Calls matchLine for every line of the text until the search is canceled,
// the line given as a reference into the text. Lines are split as
// QTextStream::readLine splits them: at '\n', without a '\r' right before it,
// and without a '\r' that ends the text.
template<typename LineMatcher>
static void forEachLine(SearchFuture *future, const QString &text, const LineMatcher &matchLine)
{
    const QStringView all(text);
    const QChar *chars = text.constData();
    const int size = text.size();
    int lineNumber = 0;
    for (int lineStart = 0; lineStart < size; ) {
        int lineEnd = int(all.indexOf(QLatin1Char('\n'), lineStart));
        const int next = lineEnd < 0 ? size : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = size;
        if (lineEnd > lineStart && chars[lineEnd - 1] == QLatin1Char('\r'))
            --lineEnd;
        ++lineNumber;
        matchLine(lineNumber, QStringRef(&text, lineStart, lineEnd - lineStart));
        if (future->isPaused())
            future->waitForResume();
        if (future->isCanceled())
            break;
        lineStart = next;
    }
}

static bool isWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_';
    }
    return c.isLetterOrNumber();
}

class FileSearch
{
public:
    FileSearch(const QString &term, QTextDocument::FindFlags flags,
               const QMap<QString, QString> &fileToContents, SearchFuture *future)
        : m_fileToContents(fileToContents), m_future(future), m_term(term),
          m_termLower(term.toLower()), m_termUpper(term.toUpper()),
          m_termMaxIndex(term.size() - 1),
          m_caseSensitive(flags & QTextDocument::FindCaseSensitively),
          m_wholeWords(flags & QTextDocument::FindWholeWords)
    {
        // Some letters change length with their case ("ß" becomes "SS"); such
        // a form cannot be compared index by index.
        if (m_termLower.size() != m_term.size())
            m_termLower = m_term;
        if (m_termUpper.size() != m_term.size())
            m_termUpper = m_term;
        initShifts();
        m_byteFinder = m_caseSensitive ? ByteFinder::forTerm(m_term, m_term)
                                       : ByteFinder::forTerm(m_termLower, m_termUpper);
    }

    FileSearchResultList operator()(const FileIterator::Item &item, QByteArray *buffer) const
    {
        FileSearchResultList results;
        if (m_termMaxIndex < 0 || m_future->isCanceled())
            return results;
        const auto open = m_fileToContents.constFind(item.filePath);
        if (open != m_fileToContents.constEnd()) {
            searchText(item.filePath, open.value(), 1, &results);
            return results;
        }
        const QByteArray &data = *buffer;
        QTextCodec *codec = nullptr;
        if (!readFile(item, buffer, &codec))
            return results;
        if (m_byteFinder.isNull() || !isAsciiCompatible(codec)) {
            searchText(item.filePath, decoded(data, codec), 1, &results);
            return results;
        }
        if (data.size() >= 2 * pieceSize)
            searchPieces(item.filePath, data, codec, &results);
        else
            searchBytes(item.filePath, data.constData(), textStart(data, codec), data.size(), 1,
                        codec, &results);
        return results;
    }

private:
    static const int pieceSize = 256 * 1024;

    void searchBytes(const QString &filePath, const char *bytes, int start, int size,
                     int firstLine, QTextCodec *codec, FileSearchResultList *results) const
    {
        forEachLineWithTerm(m_future, bytes, start, size, firstLine, codec, m_byteFinder,
                            [&](int lineNumber, const HitLine &line, int firstHit) {
            if (line.isAscii())
                searchAsciiLine(filePath, line, firstHit, lineNumber, results);
            else
                searchText(filePath, line.text(), lineNumber, results);
        });
    }

    // A big file is cut at line breaks into pieces, which idle threads of
    // the pool search along with this one, so that the search does not end
    // waiting for the one thread that took the biggest file. Each piece
    // numbers its lines from 1 until those of the pieces before it are counted.
    void searchPieces(const QString &filePath, const QByteArray &data, QTextCodec *codec,
                      FileSearchResultList *results) const
    {
        struct Piece
        {
            int start;
            int end;
            FileSearchResultList results;
            int lineBreaks;
        };
        const char *const bytes = data.constData();
        const int size = data.size();
        std::vector<Piece> pieces;
        for (int start = textStart(data, codec); start < size; ) {
            int end = size;
            if (size - start > pieceSize) {
                const void *lineBreak = memchr(bytes + start + pieceSize, '\n',
                                               size_t(size - start - pieceSize));
                if (lineBreak)
                    end = int(static_cast<const char *>(lineBreak) - bytes) + 1;
            }
            pieces.push_back({start, end, FileSearchResultList(), 0});
            start = end;
        }
        const auto search = [&](Piece &piece) {
            searchBytes(filePath, bytes, piece.start, piece.end, 1, codec, &piece.results);
            piece.lineBreaks = countLineBreaks(bytes + piece.start, piece.end - piece.start);
        };
        QSemaphore searched;
        int helpers = 0;
        std::vector<Piece *> ownPieces{&pieces.front()};
        for (size_t i = 1; i < pieces.size(); ++i) {
            Piece *piece = &pieces[i];
            const auto searchPiece = [&search, &searched, piece] {
                search(*piece);
                searched.release();
            };
            const bool started = QThreadPool::globalInstance()->tryStart(searchPiece);
            if (started)
                ++helpers;
            else
                ownPieces.push_back(piece);
        }
        for (Piece *piece : ownPieces)
            search(*piece);
        searched.acquire(helpers);
        int lineOffset = 0;
        for (Piece &piece : pieces) {
            for (FileSearchResult &result : piece.results)
                result.lineNumber += lineOffset;
            lineOffset += piece.lineBreaks;
            if (results->isEmpty())
                *results = std::move(piece.results);
            else
                *results << piece.results;
        }
    }

    // An ASCII term in an ASCII line: the bytes are compared as they are,
    // and the line is made a string only for a hit.
    void searchAsciiLine(const QString &filePath, const HitLine &line, int from, int lineNumber,
                         FileSearchResultList *results) const
    {
        const char *const bytes = line.bytes();
        int size = line.size();
        if (size > 0 && bytes[size - 1] == '\r')
            --size;
        const int length = m_termMaxIndex + 1;
        QString lineText;
        for (int p = m_byteFinder.find(bytes, size, from); p >= 0;
             p = m_byteFinder.find(bytes, size, p)) {
            if (m_wholeWords
                    && ((p > 0 && isWordCharacter(QLatin1Char(bytes[p - 1])))
                        || (p + length < size
                            && isWordCharacter(QLatin1Char(bytes[p + length]))))) {
                ++p;
                continue;
            }
            if (lineText.isNull()) {
                lineText = size <= maxLineTextLength
                        ? QString::fromLatin1(bytes, size)
                        : QString::fromLatin1(bytes, maxLineTextLength) + QChar(0x2026);
            }
            results->append(FileSearchResult(filePath, lineNumber, lineText, p, length,
                                             QStringList()));
            p += length;
        }
    }

    // The text is scanned for the term as a whole and lines are split only
    // around hits; a hit must lie within one line, as if each line were
    // searched on its own.
    void searchText(const QString &filePath, const QString &text, int lineNumber,
                    FileSearchResultList *results) const
    {
        const QChar *chars = text.constData();
        const int size = text.size();
        const int length = m_termMaxIndex + 1;
        int lineStart = 0;
        int lineEnd = -1; // end of the line at lineStart without its line break, once known
        int counted = 0;
        QString lineText;
        for (int p = find(chars, size, 0); p >= 0; p = find(chars, size, p)) {
            // Line breaks are looked for with the library's vectorised scan.
            for (; counted < p; ++counted) {
                const int offset = int(QStringView(chars + counted, p - counted)
                                               .indexOf(QLatin1Char('\n')));
                if (offset < 0) {
                    counted = p;
                    break;
                }
                counted += offset;
                ++lineNumber;
                lineStart = counted + 1;
                lineEnd = -1;
                lineText = QString();
                if (m_future->isPaused())
                    m_future->waitForResume();
                if (m_future->isCanceled())
                    return;
            }
            if (lineEnd < 0) {
                lineEnd = int(QStringView(text).indexOf(QLatin1Char('\n'), p));
                if (lineEnd < 0)
                    lineEnd = size;
                if (lineEnd > lineStart && chars[lineEnd - 1] == QLatin1Char('\r'))
                    --lineEnd;
            }
            if (p + length > lineEnd
                    || (m_wholeWords
                        && ((p > lineStart && isWordCharacter(chars[p - 1]))
                            || (p + length < lineEnd && isWordCharacter(chars[p + length]))))) {
                ++p;
                continue;
            }
            if (lineText.isNull())
                lineText = clippedLineText(QStringView(chars + lineStart, lineEnd - lineStart));
            results->append(FileSearchResult(filePath, lineNumber, lineText, p - lineStart,
                                             length, QStringList()));
            p += length;
        }
    }

    bool matches(QChar c, int termIndex) const
    {
        if (m_caseSensitive)
            return c == m_term.at(termIndex);
        return c == m_termLower.at(termIndex) || c == m_termUpper.at(termIndex);
    }

    bool matchesAt(const QChar *chars) const
    {
        if (!matches(chars[0], 0) || !matches(chars[m_termMaxIndex], m_termMaxIndex))
            return false;
        for (int i = 1; i < m_termMaxIndex; ++i) {
            if (!matches(chars[i], i))
                return false;
        }
        return true;
    }

    // The first position from p on where the term matches, or -1: a
    // Horspool scan, which skips only positions that cannot match.
    int find(const QChar *chars, int size, int p) const
    {
        const int length = m_termMaxIndex + 1;
        while (p <= size - length) {
            const QChar last = chars[p + m_termMaxIndex];
            if (matchesAt(chars + p))
                return p;
            p += m_shift[last.unicode() & 0xff];
        }
        return -1;
    }

    void initShifts()
    {
        const int length = m_termMaxIndex + 1;
        std::fill(std::begin(m_shift), std::end(m_shift), length);
        for (int i = 0; i < m_termMaxIndex; ++i) {
            const auto lowerShift = [this, i](QChar c) {
                int &shift = m_shift[c.unicode() & 0xff];
                shift = std::min(shift, m_termMaxIndex - i);
            };
            if (m_caseSensitive) {
                lowerShift(m_term.at(i));
            } else {
                lowerShift(m_termLower.at(i));
                lowerShift(m_termUpper.at(i));
            }
        }
    }

    const QMap<QString, QString> m_fileToContents;
    SearchFuture * const m_future;
    const QString m_term;
    QString m_termLower;
    QString m_termUpper;
    const int m_termMaxIndex;
    const bool m_caseSensitive;
    const bool m_wholeWords;
    int m_shift[256];
    ByteFinder m_byteFinder;
};

// A class of one character, "[t]": the index after it, else -1.
static int skipSingleCharacterClass(const QString &pattern, int i)
{
    if (i + 2 >= pattern.size() || pattern.at(i + 2) != QLatin1Char(']'))
        return -1;
    const QChar c = pattern.at(i + 1);
    if (c == QLatin1Char('^') || c == QLatin1Char('\\') || c == QLatin1Char('['))
        return -1;
    return i + 3;
}

// The index after the class or group that starts at i, else -1 for one that
// is not closed or that might not be read right.
static int skipClassOrGroup(const QString &pattern, int i)
{
    const int size = pattern.size();
    if (pattern.at(i) == QLatin1Char('[')) {
        int j = i + 1;
        if (j < size && pattern.at(j) == QLatin1Char('^'))
            ++j;
        if (j < size && pattern.at(j) == QLatin1Char(']'))
            ++j;
        for (; j < size && pattern.at(j) != QLatin1Char(']'); ++j) {
            if (pattern.at(j) == QLatin1Char('['))
                return -1;
            if (pattern.at(j) == QLatin1Char('\\'))
                ++j;
        }
        return j < size ? j + 1 : -1;
    }
    int depth = 0;
    for (int j = i; j < size; ++j) {
        const QChar c = pattern.at(j);
        if (c == QLatin1Char('\\')) {
            ++j;
        } else if (c == QLatin1Char('[')) {
            j = skipClassOrGroup(pattern, j);
            if (j < 0)
                return -1;
            --j;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return j + 1;
        }
    }
    return -1;
}

// The longest run of ASCII characters that every match of the pattern holds,
// or "" where none is known. Only a sequence without alternatives at the top
// is read, and what might not be read right gives "": options, verbs and
// escapes other than a few classes and assertions. Groups, classes, escapes,
// and characters under a quantifier end a run; so do 's' and 'k' without
// case, which also match the long s and the Kelvin sign.
static QString requiredLiteral(const QString &pattern, bool caseSensitive)
{
    QString best;
    QString run;
    const auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    const auto addCharacter = [&](QChar c) {
        const bool foldsBeyondAscii = !caseSensitive
                && QLatin1String("sSkK").contains(c, Qt::CaseSensitive);
        if (c.unicode() >= 0x80 || foldsBeyondAscii)
            endRun();
        else
            run += c;
    };
    const int size = pattern.size();
    for (int i = 0; i < size; ) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case '\\': {
            if (i + 1 == size)
                return QString();
            const QChar next = pattern.at(i + 1);
            if (next.unicode() < 0x80 && !next.isLetterOrNumber()) {
                addCharacter(next);
            } else if (next.unicode() < 0x80
                       && QLatin1String("bBdDsSwWhHvVAzZG").contains(next, Qt::CaseSensitive)) {
                endRun();
            } else {
                return QString();
            }
            i += 2;
            break;
        }
        case '[': {
            const int single = skipSingleCharacterClass(pattern, i);
            if (single >= 0) {
                addCharacter(pattern.at(i + 1));
                i = single;
                break;
            }
            Q_FALLTHROUGH();
        }
        case '(': {
            if (c == QLatin1Char('(') && i + 1 < size
                    && (pattern.at(i + 1) == QLatin1Char('*')
                        || (pattern.at(i + 1) == QLatin1Char('?')
                            && (i + 2 == size || pattern.at(i + 2) != QLatin1Char(':'))))) {
                return QString();
            }
            i = skipClassOrGroup(pattern, i);
            if (i < 0)
                return QString();
            endRun();
            break;
        }
        case '?':
        case '*':
        case '+':
        case '{':
            // The quantified character may be missing or repeated.
            run.chop(1);
            endRun();
            if (c == QLatin1Char('{')) {
                i = pattern.indexOf(QLatin1Char('}'), i);
                if (i < 0)
                    return QString();
            }
            ++i;
            break;
        case '|':
        case ')':
            return QString();
        case '.':
        case '^':
        case '$':
            endRun();
            ++i;
            break;
        default:
            addCharacter(c);
            ++i;
            break;
        }
    }
    endRun();
    return best;
}

class FileSearchRegExp
{
public:
    FileSearchRegExp(const QString &term, QTextDocument::FindFlags flags,
                     const QMap<QString, QString> &fileToContents, SearchFuture *future)
        : m_fileToContents(fileToContents), m_future(future)
    {
        const QString pattern = (flags & QTextDocument::FindWholeWords)
                ? QString::fromLatin1("\\b%1\\b").arg(term) : term;
        m_expression.setPattern(pattern);
        const bool caseSensitive = flags & QTextDocument::FindCaseSensitively;
        if (!caseSensitive)
            m_expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        m_valid = m_expression.isValid();
        if (m_valid) {
            const QString literal = requiredLiteral(pattern, caseSensitive);
            m_literalFinder = caseSensitive
                    ? ByteFinder::forTerm(literal, literal)
                    : ByteFinder::forTerm(literal.toLower(), literal.toUpper());
        }
    }

    // Where the pattern holds a literal, only the lines of the file's bytes
    // that hold it are decoded and matched.
    FileSearchResultList operator()(const FileIterator::Item &item, QByteArray *buffer) const
    {
        FileSearchResultList results;
        // An invalid expression matches nothing.
        if (!m_valid || m_future->isCanceled())
            return results;
        const QRegularExpression &expression = threadExpression();
        const auto matchLineIn = [&](int lineNumber, const QStringRef &line) {
            matchLine(expression, item.filePath, lineNumber, line, &results);
        };
        const auto open = m_fileToContents.constFind(item.filePath);
        if (open != m_fileToContents.constEnd()) {
            forEachLine(m_future, open.value(), matchLineIn);
            return results;
        }
        const QByteArray &data = *buffer;
        QTextCodec *codec = nullptr;
        if (!readFile(item, buffer, &codec))
            return results;
        if (m_literalFinder.isNull() || !isAsciiCompatible(codec)) {
            forEachLine(m_future, decoded(data, codec), matchLineIn);
            return results;
        }
        forEachLineWithTerm(m_future, data, codec, m_literalFinder,
                            [&](int lineNumber, const HitLine &hitLine, int) {
            const QString line = hitLine.text();
            const bool carriageReturn = line.endsWith(QLatin1Char('\r'));
            matchLineIn(lineNumber, QStringRef(&line, 0, line.size() - int(carriageReturn)));
        });
        return results;
    }

private:
    // One compiled expression per pool thread: a shared one takes its lock
    // on every match, and the threads then wait for each other line by line.
    const QRegularExpression &threadExpression() const
    {
        QMutexLocker locker(&m_mutex);
        std::unique_ptr<QRegularExpression> &expression
                = m_threadExpressions[QThread::currentThread()];
        if (!expression) {
            expression = std::make_unique<QRegularExpression>(m_expression.pattern(),
                                                              m_expression.patternOptions());
        }
        return *expression;
    }

    void matchLine(const QRegularExpression &expression, const QString &fileName,
                   int lineNumber, const QStringRef &line, FileSearchResultList *results) const
    {
        // Matched in place: no copy of every line.
        QString lineText;
        int offset = 0;
        for (;;) {
            const QRegularExpressionMatch found = expression.match(line, offset);
            if (!found.hasMatch())
                return;
            if (lineText.isNull())
                lineText = clippedLineText(line);
            results->append(FileSearchResult(fileName, lineNumber, lineText,
                                             found.capturedStart(), found.capturedLength(),
                                             found.capturedTexts()));
            if (found.capturedLength() == 0 || found.capturedEnd() >= line.size())
                return;
            offset = found.capturedEnd();
        }
    }

    const QMap<QString, QString> m_fileToContents;
    SearchFuture * const m_future;
    QRegularExpression m_expression;
    bool m_valid = false;
    mutable QMutex m_mutex;
    mutable std::map<QThread *, std::unique_ptr<QRegularExpression>> m_threadExpressions;
    ByteFinder m_literalFinder;
};

class FileSearchRun
{
public:
    FileSearchRun(SearchFuture *future, const QString &term, FileIterator *files)
        : m_future(future), m_term(term), m_files(files)
    {}

    ~FileSearchRun() { delete m_files; }

    void run(const SearchFunction &search)
    {
        m_future->setProgressRange(0, m_files->maxProgress());
        reportProgress(msgFound(m_term, 0, 0), false);

        QThreadPool::globalInstance()->releaseThread();
        OrderedMapReduce(m_files, search,
                         [this](FileSearchResultList &&results) {
                             reduce(std::move(results));
                         }).run();
        QThreadPool::globalInstance()->reserveThread();

        reportCachedResults();
        if (!m_future->isCanceled())
            reportProgress(msgFound(m_term, m_numMatches, m_numFilesSearched), true);
        delete m_files;
        m_files = nullptr;
        if (m_future->isPaused())
            m_future->waitForResume();
    }

private:
    // The future takes a new text only together with a higher value, so the
    // top of the range is kept for the final counts.
    void reportProgress(const QString &text, bool final)
    {
        int value = m_files->currentProgress();
        if (!final)
            value = std::min(value, m_files->maxProgress() - 1);
        m_future->setProgressValueAndText(value, text);
    }

    void reportCachedResults()
    {
        if (m_cachedResults.isEmpty())
            return;
        m_future->reportResult(m_cachedResults);
        m_cachedResults.clear();
    }

    void reduce(FileSearchResultList &&results)
    {
        if (m_future->isCanceled()) {
            if (!m_canceledReported) {
                m_canceledReported = true;
                reportProgress(msgCanceled(m_term, m_numMatches, m_numFilesSearched), false);
            }
            return;
        }
        m_numMatches += results.size();
        if (results.size() > m_cachedResults.size()) {
            // Copies the shorter list: a file with many hits is taken over
            // as it is and the batch so far goes in front of it.
            const FileSearchResultList front = std::exchange(m_cachedResults, std::move(results));
            for (auto it = front.crbegin(); it != front.crend(); ++it)
                m_cachedResults.prepend(*it);
        } else {
            m_cachedResults << results;
        }
        ++m_numFilesSearched;
        // The pane takes a batch while the search goes on; a batch held
        // back for the progress timer would be taken after it ends.
        if (m_cachedResults.size() >= maxBatchSize)
            reportCachedResults();
        if (m_future->isProgressUpdateNeeded() || m_future->progressValue() == 0) {
            reportCachedResults();
            m_future->setProgressRange(0, m_files->maxProgress());
            reportProgress(msgFound(m_term, m_numMatches, m_numFilesSearched), false);
        }
    }

    SearchFuture * const m_future;
    const QString m_term;
    FileIterator *m_files;
    int m_numFilesSearched = 0;
    int m_numMatches = 0;
    FileSearchResultList m_cachedResults;
    bool m_canceledReported = false;
};

// Runs the search on the global pool and finishes the future when it is done.
class SearchTask : public QRunnable
{
public:
    SearchTask(const QString &term, FileIterator *files,
               std::function<SearchFunction(SearchFuture *)> makeSearch)
        : m_term(term), m_files(files), m_makeSearch(std::move(makeSearch))
    {
        m_future.reportStarted();
    }

    ~SearchTask() override { delete m_files; }

    QFuture<FileSearchResultList> future() { return m_future.future(); }

    void run() override
    {
        const SearchFunction search = m_makeSearch(&m_future);
        FileSearchRun run(&m_future, m_term, m_files);
        m_files = nullptr;
        run.run(search);
        m_future.reportFinished();
    }

private:
    SearchFuture m_future;
    const QString m_term;
    FileIterator *m_files;
    const std::function<SearchFunction(SearchFuture *)> m_makeSearch;
};

template<typename Searcher>
QFuture<FileSearchResultList> startSearch(const QString &term, FileIterator *files,
                                          QTextDocument::FindFlags flags,
                                          const QMap<QString, QString> &fileToContents)
{
    auto task = new SearchTask(term, files, [=](SearchFuture *future) {
        const auto searcher = std::make_shared<Searcher>(term, flags, fileToContents, future);
        return SearchFunction{[searcher](const FileIterator::Item &item, QByteArray *buffer) {
            return (*searcher)(item, buffer);
        }};
    });
    QFuture<FileSearchResultList> future = task->future();
    QThreadPool::globalInstance()->start(task);
    return future;
}

} // namespace

QFuture<FileSearchResultList> searchFiles(const QString &searchTerm, FileIterator *files,
                                          QTextDocument::FindFlags flags,
                                          const QMap<QString, QString> &fileToContentsMap)
{
    return startSearch<FileSearch>(searchTerm, files, flags, fileToContentsMap);
}

QFuture<FileSearchResultList> searchFilesRegExp(const QString &searchTerm, FileIterator *files,
                                                QTextDocument::FindFlags flags,
                                                const QMap<QString, QString> &fileToContentsMap)
{
    return startSearch<FileSearchRegExp>(searchTerm, files, flags, fileToContentsMap);
}

// Replacements

QString expandRegExpReplacement(const QString &replaceText, const QStringList &capturedTexts)
{
    QString result;
    const int numCaptures = capturedTexts.size() - 1;
    const int size = replaceText.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = replaceText.at(i);
        if (c == QLatin1Char('&')) {
            result += capturedTexts.value(0);
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 == size) {
            result += c;
            continue;
        }
        const QChar next = replaceText.at(++i);
        if (next == QLatin1Char('\\') || next == QLatin1Char('&')) {
            result += next;
        } else if (next == QLatin1Char('t')) {
            result += QLatin1Char('\t');
        } else if (next == QLatin1Char('n')) {
            result += QLatin1Char('\n');
        } else if (next.unicode() >= '0' && next.unicode() <= '9'
                   && next.unicode() - '0' - 1 < numCaptures) {
            result += capturedTexts.at(next.unicode() - '0');
        } else {
            result += QLatin1Char('\\');
            result += next;
        }
    }
    return result;
}

static QString matchCaseOfPart(const QString &original, const QString &replacement)
{
    if (original.isEmpty() || replacement.isEmpty())
        return replacement;
    bool restHasUpper = false;
    bool restHasLower = false;
    for (int i = 1; i < original.size(); ++i) {
        restHasUpper = restHasUpper || original.at(i).isUpper();
        restHasLower = restHasLower || original.at(i).isLower();
    }
    if (!restHasUpper) {
        QString result = replacement.toLower();
        if (original.at(0).isUpper())
            result.replace(0, 1, result.at(0).toUpper());
        return result;
    }
    if (!restHasLower) {
        QString result = replacement.toUpper();
        if (original.at(0).isLower())
            result.replace(0, 1, result.at(0).toLower());
        return result;
    }
    return replacement;
}

QString matchCaseReplacement(const QString &originalText, const QString &replaceText)
{
    if (originalText.isEmpty())
        return replaceText;
    const int shorter = std::min(originalText.size(), replaceText.size());
    int prefix = 0;
    while (prefix < shorter
           && originalText.at(prefix).toLower() == replaceText.at(prefix).toLower()) {
        ++prefix;
    }
    const int remaining = shorter - prefix;
    int suffix = 0;
    while (suffix < remaining
           && originalText.at(originalText.size() - 1 - suffix).toLower()
              == replaceText.at(replaceText.size() - 1 - suffix).toLower()) {
        ++suffix;
    }
    const QString originalMiddle = originalText.mid(prefix, originalText.size() - prefix - suffix);
    const QString replaceMiddle = replaceText.mid(prefix, replaceText.size() - prefix - suffix);
    return originalText.left(prefix) + matchCaseOfPart(originalMiddle, replaceMiddle)
            + originalText.right(suffix);
}

} // namespace Utils
