/*
 * Tests the library's C functions and the Lua module they register, mostly by running short Lua
 * chunks in an interpreter state and comparing the results as text. The fixture builds a small
 * module tree in Lua globals; callWith runs a C function on those globals and leaves its result in
 * res, and evalString reads values back. The compile tests set the built-ins source before they
 * create their state, and write their project files to temporary folders. Text that reaches stdout
 * or stderr is caught with CaptureFd so that it can be compared or kept out of the test log.
 */
#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnvisitor.h>

#include <lauxlib.h>
#include <lualib.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <testlib/capturefd.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using TestLib::CaptureFd;

namespace {

// A product model as the parser leaves it, small enough to read.
const char fixture[] = R"(
local Product = { ['#kind'] = 4, ['#name'] = 'Product' }
local Executable = { ['#kind'] = 4, ['#name'] = 'Executable', ['#super'] = Product }
builtins = { Product = Product, Executable = Executable }
root = { ['#kind'] = 3, ['#inst'] = {} }
local function product(owner, name, visi)
    local d = { ['#kind'] = 6, ['#name'] = name, ['#visi'] = visi, ['#type'] = Executable,
                ['#owner'] = owner }
    owner[#owner + 1] = d
    owner[name] = d
    owner['#inst'][name] = { ['#decl'] = d, deps = {} }
    return d
end
local function submodule(owner, name, visi)
    local m = { ['#kind'] = 3, ['#name'] = name, ['#visi'] = visi, ['#owner'] = owner,
                ['#dirname'] = name, ['#inst'] = {} }
    owner[#owner + 1] = m
    owner[name] = m
    return m
end
product(root, 'app', 3)
product(root, 'tool', 2)
product(root, 'hidden', 0)
product(root, 'inner', 1)
root.notaproduct = { ['#kind'] = 6, ['#visi'] = 2, ['#type'] = {} }
pub = submodule(root, 'pub', 2)
product(pub, 'lib', 2)
priv = submodule(root, 'priv', 0)
product(priv, 'lib', 2)
dummy = submodule(root, 'dummy', 2)
dummy['#dummy'] = true
empty = { ['#kind'] = 3, ['#inst'] = {} }
product(empty, 'quiet', 2)
)";

// Turns a variable argument list into the va_list that tn_defaultLogger takes, so that a test can
// call the logger directly, without a Lua state. The null argument is the logger's data pointer.
void callLogger(int level, const char *file, uint32_t loc, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    tn_defaultLogger(level, nullptr, file, loc, format, args);
    va_end(args);
}

// What recordingLogger saw last. The start level of -1 lies outside the levels 0 to 5 used in
// these tests, so a call that never arrived can't pass for a recorded one.
struct Recorded
{
    int level = -1;
    QByteArray text;
};

// Stores the formatted text instead of printing it. The data pointer must be a live Recorded, and
// text beyond 255 characters is cut off by vsnprintf.
void recordingLogger(int level, void *data, const char *, uint32_t, const char *format,
                     va_list args)
{
    auto *r = static_cast<Recorded *>(data);
    r->level = level;
    char buf[256];
    vsnprintf(buf, sizeof buf, format, args);
    r->text = buf;
}

// Creates a state with the standard libraries and the module opened. The module name is passed as
// the one argument, the way require calls a loader. lua_call is unprotected, so an error while
// opening ends the process, and asking for 0 results leaves the stack empty for the caller.
lua_State *newState()
{
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushcfunction(L, tn_openLib);
    lua_pushliteral(L, "TARN");
    lua_call(L, 1, 0);
    return L;
}

// Runs a Lua C function from the fixture's globals; returns the error text
// or an empty text on success, with the results left in the global "res".
QByteArray callWith(lua_State *L, lua_CFunction f, const char *args)
{
    lua_pushcfunction(L, f);
    lua_setglobal(L, "f");
    // The arguments are pasted in as Lua source: "root, nil, builtins" runs as "res = f(root, nil,
    // builtins)". Each call overwrites the globals f and res.
    const QByteArray code = QByteArray("res = f(") + args + ")";
    if (luaL_dostring(L, code.constData()) == 0)
        return QByteArray();
    // The text is copied before the pop, because Lua may free the string once it is off the stack.
    const QByteArray err = lua_tostring(L, -1);
    lua_pop(L, 1);
    return err;
}

// Evaluates one Lua expression and returns it as text. The top of the stack is read, so for a call
// with several results this is the last one; callers put the call in parentheses to get the first.
QByteArray evalString(lua_State *L, const char *expr)
{
    const QByteArray code = QByteArray("return ") + expr;
    if (luaL_dostring(L, code.constData()) != 0) {
        const QByteArray err = lua_tostring(L, -1);
        lua_pop(L, 1);
        // The prefix makes a failed expression show up in the comparison instead of looking like a
        // value.
        return "error: " + err;
    }
    // lua_tostring gives null for nil, booleans and tables, which all read as "nil" here.
    // Expressions that yield a boolean are therefore wrapped in tostring by the tests.
    const QByteArray v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
    lua_pop(L, 1);
    return v;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot with the
// same name plus _data. Tests that need Lua open and close a state of their own, so globals set by
// one don't reach the next.
class tst_TnLib : public QObject
{
    Q_OBJECT

private slots:
    void defaultLogger_data();
    void defaultLogger();
    void installedLogger();
    void hostQueries();
    void selectProducts_data();
    void selectProducts();
    void markActiveProducts();
    void createBuildDirs();
    void qualifiedNameAndOwnerField();
    void compileDefaults();
    void compileParameters_data();
    void compileParameters();
    void runLua();
};

// Levels 0 to 2 are expected on stdout and 3 to 5 on stderr, with the other stream empty. Level 0
// and level 2 carry no tag.
void tst_TnLib::defaultLogger_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("warning-with-position") << 3 << QByteArray("f.tarn") << 5 << 7 << QByteArray()
                                           << QByteArray("f.tarn:5:7:WRN: text 42\n");
    QTest::newRow("info-bare") << 0 << QByteArray() << 0 << 0 << QByteArray("text 42\n")
                               << QByteArray();
    // Row 0 means that there is no position, so column 3 is dropped as well and just the file name
    // remains.
    QTest::newRow("error-row-0") << 4 << QByteArray("f") << 0 << 3 << QByteArray()
                                 << QByteArray("f:ERR: text 42\n");
    QTest::newRow("debug-no-file") << 1 << QByteArray() << 0 << 0 << QByteArray("DGB: text 42\n")
                                   << QByteArray();
    QTest::newRow("message-file") << 2 << QByteArray("m") << 2 << 1 << QByteArray("m:2:1: text 42\n")
                                  << QByteArray();
    QTest::newRow("panic") << 5 << QByteArray() << 0 << 0 << QByteArray()
                           << QByteArray("PANIC: text 42\n");
    // Row 1 is the smallest real position; column 0 is still printed with it.
    QTest::newRow("first-row") << 3 << QByteArray("f") << 1 << 0 << QByteArray()
                               << QByteArray("f:1:0:WRN: text 42\n");
}

void tst_TnLib::defaultLogger()
{
    QFETCH(int, level);
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(int, col);
    CaptureFd out(stdout);
    CaptureFd err(stderr);
    // The position is packed into one number, with the row in the low 20 bits and the column above
    // them: row 5 and column 7 give 5 + 7 * 1048576 = 7340037.
    callLogger(level, file.isEmpty() ? nullptr : file.constData(),
               uint32_t(row) | (uint32_t(col) << 20), "text %d", 42);
    // written through at once, so it keeps its place among the output of tools
    struct stat outStat;
    // The sizes must be taken before finish. Text that still sat in a stdio buffer would not yet
    // count in the file behind the descriptor.
    struct stat errStat;
    QCOMPARE(::fstat(fileno(stdout), &outStat), 0);
    QCOMPARE(::fstat(fileno(stderr), &errStat), 0);
    const QByteArray e = err.finish();
    const QByteArray o = out.finish();
    QTEST(o, "out");
    QTEST(e, "err");
    // For the first row stderr must already hold 24 bytes and stdout 0. A smaller size would mean
    // that the logger had left its text in the buffer.
    QCOMPARE(qint64(outStat.st_size), qint64(o.size()));
    QCOMPARE(qint64(errStat.st_size), qint64(e.size()));
}

// Checks which values under the global '#logger' tn_getLogger accepts. Since Lua code can assign
// that global, a wrong value must give false and not be read as a function pointer.
void tst_TnLib::installedLogger()
{
    lua_State *L = newState();
    TNLogger logger = nullptr;
    void *data = nullptr;
    QVERIFY(!tn_getLogger(L, &logger, &data));

    // Values that Lua code can put there are never called through.
    QCOMPARE(luaL_dostring(L, "_G['#logger'] = newproxy(true)"), 0);
    QVERIFY(!tn_getLogger(L, &logger, &data));
    // An open file is also a full userdata with a metatable, but not with the logger's.
    QCOMPARE(luaL_dostring(L, "_G['#logger'] = io.stdout"), 0);
    QVERIFY(!tn_getLogger(L, &logger, &data));
    // nor another library's userdata that only has the size of the logger's
    auto other = static_cast<TNLogger *>(lua_newuserdata(L, 2 * sizeof(void *)));
    // The block is filled like a real logger entry, with a valid function pointer first. That
    // leaves the metatable as the thing that tells it apart.
    other[0] = recordingLogger;
    other[1] = nullptr;
    lua_newtable(L);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "#logger");
    QVERIFY(!tn_getLogger(L, &logger, &data));

    // The state keeps the address of rec, so rec has to live as long as messages can be logged
    // through L.
    Recorded rec;
    tn_setLogger(L, recordingLogger, &rec);
    QVERIFY(tn_getLogger(L, &logger, &data));
    QVERIFY(logger == &recordingLogger);
    QCOMPARE(data, static_cast<void *>(&rec));
    // TN_Warning arrives as level 3, and the format arguments reach the installed function
    // unformatted as a va_list.
    tn_log(L, TN_Warning, nullptr, 0, "n=%d", 3);
    QCOMPARE(rec.level, 3);
    QCOMPARE(rec.text, QByteArray("n=3"));

    // The marking metatable is not handed out to Lua code.
    QCOMPARE(evalString(L, "getmetatable(_G['#logger'])"), QByteArray("logger"));
    lua_close(L);
}

void tst_TnLib::hostQueries()
{
    lua_State *L = newState();
    // The version text is fixed here and has to change together with the one the module returns.
    QCOMPARE(evalString(L, "TARN.version()"), QByteArray("2023-03-11"));
    QCOMPARE(evalString(L, "TARN.os()"), QByteArray("linux"));
#if defined(__x86_64__) || defined(__i386__)
    // TARN.cpu returns two values. The parentheses keep the first one, since evalString would
    // otherwise read the second.
    QCOMPARE(evalString(L, "(TARN.cpu())"), QByteArray("x86"));
    QCOMPARE(evalString(L, "select(2, TARN.cpu())"), QByteArray("6"));
#endif
#if defined(__GNUC__) && !defined(__clang__)
    QCOMPARE(evalString(L, "(TARN.compiler())"), QByteArray("gcc"));
    // Major and minor version make one number, so GCC 11.4 gives 1104.
    QCOMPARE(evalString(L, "select(2, TARN.compiler())"),
             QByteArray::number(__GNUC__ * 100 + __GNUC_MINOR__));
#endif
    QCOMPARE(evalString(L, "TARN.wordsize()"), QByteArray::number(int(sizeof(void *))));
    QCOMPARE(evalString(L, "tostring(require 'TARN' == TARN)"), QByteArray("true"));
    // The module writes absolute paths with one more slash in front: /home/u becomes //home/u.
    QCOMPARE(evalString(L, "TARN.getcwd()"), "/" + QDir::currentPath().toUtf8());
    QCOMPARE(evalString(L, "TARN.thisapp()"),
             "/" + QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toUtf8());
    lua_close(L);
}

// Without designators the declarations with '#visi' 3 are taken, which is app in root. Named ones
// need at least 2, so tool can be chosen while inner (1) and hidden (0) are refused.
void tst_TnLib::selectProducts_data()
{
    QTest::addColumn<QByteArray>("args");
    QTest::addColumn<QByteArray>("names"); // or the error
    QTest::newRow("defaults") << QByteArray("root, nil, builtins") << QByteArray("app");
    QTest::newRow("no-defaults")
        << QByteArray("empty, nil, builtins")
        << QByteArray("the module doesn't have any default product declarations");
    // An empty table is a valid request for nothing and gives an empty list, while nil asks for
    // the defaults and fails when there are none.
    QTest::newRow("empty-designators") << QByteArray("empty, {}, builtins") << QByteArray("");
    QTest::newRow("designated") << QByteArray("root, { tool = true }, builtins")
                                << QByteArray("tool");
    QTest::newRow("public-submodule") << QByteArray("root, { ['pub.lib'] = true }, builtins")
                                      << QByteArray("lib");
    // The lib inside has '#visi' 2, but the path to it is checked too, and priv has 0.
    QTest::newRow("private-submodule")
        << QByteArray("root, { ['priv.lib'] = true }, builtins")
        << QByteArray("subdir 'priv' of passed-in designator 'priv.lib' is not public");
    // The path fails at app, which is a product and not a module, before x or y is looked up.
    QTest::newRow("not-dereferenceable")
        << QByteArray("root, { ['app.x.y'] = true }, builtins")
        << QByteArray("'app' of passed-in designator 'app.x.y' must be a subdir declaration");
    // The message names the path up to the failing part, here 'pub.lib' and not just 'lib'.
    QTest::newRow("deeper-prefix")
        << QByteArray("root, { ['pub.lib.x'] = true }, builtins")
        << QByteArray("'pub.lib' of passed-in designator 'pub.lib.x' must be a subdir declaration");
    QTest::newRow("not-found")
        << QByteArray("root, { ['pub.nope'] = true }, builtins")
        << QByteArray("identifier 'nope' of passed-in designator 'pub.nope' not found");
    QTest::newRow("not-visible") << QByteArray("root, { hidden = true }, builtins")
                                 << QByteArray("the declaration is not visible from outside: hidden");
    QTest::newRow("below-public") << QByteArray("root, { inner = true }, builtins")
                                  << QByteArray("the declaration is not visible from outside: inner");
    // This entry has '#visi' 2, so it passes the visibility check and is refused for its '#type',
    // which has no link to Product.
    QTest::newRow("not-a-product") << QByteArray("root, { notaproduct = true }, builtins")
                                   << QByteArray("no valid product declaration: notaproduct");
    // Empty names at the start, at the end or between two dots are refused, and so is a wholly
    // empty designator.
    const char *const bad[] = {"", ".app", "app.", "pub..lib"};
    for (const char *d : bad) {
        QTest::addRow("syntax '%s'", d)
            << QByteArray("root, { ['") + d + "'] = true }, builtins"
            << QByteArray("the passed-in product designator has invalid syntax: ") + d;
    }
    // Lua escapes are decimal: \248 is byte 0xF8, which can't start a UTF-8 character. In the row
    // after it \194 is 0xC2, which starts a two-byte character, and the dot that follows is no
    // continuation byte.
    QTest::newRow("bad-utf8")
        << QByteArray("root, { ['a\\248'] = true }, builtins")
        << QByteArray("the passed-in product designator has invalid UTF-8 format: a\xf8");
    // a lead byte must not swallow the dot that follows it
    QTest::newRow("lead-before-dot")
        << QByteArray("root, { ['pub\\194.lib'] = true }, builtins")
        << QByteArray("the passed-in product designator has invalid UTF-8 format: pub\xc2.lib");
}

// The names column holds the error text for rows that must fail. If such a row succeeded, its
// joined product names would not match the message.
void tst_TnLib::selectProducts()
{
    QFETCH(QByteArray, args);
    QFETCH(QByteArray, names);
    lua_State *L = newState();
    QCOMPARE(luaL_dostring(L, fixture), 0);
    const QByteArray err = callWith(L, tn_selectProducts, args.constData());
    if (!err.isEmpty()) {
        QCOMPARE(err, names);
    } else {
        // The loop is wrapped in a function that is called at once, because evalString takes a
        // single expression. Joining in list order also checks the order of the selection.
        QCOMPARE(evalString(L, "(function() local t = {}\n"
                               "  for i, p in ipairs(res) do t[i] = p['#decl']['#name'] end\n"
                               "  return table.concat(t, ',') end)()"),
                 names);
    }
    lua_close(L);
}

void tst_TnLib::markActiveProducts()
{
    lua_State *L = newState();
    QCOMPARE(luaL_dostring(L, fixture), 0);
    // app -> tool -> pub.lib -> app closes a cycle.
    QCOMPARE(luaL_dostring(L, "local i = root['#inst']\n"
                              "i.app.deps = { i.tool }\n"
                              "i.tool.deps = { pub['#inst'].lib }\n"
                              "pub['#inst'].lib.deps = { i.app }\n"
                              "order = {}\n"),
             0);
    // A product gets its number after its dependencies. From app the walk goes to tool and then
    // lib, whose dependency app is already being visited, so lib gets 1, tool 2 and app 3, and
    // order lists them that way.
    QCOMPARE(callWith(L, tn_markActiveProducts, "{ root['#inst'].app }, order"), QByteArray());
    QCOMPARE(evalString(L, "(function() local t = {}\n"
                           "  for k, d in ipairs(order) do t[k] = d['#name'] .. '=' .. d['#active'] end\n"
                           "  return table.concat(t, ',') end)()"),
             QByteArray("lib=1,tool=2,app=3"));
    // Nothing reachable from app depends on hidden, so it stays unmarked.
    QCOMPARE(evalString(L, "tostring(root.hidden['#active'])"), QByteArray("nil"));
    lua_close(L);
}

void tst_TnLib::createBuildDirs()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = QDir(tmp.path()).canonicalPath();
    lua_State *L = newState();
    QCOMPARE(luaL_dostring(L, fixture), 0);
    // base begins with a slash, so the Lua literal comes out as '//tmp/x/out', the module's form
    // of an absolute path.
    const QByteArray dir = "'/" + base.toUtf8() + "/out'";
    QCOMPARE(callWith(L, tn_createBuildDirs, "root, " + dir), QByteArray());
    QVERIFY(QFileInfo(base + "/out/pub").isDir());
    // priv has '#visi' 0 and still gets a folder; visibility plays no part here. The module marked
    // '#dummy' gets none.
    QVERIFY(QFileInfo(base + "/out/priv").isDir());
    QVERIFY(!QFileInfo::exists(base + "/out/dummy"));
    QCOMPARE(callWith(L, tn_createBuildDirs, "root, " + dir), QByteArray()); // again

