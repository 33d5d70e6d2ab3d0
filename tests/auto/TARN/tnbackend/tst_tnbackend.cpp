// The visitor's callbacks record and the direct runner's command lines, in
// process: commands go to the installed command hook instead of the shell.

#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnrunner.h>
#include <TARN/tnvisitor.h>

#include <lauxlib.h>
#include <lualib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include "../tarnbackendtest.h"

using TarnBackendTest::readFile;
using TarnBackendTest::writeFile;

namespace {

// Stands in for the shell: data is the list given to tn_setRunCommandHook(), and 0 reports
// success. Nothing is executed, so the outputs named in the commands do not come into being.
int recordCommand(const char *commandLine, void *data)
{
    static_cast<QList<QByteArray> *>(data)->append(commandLine);
    return 0;
}

// Records every command and fails the first one that contains failOn.
struct FailingTool
{
    QList<QByteArray> commands;
    // Matched against the raw command, before portable() shortens its paths. Empty means that no
    // command fails.
    QByteArray failOn;
};

int failOnce(const char *commandLine, void *data)
{
    auto *tool = static_cast<FailingTool *>(data);
    // Recorded before the match, so the failing command is the last one in the list of its run.
    tool->commands.append(commandLine);
    if (tool->failOn.isEmpty() || !tool->commands.last().contains(tool->failOn))
        return 0;
    // Clearing the text lets the same command succeed when the next run repeats it.
    tool->failOn.clear();
    return 1;
}

struct Events
{
    QList<QByteArray> list;
};

// Writes an event as "op command toolchain os", the form of the expected lists, for example "0 gcc
// 2 1". The text is copied into the list, so nothing points to the visitor's strings afterwards.
int onBegin(int op, const char *command, int toolchain, int os, void *data)
{
    static_cast<Events *>(data)->list.append(QByteArray::number(op) + ' ' + command + ' '
                                             + QByteArray::number(toolchain) + ' '
                                             + QByteArray::number(os));
    return 0;
}

void onEnd(void *data)
{
    static_cast<Events *>(data)->list.append("end");
}

void onFork(int n, void *data)
{
    static_cast<Events *>(data)->list.append("fork " + QByteArray::number(n));
}

// One model that reaches many branches of the runner: a static library, a shared one, and an
// executable that depends on both. The header among the sources gets no compile command. The
// framework shows up only in the macOS row and the .def file only in the win32 rows, while the
// library name "q" of the static library appears in no expected text.
const char project[] = "let st : Library {\n .sources += ./s.c\n .lib_names += \"q\"\n}\n"
                       "let dy : Library {\n .lib_type = `shared\n .sources += ./d.c\n"
                       " .lib_dirs += ./ld\n .lib_names += \"z\"\n .frameworks += \"Fw\"\n"
                       " .def_file = ./d.def\n}\n"
                       "let hello! : Executable {\n .sources += [ ./main.cpp ./util.h ]\n"
                       " .deps += [ st dy ]\n}\n";

// The operations of a visit with their parameters.
struct Op
{
    int code = -1;
    QList<QPair<int, QByteArray>> params;
};

// Opens a new entry, to which addParam() then adds. The command, toolchain and system are dropped,
// since the tests that use it compare parameters only.
int beginOp(int op, const char *, int, int, void *data)
{
    static_cast<QList<Op> *>(data)->append(Op{op, {}});
    return 0;
}

void addParam(int kind, const char *value, void *data)
{
    // last() needs a non-empty list, so a parameter may arrive only after beginOp() has run for
    // its operation.
    static_cast<QList<Op> *>(data)->last().params.append({kind, value});
}

// The parameters of the first operation with the code, as "kind value".
QList<QByteArray> paramsOf(const QList<Op> &ops, int code)
{
    QList<QByteArray> result;
    for (const Op &op : ops) {
        if (op.code != code)
            continue;
        for (const auto &param : op.params)
            result.append(QByteArray::number(param.first) + ' ' + param.second);
        // Later operations with the same code are left out. The result is empty both when no
        // operation matches and when the first match has no parameters.
        break;
    }
    return result;
}

// The file names of the quoted paths in a response file, in order.
QList<QByteArray> quotedFileNames(const QByteArray &text)
{
    QList<QByteArray> names;
    const QList<QByteArray> parts = text.split('"');
    // Splitting at the quotes leaves the quoted texts at odd places: "d/x.o" "d/y.a" gives an
    // empty part, d/x.o, a space, d/y.a and the rest. Flags outside quotes, such as -lz, fall on
    // even places and are skipped. A path without a slash is kept whole, because lastIndexOf()
    // then returns -1 and mid() starts at 0.
    for (int i = 1; i < parts.size(); i += 2)
        names.append(parts[i].mid(parts[i].lastIndexOf('/') + 1));
    return names;
}

struct Logged
{
    QList<QByteArray> lines;
};

// Writes a message as "level file loc text", with "-" for a null file. The text is formatted here
// because args is valid only during the call; vsnprintf cuts it to 255 characters, which is ample
// for the messages of these tests.
void recordLog(int level, void *data, const char *file, uint32_t loc, const char *format,
               va_list args)
{
    char buf[256];
    vsnprintf(buf, sizeof buf, format, args);
    static_cast<Logged *>(data)->lines.append(QByteArray::number(level) + ' '
                                               + QByteArray(file ? file : "-") + ' '
                                               + QByteArray::number(loc) + ' ' + QByteArray(buf));
}

} // namespace

