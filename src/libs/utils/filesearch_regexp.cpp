// The regular-expression search.
#include "filesearch_p.h"

#include <QRegularExpression>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Utils {
namespace Internal {

namespace {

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
    FileSearchResultList operator()(const FileIterator::Item &item, QByteArray *buffer,
                                    SharedWork *) const
    {
        FileSearchResultList results;
        // An invalid expression matches nothing.
        if (!m_valid || m_future->isCanceled())
            return results;
        const QRegularExpression &expression = threadExpression();
        const auto matchLineIn = [&](int lineNumber, const QStringRef &line) {
            matchLine(expression, item.filePath, lineNumber, line, &results, [](int) {
                return true;
            });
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
            const QStringRef text(&line, 0, line.size() - int(carriageReturn));
            // Every match holds the literal: where the rest of an ASCII line
            // does not, no further match is tried there.
            const int size = text.size();
            const bool ascii = hitLine.isAscii();
            matchLine(expression, item.filePath, lineNumber, text, &results, [&](int from) {
                return !ascii || m_literalFinder.find(hitLine.bytes(), size, from) >= 0;
            });
        });
        return results;
    }

private:
    // One compiled expression per pool thread: a shared one takes its lock
    // on every match, and the threads then wait for each other line by line.
    const QRegularExpression &threadExpression() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        std::unique_ptr<QRegularExpression> &expression
                = m_threadExpressions[QThread::currentThread()];
        if (!expression) {
            expression = std::make_unique<QRegularExpression>(m_expression.pattern(),
                                                              m_expression.patternOptions());
        }
        return *expression;
    }

    // mayMatchFrom(offset) is false where no match can start at the offset
    // or after it.
    template<typename MayMatchFrom>
    void matchLine(const QRegularExpression &expression, const QString &fileName,
                   int lineNumber, const QStringRef &line, FileSearchResultList *results,
                   const MayMatchFrom &mayMatchFrom) const
    {
        // Matched in place: no copy of every line. A short line that is a
        // string of its own is shared by its hits as it is.
        QString lineText;
        int offset = 0;
        for (;;) {
            const QRegularExpressionMatch found = expression.match(line, offset);
            if (!found.hasMatch())
                return;
            if (lineText.isNull()) {
                const bool whole = line.position() == 0 && line.size() == line.string()->size();
                lineText = whole && line.size() <= maxLineTextLength ? *line.string()
                                                                     : clippedLineText(line);
            }
            appendHit(results, fileName, lineNumber, lineText, found.capturedStart(),
                      found.capturedLength(), found.capturedTexts());
            if (found.capturedLength() == 0 || found.capturedEnd() >= line.size()
                    || !mayMatchFrom(found.capturedEnd())) {
                return;
            }
            offset = found.capturedEnd();
        }
    }

    const QMap<QString, QString> m_fileToContents;
    SearchFuture * const m_future;
    QRegularExpression m_expression;
    bool m_valid = false;
    mutable std::mutex m_mutex;
    mutable std::map<QThread *, std::unique_ptr<QRegularExpression>> m_threadExpressions;
    ByteFinder m_literalFinder;
};

} // namespace

SearchFunction regExpSearch(const QString &term, QTextDocument::FindFlags flags,
                            const QMap<QString, QString> &fileToContents, SearchFuture *future)
{
    return makeSearchFunction(std::make_shared<const FileSearchRegExp>(term, flags,
                                                                       fileToContents, future));
}

} // namespace Internal
} // namespace Utils
