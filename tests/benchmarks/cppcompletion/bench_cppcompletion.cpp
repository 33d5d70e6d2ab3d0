// C++ completion in a large file, run by hand:
//   bench_cppcompletion [--requests N] [--edits E] [--repeats R] [--no-peer]
// A generated 5,000-line file including <QtWidgets>, indexed in one project
// on the GCC kit's header paths and Debian's Qt 5, open as an editor
// document. N requests (100 by default) each after '.', '->' and '::' at
// different places, each timed from the request to its proposal (the
// interface made on the GUI thread, the processor on the assist worker):
// the first request of a new document (cold), the rest (warm p50 and p95),
// and E requests after '.' each right after a one-character edit (10 by
// default). Beside it clangd-14 on the same file with the same flags and
// no limit on its results: didOpen, its diagnostics awaited (cold counts
// from didOpen), then textDocument/completion at the same positions.
// Goal: warm p95 at most 50 ms and at most clangd's, and the warm p50 after
// '->' at most 0.8 of clangd's. Each figure is the median over R repeats (1
// by default), each with a new document and a new clangd; the machine load
// is printed around it.

#include "cppmodelindexrun.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/benchreport.h>
#include <testlib/cppcompletionrequest.h>
#include <testlib/lspclient.h>
#include <testlib/textdocumentcppeditorhandle.h>
#include <testlib/texteditorpluginenvironment.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int waitLimitMs = 10 * 60 * 1000;
const int lineCount = 5000;

const char *const operatorNames[] = {".", "->", "::"};
// A member each list must hold: of QLabel, QWidget and QString.
const char *const expectedMembers[] = {"setText", "windowTitle", "number"};

// Functions over Qt types; each holds one place after '.', '->' and '::'.
QByteArray generatedFile()
{
    QByteArray text = "#include <QtWidgets>\n\n";
    for (int i = 0; text.count('\n') < lineCount - 10; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "int f" + n + "(QWidget *w, QLabel &label)\n{\n"
                "    QString s = w->windowTitle();\n"
                "    label.setText(s);\n"
                "    return QString::number(" + n + ").size() + 0;\n}\n\n";
    }
    while (text.count('\n') < lineCount)
        text += "\n";
    return text;
}

// The positions right after each operator, N of each spread over the file.
QList<QList<int>> requestPositions(const QByteArray &text, int count)
{
    const QByteArray markers[] = {"label.", "w->", "QString::"};
    QList<QList<int>> result;
    for (const QByteArray &marker : markers) {
        QList<int> all;
        for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1))
            all << at + marker.size();
        QList<int> picked;
        for (int i = 0; i < count && !all.isEmpty(); ++i)
            picked << all.at(int(qint64(i) * all.size() / count));
        result << picked;
    }
    return result;
}

// Where the edits type: after the "+ 0" nearest to the middle of the text.
int editPosition(const QByteArray &text)
{
    return text.indexOf("+ 0;", text.size() / 2) + 3;
}

struct Series
{
    double cold = -1;
    std::vector<double> warm[3];
    std::vector<double> edited;
    int items[3] = {-1, -1, -1}; // of the last request of each operator
    bool expected[3] = {false, false, false}; // its list held the expected member
};

// Highlighting and other work of the document must not overlap a request.
void waitForQuiet()
{
    TestLib::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; },
                       waitLimitMs);
    QCoreApplication::processEvents();
}

double ownRequest(TextEditor::TextEditorWidget *widget, const QString &path, int position,
                  int *items, const QString &expected = QString(), bool *found = nullptr)
{
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(position);
    widget->setTextCursor(cursor);
    QElapsedTimer timer;
    timer.start();
    const TestLib::CppCompletionResult result = TestLib::runCppCompletionRequest(
            widget, path, TextEditor::ActivationSequence, waitLimitMs);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!result.finished)
        return -1;
    *items = result.texts.size();
    if (found)
        *found = result.texts.contains(expected);
    return ms;
}

