#pragma once

#include <QtGlobal>

namespace CPlusPlus {

class Literal;

// The token kinds; their values are fixed, tables and range tests rely on them.
enum Kind {
    T_EOF_SYMBOL = 0,
    T_ERROR,

    T_CPP_COMMENT,
    T_CPP_DOXY_COMMENT,
    T_COMMENT,
    T_DOXY_COMMENT,

    T_IDENTIFIER,

    T_NUMERIC_LITERAL,
    T_CHAR_LITERAL,
    T_WIDE_CHAR_LITERAL,
    T_UTF16_CHAR_LITERAL,
    T_UTF32_CHAR_LITERAL,
    T_STRING_LITERAL,
    T_WIDE_STRING_LITERAL,
    T_UTF8_STRING_LITERAL,
    T_UTF16_STRING_LITERAL,
    T_UTF32_STRING_LITERAL,
    T_RAW_STRING_LITERAL,
    T_RAW_WIDE_STRING_LITERAL,
    T_RAW_UTF8_STRING_LITERAL,
    T_RAW_UTF16_STRING_LITERAL,
    T_RAW_UTF32_STRING_LITERAL,
    T_AT_STRING_LITERAL,
    T_ANGLE_STRING_LITERAL,

    T_AMPER,
    T_AMPER_AMPER,
    T_AMPER_EQUAL,
    T_ARROW,
    T_ARROW_STAR,
    T_CARET,
    T_CARET_EQUAL,
    T_COLON,
    T_COLON_COLON,
    T_COMMA,
    T_SLASH,
    T_SLASH_EQUAL,
    T_DOT,
    T_DOT_DOT_DOT,
    T_DOT_STAR,
    T_EQUAL,
    T_EQUAL_EQUAL,
    T_EXCLAIM,
    T_EXCLAIM_EQUAL,
    T_GREATER,
    T_GREATER_EQUAL,
    T_GREATER_GREATER,
    T_GREATER_GREATER_EQUAL,
    T_LBRACE,
    T_LBRACKET,
    T_LESS,
    T_LESS_EQUAL,
    T_LESS_LESS,
    T_LESS_LESS_EQUAL,
    T_LPAREN,
    T_MINUS,
    T_MINUS_EQUAL,
    T_MINUS_MINUS,
    T_PERCENT,
    T_PERCENT_EQUAL,
    T_PIPE,
    T_PIPE_EQUAL,
    T_PIPE_PIPE,
    T_PLUS,
    T_PLUS_EQUAL,
    T_PLUS_PLUS,
    T_POUND,
    T_POUND_POUND,
    T_QUESTION,
    T_RBRACE,
    T_RBRACKET,
    T_RPAREN,
    T_SEMICOLON,
    T_STAR,
    T_STAR_EQUAL,
    T_TILDE,
    T_TILDE_EQUAL,

    T_ALIGNAS,
    T_ALIGNOF,
    T_ASM,
    T_AUTO,
    T_BREAK,
    T_CASE,
    T_CATCH,
    T_CLASS,
    T_CONST,
    T_CONST_CAST,
    T_CONSTEXPR,
    T_CONTINUE,
    T_DECLTYPE,
    T_DEFAULT,
    T_DELETE,
    T_DO,
    T_DYNAMIC_CAST,
    T_ELSE,
    T_ENUM,
    T_EXPLICIT,
    T_EXPORT,
    T_EXTERN,
    T_FALSE,
    T_FOR,
    T_FRIEND,
    T_GOTO,
    T_IF,
    T_INLINE,
    T_MUTABLE,
    T_NAMESPACE,
    T_NEW,
    T_NOEXCEPT,
    T_NULLPTR,
    T_OPERATOR,
    T_PRIVATE,
    T_PROTECTED,
    T_PUBLIC,
    T_REGISTER,
    T_REINTERPRET_CAST,
    T_RETURN,
    T_SIZEOF,
    T_STATIC,
    T_STATIC_ASSERT,
    T_STATIC_CAST,
    T_STRUCT,
    T_SWITCH,
    T_TEMPLATE,
    T_THIS,
    T_THREAD_LOCAL,
    T_THROW,
    T_TRUE,
    T_TRY,
    T_TYPEDEF,
    T_TYPEID,
    T_TYPENAME,
    T_UNION,
    T_USING,
    T_VIRTUAL,
    T_VOLATILE,
    T_WHILE,
    T___ATTRIBUTE__,
    T___THREAD,
    T___TYPEOF__,

    T_AT_CATCH,
    T_AT_CLASS,
    T_AT_COMPATIBILITY_ALIAS,
    T_AT_DEFS,
    T_AT_DYNAMIC,
    T_AT_ENCODE,
    T_AT_END,
    T_AT_FINALLY,
    T_AT_IMPLEMENTATION,
    T_AT_INTERFACE,
    T_AT_NOT_KEYWORD,
    T_AT_OPTIONAL,
    T_AT_PACKAGE,
    T_AT_PRIVATE,
    T_AT_PROPERTY,
    T_AT_PROTECTED,
    T_AT_PROTOCOL,
    T_AT_PUBLIC,
    T_AT_REQUIRED,
    T_AT_SELECTOR,
    T_AT_SYNCHRONIZED,
    T_AT_SYNTHESIZE,
    T_AT_THROW,
    T_AT_TRY,

    T_BOOL,
    T_CHAR,
    T_CHAR16_T,
    T_CHAR32_T,
    T_DOUBLE,
    T_FLOAT,
    T_INT,
    T_LONG,
    T_SHORT,
    T_SIGNED,
    T_UNSIGNED,
    T_VOID,
    T_WCHAR_T,

