// The visitor's callbacks record and the direct runner's command lines, in
// process: commands go to the "#runcmd" hook instead of the shell.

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

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int recordCommand(const char *commandLine, void *data)
{
    static_cast<QList<QByteArray> *>(data)->append(commandLine);
    return 0;
}

// Records every command and fails the first one that contains failOn.
struct FailingTool
{
    QList<QByteArray> commands;
    QByteArray failOn;
};

int failOnce(const char *commandLine, void *data)
{
    auto *tool = static_cast<FailingTool *>(data);
    tool->commands.append(commandLine);
    if (tool->failOn.isEmpty() || !tool->commands.last().contains(tool->failOn))
        return 0;
    tool->failOn.clear();
    return 1;
}

struct Events
{
    QList<QByteArray> list;
};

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

const char project[] = "let st : Library {\n .sources += ./s.c\n}\n"
                       "let dy : Library {\n .lib_type = `shared\n .sources += ./d.c\n"
                       " .lib_dirs += ./ld\n .lib_names += \"z\"\n .frameworks += \"Fw\"\n"
                       " .def_file = ./d.def\n}\n"
                       "let hello! : Executable {\n .sources += [ ./main.cpp ./util.h ]\n"
                       " .deps += [ st dy ]\n}\n";

struct Logged
{
    QList<QByteArray> lines;
};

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

private:
    lua_State *L = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    QString m_dir;
    QList<QByteArray> m_commands;

    bool compile(const QByteArray &params);
    TNVisitorCallbacks *pushVisit(const char *product);
    QByteArray portable(QByteArray text) const;
};

void tst_TnBackend::init()
{
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushcfunction(L, tn_openLib);
    lua_call(L, 0, 0);
    lua_pushlightuserdata(L, reinterpret_cast<void *>(&recordCommand));
    lua_setglobal(L, "#runcmd");
    lua_pushlightuserdata(L, &m_commands);
    lua_setglobal(L, "#runcmddata");
    m_commands.clear();
    m_tmp = new QTemporaryDir;
    QVERIFY(m_tmp->isValid());
    m_dir = QDir(m_tmp->path()).canonicalPath();
    QVERIFY(writeFile(m_dir + "/src/TARN", project));
}

void tst_TnBackend::cleanup()
{
    lua_close(L);
    L = nullptr;
    delete m_tmp;
    m_tmp = nullptr;
}

// Leaves the compiled root module in the global "m".
bool tst_TnBackend::compile(const QByteArray &params)
{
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
    lua_pushcfunction(L, tn_visitProduct);
    lua_getglobal(L, "m");
    lua_getfield(L, -1, "#inst");
    lua_getfield(L, -1, product); /* f m inst p */
    lua_replace(L, -3);           /* f p inst */
    lua_pop(L, 1);                /* f p */
    return tn_allocCallbacks(L);
}

QByteArray tst_TnBackend::portable(QByteArray text) const
{
    return text.replace(m_dir.toUtf8(), "<d>");
}

