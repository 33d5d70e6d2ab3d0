/*
 * Tests the GCC, Clang and MinGW tool chains: the probes that run a compiler, the parsing of flags
 * and of compiler output, storage in a map, and the factories. Most probe tests run small shell
 * scripts in place of a compiler, and FakeCompiler logs each run so that a test can count
 * processes and see their arguments and environment. The run counts are what shows whether a
 * result came from a cache. Scripts share one temporary directory, so each needs a file name of
 * its own. Two tests at the end use the real g++ and clang++.
 */
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/requiretool.h>

#include <utils/environment.h>
#include <utils/hostosinfo.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

// QFETCH needs a registered type. Declaring the element type is enough for Qt to handle
// QList<HeaderPath::Kind> as well, which headerPaths() uses as a column.
Q_DECLARE_METATYPE(ProjectExplorer::HeaderPath::Kind)

namespace {

// Opens the protected probes for the real-compiler checks.
class ProbingToolChain : public GccToolChain
{
public:
    ProbingToolChain() : GccToolChain(ManualDetection) {}
    using GccToolChain::probeSupportedAbis;
};

// A compiler that logs each run (its arguments one per line, then the
// environment it was started with) and prints the text of `output`.
class FakeCompiler
{
public:
    // Writes the script and makes it executable. The log stands beside the script under its name
    // with ".log" added, because the script appends to "$0.log". If the script cannot be written
    // the object still exists, but its compiler cannot run and runs() stays empty.
    FakeCompiler(const QString &folder, const QString &name, const QByteArray &macro)
        : m_path(folder + QLatin1Char('/') + name), m_log(m_path + QLatin1String(".log"))
    {
        QFile script(m_path);
        if (!script.open(QIODevice::WriteOnly))
            return;
        // The test for the ".fail" marker comes before the logging, so a failed run leaves no
        // entry in the log. The environment is read from /proc, which holds what the process was
        // started with, not what the shell has set since; its entries end in NUL and are turned
        // into lines. Only the define goes to standard output, as the rest is redirected into the
        // log.
        script.write("#!/bin/sh\n"
                     "[ -e \"$0.fail\" ] && { echo 'bad flag' >&2; exit 1; }\n"
                     "{ echo RUN; printf '%s\\n' \"$@\"; echo ENV;"
                     " tr '\\0' '\\n' < /proc/$$/environ; } >> \"$0.log\"\n"
                     "echo '#define " + macro + " 1'\n");
        // The file has to be closed before it is run: Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    Utils::FileName path() const { return Utils::FileName::fromString(m_path); }
    // Only the existence of the marker counts, so it stays empty. The change takes effect from the
    // next run, with the compiler path unchanged, so the tool chain is given no reason to drop its
    // caches.
    void setFailing(bool fail)
    {
        QFile marker(m_path + QLatin1String(".fail"));
        if (fail)
            marker.open(QIODevice::WriteOnly);
        else
            marker.remove();
    }

    // Each run's arguments, and the environment of the last run.
    QList<QStringList> runs() const { return parse().first; }
    QStringList lastEnvironment() const { return parse().second; }
    void clearLog() const { QFile::remove(m_log); }

private:
    // Reads the log as a sequence of blocks: RUN, the arguments, ENV, the variables. No log means
    // no successful run and gives two empty lists. An argument or variable line that is exactly
    // RUN or ENV would be taken for a marker, so tests must not use one.
    QPair<QList<QStringList>, QStringList> parse() const
    {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> runs;
        QStringList environment;
        bool inEnvironment = false;
        for (const QByteArray &raw : log.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw);
            if (line == QLatin1String("RUN")) {
                runs.append(QStringList());
                // Starting over at each RUN leaves the environment of the last run only. The line
                // feeds at the end of a block add empty strings to it, so it is searched and not
                // compared as a whole.
                environment.clear();
                inEnvironment = false;
            } else if (line == QLatin1String("ENV")) {
                inEnvironment = true;
            } else if (inEnvironment) {
                environment.append(line);
            } else if (!runs.isEmpty()) {
                runs.last().append(line);
            }
        }
        return {runs, environment};
    }

    QString m_path;
    QString m_log;
};

// The fixed arguments of a macro probe around the flags that were kept: {"-O2"} gives -xc++ -E -dM
// -O2 -. The final "-" makes the compiler read standard input.
QStringList probeArgs(const QStringList &kept)
{
    return QStringList({"-xc++", "-E", "-dM"}) + kept + QStringList("-");
}

} // anonymous namespace

// The slots share only m_dir. A FakeCompiler appends to its log and does not empty it when
// created, so a script name used twice would add the runs of one test to the counts of another.
class tst_GccToolChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void macroProbeArguments_data();
    void macroProbeArguments();
    void clangProbesWithoutPwd();
    void macroCacheEvictsLeastRecentlyUsed();
    void failedProbeIsNotCached();
    void newCompilerPathServesNewCompiler();
    void emptyCompilerRunsNothing();
    void scriptedProbes();

    void compilerFlags_data();
    void compilerFlags();
    void warningFlags_data();
    void warningFlags();

    void headerPaths_data();
    void headerPaths();
    void abisFromTriple_data();
    void abisFromTriple();
    void splitFlags_data();
    void splitFlags();

    void storage();
    void storedIds_data();
    void storedIds();
    void cloneAndBaseEquality();
    void factories();
    void makeCommands();
    void mkspecs();

    void realGcc();
    void realClang();

private:
    QTemporaryDir m_dir;
};

