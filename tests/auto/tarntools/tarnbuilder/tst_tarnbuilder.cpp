/*
 * Exercises the tarn Builder and its Runner at two levels. The lower one prepares single
 * operations and compares the command line, the response file and the result; the upper one runs
 * whole operation lists and compares the signals, which a Recorder turns into text lines in the
 * order they come. Both draw on one temporary folder that initTestCase fills with small shell
 * tools, whose log shows when tools started and ended. Data rows write %T for that folder and it
 * is filled in before use. A Recorder that serves a second run needs its finish count set back to
 * 0 first, or its wait returns at once.
 */
#include <tarntools/tarnbuilder.h>
#include <tarntools/tarnbuilderrunner.h>

#include <cplusplus/snapshot.h>
#include <cpptools/cppmodelmanager.h>

#include <auto/TARN/tarnbackendtest.h>
#include <testlib/hostilefiles.h>

#include <TARN/tnhost.h>
#include <testlib/cppdocument.h>
#include <testlib/globalsnapshot.h>
#include <testlib/requiretool.h>

#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarn;
using TarnBackendTest::readFile;
using TarnBackendTest::runProcess;
using TarnBackendTest::writeFile;
using Op = Builder::Operation;

// QTest stores column values as QVariant, so an Operation needs a metatype before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(tarn::Builder::Operation)

namespace {

// Parameters keep the order of the list, and that matters: flags, inputs and arguments of one kind
// appear on the command line in that order. The codes are narrowed to quint8, so values must fit 0
// to 255; the rows use numbers such as 7, 9 and 42 for a tool chain or code the builder has no
// case for. Operations left at group 0 are those handed to a single runner or queried directly.
Op makeOp(int code, int toolchain, int os, const QByteArray &command,
          const QList<QPair<int, QByteArray>> &params, int group = 0)
{
    Op op;
    op.group = group;
    op.op = quint8(code);
    op.toolchain = quint8(toolchain);
    op.os = quint8(os);
    op.command = command;
    for (const auto &p : params)
        op.params.append({quint8(p.first), p.second});
    return op;
}

// A /bin/sh operation of no tool chain: its arguments are its flags.
Op shellOp(const QByteArray &script, int group, const QByteArray &out = QByteArray())
{
    // With tool chain 0 a compile passes its flags and adds no -c or -o of its own, so the shell
    // gets exactly "-c" and the script. For the script "true" the reported command is "/bin/sh -c
    // true".
    QList<QPair<int, QByteArray>> params{{Builder::CompilerFlag, "-c"},
                                         {Builder::CompilerFlag, script}};
    // Without an output file an operation counts as outdated, so a shell step runs each time
    // unless the caller names one.
    if (!out.isEmpty())
        params.append({Builder::OutFile, out});
    return makeOp(Builder::Compile, 0, 0, "/bin/sh", params, group);
}

// The product name travels in the command field and there are no parameters. Such an entry starts
// no tool, but it does count as one step of progress.
Op enterOp(const QByteArray &product)
{
    return makeOp(Builder::TN_EnteringProduct, 0, 0, product, {});
}

// The text is taken by value because replace works in place; the row's own data stays unchanged.
// With the folder /tmp/a, "%T/b/x.dll" becomes "/tmp/a/b/x.dll".
QByteArray substituted(QByteArray text, const QString &dir)
{
    return text.replace("%T", dir.toUtf8());
}

// The command is filled in as well as the parameter values, since a row may name its tool below
// the temporary folder, as "%T/no-such-tool" does.
Op substituted(Op op, const QString &dir)
{
    op.command = substituted(op.command, dir);
    for (Builder::Parameter &p : op.params)
        p.value = substituted(p.value, dir);
    return op;
}

QStringList substituted(QStringList list, const QString &dir)
{
    return list.replaceInStrings(QStringLiteral("%T"), dir);
}

// Sets a file's modification time, which is what isOutdated compares. Call it after the content is
// written, because a later write moves the time to now. ReadWrite opens the file without
// truncating it, which plain WriteOnly would do. A failed check leaves this helper only; the
// calling test goes on, although it is already marked as failed.
void setTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// An environment's shared data: copies of one environment share it.
const void *sharedData(const QProcessEnvironment &env)
{
    // Reading the object's bytes as a pointer holds only while QProcessEnvironment consists of its
    // one data pointer; a Qt with another layout stops the build here instead of comparing
    // garbage.
    static_assert(sizeof(QProcessEnvironment) == sizeof(void *), "a single data pointer");
    const void *data = nullptr;
    std::memcpy(&data, &env, sizeof data);
    return data;
}

// The builder's signals as lines, in order: "started <text> <max>",
// "progress <n>", "command <message>", "result <ok> <lines joined by |>",
// "finished <ok>".
class Recorder : public QObject
{
public:
    // Connect a Recorder before starting a run, or the first lines are lost. The connections use
    // the recorder as context, so they end with whichever of the two objects is destroyed first;
    // destroyWhileRunning relies on that by deleting the builder while its recorder lives on.
    explicit Recorder(Builder *builder)
    {
        connect(builder, &Builder::taskStarted, this, [this](const QString &text, int max) {
            events.append(QStringLiteral("started %1 %2").arg(text).arg(max));
        });
        connect(builder, &Builder::taskProgress, this, [this](int value) {
            events.append(QStringLiteral("progress %1").arg(value));
        });
        connect(builder, &Builder::reportCommandDescription, this,
                [this](const QString &highlight, const QString &message) {
                    QVERIFY(highlight.isEmpty());
                    // No blank is added here because the message brings its own indent of four: "
                    // /bin/sh -c true" becomes "command    /bin/sh -c true". Expected lines and
                    // search prefixes must contain these four blanks.
                    events.append(QLatin1String("command") + message);
                });
        connect(builder, &Builder::reportResult, this, [this](bool ok, const QStringList &lines) {
            // The bool prints as 1 or 0. A success without output gives "result 1 " with a
            // trailing blank, and the three lines "failed f", "" and "" give "result 0 failed
            // f||". Expected lists need that blank and those bars.
            events.append(QStringLiteral("result %1 %2").arg(ok).arg(lines.join('|')));
        });
        connect(builder, &Builder::taskFinished, this, [this](bool ok) {
            events.append(QStringLiteral("finished %1").arg(ok));
            // Counted after the line is appended, so whoever waits for the count finds the finish
            // line already in the list.
            ++finishedCount;
        });
    }

    // Runs the event loop until one taskFinished has been seen, for at most four minutes, and
    // returns false on timeout. It says nothing about success: a failed or cancelled run also
    // returns true.
    bool wait() { return QTest::qWaitFor([this] { return finishedCount > 0; }, 240000); }
    QStringList matching(const QString &prefix) const
    {
        QStringList list;
        for (const QString &e : events) {
            if (e.startsWith(prefix))
                list.append(e);
        }
        return list;
    }
    // Returns the position of the first line from index from on that starts with the prefix, or
    // -1. "command" also finds product announcements, while "command    /bin" finds executed shell
    // steps only.
    int indexOf(const QString &prefix, int from = 0) const
    {
        for (int i = from; i < events.size(); ++i) {
            if (events.at(i).startsWith(prefix))
                return i;
        }
        return -1;
    }
    // Every result precedes the single taskFinished, which comes last.
    void verifyEnd() const
    {
        // The count is compared first because QCOMPARE returns on a mismatch; with no finish
        // recorded the list could be empty, and last() must not be called on an empty list.
        QCOMPARE(finishedCount, 1);
        QVERIFY(events.last().startsWith(QLatin1String("finished")));
    }

    QStringList events;
    // Public so that a test can set it back to 0 between two runs of one builder.
    int finishedCount = 0;
};

// One start or end of a fixture tool, from its log line "start|end pid ns label".
struct ToolEvent
{
    bool start = false;
    // Nanoseconds since the epoch, as printed by date +%s%N; used to order the events of tools
    // that ran at the same time.
    qint64 ns = 0;
    QString label;
};

} // namespace

// QTest calls initTestCase first and then the other slots in the order of declaration, running a
// test once per row of the slot with the same name plus _data. The tests share one temporary
// folder and one tool log, so those that write files mostly keep to a subfolder of their own.
class tst_TarnBuilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void operationAccessors();
    void isHeader_data();
    void isHeader();
    void commandLine_data();
    void commandLine();
    void responseFileCannotBeWritten_data();
    void responseFileCannotBeWritten();
    void run_data();
    void run();
    void copyHostileSource_data();
    void copyHostileSource();
    void isOutdated_data();
    void isOutdated();
    void headerTracking_data();
    void headerTracking();
    void emptyList();
    void allUpToDate();
    void groups_data();
    void groups();
    void productAnnouncedBeforeFirstCommand();
    void failure_data();
    void failure();
    void runnersOwnTheirEnvironment();
    void toolsGetTheCurrentEnvironment();
    void cancelBeforeStarted();
    void cancelWhileRunning();
    void cancelAfterEndAndStartWhileRunning();
    void startFromHandlers_data();
    void startFromHandlers();
    void eachRunStartsAfresh();
    void jobCountZero();
    void destroyWhileRunning();
    void gccEndToEnd();
    void responseFileWithBlanksLinks();
    void clangAndQtTools();

private:
    QList<ToolEvent> toolEvents() const;
    QProcessEnvironment fixtureEnv() const;
    bool runOps(Builder &builder, const QList<Op> &ops, Recorder &recorder);

    // Deleted with its content when the test object goes, so nothing needs cleaning up after a
    // failed test.
    QTemporaryDir m_dir;
    QString m_fixtureBin;
    QString m_log;
};

void tst_TarnBuilder::initTestCase()
{
    // Points QStandardPaths at its test locations, so code that looks up settings or data folders
    // through it does not touch those of the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    const QString t = m_dir.path();
    // Files the moc rows look for.
    for (const char *name : {"w.h", "w_p.h", "v.h", "w.cpp"})
        QVERIFY(writeFile(t + "/moc/" + name, "\n"));

    // Fixture tools: each logs its start and end with its pid, the time in
    // nanoseconds and its first argument, so overlap can be measured.
    m_fixtureBin = t + "/fixturebin";
    m_log = t + "/tools.log";
    // The tool's exit code must be saved on the very next line, since the echo that logs the end
    // would replace it with its own. Handing it on with exit lets the builder see a failing tool
    // as failing. Appending with >> lets tools that run in parallel write to the same log.
    const QByteArray body = "#!/bin/sh\n"
                            "echo \"start $$ $(date +%s%N) $1\" >> \"$FIXTURE_LOG\"\n"
                            "@TOOL@\n"
                            "rc=$?\n"
                            "echo \"end $$ $(date +%s%N) $1\" >> \"$FIXTURE_LOG\"\n"
                            "exit $rc\n";
    // fail ends in false so that its exit code is 1, and its text on stderr is what the failure
    // test expects in the result. marker leaves a file behind, so a missing file proves that the
    // tool did not run.
    const QList<QPair<QByteArray, QByteArray>> tools{
        {"slow", "shift; /bin/sleep \"$@\""},   // slow <label> <seconds>
        {"fail", "echo \"failed $1\" >&2; false"}, // fail <label>
        {"marker", "touch \"$2\""}};              // marker <label> <file>
    for (const auto &tool : tools) {
        const QString path = m_fixtureBin + '/' + QString::fromLatin1(tool.first);
        // replace changes the array it is called on, so each tool starts from a fresh copy of the
        // template.
        QVERIFY(writeFile(path, QByteArray(body).replace("@TOOL@", tool.second)));
        // The runner starts these scripts by path, which on Unix needs the execute bit; it is
        // added to the permissions the file already has.
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
    }
}