    // The parent folder no is absent. Only the last part of the given path is created, so this
    // must fail, whereas out above has an existing parent.
    const QByteArray bad = "'/" + base.toUtf8() + "/no/such'";
    QCOMPARE(callWith(L, tn_createBuildDirs, "root, " + bad),
             "error creating directory /" + base.toUtf8() + "/no/such");
    lua_close(L);
}

void tst_TnLib::qualifiedNameAndOwnerField()
{
    lua_State *L = newState();
    QCOMPARE(luaL_dostring(L, fixture), 0);
    // Leaves three values on the stack: the declaration at -3, its instance at -2 and a plain
    // table at -1. The indexes below count on each pushed result being popped again.
    QCOMPARE(luaL_dostring(L, "pub['#rdir'] = './pub'; return pub.lib, pub['#inst'].lib, {}"),
             0);
    tn_pushQualifiedName(L, -3, ".");
    QCOMPARE(QByteArray(lua_tostring(L, -1)), QByteArray("pub.lib"));
    lua_pop(L, 1);
    // Starting from an instance, the owner is found through its declaration: pub owns lib and
    // holds './pub'.
    tn_pushOwnerField(L, -2, "#rdir");
    QCOMPARE(QByteArray(lua_tostring(L, -1)), QByteArray("./pub"));
    lua_pop(L, 1);
    // A table without an owner still gets one pushed value, nil, so the caller can pop in both
    // cases.
    tn_pushOwnerField(L, -1, "#rdir");
    QVERIFY(lua_isnil(L, -1));
    // Three values from the chunk and the last nil make four. The check that follows proves that
    // the two functions left nothing else behind.
    lua_pop(L, 4);
    QCOMPARE(lua_gettop(L), 0);
    lua_close(L);
}

