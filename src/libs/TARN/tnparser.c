/* The Tarn parser: a one-pass recursive-descent parser that evaluates while
   it parses and keeps everything in Lua tables (the parsed-project model). */

#include "tnparser.h"
#include "tnhost.h"
#include "tnlex.h"
#include "tnlib.h"
#include "tnrunner.h"
#include "tnunicode.h"
#include "tnvisitor.h"

#include <lauxlib.h>
#include <lua.h>

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tnstack_p.h"

#define ROW(loc) ((loc) & 0xFFFFFu)
#define COL(loc) ((loc) >> 20)

/* The first character of a string value; 0 for any other value. */
static char firstChar(lua_State *L, int idx)
{
    const char *s = lua_isstring(L, idx) ? lua_tostring(L, idx) : 0;
    return s ? s[0] : 0;
}

/* ---------------------------------------------------------------- model */

unsigned int tn_loc(unsigned int row, unsigned int col)
{
    return (row << 13) | (col & 0x1FFFu);
}

unsigned int tn_row(unsigned int loc)
{
    return loc >> 13;
}

unsigned int tn_col(unsigned int loc)
{
    return loc & 0x1FFFu;
}

int tn_addPath(lua_State *L, int dir, int rel)
{
    size_t dlen = 0;
    const char *d = lua_tolstring(L, dir, &dlen);
    const char *r = lua_tostring(L, rel);
    const char *rest;
    if (!d || !r)
        return 2; /* an unset value cannot be joined */
    if (r[0] == '/' && r[1] == '/')
        return 1;
    if (strcmp(d, ".") == 0) {
        lua_pushvalue(L, rel); /* rel */
        return 0;
    }
    if (r[0] == '.' && r[1] == '.' && (r[2] == 0 || r[2] == '/')) {
        size_t keep = dlen;
        int up = 1;
        rest = r + 2;
        while (strncmp(rest, "/..", 3) == 0 && (rest[3] == 0 || rest[3] == '/')) {
            up++;
            rest += 3;
        }
        while (up-- > 0) {
            size_t i = keep;
            while (i > 1 && d[i - 1] != '/')
                i--;
            if (i <= 1)
                return 2;
            keep = i - 1;
        }
        if (keep == 1 && *rest == 0) {
            lua_pushliteral(L, "//"); /* p */
            return 0;
        }
        lua_pushlstring(L, d, keep); /* d */
        lua_pushstring(L, rest);     /* d rest */
        lua_concat(L, 2);            /* p */
        return 0;
    }
    if (r[0] == 0 || strcmp(r, ".") == 0) {
        lua_pushvalue(L, dir); /* dir */
        return 0;
    }
    /* "./x" or a bare relative path "x" (parameter values keep that form) */
    rest = r[0] == '.' && r[1] == '/' ? r + 2 : r;
    lua_pushvalue(L, dir);                                         /* dir */
    lua_pushstring(L, dlen > 0 && d[dlen - 1] == '/' ? "" : "/"); /* dir sep */
    lua_pushstring(L, rest);                                       /* dir sep rest */
    lua_concat(L, 3);                                              /* p */
    return 0;
}

static int kindOf(lua_State *L, int idx)
{
    int k;
    if (!lua_istable(L, idx))
        return 0;
    lua_getfield(L, idx, "#kind"); /* k */
    k = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    return k;
}

static int baseOf(lua_State *L, int idx)
{
    int k;
    if (kindOf(L, idx) != TN_BaseType)
        return 0;
    lua_getfield(L, idx, "#type"); /* t */
    k = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    return k;
}

int tn_isa(lua_State *L, int a, int b)
{
    int found = 0;
    a = tn_absIndex(L, a);
    b = tn_absIndex(L, b);
    if (!lua_istable(L, a) || !lua_istable(L, b))
        return 0;
    if (kindOf(L, a) != TN_ClassDecl && kindOf(L, b) != TN_ClassDecl)
        return 0;
    lua_pushvalue(L, b); /* c */
    while (lua_istable(L, -1)) {
        if (lua_rawequal(L, -1, a)) {
            found = 1;
            break;
        }
        lua_getfield(L, -1, "#super"); /* c super */
        lua_remove(L, -2);             /* super */
    }
    lua_pop(L, 1);
    return found;
}

int tn_sameType(lua_State *L, int a, int b)
{
    int ka, res;
    a = tn_absIndex(L, a);
    b = tn_absIndex(L, b);
    if (lua_rawequal(L, a, b))
        return 1;
    if (!lua_istable(L, a) || !lua_istable(L, b))
        return 0;
    ka = kindOf(L, a);
    if (ka != kindOf(L, b) || ka == TN_ClassDecl || ka == TN_EnumDecl)
        return 0;
    if (ka != TN_BaseType && ka != TN_ListType)
        return 0;
    lua_getfield(L, a, "#type"); /* ta */
    lua_getfield(L, b, "#type"); /* ta tb */
    res = ka == TN_BaseType ? lua_rawequal(L, -1, -2) : tn_sameType(L, -2, -1);
    lua_pop(L, 2);
    return res;
}

int tn_isEnumItem(lua_State *L, int e, int v)
{
    int res;
    e = tn_absIndex(L, e);
    v = tn_absIndex(L, v);
    /* engine fields ("#kind", "#n") are never items */
    if (kindOf(L, e) != TN_EnumDecl || lua_type(L, v) != LUA_TSTRING || lua_tostring(L, v)[0] == '#')
        return 0;
    lua_pushvalue(L, v); /* v */
    lua_rawget(L, e);    /* ord */
    res = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
    return res;
}

/* ---------------------------------------------------------------- dump */

static void logf_(TNLogger logger, void *data, int level, const char *file, uint32_t loc,
                  const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    logger(level, data, file, loc, fmt, ap);
    va_end(ap);
}

/* Pushes Lua's string form of a value; tables as "table %p". */
static const char *pushShown(lua_State *L, int idx)
{
    switch (lua_type(L, idx)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        lua_pushvalue(L, idx); /* v */
        return lua_tostring(L, -1);
    case LUA_TBOOLEAN:
        lua_pushstring(L, lua_toboolean(L, idx) ? "true" : "false");
        return lua_tostring(L, -1);
    case LUA_TTABLE:
        return lua_pushfstring(L, "table %p", lua_topointer(L, idx));
    default:
        return lua_pushfstring(L, "%s: %p", luaL_typename(L, idx), lua_topointer(L, idx));
    }
}

void tn_dumpValue(lua_State *L, int idx, const char *title, TNLogger logger, void *data)
{
    idx = tn_absIndex(L, idx);
    if (title && *title)
        logf_(logger, data, TN_Debug, 0, 0, "%s", title);
    switch (lua_type(L, idx)) {
    case LUA_TNIL:
        logf_(logger, data, TN_Debug, 0, 0, "nil");
        break;
    case LUA_TBOOLEAN:
        logf_(logger, data, TN_Debug, 0, 0, "bool %d", lua_toboolean(L, idx) ? 1 : 0);
        break;
    case LUA_TNUMBER: {
        double n = lua_tonumber(L, idx);
        if (n >= -2147483648.0 && n <= 2147483647.0 && n == (double)(int)n)
            logf_(logger, data, TN_Debug, 0, 0, "int %d", (int)n);
        else
            logf_(logger, data, TN_Debug, 0, 0, "number %f", n);
        break;
    }
    case LUA_TSTRING:
        logf_(logger, data, TN_Debug, 0, 0, "string \"%s\"", lua_tostring(L, idx));
        break;
    case LUA_TFUNCTION:
        logf_(logger, data, TN_Debug, 0, 0, "function %p", lua_topointer(L, idx));
        break;
    case LUA_TTABLE:
        logf_(logger, data, TN_Debug, 0, 0, "*** table: %p", lua_topointer(L, idx));
        if (lua_getmetatable(L, idx)) { /* mt */
            logf_(logger, data, TN_Debug, 0, 0, "  metatable %p", lua_topointer(L, -1));
            lua_pop(L, 1);
        }
        lua_pushnil(L); /* k */
        while (lua_next(L, idx)) { /* k v */
            const char *k = pushShown(L, -2); /* k v ks */
            const char *v = pushShown(L, -2); /* k v ks vs */
            logf_(logger, data, TN_Debug, 0, 0, "  %s = %s", k, v);
            lua_pop(L, 3); /* k */
        }
        break;
    default:
        logf_(logger, data, TN_Debug, 0, 0, "<lua value>");
        break;
    }
}

/* ---------------------------------------------------------------- parse context */

typedef struct TNParseContext {
    lua_State *L;
    TNStackedLexer *lex;
    int builtins; /* stack index of the built-in module */
    int params;   /* stack index of the parameter table */
    int xref;     /* stack index of "#xref", 0 when off */
    int refs;     /* stack index of "#refs", 0 when off */
    int locInfo;
    int fullAst;
    int inactive;
    int nesting;  /* expressions and statements being parsed inside each other */
    int defaultLogger;
    const char *dir;    /* "#dir" */
    const char *label;  /* "#label" */
    const char *file;   /* "#file", normalized */
    const char *osFile; /* "#file" in the operating system's form */
    const char *msgFile; /* label with the default logger, else osFile */
    TNLogger logger;
    void *data;
} TNParseContext;

/* A scope: the stack index of its table and the entries of its array part. */
typedef struct TNScope {
    int table;
    int n;
    struct TNScope *up;
} TNScope;

/* A declared name being parsed. */
typedef struct TNName {
    TNToken tok;
    int visi;
    uint32_t markLoc;
} TNName;

enum { Mut_Fresh = -1, Mut_Var = 0, Mut_Immutable = 1, Mut_Field = 2 };

static void logAt(TNParseContext *c, int level, const char *file, uint32_t loc, const char *fmt,
                  ...)
{
    va_list ap;
    va_start(ap, fmt);
    c->logger(level, c->data, file, loc, fmt, ap);
    va_end(ap);
}

static void raise(TNParseContext *c)
{
    lua_pushnil(c->L);
    lua_error(c->L);
}

/* Logs a parse error with the chain of expansion sites and abandons the parse. */
static void fail(TNParseContext *c, uint32_t loc, const char *fmt, ...)
{
    int level;
    va_list ap;
    va_start(ap, fmt);
    c->logger(TN_Error, c->data, tn_stackedSourceName(c->lex), loc, fmt, ap);
    va_end(ap);
    for (level = tn_stackedLevelCount(c->lex) - 2; level >= 0; level--) {
        TNToken t = tn_stackedEntryToken(c->lex, level);
        logAt(c, TN_Error, t.source, t.loc, "    instantiated from here");
    }
    raise(c);
}

/* The parser recurses for every nested expression and block; a limit makes
   absurd nesting an error instead of a stack overflow. */
enum { TN_MaxNesting = 1000 };

static void enterNested(TNParseContext *c, uint32_t loc)
{
    if (++c->nesting > TN_MaxNesting)
        fail(c, loc, "nesting too deep");
}

static void warn(TNParseContext *c, uint32_t loc, const char *fmt)
{
    logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc, fmt);
}

/* An invalid token stops the parse where it stands; the lexer or the token
   stream has said why. */
static TNToken valid(TNParseContext *c, TNToken t)
{
    if (t.tok == Tok_Invalid)
        raise(c);
    return t;
}

static TNToken next(TNParseContext *c)
{
    tn_chargeSteps(c->L, TN_TOKEN_STEPS); /* macros can multiply the tokens without end */
    return valid(c, tn_stackedNextToken(c->lex));
}

static TNToken peek(TNParseContext *c)
{
    return valid(c, tn_stackedPeekToken(c->lex, 1));
}

static int peekIs(TNParseContext *c, int kind)
{
    return peek(c).tok == kind;
}

/* The parser keeps its values on the Lua stack; each recursive step makes room
   for what it pushes. */
static void makeRoom(TNParseContext *c)
{
    if (!lua_checkstack(c->L, 24))
        fail(c, peek(c).loc, "nesting too deep");
}

static const char *pushTokText(lua_State *L, TNToken t)
{
    lua_pushlstring(L, t.val, t.len);
    return lua_tostring(L, -1);
}

/* Pushes the text of a string or quoted path token without its quotes. The
   closing quote is missing where the text ended first (a quoted path, or any
   literal lexed leniently). */
static const char *pushUnquoted(lua_State *L, TNToken t)
{
    const char quote = t.val[0];
    size_t i = 1;
    while (i < t.len && t.val[i] != quote)
        i += t.val[i] == '\\' && i + 1 < t.len && (t.val[i + 1] == quote || t.val[i + 1] == '\\')
                 ? 2 : 1;
    lua_pushlstring(L, t.val + 1, (i < t.len ? i : t.len) - 1);
    return lua_tostring(L, -1);
}

static void pushBuiltinType(TNParseContext *c, const char *name)
{
    lua_getfield(c->L, c->builtins, name); /* type */
}

static void setLocation(TNParseContext *c, int decl, uint32_t loc)
{
    lua_State *L = c->L;
    if (!c->locInfo)
        return;
    lua_pushinteger(L, ROW(loc));
    lua_setfield(L, decl, "#row");
    lua_pushinteger(L, COL(loc));
    lua_setfield(L, decl, "#col");
    lua_pushstring(L, c->file);
    lua_setfield(L, decl, "#file");
}

static void addNumRef(TNParseContext *c, int decl)
{
    lua_State *L = c->L;
    int n;
    if (!c->refs)
        return;
    n = (int)lua_objlen(L, c->refs) + 1;
    lua_pushvalue(L, decl);          /* d */
    lua_rawseti(L, c->refs, n);      /* */
    lua_pushinteger(L, n);           /* n */
    lua_setfield(L, decl, "#ref");   /* */
}

/* Pushes t[key] for a table t at idx, creating an empty table when absent. */
static void subTable(lua_State *L, int idx, int isNumber, const char *key, lua_Number num)
{
    idx = tn_absIndex(L, idx);
    if (isNumber)
        lua_pushnumber(L, num);
    else
        lua_pushstring(L, key); /* k */
    lua_pushvalue(L, -1);       /* k k */
    lua_rawget(L, idx);         /* k v */
    if (lua_istable(L, -1)) {
        lua_remove(L, -2); /* v */
        return;
    }
    lua_pop(L, 1);         /* k */
    lua_newtable(L);       /* k t */
    lua_pushvalue(L, -1);  /* k t t */
    lua_insert(L, -3);     /* t k t */
    lua_rawset(L, idx);    /* t */
}

