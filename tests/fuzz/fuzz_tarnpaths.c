/* The engine's path helpers on up to three texts separated by zero bytes: a
   directory, a path and a placeholder pattern. Each text gets an allocation
   of its exact size, so a read past its end is a fault. */

#include <TARN/tnhost.h>
#include <TARN/tnparser.h>
#include <TARN/tnunicode.h>

#include <lauxlib.h>
#include <lua.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static lua_State *s_lua;

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc; (void)argv;
    s_lua = luaL_newstate();
    return 0;
}

/* The next zero-terminated piece of the input, freshly allocated. */
static char *takePiece(const uint8_t **data, size_t *size)
{
    const uint8_t *zero = memchr(*data, 0, *size);
    const size_t length = zero ? (size_t)(zero - *data) : *size;
    char *piece = malloc(length + 1);
    if (!piece)
        abort();
    memcpy(piece, *data, length);
    piece[length] = 0;
    *data += zero ? length + 1 : length;
    *size -= zero ? length + 1 : length;
    return piece;
}

static char *copyString(const char *s)
{
    const size_t n = strlen(s) + 1;
    char *copy = malloc(n);
    if (!copy)
        abort();
    memcpy(copy, s, n);
    return copy;
}

/* The normalized form of path, or null when it has none. */
static char *normalized(const char *path)
{
    return tn_normalizePath(path) == TN_PathOk ? copyString(tn_normalizedPath()) : NULL;
}

/* A normalized path is well-formed UTF-8: no character hides a separator or a dot. */
static void checkWellFormed(const char *path)
{
    while (*path) {
        const int n = tn_validUtf8Length(path);
        if (n == 0)
            abort();
        path += n;
    }
}

static void inspect(const char *path)
{
    checkWellFormed(path);
    int length = 0;
    for (int kind = TN_WholePath; kind <= TN_ExtPart; kind++) {
        const char *part = tn_pathPart(path, kind, &length);
        if (length < 0 || part + length > path + strlen(path))
            abort();
    }
    (void)tn_fileName(path);
    (void)tn_isDrivePath(path);
    (void)tn_sourceType(path);
    char *os = copyString(tn_denormalizePath(path));
    free(normalized(os));
    free(os);
}

/* Joins dir and rel; with expected, the result must be that path. */
static void addPath(const char *dir, const char *rel, const char *expected)
{
    lua_State *L = s_lua;
    lua_settop(L, 0);
    lua_pushstring(L, dir); /* dir */
    lua_pushstring(L, rel); /* dir rel */
    const int rc = tn_addPath(L, 1, 2);
    if (rc == 0 ? lua_gettop(L) != 3 || !lua_isstring(L, 3) : lua_gettop(L) != 2)
        abort(); /* the stack is out of balance */
    if (expected && (rc != 0 || strcmp(lua_tostring(L, 3), expected) != 0))
        abort(); /* joining the relative path does not lead back */
    lua_settop(L, 0);
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    char *dir = takePiece(&data, &size);
    char *path = takePiece(&data, &size);
    char *pattern = takePiece(&data, &size);

    char out[TN_PATH_BUFFER_SIZE];
    const int small = 10 + (int)(strlen(pattern) % (TN_PATH_BUFFER_SIZE - 10));
    if (tn_normalizePathTo(dir, out, small) == TN_PathOk && strlen(out) >= (size_t)small)
        abort();

    char *nDir = normalized(dir);
    char *nPath = normalized(path);
    addPath(dir, path, NULL);
    if (nDir) {
        inspect(nDir);
        if (nPath) {
            inspect(nPath);
            if (tn_relativePath(nDir, nPath) == TN_PathOk) {
                char *rel = copyString(tn_normalizedPath());
                addPath(nDir, rel, nPath);
                free(rel);
            }
            addPath(nDir, nPath, NULL);
        }
    }

    int offset = 0;
    int length = 0;
    if (tn_findPlaceholder(pattern, &offset, &length) == 0)
        (void)tn_placeholderCode(pattern + offset + 2, length - 4);
    const char *source = nPath ? nPath : path;
    (void)tn_expandPathPlaceholders(source, pattern, (int)strlen(dir) & 1);

    free(nPath);
    free(nDir);
    free(pattern);
    free(path);
    free(dir);
    return 0;
}