// Calls TARN.compile without arguments from proj/tools, which has no project file. The source
// folder must be found in the parent, and the build folder must be output below the working
// directory.
void tst_TnLib::compileDefaults()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The working directory is reported with symbolic links resolved, so the expected paths must
    // start from the resolved temporary folder.
    const QString base = QDir(tmp.path()).canonicalPath();
    QVERIFY(QDir().mkpath(base + "/proj/tools"));
    QFile project(base + "/proj/TARN");
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.write("var a = 1\n");
    project.close();

    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    lua_State *L = newState();
    // The working directory belongs to the whole process. It is put back before the checks that
    // can leave this function early.
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(base + "/proj/tools"));
    CaptureFd out(stdout);
    const int status = luaL_dostring(L, "root = TARN.compile()");
    const QByteArray printed = out.finish();
    QVERIFY(QDir::setCurrent(old));
    QVERIFY2(status == 0, lua_tostring(L, -1));

    const QByteArray proj = "/" + base.toUtf8() + "/proj";
    QVERIFY2(printed.startsWith("# running parser\n# root source directory is " + proj + "\n"),
             printed);
    QCOMPARE(evalString(L, "require('builtins')['#inst'].root_source_dir"), proj);
    QCOMPARE(evalString(L, "require('builtins')['#inst'].root_build_dir"),
             proj + "/tools/output");
    QCOMPARE(evalString(L, "tostring(root == _G['#root'])"), QByteArray("true"));
    // Mode "v" makes the values weak, so being listed in '#refs' doesn't keep an object alive.
    QCOMPARE(evalString(L, "getmetatable(_G['#refs']).__mode"), QByteArray("v"));
    QCOMPARE(evalString(L, "type(_G['#xref'])"), QByteArray("table"));
    // project scripts find modules next to them only, never a compiled library
    QCOMPARE(evalString(L, "package.path .. '|' .. package.cpath"), QByteArray("./?.lua|"));
    lua_close(L);
}

