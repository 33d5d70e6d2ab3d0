#ifndef TNVISITOR_H
#define TNVISITOR_H

#include <stdarg.h>
#include <stdint.h>

#include <lua.h>
#include <lauxlib.h>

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

/* Build-operation list. */
typedef enum TNOperation {
    TN_Compile = 0,
    TN_LinkExe = 1,
    TN_LinkDll = 2,
    TN_LinkLib = 3,
    TN_RunMoc = 4,
    TN_RunRcc = 5,
    TN_RunUic = 6,
    TN_RunLua = 7,
    TN_Copy = 8,
    TN_EnteringProduct = 9
} TNOperation;

typedef enum TNToolchain { TN_Msvc = 1, TN_Gcc = 2, TN_Clang = 3 } TNToolchain;

typedef enum TNOsType { TN_Linux = 1, TN_Mac = 2, TN_Windows = 3 } TNOsType;

typedef enum TNParamKind {
    TN_Infile = 0,
    TN_Outfile = 1,
    TN_Cflag = 2,
    TN_Define = 3,
    TN_IncludeDir = 4,
    TN_Ldflag = 5,
    TN_LibDir = 6,
    TN_LibName = 7,
    TN_LibFile = 8,
    TN_Framework = 9,
    TN_DefFile = 10,
    TN_ResourceName = 11,
    TN_ScriptArg = 12
} TNParamKind;

typedef enum TNResultKind {
    TN_Mixed = 1,
    TN_ObjectFiles = 2,
    TN_StaticLib = 3,
    TN_DynamicLib = 4,
    TN_Executable = 5,
    TN_SourceFiles = 6
} TNResultKind;

typedef struct TNVisitorCallbacks {
    void *d_data;
    TNLogger d_log;
    int (*d_begin)(int op, const char *command, int toolchain, int os, void *data);
    void (*d_param)(int kind, const char *value, void *data);
    void (*d_end)(void *data);
    void (*d_fork)(int n, void *data);
} TNVisitorCallbacks;

/* A zeroed record in a new userdata left on the stack. */
TNVisitorCallbacks *tn_allocCallbacks(lua_State *L);

/* Lua C functions: (module); (product instance, callbacks userdata). */
int tn_resetOutputs(lua_State *L);
int tn_visitProduct(lua_State *L);

/* Product classes in dispatch order; 0 for none of them. */
enum TNProductClass {
    TN_LibraryClass = 1,
    TN_ExecutableClass,
    TN_SourceSetClass,
    TN_GroupClass,
    TN_ConfigClass,
    TN_LuaScriptClass,
    TN_LuaScriptForeachClass,
    TN_CopyClass,
    TN_MessageClass,
    TN_MocClass,
    TN_RccClass,
    TN_UicClass
};

/* Values shared by the visitor and the direct runner, as stack indexes of
   one product being built. */
typedef struct TNProduct {
    int inst, builtins, globals, dir, rdir, rbd, mbd;
    int klass;      /* enum TNProductClass */
    int toolchain;  /* set by tn_productToolchain */
    int os;         /* 0 when the name is unknown */
    int ct;         /* toolchain defaults, 0 when none */
    int toHost;
    int times;      /* the direct runner's file times, 0 when none */
} TNProduct;

/* Pushes the built-in module (require "builtins"). */
void tn_pushBuiltins(lua_State *L);
int tn_productClass(lua_State *L, int inst, int builtins);
/* Pushes builtins, globals, dir, rdir, rbd and mbd for the instance. */
void tn_initProduct(lua_State *L, int inst, TNProduct *p);
/* Sets toolchain, os and ct (pushing ct when present); strictOs raises on an
   unknown os name. */
void tn_productToolchain(lua_State *L, TNProduct *p, int strictOs);
int tn_toolchainCode(lua_State *L, const char *name);
int tn_osCode(const char *name);
/* Pushes rel joined to the directory at dir; raises on failure. */
void tn_pushJoined(lua_State *L, int dir, int rel);
/* Pushes the tool completed by prefix and path, the path part quoted for
   the shell when quoted is set. */
void tn_quotedToolCommand(lua_State *L, const TNProduct *p, const char *tool, int quoted);
/* Appends path to b in double quotes, escaping what the POSIX shell would
   expand inside them. */
void tn_addQuoted(luaL_Buffer *b, const char *osPath);
void tn_pushQuoted(lua_State *L, const char *osPath);

typedef void (*TNItemFunc)(lua_State *L, const char *value, void *data);
/* The elements of t[field] after those of t's configs, depth first; path
   elements are joined to the owning module's dir and given in OS form. */
void tn_forEachItem(lua_State *L, int t, const char *field, int isPath, TNItemFunc f,
                    void *data);

/* Pushes the TN_Mixed list of the dependencies' results. */
void tn_pushDepResults(lua_State *L, int inst);
/* Appends to dest the paths of the results of kind in list (into mixed lists). */
void tn_collectOutputs(lua_State *L, int list, int kind, int dest);
/* Pushes the new list of the libraries of a mixed list, each once, and
   returns 1, else 0. */
int tn_collectLibs(lua_State *L, int list);
/* Pushes incoming, the object result (also the new "#out") and the plan of
   compiles, an array of src, obj, type, src, obj, type... with field "n" the
   source count. */
void tn_prepareCompile(lua_State *L, TNProduct *p, int keepGenerated);
/* Pushes the link input list and the output file; sets "#product", "#out". */
void tn_prepareLink(lua_State *L, TNProduct *p, int incoming, int objs, int kind);
/* Pushes the array of paths passed to a link of kind. */
void tn_pushLinkInputs(lua_State *L, int list, int kind, int msvc);
/* With incoming and objs on top: a source set's "#out" when the incoming
   list holds libraries. */
void tn_finishSourceSet(lua_State *L, int inst);
/* TN_Executable, TN_StaticLib or TN_DynamicLib for a linked product. */
int tn_linkKind(lua_State *L, const TNProduct *p);
/* Pushes an array of {from, to} pairs with field "n" the file count. */
void tn_pushCopyPlan(lua_State *L, TNProduct *p);
/* Pushes the output result of a LuaScript (also its "#out") and the script. */
void tn_pushScript(lua_State *L, TNProduct *p, int withOutputs);
/* Pushes the expanded "args" for the source (or NULL). */
void tn_pushScriptArgs(lua_State *L, TNProduct *p, const char *source);
/* Pushes the moc, rcc or uic tool of the product, in OS form. */
void tn_pushQtTool(lua_State *L, TNProduct *p, const char *tool);
/* Marks inst as being visited; raises when it already is (a cycle). */
void tn_enterProduct(lua_State *L, int inst, int parent);
void tn_leaveProduct(lua_State *L, int inst);
/* lua_pcall of the function below its nargs arguments, with no results, as
   one visit: a product finished in it is not walked again in it. */
int tn_pcallVisit(lua_State *L, int nargs);
/* After a failed build from inst: clears the mark of every product still
   marked on the way down; with dropResults also their unfinished "#out". */
void tn_abandonProduct(lua_State *L, int inst, int dropResults);

/* Called for each dependency of the product parent. */
typedef void (*TNDepFunc)(lua_State *L, int dep, int parent, void *data);
/* When inst has no result yet: marks it as visited, calls f for each
   dependency, stores their results in "#out" and returns 1; else 0. */
int tn_visitDeps(lua_State *L, int inst, int parent, TNDepFunc f, void *data);

#ifdef __cplusplus
}
#endif

#endif
