// Keystroke reparse of an open C++ document, run by hand:
//   bench_cppeditorsupport [--edits N] [--repeats R] [--no-peer]
// For a small file including <QtWidgets> and a generated 20,000-line file
// (including it too), both in one indexed project on the GCC kit's header
// paths and Debian's Qt 5: the time from the processor's run() to
// cppDocumentUpdated and to semanticInfoUpdated, for the first run of a new
// processor (cold) and over N one-character edits (warm, 50 by default).
// Beside it clangd-14 on the same files with the same flags: didOpen, then
// didChange with the whole text, each until its publishDiagnostics.
// Goal: warm p95 at most 100 ms on the small file and at most clangd's.
// Each figure is the median over R repeats (3 by default), each repeat with
// a new processor and a new clangd; the machine load is printed around it.

#include "cppmodelindexrun.h"

#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppsemanticinfo.h>

#include <texteditor/textdocument.h>

#include <testlib/benchreport.h>
#include <testlib/lspclient.h>
#include <testlib/textdocumentcppeditorhandle.h>
#include <testlib/texteditorpluginenvironment.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace CppTools;

namespace {

// Ten minutes, in milliseconds. It bounds a single wait, not a whole run: indexing, one edit's
// results and one set of diagnostics may take this long apiece.
const int waitLimitMs = 10 * 60 * 1000;

QByteArray smallFile()
{
    // The text must keep a "+ 0;" for editPosition() to find; here it is in main's return, the
    // sole one in the file. It must also stay plain ASCII, because a byte offset into it serves as
    // a cursor position in the document.
    return "#include <QtWidgets>\n"
           "\n"
           "class Window : public QWidget\n"
           "{\n"
           "public:\n"
           "    explicit Window(QWidget *parent = nullptr)\n"
           "        : QWidget(parent)\n"
           "    {\n"
           "        auto layout = new QVBoxLayout(this);\n"
           "        m_label = new QLabel(tr(\"Count: 0\"), this);\n"
           "        auto button = new QPushButton(tr(\"More\"), this);\n"
           "        layout->addWidget(m_label);\n"
           "        layout->addWidget(button);\n"
           "        connect(button, &QPushButton::clicked, this, [this] {\n"
           "            ++m_count;\n"
           "            m_label->setText(tr(\"Count: %1\").arg(m_count));\n"
           "        });\n"
           "    }\n"
           "\n"
           "    int count() const { return m_count; }\n"
           "\n"
           "private:\n"
           "    QLabel *m_label = nullptr;\n"
           "    int m_count = 0;\n"
           "};\n"
           "\n"
           "int main(int argc, char **argv)\n"
           "{\n"
           "    QApplication app(argc, argv);\n"
           "    Window window;\n"
           "    window.resize(QSize(320, 200));\n"
           "    window.show();\n"
           "    QStringList words = QString(\"a b c\").split(' ');\n"
           "    qDebug() << words.size() << window.count();\n"
           "    return app.exec() + 0;\n"
           "}\n";
}

// Functions over Qt and standard types, up to the given number of lines.
QByteArray generatedFile(int lines)
{
    // This head holds 9 line ends and a function below adds 11. The loop stops at lines - 14 or
    // just past it, at most at lines - 4, so it can't overshoot and the padding fills the rest.
    // For 20,000 lines: 1,817 functions give 9 + 19,987 = 19,996 line ends, then 4 empty lines
    // follow. A change to the function's length needs a new look at the 14.
    QByteArray text = "#include <QtWidgets>\n#include <vector>\n\n"
                      "struct Item\n{\n    QString name;\n    int weight = 0;\n};\n\n";
    for (int i = 0; text.count('\n') < lines - 14; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "int f" + n + "(QWidget *w, const std::vector<Item> &items)\n{\n"
                "    QString s = w->windowTitle();\n"
                "    int total = s.size();\n"
                "    for (const Item &item : items)\n"
                "        total += item.weight + item.name.length();\n"
                "    if (w->isVisible() && total > " + n + ")\n"
                "        w->setToolTip(s.arg(total));\n"
                "    return total + 0;\n}\n\n";
    }
    while (text.count('\n') < lines)
        text += "\n";
    return text;
}

// Where the edits type: after the "+ 0" nearest to the middle of the text,
// so that they never break the code.
int editPosition(const QByteArray &text)
{
    // The search runs forward from the middle and falls back to the last match in the text. Adding
    // 3 steps over "+ 0" and lands just before the semicolon. The text must contain the marker, as
    // both generated files do.
    const int middle = text.size() / 2;
    const int at = text.indexOf("+ 0;", middle);
    return (at >= 0 ? at : text.lastIndexOf("+ 0;")) + 3;
}

// A keystroke at the edit position: a "1" typed, or taken away again.
QByteArray editedText(const QByteArray &text, int position, int edit)
{
    // Odd edits give "+ 01;", still a valid literal, and even ones give the text unchanged, so
    // edit 0 is the file as opened. The insertion works on a copy; the caller's text stays the
    // base for later edits.
    return edit % 2 ? QByteArray(text).insert(position, '1') : text;
}

// Times in milliseconds from one run over one file. A value of -1 stands for a result that did not
// come.
struct Series
{
    double cold = -1;
    std::vector<double> warm;
};

// Both series come from the same runs and share a start time, so they overlap and must not be
// added up.
struct Figures
{
    Series document;     // run() to cppDocumentUpdated
    Series semanticInfo; // run() to semanticInfoUpdated
};

// False means that the limit passed first; ownRun() then ends its loop.
bool waitUntil(const std::function<bool()> &condition)
{
    return TestLib::waitUntil(condition, waitLimitMs);
}

// Highlighting and other work of the last run must not overlap the next.
void waitForQuiet()
{
    // The pool has to be idle first: workers that have ended may have left events for this thread,
    // and those are handled next, outside the timed part.
    waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    QCoreApplication::processEvents();
}

// One processor on the file: its first run, then the edits.
bool ownRun(const QString &path, const QByteArray &text, int edits, Figures *figures)
{
    // As the C++ editor opens it: its processor from the manager's back end.
    TestLib::TextDocumentCppEditorHandle handle(path, QString::fromUtf8(text));
    if (!handle.processor()) {
        std::printf("%s: no processor for the document\n", qPrintable(path));
        return false;
    }
    BaseEditorDocumentProcessor &processor = *handle.processor();

    // The two handlers below write to these variables by reference, and the loop resets and reads
    // them for each edit.
    QElapsedTimer timer;
    double documentMs = -1;
    double semanticInfoMs = -1;
    QObject::connect(&processor, &BaseEditorDocumentProcessor::cppDocumentUpdated,
                     [&](const CPlusPlus::Document::Ptr &document) {
        // A result for an older revision of the text doesn't stop the clock; without this check a
        // late one would pass for a very fast run.
        if (document && document->editorRevision() == processor.revision())
            documentMs = timer.nsecsElapsed() / 1e6;
    });
    QObject::connect(&processor, &BaseEditorDocumentProcessor::semanticInfoUpdated,
                     [&](const SemanticInfo &info) {
        // Semantic info may also arrive incomplete; that doesn't count as the end of the run.
        if (info.complete && info.revision == processor.revision())
            semanticInfoMs = timer.nsecsElapsed() / 1e6;
    });

    QTextDocument *document = handle.textDocument()->document();
    const int position = editPosition(text);
    bool ok = true;
    // Edit 0 changes nothing and gives the cold figure, so 50 edits make 51 runs. The first
    // failure ends the loop, since later edits would build on an unfinished one.
    for (int edit = 0; edit <= edits && ok; ++edit) {
        if (edit > 0) {
            QTextCursor cursor(document);
            cursor.setPosition(position);
            // Odd edits insert the "1", even ones select that same character and remove it. This
            // holds because the edits go strictly in turn: the document then matches what
            // editedText() gives for the same number, and clangd gets the same texts.
            if (edit % 2) {
                cursor.insertText(QStringLiteral("1"));
            } else {
                cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        }
        // Reset before the run starts, or the wait below would be satisfied by the previous edit's
        // figures. The text change is already done here, so it isn't part of the time.
        documentMs = semanticInfoMs = -1;
        timer.start();
        processor.run();
        // Both results are needed, in whichever order they come; each handler took its own time on
        // arrival.
        ok = waitUntil([&] { return documentMs >= 0 && semanticInfoMs >= 0; });
        if (!ok)
            std::printf("%s: edit %d did not come back\n", qPrintable(path), edit);
        // A check on the cold run: with unresolved includes less code is parsed and the times say
        // little. The -1 shows that the snapshot has no document for the path.
        if (edit == 0 && ok) {
            const CPlusPlus::Snapshot snapshot = processor.snapshot();
            const CPlusPlus::Document::Ptr parsed = snapshot.document(path);
            std::printf("  %s: %d documents in the editor's snapshot, %d unresolved includes, "
                        "%d diagnostics\n", qPrintable(QFileInfo(path).fileName()),
                        snapshot.size(), parsed ? parsed->unresolvedIncludes().size() : -1,
                        parsed ? parsed->diagnosticMessages().size() : -1);
        }
        // Stored also after a failed wait, where a result that is still missing goes in as -1.
        if (edit == 0) {
            figures->document.cold = documentMs;
            figures->semanticInfo.cold = semanticInfoMs;
        } else {
            figures->document.warm.push_back(documentMs);
            figures->semanticInfo.warm.push_back(semanticInfoMs);
        }
        waitForQuiet();
    }
    return ok;
}

// One clangd on the file: didOpen, then the same edits as the processor's.
bool clangdRun(const QString &clangd, const QString &folder, const QString &path,
               const QByteArray &text, int edits, Series *series)
{
    // If clangd doesn't start or initialize, the series keeps its defaults: cold at -1 and no warm
    // values.
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    // The flags come from the compile commands that main() wrote to the folder. Background
    // indexing is off so that it doesn't compete with the timed work.
    process.start(clangd, {"--compile-commands-dir=" + folder, "--background-index=false",
                           "--log=error", "--pch-storage=memory", "-j=2"});
    if (!process.waitForStarted())
        return false;
    TestLib::LspClient lsp(&process);
    const QString uri = QUrl::fromLocalFile(path).toString();
    if (!lsp.initialize(folder, 1, waitLimitMs))
        return false;

    const int position = editPosition(text);
    bool ok = true;
    for (int edit = 0; edit <= edits && ok; ++edit) {
        const QString current = QString::fromUtf8(editedText(text, position, edit));
        // Versions start at 1 and rise with the edits, which lets the wait below tell this edit's
        // diagnostics from those of an earlier one.
        const int version = edit + 1;
        QElapsedTimer timer;
        timer.start();
        if (edit == 0) {
            lsp.send({{"method", "textDocument/didOpen"},
                      {"params", QJsonObject{{"textDocument", QJsonObject{
                          {"uri", uri}, {"languageId", "cpp"}, {"version", version},
                          {"text", current}}}}}});
        } else {
            // A content change without a range replaces the whole document, so the server needs no
            // edit position.
            lsp.send({{"method", "textDocument/didChange"},
                      {"params", QJsonObject{
                          {"textDocument", QJsonObject{{"uri", uri}, {"version", version}}},
                          {"contentChanges", QJsonArray{QJsonObject{{"text", current}}}}}}});
        }
        const double ms = lsp.waitForDiagnostics(uri, version, waitLimitMs)
                          ? timer.nsecsElapsed() / 1e6 : -1;
        ok = ms >= 0;
        if (edit == 0)
            series->cold = ms;
        else
            series->warm.push_back(ms);
    }
    // Reached after a failed edit too, because the loop ends through its condition and doesn't
    // return.
    lsp.shutdown(2);
    return ok;
}

// One line of the table. The vectors get one value per repeat and stay empty if nothing was
// measured.
struct Row
{
    QString what;
    std::vector<double> cold;
    std::vector<double> p50;
    std::vector<double> p95;

    // Percentiles are taken within a repeat, medians later across repeats. With p95 values of 80,
    // 90 and 200 ms the row shows 90, so one disturbed repeat doesn't decide the result.
    void add(const Series &series)
    {
        cold.push_back(series.cold);
        p50.push_back(TestLib::percentile(series.warm, 0.5));
        p95.push_back(TestLib::percentile(series.warm, 0.95));
    }
    double medianP95() const { return TestLib::median(p95); }
};

void printRow(const Row &row)
{
    // This is the case for the clangd row when there is no peer.
    if (row.cold.empty()) {
        std::printf("%-52s %10s %10s %10s\n", qPrintable(row.what), "-", "-", "-");
        return;
    }
    std::printf("%-52s %10.1f %10.1f %10.1f\n", qPrintable(row.what), TestLib::median(row.cold),
                TestLib::median(row.p50), row.medianP95());
}

} // namespace

// The exit code tells whether the measurement worked, not whether the goals were met: 2 for bad
// arguments, 1 for a failed set-up or run, 0 otherwise, even with a goal marked MISSED.
int main(int argc, char *argv[])
{
    // Has to come before QApplication, which picks its platform plugin on construction. A platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Progress shows while a long run goes on, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    int edits = 50;
    int repeats = 3;
    bool peer = true;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        // An option that lacks its value as the last argument fails the bounds check and ends in
        // the usage message.
        if (arguments.at(i) == "--edits" && i + 1 < arguments.size()) {
            edits = arguments.at(++i).toInt();
        } else if (arguments.at(i) == "--repeats" && i + 1 < arguments.size()) {
            repeats = arguments.at(++i).toInt();
        } else if (arguments.at(i) == "--no-peer") {
            peer = false;
        } else {
            std::fprintf(stderr, "usage: bench_cppeditorsupport [--edits N] [--repeats R] "
                                 "[--no-peer]\n");
            return 2;
        }
    }

