/* Build-operation visitor and its logger: one whole, the logger being too small to stand alone. */

#include "tnvisitor.h"

#include "tnhost.h"
#include "tnlib.h"
#include "tnparser.h"

#include <lauxlib.h>

#include <stdio.h>
#include <string.h>
#include "tnstack_p.h"

/* Address whose light userdata keys, in the registry, the metatable that
   marks genuine logger userdata, so Lua code cannot make the engine call
   through a pointer of its own. */
static const char s_loggerKey = 0;

/* Payload of the userdata kept in the global `#logger`. Lua owns the block itself, but `data` is
   only carried along: nothing here frees it, so whoever installs the logger must keep it valid for
   as long as the logger can be called. */
typedef struct LoggerBox {
    TNLogger logger;
    void *data;
} LoggerBox;

void tn_defaultLogger(int level, void *data, const char *file, uint32_t loc,
                      const char *format, va_list args)
{
    (void)data;
    /* Levels above TN_Message go to stderr, the rest to stdout. The flush at the end pushes the
       finished line out at once, even when the stream is a pipe or a file. */
    FILE *out = level > TN_Message ? stderr : stdout;
    const char *prefix = "";
    switch (level) {
    case TN_Debug: prefix = "DGB:"; break;
    case TN_Warning: prefix = "WRN:"; break;
    case TN_Error: prefix = "ERR:"; break;
    case TN_Panic: prefix = "PANIC:"; break;
    default: break;
    }
    /* `loc` packs the row into its low 20 bits and the column into the 12 bits above. For example
       0x00500012 gives row 18 and column 5. Row 0 means that no position is known, and then only
       the file name is printed. */
    const unsigned row = loc & 0xfffff;
    const unsigned col = loc >> 20;
    if (file) {
        if (row != 0)
            fprintf(out, "%s:%d:%d:%s ", file, (int)row, (int)col, prefix);
        else
            fprintf(out, "%s:%s ", file, prefix);
    } else if (*prefix) {
        fprintf(out, "%s ", prefix);
    }
    vfprintf(out, format, args);
    fputs("\n", out);
    fflush(out);
}

/* Pushes the marker metatable, creating and registering it on first use. Either path leaves
   exactly one value on the stack, which tn_setLogger() relies on. */
static void pushLoggerMeta(lua_State *L)
{
    lua_pushlightuserdata(L, (void *)&s_loggerKey); /* key */
    lua_rawget(L, LUA_REGISTRYINDEX);               /* mt */
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);                                  /* */
    lua_newtable(L);                                /* mt */
    /* With `__metatable` set, the standard getmetatable() returns this string instead of the
       table, so a script does not get hold of the marker that way. */
    lua_pushliteral(L, "logger");                   /* mt v */
    lua_setfield(L, -2, "__metatable");             /* mt */
    lua_pushlightuserdata(L, (void *)&s_loggerKey); /* mt key */
    lua_pushvalue(L, -2);                           /* mt key mt */
    lua_rawset(L, LUA_REGISTRYINDEX);               /* mt */
}

/* Installing a logger replaces the global, and the previous box is left to the garbage collector.
   A NULL `logger` is stored as it is, but tn_getLogger() then reports nothing found and tn_log()
   uses the default. */
void tn_setLogger(lua_State *L, TNLogger logger, void *data)
{
    LoggerBox *box = (LoggerBox *)lua_newuserdata(L, sizeof(LoggerBox)); /* box */
    box->logger = logger;
    box->data = data;
    pushLoggerMeta(L);       /* box mt */
    lua_setmetatable(L, -2); /* box */
    lua_setglobal(L, "#logger");        /* */
}

/* Returns 1 and fills both outputs only when `#logger` holds a box made by tn_setLogger() with a
   non-null function. Otherwise it returns 0 and leaves the outputs untouched. The stack is
   balanced in both cases. */
int tn_getLogger(lua_State *L, TNLogger *logger, void **data)
{
    int found = 0;
    lua_getglobal(L, "#logger"); /* box */
    LoggerBox *box = (LoggerBox *)lua_touserdata(L, -1);
    /* The order of the tests matters. lua_touserdata() also answers for light userdata, which has
       no block to read, so type and size come first. lua_getmetatable() pushes nothing when it
       fails, so it stands last and the pops inside the branch match what was pushed. */
    if (box && lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) == sizeof(LoggerBox)
        && lua_getmetatable(L, -1)) {                   /* box mt */
        lua_pushlightuserdata(L, (void *)&s_loggerKey); /* box mt key */
        lua_rawget(L, LUA_REGISTRYINDEX);               /* box mt ref */
        /* The metatables are compared by identity, and the box is read only after they match. */
        found = lua_rawequal(L, -1, -2) && box->logger != NULL;
        lua_pop(L, 2); /* box */
    }
    if (found) {
        *logger = box->logger;
        *data = box->data;
    }
    lua_pop(L, 1); /* */
    return found;
}

/* Can be called before a logger is installed: tn_defaultLogger with null data takes over. The
   argument list is handed over once and is not reused after the logger returns. */
void tn_log(lua_State *L, int level, const char *file, uint32_t loc, const char *format, ...)
{
    TNLogger logger = tn_defaultLogger;
    void *data = NULL;
    if (!tn_getLogger(L, &logger, &data)) {
        logger = tn_defaultLogger;
        data = NULL;
    }
    va_list args;
    va_start(args, format);
    logger(level, data, file, loc, format, args);
    va_end(args);
}

/* ---- build-operation list ---- */

static int intField(lua_State *L, int t, const char *field)
{
    /* A value that is not a table reads as 0, and so does a missing or non-numeric field. Callers
       can therefore pass a nil `#out` or an odd list element without testing it first. */
    if (!lua_istable(L, t))
        return 0;
    lua_getfield(L, t, field); /* v */
    const int v = (int)lua_tointeger(L, -1);
    lua_pop(L, 1); /* */
    return v;
}

/* A result is a Lua array tagged with `#kind`, which tells how to read the elements: TN_Mixed
   holds other results, the source and object kinds hold any number of paths, and the library and
   executable kinds hold one path at index 1. */
static void newResult(lua_State *L, int kind)
{
    lua_newtable(L);           /* r */
    lua_pushinteger(L, kind);  /* r k */
    lua_setfield(L, -2, "#kind"); /* r */
}

/* Uses the `require` global at each call. The standard one loads the module once and then returns
   the cached table, so repeated calls are cheap. A load error propagates to the caller. */
void tn_pushBuiltins(lua_State *L)
{
    lua_getglobal(L, "require");    /* require */
    lua_pushliteral(L, "builtins"); /* require name */
    lua_call(L, 1, 1);              /* builtins */
}

/* Returns the position of the first matching built-in class plus one, or 0 when `inst` has no
   metatable or matches none of them. "Library" gives 1 and "Message" gives 9. */
int tn_productClass(lua_State *L, int inst, int builtins)
{
    /* The order is a contract: the position plus one is compared with the TN_...Class constants in
       visit(), and emitQt() counts on Moc, Rcc and Uic following each other. A new class needs the
       same place here and in the constants, and a larger loop bound. */
    static const char *const names[] = {"Library", "Executable", "SourceSet", "Group",
                                        "Config", "LuaScript", "LuaScriptForeach", "Copy",
                                        "Message", "Moc", "Rcc", "Uic"};
    inst = tn_absIndex(L, inst);
    builtins = tn_absIndex(L, builtins);
    if (!lua_getmetatable(L, inst))
        return 0;
    int code = 0;
    for (int i = 0; i < 12 && !code; i++) {
        lua_getfield(L, builtins, names[i]); /* cls base */
        if (tn_isa(L, -1, -2))
            code = i + 1;
        lua_pop(L, 1); /* cls */
    }
    lua_pop(L, 1); /* */
    return code;
}

/* Pushes one string. A `rel` that begins with '/' is returned unchanged and `dir` is ignored;
   otherwise the two are joined, and a failure raises an error. Relative stack indices are accepted
   because both are made absolute before anything is pushed. */
