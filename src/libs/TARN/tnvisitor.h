#ifndef TNVISITOR_H
#define TNVISITOR_H

#include <stdarg.h>
#include <stdint.h>

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum TNLogLevel {
    TN_Info = 0,    /* progress messages of the parser */
    TN_Debug = 1,   /* value dumps */
    TN_Message = 2, /* Message products and the "message" procedure */
    TN_Warning = 3,
    TN_Error = 4,
    TN_Panic = 5
} TNLogLevel;

/* loc packs the row into the low 20 bits and the column into the high 12;
   a row of 0 means no location. */
typedef void (*TNLogger)(int level, void *data, const char *file, uint32_t loc,
                         const char *format, va_list args);

/* Writes to the console: levels above TN_Message to stderr, the rest to stdout. */
void tn_defaultLogger(int level, void *data, const char *file, uint32_t loc,
                      const char *format, va_list args);

/* Installs logger and data as the global "#logger", replacing an earlier one. */
void tn_setLogger(lua_State *L, TNLogger logger, void *data);

/* The installed logger of the state and its data; false when "#logger" is
   absent, not a logger made by tn_setLogger, or holds a null callback. */
int tn_getLogger(lua_State *L, TNLogger *logger, void **data);

/* Logs through the installed logger, or the default logger when none is. */
void tn_log(lua_State *L, int level, const char *file, uint32_t loc, const char *format, ...);

#ifdef __cplusplus
}
#endif

#endif