QProcessEnvironment tst_TarnBuilder::fixtureEnv() const
{
    // Starts from the system environment because the scripts look up date and touch through PATH.
    // FIXTURE_LOG tells them where to log, and FOO is a probe by which a shell step can show that
    // it received this environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIXTURE_LOG", m_log);
    env.insert("FOO", "bar");
    return env;
}

QList<ToolEvent> tst_TarnBuilder::toolEvents() const
{
    QList<ToolEvent> events;
    // Splitting at newlines leaves an empty last piece, which the field count drops. A line "start
    // 812 5000 a" gives a start at 5000 ns with the label a; the pid in the second field is not
    // used.
    for (const QByteArray &line : readFile(m_log).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 4)
            continue;
        events.append({fields.at(0) == "start", fields.at(2).toLongLong(),
                       QString::fromUtf8(fields.at(3))});
    }
    // Tools take their time stamp before they append the line, so two of them can land in the log
    // in the other order. Sorting by time restores the real sequence that the overlap count needs.
    std::sort(events.begin(), events.end(),
              [](const ToolEvent &a, const ToolEvent &b) { return a.ns < b.ns; });
    return events;
}

bool tst_TarnBuilder::runOps(Builder &builder, const QList<Op> &ops, Recorder &recorder)
{
    // Old lines must go before the run, otherwise toolEvents would count the tools of earlier runs
    // as well.
    QFile::remove(m_log);
    // The third argument is the folder the tools run in. start returns before the run is over; the
    // signals arrive while wait runs the event loop.
    builder.start(ops, m_dir.path(), m_dir.path(), fixtureEnv());
    return recorder.wait();
}

void tst_TarnBuilder::operationAccessors()
{
    // Two inputs and two outputs show which accessors return a whole list and which take the
    // first: getInFiles gives both inputs, getInFile "a.cpp" and getOutFile "a.o". A kind that is
    // absent yields an empty value or list, not an error.
    const Op op = makeOp(Builder::Compile, Builder::Gcc, Builder::Linux, "g++",
                         {{Builder::InFile, "a.cpp"},
                          {Builder::OutFile, "a.o"},
                          {Builder::InFile, "b.cpp"},
                          {Builder::OutFile, "second.o"}});
    QCOMPARE(op.getInFiles(), QByteArrayList({"a.cpp", "b.cpp"}));
    QCOMPARE(op.getInFile(), QByteArray("a.cpp"));
    QCOMPARE(op.getOutFile(), QByteArray("a.o"));
    QCOMPARE(op.getParam(Builder::Define), QByteArray());
    QVERIFY(op.getParams(Builder::Define).isEmpty());
    const Op enter = enterOp("app.main");
    QCOMPARE(enter.command, QByteArray("app.main"));
    QCOMPARE(enter.getOutFile(), QByteArray());
}

void tst_TarnBuilder::isHeader_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("header");

    // The folder name contains a dot on purpose: the suffix has to be taken from the end of the
    // name, not from the first dot.
    for (const char *suffix : {".h", ".hh", ".H", ".HPP", ".hpp", ".h++", ".hp", ".hxx"})
        QTest::newRow(suffix) << QByteArray("dir.x/w") + suffix << true;
    // The comparison is case-sensitive and knows particular spellings: .H and .HPP count as
    // headers, .Hpp and .HXX do not. A row needs a name, so the empty file name is listed as
    // "empty".
    for (const char *name : {"w.cpp", "w.Hpp", "w.HXX", "w.hpp~", "wh", "w.c", ""})
        QTest::newRow(*name ? name : "empty") << QByteArray(name) << false;
}

void tst_TarnBuilder::isHeader()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, header);
    QCOMPARE(Builder::Runner::isHeader(name), header);
}

