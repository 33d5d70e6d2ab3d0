// Follow symbol (F2) in a large file, run by hand:
//   bench_cppfollowsymbol [--headers H] [--classes C] [--functions F]
// H generated headers (50 by default) of C classes each (1,000), all indexed
// by the real model manager, and one source of F functions (4,000, five
// lines each: 20k lines) that includes every header and uses their classes.
// The source opens in a C++ editor; once its semantic information is
// current, F2 is asked as the editor asks it (resolving the target) at
// spots spread over the file: class names, member calls, calls of the
// file's own functions, a macro and an include. Reported: the open-and-parse
// time, then p50, p95 (goal: at most 50 ms) and the maximum of the requests.
// clangd (/usr/bin/clangd), started alike on the same folder with a
// compile_commands.json, answers textDocument/definition at the same spots
// after the file's diagnostics came; its figures are printed beside ours.

#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfollowsymbolundercursor.h>

#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsemanticinfo.h>

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>
#include <testlib/generatedcppproject.h>
#include <testlib/lspclient.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QUrl>

#include <cstdio>
#include <vector>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::FollowSymbolUnderCursor;

namespace {

// Size of the generated project; main replaces the defaults with the command line's values.
struct Sizes
{
    int headers = 50;
    int classes = 1000;
    int functions = 4000;
};

// Every function but the first also calls the one before it, which gives the own-function spots a
// target: f5 returns TWICE(o.value(5)) + f4(o) * 0, while f0 has no predecessor and returns
// TWICE(o.value(0)).
QByteArray sourceText(const Sizes &sizes)
{
    QByteArray text = TestLib::generatedIncludes(sizes.headers);
    text += "#define TWICE(x) ((x) * 2)\n";
    for (int f = 0; f < sizes.functions; ++f) {
        const QByteArray type = TestLib::generatedClassFor(f, sizes.headers, sizes.classes);
        const QByteArray n = QByteArray::number(f);
        text += "int f" + n + "(const " + type + " &o)\n{\n";
        text += f ? "    return TWICE(o.value(" + n + ")) + f" + QByteArray::number(f - 1)
                    + "(o) * 0;\n"
                  : "    return TWICE(o.value(0));\n";
        text += "}\n\n";
    }
    return text;
}

// A place to press F2 at: a document position and its LSP line/character.
struct Spot
{
    // The editor takes the absolute position; clangd takes the line and character, both counted
    // from 0.
    QString what;
    int position = 0;
    int line = 0;
    int character = 0;
};

// Gives at most 66 spots: one include, three in each of 20 functions, and a macro in every fourth
// of those. The offsets put the cursor inside a word rather than at its edge, such as on the first
// "a" of "o.value(".
std::vector<Spot> spots(const QTextDocument *document, int functions)
{
    std::vector<Spot> result;
    const QString text = document->toPlainText();
    // A marker that does not occur adds no spot, so small sizes give a shorter list instead of
    // wrong positions.
    const auto add = [&](const QString &what, const QString &marker, int from, int offset) {
        const int at = text.indexOf(marker, from);
        if (at < 0)
            return;
        Spot spot;
        spot.what = what;
        spot.position = at + offset;
        // A text block is one line of the source, so its number is the LSP line and the distance
        // from its start the character. QString counts UTF-16 units, as LSP does by default.
        const QTextBlock block = document->findBlock(spot.position);
        spot.line = block.blockNumber();
        spot.character = spot.position - block.position();
        result.push_back(spot);
    };
    add("include", "gen/h3.h", 0, 4);
    for (int i = 1; i <= 20; ++i) {
        // Spreads the functions evenly without touching either end: with 4,000 functions, i = 1
        // gives f190 and i = 20 gives f3809.
        const int f = functions * i / 21;
        // The opening parenthesis keeps f19 from matching f190.
        const QString start = QStringLiteral("int f%1(").arg(f);
        const int from = text.indexOf(start);
        if (from < 0)
            continue;
        add("class name", "::C", from, 3);
        add("member call", "o.value(", from, 3);
        // Searching from the function's head finds the call in its body; the definition of f - 1
        // reads "(const" and cannot match "(o)". For f = 0 the marker is "f-1(o)", which occurs
        // nowhere, so the spot is dropped.
        add("own function", QStringLiteral("f%1(o)").arg(f - 1), from, 1);
        if (i % 4 == 0)
            add("macro", "TWICE(", from, 2);
    }
    return result;
}

// With no samples the maximum is printed as -1, since max_element would then return end(), which
// must not be dereferenced.
void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms  max %7.1f ms  (%d requests)\n", what,
                TestLib::percentile(ms, 0.5), TestLib::percentile(ms, 0.95),
                ms.empty() ? -1.0 : *std::max_element(ms.begin(), ms.end()), int(ms.size()));
}