void tst_TnBackend::commandLines_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<QByteArray>("exeRsp");
    QTest::addColumn<QByteArray>("dllRsp");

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
        << QByteArray("\"<d>/build/dy_d.c.obj\"   /def:\"<d>/src/d.def\"  /libpath:\"<d>/src/ld\"  z.lib ");
    QTest::newRow("gcc-linux")
        << QByteArray("{ target_toolchain = 'gcc', target_os = 'linux' }")
        << QByteArray("gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "ar r \"<d>/build/libst.a\" @\"<d>/build/libst.rsp\"\n"
                      "gcc  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "gcc -shared  @\"<d>/build/libdy.rsp\" -o \"<d>/build/libdy.so\"\n"
                      "gcc  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/libdy.so\" \"<d>/build/libst.a\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"  -L\"<d>/src/ld\"  -lz ");
    QTest::newRow("gcc-macos")
        << QByteArray("{ target_toolchain = 'gcc', target_os = 'macos' }")
        << QByteArray("gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "ar r \"<d>/build/libst.a\" \"<d>/build/st_s.c.o\" \n"
                      "gcc  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "gcc -dynamiclib  @\"<d>/build/libdy.rsp\" -o \"<d>/build/libdy.dylib\"\n"
                      "gcc  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/libdy.dylib\" \"<d>/build/libst.a\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"  -L\"<d>/src/ld\"  -lz  -framework Fw ");
    QTest::newRow("clang-win32")
        << QByteArray("{ target_toolchain = 'clang', target_os = 'win32' }")
        << QByteArray("clang  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" \n"
                      "llvm-lib /nologo /out:\"<d>/build/st.lib\" @\"<d>/build/st.rsp\"\n"
                      "clang  -O2 -c -o \"<d>/build/dy_d.c.o\" \"<d>/src/d.c\" \n"
                      "clang -shared  @\"<d>/build/dy.rsp\" -o \"<d>/build/dy.dll\"\n"
                      "clang  -O2 -c -o \"<d>/build/hello_main.cpp.o\" \"<d>/src/main.cpp\" \n"
                      "clang @\"<d>/build/hello.rsp\" -o \"<d>/build/hello.exe\"\n")
        << QByteArray("\"<d>/build/hello_main.cpp.o\" \"<d>/build/dy.dll\" \"<d>/build/st.lib\" ")
        << QByteArray("\"<d>/build/dy_d.c.o\"   /def:\"<d>/src/d.def\"  /libpath:\"<d>/src/ld\"  z.lib ");
}

// Every command runs because no output exists; the hook answers success.
void tst_TnBackend::commandLines()
{
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, commands);
    QFETCH(QByteArray, exeRsp);
    QFETCH(QByteArray, dllRsp);
    QVERIFY(compile(params));
    QVERIFY2(luaL_dostring(L, "TARN.execute(m)") == 0, lua_tostring(L, -1));
    QCOMPARE(QString(portable(m_commands.join('\n') + '\n')), QString(commands));
    const QString rsp = params.contains("win32") ? "/build/dy.rsp" : "/build/libdy.rsp";
    QCOMPARE(portable(readFile(m_dir + "/build/hello.rsp")), exeRsp);
    QCOMPARE(portable(readFile(m_dir + rsp)), dllRsp);
}

void tst_TnBackend::visitorWithoutParams()
{
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    lua_pushcfunction(L, tn_resetOutputs);
    lua_getglobal(L, "#root");
    lua_call(L, 1, 0);
    Events events;
    lua_pushcfunction(L, tn_visitProduct);
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello") == 0);
    TNVisitorCallbacks *cb = tn_allocCallbacks(L);
    cb->d_data = &events;
    cb->d_begin = onBegin;
    cb->d_end = onEnd;
    cb->d_fork = onFork;
    QCOMPARE(lua_pcall(L, 2, 0, 0), 0);
    const QByteArray canon = "/" + m_dir.toUtf8();
    QCOMPARE(events.list,
             QList<QByteArray>({"9 st 0 0", "fork 1", "0 gcc 2 1", "end", "fork -1", "3 ar 2 1", "end",
                                "9 dy 0 0", "fork 1", "0 gcc 2 1", "end", "fork -1", "2 gcc 2 1", "end",
                                "9 hello 0 0", "fork 2", "0 gcc 2 1", "end", "fork -1", "1 gcc 2 1",
                                "end"}));
    QVERIFY(luaL_dostring(L, "return m['#inst'].hello['#product']") == 0);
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
    QCOMPARE(events.list, QList<QByteArray>({"9 st 0 0", "0 gcc 2 1", "3 ar 2 1", "9 dy 0 0",
                                             "0 gcc 2 1", "2 gcc 2 1", "9 hello 0 0", "0 gcc 2 1",
                                             "1 gcc 2 1"}));
    QVERIFY(m_commands.isEmpty());
}