void tst_TarnBuilder::commandLine_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("rsp"); // expected response file %T/b/x.rsp, if any

    using B = Builder;
    // The defines arrive escaped as for a shell, and one level has to come off. S=\"v\" becomes
    // S="v", and four backslashes in P become two. Q pins the order: \\" first turns into \" and
    // then into ", whereas a single pass from left to right would leave a backslash before the
    // quote.
    const QList<QPair<int, QByteArray>> compile{{B::CompilerFlag, "-O2"},
                                                {B::Define, "S=\\\"v\\\""},
                                                {B::Define, "P=a\\\\\\\\b"},
                                                {B::Define, "Q=\\\\\""},
                                                {B::IncludeDir, "inc"},
                                                {B::InFile, "a.cpp"},
                                                {B::OutFile, "a.o"}};
    QTest::newRow("gcc-compile") << makeOp(B::Compile, B::Gcc, B::Linux, "g++", compile) << "g++"
                                 << QStringList{"-O2", "-DS=\"v\"", "-DP=a\\\\b", "-DQ=\"", "-Iinc", "-c",
                                                "-o", "a.o", "a.cpp"}
                                 << QByteArray();
    // The same parameters as for gcc, but the output is glued to its switch as /Foa.o, and /nologo
    // and /c replace -c.
    QTest::newRow("msvc-compile") << makeOp(B::Compile, B::Msvc, B::Win32, "cl", compile) << "cl"
                                  << QStringList{"-O2", "-DS=\"v\"", "-DP=a\\\\b", "-DQ=\"", "-Iinc",
                                                 "/nologo", "/c", "/Foa.o", "a.cpp"}
                                  << QByteArray();
    // For an unknown tool chain the flags, defines and include folders are passed, but neither
    // input nor output. The shell and fixture tools of the later tests depend on this, since it
    // leaves their argument list to the flags alone.
    QTest::newRow("other-toolchain-compile")
        << makeOp(B::Compile, 7, B::Linux, "cc", compile) << "cc"
        << QStringList{"-O2", "-DS=\"v\"", "-DP=a\\\\b", "-DQ=\"", "-Iinc"} << QByteArray();

    // One list for several linkers, so the rows show how each spells the same parameter. y.dll and
    // X.DLL are both there because the msvc form treats the lower-case suffix only.
    const QList<QPair<int, QByteArray>> link{{B::LinkerFlag, "-g"},
                                             {B::InFile, "a.o"},
                                             {B::InFile, "y.dll"},
                                             {B::InFile, "X.DLL"},
                                             {B::LibraryFile, "z.a"},
                                             {B::LibraryDir, "L"},
                                             {B::LibraryName, "m"},
                                             {B::Framework, "Cocoa"},
                                             {B::DefinitionFile, "x.def"},
                                             {B::OutFile, "app"}};
    QTest::newRow("gcc-executable")
        << makeOp(B::LinkExecutable, B::Gcc, B::Linux, "gcc", link) << "gcc"
        << QStringList{"-g", "a.o", "y.dll", "X.DLL", "z.a", "-LL", "-lm", "-framework", "Cocoa",
                       "x.def", "-o", "app"}
        << QByteArray();
    // Linux asks for a shared library with -shared and macOS, in the next row, with -dynamiclib;
    // the choice follows the operation's system, not the machine the test runs on.
    QTest::newRow("gcc-shared-linux")
        << makeOp(B::LinkSharedLibrary, B::Gcc, B::Linux, "gcc",
                  {{B::InFile, "a.o"}, {B::OutFile, "libx.so"}})
        << "gcc" << QStringList{"-shared", "a.o", "-o", "libx.so"} << QByteArray();
    QTest::newRow("clang-shared-macos")
        << makeOp(B::LinkSharedLibrary, B::Clang, B::MacOs, "clang",
                  {{B::InFile, "a.o"}, {B::OutFile, "libx.dylib"}})
        << "clang" << QStringList{"-dynamiclib", "a.o", "-o", "libx.dylib"} << QByteArray();
    // For msvc a DLL among the inputs is replaced by its import library, so y.dll turns into
    // y.dll.lib while X.DLL stays as it is. The library name m becomes m.lib. The system is Linux
    // here, so the inputs stay on the command line.
    QTest::newRow("msvc-executable-linux")
        << makeOp(B::LinkExecutable, B::Msvc, B::Linux, "link", link) << "link"
        << QStringList{"/nologo", "-g", "a.o", "y.dll.lib", "X.DLL", "z.a", "/libpath:L",
                       "m.lib", "-framework", "Cocoa", "/def:x.def", "/out:app"}
        << QByteArray();
    // With Win32 as the system the inputs move into a response file named after the output, x.dll
    // giving x.rsp, and the command line holds @ and its path instead. In the file each input is
    // quoted and followed by a blank. A DLL also gets /implib with .lib appended to its full name.
    QTest::newRow("msvc-dll-win32")
        << makeOp(B::LinkSharedLibrary, B::Msvc, B::Win32, "link",
                  {{B::InFile, "a.obj"}, {B::InFile, "y.dll"}, {B::OutFile, "%T/b/x.dll"}})
        << "link"
        << QStringList{"/nologo", "/dll", "@%T/b/x.rsp", "/out:%T/b/x.dll",
                       "/implib:%T/b/x.dll.lib"}
        << QByteArray("\"a.obj\" \"y.dll.lib\" ");
    // An unknown tool chain gets its linker flags and inputs, with no switch for a shared library
    // and no output.
    QTest::newRow("other-toolchain-shared")
        << makeOp(B::LinkSharedLibrary, 9, B::Linux, "ld",
                  {{B::LinkerFlag, "-g"}, {B::InFile, "a.o"}, {B::OutFile, "x"}})
        << "ld" << QStringList{"-g", "a.o"} << QByteArray();

    // y.dll is listed to show that a static library takes its inputs unchanged: no row below turns
    // it into y.dll.lib, not even the msvc one.
    const QList<QPair<int, QByteArray>> lib{
        {B::InFile, "a.o"}, {B::InFile, "y.dll"}, {B::OutFile, "%T/b/x.lib"}};
    QTest::newRow("gcc-static") << makeOp(B::LinkStaticLibrary, B::Gcc, B::Linux, "ar", lib)
                                << "ar" << QStringList{"r", "%T/b/x.lib", "a.o", "y.dll"}
                                << QByteArray();
    QTest::newRow("clang-static-linux")
        << makeOp(B::LinkStaticLibrary, B::Clang, B::Linux, "ar", lib) << "ar"
        << QStringList{"r", "%T/b/x.lib", "a.o", "y.dll"} << QByteArray();
    // On Win32 clang's archiver gets the switches of the msvc one, with a response file; on Linux,
    // in the row before, it gets the ar form with r.
    QTest::newRow("clang-static-win32")
        << makeOp(B::LinkStaticLibrary, B::Clang, B::Win32, "llvm-lib", lib) << "llvm-lib"
        << QStringList{"/nologo", "/out:%T/b/x.lib", "@%T/b/x.rsp"}
        << QByteArray("\"a.o\" \"y.dll\" ");
    // Quoted as the tarn runner quotes: blanks stay inside one argument.
    // The response file is named up to the last dot of out (no x.rsp here).
    QTest::newRow("rsp-name-up-to-last-dot")
        << makeOp(B::LinkStaticLibrary, B::Gcc, B::Win32, "ar",
                  {{B::InFile, "a.o"}, {B::OutFile, "%T/b/x.y.lib"}})
        << "ar" << QStringList{"r", "%T/b/x.y.lib", "@%T/b/x.y.rsp"} << QByteArray();
    QTest::newRow("rsp-quoting")
        << makeOp(B::LinkStaticLibrary, B::Clang, B::Win32, "llvm-lib",
                  {{B::InFile, "my dir/a b.o"}, {B::InFile, "q\"$`\\.o"},
                   {B::OutFile, "%T/b/x.lib"}})
        << "llvm-lib" << QStringList{"/nologo", "/out:%T/b/x.lib", "@%T/b/x.rsp"}
        << QByteArray("\"my dir/a b.o\" \"q\\\"\\$\\`\\\\.o\" ");
    QTest::newRow("msvc-static-linux")
        << makeOp(B::LinkStaticLibrary, B::Msvc, B::Linux, "lib", lib) << "lib"
        << QStringList{"/nologo", "/out:%T/b/x.lib", "a.o", "y.dll"} << QByteArray();
    // Tool chain 0 yields nothing but the inputs: neither the r of ar nor an output name.
    QTest::newRow("other-toolchain-static")
        << makeOp(B::LinkStaticLibrary, 0, 0, "ar", lib) << "ar" << QStringList{"a.o", "y.dll"}
        << QByteArray();

    const QList<QPair<int, QByteArray>> mocDefines{{B::Define, "A=\\\"1\\\""}, {B::Define, "B"}};
    // w_p.h lies next to w.h, so moc is told to include it with -b and gets the folder with -p.
    // The defines follow the output as separate arguments, -D and then the value, with the
    // escaping removed as for compilers.
    QTest::newRow("moc-header-with-private")
        << makeOp(B::Moc, 0, 0, "moc",
                  mocDefines + QList<QPair<int, QByteArray>>{{B::InFile, "%T/moc/w.h"},
                                                              {B::OutFile, "moc_w.cpp"}})
        << "moc"
        << QStringList{"%T/moc/w.h", "-o", "moc_w.cpp", "-D", "A=\"1\"", "-D", "B",
                       "-p", "%T/moc", "-b", "w_p.h"}
        << QByteArray();
    // v.h has no v_p.h beside it, so neither -p nor -b is added.
    QTest::newRow("moc-header-without-private")
        << makeOp(B::Moc, 0, 0, "moc", {{B::InFile, "%T/moc/v.h"}, {B::OutFile, "moc_v.cpp"}})
        << "moc" << QStringList{"%T/moc/v.h", "-o", "moc_v.cpp"} << QByteArray();
    // The input keeps its spelling with "..", but the folder passed with -p is cleaned up to
    // %T/moc.
    QTest::newRow("moc-header-absolute-folder")
        << makeOp(B::Moc, 0, 0, "moc", {{B::InFile, "%T/moc/../moc/w.h"}, {B::OutFile, "moc_w.cpp"}})
        << "moc"
        << QStringList{"%T/moc/../moc/w.h", "-o", "moc_w.cpp", "-p", "%T/moc", "-b", "w_p.h"}
        << QByteArray();
    // w_p.h exists here as well, but w.cpp is not a header, so the private header is left out.
    QTest::newRow("moc-source")
        << makeOp(B::Moc, 0, 0, "moc", {{B::InFile, "%T/moc/w.cpp"}, {B::OutFile, "w.moc"}})
        << "moc" << QStringList{"%T/moc/w.cpp", "-o", "w.moc"} << QByteArray();
    // Two names are given and the first one wins.
    QTest::newRow("rcc") << makeOp(B::Rcc, 0, 0, "rcc",
                                   {{B::InFile, "r.qrc"}, {B::OutFile, "qrc_r.cpp"},
                                    {B::RccName, "r"}, {B::RccName, "second"}})
                         << "rcc" << QStringList{"r.qrc", "-o", "qrc_r.cpp", "-name", "r"}
                         << QByteArray();
    // Without a name the -name switch still comes, followed by an empty argument.
    QTest::newRow("rcc-without-name")
        << makeOp(B::Rcc, 0, 0, "rcc", {{B::InFile, "r.qrc"}, {B::OutFile, "qrc_r.cpp"}})
        << "rcc" << QStringList{"r.qrc", "-o", "qrc_r.cpp", "-name", ""} << QByteArray();
    QTest::newRow("uic") << makeOp(B::Uic, 0, 0, "uic", {{B::InFile, "f.ui"}, {B::OutFile, "ui_f.h"}})
                         << "uic" << QStringList{"f.ui", "-o", "ui_f.h"} << QByteArray();
    // The operation's command is not used: the runner sets "lua" itself. The script goes first
    // although it stands between the arguments in the list, and "y z" stays a single argument.
    QTest::newRow("lua") << makeOp(B::LuaScript, 0, 0, "ignored",
                                   {{B::LuaArgument, "x"}, {B::InFile, "s.lua"},
                                    {B::LuaArgument, "y z"}})
                         << "lua" << QStringList{"s.lua", "x", "y z"} << QByteArray();
    // Source before target, whatever the order of the parameters. The run test relies on the
    // target being the second argument.
    QTest::newRow("copy") << makeOp(B::Copy, 0, 0, "ignored", {{B::OutFile, "b"}, {B::InFile, "a"}})
                          << "copy" << QStringList{"a", "b"} << QByteArray();
    // An unknown code keeps its command but passes no arguments at all, so the input is dropped.
    QTest::newRow("unknown-code") << makeOp(42, B::Gcc, B::Linux, "tool", {{B::InFile, "a"}})
                                  << "tool" << QStringList() << QByteArray();
}

void tst_TarnBuilder::commandLine()
{
    QFETCH(Op, op);
    QFETCH(QString, cmd);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, rsp);
    const QString t = m_dir.path();
    const QString rspPath = t + "/b/x.rsp";
    QDir().mkpath(t + "/b");
    // Rows share the name x.rsp. Without removing it, a file from an earlier row would break the
    // check that rows without a response file create none.
    QFile::remove(rspPath);

    Builder::Runner runner;
    // Values as a previous operation might leave them: prepare has to clear the output and set
    // success again, since a runner is used for one operation after another.
    runner.output = QStringList{"stale"};
    runner.success = false;
    runner.prepare(substituted(op, t));
    QCOMPARE(runner.cmd, cmd);
    QCOMPARE(runner.args, substituted(args, t));
    QVERIFY(runner.success);
    QVERIFY(runner.output.isEmpty());
    // Checks both directions: the file exists when the row expects content, and does not exist
    // when the row expects none at that name.
    QCOMPARE(QFile::exists(rspPath), !rsp.isEmpty());
    if (!rsp.isEmpty())
        QCOMPARE(readFile(rspPath), rsp);
}

void tst_TarnBuilder::responseFileCannotBeWritten_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("linkTarget"); // the response file is a link to it, if set
    QTest::addColumn<QString>("reason");     // %1: the response file

    // The system's own text for ENOENT is taken at run time, so the row does not depend on how the
    // platform words it. The %1 stays in the text until the test knows the path.
    QTest::newRow("missing-folder") << "missing" << ""
                                    << "Cannot create file %1: " + qt_error_string(ENOENT);
    const QString refusal = "It is a symbolic link, which is not written through.";
    QTest::newRow("planted-link") << "linked" << "victim"
                                  << "Cannot overwrite file %1: " + refusal;
    // Here the link's target does not exist. The message therefore speaks of creating rather than
    // overwriting, and the test also checks that no file "created" has appeared.
    QTest::newRow("dangling-link") << "dangling" << "created"
                                   << "Cannot create file %1: " + refusal;
}

// A response file that cannot be written would leave an old one to link: the
// operation fails and its tool never runs. A link at its name is not followed.
void tst_TarnBuilder::responseFileCannotBeWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, linkTarget);
    QFETCH(QString, reason);

    const QString t = m_dir.path();
    const QString rspPath = t + '/' + folder + "/x.rsp";
    const QString marker = t + "/rsp-marker";
    const QString outside = t + '/' + folder + "-outside";
    const QString target = outside + '/' + linkTarget;
    // The row without a link creates no folder at all, and that is what makes writing the response
    // file fail there.
    if (!linkTarget.isEmpty()) {
        QVERIFY(QDir().mkpath(t + '/' + folder));
        QVERIFY(QDir().mkpath(outside));
        if (linkTarget == "victim")
            QVERIFY(writeFile(target, "keep\n"));
        QVERIFY(QFile::link(target, rspPath));
    }
    // Win32 makes the inputs go through the response file even with tool chain 0, and the output
    // x.exe gives it the name x.rsp. The two linker flags become the arguments of marker, so if
    // the tool ran it would create the marker file.
    const Op op = makeOp(Builder::LinkExecutable, 0, Builder::Win32,
                         (m_fixtureBin + "/marker").toUtf8(),
                         {{Builder::LinkerFlag, "label"},
                          {Builder::LinkerFlag, marker.toUtf8()},
                          {Builder::InFile, "a.obj"},
                          {Builder::OutFile, (t + '/' + folder + "/x.exe").toUtf8()}});
    Builder::Runner runner;
    runner.env = fixtureEnv();
    const QString message = "cannot open rsp file for writing: " + rspPath;
    // Has to come before prepare, which is where the message is printed. QTest also fails the test
    // if the announced message does not appear.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    runner.prepare(op);
    // The arguments are complete even though the file could not be written, so they give no hint
    // of the failure; it shows in success and output once the results are fetched.
    QCOMPARE(runner.args, QStringList({"label", marker, "@" + rspPath}));
    runner.start();
    QVERIFY(runner.wait(60000));
    runner.acquireResults();
    QVERIFY(!runner.success);
    QCOMPARE(runner.output, QStringList({message, reason.arg(rspPath)}));
    QVERIFY(!QFile::exists(marker));
    if (!linkTarget.isEmpty()) {
        QVERIFY(QFileInfo(rspPath).isSymLink());
        // The folder outside the link must hold exactly what it held before: the victim file, or
        // nothing for the dangling link.
        QCOMPARE(QDir(outside).entryList(QDir::Files),
                 linkTarget == "victim" ? QStringList{"victim"} : QStringList());
        if (linkTarget == "victim")
            QCOMPARE(readFile(target), QByteArray("keep\n"));
    }
}

