/* Calls of the built-in procedures. */

#include "tnparser_p.h"
#include "tnhost.h"
#include "tnlib.h"
#include "tnrunner.h"
#include "tnunicode.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tnstack_p.h"

/* ---------------------------------------------------------------- built-in procedures */

enum {
    /* Numbering starts at 1, so a declaration without "#id", which lua_tointeger reads as 0, lands
       in the default branch of runProcedure, as does the unassigned 7. The values must stay in
       step with the "#id" fields that tnP_parseCall reads. */
    Proc_Samelist = 1, Proc_Sameset, Proc_Toint, Proc_Toreal, Proc_Tostring, Proc_Topath,
    Proc_Error = 8, Proc_Warning, Proc_Message, Proc_Dump, Proc_Abspath, Proc_Relpath,
    Proc_Readstring, Proc_Trycompile, Proc_BuildDir, Proc_Modname, Proc_SetDefaults,
    Proc_CrossCompiling
};

/* An argument takes two stack slots, its value and then its type: with base 5, argument 1 has its
   value at 7 and its type at 8. The indices are absolute, so they stay valid while a procedure
   pushes temporaries. */
#define ARGV(i) (base + 2 * (i))
#define ARGT(i) (base + 2 * (i) + 1)

/* A module is passed as a table value with a nil type, and the metatable of that table is the
   module definition. When there is no metatable, lua_getmetatable pushes nothing, so the early
   return leaves the stack balanced too. */
static int isModuleArg(lua_State *L, int v, int t)
{
    int res;
    if (!lua_isnil(L, t) || !lua_istable(L, v) || !lua_getmetatable(L, v))
        return 0;
    res = tnP_kindOf(L, -1) == TN_ModuleDef;
    lua_pop(L, 1);
    return res;
}

/* Pushes field of the module whose instance table is at v. */
static void pushModuleField(lua_State *L, int v, const char *field)
{
    /* Callers check the value with isModuleArg first: without a metatable nothing would be pushed
       here and the next line would index an unrelated slot. */
    lua_getmetatable(L, v);
    lua_getfield(L, -1, field);
    lua_remove(L, -2);
}

/* Reads the value from the instance table of the built-in module and leaves just that value on the
   stack, nil when it is not set. */
static void pushBuiltinValue(TNParseContext *c, const char *name)
{
    lua_getfield(c->L, c->builtins, "#inst");
    lua_getfield(c->L, -1, name);
    lua_remove(c->L, -2);
}

/* The element type is compared by identity with the built-in type, so another type table of the
   same name does not match. The builtins index is used after a push and therefore must not be
   relative to the top. */
static int isListOf(lua_State *L, int t, const char *baseName, int builtins)
{
    int res;
    if (tnP_kindOf(L, t) != TN_ListType)
        return 0;
    lua_getfield(L, t, "#type");
    lua_getfield(L, builtins, baseName);
    res = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return res;
}

static void procSameList(TNParseContext *c, int base, int n, int id, uint32_t loc)
{
    lua_State *L = c->L;
    int res = 1, i, la, lb;
    if (n != 2)
        tnP_fail(c, loc, "expecting two arguments");
    if (tnP_kindOf(L, ARGT(0)) != TN_ListType || tnP_kindOf(L, ARGT(1)) != TN_ListType)
        tnP_fail(c, loc, "expecting two arguments of list type");
    /* From here on both values are lists of one type, so their lengths and elements can be
       compared without further type checks. */
    if (!tn_sameType(L, ARGT(0), ARGT(1)))
        tnP_fail(c, loc, "expecting two arguments of same list type");
    la = (int)lua_objlen(L, ARGV(0));
    lb = (int)lua_objlen(L, ARGV(1));
    if (id == Proc_Samelist) {
        res = la == lb;
        tn_chargeSteps(L, la);
        /* res starts as the result of the length test: lengths 2 and 3 skip the loop, and equal
           lengths make index i valid in both lists. The loop ends at the first pair that differs. */
        for (i = 1; res && i <= la; i++) {
            lua_rawgeti(L, ARGV(0), i);
            lua_rawgeti(L, ARGV(1), i);
            res = lua_equal(L, -1, -2);
            lua_pop(L, 2);
        }
    } else {
        for (i = 1; res && i <= la; i++) {
            lua_rawgeti(L, ARGV(0), i);
            res = tnP_listContains(L, ARGV(1), lua_gettop(L));
            lua_pop(L, 1);
        }
    }
    lua_pushboolean(L, res);
    tnP_pushBuiltinType(c, "bool");
}

