// The colour scheme reader on any file, and the one-line format of older
// settings on the same bytes as text.

#include "fuzzapplication.h"

#include <texteditor/colorscheme.h>
#include <texteditor/format.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("scheme.xml", data, size);

    TextEditor::ColorScheme scheme;
    scheme.load(path);
    TextEditor::ColorScheme::readNameOfScheme(path);
    TextEditor::Format format;
    format.fromString(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