void tst_TarnBuilder::run_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("success");
    // A line ending in "*" matches by its prefix; "*" alone, any non-empty line.
    QTest::addColumn<QStringList>("output");

    // What a tool prints is dropped when it succeeds, so its warnings do not show up in the
    // result.
    QTest::newRow("warnings-of-a-success-dropped")
        << shellOp("echo warning >&2; echo out; exit 0", 0) << true << QStringList();
    // The lines of stderr come first. An empty stderr still yields one empty line, and "e" with
    // its newline yields "e" and "", which makes three lines.
    QTest::newRow("stdout-only-failure") << shellOp("printf 'e\\n'; exit 1", 0) << false
                                         << QStringList{"", "e", ""};
    // Each line is trimmed at both ends. The stderr text splits into "err", "" and "last", the
    // stdout text into "out" and "", and stderr leads although stdout was written first.
    QTest::newRow("stderr-then-stdout")
        << shellOp("printf ' out \\r\\n'; printf '\\terr\\n\\nlast' >&2; exit 2", 0) << false
        << QStringList{"err", "", "last", "out", ""};
    QTest::newRow("environment-and-working-directory")
        << shellOp("test \"$FOO\" = bar && test \"$(pwd)\" = \"%T\"", 0) << true << QStringList();
    QTest::newRow("cannot-start")
        << makeOp(Builder::Compile, Builder::Gcc, Builder::Linux, "%T/no-such-tool", {})
        << false << QStringList{"cannot start process", "*"};
    // The folders new/dir do not exist beforehand; the copy has to create them.
    QTest::newRow("copy") << makeOp(Builder::Copy, 0, 0, "",
                                    {{Builder::InFile, "%T/run/src.txt"},
                                     {Builder::OutFile, "%T/run/new/dir/copy.txt"}})
                          << true << QStringList();
    QTest::newRow("copy-over-existing")
        << makeOp(Builder::Copy, 0, 0, "",
                  {{Builder::InFile, "%T/run/src.txt"}, {Builder::OutFile, "%T/run/old.txt"}})
        << true << QStringList();
    // The command "copy" selects the built-in copy even when the code says compile. Source and
    // target then come from the flags, which form the argument list.
    QTest::newRow("copy-by-command-on-any-code")
        << makeOp(Builder::Compile, 0, 0, "copy",
                  {{Builder::CompilerFlag, "%T/run/src.txt"},
                   {Builder::CompilerFlag, "%T/run/by-command.txt"}})
        << true << QStringList();
    QTest::newRow("copy-missing-source")
        << makeOp(Builder::Copy, 0, 0, "",
                  {{Builder::InFile, "%T/run/none.txt"}, {Builder::OutFile, "%T/run/x.txt"}})
        << false << QStringList{"cannot copy files"};
    // run puts a file inside this folder, so it cannot be removed to make room for the copy.
    QTest::newRow("copy-target-not-removable")
        << makeOp(Builder::Copy, 0, 0, "",
                  {{Builder::InFile, "%T/run/src.txt"}, {Builder::OutFile, "%T/run/busy"}})
        << false << QStringList{"cannot copy files"};
#ifdef Q_OS_UNIX
    // Removing the target first must not lose a source that is the target.
    const QList<QPair<const char *, QByteArray>> sameFileTargets = {
        {"copy-onto-itself", "%T/run/src.txt"},
        {"copy-onto-itself-other-spelling", "%T/run/busy/../src.txt"},
        {"copy-onto-link-to-source", "%T/run/src-link"},
        {"copy-onto-hard-link-to-source", "%T/run/src-hard"},
        {"copy-onto-fifo", "%T/run/fifo"}};
    // The names must start with "copy", because run chooses its checks of content, file type and
    // permissions by that prefix.
    for (const auto &target : sameFileTargets) {
        QTest::newRow(target.first)
            << makeOp(Builder::Copy, 0, 0, "",
                      {{Builder::InFile, "%T/run/src.txt"}, {Builder::OutFile, target.second}})
            << true << QStringList();
    }
#endif
    // "x y" must reach the script as one argument; the script itself asserts this, so a wrong
    // split shows up as a failed step.
    QTest::newRow("lua-success-with-arguments")
        << makeOp(Builder::LuaScript, 0, 0, "",
                  {{Builder::InFile, "%T/run/args.lua"}, {Builder::LuaArgument, "x y"}})
        << true << QStringList();
    // The script file holds the two-byte UTF-8 form of the letter, and the reported line must
    // contain it decoded as one character.
    QTest::newRow("lua-error-utf8")
        << makeOp(Builder::LuaScript, 0, 0, "", {{Builder::InFile, "%T/run/error-utf8.lua"}})
        << false << QStringList{QString::fromUtf8("%T/run/error-utf8.lua:1: b\u00f6\u00f6m*")};
    QTest::newRow("lua-error") << makeOp(Builder::LuaScript, 0, 0, "",
                                         {{Builder::InFile, "%T/run/error.lua"}})
                               << false << QStringList{"%T/run/error.lua:1: boom*"};
    // os.exit ends only the step, as a failure; the IDE goes on.
    QTest::newRow("lua-exit-0") << makeOp(Builder::LuaScript, 0, 0, "",
                                          {{Builder::InFile, "%T/run/exit0.lua"}})
                                << false
                                << QStringList{"os.exit(0) called: the build step stops here"};
    // This script calls os.exit through pcall, so the row also shows that a script cannot catch
    // the stop and carry on to its next line.
    QTest::newRow("lua-exit-3") << makeOp(Builder::LuaScript, 0, 0, "",
                                          {{Builder::InFile, "%T/run/exit3.lua"}})
                                << false
                                << QStringList{"os.exit(3) called: the build step stops here"};
    // As with copy, the command "lua" is enough to run the script in the built-in interpreter,
    // here under the code of Rcc.
    QTest::newRow("lua-by-command-on-any-code")
        << makeOp(Builder::Rcc, 0, 0, "lua", {{Builder::InFile, "%T/run/error.lua"}}) << false
        << QStringList{"%T/run/error.lua:1: boom*"};
}

void tst_TarnBuilder::run()
{
    QFETCH(Op, op);
    QFETCH(bool, success);
    QFETCH(QStringList, output);
    const QString t = m_dir.path();
    // The files are written anew for each row, since a copy of an earlier row may have replaced or
    // changed them.
    QVERIFY(writeFile(t + "/run/src.txt", "new"));
    const QFile::Permissions sourcePermissions =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(t + "/run/src.txt", sourcePermissions));
    QVERIFY(writeFile(t + "/run/old.txt", "old"));
    QVERIFY(writeFile(t + "/run/busy/inside", "keeps the folder"));
#ifdef Q_OS_UNIX
    // Creating a link or a FIFO fails if the name is taken, so what an earlier row left there goes
    // first.
    for (const char *name : {"/run/src-link", "/run/src-hard", "/run/fifo"})
        QFile::remove(t + name);
    QVERIFY(QFile::link(t + "/run/src.txt", t + "/run/src-link"));
    // QFile::link makes symbolic links on Unix, so the hard link needs the system call.
    QCOMPARE(::link(QFile::encodeName(t + "/run/src.txt").constData(),
                    QFile::encodeName(t + "/run/src-hard").constData()),
             0);
    QCOMPARE(::mkfifo(QFile::encodeName(t + "/run/fifo").constData(), 0600), 0);
#endif
    QVERIFY(writeFile(t + "/run/args.lua", "assert(arg[1] == 'x y' and #arg == 1)\n"));
    QVERIFY(writeFile(t + "/run/error.lua", "error('boom')\n"));
    QVERIFY(writeFile(t + "/run/error-utf8.lua", "error('b\xc3\xb6\xc3\xb6m')\n"));
    QVERIFY(writeFile(t + "/run/exit0.lua", "os.exit(0)\nerror('not reached')\n"));
    QVERIFY(writeFile(t + "/run/exit3.lua", "pcall(os.exit, 3)\nerror('not reached')\n"));

    Builder::Runner runner;
    runner.env = fixtureEnv();
    runner.workingDir = t;
    runner.prepare(substituted(op, t));
    runner.start();
    QVERIFY(runner.wait(60000));
    // Results are fetched after wait has returned, when the runner's thread has ended and no
    // longer writes them.
    runner.acquireResults();
    QCOMPARE(runner.success, success);
    output = substituted(output, t);
    // The sizes are compared first, so the loop below cannot read past the end of the runner's
    // list.
    QCOMPARE(runner.output.size(), output.size());
    for (int i = 0; i < output.size(); ++i) {
        // The size check makes the star stand for at least one character. For "*" alone the prefix
        // is empty and the line needs a length of 1; for "boom*" something has to follow "boom".
        if (output.at(i).endsWith('*'))
            QVERIFY2(runner.output.at(i).startsWith(output.at(i).chopped(1))
                         && runner.output.at(i).size() >= output.at(i).size(),
                     qPrintable(runner.output.at(i)));
        else
            QCOMPARE(runner.output.at(i), output.at(i));
    }
    if (QByteArray(QTest::currentDataTag()).startsWith("copy") && success) {
        const QString target = runner.args.at(1);
#ifdef Q_OS_UNIX
        struct stat st;
        // lstat looks at the name itself and does not follow a link, so a target that is still a
        // link to the source fails the next check although its content would read the same.
        QCOMPARE(::lstat(QFile::encodeName(target).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode)); // a FIFO left there would block the read below
#endif
        QCOMPARE(readFile(target), QByteArray("new"));
        QCOMPARE(readFile(t + "/run/src.txt"), QByteArray("new"));
        // The mask keeps the owner, group and other bits and drops those for the current user,
        // which Qt reports in addition. Source permissions of 0x7040 must therefore come back as
        // 0x7040.
        QCOMPARE(QFile::permissions(target) & 0x7077, sourcePermissions); // scripts stay runnable
    }
}

void tst_TarnBuilder::copyHostileSource_data()
{
    TestLib::addHostileFileRows();
}

