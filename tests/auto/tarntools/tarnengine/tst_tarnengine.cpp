/*
 * Runs small project texts and Lua scripts through the engine wrapper and the C entry points under
 * it, and checks answers, logged messages and the balance of the Lua stack. The usual path is that
 * init() makes an empty folder, an engine and a log, parseProject() writes src/TARN and parses it,
 * and the test then queries the result by integer refs. Messages reach m_log through the
 * collectLog callback and are read back by level with texts(). Queries about a project need a
 * successful parse first, while scripts run by tn_runLua bypass the engine and report into a list
 * of their own.
 */
#include <tarntools/engine.h>
#include <tarntools/tarnjobs.h>

#include <TARN/tnhost.h>
#include <TARN/tnlib.h>
#include <TARN/tnparser.h>

#include <auto/TARN/tarnbackendtest.h>
#include <auto/tarntools/tarntoolstest.h>
#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

using namespace tarn;
using TarnBackendTest::writeFile;
using TarnToolsTest::engineParams;

namespace {

// A logged message in its final form. The text is expanded inside the callback because a va_list
// is valid only while the call that received it is running.
struct LogLine
{
    // The tests find the output of a project's message() at level 2, refused compiler options at
    // level 3 and errors at level 4.
    int level;
    QString text;
};

// The data pointer is the one handed to setLogger(), so it has to be a QList<LogLine>; the
// static_cast cannot check that.
void collectLog(int level, void *data, const char *, uint32_t, const char *format, va_list args)
{
    // Texts longer than 1999 bytes are cut, since vsnprintf keeps the last byte for the
    // terminator. The longest text compared in full, in badToolchainPath(), has 33 + 301 = 334
    // bytes.
    char buffer[2000];
    vsnprintf(buffer, sizeof(buffer), format, args);
    static_cast<QList<LogLine> *>(data)->append({level, QString::fromUtf8(buffer)});
}

// Keeps the order of logging. Comparing the result with a one-element list therefore also proves
// that nothing else was logged at that level.
QStringList texts(const QList<LogLine> &log, int level)
{
    QStringList result;
    for (const LogLine &line : log) {
        if (line.level == level)
            result.append(line.text);
    }
    return result;
}

// Appending turns the C string into a QByteArray, which copies it, so the message need not outlive
// the call.
void collectReport(const char *message, void *data)
{
    static_cast<QByteArrayList *>(data)->append(message);
}

using Params = QList<QPair<QByteArray, QByteArray>>;

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and calls init() and cleanup()
// around every row, not just around every function. Rows therefore share no folder, engine or log,
// and a new row may leave any of them in any state.
class tst_TarnEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyResults_data();
    void emptyResults();
    void referenceNumbering();
    void parameters_data();
    void parameters();
    void selection();
    void badToolchainPath();
    void paths();
    void queries();
    void deepConfigs_data();
    void deepConfigs();
    void usages();
    void collector();
    void compileTestRunsWithoutShell_data();
    void compileTestRunsWithoutShell();
    void compileTestRefusesPlantedLink_data();
    void compileTestRefusesPlantedLink();
    void compileTestReadsNoInput();
    void compileTestLimits();
    void hostileReads_data();
    void hostileReads();
    void parseLimits_data();
    void parseLimits();
    void scriptExit_data();
    void scriptExit();

private:
    bool parseProject(const QByteArray &text, bool select, const Params &params = {});

    // Owned by the fixture together with m_engine: created in init(), deleted in cleanup(). Tests
    // must not keep paths or refs beyond their own row.
    QTemporaryDir *m_dir = nullptr;
    Engine *m_engine = nullptr;
    // The engine's logger holds a pointer to this list, so the list has to outlive the engine. It
    // does, because cleanup() deletes the engine while the fixture lives on.
    QList<LogLine> m_log;
};

void tst_TarnEngine::initTestCase()
{
    // Moves the writable standard locations to Qt's test folders, so that a run cannot read or
    // change the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // the build scripts' own compile of a project
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
}

void tst_TarnEngine::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_engine = new Engine;
    // The list outlives the row. Messages left from the row before would break the exact
    // comparisons of texts().
    m_log.clear();
    m_engine->setLogger(collectLog, &m_log);
}

void tst_TarnEngine::cleanup()
{
    // The engine goes while the folder still exists; deleting the QTemporaryDir then removes
    // everything the row wrote to disk.
    delete m_engine;
    delete m_dir;
}

// Returns false both when the file cannot be written and when the parse fails, so tests that
// expect a failure also compare the logged error. Calling it again in the same row overwrites
// src/TARN and parses with the same engine.
bool tst_TarnEngine::parseProject(const QByteArray &text, bool select,
                              const Params &params)
{
    if (!writeFile(m_dir->filePath("src/TARN"), text))
        return false;
    // The parameters start afresh on each call. Tests that need targets, a toolchain path or a
    // build mode build their own ParseParams and call parse() directly.
    Engine::ParseParams p = engineParams(m_dir->filePath("src"), m_dir->filePath("build"));
    p.params = params;
    return m_engine->parse(p, select);
}

void tst_TarnEngine::emptyResults_data()
{
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<int>("ref"); // -1: a reference that names a text

    QTest::newRow("zero") << true << 0;
    QTest::newRow("unknown") << true << 100000;
    QTest::newRow("not-a-table") << true << -1;
    QTest::newRow("before-any-parse") << false << 1;
}

