/* The Tarn parser and evaluator through TARN.compile: the input is the root
   TARN file of a temporary tree, optionally followed by a zero byte and
   "name=value" lines of parameters. Nothing is ever run: compile tests are
   refused, and the state's limits are small so that a parse that grows or
   runs without end stops soon. */

#define _GNU_SOURCE

#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnrunner.h>
#include <TARN/tnvisitor.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <ftw.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int refuseProgram(const char *const *argv, void *data)
{
    (void)argv; (void)data;
    return 1;
}

static char s_root[4096];
static char s_sourceDir[4200];
static char s_buildDir[4200];
static char s_file[4300];
static int s_verbose;

static void silentLogger(int level, void *data, const char *file, uint32_t loc,
                         const char *format, va_list args)
{
    (void)level; (void)data; (void)file; (void)loc; (void)format; (void)args;
}

static int removeEntry(const char *path, const struct stat *st, int flag, struct FTW *ftw)
{
    (void)st; (void)flag; (void)ftw;
    return remove(path);
}

static void removeTree(void)
{
    nftw(s_root, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc; (void)argv;
    s_verbose = getenv("VORTANE_FUZZ_VERBOSE") != NULL;
    if (!s_verbose && !freopen("/dev/null", "w", stdout))
        abort();
    const char *tmp = getenv("TMPDIR");
    snprintf(s_root, sizeof s_root, "%s/tarnfuzz.XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(s_root))
        abort();
    atexit(removeTree);
    snprintf(s_sourceDir, sizeof s_sourceDir, "%s/src", s_root);
    snprintf(s_buildDir, sizeof s_buildDir, "%s/build", s_root);
    snprintf(s_file, sizeof s_file, "%s/TARN", s_sourceDir);
    if (mkdir(s_sourceDir, 0700) != 0)
        abort();
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    return 0;
}

/* Pushes a table of the "name=value" lines in text. */
static void pushParams(lua_State *L, const char *text, size_t length)
{
    lua_newtable(L); /* params */
    const char *end = text + length;
    while (text < end) {
        const char *eol = memchr(text, '\n', (size_t)(end - text));
        const char *lineEnd = eol ? eol : end;
        const char *eq = memchr(text, '=', (size_t)(lineEnd - text));
        if (eq) {
            lua_pushlstring(L, text, (size_t)(eq - text));          /* params k */
            lua_pushlstring(L, eq + 1, (size_t)(lineEnd - eq - 1)); /* params k v */
            lua_rawset(L, -3);                                      /* params */
        }
        text = lineEnd + 1;
    }
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = (const char *)data;
    const char *zero = memchr(text, 0, size);
    const size_t fileLength = zero ? (size_t)(zero - text) : size;

    FILE *f = fopen(s_file, "wb");
    if (!f)
        abort();
    if (fwrite(text, 1, fileLength, f) != fileLength)
        abort();
    fclose(f);

    lua_State *L = tn_newState();
    tn_setLimits(L, 64 << 20, 5000000);
    luaL_openlibs(L);
    tn_setRunProgramHook(L, refuseProgram, NULL);
    lua_pushcfunction(L, tn_openLib);
    lua_pushliteral(L, "TARN");
    lua_call(L, 1, 0);
    if (!s_verbose)
        tn_setLogger(L, silentLogger, NULL);

    lua_getglobal(L, "TARN");           /* TARN */
    lua_getfield(L, -1, "compile");     /* TARN compile */
    lua_pushstring(L, s_sourceDir);     /* TARN compile src */
    lua_pushstring(L, s_buildDir);      /* TARN compile src build */
    if (zero)
        pushParams(L, zero + 1, size - fileLength - 1);
    else
        lua_newtable(L);                /* TARN compile src build params */
    if (lua_pcall(L, 3, 1, 0) != 0 && s_verbose)
        fprintf(stderr, "%s\n", lua_tostring(L, -1));
    tn_closeState(L);
    return 0;
}
