#pragma once

#include <QtGlobal>

#include <cstdio>

namespace TestLib {

// One line of a benchmark's figures against its limit.
inline void reportTime(const char *what, qint64 ms, qint64 limitMs)
{
    std::printf("%-60s %6lld ms  (limit %lld ms)%s\n", what, static_cast<long long>(ms),
                static_cast<long long>(limitMs), ms < limitMs ? "" : "  TOO SLOW");
}

} // namespace TestLib
