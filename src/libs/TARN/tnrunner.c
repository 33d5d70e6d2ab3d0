#include "tnrunner.h"

#include "tnhost.h"
#include "tnlib.h"
#include "tnparser.h"
#include "tnvisitor.h"

#include <lauxlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include "tnstack_p.h"

/* Pushes the concatenation of the strings of the array at t. */
static void pushJoinedStrings(lua_State *L, int t)
{
    t = tn_absIndex(L, t);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    const int n = (int)lua_objlen(L, t);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, t, i);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
}

static int failBuild(lua_State *L)
{
    lua_pushnil(L);
    return lua_error(L);
}

/* Registry keys, as light userdata of their addresses, of the installed
   hooks and of the metatable that marks genuine hook userdata. */
static const char s_hookKey = 0;
static const char s_programHookKey = 0;
static const char s_hookMetaKey = 0;

typedef struct HookBox {
    TNRunCommandHook hook;
    TNRunProgramHook programHook;
    void *data;
    const void *tag; /* the registry key, so no other userdata of this size passes */
} HookBox;

static void setHook(lua_State *L, const char *key, TNRunCommandHook hook,
                    TNRunProgramHook programHook, void *data)
{
    lua_pushlightuserdata(L, (void *)key); /* key */
    if (!hook && !programHook) {
        lua_pushnil(L);                   /* key nil */
        lua_rawset(L, LUA_REGISTRYINDEX); /* */
        return;
    }
    HookBox *box = (HookBox *)lua_newuserdata(L, sizeof(HookBox)); /* key box */
    box->hook = hook;
    box->programHook = programHook;
    box->data = data;
    box->tag = key;
    lua_pushlightuserdata(L, (void *)&s_hookMetaKey); /* key box mkey */
    lua_rawget(L, LUA_REGISTRYINDEX);                 /* key box mt */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);                                    /* key box */
        lua_newtable(L);                                  /* key box mt */
        lua_pushliteral(L, "run command hook");           /* key box mt v */
        lua_setfield(L, -2, "__metatable");               /* key box mt */
        lua_pushlightuserdata(L, (void *)&s_hookMetaKey); /* key box mt mkey */
        lua_pushvalue(L, -2);                             /* key box mt mkey mt */
        lua_rawset(L, LUA_REGISTRYINDEX);                 /* key box mt */
    }
    lua_setmetatable(L, -2);          /* key box */
    lua_rawset(L, LUA_REGISTRYINDEX); /* */
}

void tn_setRunCommandHook(lua_State *L, TNRunCommandHook hook, void *data)
{
    setHook(L, &s_hookKey, hook, NULL, data);
}

void tn_setRunProgramHook(lua_State *L, TNRunProgramHook hook, void *data)
{
    setHook(L, &s_programHookKey, NULL, hook, data);
}

/* The hook installed under key, or NULL when there is none or the registry
   entry was replaced by something that is not a hook box. */
static const HookBox *installedHook(lua_State *L, const char *key)
{
    const HookBox *found = NULL;
    lua_pushlightuserdata(L, (void *)key); /* key */
    lua_rawget(L, LUA_REGISTRYINDEX);      /* box */
    const HookBox *box = (const HookBox *)lua_touserdata(L, -1);
    if (box && lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) == sizeof(HookBox)
        && lua_getmetatable(L, -1)) {                     /* box mt */
        lua_pushlightuserdata(L, (void *)&s_hookMetaKey); /* box mt mkey */
        lua_rawget(L, LUA_REGISTRYINDEX);                 /* box mt ref */
        if (lua_rawequal(L, -1, -2) && box->tag == key && (box->hook || box->programHook))
            found = box;
        lua_pop(L, 2); /* box */
    }
    lua_pop(L, 1); /* */
    return found; /* the registry keeps the box alive */
}

int tn_runCommandLine(lua_State *L, const char *commandLine)
{
    const HookBox *box = installedHook(L, &s_hookKey);
    if (box)
        return box->hook(commandLine, box->data);
    return tn_runCommand(commandLine);
}

