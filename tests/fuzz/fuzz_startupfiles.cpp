// The command-line arguments sorted at start-up: the input's zero-separated
// UTF-8 texts (empty ones left out: a suffix joined to one would look like
// an argument of its own), with the session "work" chosen before when the
// first byte is odd. Nothing may be added, and a "+line" or ":line" argument
// after the first must have joined the one before it.

#include "fuzzapplication.h"

#include <projectexplorer/sessionrestore.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 1 << 12)
        return 0;
    FuzzSupport::ensureApplication();
    QString session = data[0] & 1 ? QStringLiteral("work") : QString();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QStringList arguments;
    for (const QByteArray &piece : bytes.split('\0')) {
        if (!piece.isEmpty())
            arguments.append(QString::fromUtf8(piece));
    }

    const QStringList files = ProjectExplorer::Internal::startupFiles(
            arguments, &session, {QStringLiteral("default"), QStringLiteral("work")},
            {QStringLiteral("*.testproj")});
    if (files.size() > arguments.size())
        std::abort();
    for (int i = 1; i < files.size(); ++i) {
        if (files.at(i).startsWith(QLatin1Char('+')) || files.at(i).startsWith(QLatin1Char(':'))) {
            std::fprintf(stderr, "line suffix left alone: %s\n", files.at(i).toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