/* Records a reference to the declaration at decl from the token position loc. */
static void addXref(TNParseContext *c, int decl, uint32_t loc)
{
    lua_State *L = c->L;
    unsigned int pos = tn_loc(ROW(loc), COL(loc));
    if (!c->xref)
        return;
    decl = tn_absIndex(L, decl);
    subTable(L, c->xref, 0, c->osFile, 0); /* f */
    subTable(L, -1, 1, 0, pos);            /* f set */
    lua_pushvalue(L, decl);                /* f set d */
    lua_pushboolean(L, 1);                 /* f set d true */
    lua_rawset(L, -3);                     /* f set */
    lua_pop(L, 2);                         /* */
    subTable(L, decl, 0, "#xref", 0);      /* x */
    subTable(L, -1, 0, c->osFile, 0);      /* x f */
    lua_pushboolean(L, 1);                 /* x f true */
    lua_rawseti(L, -2, pos);               /* x f */
    lua_pop(L, 2);                         /* */
}

/* Records a path literal that names an existing file. */
static void addPathRef(TNParseContext *c, int path, uint32_t loc)
{
    lua_State *L = c->L;
    const char *p;
    if (!c->xref)
        return;
    path = tn_absIndex(L, path);
    p = lua_tostring(L, path);
    if (p[0] == '.') {
        lua_pushstring(L, c->dir); /* dir */
        if (tn_addPath(L, -1, path) != 0) {
            lua_pop(L, 1);
            return;
        }
        lua_remove(L, -2); /* abs */
    } else {
        lua_pushvalue(L, path); /* abs */
    }
    if (tn_fileTime(lua_tostring(L, -1)) != 0) {
        subTable(L, c->xref, 0, c->osFile, 0);               /* abs f */
        lua_pushvalue(L, -2);                                /* abs f abs */
        lua_rawseti(L, -2, tn_loc(ROW(loc), COL(loc)));      /* abs f */
        lua_pop(L, 1);                                       /* abs */
    }
    lua_pop(L, 1);
}

/* Creates a declaration table with its kind, location and number. */
static int newDecl(TNParseContext *c, int kind, uint32_t loc)
{
    lua_State *L = c->L;
    int decl;
    lua_newtable(L); /* d */
    decl = lua_gettop(L);
    lua_pushinteger(L, kind);
    lua_setfield(L, decl, "#kind");
    setLocation(c, decl, loc);
    addNumRef(c, decl);
    return decl;
}

static void addToScope(TNParseContext *c, TNScope *s, int decl, const TNName *name)
{
    lua_State *L = c->L;
    lua_pushinteger(L, name->visi);
    lua_setfield(L, decl, "#visi");
    pushTokText(L, name->tok); /* n */
    lua_pushvalue(L, -1);      /* n n */
    lua_setfield(L, decl, "#name"); /* n */
    lua_pushvalue(L, s->table);
    lua_setfield(L, decl, "#owner");
    lua_pushvalue(L, decl);    /* n d */
    lua_rawset(L, s->table);   /* */
    lua_pushvalue(L, decl);
    lua_rawseti(L, s->table, ++s->n);
    addXref(c, decl, name->tok.loc);
}

static void expect(TNParseContext *c, int kind, const char *msg)
{
    TNToken t = next(c);
    if (t.tok != kind)
        fail(c, t.loc, msg);
}

/* name [mark] */
static void parseName(TNParseContext *c, TNScope *s, TNName *name)
{
    lua_State *L = c->L;
    TNToken t = next(c), m;
    if (t.tok != Tok_Ident)
        fail(c, t.loc, "expecting an ident");
    pushTokText(L, t);  /* n */
    lua_rawget(L, s->table); /* d */
    if (!lua_isnil(L, -1))
        fail(c, t.loc, "name is not unique in scope: '%s'", pushTokText(L, t));
    lua_pop(L, 1);
    name->tok = t;
    name->visi = 0;
    m = peek(c);
    name->markLoc = m.loc;
    if (m.tok == Tok_Bang)
        name->visi = TN_PublicDefault;
    else if (m.tok == Tok_Star)
        name->visi = TN_PublicVisible;
    else if (m.tok == Tok_Minus)
        name->visi = TN_ModuleVisible;
    if (name->visi)
        next(c);
}

/* ---------------------------------------------------------------- designators */

static int parseExpression(TNParseContext *c, TNScope *s, int expected);
static void parseCall(TNParseContext *c, TNScope *s, uint32_t loc);
static void parseStatement(TNParseContext *c, TNScope *s, int moduleLevel, int inMacro);

/* Looks name (string on top) up in the table at idx; replaces it by the entry. */
static void rawLookup(lua_State *L, int idx)
{
    lua_rawget(L, idx);
}

/* designator: ["^" | "."] name {"." name}. Pushes container and declaration;
   returns the mutability class. */
static int parseDesignator(TNParseContext *c, TNScope *s)
{
    makeRoom(c);
    lua_State *L = c->L;
    TNToken t = next(c), prev;
    int mut = Mut_Var, kind;
    if (t.tok == Tok_Ident) {
        TNScope *sc;
        for (sc = s; sc; sc = sc->up) {
            pushTokText(L, t);       /* n */
            rawLookup(L, sc->table); /* d */
            if (!lua_isnil(L, -1)) {
                lua_getfield(L, sc->table, "#inst"); /* d inst */
                lua_insert(L, -2);                   /* inst d */
                break;
            }
            lua_pop(L, 1);
        }
        if (!sc) {
            pushTokText(L, t);          /* n */
            rawLookup(L, c->builtins);  /* d */
            if (lua_isnil(L, -1))
                fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
            lua_getfield(L, c->builtins, "#inst"); /* d inst */
            lua_insert(L, -2);                     /* inst d */
        }
        lua_getfield(L, -1, "#rw"); /* inst d rw */
        if (lua_tointeger(L, -1) == TN_Let)
            mut = Mut_Immutable;
        lua_pop(L, 1);
    } else if (t.tok == Tok_Caret) {
        t = next(c);
        if (t.tok != Tok_Ident)
            fail(c, t.loc, "expecting an identifier here");
        lua_getfield(L, TN_NewModule, "^"); /* m */
        for (;;) {
            if (!lua_istable(L, -1))
                fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
            pushTokText(L, t);   /* m n */
            rawLookup(L, -2);    /* m d */
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);                /* m */
            lua_getfield(L, -1, "^");     /* m up */
            lua_remove(L, -2);            /* up */
        }
        lua_getfield(L, -1, "#visi"); /* m d visi */
        if (lua_tointeger(L, -1) < 1)
            fail(c, t.loc, "the identifier is not visible from here");
        lua_pop(L, 1);
        lua_getfield(L, -2, "#inst"); /* m d inst */
        lua_replace(L, -3);           /* inst d */
        lua_getfield(L, -1, "#rw");   /* inst d rw */
        if (lua_tointeger(L, -1) == TN_Let || lua_tointeger(L, -1) == TN_Param)
            mut = Mut_Immutable;
        lua_pop(L, 1);
    } else if (t.tok == Tok_Dot) {
        TNScope *sc;
        uint32_t dotLoc = t.loc;
        for (sc = s; sc; sc = sc->up) {
            lua_getfield(L, sc->table, "#this"); /* this */
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);
        }
        if (!sc)
            fail(c, dotLoc, "designator cannot start with '.' here");
        t = next(c);
        if (t.tok != Tok_Ident)
            fail(c, t.loc, "expecting an identifier here");
        lua_getmetatable(L, -1); /* this cls */
        pushTokText(L, t);       /* this cls n */
        rawLookup(L, -2);        /* this cls d */
        lua_remove(L, -2);       /* this d */
        if (kindOf(L, -1) != TN_FieldDecl)
            fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
        mut = Mut_Field;
    } else {
        fail(c, t.loc, "designator must start with a '^', '.' or identifier");
    }
    addXref(c, -1, t.loc);
    prev = t;
    while (peekIs(c, Tok_Dot)) {
        TNToken dot = peek(c);
        int isClassVar = 0;
        kind = kindOf(L, -1);
        if (kind == TN_VarDecl || kind == TN_FieldDecl) {
            lua_getfield(L, -1, "#type"); /* c d t */
            isClassVar = kindOf(L, -1) == TN_ClassDecl;
            lua_pop(L, 1);
            if (!isClassVar) {
                if (ROW(dot.loc) != ROW(prev.loc))
                    warn(c, dot.loc, "designator has wrapped around from the previous line; did you miss a semicolon?");
                fail(c, dot.loc, "can only dereference fields or variables of class type");
            }
        } else if (kind == TN_MacroDef || kind == TN_BlockDef) {
            fail(c, dot.loc, "cannot dereference a macro or block");
        } else if (kind != TN_ModuleDef) {
            fail(c, dot.loc, "cannot dereference a type declaration or procedure");
        }
        lua_getfield(L, -1, "#name"); /* c d n */
        lua_rawget(L, -3);            /* c d v */
        if (lua_isnil(L, -1))
            fail(c, dot.loc, "dereferencing a nil value");
        next(c);
        t = next(c);
        if (t.tok != Tok_Ident)
            fail(c, t.loc, "expecting an ident");
        if (ROW(t.loc) != ROW(prev.loc))
            warn(c, t.loc, "designator wraps around the next line; did you miss a semicolon?");
        if (isClassVar)
            lua_getfield(L, -2, "#type"); /* c d v scope */
        else
            lua_getmetatable(L, -1);      /* c d v scope */
        pushTokText(L, t);   /* c d v scope n */
        rawLookup(L, -2);    /* c d v scope d2 */
        kind = kindOf(L, -1);
        if (lua_isnil(L, -1) || (isClassVar && kind != TN_FieldDecl))
            fail(c, t.loc, "unknown identifier");
        if (kind == TN_ModuleDef || kind == TN_VarDecl) {
            lua_getfield(L, -1, "#visi"); /* ... d2 visi */
            if (lua_tointeger(L, -1) < TN_PublicVisible)
                fail(c, t.loc, "the identifier is not visible from here");
            lua_pop(L, 1);
        }
        lua_remove(L, -2);  /* c d v d2 */
        lua_replace(L, -3); /* c d2 v */
        lua_replace(L, -3); /* v d2 */
        addXref(c, -1, t.loc);
        prev = t;
    }
    return mut;
}

/* ---------------------------------------------------------------- expressions */

enum { Comb_None, Comb_ListList, Comb_ListElem, Comb_ElemList };

/* How the operands lv lt (left) and rv rt (right) combine with lists. */
static int combination(lua_State *L, int lv, int lt, int rv, int rt, int assign)
{
    int res = Comb_None;
    if (kindOf(L, lt) == TN_ListType) {
        if (tn_sameType(L, lt, rt))
            return Comb_ListList;
        lua_getfield(L, lt, "#type"); /* e */
        if (tn_sameType(L, -1, rt) || tn_isa(L, -1, rt) || (assign && tn_isEnumItem(L, -1, rv)))
            res = Comb_ListElem;
        lua_pop(L, 1);
        if (res != Comb_None)
            return res;
    }
    if (kindOf(L, rt) == TN_ListType) {
        lua_getfield(L, rt, "#type"); /* e */
        if (tn_sameType(L, -1, lt) || tn_isa(L, lt, -1))
            res = Comb_ElemList;
        lua_pop(L, 1);
    }
    (void)lv;
    return res;
}

/* A value of declared type t can take the value v of type vt. */
static int fits(lua_State *L, int t, int v, int vt)
{
    return tn_sameType(L, t, vt) || tn_isa(L, t, vt) || tn_isEnumItem(L, t, v);
}

static int listContains(lua_State *L, int list, int v)
{
    int i, n = (int)lua_objlen(L, list), found = 0;
    tn_chargeSteps(L, n);
    for (i = 1; i <= n && !found; i++) {
        lua_rawgeti(L, list, i); /* e */
        found = lua_rawequal(L, -1, v);
        lua_pop(L, 1);
    }
    return found;
}

/* Appends the elements of list src (or src itself when elem) to the list dst. */
static void appendTo(lua_State *L, int dst, int src, int elem)
{
    int n = (int)lua_objlen(L, dst), i, m;
    if (elem) {
        lua_pushvalue(L, src);
        lua_rawseti(L, dst, n + 1);
        return;
    }
    m = (int)lua_objlen(L, src);
    tn_chargeSteps(L, m);
    for (i = 1; i <= m; i++) {
        lua_rawgeti(L, src, i);
        lua_rawseti(L, dst, n + i);
    }
}

/* Pushes a new list with the elements of list that are (keep) or are not in other. */
static void filterList(lua_State *L, int list, int other, int otherIsElem, int keep)
{
    int i, n = (int)lua_objlen(L, list), k = 0;
    tn_chargeSteps(L, n);
    lua_newtable(L); /* r */
    for (i = 1; i <= n; i++) {
        int in;
        lua_rawgeti(L, list, i); /* r e */
        in = otherIsElem ? lua_rawequal(L, -1, other) : listContains(L, other, lua_gettop(L));
        if (in == keep)
            lua_rawseti(L, -2, ++k); /* r */
        else
            lua_pop(L, 1);
    }
}

/* Filters list in place. */
static void filterInPlace(lua_State *L, int list, int other, int otherIsElem, int keep)
{
    int i, n = (int)lua_objlen(L, list);
    filterList(L, list, other, otherIsElem, keep); /* r */
    for (i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, list, i);
    }
    lua_pop(L, 1);
}

static void newList(lua_State *L, int first, int firstElem, int second, int secondElem)
{
    lua_newtable(L); /* r */
    appendTo(L, lua_gettop(L), first, firstElem);
    if (second)
        appendTo(L, lua_gettop(L), second, secondElem);
}

/* Replaces the operands lv lt rv rt on top of the stack by the result v t. */
static void replaceOperands(lua_State *L, int resultType)
{
    /* stack: lv lt rv rt r */
    int top = lua_gettop(L);
    lua_pushvalue(L, resultType); /* ... r t */
    lua_replace(L, top - 3);      /* lv t rv rt r */
    lua_replace(L, top - 4);      /* r t rv rt */
    lua_pop(L, 2);                /* r t */
}

/* Ints are Lua numbers and computed in double precision; where one is taken
   as a whole number it must be one a long long can hold. */
static int isIntRange(double v)
{
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
}

/* v truncated toward zero. */
static long long truncInt(TNParseContext *c, double v, uint32_t loc)
{
    if (!isIntRange(v))
        fail(c, loc, "integer overflow");
    return (long long)v;
}