int tn_runProgramArgs(lua_State *L, const char *const *argv)
{
    const HookBox *box = installedHook(L, &s_programHookKey);
    if (box)
        return box->programHook(argv, box->data);
    return tn_runProgram(argv);
}

/* File times of one run, in a table at a fixed stack index; with 0 (moc
   called from Lua) the file system is asked each time. Within a run the
   same outputs are asked for again and again (an object when it is compiled
   and again when it is linked), so each is looked up once; what a command
   writes is forgotten, so that an output made in this run counts as new.
   Sources are asked once and not kept. */

/* The time of the normalized path at idx. */
static int64_t fileTime(lua_State *L, int times, int idx)
{
    if (!times)
        return tn_fileTime(lua_tostring(L, idx));
    idx = tn_absIndex(L, idx);
    lua_pushvalue(L, idx); /* path */
    lua_rawget(L, times);  /* t */
    if (lua_isnumber(L, -1)) {
        const int64_t t = (int64_t)lua_tonumber(L, -1);
        lua_pop(L, 1); /* */
        return t;
    }
    lua_pop(L, 1); /* */
    const int64_t t = tn_fileTime(lua_tostring(L, idx));
    lua_pushvalue(L, idx);            /* path */
    lua_pushnumber(L, (lua_Number)t); /* path t */
    lua_rawset(L, times);             /* */
    return t;
}

/* Forgets the time of the normalized path at idx, or every time when idx is 0. */
static void forgetTime(lua_State *L, int times, int idx)
{
    if (!times)
        return;
    if (idx == 0) {
        lua_newtable(L);       /* fresh */
        lua_replace(L, times); /* */
        return;
    }
    lua_pushvalue(L, idx); /* path */
    lua_pushnil(L);        /* path nil */
    lua_rawset(L, times);  /* */
}

/* Echoes and runs the command; a failing tool stops the build. */
static void runCommand(lua_State *L, const char *commandLine)
{
    fputs(commandLine, stdout);
    fputs("\n", stdout);
    fflush(stdout);
    const int status = tn_runCommandLine(L, commandLine);
    if (status == TN_ProgramTimedOut) {
        fprintf(stderr, "# ERR: the command was stopped after %d seconds\n",
                TN_BUILD_COMMAND_TIME_LIMIT_MS / 1000);
        fflush(stderr);
    }
    if (status != 0)
        failBuild(L);
}

/* True when the output at out is missing or older than inTime. */
static int outdated(lua_State *L, int times, int out, int64_t inTime)
{
    const int64_t t = fileTime(L, times, out);
    return t == 0 || t < inTime;
}

/* runCommand for a command that writes the output at out. */
static void runWriting(lua_State *L, int times, const char *commandLine, int out)
{
    out = tn_absIndex(L, out);
    runCommand(L, commandLine);
    forgetTime(L, times, out);
}

typedef struct Sink {
    int table;
    int style; /* see addFlag */
} Sink;

enum { PlainFlag, IncludeFlag, DefineFlag, LibDirFlag, LibNameFlag, FrameworkFlag };

static void addFlag(lua_State *L, const char *value, void *data)
{
    const Sink *s = (const Sink *)data;
    const int msvc = s->style >= 100;
    switch (s->style % 100) {
    case PlainFlag:
        lua_pushfstring(L, " %s", value);
        break;
    case IncludeFlag:
        lua_pushliteral(L, " -I");
        tn_pushQuoted(L, value);
        lua_pushliteral(L, " ");
        lua_concat(L, 3);
        break;
    case DefineFlag:
        lua_pushfstring(L, strstr(value, "\\\"") ? " \"-D%s\" " : " -D%s ", value);
        break;
    case LibDirFlag:
        lua_pushstring(L, msvc ? " /libpath:" : " -L");
        tn_pushQuoted(L, value);
        lua_pushliteral(L, " ");
        lua_concat(L, 3);
        break;
    case LibNameFlag:
        lua_pushfstring(L, msvc ? " %s.lib " : " -l%s ", value);
        break;
    default:
        lua_pushfstring(L, " -framework %s ", value);
        break;
    }
    tn_append(L, s->table);
}

