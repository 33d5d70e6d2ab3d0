#pragma once

// Every C++ quick fix offered over a real source file, each performed on a
// copy that g++ then compiles with the file's own flags. A fix may not turn
// a file that compiled into one that does not; the fixes that promise the
// same program are held to what the compiler can tell: the preprocessed
// tokens (layout changes), the generated code (swaps, literal conversions,
// escapes, statement rewrites) or the defined symbols (moves; extractions may
// only add some). Every result is compiled with the warnings of a broken
// program (uninitialized values, a missing return, freeing what is not on the
// heap) made errors: one the original did not have breaks the result. A
// console program (one with main) is also built and run under the address
// and undefined-behaviour sanitizers before and after, and must print the
// same and exit the same. bench_cppquickfixcompile runs it over the Qt
// examples, the tree's sources and the programs, or over googletest and the
// agreement benchmark's programs, tst_quickfixcompile over a small
// checked-in corpus.

#include <testlib/followsymbolproject.h>
#include <testlib/quickfixtestcase.h>
#include <testlib/fakeproject.h>

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/translationunit.h>
#include <cppeditor/cppextractfunction.h>
#include <cppeditor/cppinsertvirtualmethods.h>
#include <cppeditor/cppinsertvirtualmethodsdialog.h>
#include <cppeditor/cppquickfix.h>
#include <cpptools/localsymbols.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace QuickFixCompile {

// What a fix must keep beyond compiling.
enum class Meaning {
    Compiles,      // only that it still compiles
    Tokens,        // the same preprocessed tokens: a layout change
    Code,          // the same generated code at -O1
    Reordered,     // the same preprocessed tokens in another order: a swap
    Symbols,       // the same defined symbols, inline functions kept
    SymbolsKept    // no defined symbol lost (an extraction adds one)
};

// Moving a declaration out of a condition lengthens the variable's life,
// which moves registers about, and a split if jumps otherwise: the code
// cannot tell those apart from a changed meaning, so they only compile.
inline Meaning meaningOf(const QString &factory)
{
    static const QMap<QString, Meaning> table = {
        {"ReformatPointerDeclaration", Meaning::Tokens},
        {"FlipLogicalOperands", Meaning::Reordered},
        {"InverseLogicalComparison", Meaning::Reordered},
        {"RewriteLogicalAnd", Meaning::Reordered},
        {"ConvertNumericLiteral", Meaning::Code},
        {"EscapeStringLiteral", Meaning::Code},
        {"AddBracesToIf", Meaning::Code},
        {"SplitSimpleDeclaration", Meaning::Code},
        {"MoveFuncDefOutside", Meaning::Symbols},
        {"MoveAllFuncDefOutside", Meaning::Symbols},
        {"MoveFuncDefToDecl", Meaning::Symbols},
        {"ExtractFunction", Meaning::SymbolsKept},
    };
    return table.value(factory, Meaning::Compiles);
}

// Switching parameters edits the one declaration: the function's other
// declarations and its calls keep their order, so a call may no longer
// compile, link or pass its arguments as before, by design. Such results
// are counted apart.
inline bool editsOneDeclaration(const QString &factory)
{
    return factory == QLatin1String("RearrangeParamDeclarationList");
}

// The warnings that tell a broken program, as errors, beside the usual ones.
inline QStringList warningFlags()
{
    return {"-Wall", "-Wextra", "-Werror=uninitialized", "-Werror=maybe-uninitialized",
            "-Werror=return-type", "-Werror=free-nonheap-object"};
}

// The diagnostics of those kinds, by message without its place: a result is
// held to no more of each than the original had.
inline QMap<QString, int> brokenProgramWarnings(const QByteArray &errors)
{
    static const QRegularExpression kind(QStringLiteral(
            "error: (.*\\[-Werror=(uninitialized|maybe-uninitialized|return-type"
            "|free-nonheap-object)\\])"));
    QMap<QString, int> counts;
    for (const QByteArray &line : errors.split('\n')) {
        const QRegularExpressionMatch match = kind.match(QString::fromUtf8(line));
        if (match.hasMatch())
            ++counts[match.captured(1)];
    }
    return counts;
}

// The first error that is not one of those warnings: the file does not compile.
inline QString firstRealError(const QByteArray &errors)
{
    for (const QByteArray &line : errors.split('\n')) {
        if ((line.contains("error:") || line.contains("fatal error"))
                && brokenProgramWarnings(line).isEmpty()) {
            return QString::fromUtf8(line.trimmed());
        }
    }
    return QString();
}

// The first warning of those kinds that the result has more often than the
// original; empty when none.
inline QString newWarning(const QMap<QString, int> &before, const QMap<QString, int> &after)
{
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() > before.value(it.key()))
            return QStringLiteral("new warning: ") + it.key();
    }
    return QString();
}

// Whether the text defines main: a console program the harness can run.
inline bool isProgram(const QByteArray &text)
{
    static const QRegularExpression main(QStringLiteral("^int\\s+main\\s*\\("),
                                         QRegularExpression::MultilineOption);
    return main.match(QString::fromUtf8(text)).hasMatch();
}

inline const char *meaningName(Meaning meaning)
{
    switch (meaning) {
    case Meaning::Compiles: return "compiles";
    case Meaning::Tokens: return "tokens";
    case Meaning::Code: return "code";
    case Meaning::Reordered: return "reordered";
    case Meaning::Symbols: return "symbols";
    case Meaning::SymbolsKept: return "symbols kept";
    }
    return "";
}

// A source and the g++ arguments it compiles with, without the file itself,
// -c, -o and the output kind.
struct SourceFile
{
    QString path;
    QStringList flags;
};

struct Options
{
    int positionsPerFile = 0;   // 0: every position
    int jobs = 4;               // compilers at once
    bool checkMeaning = true;
    bool runPrograms = true;    // build and run console programs before and after
    QStringList libraries;      // linked into those programs
    int runsPerFile = 0;        // 0: every result that compiles; else a fixed sample
    QString keepFolder;         // the broken and changed results, when set
};

// One fix that broke the file or changed what the compiler makes of it.
struct Finding
{
    QString file;
    QString factory;
    QString description;
    int line = 0;
    int column = 0;
    bool broken = false;        // else the meaning or the output changed
    bool output = false;        // the program printed or exited otherwise
    QString message;            // the first compiler error, or what differs
    QString change;             // the first changed line, before and after
    QString kept;               // the result's copy, when kept
};

struct KindCounts
{
    int offered = 0;   // operations that changed the text
    int distinct = 0;  // distinct results compiled
    int broken = 0;
    QSet<QString> brokenFiles; // files a result of the kind broke
    int meaningChecked = 0;
    int meaningChanged = 0;
    int withoutQt = 0; // offers of Qt's words in a file without Qt, not performed
    int ran = 0;           // results run as programs
    int outputChanged = 0; // of those, printing or exiting otherwise
};

struct Counts
{
    int filesChecked = 0;
    int filesBrokenBefore = 0;
    int filesWithoutResults = 0;
    int positions = 0;
    QStringList brokenBefore;   // each with its first error
    QStringList mirrorWrites;   // fixes that wrote a mirrored file away from the copy (compiled)
    QMap<QString, KindCounts> kinds;
    QList<Finding> findings;