    TestLib::TextEditorPluginEnvironment environment;
    QString error;
    if (!environment.setUp({}, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }

    QTemporaryDir dir(QDir::tempPath() + "/cppeditorsupport-bench-XXXXXX");
    // Links in the temporary path are resolved once here, so that the index, the compile commands,
    // the snapshot lookup and clangd's URIs all use the same spelling.
    const QString folder = QDir(dir.path()).canonicalPath();
    struct File
    {
        QString label;
        QString path;
        QByteArray text;
    };
    // The order counts: the goal check below takes index 0 as the small file.
    const QList<File> files = {
        {"small <QtWidgets> file", folder + "/small.cpp", smallFile()},
        {"20,000-line file", folder + "/generated.cpp", generatedFile(20000)},
    };
    QStringList paths;
    for (const File &file : files) {
        // The file is closed, and so flushed, at the end of the iteration, before indexing reads
        // it. The edits later change the text in memory, not this file.
        QFile out(file.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.text) != file.text.size())
            return 1;
        paths << file.path;
    }

    CppModelIndex::Options options;
    CppModelIndex::addQt(&options);
    TestLib::reportMachineLoad("before");
    CppModelIndex::Run project(options, paths);
    QElapsedTimer indexTimer;
    indexTimer.start();
    // Indexing ends before the first timed run, so "cold" means a new processor in an indexed
    // project, not an empty code model.
    if (!CppModelIndex::waitFor(project.start(), waitLimitMs)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }
    std::printf("project indexed in %lld ms\n", static_cast<long long>(indexTimer.elapsed()));
    waitForQuiet();

