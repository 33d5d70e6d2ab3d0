/*
 * Drives the project API from the outside: a test writes small TARN files into a temporary
 * directory, parses them with gcc parameters and checks what the project, its product and module
 * handles, its jobs and the log sink report. Slots ending in `_data` fill a table, and the slot of
 * the same name without the suffix runs once per row. `init()` and `cleanup()` run around each
 * such row, so no files carry over from one row to the next. Within a test the order is fixed:
 * write the files, construct the `Project`, parse, then fetch handles or create jobs.
 */
#include <tarntools/tarnapi.h>
#include <tarntools/tarnjobs.h>

#include <auto/TARN/tarnbackendtest.h>
#include <auto/tarntools/tarntoolstest.h>

#include <QSignalSpy>
#include <QSet>

#include <limits>
#include <memory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarn;
using TarnBackendTest::writeFile;
using TarnToolsTest::gccParams;
using TarnToolsTest::RecordingSink;

extern "C" {
#include <lua.h>
}

namespace {

// Flattens a message so that one string comparison covers text, file and position. The directory
// is dropped because it differs on each run: a warning in the third row of the temporary TARN file
// becomes `careful@TARN:3:12`. A message without a file leaves nothing between `@` and the first
// colon, as in `...@:0:0`.
QString describe(const Message &m)
{
    // Text and file name go into one `arg()` call, so a `%2` inside the message text is not
    // replaced by the file name.
    return QStringLiteral("%1@%2:%3:%4").arg(m.text, QFileInfo(m.file).fileName()).arg(m.row).arg(m.col);
}

} // namespace

// Needed so that `QList<Message>` can be a test data column and be fetched again in
// `formatMessages()`. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(tarn::Message)

class tst_TarnApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void projectFile_data();
    void projectFile();
    void unsupportedKit_data();
    void unsupportedKit();
    void kitReachesEngine_data();
    void kitReachesEngine();
    void jobsTakeTheirTargets();
    void versionNumber_data();
    void versionNumber();
    void toolchainPrefix_data();
    void toolchainPrefix();
    void messagesReachSink();
    void columnsOnEveryLine_data();
    void columnsOnEveryLine();
    void modulesAndProducts();
    void headersBeforeSources();
    void headersOnDisk_data();
    void headersOnDisk();
    void generatedSources();
    void runFileFallback();
    void invalidHandles();
    void formatMessages_data();
    void formatMessages();
    void levelNames();

private:
    // Returns false as soon as one of the two files can't be written, so callers wrap it in
    // `QVERIFY`. It needs the directory that `init()` creates.
    bool writeProject();

    // Owned by the fixture: created in `init()` and deleted in `cleanup()`, so paths built from it
    // are valid for one data row only.
    QTemporaryDir *m_dir = nullptr;
};

void tst_TarnApi::initTestCase()
{
    // Sends the writable standard locations to test directories, so a run neither reads nor
    // changes the user's own settings and caches. It has to happen before the first `Project` is
    // constructed.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnApi::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void tst_TarnApi::cleanup()
{
    // Deleting the object also removes the directory with its contents from disk. The next
    // `init()` assigns the pointer anew.
    delete m_dir;
}

// Writes a root module with an executable and a copy step, and a submodule `lib` with the library
// that the executable depends on. Other tests rely on the layout: `app` is declared in row 2 and
// its closing brace is in row 6, so a line added above or inside that block shifts the positions
// checked in `modulesAndProducts()`. The listed source files are not created, since parsing
// succeeds without them.
bool tst_TarnApi::writeProject()
{
    return writeFile(m_dir->filePath("src/TARN"),
                     "submod lib*\n"
                     "let app! : Executable {\n"
                     "  .sources += [ ./main.cpp ./other.c ]\n"
                     "  .deps += [ lib.core ]\n"
                     "  .name = \"apprun\"\n"
                     "}\n"
                     "let gen : Copy { .sources += ./data.txt }\n")
           && writeFile(m_dir->filePath("src/lib/TARN"),
                        "let core* : Library { .sources += ./core.c .defines += \"CORE=1\" }\n");
}

void tst_TarnApi::projectFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("parses");

    QTest::newRow("file") << "src/TARN" << true;
    // No file of this name is written; the project still has to find `src/TARN`.
    QTest::newRow("file-with-suffix") << "src/TARN.tarn" << true;
    QTest::newRow("directory") << "src" << true;
    // Only the exact upper-case name counts as the project file. This path is taken as a
    // directory, and there is no TARN file in it.
    QTest::newRow("lower-case-is-a-directory") << "src/tarn" << false;
}