// A keystroke at the edit position: a "1" typed, or taken away again.
void edit(QTextDocument *document, int position, int edit)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    if (edit % 2) {
        cursor.insertText(QStringLiteral("1"));
    } else {
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

bool ownRun(const QString &path, const QByteArray &text, const QList<QList<int>> &positions,
            int edits, Series *series)
{
    // As the C++ editor opens it: its processor from the manager's back end.
    TestLib::TextDocumentCppEditorHandle handle(path, QString::fromUtf8(text));
    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr(handle.textDocument(),
                                                       [](TextEditor::TextDocument *) {}));
    waitForQuiet();
    bool ok = true;
    for (int op = 0; op < 3 && ok; ++op) {
        for (int i = 0; i < positions.at(op).size() && ok; ++i) {
            const double ms = ownRequest(&widget, path, positions.at(op).at(i),
                                         &series->items[op], expectedMembers[op],
                                         &series->expected[op]);
            ok = ms >= 0;
            if (op == 0 && i == 0)
                series->cold = ms;
            else
                series->warm[op].push_back(ms);
        }
    }
    const int at = editPosition(text);
    for (int e = 1; e <= edits && ok; ++e) {
        edit(handle.textDocument()->document(), at, e);
        int items = 0;
        const double ms = ownRequest(&widget, path, positions.at(0).at(e % positions.at(0).size()),
                                     &items);
        ok = ms >= 0;
        series->edited.push_back(ms);
    }
    if (!ok)
        std::printf("own request did not come back\n");
    return ok;
}

QJsonObject lspPosition(const QByteArray &text, int offset)
{
    const int lineStart = text.lastIndexOf('\n', offset - 1) + 1;
    return {{"line", int(text.left(offset).count('\n'))}, {"character", offset - lineStart}};
}

// The time of one completion request, with the number of items it gave
// and whether one of them is the expected name.
double clangdRequest(TestLib::LspClient &lsp, const QString &uri, const QByteArray &text,
                     int position, int id, int *items, const QString &expected = QString(),
                     bool *found = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    lsp.send({{"id", id}, {"method", "textDocument/completion"},
              {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}},
                                     {"position", lspPosition(text, position)}}}});
    for (;;) {
        const QJsonObject message = lsp.next(waitLimitMs);
        if (message.isEmpty())
            return -1;
        if (message.value("id").toInt() != id || message.contains("method"))
            continue;
        const double ms = timer.nsecsElapsed() / 1e6;
        const QJsonValue result = message.value("result");
        const QJsonArray list = result.isArray() ? result.toArray()
                                                 : result.toObject().value("items").toArray();
        *items = list.size();
        if (found) {
            *found = std::any_of(list.begin(), list.end(), [&](const QJsonValue &item) {
                return item.toObject().value("filterText").toString() == expected;
            });
        }
        return ms;
    }
}