/* Error, warning and message share the argument checks and the joining of the text; they differ in
   the name given to the log and in that only error raises. No result is pushed, so runProcedure
   supplies the nil pair. */
static void procMessage(TNParseContext *c, int base, int n, int id, uint32_t loc)
{
    lua_State *L = c->L;
    int i;
    if (n < 1)
        tnP_fail(c, loc, "expecting at least one argument");
    for (i = 0; i < n; i++)
        if (tnP_baseOf(L, ARGT(i)) != TN_STRING)
            tnP_fail(c, loc, "expecting one or more arguments of type string");
    /* The types were checked above even in an inactive branch; only the output and the raise are
       left out. */
    if (c->inactive)
        return;
    /* The number of arguments comes from the source text and each one is copied once more, so the
       room on the Lua stack has to be asked for. */
    if (!lua_checkstack(L, n))
        tnP_fail(c, loc, "too many arguments");
    /* lua_concat consumes its operands, so it gets copies and the argument slots stay in place for
       tnP_parseCall to clean up. With a single argument the copy is the result. */
    for (i = 0; i < n; i++)
        lua_pushvalue(L, ARGV(i));
    lua_concat(L, n);
    if (id == Proc_Message)
        tnP_logAt(c, TN_Message, c->label, loc, "%s", lua_tostring(L, -1));
    else
        tnP_logAt(c, id == Proc_Error ? TN_Error : TN_Warning, c->msgFile, loc, "%s",
                  lua_tostring(L, -1));
    /* The raise has to follow the logging, because control does not come back from it. */
    if (id == Proc_Error)
        tnP_raise(c);
    lua_pop(L, 1);
}

/* Without arguments the result is the current directory. A module gives its own directory, a path
   is made absolute against the current directory, and a module with a path joins that path to the
   directory of the module. */
static void procAbspath(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    if (n == 0) {
        lua_pushstring(L, c->dir);
    } else if (n == 1) {
        /* A nil type with a table value is the mark of a module, so this test picks between the
           module form and the path form before the stricter check on the metatable. */
        if (lua_isnil(L, ARGT(0)) && lua_istable(L, ARGV(0))) {
            if (!isModuleArg(L, ARGV(0), ARGT(0)))
                tnP_fail(c, loc, "invalid argument type");
            pushModuleField(L, ARGV(0), "#dir");
        } else {
            if (tnP_baseOf(L, ARGT(0)) != TN_PATH)
                tnP_fail(c, loc, "expecting argument of type path");
            if (tnP_firstChar(L, ARGV(0)) == '/')
                lua_pushvalue(L, ARGV(0));
            else
                tnP_pushJoinedToDir(c, ARGV(0), loc, "cannot convert this path (5)");
        }
    } else if (n == 2) {
        if (tnP_baseOf(L, ARGT(1)) != TN_PATH)
            tnP_fail(c, loc, "expecting second argument of type path");
        if (!isModuleArg(L, ARGV(0), ARGT(0)))
            tnP_fail(c, loc, "expecting first argument of module type");
        /* A path that starts with '/' is already absolute, and the module argument then has no
           influence on the result. */
        if (tnP_firstChar(L, ARGV(1)) == '/') {
            lua_pushvalue(L, ARGV(1));
        } else {
            pushModuleField(L, ARGV(0), "#dir");
            if (tn_addPath(L, -1, ARGV(1)) != 0)
                tnP_fail(c, loc, "cannot convert this path (6)");
            /* tn_addPath leaves the joined path on top of its inputs; removing the directory below
               it leaves one value for the type to follow. */
            lua_remove(L, -2);
        }
    } else {
        tnP_fail(c, loc, "expecting zero, one or two arguments");
    }
    tnP_pushBuiltinType(c, "path");
}

