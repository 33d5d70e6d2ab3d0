#ifndef TNRUNNER_H
#define TNRUNNER_H

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The hook in the global "#runcmd" (a light userdata) runs commands in
   place of the shell; "#runcmddata" is passed along. */
typedef int (*TNRunCommandHook)(const char *commandLine, void *data);

/* Runs a command through the hook or the system shell; returns its status. */
int tn_runCommandLine(lua_State *L, const char *commandLine);

/* Lua C functions of the library: TARN.run(instance), TARN.moc(tool, file,
   outdir, define...), TARN.moc_name(file). */
int tn_runProduct(lua_State *L);
int tn_runMoc(lua_State *L);
int tn_mocName(lua_State *L);

/* Adds run, moc, moc_name, execute, generate, dump and copy to the library
   table on top of the stack. */
void tn_registerLibCommands(lua_State *L);

#ifdef __cplusplus
}
#endif

#endif
