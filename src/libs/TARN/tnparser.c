/* The Tarn parser: a one-pass recursive-descent parser that evaluates while
   it parses and keeps everything in Lua tables (the parsed-project model). */

#include "tnparser.h"
#include "tnhost.h"
#include "tnlex.h"
#include "tnlib.h"
#include "tnunicode.h"
#include "tnvisitor.h"
#include "tnparser_p.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include "tnstack_p.h"

/* The first character of a string value; 0 for any other value. */
char tnP_firstChar(lua_State *L, int idx)
{
    /* lua_isstring also accepts numbers, and lua_tostring then changes the number at idx into a
       string. An empty string gives 0 too. */
    const char *s = lua_isstring(L, idx) ? lua_tostring(L, idx) : 0;
    return s ? s[0] : 0;
}

/* ---------------------------------------------------------------- parse context */

void tnP_logAt(TNParseContext *c, int level, const char *file, uint32_t loc, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    c->logger(level, c->data, file, loc, fmt, ap);
    va_end(ap);
}

/* The error value is nil because the message goes through the logger, not through Lua. lua_error
   does not return, and callers rely on that: they go on after a check as if the failed case were
   gone. */
void tnP_raise(TNParseContext *c)
{
    lua_pushnil(c->L);
    lua_error(c->L);
}

/* Logs a parse error with the chain of expansion sites and abandons the parse. */
void tnP_fail(TNParseContext *c, uint32_t loc, const char *fmt, ...)
{
    int level;
    va_list ap;
    va_start(ap, fmt);
    c->logger(TN_Error, c->data, tn_stackedSourceName(c->lex), loc, fmt, ap);
    va_end(ap);
    /* The error itself was logged for the innermost text, so the chain starts at the next entry
       and goes outwards. With three levels, entries 1 and 0 are listed; with one level, none. */
    for (level = tn_stackedLevelCount(c->lex) - 2; level >= 0; level--) {
        TNToken t = tn_stackedEntryToken(c->lex, level);
        tnP_logAt(c, TN_Error, t.source, t.loc, "    instantiated from here");
    }
    tnP_raise(c);
}

/* The parser recurses for every nested expression and block; a limit makes
   absurd nesting an error instead of a stack overflow. */
enum { TN_MaxNesting = 1000 };

void tnP_enterNested(TNParseContext *c, uint32_t loc)
{
    /* The count is raised before the test, so a nesting of 1000 passes and 1001 fails. */
    if (++c->nesting > TN_MaxNesting)
        tnP_fail(c, loc, "nesting too deep");
}

void tnP_warn(TNParseContext *c, uint32_t loc, const char *fmt)
{
    /* fmt is passed on as a format without arguments, so it must not contain conversions. */
    tnP_logAt(c, TN_Warning, tn_stackedSourceName(c->lex), loc, fmt);
}

/* An invalid token stops the parse where it stands; the lexer or the token
   stream has said why. */
TNToken tnP_valid(TNParseContext *c, TNToken t)
{
    if (t.tok == Tok_Invalid)
        tnP_raise(c);
    return t;
}

TNToken tnP_next(TNParseContext *c)
{
    /* Steps are charged when a token is taken, not when it is peeked at, so looking ahead
       repeatedly costs nothing extra. */
    tn_chargeSteps(c->L, TN_TOKEN_STEPS); /* macros can multiply the tokens without end */
    return tnP_valid(c, tn_stackedNextToken(c->lex));
}

TNToken tnP_peek(TNParseContext *c)
{
    return tnP_valid(c, tn_stackedPeekToken(c->lex, 1));
}

int tnP_peekIs(TNParseContext *c, int kind)
{
    return tnP_peek(c).tok == kind;
}

/* The parser keeps its values on the Lua stack; each recursive step makes room
   for what it pushes. */
void tnP_makeRoom(TNParseContext *c)
{
    /* lua_checkstack reports failure instead of raising, which lets the error be logged with a
       source position like other parse errors. */
    if (!lua_checkstack(c->L, 24))
        tnP_fail(c, tnP_peek(c).loc, "nesting too deep");
}

