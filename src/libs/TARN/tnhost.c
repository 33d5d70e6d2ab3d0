/*
 * Connects the Tarn library to the operating system: path handling, placeholder expansion, files
 * and folders, facts about the host, child processes and the vetting of compiler options. Paths
 * travel in a normalized form where an absolute path starts with two slashes, and
 * tn_denormalizePath turns them back for system calls. Several path functions leave their result
 * in one buffer per thread, so it must be used or copied before the next of them runs. Child
 * processes go through runLimited, which finds the program, forks and leaves the waiting to
 * waitLimited. Compiler options enter at tn_compileOptionCount, which asks the refusal list before
 * the accepting ones.
 */
#define _GNU_SOURCE /* pipe2, F_DUPFD_CLOEXEC, the pidfd system call */

#include "tnhost.h"

#include "tnlib.h"
#include "tnparser.h"
#include "tnunicode.h"

#include <lauxlib.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Lua-script operations run on several worker threads at once, each needs
   its own buffer. */
static _Thread_local char s_pathBuffer[TN_PATH_BUFFER_SIZE];

/* The text belongs to the calling thread and lasts until the next call there that fills the
   buffer: tn_normalizePath, tn_relativePath, tn_expandPathPlaceholders, tn_getcwd or tn_appPath. */
char *tn_normalizedPath(void)
{
    return s_pathBuffer;
}

static int isSep(char c)
{
    return c == '/' || c == '\\';
}

static int isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/* Length of the valid, allowed UTF-8 character at p, or 0. */
static int pathCharLength(const char *p)
{
    /* The decoder takes any byte after a lead: a separator or a dot could
       hide inside a character the checks below never see. */
    const int len = tn_validUtf8Length(p);
    if (len == 0)
        return 0;
    const unsigned int cp = tn_decodeUtf8(p, NULL);
    if (cp == 0 || tn_isForbiddenChar(cp))
        return 0;
    return len;
}

/* An output text under construction. The memory behind buf must hold max + 1 bytes, as max leaves
   out the terminating zero. */
typedef struct PathOut {
    char *buf;
    int len;
    int max; /* characters of text the buffer holds */
} PathOut;

/* Appends whole or not at all: text that does not fit leaves the buffer as it was, still
   terminated. Callers test the result as a truth value, which relies on TN_PathOk being zero. */
static int putBytes(PathOut *o, const char *s, int n)
{
    if (o->len + n > o->max)
        return TN_PathTooLong;
    memcpy(o->buf + o->len, s, n);
    o->len += n;
    o->buf[o->len] = 0;
    return TN_PathOk;
}

/* Copies the rest of a path and turns backslashes into slashes. It refuses doubled separators, a
   component that is just "." and two dots in a row anywhere, so "a//b", "a/./b" and "a..b" all
   fail. A trailing slash gets through here and is left to tn_normalizePathTo. */
static int readComponents(PathOut *o, const char *p)
{
    /* Start of the current component in the output. The caller has already written a prefix ending
       in a slash, so the first component begins here. */
    int compStart = o->len;
    while (*p) {
        if (isSep(*p)) {
            if (o->len > 0 && o->buf[o->len - 1] == '/')
                return TN_PathInvalid;
            /* A component of one dot can be judged once its end is known; ".git" starts the same
               way and is fine. */
            if (o->len - compStart == 1 && o->buf[compStart] == '.')
                return TN_PathInvalid;
            if (putBytes(o, "/", 1))
                return TN_PathTooLong;
            compStart = o->len;
            p++;
            continue;
        }
        if (*p == '.') {
            if (o->len > 0 && o->buf[o->len - 1] == '.')
                return TN_PathInvalid;
            if (putBytes(o, ".", 1))
                return TN_PathTooLong;
            p++;
            continue;
        }
        const int n = pathCharLength(p);
        if (n == 0)
            return TN_PathInvalid;
        if (putBytes(o, p, n))
            return TN_PathTooLong;
        p += n;
    }
    /* The last component has no separator after it, so the check for a lone dot is repeated at the
       end of the text. */
    if (o->len - compStart == 1 && o->buf[compStart] == '.')
        return TN_PathInvalid;
    return TN_PathOk;
}

/* Picks the normalized prefix from how the path begins, then hands the remainder to
   readComponents. "/usr/lib" becomes "//usr/lib", "C:\x" becomes "//C:/x", "a/b" becomes "./a/b",
   and leading ".." steps are kept. */
static int normalizeStart(PathOut *o, const char *p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        p++;
    if (*p == 0)
        return TN_PathInvalid; /* an empty path names nothing */
    if (*p == '~')
        return TN_PathNotSupported;
    if (isSep(p[0]) && isSep(p[1]))
        return TN_PathNotSupported; /* network path */
    if (isAsciiLetter(p[0]) && p[1] == ':') {
        const char drive[4] = {'/', '/', p[0], ':'};
        if (putBytes(o, drive, 4))
            return TN_PathTooLong;
        p += 2;
        if (*p == 0)
            return TN_PathOk;
        /* "C:name" depends on the current folder of that drive, so it is reported as unsupported;
           a bad character in that place makes the path invalid instead. */
        if (!isSep(*p))
            return pathCharLength(p) ? TN_PathNotSupported : TN_PathInvalid;
        if (putBytes(o, "/", 1))
            return TN_PathTooLong;
        return readComponents(o, p + 1);
    }
    if (isSep(*p)) {
        if (putBytes(o, "//", 2))
            return TN_PathTooLong;
        return readComponents(o, p + 1);
    }
    /* Steps upwards are taken here, at the very start of the path, because readComponents refuses
       two dots in a row. "../../x" is copied as it stands, while "a/../x" fails later. */
    if (p[0] == '.' && p[1] == '.') {
        if (putBytes(o, "..", 2))
            return TN_PathTooLong;
        p += 2;
        /* A further ".." counts as a step when a separator or the end follows it. The tests run
           from left to right and stop at the terminator, so nothing behind it is read. */
        while (isSep(p[0]) && p[1] == '.' && p[2] == '.' && (p[3] == 0 || isSep(p[3]))) {
            if (putBytes(o, "/..", 3))
                return TN_PathTooLong;
            p += 3;
        }
        if (*p == 0)
            return TN_PathOk;
        if (!isSep(*p))
            return TN_PathInvalid;
        if (putBytes(o, "/", 1))
            return TN_PathTooLong;
        return readComponents(o, p + 1);
    }
    if (p[0] == '.') {
        if (p[1] == 0)
            return putBytes(o, ".", 1);
        /* A leading dot has to be the whole component here. ".git" is refused, whereas "./.git"
           passes because its dot is read by readComponents. */
        if (!isSep(p[1]))
            return TN_PathInvalid;
        if (putBytes(o, "./", 2))
            return TN_PathTooLong;
        return readComponents(o, p + 2);
    }
    if (pathCharLength(p) == 0)
        return TN_PathInvalid;
    if (putBytes(o, "./", 2))
        return TN_PathTooLong;
    return readComponents(o, p);
}

