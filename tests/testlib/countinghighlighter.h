#pragma once

#include <QString>

namespace TestLib {

// A highlighter that counts the lines it is asked to colour.
template<typename Highlighter>
class CountingHighlighter : public Highlighter
{
public:
    using Highlighter::Highlighter;

    int calls = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        ++calls;
        Highlighter::highlightBlock(text);
    }
};

} // namespace TestLib
