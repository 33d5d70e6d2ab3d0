/* The stand-alone interpreter with the engine's library in every state. */

#define _POSIX_C_SOURCE 200809L

#include "tnhost.h"
#include "tnlib.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define TN_MAX_INPUT 512

typedef struct TNArgs {
    int argc;
    char **argv;
    int status;
    int trapExit; /* os.exit ends the script, not the process */
    int exited;
    int exitStatus;
    lua_State *main;
} TNArgs;

/* Build tools run several interpreters on worker threads at once. */
static _Thread_local const char *t_progName = "lua";
static _Thread_local lua_State *t_interruptTarget = NULL;
/* Only the console interpreter takes over the interrupt signal; worker
   threads of the build tools leave it alone. */
static _Thread_local int t_handlesSignals = 0;
/* Under tn_runLua the script's errors go to the caller, not to stderr. */
static _Thread_local TNReportFunc t_reportFunc = NULL;
static _Thread_local void *t_reportData = NULL;

static void interruptHook(lua_State *L, lua_Debug *ar)
{
    (void)ar;
    lua_sethook(L, NULL, 0, 0);
    luaL_error(L, "interrupted!");
}

static void onInterrupt(int sig)
{
    signal(sig, SIG_DFL); /* a second interrupt ends the process */
    lua_State *L = t_interruptTarget;
    if (L)
        lua_sethook(L, interruptHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
}

static void reportMessage(const char *prog, const char *msg)
{
    if (t_reportFunc) {
        t_reportFunc(msg, t_reportData);
        return;
    }
    if (prog)
        fprintf(stderr, "%s: ", prog);
    fprintf(stderr, "%s\n", msg);
    fflush(stderr);
}

/* Keeps unwinding after a trapped os.exit, through any pcall around it. */
static void exitHook(lua_State *L, lua_Debug *ar)
{
    (void)ar;
    lua_pushnil(L);
    lua_error(L);
}

/* os.exit of a script that the build tools run on a worker thread: the
   script stops and its step fails, whatever the status. A nil error value
   unwinds without a further report. */
static int trappedExit(lua_State *L)
{
    TNArgs *s = (TNArgs *)lua_touserdata(L, lua_upvalueindex(1));
    s->exitStatus = luaL_optint(L, 1, EXIT_SUCCESS);
    s->exited = 1;
    reportMessage(t_progName, lua_pushfstring(L, "os.exit(%d) called: the build step stops here",
                                              s->exitStatus));
    lua_sethook(s->main, exitHook, LUA_MASKCOUNT, 1);
    if (L != s->main)
        lua_sethook(L, exitHook, LUA_MASKCOUNT, 1);
    lua_pushnil(L);
    return lua_error(L);
}

/* A nil error value is an engine error that has been logged already. */
static int report(lua_State *L, int status)
{
    if (status && !lua_isnil(L, -1)) {
        const char *msg = lua_tostring(L, -1);
        if (!msg)
            msg = "(error object is not a string)";
        reportMessage(t_progName, msg);
    }
    if (status)
        lua_pop(L, 1);
    return status;
}

static int traceback(lua_State *L)
{
    if (!lua_isstring(L, 1))
        return 1; /* keep the error value */
    lua_getfield(L, LUA_GLOBALSINDEX, "debug"); /* msg debug */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_getfield(L, -1, "traceback"); /* msg debug tb */
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return 1;
    }
    lua_pushvalue(L, 1);   /* msg debug tb msg */
    lua_pushinteger(L, 2); /* msg debug tb msg 2 */
    lua_call(L, 2, 1);     /* msg debug trace */
    return 1;
}

static int docall(lua_State *L, int narg, int clear)
{
    const int base = lua_gettop(L) - narg;
    lua_pushcfunction(L, traceback); /* ... handler */
    lua_insert(L, base);             /* handler f args */
    void (*previous)(int) = SIG_DFL;
    if (t_handlesSignals)
        previous = signal(SIGINT, onInterrupt);
    const int status = lua_pcall(L, narg, clear ? 0 : LUA_MULTRET, base);
    if (t_handlesSignals)
        signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
    lua_remove(L, base); /* results or error */
    if (status != 0)
        lua_gc(L, LUA_GCCOLLECT, 0);
    return status;
}

