/* The Tarn lexer on any bytes, in the three ways the engine and the
   highlighter drive it. The first byte picks the mode. */

#include <TARN/tnlex.h>
#include <TARN/tnunicode.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static void silentLogger(int level, void *data, const char *file, uint32_t loc,
                         const char *format, va_list args)
{
    (void)level; (void)data; (void)file; (void)loc; (void)format; (void)args;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const unsigned mode = data[0];
    const size_t length = size - 1;
    /* Terminated like the file reader's buffer, so that only reads past the
       terminator are faults. */
    char *text = malloc(length + 1);
    if (!text)
        return 0;
    memcpy(text, data + 1, length);
    text[length] = 0;

    TNLexer *lexer = tn_createLexerFromString(text, (int)length, "fuzz");
    if (lexer) {
        lexer->logger = silentLogger;
        if (mode & 1)
            tn_lexerReturnComments(lexer);
        if (mode & 2)
            tn_lexerAllowUnterminatedComments(lexer);
        /* Every token moves on by at least one byte; more is a hang. */
        for (size_t guard = 0; guard <= length + 1; guard++) {
            const TNToken t = mode & 4 ? tn_peekToken(lexer, 1 + (int)(guard % 3)) : tn_nextToken(lexer);
            if (mode & 4)
                tn_nextToken(lexer);
            if (t.tok == Tok_Eof)
                break;
            if (guard == length + 1)
                abort();
        }
        tn_freeLexer(lexer);
    }
    (void)tn_countUtf8Chars(text, (int)length);
    free(text);
    return 0;
}