// Refs that name no table must give each query's empty value, such as 0, false or an empty list,
// instead of a Lua error. A caller may thus pass on a 0 from one query to the next without a
// check.
void tst_TarnEngine::emptyResults()
{
    QFETCH(bool, parsed);
    QFETCH(int, ref);
    if (parsed)
        QVERIFY(parseProject("let app! : Executable { .sources += ./m.c }\n", true));
    lua_State *L = m_engine->luaState();
    // Makes a ref that exists but leads to a text. With n entries in #refs the text goes to slot n
    // + 1, so the numbering stays without gaps; lua_rawseti pops the text and lua_pop then drops
    // the table.
    if (ref < 0) {
        lua_getglobal(L, "#refs");
        ref = int(lua_objlen(L, -1)) + 1;
        lua_pushliteral(L, "text");
        lua_rawseti(L, -2, ref);
        lua_pop(L, 1);
    }
    // Taken after the setup above is balanced, so that the last comparison measures the queries
    // alone. One value left behind by any of them makes it fail.
    const int top = lua_gettop(L);
    QCOMPARE(m_engine->getSubModules(ref), QList<int>());
    QCOMPARE(m_engine->getDecls(ref), QList<int>());
    QCOMPARE(m_engine->getAllProducts(ref, 0, false), QList<int>());
    // This variant appends to the caller's list instead of returning one, so the list has to be
    // still empty afterwards.
    QList<int> collected;
    m_engine->collectProducts(ref, collected, 0, false);
    QCOMPARE(collected, QList<int>());
    QCOMPARE(m_engine->getAllSources(ref, true), QStringList());
    QCOMPARE(m_engine->getDefines(ref), QByteArrayList());
    QCOMPARE(m_engine->getIncludePaths(ref), QStringList());
    QCOMPARE(m_engine->getDesig(ref), QByteArray());
    QCOMPARE(m_engine->getString(ref, "#name", true), QByteArray());
    QCOMPARE(m_engine->getPath(ref, "#file"), QString());
    QCOMPARE(m_engine->getInteger(ref, "#row"), 0);
    QCOMPARE(m_engine->getObject(ref, "#ctr"), 0);
    QCOMPARE(m_engine->getOwner(ref), 0);
    QCOMPARE(m_engine->getOwningModule(ref), 0);
    QCOMPARE(m_engine->isActive(ref), false);
    QCOMPARE(m_engine->isa(ref, "Product"), false);
    QCOMPARE(m_engine->getUsages(ref).size(), 0);
    QCOMPARE(m_engine->getUsagesInFile(ref, m_dir->filePath("src/TARN")).size(), 0);
    QCOMPARE(m_engine->findDeclByPos("nowhere", 1, 1), QList<int>());
    QCOMPARE(m_engine->findPathByPos("nowhere", 1, 1), QString());
    QCOMPARE(m_engine->findModule("nowhere"), 0);
    // With no project loaded there is no root module either, and creating the build folders
    // reports failure instead of working from nothing.
    if (!parsed) {
        QCOMPARE(m_engine->getRootModule(), 0);
        QVERIFY(!m_engine->createBuildDirs());
    }
    QCOMPARE(lua_gettop(L), top);
}

// A table that the engine meets for the first time gets the next free number, and asking again
// gives the same number instead of a second one.
void tst_TarnEngine::referenceNumbering()
{
    QVERIFY(parseProject("let app! : Executable { .sources += ./m.c }\n", true));
    lua_State *L = m_engine->luaState();
    const int root = m_engine->getRootModule();
    QVERIFY(root > 0);
    lua_getglobal(L, "#refs");
    // Has to be read before getObject(), which adds the entry. If #refs held 40 tables, the new
    // one would become 41 in both calls below.
    const int expected = int(lua_objlen(L, -1)) + 1;
    // Pushes the root module's table on top of #refs. lua_setfield consumes the new table, so two
    // values are left for lua_pop to remove.
    lua_rawgeti(L, -1, root);
    lua_newtable(L);
    lua_setfield(L, -2, "#probe"); // a table the engine has not numbered
    lua_pop(L, 2);
    const int top = lua_gettop(L);
    QCOMPARE(m_engine->getObject(root, "#probe"), expected);
    QCOMPARE(m_engine->getObject(root, "#probe"), expected);
    QCOMPARE(lua_gettop(L), top);
}

void tst_TarnEngine::parameters_data()
{
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("seen");

    // An empty parameter list reaches the compile function as nil, not as an empty table. A
    // parameter without a value counts as true.
    QTest::newRow("none") << Params() << "nil";
    QTest::newRow("empty-value") << Params{{"flag", ""}} << "flag=true";
    QTest::newRow("value") << Params{{"flag", "false"}} << "flag=false";
}

// Checks what the wrapper hands to TARN.compile, not just what the project sees, by putting a
// recording function in its place within the engine's own state. This has to happen before the
// parse.
void tst_TarnEngine::parameters()
{
    QFETCH(Params, params);
    QFETCH(QString, seen);
    lua_State *L = m_engine->luaState();
    // The original function stays reachable as an upvalue, so the parse still does its work. The
    // test for nil comes first because indexing nil would raise an error, and tostring() gives the
    // same text for a boolean and a string, so only the text is fixed here.
    QCOMPARE(luaL_dostring(L, "local compile = TARN.compile\n"
                              "TARN.compile = function(s, b, p)\n"
                              "  seen = p == nil and 'nil' or 'flag=' .. tostring(p.flag)\n"
                              "  return compile(s, b, p)\n"
                              "end\n"),
             0);
    QVERIFY(parseProject("param flag = false\nmessage(tostring(flag))\n", false, params));
    lua_getglobal(L, "seen");
    QCOMPARE(QString::fromUtf8(lua_tostring(L, -1)), seen);
    lua_pop(L, 1);
}

// Parses the same text three times with one engine: unselected, selected without a default, and
// selected by name. The root module is asked for again after a new parse instead of reusing the
// earlier ref.
void tst_TarnEngine::selection()
{
    // Neither product carries the ! that marks app in the other tests, so there is no default to
    // fall back on. This is what makes the second parse fail while the first one succeeds.
    const QByteArray text = "let lib : Library { .sources += ./l.c }\n"
                            "let app* : Executable { .sources += ./m.c .deps += lib }\n";
    // Without selection nothing is active.
    QVERIFY(parseProject(text, false));
    const int root = m_engine->getRootModule();
    const QList<int> products = m_engine->getAllProducts(root, 0, false);
    QCOMPARE(products.size(), 2);
    for (int product : products)
        QVERIFY(!m_engine->isActive(product));
    QCOMPARE(m_engine->getAllProducts(root, 0, true), QList<int>());
    // The second argument filters by kind: 0 lets both products through, 2 leaves only the
    // executable.
    QCOMPARE(m_engine->getAllProducts(root, 2, false).size(), 1);
    QCOMPARE(m_engine->getDesig(m_engine->getAllProducts(root, 2, false).first()),
             QByteArray("app"));

    // No default product: the engine's message, no parse.
    QVERIFY(!parseProject(text, true));
    QCOMPARE(texts(m_log, 4),
             QStringList("the module doesn't have any default product declarations"));

    // Named targets are selected and marked.
    m_log.clear();
    Engine::ParseParams p = engineParams(m_dir->filePath("src"), m_dir->filePath("build"));
    // Naming a target replaces the missing default, so the text that has just failed now parses
    // with selection on.
    p.targets = {"app"};
    QVERIFY(m_engine->parse(p, true));
    const QList<int> active = m_engine->getAllProducts(m_engine->getRootModule(), 0, true);
    QVERIFY(!active.isEmpty());
    QVERIFY(m_engine->isActive(active.first()));
    // The list may also hold lib, which app depends on, but then only ahead of app.
    QVERIFY(m_engine->isa(active.last(), "Executable"));
}