/* Writes the normalized path to out, which must hold size bytes, at least one. On failure out may
   contain the part converted so far, so the result code decides whether the text can be used. */
int tn_normalizePathTo(const char *path, char *out, int size)
{
    PathOut o = {out, 0, size - 1};
    out[0] = 0;
    const int res = normalizeStart(&o, path);
    if (res != TN_PathOk)
        return res;
    /* Refuses a path that ends in a slash or a dot, such as "src/", which has become "./src/". The
       length test spares the short forms ".", "..", "./" and "//", the last being the root. */
    if (o.len >= 3 && (out[o.len - 1] == '/' || out[o.len - 1] == '.'))
        return TN_PathInvalid;
    return TN_PathOk;
}

int tn_normalizePath(const char *path)
{
    return tn_normalizePathTo(path, s_pathBuffer, TN_PATH_BUFFER_SIZE - 1);
}

/* Returns a pointer into the argument, so nothing is allocated and the result lives as long as the
   input. "//C:/x" gives "C:/x", "//usr" gives "/usr", and a relative path comes back unchanged. */
const char *tn_denormalizePath(const char *normalized)
{
    if (normalized[0] != '/')
        return normalized;
    /* The third character is tested before the fourth because the root "//" ends right there. */
    if (normalized[1] == '/' && normalized[2] != 0 && normalized[3] == ':')
        return normalized + 2;
    return normalized + 1;
}

int tn_isDrivePath(const char *path)
{
    return path[0] == '/' && path[1] == '/' && isAsciiLetter(path[2]) && path[3] == ':';
}

static int componentLength(const char *p)
{
    const char *slash = strchr(p, '/');
    return slash ? (int)(slash - p) : (int)strlen(p);
}

/* Leaves in the thread's buffer the way from dir to path, both normalized and absolute. From
   "//a/b/c" to "//a/x" it is "../../x". The path argument must not lie in that buffer, which is
   cleared before path is copied from it. */
int tn_relativePath(const char *dir, const char *path)
{
    if (strncmp(dir, "//", 2) != 0 || strncmp(path, "//", 2) != 0)
        return TN_PathInvalid;
    if (tn_isDrivePath(dir) != tn_isDrivePath(path))
        return TN_PathInvalid;
    /* No relative path leads from one drive to another. The letters are compared as spelled, so
       "//C:" and "//c:" count as different drives. */
    if (tn_isDrivePath(dir) && strncmp(dir, path, 4) != 0)
        return TN_PathNotSupported;

    const char *a = dir + 2;
    const char *b = path + 2;
    /* Skips the leading components that both paths share. Whole components are compared, so "//ab"
       and "//abc" have nothing in common although the characters agree. */
    while (*a && *b) {
        const int la = componentLength(a);
        const int lb = componentLength(b);
        if (la != lb || memcmp(a, b, la) != 0)
            break;
        a += la;
        b += lb;
        if (*a == '/')
            a++;
        if (*b == '/')
            b++;
    }
    /* One step up for each component of dir left after the shared part: "b/c" has one slash and
       gives two steps. */
    int ups = 0;
    if (*a) {
        ups = 1;
        for (const char *s = a; *s; s++)
            ups += *s == '/';
    }

    PathOut o = {s_pathBuffer, 0, TN_PATH_BUFFER_SIZE - 1};
    s_pathBuffer[0] = 0;
    if (ups == 0) {
        /* The path itself gives "."; a path below the directory "./rest". */
        if (*b == 0)
            return putBytes(&o, ".", 1);
        if (putBytes(&o, "./", 2))
            return TN_PathTooLong;
        return putBytes(&o, b, (int)strlen(b));
    }
    for (int i = 0; i < ups; i++) {
        /* The last step gets its slash only if something follows. From "//a/b" to "//a" the result
           is "..", with no slash at the end. */
        if (putBytes(&o, i + 1 < ups || *b ? "../" : "..", i + 1 < ups || *b ? 3 : 2))
            return TN_PathTooLong;
    }
    return putBytes(&o, b, (int)strlen(b));
}

const char *tn_fileName(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* Returns a pointer into path and sets the length, since most parts are not terminated where they
   end. A part the path does not have comes back as the empty text at its end. For "//d/x.tar.gz"
   the folder is "/d", the base name "x", the name "x.tar" and the extension ".gz". */
const char *tn_pathPart(const char *path, int kind, int *length)
{
    const char *slash = strrchr(path, '/');
    const char *file = tn_fileName(path);
    switch (kind) {
    case TN_WholePath: {
        const char *os = path[0] == '/' && path[1] == '/' ? tn_denormalizePath(path) : path;
        *length = (int)strlen(os);
        return os;
    }
    case TN_FilePart:
        if (!slash)
            break;
        *length = (int)strlen(file);
        return file;
    case TN_DirPart: {
        if (!slash)
            break;
        /* The folder is given in the system's form, so the start moves while the last slash stays.
           For "//x.c" both are the same position and the length becomes 0. */
        const char *os = path[0] == '/' && path[1] == '/' ? tn_denormalizePath(path) : path;
        *length = os < slash ? (int)(slash - os) : 0;
        return os;
    }
    case TN_BaseNamePart: {
        const char *dot = strchr(file, '.');
        *length = dot ? (int)(dot - file) : (int)strlen(file);
        return file;
    }
    case TN_NamePart: {
        const char *dot = strrchr(file, '.');
        *length = dot ? (int)(dot - file) : (int)strlen(file);
        return file;
    }
    case TN_ExtPart: {
        const char *dot = strrchr(file, '.');
        if (!dot)
            break;
        *length = (int)strlen(dot);
        return dot;
    }
    default:
        break;
    }
    *length = 0;
    return path + strlen(path);
}

/* Finds the first "{{name}}" and returns 0, 4 when there is none or 2 when it is malformed. Offset
   and length are set just on 0 and cover the braces: "a{{source}}" gives 1 and 10, so the name
   starts at offset + 2 and has length - 4 characters. */
int tn_findPlaceholder(const char *text, int *offset, int *length)
{
    const char *open = strstr(text, "{{");
    if (!open)
        return 4;
    const char *name = open + 2;
    const char *close = strchr(name, '}');
    /* The first closing brace has to end the name and be followed by a second one, so an empty
       name or a single brace inside the name is malformed. */
    if (!close || close == name || close[1] != '}')
        return 2;
    *offset = (int)(open - text);
    *length = (int)(close + 2 - open);
    return 0;
}

/* Compares lengths first because name points into a longer text and is not terminated. Spaces
   inside the braces count as part of the name. An unknown name gives 0, so no code in the table
   may be 0. */
int tn_placeholderCode(const char *name, int length)
{
    static const struct {
        const char *name;
        int code;
    } names[] = {
        {"source", TN_WholePath},
        {"source_file_part", TN_FilePart},
        {"source_dir", TN_DirPart},
        {"source_name_part", TN_NamePart},
        {"source_ext", TN_ExtPart},
        {"root_build_dir", TN_RootBuildDir},
        {"current_build_dir", TN_CurrentBuildDir},
    };
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); i++) {
        if ((int)strlen(names[i].name) == length && memcmp(names[i].name, name, length) == 0)
            return names[i].code;
    }
    return 0;
}

