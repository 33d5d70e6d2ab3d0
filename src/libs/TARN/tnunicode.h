#ifndef TNUNICODE_H
#define TNUNICODE_H

/* UTF-8 decoding and the character classes of the Tarn engine: the only place
   where bytes become code points. */

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the code point at bytes and stores its byte length in *length
   (0 with the value 0 for an invalid lead byte; length may be null). Continuation bytes are not
   checked, but a zero byte ends the text: a sequence cut short by one is invalid, so a
   terminated string is never read past its end. Callers of unterminated text check the
   length against the end of their text. */
unsigned int tn_decodeUtf8(const char *bytes, int *length);

/* Length of the well-formed UTF-8 character at bytes (continuation bytes, overlong
   forms, surrogates and the U+10FFFF limit checked), or 0; a zero byte ends the text
   and gives 0. */
int tn_validUtf8Length(const char *bytes);

/* Number of code points in the byte range; stops at the first invalid lead. */
int tn_countUtf8Chars(const char *bytes, int length);

int tn_isLetter(unsigned int cp);        /* Lu Ll Lt Lm Lo */
int tn_isDigit(unsigned int cp);         /* Nd */
int tn_isSpace(unsigned int cp);         /* Zs Zl Zp Cc */
int tn_isForbiddenChar(unsigned int cp); /* characters a path cannot hold */

#ifdef __cplusplus
}
#endif

#endif