/* relpath and modname: a field of the current module or of a module argument. */
static void procModuleField(TNParseContext *c, int base, int n, uint32_t loc, const char *field,
                            const char *type)
{
    lua_State *L = c->L;
    if (n == 0) {
        /* Without arguments the field comes from the definition of the current module; with one it
           comes from the definition behind the instance. Both are tables of the same kind, so one
           field name serves both cases. */
        lua_getfield(L, TN_NewModule, field);
    } else if (n == 1) {
        if (!isModuleArg(L, ARGV(0), ARGT(0)))
            tnP_fail(c, loc, "invalid argument type");
        pushModuleField(L, ARGV(0), field);
    } else {
        tnP_fail(c, loc, "expecting zero or one arguments");
    }
    tnP_pushBuiltinType(c, type);
}

/* Reads a file of at most 16000 bytes as one line for "readstring". */
static void procReadstring(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    const char *os;
    char *file = 0, *buf, *out;
    size_t size = 0, i, k = 0, lastKept = 0;
    int started = 0, result;
    if (n != 1)
        tnP_fail(c, loc, "expecting one argument");
    if (tnP_baseOf(L, ARGT(0)) != TN_PATH)
        tnP_fail(c, loc, "expecting one argument of type path");
    if (!lua_isstring(L, ARGV(0)))
        tnP_fail(c, loc, "cannot convert this path (7)");
    /* Only a path that starts with '.' is taken relative to the current directory. Either way one
       path string is on top afterwards, which the code below counts on. */
    if (tnP_firstChar(L, ARGV(0)) == '.')
        tnP_pushJoinedToDir(c, ARGV(0), loc, "cannot convert this path (7)");
    else
        lua_pushvalue(L, ARGV(0));
    /* An inactive branch must not touch the file system, but the enclosing expression still needs
       a value of type string to be checked against. */
    if (c->inactive) {
        lua_pop(L, 1);
        lua_pushliteral(L, "");
        tnP_pushBuiltinType(c, "string");
        return;
    }
    os = tn_denormalizePath(lua_tostring(L, -1));
    /* the text and its one line in a block that the Lua state frees, made
       first: nothing from malloc is held while Lua can raise */
    buf = (char *)lua_newuserdata(L, TN_MAX_READSTRING_SIZE * 3 + 2); /* p ud */
    result = tn_readFile(os, TN_MAX_READSTRING_SIZE, &file, &size);
    if (result != TN_ReadOk)
        tnP_fail(c, loc, "%s: %s", tn_readFailure(result), os);
    /* The block holds the raw text with its terminator and behind it the output, which at worst
       doubles every byte. Ten quotes need 11 + 20 = 31 bytes, within the 10 * 3 + 2 = 32 reserved
       for a limit of ten. */
    out = buf + size + 1;
    memcpy(buf, file, size + 1);
    free(file);
    for (i = 0; i < size;) {
        /* the decoder takes any byte after a lead, which could hide a quote
           or backslash from the escaping below */
        int len = tn_validUtf8Length(buf + i);
        unsigned int cp;
        /* A sequence may not reach past the end of the text: with size 5, a three-byte character
           starting at 3 would end at 6 and is refused. */
        if (len == 0 || i + (size_t)len > size)
            tnP_fail(c, loc, "invalid utf-8 format: %s", os);
        cp = tn_decodeUtf8(buf + i, &len);
        /* Whitespace is dropped until the first other character; after that started stays set and
           inner whitespace is kept. */
        if (!started && tn_isSpace(cp)) {
            i += (size_t)len;
            continue;
        }
        started = 1;
        /* Each of these control characters becomes one space, so a carriage return with a line
           feed gives two spaces and the result stays on one line. */
        if (cp >= 8 && cp <= 13) {
            out[k++] = ' ';
        } else if (cp == '"' || cp == '\\') {
            out[k++] = '\\';
            out[k++] = (char)cp;
        } else {
            memcpy(out + k, buf + i, (size_t)len);
            k += (size_t)len;
        }
        /* lastKept is the output length up to the last character that is not whitespace, which
           trims the end. For two spaces, "a b" and two more spaces, k ends at 5 but lastKept at 3,
           so "a b" is pushed. A text of whitespace alone leaves it at 0. */
        if (!tn_isSpace(cp))
            lastKept = k;
        i += (size_t)len;
    }
    lua_pushlstring(L, out, lastKept); /* p ud s */
    /* The result takes the slot of the path, then the buffer is popped, so just the string remains
       for its type to follow. */
    lua_replace(L, -3);
    lua_pop(L, 1);
    tnP_pushBuiltinType(c, "string");
}