    int applied() const
    {
        int sum = 0;
        for (const KindCounts &k : kinds)
            sum += k.offered;
        return sum;
    }
    // Without the kinds that edit one declaration.
    int broken() const
    {
        int sum = 0;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
            if (!editsOneDeclaration(it.key()))
                sum += it->broken;
        }
        return sum;
    }
    int meaningChanged() const
    {
        int sum = 0;
        for (const KindCounts &k : kinds)
            sum += k.meaningChanged;
        return sum;
    }
    // Without the kinds that edit one declaration.
    int outputChanged() const
    {
        int sum = 0;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
            if (!editsOneDeclaration(it.key()))
                sum += it->outputChanged;
        }
        return sum;
    }
    int ran() const
    {
        int sum = 0;
        for (const KindCounts &k : kinds)
            sum += k.ran;
        return sum;
    }
};

// -- the compiler ---------------------------------------------------------

struct Run
{
    QString directory;
    QString program;
    QStringList arguments;
    QStringList environment;    // added to the harness's own
    int timeoutMs = 0;          // killed after that long; 0: no limit
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs them all, at most `jobs` at once, and waits for the last.
inline void runAll(std::vector<Run> &runs, int jobs)
{
    size_t next = 0;
    int running = 0;
    QEventLoop loop;
    std::vector<std::unique_ptr<QProcess>> processes(runs.size());
    std::function<void()> startMore;
    startMore = [&] {
        while (running < jobs && next < runs.size()) {
            const size_t index = next++;
            auto process = std::make_unique<QProcess>();
            QProcess *p = process.get();
            p->setWorkingDirectory(runs[index].directory);
            if (!runs[index].environment.isEmpty()) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                for (const QString &entry : qAsConst(runs[index].environment))
                    environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
                p->setProcessEnvironment(environment);
            }
            // A result that loops for ever is a changed program.
            if (runs[index].timeoutMs > 0)
                QTimer::singleShot(runs[index].timeoutMs, p, [p] { p->kill(); });
            QObject::connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                             [&, index, p](int code, QProcess::ExitStatus status) {
                runs[index].exitCode = status == QProcess::NormalExit ? code : -1;
                runs[index].output = p->readAllStandardOutput();
                runs[index].errors = p->readAllStandardError();
                --running;
                startMore();
                if (running == 0 && next >= runs.size())
                    loop.quit();
            });
            QObject::connect(p, &QProcess::errorOccurred, [&, index, p](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                runs[index].exitCode = -1;
                runs[index].errors = p->errorString().toUtf8();
                --running;
                QMetaObject::invokeMethod(&loop, [&] {
                    startMore();
                    if (running == 0 && next >= runs.size())
                        loop.quit();
                }, Qt::QueuedConnection);
            });
            ++running;
            processes[index] = std::move(process);
            p->start(runs[index].program, runs[index].arguments);
            p->closeWriteChannel();
        }
    };
    startMore();
    if (running > 0)
        loop.exec();
}

inline QString firstError(const QByteArray &errors)
{
    const QList<QByteArray> lines = errors.split('\n');
    for (const QByteArray &line : lines) {
        if (line.contains("error:") || line.contains("fatal error"))
            return QString::fromUtf8(line.trimmed());
    }
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.first().trimmed());
}

// Preprocessed text as tokens: white space matters only between two word
// characters, and line markers not at all.
inline QByteArray tokenText(const QByteArray &preprocessed)
{
    QByteArray result;
    result.reserve(preprocessed.size());
    const auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_';
    };
    for (const QByteArray &line : preprocessed.split('\n')) {
        if (line.startsWith('#'))
            continue;
        bool space = true;
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == '\r') {
                space = true;
                continue;
            }
            if (space && !result.isEmpty() && isWord(result.back()) && isWord(c))
                result += ' ';
            space = false;
            result += c;
        }
        space = true;
    }
    return result;
}

// The preprocessed tokens counted, each comparison's family for the
// comparison, the logical operators alike, negations and parentheses left
// out: a swap or a rewrite with a negation keeps these counts, a lost or
// doubled operand does not. (Code would not tell: "a < b" and "b > a"
// compare their registers the other way round.)
inline QHash<QString, int> reorderedTokens(const QByteArray &preprocessed)
{
    CPlusPlus::SimpleLexer lexer;
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = features.cxx14 = features.cxx17 = true;
    lexer.setLanguageFeatures(features);
    lexer.setSkipComments(true);
    QHash<QString, int> counts;
    for (const QByteArray &line : preprocessed.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const QString text = QString::fromUtf8(line);
        for (const CPlusPlus::Token &token : lexer(text)) {
            QString spelling = text.mid(int(token.utf16Start), int(token.utf16Length));
            // A stringized condition holds the swap in its text.
            if (token.isStringLiteral())
                spelling = QStringLiteral("\"\"");
            if (spelling == "!" || spelling == "(" || spelling == ")")
                continue;
            if (spelling == ">" || spelling == ">=" || spelling == "<=")
                spelling = "<";
            else if (spelling == "!=")
                spelling = "==";
            else if (spelling == "||")
                spelling = "&&";
            ++counts[spelling];
        }
    }
    return counts;
}

// The assembly without the lines that name the file or the compiler, its
// local labels unnumbered: a block placed elsewhere renumbers them all. The
// line markers around inline assembly ("# 5333 "gtest.cc" 1") move with any
// line added above.
inline QByteArray codeText(const QByteArray &assembly)
{
    static const QRegularExpression label(QStringLiteral("\\.L(C?)\\d+"));
    static const QRegularExpression lineMarker(QStringLiteral("^#\\s*\\d+\\s+\""));
    QByteArray result;
    for (const QByteArray &line : assembly.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(".file") || trimmed.startsWith(".ident")
                || lineMarker.match(QString::fromUtf8(trimmed)).hasMatch()) {
            continue;
        }
        result += QString::fromUtf8(line).replace(label, QStringLiteral(".L\\1")).toUtf8();
        result += '\n';
    }
    return result;
}

