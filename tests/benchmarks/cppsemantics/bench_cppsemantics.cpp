// C++ lookup and typing on real headers, run by hand:
//   bench_cppsemantics [runs] [--no-peer] [--reference-files N]
// - a generated 5,000-line file including <QtWidgets>: its snapshot (every
//   header a document), the lookup context over it, and the members after
//   "." or "->" at 100 positions, as completion asks for them: first in a
//   fresh context, then repeated in the warm one (goal: warm p95 at most
//   clangd's and 50 ms); go-to-definition at the same names (goal: p95 at
//   most 50 ms);
// - the references to QString::arg over the Qt examples that call it (the
//   first N, 40 by default), against clangd's references in each file;
// - the self-referring cases (typedef loops, classes deriving from
//   themselves, templates deriving from each other) and the standard
//   library's containers typed, so that recursion shows as time.
// clangd-14 is driven through tests/auto/cplusplus/semresolve/lspclient.py
// (skipped with --no-peer or when it is missing). Medians and 95th
// percentiles of the runs, with the machine's load at each step.

#include "snapshotclient.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/findusages.h>
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace CPlusPlus;

namespace {

using SemCorpus::examplesRoot;

// Nearest-rank percentile: the smallest measured value that at least 95% of the series does not
// exceed, with no interpolation between neighbours. The vector is taken by value because it is
// sorted here, so the caller's series keeps its order of measurement.
double percentile95(std::vector<double> values)
{
    // Without this return the index of an empty series would be computed as 0 - 1 in an unsigned
    // type, and the read below would be out of range. The -1 is printed as it stands, as a figure
    // no time can have.
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // The rank counts from 1, the index from 0. 100 values give rank 95 and index 94; the default
    // 3 runs give ceil(2.85) = 3 and index 2, so in so short a series the p95 is simply the
    // slowest run.
    const std::size_t index = std::size_t(std::ceil(0.95 * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void reportSeries(const char *what, const std::vector<double> &ms)
{
    std::printf("%-56s median %8.2f ms  p95 %8.2f ms  (n=%d)\n", what, TestLib::median(ms),
                percentile95(ms), int(ms.size()));
}

// One member access of the generated file: the object's text, the operator
// and the member, at a line (from 1) and the member's column (from 0).
struct Access
{
    QByteArray object;
    // T_DOT or T_ARROW, kept as an int. The lookups turn it back into text by testing for T_ARROW,
    // so a third kind of token would be read as ".".
    int accessToken;
    QByteArray member;
    int line = 0;
    int column = 0;
};

// A row of the table below, from which generatedFile writes one source line. The call part,
// parentheses and arguments, goes into the file but not into Access: the lookups ask for the
// member's name, not for the call's result.
struct Statement
{
    const char *object;
    const char *op;
    const char *member;
    const char *call;
};

// Each object and argument must be declared in the function head that generatedFile writes, or be
// a member of Bench there. A row has to stay one line of source, since the line counter goes up by
// one per row.
const Statement statements[] = {
    {"s", ".", "isEmpty", "()"},
    {"w", "->", "show", "()"},
    {"button", "->", "setText", "(s)"},
    {"list", ".", "join", "(s)"},
    {"v.front()", ".", "size", "()"},
    {"bench->m_button", "->", "click", "()"},
    {"map", ".", "value", "(s)"},
    {"bench->m_list", ".", "first", "()"},
    {"s.toUpper()", ".", "trimmed", "()"},
    {"w->layout()", "->", "count", "()"},
    {"it->second", ".", "length", "()"},
    {"layout", "->", "addWidget", "(w)"},
};

// About 5,000 lines of functions over Qt and standard types; the accesses
// are every statement of it.
QByteArray generatedFile(std::vector<Access> *accesses)
{
    QByteArray text = "#include <QtWidgets>\n#include <map>\n#include <vector>\n\n"
                      "class Bench : public QWidget\n{\npublic:\n"
                      "    QPushButton *m_button = nullptr;\n    QList<QString> m_list;\n};\n\n";
    int line = 12;
    // A function takes 24 lines: 10 of head, 12 statements, the closing brace and a blank line.
    // From 11 lines on, the loop stops after 208 functions at 5,003 lines, which makes 2,496
    // accesses.
    for (int function = 0; text.count('\n') < 4990; ++function) {
        text += "void f" + QByteArray::number(function) + "(Bench *bench)\n{\n"
                "    QString s;\n    QStringList list;\n    QWidget *w = bench;\n"
                "    QPushButton *button = bench->m_button;\n    std::vector<QString> v;\n"
                "    QMap<QString, int> map;\n    std::map<int, QString>::iterator it;\n"
                "    QVBoxLayout *layout = new QVBoxLayout(w);\n";
        line += 10;
        for (const Statement &statement : statements) {
            // The length of everything before the member is also the member's column from 0: "
            // s." has six characters, so isEmpty starts at column 6.
            const QByteArray prefix = QByteArray("    ") + statement.object + statement.op;
            accesses->push_back({statement.object,
                                 qstrcmp(statement.op, "->") == 0 ? int(T_ARROW) : int(T_DOT),
                                 statement.member, line, prefix.size()});
            text += prefix + statement.member + statement.call + ";\n";
            ++line;
        }
        text += "}\n\n";
        line += 2;
    }
    return text;
}

// Every n-th, so that the positions spread over the file.
template<typename T>
std::vector<T> spread(const std::vector<T> &all, int count)
{
    std::vector<T> some;
    // A fractional step keeps the sample from landing on the same statement again and again. 2,496
    // accesses for 100 positions give 24.96, hence the indices 0, 24, 49, 74, 99: rows 0, 0, 1, 2
    // and 3 of the twelve. With fewer elements than asked for, the step is below 1 and elements
    // repeat; an empty vector gives an empty result.
    const double step = double(all.size()) / count;
    for (int i = 0; i < count && i * step < all.size(); ++i)
        some.push_back(all[std::size_t(i * step)]);
    return some;
}

// What completion does: type the object, find the binding of its class
// and read its members.
int completionMembers(TypeOfExpression &typeOf, const Document::Ptr &document,
                      const Access &access)
{
    // Access counts columns from 0 and scopeAt from 1, hence the + 1; the line is counted from 1
    // already. The position lies inside the function body, so its local variables can be found.
    Scope *scope = document->scopeAt(access.line, access.column + 1);
    const QList<LookupItem> items = typeOf(access.object, scope);
    ResolveExpression resolve(typeOf.context());
    // The operator goes along with the object's type because "w." and "w->" do not lead to the
    // same class when w is a pointer. A null binding means the object's type was not found, and
    // the count stays 0.
    ClassOrNamespace *binding = resolve.baseExpression(items, access.accessToken);
    int members = 0;
    if (binding) {
        // A class can be bound to several symbols, and those that are no scope are passed over.
        // The sum covers the symbols of this binding; base classes are not walked here, so it
        // measures the lookup and is not the length of a completion list.
        for (Symbol *symbol : binding->symbols()) {
            if (Scope *members_ = symbol->asScope())
                members += members_->memberCount();
        }
    }
    return members;
}

// Types the whole access, such as "w->show", and takes the first result that has a declaration.
// Null means that nothing was found, which the caller counts as a miss.
Symbol *definition(TypeOfExpression &typeOf, const Document::Ptr &document, const Access &access)
{
    Scope *scope = document->scopeAt(access.line, access.column + 1);
    const QByteArray text = access.object + (access.accessToken == T_ARROW ? "->" : ".")
                            + access.member;
    for (const LookupItem &item : typeOf(text, scope)) {
        if (item.declaration())
            return item.declaration();
    }
    return nullptr;
}

QString lspClient()
{
    return QStringLiteral(SCRIPTS_DIR "/lspclient.py");
}

// The series of clangd's answers: for each round, the milliseconds of each
// request; open-ms lines go to opens.
std::vector<std::vector<double>> clangdSeries(const QString &dir, const QString &method,
                                              const QString &positions,
                                              std::vector<double> *opens = nullptr,
                                              int *results = nullptr)
{
    // Stays empty when clangd or Python is not found, when the client fails and when it prints no
    // timing, so callers must test for empty before they read rounds[0].
    std::vector<std::vector<double>> rounds;
    const QString clangd = QStandardPaths::findExecutable(QStringLiteral("clangd-14"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (clangd.isEmpty() || python.isEmpty())
        return rounds;
    QProcess client;
    client.start(python, {lspClient(), QStringLiteral("time"), QStringLiteral("--server"), clangd,
                          QStringLiteral("--compile-commands-dir"), dir,
                          QStringLiteral("--method"), method, positions});
    // The wait is limited to 30 minutes, given in milliseconds. One client run covers all the
    // positions, so the limit holds for the whole series and not for a single request.
    if (!client.waitForFinished(1800000) || client.exitCode() != 0) {
        std::fprintf(stderr, "lspclient failed: %s\n", client.readAllStandardError().constData());
        return rounds;
    }
    for (const QByteArray &line : client.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A timing line has five fields separated by tabs, of which the round (1), the
        // milliseconds (3) and the number of results (4) are read. Lines of another shape are
        // ignored, among them the empty one after the last line break.
        if (fields.value(0) == "ms" && fields.size() == 5) {
            const int round = fields.at(1).toInt();
            // Rounds are numbered from 0 and the vector grows on demand: a first line for round 1
            // would make two entries and leave round 0 empty until its own lines come.
            if (int(rounds.size()) <= round)
                rounds.resize(std::size_t(round + 1));
            rounds[std::size_t(round)].push_back(fields.at(3).toDouble());
            // Added up over all rounds, so a caller who wants the results of one pass has to
            // divide by the number of rounds.
            if (results)
                *results += fields.at(4).toInt();
        } else if (fields.value(0) == "open-ms" && fields.size() == 3 && opens) {
            opens->push_back(fields.at(2).toDouble());
        }
    }
    return rounds;
}

// Writes the compile database that clangd reads from dir, one entry per file. The defines and the
// include folder match those of configurationFor; a change to only one of the two would have the
// two sides parse different code.
void writeCompileCommands(const QString &dir, const QStringList &files)
{
    QByteArray json = "[\n";
    for (int i = 0; i < files.size(); ++i) {
        const QString folder = QFileInfo(files.at(i)).absolutePath();
        QStringList arguments{QStringLiteral("g++"), QStringLiteral("-std=gnu++11"),
                              QStringLiteral("-fPIC"), QStringLiteral("-DQT_WIDGETS_LIB"),
                              QStringLiteral("-DQT_GUI_LIB"), QStringLiteral("-DQT_CORE_LIB"),
                              QLatin1String("-I") + folder};
        // The list is read as pairs of an option and its value from index 1 on, and each pair is
        // joined into one argument, so "-I" and a folder become "-Ifolder". The element at index 0
        // is left out.
        const QStringList qt = CorpusSupport::qtArguments();
        for (int j = 1; j + 1 < qt.size(); j += 2)
            arguments << qt.at(j) + qt.at(j + 1);
        arguments << QStringLiteral("-c") << files.at(i);
        QByteArray quoted;
        for (const QString &argument : arguments)
            quoted += (quoted.isEmpty() ? "\"" : ", \"") + argument.toUtf8() + '"';
        // JSON allows no comma after the last element, so the separator depends on whether another
        // file follows.
        json += "  {\"directory\": \"" + folder.toUtf8() + "\", \"file\": \""
                + files.at(i).toUtf8() + "\", \"arguments\": [" + quoted + "]}"
                + (i + 1 < files.size() ? ",\n" : "\n");
    }
    json += "]\n";
    QFile file(dir + QLatin1String("/compile_commands.json"));
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
}

// Asks the compiler for its configuration with the Qt options, the three module defines and the
// source's own folder on the include path. It depends on the folder, so benchReferences calls it
// anew for each example.
CorpusSupport::GccConfiguration configurationFor(const QString &folder)
{
    QStringList options = CorpusSupport::qtArguments();
    options << QStringLiteral("-DQT_WIDGETS_LIB") << QStringLiteral("-DQT_GUI_LIB")
            << QStringLiteral("-DQT_CORE_LIB") << QStringLiteral("-I") << folder;
    return CorpusSupport::probeGcc(options);
}

void benchGeneratedFile(int runs, bool peer)
{
    QTemporaryDir dir;
    std::vector<Access> all;
    const QByteArray text = generatedFile(&all);
    const QString path = dir.filePath(QStringLiteral("bench.cpp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return;
    // Closing writes out what is still buffered; the file is read again by its path in the runs
    // below and, with a peer, by clangd.
    file.close();
    std::printf("generated file: %d lines, %d accesses\n", int(text.count('\n')), int(all.size()));
    const std::vector<Access> accesses = spread(all, 100);
    const CorpusSupport::GccConfiguration configuration = configurationFor(dir.path());

    TestLib::reportMachineLoad("before the snapshot");
    Snapshot snapshot;
    Document::Ptr document;
    reportSeries("snapshot: preprocess, parse and check with headers",
                 TestLib::timedRuns(runs, [&] {
                     // Document and snapshot are captured by reference, and what the last run
                     // leaves in them is used by all the lookups that follow.
                     document = SemCorpus::documentWithHeaders(configuration, path, &snapshot);
                 }));
    std::printf("documents in the snapshot: %d\n", snapshot.size());

    // The context is built and destroyed within each run, so the time holds both.
    reportSeries("lookup context creation", TestLib::timedRuns(runs, [&] {
                     LookupContext context(document, snapshot);
                 }));

    TestLib::reportMachineLoad("before the lookups");
    std::vector<double> first;
    std::vector<double> repeated;
    std::vector<double> definitions;
    int found = 0;
    int members = 0;
    QMap<QByteArray, int> missed; // objects whose members were not found, by text
    for (int run = 0; run < runs; ++run) {
        // A new TypeOfExpression for each run makes the first pass over the positions cold again.
        // The second pass and the definitions reuse the same object and so find what the earlier
        // lookups left in it; moving this out of the loop would leave only the first run cold.
        TypeOfExpression typeOf;
        typeOf.init(document, snapshot);
        typeOf.setExpandTemplates(true);
        for (std::vector<double> *series : {&first, &repeated}) {
            for (const Access &access : accesses) {
                QElapsedTimer timer;
                timer.start();
                const int count = completionMembers(typeOf, document, access);
                series->push_back(timer.nsecsElapsed() / 1e6);
                // Hits and misses are counted in the first pass of the first run alone, so that
                // each position counts once, while the times are collected from every pass. Three
                // runs over 100 positions put 300 values into each series.
                if (run == 0 && series == &first) {
                    members += count > 0;
                    if (!count)
                        ++missed[access.object + (access.accessToken == T_ARROW ? "->" : ".")];
                }
            }
        }
        // Comes after both member passes, which is what makes the series a warm one.
        for (const Access &access : accesses) {
            QElapsedTimer timer;
            timer.start();
            const bool ok = definition(typeOf, document, access);
            definitions.push_back(timer.nsecsElapsed() / 1e6);
            if (run == 0)
                found += ok;
        }
    }
    std::printf("positions with members: %d of %d; definitions found: %d of %d\n", members,
                int(accesses.size()), found, int(accesses.size()));
    for (auto it = missed.cbegin(); it != missed.cend(); ++it)
        std::printf("  no members after \"%s\": %d positions\n", it.key().constData(), it.value());
    reportSeries("member lookup, first in a fresh context", first);
    reportSeries("member lookup, repeated (warm)", repeated);
    reportSeries("go-to-definition (warm)", definitions);

    if (!peer)
        return;
    writeCompileCommands(dir.path(), {path});
    const QString positions = dir.filePath(QStringLiteral("positions.tsv"));
    QFile list(positions);
    if (!list.open(QIODevice::WriteOnly))
        return;
    for (const Access &access : accesses)
        list.write(path.toUtf8() + '\t' + QByteArray::number(access.line - 1) + '\t'
                   + QByteArray::number(access.column) + '\n');
    list.close();
    TestLib::reportMachineLoad("before clangd");
    for (const char *method : {"completion", "definition"}) {
        std::vector<double> opens;
        const auto rounds = clangdSeries(dir.path(), QLatin1String(method), positions, &opens);
        if (rounds.empty()) {
            std::printf("clangd-14 %s: not measured\n", method);
            continue;
        }
        reportSeries(qPrintable(QStringLiteral("clangd-14: open and parse (%1)").arg(method)),
                     opens);
        reportSeries(qPrintable(QStringLiteral("clangd-14 %1, first").arg(method)), rounds[0]);
        if (rounds.size() > 1)
            reportSeries(qPrintable(QStringLiteral("clangd-14 %1, repeated").arg(method)),
                         rounds[1]);
    }
}

// The files of the examples that call arg, with the line and column of the
// first call.
struct ArgCall
{
    QString file;
    int line; // from 0
    int column;
};

std::vector<ArgCall> argCalls(int limit)
{
    std::vector<ArgCall> calls;
    QDirIterator it(QLatin1String(examplesRoot), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // A directory iterator promises no order. Sorting makes "the first N" the same files in each
    // run on the same tree, which the totals need to be comparable.
    files.sort();
    for (const QString &path : qAsConst(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            // Finds only calls on something that ends in a parenthesis, such as tr("%1").arg(n).
            // There the match starts at index 7, and the 2 added skips ")." to reach the "a" of
            // arg at index 9.
            const int at = lines.at(i).indexOf(").arg(");
            if (at >= 0) {
                calls.push_back({path, i, at + 2});
                break;
            }
        }
        if (int(calls.size()) >= limit)
            break;
    }
    return calls;
}

// QString's arg overloads, as the bindings see them.
QList<Symbol *> argOverloads(const LookupContext &context)
{
    QList<Symbol *> overloads;
    // Owns the two names made below, which are gone when the function returns. The symbols handed
    // back come from the context's bindings, so the caller must keep document and snapshot alive
    // while using them.
    Control control;
    const Name *qstring = control.identifier("QString");
    ClassOrNamespace *binding = context.globalBinding()
                                    ? context.globalBinding()->lookupType(qstring)
                                    : nullptr;
    if (!binding)
        return overloads;
    const Identifier *arg = control.identifier("arg");
    for (Symbol *symbol : binding->symbols()) {
        Class *klass = symbol->asClass();
        // The null test stands in the loop condition, so a symbol that is no class, such as a
        // forward declaration, contributes nothing.
        for (int i = 0; klass && i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            const Identifier *name = member->name() ? member->name()->identifier() : nullptr;
            // Compares the spelling, because the member's identifier was made by another Control
            // than arg and the pointers need not be equal. Members without a name were turned into
            // null one line above.
            if (name && name->equalTo(arg))
                overloads.append(member);
        }
    }
    return overloads;
}

// Each example is parsed with its headers into a snapshot of its own and searched for every
// overload of arg. The peer is asked for the references at the first call of the same files, so
// both totals cover the same list.
void benchReferences(int fileCount, bool peer)
{
    const std::vector<ArgCall> calls = argCalls(fileCount);
    TestLib::reportMachineLoad("before the references");
    std::vector<double> snapshots;
    std::vector<double> searches;
    QSet<QString> usages; // an overload's search may report another's calls too
    for (const ArgCall &call : calls) {
        const CorpusSupport::GccConfiguration configuration
            = configurationFor(QFileInfo(call.file).absolutePath());
        Snapshot snapshot;
        Document::Ptr document;
        QElapsedTimer timer;
        timer.start();
        document = SemCorpus::documentWithHeaders(configuration, call.file, &snapshot);
        snapshots.push_back(timer.nsecsElapsed() / 1e6);
        if (!document)
            continue;
        // Restarted so that parsing stays out of the search time. The context is built within the
        // timed part, since every file needs a new one.
        timer.restart();
        const LookupContext context(document, snapshot);
        for (Symbol *overload : argOverloads(context)) {
            FindUsages find(context);
            find(overload);
            for (const Usage &usage : find.usages()) {
                // File, line and column form the key, so a place in a header that turns up for
                // several examples is counted once as well.
                usages.insert(QStringLiteral("%1:%2:%3").arg(usage.fileName).arg(usage.line)
                                  .arg(usage.column));
            }
        }
        searches.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("QString::arg in %d example files: %d places found\n", int(calls.size()),
                usages.size());
    reportSeries("references: snapshot of a file with its headers", snapshots);
    reportSeries("references: context and FindUsages of every overload", searches);
    double total = 0;
    for (std::size_t i = 0; i < snapshots.size(); ++i)
        total += snapshots[i] + (i < searches.size() ? searches[i] : 0);
    std::printf("%-56s %8.0f ms\n", "references: all files, ours", total);

    if (!peer)
        return;
    QTemporaryDir dir;
    QStringList files;
    QFile list(dir.filePath(QStringLiteral("positions.tsv")));
    if (!list.open(QIODevice::WriteOnly))
        return;
    for (const ArgCall &call : calls) {
        files << call.file;
        list.write(call.file.toUtf8() + '\t' + QByteArray::number(call.line) + '\t'
                   + QByteArray::number(call.column) + '\n');
    }
    list.close();
    writeCompileCommands(dir.path(), files);
    std::vector<double> opens;
    int results = 0;
    const auto rounds = clangdSeries(dir.path(), QStringLiteral("references"), list.fileName(),
                                     &opens, &results);
    if (rounds.empty()) {
        std::printf("clangd-14 references: not measured\n");
        return;
    }
    reportSeries("clangd-14 references: open and parse a file", opens);
    reportSeries("clangd-14 references in the open file, first", rounds[0]);
    // The peer's total is opening plus the first round. Later rounds ask again in files already
    // open and would count work that our side does only once.
    double peerTotal = 0;
    for (double ms : opens)
        peerTotal += ms;
    for (double ms : rounds[0])
        peerTotal += ms;
    // The results were summed over all rounds, hence the division: 300 results in two rounds are
    // printed as 150. The test for empty rounds above keeps the divisor from being 0.
    std::printf("%-56s %8.0f ms  (%d results)\n", "references: all files, clangd-14", peerTotal,
                results / int(rounds.size()));
}

// The "@" in code marks where the expression is evaluated. It must stand inside a function body,
// after the variable the expression uses, and occur once, as only the first one is replaced.
struct RecursionCase
{
    const char *name;
    const char *code;
    const char *expression;
};

const RecursionCase recursionCases[] = {
    {"typedef loop", "typedef struct B A; typedef A B; void f() { B b; @ }", "b.x"},
    {"class deriving from itself", "struct S : S { int m; }; void f() { S s; @ }", "s.m"},
    {"templates deriving from each other",
     "template <class T> struct B; template <class T> struct A : B<T> {};\n"
     "template <class T> struct B : A<T> {}; void f() { A<int> a; @ }",
     "a.m"},
    {"template deriving from its own instance",
     "template <int N> struct R : R<N + 1> {}; void f() { R<0> r; @ }", "r.m"},
    {"std::vector<QString>::front", "#include <vector>\n#include <QString>\n"
                                    "void f() { std::vector<QString> v; @ }",
     "v.front().isEmpty"},
    {"std::map<int, QString>::iterator", "#include <map>\n#include <QString>\n"
                                         "void f() { std::map<int, QString>::iterator it; @ }",
     "it->second.isEmpty"},
};

void benchRecursion(int runs)
{
    QTemporaryDir dir;
    TestLib::reportMachineLoad("before the self-referring cases");
    const CorpusSupport::GccConfiguration configuration = configurationFor(dir.path());
    for (const RecursionCase &recursion : recursionCases) {
        QByteArray code = recursion.code;
        const int marker = code.indexOf('@');
        const int line = code.left(marker).count('\n') + 1;
        // Column from 1. With no line break before the marker, lastIndexOf gives -1: in the
        // typedef loop the "@" has index 49, which makes column 50. After a line break at index
        // 10, a marker at index 15 is in column 5.
        const int column = marker - code.lastIndexOf('\n', marker);
        // Overwritten with a space instead of removed, so the computed position stays right and
        // the parser never sees the marker.
        code[marker] = ' ';
        const QString path = dir.filePath(QStringLiteral("case.cpp"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(code);
        file.close();
        // All cases are written to the same path, so each needs an empty snapshot; a shared one
        // could still hold the previous case under that name.
        Snapshot snapshot;
        const Document::Ptr document = SemCorpus::documentWithHeaders(configuration, path,
                                                                      &snapshot);
        int results = 0;
        const std::vector<double> ms = TestLib::timedRuns(runs, [&] {
            // Made anew inside the timed part, so that every run walks through the recursion again
            // instead of finding the answer of the run before. A case that no longer ends would
            // hang here and never reach its report.
            TypeOfExpression typeOf;
            typeOf.init(document, snapshot);
            typeOf.setExpandTemplates(true);
            results = typeOf(recursion.expression, document->scopeAt(line, column)).size();
        });
        reportSeries(qPrintable(QStringLiteral("%1 (%2 results)")
                                    .arg(QLatin1String(recursion.name))
                                    .arg(results)),
                     ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    int referenceFiles = 40;
    bool peer = true;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--no-peer"))
            peer = false;
        else if (arguments.at(i) == QLatin1String("--reference-files") && i + 1 < arguments.size())
            referenceFiles = arguments.at(++i).toInt();
        else if (arguments.at(i).toInt() > 0)
            runs = arguments.at(i).toInt();
    }
    benchRecursion(runs);
    benchGeneratedFile(runs, peer);
    benchReferences(referenceFiles, peer);
    TestLib::reportMachineLoad("at the end");
    // The figures are only printed; a missed goal does not change the exit code.
    return 0;
}
