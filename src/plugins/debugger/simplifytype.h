#pragma once

#include <QRegExp>
#include <QString>

namespace Debugger::Internal {

// The short spelling of a type as a user writes it: std::vector<int> for the
// full standard-library spelling with its allocator, std::string for a
// basic_string, inline library namespaces dropped.
QString simplifyType(const QString &type);

// Matches basic_string<C, std::char_traits<C>, std::allocator<C> >.
QRegExp stdStringRegExp(const QString &charType);

} // namespace Debugger::Internal
