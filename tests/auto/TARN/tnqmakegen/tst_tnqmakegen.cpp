/*
 * Tests the qmake generator by compiling small projects and comparing what it writes, prints or
 * reports. Most tests go through generate, which compiles a project in a new Lua state, lets a
 * setup chunk change the built-in settings or instances, and then selects the default products and
 * writes the qmake files. The results are compared with golden trees, expected errors or the
 * library list of a program. The last test runs the real interpreter, qmake and make one after the
 * other, and then the built program. Sources and build folders lie in temporary folders, so the
 * test data stays unchanged.
 */
#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnqmakegen.h>

#include <lauxlib.h>
#include <lualib.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../tarnbackendtest.h"

#include <testlib/capturefd.h>
#include <testlib/goldenfile.h>
#include <testlib/requiretool.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestLib::CaptureFd;

namespace {

// Copies files, hidden ones included, and creates the folders they need; empty folders are not
// carried over. It stops at the first failure, and since QFile::copy doesn't overwrite, a target
// that already exists counts as one.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below from is kept: for from = /d/libs the file /d/libs/sub/shared.c goes to
        // sub/shared.c below to.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// Compiles the project in src and generates into build; the setup chunk runs
// in between with the globals as G. Returns the Lua error or an empty text.
QByteArray generate(const QString &src, const QString &build, const QByteArray &setup,
                    QByteArray *output, const QByteArray &after = QByteArray(),
                    QByteArray *afterResult = nullptr)
{
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    lua_pushcfunction(L, tn_openLib);
    lua_pushliteral(L, "TARN");
    lua_call(L, 1, 0);
    // Makes the two C functions callable by name from the chunk that generates, so the tests don't
    // go through TARN.generate.
    lua_register(L, "selectProducts", tn_selectProducts);
    lua_register(L, "genQmake", tn_genQmake);
    lua_pushstring(L, src.toUtf8().constData());
    lua_setglobal(L, "src");
    lua_pushstring(L, build.toUtf8().constData());
    lua_setglobal(L, "build");

    QByteArray error;
    // What the parser prints is caught separately and dropped, so output gets the generator's text
    // alone.
    CaptureFd parserOut(stdout);
    // The setup text belongs to the same chunk, after the compile step. It can thus override
    // settings such as G.target_os before the generator reads them, and an error in it is returned
    // like a compile error.
    const QByteArray compile = "root = TARN.compile(src, build)\n"
                               "G = require('builtins')['#inst']\n" + setup;
    if (luaL_dostring(L, compile.constData()) != 0)
        error = lua_tostring(L, -1);
    parserOut.finish();
    if (error.isEmpty()) {
        CaptureFd genOut(stdout);
        // Passing nil for the designators selects the default products of the root module.
        const char gen[] = "selected = selectProducts(root, nil, require 'builtins')\n"
                           "genQmake(root, selected)";
        // A Lua error can be a value other than a string, for which lua_tostring would give null.
        if (luaL_dostring(L, gen) != 0)
            error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        *output = genOut.finish();
    }
    // Runs after a successful generation in the same state, where the chunk can still read the
    // globals root and selected.
    if (error.isEmpty() && !after.isEmpty()) {
        if (luaL_dostring(L, after.constData()) != 0)
            error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        else if (afterResult)
            *afterResult = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no result)";
    }
    // Errors and results were copied into byte arrays before, so they stay valid once the state is
    // gone.
    lua_close(L);
    return error;
}

// The interpreter path as config.pri names it, for the golden files.
QByteArray luaPathValue(const QString &build)
{
    // The interpreter here is the test program itself, since it runs the generator in its own
    // process. /proc/self/exe names it on Linux.
    const QString app = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // With build at /tmp/x/build and the program at /opt/t this gives
    // $$root_project_dir/../../../opt/t.
    return "$$root_project_dir/" + QDir(build).relativeFilePath(app).toUtf8();
}

} // namespace

