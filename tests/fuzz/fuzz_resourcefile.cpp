// A resource collection file read from any bytes: no crash, no endless loop,
// and what it writes reads back to the same entries. An absolute path is
// kept as written ("/a/./b") but comes back relative and so cleaned: paths
// are compared as the files they name. A hostile input (hostileinput.h) puts
// its file in the resource file's place: it is refused, never waited on.

#include "fuzzapplication.h"
#include "hostileinput.h"

#include <resourceeditor/qrceditor/resourcefile.h>

#include <QDir>
#include <QTemporaryDir>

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

static void loadHostile(TestLib::HostileFile kind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String("r.qrc"));
    TestLib::HostileFileMaker maker(kind, path, ResourceFile::maxFileSize + (4 << 20));
    if (!maker.ok())
        std::abort();
    ResourceFile file(path);
    if (file.load() == Core::IDocument::OpenResult::Opened)
        std::abort();
    // A growing file read before it passed the limit is no XML.
    if (kind != TestLib::HostileFile::Growing
        && file.errorMessage() != FuzzSupport::hostileRefusal(kind, path, ResourceFile::maxFileSize))
        std::abort();
}

// Input: the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    TestLib::HostileFile kind;
    if (FuzzSupport::isHostileInput(data, size, &kind)) {
        loadHostile(kind);
        return 0;
    }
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