// clangProbesWithoutPwd() first shows that a GCC probe does pass PWD on, which it can only do if
// the variable is set at all. Test runners may start the program without it.
void tst_GccToolChain::initTestCase()
{
    // Before the first look at the system environment, which keeps what it saw.
    if (!qEnvironmentVariableIsSet("PWD"))
        qputenv("PWD", QDir::currentPath().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// The "kept" column is the part of the command line between the fixed arguments. Platform flags
// and call flags are filtered together, and what cannot change the predefined macros is left out.
void tst_GccToolChain::macroProbeArguments_data()
{
    QTest::addColumn<QStringList>("platformFlags");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("first-arch-pair-only")
            << QStringList() << QStringList({"-arch", "x86_64", "-arch", "i386"})
            << QStringList({"-arch", "x86_64"});
    // A flag that takes its value from the next argument is dropped when there is none, as it
    // would otherwise take the final "-" for its value.
    QTest::newRow("trailing-arch") << QStringList() << QStringList("-arch") << QStringList();
    QTest::newRow("define-with-value") << QStringList() << QStringList({"-D", "FOO=1"})
                                       << QStringList({"-D", "FOO=1"});
    QTest::newRow("trailing-define") << QStringList() << QStringList({"-O1", "-D"})
                                     << QStringList("-O1");
    // "-DFOO" carries its value already, so "BAR" does not belong to it and is dropped as an
    // unknown argument.
    QTest::newRow("joined-define-keeps-alone") << QStringList() << QStringList({"-DFOO", "BAR"})
                                               << QStringList("-DFOO");
    QTest::newRow("only-kept-flags") << QStringList() << QStringList({"-O2", "-g", "-Wall"})
                                     << QStringList("-O2");
    // -std=, -march= and -U are matched by their beginnings. An include path does not pass, as the
    // probe compiles no headers.
    QTest::newRow("prefixes") << QStringList()
                              << QStringList({"-std=c++17", "-march=native", "-UX", "-Iinc"})
                              << QStringList({"-std=c++17", "-march=native", "-UX"});
    QTest::newRow("sysroot-pair") << QStringList() << QStringList({"--sysroot", "/sr", "-fPIC"})
                                  << QStringList({"--sysroot", "/sr", "-fPIC"});
    QTest::newRow("platform-flags-first") << QStringList("-m32") << QStringList("-fno-rtti")
                                          << QStringList({"-m32", "-fno-rtti"});
    QTest::newRow("case-sensitive") << QStringList() << QStringList({"-o2", "-FPIC"})
                                    << QStringList();
}

void tst_GccToolChain::macroProbeArguments()
{
    QFETCH(QStringList, platformFlags);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, kept);

    // The row's tag is the script's file name, which gives every row its own log. A tag therefore
    // has to be unique and usable as a file name.
    FakeCompiler fake(m_dir.path(), QString::fromLatin1(QTest::currentDataTag()), "FAKE");
    GccToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(fake.path());
    tc.setPlatformCodeGenFlags(platformFlags);

    QCOMPARE(tc.predefinedMacros(flags), QByteArray("#define FAKE 1\n"));
    // Comparing the whole list of runs checks the order of the arguments and also that the call
    // started exactly one process.
    QCOMPARE(fake.runs(), QList<QStringList>({probeArgs(kept)}));
    QVERIFY(fake.lastEnvironment().contains("LC_ALL=C"));
    const QString path = fake.path().parentDir().toUserOutput();
    // The compiler's own folder goes in front of the system PATH: with the script in /t, it reads
    // PATH=/t: followed by the old value.
    QVERIFY(fake.lastEnvironment().contains(
                QString("PATH=%1:").arg(path) + Utils::Environment::systemEnvironment()
                .value("PATH")));

    // The cache key is the whole flag list.
    tc.predefinedMacros(flags);
    // The count is still 1, so the second call with the same flags was answered from the cache.
    QCOMPARE(fake.runs().size(), 1);
}

// Both tool chains use the same script, so the difference in environment comes from the class
// alone.
void tst_GccToolChain::clangProbesWithoutPwd()
{
    const auto hasPwd = [](const QStringList &environment) {
        return std::any_of(environment.cbegin(), environment.cend(),
                           [](const QString &v) { return v.startsWith("PWD="); });
    };
    FakeCompiler fake(m_dir.path(), "pwd", "PWD_CHECK");
    GccToolChain gcc(ToolChain::ManualDetection);
    gcc.setCompilerCommand(fake.path());
    gcc.predefinedMacros({});
    QVERIFY(hasPwd(fake.lastEnvironment()));

    ClangToolChain clang(ToolChain::ManualDetection);
    clang.setCompilerCommand(fake.path());
    clang.predefinedMacros({});
    // The two chains do not share a cache, although path and flags are the same. The check also
    // matters for the next line: without a second run, lastEnvironment() would still be that of
    // the GCC probe.
    QCOMPARE(fake.runs().size(), 2);
    QVERIFY(!hasPwd(fake.lastEnvironment()));
}

// The cache holds 16 flag lists. After 0 to 15 are stored, 0 is used again, so storing 16 pushes
// out 1. The hits and misses that follow show the order: 0 needs no new run, 1 needs the
// eighteenth. A cache that dropped the oldest entry regardless of use would have lost 0 instead.
void tst_GccToolChain::macroCacheEvictsLeastRecentlyUsed()
{
    FakeCompiler fake(m_dir.path(), "lru", "LRU");
    GccToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(fake.path());

    const auto flagList = [](int i) { return QStringList(QString("-DV%1").arg(i)); };
    for (int i = 0; i < 16; ++i)
        tc.predefinedMacros(flagList(i));
    QCOMPARE(fake.runs().size(), 16);

    // Using list 0 again makes list 1 the least recently used one.
    tc.predefinedMacros(flagList(0));
    QCOMPARE(fake.runs().size(), 16);
    tc.predefinedMacros(flagList(16));
    QCOMPARE(fake.runs().size(), 17);

    tc.predefinedMacros(flagList(0));
    QCOMPARE(fake.runs().size(), 17);
    tc.predefinedMacros(flagList(1));
    QCOMPARE(fake.runs().size(), 18);
}

// A failure gives a null result and a warning, and has to be forgotten, or a compiler that is
// repaired later would seem broken until a restart.
void tst_GccToolChain::failedProbeIsNotCached()
{
    FakeCompiler fake(m_dir.path(), "failing", "LATER");
    GccToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(fake.path());

    fake.setFailing(true);
    // The pattern includes the compiler's standard error. Each probe that fails prints its own
    // warning, so the message is announced again before the version call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(" returned exit code 1: bad flag\n$"));
    QVERIFY(tc.predefinedMacros({"-O2"}).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(" returned exit code 1: bad flag\n$"));
    QVERIFY(tc.version().isEmpty());

    fake.setFailing(false);
    QCOMPARE(tc.predefinedMacros({"-O2"}), QByteArray("#define LATER 1\n"));
    // The two failed calls are not in the log, so the one run is the probe that succeeded.
    QCOMPARE(fake.runs().size(), 1);
}

// Macros, version and header paths are each cached for the compiler they came from. Setting
// another command has to drop them all, or the chain would mix the answers of two compilers.
void tst_GccToolChain::newCompilerPathServesNewCompiler()
{
    FakeCompiler first(m_dir.path(), "first", "FIRST");
    FakeCompiler second(m_dir.path(), "second", "SECOND");
    GccToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(first.path());
    QCOMPARE(tc.predefinedMacros({}), QByteArray("#define FIRST 1\n"));
    // The script prints the same define for any arguments, so that line, without its line feed, is
    // taken as the version.
    QCOMPARE(tc.version(), QString("#define FIRST 1"));

    tc.setCompilerCommand(second.path());
    QCOMPARE(tc.predefinedMacros({}), QByteArray("#define SECOND 1\n"));
    QCOMPARE(tc.version(), QString("#define SECOND 1"));
    // The script prints no search list, so no paths are found, but the probe still runs and is
    // counted.
    QCOMPARE(tc.systemHeaderPaths({}, Utils::FileName()), QList<HeaderPath>());
    // One run each for macros, version and header paths. Their order in the log is the order of
    // the calls above.
    QCOMPARE(second.runs().size(), 3);
    // Both options go into one run, not two.
    QCOMPARE(second.runs().at(1), QStringList({"-dumpfullversion", "-dumpversion"}));
    QCOMPARE(second.runs().at(2), QStringList({"-xc++", "-E", "-v", "-"}));
}

// With no usable compiler every query gives an empty answer and must not try to start a process.
// The counter is read first and compared at the end, so it covers the missing command and the file
// that cannot be run.
void tst_GccToolChain::emptyCompilerRunsNothing()
{
    const int before = probeProcessCount();
    GccToolChain tc(ToolChain::ManualDetection);
    QVERIFY(tc.predefinedMacros({}).isNull());
    QVERIFY(tc.cachedMacros({}).isNull());
    QVERIFY(tc.systemHeaderPaths({}, Utils::FileName()).isEmpty());
    QVERIFY(tc.version().isEmpty());
    QVERIFY(!tc.isValid());

    // A file that exists but cannot be run is no compiler either.
    const QString plain = m_dir.filePath("plain");
    // A newly created file has no execute permission on Unix, which is what makes this one
    // unusable.
    QFile(plain).open(QIODevice::WriteOnly);
    tc.setCompilerCommand(Utils::FileName::fromString(plain));
    QVERIFY(tc.predefinedMacros({}).isNull());
    QVERIFY(!tc.isValid());
    QCOMPARE(probeProcessCount(), before);
}

// A compiler that prints what a test needs, on both channels.
static Utils::FileName writeScript(const QString &path, const QByteArray &body)
{
    QFile script(path);
    // The null name makes the tool chain behave as one without a compiler, so a script that could
    // not be written shows up in the test's comparisons.
    if (!script.open(QIODevice::WriteOnly))
        return Utils::FileName();
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return Utils::FileName::fromString(path);
}

// Covers what FakeCompiler cannot print: text on both channels, a target triple and an include
// search list. Each part has its own script and tool chain, so no cached result reaches the next
// part.
void tst_GccToolChain::scriptedProbes()
{
    // Output without a final line feed, then the warning of standard error.
    GccToolChain warning(ToolChain::ManualDetection);
    warning.setCompilerCommand(writeScript(m_dir.filePath("warning"),
                                           "printf '#define A 1'; echo 'warning: w' >&2\n"));
    // A line feed is put between the two channels. Without it the define and the warning would run
    // together as "#define A 1warning: w".
    QCOMPARE(warning.predefinedMacros({}), QByteArray("#define A 1\nwarning: w\n"));

    // The first non-empty line of -dumpmachine is the triple; the platform flags reach it.
    const Utils::FileName machine = writeScript(
                m_dir.filePath("machine"),
                "[ \"$1\" = -m32 ] && { echo i686-linux-gnu; exit 0; }\n"
                "printf '\\n\\nx86_64-linux-gnu\\ni686-w64-mingw32\\n'\n");
    const QStringList env = Utils::Environment::systemEnvironment().toStringList();
    // The two blank lines are skipped and x86_64-linux-gnu is taken, which gives a 64-bit and a
    // 32-bit ABI, in that order. The MinGW triple on the next line must not be looked at.
    QCOMPARE(probeAbis(machine, env, QByteArray(), {}),
             QList<Abi>({Abi("x86-linux-generic-elf-64bit"), Abi("x86-linux-generic-elf-32bit")}));
    ProbingToolChain probing;
    probing.setCompilerCommand(machine);
    probing.setPlatformCodeGenFlags({"-m32"});
    // The script answers with the i686 triple only when -m32 is its first argument, so the
    // platform flags have to come before the probe's own options. That triple gives the 32-bit ABI
    // alone.
    QCOMPARE(probing.probeSupportedAbis(), QList<Abi>({Abi("x86-linux-generic-elf-32bit")}));

    // Header paths are probed once, with the sysroot and -stdlib flags, and
    // probed again for a new compiler.
    const QByteArray list = "echo \"$@\" >> \"$0.log\"\n"
                            "echo '#include <...> search starts here:' >&2\n"
                            "echo \" /usr/$(basename $0)\" >&2\n"
                            "echo 'End of search list.' >&2\n";
    // The same text serves both scripts: each prints a path made from its own file name, such as
    // /usr/first-list, so a result shows which compiler gave it.
    const Utils::FileName first = writeScript(m_dir.filePath("first-list"), list);
    const Utils::FileName second = writeScript(m_dir.filePath("second-list"), list);
    GccToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(first);
    const QList<HeaderPath> firstPaths = {HeaderPath("/usr/first-list", HeaderPath::UserHeaderPath)};
    // The sysroot becomes --sysroot=/sr in front, -stdlib=libc++ is passed on, and -O2 is left
    // out. The log compared below shows the complete line.
    QCOMPARE(tc.systemHeaderPaths({"-O2", "-stdlib=libc++"}, Utils::FileName::fromString("/sr")),
             firstPaths);
    // Other flags and no sysroot still give the first result: the header path cache does not look
    // at its arguments. The log with its single line proves that nothing ran again.
    QCOMPARE(tc.systemHeaderPaths({}, Utils::FileName()), firstPaths);
    QFile log(first.toString() + ".log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("--sysroot=/sr -stdlib=libc++ -xc++ -E -v -\n"));
    tc.setCompilerCommand(second);
    QCOMPARE(tc.systemHeaderPaths({}, Utils::FileName()),
             QList<HeaderPath>({HeaderPath("/usr/second-list", HeaderPath::UserHeaderPath)}));

    // The version is probed once.
    FakeCompiler fake(m_dir.path(), "version", "VERSION");
    GccToolChain versioned(ToolChain::ManualDetection);
    versioned.setCompilerCommand(fake.path());
    QCOMPARE(versioned.version(), QString("#define VERSION 1"));
    QCOMPARE(versioned.version(), QString("#define VERSION 1"));
    // The equal answers above would not tell a cached version from one probed twice; the run count
    // does.
    QCOMPARE(fake.runs().size(), 1);
}

// Expected values are the raw bits of the result. Flags are read from left to right on top of a
// start value, 0x8 for GCC and 0x9 for Clang, and a language flag can both set and clear bits.
void tst_GccToolChain::compilerFlags_data()
{
    QTest::addColumn<bool>("clang");
    QTest::addColumn<QStringList>("platformFlags");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("expected");

    QTest::newRow("base") << false << QStringList() << QStringList() << 0x8;
    // Compared with the next row, -std=c++98 leaves 0x400 behind, which the later -std=c++11 does
    // not clear: 0x400 | 0x1 = 0x401.
    QTest::newRow("c++98-then-c++11") << false << QStringList()
                                      << QStringList({"-std=c++98", "-std=c++11"}) << 0x401;
    QTest::newRow("c++11-clears-gnu") << false << QStringList() << QStringList("-std=c++11")
                                      << 0x1;
    QTest::newRow("c++17") << false << QStringList() << QStringList("-std=c++1z") << 0x200;
    // This spelling is not recognised and leaves the start value as it is, unlike gnu++1y below,
    // which adds 0x1.
    QTest::newRow("gnu++14-unknown") << false << QStringList() << QStringList("-std=gnu++14")
                                     << 0x8;
    QTest::newRow("gnu++17-unknown") << false << QStringList() << QStringList("-std=gnu++17")
                                     << 0x8;
    QTest::newRow("gnu++1y-is-c++11") << false << QStringList() << QStringList("-std=gnu++1y")
                                      << 0x9;
    QTest::newRow("gnu99-then-ansi") << false << QStringList()
                                     << QStringList({"-std=gnu99", "-ansi"}) << 0;
    QTest::newRow("c11") << false << QStringList() << QStringList("-std=c11") << 0xe;
    // The two flags add up: 0x58 is the start value 0x8 with 0x50 added.
    QTest::newRow("openmp-ms") << false << QStringList()
                               << QStringList({"-fopenmp", "-fms-extensions"}) << 0x58;
    QTest::newRow("platform-flags-read") << false << QStringList("-std=c++14") << QStringList()
                                         << 0x100;
    // The order matters: -std=c++11 turns 0x8 into 0x1, and -std=gnu++98 turns it back into 0x8.
    QTest::newRow("gnu++98-clears-c++11") << false << QStringList()
                                          << QStringList({"-std=c++11", "-std=gnu++98"}) << 0x8;
    QTest::newRow("iso9899:199409-clears-c11") << false << QStringList()
                                               << QStringList({"-std=c11", "-std=iso9899:199409"})
                                               << 0x8;
    QTest::newRow("ansi-then-gnu89") << false << QStringList()
                                     << QStringList({"-ansi", "-std=gnu89"}) << 0x8;
    // The step back from C11 takes away 0x4 only: 0xe becomes 0xa.
    QTest::newRow("c11-then-c99") << false << QStringList()
                                  << QStringList({"-std=c11", "-std=c99"}) << 0xa;
    QTest::newRow("gnu1x") << false << QStringList() << QStringList("-std=gnu1x") << 0xe;
    QTest::newRow("clang-base") << true << QStringList() << QStringList() << 0x9;
    QTest::newRow("clang-borland") << true << QStringList()
                                   << QStringList("-fborland-extensions") << 0x29;
    // As a platform flag the Borland switch has no effect, whereas in the row above it adds 0x20.
    // A -std flag among the platform flags does count, as "platform-flags-read" shows.
    QTest::newRow("clang-borland-platform-only") << true << QStringList("-fborland-extensions")
                                                 << QStringList() << 0x9;
}

// Compares the bits as plain integers, so giving a flag another value in the tool chain's
// enumeration changes the expected numbers too.
void tst_GccToolChain::compilerFlags()
{
    QFETCH(bool, clang);
    QFETCH(QStringList, platformFlags);
    QFETCH(QStringList, flags);
    QFETCH(int, expected);

    std::unique_ptr<GccToolChain> tc(clang ? new ClangToolChain(ToolChain::ManualDetection)
                                           : new GccToolChain(ToolChain::ManualDetection));
    tc->setPlatformCodeGenFlags(platformFlags);
    QCOMPARE(int(tc->compilerFlags(flags)), expected);
}

// The rows give the change against the default warnings and not the full result, so they stay
// right if the defaults change.
void tst_GccToolChain::warningFlags_data()
{
    QTest::addColumn<bool>("clang");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("removed");

    const int unused = ToolChain::WarnUnusedFunctions | ToolChain::WarnUnusedLocals
            | ToolChain::WarnUnusedParams | ToolChain::WarnUnusedResult
            | ToolChain::WarnUnusedValue;
    // What -Wall stands for. WarnUnusedParams is not in it, as that one comes with -Wextra, while
    // "unused" above does contain it.
    const int allGroup = ToolChain::WarningsAll | ToolChain::WarnUnknownPragma
            | ToolChain::WarnUnusedFunctions | ToolChain::WarnUnusedLocals
            | ToolChain::WarnUnusedResult | ToolChain::WarnUnusedValue
            | ToolChain::WarnSignedComparison | ToolChain::WarnUninitializedVars;
    QTest::newRow("werror") << false << QStringList("-Werror")
                            << int(ToolChain::WarningsAsErrors) << 0;
    // Turning one warning into an error must not count as turning all of them into errors.
    QTest::newRow("werror-format-no-word") << false << QStringList("-Werror=format") << 0 << 0;
    // The later flag wins: -Wall adds its group, then -Wno-unused takes the unused warnings out
    // again. In the next row the order is turned round and the whole group stays.
    QTest::newRow("wall-then-no-unused") << false << QStringList({"-Wall", "-Wno-unused"})
                                         << allGroup << unused;
    QTest::newRow("no-unused-then-wall") << false << QStringList({"-Wno-unused", "-Wall"})
                                         << allGroup << 0;
    QTest::newRow("all-warnings-long") << false << QStringList("--all-warnings")
                                       << allGroup << 0;
    QTest::newRow("extra") << false << QStringList("-Wextra")
                           << int(ToolChain::WarningsExtra | ToolChain::WarnUnusedParams) << 0;
    QTest::newRow("extra-warnings-long") << false << QStringList("--extra-warnings")
                                         << int(ToolChain::WarningsExtra | ToolChain::WarnUnusedParams)
                                         << 0;
    // -Wextra brings in the unused parameter warning and the following flag removes just that one,
    // so the extra warnings stay on.
    QTest::newRow("extra-without-unused-parameter")
            << false << QStringList({"-Wextra", "-Wno-unused-parameter"})
            << int(ToolChain::WarningsExtra) << int(ToolChain::WarnUnusedParams);
    QTest::newRow("no-uninitialized") << false << QStringList("-Wno-uninitialized")
                                      << 0 << int(ToolChain::WarnUninitializedVars);
    QTest::newRow("non-virtual-dtor") << false << QStringList("-Wnon-virtual-dtor")
                                      << int(ToolChain::WarnNonVirtualDestructor) << 0;
    QTest::newRow("shadow-effc") << false << QStringList({"-Wshadow", "-Weffc++"})
                                 << int(ToolChain::WarnHiddenLocals | ToolChain::WarnEffectiveCxx)
                                 << 0;
    QTest::newRow("no-deprecated") << false << QStringList("-Wno-deprecated")
                                   << 0 << int(ToolChain::WarnDeprecated);
    // The documentation warning is known to the Clang chain only, so the same flag changes nothing
    // here.
    QTest::newRow("gcc-ignores-documentation") << false << QStringList("-Wdocumentation")
                                               << 0 << 0;
    QTest::newRow("clang-documentation-last-wins")
            << true << QStringList({"-Wno-documentation", "-Wdocumentation"})
            << int(ToolChain::WarnDocumentation) << 0;
    QTest::newRow("clang-no-documentation-last")
            << true << QStringList({"-Wdocumentation", "-Wno-documentation"}) << 0 << 0;
}

void tst_GccToolChain::warningFlags()
{
    QFETCH(bool, clang);
    QFETCH(QStringList, flags);
    QFETCH(int, added);
    QFETCH(int, removed);

    std::unique_ptr<GccToolChain> tc(clang ? new ClangToolChain(ToolChain::ManualDetection)
                                           : new GccToolChain(ToolChain::ManualDetection));
    // The platform flags are not read.
    tc->setPlatformCodeGenFlags({"-Wshadow"});
    // The defaults are taken with -Wshadow among the platform flags. Without the check on the next
    // line, a chain that read those flags would have the bit on both sides of the comparison, and
    // the error would go unseen.
    const int defaults = int(tc->warningFlags({}));
    QVERIFY(!(defaults & ToolChain::WarnHiddenLocals));
    // Removal is applied last, so a bit found in both columns is off. In "wall-then-no-unused"
    // that holds for WarnUnusedFunctions.
    QCOMPARE(int(tc->warningFlags(flags)), (defaults | added) & ~removed);
}

// Entries after the first #include line are user paths, and those after a second one are global
// paths. An entry marked as a framework directory gets its own kind instead, without the mark in
// its path.
void tst_GccToolChain::headerPaths_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<HeaderPath::Kind>>("kinds");

    const auto U = HeaderPath::UserHeaderPath;
    const auto G = HeaderPath::GlobalHeaderPath;
    const auto F = HeaderPath::FrameworkHeaderPath;
    // Lines outside the search lists must not be taken: the "ignoring" line in front, and "
    // /after", which begins with a blank like an entry but follows the end line.
    QTest::newRow("gcc") << QByteArray("ignoring nonexistent directory \"/x\"\n"
                                       "#include \"...\" search starts here:\n"
                                       " /quoted\n"
                                       "#include <...> search starts here:\n"
                                       " /usr/include/c++/12\n"
                                       " /usr/include\n"
                                       "End of search list.\n"
                                       " /after\n")
                         << QStringList({"/quoted", "/usr/include/c++/12", "/usr/include"})
                         << QList<HeaderPath::Kind>({U, G, G});
    // With only one #include line /usr/include counts as a user path, while it is global in the
    // row above. An entry may begin with a tab as well as a blank.
    QTest::newRow("framework") << QByteArray("#include <...> search starts here:\n"
                                             "\t/Library/Frameworks (framework directory)\n"
                                             " /usr/include\n"
                                             "End of search list.\n")
                               << QStringList({"/Library/Frameworks", "/usr/include"})
                               << QList<HeaderPath::Kind>({F, U});
    QTest::newRow("no-include-line") << QByteArray(" /usr/include\nEnd of search list.\n")
                                     << QStringList() << QList<HeaderPath::Kind>();
    // Output that breaks off keeps the entries read so far, also when the last one has no line
    // feed.
    QTest::newRow("no-end-no-newline") << QByteArray("#include <...>\n /a\n /b")
                                       << QStringList({"/a", "/b"})
                                       << QList<HeaderPath::Kind>({U, U});
    static const char blank[] = "#include <...>\n \n \0/nul\n /a\n";
    // The text holds a NUL byte, so the length is given: built from the pointer alone, the array
    // would end there and never reach /a. The 1 taken off is for the terminator of the literal.
    QTest::newRow("blank-entries") << QByteArray(blank, sizeof(blank) - 1)
                                   << QStringList("/a") << QList<HeaderPath::Kind>({U});
    QTest::newRow("empty") << QByteArray() << QStringList() << QList<HeaderPath::Kind>();
    // "#incline" shares only its first letters with "#include" and must not open a list.
    QTest::newRow("only-include-starts") << QByteArray("#incline\n /x\nEnd of search list.\n")
                                         << QStringList() << QList<HeaderPath::Kind>();
}

void tst_GccToolChain::headerPaths()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, paths);
    QFETCH(QList<HeaderPath::Kind>, kinds);

    QList<HeaderPath> expected;
    // Both lists are read with the same index, so a row needs exactly one kind for each path.
    for (int i = 0; i < paths.size(); ++i)
        expected.append(HeaderPath(paths.at(i), kinds.at(i)));
    // parseGccHeaderPaths() gets the text directly, so these rows need no compiler.
    QCOMPARE(parseGccHeaderPaths(output), expected);
}