class tst_TnBackend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandLines_data();
    void commandLines();
    void visitorWithoutParams();
    void dependencyCycle();
    void runAgainAfterFailure_data();
    void runAgainAfterFailure();
    void visitAgainAfterFailure();
    void messages_data();
    void messages();
    void commandHookChecked_data();
    void commandHookChecked();
    void toolchainDefaultsFirst();
    void librariesOnce_data();
    void librariesOnce();

private:
    lua_State *L = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    QString m_dir;
    // Filled by recordCommand() through the pointer that init() hands to the Lua state, unless a
    // test installs another hook. The member must therefore stay in place as long as that state
    // can run commands.
    QList<QByteArray> m_commands;

    bool compile(const QByteArray &params);
    TNVisitorCallbacks *pushVisit(const char *product);
    bool visit(const char *product, QList<Op> *ops);
    bool executeAfterVisit();
    QByteArray portable(QByteArray text) const;
};

void tst_TnBackend::init()
{
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushcfunction(L, tn_openLib);
    // An unprotected call: an error while the library opens ends the program instead of failing
    // one test.
    lua_call(L, 0, 0);
    tn_setRunCommandHook(L, recordCommand, &m_commands);
    m_commands.clear();
    m_tmp = new QTemporaryDir;
    QVERIFY(m_tmp->isValid());
    // Resolves symbolic links, so that a single spelling of the directory is used for writing
    // files, for the compile script and for the replacement in portable().
    m_dir = QDir(m_tmp->path()).canonicalPath();
    // The default model. Tests that need another one overwrite this file before they call
    // compile().
    QVERIFY(writeFile(m_dir + "/src/TARN", project));
}

void tst_TnBackend::cleanup()
{
    lua_close(L);
    L = nullptr;
    // Deleting the object also removes the directory with everything the test wrote, so the next
    // test starts without old outputs or response files.
    delete m_tmp;
    m_tmp = nullptr;
}

// Leaves the compiled root module in the global "m".
bool tst_TnBackend::compile(const QByteArray &params)
{
    // The paths go into Lua long brackets, where backslashes and quotes need no escaping. params
    // is inserted as Lua source, so it has to be a table constructor or "nil".
    const QByteArray script = "m = TARN.compile([[" + m_dir.toUtf8() + "/src]], [[" + m_dir.toUtf8()
                              + "/build]], " + params + ")";
    if (luaL_dostring(L, script.constData()) != 0) {
        qWarning("%s", lua_tostring(L, -1));
        return false;
    }
    return true;
}

// Pushes tn_visitProduct, the instance of product and a new callbacks record.
TNVisitorCallbacks *tst_TnBackend::pushVisit(const char *product)
{
    // Leaves the function and its two arguments on the stack, ready for lua_pcall(L, 2, 0, 0). The
    // caller fills in the record before that call, which takes the record off the stack, and must
    // not use the pointer afterwards.
    lua_pushcfunction(L, tn_visitProduct);
    lua_getglobal(L, "m");
    lua_getfield(L, -1, "#inst");
    lua_getfield(L, -1, product); /* f m inst p */
    // Moves the product down into the slot of the module. The instance table is then on top, and
    // the pop removes it.
    lua_replace(L, -3);           /* f p inst */
    lua_pop(L, 1);                /* f p */
    return tn_allocCallbacks(L);
}

