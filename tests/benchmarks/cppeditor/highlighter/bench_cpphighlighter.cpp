// The C++ highlighter on Debian's Qt 5 headers, concatenated into one file
// (offscreen), run by hand:
//   bench_cpphighlighter [--runs R] [--keys K]
// - the whole file highlighted: ms and MB/s, the median of R runs (3 by
//   default), against `ctags -f - --languages=C++` on the same file, also
//   started from the file (goal: at least ctags's MB/s); both the highlight
//   pass alone and with the loading of the text into the document;
// - typing at line 10 and at the end of the file: K keystrokes each (100 by
//   default), half a letter and half its Backspace, and as many "{" that
//   change the brace depth of every line below; p95 per keystroke, goal
//   16 ms. "highlight" is the highlighter's reaction to the edit alone;
//   "edit" the whole keystroke, which here includes the plain-text layout's
//   search for the widest line: without a view only the edited line is laid
//   out, so it is the widest, and each Backspace measures every line again.
// The machine load is printed around the figures.

#include <cppeditor/cpphighlighter.h>

#include <testlib/benchreport.h>
#include <testlib/countinghighlighter.h>

#include <texteditor/textdocumentlayout.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <memory>
#include <vector>

using CppEditor::Internal::CppHighlighter;
using Highlighter = TestLib::CountingHighlighter<CppHighlighter>;

