#include "tnvisitor.h"

#include <lauxlib.h>

#include <stdio.h>

/* Address whose light userdata keys, in the registry, the metatable that
   marks genuine logger userdata, so Lua code cannot make the engine call
   through a pointer of its own. */
static const char s_loggerKey = 0;

typedef struct LoggerBox {
    TNLogger logger;
    void *data;
} LoggerBox;

void tn_defaultLogger(int level, void *data, const char *file, uint32_t loc,
                      const char *format, va_list args)
{
    (void)data;
    FILE *out = level > TN_Message ? stderr : stdout;
    const char *prefix = "";
    switch (level) {
    case TN_Debug: prefix = "DGB:"; break;
    case TN_Warning: prefix = "WRN:"; break;
    case TN_Error: prefix = "ERR:"; break;
    case TN_Panic: prefix = "PANIC:"; break;
    default: break;
    }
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

static void pushLoggerMeta(lua_State *L)
{
    lua_pushlightuserdata(L, (void *)&s_loggerKey); /* key */
    lua_rawget(L, LUA_REGISTRYINDEX);               /* mt */
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);                                  /* */
    lua_newtable(L);                                /* mt */
    lua_pushliteral(L, "logger");                   /* mt v */
    lua_setfield(L, -2, "__metatable");             /* mt */
    lua_pushlightuserdata(L, (void *)&s_loggerKey); /* mt key */
    lua_pushvalue(L, -2);                           /* mt key mt */
    lua_rawset(L, LUA_REGISTRYINDEX);               /* mt */
}

void tn_setLogger(lua_State *L, TNLogger logger, void *data)
{
    LoggerBox *box = (LoggerBox *)lua_newuserdata(L, sizeof(LoggerBox)); /* box */
    box->logger = logger;
    box->data = data;
    pushLoggerMeta(L);       /* box mt */
    lua_setmetatable(L, -2); /* box */
    lua_setglobal(L, "#logger");        /* */
}

int tn_getLogger(lua_State *L, TNLogger *logger, void **data)
{
    int found = 0;
    lua_getglobal(L, "#logger"); /* box */
    LoggerBox *box = (LoggerBox *)lua_touserdata(L, -1);
    if (box && lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) == sizeof(LoggerBox)
        && lua_getmetatable(L, -1)) {                   /* box mt */
        lua_pushlightuserdata(L, (void *)&s_loggerKey); /* box mt key */
        lua_rawget(L, LUA_REGISTRYINDEX);               /* box mt ref */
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