const char *tnP_pushTokText(lua_State *L, TNToken t)
{
    /* The token text is given by pointer and length, so it is copied by length. The returned
       pointer is good only while the pushed string stays reachable. */
    lua_pushlstring(L, t.val, t.len);
    return lua_tostring(L, -1);
}

/* Pushes the text of a string or quoted path token without its quotes. The
   closing quote is missing where the text ended first (a quoted path, or any
   literal lexed leniently). */
const char *tnP_pushUnquoted(lua_State *L, TNToken t)
{
    const char quote = t.val[0];
    size_t i = 1;
    /* A backslash before the quote or another backslash is skipped as a pair, so an escaped quote
       does not end the text. "a\"b" has length 6: i goes 1, 2, 4, 5 and the 4 characters a\"b are
       pushed, backslash included. For 'ab without its closing quote, i reaches the length 3 and ab
       is pushed. */
    while (i < t.len && t.val[i] != quote)
        i += t.val[i] == '\\' && i + 1 < t.len && (t.val[i + 1] == quote || t.val[i + 1] == '\\')
                 ? 2 : 1;
    lua_pushlstring(L, t.val + 1, (i < t.len ? i : t.len) - 1);
    return lua_tostring(L, -1);
}

void tnP_pushBuiltinType(TNParseContext *c, const char *name)
{
    lua_getfield(c->L, c->builtins, name); /* type */
}

void tnP_setLocation(TNParseContext *c, int decl, uint32_t loc)
{
    lua_State *L = c->L;
    /* Without location info the fields are left out entirely, so readers of "#row", "#col" and
       "#file" must cope with nil. */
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
    /* The number is the declaration's position in the refs array: with four entries present, the
       next becomes refs[5] and gets "#ref" 5. decl must be an absolute index, since it is used
       again after a push. */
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
    /* The key is doubled because the lookup consumes one copy and the store of a new table needs
       the other. */
    lua_pushvalue(L, -1);       /* k k */
    lua_rawget(L, idx);         /* k v */
    /* Only an existing table is reused; any other value under the key is replaced by a new table. */
    if (lua_istable(L, -1)) {
        lua_remove(L, -2); /* v */
        return;
    }
    lua_pop(L, 1);         /* k */
    lua_newtable(L);       /* k t */
    lua_pushvalue(L, -1);  /* k t t */
    /* One reference to the new table is moved below the key, so that it is still on the stack
       after lua_rawset has taken the key and the other reference. */
    lua_insert(L, -3);     /* t k t */
    lua_rawset(L, idx);    /* t */
}