void tn_pushJoined(lua_State *L, int dir, int rel)
{
    dir = tn_absIndex(L, dir);
    rel = tn_absIndex(L, rel);
    const char *r = lua_tostring(L, rel);
    if (r && r[0] == '/') {
        lua_pushvalue(L, rel);
        return;
    }
    if (tn_addPath(L, dir, rel) != 0)
        tn_raise(L, "creating absolute path from provided root gives an error: %s %s",
                 lua_tostring(L, dir), r ? r : "nil");
}

/* Fills `p` with stack indices rather than copies. The values pushed here stay on the stack when
   the function returns, and `p` is usable only while the caller leaves them in place and stays in
   the same C function call of Lua. The toolchain fields stay zero until tn_productToolchain()
   runs. */
void tn_initProduct(lua_State *L, int inst, TNProduct *p)
{
    memset(p, 0, sizeof(*p));
    p->inst = tn_absIndex(L, inst);
    tn_pushBuiltins(L); /* builtins */
    p->builtins = lua_gettop(L);
    if (!lua_istable(L, p->builtins))
        tn_raise(L, "the built-in definitions are not a module");
    lua_getfield(L, p->builtins, "#inst"); /* builtins globals */
    p->globals = lua_gettop(L);
    tn_pushOwnerField(L, p->inst, "#dir"); /* ... dir */
    p->dir = lua_gettop(L);
    tn_pushOwnerField(L, p->inst, "#rdir"); /* ... rdir */
    p->rdir = lua_gettop(L);
    lua_getfield(L, p->globals, "root_build_dir"); /* ... rbd */
    p->rbd = lua_gettop(L);
    /* Objects, linked files and generated sources are placed under `mbd`, while the targets of a
       Copy product are placed under `rbd`. */
    tn_pushJoined(L, p->rbd, p->rdir); /* ... mbd */
    p->mbd = lua_gettop(L);
    lua_getfield(L, p->inst, "to_host"); /* ... th */
    p->toHost = lua_toboolean(L, -1);
    lua_pop(L, 1);
    p->klass = tn_productClass(L, p->inst, p->builtins);
}

/* Does not return for an unknown or NULL name but raises an error, so code after a call may take
   the name to be one of the three. */
int tn_toolchainCode(lua_State *L, const char *name)
{
    if (name && strcmp(name, "msvc") == 0)
        return TN_Msvc;
    if (name && strcmp(name, "gcc") == 0)
        return TN_Gcc;
    if (name && strcmp(name, "clang") == 0)
        return TN_Clang;
    return tn_raise(L, "toolchain not supported: %s", name ? name : "nil");
}

/* Unlike the toolchain lookup this one is quiet: an unknown or NULL name gives 0, and
   tn_productToolchain() decides through `strictOs` whether that is an error. */
int tn_osCode(const char *name)
{
    if (!name)
        return 0;
    if (strcmp(name, "linux") == 0)
        return TN_Linux;
    if (strcmp(name, "macos") == 0 || strcmp(name, "darwin") == 0)
        return TN_Mac;
    if (strcmp(name, "win32") == 0 || strcmp(name, "winrt") == 0)
        return TN_Windows;
    return 0;
}

/* `to_host` selects between the host_ and the target_ settings, so tn_initProduct() has to run
   first. With `strictOs` zero an unknown system leaves `p->os` at 0, which the naming code treats
   as neither Windows nor macOS. */
void tn_productToolchain(lua_State *L, TNProduct *p, int strictOs)
{
    const char *tc = tn_strField(L, p->globals, p->toHost ? "host_toolchain" : "target_toolchain");
    p->toolchain = tn_toolchainCode(L, tc);
    const char *os = tn_strField(L, p->globals, p->toHost ? "host_os" : "target_os");
    p->os = tn_osCode(os);
    if (!p->os && strictOs)
        tn_raise(L, "operating system not supported: %s", os ? os : "nil");
    /* `tc` cannot be NULL here, since tn_toolchainCode() has raised an error for that. If defaults
       exist for the toolchain, their table stays on the stack and `p->ct` is its index; otherwise
       nothing is left and `p->ct` is 0, which emitItems() tests. */
    lua_getfield(L, p->globals, "#ctdefaults"); /* cts */
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, tc); /* cts ct */
        lua_remove(L, -2);       /* ct */
    }
    if (lua_istable(L, -1)) {
        p->ct = lua_gettop(L);
    } else {
        lua_pop(L, 1); /* */
        p->ct = 0;
    }
}

/* Appends the path in double quotes. Outside Windows the four characters that a POSIX shell still
   interprets between double quotes get a backslash: a$b becomes "a\$b". On Windows the text is
   only wrapped. */
void tn_addQuoted(luaL_Buffer *b, const char *osPath)
{
    luaL_addchar(b, '"');
    for (const char *c = osPath; *c; c++) {
#ifndef _WIN32
        if (*c == '$' || *c == '`' || *c == '"' || *c == '\\')
            luaL_addchar(b, '\\');
#endif
        luaL_addchar(b, *c);
    }
    luaL_addchar(b, '"');
}

void tn_pushQuoted(lua_State *L, const char *osPath)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    tn_addQuoted(&b, osPath);
    luaL_pushresult(&b);
}

/* Pushes one string: the prefix and tool name, preceded by the toolchain directory if one is set.
   With prefix `arm-`, tool `gcc` and path `/opt/bin` the result is `/opt/bin/arm-gcc`. A path that
   is missing or "." counts as unset and gives the bare name, which is not quoted even when
   `quoted` is set. */
void tn_quotedToolCommand(lua_State *L, const TNProduct *p, const char *tool, int quoted)
{
    const char *prefix = tn_strField(L, p->globals, p->toHost ? "#toolchain_prefix"
                                                           : "target_toolchain_prefix");
    const char *path = tn_strField(L, p->globals, p->toHost ? "#toolchain_path"
                                                         : "target_toolchain_path");
    lua_pushfstring(L, "%s%s", prefix ? prefix : "", tool); /* cmd */
    if (path && strcmp(path, ".") != 0) {
        lua_pushfstring(L, "%s/%s", tn_denormalizePath(path), lua_tostring(L, -1)); /* cmd p */
        lua_remove(L, -2); /* p */
        if (quoted) {
            tn_pushQuoted(L, lua_tostring(L, -1)); /* p q */
            lua_remove(L, -2);                     /* q */
        }
    }
}

/* Calls `f` for each string in `field`, first for the nested `configs`, in order and depth first,
   then for the table itself. A product's own flags therefore follow those of its configs: a config
   with -O1 and a product with -O2 yield -O1, -O2. */
void tn_forEachItem(lua_State *L, int t, const char *field, int isPath, TNItemFunc f,
                    void *data)
{
    t = tn_absIndex(L, t);
    /* Each nesting level keeps values on the Lua stack while it recurses. The check turns too deep
       a nesting, including a config that contains itself, into a Lua error. */
    luaL_checkstack(L, 6, "configs nested too deep");
    lua_getfield(L, t, "configs"); /* configs */
    if (lua_istable(L, -1)) {
        const int n = (int)lua_objlen(L, -1);
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, -1, i); /* configs c */
            if (lua_istable(L, -1))
                tn_forEachItem(L, -1, field, isPath, f, data);
            lua_pop(L, 1); /* configs */
        }
    }
    lua_pop(L, 1); /* */
    lua_getfield(L, t, field); /* list */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const int list = lua_gettop(L);
    /* Paths are joined to the `#dir` belonging to the table that lists them, so a path in a config
       is relative to the config's directory and not to that of the product using it. */
    if (isPath)
        tn_pushOwnerField(L, t, "#dir"); /* list dir */
    else
        lua_pushnil(L);                  /* list nil */
    const int dir = lua_gettop(L);
    const int n = (int)lua_objlen(L, list);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i); /* list dir v */
        if (isPath && lua_isstring(L, dir)) {
            tn_pushJoined(L, dir, -1); /* list dir v p */
            lua_remove(L, -2);         /* list dir p */
        }
        /* For non-path items the string is kept alive by this stack slot until the pop below. A
           callback that wants to keep the text has to copy it. Values that do not convert to a
           string are skipped. */
        const char *v = lua_tostring(L, -1);
        if (v)
            f(L, isPath ? tn_denormalizePath(v) : v, data);
        lua_pop(L, 1); /* list dir */
    }
    lua_pop(L, 2); /* */
}

