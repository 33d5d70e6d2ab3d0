#pragma once

// A watch item as an engine's reply would give it, for tests that fill a
// watch handler themselves.

#include <debugger/watchitem.h>

namespace TestLib {

inline Debugger::Internal::WatchItem *makeWatchItem(const QByteArray &iname,
                                                    const QString &value = QString(),
                                                    const QByteArray &type = "int")
{
    Debugger::Internal::WatchData data;
    data.iname = iname;
    data.name = QString::fromLatin1(iname.mid(iname.lastIndexOf('.') + 1));
    data.value = value;
    data.type = type;
    data.state = 0;
    return new Debugger::Internal::WatchItem(data);
}

} // namespace TestLib
