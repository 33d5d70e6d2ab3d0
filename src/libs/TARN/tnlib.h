#ifndef TNLIB_H
#define TNLIB_H

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TN_ENGINE_VERSION "2023-03-11"

/* Registers the library "TARN" (global and loaded module); returns the table. */
int tn_openLib(lua_State *L);

/* Source text of the built-in definitions that tn_openLib preloads as the
   module "builtins" in every state; the stand-alone executable sets it once at
   start-up. The text must outlive every state. */
void tn_setBuiltinsSource(const char *text, size_t length);

/* Lua C functions: (module, designators or nil, built-in module) -> list;
   (product list, order list); (module, directory). */
int tn_selectProducts(lua_State *L);
int tn_markActiveProducts(lua_State *L);
int tn_createBuildDirs(lua_State *L);

void tn_pushQualifiedName(lua_State *L, int decl, const char *separator);
void tn_pushOwnerField(lua_State *L, int inst, const char *field);
/* Normalizes the string at arg and makes it absolute; raises on failure. */
void tn_pushAbsolutePathArg(lua_State *L, int arg);

/* The stand-alone interpreter: a fresh state with the library per call.
   Under tn_runLua a script's os.exit ends the script with its status, never
   the process; tn_luaMain keeps the interpreter's exit. */
typedef void (*TNReportFunc)(const char *message, void *data);
int tn_luaMain(int argc, char **argv);
int tn_runLua(int argc, char **argv, TNReportFunc report, void *data);
int tn_pmain(lua_State *L);

#ifdef __cplusplus
}
#endif

#endif