/* Gathers the `#out` of each dependency into one TN_Mixed result, in the order of `deps`. A mixed
   result is opened by one level and its members are added directly: outputs A and mixed {B, C}
   give {A, B, C}. This keeps the list flat, which tn_collectLibs() needs because it looks only at
   direct elements. A dependency without a result adds nothing. */
void tn_pushDepResults(lua_State *L, int inst)
{
    inst = tn_absIndex(L, inst);
    newResult(L, TN_Mixed); /* mixed */
    const int mixed = lua_gettop(L);
    lua_getfield(L, inst, "deps"); /* mixed deps */
    const int n = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i); /* mixed deps d */
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "#out"); /* mixed deps d out */
            const int out = lua_gettop(L);
            if (intField(L, out, "#kind") == TN_Mixed) {
                const int m = (int)lua_objlen(L, out);
                for (int j = 1; j <= m; j++) {
                    lua_rawgeti(L, out, j); /* ... out r */
                    tn_append(L, mixed);       /* ... out */
                }
            } else if (lua_istable(L, out)) {
                /* The result table itself is shared, not copied. tn_collectLibs() recognises
                   duplicates by that identity. */
                lua_pushvalue(L, out); /* ... out out */
                tn_append(L, mixed);      /* ... out */
            }
            lua_pop(L, 1); /* mixed deps d */
        }
        lua_pop(L, 1); /* mixed deps */
    }
    lua_pop(L, 1); /* mixed */
}

/* Appends the elements of each result of the wanted `kind` to the plain list `dest`, descending
   into mixed results. Order is kept and duplicates are not removed. A `list` that is not a table,
   such as a nil `#out`, adds nothing. */
void tn_collectOutputs(lua_State *L, int list, int kind, int dest)
{
    list = tn_absIndex(L, list);
    dest = tn_absIndex(L, dest);
    if (!lua_istable(L, list))
        return;
    const int k = intField(L, list, "#kind");
    const int n = (int)lua_objlen(L, list);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i); /* e */
        if (k == TN_Mixed) {
            tn_collectOutputs(L, -1, kind, dest);
            lua_pop(L, 1); /* */
        } else if (k == kind) {
            tn_append(L, dest); /* */
        } else {
            lua_pop(L, 1); /* */
        }
    }
}

/* A library reached through several dependencies is kept once, at its first
   place here: links walk the list backwards, so that is its last place on
   the command line, after everything that needs it. Keeping every copy made
   the lists grow exponentially with the depth of the library graph. A
   library's result is one table wherever it is passed on. */
int tn_collectLibs(lua_State *L, int list)
{
    /* On a return of 1 a new TN_Mixed result is on the stack; on 0 nothing has been pushed, so the
       caller must pop only in the first case. Objects and sources in `list` are ignored. */
    list = tn_absIndex(L, list);
    if (!lua_istable(L, list))
        return 0;
    int libs = 0;
    int count = 0;
    const int n = (int)lua_objlen(L, list);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, list, i); /* [libs seen] e */
        const int k = intField(L, -1, "#kind");
        if (k != TN_StaticLib && k != TN_DynamicLib) {
            lua_pop(L, 1);
            continue;
        }
        /* The two tables are made at the first library, so a product without libraries allocates
           none. `n - i + 1` is the number of elements still to look at, an upper bound for `seen`.
           The shuffle puts both tables below the current element, so `seen` sits at `libs + 1` for
           the rest of the loop. */
        if (!libs) {
            newResult(L, TN_Mixed);           /* e libs */
            lua_createtable(L, 0, n - i + 1); /* e libs seen */
            lua_pushvalue(L, -3);             /* e libs seen e */
            lua_remove(L, -4);                /* libs seen e */
            libs = lua_gettop(L) - 2;
        }
        lua_pushvalue(L, -1);
        lua_rawget(L, libs + 1); /* libs seen e known */
        const int known = lua_toboolean(L, -1);
        lua_pop(L, 1); /* libs seen e */
        if (known) {
            lua_pop(L, 1);
            continue;
        }
        /* Marks the library as seen before the last call moves the element itself into `libs` and
           takes it off the stack. */
        lua_pushvalue(L, -1);
        lua_pushboolean(L, 1);
        lua_rawset(L, libs + 1);       /* libs seen e */
        lua_rawseti(L, libs, ++count); /* libs seen */
    }
    if (libs)
        lua_pop(L, 1); /* libs */
    return libs != 0;
}

/* Turns the product's incoming results and own sources into a compile plan and leaves `incoming
   objs plan` on the stack. It needs `p->toolchain`, so tn_productToolchain() comes first. It
   raises an error for an unsupported source type or a clash of object names. */
void tn_prepareCompile(lua_State *L, TNProduct *p, int keepGenerated)
{
    lua_getfield(L, p->inst, "#out"); /* incoming */
    const int incoming = lua_gettop(L);
    newResult(L, TN_ObjectFiles); /* incoming objs */
    const int objs = lua_gettop(L);
    /* The slot is reused: until here `#out` held what the dependencies delivered, from now on it
       holds this product's objects. `incoming` on the stack is then the product's handle on the
       old value, so it must be read before this point. */
    lua_pushvalue(L, objs);
    lua_setfield(L, p->inst, "#out");
    lua_newtable(L); /* incoming objs sources */
    const int sources = lua_gettop(L);
    tn_collectOutputs(L, incoming, TN_SourceFiles, sources);
    /* `#generated` gets a copy because the product's own sources are appended to the `sources`
       table just below, and they must not appear among the generated ones. */
    if (keepGenerated) {
        lua_newtable(L); /* ... gen */
        const int m = (int)lua_objlen(L, sources);
        for (int i = 1; i <= m; i++) {
            lua_rawgeti(L, sources, i);
            lua_rawseti(L, -2, i);
        }
        lua_setfield(L, p->inst, "#generated"); /* ... */
    }
    lua_getfield(L, p->inst, "sources"); /* ... own */
    if (lua_istable(L, -1)) {
        const int m = (int)lua_objlen(L, -1);
        for (int i = 1; i <= m; i++) {
            lua_rawgeti(L, -1, i);
            tn_append(L, sources);
        }
    }
    lua_pop(L, 1); /* incoming objs sources */
    /* Objects from dependencies come first and are passed on to dependents along with the new
       ones. `objCount` therefore starts at the current length and not at 0. */
    tn_collectOutputs(L, incoming, TN_ObjectFiles, objs);
    /* Tables made at their final size: this runs for every source of a
       build, and growing them step by step cost more than the rest. */
    const int n = (int)lua_objlen(L, sources);
    int objCount = (int)lua_objlen(L, objs);
    int planCount = 0;
    /* The plan is a flat array with three slots per compiled source: absolute source path, object
       path and source type. With two sources, slots 4 to 6 belong to the second. Readers step by
       3. */
    lua_createtable(L, 3 * n, 1); /* ... plan */
    const int plan = lua_gettop(L);
    lua_createtable(L, 0, n); /* ... plan seen */
    const int seen = lua_gettop(L);
    const char *name = NULL;
    lua_getfield(L, p->inst, "#decl"); /* ... decl */
    name = lua_istable(L, -1) ? tn_strField(L, lua_gettop(L), "#name") : NULL;
    const char *mbd = lua_tostring(L, p->mbd);
    const char *objExt = p->toolchain == TN_Msvc ? ".obj" : ".o";
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, sources, i); /* ... s */
        const char *s = lua_tostring(L, -1);
        const int type = s ? tn_sourceType(s) : 0;
        if (type == TN_OtherSource)
            tn_raise(L, "source file type not supported: %s", s ? s : "nil");
        /* Headers may be listed among the sources but are not compiled, so they get no object and
           no slots in the plan. */
        if (type == TN_HeaderSource) {
            lua_pop(L, 1);
            continue;
        }
        /* The product name is part of the object name, which keeps products sharing a build
           directory apart. For product `app`, file name `main.cpp` and gcc the object is
           `app_main.cpp.o` under `mbd`; the source extension stays, so `main.c` does not clash
           with it. */
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        luaL_addstring(&b, mbd);
        luaL_addchar(&b, '/');
        luaL_addstring(&b, name ? name : "");
        luaL_addchar(&b, '_');
        luaL_addstring(&b, tn_fileName(s));
        luaL_addstring(&b, objExt);
        luaL_pushresult(&b); /* s obj */
        lua_pushvalue(L, -1);
        lua_rawget(L, seen); /* s obj other */
        /* `seen` maps an object path to the source that claimed it. A second claim is an error,
           because one compilation would overwrite the object of the other. */
        if (!lua_isnil(L, -1))
            tn_raise(L, "sources %s and %s give the same object file %s", lua_tostring(L, -1), s,
                     lua_tostring(L, -2));
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushvalue(L, -3);
        lua_rawset(L, seen); /* s obj */
        lua_pushvalue(L, -1);
        lua_rawseti(L, objs, ++objCount);
        tn_pushJoined(L, p->dir, -2);        /* s obj src */
        lua_rawseti(L, plan, planCount + 1); /* s obj */
        lua_rawseti(L, plan, planCount + 2); /* s */
        lua_pop(L, 1);                       /* */
        lua_pushinteger(L, type);
        lua_rawseti(L, plan, planCount + 3);
        planCount += 3;
    }
    /* `n` is the number of listed sources, headers included, so it is an upper bound for the
       compile steps. Their exact number is the length of the plan divided by 3. */
    lua_pushinteger(L, n);
    lua_setfield(L, plan, "n");
    /* Cuts off the helper values above the plan and then takes `sources` out from below it. The
       plan moves down one slot, so its old index must not be used after this. */
    lua_settop(L, plan); /* incoming objs sources plan */
    lua_remove(L, sources); /* incoming objs plan */
}

