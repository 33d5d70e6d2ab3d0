/*
 * Maps the spelling of a word to a token kind or an attribute code, through separate tables with
 * their own entry points: the C++ and Qt words, the operator words such as «and», the Objective-C
 * words that follow an at sign, the Objective-C qualifiers and the Qt property attributes. Each
 * entry point switches on the length and hands the text to the helper for that length, which
 * returns at the first full match. A miss gives the table's neutral value: T_IDENTIFIER, T_ERROR,
 * ObjCQualifierNone or QtPropertyNoAttribute. No state is kept, so calls can come in any order,
 * and no table falls back on another: the caller picks the one that fits.
 */
#include "keywords.h"

#include "lexer.h"

// Straight comparison trees, dispatched on the length and then one character
// at a time: they run for every identifier the lexer meets. Words behind a
// language feature are identifiers while it is off.

namespace CPlusPlus {

// The number in a helper's name is the length it expects. It reads up to s[length - 1] and looks
// for no terminator, so a shorter text could be read past its end; the switch in classify keeps
// the two in step.
static inline int classify2(const char *s, LanguageFeatures f)
{
    if (s[0] == 'd' && s[1] == 'o') {
        return T_DO;
    } else if (s[0] == 'i' && s[1] == 'f') {
        return T_IF;
    }
    // «or» ends here although it has two letters: the operator words are looked up by
    // classifyOperator, and this table calls them identifiers.
    return T_IDENTIFIER;
}

// Q_D and Q_Q have a feature flag to themselves, qtPrivateMacros. «Qt3» enters the Q branch, fails
// on s[1] and leaves the whole chain, because the other branches are alternatives to that first
// test; it ends as T_IDENTIFIER.
static inline int classify3(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'D') {
                return f.qtPrivateMacros ? T_Q_D : T_IDENTIFIER;
            } else if (s[2] == 'Q') {
                return f.qtPrivateMacros ? T_Q_Q : T_IDENTIFIER;
            }
        }
    } else if (s[0] == 'a' && s[1] == 's' && s[2] == 'm') {
        return T_ASM;
    } else if (s[0] == 'f' && s[1] == 'o' && s[2] == 'r') {
        return T_FOR;
    } else if (s[0] == 'i' && s[1] == 'n' && s[2] == 't') {
        return T_INT;
    } else if (s[0] == 'n' && s[1] == 'e' && s[2] == 'w') {
        return T_NEW;
    } else if (s[0] == 't' && s[1] == 'r' && s[2] == 'y') {
        return T_TRY;
    }
    return T_IDENTIFIER;
}

// Words that share a first letter can be grouped under one test of s[0]. «chat» enters the c
// group, fails at s[3] for «char» and drops to the final return. A new word that starts with c, e
// or t must go inside its group, as a later else-if on the same letter would never be reached.
static inline int classify4(const char *s, LanguageFeatures f)
{
    if (s[0] == 'S' && s[1] == 'L' && s[2] == 'O' && s[3] == 'T') {
        // Upper case only: «slot» is an ordinary name, and «slots» is handled with the words of
        // five letters.
        return f.qtMacros ? T_SLOT : T_IDENTIFIER;
    } else if (s[0] == 'a' && s[1] == 'u' && s[2] == 't' && s[3] == 'o') {
        // No check of cxx11: auto was a storage class word before C++11, so it is reserved either
        // way, and the kind does not tell which meaning applies.
        return T_AUTO;
    } else if (s[0] == 'b' && s[1] == 'o' && s[2] == 'o' && s[3] == 'l') {
        return T_BOOL;
    } else if (s[0] == 'c') {
        if (s[1] == 'a' && s[2] == 's' && s[3] == 'e') {
            return T_CASE;
        } else if (s[1] == 'h' && s[2] == 'a' && s[3] == 'r') {
            return T_CHAR;
        }
    } else if (s[0] == 'e') {
        if (s[1] == 'l' && s[2] == 's' && s[3] == 'e') {
            return T_ELSE;
        } else if (s[1] == 'm' && s[2] == 'i' && s[3] == 't') {
            // Goes by qtKeywords, not by qtMacros as SLOT does, so a project can have the macro
            // and still use «emit» as a name, which is what Qt's no_keywords setting allows.
            return f.qtKeywords ? T_EMIT : T_IDENTIFIER;
        } else if (s[1] == 'n' && s[2] == 'u' && s[3] == 'm') {
            return T_ENUM;
        }
    } else if (s[0] == 'g' && s[1] == 'o' && s[2] == 't' && s[3] == 'o') {
        return T_GOTO;
    } else if (s[0] == 'l' && s[1] == 'o' && s[2] == 'n' && s[3] == 'g') {
        return T_LONG;
    } else if (s[0] == 't') {
        if (s[1] == 'h' && s[2] == 'i' && s[3] == 's') {
            return T_THIS;
        } else if (s[1] == 'r' && s[2] == 'u' && s[3] == 'e') {
            return T_TRUE;
        }
    } else if (s[0] == 'v' && s[1] == 'o' && s[2] == 'i' && s[3] == 'd') {
        return T_VOID;
    }
    return T_IDENTIFIER;
}

// «final» is not matched: it enters the f group, fails on s[1] for both words and returns
// T_IDENTIFIER. C++ gives it a special meaning only in certain places, so it stays usable as a
// name.
static inline int classify5(const char *s, LanguageFeatures f)
{
    if (s[0] == '_' && s[1] == '_' && s[2] == 'a' && s[3] == 's' && s[4] == 'm') {
        // The GNU spellings __asm and, in classify7, __asm__ give the same kind as plain asm, so
        // code that reads tokens has one case to handle. Names with a double underscore are
        // reserved in each version of C++, so no feature check is needed.
        return T_ASM;
    } else if (s[0] == 'b' && s[1] == 'r' && s[2] == 'e' && s[3] == 'a' && s[4] == 'k') {
        return T_BREAK;
    } else if (s[0] == 'c') {
        if (s[1] == 'a' && s[2] == 't' && s[3] == 'c' && s[4] == 'h') {
            return T_CATCH;
        } else if (s[1] == 'l' && s[2] == 'a' && s[3] == 's' && s[4] == 's') {
            return T_CLASS;
        } else if (s[1] == 'o' && s[2] == 'n' && s[3] == 's' && s[4] == 't') {
            return T_CONST;
        }
    } else if (s[0] == 'f') {
        if (s[1] == 'a' && s[2] == 'l' && s[3] == 's' && s[4] == 'e') {
            return T_FALSE;
        } else if (s[1] == 'l' && s[2] == 'o' && s[3] == 'a' && s[4] == 't') {
            return T_FLOAT;
        }
    } else if (s[0] == 's') {
        if (s[1] == 'h' && s[2] == 'o' && s[3] == 'r' && s[4] == 't') {
            return T_SHORT;
        } else if (s[1] == 'l' && s[2] == 'o' && s[3] == 't' && s[4] == 's') {
            // T_Q_SLOTS is also the kind of Q_SLOTS in classify7, so a section opened by either
            // word looks the same to a reader of tokens. The flags differ: this word needs
            // qtKeywords, that one qtMacros.
            return f.qtKeywords ? T_Q_SLOTS : T_IDENTIFIER;
        }
    } else if (s[0] == 't' && s[1] == 'h' && s[2] == 'r' && s[3] == 'o' && s[4] == 'w') {
        return T_THROW;
    } else if (s[0] == 'u') {
        if (s[1] == 'n' && s[2] == 'i' && s[3] == 'o' && s[4] == 'n') {
            return T_UNION;
        } else if (s[1] == 's' && s[2] == 'i' && s[3] == 'n' && s[4] == 'g') {
            return T_USING;
        }
    } else if (s[0] == 'w' && s[1] == 'h' && s[2] == 'i' && s[3] == 'l' && s[4] == 'e') {
        return T_WHILE;
    }
    return T_IDENTIFIER;
}