class tst_TnQmakeGen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void golden_data();
    void golden();
    void errors_data();
    void errors();
    void plantedOutput_data();
    void plantedOutput();
    void librariesOnce_data();
    void librariesOnce();
    void qmakeBuild_data();
    void qmakeBuild();
};

void tst_TnQmakeGen::initTestCase()
{
    // Switches the standard writable locations to test folders before the first test, so the
    // user's own settings are left alone.
    QStandardPaths::setTestModeEnabled(true);
}

// The name column picks the input project, and the row's tag picks the expected tree: libs-win32
// reads libs and compares with libs-win32.expected. The target system is set in each row, so that
// the result doesn't follow the host.
void tst_TnQmakeGen::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("setup");
    QTest::newRow("simple") << "simple" << QByteArray("G.target_os = 'linux'");
    QTest::newRow("libs-linux") << "libs" << QByteArray("G.target_os = 'linux'");
    QTest::newRow("libs-win32")
        << "libs" << QByteArray("G.target_os = 'win32' G.target_toolchain = 'msvc'");
    QTest::newRow("libs-macos") << "libs" << QByteArray("G.target_os = 'macos'");
    QTest::newRow("passon-linux") << "passon" << QByteArray("G.target_os = 'linux'");
    QTest::newRow("passon-win32")
        << "passon" << QByteArray("G.target_os = 'win32' G.target_toolchain = 'msvc'");
    QTest::newRow("generators")
        << "generators" << QByteArray("G.target_os = 'linux' G.rcc_path = G.root_build_dir .. '/tools'");
}

void tst_TnQmakeGen::golden()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, setup);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString src = tmp.path() + QStringLiteral("/src/") + name;
    const QString build = tmp.path() + QStringLiteral("/build");
    QVERIFY(copyTree(QStringLiteral(DATA_DIR "/") + name, src));

    QByteArray output;
    const QByteArray error = generate(src, build, setup, &output);
    QVERIFY2(error.isEmpty(), error.constData());

    QMap<QString, QByteArray> actual = TestLib::readFileTree(build);
    // The printed text is compared like one more file, under the name stdout.
    actual.insert(QStringLiteral("stdout"), output);
    // Checked first because operator[] below would add an empty entry for a missing file.
    QVERIFY(actual.contains(QStringLiteral("config.pri")));
    // This path depends on where the test program lies. It is replaced while the text still holds
    // the real paths.
    actual[QStringLiteral("config.pri")].replace(luaPathValue(build), "@LUA@");
    // The temporary folder has a new name in each run, so it is replaced by a fixed mark in the
    // files and in the printed text.
    for (QByteArray &text : actual)
        text.replace(tmp.path().toUtf8(), "@TMP@");

    TESTLIB_COMPARE_GOLDEN_TREE(actual, QStringLiteral(DATA_DIR "/")
                                            + QString::fromUtf8(QTest::currentDataTag())
                                            + QStringLiteral(".expected"));
}

// The setups break one setting or one instance after the project has compiled, so the expected
// messages come from generating and not from parsing.
void tst_TnQmakeGen::errors_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("relative-moc-path")
        << QByteArray("G.moc_path = 'tools'") << QByteArray("moc_path cannot be relative: tools");
    QTest::newRow("relative-uic-path")
        << QByteArray("G.uic_path = './t'") << QByteArray("uic_path cannot be relative: ./t");
    QTest::newRow("bad-toolchain")
        << QByteArray("G.target_toolchain = 'tcc'") << QByteArray("toolchain not supported: tcc");
    // A placeholder that the generator can't expand for a source is refused. The message ends with
    // the plain text in front of it, here x.
    QTest::newRow("source-placeholder")
        << QByteArray("root['#inst'].gen.args = { 'x{{source}}' }")
        << QByteArray("cannot do source expansion, invalid placeholders in string: x");
    QTest::newRow("bad-copy-placeholder")
        << QByteArray("root['#inst'].cp.outputs = { 'a{{root_build_dir}}' }")
        << QByteArray("cannot do source expansion, invalid placeholders in string: a");
    QTest::newRow("copy-without-outputs")
        << QByteArray("root['#inst'].cp.outputs = {}")
        << QByteArray("outputs in Copy instance 'cp' cannot be empty");
    // Two leading slashes mark an absolute path, which can't be placed below the build folder.
    QTest::newRow("absolute-output")
        << QByteArray("root['#inst'].gen.outputs = { '//x/y' }")
        << QByteArray("the 'outputs' field requires relative paths");
    // The class of an instance is its metatable, so exchanging that gives the generator a class
    // name it doesn't know.
    QTest::newRow("unknown-class")
        << QByteArray("setmetatable(root['#inst'].gen, { ['#name'] = 'Odd', ['#kind'] = 4 })")
        << QByteArray("don't know how to process instances of class 'Odd'");
}