/* Works out what to link and the output path, records the path in `#product` and replaces `#out`
   by the link result. It leaves `inputs out` on the stack. */
void tn_prepareLink(lua_State *L, TNProduct *p, int incoming, int objs, int kind)
{
    incoming = tn_absIndex(L, incoming);
    objs = tn_absIndex(L, objs);
    int libs = 0;
    /* The objects go after the libraries because addLinkInputs() walks a mixed list backwards and
       so emits them first. Appending is possible without touching shared data since
       tn_collectLibs() has built a new table. Without libraries, `inputs` is the object result
       itself. */
    if (tn_collectLibs(L, incoming)) { /* inputs */
        libs = (int)lua_objlen(L, -1);
        lua_pushvalue(L, objs);
        lua_rawseti(L, -2, libs + 1);
    } else {
        lua_pushvalue(L, objs); /* inputs */
    }
    const int inputs = lua_gettop(L);
    const char *base = tn_strField(L, p->inst, "name");
    lua_getfield(L, p->inst, "#decl"); /* inputs decl */
    /* An unset or empty `name` falls back to the name of the declaration. The declaration stays on
       the stack until the path is built. */
    if (!base || !*base)
        base = lua_istable(L, -1) ? tn_strField(L, lua_gettop(L), "#name") : NULL;
    const int win = p->os == TN_Windows;
    const char *ext = "";
    if (kind == TN_StaticLib)
        ext = win ? ".lib" : ".a";
    else if (kind == TN_DynamicLib)
        ext = win ? ".dll" : p->os == TN_Mac ? ".dylib" : ".so";
    else if (win)
        ext = ".exe";
    /* The "lib" prefix is added for libraries outside Windows. A static library `foo` becomes
       `libfoo.a` on Linux and `foo.lib` on Windows; an executable `foo` stays `foo` or becomes
       `foo.exe`. */
    lua_pushfstring(L, "%s/%s%s%s", lua_tostring(L, p->mbd),
                    kind != TN_Executable && !win ? "lib" : "", base ? base : "", ext);
    lua_remove(L, -2); /* inputs out */
    lua_pushvalue(L, -1);
    lua_setfield(L, p->inst, "#product");
    newResult(L, kind); /* inputs out r */
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, 1);
    /* A static library is archived without the libraries it uses, so whoever links it needs them
       too and they are passed on beside it. Shared libraries and executables link them in this
       step and pass on only their own file. */
    if (kind == TN_StaticLib && libs) {
        newResult(L, TN_Mixed); /* inputs out r mixed */
        for (int i = 1; i <= libs; i++) {
            lua_rawgeti(L, inputs, i);
            lua_rawseti(L, -2, i);
        }
        /* The library itself goes last, which puts it before its own dependencies when the list is
           walked backwards. If A and B both use C, an executable gets {C, A, C, B};
           tn_collectLibs() reduces that to {C, A, B}, and the link order becomes objects, B, A, C. */
        lua_insert(L, -2);             /* inputs out mixed r */
        lua_rawseti(L, -2, libs + 1); /* inputs out mixed */
    }
    lua_setfield(L, p->inst, "#out"); /* inputs out */
}

/* Mixed lists are walked from the end, see tn_collectLibs(), while the objects inside one result
   keep their order. `list` and `dest` must be absolute indices, because values are pushed while
   both are in use. Libraries are left out when the target is itself a static library. */
static void addLinkInputs(lua_State *L, int list, int kind, int msvc, int dest)
{
    const int k = intField(L, list, "#kind");
    const int n = (int)lua_objlen(L, list);
    if (k == TN_Mixed) {
        for (int i = n; i >= 1; i--) {
            lua_rawgeti(L, list, i);
            addLinkInputs(L, lua_gettop(L), kind, msvc, dest);
            lua_pop(L, 1);
        }
    } else if (k == TN_ObjectFiles) {
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, list, i);
            tn_append(L, dest);
        }
    } else if ((k == TN_StaticLib || k == TN_DynamicLib) && kind != TN_StaticLib) {
        lua_rawgeti(L, list, 1); /* f */
        /* With the Microsoft linker a shared library is linked through its import library, named
           here by appending to the full file name: `foo.dll` gives `foo.dll.lib`. */
        if (k == TN_DynamicLib && msvc) {
            lua_pushliteral(L, ".lib");
            lua_concat(L, 2);
        }
        tn_append(L, dest);
    }
}

void tn_pushLinkInputs(lua_State *L, int list, int kind, int msvc)
{
    list = tn_absIndex(L, list);
    lua_newtable(L); /* inputs */
    if (lua_istable(L, list))
        addLinkInputs(L, list, kind, msvc, lua_gettop(L));
}

/* Names accepted in `use_deps`. Each one selects the result kind at the same position in
   s_useDepKinds, so both arrays and the loop bound in tn_pushCopyPlan() change together. */
static const char *const s_useDeps[] = {"object_file", "source_file", "static_lib",
                                        "shared_lib", "executable"};
static const int s_useDepKinds[] = {TN_ObjectFiles, TN_SourceFiles, TN_StaticLib,
                                    TN_DynamicLib, TN_Executable};

/* Replaces nothing but its own pushes and leaves one value: a list of {from, to} pairs. Each file
   is combined with each output pattern, so two files and three patterns give six pairs. Own
   sources come first, then the outputs of dependencies chosen by `use_deps`. */
