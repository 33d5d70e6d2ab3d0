// The search run: the map-reduce over the files with its progress and
// batches of results, and the replacements.
#include "filesearch_p.h"

#include "stringutils.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <utility>

namespace Utils {

// Hits held back before a batch goes out even though no progress is due.
static const int maxBatchSize = 1000;

static QString msgFound(const QString &term, int numMatches, int numFilesSearched)
{
    // The two-argument arg() fills both places in one pass, so a search term that itself contains
    // "%2" stays as typed.
    return QCoreApplication::translate("Utils::FileSearch",
                                       "%1: %n occurrences found in %2 files.",
                                       nullptr, numMatches)
            .arg(term, QString::number(numFilesSearched));
}

static QString msgCanceled(const QString &term, int numMatches, int numFilesSearched)
{
    return QCoreApplication::translate("Utils::FileSearch",
                                       "%1: canceled. %n occurrences found in %2 files.",
                                       nullptr, numMatches)
            .arg(term, QString::number(numFilesSearched));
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
using Internal::SearchFuture;

// Carries one search from the first file to the final counts. It owns the file iterator, and
// reduce() gathers the hits in m_cachedResults, which go to the future in batches. There is no
// lock here, so reduce() must be called for one list at a time.
class FileSearchRun
{
public:
    FileSearchRun(SearchFuture *future, const QString &term, FileIterator *files)
        : m_future(future), m_term(term), m_files(files)
    {}

    // Null after a completed run(), which makes this a no-op.
    ~FileSearchRun() { delete m_files; }

    void run(const SearchFunction &search)
    {
        m_future->setProgressRange(0, m_files->maxProgress());
        reportProgress(msgFound(m_term, 0, 0), false);

        // Gives this thread's place in the pool to other work while the map-reduce runs. The
        // reserveThread() below takes it back, and the two must stay paired or the pool's count of
        // active threads drifts.
        QThreadPool::globalInstance()->releaseThread();
        OrderedMapReduce(m_files, search,
                         [this](FileSearchResultList &&results) {
                             reduce(std::move(results));
                         }).run();
        QThreadPool::globalInstance()->reserveThread();

        // Hits still held back must go out before the search ends, since nothing sends them later.
        reportCachedResults();
        if (!m_future->isCanceled())
            reportProgress(msgFound(m_term, m_numMatches, m_numFilesSearched), true);
        // Only now, because reportProgress() reads the iterator.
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
        // With a maximum of 1000, a current progress of 1000 goes out as 999 unless the report is
        // the final one.
        if (!final)
            value = std::min(value, m_files->maxProgress() - 1);
        m_future->setProgressValueAndText(value, text);
    }

    void reportCachedResults()
    {
        if (m_cachedResults.isEmpty())
            return;
        // The future stores its own copy of the list, so clearing ours leaves the reported batch
        // intact.
        m_future->reportResult(m_cachedResults);
        m_cachedResults.clear();
    }

    void reduce(FileSearchResultList &&results)
    {
        if (m_future->isCanceled()) {
            // Lists may keep arriving after a cancellation; they are dropped uncounted, and the
            // flag keeps the message from being composed for each of them.
            if (!m_canceledReported) {
                m_canceledReported = true;
                reportProgress(msgCanceled(m_term, m_numMatches, m_numFilesSearched), false);
            }
            return;
        }
        // Counted before the list is moved from, when its size is still known.
        m_numMatches += results.size();
        if (results.size() > m_cachedResults.size()) {
            // Moves the shorter list: a file with many hits is taken over
            // as it is and the batch so far goes in front of it.
            FileSearchResultList front = std::exchange(m_cachedResults, std::move(results));
            // Walks backwards because each prepend puts its hit in front of the last one. With 3
            // hits held and 500 arriving, the 3 end up in their old order ahead of the 500. The
            // empty entry is filled by a move, which spares copying the texts.
            for (auto it = front.rbegin(); it != front.rend(); ++it) {
                m_cachedResults.prepend(FileSearchResult());
                m_cachedResults.first() = std::move(*it);
            }
        } else {
            Internal::appendMoved(&m_cachedResults, std::move(results));
        }
        // A file without hits counts as searched too.
        ++m_numFilesSearched;
        // The pane takes a batch while the search goes on; a batch held
        // back for the progress timer would be taken after it ends.
        if (m_cachedResults.size() >= maxBatchSize)
            reportCachedResults();
        // While the progress value is still 0 hits go out without waiting for the timer, so that
        // the first ones show early.
        if (m_future->isProgressUpdateNeeded() || m_future->progressValue() == 0) {
            reportCachedResults();
            // The iterator is asked for its maximum again, so the range follows if that has
            // changed.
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
        // Started before the future is handed out, so the caller never sees one that has not
        // begun, even while the task waits in the queue.
        m_future.reportStarted();
    }

    // Deletes the iterator only if run() never took it, as when the task is dropped from the
    // queue.
    ~SearchTask() override { delete m_files; }

    QFuture<FileSearchResultList> future() { return m_future.future(); }

    void run() override
    {
        Internal::passThroughPool();
        // The search function is made here, on the pool's thread, and gets a pointer to the
        // future, which lives as long as this task.
        const SearchFunction search = m_makeSearch(&m_future);
        FileSearchRun run(&m_future, m_term, m_files);
        // The run owns the iterator from here on; keeping the pointer would delete it twice.
        m_files = nullptr;
        run.run(search);
        // Comes last, as whoever waits for the future expects the results and final text to be in
        // place.
        m_future.reportFinished();
    }

private:
    SearchFuture m_future;
    const QString m_term;
    FileIterator *m_files;
    const std::function<SearchFunction(SearchFuture *)> m_makeSearch;
};

// Takes ownership of the iterator, which the caller must not use or delete afterwards.
QFuture<FileSearchResultList> startSearch(const QString &term, FileIterator *files,
                                          std::function<SearchFunction(SearchFuture *)> makeSearch)
{
    auto task = new SearchTask(term, files, std::move(makeSearch));
    // Fetched before start(): the pool deletes the task once it has run, which can happen before
    // start() returns.
    QFuture<FileSearchResultList> future = task->future();
    Internal::passThroughPool();
    QThreadPool::globalInstance()->start(task);
    return future;
}

} // namespace

QFuture<FileSearchResultList> searchFiles(const QString &searchTerm, FileIterator *files,
                                          QTextDocument::FindFlags flags,
                                          const QMap<QString, QString> &fileToContentsMap)
{
    // Captures by value, because the function is called on another thread, possibly after the
    // caller's arguments are gone.
    return startSearch(searchTerm, files, [=](SearchFuture *future) {
        return Internal::plainSearch(searchTerm, flags, fileToContentsMap, future);
    });
}

QFuture<FileSearchResultList> searchFilesRegExp(const QString &searchTerm, FileIterator *files,
                                                QTextDocument::FindFlags flags,
                                                const QMap<QString, QString> &fileToContentsMap)
{
    return startSearch(searchTerm, files, [=](SearchFuture *future) {
        return Internal::regExpSearch(searchTerm, flags, fileToContentsMap, future);
    });
}

// Replacements

QString expandRegExpReplacement(const QString &replaceText, const QStringList &capturedTexts)
{
    QString result;
    // Entry 0 is the whole match, so a list of three texts has two captures. An empty list gives
    // -1, which makes even "\0" fail the range test below.
    const int numCaptures = capturedTexts.size() - 1;
    const int size = replaceText.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = replaceText.at(i);
        if (c == QLatin1Char('&')) {
            // value() yields an empty string when there are no captured texts.
            result += capturedTexts.value(0);
            continue;
        }
        // A backslash at the very end has nothing to escape and is kept as it is.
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
            // Just one digit is read: "\12" is capture 1 followed by a 2. With two captures "\2"
            // is replaced, while "\3" falls through and stays as typed.
            result += capturedTexts.at(next.unicode() - '0');
        } else {
            result += QLatin1Char('\\');
            result += next;
        }
    }
    return result;
}