void tst_GccToolChain::abisFromTriple_data()
{
    QTest::addColumn<QString>("triple");
    QTest::addColumn<QByteArray>("macros");
    QTest::addColumn<QStringList>("abis");

    // The size macro outweighs the triple: i686 with a size of 8 is treated as a 64-bit compiler,
    // which offers 32 bit as well. The next row is the reverse, where x86_64 with a size of 4
    // leaves 32 bit only.
    QTest::newRow("x86-size-t-8") << "i686-linux-gnu" << QByteArray("#define __SIZEOF_SIZE_T__ 8\n")
                                  << QStringList({"x86-linux-generic-elf-64bit",
                                                  "x86-linux-generic-elf-32bit"});
    QTest::newRow("x86-size-t-4") << "x86_64-linux-gnu"
                                  << QByteArray("#define __SIZEOF_SIZE_T__ 4\n")
                                  << QStringList("x86-linux-generic-elf-32bit");
    // On macOS both widths are offered, and the one named by the triple comes first. The order
    // matters because the lists are compared element by element.
    QTest::newRow("mac-32") << "i686-apple-darwin9" << QByteArray()
                            << QStringList({"x86-macos-generic-mach_o-32bit",
                                            "x86-macos-generic-mach_o-64bit"});
    QTest::newRow("arm") << "arm-linux-gnueabihf" << QByteArray()
                         << QStringList("arm-linux-generic-elf-32bit");
    QTest::newRow("null") << "" << QByteArray() << QStringList();
    // An x86 triple without a width gives both.
    QTest::newRow("x86-width-unknown") << "mingw32" << QByteArray()
                                       << QStringList({"x86-windows-msys-pe-64bit",
                                                       "x86-windows-msys-pe-32bit"});
}