// Shared beginnings are tested once and the endings after them. «string» passes s and t, then
// fails at s[2] for «static» and at s[3] for «struct», where it has 'i' instead of 'u', and ends
// as an identifier.
static inline int classify6(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'E' && s[3] == 'M' && s[4] == 'I' && s[5] == 'T') {
                return f.qtKeywords ? T_Q_EMIT : T_IDENTIFIER;
            } else if (s[2] == 'S' && s[3] == 'L' && s[4] == 'O' && s[5] == 'T') {
                return f.qtKeywords ? T_Q_SLOT : T_IDENTIFIER;
            }
        }
    } else if (s[0] == 'S' && s[1] == 'I' && s[2] == 'G' && s[3] == 'N' && s[4] == 'A' && s[5] == 'L') {
        return f.qtKeywords ? T_SIGNAL : T_IDENTIFIER;
    } else if (s[0] == 'd') {
        if (s[1] == 'e' && s[2] == 'l' && s[3] == 'e' && s[4] == 't' && s[5] == 'e') {
            return T_DELETE;
        } else if (s[1] == 'o' && s[2] == 'u' && s[3] == 'b' && s[4] == 'l' && s[5] == 'e') {
            return T_DOUBLE;
        }
    } else if (s[0] == 'e') {
        if (s[1] == 'x') {
            if (s[2] == 'p' && s[3] == 'o' && s[4] == 'r' && s[5] == 't') {
                return T_EXPORT;
            } else if (s[2] == 't' && s[3] == 'e' && s[4] == 'r' && s[5] == 'n') {
                return T_EXTERN;
            }
        }
    } else if (s[0] == 'f' && s[1] == 'r' && s[2] == 'i' && s[3] == 'e' && s[4] == 'n' && s[5] == 'd') {
        return T_FRIEND;
    } else if (s[0] == 'i' && s[1] == 'n' && s[2] == 'l' && s[3] == 'i' && s[4] == 'n' && s[5] == 'e') {
        return T_INLINE;
    } else if (s[0] == 'p' && s[1] == 'u' && s[2] == 'b' && s[3] == 'l' && s[4] == 'i' && s[5] == 'c') {
        return T_PUBLIC;
    } else if (s[0] == 'r' && s[1] == 'e' && s[2] == 't' && s[3] == 'u' && s[4] == 'r' && s[5] == 'n') {
        return T_RETURN;
    } else if (s[0] == 's') {
        if (s[1] == 'i') {
            if (s[2] == 'g' && s[3] == 'n' && s[4] == 'e' && s[5] == 'd') {
                return T_SIGNED;
            } else if (s[2] == 'z' && s[3] == 'e' && s[4] == 'o' && s[5] == 'f') {
                return T_SIZEOF;
            }
        } else if (s[1] == 't') {
            if (s[2] == 'a' && s[3] == 't' && s[4] == 'i' && s[5] == 'c') {
                return T_STATIC;
            } else if (s[2] == 'r' && s[3] == 'u' && s[4] == 'c' && s[5] == 't') {
                return T_STRUCT;
            }
        } else if (s[1] == 'w' && s[2] == 'i' && s[3] == 't' && s[4] == 'c' && s[5] == 'h') {
            return T_SWITCH;
        }
    } else if (s[0] == 't') {
        if (s[1] == 'y') {
            if (s[2] == 'p') {
                if (s[3] == 'e') {
                    // typeid and typeof part only at s[4]. The first is standard C++; the second
                    // is a GNU extension that shares its kind with the underscored forms in
                    // classify8 and classify10 and, like them, is matched whatever the features
                    // say.
                    if (s[4] == 'i' && s[5] == 'd') {
                        return T_TYPEID;
                    } else if (s[4] == 'o' && s[5] == 'f') {
                        return T___TYPEOF__;
                    }
                }
            }
        }
    }
    return T_IDENTIFIER;
}

// With qtMacros on and qtKeywords off, Q_SLOTS gives T_Q_SLOTS while «signals» and «foreach» stay
// identifiers: the upper-case words here are macros that remain when Qt's short keywords are
// switched off.
static inline int classify7(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'E' && s[3] == 'N' && s[4] == 'U' && s[5] == 'M' && s[6] == 'S') {
                return f.qtMacros ? T_Q_ENUMS : T_IDENTIFIER;
            } else if (s[2] == 'F' && s[3] == 'L' && s[4] == 'A' && s[5] == 'G' && s[6] == 'S') {
                return f.qtMacros ? T_Q_FLAGS : T_IDENTIFIER;
            } else if (s[2] == 'S' && s[3] == 'L' && s[4] == 'O' && s[5] == 'T' && s[6] == 'S') {
                return f.qtMacros ? T_Q_SLOTS : T_IDENTIFIER;
            }
        }
    } else if (s[0] == '_') {
        if (s[1] == '_') {
            // The two GNU words at this length are different forms: __asm__ has the closing
            // underscores, __const lacks them, and its longer form __const__ is in classify9. A
            // GNU word with both forms therefore needs an entry in two helpers.
            if (s[2] == 'a' && s[3] == 's' && s[4] == 'm' && s[5] == '_' && s[6] == '_') {
                return T_ASM;
            } else if (s[2] == 'c' && s[3] == 'o' && s[4] == 'n' && s[5] == 's' && s[6] == 't') {
                return T_CONST;
            }
        }
    } else if (s[0] == 'a') {
        if (s[1] == 'l') {
            if (s[2] == 'i') {
                if (s[3] == 'g') {
                    if (s[4] == 'n') {
                        if (s[5] == 'a' && s[6] == 's') {
                            // alignas and alignof came with C++11 and are legal names before it,
                            // so they are identifiers while cxx11 is off. The GNU forms __alignof
                            // and __alignof__ are matched in classify9 and classify11 without that
                            // check.
                            return f.cxx11 ? T_ALIGNAS : T_IDENTIFIER;
                        } else if (s[5] == 'o' && s[6] == 'f') {
                            return f.cxx11 ? T_ALIGNOF : T_IDENTIFIER;
                        }
                    }
                }
            }
        }
    } else if (s[0] == 'd' && s[1] == 'e' && s[2] == 'f' && s[3] == 'a' && s[4] == 'u' && s[5] == 'l' && s[6] == 't') {
        return T_DEFAULT;
    } else if (s[0] == 'f' && s[1] == 'o' && s[2] == 'r' && s[3] == 'e' && s[4] == 'a' && s[5] == 'c' && s[6] == 'h') {
        return f.qtKeywords ? T_Q_FOREACH : T_IDENTIFIER;
    } else if (s[0] == 'm' && s[1] == 'u' && s[2] == 't' && s[3] == 'a' && s[4] == 'b' && s[5] == 'l' && s[6] == 'e') {
        return T_MUTABLE;
    } else if (s[0] == 'n' && s[1] == 'u' && s[2] == 'l' && s[3] == 'l' && s[4] == 'p' && s[5] == 't' && s[6] == 'r') {
        // Older code may have a variable or macro of its own called nullptr, which still reads as
        // a name while cxx11 is off.
        return f.cxx11 ? T_NULLPTR : T_IDENTIFIER;
    } else if (s[0] == 'p' && s[1] == 'r' && s[2] == 'i' && s[3] == 'v' && s[4] == 'a' && s[5] == 't' && s[6] == 'e') {
        return T_PRIVATE;
    } else if (s[0] == 's' && s[1] == 'i' && s[2] == 'g' && s[3] == 'n' && s[4] == 'a' && s[5] == 'l' && s[6] == 's') {
        // Same kind as Q_SIGNALS in classify9. The singular «signal» is not a keyword: in
        // classify6 it fails at s[4], where «signed» has 'e'.
        return f.qtKeywords ? T_Q_SIGNALS : T_IDENTIFIER;
    } else if (s[0] == 't' && s[1] == 'y' && s[2] == 'p' && s[3] == 'e' && s[4] == 'd' && s[5] == 'e' && s[6] == 'f') {
        return T_TYPEDEF;
    } else if (s[0] == 'v' && s[1] == 'i' && s[2] == 'r' && s[3] == 't' && s[4] == 'u' && s[5] == 'a' && s[6] == 'l') {
        return T_VIRTUAL;
    } else if (s[0] == 'w' && s[1] == 'c' && s[2] == 'h' && s[3] == 'a' && s[4] == 'r' && s[5] == '_' && s[6] == 't') {
        // A built-in type in C++ from the first standard on, so there is no feature check, unlike
        // for char16_t and char32_t in classify8.
        return T_WCHAR_T;
    }
    return T_IDENTIFIER;
}