void tst_TarnApi::projectFile()
{
    QFETCH(QString, name);
    QFETCH(bool, parses);
    QVERIFY(writeProject());
    Project project(m_dir->filePath(name));
    // Holds for the failing row too: validity says nothing about whether the path can be parsed.
    QVERIFY(project.isValid());
    RecordingSink sink;
    QCOMPARE(project.parse(gccParams(m_dir->filePath("build")), &sink), parses);
    // Whichever spelling was given, the root module reports the real file. A failed parse has to
    // leave at least one error behind.
    if (parses)
        QCOMPARE(project.getRoot().getFsPath(), m_dir->filePath("src/TARN"));
    else
        QVERIFY(!project.getErrors().isEmpty());
}

// Each row spoils one value of an otherwise accepted kit (`gcc`, 1, 1, 64), so the expected error
// can only come from that value. CPU and system 5 are the first numbers past the range 0 to 4 that
// `kitReachesEngine()` uses. Toolchain names are compared with case, so `GCC` is refused.
void tst_TarnApi::unsupportedKit_data()
{
    QTest::addColumn<QString>("toolchain");
    QTest::addColumn<int>("cpu");
    QTest::addColumn<int>("os");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("error");

    QTest::newRow("toolchain") << "icc" << 1 << 1 << 64 << "toolchain not supported: icc";
    QTest::newRow("toolchain-case") << "GCC" << 1 << 1 << 64 << "toolchain not supported: GCC";
    QTest::newRow("architecture") << "gcc" << 5 << 1 << 64
                                  << "toolchain architecture not supported: sh";
    QTest::newRow("os") << "gcc" << 1 << 5 << 64
                        << "toolchain operating system not supported: vxworks";
    QTest::newRow("width-0") << "gcc" << 1 << 1 << 0
                             << "toolchain word width not supported: unknown";
    QTest::newRow("width-8") << "gcc" << 1 << 1 << 8 << "toolchain word width not supported: 8bit";
}

void tst_TarnApi::unsupportedKit()
{
    QFETCH(QString, toolchain);
    QFETCH(int, cpu);
    QFETCH(int, os);
    QFETCH(int, width);
    QFETCH(QString, error);
    QVERIFY(writeProject());
    Project project(m_dir->filePath("src"));
    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    p.toolchain = toolchain;
    p.cpu = cpu;
    p.os = os;
    p.wordWidth = quint8(width);
    RecordingSink sink;
    QVERIFY(!project.parse(p, &sink));
    // Exactly one error: the parse stops at the kit and adds no follow-up errors from the project
    // files, which are correct here.
    QCOMPARE(project.getErrors().size(), 1);
    // The error concerns the kit and not a place in a file, so file, row and column stay empty or
    // zero.
    QCOMPARE(describe(project.getErrors().first()), error + "@:0:0");
    QVERIFY(sink.lines.isEmpty()); // recorded, not sent
    QVERIFY(!project.getRoot().isValid());
}

