#pragma once

#include "token.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {

class BackwardsScanner;

// Finds the expression that ends at a cursor (what completion, tool tips and
// the debugger's evaluation look at) and the call the cursor is inside of,
// from the tokens before the cursor alone.
class ExpressionUnderCursor
{
public:
    explicit ExpressionUnderCursor(LanguageFeatures languageFeatures);

    // The expression ending at the cursor, or an empty string.
    QString operator()(const QTextCursor &cursor);
    // The document position of the "(" of the innermost call still open
    // before the cursor, or -1.
    int startOfFunctionCall(const QTextCursor &cursor) const;

    // The scanner that expressions are found with: the earlier lines it
    // fetches are bounded by their size, so a long call is seen whole.
    static BackwardsScanner scanner(const QTextCursor &cursor, LanguageFeatures languageFeatures);

private:
    int startOfExpression(const BackwardsScanner &tk, int index);
    int step(const BackwardsScanner &tk, int index, bool *again);
    int startOfLambdaCall(const BackwardsScanner &tk, int lbraceIndex) const;

    bool m_jumpedComma = false;
    LanguageFeatures m_languageFeatures;
};

} // namespace CPlusPlus
