#ifndef TNLEX_H
#define TNLEX_H

/* The Tarn lexer and the expanding token stream the parser reads through. */

#include <stdint.h>

#include "tnvisitor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Token kinds; the codes are stored by the IDE side, keep them stable. */
typedef enum TNTokenType {
    Tok_Invalid = 0,
    Tok_Bang = 2, Tok_NotEqual, Tok_Quote, Tok_Hash, Tok_DoubleHash, Tok_Dollar, Tok_Percent,
    Tok_Amp, Tok_AndAnd, Tok_Lpar, Tok_Rpar, Tok_Star, Tok_CommentEnd, Tok_StarEqual,
    Tok_Plus, Tok_PlusEqual, Tok_Comma, Tok_Minus, Tok_MinusEqual, Tok_Dot, Tok_Slash,
    Tok_CommentStart, Tok_Colon, Tok_ColonEqual, Tok_Semicolon, Tok_Less, Tok_LessEqual,
    Tok_Assign, Tok_Equal, Tok_Greater, Tok_GreaterEqual, Tok_Question, Tok_Lbrack,
    Tok_EmptyList, Tok_Rbrack, Tok_Caret, Tok_Backquote, Tok_Lbrace, Tok_OrOr, Tok_Rbrace,
    Tok_Begin = 43, Tok_Class, Tok_Define, Tok_Else, Tok_Elsif, Tok_End, Tok_False, Tok_If,
    Tok_Import, Tok_In, Tok_Include, Tok_Let, Tok_Param, Tok_Subdir, Tok_Submod,
    Tok_Submodule, Tok_Then, Tok_True, Tok_Type, Tok_Var,
    Tok_Ident = 64, Tok_String, Tok_Integer, Tok_Real, Tok_Path, Tok_Symbol, Tok_Eof
} TNTokenType;

/* A token points into the lexed text; literals keep their quotes or lead
   character. loc: row in the low 20 bits, column in the high 12. */
typedef struct TNToken {
    unsigned int tok : 8;
    unsigned int len : 24;
    const char *val;
    uint32_t loc;
    const char *source;
} TNToken;

#define TN_LOC_ROW(loc) ((uint32_t)(loc) & 0xFFFFFu)
#define TN_LOC_COL(loc) ((uint32_t)(loc) >> 20)
#define TN_LOC(row, col) (((uint32_t)(row) & 0xFFFFFu) | ((uint32_t)(col) << 20))

/* One token of a look-ahead queue or of a token chain; a queue node whose
   kind is Tok_Invalid is free. */
typedef struct TNTokenNode {
    TNToken token;
    unsigned int text;      /* token stream only: the text it was read from */
    struct TNTokenNode *next;
} TNTokenNode;

typedef struct TNLexer {
    const char *source;     /* not copied: the creator keeps it alive */
    const char *str;
    const char *pos;        /* byte position of the current character */
    const char *end;
    unsigned int ch;        /* current code point, 0 at the end */
    int chLen;
    uint32_t loc;           /* position of the current character */
    TNTokenNode *first;
    TNTokenNode *last;
    int ownsBuffer;
    int lenient;
    int returnComments;
    int badStart;           /* invalid UTF-8 at the start, not reported yet */
    TNLogger logger;
    void *loggerData;
} TNLexer;

TNLexer *tn_createLexerFromString(const char *text, int length, const char *sourceName);
/* sourceName null: the path is the source name; either must outlive the lexer.
   The file is read as tn_readFile reads it; a failure is told on stderr. */
TNLexer *tn_createLexerFromFile(const char *path, const char *sourceName);
/* Takes the zero-terminated text from malloc, also on failure. */
TNLexer *tn_createLexerFromBuffer(char *text, size_t length, const char *sourceName);
void tn_freeLexer(TNLexer *lexer);
void tn_lexerReturnComments(TNLexer *lexer);
/* The highlighter's mode: silent, unterminated comments and strings are complete. */
void tn_lexerAllowUnterminatedComments(TNLexer *lexer);
TNToken tn_nextToken(TNLexer *lexer);
/* off >= 1; 1 is the token tn_nextToken would return. */
TNToken tn_peekToken(TNLexer *lexer, int off);
const char *tn_tokenName(int kind);

#define TN_STACKED_LEVELS 20

/* A parameter of a macro level bound to the token chain of its argument. The
   chain's head node only carries the source and position of the argument. */
typedef struct TNBinding {
    char *name;
    TNTokenNode *chain;
    const char *text;       /* the argument's text, made at its first use */
    int length;
    struct TNBinding *next;
} TNBinding;

typedef struct TNLexerLevel {
    TNLexer *lexer;
    unsigned int text;      /* serial number of the level's text, 0 for the file */
    uint32_t origin;
    TNToken entry;          /* all zero while unset */
    TNBinding *bindings;    /* most recent first */
} TNLexerLevel;

typedef struct TNStringNode {
    struct TNStringNode *next;
    char text[];
} TNStringNode;

typedef struct TNStackedLexer {
    TNLexerLevel levels[TN_STACKED_LEVELS];
    int level;
    TNTokenNode *first;
    TNTokenNode *last;
    TNTokenNode *queued;    /* the last queued node, null when none */
    int open;               /* it is an identifier whose follower is not read yet */
    TNToken lastToken;
    unsigned int lastText;  /* the text lastToken was read from */
    unsigned int texts;     /* texts pushed so far */
    TNStringNode *strings;
    size_t kept;            /* bytes of the strings */
} TNStackedLexer;

/* What one stream keeps of argument texts and joined identifiers: macros
   can expand into more text than any project file holds, but not without
   end. Past it the token is invalid. */
#define TN_MAX_EXPANSION_SIZE ((size_t)64 << 20)

TNStackedLexer *tn_createStackedLexer(const char *path, const char *sourceName);
/* Over a text from malloc, which the stream takes, also on failure. */
TNStackedLexer *tn_createStackedLexerFromBuffer(char *text, size_t length, const char *sourceName);
void tn_freeStackedLexer(TNStackedLexer *stream);
TNToken tn_stackedNextToken(TNStackedLexer *stream);
TNToken tn_stackedPeekToken(TNStackedLexer *stream, int off);
/* text is not copied; returns -1 (after a message) when all levels are in use. */
int tn_stackedPushText(TNStackedLexer *stream, const char *text, int length,
                       const char *sourceName, uint32_t origin);
/* The stream takes the chain (malloc'ed nodes) and copies the name;
   returns -1 when out of memory, the chain then already freed. */
int tn_stackedBind(TNStackedLexer *stream, const char *name, TNTokenNode *chain);
void tn_stackedMarkCallSite(TNStackedLexer *stream);
/* Identifies the text the last consumed token was lexed from: every pushed
   level is a text of its own, so two tokens with the same number lie in one
   buffer, the later one behind the earlier. */
unsigned int tn_stackedLastText(TNStackedLexer *stream);
const char *tn_stackedSourceName(TNStackedLexer *stream);
int tn_stackedLevelCount(TNStackedLexer *stream);
TNToken tn_stackedEntryToken(TNStackedLexer *stream, int level);
/* Frees a token chain, head included. */
void tn_freeTokenChain(TNTokenNode *chain);

#ifdef __cplusplus
}
#endif

#endif