// A source that waits or never ends holds no runner, which quitting waits
// for; nothing past the limit or gained while copied is copied.
void tst_TarnBuilder::copyHostileSource()
{
    using TestLib::HostileFile;
    QFETCH(HostileFile, kind);
    const QString tag = QTest::currentDataTag();
    const QString source = m_dir.path() + "/hostile-" + tag;
    const QString target = m_dir.path() + "/copied/" + tag;
    // The growing file starts at 8 MiB. The other kinds get the limit plus 4 MiB, which is enough
    // to exceed it.
    const qint64 size = kind == HostileFile::Growing ? 8 << 20 : TN_MAX_COPY_SIZE + (4 << 20);
    TestLib::HostileFileMaker maker(kind, source, size, 100);
    QVERIFY(maker.ok());
    Builder::Runner runner;
    runner.env = fixtureEnv();
    runner.workingDir = m_dir.path();
    runner.prepare(makeOp(Builder::Copy, 0, 0, "",
                          {{Builder::InFile, source.toUtf8()}, {Builder::OutFile, target.toUtf8()}}));
    runner.start();
    QVERIFY(runner.wait(60000));
    runner.acquireResults();
    // A race decides this kind: the copy may be complete before the file grows. That counts as
    // correct too, provided the target is within the limit, so the error text is checked only when
    // the copy failed.
    if (kind == HostileFile::Growing && runner.success) {
        QVERIFY(QFileInfo(target).size() <= TN_MAX_COPY_SIZE); // copied before it grew
        return;
    }
    QVERIFY(!runner.success);
    QString why;
    // There is no default, so a kind without a case leaves the reason empty and fails the
    // comparison below.
    switch (kind) {
    case HostileFile::Fifo:
    case HostileFile::ZeroLink:
        why = "Cannot open " + source + " for reading: it is not a regular file";
        break;
    case HostileFile::Sparse:
        why = "Cannot read " + source + ": it is larger than " + QString::number(TN_MAX_COPY_SIZE)
              + " bytes";
        break;
    case HostileFile::Growing:
        why = "Cannot read " + source + ": it changed while it was copied";
        break;
    }
    QCOMPARE(runner.output, QStringList({"cannot copy files", why}));
    // A refused or broken-off copy must not leave a partial target behind.
    QVERIFY(!QFileInfo::exists(target));
}

void tst_TarnBuilder::isOutdated_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("outdated");

    using B = Builder;
    // A null array leaves the parameter out, while an empty one adds it with an empty value. That
    // is how the rows tell "no-output" from "empty-output" and "no-inputs" from "empty-input".
    auto compile = [](const QByteArray &in, const QByteArray &out) {
        QList<QPair<int, QByteArray>> params;
        if (!in.isNull())
            params.append({B::InFile, in});
        if (!out.isNull())
            params.append({B::OutFile, out});
        return makeOp(B::Compile, B::Gcc, B::Linux, "g++", params);
    };
    // Times: t1000.o and t1000.c at second 1000, t1001.c one second later,
    // t1000late.c 800 ms after t1000.o in the same second.
    QTest::newRow("equal-seconds") << compile("%T/u/t1000.c", "%T/u/t1000.o") << false;
    QTest::newRow("input-newer") << compile("%T/u/t1001.c", "%T/u/t1000.o") << true;
    // The input is 800 ms newer, yet times are compared in whole seconds, and both fall into the
    // same one, so the operation counts as up to date.
    QTest::newRow("same-second-after-output")
        << compile("%T/u/t1000late.c", "%T/u/t1000.o") << false;
    QTest::newRow("output-newer") << compile("%T/u/t1000.c", "%T/u/t1001.c") << false;
    // What cannot be found counts as outdated, on either side: a missing or empty output and a
    // missing or empty input. An operation with an output and no inputs at all has nothing newer
    // than it and is up to date.
    QTest::newRow("missing-output") << compile("%T/u/t1000.c", "%T/u/none.o") << true;
    QTest::newRow("empty-output") << compile("%T/u/t1000.c", "") << true;
    QTest::newRow("no-output") << compile("%T/u/t1000.c", QByteArray()) << true;
    QTest::newRow("missing-input") << compile("%T/u/none.c", "%T/u/t1001.c") << true;
    QTest::newRow("empty-input") << compile("", "%T/u/t1001.c") << true;
    QTest::newRow("no-inputs") << compile(QByteArray(), "%T/u/t1000.o") << false;
    // The first input is in the same second as the output and the second input is one second
    // later, so looking at the first one alone would give the wrong answer.
    QTest::newRow("second-input-newer")
        << makeOp(B::LinkExecutable, B::Gcc, B::Linux, "g++",
                  {{B::InFile, "%T/u/t1000.c"},
                   {B::InFile, "%T/u/t1001.c"},
                   {B::OutFile, "%T/u/t1000.o"}})
        << true;
    // The library file is newer than the output but is passed as LibraryFile, not InFile, and only
    // the latter kind is compared.
    QTest::newRow("library-files-not-consulted")
        << makeOp(B::LinkExecutable, B::Gcc, B::Linux, "g++",
                  {{B::LibraryFile, "%T/u/t1001.c"}, {B::OutFile, "%T/u/t1000.o"}})
        << false;
    // The output is newer than the input, so by its times this would be skipped; a script runs
    // regardless.
    QTest::newRow("lua-always")
        << makeOp(B::LuaScript, 0, 0, "", {{B::InFile, "%T/u/t1000.c"}, {B::OutFile, "%T/u/t1001.c"}})
        << true;
}

void tst_TarnBuilder::isOutdated()
{
    QFETCH(Op, op);
    QFETCH(bool, outdated);
    const QString t = m_dir.path();
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1000000000);
    // Offsets in milliseconds from a base that falls on a full second, so 100 and 900 share that
    // second and 1000 starts the next.
    const QList<QPair<const char *, int>> files{
        {"t1000.o", 100}, {"t1000.c", 0}, {"t1001.c", 1000}, {"t1000late.c", 900}};
    for (const auto &f : files) {
        const QString path = t + "/u/" + f.first;
        QVERIFY(writeFile(path, "x"));
        setTime(path, base.addMSecs(f.second));
    }
    // The three arguments are the number of runners, whether to stop on the first error, and
    // whether to follow included headers. No run is needed for this query.
    const Builder builder(1, false, false);
    QCOMPARE(builder.isOutdated(substituted(op, t)), outdated);
}

void tst_TarnBuilder::headerTracking_data()
{
    QTest::addColumn<bool>("trackHeaders");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("outdated");

    QTest::newRow("tracking-off") << false << int(Builder::Compile) << "a.cpp" << false;
    // a.cpp itself is older than a.o. Only c.h is newer, and it is reached through b.h, so the
    // includes must be followed beyond the first level.
    QTest::newRow("indirect-header-newer") << true << int(Builder::Compile) << "a.cpp" << true;
    // d.cpp is not in the snapshot, so its own time alone decides, and that is older than the
    // output.
    QTest::newRow("source-unknown-to-code-model")
        << true << int(Builder::Compile) << "d.cpp" << false;
    QTest::newRow("moc-ignores-includes") << true << int(Builder::Moc) << "a.cpp" << false;
    QTest::newRow("link-ignores-includes")
        << true << int(Builder::LinkExecutable) << "a.cpp" << false;
}

// a.cpp includes b.h, which includes c.h; c.h is newer than a.o.
void tst_TarnBuilder::headerTracking()
{
    QFETCH(bool, trackHeaders);
    QFETCH(int, code);
    QFETCH(QString, source);
    QFETCH(bool, outdated);
    const QString dir = m_dir.path() + "/h";
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1000000000);
    // Offsets in seconds: the output at 10 is newer than both sources and b.h at 0 but older than
    // c.h at 20. Any "outdated" can therefore come from c.h alone.
    const QList<QPair<QString, int>> files{
        {"a.cpp", 0}, {"d.cpp", 0}, {"b.h", 0}, {"a.o", 10}, {"c.h", 20}};
    for (const auto &f : files) {
        QVERIFY(writeFile(dir + '/' + f.first, "x"));
        setTime(dir + '/' + f.first, base.addSecs(f.second));
    }
    CPlusPlus::Snapshot snapshot;
    snapshot.insert(TestLib::documentIncluding(dir + "/a.cpp", {dir + "/b.h"}));
    snapshot.insert(TestLib::documentIncluding(dir + "/b.h", {dir + "/c.h"}));
    snapshot.insert(TestLib::documentIncluding(dir + "/c.h", {}));
    TestLib::setGlobalSnapshot(snapshot);

    Builder builder(1, false, trackHeaders);
    Recorder recorder(&builder);
    // An empty run whose one purpose is to let the builder take its copy of the global snapshot,
    // which therefore must be set before.
    builder.start({}, dir, dir, QProcessEnvironment());
    QVERIFY(recorder.wait());
    // The table is the copy taken at start: a later snapshot is not seen.
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
    const Op op = makeOp(code, Builder::Gcc, Builder::Linux, "g++",
                         {{Builder::InFile, (dir + '/' + source).toUtf8()},
                          {Builder::OutFile, (dir + "/a.o").toUtf8()}});
    QCOMPARE(builder.isOutdated(op), outdated);
}

void tst_TarnBuilder::emptyList()
{
    Builder builder(2, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, {}, recorder));
    // An empty list still reports start and finish, and it counts as a success.
    QCOMPARE(recorder.events, QStringList({"started TARN build run 0", "finished 1"}));
}

void tst_TarnBuilder::allUpToDate()
{
    const QString t = m_dir.path();
    QVERIFY(writeFile(t + "/same/in", "x"));
    QVERIFY(writeFile(t + "/same/out", "x"));
    const Op copy = makeOp(Builder::Copy, 0, 0, "",
                           {{Builder::InFile, (t + "/same/in").toUtf8()},
                            {Builder::OutFile, (t + "/same/out").toUtf8()}});
    // Moves the input far into the past while the output keeps the time of its creation, so the
    // copy has nothing to do.
    setTime(t + "/same/in", QDateTime::fromSecsSinceEpoch(1000));
    Builder builder(2, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, {enterOp("p"), copy, copy, enterOp("q"), copy}, recorder));
    // Progress counts list entries, products and skipped operations included, so five entries give
    // 1 to 5. No product is announced, because no command follows.
    QCOMPARE(recorder.events,
             QStringList({"started TARN build run 5", "progress 1", "progress 2", "progress 3",
                          "progress 4", "progress 5", "finished 1"}));
}

void tst_TarnBuilder::groups_data()
{
    QTest::addColumn<int>("runners");
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<int>("maxOverlap");

    // Three operations of 0.3 seconds share a group, but two runners limit the overlap to 2. The
    // next row has runners to spare, and there the separate groups keep the overlap at 1.
    QTest::newRow("two-runners-group-of-three-then-one") << 2 << QList<int>{1, 1, 1, 2} << 2;
    QTest::newRow("own-groups-run-one-by-one") << 3 << QList<int>{1, 2, 3} << 1;
    QTest::newRow("group-of-three-on-three") << 3 << QList<int>{5, 5, 5} << 3;
    // The last operation has group 1 again, but group 2 stands between, so it is not joined with
    // the first two. Four runners are available and still at most two tools overlap.
    QTest::newRow("equal-numbers-apart-are-two-groups") << 4 << QList<int>{1, 1, 2, 1} << 2;
}

