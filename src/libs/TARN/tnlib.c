#include "tnlib.h"
#include "tnrunner.h" /* backend */

#include "tnhost.h"
#include "tnparser.h"
#include "tnunicode.h"

#include <lauxlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tnstack_p.h"

static const char *s_builtinsSource = NULL;
static size_t s_builtinsLength = 0;

void tn_setBuiltinsSource(const char *text, size_t length)
{
    s_builtinsSource = text;
    s_builtinsLength = length;
}

/* Pushes t[field] for the table at idx, nil when idx is no table. */
static void getField(lua_State *L, int idx, const char *field)
{
    if (lua_istable(L, idx))
        lua_getfield(L, idx, field); /* v */
    else
        lua_pushnil(L); /* nil */
}

static lua_Number numberField(lua_State *L, int idx, const char *field)
{
    getField(L, idx, field); /* v */
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1); /* */
    return n;
}

void tn_pushAbsolutePathArg(lua_State *L, int arg)
{
    arg = tn_absIndex(L, arg);
    const char *path = luaL_checkstring(L, arg);
    switch (tn_normalizePath(path)) {
    case TN_PathOk: break;
    case TN_PathNotSupported: tn_raise(L, "path format is not supported: %s", path); break;
    case TN_PathInvalid: tn_raise(L, "path format is invalid: %s", path); break;
    case TN_PathTooLong: tn_raise(L, "path is too long to be handled: %s", path); break;
    default: tn_raise(L, "unknown error for path: %s", path); break;
    }
    lua_pushstring(L, tn_normalizedPath()); /* rel */
    if (strncmp(tn_normalizedPath(), "//", 2) == 0)
        return;
    if (tn_getcwd() != TN_PathOk)
        tn_raise(L, "getcwd delivered a path not supported by this application");
    lua_pushstring(L, tn_normalizedPath()); /* rel cwd */
    const int top = lua_gettop(L);
    if (tn_addPath(L, top, top - 1) != 0) /* rel cwd abs */
        tn_raise(L, "creating absolute path from provided root gives an error: %s", path);
    lua_replace(L, -3); /* abs cwd */
    lua_pop(L, 1);      /* abs */
}

/* Requiring "builtins" must never search files, so it has to be known. */
static void checkBuiltinsAvailable(lua_State *L)
{
    int known = 0;
    lua_getglobal(L, "package"); /* package */
    getField(L, -1, "loaded");   /* package loaded */
    getField(L, -1, "builtins"); /* package loaded b */
    known = !lua_isnil(L, -1);
    lua_pop(L, 2);               /* package */
    getField(L, -1, "preload");  /* package preload */
    getField(L, -1, "builtins"); /* package preload b */
    known = known || !lua_isnil(L, -1);
    lua_pop(L, 3); /* */
    if (!known)
        tn_raise(L, "the built-in definitions are not loaded");
}

/* Converts the parameters that name built-in parameters into the globals. */
static void takeBuiltinParams(lua_State *L, int builtins, int globals, int params)
{
    lua_newtable(L); /* keys */
    const int keys = lua_gettop(L);
    int n = 0;
    lua_pushnil(L); /* keys k */
    while (lua_next(L, params)) { /* keys k v */
        lua_pop(L, 1);            /* keys k */
        if (lua_type(L, -1) == LUA_TSTRING) {
            lua_pushvalue(L, -1);      /* keys k k */
            lua_rawseti(L, keys, ++n); /* keys k */
        }
    }
    for (int i = 1; i <= n; i++) {
        lua_rawgeti(L, keys, i); /* keys name */
        const int name = lua_gettop(L);
        lua_pushvalue(L, name);      /* keys name name */
        lua_rawget(L, builtins);     /* keys name decl */
        const int decl = lua_gettop(L);
        if (!lua_istable(L, decl) || numberField(L, decl, "#kind") != TN_VarDecl
            || numberField(L, decl, "#rw") != TN_Param) {
            lua_pop(L, 2); /* keys */
            continue;
        }
        lua_getfield(L, decl, "#type"); /* keys name decl type */
        if (tn_convertParam(L, builtins, params, name, 1, lua_gettop(L)) != 0)
            lua_error(L); /* the converter's message */
        if (!lua_isnil(L, -1)) {     /* keys name decl type value */
            lua_pushvalue(L, name);  /* ... value name */
            lua_insert(L, -2);       /* ... name value */
            lua_rawset(L, globals);  /* keys name decl type */
            lua_pop(L, 3);           /* keys */
        } else {
            lua_pop(L, 4); /* keys */
        }
    }
    lua_pop(L, 1); /* */
}