// Covers the numbers 0 to 4 for CPU and system together with the word widths from 16 to 128. The
// mode is compared with case: `debug` gives a debug build, while `Debug` ends up as `optimized`,
// just as `release` does.
void tst_TarnApi::kitReachesEngine_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("cpu");
    QTest::addColumn<int>("os");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArrayList>("seen"); // build mode, cpu, os, word size

    QTest::newRow("debug") << "debug" << 0 << 0 << 16
                           << QByteArrayList({"debug", "arm", "freebsd", "16"});
    QTest::newRow("capital-debug") << "Debug" << 1 << 1 << 32
                                   << QByteArrayList({"optimized", "x86", "linux", "32"});
    QTest::newRow("release") << "release" << 2 << 2 << 64
                             << QByteArrayList({"optimized", "ia64", "macos", "64"});
    QTest::newRow("mips-unix") << "debug" << 3 << 3 << 128
                               << QByteArrayList({"debug", "mips", "unix", "128"});
    QTest::newRow("ppc-win32") << "debug" << 4 << 4 << 64
                               << QByteArrayList({"debug", "ppc", "win32", "64"});
}

// The kit's values reach the engine's presets for host and target alike.
void tst_TarnApi::kitReachesEngine()
{
    QFETCH(QString, mode);
    QFETCH(int, cpu);
    QFETCH(int, os);
    QFETCH(int, width);
    QFETCH(QByteArrayList, seen);
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), "let app! : Executable { .sources += ./m.c }\n"));
    Project project(m_dir->filePath("src"));
    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    p.buildMode = mode;
    p.cpu = cpu;
    p.os = os;
    // The table column is an `int` because that is simple to fetch; the largest width used, 128,
    // still fits the eight bits of the parameter.
    p.wordWidth = quint8(width);
    RecordingSink sink;
    QVERIFY2(project.parse(p, &sink), qPrintable(tarn::formatMessages(project.getErrors())));
    Engine *engine = project.engine();
    lua_State *L = engine->luaState();
    // The leading `#` can't be part of a Lua identifier, so a script can't reach this global by a
    // plain name. Here it is looked up by its string key.
    lua_getglobal(L, "#build_mode");
    // The text is copied into a `QByteArray` while the value is still on the Lua stack; the
    // pointer from `lua_tostring` may not be used after the pop.
    QCOMPARE(QByteArray(lua_tostring(L, -1)), seen.at(0));
    lua_pop(L, 1);
    const int globals = engine->getGlobals();
    for (const QByteArray &prefix : {QByteArray("host_"), QByteArray("target_")}) {
        QCOMPARE(engine->getString(globals, prefix + "cpu"), seen.at(1));
        QCOMPARE(engine->getString(globals, prefix + "os"), seen.at(2));
        QCOMPARE(engine->getString(globals, prefix + "wordsize"), seen.at(3));
        // The same number in each row, because the rows override only mode, CPU, system and width,
        // and the version stays as `gccParams` sets it.
        QCOMPARE(engine->getInteger(globals, prefix + "toolchain_ver"), 1202);
    }
}

// A build job starts with the errors of its own planning only; a clean job
// takes the targets of the last parse.
void tst_TarnApi::jobsTakeTheirTargets()
{
    QVERIFY(writeProject());
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    // Restricts the parse to one product. The clean job at the end has to follow this choice,
    // although it is given no targets itself.
    p.targets = {"lib.core"};
    QVERIFY(project.parse(p, &sink));
    // An invalid handle among the products makes planning fail. The error is kept in the job,
    // which is still returned, and the unique pointer owns it because no parent is passed.
    std::unique_ptr<BuildJob> failed(project.createBuildJob({Product()}, {}, nullptr));
    QVERIFY(!failed->errors.isEmpty());
    // The second job is planned from the parsed targets and must start with an empty error list,
    // in spite of the failure just before. The project's own list must stay empty as well.
    std::unique_ptr<BuildJob> job(project.createBuildJob({}, nullptr));
    QVERIFY(job->errors.isEmpty());
    QVERIFY(project.getErrors().isEmpty());
    QStringList outputs;
    for (const Builder::Operation &op : job->operations()) {
        // Entries that only announce a product make no file, so they are left out of the expected
        // outputs.
        if (op.op != Builder::TN_EnteringProduct)
            outputs.append(QString::fromUtf8(op.getOutFile()));
    }
    std::unique_ptr<CleanJob> clean(project.createCleanJob(nullptr));
    // Compares the order as well as the names: the clean job lists files in the order in which the
    // build would make them.
    QCOMPARE(clean->files, outputs);
    QCOMPARE(clean->files.size(), 2); // the object and the archive of lib.core
    for (const QString &file : qAsConst(clean->files))
        QVERIFY2(file.startsWith(m_dir->filePath("build/lib/")), qPrintable(file));

    // Planned, the products name what they make.
    const QList<Product> products = project.getProducts(0, false);
    // All three products are listed although only `lib.core` was a target, because the second
    // argument is false. The order is `lib.core`, `app`, `gen`, which the indexes below rely on.
    QCOMPARE(products.size(), 3);
    const Product core = products.at(0);
    // Filled in only because a build job has been planned; `runFileFallback()` shows the same call
    // returning an empty string without one.
    QVERIFY(!core.getRunFile(false).isEmpty());
    QCOMPARE(core.getArtifacts(), QList<Product::Artifact>({{core.getRunFile(false), 1}}));
    QVERIFY(core.isCompiled());
    QCOMPARE(products.at(2).getDesig(), QStringLiteral("gen"));
    QVERIFY(!products.at(2).isCompiled()); // a Copy is a product, not a compiled one
}