static int pathJoin(TNParseContext *c, int left, int right, uint32_t loc)
{
    int rc = tn_addPath(c->L, left, right);
    if (rc == 1)
        fail(c, loc, "right side cannot be an absolute path");
    if (rc == 2)
        fail(c, loc, "right side cannot be appended to given left side");
    return lua_gettop(c->L);
}

/* Pushes the two strings joined; doubling a string on every line is work the
   length of the result. */
static void concatStrings(lua_State *L, int a, int b)
{
    tn_chargeSteps(L, (long long)((lua_objlen(L, a) + lua_objlen(L, b)) / 16));
    lua_pushvalue(L, a);
    lua_pushvalue(L, b);
    lua_concat(L, 2);
}

/* "+", "-", "||" on the four operand slots at the top of the stack. */
static void addOp(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    int comb = combination(L, lv, lt, rv, rt, 0), base;
    if (comb != Comb_None) {
        if (op == Tok_OrOr)
            fail(c, loc, "operator is not applicable to list operand type");
        if (comb == Comb_ElemList) {
            if (op == Tok_Minus)
                fail(c, loc, "only list minus list or list minus element supported");
            newList(L, lv, 1, rv, 0);
            replaceOperands(L, rt);
            return;
        }
        if (op == Tok_Plus)
            newList(L, lv, 0, rv, comb == Comb_ListElem);
        else
            filterList(L, lv, rv, comb == Comb_ListElem, 0);
        replaceOperands(L, lt);
        return;
    }
    if (!tn_sameType(L, lt, rt))
        fail(c, loc, "operator requires the same type on both sides");
    base = baseOf(L, lt);
    switch (base) {
    case TN_BOOLEAN:
        if (op != Tok_OrOr)
            fail(c, loc, "operator is not applicable to boolean operands");
        lua_pushboolean(L, lua_toboolean(L, lv) || lua_toboolean(L, rv));
        break;
    case TN_INTEGER:
    case TN_REAL:
        if (op == Tok_OrOr)
            fail(c, loc, "operator is not applicable to number operands");
        lua_pushnumber(L, op == Tok_Plus ? lua_tonumber(L, lv) + lua_tonumber(L, rv)
                                         : lua_tonumber(L, lv) - lua_tonumber(L, rv));
        break;
    case TN_STRING:
        if (op != Tok_Plus)
            fail(c, loc, "operator is not applicable to string operands");
        concatStrings(L, lv, rv);
        break;
    case TN_PATH:
        if (op != Tok_Plus)
            fail(c, loc, "operator is not applicable to path operands");
        pathJoin(c, lv, rv, loc);
        break;
    default:
        fail(c, loc, "operator is not applicable to given operand type");
    }
    replaceOperands(L, lt);
}

/* "*", "/", "%", "&&" on the four operand slots at the top of the stack. */
static void mulOp(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    int comb = combination(L, lv, lt, rv, rt, 0);
    if (comb == Comb_ElemList)
        fail(c, loc, "only list * list or list * element supported");
    if (comb != Comb_None) {
        if (op != Tok_Star)
            fail(c, loc, "operator is not applicable to list operand type");
        if (comb == Comb_ListList) {
            filterList(L, lv, rv, 0, 1);
        } else {
            newList(L, lv, 0, 0, 0);
            if (!listContains(L, lv, rv))
                appendTo(L, lua_gettop(L), rv, 1);
        }
        replaceOperands(L, lt);
        return;
    }
    if (!tn_sameType(L, lt, rt))
        fail(c, loc, "operator requires the same type on both sides");
    switch (baseOf(L, lt)) {
    case TN_BOOLEAN:
        if (op != Tok_AndAnd)
            fail(c, loc, "operator is not applicable to boolean operands");
        lua_pushboolean(L, lua_toboolean(L, lv) && lua_toboolean(L, rv));
        break;
    case TN_INTEGER:
    case TN_REAL: {
        double a = lua_tonumber(L, lv), b = lua_tonumber(L, rv);
        if (op == Tok_Star) {
            lua_pushnumber(L, a * b);
        } else if (op == Tok_Slash) {
            lua_pushnumber(L, a / b);
        } else if (op == Tok_Percent) {
            long long ia = truncInt(c, a, loc), ib = truncInt(c, b, loc);
            if (ib == 0)
                fail(c, loc, "division by zero");
            /* the smallest long long by -1 traps in C */
            lua_pushnumber(L, ib == -1 ? 0.0 : (double)(ia % ib));
        } else {
            fail(c, loc, "operator is not applicable to number operands");
        }
        break;
    }
    default:
        fail(c, loc, "operator is not applicable to given operand type");
    }
    replaceOperands(L, lt);
}

static int isAscii(const char *s, size_t n)
{
    size_t i;
    for (i = 0; i < n; i++)
        if ((unsigned char)s[i] >= 0x80)
            return 0;
    return 1;
}

/* Relations on the four operand slots at the top of the stack; leaves a bool. */
static void relation(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    int comb = combination(L, lv, lt, rv, rt, 0), res = 0, kind;
    int isEq = op == Tok_Equal || op == Tok_NotEqual;
    if (comb == Comb_ElemList) {
        if (op != Tok_In)
            fail(c, loc, "operator is not applicable to operand types");
        res = listContains(L, rv, lv);
    } else if (comb == Comb_ListElem) {
        fail(c, loc, "operator is not applicable to operand types");
    } else if (comb == Comb_ListList) {
        if (!isEq)
            fail(c, loc, "operator is not applicable to operand types");
        res = lua_rawequal(L, lv, rv);
    } else {
        if (!tn_sameType(L, lt, rt) && !tn_isEnumItem(L, lt, rv) && !tn_isEnumItem(L, rt, lv))
            fail(c, loc, "operator requires the same base type on both sides");
        kind = kindOf(L, rt);
        if (lua_isnil(L, rt) || kind == TN_ClassDecl || kind == TN_EnumDecl) {
            if (!isEq)
                fail(c, loc, "operator is not applicable to given operand type");
            res = lua_rawequal(L, lv, rv);
        } else {
            switch (baseOf(L, rt)) {
            case TN_INTEGER:
            case TN_REAL: {
                double a = lua_tonumber(L, lv), b = lua_tonumber(L, rv);
                if (op == Tok_In)
                    fail(c, loc, "operator is not applicable to number type");
                res = isEq ? a == b : op == Tok_Less ? a < b : op == Tok_LessEqual ? a <= b
                    : op == Tok_Greater ? a > b : a >= b;
                break;
            }
            case TN_STRING: {
                size_t la, lb;
                const char *a = lua_tolstring(L, lv, &la), *b = lua_tolstring(L, rv, &lb);
                int cmp;
                if (op == Tok_In)
                    fail(c, loc, "operator is not applicable to string type");
                if (isEq) {
                    res = lua_rawequal(L, lv, rv);
                    break;
                }
                if (!isAscii(a, la) || !isAscii(b, lb))
                    fail(c, loc, "comparison operator only applicable to ASCII strings");
                cmp = memcmp(a, b, la < lb ? la : lb);
                if (cmp == 0)
                    cmp = la < lb ? -1 : la > lb ? 1 : 0;
                res = op == Tok_Less ? cmp < 0 : op == Tok_LessEqual ? cmp <= 0
                    : op == Tok_Greater ? cmp > 0 : cmp >= 0;
                break;
            }
            case TN_PATH:
                if (!isEq)
                    fail(c, loc, "operator is not applicable to path type");
                res = lua_rawequal(L, lv, rv);
                break;
            case TN_BOOLEAN:
            case TN_SYMBOL:
                if (!isEq)
                    fail(c, loc, "operator is not applicable to operand type");
                res = lua_rawequal(L, lv, rv);
                break;
            default:
                fail(c, loc, "operator is not applicable to given operand type");
            }
        }
    }
    if (op == Tok_NotEqual)
        res = !res;
    lua_pop(L, 4);
    lua_pushboolean(L, res);
    pushBuiltinType(c, "bool");
}

/* list literal: "[" expression {[","] expression} "]" or "[]" */
static void parseListLiteral(TNParseContext *c, TNScope *s, int expected)
{
    lua_State *L = c->L;
    TNToken t = next(c);
    int list, etype, n = 1;
    int expList = expected && kindOf(L, expected) == TN_ListType;
    if (t.tok == Tok_EmptyList || (t.tok == Tok_Lbrack && peekIs(c, Tok_Rbrack))) {
        if (t.tok == Tok_Lbrack)
            next(c);
        if (!expected)
            fail(c, t.loc, "cannot determine list type");
        if (!expList)
            fail(c, t.loc, "incompatible type");
        lua_newtable(L);
        lua_pushvalue(L, expected);
        return;
    }
    lua_newtable(L); /* list */
    list = lua_gettop(L);
    {
        TNToken first = peek(c);
        parseExpression(c, s, 0); /* list v t */
        if (lua_isnil(L, -1))
            fail(c, first.loc, "cannot determine list type");
        if (expList) {
            lua_getfield(L, expected, "#type"); /* list v t e */
            if (!fits(L, -1, -3, -2))
                fail(c, first.loc, "the element is not compatible with the list type");
            lua_replace(L, -2); /* list v e */
        }
        etype = lua_gettop(L);
        lua_pushvalue(L, -2);
        lua_rawseti(L, list, n);
    }
    for (;;) {
        TNToken e = peek(c);
        if (e.tok == Tok_Comma) {
            next(c);
            continue;
        }
        if (e.tok == Tok_Rbrack) {
            next(c);
            break;
        }
        if (e.tok == Tok_Eof)
            fail(c, e.loc, "non terminated array literal");
        parseExpression(c, s, 0); /* ... v t */
        if (!fits(L, etype, -2, -1))
            fail(c, e.loc, "all elements of the list literal must have compatible types");
        lua_pop(L, 1);
        lua_rawseti(L, list, ++n);
    }
    lua_newtable(L); /* list v e lt */
    lua_pushinteger(L, TN_ListType);
    lua_setfield(L, -2, "#kind");
    lua_pushvalue(L, etype);
    lua_setfield(L, -2, "#type");
    lua_replace(L, list + 1); /* list lt e */
    lua_pop(L, 1);            /* list lt */
}

static int parseFactor(TNParseContext *c, TNScope *s, int expected);

static int parseFactorBody(TNParseContext *c, TNScope *s, int expected)
{
    makeRoom(c);
    lua_State *L = c->L;
    TNToken t = peek(c);
    switch (t.tok) {
    case Tok_True:
    case Tok_False:
        next(c);
        lua_pushboolean(L, t.tok == Tok_True);
        pushBuiltinType(c, "bool");
        return Mut_Fresh;
    case Tok_Integer:
        next(c);
        pushTokText(L, t);
        lua_pushnumber(L, (double)truncInt(c, lua_tonumber(L, -1), t.loc));
        lua_remove(L, -2);
        pushBuiltinType(c, "int");
        return Mut_Fresh;
    case Tok_Real:
        next(c);
        pushTokText(L, t);
        lua_pushnumber(L, lua_tonumber(L, -1));
        lua_remove(L, -2);
        pushBuiltinType(c, "real");
        return Mut_Fresh;
    case Tok_String:
        next(c);
        pushUnquoted(L, t);
        pushBuiltinType(c, "string");
        return Mut_Fresh;
    case Tok_Symbol:
        next(c);
        lua_pushlstring(L, t.val + 1, t.len - 1);
        pushBuiltinType(c, "symbol");
        return Mut_Fresh;
    case Tok_Path:
        next(c);
        if (t.val[0] == '\'') {
            const char *p = pushUnquoted(L, t);
            if (p[0] != '.' && p[0] != '/') {
                lua_pushliteral(L, "./");
                lua_insert(L, -2);
                lua_concat(L, 2);
            }
        } else {
            pushTokText(L, t);
        }
        addPathRef(c, -1, t.loc);
        pushBuiltinType(c, "path");
        return Mut_Fresh;
    case Tok_Ident:
    case Tok_Caret:
    case Tok_Dot: {
        int mut = parseDesignator(c, s); /* cont d */
        if (peekIs(c, Tok_Lpar)) {
            parseCall(c, s, t.loc); /* cont d v t */
            if (lua_isnil(L, -1))
                fail(c, t.loc, "cannot call this procedure like a function");
            lua_replace(L, -3);
            lua_replace(L, -3);
            return Mut_Var;
        }
        lua_getfield(L, -1, "#name"); /* cont d n */
        lua_rawget(L, -3);            /* cont d v */
        lua_getfield(L, -2, "#type"); /* cont d v t */
        lua_replace(L, -3);
        lua_replace(L, -3);
        return mut;
    }
    case Tok_Lpar:
        next(c);
        parseExpression(c, s, expected); /* v t */
        if (peekIs(c, Tok_Question)) {
            TNToken q = next(c), colon;
            int wasInactive = c->inactive, cond;
            if (baseOf(L, -1) != TN_BOOLEAN)
                fail(c, q.loc, "expecting a boolean expression left of '?'");
            cond = lua_toboolean(L, -2);
            lua_pop(L, 2);
            c->inactive = wasInactive || !cond;
            parseExpression(c, s, expected); /* a at */
            c->inactive = wasInactive;
            colon = next(c);
            if (colon.tok != Tok_Colon)
                fail(c, colon.loc, "expecting ':'");
            c->inactive = wasInactive || cond;
            parseExpression(c, s, expected); /* a at b bt */
            c->inactive = wasInactive;
            if (!tn_sameType(L, -3, -1))
                fail(c, colon.loc, "expression left and right of ':' must be of same type");
            if (cond)
                lua_pop(L, 2);
            else {
                lua_replace(L, -3);
                lua_replace(L, -3);
            }
        }
        t = next(c);
        if (t.tok != Tok_Rpar)
            fail(c, t.loc, "expecting ')' here");
        return Mut_Fresh;
    case Tok_Lbrack:
    case Tok_EmptyList:
        parseListLiteral(c, s, expected);
        return Mut_Fresh;
    case Tok_Bang:
    case Tok_Plus:
    case Tok_Minus:
        next(c);
        parseFactor(c, s, 0); /* v t */
        if (t.tok == Tok_Bang) {
            if (baseOf(L, -1) != TN_BOOLEAN)
                fail(c, t.loc, "unary operator only applicable to boolean types");
            lua_pushboolean(L, !lua_toboolean(L, -2));
            lua_replace(L, -3);
        } else {
            int b = baseOf(L, -1);
            if (b != TN_INTEGER && b != TN_REAL)
                fail(c, t.loc, "unary operator only applicable to integer or real types");
            if (t.tok == Tok_Minus) {
                lua_pushnumber(L, -lua_tonumber(L, -2));
                lua_replace(L, -3);
            }
        }
        return Mut_Fresh;
    default:
        next(c);
        fail(c, t.loc, "unexpected token %s: %s", "in factor", tn_tokenName(t.tok));
    }
    return Mut_Fresh;
}