typedef struct Limits {
    size_t used;
    size_t cap;
    long long budget;
    long long spent;
    int parsing;
    int overBudget;
} Limits;

static void *limitedAlloc(void *ud, void *ptr, size_t osize, size_t nsize)
{
    Limits *l = (Limits *)ud;
    if (nsize == 0) {
        free(ptr);
        l->used -= osize;
        return NULL;
    }
    if (nsize > osize && (l->used > l->cap || nsize - osize > l->cap - l->used))
        return NULL; /* Lua raises its memory error */
    void *p = realloc(ptr, nsize);
    if (p)
        l->used = l->used - osize + nsize;
    return p;
}

static Limits *limitsOf(lua_State *L)
{
    void *ud = NULL;
    return lua_getallocf(L, &ud) == limitedAlloc ? (Limits *)ud : NULL;
}

static int panic(lua_State *L)
{
    fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    fflush(stderr);
    return 0;
}

lua_State *tn_newState(void)
{
    Limits *l = (Limits *)calloc(1, sizeof(Limits));
    if (!l)
        return NULL;
    l->cap = TN_MEMORY_CAP;
    l->budget = TN_PARSE_BUDGET;
    lua_State *L = lua_newstate(limitedAlloc, l);
    if (!L) {
        free(l);
        return NULL;
    }
    lua_atpanic(L, panic);
    return L;
}

void tn_closeState(lua_State *L)
{
    Limits *l = limitsOf(L);
    lua_close(L);
    free(l);
}

void tn_setLimits(lua_State *L, size_t memoryCap, long long parseBudget)
{
    Limits *l = limitsOf(L);
    if (!l)
        return;
    l->cap = memoryCap;
    l->budget = parseBudget;
}

long long tn_parseSteps(lua_State *L)
{
    const Limits *l = limitsOf(L);
    return l ? l->spent : -1;
}

static void overBudget(lua_State *L, Limits *l)
{
    l->overBudget = 1;
    lua_pushnil(L); /* TARN.compile reports it */
    lua_error(L);
}

void tn_chargeSteps(lua_State *L, long long steps)
{
    Limits *l = limitsOf(L);
    if (!l || !l->parsing)
        return;
    l->spent += steps;
    if (l->spent > l->budget)
        overBudget(L, l);
}

enum { HookSteps = 1000 };

static void countHook(lua_State *L, lua_Debug *ar)
{
    (void)ar;
    tn_chargeSteps(L, HookSteps);
}

static int compileModel(lua_State *L);

static int lib_compile(lua_State *L)
{
    Limits *l = limitsOf(L);
    if (!l || l->parsing)
        return compileModel(L);
    lua_settop(L, 3);
    lua_pushcfunction(L, compileModel); /* a b c f */
    lua_insert(L, 1);                   /* f a b c */
    lua_Hook oldHook = lua_gethook(L);
    const int oldMask = lua_gethookmask(L);
    const int oldCount = lua_gethookcount(L);
    lua_sethook(L, countHook, LUA_MASKCOUNT, HookSteps);
    l->spent = 0;
    l->overBudget = 0;
    l->parsing = 1;
    const int status = lua_pcall(L, 3, 1, 0); /* result|err */
    l->parsing = 0;
    if (lua_gethook(L) == countHook)
        lua_sethook(L, oldHook, oldMask, oldCount);
    if (status == 0)
        return 1;
    if (status == LUA_ERRMEM || l->overBudget) {
        lua_pop(L, 1);                /* */
        lua_gc(L, LUA_GCCOLLECT, 0); /* what the parse built is garbage now */
        tn_log(L, TN_Error, NULL, 0, "%s",
               status == LUA_ERRMEM ? "out of memory" : "evaluation took too long");
        lua_pushnil(L); /* logged already */
    }
    return lua_error(L);
}