// The parts are read as digits in base 100: `4.8.1` gives 4 * 10000 + 8 * 100 + 1 = 40801. A part
// that is empty or not a number counts as 0 but keeps its place, so `4..1` gives 40001.
void tst_TarnApi::versionNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    QTest::newRow("two-parts") << "19.29" << 1929;
    QTest::newRow("three-parts") << "4.8.1" << 40801;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not-a-number") << "x.5" << 5;
    QTest::newRow("empty-part-kept") << "4..1" << 40001;
    // A part above 99 runs over into the places before it: 19000000 + 290000 + 30133 * 100 + 0 =
    // 22303300.
    QTest::newRow("four-parts") << "19.29.30133.0" << 22303300;
    // More than an int holds: the largest one, not what the conversion makes of it.
    QTest::newRow("six-parts") << "1.2.3.4.5.6" << std::numeric_limits<int>::max();
}

void tst_TarnApi::versionNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(Project::versionNumber(text), number);
}

// The prefix is what stands before the compiler's name, including the last hyphen; a version such
// as `-12` and the suffix `.exe` are ignored. Toolchain `gcc` covers both `gcc` and `g++`. The
// `clang++` rows matter because that name ends in `g++`: matching on this alone would yield the
// prefix `clan`.
void tst_TarnApi::toolchainPrefix_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("toolchain");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("g++") << "g++" << "gcc" << "";
    QTest::newRow("gcc-versioned") << "gcc-12" << "gcc" << "";
    QTest::newRow("cross-versioned") << "x86_64-linux-gnu-g++-12" << "gcc" << "x86_64-linux-gnu-";
    QTest::newRow("mingw-exe") << "x86_64-w64-mingw32-gcc.exe" << "gcc" << "x86_64-w64-mingw32-";
    QTest::newRow("clang++-versioned") << "clang++-14" << "clang" << "";
    QTest::newRow("clang++-exe") << "clang++.exe" << "clang" << "";
    QTest::newRow("clang-exe") << "clang.exe" << "clang" << "";
    QTest::newRow("cl-exe") << "cl.exe" << "msvc" << "";
}

void tst_TarnApi::toolchainPrefix()
{
    QFETCH(QString, file);
    QFETCH(QString, toolchain);
    QFETCH(QString, prefix);
    QCOMPARE(Project::toolchainPrefix(file, toolchain), prefix);
}