// A toolchain path that cannot be normalized is logged as an error, yet parse() returns true and
// the globals keep the path as given. A logged error alone is thus no sign of a failed parse.
void tst_TarnEngine::badToolchainPath()
{
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), "let app! : Executable { .sources += ./m.c }\n"));
    Engine::ParseParams p = engineParams(m_dir->filePath("src"), m_dir->filePath("build"));
    // One slash and 300 letters make 301 bytes.
    p.toolchainPath = "/" + QByteArray(300, 'a'); // longer than the engine's path buffer
    QVERIFY(m_engine->parse(p, true)); // reported, and the parse goes on
    QCOMPARE(texts(m_log, 4),
             QStringList("error normalizing toolchain path " + QString::fromUtf8(p.toolchainPath)));
    const int globals = m_engine->getGlobals();
    QCOMPARE(m_engine->getString(globals, "#toolchain_path"), p.toolchainPath);
    QCOMPARE(m_engine->getString(globals, "target_toolchain_path"), p.toolchainPath);

    // The same engine takes a good path afterwards. An absolute path gets a second leading slash
    // in the engine's notation, so /usr/bin is stored as //usr/bin.
    p.toolchainPath = "/usr/bin";
    QVERIFY(m_engine->parse(p, true));
    QCOMPARE(m_engine->getString(m_engine->getGlobals(), "#toolchain_path"), QByteArray("//usr/bin"));
}

// Paths starting with ./ are resolved against the module's folder, here src, and those starting
// with // are absolute. The queries return both in the system's form, so //usr/include/abs comes
// back as /usr/include/abs.
void tst_TarnEngine::paths()
{
    QVERIFY(parseProject("let cfg : Config { .include_dirs += ./cfginc .defines += \"C=1\" }\n"
                         "let app! : Executable {\n"
                         "  .sources += [ ./m.c ./sub/n.c ]\n"
                         "  .include_dirs += [ ./inc //usr/include/abs ]\n"
                         "  .defines += \"A=1\"\n"
                         "  .configs += cfg\n"
                         "}\n",
                         true));
    const QString src = m_dir->filePath("src");
    // value(0) yields 0 for an empty list, so a missing product fails the check below instead of
    // reading past the end.
    const int app = m_engine->getAllProducts(m_engine->getRootModule(), 2, false).value(0);
    QVERIFY(app);
    QCOMPARE(m_engine->getAllSources(app, false), QStringList({src + "/m.c", src + "/sub/n.c"}));
    // What a config contributes comes before the product's own values, although .configs is
    // written last in the project: cfginc before inc, and below C=1 before A=1.
    QCOMPARE(m_engine->getIncludePaths(app),
             QStringList({src + "/cfginc", src + "/inc", "/usr/include/abs"}));
    QCOMPARE(m_engine->getDefines(app), QByteArrayList({"C=1", "A=1"}));
    QCOMPARE(m_engine->findModule(src + "/TARN"), m_engine->getRootModule());
    QCOMPARE(m_engine->getPath(m_engine->getGlobals(), "root_build_dir"),
             m_dir->filePath("build"));

    QVERIFY(m_engine->createBuildDirs());
    QVERIFY(QFileInfo(m_dir->filePath("build")).isDir());
}

