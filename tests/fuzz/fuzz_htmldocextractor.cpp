// The documentation extractor over a page of the input: every operation in
// both modes, formatted and not, with the mark taken from the first line.

#include <utils/htmldocextractor.h>

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int newline = input.indexOf(QLatin1Char('\n'));
    const QString mark = newline < 0 ? QString() : input.left(newline);
    const QString html = input.mid(newline + 1);
    for (const bool extended : {false, true}) {
        for (const bool format : {false, true}) {
            Utils::HtmlDocExtractor extractor;
            extractor.setMode(extended ? Utils::HtmlDocExtractor::Extended
                                       : Utils::HtmlDocExtractor::FirstParagraph);
            extractor.applyFormatting(format);
            extractor.getClassOrNamespaceBrief(html, mark);
            extractor.getClassOrNamespaceDescription(html, mark);
            extractor.getMemberDescription(html, mark);
            extractor.getFunctionDescription(html, mark, true);
            extractor.getFunctionDescription(html, mark, false);
            extractor.getQmlPropertyDescription(html, mark);
            // Whole and unformatted, a cut is text of the page.
            const QString cut = extractor.getQMakeVariableOrFunctionDescription(html, mark);
            if (extended && !format && !cut.isEmpty() && !html.contains(cut))
                std::abort();
        }
    }
    return 0;
}