// For «char16_t» the letters c, h, a and r are tested once, then s[4] == '1' picks it over
// char32_t, which has '3' there. «override» is not in the table: its s[1] is 'v' where «operator»
// needs 'p', so it ends as T_IDENTIFIER, since C++ gives it a meaning only by its position.
static inline int classify8(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'G' && s[3] == 'A' && s[4] == 'D' && s[5] == 'G' && s[6] == 'E' && s[7] == 'T') {
                return f.qtMacros ? T_Q_GADGET : T_IDENTIFIER;
            } else if (s[2] == 'O' && s[3] == 'B' && s[4] == 'J' && s[5] == 'E' && s[6] == 'C' && s[7] == 'T') {
                return f.qtMacros ? T_Q_OBJECT : T_IDENTIFIER;
            } else if (s[2] == 'S' && s[3] == 'I' && s[4] == 'G' && s[5] == 'N' && s[6] == 'A' && s[7] == 'L') {
                // Marks a single function as a signal, whereas Q_SIGNALS in classify9 opens a
                // section, so the two have different kinds.
                return f.qtMacros ? T_Q_SIGNAL : T_IDENTIFIER;
            }
        }
    } else if (s[0] == '_') {
        if (s[1] == '_') {
            // __inline and __int128 share «__in» and part at s[4].
            if (s[2] == 'i' && s[3] == 'n') {
                if (s[4] == 'l' && s[5] == 'i' && s[6] == 'n' && s[7] == 'e') {
                    return T_INLINE;
                } else if (s[4] == 't' && s[5] == '1' && s[6] == '2' && s[7] == '8') {
                    // No kind of its own: read as "long", so that «unsigned
                    // __int128» is one type.
                    return T_LONG;
                }
            } else if (s[2] == 's' && s[3] == 'i' && s[4] == 'g' && s[5] == 'n' && s[6] == 'e' && s[7] == 'd') {
                return T_SIGNED;
            } else if (s[2] == 't') {
                if (s[3] == 'h' && s[4] == 'r' && s[5] == 'e' && s[6] == 'a' && s[7] == 'd') {
                    // __thread keeps a kind of its own instead of sharing T_THREAD_LOCAL. It is a
                    // GNU word, so unlike thread_local in classify12 it does not wait for cxx11.
                    return T___THREAD;
                } else if (s[3] == 'y' && s[4] == 'p' && s[5] == 'e' && s[6] == 'o' && s[7] == 'f') {
                    return T___TYPEOF__;
                }
            }
        }
    } else if (s[0] == 'c') {
        if (s[1] == 'h') {
            if (s[2] == 'a') {
                if (s[3] == 'r') {
                    if (s[4] == '1' && s[5] == '6' && s[6] == '_' && s[7] == 't') {
                        return f.cxx11 ? T_CHAR16_T : T_IDENTIFIER;
                    } else if (s[4] == '3' && s[5] == '2' && s[6] == '_' && s[7] == 't') {
                        return f.cxx11 ? T_CHAR32_T : T_IDENTIFIER;
                    }
                }
            }
        } else if (s[1] == 'o' && s[2] == 'n' && s[3] == 't' && s[4] == 'i' && s[5] == 'n' && s[6] == 'u' && s[7] == 'e') {
            return T_CONTINUE;
        }
    } else if (s[0] == 'd' && s[1] == 'e' && s[2] == 'c' && s[3] == 'l' && s[4] == 't' && s[5] == 'y' && s[6] == 'p' && s[7] == 'e') {
        // The GNU form __decltype gives the same kind in classify10 and needs no flag, so headers
        // that use it are read alike with cxx11 off.
        return f.cxx11 ? T_DECLTYPE : T_IDENTIFIER;
    } else if (s[0] == 'e' && s[1] == 'x' && s[2] == 'p' && s[3] == 'l' && s[4] == 'i' && s[5] == 'c' && s[6] == 'i' && s[7] == 't') {
        return T_EXPLICIT;
    } else if (s[0] == 'n' && s[1] == 'o' && s[2] == 'e' && s[3] == 'x' && s[4] == 'c' && s[5] == 'e' && s[6] == 'p' && s[7] == 't') {
        return f.cxx11 ? T_NOEXCEPT : T_IDENTIFIER;
    } else if (s[0] == 'o' && s[1] == 'p' && s[2] == 'e' && s[3] == 'r' && s[4] == 'a' && s[5] == 't' && s[6] == 'o' && s[7] == 'r') {
        return T_OPERATOR;
    } else if (s[0] == 'r' && s[1] == 'e' && s[2] == 'g' && s[3] == 'i' && s[4] == 's' && s[5] == 't' && s[6] == 'e' && s[7] == 'r') {
        return T_REGISTER;
    } else if (s[0] == 't') {
        if (s[1] == 'e' && s[2] == 'm' && s[3] == 'p' && s[4] == 'l' && s[5] == 'a' && s[6] == 't' && s[7] == 'e') {
            return T_TEMPLATE;
        } else if (s[1] == 'y' && s[2] == 'p' && s[3] == 'e' && s[4] == 'n' && s[5] == 'a' && s[6] == 'm' && s[7] == 'e') {
            return T_TYPENAME;
        }
    } else if (s[0] == 'u' && s[1] == 'n' && s[2] == 's' && s[3] == 'i' && s[4] == 'g' && s[5] == 'n' && s[6] == 'e' && s[7] == 'd') {
        return T_UNSIGNED;
    } else if (s[0] == 'v' && s[1] == 'o' && s[2] == 'l' && s[3] == 'a' && s[4] == 't' && s[5] == 'i' && s[6] == 'l' && s[7] == 'e') {
        return T_VOLATILE;
    }
    return T_IDENTIFIER;
}