/* Appends the string on top to the text below it. */
static void appendTop(lua_State *L)
{
    lua_concat(L, 2); /* text */
}

/* Pushes the build directory of a placeholder code 7 or 8 in normalized
   form; false (nothing pushed) when it cannot be had. */
static int pushBuildDir(lua_State *L, int inst, int builtins, int code)
{
    lua_getfield(L, builtins, "#inst"); /* globals */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    lua_getfield(L, -1, "root_build_dir"); /* globals rbd */
    lua_remove(L, -2);                     /* rbd */
    if (!lua_isstring(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    if (code == TN_RootBuildDir)
        return 1;
    /* inst is used with rbd already pushed, so it has to be an absolute stack index; a relative
       one would now point to another value. */
    tn_pushOwnerField(L, inst, "#rdir"); /* rbd rdir */
    if (!lua_isstring(L, -1) || tn_addPath(L, -2, -1) != 0) {
        lua_pop(L, 2);
        return 0;
    }
    lua_remove(L, -2); /* rbd rdir path */
    lua_remove(L, -2); /* path */
    return 1;
}

/* Builds the expanded text on top of the Lua stack and returns 0, 1 for a placeholder that is
   unknown or has no value here, or 2 for a malformed one. One string stays on the stack in each
   case, on failure the text up to the bad placeholder. With a null source the build folders still
   expand. */
int tn_expandArgPlaceholders(lua_State *L, int inst, int builtins, const char *source,
                             const char *text)
{
    /* Relative indices become absolute before anything is pushed: -1 with five values on the stack
       turns into 5. Pseudo-indices, at or below LUA_REGISTRYINDEX, do not depend on the stack
       height and stay. */
    inst = inst < 0 && inst > LUA_REGISTRYINDEX ? lua_gettop(L) + inst + 1 : inst;
    builtins = builtins < 0 && builtins > LUA_REGISTRYINDEX ? lua_gettop(L) + builtins + 1
                                                            : builtins;
    lua_pushliteral(L, ""); /* text */
    for (;;) {
        int offset = 0;
        int length = 0;
        const int found = tn_findPlaceholder(text, &offset, &length);
        if (found == 4) {
            lua_pushstring(L, text);
            appendTop(L);
            return 0;
        }
        if (found != 0)
            return 2;
        lua_pushlstring(L, text, offset);
        appendTop(L);
        const int code = tn_placeholderCode(text + offset + 2, length - 4);
        if (code == 0)
            return 1;
        /* Tells parts of the source from build folders by the order of the codes, so a new source
           part has to be numbered up to TN_ExtPart and a new folder above it. */
        if (code <= TN_ExtPart) {
            if (!source)
                return 1;
            int partLength = 0;
            const char *part = tn_pathPart(source, code, &partLength);
            lua_pushlstring(L, part, partLength);
        } else {
            if (!pushBuildDir(L, inst, builtins, code))
                return 1;
            const char *dir = lua_tostring(L, -1);
            /* The new string is pushed while the old one is still on the stack, because dir points
               into the old one and the collector may free that once it is removed. */
            lua_pushstring(L, tn_denormalizePath(dir)); /* text dir osdir */
            lua_remove(L, -2);                          /* text osdir */
        }
        appendTop(L);
        /* Continues behind the placeholder in the input. Inserted text is not searched again, so
           braces in a file name stay as they are. */
        text += offset + length;
    }
}

/* Expands source parts into the thread's buffer, so neither source nor pattern may lie in it. For
   source "//p/a.c" the pattern "out/{{source_name_part}}.o" gives "out/a.o". Unlike in
   tn_expandArgPlaceholders, build folders are refused with 1. The result is not normalized. */
int tn_expandPathPlaceholders(const char *source, const char *pattern, int refuse)
{
    PathOut o = {s_pathBuffer, 0, TN_PATH_BUFFER_SIZE - 1};
    s_pathBuffer[0] = 0;
    for (;;) {
        int offset = 0;
        int length = 0;
        const int found = tn_findPlaceholder(pattern, &offset, &length);
        if (found == 4)
            return putBytes(&o, pattern, (int)strlen(pattern));
        if (found != 0)
            return 2;
        if (putBytes(&o, pattern, offset))
            return TN_PathTooLong;
        const int code = tn_placeholderCode(pattern + offset + 2, length - 4);
        if (code == 0 || code > TN_ExtPart || !source)
            return 1;
        if (refuse && (code == TN_WholePath || code == TN_DirPart))
            return 1; /* a copy target stays relative */
        int partLength = 0;
        const char *part = tn_pathPart(source, code, &partLength);
        if (putBytes(&o, part, partLength))
            return TN_PathTooLong;
        pattern += offset + length;
    }
}

/* Compares from the last dot on, with case, so "a.c" is C while "a.C" gives TN_OtherSource. A name
   without a dot is compared whole and matches nothing, as every suffix starts with one. */
int tn_sourceType(const char *fileName)
{
    static const struct {
        const char *suffix;
        int type;
    } suffixes[] = {
        {".c", TN_CSource},     {".cc", TN_CppSource},      {".cpp", TN_CppSource},
        {".c++", TN_CppSource}, {".cp", TN_CppSource},      {".cxx", TN_CppSource},
        {".m", TN_ObjCSource},  {".mm", TN_ObjCppSource},   {".h", TN_HeaderSource},
        {".hh", TN_HeaderSource}, {".hpp", TN_HeaderSource}, {".h++", TN_HeaderSource},
        {".hp", TN_HeaderSource}, {".hxx", TN_HeaderSource},
    };
    const char *dot = strrchr(fileName, '.');
    const char *suffix = dot ? dot : fileName;
    for (size_t i = 0; i < sizeof(suffixes) / sizeof(suffixes[0]); i++) {
        if (strcmp(suffix, suffixes[i].suffix) == 0)
            return suffixes[i].type;
    }
    return TN_OtherSource;
}

/* Time of the last change in whole seconds. A file that is missing or cannot be examined gives 0,
   and two changes within one second look alike. */
int64_t tn_fileTimeNative(const char *osPath)
{
    struct stat st;
    if (stat(osPath, &st) != 0)
        return 0;
    return (int64_t)st.st_mtime;
}

int64_t tn_fileTime(const char *normalized)
{
    return tn_fileTimeNative(tn_denormalizePath(normalized));
}

/* Tries to create first and looks afterwards, so a folder that another thread or process makes in
   the meantime counts as success. A file of that name is still a failure. */
static int makeDir(const char *osPath)
{
    if (mkdir(osPath, 0777) == 0)
        return 0;
    struct stat st;
    if (errno == EEXIST && stat(osPath, &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    return -1;
}

int tn_mkdir(const char *normalized)
{
    return makeDir(tn_denormalizePath(normalized));
}

/* Creates the missing parents too: for "a/b/c" it makes "a", "a/b" and "a/b/c" in turn and stops
   at the first failure. It works on a copy, as the text is cut at each separator. */
int tn_mkdirPath(const char *osPath)
{
    const size_t len = strlen(osPath);
    char *copy = malloc(len + 1);
    if (!copy)
        return -1;
    memcpy(copy, osPath, len + 1);
    /* Steps over a drive and the leading separators, so that the root is not itself cut out as a
       folder to make. */
    size_t i = isAsciiLetter(copy[0]) && copy[1] == ':' ? 2 : 0;
    while (i < len && isSep(copy[i]))
        i++;
    int res = 0;
    /* Runs up to and including the terminator, which ends the last component as a separator would. */
    for (; i <= len && res == 0; i++) {
        if (i < len && !isSep(copy[i]))
            continue;
        if (i > 0 && isSep(copy[i - 1]))
            continue; /* repeated separators */
        const char saved = copy[i];
        copy[i] = 0;
        res = makeDir(copy);
        copy[i] = saved;
    }
    free(copy);
    return res;
}

int tn_getcwd(void)
{
    char buf[4096];
    if (!getcwd(buf, sizeof(buf)))
        return TN_PathNotSupported;
    return tn_normalizePath(buf);
}

int tn_appPath(void)
{
    char buf[4096];
    /* readlink does not terminate the text, so one byte is held back for the zero. Where
       /proc/self/exe cannot be read, TN_PathUnknown sends tn_pushAppPath to its second way. */
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return TN_PathUnknown;
    buf[n] = 0;
    return tn_normalizePath(buf);
}

/* Pushes the path of the running program, or raises a Lua error. If the system does not tell it,
   the path is worked out from the global "#prog" and, for a relative one, the current folder. */
void tn_pushAppPath(lua_State *L)
{
    const int res = tn_appPath();
    if (res == TN_PathOk) {
        lua_pushstring(L, s_pathBuffer);
        return;
    }
    if (res != TN_PathUnknown)
        tn_raise(L, "thisapp: received non supported path from OS");
    lua_getglobal(L, "#prog"); /* prog */
    const char *prog = lua_tostring(L, -1);
    if (prog && (prog[0] == '/' || prog[0] == '\\'))
        return;
    /* A bare name was found through the search path, so it does not tell in which folder the
       program lies. */
    if (!prog || (!strchr(prog, '/') && !strchr(prog, '\\')))
        tn_raise(L, "thisapp: cannot determine path of current application");
    if (tn_normalizePath(prog) != TN_PathOk)
        tn_raise(L, "thisapp: received non supported path from OS");
    /* Copied to the Lua stack now, because tn_getcwd overwrites the same buffer. */
    lua_pushstring(L, s_pathBuffer); /* prog rel */
    if (tn_getcwd() != TN_PathOk)
        tn_raise(L, "getcwd: received non supported path from OS");
    lua_pushstring(L, s_pathBuffer); /* prog rel cwd */
    const int top = lua_gettop(L);
    if (tn_addPath(L, top, top - 1) != 0)
        tn_raise(L, "thisapp: cannot determine path of current application");
    lua_replace(L, -4); /* path rel cwd */
    lua_pop(L, 2);      /* path */
}

const char *tn_hostOs(void)
{
#if defined(__APPLE__)
    return "darwin";
#elif defined(_WIN32)
    return "win32";
#elif defined(__linux__)
    return "linux";
#elif defined(__FreeBSD__)
    return "freebsd";
#elif defined(__NetBSD__)
    return "netbsd";
#elif defined(__OpenBSD__)
    return "openbsd";
#else
    return "unix";
#endif
}

const char *tn_hostCpu(void)
{
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
    /* The 32-bit and 64-bit kinds share one name; tn_hostWordSize tells them apart with 4 or 8
       bytes. */
    return "x86";
#elif defined(__arm__) || defined(__aarch64__)
    return "arm";
#elif defined(__ia64__)
    return "ia64";
#elif defined(__mips__)
    return "mips";
#elif defined(__powerpc__) || defined(__ppc__)
    return "ppc";
#elif defined(__s390__)
    return "s390";
#elif defined(__sparc__)
    return "sparc";
#else
    return "x86";
#endif
}

int tn_hostCpuVersion(void)
{
#if defined(__aarch64__)
    return 8;
#elif defined(__arm__) && defined(__ARM_ARCH)
    return __ARM_ARCH;
#elif defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
    return 6; /* the i686 generation and later */
#else
    return 0;
#endif
}

const char *tn_hostToolchain(void)
{
#if defined(__clang__)
    /* Clang defines __GNUC__ as well, so it must be tested before gcc here and in
       tn_hostToolchainVersion. */
    return "clang";
#elif defined(__GNUC__)
    return "gcc";
#else
    return "msvc";
#endif
}

int tn_hostToolchainVersion(void)
{
#if defined(__clang__)
    /* Major and minor version in one number: 9.3 gives 903. Versions compare correctly as integers
       while the minor part stays below 100. */
    return __clang_major__ * 100 + __clang_minor__;
#elif defined(__GNUC__)
    return __GNUC__ * 100 + __GNUC_MINOR__;
#elif defined(_MSC_VER)
    return _MSC_VER;
#else
    return 0;
#endif
}

int tn_hostWordSize(void)
{
    return (int)sizeof(void *);
}

/* Does not return, as lua_error jumps to the nearest protected call; the int result merely allows
   "return tn_raise(...)". The format follows lua_pushvfstring, which knows far fewer conversions
   than printf. No source position is put before the message. */
int tn_raise(lua_State *L, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    lua_pushvfstring(L, format, args);
    va_end(args);
    return lua_error(L);
}

/* Returns a descriptor that the caller has to close, or -1 with the reason in result, which stays
   untouched on success. The size is what the file had when it was opened and may change
   afterwards. */
int tn_openRegularFile(const char *osPath, long long *size, int *result)
{
    /* anything else is not even opened: opening some devices has effects */
    struct stat st;
    /* A failing stat is not judged here; the open below fails in its turn and sets errno. */
    if (stat(osPath, &st) == 0 && !S_ISREG(st.st_mode)) {
        *result = TN_ReadNotRegular;
        return -1;
    }
    /* non-blocking, so that a FIFO put there since does not wait for a writer */
    int fd;
    do
        fd = open(osPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *result = TN_ReadCannotOpen;
        return -1;
    }
    /* Asks again through the descriptor, since the name may have come to mean another file between
       stat and open. */
    const int statResult = fstat(fd, &st);
    if (statResult != 0 || !S_ISREG(st.st_mode)) {
        /* close may change errno, and the caller should see the earlier cause. */
        const int error = errno;
        *result = statResult != 0 ? TN_ReadFailed : TN_ReadNotRegular;
        close(fd);
        errno = error;
        return -1;
    }
    *size = (long long)st.st_size;
    return fd;
}

/* Reads a file of at most maxSize bytes into memory that the caller frees. A zero is added behind
   the data and not counted in length, though the data may contain zeros of its own. On failure
   data stays NULL and length 0. */
int tn_readFile(const char *osPath, size_t maxSize, char **data, size_t *length)
{
    *data = NULL;
    *length = 0;
    long long size = 0;
    int result = TN_ReadOk;
    const int fd = tn_openRegularFile(osPath, &size, &result);
    if (fd < 0)
        return result;
    if (size < 0 || (unsigned long long)size > maxSize) {
        close(fd);
        return TN_ReadTooLarge;
    }
    /* Room for one byte more than the size says: a file that grows shows
       it, and a /proc file that says 0 is read all the same. */
    size_t capacity = (size_t)size + 1;
    size_t used = 0;
    /* capacity leaves out the closing zero, so each allocation is one byte larger than it says. */
    char *buffer = (char *)malloc(capacity + 1);
    while (buffer) {
        if (used == capacity) {
            /* The buffer never grows beyond maxSize + 1 bytes. When it is full at that size, the
               file has shown one byte too many. */
            if (capacity > maxSize) {
                result = TN_ReadTooLarge;
                break;
            }
            size_t next = capacity < 4096 ? 4096 : capacity * 2;
            /* With maxSize 5000 and a stated size of 0 the capacity goes 1, 4096, 5001. The second
               test catches a doubling that has wrapped around. */
            if (next > maxSize + 1 || next < capacity)
                next = maxSize + 1;
            char *grown = (char *)realloc(buffer, next + 1);
            /* A failed realloc leaves the old block in place, and the common exit below frees it. */
            if (!grown) {
                result = TN_ReadNoMemory;
                break;
            }
            buffer = grown;
            capacity = next;
        }
        const ssize_t n = read(fd, buffer + used, capacity - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = TN_ReadFailed;
            break;
        }
        if (n == 0)
            break;
        used += (size_t)n;
    }
    /* buffer is null here only when the first malloc failed, in which case the loop did not run
       and result still says TN_ReadOk. */
    if (!buffer)
        result = TN_ReadNoMemory;
    else if (result == TN_ReadOk && used > maxSize)
        result = TN_ReadTooLarge;
    const int error = errno;
    close(fd);
    if (result != TN_ReadOk) {
        free(buffer);
        errno = error;
        return result;
    }
    buffer[used] = 0;
    *data = buffer;
    *length = used;
    return TN_ReadOk;
}

const char *tn_readFailure(int result)
{
    switch (result) {
    case TN_ReadCannotOpen:
        return "cannot open file for reading";
    case TN_ReadNotRegular:
        return "cannot read what is not a regular file";
    case TN_ReadTooLarge:
        return "file is too big to be read";
    case TN_ReadNoMemory:
        return "not enough memory to read file";
    default:
        return "error reading file";
    }
}

/* Limits the calling process itself, which is why execChild calls it after the fork. It must stay
   free of allocation and locks for that reason. */
int tn_limitAddressSpace(unsigned long long bytes)
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return -1;
    rlim_t wanted = (rlim_t)bytes;
    /* An ordinary process cannot go above its hard limit, so a lower one already in force is kept
       instead of failing. */
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        wanted = limit.rlim_max;
    /* the hard limit too, so that the program cannot raise it again */
    limit.rlim_cur = wanted;
    limit.rlim_max = wanted;
    return setrlimit(RLIMIT_AS, &limit);
}

/* A descriptor numbered above the standard channels, so that the child's
   dup2 onto 0, 1 and 2 never lands on one of its sources. */
static int aboveStandardChannels(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    /* Copies to the lowest free number from 3 up, with close-on-exec set. The old descriptor is
       closed even if the copy fails, so the caller has just the returned one to look after. */
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

/* The program file for name as posix_spawnp would find it, from malloc. */
static char *findProgram(const char *name)
{
    /* A name with a slash is taken as it is, with no search and no check; if it cannot be run,
       execv reports it in the child. */
    if (strchr(name, '/'))
        return strdup(name);
    const char *path = getenv("PATH");
    if (!path || !*path)
        path = "/usr/local/bin:/usr/bin:/bin";
    const size_t nameLength = strlen(name);
    for (;;) {
        const char *colon = strchr(path, ':');
        const size_t dirLength = colon ? (size_t)(colon - path) : strlen(path);
        /* Three extra bytes cover the longest addition: "./" for an empty entry and the closing
           zero. */
        char *candidate = (char *)malloc(dirLength + nameLength + 3);
        if (!candidate)
            return NULL;
        if (dirLength == 0)
            strcpy(candidate, "./"); /* an empty entry is the current folder */
        else {
            memcpy(candidate, path, dirLength);
            strcpy(candidate + dirLength, "/");
        }
        strcat(candidate, name);
        struct stat st;
        if (stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && access(candidate, X_OK) == 0)
            return candidate;
        free(candidate);
        if (!colon)
            return NULL;
        path = colon + 1;
    }
}

/* What the child needs, prepared before the fork, because memory allocation and the PATH search
   are not allowed between fork and exec. */
typedef struct ChildSetup {
    const char *program;
    char *const *argv;
    /* The index is the child's descriptor number: 0 input, 1 output, 2 diagnostics. */
    int channels[3]; /* -1: /dev/null */
    int nullFd;
    int errorFd; /* the child's errno goes here when it cannot start */
    unsigned long long addressSpace;
} ChildSetup;

/* Runs in the child between fork and exec: async-signal-safe calls only. */
static void execChild(const ChildSetup *c)
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    /* An ignored signal and the signal mask both survive exec. Without this reset the program
       would inherit how this process treats SIGPIPE and which signals it blocks. */
    action.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &action, NULL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, NULL);
    if (c->addressSpace == 0 || tn_limitAddressSpace(c->addressSpace) == 0) {
        int i = 0;
        for (; i < 3; i++) {
            const int fd = c->channels[i] < 0 ? c->nullFd : c->channels[i];
            /* dup2 leaves the copy open across exec, while a source opened with close-on-exec
               disappears. A descriptor already at its place is left alone. */
            if (fd != i && dup2(fd, i) < 0)
                break;
        }
        if (i == 3)
            execv(c->program, c->argv);
    }
    /* Reached only when something failed, since a successful execv does not return. errno then
       comes from the limit, dup2 or execv. */
    const int error = errno;
    ssize_t written;
    do
        written = write(c->errorFd, &error, sizeof(error));
    while (written < 0 && errno == EINTR);
    /* _exit skips the exit handlers and the stdio buffers, which are copies of the parent's and
       would otherwise be run or written twice. */
    _exit(127);
}

/* Waits for the child for at most limitMs; kills it there. */
static int waitLimited(pid_t pid, int limitMs)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* Milliseconds on the monotonic clock, which setting the wall clock does not move. At 100.25 s
       a limit of 5000 gives 105250. */
    const long long deadline = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 + limitMs;
    /* a descriptor that turns readable at the child's end, where the kernel
       has them; else waitpid is asked at growing intervals */
#ifdef SYS_pidfd_open
    const int pidFd = (int)syscall(SYS_pidfd_open, pid, 0);
#else
    const int pidFd = -1;
#endif
    int idleMs = 1;
    int status = 0;
    int result = TN_ProgramNotStarted;
    for (;;) {
        /* The child is asked before the time is checked, so one that ended just before the
           deadline is reported with its own exit code. */
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : TN_ProgramKilled;
            break;
        }
        if (r < 0 && errno != EINTR)
            break;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long remaining =
            deadline - ((long long)now.tv_sec * 1000 + now.tv_nsec / 1000000);
        if (remaining <= 0) {
            kill(pid, SIGKILL);
            /* Collects the killed child, which would otherwise remain as a zombie. */
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result = TN_ProgramTimedOut;
            break;
        }
        if (pidFd >= 0) {
            struct pollfd p = {pidFd, POLLIN, 0};
            /* The cap keeps the wait within an int. Waking early does no harm, as the loop checks
               the child and the clock again. */
            poll(&p, 1, remaining < 1000000 ? (int)remaining : 1000000);
        } else {
            const int ms = remaining < idleMs ? (int)remaining : idleMs;
            const struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
            nanosleep(&pause, NULL);
            /* The pauses are 1, 2, 4, 8, 16, 32 and then 50 ms, cut to the time remaining. */
            idleMs = idleMs < 25 ? idleMs * 2 : 50;
        }
    }
    if (pidFd >= 0)
        close(pidFd);
    return result;
}

