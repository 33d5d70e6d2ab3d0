/* Model operations on the parsed-project tables, and the value dump. */

#include "tnparser_p.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdarg.h>
#include <string.h>
#include "tnstack_p.h"

/* ---------------------------------------------------------------- model */

unsigned int tn_loc(unsigned int row, unsigned int col)
{
    /* The low 13 bits hold the column and the rest the row: row 3, column 5 gives 3 * 8192 + 5 =
       24581. The mask keeps a large column from spilling into the row, so column 8192 is stored as
       0. */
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

/* Returns 0 with the joined path pushed, 1 when rel already starts with "//", and 2 when the two
   cannot be joined. Nothing is pushed for 1 and 2, so a caller may pop a result only after 0. */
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
        /* Each ".." cuts one component off the end of d. With d "//a/b" and r "../../c", up
           becomes 2 and rest "/c"; keep goes from 5 to 3 ("//a") and then to 1 ("/"), and the
           result is "/" + "/c" = "//c". */
        size_t keep = dlen;
        int up = 1;
        rest = r + 2;
        /* The character after "/.." must end the component, so that a name such as "..x" is not
           counted as a step up. */
        while (strncmp(rest, "/..", 3) == 0 && (rest[3] == 0 || rest[3] == '/')) {
            up++;
            rest += 3;
        }
        while (up-- > 0) {
            size_t i = keep;
            while (i > 1 && d[i - 1] != '/')
                i--;
            /* Once keep is down to 1, a further step finds no component left to cut and the join
               fails. */
            if (i <= 1)
                return 2;
            keep = i - 1;
        }
        /* Only the first slash of "//" is left here. A non-empty rest brings the second one with
           it; an empty rest does not, hence the literal. */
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
    /* A directory that ends in a slash gets no separator: "//" and "x" give "//x", not "///x". */
    lua_pushstring(L, dlen > 0 && d[dlen - 1] == '/' ? "" : "/"); /* dir sep */
    lua_pushstring(L, rest);                                       /* dir sep rest */
    lua_concat(L, 3);                                              /* p */
    return 0;
}

/* Gives 0 for a value that is not a table and for a table without "#kind", so callers can test any
   value without checking its type first. */
int tnP_kindOf(lua_State *L, int idx)
{
    int k;
    if (!lua_istable(L, idx))
        return 0;
    lua_getfield(L, idx, "#kind"); /* k */
    k = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    return k;
}

int tnP_baseOf(lua_State *L, int idx)
{
    int k;
    if (tnP_kindOf(L, idx) != TN_BaseType)
        return 0;
    lua_getfield(L, idx, "#type"); /* t */
    k = (int)lua_tointeger(L, -1);
    lua_pop(L, 1);
    return k;
}

/* Climbs the "#super" chain from b until it meets a, so a is the ancestor and b the descendant; a
   class is also its own ancestor. If C extends B and B extends A, (A, C) gives 1 and (C, A) gives
   0. */
int tn_isa(lua_State *L, int a, int b)
{
    int found = 0;
    a = tn_absIndex(L, a);
    b = tn_absIndex(L, b);
    if (!lua_istable(L, a) || !lua_istable(L, b))
        return 0;
    if (tnP_kindOf(L, a) != TN_ClassDecl && tnP_kindOf(L, b) != TN_ClassDecl)
        return 0;
    lua_pushvalue(L, b); /* c */
    while (lua_istable(L, -1)) {
        if (lua_rawequal(L, -1, a)) {
            found = 1;
            break;
        }
        /* The super class replaces the current one in the same slot, so a long chain needs no more
           stack and one pop is enough after the loop. */
        lua_getfield(L, -1, "#super"); /* c super */
        lua_remove(L, -2);             /* super */
    }
    lua_pop(L, 1);
    return found;
}

/* List types nest as deep as list literals do: the element types are
   compared in a loop on two stack slots, not by recursion. */
int tn_sameType(lua_State *L, int a, int b)
{
    int ka, res = 0;
    a = tn_absIndex(L, a);
    b = tn_absIndex(L, b);
    if (lua_rawequal(L, a, b))
        return 1;
    luaL_checkstack(L, 5, "nesting too deep");
    lua_pushvalue(L, a); /* x */
    lua_pushvalue(L, b); /* x y */
    for (;;) {
        if (lua_rawequal(L, -1, -2)) {
            res = 1;
            break;
        }
        if (!lua_istable(L, -2) || !lua_istable(L, -1))
            break;
        ka = tnP_kindOf(L, -2);
        /* Only base and list types are compared by content. Two distinct tables of another kind,
           such as two classes or enums, are different types even when they look alike. */
        if (ka != tnP_kindOf(L, -1) || (ka != TN_BaseType && ka != TN_ListType))
            break;
        lua_getfield(L, -2, "#type"); /* x y tx */
        lua_getfield(L, -2, "#type"); /* x y tx ty */
        /* The first removal drops x and the second y, which leaves the two "#type" values as the
           next pair. For a list these are the element types, so the loop goes one level deeper. */
        lua_remove(L, -3);            /* x tx ty */
        lua_remove(L, -3);            /* tx ty */
        if (ka == TN_BaseType) {
            res = lua_rawequal(L, -1, -2);
            break;
        }
    }
    lua_pop(L, 2);
    return res;
}

int tn_isEnumItem(lua_State *L, int e, int v)
{
    int res;
    e = tn_absIndex(L, e);
    v = tn_absIndex(L, v);
    /* engine fields ("#kind", "#n") are never items */
    if (tnP_kindOf(L, e) != TN_EnumDecl || lua_type(L, v) != LUA_TSTRING || lua_tostring(L, v)[0] == '#')
        return 0;
    /* An item's name maps to a number in the enum table; anything else under that key, or nothing,
       means v is not an item. */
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
        /* A copy is converted, since lua_tostring turns a number into a string in place. Done to a
           key of the running lua_next, that would break the traversal. */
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
        /* The range is tested before the cast because converting an out-of-range double to int is
           undefined. NaN fails the comparisons and is printed as a number, as is 3.5. */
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
            /* Both calls use -2: the first sees the key, and after its text is pushed the same
               index is the value. The texts stay on the stack until they are logged, and the pop
               of 3 leaves the key for lua_next. */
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