    T_EMIT,
    T_SIGNAL,
    T_SLOT,
    T_Q_SIGNAL,
    T_Q_SLOT,
    T_Q_SIGNALS,
    T_Q_SLOTS,
    T_Q_FOREACH,
    T_Q_D,
    T_Q_Q,
    T_Q_INVOKABLE,
    T_Q_PROPERTY,
    T_Q_PRIVATE_PROPERTY,
    T_Q_INTERFACES,
    T_Q_EMIT,
    T_Q_ENUMS,
    T_Q_FLAGS,
    T_Q_PRIVATE_SLOT,
    T_Q_DECLARE_INTERFACE,
    T_Q_OBJECT,
    T_Q_GADGET,

    // aliases
    T_BITAND = T_AMPER,
    T_AND = T_AMPER_AMPER,
    T_AND_EQ = T_AMPER_EQUAL,
    T_XOR = T_CARET,
    T_XOR_EQ = T_CARET_EQUAL,
    T_NOT = T_EXCLAIM,
    T_NOT_EQ = T_EXCLAIM_EQUAL,
    T_BITOR = T_PIPE,
    T_OR_EQ = T_PIPE_EQUAL,
    T_OR = T_PIPE_PIPE,
    T_COMPL = T_TILDE,

    T___ASM = T_ASM,
    T___ASM__ = T_ASM,
    T___CONST = T_CONST,
    T___CONST__ = T_CONST,
    T___DECLTYPE = T_DECLTYPE,
    T___INLINE = T_INLINE,
    T___INLINE__ = T_INLINE,
    T___VOLATILE = T_VOLATILE,
    T___VOLATILE__ = T_VOLATILE,
    T___ATTRIBUTE = T___ATTRIBUTE__,
    T_TYPEOF = T___TYPEOF__,
    T___TYPEOF = T___TYPEOF__
};

// The language features a translation unit, lexer and parser work with.
// They decide which spellings are keywords.
struct LanguageFeatures
{
    LanguageFeatures() : flags(0) {}

    union {
        quint32 flags;
        struct {
            quint32 qtMacros : 1;
            quint32 qtPrivateMacros : 1;
            quint32 qtKeywords : 1;
            quint32 cxx11 : 1;
            quint32 objectiveC : 1;
            quint32 c99DesignatedInitializers : 1;
            // The later grammar (digit separators, decltype(auto), init-captures;
            // structured bindings, if constexpr, folds, nested namespaces).
            quint32 cxx14 : 1;
            quint32 cxx17 : 1;
        };
    };
};

// One lexed token; a plain value copied freely.
struct Token
{
    Token() { reset(); utf16Length = 0; }

    void reset()
    {
        kind = T_EOF_SYMBOL;
        atLineStart = 0;
        precededBySpace = 0;
        continuesLine = 0;
        fromExpansion = 0;
        generatedByExpansion = 0;
        hasUserSuffix = 0;
        unusedFlags = 0;
        byteLength = 0;
        byteStart = 0;
        utf16Start = 0;
        literal = nullptr;
    }

    // The text of a kind; only the defined kinds may be passed.
    static const char *name(int kind);
    // The literal's characters for identifiers and literals (the literal must
    // be set), the kind's text otherwise.
    const char *spell() const;

    quint32 utf16End() const { return utf16Start + utf16Length; }
    quint32 byteEnd() const { return byteStart + byteLength; }

    bool isComment() const { return kind >= T_CPP_COMMENT && kind <= T_DOXY_COMMENT; }
    bool isLiteral() const { return kind >= T_NUMERIC_LITERAL && kind <= T_ANGLE_STRING_LITERAL; }
    bool isStringLiteral() const { return kind >= T_STRING_LITERAL && kind <= T_ANGLE_STRING_LITERAL; }
    bool isRawStringLiteral() const
    { return kind >= T_RAW_STRING_LITERAL && kind <= T_RAW_UTF32_STRING_LITERAL; }
    bool isOperator() const { return kind >= T_AMPER && kind <= T_TILDE_EQUAL; }
    bool isKeyword() const { return kind >= T_ALIGNAS && kind <= T_WCHAR_T; }
    bool isObjCAtKeyword() const { return kind >= T_AT_CATCH && kind <= T_AT_TRY; }
    bool isPrimitiveType() const { return kind >= T_BOOL && kind <= T_WCHAR_T; }
    bool isQtKeyword() const { return kind >= T_EMIT && kind <= T_Q_GADGET; }

    quint32 kind : 8;
    quint32 atLineStart : 1;
    quint32 precededBySpace : 1;
    quint32 continuesLine : 1;
    quint32 fromExpansion : 1;
    quint32 generatedByExpansion : 1;
    quint32 hasUserSuffix : 1;
    quint32 unusedFlags : 2;

    // Lengths are 32-bit: a string or comment of 64 KiB and more keeps its size.
    quint32 byteLength;
    quint32 utf16Length;
    quint32 byteStart;
    quint32 utf16Start;

    union {
        // Identifier and literal kinds, when lexed with a Control.
        const Literal *literal;
        // A T_LBRACE in a translation unit: index of its T_RBRACE as
        // tokenized; TranslationUnit::matchingBraceIndex follows the splits.
        quint32 matchingBraceIndex;
        // Lexed without a translation unit: 1-based line of the start.
        quint32 startLine;
    };
};

} // namespace CPlusPlus