/* Pushes "./name" joined to the root build directory. */
static void pushBuildFile(TNParseContext *c, const char *name, uint32_t loc)
{
    lua_State *L = c->L;
    pushBuiltinValue(c, "root_build_dir"); /* rbd */
    lua_pushstring(L, name);               /* rbd name */
    /* The string test comes first because the build directory may be unset, and tn_addPath needs a
       path to join to. */
    if (!lua_isstring(L, -2) || tn_addPath(L, -2, -1) != 0)
        tnP_fail(c, loc, "cannot create temporary file %s", name);
    lua_replace(L, -3); /* file name */
    lua_pop(L, 1);      /* file */
}

/* Appends the string on top to the argument list at args. */
static void appendArg(lua_State *L, int args, const char *text)
{
    /* The push comes before the append, so args must be an absolute index; a negative one would
       mean another slot by then. */
    lua_pushstring(L, text); /* text */
    tn_append(L, args);      /* */
}

/* Appends "-D" and the define with the escapes that the shell used to
   take away (a backslash before a backslash or a double quote) removed. */
static void appendDefine(lua_State *L, int args, const char *d)
{
    /* The buffer may keep partial strings on the Lua stack, so nothing else is pushed until
       luaL_pushresult. The caller keeps the string behind d on the stack for as long as the loop
       reads it. */
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    luaL_addstring(&b, "-D");
    for (; *d; d++) {
        /* A pair is consumed at once, so the second backslash of a pair cannot start another
           escape. NAME=\"x\" becomes -DNAME="x", while a backslash before any other character, or
           at the very end, is kept. */
        if (d[0] == '\\' && (d[1] == '\\' || d[1] == '"'))
            d++;
        luaL_addchar(&b, *d);
    }
    luaL_pushresult(&b); /* def */
    tn_append(L, args);  /* */
}

/* The first of the arguments from first to last of the list at args that
   the allowlist refuses, NULL when it takes them all. */
static const char *refusedOption(lua_State *L, int args, int first, int last)
{
    /* An empty range, with first one above last, gives m = 0: both loops are skipped and the
       result is NULL. */
    const int m = last - first + 1;
    const char **list = (const char **)lua_newuserdata(L, sizeof(char *) * (size_t)(m + 1));
    const char *refused = NULL;
    int i;
    for (i = 0; i < m; i++) {
        lua_rawgeti(L, args, first + i);
        list[i] = lua_tostring(L, -1); /* the list keeps the string */
        lua_pop(L, 1);
    }
    for (i = 0; i < m;) {
        /* The count tells how many arguments the option at i takes up, so an option whose value is
           a separate argument advances i by 2 and the value is not judged as an option itself.
           Zero means refused. */
        const int k = tn_compileOptionCount(list, m, i);
        if (k == 0) {
            refused = list[i];
            break;
        }
        i += k;
    }
    lua_pop(L, 1);
    /* The returned pointer belongs to a string held by the list at args, not to the array popped
       above, so it is valid only while that list keeps the entry. */
    return refused;
}