void tst_GccToolChain::abisFromTriple()
{
    QFETCH(QString, triple);
    QFETCH(QByteArray, macros);
    QFETCH(QStringList, abis);

    QStringList found;
    // The qualifier is needed: without it the name would find this class's own test slot and not
    // the function under test. The same holds for splitFlags().
    for (const Abi &abi : Internal::abisFromTriple(triple, macros))
        found.append(abi.toString());
    QCOMPARE(found, abis);
}

void tst_GccToolChain::splitFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("flags");

    QTest::newRow("plain") << "-O2  -g" << QStringList({"-O2", "-g"});
    // Quotes join the blank to the flag and are removed themselves, so "-DX=\"a b\"" becomes the
    // one flag -DX=a b. A quote that is never closed reaches to the end of the text, as the next
    // two rows show.
    QTest::newRow("quoted") << "-DX=\"a b\"" << QStringList("-DX=a b");
    QTest::newRow("unclosed-double") << "-DX=\"a b" << QStringList("-DX=a b");
    QTest::newRow("unclosed-single") << "-DX='a b" << QStringList("-DX=a b");
    // The backslash is the last character and has nothing to escape, so it stays in the flag. The
    // text before the open quote is still split off as -O2.
    QTest::newRow("unclosed-double-after-backslash")
        << "-O2 \"-DX=a\\" << QStringList({"-O2", "-DX=a\\"});
    QTest::newRow("empty") << "" << QStringList();
}

