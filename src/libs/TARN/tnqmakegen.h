#ifndef TNQMAKEGEN_H
#define TNQMAKEGEN_H

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of the qmake generator's output entries; 2 to 6 as the visitor's results. */
enum TNQmakeEntryKind {
    TN_QmakeObject = 2,
    TN_QmakeStaticLib = 3,
    TN_QmakeSharedLib = 4,
    TN_QmakeExecutable = 5,
    TN_QmakeSource = 6,
    TN_QmakeSourceSetLib = 7
};

/* Lua C functions: (module, product list); (instance, order table);
   (instance); (instance). */
int tn_genQmake(lua_State *L);
int tn_qmakeOrder(lua_State *L);
int tn_qmakeOutputs(lua_State *L);
int tn_qmakeWriteProduct(lua_State *L);

/* The class code of the instance at inst (1 Library ... 12 Uic, 0 unknown). */
int tn_qmakeClass(lua_State *L, int inst, int builtins);

/* Called with the index of one output entry table. */
typedef void (*TNQmakeEntryFunc)(lua_State *L, int entry, void *data);

/* Calls f for every entry of the given kind of the dependencies of inst;
   returns the number of calls. */
int tn_qmakeDepOutputs(lua_State *L, int inst, int kind, int reverse, TNQmakeEntryFunc f,
                       void *data);

#ifdef __cplusplus
}
#endif

#endif