/* Runs the argument list at args as a program. */
static int runArgs(lua_State *L, int args)
{
    /* The array borrows its strings from the list at args, which must stay unchanged until the
       program has ended. It lives in a userdata, so Lua reclaims it even when an error is raised. */
    const int m = (int)lua_objlen(L, args);
    const char **argv = (const char **)lua_newuserdata(L, sizeof(char *) * (size_t)(m + 1));
    int i, res;
    for (i = 0; i < m; i++) {
        lua_rawgeti(L, args, i + 1);
        argv[i] = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    argv[m] = NULL;
    res = tn_runProgramArgs(L, argv);
    lua_pop(L, 1);
    return res;
}

/* Arguments are the source text, then optionally the defines, the include folders and the compiler
   options. The command line is built in an inactive branch as well, but nothing is written or run
   there and the result is false. */
static void procTrycompile(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    int i, m, res = 0, msvc, args, firstOption, status;
    const char *toolchain, *refused = NULL;
    if (n < 1)
        tnP_fail(c, loc, "expecting at least one argument");
    if (n > 4)
        tnP_fail(c, loc, "expecting one to four arguments");
    if (tnP_baseOf(L, ARGT(0)) != TN_STRING)
        tnP_fail(c, loc, "expecting at least one argument of string type");
    if (n > 1 && !isListOf(L, ARGT(1), "string", c->builtins))
        tnP_fail(c, loc, "expecting argument 2 of string list type");
    if (n > 2 && !isListOf(L, ARGT(2), "path", c->builtins))
        tnP_fail(c, loc, "expecting argument 3 of path list type");
    if (n > 3 && !isListOf(L, ARGT(3), "string", c->builtins))
        tnP_fail(c, loc, "expecting argument 4 of string list type");
    /* One argument per option, include folder and define, and no shell:
       project text reaches the compiler as it stands and nothing else. */
    lua_newtable(L); /* args */
    args = lua_gettop(L);
    pushBuiltinValue(c, "target_toolchain"); /* args tc */
    toolchain = lua_tostring(L, -1);
    msvc = toolchain && strcmp(toolchain, "msvc") == 0;
    appendArg(L, args, msvc ? "cl" : toolchain ? toolchain : "");
    if (msvc)
        appendArg(L, args, "/nologo");
    appendArg(L, args, msvc ? "/c" : "-c");
    /* toolchain points into the string popped here, so it must not be used below; the msvc flag
       carries the choice on. */
    lua_pop(L, 1);                                                           /* args */
    pushBuildFile(c, "./_trycompile_.c", loc);                               /* args file */
    pushBuildFile(c, msvc ? "./_trycompile_.obj" : "./_trycompile_.o", loc); /* args file obj */
    /* Marks where project options begin, leaving the program and the fixed flags out of the check.
       "cc" and "-c" make it 3, while "cl", "/nologo" and "/c" make it 4. */
    firstOption = (int)lua_objlen(L, args) + 1;
    for (i = 1, m = n > 3 ? (int)lua_objlen(L, ARGV(3)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(3), i); /* ... opt */
        tn_append(L, args);         /* ... */
    }
    for (i = 1, m = n > 2 ? (int)lua_objlen(L, ARGV(2)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(2), i); /* ... d */
        /* Folders that start with '.' are resolved against the current module directory, not
           against the directory the compiler is started in. */
        if (tnP_firstChar(L, -1) == '.') {
            tnP_pushJoinedToDir(c, -1, loc, "error converting to absolute path"); /* ... d abs */
            lua_remove(L, -2);                                                /* ... abs */
        }
        lua_pushfstring(L, "-I%s", tn_denormalizePath(lua_tostring(L, -1))); /* ... abs inc */
        tn_append(L, args);                                                   /* ... abs */
        lua_pop(L, 1);                                                        /* ... */
    }
    /* the options and the include folders as the compiler sees them; the
       folders, made by the engine, are checked for what they name */
    if (!c->inactive)
        refused = refusedOption(L, args, firstOption, (int)lua_objlen(L, args));
    /* The defines follow the range that refusedOption was given. Each one gets its "-D" prefix
       from appendDefine and stays a single argument, whatever spaces it contains. */
    for (i = 1, m = n > 1 ? (int)lua_objlen(L, ARGV(1)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(1), i); /* ... d */
        appendDefine(L, args, lua_tostring(L, -1));
        lua_pop(L, 1); /* ... */
    }
    /* The stack holds args, file and obj here, so -2 is the source file and -1 the object file.
       Every step above has to leave these two on top. */
    appendArg(L, args, tn_denormalizePath(lua_tostring(L, -2)));
    /* The msvc compiler expects the output name attached to its option, the others take it as an
       argument of its own. */
    if (msvc) {
        lua_pushfstring(L, "/Fo%s", tn_denormalizePath(lua_tostring(L, -1)));
        tn_append(L, args);
    } else {
        appendArg(L, args, "-o");
        appendArg(L, args, tn_denormalizePath(lua_tostring(L, -1)));
    }
    /* A refused option does not stop the build description: it is logged as a warning, the
       compiler is not started and the result is false. */
    if (refused) {
        tnP_logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc,
                  "trycompile: compiler option not allowed: %s", refused);
    } else if (!c->inactive) {
        size_t len;
        const char *text = lua_tolstring(L, ARGV(0), &len);
        const char *file = tn_denormalizePath(lua_tostring(L, -2));
        pushBuiltinValue(c, "root_build_dir");
        /* A file time of 0 is taken to mean that the build directory does not exist yet, so it is
           created before the source file is written into it. */
        if (tn_fileTime(lua_tostring(L, -1)) == 0 && tn_mkdir(lua_tostring(L, -1)) != 0)
            tnP_fail(c, loc, "error creating directory %s",
                     tn_denormalizePath(lua_tostring(L, -1)));
        lua_pop(L, 1);
        if (tn_writeOwnFile(file, text, len) != 0)
            tnP_fail(c, loc, "cannot create temporary file %s", file);
        /* the compiler writes its object as a new file, not through a link */
        tn_removeLink(tn_denormalizePath(lua_tostring(L, -1)));
        status = runArgs(L, args);
        /* Only a status of zero counts as success. A timeout or a kill gives false as well, with a
           warning that tells it apart from an ordinary compile error. */
        res = status == 0;
        if (status == TN_ProgramTimedOut)
            tnP_logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc,
                      "trycompile: the compiler was stopped after %d seconds",
                      TN_COMPILE_TEST_TIME_LIMIT_MS / 1000);
        else if (status == TN_ProgramKilled)
            tnP_logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc,
                      "trycompile: the compiler was ended by a signal "
                      "(a crash, or its memory limit)");
    }
    /* Drops args, file and obj, so that the result pair comes directly after the arguments. */
    lua_pop(L, 3);
    lua_pushboolean(L, res);
    tnP_pushBuiltinType(c, "bool");
}