// Records the operations of a visit of product with their parameters.
bool tst_TnBackend::visit(const char *product, QList<Op> *ops)
{
    TNVisitorCallbacks *cb = pushVisit(product);
    // Only the callbacks needed for the parameters are set. The others keep what
    // tn_allocCallbacks() gave them, so this visit also runs without handlers for end, fork and
    // log.
    cb->d_data = ops;
    cb->d_begin = beginOp;
    cb->d_param = addParam;
    if (lua_pcall(L, 2, 0, 0) != 0) {
        qWarning("%s", lua_tostring(L, -1));
        return false;
    }
    return true;
}

// The direct build of the model that a visit has left its results on.
bool tst_TnBackend::executeAfterVisit()
{
    // The visit has stored results on the products, and a product with a result is passed over the
    // next time, as visitorWithoutParams() shows. Without the reset the direct build could find
    // nothing left to do.
    lua_pushcfunction(L, tn_resetOutputs);
    lua_getglobal(L, "#root");
    lua_call(L, 1, 0);
    if (luaL_dostring(L, "TARN.execute(m)") != 0) {
        qWarning("%s", lua_tostring(L, -1));
        return false;
    }
    return true;
}

QByteArray tst_TnBackend::portable(QByteArray text) const
{
    // Replaces every occurrence, so texts with a random temporary path can be compared with fixed
    // ones. A result path has one more slash in front of the directory, which stays: it becomes
    // "/<d>/build/hello".
    return text.replace(m_dir.toUtf8(), "<d>");
}

void tst_TnBackend::commandLines_data()
{
    // Commands are listed in the order they run, each ended by a newline. The comparison is exact,
    // so the double and trailing spaces in the rows belong to the expected text.
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<QByteArray>("exeRsp");
    QTest::addColumn<QByteArray>("dllRsp");
    QTest::addColumn<QByteArray>("stRsp"); // a librarian takes no linker flags; empty: none

    // The executable links the import library dy.dll.lib that /implib names in the link command of
    // dy, not dy.dll itself. In the gcc and clang rows for win32 it links the .dll.
    QTest::newRow("msvc-win32")
        << QByteArray("{ target_toolchain = 'msvc', target_os = 'win32' }")
        << QByteArray("cl  /O2 /MD /nologo /c /Fo\"<d>/build/st_s.c.obj\" \"<d>/src/s.c\" \n"
                      "lib /nologo /out:\"<d>/build/st.lib\" @\"<d>/build/st.rsp\"\n"
                      "cl  /O2 /MD /nologo /c /Fo\"<d>/build/dy_d.c.obj\" \"<d>/src/d.c\" \n"
                      "link /nologo /dll @\"<d>/build/dy.rsp\" /out:\"<d>/build/dy.dll\" "
                      "/implib:\"<d>/build/dy.dll.lib\"\n"
                      "cl  /O2 /MD /nologo /c /Fo\"<d>/build/hello_main.cpp.obj\" \"<d>/src/main.cpp\" \n"
                      "link /nologo @\"<d>/build/hello.rsp\" /out:\"<d>/build/hello.exe\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.obj\" \"<d>/build/dy.dll.lib\" \"<d>/build/st.lib\" ")
        << QByteArray("\"<d>/build/dy_d.c.obj\"   /def:\"<d>/src/d.def\"  /libpath:\"<d>/src/ld\"  z.lib ")
        << QByteArray("\"<d>/build/st_s.c.obj\" ");
    QTest::newRow("gcc-linux")
        << QByteArray("{ target_toolchain = 'gcc', target_os = 'linux' }")
        << QByteArray("gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "ar r \"<d>/build/libst.a\" @\"<d>/build/libst.rsp\"\n"
                      "gcc  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "gcc -shared  @\"<d>/build/libdy.rsp\" -o \"<d>/build/libdy.so\"\n"
                      "gcc  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/libdy.so\" \"<d>/build/libst.a\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"  -L\"<d>/src/ld\"  -lz ")
        << QByteArray("\"<d>/build/st_s.c.o\" ");
    // Here ar gets the object files on its command line and no response file, hence the empty last
    // column.
    QTest::newRow("gcc-macos")
        << QByteArray("{ target_toolchain = 'gcc', target_os = 'macos' }")
        << QByteArray("gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "ar r \"<d>/build/libst.a\" \"<d>/build/st_s.c.o\" \n"
                      "gcc  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "gcc -dynamiclib  @\"<d>/build/libdy.rsp\" -o \"<d>/build/libdy.dylib\"\n"
                      "gcc  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/libdy.dylib\" \"<d>/build/libst.a\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"  -L\"<d>/src/ld\"  -lz  -framework Fw ")
        << QByteArray();
    // The .def file is passed as a plain input, whereas the msvc and clang rows use /def: for it.
    QTest::newRow("gcc-win32")
        << QByteArray("{ target_toolchain = 'gcc', target_os = 'win32' }")
        << QByteArray("gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "ar r \"<d>/build/st.lib\" @\"<d>/build/st.rsp\"\n"
                      "gcc  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "gcc -shared  @\"<d>/build/dy.rsp\" -o \"<d>/build/dy.dll\"\n"
                      "gcc  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello.exe\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/dy.dll\" \"<d>/build/st.lib\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"   \"<d>/src/d.def\"  -L\"<d>/src/ld\"  -lz ")
        << QByteArray("\"<d>/build/st_s.c.o\" ");
    // A mixed case: the compile commands have the gcc form, while the library options in the
    // response file have the msvc form and llvm-lib makes the static library.
    QTest::newRow("clang-win32")
        << QByteArray("{ target_toolchain = 'clang', target_os = 'win32' }")
        << QByteArray("clang  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "llvm-lib /nologo /out:\"<d>/build/st.lib\" @\"<d>/build/st.rsp\"\n"
                      "clang  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "clang -shared  @\"<d>/build/dy.rsp\" -o \"<d>/build/dy.dll\"\n"
                      "clang  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "clang @\"<d>/build/hello.rsp\" -o \"<d>/build/hello.exe\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/dy.dll\" \"<d>/build/st.lib\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"   /def:\"<d>/src/d.def\"  /libpath:\"<d>/src/ld\"  z.lib ")
        << QByteArray("\"<d>/build/st_s.c.o\" ");
}