// What the wrapper stores for the built-in definitions and answers of the
// model's declarations, instances and cross references.
void tst_TarnEngine::queries()
{
    // The product's declared name differs from its .name field, so the checks below can tell the
    // two apart. The escaped bytes are the letter ä in UTF-8, which makes byte and character
    // counts differ.
    QVERIFY(writeFile(m_dir->filePath("src/sub/TARN"),
                      "let \xc3\xa4pp* : Executable { .sources += ./s.c .name = \"tool\" }\n"));
    Engine::ParseParams p = engineParams(m_dir->filePath("src"), m_dir->filePath("build"));
    p.toolchainPrefix = "x86_64-linux-gnu-";
    p.buildMode = "debug";
    // Targets are given by designator, so a product of a submodule carries the module's name in
    // front of its own.
    p.targets = {"app", "sub.\xc3\xa4pp"};
    QVERIFY(writeFile(m_dir->filePath("src/main.cpp"), "int main() { return 0; }\n"));
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "submod sub*\n"
                      "let m : Moc { .sources += ./w.h }\n"
                      "let app* : Executable {\n"
                      "  .sources += ./main.cpp\n"
                      "  .include_dirs += //usr/include/x\n"
                      "  .deps += [ m sub.\xc3\xa4pp ]\n"
                      "}\n"));
    QVERIFY2(m_engine->parse(p, true), qPrintable(texts(m_log, 4).join('\n')));
    lua_State *L = m_engine->luaState();
    const int top = lua_gettop(L);

    lua_getglobal(L, "#build_mode");
    QCOMPARE(QByteArray(lua_tostring(L, -1)), QByteArray("debug"));
    lua_pop(L, 1);
    const int globals = m_engine->getGlobals();
    QVERIFY(globals);
    // Host and target are described by two sets of fields that differ only in their prefix; the
    // toolchain prefix set above must not change the target's values here.
    for (const char *prefix : {"host_", "target_"}) {
        const QByteArray pre(prefix);
        QCOMPARE(m_engine->getString(globals, pre + "cpu"), QByteArray("x86"));
        QCOMPARE(m_engine->getString(globals, pre + "os"), QByteArray("linux"));
        QCOMPARE(m_engine->getString(globals, pre + "wordsize"), QByteArray("64"));
        QCOMPARE(m_engine->getString(globals, pre + "toolchain"), QByteArray("gcc"));
        QCOMPARE(m_engine->getInteger(globals, pre + "toolchain_ver"), 1200);
        QCOMPARE(m_engine->getInteger(globals, pre + "cpu_ver"), 0);
    }
    QCOMPARE(m_engine->getString(globals, "#toolchain_prefix"), p.toolchainPrefix);
    QCOMPARE(m_engine->getString(globals, "target_toolchain_prefix"), p.toolchainPrefix);
    // A field that does not exist reads as 0, the same answer as a stored 0.
    QCOMPARE(m_engine->getInteger(globals, "no_such_field"), 0);

    const int root = m_engine->getRootModule();
    const int sub = m_engine->getSubModules(root).value(0);
    QVERIFY(sub);
    const int tool = m_engine->getAllProducts(sub, 2, true).value(0);
    QVERIFY(tool);
    QCOMPARE(m_engine->getDesig(tool), QByteArray("sub.\xc3\xa4pp"));
    QCOMPARE(m_engine->getOwningModule(tool), sub);
    QCOMPARE(m_engine->getOwningModule(sub), root);
    // The last argument has to fit the kind of field. The .name value is found only with true and
    // the internal #name only with false; the wrong choice gives an empty text, not an error.
    QCOMPARE(m_engine->getString(tool, "name", true), QByteArray("tool"));
    QCOMPARE(m_engine->getString(tool, "name", false), QByteArray());
    QCOMPARE(m_engine->getString(tool, "#name", true), QByteArray());
    QCOMPARE(m_engine->getString(tool, "#name", false), QByteArray("\xc3\xa4pp"));
    const int inst = m_engine->getObject(tool, "#inst");
    QVERIFY(inst);
    QVERIFY(m_engine->isa(tool, "Executable"));
    QVERIFY(!m_engine->isa(inst, "Executable")); // an instance is no variable
    QVERIFY(!m_engine->isa(root, "Product"));
    // The name's length in characters, not in bytes.
    const QList<Engine::FileLocs> usages = m_engine->getUsages(tool);
    QVERIFY(!usages.isEmpty());
    for (const Engine::FileLocs &file : usages) {
        // The name has four bytes but three characters, so a length counted in bytes would give 4.
        // The cast is there because QCOMPARE wants the same type on both sides.
        for (const Engine::Loc &loc : file.locs)
            QCOMPARE(loc.len, quint16(3));
    }

    // A path written in the project comes back in the system's form.
    const QString file = m_dir->filePath("src/TARN");
    QString found;
    // Row 4 is the .sources line. The scan stops at the first column that gives a path, which
    // frees the test from the exact column; the line has 24 characters, so 40 columns cover it.
    for (int col = 0; col < 40 && found.isEmpty(); ++col)
        found = m_engine->findPathByPos(file, 4, col);
    QCOMPARE(found, m_dir->filePath("src/main.cpp"));

    // Generated sources are known once the build has been planned.
    const int app = m_engine->getAllProducts(root, 2, true).value(0);
    QCOMPARE(m_engine->getDesig(app), QByteArray("app"));
    QVERIFY(!m_engine->hasGeneratedSources(app));
    OpCollector collector;
    // The collector's static functions get the collector itself back through the data pointer.
    // Visiting plans the build for the same targets that were selected in the parse.
    QVERIFY(m_engine->visit(OpCollector::beginOp, OpCollector::param, OpCollector::endOp,
                            OpCollector::fork, &collector, p.targets));
    QVERIFY(m_engine->hasGeneratedSources(app));
    // Only app depends on the Moc product m, so planning leaves the other executable without
    // generated sources.
    QVERIFY(!m_engine->hasGeneratedSources(tool));
    // Without generated sources the list is main.cpp alone. With them the file made from w.h
    // follows it, and the product's own source stays in front.
    const QStringList own = m_engine->getAllSources(app, false);
    const QStringList all = m_engine->getAllSources(app, true);
    QCOMPARE(own, QStringList(m_dir->filePath("src/main.cpp")));
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.first(), own.first());
    QVERIFY2(all.last().endsWith("w.cpp"), qPrintable(all.last()));
    QCOMPARE(lua_gettop(L), top);
}

void tst_TarnEngine::deepConfigs_data()
{
    QTest::addColumn<int>("depth");
    // Lua promises a C function 20 free stack slots. At both depths a walk that keeps even one
    // slot per level needs more than that and has to ask for room.
    QTest::newRow("30") << 30;
    QTest::newRow("200") << 200;
}

// Configs nest as deep as the project writes them; the deepest one's values
// come first, and the walk stays within the Lua stack it has.
void tst_TarnEngine::deepConfigs()
{
    // Builds a chain in which each config names the one before it. With depth 30, app names c29,
    // c29 names c28 and so on down to c0, and the expected lists run from D0 to D29 and from i0 to
    // i29.
    QFETCH(int, depth);
    QByteArray text = "let c0 : Config { .defines += \"D0\" .include_dirs += ./i0 }\n";
    QByteArrayList defines{"D0"};
    const QString src = m_dir->filePath("src");
    QStringList includes{src + "/i0"};
    // Starts at 1 because c0 has no config to name. The order of the text matters too: every
    // config is declared before the one that refers to it.
    for (int i = 1; i < depth; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "let c" + n + " : Config { .defines += \"D" + n + "\" .include_dirs += ./i" + n
                + " .configs += c" + QByteArray::number(i - 1) + " }\n";
        defines.append("D" + n);
        includes.append(src + "/i" + n);
    }
    // The product names only the last config, so everything else has to be reached through the
    // chain.
    text += "let app! : Executable { .sources += ./m.c .configs += c"
            + QByteArray::number(depth - 1) + " }\n";
    QVERIFY2(parseProject(text, true), qPrintable(texts(m_log, 4).join('\n')));
    const int app = m_engine->getAllProducts(m_engine->getRootModule(), 2, false).value(0);
    QVERIFY(app);
    lua_State *L = m_engine->luaState();
    const int top = lua_gettop(L);
    QCOMPARE(m_engine->getDefines(app), defines);
    QCOMPARE(m_engine->getIncludePaths(app), includes);
    QCOMPARE(lua_gettop(L), top);
}