// The Q branch is entered on s[0] alone, while the two underscored words are compared whole, one
// after the other. Another word that starts with an underscore can follow them as a further
// else-if, but another Q word has to go inside the first branch.
static inline int classify9(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'F' && s[3] == 'O' && s[4] == 'R' && s[5] == 'E' && s[6] == 'A' && s[7] == 'C' && s[8] == 'H') {
                // Same kind as «foreach» in classify7, which goes by qtKeywords instead, so either
                // spelling of the loop reaches the parser as one token kind.
                return f.qtMacros ? T_Q_FOREACH : T_IDENTIFIER;
            } else if (s[2] == 'S' && s[3] == 'I' && s[4] == 'G' && s[5] == 'N' && s[6] == 'A' && s[7] == 'L' && s[8] == 'S') {
                return f.qtMacros ? T_Q_SIGNALS : T_IDENTIFIER;
            }
        }
    } else if (s[0] == '_' && s[1] == '_' && s[2] == 'c' && s[3] == 'o' && s[4] == 'n' && s[5] == 's' && s[6] == 't' && s[7] == '_' && s[8] == '_') {
        // const, __const and __const__ all come out as T_CONST; the kind no longer tells which was
        // written.
        return T_CONST;
    } else if (s[0] == '_' && s[1] == '_' && s[2] == 'a' && s[3] == 'l' && s[4] == 'i' && s[5] == 'g' && s[6] == 'n' && s[7] == 'o' && s[8] == 'f') {
        return T_ALIGNOF;
    } else if (s[0] == 'c' && s[1] == 'o' && s[2] == 'n' && s[3] == 's' && s[4] == 't' && s[5] == 'e' && s[6] == 'x' && s[7] == 'p' && s[8] == 'r') {
        // While cxx11 is off the word is an ordinary name, so a project's own macro called
        // constexpr keeps reading as one.
        return f.cxx11 ? T_CONSTEXPR : T_IDENTIFIER;
    } else if (s[0] == 'n' && s[1] == 'a' && s[2] == 'm' && s[3] == 'e' && s[4] == 's' && s[5] == 'p' && s[6] == 'a' && s[7] == 'c' && s[8] == 'e') {
        return T_NAMESPACE;
    } else if (s[0] == 'p' && s[1] == 'r' && s[2] == 'o' && s[3] == 't' && s[4] == 'e' && s[5] == 'c' && s[6] == 't' && s[7] == 'e' && s[8] == 'd') {
        return T_PROTECTED;
    }
    return T_IDENTIFIER;
}

static inline int classify10(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q') {
        if (s[1] == '_') {
            if (s[2] == 'O' && s[3] == 'V' && s[4] == 'E' && s[5] == 'R' && s[6] == 'R' && s[7] == 'I' && s[8] == 'D' && s[9] == 'E') {
                return f.qtMacros ? T_Q_PROPERTY : T_IDENTIFIER;
            } else if (s[2] == 'P' && s[3] == 'R' && s[4] == 'O' && s[5] == 'P' && s[6] == 'E' && s[7] == 'R' && s[8] == 'T' && s[9] == 'Y') {
                return f.qtMacros ? T_Q_PROPERTY : T_IDENTIFIER;
            }
        }
    } else if (s[0] == '_') {
        if (s[1] == '_') {
            if (s[2] == 'd' && s[3] == 'e' && s[4] == 'c' && s[5] == 'l' && s[6] == 't' && s[7] == 'y' && s[8] == 'p' && s[9] == 'e') {
                // No cxx11 test, unlike plain decltype in classify8: the leading underscores keep
                // the word reserved in older code as well.
                return T_DECLTYPE;
            } else if (s[2] == 'i' && s[3] == 'n' && s[4] == 'l' && s[5] == 'i' && s[6] == 'n' && s[7] == 'e' && s[8] == '_' && s[9] == '_') {
                // The underscored words of this length all differ at s[2] (d, i, r, s, t, v), so
                // at most one of the comparisons gets past the third character.
                return T_INLINE;
            } else if (s[2] == 'r' && s[3] == 'e' && s[4] == 's' && s[5] == 't' && s[6] == 'r' && s[7] == 'i' && s[8] == 'c' && s[9] == 't') {
                // GNU's restrict has no kind of its own; like volatile it
                // qualifies without changing what a name refers to.
                return T_VOLATILE;
            } else if (s[2] == 's' && s[3] == 'i' && s[4] == 'g' && s[5] == 'n' && s[6] == 'e' && s[7] == 'd' && s[8] == '_' && s[9] == '_') {
                return T_SIGNED;
            } else if (s[2] == 't' && s[3] == 'y' && s[4] == 'p' && s[5] == 'e' && s[6] == 'o' && s[7] == 'f' && s[8] == '_' && s[9] == '_') {
                return T___TYPEOF__;
            } else if (s[2] == 'v' && s[3] == 'o' && s[4] == 'l' && s[5] == 'a' && s[6] == 't' && s[7] == 'i' && s[8] == 'l' && s[9] == 'e') {
                return T_VOLATILE;
            }
        }
    } else if (s[0] == 'c' && s[1] == 'o' && s[2] == 'n' && s[3] == 's' && s[4] == 't' && s[5] == '_' && s[6] == 'c' && s[7] == 'a' && s[8] == 's' && s[9] == 't') {
        // The four cast words are spread by length: const_cast here, static_cast in classify11,
        // dynamic_cast in classify12 and reinterpret_cast in classify16. None of them depends on a
        // feature.
        return T_CONST_CAST;
    }
    return T_IDENTIFIER;
}

// After «__a» the words part at s[3]: 'l' leads to __alignof__, 't' to __attribute. The form with
// closing underscores, __attribute__, has thirteen characters and gets the same kind from
// classify13.
static inline int classify11(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q' && s[1] == '_' && s[2] == 'I' && s[3] == 'N' && s[4] == 'V' && s[5] == 'O' && s[6] == 'K' && s[7] == 'A' && s[8] == 'B' && s[9] == 'L' && s[10] == 'E') {
        return f.qtMacros ? T_Q_INVOKABLE : T_IDENTIFIER;
    } else if (s[0] == '_') {
        if (s[1] == '_') {
            if (s[2] == 'a') {
                if (s[3] == 'l' && s[4] == 'i' && s[5] == 'g' && s[6] == 'n' && s[7] == 'o' && s[8] == 'f' && s[9] == '_' && s[10] == '_') {
                    return T_ALIGNOF;
                } else if (s[3] == 't' && s[4] == 't' && s[5] == 'r' && s[6] == 'i' && s[7] == 'b' && s[8] == 'u' && s[9] == 't' && s[10] == 'e') {
                    return T___ATTRIBUTE__;
                }
            }
        }
    } else if (s[0] == 's' && s[1] == 't' && s[2] == 'a' && s[3] == 't' && s[4] == 'i' && s[5] == 'c' && s[6] == '_' && s[7] == 'c' && s[8] == 'a' && s[9] == 's' && s[10] == 't') {
        return T_STATIC_CAST;
    }
    return T_IDENTIFIER;
}