// The direct runner stops on a cycle instead of recursing without end.
void tst_TnBackend::dependencyCycle()
{
    QVERIFY(writeFile(m_dir + "/src/TARN", "var a! : Library {\n .sources += ./a.c\n}\n"
                                           "var b : Library {\n .sources += ./b.c\n .deps += [ a ]\n}\n"
                                           "a.deps += [ b ]\n"));
    QVERIFY(compile("nil"));
    // The second run finds the same cycle, not one left over from the first.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(luaL_dostring(L, "TARN.execute(m)"), 1);
        QCOMPARE(QByteArray(lua_tostring(L, -1)), QByteArray("dependency cycle between products 'a' and 'b'"));
        lua_pop(L, 1);
    }
    QVERIFY(m_commands.isEmpty());
}

void tst_TnBackend::runAgainAfterFailure_data()
{
    const QByteArray compileSt = "gcc  -O2 -c -o \"<d>/build/st_s.c.o\" \"<d>/src/s.c\" ";
    const QByteArray linkSt = "ar r \"<d>/build/libst.a\" @\"<d>/build/libst.rsp\"";
    const QByteArray compileHello = "gcc  -O2 -c -o \"<d>/build/hello_main.c.o\" \"<d>/src/main.c\" ";
    const QByteArray linkHello = "gcc @\"<d>/build/hello.rsp\" -o \"<d>/build/hello\"";
    const QList<QByteArray> all = {compileSt, linkSt, compileHello, linkHello};

    QTest::addColumn<QByteArray>("failOn");
    QTest::addColumn<QList<QByteArray>>("firstRun");
    QTest::addColumn<QList<QByteArray>>("secondRun");
    // A product that failed is built again; one that finished is not.
    QTest::newRow("dependency-compile") << QByteArray("st_s.c.o") << all.mid(0, 1) << all;
    QTest::newRow("dependency-link") << QByteArray("libst.a") << all.mid(0, 2) << all;
    QTest::newRow("own-compile") << QByteArray("hello_main.c.o") << all.mid(0, 3) << all.mid(2);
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
    QVERIFY(QDir().mkpath(m_dir + "/build"));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    FailingTool tool;
    tool.failOn = failOn;
    lua_pushlightuserdata(L, reinterpret_cast<void *>(&failOnce));
    lua_setglobal(L, "#runcmd");
    lua_pushlightuserdata(L, &tool);
    lua_setglobal(L, "#runcmddata");

    QCOMPARE(luaL_dostring(L, "TARN.run(m['#inst'].hello)"), 1);
    QVERIFY(lua_isnil(L, -1));
    lua_pop(L, 1);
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
    QVERIFY(writeFile(m_dir + "/src/TARN", "let note : Message {\n .msg_type = `error\n"
                                           " .text = \"stop\"\n}\n"
                                           "let hello! : Executable {\n .sources += ./main.c\n"
                                           " .deps += [ note ]\n}\n"));
    QVERIFY(compile("{ target_toolchain = 'gcc', target_os = 'linux' }"));
    Logged log;
    TNVisitorCallbacks *cb = pushVisit("hello");
    cb->d_data = &log;
    cb->d_log = recordLog;
    QCOMPARE(lua_pcall(L, 2, 0, 0), 2);
    QVERIFY(lua_isnil(L, -1));
    lua_pop(L, 1);
    QCOMPARE(log.lines, QList<QByteArray>({"4 - 0 stop"}));

    // The message keeps its result, so only the executable comes again.
    Events events;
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
    QCOMPARE(lua_pcall(L, 2, 0, 0), status);
    if (status != 0)
        QVERIFY(lua_isnil(L, -1));
    QCOMPARE(log.lines, QList<QByteArray>({logged}));
}

QTEST_GUILESS_MAIN(tst_TnBackend)

#include "tst_tnbackend.moc"