// Ties the two ways of finding a name together: the places listed for a declaration must lead back
// to that declaration when looked up by position.
void tst_TarnEngine::usages()
{
    QVERIFY(parseProject("let base : Library { .sources += ./b.c }\n"
                         "let app! : Executable {\n"
                         "  .sources += ./m.c\n"
                         "  .deps += base\n"
                         "}\n",
                         true));
    const QString file = m_dir->filePath("src/TARN");
    const QList<int> libs = m_engine->getAllProducts(m_engine->getRootModule(), 0, false);
    const int base = libs.value(0);
    QCOMPARE(m_engine->getDesig(base), QByteArray("base"));
    const QList<Engine::FileLocs> usages = m_engine->getUsages(base);
    // There is one entry per file, and the project is a single file.
    QCOMPARE(usages.size(), 1);
    QCOMPARE(usages.first().file, file);
    bool found = false;
    for (const Engine::Loc &loc : usages.first().locs) {
        QCOMPARE(loc.len, quint16(4));
        if (loc.row == 4) {
            found = true;
            // Usages count columns from 1; the cross-reference table from 0.
            QCOMPARE(m_engine->findDeclByPos(file, loc.row, loc.col - 1), QList<int>{base});
            // In row 4 the word base starts at column 12 counted from 1, which is 11 counted from
            // 0. Looking up 12 from 0 points at its second letter and finds nothing, so only the
            // start of a name matches.
            QCOMPARE(m_engine->findDeclByPos(file, loc.row, loc.col), QList<int>());
        }
    }
    // Without this the test would pass if no usage in row 4 was listed at all.
    QVERIFY(found);
    QCOMPARE(m_engine->getUsagesInFile(base, file).size(), usages.first().locs.size());
}

// Calls the callbacks by hand, in the order a visit might, to pin down the group numbers.
// Operations in one group may run side by side; outside a parallel section each gets a group of
// its own.
void tst_TarnEngine::collector()
{
    OpCollector c;
    // Recorded as an operation like the others, with group 1, although no endOp() follows.
    OpCollector::beginOp(9, "app", 0, 0, &c); // entering, no end
    OpCollector::beginOp(0, "gcc", 2, 1, &c);
    OpCollector::param(0, "a.c", &c);
    OpCollector::param(1, "a.o", &c);
    OpCollector::endOp(&c);
    // Opens a parallel section, which fork(-1) closes. The three compiles inside all get group 3,
    // and the next single operation gets 4.
    OpCollector::fork(3, &c);
    for (const char *file : {"b.c", "c.c", "d.c"}) {
        OpCollector::beginOp(0, "gcc", 2, 1, &c);
        OpCollector::param(0, file, &c);
        OpCollector::endOp(&c);
    }
    OpCollector::fork(-1, &c);
    OpCollector::beginOp(1, "gcc", 2, 1, &c);
    OpCollector::param(0, "a.o", &c);
    OpCollector::endOp(&c);
    // An empty parallel section gives out no number.
    OpCollector::fork(0, &c);
    OpCollector::fork(-1, &c);
    // Gets group 5, right after 4, because the empty section before it used no number. The two
    // parameters are of different kinds, with the output file second, so an accessor that just
    // took the first one would be caught.
    OpCollector::beginOp(8, "copy", 0, 0, &c);
    OpCollector::param(12, "x", &c);
    OpCollector::param(1, "y", &c);
    OpCollector::endOp(&c);

    QList<int> groups;
    QList<int> codes;
    // qAsConst keeps the range-for from detaching, and so copying, the list.
    for (const Builder::Operation &op : qAsConst(c.ops)) {
        groups.append(op.group);
        codes.append(op.op);
    }
    QCOMPARE(codes, QList<int>({9, 0, 0, 0, 0, 1, 8}));
    QCOMPARE(groups, QList<int>({1, 2, 3, 3, 3, 4, 5}));
    QCOMPARE(c.ops.at(0).command, QByteArray("app"));
    QVERIFY(c.ops.at(0).params.isEmpty());
    QCOMPARE(c.ops.at(1).params.size(), 2);
    // The third and fourth arguments of beginOp() end up here, narrowed to eight bits.
    QCOMPARE(c.ops.at(1).toolchain, quint8(2));
    QCOMPARE(c.ops.at(1).os, quint8(1));
    QCOMPARE(c.ops.at(6).toolchain, quint8(0));
    QCOMPARE(c.ops.at(6).os, quint8(0));
    QCOMPARE(c.ops.at(6).params.size(), 2);
    QCOMPARE(c.ops.at(6).params.at(0).kind, quint8(12));
    QCOMPARE(c.ops.at(6).params.at(1).kind, quint8(1));
    QCOMPARE(c.ops.at(1).params.at(0).kind, quint8(0));
    // The accessors pick by kind, whatever comes before.
    const Builder::Operation &copy = c.ops.at(6);
    QCOMPARE(copy.getOutFile(), QByteArray("y"));
    QCOMPARE(copy.getParam(Builder::LuaArgument), QByteArray("x"));
    QCOMPARE(copy.getParams(Builder::OutFile), QByteArrayList({"y"}));
    QCOMPARE(copy.getInFile(), QByteArray());
    QCOMPARE(copy.getInFiles(), QByteArrayList());
    // Equal texts share one buffer.
    QCOMPARE(static_cast<const void *>(c.ops.at(1).params.at(1).value.constData()),
             static_cast<const void *>(c.ops.at(5).params.at(0).value.constData()));
    QCOMPARE(static_cast<const void *>(c.ops.at(1).command.constData()),
             static_cast<const void *>(c.ops.at(5).command.constData()));
}