namespace {

// The generators project copied below root; empty when that failed.
QString copyOfGenerators(const QString &root)
{
    const QString src = root + QStringLiteral("/src/generators");
    return copyTree(QStringLiteral(DATA_DIR "/generators"), src) ? src : QString();
}

} // namespace

void tst_TnQmakeGen::errors()
{
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, error);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString src = copyOfGenerators(tmp.path());
    QVERIFY(!src.isEmpty());
    QByteArray output;
    // The whole text is compared. A generation that succeeds returns an empty text and so fails
    // the row.
    QCOMPARE(generate(src, tmp.path() + QStringLiteral("/build"), setup, &output), error);
}

// The things placed at an output name: a pipe that nobody reads, a pipe with a reader, and
// symbolic links to a file outside the build folder or to a source of the project.
enum class Planted { Fifo, FifoWithReader, LinkOut, LinkToSource };
// Qt Test can store the type in a data column only after this declaration.
Q_DECLARE_METATYPE(Planted)

void tst_TnQmakeGen::plantedOutput_data()
{
    // The name is relative to the build folder and must be a file that the generator writes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<Planted>("planted");
    QTest::newRow("fifo-at-config") << "config.pri" << Planted::Fifo;
    QTest::newRow("fifo-at-product") << "gen/gen.pro" << Planted::Fifo;
    // with a reader an old writer would not block but write into the pipe
    QTest::newRow("fifo-with-reader-at-top") << "generators.pro" << Planted::FifoWithReader;
    QTest::newRow("link-out-at-helper") << "moc.lua" << Planted::LinkOut;
    QTest::newRow("link-to-source-at-dummy") << "dummy.c" << Planted::LinkToSource;
}

// A build folder can come with the project: what is planted at an output
// name neither stops the generator nor receives its text.
void tst_TnQmakeGen::plantedOutput()
{
    QFETCH(QString, name);
    QFETCH(Planted, planted);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString src = copyOfGenerators(tmp.path());
    QVERIFY(!src.isEmpty());
    const QString build = tmp.path() + QStringLiteral("/build");
    const QString path = build + QLatin1Char('/') + name;
    // The generator hasn't run yet, so the folder for the planted entry has to be made here.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QString outside = planted == Planted::LinkToSource ? src + QStringLiteral("/main.cpp")
                                                             : tmp.path() + QStringLiteral("/outside");
    if (planted == Planted::LinkOut)
        QVERIFY(TarnBackendTest::writeFile(outside, "kept"));
    const QByteArray before = TarnBackendTest::readFile(outside);
    int reader = -1;
    if (planted == Planted::Fifo || planted == Planted::FifoWithReader) {
        // Opening a pipe for writing waits until someone reads it. Without a reader the test
        // therefore also shows that generate returns at all.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (planted == Planted::FifoWithReader) {
            // O_NONBLOCK lets the open succeed without a writer. The reader has to exist before
            // generate runs, or a plain open for writing would wait.
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        }
    } else {
        QVERIFY(QFile::link(outside, path));
    }
    // The checks below return from the function when they fail, so the descriptor is closed by a
    // guard and not at the end.
    const auto closeReader = qScopeGuard([reader] {
        if (reader >= 0)
            ::close(reader);
    });
    QByteArray output;
    const QByteArray error = generate(src, build, "G.target_os = 'linux'", &output);
    QVERIFY2(error.startsWith("cannot open file for writing: ")
                 && error.endsWith("/build/" + name.toUtf8()),
             error.constData());
    if (reader >= 0) {
        char byte;
        // Reading an empty pipe that has no writer returns 0. A single byte from the generator
        // would make this 1.
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // nothing went into the pipe
    } else if (planted != Planted::Fifo) {
        // The link was not followed for writing: the file behind it has the same bytes as before.
        QCOMPARE(TarnBackendTest::readFile(outside), before);
    }
}