/* Runs argv with the channels given (-1: /dev/null), standard input always
   from /dev/null, an address space of at most addressSpace bytes (0: as
   this process) and at most limitMs of time. */
static int runLimited(char *const *argv, int out, int err, unsigned long long addressSpace,
                      int limitMs)
{
    ChildSetup c = {NULL, argv, {-1, out, err}, -1, -1, addressSpace};
    int errorPipe[2] = {-1, -1};
    int result = TN_ProgramNotStarted;
    c.program = findProgram(argv[0]);
    c.nullFd = aboveStandardChannels(open("/dev/null", O_RDWR | O_CLOEXEC));
    /* Both ends are close-on-exec, so a successful exec closes the child's writing end and the
       parent reads end of file. If the start fails, the parent reads the error number instead. */
    if (c.program && c.nullFd >= 0 && pipe2(errorPipe, O_CLOEXEC) == 0) {
        errorPipe[0] = aboveStandardChannels(errorPipe[0]);
        c.errorFd = errorPipe[1] = aboveStandardChannels(errorPipe[1]);
    }
    if (c.errorFd >= 0 && errorPipe[0] >= 0) {
        /* Text still buffered has to go out before the fork, so that it comes ahead of the child's
           output. */
        fflush(stdout);
        fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0)
            execChild(&c);
        if (pid > 0) {
            /* While the parent keeps its own writing end open, the read below would never see the
               end of the pipe. The -1 stops the clean-up from closing the number a second time. */
            close(errorPipe[1]);
            errorPipe[1] = -1;
            int childError = 0;
            ssize_t n;
            do
                n = read(errorPipe[0], &childError, sizeof(childError));
            while (n < 0 && errno == EINTR);
            /* Any bytes mean the program did not start. The child is about to exit, so it is
               collected without a time limit and result keeps TN_ProgramNotStarted. */
            if (n > 0) {
                while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
                }
            } else {
                result = waitLimited(pid, limitMs);
            }
        }
    }
    for (int i = 0; i < 2; i++) {
        if (errorPipe[i] >= 0)
            close(errorPipe[i]);
    }
    if (c.nullFd >= 0)
        close(c.nullFd);
    free((char *)c.program);
    return result;
}