// Rows are made before init() has created the folder they run in, so they write <dir> where its
// path belongs and the test fills it in.
void tst_TarnEngine::compileTestRunsWithoutShell_data()
{
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("refused"); // the option the warning names

    QTest::newRow("allowed") << QByteArray("\"FOO\"")
                             << QByteArray("\"-std=c11\", \"-Wall\", \"-isystem\", \"<dir>\"")
                             << "yes" << QString();
    QTest::newRow("wrapper") << QByteArray() << QByteArray("\"-wrapper\", \"/bin/sh,<dir>/evil.sh\"")
                             << "no" << "-wrapper";
    // One argument: the compiler defines X as ";echo PWNED >pwned.txt;true".
    QTest::newRow("define-shell") << QByteArray("\"X;echo PWNED >pwned.txt;true\"")
                                  << QByteArray() << "yes" << QString();
    QTest::newRow("option-shell") << QByteArray() << QByteArray("\"-O0 ; touch <dir>/pwned.txt\"")
                                  << "no" << "-O0 ; touch <dir>/pwned.txt";
    // The compiler splits this value into options of a second compile.
    QTest::newRow("compare-debug-wrapper")
        << QByteArray() << QByteArray("\"-fcompare-debug=-wrapper /bin/sh,-c,id>pwned.txt\"")
        << "no" << "-fcompare-debug=-wrapper /bin/sh,-c,id>pwned.txt";
    QTest::newRow("compare-debug-plugin")
        << QByteArray() << QByteArray("\"-fcompare-debug=-fplugin=<dir>/evil.so\"") << "no"
        << "-fcompare-debug=-fplugin=<dir>/evil.so";
    QTest::newRow("plugin") << QByteArray() << QByteArray("\"-fplugin=<dir>/evil.so\"") << "no"
                            << "-fplugin=<dir>/evil.so";
    QTest::newRow("response-file") << QByteArray() << QByteArray("\"@<dir>/evil.rsp\"") << "no"
                                   << "@<dir>/evil.rsp";
    // If option and value are separate arguments, the warning names the option only. If they are
    // one argument, as in -I<dir>/evil.rsp further down, it names the whole argument.
    QTest::newRow("response-file-as-value")
        << QByteArray() << QByteArray("\"-include\", \"@<dir>/evil.rsp\"") << "no" << "-include";
    QTest::newRow("output") << QByteArray() << QByteArray("\"-o\", \"<dir>/pwned.txt\"") << "no"
                            << "-o";
    QTest::newRow("linker") << QByteArray() << QByteArray("\"-Wl,-rpath,x\"") << "no"
                            << "-Wl,-rpath,x";
    // Values that name files: an endless one, one that waits, the wrong kind.
    QTest::newRow("include-dev-zero") << QByteArray() << QByteArray("\"-include\", \"/dev/zero\"")
                                      << "no" << "-include";
    QTest::newRow("include-dev-stdin") << QByteArray()
                                       << QByteArray("\"-include\", \"/dev/stdin\"") << "no"
                                       << "-include";
    QTest::newRow("include-folder") << QByteArray() << QByteArray("\"-include\", \"<dir>\"")
                                    << "no" << "-include";
    QTest::newRow("dir-regular-file") << QByteArray() << QByteArray("\"-I<dir>/evil.rsp\"")
                                      << "no" << "-I<dir>/evil.rsp";
    QTest::newRow("dir-device") << QByteArray() << QByteArray("\"-isystem\", \"/dev/null\"")
                                << "no" << "-isystem";
    // The counterpart to the rows above: the same kind of option is accepted once its value is a
    // real folder, so the decision depends on what the path names and not on the option alone.
    QTest::newRow("dir-folder") << QByteArray() << QByteArray("\"-I\", \"<dir>\"") << "yes"
                                << "";
}

// Project text reaches the compiler as single arguments from the allowlist;
// nothing that starts another program or writes elsewhere ever runs.
void tst_TarnEngine::compileTestRunsWithoutShell()
{
    QFETCH(QByteArray, defines);
    QFETCH(QByteArray, options);
    QFETCH(QString, result);
    QFETCH(QString, refused);
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    const QString dir = m_dir->path();
    // Every text in the rows that could start a command would create this file, directly or
    // through evil.sh, so its absence at the end shows that none was run.
    const QString pwned = m_dir->filePath("pwned.txt");
    QVERIFY(writeFile(m_dir->filePath("evil.sh"), "#!/bin/sh\ntouch " + pwned.toUtf8() + "\n"));
    QVERIFY(QFile::setPermissions(m_dir->filePath("evil.sh"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeFile(m_dir->filePath("evil.rsp"), "-wrapper /bin/sh," + dir.toUtf8() + "/evil.sh\n"));
    options.replace("<dir>", dir.toUtf8());
    refused.replace("<dir>", dir);
    const QString oldCurrent = QDir::currentPath();
    // Some rows write to pwned.txt without a folder. With the current folder set here, such a file
    // would land where the last checks look for it.
    QVERIFY(QDir::setCurrent(dir));
    // The defines and options come in as Lua-style string lists from the row. The project reports
    // the outcome through message(), because trycompile() returning false is a normal answer and
    // does not fail the parse.
    const bool parsed = parseProject(
        "var defs : string[] = [" + defines + "]\nvar nodirs : path[] = []\n"
        "var opts : string[] = [" + options + "]\n"
        "if trycompile(\"#ifndef FOO\n#define FOO 1\n#endif\nint main(void) { return FOO - 1; }\", "
        "defs, nodirs, opts) {\n  message(\"yes\")\n} else {\n  message(\"no\")\n}\n",
        false);
    // Restored before the first check, since a failing QVERIFY returns from the function at once
    // and would leave the following rows in a folder that is about to be deleted.
    QDir::setCurrent(oldCurrent);
    QVERIFY2(parsed, qPrintable(texts(m_log, 4).join('\n')));
    QCOMPARE(texts(m_log, 2), QStringList(result));
    const QStringList warnings = texts(m_log, 3);
    // Compares the whole list, so an accepted row must give no warning and a refused one exactly
    // one.
    QCOMPARE(warnings,
             refused.isEmpty() ? QStringList()
                               : QStringList("trycompile: compiler option not allowed: " + refused));
    // Looks in the build folder as well, because a relative name could also resolve there.
    QVERIFY(!QFileInfo::exists(pwned));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("build/pwned.txt")));
}

void tst_TarnEngine::compileTestRefusesPlantedLink_data()
{
    QTest::addColumn<bool>("pipe");

    QTest::newRow("link") << false;
    QTest::newRow("pipe") << true; // would block the parse until someone reads it
}