void tn_pushCopyPlan(lua_State *L, TNProduct *p)
{
    lua_getfield(L, p->inst, "#out"); /* incoming */
    const int incoming = lua_gettop(L);
    /* A Copy product hands nothing to its dependents. Since `#out` is nil again, the finished set
       is what stops a second visit. */
    lua_pushnil(L);
    lua_setfield(L, p->inst, "#out");
    lua_newtable(L); /* incoming files */
    const int files = lua_gettop(L);
    lua_getfield(L, p->inst, "sources"); /* ... srcs */
    const int ns = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= ns; i++) {
        lua_rawgeti(L, -1, i);
        tn_append(L, files);
    }
    lua_pop(L, 1);
    lua_getfield(L, p->inst, "use_deps"); /* ... use */
    const int nu = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= nu; i++) {
        lua_rawgeti(L, -1, i); /* ... use u */
        const char *u = lua_tostring(L, -1);
        for (int k = 0; u && k < 5; k++) {
            if (strcmp(u, s_useDeps[k]) == 0)
                tn_collectOutputs(L, incoming, s_useDepKinds[k], files);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1); /* incoming files */
    lua_getfield(L, p->inst, "outputs"); /* ... outs */
    const int outs = lua_gettop(L);
    const int no = lua_istable(L, outs) ? (int)lua_objlen(L, outs) : 0;
    if (no == 0) {
        lua_getfield(L, p->inst, "#decl");
        tn_pushQualifiedName(L, -1, ".");
        tn_raise(L, "outputs in Copy instance '%s' cannot be empty", lua_tostring(L, -1));
    }
    lua_newtable(L); /* ... outs plan */
    const int plan = lua_gettop(L);
    const int nf = (int)lua_objlen(L, files);
    for (int i = 1; i <= nf; i++) {
        lua_rawgeti(L, files, i);     /* f */
        tn_pushJoined(L, p->dir, -1); /* f from */
        lua_remove(L, -2);            /* from */
        const int from = lua_gettop(L);
        for (int j = 1; j <= no; j++) {
            lua_rawgeti(L, outs, j); /* from pat */
            const char *pat = lua_tostring(L, -1);
            /* The pattern is expanded for the absolute source path, and the expanded text is then
               fetched with tn_normalizedPath(). It is copied into a Lua string before another path
               function is called. */
            if (!pat || tn_expandPathPlaceholders(lua_tostring(L, from), pat, 1) != 0)
                tn_raise(L, "cannot do source expansion, invalid placeholders in path: %s",
                         pat ? pat : "nil");
            lua_pop(L, 1);
            lua_pushstring(L, tn_normalizedPath()); /* from rel */
            /* Tested after expansion, because tn_pushJoined() would take an absolute path as it is
               and the copy would land outside the build directory. */
            if (lua_tostring(L, -1)[0] == '/') {
                lua_getfield(L, p->inst, "#decl");
                tn_pushQualifiedName(L, -1, ".");
                tn_raise(L, "outputs in Copy instance '%s' require relative paths",
                         lua_tostring(L, -1));
            }
            tn_pushJoined(L, p->rbd, -1); /* from rel to */
            lua_remove(L, -2);            /* from to */
            lua_createtable(L, 2, 0);     /* from to pair */
            lua_pushvalue(L, from);
            lua_rawseti(L, -2, 1);
            lua_insert(L, -2);     /* from pair to */
            lua_rawseti(L, -2, 2); /* from pair */
            tn_append(L, plan);       /* from */
        }
        lua_pop(L, 1); /* */
    }
    /* `n` is the number of files; the number of pairs is the length of the plan. */
    lua_pushinteger(L, nf);
    lua_setfield(L, plan, "n");
    /* Moves the plan into the lowest slot used here and drops everything above it, so the caller
       sees a single new value. */
    lua_replace(L, incoming);
    lua_settop(L, incoming); /* plan */
}

/* Pushes the absolute script path, with the output result below it when `withOutputs` is set.
   Outputs are registered as source files under `mbd`, so a dependent library or executable
   compiles them. Without outputs `#out` becomes nil. */
void tn_pushScript(lua_State *L, TNProduct *p, int withOutputs)
{
    if (withOutputs) {
        newResult(L, TN_SourceFiles); /* res */
        lua_pushvalue(L, -1);
        lua_setfield(L, p->inst, "#out");
        lua_getfield(L, p->inst, "outputs"); /* res outs */
        const int n = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, -1, i); /* res outs o */
            const char *o = lua_tostring(L, -1);
            if (o && o[0] == '/')
                tn_raise(L, "the 'outputs' field requires relative paths");
            tn_pushJoined(L, p->mbd, -1); /* res outs o path */
            tn_append(L, -4);                /* res outs o */
            lua_pop(L, 1);
        }
        lua_pop(L, 1); /* res */
    } else {
        lua_pushnil(L);
        lua_setfield(L, p->inst, "#out");
    }
    lua_getfield(L, p->inst, "script"); /* [res] s */
    tn_pushJoined(L, p->dir, -1);       /* [res] s script */
    lua_remove(L, -2);                  /* [res] script */
}

/* Pushes a list of the product's `args` with placeholders expanded. `source` is the current file
   for a foreach script and NULL for a plain one. A non-string argument or a failed expansion
   raises an error. */
void tn_pushScriptArgs(lua_State *L, TNProduct *p, const char *source)
{
    lua_newtable(L); /* args */
    const int args = lua_gettop(L);
    lua_getfield(L, p->inst, "args"); /* args list */
    const int n = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i); /* args list a */
        const char *a = lua_tostring(L, -1);
        /* The expansion leaves its text on the stack also when it fails, which is what the error
           message prints. On success tn_append() takes it and the pop below removes the original
           argument. */
        if (!a || tn_expandArgPlaceholders(L, p->inst, p->builtins, source, a) != 0)
            tn_raise(L, "cannot do source expansion, invalid placeholders in string: %s",
                     a ? lua_tostring(L, -1) : "nil");
        tn_append(L, args); /* args list a */
        lua_pop(L, 1);
    }
    lua_pop(L, 1); /* args */
}

/* Looks first at the product's `tool_dir`, then at the global named after the tool, such as
   `moc_path`. If both are missing or ".", the bare tool name is pushed. A directory that does not
   start with '/' raises an error. */
void tn_pushQtTool(lua_State *L, TNProduct *p, const char *tool)
{
    const char *dir = tn_strField(L, p->inst, "tool_dir");
    if (!dir || strcmp(dir, ".") == 0) {
        lua_pushfstring(L, "%s_path", tool); /* key */
        lua_rawget(L, p->globals);           /* dir */
        dir = lua_tostring(L, -1);
        /* `dir` may be used after the pop, as the globals table still refers to the string. */
        lua_pop(L, 1);
    }
    if (!dir || strcmp(dir, ".") == 0) {
        lua_pushstring(L, tool);
        return;
    }
    if (dir[0] != '/')
        tn_raise(L, "%s_path cannot be relative: %s", tool, dir);
    lua_pushfstring(L, "%s/%s", tn_denormalizePath(dir), tool);
}

/* Marks the product as being visited. Meeting a marked product again means that it depends on
   itself through the current chain. The mark must be removed by tn_leaveProduct(), or by
   tn_abandonProduct() after an error, or the next visit reports a cycle that does not exist. */
void tn_enterProduct(lua_State *L, int inst, int parent)
{
    inst = tn_absIndex(L, inst);
    parent = tn_absIndex(L, parent);
    luaL_checkstack(L, 20, "product dependencies too deep");
    lua_getfield(L, inst, "#visiting"); /* v */
    const int cycle = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (cycle) {
        lua_getfield(L, inst, "#decl");
        tn_pushQualifiedName(L, -1, ".");
        if (lua_istable(L, parent)) {
            lua_getfield(L, parent, "#decl");
            tn_pushQualifiedName(L, -1, ".");
        } else {
            /* Without a parent the product's own name is used on both sides of the message. The
               nil fills a slot so that the names sit at -3 and -1 in either case. */
            lua_pushnil(L);       /* decl qname nil */
            lua_pushvalue(L, -2); /* decl qname nil qname */
        }
        tn_raise(L, "dependency cycle between products '%s' and '%s'", lua_tostring(L, -3),
                 lua_tostring(L, -1));
    }
    lua_pushboolean(L, 1);
    lua_setfield(L, inst, "#visiting");
}

/* Registry key of the set of products finished in the running visit. Copy
   and LuaScriptForeach products keep no result, so without it each path to
   one would walk it and its dependencies again: exponential in a chain of
   products that each depend twice on the one before. */
static const char s_finishedKey = 0;