// Fixture tools log their starts and ends: runners overlap inside a group
// only, and a group starts when every operation before it has been reported.
void tst_TarnBuilder::groups()
{
    QFETCH(int, runners);
    QFETCH(QList<int>, groups);
    QFETCH(int, maxOverlap);
    QList<Op> ops;
    for (int i = 0; i < groups.size(); ++i) {
        // The operation's index serves as the tool's label, so the log and the commands can be
        // matched to their place in the list.
        ops.append(makeOp(Builder::Compile, 0, 0, (m_fixtureBin + "/slow").toUtf8(),
                          {{Builder::CompilerFlag, QByteArray::number(i)},
                           {Builder::CompilerFlag, "0.3"}},
                          groups.at(i)));
    }
    Builder builder(runners, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, ops, recorder));
    recorder.verifyEnd();
    QCOMPARE(recorder.matching("result 1").size(), groups.size());

    const QList<ToolEvent> events = toolEvents();
    // One start and one end for each operation; a tool that was skipped or run twice would change
    // the count.
    QCOMPARE(events.size(), 2 * groups.size());
    int running = 0;
    int highest = 0;
    QHash<QString, qint64> startOf, endOf;
    for (const ToolEvent &e : events) {
        // Walking the events in time order, this is the number of tools alive after each one. The
        // sequence start, start, end, start gives 1, 2, 1, 2 and so a highest value of 2.
        running += e.start ? 1 : -1;
        highest = qMax(highest, running);
        (e.start ? startOf : endOf).insert(e.label, e.ns);
    }
    QCOMPARE(highest, maxOverlap);
    // An operation of a later group starts after all earlier operations ended,
    // and after their results were reported.
    for (int i = 1; i < groups.size(); ++i) {
        // Only the first operation after a change of group is checked; within a group there is no
        // order to expect.
        if (groups.at(i) == groups.at(i - 1))
            continue;
        const QString label = QString::number(i);
        for (int j = 0; j < i; ++j)
            QVERIFY(startOf.value(label) > endOf.value(QString::number(j)));
        const int command = recorder.indexOf("command    " + m_fixtureBin + "/slow " + label);
        QVERIFY(command > 0);
        // For index i, exactly i results must stand before its command. With groups 1, 1, 1, 2 the
        // last command comes after three results.
        QCOMPARE(recorder.events.mid(0, command).filter(QRegularExpression("^result")).size(), i);
    }
}

void tst_TarnBuilder::productAnnouncedBeforeFirstCommand()
{
    const QString t = m_dir.path();
    QVERIFY(writeFile(t + "/ann/in", "x"));
    QVERIFY(writeFile(t + "/ann/out", "x"));
    setTime(t + "/ann/in", QDateTime::fromSecsSinceEpoch(1000));
    const Op upToDate = makeOp(Builder::Copy, 0, 0, "",
                               {{Builder::InFile, (t + "/ann/in").toUtf8()},
                                {Builder::OutFile, (t + "/ann/out").toUtf8()}});
    Builder builder(1, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder,
                   {enterOp("lib.fresh"), upToDate, enterOp("app.main"), upToDate,
                    shellOp("true", 3), shellOp("true", 4)},
                   recorder));
    // lib.fresh has nothing to run and is not mentioned at all. app.main is announced once,
    // although two commands follow.
    QCOMPARE(recorder.matching("command"),
             QStringList({"command    # running app.main", "command    /bin/sh -c true",
                          "command    /bin/sh -c true"}));
    // The announcement comes right before the first executed command.
    QCOMPARE(recorder.indexOf("command    # running") + 1, recorder.indexOf("command    /bin"));
    // The first shell step is the fifth entry of the list, and its progress is reported before the
    // announcement and the command.
    QCOMPARE(recorder.events.at(recorder.indexOf("command") - 1), QString("progress 5"));
}

void tst_TarnBuilder::failure_data()
{
    QTest::addColumn<bool>("stopOnError");
    QTest::newRow("stop-on-error") << true;
    QTest::newRow("keep-going") << false;
}

// A failure among parallel operations lets the others finish and be
// reported; with stop on error nothing starts after it.
void tst_TarnBuilder::failure()
{
    QFETCH(bool, stopOnError);
    const QByteArray slow = (m_fixtureBin + "/slow").toUtf8();
    // Three runners start the whole first group at once, and the half second of sleep keeps a and
    // b busy when the first tool fails. The operation c has a group of its own, so whether it
    // starts depends on the setting under test.
    const QList<Op> ops{
        makeOp(Builder::Compile, 0, 0, (m_fixtureBin + "/fail").toUtf8(),
               {{Builder::CompilerFlag, "f"}}, 1),
        makeOp(Builder::Compile, 0, 0, slow, {{Builder::CompilerFlag, "a"}, {Builder::CompilerFlag, "0.5"}}, 1),
        makeOp(Builder::Compile, 0, 0, slow, {{Builder::CompilerFlag, "b"}, {Builder::CompilerFlag, "0.5"}}, 1),
        makeOp(Builder::Compile, 0, 0, slow, {{Builder::CompilerFlag, "c"}, {Builder::CompilerFlag, "0"}}, 2)};
    Builder builder(3, stopOnError, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, ops, recorder));
    recorder.verifyEnd();
    // Going on after an error does not turn the run into a success; both rows finish with 0.
    QCOMPARE(recorder.events.last(), QString("finished 0"));
    QCOMPARE(recorder.matching("result 0"), QStringList{"result 0 failed f||"});
    // a and b succeed in both rows. c adds the third success, and the fourth command and progress
    // step, only when the builder keeps going.
    QCOMPARE(recorder.matching("result 1").size(), stopOnError ? 2 : 3);
    QCOMPARE(recorder.matching("command").size(), stopOnError ? 3 : 4);
    QCOMPARE(recorder.matching("progress").size(), stopOnError ? 3 : 4);
}

// Qt converts an environment's names and values inside the data its copies
// share, without a lock: runners starting tools at once on one shared
// environment corrupt the heap.
void tst_TarnBuilder::runnersOwnTheirEnvironment()
{
    const QProcessEnvironment env = fixtureEnv();
    Builder builder(3, true, false);
    Recorder recorder(&builder);
    const Op fooIsBar = shellOp("test \"$FOO\" = bar", 1);
    builder.start({fooIsBar, fooIsBar, fooIsBar}, QString(), m_dir.path(), env);
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.matching("result 1").size(), 3);
    // The runners are threads and children of the builder, and they are still there after the run.
    // That makes the cast to Runner below valid and their environments readable.
    const QList<QThread *> runners = builder.findChildren<QThread *>();
    QCOMPARE(runners.size(), 3);
    QSet<const void *> data{sharedData(env)};
    for (QThread *thread : runners) {
        const QProcessEnvironment &own = static_cast<Builder::Runner *>(thread)->env;
        QVERIFY(own == env);
        data.insert(sharedData(own));
    }
    // One data block of the caller plus one for each of the three runners. A runner that shared
    // its block with another or with the caller would make the set smaller.
    QCOMPARE(data.size(), 4);
}

// A runner keeps the encoded environment of its last tool for the next one:
// a new run's environment, and one changed in place, must still reach the
// tool.
void tst_TarnBuilder::toolsGetTheCurrentEnvironment()
{
    QProcessEnvironment env = fixtureEnv();
    Builder builder(1, true, false);
    Recorder recorder(&builder);
    builder.start({shellOp("test \"$FOO\" = bar", 1)}, QString(), m_dir.path(), env);
    QVERIFY(recorder.wait());
    // The builder has one runner, so the same one serves both runs, and a kept encoding of the
    // first environment would make the second test fail.
    env.insert("FOO", "baz");
    recorder.finishedCount = 0;
    builder.start({shellOp("test \"$FOO\" = baz", 1)}, QString(), m_dir.path(), env);
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.matching("result"), QStringList({"result 1 ", "result 1 "}));

    Builder::Runner runner;
    runner.env = fixtureEnv();
    runner.workingDir = m_dir.path();
    for (const QByteArray &value : {QByteArray("bar"), QByteArray("qux"), QByteArray("")}) {
        // The empty value stands for removing the variable, which is a change too. In the script
        // ${FOO-unset} gives "unset" only if FOO does not exist, so a leftover value from the
        // round before fails the comparison.
        if (value.isEmpty())
            runner.env.remove("FOO");
        else
            runner.env.insert("FOO", value);
        runner.prepare(shellOp("test \"${FOO-unset}\" = " + (value.isEmpty() ? "unset" : value), 0));
        runner.start();
        QVERIFY(runner.wait(60000));
        runner.acquireResults();
        QVERIFY2(runner.success, value.constData());
    }
}

void tst_TarnBuilder::cancelBeforeStarted()
{
    Builder builder(2, true, false);
    Recorder recorder(&builder);
    builder.start({shellOp("true", 1)}, QString(), m_dir.path(), fixtureEnv());
    // Called before the event loop has run. The start is still pending then, so neither
    // taskStarted nor a command is reported, just the failed finish.
    builder.onCancel();
    QVERIFY(recorder.wait());
    // Leaves time for signals that might still be queued; one arriving late would spoil the exact
    // comparison.
    QTest::qWait(50);
    QCOMPARE(recorder.events, QStringList{"finished 0"});
}

void tst_TarnBuilder::cancelWhileRunning()
{
    const QByteArray slow = (m_fixtureBin + "/slow").toUtf8();
    QList<Op> ops;
    for (const char *label : {"a", "b", "c"})
        ops.append(makeOp(Builder::Compile, 0, 0, slow,
                          {{Builder::CompilerFlag, label}, {Builder::CompilerFlag, "0.3"}}, 1));
    // Errors do not stop this builder, so the end of the run can only come from the cancel.
    Builder builder(2, false, false);
    Recorder recorder(&builder);
    QFile::remove(m_log);
    // The queued connection delays the cancel until control is back in the event loop, so both
    // runners have been given their operation by then. Each command queues a cancel of its own,
    // and the second one must not cause another finish.
    connect(&builder, &Builder::reportCommandDescription, &builder, &Builder::onCancel,
            Qt::QueuedConnection);
    builder.start(ops, QString(), m_dir.path(), fixtureEnv());
    QVERIFY(recorder.wait());
    QTest::qWait(50);
    recorder.verifyEnd();
    QCOMPARE(recorder.events.last(), QString("finished 0"));
    // Two of three operations were started. Their tools are allowed to end, which gives two
    // successes and four log lines, yet the run as a whole finishes with 0.
    QCOMPARE(recorder.matching("command").size(), 2);
    QCOMPARE(recorder.matching("result 1").size(), 2);
    QCOMPARE(toolEvents().size(), 4);
}