static int compileModel(lua_State *L)
{
    lua_settop(L, 3);
    if (lua_isnil(L, 1)) {
        lua_pushliteral(L, "..");
        lua_replace(L, 1);
    }
    if (lua_isnil(L, 2)) {
        lua_pushliteral(L, "./output");
        lua_replace(L, 2);
    }
    if (lua_isnil(L, 3)) {
        lua_newtable(L);
        lua_replace(L, 3);
    }
    luaL_checktype(L, 3, LUA_TTABLE);

    lua_getglobal(L, "package"); /* package */
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "./?.lua"); /* package p */
        lua_setfield(L, -2, "path");   /* package */
        lua_pushliteral(L, "");        /* package c */
        lua_setfield(L, -2, "cpath");  /* package */
    }
    lua_pop(L, 1); /* */
    checkBuiltinsAvailable(L);
    lua_getglobal(L, "require");     /* require */
    lua_pushliteral(L, "builtins");  /* require name */
    lua_call(L, 1, 1);               /* builtins */
    const int builtins = lua_gettop(L);
    if (!lua_istable(L, builtins))
        tn_raise(L, "the built-in definitions are not a module");
    lua_getfield(L, builtins, "#inst"); /* builtins globals */
    const int globals = lua_gettop(L);
    luaL_checktype(L, globals, LUA_TTABLE);

    tn_pushAbsolutePathArg(L, 2);         /* builtins globals rbd */
    lua_pushliteral(L, "root_build_dir"); /* ... rbd key */
    lua_pushvalue(L, -2);                 /* ... rbd key rbd */
    lua_rawset(L, globals);               /* ... rbd */
    tn_pushAbsolutePathArg(L, 1);         /* ... rbd rsd */
    const int sourceDir = lua_gettop(L);
    printf("# running parser\n# root source directory is %s\n", lua_tostring(L, sourceDir));
    fflush(stdout);
    lua_pushliteral(L, "root_source_dir"); /* ... rsd key */
    lua_pushvalue(L, sourceDir);           /* ... rsd key rsd */
    lua_rawset(L, globals);                /* ... rsd */

    takeBuiltinParams(L, builtins, globals, 3);

    lua_newtable(L);               /* xref */
    lua_setglobal(L, "#xref");     /* */
    lua_newtable(L);               /* refs */
    lua_newtable(L);               /* refs mt */
    lua_pushliteral(L, "v");       /* refs mt v */
    lua_setfield(L, -2, "__mode"); /* refs mt */
    lua_setmetatable(L, -2);       /* refs */
    lua_setglobal(L, "#refs");     /* */

    lua_pushcfunction(L, tn_parseModule); /* parse */
    lua_pushvalue(L, sourceDir);          /* parse rsd */
    lua_newtable(L);                      /* parse rsd root */
    lua_pushinteger(L, TN_ModuleDef);     /* parse rsd root 3 */
    lua_setfield(L, -2, "#kind");         /* parse rsd root */
    lua_pushliteral(L, ".");              /* parse rsd root . */
    lua_setfield(L, -2, "#rdir");         /* parse rsd root */
    lua_pushliteral(L, ".");              /* parse rsd root . */
    lua_setfield(L, -2, "#fsrdir");       /* parse rsd root */
    lua_pushvalue(L, -1);                 /* parse rsd root root */
    lua_setglobal(L, "#root");            /* parse rsd root */
    lua_pushvalue(L, 3);                  /* parse rsd root params */
    lua_call(L, 3, 1);                    /* result */

    lua_pushnil(L); /* result nil */
    if (lua_next(L, 3)) { /* result k v */
        lua_pop(L, 1);    /* result k */
        const char *key = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                              ? lua_tostring(L, -1)
                              : luaL_typename(L, -1);
        tn_raise(L, "cannot set unknown parameter: %s", key);
    }
    return 1;
}

