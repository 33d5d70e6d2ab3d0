/*
 * Implements Lua commands that build products, run a generator over them, dump a value and copy a
 * file, and puts them in the library table. Building and generating share one path: check the
 * module, print a header, select products, then stop on an error message product found among them
 * or their dependencies. Only after that does the list reach the runner, the qmake generator or
 * the printing visitor. Both expect the module at stack index 1, where the helpers look for it.
 * Copying works on normalized paths and reports failures as Lua errors.
 */
#include "tnrunner.h"

#include "tnhost.h"
#include "tnlib.h"
#include "tnparser.h"
#include "tnqmakegen.h"
#include "tnvisitor.h"

#include <lauxlib.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The table test comes first because lua_getfield on a value that cannot be indexed would raise. A
   table without "#kind" reads as kind 0. */
static int isModule(lua_State *L, int idx)
{
    if (!lua_istable(L, idx))
        return 0;
    lua_getfield(L, idx, "#kind");
    const int kind = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    return kind == TN_ModuleDef;
}

/* Walks the dependencies depth first, so an error message deep in the graph is reported before one
   nearer the selected product. inst, builtins and seen must be absolute stack indexes, since the
   function pushes values while it still uses them. */
static void tn_checkMessages(lua_State *L, int inst, int builtins, int seen)
{
    /* Each recursion level leaves its deps table and the current element on the same Lua stack, so
       a long dependency chain needs room reserved at every level. */
    luaL_checkstack(L, 10, "product dependencies too deep");
    lua_pushvalue(L, inst);
    lua_rawget(L, seen);
    const int done = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (done)
        return; /* also ends a dependency cycle */
    /* The mark is set before the dependencies are visited; set afterwards, a cycle would recurse
       without end. */
    lua_pushvalue(L, inst);
    lua_pushboolean(L, 1);
    lua_rawset(L, seen);
    lua_getfield(L, inst, "deps"); /* deps */
    const int n = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i);
        if (lua_istable(L, -1))
            tn_checkMessages(L, lua_gettop(L), builtins, seen);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (tn_productClass(L, inst, builtins) != TN_MessageClass)
        return;
    lua_getfield(L, inst, "msg_type");
    const char *type = lua_tostring(L, -1);
    if (type && strcmp(type, "error") == 0) {
        lua_getfield(L, inst, "text");
        fprintf(stderr, "# ERR: %s\n", lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
        fflush(stderr);
        /* The text has already gone to stderr, so the error value is nil and carries no message of
           its own. */
        lua_pushnil(L);
        lua_error(L);
    }
    lua_pop(L, 1);
}

/* Pushes the selected products of the module at 1 by the designators at arg. */
static int pushProducts(lua_State *L, int arg)
{
    /* Leaves the builtins and, above them, the list on the stack and returns the list's absolute
       index, which stays valid while the caller pushes more. */
    tn_pushBuiltins(L); /* builtins */
    const int builtins = lua_gettop(L);
    lua_pushcfunction(L, tn_selectProducts);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, arg);
    lua_pushvalue(L, builtins);
    lua_call(L, 3, 1); /* builtins list */
    const int list = lua_gettop(L);
    /* One seen table serves the whole list, so a dependency shared by several products is checked
       once. */
    lua_newtable(L); /* builtins list seen */
    const int n = lua_istable(L, list) ? (int)lua_objlen(L, list) : 0;
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i);
        if (lua_istable(L, -1))
            tn_checkMessages(L, lua_gettop(L), builtins, list + 1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1); /* builtins list */
    return list;
}

/* first is used only when generator is NULL. The flush gets the header out before later output
   that bypasses the stdout buffer, such as the error text on stderr. */
static void printHeader(lua_State *L, const char *first, const char *generator)
{
    tn_pushBuiltins(L);
    lua_getfield(L, -1, "#inst");
    lua_getfield(L, -1, "root_build_dir"); /* builtins globals rbd */
    lua_getfield(L, 1, "#dir");            /* ... dir */
    const char *dir = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    const char *rbd = lua_isstring(L, -2) ? lua_tostring(L, -2) : "";
    if (generator)
        printf("# running generator '%s' for %s\n# root output directory is %s\n", generator,
               dir, rbd);
    else
        printf("%s%s\n# root build directory is %s\n", first, dir, rbd);
    fflush(stdout);
    lua_pop(L, 4);
}

