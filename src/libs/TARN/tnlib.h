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

/* A state whose memory is capped (an allocation past the cap fails as Lua's
   memory error) and whose parses, the calls of TARN.compile, each have a
   budget of steps, each about as long as a Lua instruction: a Lua
   instruction, a list element visited or 16 bytes of a string joined is one,
   a token read TN_TOKEN_STEPS. TARN.compile reports a parse that runs out of
   either as the parse error "out of memory" or "evaluation took too long".
   Such a state is closed with tn_closeState. The budget is some ten seconds
   of work; a generated tree of a million sources in a thousand modules takes
   a tenth of it. */
#define TN_MEMORY_CAP ((size_t)1 << 30)
#define TN_PARSE_BUDGET 2500000000LL
#define TN_TOKEN_STEPS 100
lua_State *tn_newState(void);
void tn_closeState(lua_State *L);
/* Changes the limits of a state made by tn_newState; for tests. */
void tn_setLimits(lua_State *L, size_t memoryCap, long long parseBudget);
/* The steps the last parse took; -1 for a state without limits. */
long long tn_parseSteps(lua_State *L);
/* Charges steps to the running parse; raises when the budget is spent. */
void tn_chargeSteps(lua_State *L, long long steps);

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