/* Pushes the flags of field from ct and the instance as one string. */
static void pushFlags(lua_State *L, const TNProduct *p, const char *field, int isPath, int style)
{
    lua_newtable(L); /* parts */
    Sink s = {lua_gettop(L), style};
    if (p->ct)
        tn_forEachItem(L, p->ct, field, isPath, addFlag, &s);
    tn_forEachItem(L, p->inst, field, isPath, addFlag, &s);
    pushJoinedStrings(L, s.table); /* parts str */
    lua_remove(L, -2);             /* str */
}

static const char *const s_langFields[] = {"", "cflags_c", "cflags_cc", "cflags_objc",
                                           "cflags_objcc"};

/* Leaves incoming and objs on the stack. */
static void runCompile(lua_State *L, TNProduct *p)
{
    tn_prepareCompile(L, p, 0); /* incoming objs plan */
    const int plan = lua_gettop(L);
    pushFlags(L, p, "cflags", 0, PlainFlag); /* ... cflags */
    const int cflags = lua_gettop(L);
    for (int i = 1; i <= 4; i++)
        pushFlags(L, p, s_langFields[i], 0, PlainFlag); /* ... c cc objc objcc */
    pushFlags(L, p, "defines", 0, DefineFlag);          /* ... defs */
    pushFlags(L, p, "include_dirs", 1, IncludeFlag);    /* ... incs */
    static const char *const compilers[] = {"", "cl", "gcc", "clang"};
    tn_quotedToolCommand(L, p, compilers[p->toolchain], 1); /* ... tool */
    const int tool = lua_gettop(L);
    const int n = (int)lua_objlen(L, plan);
    for (int i = 1; i <= n; i += 3) {
        lua_rawgeti(L, plan, i);     /* ... src */
        lua_rawgeti(L, plan, i + 1); /* ... src obj */
        lua_rawgeti(L, plan, i + 2); /* ... src obj type */
        const int type = (int)lua_tointeger(L, -1);
        lua_pop(L, 1); /* ... src obj */
        const int objIdx = lua_gettop(L);
        const char *src = lua_tostring(L, objIdx - 1);
        const char *obj = lua_tostring(L, objIdx);
        if (outdated(L, p->times, objIdx, tn_fileTime(src))) {
            lua_pushvalue(L, tool);
            lua_pushliteral(L, " ");
            lua_pushvalue(L, cflags);
            lua_pushvalue(L, cflags + type);
            lua_pushvalue(L, cflags + 5);
            lua_pushvalue(L, cflags + 6);
            lua_pushstring(L, p->toolchain == TN_Msvc ? " /nologo /c /Fo" : " -c -o ");
            tn_pushQuoted(L, tn_denormalizePath(obj));
            lua_pushliteral(L, " ");
            tn_pushQuoted(L, tn_denormalizePath(src));
            lua_pushliteral(L, " ");
            lua_concat(L, 11);
            runWriting(L, p->times, lua_tostring(L, -1), objIdx);
        }
        lua_settop(L, tool);
    }
    lua_settop(L, plan - 1); /* incoming objs */
}

/* The output path without its extension, followed by ".rsp". */
static void pushRspPath(lua_State *L, const char *out)
{
    const char *file = tn_fileName(out);
    const char *dot = strrchr(file, '.');
    const size_t len = dot ? (size_t)(dot - out) : strlen(out);
    lua_pushlstring(L, out, len);
    lua_pushliteral(L, ".rsp");
    lua_concat(L, 2);
}

/* True when the file holds exactly the length bytes of text; a planted
   FIFO or device holds nothing. */
static int holdsText(const char *osPath, const char *text, size_t length)
{
    char *data = NULL;
    size_t size = 0;
    if (tn_readFile(osPath, length, &data, &size) != TN_ReadOk)
        return 0;
    const int same = size == length && memcmp(data, text, length) == 0;
    free(data);
    return same;
}

/* Writes the text at text into the response file unless it holds exactly
   that already: truncating and rewriting every response file made up a
   good part of a no-op build. */
static void writeRsp(lua_State *L, const char *rspPath, int text)
{
    size_t length = 0;
    const char *t = lua_tolstring(L, text, &length);
    const char *osPath = tn_denormalizePath(rspPath);
    if (holdsText(osPath, t, length))
        return;
    if (tn_writeOwnFile(osPath, t, length) != 0)
        tn_raise(L, "cannot open rsp file for writing: %s", rspPath);
}