static void printVersion(void)
{
    fprintf(stderr, "%s\n", LUA_RELEASE "  " LUA_COPYRIGHT);
    fflush(stderr);
}

static void printUsage(void)
{
    fprintf(stderr,
            "usage: %s [options] [script [args]].\n"
            "Available options are:\n"
            "  -e stat  execute string 'stat'\n"
            "  -l name  require library 'name'\n"
            "  -i       enter interactive mode after executing 'script'\n"
            "  -v       show version information\n"
            "  --       stop handling options\n"
            "  -        execute stdin and stop handling options\n",
            t_progName);
    fflush(stderr);
}

static int getargs(lua_State *L, char **argv, int n)
{
    int narg = 0;
    while (argv[narg])
        narg++;
    narg = narg - n - 1; /* arguments of the script */
    luaL_checkstack(L, narg + 3, "too many arguments to script");
    for (int i = n + 1; argv[i]; i++)
        lua_pushstring(L, argv[i]);
    lua_createtable(L, narg, n + 1); /* args arg */
    for (int i = 0; argv[i]; i++) {
        lua_pushstring(L, argv[i]);
        lua_rawseti(L, -2, i - n);
    }
    return narg;
}

static int dochunk(lua_State *L, int status)
{
    if (status == 0)
        status = docall(L, 0, 1);
    return report(L, status);
}

static int dostring(lua_State *L, const char *s, const char *name)
{
    return dochunk(L, luaL_loadbuffer(L, s, strlen(s), name));
}

static int dolibrary(lua_State *L, const char *name)
{
    lua_getglobal(L, "require");
    lua_pushstring(L, name);
    return report(L, docall(L, 1, 1));
}

static const char *getPrompt(lua_State *L, int first)
{
    lua_getfield(L, LUA_GLOBALSINDEX, first ? "_PROMPT" : "_PROMPT2");
    const char *p = lua_tostring(L, -1);
    if (!p)
        p = first ? "> " : ">> ";
    lua_pop(L, 1);
    return p;
}

static int incomplete(lua_State *L, int status)
{
    if (status != LUA_ERRSYNTAX)
        return 0;
    size_t len = 0;
    const char *msg = lua_tolstring(L, -1, &len);
    static const char eof[] = "'<eof>'";
    const size_t eofLen = sizeof(eof) - 1;
    if (msg && len >= eofLen && strcmp(msg + len - eofLen, eof) == 0) {
        lua_pop(L, 1);
        return 1;
    }
    return 0;
}

static int pushline(lua_State *L, int first)
{
    char buffer[TN_MAX_INPUT];
    fputs(getPrompt(L, first), stdout);
    fflush(stdout);
    if (!fgets(buffer, sizeof(buffer), stdin))
        return 0;
    size_t len = strlen(buffer);
    if (len > 0 && buffer[len - 1] == '\n')
        buffer[--len] = 0;
    if (first && buffer[0] == '=')
        lua_pushfstring(L, "return %s", buffer + 1);
    else
        lua_pushstring(L, buffer);
    return 1;
}

static int loadline(lua_State *L)
{
    lua_settop(L, 0);
    if (!pushline(L, 1))
        return -1; /* no input */
    for (;;) {
        size_t len = 0;
        const char *line = lua_tolstring(L, 1, &len);
        const int status = luaL_loadbuffer(L, line, len, "=stdin");
        if (!incomplete(L, status)) {
            lua_remove(L, 1); /* chunk or message */
            return status;
        }
        if (!pushline(L, 0))
            return -1;
        lua_pushliteral(L, "\n");
        lua_insert(L, -2);
        lua_concat(L, 3);
    }
}

