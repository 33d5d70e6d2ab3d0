// The external tool reader on any document, in every language ranking.

#include "fuzzapplication.h"

#include <core/externaltool.h>

#include <QByteArray>

#include <cstdint>

using Core::Internal::ExternalTool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray xml(reinterpret_cast<const char *>(data), int(size));
    for (const char *locale : {"", "de_DE.UTF-8"}) {
        QString error;
        delete ExternalTool::fromXml(xml, &error, QString::fromLatin1(locale));
    }
    return 0;
}