static int parseFactor(TNParseContext *c, TNScope *s, int expected)
{
    int mut;
    enterNested(c, peek(c).loc);
    mut = parseFactorBody(c, s, expected);
    c->nesting--;
    return mut;
}

static int parseTerm(TNParseContext *c, TNScope *s, int expected)
{
    int mut = parseFactor(c, s, expected);
    for (;;) {
        TNToken op = peek(c);
        if (op.tok != Tok_Star && op.tok != Tok_Slash && op.tok != Tok_Percent && op.tok != Tok_AndAnd)
            return mut;
        next(c);
        parseFactor(c, s, expected);
        mulOp(c, op.tok, op.loc);
        mut = Mut_Fresh;
    }
}

static int parseSimpleExpression(TNParseContext *c, TNScope *s, int expected)
{
    int mut = parseTerm(c, s, expected);
    for (;;) {
        TNToken op = peek(c);
        if (op.tok != Tok_Plus && op.tok != Tok_Minus && op.tok != Tok_OrOr)
            return mut;
        next(c);
        parseTerm(c, s, expected);
        addOp(c, op.tok, op.loc);
        mut = Mut_Fresh;
    }
}

/* expression: simple expression [relation simple expression]. Leaves value
   and type; returns the mutability class. */
static int parseExpression(TNParseContext *c, TNScope *s, int expected)
{
    makeRoom(c);
    TNToken op;
    int mut;
    if (expected)
        expected = tn_absIndex(c->L, expected);
    mut = parseSimpleExpression(c, s, expected);
    op = peek(c);
    switch (op.tok) {
    case Tok_Equal:
    case Tok_NotEqual:
    case Tok_Less:
    case Tok_LessEqual:
    case Tok_Greater:
    case Tok_GreaterEqual:
    case Tok_In:
        next(c);
        parseSimpleExpression(c, s, 0);
        relation(c, op.tok, op.loc);
        return Mut_Fresh;
    default:
        return mut;
    }
}

/* ---------------------------------------------------------------- statements */

/* type: designator ["[]"]; pushes the type table. */
static void parseType(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    TNToken t = peek(c);
    int kind;
    parseDesignator(c, s); /* cont d */
    lua_remove(L, -2);     /* d */
    kind = kindOf(L, -1);
    if (kind != TN_BaseType && kind != TN_ClassDecl && kind != TN_EnumDecl)
        fail(c, t.loc, "expecting a type");
    if (peekIs(c, Tok_EmptyList)) {
        next(c);
        lua_newtable(L); /* e lt */
        lua_pushinteger(L, TN_ListType);
        lua_setfield(L, -2, "#kind");
        lua_insert(L, -2);            /* lt e */
        lua_setfield(L, -2, "#type"); /* lt */
    }
}

static void pushNewBlock(TNParseContext *c, TNScope *s, TNScope *block, uint32_t loc, int thisIdx)
{
    lua_State *L = c->L;
    int b;
    lua_newtable(L); /* b */
    b = lua_gettop(L);
    lua_pushinteger(L, TN_BlockDef);
    lua_setfield(L, b, "#kind");
    lua_pushvalue(L, s->table);
    lua_setfield(L, b, "#up");
    if (thisIdx) {
        lua_pushvalue(L, thisIdx);
        lua_setfield(L, b, "#this");
    }
    lua_newtable(L); /* b inst */
    lua_pushvalue(L, b);
    lua_setmetatable(L, -2);
    lua_setfield(L, b, "#inst");
    setLocation(c, b, loc);
    block->table = b;
    block->n = 0;
    block->up = s;
}

enum { End_Brace, End_Keyword };

/* block body: statements up to "}" (consumed) or before "else", "elsif", "end". */
static void parseBlockBody(TNParseContext *c, TNScope *block, int endKind, uint32_t openLoc)
{
    lua_State *L = c->L;
    for (;;) {
        TNToken t = peek(c);
        if (t.tok == Tok_Eof)
            fail(c, openLoc, "non-terminated block");
        if (endKind == End_Brace && t.tok == Tok_Rbrace) {
            next(c);
        } else if (endKind == End_Keyword
                   && (t.tok == Tok_Else || t.tok == Tok_Elsif || t.tok == Tok_End)) {
        } else {
            parseStatement(c, block, 0, 0);
            continue;
        }
        if (c->locInfo) {
            lua_pushinteger(L, ROW(t.loc));
            lua_setfield(L, block->table, "#endrow");
            lua_pushinteger(L, COL(t.loc));
            lua_setfield(L, block->table, "#endcol");
        }
        return;
    }
}

/* Parses one branch body as a block; the block is appended to the if statement. */
static void parseBranch(TNParseContext *c, TNScope *s, int ifStat, int endKind, uint32_t openLoc)
{
    lua_State *L = c->L;
    TNScope block;
    pushNewBlock(c, s, &block, openLoc, 0); /* b */
    if (ifStat) {
        lua_pushvalue(L, ifStat);
        lua_setfield(L, block.table, "#owner");
        lua_pushvalue(L, block.table);
        lua_rawseti(L, ifStat, (int)lua_objlen(L, ifStat) + 1);
    }
    parseBlockBody(c, &block, endKind, openLoc);
    lua_pop(L, 1);
}

/* Evaluates a branch condition; returns its value. */
static int parseCondition(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    TNToken t = peek(c);
    int v;
    parseExpression(c, s, 0);
    if (baseOf(L, -1) != TN_BOOLEAN)
        fail(c, t.loc, "expecting a boolean if expression");
    v = lua_toboolean(L, -2);
    lua_pop(L, 2);
    return v;
}

static int newIfStat(TNParseContext *c, TNScope *s, uint32_t loc)
{
    lua_State *L = c->L;
    int ifStat;
    if (!c->fullAst)
        return 0;
    lua_newtable(L); /* if */
    ifStat = lua_gettop(L);
    lua_pushinteger(L, TN_IfStat);
    lua_setfield(L, ifStat, "#kind");
    lua_pushvalue(L, s->table);
    lua_setfield(L, ifStat, "#owner");
    setLocation(c, ifStat, loc);
    return ifStat;
}

/* if statement, both the keyword and the brace form. */
static void parseIf(TNParseContext *c, TNScope *s, int appendToScope)
{
    lua_State *L = c->L;
    TNToken ifTok = next(c), t;
    int wasInactive = c->inactive, taken = 0, cond;
    int ifStat;
    enterNested(c, ifTok.loc);
    ifStat = newIfStat(c, s, ifTok.loc);
    if (ifStat && appendToScope) {
        lua_pushvalue(L, ifStat);
        lua_rawseti(L, s->table, ++s->n);
    }
    c->inactive = wasInactive;
    cond = parseCondition(c, s);
    t = next(c);
    if (t.tok == Tok_Then) {
        for (;;) {
            c->inactive = wasInactive || taken || !cond;
            taken = taken || cond;
            parseBranch(c, s, ifStat, End_Keyword, t.loc);
            c->inactive = wasInactive;
            t = next(c);
            if (t.tok == Tok_Elsif) {
                c->inactive = wasInactive || taken;
                cond = parseCondition(c, s);
                c->inactive = wasInactive;
                t = next(c);
                if (t.tok != Tok_Then)
                    fail(c, t.loc, "expecting 'then'");
                continue;
            }
            if (t.tok == Tok_Else) {
                c->inactive = wasInactive || taken;
                parseBranch(c, s, ifStat, End_Keyword, t.loc);
                c->inactive = wasInactive;
                t = next(c);
            }
            if (t.tok != Tok_End)
                fail(c, t.loc, "expecting 'end'");
            break;
        }
    } else if (t.tok == Tok_Lbrace) {
        c->inactive = wasInactive || !cond;
        parseBranch(c, s, ifStat, End_Brace, t.loc);
        c->inactive = wasInactive;
        if (peekIs(c, Tok_Else)) {
            next(c);
            t = peek(c);
            c->inactive = wasInactive || cond;
            if (t.tok == Tok_If) {
                int before = lua_gettop(L);
                parseIf(c, s, 0);
                if (ifStat && lua_gettop(L) > before) {
                    lua_setfield(L, ifStat, "#else");
                }
            } else if (t.tok == Tok_Lbrace) {
                next(c);
                parseBranch(c, s, ifStat, End_Brace, t.loc);
            } else {
                fail(c, t.loc, "expecting '{'");
            }
            c->inactive = wasInactive;
        }
    } else {
        fail(c, t.loc, "expecting '{'");
    }
    c->inactive = wasInactive;
    c->nesting--;
    /* a nested "else if" leaves its statement for the caller */
    if (ifStat && appendToScope)
        lua_pop(L, 1);
}

static int isImmutableRef(int mut)
{
    return mut == Mut_Immutable || mut == Mut_Field;
}

/* assignment: designator ("=" | ":=" | "+=" | "-=" | "*=") expression; the
   designator's container and declaration are on the stack. */
static void parseAssignment(TNParseContext *c, TNScope *s, int targetMut)
{
    lua_State *L = c->L;
    TNToken op = next(c);
    int cont = lua_gettop(L) - 1, decl = cont + 1, type, val, vt, comb, vmut, base, assign;
    assign = op.tok == Tok_Assign || op.tok == Tok_ColonEqual;
    if (!assign && op.tok != Tok_PlusEqual && op.tok != Tok_MinusEqual && op.tok != Tok_StarEqual)
        fail(c, op.loc, "expecting '=', '+=', '-=' or '*='");
    lua_getfield(L, decl, "#type"); /* cont d t */
    type = lua_gettop(L);
    vmut = parseExpression(c, s, type); /* cont d t v vt */
    /* only variables and fields hold values; a module or type is never a target */
    if (kindOf(L, decl) != TN_VarDecl && kindOf(L, decl) != TN_FieldDecl)
        fail(c, op.loc, "left and right side are not assignment compatible");
    val = type + 1;
    vt = type + 2;
    comb = combination(L, type, type, val, vt, 1);
    if (comb == Comb_ElemList)
        comb = Comb_None;
    if (comb == Comb_None && !fits(L, type, val, vt))
        fail(c, op.loc, "left and right side are not assignment compatible");
    if (comb == Comb_ListElem && assign)
        fail(c, op.loc, "cannot assign an element to a list; use += instead");
    if (assign && (kindOf(L, type) == TN_ListType || kindOf(L, type) == TN_ClassDecl)) {
        if (targetMut == Mut_Field && vmut == Mut_Immutable)
            fail(c, op.loc, "cannot assign immutable object to field; use += instead");
        if (targetMut == Mut_Var && isImmutableRef(vmut))
            fail(c, op.loc, "cannot assign immutable object to var");
    }
    base = baseOf(L, type);
    if (c->inactive) {
        if (comb == Comb_None && !assign) {
            int ok = op.tok == Tok_PlusEqual
                         ? (base == TN_INTEGER || base == TN_REAL || base == TN_STRING || base == TN_PATH)
                         : (base == TN_INTEGER || base == TN_REAL);
            if (!ok)
                fail(c, op.loc, "operator is not applicable to given operand type");
        }
        lua_settop(L, cont - 1);
        return;
    }
    lua_getfield(L, decl, "#name"); /* ... n */
    if (assign) {
        lua_pushvalue(L, val);
        lua_rawset(L, cont);
        lua_settop(L, cont - 1);
        return;
    }
    lua_pushvalue(L, -1);
    lua_rawget(L, cont); /* ... n cur */
    {
        int cur = lua_gettop(L);
        if (comb != Comb_None) {
            int elem = comb == Comb_ListElem;
            if (op.tok == Tok_PlusEqual)
                appendTo(L, cur, val, elem);
            else if (op.tok == Tok_MinusEqual)
                filterInPlace(L, cur, val, elem, 0);
            else if (!elem)
                filterInPlace(L, cur, val, 0, 1);
            else if (!listContains(L, cur, val))
                appendTo(L, cur, val, 1);
            lua_settop(L, cont - 1);
            return;
        }
        if (base == TN_INTEGER || base == TN_REAL) {
            double a = lua_tonumber(L, cur), b = lua_tonumber(L, val);
            if (base == TN_INTEGER) {
                a = (double)truncInt(c, a, op.loc);
                b = (double)truncInt(c, b, op.loc);
            }
            lua_pushnumber(L, op.tok == Tok_PlusEqual ? a + b : op.tok == Tok_MinusEqual ? a - b : a * b);
        } else if (op.tok == Tok_PlusEqual && base == TN_STRING) {
            concatStrings(L, cur, val);
        } else if (op.tok == Tok_PlusEqual && base == TN_PATH) {
            pathJoin(c, cur, val, op.loc);
        } else {
            fail(c, op.loc, "operator is not applicable to given operand type");
        }
        lua_pushvalue(L, cur - 1); /* ... n cur r n */
        lua_insert(L, -2);          /* ... n cur n r */
        lua_rawset(L, cont);
    }
    lua_settop(L, cont - 1);
}

/* Pushes the qualified parameter name of name in the current module; *visible
   tells whether every enclosing submodule declaration is marked "*". */
static void pushQualifiedParam(TNParseContext *c, TNToken name, int *visible)
{
    lua_State *L = c->L;
    int base = lua_gettop(L) + 1, parts = 0;
    *visible = 1;
    lua_pushvalue(L, TN_NewModule); /* m */
    for (;;) {
        luaL_checkstack(L, 4, "nesting too deep");
        lua_getfield(L, -1, "^"); /* m up */
        if (lua_isnil(L, -1)) {
            lua_pop(L, 2);
            break;
        }
        lua_getfield(L, -2, "#visi"); /* m up visi */
        if (lua_tointeger(L, -1) != TN_PublicVisible)
            *visible = 0;
        lua_pop(L, 1);
        lua_getfield(L, -2, "#name"); /* m up n */
        lua_pushliteral(L, ".");      /* m up n . */
        lua_concat(L, 2);             /* m up n. */
        lua_insert(L, base);          /* n. m up */
        lua_remove(L, -2);            /* n. up */
        parts++;
    }
    pushTokText(L, name);
    lua_concat(L, parts + 1);
}