/* The shell splits and interprets the whole line. An unknown command therefore gives the shell's
   own code 127, while TN_ProgramNotStarted refers to the shell itself. Output goes to this
   process's channels and memory is not limited. */
int tn_runCommand(const char *commandLine)
{
    char *const argv[] = {(char *)"/bin/sh", (char *)"-c", (char *)commandLine, NULL};
    return runLimited(argv, STDOUT_FILENO, STDERR_FILENO, 0, TN_BUILD_COMMAND_TIME_LIMIT_MS);
}

/* argv must end with NULL, and its first entry is looked up through PATH. No shell is involved, so
   spaces and quotes reach the program unchanged. */
int tn_runProgram(const char *const *argv)
{
    /* the compile test's output and diagnostics are of no use to anyone */
    return runLimited((char *const *)argv, -1, -1, TN_COMPILE_TEST_ADDRESS_SPACE,
                      TN_COMPILE_TEST_TIME_LIMIT_MS);
}

/* One write may take just part of the data, so it goes on from where the last one stopped. On
   failure the beginning may already have been written. */
int tn_writeAll(int fd, const char *data, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        done += (size_t)n;
    }
    return 0;
}

int tn_writeOwnFile(const char *osPath, const char *data, size_t length)
{
    /* A planted link in a shipped build folder must not redirect the write,
       nor a planted pipe stop it. */
    const int fd = open(osPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0644);
    if (fd < 0)
        return -1;
    struct stat st;
    /* Looks at what was really opened: a pipe that has a reader opens without error and is turned
       away here. */
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    if (tn_writeAll(fd, data, length) != 0) {
        close(fd);
        return -1;
    }
    /* Some file systems report a failed write only at close, so its result counts as part of the
       writing. */
    return close(fd);
}