// A link or pipe planted where the compile test writes its source is refused
// and reported; the file a link points to keeps its text.
void tst_TarnEngine::compileTestRefusesPlantedLink()
{
    QFETCH(bool, pipe);
    const QString victim = m_dir->filePath("victim.txt");
    // This is the name under which the engine writes the source of a compile test. The build
    // folder has to be made by hand, as the link or pipe must be there before the parse.
    const QString planted = m_dir->filePath("build/_trycompile_.c");
    QVERIFY(writeFile(victim, "mine"));
    QVERIFY(QDir().mkpath(m_dir->filePath("build")));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(victim, planted));
    // Unlike a refused option, which only makes trycompile() answer no, a source file that cannot
    // be created fails the whole parse.
    QVERIFY(!parseProject("var ok = trycompile(\"int main(void) { return 0; }\")\n", false));
    const QStringList errors = texts(m_log, 4);
    // Only the start and the end of the message are fixed, so the test does not depend on how the
    // engine spells the folder in between.
    QVERIFY2(errors.size() == 1 && errors.first().startsWith("cannot create temporary file ")
                 && errors.first().endsWith("/build/_trycompile_.c"),
             qPrintable(errors.join('\n')));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opening the link for writing in the usual way would have emptied this file even if nothing
    // had been written afterwards.
    QCOMPARE(file.readAll(), QByteArray("mine"));
}

// The compiler reads "/dev/stdin" as an empty file instead of waiting on the
// IDE's own input, held open here as a terminal's would be.
void tst_TarnEngine::compileTestReadsNoInput()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    TarnBackendTest::HeldStandardInput held;
    QVERIFY(held.ok());
    // An empty include leaves a valid program, so the result is true. If the compiler inherited
    // the held input it would wait for its end, and the parse would hang.
    QVERIFY(parseProject("message(tostring(trycompile(\"#include </dev/stdin>\n"
                         "int main(void) { return 0; }\")))\n",
                         false));
    QCOMPARE(texts(m_log, 2), QStringList("true"));
    QCOMPARE(texts(m_log, 3), QStringList());
}

// The compiler that the compile test starts, here a stand-in found first on
// the PATH, runs with its address space limited and nothing on its input.
void tst_TarnEngine::compileTestLimits()
{
    const QString bin = m_dir->filePath("bin");
    // The constant is in bytes while ulimit -v prints units of 1024 bytes: a limit of 1 GiB would
    // be printed as 1048576.
    const QByteArray kib = QByteArray::number(TN_COMPILE_TEST_ADDRESS_SPACE / 1024);
    // The script plays the compiler and succeeds only if both conditions hold, so trycompile()
    // gives true only then. It reads the link of its own process through $$, since /proc/self
    // would mean the readlink process.
    QVERIFY(writeFile(bin + "/gcc", "#!/bin/sh\ntest \"$(ulimit -v)\" = " + kib + " || exit 1\n"
                                    "test \"$(readlink /proc/$$/fd/0)\" = /dev/null || exit 2\n"));
    QVERIFY(QFile::setPermissions(bin + "/gcc", QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The old PATH stays behind the new folder because the script itself needs readlink from it.
    // It is put back before the first check that could leave the function early.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    const bool parsed = parseProject("message(tostring(trycompile(\"int main(void) { return 0; }\")))\n",
                                     false);
    qputenv("PATH", path);
    QVERIFY(parsed);
    QCOMPARE(texts(m_log, 2), QStringList("true"));
}

// Crosses five ways of reading a file with four kinds of file, which gives 20 rows with names such
// as submodule-fifo.
void tst_TarnEngine::hostileReads_data()
{
    using TestLib::HostileFile;
    QTest::addColumn<QString>("reader");
    QTest::addColumn<HostileFile>("kind");
    const QList<QPair<const char *, HostileFile>> kinds{{"fifo", HostileFile::Fifo},
                                                        {"link-to-dev-zero", HostileFile::ZeroLink},
                                                        {"sparse-past-limit", HostileFile::Sparse},
                                                        {"grows-while-read", HostileFile::Growing}};
    for (const QString &reader : {"readstring", "root-module", "submodule", "alternative-module",
                                  "script"}) {
        for (const auto &kind : kinds)
            QTest::newRow(qPrintable(reader + '-' + kind.first)) << reader << kind.second;
    }
}

// What the IDE's engine reads of a project, on the GUI thread, and the
// scripts it runs on the builder's: none is waited on or read past its
// limit, and each fails the parse or the script with an error naming it.
void tst_TarnEngine::hostileReads()
{
    using TestLib::HostileFile;
    QFETCH(QString, reader);
    QFETCH(HostileFile, kind);
    // The place used by the readstring, alternative-module and script rows; the other two rows
    // replace it by the module file that the engine looks for.
    QString hostile = m_dir->filePath("src/hostile");
    QByteArray text;
    // Module files and scripts share one limit, while readstring() has its own.
    qint64 limit = TN_MAX_SOURCE_SIZE;
    if (reader == "readstring") {
        limit = TN_MAX_READSTRING_SIZE;
        text = "message(readstring('./hostile'))\n";
    } else if (reader == "root-module") {
        // The text stays empty here, so that the project file is not written below: the hostile
        // file itself takes its place.
        hostile = m_dir->filePath("src/TARN");
    } else if (reader == "submodule") {
        text = "submod sub\n";
        QVERIFY(QDir().mkpath(m_dir->filePath("src/sub")));
        hostile = m_dir->filePath("src/sub/TARN");
    } else if (reader == "alternative-module") {
        text = "submod alt else './hostile'\n";
    }
    if (!text.isEmpty())
        QVERIFY(writeFile(m_dir->filePath("src/TARN"), text));
    // In the rows without a text nothing has made src yet, and the maker needs the folder.
    QVERIFY(QDir().mkpath(m_dir->filePath("src")));
    // Other files exceed the limit by 4 MiB. A growing one is capped to keep the row quick: a
    // limit of 64 MiB would give 8 + 4 = 12 MiB, a limit of 1 MiB would give 5 MiB.
    const qint64 size = kind == HostileFile::Growing ? qMin<qint64>(limit, 8 << 20) + (4 << 20)
                                                     : limit + (4 << 20);
    TestLib::HostileFileMaker maker(kind, hostile, size, 100);
    QVERIFY(maker.ok());
    QStringList errors;
    bool ok = false;
    if (reader == "script") {
        // Needs a name because argv points into it until tn_runLua() returns. The argument list is
        // writable and ends in a null pointer, as for main().
        const QByteArray path = QFile::encodeName(hostile);
        char prog[] = "lua";
        char *argv[] = {prog, const_cast<char *>(path.constData()), nullptr};
        QByteArrayList reports;
        ok = tn_runLua(2, argv, collectReport, &reports) == 0;
        for (const QByteArray &report : qAsConst(reports))
            errors.append(QString::fromUtf8(report));
    } else {
        Engine::ParseParams p = engineParams(m_dir->filePath("src"), m_dir->filePath("build"));
        ok = m_engine->parse(p, false);
        errors = texts(m_log, 4);
    }
    // Holds for all kinds: a failure must come with an error, and a success must not log one. For
    // a growing file this is the whole check.
    QCOMPARE(errors.isEmpty(), ok);
    // Past the limit or read whole near its start, as zero bytes that end
    // the text: an error, or a text within the limit.
    if (kind == HostileFile::Growing)
        return;
    QVERIFY(!ok);
    // A sparse file is a regular one and fails by its size. The pipe and the link to a device are
    // turned down for what they are, before any size matters.
    const QString why = kind == HostileFile::Sparse ? "file is too big to be read"
                                                    : "cannot read what is not a regular file";
    QVERIFY2(errors.size() == 1 && errors.first().startsWith(why)
                 && errors.first().endsWith(hostile),
             qPrintable(errors.join('\n')));
}

void tst_TarnEngine::parseLimits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("memoryCap");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QString>("error");

    // Each line doubles the string before it. It starts with 16 bytes, so s21 alone needs 16 *
    // 2^21 bytes = 32 MiB, which is the row's whole cap, and the parse ends long before s34.
    QByteArray doubling = "let s0 = \"0123456789abcdef\"\n";
    for (int i = 1; i <= 34; ++i)
        doubling += "let s" + QByteArray::number(i) + " = s" + QByteArray::number(i - 1) + " + s"
                    + QByteArray::number(i - 1) + "\n";
    QTest::newRow("memory") << doubling << qint64(32 << 20) << qint64(TN_PARSE_BUDGET)
                            << "out of memory";
    // Each macro expands the one before it ten times: 10^15 tokens from a few lines.
    QByteArray macros = "define m0() { if false { } }\n";
    for (int i = 1; i <= 15; ++i) {
        const QByteArray call = "m" + QByteArray::number(i - 1) + "() ";
        macros += "define m" + QByteArray::number(i) + "() { " + call.repeated(10) + "}\n";
    }
    macros += "m15()\n";
    // Each row tightens one bound and leaves the other at its normal value, so the error shows
    // which of the two ended the parse.
    QTest::newRow("time") << macros << qint64(TN_MEMORY_CAP) << qint64(1000000)
                          << "evaluation took too long";
}