static int lib_getcwd(lua_State *L)
{
    if (tn_getcwd() != TN_PathOk)
        return tn_raise(L, "getcwd: received non supported path from OS");
    lua_pushstring(L, tn_normalizedPath());
    return 1;
}

static int lib_thisapp(lua_State *L)
{
    tn_pushAppPath(L);
    return 1;
}

static int lib_cpu(lua_State *L)
{
    lua_pushstring(L, tn_hostCpu());
    lua_pushinteger(L, tn_hostCpuVersion());
    return 2;
}

static int lib_os(lua_State *L)
{
    lua_pushstring(L, tn_hostOs());
    return 1;
}

static int lib_wordsize(lua_State *L)
{
    lua_pushinteger(L, tn_hostWordSize());
    return 1;
}

static int lib_compiler(lua_State *L)
{
    lua_pushstring(L, tn_hostToolchain());
    lua_pushinteger(L, tn_hostToolchainVersion());
    return 2;
}

static int lib_version(lua_State *L)
{
    lua_pushliteral(L, TN_ENGINE_VERSION);
    return 1;
}

static const luaL_Reg s_lib[] = {
    {"compile", lib_compile},
    {"getcwd", lib_getcwd},
    {"thisapp", lib_thisapp},
    {"cpu", lib_cpu},
    {"os", lib_os},
    {"wordsize", lib_wordsize},
    {"compiler", lib_compiler},
    {"version", lib_version},
    {NULL, NULL},
};

static int loadBuiltins(lua_State *L)
{
    if (luaL_loadbuffer(L, s_builtinsSource, s_builtinsLength, "builtins") != 0)
        return lua_error(L);
    lua_pushliteral(L, "builtins"); /* chunk name */
    lua_call(L, 1, 1);              /* module */
    return 1;
}

int tn_openLib(lua_State *L)
{
    luaL_register(L, "TARN", s_lib); /* lib */
    tn_registerLibCommands(L);       /* lib; backend: execute, generate, dump, copy, run, moc */
    if (s_builtinsSource) {
        lua_getglobal(L, "package"); /* lib package */
        getField(L, -1, "preload");  /* lib package preload */
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, loadBuiltins); /* lib package preload f */
            lua_setfield(L, -2, "builtins");    /* lib package preload */
        }
        lua_pop(L, 2); /* lib */
    }
    return 1;
}

/* True when the value at decl is a declaration of a product. */
static int isProductDecl(lua_State *L, int decl, int builtins)
{
    if (!lua_istable(L, decl) || numberField(L, decl, "#kind") != TN_VarDecl)
        return 0;
    lua_getfield(L, builtins, "Product"); /* product */
    lua_getfield(L, decl, "#type");       /* product type */
    const int top = lua_gettop(L);
    const int res = tn_isa(L, top - 1, top);
    lua_pop(L, 2); /* */
    return res;
}

/* Pushes the instance of the product declaration at decl. */
static void pushProductInstance(lua_State *L, int decl)
{
    lua_getfield(L, decl, "#owner"); /* owner */
    getField(L, -1, "#inst");        /* owner inst */
    lua_remove(L, -2);               /* inst */
    if (!lua_istable(L, -1))
        return;
    lua_getfield(L, decl, "#name"); /* inst name */
    lua_rawget(L, -2);              /* inst value */
    lua_remove(L, -2);              /* value */
}

static void checkDesignatorUtf8(lua_State *L, const char *designator, size_t length)
{
    size_t i = 0;
    while (i < length) {
        const int n = tn_validUtf8Length(designator + i);
        if (n == 0 || i + n > length)
            tn_raise(L, "the passed-in product designator has invalid UTF-8 format: %s",
                       designator);
        i += n;
    }
}