// `nm -C --defined-only` without the addresses and kinds: the names.
inline QStringList symbolNames(const QByteArray &nmOutput)
{
    static const QRegularExpression line(QStringLiteral("^[0-9a-fA-F]+ \\S (.+)$"),
                                         QRegularExpression::MultilineOption);
    // Lambdas are numbered in the order of their function's definitions;
    // a local alias ("[clone .localalias]") names a definition again.
    static const QRegularExpression lambdaNumber(QStringLiteral("#\\d+\\}"));
    static const QRegularExpression clone(QStringLiteral(" \\[clone [^]]*\\]$"));
    QStringList names;
    QRegularExpressionMatchIterator it = line.globalMatch(QString::fromUtf8(nmOutput));
    while (it.hasNext()) {
        names << it.next().captured(1).replace(lambdaNumber, QStringLiteral("#}"))
                         .remove(clone);
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

// What a program printed, without the elapsed times googletest reports
// ("[       OK ] Suite.Name (0 ms)", "(3 ms total)"): they vary run to run.
inline QByteArray programOutputText(const QByteArray &output)
{
    static const QRegularExpression elapsed(
            QStringLiteral("^(\\[[ =A-Z-]+\\] .*\\()\\d+( ms(?: total)?\\))$"),
            QRegularExpression::MultilineOption);
    return QString::fromUtf8(output).replace(elapsed, QStringLiteral("\\1\\2")).toUtf8();
}

inline QString firstDifference(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    int i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    const auto at = [](const QList<QByteArray> &lines, int n) {
        return n < lines.size() ? QString::fromUtf8(lines.at(n).trimmed().left(160))
                                : QStringLiteral("(end)");
    };
    return QStringLiteral("line %1: \"%2\" -> \"%3\"").arg(i + 1).arg(at(a, i), at(b, i));
}

// -- the fixes ------------------------------------------------------------

// The default answer of the Insert Virtual Functions dialog, without its
// modal loop.
class DefaultVirtualMethodsDialog : public CppEditor::Internal::InsertVirtualMethodsDialog
{
public:
    bool collectChoices() override
    {
        prepare();
        return true;
    }
};

struct Variant
{
    QString factory;
    QString description;
    int position = 0;
    QByteArray text;
    QMap<QString, QByteArray> neighbours; // changed files: beside it by name, else by path
};

class Harness
{
public:
    bool setUp(QString *error)
    {
        quickFixTestCaseInitResources();
        if (!m_project.setUp(error))
            return false;
        m_fakeProject = std::make_unique<TestLib::FakeProject>("quickfixcompile");
        QProcess probe;
        probe.start("g++", {"-x", "c++", "-std=gnu++17", "-dM", "-E", "-"});
        probe.closeWriteChannel();
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
            *error = QStringLiteral("g++ -dM -E failed");
            return false;
        }
        m_toolchainDefines = probe.readAllStandardOutput();
        probe.start("g++", {"-x", "c++", "-std=gnu++17", "-E", "-v", "-"});
        probe.closeWriteChannel();
        probe.waitForFinished(60000);
        bool inList = false;
        for (const QByteArray &line : probe.readAllStandardError().split('\n')) {
            if (line.startsWith("#include <...>")) {
                inList = true;
                continue;
            }
            if (line.startsWith("End of search list"))
                break;
            if (inList)
                m_systemHeaders << QString::fromUtf8(line.trimmed());
        }
        m_project.write(QStringLiteral("probe/probe.cpp"), "int main() { return 0; }\n");
        const QString probeFolder = m_project.path(QStringLiteral("probe"));
        std::vector<Run> probeRuns{programRun(probeFolder, {}, "probe.cpp", {})};
        runAll(probeRuns, 1);
        m_sanitizers = probeRuns.front().exitCode == 0;
        QDir(probeFolder).removeRecursively();
        return true;
    }

    // Whether g++ builds programs with the sanitizers: without them no
    // program is run.
    bool sanitizersWork() const { return m_sanitizers; }

    void tearDown()
    {
        if (m_fakeProject) {
            QMetaObject::invokeMethod(CppTools::CppModelManager::instance(),
                                      "onAboutToRemoveProject",
                                      Q_ARG(ProjectExplorer::Project *, m_fakeProject.get()));
        }
        m_project.tearDown();
        m_fakeProject.reset();
    }

    QString scratch() const { return m_project.path(QString()); }

    // Copies the headers below the root into the scratch folder once: the
    // corpus files are checked there, with their flags pointing at the
    // copies, so that a fix that edits a neighbour never reaches the original.
    bool mirror(const QString &root, QString *error)
    {
        const QString target = mirrorPath(root);
        QDirIterator it(root, {"*.h", "*.hpp", "*.hh", "*.hxx"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString copy = target + path.mid(root.size());
            QDir().mkpath(QFileInfo(copy).absolutePath());
            if (!QFile::copy(path, copy)) {
                *error = QStringLiteral("cannot copy ") + path;
                return false;
            }
        }
        m_mirrors << QDir::cleanPath(root);
        return true;
    }

    // Checks one file into the counts. False when the copy could not be
    // written or opened, or a file outside the scratch folder changed.
    bool check(const SourceFile &source, const Options &options, Counts *counts,
               QString *error)
    {
        QFile in(source.path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + source.path;
            return false;
        }
        const QByteArray original = in.readAll();
        in.close();
        ++m_fileNumber;
        const QString base = QFileInfo(source.path).fileName();
        const QString folder = QStringLiteral("f%1").arg(m_fileNumber);
        const QString home = mirrored(QFileInfo(source.path).absolutePath());
        const QString copy = home + QLatin1Char('/') + base;
        // A mirrored header is the copy itself: later files still include it.
        const bool mirroredCopy = QFileInfo::exists(copy);
        const auto dropCopy = [&] {
            QFile::remove(copy);
            if (mirroredCopy)
                QFile::copy(source.path, copy);
        };
        QDir().mkpath(home);
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(original) != original.size()) {
            *error = QStringLiteral("cannot write ") + copy;
            return false;
        }
        out.close();
        const QStringList flags = compileFlags(source, home);

        // The file as it is: if it does not compile, its fixes prove nothing.
        std::vector<Run> before(1);
        before[0] = checkRun(home, flags, base);
        runAll(before, 1);
        const QString error0 = firstRealError(before[0].errors);
        if (before[0].exitCode != 0 && (!error0.isEmpty() || before[0].errors.isEmpty())) {
            ++counts->filesBrokenBefore;
            counts->brokenBefore << source.path + QStringLiteral(": ")
                                        + firstError(before[0].errors);
            dropCopy();
            return true;
        }
        ++counts->filesChecked;
        const QMap<QString, int> warningsBefore = brokenProgramWarnings(before[0].errors);

        std::vector<Variant> variants;
        const bool collected = collect(source, home, copy, flags, options, counts, &variants,
                                       error);
        if (collected) {
            if (variants.empty())
                ++counts->filesWithoutResults;
            compileVariants(source, flags, folder, home, base, original, variants, options,
                            warningsBefore, counts);
        }
        dropCopy();
        QFile::remove(copy + QStringLiteral(".o"));
        QFile::remove(home + QStringLiteral("/") + base + QStringLiteral(".run"));
        removeFolder(folder);
        return collected;
    }

private:
    QString mirrorPath(const QString &root) const
    {
        return m_project.path(QStringLiteral("mirror")) + QDir::cleanPath(root);
    }

    // The path inside a mirror when it lies below a mirrored root.
    QString mirrored(const QString &path) const
    {
        const QString clean = QDir::cleanPath(path);
        for (const QString &root : m_mirrors) {
            if (clean == root || clean.startsWith(root + QLatin1Char('/')))
                return mirrorPath(root) + clean.mid(root.size());
        }
        return m_project.path(QStringLiteral("elsewhere")) + clean;
    }

    // The file's flags with its folders in the mirror; quoted includes of a
    // result find the neighbours of the copy.
    QStringList compileFlags(const SourceFile &source, const QString &home) const
    {
        QStringList flags{"-iquote", home};
        for (int i = 0; i < source.flags.size(); ++i) {
            const QString &flag = source.flags.at(i);
            // A precompiled header brings back the macros as they were made,
            // __LINE__ among them: its text is read instead.
            if (flag == "-include" && i + 1 < source.flags.size()
                    && QFileInfo::exists(source.flags.at(i + 1) + ".gch")) {
                const QString header = source.flags.at(++i);
                const QString copy = m_project.path(QStringLiteral("pch/")
                                                    + QFileInfo(header).fileName());
                if (!QFileInfo::exists(copy)) {
                    QDir().mkpath(QFileInfo(copy).absolutePath());
                    QFile::copy(header, copy);
                }
                flags << flag << copy;
                continue;
            }
            bool mapped = false;
            for (const QString &root : m_mirrors) {
                for (const char *prefix : {"-I", "-isystem", "-iquote", ""}) {
                    const QString p = QString::fromLatin1(prefix) + root;
                    if (flag == p || flag.startsWith(p + QLatin1Char('/'))) {
                        flags << QString::fromLatin1(prefix)
                                 + mirrored(flag.mid(int(qstrlen(prefix))));
                        mapped = true;
                        break;
                    }
                }
                if (mapped)
                    break;
            }
            if (!mapped)
                flags << flag;
        }
        return flags;
    }

    static Run compileRun(const QString &directory, const QStringList &flags, const QString &file,
                          const QStringList &output)
    {
        Run run;
        run.directory = directory;
        run.program = QStringLiteral("g++");
        run.arguments = flags + output + QStringList{file};
        return run;
    }

    // Compiles with the warnings of a broken program as errors; they need
    // the optimiser to be found.
    static Run checkRun(const QString &directory, const QStringList &flags, const QString &file)
    {
        return compileRun(directory, flags + warningFlags(), file,
                          QStringList{"-O1", "-S", "-o", "/dev/null"});
    }

    // The program built beside the file, sanitized: a fault the fix brings
    // in stops it with a report and another exit status.
    static Run programRun(const QString &directory, const QStringList &flags, const QString &file,
                          const QStringList &libraries)
    {
        Run run = compileRun(directory, flags, file,
                             QStringList{"-O0", "-fsanitize=address,undefined",
                                         "-fno-sanitize-recover=all", "-o", file + ".run"});
        run.arguments << libraries;
        return run;
    }

    // Only what the program prints and how it exits are compared: a leak
    // report would turn an object the fix leaves to the end of the program
    // into another exit status.
    static Run executeRun(const QString &directory, const QString &file)
    {
        Run run;
        run.directory = directory;
        run.program = QDir(directory).filePath(file + ".run");
        run.environment = QStringList{"ASAN_OPTIONS=detect_leaks=0", "UBSAN_OPTIONS=print_stacktrace=0"};
        run.timeoutMs = 30000;
        return run;
    }

    void removeFolder(const QString &folder)
    {
        QDir(m_project.path(folder)).removeRecursively();
    }

    // The part the model manager reads the copy with: the compiler's
    // include folders, defines and language.
    void setPart(const QStringList &flags, const QString &home, const QString &copy)
    {
        CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
        part->displayName = QStringLiteral("quickfixcompile");
        part->projectFile = m_project.path(QStringLiteral("quickfixcompile.pro"));
        part->files.append(CppTools::ProjectFile(copy, CppTools::ProjectFile::CXXSource));
        using HeaderPath = CppTools::ProjectPart::HeaderPath;
        part->headerPaths << HeaderPath(home, HeaderPath::IncludePath);
        QByteArray defines;
        for (int i = 0; i < flags.size(); ++i) {
            const QString flag = flags.at(i);
            const QString next = i + 1 < flags.size() ? flags.at(i + 1) : QString();
            QString include;
            if ((flag == "-I" || flag == "-isystem" || flag == "-iquote") && !next.isEmpty()) {
                include = next;
                ++i;
            } else if (flag.startsWith("-I")) {
                include = flag.mid(2);
            } else if (flag.startsWith("-D")) {
                QString define = flag.mid(2);
                const int equals = define.indexOf('=');
                if (equals < 0)
                    defines += "#define " + define.toUtf8() + " 1\n";
                else
                    defines += "#define " + define.left(equals).toUtf8() + ' '
                               + define.mid(equals + 1).toUtf8() + '\n';
            }
            if (!include.isEmpty())
                part->headerPaths << HeaderPath(include, HeaderPath::IncludePath);
        }
        for (const QString &system : m_systemHeaders)
            part->headerPaths << HeaderPath(system, HeaderPath::IncludePath);
        part->projectDefines = defines;
        part->toolchainDefines = m_toolchainDefines;
        part->languageVersion = CppTools::ProjectPart::CXX17;
        part->languageExtensions = CppTools::ProjectPart::GnuExtensions;
        part->qtVersion = CppTools::ProjectPart::Qt5;
        part->updateLanguageFeatures();

        CppTools::ProjectInfo info(m_fakeProject.get());
        info.appendProjectPart(part);
        info.finish();
        CppTools::CppModelManager::instance()->updateProjectInfo(info).waitForFinished();
    }

    // What the editor's own updater would find, made at once: the checked
    // text, the snapshot with it, and the local uses of the function at the
    // cursor.
    unsigned installSemanticInfo(const CPlusPlus::Document::Ptr &doc)
    {
        CppTools::SemanticInfo info;
        info.revision = unsigned(m_widget->document()->revision());
        info.doc = doc;
        info.snapshot = m_snapshot;
        const QList<CPlusPlus::AST *> path = CPlusPlus::ASTPath(doc)(m_widget->textCursor());
        for (int i = path.size() - 1; i >= 0; --i) {
            if (CPlusPlus::FunctionDefinitionAST *definition = path.at(i)->asFunctionDefinition()) {
                info.localUses = CppTools::LocalSymbolUses(doc, definition).uses;
                break;
            }
        }
        info.localUsesUpdated = true;
        QMetaObject::invokeMethod(m_widget, "updateSemanticInfo", Qt::DirectConnection,
                                  Q_ARG(CppTools::SemanticInfo, info));
        return info.revision;
    }

    // Token starts of the file's own tokens, and whole statements of the
    // bodies as selections (anchor, position) for the extractions.
    static std::vector<std::pair<int, int>> positions(const CPlusPlus::Document::Ptr &doc,
                                                      QTextDocument *document)
    {
        std::vector<std::pair<int, int>> result;
        CPlusPlus::TranslationUnit *unit = doc->translationUnit();
        const auto at = [&](unsigned utf16Offset) {
            int line = 0;
            int column = 0;
            unit->getPosition(utf16Offset, &line, &column);
            const QTextBlock block = document->findBlockByNumber(line - 1);
            return block.isValid() ? block.position() + column - 1 : -1;
        };
        QSet<int> seen;
        for (unsigned i = 1; i < unit->tokenCount(); ++i) {
            const CPlusPlus::Token &token = unit->tokenAt(i);
            if (token.fromExpansion || token.generatedByExpansion || token.isComment())
                continue;
            const int position = at(token.utf16Start);
            if (position >= 0 && !seen.contains(position)) {
                seen.insert(position);
                result.emplace_back(position, position);
            }
        }

        class Statements : public CPlusPlus::ASTVisitor
        {
        public:
            using ASTVisitor::ASTVisitor;
            std::vector<std::pair<unsigned, unsigned>> ranges;
            bool visit(CPlusPlus::CompoundStatementAST *ast) override
            {
                for (auto it = ast->statement_list; it; it = it->next) {
                    if (it->value && it->value->lastToken() > it->value->firstToken())
                        ranges.emplace_back(it->value->firstToken(), it->value->lastToken() - 1);
                }
                return true;
            }
        } statements(unit);
        statements.accept(unit->ast());
        for (const auto &range : statements.ranges) {
            const CPlusPlus::Token &first = unit->tokenAt(range.first);
            const CPlusPlus::Token &last = unit->tokenAt(range.second);
            if (first.fromExpansion || last.fromExpansion)
                continue;
            const int anchor = at(first.utf16Start);
            const int position = at(last.utf16End());
            if (anchor >= 0 && position > anchor)
                result.emplace_back(anchor, position);
        }
        return result;
    }

    TextEditor::QuickFixFactory *answering(TextEditor::QuickFixFactory *factory)
    {
        if (qobject_cast<CppEditor::Internal::ExtractFunction *>(factory))
            return &m_extractFunction;
        if (qobject_cast<CppEditor::Internal::InsertVirtualMethods *>(factory))
            return &m_insertVirtual;
        return factory;
    }

    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &o) const { return size == o.size && modified == o.modified; }
    };

    static Stamp stampOf(const QString &path)
    {
        const QFileInfo info(path);
        return info.exists() ? Stamp{info.size(), info.lastModified()} : Stamp{};
    }

    // Every file of the snapshot outside the scratch folder: none may change.
    QMap<QString, Stamp> outsideStamps() const
    {
        QMap<QString, Stamp> stamps;
        const QString scratchRoot = QDir::cleanPath(scratch()) + QLatin1Char('/');
        const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
            const QString file = it.key().toString();
            if (!file.startsWith(scratchRoot) && !file.startsWith(QLatin1String("/usr/include/")))
                stamps.insert(file, stampOf(file));
        }
        return stamps;
    }

    // The mirrored files of the snapshot away from the copy's folder: a fix
    // that writes one is undone by hand, as the folder's neighbours are.
    QMap<QString, Stamp> mirrorStamps(const QString &home) const
    {
        QMap<QString, Stamp> stamps;
        const QString mirrorRoot = m_project.path(QStringLiteral("mirror")) + QLatin1Char('/');
        const QString homeFolder = QDir::cleanPath(home);
        const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
            const QString file = it.key().toString();
            // The folder's own files are its neighbours; its subfolders' are not.
            if (file.startsWith(mirrorRoot) && QFileInfo(file).absolutePath() != homeFolder)
                stamps.insert(file, stampOf(file));
        }
        return stamps;
    }

    // Writes the originals back over the mirrored files a fix changed.
    // Returns the texts the fix wrote, by path: the result is those and the
    // copy together (a member's declaration in the class's header, its
    // definition in the source).
    QMap<QString, QByteArray> restoreMirrored(QMap<QString, Stamp> *stamps) const
    {
        const int rootSize = m_project.path(QStringLiteral("mirror")).size();
        QMap<QString, QByteArray> restored;
        for (auto it = stamps->begin(); it != stamps->end(); ++it) {
            if (stampOf(it.key()) == it.value())
                continue;
            QFile written(it.key());
            restored.insert(it.key(), written.open(QIODevice::ReadOnly) ? written.readAll()
                                                                        : QByteArray());
            written.close();
            QFile::remove(it.key());
            QFile::copy(it.key().mid(rootSize), it.key());
            it.value() = stampOf(it.key());
        }
        if (!restored.isEmpty()) {
            const QStringList paths = restored.keys();
            CppTools::CppModelManager::instance()->updateSourceFiles(
                    QSet<QString>(paths.cbegin(), paths.cend())).waitForFinished();
        }
        return restored;
    }

    // The neighbours of the copy as they are on disk.
    static QMap<QString, QByteArray> neighbourTexts(const QString &home, const QString &copy)
    {
        QMap<QString, QByteArray> texts;
        for (const QFileInfo &info : QDir(home).entryInfoList(QDir::Files)) {
            if (info.absoluteFilePath() == QFileInfo(copy).absoluteFilePath())
                continue;
            QFile file(info.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly))
                texts.insert(info.fileName(), file.readAll());
        }
        return texts;
    }

    // What a fix did to the other files: open editors beside the copy's own
    // or on other mirrored files (dropped unsaved) and files written beside
    // it (written back). Returns the changed texts by file name beside the
    // copy, by path elsewhere.
    QMap<QString, QByteArray> takeNeighbourChanges(const QString &home, const QString &copy,
                                                   const QMap<QString, QByteArray> &texts,
                                                   Core::IEditor *own)
    {
        QMap<QString, QByteArray> changed;
        QList<Core::IDocument *> others;
        const QString mirrorRoot = m_project.path(QStringLiteral("mirror")) + QLatin1Char('/');
        for (Core::IDocument *document : Core::DocumentModel::openedDocuments()) {
            if (document == own->document())
                continue;
            others << document;
            const QString path = document->filePath().toString();
            auto textDocument = qobject_cast<TextEditor::TextDocument *>(document);
            if (!textDocument || !document->isModified())
                continue;
            if (QFileInfo(path).absolutePath() == QFileInfo(home).absoluteFilePath())
                changed.insert(QFileInfo(path).fileName(), textDocument->plainText().toUtf8());
            else if (path.startsWith(mirrorRoot))
                changed.insert(path, textDocument->plainText().toUtf8());
        }
        if (!others.isEmpty())
            Core::EditorManager::closeDocuments(others, false);
        const QMap<QString, QByteArray> now = neighbourTexts(home, copy);
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (texts.value(it.key()) == it.value())
                continue;
            if (!changed.contains(it.key()))
                changed.insert(it.key(), it.value());
            QFile file(QDir(home).filePath(it.key()));
            if (texts.contains(it.key())) {
                if (file.open(QIODevice::WriteOnly))
                    file.write(texts.value(it.key()));
            } else {
                file.remove();
            }
        }
        // The code model parsed what the fix wrote; the next fixes would see
        // that text's symbols beside the restored file, as no editor does.
        QSet<QString> restored;
        QStringList gone;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            const QString path = QDir(home).filePath(it.key());
            if (texts.contains(it.key()) || QFileInfo(it.key()).isAbsolute())
                restored.insert(path);
            else
                gone << path;
        }
        if (!gone.isEmpty())
            CppTools::CppModelManager::instance()->removeFilesFromSnapshot(
                    QSet<QString>(gone.cbegin(), gone.cend()));
        if (!restored.isEmpty())
            CppTools::CppModelManager::instance()->updateSourceFiles(restored).waitForFinished();
        if (Core::EditorManager::currentEditor() != own)
            Core::EditorManager::activateEditor(own);
        return changed;
    }

    bool collect(const SourceFile &source, const QString &home, const QString &copy,
                 const QStringList &flags, const Options &options, Counts *counts,
                 std::vector<Variant> *variants, QString *error)
    {
        setPart(flags, home, copy);
        CppTools::CppModelManager::instance()->updateSourceFiles({copy}).waitForFinished();
        Core::IEditor *editor = Core::EditorManager::openEditor(copy, "CppEditor.C++Editor");
        m_widget = editor ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget())
                          : nullptr;
        if (!m_widget) {
            *error = QStringLiteral("no C++ editor for ") + copy;
            return false;
        }
        CppEditor::Internal::CppEditorWidget *widget = m_widget;
        TestLib::waitUntil([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                           120000);
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();

        QTextDocument *document = m_widget->document();
        const QString text = document->toPlainText();
        // The editor's own checked document and snapshot, as its updater
        // made them; only the local uses change with the cursor.
        const CppTools::SemanticInfo editorInfo = m_widget->semanticInfo();
        m_snapshot = editorInfo.snapshot;
        CPlusPlus::Document::Ptr doc = editorInfo.doc;
        if (!doc || !doc->translationUnit()->ast()) {
            m_snapshot = CppTools::CppModelManager::instance()->snapshot();
            doc = m_snapshot.preprocessedDocument(text.toUtf8(), copy);
            doc->check();
            m_snapshot.insert(doc);
        }
        const QMap<QString, Stamp> outside = outsideStamps();
        QMap<QString, Stamp> mirroredAway = mirrorStamps(home);
        const QMap<QString, QByteArray> neighbours = neighbourTexts(home, copy);

        std::vector<std::pair<int, int>> spots = positions(doc, document);
        if (options.positionsPerFile > 0 && int(spots.size()) > options.positionsPerFile) {
            // The same sample for the same file, run after run.
            QRandomGenerator random(qHash(source.path));
            std::shuffle(spots.begin(), spots.end(), random);
            spots.resize(size_t(options.positionsPerFile));
            std::sort(spots.begin(), spots.end());
        }
        counts->positions += int(spots.size());

        const auto provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
        const QList<TextEditor::QuickFixFactory *> factories = provider->quickFixFactories();
        static const QSet<QString> qtOnly = {"WrapStringLiteral", "TranslateStringLiteral",
                                             "ConvertQt4Connect", "InsertQtPropertyMembers"};
        bool hasQt = false;
        for (auto it = m_snapshot.begin(); it != m_snapshot.end() && !hasQt; ++it)
            hasQt = it.key().toString().endsWith(QLatin1String("/qglobal.h"));
        QSet<QByteArray> seen;
        unsigned revision = 0;
        for (const auto &spot : spots) {
            QTextCursor cursor(document);
            cursor.setPosition(spot.first);
            cursor.setPosition(spot.second, QTextCursor::KeepAnchor);
            m_widget->setTextCursor(cursor);
            revision = installSemanticInfo(doc);
            const QSharedPointer<const TextEditor::AssistInterface> interface(
                        new CppEditor::Internal::CppQuickFixInterface(m_widget,
                                                                      TextEditor::Explicit));
            for (TextEditor::QuickFixFactory *factory : factories) {
                TextEditor::QuickFixOperations operations;
                answering(factory)->matchingOperations(interface, operations);
                const QString kind = QString::fromLatin1(factory->metaObject()->className())
                        .section(QLatin1String("::"), -1);
                // Qt's words in a file without Qt cannot compile, by design.
                if (!hasQt && qtOnly.contains(kind)) {
                    if (!operations.isEmpty())
                        counts->kinds[kind].withoutQt += operations.size();
                    continue;
                }
                for (const TextEditor::QuickFixOperation::Ptr &operation : qAsConst(operations)) {
                    operation->perform();
                    const QString changed = document->toPlainText();
                    QMap<QString, QByteArray> beside
                            = takeNeighbourChanges(home, copy, neighbours, editor);
                    // Away from the copy's folder they go by their paths.
                    const QMap<QString, QByteArray> away = restoreMirrored(&mirroredAway);
                    for (auto it = away.cbegin(); it != away.cend(); ++it) {
                        counts->mirrorWrites << QStringLiteral("%1:%2 [%3] \"%4\" wrote %5")
                                .arg(source.path).arg(spot.second).arg(kind)
                                .arg(operation->description(), it.key());
                        if (!beside.contains(it.key()))
                            beside.insert(it.key(), it.value());
                    }
                    if (changed != text || !beside.isEmpty()) {
                        ++counts->kinds[kind].offered;
                        const QByteArray bytes = changed.toUtf8();
                        QByteArray key = kind.toUtf8() + '\0' + bytes;
                        for (auto it = beside.cbegin(); it != beside.cend(); ++it)
                            key += '\0' + it.key().toUtf8() + '\0' + it.value();
                        if (!seen.contains(key)) {
                            seen.insert(key);
                            variants->push_back({kind, operation->description(), spot.second,
                                                 bytes, beside});
                        }
                    }
                    if (changed != text) {
                        document->undo();
                        if (document->toPlainText() != text)
                            m_widget->textDocument()->setPlainText(text);
                    }
                    if (unsigned(document->revision()) != revision)
                        revision = installSemanticInfo(doc);
                }
            }
            for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
                if (!(stampOf(it.key()) == it.value())) {
                    *error = QStringLiteral("a fix changed %1 outside the scratch folder; stopped")
                            .arg(it.key());
                    return false;
                }
            }
        }
        Core::EditorManager::closeAllEditors(false);
        m_widget = nullptr;
        CppTools::CppModelManager::instance()->removeFilesFromSnapshot({copy});
        return true;
    }

    void compileVariants(const SourceFile &source, const QStringList &flags, const QString &folder,
                         const QString &home, const QString &base, const QByteArray &original,
                         const std::vector<Variant> &variants, const Options &options,
                         const QMap<QString, int> &warningsBefore, Counts *counts)
    {
        const QString origDir = home;
        std::vector<Run> runs;
        std::vector<const QMap<QString, QByteArray> *> runNeighbours;
        for (size_t i = 0; i < variants.size(); ++i) {
            const QString name = folder + QStringLiteral("/v%1/").arg(i) + base;
            m_project.write(name, variants[i].text);
            runs.push_back(checkRun(QFileInfo(m_project.path(name)).absolutePath(), flags, base));
            runNeighbours.push_back(&variants[i].neighbours);
        }
        runBeside(runs, runNeighbours, home, options.jobs);

        // The kinds of output each meaning needs, of the original once.
        QMap<Meaning, int> originalRun;
        std::vector<Run> meaningRuns;
        std::vector<const QMap<QString, QByteArray> *> meaningNeighbours;
        std::vector<std::pair<size_t, Meaning>> meaningOf_;
        // Line numbers move with the text they are in: asserts and messages
        // would tell a new line from a changed meaning.
        // A header found through the home folder from a result's own folder
        // would name that folder in __FILE__.
        QStringList meaningFlags = flags;
        meaningFlags << "-D__LINE__=0" << "-Wno-builtin-macro-redefined"
                     << QStringLiteral("-fmacro-prefix-map=%1/=").arg(home);
        const auto meaningRun = [&](const QString &dir, Meaning meaning) {
            const QStringList &flags = meaningFlags;
            switch (meaning) {
            case Meaning::Tokens:
            case Meaning::Reordered:
                return compileRun(dir, flags, base, QStringList{"-E", "-P"});
            case Meaning::Code:
                return compileRun(dir, flags, base,
                                  QStringList{"-S", "-O1", "-fno-asynchronous-unwind-tables",
                                              "-o", "-"});
            default:
                return compileRun(dir, flags, base,
                                  QStringList{"-c", "-fkeep-inline-functions", "-o",
                                              base + ".o"});
            }
        };
        std::vector<size_t> compiled;
        for (size_t i = 0; i < variants.size(); ++i) {
            KindCounts &kind = counts->kinds[variants[i].factory];
            ++kind.distinct;
            QString brokenBy;
            if (runs[i].exitCode != 0) {
                brokenBy = firstRealError(runs[i].errors);
                if (brokenBy.isEmpty() && runs[i].errors.isEmpty())
                    brokenBy = QStringLiteral("the compiler did not run");
            }
            if (brokenBy.isEmpty())
                brokenBy = newWarning(warningsBefore, brokenProgramWarnings(runs[i].errors));
            if (!brokenBy.isEmpty()) {
                ++kind.broken;
                kind.brokenFiles.insert(source.path);
                Finding finding = findingFor(source, original, variants[i]);
                finding.broken = true;
                finding.message = brokenBy;
                finding.kept = keep(options, source, counts->findings.size(), variants[i]);
                counts->findings << finding;
                continue;
            }
            compiled.push_back(i);
            const Meaning meaning = meaningOf(variants[i].factory);
            if (!options.checkMeaning || meaning == Meaning::Compiles)
                continue;
            if (!originalRun.contains(meaning)) {
                originalRun.insert(meaning, int(meaningRuns.size()));
                meaningRuns.push_back(meaningRun(origDir, meaning));
                meaningNeighbours.push_back(nullptr);
                meaningOf_.emplace_back(size_t(-1), meaning);
            }
            meaningRuns.push_back(meaningRun(runs[i].directory, meaning));
            meaningNeighbours.push_back(&variants[i].neighbours);
            meaningOf_.emplace_back(i, meaning);
        }
        runBeside(meaningRuns, meaningNeighbours, home, options.jobs);
        // Symbols need nm on the objects.
        std::vector<Run> nmRuns;
        std::vector<size_t> nmOf;
        for (size_t r = 0; r < meaningRuns.size(); ++r) {
            const Meaning meaning = meaningOf_[r].second;
            if (meaning != Meaning::Symbols && meaning != Meaning::SymbolsKept)
                continue;
            Run nm;
            nm.directory = meaningRuns[r].directory;
            nm.program = QStringLiteral("nm");
            nm.arguments = QStringList{"-C", "--defined-only", base + ".o"};
            nmRuns.push_back(nm);
            nmOf.push_back(r);
        }
        runAll(nmRuns, options.jobs);
        QMap<size_t, QByteArray> nmOutput;
        for (size_t n = 0; n < nmRuns.size(); ++n)
            nmOutput.insert(nmOf[n], nmRuns[n].exitCode == 0 ? nmRuns[n].output : QByteArray());

        for (size_t r = 0; r < meaningRuns.size(); ++r) {
            const size_t i = meaningOf_[r].first;
            if (i == size_t(-1))
                continue;
            const Meaning meaning = meaningOf_[r].second;
            const size_t o = size_t(originalRun.value(meaning));
            KindCounts &kind = counts->kinds[variants[i].factory];
            if (meaningRuns[o].exitCode != 0 || meaningRuns[r].exitCode != 0)
                continue; // the compiler could not tell
            ++kind.meaningChecked;
            QString difference;
            switch (meaning) {
            case Meaning::Tokens: {
                const QByteArray a = tokenText(meaningRuns[o].output);
                const QByteArray b = tokenText(meaningRuns[r].output);
                if (a != b)
                    difference = QStringLiteral("preprocessed tokens differ");
                break;
            }
            case Meaning::Reordered:
                if (reorderedTokens(meaningRuns[o].output) != reorderedTokens(meaningRuns[r].output))
                    difference = QStringLiteral("the operands' tokens differ");
                break;
            case Meaning::Code: {
                const QByteArray a = codeText(meaningRuns[o].output);
                const QByteArray b = codeText(meaningRuns[r].output);
                if (a != b)
                    difference = QStringLiteral("code differs at ") + firstDifference(a, b);
                break;
            }
            case Meaning::Symbols:
            case Meaning::SymbolsKept: {
                const QStringList a = symbolNames(nmOutput.value(o));
                const QStringList b = symbolNames(nmOutput.value(r));
                QStringList lost;
                QStringList added;
                for (const QString &name : a) {
                    // A definition moved into its class can take the key
                    // function with it: the class's vtable, type information
                    // and implicit destructors are then made where used.
                    // An extraction takes a lambda along, and its name
                    // with it.
                    if (!b.contains(name) && !name.startsWith(QLatin1String("vtable for "))
                            && !name.startsWith(QLatin1String("typeinfo"))
                            && !name.contains(QLatin1String("::~"))
                            && !(meaning == Meaning::SymbolsKept
                                 && name.contains(QLatin1String("{lambda(")))) {
                        lost << name;
                    }
                }
                for (const QString &name : b) {
                    if (!a.contains(name))
                        added << name;
                }
                if (a.isEmpty() || b.isEmpty())
                    difference = QStringLiteral("no symbols read");
                else if (!lost.isEmpty())
                    difference = QStringLiteral("symbols lost: ") + lost.mid(0, 3).join(", ");
                else if (meaning == Meaning::Symbols && !added.isEmpty())
                    difference = QStringLiteral("symbols added: ") + added.mid(0, 3).join(", ");
                break;
            }
            default:
                break;
            }
            if (difference.isEmpty())
                continue;
            ++kind.meaningChanged;
            Finding finding = findingFor(source, original, variants[i]);
            finding.message = difference;
            finding.kept = keep(options, source, counts->findings.size(), variants[i]);
            counts->findings << finding;
        }
        if (options.runPrograms && isProgram(original))
            runPrograms(source, flags, home, base, original, variants, runs, compiled, options,
                        counts);
    }

    // Builds and runs the original and the compiled results (a fixed sample
    // of them when the options say so), and compares what they print and
    // how they exit.
    void runPrograms(const SourceFile &source, const QStringList &flags, const QString &home,
                     const QString &base, const QByteArray &original,
                     const std::vector<Variant> &variants, const std::vector<Run> &checks,
                     std::vector<size_t> compiled, const Options &options, Counts *counts)
    {
        if (options.runsPerFile > 0 && int(compiled.size()) > options.runsPerFile) {
            QRandomGenerator random(qHash(source.path) ^ 0x5eed);
            std::shuffle(compiled.begin(), compiled.end(), random);
            compiled.resize(size_t(options.runsPerFile));
            std::sort(compiled.begin(), compiled.end());
        }
        std::vector<Run> builds{programRun(home, flags, base, options.libraries)};
        std::vector<const QMap<QString, QByteArray> *> buildNeighbours{nullptr};
        for (size_t i : compiled) {
            builds.push_back(programRun(checks[i].directory, flags, base, options.libraries));
            buildNeighbours.push_back(&variants[i].neighbours);
        }
        runBeside(builds, buildNeighbours, home, options.jobs);
        if (builds.front().exitCode != 0)
            return; // the sanitizers' libraries are missing: nothing to compare
        std::vector<Run> executions;
        std::vector<size_t> executed;
        for (size_t b = 0; b < builds.size(); ++b) {
            if (builds[b].exitCode == 0) {
                executions.push_back(executeRun(builds[b].directory, base));
                executed.push_back(b);
            }
        }
        runAll(executions, options.jobs);
        const Run &before = executions.front();
        for (size_t e = 1; e < executions.size(); ++e) {
            const size_t i = compiled[executed[e] - 1];
            KindCounts &kind = counts->kinds[variants[i].factory];
            ++kind.ran;
            const Run &after = executions[e];
            QString difference;
            if (after.exitCode != before.exitCode) {
                difference = QStringLiteral("exit status %1 -> %2").arg(before.exitCode)
                                 .arg(after.exitCode);
                const QString report = firstSanitizerReport(after.errors);
                if (!report.isEmpty())
                    difference += QStringLiteral(": ") + report;
            } else if (programOutputText(after.output) != programOutputText(before.output)) {
                difference = QStringLiteral("output differs at ")
                                 + firstDifference(programOutputText(before.output),
                                                   programOutputText(after.output));
            }
            if (difference.isEmpty())
                continue;
            ++kind.outputChanged;
            Finding finding = findingFor(source, original, variants[i]);
            finding.output = true;
            finding.message = difference;
            finding.kept = keep(options, source, counts->findings.size(), variants[i]);
            counts->findings << finding;
        }
        // A result whose program did not build although it compiled: the
        // link found what the compile could not.
        for (size_t b = 1; b < builds.size(); ++b) {
            if (builds[b].exitCode == 0)
                continue;
            const size_t i = compiled[b - 1];
            KindCounts &kind = counts->kinds[variants[i].factory];
            ++kind.broken;
            kind.brokenFiles.insert(source.path);
            Finding finding = findingFor(source, original, variants[i]);
            finding.broken = true;
            finding.message = QStringLiteral("does not link: ") + firstError(builds[b].errors);
            finding.kept = keep(options, source, counts->findings.size(), variants[i]);
            counts->findings << finding;
        }
        for (const Run &build : builds)
            QFile::remove(QDir(build.directory).filePath(base + ".run"));
    }

    static QString firstSanitizerReport(const QByteArray &errors)
    {
        for (const QByteArray &line : errors.split('\n')) {
            if (line.contains("runtime error:") || line.contains("ERROR: AddressSanitizer"))
                return QString::fromUtf8(line.trimmed().left(200));
        }
        return QString();
    }

    // Runs those without changed neighbours together, then each of the others
    // alone with its neighbours in place of the copies in the home folder, or
    // of the mirrored copies elsewhere that they name by path: a header that
    // includes a changed one must read it as changed, and only once. The
    // copies are put back after each.
    static void runBeside(std::vector<Run> &runs,
                          const std::vector<const QMap<QString, QByteArray> *> &neighbours,
                          const QString &home, int jobs)
    {
        std::vector<Run> plain;
        std::vector<size_t> plainOf;
        for (size_t r = 0; r < runs.size(); ++r) {
            if (!neighbours[r] || neighbours[r]->isEmpty()) {
                plain.push_back(runs[r]);
                plainOf.push_back(r);
            }
        }
        runAll(plain, jobs);
        for (size_t p = 0; p < plain.size(); ++p)
            runs[plainOf[p]] = plain[p];
        for (size_t r = 0; r < runs.size(); ++r) {
            if (!neighbours[r] || neighbours[r]->isEmpty())
                continue;
            QMap<QString, QByteArray> saved;
            QStringList added;
            bool written = true;
            for (auto it = neighbours[r]->cbegin(); it != neighbours[r]->cend(); ++it) {
                QFile file(QDir(home).filePath(it.key()));
                if (file.exists()) {
                    if (!file.open(QIODevice::ReadOnly)) {
                        written = false;
                        break;
                    }
                    saved.insert(it.key(), file.readAll());
                    file.close();
                } else {
                    added << it.key();
                }
                if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
                    written = false;
            }
            if (written) {
                std::vector<Run> one{runs[r]};
                runAll(one, 1);
                runs[r] = one.front();
            } else {
                runs[r].exitCode = -1;
                runs[r].errors = "error: cannot put the changed neighbours in " + home.toUtf8();
            }
            for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
                QFile file(QDir(home).filePath(it.key()));
                if (file.open(QIODevice::WriteOnly))
                    file.write(it.value());
            }
            for (const QString &name : qAsConst(added))
                QFile::remove(QDir(home).filePath(name));
        }
    }

    Finding findingFor(const SourceFile &source, const QByteArray &original,
                       const Variant &variant) const
    {
        Finding finding;
        finding.file = source.path;
        finding.factory = variant.factory;
        finding.description = variant.description;
        const QString text = QString::fromUtf8(original);
        const QString head = text.left(variant.position);
        finding.line = head.count(QLatin1Char('\n')) + 1;
        finding.column = variant.position - (head.lastIndexOf(QLatin1Char('\n')) + 1) + 1;
        finding.change = firstDifference(original, variant.text);
        return finding;
    }

    static QString keep(const Options &options, const SourceFile &source, int number,
                        const Variant &variant)
    {
        if (options.keepFolder.isEmpty())
            return QString();
        QDir().mkpath(options.keepFolder);
        const QString name = QStringLiteral("%1/%2-%3-%4").arg(options.keepFolder)
                .arg(number, 4, 10, QLatin1Char('0')).arg(variant.factory,
                                                          QFileInfo(source.path).fileName());
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(variant.text);
        // The changed neighbours belong to the result.
        for (auto it = variant.neighbours.cbegin(); it != variant.neighbours.cend(); ++it) {
            QFile neighbour(QStringLiteral("%1/%2-%3-%4").arg(options.keepFolder)
                            .arg(number, 4, 10, QLatin1Char('0'))
                            .arg(variant.factory, QFileInfo(it.key()).fileName()));
            if (neighbour.open(QIODevice::WriteOnly))
                neighbour.write(it.value());
        }
        return name;
    }

    TestLib::FollowSymbolProject m_project;
    std::unique_ptr<TestLib::FakeProject> m_fakeProject;
    QStringList m_mirrors;
    QByteArray m_toolchainDefines;
    QStringList m_systemHeaders;
    CPlusPlus::Snapshot m_snapshot;
    CppEditor::Internal::CppEditorWidget *m_widget = nullptr;
    int m_fileNumber = 0;
    bool m_sanitizers = false;
    CppEditor::Internal::ExtractFunction m_extractFunction{
        [] { return QStringLiteral("extractedFunction"); }};
    DefaultVirtualMethodsDialog *m_insertVirtualDialog = new DefaultVirtualMethodsDialog;
    CppEditor::Internal::InsertVirtualMethods m_insertVirtual{m_insertVirtualDialog};
};

