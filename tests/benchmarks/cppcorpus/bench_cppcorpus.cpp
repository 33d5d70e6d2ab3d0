// How well the code model reads code nobody here wrote, over the whole
// model corpus (tests/auto/cplusplus/corpus/modelcorpus.h: every header of
// the standard library included alone, every source of the Qt examples,
// each read as a C++17 project with Qt), run by hand:
//   bench_cppcorpus [-j JOBS] [--classes-only]
// Through the corpus driver (`cppfe-corpus model --messages --compiler`,
// JOBS processes at a time, the processor count by default) it prints the
// files, the files `g++ -std=gnu++17 -fsyntax-only` takes, the diagnostics
// over those files' snapshots (total, median per file, the ten most
// frequent messages and places; goal: none) and, for std::map,
// std::vector, std::unordered_map, std::basic_string, std::unique_ptr and
// QString, how many of the member names clang's syntax tree of the class's
// definition has the code model's class holds as often (overloads; goal:
// all), with the names that differ and those only the model has. The exit status is 1
// only when a driver run fails.

#include "corpusclient.h"
#include "modelcorpus.h"

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Each name is used as it stands in three places: as an argument to the driver, as clang's dump
// filter and as the key under which the driver's answer is looked up. It must therefore be
// qualified just as both tools print it.
const char *const checkedClasses[] = {"std::map",           "std::vector",
                                      "std::unordered_map", "std::basic_string",
                                      "std::unique_ptr",    "QString"};

// Has to include a header defining each of the checkedClasses; a class added there may need its
// header here.
const char membersSource[] = "#include <map>\n#include <vector>\n#include <unordered_map>\n"
                             "#include <string>\n#include <memory>\n#include <QString>\n";

// Taken relative to this program's own folder, so the working directory does not matter. It needs
// the QCoreApplication to exist.
QString driverPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/../bin/cppfe-corpus");
}

// What the driver told about one file. The diagnostics count and the messages arrive on separate
// lines and are joined in readResults().
struct FileResult
{
    int diagnostics = 0;
    bool accepted = false;
    QStringList messages; // "file\tline\ttext"
};

// Adds one finished run's output to the results. The message lines of a file come before its
// result line, so they are gathered until a line of three fields (file, number of diagnostics, "1"
// if the compiler took it) names their owner.
void readResults(QProcess &process, QMap<QString, FileResult> *results)
{
    QStringList messages;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1String("message\t"))) {
            // Drops the eight characters of "message" and its tab, leaving file, line and text.
            messages << text.mid(8);
            continue;
        }
        const QStringList fields = text.split(QLatin1Char('\t'));
        // Also skips the empty piece that split() leaves after the last newline.
        if (fields.size() != 3)
            continue;
        FileResult &result = (*results)[fields.at(0)];
        result.diagnostics = fields.at(1).toInt();
        result.accepted = fields.at(2) == QLatin1String("1");
        result.messages = messages;
        // The next file must start with an empty list, or it would inherit these messages.
        messages.clear();
    }
}