static void runLink(lua_State *L, TNProduct *p, int kind)
{
    const int objs = lua_gettop(L);
    tn_prepareLink(L, p, objs - 1, objs, kind); /* incoming objs inputs out */
    const int inputs = objs + 1;
    const char *out = lua_tostring(L, objs + 2);
    const int win = p->os == TN_Windows;
    const int mac = p->os == TN_Mac;
    const int msvcStyle = p->toolchain == TN_Msvc || (p->toolchain == TN_Clang && win);
    const int style = msvcStyle ? 100 : 0;
    pushFlags(L, p, "ldflags", 0, PlainFlag); /* ... ld */
    const int ldflags = lua_gettop(L);
    if (win) {
        lua_getfield(L, p->inst, "def_file"); /* ... ld def */
        const char *def = lua_tostring(L, -1);
        if (def && strcmp(def, ".") != 0) {
            tn_pushJoined(L, p->dir, -1); /* ... ld def path */
            lua_pushstring(L, msvcStyle ? "  /def:" : "  ");
            tn_pushQuoted(L, tn_denormalizePath(lua_tostring(L, -2)));
            lua_pushliteral(L, " ");
            lua_concat(L, 3);         /* ... ld def path flag */
            lua_pushvalue(L, ldflags);
            lua_insert(L, -2);
            lua_concat(L, 2);         /* ... ld def path ld2 */
            lua_replace(L, ldflags);
            lua_pop(L, 1);
        }
        lua_pop(L, 1); /* ... ld */
    }
    pushFlags(L, p, "lib_dirs", 1, style + LibDirFlag);   /* ... ld dirs */
    pushFlags(L, p, "lib_names", 0, style + LibNameFlag); /* ... ld dirs names */
    if (mac)
        pushFlags(L, p, "frameworks", 0, FrameworkFlag); /* ... fws */
    else
        lua_pushliteral(L, "");
    const int msvc = p->toolchain == TN_Msvc;
    const char *tool;
    if (msvc)
        tool = kind == TN_StaticLib ? "lib" : "link";
    else if (p->toolchain == TN_Gcc)
        tool = kind == TN_StaticLib ? "ar" : "gcc";
    else
        tool = kind == TN_StaticLib ? (win ? "llvm-lib" : "ar") : "clang";
    tn_quotedToolCommand(L, p, tool, 1); /* ... tool */
    const int toolIdx = lua_gettop(L);
    pushRspPath(L, out); /* ... rsp */
    const int rsp = lua_gettop(L);
    tn_pushQuoted(L, tn_denormalizePath(out));                  /* ... qout */
    tn_pushQuoted(L, tn_denormalizePath(lua_tostring(L, rsp))); /* ... qout qrsp */
    const char *t = lua_tostring(L, toolIdx);
    const char *qout = lua_tostring(L, -2);
    const char *qrsp = lua_tostring(L, -1);
    int useRsp = 1;
    if (msvc && kind == TN_StaticLib)
        lua_pushfstring(L, "%s /nologo /out:%s @%s", t, qout, qrsp);
    else if (msvc && kind == TN_DynamicLib)
        lua_pushfstring(L, "%s /nologo /dll @%s /out:%s /implib:\"%s.lib\"", t, qrsp, qout,
                        tn_denormalizePath(out));
    else if (msvc)
        lua_pushfstring(L, "%s /nologo @%s /out:%s", t, qrsp, qout);
    else if (kind == TN_DynamicLib)
        lua_pushfstring(L, "%s %s @%s -o %s", t, mac ? "-dynamiclib " : "-shared ", qrsp, qout);
    else if (kind == TN_Executable)
        lua_pushfstring(L, "%s @%s -o %s", t, qrsp, qout);
    else if (p->toolchain == TN_Clang && win)
        lua_pushfstring(L, "%s /nologo /out:%s @%s", t, qout, qrsp);
    else if (mac) {
        lua_pushfstring(L, "%s r %s ", t, qout);
        useRsp = 0;
    } else
        lua_pushfstring(L, "%s r %s @%s", t, qout, qrsp);
    const int cmd = lua_gettop(L);

    tn_pushLinkInputs(L, inputs, kind, msvc); /* ... cmd list */
    const int list = lua_gettop(L);
    int64_t newest = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    const int n = (int)lua_objlen(L, list);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i); /* ... in: balanced between buffer calls */
        const int64_t tm = fileTime(L, p->times, -1);
        if (tm > newest)
            newest = tm;
        const char *in = lua_tostring(L, -1); /* the list keeps it */
        lua_pop(L, 1);
        tn_addQuoted(&b, tn_denormalizePath(in));
        luaL_addchar(&b, ' ');
    }
    luaL_pushresult(&b); /* ... cmd list ins */
    if (useRsp) {
        if (kind != TN_StaticLib) {
            for (int i = 0; i < 4; i++)
                lua_pushvalue(L, ldflags + i);
            lua_concat(L, 5); /* ... cmd list text */
        }
        writeRsp(L, lua_tostring(L, rsp), -1);
    } else {
        lua_pushvalue(L, cmd);
        lua_insert(L, -2);
        lua_concat(L, 2);
        lua_replace(L, cmd);
    }
    if (outdated(L, p->times, objs + 2, newest))
        runWriting(L, p->times, lua_tostring(L, cmd), objs + 2);
    lua_settop(L, objs);
}