// __restrict__ and __volatile__ part at s[2]. Both give T_VOLATILE, as their short forms in
// classify10 do, so a qualifier is read alike with or without the closing underscores.
static inline int classify12(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q' && s[1] == '_' && s[2] == 'I' && s[3] == 'N' && s[4] == 'T' && s[5] == 'E' && s[6] == 'R' && s[7] == 'F' && s[8] == 'A' && s[9] == 'C' && s[10] == 'E' && s[11] == 'S') {
        return f.qtMacros ? T_Q_INTERFACES : T_IDENTIFIER;
    } else if (s[0] == '_' && s[1] == '_' && s[2] == 'r' && s[3] == 'e' && s[4] == 's' && s[5] == 't' && s[6] == 'r' && s[7] == 'i' && s[8] == 'c' && s[9] == 't' && s[10] == '_' && s[11] == '_') {
        return T_VOLATILE;
    } else if (s[0] == '_' && s[1] == '_' && s[2] == 'v' && s[3] == 'o' && s[4] == 'l' && s[5] == 'a' && s[6] == 't' && s[7] == 'i' && s[8] == 'l' && s[9] == 'e' && s[10] == '_' && s[11] == '_') {
        return T_VOLATILE;
    } else if (s[0] == 'd' && s[1] == 'y' && s[2] == 'n' && s[3] == 'a' && s[4] == 'm' && s[5] == 'i' && s[6] == 'c' && s[7] == '_' && s[8] == 'c' && s[9] == 'a' && s[10] == 's' && s[11] == 't') {
        return T_DYNAMIC_CAST;
    } else if (s[0] == 't' && s[1] == 'h' && s[2] == 'r' && s[3] == 'e' && s[4] == 'a' && s[5] == 'd' && s[6] == '_' && s[7] == 'l' && s[8] == 'o' && s[9] == 'c' && s[10] == 'a' && s[11] == 'l') {
        // Needs cxx11, as the word would otherwise take a legal name away from older code.
        return f.cxx11 ? T_THREAD_LOCAL : T_IDENTIFIER;
    }
    return T_IDENTIFIER;
}

static inline int classify13(const char *s, LanguageFeatures f)
{
    if (s[0] == '_' && s[1] == '_' && s[2] == 'a' && s[3] == 't' && s[4] == 't' && s[5] == 'r' && s[6] == 'i' && s[7] == 'b' && s[8] == 'u' && s[9] == 't' && s[10] == 'e' && s[11] == '_' && s[12] == '_') {
        return T___ATTRIBUTE__;
    } else if (s[0] == 's' && s[1] == 't' && s[2] == 'a' && s[3] == 't' && s[4] == 'i' && s[5] == 'c' && s[6] == '_' && s[7] == 'a' && s[8] == 's' && s[9] == 's' && s[10] == 'e' && s[11] == 'r' && s[12] == 't') {
        // With cxx11 off «static_assert(a, b)» starts with an identifier and has the shape of a
        // call, which suits code that brings its own function or macro of that name.
        return f.cxx11 ? T_STATIC_ASSERT : T_IDENTIFIER;
    }
    return T_IDENTIFIER;
}

// Q_PRIVATE_SLOT and Q_PRIVATE_PROPERTY share their first ten characters but not their length, so
// the switch in classify has already separated them before a character is read.
static inline int classify14(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q' && s[1] == '_' && s[2] == 'P' && s[3] == 'R' && s[4] == 'I' && s[5] == 'V' && s[6] == 'A' && s[7] == 'T' && s[8] == 'E' && s[9] == '_' && s[10] == 'S' && s[11] == 'L' && s[12] == 'O' && s[13] == 'T') {
        return f.qtMacros ? T_Q_PRIVATE_SLOT : T_IDENTIFIER;
    }
    return T_IDENTIFIER;
}

// The match must hold for all sixteen characters: «reinterpret_case» passes fifteen of them, fails
// at s[15] and stays an identifier.
static inline int classify16(const char *s, LanguageFeatures f)
{
    if (s[0] == 'r' && s[1] == 'e' && s[2] == 'i' && s[3] == 'n' && s[4] == 't' && s[5] == 'e' && s[6] == 'r' && s[7] == 'p' && s[8] == 'r' && s[9] == 'e' && s[10] == 't' && s[11] == '_' && s[12] == 'c' && s[13] == 'a' && s[14] == 's' && s[15] == 't') {
        return T_REINTERPRET_CAST;
    }
    return T_IDENTIFIER;
}

// Kept apart from T_Q_PROPERTY because the private form takes an extra first argument, the
// expression that leads to the private object, so a reader of the tokens has to tell the two
// apart.
static inline int classify18(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q' && s[1] == '_' && s[2] == 'P' && s[3] == 'R' && s[4] == 'I' && s[5] == 'V' && s[6] == 'A' && s[7] == 'T' && s[8] == 'E' && s[9] == '_' && s[10] == 'P' && s[11] == 'R' && s[12] == 'O' && s[13] == 'P' && s[14] == 'E' && s[15] == 'R' && s[16] == 'T' && s[17] == 'Y') {
        return f.qtMacros ? T_Q_PRIVATE_PROPERTY : T_IDENTIFIER;
    }
    return T_IDENTIFIER;
}

// Not the same kind as Q_INTERFACES in classify12: this macro ties one interface class to an
// identifier string, that one lists the interfaces a class implements.
static inline int classify19(const char *s, LanguageFeatures f)
{
    if (s[0] == 'Q' && s[1] == '_' && s[2] == 'D' && s[3] == 'E' && s[4] == 'C' && s[5] == 'L' && s[6] == 'A' && s[7] == 'R' && s[8] == 'E' && s[9] == '_' && s[10] == 'I' && s[11] == 'N' && s[12] == 'T' && s[13] == 'E' && s[14] == 'R' && s[15] == 'F' && s[16] == 'A' && s[17] == 'C' && s[18] == 'E') {
        return f.qtMacros ? T_Q_DECLARE_INTERFACE : T_IDENTIFIER;
    }
    return T_IDENTIFIER;
}

// The text need not be terminated, but n must be the exact length of the word: for «intx» with n
// given as 3 the answer would be T_INT. The same text can give different kinds for different
// features, so a result holds only for the f it was made with.
int Lexer::classify(const char *s, int n, LanguageFeatures f)
{
    // A new keyword goes into the helper for its length; a length without a helper also needs a
    // case here, or the word would silently stay an identifier.
    switch (n) {
    case 2: return classify2(s, f);
    case 3: return classify3(s, f);
    case 4: return classify4(s, f);
    case 5: return classify5(s, f);
    case 6: return classify6(s, f);
    case 7: return classify7(s, f);
    case 8: return classify8(s, f);
    case 9: return classify9(s, f);
    case 10: return classify10(s, f);
    case 11: return classify11(s, f);
    case 12: return classify12(s, f);
    case 13: return classify13(s, f);
    case 14: return classify14(s, f);
    case 16: return classify16(s, f);
    case 18: return classify18(s, f);
    case 19: return classify19(s, f);
    // Lengths 0, 1, 15 and 17 and anything above 19 end here without a character being read, so a
    // one-letter name such as «i» costs just the switch.
    default: return T_IDENTIFIER;
    }
}

// «or» is the logical operator; the bitwise one is spelled «bitor» and found in classifyOperator5.
// The kinds keep the same distinction, T_OR and T_BITOR.
static inline int classifyOperator2(const char *s)
{
    if (s[0] == 'o' && s[1] == 'r') {
        return T_OR;
    }
    return T_IDENTIFIER;
}