void tst_GccToolChain::splitFlags()
{
    QFETCH(QString, text);
    QFETCH(QStringList, flags);
    QCOMPARE(Internal::splitFlags(text), flags);
}

// Sends a chain through toMap() and fromMap() and then looks at equality and cloning. The keys and
// the ABI texts are checked literally, since stored settings depend on them.
void tst_GccToolChain::storage()
{
    MingwToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(Utils::FileName::fromString("/opt/mingw/bin/g++"));
    tc.setPlatformCodeGenFlags({"-m32"});
    tc.setPlatformLinkerFlags({"-static"});
    tc.setTargetAbi(Abi("x86-windows-msys-pe-32bit"));
    tc.setSupportedAbis({Abi("x86-windows-msys-pe-32bit"), Abi("x86-windows-msys-pe-64bit")});

    QVariantMap map = tc.toMap();
    QCOMPARE(map.value("ProjectExplorer.GccToolChain.Path").toString(),
             QString("/opt/mingw/bin/g++"));
    QCOMPARE(map.value("ProjectExplorer.GccToolChain.TargetAbi").toString(),
             QString("x86-windows-msys-pe-32bit"));
    QCOMPARE(map.value("ProjectExplorer.ToolChain.DisplayName").toString(), QString("MinGW"));
    // The stored id is the type, a colon and the chain's own id in braces. storedIds() checks how
    // it is taken apart again.
    QVERIFY(map.value("ProjectExplorer.ToolChain.Id").toString()
            .startsWith("ProjectExplorer.ToolChain.Mingw:{"));
    // Replaces one of the two supported ABIs by a combination that does not come through the
    // restore, which leaves the 64-bit one. One bad entry must not make the whole chain fail.
    map.insert("ProjectExplorer.GccToolChain.SupportedAbis",
               QStringList({"x86-windows-generic-pe-32bit", "x86-windows-msys-pe-64bit"}));

    MingwToolChain restored(ToolChain::ManualDetection);
    QVERIFY(restored.fromMap(map));
    QCOMPARE(restored.id(), tc.id());
    // Equal although the supported ABIs now differ, since these are not part of the comparison.
    QVERIFY(restored == tc);
    QCOMPARE(restored.supportedAbis(), QList<Abi>({Abi("x86-windows-msys-pe-64bit")}));

    // Flags are compared, display names and supported ABIs are not.
    restored.setDisplayName("other");
    QVERIFY(restored == tc);
    restored.setPlatformLinkerFlags({});
    QVERIFY(!(restored == tc));

    std::unique_ptr<ToolChain> clone(tc.clone());
    QVERIFY(dynamic_cast<MingwToolChain *>(clone.get()));
    // A clone is a chain of its own, so it may not share the id of the one it was made from,
    // whereas a restored chain keeps its id.
    QVERIFY(clone->id() != tc.id());
    QCOMPARE(clone->displayName(), QString("Clone of MinGW"));
}

