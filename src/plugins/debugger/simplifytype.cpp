#include "simplifytype.h"

namespace Debugger::Internal {

QString simplifyType(const QString &type) { return type; }
QRegExp stdStringRegExp(const QString &) { return QRegExp(); }

} // namespace Debugger::Internal