/* Records a reference to the declaration at decl from the token position loc. */
void tnP_addXref(TNParseContext *c, int decl, uint32_t loc)
{
    lua_State *L = c->L;
    /* The key is packed the way tn_loc does it, so tn_row and tn_col can split it again. */
    unsigned int pos = tn_loc(ROW(loc), COL(loc));
    if (!c->xref)
        return;
    decl = tn_absIndex(L, decl);
    /* The reference is stored both ways: xref[file][pos] is a set with the declarations as keys,
       and decl["#xref"][file][pos] is true. Using a set lets several declarations share a position
       and makes a repeated record harmless. */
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
void tnP_addPathRef(TNParseContext *c, int path, uint32_t loc)
{
    lua_State *L = c->L;
    const char *p;
    if (!c->xref)
        return;
    path = tn_absIndex(L, path);
    p = lua_tostring(L, path);
    if (p[0] == '.') {
        lua_pushstring(L, c->dir); /* dir */
        /* A failed join pushes nothing, so only the directory has to be popped. */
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
        /* The entry is the path string itself, where a reference to a declaration has a set table;
           this tells the two apart. */
        lua_rawseti(L, -2, tn_loc(ROW(loc), COL(loc)));      /* abs f */
        lua_pop(L, 1);                                       /* abs */
    }
    lua_pop(L, 1);
}

/* Creates a declaration table with its kind, location and number. */
int tnP_newDecl(TNParseContext *c, int kind, uint32_t loc)
{
    lua_State *L = c->L;
    int decl;
    /* The new table stays on the stack and its absolute index is returned, so it remains valid
       while the caller pushes more. The caller has to remove it. */
    lua_newtable(L); /* d */
    decl = lua_gettop(L);
    lua_pushinteger(L, kind);
    lua_setfield(L, decl, "#kind");
    tnP_setLocation(c, decl, loc);
    addNumRef(c, decl);
    return decl;
}

void tnP_addToScope(TNParseContext *c, TNScope *s, int decl, const TNName *name)
{
    lua_State *L = c->L;
    lua_pushinteger(L, name->visi);
    lua_setfield(L, decl, "#visi");
    /* The declaration is stored twice in the scope: under its name for lookup and at the next
       array position to keep the source order. Neither store checks for an earlier entry, so
       tnP_parseName must have found the name unused. */
    tnP_pushTokText(L, name->tok); /* n */
    lua_pushvalue(L, -1);      /* n n */
    lua_setfield(L, decl, "#name"); /* n */
    lua_pushvalue(L, s->table);
    lua_setfield(L, decl, "#owner");
    lua_pushvalue(L, decl);    /* n d */
    lua_rawset(L, s->table);   /* */
    lua_pushvalue(L, decl);
    /* s->n must equal the length of the array part, or this would overwrite an entry or leave a
       gap. */
    lua_rawseti(L, s->table, ++s->n);
    tnP_addXref(c, decl, name->tok.loc);
}

void tnP_expect(TNParseContext *c, int kind, const char *msg)
{
    TNToken t = tnP_next(c);
    if (t.tok != kind)
        tnP_fail(c, t.loc, msg);
}

/* name [mark] */
void tnP_parseName(TNParseContext *c, TNScope *s, TNName *name)
{
    lua_State *L = c->L;
    TNToken t = tnP_next(c), m;
    if (t.tok != Tok_Ident)
        tnP_fail(c, t.loc, "expecting an ident");
    tnP_pushTokText(L, t);  /* n */
    /* Only this scope's own table is searched, so a name that also exists in an outer scope is no
       conflict. The name is not entered here; that is left to tnP_addToScope. */
    lua_rawget(L, s->table); /* d */
    if (!lua_isnil(L, -1))
        tnP_fail(c, t.loc, "name is not unique in scope: '%s'", tnP_pushTokText(L, t));
    lua_pop(L, 1);
    name->tok = t;
    name->visi = 0;
    m = tnP_peek(c);
    /* This is the position of whatever follows the name, even when that is not a mark. */
    name->markLoc = m.loc;
    if (m.tok == Tok_Bang)
        name->visi = TN_PublicDefault;
    else if (m.tok == Tok_Star)
        name->visi = TN_PublicVisible;
    else if (m.tok == Tok_Minus)
        name->visi = TN_ModuleVisible;
    /* The following token is taken only if it was a mark; otherwise it stays for the caller to
       read. */
    if (name->visi)
        tnP_next(c);
}

/* ---------------------------------------------------------------- parameters */

int tn_convertParam(lua_State *L, int builtins, int params, int name, int visible, int type)
{
    /* Leaves exactly one value on the stack. With 0 it is the converted value, or nil when the
       parameter was not passed; with -1 it is the error message. */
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
    /* A value wrapped in a table is accepted even for a parameter that is not visible, while a
       plain value needs visible to be set. */
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1); /* e v */
        lua_remove(L, -2);     /* v */
    } else if (!visible) {
        lua_pop(L, 1);
        lua_pushfstring(L, "the parameter %s cannot be set because it is not visible from the root directory", qname);
        return -1;
    }
    /* The entry is removed as soon as it is taken, even if its value is rejected below, so params
       keeps only names that were not consumed. */
    lua_pushvalue(L, name);
    lua_pushnil(L);
    lua_rawset(L, params);
    /* Booleans, numbers and strings are all brought to text first, so that one set of rules
       decides the type: the number 5 becomes "5" and is read as an integer literal again. */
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
        /* The bound is len + 1, not len, so that the terminating zero may be counted as the
           decoded character when the text is empty. */
        if (clen == 0 || (size_t)clen > len + 1) {
            lua_pushfstring(L, "the value of parameter %s is invalid: %s", qname, text);
            lua_remove(L, -2);
            return -1;
        }
        /* The first character decides: a digit or one of the listed marks makes the text a TARN
           literal, true and false are booleans, and the rest is a plain string. So "42" is an int,
           while "-5" and "debug" are strings. The test against 0 is needed because strchr also
           finds the terminator of its list. */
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
            if (t.tok == Tok_Integer && !tnP_isIntRange(strtod(text, 0)))
                t.tok = Tok_Invalid;
            switch (t.tok) {
            case Tok_Invalid:
                tn_freeLexer(lex);
                /* The message takes the place of the text at -3, and the pop removes the source
                   name, so only the message remains. */
                lua_pushfstring(L, "the value of parameter %s does not comply with TARN syntax: %s", qname, text);
                lua_replace(L, -3);
                lua_pop(L, 1);
                return -1;
            case Tok_String:
                tnP_pushUnquoted(L, t);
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
                /* A quoted path loses its quotes. An unquoted one is taken from the whole text,
                   which lies below the source name at -2, and not just from the token. */
                if (t.val[0] == '\'')
                    tnP_pushUnquoted(L, t);
                else
                    lua_pushvalue(L, -2);
                tokType = "path";
                break;
            case Tok_Symbol:
                /* The leading mark of a symbol is not part of its value, which is kept as a plain
                   string. */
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
            /* The value moves into the slot of the text, so every kind of literal ends with just
               the value on the stack, as the two branches below do. */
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
    /* A value fits if its type is the declared one, or if the declared type is an enum with an
       item of that name. "debug" thus passes for an enum that has the item debug, though its own
       type is string. */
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
    /* The pointer is null when the parse ended normally or no stream was ever created; then there
       is nothing to free. */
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
    /* A module with a parent is reported where the parent declares it: the file comes from the
       parent, the row and column from the module itself. A root module has no such place, so its
       file, or its directory while the file is not yet known, is named with location 0. */
    lua_getfield(L, TN_NewModule, "^"); /* up */
    if (lua_istable(L, -1)) {
        uint32_t loc;
        lua_getfield(L, -1, "#file");
        lua_getfield(L, TN_NewModule, "#row");
        lua_getfield(L, TN_NewModule, "#col");
        loc = TN_LOC(lua_tointeger(L, -2), lua_tointeger(L, -1));
        tnP_logAt(c, TN_Error, lua_tostring(L, -3), loc, fmt, a, b);
    } else {
        tnP_logAt(c, TN_Error, c->file ? c->file : c->dir, 0, fmt, a, b);
    }
    tnP_raise(c);
}

