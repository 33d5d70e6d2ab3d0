#include "cppcompletionassistprovider.h"

namespace CppTools {

CppCompletionAssistProvider::CppCompletionAssistProvider(QObject *parent)
    : TextEditor::CompletionAssistProvider(parent)
{
}

int CppCompletionAssistProvider::activationLength(const QChar &ch, const QChar &ch2,
                                                  const QChar &ch3, unsigned *kind,
                                                  bool wantFunctionCall,
                                                  bool wantQt5SignalSlots)
{
    int length = 0;
    unsigned k = CPlusPlus::T_EOF_SYMBOL;
    const auto found = [&](unsigned operatorKind, int operatorLength) {
        k = operatorKind;
        length = operatorLength;
    };
    switch (ch.toLatin1()) {
    case '.':
        if (ch2 != QLatin1Char('.'))
            found(CPlusPlus::T_DOT, 1);
        break;
    case ',':
        found(CPlusPlus::T_COMMA, 1);
        break;
    case '(':
        if (wantFunctionCall)
            found(CPlusPlus::T_LPAREN, 1);
        break;
    case ':':
        if (ch2 == QLatin1Char(':') && ch3 != QLatin1Char(':'))
            found(CPlusPlus::T_COLON_COLON, 2);
        break;
    case '>':
        if (ch2 == QLatin1Char('-'))
            found(CPlusPlus::T_ARROW, 2);
        break;
    case '*':
        if (ch2 == QLatin1Char('.'))
            found(CPlusPlus::T_DOT_STAR, 2);
        else if (ch2 == QLatin1Char('>') && ch3 == QLatin1Char('-'))
            found(CPlusPlus::T_ARROW_STAR, 3);
        break;
    case '\\':
    case '@':
        // A missing character before it counts as blank.
        if (ch2.isNull() || ch2.isSpace())
            found(CPlusPlus::T_DOXY_COMMENT, 1);
        break;
    case '<':
        found(CPlusPlus::T_ANGLE_STRING_LITERAL, 1);
        break;
    case '"':
        found(CPlusPlus::T_STRING_LITERAL, 1);
        break;
    case '/':
        found(CPlusPlus::T_SLASH, 1);
        break;
    case '#':
        found(CPlusPlus::T_POUND, 1);
        break;
    case '&':
        if (wantQt5SignalSlots)
            found(CPlusPlus::T_AMPER, 1);
        break;
    default:
        break;
    }
    if (kind)
        *kind = k;
    return length;
}

} // namespace CppTools