void tst_TarnApi::messagesReachSink()
{
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "message(\"hello\")\n"
                      "\n"
                      "    warning(\"careful\")\n"
                      "let app! : Executable { .sources += ./m.c }\n"));
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    // The number before the bar is the level, 2 for info and 0 for an error. Info text carries no
    // prefix, unlike errors further down.
    QVERIFY2(sink.lines.contains("2|hello"), qPrintable(sink.lines.join('\n')));
    QCOMPARE(sink.tasks.size(), 1);
    // The column is that of the opening parenthesis: four spaces and the seven letters of
    // `warning` put it at 12. The warning arrives as a message with a position and doesn't count
    // as an error of the project.
    QCOMPARE(describe(sink.tasks.first()), QStringLiteral("careful@TARN:3:12"));
    QVERIFY(project.getErrors().isEmpty());

    // A sink that takes warnings but not info.
    sink.tasks.clear();
    sink.lines.clear();
    sink.level = ILogSink::Warning;
    // The same `Project` can be parsed repeatedly, and its warnings are reported again each time.
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    QCOMPARE(sink.tasks.size(), 1);
    QVERIFY2(!sink.lines.contains("2|hello"), qPrintable(sink.lines.join('\n')));
    sink.level = ILogSink::Info;

    // Errors go to the list and to the sink with their prefix; a quieter sink
    // gets neither warnings nor info.
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "warning(\"careful\")\nmessage(\"hello\")\nerror(\"broken\")\n"));
    sink.tasks.clear();
    sink.lines.clear();
    sink.level = ILogSink::Error;
    QVERIFY(!project.parse(gccParams(m_dir->filePath("build")), &sink));
    // The `warning` call runs before the failing `error` call, so an empty list shows that the
    // level filtered it, not that the script stopped early.
    QVERIFY(sink.tasks.isEmpty());
    QVERIFY(!project.getErrors().isEmpty());
    QCOMPARE(describe(project.getErrors().first()), QStringLiteral("broken@TARN:3:6"));
    // Without this check the loop below would pass on an empty list.
    QVERIFY(!sink.lines.isEmpty());
    for (const QString &line : qAsConst(sink.lines))
        QVERIFY2(line.startsWith("0|ERROR: "), qPrintable(line));
}

// Rows and columns count from 1. A declaration is placed at its name, so `let app!` gives column
// 5, or 7 when indented by two. The calls are placed at their opening parenthesis: 8 for
// `warning(` and 6 for `error(`. Eleven newlines in front move the text to row 12 and must leave
// the column alone.
void tst_TarnApi::columnsOnEveryLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("what"); // declaration, warning or error
    QTest::addColumn<QString>("place"); // "row:column", both from 1

    const QByteArray app = "let app! : Executable { .sources += ./m.c }\n";
    QTest::newRow("declaration-first-line") << app << "declaration" << "1:5";
    QTest::newRow("declaration-line-12") << QByteArray(11, '\n') + app << "declaration" << "12:5";
    QTest::newRow("declaration-indented") << "\n  " + app << "declaration" << "2:7";
    QTest::newRow("warning-first-line") << "warning(\"w\")\n" + app << "warning" << "1:8";
    QTest::newRow("warning-line-2") << "\n  warning(\"w\")\n" + app << "warning" << "2:10";
    QTest::newRow("error-first-line") << QByteArray("error(\"e\")\n") << "error" << "1:6";
    QTest::newRow("error-line-12") << QByteArray(11, '\n') + "error(\"e\")\n" << "error"
                                   << "12:6";
}

// The same character gets the same column whichever line it is on.
void tst_TarnApi::columnsOnEveryLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, what);
    QFETCH(QString, place);
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), text));
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    const bool parsed = project.parse(gccParams(m_dir->filePath("build")), &sink);
    // Only the `error` rows make the parse fail; a warning does not.
    QCOMPARE(parsed, what != "error");
    SourceLoc loc;
    // Each kind reports its position through another route: a declaration through the product
    // handle, a warning through the sink, an error through the project's list. The size checks
    // guard the calls to `first()`.
    if (what == "declaration") {
        QCOMPARE(project.getProducts(0, false).size(), 1);
        loc = project.getProducts(0, false).first().getLoc();
    } else {
        const QList<Message> messages = what == "warning" ? sink.tasks : project.getErrors();
        QCOMPARE(messages.size(), 1);
        loc = messages.first().getLoc();
    }
    QCOMPARE(loc.file, m_dir->filePath("src/TARN"));
    QCOMPARE(QStringLiteral("%1:%2").arg(loc.row).arg(loc.col), place);
}