// Runs the driver over the files, JOBS runs at a time, a few files a run;
// the event loop keeps reading every run's output.
bool runCorpus(const QStringList &files, int jobs, QMap<QString, FileResult> *results)
{
    // Ten files, for example, become runs of 4, 4 and 2.
    const int batchSize = 4;
    std::deque<QStringList> batches;
    for (int i = 0; i < files.size(); i += batchSize)
        batches.push_back(files.mid(i, batchSize));
    const int total = int(batches.size());
    int done = 0;
    int running = 0;
    bool ok = true;
    QEventLoop loop;
    // Starts one run, or ends the loop when nothing is queued or running. Each finished run calls
    // it again, so the number of processes stays at the number of jobs until the queue is empty.
    // It captures the locals by reference, which holds because they outlive the loop.
    std::function<void()> startNext = [&] {
        if (batches.empty()) {
            // An empty queue alone is not the end: other runs may still have output to deliver,
            // and the last of them gets here with running at 0.
            if (running == 0)
                loop.quit();
            return;
        }
        auto process = new QProcess(&loop);
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         &loop, [&, process](int exitCode, QProcess::ExitStatus status) {
                             // Read even when the run failed, so the files it did finish still
                             // count. A failure only clears ok; the remaining batches go on.
                             readResults(*process, results);
                             if (status != QProcess::NormalExit || exitCode != 0) {
                                 std::fprintf(stderr, "cppfe-corpus failed: %s\n",
                                              process->readAllStandardError().constData());
                                 ok = false;
                             }
                             // Deleted later, as this code runs inside a signal of that very
                             // process.
                             process->deleteLater();
                             // Has to come before startNext(), which quits the loop only when it
                             // sees no run left.
                             --running;
                             if (++done % 50 == 0)
                                 std::fprintf(stderr, "%d of %d runs\n", done, total);
                             startNext();
                         });
        ++running;
        process->start(driverPath(), QStringList{"model", "--messages", "--compiler"}
                                         + batches.front());
        batches.pop_front();
    };
    // With more jobs than batches the surplus calls find the queue empty and return without
    // effect.
    for (int i = 0; i < jobs; ++i)
        startNext();
    // With no files nothing was started, and a loop entered now would have no run to end it.
    if (running > 0)
        loop.exec();
    return ok;
}

// Prints the entries with the highest counts, at most count of them.
void printTop(const char *what, const QHash<QString, int> &counts, int count)
{
    std::vector<std::pair<int, QString>> sorted;
    // Counts are stored negated so that the plain ascending sort puts the largest first and equal
    // counts in the order of their text: c 5, b 3, a 3 sorts as (-5, c), (-3, a), (-3, b).
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.emplace_back(-it.value(), it.key());
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s:\n", what);
    for (int i = 0; i < count && i < int(sorted.size()); ++i)
        std::printf("  %7d  %s\n", -sorted.at(i).first, qPrintable(sorted.at(i).second));
}

// Sums up the corpus run. Files the compiler rejects enter only the first line's totals;
// diagnostics, median and top lists cover the accepted ones, since a complaint about code that
// does not compile says nothing against the model.
void reportDiagnostics(const QMap<QString, FileResult> &results)
{
    const QString examples = QLatin1String(CorpusSupport::examplesRoot);
    int accepted = 0;
    int acceptedSources = 0;
    int sources = 0;
    int clean = 0;
    qint64 total = 0;
    qint64 totalSources = 0;
    std::vector<int> perFile;
    QHash<QString, int> texts;
    QHash<QString, int> places;
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        // Whatever lies under the examples folder is a source; everything else is counted as a
        // header.
        const bool source = it.key().startsWith(examples);
        sources += source;
        if (!it->accepted)
            continue;
        ++accepted;
        acceptedSources += source;
        total += it->diagnostics;
        totalSources += source ? it->diagnostics : 0;
        clean += it->diagnostics == 0;
        perFile.push_back(it->diagnostics);
        for (const QString &message : it->messages) {
            const QStringList fields = message.split(QLatin1Char('\t'));
            // The text alone groups the same message across files; the key below adds file and
            // line to group by place. value() gives an empty string if a field is absent.
            ++texts[fields.value(2)];
            ++places[fields.value(0) + QLatin1Char(':') + fields.value(1) + QLatin1String("  ")
                     + fields.value(2)];
        }
    }
    std::sort(perFile.begin(), perFile.end());
    // For an even number of files this is the upper of the two middle values: of 0, 0, 2, 5 it is
    // 2.
    const int median = perFile.empty() ? 0 : perFile.at(perFile.size() / 2);
    std::printf("files                          %6d  (%d headers, %d Qt example sources)\n",
                int(results.size()), int(results.size()) - sources, sources);
    std::printf("files g++ -std=gnu++17 takes   %6d  (%d headers, %d sources)\n", accepted,
                accepted - acceptedSources, acceptedSources);
    std::printf("diagnostics in them            %6lld  (headers %lld, sources %lld; goal 0)\n",
                static_cast<long long>(total), static_cast<long long>(total - totalSources),
                static_cast<long long>(totalSources));
    std::printf("median per file                %6d\n", median);
    std::printf("files without any              %6d\n", clean);
    printTop("most frequent messages", texts, 10);
    printTop("most frequent places (a header's once for each file reaching it)", places, 10);
}

