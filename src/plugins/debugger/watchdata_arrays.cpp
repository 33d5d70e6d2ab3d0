#include "watchdata.h"

namespace Debugger::Internal {

void decodeArrayData(const std::function<void(const WatchData &)> &, const WatchData &,
                     const QByteArray &, int)
{
}

void readNumericVector(QVector<double> *, const QByteArray &, DebuggerEncoding) {}

} // namespace Debugger::Internal