// «and» and «not» are logical, but «xor» is the bitwise ^: C++ has no logical counterpart, and so
// no «bitxor» either.
static inline int classifyOperator3(const char *s)
{
    if (s[0] == 'a' && s[1] == 'n' && s[2] == 'd') {
        return T_AND;
    } else if (s[0] == 'n' && s[1] == 'o' && s[2] == 't') {
        return T_NOT;
    } else if (s[0] == 'x' && s[1] == 'o' && s[2] == 'r') {
        return T_XOR;
    }
    return T_IDENTIFIER;
}

// «compl» is the unary ~. «or_eq» stands for |=, so despite its name it belongs with «bitor» and
// not with «or».
static inline int classifyOperator5(const char *s)
{
    if (s[0] == 'b' && s[1] == 'i' && s[2] == 't' && s[3] == 'o' && s[4] == 'r') {
        return T_BITOR;
    } else if (s[0] == 'c' && s[1] == 'o' && s[2] == 'm' && s[3] == 'p' && s[4] == 'l') {
        return T_COMPL;
    } else if (s[0] == 'o' && s[1] == 'r' && s[2] == '_' && s[3] == 'e' && s[4] == 'q') {
        return T_OR_EQ;
    }
    return T_IDENTIFIER;
}

// «and_eq» and «xor_eq» are &= and ^=, whereas «not_eq» is the comparison != and assigns nothing.
static inline int classifyOperator6(const char *s)
{
    if (s[0] == 'a' && s[1] == 'n' && s[2] == 'd' && s[3] == '_' && s[4] == 'e' && s[5] == 'q') {
        return T_AND_EQ;
    } else if (s[0] == 'b' && s[1] == 'i' && s[2] == 't' && s[3] == 'a' && s[4] == 'n' && s[5] == 'd') {
        return T_BITAND;
    } else if (s[0] == 'n' && s[1] == 'o' && s[2] == 't' && s[3] == '_' && s[4] == 'e' && s[5] == 'q') {
        return T_NOT_EQ;
    } else if (s[0] == 'x' && s[1] == 'o' && s[2] == 'r' && s[3] == '_' && s[4] == 'e' && s[5] == 'q') {
        return T_XOR_EQ;
    }
    return T_IDENTIFIER;
}

// Takes no features: whether these words count as operators is decided by the caller, who asks
// this table or leaves it alone. A miss is T_IDENTIFIER, so the result can serve directly as the
// kind of a plain word. Together the cases hold the eleven word spellings of C++ operators.
int Lexer::classifyOperator(const char *s, int n)
{
    switch (n) {
    case 2: return classifyOperator2(s);
    case 3: return classifyOperator3(s);
    case 5: return classifyOperator5(s);
    case 6: return classifyOperator6(s);
    // No operator word has four letters, so 4 ends here too.
    default: return T_IDENTIFIER;
    }
}

// The text starts after the at sign: for @end the first character compared is 'e'. T_ERROR instead
// of T_IDENTIFIER tells the caller that the word is no at-keyword.
static inline int classifyAt3(const char *s)
{
    if (s[0] == 'e' && s[1] == 'n' && s[2] == 'd') {
        return T_AT_END;
    } else if (s[0] == 't' && s[1] == 'r' && s[2] == 'y') {
        return T_AT_TRY;
    }
    return T_ERROR;
}

// «else» gives T_ERROR here even though it is a C++ keyword of four letters, as this table knows
// nothing of the plain words.
static inline int classifyAt4(const char *s)
{
    if (s[0] == 'd' && s[1] == 'e' && s[2] == 'f' && s[3] == 's') {
        return T_AT_DEFS;
    }
    return T_ERROR;
}

// These kinds are separate from T_CATCH, T_CLASS and T_THROW in classify5. Objective-C++ can have
// both sorts in one source, and @class only declares names ahead, where class can open a
// definition.
static inline int classifyAt5(const char *s)
{
    if (s[0] == 'c') {
        if (s[1] == 'a' && s[2] == 't' && s[3] == 'c' && s[4] == 'h') {
            return T_AT_CATCH;
        } else if (s[1] == 'l' && s[2] == 'a' && s[3] == 's' && s[4] == 's') {
            return T_AT_CLASS;
        }
    } else if (s[0] == 't' && s[1] == 'h' && s[2] == 'r' && s[3] == 'o' && s[4] == 'w') {
        return T_AT_THROW;
    }
    return T_ERROR;
}

// @public sets the access of instance variables and takes no colon, unlike the C++ label, so it
// must not come out as T_PUBLIC.
static inline int classifyAt6(const char *s)
{
    if (s[0] == 'e' && s[1] == 'n' && s[2] == 'c' && s[3] == 'o' && s[4] == 'd' && s[5] == 'e') {
        return T_AT_ENCODE;
    } else if (s[0] == 'p' && s[1] == 'u' && s[2] == 'b' && s[3] == 'l' && s[4] == 'i' && s[5] == 'c') {
        return T_AT_PUBLIC;
    }
    return T_ERROR;
}

// @package and @private part at s[1]. Both are access words for instance variables, together with
// @public in classifyAt6 and @protected in classifyAt9; @package has no C++ counterpart.
static inline int classifyAt7(const char *s)
{
    if (s[0] == 'd' && s[1] == 'y' && s[2] == 'n' && s[3] == 'a' && s[4] == 'm' && s[5] == 'i' && s[6] == 'c') {
        return T_AT_DYNAMIC;
    } else if (s[0] == 'f' && s[1] == 'i' && s[2] == 'n' && s[3] == 'a' && s[4] == 'l' && s[5] == 'l' && s[6] == 'y') {
        return T_AT_FINALLY;
    } else if (s[0] == 'p') {
        if (s[1] == 'a' && s[2] == 'c' && s[3] == 'k' && s[4] == 'a' && s[5] == 'g' && s[6] == 'e') {
            return T_AT_PACKAGE;
        } else if (s[1] == 'r' && s[2] == 'i' && s[3] == 'v' && s[4] == 'a' && s[5] == 't' && s[6] == 'e') {
            return T_AT_PRIVATE;
        }
    }
    return T_ERROR;
}

// For @property and @protocol the beginning «pro» is tested once, and s[3] decides between them,
// 'p' or 't'. «provider» passes the beginning, fails both and drops out to T_ERROR.
static inline int classifyAt8(const char *s)
{
    if (s[0] == 'o' && s[1] == 'p' && s[2] == 't' && s[3] == 'i' && s[4] == 'o' && s[5] == 'n' && s[6] == 'a' && s[7] == 'l') {
        return T_AT_OPTIONAL;
    } else if (s[0] == 'p') {
        if (s[1] == 'r') {
            if (s[2] == 'o') {
                if (s[3] == 'p' && s[4] == 'e' && s[5] == 'r' && s[6] == 't' && s[7] == 'y') {
                    return T_AT_PROPERTY;
                } else if (s[3] == 't' && s[4] == 'o' && s[5] == 'c' && s[6] == 'o' && s[7] == 'l') {
                    return T_AT_PROTOCOL;
                }
            }
        }
    } else if (s[0] == 'r' && s[1] == 'e' && s[2] == 'q' && s[3] == 'u' && s[4] == 'i' && s[5] == 'r' && s[6] == 'e' && s[7] == 'd') {
        return T_AT_REQUIRED;
    } else if (s[0] == 's' && s[1] == 'e' && s[2] == 'l' && s[3] == 'e' && s[4] == 'c' && s[5] == 't' && s[6] == 'o' && s[7] == 'r') {
        return T_AT_SELECTOR;
    }
    return T_ERROR;
}

