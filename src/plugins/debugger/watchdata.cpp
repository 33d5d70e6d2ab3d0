#include "watchdata.h"

namespace Debugger::Internal {

bool WatchData::isAncestorIName(const QByteArray &) const { return false; }
bool WatchData::isVirtualTablePointer() const { return false; }
QByteArray WatchData::addressAsHex() const { return {}; }
void WatchData::assignType(const QByteArray &, bool) {}
void WatchData::assignValue(const QString &) {}
void WatchData::assignAddress(quint64) {}
void WatchData::takeValueFrom(const GdbMi &) {}
QString WatchData::toolTipHtml() const { return {}; }
QString WatchData::shadowedDisplayName(const QString &name, int) { return name; }

bool isPointerTypeName(const QByteArray &) { return false; }
bool isCharPointerTypeName(const QByteArray &) { return false; }
bool isFloatingTypeName(const QByteArray &) { return false; }
bool isIntegralTypeName(const QByteArray &) { return false; }
bool isNumericTypeName(const QByteArray &) { return false; }
ChildKind guessChildKind(const QByteArray &) { return ChildKind::MayHaveSome; }

void parseItemRecord(const WatchData &, const GdbMi &, const ItemHandler &, const ChildHandler &,
                     const ArrayDecoder &)
{
}

} // namespace Debugger::Internal
