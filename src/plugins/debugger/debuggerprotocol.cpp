#include "debuggerprotocol.h"

namespace Debugger {
namespace Internal {

const GdbMi &GdbMi::operator[](const char *) const { static const GdbMi empty; return empty; }
quint64 GdbMi::toAddress() const { return 0; }
void GdbMi::parseText(const QByteArray &) {}
void GdbMi::parseTextAsTuple(const QByteArray &) {}
QByteArray GdbMi::parseCString(const char *&, const char *) { return {}; }
void GdbMi::parseValue(const char *&, const char *) {}
void GdbMi::parseResultOrValue(const char *&, const char *) {}
void GdbMi::parseTuple(const char *&, const char *) {}
void GdbMi::parseList(const char *&, const char *) {}
QByteArray GdbMi::toString(bool, int) const { return {}; }
QByteArray GdbMi::escapeBytes(const QByteArray &) { return {}; }
void GdbMi::dumpChildren(QByteArray *, bool, int) const {}
QByteArray resultClassName(int) { return "unknown"; }
ResultClass resultClassFromName(const QByteArray &) { return ResultUnknown; }
void DebuggerCommand::arg(const char *, int) {}
void DebuggerCommand::arg(const char *, qint64) {}
void DebuggerCommand::arg(const char *, quint64) {}
void DebuggerCommand::arg(const char *, bool) {}
void DebuggerCommand::arg(const char *, const QString &) {}
void DebuggerCommand::arg(const char *, const QByteArray &) {}
void DebuggerCommand::arg(const char *, const char *) {}
void DebuggerCommand::arg(const char *, const QJsonValue &) {}
QByteArray DebuggerCommand::argsToPython() const { return "{}"; }
QByteArray DebuggerCommand::argsToString() const { return {}; }
void DebuggerCommand::addToJsonObject(const char *, const QJsonValue &) {}
QByteArray quoteCommandArgument(const QByteArray &a) { return a; }
QByteArray frameCommand(const DebuggerCommand &, int, DebuggerSyntax, const QByteArray &) { return {}; }
QByteArray DebuggerResponse::toString() const { return {}; }

} // namespace Internal
} // namespace Debugger