/* Removes a symbolic link itself and leaves its target. Anything else under that name, or nothing
   at all, is left alone and counts as success. */
int tn_removeLink(const char *osPath)
{
    struct stat st;
    if (lstat(osPath, &st) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    return unlink(osPath);
}

/* Options that take the next argument as their value. */
static int takesValue(const char *opt)
{
    static const char *const withValue[] = {"-isystem", "-include", "-x", "-D", "-U", "-I"};
    for (size_t i = 0; i < sizeof(withValue) / sizeof(withValue[0]); i++) {
        if (strcmp(opt, withValue[i]) == 0)
            return 1;
    }
    return 0;
}

static int hasPrefix(const char *s, const char *prefix)
{
    return strncmp(s, prefix, strlen(prefix)) == 0;
}

static int isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

/* True when s is not empty, starts with a letter or a digit and holds only
   those and the characters of extra. */
static int isMadeOf(const char *s, const char *extra)
{
    /* This also turns away the empty string, whose terminator is neither a letter nor a digit. */
    if (!isAsciiLetter(*s) && !isAsciiDigit(*s))
        return 0;
    for (; *s; s++) {
        if (!isAsciiLetter(*s) && !isAsciiDigit(*s) && !strchr(extra, *s))
            return 0;
    }
    return 1;
}

/* True when value is one of the words of choices, which "|" separates. */
static int isChoice(const char *value, const char *choices)
{
    const size_t n = strlen(value);
    for (;;) {
        const char *bar = strchr(choices, '|');
        const size_t len = bar ? (size_t)(bar - choices) : strlen(choices);
        /* The lengths must agree, so "bra" does not pass for "branch". */
        if (n > 0 && len == n && strncmp(value, choices, n) == 0)
            return 1;
        if (!bar)
            return 0;
        choices = bar + 1;
    }
}

/* A list of lower-case names separated by commas, none of which the driver
   could take for an option. */
static int isNameList(const char *value)
{
    for (;;) {
        const char *comma = strchr(value, ',');
        const size_t len = comma ? (size_t)(comma - value) : strlen(value);
        /* Empty items are refused, so "address,undefined" passes while "address," does not. */
        if (len == 0 || value[0] == '-')
            return 0;
        for (size_t i = 0; i < len; i++) {
            const char c = value[i];
            if (!(c >= 'a' && c <= 'z') && !isAsciiDigit(c) && c != '-' && c != '_')
                return 0;
        }
        if (!comma)
            return 1;
        value = comma + 1;
    }
}

/* Options that start another program, load code, read options from a file,
   hand a list of options on or write a file of their own choosing. They stay
   refused whatever the lists below take, so that an entry added there cannot
   open one of them. */
static int isNeverAllowed(const char *opt)
{
    static const char *const refused[] = {
        "@", "-wrapper", "-specs", "--specs", "-B", "-X", "-Wl,", "-Wa,", "-Wp,", "-mllvm",
        "-module", "-mlink", "-fcompare-debug", "-fuse-ld", "-fplugin", "-fpass-plugin",
        "-fload-pass-plugin", "-fmodule", "-fdump-", "-fopt-info", "-fcallgraph-info",
        "-fstack-usage", "-fsave-optimization-record", "-fdiagnostics-format",
        "-fdiagnostics-add-output", "-fdiagnostics-set-output", "-fcrash-diagnostics",
        "-ftime-trace", "-fproc-stat-report", "-ftest-coverage", "-fprofile-",
        "-fsanitize-blacklist", "-fsanitize-ignorelist",
    };
    for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); i++) {
        /* Matched as prefixes: "-B" also refuses "-Bdir", and "-X" refuses "-Xclang". A new entry
           therefore shuts out every longer option that begins with it. */
        if (hasPrefix(opt, refused[i]))
            return 1;
    }
    return 0;
}