// Every command runs because no output exists; the hook answers success.
void tst_TnBackend::commandLines()
{
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, commands);
    QFETCH(QByteArray, exeRsp);
    QFETCH(QByteArray, dllRsp);
    // Left by an earlier build: one the new text starts with, one shorter.
    const QString rsp = params.contains("win32") ? "/build/dy.rsp" : "/build/libdy.rsp";
    // This old file starts with exactly the text that is due and then goes on, so a check that
    // looks only at the length of the new text would wrongly keep it. The one below is too short.
    // Both must hold just the new text after the run.
    QVERIFY(writeFile(m_dir + "/build/hello.rsp", QByteArray(exeRsp).replace("<d>", m_dir.toUtf8()) + "\"old\" "));
    QVERIFY(writeFile(m_dir + rsp, "x"));
    QVERIFY(compile(params));
    QVERIFY2(luaL_dostring(L, "TARN.execute(m)") == 0, lua_tostring(L, -1));
    // join() puts newlines only between the commands; the added one matches the end of the last
    // command in the table.
    QCOMPARE(QString(portable(m_commands.join('\n') + '\n')), QString(commands));
    QCOMPARE(portable(readFile(m_dir + "/build/hello.rsp")), exeRsp);
    QCOMPARE(portable(readFile(m_dir + rsp)), dllRsp);
    QFETCH(QByteArray, stRsp);
    const QString st = m_dir + (params.contains("win32") ? "/build/st.rsp" : "/build/libst.rsp");
    // Tests both directions: the file must exist where content is expected and must be absent
    // where the column is empty.
    QCOMPARE(QFile::exists(st), !stRsp.isEmpty());
    if (!stRsp.isEmpty())
        QCOMPARE(portable(readFile(st)), stRsp);
}

