/*
 * Renders a call's candidate functions as rich-text signatures and finds the argument being typed.
 * The two tasks meet in m_currentArgument. activeArgument stores the index there and text reads
 * it, so the bold part follows the typing only if activeArgument runs first.
 */
#include "cppfunctionhintmodel.h"

#include <cplusplus/overview.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>

using namespace CPlusPlus;

namespace CppTools::Internal {

CppFunctionHintModel::CppFunctionHintModel(const QVector<Function *> &functions,
                                           const TypeOfExpression::Ptr &typeOfExpression)
    : m_functions(functions)
    , m_typeOfExpression(typeOfExpression)
{
}

CppFunctionHintModel::~CppFunctionHintModel() = default;

void CppFunctionHintModel::reset()
{
}

int CppFunctionHintModel::size() const
{
    return m_functions.size();
}

QString CppFunctionHintModel::text(int index) const
{
    if (index < 0 || index >= m_functions.size())
        return QString();
    Function *function = m_functions.at(index);
    Overview overview;
    overview.printArgumentNames = true;
    overview.printReturnTypes = true;
    // Counted from one: index 2 is passed as 3, and the initial -1 as 0.
    overview.highlightedArgument = m_currentArgument + 1;
    const QString prettyMethod = overview.prettyType(function->type(), function->name());
    const int begin = overview.highlightStart;
    const int end = overview.highlightEnd;
    // Each piece is escaped on its own, since begin and end count characters of the unescaped
    // text.
    return prettyMethod.left(begin).toHtmlEscaped() + QLatin1String("<b>")
        + prettyMethod.mid(begin, end - begin).toHtmlEscaped() + QLatin1String("</b>")
        + prettyMethod.mid(end).toHtmlEscaped();
}

// Counts the commas outside nested parentheses: "a, f(b, c), d" gives 2, as the comma inside f's
// call is at depth 1.
int CppFunctionHintModel::activeArgument(const QString &prefix) const
{
    int argument = 0;
    int depth = 0;
    SimpleLexer tokenize;
    const Tokens tokens = tokenize(prefix);
    for (const Token &token : tokens) {
        if (token.kind == T_LPAREN)
            ++depth;
        else if (token.kind == T_RPAREN)
            --depth;
        else if (depth == 0 && token.kind == T_COMMA)
            ++argument;
    }
    // The call's own parenthesis is closed; m_currentArgument keeps its last value.
    if (depth < 0)
        return -1;
    m_currentArgument = argument;
    return argument;
}

} // namespace CppTools::Internal