// Both bounds end the parse with an error of their own, small here through
// the test seam; the state stays usable for the next parse.
void tst_TarnEngine::parseLimits()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, memoryCap);
    QFETCH(qint64, budget);
    QFETCH(QString, error);
    // The limits belong to the Lua state, so they are set after init() has made the engine and
    // before the parse.
    tn_setLimits(m_engine->luaState(), size_t(memoryCap), budget);
    QVERIFY(!parseProject(text, false));
    QCOMPARE(texts(m_log, 4), QStringList(error));
    m_log.clear();
    // Nothing raises the limits again in between, so a small project also has to fit into them
    // after the failed parse.
    QVERIFY(parseProject("let app! : Executable { .sources += ./m.c }\n", true));
    QVERIFY(texts(m_log, 4).isEmpty());
}

// The scripts raise an error after the exit call, which also gives status 1. The status alone
// therefore cannot show that the exit stopped the script; the reported text does.
void tst_TarnEngine::scriptExit_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");

    QTest::addColumn<QByteArray>("report");

    const QByteArray stop0 = "os.exit(0) called: the build step stops here";
    QTest::newRow("exit-0") << QByteArray("os.exit(0) error('after')") << 1 << stop0;
    // A call without an argument counts as exit code 0 in the report.
    QTest::newRow("exit-default") << QByteArray("os.exit() error('after')") << 1 << stop0;
    // The code given to os.exit() appears in the report only. The step's own status is 1 for it,
    // as for any other failure.
    QTest::newRow("exit-3") << QByteArray("os.exit(3)") << 1
                            << QByteArray("os.exit(3) called: the build step stops here");
    // Calling through pcall(), or inside a coroutine as in the next row, would normally turn an
    // error into a return value and let the script go on. The exit must still end the step there.
    QTest::newRow("inside-pcall") << QByteArray("pcall(os.exit, 0) error('after')") << 1 << stop0;
    QTest::newRow("inside-coroutine")
        << QByteArray("coroutine.resume(coroutine.create(function() os.exit(0) end)) "
                      "error('after')")
        << 1 << stop0;
    // A script product that the step builds runs under the same rule.
    QTest::newRow("script-product")
        << QByteArray("TARN.execute(TARN.compile('<dir>/proj', '<dir>/build'))") << 1 << stop0;
    QTest::newRow("no-exit") << QByteArray("error('plain')") << 1 << QByteArray();
    QTest::newRow("plain-end") << QByteArray("local x = 1") << 0 << QByteArray();
}

// A build script's os.exit fails its step and never ends the process running it.
void tst_TarnEngine::scriptExit()
{
    QFETCH(QByteArray, script);
    QFETCH(int, status);
    QFETCH(QByteArray, report);
    script.replace("<dir>", m_dir->path().toUtf8());
    // Only the script-product row uses this project, but it is written for every row to keep the
    // test free of cases.
    QVERIFY(writeFile(m_dir->filePath("proj/TARN"), "let s! : LuaScript { .script = ./exit.lua }\n"));
    QVERIFY(writeFile(m_dir->filePath("proj/exit.lua"), "os.exit(0)\n"));
    const QString path = m_dir->filePath("script.lua");
    QVERIFY(writeFile(path, script));
    // Kept in a variable because argv points into its buffer during the call.
    const QByteArray pathBytes = path.toUtf8();
    char prog[] = "lua";
    char *argv[] = {prog, const_cast<char *>(pathBytes.constData()), nullptr};
    QByteArrayList reports;
    // Getting a return value at all is part of the test, since a real exit would end the test
    // program here.
    QCOMPARE(tn_runLua(2, argv, collectReport, &reports), status);
    // When a text is expected, the list must contain it. When none is, the comparison asks only
    // that no empty message was reported, so the plain error of the no-exit row may be in the
    // list.
    QVERIFY2(reports.contains(report) == !report.isEmpty(), reports.join('\n'));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_TarnEngine)

#include "tst_tarnengine.moc"