void tst_TnBackend::visitorWithoutParams()
{
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    lua_pushcfunction(L, tn_resetOutputs);
    lua_getglobal(L, "#root");
    lua_call(L, 1, 0);
    Events events;
    // The function is pushed first, then the script leaves the product above it and the record
    // follows, the same stack that pushVisit() builds.
    lua_pushcfunction(L, tn_visitProduct);
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello") == 0);
    TNVisitorCallbacks *cb = tn_allocCallbacks(L);
    cb->d_data = &events;
    // d_param stays unset on purpose of this test: the visit has to pass over the parameters and
    // still report every operation.
    cb->d_begin = onBegin;
    cb->d_end = onEnd;
    cb->d_fork = onFork;
    QCOMPARE(lua_pcall(L, 2, 0, 0), 0);
    const QByteArray canon = "/" + m_dir.toUtf8();
    // Dependencies come before the product that needs them, in the order of .deps. An event with
    // code 9 carries the product's name and has no "end" of its own. The compile steps stand
    // between "fork n" and "fork -1", where n counts the sources: hello has 2, although only
    // main.cpp is compiled.
    QCOMPARE(events.list,
             QList<QByteArray>({"9 st 0 0", "fork 1", "0 gcc 2 1", "end", "fork -1", "3 ar 2 1", "end",
                                "9 dy 0 0", "fork 1", "0 gcc 2 1", "end", "fork -1", "2 gcc 2 1", "end",
                                "9 hello 0 0", "fork 2", "0 gcc 2 1", "end", "fork -1", "1 gcc 2 1",
                                "end"}));
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello['#product']") == 0);
    // A visit alone already stores the result path, though no file was built. The string is copied
    // before the pop, because Lua guarantees the pointer only while the value is on the stack.
    QCOMPARE(QByteArray(lua_tostring(L, -1)), canon + "/build/hello");
    lua_pop(L, 1);

    // A second visit of the same model emits nothing; a reset makes it start again.
    events.list.clear();
    lua_pushcfunction(L, tn_visitProduct);
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello") == 0);
    cb = tn_allocCallbacks(L);
    cb->d_data = &events;
    cb->d_begin = onBegin;
    QCOMPARE(lua_pcall(L, 2, 0, 0), 0);
    QCOMPARE(events.list, QList<QByteArray>());

    lua_pushcfunction(L, tn_resetOutputs);
    lua_getglobal(L, "#root");
    lua_call(L, 1, 0);
    lua_pushcfunction(L, tn_visitProduct);
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello") == 0);
    cb = tn_allocCallbacks(L);
    cb->d_data = &events;
    cb->d_begin = onBegin;
    QCOMPARE(lua_pcall(L, 2, 0, 0), 0);
    // The same operations as in the first visit, without "end" and "fork", because only d_begin is
    // set this time.
    QCOMPARE(events.list, QList<QByteArray>({"9 st 0 0", "0 gcc 2 1", "3 ar 2 1", "9 dy 0 0",
                                             "0 gcc 2 1", "2 gcc 2 1", "9 hello 0 0", "0 gcc 2 1",
                                             "1 gcc 2 1"}));
    // Visiting only describes the work; no command reaches the hook in any of the three visits.
    QVERIFY(m_commands.isEmpty());
}

// The direct runner stops on a cycle instead of recursing without end.
void tst_TnBackend::dependencyCycle()
{
    // b does not exist yet where a is declared, so the dependency that closes the cycle is added
    // in the last line.
    QVERIFY(writeFile(m_dir + "/src/TARN", "var a! : Library {\n .sources += ./a.c\n}\n"
                                           "var b : Library {\n .sources += ./b.c\n .deps += [ a ]\n}\n"
                                           "a.deps += [ b ]\n"));
    QVERIFY(compile("nil"));
    // The second run finds the same cycle, not one left over from the first.
    for (int i = 0; i < 2; ++i) {
        // luaL_dostring joins loading and calling with a logical or, so each failure gives 1 and
        // not the error code of Lua.
        QCOMPARE(luaL_dostring(L, "TARN.execute(m)"), 1);
        QCOMPARE(QByteArray(lua_tostring(L, -1)), QByteArray("dependency cycle between products 'a' and 'b'"));
        lua_pop(L, 1);
    }
    // The cycle is found before any command is started, even for the parts that could have been
    // built.
    QVERIFY(m_commands.isEmpty());
}

void tst_TnBackend::runAgainAfterFailure_data()
{
    const QByteArray compileSt = "gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" ";
    const QByteArray linkSt = "ar r \"<d>/build/libst.a\" @\"<d>/build/libst.rsp\"";
    const QByteArray compileHello = "gcc  -O2 -c -o \"<d>/build/hello_main.c.o\" \"<d>/src/main.c\" ";
    const QByteArray linkHello = "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"";
    // The rows cut their runs out of this list: mid(0, 2) is the compile and link of st, mid(2)
    // the compile and link of hello.
    const QList<QByteArray> all = {compileSt, linkSt, compileHello, linkHello};

    QTest::addColumn<QByteArray>("failOn");
    QTest::addColumn<QList<QByteArray>>("firstRun");
    QTest::addColumn<QList<QByteArray>>("secondRun");
    // A product that failed is built again; one that finished is not.
    QTest::newRow("dependency-compile") << QByteArray("st_s.c.o") << all.mid(0, 1) << all;
    // The compile of st succeeded in the first run but is repeated, because st as a whole did not
    // finish.
    QTest::newRow("dependency-link") << QByteArray("libst.a") << all.mid(0, 2) << all;
    QTest::newRow("own-compile") << QByteArray("hello_main.c.o") << all.mid(0, 3) << all.mid(2);
    // The response file is named only in the link command of hello, so this text selects that
    // step. By then st is finished, and the second run starts with the compile of hello.
    QTest::newRow("own-link") << QByteArray("hello.rsp") << all << all.mid(2);
}