static void runScript(lua_State *L, TNProduct *p, int script, const char *source)
{
    tn_pushAppPath(L); /* app */
    tn_pushScriptArgs(L, p, source); /* app args */
    const int args = lua_gettop(L);
    const int n = (int)lua_objlen(L, args);
    const char *scriptPath = lua_tostring(L, script);
    if (n > 27)
        tn_raise(L, "script requires more arguments than supported: %s", scriptPath);
    char *argv[30];
    argv[0] = (char *)tn_denormalizePath(lua_tostring(L, args - 1));
    argv[1] = (char *)tn_denormalizePath(scriptPath);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, args, i); /* keeps the string alive on the stack */
        argv[i + 1] = (char *)lua_tostring(L, -1);
    }
    argv[n + 2] = NULL;
    fflush(stdout);
    const int status = tn_luaMain(n + 2, argv);
    forgetTime(L, p->times, 0); /* a script may write any file */
    if (status != 0)
        failBuild(L);
    lua_settop(L, args - 2);
}

/* cp would wait on a FIFO and copy /dev/zero until the disk is full. */
static void checkCopySource(lua_State *L, const char *from)
{
    const char *os = tn_denormalizePath(from);
    long long size = 0;
    int result = TN_ReadOk;
    const int fd = tn_openRegularFile(os, &size, &result);
    if (fd >= 0) {
        close(fd);
        if (size <= TN_MAX_COPY_SIZE)
            return;
        result = TN_ReadTooLarge;
    }
    tn_raise(L, "cannot copy %s: %s", os, tn_readFailure(result));
}

static void runCopy(lua_State *L, TNProduct *p)
{
    tn_pushCopyPlan(L, p); /* plan */
    const int plan = lua_gettop(L);
    const int n = (int)lua_objlen(L, plan);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, plan, i); /* pair */
        lua_rawgeti(L, -1, 1);   /* pair from */
        lua_rawgeti(L, -2, 2);   /* pair from to */
        const char *from = lua_tostring(L, -2);
        const char *to = lua_tostring(L, -1);
        if (outdated(L, p->times, -1, tn_fileTime(from))) {
            checkCopySource(L, from);
            lua_pushstring(L, tn_denormalizePath(to)); /* ... osto */
            const char *os = lua_tostring(L, -1);
            const char *slash = strrchr(os, '/');
            if (slash && slash != os) {
                lua_pushlstring(L, os, (size_t)(slash - os));
                tn_mkdirPath(lua_tostring(L, -1)); /* a missing folder fails the copy below */
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
#ifdef _WIN32
            lua_pushliteral(L, "copy ");
#else
            lua_pushliteral(L, "cp ");
#endif
            tn_pushQuoted(L, tn_denormalizePath(from));
            lua_pushliteral(L, " ");
            tn_pushQuoted(L, tn_denormalizePath(to));
            lua_concat(L, 4);
            fputs(lua_tostring(L, -1), stdout);
            fputs("\n", stdout);
            fflush(stdout);
            const int status = tn_runCommandLine(L, lua_tostring(L, -1));
            forgetTime(L, p->times, lua_gettop(L) - 1);
            if (status != 0)
                tn_raise(L, "cannot copy %s to %s", from, to);
        }
        lua_settop(L, plan);
    }
    lua_pop(L, 1);
}

