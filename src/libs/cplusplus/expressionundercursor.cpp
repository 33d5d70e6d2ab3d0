#include "expressionundercursor.h"

#include "backwardsscanner.h"

namespace CPlusPlus {

ExpressionUnderCursor::ExpressionUnderCursor(LanguageFeatures languageFeatures)
    : m_languageFeatures(languageFeatures)
{
}

QString ExpressionUnderCursor::operator()(const QTextCursor &cursor)
{
    Q_UNUSED(cursor)
    m_jumpedComma = false;
    return QString();
}

int ExpressionUnderCursor::startOfFunctionCall(const QTextCursor &cursor) const
{
    Q_UNUSED(cursor)
    return -1;
}

int ExpressionUnderCursor::startOfExpression(BackwardsScanner &tk, int index)
{
    return startOfExpression_helper(tk, index);
}

int ExpressionUnderCursor::startOfExpression_helper(BackwardsScanner &tk, int index)
{
    Q_UNUSED(tk)
    return index;
}

} // namespace CPlusPlus