void tst_TarnBuilder::cancelAfterEndAndStartWhileRunning()
{
    const QByteArray slow = (m_fixtureBin + "/slow").toUtf8();
    Builder builder(1, true, false);
    Recorder recorder(&builder);
    builder.start({makeOp(Builder::Compile, 0, 0, slow,
                          {{Builder::CompilerFlag, "a"}, {Builder::CompilerFlag, "0.2"}}, 1)},
                  QString(), m_dir.path(), fixtureEnv());
    // This start comes while a run is under way and is ignored: the first line recorded announces
    // one operation, not two.
    builder.start({shellOp("true", 1), shellOp("true", 2)}, QString(), m_dir.path(), fixtureEnv());
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.first(), QString("started TARN build run 1"));
    const int count = recorder.events.size();
    builder.onCancel();
    QTest::qWait(50);
    // A cancel without a run does nothing, not even a second finish.
    QCOMPARE(recorder.events.size(), count);

    // The same builder takes another run after the first one ended.
    recorder.finishedCount = 0;
    builder.start({shellOp("true", 1)}, QString(), m_dir.path(), fixtureEnv());
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.mid(count),
             QStringList({"started TARN build run 1", "progress 1", "command    /bin/sh -c true",
                          "result 1 ", "finished 1"}));
}

// A handler of the builder's signals may start the next run: while the run
// is ending that start is ignored, once taskFinished is emitted it begins
// the next run. Neither blocks the owning thread.
void tst_TarnBuilder::startFromHandlers_data()
{
    QTest::addColumn<QString>("when"); // "finished", "second-result" (the end has begun),
                                       // "cancelled" (before the run was started)
    QTest::addColumn<QStringList>("events"); // the results of one run sorted

    QTest::newRow("on-task-finished")
        << "finished"
        << QStringList({"started TARN build run 1", "progress 1", "command    /bin/sh -c true",
                        "result 1 ", "finished 1", "started TARN build run 1", "progress 1",
                        "command    /bin/sh -c exit 0", "result 1 ", "finished 1"});
    QTest::newRow("after-cancel-before-started")
        << "cancelled"
        << QStringList({"finished 0", "started TARN build run 1", "progress 1",
                        "command    /bin/sh -c exit 0", "result 1 ", "finished 1"});
    QTest::newRow("on-result-while-ending")
        << "second-result"
        << QStringList({"started TARN build run 2", "progress 1",
                        "command    /bin/sh -c exit 1", "progress 2",
                        "command    /bin/sh -c sleep 0.2", "result 0 |", "result 1 ",
                        "finished 0"});
}

void tst_TarnBuilder::startFromHandlers()
{
    QFETCH(QString, when);
    QFETCH(QStringList, events);
    const bool onFinished = when != "second-result";
    Builder builder(2, true, false);
    Recorder recorder(&builder);
    const QString dir = m_dir.path();
    const QProcessEnvironment env = fixtureEnv();
    // The script differs from the first run's "true", so the recorded commands show which run they
    // belong to.
    const QList<Op> next{shellOp("exit 0", 1)};
    int starts = 0;
    auto startNext = [&] {
        // The handler fires again when the next run ends; without the counter each run would start
        // another one.
        if (starts++ == 0)
            builder.start(next, QString(), dir, env);
    };
    if (onFinished) {
        // Connected after the recorder, and Qt calls slots in the order of their connection, so
        // "finished" is recorded before the next run is started.
        connect(&builder, &Builder::taskFinished, &builder, startNext);
        builder.start({shellOp("true", 1)}, QString(), dir, env);
        if (when == "cancelled")
            builder.onCancel();
        QVERIFY(QTest::qWaitFor([&] { return recorder.finishedCount == 2; }, 240000));
    } else {
        // Both run at once; whichever ends first ends the run, as the list
        // is empty then, so the second result comes while the run ends.
        int results = 0;
        connect(&builder, &Builder::reportResult, &builder, [&] {
            if (++results == 2)
                startNext();
        });
        builder.start({shellOp("exit 1", 1), shellOp("sleep 0.2", 1)}, QString(), dir, env);
        QVERIFY(recorder.wait());
    }
    QTest::qWait(50);
    QStringList recorded = recorder.events;
    // Two tools that run at once may end in either order. Neighbouring result lines are swapped so
    // that "result 0 |" stands before "result 1 ", which makes the list comparable.
    for (int i = 0; i + 1 < recorded.size(); ++i) {
        if (recorded.at(i).startsWith("result") && recorded.at(i + 1).startsWith("result")
            && recorded.at(i) > recorded.at(i + 1)) {
            recorded.swapItemsAt(i, i + 1);
        }
    }
    QCOMPARE(recorded, events);
    // In the finish cases the handler is called once for each of the two runs. In the other case
    // it is called once, and the event list shows that its start led to no run.
    QCOMPARE(starts, onFinished ? 2 : 1); // the second run ends too
}

// Nothing of one run reaches the next: not a product left unannounced, not
// a failure; and the tools run in the run's build directory.
void tst_TarnBuilder::eachRunStartsAfresh()
{
    const QString t = m_dir.path() + "/afresh";
    QVERIFY(writeFile(t + "/in", "x"));
    QVERIFY(writeFile(t + "/out", "x"));
    QVERIFY(QDir().mkpath(t + "/build"));
    setTime(t + "/in", QDateTime::fromSecsSinceEpoch(1000));
    const Op upToDate = makeOp(Builder::Copy, 0, 0, "",
                               {{Builder::InFile, (t + "/in").toUtf8()},
                                {Builder::OutFile, (t + "/out").toUtf8()}});
    // Succeeds only in the build folder, which is a different one from the source folder passed to
    // start.
    const Op inBuildDir = shellOp("test \"$(pwd)\" = \"" + t.toUtf8() + "/build\"", 1);
    Builder builder(1, true, false);
    Recorder recorder(&builder);
    const QProcessEnvironment env = fixtureEnv();
    // Both resets are needed before each start: the list, because whole runs are compared, and the
    // count, because wait looks at nothing else.
    auto run = [&](const QList<Op> &ops, bool complete) {
        recorder.events.clear();
        recorder.finishedCount = 0;
        builder.start(ops, t, t + "/build", env, complete);
        return recorder.wait();
    };
    // This run ends with its product entered but not announced. Were the name kept, the next
    // command to run would be preceded by "# running stale.product".
    QVERIFY(run({enterOp("stale.product"), upToDate}, true));
    QCOMPARE(recorder.events, QStringList({"started TARN build run 2", "progress 1", "progress 2",
                                           "finished 1"}));
    // A list that misses operations fails before anything runs.
    QVERIFY(run({inBuildDir}, false));
    QCOMPARE(recorder.events, QStringList({"started TARN build run 1", "finished 0"}));
    QVERIFY(run({inBuildDir}, true));
    // The script is the second parameter, after the "-c" that shellOp puts first. Coming right
    // after a failed run, this one must finish with 1.
    QCOMPARE(recorder.events,
             QStringList({"started TARN build run 1", "progress 1",
                          "command    /bin/sh -c " + QString::fromUtf8(inBuildDir.params.at(1).value),
                          "result 1 ", "finished 1"}));
}

void tst_TarnBuilder::jobCountZero()
{
    // Zero and negative counts mean one runner per processor as Qt reports it, and at least one.
    QCOMPARE(Builder(0, true, false).runnerCount(), qMax(1, QThread::idealThreadCount()));
    QCOMPARE(Builder(-3, true, false).runnerCount(), qMax(1, QThread::idealThreadCount()));
    QCOMPARE(Builder(3, true, false).runnerCount(), 3);
}

// Qt ends the process when a running thread is destroyed.
void tst_TarnBuilder::destroyWhileRunning()
{
    const QByteArray slow = (m_fixtureBin + "/slow").toUtf8();
    // Held by pointer so that the test can destroy the builder at a chosen moment, while the
    // recorder and the event loop go on.
    auto builder = std::make_unique<Builder>(2, true, false);
    Recorder recorder(builder.get());
    builder->start({makeOp(Builder::Compile, 0, 0, slow,
                           {{Builder::CompilerFlag, "a"}, {Builder::CompilerFlag, "0.2"}}, 1),
                    makeOp(Builder::Compile, 0, 0, slow,
                           {{Builder::CompilerFlag, "b"}, {Builder::CompilerFlag, "0.2"}}, 1)},
                   QString(), m_dir.path(), fixtureEnv());
    // Once both commands are reported, both runners have been given a tool that sleeps 0.2
    // seconds, so the destructor has to deal with running threads.
    QVERIFY(QTest::qWaitFor([&] { return recorder.matching("command").size() == 2; }, 10000));
    builder.reset();
    QTest::qWait(50);
}