static void procSetDefaults(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    int ok;
    if (n != 2)
        tnP_fail(c, loc, "expecting two arguments");
    lua_getfield(L, c->builtins, "CompilerType"); /* ct */
    /* The first argument may be a value whose type is CompilerType itself, or a bare symbol, which
       then has to name one of its items. */
    ok = lua_rawequal(L, -1, ARGT(0))
         || (tnP_baseOf(L, ARGT(0)) == TN_SYMBOL && tn_isEnumItem(L, -1, ARGV(0)));
    lua_pop(L, 1);
    if (!ok)
        tnP_fail(c, loc, "first argument must be a CompilerType");
    lua_getfield(L, c->builtins, "Config"); /* cfg */
    ok = lua_istable(L, ARGV(1)) && tn_isa(L, -1, ARGT(1));
    lua_pop(L, 1);
    if (!ok)
        tnP_fail(c, loc, "second argument must be a Config instance");
    /* The arguments are checked in inactive branches too, but a default is recorded only when the
       branch is taken. */
    if (c->inactive)
        return;
    lua_getfield(L, c->builtins, "#inst");
    lua_getfield(L, -1, "#ctdefaults"); /* inst d */
    /* The table is created on first use. The extra copy is consumed by lua_setfield, so the table
       is on top on both ways to the store below. */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "#ctdefaults");
    }
    lua_pushvalue(L, ARGV(0));
    lua_pushvalue(L, ARGV(1));
    /* The compiler type is the key and the Config instance the value, so a second call for the
       same compiler type replaces the first. */
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