static void runMessage(lua_State *L, TNProduct *p)
{
    const char *type = tn_strField(L, p->inst, "msg_type");
    const char *text = tn_strField(L, p->inst, "text");
    if (!text)
        text = "";
    if (type && strcmp(type, "error") == 0) {
        fprintf(stderr, "# ERR: %s\n", text);
        fflush(stderr);
        failBuild(L);
    } else if (type && strcmp(type, "warning") == 0) {
        fprintf(stderr, "# WRN: %s\n", text);
        fflush(stderr);
    } else {
        fprintf(stdout, "# %s\n", text);
        fflush(stdout);
    }
}

/* Runs moc when needed; pushes the normalized output. Defines are the
   stack values from firstDefine to the top at call time. */
static void mocOne(lua_State *L, int times, const char *tool, const char *file,
                   const char *outDir, int firstDefine, int lastDefine)
{
    if (tn_normalizePath(file) != TN_PathOk)
        tn_raise(L, "invalid file: %s", file);
    lua_pushstring(L, tn_normalizedPath()); /* src */
    const int src = lua_gettop(L);
    if (tn_normalizePath(outDir) != TN_PathOk)
        tn_raise(L, "invalid output directory: %s", outDir);
    lua_pushstring(L, tn_normalizedPath()); /* src dir */
    const int dir = lua_gettop(L);
    lua_newtable(L); /* src dir defs */
    const int defs = lua_gettop(L);
    for (int i = firstDefine; i <= lastDefine; i++) {
        const char *d = luaL_checkstring(L, i);
        lua_pushfstring(L, strstr(d, "\\\"") ? " -D \"%s\"" : " -D %s", d);
        tn_append(L, defs);
    }
    pushJoinedStrings(L, defs); /* src dir defs dstr */
    const char *s = lua_tostring(L, src);
    const int header = tn_sourceType(s) == TN_HeaderSource;
    int len = 0;
    const char *stem = tn_pathPart(s, TN_BaseNamePart, &len);
    lua_pushlstring(L, stem, len); /* ... stem */
    if (header)
        lua_pushfstring(L, "%s/moc_%s.cpp", lua_tostring(L, dir), lua_tostring(L, -1));
    else
        lua_pushfstring(L, "%s/%s.moc", lua_tostring(L, dir), lua_tostring(L, -1));
    const int out = lua_gettop(L); /* ... stem out */
    const int cmd0 = lua_gettop(L) + 1;
    tn_pushQuoted(L, tool);
    lua_pushliteral(L, " ");
    tn_pushQuoted(L, tn_denormalizePath(s));
    lua_pushliteral(L, " -o ");
    tn_pushQuoted(L, tn_denormalizePath(lua_tostring(L, out)));
    lua_pushvalue(L, defs + 1);
    /* The expansions are in the system's form already. */
    if (header && tn_expandPathPlaceholders(s, "{{source_dir}}/{{source_name_part}}_p.h", 0) == 0
        && tn_fileTimeNative(tn_normalizedPath()) != 0) {
        tn_expandPathPlaceholders(s, "{{source_dir}}", 0);
        lua_pushliteral(L, " -p ");
        tn_pushQuoted(L, tn_normalizedPath());
        tn_expandPathPlaceholders(s, " -b {{source_name_part}}_p.h", 0);
        lua_pushstring(L, tn_normalizedPath());
    }
    lua_concat(L, lua_gettop(L) - cmd0 + 1); /* ... stem out cmd */
    if (outdated(L, times, out, tn_fileTime(s)))
        runWriting(L, times, lua_tostring(L, -1), out);
    lua_pop(L, 1);
    lua_replace(L, src); /* out dir defs dstr stem */
    lua_settop(L, src);  /* out */
}