// Runs a program to its end and accepts nothing but a normal exit with code 0 within the given
// time. The output is read here on failure alone, so after a success it is still there for the
// caller.
bool runTool(QProcess &p, const QString &program, const QStringList &args, int msecs)
{
    p.start(program, args);
    if (!p.waitForFinished(msecs) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        qWarning("%s failed:\n%s", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

void tst_TnQmakeGen::librariesOnce_data()
{
    using namespace TarnBackendTest;
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QList<QByteArray>>("libs");
    // Followed depth first, app a b d gives a b c d d c d, then b c d d, then d. Keeping the last
    // place of each leaves a b c d, so a library stands before the ones it uses.
    QTest::newRow("diamond") << libraryDecl("d", "") + libraryDecl("c", "d") + libraryDecl("b", "c d")
                                    + libraryDecl("a", "b c") + appDecl("a b d")
                             << QList<QByteArray>({"a/liba.a", "b/libb.a", "c/libc.a", "d/libd.a"});
    // With every copy kept, 317,810 items.
    QList<QByteArray> libs;
    // Counts down from l25 to l0, which gives 26 names with the deepest library last.
    for (int k = 25; k >= 0; --k)
        libs.append("l" + QByteArray::number(k) + "/libl" + QByteArray::number(k) + ".a");
    QTest::newRow("deep-graph") << deepLibraryGraph(26) << libs;
}

// A program lists each library once, at its last place.
void tst_TnQmakeGen::librariesOnce()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QList<QByteArray>, libs);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString src = tmp.path() + QStringLiteral("/src/p");
    const QString build = tmp.path() + QStringLiteral("/build");
    QVERIFY(QDir().mkpath(src));
    QFile file(src + QStringLiteral("/TARN"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tarn);
    file.close();
    // Outputs are computed once per product, however many paths reach it.
    const QByteArray repeatedOutputs = R"(
        local seen = {}
        local function walk(inst)
            if seen[inst] then return nil end
            seen[inst] = true
            local paths = {}
            for _, e in ipairs(rawget(inst, '#out') or {}) do
                if paths[e['#path']] then return e['#path'] end
                paths[e['#path']] = true
            end
            for _, dep in ipairs(rawget(inst, 'deps') or {}) do
                local repeated = walk(dep)
                if repeated then return repeated end
            end
            return nil
        end
        for _, inst in ipairs(selected) do
            local repeated = walk(inst)
            if repeated then return repeated end
        end
        return '')";
    // The Lua chunk above remembers the instances it has visited, so shared dependencies are
    // walked once, and returns the first path that occurs twice in the '#out' list of one
    // instance.
    QByteArray output;
    QByteArray repeated;
    const QByteArray error = generate(src, build, "G.target_os = 'linux'", &output,
                                      repeatedOutputs, &repeated);
    QVERIFY2(error.isEmpty(), error.constData());
    // An empty text means that no output path was found twice.
    QCOMPARE(repeated, QByteArray());

    QFile pro(build + QStringLiteral("/app/app.pro"));
    QVERIFY(pro.open(QIODevice::ReadOnly));
    const QByteArray text = pro.readAll();
    // The libraries stand between the two linker group options, so other mentions in app.pro are
    // left out. A missing option gives -1 and fails the check below.
    const int start = text.indexOf("\"-Wl,--start-group\"");
    const int end = text.indexOf("\"-Wl,--end-group\"");
    QVERIFY(start > 0 && end > start);
    QList<QByteArray> items;
    const QByteArray prefix = "\"$$root_build_dir/";
    for (const QByteArray &line : text.mid(start, end - start).split('\n')) {
        const int at = line.indexOf(prefix);
        // Takes the text between the prefix and the closing quote. With the prefix of 18
        // characters at 4 and the quote at 30 the length is 30 - 4 - 18 = 8, which is a/liba.a.
        if (at >= 0)
            items.append(line.mid(at + prefix.size(), line.indexOf('"', at + 1) - at - prefix.size()));
    }
    // Comparing whole lists checks the order and also that no library is repeated.
    QCOMPARE(items, libs);
}

void tst_TnQmakeGen::qmakeBuild_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("output");
    // The 84 is b_value's 2 times 42, so ANSWER must reach the compiler as 42; 7 is the root of 49
    // and 5 comes from s.c.
    QTest::newRow("libraries") << "libs" << QByteArray() << QByteArray("a=84 shared=7 set=5\n");
    // Needs the Qt 5 tools in /usr/lib/qt5/bin, written with the extra slash that marks an
    // absolute path. The 42 has to travel from the signal to the slot, which needs working moc
    // output.
    QTest::newRow("qt-tools")
        << "qtapp"
        << QByteArray("G.moc_path = '//usr/lib/qt5/bin' G.rcc_path = G.moc_path "
                      "G.uic_path = G.moc_path")
        << QByteArray("seen=42 resource=from the resource form=yes\n");
}