static int lib_execute(lua_State *L)
{
    /* Pads a missing designators argument with nil and drops extras, so index 2 can always be
       passed on. */
    lua_settop(L, 2);
    if (!isModule(L, 1))
        return tn_raise(L, "expecting a module definition");
    printHeader(L, "# running build for ", NULL);
    tn_pushBuiltins(L);
    lua_getfield(L, -1, "#inst");
    /* The build directories are made before the products are selected, so they exist even if an
       error message product then ends the build. */
    lua_pushcfunction(L, tn_createBuildDirs);
    lua_pushvalue(L, 1);
    lua_getfield(L, -3, "root_build_dir");
    lua_call(L, 2, 0);
    lua_settop(L, 2);
    const int list = pushProducts(L, 2);
    lua_pushcfunction(L, tn_runProducts);
    lua_pushvalue(L, list);
    lua_call(L, 1, 0);
    return 0;
}

/* op indexes the label table, so the labels must keep the order of the operation codes: 1, 2 and 3
   all print "LINK: ", while 12 lies outside and prints "BEGIN OP: 12 " before the command. */
static int printBegin(int op, const char *command, int toolchain, int os, void *data)
{
    (void)toolchain;
    (void)os;
    (void)data;
    static const char *const labels[] = {"COMPILE: ", "LINK: ", "LINK: ", "LINK: ", "MOC: ",
                                         "RCC: ", "UIC: ", "LUA: ", "COPY: ", "### running "};
    if (op > 9 || op < 0)
        printf("BEGIN OP: %d ", op);
    else
        fputs(labels[op], stdout);
    printf("%s\n", command);
    fflush(stdout);
    return 0;
}

static void printParam(int kind, const char *value, void *data)
{
    (void)data;
    static const char *const labels[] = {"  INFILE: ", "  OUTFILE: ", "  CFLAG: ",
                                         "  DEFINE: ", "  INCLUDEDIR: ", "  LDFLAG: ",
                                         "  LIBDIR: ", "  LIBNAME: "};
    fputs(kind >= 0 && kind <= 7 ? labels[kind] : "  PARAM: ", stdout);
    printf("%s\n", value);
    fflush(stdout);
}

/* A negative n closes a parallel group; zero or more opens one and is printed as its size. */
static void printFork(int n, void *data)
{
    (void)data;
    if (n < 0)
        fputs("END PARALLEL\n", stdout);
    else
        printf("BEGIN PARALLEL: %d\n", n);
    fflush(stdout);
}

static int lib_generate(lua_State *L)
{
    lua_settop(L, 3);
    /* Tests the exact type, because lua_isstring would also accept a number. */
    if (lua_type(L, 1) != LUA_TSTRING)
        return tn_raise(L, "invalid generator selected");
    if (!isModule(L, 2))
        return tn_raise(L, "expecting a module definition");
    const char *name = lua_tostring(L, 1);
    lua_pushvalue(L, 2);
    lua_replace(L, 1); /* the module first, as for execute */
    lua_pushstring(L, name);
    lua_replace(L, 2);
    printHeader(L, NULL, lua_tostring(L, 2));
    const int list = pushProducts(L, 3);
    name = lua_tostring(L, 2);
    if (strcmp(name, "qmake") == 0) {
        lua_pushcfunction(L, tn_genQmake);
        lua_pushvalue(L, 1);
        lua_pushvalue(L, list);
        lua_call(L, 2, 0);
        return 0;
    }
    if (strcmp(name, "test") != 0)
        return tn_raise(L, "unknown generator '%s'", name);
    const int n = lua_istable(L, list) ? (int)lua_objlen(L, list) : 0;
    for (int i = 1; i <= n; i++) {
        lua_pushcfunction(L, tn_visitProduct);
        lua_rawgeti(L, list, i);
        /* The callbacks object stays on the stack above the product and is the second argument of
           the call below. */
        TNVisitorCallbacks *cb = tn_allocCallbacks(L);
        cb->d_begin = printBegin;
        cb->d_param = printParam;
        cb->d_fork = printFork;
        lua_call(L, 2, 0);
    }
    return 0;
}

static int lib_dump(lua_State *L)
{
    lua_settop(L, 2);
    TNLogger logger = tn_defaultLogger;
    void *data = NULL;
    /* When no logger is obtained, both variables are set back, so nothing a failed call may have
       stored in them is used. */
    if (!tn_getLogger(L, &logger, &data)) {
        logger = tn_defaultLogger;
        data = NULL;
    }
    /* An empty or non-string title counts as no title. */
    const char *title = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : NULL;
    tn_dumpValue(L, 1, title && *title ? title : NULL, logger, data);
    return 0;
}

/* Opens the regular file at to for writing without truncating it yet, so the
   caller can tell it from the source: a planted FIFO must not block the
   open, nor a copy onto the source itself empty it. -1 when it is not a
   regular file or the file of the descriptor in. */
