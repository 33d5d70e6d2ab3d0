#pragma once

#include <QString>

namespace Debugger::Internal {

// The expression without obvious side effects (assignments, increments,
// decrements); empty when it cannot be made harmless.
QString stripObviousSideEffects(const QString &expression);

// An address as the views show it, "0x" and hex digits; empty for 0.
QString formatAddress(quint64 address);

// The plain C++ expression to evaluate for what the user pointed at.
QString simplifyCppExpression(const QString &expression);

} // namespace Debugger::Internal