int tn_parseModule(lua_State *L)
{
    TNParseContext ctx;
    TNParseContext *c = &ctx;
    TNScope scope;
    TNStackedLexer **holder;
    int depth = 1, inst, i;
    const char *dir, *p;
    /* Fixes the arguments at 1 to 3, because the context refers to params, builtins, xref and refs
       by absolute stack index. Those slots must stay in place for the whole parse. */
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
    /* Any value other than nil switches the option on, even false. */
    c->locInfo = !lua_isnil(L, -1);
    lua_getglobal(L, "#haveFullAst");
    c->fullAst = !lua_isnil(L, -1);
    lua_pop(L, 2);
    lua_getglobal(L, "#haveXref");
    if (!lua_isnil(L, -1)) {
        lua_getglobal(L, "#xref");
        /* The table stays on the stack because c->xref is its index. An index of 0 means that no
           references are recorded, as with c->refs below. */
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
    /* The module becomes the metatable of its own instance, which is then reachable from it as
       "#inst". */
    lua_pushvalue(L, TN_NewModule);
    lua_setmetatable(L, inst);
    lua_setfield(L, TN_NewModule, "#inst");

    /* Follows "^" up to the root; depth ends as the number of modules on the way, this one
       included, so a root module has depth 1. */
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
    /* The label is the last depth components of the path. For "//root/lib/core" and depth 2, the
       scan from the end meets the slash before "core", then the one before "lib", and stops with p
       at "lib/core". With too few slashes it is the whole path. */
    for (i = 0; p > dir; p--) {
        if (p[-1] == '/' && ++i == depth)
            break;
    }
    lua_pushstring(L, p);
    lua_setfield(L, TN_NewModule, "#label");
    /* The label is fetched again and left on the stack, which keeps the string behind c->label
       alive. */
    lua_getfield(L, TN_NewModule, "#label");
    c->label = lua_tostring(L, -1);
    lua_pushvalue(L, 1);
    lua_setfield(L, TN_NewModule, "#dir");

    lua_pushfstring(L, "%s/TARN", dir); /* file */
    /* The file is looked for as TARN, then as TARN.tarn, and last at the path in "#altmod". A
       module read from that last path is marked "#dummy". */
    if (tn_fileTime(lua_tostring(L, -1)) == 0) {
        lua_pop(L, 1);
        lua_pushfstring(L, "%s/TARN.tarn", dir);
    }
    if (tn_fileTime(lua_tostring(L, -1)) != 0) {
        tnP_logAt(c, TN_Info, 0, 0, "# analyzing %s", lua_tostring(L, -1));
    } else {
        lua_getfield(L, TN_NewModule, "#altmod"); /* tarn alt */
        if (lua_isnil(L, -1)) {
            tnP_logAt(c, TN_Error, dir, 0, "this is not a valid TARN module!");
            tnP_raise(c);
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
    /* The default logger gets the short module label in messages, while a logger set by the host
       gets the file path. */
    c->msgFile = c->defaultLogger ? c->label : c->osFile;
    if (c->xref) {
        /* Creates the file's entry at once, so that a file without any references appears in the
           table as well. */
        subTable(L, c->xref, 0, c->osFile, 0);
        lua_pop(L, 1);
    }
    if (c->refs) {
        addNumRef(c, TN_NewModule);
        /* Besides its number, the module is entered under its file path. String keys do not affect
           the array length from which the next number is taken. */
        lua_pushstring(L, c->osFile);
        lua_pushvalue(L, TN_NewModule);
        lua_rawset(L, c->refs);
    }

    /* The holder exists before the stream does, so an error raised anywhere in the parse leaves
       the stream to the garbage collector. It is nulled before the metatable is set, so that
       freeStream never sees an undefined pointer. */
    holder = (TNStackedLexer **)lua_newuserdata(L, sizeof(TNStackedLexer *));
    *holder = 0;
    lua_newtable(L);
    lua_pushcfunction(L, freeStream);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    {
        /* a FIFO or a device in place of the file is an error of the module,
           told where the parse's other errors go */
        char *text = 0;
        size_t length = 0;
        const int result = tn_readFile(c->osFile, TN_MAX_SOURCE_SIZE, &text, &length);
        if (result != TN_ReadOk)
            moduleError(c, "%s: %s", tn_readFailure(result), c->osFile);
        *holder = tn_createStackedLexerFromBuffer(text, length, c->msgFile);
    }
    if (!*holder)
        tnP_raise(c);
    c->lex = *holder;
    /* The lexer of the file reports through the same logger as the parser, so lexical errors end
       up with the others. */
    c->lex->levels[0].lexer->logger = c->logger;
    c->lex->levels[0].lexer->loggerData = c->data;

    scope.table = TN_NewModule;
    /* The module table may already have array entries; counting on from them makes new
       declarations append instead of overwriting. */
    scope.n = (int)lua_objlen(L, TN_NewModule);
    scope.up = 0;
    for (;;) {
        TNToken t = tnP_peek(c);
        if (t.tok == Tok_Eof)
            break;
        /* Blocks read their own closing brace, so one that shows up at this level has no opening
           partner. */
        if (t.tok == Tok_Rbrace)
            tnP_fail(c, t.loc, "unexpected '%s'", "}");
        tnP_parseStatement(c, &scope, 1, 0);
    }
    /* Frees the stream now instead of at some later collection; clearing the holder keeps
       freeStream from freeing it a second time. */
    tn_freeStackedLexer(*holder);
    *holder = 0;
    lua_pushvalue(L, TN_NewModule);
    return 1;
}
