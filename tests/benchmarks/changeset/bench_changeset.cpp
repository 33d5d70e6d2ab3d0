// Applies 100,000 replacements to a 5 MB document, recorded front to back and
// back to front, and times the step-by-step position fix-up for comparison.

#include <utils/changeset.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <cstdio>

using namespace Utils;

static const int lineCount = 100000;

struct Document
{
    QString text;
    QVector<int> wordPositions; // of "compute", one per line
};

static Document makeDocument()
{
    Document document;
    for (int i = 0; i < lineCount; ++i) {
        const QString prefix = QString::fromLatin1("    result%1 = ").arg(i);
        document.wordPositions.append(document.text.size() + prefix.size());
        document.text += prefix + QLatin1String("compute(input, step); // again.\n");
    }
    return document;
}

static void run(const Document &document, bool backwards)
{
    const QString word = QLatin1String("compute");
    const QString replacement = QLatin1String("evaluateNow");
    QTextDocument textDocument;
    textDocument.setPlainText(document.text);

    QElapsedTimer timer;
    timer.start();
    ChangeSet changeSet;
    bool ok = true;
    for (int i = 0; i < lineCount; ++i) {
        // Both directions pass positions in the untouched text; nothing is shifted for edits
        // recorded earlier.
        const int pos = document.wordPositions.at(backwards ? lineCount - 1 - i : i);
        // replace() stands before "&& ok" so that it still runs after an earlier failure.
        ok = changeSet.replace(pos, pos + word.size(), replacement) && ok;
    }
    // restart() returns the recording time and starts the measurement of apply() in one step.
    const qint64 recorded = timer.restart();
    QTextCursor cursor(&textDocument);
    changeSet.apply(&cursor);
    const qint64 applied = timer.elapsed();

    QString expected = document.text;
    // The word occurs once in each line and nowhere else, so a plain replacement of the whole text
    // must give the same result.
    expected.replace(word, replacement);
    std::printf("%s: %d replacements in %.1f MB: record %lld ms, apply %lld ms, %s\n",
                backwards ? "back to front" : "front to back", lineCount,
                document.text.size() / 1e6, recorded, applied,
                ok && textDocument.toPlainText() == expected ? "result correct" : "RESULT WRONG");
}

// Every waiting edit moved after each executed one, as a plain loop.
static void timeStepByStepFixUp(const Document &document, int count)
{
    QVector<int> positions(document.wordPositions.mid(0, count));
    QElapsedTimer timer;
    timer.start();
    // Quadratic: 100,000 positions take about 5 billion inner steps. 11 and 7 are the lengths of
    // the new and the old word, so a later position moves by 4 each time, and the last one by 4 *
    // 99,999 = 399,996 in all.
    for (int i = 0; i < positions.size(); ++i) {
        const int r = positions.at(i);
        for (int j = i + 1; j < positions.size(); ++j) {
            int &c = positions[j];
            if (c == r)
                c += 11;
            else if (c > r)
                c += 11 - 7;
        }
    }
    // Printing the last position uses the loop's result, so the loop cannot be optimised away.
    // last() needs a count of at least 1.
    std::printf("step-by-step fix-up alone for %d replacements: %lld ms (last position %d)\n",
                count, timer.elapsed(), positions.last());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Document document = makeDocument();
    run(document, false);
    run(document, true);
    timeStepByStepFixUp(document, lineCount);
    return 0;
}