void tst_TarnApi::modulesAndProducts()
{
    QVERIFY(writeProject());
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    const Module root = project.getRoot();
    QCOMPARE(root.getSubs().size(), 1);
    QCOMPARE(root.getSubs().first().getName(), QStringLiteral("lib"));
    QCOMPARE(project.getAllModuleFiles(),
             QSet<QString>({m_dir->filePath("src/TARN"), m_dir->filePath("src/lib/TARN")}));

    // The deepest modules' products first.
    QStringList desigs;
    for (const Product &product : project.getProducts(0, false))
        desigs.append(product.getDesig());
    QCOMPARE(desigs, QStringList({"lib.core", "app", "gen"}));
    // The first argument selects by kind: 0 gives all three products, 1 only the executable, 2 two
    // of them.
    QCOMPARE(project.getProducts(1, false).size(), 1);
    QCOMPARE(project.getProducts(2, false).size(), 2);

    const Product app = project.getProducts(1, false).first();
    QVERIFY(app.isActive());
    QVERIFY(app.isCompiled());
    // With true the name set by `.name` is used, with false the name from the declaration.
    QCOMPARE(app.getExecutableName(true), QStringLiteral("apprun"));
    QCOMPARE(app.getExecutableName(false), QStringLiteral("app"));
    const SourceLoc loc = app.getLoc();
    QCOMPARE(loc.file, m_dir->filePath("src/TARN"));
    QCOMPARE(loc.row, 2);
    QVERIFY(loc.col >= 1);
    const SourceLoc block = app.getSourcesLoc();
    QCOMPARE(block.file, m_dir->filePath("src/TARN"));
    // The position for sources is the closing brace of the block, whereas `getSourcesStart()`
    // gives the opening one in row 2.
    QCOMPARE(block.row, 6);
    const SourceLoc start = app.getSourcesStart();
    QCOMPARE(start.file, block.file);
    QCOMPARE(start.row, 2);
    QCOMPARE(start.col, 23); // the "{" of "let app! : Executable {"

    const Product core = project.getProducts(0, false).first();
    // Index 2 holds the defines, here the one from the `.defines` of `core`.
    QCOMPARE(core.getIncludePaths()[2], QStringList("CORE=1"));
    QCOMPARE(core.getIncludePaths()[0], QStringList());
    QCOMPARE(core.getProperties(), QVariantMap());

    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    p.targets = {"lib.core"};
    QVERIFY2(project.parse(p, &sink), qPrintable(tarn::formatMessages(project.getErrors())));
    // With true as second argument only products selected by the targets remain. The handles are
    // fetched anew here, after the second parse.
    QCOMPARE(project.getProducts(0, true).size(), 1);
    QCOMPARE(project.getProducts(0, true).first().getDesig(), QStringLiteral("lib.core"));
}

void tst_TarnApi::headersBeforeSources()
{
    QVERIFY(writeProject());
    // `main.hh` is the odd one out: a source takes one header of its base name plus a `_p` one,
    // and `main.h` comes first. So `main.hh` must be missing from the list below.
    for (const char *name : {"main.h", "main_p.h", "main.hh", "other.hpp"})
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("src/") + name), ""));
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    const Product app = project.getProducts(1, false).first();
    const QString src = m_dir->filePath("src") + '/';
    QCOMPARE(app.getSources(false, false), QStringList({src + "main.cpp", src + "other.c"}));
    // The headers of all sources come first, followed by the sources in their declared order.
    QCOMPARE(app.getSources(true, false),
             QStringList({src + "main.h", src + "main_p.h", src + "other.hpp", src + "main.cpp",
                          src + "other.c"}));
}

