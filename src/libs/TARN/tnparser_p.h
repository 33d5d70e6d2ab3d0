/* What the parser's files share: the parse context, scopes and the helpers
   used across them. */
#ifndef TNPARSER_P_H
#define TNPARSER_P_H

#include "tnlex.h"
#include "tnparser.h"

#include <lua.h>

#define ROW(loc) ((loc) & 0xFFFFFu)
#define COL(loc) ((loc) >> 20)

typedef struct TNParseContext {
    lua_State *L;
    TNStackedLexer *lex;
    int builtins; /* stack index of the built-in module */
    int params;   /* stack index of the parameter table */
    int xref;     /* stack index of "#xref", 0 when off */
    int refs;     /* stack index of "#refs", 0 when off */
    int locInfo;
    int fullAst;
    int inactive;
    int nesting;  /* expressions and statements being parsed inside each other */
    int defaultLogger;
    const char *dir;    /* "#dir" */
    const char *label;  /* "#label" */
    const char *file;   /* "#file", normalized */
    const char *osFile; /* "#file" in the operating system's form */
    const char *msgFile; /* label with the default logger, else osFile */
    TNLogger logger;
    void *data;
} TNParseContext;

/* A scope: the stack index of its table and the entries of its array part. */
typedef struct TNScope {
    int table;
    int n;
    struct TNScope *up;
} TNScope;

/* A declared name being parsed. */
typedef struct TNName {
    TNToken tok;
    int visi;
    uint32_t markLoc;
} TNName;

enum { Mut_Fresh = -1, Mut_Var = 0, Mut_Immutable = 1, Mut_Field = 2 };

enum { Comb_None, Comb_ListList, Comb_ListElem, Comb_ElemList };
enum { End_Brace, End_Keyword };

/* parse context (tnparser.c) */
void tnP_addPathRef(TNParseContext *c, int path, uint32_t loc);
void tnP_addToScope(TNParseContext *c, TNScope *s, int decl, const TNName *name);
void tnP_addXref(TNParseContext *c, int decl, uint32_t loc);
void tnP_enterNested(TNParseContext *c, uint32_t loc);
void tnP_expect(TNParseContext *c, int kind, const char *msg);
void tnP_fail(TNParseContext *c, uint32_t loc, const char *fmt, ...);
char tnP_firstChar(lua_State *L, int idx);
void tnP_logAt(TNParseContext *c, int level, const char *file, uint32_t loc, const char *fmt, ...);
void tnP_makeRoom(TNParseContext *c);
int tnP_newDecl(TNParseContext *c, int kind, uint32_t loc);
TNToken tnP_next(TNParseContext *c);
void tnP_parseName(TNParseContext *c, TNScope *s, TNName *name);
TNToken tnP_peek(TNParseContext *c);
int tnP_peekIs(TNParseContext *c, int kind);
void tnP_pushBuiltinType(TNParseContext *c, const char *name);
const char *tnP_pushTokText(lua_State *L, TNToken t);
const char *tnP_pushUnquoted(lua_State *L, TNToken t);
void tnP_raise(TNParseContext *c);
void tnP_setLocation(TNParseContext *c, int decl, uint32_t loc);
TNToken tnP_valid(TNParseContext *c, TNToken t);
void tnP_warn(TNParseContext *c, uint32_t loc, const char *fmt);

/* model (tnparsemodel.c) */
int tnP_baseOf(lua_State *L, int idx);
int tnP_kindOf(lua_State *L, int idx);

/* designators and expressions (tnparseexpr.c) */
void tnP_appendTo(lua_State *L, int dst, int src, int elem);
int tnP_combination(lua_State *L, int lv, int lt, int rv, int rt, int assign);
void tnP_concatStrings(lua_State *L, int a, int b);
void tnP_filterInPlace(lua_State *L, int list, int other, int otherIsElem, int keep);
int tnP_fits(lua_State *L, int t, int v, int vt);
int tnP_isIntRange(double v);
int tnP_listContains(lua_State *L, int list, int v);
int tnP_parseDesignator(TNParseContext *c, TNScope *s);
int tnP_parseExpression(TNParseContext *c, TNScope *s, int expected);
int tnP_pathJoin(TNParseContext *c, int left, int right, uint32_t loc);
long long tnP_truncInt(TNParseContext *c, double v, uint32_t loc);

/* statements (tnparsestmt.c) */
int tnP_isImmutableRef(int mut);
void tnP_parseBlockBody(TNParseContext *c, TNScope *block, int endKind, uint32_t openLoc);
void tnP_parseStatement(TNParseContext *c, TNScope *s, int moduleLevel, int inMacro);
void tnP_parseType(TNParseContext *c, TNScope *s);
void tnP_pushNewBlock(TNParseContext *c, TNScope *s, TNScope *block, uint32_t loc, int thisIdx);

/* declarations (tnparsedecl.c) */
void tnP_parseSubmodule(TNParseContext *c, TNScope *s);
void tnP_parseTypeDecl(TNParseContext *c, TNScope *s);
void tnP_parseVarDecl(TNParseContext *c, TNScope *s, int moduleLevel);
void tnP_pushJoinedToDir(TNParseContext *c, int rel, uint32_t loc, const char *msg);

/* macros (tnparsemacro.c) */
void tnP_parseMacroCall(TNParseContext *c, TNScope *s, int decl, int moduleLevel);
void tnP_parseMacroDef(TNParseContext *c, TNScope *s);

/* built-in procedures (tnparsecall.c) */
void tnP_parseCall(TNParseContext *c, TNScope *s, uint32_t loc);

#endif /* TNPARSER_P_H */