void tst_TnLib::compileParameters_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QByteArray>("targetOs");
    // The table is kept in the global params so that the test can look at it after the call.
    const QByteArray withParams = "params = %1\nTARN.compile(dir, dir .. '/out', params)";
    QTest::newRow("builtin-parameter") << QByteArray(withParams).replace("%1", "{ target_os = 'win32' }")
                                       << QByteArray() << QByteArray("win32");
    QTest::newRow("unknown-parameter") << QByteArray(withParams).replace("%1", "{ zz = '1' }")
                                       << QByteArray("cannot set unknown parameter: zz")
                                       << QByteArray();
    // a built-in that is not a parameter is no parameter to the parser either
    QTest::newRow("builtin-not-parameter")
        << QByteArray(withParams).replace("%1", "{ host_os = 'win32' }")
        << QByteArray("cannot set unknown parameter: host_os") << QByteArray();
    QTest::newRow("unsupported-path") << QByteArray("TARN.compile('~/x')")
                                      << QByteArray("path format is not supported: ~/x")
                                      << QByteArray();
    // Two slashes inside a path are an error, unlike the two that start an absolute one.
    QTest::newRow("invalid-path") << QByteArray("TARN.compile(dir, 'a//b')")
                                  << QByteArray("path format is invalid: a//b") << QByteArray();
}