// The counts as a table, then every finding.
inline QString report(const Counts &counts)
{
    QString out;
    out += QStringLiteral("files compiled before: %1, broken before (skipped): %2, "
                          "without any fix: %3, positions asked: %4\n")
               .arg(counts.filesChecked).arg(counts.filesBrokenBefore)
               .arg(counts.filesWithoutResults).arg(counts.positions);
    out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10  %11\n").arg("kind", -28)
               .arg("applied", 8).arg("distinct", 8).arg("broken", 7).arg("files", 6)
               .arg("checked", 8).arg("changed", 8).arg("ran", 5).arg("output", 7)
               .arg("no Qt", 6).arg("meaning");
    for (auto it = counts.kinds.cbegin(); it != counts.kinds.cend(); ++it) {
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10  %11\n").arg(it.key(), -28)
                   .arg(it->offered, 8).arg(it->distinct, 8).arg(it->broken, 7)
                   .arg(it->brokenFiles.size(), 6).arg(it->meaningChecked, 8)
                   .arg(it->meaningChanged, 8).arg(it->ran, 5).arg(it->outputChanged, 7)
                   .arg(it->withoutQt, 6)
                   .arg(QLatin1String(meaningName(meaningOf(it.key())))
                        + (editsOneDeclaration(it.key()) ? QLatin1String(", calls kept")
                                                     : QLatin1String("")));
    }
    QSet<QString> brokenFiles;
    for (const KindCounts &k : counts.kinds)
        brokenFiles += k.brokenFiles;
    out += QStringLiteral("applied %1, results broken %2 in %3 files, meaning changed %4, "
                          "run %5, output changed %6 (beside the kinds that keep the calls)\n")
               .arg(counts.applied()).arg(counts.broken()).arg(brokenFiles.size())
               .arg(counts.meaningChanged()).arg(counts.ran()).arg(counts.outputChanged());
    for (const Finding &f : counts.findings) {
        out += QStringLiteral("%1 %2:%3:%4 [%5] \"%6\"\n    %7\n    %8\n")
                   .arg(f.broken ? "BROKEN" : f.output ? "OUTPUT" : "MEANING", f.file).arg(f.line).arg(f.column)
                   .arg(f.factory, f.description, f.message, f.change);
        if (!f.kept.isEmpty())
            out += QStringLiteral("    kept: %1\n").arg(f.kept);
    }
    return out;
}

} // namespace QuickFixCompile
