// The remote-server engine's channel for gdb's target commands. A channel
// with a known prefix or without a colon stays as it is; any other gets
// "tcp:" and, when it is a bare IPv6 address with a port, brackets around
// everything before its last colon. Taking those away again must give the
// input back, and nothing may crash.

#include <debugger/gdb/gdbremoteserverengine.h>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray channel(reinterpret_cast<const char *>(data), int(size));
    const QByteArray result = GdbRemoteServerEngine::normalizedChannel(channel);

    const bool kept = channel.startsWith("tcp:") || channel.startsWith("udp:")
                      || channel.startsWith("file:") || channel.startsWith('|')
                      || !channel.contains(':');
    if (kept) {
        if (result != channel)
            std::abort();
        return 0;
    }
    if (!result.startsWith("tcp:"))
        std::abort();
    QByteArray rest = result.mid(4);
    if (!channel.startsWith('[') && channel.count(':') >= 2) {
        // '[' in front, ']' where the last colon was, the colon after it.
        const int close = channel.lastIndexOf(':') + 1;
        if (!rest.startsWith('[') || rest.size() != channel.size() + 2 || rest.at(close) != ']')
            std::abort();
        rest.remove(close, 1);
        rest.remove(0, 1);
    }
    if (rest != channel)
        std::abort();
    return 0;
}
