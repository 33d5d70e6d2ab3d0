// The snippet parser on any content, as read from a user's snippet file: the
// placeholder ranges must lie inside the text, in order and apart, since the
// editor turns them into selections without checking them again.

#include "fuzzapplication.h"

#include <texteditor/snippets/namemangler.h>
#include <texteditor/snippets/snippet.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace TextEditor;

static void fail(const char *what, const QString &content)
{
    std::fprintf(stderr, "%s for content \"%s\"\n", what, content.toUtf8().constData());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const Snippet::ParseResult result = Snippet::parse(content);
    if (!result.success) {
        if (!result.placeholders.isEmpty())
            fail("placeholders after a failure", content);
        if (!result.errorMessage.isEmpty() && result.text != content)
            fail("engine failure changed the text", content);
    } else if (!result.errorMessage.isEmpty()) {
        fail("error message on success", content);
    }

    int end = 0;
    for (const Snippet::PlaceholderRange &range : result.placeholders) {
        if (range.start < end || range.length < 0 || range.start + range.length > result.text.size())
            fail("placeholder out of order or out of the text", content);
        end = range.start + range.length;
        if (range.mangler)
            range.mangler->mangle(result.text.mid(range.start, range.length));
    }

    Snippet snippet(QLatin1String("Text"));
    snippet.setContent(content);
    snippet.detailHtml();
    Snippet::isTriggerValid(content);
    return 0;
}
