#ifndef TNPARSER_H
#define TNPARSER_H

#include <lua.h>
#include "tnvisitor.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum TNNodeType {
    TN_BaseType = 1,
    TN_ListType = 2,
    TN_ModuleDef = 3,
    TN_ClassDecl = 4,
    TN_EnumDecl = 5,
    TN_VarDecl = 6,
    TN_FieldDecl = 7,
    TN_BlockDef = 8,
    TN_ProcDef = 9,
    TN_MacroDef = 10,
    TN_IfStat = 11
} TNNodeType;

typedef enum TNBaseType {
    TN_BOOLEAN = 1,
    TN_INTEGER = 2,
    TN_REAL = 3,
    TN_STRING = 4,
    TN_PATH = 5,
    TN_SYMBOL = 6
} TNBaseType;

typedef enum TNReadability { TN_Var = 0, TN_Let = 1, TN_Param = 2 } TNReadability;

typedef enum TNVisibility {
    TN_Private = 0,
    TN_ModuleVisible = 1,
    TN_PublicVisible = 2,
    TN_PublicDefault = 3
} TNVisibility;

enum { TN_NewModule = 2 };

/* The text of builtins.lua, embedded at build time. */
extern const char tn_builtinsSource[];
extern const unsigned int tn_builtinsSourceLength;

/* Model operations on stack indexes. */
int tn_addPath(lua_State* L, int dir, int rel);
int tn_isa(lua_State* L, int a, int b);
int tn_sameType(lua_State* L, int a, int b);
int tn_isEnumItem(lua_State* L, int e, int v);
unsigned int tn_loc(unsigned int row, unsigned int col);
unsigned int tn_row(unsigned int loc);
unsigned int tn_col(unsigned int loc);

/* The module function: (dir, module table, parameter table) -> module table. */
int tn_parseModule(lua_State* L);

/* Returns 0 and pushes the typed value (nil without an entry), or -1 and pushes a message. */
int tn_convertParam(lua_State* L, int builtins, int params, int name, int visible, int type);

/* Logs the value at idx in the dump format, one TN_Debug line per call, optionally after a title. */
void tn_dumpValue(lua_State* L, int idx, const char* title, TNLogger logger, void* data);

#ifdef __cplusplus
}
#endif

#endif /* TNPARSER_H */
