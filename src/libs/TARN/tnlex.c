/*
 * Turns UTF-8 source text into tokens in two layers. The lower layer decodes one character at a
 * time, scans a token from it and can keep scanned tokens in a queue for lookahead. The upper
 * layer reads from a stack of such lexers: pushing text starts a new level, a bound parameter name
 * is replaced by pushing its argument's text, and a finished level is popped so that reading goes
 * on below it. It also joins identifiers around "&" in a queue of its own. Tokens point into the
 * source text instead of copying it, so that text has to outlive them.
 */
#include "tnlex.h"
#include "tnhost.h"
#include "tnunicode.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Indexed by token kind, so the order must follow the Tok_ constants. keyword() also searches the
   stretch from Tok_Begin to Tok_Var, which makes these strings the actual spelling of the keywords
   and not just names for messages. */
static const char *const tokenNames[] = {
    "<invalid>", "", "!", "!=", "\"", "#", "##", "$", "%", "&", "&&", "(", ")", "*", "*/",
    "*=", "+", "+=", ",", "-", "-=", ".", "/", "/*", ":", ":=", ";", "<", "<=", "=", "==",
    ">", ">=", "?", "[", "[]", "]", "^", "`", "{", "||", "}", "",
    "begin", "class", "define", "else", "elsif", "end", "false", "if", "import", "in",
    "include", "let", "param", "subdir", "submod", "submodule", "then", "true", "type", "var",
    "", "ident", "string", "integer", "real", "path", "symbol", "<eof>"
};

/* A kind outside the table gives an empty string, so the result can be printed without a null
   check. */
const char *tn_tokenName(int kind)
{
    if (kind < 0 || kind > Tok_Eof)
        return "";
    return tokenNames[kind];
}

/* Messages pass through here so that lenient mode can silence them in one place. Only the message
   is dropped: the caller still returns its token or ends the text as it would otherwise. */
static void logAt(TNLexer *l, const char *file, uint32_t loc, const char *format, ...)
{
    va_list args;
    if (l->lenient)
        return;
    va_start(args, format);
    l->logger(TN_Error, l->loggerData, file, loc, format, args);
    va_end(args);
}

/* Reports at the current reading position, which after a scan is where the scan stopped, not where
   the token began. */
#define lexError(l, ...) logAt((l), (l)->source, (l)->loc, __VA_ARGS__)

/* Decodes the character at l->pos; invalid or truncated UTF-8 ends the text there. */
static void decodeCurrent(TNLexer *l)
{
    const ptrdiff_t left = l->end - l->pos;
    char tail[4] = {0, 0, 0, 0};
    const char *bytes = l->pos;
    int len = 0;
    if (left <= 0) {
        l->ch = 0;
        l->chLen = 0;
        return;
    }
    /* Near the end the remaining bytes are copied into a zero-filled array. A sequence that claims
       more bytes than are left, say three with two remaining, is then caught by the len > left
       test below. */
    if (left < 4) {
        /* the decoder reads up to four bytes; never past the buffer */
        memcpy(tail, l->pos, (size_t)left);
        bytes = tail;
    }
    l->ch = tn_decodeUtf8(bytes, &len);
    l->chLen = len;
    if (len == 0 || len > left) {
        logAt(l, NULL, 0, "file has invalid utf-8 format: %s\n", l->source);
        /* Moving the end back to the bad character makes atEnd() true from here on, so every
           scanning loop stops and the next token is Tok_Eof. */
        l->end = l->pos;
        l->ch = 0;
        l->chLen = 0;
    }
}

/* Has to be asked before l->ch is trusted: at the end l->ch is 0, and a zero byte within the text
   could look the same. */
static int atEnd(const TNLexer *l)
{
    return l->pos >= l->end;
}

static void advance(TNLexer *l)
{
    if (atEnd(l))
        return;
    /* The location is updated before the move because it depends on the character being left: a
       newline still belongs to the row it ends. Columns count characters, not bytes. */
    if (l->ch == '\n')
        l->loc = TN_LOC(TN_LOC_ROW(l->loc) + 1, 1);
    else
        l->loc = TN_LOC(TN_LOC_ROW(l->loc), TN_LOC_COL(l->loc) + 1);
    l->pos += l->chLen;
    decodeCurrent(l);
}

/* The byte k bytes after the current character, 0 past the end. */
static unsigned char byteAfter(const TNLexer *l, int k)
{
    const char *p = l->pos + l->chLen + k;
    return p < l->end ? (unsigned char)*p : 0;
}

