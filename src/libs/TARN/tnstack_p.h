/* Small Lua stack helpers shared by the engine's sources. */
#ifndef TNSTACK_P_H
#define TNSTACK_P_H

#include <lua.h>

/* Lua 5.1 has no lua_absindex; pseudo-indexes stay as they are. */
static inline int tn_absIndex(lua_State *L, int idx)
{
    return idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx;
}

/* A string field of t, NULL when unset; valid while t holds it. */
static inline const char *tn_strField(lua_State *L, int t, const char *field)
{
    lua_getfield(L, t, field); /* v */
    const char *s = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : NULL;
    lua_pop(L, 1); /* */
    return s;
}

/* Pops the top value and appends it to the array at list. */
static inline void tn_append(lua_State *L, int list)
{
    lua_rawseti(L, list, (int)lua_objlen(L, list) + 1);
}

#endif
