// Quoting and splitting of command lines: a list of arguments (the input's
// zero-separated UTF-8 texts) joined by one rule set and split again by the
// same rules must come back as it was. The first byte chooses the rules.

#include "fuzzapplication.h"

#include <utils/orbprocess.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Utils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    const OsType os = data[0] & 1 ? OsTypeWindows : OsTypeLinux;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QStringList args;
    for (const QByteArray &piece : bytes.split('\0'))
        args.append(QString::fromUtf8(piece));
    // cmd.exe expands %name% even inside quotes: no quoting can protect it.
    if (os == OsTypeWindows && args.join(QString()).contains(QLatin1Char('%')))
        return 0;

    const QString joined = OrbProcess::joinArgs(args, os);
    OrbProcess::ArgumentError err = OrbProcess::QuotingError;
    const QStringList split = OrbProcess::splitArguments(joined, os, true, &err);
    if (err != OrbProcess::NoArgumentError || split != args) {
        std::fprintf(stderr, "round trip failed (%s rules, error %d)\njoined: %s\n",
                     os == OsTypeWindows ? "Windows" : "Unix", int(err), joined.toUtf8().constData());
        std::abort();
    }
    return 0;
}