static void pushFinished(lua_State *L)
{
    lua_pushlightuserdata(L, (void *)&s_finishedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

/* Called once the product is built. Adding it to the finished set only here means that a product
   whose build raised an error is not taken for finished. Outside tn_pcallVisit() there may be no
   set, and then just the mark is cleared. */
void tn_leaveProduct(lua_State *L, int inst)
{
    inst = tn_absIndex(L, inst);
    lua_pushnil(L);
    lua_setfield(L, inst, "#visiting");
    pushFinished(L); /* finished */
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, inst);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

/* Calls the function below its `nargs` arguments in protected mode with a fresh finished set.
   Returns the lua_pcall() status: on 0 function and arguments are gone, otherwise the error value
   stands in their place. The previous set is restored in both cases. */
int tn_pcallVisit(lua_State *L, int nargs)
{
    const int function = lua_gettop(L) - nargs;
    pushFinished(L);                /* f args... outer */
    /* The outer set, or nil, goes below the function because lua_pcall() removes the function and
       its arguments. From here on the index `function` refers to that saved value. */
    lua_insert(L, function);        /* outer f args... */
    lua_pushlightuserdata(L, (void *)&s_finishedKey);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    const int status = lua_pcall(L, nargs, 0, 0); /* outer [err] */
    lua_pushlightuserdata(L, (void *)&s_finishedKey);
    lua_pushvalue(L, function);
    lua_rawset(L, LUA_REGISTRYINDEX); /* a nested visit gives the outer set back */
    lua_remove(L, function);          /* [err] */
    return status;
}

/* Cleans up after a failed visit. Unfinished products still carry the mark, so the walk follows
   marked ones from `inst` through `deps` and stops at any other. With `dropResults` their `#out`
   is cleared as well, since it may hold incoming results or an output that was never built. */
void tn_abandonProduct(lua_State *L, int inst, int dropResults)
{
    inst = tn_absIndex(L, inst);
    lua_getfield(L, inst, "#visiting"); /* v */
    const int marked = lua_toboolean(L, -1);
    lua_pop(L, 1); /* */
    if (!marked)
        return;
    luaL_checkstack(L, 4, "product dependencies too deep");
    /* Cleared before the dependencies, so a cycle on the chain ends here. */
    lua_pushnil(L);
    lua_setfield(L, inst, "#visiting");
    if (dropResults) {
        lua_pushnil(L);
        lua_setfield(L, inst, "#out");
    }
    lua_getfield(L, inst, "deps"); /* deps */
    const int n = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i); /* deps d */
        if (lua_istable(L, -1))
            tn_abandonProduct(L, -1, dropResults);
        lua_pop(L, 1); /* deps */
    }
    lua_pop(L, 1); /* */
}

/* The struct is a Lua userdata left on top of the stack, and Lua frees it once nothing refers to
   it. The caller must keep it reachable while the pointer is in use. Zeroing makes each callback
   optional until it is set. */
TNVisitorCallbacks *tn_allocCallbacks(lua_State *L)
{
    TNVisitorCallbacks *cb = (TNVisitorCallbacks *)lua_newuserdata(L, sizeof(TNVisitorCallbacks));
    memset(cb, 0, sizeof(*cb));
    return cb;
}

/* Walks nested module definitions and clears the result and the visit mark of each instance
   declared in them. Without this a second visit would find `#out` set and skip the product.
   Elements that are not tables read as kind 0 and are passed over. */
static void resetModule(lua_State *L, int module)
{
    luaL_checkstack(L, 4, "module tree too deep");
    const int n = (int)lua_objlen(L, module);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, module, i); /* d */
        const int d = lua_gettop(L);
        const int kind = intField(L, d, "#kind");
        if (kind == TN_ModuleDef) {
            resetModule(L, d);
        } else if (kind == TN_VarDecl) {
            lua_getfield(L, d, "#inst"); /* d inst */
            if (lua_istable(L, -1)) {
                lua_pushnil(L);
                lua_setfield(L, -2, "#out");
                lua_pushnil(L);
                lua_setfield(L, -2, "#visiting");
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1); /* */
    }
}

int tn_resetOutputs(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    resetModule(L, 1);
    return 0;
}

/* Carries the callbacks and the parameter kind through the single data pointer of
   tn_forEachItem(). It lives on the C stack of emitItems(), which is enough because the items are
   delivered before that returns. */
typedef struct ParamSink {
    TNVisitorCallbacks *cb;
    int kind;
} ParamSink;

static void sendParam(lua_State *L, const char *value, void *data)
{
    (void)L;
    ParamSink *s = (ParamSink *)data;
    /* No null test here or in emitParam(): callers check `d_param` once before a whole group of
       parameters, which also saves building lists that nobody reads. */
    s->cb->d_param(s->kind, value, s->cb->d_data);
}

/* ct first, then the product, as the direct runner has them. */
static void emitItems(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb, int kind,
                      const char *field, int isPath)
{
    ParamSink s = {cb, kind};
    if (p->ct)
        tn_forEachItem(L, p->ct, field, isPath, sendParam, &s);
    tn_forEachItem(L, p->inst, field, isPath, sendParam, &s);
}

static void emitParam(TNVisitorCallbacks *cb, int kind, const char *value)
{
    cb->d_param(kind, value, cb->d_data);
}

/* A count of 0 or more opens a group of operations and -1 closes it. An error raised in between
   leaves the group open, so a receiver has to cope with a missing close. */
static void emitFork(TNVisitorCallbacks *cb, int n)
{
    if (cb->d_fork)
        cb->d_fork(n, cb->d_data);
}

static void emitBegin(TNVisitorCallbacks *cb, int op, const char *command, int tc, int os)
{
    if (cb->d_begin)
        cb->d_begin(op, command, tc, os, cb->d_data);
}

static void emitEnd(TNVisitorCallbacks *cb)
{
    if (cb->d_end)
        cb->d_end(cb->d_data);
}

/* Indexed by the source type from the compile plan, and must follow the order of those type codes.
   The empty first entry fills index 0. */
static const char *const s_langFields[] = {"", "cflags_c", "cflags_cc", "cflags_objc",
                                           "cflags_objcc"};

/* Leaves incoming and objs on the stack. */
static void tn_emitCompileOps(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb)
{
    tn_prepareCompile(L, p, 1); /* incoming objs plan */
    const int plan = lua_gettop(L);
    static const char *const compilers[] = {"", "cl", "gcc", "clang"};
    /* The tool string stays on the stack during the loop and keeps `tool` valid. Index 0 of the
       table is not reached, as tn_toolchainCode() accepts only the three named toolchains. */
    tn_quotedToolCommand(L, p, compilers[p->toolchain], 0); /* ... tool */
    const char *tool = lua_tostring(L, -1);
    emitFork(cb, intField(L, plan, "n"));
    const int n = (int)lua_objlen(L, plan);
    for (int i = 1; i <= n; i += 3) {
        lua_rawgeti(L, plan, i);     /* ... src */
        lua_rawgeti(L, plan, i + 1); /* ... src obj */
        lua_rawgeti(L, plan, i + 2); /* ... src obj type */
        const int type = (int)lua_tointeger(L, -1);
        emitBegin(cb, TN_Compile, tool, p->toolchain, p->os);
        if (cb->d_param) {
            /* General flags come before those of the language. emitItems() leaves the stack as it
               found it, so the object path is still at -2 and the source at -3 afterwards. */
            emitItems(L, p, cb, TN_Cflag, "cflags", 0);
            emitItems(L, p, cb, TN_Cflag, s_langFields[type], 0);
            emitItems(L, p, cb, TN_Define, "defines", 0);
            emitItems(L, p, cb, TN_IncludeDir, "include_dirs", 1);
            emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, -2)));
            emitParam(cb, TN_Infile, tn_denormalizePath(lua_tostring(L, -3)));
        }
        emitEnd(cb);
        lua_pop(L, 3);
    }
    emitFork(cb, -1);
    lua_pop(L, 2); /* incoming objs */
}