// A member's name as the driver prints it, conversions (whose type clang
// prints resolved) all under one name.
QString comparable(QString name)
{
    // Spaces go first, so that differently spaced spellings of one name compare equal. The
    // patterns below rely on it: they look for "operatornew", not "operator new".
    name.remove(QLatin1Char(' '));
    // A letter after "operator" marks a conversion, apart from new and delete: "operatorbool"
    // matches, "operator==" does not. The common name contains a space, which no other result can,
    // so it never collides with a real member.
    static const QRegularExpression conversion(QStringLiteral("^operator[A-Za-z_]"));
    if (conversion.match(name).hasMatch() && !name.startsWith(QLatin1String("operatornew"))
        && !name.startsWith(QLatin1String("operatordelete")))
        return QStringLiteral("operator <conversion>");
    return name;
}

// Keeps only the text outside angle brackets, nested ones included: "A<B<int>> f" becomes "A f".
// Operator names such as "operator<" must not be passed in, as their sign would count as a
// bracket.
QString withoutTemplateArguments(const QString &text)
{
    QString plain;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0)
            plain += c;
    }
    return plain;
}

// The name of one child line of clang's text dump ("|-Kind 0xADDR <range>
// location [flags] name ['type']"), empty for children not counted.
QString clangMemberName(const QString &line)
{
    // Kinds left out, such as fields and access specifiers, give an empty name, and clangMembers()
    // does not count them.
    static const QSet<QString> kinds{"CXXMethodDecl",
                                     "CXXConstructorDecl",
                                     "CXXDestructorDecl",
                                     "CXXConversionDecl",
                                     "FunctionTemplateDecl",
                                     "TypedefDecl",
                                     "TypeAliasDecl",
                                     "TypeAliasTemplateDecl",
                                     "CXXRecordDecl",
                                     "ClassTemplateDecl",
                                     "EnumDecl",
                                     "UsingDecl",
                                     "UnresolvedUsingValueDecl",
                                     "UnresolvedUsingTypenameDecl"};
    const QString kind = line.section(QLatin1Char(' '), 0, 0);
    // Members the compiler declared by itself are not written in the class and are left out.
    if (!kinds.contains(kind) || line.contains(QLatin1String(" implicit ")))
        return QString();
    QString rest = line.mid(kind.size()).trimmed();
    rest.remove(QRegularExpression(QStringLiteral("^0x[0-9a-f]+ (prev 0x[0-9a-f]+ )?")));
    // The source range can hold brackets of its own, as in "<<invalid sloc>>", so its end is the
    // bracket that brings the depth back to 0, not the first one found.
    if (rest.startsWith(QLatin1Char('<'))) {
        int depth = 0;
        int end = 0;
        for (; end < rest.size(); ++end) {
            if (rest.at(end) == QLatin1Char('<'))
                ++depth;
            else if (rest.at(end) == QLatin1Char('>') && --depth == 0)
                break;
        }
        rest = rest.mid(end + 1).trimmed();
    }
    // The location, then flags and the name; the type follows in quotes.
    if (rest.startsWith(QLatin1String("<invalid sloc>")))
        rest = rest.mid(14);
    else
        rest = rest.section(QLatin1Char(' '), 1);
    // Cuts off the quoted type, whose words could otherwise be taken for the name.
    rest = rest.section(QLatin1Char('\''), 0, 0);
    // Operators are handled before template arguments are removed, because that step would swallow
    // the sign of "operator<" or "operator<<".
    const int op = rest.indexOf(QLatin1String("operator"));
    QString name;
    if (op >= 0) {
        name = rest.mid(op);
    } else {
        QStringList words = withoutTemplateArguments(rest).split(QLatin1Char(' '),
                                                                 Qt::SkipEmptyParts);
        // A class line ends with this word, after the name.
        if (!words.isEmpty() && words.last() == QLatin1String("definition"))
            words.removeLast();
        // Flags such as "referenced" stand before the name, so the last word is the name. With no
        // words left value() gives an empty string.
        name = words.value(words.size() - 1);
        // An unnamed class or union.
        if (kind == QLatin1String("CXXRecordDecl")
            && (name == QLatin1String("union") || name == QLatin1String("struct")
                || name == QLatin1String("class")))
            return QString();
    }
    // A using declaration is printed with its scope; "Base::swap" counts as "swap".
    if (kind.contains(QLatin1String("Using")))
        name = name.section(QLatin1String("::"), -1);
    return comparable(name);
}

