// What a resource collection file lists, over any text: no crash, no
// endless loop, and every listed path clean, absolute and listed once.

#include "fuzzapplication.h"

#include <resourceeditor/resourcetoplevelnode.h>

#include <QDir>
#include <QSet>

#include <cstdint>
#include <cstdlib>

// Input: the collection's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    const QByteArray contents(reinterpret_cast<const char *>(data), int(size));
    const QStringList files = ResourceEditor::ResourceTopLevelNode::listedFiles(contents, "/r");
    QSet<QString> seen;
    for (const QString &file : files) {
        if (file.isEmpty() || !QDir::isAbsolutePath(file) || QDir::cleanPath(file) != file
            || seen.contains(file)) {
            std::abort();
        }
        seen.insert(file);
    }
    return 0;
}