void tst_TnBackend::runAgainAfterFailure()
{
    QFETCH(QByteArray, failOn);
    QFETCH(QList<QByteArray>, firstRun);
    QFETCH(QList<QByteArray>, secondRun);
    QVERIFY(writeFile(m_dir + "/src/TARN", "let st : Library {\n .sources += ./s.c\n}\n"
                                           "let hello! : Executable {\n .sources += ./main.c\n"
                                           " .deps += [ st ]\n}\n"));
    // The product is run directly here, not through TARN.execute() as in the other tests, so the
    // test makes the build directory itself.
    QVERIFY(QDir().mkpath(m_dir + "/build"));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    FailingTool tool;
    tool.failOn = failOn;
    // Replaces the recorder of init(): from here on the commands are in tool, and m_commands stays
    // empty.
    tn_setRunCommandHook(L, failOnce, &tool);

    QCOMPARE(luaL_dostring(L, "TARN.run(m['#inst'].hello)"), 1);
    // A failed command raises nil as the error value, so there is no message to compare.
    QVERIFY(lua_isnil(L, -1));
    lua_pop(L, 1);
    // Returns the commands since the last call and empties the list, so that each run is compared
    // on its own.
    const auto takeCommands = [&] {
        QList<QByteArray> commands;
        for (const QByteArray &c : qAsConst(tool.commands))
            commands.append(portable(c));
        tool.commands.clear();
        return commands;
    };
    QCOMPARE(takeCommands(), firstRun);

    QVERIFY2(luaL_dostring(L, "TARN.run(m['#inst'].hello)") == 0, lua_tostring(L, -1));
    QCOMPARE(takeCommands(), secondRun);
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello['#product']") == 0);
    QCOMPARE(portable(lua_tostring(L, -1)), QByteArray("/<d>/build/hello"));
}

// A failed visit leaves its results until the next reset, but no marks.
void tst_TnBackend::visitAgainAfterFailure()
{
    // The message is a dependency of the executable, so its error stops the visit before any
    // operation of hello.
    QVERIFY(writeFile(m_dir + "/src/TARN", "let note : Message {\n .msg_type = `error\n"
                                           " .text = \"stop\"\n}\n"
                                           "let hello! : Executable {\n .sources += ./main.c\n"
                                           " .deps += [ note ]\n}\n"));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    Logged log;
    TNVisitorCallbacks *cb = pushVisit("hello");
    cb->d_data = &log;
    cb->d_log = recordLog;
    // lua_pcall gives the error code itself: 2 is LUA_ERRRUN, an error raised while the function
    // ran.
    QCOMPARE(lua_pcall(L, 2, 0, 0), 2);
    QVERIFY(lua_isnil(L, -1));
    lua_pop(L, 1);
    QCOMPARE(log.lines, QList<QByteArray>({"4 - 0 stop"}));

    // The message keeps its result, so only the executable comes again.
    Events events;
    // There is deliberately no reset before this visit, since the point is what the failed one
    // left behind. The message is not reported again and so cannot fail this visit.
    cb = pushVisit("hello");
    cb->d_data = &events;
    cb->d_begin = onBegin;
    QVERIFY2(lua_pcall(L, 2, 0, 0) == 0, lua_tostring(L, -1));
    QCOMPARE(events.list, QList<QByteArray>({"9 hello 0 0", "0 gcc 2 1", "1 gcc 2 1"}));
}

void tst_TnBackend::messages_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("logged");
    // The text contains "% d", which printf would read as a conversion. If it were used as the
    // format instead of as an argument, the logged line would differ.
    QTest::newRow("error") << QByteArray("error") << 2 << QByteArray("4 - 0 50% done");
    QTest::newRow("warning") << QByteArray("warning") << 0 << QByteArray("3 - 0 50% done");
    QTest::newRow("info") << QByteArray("info") << 0 << QByteArray("2 - 0 50% done");
}

