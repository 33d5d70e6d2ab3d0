/* Macros: definitions and calls with their token arguments. */

#include "tnparser_p.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tnstack_p.h"

/* ---------------------------------------------------------------- macros */

/* macro definition: "define" name [mark] ["(" names ")"] "{" tokens "}" */
void tnP_parseMacroDef(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), decl, n = 0, depth = 1;
    unsigned int text;
    TNName name;
    TNToken open, t;
    tnP_next(c);
    tnP_parseName(c, s, &name);
    decl = tnP_newDecl(c, TN_MacroDef, name.tok.loc);
    lua_pushstring(L, c->label);
    lua_setfield(L, decl, "#source");
    tnP_addToScope(c, s, decl, &name);
    if (tnP_peekIs(c, Tok_Lpar)) {
        tnP_next(c);
        for (;;) {
            t = tnP_next(c);
            if (t.tok == Tok_Rpar)
                break;
            if (t.tok == Tok_Comma)
                continue;
            if (t.tok == Tok_Eof)
                tnP_fail(c, t.loc, "non-terminated argument list");
            if (t.tok != Tok_Ident)
                tnP_fail(c, t.loc, "expecting an identifier or ')'");
            tnP_pushTokText(L, t);
            lua_rawget(L, decl);
            if (!lua_isnil(L, -1))
                tnP_fail(c, t.loc, "duplicate argument name");
            lua_pop(L, 1);
            tnP_pushTokText(L, t);
            lua_rawseti(L, decl, ++n);
            tnP_pushTokText(L, t);
            lua_pushinteger(L, n);
            lua_rawset(L, decl);
        }
    }
    open = tnP_next(c);
    if (open.tok != Tok_Lbrace)
        tnP_fail(c, open.loc, "expecting '{'");
    lua_pushinteger(L, ROW(open.loc));
    lua_setfield(L, decl, "#brow");
    lua_pushinteger(L, COL(open.loc));
    lua_setfield(L, decl, "#bcol");
    /* the body is kept as source text: all of it must come from the text of
       its "{", not from an argument or the text around an expanded macro */
    text = tn_stackedLastText(c->lex);
    for (;;) {
        t = tnP_next(c);
        if (t.tok == Tok_Eof)
            tnP_fail(c, name.tok.loc, "non-terminated macro body");
        if (tn_stackedLastText(c->lex) != text)
            tnP_fail(c, t.loc, "unexpected token %s: %s", "in macro body", tn_tokenName(t.tok));
        if (t.tok == Tok_Lbrace)
            depth++;
        else if (t.tok == Tok_Rbrace && --depth == 0)
            break;
    }
    lua_pushlstring(L, open.val, (size_t)(t.val - open.val) + 1);
    lua_setfield(L, decl, "#code");
    lua_settop(L, top);
}

/* The argument chains of a call, and the one being read. A userdata holds
   them, so that an error raised while they are read frees them too. */
typedef struct TNMacroArgs {
    TNTokenNode **chains;
    int count;
    int capacity;
    TNTokenNode *building;
} TNMacroArgs;

static void freeMacroArgs(TNMacroArgs *a)
{
    int i;
    for (i = 0; i < a->count; i++)
        tn_freeTokenChain(a->chains[i]);
    free(a->chains);
    tn_freeTokenChain(a->building);
    a->chains = 0;
    a->count = 0;
    a->capacity = 0;
    a->building = 0;
}

static int collectMacroArgs(lua_State *L)
{
    freeMacroArgs((TNMacroArgs *)lua_touserdata(L, 1));
    return 0;
}

/* Pushes the holder. */
static TNMacroArgs *newMacroArgs(lua_State *L)
{
    TNMacroArgs *a = (TNMacroArgs *)lua_newuserdata(L, sizeof(TNMacroArgs));
    memset(a, 0, sizeof(*a));
    if (luaL_newmetatable(L, "tn.macroargs")) {
        lua_pushcfunction(L, collectMacroArgs);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return a;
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

/* Ends the argument being read: kept when it has tokens, else dropped. */
static void finishArg(TNMacroArgs *a)
{
    TNTokenNode *head = a->building;
    a->building = 0;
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
void tnP_parseMacroCall(TNParseContext *c, TNScope *s, int decl, int moduleLevel)
{
    lua_State *L = c->L;
    TNMacroArgs *args;
    TNToken lpar, t;
    TNTokenNode *tail;
    int depth = 0, i, formal;
    const char *code, *source;
    size_t codeLen;
    tn_stackedMarkCallSite(c->lex);
    lpar = tnP_next(c);
    args = newMacroArgs(L); /* args */
    args->building = tail = newHead(lpar);
    for (;;) {
        /* read as tokens are: nested calls multiply what an argument holds */
        t = tnP_next(c);
        if (t.tok == Tok_Eof)
            tnP_fail(c, t.loc, "argument list not terminated");
        if (t.tok == Tok_Comma) {
            finishArg(args);
            args->building = tail = newHead(t);
            continue;
        }
        if (t.tok == Tok_Rpar && depth == 0) {
            finishArg(args);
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
    if (args->count != formal)
        tnP_fail(c, lpar.loc, "number of actual doesn't fit number of formal arguments");
    if (c->inactive) {
        freeMacroArgs(args);
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, decl, "#code");   /* args code */
    lua_getfield(L, decl, "#source"); /* args code source */
    lua_getfield(L, decl, "#brow");   /* args code source brow */
    lua_getfield(L, decl, "#bcol");   /* args code source brow bcol */
    code = lua_tolstring(L, -4, &codeLen);
    source = lua_tostring(L, -3);
    /* both strings stay alive in the macro declaration */
    if (tn_stackedPushText(c->lex, code, (int)codeLen, source,
                           TN_LOC(lua_tointeger(L, -2), lua_tointeger(L, -1))) != 0)
        tnP_raise(c);
    lua_pop(L, 4); /* args */
    t = tn_stackedNextToken(c->lex);
    if (t.tok != Tok_Lbrace) {
        tnP_valid(c, t);
        tnP_fail(c, t.loc, "internal error");
    }
    for (i = 0; i < formal; i++) {
        lua_rawgeti(L, decl, i + 1); /* args name */
        tn_stackedBind(c->lex, lua_tostring(L, -1), args->chains[i]);
        args->chains[i] = 0;
        lua_pop(L, 1);
    }
    freeMacroArgs(args);
    lua_pop(L, 1); /* */
    for (;;) {
        t = tnP_peek(c);
        if (t.tok == Tok_Rbrace || t.tok == Tok_Eof)
            break;
        tnP_parseStatement(c, s, moduleLevel, 1);
    }
    t = tnP_next(c);
    if (t.tok != Tok_Rbrace)
        tnP_fail(c, t.loc, "internal error");
}