// The member names of the class's definition in clang's syntax tree of
// the source, with the number of members of each (overloads); answers
// false when clang fails or no definition is found.
bool clangMembers(const QString &source, const QString &className, QHash<QString, int> *names)
{
    QProcess clang;
    clang.start(QStringLiteral("clang++"),
                QStringList{"-std=gnu++17", "-fsyntax-only"} + CorpusSupport::qtArguments()
                    + QStringList{"-Xclang", "-ast-dump", "-Xclang", "-ast-dump-filter",
                                  "-Xclang", className, source});
    // Waits up to five minutes, as the dump can be long. A clang that cannot be started also ends
    // here with false.
    if (!clang.waitForFinished(300000) || clang.exitCode() != 0)
        return false;
    const QString last = className.section(QLatin1String("::"), -1);
    // Matches the line that defines the class, not a forward declaration, which lacks the last
    // word. The first group holds the branch marks when the class is a child of its template and
    // is empty for a plain class.
    const QRegularExpression definition(QStringLiteral("^([|`]-)?CXXRecordDecl .* (class|struct) ")
                                        + QRegularExpression::escape(last)
                                        + QStringLiteral(" definition$"));
    // The filter matches any qualified name containing the class name, so members and other
    // entities are dumped too. Only a block headed by exactly this name is wanted: "Dumping
    // std::map:", not "Dumping std::map::at:".
    const QString header = QLatin1String("Dumping ") + className + QLatin1Char(':');
    const QStringList blocks = QString::fromUtf8(clang.readAllStandardOutput())
                                   .split(QLatin1Char('\n'));
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks.at(i) != header)
            continue;
        // Other declarations can be dumped under the same name; only a class or class template can
        // hold the definition.
        const QString first = blocks.value(i + 1);
        if (!first.startsWith(QLatin1String("ClassTemplateDecl"))
            && !first.startsWith(QLatin1String("CXXRecordDecl")))
            continue;
        // The definition is the block's first line or a child of the template.
        int start = -1;
        // Width of the marks before the definition: 2 inside a template, 0 for a plain class. Its
        // members have their own marks right after that width.
        int indent = 0;
        for (int j = i + 1; j < blocks.size() && !blocks.at(j).isEmpty(); ++j) {
            const QRegularExpressionMatch match = definition.match(blocks.at(j));
            if (match.hasMatch()) {
                start = j;
                indent = match.capturedLength(1);
                break;
            }
        }
        // This block held only a declaration; the definition may follow in a later one.
        if (start < 0)
            continue;
        for (int j = start + 1; j < blocks.size(); ++j) {
            const QString &line = blocks.at(j);
            // A blank line ends the block, and a line this short has no room for a member.
            if (line.size() <= indent + 2)
                break;
            // Past the definition: the template's next child.
            if (indent && !line.startsWith(QLatin1String("| "))
                && !line.startsWith(QLatin1String("  ")))
                break;
            // Only direct members have a branch mark in this column. With indent 2, "|
            // |-CXXMethodDecl" gives "|-" and is read, while its parameter "| | `-ParmVarDecl"
            // gives "| " and is skipped.
            const QString branch = line.mid(indent, 2);
            if (branch != QLatin1String("|-") && branch != QLatin1String("`-"))
                continue;
            const QString name = clangMemberName(line.mid(indent + 2));
            if (!name.isEmpty())
                ++(*names)[name];
        }
        return true;
    }
    return false;
}

