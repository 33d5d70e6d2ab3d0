#ifndef TNHOST_H
#define TNHOST_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <lua.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the path buffer, terminator included. */
#define TN_PATH_BUFFER_SIZE 260

/* Result codes of the path operations. */
enum TNPathResult {
    TN_PathOk = 0,
    TN_PathNotSupported = 1,
    TN_PathInvalid = 2,
    TN_PathTooLong = 3,
    TN_PathUnknown = 4 /* the operating system cannot tell (application path) */
};

enum TNSourceType {
    TN_OtherSource = 0,
    TN_CSource = 1,
    TN_CppSource = 2,
    TN_ObjCSource = 3,
    TN_ObjCppSource = 4,
    TN_HeaderSource = 5
};

/* Kinds of tn_pathPart and the placeholder codes. */
enum TNPathPart {
    TN_WholePath = 1,
    TN_FilePart = 2,
    TN_DirPart = 3,
    TN_BaseNamePart = 4, /* up to the first "." */
    TN_NamePart = 5,     /* up to the last "." */
    TN_ExtPart = 6,
    TN_RootBuildDir = 7,
    TN_CurrentBuildDir = 8
};

/* Normalizes into the calling thread's path buffer. */
int tn_normalizePath(const char *path);
/* The worker: writes into out of the given size (at least 10). */
int tn_normalizePathTo(const char *path, char *out, int size);
/* The calling thread's path buffer. */
char *tn_normalizedPath(void);
const char *tn_denormalizePath(const char *normalized);
int tn_relativePath(const char *dir, const char *path);
int tn_isDrivePath(const char *path);
const char *tn_pathPart(const char *path, int kind, int *length);
const char *tn_fileName(const char *path);

int tn_findPlaceholder(const char *text, int *offset, int *length);
int tn_placeholderCode(const char *name, int length);
int tn_expandArgPlaceholders(lua_State *L, int inst, int builtins, const char *source,
                             const char *text);
int tn_expandPathPlaceholders(const char *source, const char *pattern, int refuse);

int tn_sourceType(const char *fileName);

int64_t tn_fileTime(const char *normalized);
int64_t tn_fileTimeNative(const char *osPath);
int tn_mkdir(const char *normalized);
int tn_mkdirPath(const char *osPath);
int tn_getcwd(void);
int tn_appPath(void);
void tn_pushAppPath(lua_State *L);

const char *tn_hostOs(void);
const char *tn_hostCpu(void);
int tn_hostCpuVersion(void);
const char *tn_hostToolchain(void);
int tn_hostToolchainVersion(void);
int tn_hostWordSize(void);

/* Raises the formatted message as a Lua error without a source position. */
int tn_raise(lua_State *L, const char *format, ...);

/* Files from a project are read whole and only when regular: a FIFO, a
   device or a link to one is refused without waiting on it. The limits,
   checked before the read and kept during it, stop a sparse or a growing
   file. The IDE edits TARN files within the same limit. */
#define TN_MAX_SOURCE_SIZE ((size_t)16 << 20)
#define TN_MAX_READSTRING_SIZE ((size_t)16000)
/* What a copy product may copy; a copy stops at the size seen at its start. */
#define TN_MAX_COPY_SIZE ((long long)1 << 30)

/* Results of the reads below; with the open and read failures errno tells why. */
enum TNReadResult {
    TN_ReadOk = 0,
    TN_ReadCannotOpen = 1,
    TN_ReadNotRegular = 2,
    TN_ReadTooLarge = 3,
    TN_ReadNoMemory = 4,
    TN_ReadFailed = 5
};

/* Opens the regular file at osPath, after links, for reading, without
   blocking on or touching anything else; the descriptor closes on exec. Its
   size goes to *size. -1 and *result on failure. */
int tn_openRegularFile(const char *osPath, long long *size, int *result);
/* Reads the whole regular file of at most maxSize bytes into a buffer from
   malloc, a zero after its *length bytes, which the caller frees. */
int tn_readFile(const char *osPath, size_t maxSize, char **data, size_t *length);
/* What went wrong, to be followed by the file's name: "cannot open file
   for reading", "file is too big to be read"... */
const char *tn_readFailure(int result);

/* The limits of the programs that a project steers. A compile test is a
   few lines of C: a compiler that reads an endless include stops within its
   address space or its time. Build commands keep the builder's time limit. */
#define TN_COMPILE_TEST_TIME_LIMIT_MS 30000
#define TN_COMPILE_TEST_ADDRESS_SPACE ((unsigned long long)4 << 30)
#define TN_BUILD_COMMAND_TIME_LIMIT_MS 240000

/* What tn_runProgram, tn_runCommand and a program hook return in place of an
   exit status. */
enum TNProgramResult {
    TN_ProgramNotStarted = -1,
    TN_ProgramTimedOut = -2, /* killed at its time limit */
    TN_ProgramKilled = -3    /* ended by a signal: a limit or a crash */
};

/* For a child between fork and exec: its address space (and any program it
   starts) is at most bytes; 0 or -1 with errno. */
int tn_limitAddressSpace(unsigned long long bytes);

/* Runs the command line through /bin/sh, standard input from /dev/null,
   within the build command time limit; the exit status or a TNProgramResult. */
int tn_runCommand(const char *commandLine);

/* Runs argv[0], found on the PATH, with the argument list as it is (no
   shell) under the compile test's limits, its standard channels on
   /dev/null; returns the exit status or a TNProgramResult. */
int tn_runProgram(const char *const *argv);
/* Writes all of data to fd, again after an interrupt; 0, or -1 with errno set. */
int tn_writeAll(int fd, const char *data, size_t length);
/* Writes a file that the engine itself owns; never through a symbolic link.
   Returns 0, or -1 with errno set. */
int tn_writeOwnFile(const char *osPath, const char *data, size_t length);
/* Removes the path when it is a symbolic link, so that a tool writing there
   makes a new file; 0 when there was none or it is gone. */
int tn_removeLink(const char *osPath);

/* The compile test's option allowlist: the number of elements of options
   that the option at i takes with its value (1 or 2), 0 when it is refused.
   A value that names a file must not name anything but a regular file, one
   that names a folder anything but a folder. */
int tn_compileOptionCount(const char *const *options, int count, int i);

#ifdef __cplusplus
}
#endif

#endif