// Gives the replacement the case pattern of the original, judging the first character apart from
// the rest. For "bar", an original "foo" gives "bar", "Foo" gives "Bar", "FOO" gives "BAR" and
// "fOO" gives "bAR"; with mixed case in the rest, as in "fooBar", the replacement stays as typed.
static QString matchCaseOfPart(const QString &original, const QString &replacement)
{
    if (original.isEmpty() || replacement.isEmpty())
        return replacement;
    bool restHasUpper = false;
    bool restHasLower = false;
    for (int i = characterLength(original, 0); i < original.size();
         i += characterLength(original, i)) {
        const uint c = characterAt(original, i);
        restHasUpper = restHasUpper || QChar::isUpper(c);
        restHasLower = restHasLower || QChar::isLower(c);
    }
    const uint first = characterAt(original, 0);
    // Also true when there is no rest or it has no letters, so a lone "F" turns "bar" into "Bar",
    // not "BAR".
    if (!restHasUpper) {
        QString result = replacement.toLower();
        if (QChar::isUpper(first)) {
            const int length = characterLength(result, 0);
            // Replaces by length because changing case can lengthen the text, as with the German
            // sharp s, which becomes SS.
            result.replace(0, length, result.left(length).toUpper());
        }
        return result;
    }
    if (!restHasLower) {
        QString result = replacement.toUpper();
        if (QChar::isLower(first)) {
            const int length = characterLength(result, 0);
            result.replace(0, length, result.left(length).toLower());
        }
        return result;
    }
    return replacement;
}

// Keeps the common start and end of both texts in the original's case and adapts only the middle.
// For "myFooSize" and "mybarsize" the prefix is 2 long and the suffix 4, "Foo" turns "bar" into
// "Bar", and the result is "myBarSize".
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
    // Never between the two halves of one character.
    if (prefix > 0 && originalText.at(prefix - 1).isHighSurrogate())
        --prefix;
    // Keeps the suffix from overlapping the prefix: for "aaa" and "aa" the prefix takes 2, nothing
    // remains for the suffix, and the result is "aa".
    const int remaining = shorter - prefix;
    int suffix = 0;
    while (suffix < remaining
           && originalText.at(originalText.size() - 1 - suffix).toLower()
              == replaceText.at(replaceText.size() - 1 - suffix).toLower()) {
        ++suffix;
    }
    // A suffix that starts with a low surrogate would split a character, so that half goes back to
    // the middle.
    if (suffix > 0 && originalText.at(originalText.size() - suffix).isLowSurrogate())
        --suffix;
    const QString originalMiddle = originalText.mid(prefix, originalText.size() - prefix - suffix);
    const QString replaceMiddle = replaceText.mid(prefix, replaceText.size() - prefix - suffix);
    return originalText.left(prefix) + matchCaseOfPart(originalMiddle, replaceMiddle)
            + originalText.right(suffix);
}

} // namespace Utils