// The "arguments" array passes each argument as it is, so a folder name with spaces needs no
// quoting.
void writeCompileCommands(const QString &dir, const QString &file)
{
    QJsonArray entries;
    entries.append(QJsonObject{
        {"directory", dir},
        {"file", file},
        {"arguments", QJsonArray{"clang++", "-std=c++17", "-I" + dir, "-c", file}}});
    QFile out(dir + "/compile_commands.json");
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(entries).toJson());
}

// clangd's open time and its definition answers at the spots.
void runClangd(const QString &dir, const QString &file, const QByteArray &text,
               const std::vector<Spot> &places)
{
    // The comparison is optional: each early return here prints a line and leaves the exit code of
    // the benchmark alone.
    const QString clangd = QStringLiteral("/usr/bin/clangd");
    if (!QFileInfo(clangd).isExecutable()) {
        std::printf("clangd: not installed, not measured\n");
        return;
    }
    writeCompileCommands(dir, file);
    QProcess process;
    // Standard output carries the protocol, so log text must not be mixed into it. Sending
    // standard error to the null device also means that nobody has to drain it.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(clangd, {"--compile-commands-dir=" + dir, "--background-index=false",
                           "--log=error", "-j=4"});
    if (!process.waitForStarted(10000)) {
        std::printf("clangd: did not start\n");
        return;
    }
    TestLib::LspClient client(&process);
    if (!client.initialize(dir, 1, 60000)) {
        std::printf("clangd: no answer to initialize\n");
        return;
    }
    const QString uri = QUrl::fromLocalFile(file).toString();
    QElapsedTimer open;
    open.start();
    client.send({{"method", "textDocument/didOpen"},
                 {"params", QJsonObject{{"textDocument",
                                         QJsonObject{{"uri", uri}, {"languageId", "cpp"},
                                                     {"version", 1},
                                                     {"text", QString::fromUtf8(text)}}}}}});
    // Diagnostics show that clangd has parsed the file, so the definition requests below do not
    // include the first parse.
    if (!client.waitForDiagnostics(uri, 1, 600000)) {
        std::printf("clangd: no diagnostics in time\n");
        client.shutdown(2);
        return;
    }
    std::printf("%-44s %7lld ms\n", "clangd: open and parse", open.elapsed());

    std::vector<double> ms;
    int found = 0;
    // Request ids must not repeat within the session. 1 went to initialize and 2 serves the early
    // shutdown; the requests count up from 10, and the final shutdown takes the next free one, 76
    // after 66 spots.
    int id = 10;
    for (const Spot &spot : places) {
        QElapsedTimer timer;
        timer.start();
        client.send({{"id", id}, {"method", "textDocument/definition"},
                     {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}},
                                            {"position", QJsonObject{{"line", spot.line},
                                                                     {"character",
                                                                      spot.character}}}}}});
        for (;;) {
            // An empty object ends the wait for this spot: it adds no time and no target, and the
            // loop goes on to the next spot.
            const QJsonObject answer = client.next(60000);
            if (answer.isEmpty())
                break;
            // Skips notifications, whose missing id reads as 0, late answers to earlier requests,
            // and requests from the server, which carry a method and may happen to use the same
            // id.
            if (answer.value("id").toInt() != id || answer.contains("method"))
                continue;
            ms.push_back(timer.nsecsElapsed() / 1e6);
            // A definition result may be one location, an array of them or null; null and an empty
            // array count as not found.
            const QJsonValue result = answer.value("result");
            if ((result.isArray() && !result.toArray().isEmpty()) || result.isObject())
                ++found;
            break;
        }
        ++id;
    }
    report("clangd: textDocument/definition", ms);
    std::printf("clangd: targets found at %d of %d spots\n", found, int(places.size()));
    client.shutdown(id);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Redirects the standard settings and cache folders to test ones, so it must precede the
    // project's set-up, which could otherwise touch the user's own.
    QStandardPaths::setTestModeEnabled(true);

    Sizes sizes;
    const QStringList arguments = app.arguments();
    // Reads name and value pairs. A last option without a value is ignored, and text that is no
    // number reads as 0 and is raised to the minimum.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--headers")
            sizes.headers = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == "--classes")
            sizes.classes = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == "--functions")
            sizes.functions = std::max(2, arguments.at(i + 1).toInt());
    }

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    QStringList names = TestLib::writeGeneratedHeaders(project, sizes.headers, sizes.classes);
    if (names.isEmpty())
        return 1;
    const QByteArray source = sourceText(sizes);
    if (!project.write("main.cpp", source))
        return 1;
    names << "main.cpp";
    std::printf("%d headers, %d classes indexed; main.cpp: %d lines\n", sizes.headers,
                sizes.headers * sizes.classes, int(source.count('\n')));
    TestLib::reportMachineLoad("before indexing");

    QElapsedTimer indexing;
    indexing.start();
    // Indexing comes before opening, so that the two are timed apart and F2 finds the header
    // classes in the model. The limit is 20 minutes.
    if (!project.index(names, 20 * 60 * 1000)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }
    std::printf("%-44s %7lld ms\n", "index the files", indexing.elapsed());

    QElapsedTimer opening;
    opening.start();
    CppEditorWidget *widget = project.open("main.cpp", 20 * 60 * 1000);
    if (!widget) {
        std::fprintf(stderr, "main.cpp did not open in a C++ editor in time\n");
        return 1;
    }
    std::printf("%-44s %7lld ms\n", "open and parse main.cpp (semantic info)", opening.elapsed());

    // The spots come from the editor's document, whose positions the cursors below use. Nothing
    // edits it, so the lines also hold for the source text given to clangd.
    const std::vector<Spot> places = spots(widget->document(), sizes.functions);
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    FollowSymbolUnderCursor follow(widget);
    // One document serves both rounds, so every request works on the same parse.
    const CPlusPlus::Document::Ptr semanticDocument = widget->semanticInfo().doc;

    TestLib::reportMachineLoad("before F2");
    std::vector<double> first;
    std::vector<double> repeated;
    int found = 0;
    // The second round repeats the same spots with whatever the first left cached in the follow
    // object, the symbol finder and the model. The two are kept apart because mixing them would
    // hide the cost of a first request.
    for (int round = 0; round < 2; ++round) {
        for (const Spot &spot : places) {
            QTextCursor cursor(widget->document());
            // The cursor is placed before the clock starts; fetching the snapshot, in the call
            // below, is measured.
            cursor.setPosition(spot.position);
            QElapsedTimer timer;
            timer.start();
            const FollowSymbolUnderCursor::Link link = follow.findLink(
                        cursor, true, manager->snapshot(), semanticDocument,
                        manager->symbolFinder(), false);
            (round ? repeated : first).push_back(timer.nsecsElapsed() / 1e6);
            // Counted in the first round only, so that the number compares with places.size().
            if (!round && !link.fileName.isEmpty())
                ++found;
        }
    }
    report("F2 (first at each spot)", first);
    report("F2 (repeated)", repeated);
    std::printf("targets found at %d of %d spots\n", found, int(places.size()));
    // The goal is judged on first requests alone; missing it is printed and does not change the
    // exit code.
    const double p95 = TestLib::percentile(first, 0.95);
    std::printf("goal: p95 <= 50 ms: %s\n", p95 <= 50 ? "met" : "NOT MET");

    TestLib::reportMachineLoad("before clangd");
    // clangd starts only after the editor's figures are taken, so its threads do not compete with
    // them for the processor.
    runClangd(project.env.dir.path(), project.path("main.cpp"), source, places);

    project.tearDown();
    return 0;
}