static void initFields(lua_State *L, int cls, int inst)
{
    int i, n = (int)lua_objlen(L, cls);
    for (i = 1; i <= n; i++) {
        lua_rawgeti(L, cls, i);        /* f */
        lua_getfield(L, -1, "#name");  /* f n */
        lua_getfield(L, -2, "#type");  /* f n t */
        switch (kindOf(L, -1)) {
        case TN_ListType:
            lua_newtable(L);
            break;
        case TN_EnumDecl:
            lua_getfield(L, -1, "#default");
            break;
        default:
            switch (baseOf(L, -1)) {
            case TN_BOOLEAN: lua_pushboolean(L, 0); break;
            case TN_INTEGER:
            case TN_REAL: lua_pushnumber(L, 0); break;
            case TN_PATH: lua_pushliteral(L, "."); break;
            default: lua_pushliteral(L, ""); break;
            }
        }
        lua_remove(L, -2);   /* f n v */
        lua_rawset(L, inst); /* f */
        lua_pop(L, 1);
    }
}

/* variable declaration: ("var" | "let" | "param") name [mark] [":" type]
   ("=" expression | constructor) */
static void parseVarDecl(TNParseContext *c, TNScope *s, int moduleLevel)
{
    lua_State *L = c->L;
    int top = lua_gettop(L);
    TNToken kw = next(c), t;
    TNName name;
    int rw = kw.tok == Tok_Var ? TN_Var : kw.tok == Tok_Let ? TN_Let : TN_Param;
    int decl;
    parseName(c, s, &name);
    if (rw == TN_Param) {
        if (name.visi)
            fail(c, name.markLoc, "visibility cannot be set for parameters (assumed to be public)");
        if (!moduleLevel)
            fail(c, name.tok.loc, "parameters are only supported on module level");
        name.visi = TN_PublicVisible;
    }
    decl = newDecl(c, TN_VarDecl, name.tok.loc);
    lua_pushinteger(L, rw);
    lua_setfield(L, decl, "#rw");
    if (peekIs(c, Tok_Colon)) {
        next(c);
        parseType(c, s);
        lua_setfield(L, decl, "#type");
    }
    addToScope(c, s, decl, &name);
    lua_getfield(L, decl, "#type"); /* d t */
    t = next(c);
    if (t.tok == Tok_Assign || t.tok == Tok_ColonEqual) {
        int type = decl + 1, vmut, kind;
        TNToken e = peek(c);
        vmut = parseExpression(c, s, lua_isnil(L, type) ? 0 : type); /* d t v vt */
        if (lua_isnil(L, type)) {
            if (lua_isnil(L, -1))
                fail(c, e.loc, "type of the right hand expression cannot be infered");
            lua_pushvalue(L, -1);
            lua_setfield(L, decl, "#type");
        } else if (!fits(L, type, -2, -1)) {
            fail(c, e.loc, "type of the right hand expression is not compatible");
        }
        kind = kindOf(L, -1);
        if (kind == TN_ListType || kind == TN_ClassDecl) {
            if (rw == TN_Param)
                fail(c, e.loc, "parameter can only be of basic type");
            if (rw == TN_Var && isImmutableRef(vmut))
                fail(c, e.loc, "cannot assign immutable object to var");
        }
        if (name.visi == TN_PublicDefault && kind != TN_ClassDecl)
            fail(c, name.markLoc, "'!' is not applicable here");
        lua_getfield(L, s->table, "#inst"); /* d t v vt inst */
        pushTokText(L, name.tok);
        lua_pushvalue(L, -4);
        lua_rawset(L, -3);
        if (rw == TN_Param) {
            int visible, rc;
            lua_getfield(L, decl, "#type"); /* ... inst dt */
            pushQualifiedParam(c, name.tok, &visible); /* ... inst dt qn */
            rc = tn_convertParam(L, c->builtins, c->params, lua_gettop(L), visible, lua_gettop(L) - 1);
            if (rc != 0)
                fail(c, name.tok.loc, "%s", lua_tostring(L, -1));
            if (!lua_isnil(L, -1)) {
                pushTokText(L, name.tok);
                lua_insert(L, -2);
                lua_rawset(L, -5);
            }
        }
    } else if (t.tok == Tok_Lbrace || t.tok == Tok_Begin) {
        TNScope block;
        int inst;
        if (lua_isnil(L, decl + 1))
            fail(c, t.loc, "class instance variables require an explicit type");
        if (kindOf(L, decl + 1) != TN_ClassDecl)
            fail(c, t.loc, "constructors are only supported for class instances");
        if (!moduleLevel)
            fail(c, t.loc, "class instance variables only supported on module level");
        if (rw == TN_Param)
            fail(c, t.loc, "parameter can only be of basic type");
        lua_newtable(L); /* d t inst */
        inst = lua_gettop(L);
        lua_pushvalue(L, decl + 1);
        lua_setmetatable(L, inst);
        lua_pushvalue(L, decl);
        lua_setfield(L, inst, "#decl");
        lua_pushvalue(L, inst);
        lua_setfield(L, decl, "#inst");
        lua_getfield(L, s->table, "#inst");
        pushTokText(L, name.tok);
        lua_pushvalue(L, inst);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        initFields(L, decl + 1, inst);
        pushNewBlock(c, s, &block, t.loc, inst); /* d t inst b */
        if (c->fullAst) {
            lua_pushvalue(L, decl);
            lua_setfield(L, block.table, "#owner");
            lua_pushvalue(L, block.table);
            lua_setfield(L, decl, "#ctr");
        }
        if (t.tok == Tok_Lbrace) {
            parseBlockBody(c, &block, End_Brace, t.loc);
        } else {
            TNToken e;
            parseBlockBody(c, &block, End_Keyword, t.loc);
            e = next(c);
            if (e.tok != Tok_End)
                fail(c, e.loc, "expecting 'end'");
        }
    } else {
        fail(c, t.loc, "expecting '{' or '='");
    }
    lua_settop(L, top);
}

/* enumeration: "(" symbol {[","] symbol} ")" into the declaration at decl */
static void parseEnum(TNParseContext *c, int decl)
{
    lua_State *L = c->L;
    int n = 0;
    next(c);
    for (;;) {
        TNToken t = next(c);
        if (t.tok == Tok_Comma)
            continue;
        if (t.tok == Tok_Rpar) {
            if (n == 0)
                fail(c, t.loc, "enum type cannot be empty");
            return;
        }
        if (t.tok == Tok_Eof)
            fail(c, t.loc, "non-terminated enum type declaration");
        if (t.tok != Tok_Symbol)
            fail(c, t.loc, "expecting a symbol or ')'");
        lua_pushlstring(L, t.val + 1, t.len - 1); /* s */
        lua_pushvalue(L, -1);
        lua_rawget(L, decl);
        if (!lua_isnil(L, -1))
            fail(c, t.loc, "duplicate field name");
        lua_pop(L, 1);
        if (n == 0) {
            lua_pushvalue(L, -1);
            lua_setfield(L, decl, "#default");
        }
        lua_pushinteger(L, ++n);
        lua_rawset(L, decl);
    }
}

/* class: "class" ["(" designator ")"] ("{" fields "}" | fields "end") */
static void parseClass(TNParseContext *c, TNScope *s, int decl)
{
    lua_State *L = c->L;
    TNToken t;
    int n = 0, brace;
    next(c);
    if (peekIs(c, Tok_Lpar)) {
        int i, m;
        next(c);
        t = peek(c);
        parseDesignator(c, s); /* cont super */
        if (kindOf(L, -1) != TN_ClassDecl)
            fail(c, t.loc, "invalid superclass");
        t = next(c);
        if (t.tok != Tok_Rpar)
            fail(c, t.loc, "expecting ')'");
        m = (int)lua_objlen(L, -1);
        for (i = 1; i <= m; i++) {
            lua_rawgeti(L, -1, i);        /* cont super f */
            lua_getfield(L, -1, "#name"); /* cont super f n */
            lua_pushvalue(L, -2);
            lua_rawset(L, decl);
            lua_rawseti(L, decl, ++n);
        }
        lua_setfield(L, decl, "#super");
        lua_pop(L, 1);
    }
    brace = peekIs(c, Tok_Lbrace);
    if (brace)
        next(c);
    for (;;) {
        int f;
        t = peek(c);
        if (t.tok == Tok_Eof)
            fail(c, t.loc, "non-terminated class declaration");
        if (brace && t.tok == Tok_Rbrace) {
            next(c);
            return;
        }
        if (!brace && (t.tok == Tok_End || t.tok == Tok_Else || t.tok == Tok_Elsif)) {
            next(c);
            return;
        }
        next(c);
        if (t.tok != Tok_Ident)
            fail(c, t.loc, "expecting identifier");
        pushTokText(L, t);
        lua_rawget(L, decl);
        if (!lua_isnil(L, -1))
            fail(c, t.loc, "duplicate field name");
        lua_pop(L, 1);
        expect(c, Tok_Colon, "expecting ':'");
        lua_newtable(L); /* f */
        f = lua_gettop(L);
        lua_pushinteger(L, TN_FieldDecl);
        lua_setfield(L, f, "#kind");
        setLocation(c, f, t.loc);
        pushTokText(L, t);
        lua_setfield(L, f, "#name");
        lua_pushvalue(L, decl);
        lua_setfield(L, f, "#owner");
        {
            TNToken tt = peek(c);
            parseType(c, s); /* f type */
            if (kindOf(L, -1) == TN_ClassDecl)
                fail(c, tt.loc, "fields cannot be of class type; use a list instead");
        }
        lua_setfield(L, f, "#type");
        pushTokText(L, t);
        lua_pushvalue(L, f);
        lua_rawset(L, decl);
        lua_rawseti(L, decl, ++n);
        if (peekIs(c, Tok_Semicolon))
            next(c);
    }
}

/* type declaration: "type" name [mark] "=" (enumeration | class) */
static void parseTypeDecl(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), decl;
    TNName name;
    TNToken t;
    next(c);
    parseName(c, s, &name);
    if (name.visi == TN_PublicDefault)
        fail(c, name.markLoc, "'!' is not applicable here");
    expect(c, Tok_Assign, "expecting '='");
    t = peek(c);
    if (t.tok != Tok_Lpar && t.tok != Tok_Class)
        fail(c, t.loc, "invalid type declaration");
    decl = newDecl(c, t.tok == Tok_Lpar ? TN_EnumDecl : TN_ClassDecl, name.tok.loc);
    addToScope(c, s, decl, &name);
    if (t.tok == Tok_Lpar)
        parseEnum(c, decl);
    else
        parseClass(c, s, decl);
    lua_settop(L, top);
}

/* ---------------------------------------------------------------- submodules */

/* Joins the path at rel to the current module's directory; fails with msg. */
static void pushJoinedToDir(TNParseContext *c, int rel, uint32_t loc, const char *msg)
{
    lua_State *L = c->L;
    rel = tn_absIndex(L, rel);
    lua_pushstring(L, c->dir); /* dir */
    if (tn_addPath(L, -1, rel) != 0)
        fail(c, loc, msg);
    lua_remove(L, -2); /* p */
}

/* module arguments: "(" {name [("=" | ":=") expression] [","]} ")" */
static void parseModuleArgs(TNParseContext *c, TNScope *s, TNToken subName)
{
    lua_State *L = c->L;
    int visible;
    next(c);
    for (;;) {
        TNToken t = next(c);
        const char *key;
        if (t.tok == Tok_Rpar)
            return;
        if (t.tok == Tok_Comma)
            continue;
        if (t.tok == Tok_Eof)
            fail(c, t.loc, "non-terminated module parameter list");
        if (t.tok != Tok_Ident)
            fail(c, t.loc, "expexting an identifier");
        if (peekIs(c, Tok_Assign) || peekIs(c, Tok_ColonEqual)) {
            TNToken e;
            next(c);
            e = peek(c);
            parseExpression(c, s, 0); /* v t */
            if (kindOf(L, -1) != TN_BaseType)
                fail(c, e.loc, "parameter value must be of basic type");
            lua_pop(L, 1);
            if (lua_isboolean(L, -1)) {
                lua_pushstring(L, lua_toboolean(L, -1) ? "true" : "false");
                lua_remove(L, -2);
            } else {
                lua_pushstring(L, lua_tostring(L, -1));
                lua_remove(L, -2);
            }
        } else {
            lua_pushliteral(L, "true"); /* text */
        }
        pushQualifiedParam(c, subName, &visible); /* text q */
        lua_pushliteral(L, ".");
        pushTokText(L, t);
        lua_concat(L, 3); /* text key */
        key = lua_tostring(L, -1);
        lua_pushvalue(L, -1);
        lua_rawget(L, c->params); /* text key old */
        if (!lua_isnil(L, -1)) {
            logAt(c, TN_Warning, tn_stackedSourceName(c->lex), t.loc,
                  "parameter %s is overridden by outer value", key);
            lua_pop(L, 3);
            continue;
        }
        lua_pop(L, 1);
        lua_createtable(L, 1, 0); /* text key list */
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, 1);
        lua_rawset(L, c->params); /* text */
        lua_pop(L, 1);
    }
}

/* submodule declaration: ("subdir" | "submod" | "submodule") name [mark]
   [("=" | ":=") (path | name)] ["else" path] ["(" module arguments ")"] */