int tn_runMoc(lua_State *L)
{
    const char *tool = luaL_checkstring(L, 1);
    const char *file = luaL_checkstring(L, 2);
    const char *dir = luaL_checkstring(L, 3);
    mocOne(L, 0, tool, file, dir, 4, lua_gettop(L));
    return 1;
}

int tn_mocName(lua_State *L)
{
    const char *file = luaL_checkstring(L, 1);
    if (tn_normalizePath(file) != TN_PathOk)
        tn_raise(L, "invalid file: %s", file);
    const char *s = tn_normalizedPath();
    int len = 0;
    const char *stem = tn_pathPart(s, TN_BaseNamePart, &len);
    lua_pushlstring(L, stem, len);
    if (tn_sourceType(s) == TN_HeaderSource)
        lua_pushfstring(L, "moc_%s.cpp", lua_tostring(L, -1));
    else
        lua_pushfstring(L, "%s.moc", lua_tostring(L, -1));
    return 1;
}

static void runQt(lua_State *L, TNProduct *p)
{
    static const char *const tools[] = {"moc", "rcc", "uic"};
    const int which = p->klass - TN_MocClass;
    lua_newtable(L); /* res */
    lua_pushinteger(L, TN_SourceFiles);
    lua_setfield(L, -2, "#kind");
    const int res = lua_gettop(L);
    lua_pushvalue(L, res);
    lua_setfield(L, p->inst, "#out");
    tn_pushQtTool(L, p, tools[which]); /* res tool */
    const int tool = lua_gettop(L);
    lua_getfield(L, p->inst, "sources"); /* ... srcs */
    const int srcs = lua_gettop(L);
    const int n = lua_istable(L, srcs) ? (int)lua_objlen(L, srcs) : 0;
    const char *mbd = lua_tostring(L, p->mbd);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, srcs, i);
        const char *raw = lua_tostring(L, -1);
        const int header = raw && tn_sourceType(raw) == TN_HeaderSource;
        tn_pushJoined(L, p->dir, -1); /* ... s src */
        const int srcIdx = lua_gettop(L);
        const char *src = lua_tostring(L, srcIdx);
        if (which == 0) {
            const int first = lua_gettop(L) + 1;
            lua_getfield(L, p->inst, "defines");
            const int m = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
            const int defs = lua_gettop(L);
            for (int j = 1; j <= m; j++)
                lua_rawgeti(L, defs, j);
            lua_remove(L, defs);
            const int last = lua_gettop(L);
            lua_pushstring(L, tn_denormalizePath(src));
            lua_pushstring(L, tn_denormalizePath(mbd));
            mocOne(L, p->times, lua_tostring(L, tool), lua_tostring(L, -2), lua_tostring(L, -1), first,
                   last); /* ... out */
            if (header)
                tn_append(L, res);
            lua_settop(L, srcIdx);
        } else {
            int len = 0;
            const char *stem = tn_pathPart(src, TN_BaseNamePart, &len);
            lua_pushlstring(L, stem, len); /* ... stem */
            if (which == 1)
                lua_pushfstring(L, "%s/qrc_%s.cpp", mbd, tn_fileName(src));
            else
                lua_pushfstring(L, "%s/ui_%s.h", mbd, lua_tostring(L, -1)); /* ... stem out */
            const int out = lua_gettop(L);
            const int cmd0 = out + 1;
            tn_pushQuoted(L, lua_tostring(L, tool));
            lua_pushliteral(L, " ");
            tn_pushQuoted(L, tn_denormalizePath(src));
            lua_pushliteral(L, " -o ");
            tn_pushQuoted(L, tn_denormalizePath(lua_tostring(L, out)));
            if (which == 1) {
                lua_pushliteral(L, " -name ");
                tn_pushQuoted(L, lua_tostring(L, out - 1));
            }
            lua_concat(L, lua_gettop(L) - cmd0 + 1);
            if (outdated(L, p->times, out, tn_fileTime(src)))
                runWriting(L, p->times, lua_tostring(L, -1), out);
            if (which == 1) {
                lua_pushvalue(L, out);
                lua_rawseti(L, res, i);
            }
        }
        lua_settop(L, srcs);
    }
    lua_settop(L, res - 1);
}

