// Compiles a generated tree of 200 modules with 200 sources each, with every
// reference mode the IDE uses switched on, and reports time and Lua memory.
// The IDE runs this on its GUI thread.

#include <TARN/tnlib.h>
#include <TARN/tnparser.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// QFile::write returns the number of bytes taken, or -1 on error, so a short write counts as a
// failure too.
static bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The sources are only named in the module files and never created on disk. For two modules the
// top file reads "submod m0" and "submod m1", and each folder gets a TARN file with one library.
static bool generateTree(const QString &root, int modules, int sources)
{
    QByteArray top;
    for (int m = 0; m < modules; ++m) {
        const QString name = QStringLiteral("m%1").arg(m);
        top += "submod " + name.toUtf8() + "\n";
        QByteArray module = "var lib* : Library {\n  .name = \"" + name.toUtf8() + "\"\n  .sources += [";
        for (int s = 0; s < sources; ++s)
            module += " ./s" + QByteArray::number(s) + ".c";
        module += " ]\n}\n";
        // The folder has to exist first, because QFile does not create missing directories.
        if (!QDir(root).mkpath(name) || !writeFile(root + '/' + name + "/TARN", module))
            return false;
    }
    return writeFile(root + "/TARN", top);
}

int main(int argc, char **argv)
{
    // atoi yields 0 for text that is not a number; with 0 modules the loop writes no folders and
    // the top file is empty.
    const int modules = argc > 1 ? atoi(argv[1]) : 200;
    const int sources = argc > 2 ? atoi(argv[2]) : 200;
    QTemporaryDir dir;
    if (!dir.isValid() || !generateTree(dir.path() + "/src", modules, sources)) {
        std::fprintf(stderr, "cannot generate the project tree\n");
        return 1;
    }

    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    lua_State *L = tn_newState();
    luaL_openlibs(L);
    lua_pushcfunction(L, tn_openLib);
    lua_call(L, 0, 0);
    // A name starting with "#" is not a valid Lua identifier, so no plain variable in a script can
    // clash with these globals.
    for (const char *mode : {"#haveXref", "#haveNumRefs", "#haveLocInfo", "#haveFullAst"}) {
        lua_pushboolean(L, 1);
        lua_setglobal(L, mode);
    }
    lua_newtable(L);
    lua_setglobal(L, "#xref");
    lua_newtable(L);
    lua_setglobal(L, "#refs");
    // Collecting first keeps garbage left by opening the libraries out of the starting figure.
    // LUA_GCCOUNT answers in KiB.
    lua_gc(L, LUA_GCCOLLECT, 0);
    const int before = lua_gc(L, LUA_GCCOUNT, 0);

    // Long brackets take the paths literally, so backslashes and quotes in them need no escaping.
    const QByteArray script = "TARN.compile([[" + QFile::encodeName(dir.path() + "/src")
            + "]], [[" + QFile::encodeName(dir.path() + "/build") + "]])";
    QElapsedTimer timer;
    timer.start();
    // The chunk runs in protected mode: an error comes back as a non-zero result with the error
    // value on top of the stack.
    const int rc = luaL_dostring(L, script.constData());
    const qint64 elapsed = timer.elapsed();
    // Read before the collection, so this figure still includes garbage; the one after it holds
    // only what is reachable.
    const int after = lua_gc(L, LUA_GCCOUNT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    const int live = lua_gc(L, LUA_GCCOUNT, 0);
    if (rc != 0) {
        // The error value need not be a string, and lua_tostring would then give null, hence the
        // fallback text.
        std::fprintf(stderr, "compile failed: %s\n", lua_isstring(L, -1) ? lua_tostring(L, -1) : "(logged)");
        tn_closeState(L);
        return 1;
    }
    // The step count is read from the state, so this has to come before the state is closed.
    std::printf("%d modules x %d sources: %lld ms, %lld parse steps, Lua memory %d KiB before, "
                "%d KiB after, %d KiB live after a full collection\n",
                modules, sources, static_cast<long long>(elapsed), tn_parseSteps(L), before, after,
                live);
    tn_closeState(L);
    return 0;
}