static void parseSubmodule(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), sub, dirText, alt = 0, quoted = 0, isPath = 0, up;
    TNToken kw = next(c), dirTok;
    TNName name;
    lua_getfield(L, TN_NewModule, "#dummy");
    if (lua_toboolean(L, -1)) {
        logAt(c, TN_Error, c->file, peek(c).loc, "submod declarations not allowed here");
        raise(c);
    }
    lua_pop(L, 1);
    parseName(c, s, &name);
    if (name.visi == TN_PublicDefault)
        fail(c, name.markLoc, "'!' is not applicable here");
    dirTok = name.tok;
    if (peekIs(c, Tok_Assign) || peekIs(c, Tok_ColonEqual)) {
        next(c);
        dirTok = next(c);
        if (dirTok.tok != Tok_Path && dirTok.tok != Tok_Ident)
            fail(c, dirTok.loc, "expecting a path or an ident");
        isPath = dirTok.tok == Tok_Path;
    }
    quoted = isPath && dirTok.val[0] == '\'';
    if (quoted)
        pushUnquoted(L, dirTok);
    else
        pushTokText(L, dirTok);
    dirText = lua_gettop(L);
    if (kw.tok == Tok_Subdir && isPath) {
        const char *d = lua_tostring(L, dirText);
        if ((d[0] == '/' && d[1] == '/') || (d[0] == '.' && d[1] == '.') || strcmp(d, ".") == 0)
            fail(c, dirTok.loc, "this path is not supported here");
        if (d[0] == '.' && d[1] == '/')
            d += 2;
        if (strchr(d, '/'))
            fail(c, dirTok.loc, "expecting an immediate subdirectory");
        lua_pushstring(L, d);
        lua_replace(L, dirText);
        isPath = 0;
    }
    if (peekIs(c, Tok_Else)) {
        TNToken p;
        next(c);
        p = next(c);
        if (p.tok != Tok_Path)
            fail(c, p.loc, "expecting a path after 'else'");
        if (p.val[0] == '\'') {
            const char *a = pushUnquoted(L, p); /* a */
            if (!(a[0] == '/' && a[1] == '/') && a[0] != '.') {
                lua_pushstring(L, c->dir);
                lua_pushliteral(L, "/");
                lua_pushvalue(L, -3);
                lua_concat(L, 3);
                lua_remove(L, -2);
            } else if (a[0] == '.') {
                pushJoinedToDir(c, -1, p.loc, "cannot convert this path (1)");
                lua_remove(L, -2);
            }
        } else {
            pushTokText(L, p);
            if (firstChar(L, -1) == '.') {
                pushJoinedToDir(c, -1, p.loc, "cannot convert this path (1)");
                lua_remove(L, -2);
            }
        }
        alt = lua_gettop(L);
        addPathRef(c, alt, p.loc);
    }
    if (peekIs(c, Tok_Lpar))
        parseModuleArgs(c, s, name.tok);

    lua_newtable(L); /* sub */
    sub = lua_gettop(L);
    lua_pushinteger(L, TN_ModuleDef);
    lua_setfield(L, sub, "#kind");
    lua_pushvalue(L, TN_NewModule);
    lua_setfield(L, sub, "^");
    addToScope(c, s, sub, &name);
    lua_getfield(L, TN_NewModule, "#rdir");
    lua_pushliteral(L, "/");
    pushTokText(L, name.tok);
    lua_concat(L, 3);
    lua_setfield(L, sub, "#rdir");
    pushTokText(L, name.tok);
    lua_setfield(L, sub, "#dirname");
    lua_pushinteger(L, ROW(name.tok.loc));
    lua_setfield(L, sub, "#row");
    lua_pushinteger(L, COL(name.tok.loc));
    lua_setfield(L, sub, "#col");
    if (alt) {
        lua_pushvalue(L, alt);
        lua_setfield(L, sub, "#altmod");
    }

    /* the absolute directory */
    {
        const char *d = lua_tostring(L, dirText);
        if (d[0] == '/' && d[1] == '/') {
            lua_pushvalue(L, dirText);
        } else if (d[0] == '.') {
            pushJoinedToDir(c, dirText, dirTok.loc, "cannot convert this path (4)");
        } else {
            lua_pushstring(L, c->dir);
            lua_pushliteral(L, "/");
            lua_pushvalue(L, dirText);
            lua_concat(L, 3);
        }
    }
    up = lua_gettop(L); /* absdir */
    /* relative to the root module's directory */
    lua_pushvalue(L, TN_NewModule); /* absdir m */
    for (;;) {
        lua_getfield(L, -1, "#dir"); /* absdir m dir */
        if (lua_rawequal(L, -1, up))
            fail(c, dirTok.loc, "path points to the same directory as current or outer module");
        lua_getfield(L, -2, "^"); /* absdir m dir up */
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        lua_replace(L, -3); /* absdir up dir */
        lua_pop(L, 1);
    }
    /* absdir root rootdir */
    if (tn_relativePath(lua_tostring(L, -1), lua_tostring(L, up)) != 0)
        fail(c, dirTok.loc, "error creating relative file system path");
    lua_pushstring(L, tn_normalizedPath());
    lua_setfield(L, sub, "#fsrdir");
    lua_pop(L, 2); /* absdir */

    lua_pushcfunction(L, tn_parseModule);
    lua_pushvalue(L, up);
    lua_pushvalue(L, sub);
    lua_pushvalue(L, c->params);
    lua_call(L, 3, 1); /* absdir sub' */
    lua_getfield(L, s->table, "#inst");
    pushTokText(L, name.tok);
    lua_getfield(L, sub, "#inst");
    lua_rawset(L, -3);
    lua_settop(L, top);
}

/* ---------------------------------------------------------------- macros */

/* macro definition: "define" name [mark] ["(" names ")"] "{" tokens "}" */
static void parseMacroDef(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), decl, n = 0, depth = 1;
    unsigned int text;
    TNName name;
    TNToken open, t;
    next(c);
    parseName(c, s, &name);
    decl = newDecl(c, TN_MacroDef, name.tok.loc);
    lua_pushstring(L, c->label);
    lua_setfield(L, decl, "#source");
    addToScope(c, s, decl, &name);
    if (peekIs(c, Tok_Lpar)) {
        next(c);
        for (;;) {
            t = next(c);
            if (t.tok == Tok_Rpar)
                break;
            if (t.tok == Tok_Comma)
                continue;
            if (t.tok == Tok_Eof)
                fail(c, t.loc, "non-terminated argument list");
            if (t.tok != Tok_Ident)
                fail(c, t.loc, "expecting an identifier or ')'");
            pushTokText(L, t);
            lua_rawget(L, decl);
            if (!lua_isnil(L, -1))
                fail(c, t.loc, "duplicate argument name");
            lua_pop(L, 1);
            pushTokText(L, t);
            lua_rawseti(L, decl, ++n);
            pushTokText(L, t);
            lua_pushinteger(L, n);
            lua_rawset(L, decl);
        }
    }
    open = next(c);
    if (open.tok != Tok_Lbrace)
        fail(c, open.loc, "expecting '{'");
    lua_pushinteger(L, ROW(open.loc));
    lua_setfield(L, decl, "#brow");
    lua_pushinteger(L, COL(open.loc));
    lua_setfield(L, decl, "#bcol");
    /* the body is kept as source text: all of it must come from the text of
       its "{", not from an argument or the text around an expanded macro */
    text = tn_stackedLastText(c->lex);
    for (;;) {
        t = next(c);
        if (t.tok == Tok_Eof)
            fail(c, name.tok.loc, "non-terminated macro body");
        if (tn_stackedLastText(c->lex) != text)
            fail(c, t.loc, "unexpected token %s: %s", "in macro body", tn_tokenName(t.tok));
        if (t.tok == Tok_Lbrace)
            depth++;
        else if (t.tok == Tok_Rbrace && --depth == 0)
            break;
    }
    lua_pushlstring(L, open.val, (size_t)(t.val - open.val) + 1);
    lua_setfield(L, decl, "#code");
    lua_settop(L, top);
}

typedef struct TNMacroArgs {
    TNTokenNode **chains;
    int count;
    int capacity;
} TNMacroArgs;

static void freeMacroArgs(TNMacroArgs *a)
{
    int i;
    for (i = 0; i < a->count; i++)
        tn_freeTokenChain(a->chains[i]);
    free(a->chains);
    a->chains = 0;
    a->count = 0;
}

static TNTokenNode *newNode(TNToken t)
{
    TNTokenNode *n = (TNTokenNode *)malloc(sizeof(TNTokenNode));
    if (!n) {
        fprintf(stderr, "not enough memory to allocate token chain\n");
        exit(1);
    }
    n->token = t;
    n->next = 0;
    return n;
}

/* Ends the argument that starts at head: kept when it has tokens, else dropped. */
static void finishArg(TNMacroArgs *a, TNTokenNode *head)
{
    if (!head->next) {
        free(head);
        return;
    }
    if (a->count == a->capacity) {
        a->capacity = a->capacity ? a->capacity * 2 : 8;
        a->chains = (TNTokenNode **)realloc(a->chains, sizeof(TNTokenNode *) * (size_t)a->capacity);
        if (!a->chains) {
            fprintf(stderr, "not enough memory to allocate token chain\n");
            exit(1);
        }
    }
    a->chains[a->count++] = head;
}

static TNTokenNode *newHead(TNToken t)
{
    t.tok = Tok_Invalid;
    return newNode(t);
}

/* macro call: name "(" token chains ")"; the macro declaration is at decl. */
static void parseMacroCall(TNParseContext *c, TNScope *s, int decl, int moduleLevel)
{
    lua_State *L = c->L;
    TNMacroArgs args = { 0, 0, 0 };
    TNToken lpar, t;
    TNTokenNode *head, *tail;
    int depth = 0, i, formal;
    const char *code, *source;
    size_t codeLen;
    tn_stackedMarkCallSite(c->lex);
    lpar = next(c);
    head = tail = newHead(lpar);
    for (;;) {
        t = tn_stackedNextToken(c->lex); /* raw: the chains are freed before raising */
        if (t.tok == Tok_Eof || t.tok == Tok_Invalid) {
            freeMacroArgs(&args);
            tn_freeTokenChain(head);
            if (t.tok == Tok_Invalid)
                raise(c);
            fail(c, t.loc, "argument list not terminated");
        }
        if (t.tok == Tok_Comma) {
            finishArg(&args, head);
            head = tail = newHead(t);
            continue;
        }
        if (t.tok == Tok_Rpar && depth == 0) {
            finishArg(&args, head);
            break;
        }
        if (t.tok == Tok_Lpar)
            depth++;
        else if (t.tok == Tok_Rpar)
            depth--;
        tail->next = newNode(t);
        tail = tail->next;
    }
    formal = (int)lua_objlen(L, decl);
    if (args.count != formal) {
        freeMacroArgs(&args);
        fail(c, lpar.loc, "number of actual doesn't fit number of formal arguments");
    }
    if (c->inactive) {
        freeMacroArgs(&args);
        return;
    }
    lua_getfield(L, decl, "#code");   /* code */
    lua_getfield(L, decl, "#source"); /* code source */
    lua_getfield(L, decl, "#brow");   /* code source brow */
    lua_getfield(L, decl, "#bcol");   /* code source brow bcol */
    code = lua_tolstring(L, -4, &codeLen);
    source = lua_tostring(L, -3);
    /* both strings stay alive in the macro declaration */
    if (tn_stackedPushText(c->lex, code, (int)codeLen, source,
                           TN_LOC(lua_tointeger(L, -2), lua_tointeger(L, -1))) != 0) {
        freeMacroArgs(&args);
        raise(c);
    }
    lua_pop(L, 4);
    t = tn_stackedNextToken(c->lex);
    if (t.tok != Tok_Lbrace) {
        freeMacroArgs(&args);
        valid(c, t);
        fail(c, t.loc, "internal error");
    }
    for (i = 0; i < formal; i++) {
        lua_rawgeti(L, decl, i + 1); /* name */
        tn_stackedBind(c->lex, lua_tostring(L, -1), args.chains[i]);
        args.chains[i] = 0;
        lua_pop(L, 1);
    }
    free(args.chains);
    for (;;) {
        t = peek(c);
        if (t.tok == Tok_Rbrace || t.tok == Tok_Eof)
            break;
        parseStatement(c, s, moduleLevel, 1);
    }
    t = next(c);
    if (t.tok != Tok_Rbrace)
        fail(c, t.loc, "internal error");
}

/* ---------------------------------------------------------------- statement dispatch */

static void parseDesignatorStatement(TNParseContext *c, TNScope *s, int moduleLevel)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), mut;
    TNToken first = peek(c), t;
    mut = parseDesignator(c, s); /* cont d */
    t = peek(c);
    switch (t.tok) {
    case Tok_Lpar:
        if (kindOf(L, -1) == TN_MacroDef)
            parseMacroCall(c, s, lua_gettop(L), moduleLevel);
        else
            parseCall(c, s, first.loc);
        break;
    case Tok_Assign:
    case Tok_ColonEqual:
    case Tok_PlusEqual:
    case Tok_MinusEqual:
    case Tok_StarEqual:
        if (mut == Mut_Immutable)
            fail(c, first.loc, "cannot modify immutable object");
        parseAssignment(c, s, mut);
        break;
    default:
        fail(c, t.loc, "looks like an assignment or a call, but next token doesn't fit");
    }
    lua_settop(L, top);
}

static void parseStatement(TNParseContext *c, TNScope *s, int moduleLevel, int inMacro)
{
    makeRoom(c);
    TNToken t = peek(c);
    enterNested(c, t.loc);
    switch (t.tok) {
    case Tok_Subdir:
    case Tok_Submod:
    case Tok_Submodule:
        if (!moduleLevel)
            goto unexpected;
        parseSubmodule(c, s);
        break;
    case Tok_Define:
        if (!moduleLevel || inMacro)
            goto unexpected;
        parseMacroDef(c, s);
        break;
    case Tok_Dot:
    case Tok_Caret:
    case Tok_Ident:
        parseDesignatorStatement(c, s, moduleLevel);
        break;
    case Tok_If:
        parseIf(c, s, 1);
        break;
    case Tok_Var:
    case Tok_Let:
    case Tok_Param:
        parseVarDecl(c, s, moduleLevel);
        break;
    case Tok_Type:
        parseTypeDecl(c, s);
        break;
    default:
    unexpected:
        fail(c, t.loc, "unexpected token %s: %s", inMacro ? "in macro body" : "in block body",
             tn_tokenName(t.tok));
    }
    c->nesting--;
    if (peekIs(c, Tok_Semicolon))
        next(c);
}

/* ---------------------------------------------------------------- built-in procedures */

enum {
    Proc_Samelist = 1, Proc_Sameset, Proc_Toint, Proc_Toreal, Proc_Tostring, Proc_Topath,
    Proc_Error = 8, Proc_Warning, Proc_Message, Proc_Dump, Proc_Abspath, Proc_Relpath,
    Proc_Readstring, Proc_Trycompile, Proc_BuildDir, Proc_Modname, Proc_SetDefaults,
    Proc_CrossCompiling
};

#define ARGV(i) (base + 2 * (i))
#define ARGT(i) (base + 2 * (i) + 1)

static int isModuleArg(lua_State *L, int v, int t)
{
    int res;
    if (!lua_isnil(L, t) || !lua_istable(L, v) || !lua_getmetatable(L, v))
        return 0;
    res = kindOf(L, -1) == TN_ModuleDef;
    lua_pop(L, 1);
    return res;
}

/* Pushes field of the module whose instance table is at v. */
static void pushModuleField(lua_State *L, int v, const char *field)
{
    lua_getmetatable(L, v);
    lua_getfield(L, -1, field);
    lua_remove(L, -2);
}

static void pushBuiltinValue(TNParseContext *c, const char *name)
{
    lua_getfield(c->L, c->builtins, "#inst");
    lua_getfield(c->L, -1, name);
    lua_remove(c->L, -2);
}