static void run(lua_State *L, int inst, int parent, void *data)
{
    if (!tn_visitDeps(L, inst, parent, run, data))
        return;
    const int base = lua_gettop(L);
    TNProduct p;
    tn_initProduct(L, inst, &p);
    p.times = *(const int *)data;
    lua_getmetatable(L, inst);  /* ... cls */
    lua_getfield(L, -1, "#name"); /* ... cls name */
    lua_getfield(L, inst, "#decl");
    tn_pushQualifiedName(L, -1, "."); /* ... cls name decl qname */
    const char *className = lua_isstring(L, -3) ? lua_tostring(L, -3) : "?";
    printf("# building %s %s\n", className, lua_tostring(L, -1));
    fflush(stdout);
    switch (p.klass) {
    case TN_LibraryClass:
    case TN_ExecutableClass: {
        tn_productToolchain(L, &p, 0);
        runCompile(L, &p); /* incoming objs */
        const int kind = tn_linkKind(L, &p);
        runLink(L, &p, kind);
        break;
    }
    case TN_SourceSetClass:
        tn_productToolchain(L, &p, 0);
        runCompile(L, &p); /* incoming objs */
        tn_finishSourceSet(L, inst);
        break;
    case TN_GroupClass:
    case TN_ConfigClass:
        break;
    case TN_LuaScriptClass:
        tn_pushScript(L, &p, 1); /* res script */
        runScript(L, &p, lua_gettop(L), NULL);
        break;
    case TN_LuaScriptForeachClass: {
        tn_pushScript(L, &p, 0); /* script */
        const int script = lua_gettop(L);
        lua_getfield(L, inst, "sources");
        const int srcs = lua_gettop(L);
        const int n = lua_istable(L, srcs) ? (int)lua_objlen(L, srcs) : 0;
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, srcs, i);
            tn_pushJoined(L, p.dir, -1);
            runScript(L, &p, script, lua_tostring(L, -1));
            lua_settop(L, srcs);
        }
        break;
    }
    case TN_CopyClass:
        runCopy(L, &p);
        break;
    case TN_MessageClass:
        runMessage(L, &p);
        break;
    case TN_MocClass:
    case TN_RccClass:
    case TN_UicClass:
        runQt(L, &p);
        break;
    default:
        tn_raise(L, "don't know how to build instances of class '%s'", className);
    }
    tn_leaveProduct(L, inst);
    lua_settop(L, base);
}

/* list nil times: the nil stands for "no parent" */
static int runListProtected(lua_State *L)
{
    int times = 3;
    const int n = (int)lua_objlen(L, 1);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, 1, i); /* list nil times inst */
        if (lua_istable(L, -1))
            run(L, 4, 2, (void *)&times);
        lua_settop(L, 3);
    }
    return 0;
}

/* Builds the instances of the list at list as one run, with one table of
   file times that lives as long as the run. */
static void runList(lua_State *L, int list)
{
    list = tn_absIndex(L, list);
    lua_pushcfunction(L, runListProtected); /* f */
    lua_pushvalue(L, list);                 /* f list */
    lua_pushnil(L);                         /* f list nil */
    lua_newtable(L);                        /* f list nil times */
    const int status = tn_pcallVisit(L, 3);
    if (status == 0)
        return;
    /* What failed half way is not built: the next run starts it again. */
    const int n = (int)lua_objlen(L, list); /* err */
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i); /* err inst */
        if (lua_istable(L, -1))
            tn_abandonProduct(L, -1, 1);
        lua_pop(L, 1); /* err */
    }
    lua_error(L);
}

int tn_runProduct(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    lua_createtable(L, 1, 0); /* inst list */
    lua_pushvalue(L, 1);
    lua_rawseti(L, 2, 1);
    runList(L, 2);
    lua_settop(L, 1);
    return 1;
}

int tn_runProducts(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    runList(L, 1);
    return 0;
}
