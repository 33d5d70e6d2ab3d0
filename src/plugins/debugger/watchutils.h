#pragma once

#include <QString>

namespace Debugger::Internal {

// The expression without obvious side effects (assignments, increments,
// decrements); empty when it cannot be made harmless.
QString stripObviousSideEffects(const QString &expression);

// The plain C++ expression to evaluate for what the user pointed at.
QString simplifyCppExpression(const QString &expression);

} // namespace Debugger::Internal