static int isListOf(lua_State *L, int t, const char *baseName, int builtins)
{
    int res;
    if (kindOf(L, t) != TN_ListType)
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
        fail(c, loc, "expecting two arguments");
    if (kindOf(L, ARGT(0)) != TN_ListType || kindOf(L, ARGT(1)) != TN_ListType)
        fail(c, loc, "expecting two arguments of list type");
    if (!tn_sameType(L, ARGT(0), ARGT(1)))
        fail(c, loc, "expecting two arguments of same list type");
    la = (int)lua_objlen(L, ARGV(0));
    lb = (int)lua_objlen(L, ARGV(1));
    if (id == Proc_Samelist) {
        res = la == lb;
        tn_chargeSteps(L, la);
        for (i = 1; res && i <= la; i++) {
            lua_rawgeti(L, ARGV(0), i);
            lua_rawgeti(L, ARGV(1), i);
            res = lua_equal(L, -1, -2);
            lua_pop(L, 2);
        }
    } else {
        for (i = 1; res && i <= la; i++) {
            lua_rawgeti(L, ARGV(0), i);
            res = listContains(L, ARGV(1), lua_gettop(L));
            lua_pop(L, 1);
        }
    }
    lua_pushboolean(L, res);
    pushBuiltinType(c, "bool");
}

static void procMessage(TNParseContext *c, int base, int n, int id, uint32_t loc)
{
    lua_State *L = c->L;
    int i;
    if (n < 1)
        fail(c, loc, "expecting at least one argument");
    for (i = 0; i < n; i++)
        if (baseOf(L, ARGT(i)) != TN_STRING)
            fail(c, loc, "expecting one or more arguments of type string");
    if (c->inactive)
        return;
    if (!lua_checkstack(L, n))
        fail(c, loc, "too many arguments");
    for (i = 0; i < n; i++)
        lua_pushvalue(L, ARGV(i));
    lua_concat(L, n);
    if (id == Proc_Message)
        logAt(c, TN_Message, c->label, loc, "%s", lua_tostring(L, -1));
    else
        logAt(c, id == Proc_Error ? TN_Error : TN_Warning, c->msgFile, loc, "%s",
              lua_tostring(L, -1));
    if (id == Proc_Error)
        raise(c);
    lua_pop(L, 1);
}

static void procAbspath(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    if (n == 0) {
        lua_pushstring(L, c->dir);
    } else if (n == 1) {
        if (lua_isnil(L, ARGT(0)) && lua_istable(L, ARGV(0))) {
            if (!isModuleArg(L, ARGV(0), ARGT(0)))
                fail(c, loc, "invalid argument type");
            pushModuleField(L, ARGV(0), "#dir");
        } else {
            if (baseOf(L, ARGT(0)) != TN_PATH)
                fail(c, loc, "expecting argument of type path");
            if (firstChar(L, ARGV(0)) == '/')
                lua_pushvalue(L, ARGV(0));
            else
                pushJoinedToDir(c, ARGV(0), loc, "cannot convert this path (5)");
        }
    } else if (n == 2) {
        if (baseOf(L, ARGT(1)) != TN_PATH)
            fail(c, loc, "expecting second argument of type path");
        if (!isModuleArg(L, ARGV(0), ARGT(0)))
            fail(c, loc, "expecting first argument of module type");
        if (firstChar(L, ARGV(1)) == '/') {
            lua_pushvalue(L, ARGV(1));
        } else {
            pushModuleField(L, ARGV(0), "#dir");
            if (tn_addPath(L, -1, ARGV(1)) != 0)
                fail(c, loc, "cannot convert this path (6)");
            lua_remove(L, -2);
        }
    } else {
        fail(c, loc, "expecting zero, one or two arguments");
    }
    pushBuiltinType(c, "path");
}

/* relpath and modname: a field of the current module or of a module argument. */
static void procModuleField(TNParseContext *c, int base, int n, uint32_t loc, const char *field,
                            const char *type)
{
    lua_State *L = c->L;
    if (n == 0) {
        lua_getfield(L, TN_NewModule, field);
    } else if (n == 1) {
        if (!isModuleArg(L, ARGV(0), ARGT(0)))
            fail(c, loc, "invalid argument type");
        pushModuleField(L, ARGV(0), field);
    } else {
        fail(c, loc, "expecting zero or one arguments");
    }
    pushBuiltinType(c, type);
}

/* Reads a file of at most 16000 bytes as one line for "readstring". */
static void procReadstring(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    const char *os;
    FILE *f;
    long size = 0;
    char *buf, *out;
    size_t i, k = 0, lastKept = 0;
    int started = 0;
    if (n != 1)
        fail(c, loc, "expecting one argument");
    if (baseOf(L, ARGT(0)) != TN_PATH)
        fail(c, loc, "expecting one argument of type path");
    if (!lua_isstring(L, ARGV(0)))
        fail(c, loc, "cannot convert this path (7)");
    if (firstChar(L, ARGV(0)) == '.')
        pushJoinedToDir(c, ARGV(0), loc, "cannot convert this path (7)");
    else
        lua_pushvalue(L, ARGV(0));
    if (c->inactive) {
        lua_pop(L, 1);
        lua_pushliteral(L, "");
        pushBuiltinType(c, "string");
        return;
    }
    os = tn_denormalizePath(lua_tostring(L, -1));
    f = fopen(os, "rb");
    if (!f)
        fail(c, loc, "cannot open file for reading: %s", os);
    if (fseek(f, 0, SEEK_END) != 0 || (size = ftell(f)) < 0) {
        fclose(f);
        fail(c, loc, "cannot determine file size: %s", os);
    }
    if (size > 16000) {
        fclose(f);
        fail(c, loc, "file is too big to be read: %s", os);
    }
    rewind(f);
    buf = (char *)lua_newuserdata(L, (size_t)size * 3 + 2); /* p ud */
    out = buf + size + 1;
    if (fread(buf, 1, (size_t)size, f) != (size_t)size) {
        fclose(f);
        fail(c, loc, "error reading file: %s", os);
    }
    fclose(f);
    buf[size] = 0;
    for (i = 0; i < (size_t)size;) {
        int len = 0;
        unsigned int cp = tn_decodeUtf8(buf + i, &len);
        if (len == 0 || i + (size_t)len > (size_t)size || cp == 0)
            fail(c, loc, "invalid utf-8 format: %s", os);
        if (!started && tn_isSpace(cp)) {
            i += (size_t)len;
            continue;
        }
        started = 1;
        if (cp >= 8 && cp <= 13) {
            out[k++] = ' ';
        } else if (cp == '"' || cp == '\\') {
            out[k++] = '\\';
            out[k++] = (char)cp;
        } else {
            memcpy(out + k, buf + i, (size_t)len);
            k += (size_t)len;
        }
        if (!tn_isSpace(cp))
            lastKept = k;
        i += (size_t)len;
    }
    lua_pushlstring(L, out, lastKept); /* p ud s */
    lua_replace(L, -3);
    lua_pop(L, 1);
    pushBuiltinType(c, "string");
}

/* Pushes "./name" joined to the root build directory. */
static void pushBuildFile(TNParseContext *c, const char *name, uint32_t loc)
{
    lua_State *L = c->L;
    pushBuiltinValue(c, "root_build_dir"); /* rbd */
    lua_pushstring(L, name);               /* rbd name */
    if (!lua_isstring(L, -2) || tn_addPath(L, -2, -1) != 0)
        fail(c, loc, "cannot create temporary file %s", name);
    lua_replace(L, -3); /* file name */
    lua_pop(L, 1);      /* file */
}

/* Appends the string on top to the argument list at args. */
static void appendArg(lua_State *L, int args, const char *text)
{
    lua_pushstring(L, text); /* text */
    tn_append(L, args);      /* */
}

/* Appends "-D" and the define with the escapes that the shell used to
   take away (a backslash before a backslash or a double quote) removed. */
static void appendDefine(lua_State *L, int args, const char *d)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    luaL_addstring(&b, "-D");
    for (; *d; d++) {
        if (d[0] == '\\' && (d[1] == '\\' || d[1] == '"'))
            d++;
        luaL_addchar(&b, *d);
    }
    luaL_pushresult(&b); /* def */
    tn_append(L, args);  /* */
}

/* The first option of the list at opts that the allowlist refuses, NULL
   when it takes them all. */
static const char *refusedOption(lua_State *L, int opts)
{
    const int m = (int)lua_objlen(L, opts);
    const char **list = (const char **)lua_newuserdata(L, sizeof(char *) * (size_t)(m + 1));
    const char *refused = NULL;
    int i;
    for (i = 0; i < m; i++) {
        lua_rawgeti(L, opts, i + 1);
        list[i] = lua_tostring(L, -1); /* the list keeps the string */
        lua_pop(L, 1);
    }
    for (i = 0; i < m;) {
        const int k = tn_compileOptionCount(list, m, i);
        if (k == 0) {
            refused = list[i];
            break;
        }
        i += k;
    }
    lua_pop(L, 1);
    return refused;
}

/* Runs the argument list at args as a program. */
static int runArgs(lua_State *L, int args)
{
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

static void procTrycompile(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    int i, m, res = 0, msvc, args;
    const char *toolchain, *refused = NULL;
    if (n < 1)
        fail(c, loc, "expecting at least one argument");
    if (n > 4)
        fail(c, loc, "expecting one to four arguments");
    if (baseOf(L, ARGT(0)) != TN_STRING)
        fail(c, loc, "expecting at least one argument of string type");
    if (n > 1 && !isListOf(L, ARGT(1), "string", c->builtins))
        fail(c, loc, "expecting argument 2 of string list type");
    if (n > 2 && !isListOf(L, ARGT(2), "path", c->builtins))
        fail(c, loc, "expecting argument 3 of path list type");
    if (n > 3 && !isListOf(L, ARGT(3), "string", c->builtins))
        fail(c, loc, "expecting argument 4 of string list type");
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
    lua_pop(L, 1);                                                           /* args */
    pushBuildFile(c, "./_trycompile_.c", loc);                               /* args file */
    pushBuildFile(c, msvc ? "./_trycompile_.obj" : "./_trycompile_.o", loc); /* args file obj */
    for (i = 1, m = n > 3 ? (int)lua_objlen(L, ARGV(3)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(3), i); /* ... opt */
        tn_append(L, args);         /* ... */
    }
    for (i = 1, m = n > 2 ? (int)lua_objlen(L, ARGV(2)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(2), i); /* ... d */
        if (firstChar(L, -1) == '.') {
            pushJoinedToDir(c, -1, loc, "error converting to absolute path"); /* ... d abs */
            lua_remove(L, -2);                                                /* ... abs */
        }
        lua_pushfstring(L, "-I%s", tn_denormalizePath(lua_tostring(L, -1))); /* ... abs inc */
        tn_append(L, args);                                                   /* ... abs */
        lua_pop(L, 1);                                                        /* ... */
    }
    for (i = 1, m = n > 1 ? (int)lua_objlen(L, ARGV(1)) : 0; i <= m; i++) {
        lua_rawgeti(L, ARGV(1), i); /* ... d */
        appendDefine(L, args, lua_tostring(L, -1));
        lua_pop(L, 1); /* ... */
    }
    appendArg(L, args, tn_denormalizePath(lua_tostring(L, -2)));
    if (msvc) {
        lua_pushfstring(L, "/Fo%s", tn_denormalizePath(lua_tostring(L, -1)));
        tn_append(L, args);
    } else {
        appendArg(L, args, "-o");
        appendArg(L, args, tn_denormalizePath(lua_tostring(L, -1)));
    }
    if (!c->inactive && n > 3)
        refused = refusedOption(L, ARGV(3));
    if (refused) {
        logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc,
              "trycompile: compiler option not allowed: %s", refused);
    } else if (!c->inactive) {
        size_t len;
        const char *text = lua_tolstring(L, ARGV(0), &len);
        const char *file = tn_denormalizePath(lua_tostring(L, -2));
        pushBuiltinValue(c, "root_build_dir");
        if (tn_fileTime(lua_tostring(L, -1)) == 0 && tn_mkdir(lua_tostring(L, -1)) != 0)
            fail(c, loc, "error creating directory %s", tn_denormalizePath(lua_tostring(L, -1)));
        lua_pop(L, 1);
        if (tn_writeOwnFile(file, text, len) != 0)
            fail(c, loc, "cannot create temporary file %s", file);
        /* the compiler writes its object as a new file, not through a link */
        tn_removeLink(tn_denormalizePath(lua_tostring(L, -1)));
        res = runArgs(L, args) == 0;
    }
    lua_pop(L, 3);
    lua_pushboolean(L, res);
    pushBuiltinType(c, "bool");
}

static void procSetDefaults(TNParseContext *c, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    int ok;
    if (n != 2)
        fail(c, loc, "expecting two arguments");
    lua_getfield(L, c->builtins, "CompilerType"); /* ct */
    ok = lua_rawequal(L, -1, ARGT(0))
         || (baseOf(L, ARGT(0)) == TN_SYMBOL && tn_isEnumItem(L, -1, ARGV(0)));
    lua_pop(L, 1);
    if (!ok)
        fail(c, loc, "first argument must be a CompilerType");
    lua_getfield(L, c->builtins, "Config"); /* cfg */
    ok = lua_istable(L, ARGV(1)) && tn_isa(L, -1, ARGT(1));
    lua_pop(L, 1);
    if (!ok)
        fail(c, loc, "second argument must be a Config instance");
    if (c->inactive)
        return;
    lua_getfield(L, c->builtins, "#inst");
    lua_getfield(L, -1, "#ctdefaults"); /* inst d */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "#ctdefaults");
    }
    lua_pushvalue(L, ARGV(0));
    lua_pushvalue(L, ARGV(1));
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
        fail(c, loc, "expecting no arguments");
    for (i = 0; i < 10 && !res; i += 2) {
        pushBuiltinValue(c, pairs[i]);
        pushBuiltinValue(c, pairs[i + 1]);
        res = !lua_equal(L, -1, -2);
        lua_pop(L, 2);
    }
    lua_pushboolean(L, res);
    pushBuiltinType(c, "bool");
}