namespace {

const QString qtRoot = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");
const double keystrokeGoalMs = 16;

QByteArray concatenatedHeaders()
{
    QStringList headers;
    QDirIterator it(qtRoot, {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        headers.append(it.next());
    headers.sort();
    QByteArray source;
    for (const QString &header : qAsConst(headers)) {
        QFile file(header);
        if (file.open(QIODevice::ReadOnly)) {
            source += file.readAll();
            if (!source.endsWith('\n'))
                source += '\n';
        }
    }
    return source;
}

struct Highlighted
{
    std::unique_ptr<QTextDocument> document;
    std::unique_ptr<Highlighter> highlighter;
    // Started by a receiver of the document's change signal connected before
    // the highlighter's, read by one connected after it.
    struct Clock
    {
        QElapsedTimer timer;
        double ms = 0;
    };
    std::unique_ptr<Clock> clock = std::make_unique<Clock>();
};

// A long full pass ends in slices from the event loop.
void finishPass(const Highlighted &highlighted)
{
    const int blocks = highlighted.document->blockCount();
    while (highlighted.highlighter->calls < blocks)
        QCoreApplication::processEvents();
}

// From the file on disk to the last block highlighted; *passMs gets the
// highlighting alone.
void loadAndHighlight(const QString &fileName, Highlighted &highlighted, double *totalMs,
                      double *passMs)
{
    // The highlighter goes first: it clears the formats of its document.
    highlighted.highlighter.reset();
    highlighted.document.reset();
    QElapsedTimer clock;
    clock.start();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    highlighted.document = std::make_unique<QTextDocument>();
    highlighted.document->setDocumentLayout(new TextEditor::TextDocumentLayout(
        highlighted.document.get()));
    highlighted.document->setPlainText(QString::fromUtf8(file.readAll()));
    QElapsedTimer pass;
    pass.start();
    QTextDocument *document = highlighted.document.get();
    Highlighted::Clock *highlightClock = highlighted.clock.get();
    QObject::connect(document, &QTextDocument::contentsChange, [highlightClock] {
        highlightClock->timer.start();
    });
    highlighted.highlighter = std::make_unique<Highlighter>();
    highlighted.highlighter->setDocument(document);
    QObject::connect(document, &QTextDocument::contentsChange, [highlightClock] {
        highlightClock->ms = highlightClock->timer.nsecsElapsed() / 1e6;
    });
    highlighted.highlighter->rehighlight();
    finishPass(highlighted);
    *passMs = pass.nsecsElapsed() / 1e6;
    *totalMs = clock.nsecsElapsed() / 1e6;
}

double megabytesPerSecond(qint64 bytes, double ms)
{
    return ms > 0 ? bytes / 1e6 / (ms / 1000.0) : 0;
}

struct Typing
{
    std::vector<double> ms;
    std::vector<double> highlightMs;
    int maxBlocks = 0;
};

// Each keystroke is timed from the edit to its last highlighted block.
void typeKey(Highlighted &highlighted, QTextCursor &cursor, const QString &text, Typing *typing)
{
    highlighted.highlighter->calls = 0;
    QElapsedTimer clock;
    clock.start();
    if (text.isEmpty())
        cursor.deletePreviousChar();
    else
        cursor.insertText(text);
    typing->ms.push_back(clock.nsecsElapsed() / 1e6);
    typing->highlightMs.push_back(highlighted.clock->ms);
    typing->maxBlocks = qMax(typing->maxBlocks, highlighted.highlighter->calls);
}

// Keys alternate between the text and its Backspace, so that the text
// stays as it was.
Typing typeAt(Highlighted &highlighted, int blockNumber, const QString &text, int keys)
{
    Typing typing;
    QTextCursor cursor(highlighted.document->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::EndOfBlock);
    for (int i = 0; i < keys; ++i)
        typeKey(highlighted, cursor, i % 2 ? QString() : text, &typing);
    return typing;
}

// A line outside comments and strings, at or after the block number.
int codeLine(const QTextDocument &document, int from)
{
    for (QTextBlock block = document.findBlockByNumber(from); block.isValid();
         block = block.next()) {
        const QString text = block.text().trimmed();
        if ((block.previous().userState() & 0xff) == 0 && (block.userState() & 0xff) == 0
            && text.endsWith(QLatin1Char(';')) && !text.contains(QLatin1String("//"))) {
            return block.blockNumber();
        }
    }
    return from;
}

void reportTyping(const char *what, const Typing &typing)
{
    const double p95 = TestLib::percentile(typing.highlightMs, 0.95);
    std::printf("%s: up to %d block(s) highlighted\n", what, typing.maxBlocks);
    std::printf("  highlight p95 %7.2f ms  median %7.2f ms  (goal p95 %.0f ms)%s\n", p95,
                TestLib::median(typing.highlightMs), keystrokeGoalMs,
                p95 <= keystrokeGoalMs ? "" : "  TOO SLOW");
    std::printf("  edit      p95 %7.2f ms  median %7.2f ms\n",
                TestLib::percentile(typing.ms, 0.95), TestLib::median(typing.ms));
}

int argument(const QStringList &arguments, const QString &name, int fallback)
{
    const int index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size() ? arguments.at(index + 1).toInt()
                                                       : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int runs = qMax(1, argument(arguments, "--runs", 3));
    const int keys = qMax(2, argument(arguments, "--keys", 100));

    QTemporaryDir dir;
    const QByteArray source = concatenatedHeaders();
    const QString fileName = dir.filePath("qtheaders.h");
    QFile out(fileName);
    if (source.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
        std::fprintf(stderr, "cannot write the headers (are Qt's headers installed?)\n");
        return 1;
    }
    out.close();
    const int lines = source.count('\n');
    TestLib::reportMachineLoad("before");
    std::printf("%d lines, %.1f MB of Qt headers\n", lines, source.size() / 1e6);

    std::vector<double> totalMs;
    std::vector<double> passMs;
    Highlighted highlighted;
    for (int i = 0; i < runs; ++i) {
        double total = -1;
        double pass = -1;
        loadAndHighlight(fileName, highlighted, &total, &pass);
        totalMs.push_back(total);
        passMs.push_back(pass);
    }
    const double total = TestLib::median(totalMs);
    const double pass = TestLib::median(passMs);
    std::printf("highlight pass            %8.0f ms  %6.1f MB/s\n", pass,
                megabytesPerSecond(source.size(), pass));
    std::printf("load and highlight        %8.0f ms  %6.1f MB/s\n", total,
                megabytesPerSecond(source.size(), total));

    const QString ctags = QStandardPaths::findExecutable("ctags");
    if (ctags.isEmpty()) {
        std::printf("ctags: not installed (universal-ctags)\n");
    } else {
        int tags = -1;
        const std::vector<double> ctagsMs = TestLib::timedRuns(runs, [&] {
            const TestLib::SpawnedRun run = TestLib::spawnedRun(
                ctags, {"-f", "-", "--languages=C++", fileName}, dir.filePath("tags"));
            tags = run.lines;
        });
        const double m = TestLib::median(ctagsMs);
        const double ctagsRate = megabytesPerSecond(source.size(), m);
        std::printf("ctags -f - --languages=C++ %7.0f ms  %6.1f MB/s (%d tags)\n", m, ctagsRate,
                    tags);
        const double ratio = ctagsRate > 0 ? megabytesPerSecond(source.size(), total) / ctagsRate
                                           : 0;
        std::printf("load and highlight / ctags: %.2fx (goal 1.0x)%s; pass alone: %.2fx\n", ratio,
                    ratio >= 1.0 ? "" : "  BELOW GOAL",
                    ctagsRate > 0 ? megabytesPerSecond(source.size(), pass) / ctagsRate : 0);
    }

    const int top = codeLine(*highlighted.document, 10);
    const int end = highlighted.document->blockCount() - 1;
    const QString letter = QStringLiteral("x");
    const QString brace = QStringLiteral("{");
    reportTyping("letters at line 10", typeAt(highlighted, top, letter, keys));
    reportTyping("letters at the end", typeAt(highlighted, end, letter, keys));
    reportTyping("\"{\" at line 10 (shifts every depth below)",
                 typeAt(highlighted, top, brace, keys));
    reportTyping("\"{\" at the end", typeAt(highlighted, end, brace, keys));
    TestLib::reportMachineLoad("after");
    highlighted.highlighter.reset();
    return 0;
}