void tst_TnLib::compileParameters()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, error);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QFile project(tmp.path() + "/TARN");
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.write("var a = 1\n");
    project.close();

    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    lua_State *L = newState();
    lua_pushstring(L, tmp.path().toUtf8().constData());
    lua_setglobal(L, "dir");
    CaptureFd out(stdout);
    const int status = luaL_dostring(L, call.constData());
    // The parser's messages are dropped; this test looks at the state and the error text.
    out.finish();
    if (error.isEmpty()) {
        QVERIFY2(status == 0, lua_tostring(L, -1));
        QTEST(evalString(L, "require('builtins')['#inst'].target_os"), "targetOs");
        // compile takes the parameters it uses out of the table, so after a success nothing may be
        // left in it.
        QCOMPARE(evalString(L, "tostring(next(params))"), QByteArray("nil"));
    } else {
        QVERIFY(status != 0);
        // The text must match as a whole, so the message may not carry a chunk name and line in
        // front.
        QCOMPARE(QByteArray(lua_tostring(L, -1)), error);
    }
    lua_close(L);
}

namespace {
// Appending makes a copy of the text, so the message need not outlive the call.
void collectReport(const char *message, void *data)
{
    static_cast<QByteArrayList *>(data)->append(message);
}
} // namespace

void tst_TnLib::runLua()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QFile script(tmp.path() + "/fail.lua");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("error('x')\n");
    script.close();
    // failing points into this array, so it must stay alive and unchanged until tn_runLua returns.
    const QByteArray path = script.fileName().toUtf8();

    QByteArrayList reports;
    char prog[] = "lua";
    // Laid out like the arguments of main: a null pointer closes the list and is not part of the
    // count of 2.
    char *failing[] = {prog, const_cast<char *>(path.constData()), nullptr};
    CaptureFd err(stderr);
    QCOMPARE(tn_runLua(2, failing, collectReport, &reports), 1);
    const QByteArray written = err.finish();
    // A caller that takes reports gets the script's errors, stderr stays quiet.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith(path + ":1: x"), reports.first());
    QVERIFY2(written.isEmpty(), written);

    // Parallel interpreters keep their own program name and path buffer.
    QVector<int> results(8, -1);
    QList<QThread *> threads;
    for (int i = 0; i < results.size(); ++i) {
        // i is captured by value because the loop goes on while the thread runs. The workers write
        // to different elements of results, so they need no lock.
        threads.append(QThread::create([&results, i] {
            QByteArray name = "worker" + QByteArray::number(i);
            // Two calls are compared 200 times over, so a path buffer shared between threads would
            // have many chances to show. The second assert expects the program name from this
            // worker's own first argument.
            QByteArray code = "for n = 1, 200 do assert(TARN.getcwd() == TARN.getcwd()) end\n"
                              "assert(_G['#prog'] == '" + name + "')";
            char e[] = "-e";
            char *argv[] = {name.data(), e, code.data(), nullptr};
            results[i] = tn_runLua(3, argv, collectReport, nullptr);
        }));
        threads.last()->start();
    }
    for (QThread *t : threads) {
        // Deleting a QThread that still runs aborts the process, so each one must have finished
        // within 30 seconds first.
        QVERIFY(t->wait(30000));
        delete t;
    }
    QCOMPARE(results, QVector<int>(8, 0));
}

// The generated main creates a QCoreApplication, which hostQueries needs for applicationFilePath.
QTEST_GUILESS_MAIN(tst_TnLib)

#include "tst_tnlib.moc"