static void procCrossCompiling(TNParseContext *c, uint32_t loc, int n)
{
    static const char *const pairs[] = {
        "host_cpu", "target_cpu", "host_os", "target_os", "host_wordsize", "target_wordsize",
        "host_toolchain", "target_toolchain", "#toolchain_prefix", "target_toolchain_prefix",
    };
    lua_State *L = c->L;
    int i, res = 0;
    if (n != 0)
        tnP_fail(c, loc, "expecting no arguments");
    /* The array is flat, host setting at even and target setting at odd indices, and the bound 10
       is its length, to be changed along with it. The first difference ends the loop; two unset
       values compare equal. */
    for (i = 0; i < 10 && !res; i += 2) {
        pushBuiltinValue(c, pairs[i]);
        pushBuiltinValue(c, pairs[i + 1]);
        res = !lua_equal(L, -1, -2);
        lua_pop(L, 2);
    }
    lua_pushboolean(L, res);
    tnP_pushBuiltinType(c, "bool");
}

/* Runs procedure id on the n argument pairs from base; leaves the result pair. */
static void runProcedure(TNParseContext *c, int id, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    /* The height before the call shows afterwards whether the procedure pushed a result. */
    int top = lua_gettop(L), b;
    switch (id) {
    case Proc_Samelist:
    case Proc_Sameset:
        procSameList(c, base, n, id, loc);
        break;
    case Proc_Toint:
    case Proc_Toreal:
        if (n != 1)
            tnP_fail(c, loc, "expecting one argument");
        if (tnP_baseOf(L, ARGT(0)) != (id == Proc_Toint ? TN_REAL : TN_INTEGER))
            tnP_fail(c, loc, id == Proc_Toint ? "expecting one argument of type real"
                                              : "expecting one argument of type integer");
        if (id == Proc_Toint)
            lua_pushnumber(L, (double)tnP_truncInt(c, lua_tonumber(L, ARGV(0)), loc));
        else
            lua_pushnumber(L, lua_tonumber(L, ARGV(0)));
        tnP_pushBuiltinType(c, id == Proc_Toint ? "int" : "real");
        break;
    case Proc_Tostring:
        if (n != 1)
            tnP_fail(c, loc, "expecting one argument");
        b = tnP_baseOf(L, ARGT(0));
        /* tnP_baseOf gives 0 for anything but a base type; of those only enumerations can be
           turned into text. */
        if (!b && tnP_kindOf(L, ARGT(0)) != TN_EnumDecl)
            tnP_fail(c, loc, "expecting one argument of a base type");
        /* lua_tostring gives NULL for a boolean, so booleans need their own texts. */
        if (b == TN_BOOLEAN)
            lua_pushstring(L, lua_toboolean(L, ARGV(0)) ? "true" : "false");
        else if (b == TN_PATH && lua_isstring(L, ARGV(0)))
            lua_pushstring(L, tn_denormalizePath(lua_tostring(L, ARGV(0))));
        else
            lua_pushstring(L, lua_tostring(L, ARGV(0)));
        tnP_pushBuiltinType(c, "string");
        break;
    case Proc_Topath: {
        int rc;
        if (n != 1)
            tnP_fail(c, loc, "expecting one argument");
        if (tnP_baseOf(L, ARGT(0)) != TN_STRING)
            tnP_fail(c, loc, "expecting one argument of string type");
        rc = tn_normalizePath(lua_tostring(L, ARGV(0)));
        if (rc == 1)
            tnP_fail(c, loc, "this path format is not supported");
        if (rc == 2)
            tnP_fail(c, loc, "this path format is invalid");
        if (rc != 0)
            tnP_fail(c, loc, "this path is too long to be handled");
        /* The result is fetched through tn_normalizedPath, which also serves tn_relativePath, so
           no other path operation may come in between. */
        lua_pushstring(L, tn_normalizedPath());
        tnP_pushBuiltinType(c, "path");
        break;
    }
    case Proc_Error:
    case Proc_Warning:
    case Proc_Message:
        procMessage(c, base, n, id, loc);
        break;
    case Proc_Dump:
        if (n != 1 && n != 2)
            tnP_fail(c, loc, "expecting one or two arguments");
        if (!c->inactive)
            tn_dumpValue(L, ARGV(0),
                         n == 2 && (lua_type(L, ARGV(1)) == LUA_TSTRING || lua_type(L, ARGV(1)) == LUA_TNUMBER)
                             ? lua_tostring(L, ARGV(1)) : 0,
                         c->logger, c->data);
        break;
    case Proc_Abspath:
        procAbspath(c, base, n, loc);
        break;
    case Proc_Relpath:
        procModuleField(c, base, n, loc, "#rdir", "path");
        break;
    case Proc_Readstring:
        procReadstring(c, base, n, loc);
        break;
    case Proc_Trycompile:
        procTrycompile(c, base, n, loc);
        break;
    case Proc_BuildDir:
        if (n != 0)
            tnP_fail(c, loc, "expecting zero arguments");
        pushBuiltinValue(c, "root_build_dir");
        lua_getfield(L, TN_NewModule, "#rdir");
        if (!lua_isstring(L, -2) || tn_addPath(L, -2, -1) != 0)
            tnP_fail(c, loc, "cannot convert this path (%d)", 8);
        /* The joined path replaces the build directory two slots below, and the pop then removes
           the relative directory. */
        lua_replace(L, -3);
        lua_pop(L, 1);
        tnP_pushBuiltinType(c, "path");
        break;
    case Proc_Modname:
        procModuleField(c, base, n, loc, "#label", "string");
        break;
    case Proc_SetDefaults:
        procSetDefaults(c, base, n, loc);
        break;
    case Proc_CrossCompiling:
        procCrossCompiling(c, loc, n);
        break;
    default:
        tnP_fail(c, loc, "procedure not yet implemented");
    }
    /* Procedures without a result, such as message or dump, get a nil value and a nil type here.
       The caller can then rely on a pair, and a variable initialised from such a call is rejected
       because its type is nil. */
    if (lua_gettop(L) == top) {
        lua_pushnil(L);
        lua_pushnil(L);
    }
}