// «protocols», also nine letters long, agrees with «protected» up to s[3] and fails at s[4], where
// it has 'o' instead of 'e'. The word @protocol itself is ruled out earlier, by its length.
static inline int classifyAt9(const char *s)
{
    if (s[0] == 'i' && s[1] == 'n' && s[2] == 't' && s[3] == 'e' && s[4] == 'r' && s[5] == 'f' && s[6] == 'a' && s[7] == 'c' && s[8] == 'e') {
        return T_AT_INTERFACE;
    } else if (s[0] == 'p' && s[1] == 'r' && s[2] == 'o' && s[3] == 't' && s[4] == 'e' && s[5] == 'c' && s[6] == 't' && s[7] == 'e' && s[8] == 'd') {
        return T_AT_PROTECTED;
    }
    return T_ERROR;
}

// @synthesize asks for the accessors of a property to be generated, while @dynamic in classifyAt7
// says that they are provided in another way; a change to one usually concerns the other, although
// their lengths keep them apart.
static inline int classifyAt10(const char *s)
{
    if (s[0] == 's' && s[1] == 'y' && s[2] == 'n' && s[3] == 't' && s[4] == 'h' && s[5] == 'e' && s[6] == 's' && s[7] == 'i' && s[8] == 'z' && s[9] == 'e') {
        return T_AT_SYNTHESIZE;
    }
    return T_ERROR;
}

static inline int classifyAt11(const char *s)
{
    if (s[0] == 'n' && s[1] == 'o' && s[2] == 't' && s[3] == '_' && s[4] == 'k' && s[5] == 'e' && s[6] == 'y' && s[7] == 'w' && s[8] == 'o' && s[9] == 'r' && s[10] == 'd') {
        return T_AT_NOT_KEYWORD;
    }
    return T_ERROR;
}

// The spelling has to be exact: «synchronised» agrees up to s[8], fails at s[9] and gives T_ERROR.
static inline int classifyAt12(const char *s)
{
    if (s[0] == 's' && s[1] == 'y' && s[2] == 'n' && s[3] == 'c' && s[4] == 'h' && s[5] == 'r' && s[6] == 'o' && s[7] == 'n' && s[8] == 'i' && s[9] == 'z' && s[10] == 'e' && s[11] == 'd') {
        return T_AT_SYNCHRONIZED;
    }
    return T_ERROR;
}

// Like @interface in classifyAt9, this word opens a block that runs to @end, the word matched in
// classifyAt3.
static inline int classifyAt14(const char *s)
{
    if (s[0] == 'i' && s[1] == 'm' && s[2] == 'p' && s[3] == 'l' && s[4] == 'e' && s[5] == 'm' && s[6] == 'e' && s[7] == 'n' && s[8] == 't' && s[9] == 'a' && s[10] == 't' && s[11] == 'i' && s[12] == 'o' && s[13] == 'n') {
        return T_AT_IMPLEMENTATION;
    }
    return T_ERROR;
}

static inline int classifyAt19(const char *s)
{
    if (s[0] == 'c' && s[1] == 'o' && s[2] == 'm' && s[3] == 'p' && s[4] == 'a' && s[5] == 't' && s[6] == 'i' && s[7] == 'b' && s[8] == 'i' && s[9] == 'l' && s[10] == 'i' && s[11] == 't' && s[12] == 'y' && s[13] == '_' && s[14] == 'a' && s[15] == 'l' && s[16] == 'i' && s[17] == 'a' && s[18] == 's') {
        return T_AT_COMPATIBILITY_ALIAS;
    }
    return T_ERROR;
}

// The length counts the word without the at sign, so @end is asked with n = 3. Passing the sign
// along would make n 4, and classifyAt4 would answer T_ERROR. With no features to look at, the
// function leaves it to the caller to know that Objective-C is being read.
int Lexer::classifyObjCAtKeyword(const char *s, int n)
{
    switch (n) {
    case 3: return classifyAt3(s);
    case 4: return classifyAt4(s);
    case 5: return classifyAt5(s);
    case 6: return classifyAt6(s);
    case 7: return classifyAt7(s);
    case 8: return classifyAt8(s);
    case 9: return classifyAt9(s);
    case 10: return classifyAt10(s);
    case 11: return classifyAt11(s);
    case 12: return classifyAt12(s);
    case 14: return classifyAt14(s);
    case 19: return classifyAt19(s);
    // Words of 13 or of 15 to 18 characters, and those shorter than 3 or longer than 19, are
    // refused by length alone.
    default: return T_ERROR;
    }
}

// «in» is a common name in C++ code, so classify leaves it as T_IDENTIFIER; this table serves the
// places where the word has its Objective-C meaning.
static inline int classifyObjCQualifier2(const char *s)
{
    if (s[0] == 'i' && s[1] == 'n') {
        return ObjCQualifierIn;
    }
    return ObjCQualifierNone;
}

// The three direction words are spread by length: «in» has two letters, «out» three, and «inout»
// is in classifyObjCQualifier5.
static inline int classifyObjCQualifier3(const char *s)
{
    if (s[0] == 'o' && s[1] == 'u' && s[2] == 't') {
        return ObjCQualifierOut;
    }
    return ObjCQualifierNone;
}

// A property attribute, beside assign and retain in classifyObjCQualifier6. It is distinct from
// bycopy, which describes how an argument is passed.
static inline int classifyObjCQualifier4(const char *s)
{
    if (s[0] == 'c' && s[1] == 'o' && s[2] == 'p' && s[3] == 'y') {
        return ObjCQualifierCopy;
    }
    return ObjCQualifierNone;
}

// byref is the opposite of bycopy in classifyObjCQualifier6; like inout it describes how an
// argument travels to an object that may be remote.
static inline int classifyObjCQualifier5(const char *s)
{
    if (s[0] == 'b' && s[1] == 'y' && s[2] == 'r' && s[3] == 'e' && s[4] == 'f') {
        return ObjCQualifierByRef;
    } else if (s[0] == 'i' && s[1] == 'n' && s[2] == 'o' && s[3] == 'u' && s[4] == 't') {
        return ObjCQualifierInOut;
    }
    return ObjCQualifierNone;
}