bool clangdRun(const QString &clangd, const QString &folder, const QString &path,
               const QByteArray &text, const QList<QList<int>> &positions, int edits,
               Series *series)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    // All items, as the built-in list holds them.
    process.start(clangd, {"--compile-commands-dir=" + folder, "--background-index=false",
                           "--log=error", "--pch-storage=memory", "-j=2",
                           "--limit-results=0"});
    if (!process.waitForStarted())
        return false;
    TestLib::LspClient lsp(&process);
    if (!lsp.initialize(folder, 1, waitLimitMs))
        return false;
    const QString uri = QUrl::fromLocalFile(path).toString();
    // Cold: until the first answer that had the headers' preamble, which
    // clangd builds after the document was opened; before it, its answers
    // know nothing of the headers.
    QElapsedTimer coldTimer;
    coldTimer.start();
    lsp.send({{"method", "textDocument/didOpen"},
              {"params", QJsonObject{{"textDocument", QJsonObject{
                  {"uri", uri}, {"languageId", "cpp"}, {"version", 1},
                  {"text", QString::fromUtf8(text)}}}}}});
    bool ok = lsp.waitForDiagnostics(uri, 1, waitLimitMs);
    int id = 10;
    for (int op = 0; op < 3 && ok; ++op) {
        for (int i = 0; i < positions.at(op).size() && ok; ++i) {
            const double ms = clangdRequest(lsp, uri, text, positions.at(op).at(i), ++id,
                                            &series->items[op], expectedMembers[op],
                                            &series->expected[op]);
            ok = ms >= 0;
            if (op == 0 && i == 0)
                series->cold = coldTimer.nsecsElapsed() / 1e6;
            else
                series->warm[op].push_back(ms);
        }
    }
    // The same keystrokes as the own run's, each followed by one request.
    QTextDocument document(QString::fromUtf8(text));
    const int at = editPosition(text);
    for (int e = 1; e <= edits && ok; ++e) {
        edit(&document, at, e);
        const QByteArray current = document.toPlainText().toUtf8();
        const int position = positions.at(0).at(e % positions.at(0).size());
        QElapsedTimer timer;
        timer.start();
        lsp.send({{"method", "textDocument/didChange"},
                  {"params", QJsonObject{
                      {"textDocument", QJsonObject{{"uri", uri}, {"version", e + 1}}},
                      {"contentChanges", QJsonArray{QJsonObject{
                          {"text", QString::fromUtf8(current)}}}}}}});
        int items = 0;
        // The edit lies after the middle, the first positions before it.
        ok = clangdRequest(lsp, uri, current, position, ++id, &items) >= 0;
        series->edited.push_back(timer.nsecsElapsed() / 1e6);
    }
    lsp.shutdown(++id);
    if (!ok)
        std::printf("clangd did not answer\n");
    return ok;
}

struct Row
{
    QString what;
    std::vector<double> values[3]; // cold, p50, p95