    const QString clangd = QStandardPaths::findExecutable("clangd-14");
    if (peer && clangd.isEmpty())
        std::printf("clangd-14: not installed, no peer figures\n");
    // From here on the flag means that clangd was wanted, was found and has its compile commands.
    peer = peer && !clangd.isEmpty() && CppModelIndex::writeCompileCommands(folder, paths, options);

    struct FileRows
    {
        Row document;
        Row semanticInfo;
        Row peer;
    };
    QList<FileRows> table;
    bool ok = true;
    for (const File &file : files) {
        FileRows rows{{file.label + ": run -> cppDocumentUpdated", {}, {}, {}},
                      {file.label + ": run -> semanticInfoUpdated", {}, {}, {}},
                      {file.label + ": clangd-14 change -> diagnostics", {}, {}, {}}};
        for (int repeat = 0; repeat < repeats; ++repeat) {
            Figures figures;
            // The call stands before "&& ok" so that an earlier failure doesn't skip it; the
            // remaining files and repeats are still measured. Own and clangd runs take turns
            // within a repeat, so a slow change in machine load touches both.
            ok = ownRun(file.path, file.text, edits, &figures) && ok;
            rows.document.add(figures.document);
            rows.semanticInfo.add(figures.semanticInfo);
            if (peer) {
                Series series;
                ok = clangdRun(clangd, folder, file.path, file.text, edits, &series) && ok;
                rows.peer.add(series);
            }
        }
        table.append(rows);
    }