// Two families meet at this length: assign, getter, retain and setter are property attributes,
// while bycopy and oneway belong to method types. The result does not say which family a word is
// from, so the caller has to accept only the codes that fit its place.
static inline int classifyObjCQualifier6(const char *s)
{
    if (s[0] == 'a' && s[1] == 's' && s[2] == 's' && s[3] == 'i' && s[4] == 'g' && s[5] == 'n') {
        return ObjCQualifierAssign;
    } else if (s[0] == 'b' && s[1] == 'y' && s[2] == 'c' && s[3] == 'o' && s[4] == 'p' && s[5] == 'y') {
        return ObjCQualifierByCopy;
    } else if (s[0] == 'g' && s[1] == 'e' && s[2] == 't' && s[3] == 't' && s[4] == 'e' && s[5] == 'r') {
        // Only the word is matched: for «getter=isOn» n is 6, and the equals sign and method name
        // are left to the caller.
        return ObjCQualifierGetter;
    } else if (s[0] == 'o' && s[1] == 'n' && s[2] == 'e' && s[3] == 'w' && s[4] == 'a' && s[5] == 'y') {
        return ObjCQualifierOneWay;
    } else if (s[0] == 'r' && s[1] == 'e' && s[2] == 't' && s[3] == 'a' && s[4] == 'i' && s[5] == 'n') {
        return ObjCQualifierRetain;
    } else if (s[0] == 's' && s[1] == 'e' && s[2] == 't' && s[3] == 't' && s[4] == 'e' && s[5] == 'r') {
        return ObjCQualifierSetter;
    }
    return ObjCQualifierNone;
}

// Opposite of readwrite in classifyObjCQualifier9. The helpers see one word at a time, so whether
// a property was given both can only be noticed by the caller.
static inline int classifyObjCQualifier8(const char *s)
{
    if (s[0] == 'r' && s[1] == 'e' && s[2] == 'a' && s[3] == 'd' && s[4] == 'o' && s[5] == 'n' && s[6] == 'l' && s[7] == 'y') {
        return ObjCQualifierReadOnly;
    }
    return ObjCQualifierNone;
}

// Both words are property attributes and differ from s[0] on, so the second comparison starts
// afresh when the first fails.
static inline int classifyObjCQualifier9(const char *s)
{
    if (s[0] == 'n' && s[1] == 'o' && s[2] == 'n' && s[3] == 'a' && s[4] == 't' && s[5] == 'o' && s[6] == 'm' && s[7] == 'i' && s[8] == 'c') {
        return ObjCQualifierNonAtomic;
    } else if (s[0] == 'r' && s[1] == 'e' && s[2] == 'a' && s[3] == 'd' && s[4] == 'w' && s[5] == 'r' && s[6] == 'i' && s[7] == 't' && s[8] == 'e') {
        return ObjCQualifierReadWrite;
    }
    return ObjCQualifierNone;
}

// Answers with a qualifier code and not a token kind, so the result must not be mixed with that of
// classify. For classify the same words are T_IDENTIFIER, which is why they can name variables
// elsewhere; ObjCQualifierNone means that the word has no special meaning here either.
int classifyObjCTypeQualifier(const char *s, int n)
{
    switch (n) {
    case 2: return classifyObjCQualifier2(s);
    case 3: return classifyObjCQualifier3(s);
    case 4: return classifyObjCQualifier4(s);
    case 5: return classifyObjCQualifier5(s);
    case 6: return classifyObjCQualifier6(s);
    case 8: return classifyObjCQualifier8(s);
    case 9: return classifyObjCQualifier9(s);
    // No qualifier has seven letters, so 7 is refused here along with lengths below 2 and above 9.
    default: return ObjCQualifierNone;
    }
}

// The attributes are compared in upper case: «read» gives QtPropertyNoAttribute. They mean
// something only within a property declaration, so classify has no entry for them and they remain
// names elsewhere.
static inline int classifyQtAttribute4(const char *s)
{
    if (s[0] == 'R' && s[1] == 'E' && s[2] == 'A' && s[3] == 'D') {
        return QtPropertyRead;
    } else if (s[0] == 'U' && s[1] == 'S' && s[2] == 'E' && s[3] == 'R') {
        return QtPropertyUser;
    }
    return QtPropertyNoAttribute;
}

// FINAL is the property attribute and has no link with the C++ word «final». In a declaration it
// stands alone, while RESET and WRITE are each followed by a function name, which is not looked at
// here.
static inline int classifyQtAttribute5(const char *s)
{
    if (s[0] == 'F' && s[1] == 'I' && s[2] == 'N' && s[3] == 'A' && s[4] == 'L') {
        return QtPropertyFinal;
    } else if (s[0] == 'R' && s[1] == 'E' && s[2] == 'S' && s[3] == 'E' && s[4] == 'T') {
        return QtPropertyReset;
    } else if (s[0] == 'W' && s[1] == 'R' && s[2] == 'I' && s[3] == 'T' && s[4] == 'E') {
        return QtPropertyWrite;
    }
    return QtPropertyNoAttribute;
}

// What follows these words differs: MEMBER takes a variable, NOTIFY a signal and STORED a truth
// value or a function that gives one. Separate codes let the caller choose how to read on.
static inline int classifyQtAttribute6(const char *s)
{
    if (s[0] == 'M' && s[1] == 'E' && s[2] == 'M' && s[3] == 'B' && s[4] == 'E' && s[5] == 'R') {
        return QtPropertyMember;
    } else if (s[0] == 'N' && s[1] == 'O' && s[2] == 'T' && s[3] == 'I' && s[4] == 'F' && s[5] == 'Y') {
        return QtPropertyNotify;
    } else if (s[0] == 'S' && s[1] == 'T' && s[2] == 'O' && s[3] == 'R' && s[4] == 'E' && s[5] == 'D') {
        return QtPropertyStored;
    }
    return QtPropertyNoAttribute;
}

// CONSTANT stands alone, whereas REVISION is followed by a number.
static inline int classifyQtAttribute8(const char *s)
{
    if (s[0] == 'C' && s[1] == 'O' && s[2] == 'N' && s[3] == 'S' && s[4] == 'T' && s[5] == 'A' && s[6] == 'N' && s[7] == 'T') {
        return QtPropertyConstant;
    } else if (s[0] == 'R' && s[1] == 'E' && s[2] == 'V' && s[3] == 'I' && s[4] == 'S' && s[5] == 'I' && s[6] == 'O' && s[7] == 'N') {
        return QtPropertyRevision;
    }
    return QtPropertyNoAttribute;
}

// Both words take a value: in «SCRIPTABLE false» only the first word is to be passed, with n = 10.
static inline int classifyQtAttribute10(const char *s)
{
    if (s[0] == 'D' && s[1] == 'E' && s[2] == 'S' && s[3] == 'I' && s[4] == 'G' && s[5] == 'N' && s[6] == 'A' && s[7] == 'B' && s[8] == 'L' && s[9] == 'E') {
        return QtPropertyDesignable;
    } else if (s[0] == 'S' && s[1] == 'C' && s[2] == 'R' && s[3] == 'I' && s[4] == 'P' && s[5] == 'T' && s[6] == 'A' && s[7] == 'B' && s[8] == 'L' && s[9] == 'E') {
        return QtPropertyScriptable;
    }
    return QtPropertyNoAttribute;
}

// For «WRITE setName» the caller passes the first word with n = 5; classifyQtAttribute5 fails on
// 'F' and 'R' at s[0], matches its third comparison and gives QtPropertyWrite. The codes are a
// numbering apart from the token kinds.
int classifyQtPropertyAttribute(const char *s, int n)
{
    switch (n) {
    case 4: return classifyQtAttribute4(s);
    case 5: return classifyQtAttribute5(s);
    case 6: return classifyQtAttribute6(s);
    case 8: return classifyQtAttribute8(s);
    case 10: return classifyQtAttribute10(s);
    // Lengths 7 and 9 have no case: a word like «DEFAULT» ends here unread and counts as no
    // attribute.
    default: return QtPropertyNoAttribute;
    }
}

} // namespace CPlusPlus