// A static library of three sources, a shared one of two and two programs
// using both, all including one header, built with the real tool chain.
void tst_TarnBuilder::gccEndToEnd()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("ar").isEmpty(), "ar");
    const QString t = m_dir.path() + "/e2e";
    const QByteArray d = t.toUtf8();
    QVERIFY(writeFile(t + "/src/common.h", "int s1(); int s2(); int s3(); int d1(); int d2();\n"));
    // Each function returns the digit in its name, so the programs print sums that show what was
    // linked: p1 gives 1 + 2 + 3 + 1 = 7 and p2 gives 3 + 2 = 5.
    for (const char *name : {"s1", "s2", "s3", "d1", "d2"}) {
        QVERIFY(writeFile(t + "/src/" + name + ".cpp",
                          QByteArray("#include \"common.h\"\nint ") + name + "() { return "
                              + QByteArray(name).right(1) + "; }\n"));
    }
    QVERIFY(writeFile(t + "/src/p1.cpp", "#include \"common.h\"\n#include <cstdio>\n"
                                         "int main() { std::printf(\"p1 %d\\n\", s1() + s2() + s3() + d1()); }\n"));
    QVERIFY(writeFile(t + "/src/p2.cpp", "#include \"common.h\"\n#include <cstdio>\n"
                                         "int main() { std::printf(\"p2 %d\\n\", s3() + d2()); }\n"));
    QDir().mkpath(t + "/out");
    const QDateTime now = QDateTime::currentDateTime();
    // The sources are dated 100 seconds back so that whatever the first build creates is clearly
    // newer, even though times are compared by whole seconds.
    for (const QString &file : QDir(t + "/src").entryList(QDir::Files))
        setTime(t + "/src/" + file, now.addSecs(-100));

    using B = Builder;
    auto compile = [&](const char *name, int group, bool pic) {
        QList<QPair<int, QByteArray>> params{{B::CompilerFlag, "-O0"},
                                             {B::Define, "NAME=\\\"" + QByteArray(name) + "\\\""},
                                             {B::IncludeDir, d + "/src"},
                                             {B::InFile, d + "/src/" + name + ".cpp"},
                                             {B::OutFile, d + "/out/" + name + ".o"}};
        // The objects of the shared library need position-independent code, the others do not.
        if (pic)
            params.prepend({B::CompilerFlag, "-fPIC"});
        return makeOp(B::Compile, B::Gcc, B::Linux, "g++", params, group);
    };
    auto link = [&](const char *name, int group) {
        // The libraries are given as input files so that isOutdated looks at them and a new
        // library relinks the programs. The rpath lets the finished program find libdyn.so in the
        // output folder when it runs.
        return makeOp(B::LinkExecutable, B::Gcc, B::Linux, "g++",
                      {{B::LinkerFlag, "-Wl,-rpath," + d + "/out"},
                       {B::InFile, d + "/out/" + name + ".o"},
                       {B::InFile, d + "/out/libstat.a"},
                       {B::InFile, d + "/out/libdyn.so"},
                       {B::OutFile, d + "/out/" + name}},
                      group);
    };
    // Each link has a group number of its own after that of its compiles, so its objects are
    // complete when it starts. The compiles inside one group may run in parallel.
    const QList<Op> ops{
        enterOp("stat"), compile("s1", 1, false), compile("s2", 1, false),
        compile("s3", 1, false),
        makeOp(B::LinkStaticLibrary, B::Gcc, B::Linux, "ar",
               {{B::InFile, d + "/out/s1.o"}, {B::InFile, d + "/out/s2.o"},
                {B::InFile, d + "/out/s3.o"}, {B::OutFile, d + "/out/libstat.a"}}, 2),
        enterOp("dyn"), compile("d1", 3, true), compile("d2", 3, true),
        makeOp(B::LinkSharedLibrary, B::Gcc, B::Linux, "g++",
               {{B::InFile, d + "/out/d1.o"}, {B::InFile, d + "/out/d2.o"},
                {B::OutFile, d + "/out/libdyn.so"}}, 4),
        enterOp("p1"), compile("p1", 5, false), link("p1", 6),
        enterOp("p2"), compile("p2", 7, false), link("p2", 8)};

    Builder builder(4, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, ops, recorder));
    QCOMPARE(recorder.matching("result 0"), QStringList());
    QCOMPARE(recorder.events.last(), QString("finished 1"));
    QCOMPARE(recorder.matching("command    # running").size(), 4);
    QCOMPARE(runProcess(t, t + "/out/p1", {}).out, QByteArray("p1 7\n"));
    QCOMPARE(runProcess(t, t + "/out/p2", {}).out, QByteArray("p2 5\n"));

    // Nothing to do on a second build.
    recorder.events.clear();
    recorder.finishedCount = 0;
    QVERIFY(runOps(builder, ops, recorder));
    QCOMPARE(recorder.matching("command"), QStringList());
    QCOMPARE(recorder.events.last(), QString("finished 1"));

    // A touched source recompiles, and relinks what depends on it only.
    for (const QString &file : QDir(t + "/out").entryList(QDir::Files))
        setTime(t + "/out/" + file, now.addSecs(-50));
    // The outputs now all share one time, 50 seconds back, which counts as up to date among
    // themselves. s2.cpp at 20 seconds back is newer than s2.o; the rebuilt s2.o is then newer
    // than the library, and the library newer than both programs.
    setTime(t + "/src/s2.cpp", now.addSecs(-20));
    recorder.events.clear();
    recorder.finishedCount = 0;
    QVERIFY(runOps(builder, ops, recorder));
    QStringList commands;
    for (const QString &command : recorder.matching("command    ")) {
        // Shortens each command to its tool and the file name at its end. Compiles end with the
        // source, ar with its last input and links with the output; "# running stat" becomes "#
        // stat".
        const QStringList words = command.split(' ', Qt::SkipEmptyParts);
        commands.append(words.at(1) + ' ' + words.last().section('/', -1));
    }
    // Nothing of the shared library appears, and p1 and p2 are linked again without being
    // compiled.
    QCOMPARE(commands, QStringList({"# stat", "g++ s2.cpp", "ar s3.o", "# p1",
                                    "g++ p1", "# p2", "g++ p2"}));

    // A syntax error fails with the compiler's lines; nothing starts after it.
    QVERIFY(writeFile(t + "/src/d1.cpp", "int d1() { return }\n"));
    recorder.events.clear();
    recorder.finishedCount = 0;
    QVERIFY(runOps(builder, ops, recorder));
    const QStringList failed = recorder.matching("result 0");
    QCOMPARE(failed.size(), 1);
    // Looks for "error:" only, as the rest of the text differs between compiler versions.
    QVERIFY2(failed.first().contains("error:"), qPrintable(failed.first()));
    const int failedAt = recorder.events.indexOf(failed.first());
    QCOMPARE(recorder.indexOf("command", failedAt), -1);
    QCOMPARE(recorder.events.last(), QString("finished 0"));
}

// The Windows link goes through a response file; inputs below a folder with a
// blank (and a character the shell would expand) reach gcc whole.
void tst_TarnBuilder::responseFileWithBlanksLinks()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    // $HOME is part of the folder's name here and must not be expanded, neither when the commands
    // are run nor when gcc reads the response file.
    const QString t = m_dir.path() + "/rsp blank $HOME";
    const QByteArray d = t.toUtf8();
    QVERIFY(writeFile(t + "/main one.c", "#include <stdio.h>\nint two(void);\n"
                                         "int main(void) { printf(\"%d\\n\", two()); return 0; }\n"));
    QVERIFY(writeFile(t + "/two.c", "int two(void) { return 2; }\n"));

    using B = Builder;
    auto compile = [&](const QByteArray &source, const QByteArray &object) {
        return makeOp(B::Compile, B::Gcc, B::Linux, "gcc",
                      {{B::InFile, d + '/' + source}, {B::OutFile, d + '/' + object}}, 1);
    };
    // Win32 is given as the system to force the response file, while the gcc of the host does the
    // work; p.exe is just a file name, and the program is run below.
    const QList<Op> ops{enterOp("p"), compile("main one.c", "main one.o"),
                        compile("two.c", "two.o"),
                        makeOp(B::LinkExecutable, B::Gcc, B::Win32, "gcc",
                               {{B::InFile, d + "/main one.o"}, {B::InFile, d + "/two.o"},
                                {B::OutFile, d + "/p.exe"}}, 2)};
    Builder builder(2, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, ops, recorder));
    QCOMPARE(recorder.matching("result 0"), QStringList());
    QCOMPARE(recorder.events.last(), QString("finished 1"));
    // The blanks are left alone inside the quotes and the $ gets a backslash. gcc removes both
    // when it reads the file, and so finds the real paths.
    QCOMPARE(readFile(t + "/p.rsp"),
             "\"" + QByteArray(d).replace("$", "\\$") + "/main one.o\" \""
                 + QByteArray(d).replace("$", "\\$") + "/two.o\" ");
    QCOMPARE(runProcess(t, t + "/p.exe", {}).out, QByteArray("2\n"));
}

// clang builds a program; moc, rcc and uic run on real inputs.
void tst_TarnBuilder::clangAndQtTools()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("clang").isEmpty(), "clang");
    for (const char *tool : {"moc", "rcc", "uic"})
        VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    const QString t = m_dir.path() + "/qt";
    const QByteArray d = t.toUtf8();
    // GREETING is used as a string, so this compiles only if the define arrives with its quotes:
    // GREETING=\"hello\" has to become GREETING="hello".
    QVERIFY(writeFile(t + "/main.c", "#include <stdio.h>\nint main(void) { puts(GREETING); return 0; }\n"));
    QVERIFY(writeFile(t + "/w.h", "#include <QObject>\nclass W : public QObject { Q_OBJECT };\n"));
    // The empty private header is enough to make the runner add -p and -b; the generated moc file
    // is later searched for its name.
    QVERIFY(writeFile(t + "/w_p.h", "\n"));
    QVERIFY(writeFile(t + "/r.qrc", "<RCC><qresource prefix=\"/\"><file>main.c</file></qresource></RCC>\n"));
    QVERIFY(writeFile(t + "/f.ui", "<ui version=\"4.0\"><class>F</class><widget class=\"QWidget\" name=\"F\"/></ui>\n"));

    using B = Builder;
    // The first four operations do not depend on one another and share a group. The link has the
    // next group because it needs main.o.
    const QList<Op> ops{
        makeOp(B::Compile, B::Clang, B::Linux, "clang",
               {{B::Define, "GREETING=\\\"hello\\\""}, {B::InFile, d + "/main.c"},
                {B::OutFile, d + "/main.o"}}, 1),
        makeOp(B::Moc, 0, 0, "moc", {{B::InFile, d + "/w.h"}, {B::OutFile, d + "/moc_w.cpp"}}, 1),
        makeOp(B::Rcc, 0, 0, "rcc",
               {{B::InFile, d + "/r.qrc"}, {B::OutFile, d + "/qrc_r.cpp"}, {B::RccName, "r"}}, 1),
        makeOp(B::Uic, 0, 0, "uic", {{B::InFile, d + "/f.ui"}, {B::OutFile, d + "/ui_f.h"}}, 1),
        makeOp(B::LinkExecutable, B::Clang, B::Linux, "clang",
               {{B::InFile, d + "/main.o"}, {B::OutFile, d + "/hello"}}, 2)};
    Builder builder(4, true, false);
    Recorder recorder(&builder);
    QVERIFY(runOps(builder, ops, recorder));
    QCOMPARE(recorder.matching("result 0"), QStringList());
    QCOMPARE(recorder.events.last(), QString("finished 1"));
    QVERIFY(recorder.events.contains("command    moc " + t + "/w.h -o " + t + "/moc_w.cpp -p "
                                     + t + " -b w_p.h"));
    QCOMPARE(runProcess(t, t + "/hello", {}).out, QByteArray("hello\n"));
    QVERIFY(readFile(t + "/moc_w.cpp").contains("w_p.h"));
    // rcc builds the name of its initialiser from the -name argument, so this shows that the "r"
    // was passed on.
    QVERIFY(readFile(t + "/qrc_r.cpp").contains("qInitResources_r"));
    QVERIFY(readFile(t + "/ui_f.h").contains("class Ui_F"));
}

// Runs without a GUI but with a QCoreApplication, whose event loop the waits and queued signals
// need. The moc output is included below because the test class with Q_OBJECT is declared in this
// source rather than in a header.
QTEST_GUILESS_MAIN(tst_TarnBuilder)

#include "tst_tarnbuilder.moc"