/* Pushes what the designator names, starting at the module at idx. */
static void resolveDesignator(lua_State *L, const char *designator, int module)
{
    size_t length = strlen(designator);
    checkDesignatorUtf8(L, designator, length);
    lua_pushvalue(L, module); /* cur */
    size_t start = 0;
    size_t prevDot = 0;
    for (;;) {
        const char *dot = strchr(designator + start, '.');
        const size_t end = dot ? (size_t)(dot - designator) : length;
        if (end == start)
            tn_raise(L, "the passed-in product designator has invalid syntax: %s", designator);
        if (start > 0) {
            /* Messages name the designator up to the dot before this identifier. */
            lua_pushlstring(L, designator, prevDot); /* cur prefix */
            const char *before = lua_tostring(L, -1);
            if (!lua_istable(L, -2))
                tn_raise(L, "'%s' of passed-in designator '%s' cannot be dereferenced", before,
                         designator);
            if (numberField(L, -2, "#kind") != TN_ModuleDef)
                tn_raise(L, "'%s' of passed-in designator '%s' must be a subdir declaration",
                         before, designator);
            if (numberField(L, -2, "#visi") != TN_PublicVisible)
                tn_raise(L, "subdir '%s' of passed-in designator '%s' is not public", before,
                         designator);
            lua_pop(L, 1); /* cur */
        }
        lua_pushlstring(L, designator + start, end - start); /* cur name */
        lua_pushvalue(L, -1);                                /* cur name name */
        lua_rawget(L, -3);                                   /* cur name value */
        if (lua_isnil(L, -1))
            tn_raise(L, "identifier '%s' of passed-in designator '%s' not found",
                     lua_tostring(L, -2), designator);
        lua_replace(L, -3); /* value name */
        lua_pop(L, 1);      /* value */
        if (!dot)
            return;
        prevDot = end;
        start = end + 1;
    }
}

int tn_selectProducts(lua_State *L)
{
    lua_settop(L, 3);
    lua_newtable(L); /* result */
    const int result = lua_gettop(L);
    int n = 0;
    if (!lua_isnil(L, 2)) {
        luaL_checktype(L, 2, LUA_TTABLE);
        lua_pushnil(L); /* result k */
        while (lua_next(L, 2)) { /* result k v */
            lua_pop(L, 1);       /* result k */
            const char *designator = luaL_checkstring(L, -1);
            resolveDesignator(L, designator, 1); /* result k decl */
            const int decl = lua_gettop(L);
            if (!isProductDecl(L, decl, 3))
                tn_raise(L, "no valid product declaration: %s", designator);
            if (numberField(L, decl, "#visi") < TN_PublicVisible)
                tn_raise(L, "the declaration is not visible from outside: %s", designator);
            pushProductInstance(L, decl); /* result k decl inst */
            lua_rawseti(L, result, ++n);  /* result k decl */
            lua_pop(L, 1);                /* result k */
        }
        return 1;
    }
    const int count = (int)lua_objlen(L, 1);
    for (int i = 1; i <= count; i++) {
        lua_rawgeti(L, 1, i); /* result decl */
        const int decl = lua_gettop(L);
        if (isProductDecl(L, decl, 3) && numberField(L, decl, "#visi") == TN_PublicDefault) {
            pushProductInstance(L, decl); /* result decl inst */
            lua_rawseti(L, result, ++n);  /* result decl */
        }
        lua_pop(L, 1); /* result */
    }
    if (n == 0)
        return tn_raise(L, "the module doesn't have any default product declarations");
    return 1;
}