static void tn_emitLinkOp(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb, int kind)
{
    /* Relies on the stack left by tn_emitCompileOps(): the objects on top with the incoming
       results directly below. Nothing may be pushed between the two calls. */
    const int objs = lua_gettop(L);
    tn_prepareLink(L, p, objs - 1, objs, kind); /* incoming objs inputs out */
    const int inputs = lua_gettop(L) - 1;
    const char *tool;
    if (p->toolchain == TN_Msvc)
        tool = kind == TN_StaticLib ? "lib" : "link";
    else if (p->toolchain == TN_Gcc)
        tool = kind == TN_StaticLib ? "ar" : "gcc";
    else
        tool = kind == TN_StaticLib ? (p->os == TN_Windows ? "llvm-lib" : "ar") : "clang";
    tn_quotedToolCommand(L, p, tool, 0); /* ... tool */
    const int op = kind == TN_StaticLib ? TN_LinkLib
                   : kind == TN_DynamicLib ? TN_LinkDll
                                           : TN_LinkExe;
    emitBegin(cb, op, lua_tostring(L, -1), p->toolchain, p->os);
    if (cb->d_param) {
        emitItems(L, p, cb, TN_Ldflag, "ldflags", 0);
        emitItems(L, p, cb, TN_LibName, "lib_names", 0);
        emitItems(L, p, cb, TN_Framework, "frameworks", 0);
        emitItems(L, p, cb, TN_LibDir, "lib_dirs", 1);
        emitItems(L, p, cb, TN_LibFile, "lib_files", 1);
        lua_getfield(L, p->inst, "def_file"); /* ... def */
        const char *def = lua_tostring(L, -1);
        /* "." stands for an unset path here, as it does for the tool directories. */
        if (def && strcmp(def, ".") != 0) {
            tn_pushJoined(L, p->dir, -1);
            emitParam(cb, TN_DefFile, tn_denormalizePath(lua_tostring(L, -1)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, inputs + 1)));
        /* The list is expanded only when parameters are wanted. Its order is the link order and
           must be passed on unchanged. */
        tn_pushLinkInputs(L, inputs, kind, p->toolchain == TN_Msvc); /* ... list */
        const int n = (int)lua_objlen(L, -1);
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, -1, i);
            emitParam(cb, TN_Infile, tn_denormalizePath(lua_tostring(L, -1)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    emitEnd(cb);
    lua_settop(L, objs);
}

/* Reports one script run. `script` is a stack index and must be absolute, because arguments are
   pushed before it is read. The script arguments are sent before the script file itself. */
static void tn_emitLuaScriptOp(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb, const char *app,
                      int script, const char *source)
{
    emitBegin(cb, TN_RunLua, app, 0, 0);
    if (cb->d_param) {
        tn_pushScriptArgs(L, p, source); /* args */
        const int n = (int)lua_objlen(L, -1);
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, -1, i);
            emitParam(cb, TN_ScriptArg, lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1); /* */
        emitParam(cb, TN_Infile, tn_denormalizePath(lua_tostring(L, script)));
    }
    emitEnd(cb);
}

/* A plain script is one operation with registered outputs. A foreach script is one operation per
   source, grouped by a fork, and keeps no result. Values left on the stack are removed by visit(). */
static void emitScript(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb, int foreach)
{
    tn_pushScript(L, p, !foreach); /* [res] script */
    const int script = lua_gettop(L);
    tn_pushAppPath(L); /* ... app */
    /* The converted path is stored as a Lua string, so `app` stays valid while further paths are
       converted in the loop. */
    lua_pushstring(L, tn_denormalizePath(lua_tostring(L, -1)));
    const char *app = lua_tostring(L, -1);
    if (!foreach) {
        tn_emitLuaScriptOp(L, p, cb, app, script, NULL);
        return;
    }
    lua_getfield(L, p->inst, "sources"); /* ... srcs */
    const int srcs = lua_gettop(L);
    const int n = lua_istable(L, srcs) ? (int)lua_objlen(L, srcs) : 0;
    emitFork(cb, n);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, srcs, i);
        tn_pushJoined(L, p->dir, -1); /* ... s src */
        tn_emitLuaScriptOp(L, p, cb, app, script, lua_tostring(L, -1));
        lua_pop(L, 2);
    }
    emitFork(cb, -1);
}

static void tn_emitCopyOps(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb)
{
    tn_pushCopyPlan(L, p); /* plan */
    const int plan = lua_gettop(L);
    emitFork(cb, intField(L, plan, "n"));
    const int n = (int)lua_objlen(L, plan);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, plan, i); /* pair */
        emitBegin(cb, TN_Copy, "copy", 0, 0);
        if (cb->d_param) {
            lua_rawgeti(L, -1, 1);
            emitParam(cb, TN_Infile, tn_denormalizePath(lua_tostring(L, -1)));
            /* The source path pushed just before has moved the pair to -2. */
            lua_rawgeti(L, -2, 2);
            emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, -1)));
            lua_pop(L, 2);
        }
        emitEnd(cb);
        lua_pop(L, 1);
    }
    emitFork(cb, -1);
}

static void logText(TNVisitorCallbacks *cb, int level, const char *text, ...)
{
    va_list args;
    va_start(args, text);
    cb->d_log(level, cb->d_data, NULL, 0, "%s", args);
    va_end(args);
}

static void emitMessage(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb)
{
    const char *type = tn_strField(L, p->inst, "msg_type");
    const char *text = tn_strField(L, p->inst, "text");
    if (!text)
        text = "";
    if (type && strcmp(type, "error") == 0) {
        logText(cb, TN_Error, "%s", text);
        /* The text has already been logged, so the error value is nil: it stops the build without
           carrying a second message. tn_visitProduct() passes the nil on to its caller. */
        lua_pushnil(L);
        lua_error(L);
    }
    logText(cb, type && strcmp(type, "warning") == 0 ? TN_Warning : TN_Message, "%s", text);
}

static void emitQt(lua_State *L, TNProduct *p, TNVisitorCallbacks *cb)
{
    static const char *const tools[] = {"moc", "rcc", "uic"};
    /* 0 is moc, 1 is rcc and 2 is uic, taken from the distance between the class codes. */
    const int which = p->klass - TN_MocClass;
    newResult(L, TN_SourceFiles); /* res */
    const int res = lua_gettop(L);
    /* Registered before the loop, as the same table is filled while the sources are handled. For
       uic it stays empty, because a generated header is not a source to compile. */
    lua_pushvalue(L, res);
    lua_setfield(L, p->inst, "#out");
    tn_pushQtTool(L, p, tools[which]); /* res tool */
    const char *tool = lua_tostring(L, -1);
    lua_getfield(L, p->inst, "sources"); /* res tool srcs */
    const int srcs = lua_gettop(L);
    const int n = lua_istable(L, srcs) ? (int)lua_objlen(L, srcs) : 0;
    const char *mbd = lua_tostring(L, p->mbd);
    emitFork(cb, n);
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, srcs, i);
        tn_pushJoined(L, p->dir, -1); /* ... s src */
        const char *src = lua_tostring(L, -1);
        int len = 0;
        const char *stem = tn_pathPart(src, TN_BaseNamePart, &len);
        /* The part is given as pointer and length inside `src`, so it is copied to get a
           terminated string for the format calls below. */
        lua_pushlstring(L, stem, len); /* ... s src stem */
        stem = lua_tostring(L, -1);
        if (which == 0) {
            /* A header `w.h` gives `moc_w.cpp`, which is compiled and so joins the result. Any
               other source gives `w.moc`, which is meant to be included by that source and is left
               out of the result. */
            const int header = tn_sourceType(src) == TN_HeaderSource;
            if (header)
                lua_pushfstring(L, "%s/moc_%s.cpp", mbd, stem);
            else
                lua_pushfstring(L, "%s/%s.moc", mbd, stem);
            emitBegin(cb, TN_RunMoc, tool, 0, 0);
            if (cb->d_param) {
                emitParam(cb, TN_Infile, tn_denormalizePath(src));
                emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, -1)));
                /* Reads the product's own `defines` directly; those of its configs and of the
                   toolchain are not sent to moc. */
                lua_getfield(L, p->inst, "defines");
                const int m = lua_istable(L, -1) ? (int)lua_objlen(L, -1) : 0;
                for (int j = 1; j <= m; j++) {
                    lua_rawgeti(L, -1, j);
                    emitParam(cb, TN_Define, lua_tostring(L, -1));
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            emitEnd(cb);
            if (header)
                tn_append(L, res);
            else
                lua_pop(L, 1);
        } else if (which == 1) {
            lua_pushfstring(L, "%s/qrc_%s.cpp", mbd, tn_fileName(src));
            emitBegin(cb, TN_RunRcc, tool, 0, 0);
            if (cb->d_param) {
                emitParam(cb, TN_ResourceName, stem);
                emitParam(cb, TN_Infile, tn_denormalizePath(src));
                emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, -1)));
            }
            emitEnd(cb);
            lua_rawseti(L, res, i);
        } else {
            lua_pushfstring(L, "%s/ui_%s.h", mbd, stem);
            emitBegin(cb, TN_RunUic, tool, 0, 0);
            if (cb->d_param) {
                emitParam(cb, TN_Infile, tn_denormalizePath(src));
                emitParam(cb, TN_Outfile, tn_denormalizePath(lua_tostring(L, -1)));
            }
            emitEnd(cb);
            lua_pop(L, 1);
        }
        /* Drops the source, its joined path and the stem, whichever branch ran, so that each round
           starts with the source list on top. */
        lua_settop(L, srcs);
    }
    emitFork(cb, -1);
    lua_settop(L, res - 1);
}