void tst_GccToolChain::storedIds_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<QString>("id");

    // Only the first colon separates: later ones belong to the id.
    QTest::newRow("second-colon-kept") << "ProjectExplorer.ToolChain.Gcc:{a}:b" << true
                                       << "ProjectExplorer.ToolChain.Gcc" << "{a}:b";
    // Without a type in front of a colon both parts read as "unknown" and the restore is refused.
    // An empty type, as in the next row, is treated the same way.
    QTest::newRow("no-colon") << "nocolon" << false << "unknown" << "unknown";
    QTest::newRow("leading-colon") << ":{a}" << false << "unknown" << "unknown";
}

void tst_GccToolChain::storedIds()
{
    QFETCH(QString, stored);
    QFETCH(bool, restores);
    QFETCH(QString, typeId);
    QFETCH(QString, id);

    QVariantMap map;
    map.insert("ProjectExplorer.ToolChain.Id", stored);
    QCOMPARE(ToolChainFactory::typeIdFromMap(map).toString(), typeId);
    QCOMPARE(QString::fromUtf8(ToolChainFactory::idFromMap(map)), id);

    // Created as auto-detected, so the manual detection checked below can only come from
    // fromMap().
    GccToolChain tc(ToolChain::AutoDetection);
    QCOMPARE(tc.fromMap(map), restores);
    if (restores) {
        QCOMPARE(tc.typeId().toString(), typeId);
        QCOMPARE(QString::fromUtf8(tc.id()), id);
        // No "Autodetect" key: a manual chain.
        QCOMPARE(tc.detection(), ToolChain::ManualDetection);
    }
}