void tst_TarnApi::headersOnDisk_data()
{
    QTest::addColumn<QStringList>("onDisk"); // below src; "link->target" is a symbolic link
    QTest::addColumn<QStringList>("headers"); // below src, in the order given

    QTest::newRow("none") << QStringList() << QStringList();
    // A link whose target is missing doesn't count as a header, so the search goes on to the next
    // suffix and finds `main.hh`.
    QTest::newRow("broken-link-passed-over") << QStringList({"main.h->nowhere.h", "main.hh"})
                                             << QStringList({"main.hh"});
    QTest::newRow("link-to-a-header") << QStringList({"real.h", "main.hpp->real.h"})
                                      << QStringList({"main.hpp"});
    QTest::newRow("private-only") << QStringList({"main_p.h"}) << QStringList({"main_p.h"});
    QTest::newRow("suffix-case-differs") << QStringList({"main.H", "sub/one.HH"})
                                         << QStringList();
    // `sub/main.h` is not taken, because `main.cpp` lies one folder higher and only headers beside
    // their source count.
    QTest::newRow("per-folder") << QStringList({"main.hxx", "sub/one.h", "sub/main.h"})
                                << QStringList({"main.hxx", "sub/one.h"});
    // For `.hidden.c` the base name is `.hidden`, leading dot included. Cutting at the first dot
    // would leave an empty name.
    QTest::newRow("hidden-name") << QStringList({"sub/.hidden.h"})
                                 << QStringList({"sub/.hidden.h"});
}

// Headers are the files beside a C or C++ source with its base name, also in
// a folder that does not exist or holds nothing else.
void tst_TarnApi::headersOnDisk()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, headers);
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let app! : Executable {\n"
                      "  .sources += [ ./main.cpp ./sub/one.c ./sub/.hidden.c ./gone/two.cc ]\n"
                      "}\n"));
    const QString src = m_dir->filePath("src") + '/';
    QVERIFY(QDir().mkpath(src + "sub"));
    for (const QString &entry : onDisk) {
        const QStringList link = entry.split("->");
        // The link target is stored as written and resolves relative to the folder of the link, so
        // `real.h` means `src/real.h`.
        if (link.size() == 2)
            QVERIFY(QFile::link(link.at(1), src + link.at(0)));
        else
            QVERIFY(writeFile(src + entry, ""));
    }
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    const Product app = project.getProducts(1, false).first();
    QStringList expected;
    for (const QString &header : qAsConst(headers))
        expected.append(src + header);
    // The sources are taken from the product itself, so this test judges only the headers and
    // their place in front. `gone/two.cc` contributes no header, since its folder is never
    // created.
    expected += app.getSources(false, false);
    QCOMPARE(app.getSources(true, false), expected);
}

// The cheap answer agrees with comparing the two source lists, before and
// after a build job has planned the build.
void tst_TarnApi::generatedSources()
{
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let gen : Copy { .sources += ./x.cpp }\n"
                      "let app! : Executable { .sources += ./main.cpp .deps += [ gen ] }\n"));
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY2(project.parse(gccParams(m_dir->filePath("build")), &sink),
             qPrintable(tarn::formatMessages(project.getErrors())));
    // Fetches the products on each call, so the second call sees the state after planning. The
    // size check is needed because `all_of` is true for an empty list. Only the agreement of both
    // answers is checked, not which value they have.
    const auto agree = [&project] {
        const QList<Product> products = project.getProducts(0, false);
        return products.size() == 2
               && std::all_of(products.begin(), products.end(), [](const Product &product) {
                      return product.hasGeneratedSources()
                             == (product.getSources(false, true)
                                 != product.getSources(false, false));
                  });
    };
    QVERIFY(agree());
    std::unique_ptr<BuildJob> job(project.createBuildJob(Project::BuildOptions(), nullptr));
    QVERIFY(job);
    QVERIFY(agree());
}

void tst_TarnApi::runFileFallback()
{
    QVERIFY(writeProject());
    Project project(m_dir->filePath("src"));
    RecordingSink sink;
    QVERIFY(project.parse(gccParams(m_dir->filePath("build")), &sink));
    const Product core = project.getProducts(0, false).first();
    QCOMPARE(core.getRunFile(false), QString()); // not visited: no output path
    QCOMPARE(core.getArtifacts(), QList<Product::Artifact>());
    // Without a planned build, true asks for a path derived from the build directory, the module
    // and the product name. It is cleaned first so that redundant separators or dots don't matter.
    QCOMPARE(QDir::cleanPath(core.getRunFile(true)), m_dir->filePath("build") + "/lib/core");
    QCOMPARE(project.targetExecutable(core, {}), core.getRunFile(true));
}