    void add(double cold, const std::vector<double> &warm)
    {
        values[0].push_back(cold);
        values[1].push_back(TestLib::percentile(warm, 0.5));
        values[2].push_back(TestLib::percentile(warm, 0.95));
    }
    double median(int i) const { return TestLib::median(values[i]); }
    void print() const
    {
        if (values[1].empty()) {
            std::printf("%-44s %10s %10s %10s\n", qPrintable(what), "-", "-", "-");
            return;
        }
        const QString cold = median(0) < 0 ? QString("-") : QString::number(median(0), 'f', 1);
        std::printf("%-44s %10s %10.1f %10.1f\n", qPrintable(what), qPrintable(cold), median(1),
                    median(2));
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

    int requests = 100;
    int edits = 10;
    int repeats = 1;
    bool peer = true;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == "--requests" && i + 1 < arguments.size()) {
            requests = qMax(2, arguments.at(++i).toInt());
        } else if (arguments.at(i) == "--edits" && i + 1 < arguments.size()) {
            edits = qMax(1, arguments.at(++i).toInt());
        } else if (arguments.at(i) == "--repeats" && i + 1 < arguments.size()) {
            repeats = qMax(1, arguments.at(++i).toInt());
        } else if (arguments.at(i) == "--no-peer") {
            peer = false;
        } else {
            std::fprintf(stderr, "usage: bench_cppcompletion [--requests N] [--edits E] "
                                 "[--repeats R] [--no-peer]\n");
            return 2;
        }
    }

    TestLib::TextEditorPluginEnvironment environment;
    QString error;
    if (!environment.setUp({}, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }

    QTemporaryDir dir(QDir::tempPath() + "/cppcompletion-bench-XXXXXX");
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString path = folder + "/generated.cpp";
    const QByteArray text = generatedFile();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return 1;
    out.close();
    const QList<QList<int>> positions = requestPositions(text, requests);

    CppModelIndex::Options options;
    CppModelIndex::addQt(&options);
    TestLib::reportMachineLoad("before");
    CppModelIndex::Run project(options, {path});
    QElapsedTimer indexTimer;
    indexTimer.start();
    if (!CppModelIndex::waitFor(project.start(), waitLimitMs)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }
    std::printf("project indexed in %lld ms\n", static_cast<long long>(indexTimer.elapsed()));
    waitForQuiet();

    const QString clangd = QStandardPaths::findExecutable("clangd-14");
    if (peer && clangd.isEmpty())
        std::printf("clangd-14: not installed, no peer figures\n");
    peer = peer && !clangd.isEmpty()
           && CppModelIndex::writeCompileCommands(folder, {path}, options);

    Row own[4] = {{"built-in: after ."}, {"built-in: after ->"}, {"built-in: after ::"},
                  {"built-in: after an edit, after ."}};
    Row theirs[4] = {{"clangd-14: after ."}, {"clangd-14: after ->"}, {"clangd-14: after ::"},
                     {"clangd-14: after an edit, after ."}};
    Series lastOwn;
    Series lastTheirs;
    bool ok = true;
    for (int repeat = 0; repeat < repeats && ok; ++repeat) {
        Series series;
        ok = ownRun(path, text, positions, edits, &series) && ok;
        for (int op = 0; op < 3; ++op)
            own[op].add(op == 0 ? series.cold : -1, series.warm[op]);
        own[3].add(series.edited.empty() ? -1 : series.edited.front(), series.edited);
        lastOwn = series;
        if (peer) {
            Series peerSeries;
            ok = clangdRun(clangd, folder, path, text, positions, edits, &peerSeries) && ok;
            for (int op = 0; op < 3; ++op)
                theirs[op].add(op == 0 ? peerSeries.cold : -1, peerSeries.warm[op]);
            theirs[3].add(peerSeries.edited.empty() ? -1 : peerSeries.edited.front(),
                          peerSeries.edited);
            lastTheirs = peerSeries;
        }
    }

    std::printf("\n%d requests per operator, %d edits, %d repeats; milliseconds, medians over "
                "the repeats (cold: the first request of a new document; after an edit: the "
                "first, p50, p95)\n", requests, edits, repeats);
    std::printf("%-44s %10s %10s %10s\n", "", "cold", "warm p50", "warm p95");
    for (int i = 0; i < 4; ++i) {
        own[i].print();
        if (peer)
            theirs[i].print();
    }
    for (int op = 0; op < 3; ++op) {
        std::printf("items of the last request after %s: built-in %d (%s %s)", operatorNames[op],
                    lastOwn.items[op], expectedMembers[op],
                    lastOwn.expected[op] ? "listed" : "MISSING");
        if (peer)
            std::printf(", clangd-14 %d (%s %s)", lastTheirs.items[op], expectedMembers[op],
                        lastTheirs.expected[op] ? "listed" : "MISSING");
        std::printf("\n");
    }
    double worstOwn = -1;
    double worstTheirs = -1;
    for (int op = 0; op < 3; ++op) {
        worstOwn = std::max(worstOwn, own[op].median(2));
        worstTheirs = std::max(worstTheirs, theirs[op].median(2));
    }
    const bool met = worstOwn >= 0 && worstOwn <= 50 && (!peer || worstOwn <= worstTheirs);
    std::printf("  goal: warm p95 <= 50 ms%s (worst operator %.1f ms%s): %s\n",
                peer ? " and <= clangd's" : "", worstOwn,
                peer ? qPrintable(QString(", clangd-14 %1 ms").arg(worstTheirs, 0, 'f', 1)) : "",
                met ? "met" : "MISSED");
    if (peer) {
        const double ratio = own[1].median(1) / theirs[1].median(1);
        std::printf("  goal: warm p50 after -> <= 0.8 of clangd's (built-in %.1f ms, clangd-14 "
                    "%.1f ms, %.2f): %s\n", own[1].median(1), theirs[1].median(1), ratio,
                    ratio <= 0.8 ? "met" : "MISSED");
    }
    TestLib::reportMachineLoad("after");
    environment.tearDown();
    return ok ? 0 : 1;
}
