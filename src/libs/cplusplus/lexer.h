#pragma once

#include "token.h"

namespace CPlusPlus {

class Control;
class TranslationUnit;

// Turns UTF-8 text into tokens, one per scan. The text must be followed by a
// NUL byte: scanning stops there. An unfinished comment, string or raw
// string at the end of the text is kept in state(), so that a line-oriented
// caller can hand it to the lexer of the next block.
class Lexer
{
public:
    // Lexes the unit's text (its sourceBegin() to sourceEnd()), interns
    // through its control() and reports every line break's UTF-16 offset to
    // its addLineOffset().
    explicit Lexer(TranslationUnit *unit);
    // No unit and no Control: tokens carry their startLine, no literal.
    Lexer(const char *firstChar, const char *lastChar);
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;
    ~Lexer();

    TranslationUnit *translationUnit() const { return m_translationUnit; }
    Control *control() const { return m_control; }
    // Interns identifiers and literals without a unit; their tokens then hold
    // the literal instead of the start line.
    void setControl(Control *control) { m_control = control; }

    void scan(Token *tok);
    void operator()(Token *tok) { scan(tok); }

    bool reportComments() const { return m_flags & ReportCommentsFlag; }
    void setReportComments(bool on) { setFlag(ReportCommentsFlag, on); }
    bool classifyKeywords() const { return m_flags & ClassifyKeywordsFlag; }
    void setClassifyKeywords(bool on) { setFlag(ClassifyKeywordsFlag, on); }
    bool angleStrings() const { return m_flags & AngleStringsFlag; }
    void setAngleStrings(bool on) { setFlag(AngleStringsFlag, on); }
    // Numbers scanned as preprocessing numbers; the preprocessor's mode.
    bool preprocessorNumbers() const { return m_flags & PreprocessorNumbersFlag; }
    void setPreprocessorNumbers(bool on) { setFlag(PreprocessorNumbersFlag, on); }
    // Digit separators («1'000») without the rest of C++14: the preprocessor
    // wants them, but not the suffixes without "_", which would swallow a
    // macro name after a string («"%"PRIu64»).
    bool digitSeparators() const { return m_flags & DigitSeparatorsFlag; }
    void setDigitSeparators(bool on) { setFlag(DigitSeparatorsFlag, on); }
    // «<::» read as «<» «::», as C++11 reads it, without the rest of C++11.
    bool scopeAfterLess() const { return m_flags & ScopeAfterLessFlag; }
    void setScopeAfterLess(bool on) { setFlag(ScopeAfterLessFlag, on); }

    // Whether the first token counts as the first on its line.
    void setStartsOnNewLine(bool on);

    int state() const { return m_state; }
    void setState(int state) { m_state = static_cast<unsigned char>(state); }

    LanguageFeatures languageFeatures() const { return m_languageFeatures; }
    void setLanguageFeatures(LanguageFeatures features) { m_languageFeatures = features; }

    quint32 currentLine() const { return m_currentLine; }

    // Keyword classifiers: a word and its length (not NUL-terminated).
    static int classify(const char *string, int length, LanguageFeatures features);
    static int classifyObjCAtKeyword(const char *string, int length);
    static int classifyOperator(const char *string, int length);

private:
    enum Flag {
        ReportCommentsFlag = 1 << 0,
        ClassifyKeywordsFlag = 1 << 1,
        AngleStringsFlag = 1 << 2,
        PreprocessorNumbersFlag = 1 << 3,
        DigitSeparatorsFlag = 1 << 4,
        ScopeAfterLessFlag = 1 << 5
    };

    void setFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~quint32(flag)); }
    void init(const char *firstChar, const char *lastChar);
    void advance();
    void skipMultiByte();
    void lineBreakReached();
    template<typename Accept>
    void skipAscii(Accept accept);
    void scanToken(Token *tok);
    void resume(Token *tok);
    void scanBlockComment(Token *tok, Kind kind);
    void scanLineComment(Kind kind);
    void scanEscape(Kind kind);
    void scanQuoted(Token *tok, unsigned char quote, Kind kind);
    void scanRawString(Token *tok, Kind kind);
    void scanNumber(Token *tok);
    void scanFraction(Token *tok);
    void scanPreprocessingNumber(Token *tok);
    bool scanIntegerSuffix();
    bool scanExponent();
    bool atScopeAfterLess() const;
    bool separatorsOn() const { return m_languageFeatures.cxx14 || digitSeparators(); }
    bool atSeparator(bool (*isDigitOfBase)(unsigned char)) const;
    void scanDigits(bool (*isDigitOfBase)(unsigned char));
    void scanUserSuffix(Token *tok);
    void finishNumber(Token *tok);
    void scanWord(Token *tok);
    void scanAtWord(Token *tok);
    void scanAngleString(Token *tok);
    void intern(Token *tok, Kind kind, const char *begin, const char *end);

    TranslationUnit *m_translationUnit = nullptr;
    Control *m_control = nullptr;
    const char *m_firstChar = nullptr;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    const char *m_tokenStart = nullptr;
    unsigned char m_current = '\n';
    qint32 m_utf16Pos = -1;
    qint32 m_tokenStartUtf16 = -1;
    // Bits 0 to 6: the kind still open at the end of the text; bit 7: a
    // backslash has escaped the coming line break.
    unsigned char m_state = 0;
    quint32 m_flags = ClassifyKeywordsFlag;
    quint32 m_currentLine = 1;
    LanguageFeatures m_languageFeatures;
};

} // namespace CPlusPlus