// Goes through what equality looks at, one difference at a time: detection, type, target ABI and
// code generation flags. Names are changed as well, to show that they do not count.
void tst_GccToolChain::cloneAndBaseEquality()
{
    GccToolChain detected(ToolChain::AutoDetection);
    detected.setDisplayName("found");
    const std::unique_ptr<ToolChain> clone(detected.clone());
    // A clone of a detected chain is a manual one, as it belongs to the user from then on.
    QCOMPARE(clone->detection(), ToolChain::ManualDetection);
    QCOMPARE(clone->displayName(), QString("Clone of found"));

    GccToolChain manual(ToolChain::ManualDetection);
    GccToolChain otherManual(ToolChain::ManualDetection);
    otherManual.setDisplayName("another name");
    QVERIFY(manual == otherManual);
    QVERIFY(!(manual == detected));
    // Checked in both directions, as each side runs its own comparison operator.
    QVERIFY(!(detected == manual));
    ClangToolChain clang(ToolChain::ManualDetection);
    QVERIFY(!(manual == clang));
    // The temporary owner lives until the end of the full expression, so the clone still exists
    // while its type is checked and is deleted afterwards.
    QVERIFY(dynamic_cast<ClangToolChain *>(std::unique_ptr<ToolChain>(clang.clone()).get()));

    // The GCC data compared: target ABI and code generation flags.
    otherManual.setTargetAbi(Abi("x86-linux-generic-elf-64bit"));
    QVERIFY(!(manual == otherManual));
    manual.setTargetAbi(otherManual.targetAbi());
    QVERIFY(manual == otherManual);
    otherManual.setPlatformCodeGenFlags({"-m32"});
    QVERIFY(!(manual == otherManual));

    GccToolChain named(ToolChain::ManualDetection);
    named.setCompilerCommand(Utils::FileName::fromString("/opt/x/bin/g++"));
    // The longer name needs a target ABI with a known width. Here there is no ABI yet, and the
    // last ABI of this test has no width, so both give the plain name even though the compiler
    // path is set.
    QCOMPARE(named.autoDisplayName(), QString("GCC"));
    named.setTargetAbi(Abi("x86-linux-generic-elf-64bit"));
    QCOMPARE(named.autoDisplayName(), QString("GCC (x86 64bit in /opt/x/bin)"));
    named.setTargetAbi(Abi("x86-linux-generic-elf"));
    QCOMPARE(named.autoDisplayName(), QString("GCC"));
}

void tst_GccToolChain::factories()
{
    GccToolChainFactory gcc;
    ClangToolChainFactory clang;
    MingwToolChainFactory mingw;
    QCOMPARE(QStringList({gcc.displayName(), clang.displayName(), mingw.displayName()}),
             QStringList({"GCC", "Clang", "MinGW"}));

    ClangToolChain stored(ToolChain::AutoDetection);
    stored.setCompilerCommand(Utils::FileName::fromString("/usr/bin/clang++"));
    stored.setPlatformCodeGenFlags({"-fPIC"});
    const QVariantMap map = stored.toMap();
    // The type id in the map decides, so exactly one of the three factories may accept it. If two
    // did, a stored chain could come back as the wrong class.
    QVERIFY(clang.canRestore(map));
    QVERIFY(!gcc.canRestore(map));
    QVERIFY(!mingw.canRestore(map));
    std::unique_ptr<ToolChain> restored(clang.restore(map));
    QVERIFY(dynamic_cast<ClangToolChain *>(restored.get()));
    // A chain that was auto-detected when stored comes back marked as read from the settings,
    // which keeps it apart from one detected in the present run.
    QCOMPARE(restored->detection(), ToolChain::AutoDetectionFromSettings);
    QCOMPARE(restored->compilerCommand(), stored.compilerCommand());

    QVariantMap noColon = map;
    noColon.insert("ProjectExplorer.ToolChain.Id", "nocolon");
    QVERIFY(!gcc.canRestore(noColon) && !clang.canRestore(noColon) && !mingw.canRestore(noColon));
    // A refused map gives a null pointer, which the caller has to expect.
    QVERIFY(!clang.restore(noColon));

    QVERIFY(gcc.autoDetect({}).isEmpty());
    std::unique_ptr<ToolChain> created(mingw.create());
    QCOMPARE(created->typeId(), Core::Id(Constants::MINGW_TOOLCHAIN_TYPEID));
    QCOMPARE(created->detection(), ToolChain::ManualDetection);
    // The MinGW factory was checked above; these two also have to give a new chain the name that
    // the factory shows.
    for (ToolChainFactory *f : std::initializer_list<ToolChainFactory *>{&gcc, &clang}) {
        std::unique_ptr<ToolChain> made(f->create());
        QCOMPARE(made->detection(), ToolChain::ManualDetection);
        QCOMPARE(made->displayName(), f->displayName());
    }
}

void tst_GccToolChain::makeCommands()
{
    const QString bin = m_dir.filePath("makebin");
    QVERIFY(QDir().mkpath(bin));
    QFile make(bin + "/make.exe");
    QVERIFY(make.open(QIODevice::WriteOnly));
    make.close();
    // The search for a make program passes over files that are not executable, so the permission
    // is needed on Unix.
    make.setPermissions(make.permissions() | QFile::ExeOwner);

    // Starts empty and gets only a PATH, so a make installed on the host cannot change the result.
    Utils::Environment onlyMakeExe;
    onlyMakeExe.set("PATH", bin);
    Utils::Environment nothing;
    nothing.set("PATH", m_dir.filePath("nowhere"));

    MingwToolChain mingw(ToolChain::ManualDetection);
    // A program that is found is returned with its full path. If none is found, as on the next
    // line, the plain default name is returned and not an empty string.
    QCOMPARE(mingw.makeCommand(onlyMakeExe), bin + "/make.exe");
    QCOMPARE(mingw.makeCommand(nothing), QString("mingw32-make.exe"));

    GccToolChain gcc(ToolChain::ManualDetection);
    QCOMPARE(gcc.makeCommand(nothing), QString("make"));

    ClangToolChain clangMake(ToolChain::ManualDetection);
    // The Clang chain follows the host: on Windows it looks for the same names as MinGW, and
    // elsewhere make.exe is not a candidate even if it is in the PATH.
    if (Utils::HostOsInfo::isWindowsHost()) {
        QCOMPARE(clangMake.makeCommand(onlyMakeExe), bin + "/make.exe");
        QCOMPARE(clangMake.makeCommand(nothing), QString("mingw32-make.exe"));
    } else {
        QCOMPARE(clangMake.makeCommand(onlyMakeExe), QString("make"));
    }

    ClangToolChain clang(ToolChain::ManualDetection);
    Utils::Environment env;
    env.set("PWD", "/somewhere");
    env.set("PATH", "/bin");
    // PWD is removed even though no compiler is set, and only the change to PATH depends on the
    // compiler.
    clang.addToEnvironment(env);
    QVERIFY(!env.hasKey("PWD"));
    // No compiler: the path is left as it was.
    QCOMPARE(env.value("PATH"), QString("/bin"));
}

