// Semantic highlighting of a large file as it reaches the editor, run by hand:
//   bench_cpphighlighting [--repeats R] [--lines N]
// A generated file of N lines (20,000 by default) including <QtWidgets> is
// indexed on the GCC kit's header paths with the real manager; the editor
// document's processor (without a highlighter of its own) gives the semantic
// info, and a CppTools::SemanticHighlighter on the document runs the pass the
// processor would. Timed from run(): the first batch painted and the whole
// run; on the GUI thread the event-loop turn of each batch and the longest
// turn at all. Then the same after a one-character edit.
// Goals: first batch at most 100 ms; no turn over 16 ms. Medians over R
// repeats (5 by default); the machine load is printed around it.

#include <cppmodelindex/cppmodelindexrun.h>

#include <cpptools/builtineditordocumentprocessor.h>
#include <cpptools/checksymbols.h>
#include <cpptools/cppsemanticinfo.h>
#include <cpptools/semantichighlighter.h>

#include <texteditor/textdocument.h>

#include <testlib/benchreport.h>
#include <testlib/textdocumentcppeditorhandle.h>
#include <testlib/texteditorpluginenvironment.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace CppTools;
using TextEditor::HighlightingResult;

namespace {

const int waitLimitMs = 10 * 60 * 1000;

// Classes with fields, virtual functions, enums, labels and locals over Qt
// types, so that every kind of result occurs, up to the given line count.
QByteArray generatedFile(int lines)
{
    QByteArray text = "#include <QtWidgets>\n\n";
    for (int i = 0; text.count('\n') < lines - 24; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "class Panel" + n + " : public QWidget\n{\npublic:\n"
                "    enum Mode { Idle, Busy };\n"
                "    virtual int weight(int factor) const { return m_count * factor; }\n"
                "    int run(const QStringList &names)\n    {\n"
                "        int total = 0;\n"
                "        for (const QString &name : names) {\n"
                "            if (name.isEmpty())\n"
                "                goto done;\n"
                "            total += weight(name.size()) + m_label->text().size();\n"
                "        }\n"
                "    done:\n"
                "        m_mode = total > " + n + " ? Busy : Idle;\n"
                "        setToolTip(QString::number(total));\n"
                "        return total;\n    }\n\n"
                "private:\n"
                "    QLabel *m_label = nullptr;\n"
                "    int m_count = 0;\n"
                "    Mode m_mode = Idle;\n};\n\n";
    }
    while (text.count('\n') < lines)
        text += "\n";
    return text;
}

struct RunFigures
{
    double firstBatchMs = -1;
    double totalMs = -1;
    double maxBatchTurnMs = -1; // the GUI turn that painted a batch
    double maxTurnMs = -1;      // any GUI turn while the run went
    int batches = 0;
    int results = 0;
};

// One highlighting run, the event loop turned by hand and each turn timed.
RunFigures timedRun(const QFuture<HighlightingResult> &future)
{
    RunFigures figures;
    QFutureWatcher<HighlightingResult> probe;
    bool batchInTurn = false;
    bool finished = false;
    QElapsedTimer timer;
    QObject::connect(&probe, &QFutureWatcher<HighlightingResult>::resultsReadyAt,
                     [&](int from, int to) {
        if (figures.firstBatchMs < 0)
            figures.firstBatchMs = timer.nsecsElapsed() / 1e6;
        ++figures.batches;
        figures.results += to - from;
        batchInTurn = true;
    });
    QObject::connect(&probe, &QFutureWatcher<HighlightingResult>::finished, [&] {
        figures.totalMs = timer.nsecsElapsed() / 1e6;
        finished = true;
    });
    timer.start();
    // The highlighter's watcher was connected first, so its slot runs in the
    // same turn before the probe hears of the batch.
    probe.setFuture(future);
    while (!finished && timer.elapsed() < waitLimitMs) {
        QElapsedTimer turn;
        turn.start();
        batchInTurn = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double ms = turn.nsecsElapsed() / 1e6;
        figures.maxTurnMs = std::max(figures.maxTurnMs, ms);
        if (batchInTurn)
            figures.maxBatchTurnMs = std::max(figures.maxBatchTurnMs, ms);
    }
    return figures;
}

struct Rows
{
    std::vector<double> firstBatch, total, batchTurn, turn;
    void add(const RunFigures &f)
    {
        firstBatch.push_back(f.firstBatchMs);
        total.push_back(f.totalMs);
        batchTurn.push_back(f.maxBatchTurnMs);
        turn.push_back(f.maxTurnMs);
    }
    void print(const char *what) const
    {
        std::printf("%-28s first batch %8.1f  total %8.1f  max batch turn %6.2f  "
                    "max turn %6.2f ms\n", what, TestLib::median(firstBatch),
                    TestLib::median(total), TestLib::median(batchTurn), TestLib::median(turn));
        const double first = TestLib::median(firstBatch);
        const bool met = first >= 0 && first <= 100 && TestLib::median(turn) <= 16;
        std::printf("  goal: first batch <= 100 ms, no turn over 16 ms: %s\n",
                    first < 0 ? "no batch" : met ? "met" : "MISSED");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    int repeats = 5;
    int lines = 20000;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == "--repeats" && i + 1 < arguments.size()) {
            repeats = qMax(1, arguments.at(++i).toInt());
        } else if (arguments.at(i) == "--lines" && i + 1 < arguments.size()) {
            lines = qMax(30, arguments.at(++i).toInt());
        } else {
            std::fprintf(stderr, "usage: bench_cpphighlighting [--repeats R] [--lines N]\n");
            return 2;
        }
    }

