#pragma once

#include "startup.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <vector>

namespace TestLib {

// Runs the whole start-up as `program arguments...` would, in this process.
inline int runVortaneWith(const QByteArray &program, const QStringList &arguments,
                          const std::function<void()> &aboutToRunEventLoop = {})
{
    std::vector<QByteArray> storage{program};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return runVortane(int(storage.size()), argv.data(), aboutToRunEventLoop);
}

} // namespace TestLib