void tst_GccToolChain::mkspecs()
{
    MingwToolChain mingw(ToolChain::ManualDetection);
    // A Linux ABI on purpose: the MinGW chain gives its one mkspec without looking at the ABI.
    mingw.setTargetAbi(Abi("arm-linux-generic-elf-32bit"));
    QCOMPARE(mingw.suggestedMkspecList(), Utils::FileNameList({Utils::FileName::fromLatin1("win32-g++")}));

    ClangToolChain clang(ToolChain::ManualDetection);
    clang.setTargetAbi(Abi("x86-windows-msys-pe-64bit"));
    QVERIFY(clang.suggestedMkspecList().isEmpty());
    clang.setTargetAbi(Abi("arm-linux-android-elf-64bit"));
    // Neither the ARM architecture nor the Android flavour changes the list for Clang; the
    // operating system alone selects it. The GCC chain does look at the flavour, as the end of
    // this test shows.
    QCOMPARE(clang.suggestedMkspecList(),
             Utils::FileNameList({Utils::FileName::fromLatin1("linux-clang"),
                                  Utils::FileName::fromLatin1("unsupported/linux-clang")}));
    clang.setTargetAbi(Abi("arm-macos-generic-mach_o-64bit"));
    QCOMPARE(clang.suggestedMkspecList().size(), 4);

    const Abi host = Abi::hostAbi();
    // The skip comes after the MinGW and Clang checks, which do not depend on the host and so run
    // everywhere.
    if (host.os() != Abi::LinuxOS)
        QSKIP("The GCC rows are those of a Linux host.");
    GccToolChain gcc(ToolChain::ManualDetection);
    gcc.setTargetAbi(host);
    const QString width = QString::number(host.wordWidth());
    // When the target is the host itself the plain spec comes first and the one with the width
    // second, such as linux-g++-64 on a 64-bit host.
    QCOMPARE(gcc.suggestedMkspecList(),
             Utils::FileNameList({Utils::FileName::fromLatin1("linux-g++"),
                                  Utils::FileName::fromString("linux-g++-" + width)}));
    // The other width on the same host leaves a single entry.
    gcc.setTargetAbi(Abi(host.architecture(), host.os(), host.osFlavor(), host.binaryFormat(),
                         host.wordWidth() == 64 ? 32 : 64));
    QCOMPARE(gcc.suggestedMkspecList().size(), 1);
    // Another flavour than the host's is not the host's compiler.
    gcc.setTargetAbi(Abi(host.architecture(), host.os(), Abi::AndroidLinuxFlavor,
                         host.binaryFormat(), host.wordWidth()));
    QVERIFY(gcc.suggestedMkspecList().isEmpty());
}

// Checks the assumptions of the scripted tests against an installed compiler: real macros, version
// text and search list. The expected header paths are those of a usual Linux installation.
void tst_GccToolChain::realGcc()
{
    const QString gpp = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");

    ProbingToolChain tc;
    tc.setCompilerCommand(Utils::FileName::fromString(gpp));
    QVERIFY(tc.isValid());
    QVERIFY(tc.predefinedMacros({"-std=c++17"}).contains("#define __cplusplus 201703L\n"));
    // The second standard has to give its own value. A cache that ignored the flags would return
    // the 201703L of the call before.
    QVERIFY(tc.predefinedMacros({"-std=c++11"}).contains("#define __cplusplus 201103L\n"));

    const QString version = tc.version();
    QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch(),
             qPrintable(version));
    // The header folder is named after the first part of the version only: 12.2.0 gives
    // /usr/include/c++/12.
    const QString major = version.section('.', 0, 0);
    const QList<HeaderPath> paths = tc.systemHeaderPaths({}, Utils::FileName());
    QVERIFY(paths.contains(HeaderPath("/usr/include/c++/" + major, HeaderPath::GlobalHeaderPath)));
    QVERIFY(paths.contains(HeaderPath("/usr/include", HeaderPath::GlobalHeaderPath)));

    // The ABI list is known only for a 64-bit x86 host, so other hosts do without this check.
    if (Abi::hostAbi().architecture() == Abi::X86Architecture && Abi::hostAbi().wordWidth() == 64) {
        QCOMPARE(tc.probeSupportedAbis(), QList<Abi>({Abi("x86-linux-generic-elf-64bit"),
                                                      Abi("x86-linux-generic-elf-32bit")}));
    }
}

void tst_GccToolChain::realClang()
{
    const QString clangpp = QStandardPaths::findExecutable("clang++");
    VORTANE_REQUIRE_TOOL(!clangpp.isEmpty(), "clang++");

    ClangToolChain tc(ToolChain::ManualDetection);
    tc.setCompilerCommand(Utils::FileName::fromString(clangpp));
    QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(tc.version()).hasMatch(),
             qPrintable(tc.version()));
    QVERIFY(tc.predefinedMacros({"-std=c++17"}).contains("#define __clang__ 1\n"));

    Utils::Environment env = Utils::Environment::systemEnvironment();
    const QString make = env.searchInPath("make").toString();
    // Asked for only here, so the checks of clang++ itself come first and do not depend on make.
    VORTANE_REQUIRE_TOOL(!make.isEmpty(), "make");
    // The search through the same environment has to give the same full path, whereas
    // makeCommands() covers the case where nothing is found.
    QCOMPARE(tc.makeCommand(env), make);
}

// The tests need an application object but no windows, so they can run without a display.
QTEST_GUILESS_MAIN(tst_GccToolChain)

#include "tst_gcctoolchain.moc"