static void markActive(lua_State *L, int inst, int order)
{
    luaL_checkstack(L, 4, "dependency chain too deep");
    getField(L, inst, "#decl"); /* decl */
    const int decl = lua_gettop(L);
    if (!lua_istable(L, decl)) {
        lua_pop(L, 1); /* */
        return;
    }
    lua_getfield(L, decl, "#active"); /* decl active */
    const int seen = !lua_isnil(L, -1);
    lua_pop(L, 1); /* decl */
    if (seen) {
        lua_pop(L, 1); /* */
        return;
    }
    lua_pushinteger(L, 0);             /* decl 0 */
    lua_setfield(L, decl, "#active");  /* decl */
    lua_getfield(L, inst, "deps");     /* decl deps */
    if (lua_istable(L, -1)) {
        const int deps = lua_gettop(L);
        const int count = (int)lua_objlen(L, deps);
        for (int i = 1; i <= count; i++) {
            lua_rawgeti(L, deps, i); /* decl deps dep */
            markActive(L, lua_gettop(L), order);
            lua_pop(L, 1); /* decl deps */
        }
    }
    lua_pop(L, 1); /* decl */
    const int pos = (int)lua_objlen(L, order) + 1;
    lua_pushvalue(L, decl);           /* decl decl */
    lua_rawseti(L, order, pos);       /* decl */
    lua_pushinteger(L, pos);          /* decl pos */
    lua_setfield(L, decl, "#active"); /* decl */
    lua_pop(L, 1);                    /* */
}

int tn_markActiveProducts(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = (int)lua_objlen(L, 1);
    for (int i = 1; i <= count; i++) {
        lua_rawgeti(L, 1, i); /* inst */
        markActive(L, lua_gettop(L), 2);
        lua_pop(L, 1); /* */
    }
    return 0;
}

static void createBuildDirs(lua_State *L, int module, int dir)
{
    luaL_checkstack(L, 4, "module tree too deep");
    const char *path = lua_tostring(L, dir);
    if (tn_fileTime(path) == 0 && tn_mkdir(path) != 0)
        tn_raise(L, "error creating directory %s", path);
    fflush(stdout);
    const int count = (int)lua_objlen(L, module);
    for (int i = 1; i <= count; i++) {
        lua_rawgeti(L, module, i); /* sub */
        const int sub = lua_gettop(L);
        if (lua_istable(L, sub) && numberField(L, sub, "#kind") == TN_ModuleDef) {
            lua_getfield(L, sub, "#dummy"); /* sub dummy */
            const int dummy = lua_toboolean(L, -1);
            lua_pop(L, 1); /* sub */
            if (!dummy) {
                lua_pushvalue(L, dir);            /* sub dir */
                lua_pushliteral(L, "/");          /* sub dir / */
                lua_getfield(L, sub, "#dirname"); /* sub dir / name */
                lua_concat(L, 3);                 /* sub subdir */
                createBuildDirs(L, sub, lua_gettop(L));
                lua_pop(L, 1); /* sub */
            }
        }
        lua_pop(L, 1); /* */
    }
}

int tn_createBuildDirs(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkstring(L, 2);
    createBuildDirs(L, 1, 2);
    return 0;
}

void tn_pushQualifiedName(lua_State *L, int decl, const char *separator)
{
    decl = tn_absIndex(L, decl);
    lua_newtable(L); /* names */
    const int names = lua_gettop(L);
    int n = 0;
    getField(L, decl, "#name"); /* names name */
    lua_rawseti(L, names, ++n); /* names */
    getField(L, decl, "#owner"); /* names owner */
    for (;;) {
        getField(L, -1, "#name"); /* names owner oname */
        if (!lua_isstring(L, -1)) {
            lua_pop(L, 2); /* names */
            break;
        }
        lua_rawseti(L, names, ++n);    /* names owner */
        getField(L, -1, "#owner");     /* names owner next */
        lua_remove(L, -2);             /* names next */
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = n; i >= 1; i--) {
        lua_rawgeti(L, names, i); /* names ... name */
        luaL_addvalue(&b);
        if (i > 1)
            luaL_addstring(&b, separator);
    }
    luaL_pushresult(&b); /* names qname */
    lua_remove(L, names); /* qname */
}

void tn_pushOwnerField(lua_State *L, int inst, const char *field)
{
    inst = tn_absIndex(L, inst);
    getField(L, inst, "#decl"); /* decl */
    if (lua_isnil(L, -1))
        return;
    getField(L, -1, "#owner"); /* decl owner */
    getField(L, -1, field);    /* decl owner value */
    lua_replace(L, -3);        /* value owner */
    lua_pop(L, 1);             /* value */
}
