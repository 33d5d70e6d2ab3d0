#pragma once

#include <QByteArray>
#include <QString>

namespace Debugger::Internal {

// The expression without obvious side effects (assignments, increments,
// decrements); empty when it cannot be made harmless.
QString stripObviousSideEffects(const QString &expression);

// An address as the views show it, "0x" and hex digits; empty for 0.
QString formatAddress(quint64 address);

// The plain C++ expression to evaluate for what the user pointed at.
QString simplifyCppExpression(const QString &expression);

// Library functions a step passes through, or steps out of.
bool isFunctionToSkip(const QString &function, const QString &fileName);
bool isFunctionToLeave(const QString &function, const QString &fileName);

// Single quotes around each part of a type name that holds "::" or a
// template argument list, so that gdb reads it as one name.
QByteArray quoteTypeForGdb(const QByteArray &type);
QByteArray stripPointerSuffix(const QByteArray &type);

// "0x" and the hex digits in groups of four: 0x0040:1000.
QString formatAddressForToolTip(quint64 address);

bool containsIdentifierChar(const QString &text);
bool containsSideEffectOperator(const QString &text);
bool isCppKeyword(const QString &text);

// An expression that evaluates without changing the debuggee, or empty.
QString dropObviousSideEffects(const QString &expression);
// The first identifier of the text, cleaned as above.
QString firstIdentifierExpression(const QString &text);

} // namespace Debugger::Internal