static int isCSpace(unsigned int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static int isPathEnd(const TNLexer *l)
{
    return atEnd(l) || isCSpace(l->ch) || tn_isSpace(l->ch);
}

/* Neither the text nor the name is copied; both pointers are kept and handed out in tokens, so
   they must stay valid as long as the lexer and its tokens are used. */
static TNLexer *createLexer(const char *text, size_t length, const char *sourceName)
{
    TNLexer *l = (TNLexer *)calloc(1, sizeof(TNLexer));
    if (!l)
        return NULL;
    l->source = sourceName;
    l->str = text;
    l->pos = text;
    l->end = text + length;
    /* A UTF-8 byte order mark is stepped over without counting as a column. */
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        l->pos += 3;
    /* Row 1 starts at column 0 while later rows start at 1. mapLocation() adds the origin's column
       to row 1 only, so the first character of a pushed text lands exactly on its origin. */
    l->loc = TN_LOC(1, 0);
    l->logger = tn_defaultLogger;
    /* a bad first character is reported by the first scan, once the creator
       has chosen the logger and the mode */
    l->lenient = 1;
    decodeCurrent(l);
    l->lenient = 0;
    /* decodeCurrent() pulls the end back to the start on a bad first character. An end at pos
       although bytes remain therefore tells that case from an empty text or one with only a byte
       order mark. */
    l->badStart = l->pos < text + length && l->pos == l->end;
    return l;
}

/* The text stays the caller's and is not freed with the lexer. A negative length counts as an
   empty text. */
TNLexer *tn_createLexerFromString(const char *text, int length, const char *sourceName)
{
    TNLexer *l = createLexer(text, length > 0 ? (size_t)length : 0, sourceName);
    if (!l)
        fprintf(stderr, "not enough memory create TNLexer\n");
    return l;
}

/* Takes over the malloc'ed buffer in every case: it is freed here when creation fails and
   otherwise by tn_freeLexer(), so the caller must not free it after the call. */
TNLexer *tn_createLexerFromBuffer(char *text, size_t length, const char *sourceName)
{
    TNLexer *l = createLexer(text, length, sourceName);
    if (!l) {
        fprintf(stderr, "not enough memory to process file %s\n", sourceName);
        free(text);
        return NULL;
    }
    l->ownsBuffer = 1;
    return l;
}

TNLexer *tn_createLexerFromFile(const char *path, const char *sourceName)
{
    char *buffer = NULL;
    size_t size = 0;
    const int result = tn_readFile(path, TN_MAX_SOURCE_SIZE, &buffer, &size);
    if (result != TN_ReadOk) {
        fprintf(stderr, "%s %s\n", tn_readFailure(result), path);
        return NULL;
    }
    /* Without a source name the path pointer itself becomes the name in tokens and messages, so
       the path string must then live as long as they do. */
    return tn_createLexerFromBuffer(buffer, size, sourceName ? sourceName : path);
}

static void freeNodes(TNTokenNode *node)
{
    while (node) {
        TNTokenNode *next = node->next;
        free(node);
        node = next;
    }
}

/* Accepts null. Tokens taken from a lexer that owns its buffer point into that buffer and must not
   be read after this. */
void tn_freeLexer(TNLexer *lexer)
{
    if (!lexer)
        return;
    freeNodes(lexer->first);
    if (lexer->ownsBuffer)
        free((char *)lexer->str);
    free(lexer);
}

/* From now on a "#" comment comes back as Tok_Hash and a block comment as Tok_CommentStart, each
   token covering the whole comment, instead of being skipped. */
void tn_lexerReturnComments(TNLexer *lexer)
{
    lexer->returnComments = 1;
}

/* The mode reaches further than comments: an unterminated string also comes back as Tok_String,
   and this lexer's messages are no longer logged. */
void tn_lexerAllowUnterminatedComments(TNLexer *lexer)
{
    lexer->lenient = 1;
}

#define TN_MAX_TOKEN_LENGTH 0xFFFFFF /* what the 24 bits of TNToken.len hold */

/* The length runs from start to the current position, so the scan must be finished. Calls such as
   makeToken(l, scanNumber(l), ...) satisfy this because arguments are evaluated before the body
   reads l->pos. */
static TNToken makeToken(TNLexer *l, int kind, const char *start, uint32_t loc)
{
    TNToken t;
    ptrdiff_t len = l->pos - start;
    if (len > TN_MAX_TOKEN_LENGTH) {
        /* a cut length would no longer match the text */
        lexError(l, "token too long\n");
        kind = Tok_Invalid;
        len = TN_MAX_TOKEN_LENGTH;
    }
    t.tok = (unsigned int)kind;
    t.len = (unsigned int)len;
    t.val = start;
    t.loc = loc;
    t.source = l->source;
    return t;
}

static int isIdentChar(unsigned int c)
{
    return tn_isLetter(c) || tn_isDigit(c) || c == '_';
}

/* The token text has no terminator, so the lengths are compared before the bytes. An identifier
   that merely begins with a keyword, like "ending", stays Tok_Ident. */
static int keyword(const char *s, int len)
{
    int kind;
    for (kind = Tok_Begin; kind <= Tok_Var; kind++) {
        const char *name = tokenNames[kind];
        if ((int)strlen(name) == len && memcmp(name, s, (size_t)len) == 0)
            return kind;
    }
    return Tok_Ident;
}

static int isHexDigit(unsigned int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/* Expects a character that isHexDigit() accepted. Setting bit 0x20 turns an upper-case letter into
   lower case: 'B' becomes 'b', giving 11. */
static int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

/* Integers are kept in Lua numbers: a literal must convert to a number below
   2^63, so that every integer value can be truncated as a long long. */
static int integerFits(const char *text, ptrdiff_t len)
{
    /* This is 2^63. The comparison is made after rounding to double, so 9223372036854775807 is
       refused too: the nearest double is 2^63 itself. */
    const double limit = 9223372036854775808.0;
    char digits[24];
    ptrdiff_t i = 0;
    int n = 0;
    if (len > 1 && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long value = 0;
        for (i = 2; i < len; i++) {
            /* A bit set in the top four would be shifted out by the next digit. Leading zeros
               leave them clear, so they never cause a refusal, however many there are. */
            if (value >> 60)
                return 0;
            value = value << 4 | (unsigned long long)hexValue(text[i]);
        }
        return (double)value < limit;
    }
    for (i = 0; i < len; i++) {
        if ((unsigned char)text[i] >= 0x80)
            return 1; /* other digits than ASCII convert to no number at all */
    }
    /* Leading zeros are skipped so that they do not use up the digit limit below. */
    for (i = 0; i < len && text[i] == '0'; i++) {
    }
    for (; i < len; i++) {
        /* Twenty digits without a leading zero are at least 10^19 and already above 2^63, so a
           21st settles the answer. The limit also keeps the digits and their terminator within the
           array. */
        if (n == 20)
            return 0;
        digits[n++] = text[i];
    }
    digits[n] = 0;
    return strtod(digits, NULL) < limit;
}

static int scannedInteger(TNLexer *l, const char *start)
{
    if (integerFits(start, l->pos - start))
        return Tok_Integer;
    lexError(l, "integer literal out of range\n");
    return Tok_Invalid;
}

/* Starts on a digit; a sign is never part of the number, so "-5" gives Tok_Minus and then an
   integer. Either a "." or an exponent makes the literal real, so "1e5" is Tok_Real and skips the
   integer range check. */
static int scanNumber(TNLexer *l)
{
    const char *start = l->pos;
    int real = 0;
    if (l->ch == '0' && (byteAfter(l, 0) == 'x' || byteAfter(l, 0) == 'X')) {
        advance(l);
        advance(l);
        while (!atEnd(l) && isHexDigit(l->ch))
            advance(l);
        return scannedInteger(l, start);
    }
    while (!atEnd(l) && tn_isDigit(l->ch))
        advance(l);
    if (!atEnd(l) && l->ch == '.') {
        real = 1;
        advance(l);
        /* The message does not stop the scan: the token is still returned as Tok_Real. The same
           holds for a missing exponent digit below. */
        if (atEnd(l) || !tn_isDigit(l->ch))
            lexError(l, "expecting a digit after '.'\n");
        while (!atEnd(l) && tn_isDigit(l->ch))
            advance(l);
    }
    if (!atEnd(l) && (l->ch == 'e' || l->ch == 'E')) {
        real = 1;
        advance(l);
        if (!atEnd(l) && (l->ch == '+' || l->ch == '-'))
            advance(l);
        if (atEnd(l) || !tn_isDigit(l->ch))
            lexError(l, "expecting a digit after exponent\n");
        while (!atEnd(l) && tn_isDigit(l->ch))
            advance(l);
    }
    return real ? Tok_Real : scannedInteger(l, start);
}

/* The token keeps its quotes and its backslashes as written; nothing is unescaped here. */
static int scanString(TNLexer *l)
{
    advance(l); /* opening quote */
    while (!atEnd(l)) {
        if (l->ch == '"') {
            advance(l);
            return Tok_String;
        }
        /* The backslash is passed together with the quote or backslash after it. In "a\\" the two
           backslashes form a pair, so the next quote closes the string; in "a\"b" the middle quote
           does not. */
        if (l->ch == '\\' && (byteAfter(l, 0) == '"' || byteAfter(l, 0) == '\\'))
            advance(l);
        advance(l);
    }
    if (l->lenient)
        return Tok_String;
    lexError(l, "non-terminated string\n");
    return Tok_Invalid;
}

/* Scans a block comment from its "/"; returns 1 when it was terminated. */
static int scanBlockComment(TNLexer *l)
{
    int depth = 0;
    while (!atEnd(l)) {
        if (l->ch == '/' && byteAfter(l, 0) == '*') {
            depth++;
            advance(l);
            advance(l);
        } else if (l->ch == '*' && byteAfter(l, 0) == '/') {
            advance(l);
            advance(l);
            if (--depth == 0)
                return 1;
        } else {
            advance(l);
        }
    }
    if (!l->lenient)
        lexError(l, "non-terminated comment\n");
    return 0;
}

/* State of a path while its characters are checked one by one. */
typedef struct PathScan {
    int quoted;
    int index;          /* characters of the path so far, quotes not counted */
    int absolute;
    int leadingRun;     /* every character so far continues "../../" */
    int dotsStart;      /* the path began with "../" or is a lone ".." */
    unsigned int prev[3];   /* the last three characters, most recent first */
} PathScan;

/* A quoted path ends only at its quote or the end of the text and may contain blanks; an unquoted
   one ends at the first blank. */
static int isPathClose(const TNLexer *l, int quoted)
{
    return quoted ? (atEnd(l) || l->ch == '\'') : isPathEnd(l);
}

static const char forbiddenInPath[] = "cannot use '%c' in a path\n";

/* The message for the current character of a path, or null when it fits. */
static const char *checkPathChar(TNLexer *l, PathScan *p)
{
    const unsigned int c = l->ch;
    const int i = p->index;
    /* The pattern repeats every three characters: '.' at 0 and 1, '/' at 2. Both flags are updated
       before the checks below so that they already include the current character. In "..." the
       third character clears leadingRun, and the pair check then refuses it. */
    if (p->leadingRun && c != (unsigned int)(i % 3 == 2 ? '/' : '.'))
        p->leadingRun = 0;
    if (i == 1 && p->prev[0] == '.' && c == '.')
        p->dotsStart = 1;
    if (tn_isForbiddenChar(c))
        return forbiddenInPath;
    /* A colon fits only as character 3 of an absolute path, after one ASCII letter and before a
       "/" or the end of the path. "//c:/x" passes; "//cd:" and "//c:x" do not. */
    if (c == ':') {
        const unsigned char next = byteAfter(l, 0);
        const int nextFits = next == '/' || next == 0 || isCSpace(next)
                             || (p->quoted && next == '\'');
        const unsigned int drive = p->prev[0];
        const int driveFits = (drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z');
        if (!(p->absolute && i == 3 && driveFits && nextFits))
            return "':' can only be used in the root of an absolute path like //c:\n";
    }
    if (c == '/' && p->prev[0] == '/' && !(p->absolute && i == 1))
        return "'//' only allowed at the beginning of an absolute path\n";
    if (c == '/' && i >= 2 && p->prev[0] == '.' && p->prev[1] == '/')
        return "'/./' not allowed in a path\n";
    if (c == '/' && i >= 3 && p->prev[0] == '.' && p->prev[1] == '.' && p->prev[2] == '/'
        && !(p->dotsStart && p->leadingRun))
        return "'/../' not allowed in a path\n";
    /* Allows ".." only while the path has been nothing but "../" steps: "../../a" passes, but in
       "a/../b" the second dot is refused because the leading run ended at "a". */
    if (c == '.' && i >= 1 && p->prev[0] == '.' && !(p->dotsStart && p->leadingRun))
        return "pairs of '..' not allowed in a path\n";
    return NULL;
}

/* Recovery after a bad path: the remainder is consumed, closing quote included, so that one
   mistake gives one message and the next token starts behind the path. */
static void skipRestOfPath(TNLexer *l, int quoted)
{
    while (!isPathClose(l, quoted)) {
        if (quoted && l->ch == '\\' && byteAfter(l, 0) == '\'')
            advance(l);
        advance(l);
    }
    if (quoted && !atEnd(l))
        advance(l);
}

/* Scans a path from its first character (the quote of a quoted path). */
static int scanPath(TNLexer *l, int quoted)
{
    PathScan p;
    const char *message = NULL;
    memset(&p, 0, sizeof(p));
    p.quoted = quoted;
    p.leadingRun = 1;
    /* These checks of the beginning are needed for quoted paths only; scanToken() calls for an
       unquoted path only after seeing "./", "../" or "//". */
    if (quoted) {
        advance(l);
        if (l->ch == '\'' || atEnd(l)) {
            message = "empty paths not allowed\n";
        } else if (l->ch == '.' && byteAfter(l, 0) == '.') {
            const unsigned char next = byteAfter(l, 1);
            if (next != '\'' && next != '/') {
                /* Steps to the character after the dots so that the message's location points at
                   what does not fit. */
                advance(l);
                advance(l);
                message = "expecting '..' or '../path'\n";
            }
        } else if (l->ch == '.') {
            const unsigned char next = byteAfter(l, 0);
            if (next != '\'' && next != '/') {
                advance(l);
                message = "expecting '.' or './path'\n";
            }
        } else if (l->ch == '/' && byteAfter(l, 0) != '/') {
            advance(l);
            message = "expecting '//' in the root of an absolute path\n";
        }
        if (message) {
            lexError(l, message);
            skipRestOfPath(l, quoted);
            return Tok_Invalid;
        }
    }
    p.absolute = l->ch == '/';
    while (!isPathClose(l, quoted)) {
        message = checkPathChar(l, &p);
        if (message) {
            /* The messages are told apart by address: only forbiddenInPath has a conversion and
               needs the character as an argument. */
            if (message == forbiddenInPath)
                lexError(l, message, (int)l->ch);
            else
                lexError(l, message);
            skipRestOfPath(l, quoted);
            return Tok_Invalid;
        }
        p.prev[2] = p.prev[1];
        p.prev[1] = p.prev[0];
        p.prev[0] = l->ch;
        p.index++;
        advance(l);
    }
    /* Up to two characters may end in a slash, which admits "//" and "./". From three on it is
       refused, as in "../" or "a/b/". */
    if (p.index > 2 && p.prev[0] == '/') {
        lexError(l, "trailing '/' not allowed\n");
        skipRestOfPath(l, quoted);
        return Tok_Invalid;
    }
    if (quoted && !atEnd(l))
        advance(l); /* closing quote */
    return Tok_Path;
}

typedef struct Operator {
    const char *text;
    int kind;
} Operator;

/* Longest first where one operator starts another. */
static const Operator operators[] = {
    {"!=", Tok_NotEqual}, {"!", Tok_Bang}, {"%", Tok_Percent}, {"&&", Tok_AndAnd},
    {"&", Tok_Amp}, {"(", Tok_Lpar}, {")", Tok_Rpar}, {"*/", Tok_CommentEnd},
    {"*=", Tok_StarEqual}, {"*", Tok_Star}, {"+=", Tok_PlusEqual}, {"+", Tok_Plus},
    {",", Tok_Comma}, {"-=", Tok_MinusEqual}, {"-", Tok_Minus}, {":=", Tok_ColonEqual},
    {":", Tok_Colon}, {";", Tok_Semicolon}, {"<=", Tok_LessEqual}, {"<", Tok_Less},
    {"==", Tok_Equal}, {"=", Tok_Assign}, {">=", Tok_GreaterEqual}, {">", Tok_Greater},
    {"?", Tok_Question}, {"[]", Tok_EmptyList}, {"[", Tok_Lbrack}, {"]", Tok_Rbrack},
    {"^", Tok_Caret}, {"{", Tok_Lbrace}, {"||", Tok_OrOr}, {"}", Tok_Rbrace},
    {NULL, 0}
};

static int scanOperator(TNLexer *l)
{
    const Operator *op;
    const ptrdiff_t left = l->end - l->pos;
    for (op = operators; op->text; op++) {
        const ptrdiff_t n = (ptrdiff_t)strlen(op->text);
        /* The length is tested first so that the comparison never reads past the end of the text. */
        if (n <= left && memcmp(l->pos, op->text, (size_t)n) == 0) {
            ptrdiff_t k;
            /* Operators are pure ASCII, so one advance() per byte is one per character and the
               column stays right. */
            for (k = 0; k < n; k++)
                advance(l);
            return op->kind;
        }
    }
    lexError(l, "unexpected symbol: %c\n", *l->pos);
    /* The offending character must be consumed, or the next scan would stop at the same place
       forever. */
    advance(l);
    return Tok_Invalid;
}

static TNToken scanToken(TNLexer *l)
{
    if (l->badStart) {
        /* Cleared before reporting so that the message appears at most once. */
        l->badStart = 0;
        logAt(l, NULL, 0, "file has invalid utf-8 format: %s\n", l->source);
    }
    /* Repeats only to get past comments that are not returned; every other branch returns a token. */
    for (;;) {
        const char *start;
        uint32_t loc;
        int kind;
        while (!atEnd(l) && (isCSpace(l->ch) || tn_isSpace(l->ch)))
            advance(l);
        start = l->pos;
        loc = l->loc;
        if (atEnd(l))
            return makeToken(l, Tok_Eof, start, loc);
        if (tn_isLetter(l->ch) || l->ch == '_') {
            /* Letters, digits and underscores are gathered first and the whole word is then looked
               up, so keywords need no scanning of their own. */
            while (!atEnd(l) && isIdentChar(l->ch))
                advance(l);
            return makeToken(l, keyword(start, (int)(l->pos - start)), start, loc);
        }
        if (tn_isDigit(l->ch))
            return makeToken(l, scanNumber(l), start, loc);
        switch (l->ch) {
        case '"':
            return makeToken(l, scanString(l), start, loc);
        case '#':
            while (!atEnd(l) && l->ch != '\n')
                advance(l);
            if (l->returnComments)
                return makeToken(l, Tok_Hash, start, loc);
            continue;
        /* The sign is part of the symbol's text, and a sign with no identifier characters after it
           is still a Tok_Symbol. */
        case '$':
        case '`':
            advance(l);
            while (!atEnd(l) && isIdentChar(l->ch))
                advance(l);
            return makeToken(l, Tok_Symbol, start, loc);
        case '\'':
            return makeToken(l, scanPath(l, 1), start, loc);
        /* What follows decides the meaning: "./" and "../" begin a path, a lone "." or ".." before
           a blank is a complete path, and "." before anything else is Tok_Dot. At the end of the
           text no blank follows, so "." is Tok_Dot there. */
        case '.': {
            const unsigned char next = byteAfter(l, 0);
            if (next == '/' || (next == '.' && byteAfter(l, 1) == '/'))
                return makeToken(l, scanPath(l, 0), start, loc);
            if (next == '.') {
                advance(l);
                advance(l);
                if (!atEnd(l) && isCSpace(l->ch))
                    return makeToken(l, Tok_Path, start, loc);
                lexError(l, "expecting '/' after '..'\n");
                return makeToken(l, Tok_Invalid, start, loc);
            }
            advance(l);
            if (!atEnd(l) && isCSpace(l->ch))
                return makeToken(l, Tok_Path, start, loc);
            return makeToken(l, Tok_Dot, start, loc);
        }
        case '/':
            if (byteAfter(l, 0) == '/')
                return makeToken(l, scanPath(l, 0), start, loc);
            if (byteAfter(l, 0) == '*') {
                const int complete = scanBlockComment(l);
                if (l->returnComments)
                    return makeToken(l, complete || l->lenient ? Tok_CommentStart : Tok_Invalid,
                                     start, loc);
                continue;
            }
            advance(l);
            return makeToken(l, Tok_Slash, start, loc);
        default:
            break;
        }
        kind = scanOperator(l);
        if (kind == Tok_Invalid) {
            TNToken t = makeToken(l, Tok_Invalid, start, loc);
            /* The token covers one byte even when the refused character is longer in UTF-8. */
            t.len = 1;
            return t;
        }
        return makeToken(l, kind, start, loc);
    }
}

static void outOfMemory(TNLexer *l)
{
    logAt(l, NULL, 0, "not enough memory to read file %s\n", l->source);
    exit(1);
}

/* Looks ahead without consuming; off counts from 1, the token that tn_nextToken() would return.
   The queue holds valid tokens first and free nodes behind them, a free node being one marked
   Tok_Invalid, which is also what calloc leaves. */
TNToken tn_peekToken(TNLexer *lexer, int off)
{
    TNTokenNode *node = lexer->first;
    int i;
    for (i = 1;; i++) {
        if (!node) {
            node = (TNTokenNode *)calloc(1, sizeof(TNTokenNode));
            if (!node)
                outOfMemory(lexer);
            if (lexer->last)
                lexer->last->next = node;
            else
                lexer->first = node;
            lexer->last = node;
        }
        if (node->token.tok == Tok_Invalid) {
            const TNToken t = scanToken(lexer);
            /* An invalid token is returned but not stored, so its node stays free and the next
               call scans on behind the bad text. */
            if (t.tok == Tok_Invalid)
                return t;
            node->token = t;
        }
        if (i >= off)
            return node->token;
        node = node->next;
    }
}

TNToken tn_nextToken(TNLexer *lexer)
{
    TNTokenNode *node = lexer->first;
    TNToken t;
    /* With nothing queued the token is scanned straight into the result and no node is needed. */
    if (!node || node->token.tok == Tok_Invalid)
        return scanToken(lexer);
    t = node->token;
    node->token.tok = Tok_Invalid;
    if (node->next) {
        /* the free node goes behind the queued ones for reuse */
        lexer->first = node->next;
        node->next = NULL;
        lexer->last->next = node;
        lexer->last = node;
    }
    return t;
}

/* The expanding token stream. */

static void streamLog(TNStackedLexer *s, const char *format, ...)
{
    TNLexer *base = s->levels[0].lexer;
    va_list args;
    va_start(args, format);
    base->logger(TN_Error, base->loggerData, NULL, 0, format, args);
    va_end(args);
}

#define streamFatal(s, ...) (streamLog((s), __VA_ARGS__), exit(1))

/* Owns the lexer from the call on and frees it on failure. A null lexer passes through as null,
   which lets the two creators below hand over their result unchecked. */
static TNStackedLexer *createStackedLexer(TNLexer *lexer)
{
    TNStackedLexer *s;
    if (!lexer)
        return NULL;
    s = (TNStackedLexer *)calloc(1, sizeof(TNStackedLexer));
    if (!s) {
        fprintf(stderr, "not enough memory to create lexer for %s\n", lexer->source);
        tn_freeLexer(lexer);
        return NULL;
    }
    s->levels[0].lexer = lexer;
    return s;
}

TNStackedLexer *tn_createStackedLexer(const char *path, const char *sourceName)
{
    return createStackedLexer(tn_createLexerFromFile(path, sourceName));
}

TNStackedLexer *tn_createStackedLexerFromBuffer(char *text, size_t length, const char *sourceName)
{
    return createStackedLexer(tn_createLexerFromBuffer(text, length, sourceName));
}

void tn_freeTokenChain(TNTokenNode *chain)
{
    freeNodes(chain);
}

/* Clearing the slot at the end matters because slots are reused, and a leftover entry token would
   look like a call site that was already recorded. */
static void freeLevel(TNLexerLevel *level)
{
    TNBinding *b = level->bindings;
    while (b) {
        TNBinding *next = b->next;
        tn_freeTokenChain(b->chain);
        free(b->name);
        free(b);
        b = next;
    }
    tn_freeLexer(level->lexer);
    memset(level, 0, sizeof(*level));
}

/* Frees the kept strings as well, so joined identifiers and tokens from argument texts are no
   longer readable afterwards. */
void tn_freeStackedLexer(TNStackedLexer *stream)
{
    TNStringNode *str;
    int i;
    if (!stream)
        return;
    for (i = 0; i <= stream->level; i++)
        freeLevel(&stream->levels[i]);
    str = stream->strings;
    while (str) {
        TNStringNode *next = str->next;
        free(str);
        str = next;
    }
    freeNodes(stream->first);
    free(stream);
}

/* A zero-terminated buffer of length bytes that lives as long as the stream;
   null when memory ran out, or with *full set when the stream keeps its limit. */
static char *keepString(TNStackedLexer *s, size_t length, int *full)
{
    TNStringNode *node;
    *full = length > TN_MAX_EXPANSION_SIZE - s->kept;
    if (*full)
        return NULL;
    node = (TNStringNode *)malloc(sizeof(TNStringNode) + length + 1);
    if (!node)
        return NULL;
    s->kept += length;
    node->next = s->strings;
    s->strings = node;
    node->text[length] = 0;
    return node->text;
}

static void expansionTooLarge(TNStackedLexer *s, const TNToken *at)
{
    streamLog(s, "%s:%d:%d: macro expansion too large (more than %d bytes)\n", at->source,
              (int)TN_LOC_ROW(at->loc), (int)TN_LOC_COL(at->loc), (int)TN_MAX_EXPANSION_SIZE);
}

/* Text and source name are borrowed and must outlive the tokens read from them, which can be
   longer than the level itself. Tokens already queued by a peek are still delivered before the
   pushed text. Returns -1 and leaves the stack unchanged on failure. */
int tn_stackedPushText(TNStackedLexer *stream, const char *text, int length,
                       const char *sourceName, uint32_t origin)
{
    TNLexerLevel *current = &stream->levels[stream->level];
    TNLexer *lexer;
    if (stream->level >= TN_STACKED_LEVELS - 1) {
        streamLog(stream, "%s:%d:%d lexer stack maximum level reached (%d levels)\n", sourceName,
                  (int)TN_LOC_ROW(origin), (int)TN_LOC_COL(origin), TN_STACKED_LEVELS);
        return -1;
    }
    lexer = tn_createLexerFromString(text, length, sourceName);
    if (!lexer)
        return -1;
    lexer->logger = stream->levels[0].lexer->logger;
    lexer->loggerData = stream->levels[0].lexer->loggerData;
    /* The call site defaults to the last token taken. One that is already recorded, for instance
       by tn_stackedMarkCallSite(), is kept. */
    if (!current->entry.val)
        current->entry = stream->lastToken;
    stream->level++;
    current = &stream->levels[stream->level];
    memset(current, 0, sizeof(*current));
    current->lexer = lexer;
    /* Numbers start at 1 for pushed texts and are not reused, so 0 means the bottom text and two
       expansions of the same body can be told apart. */
    current->text = ++stream->texts;
    current->origin = origin;
    return 0;
}

/* Binds in the current level, so the body's text must be pushed first. The chain must have a head
   node: its own token is not part of the argument but supplies the source and location for it. A
   later binding of the same name hides the earlier one. */
int tn_stackedBind(TNStackedLexer *stream, const char *name, TNTokenNode *chain)
{
    TNLexerLevel *current = &stream->levels[stream->level];
    TNBinding *b = (TNBinding *)malloc(sizeof(TNBinding));
    const size_t len = strlen(name);
    char *copy = (char *)malloc(len + 1);
    if (!b || !copy) {
        /* the chain is ours either way */
        tn_freeTokenChain(chain);
        free(copy);
        free(b);
        return -1;
    }
    b->name = copy;
    memcpy(copy, name, len + 1);
    b->chain = chain;
    b->text = NULL;
    b->length = 0;
    b->next = current->bindings;
    current->bindings = b;
    return 0;
}

void tn_stackedMarkCallSite(TNStackedLexer *stream)
{
    stream->levels[stream->level].entry = stream->lastToken;
}

/* Tells which text the last taken token came from. The current level cannot answer that, since a
   peek may already have pushed or popped levels. */
unsigned int tn_stackedLastText(TNStackedLexer *stream)
{
    return stream->lastText;
}

const char *tn_stackedSourceName(TNStackedLexer *stream)
{
    return stream->levels[stream->level].lexer->source;
}

int tn_stackedLevelCount(TNStackedLexer *stream)
{
    return stream->level + 1;
}

/* A level outside the stack gives a zeroed token instead of an error. */
TNToken tn_stackedEntryToken(TNStackedLexer *stream, int level)
{
    TNToken none;
    if (level >= 0 && level <= stream->level)
        return stream->levels[level].entry;
    memset(&none, 0, sizeof(none));
    return none;
}

static TNBinding *findBinding(const TNLexerLevel *level, const TNToken *t)
{
    TNBinding *b;
    for (b = level->bindings; b; b = b->next) {
        if (strlen(b->name) == t->len && memcmp(b->name, t->val, t->len) == 0)
            return b;
    }
    return NULL;
}

/* The argument's tokens, each followed by a blank; the head is skipped. Made
   once per binding: a body that uses its parameter often lexes one text. Null
   (after a message) past the stream's limit. */
static const char *bindingText(TNStackedLexer *s, TNBinding *b, const TNToken *use, int *length)
{
    const TNTokenNode *n;
    size_t total = 0;
    char *text;
    char *out;
    int full = 0;
    if (b->text) {
        *length = b->length;
        return b->text;
    }
    /* Stops adding once the limit is passed; keepString() then refuses the total. The blank counts
       as one byte per token, so "a" and "+" make "a + " with length 4, and neighbours such as "a"
       and "b" cannot fuse into one identifier. */
    for (n = b->chain->next; n && total <= TN_MAX_EXPANSION_SIZE; n = n->next)
        total += n->token.len + 1;
    text = keepString(s, total, &full);
    if (full) {
        expansionTooLarge(s, use);
        return NULL;
    }
    if (!text)
        streamFatal(s, "%s:%d:%d: not enough memory to make string of token chain\n",
                    use->source, (int)TN_LOC_ROW(use->loc), (int)TN_LOC_COL(use->loc));
    out = text;
    for (n = b->chain->next; n; n = n->next) {
        memcpy(out, n->token.val, n->token.len);
        out += n->token.len;
        *out++ = ' ';
    }
    /* Kept in the binding for its next use. The memory belongs to the stream, so tokens pointing
       into it survive the freeing of the binding. */
    b->text = text;
    b->length = (int)total;
    *length = b->length;
    return text;
}

/* Converts a position within a pushed text to one in the source it came from. With origin row 10,
   column 5, row 1 column 3 becomes row 10 column 8, while row 2 column 3 becomes row 11 column 3.
   A zero origin, as at the bottom level, changes nothing. */
static uint32_t mapLocation(uint32_t loc, uint32_t origin)
{
    uint32_t row = TN_LOC_ROW(loc);
    uint32_t col = TN_LOC_COL(loc);
    if (TN_LOC_COL(origin) != 0 && row == 1)
        col += TN_LOC_COL(origin);
    if (TN_LOC_ROW(origin) != 0)
        row = row + TN_LOC_ROW(origin) - 1;
    return TN_LOC(row, col);
}

/* One token of the current level: ended levels are popped and bound
   parameters replaced by the text of their argument. *text is the text the
   token comes from. */
static TNToken readRaw(TNStackedLexer *s, unsigned int *text)
{
    for (;;) {
        TNLexerLevel *level = &s->levels[s->level];
        TNToken t = tn_nextToken(level->lexer);
        TNBinding *b;
        /* Only the end of the bottom text is passed on as Tok_Eof; the end of a pushed text is
           invisible to the reader. */
        if (t.tok == Tok_Eof && s->level > 0) {
            freeLevel(level);
            s->level--;
            continue;
        }
        /* Only the current level's bindings are searched. The argument's text gets a fresh level
           without any, so a parameter x whose argument is also x expands once and does not loop. */
        if (t.tok == Tok_Ident && (b = findBinding(level, &t)) != NULL) {
            const TNToken *head = &b->chain->token;
            TNToken use = t;
            int length = 0;
            const char *text;
            use.loc = mapLocation(t.loc, level->origin);
            text = bindingText(s, b, &use, &length);
            /* The argument's tokens are placed where the argument was written, by the head's
               source and location, not where the parameter is used. */
            if (!text || tn_stackedPushText(s, text, length, head->source, head->loc) != 0) {
                t.tok = Tok_Invalid;
                return t;
            }
            continue;
        }
        t.loc = mapLocation(t.loc, level->origin);
        *text = level->text;
        return t;
    }
}

/* Queues t in the first free node, the one behind the last queued node. */
static TNTokenNode *enqueue(TNStackedLexer *s, TNToken t, unsigned int text)
{
    /* A null queued means that the queue is empty, so the first node, if there is one, is free. */
    TNTokenNode *node = s->queued ? s->queued->next : s->first;
    if (!node) {
        node = (TNTokenNode *)calloc(1, sizeof(TNTokenNode));
        if (!node)
            streamFatal(s, "not enough memory to allocate token queue for %s\n",
                        s->levels[0].lexer->source);
        if (s->last)
            s->last->next = node;
        else
            s->first = node;
        s->last = node;
    }
    node->token = t;
    node->text = text;
    s->queued = node;
    /* An identifier stays open until its follower is known, because an "&" would extend it. */
    s->open = t.tok == Tok_Ident;
    return node;
}

/* The last queued node becomes invalid, so free. */
static TNToken dropLastQueued(TNStackedLexer *s)
{
    TNTokenNode *node = s->queued;
    TNTokenNode *before = NULL;
    TNTokenNode *n;
    /* The list is singly linked, so the predecessor has to be searched from the front. It stays
       null when the dropped node was the only one queued. */
    for (n = s->first; n != node; n = n->next)
        before = n;
    node->token.tok = Tok_Invalid;
    s->queued = before;
    s->open = 0;
    return node->token;
}

/* Returns -1 (after a message) past the stream's limit. */
static int joinIdentifiers(TNStackedLexer *s, TNToken *left, const TNToken *right)
{
    /* The sum must fit the 24-bit length of a token, so it is tested before anything is stored.
       The joined token keeps the left identifier's source and location. */
    int full = (size_t)left->len + right->len > TN_MAX_TOKEN_LENGTH;
    char *text = full ? NULL : keepString(s, (size_t)left->len + right->len, &full);
    if (full) {
        expansionTooLarge(s, left);
        return -1;
    }
    if (!text)
        streamFatal(s, "%s:%d:%d: not enough memory to copy identifier", left->source,
                    (int)TN_LOC_ROW(left->loc), (int)TN_LOC_COL(left->loc));
    memcpy(text, left->val, left->len);
    memcpy(text + left->len, right->val, right->len);
    left->len = left->len + right->len;
    left->val = text;
    return 0;
}

/* Each round reads at most what one step needs and then counts again. The wanted token is returned
   only when it is queued and, if it is the last one, no longer open. */
TNToken tn_stackedPeekToken(TNStackedLexer *stream, int off)
{
    if (off < 1)
        off = 1;
    for (;;) {
        TNTokenNode *node;
        TNToken next, right;
        int queued = 0;
        unsigned int text = 0;
        for (node = stream->first; node && node->token.tok != Tok_Invalid; node = node->next) {
            if (++queued == off)
                break;
        }
        if (queued == off && (node != stream->queued || !stream->open))
            return node->token;
        if (!stream->open) {
            next = readRaw(stream, &text);
            if (next.tok == Tok_Invalid)
                return next;
            enqueue(stream, next, text);
            continue;
        }
        /* an identifier is complete once its follower is known not to be
           "&"; only the follower is read, so a run of identifiers is not
           read ahead */
        node = stream->queued;
        /* Cleared before reading, so when the follower is invalid the identifier stays queued as
           complete and a later call returns it. */
        stream->open = 0;
        next = readRaw(stream, &text);
        if (next.tok == Tok_Invalid)
            return next;
        if (next.tok != Tok_Amp) {
            enqueue(stream, next, text);
            continue;
        }
        /* The right side goes through readRaw() too, so a parameter is replaced first: with name
           bound to Foo, "set & name" gives setFoo. */
        right = readRaw(stream, &text);
        if (right.tok == Tok_Invalid)
            return right;
        if (right.tok != Tok_Ident) {
            streamLog(stream, "%s:%d:%d: operator '&' requires an identifier on left and right side",
                      next.source, (int)TN_LOC_ROW(next.loc), (int)TN_LOC_COL(next.loc));
            return dropLastQueued(stream);
        }
        /* a joined identifier is not joined again */
        if (joinIdentifiers(stream, &node->token, &right) != 0)
            return dropLastQueued(stream);
    }
}

/* The peek resolves joins and puts the token in the first node. An invalid token is returned
   without touching lastToken or lastText. */
TNToken tn_stackedNextToken(TNStackedLexer *stream)
{
    TNTokenNode *node;
    const TNToken t = tn_stackedPeekToken(stream, 1);
    if (t.tok == Tok_Invalid)
        return t;
    node = stream->first;
    node->token.tok = Tok_Invalid;
    stream->lastText = node->text;
    /* When the taken node was the only queued one, queued must be reset, or enqueue() would
       continue behind a node that is free. */
    if (stream->queued == node) {
        stream->queued = NULL;
        stream->open = 0;
    }
    /* The freed node moves to the back of the list, which keeps queued tokens in front of free
       nodes as enqueue() requires. */
    if (node->next) {
        stream->first = node->next;
        node->next = NULL;
        stream->last->next = node;
        stream->last = node;
    }
    /* Remembered as the call site for a text pushed next, so the token that triggers an expansion
       must be taken before the push. */
    stream->lastToken = t;
    return t;
}