// The text goes to d_log as written; an error fails the visit without a message.
void tst_TnBackend::messages()
{
    QFETCH(QByteArray, type);
    QFETCH(int, status);
    QFETCH(QByteArray, logged);
    QVERIFY(writeFile(m_dir + "/src/TARN", "let m! : Message {\n .msg_type = `" + type
                                               + "\n .text = \"50% done\"\n}\n"));
    QVERIFY(compile("nil"));
    Logged log;
    TNVisitorCallbacks *cb = pushVisit("m");
    cb->d_data = &log;
    cb->d_log = recordLog;
    // The status is 0 for a warning or info, and LUA_ERRRUN for an error.
    QCOMPARE(lua_pcall(L, 2, 0, 0), status);
    if (status != 0)
        QVERIFY(lua_isnil(L, -1));
    QCOMPARE(log.lines, QList<QByteArray>({logged}));
}

void tst_TnBackend::commandHookChecked_data()
{
    QTest::addColumn<QByteArray>("forge");
    QTest::addColumn<bool>("hookRuns");
    // The global that once held the hook is nobody's business now.
    QTest::newRow("pointer-in-global") << QByteArray("_G['#runcmd'], _G['#runcmddata'] = ptr, ptr")
                                       << true;
    // Replacing the registry entry removes the hook, without calling the fake.
    const QByteArray findBox = "local reg = debug.getregistry()\n"
                               "local key, box\n"
                               "for k, v in pairs(reg) do\n"
                               "  if type(v) == 'userdata' and getmetatable(v) == 'run command hook' then\n"
                               "    key, box = k, v\n"
                               "  end\n"
                               "end\n"
                               "assert(key, 'hook box not found')\n";
    // findBox can compare with a string because getmetatable returns the __metatable field when
    // there is one. The entry is then replaced by a light userdata that has no such metatable.
    QTest::newRow("pointer-in-registry") << findBox + "reg[key] = ptr" << false;
    // newproxy() makes a userdata without any content, and debug.getmetatable() fetches the real
    // metatable behind the string. The fake thus carries the right metatable but holds no hook, so
    // a check of the metatable alone would not be enough.
    QTest::newRow("proxy-with-its-metatable")
        << findBox + "reg[key] = debug.setmetatable(newproxy(), debug.getmetatable(box))" << false;
}

// Only the host installs the command hook; Lua code can at most remove it,
// and then the shell runs the commands.
void tst_TnBackend::commandHookChecked()
{
    QFETCH(QByteArray, forge);
    QFETCH(bool, hookRuns);
    QVERIFY(writeFile(m_dir + "/src/TARN", "let c! : Copy {\n .sources += ./a.txt\n"
                                           " .outputs += ./out/{{source_file_part}}\n}\n"));
    QVERIFY(writeFile(m_dir + "/src/a.txt", "copied"));
    QVERIFY(compile("nil"));
    // Plain data, not a function. If the runner took this address for the hook and called it, the
    // test would most likely crash instead of passing unnoticed.
    char notCode[64] = {};
    lua_pushlightuserdata(L, notCode);
    lua_setglobal(L, "ptr");
    QVERIFY2(luaL_dostring(L, forge.constData()) == 0, lua_tostring(L, -1));

    QVERIFY2(luaL_dostring(L, "TARN.execute(m)") == 0, lua_tostring(L, -1));
    // The two checks complement each other. With the hook in place one command is recorded and no
    // file appears; without it nothing is recorded and the shell really copies the file.
    QCOMPARE(m_commands.size(), hookRuns ? 1 : 0);
    QCOMPARE(readFile(m_dir + "/build/out/a.txt"), hookRuns ? QByteArray("<missing>") : QByteArray("copied"));
}

