#include "debuggerprotocol.h"

#include <QDate>
#include <QTime>

namespace Debugger {
namespace Internal {

QString decodeData(const QByteArray &, int) { return {}; }
DebuggerEncoding encodingFromName(const QByteArray &) { return RawBytes; }
QString quoteUnprintable(const QByteArray &) { return {}; }
void splitDateTime(qint64, int, QDate *, QTime *) {}
void parseDebuggerVersion(const QString &, int *, int *, bool *, bool *) {}

} // namespace Internal
} // namespace Debugger