// The tree that the interpreter generates builds with the real qmake and
// make, running moc through the interpreter, and the program runs.
void tst_TnQmakeGen::qmakeBuild()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, output);
    const QString qmake = QStandardPaths::findExecutable(QStringLiteral("qmake"));
    const QString make = QStandardPaths::findExecutable(QStringLiteral("make"));
    VORTANE_REQUIRE_TOOL(!qmake.isEmpty(), "qmake");
    VORTANE_REQUIRE_TOOL(!make.isEmpty(), "make");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString src = tmp.path() + QStringLiteral("/src/") + name;
    const QString build = tmp.path() + QStringLiteral("/build");
    QVERIFY(copyTree(QStringLiteral(DATA_DIR "/") + name, src));
    QFile script(tmp.path() + QStringLiteral("/generate.lua"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // arg[1] and arg[2] are the source and build folders given after the script name below. G is
    // global, so the setup text in the middle can change the settings before the files are
    // generated.
    script.write("local root = TARN.compile(arg[1], arg[2])\n"
                 "G = require('builtins')['#inst']\n" + setup + "\n"
                 "TARN.generate('qmake', root)\n");
    script.close();

    QProcess p;
    // With both streams merged, the warning in runTool also shows what a failed tool wrote to
    // stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(runTool(p, QStringLiteral(TARN_EXE), {script.fileName(), src, build}, 30000));
    // qmake gets no arguments and looks for a project file in its working directory; make then
    // finds the Makefile in the same place.
    p.setWorkingDirectory(build);
    QVERIFY(runTool(p, qmake, {}, 60000));
    QVERIFY(runTool(p, make, {}, 300000));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Adds the build folder to the places where the loader looks for shared libraries when the
    // program starts.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), build);
    p.setProcessEnvironment(env);
    QVERIFY(runTool(p, build + QStringLiteral("/app/app"), {}, 30000));
    // Starting a process discards what the one before it left unread, so this is the output of the
    // built program without that of qmake and make.
    QCOMPARE(p.readAll(), output);
}

QTEST_GUILESS_MAIN(tst_TnQmakeGen)

#include "tst_tnqmakegen.moc"