/* call: designator "(" {expression [","]} ")"; the designator's container and
   declaration are on the stack; leaves the result value and type above them. */
void tnP_parseCall(TNParseContext *c, TNScope *s, uint32_t loc)
{
    lua_State *L = c->L;
    int decl = lua_gettop(L), base = decl + 1, n = 0, id, top;
    TNToken lpar;
    if (tnP_kindOf(L, decl) != TN_ProcDef)
        tnP_fail(c, loc, "the designated object is not callable");
    lpar = tnP_next(c);
    if (lpar.tok != Tok_Lpar)
        tnP_fail(c, lpar.loc, "expecting '('");
    for (;;) {
        TNToken t = tnP_peek(c);
        if (t.tok == Tok_Rpar) {
            tnP_next(c);
            break;
        }
        /* Commas are optional separators, so "f(a b)" and "f(a, b)" both count two arguments. */
        if (t.tok == Tok_Comma) {
            tnP_next(c);
            continue;
        }
        if (t.tok == Tok_Eof)
            tnP_fail(c, t.loc, "argument list not terminated");
        /* Each expression leaves its value and its type, which is the layout ARGV and ARGT rely
           on; nothing else may stay on the stack between two arguments. */
        tnP_parseExpression(c, s, 0);
        n++;
    }
    lua_getfield(L, decl, "#id");
    id = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    runProcedure(c, id, base, n, lpar.loc);
    /* move the result pair down over the arguments */
    top = lua_gettop(L) - 1;
    /* With base 5 and two arguments the result is at 9 and 10: the type moves to 6, the value to
       5, and the rest is cut off. Without arguments the pair is already at base. */
    if (top != base) {
        lua_replace(L, base + 1);
        lua_replace(L, base);
        lua_settop(L, base + 1);
    }
}