/* Expects `incoming objs` on top of the stack and `inst` as an absolute index. A source set does
   not link, so libraries it received are passed on with its objects as one mixed result, libraries
   first as in tn_prepareLink(). Without libraries the object result set by tn_prepareCompile()
   stays. */
void tn_finishSourceSet(lua_State *L, int inst)
{
    if (tn_collectLibs(L, -2)) { /* incoming objs libs */
        lua_pushvalue(L, -2);
        tn_append(L, -2);
        lua_setfield(L, inst, "#out");
    }
}

/* Classes other than Library link as executables. A library is static unless `lib_type` is exactly
   "shared", so a missing value also means static. */
int tn_linkKind(lua_State *L, const TNProduct *p)
{
    if (p->klass != TN_LibraryClass)
        return TN_Executable;
    const char *t = tn_strField(L, p->inst, "lib_type");
    return t && strcmp(t, "shared") == 0 ? TN_DynamicLib : TN_StaticLib;
}

/* Returns 0 if the product needs no work because it has a result or is in the finished set. On 1
   its dependencies are done, `#out` holds their combined results and the visit mark is still set:
   the caller must build the product and then call tn_leaveProduct(). */
int tn_visitDeps(lua_State *L, int inst, int parent, TNDepFunc f, void *data)
{
    inst = tn_absIndex(L, inst);
    lua_getfield(L, inst, "#out"); /* out */
    const int done = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (done)
        return 0;
    pushFinished(L); /* finished */
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, inst);
        lua_rawget(L, -2); /* finished f */
        const int finished = lua_toboolean(L, -1);
        lua_pop(L, 2);
        if (finished)
            return 0;
    } else {
        lua_pop(L, 1);
    }
    const int base = lua_gettop(L);
    tn_enterProduct(L, inst, parent);
    lua_getfield(L, inst, "deps"); /* deps */
    /* Without a `deps` field `#out` stays nil, which later steps read as nothing incoming. With
       one, even an empty list stores a mixed result. */
    if (!lua_isnil(L, -1)) {
        const int deps = lua_gettop(L);
        const int n = lua_istable(L, deps) ? (int)lua_objlen(L, deps) : 0;
        for (int i = 1; i <= n; i++) {
            lua_rawgeti(L, deps, i); /* deps d */
            if (lua_istable(L, -1))
                f(L, lua_gettop(L), inst, data);
            lua_pop(L, 1); /* deps */
        }
        /* Set only after the loop. While dependencies are being visited `#out` is still nil, so a
           cycle reaches the check in tn_enterProduct() instead of passing as done. */
        tn_pushDepResults(L, inst); /* deps mixed */
        lua_setfield(L, inst, "#out");
    }
    lua_settop(L, base);
    return 1;
}

/* Visits dependencies first through tn_visitDeps(), which calls back into this function, then
   reports the product's own operations. Operations thus arrive with the producers of a file before
   its users, and a shared dependency is reported once. */
static void visit(lua_State *L, int inst, int parent, void *data)
{
    TNVisitorCallbacks *cb = (TNVisitorCallbacks *)data;
    if (!tn_visitDeps(L, inst, parent, visit, cb))
        return;
    const int base = lua_gettop(L);
    if (cb->d_begin) {
        lua_getfield(L, inst, "#decl");
        tn_pushQualifiedName(L, -1, ".");
        /* This begin is an announcement and has no matching end. */
        emitBegin(cb, TN_EnteringProduct, lua_tostring(L, -1), 0, 0);
        lua_settop(L, base);
    }
    TNProduct p;
    tn_initProduct(L, inst, &p);
    switch (p.klass) {
    case TN_LibraryClass:
    case TN_ExecutableClass: {
        tn_productToolchain(L, &p, 1);
        tn_emitCompileOps(L, &p, cb); /* incoming objs */
        const int kind = tn_linkKind(L, &p);
        tn_emitLinkOp(L, &p, cb, kind);
        break;
    }
    case TN_SourceSetClass:
        tn_productToolchain(L, &p, 1);
        tn_emitCompileOps(L, &p, cb); /* incoming objs */
        tn_finishSourceSet(L, inst);
        break;
    /* Nothing to build: `#out` keeps the combined results of the dependencies, so a group passes
       them through to whoever depends on it. */
    case TN_GroupClass:
    case TN_ConfigClass:
        break;
    case TN_LuaScriptClass:
    case TN_LuaScriptForeachClass:
        emitScript(L, &p, cb, p.klass == TN_LuaScriptForeachClass);
        break;
    case TN_CopyClass:
        tn_emitCopyOps(L, &p, cb);
        break;
    case TN_MessageClass:
        emitMessage(L, &p, cb);
        break;
    case TN_MocClass:
    case TN_RccClass:
    case TN_UicClass:
        emitQt(L, &p, cb);
        break;
    default:
        lua_getmetatable(L, inst);
        lua_getfield(L, -1, "#name");
        tn_raise(L, "don't know how to build instances of class '%s'",
                 lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
    }
    /* Reached only if nothing raised an error. The stack is cut back afterwards, which also ends
       the life of the indices in `p`. */
    tn_leaveProduct(L, inst);
    lua_settop(L, base);
}

/* inst cb parent */
static int visitProtected(lua_State *L)
{
    visit(L, 1, 3, (TNVisitorCallbacks *)lua_touserdata(L, 2));
    return 0;
}

/* Lua entry point: product table and callbacks userdata. The visit runs protected so that the
   marks can be removed after a failure; the original error is then raised again. */
int tn_visitProduct(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    TNVisitorCallbacks *cb = (TNVisitorCallbacks *)lua_touserdata(L, 2);
    if (!cb)
        return luaL_argerror(L, 2, "callbacks expected");
    lua_settop(L, 2);
    /* Written into the caller's struct. emitMessage() calls `d_log` without a test, so it must be
       set before the visit starts. */
    if (!cb->d_log)
        cb->d_log = tn_defaultLogger;
    lua_pushcfunction(L, visitProtected); /* inst cb f */
    lua_pushvalue(L, 1);                  /* inst cb f inst */
    lua_pushvalue(L, 2);                  /* inst cb f inst cb */
    lua_pushnil(L);                       /* inst cb f inst cb nil: no parent */
    if (tn_pcallVisit(L, 3) != 0) {       /* inst cb err */
        /* The results stay until the next reset; only the marks must go. */
        tn_abandonProduct(L, 1, 0);
        /* tn_abandonProduct() leaves the stack balanced, so the error value from the visit is
           still on top here. */
        return lua_error(L);
    }
    return 0;
}