// Default-constructed handles must answer with empty values rather than fail. Row 0 stands for "no
// position", as real rows start at 1.
void tst_TarnApi::invalidHandles()
{
    const Product product;
    const Module module;
    QVERIFY(!product.isValid());
    QCOMPARE(product.getName(), QString());
    QCOMPARE(product.getDesig(), QString());
    QCOMPARE(product.getSources(true, true), QStringList());
    QVERIFY(!product.hasGeneratedSources());
    QCOMPARE(product.getRunFile(true), QString());
    QCOMPARE(product.getLoc().row, 0);
    QCOMPARE(product.getSourcesStart().row, 0);
    QVERIFY(product.getSourcesStart().file.isEmpty());
    QVERIFY(!product.isActive());
    QVERIFY(!module.isValid());
    QCOMPARE(module.getSubs().size(), 0);
    QCOMPARE(module.getProducts(true).size(), 0);

    // Before a parse the project has no root, and the jobs are empty.
    Project project(m_dir->filePath("nowhere"));
    QVERIFY(!project.getRoot().isValid());
    QCOMPARE(project.getProducts(0, false).size(), 0);
    std::unique_ptr<BuildJob> job(project.createBuildJob(Project::BuildOptions(), nullptr));
    // Without a root a job is still returned, with no operations, so callers get an object and not
    // null.
    QVERIFY(job);
    QCOMPARE(job->operations().size(), 0);
    // Neither the project nor the job may create the directory they were pointed at.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("nowhere")));
}

void tst_TarnApi::formatMessages_data()
{
    QTest::addColumn<QList<Message>>("messages");
    QTest::addColumn<QString>("text");

    // Without a file the position is dropped too, although row 3 and column 4 are set.
    QTest::newRow("no-file") << QList<Message>{{"plain", {}, 3, 4}} << "plain";
    QTest::newRow("row-and-column") << QList<Message>{{"bad", "/p/TARN", 12, 5}}
                                    << "/p/TARN:12:5 bad";
    // The file string may already end in the row, or in row and column; what is there is not
    // appended twice. A row or column of 0 is left out.
    QTest::newRow("row-already-there") << QList<Message>{{"bad", "/p/TARN:12", 12, 0}}
                                       << "/p/TARN:12 bad";
    QTest::newRow("both-already-there") << QList<Message>{{"bad", "/p/TARN:12:5", 12, 5}}
                                        << "/p/TARN:12:5 bad";
    // Messages are joined by a newline, with none after the last.
    QTest::newRow("two-lines") << QList<Message>{{"a", "/f", 0, 0}, {"b", {}, 0, 0}}
                               << "/f a\nb";
}

void tst_TarnApi::formatMessages()
{
    QFETCH(QList<Message>, messages);
    QFETCH(QString, text);
    QCOMPARE(tarn::formatMessages(messages), text);
}

void tst_TarnApi::levelNames()
{
    QCOMPARE(ILogSink::levelPrefix(ILogSink::Error), QStringLiteral("ERROR: "));
    QCOMPARE(ILogSink::levelPrefix(ILogSink::Warning), QStringLiteral("WARNING: "));
    QCOMPARE(ILogSink::levelPrefix(ILogSink::Info), QString());
    QCOMPARE(ILogSink::levelName(ILogSink::Trace), QStringLiteral("trace"));
    // A number outside the known levels gives an empty name.
    QCOMPARE(ILogSink::levelName(5), QString());
    // The default level lets info through, which the first parse in `messagesReachSink()` relies
    // on. The cast gives both sides of the comparison the same type.
    QCOMPARE(RecordingSink().level, int(ILogSink::Info));
}

// Runs the tests with a `QCoreApplication`, so no display is needed. The moc output is included
// below because the `Q_OBJECT` class is defined in a source file.
QTEST_GUILESS_MAIN(tst_TarnApi)

#include "tst_tarnapi.moc"