    std::printf("\n%d edits, %d repeats; milliseconds, medians over the repeats\n", edits,
                repeats);
    std::printf("%-52s %10s %10s %10s\n", "", "cold", "warm p50", "warm p95");
    for (int i = 0; i < files.size(); ++i) {
        const FileRows &rows = table.at(i);
        printRow(rows.document);
        printRow(rows.semanticInfo);
        printRow(rows.peer);
        // The semantic info is what the editor waits for, as clangd's
        // diagnostics come after its semantic analysis.
        const double ours = rows.semanticInfo.medianP95();
        const double theirs = peer ? rows.peer.medianP95() : -1;
        const bool small = i == 0;
        // Without a peer the large file has no goal, and neither branch prints a line for it.
        if (ours < 0 || (peer && theirs < 0)) {
            std::printf("  goal: no figures\n");
        } else if (small || peer) {
            // The 100 ms limit binds the small file, clangd's figure binds both. Small file at 85
            // ms against 120: met. At 110 against 120: MISSED, as it is over 100. Large file at
            // 300 against 350: met.
            const bool met = (!small || ours <= 100) && (!peer || ours <= theirs);
            std::printf("  goal: warm p95%s%s: %s\n", small ? " <= 100 ms" : "",
                        peer ? (small ? " and <= clangd's" : " <= clangd's") : "",
                        met ? "met" : "MISSED");
        }
    }
    TestLib::reportMachineLoad("after");
    environment.tearDown();
    return ok ? 0 : 1;
}