// The operation list passes the toolchain defaults' directories as the
// direct build does: first in each group.
void tst_TnBackend::toolchainDefaultsFirst()
{
    // Each setting occurs twice, once in the defaults for gcc and once in the product, so the
    // order within a group can be seen.
    QVERIFY(writeFile(m_dir + "/src/TARN", "let defs : Config {\n .include_dirs += ./defs\n"
                                           " .lib_dirs += ./defslib\n .defines += \"DEF\"\n}\n"
                                           "set_defaults($gcc, defs)\n"
                                           "let hello! : Executable {\n .sources += ./m.c\n"
                                           " .include_dirs += ./own\n .lib_dirs += ./ownlib\n"
                                           " .defines += \"OWN\"\n}\n"));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    QList<Op> ops;
    QVERIFY(visit("hello", &ops));
    QList<QByteArray> compileParams;
    for (const QByteArray &param : paramsOf(ops, TN_Compile))
        compileParams.append(portable(param));
    // The groups follow one another as defines, include directories, output and input; within the
    // first two, the value of the defaults comes before that of the product.
    QCOMPARE(compileParams, QList<QByteArray>({"3 DEF", "3 OWN", "4 <d>/src/defs", "4 <d>/src/own",
                                               "1 <d>/build/hello_m.c.o", "0 <d>/src/m.c"}));
    QList<QByteArray> linkParams;
    for (const QByteArray &param : paramsOf(ops, TN_LinkExe))
        linkParams.append(portable(param));
    QCOMPARE(linkParams, QList<QByteArray>({"6 <d>/src/defslib", "6 <d>/src/ownlib",
                                            "1 <d>/build/hello", "0 <d>/build/hello_m.c.o"}));

    QVERIFY(executeAfterVisit());
    // The only source makes the compile the first command. value() returns an empty array if
    // nothing ran, so the comparison fails instead of the program.
    QCOMPARE(portable(m_commands.value(0)),
             QByteArray("gcc  -DDEF  -DOWN  -I\"<d>/src/defs\"  -I\"<d>/src/own\"  -c -o "
                        "\"<d>/build/hello_m.c.o\" \"<d>/src/m.c\" "));
    // The library directories are not on the command line but in the response file, after the
    // object and again with the defaults first.
    QCOMPARE(portable(readFile(m_dir + "/build/hello.rsp")),
             QByteArray("\"<d>/build/hello_m.c.o\"  -L\"<d>/src/defslib\"  -L\"<d>/src/ownlib\" "));
}

void tst_TnBackend::librariesOnce_data()
{
    using namespace TarnBackendTest;
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QList<QByteArray>>("inputs");
    QTest::newRow("chain") << libraryDecl("c", "") + libraryDecl("b", "c") + libraryDecl("a", "b")
                                  + appDecl("a")
                           << QList<QByteArray>({"app_m.c.o", "liba.a", "libb.a", "libc.a"});
    // Every library once, after all that need it.
    QTest::newRow("diamond") << libraryDecl("d", "") + libraryDecl("c", "d") + libraryDecl("b", "c d")
                                    + libraryDecl("a", "b c") + appDecl("a b d")
                             << QList<QByteArray>({"app_m.c.o", "liba.a", "libb.a", "libc.a", "libd.a"});
    // The application names d before a, but a needs d, so d has to move behind it.
    QTest::newRow("needed-one-listed-first")
        << libraryDecl("d", "") + libraryDecl("a", "d") + appDecl("d a")
        << QList<QByteArray>({"app_m.c.o", "liba.a", "libd.a"});
    // With every copy kept, 317,811 inputs.
    QList<QByteArray> inputs = {"app_m.c.o"};
    // The expected list has 27 entries: the object file and then the libraries from 25 down to 0,
    // each one once.
    for (int k = 25; k >= 0; --k)
        inputs.append("libl" + QByteArray::number(k) + ".a");
    QTest::newRow("deep-graph") << deepLibraryGraph(26) << inputs;
}

// The operation list and the direct build link each library once, at its
// last place.
void tst_TnBackend::librariesOnce()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QList<QByteArray>, inputs);
    QVERIFY(writeFile(m_dir + "/src/TARN", tarn));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    QList<Op> ops;
    QVERIFY(visit("app", &ops));
    QList<QByteArray> visited;
    for (const QByteArray &param : paramsOf(ops, TN_LinkExe)) {
        // The space after the number keeps a kind from matching a longer one with the same first
        // digits, as 1 would match 10. Only inputs pass; the output path and the directories are
        // left out.
        if (param.startsWith(QByteArray::number(TN_Infile) + ' '))
            visited.append(param.mid(param.lastIndexOf('/') + 1));
    }
    QCOMPARE(visited, inputs);

    // Builds the same model again through the other path, so both ways of linking are held to one
    // list.
    QVERIFY(executeAfterVisit());
    // The output is named on the command line, so the quoted paths in this file are the linked
    // inputs alone.
    QCOMPARE(quotedFileNames(readFile(m_dir + "/build/app.rsp")), inputs);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TnBackend)

#include "tst_tnbackend.moc"