/* Options taken as they are spelled, without a value. */
static int isExactOption(const char *opt)
{
    static const char *const exact[] = {
        "-O", "-O0", "-O1", "-O2", "-O3", "-Os", "-Oz", "-Og", "-Ofast",
        "-g", "-g0", "-g1", "-g2", "-g3", "-ggdb", "-ggdb0", "-ggdb1", "-ggdb2", "-ggdb3",
        "-gdwarf", "-gdwarf-2", "-gdwarf-3", "-gdwarf-4", "-gdwarf-5",
        "-xc", "-xc++", "-xobjective-c", "-xobjective-c++",
        "-pedantic", "-pedantic-errors", "-pthread", "-ansi",
    };
    for (size_t i = 0; i < sizeof(exact) / sizeof(exact[0]); i++) {
        if (strcmp(opt, exact[i]) == 0)
            return 1;
    }
    return 0;
}

/* The -f switches a configure test asks about, one by one; each also with
   "no-" before its name. */
static const char *const s_flagSwitches[] = {
    "PIC", "pic", "PIE", "pie", "exceptions", "rtti", "openmp", "openmp-simd",
    "strict-aliasing", "strict-overflow", "signed-char", "unsigned-char", "ms-extensions",
    "coroutines", "concepts", "char8_t", "aligned-new", "sized-deallocation",
    "threadsafe-statics", "permissive", "operator-names", "gnu-keywords", "gnu89-inline",
    "common", "builtin", "freestanding", "hosted", "fast-math", "math-errno", "wrapv", "trapv",
    "short-enums", "short-wchar", "omit-frame-pointer", "unwind-tables",
    "asynchronous-unwind-tables", "function-sections", "data-sections", "plt",
    "semantic-interposition", "delete-null-pointer-checks", "stack-protector",
    "stack-protector-all", "stack-protector-strong", "stack-protector-explicit",
    "stack-clash-protection", "visibility-inlines-hidden", "objc-arc", "objc-exceptions",
    "blocks", "color-diagnostics", "diagnostics-color", "cf-protection", "lto",
};

