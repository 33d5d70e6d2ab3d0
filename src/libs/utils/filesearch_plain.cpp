// The plain search: a term, with or without case and as a whole word.
#include "filesearch_p.h"


#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Utils {
namespace Internal {

namespace {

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

    FileSearchResultList operator()(const FileIterator::Item &item, QByteArray *buffer,
                                    SharedWork *shared) const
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
            searchPieces(item.filePath, data, codec, shared, &results);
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

    // A big file is cut at line breaks into pieces, which the other workers
    // and idle threads of the pool search along with this one, so that the
    // search does not end waiting for the one thread that took the biggest
    // file. Each piece numbers its lines from 1 until those of the pieces
    // before it are counted.
    void searchPieces(const QString &filePath, const QByteArray &data, QTextCodec *codec,
                      SharedWork *shared, FileSearchResultList *results) const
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
        std::vector<std::function<void()>> tasks;
        tasks.reserve(pieces.size());
        for (Piece &piece : pieces) {
            tasks.emplace_back([&, piece = &piece] {
                // A path of the piece's own: the threads would wait for each
                // other to count their references to a shared one, hit by hit.
                const QString piecePath(filePath.constData(), filePath.size());
                searchBytes(piecePath, bytes, piece->start, piece->end, 1, codec,
                            &piece->results);
                piece->lineBreaks = countLineBreaks(bytes + piece->start,
                                                    piece->end - piece->start);
            });
        }
        shared->run(tasks);
        int lineOffset = 0;
        for (Piece &piece : pieces) {
            for (FileSearchResult &result : piece.results)
                result.lineNumber += lineOffset;
            lineOffset += piece.lineBreaks;
            appendMoved(results, std::move(piece.results));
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
            appendHit(results, filePath, lineNumber, lineText, p, length);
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
            appendHit(results, filePath, lineNumber, lineText, p - lineStart, length);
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

} // namespace

SearchFunction plainSearch(const QString &term, QTextDocument::FindFlags flags,
                           const QMap<QString, QString> &fileToContents, SearchFuture *future)
{
    return makeSearchFunction(std::make_shared<const FileSearch>(term, flags, fileToContents,
                                                                 future));
}

} // namespace Internal
} // namespace Utils
