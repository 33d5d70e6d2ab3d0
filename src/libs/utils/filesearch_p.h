#pragma once

// What the searchers of the file search share: reading a file, finding an
// ASCII term in its bytes, and walking its lines.

#include "filesearch.h"
#include "orderedmapreduce.h"

#include <QFutureInterface>
#include <QMap>
#include <QString>
#include <QStringRef>
#include <QStringView>
#include <QTextCodec>

#include <cstring>
#include <memory>
#include <utility>

namespace Utils {
namespace Internal {

using SearchFuture = QFutureInterface<FileSearchResultList>;

const int maxLineTextLength = 400;

QString clippedLineText(QStringView line);

// Every searching thread holds a file whole: larger ones are skipped, as are
// FIFOs and devices. No file the editor opens as text is larger.
const qint64 maxSearchedFileSize = 64 * 1024 * 1024;

// The file's bytes and the encoding that decodes them: the item's, else the
// locale's, unless a byte order mark says otherwise, as in QTextStream.
// False for a file that is not read (see maxSearchedFileSize).
bool readFile(const FileIterator::Item &item, QByteArray *data, QTextCodec **codec);
QString decoded(const QByteArray &data, QTextCodec *codec);
// Whether an ASCII term can be looked for in the bytes (see the definition).
bool isAsciiCompatible(QTextCodec *codec);
int countLineBreaks(const char *bytes, int size);
const char *findLastLineBreak(const char *begin, const char *end);
bool isAscii(const char *bytes, int size);

// Finds an ASCII term in raw bytes, with or without case.
class ByteFinder
{
public:
    ByteFinder() = default;

    // Empty unless both case forms are all ASCII and of the term's length.
    static ByteFinder forTerm(const QString &lower, const QString &upper);

    bool isNull() const { return m_lower.isEmpty(); }

    // The first position from `from` on where the term starts, or -1.
    int find(const char *bytes, int size, int from) const;

private:
    // The two positions tested first: those with the rarest bytes in source
    // text, so that fewer places pass the test and get compared in full.
    void pickProbes();

    // The same byte in both forms, or a letter in its two cases.
    bool isCaseFoldable(int i) const;

    bool matchesAt(const char *bytes) const;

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
          m_ascii(Internal::isAscii(bytes, size))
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
void forEachLineWithTerm(SearchFuture *future, const char *bytes, int start, int size,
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
inline int textStart(const QByteArray &data, QTextCodec *codec)
{
    return codec->mibEnum() == 106 && data.startsWith("\xef\xbb\xbf") ? 3 : 0;
}

template<typename LineMatcher>
void forEachLineWithTerm(SearchFuture *future, const QByteArray &data, QTextCodec *codec,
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
void forEachLine(SearchFuture *future, const QString &text, const LineMatcher &matchLine)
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

inline bool isWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_';
    }
    return c.isLetterOrNumber();
}

// A hit made in its place in the list: a hit built apart and copied in
// would take and drop a reference to each of its texts, and the path's is
// shared by every thread that searches a piece of the file.
inline void appendHit(FileSearchResultList *results, const QString &fileName, int lineNumber,
                      const QString &lineText, int matchStart, int matchLength,
                      QStringList capturedTexts = QStringList())
{
    results->append(FileSearchResult());
    FileSearchResult &hit = results->last();
    hit.fileName = fileName;
    hit.lineNumber = lineNumber;
    hit.lineText = lineText;
    hit.matchStart = matchStart;
    hit.matchLength = matchLength;
    hit.capturedTexts = std::move(capturedTexts);
}

// Appends the hits of from, moved, not copied: the list holds each hit in a
// block of its own, which appending a list would copy with its texts.
inline void appendMoved(FileSearchResultList *to, FileSearchResultList &&from)
{
    if (to->isEmpty()) {
        *to = std::move(from);
        return;
    }
    // No reserve: it makes room for exactly these, and the next list that
    // comes moves the whole array again.
    for (FileSearchResult &hit : from) {
        to->append(FileSearchResult());
        to->last() = std::move(hit);
    }
    from = FileSearchResultList();
}

// The searchers: each makes the function that searches one file.
SearchFunction plainSearch(const QString &term, QTextDocument::FindFlags flags,
                           const QMap<QString, QString> &fileToContents, SearchFuture *future);
SearchFunction regExpSearch(const QString &term, QTextDocument::FindFlags flags,
                            const QMap<QString, QString> &fileToContents, SearchFuture *future);

// Shared by the copies of the search function the threads hold.
template<typename Searcher>
SearchFunction makeSearchFunction(std::shared_ptr<const Searcher> searcher)
{
    return SearchFunction{[searcher](const FileIterator::Item &item, QByteArray *buffer,
                                     SharedWork *shared) {
        return (*searcher)(item, buffer, shared);
    }};
}

} // namespace Internal
} // namespace Utils