/* Runs procedure id on the n argument pairs from base; leaves the result pair. */
static void runProcedure(TNParseContext *c, int id, int base, int n, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), b;
    switch (id) {
    case Proc_Samelist:
    case Proc_Sameset:
        procSameList(c, base, n, id, loc);
        break;
    case Proc_Toint:
    case Proc_Toreal:
        if (n != 1)
            fail(c, loc, "expecting one argument");
        if (baseOf(L, ARGT(0)) != (id == Proc_Toint ? TN_REAL : TN_INTEGER))
            fail(c, loc, id == Proc_Toint ? "expecting one argument of type real"
                                          : "expecting one argument of type integer");
        if (id == Proc_Toint)
            lua_pushnumber(L, (double)truncInt(c, lua_tonumber(L, ARGV(0)), loc));
        else
            lua_pushnumber(L, lua_tonumber(L, ARGV(0)));
        pushBuiltinType(c, id == Proc_Toint ? "int" : "real");
        break;
    case Proc_Tostring:
        if (n != 1)
            fail(c, loc, "expecting one argument");
        b = baseOf(L, ARGT(0));
        if (!b && kindOf(L, ARGT(0)) != TN_EnumDecl)
            fail(c, loc, "expecting one argument of a base type");
        if (b == TN_BOOLEAN)
            lua_pushstring(L, lua_toboolean(L, ARGV(0)) ? "true" : "false");
        else if (b == TN_PATH && lua_isstring(L, ARGV(0)))
            lua_pushstring(L, tn_denormalizePath(lua_tostring(L, ARGV(0))));
        else
            lua_pushstring(L, lua_tostring(L, ARGV(0)));
        pushBuiltinType(c, "string");
        break;
    case Proc_Topath: {
        int rc;
        if (n != 1)
            fail(c, loc, "expecting one argument");
        if (baseOf(L, ARGT(0)) != TN_STRING)
            fail(c, loc, "expecting one argument of string type");
        rc = tn_normalizePath(lua_tostring(L, ARGV(0)));
        if (rc == 1)
            fail(c, loc, "this path format is not supported");
        if (rc == 2)
            fail(c, loc, "this path format is invalid");
        if (rc != 0)
            fail(c, loc, "this path is too long to be handled");
        lua_pushstring(L, tn_normalizedPath());
        pushBuiltinType(c, "path");
        break;
    }
    case Proc_Error:
    case Proc_Warning:
    case Proc_Message:
        procMessage(c, base, n, id, loc);
        break;
    case Proc_Dump:
        if (n != 1 && n != 2)
            fail(c, loc, "expecting one or two arguments");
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
            fail(c, loc, "expecting zero arguments");
        pushBuiltinValue(c, "root_build_dir");
        lua_getfield(L, TN_NewModule, "#rdir");
        if (!lua_isstring(L, -2) || tn_addPath(L, -2, -1) != 0)
            fail(c, loc, "cannot convert this path (%d)", 8);
        lua_replace(L, -3);
        lua_pop(L, 1);
        pushBuiltinType(c, "path");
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
        fail(c, loc, "procedure not yet implemented");
    }
    if (lua_gettop(L) == top) {
        lua_pushnil(L);
        lua_pushnil(L);
    }
}

/* call: designator "(" {expression [","]} ")"; the designator's container and
   declaration are on the stack; leaves the result value and type above them. */
static void parseCall(TNParseContext *c, TNScope *s, uint32_t loc)
{
    lua_State *L = c->L;
    int decl = lua_gettop(L), base = decl + 1, n = 0, id, top;
    TNToken lpar;
    if (kindOf(L, decl) != TN_ProcDef)
        fail(c, loc, "the designated object is not callable");
    lpar = next(c);
    if (lpar.tok != Tok_Lpar)
        fail(c, lpar.loc, "expecting '('");
    for (;;) {
        TNToken t = peek(c);
        if (t.tok == Tok_Rpar) {
            next(c);
            break;
        }
        if (t.tok == Tok_Comma) {
            next(c);
            continue;
        }
        if (t.tok == Tok_Eof)
            fail(c, t.loc, "argument list not terminated");
        parseExpression(c, s, 0);
        n++;
    }
    lua_getfield(L, decl, "#id");
    id = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    runProcedure(c, id, base, n, lpar.loc);
    /* move the result pair down over the arguments */
    top = lua_gettop(L) - 1;
    if (top != base) {
        lua_replace(L, base + 1);
        lua_replace(L, base);
        lua_settop(L, base + 1);
    }
}

/* ---------------------------------------------------------------- parameters */

int tn_convertParam(lua_State *L, int builtins, int params, int name, int visible, int type)
{
    const char *qname, *text, *tokType = 0;
    size_t len;
    int clen = 0;
    builtins = tn_absIndex(L, builtins);
    params = tn_absIndex(L, params);
    name = tn_absIndex(L, name);
    type = tn_absIndex(L, type);
    qname = lua_tostring(L, name);
    lua_pushvalue(L, name);
    lua_rawget(L, params); /* e */
    if (lua_isnil(L, -1))
        return 0;
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1); /* e v */
        lua_remove(L, -2);     /* v */
    } else if (!visible) {
        lua_pop(L, 1);
        lua_pushfstring(L, "the parameter %s cannot be set because it is not visible from the root directory", qname);
        return -1;
    }
    lua_pushvalue(L, name);
    lua_pushnil(L);
    lua_rawset(L, params);
    if (lua_isboolean(L, -1))
        lua_pushstring(L, lua_toboolean(L, -1) ? "true" : "false");
    else if (lua_isstring(L, -1))
        lua_pushstring(L, lua_tostring(L, -1));
    else
        lua_pushliteral(L, "");
    lua_remove(L, -2); /* text */
    text = lua_tolstring(L, -1, &len);
    {
        unsigned int cp = tn_decodeUtf8(text, &clen);
        if (clen == 0 || (size_t)clen > len + 1) {
            lua_pushfstring(L, "the value of parameter %s is invalid: %s", qname, text);
            lua_remove(L, -2);
            return -1;
        }
        if ((cp < 0x80 && strchr("\"$'./`", (int)cp) && cp != 0) || (cp && tn_isDigit(cp))) {
            TNLexer *lex;
            TNToken t;
            const char *source = lua_pushfstring(L, "parameter '%s': %s", qname, text); /* text src */
            lex = tn_createLexerFromString(text, (int)len, source);
            if (!lex) {
                lua_pop(L, 2);
                lua_pushfstring(L, "the value of parameter %s is invalid: %s", qname, text);
                return -1;
            }
            tn_lexerAllowUnterminatedComments(lex);
            t = tn_nextToken(lex);
            /* the whole text is the value, which may reach beyond the token ("0x1p99") */
            if (t.tok == Tok_Integer && !isIntRange(strtod(text, 0)))
                t.tok = Tok_Invalid;
            switch (t.tok) {
            case Tok_Invalid:
                tn_freeLexer(lex);
                lua_pushfstring(L, "the value of parameter %s does not comply with TARN syntax: %s", qname, text);
                lua_replace(L, -3);
                lua_pop(L, 1);
                return -1;
            case Tok_String:
                pushUnquoted(L, t);
                tokType = "string";
                break;
            case Tok_Integer:
                lua_pushnumber(L, (double)(long long)strtod(text, 0));
                tokType = "int";
                break;
            case Tok_Real:
                lua_pushnumber(L, strtod(text, 0));
                tokType = "real";
                break;
            case Tok_Path:
                if (t.val[0] == '\'')
                    pushUnquoted(L, t);
                else
                    lua_pushvalue(L, -2);
                tokType = "path";
                break;
            case Tok_Symbol:
                lua_pushstring(L, text + 1);
                tokType = "symbol";
                break;
            default:
                tn_freeLexer(lex);
                lua_pushfstring(L, "unexpected parameter value type %s: %s", tn_tokenName(t.tok), text);
                lua_replace(L, -3);
                lua_pop(L, 1);
                return -1;
            }
            tn_freeLexer(lex);
            lua_replace(L, -3); /* v src */
            lua_pop(L, 1);      /* v */
        } else if (strcmp(text, "true") == 0 || strcmp(text, "false") == 0) {
            lua_pushboolean(L, text[0] == 't');
            lua_replace(L, -2);
            tokType = "bool";
        } else {
            tokType = "string";
        }
    }
    lua_getfield(L, builtins, tokType); /* v vt */
    if (!tn_sameType(L, type, -1) && !tn_isEnumItem(L, type, -2)) {
        lua_pop(L, 2);
        lua_pushfstring(L, "the value passed in for parameter '%s' has an incompatible type", qname);
        return -1;
    }
    lua_pop(L, 1);
    return 0;
}

/* ---------------------------------------------------------------- module function */

static int freeStream(lua_State *L)
{
    TNStackedLexer **p = (TNStackedLexer **)lua_touserdata(L, 1);
    if (p && *p) {
        tn_freeStackedLexer(*p);
        *p = 0;
    }
    return 0;
}

/* Logs a module error at the module's declaration and raises. */
static void moduleError(TNParseContext *c, const char *fmt, const char *a, const char *b)
{
    lua_State *L = c->L;
    lua_getfield(L, TN_NewModule, "^"); /* up */
    if (lua_istable(L, -1)) {
        uint32_t loc;
        lua_getfield(L, -1, "#file");
        lua_getfield(L, TN_NewModule, "#row");
        lua_getfield(L, TN_NewModule, "#col");
        loc = TN_LOC(lua_tointeger(L, -2), lua_tointeger(L, -1));
        logAt(c, TN_Error, lua_tostring(L, -3), loc, fmt, a, b);
    } else {
        logAt(c, TN_Error, c->file ? c->file : c->dir, 0, fmt, a, b);
    }
    raise(c);
}

int tn_parseModule(lua_State *L)
{
    TNParseContext ctx;
    TNParseContext *c = &ctx;
    TNScope scope;
    TNStackedLexer **holder;
    int depth = 1, inst, i;
    const char *dir, *p;
    lua_settop(L, 3);
    luaL_checkstack(L, 40, "nesting too deep");
    if (lua_isnil(L, 3)) {
        lua_newtable(L);
        lua_replace(L, 3);
    }
    memset(c, 0, sizeof(*c));
    c->L = L;
    c->params = 3;
    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    lua_call(L, 1, 1); /* 4: builtins */
    c->builtins = 4;
    lua_getglobal(L, "#haveLocInfo");
    c->locInfo = !lua_isnil(L, -1);
    lua_getglobal(L, "#haveFullAst");
    c->fullAst = !lua_isnil(L, -1);
    lua_pop(L, 2);
    lua_getglobal(L, "#haveXref");
    if (!lua_isnil(L, -1)) {
        lua_getglobal(L, "#xref");
        c->xref = lua_gettop(L);
        if (!lua_istable(L, c->xref))
            c->xref = 0;
    }
    lua_getglobal(L, "#haveNumRefs");
    if (!lua_isnil(L, -1)) {
        lua_getglobal(L, "#refs");
        c->refs = lua_gettop(L);
        if (!lua_istable(L, c->refs))
            c->refs = 0;
    }

    lua_newtable(L); /* inst */
    inst = lua_gettop(L);
    lua_pushvalue(L, TN_NewModule);
    lua_setmetatable(L, inst);
    lua_setfield(L, TN_NewModule, "#inst");

    lua_pushvalue(L, TN_NewModule);
    for (;;) {
        lua_getfield(L, -1, "^");
        lua_remove(L, -2);
        if (!lua_istable(L, -1))
            break;
        depth++;
    }
    lua_pop(L, 1);

    if (!tn_getLogger(L, &c->logger, &c->data)) {
        c->logger = tn_defaultLogger;
        c->data = 0;
        c->defaultLogger = 1;
    }

    dir = lua_tostring(L, 1);
    if (!dir || dir[0] != '/' || dir[1] != '/')
        moduleError(c, "expecting absolute, normalized directory path: %s", dir ? dir : "", 0);
    c->dir = dir;
    p = dir + strlen(dir);
    for (i = 0; p > dir; p--) {
        if (p[-1] == '/' && ++i == depth)
            break;
    }
    lua_pushstring(L, p);
    lua_setfield(L, TN_NewModule, "#label");
    lua_getfield(L, TN_NewModule, "#label");
    c->label = lua_tostring(L, -1);
    lua_pushvalue(L, 1);
    lua_setfield(L, TN_NewModule, "#dir");

    lua_pushfstring(L, "%s/TARN", dir); /* file */
    if (tn_fileTime(lua_tostring(L, -1)) == 0) {
        lua_pop(L, 1);
        lua_pushfstring(L, "%s/TARN.tarn", dir);
    }
    if (tn_fileTime(lua_tostring(L, -1)) != 0) {
        logAt(c, TN_Info, 0, 0, "# analyzing %s", lua_tostring(L, -1));
    } else {
        lua_getfield(L, TN_NewModule, "#altmod"); /* tarn alt */
        if (lua_isnil(L, -1)) {
            logAt(c, TN_Error, dir, 0, "this is not a valid TARN module!");
            raise(c);
        }
        if (tn_fileTime(lua_tostring(L, -1)) == 0)
            moduleError(c, "neither can find '%s' nor alternative path '%s'", lua_tostring(L, -2),
                        lua_tostring(L, -1));
        lua_remove(L, -2);
        lua_pushboolean(L, 1);
        lua_setfield(L, TN_NewModule, "#dummy");
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, TN_NewModule, "#file");
    c->file = lua_tostring(L, -1);
    c->osFile = tn_denormalizePath(c->file);
    c->msgFile = c->defaultLogger ? c->label : c->osFile;
    if (c->xref) {
        subTable(L, c->xref, 0, c->osFile, 0);
        lua_pop(L, 1);
    }
    if (c->refs) {
        addNumRef(c, TN_NewModule);
        lua_pushstring(L, c->osFile);
        lua_pushvalue(L, TN_NewModule);
        lua_rawset(L, c->refs);
    }

    holder = (TNStackedLexer **)lua_newuserdata(L, sizeof(TNStackedLexer *));
    *holder = 0;
    lua_newtable(L);
    lua_pushcfunction(L, freeStream);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    *holder = tn_createStackedLexer(c->osFile, c->msgFile);
    if (!*holder)
        raise(c);
    c->lex = *holder;
    c->lex->levels[0].lexer->logger = c->logger;
    c->lex->levels[0].lexer->loggerData = c->data;

    scope.table = TN_NewModule;
    scope.n = (int)lua_objlen(L, TN_NewModule);
    scope.up = 0;
    for (;;) {
        TNToken t = peek(c);
        if (t.tok == Tok_Eof)
            break;
        if (t.tok == Tok_Rbrace)
            fail(c, t.loc, "unexpected '%s'", "}");
        parseStatement(c, &scope, 1, 0);
    }
    tn_freeStackedLexer(*holder);
    *holder = 0;
    lua_pushvalue(L, TN_NewModule);
    return 1;
}