static int openCopyTarget(const char *to, int in)
{
    /* With O_NONBLOCK, opening a FIFO that has no reader fails at once; one with a reader opens
       but is refused by the S_ISREG test. */
    const int out = open(to, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (out < 0)
        return -1;
    struct stat target;
    struct stat source;
    /* The truncation stands last because || stops at the first true test, so a refused target
       keeps its contents. Comparing device and inode also catches a source reached through a link. */
    if (fstat(out, &target) != 0 || !S_ISREG(target.st_mode) || fstat(in, &source) != 0
        || (target.st_dev == source.st_dev && target.st_ino == source.st_ino)
        || ftruncate(out, 0) != 0) {
        close(out);
        return -1;
    }
    return out;
}

/* Copies the regular file at from as far as the size it had when opened;
   0, or the TNReadResult of from, or -1 for the target. */
static int copyFile(const char *from, const char *to)
{
    long long size = 0;
    int result = TN_ReadOk;
    const int in = tn_openRegularFile(from, &size, &result);
    if (in < 0)
        return result;
    if (size > TN_MAX_COPY_SIZE) {
        close(in);
        return TN_ReadTooLarge;
    }
    const int out = openCopyTarget(to, in);
    if (out < 0) {
        close(in);
        return -1;
    }
    char buf[16384];
    long long left = size;
    /* Reads at most what is left of the opening size: 40000 bytes arrive as 16384, 16384 and 7232
       when no read falls short. A failed write sets result to -1, which ends the loop. */
    while (left > 0 && result == TN_ReadOk) {
        const ssize_t n = read(in, buf, left < (long long)sizeof(buf) ? (size_t)left : sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = TN_ReadFailed; /* it shrank */
            break;
        }
        if (tn_writeAll(out, buf, (size_t)n) != 0)
            result = -1;
        left -= n;
    }
    /* what grew since the start is not taken in half */
    if (result == TN_ReadOk && read(in, buf, 1) > 0)
        result = TN_ReadTooLarge;
    close(in);
    /* A write error may surface only at close, so its result counts, but it never replaces an
       earlier failure. */
    if (close(out) != 0 && result == TN_ReadOk)
        result = -1;
    return result;
}

static int lib_copy(lua_State *L)
{
    const char *from = luaL_checkstring(L, 1);
    const char *to = luaL_checkstring(L, 2);
    if (tn_normalizePath(from) != TN_PathOk)
        return tn_raise(L, "invalid from-file: %s", from);
    /* lua_pushstring takes a copy, which keeps the first result before the next tn_normalizePath
       call produces another. */
    lua_pushstring(L, tn_normalizedPath()); /* nfrom */
    if (tn_normalizePath(to) != TN_PathOk)
        return tn_raise(L, "invalid to-file: %s", to);
    lua_pushstring(L, tn_normalizedPath()); /* nfrom nto */
    const char *nfrom = lua_tostring(L, -2);
    const char *nto = lua_tostring(L, -1);
    /* Copied for the same reason: tn_denormalizePath is called again for the source while osTo is
       still needed. */
    lua_pushstring(L, tn_denormalizePath(nto)); /* nfrom nto osto */
    const char *osTo = lua_tostring(L, -1);
    const char *slash = strrchr(osTo, '/');
    /* Creates the parent directory: "/a/b/c.txt" gives "/a/b". A file directly under the root, or
       a name without a slash, has none to create. */
    if (slash && slash != osTo) {
        lua_pushlstring(L, osTo, (size_t)(slash - osTo));
        tn_mkdirPath(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    const int result = copyFile(tn_denormalizePath(nfrom), osTo);
    /* Positive results other than TN_ReadCannotOpen are explained by tn_readFailure; that one and
       -1, the target's failure, get the plain message below. */
    if (result > 0 && result != TN_ReadCannotOpen)
        return tn_raise(L, "cannot copy %s to %s: %s", nfrom, nto, tn_readFailure(result));
    if (result != 0)
        return tn_raise(L, "cannot copy %s to %s", nfrom, nto);
    return 0;
}

/* Expects the library table on top of the stack and leaves it there; after each push the table is
   at -2. */
void tn_registerLibCommands(lua_State *L)
{
    static const luaL_Reg fns[] = {
        {"execute", lib_execute}, {"generate", lib_generate}, {"dump", lib_dump},
        {"copy", lib_copy},       {"run", tn_runProduct},    {"moc", tn_runMoc},
        {"moc_name", tn_mocName}, {NULL, NULL},
    };
    for (const luaL_Reg *f = fns; f->name; f++) {
        lua_pushcfunction(L, f->func);
        lua_setfield(L, -2, f->name);
    }
}