enum FlagKind {
    FlagChoice, /* -fNAME=one of the choices */
    FlagNumber, /* -fNAME=digits */
    FlagNames   /* -fNAME= and -fno-NAME= a list of names */
};

/* The -f options with a value after "=". */
static const struct {
    const char *name;
    int kind;
    const char *choices;
} s_flagValues[] = {
    {"visibility", FlagChoice, "default|hidden|protected|internal"},
    {"diagnostics-color", FlagChoice, "auto|always|never"},
    {"cf-protection", FlagChoice, "full|branch|return|none"},
    {"lto", FlagChoice, "auto|thin|full|jobserver"},
    {"lto", FlagNumber, NULL},
    {"trivial-auto-var-init", FlagChoice, "zero|pattern|uninitialized"},
    {"template-depth", FlagNumber, NULL},
    {"constexpr-depth", FlagNumber, NULL},
    {"sanitize", FlagNames, NULL},
    {"sanitize-recover", FlagNames, NULL},
};

/* The -f option whose name, after "-f", is name. */
static int isAllowedFlag(const char *name)
{
    const int negated = hasPrefix(name, "no-");
    const char *base = negated ? name + 3 : name;
    for (size_t i = 0; i < sizeof(s_flagSwitches) / sizeof(s_flagSwitches[0]); i++) {
        if (strcmp(base, s_flagSwitches[i]) == 0)
            return 1;
    }
    for (size_t i = 0; i < sizeof(s_flagValues) / sizeof(s_flagValues[0]); i++) {
        const int kind = s_flagValues[i].kind;
        const size_t n = strlen(s_flagValues[i].name);
        /* The "=" must follow the name directly, which keeps "sanitize" from matching
           "sanitize-recover=". The "no-" form is accepted for name lists, so "no-sanitize=address"
           passes and "no-lto=thin" does not. */
        if ((negated && kind != FlagNames) || strncmp(base, s_flagValues[i].name, n) != 0
            || base[n] != '=')
            continue;
        const char *value = base + n + 1;
        if (kind == FlagChoice && isChoice(value, s_flagValues[i].choices))
            return 1;
        if (kind == FlagNumber && *value && strspn(value, "0123456789") == strlen(value))
            return 1;
        if (kind == FlagNames && isNameList(value))
            return 1;
    }
    return 0;
}

/* The kind of file (S_IFREG or S_IFDIR) that the value of opt names, 0
   for a value that names none. */
static mode_t pathKind(const char *opt)
{
    static const struct {
        const char *name;
        mode_t kind;
    } paths[] = {
        {"-include", S_IFREG}, {"-imacros", S_IFREG},   {"-I", S_IFDIR}, {"-isystem", S_IFDIR},
        {"-iquote", S_IFDIR},  {"-idirafter", S_IFDIR}, {"-L", S_IFDIR},
    };
    for (size_t i = 0; i < sizeof(paths) / sizeof(paths[0]); i++) {
        if (strcmp(opt, paths[i].name) == 0)
            return paths[i].kind;
    }
    return 0;
}

/* False when path names something other than kind: a FIFO or /dev/stdin
   waits, /dev/zero never ends. A path that names nothing passes, as the
   compiler reports or skips it. */
static int namesKind(const char *path, mode_t kind)
{
    struct stat st;
    return stat(path, &st) != 0 || (st.st_mode & S_IFMT) == kind;
}

/* A value, glued to its option or the next argument: neither a response
   file nor something the driver could read as an option. */
static int isAllowedValue(const char *opt, const char *value)
{
    /* These first characters are refused for every option, including "-D" and "-U", whose values
       face no further test. */
    if (value[0] == 0 || value[0] == '@' || value[0] == '-')
        return 0;
    const mode_t kind = pathKind(opt);
    if (kind)
        return namesKind(value, kind);
    if (strcmp(opt, "-x") != 0)
        return 1;
    return strcmp(value, "c") == 0 || strcmp(value, "c++") == 0
           || strcmp(value, "objective-c") == 0 || strcmp(value, "objective-c++") == 0;
}

/* Decides by spelling alone, except that a value glued to its option is checked as well. An option
   that takes a separate value is accepted here, and tn_compileOptionCount then checks the next
   argument. */
static int isAllowedOption(const char *opt)
{
    if (takesValue(opt) || isExactOption(opt))
        return 1;
    if (hasPrefix(opt, "-f"))
        return isAllowedFlag(opt + 2);
    /* "-W" alone or a warning's name with its level; a comma would make it
       a list for another tool */
    if (hasPrefix(opt, "-W"))
        return opt[2] == 0
               || (isMadeOf(opt + 2, "-_=+") && strcmp(opt, "-Wl") != 0
                   && strcmp(opt, "-Wa") != 0 && strcmp(opt, "-Wp") != 0);
    /* machine flags name a processor, a feature or a number, never a file */
    if (hasPrefix(opt, "-m"))
        return isMadeOf(opt + 2, "-_=.+");
    /* Admits names such as "c++17", "gnu++20" or "iso9899:1999". */
    if (hasPrefix(opt, "-std="))
        return isMadeOf(opt + 5, "+:");
    static const char *const glued[] = {"-isystem", "-D", "-U", "-I"};
    for (size_t i = 0; i < sizeof(glued) / sizeof(glued[0]); i++) {
        /* For "-DNAME=1" the value is "NAME=1". A bare "-D" does not get this far, as takesValue
           has already accepted it. */
        if (hasPrefix(opt, glued[i]))
            return isAllowedValue(glued[i], opt + strlen(glued[i]));
    }
    return 0;
}

/* Returns how many arguments the option at i uses up, or 0 if it is refused. In {"-D", "X=1",
   "-O2"} index 0 gives 2 and index 2 gives 1, so a caller can step forward by the result. */
int tn_compileOptionCount(const char *const *options, int count, int i)
{
    const char *opt = options[i];
    if (isNeverAllowed(opt) || !isAllowedOption(opt))
        return 0;
    if (!takesValue(opt))
        return 1;
    /* A value that is missing at the end of the list refuses the option, and the bounds test must
       come first so that nothing is read beyond count. */
    if (i + 1 >= count || !isAllowedValue(opt, options[i + 1]))
        return 0;
    return 2;
}
