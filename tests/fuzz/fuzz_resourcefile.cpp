// A resource collection file read from any bytes: no crash, no endless loop,
// and what it writes reads back to the same entries. An absolute path is
// kept as written ("/a/./b") but comes back relative and so cleaned: paths
// are compared as the files they name.

#include "fuzzapplication.h"

#include <resourceeditor/qrceditor/resourcefile.h>

#include <QDir>

#include <cstdint>
#include <cstdlib>

using ResourceEditor::Internal::ResourceFile;

static QStringList entries(const ResourceFile &file)
{
    QStringList lines;
    for (int i = 0; i < file.prefixCount(); ++i) {
        lines << file.prefix(i) + QLatin1Char('|') + file.lang(i);
        for (int j = 0; j < file.fileCount(i); ++j)
            lines << QDir::cleanPath(file.file(i, j)) + QLatin1Char('|') + file.alias(i, j);
    }
    return lines;
}

// Input: the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("r.qrc", data, size);
    ResourceFile file(path);
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return 0;
    const QStringList before = entries(file);
    if (!file.save())
        std::abort();
    ResourceFile again(path);
    if (again.load() != Core::IDocument::OpenResult::Opened || entries(again) != before)
        std::abort();
    return 0;
}