static void dotty(lua_State *L)
{
    const char *oldProg = t_progName;
    t_progName = NULL;
    int status;
    while ((status = loadline(L)) != -1) {
        if (status == 0)
            status = docall(L, 0, 0);
        report(L, status);
        if (status == 0 && lua_gettop(L) > 0) {
            lua_getglobal(L, "print");
            lua_insert(L, 1);
            if (lua_pcall(L, lua_gettop(L) - 1, 0, 0) != 0)
                reportMessage(t_progName,
                              lua_pushfstring(L, "error calling 'print' (%s)", lua_tostring(L, -1)));
        }
    }
    lua_settop(L, 0);
    fputs("\n", stdout);
    fflush(stdout);
    t_progName = oldProg;
}

/* luaL_loadfile for a script of a project, read as the engine reads its
   files: a FIFO or a device fails at once. A first line starting with '#'
   is skipped as luaL_loadfile skips it, its line break kept. */
static int loadScript(lua_State *L, const char *fname)
{
    if (!fname)
        return luaL_loadfile(L, NULL);
    lua_pushfstring(L, "@%s", fname); /* name; before the buffer, as it may raise */
    char *text = NULL;
    size_t length = 0;
    const int result = tn_readFile(fname, TN_MAX_SOURCE_SIZE, &text, &length);
    if (result != TN_ReadOk) {
        lua_pop(L, 1);
        lua_pushfstring(L, "%s: %s", tn_readFailure(result), fname);
        return LUA_ERRFILE;
    }
    size_t skip = 0;
    if (length > 0 && text[0] == '#') {
        while (skip < length && text[skip] != '\n')
            skip++;
    }
    const int status = luaL_loadbuffer(L, text + skip, length - skip, lua_tostring(L, -1));
    free(text);
    lua_remove(L, -2); /* chunk or message */
    return status;
}

static int handleScript(lua_State *L, char **argv, int n)
{
    const int narg = getargs(L, argv, n); /* args arg */
    lua_setglobal(L, "arg");              /* args */
    const char *fname = argv[n];
    if (strcmp(fname, "-") == 0 && strcmp(argv[n - 1], "--") != 0)
        fname = NULL; /* standard input */
    int status = loadScript(L, fname); /* args chunk */
    lua_insert(L, -(narg + 1));           /* chunk args */
    if (status == 0)
        status = docall(L, narg, 0);
    else
        lua_pop(L, narg);
    return report(L, status);
}

/* Checks the options; returns the index of the script (0 without one) or
   -1 on a bad option. */
static int collectargs(char **argv, int *interactive, int *version, int *execute)
{
    int i;
    for (i = 1; argv[i]; i++) {
        if (argv[i][0] != '-')
            return i;
        switch (argv[i][1]) {
        case '-':
            if (argv[i][2] != 0)
                return -1;
            return argv[i + 1] ? i + 1 : 0;
        case 0:
            return i;
        case 'i':
            if (argv[i][2] != 0)
                return -1;
            *interactive = 1;
            *version = 1;
            break;
        case 'v':
            if (argv[i][2] != 0)
                return -1;
            *version = 1;
            break;
        case 'e':
            *execute = 1;
            /* fall through */
        case 'l':
            if (argv[i][2] == 0) {
                i++;
                if (!argv[i])
                    return -1;
            }
            break;
        default:
            return -1;
        }
    }
    return 0;
}

static int runargs(lua_State *L, char **argv, int n)
{
    for (int i = 1; i < n; i++) {
        if (!argv[i] || argv[i][0] != '-')
            continue;
        const char opt = argv[i][1];
        if (opt != 'e' && opt != 'l')
            continue;
        const char *text = argv[i] + 2;
        if (*text == 0)
            text = argv[++i];
        if (opt == 'e' ? dostring(L, text, "=(command line)") : dolibrary(L, text))
            return 1;
    }
    return 0;
}