// Compares the classes as the driver and clang see them and prints the differences. Answers false
// only if the source cannot be written or the driver fails; differing names, or a missing clang,
// are just reported.
bool reportClasses()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("members.cpp"));
    QFile file(source);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(membersSource) < 0)
        return false;
    // Closing flushes the text to disk before the driver and clang read it.
    file.close();
    QStringList arguments{QStringLiteral("members"), source};
    for (const char *name : checkedClasses)
        arguments << QLatin1String(name);
    QProcess driver;
    QString problem;
    if (!CorpusSupport::runProcess(driver, driverPath(), arguments, 600000, &problem)
        || driver.exitCode() != 0) {
        std::fprintf(stderr, "cppfe-corpus members failed: %s%s\n", qPrintable(problem),
                     driver.readAllStandardError().constData());
        return false;
    }
    QHash<QString, QHash<QString, int>> ours;
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // The fields are the word "member", the class, the name and its count. Counts are added up
        // because comparable() can fold several names into one: two conversions listed once each
        // make 2.
        if (fields.size() == 4 && fields.at(0) == QLatin1String("member"))
            ours[fields.at(1)][comparable(fields.at(2))] += fields.at(3).toInt();
    }
    const bool haveClang = !QStandardPaths::findExecutable(QStringLiteral("clang++")).isEmpty();
    std::printf("class structure (member names of clang's definition the model's class holds, "
                "each as often):\n");
    int held = 0;
    int total = 0;
    for (const char *name : checkedClasses) {
        const QString className = QLatin1String(name);
        QHash<QString, int> theirs;
        // A copy, since the comparison below takes names out of it.
        QHash<QString, int> mine = ours.value(className);
        if (!haveClang || !clangMembers(source, className, &theirs)) {
            std::printf("  %-20s clang++ gave no definition; the model's class has %d names\n",
                        name, int(mine.size()));
            // Such a class adds nothing to the totals, so the "all" line covers only those that
            // could be compared.
            continue;
        }
        QStringList wrong;
        int same = 0;
        for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
            // Gives 0 for a name the model lacks, and removes the others, so what remains
            // afterwards is known to the model alone. A name clang has 3 times and the model 2 is
            // listed as "(2 of 3)".
            const int found = mine.take(it.key());
            if (found == it.value())
                ++same;
            else
                wrong << QStringLiteral("%1 (%2 of %3)").arg(it.key()).arg(found).arg(it.value());
        }
        for (auto it = mine.cbegin(); it != mine.cend(); ++it)
            wrong << QStringLiteral("%1 (%2, only the model's)").arg(it.key()).arg(it.value());
        // The order of a QHash is not fixed; sorting keeps the output of two runs comparable.
        wrong.sort();
        held += same;
        // Counts distinct names, not overloads, just as same does.
        total += theirs.size();
        std::printf("  %-20s %3d of %3d%s%s\n", name, same, int(theirs.size()),
                    wrong.isEmpty() ? "" : "  differing: ",
                    qPrintable(wrong.join(QLatin1String(", "))));
    }
    std::printf("  %-20s %3d of %3d (goal: all)\n", "all", held, total);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int jobs = QThread::idealThreadCount();
    bool classesOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-j") && i + 1 < args.size()) {
            // Text that is not a number reads as 0 and so becomes one job.
            jobs = std::max(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--classes-only")) {
            classesOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [-j JOBS] [--classes-only]\n", argv[0]);
            return 2;
        }
    }
    // Checked up front, as both parts below depend on the driver.
    if (!QFileInfo(driverPath()).isExecutable()) {
        std::fprintf(stderr, "build cppfe-corpus first: %s\n", qPrintable(driverPath()));
        return 1;
    }
    std::printf("load %s\n", TestLib::loadAverage().constData());
    bool ok = true;
    if (!classesOnly) {
        QElapsedTimer timer;
        timer.start();
        QMap<QString, FileResult> results;
        ok = runCorpus(CorpusSupport::modelCorpus(), jobs, &results);
        // Printed even after a failed run, from the results that did arrive.
        reportDiagnostics(results);
        std::printf("corpus read in %lld s on %d processes\n",
                    static_cast<long long>(timer.elapsed() / 1000), jobs);
    }
    // The call stands on the left so that the classes are reported even when the corpus run has
    // failed.
    ok = reportClasses() && ok;
    std::printf("load %s\n", TestLib::loadAverage().constData());
    return ok ? 0 : 1;
}