    TestLib::TextEditorPluginEnvironment environment;
    QString error;
    if (!environment.setUp({}, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }

    QTemporaryDir dir(QDir::tempPath() + "/cpphighlighting-bench-XXXXXX");
    const QString path = QDir(dir.path()).canonicalPath() + "/generated.cpp";
    const QByteArray text = generatedFile(lines);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return 1;
    out.close();

    CppModelIndex::Options options;
    CppModelIndex::addQt(&options);
    TestLib::reportMachineLoad("before");
    CppModelIndex::Run project(options, {path});
    if (!CppModelIndex::waitFor(project.start(), waitLimitMs)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }

    Rows opened;
    Rows edited;
    bool ok = true;
    for (int repeat = 0; repeat < repeats && ok; ++repeat) {
        TestLib::TextDocumentCppEditorHandle handle(path, QString::fromUtf8(text), false);
        TextEditor::TextDocument *document = handle.textDocument();
        BuiltinEditorDocumentProcessor processor(document, false);
        SemanticInfo info;
        QObject::connect(&processor, &BaseEditorDocumentProcessor::semanticInfoUpdated,
                         [&](const SemanticInfo &update) {
            if (update.complete && update.revision == processor.revision() && update.doc)
                info = update;
        });
        auto highlighter = new SemanticHighlighter(document);
        QFuture<HighlightingResult> current;
        highlighter->setHighlightingRunner([&] {
            CheckSymbols *pass = BuiltinEditorDocumentProcessor::createHighlighter(
                        info.doc, info.snapshot, document->document());
            current = pass ? pass->start() : QFuture<HighlightingResult>();
            return current;
        });

        for (int edit = 0; edit < 2 && ok; ++edit) {
            if (edit == 1) {
                QTextCursor cursor(document->document());
                cursor.setPosition(text.indexOf("return total;", text.size() / 2) + 12);
                cursor.insertText(QStringLiteral("1"));
            }
            info = SemanticInfo();
            processor.run();
            ok = TestLib::waitUntil([&] { return bool(info.doc); }, waitLimitMs);
            if (!ok)
                break;
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            highlighter->run();
            const RunFigures figures = timedRun(current);
            if (repeat == 0) {
                std::printf("  %s: %d batches, %d results, %d documents in the snapshot\n",
                            edit ? "after the edit" : "opened", figures.batches,
                            figures.results, info.snapshot.size());
            }
            ok = figures.totalMs >= 0;
            (edit ? edited : opened).add(figures);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "a run did not come back\n");
        return 1;
    }
    std::printf("\n%d lines, %d repeats; milliseconds, medians over the repeats\n", lines,
                repeats);
    opened.print("opened:");
    edited.print("after a one-character edit:");
    TestLib::reportMachineLoad("after");
    environment.tearDown();
    return 0;
}