int tn_pmain(lua_State *L)
{
    TNArgs *s = (TNArgs *)lua_touserdata(L, 1);
    char **argv = s->argv;
    t_interruptTarget = L;
    if (argv[0] && argv[0][0])
        t_progName = argv[0];
    lua_gc(L, LUA_GCSTOP, 0);
    luaL_openlibs(L);
    lua_pushcfunction(L, tn_openLib);
    lua_pushliteral(L, "TARN");
    lua_call(L, 1, 0);
    if (s->trapExit) {
        lua_getglobal(L, "os");               /* os */
        lua_pushlightuserdata(L, s);          /* os s */
        lua_pushcclosure(L, trappedExit, 1);  /* os exit */
        lua_setfield(L, -2, "exit");          /* os */
        lua_pop(L, 1);                        /* */
    }
    lua_gc(L, LUA_GCRESTART, 0);
    lua_pushstring(L, t_progName);
    lua_setglobal(L, "#prog");

    int interactive = 0;
    int version = 0;
    int execute = 0;
    const int script = collectargs(argv, &interactive, &version, &execute);
    if (script < 0) {
        printUsage();
        s->status = 1;
        return 0;
    }
    if (version)
        printVersion();
    s->status = runargs(L, argv, script > 0 ? script : s->argc);
    if (s->status != 0)
        return 0;
    if (script > 0)
        s->status = handleScript(L, argv, script);
    if (s->status != 0)
        return 0;
    if (interactive) {
        dotty(L);
    } else if (script == 0 && !execute && !version) {
        if (isatty(STDIN_FILENO)) {
            printVersion();
            dotty(L);
        } else {
            s->status = dochunk(L, luaL_loadfile(L, NULL));
        }
    }
    return 0;
}

/* Set while a script of the build tools runs on this thread: a script that
   it starts in turn (a script product it builds) keeps to the same rules. */
static _Thread_local int t_trapsExit = 0;

static int runLua(int argc, char **argv, TNReportFunc reportFunc, void *data, int trapExit)
{
    const char *const outerProg = t_progName;
    lua_State *const outerTarget = t_interruptTarget;
    const int outerSignals = t_handlesSignals;
    const TNReportFunc outerReport = t_reportFunc;
    void *const outerData = t_reportData;
    const int outerTraps = t_trapsExit;
    lua_State *L = tn_newState();
    if (!L) {
        if (reportFunc) {
            reportFunc("cannot create state: not enough memory", data);
        } else {
            if (argc > 0 && argv[0])
                fprintf(stderr, "%s: ", argv[0]);
            fprintf(stderr, "%s\n", "cannot create state: not enough memory");
            fflush(stderr);
        }
        return 1;
    }
    TNArgs s = {argc, argv, 0, trapExit, 0, 0, L};
    t_trapsExit = trapExit;
    t_handlesSignals = reportFunc == NULL;
    t_reportFunc = reportFunc;
    t_reportData = data;
    const int status = lua_cpcall(L, tn_pmain, &s);
    if (status != 0 && !lua_isnil(L, -1)) {
        const char *msg = lua_tostring(L, -1);
        if (!msg)
            msg = "(error object is not a string)";
        if (reportFunc)
            reportFunc(msg, data);
        else
            reportMessage(t_progName, msg);
    }
    t_handlesSignals = outerSignals;
    t_reportFunc = outerReport;
    t_reportData = outerData;
    t_interruptTarget = outerTarget;
    t_trapsExit = outerTraps;
    t_progName = outerProg; /* argv may not outlive the call */
    lua_sethook(L, NULL, 0, 0);
    tn_closeState(L);
    if (s.exited)
        return 1; /* only a trapped exit gets here */
    return status == 0 && s.status == 0 ? 0 : 1;
}

int tn_runLua(int argc, char **argv, TNReportFunc reportFunc, void *data)
{
    return runLua(argc, argv, reportFunc, data, 1);
}

int tn_luaMain(int argc, char **argv)
{
    if (t_trapsExit)
        return runLua(argc, argv, t_reportFunc, t_reportData, 1);
    return runLua(argc, argv, NULL, NULL, 0);
}
