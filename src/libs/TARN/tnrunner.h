#ifndef TNRUNNER_H
#define TNRUNNER_H

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs a command of the direct runner in place of the shell; returns its
   status, non-zero for a failure. */
typedef int (*TNRunCommandHook)(const char *commandLine, void *data);

/* Installs the state's command hook with its data, or removes it when hook
   is null. Only the host can install one: it is kept in a registry userdata
   that Lua code can neither make nor alter, and a value that is not such a
   userdata is ignored (commands then go to the shell). */
void tn_setRunCommandHook(lua_State *L, TNRunCommandHook hook, void *data);

/* Runs a command through the hook or the system shell; returns its status. */
int tn_runCommandLine(lua_State *L, const char *commandLine);

/* Runs a program with an argument list (argv[0] the program, NULL at the
   end), never through a shell; returns its status, non-zero for a failure. */
typedef int (*TNRunProgramHook)(const char *const *argv, void *data);

/* The same for the program hook, which the compile test uses. */
void tn_setRunProgramHook(lua_State *L, TNRunProgramHook hook, void *data);

/* Runs the program through the hook or tn_runProgram; returns its status. */
int tn_runProgramArgs(lua_State *L, const char *const *argv);

/* Lua C functions of the library: TARN.run(instance), TARN.moc(tool, file,
   outdir, define...), TARN.moc_name(file). */
int tn_runProduct(lua_State *L);
/* Lua C function (list of instances): builds each in order, as one run. */
int tn_runProducts(lua_State *L);
int tn_runMoc(lua_State *L);
int tn_mocName(lua_State *L);

/* Adds run, moc, moc_name, execute, generate, dump and copy to the library
   table on top of the stack. */
void tn_registerLibCommands(lua_State *L);

#ifdef __cplusplus
}
#endif

#endif
